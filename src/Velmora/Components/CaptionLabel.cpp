/*
 * Builds wrapping labels coloured from the parent's palette as it is at the time of the call.
 */
#include "Velmora/Components/CaptionLabel.h"

#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Theme/Theme.h"

#include <QLabel>

namespace velmora {

// The parent must not be null, because its palette is read here.
QLabel* secondaryText(QWidget* parent, const char* name, const QString& text, TextStyle style) {
    QLabel* label = plainLabel(parent, name, textFont(style));
    label->setText(text);
    label->setWordWrap(true);
    Theme::setTextColor(*label, Theme::secondaryLabel(parent->palette()));
    return label;
}

QLabel* failureText(QWidget* parent, const char* name, TextStyle style) {
    QLabel* label = plainLabel(parent, name, textFont(style));
    label->setWordWrap(true);
    Theme::setTextColor(*label, Theme::stale().resolved(parent->palette()));
    // No text is set yet, so the caller has to set one and show the label when something fails.
    label->hide();
    return label;
}

} // namespace velmora
