#pragma once

#include <QWidget>
#include <set>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace velmora {

class AppModel;
class QuickPicks;

// The first-start sheet: a welcome, the built-in places to pick (Buffalo picked in advance),
// a way to another place and a way to sample data. Adding the picks saves them one after the
// other in list order; the sheet ends only through its own buttons, each of which completes
// onboarding (unless every place failed).
class WelcomeView : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeView(AppModel& model, QWidget* parent = nullptr);

    const std::set<std::string>& picked() const { return picked_; }
    bool isBusy() const { return busy_; }

    // The add button: "Skip" without picks, else "Add 1 Place", "Add 2 Places"...
    static QString addTitle(std::size_t count);

private:
    QWidget* buildHeader();
    QWidget* buildButtons();
    QWidget* buildFoot();
    void toggle(const std::string& name);
    void searchForAnotherPlace();
    void exploreSampleData();
    void addPicked();
    void finishAdding(std::size_t placeCount, const std::vector<std::string>& failures);
    void setBusy(bool busy);
    void showPicks();

    AppModel& model_;
    std::set<std::string> picked_ = {"Buffalo"};
    bool busy_ = false;

    QWidget* content_ = nullptr;
    QuickPicks* picks_ = nullptr;
    QLabel* message_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* addButton_ = nullptr;
};

} // namespace velmora
