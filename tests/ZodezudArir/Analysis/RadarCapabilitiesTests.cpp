/*
 * Checks how radar times are read from a WMS capabilities document and how they feed the choice of
 * loop frames. parseTimeList turns the text of a time dimension into sorted, distinct dates, and
 * times finds the dimension that serves a wanted layer. Small documents built from string pieces
 * cover the rules one by one, while recorded ones confirm them on real data. Incomplete or foreign
 * input is expected to give fewer times or none, not an exception. Several tests pass the result
 * on to RadarTimeline, because gaps and caps in the times change which frames are shown.
 */
#include "ZodezudArir/Analysis/RadarCapabilities.h"
#include "ZodezudArir/Models/RadarTimeline.h"
#include "ZodezudArir/Support/RecordedDocumentTest.h"
#include "ZodezudArir/Support/TestDates.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace velmora {
namespace {

constexpr std::string_view radarLayer = "conus_bref_qcd";
const std::string realCapabilities =
    "wms/pynwsradar_opengeo_klwx_WMS130_GetCapabilities_2021-02-21.xml";

// Frames from the last hour, at least five minutes apart. The tests below show the choice working
// back from the newest time.
std::vector<Date> loopFrames(const std::vector<Date>& times) {
    return RadarTimeline::selectFrames(times, 3600, 300);
}

// ASSERT cannot be used in a function that returns a value. If the text is absent, the check
// records the failure and erase then throws for the position npos, so the test does not go on with
// an unchanged document.
std::string withoutText(std::string text, std::string_view removed) {
    const auto position = text.find(removed);
    EXPECT_NE(position, std::string::npos) << removed;
    return text.erase(position, removed.size());
}

// A capabilities document whose top layer holds `layers`.
std::string capabilities(std::string_view layers) {
    return "<?xml version=\"1.0\"?><WMS_Capabilities version=\"1.3.0\"><Capability><Layer>" +
           std::string(layers) + "</Layer></Capability></WMS_Capabilities>";
}

// The text goes in unescaped, which lets a test place an entity reference inside the dimension.
std::string timeDimension(std::string_view times) {
    return "<Dimension name=\"time\" units=\"ISO8601\">" + std::string(times) + "</Dimension>";
}

// Three times an hour apart, so the date that comes back tells which dimension was used.
const std::string wantedTime = "2025-01-09T13:00:00Z";
const std::string otherTime = "2025-01-09T12:00:00Z";
const std::string parentTime = "2025-01-09T11:00:00Z";

// Items are separated by commas, and a range is start/end/period. The result is sorted without
// repeats, and an item that cannot be used is left out without spoiling its neighbours.
TEST(RadarCapabilitiesTests, TimeListReadsInstantsAndRanges) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Date> expected;
    };
    const Date six = utc(2025, 1, 9, 18, 0);
    // The end belongs to a range only when a step lands on it: 18:00 to 18:12 by five minutes
    // stops at 18:10. In the overlap case, 18:10, 18:00 to 18:10, 18:05 to 18:15 and 18:10 again
    // merge into four dates, 18:00 to 18:15. A date without a time of day is unreadable, and an
    // empty part between slashes is ignored.
    const Case cases[] = {
        {"instants with spaces around the comma",
         "2025-01-09T18:00:00Z , \n 2025-01-09T18:05:00.000Z",
         {six, utc(2025, 1, 9, 18, 5)}},
        {"range with its end included", "2025-01-09T18:00:00Z/2025-01-09T19:00:00Z/PT5M",
         steps(six, utc(2025, 1, 9, 19, 0), 300)},
        {"period under a minute", "2025-01-09T18:00:00Z/2025-01-09T19:00:00Z/PT30S", {}},
        {"start after end", "2025-01-09T19:00:00Z/2025-01-09T18:00:00Z/PT5M", {}},
        {"end between two steps",
         "2025-01-09T18:00:00Z/2025-01-09T18:12:00Z/PT5M",
         {six, utc(2025, 1, 9, 18, 5), utc(2025, 1, 9, 18, 10)}},
        {"overlaps and repeats count once",
         "2025-01-09T18:10:00Z,2025-01-09T18:00:00Z/2025-01-09T18:10:00Z/PT5M,"
         "2025-01-09T18:05:00Z/2025-01-09T18:15:00Z/PT5M,2025-01-09T18:10:00Z",
         steps(six, utc(2025, 1, 9, 18, 15), 300)},
        {"start and end without a period", "2025-01-09T18:00:00Z/2025-01-09T19:00:00Z", {}},
        {"doubled slash", "2025-01-09T18:00:00Z//2025-01-09T18:10:00Z/PT5M",
         steps(six, utc(2025, 1, 9, 18, 10), 300)},
        {"unreadable items are skipped", "yesterday,,2025-01-09,2025-01-09T18:00:00Z,", {six}},
        {"empty", "", {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(RadarCapabilities::parseTimeList(testCase.text), testCase.expected);
    }
}

// Three days by the minute would be 4321 dates. The cap applies to the ranges together, not to
// each one, so the first range uses it up, and the later instant makes 2001.
TEST(RadarCapabilitiesTests, RangesStopAtTwoThousandDates) {
    const auto dates = RadarCapabilities::parseTimeList(
        "2025-01-06T00:00:00Z/2025-01-09T00:00:00Z/PT1M,2025-01-09T00:00:00Z/"
        "2025-01-09T01:00:00Z/PT1M,2025-02-01T00:00:00Z");

    // The second range adds nothing, yet a single instant is still listed.
    ASSERT_EQ(dates.size(), 2001u);
    EXPECT_EQ(dates.front(), utc(2025, 1, 6, 0, 0));
    // The range is cut at its far end: the earliest 2000 dates stay, up to 2025-01-07 09:19.
    EXPECT_EQ(dates[1999], utc(2025, 1, 6, 0, 0) + 1999 * 60);
    EXPECT_EQ(dates.back(), utc(2025, 2, 1, 0, 0));
}

// A layer's own dimension comes first, the last one if it has several, then the one inherited from
// its parent. If neither exists, or the layer is missing, the first dimension in the document
// serves.
TEST(RadarCapabilitiesTests, ChoosesTheWantedLayersTimeDimension) {
    struct Case {
        const char* name;
        std::string document;
        std::vector<Date> expected;
    };
    const auto layer = [](std::string_view name, std::string_view content) {
        return "<Layer><Name>" + std::string(name) + "</Name>" + std::string(content) + "</Layer>";
    };
    const Date wanted = utc(2025, 1, 9, 13, 0);
    const Date other = utc(2025, 1, 9, 12, 0);
    const Date parent = utc(2025, 1, 9, 11, 0);
    // Where a case expects nothing, the document has no other dimension to fall back on, so the
    // result shows that the element was not recognised. Names must match exactly, including case
    // and prefix.
    const Case cases[] = {
        {"own dimension after another layer's",
         capabilities(layer("conus_cref_qcd", timeDimension(otherTime)) +
                      layer("conus_bref_qcd", timeDimension(wantedTime))),
         {wanted}},
        {"dimension before the name",
         capabilities(layer("conus_cref_qcd", timeDimension(otherTime)) + "<Layer>" +
                      timeDimension(wantedTime) + "<Name>conus_bref_qcd</Name></Layer>"),
         {wanted}},
        {"only the other layer has one",
         capabilities(layer("conus_bref_qcd", "") +
                      layer("conus_cref_qcd", timeDimension(otherTime))),
         {other}},
        {"wanted layer missing",
         capabilities(layer("a", timeDimension(otherTime)) + layer("b", timeDimension(wantedTime))),
         {other}},
        {"parent without a name passes its dimension down",
         capabilities(timeDimension(parentTime) +
                      layer("conus_cref_qcd", timeDimension(otherTime)) +
                      layer("conus_bref_qcd", "")),
         {parent}},
        {"own dimension wins over the parent's",
         capabilities(timeDimension(parentTime) +
                      layer("conus_bref_qcd", timeDimension(wantedTime))),
         {wanted}},
        {"last of several own dimensions",
         capabilities(
             layer("conus_bref_qcd", timeDimension(otherTime) + timeDimension(wantedTime))),
         {wanted}},
        {"WMS 1.1 Extent",
         capabilities(layer("conus_bref_qcd", "<Extent name=\"time\">" + wantedTime + "</Extent>")),
         {wanted}},
        {"a style's name is no layer name",
         capabilities(layer("conus_cref_qcd", "<Style><Name>conus_bref_qcd</Name></Style>" +
                                                  timeDimension(otherTime)) +
                      layer("conus_bref_qcd", timeDimension(wantedTime))),
         {wanted}},
        {"lower-case element name",
         capabilities(
             layer("conus_bref_qcd", "<dimension name=\"time\">" + wantedTime + "</dimension>")),
         {}},
        {"capital TIME",
         capabilities(
             layer("conus_bref_qcd", "<Dimension name=\"TIME\">" + wantedTime + "</Dimension>")),
         {}},
        {"prefixed element name",
         capabilities(layer("conus_bref_qcd",
                            "<wms:Dimension name=\"time\">" + wantedTime + "</wms:Dimension>")),
         {}},
        {"CDATA is not character data",
         capabilities(layer("conus_bref_qcd",
                            "<Dimension name=\"time\"><![CDATA[" + wantedTime + "]]></Dimension>")),
         {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(RadarCapabilities::times(testCase.document, radarLayer), testCase.expected);
    }
}

// Each body except the empty one and the plain text contains dimension markup, at least in part.
// It must not count when the document does not start as markup or when the dimension's end tag is
// incomplete.
TEST(RadarCapabilitiesTests, DocumentsThatAreNotCapabilitiesGiveNoTimes) {
    const std::string document =
        capabilities("<Layer><Name>conus_bref_qcd</Name>" + timeDimension(wantedTime) + "</Layer>");
    struct Case {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"empty", ""},
        {"plain text", "Service Unavailable"},
        {"JSON", "{\"error\": \"" + timeDimension(wantedTime) + "\"}"},
        {"text before the markup", "Error: " + document},
        {"cut inside the time dimension", document.substr(0, document.find("13:00:00Z"))},
        {"cut inside the end tag", document.substr(0, document.find("</Dimension>") + 5)},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_TRUE(RadarCapabilities::times(testCase.body, radarLayer).empty());
    }
}

// A dimension counts from its end tag on, without waiting for its layer or the document to close.
// Until the wanted layer's dimension is complete, the other layer's times stand in.
TEST(RadarCapabilitiesTests, CutOffDocumentKeepsWhatWasReadBeforeTheCut) {
    const std::string document = capabilities(
        "<Layer><Name>conus_cref_qcd</Name>" + timeDimension(otherTime) +
        "</Layer><Layer><Name>conus_bref_qcd</Name>" + timeDimension(wantedTime) + "</Layer>");
    // Cuts just behind the given occurrence. Each search begins where the previous match ended, so
    // the second "</Dimension>" is the wanted layer's.
    const auto cutAfter = [&](std::string_view text, std::size_t occurrence = 1) {
        std::size_t position = 0;
        for (std::size_t found = 0; found < occurrence; ++found) {
            position = document.find(text, position) + text.size();
        }
        return document.substr(0, position);
    };
    struct Case {
        const char* name;
        std::string body;
        std::vector<Date> expected;
    };
    // The last case closes Capability while a Layer is still open. The parser fails there, but the
    // times read before that point are kept.
    const Case cases[] = {
        {"after the other layer's dimension", cutAfter("</Dimension>"), {utc(2025, 1, 9, 12, 0)}},
        {"inside the wanted layer's dimension",
         cutAfter("2025-01-09T13"),
         {utc(2025, 1, 9, 12, 0)}},
        {"right after the wanted layer's dimension",
         cutAfter("</Dimension>", 2),
         {utc(2025, 1, 9, 13, 0)}},
        {"after the wanted layer closed", cutAfter("</Layer>", 2), {utc(2025, 1, 9, 13, 0)}},
        {"before a mismatched end tag",
         cutAfter("</Dimension>", 2) + "</Capability>",
         {utc(2025, 1, 9, 13, 0)}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(RadarCapabilities::times(testCase.body, radarLayer), testCase.expected);
    }
}

TEST(RadarCapabilitiesTests, ExternalEntitiesAreNeverLoaded) {
    const auto path = std::filesystem::temp_directory_path() / "velmora-radar-entity-times.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // document is parsed.
    std::ofstream(path) << wantedTime;
    // The file holds a valid time. If the parser followed the entity, the dimension would contain
    // it and one date would come back, so an empty result proves that it was not read.
    const std::string document =
        "<?xml version=\"1.0\"?><!DOCTYPE WMS_Capabilities [<!ENTITY "
        "times SYSTEM \"file://" +
        path.string() + "\">]>" +
        capabilities("<Layer><Name>conus_bref_qcd</Name>" + timeDimension("&times;") + "</Layer>");

    const auto times = RadarCapabilities::times(document, radarLayer);
    std::filesystem::remove(path);

    EXPECT_TRUE(times.empty());
}

TEST(RadarCapabilitiesTests, HandMadeConusDocumentOffersTwoMinuteSteps) {
    const auto times = RadarCapabilities::times(handMadeCapabilities(), radarLayer);

    const Date newest = utc(2025, 1, 9, 13, 0);
    // From 11:48 to 13:00 by two minutes, 37 times in all.
    EXPECT_EQ(times, steps(utc(2025, 1, 9, 11, 48), newest, 120));
    // Every third time, six minutes apart, back to exactly an hour before the newest.
    EXPECT_EQ(loopFrames(times), steps(newest - 3600, newest, 360));
}

// Going back from 13:00, the next frame would be 12:54. With that gone, 12:56 is only four minutes
// away, so 12:52 is taken, and the six-minute steps continue from there down to 12:04. The next
// step, 11:58, is more than an hour before the newest.
TEST(RadarCapabilitiesTests, MissingTimeShiftsTheLoopFrames) {
    const auto times = RadarCapabilities::times(
        withoutText(handMadeCapabilities(), "2025-01-09T12:54:00.000Z,"), radarLayer);

    // One fewer than the 37 of the full document.
    ASSERT_EQ(times.size(), 36u);
    const Date newest = utc(2025, 1, 9, 13, 0);
    std::vector<Date> expected = steps(utc(2025, 1, 9, 12, 4), utc(2025, 1, 9, 12, 52), 360);
    expected.push_back(newest);
    EXPECT_EQ(loopFrames(times), expected);
}

// The cap keeps the start of the range, so the newest time known is 1999 steps of two minutes
// after it, 2025-01-03 18:38, and not the range's end on 9 January. The loop covers the hour
// before that time.
TEST(RadarCapabilitiesTests, LongRangeInTheDocumentIsCappedBeforeFrameChoice) {
    const std::string document =
        capabilities("<Layer><Name>conus_bref_qcd</Name>" +
                     timeDimension("2025-01-01T00:00:00Z/2025-01-09T13:00:00Z/PT2M") + "</Layer>");

    const auto times = RadarCapabilities::times(document, radarLayer);

    ASSERT_EQ(times.size(), 2000u);
    const Date last = utc(2025, 1, 1, 0, 0) + 1999 * 120;
    EXPECT_EQ(times.back(), last);
    EXPECT_EQ(loopFrames(times), steps(last - 3600, last, 360));
}

class RadarCapabilitiesRecordedTests : public RecordedDocumentTest {};

TEST_F(RadarCapabilitiesRecordedTests, SingleRadarWorkspaceLendsItsFirstTimeDimension) {
    // The KLWX workspace has no conus_bref_qcd layer: its first layer's times serve.
    const auto times = RadarCapabilities::times(recorded(realCapabilities), radarLayer);

    ASSERT_EQ(times.size(), 17u);
    EXPECT_EQ(times.front(), utc(2021, 2, 21, 10, 29, 40));
    EXPECT_EQ(times.back(), utc(2021, 2, 21, 12, 21, 11));
    const auto frames = loopFrames(times);
    ASSERT_EQ(frames.size(), 9u);
    // The hour reaches back to 11:21:11, and the earliest frame chosen lies inside it.
    EXPECT_EQ(frames.front(), utc(2021, 2, 21, 11, 25, 18));
    EXPECT_EQ(frames.back(), times.back());
}

// Since this layer exists in the document, its own three times are used and not the 17 that the
// fallback gives.
TEST_F(RadarCapabilitiesRecordedTests, NamedLayerUsesItsOwnTimes) {
    const std::vector<Date> recordedTimes = {
        utc(2021, 2, 21, 12, 7, 17), utc(2021, 2, 21, 12, 14, 16), utc(2021, 2, 21, 12, 21, 11)};
    EXPECT_EQ(RadarCapabilities::times(recorded(realCapabilities), "klwx_bref_raw"), recordedTimes);

    auto extended = recordedTimes;
    // The edited recording offers one further time, ten minutes after the last.
    extended.push_back(utc(2021, 2, 21, 12, 31, 11));
    EXPECT_EQ(RadarCapabilities::times(
                  recorded("wms/pynwsradar_opengeo_klwx_WMS130_GetCapabilities_extra_dimension_"
                           "EDITED.xml"),
                  "klwx_bref_raw"),
              extended);
}

// The first cut ends just before the end tag, so the dimension is still open and gives nothing.
TEST_F(RadarCapabilitiesRecordedTests, CutOffRealDocument) {
    const std::string document = recorded(realCapabilities);
    const auto firstDimensionEnd = document.find("</Dimension>");
    ASSERT_NE(firstDimensionEnd, std::string::npos);

    EXPECT_TRUE(
        RadarCapabilities::times(document.substr(0, firstDimensionEnd), radarLayer).empty());
    // The end tag is 12 characters long; including it completes the dimension, and its 17 times
    // appear.
    EXPECT_EQ(
        RadarCapabilities::times(document.substr(0, firstDimensionEnd + 12), radarLayer).size(),
        17u);
    // The whole document gives three times for this layer. Getting 17 from the first half means
    // that its own dimension was not reached and the first one served instead.
    EXPECT_EQ(
        RadarCapabilities::times(document.substr(0, document.size() / 2), "klwx_bref_raw").size(),
        17u);
}

// A web page in place of the document is treated as offering no times.
TEST_F(RadarCapabilitiesRecordedTests, ErrorPageGivesNoTimes) {
    EXPECT_TRUE(RadarCapabilities::times(recorded("wms/pynwsradar_opengeo_error.html"), radarLayer)
                    .empty());
}

} // namespace
} // namespace velmora
