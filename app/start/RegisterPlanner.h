#pragma once

// The window's 2D/3D planner commands: start the planner on the open project and take its result
// in, and move the planner's project file between the project and a file of the user's choice.

class QString;

namespace mainwindow {
class TVireltoMainForm;
}

namespace app {

void Start2D3DPlaner(mainwindow::TVireltoMainForm& form);
void ImportPlannerFile(mainwindow::TVireltoMainForm& form);
void ExportPlannerFile(mainwindow::TVireltoMainForm& form);
// The database file the planner leaves beside its result: nothing of it is taken over yet.
void ImportiereMDB(const QString& fileName);
// Binds acRaumplaner, acRaumplanerImport, acRaumplanerExport and subRaumplaner, and fills the
// "Programme" menu with the planner's submenu.
void RegisterPlanner(mainwindow::TVireltoMainForm& form);

} // namespace app
