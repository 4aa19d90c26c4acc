/*
 * Gives the element an accessible interface that reports no children, whatever child widgets it
 * holds.
 */
#include "Velmora/Components/AccessibleElement.h"

#include "Velmora/Components/AccessibleFactory.h"

#include <QAccessibleWidget>

namespace velmora {
namespace {

class ChildlessInterface : public QAccessibleWidget {
public:
    explicit ChildlessInterface(AccessibleElement* element)
        : QAccessibleWidget(element, element->role()) {}

    // The four child queries have to agree: a count of 0 goes with no child, an index of -1 and no
    // hit at any point.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

} // namespace

AccessibleElement::AccessibleElement(QAccessible::Role role, QWidget* parent)
    : QWidget(parent), role_(role) {
    // Called for each element, but only the first call registers the factory.
    AccessibleFactory<AccessibleElement, ChildlessInterface>::install();
}

} // namespace velmora
