/*
 * Shows the sidebar as a list above a status footer and keeps the list's highlight equal to the
 * application model's current page and place. A user's selection is read from the list, applied to
 * the model, and then overwritten by what the model holds; changes made elsewhere arrive through
 * the model's signals and take the same last step. The syncing_ flag marks the list changes made
 * by this code, so they are not taken for the user's. A model reset wipes the list's row widgets
 * and selection, so both are put back after it.
 */
#include "Velmora/Window/SidebarView.h"

#include "Velmora/App/NetworkMonitor.h"
#include "Velmora/Components/Divider.h"
#include "Velmora/Components/SymbolView.h"
#include "Velmora/Theme/Icons.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "Velmora/Window/LocationMenu.h"
#include "Velmora/Window/SidebarDelegate.h"
#include "Velmora/Window/SidebarItemModel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace velmora {
namespace {

QToolButton* borderlessButton(QWidget* parent, const char* name, const char* symbol) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(Icons::icon(symbol));
    button->setAutoRaise(true);
    return button;
}

} // namespace

SidebarView::SidebarView(AppModel& model, QWidget* parent, std::function<Date()> clock)
    : QWidget(parent), model_(model), items_(new SidebarItemModel(model, std::move(clock), this)),
      list_(new QListView(this)) {
    list_->setObjectName(QStringLiteral("sidebarList"));
    // setModel creates the selection model, so the connection to selectionModel() below has to
    // come after it. It also connects the list's own reset handling first, which lets the
    // modelReset handler below add widgets once the old ones are gone.
    list_->setModel(items_);
    list_->setItemDelegate(new SidebarDelegate(list_));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setIconSize(QSize(16, 16));
    list_->setUniformItemSizes(false);
    // Only place rows drag; the drop goes to AppModel::move through the item model.
    list_->setDragEnabled(true);
    list_->setAcceptDrops(true);
    list_->setDropIndicatorShown(true);
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    list_->setDefaultDropAction(Qt::MoveAction);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->viewport()->installEventFilter(this);
    connect(list_, &QListView::customContextMenuRequested, this, &SidebarView::showPlaceMenu);
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SidebarView::takeUserSelection);
    connect(items_, &QAbstractItemModel::modelReset, this, [this] {
        installRowWidgets();
        syncSelection();
        updateSpinner();
    });
    connect(items_, &QAbstractItemModel::dataChanged, this, &SidebarView::updateSpinner);
    connect(&model_, &AppModel::sectionChanged, this, [this] {
        syncSelection();
        followChoice(items_->pageIndex(model_.section()));
    });
    connect(&model_, &AppModel::selectedLocationIDChanged, this, [this] {
        syncSelection();
        if (const auto& id = model_.selectedLocationID()) {
            followChoice(items_->placeIndex(*id));
        }
    });
    connect(&model_, &AppModel::isSampleModeChanged, this, &SidebarView::updateFooter);
    connect(model_.network(), &NetworkMonitor::isOnlineChanged, this, &SidebarView::updateFooter);
    spinnerTimer_.setInterval(SidebarDelegate::spinnerFrameMs);
    // The whole viewport is repainted at each tick, about 12 times a second at 80 ms, but only
    // while updateSpinner keeps the timer running.
    connect(&spinnerTimer_, &QTimer::timeout, list_->viewport(),
            [this] { list_->viewport()->update(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(list_, 1);
    layout->addWidget(makeFooter());

    // No signal has announced the starting state, so each step is run once by hand. updateFooter
    // needs the widgets that makeFooter created above.
    installRowWidgets();
    syncSelection();
    updateFooter();
    updateSpinner();
}

QWidget* SidebarView::makeFooter() {
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("footer"));
    auto* divider = new Divider(footer);
    footerLine_ = new QWidget(footer);
    footerLine_->setObjectName(QStringLiteral("footerLine"));
    footerText_ = new QLabel(footerLine_);
    footerText_->setObjectName(QStringLiteral("footerText"));
    footerText_->setFont(textFont(TextStyle::caption));
    footerSymbol_ = new SymbolView(footerLine_);
    footerSymbol_->setObjectName(QStringLiteral("footerSymbol"));
    // Takes its size from the label's font, so the font must be set first.
    footerSymbol_->setGlyphSize(QFontMetrics(footerText_->font()).height());

    auto* line = new QHBoxLayout(footerLine_);
    line->setContentsMargins(12, 4, 12, 8);
    line->setSpacing(6);
    line->addWidget(footerSymbol_, 0, Qt::AlignVCenter);
    line->addWidget(footerText_, 1, Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(footer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(divider);
    layout->addWidget(footerLine_);
    return footer;
}

// The heading's "plus" button, and the "Add a Location…" button while no place is saved. The
// list deletes its row widgets whenever its rows are rebuilt.
void SidebarView::installRowWidgets() {
    // Created without a parent because setIndexWidget hands it to the list.
    auto* heading = new QWidget;
    auto* headingLayout = new QHBoxLayout(heading);
    headingLayout->setContentsMargins(0, 0, 4, 0);
    headingLayout->addStretch(1);
    QToolButton* add = borderlessButton(heading, "addLocationButton", "plus");
    const QString shortcut = QKeySequence(Qt::CTRL | Qt::Key_N).toString(QKeySequence::NativeText);
    add->setToolTip(tr("Add Location (%1)").arg(shortcut));
    add->setAccessibleName(tr("Add location"));
    connect(add, &QToolButton::clicked, this, [this] { model_.setShowAddLocation(true); });
    headingLayout->addWidget(add, 0, Qt::AlignBottom);
    list_->setIndexWidget(items_->index(SidebarItemModel::placesHeadingRow), heading);

    if (!model_.locations().empty()) {
        return;
    }
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(4, 0, 4, 0);
    QToolButton* addFirst = borderlessButton(row, "addFirstLocationButton", "plus.circle");
    addFirst->setText(tr("Add a Location\u2026"));
    addFirst->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Replaces the plain icon with one in the accent colour, drawn for this screen's pixel ratio;
    // the palette below gives the text the same colour.
    addFirst->setIcon(QIcon(Icons::tinted("plus.circle", 16, Theme::accent().resolved(palette()),
                                          devicePixelRatioF())));
    QPalette accentText = addFirst->palette();
    accentText.setColor(QPalette::ButtonText, Theme::accent().resolved(palette()));
    addFirst->setPalette(accentText);
    connect(addFirst, &QToolButton::clicked, this, [this] { model_.setShowAddLocation(true); });
    rowLayout->addWidget(addFirst);
    rowLayout->addStretch(1);
    list_->setIndexWidget(items_->index(SidebarItemModel::firstPlaceRow), row);
}

std::vector<SidebarView::Item> SidebarView::selection(const AppModel& model) {
    std::vector<Item> items{model.section()};
    if (const auto& id = model.selectedLocationID()) {
        items.emplace_back(*id);
    }
    return items;
}

// Items that already match the model are skipped, so clicking the current place again neither
// moves the map nor opens the inspector. takeUserSelection passes pages ahead of places, so a
// newly chosen map page is already in force when a place checks the section.
void SidebarView::applySelection(AppModel& model, const std::vector<Item>& items) {
    for (const Item& item : items) {
        if (const auto* page = std::get_if<AppModel::Section>(&item)) {
            if (*page != model.section()) {
                model.setSection(*page);
            }
            continue;
        }
        const Uuid& id = std::get<Uuid>(item);
        if (model.selectedLocationID() == id) {
            continue;
        }
        model.setSelectedLocationID(id);
        if (const auto place = model.selectedLocation();
            place && model.section() == AppModel::Section::map) {
            // The random id makes two requests differ even when they name the same coordinate.
            model.setMapFocus(AppModel::MapFocus{place->coordinate, LocationMenu::mapSpanDegrees,
                                                 Uuid::random()});
        }
        model.setShowInspector(true);
    }
}

// Highlights the model's page and place; the list's own selection never decides them.
void SidebarView::syncSelection() {
    QItemSelection highlighted;
    for (const Item& item : selection(model_)) {
        const QModelIndex index = std::holds_alternative<AppModel::Section>(item)
                                      ? items_->pageIndex(std::get<AppModel::Section>(item))
                                      : items_->placeIndex(std::get<Uuid>(item));
        // A selected id that is not among the saved places has no row, so only the page is
        // highlighted.
        if (index.isValid()) {
            highlighted.select(index, index);
        }
    }
    // select() emits selectionChanged before it returns; without the flag, takeUserSelection would
    // treat this highlight as a user's choice and apply it again.
    syncing_ = true;
    list_->selectionModel()->select(highlighted, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
}

// Moves the current row, from which the arrow keys continue, to the model's choice. NoUpdate
// leaves the selection as syncSelection set it, so a page and a place can both stay highlighted.
void SidebarView::followChoice(const QModelIndex& chosen) {
    if (!chosen.isValid() || chosen == list_->currentIndex()) {
        return;
    }
    syncing_ = true;
    list_->selectionModel()->setCurrentIndex(chosen, QItemSelectionModel::NoUpdate);
    syncing_ = false;
}

// The rows the user's click or keys left selected, in list order.
void SidebarView::takeUserSelection() {
    if (syncing_) {
        return;
    }
    QModelIndexList selected = list_->selectionModel()->selectedIndexes();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    // Sections and ids are copied out before anything is applied, because applying them can
    // trigger syncSelection and change the list's selection midway.
    std::vector<Item> items;
    for (const QModelIndex& index : selected) {
        switch (items_->rowKind(index.row())) {
        case SidebarItemModel::RowKind::page:
            items.emplace_back(AppModel::allSections[static_cast<std::size_t>(
                index.data(SidebarItemModel::SectionRole).toInt())]);
            break;
        case SidebarItemModel::RowKind::place:
            if (const auto id = Uuid::fromString(
                    index.data(SidebarItemModel::PlaceIDRole).toString().toStdString())) {
                items.emplace_back(*id);
            }
            break;
        case SidebarItemModel::RowKind::heading:
        case SidebarItemModel::RowKind::addPlace:
            break;
        }
    }
    applySelection(model_, items);
    // Needed even when the model did not change. With the map and a place highlighted, a plain
    // click on the map deselects the place in the list; applySelection finds nothing new, and this
    // call highlights the place again.
    syncSelection();
}

// Swallows right-button presses so that opening the menu leaves the selection, and with it the
// page and place, as they were. The context menu request is a separate event and still gets
// through. The cast relies on isPress having been tested first.
bool SidebarView::eventFilter(QObject* watched, QEvent* event) {
    const bool isPress =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (watched == list_->viewport() && isPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SidebarView::showPlaceMenu(const QPoint& position) {
    const QModelIndex index = list_->indexAt(position);
    if (!index.isValid() || items_->rowKind(index.row()) != SidebarItemModel::RowKind::place) {
        return;
    }
    const auto& places = model_.locations();
    // A copy, because exec() runs its own event loop and the saved places can change while the
    // menu is open.
    const SavedLocation place =
        places[static_cast<std::size_t>(index.row() - SidebarItemModel::firstPlaceRow)];
    LocationMenu menu(model_, place, this);
    menu.exec(list_->viewport()->mapToGlobal(position));
}

void SidebarView::updateFooter() {
    const bool online = model_.network()->isOnline();
    footerSymbol_->setSymbol(online ? "checkmark.circle" : "wifi.slash");
    footerSymbol_->setColor(online ? Theme::fresh().resolved(palette())
                                   : Theme::stale().resolved(palette()));
    // Sample mode outranks the network state in the text, but the symbol and colour follow the
    // network alone: sample data while offline reads "Sample data mode" beside wifi.slash.
    const QString text = model_.isSampleMode() ? tr("Sample data mode")
                         : online              ? tr("National Weather Service")
                                               : tr("Offline");
    footerText_->setText(text);
    footerLine_->setAccessibleName(text);
}

void SidebarView::updateSpinner() {
    const auto& rows = items_->locationRows();
    const bool spinning = std::any_of(rows.begin(), rows.end(),
                                      [](const LocationRow& row) { return row.showsSpinner; });
    // start() on a running timer begins its interval again, so frequent data changes could hold
    // back the next frame; hence the isActive test.
    if (spinning && !spinnerTimer_.isActive()) {
        spinnerTimer_.start();
    } else if (!spinning) {
        spinnerTimer_.stop();
    }
}

void SidebarView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Footer colours are resolved from the palette when they are set, so a new palette needs them
    // worked out again.
    if (event->type() == QEvent::PaletteChange) {
        updateFooter();
    }
}

} // namespace velmora
