#pragma once

#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/Uuid.h"

#include <map>
#include <string>

namespace velmora {

// The refresh loop's throttle table: when each kind of data was last asked for, and whether it is
// due again. A stamp marks when a load started, not when it succeeded; an age of exactly the
// interval is due, and a stamp in the future counts as fresh until the clock has passed it by the
// interval. Plain data, used on the GUI thread.
class RefreshSchedule {
public:
    // The kinds with one key for the whole application.
    enum class Shared { regionalAlerts, stormReports, radar, regional };

    // A place is due when either of its keys is: its observations every 600 s or its alerts
    // every 120 s. Both are always stamped together, so the alerts rule falls due first.
    bool isPlaceDue(const Uuid& place, Date now) const;
    void stampPlace(const Uuid& place, Date now);

    bool isDue(Shared kind, Date now) const;
    void stamp(Shared kind, Date now);
    // Stamps `kind` when it is due; true when it was.
    bool takeIfDue(Shared kind, Date now);

    // Forgets every stamp, so everything is due.
    void clear() { stamps_.clear(); }

private:
    bool isDue(const std::string& key, Date now, double interval) const;

    std::map<std::string, Date> stamps_;
};

} // namespace velmora
