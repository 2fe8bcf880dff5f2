#pragma once

// What a printout that is refused because a calculation reached no complete result tells the user:
// the calculation's messages, the same ones its result pages list, under a head that names what failed.

#include <QString>
#include <QStringList>

namespace calc {
class TModelVirBuilding;
class TModelVirCircuit;
} // namespace calc

namespace printouts {

// The messages of a building's calculation as its result pages list them (only: of that circuit,
// beside the project, the building and its plant), errors first, each once.
QStringList CalcReasons(const calc::TModelVirBuilding& building, const calc::TModelVirCircuit* only = nullptr);

// The head, the first reasons ("- " each, "- ..." for more) and the closing line, one a line.
QString RefusalText(const QString& head, const QStringList& reasons, const QString& closing);

} // namespace printouts
