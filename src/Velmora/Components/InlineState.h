#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace velmora {

class SymbolView;

// The in-place state of a section that has no value to show: loading, empty or failed, with
// a "Try Again" button whenever a retry action is given.
class InlineState : public QWidget {
    Q_OBJECT
public:
    enum class Kind { loading, empty, failed };

    struct Content {
        Kind kind = Kind::loading;
        // Shown as it stands.
        std::string message{};
        // Empty for no retry.
        std::function<void()> retry{};
    };

    explicit InlineState(QWidget* parent = nullptr);
    explicit InlineState(Content content, QWidget* parent = nullptr);

    const Content& content() const { return content_; }
    void setContent(Content content);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();
    void runRetry() const;

    Content content_;
    QProgressBar* spinner_;
    SymbolView* symbol_;
    QLabel* message_;
    QPushButton* retryButton_;
};

} // namespace velmora
