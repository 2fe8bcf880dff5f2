#pragma once

// The model's calls into the main window: tree sync, progress and calculation observer in one
// object the window owns. Only the window's own files include it.

#include "Main.h"
#include "fraTreeView.h"

#include "CalcContext.h"
#include "CalcEnvironment.h"
#include "modVirCore.h"

#include <QProgressBar>

namespace mainwindow {

class TVireltoMainForm::TCalcBridge : public calc::ICalcTreeSync, public calc::ICalcProgress, public calc::ICalcObserver {
public:
    explicit TCalcBridge(TVireltoMainForm& form) : FForm(form) {}
    void AddProgress(double step) override { FForm.AddProgress(step); }
    void ShowState(calc::TModelVirCore* object) override
    {
        if (FForm.FTree)
            FForm.FTree->ShowState(object);
    }
    void RecheckState(calc::TModelVirCore* object) override
    {
        if (FForm.FTree)
            FForm.FTree->RecheckState(object);
    }
    void SelectObject(calc::TModelVirCore* object) override
    {
        TTFraTreeView1* tree = object ? FForm.TreeFrame() : nullptr;
        if (!tree)
            return;
        tree->BuildTree(object->Project);
        tree->SelectObject(object);
    }
    void RenameNode(calc::TModelVirCore* object) override
    {
        if (FForm.FTree)
            if (TTreeNode* node = FForm.FTree->FindNode(object))
                FForm.FTree->EditNode(node);
    }
    void NamePastedObject(calc::TModelVirCore* object) override
    {
        if (FForm.FTree)
            FForm.FTree->NamePastedObject(object);
    }
    // Every shown progress (they nest) keeps the commands disabled until it is hidden again.
    void ShowProgress(const QString& text) override
    {
        ++FDepth;
        FForm.BeginBusy();
        FForm.ShowProgress(true, text);
    }
    void SetProgress(int position) override { FForm.SetProgress(position); }
    int Progress() const override { return FForm.FProgressBar->value(); }
    void HideProgress() override
    {
        FForm.ShowProgress(false, QString());
        if (FDepth > 0) {
            --FDepth;
            FForm.EndBusy();
        }
    }

private:
    TVireltoMainForm& FForm;
    int FDepth = 0;
};

} // namespace mainwindow
