/*
 * Finds the widget that Tab or Shift+Tab should reach. It gathers the stops by one walk round the
 * focus chain, sorts them by region, then moves one place from the focused widget, wrapping at
 * both ends.
 */
#include "Velmora/Components/TabRegions.h"

#include <QWidget>
#include <algorithm>

namespace velmora {
namespace {

// The stops Qt's own Tab handling takes.
bool isTabStop(const QWidget& window, const QWidget& widget) {
    return (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           widget.focusProxy() == nullptr && widget.isVisibleTo(&window) && widget.isEnabled();
}

// Gives the index of the first region that is the widget or contains it. Without a match the
// result is regions.size(), which sorts after every real region.
std::size_t regionOf(const QWidget& widget, const std::vector<const QWidget*>& regions) {
    const auto found =
        std::find_if(regions.begin(), regions.end(), [&widget](const QWidget* region) {
            return region == &widget || region->isAncestorOf(&widget);
        });
    return static_cast<std::size_t>(found - regions.begin());
}

std::vector<QWidget*> tabStops(QWidget& window, const std::vector<const QWidget*>& regions) {
    std::vector<QWidget*> stops;
    // The chain is a ring, so the walk ends when it is back at the window.
    for (QWidget* widget = window.nextInFocusChain(); widget != &window;
         widget = widget->nextInFocusChain()) {
        if (isTabStop(window, *widget)) {
            stops.push_back(widget);
        }
    }
    // The sort must be stable: stops of one region compare equal and keep their chain order.
    std::stable_sort(stops.begin(), stops.end(), [&regions](const QWidget* a, const QWidget* b) {
        return regionOf(*a, regions) < regionOf(*b, regions);
    });
    return stops;
}

} // namespace

QWidget* nextTabStop(QWidget& window, const std::vector<const QWidget*>& regions, bool forward) {
    const std::vector<QWidget*> stops = tabStops(window, regions);
    if (stops.empty()) {
        return nullptr;
    }
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    const auto current = std::find(stops.begin(), stops.end(), window.focusWidget());
    if (current == stops.end()) {
        return forward ? stops.front() : stops.back();
    }
    const std::ptrdiff_t index = current - stops.begin();
    // Adding count - 1 steps back without a negative operand for %: from index 0 of 3 stops, (0 +
    // 2) % 3 gives 2, the last.
    return stops[static_cast<std::size_t>((index + (forward ? 1 : count - 1)) % count)];
}

} // namespace velmora
