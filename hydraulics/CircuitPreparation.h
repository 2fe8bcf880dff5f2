#pragma once

#include <QString>
#include <QStringList>

namespace calc {

class TModelVirCircuit;
class TModelVirProject;

// Brings a circuit's stored rows to the form the calculation reads, as showing the circuit did in
// earlier versions: special-fitting rows of old project files (a pressure drop instead of a kv
// value, kinds without their text number, heat meters not marked as such) are converted, and the
// pump's number of stages is kept within 1..8. Runs before every calculation of the circuit and when a project is opened; a
// circuit already in that form is left untouched. True when old fitting rows were converted.
bool PrepareCircuit(TModelVirCircuit& circuit);

// Every circuit of the project; true when old fitting rows of any of them were converted.
bool PrepareProjectCircuits(TModelVirProject& project);

inline constexpr int UserFittingKind = 480;
// The text the kind of the user's own is shown with ("Benutzerdefiniert").
inline constexpr int UserFittingKindText = 5468;

// The number the fitting kinds of the base data give a kind name (the displayed or the base-data
// name of a kind); 480 for a kind of the user's own.
int FittingKindNumber(const QString& name);

// The shown names of the fitting kinds of one group of the base data, in their order (the pick
// list of the heat-meter grid or of the other fittings' grid); empty without base data.
QStringList FittingKindNames(bool heatMeter);

} // namespace calc
