#include "Velmora/App/AppModel.h"
#include "Velmora/Work/BackgroundTask.h"
#include "ZodezudArir/Models/DateInterval.h"

#include <algorithm>
#include <memory>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace velmora {

namespace {

constexpr double snowForecastWindow = 86400;

// "Storm on " and the day in the user's locale with the abbreviated month and no year
// ("Storm on Dec 18" in US English).
std::string stormTitle(Date now) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createInstanceForSkeleton(u"MMMd", icu::Locale::getDefault(), status));
    icu::UnicodeString day;
    if (U_SUCCESS(status) && format) {
        format->format(now.unixSeconds() * 1000.0, day);
    }
    std::string text;
    day.toUTF8String(text);
    return "Storm on " + text;
}

std::optional<std::size_t> indexOf(const std::vector<StormEntry>& entries, const Uuid& id) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&id](const StormEntry& entry) { return entry.id == id; });
    if (found == entries.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - entries.begin());
}

std::string joined(const std::vector<std::string>& names, std::string_view separator) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) {
            text += separator;
        }
        text += name;
    }
    return text;
}

} // namespace

std::optional<StormEntry> AppModel::selectedEntry() const {
    if (!selectedEntryID_) {
        return std::nullopt;
    }
    const auto index = indexOf(journal_, *selectedEntryID_);
    if (!index) {
        return std::nullopt;
    }
    return journal_[*index];
}

StormEntry AppModel::newEntry() {
    const auto place = selectedLocation();
    const Date now = clock_();
    StormEntry entry;
    entry.id = Uuid::random();
    entry.title = stormTitle(now);
    entry.startedAt = now;
    entry.placeName = place ? place->name : std::string();
    entry.coordinate = place ? std::optional(place->coordinate) : std::nullopt;
    entry.createdAt = now;
    entry.updatedAt = now;
    journal_.insert(journal_.begin(), entry);
    emit journalChanged();
    setSelectedEntryID(entry.id);
    setSection(Section::journal);
    saveJournal();
    return entry;
}

bool AppModel::storeEntry(StormEntry entry) {
    const auto index = indexOf(journal_, entry.id);
    if (!index) {
        return false;
    }
    // The entry keeps its position; the list is not sorted again.
    entry.updatedAt = clock_();
    journal_[*index] = std::move(entry);
    emit journalChanged();
    return true;
}

void AppModel::updateEntry(StormEntry entry) {
    if (storeEntry(std::move(entry))) {
        saveJournal();
    }
}

void AppModel::deleteEntry(const Uuid& id) {
    const auto index = indexOf(journal_, id);
    if (!index) {
        return;
    }
    const StormEntry removed = journal_[*index];
    journal_.erase(journal_.begin() + static_cast<std::ptrdiff_t>(*index));
    emit journalChanged();
    // The selection moves to the next older entry, else to the new last one.
    if (selectedEntryID_ == id) {
        setSelectedEntryID(journal_.empty()
                               ? std::nullopt
                               : std::optional(journal_[std::min(*index, journal_.size() - 1)].id));
    }
    saveJournalDeletingPhotos(removed.photos);
}

struct AppModel::PhotoImport {
    std::vector<JournalPhoto> imported;
    // Files that are no supported image, or too large.
    std::vector<std::string> failed;
    // Files whose size moved while they were copied: no copy of them is kept.
    std::vector<std::string> changed;
    // Files whose copy couldn't be written (a full disk), with the last write error.
    std::vector<std::string> notWritten;
    std::string writeError;

    // A file that can't be imported is named; the others still are imported.
    static PhotoImport of(const JournalStore& store,
                          const std::vector<std::filesystem::path>& urls) {
        PhotoImport outcome;
        for (const auto& url : urls) {
            try {
                outcome.imported.push_back(store.importPhoto(url));
            } catch (const JournalStore::PhotoError& error) {
                if (error.kind() == JournalStore::PhotoError::Kind::changed) {
                    outcome.changed.push_back(url.filename().string());
                } else if (error.cause()) {
                    outcome.notWritten.push_back(url.filename().string());
                    outcome.writeError = error.cause().message();
                } else {
                    outcome.failed.push_back(url.filename().string());
                }
            } catch (const std::filesystem::filesystem_error& error) {
                outcome.notWritten.push_back(url.filename().string());
                outcome.writeError = error.code().message();
            } catch (...) {
                outcome.failed.push_back(url.filename().string());
            }
        }
        return outcome;
    }
};

