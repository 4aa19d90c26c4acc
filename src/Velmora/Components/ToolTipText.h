#pragma once

#include <QString>
#include <string>

namespace velmora {

// A tooltip that shows `text` as given. Qt renders a tooltip as rich text whenever
// Qt::mightBeRichText guesses so, and rich text loads the resources it names: a place named
// "<img src=/some/file>Buffalo" would make Qt read that file. Such a text is escaped and kept
// on its lines; any other text is left as it is.
QString toolTipText(const QString& text);
QString toolTipText(const std::string& text);

} // namespace velmora
