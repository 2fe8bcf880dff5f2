#pragma once

// The main window's own start page and the commands of the program that the window binds once it
// has started (the about box of the help menu).

namespace mainwindow {
class TVireltoMainForm;
}

namespace app {

/// Registers the start page in its slot; before the window starts.
void RegisterMainWindowPages();
/// Binds the help menu's Info command to the about box; after the window started.
void BindMainWindowCommands(mainwindow::TVireltoMainForm& form);

} // namespace app
