/*
 * Wraps a text that Qt would take for markup in a paragraph of its own, where white-space:pre
 * keeps spaces and line breaks from collapsing.
 */
#include "Velmora/Components/ToolTipText.h"

#include <QTextDocument>

namespace velmora {

QString toolTipText(const QString& text) {
    if (!Qt::mightBeRichText(text)) {
        return text;
    }
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

QString toolTipText(const std::string& text) {
    return toolTipText(QString::fromStdString(text));
}

} // namespace velmora
