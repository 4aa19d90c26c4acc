/*
 * Builds the panel's widgets once and afterwards only refills them. Each layer becomes an entry
 * that ties a settings flag to its switch, its status label and two callbacks, one for the status
 * text and one that tells whether it reports a problem. A user's change goes from a switch or the
 * slider into the model's settings, while the model's and the radar controller's signals lead back
 * to a refresh that reads everything again. The static status functions take the time as an
 * argument, so the ages they print depend only on the model and that moment.
 */
#include "Velmora/Map/LayersPanel.h"

#include "Velmora/App/AppModel.h"
#include "Velmora/App/RadarController.h"
#include "Velmora/Components/Divider.h"
#include "Velmora/Components/NumberText.h"
#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Components/Shortcuts.h"
#include "Velmora/Components/ValueSlider.h"
#include "Velmora/Map/MapTimeZone.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Models/WeatherTime.h"
#include "ZodezudArir/Providers/RadarProviding.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora {
namespace {

// The opacity slider works in thousandths, fine enough to feel continuous.
constexpr int sliderScale = 1000;

// The bytes are read as UTF-8, which the "…" and "·" in the status texts need.
QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// The first two status rules that every loadable layer shares; none once a value was fetched.
template <class T> std::optional<std::string> missingValueStatus(const Loadable<T>& loadable) {
    // A fetched value is tested first, so an earlier result keeps its own status line even if a
    // later load failed.
    if (loadable.fetched) {
        return std::nullopt;
    }
    // An error that is still set takes precedence over a running load.
    if (loadable.error) {
        return "Unavailable: " + loadable.error->title();
    }
    return loadable.isLoading ? "Loading…" : "Not loaded yet";
}

// Only a count of exactly one goes without the "s": 0 gives "0 reports", 1 gives "1 report".
std::string counted(std::size_t count, const char* noun) {
    return integerText(static_cast<std::int64_t>(count)) + " " + noun + (count == 1 ? "" : "s");
}

} // namespace

// The model must already have its radar controller, which is dereferenced here without a test.
// Both the model and the controller are held by reference and have to outlive the panel. The clock
// is kept rather than read once, so each refresh works out ages from the current time.
LayersPanel::LayersPanel(AppModel& model, const QString& tileCredit, QWidget* parent, Clock clock)
    : QFrame(parent, Qt::Popup), model_(model), clock_(std::move(clock)) {
    setObjectName(QStringLiteral("layersPanel"));
    setFixedWidth(panelWidth);
    setFrameShape(QFrame::StyledPanel);
    // A click outside only closes the panel; it does not also reach what lies beneath, so a click
    // on the layers button does not open the panel again at once.
    setAttribute(Qt::WA_NoMouseReplay);
    // The popup takes the keyboard while open, so the layers button's Ctrl+L is repeated here:
    // pressed again, it closes the panel, as a second click on the button would.
    auto* again = new QShortcut(Shortcuts::mapLayers(), this);
    connect(again, &QShortcut::activated, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);
    QLabel* heading = plainLabel(this, "heading", textFont(TextStyle::headline));
    heading->setText(QStringLiteral("Map Layers"));
    layout->addWidget(heading);

    // The lambda that captures this reference binds to the controller itself, not to the local
    // name, so it can still be called after the constructor has returned.
    const RadarController& radar = *model_.radar();
    // The problem test is wider than the error text: if a timeline was fetched and an error is
    // also set, the line still names the latest scan but takes the problem colour.
    layout->addWidget(layer(
        "radarRow", "Radar", "Base reflectivity mosaic", &AppSettings::showRadar,
        [this] { return radarStatus(model_, clock_()); },
        [&radar] { return radar.timeline().error || !radar.provider()->isAvailable(); }));
    layout->addWidget(makeOpacityRow());
    layout->addWidget(layer(
        "alertRow", "Alert areas", "NWS warnings, watches and advisories",
        &AppSettings::showAlertAreas, [this] { return alertStatus(model_, clock_()); },
        [this] { return model_.regionalAlerts().error.has_value(); }));
    layout->addWidget(layer(
        "reportRow", "Storm reports", "NWS Local Storm Reports, last 48 h",
        &AppSettings::showStormReports, [this] { return reportStatus(model_, clock_()); },
        [this] { return model_.stormReports().error.has_value(); }));
    layout->addWidget(layer(
        "placesRow", "My locations", "Saved places with temperature",
        &AppSettings::showLocationMarkers,
        [this] {
            // Saved places are not fetched, so this row shows a plain count and its problem test
            // is constantly false.
            return integerText(static_cast<std::int64_t>(model_.locations().size())) + " saved";
        },
        [] { return false; }));

    layout->addWidget(new Divider(this));
    QLabel* footer = plainLabel(this, "footer", textFont(TextStyle::caption2));
    footer->setWordWrap(true);
    footer->setText(QStringLiteral("Base map ") + tileCredit +
                    QStringLiteral(". Weather data from NOAA/National Weather Service."));
    // Labels in this list take the secondary colour in applyColors(), so a new label of that kind
    // has to be added here to follow the theme.
    secondaryTexts_.push_back(footer);
    layout->addWidget(footer);

    // The report office follows the selected place's loaded point.
    for (auto changed : {&AppModel::settingsChanged, &AppModel::regionalAlertsChanged,
                         &AppModel::zoneShapesChanged, &AppModel::stormReportsChanged,
                         &AppModel::locationsChanged, &AppModel::selectedLocationIDChanged}) {
        connect(&model_, changed, this, &LayersPanel::refresh);
    }
    connect(&model_, &AppModel::weatherChanged, this, &LayersPanel::refresh);
    connect(&radar, &RadarController::timelineChanged, this, &LayersPanel::refresh);
    // The first fill comes last because refresh() uses the rows, the opacity row and the slider
    // without testing whether they exist.
    refresh();
}

