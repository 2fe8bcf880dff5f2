#pragma once

// The request file of the outside pump-selection program: "testin.xml" in the XML folder, with the
// circuit's volume flow and the head its balancing used, numbers in US notation.

#include <QString>

namespace calc {
class TModelVirCircuit;
}

namespace results {

/// The request document's text (UTF-8 XML, indented).
QString PumpSizingRequestText(const calc::TModelVirCircuit& circuit);
/// Writes the request into the XML folder, replacing an earlier one. False (logged) when the file
/// could not be written, so that the caller does not start the program on a stale request.
bool WritePumpSizingRequest(const calc::TModelVirCircuit& circuit);

} // namespace results
