#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Store/AppSettings.h"
#endif

#include <QFrame>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;

namespace velmora {

class AppModel;
class ValueSlider;

// The popup of the layers button: one switch per map layer with a line on how fresh its data is
// or why it is missing, the radar opacity, and the map's credits. Every switch and the slider
// write straight into the model's settings, which saves them at once.
class LayersPanel : public QFrame {
    Q_OBJECT
public:
    using Clock = std::function<Date()>;

    // `tileCredit` names the base map's source, such as "© OpenStreetMap contributors".
    LayersPanel(AppModel& model, const QString& tileCredit, QWidget* parent = nullptr,
                Clock clock = &Date::now);

    static std::string radarStatus(const AppModel& model, Date now);
    static std::string alertStatus(const AppModel& model, Date now);
    static std::string reportStatus(const AppModel& model, Date now);
    // "75 percent": the opacity in whole percent, cut rather than rounded.
    static std::string opacityText(double opacity);

    static constexpr int panelWidth = 330;

signals:
    // The panel went away: closed by a click outside, Escape or its owner.
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // One layer's switch with its title, detail and status lines.
    struct Row {
        bool AppSettings::*setting;
        QCheckBox* toggle;
        QLabel* status;
        std::function<std::string()> statusText;
        std::function<bool()> isProblem;
    };

    QWidget* layer(const char* name, const char* title, const char* detail,
                   bool AppSettings::*setting, std::function<std::string()> statusText,
                   std::function<bool()> isProblem);
    QWidget* makeOpacityRow();
    void refresh();
    void applyColors();

    AppModel& model_;
    Clock clock_;
    std::vector<Row> rows_;
    QWidget* opacityRow_ = nullptr;
    ValueSlider* opacity_ = nullptr;
    std::vector<QLabel*> secondaryTexts_;
};

} // namespace velmora
