#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "ZodezudArir/Models/SavedLocation.h"
#endif

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace velmora {

class AppModel;

// The window-modal sheet in which the user gives a saved place a new name. It opens with the
// place's current name; Return in the field or "Rename" hands the text to the model, which
// trims it, refuses a blank one and keeps at most 80 characters; the sheet then closes.
// "Cancel" and Escape close it without a change.
class RenameSheet : public QDialog {
    Q_OBJECT
public:
    RenameSheet(AppModel& model, SavedLocation location, QWidget* parent = nullptr);

    const SavedLocation& location() const { return location_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save();
    void updateRenameButton();

    AppModel& model_;
    SavedLocation location_;
    QLineEdit* name_;
    QPushButton* renameButton_;
};

} // namespace velmora
