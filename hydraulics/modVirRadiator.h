#pragma once

#include "CalcSql.h"
#include "RadiatorBaseData.h"
#include "SqliteRows.h"
#include "modVirCore.h"

#include <array>
#include <bit>
#include <cstddef>
#include <memory>

class QDomDocument;
class QDomElement;

namespace calc {

class TXmlReadDocument;
class TXmlReadElement;

class TModelVirCircuit;
class TModelVirRoom;

// Distance classes of a radiator to the pump (stored as class + 1).
enum : unsigned char { pdNear = 0, pdMiddle = 1, pdFar = 2 };

// Tables per whole flow temperature from 45 to 130 degC.
inline constexpr int FlowTableMinTemperature = 45;
inline constexpr int FlowTableMaxTemperature = 130;
inline constexpr int FlowTableSize = FlowTableMaxTemperature - FlowTableMinTemperature + 1;
inline constexpr int FlowTableIndex(int flowTemperature) { return flowTemperature - FlowTableMinTemperature; }

struct TRadiatorReturnRecord
{
    double Tr = 0.0;        // return temperature at that flow temperature
    double FlowRatio = 0.0; // volume flow relative to the circuit's first radiator
    bool Valid = false;     // the radiator can deliver its share at that flow temperature
};
using TRadiatorReturnTable = std::array<TRadiatorReturnRecord, FlowTableSize>;

// A radiator's return table, kept on the heap from its first write: an opened project holds all its
// radiators, and a table inside each object would make every radiator 2 KB larger, memory that an
// open maps page by page although most radiators are not calculated then. A table never written
// reads as a fresh one (all records zero, none valid). Copies copy the records.
class TRadiatorReturnTableStore
{
public:
    TRadiatorReturnTableStore() = default;
    TRadiatorReturnTableStore(const TRadiatorReturnTableStore& other) { *this = other; }
    TRadiatorReturnTableStore& operator=(const TRadiatorReturnTableStore& other)
    {
        if (this != &other)
            *this = other.View();
        return *this;
    }
    TRadiatorReturnTableStore& operator=(const TRadiatorReturnTable& table)
    {
        Table() = table;
        return *this;
    }

    TRadiatorReturnRecord& operator[](std::size_t index) { return Table()[index]; }
    const TRadiatorReturnRecord& operator[](std::size_t index) const { return View()[index]; }
    operator const TRadiatorReturnTable&() const { return View(); }

    // The records to write, made on the first call.
    TRadiatorReturnTable& Table()
    {
        if (!FTable)
            FTable = std::make_unique<TRadiatorReturnTable>();
        return *FTable;
    }
    const TRadiatorReturnTable& View() const { return FTable ? *FTable : FreshTable; }

private:
    static constexpr TRadiatorReturnTable FreshTable{};
    std::unique_ptr<TRadiatorReturnTable> FTable;
};

// Valve connection sizes a radiator may have.
bool IsValidConnectionSize(const QString& size);

// One radiator of a room (table Heizkoerper): kind and size, rated and required output, valve and
// distance to the pump, the results of the calculation and the messages of the calculation.
class TModelVirRadiator : public TModelVirCore
{
public:
    // A connection size the valves do not know becomes 1/2", as the radiator's page offered it: written
    // (and the building marked for recalculation) only then; false when the file refused the row.
    [[nodiscard]] bool ApplyDefaultConnectionSize();
    explicit TModelVirRadiator(TModelVirProject* project);
    ~TModelVirRadiator() override;

    bool LoadByGuid(const TGuid& guid) override;
    // The columns FillFromRow reads, as a select list with the table alias (none when empty).
    static QString LoadColumns(const QString& alias);
    // Takes the radiator's values from the row's columns first.. (in LoadColumns' order).
    void FillFromRow(const TGuid& guid, const environment::TRowValues& q, int first);
    bool Delete() override;
    void SaveChildren() override {}
    [[nodiscard]] bool Save(bool markBuilding) override;
    [[nodiscard]] bool Insert() override;
    unsigned char Check() override;

    // Makes a fresh radiator a member of the room, with the data of a model radiator.
    void AddToRoom(TModelVirRoom* room);
    // A copy over the source's project with the next radiator number; no room, not inserted.
    static TModelVirRadiator* CreateCopy(const TModelVirRadiator& source);
    void AssignRadiator(const TModelVirRadiator& source);
    // One above the highest radiator number of the file (1 in an empty file).
    int NextRadiatorNumber();
    void UpdateDisplayName();
    // The radiator that AddToRoom made last in this process; nullptr once it is freed.
    static TModelVirRadiator* LastAddedRadiator();

    // Project XML: the "radiator" element under its circuit element; the import reads the element
    // whose id is refId and inserts the radiator (false, nothing inserted, when there is none).
    void ExportXml(QDomDocument& doc, QDomElement& circuitElement) const;
    bool ImportXml(const TXmlReadDocument& doc, const QString& refId);

    // Code tables of type and pump distance.
    int GetDbType() const { return RadiatorType + 1; }
    QString GetXmlTypeName() const;
    static unsigned char TypeFromXmlName(const QString& text);
    int GetDbPumpDistance() const { return PumpDistance + 1; }
    static unsigned char PumpDistanceFromDb(int code);
    QString GetPumpDistanceName() const;
    static unsigned char PumpDistanceFromName(const QString& text);
    QString GetPumpDistanceText() const;

