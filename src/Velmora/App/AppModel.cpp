/*
 * Holds the state that the interface watches, such as places, weather, alerts, settings and
 * journal, and keeps it fresh. Construction loads the stored files, builds the client, the
 * services and the radar in that order, and posts the first pass of a loop. A pass asks the
 * schedule what is due and starts place loads or shared refreshes. A place load runs on the
 * workers and hands its results back through posted calls, which change the fields and emit the
 * signals. The setters pair a field with its signal, and the model listens to some of its own
 * signals too.
 */
#include "Velmora/App/AppModel.h"

#include "Velmora/App/NetworkMonitor.h"
#include "Velmora/App/PlaceLoader.h"
#include "Velmora/App/PlaceLoading.h"
#include "Velmora/App/RadarController.h"
#include "Velmora/App/SaveError.h"
#include "Velmora/Work/BackgroundTask.h"
#include "Velmora/Work/MainQueue.h"
#include "Velmora/Work/QtMainQueue.h"
#include "ZodezudArir/Networking/CurlTransport.h"
#include "ZodezudArir/Networking/HTTPClient.h"
#include "ZodezudArir/Networking/ResponseCache.h"

#include <QCoreApplication>
#include <algorithm>
#include <set>
#include <string_view>

#ifndef VELMORA_VERSION
#define VELMORA_VERSION ""
#endif

namespace velmora {

namespace {

constexpr int cacheMemoryLimit = 400;
constexpr double cacheMaxDiskAge = 604800;
constexpr int maxRetries = 2;
constexpr double secondsBetweenPasses = 30;

// Puts the name before the folder: "/data/settings.json" becomes "settings.json in /data".
std::string fileInFolder(const std::filesystem::path& file) {
    return file.filename().string() + " in " + file.parent_path().string();
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The first item is tested before the last, because a single item is both and must get no
        // " and ". With three items, index 1 gets ", " and index 2 gets " and ", as 2 + 1 equals
        // the size.
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    }
    return text;
}

// One message naming every data file that a start couldn't use; none when all were fine.
std::optional<std::string> unusedFilesMessage(const std::vector<FileLoadOutcome>& outcomes) {
    std::vector<std::string> moved;
    std::string others;
    for (const auto& outcome : outcomes) {
        // The moved files are asked for first, so an outcome of kind setAside that reaches the
        // next branch is one whose move failed. Moved files are gathered into one sentence, while
        // each of the others gets a sentence of its own with its trailing space.
        if (outcome.wasMoved()) {
            moved.push_back(fileInFolder(outcome.url));
        } else if (outcome.kind == FileLoadOutcome::Kind::setAside) {
            others += "A data file couldn't be read and couldn't be set aside: " +
                      fileInFolder(outcome.url) + ". ";
        } else if (outcome.kind == FileLoadOutcome::Kind::inaccessible) {
            others += "A data file couldn't be reached (" + outcome.reason +
                      "), so nothing is saved over it: " + fileInFolder(outcome.url) + ". ";
        }
    }
    if (moved.empty() && others.empty()) {
        return std::nullopt;
    }
    std::string text;
    if (moved.size() == 1) {
        text = "A data file couldn't be read and was set aside as " + moved[0] + ". ";
    } else if (!moved.empty()) {
        text = "Data files couldn't be read and were set aside as " + listed(moved) + ". ";
    }
    return text + others + "Defaults are in use.";
}

} // namespace

// Needs the application object to exist already: before that, QCoreApplication::instance() is null
// and the queue would be handed a null pointer.
std::shared_ptr<MainQueue> AppModel::Environment::applicationQueue() {
    return std::make_shared<QtMainQueue>(QCoreApplication::instance());
}

std::shared_ptr<HTTPTransport> AppModel::Environment::curlTransport() {
    return std::make_shared<CurlTransport>();
}

AppModel::AppModel() : AppModel(Environment()) {}

