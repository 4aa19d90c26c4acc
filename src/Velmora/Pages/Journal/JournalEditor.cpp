/*
 * Edits one journal entry in a scrolling form and writes each change to the model at once. The
 * widgets are filled from draft_, a copy of the entry; an edit goes through changeDraft, which
 * alters the draft and, if it now differs from synced_, has synchronize pass it to the model. For
 * photos and snapshots the model changes its own entry first and the draft follows. The show
 * methods bring the widgets in line with the draft and the settings, and need the widgets that the
 * build methods create.
 */
#include "Velmora/Pages/Journal/JournalEditor.h"

#include "Velmora/Components/MenuText.h"
#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Components/SectionHeader.h"
#include "Velmora/Pages/Journal/DropHighlight.h"
#include "Velmora/Pages/Journal/JournalDates.h"
#include "Velmora/Pages/Journal/MeasurementRow.h"
#include "Velmora/Pages/Journal/PhotoDropArea.h"
#include "Velmora/Pages/Journal/PhotoGrid.h"
#include "Velmora/Pages/Journal/SnapshotRow.h"
#include "Velmora/Pages/Journal/ThumbnailDecoder.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Models/SavedLocation.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <utility>

namespace velmora {
namespace {

constexpr double millimetresPerInch = 25.4;
constexpr double millimetresPerCentimetre = 10;
// The largest depth accepted in each unit, in millimetres: 200 * 25.4 = 5080 and 500 * 10 = 5000.
// depthProblem states the same limits in words, so the two must change together.
constexpr double inchLimitMM = 5080;
constexpr double centimetreLimitMM = 5000;
constexpr int depthFieldWidth = 72;
constexpr int notesMinimumHeight = 110;
constexpr int sectionPadding = 12;

// The image files the picker offers, by the extensions of the kinds a photo may be.
const QString imageFilter = QStringLiteral(
    "Images (*.jpg *.jpeg *.png *.gif *.tif *.tiff *.bmp *.webp *.heic *.heif *.avif "
    "*.JPG *.JPEG *.PNG *.GIF *.TIF *.TIFF *.BMP *.WEBP *.HEIC *.HEIF *.AVIF)");

// Cuts spaces and tabs at both ends, but no other whitespace: for " ab " first is 1 and last is 2,
// so two characters are kept. The result points into `text` and is good only as long as that text
// lives.
std::string_view trimmedOfBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

QLabel* captionLabel(QWidget* parent, const char* name, const QString& text) {
    QLabel* label = plainLabel(parent, name, textFont(TextStyle::caption));
    label->setText(text);
    label->setWordWrap(true);
    Theme::setTextColor(*label, Theme::secondaryLabel(parent->palette()));
    return label;
}

QDateTimeEdit* datePicker(QWidget* parent, const char* name) {
    auto* picker = new QDateTimeEdit(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(JournalDates::pickerFormat());
    return picker;
}

// The picker's signals are blocked because dateTimeChanged would hand the date back as if the user
// had chosen it, rounded to the millisecond, and so mark the draft as changed.
void setPickerDate(QDateTimeEdit& picker, Date date) {
    const QSignalBlocker blocker(picker);
    picker.setDateTime(JournalDates::toQDateTime(date));
}

// One section of the form: its header, its rows on a card, and an optional footer.
void fillSection(QWidget* section, const SectionHeader::Content& header, QWidget* rows,
                 QLabel* footer = nullptr) {
    auto* card = new QFrame(section);
    card->setObjectName(QStringLiteral("sectionCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(sectionPadding, sectionPadding, sectionPadding, sectionPadding);
    // Adding the rows here gives them a parent; the callers make them without one.
    cardLayout->addWidget(rows);

    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new SectionHeader(header, section));
    layout->addWidget(card);
    if (footer != nullptr) {
        layout->addWidget(footer);
    }
}

QWidget* section(const char* name) {
    auto* widget = new QWidget;
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QVBoxLayout* rowsLayout(QWidget* rows, int spacing = 8) {
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// takeAt hands the item over, and deleting an item leaves its widget alive, so both are deleted.
// An item without a widget gives null, which delete accepts.
void clear(QLayout& layout) {
    while (QLayoutItem* item = layout.takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

// synced_, hasEnd_ and newMeasuredAt_ are made from draft_ and clock_, so the class must declare
// those two first. synced_ starts equal to draft_, which means that opening an entry saves
// nothing.
JournalEditor::JournalEditor(AppModel& model, StormEntry entry, Clock clock,
                             PhotoThumb::Decoder decoder, QWidget* parent)
    : QScrollArea(parent), model_(model), clock_(std::move(clock)), draft_(std::move(entry)),
      synced_(draft_), hasEnd_(draft_.endedAt.has_value()), newMeasuredAt_(clock_()),
      decoder_(std::move(decoder)) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // The form follows the pane's width; its long lines wrap instead.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("form"));
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(18);
    layout->addWidget(buildStormSection());
    layout->addWidget(buildMeasurementsSection());
    layout->addWidget(buildNotesSection());
    layout->addWidget(buildPhotosSection());
    layout->addWidget(buildSnapshotsSection());
    layout->addStretch(1);
    setWidget(form);

    // A child of the scroll area and not of the form, so it covers the visible pane and does not
    // scroll away with the content.
    dropHighlight_ = new DropHighlight(this);
    dropHighlight_->setObjectName(QStringLiteral("dropHighlight"));
    dropHighlight_->hide();

    // photoGrid_ is made by buildPhotosSection, so this connection has to come after the form is
    // built.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, photoGrid_,
            &PhotoGrid::updateVisibility);
    connect(&model_, &AppModel::settingsChanged, this, &JournalEditor::showUnits);
    connect(&model_, &AppModel::locationsChanged, this, &JournalEditor::showLocations);

    showDates();
    // Also runs showDepthState, which leaves the add button disabled at the start because the
    // depth field is empty.
    showUnits();
    showLocations();
    showPhotos();
}

JournalEditor::~JournalEditor() = default;

PhotoThumb::Decoder JournalEditor::defaultDecoder() {
    return &ThumbnailDecoder::decode;
}

// --- Building ---

QWidget* JournalEditor::buildStormSection() {
    QWidget* storm = section("stormSection");
    auto* rows = new QWidget;
    QVBoxLayout* layout = rowsLayout(rows);

    title_ = new QLineEdit(QString::fromStdString(draft_.title), rows);
    title_->setObjectName(QStringLiteral("titleField"));
    title_->setPlaceholderText(QStringLiteral("Title"));
    title_->setAccessibleName(QStringLiteral("Title"));
    // textEdited comes from the user's typing and not from setText, so code can fill in the field
    // without writing to the draft.
    connect(title_, &QLineEdit::textEdited, this, [this](const QString& text) {
        changeDraft([&text](StormEntry& entry) { entry.title = text.toStdString(); });
    });

    place_ = new QLineEdit(QString::fromStdString(draft_.placeName), rows);
    place_->setObjectName(QStringLiteral("placeField"));
    place_->setPlaceholderText(QStringLiteral("Where you were"));
    place_->setAccessibleName(QStringLiteral("Place"));
    connect(place_, &QLineEdit::textEdited, this, [this](const QString& text) {
        changeDraft([&text](StormEntry& entry) { entry.placeName = text.toStdString(); });
    });

    // A push button keeps room for its menu arrow beside the text.
    savedLocations_ = new QPushButton(QStringLiteral("Use a Saved Location"), rows);
    savedLocations_->setObjectName(QStringLiteral("savedLocationMenu"));
    // Empty for now: showLocations fills the menu, and hides the button while there are no saved
    // places.
    savedLocations_->setMenu(new QMenu(savedLocations_));

    started_ = datePicker(rows, "startedPicker");
    started_->setAccessibleName(QStringLiteral("Started"));
    connect(started_, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& chosen) { setStartedAt(JournalDates::fromQDateTime(chosen)); });

    hasEndToggle_ = new QCheckBox(QStringLiteral("Storm has ended"), rows);
    hasEndToggle_->setObjectName(QStringLiteral("hasEndToggle"));
    // Set before toggled is connected, so the initial state does not run setHasEnd and touch the
    // draft.
    hasEndToggle_->setChecked(hasEnd_);
    connect(hasEndToggle_, &QCheckBox::toggled, this, &JournalEditor::setHasEnd);

    ended_ = datePicker(rows, "endedPicker");
    ended_->setAccessibleName(QStringLiteral("Ended"));
    // Writes an end time whenever it fires, so code that moves this picker has to block its
    // signals, or a storm still going on would be given an end.
    connect(ended_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& chosen) {
        changeDraft(
            [&chosen](StormEntry& entry) { entry.endedAt = JournalDates::fromQDateTime(chosen); });
    });

    const auto labelled = [rows](const char* text, QWidget* field) {
        auto* line = new QWidget(rows);
        auto* lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(0, 0, 0, 0);
        QLabel* label = plainLabel(line, "fieldLabel");
        label->setText(QString::fromUtf8(text));
        label->setMinimumWidth(70);
        lineLayout->addWidget(label);
        lineLayout->addWidget(field, 1);
        return line;
    };
    layout->addWidget(labelled("Title", title_));
    layout->addWidget(labelled("Place", place_));
    layout->addWidget(savedLocations_, 0, Qt::AlignLeft);
    layout->addWidget(labelled("Started", started_));
    layout->addWidget(hasEndToggle_);
    endedRow_ = labelled("Ended", ended_);
    endedRow_->setObjectName(QStringLiteral("endedRow"));
    layout->addWidget(endedRow_);
    fillSection(storm, {.title = "Storm"}, rows);
    return storm;
}

QWidget* JournalEditor::buildMeasurementsSection() {
    QWidget* measurements = section("measurementsSection");
    auto* rows = new QWidget;
    QVBoxLayout* layout = rowsLayout(rows);
    noMeasurements_ = plainLabel(rows, "noMeasurements");
    noMeasurements_->setText(QStringLiteral("No measurements yet."));
    Theme::setTextColor(*noMeasurements_, Theme::secondaryLabel(palette()));
    auto* list = new QWidget(rows);
    measurementRows_ = rowsLayout(list, 6);
    depthProblem_ = plainLabel(rows, "depthProblem", textFont(TextStyle::caption));
    depthProblem_->setWordWrap(true);
    Theme::setTextColor(*depthProblem_, Theme::stale().resolved(palette()));

    layout->addWidget(noMeasurements_);
    layout->addWidget(list);
    layout->addWidget(buildInputBlock());
    layout->addWidget(depthProblem_);
    fillSection(measurements, {.title = "Your measurements", .systemImage = "person.fill"}, rows,
                captionLabel(measurements, "measurementsFooter",
                             QStringLiteral("Personal measurements. They are yours, not official "
                                            "NWS data, and are never shown as such.")));
    // Fills the list for the first time, which needs noMeasurements_ and measurementRows_ from
    // above.
    showMeasurements();
    return measurements;
}

QWidget* JournalEditor::buildInputBlock() {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("inputBlock"));
    depth_ = new QLineEdit(block);
    depth_->setObjectName(QStringLiteral("depthField"));
    depth_->setPlaceholderText(QStringLiteral("Depth"));
    depth_->setFixedWidth(depthFieldWidth);
    // textChanged, unlike textEdited, also fires when addMeasurement clears the field, and that
    // disables the button again.
    connect(depth_, &QLineEdit::textChanged, this, &JournalEditor::showDepthState);
    // Return reaches addMeasurement even while the button is disabled, so that method checks the
    // depth itself.
    connect(depth_, &QLineEdit::returnPressed, this, &JournalEditor::addMeasurement);
    unitWord_ = plainLabel(block, "unitWord");
    Theme::setTextColor(*unitWord_, Theme::secondaryLabel(palette()));
    measuredAt_ = datePicker(block, "measuredAtPicker");
    measuredAt_->setAccessibleName(QStringLiteral("Measured at"));
    setPickerDate(*measuredAt_, newMeasuredAt_);
    // The chosen time belongs to the next measurement and not to the entry, so it stays out of the
    // draft until addMeasurement uses it.
    connect(measuredAt_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& chosen) {
        newMeasuredAt_ = JournalDates::fromQDateTime(chosen);
    });

    method_ = new QLineEdit(block);
    method_->setObjectName(QStringLiteral("methodField"));
    method_->setPlaceholderText(QStringLiteral("Method (optional)"));
    method_->setAccessibleName(QStringLiteral("Measurement method, optional"));
    connect(method_, &QLineEdit::returnPressed, this, &JournalEditor::addMeasurement);
    addMeasurement_ = new QPushButton(QStringLiteral("Add Measurement"), block);
    addMeasurement_->setObjectName(QStringLiteral("addMeasurementButton"));
    connect(addMeasurement_, &QPushButton::clicked, this, &JournalEditor::addMeasurement);

    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    first->addWidget(depth_, 0, Qt::AlignVCenter);
    first->addWidget(unitWord_, 0, Qt::AlignVCenter);
    first->addSpacing(8);
    first->addStretch(1);
    first->addWidget(measuredAt_, 0, Qt::AlignVCenter);
    auto* second = new QHBoxLayout;
    second->setSpacing(6);
    second->addWidget(method_, 1, Qt::AlignVCenter);
    second->addWidget(addMeasurement_, 0, Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addLayout(first);
    layout->addLayout(second);
    return block;
}

QWidget* JournalEditor::buildNotesSection() {
    QWidget* notes = section("notesSection");
    notes_ = new QPlainTextEdit(QString::fromStdString(draft_.notes));
    notes_->setObjectName(QStringLiteral("notesEditor"));
    notes_->setMinimumHeight(notesMinimumHeight);
    notes_->setFont(textFont(TextStyle::body));
    notes_->setAccessibleName(QStringLiteral("Notes"));
    // Tab moves on to the photos and snapshots, as in every other field; it types no tab.
    notes_->setTabChangesFocus(true);
    // textChanged would also fire for text set by code; the first notes went in through the
    // constructor, before this connection, so they do not count as an edit.
    connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
        changeDraft([text = notes_->toPlainText().toStdString()](StormEntry& entry) {
            entry.notes = text;
        });
    });
    fillSection(notes, {.title = "Notes"}, notes_);
    return notes;
}

QWidget* JournalEditor::buildPhotosSection() {
    // The drop area reports files held over it to setDropTargeted and dropped ones to addPhotos,
    // which the file picker uses too.
    auto* photos =
        new PhotoDropArea([this](bool targeted) { setDropTargeted(targeted); },
                          [this](std::vector<std::filesystem::path> files) { addPhotos(files); });
    photos->setObjectName(QStringLiteral("photosSection"));
    auto* rows = new QWidget;
    QVBoxLayout* layout = rowsLayout(rows);
    photoGrid_ = new PhotoGrid(
        model_.journalStore(), [this](const JournalPhoto& photo) { removePhoto(photo); }, decoder_,
        rows);
    photoGrid_->setObjectName(QStringLiteral("photoGrid"));

    auto* add = new QPushButton(QStringLiteral("Add Photos\u2026"), rows);
    add->setObjectName(QStringLiteral("addPhotosButton"));
    connect(add, &QPushButton::clicked, this, &JournalEditor::showImporter);
    auto* controls = new QHBoxLayout;
    controls->addWidget(add);
    controls->addWidget(captionLabel(rows, "dropHint", QStringLiteral("or drop images here")));
    controls->addStretch(1);
    photoProblem_ = plainLabel(rows, "photoProblem", textFont(TextStyle::caption));
    photoProblem_->setWordWrap(true);
    Theme::setTextColor(*photoProblem_, Theme::stale().resolved(palette()));
    photoProblem_->hide();

    layout->addWidget(photoGrid_);
    layout->addLayout(controls);
    layout->addWidget(photoProblem_);
    fillSection(photos, {.title = "Photos"}, rows);
    return photos;
}

QWidget* JournalEditor::buildSnapshotsSection() {
    QWidget* snapshots = section("snapshotsSection");
    auto* rows = new QWidget;
    QVBoxLayout* layout = rowsLayout(rows, 12);
    noSnapshots_ = plainLabel(rows, "noSnapshots", textFont(TextStyle::callout));
    noSnapshots_->setText(QStringLiteral("Save the current official conditions for all your "
                                         "locations with this entry, to compare towns later."));
    noSnapshots_->setWordWrap(true);
    Theme::setTextColor(*noSnapshots_, Theme::secondaryLabel(palette()));
    auto* groups = new QWidget(rows);
    snapshotGroups_ = rowsLayout(groups, 12);
    capture_ = new QPushButton(QStringLiteral("Capture Current Conditions"), rows);
    capture_->setObjectName(QStringLiteral("captureButton"));
    connect(capture_, &QPushButton::clicked, this, &JournalEditor::captureSnapshot);

    layout->addWidget(noSnapshots_);
    layout->addWidget(groups);
    layout->addWidget(capture_, 0, Qt::AlignLeft);
    fillSection(snapshots, {.title = "Official conditions snapshots"}, rows,
                captionLabel(snapshots, "snapshotsFooter",
                             QStringLiteral("Snapshots store NWS observations and forecasts "
                                            "exactly as they were when captured, with their "
                                            "source and time.")));
    // Fills the groups for the first time, which needs noSnapshots_ and snapshotGroups_ from
    // above.
    showSnapshots();
    return snapshots;
}

// --- The draft ---

void JournalEditor::changeDraft(const std::function<void(StormEntry&)>& change) {
    change(draft_);
    // A change that leaves the draft equal to synced_, such as copying back a photo list that is
    // the same, is not sent to the model.
    if (draft_ != synced_) {
        synchronize();
    }
}

// The photos saved with the entry always come from the model's copy, which imports and removals
// change; the draft's own list only follows it.
void JournalEditor::synchronize() {
    // Records the draft itself and not the entry about to be saved, whose photos may differ,
    // because changeDraft compares one draft with another.
    synced_ = draft_;
    StormEntry saved = draft_;
    // Without this, the draft's older list would overwrite photos imported in the meantime. If the
    // model has no entry with this id, the draft's own list is passed on.
    if (const auto stored = storedEntry()) {
        saved.photos = stored->photos;
    }
    model_.updateEntry(std::move(saved));
}

// Gives a copy, so callers can go on using it while updateEntry changes the journal. Empty when no
// entry has the draft's id.
std::optional<StormEntry> JournalEditor::storedEntry() const {
    for (const StormEntry& entry : model_.journal()) {
        if (entry.id == draft_.id) {
            return entry;
        }
    }
    return std::nullopt;
}

// With a storm from 10:00 to 12:00, choosing 13:00 as the start moves the end to 13:00 as well,
// while choosing 11:00 leaves the end at 12:00. showDates then gives the end picker its new
// minimum.
void JournalEditor::setStartedAt(Date startedAt) {
    changeDraft([startedAt](StormEntry& entry) {
        entry.startedAt = startedAt;
        // The end offers no time before the start, so a later start moves it along.
        if (entry.endedAt && *entry.endedAt < startedAt) {
            entry.endedAt = startedAt;
        }
    });
    showDates();
}

// Turning the end off drops the stored time, so turning it on again begins from the clock and not
// from the earlier end.
void JournalEditor::setHasEnd(bool on) {
    hasEnd_ = on;
    const Date now = clock_();
    changeDraft([on, now](StormEntry& entry) {
        if (!on) {
            entry.endedAt.reset();
        } else if (!entry.endedAt) {
            // Keeps the end from falling before the start: with a start of 18:00 and a clock at
            // 15:00, the end becomes 18:00.
            entry.endedAt = std::max(entry.startedAt, now);
        }
    });
    showDates();
}

// An editor not on screen yet (its page is still being made) takes the focus once shown: a
// widget outside the window would lose it on joining the window.
void JournalEditor::focusTitle() {
    titleFocusPending_ = !isVisible();
    if (!titleFocusPending_) {
        title_->setFocus(Qt::OtherFocusReason);
        title_->selectAll();
    }
}

void JournalEditor::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    // The widget already counts as visible inside its show event, so focusTitle now sets the focus
    // and clears the flag. Later shows leave the focus where it is.
    if (titleFocusPending_) {
        focusTitle();
    }
}

