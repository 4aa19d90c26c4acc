#include "Velmora/Pages/Inspector/ForecastRow.h"

#include "Velmora/Components/DisplayFont.h"
#include "Velmora/Components/NumberText.h"
#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Components/ToolTipText.h"
#include "Velmora/Theme/FocusRing.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QStylePainter>
#include <QTextLayout>
#include <QVBoxLayout>
#include <cmath>
#include <cstdint>

namespace velmora {
namespace {

constexpr int nameColumnWidth = 96;
constexpr int temperatureColumnWidth = 36;
constexpr int arrowWidth = 14;

// The row's label: a checkable button without chrome that draws the disclosure triangle and
// takes clicks on the whole label, the texts on it included.
class DisclosureLabel : public QAbstractButton {
public:
    explicit DisclosureLabel(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("disclosure"));
        setCheckable(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        const int side = QFontMetrics(font()).height() / 2 + 2;
        option.rect = QRect(0, (QFontMetrics(font()).height() - side) / 2 + 2, side, side);
        painter.drawPrimitive(
            isChecked() ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight, option);
        if (hasFocus()) {
            paintFocusRing(painter, QRectF(rect()), focusRingColor(palette()), 4);
        }
    }
};

// Wraps onto at most two lines and ends the second with "…" when the text needs more, rather
// than cutting a third line through the middle.
class TwoLineLabel : public QLabel {
public:
    TwoLineLabel(QWidget* parent, const char* name, const QFont& font) : QLabel(parent) {
        setObjectName(QString::fromLatin1(name));
        setTextFormat(Qt::PlainText);
        setFont(font);
        setWordWrap(true);
        setMaximumHeight(2 * QFontMetrics(font).lineSpacing());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const QFontMetrics metrics(font());
        const QString shown = text();
        QTextLayout layout(shown, font());
        layout.beginLayout();
        for (int lineNumber = 0; lineNumber < 2; ++lineNumber) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) {
                break;
            }
            line.setLineWidth(width());
            const QString piece = lineNumber == 0 ? shown.mid(line.textStart(), line.textLength())
                                                  : metrics.elidedText(shown.mid(line.textStart()),
                                                                       Qt::ElideRight, width());
            painter.drawText(QPoint(0, lineNumber * metrics.lineSpacing() + metrics.ascent()),
                             piece);
        }
        layout.endLayout();
    }
};

// The whole part of a chance above zero, then "%"; none otherwise.
std::string chanceText(std::optional<double> chance) {
    if (!chance || !(*chance > 0) || !std::isfinite(*chance)) {
        return {};
    }
    return integerText(static_cast<std::int64_t>(std::trunc(*chance))) + "%";
}

} // namespace

ForecastRow::ForecastRow(const ForecastPeriod& period, const WeatherFormatter& formatter,
                         QWidget* parent)
    : QWidget(parent), disclosure_(new DisclosureLabel(this)),
      name_(plainLabel(disclosure_, "name", textFont(TextStyle::callout, QFont::DemiBold))),
      shortForecast_(new TwoLineLabel(disclosure_, "shortForecast", textFont(TextStyle::callout))),
      chance_(plainLabel(disclosure_, "chance", textFont(TextStyle::caption))),
      temperature_(plainLabel(disclosure_, "temperature", displayFont(15, QFont::DemiBold))),
      details_(plainLabel(this, "details", textFont(TextStyle::callout))) {
    name_->setFixedWidth(nameColumnWidth);
    temperature_->setFixedWidth(temperatureColumnWidth);
    temperature_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    details_->setWordWrap(true);
    details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    details_->setContentsMargins(0, 4, 0, 4);
    details_->hide();
    connect(disclosure_, &QAbstractButton::toggled, details_, &QWidget::setVisible);

    // Qt lays out no text baselines; tops line up the same first lines of text.
    // Only the gaps the row needs, so the short forecast keeps as much of the narrow inspector as
    // it can: the style's spacing between every item would take another 20 points from it.
    auto* label = new QHBoxLayout(disclosure_);
    label->setContentsMargins(arrowWidth, 0, 0, 0);
    label->setSpacing(0);
    label->addWidget(name_, 0, Qt::AlignTop);
    label->addSpacing(4);
    label->addWidget(shortForecast_, 1, Qt::AlignTop);
    label->addSpacing(6);
    label->addWidget(chance_, 0, Qt::AlignTop);
    label->addSpacing(4);
    label->addWidget(temperature_, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 5, 8, 5);
    layout->setSpacing(0);
    layout->addWidget(disclosure_);
    layout->addWidget(details_);

    setPeriod(period, formatter);
}

void ForecastRow::setPeriod(const ForecastPeriod& period, const WeatherFormatter& formatter) {
    period_ = period;
    // One line in its column, cut at the end when longer; the tooltip then shows it whole (the
    // row's accessible name always holds it).
    const QString name = QString::fromStdString(period.name);
    const QString shownName =
        QFontMetrics(name_->font()).elidedText(name, Qt::ElideRight, nameColumnWidth);
    name_->setText(shownName);
    name_->setToolTip(shownName == name ? QString() : toolTipText(name));
    shortForecast_->setText(QString::fromStdString(period.shortForecast));
    const std::string chance = chanceText(period.precipitationChance);
    chance_->setText(QString::fromStdString(chance));
    chance_->setHidden(chance.empty());
    const std::string temperature = formatter.temperature(period.temperatureC, false);
    temperature_->setText(QString::fromStdString(temperature));
    details_->setText(QString::fromStdString(period.detailedForecast));

    std::string spoken = period.name + ", " + period.shortForecast;
    if (!chance.empty()) {
        spoken += ", " + chance;
    }
    disclosure_->setAccessibleName(QString::fromStdString(spoken + ", " + temperature));
    applyColors();
}

bool ForecastRow::isExpanded() const {
    return disclosure_->isChecked();
}

void ForecastRow::setExpanded(bool expanded) {
    disclosure_->setChecked(expanded);
}

void ForecastRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void ForecastRow::applyColors() {
    Theme::setTextColor(*chance_, Theme::accent().resolved(palette()));
    Theme::setTextColor(*temperature_, period_.isDaytime ? palette().color(QPalette::WindowText)
                                                         : Theme::secondaryLabel(palette()));
}

} // namespace velmora