AppModel::AppModel(Environment environment, QObject* parent)
    : QObject(parent), clock_(std::move(environment.clock)), queue_(std::move(environment.queue)),
      workers_(std::move(environment.workers)), liveServices_(std::move(environment.liveServices)),
      sampleServices_(std::move(environment.sampleServices)),
      network_(std::make_unique<NetworkMonitor>(environment.reachability.release())),
      cache_(std::make_shared<ResponseCache>(environment.cacheFolder, cacheMemoryLimit,
                                             cacheMaxDiskAge)),
      locationStore_(environment.dataFolder / "locations.json"),
      settingsStore_(environment.dataFolder / "settings.json"),
      journalStore_(environment.dataFolder / "Journal"), writer_(std::move(environment.saves)),
      regionalLoader_(*workers_), guard_(queue_) {
    // Loaded straight into the field: not an assignment, so nothing is saved.
    auto [settings, settingsOutcome] = settingsStore_.load(AppSettings());
    // The settings come before the client, which takes its user agent from them.
    settings_ = std::move(settings);

    // Order matters from here: the services are made from this client, and the radar controller
    // from the radar service among them. The transport is wrapped by the network monitor before
    // the client gets it.
    client_ = std::make_shared<HTTPClient>(network_->observing(std::move(environment.transport)),
                                           cache_, settings_.userAgent(version()), maxRetries,
                                           HTTPClient::defaultSleep, clock_);
    services_ = liveServices_(client_);
    radar_ = std::make_unique<RadarController>(services_.radar, queue_, workers_);
    // The loop follows the settings window's "Loop speed".
    radar_->setFrameDuration([this] { return settings_.frameDuration; });

    auto [locations, locationsOutcome] = locationStore_.load({});
    locations_ = std::move(locations);
    // Names saved before they were cleaned are shown cleaned too.
    for (SavedLocation& place : locations_) {
        place.cleanTexts();
    }
    // The first place is selected at the start. The field is written directly, before the
    // connections below exist, so this choice does not run followStormReportOffice through the
    // signal.
    if (!locations_.empty()) {
        selectedLocationID_ = locations_.front().id;
    }

    auto journal = journalStore_.loadAndRemoveOrphans();
    journal_ = std::move(journal.entries);

    reportSetAsideFiles({settingsOutcome, locationsOutcome, journal.outcome});
    // Both conditions are needed: someone who finished onboarding and later removed all places is
    // not welcomed again, and someone with saved places is not welcomed even if the flag was never
    // set.
    showWelcome_ = locations_.empty() && !settings_.hasCompletedOnboarding;

    // The monitor belongs to the model, so the action never outlives it.
    network_->setOnReconnect([this] { refreshNow(); });
    connect(this, &AppModel::selectedLocationIDChanged, this, &AppModel::followStormReportOffice);
    connect(this, &AppModel::weatherChanged, this, &AppModel::followStormReportOffice);
    // Connected first, so every other receiver already reads the new revision.
    for (auto changed : {&AppModel::regionalAlertsChanged, &AppModel::zoneShapesChanged}) {
        connect(this, changed, this, [this] { ++alertAreasRevision_; });
    }
    pruneCache();
    // Comes last because it posts the first pass, which reads the places, settings, services and
    // radar set up above.
    start();
}

AppModel::~AppModel() {
    // Every change asked for reaches the disk before the model goes.
    writer_.flush();
    if (scheduler_) {
        scheduler_->cancel();
    }
    for (const auto& [id, running] : locationTasks_) {
        running.task->cancel();
    }
    if (regionalTask_) {
        regionalTask_->cancel();
    }
}

// An empty build version is replaced by a fixed one. The text is a static, so the returned
// reference stays valid after the call.
const std::string& AppModel::version() {
    static const std::string text =
        std::string_view(VELMORA_VERSION).empty() ? "1.0.0" : VELMORA_VERSION;
    return text;
}

// --- Start-up ---

// Every file set aside or out of reach is named.
void AppModel::reportSetAsideFiles(const std::vector<FileLoadOutcome>& outcomes) {
    // Writes the field itself instead of calling setStorageProblem, so no signal is emitted; this
    // runs inside the constructor, before a receiver could have connected to the model.
    if (auto message = unusedFilesMessage(outcomes)) {
        storageProblem_ = std::move(message);
    }
}

// The returned handler describes the exception where it is called, but leaves the field alone
// there: the finished text travels in a posted call, and setStorageProblem runs in that. The post
// function is taken now, when the handler is made, not when a save fails.
std::function<void(std::exception_ptr)> AppModel::reportingSaveFailure(std::string prefix) {
    return [post = postToModel(), this, prefix = std::move(prefix)](std::exception_ptr thrown) {
        post([this, message = prefix + saveErrorDescription(thrown)] {
            setStorageProblem(message);
        });
    };
}

