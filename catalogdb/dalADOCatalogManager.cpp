/*
 * Loads a catalogue database into the model tree under a TModelTIM root. The manager creates a
 * data-access object and a list object for each entry of Entities, then AddCatalogLoaders queues
 * row and link loaders in an order where parents come before the objects that look them up. Rows
 * become model objects through the Find, FindParent and Create functions of their descriptions,
 * and links join objects that are already loaded. LoadCatalogDatabase opens the file, runs the
 * manager and keeps connection, provider and manager together in one static session.
 * InstallHeatPumpCatalogLoader registers that path as the heat pump catalogue's loader.
 */
#include "dalADOCatalogManager.h"

#include "ADOHelper.h"
#include "CatalogTables.h"
#include "HeatPumpCatalog.h"
#include "dalADOCatalogMedia.h"
#include "dalADOProvider.h"
#include "modCatalogFamilies.h"
#include "modUtils.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace catalogdb {

using namespace catalog;
using core::TDalProvider;
using core::TGuid;
using core::TModelCore;

namespace {

/// The entities in the order of their data-access objects, with the class GUID of their list object.
struct TEntity {
    // A function rather than a description, so this static array does not depend on the
    // descriptions being built before it; CreateDALs calls it when the objects are made.
    const TTableDescription& (*Table)();
    const char16_t* ListGuid;
    /// The data-access object of a table with operations beyond the engine's; none: the engine's.
    std::unique_ptr<TDalADOCatalogTable> (*Make)(core::TDalProvider* provider) = nullptr;
};

// Gives each special class a plain function with the same signature, whose address fits
// TEntity::Make. TDal needs a constructor that takes just the provider.
template <class TDal>
std::unique_ptr<TDalADOCatalogTable> MakeDal(core::TDalProvider* provider)
{
    return std::make_unique<TDal>(provider);
}

// CreateDALs walks this array from top to bottom, so its order fixes the positions in the DAL
// list. The heat pump, block-type power station and storage basis entries share one list GUID; a
// list object can therefore not be identified by that GUID alone, and AfterLoad finds it by its
// position behind its table.
const TEntity Entities[] = {
    {&TCatalogTables::Catalog, u"{47FDE9BA-A651-4854-B8F1-BCA92147EE26}"},
    {&TCatalogTables::Media, u"{5762AD2C-B65F-4168-859E-BE65625F5AAF}", &MakeDal<TDalADOCatalogMedia>},
    {&TCatalogTables::Manufacturer, u"{F719C25E-9F57-46DF-B6FB-7C987930EBE2}"},
    {&TCatalogTables::Material, u"{FCD4456E-2C87-42A4-A3F6-4C9DFBEDBC7F}"},
    {&TCatalogTables::MaterialTemperature, u"{A462C8DC-900D-41FF-889D-B229CFBC8532}"},
    {&TCatalogTables::Article, u"{28C4F653-6CDD-49E2-9755-96049FE22B6D}", &MakeDal<TDalADOCatalogArticle>},
    {&TCatalogTables::Price, u"{F88A2234-A055-4583-B02F-73C0D5962D70}"},
    {&TCatalogTables::Standard, u"{80B48DB0-D2BA-4D2B-962A-B16BD831081E}"},
    {&TCatalogTables::Craft, u"{19B6B6E5-A10D-431C-B1F2-7EDC9ED72F6C}"},
    {&TCatalogTables::Colour, u"{567EA954-B75C-4883-8454-C62A87A7D0F9}"},
    {&TCatalogTables::Fuel, u"{BB14F38B-D0C9-4A9F-8B9C-2B390E4C5B63}"},
    {&TCatalogTables::Content, u"{E62E74CF-61D3-47B5-931B-46819A93110D}"},
    {&TCatalogTables::Contents, u"{A4EDD6FD-FD67-40A2-ABE8-BD6BA87FD047}"},
    {&TCatalogTables::Basis, u"{61D361DA-FC93-4944-A792-38B5C9197785}"},
    {&TCatalogTables::Dimension, u"{4E2A21E0-997F-441E-A7B3-AC5D50253A17}"},
    {&TCatalogTables::DimensionCalculation, u"{591F5748-878B-4F1F-A791-6AF32FAA3B82}"},
    {&TCatalogTables::DimensionConnection, u"{92439FC3-DF4A-4C05-B936-8B4CC75BC145}"},
    {&TCatalogTables::HeatPumpBasis, u"{9A41A328-2EDF-4B3A-8E30-34F2013EA2AF}"},
    {&TCatalogTables::HeatPumpTechData, u"{4FE1539C-CD59-47EE-B8D6-730945220110}"},
    {&TCatalogTables::BlockTypeThermalPowerStationBasis, u"{9A41A328-2EDF-4B3A-8E30-34F2013EA2AF}"},
    {&TCatalogTables::BlockTypeThermalPowerStationTechData, u"{28D68BE3-859E-482B-A689-73A7B75E5662}"},
    {&TCatalogTables::StorageBasis, u"{9A41A328-2EDF-4B3A-8E30-34F2013EA2AF}"},
    {&TCatalogTables::StorageTechData, u"{287E975E-532D-461D-A3E2-7C2D1EA0386F}"},
    {&TCatalogTables::MediumBasis, u"{2D68D98C-6C50-422C-BDD7-A2533A71933C}"},
    {&TCatalogTables::MediumDimension, u"{D7A09223-42AC-4785-834D-C17FDC555F01}"},
};

// Returns the base pointer, so the Create functions of different classes all fit one signature.
// Parent and owner are separate arguments because they differ for some classes, as with sizes,
// which have their type as parent and the root as owner.
template <class T>
std::unique_ptr<TModelCore> Make(TModelCore* parent, TModelCore* owner)
{
    return std::make_unique<T>(parent, owner);
}

/// Component types of the root (parent of the type loaders' objects).
TRowsLoaderDescription RootRows(const QString& caption, const TTableDescription& table,
                                std::function<core::TModelCoreList*(TModelTIM&)> list,
                                std::function<std::unique_ptr<TModelCore>(TModelTIM&)> create)
{
    // The description keeps a pointer to the table, so the table must outlive it. No ParentColumn
    // or FindParent is set here: the rows hang directly on the root.
    TRowsLoaderDescription d;
    d.Caption = caption;
    d.Table = &table;
    // The static_cast relies on the root being passed as parent. Capturing list by value keeps the
    // function usable after RootRows has returned.
    d.Find = [list](TModelCore& parent, const TGuid& guid) -> TModelCore* {
        return list(static_cast<TModelTIM&>(parent))->FindByGUID(guid);
    };
    d.Create = [create](TModelCore&, TModelTIM& root) { return create(root); };
    return d;
}

// Makes one loader description per family although the families lie in the same kind of table. The
// filter decides which rows become a T: for pipes it binds cetPlant and cpgPipeline, and for
// fittings cetPlant and cpgFitting, so the same query text yields different classes.
template <class T>
TRowsLoaderDescription BasisRows(const QString& caption, const TTableDescription& table, int elementType, int group)
{
    TRowsLoaderDescription d = RootRows(caption, table, [](TModelTIM& r) { return r.GetBases(); },
                                        [](TModelTIM& r) { return Make<T>(&r, &r); });
    d.Where = QStringLiteral("\"ElementType\" = ? AND \"GroupType\" = ?");
    // The values fill the placeholders of Where from left to right, so the element type must come
    // before the group.
    d.WhereValues = {elementType, group};
    // OId settles the order of types that have the same SortNum.
    d.OrderBy = QStringLiteral("\"SortNum\", \"OId\"");
    return d;
}

// Sizes hang on their types, with no list of them all at the root, so each call searches type
// after type. The first match wins and null means that no loaded type has the size. Link and
// detail loaders call this for their rows, so its cost grows with the number of types.
TModelCatalogDimension* FindDimension(TModelTIM& root, const TGuid& guid)
{
    TModelCatalogBasisList* bases = root.GetBases();
    for (int i = 0; i < bases->Count(); ++i)
        if (TModelCatalogBasis* basis = bases->GetItem(i))
            if (TModelCatalogDimension* size = basis->GetDimensions()->FindByGUID(guid))
                return size;
    return nullptr;
}

/// The links of the sizes of one element type to the articles or media entries loaded before
/// (a link already in the size's list is not added twice).
template <class TTarget, class TTargetList>
TLinkLoaderDescription SizeLinks(const QString& caption, const char* linkTable, const char* linkColumn, int elementType,
                                 TTargetList* (TModelTIM::*targets)(), TTargetList* (*sizeList)(TModelCatalogDimension&),
                                 const char* missingTarget, const char* missingSize)
{
    // Table and column names are put into the text and must be fixed names from the code; only the
    // element type is bound. For articles, %1 becomes TcArticleReference and %2 becomes
    // ArticleUId. The joins lead from the link to its size and on to the type, because ElementType
    // is stored with the type.
    const QString link = QString::fromLatin1(linkTable);
    TLinkLoaderDescription d;
    d.Caption = caption;
    d.Sql = QStringLiteral("SELECT \"TcDimension\".\"UId\", \"%1\".\"%2\" FROM (\"%1\" INNER JOIN \"TcDimension\" ON "
                           "\"%1\".\"UId\" = \"TcDimension\".\"UId\") INNER JOIN \"TcBasis\" ON "
                           "\"TcDimension\".\"BasisUId\" = \"TcBasis\".\"UId\" WHERE \"TcBasis\".\"ElementType\" = ? "
                           "ORDER BY \"TcDimension\".\"UId\"")
                .arg(link, QString::fromLatin1(linkColumn));
    d.Values = {elementType};
    // Reads the row by position: column 0 is the size's UId and column 1 the target's, as the
    // SELECT lists them. Changing the column order there means changing it here.
    d.Link = [targets, sizeList, missingTarget, missingSize](TModelTIM& root, const QSqlRecord& row) {
        const TGuid sizeGuid = TDalProvider::VarToGUID(row.value(0));
        TModelCatalogDimension* size = FindDimension(root, sizeGuid);
        // A link whose size was not loaded is skipped. It is logged only when the caller passed a
        // text for it, so null makes the case silent.
        if (!size) {
            if (missingSize)
                core::DalLogError(QString::fromUtf8(missingSize).arg(sizeGuid.ToString()));
            return;
        }
        TTarget* target = (root.*targets)()->FindByGUID(TDalProvider::VarToGUID(row.value(1)));
        if (!target) {
            // The message names the size and not the missing target, as its %1 takes sizeGuid.
            core::DalLogError(QString::fromUtf8(missingTarget).arg(sizeGuid.ToString()));
            return;
        }
        TTargetList* list = sizeList(*size);
        if (!list->FindByGUID(target->GetUUID()))
            list->Add(target);
    };
    return d;
}

/// The article and media links of the sizes of one element type.
std::vector<TLinkLoaderDescription> ArticleAndMediaLinks(const QString& caption, int elementType)
{
    // The caption is extended for each kind: "Katalogdimensionen" gives "Katalogdimensionen
    // Artikel" and "Katalogdimensionen Medien". The article description passes null as its last
    // argument, so article links without a loaded size are not logged, while media links are.
    return {SizeLinks<TModelCatalogArticle, TModelCatalogArticleList>(caption + QStringLiteral(" Artikel"), "TcArticleReference", "ArticleUId",
                                            elementType, &TModelTIM::GetArticles,
                                            [](TModelCatalogDimension& size) { return size.GetArticles(); },
                                            "Für die Dimension %1 konnte keine Artikelreferenz ermittelt werden!", nullptr),
            SizeLinks<TModelCatalogMedia, TModelCatalogMediaList>(caption + QStringLiteral(" Medien"), "TcMediaReference", "MediaUId", elementType,
                                          &TModelTIM::GetMedia,
                                          [](TModelCatalogDimension& size) { return size.GetMedia(); },
                                          "Für die Dimension %1 konnte keine Mediareferenz ermittelt werden!",
                                          "Die Dimension %1 enthält keine Mediareferenz!")};
}

// Content nodes belong to their catalogue, so each catalogue's contents are searched in turn. The
// catalogues and their nodes must be loaded before this can find anything; otherwise it answers
// null.
TModelCatalogContent* FindContent(TModelTIM& root, const TGuid& guid)
{
    TModelCatalogList* catalogs = root.GetCatalogs();
    for (int i = 0; i < catalogs->Count(); ++i)
        if (TModelCatalog* catalog = catalogs->GetItem(i))
            if (TModelCatalogContent* node = catalog->GetContents()->FindByGUID(guid))
                return node;
    return nullptr;
}

/// The sizes of a plant component type, made as the size class of its family.
std::unique_ptr<TModelCore> MakeSize(TModelCore& basis, TModelTIM& root)
{
    // The first matching cast decides, so a class must be tested before any class it derives from,
    // or its sizes would get the more general class. Pipe and fitting types have no test of their
    // own and take whichever later line matches them. The class chosen here matters later:
    // SizeRows accepts a size only if it is of the class its rows belong to.
    if (dynamic_cast<TModelCatalogHeatPumpBasis*>(&basis))
        return Make<TModelCatalogHeatPumpDimension>(&basis, &root);
    if (dynamic_cast<TModelCatalogStorageBasis*>(&basis))
        return Make<TModelCatalogStorageDimension>(&basis, &root);
    if (dynamic_cast<TModelCatalogBlockTypeThermalPowerStationBasis*>(&basis))
        return Make<TModelCatalogBlockTypeThermalPowerStationDimension>(&basis, &root);
    if (dynamic_cast<TModelCatalogHeatingBoilerBasis*>(&basis))
        return Make<TModelCatalogHeatingBoilerDimension>(&basis, &root);
    if (dynamic_cast<TModelCatalogPumpBasis*>(&basis))
        return Make<TModelCatalogPumpDimension>(&basis, &root);
    if (dynamic_cast<TModelCatalogPlantBasis*>(&basis))
        return Make<TModelCatalogPlantDimension>(&basis, &root);
    return Make<TModelCatalogDimension>(&basis, &root);
}

/// Rows of a table that hangs on a size (technical data, calculations, connections).
template <class TSize, class T, class TOwner, class TList>
TRowsLoaderDescription SizeRows(const QString& caption, const TTableDescription& table, TList* (TOwner::*list)())
{
    // TSize is the class a parent must have, while TOwner is the class that declares the list
    // getter. They may differ: heat pump data requires a TModelCatalogHeatPumpDimension but uses
    // GetTechDataList of TModelCatalogPlantDimension.
    TRowsLoaderDescription d;
    d.Caption = caption;
    d.Table = &table;
    d.ParentColumn = "DimensionUId";
    d.FindParent = [](TModelTIM& root, const TGuid& guid) -> TModelCore* {
        // Gives null both for an unknown size and for a size of another family. This check is what
        // makes the static_cast in Find valid, so the two must name the same class.
        return dynamic_cast<TSize*>(FindDimension(root, guid));
    };
    d.Find = [list](TModelCore& parent, const TGuid& guid) -> TModelCore* {
        return (static_cast<TSize&>(parent).*list)()->FindByGUID(guid);
    };
    d.Create = [](TModelCore& parent, TModelTIM& root) { return Make<T>(&parent, &root); };
    return d;
}

/// Reads the points of a size's technical data: Sql selects them by the size's UId.
bool ReadPoints(const QSqlDatabase& connection, const QString& sql, const TModelCore& record,
                const std::function<void(const QSqlQuery&)>& point)
{
    QSqlQuery query(connection);
    // Must be set before the query runs. The points are read once from first to last, so the
    // driver need not keep earlier rows.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return false;
    // The key is the UId of the record's parent, which is the size, and not that of the record.
    // The record must therefore already have its parent when this is called.
    query.addBindValue(core::TDalADOProvider::GUIDToParam(record.GetParent()->GetUUID()));
    if (!query.exec()) {
        core::LogDalFailure(core::TDalADOProvider::GetADOErrorsText(query.lastError(), true, true, true), sql);
        return false;
    }
    // A size without points is no failure: point is then not called and the answer is true.
    while (query.next())
        point(query);
    return true;
}

TRowsLoaderDescription ContentRows(const QString& caption, TCatalogContentType type)
{
    // The three kinds of content node lie in one table and are told apart by ContentType, so this
    // is called once for each kind with its own caption. All of them end up in the same list of
    // their catalogue.
    TRowsLoaderDescription d;
    d.Caption = caption;
    d.Table = &TCatalogTables::Content();
    d.Where = QStringLiteral("\"ContentType\" = ?");
    d.WhereValues = {int(type)};
    // Parents before their children.
    d.OrderBy = QStringLiteral("\"ContentLevel\", \"SortNum\"");
    d.ParentColumn = "CatalogUId";
    d.FindParent = [](TModelTIM& root, const TGuid& guid) -> TModelCore* { return root.GetCatalogs()->FindByGUID(guid); };
    d.Find = [](TModelCore& parent, const TGuid& guid) -> TModelCore* {
        return static_cast<TModelCatalog&>(parent).GetContents()->FindByGUID(guid);
    };
    // The catalogue is both parent and owner of the node, which is why the root argument is
    // unused.
    d.Create = [](TModelCore& parent, TModelTIM&) { return Make<TModelCatalogContent>(&parent, &parent); };
    return d;
}

} // namespace

