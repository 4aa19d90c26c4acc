#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <string>

class QLabel;

namespace velmora {

class SymbolView;

// One labelled value: the label on the leading side, the formatted value with an optional
// small note under it on the trailing side. Assistive technologies read it as one element:
// the label, then the value with its note.
class ValueRow : public QWidget {
    Q_OBJECT
public:
    struct Content {
        std::string label{};
        // Already formatted, with its unit.
        std::string value{};
        std::optional<std::string> note{};
        std::optional<std::string> systemImage{};
    };

    explicit ValueRow(QWidget* parent = nullptr);
    explicit ValueRow(Content content, QWidget* parent = nullptr);

    const Content& content() const { return content_; }
    void setContent(Content content);

    // The value as spoken: the value, or the value, ", " and the note.
    QString spokenValue() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    Content content_;
    SymbolView* symbol_;
    QLabel* label_;
    QLabel* value_;
    QLabel* note_;
};

} // namespace velmora
