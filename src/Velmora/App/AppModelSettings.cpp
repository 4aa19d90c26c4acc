#include "Velmora/App/AppModel.h"
#include "Velmora/App/RadarController.h"
#include "Velmora/Work/BackgroundTask.h"
#include "ZodezudArir/Networking/HTTPClient.h"

namespace velmora {

// The record in memory keeps the new values whether or not the save succeeded; the next
// successful save writes them.
void AppModel::settingsDidChange(const AppSettings& from) {
    writer_.save(settingsStore_.url().string(),
                 {.write = [store = settingsStore_, settings = settings_] { store.save(settings); },
                  .afterSuccess = {},
                  .failed = reportingSaveFailure("Couldn't save settings: ")});
    const auto post = postToModel();
    // Compared by contact, not by the User-Agent it gives.
    if (from.nwsContact != settings_.nwsContact) {
        post([client = client_, userAgent = settings_.userAgent(version())] {
            client->setUserAgent(userAgent);
        });
    }
    if (settings_.showRadar && !from.showRadar) {
        post([this] { radar_->refreshTimeline(); });
    }
}

void AppModel::setSampleMode(bool on) {
    if (on == isSampleMode_) {
        return;
    }
    setIsSampleMode(on);
    for (const auto& [id, running] : locationTasks_) {
        running.task->cancel();
    }
    locationTasks_.clear();
    // The handle stays: the regional load clears it when it ends, and no new one starts before.
    if (regionalTask_) {
        regionalTask_->cancel();
    }
    // Live services on the one client keep its cache, User-Agent and freshness mark.
    services_ = on ? sampleServices_(clock_()) : liveServices_(client_);
    setWeather({});
    setRegional({});
    setRegionalAlerts({});
    setStormReports({});
    zoneShapes_.clear();
    emit zoneShapesChanged();
    schedule_.clear();
    radar_->replaceProvider(services_.radar);
    start();
}

OwnerGuard::Post AppModel::postInMode(bool isSample) const {
    return guard_.poster([this, isSample] { return isSampleMode_ == isSample; });
}

} // namespace velmora
