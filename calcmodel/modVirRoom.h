#pragma once

#include "CalcSql.h"
#include "SqliteRows.h"
#include "modVirCore.h"

class QDomDocument;
class QDomElement;

namespace calc {

class TXmlReadDocument;
class TXmlReadElement;

class TModelVirBuilding;
class TModelVirCircuit;
class TModelVirRadiator;

// One room (table Raum) of a heating circuit: geometry, room type with its design inside
// temperature, heated flag, the design heat load (transmission through the room's building
// elements plus ventilation) and the room's radiators.
class TModelVirRoom : public TModelVirCore
{
public:
    // Registers the room in the project's room list.
    explicit TModelVirRoom(TModelVirProject* project);
    // Detaches the element data module when it shows this room's elements.
    ~TModelVirRoom() override;

    bool LoadByGuid(const TGuid& guid) override;
    // The columns FillFromRow reads, as a select list with the table alias (none when empty).
    static QString LoadColumns(const QString& alias);
    // Takes the room's values from the row's columns first.. (in LoadColumns' order).
    void FillFromRow(const TGuid& guid, const environment::TRowValues& q, int first);
    // Deletes the row, the radiators and the element rows, and frees the room (through the
    // project's list): the caller must not use it afterwards.
    bool Delete() override;
    void SaveChildren() override;
    [[nodiscard]] bool Save(bool markBuilding) override;
    [[nodiscard]] bool Insert() override;
    unsigned char Check() override;
    /// The one wording of a heated room without radiators, naming the room (its hint, its message, its
    /// empty radiator group).
    QString NoRadiatorsText() const;

    void AddToCircuit(TModelVirCircuit* circuit);
    // Copies the room's values, not its identity, record number, circuit or radiators.
    void AssignFrom(const TModelVirRoom& source);
    static TModelVirRoom* CreateCopy(const TModelVirRoom& source);
    // max(RaumNr) + 1 of the building (1 for a building without rooms), also stored as the number.
    int NextRoomNumber(const TModelVirBuilding& building);

    // Transmission loss of the element rows plus ventilation loss, W; stores nothing itself.
    double CalcHeatLoad();
    // Sum of the stored losses of the room's element rows; stored as the room's transmission loss.
    double CalcTransmissionLoss();
    double CalcVentilationLoss() const;

    bool DeleteBauteile();
    bool MoveBauteile(int oldBuildingNumber, int oldRoomNumber);
    // Copies the source room's element rows into this room; the copies get GUIDs of their own.
    bool CopyBauteile(const TModelVirRoom& source);
    void SaveRadiators() { SaveChildren(); }

    TModelVirRadiator* FirstHeatedRadiator() const;
    TModelVirRadiator* LastHeatedRadiator() const;
    TModelVirRadiator* NextRadiator(const TModelVirRadiator* radiator) const;
    TModelVirRadiator* PriorRadiator(const TModelVirRadiator* radiator) const;
    double HeatedArea() const { return Beheizt ? GrundFlaeche : 0.0; }
    // Simple entry: 20 m2, 2.5 m, manual heat load; every radiator's load is its share of the
    // rated output (the power factor), and the heat load their sum (not saved here).
    void ApplySimpleEntryDefaults();

    // A room type's inside temperature that differs from the room's (the base data changed since the
    // file was written) becomes the room's, with the heat load it gives unless that is typed by hand;
    // written then, marking the building for recalculation. False when the file refused the row.
    [[nodiscard]] bool ApplyRoomTypeTemperature();

    // The building of the room's circuit; nullptr without one.
    TModelVirBuilding* Building() const;
    int BuildingNumber() const;

    // Project XML: the "room" element in its storey; the room of a document of the program (by its
    // id; false when the document has none) and of a planner's document.
    void ExportXml(QDomDocument& doc, QDomElement& storeyElement);
    bool ImportReferencedXml(const TXmlReadDocument& doc, const TXmlReadElement& storeyElement, int roomCount,
                             const QString& refId, const TXmlReadElement& circuitElement);
    void ImportXml(const TXmlReadDocument& doc, const TXmlReadElement& roomElement, bool existing, int roomCount,
                   const QString& exporter);

    TModelVirCoreList& Radiators() { return FRadiators; }
    const TModelVirCoreList& Radiators() const { return FRadiators; }

    TModelVirCircuit* Circuit = nullptr;
    QString AnwenderRaumNummer;
    double Laenge = 0.0;
    double Breite = 0.0;
    double RaumHoehe = 0.0;
    bool IstUeberallGleichHoch = true;
    double GrundFlaeche = 0.0;
    double Volumen = 0.0;
    int Raumart = 0;
    bool Beheizt = true;
    int NormInnenTemperatur = 20;
    bool ManuelleEingabeHL = false;
    double NormHeizlast = 0.0;
    double TransmissionsWaermeverlust = 1.0;
    double NettoHeizlast = 0.0;
    // Air change entered for a room of type 99999, 1/h.
    double LuftdurchlaessigkeitswertN50 = 0.0;
    int GeschossNr = 0;
    QString Geschoss;

private:
    // Columns of the room's row, shared by Insert and Save.
    TSqlColumns RowColumns() const;
    TModelVirCoreList FRadiators{false, false};
};

} // namespace calc
