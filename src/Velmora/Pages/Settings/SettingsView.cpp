/*
 * Fills the settings tabs with controls and ties each one to the model in both directions. A
 * user's change goes through updateSettings with a small function that edits one field. The way
 * back starts at settingsChanged, which makes showSettings run every refresher registered through
 * follow. Refreshers either block the control's signals or rely on signals that only user input
 * raises, so showing a value does not store it again. Sample mode is kept outside the settings and
 * follows its own signal.
 */
#include "Velmora/Pages/Settings/SettingsView.h"

#include "Velmora/App/AppModel.h"
#include "Velmora/Components/CaptionLabel.h"
#include "Velmora/Components/NumberText.h"
#include "Velmora/Components/PlainLabel.h"
#include "Velmora/App/ServiceCredits.h"
#include "Velmora/Theme/Icons.h"
#include "ZodezudArir/Networking/CurlURL.h"
#include "ZodezudArir/Providers/NCEPRadarService.h"
#include "ZodezudArir/Providers/NWSService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora {
namespace {

constexpr QSize windowSize(520, 440);
// Sliders move in thousandths, which is continuous for a pointer.
constexpr double sliderScale = 1000;

// Rounds to the nearest step instead of cutting off, so a product just below a whole number does
// not lose one. 0.2 becomes 200 and 0.9 becomes 900.
int sliderPosition(double value) {
    return static_cast<int>(std::lround(value * sliderScale));
}

// An address that cannot be parsed is shown whole; one that parses but has no host gives an empty
// text. The view is copied into a string first because it need not end in a null character.
QString hostOf(std::string_view address) {
    CurlURL url;
    if (!url.set(CURLUPART_URL, std::string(address))) {
        return QString::fromUtf8(address.data(), static_cast<int>(address.size()));
    }
    return QString::fromStdString(url.get(CURLUPART_HOST).value_or(""));
}

// The parent may be null, as for the sections of the Data tab; those get their parent when the box
// is added to the tab's layout.
QGroupBox* section(QWidget* parent, const char* title, const char* name) {
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Constructing the form with a widget installs it as that widget's layout, so the widget must not
// have a layout yet. The helpers that add rows rely on this to find the parent for their controls.
QFormLayout* formOf(QWidget* widget) {
    auto* form = new QFormLayout(widget);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

} // namespace

SettingsView::SettingsView(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("settingsView"));
    setFixedSize(windowSize);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    // The builders return pages without a parent; addTab takes ownership of them.
    tabs->addTab(buildUnits(), Icons::icon("ruler"), QStringLiteral("Units"));
    tabs->addTab(buildMap(), Icons::icon("map"), QStringLiteral("Map"));
    tabs->addTab(buildData(), Icons::icon("antenna.radiowaves.left.and.right"),
                 QStringLiteral("Data"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    // No first call to showSettings is needed, because follow has already shown each value while
    // the tabs were built.
    connect(&model_, &AppModel::settingsChanged, this, &SettingsView::showSettings);
}

QString SettingsView::identificationFooter(const std::string& userAgent) {
    return QStringLiteral("The NWS asks apps to identify themselves. Velmora sends \u201C") +
           QString::fromStdString(userAgent) +
           QStringLiteral("\u201D. Adding a contact is optional; the NWS uses it only to reach "
                          "you if requests from this computer cause a problem.");
}

// The hosts come from the addresses the services define, so the credits change along with them.
// The order here also decides the numbers in the label names that buildSources gives out.
std::vector<QString> SettingsView::sourceLines() {
    return {QStringLiteral("Forecasts, observations, alerts and storm reports: NOAA/National "
                           "Weather Service (") +
                hostOf(NWSService::base) + QStringLiteral("), US Government open data."),
            QStringLiteral("Radar: NOAA/NWS NCEP MRMS base reflectivity mosaic (") +
                hostOf(NCEPRadarService::endpoint) + QStringLiteral(")."),
            QStringLiteral("Map: ") +
                QString::fromStdString(ServiceCredits::map("OpenStreetMap contributors")) +
                QStringLiteral(". Place search: ") +
                QString::fromStdString(ServiceCredits::placeSearch()) + QStringLiteral(".")};
}

QWidget* SettingsView::buildUnits() {
    auto* tab = new QWidget;
    QFormLayout* form = formOf(tab);
    using Units = UnitPreferences;
    addPicker<Units::Temperature>(*form, "Temperature", "temperaturePicker",
                                  {{"Fahrenheit (\u00B0F)", Units::Temperature::fahrenheit},
                                   {"Celsius (\u00B0C)", Units::Temperature::celsius}},
                                  &Units::temperature);
    addPicker<Units::Speed>(*form, "Wind speed", "speedPicker",
                            {{"Miles per hour", Units::Speed::mph},
                             {"Kilometres per hour", Units::Speed::kmh},
                             {"Knots", Units::Speed::knots},
                             {"Metres per second", Units::Speed::metersPerSecond}},
                            &Units::speed);
    addPicker<Units::Length>(*form, "Snow, rain and distance", "lengthPicker",
                             {{"Inches and miles", Units::Length::inches},
                              {"Centimetres, millimetres and kilometres", Units::Length::metric}},
                             &Units::length);
    return tab;
}

QWidget* SettingsView::buildMap() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    QGroupBox* radar = section(tab, "Radar", "radarSection");
    QFormLayout* radarForm = formOf(radar);
    // The slider runs from 200 to 1000, so it cannot fade the radar out completely; hiding it is
    // the job of the switch further down.
    addSlider(
        *radarForm, "Opacity", "opacitySlider", 0.2, 1.0,
        [](const AppSettings& settings) { return settings.radarOpacity; },
        [](AppSettings& settings, double value) { settings.radarOpacity = value; });
    // The setting holds a frame duration while the slider shows a speed, and the two add up to
    // 1.1. A duration of 0.3 shows as speed 0.8, position 800; dragging to position 200 stores 1.1
    // - 0.2 = 0.9. The ends stand for durations 1.0 and 0.2.
    addSlider(
        *radarForm, "Loop speed", "loopSpeedSlider", 0.1, 0.9,
        [](const AppSettings& settings) { return loopSpeed(settings.frameDuration); },
        [](AppSettings& settings, double value) { settings.frameDuration = frameDuration(value); });
    radarForm->addRow(secondaryText(radar, "loopNote",
                                    QStringLiteral("The loop covers the last hour at about "
                                                   "5-minute steps and pauses on the latest "
                                                   "scan. It never plays automatically.")));
    QGroupBox* layers = section(tab, "Layers shown on the map", "layersSection");
    QFormLayout* layersForm = formOf(layers);
    addSwitch(*layersForm, "Radar", "radarSwitch", &AppSettings::showRadar);
    addSwitch(*layersForm, "Alert areas", "alertAreasSwitch", &AppSettings::showAlertAreas);
    addSwitch(*layersForm, "Storm reports", "stormReportsSwitch", &AppSettings::showStormReports);
    addSwitch(*layersForm, "My locations", "locationsSwitch", &AppSettings::showLocationMarkers);
    layout->addWidget(radar);
    layout->addWidget(layers);
    // The stretch takes the spare height, so the sections stay together at the top.
    layout->addStretch(1);
    return tab;
}

QWidget* SettingsView::buildData() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(buildIdentification());
    layout->addWidget(buildDataSection());
    layout->addWidget(buildSources());
    layout->addStretch(1);
    return tab;
}

QGroupBox* SettingsView::buildIdentification() {
    QGroupBox* box =
        section(nullptr, "Identification sent to the National Weather Service", "identification");
    QFormLayout* form = formOf(box);
    auto* contact = new QLineEdit(box);
    contact->setObjectName(QStringLiteral("contactField"));
    contact->setPlaceholderText(QStringLiteral("website or email"));
    // Every keystroke is stored, so the footer always shows what will be sent.
    connect(contact, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The text is copied into the function as a standard string, so nothing refers to the
        // signal's argument later.
        model_.updateSettings([contact = text.toStdString()](AppSettings& settings) {
            settings.nwsContact = contact;
        });
    });
    form->addRow(QStringLiteral("Contact (optional)"), contact);
    QLabel* footer = secondaryText(box, "identificationFooter", QString());
    form->addRow(footer);
    // Runs after any settings change, including the one a keystroke here causes, which is how the
    // footer keeps up with typing. setText does not raise textEdited, so nothing is stored again.
    follow([this, contact, footer] {
        const QString stored = QString::fromStdString(model_.settings().nwsContact);
        // setText moves the cursor to the end. Skipping it when the texts agree lets the user type
        // in the middle of the contact undisturbed.
        if (contact->text() != stored) {
            contact->setText(stored);
        }
        footer->setText(identificationFooter(model_.settings().userAgent(AppModel::version())));
    });
    return box;
}

