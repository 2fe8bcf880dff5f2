#pragma once

#include "CalcSql.h"
#include "SqliteRows.h"
#include "modVirCore.h"
#include "ToolsCalc.h"
#include "modVirRadiator.h"

#include "KeptStatements.h"

#include <QHash>

#include <array>
#include <functional>
#include <vector>

class QDomDocument;
class QDomElement;

namespace calc {

class TXmlReadDocument;
class TXmlReadElement;

class TModelVirBuilding;
class TModelVirRoom;

// Mixed return temperature of a circuit at one flow temperature.
struct TCircuitMixedReturnRecord
{
    double Tr = 0.0;          // flow-weighted mixed return temperature
    double SpreadRatio = 0.0;
    bool Valid = false;
};
// Return temperature of the circuit's worst radiator at one flow temperature.
struct TCircuitWorstReturnRecord
{
    double Tr = 0.0;
    bool Valid = false;
};

// The pump headers (KennlinienNamen) of every circuit of a file, read in one statement: per circuit
// and value of Fest, the first row of the file, the row a circuit loaded by itself takes.
class TPumpHeaders
{
public:
    // Raises EDatabaseError when the table cannot be read.
    explicit TPumpHeaders(const QSqlDatabase& db);
    // The header's values in the order of the circuit's fill; nullptr when the circuit has none.
    const environment::TRow* Find(const TGuid& circuit, bool fest) const;

private:
    QHash<QString, environment::TRow> FFestTrue;
    QHash<QString, environment::TRow> FFestFalse;
};

// One heating circuit of a building (tables Regelgruppe, CircuitInstallation, KennlinienNamen; its
// pump curve in Kennlinien and its special fittings in Sondereinbauten): installation data, pump,
// results of the calculation and the rooms it heats. Pressures are held in mbar.
class TModelVirCircuit : public TModelVirCore
{
public:
    explicit TModelVirCircuit(TModelVirProject* project);

    bool LoadByGuid(const TGuid& guid) override;
    // The columns of the circuit's own row and of its installation row, as a select list with the
    // two table aliases, in the order FillFromRow reads them.
    static QString LoadColumns(const QString& groupAlias, const QString& installationAlias);
    // Takes the circuit's values from the row's columns first.. (LoadColumns' order) and its pump
    // header from headers, as LoadByGuid takes them from the three tables.
    void FillFromRow(const TGuid& guid, const environment::TRowValues& row, int first, const TPumpHeaders& headers);
    bool Delete() override;
    void SaveChildren() override;
    [[nodiscard]] bool Save(bool markBuilding) override;
    [[nodiscard]] bool Insert() override;
    unsigned char Check() override;
    // The circuit's check, then those of its rooms and of the radiators of its heated rooms; the
    // circuit's own state.
    unsigned char CheckAll();
    // A variant's radiators its renovation resized, as the file marks them, each named in a message
    // that leads to it: every run and every check of the circuit names them alike, also in a
    // project opened again before it is calculated.
    void ListRenovatedRadiators();
    // "… angepasst" for a radiator the renovation resized, named by its room and its own name.
    static QString RenovatedRadiatorText(const TModelVirRadiator& radiator);
    // Whether a radiator of this variant circuit is told as replaced (its message, the result pages,
    // the printouts): its type or size differs from that of its counterpart in the original (the
    // radiator at the same place of the circuit at the same place), both sizes given. The run's
    // state and the renovation's mark do not decide: a resizing the run undid is no replacement.
    std::vector<TModelVirRadiator*> ReplacedRadiators() const;
    bool ShownAsReplaced(const TModelVirRadiator& radiator) const;

