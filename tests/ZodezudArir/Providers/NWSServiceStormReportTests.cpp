/*
 * Checks how storm reports for an office are gathered: the service requests the office's product
 * list, then the products it names, and merges their reports into one list. Helpers build the
 * list, the product documents and the fixed-column report text that the parser reads. The tests
 * cover which products are requested, how reports are filtered, made distinct and ordered, and how
 * failures, saved copies and cancellation affect the whole call.
 */
#include "ZodezudArir/Models/CancellationError.h"
#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Providers/NWSService.h"
#include "ZodezudArir/Support/NWSServiceHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using json = nlohmann::json;

// The list address that the accepted three-letter spellings of the office lead to.
const std::string listURL = "https://api.weather.gov/products/types/LSR/locations/BUF";

std::string productURL(const std::string& id) {
    return "https://api.weather.gov/products/" + id;
}

// For literal dates in the tests; the text must be valid, as the optional is dereferenced
// unchecked.
Date utc(const char* text) {
    return *NWSDecoding::date(text);
}

// One product in the list. An unset issue time leaves the member out, which the service has to
// cope with.
struct Listed {
    std::string id;
    std::optional<std::string> issued = std::nullopt;
};

std::string productList(const std::vector<Listed>& products) {
    json graph = json::array();
    for (const auto& product : products) {
        json item = {{"id", product.id}};
        if (product.issued) {
            item["issuanceTime"] = *product.issued;
        }
        graph.push_back(item);
    }
    return json{{"@graph", graph}}.dump();
}

// One report of an LSR entry: local time on 01/09/2025 (EST), event and location.
struct Entry {
    // Twelve-hour clock without a colon, such as "0730 AM", which in EST is 12:30 UTC.
    std::string time;
    std::string event;
    std::string location;
};