// The clock is read here, before the task starts. The task shares ownership of the cache, so
// pruning does not depend on the model's own pointer to it.
void AppModel::pruneCache() {
    BackgroundTask::start(*workers_,
                          [cache = cache_, now = clock_()](std::stop_token) { cache->prune(now); });
}

// --- Observable fields ---

void AppModel::setSection(Section section) {
    assign(section_, section, &AppModel::sectionChanged);
}

void AppModel::setSelectedLocationID(std::optional<Uuid> id) {
    assign(selectedLocationID_, id, &AppModel::selectedLocationIDChanged);
}

void AppModel::setLocations(std::vector<SavedLocation> locations) {
    assign(locations_, std::move(locations), &AppModel::locationsChanged);
}

// Every place that had or has an entry is named once.
void AppModel::setWeather(std::map<Uuid, LocationWeather> weather) {
    // Collects the ids of the old and the new map before the old one is replaced. With old places
    // A and B and new places B and C, the signal goes out once each for A, B and C, and its
    // receivers already read the new map.
    std::set<Uuid> changed;
    for (const auto& entry : weather_) {
        changed.insert(entry.first);
    }
    for (const auto& entry : weather) {
        changed.insert(entry.first);
    }
    weather_ = std::move(weather);
    for (const Uuid& id : changed) {
        emit weatherChanged(id);
    }
}

// A place without an entry gets one shared empty value, so callers need no check of their own. A
// reference to a real entry lasts only as long as that entry stays in the map.
const LocationWeather& AppModel::weather(const Uuid& id) const {
    static const LocationWeather none;
    const auto found = weather_.find(id);
    return found != weather_.end() ? found->second : none;
}

bool AppModel::isLoading(const Uuid& id) const {
    const auto found = weather_.find(id);
    return found != weather_.end() && isPlaceLoading(found->second);
}

int AppModel::activeAlertCount(Date at) const {
    // Views of the held ids: nothing is copied to count them.
    std::set<std::string_view> ids;
    // An alert that covers several places counts once, since the set keeps ids and not alerts. If
    // two places share alert X and one also has Y, the count is 2.
    for (const SavedLocation& place : locations_) {
        for (const WeatherAlert* alert : weather(place.id).rankedActiveAlerts(at)) {
            ids.insert(alert->id);
        }
    }
    return static_cast<int>(ids.size());
}

void AppModel::setSettings(AppSettings settings) {
    // The old settings are copied before the change because settingsDidChange needs them
    // afterwards, when the field already holds the new ones.
    const AppSettings old = settings_;
    assign(settings_, std::move(settings), &AppModel::settingsChanged);
    settingsDidChange(old);
}

void AppModel::updateSettings(const std::function<void(AppSettings&)>& change) {
    const AppSettings old = settings_;
    // The change is made in place and the signal follows without a comparison, so it is emitted
    // even when the callback altered nothing. As in setSettings, settingsDidChange runs after the
    // signal.
    change(settings_);
    emit settingsChanged();
    settingsDidChange(old);
}

void AppModel::setIsSampleMode(bool on) {
    assign(isSampleMode_, on, &AppModel::isSampleModeChanged);
}

// Stores and emits on each call without comparing the values, as do the setters for storm reports
// and regional weather. Setting an equal value therefore still notifies the receivers.
void AppModel::setRegionalAlerts(Loadable<std::vector<WeatherAlert>> alerts) {
    regionalAlerts_ = std::move(alerts);
    emit regionalAlertsChanged();
}

void AppModel::setStormReports(Loadable<std::vector<StormReport>> reports) {
    stormReports_ = std::move(reports);
    emit stormReportsChanged();
}

void AppModel::setRegional(std::map<std::string, RegionalWeather> regional) {
    regional_ = std::move(regional);
    emit regionalChanged();
}

void AppModel::setRegionalUpdatedAt(std::optional<Date> date) {
    assign(regionalUpdatedAt_, date, &AppModel::regionalUpdatedAtChanged);
}

void AppModel::setJournal(std::vector<StormEntry> journal) {
    assign(journal_, std::move(journal), &AppModel::journalChanged);
}

void AppModel::setSelectedEntryID(std::optional<Uuid> id) {
    assign(selectedEntryID_, id, &AppModel::selectedEntryIDChanged);
}

void AppModel::setShowInspector(bool show) {
    assign(showInspector_, show, &AppModel::showInspectorChanged);
}

void AppModel::setMapFocus(std::optional<MapFocus> focus) {
    assign(mapFocus_, focus, &AppModel::mapFocusChanged);
}

