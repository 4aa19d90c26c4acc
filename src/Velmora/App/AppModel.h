#pragma once

#include "Velmora/App/LocationWeather.h"
#include "Velmora/App/ReachabilitySource.h"
#include "Velmora/App/RefreshSchedule.h"
#include "Velmora/App/RegionalLoader.h"
#include "Velmora/App/RegionalWeather.h"
#include "Velmora/Work/LoadResult.h"
#include "Velmora/Work/Loadable.h"
#include "Velmora/Work/OrderedWriter.h"
#include "Velmora/Work/OwnerGuard.h"
#include "Velmora/Work/WorkerPool.h"
#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/GeoShape.h"
#include "ZodezudArir/Models/SavedLocation.h"
#include "ZodezudArir/Models/StormReport.h"
#include "ZodezudArir/Models/Uuid.h"
#include "ZodezudArir/Models/WeatherAlert.h"
#include "ZodezudArir/Models/WeatherError.h"
#include "ZodezudArir/Providers/WeatherServices.h"
#include "ZodezudArir/Sample/SampleWeatherService.h"
#include "ZodezudArir/Store/AppPaths.h"
#include "ZodezudArir/Store/AppSettings.h"
#include "ZodezudArir/Store/JSONFileStore.h"
#include "ZodezudArir/Store/JournalPhoto.h"
#include "ZodezudArir/Store/JournalStore.h"
#include "ZodezudArir/Store/StormEntry.h"

#include <QObject>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

class BackgroundTask;
class HTTPClient;
class HTTPTransport;
class MainQueue;
class NetworkMonitor;
class PendingCall;
class RadarController;
class ResponseCache;

// The one long-lived owner of application state: saved places and their weather, the regional
// data, the journal, the settings, page and selection state. Lives on the GUI thread. Views read
// its fields, write only those with a public setter, and change the rest through its methods.
//
// Observable fields: each has one `xxxChanged()` signal. Assigning a value equal to the stored
// one notifies nobody, except `weather`, `regionalAlerts`, `stormReports` and `regional`, which
// notify on every assignment; every in-place change of part of a field notifies. Every
// assignment to `settings`, equal or not, and every in-place change of it, also saves it and
// reacts to what changed.
class AppModel : public QObject {
    Q_OBJECT
public:
    // The four pages of the main window, in this order.
    enum class Section { map, lakeEffect, alerts, journal };
    static constexpr std::array<Section, 4> allSections = {Section::map, Section::lakeEffect,
                                                           Section::alerts, Section::journal};

    // A request to move the map camera. Every request gets a fresh random token, so asking for
    // the same centre and span again is still a change the map sees.
    struct MapFocus {
        Coordinate center;
        double spanDegrees = 0;
        Uuid token;

        bool operator==(const MapFocus&) const = default;
    };

    // The collaborators of the model. The defaults are those of the application; tests replace
    // them (a manual queue, fake providers, a fake clock, a temporary data folder).
    struct Environment {
        // The wall clock; the HTTP client reads it from worker threads too.
        std::function<Date()> clock = Date::now;
        // Runs work on the GUI thread; its steady clock paces the refresh loop.
        std::shared_ptr<MainQueue> queue = applicationQueue();
        // Holds "settings.json", "locations.json" and the "Journal" folder.
        std::filesystem::path dataFolder = AppPaths::support();
        // The HTTP response cache folder; none keeps responses in memory only.
        std::optional<std::filesystem::path> cacheFolder = AppPaths::httpCache();
        std::shared_ptr<HTTPTransport> transport = curlTransport();
        // The services of live data on the model's one HTTP client.
        std::function<WeatherServices(std::shared_ptr<HTTPClient>)> liveServices =
            WeatherServices::live;
        // The services of the sample scenario for a given time.
        std::function<WeatherServices(Date)> sampleServices = SampleWeatherService::services;
        // Where reachability reports come from; none watches the system's.
        std::unique_ptr<ReachabilitySource> reachability;
        // The workers every load runs on; tests give a pool of their own to wait until it idles.
        std::shared_ptr<WorkerPool> workers = WorkerPool::shared();
        // The one thread that writes the data files, one save after another.
        std::shared_ptr<WorkerPool> saves = std::make_shared<WorkerPool>(1);

