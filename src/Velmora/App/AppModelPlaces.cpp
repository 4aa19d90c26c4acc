/*
 * Adds, renames, removes and reorders the saved places in locations_, keeping their weather
 * entries, the selection and the map focus in step. An edit changes the list in memory, emits
 * locationsChanged and hands the writer a copy of the whole list to save. Adding is the one edit
 * in two stages: a worker looks the point up, and the place is stored only once that succeeds, in
 * a call posted back to the model. The other edits are done when their call returns, and an id
 * that is not in the list changes nothing.
 */
#include "Velmora/App/AppModel.h"
#include "Velmora/Work/BackgroundTask.h"
#include "ZodezudArir/Models/RegionDefaults.h"

#include <QString>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace velmora {

namespace {

// An addition never saves a place this close to one already saved.
constexpr double nearbyMeters = 500;
// Counted in user-perceived characters, so an emoji built from several code points counts as one.
constexpr int maxNameCharacters = 80;

// One line without control or bidirectional formatting characters, both ends trimmed.
QString cleaned(const std::string& text) {
    return QString::fromStdString(SavedLocation::cleanedText(text));
}

// The first `count` user-perceived characters.
QString firstCharacters(const QString& text, int count) {
    // Boundaries are UTF-16 positions, the unit left() takes. For "e", a combining accent, "x" and
    // "y" they are 2, 3 and 4, so a count of 2 gives left(3) and the accent stays with its letter.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    while (boundaries.toNextBoundary() != -1) {
        if (++seen == count) {
            return text.left(static_cast<int>(boundaries.position()));
        }
    }
    // The text ran out before `count` characters, or was empty, so it is returned whole.
    return text;
}

// Gives an index and not an iterator because remove() still needs the position after the erase,
// when an iterator to it would be invalid.
std::optional<std::size_t> indexOf(const std::vector<SavedLocation>& places, const Uuid& id) {
    const auto found = std::find_if(places.begin(), places.end(),
                                    [&id](const SavedLocation& place) { return place.id == id; });
    if (found == places.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - places.begin());
}

} // namespace

// `completion` gets no error when the place was added or a near one was selected instead, and the
// error when the lookup failed. In the near case it runs before this call returns, and the given
// name and subtitle are not used.
void AppModel::addLocation(std::string name, Coordinate coordinate,
                           std::optional<std::string> subtitle,
                           std::function<void(std::optional<WeatherError>)> completion) {
    // Calling an empty std::function throws, so callers that pass none are covered here once.
    const auto report = [completion](std::optional<WeatherError> error) {
        if (completion) {
            completion(std::move(error));
        }
    };
    for (const SavedLocation& place : locations_) {
        // The first match in list order wins, not the nearest: with saved places 400 m and then
        // 100 m away, the one at 400 m is selected. A place exactly 500 m away does not match.
        if (place.coordinate.distance(coordinate) < nearbyMeters) {
            setSelectedLocationID(place.id);
            report(std::nullopt);
            return;
        }
    }
    // The services are copied, so a switch of the sample mode during the lookup does not change
    // which ones it uses; their isSample travels with the result for addFoundLocation() to
    // compare.
    BackgroundTask::start(*workers_, [this, services = services_, name = std::move(name),
                                      coordinate, subtitle = std::move(subtitle), report,
                                      post = postToModel()](std::stop_token stop) {
        auto point =
            requestOutcome([&] { return services.forecasts->pointInfo(coordinate, stop); });
        post([this, name, coordinate, subtitle, report, isSample = services.isSample,
              point = std::move(point)] {
            // Without a point nothing has been stored yet, so there is nothing to undo.
            if (const auto* error = std::get_if<WeatherError>(&point)) {
                report(*error);
                return;
            }
            addFoundLocation(name, coordinate, subtitle, isSample,
                             std::get<Fetched<PointInfo>>(point));
            report(std::nullopt);
        });
    });
}

void AppModel::addFoundLocation(const std::string& name, const Coordinate& coordinate,
                                const std::optional<std::string>& subtitle, bool pointIsSample,
                                const Fetched<PointInfo>& point) {
    // Taken before the new point enters weather_, where regionalAreas() reads the states; taken
    // later, the new state would look as if it had been covered all along.
    const auto areasBefore = regionalAreas();
    const QString givenName = cleaned(name);
    const auto placeName = point.value.placeName();
    // A name of blanks alone is cleaned to nothing and gives way to the point's place name, then
    // to "Location". A given subtitle goes before the place name.
    SavedLocation place(Uuid::random(),
                        !givenName.isEmpty() ? givenName.toStdString()
                                             : placeName.value_or("Location"),
                        coordinate, subtitle ? subtitle : placeName, clock_());
    // The point's place name and the subtitle come from services too.
    place.cleanTexts();
    locations_.push_back(place);
    emit locationsChanged();

    LocationWeather weather;
    // A point looked up in the other sample mode is not shown; the place's first load fetches
    // its own.
    if (pointIsSample == isSampleMode_) {
        weather.point.apply(point);
    }
    // Stored before the selection moves, because stormReportOffice() reads the selected place's
    // point from here and falls back to the default office without one.
    weather_.insert_or_assign(place.id, std::move(weather));
    emit weatherChanged(place.id);

    setSelectedLocationID(place.id);
    saveLocations();
    refreshLocation(place);
    const std::string state = point.value.state.value_or("");
    // The alerts are requested again only if none were fetched yet or the state is new. With NY,
    // LE and LO covered, a first place in PA asks again and another in NY does not.
    if (!regionalAlerts_.fetched ||
        std::find(areasBefore.begin(), areasBefore.end(), state) == areasBefore.end()) {
        postToModel()([this] { refreshRegionalAlerts(); });
    }
    // The fresh id makes two focuses on the same coordinate differ.
    setMapFocus(MapFocus{coordinate, RegionDefaults::placeSpan, Uuid::random()});
}

