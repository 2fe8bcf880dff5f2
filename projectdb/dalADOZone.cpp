/*
 * Keeps zones in two places: the zone's own row goes through the catalogue table engine, while its
 * links to rooms are rows of BmZoneReference written with SQL from here. The row operations call
 * the TDalObject version first, then check the model's class and, where needed, its parent, and
 * only then hand over to the engine. The link operations check both models through Link and send
 * their statement through RunLink, which turns a failure into a report and false. Reading links
 * also needs the zone's owner to be the TModelBIM in which the rooms are looked up.
 */
#include "dalADOZone.h"

#include "ProjectTables.h"
#include "dalADOProvider.h"
#include "dalBuilding.h"
#include "modException.h"

#include <QSqlError>
#include <QSqlQuery>

namespace projectdb {

using namespace domain;
using core::TModelCore;

namespace {

QVariant GuidParam(const core::TGuid& guid)
{
    return core::TDalADOProvider::GUIDToParam(guid);
}

/// The zone's own values that a link row carries.
QVariantList LinkValues(TModelZone& zone)
{
    // Values are bound by position, so this order has to match the column lists in both
    // SaveReference and InsertReference; a value added here needs a column and a mark in each of
    // the two statements.
    return {zone.GetID(),
            zone.GetSortNum(),
            zone.GetShortDescription(),
            zone.GetLongDescription(),
            catalogdb::ToParam(catalogdb::ckDateTime, zone.GetStampCreate()),
            catalogdb::ToParam(catalogdb::ckDateTime, zone.GetStampEdit())};
}

} // namespace

TDalADOZone::TDalADOZone(core::TDalProvider* provider)
    : TDalADOCatalogTable(provider, TProjectTables::Zone())
{
    SetUUID(ClassGuid());
}

core::TGuid TDalADOZone::ClassGuid()
{
    return TProjectTables::Zone().ClassGuid;
}

// The class is checked before the parent, so a wrong model raises the cast exception even when it
// has no parent either. Load and Delete pass false, which lets a zone without a parent still be
// read or removed.
TModelZone& TDalADOZone::Zone(TModelCore* model, bool needsParent) const
{
    auto* zone = CastModel<TModelZone>(model);
    if (needsParent && !zone->HasParent())
        throw core::EModelParentException(QStringLiteral("Model.Parent = nil"));
    return *zone;
}

std::pair<TModelZone*, TModelRoom*> TDalADOZone::Link(TModelCore* zone, TModelCore* room) const
{
    auto* typedZone = dynamic_cast<TModelZone*>(zone);
    auto* typedRoom = dynamic_cast<TModelRoom*>(room);
    // The zone's class is named also when it is the room that does not fit.
    if (!typedZone || !typedRoom) {
        const TModelCore* wrong = typedZone ? room : zone;
        throw core::EDalCoreCastException(typeid(*this), wrong ? typeid(*wrong) : typeid(std::nullptr_t), typeid(TModelZone));
    }
    return {typedZone, typedRoom};
}

bool TDalADOZone::RunLink(const QString& name, const QString& sql, const QVariantList& values, int reportCode,
                          QSqlQuery* rows)
{
    QSqlQuery query(Connection());
    bool ok = query.prepare(sql);
    // A failed prepare skips binding and execution, so lastError below still holds the prepare
    // error.
    if (ok) {
        for (const QVariant& v : values)
            query.addBindValue(v);
        ok = query.exec();
    }
    // The caller's query is replaced only after success; on failure it stays as it was.
    if (!ok)
        RecordFailure(name + QLatin1Char(' ') + query.lastError().text(), reportCode, sql);
    else if (rows)
        *rows = std::move(query);
    return ok;
}

bool TDalADOZone::Load(TModelCore* model)
{
    TDalObject::Load(model);
    Zone(model, false);
    return TDalADOCatalogTable::Load(model);
}

bool TDalADOZone::Delete(TModelCore* model)
{
    TDalObject::Delete(model);
    TModelZone& zone = Zone(model, false);
    TDalBuildingDependents::DeleteSpace(zone);
    bool ok = true;
    // The call stands left of && so that it runs even when ok is already false: if the first of
    // two rooms fails, the second is still deleted and the answer stays false.
    for (int i = 0; i < zone.GetRooms()->Count(); ++i)
        ok = DeleteReference(&zone, zone.GetRooms()->GetItem(i)) && ok;
    ok = TDalADOCatalogTable::Delete(model) && ok;
    // Catches links the loop can't reach, such as those to rooms that were never read into the
    // zone's room list.
    ok = RunLink(QStringLiteral("Delete.") + zone.GetShortDescription(),
                 QStringLiteral("DELETE FROM \"BmZoneReference\" WHERE \"UUID\" = ?"), {GuidParam(zone.GetUUID())}, 12)
         && ok;
    return ok;
}

bool TDalADOZone::Save(TModelCore* model)
{
    TDalObject::Save(model);
    Zone(model, true);
    return TDalADOCatalogTable::Save(model);
}

bool TDalADOZone::Insert(TModelCore* model)
{
    TDalObject::Insert(model);
    Zone(model, true);
    return TDalADOCatalogTable::Insert(model);
}

int32_t TDalADOZone::NewID(TModelCore* model)
{
    // A null model skips the check and is passed on to the engine as it is.
    if (model)
        Zone(model, true);
    return TDalADOCatalogTable::NewID(model);
}

bool TDalADOZone::LoadReference(TModelCore* zoneModel, TModelCore* roomModel)
{
    TModelZone* zone = Link(zoneModel, roomModel).first;
    TModelCore* owner = zone->GetOwner();
    auto* bim = dynamic_cast<TModelBIM*>(owner);
    if (!bim)
        throw core::EDalCoreCastException(typeid(*this), owner ? typeid(*owner) : typeid(std::nullptr_t), typeid(TModelBIM));
    QSqlQuery query(Connection());
    // The room doesn't narrow this query, yet Link has already checked it, so passing null for it
    // raises.
    if (!RunLink(QStringLiteral("SelectReference.") + zone->GetShortDescription(),
                 QStringLiteral("SELECT \"ReferenceToUUID\" FROM \"BmZoneReference\" WHERE \"UUID\" = ?"),
                 {GuidParam(zone->GetUUID())}, 15, &query))
        return false;
    while (query.next()) {
        TModelRoom* room = bim->GetRooms()->FindByGUID(core::TDalProvider::VarToGUID(query.value(0)));
        // A room is listed once, however often the links are read.
        if (room && zone->GetRooms()->IndexOf(room) < 0)
            zone->GetRooms()->Add(room);
    }
    return true;
}

bool TDalADOZone::DeleteReference(TModelCore* zoneModel, TModelCore* roomModel)
{
    auto [zone, room] = Link(zoneModel, roomModel);
    return RunLink(QStringLiteral("DeleteReference.") + zone->GetShortDescription(),
                   QStringLiteral("DELETE FROM \"BmZoneReference\" WHERE \"UUID\" = ? AND \"ReferenceToUUID\" = ?"),
                   {GuidParam(zone->GetUUID()), GuidParam(room->GetUUID())}, 12);
}

bool TDalADOZone::SaveReference(TModelCore* zoneModel, TModelCore* roomModel)
{
    auto [zone, room] = Link(zoneModel, roomModel);
    QVariantList values = LinkValues(*zone);
    // The two GUIDs come last because their marks stand in the WHERE clause, after the six SET
    // values. InsertReference binds them first, as its column list begins with them.
    values << GuidParam(zone->GetUUID()) << GuidParam(room->GetUUID());
    return RunLink(QStringLiteral("UpdateReference.") + zone->GetShortDescription(),
                   QStringLiteral("UPDATE \"BmZoneReference\" SET \"Id\" = ?, \"SortNum\" = ?, \"ShortDesc\" = ?, "
                                  "\"LongDesc\" = ?, \"StampCreate\" = ?, \"StampEdit\" = ? "
                                  "WHERE (\"UUID\" = ?) AND (\"ReferenceToUUID\" = ?)"),
                   values, 14);
}

bool TDalADOZone::InsertReference(TModelCore* zoneModel, TModelCore* roomModel)
{
    auto [zone, room] = Link(zoneModel, roomModel);
    QVariantList values{GuidParam(zone->GetUUID()), GuidParam(room->GetUUID())};
    values << LinkValues(*zone);
    return RunLink(QStringLiteral("InsertReference.") + zone->GetShortDescription(),
                   QStringLiteral("INSERT INTO \"BmZoneReference\" (\"UUID\", \"ReferenceToUUID\", \"Id\", \"SortNum\", "
                                  "\"ShortDesc\", \"LongDesc\", \"StampCreate\", \"StampEdit\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   values, 13);
}

} // namespace projectdb
