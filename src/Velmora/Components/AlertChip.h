#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "ZodezudArir/Models/WeatherAlert.h"
#endif

#include <QWidget>

class QLabel;

namespace velmora {

class HazardBar;
class SymbolView;

// The coloured label of one weather alert: a bar in the hazard colour of its event, the
// symbol of its category and the event name on one line, cut short when there is no room.
class AlertChip : public QWidget {
    Q_OBJECT
public:
    struct Content {
        // Only the event name is read.
        WeatherAlert alert{};
        // True selects the smaller font.
        bool compact = false;
    };

    explicit AlertChip(QWidget* parent = nullptr);
    explicit AlertChip(Content content, QWidget* parent = nullptr);

    const Content& content() const { return content_; }
    void setContent(Content content);

protected:
    void changeEvent(QEvent* event) override;

private:
    Content content_;
    HazardBar* colorBar_;
    SymbolView* symbol_;
    QLabel* event_;
};

} // namespace velmora