// Adds what the input block holds. An empty or refused depth changes nothing and keeps the text as
// typed, so the user can correct it.
void JournalEditor::addMeasurement() {
    const auto depth = parsedDepth(depth_->text().toStdString(), model_.settings().units.length);
    if (!depth) {
        return;
    }
    // The outer std::string copies the characters before the temporary text that the view points
    // into is gone.
    const std::string method = std::string(trimmedOfBlanks(method_->text().toStdString()));
    const Date measuredAt = newMeasuredAt_;
    changeDraft([&](StormEntry& entry) {
        entry.measurements.push_back(SnowMeasurement{*depth, measuredAt, method});
        // Stable: a new measurement goes after those of the same time.
        std::stable_sort(entry.measurements.begin(), entry.measurements.end(),
                         [](const SnowMeasurement& a, const SnowMeasurement& b) {
                             return a.measuredAt < b.measuredAt;
                         });
    });
    // Both text fields are emptied for the next measurement, but newMeasuredAt_ and its picker
    // keep their time.
    depth_->clear();
    method_->clear();
    showMeasurements();
}

void JournalEditor::addPhotos(const std::vector<std::filesystem::path>& files) {
    // The result comes through a callback, which may run after the editor is gone; the QPointer is
    // null by then and the result is dropped.
    model_.addPhotos(files, draft_.id,
                     [editor = QPointer<JournalEditor>(this)](std::optional<std::string> message) {
                         if (editor) {
                             editor->finishAddingPhotos(std::move(message));
                         }
                     });
}

