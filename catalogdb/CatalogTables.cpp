/*
 * Builds the constant descriptions from which the generic data-access class makes its statements
 * for the catalogue tables. Small column factories pair a column name and kind with a getter and a
 * setter on the model, Make joins them into one list, Typed adds the required model class, and
 * With adds links, points or a delete cascade. Each public table function builds its description
 * once, in a local static on the first call, and answers a reference to it; the data-access
 * objects hold that reference, so it has to outlive them. Setters of linked objects search lists
 * of the catalogue root, which makes the load order matter: manufacturers, materials, colours and
 * fuels before the rows that name them, components before catalogue contents.
 */
#include "CatalogTables.h"

#include "TableColumns.h"

#include "dalProvider.h"
#include "modCatalogFamilies.h"

namespace catalogdb {

using namespace catalog;
using core::TDalProvider;
using core::TGuid;
using core::TModelCore;

namespace {

using namespace columns;

// The row's own GUID, as a key without a setter. cuKey is 6 (4 | 2) and lacks the read bit 1, so
// the column does not count as readable; on a load the rows loader has already set the GUID with
// SetUUID before it calls ReadRow.
TTableColumn UIdKey()
{
    return {"UId", ckGuid, cuKey, [](TModelCore& m) { return QVariant(m.GetUUID().ToString()); }, nullptr};
}

/// OId into the ID (and into OId when Both); written from the ID.
TTableColumn OIdColumn(bool both)
{
    // The getter takes the ID for both variants, so a change made to OId alone is not stored. The
    // flag is captured by value because the column lives on in a static description long after
    // this call has returned.
    return {"OId", ckInt, cuBoth, [](TModelCore& m) { return QVariant(m.GetID()); },
            [both](TModelCore& m, const QVariant& v, TModelTIM*) {
                // With both false the model's OId keeps what it had before the load; an OId of 12
                // in the row then shows up in the ID alone.
                m.SetID(TDalProvider::VarToInt(v));
                if (both)
                    m.SetOId(TDalProvider::VarToInt(v));
            }};
}

/// A link to a root-held object, stored as its UId (the null GUID for none).
template <class T, class TTarget, class TList>
TTableColumn Link(const char* name, TTarget* (T::*get)() const, void (T::*set)(TTarget*), TList* (TModelTIM::*list)())
{
    // Get, set and list are member pointers, so one template serves any pair of classes whose
    // targets sit in a list of the root. The target is held as a plain pointer and looked up anew
    // on each read of a row.
    return {name, ckGuid, cuBoth,
            [get](TModelCore& m) {
                TTarget* target = (As<T>(m).*get)();
                // No target is written as the text of the null GUID, not as a database NULL, so a
                // filter for rows without a link has to compare with that GUID.
                return QVariant((target ? target->GetUUID() : TGuid::Null()).ToString());
            },
            [set, list](TModelCore& m, const QVariant& v, TModelTIM* root) {
                // Without a root there is no list to search and the property stays untouched; the
                // rows loader passes none when its root is not a catalogue root. With a root the
                // property is set to whatever the lookup answers, so the list of targets has to be
                // filled before the rows that refer to them are read.
                if (root)
                    (As<T>(m).*set)((root->*list)()->FindByGUID(TDalProvider::VarToGUID(v)));
            }};
}

/// The parent's UId (the null GUID without parent); read only as the row's parent.
TTableColumn ParentUId(const char* name, std::uint8_t use = cuBoth)
{
    // The parent is fixed when the object is created below it, hence no setter. The default use
    // still contains the read bit, and calling an empty std::function throws, so code that applies
    // readable columns has to test Set first. With cuBoth the column is an ordinary one that an
    // update rewrites, so a child moved to another parent is stored there; with cuKey it becomes
    // part of the WHERE instead.
    return {name, ckGuid, use,
            [](TModelCore& m) { return QVariant((m.GetParent() ? m.GetParent()->GetUUID() : TGuid::Null()).ToString()); },
            nullptr};
}

// Joins the column groups into one description in the order given. ModelType has no default value
// and Accepts stays empty here, so the result has to pass through Typed before a data-access
// object can use it.
TTableDescription Make(const char* table, const char16_t* guid, std::vector<std::vector<TTableColumn>> parts,
                       TNewIdRule rule = nirMaxOIdPlus1)
{
    TTableDescription description;
    description.Table = table;
    description.ClassGuid = GuidOf(guid);
    // The groups were passed by value, so their columns, with the two function objects in each,
    // can be moved instead of copied.
    for (auto& part : parts)
        for (auto& column : part)
            description.Columns.push_back(std::move(column));
    description.NewIdRule = rule;
    return description;
}

// Adds the class check for T. Taking and answering the description by value lets the calls nest,
// as in With(Typed<T>(Make(...)), ...), so that a static is complete before anyone sees it.
template <class T>
TTableDescription Typed(TTableDescription description)
{
    RequireModel<T>(description);
    return description;
}

/// A descriptions-only table of a root item (manufacturer, colour, standard, craft).
template <class T>
TTableDescription RootItem(const char* table, const char16_t* guid, TNewIdRule rule = nirMaxOIdPlus1)
{
    // Both ID and OId are filled from the row. SortNum is not among the columns listed here, so a
    // rule that counts from SortNum does not suit these tables.
    return Typed<T>(Make(table, guid, {{UIdKey(), OIdColumn(true)}, Descriptions(), Stamps()}, rule));
}

// The columns of TcBasis shared by every component type.
std::vector<TTableColumn> BasisColumns()
{
    // SortNum is passed cuRead, so it is loaded but left out of what an insert or a save writes.
    // CategoryType changes the ID of the enumeration object the model already holds and does not
    // replace that object. The two links need materials and manufacturers in the root before
    // components are read.
    return {
        UIdKey(), OIdColumn(true), SortNumColumn(cuRead),
        Enum<TModelCatalogBasis>("ElementType", &TModelCatalogBasis::GetElementType),
        {"CategoryType", ckInt, cuBoth, [](TModelCore& m) { return QVariant(As<TModelCatalogBasis>(m).GetCategoryType()->GetID()); },
         [](TModelCore& m, const QVariant& v, TModelTIM*) { As<TModelCatalogBasis>(m).GetCategoryType()->SetID(TDalProvider::VarToInt(v)); }},
        Link<TModelCatalogBasis>("MaterialUId", &TModelCatalogBasis::GetMaterial, &TModelCatalogBasis::SetMaterial, &TModelTIM::GetMaterials),
        Link<TModelCatalogBasis>("ManufacturerUId", &TModelCatalogBasis::GetManufacturer, &TModelCatalogBasis::SetManufacturer, &TModelTIM::GetManufacturers),
    };
}

/// A group column of TcBasis: the code of the enumeration the type has for it; a type without one
/// writes Null, which the update keeps as the stored value, so that its group and kind survive a save.
TTableColumn GroupColumn(const char* name, std::function<core::TModelEnum*(TModelCore&)> find)
{
    // The use is 11: read and write (3) plus cuKeepOnNull (8). Find is asked anew on every get and
    // set, because one column serves models of different classes.
    return {name, ckInt, cuBoth | cuKeepOnNull,
            [find](TModelCore& m) {
                core::TModelEnum* e = find(m);
                // An enumeration whose ID is 0 still gives a valid value and overwrites the stored
                // code; the empty QVariant stands for "this class has no such enumeration" and
                // nothing else.
                return e ? QVariant(e->GetID()) : QVariant();
            },
            [find](TModelCore& m, const QVariant& v, TModelTIM*) {
                // A stored code that the class has no enumeration for is dropped on reading. It is
                // not lost, since the getter answers Null for the same class and the row keeps its
                // value.
                if (core::TModelEnum* e = find(m))
                    e->SetID(TDalProvider::VarToInt(v));
            }};
}

// All component classes share six group columns in TcBasis, and what a column means depends on the
// class of the model. Each finder below tries the classes in turn and answers the enumeration of
// the first that matches, or none. A new component class has to be added to every finder whose
// column it uses; otherwise its codes are neither loaded nor saved.
std::vector<TTableColumn> BasisGroupColumns()
{
    // GroupType: plant components and media keep their group in the same column, so its code can
    // be understood only together with the class of the component.
    auto plant = [](TModelCore& m) -> core::TModelEnum* {
        if (auto* p = dynamic_cast<TModelCatalogPlantBasis*>(&m))
            return p->GetPlantGroup();
        if (auto* medium = dynamic_cast<TModelCatalogMediumBasis*>(&m))
            return medium->GetMediumGroup();
        return nullptr;
    };
    // BasisType: the kind within the class. For a medium this is its category, while its group
    // goes to GroupType above.
    auto kind = [](TModelCore& m) -> core::TModelEnum* {
        if (auto* p = dynamic_cast<TModelCatalogPipeBasis*>(&m))
            return p->GetPipeBasis();
        if (auto* f = dynamic_cast<TModelCatalogFittingBasis*>(&m))
            return f->GetFittingBasis();
        if (auto* h = dynamic_cast<TModelCatalogHeatPumpBasis*>(&m))
            return h->GetHeatPumpBasis();
        if (auto* s = dynamic_cast<TModelCatalogStorageBasis*>(&m))
            return s->GetStorageBasis();
        if (auto* c = dynamic_cast<TModelCatalogBlockTypeThermalPowerStationBasis*>(&m))
            return c->GetThermalPowerStationBasis();
        if (auto* medium = dynamic_cast<TModelCatalogMediumBasis*>(&m))
            return medium->GetMediumCategory();
        return nullptr;
    };
    // SubType: the model of a heat pump or power station, or the storage system. Pipes and
    // fittings are not tested here, so a save leaves their stored SubType as it is.
    auto sub = [](TModelCore& m) -> core::TModelEnum* {
        if (auto* h = dynamic_cast<TModelCatalogHeatPumpBasis*>(&m))
            return h->GetHeatPumpModel();
        if (auto* s = dynamic_cast<TModelCatalogStorageBasis*>(&m))
            return s->GetStorageSystem();
        if (auto* c = dynamic_cast<TModelCatalogBlockTypeThermalPowerStationBasis*>(&m))
            return c->GetThermalPowerStationModel();
        return nullptr;
    };
    // ApplicationType: heat pumps and power stations have one; a storage is not tested and keeps
    // the stored code.
    auto application = [](TModelCore& m) -> core::TModelEnum* {
        if (auto* h = dynamic_cast<TModelCatalogHeatPumpBasis*>(&m))
            return h->GetApplication();
        if (auto* c = dynamic_cast<TModelCatalogBlockTypeThermalPowerStationBasis*>(&m))
            return c->GetApplication();
        return nullptr;
    };
    auto site = [](TModelCore& m) -> core::TModelEnum* {
        if (auto* h = dynamic_cast<TModelCatalogHeatPumpBasis*>(&m))
            return h->GetInstallationSite();
        if (auto* s = dynamic_cast<TModelCatalogStorageBasis*>(&m))
            return s->GetInstallationSite();
        if (auto* c = dynamic_cast<TModelCatalogBlockTypeThermalPowerStationBasis*>(&m))
            return c->GetInstallationSite();
        return nullptr;
    };
    // InstallationType: storages alone use this column, beside the installation site they have in
    // common with heat pumps and power stations.
    auto installation = [](TModelCore& m) -> core::TModelEnum* {
        if (auto* s = dynamic_cast<TModelCatalogStorageBasis*>(&m))
            return s->GetStorageInstallation();
        return nullptr;
    };
    // This is where a finder meets its column name. Each finder is copied into the function
    // objects of its column, so the columns remain valid when these locals are gone.
    return {GroupColumn("GroupType", plant), GroupColumn("BasisType", kind), GroupColumn("SubType", sub),
            GroupColumn("ApplicationType", application), GroupColumn("InstallationSiteType", site),
            GroupColumn("InstallationType", installation)};
}

// The component classes share one table and one set of columns; their descriptions differ in the
// class GUID and, through Typed, in the model class they accept. The default number rule therefore
// draws on one range: with 41 as the highest OId in TcBasis, the next component gets 42 whatever
// its class.
TTableDescription BasisTable(const char16_t* guid)
{
    return Make("TcBasis", guid, {BasisColumns(), BasisGroupColumns(), Descriptions(), Stamps()});
}

/// The columns of a technical-data table: keyed by its UId and its size's UId.
std::vector<TTableColumn> TechDataKeys()
{
    // Both columns are keys, so a row is matched by its own UId and its size's UId together. A
    // record without a parent supplies the null GUID for the second and does not match a row
    // stored under a real size.
    return {UIdKey(), ParentUId("DimensionUId", cuKey)};
}

/// The links of sizes to the entries of a table: the referring size's UId and the entry's, with
/// the entry's stamps.
TLinkTable SizeLinks(const char* table, const char* targetColumn)
{
    // Turns a stamp getter into a link column getter that reads the target and ignores the
    // referring object.
    auto stamp = [](QDateTime (TModelCore::*get)() const) {
        return [get](TModelCore& target, TModelCore&) { return QVariant((target.*get)()); };
    };
    // In these link tables "UId" holds the GUID of the referring size, not a key of the link row
    // itself. InsertOnly keeps its default of false, so an update of a link rewrites both stamps,
    // and the report code of a failing insert stays 13 unless the caller changes it.
    return {table, "UId", targetColumn,
            {{"StampCreate", ckDateTime, stamp(&TModelCore::GetStampCreate)},
             {"StampEdit", ckDateTime, stamp(&TModelCore::GetStampEdit)}}};
}

/// The points of a list of point objects, in list order.
template <class TList>
std::vector<const core::TModelBase*> PointsOf(TList* list)
{
    // The pointers are borrowed: the list keeps its points, so the result may be used only while
    // the list is left unchanged.
    std::vector<const core::TModelBase*> points;
    for (int i = 0; i < list->Count(); ++i)
        points.push_back(list->GetItem(i));
    return points;
}

// A point column read through an accessor. The kind follows from the return type at compile time:
// double gives ckFloat, a type that is not floating point gives ckInt.
template <class TPoint, class TValue>
TPointColumn PointValue(const char* name, TValue (TPoint::*get)() const)
{
    // The cast is unchecked, so the column may be used only in a point table whose Points function
    // hands out objects of class TPoint.
    return {name, std::is_floating_point_v<TValue> ? ckFloat : ckInt,
            [get](const core::TModelBase& p) { return QVariant((static_cast<const TPoint&>(p).*get)()); }};
}

// The same for a point that keeps the value in a public double member; here too the cast relies on
// the list holding TPoint objects.
template <class TPoint>
TPointColumn PointField(const char* name, double TPoint::*field)
{
    return {name, ckFloat, [field](const core::TModelBase& p) { return QVariant(static_cast<const TPoint&>(p).*field); }};
}

// Stores the point's ID as its OId. Points get no number from a rule of their own in these
// descriptions, so the ID has to be set before the record is inserted.
TPointColumn PointId()
{
    return {"OId", ckInt, [](const core::TModelBase& p) { return QVariant(p.GetID()); }};
}

/// A deleted size takes its links to articles with it, through each article's data-access object;
/// the articles stay.
void RemoveArticleLinks(TModelCore& model)
{
    // The link table belongs to the description of articles, not to that of sizes, so a size has
    // no link statement of its own and must go through each article. It runs as DeleteCascade,
    // before the row of the size is deleted.
    auto& size = As<TModelCatalogDimension>(model);
    TModelCatalogArticleList* articles = size.GetArticles();
    // Covers the articles in the size's list. An empty entry, or an article whose data-access
    // object is of another class or missing, is passed over. The answer of DeleteLink is not used,
    // so one failing link does not keep the others from being deleted.
    for (int i = 0; i < articles->Count(); ++i)
        if (TModelCatalogArticle* article = articles->GetItem(i))
            if (auto* dal = dynamic_cast<TDalADOCatalogTable*>(article->GetDAL()))
                dal->DeleteLink(article, &size);
}

/// Description with the changes of Adjust (links, points, names).
template <class TAdjust>
TTableDescription With(TTableDescription description, TAdjust adjust)
{
    // Adjust changes the local copy by reference. The table functions can thus set extra fields
    // inside the initializer of a const static.
    adjust(description);
    return description;
}

} // namespace

// The depth of a node: 0 without a parent content, 1 for its child, 2 for a grandchild.
int ContentLevel(const TModelCatalogContent& node)
{
    int level = 0;
    // The limit ends the walk when the parent links form a ring; such a node gets level 1000
    // instead of hanging the save.
    for (const TModelCatalogContent* p = node.GetParentContent(); p && level < 1000; p = p->GetParentContent())
        ++level;
    return level;
}

const TTableDescription& TCatalogTables::Catalog()
{
    // New catalogues are numbered by position: with 7 as the highest SortNum and 12 as the highest
    // OId, the next number is 8, not 13.
    static const TTableDescription t = Typed<TModelCatalog>(Make(
        "TcCatalog", u"{B40C0941-885B-4574-A000-6142B38C25C1}",
        {{UIdKey(), OIdColumn(true), SortNumColumn()}, Descriptions(), Stamps(),
         {Link<TModelCatalog>("ManufacturerUId", &TModelCatalog::GetManufacturer, &TModelCatalog::SetManufacturer,
                              &TModelTIM::GetManufacturers)}},
        nirMaxSortNumPlus1));
    return t;
}

const TTableDescription& TCatalogTables::Media()
{
    // MediaType comes from the general media class and CatalogMediaType from the catalogue's own,
    // as two separate columns. For a new number the counter can win over the table: with 9 as the
    // highest OId, a counter at 15 gives 15 and a counter at 4 gives 10.
    static const TTableDescription t = With(Typed<TModelCatalogMedia>(Make(
        "TcMedia", u"{BC914A27-5FBB-44A6-82BF-172BC985DF09}",
        {{UIdKey(), OIdColumn(true), SortNumColumn()}, Descriptions(),
         {Text<TModelCatalogMedia>("MediaName", [](TModelCatalogMedia& m) { return m.GetMediaName(); },
                                   [](TModelCatalogMedia& m, const QString& v) { m.SetMediaName(v); }),
          Text<TModelCatalogMedia>("MediaLink", [](TModelCatalogMedia& m) { return m.GetMediaLink(); },
                                   [](TModelCatalogMedia& m, const QString& v) { m.SetMediaLink(v); }),
          Enum<domain::TModelMedia>("MediaType", &domain::TModelMedia::GetMediaType),
          Enum<TModelCatalogMedia>("CatalogMediaType", &TModelCatalogMedia::GetCatalogMediaType)},
         Stamps()},
        nirCounterOrMax)),
        [](TTableDescription& d) {
            d.NameByShortDescription = true;
            d.Links = SizeLinks("TcMediaReference", "MediaUId");
        });
    return t;
}

const TTableDescription& TCatalogTables::Manufacturer()
{
    // Numbers follow the count of rows, not the highest OId: three rows numbered 1, 2 and 7 give
    // 4, where the default rule would give 8.
    static const TTableDescription t =
        RootItem<TModelCatalogManufacturer>("TcManufacturer", u"{8DA14078-CA47-49D0-83CA-4CC0484DCE03}", nirRowCountPlus1);
    return t;
}

const TTableDescription& TCatalogTables::Material()
{
    using M = TModelCatalogMaterial;
    // The description is built in a lambda called on the spot, so that the cascade can be set
    // before the static becomes const. OIdColumn(false) leaves the material's own OId alone when a
    // row is read. The "Class" column maps to MaterialClass in the model.
    static const TTableDescription t = [] {
    TTableDescription d = Typed<M>(Make(
        "TcMaterial", u"{B66084C9-DAFE-4D42-8703-69DA37296D6F}",
        {{UIdKey(), OIdColumn(false), SortNumColumn()}, Descriptions(),
         {Float<M>("TemperatureMax", [](M& m) { return m.GetTemperatureMax(); }, [](M& m, double v) { m.SetTemperatureMax(v); }),
          Float<M>("Roughness", [](M& m) { return m.GetRoughness(); }, [](M& m, double v) { m.SetRoughness(v); }),
          Text<M>("Class", [](M& m) { return m.GetMaterialClass(); }, [](M& m, const QString& v) { m.SetMaterialClass(v); }),
          Float<M>("ElasticConstant", [](M& m) { return m.GetElasticConstant(); }, [](M& m, double v) { m.SetElasticConstant(v); }),
          Float<M>("LinearExtensionCoefficient", [](M& m) { return m.GetLinearExtensionCoefficient(); },
                   [](M& m, double v) { m.SetLinearExtensionCoefficient(v); }),
          Float<M>("HeatConductivity", [](M& m) { return m.GetHeatConductivity(); }, [](M& m, double v) { m.SetHeatConductivity(v); }),
          Float<M>("Density", [](M& m) { return m.GetDensity(); }, [](M& m, double v) { m.SetDensity(v); }),
          Float<M>("HeatCapacity", [](M& m) { return m.GetHeatCapacity(); }, [](M& m, double v) { m.SetHeatCapacity(v); }),
          Float<M>("VapourDiffusionCoefficient", [](M& m) { return m.GetVapourDiffusionCoefficient(); },
                   [](M& m, double v) { m.SetVapourDiffusionCoefficient(v); })},
         Stamps()}));
        // A material's temperature values go with it.
        d.DeleteCascade = [](TModelCore& m) {
            // The question comes before GetTemperatures so that a material without values ends the
            // cascade here.
            auto& material = As<M>(m);
            if (!material.HasTemperatures())
                return;
            TModelCatalogMaterialTemperatureList* values = material.GetTemperatures();
            // The index moves forward after each deletion, which relies on Delete leaving the list
            // as it is. If it took the value out, the next one would slide into the freed place
            // and be skipped: of four values the first and third would go and the others stay.
            for (int i = 0; i < values->Count(); ++i)
                if (TModelCatalogMaterialTemperature* value = values->GetItem(i))
                    value->Delete();
        };
        return d;
    }();
    return t;
}

const TTableDescription& TCatalogTables::MaterialTemperature()
{
    using M = TModelCatalogMaterialTemperature;
    // The rows of one material are tied to it by MaterialUId, which is written from the parent; a
    // value has to sit below its material before it is inserted, or the null GUID is stored.
    static const TTableDescription t = Typed<M>(Make(
        "TcMaterialTemperature", u"{BB8AC2F4-BA0F-46C5-A942-4BBB77A4CF7C}",
        {{UIdKey(), ParentUId("MaterialUId"), OIdColumn(false),
          Float<M>("Temperature", [](M& m) { return m.GetTemperature(); }, [](M& m, double v) { m.SetTemperature(v); }),
          Float<M>("HeatConductivity", [](M& m) { return m.GetHeatConductivity(); }, [](M& m, double v) { m.SetHeatConductivity(v); }),
          Float<M>("Density", [](M& m) { return m.GetDensity(); }, [](M& m, double v) { m.SetDensity(v); })},
         Stamps()}));
    return t;
}

const TTableDescription& TCatalogTables::Article()
{
    using A = TModelCatalogArticle;
    // Colour, material and manufacturer are looked up in the root, so those three lists have to be
    // filled before articles are read. The validity dates are plain numbers in the model and are
    // described as floats, so they do not take the date-time conversion that the stamps use.
    static const TTableDescription t = With(Typed<A>(Make(
        "TcArticle", u"{60E75AED-3308-4805-8A84-531646D8D596}",
        {{UIdKey(), OIdColumn(true), SortNumColumn()}, Descriptions(),
         {Float<A>("OrderUnit", [](A& a) { return a.GetOrderUnit(); }, [](A& a, double v) { a.SetOrderUnit(v); }),
          Float<A>("PackageUnit", [](A& a) { return a.GetPackageUnit(); }, [](A& a, double v) { a.SetPackageUnit(v); }),
          Float<A>("OrderQuantityMin", [](A& a) { return a.GetOrderQuantityMin(); }, [](A& a, double v) { a.SetOrderQuantityMin(v); }),
          Text<A>("RegistrationNumber", [](A& a) { return a.GetRegistrationNumber(); }, [](A& a, const QString& v) { a.SetRegistrationNumber(v); }),
          Text<A>("ArticleNumber", [](A& a) { return a.GetArticleNumber(); }, [](A& a, const QString& v) { a.SetArticleNumber(v); }),
          Text<A>("ArticleNumberAlt", [](A& a) { return a.GetArticleNumberAlt(); }, [](A& a, const QString& v) { a.SetArticleNumberAlt(v); }),
          Text<A>("MatchCode", [](A& a) { return a.GetMatchCode(); }, [](A& a, const QString& v) { a.SetMatchCode(v); }),
          Text<A>("EanNumber", [](A& a) { return a.GetEanNumber(); }, [](A& a, const QString& v) { a.SetEanNumber(v); }),
          Text<A>("DatanormNumber", [](A& a) { return a.GetDatanormNumber(); }, [](A& a, const QString& v) { a.SetDatanormNumber(v); }),
          Text<A>("GroupBuyer", [](A& a) { return a.GetGroupBuyer(); }, [](A& a, const QString& v) { a.SetGroupBuyer(v); }),
          Link<A>("ColourUId", &A::GetColour, &A::SetColour, &TModelTIM::GetColours),
          Link<A>("MaterialUId", &A::GetMaterial, &A::SetMaterial, &TModelTIM::GetMaterials),
          Link<A>("ManufacturerUId", &A::GetManufacturer, &A::SetManufacturer, &TModelTIM::GetManufacturers),
          Float<A>("ValidStartDate", [](A& a) { return a.GetValidStartDate(); }, [](A& a, double v) { a.SetValidStartDate(v); }),
          Float<A>("ValidEndDate", [](A& a) { return a.GetValidEndDate(); }, [](A& a, double v) { a.SetValidEndDate(v); }),
          Enum<A>("PackageUnitType", &A::GetPackageUnitType), Enum<A>("OrderUnitType", &A::GetOrderUnitType),
          Enum<A>("ProductCategoryType", &A::GetProductCategory)},
         Stamps()})),
        [](TTableDescription& d) {
            d.Links = SizeLinks("TcArticleReference", "ArticleUId");
            // A failing link insert reports as a save.
            d.Links.InsertReportCode = 14;
        });
    return t;
}

const TTableDescription& TCatalogTables::Price()
{
    using P = TModelCatalogPrice;
    // UId alone names a price row. ArticleUId has use 3, without the key bit 4, so an update
    // writes the parent's UId again and a price moved to another article follows it.
    static const TTableDescription t = Typed<P>(Make(
        "TcArticlePrice", u"{3E3C0B1B-60A4-4ABC-AB2C-3A3771EF515A}",
        {{UIdKey(), ParentUId("ArticleUId"), OIdColumn(true), SortNumColumn()}, Descriptions(),
         {Float<P>("Price", [](P& p) { return p.GetPrice(); }, [](P& p, double v) { p.SetPrice(v); }),
          Enum<P>("PriceType", &P::GetPriceType), Enum<P>("PriceCurrencyType", &P::GetPriceCurrency),
          Enum<P>("PriceCurrencyUnitType", &P::GetPriceCurrencyUnit)},
         Stamps()}));
    return t;
}

const TTableDescription& TCatalogTables::Standard()
{
    static const TTableDescription t = RootItem<TModelCatalogStandard>("TcStandard", u"{5AB73271-9A97-46CD-A1EF-D9EDF7A2DCCD}");
    return t;
}

const TTableDescription& TCatalogTables::Craft()
{
    static const TTableDescription t = RootItem<TModelCatalogCraft>("TcCraft", u"{81CECC11-47A2-43E4-BF90-36615690B4B7}");
    return t;
}

const TTableDescription& TCatalogTables::Colour()
{
    static const TTableDescription t = RootItem<TModelCatalogColour>("TcColour", u"{AE83A8D3-4A85-4C71-9D84-9F5200D71899}");
    return t;
}

const TTableDescription& TCatalogTables::Fuel()
{
    using F = TModelCatalogFuel;
    // Sizes of media refer to these rows through FuelUId, so fuels have to be loaded before them.
    static const TTableDescription t = Typed<F>(Make(
        "TcFuel", u"{D17778E1-F95F-44C7-96DB-2F99AF8B4089}",
        {{UIdKey(), OIdColumn(true), SortNumColumn()}, Descriptions(),
         {Enum<F>("FuelType", &F::GetFuelType),
          Float<F>("NetCalorificValue", [](F& f) { return f.GetNetCalorificValue(); }, [](F& f, double v) { f.SetNetCalorificValue(v); }),
          Float<F>("GrossCalorificValue", [](F& f) { return f.GetGrossCalorificValue(); }, [](F& f, double v) { f.SetGrossCalorificValue(v); })},
         Stamps()}));
    return t;
}

const TTableDescription& TCatalogTables::Content()
{
    using C = TModelCatalogContent;
    // The nodes of a catalogue's content tree: CatalogUId names the catalogue that holds the node,
    // ReferenceUId the node above it. The row has no OId column, which is why the rule is nirNone:
    // NewID checks the class and answers 0.
    static const TTableDescription t = Typed<C>(Make(
        "TcCatalogContent", u"{7EA30A89-C84B-4D45-B086-AB05C4D95CC4}",
        {{UIdKey(),
          {"ReferenceUId", ckGuid, cuBoth,
           [](TModelCore& m) {
               // A top node stores the null GUID, since the catalogue itself is not its parent
               // content.
               const C* parent = As<C>(m).GetParentContent();
               return QVariant((parent ? parent->GetUUID() : TGuid::Null()).ToString());
           },
           [](TModelCore& m, const QVariant& v, TModelTIM*) {
               // The parent node is searched among the contents of the node's own catalogue, so
               // the node must already sit below a catalogue, and parent rows must be read before
               // their children. A select in order of ContentLevel gives that: level 0 first, then
               // 1, then 2. The rows loader inserts a new node after reading its columns, so a
               // node is not yet in the list when its own parent is looked up.
               auto& node = As<C>(m);
               auto* catalog = dynamic_cast<TModelCatalog*>(node.GetParent());
               if (catalog)
                   node.SetParentContent(catalog->GetContents()->FindByGUID(TDalProvider::VarToGUID(v)));
           }},
          ParentUId("CatalogUId"),
          // The level follows the node's place in the tree, so that a save keeps it.
          {"ContentLevel", ckInt, cuWrite, [](TModelCore& m) { return QVariant(ContentLevel(As<C>(m))); }, nullptr},
          SortNumColumn()},
         Descriptions(),
         {{"ContentType", ckInt, cuBoth, [](TModelCore& m) { return QVariant(int(As<C>(m).GetContentType())); },
           [](TModelCore& m, const QVariant& v, TModelTIM*) {
               // A code outside the range from cttNone to cttSystemContent becomes cttNone, so the
               // cast does not produce a value beyond the enumeration's ends. The next save then
               // writes cttNone in place of the unknown code.
               const int code = TDalProvider::VarToInt(v);
               As<C>(m).SetContentType(code >= cttNone && code <= cttSystemContent ? TCatalogContentType(code) : cttNone);
           }}},
         Stamps()},
        nirNone));
    return t;
}

const TTableDescription& TCatalogTables::Contents()
{
    using C = TModelCatalogContents;
    // Each row places one component under a content node: the node is the parent, the component is
    // found among the bases of the root. Both have to be loaded first. The row has neither number
    // nor descriptions.
    static const TTableDescription t = Typed<C>(Make(
        "TcCatalogContents", u"{BB322491-1A90-4317-9489-C02E97E096FE}",
        {{UIdKey(), ParentUId("CatalogContentUId"),
          Link<C>("BasisUId", &C::GetBasis, &C::SetBasis, &TModelTIM::GetBases)},
         Stamps()},
        nirNone));
    return t;
}

const TTableDescription& TCatalogTables::Basis()
{
    // Accepts any component, since subclasses pass the check; the descriptions of heat pumps,
    // power stations, storages and media write the same table but refuse components outside their
    // own class.
    static const TTableDescription t = Typed<TModelCatalogBasis>(BasisTable(u"{C81EE0D6-4E7F-443C-8D34-C89A49B45324}"));
    return t;
}

namespace {

std::vector<TTableColumn> DimensionColumns()
{
    using D = TModelCatalogDimension;
    // Shared by the general sizes and the sizes of media, which live in the same table; a column
    // added here appears in the statements of both.
    return {UIdKey(), ParentUId("BasisUId"), OIdColumn(true), SortNumColumn(),
            Float<D>("Thickness", [](D& d) { return d.GetThickness(); }, [](D& d, double v) { d.SetThickness(v); }),
            Float<D>("Width", [](D& d) { return d.GetWidth(); }, [](D& d, double v) { d.SetWidth(v); }),
            Float<D>("Height", [](D& d) { return d.GetHeight(); }, [](D& d, double v) { d.SetHeight(v); }),
            Float<D>("Area", [](D& d) { return d.GetArea(); }, [](D& d, double v) { d.SetArea(v); }),
            Float<D>("Volume", [](D& d) { return d.GetVolume(); }, [](D& d, double v) { d.SetVolume(v); })};
}

} // namespace

const TTableDescription& TCatalogTables::Dimension()
{
    // The number rule compares the counter with the highest OId + 1 and also makes the result the
    // size's ID, from which OId is written. The cascade is needed because this description has no
    // Links that a delete would clear by itself.
    static const TTableDescription t =
        With(Typed<TModelCatalogDimension>(Make("TcDimension", u"{0A2FCA2A-19CD-4267-BE41-DCB96AE26005}",
                                                {DimensionColumns(), Descriptions(), Stamps()}, nirCounterOrMaxAsId)),
             [](TTableDescription& d) { d.DeleteCascade = RemoveArticleLinks; });
    return t;
}

const TTableDescription& TCatalogTables::DimensionCalculation()
{
    using C = TModelCatalogPlantDimensionCalculation;
    // A zeta value is stored together with the inlet and outlet type it goes with. These rows have
    // neither stamps nor a number, and DimensionUId is an ordinary column, not a key as in the
    // technical data.
    static const TTableDescription t = Typed<C>(Make(
        "TcDimensionCalculation", u"{76310111-143F-4FB6-AF95-A9B2B2402FF3}",
        {{UIdKey(), ParentUId("DimensionUId"), Enum<C>("FlowInletType", &C::GetFlowInletType),
          Enum<C>("FlowOutletType", &C::GetFlowOutletType),
          Float<C>("Zeta", [](C& c) { return c.GetZeta(); }, [](C& c, double v) { c.SetZeta(v); })}},
        nirNone));
    return t;
}

const TTableDescription& TCatalogTables::DimensionConnection()
{
    using C = TModelCatalogPlantDimensionConnection;
    // The short description is described by hand because it is the one text wanted here;
    // Descriptions() is left out. Dn is text and its type a separate code, so both have to be kept
    // in step when a connection is changed.
    static const TTableDescription t = Typed<C>(Make(
        "TcDimensionConnection", u"{A456B5B1-224F-4A2F-B422-9637CDCBFE35}",
        {{UIdKey(), ParentUId("DimensionUId"),
          {"ShortDesc", ckText, cuBoth, [](TModelCore& m) { return QVariant(m.GetShortDescription()); },
           [](TModelCore& m, const QVariant& v, TModelTIM*) { m.SetShortDescription(TDalProvider::VarToStr(v)); }},
          Enum<C>("ConnectionType", &C::GetConnectionType),
          Text<C>("Dn", [](C& c) { return c.GetDn(); }, [](C& c, const QString& v) { c.SetDn(v); }),
          Enum<C>("DnType", &C::GetDnType), Enum<C>("ConstructionDesignType", &C::GetConstructionDesign),
          Enum<C>("ConnectionDesignType", &C::GetConnectionDesign),
          Float<C>("MajorDiameter", [](C& c) { return c.GetMajorDiameter(); }, [](C& c, double v) { c.SetMajorDiameter(v); }),
          Float<C>("MajorDiameterCasing", [](C& c) { return c.GetMajorDiameterCasing(); }, [](C& c, double v) { c.SetMajorDiameterCasing(v); }),
          Float<C>("InnerDiameter", [](C& c) { return c.GetInnerDiameter(); }, [](C& c, double v) { c.SetInnerDiameter(v); }),
          Float<C>("InnerDiameterCasing", [](C& c) { return c.GetInnerDiameterCasing(); }, [](C& c, double v) { c.SetInnerDiameterCasing(v); })}},
        nirNone));
    return t;
}

const TTableDescription& TCatalogTables::HeatPumpBasis()
{
    // A heat pump fills BasisType, SubType, ApplicationType and InstallationSiteType from its own
    // enumerations. It is not asked for an InstallationType, so a save keeps the stored one.
    static const TTableDescription t =
        Typed<TModelCatalogHeatPumpBasis>(BasisTable(u"{AC2DC4F0-DB40-4D59-91F9-0CBDB2D8714E}"));
    return t;
}

const TTableDescription& TCatalogTables::HeatPumpTechData()
{
    using H = TModelCatalogHeatPumpTechData;
    using P = TModelCatalogHeatPumpCapabilityCurve;
    // Most values are public members bound by Field. HasAdditionalHeating is spelled out because
    // it is a boolean, which is stored as -1 or 0.
    static const TTableDescription t = With(Typed<H>(Make(
        "TcHeatPumpTechData", u"{5337D986-7A6A-4FF7-B085-86006BA8355C}",
        {TechDataKeys(),
         {Field("MaxThermalCapacity", &H::MaxThermalCapacity), Field("MinThermalCapacity", &H::MinThermalCapacity),
          Field("MaxInletTemperature", &H::MaxInletTemperature),
          Field("MinHeatSourceTemperature", &H::MinHeatSourceTemperature),
          Field("VariationInHotWaterTemperature", &H::VariationInHotWaterTemperature),
          Field("HeatingWaterVolume", &H::HeatingWaterVolume),
          Field("VolumetricFlowOnHeatingSide", &H::VolumetricFlowOnHeatingSide),
          {"HasAdditionalHeating", ckBool, cuBoth, [](TModelCore& m) { return QVariant(As<H>(m).HasAdditionalHeating); },
           [](TModelCore& m, const QVariant& v, TModelTIM*) { As<H>(m).HasAdditionalHeating = TDalProvider::VarToBool(v); }},
          Field("ThermalCapacityAdditionalHeating", &H::ThermalCapacityAdditionalHeating)},
         Stamps()},
        nirNone)),
        [](TTableDescription& d) {
            // The size's UId and the stamps are not listed among the point columns, because the
            // point insert supplies them itself. The type of a point is cast straight to int, so
            // the stored codes are the numeric values of the enumeration and change if its members
            // are reordered.
            d.Points = {"TcHeatPumpCapabilityCurve",
                        {PointId(),
                         {"CapabilityType", ckInt,
                          [](const core::TModelBase& p) { return QVariant(int(static_cast<const P&>(p).GetCapabilityType())); }},
                         PointField("ThermalCapacity", &P::ThermalCapacity), PointField("ElectricPower", &P::ElectricPower),
                         PointField("HeatSourceTemperature", &P::HeatSourceTemperature),
                         PointField("InletTemperature", &P::InletTemperature)},
                        [](TModelCore& m) { return PointsOf(As<H>(m).GetCapabilityCurves()); }};
        });
    return t;
}

const TTableDescription& TCatalogTables::BlockTypeThermalPowerStationBasis()
{
    static const TTableDescription t = Typed<TModelCatalogBlockTypeThermalPowerStationBasis>(
        BasisTable(u"{8442C417-6C5F-473C-A1FF-C4BF101FAD73}"));
    return t;
}

const TTableDescription& TCatalogTables::BlockTypeThermalPowerStationTechData()
{
    using B = TModelCatalogBlockTypeThermalPowerStationTechData;
    using P = TModelCatalogBlockTypeThermalPowerStationCapabilityCurve;
    // The two electrical capacities go through accessors while the other values are bound as
    // members; the resulting columns behave alike.
    static const TTableDescription t = With(Typed<B>(Make(
        "TcBlockTypeThermalPowerStationTechData", u"{244BBAF3-4106-45F0-AAF5-7F5C9B688D51}",
        {TechDataKeys(),
         {Field("MaxThermalCapacity", &B::MaxThermalCapacity), Field("MinThermalCapacity", &B::MinThermalCapacity),
          Field("MaxInletTemperature", &B::MaxInletTemperature),
          Field("VariationInHotWaterTemperature", &B::VariationInHotWaterTemperature),
          Float<B>("MaxElectricalCapacity", [](B& b) { return b.GetMaxElectricalCapacity(); }, [](B& b, double v) { b.SetMaxElectricalCapacity(v); }),
          Float<B>("MinElectricalCapacity", [](B& b) { return b.GetMinElectricalCapacity(); }, [](B& b, double v) { b.SetMinElectricalCapacity(v); })},
         Stamps()},
        nirNone)),
        [](TTableDescription& d) {
            d.Points = {"TcBlockTypeThermalPowerStationCapabilityCurve",
                        {PointId(),
                         {"CapabilityType", ckInt,
                          [](const core::TModelBase& p) {
                              // Here the code comes from a conversion function instead of a cast,
                              // so the stored value follows that function and not the order of the
                              // enumeration.
                              return QVariant(CatalogBlockTypeThermalPowerStationCapabilityTypeToInt(
                                  static_cast<const P&>(p).GetCapabilityType()));
                          }},
                         PointValue("ThermalCapacity", &P::GetThermalCapacity), PointValue("ElectricPower", &P::GetElectricPower),
                         PointValue("HeatSourceTemperature", &P::GetHeatSourceTemperature),
                         PointValue("InletTemperature", &P::GetInletTemperature)},
                        [](TModelCore& m) { return PointsOf(As<B>(m).GetCapabilityCurves()); }};
        });
    return t;
}

const TTableDescription& TCatalogTables::StorageBasis()
{
    // Storages use InstallationType as well as InstallationSiteType, and SubType holds the storage
    // system.
    static const TTableDescription t =
        Typed<TModelCatalogStorageBasis>(BasisTable(u"{B518EEDB-DE7A-49FB-B582-45D55F34988E}"));
    return t;
}

const TTableDescription& TCatalogTables::StorageTechData()
{
    using S = TModelCatalogStorageTechData;
    using P = TModelCatalogStoragePerformanceIndexCurve;
    // Keyed like the other technical data by its own UId and its size's; without a number column
    // nirNone applies.
    static const TTableDescription t = With(Typed<S>(Make(
        "TcStorageTechData", u"{7F88DC4C-68B4-419C-822C-C84D46A7E2E8}",
        {TechDataKeys(),
         {Field("StorageWaterVolume", &S::StorageWaterVolume), Field("StorageWaterHeight", &S::StorageWaterHeight),
          Field("StorageTankDiameter", &S::StorageTankDiameter), Field("InsulateThickness", &S::InsulateThickness),
          Field("HeatingWaterVolume", &S::HeatingWaterVolume), Field("DrinkingWaterVolume", &S::DrinkingWaterVolume),
          Field("StandbyHeatLoss", &S::StandbyHeatLoss), Field("StandbyVolume", &S::StandbyVolume)},
         Stamps()},
        nirNone)),
        [](TTableDescription& d) {
            // PerformanceType is stored as the enumeration's numeric value. The other values are
            // read from public members of P, so the list of performance curves has to hold objects
            // of that class.
            d.Points = {"TcStoragePerformanceIndexCurve",
                        {PointId(),
                         {"PerformanceType", ckInt,
                          [](const core::TModelBase& p) { return QVariant(int(static_cast<const P&>(p).GetPerformanceType())); }},
                         PointField("PerformanceIndex", &P::PerformanceIndex), PointField("ContinuousRating", &P::ContinuousRating),
                         PointField("HotWaterVolumeFlow", &P::HotWaterVolumeFlow),
                         PointField("HeatingCircuitWaterVolumeFlow", &P::HeatingCircuitWaterVolumeFlow),
                         PointField("HeatingCircuitWaterFeedTemperature", &P::HeatingCircuitWaterFeedTemperature),
                         PointField("ColdWaterTemperature", &P::ColdWaterTemperature),
                         PointField("HotWaterOutletTemperature", &P::HotWaterOutletTemperature),
                         PointField("PressureLost", &P::PressureLost)},
                        [](TModelCore& m) { return PointsOf(As<S>(m).GetPerformanceIndexCurves()); }};
        });
    return t;
}

const TTableDescription& TCatalogTables::MediumBasis()
{
    // For a medium GroupType holds the medium group and BasisType the category; the other four
    // group columns find no enumeration and keep their stored values.
    static const TTableDescription t =
        Typed<TModelCatalogMediumBasis>(BasisTable(u"{BD5ED86B-C0E3-47C5-BF49-BF3EA4E0B599}"));
    return t;
}

const TTableDescription& TCatalogTables::MediumDimension()
{
    using D = TModelCatalogMediumDimension;
    // Uses the table of the general sizes with one more column, FuelUId. An update built from
    // Dimension() does not name that column, so a changed fuel is stored only through this
    // description. The cascade treats the model as a TModelCatalogDimension, the same as for
    // general sizes.
    static const TTableDescription t = With(
        Typed<D>(Make("TcDimension", u"{08ECF30D-4412-4E0C-8743-EAD145DD44BB}",
                      {DimensionColumns(), Descriptions(),
                       {Link<D>("FuelUId", &D::GetFuel, &D::SetFuel, &TModelTIM::GetFuels)}, Stamps()},
                      nirCounterOrMaxAsId)),
        [](TTableDescription& d) { d.DeleteCascade = RemoveArticleLinks; });
    return t;
}

} // namespace catalogdb
