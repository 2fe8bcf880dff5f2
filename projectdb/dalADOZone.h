#pragma once

// Data access of the zones in the project file: the BmZone rows through the table engine, and the
// links of a zone to its rooms (BmZoneReference, one row per zone and room).

#include "CatalogTable.h"
#include "modBIM.h"

class QSqlQuery;

namespace projectdb {

class TDalADOZone : public catalogdb::TDalADOCatalogTable {
public:
    explicit TDalADOZone(core::TDalProvider* provider);

    /// A model that is no zone raises EDalCoreCastException; save, insert and NewID also need a
    /// parent (EModelParentException "Model.Parent = nil").
    bool Load(core::TModelCore* model) override;
    /// In this order: the zone's properties, media links and element references (each through its
    /// own data-access object), one link delete per room of the zone, the zone's row, then every
    /// link row of the zone. Each failed statement is a report of code 12 and makes the answer false;
    /// the later statements still run.
    bool Delete(core::TModelCore* model) override;
    bool Save(core::TModelCore* model) override;
    bool Insert(core::TModelCore* model) override;
    /// The larger of the highest stored Id + 1 and the number the counter handed out; set as the
    /// zone's ID.
    int32_t NewID(core::TModelCore* model) override;

    // The links of Zone to Room. Zone must be a zone and Room a room, else EDalCoreCastException
    // naming TModelZone. A failed statement is a report (15 load, 12 delete, 14 save, 13 insert).

    // The generic operations stay callable beside these.
    using core::TDalObject::LoadReference;
    using core::TDalObject::DeleteReference;
    using core::TDalObject::SaveReference;
    using core::TDalObject::InsertReference;

    /// Every link of the zone, whatever Room: the rooms the container holds join the zone's room
    /// list (once each); links to rooms the container lacks are skipped.
    bool LoadReference(core::TModelCore* zone, core::TModelCore* room);
    bool DeleteReference(core::TModelCore* zone, core::TModelCore* room);
    /// Writes the zone's Id, sort number, descriptions and stamps into the link row.
    bool SaveReference(core::TModelCore* zone, core::TModelCore* room);
    bool InsertReference(core::TModelCore* zone, core::TModelCore* room);

    /// The class GUID of the zone data-access object.
    static core::TGuid ClassGuid();

private:
    domain::TModelZone& Zone(core::TModelCore* model, bool needsParent) const;
    std::pair<domain::TModelZone*, domain::TModelRoom*> Link(core::TModelCore* zone, core::TModelCore* room) const;
    /// Runs one statement on the links; a failure becomes a report of ReportCode and false. Rows
    /// receives the executed query when given.
    bool RunLink(const QString& name, const QString& sql, const QVariantList& values, int reportCode,
                 QSqlQuery* rows = nullptr);
};

} // namespace projectdb
