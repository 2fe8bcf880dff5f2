#include "RegisterBuildingViews.h"

#include "BuildingPages.h"
#include "MainPages.h"

namespace app {

void RegisterBuildingViews()
{
    mainwindow::SetPageFactory(mainwindow::TPageSlot::Project, views::CreateProjectPage);
    mainwindow::SetPageFactory(mainwindow::TPageSlot::Building, views::CreateBuildingPage);
    mainwindow::SetPageFactory(mainwindow::TPageSlot::Room, views::CreateRoomPage);
    mainwindow::SetPageFactory(mainwindow::TPageSlot::Elements, views::CreateElementPage);
    mainwindow::SetPageFactory(mainwindow::TPageSlot::Contacts, views::CreateContactsPage);
}

} // namespace app
