#include "RegisterElementCommands.h"

#include "BuildingPages.h"
#include "Main.h"
#include "MainPages.h"
#include "vBauteil.h"

#include <QAction>

namespace app {

namespace {

// The grid's own answer for copy, cut, paste and delete; the other five run the grid's action,
// which does its work or nothing.
bool RunOnElementFrame(views::TfraTabellen& frame, const QString& command)
{
    const std::pair<const char*, int> numbered[] = {
        {"acBauteilCopy", 1}, {"acBauteilCut", 2}, {"acBauteilPasteNotAppend", 3}, {"acDeleteBauteil", 4}};
    for (const auto& [name, number] : numbered)
        if (command == QLatin1String(name))
            return frame.ExecuteElementCommand(number);
    for (QAction* action : {frame.acAppendBauteil, frame.acInsertBauteil, frame.acMoveUp, frame.acMoveDown,
                            frame.acBauteilPasteAppend})
        if (action && action->objectName() == command) {
            if (action->isEnabled())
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