QGroupBox* SettingsView::buildDataSection() {
    QGroupBox* box = section(nullptr, "Data", "dataSection");
    QFormLayout* form = formOf(box);
    auto* sample = new QCheckBox(QStringLiteral("Use sample data (not live weather)"), box);
    sample->setObjectName(QStringLiteral("sampleSwitch"));
    connect(sample, &QCheckBox::toggled, this, [this](bool on) { model_.setSampleMode(on); });
    // setChecked raises toggled when the mark changes, which would call setSampleMode again; the
    // blocker stops that until the function returns.
    const auto showMode = [this, sample] {
        const QSignalBlocker quiet(sample);
        sample->setChecked(model_.isSampleMode());
    };
    showMode();
    // The checkbox is the context object, so the connection ends with it and the captured pointer
    // is not used afterwards. It does not go through follow because this mode has a change signal
    // of its own.
    connect(&model_, &AppModel::isSampleModeChanged, sample, showMode);
    form->addRow(sample);
    auto* clear = new QPushButton(QStringLiteral("Clear Cached Weather Data"), box);
    clear->setObjectName(QStringLiteral("clearCacheButton"));
    // Keeps the button at its natural size instead of letting it spread across the row.
    clear->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(clear, &QPushButton::clicked, this, [this] { model_.clearCachedWeather(); });
    form->addRow(clear);
    form->addRow(secondaryText(box, "cacheNote",
                               QStringLiteral("Cached responses let Velmora show the last known "
                                              "data, with its age, when you're offline. Your "
                                              "locations, settings and storm journal are not "
                                              "affected.")));
    return box;
}

