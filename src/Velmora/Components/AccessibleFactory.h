#pragma once

#include <QAccessible>
#include <QString>

namespace velmora {

// Gives every widget of class `Widget` the accessible interface `Interface` (made from the
// widget), by a factory installed with Qt once, the first time a widget of the class is made.
template <class Widget, class Interface> class AccessibleFactory {
public:
    AccessibleFactory() = delete;

    static void install() {
        static const bool installed = (QAccessible::installFactory(&make), true);
        (void)installed;
    }

private:
    static QAccessibleInterface* make(const QString& className, QObject* object) {
        if (className == QLatin1String(Widget::staticMetaObject.className()) &&
            object->isWidgetType()) {
            return new Interface(static_cast<Widget*>(object));
        }
        return nullptr;
    }
};

} // namespace velmora
