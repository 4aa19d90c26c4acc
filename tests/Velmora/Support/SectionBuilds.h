#pragma once

#include "Velmora/Pages/Inspector/AlertsSection.h"
#include "Velmora/Pages/Inspector/ForecastSection.h"
#include "Velmora/Pages/Inspector/HourlySection.h"
#include "Velmora/Pages/Inspector/LocationDetail.h"
#include "Velmora/Pages/Inspector/ObservedNowSection.h"
#include "Velmora/Pages/Inspector/PlaceHeader.h"
#include "Velmora/Pages/Inspector/SnowSection.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace velmora::test {

using SectionNames = std::vector<std::string>;

// The sections of a place view, top to bottom.
inline SectionNames allSections() {
    return {"header", "alerts", "observedNow", "snow", "hourly", "forecast"};
}

// The sections of `detail` that `change` builds again, top to bottom, named as in allSections().
// A build writes a section's texts anew or makes its rows anew, so a mark written over every text
// of the view before the change stays only in the sections that were not built; the texts no
// build wrote are put back afterwards. A section that shows nothing writes no text: give every
// section something to show.
template <class Change>
SectionNames sectionsBuiltBy(const LocationDetail& detail, Change&& change) {
    const QString mark = QStringLiteral("(not built since)");
    std::vector<std::pair<QPointer<QLabel>, QString>> texts;
    for (QLabel* label : detail.findChildren<QLabel*>()) {
        texts.emplace_back(label, label->text());
        label->setText(mark);
    }

    change();

    const std::vector<std::pair<std::string, const QWidget*>> sections{
        {"header", detail.findChild<PlaceHeader*>()},
        {"alerts", detail.findChild<AlertsSection*>()},
        {"observedNow", detail.findChild<ObservedNowSection*>()},
        {"snow", detail.findChild<SnowSection*>()},
        {"hourly", detail.findChild<HourlySection*>()},
        {"forecast", detail.findChild<ForecastSection*>()}};
    SectionNames built;
    for (const auto& section : sections) {
        const QList<QLabel*> labels = section.second->findChildren<QLabel*>();
        if (std::any_of(labels.begin(), labels.end(),
                        [&mark](const QLabel* label) { return label->text() != mark; })) {
            built.push_back(section.first);
        }
    }
    for (const auto& [label, text] : texts) {
        if (label != nullptr && label->text() == mark) {
            label->setText(text);
        }
    }
    return built;
}

} // namespace velmora::test
