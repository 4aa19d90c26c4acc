/*
 * Looks symbol names up in a fixed table and loads the matching drawing from the icon theme. Each
 * lookup first checks that the theme setup is still current, and may switch the whole process to
 * another theme. The outcome is remembered by theme name, so the walk over the full table is
 * repeated only after the theme changes. Tinting uses the same lookup and then recolours the
 * pixmap it gets.
 */
#include "Velmora/Theme/Icons.h"

#include <QColor>
#include <QPainter>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <array>
#include <utility>

namespace velmora {
namespace {

using Entry = std::pair<std::string_view, const char*>;

// Adwaita names its icons with "-symbolic"; each symbol is mapped to the closest drawing.
constexpr std::array symbolTable = {
    Entry{"antenna.radiowaves.left.and.right", "network-transmit-receive-symbolic"},
    Entry{"antenna.radiowaves.left.and.right.slash", "network-offline-symbolic"},
    Entry{"arrow.clockwise", "view-refresh-symbolic"},
    Entry{"backward.frame.fill", "media-seek-backward-symbolic"},
    Entry{"book.closed", "accessories-dictionary-symbolic"},
    Entry{"calendar", "x-office-calendar-symbolic"},
    Entry{"checkmark.circle", "selection-mode-symbolic"},
    Entry{"checkmark.circle.fill", "emblem-default-symbolic"},
    Entry{"checkmark.shield", "security-high-symbolic"},
    Entry{"circle.dashed", "radio-symbolic"},
    Entry{"circle.dotted", "radio-symbolic"},
    Entry{"clock", "preferences-system-time-symbolic"},
    Entry{"doc.text", "emblem-documents-symbolic"},
    Entry{"exclamationmark.bubble", "weather-storm-symbolic"},
    Entry{"exclamationmark.circle.fill", "emblem-important-symbolic"},
    Entry{"exclamationmark.icloud.fill", "weather-severe-alert-symbolic"},
    Entry{"exclamationmark.triangle", "dialog-warning-symbolic"},
    Entry{"exclamationmark.triangle.fill", "dialog-warning-symbolic"},
    Entry{"eye.fill", "view-reveal-symbolic"},
    Entry{"flask.fill", "applications-science-symbolic"},
    Entry{"forward.end.fill", "media-skip-forward-symbolic"},
    Entry{"forward.frame.fill", "media-seek-forward-symbolic"},
    Entry{"gauge.with.dots.needle.33percent", "power-profile-balanced-symbolic"},
    Entry{"hand.raised.fill", "dialog-information-symbolic"},
    Entry{"info.circle", "help-about-symbolic"},
    Entry{"info.circle.fill", "help-about-symbolic"},
    Entry{"location", "find-location-symbolic"},
    Entry{"location.north.fill", "pan-up-symbolic"},
    Entry{"map", "mark-location-symbolic"},
    Entry{"mappin.and.ellipse", "mark-location-symbolic"},
    Entry{"minus.circle", "list-remove-symbolic"},
    Entry{"pause.fill", "media-playback-pause-symbolic"},
    Entry{"person.fill", "avatar-default-symbolic"},
    Entry{"photo", "image-x-generic-symbolic"},
    Entry{"play.fill", "media-playback-start-symbolic"},
    Entry{"plus", "list-add-symbolic"},
    Entry{"plus.circle", "list-add-symbolic"},
    Entry{"ruler", "view-continuous-symbolic"},
    Entry{"sidebar.right", "sidebar-show-right-symbolic"},
    Entry{"snowflake", "weather-snow-symbolic"},
    Entry{"square.3.layers.3d", "view-paged-symbolic"},
    Entry{"square.grid.3x3", "view-app-grid-symbolic"},
    Entry{"star.fill", "starred-symbolic"},
    Entry{"trash", "user-trash-symbolic"},
    Entry{"wifi.slash", "network-wireless-disabled-symbolic"},
    Entry{"wind", "weather-windy-symbolic"},
    Entry{"wind.snow", "weather-snow-symbolic"},
    Entry{"xmark.circle.fill", "window-close-symbolic"},
};

// Offscreen Qt searches no system folder for themes, so the XDG icon folders are added too.
void addSystemIconFolders() {
    QStringList searchPaths = QIcon::themeSearchPaths();
    const QStringList iconFolders =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                  QStandardPaths::LocateDirectory);
    for (const QString& folder : iconFolders) {
        // The setup runs again after a theme change, so a folder already listed must not be added
        // twice.
        if (!searchPaths.contains(folder)) {
            // Appending keeps the paths Qt already had ahead of the added ones.
            searchPaths.append(folder);
        }
    }
    QIcon::setThemeSearchPaths(searchPaths);
}

bool themeHasEveryName() {
    // A single missing name fails the whole theme.
    return std::all_of(symbolTable.begin(), symbolTable.end(), [](const Entry& entry) {
        return QIcon::hasThemeIcon(QString::fromLatin1(entry.second));
    });
}

// A plain X desktop reports "hicolor", offscreen reports no theme, and a theme may lack some
// of our names: Adwaita draws every one of them, so it takes over wherever the current theme
// falls short, and stays the fallback for single names.
void ensureEveryNameResolves() {
    static QString checkedTheme;
    static bool checked = false;
    // The flag is needed beside the name: with no theme set, the empty name would equal the still
    // empty `checkedTheme` and the very first call would skip the setup.
    if (checked && QIcon::themeName() == checkedTheme) {
        return;
    }
    checked = true;
    // The folders must be in place before names are looked up below, or icons that exist only
    // there would count as missing.
    addSystemIconFolders();
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    if (QIcon::themeName().isEmpty() || !themeHasEveryName()) {
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    }
    // Read back after the possible switch, so the name remembered is the one now in force and the
    // next call returns early.
    checkedTheme = QIcon::themeName();
}

} // namespace

QIcon Icons::icon(std::string_view symbol) {
    ensureEveryNameResolves();
    // Names are compared whole, so "plus" does not match "plus.circle".
    const auto* entry = std::find_if(symbolTable.begin(), symbolTable.end(),
                                     [&](const Entry& e) { return e.first == symbol; });
    if (entry == symbolTable.end()) {
        return {};
    }
    return QIcon::fromTheme(QString::fromLatin1(entry->second));
}

QPixmap Icons::tinted(std::string_view symbol, int size, const QColor& color,
                      qreal devicePixelRatio) {
    // Size 16 at ratio 2 asks for 32 by 32 pixels.
    QPixmap pixmap = icon(symbol).pixmap(QSize(size, size), devicePixelRatio);
    // An unknown symbol gives a null icon and so a null pixmap, which a painter cannot be opened
    // on; the caller receives it as it is.
    if (pixmap.isNull()) {
        return pixmap;
    }
    // Keep the drawing's coverage and paint it over in the one colour.
    QPainter painter(&pixmap);
    // SourceIn scales the new colour by the alpha already in the pixmap: a pixel covered by half
    // gets the colour at half strength, and an empty one stays empty. The drawing's own colours
    // are lost.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The rectangle is in device pixels while the painter counts in device-independent units, so
    // at ratio 2 the fill runs past the edges and is clipped, still covering the whole pixmap.
    painter.fillRect(pixmap.rect(), color);
    return pixmap;
}

} // namespace velmora
