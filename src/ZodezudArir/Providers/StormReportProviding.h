#pragma once

#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/Fetched.h"
#include "ZodezudArir/Models/StormReport.h"

#include <stop_token>
#include <string>
#include <vector>

namespace velmora {

// Local Storm Reports. The operation blocks, and throws WeatherError or, when `stop` is
// triggered, CancellationError.
class StormReportProviding {
public:
    virtual ~StormReportProviding() = default;

    // The reports of `office` (such as "BUF") at or after `since`, newest first.
    virtual Fetched<std::vector<StormReport>> recentReports(const std::string& office, Date since,
                                                            std::stop_token stop) const = 0;
};

} // namespace velmora
