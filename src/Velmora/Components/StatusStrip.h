#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPushButton;

namespace velmora {

class SymbolView;

// A full-width banner across the top of the page area for sample data, being offline, or a
// service or storage problem, with an optional action button at its trailing end.
class StatusStrip : public QWidget {
    Q_OBJECT
public:
    enum class Style { sample, offline, problem };

    struct Action {
        std::string title{};
        std::function<void()> run{};
    };

    struct Content {
        Style style = Style::problem;
        std::string title{};
        // Always laid out, even when empty.
        std::string detail{};
        std::optional<Action> action{};
    };

    explicit StatusStrip(QWidget* parent = nullptr);
    explicit StatusStrip(Content content, QWidget* parent = nullptr);

    const Content& content() const { return content_; }
    void setContent(Content content);

private:
    void runAction() const;

    Content content_;
    SymbolView* symbol_;
    QWidget* texts_;
    QLabel* title_;
    QLabel* detail_;
    QPushButton* button_;
};

} // namespace velmora
