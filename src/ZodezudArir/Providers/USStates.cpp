/*
 * Maps a state's full English name to its two-letter code by binary search over a constant table,
 * which the compiler checks for order.
 */
#include "ZodezudArir/Providers/USStates.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velmora {
namespace {

using Entry = std::pair<std::string_view, std::string_view>;

// Sorted by name, for a binary search.
constexpr std::array<Entry, 56> codes = {{
    {"Alabama", "AL"},
    {"Alaska", "AK"},
    {"American Samoa", "AS"},
    {"Arizona", "AZ"},
    {"Arkansas", "AR"},
    {"California", "CA"},
    {"Colorado", "CO"},
    {"Connecticut", "CT"},
    {"Delaware", "DE"},
    {"District of Columbia", "DC"},
    {"Florida", "FL"},
    {"Georgia", "GA"},
    {"Guam", "GU"},
    {"Hawaii", "HI"},
    {"Idaho", "ID"},
    {"Illinois", "IL"},
    {"Indiana", "IN"},
    {"Iowa", "IA"},
    {"Kansas", "KS"},
    {"Kentucky", "KY"},
    {"Louisiana", "LA"},
    {"Maine", "ME"},
    {"Maryland", "MD"},
    {"Massachusetts", "MA"},
    {"Michigan", "MI"},
    {"Minnesota", "MN"},
    {"Mississippi", "MS"},
    {"Missouri", "MO"},
    {"Montana", "MT"},
    {"Nebraska", "NE"},
    {"Nevada", "NV"},
    {"New Hampshire", "NH"},
    {"New Jersey", "NJ"},
    {"New Mexico", "NM"},
    {"New York", "NY"},
    {"North Carolina", "NC"},
    {"North Dakota", "ND"},
    {"Northern Mariana Islands", "MP"},
    {"Ohio", "OH"},
    {"Oklahoma", "OK"},
    {"Oregon", "OR"},
    {"Pennsylvania", "PA"},
    {"Puerto Rico", "PR"},
    {"Rhode Island", "RI"},
    {"South Carolina", "SC"},
    {"South Dakota", "SD"},
    {"Tennessee", "TN"},
    {"Texas", "TX"},
    {"United States Virgin Islands", "VI"},
    {"Utah", "UT"},
    {"Vermont", "VT"},
    {"Virginia", "VA"},
    {"Washington", "WA"},
    {"West Virginia", "WV"},
    {"Wisconsin", "WI"},
    {"Wyoming", "WY"},
}};

// An entry added out of order stops the build; otherwise the binary search could miss names that
// are in the table. Pairs compare by name first, then by code, so a repeated name would still
// pass.
static_assert(std::is_sorted(codes.begin(), codes.end()));

} // namespace

// The match is exact, including case: "new york" finds nothing.
std::optional<std::string_view> USStates::postalCode(std::string_view name) {
    const auto found = std::lower_bound(
        codes.begin(), codes.end(), name,
        [](const Entry& entry, std::string_view wanted) { return entry.first < wanted; });
    // The search gives the first name not less than the wanted one, so "New Yorkshire" lands on
    // "North Carolina" and needs the comparison. The end test must come first, as "Zzz" lands past
    // the last entry.
    if (found == codes.end() || found->first != name) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace velmora
