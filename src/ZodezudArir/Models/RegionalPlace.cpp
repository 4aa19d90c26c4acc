/*
 * Holds a fixed table of Western New York places and the display names of the areas they fall in.
 * The table is built once and handed out by reference, so callers share one list. An area turns
 * into text through a switch and comes back through a search over `allAreas`, so a new area needs
 * an entry in both.
 */
#include "ZodezudArir/Models/RegionalPlace.h"

#include "ZodezudArir/Models/CaseFromRaw.h"
#include "ZodezudArir/Models/Hashing.h"

namespace velmora {

const std::vector<RegionalPlace>& RegionalPlace::westernNewYork() {
    using enum Area;
    // Built on the first call, which C++ makes thread-safe for a local static, and kept until the
    // program ends; the returned reference stays valid.
    static const std::vector<RegionalPlace> places = {
        {"Buffalo", "Erie", buffalo, {42.8864, -78.8784}},
        {"Niagara Falls", "Niagara", buffalo, {43.0962, -79.0377}},
        {"Lockport", "Niagara", buffalo, {43.1706, -78.6903}},
        {"Amherst", "Erie", northtowns, {42.9784, -78.7998}},
        {"Tonawanda", "Erie", northtowns, {43.0203, -78.8803}},
        {"Clarence", "Erie", northtowns, {43.0181, -78.5928}},
        {"Cheektowaga", "Erie", northtowns, {42.9034, -78.7548}},
        {"Lackawanna", "Erie", southtowns, {42.8256, -78.8234}},
        {"Orchard Park", "Erie", southtowns, {42.7676, -78.7439}},
        {"Hamburg", "Erie", southtowns, {42.7159, -78.8295}},
        {"East Aurora", "Erie", southtowns, {42.7678, -78.6134}},
        {"West Seneca", "Erie", southtowns, {42.8501, -78.7998}},
        {"Boston", "Erie", snowbelt, {42.629, -78.7376}},
        {"Colden", "Erie", snowbelt, {42.6445, -78.6853}},
        {"Springville", "Erie", snowbelt, {42.5084, -78.6673}},
        {"Ellicottville", "Cattaraugus", snowbelt, {42.2748, -78.672}},
        {"Dunkirk", "Chautauqua", lakeErieShore, {42.4795, -79.3339}},
        {"Jamestown", "Chautauqua", lakeErieShore, {42.097, -79.2353}},
        {"Batavia", "Genesee", eastern, {42.9981, -78.1875}},
        {"Albion", "Orleans", eastern, {43.2465, -78.1936}},
    };
    return places;
}

// Covers the same four fields as the defaulted equality, so equal places hash alike.
std::size_t RegionalPlace::hash() const {
    return hashing::fields(name, county, area, coordinate);
}

std::string_view rawValue(RegionalPlace::Area area) {
    switch (area) {
    case RegionalPlace::Area::buffalo:
        return "Buffalo & Niagara";
    case RegionalPlace::Area::northtowns:
        return "Northtowns";
    case RegionalPlace::Area::southtowns:
        return "Southtowns";
    case RegionalPlace::Area::snowbelt:
        return "Snowbelt & Ski Country";
    case RegionalPlace::Area::lakeErieShore:
        return "Lake Erie Shore";
    case RegionalPlace::Area::eastern:
        return "Genesee & Lake Ontario";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; it gets
    // the name of the default area.
    return "Buffalo & Niagara";
}

// The candidates are the entries of `allAreas`.
std::optional<RegionalPlace::Area> regionalPlaceAreaFromRaw(std::string_view text) {
    return caseFromRaw(RegionalPlace::allAreas, text);
}

} // namespace velmora
