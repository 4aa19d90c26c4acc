#include "Velmora/Components/AccessibleElement.h"

#include <QAccessibleWidget>

namespace velmora {
namespace {

class ChildlessInterface : public QAccessibleWidget {
public:
    explicit ChildlessInterface(AccessibleElement* element)
        : QAccessibleWidget(element, element->role()) {}

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

QAccessibleInterface* childlessInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("velmora::AccessibleElement") && object->isWidgetType()) {
        return new ChildlessInterface(static_cast<AccessibleElement*>(object));
    }
    return nullptr;
}

void installChildlessInterface() {
    static const bool installed = (QAccessible::installFactory(&childlessInterface), true);
    (void)installed;
}

} // namespace

AccessibleElement::AccessibleElement(QAccessible::Role role, QWidget* parent)
    : QWidget(parent), role_(role) {
    installChildlessInterface();
}

} // namespace velmora
