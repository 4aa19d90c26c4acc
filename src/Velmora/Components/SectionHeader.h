#pragma once

#include <QWidget>
#include <optional>
#include <string>

class QLabel;

namespace velmora {

class SymbolView;

// The title line of a card or section: an optional symbol in the accent colour, then the
// title in the headline font. Assistive technologies see it as a heading.
class SectionHeader : public QWidget {
    Q_OBJECT
public:
    struct Content {
        std::string title{};
        std::optional<std::string> systemImage{};
    };

    explicit SectionHeader(QWidget* parent = nullptr);
    explicit SectionHeader(Content content, QWidget* parent = nullptr);

    const Content& content() const { return content_; }
    void setContent(Content content);

protected:
    void changeEvent(QEvent* event) override;

private:
    Content content_;
    SymbolView* symbol_;
    QLabel* title_;
};

} // namespace velmora
