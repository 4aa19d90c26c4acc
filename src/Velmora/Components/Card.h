#pragma once

#include <QFrame>

class QVBoxLayout;

namespace velmora {

// The card style around one block of data: the content inset by `padding` on every edge, on a
// rounded `Theme::card` background with a one-pixel `Theme::hairline` outline drawn inside the
// card's bounds. No shadow and no outer margin: callers space cards apart themselves.
class Card : public QFrame {
    Q_OBJECT
public:
    explicit Card(int padding, QWidget* parent = nullptr);

    int padding() const { return padding_; }
    QWidget* content() const { return content_; }
    // Takes ownership of `content`; earlier content is deleted.
    void setContent(QWidget* content);

    static constexpr qreal cornerRadius = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int padding_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
};

} // namespace velmora
