/*
 * Tests the line that tells where a value came from and how old it is. The fixture gives the line
 * a clock that reads a test-owned variable, so a test sets the time, sets content or fires the
 * line's timer, and then takes a snapshot of the child widgets. Text is assembled from kind,
 * detail, time with age, and suffixes, while the dot and text colours follow the age, measured
 * against limits that depend on the data kind. Conversion between kinds and their strings is
 * checked separately at the end.
 */
#include "Velmora/Components/SourceLine.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Theme/Theme.h"

#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>

namespace velmora {
namespace {

// 2024-01-15 18:40 UTC, 1:40 PM in New York.
const Date issued(727036800);

// Snapshot of what the line displays, copied out of its widgets so that later changes to the line
// don't affect it. The dot's colour is filled in even when the dot is hidden, so it means
// something only when dot is true.
struct Shown {
    std::string text;
    bool badge;
    bool dot;
    QColor dotColor;
    QColor textColor;
    QString accessibleName;
};

class SourceLineTests : public testing::Test {
protected:
    // Declared ahead of line because members are initialised in declaration order and line's clock
    // reads this one.
    Date now = issued;
    SourceLine line{SourceLine::Content{}, nullptr, [this] { return now; }};

    Shown shown() const {
        const auto* dot = line.findChild<QWidget*>("freshnessDot");
        const auto* text = line.findChild<QLabel*>("text");
        return {text->text().toStdString(),
                !line.findChild<QLabel*>("sampleBadge")->isHidden(),
                !dot->isHidden(),
                dot->palette().color(QPalette::Window),
                text->palette().color(QPalette::WindowText),
                line.accessibleName()};
    }

    QColor staleColor() const { return Theme::stale().resolved(line.palette()); }
    QColor secondaryColor() const { return Theme::secondaryLabel(line.palette()); }