// Fills with spaces up to the width. A longer text keeps its full length, since resizing to the
// bare width would cut it short.
std::string padded(std::string text, std::size_t width) {
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

// Writes the report text in its fixed columns. The first line of an entry puts the time at column
// 0, the event at 12, the location at 29 and the position at 53 (12 + 17 + 24). The second line
// puts the date, size and county under the first three, the state at 48 and the source at 53 (12 +
// 17 + 19 + 5). A location longer than 24 characters would push the position out of its column.
std::string lsrText(const std::vector<Entry>& entries) {
    std::string text = "PRELIMINARY LOCAL STORM REPORT\n"
                       "NATIONAL WEATHER SERVICE BUFFALO NY\n"
                       "0815 AM EST THU JAN 09 2025\n\n";
    for (const auto& entry : entries) {
        text += padded(entry.time, 12) + padded(entry.event, 17) + padded(entry.location, 24) +
                "42.71N 78.96W\n";
        text += padded("01/09/2025", 12) + padded("M8.5 INCH", 17) + padded("ERIE", 19) +
                padded("NY", 5) + "TRAINED SPOTTER\n\n";
    }
    return text + "&&\n";
}

// The issuing office named here is not the one the reports take.
std::string productDocument(const std::vector<Entry>& entries,
                            std::optional<std::string> issued = std::nullopt) {
    // With no entries the text is just the heading and the closing mark, a readable product
    // without reports.
    json document = {{"issuingOffice", "KXYZ"}, {"productText", lsrText(entries)}};
    if (issued) {
        document["issuanceTime"] = *issued;
    }
    return document.dump();
}

// Case, spaces and hyphens do not matter: "B-U-F" and "  buf  " both lead to BUF. A four-letter
// office is kept as it is, so KBUF has an address of its own.
TEST(NWSServiceStormReportTests, OfficeTextsAreNormalisedBeforeTheListIsAskedFor) {
    struct Case {
        const char* office;
        std::string url;
    };
    const Case cases[] = {
        {"buf", listURL},
        {"BUF", listURL},
        {"B-U-F", listURL},
        {"  buf  ", listURL},
        {"KBUF", "https://api.weather.gov/products/types/LSR/locations/KBUF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.office);
        NWSServiceHarness harness;
        harness.serve(c.url, productList({}));

        const auto reports = harness.service.recentReports(c.office, Date::distantPast(), {});

        EXPECT_TRUE(reports.value.empty());
        EXPECT_EQ(harness.requestedURLs(), std::vector<std::string>{c.url});
    }
    // Too short, too long or made of digits. These are refused before a request is made.
    for (const auto* office : {"BU", "BUFFA", "", "123", "B1"}) {
        SCOPED_TRACE(office);
        NWSServiceHarness harness;

        EXPECT_EQ(
            weatherErrorOf([&] { harness.service.recentReports(office, Date::distantPast(), {}); }),
            WeatherError::invalidRequest("Unknown forecast office."));
        EXPECT_EQ(harness.transport->sendCount(), 0u);
    }
}

// The limit of twelve counts entries of the list, not products fetched: skipped entries use up
// places and later ones do not move up. Of the twenty listed here, lsr-01, lsr-07 and lsr-08 to
// lsr-12 are requested, seven in all.
TEST(NWSServiceStormReportTests, OnlyTheFirstTwelveListedProductsAreConsidered) {
    // Skipped among the first twelve: one issued before `since`, five unusable identifiers.
    std::vector<Listed> listed = {
        {"lsr-01"}, {"lsr-02", "2025-01-08T00:00:00Z"}, {"lsr/03"}, {"lsr.04"}, {"lsr 05"},
        {""},       {"lsr-07", "2025-01-09T13:00:00Z"}};
    for (int number = 8; number <= 20; ++number) {
        listed.push_back({"lsr-" + std::to_string(number)});
    }
    NWSServiceHarness harness;
    harness.serve(listURL, productList(listed));
    // Serves the products that must be skipped as well, so a wrong request succeeds and appears in
    // the address list instead of ending the call with a 404.
    for (const auto& product : listed) {
        harness.serve(productURL(product.id), productDocument({}));
    }

    // Later than the issue time of lsr-02 and earlier than that of lsr-07. Entries with no issue
    // time are not skipped.
    harness.service.recentReports("BUF", utc("2025-01-09T00:00:00Z"), {});

    std::vector<std::string> expected = {listURL, productURL("lsr-01"), productURL("lsr-07")};
    for (int number = 8; number <= 12; ++number) {
        expected.push_back(productURL("lsr-" + std::to_string(number)));
    }
    EXPECT_EQ(harness.requestedURLs(), expected);
}

// Covers the merge as a whole: reports before the given time are dropped, repeated ones are kept
// once, and the rest are sorted newest first.
TEST(NWSServiceStormReportTests, ReportsAreRecentDistinctAndNewestFirst) {
    NWSServiceHarness harness;
    // The listed time of product a differs by a minute from the one in its document, which shows
    // which of the two is used.
    harness.serve(listURL, productList({{"a", "2025-01-09T13:15:00Z"},
                                        {"b", "2025-01-09T13:20:00Z"},
                                        {"c", std::nullopt}}));
    // 0600 AM EST is 11:00 UTC, an hour before the limit given below, so that report is dropped
    // although its product is recent.
    harness.serve(productURL("a"), productDocument({{"0730 AM", "SNOW", "4 SSW MAPLETON"},
                                                    {"0600 AM", "SNOW", "BEFORE SINCE"}},
                                                   "2025-01-09T13:16:00Z"));
    // The first report repeats one from product a and must not appear twice; the second is new.
    harness.serve(productURL("b"), productDocument({{"0730 AM", "SNOW", "4 SSW MAPLETON"},
                                                    {"0800 AM", "SNOW", "LANCASTER"}}));
    // The list gives no time for this product, so the one in its document is used.
    harness.serve(productURL("c"),
                  productDocument({{"0730 AM", "SNOW", "ALDEN"}}, "2025-01-09T13:40:00Z"));

    const auto result = harness.service.recentReports("buf", utc("2025-01-09T12:00:00Z"), {});

    struct Expected {
        std::string location;
        Date time;
        Date productIssued;
    };
    const Expected expected[] = {
        // The product document names no issue time: the listed one stands in.
        {"LANCASTER", utc("2025-01-09T13:00:00Z"), utc("2025-01-09T13:20:00Z")},
        // Kept from the first product; equal times keep their gathering order.
        {"4 SSW MAPLETON", utc("2025-01-09T12:30:00Z"), utc("2025-01-09T13:16:00Z")},
        {"ALDEN", utc("2025-01-09T12:30:00Z"), utc("2025-01-09T13:40:00Z")},
    };
    // Asserted because the loop below indexes the result by the expected length.
    ASSERT_EQ(result.value.size(), std::size(expected));
    for (std::size_t index = 0; index < std::size(expected); ++index) {
        SCOPED_TRACE(index);
        const StormReport& report = result.value[index];
        EXPECT_EQ(report.location, expected[index].location);
        EXPECT_EQ(report.time, expected[index].time);
        EXPECT_EQ(report.productIssued, expected[index].productIssued);
        // Taken from the office asked for, in its normalised form, and not from the issuing office
        // in the product document.
        EXPECT_EQ(report.office, "BUF");
    }
    EXPECT_EQ(result.fetchedAt, harness.clock.now());
    EXPECT_EQ(result.source, DataSource::nws);
    EXPECT_FALSE(result.isFallback());
    EXPECT_EQ(
        harness.requestedURLs(),
        (std::vector<std::string>{listURL, productURL("a"), productURL("b"), productURL("c")}));
}

// Sorting by time must be stable, so reports of one time stay in the order of the product list
// and, within a product, in the order of its text.
TEST(NWSServiceStormReportTests, ReportsOfEqualTimesKeepTheirGatheringOrder) {
    // Enough reports that an unstable sort would reorder them.
    std::vector<Entry> first;
    std::vector<Entry> second;
    // The two products use the times the other way round: even numbers are 0730 in the first and
    // 0800 in the second. Both times therefore occur in both products, and a report's place in the
    // result differs from its place in the text. The distinct locations keep any report from being
    // dropped as a repeat.
    for (int number = 0; number < 20; ++number) {
        first.push_back(
            {number % 2 == 0 ? "0730 AM" : "0800 AM", "SNOW", "FIRST " + std::to_string(number)});
        second.push_back(
            {number % 2 == 0 ? "0800 AM" : "0730 AM", "SNOW", "SECOND " + std::to_string(number)});
    }
    NWSServiceHarness harness;
    harness.serve(listURL, productList({{"a"}, {"b"}}));
    harness.serve(productURL("a"), productDocument(first));
    harness.serve(productURL("b"), productDocument(second));

    // The earliest date as the limit, so no report is dropped for its age.
    const auto result = harness.service.recentReports("BUF", Date::distantPast(), {});

    std::vector<std::string> expected;
    // Builds the expected order without sorting: later time first, then product by product, then
    // entry by entry. It begins with the odd FIRST entries, followed by the even SECOND ones.
    for (const char* time : {"0800 AM", "0730 AM"}) {
        for (const auto* product : {&first, &second}) {
            for (const auto& entry : *product) {
                if (entry.time == time) {
                    expected.push_back(entry.location);
                }
            }
        }
    }
    std::vector<std::string> locations;
    for (const auto& report : result.value) {
        locations.push_back(report.location);
    }
    EXPECT_EQ(locations, expected);
}

// Reports already read from the first product are not returned when the second one fails, so a
// caller never takes part of the reports for the whole.
TEST(NWSServiceStormReportTests, FailuresFailTheWholeCall) {
    struct Case {
        const char* name;
        FakeTransport::Answer list;
        // Answer for the second product. It plays no part in the two cases where the list itself
        // fails.
        FakeTransport::Answer second;
        WeatherError expected;
    };
    const std::string goodList = productList({{"first"}, {"second"}});
    const Case cases[] = {
        {"list not found", FakeTransport::status(404), FakeTransport::ok(""),
         WeatherError::http(404)},
        {"list unreadable", FakeTransport::ok("{}"), FakeTransport::ok(""),
         WeatherError::decoding("the product list")},
        {"product not found", FakeTransport::ok(goodList), FakeTransport::status(404),
         WeatherError::http(404)},
        {"product unreadable", FakeTransport::ok(goodList), FakeTransport::ok("[]"),
         WeatherError::decoding("a storm report")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NWSServiceHarness harness;
        harness.transport->answer(listURL, c.list);
        // The first product is good, so in the product cases the error has to come from the
        // second.
        harness.serve(productURL("first"), productDocument({{"0730 AM", "SNOW", "ALDEN"}}));
        harness.transport->answer(productURL("second"), c.second);

        EXPECT_EQ(
            weatherErrorOf([&] { harness.service.recentReports("BUF", Date::distantPast(), {}); }),
            c.expected);
    }
}

// The result takes its time and fallback reason from the list. A product served from a saved copy
// leaves no mark on it.
TEST(NWSServiceStormReportTests, OnlyTheListAnswerMarksTheResultAsSaved) {
    {
        SCOPED_TRACE("saved list");
        NWSServiceHarness harness;
        harness.serve(listURL, productList({}));
        // Queued behind the good list, for the second call.
        harness.fail(listURL, 500);
        const Date stored = harness.clock.now();
        harness.service.recentReports("BUF", Date::distantPast(), {});
        // Ages the list enough for it to be requested again, which is when the 500 is met.
        harness.clock.advance(810);

        const auto result = harness.service.recentReports("BUF", Date::distantPast(), {});

        EXPECT_TRUE(result.value.empty());
        EXPECT_EQ(result.fetchedAt, stored);
        EXPECT_EQ(result.fallbackReason, WeatherError::http(500));
    }
    {
        SCOPED_TRACE("saved product");
        NWSServiceHarness harness;
        harness.serve(listURL, productList({{"a"}}));
        harness.serve(productURL("a"), productDocument({{"0730 AM", "SNOW", "ALDEN"}}));
        harness.fail(productURL("a"), 500);
        harness.service.recentReports("BUF", Date::distantPast(), {});
        // Thirty days in seconds, enough for both the list and the product to be requested again.
        harness.clock.advance(2592000);

        const auto result = harness.service.recentReports("BUF", Date::distantPast(), {});

        EXPECT_EQ(result.value.size(), 1u);
        EXPECT_EQ(result.fetchedAt, harness.clock.now());
        EXPECT_FALSE(result.isFallback());
        // List and product, twice over. The fourth send is the product's 500, so the report above
        // came from its saved copy.
        EXPECT_EQ(harness.transport->sendCount(), 4u);
    }
}

TEST(NWSServiceStormReportTests,
     CancellationBeforeAProductRequestEndsTheCallEvenWithCachedAnswers) {
    // An earlier call leaves products in the cache, where the client would hand them out
    // without a request; the list itself has aged past its maximum by the second call.
    struct Case {
        const char* name;
        // Products named by the list in the first call, and so the ones left in the cache.
        std::vector<Listed> warmed;
        std::string cancelledAfter;
        std::vector<std::string> requested;
    };
    const Case cases[] = {
        {"after the list",
         {{"a"}, {"b"}},
         listURL,
         {listURL, productURL("a"), productURL("b"), listURL}},
        {"after the first product",
         {{"b"}},
         productURL("a"),
         {listURL, productURL("b"), listURL, productURL("a")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NWSServiceHarness harness;
        harness.serve(listURL, productList(c.warmed));
        // Second answer for the same address: the first call gets the warmed list, the second call
        // this full one.
        harness.serve(listURL, productList({{"a"}, {"b"}}));
        harness.serve(productURL("a"), productDocument({{"0730 AM", "SNOW", "ALDEN"}}));
        harness.serve(productURL("b"), productDocument({{"0800 AM", "SNOW", "LANCASTER"}}));
        harness.service.recentReports("BUF", Date::distantPast(), {});
        // Ages the list but leaves the products fresh. With the products aged as well, a call that
        // ignored the stop would send requests, and the cached path would go untested.
        harness.clock.advance(810);
        std::stop_source source;
        // Set up after the first call, which also has the list answered and would otherwise
        // trigger the stop too early.
        harness.cancelling->cancelWhenAnswered(c.cancelledAfter, source);

        EXPECT_THROW(harness.service.recentReports("BUF", Date::distantPast(), source.get_token()),
                     CancellationError);
        // A call that carried on would read the remaining products from the cache and leave this
        // same list of addresses, so the exception above is the check that tells the two apart.
        EXPECT_EQ(harness.requestedURLs(), c.requested);
    }
}

} // namespace
} // namespace velmora
