/*
 * Puts an optional symbol and a wrapping title in one row and presents the row as a heading. The
 * constructor builds the children and then leaves filling them to setContent, which later changes
 * use too. The symbol's colour is resolved against the current palette, so it is set with the
 * content and again after a palette change.
 */
#include "Velmora/Components/SectionHeader.h"

#include "Velmora/Components/AccessibleFactory.h"
#include "Velmora/Components/SymbolView.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <utility>

namespace velmora {
namespace {

// A section title is a heading for assistive technologies.
class HeadingInterface : public QAccessibleWidget {
public:
    explicit HeadingInterface(SectionHeader* header)
        : QAccessibleWidget(header, QAccessible::Heading) {}
};

} // namespace

SectionHeader::SectionHeader(QWidget* parent) : SectionHeader(Content{}, parent) {}

SectionHeader::SectionHeader(Content content, QWidget* parent)
    : QWidget(parent), symbol_(new SymbolView(this)), title_(new QLabel(this)) {
    AccessibleFactory<SectionHeader, HeadingInterface>::install();
    const QFont headline = textFont(TextStyle::headline);
    symbol_->setObjectName(QStringLiteral("symbol"));
    symbol_->setGlyphSize(QFontMetrics(headline).height());
    title_->setObjectName(QStringLiteral("title"));
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    title_->setFont(headline);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(symbol_, 0, Qt::AlignVCenter);
    // The stretch of 1 gives the title all the width the symbol leaves.
    layout->addWidget(title_, 1, Qt::AlignVCenter);

    setContent(std::move(content));
}

void SectionHeader::setContent(Content content) {
    content_ = std::move(content);
    symbol_->setVisible(content_.systemImage.has_value());
    // Without an image the name falls back to an empty string; the symbol is hidden then.
    symbol_->setSymbol(content_.systemImage.value_or(std::string()));
    symbol_->setColor(Theme::accent().resolved(palette()));
    const QString title = QString::fromStdString(content_.title);
    title_->setText(title);
    // The name goes on the header itself, because the heading interface stands for this widget and
    // not for the inner label.
    setAccessibleName(title);
}

void SectionHeader::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The title has no colour of its own and follows the inherited palette, so the symbol alone
    // needs a new one.
    if (event->type() == QEvent::PaletteChange) {
        symbol_->setColor(Theme::accent().resolved(palette()));
    }
}

} // namespace velmora
