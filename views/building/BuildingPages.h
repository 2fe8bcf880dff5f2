#pragma once
// The pages of this folder as the main window's page slots take them.

#include "MainPages.h"

#include <memory>

namespace views {

class TFrRaum;
class TfrContacts;
class TfrGebDaten;
class TfraTabellen;
class TfrProjekt;

std::unique_ptr<mainwindow::IMainPage> CreateProjectPage(mainwindow::TVireltoMainForm& form);
std::unique_ptr<mainwindow::IMainPage> CreateRoomPage(mainwindow::TVireltoMainForm& form);
std::unique_ptr<mainwindow::IMainPage> CreateElementPage(mainwindow::TVireltoMainForm& form);
std::unique_ptr<mainwindow::IMainPage> CreateBuildingPage(mainwindow::TVireltoMainForm& form);
std::unique_ptr<mainwindow::IMainPage> CreateContactsPage(mainwindow::TVireltoMainForm& form);

/// The frame behind a page made by the functions above; nullptr for another page.
TfrProjekt* ProjectFrame(mainwindow::IMainPage* page);
TFrRaum* RoomFrame(mainwindow::IMainPage* page);
TfraTabellen* ElementFrame(mainwindow::IMainPage* page);
TfrGebDaten* BuildingFrame(mainwindow::IMainPage* page);
TfrContacts* ContactsFrame(mainwindow::IMainPage* page);

} // namespace views
