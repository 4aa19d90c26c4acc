/*
 * Checks how the text of a local storm report product is turned into StormReport values, from
 * single columns up to whole recorded products. Small builders lay out the two fixed-column lines
 * of an entry, so a test can vary one column and keep the rest well formed. Tables of cases then
 * go through the parser's static functions: column, isEntryStart, timestamp and entry take ready
 * pieces, while parse takes a whole text and also settles the zone, the remarks and which entries
 * are dropped. Recorded documents, read through two fixtures, come last and pin entry counts and
 * chosen fields.
 */
#include "ZodezudArir/Analysis/StormReportParser.h"
#include "ZodezudArir/Support/RecordedDocumentTest.h"
#include "ZodezudArir/Support/TestDates.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using Kind = StormReport::MagnitudeKind;

// Pads but does not cut: the larger of the two sizes wins, so a text longer than its column keeps
// its length and pushes the later columns to the right. Test values have to fit their column, for
// example at most 17 characters for an event or a magnitude.
std::string padded(std::string_view text, std::size_t width) {
    std::string result(text);
    result.resize(std::max(width, text.size()), ' ');
    return result;
}

// The first line of an entry in its fixed columns: time, event, location, position.
std::string firstLine(std::string_view time, std::string_view event, std::string_view location,
                      std::string_view position) {
    // These widths put the time at offset 0, the event at 12, the location at 29 and the position
    // at 53. The position is not padded, so an empty one leaves a line of 53 characters that ends
    // in spaces.
    return padded(time, 12) + padded(event, 17) + padded(location, 24) + std::string(position);
}

// The second line: date, magnitude, county, state, source.
std::string secondLine(std::string_view date, std::string_view magnitude, std::string_view county,
                       std::string_view state, std::string_view source) {
    // The date starts at 0, the magnitude at 12, the county at 29, the state at 48 and the source
    // at 53. County and state (19 + 5) share the 24 characters that the location takes in the
    // first line.
    return padded(date, 12) + padded(magnitude, 17) + padded(county, 19) + padded(state, 5) +
           std::string(source);
}

// The third line begins with a time and AM, so it looks like the start of an entry too. The blank
// line after it holds no date, so no report comes of it, but it does set EST as the zone for texts
// built on this header.
const std::string header = "PRELIMINARY LOCAL STORM REPORT\n"
                           "NATIONAL WEATHER SERVICE BUFFALO NY\n"
                           "0815 AM EST THU JAN 09 2025\n"
                           "\n";

// Both sample lines are readable in all their columns. A test that swaps one of them, or one
// column, therefore sees the effect of its own change alone.
const std::string snowLine1 = firstLine("0730 AM", "SNOW", "4 SSW MAPLETON", "42.71N 78.96W");
const std::string snowLine2 =
    secondLine("01/09/2025", "M8.5 INCH", "ERIE", "NY", "TRAINED SPOTTER");

// The line end is a parameter so that the same product can be read with either kind of line break.
// It is added after the closing separator line as well. The blank line before the remarks is
// deliberate input: it must neither end the entry nor leave a gap in the remarks.
std::string workedExample(std::string_view lineEnd = "\n") {
    const std::vector<std::string> lines = {"PRELIMINARY LOCAL STORM REPORT",
                                            "0815 AM EST THU JAN 09 2025",
                                            "",
                                            snowLine1,
                                            snowLine2,
                                            "",
                                            "            STORM TOTAL SINCE MIDNIGHT.",
                                            "            MEASURED ON A SNOW BOARD.",
                                            "&&"};
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += lineEnd;
    }
    return text;
}

TEST(StormReportParserTests, WorkedExampleGivesTheStatedValues) {
    // 13:15 UTC is the 0815 AM EST of the product's header line. It is handed in separately and
    // must come back unchanged in productIssued.
    const Date issued = utc(2025, 1, 9, 13, 15);
    const auto reports = StormReportParser::parse(workedExample(), "BUF", issued);

    ASSERT_EQ(reports.size(), 1u);
    const StormReport& report = reports[0];
    // The entry says 0730 AM and the header says EST, five hours behind UTC, so 07:30 becomes
    // 12:30 UTC.
    EXPECT_EQ(report.time, utc(2025, 1, 9, 12, 30));
    EXPECT_EQ(report.event, "SNOW");
    EXPECT_EQ(report.location, "4 SSW MAPLETON");
    // West longitudes are stored as negative numbers, so 78.96W gives -78.96.
    EXPECT_EQ(report.coordinate, (Coordinate{42.71, -78.96}));
    EXPECT_EQ(report.magnitudeKind, Kind::measured);
    EXPECT_EQ(report.magnitude, 8.5);
    EXPECT_EQ(report.magnitudeUnit, "INCH");
    EXPECT_EQ(report.county, "ERIE");
    EXPECT_EQ(report.state, "NY");
    EXPECT_EQ(report.source, "TRAINED SPOTTER");
    // Indentation is trimmed from each remark line and the lines are joined with one space. The &&
    // line ends the remarks and is not part of them.
    EXPECT_EQ(report.remarks, "STORM TOTAL SINCE MIDNIGHT. MEASURED ON A SNOW BOARD.");
    EXPECT_EQ(report.office, "BUF");
    EXPECT_EQ(report.productIssued, issued);
}