    // Invokes the timer's timeout signal by name, so whatever is connected to it runs without
    // waiting for real time to pass. A failed ASSERT here leaves just this helper; the calling
    // test carries on.
    void fireTimer() {
        auto* timer = line.findChild<QTimer*>();
        ASSERT_NE(timer, nullptr);
        QMetaObject::invokeMethod(timer, "timeout");
    }
};

TEST_F(SourceLineTests, TextJoinsItsPartsAndAppendsTheSuffixesInOrder) {
    struct Case {
        const char* name;
        SourceLine::Content content;
        double ageSeconds;
        std::string text;
    };
    // Ages are seconds since the issue time. Three hours, 10800 seconds, makes an observation
    // stale, and the stale suffix then comes before the saved-copy one; a 60-second-old report
    // with a fallback gets the saved-copy suffix alone. Ages below zero mean the time lies ahead
    // of the clock: -60.5 still reads as just now, -61 as in the future. Without a time, the age
    // of 99999 has no effect.
    const Case cases[] = {
        {"forecast without detail, two hours old",
         {.kind = SourceLine::Kind::forecast,
          .time = issued,
          .timeZone = "America/New_York",
          .dataKind = DataKind::forecast},
         7200,
         "NWS forecast \u00B7 1:40 PM EST (2 hr ago)"},
        {"no time: kind and detail only",
         {.kind = SourceLine::Kind::official,
          .detail = "NWS alerts for this point",
          .timeZone = "America/New_York",
          .dataKind = DataKind::alerts},
         99999,
         "Official \u00B7 NWS alerts for this point"},
        {"empty detail leaves no empty part",
         {.kind = SourceLine::Kind::observed,
          .detail = "",
          .time = issued,
          .timeZone = "America/New_York",
          .dataKind = DataKind::observation},
         600,
         "Observed \u00B7 1:40 PM EST (10 min ago)"},
        {"stale observation from a failed refresh",
         {.kind = SourceLine::Kind::observed,
          .detail = "KBUF Buffalo Niagara International",
          .time = issued,
          .timeZone = "America/New_York",
          .dataKind = DataKind::observation,
          .fallback = WeatherError::offline()},
         3 * 3600,
         "Observed \u00B7 KBUF Buffalo Niagara International \u00B7 1:40 PM EST (3 hr ago) "
         "\u00B7 Stale \u00B7 Saved copy, couldn't update"},
        {"fallback on fresh data has no stale suffix",
         {.kind = SourceLine::Kind::report,
          .time = issued,
          .timeZone = "America/New_York",
          .dataKind = DataKind::stormReports,
          .fallback = WeatherError::timedOut()},
         60,
         "Preliminary report \u00B7 1:40 PM EST (1 min ago) \u00B7 Saved copy, couldn't update"},
        {"old time without data kind is never stale",
         {.kind = SourceLine::Kind::personal, .time = issued, .timeZone = "America/Chicago"},
         5 * 86400,
         "Your measurement \u00B7 12:40 PM CST (5 days ago)"},
        {"61 seconds ahead is in the future",
         {.kind = SourceLine::Kind::calculated,
          .time = issued,
          .timeZone = "America/New_York",
          .dataKind = DataKind::observation},
         -61,
         "Calculated \u00B7 1:40 PM EST (in the future)"},
        {"60 seconds ahead is just now",
         {.kind = SourceLine::Kind::calculated,
          .time = issued,
          .timeZone = "America/New_York",
          .dataKind = DataKind::observation},
         -60.5,
         "Calculated \u00B7 1:40 PM EST (just now)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock moves first because setContent works out the age text from it.
        now = issued + c.ageSeconds;
        line.setContent(c.content);
        EXPECT_EQ(shown().text, c.text);
    }
}

TEST_F(SourceLineTests, LeadingMarkAndColoursFollowSourceAndFreshness) {
    struct Case {
        const char* name;
        DataSource source;
        std::optional<DataKind> dataKind;
        bool hasTime;
        double ageSeconds;
        bool badge;
        bool dot;
        const AdaptiveColor* dotColor;
        bool staleText;
    };
    // Limits differ by data kind: 900 seconds makes alerts stale, while a forecast of 21600
    // seconds is merely aging. A null dotColor goes with the rows that show no dot. The sample row
    // of 9000 seconds hides the dot but keeps the stale text colour and suffix, so the badge
    // replaces just the mark.
    const Case cases[] = {
        {"fresh observation", DataSource::nws, DataKind::observation, true, 0, false, true,
         &Theme::fresh(), false},
        {"aging forecast", DataSource::nws, DataKind::forecast, true, 21600, false, true,
         &Theme::aging(), false},
        {"stale alerts", DataSource::nws, DataKind::alerts, true, 900, false, true, &Theme::stale(),
         true},
        {"no data kind: no dot", DataSource::ncep, std::nullopt, true, 99999, false, false, nullptr,
         false},
        {"no time: no dot", DataSource::nws, DataKind::observation, false, 0, false, false, nullptr,
         false},
        {"sample replaces the dot, stale text stays", DataSource::sample, DataKind::observation,
         true, 9000, true, false, nullptr, true},
        {"sample without time still shows the badge", DataSource::sample, std::nullopt, false, 0,
         true, false, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        now = issued + c.ageSeconds;
        line.setContent({.kind = SourceLine::Kind::observed,
                         .time = c.hasTime ? std::optional(issued) : std::nullopt,
                         .timeZone = "America/New_York",
                         .dataKind = c.dataKind,
                         .source = c.source});
        const Shown s = shown();
        EXPECT_EQ(s.badge, c.badge);
        EXPECT_EQ(s.dot, c.dot);
        if (c.dotColor != nullptr) {
            EXPECT_EQ(s.dotColor, c.dotColor->resolved(line.palette()));
        }
        EXPECT_EQ(s.textColor, c.staleText ? staleColor() : secondaryColor());
        EXPECT_EQ(s.text.ends_with(" \u00B7 Stale"), c.staleText);
        const QString text = QString::fromStdString(s.text);
        EXPECT_EQ(s.accessibleName, c.badge ? QStringLiteral("SAMPLE, ") + text : text);
    }
}

TEST_F(SourceLineTests, AgeAndFreshnessMoveOnWithTheTimerAlone) {
    line.setContent({.kind = SourceLine::Kind::observed,
                     .detail = "KBUF",
                     .time = issued,
                     .timeZone = "America/New_York",
                     .dataKind = DataKind::observation});
    auto* timer = line.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 30'000);

    // 4499 seconds is just under 1.25 hours: still fresh, and the age is given as 1 hr.
    now = issued + 4499;
    fireTimer();
    EXPECT_EQ(shown().dotColor, Theme::fresh().resolved(line.palette()));
    EXPECT_EQ(shown().text, "Observed \u00B7 KBUF \u00B7 1:40 PM EST (1 hr ago)");

    // By 4529 seconds the observation is aging, which changes the dot but not the text colour. The
    // extra 29 seconds stay within one 30-second timer period.
    now = issued + 4500 + 29;
    fireTimer();
    EXPECT_EQ(shown().dotColor, Theme::aging().resolved(line.palette()));
    EXPECT_EQ(shown().textColor, secondaryColor());

    // 9000 seconds is 2.5 hours, shown as 2 hr rather than rounded up. At this age both the dot
    // and the text turn stale.
    now = issued + 9000;
    fireTimer();
    EXPECT_EQ(shown().dotColor, staleColor());
    EXPECT_EQ(shown().textColor, staleColor());
    EXPECT_EQ(shown().text, "Observed \u00B7 KBUF \u00B7 1:40 PM EST (2 hr ago) \u00B7 Stale");
}

TEST_F(SourceLineTests, TextIsShownVerbatim) {
    line.setContent({.kind = SourceLine::Kind::observed, .detail = "<b>KBUF</b> & co"});
    const auto* text = line.findChild<QLabel*>("text");
    // A QLabel left on its automatic format would take the bold tags as markup and drop them from
    // view.
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(text->text().toStdString(), "Observed \u00B7 <b>KBUF</b> & co");
}

TEST(SourceLineKindTests, RawValuesReadBackExactly) {
    struct Case {
        SourceLine::Kind kind;
        const char* raw;
    };
    const Case cases[] = {
        {SourceLine::Kind::observed, "Observed"},
        {SourceLine::Kind::forecast, "NWS forecast"},
        {SourceLine::Kind::calculated, "Calculated"},
        {SourceLine::Kind::official, "Official"},
        {SourceLine::Kind::report, "Preliminary report"},
        {SourceLine::Kind::personal, "Your measurement"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(rawValue(c.kind), c.raw);
        EXPECT_EQ(sourceLineKindFromRaw(c.raw), c.kind);
    }
    // Near misses are refused rather than corrected: wrong case, a doubled space, a leading space,
    // a shortened name and an empty string all give no kind.
    for (const char* other : {"observed", "NWS  forecast", " Official", "Report", ""}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(sourceLineKindFromRaw(other), std::nullopt);
    }
}

} // namespace
} // namespace velmora
