#pragma once

#include "CalcSql.h"
#include "modVirContact.h"
#include "modVirCore.h"

#include <map>
#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;

namespace catalog {
class TCatalogHeatPumpModel;
}

namespace calc {

class TXmlReadDocument;
class TXmlReadElement;

class TModelVirCircuit;
class TModelVirPlant;

// One building of the project (table Gebaeude) with its address, its circuits, plants and renovation
// presets (lists that borrow their members from the project) and the totals of the last calculation.
class TModelVirBuilding : public TModelVirCore
{
public:
    explicit TModelVirBuilding(TModelVirProject* project);
    ~TModelVirBuilding() override;

    bool LoadByGuid(const TGuid& guid) override;
    bool Delete() override;
    void SaveChildren() override;
    [[nodiscard]] bool Save(bool markBuilding) override;
    [[nodiscard]] bool Insert() override;
    unsigned char Check() override;

    // A copy over the source's project with a new building number; not inserted.
    static TModelVirBuilding* CreateCopy(const TModelVirBuilding& source);
    void AssignBuilding(const TModelVirBuilding& source);
    // The contact's data into the building's address, in memory: a building not yet inserted writes
    // it with its own row.
    void TakeAddressFrom(const TModelVirContact* contact);
    // TakeAddressFrom, and the address row written. Refused (told): false, and the address holds
    // what its row holds.
    bool CopyAddressFrom(const TModelVirContact* contact);
    // Copies the source's catalogue rows to the target; answers each source row's id with its copy's.
    static std::map<int, int> CopyBauteilKatalog(const TModelVirBuilding& source, const TModelVirBuilding& target);
    int NextBuildingNumber();
    void SetRecalcNeeded(unsigned char value);
    // After a calculation of the building's circuits: no longer marked; where a circuit failed, its
    // row stays marked in the file, where the circuits' outcomes are not kept.
    void MarkCalculated();
    unsigned char RecalcNeeded() const { return FRecalcNeeded; }
    // The mark was read from the file and no calculation has run since: the outcome of the last run
    // is not known, only that it left something to calculate.
    bool RecalcMarkFromFile() const { return FRecalcFromFile; }
    void ResetAsNew();
    void CalcTotals();
    TModelVirBuilding* GetOriginalBuilding() const;
    // The variants made of this building (their original is this one), in the project's order.
    std::vector<TModelVirBuilding*> Variants() const;
    void ApplySimpleEntryDefaults();
    void DeriveLoadsFromRadiators();
    void RefreshBauteilUValues(bool force);

    // Project XML: one "building" element with everything below it.
    void ExportXml(QDomDocument& doc, QDomElement& projectElement);
    void ImportXml(const TXmlReadDocument& doc, const TXmlReadElement& buildingElement, bool existing,
                   const QString& exporter, int roomCount);

    TModelVirCoreList& Circuits() { return FCircuits; }
    TModelVirCoreList& Plants() { return FPlants; }
    TModelVirCoreList& RenovationPresets() { return FRenovationPresets; }
    const TModelVirCoreList& Circuits() const { return FCircuits; }
    const TModelVirCoreList& Plants() const { return FPlants; }
    const TModelVirCoreList& RenovationPresets() const { return FRenovationPresets; }
    TModelVirPlant* FirstPlant() const;
    TModelVirContact* Address() const { return FAddress.get(); }

    QString GebKatName;
    QString BildPfad;
    double HeatLoadSum = 0.0;
    double AreaSum = 0.0;
    double TotalVolumeFlow = 0.0;
    double MixedReturnTemperature = 0.0;
    double MaxFlowTemperature = 0.0;
    double SpecificHeatLoad = 0.0;
    // False when a circuit failed its calculation: the flow and temperature totals above leave it
    // out, and no page shows them as the building's.
    bool TotalsComplete = true;
    int PowerFactor = 0;
    bool Sanierungsalternative = false;
    int GebIdSan = 0;
    bool EigenesBild = false;
    QString EigenesBildPfad;
    int Baujahr = 0;
    TGuid hpGUID = TGuid::Zero();
    // The heat pump the renovation assistant chose for this variant; in memory only, not owned. A
    // whole copy takes it over with hpGUID; a new variant gets the assistant's choice.
    catalog::TCatalogHeatPumpModel* HeatPump = nullptr;

private:
    // Columns of the building's row, shared by Insert and Save.
    TSqlColumns RowColumns() const;
    int ListPosition() const;
    // The needs-recalculation mark as the building's row holds it.
    void LoadRecalcMark();
    // Writes the mark to the building's row where the row holds another.
    void StoreRecalcMark(bool mark);

    TModelVirCoreList FCircuits{false, false};
    TModelVirCoreList FPlants{false, false};
    std::unique_ptr<TModelVirContact> FAddress;
    TModelVirCoreList FRenovationPresets{false, false};
    unsigned char FRecalcNeeded = 0;
    // The mark the building's row holds (a new row holds none).
    bool FRecalcStored = false;
    bool FRecalcFromFile = false;
};

} // namespace calc
