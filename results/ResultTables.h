#pragma once

// The sections of the result pages, built from the calculated model into a THtmlReport: the
// message tables of a circuit and of a building, the approximate room heat loads, the radiator
// overview, the valve settings, the building sums and the renovation evaluation. The builders read
// the model and write nothing back, except that the building evaluation recalculates circuits of
// the original building. Project texts (names, messages) are escaped; numbers use the locale's
// decimal separator.

#include "HtmlOutput.h"

#include <QString>

#include <functional>

namespace calc {
class TModelVirBuilding;
class TModelVirCircuit;
class TModelVirCore;
class TModelVirProject;
} // namespace calc

namespace results {

/// Shortest general form (up to 15 significant digits) with the locale's decimal separator.
QString AsNumber(double value);
/// The heat load in kW: from 1 kW rounded to whole kW, below rounded to 0.01, then " kW".
QString LoadText(double watts);
/// The load per heated area, rounded, then " W/m²"; text 9650 ("nicht berechnet") without one (no rooms).
QString SpecificLoadText(double wattsPerSquareMetre);
/// The pump of a circuit as the result tables name it (empty, logged, for a stepped pump without stages).
QString PumpText(const calc::TModelVirCircuit& circuit);
/// The chosen stage, "(min)"/"(max)" marked; "-" for a controlled pump or fewer than two stages.
QString StageText(const calc::TModelVirCircuit& circuit);
/// "%d mbar  (" text 5745 " %2.2f m)" of the pump head; text 9650 ("nicht berechnet") for a head not
/// calculated (stored as 0).
QString HeadText(const calc::TModelVirCircuit& circuit);
/// The room type's name cut before its first "<" and then before its first ">"; empty when none.
QString RoomTypeText(int key);
/// "<a href=virelto:{GUID}0>" + escaped name + "</a>".
QString ObjectLink(const calc::TModelVirCore& object);

class TResultTables {
public:
    /// Set for a circuit whose building has more than one circuit: the message table ends with a hint.
    bool SeveralCircuits = false;

    /// The resource folder's "vr.css".
    static QString StyleSheetPath();

    bool addMeldungen(THtmlReport& report, calc::TModelVirCircuit* circuit) const;
    bool addBuildMeldungen(THtmlReport& report, calc::TModelVirBuilding* building) const;
    static bool HasMeldungen(const calc::TModelVirProject* project, const calc::TModelVirBuilding* building,
                             const calc::TModelVirCircuit* circuit);

    void addRaumTransmission(THtmlReport& report, calc::TModelVirCircuit* circuit) const;
    /// The circuit's overview section (heading and table; the page and its messages are the caller's).
    /// Named: the heading names the circuit, as on a building's page of several circuits.
    void AddHeizkoerperUebersicht(THtmlReport& report, calc::TModelVirCircuit& circuit, bool named = false) const;
    void addVentilEinstellungen(THtmlReport& report, calc::TModelVirCircuit* circuit, bool hasErrors) const;
    void addBuildSum(THtmlReport& report, calc::TModelVirBuilding* building) const;
    void addSanierungCircuit(THtmlReport& report, calc::TModelVirCircuit* circuit) const;
    void addSanierungBuild(THtmlReport& report, calc::TModelVirBuilding& building) const;
    void addSanierungCircuitTable(THtmlReport& report, calc::TModelVirCircuit& circuit) const;
    void addSanierungBuildTable(THtmlReport& report, calc::TModelVirBuilding& building,
                                calc::TModelVirBuilding& original) const;

private:
    void CircuitRows(THtmlReport& report, const calc::TModelVirCircuit& circuit) const;
    // The variant circuit's replaced radiators (TModelVirCircuit::ReplacedRadiators).
    void RenovationRadiatorTable(THtmlReport& report, const calc::TModelVirCircuit& circuit) const;
public:
    /// Calculates the original circuit of a comparison again when it needs it (true); else its
    /// stored results serve.
    static bool RecalculateOriginal(calc::TModelVirCircuit& original);
    /// Calculates the original circuits next() gives (each one that needs it, as RecalculateOriginal
    /// calculates it) with their rows written back in one transaction; answers how many it took.
    static int RecalculateOriginals(const std::function<calc::TModelVirCircuit*()>& next);
    /// The original circuit's stored results do not serve a comparison: its building is marked for a
    /// new calculation, or the circuit holds no results.
    static bool OriginalNeedsCalculation(const calc::TModelVirCircuit& original);
};

} // namespace results
