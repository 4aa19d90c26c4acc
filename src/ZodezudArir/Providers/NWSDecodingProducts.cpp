#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Providers/NWSDocumentObject.h"

namespace velmora::NWSDecoding {

namespace {

using json = nlohmann::json;

std::vector<ListedProduct> readProductList(const json& document) {
    const auto& graph = NWSDocumentObject(document).requiredArray("@graph");
    std::vector<ListedProduct> products;
    products.reserve(graph.size());
    for (const auto& value : graph) {
        const NWSDocumentObject item(value);
        products.push_back(ListedProduct{
            .id = std::string(item.requiredString("id")),
            .issued = date(item.optionalString("issuanceTime")),
        });
    }
    return products;
}

Product readProduct(const json& document) {
    const NWSDocumentObject product(document);
    return Product{
        .text = std::string(product.optionalString("productText").value_or("")),
        .issued = date(product.optionalString("issuanceTime")),
        .office = ownedText(product.optionalString("issuingOffice")),
    };
}

} // namespace

std::vector<ListedProduct> productList(std::string_view body) {
    return readDocument(body, "the product list", readProductList);
}

Product productText(std::string_view body) {
    return readDocument(body, "a storm report", readProduct);
}

} // namespace velmora::NWSDecoding
