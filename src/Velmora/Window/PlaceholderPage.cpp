/*
 * Fills a widget with one centred label, which is also the only place the title is kept, so
 * title() reads it back from there.
 */
#include "Velmora/Window/PlaceholderPage.h"

#include "Velmora/Theme/TextStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

PlaceholderPage::PlaceholderPage(const QString& title, QWidget* parent)
    : QWidget(parent), title_(new QLabel(title, this)) {
    title_->setObjectName(QStringLiteral("title"));
    // Markup characters in a title are shown literally.
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(textFont(TextStyle::headline));
    title_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_, 1, Qt::AlignCenter);
}

QString PlaceholderPage::title() const {
    return title_->text();
}

} // namespace velmora