void JournalEditor::finishAddingPhotos(std::optional<std::string> message) {
    // Replaces the outcome of the import before: without a message, a problem still on show is
    // hidden.
    photoMessage_ = std::move(message);
    photoProblem_->setVisible(photoMessage_.has_value());
    photoProblem_->setText(QString::fromStdString(photoMessage_.value_or(std::string())));
    // Brings the model's photo list into the draft, from which showPhotos fills the grid. This
    // happens with or without a message.
    if (const auto stored = storedEntry()) {
        changeDraft([&stored](StormEntry& entry) { entry.photos = stored->photos; });
    }
    showPhotos();
    emit photosAdded();
}

void JournalEditor::removePhoto(const JournalPhoto& photo) {
    // The model goes first because synchronize takes the photos from it. The draft then drops the
    // photo with the same id, so that the grid follows.
    model_.removePhoto(photo, draft_.id);
    changeDraft([&photo](StormEntry& entry) {
        std::erase_if(entry.photos,
                      [&photo](const JournalPhoto& held) { return held.id == photo.id; });
    });
    showPhotos();
}

void JournalEditor::captureSnapshot() {
    // The new snapshots are read back straight after this call and copied into the draft. Without
    // that the next edit would save the draft's older list over them, since synchronize takes only
    // the photos from the model.
    model_.captureSnapshot(draft_.id);
    if (const auto stored = storedEntry()) {
        changeDraft([&stored](StormEntry& entry) { entry.snapshots = stored->snapshots; });
    }
    showSnapshots();
}

