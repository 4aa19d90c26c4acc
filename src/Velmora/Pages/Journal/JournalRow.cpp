#include "Velmora/Pages/Journal/JournalRow.h"

#include "Velmora/Components/NumberText.h"
#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Components/SymbolView.h"
#include "Velmora/Pages/Journal/JournalDates.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Models/WeatherFormatter.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <utility>

namespace velmora {
namespace {

SymbolView* captionSymbol(QWidget* parent, const char* name, const char* symbol) {
    auto* view = new SymbolView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setSymbol(symbol);
    view->setGlyphSize(QFontMetrics(textFont(TextStyle::caption)).height());
    return view;
}

} // namespace

JournalRow::JournalRow(const StormEntry& entry, UnitPreferences units, QWidget* parent)
    : QWidget(parent), entry_(entry), units_(units),
      title_(plainLabel(this, "title", textFont(TextStyle::body, QFont::DemiBold))),
      dateLine_(plainLabel(this, "dateLine", textFont(TextStyle::caption))),
      rulerSymbol_(captionSymbol(this, "rulerSymbol", "ruler")),
      measurement_(plainLabel(this, "measurement", textFont(TextStyle::caption))),
      photoSymbol_(captionSymbol(this, "photoSymbol", "photo")),
      photoCount_(plainLabel(this, "photoCount", textFont(TextStyle::caption))) {
    // Long texts never widen the row: they are cut to its width.
    for (QLabel* line : {title_, dateLine_}) {
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    auto* details = new QHBoxLayout;
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(8);
    details->addWidget(rulerSymbol_);
    details->addWidget(measurement_);
    details->addWidget(photoSymbol_);
    details->addWidget(photoCount_);
    details->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->setSpacing(3);
    layout->addWidget(title_);
    layout->addWidget(dateLine_);
    layout->addLayout(details);
    applyColors();
    showEntry();
}

void JournalRow::setEntry(const StormEntry& entry, UnitPreferences units) {
    if (entry == entry_ && units == units_) {
        return;
    }
    entry_ = entry;
    units_ = units;
    showEntry();
}

void JournalRow::showEntry() {
    titleText_ = QString::fromStdString(entry_.title.empty() ? "Untitled storm" : entry_.title);
    std::string dateLine = JournalDates::date(entry_.startedAt);
    if (!entry_.placeName.empty()) {
        dateLine += " \u00B7 " + entry_.placeName;
    }
    dateLineText_ = QString::fromStdString(dateLine);
    elideLines();
    QStringList spoken{titleText_, dateLineText_};

    const auto largest = entry_.largestMeasurementMM();
    rulerSymbol_->setVisible(largest.has_value());
    measurement_->setVisible(largest.has_value());
    if (largest) {
        const QString text = QString::fromStdString(WeatherFormatter(units_).snowfall(largest));
        measurement_->setText(text);
        measurement_->setAccessibleName(QStringLiteral("Your measurement ") + text);
        spoken << measurement_->accessibleName();
    }

    const bool hasPhotos = !entry_.photos.empty();
    photoSymbol_->setVisible(hasPhotos);
    photoCount_->setVisible(hasPhotos);
    if (hasPhotos) {
        const QString count =
            QString::fromStdString(integerText(static_cast<std::int64_t>(entry_.photos.size())));
        photoCount_->setText(count);
        photoCount_->setAccessibleName(count + QStringLiteral(" photos"));
        spoken << photoCount_->accessibleName();
    }
    setAccessibleName(spoken.join(QStringLiteral(", ")));
}

void JournalRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elideLines();
}

void JournalRow::elideLines() {
    for (const auto& [label, text] : {std::pair{title_, titleText_}, {dateLine_, dateLineText_}}) {
        // Until the row is laid out its labels have no width of their own to cut to.
        label->setText(isVisible()
                           ? label->fontMetrics().elidedText(text, Qt::ElideRight, label->width())
                           : text);
        label->setToolTip(label->text() == text ? QString() : text);
    }
}

void JournalRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void JournalRow::setSelected(bool selected) {
    if (selected != selected_) {
        selected_ = selected;
        applyColors();
    }
}

void JournalRow::applyColors() {
    const QColor selectedText = palette().color(QPalette::HighlightedText);
    const QColor text = selected_ ? selectedText : palette().color(QPalette::WindowText);
    const QColor personal = selected_ ? selectedText : Theme::personal().resolved(palette());
    Theme::setTextColor(*title_, text);
    Theme::setTextColor(*dateLine_, selected_ ? selectedText : Theme::secondaryLabel(palette()));
    Theme::setTextColor(*measurement_, personal);
    Theme::setTextColor(*photoCount_, text);
    rulerSymbol_->setColor(personal);
    photoSymbol_->setColor(text);
}

} // namespace velmora
