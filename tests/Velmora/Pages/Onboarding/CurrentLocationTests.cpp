/*
 * Drives CurrentLocation through a fake position source and checks that each request ends in one
 * outcome, a coordinate or a WeatherError. The fixture passes in a factory and keeps a raw pointer
 * to the source it makes. A test calls request, plays the system's part by delivering or failing
 * on that source, and then reads the recorded outcomes.
 */
#include "Velmora/Pages/Onboarding/CurrentLocation.h"
#include "Velmora/Support/FakePositionSource.h"
#include "Velmora/Support/QtTestApplication.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace velmora {
namespace {

using test::FakePositionSource;

class CurrentLocationTests : public ::testing::Test {
protected:
    // The source pointer stays null until CurrentLocation runs this factory, and each run replaces
    // it, so tests use it only after request.
    CurrentLocation::SourceFactory fake() {
        return [this](QObject* parent) {
            source = new FakePositionSource(parent);
            // The error is set before the source is handed over, so it is already there at
            // CurrentLocation's first look.
            source->setError(initialError);
            return source;
        };
    }
    std::function<void(CurrentLocation::Outcome)> record() {
        return [this](CurrentLocation::Outcome outcome) { outcomes.push_back(outcome); };
    }
    // Gives a text only for exactly one outcome that is an error. No outcome, two, or a coordinate
    // give nullopt, which equals no sentence, so one comparison checks count, kind and wording.
    std::optional<std::string> onlyError() const {
        if (outcomes.size() != 1 || !std::holds_alternative<WeatherError>(outcomes[0])) {
            return std::nullopt;
        }
        return std::get<WeatherError>(outcomes[0]).detail();
    }

    FakePositionSource* source = nullptr;
    QGeoPositionInfoSource::Error initialError = QGeoPositionInfoSource::NoError;
    std::vector<CurrentLocation::Outcome> outcomes;
};

TEST_F(CurrentLocationTests, APositionEndsTheRequestAndLaterEventsAreIgnored) {
    CurrentLocation location(fake());
    location.request(record());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->requests, 1);
    EXPECT_TRUE(location.isWaiting());

    // Only the first of these three events may count: the second position and the error arrive
    // after the request has ended.
    source->deliver(42.7159, -78.8295);
    source->deliver(43.0, -79.0);
    source->fail(QGeoPositionInfoSource::ClosedError);

    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(std::get<Coordinate>(outcomes[0]), (Coordinate{42.7159, -78.8295}));
    EXPECT_FALSE(location.isWaiting());
}

TEST_F(CurrentLocationTests, FailuresGiveTheirSentences) {
    struct Case {
        QGeoPositionInfoSource::Error error;
        const char* sentence;
    };
    const Case cases[] = {
        {QGeoPositionInfoSource::AccessError, CurrentLocation::accessOffText()},
        {QGeoPositionInfoSource::ClosedError, CurrentLocation::undeterminedText()},
        {QGeoPositionInfoSource::UpdateTimeoutError, CurrentLocation::undeterminedText()},
        {QGeoPositionInfoSource::UnknownSourceError, CurrentLocation::undeterminedText()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence);
        // The fixture lives through the whole loop; an outcome left from the case before would
        // make two, and onlyError would give nullopt.
        outcomes.clear();
        CurrentLocation location(fake());
        location.request(record());
        source->fail(c.error);
        EXPECT_EQ(onlyError(), c.sentence);
        EXPECT_FALSE(location.isWaiting());
    }
}

TEST_F(CurrentLocationTests, AccessAlreadyOffFailsAtOnceWithoutAsking) {
    // Must come before request, because the factory copies this value into the source when it
    // runs.
    initialError = QGeoPositionInfoSource::AccessError;
    CurrentLocation location(fake());
    location.request(record());
    EXPECT_EQ(onlyError(), CurrentLocation::accessOffText());
    EXPECT_EQ(source->requests, 0);
    EXPECT_FALSE(location.isWaiting());
}

TEST_F(CurrentLocationTests, AComputerWithoutALocationServiceCantDetermineItsLocation) {
    CurrentLocation location([](QObject*) { return nullptr; });
    location.request(record());
    EXPECT_EQ(onlyError(), CurrentLocation::undeterminedText());
    EXPECT_EQ(std::string(CurrentLocation::undeterminedText()),
              "This computer couldn't determine its location. Search for a place instead.");
}

TEST_F(CurrentLocationTests, ASecondRequestWhileOneWaitsFailsAndTheFirstStillCompletes) {
    CurrentLocation location(fake());
    location.request(record());
    std::optional<std::string> second;
    // This callback writes to its own variable, so the refusal stays apart from the first
    // request's outcomes. It is checked right after the call, so it must come before request
    // returns.
    location.request([&second](CurrentLocation::Outcome outcome) {
        second = std::get<WeatherError>(outcome).detail();
    });
    EXPECT_EQ(second, "Already locating.");

    // The first request is still open, and the refused one must not have replaced its callback.
    source->deliver(42.0, -78.0);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<Coordinate>(outcomes[0]));
}

} // namespace
} // namespace velmora