        // The Qt event loop of the application object.
        static std::shared_ptr<MainQueue> applicationQueue();
        static std::shared_ptr<HTTPTransport> curlTransport();
    };

    // Reads the three data files (writing nothing), creates the client, services and radar
    // controller, and starts the refresh loop, whose first pass runs once the GUI thread is free.
    explicit AppModel(Environment environment, QObject* parent = nullptr);
    AppModel();
    ~AppModel() override;

    AppModel(const AppModel&) = delete;
    AppModel& operator=(const AppModel&) = delete;

    // The application's version (the project version compiled in), else "1.0.0".
    static const std::string& version();

    // --- Observable fields ---

    Section section() const { return section_; }
    void setSection(Section section);

    const std::optional<Uuid>& selectedLocationID() const { return selectedLocationID_; }
    void setSelectedLocationID(std::optional<Uuid> id);

    // Saved places in display order.
    const std::vector<SavedLocation>& locations() const { return locations_; }

    // Loaded weather of each saved place, by place id.
    const std::map<Uuid, LocationWeather>& weather() const { return weather_; }
    // The place's entry, or an empty value when it has none; `weather` is not changed. Read it
    // at once: the reference lasts only until the model's weather next changes.
    const LocationWeather& weather(const Uuid& id) const;
    // Whether a load of the place is under way (see isPlaceLoading).
    bool isLoading(const Uuid& id) const;
    // The distinct alerts in force at `at` at any saved place: the count beside the alerts page.
    int activeAlertCount(Date at) const;

    const AppSettings& settings() const { return settings_; }
    // An assignment: notifies only when the record differs, and always saves and reacts.
    void setSettings(AppSettings settings);
    // An in-place change: always notifies, saves and reacts.
    void updateSettings(const std::function<void(AppSettings&)>& change);

    // Never saved: every launch starts with live data.
    bool isSampleMode() const { return isSampleMode_; }

    // Active alerts of the regional area.
    const Loadable<std::vector<WeatherAlert>>& regionalAlerts() const { return regionalAlerts_; }
    // The regional alerts in force at `at`, most important first, read in place: pointers into
    // the held list, valid until it next changes; none while no list is held.
    std::vector<const WeatherAlert*> rankedRegionalAlerts(Date at) const;
    // Outlines of alert zones, by zone address.
    const std::map<std::string, GeoShape>& zoneShapes() const { return zoneShapes_; }
    const Loadable<std::vector<StormReport>>& stormReports() const { return stormReports_; }
    // Weather of the built-in regional places, by place name.
    const std::map<std::string, RegionalWeather>& regional() const { return regional_; }
    // When the last regional load ended.
    const std::optional<Date>& regionalUpdatedAt() const { return regionalUpdatedAt_; }

    // Storm-journal entries, newest first.
    const std::vector<StormEntry>& journal() const { return journal_; }

    const std::optional<Uuid>& selectedEntryID() const { return selectedEntryID_; }
    void setSelectedEntryID(std::optional<Uuid> id);

    bool showInspector() const { return showInspector_; }
    void setShowInspector(bool show);

    // The last request to move the map.
    const std::optional<MapFocus>& mapFocus() const { return mapFocus_; }
    void setMapFocus(std::optional<MapFocus> focus);

    // Id of the alert picked on the map.
    const std::optional<std::string>& mapAlertSelection() const { return mapAlertSelection_; }
    void setMapAlertSelection(std::optional<std::string> alertID);

    // The alert shown in the alert sheet.
    const std::optional<WeatherAlert>& presentedAlert() const { return presentedAlert_; }
    void setPresentedAlert(std::optional<WeatherAlert> alert);

    bool showAddLocation() const { return showAddLocation_; }
    void setShowAddLocation(bool show);

    bool showWelcome() const { return showWelcome_; }

    // The place whose rename sheet is open.
    const std::optional<SavedLocation>& renamingLocation() const { return renamingLocation_; }
    void setRenamingLocation(std::optional<SavedLocation> location);

