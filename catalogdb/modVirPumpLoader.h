#pragma once

// The program's own pump curves as catalogue pumps: the fixed curves of the base data and the
// curves the user defined each become a maker, a catalogue with one content node "Pumpe", and per
// pump a component type with its picture, a size, the size's technical data and the points of up
// to eight speed stages.

#include "modCatalogFamilies.h"
#include "modLoader.h"

#include <QSqlDatabase>
#include <QVariant>

#include <memory>
#include <vector>

namespace catalogdb {

/// One row of a curve: the heads of stages 1 to 8 at one flow. Appends a point per stage from the
/// first stage with a head of 0 or more up to the first negative head after it; PointNumber counts
/// the points of the run. Answers the number of points made.
int AddStagePoints(catalog::TModelCatalogPumpTechData& record, double flow, const double (&heads)[8], int& pointNumber);

/// Shared walk of both pump loaders.
class TModelVireltoPumpLoaderBase : public core::TModelLoader {
public:
    using TModelLoader::TModelLoader;
    bool Execute() override;

    /// The maker name of a number in this loader's table; empty for any other number.
    virtual QString GetManufacturerName(int number) const = 0;

    /// One row of a curve statement: the columns the walk reads, taken by name once (null where the
    /// statement has no such column).
    struct TCurveRow {
        QVariant KennName, Fest, BasisGUID, DimGUID, HerstellerID, HerstellerName, EnergieLabel, Nennweite,
            MaxVolumenstrom, MinFoerdehoehe, MaxFoerdehoehe, Zwillingspumpe, ImageName, Volumenstrom;
        QVariant Stages[8];
    };
    using TCurveRows = std::vector<TCurveRow>;

protected:
    virtual QString Sql() const = 0;
    /// "Katalog" or "User".
    virtual QString Kind() const = 0;
    /// Whether the rows read are kept for the next run on the same file in the same language.
    virtual bool KeepsRows() const { return false; }
    virtual void Walk(catalog::TModelTIM& root, const TCurveRows& rows) = 0;

    struct TRun {
        catalog::TModelCatalog* Catalog = nullptr;
        catalog::TModelCatalogContent* Node = nullptr;
        catalog::TModelCatalogPumpBasis* Basis = nullptr;
        catalog::TModelCatalogPumpTechData* Record = nullptr;
        int BasisNumber = 1;
        int SizeNumber = 1;
        int PointNumber = 1;
    };
    /// A catalogue of the kind under Maker, with its content node "Pumpe".
    void BeginCatalog(catalog::TModelTIM& root, TRun& run, catalog::TModelCatalogManufacturer* maker, const QString& name);
    /// A component type for the row under Maker (the row's picture with it); Guid when not null.
    void BeginBasis(catalog::TModelTIM& root, TRun& run, catalog::TModelCatalogManufacturer* maker,
                    const TCurveRow& row, const core::TGuid& guid, bool twin);
    /// A size of the current component type with new technical data.
    void BeginSize(catalog::TModelTIM& root, TRun& run, const TCurveRow& row, const core::TGuid& guid);
    /// The stage points of the row, when there is technical data; the size number rises.
    void AddRowPoints(TRun& run, const TCurveRow& row);
};

/// The fixed curves of "KennlinienFestNamen"/"KennlinienFest". A component type whose UUID is in
/// the root already is not made again, so a second run adds nothing twice. The rows are read once per
/// base-data file and language (every project open loads them): a changed file (its stamp) or another
/// language reads them again.
class TModelVireltoPumpLoader : public TModelVireltoPumpLoaderBase {
public:
    using TModelVireltoPumpLoaderBase::TModelVireltoPumpLoaderBase;
    bool Initialize() override;
    QString GetManufacturerName(int number) const override;

protected:
    QString Sql() const override;
    QString Kind() const override { return QStringLiteral("Katalog"); }
    bool KeepsRows() const override { return true; }
    void Walk(catalog::TModelTIM& root, const TCurveRows& rows) override;
};

/// The curves the user defined ("KennlinienNamen"/"Kennlinien"). A run first removes what an earlier
/// run made (the "User" catalogue, its pumps, pictures and makers), so that loading again after an
/// edit replaces the user pumps instead of adding a second set.
class TModelVireltoUserPumpLoader : public TModelVireltoPumpLoaderBase {
public:
    using TModelVireltoPumpLoaderBase::TModelVireltoPumpLoaderBase;
    bool Initialize() override;
    QString GetManufacturerName(int number) const override;
    /// Removes the user pumps of Root.
    static void RemoveUserPumps(catalog::TModelTIM& root);

protected:
    QString Sql() const override;
    QString Kind() const override { return QStringLiteral("User"); }
    void Walk(catalog::TModelTIM& root, const TCurveRows& rows) override;
};

/// Runs the fixed-curve loader over the base data and the user loader over the user data into Root;
/// either connection may be invalid (that loader then does nothing). Answers whether both read.
bool LoadPumps(catalog::TModelTIM& root, const QSqlDatabase& baseData, const QSqlDatabase& userData);

/// Whether the fixed curves of that base-data connection are kept for the current language, so that
/// the next load takes them from memory.
bool FixedCurvesKept(const QSqlDatabase& baseData);

} // namespace catalogdb
