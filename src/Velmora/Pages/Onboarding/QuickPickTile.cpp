/*
 * Draws a checkable tile with a symbol on the left and two lines of text beside it. setState() is
 * the one place where the saved and selected flags are turned into the button's checked and
 * enabled states and the spoken description; painting then reads the button's states, not the
 * flags. The size hints and the painting use the same padding, symbol size and fonts, so a change
 * to one has to be made in the other.
 */
#include "Velmora/Pages/Onboarding/QuickPickTile.h"

#include "Velmora/Components/RoundedFill.h"
#include "Velmora/Theme/Icons.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <utility>

namespace velmora {
namespace {

constexpr int horizontalPadding = 8;
constexpr int verticalPadding = 5;
constexpr int spacing = 6;
constexpr int symbolSize = 16;
constexpr qreal cornerRadius = 8;
constexpr qreal pickedFillOpacity = 0.12;
constexpr int minimumTileWidth = 140;

QString areaName(RegionalPlace::Area area) {
    return QString::fromUtf8(rawValue(area).data(), static_cast<int>(rawValue(area).size()));
}

} // namespace

QuickPickTile::QuickPickTile(RegionalPlace place, QWidget* parent)
    : QAbstractButton(parent), place_(std::move(place)) {
    setObjectName(QString::fromStdString(place_.name));
    setCheckable(true);
    // The tile takes focus from the Tab key but not from a click, so clicking leaves the focus
    // where it was.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QString::fromStdString(place_.name));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Fills in the accessible description, which would otherwise stay empty until the first
    // update.
    setState(false, false);
}

QString QuickPickTile::stateText() const {
    // Being saved wins over being selected, so a tile with both flags reads "Already saved".
    if (savedNearby_) {
        return QStringLiteral("Already saved");
    }
    return selected_ ? QStringLiteral("Selected") : QStringLiteral("Not selected");
}

void QuickPickTile::setState(bool savedNearby, bool selected) {
    savedNearby_ = savedNearby;
    selected_ = selected;
    // Both flags give the checkmark, but only a saved place is disabled as well; a selected one
    // can still be clicked.
    setChecked(savedNearby || selected);
    setEnabled(!savedNearby);
    setAccessibleDescription(stateText() + QStringLiteral(". ") + areaName(place_.area));
    update();
}

QSize QuickPickTile::sizeHint() const {
    const QFontMetrics name(font());
    const QFontMetrics area(textFont(TextStyle::caption2));
    const int textWidth = std::max(name.horizontalAdvance(QString::fromStdString(place_.name)),
                                   area.horizontalAdvance(areaName(place_.area)));
    // A 90 pixel wide name needs 16 + 16 + 6 + 90 = 128 pixels and is raised to the minimum of
    // 140; a 120 pixel one gives 158.
    const int width = horizontalPadding * 2 + symbolSize + spacing + textWidth;
    return {std::max(width, minimumTileWidth), verticalPadding * 2 + name.height() + area.height()};
}

QSize QuickPickTile::minimumSizeHint() const {
    // The tile may shrink to 140 pixels whatever its text, since painting elides both lines.
    return {minimumTileWidth, sizeHint().height()};
}

void QuickPickTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colors = palette();
    const QColor accent = Theme::accent().resolved(colors);
    QColor fill = Theme::card().resolved(colors);
    if (isChecked()) {
        fill = accent;
        fill.setAlphaF(pickedFillOpacity);
    }
    fillRoundedRect(painter, rect(), cornerRadius, fill);
    if (hasFocus()) {
        painter.setPen(QPen(accent, 1.5));
        // The 1.5 pixel pen is centred on the outline, so without the inset part of the focus ring
        // would fall outside the widget and be cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), cornerRadius, cornerRadius);
    }

    const QColor secondary = Theme::secondaryLabel(colors);
    const QPixmap symbol =
        isChecked()
            ? Icons::tinted("checkmark.circle.fill", symbolSize, accent, devicePixelRatioF())
            : Icons::tinted("plus.circle", symbolSize, secondary, devicePixelRatioF());
    painter.drawPixmap(horizontalPadding, (height() - symbolSize) / 2, symbol);

    const QFont areaFont = textFont(TextStyle::caption2);
    const QFontMetrics nameMetrics(font());
    const int textLeft = horizontalPadding + symbolSize + spacing;
    // On a 140 pixel tile the text starts at 30 and has 140 - 30 - 8 = 102 pixels.
    const int textWidth = width() - textLeft - horizontalPadding;
    const QRect nameRect(textLeft, verticalPadding, textWidth, nameMetrics.height());
    // The colour group is chosen by hand so that the name of a disabled tile, one already saved,
    // takes the palette's disabled text colour.
    painter.setPen(
        colors.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(
        nameRect, Qt::AlignLeft | Qt::AlignVCenter,
        nameMetrics.elidedText(QString::fromStdString(place_.name), Qt::ElideRight, textWidth));
    painter.setFont(areaFont);
    painter.setPen(secondary);
    const QFontMetrics areaMetrics(areaFont);
    const QRect areaRect(textLeft, nameRect.bottom() + 1, textWidth, areaMetrics.height());
    painter.drawText(areaRect, Qt::AlignLeft | Qt::AlignVCenter,
                     areaMetrics.elidedText(areaName(place_.area), Qt::ElideRight, textWidth));
}

} // namespace velmora
