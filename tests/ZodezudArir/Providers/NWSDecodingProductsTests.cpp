/*
 * Checks how product lists and single product texts are decoded, first with small inline JSON and
 * then with recorded documents. Both decoders treat time leniently: text that is not a readable
 * time, null or absence gives an empty time, whereas a value of the wrong type fails the whole
 * document. List failures are named "the product list" and product failures "a storm report". The
 * recorded tests compare results either with fixed values or with the same file parsed directly by
 * the JSON library.
 */
#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Support/DecodingFailure.h"
#include "ZodezudArir/Support/RecordedDocumentTest.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using nlohmann::json;
using NWSDecoding::ListedProduct;
using NWSDecoding::Product;

// The expected instant for the inline documents, whichever way their time strings spell it.
const Date issued = Date::fromUnixSeconds(1736428500); // 2025-01-09T13:15:00Z

// Wraps the items in the envelope the decoder reads, with the list under "@graph". The "@context"
// member beside it must not disturb decoding.
std::vector<ListedProduct> productList(const json& items) {
    return NWSDecoding::productList(json{{"@context", json::object()}, {"@graph", items}}.dump());
}

// Items stay in document order and the repeated "b" is kept. An offset of +00:00 and a fractional
// second with Z must both give the same instant, and an item whose time can't be read stays in the
// list without one.
TEST(NWSDecodingProductsTests, ListItemsKeepTheirOrderAndReadableTimes) {
    const json items = {
        {{"id", "b"}, {"issuanceTime", "2025-01-09T13:15:00+00:00"}},
        {{"id", "a"}, {"issuanceTime", "2025-01-09T13:15:00.000Z"}},
        {{"id", "b"}, {"issuanceTime", "2025-01-09T13:15:00+00:00"}},
        {{"id", "missing"}},
        {{"id", "null"}, {"issuanceTime", nullptr}},
        {{"id", "empty"}, {"issuanceTime", ""}},
        {{"id", "no date"}, {"issuanceTime", "yesterday"}},
    };
    const std::vector<ListedProduct> expected = {
        {"b", issued},
        {"a", issued},
        {"b", issued},
        {"missing", std::nullopt},
        {"null", std::nullopt},
        {"empty", std::nullopt},
        {"no date", std::nullopt},
    };
    EXPECT_EQ(productList(items), expected);
    EXPECT_TRUE(productList(json::array()).empty());
}

