/*
 * Checks how a model adds, renames, removes and reorders saved places, and how much of that
 * reaches locations.json. Each test starts a model on a harness whose forecast calls can be
 * answered by script, acts on the model, then compares its list, selection or stored file with
 * what is expected. Answers and saves come later than the calls that ask for them, so the tests
 * wait for a callback or settle the harness before they look. Several tests delete locations.json
 * first, which turns its presence afterwards into proof of a new save.
 */
#include "Velmora/App/AppModel.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/Places.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/Waiting.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::callsStayAt;
using test::settleUntil;

using test::buffalo;

// The point `metres` north of `from` on the sphere that Coordinate::distance uses.
Coordinate north(Coordinate from, double metres) {
    // Half the sphere's diameter in metres gives a radius of 6371008.8. An arc of 500 m then spans
    // 500 / 6371008.8 * 57.2958, about 0.0045 degrees.
    constexpr double radius = 12742017.6 / 2;
    constexpr double degreesPerRadian = 57.29577951308232;
    // The longitude is kept, so the step follows a meridian and its length is the angle times the
    // radius, with no cosine of the latitude to allow for.
    return {from.latitude + metres / radius * degreesPerRadian, from.longitude};
}

// Places far enough apart never to count as near one another.
Coordinate spread(int index) {
    // A tenth of a degree of latitude is about 11 km, far beyond the 500 m within which an added
    // place counts as a saved one.
    return {42.0 + 0.1 * index, -78.0};
}

// What is on disk once every save asked for has been written.
std::vector<SavedLocation> storedLocations(test::AppModelHarness& harness) {
    // Reading before the harness has settled could find the file of an earlier save, or none.
    harness.settle();
    return JSONFileStore<std::vector<SavedLocation>>(harness.dataFolder() / "locations.json")
        .load({})
        .first;
}

std::vector<std::string> names(const std::vector<SavedLocation>& places) {
    std::vector<std::string> result;
    for (const auto& place : places) {
        result.push_back(place.name);
    }
    return result;
}

// A model on saved places whose first refresh pass has run. Point lookups and loads wait unless
// the test answers them.
class AppModelPlacesTest : public ::testing::Test {
protected:
    // Adds a place and waits for the addition to end; gives its result.
    std::optional<WeatherError> add(AppModel& model, const std::string& name, Coordinate coordinate,
                                    std::optional<std::string> subtitle = std::nullopt) {
        // The outer optional tells whether the callback has run, the inner one whether it brought
        // an error. A plain optional could not tell a pending addition from a successful one.
        std::optional<std::optional<WeatherError>> result;
        // The callback writes into a local by reference, so the wait for it has to come before the
        // return.
        model.addLocation(name, coordinate, std::move(subtitle),
                          [&result](std::optional<WeatherError> error) { result = error; });
        EXPECT_TRUE(settleUntil(harness, [&] { return result.has_value(); }));
        // When the wait runs out this gives no error, the same as success; the failed expectation
        // above is what marks the test then.
        return result.value_or(std::nullopt);
    }

    fs::path locationsFile() const { return harness.dataFolder() / "locations.json"; }

    test::AppModelHarness harness;
};

