#pragma once

// The comparison of a renovation variant with its original building.

namespace calc {
class TModelVirBuilding;
}

namespace printouts {

struct TProjectPrintState;

/// The comparison pages below the heading bar of the first page; Original is the variant's
/// original building (the state's building is the variant). False when a circuit of the original
/// could not be calculated again: the comparison stops there and must not be shown.
bool PrintRenovationComparison(TProjectPrintState& state, calc::TModelVirBuilding* original);

} // namespace printouts
