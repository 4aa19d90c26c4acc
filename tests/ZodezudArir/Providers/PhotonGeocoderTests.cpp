#include "ZodezudArir/Models/CancellationError.h"
#include "ZodezudArir/Networking/CurlTransport.h"
#include "ZodezudArir/Providers/PhotonGeocoder.h"
#include "ZodezudArir/Support/PhotonServer.h"
#include "ZodezudArir/Support/WeatherErrorOf.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <stop_token>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::photonCollection;
using test::photonFeature;
using test::PhotonServer;

std::vector<std::string> titles(const std::vector<PlaceCompletion>& completions) {
    std::vector<std::string> result;
    for (const auto& completion : completions) {
        result.push_back(completion.title);
    }
    return result;
}

class PhotonGeocoderTests : public ::testing::Test {
protected:
    PhotonGeocoder geocoder(double timeout = 15) const {
        return PhotonGeocoder(transport, server.root(), "Velmora/1.0.0 (Linux weather app)",
                              timeout);
    }

    PhotonServer server;
    std::shared_ptr<CurlTransport> transport = std::make_shared<CurlTransport>(15, 15);
};

TEST_F(PhotonGeocoderTests, TwelveFeaturesGiveTheFirstEightInTheServicesOrder) {
    std::vector<std::string> features;
    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "Place " + std::to_string(i);
        features.push_back(photonFeature(R"("name":")" + name + R"(")", 42.0 + i * 0.01, -78.0));
        if (i < 8) {
            expected.push_back(name);
        }
    }
    server.answer([&](const std::string&) {
        return PhotonServer::Answer{200, photonCollection(features)};
    });

    const auto results = geocoder().search("place", {});

    EXPECT_EQ(titles(results), expected);
    EXPECT_DOUBLE_EQ(results[3].coordinate.latitude, 42.03);
    EXPECT_DOUBLE_EQ(results[3].coordinate.longitude, -78.0);
}

TEST_F(PhotonGeocoderTests, SendsTheTextWithTheRegionBiasAndOnlyTheApplicationsUserAgent) {
    geocoder().search("Orchard Park & Co", {});

    ASSERT_TRUE(server.waitForRequests(1));
    const auto received = server.received().front();
    EXPECT_EQ(received.query, "Orchard Park & Co");
    EXPECT_EQ(received.target, "/api?q=Orchard%20Park%20%26%20Co&lat=42.8&lon=-78.8&limit=12");
    EXPECT_EQ(received.userAgent, "Velmora/1.0.0 (Linux weather app)");
}

TEST(PhotonGeocoderDecoding, TitlesAndSubtitlesFromTheFeaturesProperties) {
    struct Case {
        const char* properties;
        const char* title;
        const char* subtitle;
    };
    const Case cases[] = {
        {R"("name":"Woodlawn Beach","city":"Hamburg","county":"Erie County","state":"New York",
            "countrycode":"US")",
         "Woodlawn Beach", "Hamburg, Erie, NY"},
        // A city already named in the title is not repeated, whatever its case.
        {R"("name":"ORCHARD PARK","city":"Orchard Park","county":"Erie County",
            "state":"New York","countrycode":"US")",
         "ORCHARD PARK", "Erie, NY"},
        {R"("housenumber":"1","street":"Bills Drive","city":"Orchard Park",
            "county":"Erie County","state":"New York","countrycode":"US")",
         "1 Bills Drive", "Orchard Park, Erie, NY"},
        {R"("name":"Highmark Stadium","housenumber":"1","street":"Bills Drive",
            "state":"New York","countrycode":"US")",
         "Highmark Stadium", "1 Bills Drive, NY"},
        {R"("name":"Fort Erie","state":"Ontario","country":"Canada","countrycode":"CA")",
         "Fort Erie", "Ontario, Canada"},
        {R"("name":"Nowhere")", "Nowhere", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string body = photonCollection({photonFeature(c.properties, 42.7, -78.8)});
        const auto results = PhotonGeocoder::decode({body.begin(), body.end()});
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].title, c.title);
        EXPECT_EQ(results[0].subtitle, c.subtitle);
    }
}

TEST(PhotonGeocoderDecoding, SkipsFeaturesWithoutANameOrPositionAndRepeatedPlaces) {
    const std::string body = photonCollection({
        photonFeature(R"("name":"Buffalo","state":"New York","countrycode":"US")", 42.88, -78.87),
        photonFeature(R"("name":"Buffalo","state":"New York","countrycode":"US")", 42.89, -78.86),
        photonFeature(R"("state":"New York")", 42.0, -78.0),
        R"({"type":"Feature","geometry":{"type":"Point"},"properties":{"name":"No position"}})",
        photonFeature(R"("name":"Lackawanna","state":"New York","countrycode":"US")", 42.82,
                      -78.82),
    });
    EXPECT_EQ(titles(PhotonGeocoder::decode({body.begin(), body.end()})),
              (std::vector<std::string>{"Buffalo", "Lackawanna"}));
}

TEST_F(PhotonGeocoderTests, FailuresBecomeSentencesForTheUser) {
    struct Case {
        PhotonServer::Answer answer;
        const char* sentence;
    };
    const Case cases[] = {
        {{503, "busy", "text/plain"}, "Place search failed (HTTP 503). Try again in a moment."},
        {{200, "<html><body>Maintenance</body></html>", "text/html"},
         "Place search sent an answer Velmora couldn't read."},
        {{200, R"({"features":"none"})"}, "Place search sent an answer Velmora couldn't read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence);
        server.answer([&](const std::string&) { return c.answer; });
        const auto error = weatherErrorOf([&] { geocoder().search("x", {}); });
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, WeatherError::invalidRequest(c.sentence));
    }
}

TEST(PhotonGeocoderOffline, AnUnreachableServiceIsReportedAsOffline) {
    // Port 1 on the loopback address refuses every connection.
    const PhotonGeocoder geocoder(std::make_shared<CurlTransport>(), "http://127.0.0.1:1/api",
                                  "Velmora/1.0.0");
    const auto error = weatherErrorOf([&] { geocoder.search("Buffalo", {}); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->detail(),
              "Place search is unavailable: you're offline or the service can't be reached.");
}

TEST_F(PhotonGeocoderTests, AServiceThatNeverAnswersEndsInTheTimeOutText) {
    server.hold("stuck");
    transport = std::make_shared<CurlTransport>(0.5, 0.5);
    const auto error = weatherErrorOf([&] { geocoder(0.5).search("stuck", {}); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->detail(), "Place search didn't respond. Try again in a moment.");
}

TEST_F(PhotonGeocoderTests, AStopEndsAWaitingSearchAtOnce) {
    server.hold("stuck");
    std::stop_source stop;
    auto searching = std::async(std::launch::async, [&] {
        try {
            geocoder().search("stuck", stop.get_token());
        } catch (const CancellationError&) {
            return true;
        }
        return false;
    });
    ASSERT_TRUE(server.waitForRequests(1));
    stop.request_stop();
    ASSERT_EQ(searching.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(searching.get());
}

} // namespace
} // namespace velmora
