/*
 * A pill-shaped button that names the map layers switched on. Its child widgets show the symbol
 * and texts, while the button paints only the background and focus ring. Each settings change
 * rebuilds the summary through refresh(), and a palette change recolours the children through
 * applyColors(). What a click opens is left to whoever connects to the button.
 */
#include "Velmora/Map/LayersButton.h"

#include "Velmora/App/AppModel.h"
#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Components/Shortcuts.h"
#include "Velmora/Components/SymbolView.h"
#include "Velmora/Map/OverlayMaterial.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <array>
#include <utility>

namespace velmora {
namespace {

// Pairs a boolean member of the settings with its word, so the summary can loop over the settings.
struct SummaryWord {
    bool AppSettings::*setting;
    const char* word;
};

// The order here is the order of the words in the summary.
constexpr std::array<SummaryWord, 4> summaryWords{{
    {&AppSettings::showRadar, "Radar"},
    {&AppSettings::showAlertAreas, "Alerts"},
    {&AppSettings::showStormReports, "Reports"},
    {&AppSettings::showLocationMarkers, "Places"},
}};

} // namespace

LayersButton::LayersButton(AppModel& model, QWidget* parent)
    : QAbstractButton(parent), model_(model) {
    setObjectName(QStringLiteral("layersButton"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    const QFont font = textFont(TextStyle::callout, QFont::Medium);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(6);
    auto* symbol = new SymbolView(this);
    symbol->setObjectName(QStringLiteral("symbol"));
    symbol->setSymbol("square.3.layers.3d");
    // The glyph gets the height of a text line, so the symbol matches the title beside it.
    symbol->setGlyphSize(QFontMetrics(font).height());
    layout->addWidget(symbol);
    QLabel* title = plainLabel(this, "title", font);
    title->setText(QStringLiteral("Layers"));
    layout->addWidget(title);
    summary_ = plainLabel(this, "summary", font);
    layout->addWidget(summary_);
    setToolTip(QStringLiteral("Choose map layers (") +
               Shortcuts::mapLayers().toString(QKeySequence::NativeText) + QStringLiteral(")"));
    setAccessibleName(QStringLiteral("Map layers"));

    // A shortcut of its own rather than the button's: that one clicks only after a short delay.
    auto* shortcut = new QShortcut(Shortcuts::mapLayers(), this);
    // Going through click() makes the shortcut emit the same signals as a mouse click.
    connect(shortcut, &QShortcut::activated, this, &QAbstractButton::click);
    connect(&model_, &AppModel::settingsChanged, this, &LayersButton::refresh);
    // Both calls use the child widgets, so they follow their creation.
    refresh();
    applyColors();
}

// With radar and places on, the result is "Radar, Places"; with all four off it is "None".
std::string LayersButton::activeSummary(const AppSettings& settings) {
    std::string summary;
    for (const auto& [setting, word] : summaryWords) {
        if (settings.*setting) {
            // The separator goes before each word but the first, so none is left at the end.
            summary += summary.empty() ? word : std::string(", ") + word;
        }
    }
    return summary.empty() ? "None" : summary;
}

void LayersButton::refresh() {
    const QString summary = QString::fromStdString(activeSummary(model_.settings()));
    summary_->setText(summary);
    // The description repeats the summary for assistive technologies, while the accessible name
    // stays fixed.
    setAccessibleDescription(summary);
}

void LayersButton::applyColors() {
    // The symbol is found by its object name and used without a null check, so this name must
    // match the one set in the constructor.
    findChild<SymbolView*>(QStringLiteral("symbol"))
        ->setColor(palette().color(QPalette::WindowText));
    Theme::setTextColor(*summary_, Theme::secondaryLabel(palette()));
}

void LayersButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintOverlayMaterial(painter, rect(), height() / 2.0, palette());
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // A pen 2 wide is centred on its path, so the ring is moved in by 1 to keep its outer half
        // within the widget. A radius of half the height rounds the ends fully.
        const QRectF ring = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
    }
}

void LayersButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    // The colours were computed from the old palette and do not follow a new one by themselves.
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

} // namespace velmora
