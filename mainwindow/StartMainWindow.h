#pragma once

// The program's entry into the main window: create it, run its start-up with the environment
// start-up of the program, and show it.

#include <QString>

#include <functional>
#include <memory>

namespace mainwindow {

class TVireltoMainForm;

/// Creates the main window and runs its start-up: first the environment start-up (the program
/// passes InitAppData with its executable and command line), then the window's own steps. The
/// window is shown when the start-up went through, and OnShown runs once it is on the screen (the
/// program closes its splash there); when the environment start-up failed the window stays hidden
/// and StartedOk is false. OnCreated runs once the window is made, before its start-up (the
/// program shows its splash there).
struct TMainWindowStart {
    std::unique_ptr<TVireltoMainForm> Form;
    bool StartedOk = false;
};
TMainWindowStart StartMainWindow(const std::function<bool()>& environmentStart,
                                 const std::function<void()>& onShown = {},
                                 const std::function<void()>& onCreated = {});
/// The same with InitAppData(exeName) as environment start-up.
TMainWindowStart StartMainWindow(const QString& exeName);

/// Runs the event loop of a started window until it closes, then frees what the window's end
/// frees (the text services). Returns the loop's exit code.
int RunMainWindow(TMainWindowStart& start);

} // namespace mainwindow