void AppModel::setMapAlertSelection(std::optional<std::string> alertID) {
    assign(mapAlertSelection_, std::move(alertID), &AppModel::mapAlertSelectionChanged);
}

void AppModel::setPresentedAlert(std::optional<WeatherAlert> alert) {
    assign(presentedAlert_, std::move(alert), &AppModel::presentedAlertChanged);
}

void AppModel::setShowAddLocation(bool show) {
    assign(showAddLocation_, show, &AppModel::showAddLocationChanged);
}

void AppModel::setShowWelcome(bool show) {
    assign(showWelcome_, show, &AppModel::showWelcomeChanged);
}

void AppModel::setRenamingLocation(std::optional<SavedLocation> location) {
    assign(renamingLocation_, std::move(location), &AppModel::renamingLocationChanged);
}

void AppModel::setStorageProblem(std::optional<std::string> message) {
    assign(storageProblem_, std::move(message), &AppModel::storageProblemChanged);
}

// --- Reading and onboarding ---

std::optional<SavedLocation> AppModel::selectedLocation() const {
    // The id may be unset or may name a place that is no longer in the list; both give no place.
    // The result is a copy, so changing it does not change the saved one.
    if (!selectedLocationID_) {
        return std::nullopt;
    }
    const auto found =
        std::find_if(locations_.begin(), locations_.end(), [this](const SavedLocation& place) {
            return place.id == *selectedLocationID_;
        });
    if (found == locations_.end()) {
        return std::nullopt;
    }
    return *found;
}

void AppModel::completeOnboarding() {
    // The flag is set first, so receivers of showWelcomeChanged already read onboarding as
    // completed.
    updateSettings([](AppSettings& settings) { settings.hasCompletedOnboarding = true; });
    setShowWelcome(false);
}

// --- Refresh scheduler ---

void AppModel::start() {
    // A loop that is already waiting is called off first, otherwise two loops would run side by
    // side.
    if (scheduler_) {
        scheduler_->cancel();
    }
    // The first pass waits until the GUI thread is free, and is called off like any later one.
    auto firstPass = std::make_shared<PendingCall>();
    // The posted call comes with no handle to cancel it by, so a bare PendingCall stands in for
    // one. A cancel before the first pass makes that pass return without running, and no later
    // pass is then scheduled.
    scheduler_ = firstPass;
    postToModel()([this, firstPass] {
        if (!firstPass->isCancelled()) {
            runLoopPass();
        }
    });
}

// Passes follow one another 30 s apart on the steady clock, counted from the end of a pass.
void AppModel::runLoopPass() {
    tick();
    // Each pass replaces the handle with that of the next one, so cancelling scheduler_ stops
    // whichever pass is waiting.
    scheduler_ = queue_->postAfter(secondsBetweenPasses, guard_.guarded([this] { runLoopPass(); }));
}

void AppModel::tick() {
    // Read once, so that every check in this pass is made against the same time.
    const Date now = clock_();
    // The selected place is the one the user looks at; the others load in the background.
    for (const SavedLocation& place : locations_) {
        if (schedule_.isPlaceDue(place.id, now)) {
            // An unset selection equals no id, so with nothing selected every due place loads in
            // the background lane.
            loadPlace(place, place.id == selectedLocationID_ ? WorkerPool::Lane::user
                                                             : WorkerPool::Lane::background);
        }
    }
    const auto post = postToModel();
    using Shared = RefreshSchedule::Shared;
    if (schedule_.takeIfDue(Shared::regionalAlerts, now)) {
        post([this] { refreshRegionalAlerts(); });
    }
    if (schedule_.takeIfDue(Shared::stormReports, now)) {
        post([this] { refreshStormReports(); });
    }
    // The setting is tested first, so the schedule is not asked to take the radar's turn while the
    // radar is hidden.
    if (settings_.showRadar && schedule_.takeIfDue(Shared::radar, now)) {
        post([this] { radar_->refreshTimeline(); });
    }
    // This turn is only asked about here, not taken as the ones above are, and only while the lake
    // effect section is open.
    if (section_ == Section::lakeEffect && schedule_.isDue(Shared::regional, now)) {
        refreshRegional();
    }
}

void AppModel::refreshNow() {
    postToModel()([this] {
        // Nothing cached until now counts as fresh; the copies stay for when a request fails.
        client_->expireCachedResponses(clock_());
        // The schedule must be cleared before the tick, which asks it what is due; the other way
        // round, the pass would still go by the old stamps.
        schedule_.clear();
        tick();
    });
}

