/*
 * Drives the radar service through a scripted transport and a hand-moved clock, so downloads,
 * retries, cache ages and cancellation can be checked without a network or real waiting. Tests
 * that call the service build a fresh Harness, queue answers under an exact URL, make the call,
 * and compare the result with the requests that reached the transport. Answers for one URL are
 * used in the order queued and the last one goes on answering, so a single 503 also covers the
 * retries. The tests at the end feed recorded server replies through the same path.
 */
#include "ZodezudArir/Models/CancellationError.h"
#include "ZodezudArir/Models/WeatherError.h"
#include "ZodezudArir/Providers/NCEPRadarService.h"
#include "ZodezudArir/Support/Bytes.h"
#include "ZodezudArir/Support/Eventually.h"
#include "ZodezudArir/Support/FakeNetwork.h"
#include "ZodezudArir/Support/RecordedDocumentTest.h"
#include "ZodezudArir/Support/TestDates.h"
#include "ZodezudArir/Support/WeatherErrorOf.h"

#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

const std::string capabilitiesURL = "https://opengeo.ncep.noaa.gov/geoserver/conus/conus_bref_qcd/"
                                    "ows?service=WMS&version=1.3.0&request=GetCapabilities";
const std::string legendURL = "https://opengeo.ncep.noaa.gov/geoserver/conus/conus_bref_qcd/"
                              "ows?SERVICE=WMS&VERSION=1.3.0&REQUEST=GetLegendGraphic&LAYER="
                              "conus_bref_qcd&FORMAT=image/png";
// The eight-byte PNG signature by itself. Tests append a word such as "frame", which gives a body
// that passes as an image and can be recognised in the result.
const std::string png = "\x89PNG\r\n\x1a\n";

const std::string capabilitiesWithoutTime =
    "<?xml version=\"1.0\"?><WMS_Capabilities version=\"1.3.0\"><Capability><Layer>"
    "<Layer><Name>conus_bref_qcd</Name><Title>Base reflectivity</Title></Layer>"
    "</Layer></Capability></WMS_Capabilities>";

// A GetMap request that no test of the frame size depends on.
const Date frameTime = utc(2025, 1, 9, 18, 30);
const MercatorBox buffaloBox(-8800000, 5200000, -8600000, 5400000);

// The service over a fake transport and clock; the client retries twice, instantly.
struct Harness : FakeNetwork {
    // Members initialise in declaration order after the base, so FakeNetwork exists before
    // makeClient runs and the client before the service that takes it. Swapping these two lines
    // would break that.
    std::shared_ptr<HTTPClient> client = makeClient(2);
    NCEPRadarService service{client};

    // Reads the final header of the newest request without looking at its name, so it works only
    // while Accept is sent last. At least one request must have been made, since back() on an
    // empty list is undefined.
    std::string lastAccept() const {
        return transport->requests().back().headerFields.back().second;
    }
};

TEST(NCEPRadarServiceTests, ImageURLWritesEveryParameterInOrder) {
    struct Case {
        const char* name;
        Date time;
        MercatorBox box;
        std::int64_t width;
        std::int64_t height;
        std::string query;
    };
    // Edges go to the nearest metre: -12.6 becomes -13, the half in 8766.5 goes to the even 8766,
    // and -0.4 keeps its sign as -0. Widths such as -1 pass through because the limits belong to
    // image(), not to this builder. The last time lies half a second before the epoch, so cutting
    // its fraction toward zero instead of downward would move it into 1970.
    const Case cases[] = {
        {"edges round to whole metres", frameTime, MercatorBox(-12.6, 12.4, 8766.5, -0.4), 512, 256,
         "BBOX=-13,12,8766,-0&WIDTH=512&HEIGHT=256&FORMAT=image/png&TRANSPARENT=true&"
         "TIME=2025-01-09T18:30:00.000Z"},
        {"sizes are written unchanged", utc(2025, 1, 9, 18, 30, 7.25), buffaloBox, 10, 5000,
         "BBOX=-8800000,5200000,-8600000,5400000&WIDTH=10&HEIGHT=5000&FORMAT=image/png&"
         "TRANSPARENT=true&TIME=2025-01-09T18:30:07.250Z"},
        {"a time before 1970", utc(1969, 12, 31, 23, 59, 59.5), buffaloBox, -1, 0,
         "BBOX=-8800000,5200000,-8600000,5400000&WIDTH=-1&HEIGHT=0&FORMAT=image/png&"
         "TRANSPARENT=true&TIME=1969-12-31T23:59:59.500Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NCEPRadarService::imageURL(c.time, c.box, c.width, c.height),
                  "https://opengeo.ncep.noaa.gov/geoserver/conus/conus_bref_qcd/ows?SERVICE=WMS&"
                  "VERSION=1.3.0&REQUEST=GetMap&LAYERS=conus_bref_qcd&STYLES=&CRS=EPSG:3857&" +
                      c.query);
    }
}

