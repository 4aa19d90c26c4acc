/*
 * Shows a busy bar or a symbol next to a message and a retry button, all in one row. Content is
 * stored and displayed by setContent, which the constructor calls last because it needs the child
 * widgets in place. Colours depend on the palette as well as on the kind, so applyColors sets them
 * apart from the rest and runs again alone when the palette changes. A click on the button goes
 * through runRetry to the action held in the content.
 */
#include "Velmora/Components/InlineState.h"

#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "Velmora/Components/SymbolView.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <utility>

namespace velmora {

InlineState::InlineState(QWidget* parent) : InlineState(Content{}, parent) {}

InlineState::InlineState(Content content, QWidget* parent)
    : QWidget(parent), spinner_(new QProgressBar(this)), symbol_(new SymbolView(this)),
      message_(new QLabel(this)), retryButton_(new QPushButton(tr("Try Again"), this)) {
    // A busy bar is the Qt Widgets form of an indeterminate progress spinner.
    spinner_->setObjectName(QStringLiteral("spinner"));
    // A minimum and maximum of 0 are what put QProgressBar into its busy form.
    spinner_->setRange(0, 0);
    spinner_->setTextVisible(false);
    spinner_->setFixedSize(32, 12);
    symbol_->setObjectName(QStringLiteral("symbol"));
    // Sized from the line height of the message's own font, so symbol and text match.
    symbol_->setGlyphSize(QFontMetrics(textFont(TextStyle::callout)).height());
    message_->setObjectName(QStringLiteral("message"));
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setFont(textFont(TextStyle::callout));
    retryButton_->setObjectName(QStringLiteral("retryButton"));
    retryButton_->setFont(textFont(TextStyle::callout));
    connect(retryButton_, &QPushButton::clicked, this, &InlineState::runRetry);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(spinner_, 0, Qt::AlignVCenter);
    layout->addWidget(symbol_, 0, Qt::AlignVCenter);
    layout->addWidget(message_, 1, Qt::AlignVCenter);
    layout->addWidget(retryButton_, 0, Qt::AlignVCenter);

    setContent(std::move(content));
}

void InlineState::setContent(Content content) {
    content_ = std::move(content);
    spinner_->setVisible(content_.kind == Kind::loading);
    symbol_->setVisible(content_.kind != Kind::loading);
    // Loading gets the dashed circle too, but the symbol is hidden then.
    symbol_->setSymbol(content_.kind == Kind::failed ? "exclamationmark.triangle"
                                                     : "circle.dashed");
    const QString message = QString::fromStdString(content_.message);
    message_->setText(message);
    setAccessibleName(message);
    // An empty std::function converts to false. The kind plays no part, so a retry given while
    // loading shows the button as well.
    retryButton_->setVisible(static_cast<bool>(content_.retry));
    applyColors();
}

void InlineState::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void InlineState::applyColors() {
    symbol_->setColor(content_.kind == Kind::failed ? Theme::stale().resolved(palette())
                                                    : Theme::secondaryLabel(palette()));
    Theme::setTextColor(*message_, Theme::secondaryLabel(palette()));
}

void InlineState::runRetry() const {
    // Calling an empty std::function would throw std::bad_function_call.
    if (!content_.retry) {
        return;
    }
    // A copy, because the retry may replace this state's content or delete it.
    const std::function<void()> retry = content_.retry;
    // Use no member after this call, since the widget may be gone by then.
    retry();
}

} // namespace velmora
