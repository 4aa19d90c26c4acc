/*
 * Switches a stacked layout between a placeholder and the detail view of the selected place,
 * driven by the model's signals. A change of selection, places, settings or the shown place's
 * weather ends in rebuild, which reads the selection afresh, drops a detail view that belongs to
 * another place, makes one if needed and hands it the current data. The detail view holds what it
 * was last given and compares new values with it, so an extra rebuild costs little. Its actions
 * return to the model through two callbacks.
 */
#include "Velmora/Pages/Inspector/InspectorView.h"

#include "Velmora/App/AppModel.h"
#include "Velmora/Components/SymbolView.h"
#include "Velmora/Pages/Inspector/LocationDetail.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <utility>

namespace velmora {

// The order in the body matters: makePlaceholder sets the symbol and text that applyColors uses,
// and the stack needs the placeholder before rebuild may select it.
InspectorView::InspectorView(AppModel& model, QWidget* parent, SourceLine::Clock clock)
    : QWidget(parent), model_(model), clock_(std::move(clock)), stack_(new QStackedLayout(this)) {
    setMinimumWidth(minimumContentWidth);
    placeholder_ = makePlaceholder();
    stack_->addWidget(placeholder_);
    // The signals share one type, so one loop can connect them; rebuild takes no arguments and
    // asks the model for what it needs.
    for (const auto changed : {&AppModel::selectedLocationIDChanged, &AppModel::locationsChanged,
                               &AppModel::settingsChanged}) {
        connect(&model_, changed, this, &InspectorView::rebuild);
    }
    // Another place's weather leaves the shown place as it is.
    connect(&model_, &AppModel::weatherChanged, this, [this](const Uuid& id) {
        if (model_.selectedLocationID() == id) {
            rebuild();
        }
    });
    applyColors();
    rebuild();
}

// Besides returning the page, this sets placeholderSymbol_ and placeholderText_, whose colours
// depend on the palette and are left to applyColors.
QWidget* InspectorView::makePlaceholder() {
    auto* placeholder = new QWidget(this);
    placeholder->setObjectName(QStringLiteral("placeholder"));
    placeholderSymbol_ = new SymbolView(placeholder);
    placeholderSymbol_->setSymbol("mappin.and.ellipse");
    placeholderSymbol_->setGlyphSize(34);
    auto* title = new QLabel(tr("No Location Selected"), placeholder);
    title->setObjectName(QStringLiteral("placeholderTitle"));
    title->setFont(textFont(TextStyle::headline));
    title->setAlignment(Qt::AlignHCenter);
    placeholderText_ =
        new QLabel(tr("Add a place to see its conditions, forecast and alerts."), placeholder);
    placeholderText_->setObjectName(QStringLiteral("placeholderText"));
    placeholderText_->setFont(textFont(TextStyle::callout));
    placeholderText_->setAlignment(Qt::AlignHCenter);
    placeholderText_->setWordWrap(true);
    auto* add = new QPushButton(tr("Add Location\u2026"), placeholder);
    add->setObjectName(QStringLiteral("addLocationButton"));
    connect(add, &QPushButton::clicked, this, [this] { model_.setShowAddLocation(true); });

    auto* layout = new QVBoxLayout(placeholder);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    layout->addStretch(1);
    layout->addWidget(placeholderSymbol_, 0, Qt::AlignHCenter);
    layout->addWidget(title);
    layout->addWidget(placeholderText_);
    layout->addWidget(add, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return placeholder;
}

// A pick of another place builds a new place view, so nothing of the old one carries over; the
// view of the same place builds again only the sections whose inputs changed.
void InspectorView::rebuild() {
    const std::optional<SavedLocation> place = model_.selectedLocation();
    // inputs() is set whenever detail_ exists here, because setInputs runs right after the view is
    // made. With place A shown and B picked, the ids differ, so A's view is deleted and a new one
    // is built below; an edited place with the same id keeps its view.
    if (detail_ != nullptr && (!place || detail_->inputs()->location.id != place->id)) {
        delete detail_;
        detail_ = nullptr;
    }
    if (!place) {
        stack_->setCurrentWidget(placeholder_);
        return;
    }
    if (detail_ == nullptr) {
        detail_ = new LocationDetail(
            {.refresh =
                 [this] {
                     // The selection is read when the refresh is asked for, so the load uses the
                     // place as it is then, not a copy from when the view was built.
                     if (const auto shown = model_.selectedLocation()) {
                         model_.refreshLocation(*shown);
                     }
                 },
             .presentAlert =
                 [this](const WeatherAlert& alert) { model_.setPresentedAlert(alert); }},
            clock_, this);
        detail_->setObjectName(QStringLiteral("locationDetail"));
        stack_->addWidget(detail_);
    }
    // The clock is read once per rebuild, so all sections that count from now judge by the same
    // moment.
    detail_->setInputs(*place, model_.weather(place->id), model_.settings().units, clock_());
    stack_->setCurrentWidget(detail_);
}

void InspectorView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only the placeholder is coloured here; the detail view handles its own palette change.
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void InspectorView::applyColors() {
    const QColor secondary = Theme::secondaryLabel(palette());
    placeholderSymbol_->setColor(secondary);
    Theme::setTextColor(*placeholderText_, secondary);
}

} // namespace velmora
