#pragma once

// What the renovation comparison says about a variant building and its original: the building
// rows, the rows of one pair of circuits and the cells of a replaced radiator. The drawing routine
// places them in three columns.

#include <QString>

#include <vector>

namespace calc {
class TModelVirBuilding;
class TModelVirCircuit;
class TModelVirRadiator;
}

namespace printouts {

/// One row of a comparison table: label, the original's value, the variant's value.
struct TComparisonRow {
    QString Label;
    QString Original;
    QString Variant;
    bool NoBottomLine = false;
};

/// The heat load in kW: the whole kilowatts, or the exact value when that rounds to 0.
QString ComparisonLoadText(double watts);
/// Heat load and specific heat load; with more than one circuit also the total volume flow and
/// the highest flow and mixed return temperatures.
std::vector<TComparisonRow> BuildingComparisonRows(const calc::TModelVirBuilding& original,
                                                   const calc::TModelVirBuilding& variant, int circuitCount);
/// Pump, its setting, pump head, volume flow, flow and return temperature of a pair of circuits.
std::vector<TComparisonRow> CircuitComparisonRows(const calc::TModelVirCircuit& original,
                                                  const calc::TModelVirCircuit& variant);

/// The cells of a replaced radiator: its room; the original's radiator, valve and presetting
/// ("-" each when the original radiator lies in another room); the variant's three.
struct TRadiatorComparison {
    QString Room;
    QString Original[3];
    QString Variant[3];
};
TRadiatorComparison RadiatorComparison(const calc::TModelVirRadiator& variant, const calc::TModelVirRadiator& original);

/// The variant's replaced radiators, each with the original radiator at the same position of the
/// circuit (both circuits walked together until either ends).
std::vector<std::pair<const calc::TModelVirRadiator*, const calc::TModelVirRadiator*>>
ReplacedRadiators(const calc::TModelVirCircuit& variant, const calc::TModelVirCircuit& original);

} // namespace printouts