QGroupBox* SettingsView::buildSources() {
    QGroupBox* box = section(nullptr, "Sources", "sourcesSection");
    auto* layout = new QVBoxLayout(box);
    // Numbers the labels from zero, so the object names are sourceLine0, sourceLine1 and so on.
    int index = 0;
    for (const QString& line : sourceLines()) {
        const std::string name = "sourceLine" + integerText(index++);
        QLabel* label = plainLabel(box, name.c_str(), textFont(TextStyle::callout));
        label->setText(line);
        // The window has a fixed width, so the longer credits have to break into several lines.
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    return box;
}

// Ties a combo box to one unit field. The row number is the only link between an item and its
// value: row n stands for options[n], so the items must be added in that order and not be sorted.
// The definition can stay in this source file because buildUnits, its only user, is here too.
template <class Value>
void SettingsView::addPicker(QFormLayout& form, const char* label, const char* name,
                             std::vector<std::pair<const char*, Value>> options,
                             Value UnitPreferences::*field) {
    auto* picker = new QComboBox(form.parentWidget());
    picker->setObjectName(QString::fromLatin1(name));
    for (const auto& [text, value] : options) {
        picker->addItem(QString::fromUtf8(text));
    }
    // activated is raised by the user's choice and not by setCurrentIndex, so the refresher below
    // needs no signal blocker. The options are copied into both functions because the parameter is
    // gone once addPicker returns.
    connect(picker, &QComboBox::activated, this, [this, options, field](int index) {
        const Value chosen = options[static_cast<std::size_t>(index)].second;
        model_.updateSettings(
            [field, chosen](AppSettings& settings) { settings.units.*field = chosen; });
    });
    follow([this, picker, options, field] {
        // Turns the stored value back into its row: Celsius is the second temperature option, so
        // the distance from the start is 1. A value missing from the options gives a row past the
        // end, which leaves the box without a selection.
        const Value stored = model_.settings().units.*field;
        const auto found =
            std::find_if(options.begin(), options.end(),
                         [stored](const auto& option) { return option.second == stored; });
        picker->setCurrentIndex(static_cast<int>(found - options.begin()));
    });
    form.addRow(QString::fromUtf8(label), picker);
}

// The knob of a value outside the range rests at the nearer end; the stored value stays until
// the user moves it.
QSlider* SettingsView::addSlider(QFormLayout& form, const char* label, const char* name,
                                 double minimum, double maximum,
                                 std::function<double(const AppSettings&)> shown,
                                 std::function<void(AppSettings&, double)> store) {
    auto* slider = new QSlider(Qt::Horizontal, form.parentWidget());
    slider->setObjectName(QString::fromLatin1(name));
    // Has to be set before follow shows the first value, since a slider limits its value to the
    // current range, which is 0 to 99 by default.
    slider->setRange(sliderPosition(minimum), sliderPosition(maximum));
    // An arrow key moves the value by 10 / 1000 = 0.01, and a page step by 0.1.
    slider->setSingleStep(10);
    slider->setPageStep(100);
    // valueChanged also fires during a drag, so the positions reported on the way are stored and
    // take effect at once.
    connect(slider, &QSlider::valueChanged, this, [this, store](int position) {
        // The inner function only borrows `store`, so it must run within this call and not be
        // kept. Dividing by a double keeps the fraction: position 250 gives 0.25.
        model_.updateSettings([&store, value = position / sliderScale](AppSettings& settings) {
            store(settings, value);
        });
    });
    follow([this, slider, shown] {
        // Without the blocker, showing a value would write the limited or rounded one back. A
        // stored opacity of 0.1 rests at position 200 and would then become 0.2.
        const QSignalBlocker quiet(slider);
        slider->setValue(sliderPosition(shown(model_.settings())));
    });
    form.addRow(QString::fromUtf8(label), slider);
    return slider;
}

void SettingsView::addSwitch(QFormLayout& form, const char* label, const char* name,
                             bool AppSettings::*field) {
    auto* toggle = new QCheckBox(QString::fromUtf8(label), form.parentWidget());
    toggle->setObjectName(QString::fromLatin1(name));
    // toggled reports changes made by code as well as by the user, which is why the refresher
    // below has to block it.
    connect(toggle, &QCheckBox::toggled, this, [this, field](bool on) {
        model_.updateSettings([field, on](AppSettings& settings) { settings.*field = on; });
    });
    follow([this, toggle, field] {
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(model_.settings().*field);
    });
    form.addRow(toggle);
}

// The refreshers capture controls by plain pointer. That holds because the controls are children
// of this view and live as long as it does.
void SettingsView::follow(std::function<void()> show) {
    // Runs before the move below, which leaves `show` without a usable function.
    show();
    followers_.push_back(std::move(show));
}

// Runs every refresher, whichever field changed, so each must cope with an unchanged value. A
// refresher must not call follow, since growing the list would invalidate this loop.
void SettingsView::showSettings() {
    for (const auto& show : followers_) {
        show();
    }
}

} // namespace velmora