// An item needs a string id, and a time that is present must be a string or null: the number
// 1736428500 fails although it is the right instant in Unix seconds. One bad item fails the list.
TEST(NWSDecodingProductsTests, AnUnreadableListFails) {
    // The outer braces of each case make a one-element array, so it is a complete graph holding a
    // single bad item.
    const json cases[] = {
        {{{"id", "a"}, {"issuanceTime", 1736428500}}},
        {{{"issuanceTime", "2025-01-09T13:15:00Z"}}},
        {{{"id", 7}}},
        {{{"id", nullptr}}},
        {"a"},
    };
    for (const auto& items : cases) {
        SCOPED_TRACE(items.dump());
        EXPECT_EQ(decodingFailure([&] { productList(items); }), "the product list");
    }
    // The last body has the key without its "@", which counts as missing.
    for (const std::string body : {"", "[]", "{}", R"({"@graph": null})", R"({"graph": []})"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(decodingFailure([&] { NWSDecoding::productList(body); }), "the product list");
    }
}

// The text is kept exactly, including leading and trailing newlines. No member is required: an
// empty object gives empty text and no time or office, and null text also becomes an empty string.
TEST(NWSDecodingProductsTests, ReadsAProduct) {
    EXPECT_EQ(NWSDecoding::productText(json{{"productText", "\n000\nNWUS51 KBUF 091315\nLSRBUF\n"},
                                            {"issuanceTime", "2025-01-09T13:15:00.000Z"},
                                            {"issuingOffice", "KBUF"}}
                                           .dump()),
              (Product{"\n000\nNWUS51 KBUF 091315\nLSRBUF\n", issued, "KBUF"}));
    EXPECT_EQ(NWSDecoding::productText("{}"), (Product{"", std::nullopt, std::nullopt}));
    EXPECT_EQ(NWSDecoding::productText(R"({"productText": null, "issuanceTime": "soon"})"),
              (Product{"", std::nullopt, std::nullopt}));
}

// Missing members are tolerated, but wrong types are not. The last body is invalid JSON because
// its key has no quotes.
TEST(NWSDecodingProductsTests, AnUnreadableProductFails) {
    for (const std::string body :
         {"", "[]", R"("text")", R"({"productText": 5})", R"({"issuanceTime": 5})",
          R"({"issuingOffice": ["KBUF"]})", R"({productText: "x"})"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(decodingFailure([&] { NWSDecoding::productText(body); }), "a storm report");
    }
}

using NWSDecodingRecordedProductsTests = RecordedDocumentTest;

// Two lists are checked against fixed ends, and three more item by item against their own JSON. In
// both fixed cases the first product is later than the last, so a reordered result would show.
TEST_F(NWSDecodingRecordedProductsTests, ReadsTheRecordedProductLists) {
    const struct {
        const char* file;
        std::size_t count;
        ListedProduct first;
        ListedProduct last;
    } cases[] = {
        {"nws-api/wxgov_products_types_AFD_locations_OKX_e2e.json",
         73,
         {"b60036c1-2f33-429f-b44e-12771d698985", Date::fromUnixSeconds(1722967680)},
         {"15c7d11b-5e31-4788-b0fb-73004f23c200", Date::fromUnixSeconds(1722371100)}},
        {"nws-api/wxgov_products_types_AFD.json",
         10,
         {"12c9be7e-414e-4fae-a0a1-b02e50ff2070", Date::fromUnixSeconds(1722970260)},
         {"fe11a5f0-2c8d-45e7-8799-6ec94b825220", Date::fromUnixSeconds(1722969540)}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.file);
        const auto products = NWSDecoding::productList(recorded(testCase.file));
        // A mismatch ends the whole test, not just this case, which keeps front() and back() off
        // an empty vector.
        ASSERT_EQ(products.size(), testCase.count);
        EXPECT_EQ(products.front(), testCase.first);
        EXPECT_EQ(products.back(), testCase.last);
    }
    for (const char* file : {"nws-api/wxgov_products_types_AFD_locations_OKX.json",
                             "lsr-json/nwsapiproducer_products_types_TOR_list.json",
                             "lsr-json/nwsapiproducer_product-list-tor_EDITED.json"}) {
        SCOPED_TRACE(file);
        const auto body = recorded(file);
        const auto products = NWSDecoding::productList(body);
        const auto graph = json::parse(body)["@graph"];
        // Equal sizes are needed before the loop, since it indexes both sequences with the same i.
        ASSERT_EQ(products.size(), graph.size());
        for (std::size_t i = 0; i < graph.size(); ++i) {
            EXPECT_EQ(products[i].id, graph[i]["id"]);
            EXPECT_TRUE(products[i].issued.has_value());
        }
    }
}

// Walks the directory instead of naming files, so the order of visits is unspecified and the
// checks must not depend on it.
TEST_F(NWSDecodingRecordedProductsTests, ReadsEveryRecordedStormReportProduct) {
    std::size_t read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(VELMORA_FIXTURES) / "lsr-json")) {
        const auto name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (name.rfind("nwsapiproducer_products_lsr-", 0) != 0) {
            continue;
        }
        SCOPED_TRACE(name);
        const auto body = recorded("lsr-json/" + name);
        // Text files with this prefix are expected to be refused as products, and they don't add
        // to the count.
        if (entry.path().extension() == ".txt") {
            EXPECT_EQ(decodingFailure([&] { NWSDecoding::productText(body); }), "a storm report");
            continue;
        }
        const auto product = NWSDecoding::productText(body);
        // The document is const, so indexing can't insert a missing key; the members read below
        // have to exist in each recording.
        const auto document = json::parse(body);
        EXPECT_EQ(product.text, document["productText"]);
        EXPECT_EQ(product.office, document["issuingOffice"]);
        EXPECT_NE(product.text.find("\nLSR"), std::string::npos);
        EXPECT_TRUE(product.issued.has_value());
        ++read;
    }
    // Guards against a loop that matched too few files and so passed without checking much. Adding
    // or removing a matching JSON recording means changing this number. The summary file read next
    // has the same prefix and is among the 24.
    EXPECT_EQ(read, 24u);

    const auto summary =
        NWSDecoding::productText(recorded("lsr-json/nwsapiproducer_products_lsr-summary.json"));
    EXPECT_EQ(summary.office, "KBOU");
    EXPECT_EQ(summary.issued, Date::fromUnixSeconds(1522154400)); // 2018-03-27T12:40:00Z
    // The size is in bytes, so text that was trimmed or had its line endings changed would be
    // noticed.
    EXPECT_EQ(summary.text.size(), 6941u);
}

} // namespace
} // namespace velmora
