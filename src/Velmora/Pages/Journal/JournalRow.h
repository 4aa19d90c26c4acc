#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the records bring in.
#ifndef Q_MOC_RUN
#include "ZodezudArir/Models/UnitPreferences.h"
#include "ZodezudArir/Store/StormEntry.h"
#endif

#include <QWidget>

class QLabel;

namespace velmora {

class SymbolView;

// One row of the journal's entry list: the title, the start date and place, and the largest
// measurement and the photo count when there are any. Read as one element by assistive
// technologies.
class JournalRow : public QWidget {
    Q_OBJECT
public:
    JournalRow(const StormEntry& entry, UnitPreferences units, QWidget* parent = nullptr);

    const StormEntry& entry() const { return entry_; }
    // Redraws only when the entry or the units differ from those shown.
    void setEntry(const StormEntry& entry, UnitPreferences units);
    // A selected row draws all its text in the selection's text colour.
    void setSelected(bool selected);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showEntry();
    void applyColors();
    // Cuts the one-line texts to the row's width with an ellipsis.
    void elideLines();

    StormEntry entry_;
    UnitPreferences units_;
    bool selected_ = false;
    QString titleText_;
    QString dateLineText_;
    QLabel* title_;
    QLabel* dateLine_;
    SymbolView* rulerSymbol_;
    QLabel* measurement_;
    SymbolView* photoSymbol_;
    QLabel* photoCount_;
};

} // namespace velmora
