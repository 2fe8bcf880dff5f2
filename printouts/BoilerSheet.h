#pragma once

// The one-page plant sheet the installer leaves with the user of the heating: the design data of
// one circuit, its pump setting and the installer's own company as contact.

namespace calc {
class TModelVirCircuit;
}

namespace printouts {

/// Builds and previews the plant sheet of the circuit.
void PrintBoilerSheet(calc::TModelVirCircuit* circuit);

} // namespace printouts
