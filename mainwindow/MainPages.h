#pragma once

// The slots through which the input pages, the start page, the contacts page, the renovation
// assistants and the result pages of other subsystems join the main window. Each registers a
// factory for its slot before the window starts; a slot without a page stays an empty panel.

#include "fraTreeView.h"

#include <QList>

#include <functional>
#include <memory>

class QTabWidget;
class QWidget;

namespace calc {
class TModelVirCore;
}

namespace mainwindow {

class TVireltoMainForm;

/// The places a page can take, in the order the window creates them.
enum class TPageSlot {
    Project,       // tabAntragsteller / sBoxLiegenschaft
    Building,      // tabGebDaten / sBoxGebaeude
    Circuit,       // tabHeizKreis / sBoxHeizkreis
    CircuitTable,  // tabTable / pnlErfas
    Room,          // tabRaum / sBoxRaum
    Elements,      // tabBegrFlaechen / sBoxBauteil
    Radiators,     // tabHeizkoerper / sBoxRadiator
    Results,       // tabResults / pnlResults
    Renovation,    // TabSan / sBoxSanierung (first renovation assistant)
    Start,         // pnlStart / sBoxStart
    Contacts,      // pnlContact / sBoxContact
    Assist,        // pnlAssist / sBoxAssist (second renovation assistant)
};

/// One page of the main window. The window owns it and shows model objects in it by reference.
class IMainPage {
public:
    virtual ~IMainPage() = default;
    /// The page's widget; the window puts it into its slot, which takes it over.
    virtual QWidget* Widget() = 0;
    /// Shows the object of a tree node; an empty object empties the page. Parent is the object of
    /// the node's parent (the room of a radiator group), else nullptr.
    virtual void ShowObject(const TNodeObject& object, calc::TModelVirCore* parent) = 0;
    /// Posts a half-finished input before model objects are used or released.
    virtual void CommitEdits() {}
    /// The page's own page control, whose pages WizardSubTabs lists as wizard steps; nullptr when
    /// the page has none.
    virtual QTabWidget* SubPageControl() { return nullptr; }
    virtual QList<QWidget*> WizardSubTabs() { return {}; }
    /// The page's tab became the active page by a user's choice.
    virtual void TabActivated() {}
    /// A tree selection is about to be shown (the circuit page hides its result sub-tab here).
    virtual void BeforeTreeSelection() {}
    /// True while an input the next step needs is missing (the room page: a heat load to be
    /// entered by hand that is still empty); the next button then reminds the user instead.
    virtual bool MissingInputBeforeNext() const { return false; }
    /// An object was renamed elsewhere (in the tree): a page that names its object in its header
    /// takes the new name.
    virtual void NameChanged() {}
    /// The page's own buttons at its foot, in the window's bottom row beside the logos: Tab reaches
    /// them after the logos, where "zurück" and "weiter" stand.
    virtual QList<QWidget*> BottomRowButtons() { return {}; }
};

using TPageFactory = std::function<std::unique_ptr<IMainPage>(TVireltoMainForm& form)>;

/// Registers the factory of a slot (nullptr removes it); read when a window starts.
void SetPageFactory(TPageSlot slot, TPageFactory factory);
TPageFactory PageFactory(TPageSlot slot);

/// What the wizard asks when it must create an object: the new-circuit and new-room commands of
/// the edit menu. Without them the wizard creates nothing.
class IInsertCommands {
public:
    virtual ~IInsertCommands() = default;
    virtual calc::TModelVirCore* CreateInsertAndInitCircuit(calc::TModelVirCore* building) = 0;
    virtual calc::TModelVirCore* CreateInsertAndInitRoom(calc::TModelVirCore* circuit) = 0;
};

/// The generic project model and the heat-pump data manager that the new and open commands set up
/// beside the calculation model, once a project is really opened (a cancelled dialog or a file that
/// does not open changes nothing). Without a hook nothing happens at these steps.
class IGenericProjectHook {
public:
    virtual ~IGenericProjectHook() = default;
    /// A new generic project with its six containers, made current.
    virtual void CreateGenericProject() = 0;
    /// The heat-pump data manager over the generic project, initialised with its catalogue.
    virtual void ConnectHeatPumpManager() = 0;
    /// Frees the data manager and the generic project; nothing refers to them afterwards. New and
    /// open call it before they build the next one, the window when it ends.
    virtual void ReleaseGenericProject() = 0;
};

/// The hook every new main window starts with (none removes it); set once at start-up.
void RegisterGenericProjectHook(IGenericProjectHook* hook);
IGenericProjectHook* RegisteredGenericProjectHook();

} // namespace mainwindow
