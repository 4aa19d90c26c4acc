/*
 * Checks how PlaceSearch turns typed text into results: the quiet time before a request, answers
 * from memory, failures and late answers. Most tests run the real geocoder and transport against a
 * PhotonServer owned by the fixture. Time passes through the manual queue, and what workers post
 * is run by draining it, so a test sets the query, advances the clock past the quiet time, and
 * then drains until the expected state shows.
 */
#include "Velmora/Pages/Onboarding/PlaceSearch.h"
#include "Velmora/Support/ManualQueue.h"
#include "Velmora/Support/QtTestApplication.h"
#include "ZodezudArir/Models/WeatherError.h"
#include "ZodezudArir/Networking/CurlTransport.h"
#include "ZodezudArir/Providers/PhotonGeocoder.h"
#include "ZodezudArir/Support/PhotonServer.h"

#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::photonCollection;
using test::photonFeature;
using test::PhotonServer;

// A collection of one place per name, in Erie County.
std::string placesNamed(const std::vector<std::string>& names) {
    std::vector<std::string> features;
    for (const auto& name : names) {
        // The name is pasted into the JSON without escaping, so it must hold no quotes or
        // backslashes.
        features.push_back(photonFeature(R"("name":")" + name +
                                             R"(","county":"Erie County","state":"New York",)"
                                             R"("countrycode":"US")",
                                         42.7, -78.8));
    }
    return photonCollection(features);
}

std::vector<std::string> titles(const PlaceSearch& search) {
    std::vector<std::string> result;
    for (const auto& completion : search.results()) {
        result.push_back(completion.title);
    }
    return result;
}

class PlaceSearchTests : public ::testing::Test {
protected:
    void SetUp() override {
        // The titles repeat the query, "Ham" giving "Ham One" and "Ham Two", so a result shows
        // which request it came from.
        server.answer([](const std::string& query) {
            return PhotonServer::Answer{200, placesNamed({query + " One", query + " Two"})};
        });
    }

    PlaceSearch::Geocode photon() const {
        auto geocoder = std::make_shared<PhotonGeocoder>(std::make_shared<CurlTransport>(),
                                                         server.root(), "Velmora/1.0.0");
        // The closure shares ownership of the geocoder, which keeps it alive for as long as a copy
        // of the function exists.
        return [geocoder](const std::string& query, std::stop_token stop) {
            return geocoder->search(query, stop);
        };
    }

    // Runs what the worker posts until `done` holds; false when it still doesn't after seconds.
    bool runUntil(const std::function<bool()>& done) {
        // Drains before it tests, so work already posted counts at once. With waits of at most 10
        // ms each, 1000 tries give up after about ten seconds of waiting.
        for (int tries = 0; tries < 1000; ++tries) {
            queue->drain();
            if (done()) {
                return true;
            }
            queue->waitForPosted(1, std::chrono::milliseconds(10));
        }
        return false;
    }

    PhotonServer server;
    std::shared_ptr<test::ManualQueue> queue = std::make_shared<test::ManualQueue>();
};

TEST_F(PlaceSearchTests, ABurstOfKeystrokesSendsOneRequestAfterTheQuietTime) {
    PlaceSearch search(photon(), queue);
    for (const char* typed : {"H", "Ha", "Ham", "Hamb"}) {
        search.setQuery(typed);
        // Each key restarts the quiet time. After the last step 0.4 s have passed since "H" but
        // only 0.1 s since "Hamb", so nothing may have been sent.
        queue->advance(0.1);
    }
    EXPECT_TRUE(server.received().empty());

    queue->advance(PlaceSearch::debounceSeconds);

    ASSERT_TRUE(runUntil([&] { return !search.results().empty(); }));
    EXPECT_EQ(titles(search), (std::vector<std::string>{"Hamb One", "Hamb Two"}));
    // The short subtitle is made from the "Erie County" and "New York" that placesNamed puts in
    // every feature.
    EXPECT_EQ(search.results()[0].subtitle, "Erie, NY");
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].query, "Hamb");
}

TEST_F(PlaceSearchTests, AFailureSetsTheErrorAndKeepsTheResultsUntilTheNextAnswer) {
    PlaceSearch search(photon(), queue);
    search.setQuery("Buffalo");
    queue->advance(PlaceSearch::debounceSeconds);
    ASSERT_TRUE(runUntil([&] { return !search.results().empty(); }));

    server.answer([](const std::string&) {
        return PhotonServer::Answer{503, "down", "text/plain"};
    });
    // A text not searched before, since a known one would be answered from memory and never meet
    // the 503.
    search.setQuery("Buffalo N");
    queue->advance(PlaceSearch::debounceSeconds);
    ASSERT_TRUE(runUntil([&] { return search.error().has_value(); }));
    EXPECT_EQ(*search.error(), "Place search failed (HTTP 503). Try again in a moment.");
    EXPECT_EQ(titles(search), (std::vector<std::string>{"Buffalo One", "Buffalo Two"}));

    server.answer([](const std::string&) {
        return PhotonServer::Answer{200, placesNamed({"North Buffalo"})};
    });
    search.setQuery("Buffalo No");
    queue->advance(PlaceSearch::debounceSeconds);
    // The vanished error is the sign that the third answer is in. The titles are read right after
    // it, so error and results must change in the same step.
    ASSERT_TRUE(runUntil([&] { return !search.error().has_value(); }));
    EXPECT_EQ(titles(search), (std::vector<std::string>{"North Buffalo"}));
}

