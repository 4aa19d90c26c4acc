#pragma once

#include <QAbstractButton>
#include <string>

class QLabel;

namespace velmora {

class AppModel;
struct AppSettings;

// The capsule at the top left of the map page that names the map layers that are on and opens
// the layers panel. Ctrl+L clicks it.
class LayersButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit LayersButton(AppModel& model, QWidget* parent = nullptr);

    // The summary words of the layers that are on, in panel order ("Radar, Places"), else "None".
    static std::string activeSummary(const AppSettings& settings);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void applyColors();

    AppModel& model_;
    QLabel* summary_;
};

} // namespace velmora