TEST(StormReportParserTests, CarriageReturnLineFeedPairsReadLikeLineFeeds) {
    // A carriage return left at the end of a line would end up in the last text cut from it, such
    // as the source or the remarks, and the two results would differ.
    EXPECT_EQ(StormReportParser::parse(workedExample("\r\n"), "BUF", std::nullopt),
              StormReportParser::parse(workedExample("\n"), "BUF", std::nullopt));
}

// The zone comes from a line that starts with a time of day followed by a known zone abbreviation.
// Without one the entry is read in New York's zone, so 07:00 in July gives 11:00 UTC and in
// January 12:00 UTC.
TEST(StormReportParserTests, IssueTimeLineDecidesTheZone) {
    const auto filler = [](int count) {
        std::string lines;
        for (int index = 0; index < count; ++index) {
            lines += "FILLER\n";
        }
        return lines;
    };
    struct Case {
        const char* name;
        std::string header;
        const char* date;
        Date expected;
    };
    // An abbreviation stands for a fixed offset: EST in July is still five hours and gives 12:00
    // UTC, where New York's own clock would give 11:00. An unknown abbreviation does not stop the
    // search, so AST followed by PDT gives 07:00 + 7 hours = 14:00 UTC. Lower case, or words
    // before the time, keep a line from counting as a zone line.
    const Case cases[] = {
        {"CDT", "0700 AM CDT SUN JUL 14 2024\n", "07/14/2024", utc(2024, 7, 14, 12, 0)},
        {"HST", "0700 AM HST SUN JUL 14 2024\n", "07/14/2024", utc(2024, 7, 14, 17, 0)},
        {"fixed offset, no daylight saving", "0700 AM EST SUN JUL 14 2024\n", "07/14/2024",
         utc(2024, 7, 14, 12, 0)},
        {"no zone line, summer", "NO TIME HERE\n", "07/14/2024", utc(2024, 7, 14, 11, 0)},
        {"no zone line, winter", "NO TIME HERE\n", "01/14/2024", utc(2024, 1, 14, 12, 0)},
        {"unknown abbreviation", "0700 AM AST SUN JUL 14 2024\n", "07/14/2024",
         utc(2024, 7, 14, 11, 0)},
        {"unknown abbreviation, then a known one",
         "0700 AM AST SUN JUL 14 2024\n0700 AM PDT SUN JUL 14 2024\n", "07/14/2024",
         utc(2024, 7, 14, 14, 0)},
        {"lower case", "0700 am cdt sun jul 14 2024\n", "07/14/2024", utc(2024, 7, 14, 11, 0)},
        {"not a time of day first", "RUSKIN FL 0700 AM CDT\n", "07/14/2024",
         utc(2024, 7, 14, 11, 0)},
        {"zone line on line 20", filler(19) + "0700 AM CDT\n", "07/14/2024",
         utc(2024, 7, 14, 12, 0)},
        {"zone line on line 21", filler(20) + "0700 AM CDT\n", "07/14/2024",
         utc(2024, 7, 14, 11, 0)},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The blank line keeps a header that looks like an entry start from taking the real entry
        // as its second line. With that, exactly one report is expected whatever the header says.
        const std::string text = testCase.header + "\n" +
                                 firstLine("0700 AM", "SNOW", "BUFFALO", "") + "\n" +
                                 secondLine(testCase.date, "", "ERIE", "NY", "PUBLIC") + "\n";
        const auto reports = StormReportParser::parse(text, "BUF", std::nullopt);
        // Guards the access to reports[0] below. A failure here leaves the whole test, so the
        // remaining cases are not run.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].time, testCase.expected);
    }
}

