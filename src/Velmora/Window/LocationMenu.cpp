/*
 * Builds the menu's actions, each of which hands the place or its id to the model when triggered.
 * The actions hold the model by reference, so it must outlive the menu.
 */
#include "Velmora/Window/LocationMenu.h"

#include "Velmora/App/AppModel.h"
#include "Velmora/Components/MenuText.h"

#include <QAction>
#include <utility>

namespace velmora {

LocationMenu::LocationMenu(AppModel& model, SavedLocation location, QWidget* parent)
    : QMenu(parent) {
    // Each action below copies what it needs from `place`; `location` has been moved from and must
    // not be read again.
    const SavedLocation place = std::move(location);
    addItem("showOnMap", tr("Show on Map"), [&model, place] {
        if (model.section() != AppModel::Section::map) {
            model.setSection(AppModel::Section::map);
        }
        model.setSelectedLocationID(place.id);
        // The random id makes each request differ from the one before, even for the same place.
        model.setMapFocus(AppModel::MapFocus{place.coordinate, mapSpanDegrees, Uuid::random()});
    });
    addItem("rename", tr("Rename\u2026"), [&model, place] { model.setRenamingLocation(place); });
    addItem("refresh", tr("Refresh"), [&model, place] { model.refreshLocation(place); });
    addSeparator();
    addItem("moveUp", tr("Move Up"), [&model, id = place.id] {
        // The offset -1 moves the place up and 1 moves it down; the same offset decides whether
        // the item is enabled.
        model.move(id, -1);
    })->setEnabled(model.canMove(place.id, -1));
    addItem("moveDown", tr("Move Down"), [&model, id = place.id] {
        model.move(id, 1);
    })->setEnabled(model.canMove(place.id, 1));
    addSeparator();
    // Removed at once, without asking.
    addItem("remove", tr("Remove \u201C%1\u201D").arg(menuText(place.name)),
            [&model, id = place.id] { model.remove(id); });
}

QAction* LocationMenu::addItem(const char* name, const QString& title, std::function<void()> run) {
    QAction* action = addAction(title);
    // The object name is not translated, so an action can be found by it in any language.
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return action;
}

} // namespace velmora
