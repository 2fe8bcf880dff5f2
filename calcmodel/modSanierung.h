#pragma once

#include "CalcSql.h"
#include "RadiatorBaseData.h"
#include "modVirCore.h"

#include <optional>

class QDomDocument;
class QDomElement;

namespace calc {

class TXmlReadDocument;
class TXmlReadElement;

class TModelVirBuilding;

// The renovation presets of one variant building (table SanierungVorgaben): insulation of the opaque
// element kinds, renewal of outer windows and doors, the heat generator, the target flow temperature,
// the permitted radiator spread and the limits within which the calculation may resize radiators.
class TModelVirSanierung : public TModelVirCore
{
public:
    explicit TModelVirSanierung(TModelVirProject* project);

    bool LoadByGuid(const TGuid& guid) override;
    bool Delete() override;
    void SaveChildren() override {}
    // UPDATE of the row; the building is never marked for recalculation by its presets.
    [[nodiscard]] bool Save(bool markBuilding = false) override;
    [[nodiscard]] bool Insert() override;

    // Takes every choice of the other presets (insulation, windows and doors, generator, target, spread,
    // radiator limits); the identity and the building stay.
    void TakeChoicesFrom(const TModelVirSanierung& other);
    // For presets whose building is set: a new identity, joined to the building's preset list.
    void AddToBuilding();
    // The source's choices for the target building (a whole copy of the source's building), with an
    // identity of its own and joined to the target's preset list; not inserted.
    static TModelVirSanierung* CreateCopy(const TModelVirSanierung& source, TModelVirBuilding& target);
    // INSERT of the row as a copy of a building writes it: a refused row is logged and answers false,
    // and the copy tells the user once.
    [[nodiscard]] bool InsertUntold();
    // Writes the insulation, window and door presets into the variant's elements of storey 0.
    void ApplyToElements();
    // Makes the variant of the building the selected object belongs to (a project gives its first
    // building, a circuit, room or radiator the building above it) through the model's building copy,
    // marks it as a variant of that building, makes it the presets' building, and has the tree select
    // it and open it for renaming. nullptr (nothing made) without a source building.
    TModelVirBuilding* CreateVariantBuilding(TModelVirCore* selected);
    // The building a tree selection belongs to; nullptr for anything else.
    static TModelVirBuilding* SourceBuildingOf(TModelVirCore* selected);

    // The distinct values of one column of the radiator base data, in the column's order, among the rows
    // that match every filter: the size choices of the renovation assistant. nullopt when the statement
    // fails (logged).
    static std::optional<QStringList> LoadDistinctValues(THeizkoerperDatenColumn column,
                                                         const std::vector<THeizkoerperDatenFilter>& filters);
    // The id of the project's element-catalogue row with that description and kind code (the last one
    // when several match); 0 when there is none or the statement fails (logged).
    int FindCatalogueId(const QString& description, const QString& code) const;

    // Project XML: the "sanierungvorgaben" element.
    void ExportXml(QDomDocument& doc, QDomElement& parent) const;
    void ImportXml(const TXmlReadElement& presetElement);

    TModelVirBuilding* Building = nullptr;
    bool IsSanierAW = false, IsSanierDA = false, IsSanierAF = false, IsSanierAT = false;
    bool IsSanierFB = false, IsSanierDE = false, IsSanierIW = false;
    bool AWErsetz = false, IWErsetz = false, DAErsetz = false, DEErsetz = false, FBErsetz = false;
    double AWDicke = 0.0, DADicke = 0.0, IWDicke = 0.0, DEDicke = 0.0, FBDicke = 0.0;
    double AFUWert = 0.0, ATUWert = 0.0;
    int AFKatalogID = 0, ATKatalogID = 0;
    bool IsSpreizung = true;
    double Spreizung = 30.0; // K
    int KesselNr = 0, KesselTabID = 0;
    // Target flow temperature, degC. A stored 0 (older files) means no target.
    double Vorlauftemperatur = 55.0;
    int HKTyp = 2; // 1 cast, 2 panel, 3 steel, 5 AUK, other values other
    int HKHoeheMax = 0, HKHoeheMin = 0, HKTiefeMax = 0, HKTiefeMin = 0, HKLaengeMax = 0, HKLaengeMin = 0;
    bool IsGliedLaenge = true, IsTiefeTyp = true, IsHoehe = true;
    TGuid KesselGUID = TGuid::Zero();
    // Set by the renovation assistant for presets that were stored already; not stored.
    bool ExistingPresets = false;

private:
    // Columns of the preset's row, shared by Insert and Save.
    TSqlColumns RowColumns() const;
};

} // namespace calc
