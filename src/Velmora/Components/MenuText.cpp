/*
 * Doubles each "&": "B&B Inn" becomes "B&&B Inn", which a menu draws with one.
 */
#include "Velmora/Components/MenuText.h"

namespace velmora {

QString menuText(const std::string& text) {
    return QString::fromStdString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace velmora