    // The outcome of the last calculation: the state and the messages about the circuit itself, and
    // those of its rooms and radiators. A check adds it back to what the inputs give, so that the tree, the result pages and the
    // printouts tell the same whichever of them ran the check last. It stands until the circuit is
    // calculated again or its building is marked for a new calculation (an edit).
    void KeepCalculationOutcome();
    void ForgetCalculationOutcome();
    bool HasCalculationOutcome() const { return HasCalculationFindings(); }
    unsigned char CalculationState() const { return KeptCalculationState(); }
    // Counts the changes of the kept outcome (kept, forgotten, taken back from the file): whoever
    // shows the states of the circuit's rooms and radiators checks them again when it moved.
    unsigned OutcomeSerial() const { return FOutcomeSerial; }
    // A calculation of this circuit began in this session: the building's mark read from the file no
    // longer stands for it.
    bool CalculationStarted = false;
    // Its building was edited since the circuit's last calculation, or the user made the circuit
    // and it was not calculated yet: what it shows is of before, and its check says it needs a
    // calculation. The mark and the kept outcome are stored in the
    // circuit's row, so that a project opened again shows each circuit as it was left.
    bool EditedSinceCalculation() const { return FEdited; }
    // A circuit the user made (new, pasted) waits for its first calculation straight away, as the
    // building's mark tells once the project is opened again.
    void AwaitFirstCalculation();
    void MarkEdited(bool edited);
    // A calculation of the circuit begins: neither the outcome nor the mark of before speak for it,
    // nor the working values of an earlier run (balanced flow temperature, resizing marks).
    void BeginCalculation();
    // The calculation's write-back was not stored: the file's mark of before stands again.
    void AbandonCalculation();
    // The mark and the outcome as the circuit's row holds them (the project's open); an outcome
    // that is not one (an older file's empty column) leaves the circuit without one.
    void RestoreStoredOutcome(bool edited, const QString& outcome);
    // No result to show: the last run, or the check, left the circuit in its error state. Its
    // numbers are those of an attempt, never shown as results nor counted in a total.
    // An edit makes a failed circuit out of date but never makes the failed run's numbers results.
    bool ResultFailed() const { return State == stError || CalculationState() == stError || (FEdited && FFailedBeforeEdit); }

    // Makes a fresh circuit a member of the building: identity, unique name, number, pump kind.
    void AddToBuilding(TModelVirBuilding* building);
    // A copy over the source's project with the next circuit number; no building, not inserted.
    static TModelVirCircuit* CreateCopy(const TModelVirCircuit& source);
    void AssignCircuit(const TModelVirCircuit& source);
    int NextCircuitNumber();
    void InsertInstallation();
    void InsertPumpCurveHeader();
    static void CopySpecialFittings(const TModelVirCircuit& source, const TModelVirCircuit& target);
    static void CopyPumpCurves(const TModelVirCircuit& source, const TModelVirCircuit& target);
    // One special fitting row of the circuit; false (logged) when it cannot be stored.
    bool AddSpecialDevice(const QString& typ, bool isWmz, int sprachId, double kvWert);
    // After the circuit was moved into another building: renumbers its rooms there, carries their
    // element rows and the circuit's special fittings along, and saves rooms and radiators.
    void MoveRoomsToBuilding(int oldBuildingNumber);

    // Pump kind as text ("controlled", "fix", "steps"; empty without pump).
    QString GetPumpTypeText() const;
    void SetPumpTypeFromText(const QString& text);
    void SetPumpControlledFrom(double mbar) { PumpControlledFrom = mbar; }
    void SetPumpControlledTo(double mbar) { PumpControlledTo = mbar; }

    // Radiators in circuit order: rooms in list order, unheated rooms skipped.
    TModelVirRadiator* FirstRadiator() const;
    TModelVirRadiator* NextRadiator(const TModelVirRadiator* radiator) const;
    TModelVirRadiator* RadiatorByIndex(int index) const;
    TModelVirRadiator* PreviousRadiator(const TModelVirRadiator* radiator) const;

    // Heat load and floor area of the heated rooms, and the load per area.
    void CalcSpecificHeatLoad();
    void ApplySimpleEntryDefaults();
    void DeriveLoadsFromRadiators();

    // Project XML: the "circuit" element under its building element, and its import.
    void ExportXml(QDomDocument& doc, QDomElement& buildingElement);
    void ImportXml(const TXmlReadDocument& doc, const TXmlReadElement& circuitElement, bool asExisting,
                   const QString& exporter, int passed, const TXmlReadElement& buildingElement);

    TModelVirCoreList& Rooms() { return FRooms; }
    const TModelVirCoreList& Rooms() const { return FRooms; }
    // 1-based position in the building's circuit list; 0 without building.
    int BuildingPosition() const;

