#pragma once

#ifndef Q_MOC_RUN
#include "Velmora/Pages/Onboarding/CurrentLocation.h"
#include "Velmora/Pages/Onboarding/PlaceSearch.h"
#include "ZodezudArir/Models/WeatherError.h"
#endif

#include <QWidget>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace velmora {

class AppModel;
class MainQueue;
class QuickPicks;

// The add-location sheet's content: a place search with its completions, the built-in places
// while nothing is typed, and "Use My Location". Every way ends in the model's addLocation;
// success closes the sheet, a failure is shown under the content. While an add runs everything
// but "Cancel" is disabled: a lost answer must never hold the sheet open.
class AddLocationView : public QWidget {
    Q_OBJECT
public:
    // Where completions, the GUI thread and this computer's position come from.
    struct Services {
        PlaceSearch::Geocode geocode;
        std::shared_ptr<MainQueue> queue;
        CurrentLocation::SourceFactory positions = CurrentLocation::systemSource;
        // Where searches run; the application's shared pool when none is given.
        std::shared_ptr<WorkerPool> workers = {};

        // Photon, the application's event loop and the desktop's location service.
        static Services system();
    };

    AddLocationView(AppModel& model, Services services, QWidget* parent = nullptr);

    PlaceSearch& search() const { return *search_; }
    bool isBusy() const { return busy_; }
    const std::optional<std::string>& message() const { return message_; }
    // The selection key of the selected completion row.
    const std::optional<std::string>& selection() const { return selection_; }

signals:
    // The sheet should close: an add succeeded or the user cancelled.
    void closeRequested();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildButtons();
    void add(const PlaceCompletion& completion);
    void addCoordinate(const std::string& name, Coordinate coordinate,
                       std::optional<std::string> subtitle);
    void addChosen();
    void useMyLocation();
    void finish(std::optional<WeatherError> error);
    // The selected completion, else the first; none without completions.
    const PlaceCompletion* chosenCompletion() const;
    void queryEdited(const QString& text);
    void showQueryState();
    void showResults();
    void showError();
    void selectionChanged();
    void setBusy(bool busy);
    void setMessage(std::optional<std::string> message);

    AppModel& model_;
    Services services_;
    PlaceSearch* search_;
    bool busy_ = false;
    std::optional<std::string> message_;
    std::optional<std::string> selection_;
    // Kept while a position is asked for; a new one per request.
    CurrentLocation* locating_ = nullptr;

    QWidget* body_ = nullptr;
    QLineEdit* field_ = nullptr;
    QWidget* resultsArea_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* searchError_ = nullptr;
    QWidget* picksArea_ = nullptr;
    QuickPicks* picks_ = nullptr;
    QLabel* messageLabel_ = nullptr;
    QPushButton* locationButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* addButton_ = nullptr;
};

} // namespace velmora
