#pragma once

#include <QAccessible>
#include <QWidget>

namespace velmora {

// A container that assistive technologies read as one element of the given role: its accessible
// name speaks for its children, which they do not see (an image and its caption, say).
class AccessibleElement : public QWidget {
    Q_OBJECT
public:
    explicit AccessibleElement(QAccessible::Role role, QWidget* parent = nullptr);

    QAccessible::Role role() const { return role_; }

private:
    QAccessible::Role role_;
};

} // namespace velmora