// Creates one row, records it in rows_ for later refreshes and returns it for the caller to place
// in the layout. The callbacks are stored, not called here, so the status label stays empty until
// the first refresh().
QWidget* LayersPanel::layer(const char* name, const char* title, const char* detail,
                            bool AppSettings::*setting, std::function<std::string()> statusText,
                            std::function<bool()> isProblem) {
    auto* row = new QWidget(this);
    row->setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* lines = new QVBoxLayout();
    lines->setSpacing(2);
    QLabel* titleLabel = plainLabel(row, "title", textFont(TextStyle::body, QFont::Medium));
    titleLabel->setText(QString::fromUtf8(title));
    QLabel* detailLabel = plainLabel(row, "detail", textFont(TextStyle::caption));
    detailLabel->setText(QString::fromUtf8(detail));
    secondaryTexts_.push_back(detailLabel);
    QLabel* status = plainLabel(row, "status", textFont(TextStyle::caption));
    status->setWordWrap(true);
    for (QLabel* line : {titleLabel, detailLabel, status}) {
        lines->addWidget(line);
    }
    layout->addLayout(lines, 1);

    auto* toggle = new QCheckBox(row);
    toggle->setObjectName(QStringLiteral("toggle"));
    toggle->setAccessibleName(QString::fromUtf8(title));
    layout->addWidget(toggle, 0, Qt::AlignTop);
    titleLabel->setBuddy(toggle);
    // The pointer to member is captured by value, so this one handler serves every layer: it
    // writes whichever flag the row was made for.
    connect(toggle, &QCheckBox::toggled, this, [this, setting](bool on) {
        model_.updateSettings([setting, on](AppSettings& settings) { settings.*setting = on; });
    });
    // The values follow the order of the fields in Row. The status label is kept here and not
    // among the secondary texts, because its colour depends on the problem test.
    rows_.push_back({setting, toggle, status, std::move(statusText), std::move(isProblem)});
    return row;
}

// Creates the slider row and sets both opacityRow_ and opacity_, so it has to run before the first
// refresh().
QWidget* LayersPanel::makeOpacityRow() {
    opacityRow_ = new QWidget(this);
    opacityRow_->setObjectName(QStringLiteral("opacityRow"));
    // Hidden with the radar, it keeps its room: the rows below stay where the pointer left them.
    QSizePolicy keepsRoom = opacityRow_->sizePolicy();
    keepsRoom.setRetainSizeWhenHidden(true);
    opacityRow_->setSizePolicy(keepsRoom);
    auto* layout = new QHBoxLayout(opacityRow_);
    layout->setContentsMargins(28, 0, 0, 0);
    layout->setSpacing(8);
    QLabel* label = plainLabel(opacityRow_, "opacityLabel", textFont(TextStyle::caption));
    label->setText(QStringLiteral("Opacity"));
    secondaryTexts_.push_back(label);
    layout->addWidget(label);
    opacity_ = new ValueSlider(opacityRow_);
    opacity_->setObjectName(QStringLiteral("opacitySlider"));
    // The limits come from the settings' own bounds, scaled to slider steps, so the slider cannot
    // ask for an opacity outside them.
    opacity_->setRange(static_cast<int>(AppSettings::minRadarOpacity * sliderScale),
                       static_cast<int>(AppSettings::maxRadarOpacity * sliderScale));
    // In thousandths, a single step of 10 changes the opacity by 0.01 and a page step of 100 by
    // 0.1.
    opacity_->setSingleStep(10);
    opacity_->setPageStep(100);
    opacity_->setAccessibleName(QStringLiteral("Radar opacity"));
    layout->addWidget(opacity_, 1);
    // Saved on every change of value while the slider is dragged.
    connect(opacity_, &QSlider::valueChanged, this, [this](int value) {
        // Turns slider steps back into a fraction: 750 becomes 0.75.
        const double opacity = static_cast<double>(value) / sliderScale;
        model_.updateSettings(
            [opacity](AppSettings& settings) { settings.radarOpacity = opacity; });
    });
    return opacityRow_;
}

