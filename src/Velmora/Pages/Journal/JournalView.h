#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in.
#ifndef Q_MOC_RUN
#include "Velmora/App/AppModel.h"
#endif

#include <QWidget>
#include <optional>
#include <string>

class QLabel;
class QListView;
class QMessageBox;
class QPushButton;
class QToolButton;

namespace velmora {

class JournalEditor;
class JournalListModel;

// The storm-journal page: the list of entries with its button bar beside the editor of the
// selected entry. Entries are created, selected and deleted here, deletion always through a
// confirmation that says what goes, photo copies included. The page holds no journal data: it
// shows the model's and changes it only through the model.
class JournalView : public QWidget {
    Q_OBJECT
public:
    explicit JournalView(AppModel& model, QWidget* parent = nullptr);
    ~JournalView() override;

    // The confirmation's texts for the pending entry.
    static std::string deleteTitle(const StormEntry& entry);
    static std::string deleteMessage(const std::optional<StormEntry>& entry);
    static std::string deleteButtonTitle(const StormEntry& entry);

    // The entry asked to be deleted and not yet confirmed or cancelled; the confirmation is
    // shown exactly while it is present.
    const std::optional<StormEntry>& pendingDelete() const { return pendingDelete_; }
    // Asks to delete `entry`; nothing happens without one.
    void askToDelete(const std::optional<StormEntry>& entry);
    // The dialog's presentation: false closes it and forgets the pending entry; true does nothing.
    bool isDeletePresented() const { return pendingDelete_.has_value(); }
    void setDeletePresented(bool presented);

    JournalEditor* editor() const { return editor_; }

private:
    QWidget* buildListPane();
    QWidget* buildButtonBar();
    QWidget* buildEmptyState();
    void updateList();
    // Shows the journal as it is now, in the list and the editor.
    void showJournal();
    void updateListSelection();
    void updateDetail();
    void updateButtons();
    void showListMenu(const QPoint& position);
    void confirmDelete(bool confirmed);

    AppModel& model_;
    std::optional<StormEntry> pendingDelete_;
    // An entry just made: its editor opens with the focus on its title.
    std::optional<Uuid> newEntry_;
    JournalListModel* rows_ = nullptr;
    QListView* list_ = nullptr;
    QWidget* emptyState_ = nullptr;
    QToolButton* trashButton_ = nullptr;
    QWidget* detail_ = nullptr;
    QLabel* detailText_ = nullptr;
    JournalEditor* editor_ = nullptr;
    QMessageBox* confirmation_ = nullptr;
};

} // namespace velmora
