#pragma once

namespace app {

/// Registers the circuit and radiator pages and binds the calculation commands, before the main
/// window starts.
void RegisterCircuitViews();

} // namespace app
