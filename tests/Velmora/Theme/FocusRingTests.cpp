/*
 * Puts several controls through the same comparison: grab the pixels without focus, give the
 * focus, grab again, and require the two images to differ. Each factory function builds its
 * control on the window it is handed and returns it as a Control, and the test body walks a table
 * of those factories with a fresh window per entry. The bool parameter picks the palette, so the
 * whole table runs once per appearance.
 */
#include "Velmora/Components/ValueSlider.h"
#include "Velmora/Map/WeatherMapView.h"
#include "Velmora/Pages/Alerts/AlertListModel.h"
#include "Velmora/Pages/Alerts/AlertRowDelegate.h"
#include "Velmora/Pages/Inspector/AlertsSection.h"
#include "Velmora/Pages/Inspector/ForecastRow.h"
#include "Velmora/Support/KeyInput.h"
#include "Velmora/Support/Palettes.h"
#include "Velmora/Support/WeatherStates.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QListView>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace velmora {
namespace {

using test::testNow;

// One focusable control on a window of its own: `host` is what the window shows, `target` the
// widget that takes the focus.
struct Control {
    // The images compared are of the whole host, so a ring that a parent draws around the target
    // counts as a change too.
    QWidget* host;
    QWidget* target;
};

struct Case {
    const char* name;
    std::function<Control(QWidget& window)> make;
};

Control alertRow(QWidget& window) {
    auto* section =
        new AlertsSection([] {}, [](const WeatherAlert&) {}, [] { return testNow; }, &window);
    section->setInputs(test::inputsFor(test::weather().alerts(test::loaded(
        std::vector<WeatherAlert>{test::activeAlert("a", "Winter Weather Advisory")}))));
    // findChild gives null when no button has this object name; the test asserts on the target
    // before using it.
    return {section, section->findChild<QAbstractButton*>(QStringLiteral("alertRow"))};
}

Control forecastRow(QWidget& window) {
    ForecastPeriod period;
    period.number = 1;
    period.name = "Wednesday Night";
    period.shortForecast = "Snow Showers";
    period.temperatureC = -3;
    auto* row = new ForecastRow(period, WeatherFormatter(UnitPreferences::us), &window);
    return {row, row->findChild<QAbstractButton*>(QStringLiteral("disclosure"))};
}

Control map(QWidget& window) {
    auto* view = new WeatherMapView(&window);
    return {view, view};
}

Control slider(QWidget& window) {
    auto* view = new ValueSlider(&window);
    view->setRange(0, 12);
    return {view, view};
}

Control alertList(QWidget& window) {
    auto* rows = new AlertListModel(&window);
    rows->setAlerts({{test::activeAlert("a", "Lake Effect Snow Warning"), std::nullopt, "Buffalo"},
                     {test::activeAlert("b", "Winter Weather Advisory"), std::nullopt, ""}});
    auto* list = new QListView(&window);
    // Neither setModel nor setItemDelegate takes ownership, so the model is handed the window and
    // the delegate the list when they are made.
    list->setModel(rows);
    list->setItemDelegate(new AlertRowDelegate(*rows, list->viewport(), list));
    return {list, list};
}

class FocusRing : public testing::TestWithParam<bool> {
protected:
    // GetParam is valid only while a parameterised test runs; true means dark.
    static QPalette palette() { return GetParam() ? test::darkPalette() : test::lightPalette(); }
};

// A control that takes the focus looks different at once, in either appearance.
TEST_P(FocusRing, EveryFocusableControlChangesPixelsWhenItTakesTheFocus) {
    const Case cases[] = {{"alert row", alertRow},
                          {"forecast row", forecastRow},
                          {"map", map},
                          {"radar slider", slider},
                          {"alerts list", alertList}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        // Set before the control is made, so the control is built under the palette being tested.
        window.setPalette(palette());
        auto* layout = new QVBoxLayout(&window);
        const Control control = c.make(window);
        ASSERT_NE(control.target, nullptr);
        layout->addWidget(control.host);
        window.resize(360, 260);
        test::activate(window);
        // Showing the window may already have focused a control. With that focus left in place
        // both images would show the ring and be equal.
        if (QWidget* focused = QApplication::focusWidget()) {
            focused->clearFocus();
        }
        test::drainEvents();
        const QImage before = control.host->grab().toImage();
        // The reason travels in the focus event, so a control that draws its ring only for
        // keyboard focus draws it here as well.
        control.target->setFocus(Qt::TabFocusReason);
        test::drainEvents();
        // Tells a refused focus from a missing ring, since either would leave the images equal.
        ASSERT_TRUE(control.target->hasFocus());
        EXPECT_NE(control.host->grab().toImage(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Appearances, FocusRing, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             // Becomes the suffix of the test name, so it may hold only letters,
                             // digits and underscores.
                             return info.param ? "dark" : "light";
                         });

} // namespace
} // namespace velmora
