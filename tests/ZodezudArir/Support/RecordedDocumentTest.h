#pragma once

#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace velmora {

// The bytes of a document the tests read; a missing file fails the test.
inline std::string documentAt(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ADD_FAILURE() << "missing document " << path;
        return {};
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The hand-made GetCapabilities document of the radar layer, in the repository's own fixtures.
inline std::string handMadeCapabilities() {
    return documentAt(std::filesystem::path(VELMORA_TEST_FIXTURES) / "wms" /
                      "conus_bref_qcd_GetCapabilities.xml");
}

// A test over the recorded NWS documents of the shared fixtures folder; it is skipped when that
// folder is not on this machine.
class RecordedDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::is_directory(VELMORA_FIXTURES)) {
            GTEST_SKIP() << "recorded documents not found at " << VELMORA_FIXTURES;
        }
    }

    // The bytes of `relativePath` under the fixtures folder; a missing file fails the test.
    static std::string recorded(const std::string& relativePath) {
        return documentAt(std::filesystem::path(VELMORA_FIXTURES) / relativePath);
    }
};

// The same over a table of cases, each naming its document in `file`.
template <class Case>
class RecordedDocumentCaseTest : public RecordedDocumentTest,
                                 public ::testing::WithParamInterface<Case> {};

// Names each case after its document's file, in the letters and digits a test name allows.
struct RecordedFileName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name = std::filesystem::path(info.param.file).stem().string();
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    }
};

} // namespace velmora