    // The message of the last storage failure; the storage banner's "Dismiss" sets none.
    const std::optional<std::string>& storageProblem() const { return storageProblem_; }
    void setStorageProblem(std::optional<std::string> message);

    // --- Fixed parts ---

    NetworkMonitor* network() const { return network_.get(); }
    RadarController* radar() const { return radar_.get(); }
    const JournalStore& journalStore() const { return journalStore_; }
    // The provider set in use; every load copies it when it starts.
    const WeatherServices& services() const { return services_; }

    // --- Reading and onboarding ---

    // The saved place whose id is `selectedLocationID`.
    std::optional<SavedLocation> selectedLocation() const;
    // Marks onboarding done (saving the settings) and hides the welcome sheet.
    void completeOnboarding();

    // --- Sample mode ---

    // Switches between live services and the sample scenario: stops what loads, drops what was
    // loaded and starts the refresh loop again. Does nothing when the mode is already `on`.
    void setSampleMode(bool on);

    // --- Refreshing ---

    // Replaces the refresh loop with a new one: a pass as soon as the GUI thread is free, then
    // one every 30 s.
    void start();
    // Marks every cached response old, forgets every throttle stamp and runs a pass. Returns at
    // once.
    void refreshNow();
    // Empties the response cache, then refreshes now. Returns at once.
    void clearCachedWeather();
    // Starts the place's load, as the user asked for it, unless one is running; a background
    // load of the place starts over ahead of the other background loads. Returns at once.
    void refreshLocation(const SavedLocation& place);

    // --- Regional alerts and zone outlines ---

    // Loads the regional alert list, then the missing zone outlines. Returns at once.
    void refreshRegionalAlerts();
    // The area codes of the regional request, sorted.
    std::vector<std::string> regionalAreas() const;
    // The alert's own polygon, else the union of its cached zone outlines.
    std::optional<GeoShape> shape(const WeatherAlert& alert) const;
    // Counts the changes of what alert areas are made of, the regional alerts and the zone
    // outlines, so that views compare a number rather than the areas.
    unsigned long alertAreasRevision() const { return alertAreasRevision_; }
    // The regional alert's `shape`, made once per revision and shared from then on; none when it
    // has none.
    std::shared_ptr<const GeoShape> sharedShape(const WeatherAlert& alert) const;
    // The saved places the alert concerns, in display order.
    std::vector<SavedLocation> locationsAffected(const WeatherAlert& alert) const;

    // --- Storm reports and regional places ---

    // The forecast office whose reports are loaded and shown. `stormReports` holds only this
    // office's reports: when it changes, the list goes and this office's is asked for at once.
    std::string stormReportOffice() const;
    // Loads the last 48 hours of storm reports of `stormReportOffice`. Returns at once. A result
    // for another office than the latest request's is dropped.
    void refreshStormReports();
    // Starts the one regional load unless it runs. Returns at once.
    void refreshRegional();

    // --- Saved-place actions ---

    // Adds a place, or selects the saved place less than 500 m away. Returns at once;
    // `completion` gets, on the GUI thread, the point lookup's error, or none on success.
    void addLocation(std::string name, Coordinate coordinate, std::optional<std::string> subtitle,
                     std::function<void(std::optional<WeatherError>)> completion = {});
    void rename(const Uuid& id, const std::string& to);
    // Removes the place, its weather and its load, and moves the selection when needed.
    void remove(const Uuid& id);
    // Reorders by drag: the places at `fromOffsets` go just before the place at `toOffset`.
    void move(const std::set<int>& fromOffsets, int toOffset);
    // Exchanges the place with the one `by` positions away.
    void move(const Uuid& id, int by);
    bool canMove(const Uuid& id, int by) const;

    // --- Storm journal actions ---