// Hours run from 01 to 12: 1200 AM is 00:00, 1200 PM is 12:00 and 0130 PM is 13:30, while 0000 and
// 1300 are refused. The time needs four digits and AM or PM, but month and day may have a single
// digit. The date needs three numeric parts divided by slashes; the 01/O9/2025 case has a letter O
// in place of a zero.
TEST(StormReportParserTests, TimestampReadsTheTwelveHourClock) {
    struct Case {
        const char* time;
        const char* date;
        std::optional<Date> expected;
    };
    const Case cases[] = {
        {"1200 AM", "01/09/2025", utc(2025, 1, 9, 0, 0)},
        {"1200 PM", "01/09/2025", utc(2025, 1, 9, 12, 0)},
        {"0130 PM", "01/09/2025", utc(2025, 1, 9, 13, 30)},
        {"1159 PM", "01/09/2025", utc(2025, 1, 9, 23, 59)},
        {"0730 AM", "1/9/2025", utc(2025, 1, 9, 7, 30)},
        {"0000 AM", "01/09/2025", std::nullopt},
        {"1300 PM", "01/09/2025", std::nullopt},
        {"0760 AM", "01/09/2025", std::nullopt},
        {"730 AM", "01/09/2025", std::nullopt},
        {"0730", "01/09/2025", std::nullopt},
        {"0730 AM", "01/09", std::nullopt},
        {"0730 AM", "01-09-2025", std::nullopt},
        {"0730 AM", "01/O9/2025", std::nullopt},
        {"0730 AM", "", std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.time) + " on " + testCase.date);
        // Etc/UTC has no offset, so the expected values show the clock reading itself.
        EXPECT_EQ(StormReportParser::timestamp(testCase.time, testCase.date, "Etc/UTC"),
                  testCase.expected);
    }
}

TEST(StormReportParserTests, EntryStartIsAFourDigitTimeWithCapitalMeridiem) {
    struct Case {
        const char* line;
        bool expected;
    };
    // The time has to stand at the very start of the line, since a leading space already
    // disqualifies it; this keeps indented remark lines apart from entries. Nothing needs to
    // follow the meridiem, so a bare 0730 AM counts, which is why header lines can match as well.
    const Case cases[] = {
        {"0730 AM     SNOW", true},  {"1015 PM", true},           {"730 AM      SNOW", false},
        {"0730 am     SNOW", false}, {"0730 PX     SNOW", false}, {" 0730 AM    SNOW", false},
        {"0730 AM", true},           {"0730 A", false},           {"", false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.line);
        EXPECT_EQ(StormReportParser::isEntryStart(testCase.line), testCase.expected);
    }
}

TEST(StormReportParserTests, MagnitudeColumnGivesKindAmountAndUnit) {
    struct Case {
        const char* column;
        std::optional<Kind> kind;
        std::optional<double> magnitude;
        std::optional<std::string> unit;
    };
    // The column splits at its first space into an amount and a unit, and a leading M, E or U
    // gives the kind if a number follows it directly. In "M  T inch" the first part is M alone, so
    // kind and amount are absent and the rest, "T inch", becomes the unit. NAN must not pass as a
    // number, although common number parsers accept it. F0 has neither a number nor a second part,
    // so nothing is set.
    const Case cases[] = {
        {"M8.5 INCH", Kind::measured, 8.5, "INCH"},
        {"E60 MPH", Kind::estimated, 60, "MPH"},
        {"U1.00 INCH", Kind::unknown, 1, "INCH"},
        {"0.50 INCH", std::nullopt, 0.5, "INCH"},
        {"T INCH", std::nullopt, std::nullopt, "INCH"},
        {"M  T inch", std::nullopt, std::nullopt, "T inch"},
        {"NAN INCH", std::nullopt, std::nullopt, "INCH"},
        {"M", std::nullopt, std::nullopt, std::nullopt},
        {"MX INCH", std::nullopt, std::nullopt, "INCH"},
        {"F0", std::nullopt, std::nullopt, std::nullopt},
        {"46", std::nullopt, 46, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.column);
        // Calls entry directly with a ready zone and no remark lines, so neither the header search
        // nor the splitting of parse plays a part.
        const auto report = StormReportParser::entry(
            snowLine1, secondLine("01/09/2025", testCase.column, "ERIE", "NY", "PUBLIC"), {},
            "Etc/UTC", "BUF", std::nullopt);
        // An unreadable magnitude leaves its own fields absent but does not cost the report, so an
        // entry is expected in all the cases.
        ASSERT_TRUE(report);
        EXPECT_EQ(report->magnitudeKind, testCase.kind);
        EXPECT_EQ(report->magnitude, testCase.magnitude);
        EXPECT_EQ(report->magnitudeUnit, testCase.unit);
    }
}