    double PumpControlledFrom = 0.0;
    double PumpControlledTo = 0.0;
    TModelVirRadiator* MaxQuotientRadiator = nullptr;
    TModelVirRadiator* ReferenceRadiator = nullptr;
    double VorlaufTemperatur = 0.0;
    double RuecklaufTemperatur = 0.0;
    double Volumenstrom = 0.0;
    double BalancedVorlaufTemperatur = 0.0;
    double PipePressureGradient = 0.0;
    double PipePressureLoss = 0.0;
    bool ResizeRadiators = false;
    bool SpreadLimited = false;
    double PumpHeadDesign = 0.0;
    double AvailablePressure = 0.0;
    int MaxLaenge = 0;
    bool HasPump = true;
    bool HasDDR = false;
    bool HasOverflowValve = false;
    bool IsTempControlled = false;
    bool HasHeatGenerator = false;
    bool IsVorlTemp = false;
    int VorlTemp = 0;
    bool IsPumpReplaceable = false;
    bool IsProduced = false;
    QString DBName;
    QString PumpName;
    // Run time only: the renovation assistant's Apply wrote its pump into this circuit; while set the
    // circuit page offers no other pump.
    bool PumpSetByRenovation = false;
    int CountSteps = 3;
    bool IsPumpControlled = true;
    int DisplayUnitControlledPump = 1;
    QString PumpStage = QStringLiteral("-");
    double Foerderhoehe = 0.0;
    int HerstellerID = 0;
    QString HerstellerName;
    QString EnergieLabel;
    QString Nennweite;
    double MaxVolumenstrom = 0.0;
    double MinFoerdehoehe = 0.0;
    double MaxFoerdehoehe = 0.0;
    QString ImageName;
    double WorkingPointOverflowValve = 0.0;
    int DisplayUnitOverflowValve = 1;
    double DDRRangeFrom = 0.0;
    double DDRRangeTo = 0.0;
    bool NewDDRIfNecessary = false;
    QString BalanceMeasureText;
    int BalanceOutcome = 0;
    double SonderEinb = 0.0;
    double ZusDrVerl = 0.0;
    bool IsSEBEinmalig = false;
    bool HeatMeterWarningArmed = true;
    double HeatMeterVolumeFlow = 0.0;
    double QuotMin = 0.0;
    double QuotMax = 0.0;
    double QuotAverage = 0.0;
    double TargetQuotient = 0.0;
    bool UniformSizing = false;
    double TotalHeatLoad = 0.0;
    double TotalFloorArea = 0.0;
    double SpecificHeatLoad = 0.0;
    std::array<TCircuitMixedReturnRecord, FlowTableSize> MixedReturnTable{};
    std::array<TCircuitWorstReturnRecord, FlowTableSize> WorstReturnTable{};
    TModelVirBuilding* Building = nullptr;
    TModelVirRadiator* WorstRadiator = nullptr;
    // Weight of the circuit in the building's mixed return temperature; written by the building totals.
    double MixingWeight = 0.0;

private:
    using TValueAt = std::function<QVariant(int)>;
    void FillGroup(const TGuid& guid, const TValueAt& v);
    void FillInstallation(const TValueAt& v);
    void FillPumpHeader(const TValueAt& v);
    void FinishLoad();
    // Columns of the circuit's rows, shared by Insert and Save.
    TSqlColumns GroupColumns() const;
    TSqlColumns InstallationColumns(double volumenstrom) const;
    TSqlColumns PumpCurveHeaderColumns() const;
    // A rule of the check that fired: the state never falls below one set earlier in the same check.
    void AddCheckFinding(unsigned char state, const QString& shortText, const QString& message, unsigned char kind,
                         int page, bool appendShortText);
    TModelVirRadiator* FirstRadiatorFrom(int roomPosition) const;
    TModelVirRadiator* LastRadiatorBefore(int roomPosition) const;

    // Writes the edit mark, and the outcome unless it is null, to the circuit's row.
    void StoreOutcome(bool edited, const QString& outcome);

    TModelVirCoreList FRooms{false, false};
    bool FEdited = false;
    // The outcome the edit made a thing of the past was a failure (kept from the file across a reopen).
    bool FFailedBeforeEdit = false;
    // Between BeginCalculation and the run's end: what the run writes is its result, not an edit.
    bool FCalculating = false;
    // The mark the circuit's row holds (a new row holds none).
    bool FEditedStored = false;
    unsigned FOutcomeSerial = 0;
};

} // namespace calc
