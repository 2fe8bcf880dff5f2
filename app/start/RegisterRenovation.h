#pragma once

namespace mainwindow {
class TVireltoMainForm;
}

namespace app {

/// Puts the two renovation assistants into their slots of the main window.
void RegisterRenovation();
/// Binds the window's renovation commands: plant renovation, building renovation, change presets.
void BindRenovationCommands(mainwindow::TVireltoMainForm& form);

} // namespace app