TEST_F(PlaceSearchTests, ATextSearchedBeforeIsAnsweredFromMemoryWithoutARequest) {
    PlaceSearch search(photon(), queue);
    search.setQuery("Boston");
    queue->advance(PlaceSearch::debounceSeconds);
    ASSERT_TRUE(runUntil([&] { return !search.results().empty(); }));
    search.setQuery("Colden");
    queue->advance(PlaceSearch::debounceSeconds);
    // The Boston results stay up until Colden's answer replaces them, so front() has an element to
    // read while waiting.
    ASSERT_TRUE(runUntil([&] { return titles(search).front() == "Colden One"; }));

    // The clock isn't advanced and the queue isn't drained after this, so the remembered results
    // must be in place when setQuery returns.
    search.setQuery("Boston");

    EXPECT_EQ(titles(search), (std::vector<std::string>{"Boston One", "Boston Two"}));
    EXPECT_EQ(server.received().size(), 2u);
}

TEST_F(PlaceSearchTests, TheSameTextAgainRestartsTheQuietTimeButNotifiesNobody) {
    PlaceSearch search(photon(), queue);
    int changes = 0;
    QObject::connect(&search, &PlaceSearch::queryChanged, [&changes] { ++changes; });
    search.setQuery("Eden");
    queue->advance(0.2);
    search.setQuery("Eden");
    // Now 0.3 s after the first call but 0.1 s after the second. The later step to 0.25 s does
    // send the request, so the quiet time lies between those two values and must count from the
    // second call.
    queue->advance(0.1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(server.received().empty());

    queue->advance(0.15);
    ASSERT_TRUE(runUntil([&] { return !search.results().empty(); }));
    EXPECT_EQ(server.received().size(), 1u);
}

TEST_F(PlaceSearchTests, AnEmptyTextClearsTheResultsAndAsksNothing) {
    PlaceSearch search(photon(), queue);
    search.setQuery("Alden");
    queue->advance(PlaceSearch::debounceSeconds);
    ASSERT_TRUE(runUntil([&] { return !search.results().empty(); }));

    // Text of nothing but spaces counts as empty. Advancing the clock afterwards shows that no
    // request was left scheduled.
    search.setQuery("  ");
    queue->advance(PlaceSearch::debounceSeconds);

    EXPECT_TRUE(search.results().empty());
    EXPECT_EQ(server.received().size(), 1u);
}

// The first search's answer arrives after the second one's: it must not replace it.
TEST_F(PlaceSearchTests, TheLateAnswerOfASupersededSearchIsDropped) {
    std::promise<void> releaseFirst;
    // A shared_future can be copied, which keeps the lambda copyable, as a std::function needs.
    std::shared_future<void> firstReleased = releaseFirst.get_future().share();
    std::promise<void> firstDone;
    auto geocode = [firstReleased, &firstDone](const std::string& query, std::stop_token) {
        if (query == "Ham") {
            // Ignores the stop, like an answer already on its way.
            firstReleased.wait();
            firstDone.set_value();
        }
        return std::vector<PlaceCompletion>{{query, "", {42.7, -78.8}}};
    };
    PlaceSearch search(geocode, queue);
    search.setQuery("Ham");
    queue->advance(PlaceSearch::debounceSeconds);
    // The "Ham" lookup is still blocked here, so the two lookups must be able to run at the same
    // time.
    search.setQuery("Hamburg");
    queue->advance(PlaceSearch::debounceSeconds);
    ASSERT_TRUE(runUntil([&] { return !search.results().empty(); }));

    releaseFirst.set_value();
    // firstDone is set just before the old answer is returned, so the posted item has to be
    // awaited as well. Without both waits the last check could pass simply because the late answer
    // hadn't arrived.
    ASSERT_EQ(firstDone.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ASSERT_TRUE(queue->waitForPosted(1));
    queue->drain();

    EXPECT_EQ(titles(search), (std::vector<std::string>{"Hamburg"}));
}

TEST(PlaceSearchResolve, TheCompletionCarriesNameCoordinateAndSubtitle) {
    const auto resolved = PlaceSearch::resolve({"Orchard Park", "Erie, NY", {42.7676, -78.7439}});
    EXPECT_EQ(resolved.name, "Orchard Park");
    EXPECT_EQ(resolved.coordinate, (Coordinate{42.7676, -78.7439}));
    EXPECT_EQ(resolved.subtitle, "Erie, NY");
    // An empty subtitle becomes nullopt, not an empty string.
    EXPECT_EQ(PlaceSearch::resolve({"Somewhere", "", {42, -78}}).subtitle, std::nullopt);
}

} // namespace
} // namespace velmora