namespace {

// Where the photo picker opens: where the last photos came from, else the user's Pictures
// folder, else home (never the process's working folder, "/" when started from a launcher).
QString& lastPhotoFolder() {
    // One folder for the whole process, shared by its editors and forgotten when it ends.
    static QString folder;
    return folder;
}

QString photoPickerFolder() {
    // Tested at each opening, because the folder may have been removed or unmounted since the last
    // choice.
    if (!lastPhotoFolder().isEmpty() && QFileInfo(lastPhotoFolder()).isDir()) {
        return lastPhotoFolder();
    }
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

} // namespace

void JournalEditor::showImporter() {
    auto* picker = new QFileDialog(this, QStringLiteral("Add Photos"), photoPickerFolder());
    picker->setObjectName(QStringLiteral("photoPicker"));
    // open() below returns at once, so the dialog lives on the heap and deletes itself when
    // closed; the choice arrives later through filesSelected.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setWindowModality(Qt::WindowModal);
    picker->setFileMode(QFileDialog::ExistingFiles);
    picker->setNameFilter(imageFilter);
    connect(picker, &QFileDialog::filesSelected, this, [this](const QStringList& chosen) {
        if (!chosen.isEmpty()) {
            lastPhotoFolder() = QFileInfo(chosen.front()).absolutePath();
        }
        std::vector<std::filesystem::path> files;
        for (const QString& file : chosen) {
            files.emplace_back(file.toStdString());
        }
        addPhotos(files);
    });
    picker->open();
}

void JournalEditor::setDropTargeted(bool targeted) {
    isDropTargeted_ = targeted;
    // Takes the size of the whole pane in the editor's own coordinates, whatever part of the form
    // is scrolled into view.
    dropHighlight_->setGeometry(rect());
    dropHighlight_->setVisible(targeted);
    dropHighlight_->raise();
}

void JournalEditor::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // The highlight is in no layout, so it has to be resized by hand to keep covering the pane.
    dropHighlight_->setGeometry(rect());
}

