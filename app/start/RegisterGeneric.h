#pragma once

// Wires the generic project model into the main window's new and open commands.

namespace app {

/// Registers the hook for every main window of the process (once; later calls do nothing).
void RegisterGenericProject();

} // namespace app
