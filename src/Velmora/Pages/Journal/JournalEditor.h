#pragma once

#include "Velmora/Pages/Journal/PhotoThumb.h"

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in.
#ifndef Q_MOC_RUN
#include "Velmora/App/AppModel.h"
#include "ZodezudArir/Models/WeatherFormatter.h"
#endif

#include <QScrollArea>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace velmora {

class DropHighlight;
class PhotoGrid;

// The editor of one storm entry: title, place, start and end, the user's own measurements,
// notes, photo copies and snapshots of the official conditions. It edits a draft of the entry
// and hands every change of it to the model at once, which stamps and saves it; there is no Save
// button. Photos and snapshots go through the model, and the draft then takes the model's result.
class JournalEditor : public QScrollArea {
    Q_OBJECT
public:
    using Clock = std::function<Date()>;

    // The snapshots of one capture, in stored order.
    struct SnapshotGroup {
        Date capturedAt;
        std::vector<ConditionSnapshot> snapshots;

        bool operator==(const SnapshotGroup&) const = default;
    };

    JournalEditor(AppModel& model, StormEntry entry, Clock clock = Date::now,
                  PhotoThumb::Decoder decoder = defaultDecoder(), QWidget* parent = nullptr);
    ~JournalEditor() override;

    static PhotoThumb::Decoder defaultDecoder();

    // A typed depth in millimetres: a comma reads as the decimal point, spaces and tabs around
    // it are ignored, and the number must be whole text, finite, not negative and at most
    // 200 inches or 500 cm by the length unit. None otherwise.
    static std::optional<double> parsedDepth(std::string_view text, UnitPreferences::Length length);
    // The message shown under a depth that isn't acceptable.
    static std::string depthProblem(UnitPreferences::Length length);
    // The snapshots by capture time, the newest capture first.
    static std::vector<SnapshotGroup> groupedSnapshots(const std::vector<ConditionSnapshot>& all);

    const Uuid& entryID() const { return draft_.id; }
    const StormEntry& draft() const { return draft_; }
    const std::optional<std::string>& photoMessage() const { return photoMessage_; }
    bool isDropTargeted() const { return isDropTargeted_; }
    PhotoGrid* photoGrid() const { return photoGrid_; }

    // Puts the keyboard in the title, its text selected for typing over.
    void focusTitle();
    void addMeasurement();
    // Imports the files as photos of the entry; the draft takes the result when the copies are
    // done.
    void addPhotos(const std::vector<std::filesystem::path>& files);
    void removePhoto(const JournalPhoto& photo);
    void captureSnapshot();

signals:
    // The answer of a photo import has been shown.
    void photosAdded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildStormSection();
    QWidget* buildMeasurementsSection();
    QWidget* buildInputBlock();
    QWidget* buildNotesSection();
    QWidget* buildPhotosSection();
    QWidget* buildSnapshotsSection();

    // Applies `change` to the draft and, when the draft then differs, saves it.
    void changeDraft(const std::function<void(StormEntry&)>& change);
    void synchronize();
    void setHasEnd(bool on);
    void setStartedAt(Date startedAt);
    void finishAddingPhotos(std::optional<std::string> message);
    void setDropTargeted(bool targeted);
    void showImporter();

    void showDates();
    void showMeasurements();
    void showPhotos();
    void showSnapshots();
    void showDepthState();
    void showUnits();
    void showLocations();
    WeatherFormatter formatter() const;
    // The stored entry of the draft; none once it was deleted.
    std::optional<StormEntry> storedEntry() const;

    AppModel& model_;
    Clock clock_;
    StormEntry draft_;
    // The draft as last handed to the model.
    StormEntry synced_;
    bool hasEnd_;
    Date newMeasuredAt_;
    std::optional<std::string> photoMessage_;
    bool isDropTargeted_ = false;
    bool titleFocusPending_ = false;

    QLineEdit* title_ = nullptr;
    QLineEdit* place_ = nullptr;
    QPushButton* savedLocations_ = nullptr;
    QDateTimeEdit* started_ = nullptr;
    QCheckBox* hasEndToggle_ = nullptr;
    QWidget* endedRow_ = nullptr;
    QDateTimeEdit* ended_ = nullptr;
    QLabel* noMeasurements_ = nullptr;
    QVBoxLayout* measurementRows_ = nullptr;
    QLineEdit* depth_ = nullptr;
    QLabel* unitWord_ = nullptr;
    QDateTimeEdit* measuredAt_ = nullptr;
    QLineEdit* method_ = nullptr;
    QPushButton* addMeasurement_ = nullptr;
    QLabel* depthProblem_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    PhotoGrid* photoGrid_ = nullptr;
    QLabel* photoProblem_ = nullptr;
    QLabel* noSnapshots_ = nullptr;
    QVBoxLayout* snapshotGroups_ = nullptr;
    QPushButton* capture_ = nullptr;
    DropHighlight* dropHighlight_ = nullptr;
    PhotoThumb::Decoder decoder_;
};

} // namespace velmora