void AppModel::addPhotos(const std::vector<std::filesystem::path>& urls, const Uuid& to,
                         std::function<void(std::optional<std::string>)> completion) {
    const auto report = [completion = std::move(completion)](std::optional<std::string> message) {
        if (completion) {
            completion(std::move(message));
        }
    };
    if (!indexOf(journal_, to)) {
        report(std::nullopt);
        return;
    }
    // Never cancelled: a copy once asked for is finished, so no chosen photo is lost.
    BackgroundTask::start(*workers_, [this, store = journalStore_, urls, to, report,
                                      post = postToModel()](std::stop_token) {
        PhotoImport outcome = PhotoImport::of(store, urls);
        post([this, to, report, outcome = std::move(outcome)] {
            report(finishPhotoImport(to, outcome));
        });
    });
}

std::optional<std::string> AppModel::finishPhotoImport(const Uuid& to, const PhotoImport& outcome) {
    const auto index = indexOf(journal_, to);
    if (!index) {
        // The entry was deleted while its photos were copied.
        journalStore_.deletePhotoFiles(outcome.imported);
        return std::nullopt;
    }
    StormEntry entry = journal_[*index];
    entry.photos.insert(entry.photos.end(), outcome.imported.begin(), outcome.imported.end());
    // Saved in every case, also when nothing was added.
    updateEntry(std::move(entry));
    std::vector<std::string> sentences;
    if (!outcome.failed.empty()) {
        sentences.push_back("Not added (not a supported image, or larger than 60 MB): " +
                            joined(outcome.failed, ", "));
    }
    if (!outcome.changed.empty()) {
        sentences.push_back("Not added (the file changed while it was copied): " +
                            joined(outcome.changed, ", "));
    }
    if (!outcome.notWritten.empty()) {
        sentences.push_back("Not added (the copy couldn't be saved: " + outcome.writeError +
                            "): " + joined(outcome.notWritten, ", "));
    }
    if (sentences.empty()) {
        return std::nullopt;
    }
    return joined(sentences, " ");
}

void AppModel::removePhoto(const JournalPhoto& photo, const Uuid& from) {
    const auto index = indexOf(journal_, from);
    if (!index) {
        return;
    }
    StormEntry entry = journal_[*index];
    std::erase_if(entry.photos, [&photo](const JournalPhoto& held) { return held.id == photo.id; });
    storeEntry(std::move(entry));
    // Deleted also when the entry no longer held it, as when the same photo is removed twice.
    saveJournalDeletingPhotos({photo});
}

void AppModel::captureSnapshot(const Uuid& into) {
    const auto index = indexOf(journal_, into);
    if (!index) {
        return;
    }
    StormEntry entry = journal_[*index];
    // Every snapshot of one capture carries the same time.
    const Date now = clock_();
    for (const SavedLocation& place : locations_) {
        entry.snapshots.push_back(snapshot(place, now));
    }
    updateEntry(std::move(entry));
}

// Whatever is loaded, however old, also a saved copy shown after a failure.
ConditionSnapshot AppModel::snapshot(const SavedLocation& place, Date capturedAt) const {
    const LocationWeather& loaded = weather(place.id);
    ConditionSnapshot snapshot;
    snapshot.id = Uuid::random();
    snapshot.placeName = place.name;
    snapshot.capturedAt = capturedAt;
    if (loaded.observation.fetched) {
        snapshot.observation = loaded.observation.fetched->value;
        snapshot.source = loaded.observation.fetched->source;
    } else {
        snapshot.source = isSampleMode_ ? DataSource::sample : DataSource::nws;
    }
    if (const GridForecast* grid = loaded.grid.value()) {
        snapshot.forecastSnow24hMM =
            grid->snowfallAmount.accumulation(DateInterval{capturedAt, snowForecastWindow});
    }
    for (const WeatherAlert* alert : loaded.rankedActiveAlerts(capturedAt)) {
        snapshot.alertEvents.push_back(alert->event);
    }
    return snapshot;
}

void AppModel::saveJournal() {
    saveJournalDeletingPhotos({});
}

// No retry and no rollback: memory keeps the change and the next successful save writes it. The
// copies are deleted only once a journal that no longer names them is on disk.
void AppModel::saveJournalDeletingPhotos(const std::vector<JournalPhoto>& photos) {
    OrderedWriter::Save save{
        .write = [store = journalStore_, entries = journal_] { store.save(entries); },
        .afterSuccess = {},
        .failed = reportingSaveFailure("Couldn't save the storm journal: ")};
    if (!photos.empty()) {
        save.afterSuccess.push_back(
            [store = journalStore_, photos] { store.deletePhotoFiles(photos); });
    }
    writer_.save("journal", std::move(save));
}

} // namespace velmora
