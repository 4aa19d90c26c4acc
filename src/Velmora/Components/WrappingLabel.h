#pragma once

#include <QLabel>

namespace velmora {

// A plain-text label that wraps only when its row is too narrow for it. Qt's own word-wrapping
// label asks for about a quarter of an 80-character line, so beside a stretch it wraps short
// texts into a narrow column although the row has room; this one asks for its text's width on
// one line and can still shrink to its longest word.
class WrappingLabel : public QLabel {
    Q_OBJECT
public:
    WrappingLabel(QWidget* parent, const char* name);

    QSize sizeHint() const override;
};

} // namespace velmora