// Keeps a plain pointer to the root, which must live as long as the manager uses it.
TDalADOCatalogManager::TDalADOCatalogManager(TModelTIM* root)
    : FRoot(root)
{}

// FProvider goes into the objects made here, so SetProvider has to come before Initialize.
void TDalADOCatalogManager::DoInitialize()
{
    CreateDALs();
}

void TDalADOCatalogManager::CreateDALs()
{
    for (const TEntity& entity : Entities) {
        // Entries without a Make function get the general table object with their description; the
        // others build their own class, which brings its description along.
        std::unique_ptr<TDalADOCatalogTable> dal =
            entity.Make ? entity.Make(FProvider) : std::make_unique<TDalADOCatalogTable>(FProvider, entity.Table());
        // The list object takes the plain pointer of its table object, so it is made before dal is
        // moved away. Both then go to the DAL list, table first and list directly behind it.
        // AfterLoad relies on that pairing, so nothing may be added between the two.
        auto list = std::make_unique<TDalCatalogTableList>(FProvider, dal.get(), GuidOf(entity.ListGuid));
        GetDALs()->Add(std::move(dal));
        GetDALs()->Add(std::move(list));
    }
}

// Looks up by the description's class GUID, so CreateDALs must have run before.
TDalADOCatalogTable* TDalADOCatalogManager::Dal(const TTableDescription& table) const
{
    return GetDALs()->Find<TDalADOCatalogTable>(table.ClassGuid);
}

