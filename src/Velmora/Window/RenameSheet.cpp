/*
 * Builds a small form around one line edit that starts with the place's current name, and hands
 * its text to the model under the place's id. Both ways of confirming, the Return key caught by
 * the event filter and a click on the button, end in save(), which writes first and then accepts
 * the dialog. The button's enabled state follows the field through textChanged and does not guard
 * save() itself.
 */
#include "Velmora/Window/RenameSheet.h"

#include "Velmora/App/AppModel.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace velmora {
namespace {

constexpr int fieldWidth = 300;

// Spaces and tabs only; a line break counts as text here (the model removes it when saving).
bool isHorizontalSpace(QChar character) {
    // Separator_Space takes in the no-break space and other Unicode spaces but not the tab, a
    // control character, which is tested by itself.
    return character == u'\t' || character.category() == QChar::Separator_Space;
}

// An empty text counts as blank too, since all_of holds for an empty range.
bool isBlank(const QString& text) {
    return std::all_of(text.begin(), text.end(), isHorizontalSpace);
}

} // namespace

RenameSheet::RenameSheet(AppModel& model, SavedLocation location, QWidget* parent)
    : QDialog(parent), model_(model), location_(std::move(location)), name_(new QLineEdit(this)),
      renameButton_(new QPushButton(tr("Rename"), this)) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Rename Location"));

    auto* title = new QLabel(tr("Rename Location"), this);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(textFont(TextStyle::headline));
    name_->setObjectName(QStringLiteral("name"));
    name_->setPlaceholderText(tr("Name"));
    name_->setAccessibleName(tr("Name"));
    name_->setFixedWidth(fieldWidth);
    name_->setText(QString::fromStdString(location_.name));
    name_->installEventFilter(this);
    // Connected after the text is set, so the button's first state comes from the explicit call at
    // the end of the constructor.
    connect(name_, &QLineEdit::textChanged, this, &RenameSheet::updateRenameButton);
    auto* hint = new QLabel(
        tr("Weather is always looked up by the location's coordinates, not its name."), this);
    hint->setObjectName(QStringLiteral("hint"));
    hint->setFont(textFont(TextStyle::caption));
    hint->setWordWrap(true);
    Theme::setTextColor(*hint, Theme::secondaryLabel(palette()));

    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // An auto-default button would become the default one while it has the focus and take Return.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    renameButton_->setObjectName(QStringLiteral("renameButton"));
    renameButton_->setDefault(true);
    connect(renameButton_, &QPushButton::clicked, this, &RenameSheet::save);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(renameButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);
    layout->addWidget(title);
    layout->addWidget(name_);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    updateRenameButton();
}

// Return in the field saves even while "Rename" is disabled; the key stops here, so the default
// button does not save a second time.
bool RenameSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == name_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            save();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The id tells the model which place to change; location_ keeps the name the sheet was opened
// with.
void RenameSheet::save() {
    model_.rename(location_.id, name_->text().toStdString());
    accept();
}

void RenameSheet::updateRenameButton() {
    renameButton_->setEnabled(!isBlank(name_->text()));
}

} // namespace velmora
