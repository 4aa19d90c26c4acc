#pragma once

#ifndef Q_MOC_RUN
#include "ZodezudArir/Models/RegionalPlace.h"
#endif

#include <QAbstractButton>

namespace velmora {

// One built-in place of the quick picks: a plus or a checkmark, the place's name and its area
// on a rounded tile. Checked means shown as picked; a place saved nearby is checked and disabled.
class QuickPickTile : public QAbstractButton {
    Q_OBJECT
public:
    QuickPickTile(RegionalPlace place, QWidget* parent = nullptr);

    const RegionalPlace& place() const { return place_; }
    // "Already saved", "Selected" or "Not selected", as assistive technologies read it.
    QString stateText() const;
    void setState(bool savedNearby, bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RegionalPlace place_;
    bool savedNearby_ = false;
    bool selected_ = false;
};

} // namespace velmora