void TDalADOCatalogManager::InitLoaderList()
{
    // The base class sets up its part first, and the catalogue loaders are then added to the same
    // list. The manager asks for all families.
    TModelManager::InitLoaderList();
    AddCatalogLoaders(*GetLoaders(), FRoot, FProvider, [this](const TTableDescription& table) { return Dal(table); },
                      true);
}

// A free function that gets its data-access objects through dal, so it does not depend on the
// manager's class. Loaders are added parents first, because FindParent and the link functions
// search lists that earlier loaders have filled. The numbers in the comments below count the full
// set of 26; with allFamilies false, the types and technical data of block-type power stations and
// of storages drop out, which leaves 22.
void AddCatalogLoaders(core::TModelLoaderList& loaders, TModelTIM* root, core::TDalProvider* provider,
                       const std::function<core::TDalObject*(const TTableDescription&)>& dal, bool allFamilies)
{
    using T = TCatalogTables;
    // The table that selects the data-access object is given apart from the description, since the
    // two may differ: the media types use the object of Basis with the description of MediumBasis.
    auto rows = [&](const TTableDescription& dalTable, const TRowsLoaderDescription& d) {
        loaders.Add(std::make_unique<TCatalogRowsLoader>(root, provider, dal(dalTable), d));
    };

    // 1-7: catalogues, media, makers, materials, fuels, articles and their prices.
    rows(T::Catalog(), RootRows(QStringLiteral("Kataloge"), T::Catalog(), [](TModelTIM& r) { return r.GetCatalogs(); },
                                [](TModelTIM& r) { return Make<TModelCatalog>(&r, &r); }));
    {
        TRowsLoaderDescription d = RootRows(QStringLiteral("Mediadaten"), T::Media(), [](TModelTIM& r) { return r.GetMedia(); },
                                            [](TModelTIM& r) { return Make<TModelCatalogMedia>(&r, &r); });
        // Sorting in the query makes the entries arrive in their SortNum order.
        d.OrderBy = QStringLiteral("\"SortNum\"");
        rows(T::Media(), d);
    }
    rows(T::Manufacturer(),
         RootRows(QStringLiteral("Katalogherstellerinformationen"), T::Manufacturer(),
                  [](TModelTIM& r) { return r.GetManufacturers(); }, [](TModelTIM& r) { return Make<TModelCatalogManufacturer>(&r, &r); }));
    rows(T::Material(), RootRows(QStringLiteral("Katalogmaterialien"), T::Material(), [](TModelTIM& r) { return r.GetMaterials(); },
                                 [](TModelTIM& r) { return Make<TModelCatalogMaterial>(&r, &r); }));
    rows(T::Fuel(), RootRows(QStringLiteral("Katalogbrennstoffe"), T::Fuel(), [](TModelTIM& r) { return r.GetFuels(); },
                             [](TModelTIM& r) { return Make<TModelCatalogFuel>(&r, &r); }));
    rows(T::Article(), RootRows(QStringLiteral("Katalogartikel"), T::Article(), [](TModelTIM& r) { return r.GetArticles(); },
                                [](TModelTIM& r) { return Make<TModelCatalogArticle>(&r, &r); }));
    {
        // Prices look up their article in the root's list, so this loader must stay behind the
        // article loader above. The article is both parent and owner of its prices.
        TRowsLoaderDescription d;
        d.Caption = QStringLiteral("Preise für Katalogartikel");
        d.Table = &T::Price();
        d.ParentColumn = "ArticleUId";
        d.FindParent = [](TModelTIM& root, const TGuid& guid) -> TModelCore* { return root.GetArticles()->FindByGUID(guid); };
        d.Find = [](TModelCore& parent, const TGuid& guid) -> TModelCore* {
            return static_cast<TModelCatalogArticle&>(parent).GetPrices()->FindByGUID(guid);
        };
        d.Create = [](TModelCore& parent, TModelTIM&) { return Make<TModelCatalogPrice>(&parent, &parent); };
        rows(T::Price(), d);
    }

    // 8-14: the component types by family.
    rows(T::Basis(), BasisRows<TModelCatalogMediumBasis>(QStringLiteral("Stoffe"), T::MediumBasis(), cetMedium, cmbFuel));
    rows(T::Basis(), BasisRows<TModelCatalogPipeBasis>(QStringLiteral("Rohre"), T::Basis(), cetPlant, cpgPipeline));
    rows(T::Basis(), BasisRows<TModelCatalogFittingBasis>(QStringLiteral("Fittinge"), T::Basis(), cetPlant, cpgFitting));
    rows(T::HeatPumpBasis(),
         BasisRows<TModelCatalogHeatPumpBasis>(QStringLiteral("Wärmepumpen"), T::HeatPumpBasis(), cetPlant, cpgHeatPump));
    // Without these types in the model, their sizes find no parent either, so their technical data
    // is left out under the same flag further down.
    if (allFamilies)
        rows(T::BlockTypeThermalPowerStationBasis(),
         BasisRows<TModelCatalogBlockTypeThermalPowerStationBasis>(QStringLiteral("Blockheizkraftwerke"),
                                                                   T::BlockTypeThermalPowerStationBasis(), cetPlant,
                                                                   cpgBlockTypeThermalPowerStation));
    rows(T::Basis(),
         BasisRows<TModelCatalogHeatingBoilerBasis>(QStringLiteral("Heizkessel"), T::Basis(), cetPlant, cpgHeatingBoiler));
    if (allFamilies)
        rows(T::StorageBasis(),
         BasisRows<TModelCatalogStorageBasis>(QStringLiteral("Speicher"), T::StorageBasis(), cetPlant, cpgStorage));

    // 15: the component types of each catalogue, from its system-content nodes.
    loaders.Add(std::make_unique<TCatalogLinkLoader>(
        root, provider, dal(T::Catalog()),
        TLinkLoaderDescription{
            QStringLiteral("Basistypen"),
            QStringLiteral("SELECT \"TcCatalogContents\".\"BasisUId\", \"TcCatalog\".\"UId\" AS CatalogUId "
                           "FROM (\"TcCatalogContents\" INNER JOIN \"TcCatalogContent\" ON "
                           "\"TcCatalogContents\".\"CatalogContentUId\" = \"TcCatalogContent\".\"UId\") "
                           "INNER JOIN \"TcCatalog\" ON \"TcCatalogContent\".\"CatalogUId\" = \"TcCatalog\".\"UId\" "
                           "WHERE \"TcCatalogContent\".\"ContentType\" = ?"),
            {int(cttSystemContent)},
            [](TModelTIM& root, const QSqlRecord& row) {
                // Column 0 is the component type and column 1 the catalogue. Rows with either of
                // them not loaded are passed over. A type may stand under several nodes of a
                // catalogue: three such nodes give three rows, but the list check adds the type
                // once. The object added is the one in the root's list, not a second one.
                TModelCatalog* catalog = root.GetCatalogs()->FindByGUID(TDalProvider::VarToGUID(row.value(1)));
                TModelCatalogBasis* basis = root.GetBases()->FindByGUID(TDalProvider::VarToGUID(row.value(0)));
                if (catalog && basis && !catalog->GetBases()->FindByGUID(basis->GetUUID()))
                    catalog->GetBases()->Add(basis);
            }}));

    // 16-22: sizes and what hangs on them.
    {
        TRowsLoaderDescription d;
        d.Caption = QStringLiteral("Katalogdimensionen für Stoffe");
        d.Table = &T::MediumDimension();
        // The element type is stored with the component type and not with the size, hence the
        // subquery. The general loader below uses the same condition with <> instead of =, so the
        // two do not read the same size twice.
        d.Where = QStringLiteral("\"BasisUId\" IN (SELECT \"UId\" FROM \"TcBasis\" WHERE \"ElementType\" = ?)");
        d.WhereValues = {int(cetMedium)};
        d.OrderBy = QStringLiteral("\"BasisUId\", \"SortNum\"");
        d.ParentColumn = "BasisUId";
        d.FindParent = [](TModelTIM& root, const TGuid& guid) -> TModelCore* {
            // Only a medium type has the GetMediumDimensions list that Find uses, so a type of
            // another class counts as no parent here.
            return dynamic_cast<TModelCatalogMediumBasis*>(root.GetBases()->FindByGUID(guid));
        };
        d.Find = [](TModelCore& parent, const TGuid& guid) -> TModelCore* {
            return static_cast<TModelCatalogMediumBasis&>(parent).GetMediumDimensions()->FindByGUID(guid);
        };
        d.Create = [](TModelCore& parent, TModelTIM& root) { return Make<TModelCatalogMediumDimension>(&parent, &root); };
        // The link descriptions travel with the row description because they need the sizes of
        // this loader, and also the articles and media entries loaded at the beginning.
        d.Links = ArticleAndMediaLinks(d.Caption, cetMedium);
        rows(T::MediumDimension(), d);
    }
    {
        TRowsLoaderDescription d;
        d.Caption = QStringLiteral("Katalogdimensionen");
        d.Table = &T::Dimension();
        d.Where = QStringLiteral("\"BasisUId\" IN (SELECT \"UId\" FROM \"TcBasis\" WHERE \"ElementType\" <> ?)");
        d.WhereValues = {int(cetMedium)};
        d.OrderBy = QStringLiteral("\"BasisUId\", \"SortNum\"");
        d.ParentColumn = "BasisUId";
        // No cast is needed here, since GetDimensions belongs to the general type class.
        d.FindParent = [](TModelTIM& root, const TGuid& guid) -> TModelCore* { return root.GetBases()->FindByGUID(guid); };
        d.Find = [](TModelCore& parent, const TGuid& guid) -> TModelCore* {
            return static_cast<TModelCatalogBasis&>(parent).GetDimensions()->FindByGUID(guid);
        };
        // The class of a size depends on its type, so the function that looks at the parent stands
        // here in place of a fixed Make.
        d.Create = MakeSize;
        d.Links = ArticleAndMediaLinks(d.Caption, cetPlant);
        rows(T::Dimension(), d);
    }
    // Calculations and connections exist for plant sizes only; rows whose size is of another class
    // find no parent.
    rows(T::DimensionCalculation(),
         SizeRows<TModelCatalogPlantDimension, TModelCatalogPlantDimensionCalculation>(
             QStringLiteral("Katalogberechnungsdaten"), T::DimensionCalculation(), &TModelCatalogPlantDimension::GetCalculations));
    rows(T::DimensionConnection(),
         SizeRows<TModelCatalogPlantDimension, TModelCatalogPlantDimensionConnection>(
             QStringLiteral("Katalogverbindungseigenschaften"), T::DimensionConnection(), &TModelCatalogPlantDimension::GetConnections));
    {
        auto d = SizeRows<TModelCatalogHeatPumpDimension, TModelCatalogHeatPumpTechData>(
            QStringLiteral("Technische Daten Wärmepumpe"), T::HeatPumpTechData(), &TModelCatalogPlantDimension::GetTechDataList);
        // The curve points lie in a table of their own, so they are read per record after the
        // record has been inserted. By then its parent is known, which ReadPoints needs for the
        // key. The static_cast fits because Create of this description makes exactly this class.
        d.AfterInsert = [](TModelCore& object, const QSqlDatabase& connection) {
            auto& record = static_cast<TModelCatalogHeatPumpTechData&>(object);
            return ReadPoints(connection,
                              QStringLiteral("SELECT \"OId\", \"CapabilityType\", \"ThermalCapacity\", \"ElectricPower\", "
                                             "\"HeatSourceTemperature\", \"InletTemperature\" FROM \"TcHeatPumpCapabilityCurve\" "
                                             "WHERE \"DimensionUId\" = ?"),
                              record, [&record](const QSqlQuery& q) {
                                  auto point = std::make_unique<TModelCatalogHeatPumpCapabilityCurve>();
                                  point->SetID(TDalProvider::VarToInt(q.value(0)));
                                  const int type = TDalProvider::VarToInt(q.value(1));
                                  // The stored number is checked before the cast, because a value
                                  // outside the enumeration must not reach the model. Anything
                                  // below hpdNone or above hpdLowerLoad is read as hpdNone, and
                                  // the point itself is kept.
                                  point->SetCapabilityType(type >= hpdNone && type <= hpdLowerLoad
                                                               ? TCatalogHeatPumpCapabilityType(type) : hpdNone);
                                  point->ThermalCapacity = TDalProvider::VarToFloat(q.value(2));
                                  point->ElectricPower = TDalProvider::VarToFloat(q.value(3));
                                  point->HeatSourceTemperature = TDalProvider::VarToFloat(q.value(4));
                                  point->InletTemperature = TDalProvider::VarToFloat(q.value(5));
                                  // The list takes over the finished point, so it must not be used
                                  // after this line.
                                  record.GetCapabilityCurves()->Add(std::move(point));
                              });
        };
        rows(T::HeatPumpTechData(), d);
    }
    if (allFamilies)
        rows(T::BlockTypeThermalPowerStationTechData(),
         SizeRows<TModelCatalogBlockTypeThermalPowerStationDimension, TModelCatalogBlockTypeThermalPowerStationTechData>(
             QStringLiteral("Technische Daten Blockheizkraftwerke"), T::BlockTypeThermalPowerStationTechData(),
             &TModelCatalogPlantDimension::GetTechDataList));
    {
        auto d = SizeRows<TModelCatalogStorageDimension, TModelCatalogStorageTechData>(
            QStringLiteral("Technische Daten Speicher"), T::StorageTechData(), &TModelCatalogPlantDimension::GetTechDataList);
        // Follows the same pattern as the heat pump curves, with the points of the storage table.
        d.AfterInsert = [](TModelCore& object, const QSqlDatabase& connection) {
            auto& record = static_cast<TModelCatalogStorageTechData&>(object);
            return ReadPoints(connection,
                              QStringLiteral("SELECT \"OId\", \"PerformanceType\", \"PerformanceIndex\", \"ContinuousRating\", "
                                             "\"HotWaterVolumeFlow\", \"HeatingCircuitWaterVolumeFlow\", "
                                             "\"HeatingCircuitWaterFeedTemperature\", \"ColdWaterTemperature\", "
                                             "\"HotWaterOutletTemperature\", \"PressureLost\" FROM \"TcStoragePerformanceIndexCurve\" "
                                             "WHERE \"DimensionUId\" = ?"),
                              record, [&record](const QSqlQuery& q) {
                                  auto point = std::make_unique<TModelCatalogStoragePerformanceIndexCurve>();
                                  point->SetID(TDalProvider::VarToInt(q.value(0)));
                                  const int type = TDalProvider::VarToInt(q.value(1));
                                  // A stored type outside scdNone to scdLowerLoad becomes scdNone,
                                  // and the other values of the point are still read.
                                  point->SetPerformanceType(type >= scdNone && type <= scdLowerLoad
                                                                ? TCatalogStoragePerformanceType(type) : scdNone);
                                  // The pointers stand in the order of the SELECT from its third
                                  // column on, so one loop can fill the members. Index 0 reads
                                  // column 2 into PerformanceIndex and index 7 reads column 9 into
                                  // PressureLost. A new column needs its place in both lists and a
                                  // higher loop limit.
                                  double* values[] = {&point->PerformanceIndex, &point->ContinuousRating,
                                                      &point->HotWaterVolumeFlow, &point->HeatingCircuitWaterVolumeFlow,
                                                      &point->HeatingCircuitWaterFeedTemperature, &point->ColdWaterTemperature,
                                                      &point->HotWaterOutletTemperature, &point->PressureLost};
                                  for (int i = 0; i < 8; ++i)
                                      *values[i] = TDalProvider::VarToFloat(q.value(2 + i));
                                  record.GetPerformanceIndexCurves()->Add(std::move(point));
                              });
        };
        if (allFamilies)
            rows(T::StorageTechData(), d);
    }

    // 23-26: the content tree.
    rows(T::Content(), ContentRows(QStringLiteral("Katalogverzeichnis"), cttContent));
    // The same table is read again for the next kind of node. All three kinds must be in place
    // before the content data below, because FindContent searches them together.
    rows(T::Content(), ContentRows(QStringLiteral("Systeme"), cttSystem));
    rows(T::Content(), ContentRows(QStringLiteral("Inhaltsverzeichnis"), cttSystemContent));
    {
        TRowsLoaderDescription d;
        d.Caption = QStringLiteral("Inhaltsdaten");
        d.Table = &T::Contents();
        d.ParentColumn = "CatalogContentUId";
        d.FindParent = [](TModelTIM& root, const TGuid& guid) -> TModelCore* { return FindContent(root, guid); };
        d.Find = [](TModelCore& parent, const TGuid& guid) -> TModelCore* {
            return static_cast<TModelCatalogContent&>(parent).GetContentsEntries()->FindByGUID(guid);
        };
        // The entry's parent is its content node, while its owner is the node's parent, which is
        // the catalogue that ContentRows set.
        d.Create = [](TModelCore& parent, TModelTIM&) { return Make<TModelCatalogContents>(&parent, parent.GetParent()); };
        rows(T::Contents(), d);
    }
}