    // Rated output and exponent from the base data; true when a value was found.
    bool LookupRatedOutput(bool save);
    // Simple entry: the project's power factor (percent) of the rated output, rounded to whole watts
    // as the row stores it, so that a reopened project derives the same value again.
    double SimpleEntryLoad() const;
    // Simple entry: a radiator of type other carrying SimpleEntryLoad; saved with the mark.
    void ApplySimpleEntryDefaults();
    // False when the stored rated output no longer matches the base data.
    bool IsRatedOutputCurrent() const;
    // Radiator constant, required mean temperature difference and output at the room's temperature.
    void CalcRedu();
    // The return temperature at every flow temperature of the table up to highest; the records
    // above it are left invalid (a circuit whose plant cannot run them has no use for them).
    void CalcReturnTemperatures(int highest = FlowTableMaxTemperature);
    // Computes the table CalcReturnTemperatures(highest) would make and keeps it for that call,
    // changing nothing else of the radiator: it may run beside the same call on other radiators.
    void PrepareReturnTemperatures(int highest = FlowTableMaxTemperature);
    // Makes the record of t what a table computed in full holds, from the inputs of the last
    // CalcReturnTemperatures, where that left it out.
    void CompleteReturnTemperatures(int t);
    // The next CalcReturnTemperatures computes the table anew (a calculation starts).
    void ForgetReturnTemperatures() { FReturnInputs.Valid = false; }
    void LogResult() const;
    void ChangeType(unsigned char type, int height, int countOrLength, int depthOrPanelType);
    // Largest number of 100 W steps of GrowAsOtherType; reaching it is a failure.
    static constexpr int GrowAsOtherTypeMaxSteps = 1000;
    // Turns the radiator into type other and raises its rated output until the room's output
    // quotient reaches the target; false (logged, radiator saved as far as it got) when it cannot.
    bool GrowAsOtherType(double targetQuotient);

    TMeldungsListe& ResultMessages() { return FResultMessages; }
    const TMeldungsListe& ResultMessages() const { return FResultMessages; }
    TRadiatorSize Size() const;

    unsigned char RadiatorType = rtCast;
    QString Bezeichnung;
    int Gliedanzahl = 0;
    int Breite = 0;
    int Hoehe = 0;
    int Tiefe = 0;
    QString PlattenArt;
    double Exponent = 0.0;
    double VorlaufTemperatur = 0.0;
    double RuecklaufTemperatur = 0.0;
    double MassenStrom = 0.0;
    double NormLeistung75_65_20 = 0.0;
    double Leistung = 0.0;
    double OutputAtRoomTemperature = 0.0;
    double Auslastung = 0.0;
    double Korrekturfaktor = 0.0;
    double RequiredLmtd = 0.0;
    double KCoefficient = 0.0;
    double OutputQuotient = 0.0;
    double VolumeFlow = 0.0;
    double RequiredKv = 0.0;
    double ValveDifferentialPressure = 0.0;
    QString PresettingText;
    unsigned char PumpDistance = pdMiddle;
    TModelVirRoom* Room = nullptr;
    QString Anschlussgroesse;
    QString VentilHersteller;
    QString VentilHerstellerTyp;
    QString ValveTypeUsed;
    bool Saniert = false;
    bool ResizedInPass = false;
    double MinFlowTemperature = 0.0;
    int MinFlowTemperatureClass = 0;
    bool Fix = false;
    bool KeepRadiator = true;
    TRadiatorReturnTableStore ReturnTable;
    TModelVirRadiator* PreRenovationRadiator = nullptr;

private:
    // The table is a function of these alone: a calculation asks for it several times per radiator,
    // mostly with the same inputs.
    struct TReturnTableInputs
    {
        bool Valid = false;
        bool Auk = false;
        double Exponent = 0.0;
        double RoomTemperature = 0.0;
        double KCoefficient = 0.0;
        double Leistung = 0.0;
        int Highest = FlowTableMaxTemperature;
        // Bit for bit, so that a signed zero or a NaN never takes another input's table.
        bool operator==(const TReturnTableInputs& other) const
        {
            const auto same = [](double a, double b) { return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b); };
            return Valid == other.Valid && Auk == other.Auk && Highest == other.Highest && same(Exponent, other.Exponent) &&
                   same(RoomTemperature, other.RoomTemperature) && same(KCoefficient, other.KCoefficient) &&
                   same(Leistung, other.Leistung);
        }
    };
    TReturnTableInputs FReturnInputs;
    TRadiatorReturnTableStore FComputedReturnTable;
    static TRadiatorReturnRecord ReturnRecordAt(const TReturnTableInputs& inputs, int t);

    // Columns of the radiator's row, shared by Insert and Save (which differ in how the output is stored).
    TSqlColumns RowColumns(const QVariant& leistung) const;
    // The OrdnungsNummer the row gets: the radiator's place in its room, unless the number its row
    // holds already puts it there (0 without a room).
    int OrderNumber() const;
    int FStoredOrder = 0; // the OrdnungsNummer its row holds; 0 before it has one or once its room renumbers
    TModelVirCircuit* Circuit() const;
    double RoomDesignTemperature() const;

    TMeldungsListe FResultMessages;
};

// The preferred valve maker of the settings ("QN.ini", Valve/Valve_Producer; "Heimeier").
QString PreferredValveProducer();

// While one lives, NextRadiatorNumber of a project reads only the radiator rows added since its
// last answer instead of the whole table (the column has no index): for a run that adds radiators
// and neither deletes nor renumbers any (the XML import). An inner scope joins the outer one.
class TRadiatorNumberScope
{
public:
    TRadiatorNumberScope();
    ~TRadiatorNumberScope();
    TRadiatorNumberScope(const TRadiatorNumberScope&) = delete;
    TRadiatorNumberScope& operator=(const TRadiatorNumberScope&) = delete;
    // Rows were taken back (a rolled-back entry): the next number reads the whole table again.
    static void Forget();

private:
    bool FOuter = false;
};

} // namespace calc
