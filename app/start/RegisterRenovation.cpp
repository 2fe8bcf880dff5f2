#include "RegisterRenovation.h"

#include "FrmHerstKatalog.h"
#include "PumpSelect.h"
#include "RenovationPages.h"
#include "vSanierungAssistent.h"

#include "Main.h"
#include "PageControl.h"
#include "frmMeldungI18N.h"
#include "modBuilding.h"
#include "modVirProject.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include <QPushButton>

namespace app {

namespace {

// A building the plant renovation may not start on: a circuit in error, a room with a warning or
// an error, or a radiator in error.
bool HasBlockingState(const calc::TModelVirBuilding& building)
{
    for (calc::TModelVirCore* c : building.Circuits()) {
        auto* circuit = static_cast<calc::TModelVirCircuit*>(c);
        if (circuit->State == calc::stError)
            return true;
        for (calc::TModelVirCore* r : circuit->Rooms()) {
            auto* room = static_cast<calc::TModelVirRoom*>(r);
            if (room->State == calc::stWarning || room->State == calc::stError)
                return true;
            for (calc::TModelVirCore* h : room->Radiators())
                if (h->State == calc::stError)
                    return true;
        }
    }
    return false;
}

// The building the commands work on; nullptr without one or without circuits.
calc::TModelVirBuilding* RenovationBuilding()
{
    calc::TModelVirBuilding* building = mainwindow::CurrentBuilding();
    return building && building->Circuits().Count() > 0 ? building : nullptr;
}

// The renovation tab with the window's back and next buttons hidden.
void ShowRenovationTab(mainwindow::TVireltoMainForm& form)
{
    form.btnPrevious->hide();
    form.btnNext->hide();
    form.TabSan->SetTabVisible(true);
    form.SetActiveTab(form.TabSan);
}

void StartAssistant(mainwindow::TVireltoMainForm& form, mainwindow::TPageSlot slot, int mode,
                    calc::TModelVirBuilding* building)
{
    renovation::TFrSanierAssist* assistant = renovation::AssistantOf(form, slot);
    if (!assistant)
        return;
    assistant->Start(mode, building);
    // In the window's place the assistant takes the focus; it stayed in the hidden tree or page
    // behind, where a key would act unseen.
    if (slot == mainwindow::TPageSlot::Assist)
        assistant->KeepFocusInSight();
}

} // namespace

void RegisterRenovation()
{
    renovation::RegisterRenovationPages();
}

void BindRenovationCommands(mainwindow::TVireltoMainForm& form)
{
    // The assistant's generator choice opens the product catalogue over the project's two catalogue
    // connections; a product counts as chosen when the browser ends on a row.
    // The pump page's choice is the circuit views' pump choice over the open project's catalogue pumps.
    renovation::SetPumpChooser([] { return views_circuit::SelectPump(calc::CurrentProject()); });
    renovation::SetProductCatalogueBrowser([](int height, int width, QChar mode, int& kind, int& id) {
        renovation::TCatalogueConnections connections;
        if (calc::TModelVirProject* project = calc::CurrentProject()) {
            project->ConnectProductCatalogue();
            if (project->CatalogueConnection)
                connections.Catalogue = project->CatalogueConnection->Database();
            if (project->CatalogueConnection2)
                connections.Catalogue2 = project->CatalogueConnection2->Database();
        }
        kind = renovation::ShowProductCatalogue(height, width, mode, connections);
        id = renovation::ChosenProductId();
        return id > 0;
    });
    using mainwindow::TPageSlot;
    form.SetCommandHandler(QStringLiteral("acSanierung"), [&form] {
        calc::TModelVirBuilding* building = RenovationBuilding();
        if (!building) {
            environment::ShowTextInfoBox(9500); // nothing to renovate: the user learns why
            return;
        }
        if (building->Sanierungsalternative) {
            ShowRenovationTab(form);
            StartAssistant(form, TPageSlot::Renovation, 3, building);
            return;
        }
        // A large building is calculated from the event loop: the assistant follows when it is done.
        form.acCalcAllExecute([&form, building] {
            if (HasBlockingState(*building)) {
                form.tabResults->SetTabVisible(true);
                form.SetActiveTab(form.tabResults);
                return;
            }
            form.tabResults->SetTabVisible(false);
            form.ShowAssistPanel();
            StartAssistant(form, TPageSlot::Assist, 2, building);
        });
    });
    form.SetCommandHandler(QStringLiteral("acSanierLoad"), [&form] {
        if (!RenovationBuilding())
            return;
        form.acCalcAllExecute([&form] {
            form.ShowWorkArea();
            form.TabSan->SetTabVisible(true);
            form.SetActiveTab(form.TabSan);
            StartAssistant(form, TPageSlot::Renovation, 3, mainwindow::CurrentBuilding());
        });
    });
    form.SetCommandHandler(QStringLiteral("acDaemmung"), [&form] {
        calc::TModelVirBuilding* building = RenovationBuilding();
        if (!building)
            return;
        if (building->Sanierungsalternative) {
            ShowRenovationTab(form);
            StartAssistant(form, TPageSlot::Renovation, 1, building);
            return;
        }
        form.ShowAssistPanel();
        StartAssistant(form, TPageSlot::Assist, 4, building);
    });
}

} // namespace app
