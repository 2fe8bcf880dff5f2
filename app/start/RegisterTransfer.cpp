#include "RegisterTransfer.h"

#include "MobileSync.h"
#include "TransferLink.h"

#include "Main.h"
#include "fraTreeView.h"

namespace app {

void RegisterTransfer(mainwindow::TVireltoMainForm& form)
{
    mainwindow::TVireltoMainForm* window = &form;
    // The tree is made after the window's first paint; the project's drag binds to it then.
    form.OnTreeMade([window](mainwindow::TTFraTreeView1& tree) {
        companion::TTransferProgress progress;
        progress.Show = [window](bool show, const QString& text) { window->ShowProgress(show, text); };
        progress.Set = [window](double position) { window->SetProgress(position); };
        auto* link = new companion::TTransferLink(tree.TreeView1(), std::move(progress), &tree);
        link->setObjectName(QStringLiteral("TransferLink"));
        tree.SetProjectDragOut([link] { link->StartProjectDrag(); });
    });
    form.SetCommandHandler(QStringLiteral("MobilSync"), [window] { companion::ShowMobileSync(*window); });
}

} // namespace app
