#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "Velmora/App/AppModel.h"
#endif

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QDialog;
class QLabel;
class QSplitter;
class QToolBar;

namespace velmora {

class StatusStrip;

// The main window's content and frame: the sidebar, the page of the current section with the
// window-wide banners above it, and the inspector of the selected place, side by side; the
// toolbar with the page's title, subtitle and the refresh and inspector buttons; and the four
// sheets. It keeps no state: all it shows and presents follows the model.
class RootView : public QMainWindow {
    Q_OBJECT
public:
    explicit RootView(AppModel& model, QWidget* parent = nullptr);
    ~RootView() override;

    // The widths of the sidebar and of the inspector column; the inspector's is none while it
    // is hidden.
    int sidebarWidth() const;
    std::optional<int> inspectorWidth() const;
    // Gives the columns these widths, within their limits.
    void setColumnWidths(std::optional<int> sidebar, std::optional<int> inspector);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab goes through the sidebar, the page and then the inspector, however late each was made.
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* buildDetail();
    void buildToolBar();

    void applyColors();
    void updateBanners();
    void updatePage();
    void updateTitles();
    void updateInspector();

    // Sheets wait until the window manager has put the window on screen: a sheet mapped before
    // its window is managed is no transient of it, and the window manager stacks it anywhere.
    bool canPresentSheets() const;
    void bringSheetToFront();
    void updateSheets();
    void updateAddLocationSheet();
    void updateWelcomeSheet();
    void updateRenameSheet();
    void updateAlertSheet();
    // Shows `sheet` window-modally and holds it in `slot`; `closed` runs when something other
    // than the model ends it.
    void present(QPointer<QDialog>& slot, QDialog* sheet, const char* name,
                 std::function<void()> closed);
    // Ends a sheet the model no longer asks for, without writing anything back.
    static void withdraw(QPointer<QDialog>& slot);

    AppModel& model_;
    QSplitter* splitter_;
    QWidget* sidebar_;
    QWidget* inspector_;
    StatusStrip* connectionStrip_;
    StatusStrip* storageStrip_;
    QWidget* pageArea_;
    QWidget* page_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* pageTitle_ = nullptr;
    QLabel* pageSubtitle_ = nullptr;
    QAction* inspectorButton_ = nullptr;
    bool isOnScreen_ = false;

    QPointer<QDialog> addLocationSheet_;
    QPointer<QDialog> welcomeSheet_;
    QPointer<QDialog> renameSheet_;
    std::optional<Uuid> renameSheetPlace_;
    QPointer<QDialog> alertSheet_;
    std::optional<std::string> alertSheetAlert_;
};

} // namespace velmora