// Gives the loaded model lists the list objects that CreateDALs made, so it needs both the DAL
// list and the loaded catalogues. Lists that belong to a catalogue or a node exist only once their
// owner is loaded, which is why they are visited one by one.
void TDalADOCatalogManager::AfterLoad()
{
    auto list = [this](const TTableDescription& table) {
        // The list object follows its table's object in the DAL list.
        core::TDalCoreList* dals = GetDALs();
        // Stops one short of the end, since the last entry has none behind it. If the DAL list was
        // empty before CreateDALs, Manufacturer as the third entity stands at index 4 and its list
        // at index 5.
        for (int i = 0; i + 1 < dals->Count(); ++i)
            if (dals->Items(i)->GetUUID() == table.ClassGuid)
                return dynamic_cast<core::TDalObjectList*>(dals->Items(i + 1));
        // The cast gives this return the same type as the one above, which the lambda's deduced
        // return type requires.
        return static_cast<core::TDalObjectList*>(nullptr);
    };
    FRoot->GetManufacturers()->SetDAL(list(TCatalogTables::Manufacturer()));
    FRoot->GetMaterials()->SetDAL(list(TCatalogTables::Material()));
    FRoot->GetBases()->SetDAL(list(TCatalogTables::Basis()));
    TModelCatalogList* catalogs = FRoot->GetCatalogs();
    for (int i = 0; i < catalogs->Count(); ++i) {
        TModelCatalog* catalog = catalogs->GetItem(i);
        // Each catalogue's content list gets the same list object, and so do the entry lists of
        // all nodes below.
        catalog->GetContents()->SetDAL(list(TCatalogTables::Content()));
        for (int j = 0; j < catalog->GetContents()->Count(); ++j)
            catalog->GetContents()->GetItem(j)->GetContentsEntries()->SetDAL(list(TCatalogTables::Contents()));
    }
}

