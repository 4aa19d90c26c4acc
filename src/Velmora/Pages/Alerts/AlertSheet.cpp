/*
 * Puts an alert's detail view into a dialog above a divider and a bar with the "Done" button. The
 * public constructor creates the empty content widget and hands it to the private one, which
 * passes it to Sheet before filling it. Layouts then take over the widgets, so the content's
 * widget tree owns them.
 */
#include "Velmora/Pages/Alerts/AlertSheet.h"

#include "Velmora/Components/Divider.h"
#include "Velmora/Pages/Alerts/AlertDetailView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

AlertSheet::AlertSheet(AppModel& model, WeatherAlert alert, QWidget* parent)
    : AlertSheet(model, std::move(alert), new QWidget(), parent) {}

// The content is made empty first and filled once it is inside the dialog, so that "Done"
// finds the dialog whose default button it is.
AlertSheet::AlertSheet(AppModel& model, WeatherAlert alert, QWidget* content, QWidget* parent)
    : Sheet(content, true, parent), detail_(new AlertDetailView(model, alert, true)) {
    setWindowTitle(QString::fromStdString(alert.event));
    content->setObjectName(QStringLiteral("alertSheetContent"));
    content->setMinimumSize(560, 480);
    auto* divider = new Divider(content);

    auto* bar = new QWidget(content);
    auto* done = new QPushButton(QStringLiteral("Done"), bar);
    done->setObjectName(QStringLiteral("doneButton"));
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 12, 12, 12);
    barLayout->addStretch(1);
    barLayout->addWidget(done);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The detail view is made without a parent and gets the content as its parent here; its
    // stretch gives it all the spare height.
    layout->addWidget(detail_, 1);
    layout->addWidget(divider);
    layout->addWidget(bar);
    done->setDefault(true);
    resize(640, 640);
}

} // namespace velmora
