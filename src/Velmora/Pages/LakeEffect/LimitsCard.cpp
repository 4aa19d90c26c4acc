/*
 * Fills a card with a heading and a fixed set of wrapped text paragraphs, all built once in the
 * constructor with nothing to update later.
 */
#include "Velmora/Pages/LakeEffect/LimitsCard.h"

#include "Velmora/Components/NumberText.h"
#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Components/SectionHeader.h"
#include "Velmora/Theme/TextStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora {
namespace {

// Adjacent literals join into one paragraph and only a comma starts the next, so a comma lost
// between two entries would silently merge them. The constructor makes one label per entry.
constexpr const char* paragraphs[] = {
    "Lake-effect bands tend to line up with the wind, so wind direction over the lakes is one of "
    "the main things forecasters watch. The compass shows the observed wind against each lake's "
    "long axis; that's geometry, not a prediction.",
    "Velmora doesn't track or forecast individual snow bands, and it doesn't make street-level "
    "predictions. For where snow is falling now, use the radar. For how much is expected, use the "
    "NWS forecast and any Lake Effect Snow Warning.",
    "Measured snowfall comes only from official NWS storm reports below, or from your own Storm "
    "Journal entries.",
};

} // namespace

LimitsCard::LimitsCard(QWidget* parent) : Card(14, parent) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new SectionHeader(
        {.title = "What this page can and can't tell you", .systemImage = "info.circle"}));
    int index = 0;
    for (const char* paragraph : paragraphs) {
        // The labels are named limit0, limit1 and so on in array order, so reordering the
        // paragraphs moves the names. The string is a local because c_str() needs it alive during
        // the call below.
        const std::string name = "limit" + integerText(index++);
        QLabel* label = plainLabel(content, name.c_str(), textFont(TextStyle::callout));
        label->setText(QString::fromUtf8(paragraph));
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    // Takes up spare height, so the paragraphs stay together at the top when the card is taller
    // than its text.
    layout->addStretch(1);
    setContent(content);
}

} // namespace velmora
