#include "Velmora/App/AppModel.h"
#include "Velmora/App/SaveError.h"
#include "ZodezudArir/Analysis/AlertRanking.h"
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

std::optional<std::string> AppModel::addPhotos(const std::vector<std::filesystem::path>& urls,
                                               const Uuid& to) {
    const auto index = indexOf(journal_, to);
    if (!index) {
        return std::nullopt;
    }
    StormEntry entry = journal_[*index];
    // A file that can't be imported is named; the others still are imported. A copy that
    // couldn't be written (a full disk) is told apart from a file that is no image.
    std::vector<std::string> failed;
    std::vector<std::string> notWritten;
    std::string writeError;
    for (const auto& url : urls) {
        try {
            entry.photos.push_back(journalStore_.importPhoto(url));
        } catch (const JournalStore::PhotoError& error) {
            if (error.cause()) {
                notWritten.push_back(url.filename().string());
                writeError = error.cause().message();
            } else {
                failed.push_back(url.filename().string());
            }
        } catch (const std::filesystem::filesystem_error& error) {
            notWritten.push_back(url.filename().string());
            writeError = error.code().message();
        } catch (...) {
            failed.push_back(url.filename().string());
        }
    }
    // Saved in every case, also when nothing was added.
    updateEntry(std::move(entry));
    std::vector<std::string> sentences;
    if (!failed.empty()) {
        sentences.push_back("Not added (not a supported image, or larger than 60 MB): " +
                            joined(failed, ", "));
    }
    if (!notWritten.empty()) {
        sentences.push_back("Not added (the copy couldn't be saved: " + writeError +
                            "): " + joined(notWritten, ", "));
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
    const LocationWeather loaded = weather(place.id);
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
    const auto* alerts = loaded.alerts.value();
    for (const WeatherAlert& alert :
         AlertRanking::activeSorted(alerts ? *alerts : std::vector<WeatherAlert>(), capturedAt)) {
        snapshot.alertEvents.push_back(alert.event);
    }
    return snapshot;
}

void AppModel::saveJournal() {
    saveJournalDeletingPhotos({});
}

// No retry and no rollback: memory keeps the change and the next successful save writes it.
void AppModel::saveJournalDeletingPhotos(const std::vector<JournalPhoto>& photos) {
    try {
        journalStore_.saveDeletingPhotoFiles(journal_, photos);
    } catch (...) {
        setStorageProblem("Couldn't save the storm journal: " +
                          saveErrorDescription(std::current_exception()));
    }
}

} // namespace velmora
