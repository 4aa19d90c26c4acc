#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "ZodezudArir/Models/Date.h"
#endif

#include <QFrame>
#include <functional>
#include <string>
#include <utility>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace velmora {

class RadarController;
class SymbolView;
class ValueSlider;

// The strip at the bottom of the map page: the state of the radar loop and its controls. It keeps
// no state of its own; every change of the controller redraws it, and every action goes through
// the controller.
class RadarBar : public QFrame {
    Q_OBJECT
public:
    using Clock = std::function<Date()>;

    // What the row shows, chosen in this order of precedence.
    enum class State { unavailable, player, loading, failed };

    explicit RadarBar(RadarController& radar, QWidget* parent = nullptr, Clock clock = &Date::now);

    State state() const;
    // Pauses a playing loop, else starts it.
    void togglePlayback();

    static constexpr int maximumBarWidth = 760;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeUnavailableState();
    QWidget* makeLoadingState();
    QWidget* makeFailedState();
    QWidget* makePlayer();
    QWidget* makeControls();
    QWidget* makeTimeColumn();
    QWidget* makeLegend();
    QToolButton* makeButton(QWidget* row, const char* name, const QString& help,
                            const QString& label);

    void refresh();
    void refreshControls();
    void refreshTimestamp();
    void refreshSlider();
    void refreshLegend();
    void applyColors();
    void showLatestFrame();
    void moveSlider(int value);

    RadarController& radar_;
    Clock clock_;

    QWidget* unavailableState_ = nullptr;
    QLabel* attribution_ = nullptr;
    QWidget* loadingState_ = nullptr;
    QWidget* failedState_ = nullptr;
    SymbolView* failureSymbol_ = nullptr;
    QLabel* failureText_ = nullptr;
    QWidget* player_ = nullptr;
    QToolButton* previousButton_ = nullptr;
    QToolButton* playButton_ = nullptr;
    QToolButton* nextButton_ = nullptr;
    QToolButton* latestButton_ = nullptr;
    QLabel* frameTime_ = nullptr;
    QLabel* relativeTime_ = nullptr;
    QProgressBar* frameProgress_ = nullptr;
    SymbolView* frameErrorIcon_ = nullptr;
    QLabel* staleNote_ = nullptr;
    ValueSlider* frameSlider_ = nullptr;
    QWidget* legend_ = nullptr;
    QLabel* legendImage_ = nullptr;
    QLabel* legendCaption_ = nullptr;
    // The legend image and pixel ratio the legend's pixmap was made for.
    std::pair<qint64, qreal> shownLegend_;
    bool isLatest_ = false;
};

} // namespace velmora
