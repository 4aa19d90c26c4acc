#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the records bring in.
#ifndef Q_MOC_RUN
#include "ZodezudArir/Models/WeatherFormatter.h"
#include "ZodezudArir/Store/ConditionSnapshot.h"
#endif

#include <QWidget>

class QLabel;

namespace velmora {

// One place of a captured snapshot of official conditions: the place, the observed temperature
// and wind (or "No observation"), the forecast snow of the next 24 hours, the alerts in force,
// and "SAMPLE" for sample data. Read as one element by assistive technologies.
class SnapshotRow : public QWidget {
    Q_OBJECT
public:
    SnapshotRow(const ConditionSnapshot& snapshot, const WeatherFormatter& formatter,
                QWidget* parent = nullptr);

    // The row's texts from leading to trailing, as shown.
    QStringList texts() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    QLabel* place_;
    QLabel* conditions_;
    QLabel* forecast_;
    QLabel* alerts_;
    QLabel* sample_;
    bool hasObservation_;
};

} // namespace velmora