TEST(StormReportParserTests, CoordinateNeedsNorthAndEastOrWest) {
    struct Case {
        const char* column;
        std::optional<Coordinate> expected;
    };
    // Exactly two parts are accepted, a number ending in N and a number ending in E or W, with one
    // or more spaces between them. E keeps the sign and W turns it, so 78.96E is 78.96 and 78.96W
    // is -78.96. In NANN the last N is the hemisphere and the rest, NAN, must be refused as a
    // number.
    const Case cases[] = {
        {"42.71N 78.96W", Coordinate{42.71, -78.96}},
        {"42.71N 78.96E", Coordinate{42.71, 78.96}},
        {"42.20N  75.55W", Coordinate{42.20, -75.55}},
        {"42.71 78.96W", std::nullopt},
        {"42.71S 78.96W", std::nullopt},
        {"42.71N 78.96", std::nullopt},
        {"42.71N 78.96W 3", std::nullopt},
        {"NANN 78.96W", std::nullopt},
        {"N W", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.column);
        const auto report =
            StormReportParser::entry(firstLine("0730 AM", "SNOW", "BUFFALO", testCase.column),
                                     snowLine2, {}, "Etc/UTC", "BUF", std::nullopt);
        // The position is optional: a bad one gives a report without a coordinate, unlike a blank
        // location or event, which drops the entry.
        ASSERT_TRUE(report);
        EXPECT_EQ(report->coordinate, testCase.expected);
    }
}

TEST(StormReportParserTests, ShortLinesLeaveTheirLastColumnsAbsent) {
    // The first line ends at offset 36, before the position column at 53. The second ends at 33,
    // before the state at 48 and the source at 53. Reading past the end must give an absent field
    // and not a failure.
    const auto shortLines = StormReportParser::entry("0730 AM     SNOW             BUFFALO",
                                                     "01/09/2025  M2 INCH          ERIE", {},
                                                     "Etc/UTC", "BUF", std::nullopt);
    ASSERT_TRUE(shortLines);
    EXPECT_EQ(shortLines->location, "BUFFALO");
    EXPECT_EQ(shortLines->coordinate, std::nullopt);
    EXPECT_EQ(shortLines->county, "ERIE");
    EXPECT_EQ(shortLines->state, std::nullopt);
    EXPECT_EQ(shortLines->source, std::nullopt);

    // This second line ends at offset 19, inside the magnitude column that runs to 29. The part
    // that is there is still read.
    const auto noCounty = StormReportParser::entry(snowLine1, "01/09/2025  M2 INCH", {}, "Etc/UTC",
                                                   "BUF", std::nullopt);
    ASSERT_TRUE(noCounty);
    EXPECT_EQ(noCounty->county, std::nullopt);
    EXPECT_EQ(noCounty->magnitudeUnit, "INCH");
}

TEST(StormReportParserTests, UnreadableEntriesAreDroppedWithTheirRemarks) {
    // Four entries follow the header: one with a blank location, one whose second line is no date,
    // one with a blank event, and a complete one. The complete one comes last, so anything carried
    // over from the dropped entries would show up in it.
    const std::string text = header + firstLine("0730 AM", "SNOW", "", "42.71N 78.96W") + "\n" +
                             snowLine2 + "\n" + "            REMARK OF THE BLANK LOCATION.\n" +
                             firstLine("0740 AM", "SNOW", "BUFFALO", "") + "\n" +
                             "            NOT A DATE LINE\n" +
                             "            REMARK OF THE MISSING DATE.\n" +
                             firstLine("0750 AM", "", "BUFFALO", "") + "\n" + snowLine2 + "\n" +
                             firstLine("0800 AM", "SLEET", "AMHERST", "") + "\n" + snowLine2 + "\n";

    const auto reports = StormReportParser::parse(text, "BUF", std::nullopt);

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].event, "SLEET");
    // Remarks of dropped entries must not move on to the next report.
    EXPECT_EQ(reports[0].remarks, std::nullopt);
}

TEST(StormReportParserTests, RemarksEndAtTheNextEntryOrASeparatorLine) {
    // The first entry is followed at once by the second, so it has no remarks. The second has
    // blank lines and a tab-indented line, which are skipped and trimmed, and its remarks end at
    // &&; the text after that belongs to no entry. The third ends at $$. The last line looks like
    // an entry start but has no second line, so three reports remain of four starts.
    const std::string text =
        header + firstLine("0700 AM", "SNOW", "FIRST", "") + "\n" + snowLine2 + "\n" +
        firstLine("0710 AM", "SNOW", "SECOND", "") + "\n" + snowLine2 + "\n\n" +
        "\t  INDENTED WITH A TAB  \n\n" + "            AND A SECOND LINE\n" + "&&\n" +
        "            TEXT AFTER THE SEPARATOR\n" + firstLine("0720 AM", "SNOW", "THIRD", "") +
        "\n" + snowLine2 + "\n" + "            THIRD REMARK\n" + "$$\n" + "AFTERWORD\n" +
        firstLine("0730 AM", "SNOW", "ON THE LAST LINE", "");

    const auto reports = StormReportParser::parse(text, "BUF", std::nullopt);

    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].location, "FIRST");
    EXPECT_EQ(reports[0].remarks, std::nullopt);
    EXPECT_EQ(reports[1].remarks, "INDENTED WITH A TAB AND A SECOND LINE");
    EXPECT_EQ(reports[2].location, "THIRD");
    EXPECT_EQ(reports[2].remarks, "THIRD REMARK");
}

