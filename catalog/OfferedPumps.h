#pragma once

// The circulating pumps of a loaded catalogue root that a choice of a new pump offers: the circuit
// page's pump choice and the renovation's pump page list the same ones.

#include <QString>

#include <vector>

namespace catalog {

class TModelCatalogPumpDimension;
class TModelTIM;

/// Whether a pump is left out of every choice: every pump of the maker "Biral" and the older
/// series of a fixed list of pump names (compared exactly).
bool IsExcludedPump(const QString& makerName, const QString& pumpName);

/// The pump sizes of every catalogue of the container that are not left out, in catalogue order;
/// none without container.
std::vector<TModelCatalogPumpDimension*> OfferedPumps(TModelTIM* container);

} // namespace catalog
