/*
 * Decodes a list of products and the text of a single product into records. Each reader collects
 * the members it knows as optional views in one pass, then builds its record from them before the
 * parser goes away. Only a list entry's "id" is required of the members inside a record; the other
 * values may be absent.
 */
#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Providers/NWSDocumentValue.h"

namespace velmora::NWSDecoding {

namespace {

ListedProduct readItem(NWSDocumentValue value) {
    std::optional<std::string_view> id;
    std::optional<std::string_view> issuanceTime;
    value.forEachMember([&](std::string_view key, NWSDocumentValue& member) {
        if (key == "id") {
            // Assigned afresh at each occurrence, so a repeated key counts as given last and a
            // final null clears the earlier text.
            id = member.optionalString();
        } else if (key == "issuanceTime") {
            issuanceTime = member.optionalString();
        } else {
            return false;
        }
        return true;
    });
    // An entry without an id fails the whole list, but an empty id passes, since required tests
    // presence and not content.
    return ListedProduct{.id = std::string(required(id)), .issued = date(issuanceTime)};
}

std::vector<ListedProduct> readItems(NWSDocumentValue graph) {
    std::vector<ListedProduct> products;
    graph.forEachElement([&](NWSDocumentValue item) { products.push_back(readItem(item)); });
    return products;
}

std::vector<ListedProduct> readProductList(NWSDocumentValue document) {
    return document.requiredMember("@graph", readItems);
}

Product readProduct(NWSDocumentValue document) {
    std::optional<std::string_view> text;
    std::optional<std::string_view> issuanceTime;
    std::optional<std::string_view> office;
    document.forEachMember([&](std::string_view key, NWSDocumentValue& member) {
        if (key == "productText") {
            text = member.optionalString();
        } else if (key == "issuanceTime") {
            issuanceTime = member.optionalString();
        } else if (key == "issuingOffice") {
            office = member.optionalString();
        } else {
            return false;
        }
        return true;
    });
    // A product without "productText" still decodes, with an empty text, so callers cannot tell a
    // missing text from an empty one by this record.
    return Product{
        .text = std::string(text.value_or("")),
        .issued = date(issuanceTime),
        .office = ownedText(office),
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