TEST(StormReportParserTests, ColumnsCountCharactersNotBytes) {
    struct Case {
        std::string line;
        std::size_t first;
        std::optional<std::size_t> end;
        std::string expected;
    };
    // The first position is included and the end is not, so 2 to 5 of the digits gives 234. An end
    // past the text is cut back to it, and a start at or past the end gives an empty string. In
    // the last case character 7 is the final x, whereas byte 7 in UTF-8 is the o and code point 7
    // is the ideograph.
    const Case cases[] = {
        {"0123456789", 2, 5, "234"},
        {"0123456789", 8, std::nullopt, "89"},
        {"0123456789", 8, 20, "89"},
        {"0123456789", 10, std::nullopt, ""},
        {"0123456789", 12, 20, ""},
        {"ab  \t cd \t", 2, std::nullopt, "cd"},
        // U+00A0 is a space separator; a line break is not trimmed.
        {"ab\u00a0cd\u00a0\r", 2, std::nullopt, "cd\u00a0\r"},
        // "é" written as e and a combining accent is one character, as is a CJK ideograph.
        {"Me\u0301xico\u6771x", 1, 8, "e\u0301xico\u6771x"},
        {"Me\u0301xico\u6771x", 7, std::nullopt, "x"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.line);
        EXPECT_EQ(StormReportParser::column(testCase.line, testCase.first, testCase.end),
                  testCase.expected);
    }
}

TEST(StormReportParserTests, IllFormedUTF8IsReplacedInTheReport) {
    // The byte 0xFF cannot occur in well-formed UTF-8. The space after the escape matters: a
    // hexadecimal escape takes as many digits as follow, so a B directly after it would become
    // part of the number.
    const std::string text =
        header + snowLine1 + "\n" + snowLine2 + "\n" + "            BAD \xff BYTE\n";

    const auto reports = StormReportParser::parse(text, "BUF", std::nullopt);

    ASSERT_EQ(reports.size(), 1u);
    // The single bad byte becomes one U+FFFD, and the text around it is kept.
    EXPECT_EQ(reports[0].remarks, "BAD \ufffd BYTE");
}

