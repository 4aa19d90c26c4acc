/*
 * Gives a horizontal slider a spoken text in place of its number, and a visible focus ring. The
 * owner passes the text to setSpokenValue(), which notifies assistive technologies; they then
 * fetch it through the accessible interface, while the numeric range and value remain readable and
 * settable there.
 */
#include "Velmora/Components/ValueSlider.h"

#include "Velmora/Components/AccessibleFactory.h"
#include "Velmora/Theme/FocusRing.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPainter>

namespace velmora {
namespace {

// Qt's slider interface with the owner's text as the value; the numbers stay for tools that
// set the value.
class ValueSliderInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ValueSliderInterface(ValueSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return slider()->spokenValue();
        }
        return QAccessibleWidget::text(kind);
    }

    // The value interface is a second base class, so its address differs from that of the object.
    // The cast to that base before the conversion to void* makes the caller receive the right
    // pointer.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return slider()->value(); }
    // QSlider limits the number to its range, and a variant that holds no number becomes 0 first.
    void setCurrentValue(const QVariant& value) override { slider()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    ValueSlider* slider() const { return static_cast<ValueSlider*>(widget()); }
};

} // namespace

ValueSlider::ValueSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    AccessibleFactory<ValueSlider, ValueSliderInterface>::install();
    setFocusPolicy(Qt::StrongFocus);
}

// An unchanged text returns early, so repeated calls cause no repeated announcements.
void ValueSlider::setSpokenValue(const QString& value) {
    if (value == spokenValue_) {
        return;
    }
    spokenValue_ = value;
    // The event carries the slider's number; the text is stored beforehand so that a reader who
    // asks in response gets the new one.
    QAccessibleValueChangeEvent event(this, this->value());
    QAccessible::updateAccessibility(&event);
}

void ValueSlider::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        paintFocusRing(painter, QRectF(rect()), focusRingColor(palette()), 4);
    }
}

} // namespace velmora