// --- The catalogue file ----------------------------------------------------------------------------

namespace {

// Members are destroyed from last to first, so the manager goes before the provider it points to,
// and the provider before the connection whose database it was made with. The order of the
// declarations must stay as it is.
struct TCatalogSession {
    std::unique_ptr<environment::TDbConnection> Connection;
    std::unique_ptr<core::TDalADOProvider> Provider;
    std::unique_ptr<TDalADOCatalogManager> Manager;
};

// Holds the session of the last catalogue loaded, so that its connection and data-access objects
// stay alive after LoadCatalogDatabase returns. It is empty until the first load.
std::unique_ptr<TCatalogSession>& Session()
{
    static std::unique_ptr<TCatalogSession> session;
    return session;
}

} // namespace

bool LoadCatalogDatabase(TModelTIM& root, const QString& fileName)
{
    // An empty name, a missing file and a folder all end here, before anything is opened.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        throw core::EDalCoreException(QStringLiteral("Katalogdatei nicht gefunden: %1").arg(fileName));
    QString error;
    // Catalogue files are read only: never written, never made writable.
    auto session = std::make_unique<TCatalogSession>();
    session->Connection = environment::OpenJetDatabase(fileName, true, false, &error);
    if (!session->Connection)
        throw core::EDalCoreException(QStringLiteral("%1: %2").arg(fileName, error));
    session->Provider = core::TDalADOProvider::CreateWithConnection(session->Connection->Database());
    session->Manager = std::make_unique<TDalADOCatalogManager>(&root);
    // The manager gets a plain pointer and the session keeps the ownership. The provider must be
    // set before Initialize creates the objects that use it, and Load needs those objects in turn.
    session->Manager->SetProvider(session->Provider.get());
    session->Manager->Initialize();
    const bool loaded = session->Manager->Load();
    // The session is stored whether Load answered true or false. It replaces the former one only
    // at this point, so an exception in any step above leaves the former session in place and
    // frees the new one.
    Session() = std::move(session);
    return loaded;
}

void InstallHeatPumpCatalogLoader()
{
    // Only registers the function; no file is opened until the catalogue code calls it.
    catalog::SetHeatPumpCatalogLoader([](TModelTIM& root, const QString& fileName) {
        // No catalogue registered (a start that ends early): nothing to read, nothing to report.
        if (fileName.isEmpty()) {
            core::LogDalFailure(QStringLiteral("Katalogdaten: kein Wärmepumpenkatalog registriert"));
            return;
        }
        try {
            // A false answer is turned into an exception, so an unreadable file and a failed
            // opening take the same way through the handler below.
            if (!LoadCatalogDatabase(root, fileName))
                throw core::EDalCoreException(
                    QStringLiteral("Die Datei ist kein lesbarer Wärmepumpenkatalog: %1").arg(fileName));
        } catch (const std::exception& e) {
            // The start-up shows its own box; the cause goes to the log.
            core::LogDalFailure(QStringLiteral("Katalogdaten: %1").arg(QString::fromUtf8(e.what())));
            // Rethrows the caught exception itself, so the caller still sees its original type and
            // text after it has been logged.
            throw;
        }
    });
}

} // namespace catalogdb