// --- Showing ---

WeatherFormatter JournalEditor::formatter() const {
    return WeatherFormatter(model_.settings().units);
}

void JournalEditor::showDates() {
    setPickerDate(*started_, draft_.startedAt);
    {
        // A new minimum can push the picker's time forward and emit dateTimeChanged, which would
        // write an end into the draft, even for a storm without one.
        const QSignalBlocker blocker(ended_);
        ended_->setMinimumDateTime(JournalDates::toQDateTime(draft_.startedAt));
    }
    // Comes after the minimum, because an older and later minimum would push an earlier end
    // forward. Without an end the picker holds the current time, or the start if that is later.
    setPickerDate(*ended_, draft_.endedAt.value_or(clock_()));
    {
        // setChecked would otherwise emit toggled and run setHasEnd, which calls this method
        // again.
        const QSignalBlocker blocker(hasEndToggle_);
        hasEndToggle_->setChecked(hasEnd_);
    }
    endedRow_->setVisible(hasEnd_);
}

void JournalEditor::showMeasurements() {
    clear(*measurementRows_);
    const WeatherFormatter shown = formatter();
    // Each row removes its measurement by position. Adding and removing both rebuild the list, so
    // the positions held by the rows match the draft; other code that changes the measurements
    // must call this method too.
    for (std::size_t index = 0; index < draft_.measurements.size(); ++index) {
        measurementRows_->addWidget(
            new MeasurementRow(draft_.measurements[index], shown, [this, index] {
                changeDraft([index](StormEntry& entry) {
                    // Erasing past the end of a vector is undefined, so a position that no longer
                    // exists is ignored.
                    if (index < entry.measurements.size()) {
                        entry.measurements.erase(entry.measurements.begin() +
                                                 static_cast<std::ptrdiff_t>(index));
                    }
                });
                showMeasurements();
            }));
    }
    noMeasurements_->setVisible(draft_.measurements.empty());
}

