#pragma once

// The rules of the renovation assistant that need no widgets: the limits its Apply checks, the
// renovated U-value of an added insulation layer, the distribution of the radiators over the flow
// temperatures they need, the replacement convector for a radiator's share of its room's load, and
// the small text and number conversions of its pages.

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace calc {
class TModelVirBuilding;
class TModelVirCircuit;
} // namespace calc

namespace renovation {

/// Limits of the target flow temperature (degC) and of the reduced spread (K).
inline constexpr int MinTargetTemperature = 45;
inline constexpr int MaxTargetTemperature = 130;
inline constexpr int MinSpread = 10;
inline constexpr int MaxSpread = 45;

/// Thermal conductivity of an added insulation layer, W/(m K).
inline constexpr double InsulationLambda = 0.04;
/// The thickest insulation layer, cm.
inline constexpr int MaxInsulationThickness = 1000;

/// The outcome of one of Apply's checks: passed, or the message, the caption of its box and the
/// page the assistant returns to.
struct TCheckResult {
    bool Passed = true;
    int TextNr = 0;
    QString Message;
    QString Caption;
    int Page = 0;
};

/// Target flow temperature: 45 to 130 pass.
TCheckResult CheckTargetTemperature(int target);
/// The target against the chosen heat pump's highest flow temperature (degC; 0 for none known): a
/// target above it would calculate to a flow the heat pump cannot give.
TCheckResult CheckHeatPumpTarget(int target, double heatPumpMaximum);
/// Reduced spread: 10 to 45 pass.
TCheckResult CheckSpread(int spread);

/// U-value after adding thickness cm of insulation to an element of U-value u; nothing when either
/// is not above 0.
std::optional<double> RenovatedUValue(double u, double thicknessCm);
/// The same as the label shows it ("%0.2f"); empty when there is nothing to show.
QString RenovatedUValueText(double u, double thicknessCm);
/// A U-value as the labels show it.
QString UValueText(double u);

/// Radiator counts per flow-temperature class 1..12 (index 0 unused).
using TClassCounts = std::array<int, 13>;

/// The temperature a class stands for: 40 + 5 c degC.
int ClassLabel(int flowClass);

struct TChartColumn {
    double Percent = 0.0;
    int Label = 0; // degC
};
/// One column per class that holds radiators, in ascending class order, with its share of all.
std::vector<TChartColumn> BuildChart(const TClassCounts& all);
/// The share as the chart and the legend write it ("%0.1f").
QString PercentText(double percent);

/// Counts the radiators of the building's circuits by their class, all and the fixed ones; the
/// classes are those the radiators carry (the classification runs before).
void CountRadiatorClasses(const calc::TModelVirBuilding& building, TClassCounts& all, TClassCounts& fixed);

/// Fixed radiators that need more than the target: none passes; one fails with text 7488, several
/// with 7487 (the count formatted into the text's "%d").
TCheckResult CheckFixedRadiators(const TClassCounts& fixed, double target);

/// A replacement convector of the series for a radiator's share of its room's load (W); nothing
/// above the largest.
struct TConvector {
    QString Name;
    double Output = 0.0; // W at 75/65/20
    int Length = 0;      // mm
};
std::optional<TConvector> ConvectorForLoad(double load);
inline constexpr int ConvectorHeight = 600;
inline constexpr int ConvectorDepth = 142;
inline constexpr const char* ConvectorValveMaker = "Rossweiner";

/// Whether a key typed into a size box is taken: backspace always, a digit while the box has
/// selected text or while the text with the digit stays at most 32767; nothing else.
bool SizeKeyAccepted(const QString& text, bool hasSelection, QChar key);
/// The whole number of a list entry; "-" and empty (and anything else that is no number) give 0.
int EntryValue(const QString& text);

/// The text of a heat-pump type code (0 "---", 1 brine, 2 water, 3 air); empty for any other.
QString HeatPumpTypeText(int code);
/// The text of a pump maker code 0..7; empty for any other.
QString PumpMakerText(int code);
/// "%d" in a translated text replaced by n.
QString FormatCount(const QString& text, int n);

} // namespace renovation

namespace renovation {
/// The names of the heated rooms of the building's circuits that have no building elements, in
/// circuit and room order: their load is 0 or the air change alone, so their radiators' output
/// quotients set the target quotient by which the calculation grows radiators that are too small.
QStringList RoomsWithoutElements(const calc::TModelVirBuilding& building);
/// The radiator page's note on those rooms; empty when there are none.
QString RoomsWithoutElementsText(const QStringList& rooms);

/// Gives every radiator of the building's circuits its lowest workable flow temperature and class.
void ClassifyRadiatorTemperatures(calc::TModelVirBuilding& building);
/// The same for one circuit (the building classified a circuit at a time).
void ClassifyCircuitTemperatures(calc::TModelVirCircuit& circuit);
/// The same for several circuits, their radiators' return tables made side by side.
void ClassifyCircuitTemperatures(const std::vector<calc::TModelVirCircuit*>& circuits);
} // namespace renovation
