#include "Velmora/Components/ToolTipText.h"
#include "Velmora/Support/QtTestApplication.h"

#include <QTextDocument>
#include <gtest/gtest.h>
#include <string>

namespace velmora {
namespace {

// What a tooltip of `text` shows: Qt's tooltip renders a text as rich text when it guesses so.
std::string shown(const QString& text) {
    if (!Qt::mightBeRichText(text)) {
        return text.toStdString();
    }
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText().toStdString();
}

TEST(ToolTipText, ShowsEveryTextAsGiven) {
    for (const std::string text :
         {"Buffalo", "Buffalo\nErie County, NY", "B&B Inn", "<img src=\"/dev/zero\">Buffalo",
          "Lake <b>Erie</b> & Ontario", "Snow  <i>heavy</i>\nat times", "&lt;b&gt; as typed"}) {
        EXPECT_EQ(shown(toolTipText(text)), text);
    }
}

TEST(ToolTipText, TextsThatReadAsPlainTextStayAsTheyAre) {
    for (const std::string text : {"Buffalo", "Buffalo\nErie County, NY", "3 < 4", ""}) {
        EXPECT_EQ(toolTipText(text).toStdString(), text);
    }
}

} // namespace
} // namespace velmora
