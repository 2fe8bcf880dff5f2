#pragma once

// The wizard of the input pages: a list of steps (main tab, sub-tab) walked by the back and next
// buttons, moving on in the project tree when a step leaves the current object's tab; and the
// synchronisation of tree selection and active tab in both directions.

#include <QList>

namespace calc {
class TModelVirCore;
}

class QObject;
class QTreeWidgetItem;
class QWidget;

namespace mainwindow {

class TTabSheet;
class TTFraTreeView1;
class TVireltoMainForm;

class TFlowController {
public:
    TFlowController(TVireltoMainForm& form, TTFraTreeView1& tree);

    struct TStep {
        TTabSheet* MainTab;
        QWidget* SubTab; // a page of the main page's own page control, or nullptr
    };

    void Register(TTabSheet* mainTab, QWidget* subTab);
    void SelectTreeItem(QTreeWidgetItem* node);
    /// The tabs and calculation commands of the selected node's building: a variant's results and
    /// renovation tabs, an ordinary building's data tab.
    void FitTabsToSelection();
    void GoForward();
    void GoBack();
    /// The main page control (or a page's sub page control, or nullptr) changed its page.
    void PageControlChanged(QObject* control);
    int NextIndex() const;
    bool IsLast() const;

    int CurrentIndex() const { return FCurrentIndex; }
    void SetCurrentIndex(int index) { FCurrentIndex = index; }
    const QList<TStep>& Steps() const { return FSteps; }
    /// The first step of a main tab; -1 when it has none.
    int FirstStepOf(const TTabSheet* mainTab) const;
    bool ShowOnSelect() const { return FShowOnSelect; }

    /// A sub-tab's visibility in its page control, and making it that control's current page.
    static bool SubTabVisible(QWidget* subTab);
    static void ActivateSubTab(QWidget* subTab);

private:
    /// A new room in the circuit (the edit commands make it), shown on the room page.
    void NewRoomIn(calc::TModelVirCore* circuit);
    /// The forward scan of the wizard: from the current index onward to the first usable step.
    int ScanForward(int from) const;
    bool StepUsable(int index) const;

    TVireltoMainForm& FForm;
    TTFraTreeView1& FTree;
    QList<TStep> FSteps;
    int FCurrentIndex = -1;
    QTreeWidgetItem* FLastNode = nullptr;
    bool FShowOnSelect = true;
};

} // namespace mainwindow
