/*
 * Shows the text forecast as a card of rows, reusing row widgets from one update to the next.
 * setInputs hides all parts and then picks one of three outcomes: rows with a source line, a
 * failure message with a retry, or nothing at all. showForecast moves each row it still needs from
 * rows_ into a new map, and removeRows deletes what is left. That split is the rule to keep: a row
 * still in rows_ when removeRows runs is destroyed, together with its opened state.
 */
#include "Velmora/Pages/Inspector/ForecastSection.h"

#include "Velmora/Components/Card.h"
#include "Velmora/Components/Divider.h"
#include "Velmora/Components/InlineState.h"
#include "Velmora/Components/SectionHeader.h"
#include "Velmora/Pages/Inspector/ForecastRow.h"

#include <QVBoxLayout>
#include <utility>

namespace velmora {

ForecastSection::ForecastSection(std::function<void()> retry, SourceLine::Clock clock,
                                 QWidget* parent)
    : QWidget(parent), retry_(std::move(retry)),
      header_(new SectionHeader({.title = "Forecast", .systemImage = "calendar"}, this)),
      card_(new Card(4, this)), rowLayout_(nullptr),
      sourceLine_(new SourceLine({}, this, std::move(clock))), state_(new InlineState(this)) {
    auto* rows = new QWidget;
    // The layout needs its container first, so rowLayout_ stays null through the initialiser list
    // and is set here; showForecast later takes the parent of new rows and dividers from it.
    rowLayout_ = new QVBoxLayout(rows);
    rowLayout_->setContentsMargins(0, 0, 0, 0);
    rowLayout_->setSpacing(0);
    card_->setObjectName(QStringLiteral("forecastCard"));
    card_->setContent(rows);
    sourceLine_->setObjectName(QStringLiteral("forecastSource"));
    state_->setObjectName(QStringLiteral("forecastState"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(header_);
    layout->addWidget(card_);
    layout->addWidget(sourceLine_);
    layout->addWidget(state_);
}

void ForecastSection::setInputs(const DetailInputs& inputs) {
    // Starting from hidden, each branch below shows only its own parts, so the failure of one call
    // cannot linger beside the rows of the next.
    for (QWidget* part : {static_cast<QWidget*>(header_), static_cast<QWidget*>(card_),
                          static_cast<QWidget*>(sourceLine_), static_cast<QWidget*>(state_)}) {
        part->hide();
    }
    const auto& forecast = inputs.weather.forecast;
    // A forecast that arrived with no periods counts as no value and goes on to the error check;
    // this also makes back() in showForecast valid.
    if (const Forecast* value = forecast.value(); value != nullptr && !value->periods.empty()) {
        showForecast(inputs, *value);
        setHidden(false);
        return;
    }
    // The opened state goes with the rows: after a call without periods, the next forecast starts
    // with closed ones.
    removeRows();
    // Without a point the header shows the failure that matters.
    if (forecast.error && inputs.weather.point.value() != nullptr) {
        state_->setContent({.kind = InlineState::Kind::failed,
                            .message = "Text forecast unavailable: " + forecast.error->title(),
                            .retry = [this] { retry_(); }});
        state_->show();
        setHidden(false);
        return;
    }
    setHidden(true);
}

void ForecastSection::showForecast(const DetailInputs& inputs, const Forecast& forecast) {
    // Take the layout apart: rows that stay are put back, dividers are made anew.
    while (QLayoutItem* item = rowLayout_->takeAt(0)) {
        if (auto* divider = qobject_cast<Divider*>(item->widget())) {
            delete divider;
        }
        delete item;
    }
    const WeatherFormatter formatter = inputs.formatter();
    const std::int64_t lastNumber = forecast.periods.back().number;
    std::map<std::int64_t, ForecastRow*> kept;
    for (const ForecastPeriod& period : forecast.periods) {
        // A period that ends exactly now counts as ended. Of two periods with the same number the
        // first is shown and the second skipped, as one map key cannot own two rows.
        if (!(period.end > inputs.now) || kept.contains(period.number)) {
            continue;
        }
        ForecastRow* row = nullptr;
        if (const auto existing = rows_.find(period.number); existing != rows_.end()) {
            row = existing->second;
            // Taken out of rows_, the row escapes the removeRows call below.
            rows_.erase(existing);
            row->setPeriod(period, formatter);
        } else {
            row = new ForecastRow(period, formatter, rowLayout_->parentWidget());
        }
        kept[period.number] = row;
        rowLayout_->addWidget(row);
        // The list's last period takes no divider: with periods 1, 2 and 3 all ahead, dividers
        // follow 1 and 2.
        if (period.number != lastNumber) {
            rowLayout_->addWidget(new Divider(rowLayout_->parentWidget()));
        }
    }
    // Runs before the new map is moved in; the other way round it would delete the rows just
    // placed.
    removeRows();
    rows_ = std::move(kept);
    header_->show();
    card_->show();

    const auto& fetched = *inputs.weather.forecast.fetched;
    const PointInfo* point = inputs.weather.point.value();
    sourceLine_->setContent({
        .kind = SourceLine::Kind::forecast,
        .detail = "Issued by NWS " + (point != nullptr ? point->office : std::string()),
        .time = forecast.updated,
        .timeZone = inputs.timeZone,
        .dataKind = DataKind::forecast,
        .source = fetched.source,
        .fallback = fetched.fallbackReason,
    });
    sourceLine_->show();
}

void ForecastSection::removeRows() {
    for (const auto& [number, row] : rows_) {
        delete row;
    }
    rows_.clear();
}

} // namespace velmora
