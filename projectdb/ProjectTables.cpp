/*
 * Describes how the project's model objects map to database rows: the key, the rule for new record
 * numbers, and columns whose getters supply the value to write and whose setters put a read value
 * back. Small builders make the columns, KeyedTable and Table frame them with the shared ones, and
 * Of or DetailTable ties the result to a model class. The accessors of TProjectTables keep their
 * descriptions in function-local statics, built on the first call and handed out by const
 * reference afterwards. The stored lambdas outlive the builders that made them, so whatever they
 * capture is captured by value.
 */
#include "ProjectTables.h"

#include "TableColumns.h"
#include "dalBuilding.h"
#include "modBIM.h"
#include "modCIM.h"
#include "modHeatGenerators.h"
#include "modPDM.h"
#include "modPIM.h"
#include "modProject.h"
#include "modSIM.h"

#include <type_traits>

namespace projectdb {

using namespace catalogdb;
using namespace catalogdb::columns;
using namespace domain;
using core::TDalProvider;
using core::TGuid;
using core::TModelCore;

namespace {

// The key has a getter but no setter, so this description offers no way to change an object's UUID
// from a row. The value is the GUID in its text form.
TTableColumn UUIDKey()
{
    return {"UUID", ckGuid, cuKey, [](TModelCore& m) { return QVariant(m.GetUUID().ToString()); }, nullptr};
}

/// Id into the ID and the OId; written from the ID.
TTableColumn IdColumn()
{
    return {"Id", ckInt, cuBoth, [](TModelCore& m) { return QVariant(m.GetID()); },
            [](TModelCore& m, const QVariant& v, TModelTIM*) {
                // Both numbers come from the same cell, so they agree right after a read: a stored
                // 7 gives ID 7 and OId 7. Writing looks at the ID alone, so a later change of the
                // OId does not reach the column.
                m.SetID(TDalProvider::VarToInt(v));
                m.SetOId(TDalProvider::VarToInt(v));
            }};
}

/// The GUID of the object's parent (the null GUID without one); never read back: the loader
/// finds the parent itself.
TTableColumn ParentColumn(const char* name)
{
    // A missing parent is stored as the text of the null GUID, not as an empty value, so a query
    // for objects without a parent has to compare with that text.
    return {name, ckGuid, cuWrite,
            [](TModelCore& m) { return QVariant(core::TModGuid::GetModelUUIDOrNull(m.GetParent()).ToString()); },
            nullptr};
}

/// The GUID of the object's owner (its container).
TTableColumn OwnerColumn(const char* name)
{
    // Follows GetOwner where ParentColumn follows GetParent. A table may need both, as the zones
    // do: one column for the container, one for the object directly above.
    return {name, ckGuid, cuWrite,
            [](TModelCore& m) { return QVariant(core::TModGuid::GetModelUUIDOrNull(m.GetOwner()).ToString()); },
            nullptr};
}

/// UUID, Id, SortNum, the descriptions and the stamps, around the table's own columns.
/// A project table named by "UUID", its record numbers from "Id"; the key column only.
TTableDescription KeyedTable(const char* name, const char16_t* classGuid, TNewIdRule rule)
{
    // The key is the first column, and the callers only append, so it stays first. KeyColumn
    // repeats the name given in UUIDKey, and the two must change together. The member IdColumn
    // holds just a name; the column itself is added by Table through the function of the same
    // name, so a table built from KeyedTable alone has no Id column.
    TTableDescription d;
    d.Table = name;
    d.ClassGuid = GuidOf(classGuid);
    d.KeyColumn = "UUID";
    d.IdColumn = "Id";
    d.NewIdRule = rule;
    d.Columns = {UUIDKey()};
    return d;
}

// Column order is UUID, Id, SortNum, descriptions, the table's own columns, stamps. With an empty
// own list the shared columns remain. New record numbers follow nirCounterOrMax unless the caller
// replaces the rule in the returned description.
TTableDescription Table(const char* name, const char16_t* classGuid, std::vector<TTableColumn> own)
{
    TTableDescription d = KeyedTable(name, classGuid, nirCounterOrMax);
    d.Columns.push_back(IdColumn());
    d.Columns.push_back(SortNumColumn());
    for (TTableColumn& c : Descriptions())
        d.Columns.push_back(std::move(c));
    // The parameter was taken by value, so moving its columns out leaves the caller's vector alone
    // unless the caller moved it in.
    for (TTableColumn& c : own)
        d.Columns.push_back(std::move(c));
    for (TTableColumn& c : Stamps())
        d.Columns.push_back(std::move(c));
    return d;
}

// Takes and returns the description by value, so a table can be built and bound to its model class
// in one expression, as the initialisers of the const statics need.
template <class T>
TTableDescription Of(TTableDescription d)
{
    RequireModel<T>(d);
    return d;
}

// Shared by the pipelines and the devices. Each call returns a fresh vector, so a caller can
// append its own columns without affecting the other table.
std::vector<TTableColumn> PlantElementColumns()
{
    return {ParentColumn("ParentUUID"),
            EnumBy<TModelPlantElement>("CategoryType", [](TModelPlantElement& e) { return e.GetPlantElementType(); })};
}

/// One of the element's uninterpreted values, in the column named after it.
template <class V>
TTableColumn ElementValue(const char* name, V TBuildingElementValues::*field)
{
    using E = TModelBuildingElement;
    // The member's type, deduced from the member pointer, selects the branch at compile time, so
    // changing a member's type in TBuildingElementValues also changes how its column is stored.
    // The pointer is captured by value and applied to the Values of whichever element is passed
    // in.
    if constexpr (std::is_same_v<V, double>) {
        return Float<E>(name, [field](E& e) { return e.Values.*field; }, [field](E& e, double v) { e.Values.*field = v; });
    } else if constexpr (std::is_same_v<V, QString>) {
        // Must stand apart from the last branch, because a QString cannot be converted to int.
        return Text<E>(name, [field](E& e) { return e.Values.*field; }, [field](E& e, const QString& v) { e.Values.*field = v; });
    } else if constexpr (std::is_same_v<V, std::int64_t>) {
        // The engine binds its whole numbers as 32 bits; handed over as text, the INTEGER column
        // (by its affinity) stores all 64.
        return {name, ckText, cuBoth, [field](TModelCore& m) { return QVariant(qint64(As<E>(m).Values.*field)); },
                [field](TModelCore& m, const QVariant& v, TModelTIM*) { As<E>(m).Values.*field = v.toLongLong(); }};
    } else {
        // Takes the remaining types, which must convert to int and be constructible from int.
        // Anything wider than int would lose its upper part here, which is why 64-bit values are
        // caught by the branch above: 5000000000 does not fit into 32 bits.
        return {name, ckInt, cuBoth, [field](TModelCore& m) { return QVariant(int(As<E>(m).Values.*field)); },
                [field](TModelCore& m, const QVariant& v, TModelTIM*) { As<E>(m).Values.*field = V(TDalProvider::VarToInt(v)); }};
    }
}

// The numbering has gaps: there are no columns for 10, 13, 31 and 32, and 27 and 29 go by Text
// instead of Value. Name and member are given separately, so a mismatch between them would compile
// and store a value under the wrong column.
std::vector<TTableColumn> ElementValueColumns()
{
    using V = TBuildingElementValues;
    return {ElementValue("Value8", &V::Value8),   ElementValue("Value9", &V::Value9),   ElementValue("Value11", &V::Value11),
            ElementValue("Value12", &V::Value12), ElementValue("Value14", &V::Value14), ElementValue("Value15", &V::Value15),
            ElementValue("Value16", &V::Value16), ElementValue("Value17", &V::Value17), ElementValue("Value18", &V::Value18),
            ElementValue("Value19", &V::Value19), ElementValue("Value20", &V::Value20), ElementValue("Value21", &V::Value21),
            ElementValue("Value22", &V::Value22), ElementValue("Value23", &V::Value23), ElementValue("Value24", &V::Value24),
            ElementValue("Value25", &V::Value25), ElementValue("Value26", &V::Value26), ElementValue("Text27", &V::Text27),
            ElementValue("Value28", &V::Value28), ElementValue("Text29", &V::Text29),   ElementValue("Value30", &V::Value30),
            ElementValue("Value33", &V::Value33), ElementValue("Value34", &V::Value34), ElementValue("Value35", &V::Value35),
            ElementValue("Value36", &V::Value36), ElementValue("Value37", &V::Value37), ElementValue("Value38", &V::Value38),
            ElementValue("Value39", &V::Value39), ElementValue("Value40", &V::Value40), ElementValue("Value41", &V::Value41),
            ElementValue("Value42", &V::Value42), ElementValue("Value43", &V::Value43), ElementValue("Value44", &V::Value44),
            ElementValue("Value45", &V::Value45), ElementValue("Value46", &V::Value46), ElementValue("Value47", &V::Value47),
            ElementValue("Value48", &V::Value48)};
}

} // namespace

// The same GUID as the class GUID in BuildingMedia below; the two literals must be changed
// together.
core::TGuid BuildingMediaDalGuid()
{
    return GuidOf(u"{A1FCE071-CDC4-4790-92AE-B61EAEA73E6F}");
}

// Passes no columns of its own, so a project row consists of the shared ones. The initialisation
// of the local static runs once, even when several threads make the first call together.
const TTableDescription& TProjectTables::Project()
{
    static const TTableDescription d = Of<core::TModelProject>(Table("PrProject", u"{5E0C5B4E-6B0F-4F4C-9E77-1E1B0B1C0A01}", {}));
    return d;
}

// An option is stored as its class name plus its value in text form. The class name has no setter,
// so the object must already be of the right class when ClassValue is handed to its SetAsString.
const TTableDescription& TProjectTables::ProjectOption()
{
    static const TTableDescription d = Of<core::TModelCoreMeta>(Table(
        "PrProjectOption", u"{5E0C5B4E-6B0F-4F4C-9E77-1E1B0B1C0A02}",
        {ParentColumn("ProjectUUID"),
         {"ClassType", ckText, cuWrite, [](TModelCore& m) { return QVariant(core::ClassNameOf(&m)); }, nullptr},
         {"ClassValue", ckText, cuBoth, [](TModelCore& m) { return QVariant(As<core::TModelCoreMeta>(m).GetAsString()); },
          [](TModelCore& m, const QVariant& v, TModelTIM*) { As<core::TModelCoreMeta>(m).SetAsString(TDalProvider::VarToStr(v)); }}}));
    return d;
}

// The description takes several steps, so it is built in a lambda that is called on the spot; the
// static stays const and the steps still run once.
const TTableDescription& TProjectTables::Building()
{
    static const TTableDescription d = [] {
        using B = TModelBuilding;
        // Captures nothing, so the column lambdas below can hold their own copy of it after this
        // builder has returned.
        auto props = [](B& b) { return b.GetProperties(); };
        // Members of the building itself go through Field. Values in its geometry or property
        // block go through lambdas that fetch the block anew on each call, so the description
        // keeps no pointer into a particular building.
        std::vector<TTableColumn> own = {
            ParentColumn("BIMUUID"),
            Field<B>("ElevationOfTerrain", &B::ElevationOfTerrain),
            Field<B>("ElevationOfRefHeight", &B::ElevationOfRefHeight),
            Field<B>("YearOfConstruction", &B::YearOfConstruction),
            Field<B>("HeatableLivingArea", &B::HeatableLivingArea),
            Field<B>("HeatedVolumeOfBuilding", &B::HeatedVolumeOfBuilding),
            EnumBy<B>("BuildingType", [](B& b) { return b.GetBuildingType(); }),
            EnumBy<B>("BuildingLocationType", [](B& b) { return b.GetLocationType(); }),
            EnumBy<B>("BuildingAdditionType", [](B& b) { return b.GetAdditionType(); }),
            EnumBy<B>("BuildingSurfaceShapeType", [](B& b) { return b.GetSurfaceShapeType(); }),
            EnumBy<B>("BuildingRoofType", [](B& b) { return b.GetRoofType(); }),
            EnumBy<B>("BuildingFacadeType", [](B& b) { return b.GetFacadeType(); }),
            {"HasSkylight", ckBool, cuBoth, [props](TModelCore& m) { return QVariant(props(As<B>(m))->HasSkylight); },
             [props](TModelCore& m, const QVariant& v, TModelTIM*) { props(As<B>(m))->HasSkylight = TDalProvider::VarToBool(v); }},
            EnumBy<B>("RoofHeatingType", [](B& b) { return b.GetProperties()->GetRoofHeatingType(); }),
            {"BasementIsHeated", ckBool, cuBoth, [props](TModelCore& m) { return QVariant(props(As<B>(m))->BasementIsHeated); },
             [props](TModelCore& m, const QVariant& v, TModelTIM*) { props(As<B>(m))->BasementIsHeated = TDalProvider::VarToBool(v); }},
            {"HasBasement", ckBool, cuBoth, [props](TModelCore& m) { return QVariant(props(As<B>(m))->HasBasement); },
             [props](TModelCore& m, const QVariant& v, TModelTIM*) { props(As<B>(m))->HasBasement = TDalProvider::VarToBool(v); }},
            EnumBy<B>("WindowIsoType", [](B& b) { return b.GetProperties()->GetWindowIsoType(); }),
            EnumBy<B>("SkylightIsoType", [](B& b) { return b.GetProperties()->GetSkylightIsoType(); }),
            Field<B>("UsefulFloorArea", &B::UsefulFloorArea),
            Float<B>("Length", [](B& b) { return b.GetGeometry()->GetLength(); }, [](B& b, double v) { b.GetGeometry()->SetLength(v); }),
            Float<B>("Width", [](B& b) { return b.GetGeometry()->GetWidth(); }, [](B& b, double v) { b.GetGeometry()->SetWidth(v); }),
            Float<B>("Height", [](B& b) { return b.GetGeometry()->GetHeight(); }, [](B& b, double v) { b.GetGeometry()->SetHeight(v); }),
            Float<B>("Perimeter", [](B& b) { return b.GetGeometry()->GetPerimeter(); },
                     [](B& b, double v) { b.GetGeometry()->SetPerimeter(v); }),
            EnumBy<B>("BuildingConstructionType", [](B& b) { return b.GetConstructionType(); }),
            EnumBy<B>("BuildingHeatingType", [](B& b) { return b.GetHeatingType(); }),
            Field<B>("InsideTemperature", &B::InsideTemperature),
            Field<B>("AmbientTemperature", &B::AmbientTemperature),
            Float<B>("PartOfUnheatedArea", [](B& b) { return b.GetPartOfUnheatedArea(); },
                     [](B& b, double v) { b.SetPartOfUnheatedArea(v); }),
        };
        // The position gives the index of the length, offset by 3: entry 0 is
        // CharacteristicLength03 and uses index 3, entry 5 is CharacteristicLength08 and uses
        // index 8.
        static const char* const lengths[] = {"CharacteristicLength03", "CharacteristicLength04", "CharacteristicLength05",
                                              "CharacteristicLength06", "CharacteristicLength07", "CharacteristicLength08"};
        // The bound must equal the number of names above. The lambdas copy i; a reference to it
        // would dangle once the loop has ended.
        for (int i = 0; i < 6; ++i)
            own.push_back(Float<B>(lengths[i], [i](B& b) { return b.GetCharacteristicLength(3 + i); },
                                   [i](B& b, double v) { b.SetCharacteristicLength(3 + i, v); }));
        // The property block's members are reached through the building: one column each.
        struct TPropertyFloat {
            // Used unchanged as the column name, so it must match the column in BmBuilding.
            const char* Name;
            // Selects a member without naming an object; the lambdas below apply it to the
            // property block of the building they are given.
            double TModelBuildingProperties::*Field;
        };
        // One entry is enough to have a further double of the property block both written and
        // read.
        static const TPropertyFloat floats[] = {
            {"FloorHeight", &TModelBuildingProperties::FloorHeight},
            {"BuildingBasicFloorArea", &TModelBuildingProperties::BuildingBasicFloorArea},
            {"AtticHeight", &TModelBuildingProperties::AtticHeight},
            {"BasementHeight", &TModelBuildingProperties::BasementHeight},
            {"JambWallHeight", &TModelBuildingProperties::JambWallHeight},
            {"RoofSlope", &TModelBuildingProperties::RoofSlope},
            {"RoofGableSlope", &TModelBuildingProperties::RoofGableSlope},
            {"H1", &TModelBuildingProperties::H1},
            {"H2", &TModelBuildingProperties::H2},
            {"S1", &TModelBuildingProperties::S1}};
        // Although f is a reference, capturing it by value copies the name and the member pointer
        // into each lambda.
        for (const TPropertyFloat& f : floats)
            own.push_back(Float<B>(f.Name, [f](B& b) { return b.GetProperties()->*f.Field; },
                                   [f](B& b, double v) { b.GetProperties()->*f.Field = v; }));
        // A separate type is needed because a pointer to an int member cannot be held as a pointer
        // to a double member.
        struct TPropertyInt {
            const char* Name;
            int TModelBuildingProperties::*Field;
        };
        static const TPropertyInt ints[] = {
            {"NumberOfCompleteStoreys", &TModelBuildingProperties::NumberOfCompleteStoreys},
            {"NumberOfApartments", &TModelBuildingProperties::NumberOfApartments},
            {"NumberOfRoofStoreys", &TModelBuildingProperties::NumberOfRoofStoreys}};
        // The same pattern as for the doubles, with the column spelled out so that it is typed
        // ckInt and read through VarToInt.
        for (const TPropertyInt& f : ints)
            own.push_back({f.Name, ckInt, cuBoth, [f](TModelCore& m) { return QVariant(As<B>(m).GetProperties()->*f.Field); },
                           [f](TModelCore& m, const QVariant& v, TModelTIM*) {
                               As<B>(m).GetProperties()->*f.Field = TDalProvider::VarToInt(v);
                           }});
        // The list must be complete here: it is moved into the table, and columns added to it
        // afterwards would not arrive.
        TTableDescription table = Of<B>(Table("BmBuilding", u"{B1B8A5E2-2D8C-4E43-9C53-3A3D8F0C1B01}", std::move(own)));
        // Has to follow the call of Table, which sets nirCounterOrMax and would overwrite an
        // earlier choice.
        table.NewIdRule = nirLastIdOrMax;
        // Its properties, media links, zones and storeys go with it, each through its own data access.
        table.DeleteCascade = [](TModelCore& m) { TDalBuildingDependents::DeleteBuilding(As<B>(m)); };
        return table;
    }();
    return d;
}

// Besides its own columns, a medium's description carries a link table, which ties building
// components to the medium and has columns filled from either side.
const TTableDescription& TProjectTables::BuildingMedia()
{
    static const TTableDescription d = [] {
        using M = TModelBuildingMedia;
        TTableDescription table = Of<M>(Table(
            "BmMedia", u"{A1FCE071-CDC4-4790-92AE-B61EAEA73E6F}",
            {Text<M>("MediaName", [](M& m) { return m.GetMediaName(); }, [](M& m, const QString& v) { m.SetMediaName(v); }),
             Text<M>("MediaLink", [](M& m) { return m.GetMediaLink(); }, [](M& m, const QString& v) { m.SetMediaLink(v); }),
             EnumBy<M>("MediaType", [](M& m) { return m.GetMediaType(); }),
             EnumBy<M>("BuildingMediaType", [](M& m) { return m.GetBuildingMediaType(); })}));
        // The links of building components to a medium: the component's number and texts are
        // written once with the link; an update rewrites the medium's stamps.
        auto component = [](QVariant (*get)(core::TModelCore&)) {
            // Adapts a getter for one object to the two-argument form of a link column: the medium
            // comes first and is ignored, the linked component comes second and is read. The
            // parameter is a plain function pointer, so only lambdas without captures can be
            // passed in.
            return [get](core::TModelCore&, core::TModelCore& object) { return get(object); };
        };
        // Id, ShortDesc and LongDesc come from the component, InfoDesc and the two stamps from the
        // medium. The four entries ending in true are the ones written once with the link; the
        // stamps lack the flag and are therefore what an update rewrites.
        table.Links = {"BmMediaReference", "UUID", "MediaUUID",
                       {{"Id", ckInt, component([](core::TModelCore& o) { return QVariant(o.GetID()); }), true},
                        {"ShortDesc", ckText, component([](core::TModelCore& o) { return QVariant(o.GetShortDescription()); }), true},
                        {"LongDesc", ckText, component([](core::TModelCore& o) { return QVariant(o.GetLongDescription()); }), true},
                        {"InfoDesc", ckText, [](core::TModelCore& media, core::TModelCore&) { return QVariant(media.GetInfoDescription()); }, true},
                        {"StampCreate", ckDateTime, [](core::TModelCore& media, core::TModelCore&) { return QVariant(media.GetStampCreate()); }},
                        {"StampEdit", ckDateTime, [](core::TModelCore& media, core::TModelCore&) { return QVariant(media.GetStampEdit()); }}}};
        return table;
    }();
    return d;
}

// A zone records both its container, in BIMUUID, and the object above it, in ParentUUID. AreaType
// holds the surface shape type and VolumeType the volume shape type, so the column names differ
// from the getters.
const TTableDescription& TProjectTables::Zone()
{
    static const TTableDescription d = [] {
        using Z = TModelZone;
        TTableDescription table = Of<Z>(Table(
            "BmZone", u"{B1B8A5E2-2D8C-4E43-9C53-3A3D8F0C1B02}",
            {OwnerColumn("BIMUUID"), ParentColumn("ParentUUID"), EnumBy<Z>("ZoneType", [](Z& z) { return z.GetZoneType(); }),
             EnumBy<Z>("HeatingType", [](Z& z) { return z.GetHeatingType(); }),
             Field<Z>("InsideTemperature", &Z::InsideTemperature), Field<Z>("Length", &Z::Length),
             Field<Z>("Width", &Z::Width), Field<Z>("Area", &Z::Area), Field<Z>("Height", &Z::Height),
             Field<Z>("Volume", &Z::Volume), EnumBy<Z>("AreaType", [](Z& z) { return z.GetSurfaceShapeType(); }),
             EnumBy<Z>("VolumeType", [](Z& z) { return z.GetVolumeShapeType(); })}));
        // Replaces the nirCounterOrMax set by Table, so zones are numbered by the same rule as
        // buildings.
        table.NewIdRule = nirLastIdOrMax;
        return table;
    }();
    return d;
}

// An element's model parent is written to ReferenceUUID, while ParentUUID always receives the null
// GUID. Code that queries this table for the object above an element must therefore use
// ReferenceUUID.
const TTableDescription& TProjectTables::Element()
{
    static const TTableDescription d = [] {
        std::vector<TTableColumn> own = {
            OwnerColumn("BIMUUID"), ParentColumn("ReferenceUUID"),
            // Elements have no parent element here: the reader finds them among those without one.
            {"ParentUUID", ckGuid, cuWrite, [](TModelCore&) { return QVariant(core::TModGuid::NullGUID().ToString()); }, nullptr},
            EnumBy<TModelBuildingElement>("ElementType", [](TModelBuildingElement& e) { return e.GetElementType(); })};
        // Appends the 37 value columns to the four listed above, so own has 41 entries when it is
        // moved into the table.
        for (TTableColumn& c : ElementValueColumns())
            own.push_back(std::move(c));
        return Of<TModelBuildingElement>(Table("BmElement", u"{F452EDDB-70E7-4A6A-A6D2-FC8FB1F13A58}", std::move(own)));
    }();
    return d;
}

// The only own column is the container's GUID. It is written but not read back, so a loader has to
// place the contact in its container by itself.
const TTableDescription& TProjectTables::Contact()
{
    static const TTableDescription d = Of<TModelContact>(
        Table("CmContact", u"{C1C8A5E2-2D8C-4E43-9C53-3A3D8F0C1C01}", {OwnerColumn("CIMUUID")}));
    return d;
}

// Tied to its contact through the parent, not the owner: ContactUUID receives the GUID of whatever
// GetParent returns, or the null GUID without a parent.
const TTableDescription& TProjectTables::Connect()
{
    static const TTableDescription d = Of<TModelConnect>(
        Table("CmConnect", u"{C1C8A5E2-2D8C-4E43-9C53-3A3D8F0C1C02}", {ParentColumn("ContactUUID")}));
    return d;
}

// Linked in the same way as CmConnect, so both kinds of row can be found by the contact's UUID in
// ContactUUID.
const TTableDescription& TProjectTables::Address()
{
    static const TTableDescription d = Of<TModelAddress>(
        Table("CmAddress", u"{C1C8A5E2-2D8C-4E43-9C53-3A3D8F0C1C03}", {ParentColumn("ContactUUID")}));
    return d;
}

// Sites hang directly under their container, so there is an owner column and no parent column.
const TTableDescription& TProjectTables::Site()
{
    static const TTableDescription d = Of<TModelSite>(
        Table("SmSite", u"{D1D8A5E2-2D8C-4E43-9C53-3A3D8F0C1D01}",
              {OwnerColumn("SIMUUID"), EnumBy<TModelSite>("SiteType", [](TModelSite& s) { return s.GetSiteType(); })}));
    return d;
}

// GroupType holds the plant type here. Other tables of the plant model reuse the column name for
// their own enumeration, so its values cannot be compared across tables.
const TTableDescription& TProjectTables::Plant()
{
    static const TTableDescription d = Of<TModelPlant>(
        Table("PmPlant", u"{E1E8A5E2-2D8C-4E43-9C53-3A3D8F0C1E01}",
              {OwnerColumn("PIMUUID"), EnumBy<TModelPlant>("GroupType", [](TModelPlant& p) { return p.GetPlantType(); })}));
    return d;
}

const TTableDescription& TProjectTables::Environment()
{
    static const TTableDescription d = Of<TModelPlantEnvironment>(
        Table("PmEnvironment", u"{E1E8A5E2-2D8C-4E43-9C53-3A3D8F0C1E02}",
              {OwnerColumn("PIMUUID"), EnumBy<TModelPlantEnvironment>("HeatingType", [](TModelPlantEnvironment& e) {
                   // The heating type sits in the environment data, not in the environment itself,
                   // so GetEnvironmentData must return an object before a row is written or read.
                   return e.GetEnvironmentData()->GetHeatingType();
               })}));
    return d;
}

// GroupType holds the control type and SubType the control operation; for pipelines the same two
// names stand for pipeline type and design.
const TTableDescription& TProjectTables::Control()
{
    static const TTableDescription d = Of<TModelControl>(
        Table("PmControl", u"{E1E8A5E2-2D8C-4E43-9C53-3A3D8F0C1E03}",
              {OwnerColumn("PIMUUID"), EnumBy<TModelControl>("GroupType", [](TModelControl& c) { return c.GetControlType(); }),
               EnumBy<TModelControl>("SubType", [](TModelControl& c) { return c.GetControlOperation(); })}));
    return d;
}

const TTableDescription& TProjectTables::Pipeline()
{
    static const TTableDescription d = [] {
        // Starts with ParentUUID and CategoryType from the shared list; the two columns appended
        // below follow them, and Table then sets all four between the descriptions and the stamps.
        std::vector<TTableColumn> own = PlantElementColumns();
        own.push_back(EnumBy<TModelPipeline>("GroupType", [](TModelPipeline& p) { return p.GetPipelineType(); }));
        own.push_back(EnumBy<TModelPipeline>("SubType", [](TModelPipeline& p) { return p.GetPipelineDesign(); }));
        return Of<TModelPipeline>(Table("PmPipeline", u"{E1E8A5E2-2D8C-4E43-9C53-3A3D8F0C1E04}", std::move(own)));
    }();
    return d;
}

// Built like the pipelines but without a SubType column, so a device has three columns of its own:
// ParentUUID, CategoryType and GroupType.
const TTableDescription& TProjectTables::Device()
{
    static const TTableDescription d = [] {
        std::vector<TTableColumn> own = PlantElementColumns();
        own.push_back(EnumBy<TModelDevice>("GroupType", [](TModelDevice& e) { return e.GetDeviceType(); }));
        return Of<TModelDevice>(Table("PmDevice", u"{E1E8A5E2-2D8C-4E43-9C53-3A3D8F0C1E05}", std::move(own)));
    }();
    return d;
}

// PlantUUID is filled from the unit's parent, so the column is right only while the unit's parent
// is its plant. Links from a unit to devices are not stored here but described by
// DeviceUnitReference.
const TTableDescription& TProjectTables::DeviceUnit()
{
    static const TTableDescription d = Of<TModelDeviceUnit>(
        Table("PmDeviceUnit", u"{E1E8A5E2-2D8C-4E43-9C53-3A3D8F0C1E06}",
              {ParentColumn("PlantUUID"),
               EnumBy<TModelDeviceUnit>("GroupType", [](TModelDeviceUnit& u) { return u.GetDeviceUnitType(); })}));
    return d;
}

/// The links of a unit (UUID) or a profile (UUID) to a device (ReferenceToUUID).
TTableDescription LinkTable(const char* name, const char16_t* guid)
{
    // With nirNone and no Id column, a link row has no record number of its own.
    TTableDescription d = KeyedTable(name, guid, nirNone);
    // Refuses every object, since a link row stands for a relation and not for a model object.
    d.Accepts = [](const core::TModelBase*) { return false; };
    // Set by hand because neither Of nor RequireModel is applied here; there is no specific model
    // class to bind to.
    d.ModelType = &typeid(TModelCore);
    // Read only, and without getter or setter: the GUID belongs to no property of an object, so
    // whoever reads the row has to take the value from it and find the device.
    d.Columns.push_back({"ReferenceToUUID", ckGuid, cuRead, nullptr, nullptr});
    return d;
}

const TTableDescription& TProjectTables::DeviceUnitReference()
{
    static const TTableDescription d = LinkTable("PmDeviceUnitReference", u"{E1E8A5E2-2D8C-4E43-9C53-3A3D8F0C1E08}");
    return d;
}

// Same layout as the unit links, with the profile's UUID in the key column.
const TTableDescription& TProjectTables::ProfileReference()
{
    static const TTableDescription d = LinkTable("PdProfileReference", u"{F1F8A5E2-2D8C-4E43-9C53-3A3D8F0C1F03}");
    return d;
}

// A connection belongs to a plant element through ElementUUID and may point to a second connection
// point through ConnectedToUUID. An unconnected one stores the null GUID there. The column has no
// setter, so restoring the link is left to the loader, which needs the object behind the GUID.
const TTableDescription& TProjectTables::Connection()
{
    using C = TModelPlantElementConnection;
    static const TTableDescription d = Of<C>(
        Table("PmConnection", u"{E1E8A5E2-2D8C-4E43-9C53-3A3D8F0C1E07}",
              {OwnerColumn("PIMUUID"), ParentColumn("ElementUUID"),
               EnumBy<C>("ConnectionType", [](C& c) { return c.GetConnectionType(); }),
               EnumBy<C>("FlowType", [](C& c) { return c.GetFlowType(); }),
               EnumBy<C>("FlowDirectionType", [](C& c) { return c.GetFlowDirection(); }),
               {"ConnectedToUUID", ckGuid, cuWrite,
                [](TModelCore& m) { return QVariant(core::TModGuid::GetModelUUIDOrNull(As<C>(m).GetConnectedTo()).ToString()); },
                nullptr}}));
    return d;
}

// ProfileType is marked cuWrite, so the type is stored with the row but not applied to an object
// through this description. Usage and tariff profiles have further columns in the detail tables
// below.
const TTableDescription& TProjectTables::Profile()
{
    static const TTableDescription d = Of<TModelProfile>(
        Table("PdProfile", u"{F1F8A5E2-2D8C-4E43-9C53-3A3D8F0C1F01}",
              {OwnerColumn("PDMUUID"), EnumBy<TModelProfile>("ProfileType", [](TModelProfile& p) { return p.GetProfileType(); },
                                                             cuWrite)}));
    return d;
}

/// A table that holds only the key and the kind's own columns of an object stored in two tables.
template <class T>
TTableDescription DetailTable(const char* name, const char16_t* classGuid, std::vector<TTableColumn> own)
{
    // The key getter returns the object's own UUID, so its rows in both tables carry the same key
    // and can be joined on it. The detail row has no record number, descriptions or stamps.
    TTableDescription d = KeyedTable(name, classGuid, nirNone);
    for (TTableColumn& c : own)
        d.Columns.push_back(std::move(c));
    // Does what Of does for the full tables, applied in place once the columns are complete.
    RequireModel<T>(d);
    return d;
}

// Three columns in all: UUID, UsageType and DayType. A change to the shared columns in Table does
// not reach this table.
const TTableDescription& TProjectTables::ProfileUsage()
{
    using U = TModelProfileUsage;
    static const TTableDescription d = DetailTable<U>(
        "PdProfileUsage", u"{F1F8A5E2-2D8C-4E43-9C53-3A3D8F0C1F04}",
        {EnumBy<U>("UsageType", [](U& u) { return u.GetUsageType(); }), EnumBy<U>("DayType", [](U& u) { return u.GetDayType(); })});
    return d;
}

// Two columns in all, UUID and TariffType.
const TTableDescription& TProjectTables::ProfileTariff()
{
    using T = TModelProfileTariff;
    static const TTableDescription d = DetailTable<T>("PdProfileTariff", u"{F1F8A5E2-2D8C-4E43-9C53-3A3D8F0C1F05}",
                                                      {EnumBy<T>("TariffType", [](T& t) { return t.GetTariffType(); })});
    return d;
}

/// A GUID of a rate period's catalogue link; read by the loader, which resolves it in the catalogue.
TTableColumn CatalogLinkColumn(const char* name, TModelCore* (core::TModelComponentCatalogReference::*part)() const)
{
    // Marked cuBoth so that the value is fetched with the row, while the null setter leaves the
    // object untouched: a GUID alone cannot be assigned to a link that expects a catalogue object.
    return {name, ckGuid, cuBoth,
            [part](TModelCore& m) {
                // The cast ties this builder to rate periods; it cannot serve a table of another
                // class. The reference object itself must exist, but the part picked by the member
                // function pointer may be null and is then written as the null GUID.
                auto* link = As<TModelProfileContractRateTariff>(m).GetCatalogReference();
                return QVariant(core::TModGuid::GetModelUUIDOrNull((link->*part)()).ToString());
            },
            nullptr};
}

// A rate period is a full table with its own Id, unlike the detail tables above. Its four
// catalogue columns differ only in the getter passed in; note that CatalogSystemUUID is filled
// from GetContent. TariffUUID comes from the parent and is not read back.
const TTableDescription& TProjectTables::ContractRateTariff()
{
    using R = TModelProfileContractRateTariff;
    using L = core::TModelComponentCatalogReference;
    static const TTableDescription d = Of<R>(
        Table("PdProfileContractRateTariff", u"{F1F8A5E2-2D8C-4E43-9C53-3A3D8F0C1F02}",
              {ParentColumn("TariffUUID"), CatalogLinkColumn("CatalogUUID", &L::GetCatalog),
               CatalogLinkColumn("CatalogSystemUUID", &L::GetContent), CatalogLinkColumn("CatalogBasisUUID", &L::GetBasis),
               CatalogLinkColumn("CatalogDimensionUUID", &L::GetDimension),
               Float<R>("TimeRateFrom", [](R& r) { return r.GetTimeRateFrom(); }, [](R& r, double v) { r.SetTimeRateFrom(v); }),
               Float<R>("TimeRateTo", [](R& r) { return r.GetTimeRateTo(); }, [](R& r, double v) { r.SetTimeRateTo(v); }),
               EnumBy<R>("ProfileContractRateTariffType", [](R& r) { return r.GetRateType(); })}));
    return d;
}

} // namespace projectdb
