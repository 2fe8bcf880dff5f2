#pragma once

// Small builders the circuit page's files share; only vHeizkreis*.cpp include it.

#include "ApplData.h"

#include <QHeaderView>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

namespace views_circuit {

// While it lives, the circuit page's change handlers leave alone what the program writes into the
// controls; afterwards they react as they did before.
class TEditsIgnored {
public:
    explicit TEditsIgnored(bool& reactToEdits) : FReactToEdits(reactToEdits), FBefore(reactToEdits)
    {
        FReactToEdits = false;
    }
    ~TEditsIgnored() { FReactToEdits = FBefore; }
    TEditsIgnored(const TEditsIgnored&) = delete;
    TEditsIgnored& operator=(const TEditsIgnored&) = delete;

private:
    bool& FReactToEdits;
    bool FBefore;
};

} // namespace views_circuit

namespace views_circuit::circuitpage {

// A picture of the program's images folder; an empty picture when the file is missing.
inline QPixmap ImagesPicture(const QString& relative)
{
    return QPixmap(environment::Path().ImagesDir + relative);
}

inline QPushButton* Button(const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

inline QTableWidget* Grid(const char* name)
{
    auto* grid = new QTableWidget;
    grid->setObjectName(QString::fromLatin1(name));
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

} // namespace views_circuit::circuitpage
