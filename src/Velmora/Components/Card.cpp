/*
 * Holds one content widget inside a padded layout and paints the rounded background and outline
 * behind it.
 */
#include "Velmora/Components/Card.h"

#include "Velmora/Theme/Theme.h"
#include "Velmora/Components/RoundedFill.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velmora {

Card::Card(int padding, QWidget* parent)
    : QFrame(parent), padding_(padding), layout_(new QVBoxLayout(this)) {
    setFrameShape(QFrame::NoFrame);
    layout_->setContentsMargins(padding, padding, padding, padding);
    layout_->setSpacing(0);
}

void Card::setContent(QWidget* content) {
    // Without this return, setting the same widget again would delete it below and then add a
    // dangling pointer to the layout.
    if (content == content_) {
        return;
    }
    // Deleting a widget also removes it from the layout. Passing null therefore leaves the card
    // empty.
    delete content_;
    content_ = content;
    if (content_ != nullptr) {
        layout_->addWidget(content_);
    }
}

void Card::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    fillRoundedRect(painter, QRectF(rect()), cornerRadius, Theme::card().resolved(palette()));
    // The stroke's centre runs half a pixel in, so the whole line stays inside the bounds.
    QPainterPath outline;
    // The radius shrinks by the same half pixel, from 12 to 11.5, so the outline's corners run
    // parallel to the edge of the fill.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5,
                           cornerRadius - 0.5);
    QPen pen(Theme::hairline(palette()), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.strokePath(outline, pen);
}

} // namespace velmora