    std::optional<StormEntry> selectedEntry() const;
    // Creates, inserts first, selects and saves a new entry, and shows the journal page.
    StormEntry newEntry();
    void updateEntry(StormEntry entry);
    void deleteEntry(const Uuid& id);
    // Imports each file as a photo of the entry. The copies are made off the GUI thread; once
    // they are done the entry gains the photos and `completion` gets, on the GUI thread, a
    // message naming the files not added, or none. Returns at once.
    void addPhotos(const std::vector<std::filesystem::path>& urls, const Uuid& to,
                   std::function<void(std::optional<std::string>)> completion = {});
    void removePhoto(const JournalPhoto& photo, const Uuid& from);
    // Appends one condition snapshot per saved place to the entry.
    void captureSnapshot(const Uuid& into);

signals:
    void sectionChanged();
    void selectedLocationIDChanged();
    void locationsChanged();
    // The weather of the place with this id changed (or was removed).
    void weatherChanged(const velmora::Uuid& id);
    void settingsChanged();
    void isSampleModeChanged();
    void regionalAlertsChanged();
    void zoneShapesChanged();
    void stormReportsChanged();
    void regionalChanged();
    void regionalUpdatedAtChanged();
    void journalChanged();
    void selectedEntryIDChanged();
    void showInspectorChanged();
    void mapFocusChanged();
    void mapAlertSelectionChanged();
    void presentedAlertChanged();
    void showAddLocationChanged();
    void showWelcomeChanged();
    void renamingLocationChanged();
    void storageProblemChanged();

private:
    // A running load of one saved place. The serial tells a load's own entry apart from one a
    // newer load of the same place registered after this one was cancelled.
    struct LocationTask {
        std::shared_ptr<BackgroundTask> task;
        unsigned long serial = 0;
        WorkerPool::Lane lane = WorkerPool::Lane::user;
    };

    // Plain assignment of an observable field: an equal value is stored without notice.
    template <class T> void assign(T& field, T value, void (AppModel::*changed)()) {
        if (field == value) {
            return;
        }
        field = std::move(value);
        emit(this->*changed)();
    }

    // Hands work to the GUI thread, where it runs only while this model exists. The returned
    // function may be copied into workers and called from any thread.
    OwnerGuard::Post postToModel() const { return guard_.poster(); }
    // Like postToModel, but the work runs only while the sample mode is still `isSample`, so
    // results of work started in the other mode are dropped.
    OwnerGuard::Post postInMode(bool isSample) const;

    // Assignments of fields that only the model writes.
    void setLocations(std::vector<SavedLocation> locations);
    void setWeather(std::map<Uuid, LocationWeather> weather);
    void setIsSampleMode(bool on);
    void setRegionalAlerts(Loadable<std::vector<WeatherAlert>> alerts);
    void setStormReports(Loadable<std::vector<StormReport>> reports);
    void setRegional(std::map<std::string, RegionalWeather> regional);
    void setRegionalUpdatedAt(std::optional<Date> date);
    void setJournal(std::vector<StormEntry> journal);
    void setShowWelcome(bool show);

    // Runs after every assignment and in-place change of `settings`, with the previous record:
    // saves the record, pushes a new User-Agent when the contact changed and refreshes the radar
    // timeline when the radar layer was switched on. (Not named settingsChanged: that is the
    // field's signal.)
    void settingsDidChange(const AppSettings& from);
    // Write the whole list off the GUI thread; a failure becomes `storageProblem`.
    void saveLocations();
    void saveJournal();
    // Hands a failed save's error to `storageProblem`, after `prefix`.
    std::function<void(std::exception_ptr)> reportingSaveFailure(std::string prefix);

    void reportSetAsideFiles(const std::vector<FileLoadOutcome>& outcomes);
    void pruneCache();

    // One pass of the scheduler: starts every load that is due.
    void tick();
    void runLoopPass();

    void loadPlace(const SavedLocation& place, WorkerPool::Lane lane);
    void endLoad(const Uuid& id, unsigned long serial);
    // Applies `change` to the place's weather when the place is saved; otherwise does nothing.
    void update(const Uuid& id, const std::function<void(LocationWeather&)>& change);

    std::function<Date()> clock_;
    std::shared_ptr<MainQueue> queue_;
    std::shared_ptr<WorkerPool> workers_;
    std::function<WeatherServices(std::shared_ptr<HTTPClient>)> liveServices_;
    std::function<WeatherServices(Date)> sampleServices_;

