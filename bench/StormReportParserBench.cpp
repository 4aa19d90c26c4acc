/*
 * Times `StormReportParser` against an older way of reading the same text, kept here as a
 * yardstick. The recorded products are joined into one text before timing, and both parsers run on
 * it through the same template, which reports the number of reports found and the bytes per
 * second. The yardstick repairs the encoding, unifies line ends, splits the lines and then walks
 * them entry by entry. It calls the parser's own `timeZone` and `timestamp`, so a change to those
 * moves the yardstick too.
 */
#include "ZodezudArir/Analysis/StormReportParser.h"
#include "ZodezudArir/Models/UnicodeText.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unicode/unistr.h>
#include <vector>

namespace {

using namespace velmora;

constexpr std::size_t productCount = 100;

// One text of 100 recorded products, the recorded ones repeated in turn; empty when the fixtures
// folder is not on this machine.
std::string hundredProducts() {
    const auto folder = std::filesystem::path(VELMORA_FIXTURES) / "lsr-text";
    // A directory is listed in no fixed order; the set sorts the paths, so the same files give the
    // same text on every run.
    std::set<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder)) {
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            files.insert(file.path());
        }
    }
    std::vector<std::string> products;
    for (const auto& path : files) {
        std::ifstream file(path, std::ios::binary);
        products.emplace_back(std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>());
    }
    std::string text;
    // The emptiness test also guards the modulo against zero. With 30 files, index 30 takes the
    // first product again and index 99 the tenth.
    for (std::size_t index = 0; index < productCount && !products.empty(); ++index) {
        text += products[index % products.size()];
        text += '\n';
    }
    return text;
}

// The way entries were read before: every column found the line's characters again from its
// start, every report made its own time zone (inside `timestamp`), and the text went through
// UTF-16 and back when it was not ASCII and was rebuilt a byte at a time. Reading the coordinate
// and magnitude texts is left out, so the yardstick is, if anything, too fast.
namespace reference {

// Cuts the characters from `first` up to but not including `end`, trimmed: 12 and 29 give
// characters 12 to 28. Without `end` the column runs to the end of the line.
std::string column(std::string_view line, std::size_t first, std::size_t end = std::string::npos) {
    if (end <= first) {
        return {};
    }
    const auto chars = UnicodeText::characters(line, end);
    // A line too short for the column gives an empty text. Past this check the list has at least
    // one character, so `back()` is valid.
    if (first >= chars.size()) {
        return {};
    }
    const char* begin = chars[first].data();
    // A character may take several bytes, so the end is the last one's start plus its size.
    const char* stop = chars.back().data() + chars.back().size();
    return std::string(UnicodeText::trimmingWhitespace(std::string_view(begin, stop - begin)));
}

// Matches a line that opens like "0530 PM": four numerals, a space, A or P, then M. The size is
// tested first, so shorter lines are never indexed out of range.
bool isEntryStart(std::string_view line) {
    const auto chars = UnicodeText::characters(line, 7);
    return chars.size() == 7 &&
           std::all_of(chars.begin(), chars.begin() + 4, UnicodeText::isNumeric) &&
           chars[4] == " " && (chars[5] == "A" || chars[5] == "P") && chars[6] == "M";
}

std::string withLineFeeds(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        // Steps over the carriage return so that the line feed is the byte appended; a carriage
        // return on its own is kept.
        if (text.substr(index, 2) == "\r\n") {
            ++index;
        }
        result += text[index];
    }
    return result;
}

// Any text with a byte beyond ASCII went through UTF-16 and back.
std::string validUTF8(std::string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char byte) { return byte >= 0; })) {
        return std::string(text);
    }
    std::string result;
    // ICU puts a replacement character where the bytes are not valid UTF-8, so the result is
    // always valid.
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toUTF8String(result);
    return result;
}

// The views point into `text`, which must outlive them. "a\nb\n" gives "a", "b" and an empty last
// line.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos;
         start = end + 1, end = text.find('\n', start)) {
        result.push_back(text.substr(start, end - start));
    }
    result.push_back(text.substr(start));
    return result;
}

std::optional<StormReport> entry(std::string_view line1, std::string_view line2,
                                 std::string_view zone) {
    StormReport report;
    report.event = column(line1, 12, 29);
    report.location = column(line1, 29, 53);
    if (report.event.empty() || report.location.empty()) {
        return std::nullopt;
    }
    const auto time = StormReportParser::timestamp(column(line1, 0, 7), column(line2, 0, 10), zone);
    if (!time) {
        return std::nullopt;
    }
    report.time = *time;
    // These columns go into no field, but cutting them is kept as part of the measured work.
    benchmark::DoNotOptimize(column(line1, 53));
    benchmark::DoNotOptimize(column(line2, 12, 29));
    report.county = column(line2, 29, 48);
    report.state = column(line2, 48, 53);
    report.source = column(line2, 53);
    return report;
}

std::vector<StormReport> parse(std::string_view text) {
    // Held in a local because `productLines` only views it.
    const std::string product = withLineFeeds(validUTF8(text));
    const auto productLines = lines(product);
    const std::string zone = StormReportParser::timeZone(productLines);
    std::vector<StormReport> reports;
    std::size_t index = 0;
    while (index < productLines.size()) {
        if (!isEntryStart(productLines[index]) || index + 1 >= productLines.size()) {
            ++index;
            continue;
        }
        std::size_t next = index + 2;
        for (; next < productLines.size() && !isEntryStart(productLines[next]) &&
               !productLines[next].starts_with("&&") && !productLines[next].starts_with("$$");
             ++next) {
            benchmark::DoNotOptimize(UnicodeText::trimmingWhitespace(productLines[next]));
        }
        // A refused entry is dropped, and its remarks are passed over with it.
        if (auto report = entry(productLines[index], productLines[index + 1], zone)) {
            reports.push_back(std::move(*report));
        }
        index = next;
    }
    return reports;
}

} // namespace reference

template <class Parse> void parseHundredProducts(benchmark::State& state, Parse&& parse) {
    const std::string text = hundredProducts();
    if (text.empty()) {
        state.SkipWithError("recorded products not found");
        return;
    }
    // Declared outside the loop so the last iteration's count can be reported; comparing it
    // between the two benchmarks shows whether they found equally many.
    std::size_t reports = 0;
    for (auto _ : state) {
        const auto parsed = parse(text);
        reports = parsed.size();
        benchmark::DoNotOptimize(parsed.data());
    }
    state.counters["reports"] = static_cast<double>(reports);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

void BM_StormReportsReadTheOldWay(benchmark::State& state) {
    parseHundredProducts(state, reference::parse);
}

void BM_StormReportsParsed(benchmark::State& state) {
    // Supplies the parser's further arguments, so it can be called with the text alone, as
    // `reference::parse` is.
    parseHundredProducts(state, [](std::string_view text) {
        return StormReportParser::parse(text, "BUF", std::nullopt);
    });
}

} // namespace

BENCHMARK(BM_StormReportsReadTheOldWay);
BENCHMARK(BM_StormReportsParsed);
