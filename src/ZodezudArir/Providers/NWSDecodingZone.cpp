#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Providers/NWSDocumentValue.h"

namespace velmora::NWSDecoding {

std::optional<GeoShape> zoneShape(std::string_view body) {
    return readDocument(body, "a zone outline", [](NWSDocumentValue document) {
        std::optional<GeoJSONGeometry> geometry;
        document.forEachMember([&](std::string_view key, NWSDocumentValue& member) {
            if (key != "geometry") {
                return false;
            }
            geometry = member.optionalGeometry();
            return true;
        });
        // Returned as read, even when it holds no polygon that encloses anything.
        return geometry ? std::move(geometry->shape) : std::nullopt;
    });
}

} // namespace velmora::NWSDecoding
