#pragma once

// The circulating pump of a renovation: which catalogue pumps the assistant offers, the pump a heat
// pump carries built in, and how the chosen pump is written into a circuit and its curve rows.

#include <QList>
#include <QString>

namespace catalog {
class TModelCatalogPumpDimension;
class TModelTIM;
} // namespace catalog

namespace calc {
class TModelVirCircuit;
}

namespace renovation {

/// The pump sizes of every catalogue of the container, in list order, without Biral's and without
/// the older series the renovation does not offer.
QList<catalog::TModelCatalogPumpDimension*> CandidatePumps(catalog::TModelTIM* container);
/// The candidate whose long description is Name; nullptr for none.
catalog::TModelCatalogPumpDimension* FindPump(const QList<catalog::TModelCatalogPumpDimension*>& candidates,
                                              const QString& name);
/// The name of the pump built into the heat-pump size of that name; empty when it has none.
QString IntegratedPumpName(const QString& heatPumpName);

/// The pump's data into the circuit (name, catalogue and controlled flags, maker, label, nominal
/// width, flow and head range, stages, picture); the circuit is saved with a recalculation mark.
/// False when the file refused it: the circuit then holds what the file holds (the user was told).
bool WritePumpToCircuit(const catalog::TModelCatalogPumpDimension& pump, calc::TModelVirCircuit& circuit);
/// Replaces the circuit's curve points by the pump's characteristic curve, as the pump page does.
/// False (logged) when the rows could not be written; a pump without a curve changes nothing.
bool WritePumpCurves(const catalog::TModelCatalogPumpDimension& pump, calc::TModelVirCircuit& circuit);

/// The picture file of a pump's energy label ("Label-" + class caption + ".jpg").
QString LabelPictureName(const catalog::TModelCatalogPumpDimension& pump);
/// The name of the first media of the pump's component type; empty without.
QString PumpPictureName(const catalog::TModelCatalogPumpDimension& pump);

} // namespace renovation