void AppModel::clearCachedWeather() {
    BackgroundTask::start(*workers_, [cache = cache_, post = postToModel(), this](std::stop_token) {
        // The refresh is posted only once the removal has returned, so the new requests cannot be
        // answered from copies that are about to go.
        cache->removeAll();
        post([this] { refreshNow(); });
    });
}

// --- Saved-place loading ---

void AppModel::refreshLocation(const SavedLocation& place) {
    loadPlace(place, WorkerPool::Lane::user);
}

void AppModel::loadPlace(const SavedLocation& place, WorkerPool::Lane lane) {
    // A place has at most one entry here. Only a user load over a running background load gets
    // past this check; a background request, or a second user request, leaves the running load
    // alone.
    if (const auto running = locationTasks_.find(place.id); running != locationTasks_.end()) {
        if (lane == WorkerPool::Lane::background || running->second.lane == lane) {
            return;
        }
        // The background load ends as a cancelled one does; the user's load takes its place.
        running->second.task->cancel();
    }
    // Stamped when the load starts, so the schedule records the attempt whatever its result. A
    // request turned away above does not move the stamp.
    schedule_.stampPlace(place.id, clock_());
    // The serial tells this load from an earlier one of the same place. If background load 4 is
    // replaced by user load 5, a late finish from 4 does not match the entry and leaves it in
    // place.
    const unsigned long serial = ++nextLoadSerial_;
    const Uuid id = place.id;
    const auto post = postInMode(services_.isSample);
    PlaceLoader::Delivery delivery{
        .apply =
            [post, this, id](PlaceLoader::Change change) {
                // Neither callback touches the model's fields itself; each only posts a call that
                // does. The change is moved into that call, which may run after the callback has
                // returned.
                post([this, id, change = std::move(change)] { update(id, change); });
            },
        .finished = [post, this, id, serial] { post([this, id, serial] { endLoad(id, serial); }); },
    };
    locationTasks_[id] = LocationTask{
        PlaceLoader::start(*workers_, place, services_, std::move(delivery), lane), serial, lane};
}

void AppModel::update(const Uuid& id, const std::function<void(LocationWeather&)>& change) {
    const bool saved = std::any_of(locations_.begin(), locations_.end(),
                                   [&id](const SavedLocation& place) { return place.id == id; });
    // A result can arrive after its place was removed. Without this check, the lookup below would
    // create a weather entry for a place that is no longer in the list.
    if (!saved) {
        return;
    }
    // Creates an empty entry when the first result arrives, so each change fills in its part of
    // the weather and keeps what earlier ones delivered.
    change(weather_[id]);
    emit weatherChanged(id);
}

// After a mode switch a newer load of the same place may hold the entry; it stays.
void AppModel::endLoad(const Uuid& id, unsigned long serial) {
    const auto running = locationTasks_.find(id);
    if (running != locationTasks_.end() && running->second.serial == serial) {
        locationTasks_.erase(running);
    }
}

// --- Sections ---

std::string_view rawValue(AppModel::Section section) {
    switch (section) {
    case AppModel::Section::map:
        return "map";
    case AppModel::Section::lakeEffect:
        return "lakeEffect";
    case AppModel::Section::alerts:
        return "alerts";
    case AppModel::Section::journal:
        return "journal";
    }
    // Reached only by a value that names no section, which an enum class can hold after a cast; it
    // is treated as the map.
    return "map";
}

std::optional<AppModel::Section> sectionFromRaw(std::string_view text) {
    // Reads back what rawValue writes, so the two cannot drift apart. The match is exact:
    // "lakeEffect" is found, "LakeEffect" is not. A new section must be in allSections to be found
    // here.
    for (const auto section : AppModel::allSections) {
        if (rawValue(section) == text) {
            return section;
        }
    }
    return std::nullopt;
}

// The text shown to people, which may be reworded freely because sectionFromRaw compares only with
// rawValue.
std::string_view title(AppModel::Section section) {
    switch (section) {
    case AppModel::Section::map:
        return "Map";
    case AppModel::Section::lakeEffect:
        return "Lake Effect";
    case AppModel::Section::alerts:
        return "Alerts";
    case AppModel::Section::journal:
        return "Storm Journal";
    }
    return "Map";
}

} // namespace velmora