// Reads all rows again whichever signal arrived, so handlers need not know which layer changed and
// repeated calls do no harm.
void LayersPanel::refresh() {
    const AppSettings& settings = model_.settings();
    for (const Row& row : rows_) {
        // Without the blocker, setChecked() would emit toggled and write the value just read back
        // into the settings. It lasts for one pass of the loop, so the switch reports user clicks
        // again afterwards.
        const QSignalBlocker quiet(row.toggle);
        row.toggle->setChecked(settings.*row.setting);
        const QString status = text(row.statusText());
        row.status->setText(status);
        // The status is also given to the switch as its description, so a screen reader that lands
        // on the switch can tell how fresh the layer is.
        row.toggle->setAccessibleDescription(status);
    }
    opacityRow_->setVisible(settings.showRadar);
    // Blocked for the same reason as the switches, and also because the slider holds whole
    // thousandths: a stored 0.7504 shows as 750 and would otherwise be written back as 0.75.
    const QSignalBlocker quiet(opacity_);
    // Rounding keeps a product that falls a hair below a whole number from losing a step.
    opacity_->setValue(static_cast<int>(std::lround(settings.radarOpacity * sliderScale)));
    opacity_->setSpokenValue(text(opacityText(settings.radarOpacity)));
    // Colours are set again after the texts because new data can turn a row into a problem or end
    // one.
    applyColors();
}

// Runs after every refresh and on palette changes, as both the data and the palette decide the
// colours.
void LayersPanel::applyColors() {
    const QColor secondary = Theme::secondaryLabel(palette());
    for (QLabel* label : secondaryTexts_) {
        Theme::setTextColor(*label, secondary);
    }
    for (const Row& row : rows_) {
        Theme::setTextColor(*row.status,
                            row.isProblem() ? Theme::stale().resolved(palette()) : secondary);
    }
}

std::string LayersPanel::radarStatus(const AppModel& model, Date now) {
    const RadarController& radar = *model.radar();
    // Availability comes before everything else: a provider that is not available has its
    // attribution shown in place of a load state.
    if (!radar.provider()->isAvailable()) {
        return radar.provider()->attribution();
    }
    const auto& timeline = radar.timeline();
    // The error is spelled out only while nothing was fetched; otherwise the latest scan is the
    // more useful line.
    if (!timeline.fetched && timeline.error) {
        return "Unavailable: " + timeline.error->title();
    }
    // There may be no timeline, or one without a latest scan, so both are tested before a time is
    // formatted.
    if (const RadarTimeline* loaded = timeline.value(); loaded != nullptr) {
        if (const auto latest = loaded->latest()) {
            return "Latest scan " + WeatherTime(mapTimeZone()).time(*latest) + " (" +
                   WeatherTime::age(*latest, now) + ")";
        }
    }
    return timeline.isLoading ? "Loading…" : "Not loaded yet";
}

std::string LayersPanel::alertStatus(const AppModel& model, Date now) {
    const auto& alerts = model.regionalAlerts();
    if (auto missing = missingValueStatus(alerts)) {
        return *missing;
    }
    // The same moment selects the alerts and dates the check below, so the two parts of the line
    // agree.
    const auto active = model.rankedRegionalAlerts(now);
    const auto outlined = std::count_if(active.begin(), active.end(), [&model](const auto* alert) {
        return model.shape(*alert).has_value();
    });
    // The fetch time can be read here because missingValueStatus() has returned for every case
    // without a fetched value.
    std::string status = integerText(static_cast<std::int64_t>(active.size())) +
                         " active · checked " + WeatherTime::age(alerts.fetched->fetchedAt, now);
    // The size is made signed before the subtraction, matching the signed result of count_if. With
    // 12 active alerts and 9 outlined, the line ends in "3 without an outline yet"; with all
    // outlined, nothing is added.
    if (const auto withoutShape = static_cast<std::int64_t>(active.size()) - outlined;
        withoutShape > 0) {
        status += " · " + integerText(withoutShape) + " without an outline yet";
    }
    return status;
}

std::string LayersPanel::reportStatus(const AppModel& model, Date now) {
    const auto& reports = model.stormReports();
    if (auto missing = missingValueStatus(reports)) {
        // The office is named during a load too, so the user sees whose reports are awaited.
        return reports.isLoading ? *missing + " · office " + model.stormReportOffice() : *missing;
    }
    const auto& fetched = reports.fetched->value;
    // The lambda returns the coordinate itself and count_if tests it as a condition, so reports
    // without a position are left out of the count.
    const auto placed = std::count_if(fetched.begin(), fetched.end(),
                                      [](const StormReport& report) { return report.coordinate; });
    return counted(static_cast<std::size_t>(placed), "report") + " · office " +
           model.stormReportOffice() + " · checked " +
           WeatherTime::age(reports.fetched->fetchedAt, now);
}

std::string LayersPanel::opacityText(double opacity) {
    return integerText(static_cast<std::int64_t>(opacity * 100)) + " percent";
}

// Every way of closing the popup ends in hiding it, so this one place is enough to announce it.
void LayersPanel::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    emit closed();
}

void LayersPanel::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // The label colours were worked out from the old palette and do not follow a new one by
    // themselves.
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

} // namespace velmora
