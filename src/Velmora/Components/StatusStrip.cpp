#include "Velmora/Components/StatusStrip.h"

#include "Velmora/Components/SymbolView.h"
#include "Velmora/Components/WrappingLabel.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace velmora {
namespace {

struct StyleLook {
    const char* symbol;
    QColor background;
    QColor foreground;
};

StyleLook lookOf(StatusStrip::Style style) {
    switch (style) {
    case StatusStrip::Style::sample:
        return {"flask.fill", QColor::fromRgbF(1.0, 0.8, 0.3), Qt::black};
    case StatusStrip::Style::offline:
        return {"wifi.slash", QColor::fromRgbF(0.3, 0.33, 0.4), Qt::white};
    case StatusStrip::Style::problem:
        return {"exclamationmark.icloud.fill", QColor::fromRgbF(0.62, 0.2, 0.1), Qt::white};
    }
    return {"exclamationmark.icloud.fill", QColor::fromRgbF(0.62, 0.2, 0.1), Qt::white};
}

QLabel* wrappingLabel(QWidget* parent, const char* name, const QFont& font) {
    auto* label = new WrappingLabel(parent, name);
    label->setFont(font);
    return label;
}

// Button titles are shown as given, so an "&" must not turn into a shortcut mark.
QString verbatimButtonTitle(const std::string& title) {
    return QString::fromStdString(title).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

StatusStrip::StatusStrip(QWidget* parent) : StatusStrip(Content{}, parent) {}

StatusStrip::StatusStrip(Content content, QWidget* parent)
    : QWidget(parent), symbol_(new SymbolView(this)), texts_(new QWidget(this)),
      title_(wrappingLabel(texts_, "title", textFont(TextStyle::callout, QFont::DemiBold))),
      detail_(wrappingLabel(texts_, "detail", textFont(TextStyle::caption))),
      button_(new QPushButton(this)) {
    setAutoFillBackground(true);
    // At least as tall as its wrapped texts need: a fixed height would cut a long message off.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    symbol_->setObjectName(QStringLiteral("symbol"));
    symbol_->setGlyphSize(QFontMetrics(textFont(TextStyle::body, QFont::DemiBold)).height());
    texts_->setObjectName(QStringLiteral("texts"));
    detail_->setMinimumHeight(QFontMetrics(detail_->font()).height());
    button_->setObjectName(QStringLiteral("actionButton"));
    button_->setFont(textFont(TextStyle::callout));
    connect(button_, &QPushButton::clicked, this, &StatusStrip::runAction);

    auto* textLayout = new QVBoxLayout(texts_);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(1);
    textLayout->addWidget(title_);
    textLayout->addWidget(detail_);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(10);
    layout->addWidget(symbol_, 0, Qt::AlignVCenter);
    // The texts take the width up to the button, so they wrap only where the strip is narrow.
    layout->addWidget(texts_, 1, Qt::AlignVCenter);
    layout->addWidget(button_, 0, Qt::AlignVCenter);

    setContent(std::move(content));
}

void StatusStrip::setContent(Content content) {
    content_ = std::move(content);
    const StyleLook look = lookOf(content_.style);

    QPalette palette;
    palette.setColor(QPalette::Window, look.background);
    setPalette(palette);
    symbol_->setSymbol(look.symbol);
    symbol_->setColor(look.foreground);
    Theme::setTextColor(*title_, look.foreground);
    // The second line is drawn at opacity 0.9 of the banner's text colour.
    QColor detailColor = look.foreground;
    detailColor.setAlphaF(0.9);
    Theme::setTextColor(*detail_, detailColor);

    const QString title = QString::fromStdString(content_.title);
    const QString detail = QString::fromStdString(content_.detail);
    title_->setText(title);
    detail_->setText(detail);
    texts_->setAccessibleName(detail.isEmpty() ? title : title + QStringLiteral(", ") + detail);

    button_->setVisible(content_.action.has_value());
    if (content_.action) {
        button_->setText(verbatimButtonTitle(content_.action->title));
    }
}

void StatusStrip::runAction() const {
    if (!content_.action || !content_.action->run) {
        return;
    }
    // A copy, because the action may replace this strip's content or delete the strip.
    const std::function<void()> run = content_.action->run;
    run();
}

} // namespace velmora