// Pairs a recorded document with the number of reports that parse must find in it; zero is a valid
// expectation, for products without a readable entry.
struct ProductCase {
    const char* file;
    std::size_t reports;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay in the
// same namespace as ProductCase. Failure messages then show the file name instead of the raw bytes
// of the struct.
void PrintTo(const ProductCase& testCase, std::ostream* stream) {
    *stream << testCase.file;
}

class StormReportProductTests : public RecordedDocumentCaseTest<ProductCase> {
protected:
    // The product text: the file itself, or the "productText" of an NWS product document. The
    // products recorded as JSON5-like text are read as they stand.
    static std::string productText(const std::string& file) {
        const std::string body = recorded(file);
        // The last argument turns exceptions off: text that is not JSON gives a discarded value,
        // for which is_object() is false. Plain text products therefore fall through to the return
        // of the body below.
        const auto json = nlohmann::json::parse(body, nullptr, false);
        if (json.is_object() && json.contains("productText")) {
            return json["productText"].get<std::string>();
        }
        return body;
    }
};

// Header lines such as "1021 AM EST TUE NOV 28 2023" look like entry starts; their second line
// holds no date, so they give no report.
const ProductCase productCases[] = {
    {"lsr-text/pyiem_LSR.txt", 58},
    {"lsr-text/pyiem_LSRAJK.txt", 2},
    {"lsr-text/pyiem_LSRBGM_snowsquall.txt", 1},
    {"lsr-text/pyiem_LSRBOX.txt", 1},
    {"lsr-text/pyiem_LSRBOXamp.txt", 1},
    {"lsr-text/pyiem_LSRBRO.txt", 1},
    {"lsr-text/pyiem_LSRCRP.txt", 1},
    {"lsr-text/pyiem_LSRDMX.txt", 1},
    {"lsr-text/pyiem_LSRDVN_old.txt", 1},
    {"lsr-text/pyiem_LSRFSD.txt", 1},
    {"lsr-text/pyiem_LSRFWD.txt", 1},
    {"lsr-text/pyiem_LSRGSP_future.txt", 1},
    {"lsr-text/pyiem_LSRGUM.txt", 1},
    {"lsr-text/pyiem_LSRHGX_marine.txt", 1},
    {"lsr-text/pyiem_LSRICT_mixed.txt", 1},
    {"lsr-text/pyiem_LSRJAN_NAN.txt", 1},
    {"lsr-text/pyiem_LSRJAN_fakeunits.txt", 1},
    {"lsr-text/pyiem_LSRJAX_marinehail.txt", 1},
    {"lsr-text/pyiem_LSRKEY.txt", 1},
    {"lsr-text/pyiem_LSRMPX.txt", 1},
    {"lsr-text/pyiem_LSROUN_hail.txt", 1},
    {"lsr-text/pyiem_LSRPAH_ice.txt", 1},
    {"lsr-text/pyiem_LSRPAH_ice2.txt", 1},
    {"lsr-text/pyiem_LSRPHI.txt", 2},
    {"lsr-text/pyiem_LSRPIH.txt", 2},
    {"lsr-text/pyiem_LSRPIH_summary.txt", 29},
    {"lsr-text/pyiem_LSRPPG.txt", 1},
    {"lsr-text/pyiem_LSRPSR.txt", 1},
    {"lsr-text/pyiem_LSRREV_trace.txt", 2},
    {"lsr-text/pyiem_LSRSEW.txt", 1},
    {"lsr-text/pyiem_LSRSJU.txt", 1},
    {"lsr-text/pyiem_LSRTAE.txt", 3},
    {"lsr-text/pyiem_LSRTBW_badmnd.txt", 1},
    {"lsr-text/pyiem_LSRTOP_ICE.txt", 1},
    {"lsr-text/pyiem_LSRTWC.txt", 1},
    {"lsr-text/pyiem_LSR_empty.txt", 0},
    {"lsr-text/pyiem_LSR_fog.txt", 1},
    {"lsr-text/pyiem_WSWGRR_7.txt", 0},
    {"lsr-text/pyiem_WSWGRR_8.txt", 0},
    {"lsr-text/pyiem_WSWGRR_9.txt", 0},
    {"lsr-text/pyiem_WSWGRR_10.txt", 0},
    {"lsr-text/pyiem_mixedcase_LSRBOU.txt", 2},
    {"lsr-text/pyiem_mixedcase_LSRBYZ.txt", 9},
    {"lsr-json/nwsapiproducer_products_lsr-corrected-tstm-wind-dmg.json", 1},
    {"lsr-json/nwsapiproducer_products_lsr-downburst.json", 1},
    {"lsr-json/nwsapiproducer_products_lsr-flash-flood.json", 1},
    {"lsr-json/nwsapiproducer_products_lsr-flood-2.json", 1},
    {"lsr-json/nwsapiproducer_products_lsr-flood.json", 1},
    {"lsr-json/nwsapiproducer_products_lsr-funnel.json", 1},
    {"lsr-json/nwsapiproducer_products_lsr-hail-funnel.json", 2},
    {"lsr-json/nwsapiproducer_products_lsr-hail-remarks.json", 1},
    {"lsr-json/nwsapiproducer_products_lsr-hail-unknown.json", 1},
    {"lsr-json/nwsapiproducer_products_lsr-heavy-rain.json", 1},
    {"lsr-json/nwsapiproducer_products_lsr-lightning_NOTJSON.txt", 0},
    {"lsr-json/nwsapiproducer_products_lsr-marine-wind-2.json", 1},
    {"lsr-json/nwsapiproducer_products_lsr-marine-wind.json", 1},
    {"lsr-json/nwsapiproducer_products_lsr-multiple-heavy-rain.json", 3},
    {"lsr-json/nwsapiproducer_products_lsr-no-ands.json", 1},
    {"lsr-json/nwsapiproducer_products_lsr-non-tstm-dmg.json", 1},
    {"lsr-json/nwsapiproducer_products_lsr-non-tstm.json", 1},
    {"lsr-json/nwsapiproducer_products_lsr-summary.json", 36},
    {"lsr-json/nwsapiproducer_products_lsr-tornado-old.json", 1},
    {"lsr-json/nwsapiproducer_products_lsr-tornado.json", 1},
    {"lsr-json/nwsapiproducer_products_lsr-tstm-dmg.json", 1},
    {"lsr-json/nwsapiproducer_products_lsr-tstm-wind.json", 1},
    {"lsr-json/nwsapiproducer_products_lsr-waterspout_NOTJSON.txt", 0},
    {"lsr-json/nwsapiproducer_products_lsr-wildfire.json", 2},
    {"lsr-json/nwsapiproducer_products_lsr-wind-dmg-2.json", 1},
    {"lsr-json/nwsapiproducer_products_lsr-wind-dmg.json", 1},
    {"lsr-json/nwsapiproducer_product-list-tor_EDITED.json", 0},
    {"lsr-json/nwsapiproducer_products_types_TOR_list.json", 0},
};

TEST_P(StormReportProductTests, ReadsEveryEntryOfTheProduct) {
    // Any date will do here, as it is checked just for being passed on. The same holds for the
    // office: BUF is used for all files, whatever office wrote them.
    const Date issued = utc(2025, 1, 1, 0, 0);
    const auto reports = StormReportParser::parse(productText(GetParam().file), "BUF", issued);

    // A wrong count does not end the test, because the loop below goes over what was returned and
    // does not index by the expected number.
    EXPECT_EQ(reports.size(), GetParam().reports);
    for (const auto& report : reports) {
        EXPECT_FALSE(report.event.empty());
        EXPECT_FALSE(report.location.empty());
        EXPECT_EQ(report.office, "BUF");
        EXPECT_EQ(report.productIssued, issued);
    }
}

// GoogleTest allows letters, digits and underscores in parameter names and wants them unique. The
// paths with their slashes, dots and hyphens cannot serve as they stand, hence the name generator
// as last argument.
INSTANTIATE_TEST_SUITE_P(RecordedProducts, StormReportProductTests,
                         ::testing::ValuesIn(productCases), RecordedFileName());

class StormReportRecordedTests : public RecordedDocumentTest {
protected:
    // Hands the recorded text to the parser as it is, without looking for a productText, so it
    // suits the plain text files. The office is a filler, and no issue time is given.
    static std::vector<StormReport> reportsOf(const std::string& file) {
        return StormReportParser::parse(recorded(file), "XXX", std::nullopt);
    }
};

TEST_F(StormReportRecordedTests, TraceOfSnowHasNoAmount) {
    const auto reports = reportsOf("lsr-text/pyiem_LSRREV_trace.txt");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].magnitude, 5.0);
    // The unit keeps the spelling of the product: lower case here, INCH in others.
    EXPECT_EQ(reports[0].magnitudeUnit, "inch");
    // "M  T inch": the M stands alone, so it is no kind, and the T is no number.
    EXPECT_EQ(reports[1].location, "Mt. Rose Ski Base");
    EXPECT_EQ(reports[1].magnitudeKind, std::nullopt);
    EXPECT_EQ(reports[1].magnitude, std::nullopt);
    EXPECT_EQ(reports[1].magnitudeUnit, "T inch");
    EXPECT_EQ(reports[1].time, utc(2024, 1, 20, 15, 0));
}

