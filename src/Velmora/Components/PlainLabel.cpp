/*
 * Makes labels fixed to plain text; the overload with a font builds on the other.
 */
#include "Velmora/Components/PlainLabel.h"

#include <QLabel>

namespace velmora {

QLabel* plainLabel(QWidget* parent, const char* name) {
    // A parent deletes the label with itself; without one the caller must.
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* plainLabel(QWidget* parent, const char* name, const QFont& font) {
    QLabel* label = plainLabel(parent, name);
    label->setFont(font);
    return label;
}

} // namespace velmora