void JournalEditor::showPhotos() {
    photoGrid_->setPhotos(draft_.photos);
}

void JournalEditor::showSnapshots() {
    clear(*snapshotGroups_);
    const WeatherFormatter shown = formatter();
    // Snapshots with the same capture time share one box under that time, and the newest box comes
    // first.
    for (const SnapshotGroup& group : groupedSnapshots(draft_.snapshots)) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("snapshotGroup"));
        QVBoxLayout* layout = rowsLayout(box, 4);
        QLabel* time =
            plainLabel(box, "captureTime", textFont(TextStyle::caption, QFont::DemiBold));
        time->setText(QString::fromStdString(JournalDates::dateTime(group.capturedAt)));
        layout->addWidget(time);
        for (const ConditionSnapshot& snapshot : group.snapshots) {
            layout->addWidget(new SnapshotRow(snapshot, shown, box));
        }
        snapshotGroups_->addWidget(box);
    }
    noSnapshots_->setVisible(draft_.snapshots.empty());
}

void JournalEditor::showDepthState() {
    const auto length = model_.settings().units.length;
    // An empty field is no mistake, so it brings up no message; the button is still disabled, as
    // there is no depth to add.
    const bool refused =
        !depth_->text().isEmpty() && !parsedDepth(depth_->text().toStdString(), length);
    depthProblem_->setText(QString::fromStdString(depthProblem(length)));
    depthProblem_->setVisible(refused);
    addMeasurement_->setEnabled(parsedDepth(depth_->text().toStdString(), length).has_value());
}

