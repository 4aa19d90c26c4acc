#pragma once

#ifndef Q_MOC_RUN
#include "ZodezudArir/Store/AppSettings.h"
#endif

#include <QWidget>
#include <functional>
#include <vector>

class QFormLayout;
class QGroupBox;
class QLabel;
class QSlider;

namespace velmora {

class AppModel;

// The settings window's content: units, map layers and radar, identification and data, in
// three tabs. Every control writes its field of the model's settings the moment it changes
// (there is no Apply) and shows the stored value whenever the settings change elsewhere.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    explicit SettingsView(AppModel& model, QWidget* parent = nullptr);

    // The slider's position for a frame duration, in the slider's 0.1 ... 0.9 (the fast end
    // at the right), and the other way round.
    static double loopSpeed(double frameDuration) { return 1.1 - frameDuration; }
    static double frameDuration(double loopSpeed) { return 1.1 - loopSpeed; }

    // The footer under the contact field, with the exact User-Agent that is sent.
    static QString identificationFooter(const std::string& userAgent);
    // The three lines of the "Sources" section.
    static std::vector<QString> sourceLines();

private:
    QWidget* buildUnits();
    QWidget* buildMap();
    QWidget* buildData();
    QGroupBox* buildIdentification();
    QGroupBox* buildDataSection();
    QGroupBox* buildSources();

    template <class Value>
    void addPicker(QFormLayout& form, const char* label, const char* name,
                   std::vector<std::pair<const char*, Value>> options,
                   Value UnitPreferences::*field);
    QSlider* addSlider(QFormLayout& form, const char* label, const char* name, double minimum,
                       double maximum, std::function<double(const AppSettings&)> shown,
                       std::function<void(AppSettings&, double)> store);
    void addSwitch(QFormLayout& form, const char* label, const char* name,
                   bool AppSettings::*field);
    // Runs `show` now and after every change of the settings.
    void follow(std::function<void()> show);
    void showSettings();

    AppModel& model_;
    std::vector<std::function<void()>> followers_;
};

} // namespace velmora
