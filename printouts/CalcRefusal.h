#pragma once

// What a printout that is refused because a calculation reached no complete result tells the user:
// the calculation's errors, as the result pages list them, under a head that names what failed.

#include <QString>
#include <QStringList>

namespace calc {
class TModelVirBuilding;
class TModelVirCircuit;
} // namespace calc

namespace printouts {

// The error messages of a building's calculation, the building's first, then its plant's, its
// circuits', rooms' and heated rooms' radiators' (those the result pages list), without repeats;
// only: of that circuit only (beside the building and its plant). An object in error whose list
// holds no error (a circuit that found no flow temperature tells why at its radiators, as hints)
// gives its short text.
QStringList CalcErrors(const calc::TModelVirBuilding& building, const calc::TModelVirCircuit* only = nullptr);

// The head, the first errors ("- " each, "- ..." for more) and the closing line, one a line.
QString RefusalText(const QString& head, const QStringList& errors, const QString& closing);

} // namespace printouts
