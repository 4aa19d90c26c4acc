/*
 * Checks the storm report list by itself, without an app model: a test hands it a load state and
 * an office, then reads the labels and states it displays. The cases cover which reports are
 * chosen, what replaces the list while loading, when empty or after a failure, and how amounts and
 * details are worded. Time is fixed at testNow and retries are counted by the fixture. The last
 * test sends a stored text product through the parser, so parsing and display are checked
 * together.
 */
#include "Velmora/Components/InlineState.h"
#include "Velmora/Components/SourceLine.h"
#include "Velmora/Pages/LakeEffect/ReportsSection.h"
#include "Velmora/Pages/LakeEffect/StormReportRow.h"
#include "Velmora/Support/Palettes.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/WeatherStates.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Analysis/StormReportParser.h"

#include <QLocale>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace velmora::test {
namespace {

// Makes a report from an hour before testNow with just the basic fields. County, source and
// remarks stay unset, so a test that needs them adds them itself.
StormReport report(const std::string& event, const std::string& location,
                   std::optional<double> magnitude = std::nullopt,
                   std::optional<std::string> unit = std::nullopt) {
    StormReport value;
    value.time = testNow - 3600;
    value.event = event;
    value.location = location;
    value.magnitude = magnitude;
    value.magnitudeUnit = std::move(unit);
    value.office = "BUF";
    return value;
}

// Reads the file in one go through its buffer. A file that cannot be opened gives an empty string,
// which shows up later as a wrong number of parsed reports.
std::string fixtureText(const std::string& relative) {
    std::ifstream file(std::string(VELMORA_TEST_FIXTURES) + "/" + relative);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class ReportsSectionTests : public testing::Test {
protected:
    // The callback touches the counter just when a retry runs. By then the counter, though
    // declared after the section, has been set to 0.
    ReportsSection section{[this] { ++retries; }, [] { return testNow; }};
    int retries = 0;

    // Can be called several times in a test; each call replaces the content of the same section,
    // so a later state must also clear what an earlier one displayed.
    void show(const Loadable<std::vector<StormReport>>& reports, const std::string& office = "BUF",
              UnitPreferences units = UnitPreferences::us) {
        section.setContent(reports, office, WeatherFormatter(units));
        section.show();
    }
    // Searches again on each call, because the rows belong to the content last given to show().
    QList<StormReportRow*> rows() { return section.findChildren<StormReportRow*>(); }
    bool visible(const char* name) { return shows(child<QWidget>(section, name), section); }
    InlineState::Content state() { return child<InlineState>(section, "reportsState")->content(); }
};

TEST_F(ReportsSectionTests, OnlySnowReportsShowWhenThereAreAny) {
    // Sleet counts as snow here and its mixed case is no obstacle. The two matches keep their
    // order from the input, B before D.
    show(loaded(std::vector<StormReport>{report("TSTM WND GST", "A"), report("SNOW", "B"),
                                         report("HAIL", "C"), report("Sleet", "D"),
                                         report("FLOOD", "E")}));
    const auto shown = rows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(labelText(*shown[0], "place"), "B");
    EXPECT_EQ(labelText(*shown[1], "place"), "D");
    EXPECT_FALSE(visible("otherReportsNote"));
}

TEST_F(ReportsSectionTests, WithoutSnowEveryReportShowsWithANote) {
    show(loaded(std::vector<StormReport>{report("HAIL", "A"), report("FLOOD", "B"),
                                         report("TSTM WND GST", "C")}));
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_TRUE(visible("otherReportsNote"));
    EXPECT_EQ(labelText(section, "otherReportsNote"),
              "No snow reports in this period; other report types are shown.");
}

TEST_F(ReportsSectionTests, StatesWithoutReports) {
    // Loading with no earlier value; the message must name the office passed in, CLE, and not a
    // fixed one.
    show(loading(Loadable<std::vector<StormReport>>{}), "CLE");
    EXPECT_EQ(state().kind, InlineState::Kind::loading);
    EXPECT_EQ(state().message, "Loading NWS CLE Local Storm Reports\u2026");
    EXPECT_FALSE(visible("reportsSource"));
    EXPECT_FALSE(visible("reportsCard"));

    // An empty list is an answer, not a failure: the source is named and there is nothing to
    // retry.
    show(loaded(std::vector<StormReport>{}), "BUF");
    EXPECT_EQ(state().kind, InlineState::Kind::empty);
    EXPECT_EQ(state().message,
              "NWS BUF hasn't issued any Local Storm Reports in the last 48 hours.");
    EXPECT_FALSE(state().retry);
    EXPECT_TRUE(visible("reportsSource"));

    show(failed<std::vector<StormReport>>(WeatherError::timedOut()));
    EXPECT_EQ(state().kind, InlineState::Kind::failed);
    EXPECT_EQ(state().message, "Storm reports unavailable: The weather service didn't respond");
    // Must stop the test if it fails, since calling an empty std::function throws.
    ASSERT_TRUE(state().retry);
    state().retry();
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(visible("reportsSource"));
}

TEST_F(ReportsSectionTests, AFailedReloadKeepsTheEarlierListAndMarksASavedCopy) {
    // A list loaded 20 minutes ago that already carries a 503, the reason why a saved copy was
    // used. The next step puts a failed reload on top of it.
    Loadable<std::vector<StormReport>> reports =
        loaded(std::vector<StormReport>{report("SNOW", "Hamburg")}, testNow - 1200, DataSource::nws,
               WeatherError::http(503));
    reports = failed(WeatherError::timedOut(), reports);
    show(reports, "CLE");
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_FALSE(visible("reportsState"));
    const SourceLine::Content line = child<SourceLine>(section, "reportsSource")->content();
    EXPECT_EQ(line.kind, SourceLine::Kind::report);
    EXPECT_EQ(line.detail, "NWS CLE Local Storm Reports (preliminary, may be revised)");
    EXPECT_EQ(line.time, testNow - 1200);
    // New York time holds for the Cleveland office too; the zone does not follow the machine.
    EXPECT_EQ(line.timeZone, "America/New_York");
    EXPECT_EQ(line.dataKind, DataKind::stormReports);
    // The source line keeps the 503 that explains the saved copy, not the later timeout of the
    // reload.
    EXPECT_EQ(line.fallback, WeatherError::http(503));
}

TEST_F(ReportsSectionTests, AmountsPlacesAndDetails) {
    struct Case {
        const char* name;
        StormReport report;
        UnitPreferences units;
        const char* amount;
    };
    // Snowfall is converted to the user's units: 3 in × 2.54 is 7.62, written 7.6 cm. Other
    // magnitudes keep their own number and unit, so hail stays in inches under metric, and a
    // missing unit leaves the space after the number.
    const Case cases[] = {
        {"snow in inches, US", report("SNOW", "X", 3, "INCH"), UnitPreferences::us, "3.0 in"},
        {"snow in inches, metric", report("SNOW", "X", 3, "INCH"), UnitPreferences::metric,
         "7.6 cm"},
        {"wind", report("TSTM WND GST", "X", 60, "MPH"), UnitPreferences::us, "60 mph"},
        {"fraction", report("HAIL", "X", 1.75, "INCH"), UnitPreferences::metric, "1.75 inch"},
        {"no unit", report("TSTM WND GST", "X", 60), UnitPreferences::us, "60 "},
        {"no magnitude", report("SNOW", "X"), UnitPreferences::us, "No amount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StormReportRow::amountText(c.report, WeatherFormatter(c.units)), c.amount);
    }

    StormReport hamburg = report("SNOW", "Hamburg", 3, "INCH");
    EXPECT_EQ(StormReportRow::placeText(hamburg), "Hamburg");
    EXPECT_EQ(StormReportRow::detailText(hamburg), "SNOW");
    // Filling in the optional fields one group at a time shows that absent ones leave no stray
    // comma or dot behind.
    hamburg.county = "Erie";
    hamburg.magnitudeKind = StormReport::MagnitudeKind::measured;
    hamburg.source = "TRAINED SPOTTER";
    EXPECT_EQ(StormReportRow::placeText(hamburg), "Hamburg, Erie Co.");
    EXPECT_EQ(StormReportRow::detailText(hamburg), "SNOW \u00b7 measured \u00b7 TRAINED SPOTTER");
    hamburg.magnitudeKind = StormReport::MagnitudeKind::estimated;
    EXPECT_EQ(StormReportRow::detailText(hamburg), "SNOW \u00b7 estimated \u00b7 TRAINED SPOTTER");
    // An unknown kind is left out together with its separator, so the source follows the event
    // directly.
    hamburg.magnitudeKind = StormReport::MagnitudeKind::unknown;
    EXPECT_EQ(StormReportRow::detailText(hamburg), "SNOW \u00b7 TRAINED SPOTTER");
}

TEST_F(ReportsSectionTests, OtherMagnitudesFollowTheUsersLocale) {
    // A default-constructed QLocale is the current default, kept here so it can be put back.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::string amount = StormReportRow::amountText(report("HAIL", "X", 1.75, "INCH"),
                                                          WeatherFormatter(UnitPreferences::us));
    const std::string snow = StormReportRow::amountText(report("SNOW", "X", 2.5, "INCH"),
                                                        WeatherFormatter(UnitPreferences::us));
    // The default locale is shared by the whole process, so it is restored before the checks and
    // cannot change the number format in later tests.
    QLocale::setDefault(previous);
    EXPECT_EQ(amount, "1,75 inch");
    // Snowfall goes through the formatter, whose decimal point is always ".".
    EXPECT_EQ(snow, "2.5 in");
}

// Secondary texts and dividers follow a switch between light and dark appearance.
TEST_F(ReportsSectionTests, SecondaryTextsFollowTheAppearance) {
    // Hail makes the note about other report types appear, and the remark adds its own label; snow
    // would hide the note this test reads.
    StormReport hail = report("HAIL", "A");
    hail.remarks = "Quarter size.";
    show(loaded(std::vector<StormReport>{hail}));
    // Whichever appearance the section starts with, going through both palettes forces at least
    // one real switch.
    for (const QPalette& palette : {lightPalette(), darkPalette()}) {
        section.setPalette(palette);
        const QColor secondary = Theme::secondaryLabel(palette);
        // WindowText is the role a label draws its text with, so this is the colour the user sees.
        EXPECT_EQ(child<QLabel>(section, "otherReportsNote")->palette().color(QPalette::WindowText),
                  secondary);
        EXPECT_EQ(child<QLabel>(section, "remarks")->palette().color(QPalette::WindowText),
                  secondary);
        // A divider paints the hairline of the palette it inherits.
        EXPECT_EQ(Theme::hairline(child<QWidget>(section, "divider")->palette()),
                  Theme::hairline(palette));
    }
}

// A Buffalo product as the service delivers it: three of its four reports are snow, written in
// New York time whatever the machine's zone.
TEST_F(ReportsSectionTests, BuffaloProductShowsItsSnowReports) {
    // The parser is given a time 25 minutes after testNow, the moment the section itself treats as
    // now.
    const auto reports =
        StormReportParser::parse(fixtureText("lsr/LSRBUF.txt"), "BUF", testNow + 1500);
    ASSERT_EQ(reports.size(), 4u);
    show(loaded(reports));
    const auto shown = rows();
    // The fourth report is not snow, so it is dropped because others are.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(labelText(*shown[0], "time"), "Mon 1:30 PM EST");
    // Names stay in the capitals of the product; just the "Co." is added by the row.
    EXPECT_EQ(labelText(*shown[0], "place"), "HAMBURG, ERIE Co.");
    EXPECT_EQ(labelText(*shown[0], "amount"), "14.5 in");
    EXPECT_EQ(labelText(*shown[0], "details"), "SNOW \u00b7 measured \u00b7 TRAINED SPOTTER");
    EXPECT_EQ(labelText(*shown[0], "remarks"), "STORM TOTAL SINCE 7 PM SUNDAY.");
    EXPECT_EQ(labelText(*shown[1], "place"), "ORCHARD PARK, ERIE Co.");
    // The event is "HEAVY SNOW", so snow is recognised within a longer name as well.
    EXPECT_EQ(labelText(*shown[1], "details"), "HEAVY SNOW \u00b7 estimated \u00b7 PUBLIC");
    EXPECT_EQ(labelText(*shown[2], "amount"), "0.5 in");
    // Without remarks the row has no such label at all, rather than an empty one taking up space.
    EXPECT_EQ(shown[2]->findChild<QLabel*>(QStringLiteral("remarks")), nullptr);
    EXPECT_FALSE(visible("otherReportsNote"));
}

} // namespace
} // namespace velmora::test