    Section section_ = Section::map;
    std::optional<Uuid> selectedLocationID_;
    std::vector<SavedLocation> locations_;
    std::map<Uuid, LocationWeather> weather_;
    AppSettings settings_;
    bool isSampleMode_ = false;
    Loadable<std::vector<WeatherAlert>> regionalAlerts_;
    std::map<std::string, GeoShape> zoneShapes_;
    Loadable<std::vector<StormReport>> stormReports_;
    std::map<std::string, RegionalWeather> regional_;
    std::optional<Date> regionalUpdatedAt_;
    std::vector<StormEntry> journal_;
    std::optional<Uuid> selectedEntryID_;
    bool showInspector_ = true;
    std::optional<MapFocus> mapFocus_;
    std::optional<std::string> mapAlertSelection_;
    std::optional<WeatherAlert> presentedAlert_;
    bool showAddLocation_ = false;
    bool showWelcome_ = false;
    std::optional<SavedLocation> renamingLocation_;
    std::optional<std::string> storageProblem_;

    std::unique_ptr<NetworkMonitor> network_;
    std::shared_ptr<ResponseCache> cache_;
    std::shared_ptr<HTTPClient> client_;
    WeatherServices services_;
    std::unique_ptr<RadarController> radar_;
    JSONFileStore<std::vector<SavedLocation>> locationStore_;
    JSONFileStore<AppSettings> settingsStore_;
    JournalStore journalStore_;
    OrderedWriter writer_;

    // The loop's next pass; cancelling it ends the loop.
    std::shared_ptr<PendingCall> scheduler_;
    std::map<Uuid, LocationTask> locationTasks_;
    unsigned long nextLoadSerial_ = 0;
    // When each kind of data was last asked for; see tick().
    RefreshSchedule schedule_;
    RegionalLoader regionalLoader_;
    // The running regional load; it clears this itself when it ends.
    std::shared_ptr<BackgroundTask> regionalTask_;
    // The latest storm-report request: its office and its data mode.
    struct StormReportRequest {
        std::string office;
        bool isSample = false;
    };
    std::optional<StormReportRequest> stormReportRequest_;

    unsigned long alertAreasRevision_ = 0;
    // The shared shapes of the regional alerts by id, for the revision they were made in.
    mutable std::map<std::string, std::shared_ptr<const GeoShape>> sharedShapes_;
    mutable unsigned long sharedShapesRevision_ = 0;

    // Drops work posted by late workers once the model goes.
    OwnerGuard guard_;

    // Regional data, place and journal actions: internals
    void applyRegionalAlerts(const WeatherServices& services,
                             const LoadResult<std::vector<WeatherAlert>>& result);
    // Zones named by the regional alerts in force that have no polygon of their own and no
    // cached outline.
    std::vector<std::string> missingZoneAddresses() const;
    void fetchZoneShapes(const WeatherServices& services, std::vector<std::string> addresses);
    void storeRegional(const std::string& name, RegionalWeather weather);
    // Asks for the reports of a new `stormReportOffice` once reports were asked for in this mode.
    void followStormReportOffice();
    // Steps of adding a place once its point has arrived.
    void addFoundLocation(const std::string& name, const Coordinate& coordinate,
                          const std::optional<std::string>& subtitle, bool pointIsSample,
                          const Fetched<PointInfo>& point);
    // Puts the entry, stamped now, in place of the journal's entry with its id, without saving;
    // false when the journal has no such entry.
    bool storeEntry(StormEntry entry);
    // Writes the journal, then deletes the copies of `photos`; they stay when the write fails.
    void saveJournalDeletingPhotos(const std::vector<JournalPhoto>& photos);
    ConditionSnapshot snapshot(const SavedLocation& place, Date capturedAt) const;
    // What a photo import made and which files it could not take, and why.
    struct PhotoImport;
    // Appends the imported photos to the entry and saves; without the entry the copies go.
    std::optional<std::string> finishPhotoImport(const Uuid& to, const PhotoImport& outcome);
};

std::string_view rawValue(AppModel::Section section);
// Exactly the four raw values; none for anything else.
std::optional<AppModel::Section> sectionFromRaw(std::string_view text);
// The name the window, the sidebar and the menus show for the page.
std::string_view title(AppModel::Section section);

} // namespace velmora