// Depths are kept in millimetres, so a new unit alters only how they are shown. Text waiting in
// the depth field is not converted but judged afresh: 300 passes as centimetres (3000 mm) and is
// refused as inches (7620 mm).
void JournalEditor::showUnits() {
    const bool inches = model_.settings().units.length == UnitPreferences::Length::inches;
    unitWord_->setText(inches ? QStringLiteral("in") : QStringLiteral("cm"));
    depth_->setAccessibleName(QStringLiteral("New measurement depth in ") +
                              (inches ? QStringLiteral("inches") : QStringLiteral("centimeters")));
    showDepthState();
    showMeasurements();
    showSnapshots();
}

void JournalEditor::showLocations() {
    QMenu* menu = savedLocations_->menu();
    menu->clear();
    for (const SavedLocation& place : model_.locations()) {
        QAction* item = menu->addAction(menuText(place.name));
        // The lambda keeps its own copy of the place, because the loop's reference points into the
        // model's list, which may change before the item is chosen.
        connect(item, &QAction::triggered, this, [this, place] {
            changeDraft([&place](StormEntry& entry) {
                entry.placeName = place.name;
                entry.coordinate = place.coordinate;
            });
            // Shows the name just stored; setText emits no textEdited, so this does not start a
            // second edit.
            place_->setText(QString::fromStdString(draft_.placeName));
        });
    }
    savedLocations_->setVisible(!model_.locations().empty());
    capture_->setEnabled(!model_.locations().empty());
}