TEST_F(StormReportRecordedTests, SnowSquallInNewYork) {
    const auto reports = reportsOf("lsr-text/pyiem_LSRBGM_snowsquall.txt");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].event, "Snow Squall");
    EXPECT_EQ(reports[0].state, "NY");
    EXPECT_EQ(reports[0].county, "Broome");
    // The remarks mention a gust of 23 mph, but the amount is read from the magnitude column
    // alone.
    EXPECT_EQ(reports[0].magnitude, std::nullopt);
    EXPECT_EQ(reports[0].time, utc(2023, 11, 28, 15, 15));
    EXPECT_EQ(reports[0].remarks, "visibility 1/4 mile wind gust 23 mph.");
}

TEST_F(StormReportRecordedTests, SouthLatitudeIsNoCoordinate) {
    // "SST" is no zone of the table, so the time is read in New York's zone.
    const auto reports = reportsOf("lsr-text/pyiem_LSRPPG.txt");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].coordinate, std::nullopt);
    // 13:27 UTC is 08:27 in New York, which is five hours behind UTC in November.
    EXPECT_EQ(reports[0].time, utc(2025, 11, 20, 13, 27));
    EXPECT_EQ(reports[0].remarks, std::nullopt);
}

TEST_F(StormReportRecordedTests, EastLongitudeIsPositive) {
    const auto reports = reportsOf("lsr-text/pyiem_LSRGUM.txt");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].coordinate, (Coordinate{13.47, 144.78}));
    EXPECT_EQ(reports[0].time, utc(2024, 3, 31, 16, 40));
}

TEST_F(StormReportRecordedTests, BadHeaderFallsBackToNewYorkTime) {
    const auto reports = reportsOf("lsr-text/pyiem_LSRTBW_badmnd.txt");
    ASSERT_EQ(reports.size(), 1u);
    // 16:00 UTC is 11:00 in New York on this date, after the end of daylight saving time.
    EXPECT_EQ(reports[0].time, utc(2020, 11, 11, 16, 0));
    EXPECT_EQ(reports[0].remarks, "MESONET STATION 0492W 3.0 SE CAPE CORAL (WEATHERSTEM).");
}

