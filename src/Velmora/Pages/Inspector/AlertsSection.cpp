/*
 * Builds its parts once; each call of setInputs then hides them all and shows again just those the
 * new inputs call for. The alert rows are the exception: they are deleted and built anew, since a
 * row takes its texts and tint from one alert at construction. Active alerts come before a failed
 * check, and a failed check before the dated line that none is active. A click on a row runs
 * through the connection made in showAlerts to the present callback, and a retry through the
 * failed state's content to the retry callback.
 */
#include "Velmora/Pages/Inspector/AlertsSection.h"

#include "Velmora/Components/AlertChip.h"
#include "Velmora/Components/InlineState.h"
#include "Velmora/Components/RoundedFill.h"
#include "Velmora/Components/SectionHeader.h"
#include "Velmora/Components/SymbolView.h"
#include "Velmora/Theme/FocusRing.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Models/HazardStyle.h"
#include "ZodezudArir/Models/WeatherTime.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <utility>

namespace velmora {
namespace {

// A chrome-less button filling the row, on a faint tint of the alert's hazard colour: the
// whole rectangle takes the click, its children included. From the keyboard it takes the focus,
// shows it with a ring, and opens with Space (and Return, as every focused button does).
class AlertRow : public QAbstractButton {
public:
    AlertRow(const WeatherAlert& alert, const std::string& timeZone, QWidget* parent)
        : QAbstractButton(parent) {
        // At an alpha of 0.12 the hazard colour only tints what lies behind it: over white, a
        // channel of 0 comes out at 0.88.
        const RGBColor rgb = HazardStyle::forEvent(alert.event).rgb();
        tint_ = QColor::fromRgbF(rgb.red, rgb.green, rgb.blue, 0.12);
        setObjectName(QStringLiteral("alertRow"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 10, 10, 10);
        layout->setSpacing(3);
        layout->addWidget(new AlertChip({.alert = alert, .compact = true}, this));
        QString name = QString::fromStdString(alert.event);
        // An alert without an end gets no second line, and its accessible name is the event alone;
        // otherwise the label's text follows the event after a comma.
        if (const auto end = alert.endsOrExpires()) {
            auto* until = new QLabel(
                QString::fromStdString("Until " + WeatherTime(timeZone).dayTime(*end)), this);
            until->setObjectName(QStringLiteral("until"));
            until->setTextFormat(Qt::PlainText);
            until->setFont(textFont(TextStyle::caption));
            Theme::setTextColor(*until, Theme::secondaryLabel(palette()));
            layout->addWidget(until);
            name += QStringLiteral(", ") + until->text();
        }
        // The button has no text of its own, as its children draw it, so a screen reader needs the
        // name set here.
        setAccessibleName(name);
        setAccessibleDescription(QStringLiteral("Shows the full official alert"));
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    // Draws only the background and the ring; the chip and the label are child widgets and paint
    // themselves on top afterwards. Fill and ring share one radius so that the ring follows the
    // corners.
    void paintEvent(QPaintEvent*) override {
        constexpr qreal radius = 8;
        QPainter painter(this);
        fillRoundedRect(painter, QRectF(rect()), radius, tint_);
        if (hasFocus()) {
            paintFocusRing(painter, QRectF(rect()), focusRingColor(palette()), radius);
        }
    }

private:
    QColor tint_;
};

} // namespace

// Both callbacks are called unchecked, so they must not be empty. Members are initialised in the
// order the header declares them: noAlerts_ has to stay ahead of its symbol and text, which take
// it as their parent. Which parts show is settled only by setInputs.
AlertsSection::AlertsSection(std::function<void()> retry,
                             std::function<void(const WeatherAlert&)> present,
                             SourceLine::Clock clock, QWidget* parent)
    : QWidget(parent), retry_(std::move(retry)), present_(std::move(present)),
      header_(new SectionHeader(
          {.title = "Alerts for this location", .systemImage = "exclamationmark.triangle"}, this)),
      rows_(new QWidget(this)), sourceLine_(new SourceLine({}, this, std::move(clock))),
      state_(new InlineState(this)), noAlerts_(new QWidget(this)),
      noAlertsSymbol_(new SymbolView(noAlerts_)), noAlertsText_(new QLabel(noAlerts_)) {
    header_->setObjectName(QStringLiteral("alertsHeader"));
    rows_->setObjectName(QStringLiteral("alertRows"));
    auto* rowLayout = new QVBoxLayout(rows_);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    sourceLine_->setObjectName(QStringLiteral("alertsSource"));
    state_->setObjectName(QStringLiteral("alertsState"));

    noAlerts_->setObjectName(QStringLiteral("noAlerts"));
    noAlertsText_->setObjectName(QStringLiteral("noAlertsText"));
    noAlertsText_->setTextFormat(Qt::PlainText);
    noAlertsText_->setFont(textFont(TextStyle::callout));
    noAlertsSymbol_->setSymbol("checkmark.shield");
    // The glyph is as high as a line of the text beside it, so the label's font must be set before
    // this.
    noAlertsSymbol_->setGlyphSize(QFontMetrics(noAlertsText_->font()).height());
    auto* noAlertsLayout = new QHBoxLayout(noAlerts_);
    noAlertsLayout->setContentsMargins(0, 0, 0, 0);
    noAlertsLayout->addWidget(noAlertsSymbol_);
    noAlertsLayout->addWidget(noAlertsText_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(header_);
    layout->addWidget(rows_);
    layout->addWidget(sourceLine_);
    layout->addWidget(state_);
    layout->addWidget(noAlerts_);
    applyColors();
}

void AlertsSection::setInputs(const DetailInputs& inputs) {
    // Direct children only: a deep search would also list the chips and labels inside the rows,
    // which are already gone once their row is deleted.
    for (QWidget* row : rows_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete row;
    }
    for (QWidget* part : {static_cast<QWidget*>(header_), rows_, static_cast<QWidget*>(sourceLine_),
                          static_cast<QWidget*>(state_), noAlerts_}) {
        part->hide();
    }

    // The pointers serve only during this call; whatever outlasts it, such as a row's click
    // handler, keeps a copy.
    const auto& alerts = inputs.weather.alerts;
    const std::vector<const WeatherAlert*> active = inputs.weather.rankedActiveAlerts(inputs.now);
    // Tested before the error, so alerts that are still active stay on show even when the latest
    // check failed.
    if (!active.empty()) {
        showAlerts(inputs, active);
    } else if (alerts.error) {
        state_->setContent({.kind = InlineState::Kind::failed,
                            .message = "Couldn't check alerts: " + alerts.error->title(),
                            .retry = [this] { retry_(); }});
        state_->show();
    } else if (alerts.fetched) {
        // The age is measured against the time of the inputs and stays as written until the next
        // call. With neither an error nor a fetched result no branch runs, so "No active alerts"
        // is never claimed before a check has succeeded.
        noAlertsText_->setText(
            QString::fromStdString("No active alerts \u00B7 checked " +
                                   WeatherTime::age(alerts.fetched->fetchedAt, inputs.now)));
        noAlerts_->show();
    }
    // isHidden() tells whether a part itself was hidden, whereas isVisible() is also false while a
    // parent is hidden, and would keep a once hidden section from coming back. The rows and the
    // source line need no test, as they show only together with the header.
    setHidden(header_->isHidden() && state_->isHidden() && noAlerts_->isHidden());
}

// Expects rows_ to be emptied already; rows are appended in the order of `active`, which keeps the
// ranking.
void AlertsSection::showAlerts(const DetailInputs& inputs,
                               const std::vector<const WeatherAlert*>& active) {
    for (const WeatherAlert* alert : active) {
        auto* row = new AlertRow(*alert, inputs.timeZone, rows_);
        // Captures a copy of the alert, because the click comes long after the inputs may be gone.
        connect(row, &QAbstractButton::clicked, this, [this, alert = *alert] { present_(alert); });
        rows_->layout()->addWidget(row);
    }
    header_->show();
    rows_->show();
    if (const auto& fetched = inputs.weather.alerts.fetched) {
        sourceLine_->setContent({
            .kind = SourceLine::Kind::official,
            .detail = "NWS alerts for this point",
            .time = fetched->fetchedAt,
            .timeZone = inputs.timeZone,
            .dataKind = DataKind::alerts,
            .source = fetched->source,
            .fallback = fetched->fallbackReason,
        });
        sourceLine_->show();
    }
}

void AlertsSection::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The colours below are computed from the palette at the time of the call, so a switch between
    // light and dark needs them set again.
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void AlertsSection::applyColors() {
    const QColor secondary = Theme::secondaryLabel(palette());
    noAlertsSymbol_->setColor(secondary);
    Theme::setTextColor(*noAlertsText_, secondary);
}

} // namespace velmora