// --- Pure helpers ---

std::optional<double> JournalEditor::parsedDepth(std::string_view text,
                                                 UnitPreferences::Length length) {
    // A comma is read as the decimal point: "7,5" in centimetres gives 75 mm, the same as "7.5".
    // In "1,234.5" this makes two points, the number ends at the second, and the text is refused.
    std::string decimal(text);
    std::replace(decimal.begin(), decimal.end(), ',', '.');
    const std::string_view number = trimmedOfBlanks(decimal);
    double value = 0;
    // from_chars ignores the locale. It stops at the first character that does not fit, so
    // comparing `end` refuses "6 in", and it also reads "inf" and "nan", which isfinite refuses.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
        !std::isfinite(value) || value < 0) {
        return std::nullopt;
    }
    const bool inches = length == UnitPreferences::Length::inches;
    const double millimetres = value * (inches ? millimetresPerInch : millimetresPerCentimetre);
    // Compared after conversion, and the limit itself is allowed: 200 inches makes 5080 mm and
    // passes.
    if (millimetres > (inches ? inchLimitMM : centimetreLimitMM)) {
        return std::nullopt;
    }
    return millimetres;
}

std::string JournalEditor::depthProblem(UnitPreferences::Length length) {
    return std::string("Enter a number between 0 and ") +
           (length == UnitPreferences::Length::inches ? "200 inches" : "500 cm") + ".";
}

std::vector<JournalEditor::SnapshotGroup>
JournalEditor::groupedSnapshots(const std::vector<ConditionSnapshot>& all) {
    // The map sorts by time with the oldest first, so walking it backwards gives the newest first.
    // Within a group the order of `all` is kept: snapshots of 10:00, 11:00 and 10:00 give the
    // group of 11:00, then the two of 10:00 in their old order.
    std::map<Date, std::vector<ConditionSnapshot>> byTime;
    for (const ConditionSnapshot& snapshot : all) {
        byTime[snapshot.capturedAt].push_back(snapshot);
    }
    std::vector<SnapshotGroup> groups;
    for (auto group = byTime.rbegin(); group != byTime.rend(); ++group) {
        // The key of a map is const and is copied; the list can be moved out, as the map is not
        // read again.
        groups.push_back({group->first, std::move(group->second)});
    }
    return groups;
}

} // namespace velmora
