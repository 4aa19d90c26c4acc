#pragma once

#include <QSlider>
#include <QString>

namespace velmora {

// A horizontal slider whose value assistive technologies read as a text its owner gives ("9:21 AM
// EST", "75 percent") rather than as the slider's step number. It draws a focus ring of its own,
// as the style marks a focused slider only faintly, and only after a Tab.
class ValueSlider : public QSlider {
    Q_OBJECT
public:
    explicit ValueSlider(QWidget* parent = nullptr);

    const QString& spokenValue() const { return spokenValue_; }
    void setSpokenValue(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString spokenValue_;
};

} // namespace velmora
