#include "RegisterElementCommands.h"

#include "BuildingPages.h"
#include "Main.h"
#include "MainPages.h"
#include "vBauteil.h"

#include <QAction>
#include <QStringList>

namespace app {

namespace {

// The grid's own answer for copy, cut, paste and delete; the other five run the grid's action,
// which does its work or nothing; an action that is off is not taken, so that its key is told.
bool RunOnElementFrame(views::TfraTabellen& frame, const QString& command)
{
    // The grid numbers its commands copy, cut, paste and delete from 1 in this order.
    const QStringList numbered{QStringLiteral("acBauteilCopy"), QStringLiteral("acBauteilCut"),
                               QStringLiteral("acBauteilPasteNotAppend"), QStringLiteral("acDeleteBauteil")};
    if (const qsizetype index = numbered.indexOf(command); index >= 0)
        return frame.ExecuteElementCommand(int(index) + 1);
    for (QAction* action : {frame.acAppendBauteil, frame.acInsertBauteil, frame.acMoveUp, frame.acMoveDown,
                            frame.acBauteilPasteAppend})
        if (action && action->objectName() == command) {
            if (!action->isEnabled())
                return false;
            action->trigger();
            return true;
        }
    return false;
}

} // namespace

void RegisterElementCommands()
{
    using namespace mainwindow;
    TPageFactory inner = PageFactory(TPageSlot::Elements);
    if (!inner)
        return;
    SetPageFactory(TPageSlot::Elements, [inner](TVireltoMainForm& form) -> std::unique_ptr<IMainPage> {
        std::unique_ptr<IMainPage> page = inner(form);
        form.SetElementCommandRunner([&form](const QString& command) {
            views::TfraTabellen* frame = views::ElementFrame(form.Page(TPageSlot::Elements));
            return frame && RunOnElementFrame(*frame, command);
        });
        return page;
    });
}

} // namespace app
