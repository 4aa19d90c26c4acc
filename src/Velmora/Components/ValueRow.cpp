/*
 * Lays out a symbol, a label and a value with a note, and exposes them to accessibility as one
 * static text. Everything shown derives from content_: setContent() copies it into the child
 * widgets and the accessible name, and spokenValue() builds the spoken text from it on demand.
 * Colours are derived from the palette, so they are applied after each content change and again
 * when the palette changes.
 */
#include "Velmora/Components/ValueRow.h"

#include "Velmora/Components/AccessibleFactory.h"
#include "Velmora/Components/SymbolView.h"
#include "Velmora/Components/WrappingLabel.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace velmora {
namespace {

// Speaks the row's label as its name and the value with its note as its value.
class ValueRowInterface : public QAccessibleWidget {
public:
    explicit ValueRowInterface(ValueRow* row) : QAccessibleWidget(row, QAccessible::StaticText) {}

    // Only the value is replaced. The name comes from the base class, which reads the accessible
    // name that setContent() sets.
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return static_cast<const ValueRow*>(widget())->spokenValue();
        }
        return QAccessibleWidget::text(kind);
    }
};

QLabel* wrappingLabel(QWidget* parent, const char* name) {
    return new WrappingLabel(parent, name);
}

} // namespace

ValueRow::ValueRow(QWidget* parent) : ValueRow(Content{}, parent) {}

ValueRow::ValueRow(Content content, QWidget* parent)
    : QWidget(parent), symbol_(new SymbolView(this)), label_(wrappingLabel(this, "label")),
      value_(wrappingLabel(this, "value")), note_(wrappingLabel(this, "note")) {
    AccessibleFactory<ValueRow, ValueRowInterface>::install();
    constexpr int symbolColumnWidth = 18;
    symbol_->setObjectName(QStringLiteral("symbol"));
    // The glyph is as high as a line of the label but never wider than its column: a font height
    // of 15 gives 15, one of 22 gives 18. The fixed column width keeps the labels of several rows
    // aligned whatever the glyph size.
    symbol_->setGlyphSize(std::min(symbolColumnWidth, QFontMetrics(label_->font()).height()));
    symbol_->setFixedWidth(symbolColumnWidth);
    value_->setFont(textFont(TextStyle::body, QFont::Medium));
    value_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    note_->setFont(textFont(TextStyle::caption2));
    note_->setAlignment(Qt::AlignRight | Qt::AlignTop);

    auto* trailing = new QVBoxLayout;
    trailing->setContentsMargins(0, 0, 0, 0);
    trailing->setSpacing(1);
    trailing->addWidget(value_);
    trailing->addWidget(note_);

    // Qt lays out no text baselines; tops line up the same first lines of text.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(symbol_, 0, Qt::AlignTop);
    layout->addWidget(label_, 0, Qt::AlignTop);
    // The expanding spacer takes the spare width and so pushes the value and note to the trailing
    // edge.
    layout->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(trailing);

    // This comes last because it writes to the child widgets set up above.
    setContent(std::move(content));
}

void ValueRow::setContent(Content content) {
    content_ = std::move(content);
    // A hidden widget takes no room in a layout, so without a symbol the label moves to the
    // leading edge, and without a note the value stands alone.
    symbol_->setVisible(content_.systemImage.has_value());
    symbol_->setSymbol(content_.systemImage.value_or(std::string()));
    const QString label = QString::fromStdString(content_.label);
    label_->setText(label);
    value_->setText(QString::fromStdString(content_.value));
    note_->setVisible(content_.note.has_value());
    note_->setText(QString::fromStdString(content_.note.value_or(std::string())));
    setAccessibleName(label);
    applyColors();
}

QString ValueRow::spokenValue() const {
    QString spoken = QString::fromStdString(content_.value);
    // A value "72" with the note "falling" is spoken as "72, falling".
    if (content_.note) {
        spoken += QStringLiteral(", ") + QString::fromStdString(*content_.note);
    }
    return spoken;
}

void ValueRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

// The value is left out on purpose of contrast: it keeps its normal text colour while the symbol,
// label and note step back.
void ValueRow::applyColors() {
    const QColor secondary = Theme::secondaryLabel(palette());
    symbol_->setColor(secondary);
    Theme::setTextColor(*label_, secondary);
    Theme::setTextColor(*note_, secondary);
}

} // namespace velmora
