/*
 * Exercises the status strip, a coloured bar with a symbol, a title, a detail text and an optional
 * action button. Content goes in through the constructor or setContent, and the results are read
 * from child widgets looked up by name. The layout tests show the strip at a fixed width and drain
 * pending events before measuring, so that geometry has settled. Others click the button to check
 * that the action runs, even when it replaces the strip's content, and thereby itself, midway.
 */
#include "Velmora/Components/StatusStrip.h"
#include "Velmora/Components/SymbolView.h"
#include "Velmora/Support/QtTestApplication.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <string>

namespace velmora {
namespace {

QString labelText(const StatusStrip& strip, const char* name) {
    return strip.findChild<QLabel*>(name)->text();
}

// The strip keeps ownership of the button, which exists even without an action, merely hidden.
QPushButton* actionButton(const StatusStrip& strip) {
    return strip.findChild<QPushButton*>("actionButton");
}

TEST(StatusStripTests, EachStyleHasItsSymbolBackgroundAndTextColour) {
    struct Case {
        StatusStrip::Style style;
        const char* symbol;
        QColor background;
        QColor foreground;
    };
    const Case cases[] = {
        {StatusStrip::Style::sample, "flask.fill", QColor::fromRgbF(1.0, 0.8, 0.3), Qt::black},
        {StatusStrip::Style::offline, "wifi.slash", QColor::fromRgbF(0.3, 0.33, 0.4), Qt::white},
        {StatusStrip::Style::problem, "exclamationmark.icloud.fill",
         QColor::fromRgbF(0.62, 0.2, 0.1), Qt::white},
    };
    StatusStrip strip;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        strip.setContent({.style = c.style, .title = "Title", .detail = "Detail"});
        // A child widget paints its palette's Window colour by itself only with this flag on, so
        // the colour check below would mean little without it.
        EXPECT_TRUE(strip.autoFillBackground());
        EXPECT_EQ(strip.palette().color(QPalette::Window), c.background);
        const auto* symbol = strip.findChild<SymbolView*>("symbol");
        EXPECT_EQ(symbol->symbol(), c.symbol);
        EXPECT_EQ(symbol->color(), c.foreground);
        EXPECT_EQ(strip.findChild<QLabel*>("title")->palette().color(QPalette::WindowText),
                  c.foreground);
        // rgb() leaves out the alpha, so a translucent detail text passes as long as its base
        // colour matches; the title is compared in full.
        EXPECT_EQ(strip.findChild<QLabel*>("detail")->palette().color(QPalette::WindowText).rgb(),
                  c.foreground.rgb());
    }
}

TEST(StatusStripTests, ShowsItsTextsAndReadsThemAsOne) {
    StatusStrip strip({.style = StatusStrip::Style::offline,
                       .title = "You're offline",
                       .detail = "Showing saved data with its age."});
    EXPECT_EQ(labelText(strip, "title"), QStringLiteral("You're offline"));
    EXPECT_EQ(labelText(strip, "detail"), QStringLiteral("Showing saved data with its age."));
    EXPECT_EQ(strip.findChild<QWidget*>("texts")->accessibleName(),
              QStringLiteral("You're offline, Showing saved data with its age."));
    EXPECT_TRUE(actionButton(strip)->isHidden());
}

TEST(StatusStripTests, EmptyDetailIsStillLaidOut) {
    StatusStrip strip({.style = StatusStrip::Style::problem, .title = "Storage problem"});
    strip.resize(600, strip.sizeHint().height());
    strip.show();
    test::drainEvents();
    // The label keeps its height without text, yet adds no trailing comma to the accessible name.
    const auto* detail = strip.findChild<QLabel*>("detail");
    EXPECT_FALSE(detail->isHidden());
    EXPECT_GT(detail->height(), 0);
    EXPECT_EQ(strip.findChild<QWidget*>("texts")->accessibleName(),
              QStringLiteral("Storage problem"));
}

// Across a 1360-point window the texts stay on one line, reaching up to the button.
TEST(StatusStripTests, TextsTakeTheWidthUpToTheButton) {
    StatusStrip strip(
        {.style = StatusStrip::Style::problem,
         .title = "The National Weather Service isn't responding",
         .detail = "Showing the last saved data. Velmora will try again automatically.",
         .action = StatusStrip::Action{"Try Again", [] {}}});
    strip.resize(1360, strip.heightForWidth(1360));
    strip.show();
    test::drainEvents();
    const auto* title = strip.findChild<QLabel*>("title");
    const auto* detail = strip.findChild<QLabel*>("detail");
    const QWidget* texts = strip.findChild<QWidget*>("texts");
    EXPECT_GT(texts->width(), 1000);
    // A label lower than two lines of its font can hold just one, so a wrapped title or detail
    // would fail here.
    EXPECT_LT(title->height(), 2 * QFontMetrics(title->font()).height());
    EXPECT_LT(detail->height(), 2 * QFontMetrics(detail->font()).height());
    EXPECT_GE(actionButton(strip)->x(), texts->geometry().right());
    // QRect::right() is x + width - 1, so a button directly beside the texts would give a
    // difference of 1; the limit of 24 leaves room for spacing.
    EXPECT_LE(actionButton(strip)->x() - texts->geometry().right(), 24);
}

TEST(StatusStripTests, ActionButtonShowsItsTitleVerbatimAndRuns) {
    int runs = 0;
    StatusStrip strip({.style = StatusStrip::Style::problem,
                       .title = "The weather service isn't responding",
                       .detail = "",
                       .action = StatusStrip::Action{"Try Again & Refresh", [&] { ++runs; }}});
    QPushButton* button = actionButton(strip);
    EXPECT_FALSE(button->isHidden());
    // QPushButton treats a single ampersand as a shortcut marker, so it must be doubled to appear
    // as one on the button.
    EXPECT_EQ(button->text(), QStringLiteral("Try Again && Refresh"));
    button->click();
    EXPECT_EQ(runs, 1);

    // Content without an action hides the button, and the pointer stays valid because the button
    // is reused.
    strip.setContent({.style = StatusStrip::Style::problem, .title = "Fixed"});
    EXPECT_TRUE(button->isHidden());
}

TEST(StatusStripTests, ActionMayReplaceTheStripContentWhileRunning) {
    StatusStrip strip;
    int runs = 0;
    // The capture is large enough to live on the heap, so a freed action is noticed.
    const std::string next = "The weather service is responding again";
    strip.setContent({.style = StatusStrip::Style::problem,
                      .title = "Couldn't save settings: disk full",
                      .action = StatusStrip::Action{"Dismiss", [&strip, &runs, next] {
                                                        strip.setContent({.title = next});
                                                        // Runs after setContent has replaced the action that
                                                        // is executing. The counter's reference is read from
                                                        // the closure, so the closure must stay alive until
                                                        // it returns.
                                                        ++runs;
                                                    }}});
    actionButton(strip)->click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(labelText(strip, "title").toStdString(), next);
}

// A start that set aside three data files names each with its folder.
TEST(StatusStripTests, ALongStorageMessageIsShownWhole) {
    const std::string folder = "/home/someone/.local/share/Velmora";
    const std::string message = "Data files couldn't be read and were set aside as "
                                "settings.unreadable-2026-12-17T18-05-23Z.json in " +
                                folder + ", locations.unreadable-2026-12-17T18-05-23Z.json in " +
                                folder + " and journal.unreadable-2026-12-17T18-05-23Z.json in " +
                                folder + "/Journal. Defaults are in use.";
    for (const int width : {500, 700, 1000}) {
        SCOPED_TRACE(width);
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* strip = new StatusStrip({.style = StatusStrip::Style::problem,
                                       .title = "Storage problem",
                                       .detail = message,
                                       .action = StatusStrip::Action{"Dismiss", [] {}}});
        layout->addWidget(strip);
        // Takes the spare height of the page, so the strip gets the height its own layout asks for
        // and a shortage would show.
        layout->addWidget(new QWidget, 1);
        page.resize(width, 600);
        page.show();
        test::drainEvents();
        const auto* detail = strip->findChild<QLabel*>("detail");
        // heightForWidth gives the height the wrapped message needs at the label's actual width;
        // any less would cut lines off.
        EXPECT_GE(detail->height(), detail->heightForWidth(detail->width()));
        // The file names and paths offer few places to break and could force the strip wider than
        // a narrow page. right() is inclusive, so the last column of a 500-wide page is 499.
        EXPECT_LE(strip->geometry().right(), page.width() - 1);
        EXPECT_GE(strip->findChild<QWidget*>("texts")->geometry().bottom(),
                  detail->geometry().bottom());
        EXPECT_GE(strip->height(), strip->findChild<QWidget*>("texts")->geometry().bottom());
    }
}

} // namespace
} // namespace velmora
