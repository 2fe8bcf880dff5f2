#pragma once

// The program's entry into the main window: create it, run its start-up with the environment
// start-up of the program, and show it.

#include <QString>

#include <memory>

namespace mainwindow {

class TVireltoMainForm;

/// Creates the main window and runs its start-up: the environment start-up (InitAppData with
/// exeName) and the message dialogs, then the
/// window's own steps. The window is shown when the start-up went through; when the environment
/// start-up failed it stays hidden and StartedOk is false.
struct TMainWindowStart {
    std::unique_ptr<TVireltoMainForm> Form;
    bool StartedOk = false;
};
TMainWindowStart StartMainWindow(const QString& exeName);

/// Runs the event loop of a started window until it closes, then frees what the window's end
/// frees (the text services). Returns the loop's exit code.
int RunMainWindow(TMainWindowStart& start);

} // namespace mainwindow