// The match is made on distance alone: the new place is called "New" and the saved ones "Saved",
// yet a near one is selected. Such an addition ends without an error, a save, a map focus or a
// point lookup.
TEST(AppModelAddLocation, APlaceLessThan500MetresFromASavedOneSelectsItInstead) {
    struct Case {
        const char* name;
        std::vector<double> savedMetres;
        double addedMetres;
        // Index of the saved place selected; none when the place is added.
        std::optional<std::size_t> selected;
    };
    // In the third case the new place is 300 m from the first saved one and 100 m from the second.
    // Index 0 is expected, so list order decides and not the smaller distance.
    const Case cases[] = {
        {"499.5 m away", {0}, 499.5, 0},
        {"500.5 m away", {0}, 500.5, std::nullopt},
        {"two within 500 m: the earlier in display order", {300, 100, 5000}, 0, 0},
        {"only the later one within 500 m", {5000, 100}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::AppModelHarness harness;
        std::vector<SavedLocation> saved;
        for (const double metres : c.savedMetres) {
            saved.push_back(test::savedPlace("Saved", north(buffalo, metres)));
        }
        harness.saveLocations(saved);
        harness.live.answerEverything();
        auto& model = harness.startModel();
        harness.settle();
        // With the selection cleared, a place found selected afterwards was selected by the
        // addition.
        model.setSelectedLocationID(std::nullopt);
        fs::remove(harness.dataFolder() / "locations.json");
        // Counted after settling, so the lookups of the first refresh pass are not taken for
        // lookups of the addition.
        const auto lookups = harness.live.forecasts->points.callCount();

        std::optional<std::optional<WeatherError>> result;
        model.addLocation("New", north(buffalo, c.addedMetres), std::nullopt,
                          [&result](std::optional<WeatherError> error) { result = error; });
        ASSERT_TRUE(settleUntil(harness, [&] { return result.has_value(); }));

        EXPECT_EQ(*result, std::nullopt);
        if (c.selected) {
            EXPECT_EQ(model.selectedLocationID(), saved[*c.selected].id);
            EXPECT_EQ(model.locations(), saved);
            EXPECT_FALSE(fs::exists(harness.dataFolder() / "locations.json"));
            EXPECT_FALSE(model.mapFocus().has_value());
            EXPECT_EQ(harness.live.forecasts->points.callCount(), lookups);
        } else {
            // The size is asserted before back() is read, since the new place is expected at the
            // end of the list.
            ASSERT_EQ(model.locations().size(), saved.size() + 1);
            EXPECT_EQ(model.selectedLocationID(), model.locations().back().id);
        }
    }
}

// Of the points east of `from` (near longitude 0, where the longitude steps finely), the first
// whose distance as Coordinate::distance measures it is at least `metres`, or with `justBelow`
// the last one below.
Coordinate measuredEast(Coordinate from, double metres, bool justBelow) {
    // Bisection that keeps the point at `below` nearer than `metres` and the one at `atLeast` no
    // nearer. One degree of longitude is some 82 km at latitude 42.8, so the upper end starts well
    // beyond 500 m. A `metres` of zero or of more than that degree would break the starting
    // condition.
    double below = from.longitude;
    double atLeast = from.longitude + 1;
    for (;;) {
        const double middle = below + (atLeast - below) / 2;
        // The midpoint equals an end once no double lies between the two. They are then
        // neighbours, and the distance crosses `metres` exactly between them.
        if (middle == below || middle == atLeast) {
            break;
        }
        (from.distance({from.latitude, middle}) < metres ? below : atLeast) = middle;
    }
    return {from.latitude, justBelow ? below : atLeast};
}

// A place in Western New York's latitudes from which some point east lies exactly `metres`
// away as Coordinate::distance measures it (not every latitude has one).
std::optional<Coordinate> withAPointExactlyEast(double metres) {
    // Tries latitudes from 42.8 up to 43.7999 in steps of 0.0001 and stops at the first that fits.
    for (int step = 0; step < 10000; ++step) {
        const Coordinate from{42.8 + 1e-4 * step, 0};
        // Testing the first point that is not nearer than `metres` is enough: if its distance
        // already exceeds the value, rounding has skipped it at this latitude.
        if (from.distance(measuredEast(from, metres, false)) == metres) {
            return from;
        }
    }
    return std::nullopt;
}

// Pins the limit as strictly less than 500 m, using two neighbouring longitudes. A comparison that
// also took in 500 would fail the first round, where two places are expected.
TEST(AppModelAddLocation, ExactlyFiveHundredMetresAwayIsANewPlaceAndJustBelowIsTheSavedOne) {
    const auto found = withAPointExactlyEast(500);
    ASSERT_TRUE(found);
    const Coordinate savedAt = *found;
    for (const bool justBelow : {false, true}) {
        SCOPED_TRACE(justBelow ? "just below 500 m" : "exactly 500 m");
        const Coordinate added = measuredEast(savedAt, 500, justBelow);
        // Guards the test's own input: the two points have to fall on either side of the limit, or
        // the counts below would prove nothing about it.
        if (justBelow) {
            ASSERT_LT(savedAt.distance(added), 500);
        } else {
            ASSERT_EQ(savedAt.distance(added), 500);
        }
        test::AppModelHarness harness;
        const SavedLocation saved = test::savedPlace("Saved", savedAt);
        harness.saveLocations({saved});
        harness.live.answerEverything();
        auto& model = harness.startModel();
        harness.settle();
        model.setSelectedLocationID(std::nullopt);

        std::optional<std::optional<WeatherError>> result;
        model.addLocation("New", added, std::nullopt,
                          [&result](std::optional<WeatherError> error) { result = error; });
        ASSERT_TRUE(settleUntil(harness, [&] { return result.has_value(); }));

        EXPECT_EQ(model.locations().size(), justBelow ? 1u : 2u);
        EXPECT_EQ(model.selectedLocationID(), justBelow ? saved.id : model.locations().back().id);
    }
}

// A name that is blank once cleaned is replaced by the point's city and state, or by "Location"
// when the point has no city. In the blank-name cases the missing subtitle takes the same place
// name, or stays missing. An empty subtitle counts as given and is stored empty.
TEST(AppModelAddLocation, NameAndSubtitleFallBackOnThePointsPlaceName) {
    struct Case {
        const char* name;
        std::string givenName;
        std::optional<std::string> givenSubtitle;
        bool pointHasCity;
        std::string storedName;
        std::optional<std::string> storedSubtitle;
    };
    // In the case with controls, the override and the escape character vanish and the line break
    // becomes a space, giving "offaluB Evil Row". The carriage return and line feed in
    // "Erie\r\nCounty" together become one space.
    const Case cases[] = {
        {"blank name, point with a city", " \n\t ", std::nullopt, true, "Buffalo, NY",
         "Buffalo, NY"},
        {"blank name, point without a city", "  ", std::nullopt, false, "Location", std::nullopt},
        {"given name trimmed, empty subtitle kept", "  Home \n", "", true, "Home", ""},
        {"given subtitle", "Here", "Current location when added", true, "Here",
         "Current location when added"},
        // A geocoder's answer: one line, no overrides that make it read other than it is.
        {"controls and bidi overrides cleaned", "\u202EoffaluB\nEvil Row\x1B", "Erie\r\nCounty",
         true, "offaluB Evil Row", "Erie County"},
        {"only controls fall back on the point", "\u202E\u2066\n", std::nullopt, true,
         "Buffalo, NY", "Buffalo, NY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::AppModelHarness harness;
        const auto existing = test::savedPlace("Saved", spread(5));
        harness.saveLocations({existing});
        auto point = test::pointOf("BUF");
        if (!c.pointHasCity) {
            point.city.reset();
        }
        // A date of its own lets the check at the end tell this answer from the one given to the
        // saved place's load.
        const auto lookup = test::fetched(point, Date(759999000));
        // The lookup is answered, the load it starts is not.
        harness.live.forecasts->points.succeedNext(test::fetched(point));
        auto& model = harness.startModel();
        // The saved place has to take the first answer before the second is queued; otherwise the
        // two lookups could swap answers.
        ASSERT_TRUE(settleUntil(
            harness, [&] { return model.weather(existing.id).point.fetched.has_value(); }));
        harness.live.forecasts->points.succeedNext(lookup);

        // Filled inside the callback, so it shows what the model held at the moment the addition
        // was reported and not what later loads made of it.
        std::optional<LocationWeather> weatherWhenAdded;
        bool done = false;
        model.addLocation(c.givenName, buffalo, c.givenSubtitle,
                          [&](std::optional<WeatherError> error) {
                              EXPECT_EQ(error, std::nullopt);
                              weatherWhenAdded = model.weather(model.locations().back().id);
                              done = true;
                          });
        ASSERT_TRUE(settleUntil(harness, [&] { return done; }));

        ASSERT_EQ(model.locations().size(), 2u);
        const auto& added = model.locations().back();
        EXPECT_EQ(added.name, c.storedName);
        EXPECT_EQ(added.subtitle, c.storedSubtitle);
        EXPECT_EQ(added.coordinate, buffalo);
        EXPECT_EQ(added.addedAt, harness.clock.now());
        EXPECT_EQ(model.selectedLocationID(), added.id);
        EXPECT_EQ(storedLocations(harness), model.locations());
        ASSERT_TRUE(model.mapFocus().has_value());
        EXPECT_EQ(model.mapFocus()->center, buffalo);
        EXPECT_EQ(model.mapFocus()->spanDegrees, 0.9);
        // The looked-up point is held at once, and the place's own load has begun.
        ASSERT_TRUE(weatherWhenAdded && weatherWhenAdded->point.fetched);
        EXPECT_EQ(weatherWhenAdded->point.fetched->fetchedAt, lookup.fetchedAt);
        EXPECT_FALSE(weatherWhenAdded->point.isLoading);
        // The three lookups are the saved place's load, the one made by the addition, and the new
        // place's own load.
        EXPECT_TRUE(harness.live.forecasts->points.waitForCalls(3));
    }
}

// The place is added only after its point is known, so a failed lookup leaves the list, the
// selection, the map focus and the file as they were. The caller gets the lookup's own error.
TEST_F(AppModelPlacesTest, AFailedPointLookupAddsNothing) {
    const auto existing = test::savedPlace("Saved", spread(5));
    auto& model = harness.startSettled({existing});
    // The first answer goes to the saved place's load, the second to the lookup.
    ASSERT_TRUE(harness.live.forecasts->points.waitForCalls(1));
    harness.live.forecasts->points.failNext(WeatherError::offline());
    harness.live.forecasts->points.failNext(WeatherError::outsideCoverage());
    fs::remove(locationsFile());

    EXPECT_EQ(add(model, "Toronto", {43.65, -79.38}), WeatherError::outsideCoverage());
    EXPECT_EQ(model.locations(), std::vector{existing});
    EXPECT_EQ(model.selectedLocationID(), existing.id);
    EXPECT_FALSE(model.mapFocus().has_value());
    EXPECT_FALSE(fs::exists(locationsFile()));
}

// Adding a place asks for the regional alerts again when no list is held yet, when the place's
// state is not among those covered, or when its point names no state.
TEST_F(AppModelPlacesTest, AddingReloadsRegionalAlertsOnlyForAnAreaNotYetCovered) {
    auto& model = harness.startSettled({});
    auto& areaAlerts = harness.live.alerts->areaAlerts;
    ASSERT_TRUE(areaAlerts.waitForCalls(1));
    // The latitude can serve as the key because spread changes nothing else. Exact lookup of a
    // double works here since both sides come from the same calculation.
    std::map<double, std::optional<std::string>> stateAt = {
        {spread(0).latitude, "NY"},
        {spread(1).latitude, "NY"},
        {spread(2).latitude, "PA"},
        {spread(3).latitude, std::nullopt},
    };
    // Only the points are answered: the regional request of the first pass still waits.
    harness.live.forecasts->points.answerAll([stateAt](const Coordinate& at) {
        auto point = test::pointOf("BUF");
        point.state = stateAt.at(at.latitude);
        return test::fetched(point);
    });

    // No list is held yet.
    add(model, "First", spread(0));
    EXPECT_TRUE(callsStayAt(harness, areaAlerts, 2));
    areaAlerts.succeedAll(test::fetched(std::vector<WeatherAlert>{}));
    ASSERT_TRUE(settleUntil(harness, [&] { return model.regionalAlerts().fetched.has_value(); }));

    // The second number is the total of requests so far and not an increase: a second New York
    // place leaves it at 2, then Pennsylvania raises it to 3 and the stateless point to 4.
    const std::pair<int, std::size_t> additions[] = {
        {1, 2}, // New York is covered already.
        {2, 3}, // Pennsylvania is new.
        {3, 4}, // A point without a state.
    };
    for (const auto& [index, requests] : additions) {
        SCOPED_TRACE(index);
        add(model, "Place", spread(index));
        EXPECT_TRUE(callsStayAt(harness, areaAlerts, requests));
        harness.settle();
    }
}

// The name is cleaned and trimmed first and cut afterwards. If nothing is left, the old name stays
// and no save is made.
TEST_F(AppModelPlacesTest, RenameTrimsAndKeepsTheFirst80Characters) {
    // "é" as a letter and a combining accent: one character, two code points.
    std::string accented;
    // Each round adds three bytes and two code points but one visible character. Cutting at 80
    // code points would leave 40 characters, and cutting by bytes could split an accent.
    for (int i = 0; i < 100; ++i) {
        accented += "e\xCC\x81";
    }
    std::string eightyAccented;
    for (int i = 0; i < 80; ++i) {
        eightyAccented += "e\xCC\x81";
    }
    // With " tail" the name has 84 characters. The first 80 are the 79 letters and the space,
    // which stays because no trim follows the cut.
    const std::string seventyNine(79, 'a');
    struct Case {
        const char* name;
        std::string to;
        std::optional<std::string> stored;
    };
    const Case cases[] = {
        {"trimmed", "  Office \n", "Office"},
        {"100 characters", accented, eightyAccented},
        {"the cut is not trimmed again", seventyNine + " tail", seventyNine + " "},
        {"white space only", " \t\n ", std::nullopt},
        {"controls and bidi formatting", "\u2067Office\u2069\nRow\x07", "Office Row"},
        {"bidi controls only", "\u202E\u200F", std::nullopt},
    };
    const auto place = test::savedPlace("Home", spread(0));
    auto& model = harness.startSettled({place});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one model, so a refused name is compared with whatever the case before
        // it left: the blank name has to leave the 79 letters and their space in place.
        const auto before = model.locations();
        fs::remove(locationsFile());

        model.rename(place.id, c.to);

        EXPECT_EQ(model.locations().front().name, c.stored.value_or(before.front().name));
        ASSERT_TRUE(harness.settle());
        EXPECT_EQ(fs::exists(locationsFile()), c.stored.has_value());
        EXPECT_EQ(model.selectedLocationID(), place.id);
    }
    fs::remove(locationsFile());
    model.rename(Uuid::random(), "Elsewhere");
    EXPECT_FALSE(fs::exists(locationsFile()));
}

// The place after the removed one takes over the selection; if the last one goes, the place before
// it does. Removing another place leaves the selection alone.
TEST(AppModelRemoveLocation, TheSelectionMovesOnlyWhenTheSelectedPlaceGoes) {
    struct Case {
        const char* name;
        std::size_t count;
        std::size_t selected;
        std::size_t removed;
        // Index, in the list before the removal, of the place selected afterwards.
        std::optional<std::size_t> selectedAfter;
    };
    // Removing index 1 of four selects the place that was at index 2, which has moved up to index
    // 1 by then.
    const Case cases[] = {
        {"selected second of four", 4, 1, 1, 2},
        {"selected last", 3, 2, 2, 1},
        {"the only place", 1, 0, 0, std::nullopt},
        {"not the selected one", 3, 0, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::AppModelHarness harness;
        std::vector<SavedLocation> places;
        for (std::size_t i = 0; i < c.count; ++i) {
            places.push_back(test::savedPlace("Place " + std::to_string(i), spread(int(i))));
        }
        harness.saveLocations(places);
        auto& model = harness.startModel();
        model.setSelectedLocationID(places[c.selected].id);

        model.remove(places[c.removed].id);

        auto expected = places;
        expected.erase(expected.begin() + static_cast<long>(c.removed));
        EXPECT_EQ(model.locations(), expected);
        EXPECT_EQ(storedLocations(harness), expected);
        // Compared by id, because positions have shifted since the removal.
        EXPECT_EQ(model.selectedLocationID(),
                  c.selectedAfter ? std::optional(places[*c.selectedAfter].id) : std::nullopt);
    }
}

// The entry disappears at once on removal, and an answer that arrives afterwards must not bring it
// back.
TEST_F(AppModelPlacesTest, RemovingAPlaceDropsItsWeatherAndItsRunningLoad) {
    const auto keep = test::savedPlace("Keep", spread(0));
    const auto gone = test::savedPlace("Gone", spread(1));
    auto& points = harness.live.forecasts->points;
    // Results already on their way when the load is cancelled.
    points.setIgnoresCancellation(true);
    auto& model = harness.startSettled({keep, gone});
    // Both loads must be under way before the removal, or there would be no running load to drop.
    ASSERT_TRUE(points.waitForCalls(2));
    ASSERT_TRUE(settleUntil(harness, [&] { return model.weather().size() == 2; }));

    model.remove(gone.id);
    EXPECT_FALSE(model.weather().contains(gone.id));
    harness.live.answerEverything();
    ASSERT_TRUE(test::waitUntilAnswered(harness, points));
    ASSERT_TRUE(
        settleUntil(harness, [&] { return model.weather(keep.id).point.fetched.has_value(); }));
    harness.settle();

    EXPECT_FALSE(model.weather().contains(gone.id));
    EXPECT_EQ(storedLocations(harness), std::vector{keep});
    // No load of the removed place is held any more, so asking again starts one.
    const auto requests = points.callCount();
    // The removed place is passed in whole, so a load can start although the list no longer holds
    // it.
    model.refreshLocation(gone);
    EXPECT_TRUE(points.waitForCalls(requests + 1));
}

// A step that would leave the list, or an unknown id, is refused without a save. A permitted step
// is saved even when it is zero.
TEST_F(AppModelPlacesTest, MovingByAStepStaysInsideTheList) {
    const auto a = test::savedPlace("A", spread(0));
    const auto b = test::savedPlace("B", spread(1));
    const auto c = test::savedPlace("C", spread(2));
    auto& model = harness.startSettled({a, b, c});
    struct Case {
        const char* name;
        Uuid id;
        int by;
        bool canMove;
        std::vector<std::string> order;
    };
    // Each case starts from the order the one before it left. Moving A by two in A, B, C gives C,
    // B, A: the two places trade positions and B does not shift, where taking A out and putting it
    // back in would give B, C, A.
    const Case cases[] = {
        {"first up", a.id, -1, false, {"A", "B", "C"}},
        {"last down", c.id, +1, false, {"A", "B", "C"}},
        {"unknown place", Uuid::random(), 0, false, {"A", "B", "C"}},
        {"first down", a.id, +1, true, {"B", "A", "C"}},
        {"back up", a.id, -1, true, {"A", "B", "C"}},
        {"two down", a.id, +2, true, {"C", "B", "A"}},
        {"no step, saved all the same", b.id, 0, true, {"C", "B", "A"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        fs::remove(locationsFile());
        EXPECT_EQ(model.canMove(test.id, test.by), test.canMove);

        model.move(test.id, test.by);

        EXPECT_EQ(names(model.locations()), test.order);
        ASSERT_TRUE(harness.settle());
        EXPECT_EQ(fs::exists(locationsFile()), test.canMove);
        // The selection stays with A by its id, wherever the moves put it.
        EXPECT_EQ(model.selectedLocationID(), a.id);
    }
}

// The destination is an index into the list before the move, so 3 in a list of three means the
// end. Picked places keep their own order: 0 and 2 moved before 1 give A, C, B.
TEST(AppModelMoveLocations, DragPutsThePlacesJustBeforeTheDestinationAndAlwaysSaves) {
    struct Case {
        const char* name;
        std::set<int> from;
        int to;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"first to the end", {0}, 3, {"B", "C", "A"}},
        {"last to the front", {2}, 0, {"C", "A", "B"}},
        {"first and last before the second", {0, 2}, 1, {"A", "C", "B"}},
        {"onto its own place", {1}, 1, {"A", "B", "C"}},
        {"nothing picked", {}, 0, {"A", "B", "C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::AppModelHarness harness;
        harness.saveLocations({test::savedPlace("A", spread(0)), test::savedPlace("B", spread(1)),
                               test::savedPlace("C", spread(2))});
        auto& model = harness.startModel();
        // The names read back below then have to come from a save made by this move, even when the
        // order did not change.
        fs::remove(harness.dataFolder() / "locations.json");

        model.move(c.from, c.to);

        EXPECT_EQ(names(model.locations()), c.order);
        EXPECT_EQ(names(storedLocations(harness)), c.order);
    }
}

TEST_F(AppModelPlacesTest, AFailedSaveIsShownAndTheChangeIsWrittenByTheNextSave) {
    const auto a = test::savedPlace("A", spread(0));
    const auto b = test::savedPlace("B", spread(1));
    auto& model = harness.startSettled({a, b});
    // A plain file now stands where the data folder was, so locations.json beneath it cannot be
    // written and the system reports that the path is not a directory.
    fs::remove_all(harness.dataFolder());
    // The temporary stream closes at the end of the statement, so the file exists before the
    // rename tries to save.
    std::ofstream(harness.dataFolder()).put('x');

    model.rename(a.id, "Home");
    ASSERT_TRUE(harness.settle());

    EXPECT_EQ(model.storageProblem(), "Couldn't save your locations: Not a directory.");
    EXPECT_EQ(model.locations().front().name, "Home");

    // With the obstacle gone the next save has to create the folder again, since nothing here
    // does. It writes the whole list, so the earlier rename reaches the disk along with the move.
    fs::remove(harness.dataFolder());
    model.move(b.id, -1);
    EXPECT_EQ(names(storedLocations(harness)), (std::vector<std::string>{"B", "Home"}));
}

} // namespace
} // namespace velmora
