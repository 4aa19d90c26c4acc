/*
 * Turns one storm report into a row of labels: the time at the left, the place with any remarks in
 * the stretching middle, the amount above the details at the right. Static helpers build the texts
 * from the report's optional fields, and the constructor sets them once, so a changed report needs
 * a new row. The label texts are also joined into the row's accessible name. Only the secondary
 * text color is updated later, when the palette changes.
 */
#include "Velmora/Pages/LakeEffect/StormReportRow.h"

#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Models/WeatherTime.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <vector>

namespace velmora {
namespace {

constexpr int timeWidth = 150;

std::string lowercased(const std::string& text) {
    return QString::fromStdString(text).toLower().toStdString();
}

std::string magnitudeText(double magnitude) {
    // The shortest form gives just the digits needed to read the same number back, so 1.50 shows
    // as 1.5, or as 1,5 where the locale uses a decimal comma.
    return QLocale().toString(magnitude, 'g', QLocale::FloatingPointShortest).toStdString();
}

// An empty optional equals neither kind, so it falls through to no word, as does a kind other than
// these two.
std::optional<std::string> kindWord(std::optional<StormReport::MagnitudeKind> kind) {
    if (kind == StormReport::MagnitudeKind::measured) {
        return "measured";
    }
    if (kind == StormReport::MagnitudeKind::estimated) {
        return "estimated";
    }
    return std::nullopt;
}

QLabel* caption(QWidget* parent, const char* name) {
    return plainLabel(parent, name, textFont(TextStyle::caption));
}

} // namespace

std::string StormReportRow::placeText(const StormReport& report) {
    if (!report.county) {
        return report.location;
    }
    return report.location + ", " + *report.county + " Co.";
}

std::string StormReportRow::amountText(const StormReport& report,
                                       const WeatherFormatter& formatter) {
    // Snowfall is tried first, so an amount the report can give in millimeters goes through the
    // formatter and follows the user's units; the raw magnitude and its unit are the fallback.
    if (const auto snow = report.snowfallMM()) {
        return formatter.snowfall(snow);
    }
    if (report.magnitude) {
        return magnitudeText(*report.magnitude) + " " +
               lowercased(report.magnitudeUnit.value_or(""));
    }
    return "No amount";
}

std::string StormReportRow::detailText(const StormReport& report) {
    std::vector<std::string> parts = {report.event};
    if (auto word = kindWord(report.magnitudeKind)) {
        parts.push_back(std::move(*word));
    }
    if (report.source) {
        parts.push_back(*report.source);
    }
    std::string text;
    for (const std::string& part : parts) {
        // The separator goes in only once there is text before it: "Snow" and "measured" give
        // "Snow · measured", and an empty event leaves no leading dot.
        text += (text.empty() ? "" : " \u00b7 ") + part;
    }
    return text;
}

StormReportRow::StormReportRow(const StormReport& report, const WeatherFormatter& formatter,
                               const std::string& timeZone, QWidget* parent)
    : QWidget(parent) {
    QLabel* time = plainLabel(this, "time", textFont(TextStyle::callout));
    time->setText(QString::fromStdString(WeatherTime(timeZone).dayTime(report.time)));
    // The fixed width makes the places of stacked rows start in one column, however long the time
    // text is.
    time->setFixedWidth(timeWidth);
    QLabel* place = plainLabel(this, "place", textFont(TextStyle::callout, QFont::DemiBold));
    place->setText(QString::fromStdString(placeText(report)));
    place->setWordWrap(true);
    QLabel* amount = plainLabel(this, "amount", textFont(TextStyle::callout, QFont::DemiBold));
    amount->setText(QString::fromStdString(amountText(report, formatter)));
    amount->setAlignment(Qt::AlignRight);
    QLabel* details = caption(this, "details");
    details_ = details;
    details->setText(QString::fromStdString(detailText(report)));
    details->setAlignment(Qt::AlignRight);

    auto* middle = new QVBoxLayout;
    middle->setSpacing(2);
    middle->addWidget(place);
    // The spoken parts are gathered in reading order: time, place, any remarks, amount, details.
    // They are taken from the labels, so the accessible name matches what is shown.
    QStringList spoken = {time->text(), place->text()};
    if (report.remarks) {
        QLabel* remarks = caption(this, "remarks");
        remarks_ = remarks;
        remarks->setText(QString::fromStdString(*report.remarks));
        remarks->setWordWrap(true);
        remarks->setTextInteractionFlags(Qt::TextSelectableByMouse);
        middle->addWidget(remarks);
        spoken << remarks->text();
    }
    auto* trailing = new QVBoxLayout;
    trailing->setSpacing(2);
    trailing->addWidget(amount);
    trailing->addWidget(details);
    spoken << amount->text() << details->text();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 7, 0, 7);
    layout->setSpacing(12);
    layout->addWidget(time, 0, Qt::AlignTop);
    layout->addLayout(middle, 1);
    layout->addLayout(trailing);
    // The alignment can only be set after addLayout, because QLayout looks the nested layout up
    // among its own items.
    layout->setAlignment(trailing, Qt::AlignTop);
    setAccessibleName(spoken.join(QStringLiteral(", ")));
    // The colors are applied last, when the labels they affect exist.
    applyColors();
}

void StormReportRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void StormReportRow::applyColors() {
    // The remarks label is null when the report has no remarks, hence the check.
    for (QLabel* label : {remarks_, details_}) {
        if (label != nullptr) {
            Theme::setTextColor(*label, Theme::secondaryLabel(palette()));
        }
    }
}

} // namespace velmora
