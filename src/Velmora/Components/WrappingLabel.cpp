/*
 * Replaces the label's preferred width with the width of its unwrapped text.
 */
#include "Velmora/Components/WrappingLabel.h"

#include <QFontMetrics>

namespace velmora {

WrappingLabel::WrappingLabel(QWidget* parent, const char* name) : QLabel(parent) {
    setObjectName(QString::fromLatin1(name));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

QSize WrappingLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    // No word-wrap flag is passed, so only line breaks within the text end a line.
    const int oneLine = QFontMetrics(font()).boundingRect(QRect(), alignment(), text()).width() +
                        margins.left() + margins.right() + 2 * margin();
    return {oneLine, heightForWidth(oneLine)};
}

} // namespace velmora