void AppModel::rename(const Uuid& id, const std::string& to) {
    const QString name = cleaned(to);
    // A name with nothing left after cleaning keeps the old one.
    if (name.isEmpty()) {
        return;
    }
    const auto index = indexOf(locations_, id);
    if (!index) {
        return;
    }
    // The cut is not trimmed again.
    locations_[*index].name = firstCharacters(name, maxNameCharacters).toStdString();
    emit locationsChanged();
    saveLocations();
}

void AppModel::remove(const Uuid& id) {
    const auto index = indexOf(locations_, id);
    if (!index) {
        return;
    }
    if (const auto running = locationTasks_.find(id); running != locationTasks_.end()) {
        running->second.task->cancel();
        locationTasks_.erase(running);
    }
    locations_.erase(locations_.begin() + static_cast<std::ptrdiff_t>(*index));
    emit locationsChanged();
    weather_.erase(id);
    emit weatherChanged(id);
    // The selection moves to the place that followed, else to the new last place.
    if (selectedLocationID_ == id) {
        // Removing index 2 of three leaves two, and min(2, 1) selects the new last place; removing
        // index 0 selects the old second, now at 0. The empty list is tested first because size()
        // - 1 would wrap around.
        setSelectedLocationID(
            locations_.empty()
                ? std::nullopt
                : std::optional(locations_[std::min(*index, locations_.size() - 1)].id));
    }
    saveLocations();
}

// The usual rule of list drag and drop: the moved places, in their order, go just before the
// place that stood at `toOffset`, or to the end.
void AppModel::move(const std::set<int>& fromOffsets, int toOffset) {
    std::vector<SavedLocation> moving;
    std::vector<SavedLocation> staying;
    // `toOffset` counts positions in the old list, so each moved place in front of it lowers the
    // insertion point by one. Moving offsets 0 and 2 of A B C D to 3 gives 3 - 2 = 1 in B D, hence
    // B A C D.
    int insertAt = toOffset;
    for (int offset = 0; offset < static_cast<int>(locations_.size()); ++offset) {
        if (fromOffsets.contains(offset)) {
            moving.push_back(locations_[static_cast<std::size_t>(offset)]);
            if (offset < toOffset) {
                --insertAt;
            }
        } else {
            staying.push_back(locations_[static_cast<std::size_t>(offset)]);
        }
    }
    // A target outside the list means its start or its end. Offsets in the set that match no place
    // were never visited above.
    insertAt = std::clamp(insertAt, 0, static_cast<int>(staying.size()));
    staying.insert(staying.begin() + insertAt, moving.begin(), moving.end());
    locations_ = std::move(staying);
    emit locationsChanged();
    saveLocations();
}

void AppModel::move(const Uuid& id, int by) {
    if (!canMove(id, by)) {
        return;
    }
    // canMove() has shown that the id exists and the target is in range, so neither the
    // dereference nor the indexing needs another check.
    const std::size_t from = *indexOf(locations_, id);
    const auto to = static_cast<std::size_t>(static_cast<long>(from) + by);
    // An exchange, not a shift: moving A by 2 in A B C gives C B A.
    std::swap(locations_[from], locations_[to]);
    emit locationsChanged();
    saveLocations();
}

bool AppModel::canMove(const Uuid& id, int by) const {
    const auto index = indexOf(locations_, id);
    if (!index) {
        return false;
    }
    // Signed, so the first place moved by -1 gives -1 and is refused, where an unsigned index
    // would wrap.
    const long target = static_cast<long>(*index) + by;
    return target >= 0 && target < static_cast<long>(locations_.size());
}

// Memory keeps the change; the next successful save writes it.
void AppModel::saveLocations() {
    // The write holds its own copy of the list, so edits made before it runs do not alter it.
    writer_.save(locationStore_.url().string(),
                 {.write = [store = locationStore_, places = locations_] { store.save(places); },
                  .afterSuccess = {},
                  .failed = reportingSaveFailure("Couldn't save your locations: ")});
}

} // namespace velmora
