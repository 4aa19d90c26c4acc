#pragma once

#include "Velmora/Components/SourceLine.h"

#include <QWidget>

class QLabel;
class QStackedLayout;

namespace velmora {

class AppModel;
class LocationDetail;
class SymbolView;

// The trailing pane of the main window: everything loaded for the selected saved place, or a
// placeholder that offers to add a place. It follows the model's selection, places, weather and
// units; it changes the model only by asking for a place's load, presenting an alert and
// opening the add-location sheet.
class InspectorView : public QWidget {
    Q_OBJECT
public:
    // `clock` tells the views the current time.
    explicit InspectorView(AppModel& model, QWidget* parent = nullptr,
                           SourceLine::Clock clock = &Date::now);

    // The view of the selected place; none while the placeholder shows.
    LocationDetail* detail() const { return detail_; }

    static constexpr int minimumContentWidth = 280;

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* makePlaceholder();
    void rebuild();
    void applyColors();

    AppModel& model_;
    SourceLine::Clock clock_;
    QStackedLayout* stack_;
    QWidget* placeholder_ = nullptr;
    SymbolView* placeholderSymbol_ = nullptr;
    QLabel* placeholderText_ = nullptr;
    LocationDetail* detail_ = nullptr;
};

} // namespace velmora
