/*
 * Shows storm reports as a card of rows, or a loading, empty or failed message in its place, with
 * a source line below. Each setContent() call starts by hiding the parts, then shows those that
 * fit the new data, so no earlier state lingers. Report rows are thrown away and recreated each
 * time rather than updated. The retry callback given at construction is used only by the failed
 * message.
 */
#include "Velmora/Pages/LakeEffect/ReportsSection.h"

#include "Velmora/Components/Card.h"
#include "Velmora/Components/Divider.h"
#include "Velmora/Components/InlineState.h"
#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Components/SectionHeader.h"
#include "Velmora/Pages/LakeEffect/PageTimeZone.h"
#include "Velmora/Pages/LakeEffect/StormReportRow.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace velmora {

ReportsSection::ReportsSection(std::function<void()> retry, SourceLine::Clock clock,
                               QWidget* parent)
    : QWidget(parent), retry_(std::move(retry)), card_(new Card(10, this)),
      note_(plainLabel(this, "otherReportsNote", textFont(TextStyle::caption))),
      state_(new InlineState(this)), sourceLine_(new SourceLine({}, this, std::move(clock))) {
    auto* rows = new QWidget;
    rows_ = new QVBoxLayout(rows);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    card_->setObjectName(QStringLiteral("reportsCard"));
    card_->setContent(rows);
    // The text is fixed here; showReports() only decides whether the label is seen.
    note_->setText(tr("No snow reports in this period; other report types are shown."));
    applyColors();
    state_->setObjectName(QStringLiteral("reportsState"));
    sourceLine_->setObjectName(QStringLiteral("reportsSource"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new SectionHeader(
        {.title = "Official storm reports, last 48 hours", .systemImage = "snowflake"}, this));
    layout->addWidget(card_);
    layout->addWidget(note_);
    layout->addWidget(state_);
    layout->addWidget(sourceLine_);
}

// Snow reports push out the others: two snow and three wind reports give the two snow ones, while
// three wind reports alone give all three. The order is kept, and an empty list stays empty.
std::vector<StormReport> ReportsSection::shownReports(const std::vector<StormReport>& reports) {
    std::vector<StormReport> snow;
    std::copy_if(reports.begin(), reports.end(), std::back_inserter(snow),
                 [](const StormReport& report) { return report.isSnow(); });
    return snow.empty() ? reports : snow;
}

void ReportsSection::setContent(const Loadable<std::vector<StormReport>>& reports,
                                const std::string& office, const WeatherFormatter& formatter) {
    // Hiding everything first means the branches below only need to show parts. The casts give the
    // list a single pointer type.
    for (QWidget* part : {static_cast<QWidget*>(card_), static_cast<QWidget*>(note_),
                          static_cast<QWidget*>(state_), static_cast<QWidget*>(sourceLine_)}) {
        part->hide();
    }
    const auto* held = reports.value();
    // Reports already held win over a running load or an error, so a refresh does not replace the
    // list with a message.
    if (held != nullptr && !held->empty()) {
        showReports(*held, formatter);
    } else {
        showState(reports, office);
    }
    // Independent of the branch above: an empty result that was fetched also names its source and
    // time.
    if (reports.fetched) {
        sourceLine_->setContent(
            {.kind = SourceLine::Kind::report,
             .detail = "NWS " + office + " Local Storm Reports (preliminary, may be revised)",
             .time = reports.fetched->fetchedAt,
             .timeZone = pageTimeZone(),
             .dataKind = DataKind::stormReports,
             .source = reports.fetched->source,
             .fallback = reports.fetched->fallbackReason});
        sourceLine_->show();
    }
}

// Every row is followed by a divider, the last one too.
void ReportsSection::showReports(const std::vector<StormReport>& reports,
                                 const WeatherFormatter& formatter) {
    // takeAt() hands over the layout item but does not delete its widget, so both are deleted
    // here, the widget first because it is reached through the item. The loop ends when the layout
    // is empty and returns null.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget* rows = card_->content();
    // Looked up once and given to each row, so their times are all in the same zone.
    const std::string zone = pageTimeZone();
    const std::vector<StormReport> shown = shownReports(reports);
    for (const StormReport& report : shown) {
        auto* row = new StormReportRow(report, formatter, zone, rows);
        row->setObjectName(QString::fromStdString(report.id()));
        rows_->addWidget(row);
        rows_->addWidget(new Divider(rows));
    }
    card_->show();
    // Tests the full list. It is not empty here, so finding no snow means the rows above are of
    // other types, as the note says.
    note_->setVisible(std::none_of(reports.begin(), reports.end(),
                                   [](const StormReport& report) { return report.isSnow(); }));
}

void ReportsSection::showState(const Loadable<std::vector<StormReport>>& reports,
                               const std::string& office) {
    // Loading is tested first, so an error left from an earlier attempt is not shown while a new
    // one runs.
    if (reports.isLoading) {
        state_->setContent({.kind = InlineState::Kind::loading,
                            .message = "Loading NWS " + office + " Local Storm Reports\u2026"});
    } else if (!reports.error) {
        state_->setContent(
            {.kind = InlineState::Kind::empty,
             .message =
                 "NWS " + office + " hasn't issued any Local Storm Reports in the last 48 hours."});
    } else {
        // Only this state offers a retry, and the error is known to be set here because the branch
        // before it took the other case.
        state_->setContent({.kind = InlineState::Kind::failed,
                            .message = "Storm reports unavailable: " + reports.error->title(),
                            .retry = [this] { retry_(); }});
    }
    state_->show();
}

void ReportsSection::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The note's colour is derived from the palette, so it must be set again after a change.
        applyColors();
    }
}

void ReportsSection::applyColors() {
    Theme::setTextColor(*note_, Theme::secondaryLabel(palette()));
}

} // namespace velmora
