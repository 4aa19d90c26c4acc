#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace velmora {

// Stands in for a page, sheet or window content that is not built yet: its title, centred.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString& title, QWidget* parent = nullptr);

    QString title() const;

private:
    QLabel* title_;
};

} // namespace velmora