TEST_F(StormReportRecordedTests, BrokenValuesLeaveTheirFieldsAbsent) {
    const auto notANumber = reportsOf("lsr-text/pyiem_LSRJAN_NAN.txt");
    ASSERT_EQ(notANumber.size(), 1u);
    // Amount and unit are read separately, so the unit survives a number that cannot be read.
    EXPECT_EQ(notANumber[0].magnitude, std::nullopt);
    EXPECT_EQ(notANumber[0].magnitudeUnit, "INCH");

    const auto fakeUnit = reportsOf("lsr-text/pyiem_LSRJAN_fakeunits.txt");
    ASSERT_EQ(fakeUnit.size(), 1u);
    EXPECT_EQ(fakeUnit[0].magnitude, 40.0);
    // Units are not checked against a list; whatever follows the amount is kept.
    EXPECT_EQ(fakeUnit[0].magnitudeUnit, "C");

    // The county and state are one column to the right of their places; fixed columns cut
    // them where the layout says.
    const auto shifted = reportsOf("lsr-text/pyiem_LSRPHI.txt");
    ASSERT_EQ(shifted.size(), 2u);
    // The county column is 19 characters wide: Queen Annes (11), seven spaces and the M of MD fill
    // it exactly. The state column then holds the D, three spaces and the first letter of the
    // source. The second entry of the same product is not affected.
    EXPECT_EQ(shifted[0].county, "Queen Annes       M");
    EXPECT_EQ(shifted[0].state, "D   P");
    EXPECT_EQ(shifted[1].state, "PA");
}

TEST_F(StormReportRecordedTests, CorrectedProductKeepsItsRatingsAsText) {
    const auto reports = reportsOf("lsr-text/pyiem_LSRTAE.txt");
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].time, utc(2015, 4, 19, 13, 22));
    // Amount and unit are both absent, as for F0 in the magnitude table.
    EXPECT_EQ(reports[0].magnitude, std::nullopt);
    EXPECT_EQ(reports[0].magnitudeUnit, std::nullopt);
    EXPECT_EQ(reports[2].source, "NWS STORM SURVEY");
}

TEST_F(StormReportRecordedTests, MixedCaseTextsStayAsWritten) {
    const auto reports = reportsOf("lsr-text/pyiem_mixedcase_LSRBOU.txt");
    ASSERT_EQ(reports.size(), 2u);
    // Capitals matter for the zone line and for AM or PM, but the event is passed on in the case
    // it was written in.
    EXPECT_EQ(reports[0].event, "High Wind");
    EXPECT_EQ(reports[1].event, "Heavy Snow");
    EXPECT_EQ(reports[1].magnitude, 8.8);
    EXPECT_EQ(reports[1].time, utc(2016, 11, 29, 18, 10));
    // Times inside running remarks, such as 12 AM and 11 PM, do not open a new entry: that takes
    // four digits at the start of a line.
    EXPECT_EQ(reports[1].remarks, "STORM TOTAL SINCE 12 AM, NOVEMBER 27. 1 INCH SINCE 11 PM "
                                  "NOVEMBER 28.");
}

TEST_F(StormReportRecordedTests, SummaryKeepsRepeatedEntriesInTextOrder) {
    const auto body = nlohmann::json::parse(
        recorded("lsr-json/nwsapiproducer_products_lsr-summary.json"), nullptr, false);
    // Parsing without exceptions can give a discarded value, and value() throws on anything but an
    // object, so this check has to come first.
    ASSERT_TRUE(body.is_object());
    const auto reports =
        StormReportParser::parse(body.value("productText", std::string()), "BOU", std::nullopt);

    ASSERT_EQ(reports.size(), 36u);
    EXPECT_EQ(reports.front().location, "2 N ARVADA");
    // The first report is later than the last one (12:37 against 02:00 UTC), so the result is not
    // put into ascending order of time.
    EXPECT_EQ(reports.front().time, utc(2018, 3, 27, 12, 37));
    EXPECT_EQ(reports.back().location, "2 SSW BOULDER");
    EXPECT_EQ(reports.back().time, utc(2018, 3, 27, 2, 0));
    const auto floydHill = std::count_if(reports.begin(), reports.end(), [](const auto& report) {
        return report.location == "2 NW FLOYD HILL";
    });
    // Two entries share this location and both must stay; merging them would also break the count
    // of 36.
    EXPECT_EQ(floydHill, 2);
}

} // namespace
} // namespace velmora