// The list starts at 11:48, but the loop covers just the hour up to the newest time. Taking each
// third step turns 120 seconds into 360, which gives eleven frames from 12:00 to 13:00.
TEST(NCEPRadarServiceTests, TimelineOffersEveryTimeAndLoopsTheLastHour) {
    Harness h;
    h.transport->answer(capabilitiesURL, FakeTransport::ok(handMadeCapabilities()));

    const auto timeline = h.service.timeline({});

    EXPECT_EQ(h.requestedURLs(), std::vector{capabilitiesURL});
    EXPECT_EQ(h.lastAccept(), "application/xml");
    // Two-minute steps: every third, back to exactly an hour before the newest.
    EXPECT_EQ(timeline.value.available,
              steps(utc(2025, 1, 9, 11, 48), utc(2025, 1, 9, 13, 0), 120));
    EXPECT_EQ(timeline.value.frames, steps(utc(2025, 1, 9, 12, 0), utc(2025, 1, 9, 13, 0), 360));
    EXPECT_EQ(timeline.fetchedAt, h.clock.now());
    EXPECT_EQ(timeline.source, DataSource::ncep);
    EXPECT_FALSE(timeline.fallbackReason);
}

// Falling back needs both a failure that allows it and a copy that still yields times. A 404 is
// reported as itself even though a good copy exists.
TEST(NCEPRadarServiceTests, CapabilitiesFailures) {
    struct Case {
        const char* name;
        std::optional<std::string> savedCopy;
        FakeTransport::Answer answer;
        WeatherError expected;
    };
    const WeatherError noTimes = WeatherError::decoding("the radar time list");
    const Case cases[] = {
        {"layer without a time dimension", std::nullopt, FakeTransport::ok(capabilitiesWithoutTime),
         noTimes},
        {"an error page sent as success", std::nullopt, FakeTransport::ok("<html><body>"), noTimes},
        {"server error without a saved copy", std::nullopt, FakeTransport::status(503),
         WeatherError::http(503)},
        {"not found", handMadeCapabilities(), FakeTransport::status(404), WeatherError::http(404)},
        // A saved copy that cannot be read is dropped: the failure comes back as itself.
        {"saved copy without times", capabilitiesWithoutTime, FakeTransport::status(503),
         WeatherError::http(503)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        if (c.savedCopy) {
            h.transport->answer(capabilitiesURL, FakeTransport::ok(*c.savedCopy));
            // Planted through the client, with the URL, Accept value and age the service uses,
            // because the service itself does not keep a document without times.
            h.client->get(capabilitiesURL, {.accept = "application/xml", .maxAge = 90}, {});
            // One second past the 90-second age, so the copy is not served directly and the next
            // call has to reach the transport.
            h.clock.advance(91);
        }
        h.transport->answer(capabilitiesURL, c.answer);
        EXPECT_EQ(weatherErrorOf([&] { h.service.timeline({}); }), c.expected);
    }
}

// A fallback keeps the fetch time of the original download, not the time of the failed refresh,
// and carries the failure beside the old value.
TEST(NCEPRadarServiceTests, FailedRefreshFallsBackToTheSavedTimeline) {
    Harness h;
    h.transport->answer(capabilitiesURL, FakeTransport::ok(handMadeCapabilities()));
    h.transport->answer(capabilitiesURL, FakeTransport::status(503));
    const auto saved = h.service.timeline({});
    h.clock.advance(600);

    const auto fallback = h.service.timeline({});

    EXPECT_EQ(fallback.value, saved.value);
    EXPECT_EQ(fallback.fetchedAt, saved.fetchedAt);
    EXPECT_EQ(fallback.source, DataSource::ncep);
    EXPECT_EQ(fallback.fallbackReason, WeatherError::http(503));
    EXPECT_EQ(h.transport->sendCount(), 4u); // the copy, then the first try and two retries
}

// A reply with a success status but unreadable content must neither replace the saved copy nor
// fall back to it. Both URLs pass through the same three stages: good body, error page, then 503.
TEST(NCEPRadarServiceTests, AnErrorPageSentAsSuccessLeavesTheLastGoodCopy) {
    Harness h;
    for (const auto& url : {capabilitiesURL, legendURL}) {
        h.transport->answer(url,
                            FakeTransport::ok(url == legendURL ? png : handMadeCapabilities()));
        h.transport->answer(url, FakeTransport::ok("<html><body>Sign in</body></html>"));
        h.transport->answer(url, FakeTransport::status(503));
    }
    const auto saved = h.service.timeline({});
    ASSERT_TRUE(h.service.legend({}));
    // A week is the legend's age limit and far beyond the timeline's 90 seconds, so one step ages
    // both copies.
    h.clock.advance(604800);

    EXPECT_EQ(weatherErrorOf([&] { h.service.timeline({}); }),
              WeatherError::decoding("the radar time list"));
    EXPECT_FALSE(h.service.legend({}));

    // The clock has not moved since the error page, so this call reaches the transport only
    // because that page did not renew the copy. It now meets the 503, which does allow a fallback.
    const auto fallback = h.service.timeline({});
    EXPECT_EQ(fallback.value, saved.value);
    EXPECT_EQ(fallback.fallbackReason, WeatherError::http(503));
    const auto legend = h.service.legend({});
    ASSERT_TRUE(legend);
    EXPECT_EQ(text(*legend), png);
}

// The age limit is exclusive: at 89 seconds the timeline still comes from the cache, at 90 it is
// downloaded again. The middle call must not renew the age, or the last one-second step would not
// expire the copy.
TEST(NCEPRadarServiceTests, TimelineAndLegendAreServedFromTheCacheWhileYoung) {
    struct Case {
        const char* name;
        std::string url;
        std::string body;
        double maxAge;
        std::function<void(const NCEPRadarService&)> call;
    };
    const Case cases[] = {
        {"timeline", capabilitiesURL, handMadeCapabilities(), 90,
         [](const NCEPRadarService& service) { service.timeline({}); }},
        {"legend", legendURL, png, 604800,
         [](const NCEPRadarService& service) { service.legend({}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.transport->answer(c.url, FakeTransport::ok(c.body));
        c.call(h.service);
        h.clock.advance(c.maxAge - 1);
        c.call(h.service);
        EXPECT_EQ(h.transport->sendCount(), 1u);
        h.clock.advance(1);
        c.call(h.service);
        EXPECT_EQ(h.transport->sendCount(), 2u);
    }
}

// An unusable legend gives an empty optional, where an unusable frame throws. The three-byte body
// checks that a mere beginning of the signature is not taken for a match.
TEST(NCEPRadarServiceTests, LegendIsAPNGOrNothing) {
    struct Case {
        const char* name;
        std::string body;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"PNG", png + "legend", png + "legend"},
        {"XML exception report", "<ServiceExceptionReport/>", std::nullopt},
        {"shorter than the signature", "\x89PN", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.transport->answer(legendURL, FakeTransport::ok(c.body));
        const auto legend = h.service.legend({});
        EXPECT_EQ(legend ? std::optional(text(*legend)) : std::nullopt, c.expected);
        EXPECT_EQ(h.requestedURLs(), std::vector{legendURL});
        EXPECT_EQ(h.lastAccept(), "image/png");
    }
}

// image() limits each side on its own before building the URL, so 10 by 5000 goes out as 64 by
// 2048.
TEST(NCEPRadarServiceTests, ImageClampsItsSizeAndNeverUsesTheCache) {
    Harness h;
    const std::string url = NCEPRadarService::imageURL(frameTime, buffaloBox, 64, 2048);
    h.transport->answer(url, FakeTransport::ok(png + "frame"));
    h.transport->answer(url, FakeTransport::status(503));

    EXPECT_EQ(text(h.service.image(frameTime, buffaloBox, 10, 5000, {})), png + "frame");
    EXPECT_EQ(h.requestedURLs(), std::vector{url});
    EXPECT_EQ(h.lastAccept(), "image/png");

    // Nothing was stored, so the failure has no saved copy to fall back to.
    EXPECT_EQ(weatherErrorOf([&] { h.service.image(frameTime, buffaloBox, 10, 5000, {}); }),
              WeatherError::http(503));
    // One successful download, then the failed try and its two retries.
    EXPECT_EQ(h.transport->sendCount(), 4u);
}

// Both limits are inclusive: 64 and 2048 pass unchanged, while 63 and 2049 move to the nearest
// bound.
TEST(NCEPRadarServiceTests, ImageSizeClamps) {
    struct Case {
        std::int64_t requested;
        std::int64_t sent;
    };
    const Case cases[] = {{-5, 64}, {0, 64}, {63, 64}, {64, 64}, {2048, 2048}, {2049, 2048}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        Harness h;
        const std::string url = NCEPRadarService::imageURL(frameTime, buffaloBox, c.sent, c.sent);
        h.transport->answer(url, FakeTransport::ok(png));
        h.service.image(frameTime, buffaloBox, c.requested, c.requested, {});
        EXPECT_EQ(h.requestedURLs(), std::vector{url});
    }
}

// A frame is judged by its opening bytes, not by decoding it: the first body has a space where the
// signature should go on, and still passes. Bad content and a 404 end after one send, unlike the
// 503 that is tried three times elsewhere.
TEST(NCEPRadarServiceTests, FrameBodies) {
    struct Case {
        const char* name;
        FakeTransport::Answer answer;
        std::optional<WeatherError> expected;
        std::size_t sends;
    };
    const Case cases[] = {
        {"PNG signature start with damaged rest", FakeTransport::ok("\x89PNG garbage"),
         std::nullopt, 1},
        {"XML exception report sent as success",
         FakeTransport::ok("<?xml version=\"1.0\"?><ServiceExceptionReport/>"),
         WeatherError::decoding("a radar image"), 1},
        {"empty body", FakeTransport::ok(""), WeatherError::decoding("a radar image"), 1},
        {"not found is not retried", FakeTransport::status(404), WeatherError::http(404), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        const std::string url = NCEPRadarService::imageURL(frameTime, buffaloBox, 512, 512);
        h.transport->answer(url, c.answer);
        EXPECT_EQ(weatherErrorOf([&] { h.service.image(frameTime, buffaloBox, 512, 512, {}); }),
                  c.expected);
        EXPECT_EQ(h.transport->sendCount(), c.sends);
    }
}

// Frames are not cached, so only joining a download that is still open can keep the send count at
// one. Holding the reply keeps the first download open until the second caller arrives.
TEST(NCEPRadarServiceTests, ConcurrentFramesOfOneURLShareOneDownload) {
    Harness h;
    const std::string url = NCEPRadarService::imageURL(frameTime, buffaloBox, 512, 512);
    h.transport->answer(url, FakeTransport::ok(png + "frame"));
    h.transport->hold(url);
    // Captures h and url by reference. Both are declared before the futures, whose destructors
    // wait for their tasks, so they outlive the threads.
    const auto frame = [&] { return h.service.image(frameTime, buffaloBox, 512, 512, {}); };

    auto first = std::async(std::launch::async, frame);
    ASSERT_TRUE(h.transport->waitForSends(1));
    auto second = std::async(std::launch::async, frame);
    // The send count cannot show that the second caller has joined, so the client's own count is
    // polled. Releasing sooner could let the first download finish and the second start another.
    eventually([&] { return h.client->inFlightCallers(url) >= 2; });
    ASSERT_EQ(h.client->inFlightCallers(url), 2u);
    h.transport->release(url);

    EXPECT_EQ(text(first.get()), png + "frame");
    EXPECT_EQ(text(second.get()), png + "frame");
    EXPECT_EQ(h.transport->sendCount(), 1u);
}

// The URL is held and not released, so the stop request is what ends the call. It is made only
// after the send is seen, which places it in the middle of the download.
TEST(NCEPRadarServiceTests, CancellationPassesThrough) {
    Harness h;
    h.transport->hold(capabilitiesURL);
    std::stop_source stop;

    auto timeline =
        std::async(std::launch::async, [&] { return h.service.timeline(stop.get_token()); });
    ASSERT_TRUE(h.transport->waitForSends(1));
    stop.request_stop();

    EXPECT_THROW(timeline.get(), CancellationError);
}

class NCEPRadarServiceRecordedTests : public RecordedDocumentTest {};

TEST_F(NCEPRadarServiceRecordedTests, RealCapabilitiesDocument) {
    // The recorded document is a single-radar workspace without the mosaic layer, so its first
    // time dimension (seven-minute steps) stands in.
    Harness h;
    h.transport->answer(capabilitiesURL,
                        FakeTransport::ok(recorded(
                            "wms/pynwsradar_opengeo_klwx_WMS130_GetCapabilities_2021-02-21.xml")));

    const auto timeline = h.service.timeline({});

    // Seven-minute steps are already wider than the six minutes used for the two-minute list, so
    // no time in the last hour is skipped. The newest is 12:21:11, so the window opens at 11:21:11
    // and nine of the 17 times fall inside it.
    ASSERT_EQ(timeline.value.available.size(), 17u);
    EXPECT_EQ(timeline.value.available.front(), utc(2021, 2, 21, 10, 29, 40));
    EXPECT_EQ(timeline.value.frames,
              (std::vector{utc(2021, 2, 21, 11, 25, 18), utc(2021, 2, 21, 11, 32, 13),
                           utc(2021, 2, 21, 11, 39, 12), utc(2021, 2, 21, 11, 46, 6),
                           utc(2021, 2, 21, 11, 53, 17), utc(2021, 2, 21, 12, 0, 22),
                           utc(2021, 2, 21, 12, 7, 17), utc(2021, 2, 21, 12, 14, 16),
                           utc(2021, 2, 21, 12, 21, 11)}));
}

TEST_F(NCEPRadarServiceRecordedTests, ErrorPageFailsTheTimeline) {
    Harness h;
    h.transport->answer(capabilitiesURL,
                        FakeTransport::ok(recorded("wms/pynwsradar_opengeo_error.html")));
    EXPECT_EQ(weatherErrorOf([&] { h.service.timeline({}); }),
              WeatherError::decoding("the radar time list"));
}

} // namespace
} // namespace velmora
