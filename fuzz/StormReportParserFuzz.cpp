#include "ZodezudArir/Analysis/StormReportParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Any bytes are a product text: the parser must neither crash nor make a report that lacks
// its event, its location or the office it was given.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& report : velmora::StormReportParser::parse(text, "BUF", std::nullopt)) {
        if (report.event.empty() || report.location.empty() || report.office != "BUF") {
            std::abort();
        }
    }
    return 0;
}
