#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Providers/NWSDocumentObject.h"

namespace velmora::NWSDecoding {

std::optional<GeoShape> zoneShape(std::string_view body) {
    return readDocument(body, "a zone outline", [](const nlohmann::json& document) {
        auto geometry = NWSDocumentObject(document).optionalGeometry("geometry");
        // Returned as read, even when it holds no polygon that encloses anything.
        return geometry ? std::move(geometry->shape) : std::nullopt;
    });
}

} // namespace velmora::NWSDecoding
