// The window's side of the tree (ITreeHost): the calls the tree makes into the window when its
// selection changes or a radiator group is opened, and the progress display that the tree's long
// commands share with the calculation. The tree reaches the window only through them.

#include "Main.h"

#include "MainShared.h"
#include "UFlowControll.h"
#include "modVirRoom.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace mainwindow {

using calc::TModelVirRoom;

void TVireltoMainForm::SetProgress(double position)
{
    // Steps added afterwards go on from here.
    FProgressPosition = std::clamp(position, 0.0, 100.0);
    ShowProgressPosition();
    LetProgressThrough();
}

void TVireltoMainForm::AddProgress(double step)
{
    // The bar keeps whole percent; the fraction is kept so that many small steps still add up.
    FProgressPosition = std::clamp(FProgressPosition + step, 0.0, 100.0);
    ShowProgressPosition();
    LetProgressThrough();
}

void TVireltoMainForm::ShowProgressPosition()
{
    const int value = static_cast<int>(FProgressPosition);
    if (FProgressBar->value() == value)
        return;
    // The bar would repaint itself at once for every whole percent (half the window's time of a
    // calculation went into those paints); it is painted with the next pending events instead.
    FProgressBar->setUpdatesEnabled(false);
    FProgressBar->setValue(value);
    FProgressBar->setUpdatesEnabled(true); // asks for the paint
}

void TVireltoMainForm::LetProgressThrough()
{
    // A calculation is a task of the event loop: nothing of the loop runs inside its steps, and its
    // bar paints between them.
    if (IsCalculating())
        return;
    // Other long work (the open, the tree's build, the XML exchange) runs pending events (the
    // repaint of the bar among them) at most every 100 ms: a step per room or radiator would
    // otherwise cost a full repaint each.
    if (FProgressEvents.isValid() && FProgressEvents.elapsed() < ProgressEventInterval)
        return;
    FProgressEvents.start();
    LetPendingMessagesThrough();
}

void TVireltoMainForm::ShowProgress(bool show, const QString& statusText)
{
    FProgressBar->setVisible(show);
    FProgressBar->setValue(0);
    FProgressPosition = 0.0;
    FStatusText->setText(show ? QString(statusText).remove(QStringLiteral("\n\r")) : QString());
    FProgressEvents.invalidate();
    LetProgressThrough();
    FProgressEvents.start();
}

void TVireltoMainForm::ShowRadiatorGroup(TTreeItemRadiator* group, TModelVirRoom* room)
{
    ShowInPage(TPageSlot::Radiators, TNodeObject{nullptr, group}, room);
}

void TVireltoMainForm::TreeSelectionChanged(QTreeWidgetItem* node)
{
    EnsurePages();
    if (FFlow)
        FFlow->SelectTreeItem(node);
}

} // namespace mainwindow
