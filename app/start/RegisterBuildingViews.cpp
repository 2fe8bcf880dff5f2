#include "RegisterBuildingViews.h"

#include "BuildingPages.h"
#include "FormTypologie.h"
#include "MainPages.h"
#include "ProjectXml.h"
#include "vStart.h"

namespace app {

void RegisterBuildingViews()
{
    mainwindow::SetPageFactory(mainwindow::TPageSlot::Project, views::CreateProjectPage);
    mainwindow::SetPageFactory(mainwindow::TPageSlot::Building, views::CreateBuildingPage);
    mainwindow::SetPageFactory(mainwindow::TPageSlot::Room, views::CreateRoomPage);
    mainwindow::SetPageFactory(mainwindow::TPageSlot::Elements, views::CreateElementPage);
    mainwindow::SetPageFactory(mainwindow::TPageSlot::Contacts, views::CreateContactsPage);
    // A building the start page makes gets its typology settled silently, elements included.
    mainwindow::SetTypologySettler([](calc::TModelVirBuilding* building, int region) {
        views::TypologyState().Region = static_cast<std::uint8_t>(region);
        views::SelectBuildingTypology(false, building, 0);
    });
    // So does every building an XML import reads.
    calc::SetImportTypologySettler([](calc::TModelVirBuilding& building, int fromYear) {
        views::SelectBuildingTypology(false, &building, fromYear);
    });
}

} // namespace app
