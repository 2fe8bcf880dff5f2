/*
 * Builds the ordered list of loaders that turns the tables of a project file into the object
 * model, and holds the loaders the generic row loader cannot cover. A loader checks its model or
 * domain in Initialize and reads its rows in Execute. They pass results on through the domain's
 * containers: objects are found there by GUID, so a table that names objects of another must come
 * after it. Simple tables need just a description with filter, order, parent lookup and factory,
 * while link tables join objects that already exist. A small helper reads length-limited strings
 * from an INI file.
 */
#include "dalADOWPManager.h"

#include "ProjectTables.h"
#include "TableColumns.h"
#include "dalADOBuildingMedia.h"
#include "dalADOCatalogManager.h"
#include "dalADOProvider.h"
#include "modCatalogBasis.h"
#include "modBuildingElementKinds.h"
#include "modHeatGenerators.h"

#include "IniFile.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace projectdb {

using namespace catalogdb;
using namespace domain;
using core::TDalProvider;
using core::TGuid;
using core::TModelCore;

namespace {

// Column names are plain Latin-1 literals. QSqlRecord gives an invalid QVariant for a name the
// record lacks, so a misspelt column raises nothing here.
TGuid RowGuid(const QSqlRecord& row, const char* column)
{
    return TDalProvider::VarToGUID(row.value(QString::fromLatin1(column)));
}

/// The project row: its values go into the project itself; nothing is created.
class TModelProjectLoader : public core::TModelLoader {
public:
    using TModelLoader::TModelLoader;

    bool Initialize() override
    {
        // The model's type is settled here, before Execute casts it to a reference, which would
        // raise std::bad_cast for another type.
        if (!dynamic_cast<core::TModelProject*>(GetModel()))
            RaiseLoaderModel(" TModelProjectLoader", "TModelProject");
        SetCaption(QStringLiteral("Projekt"));
        return true;
    }

    bool Execute() override
    {
        auto& project = dynamic_cast<core::TModelProject&>(*GetModel());
        if (GetDAL())
            project.SetDAL(GetDAL());
        // The statement has neither filter nor order, and this flag lets a single row through.
        // With three rows in the table, the first one delivered fills the project and the other
        // two are passed over.
        bool first = true;
        return RunTableRows(*this, QStringLiteral("TModelProject"), TProjectTables::Project(), {}, {}, {},
                            [&](const QSqlRecord& row) {
                                if (!first)
                                    return;
                                first = false;
                                // The GUID must be set before the options loader executes: that
                                // one filters its rows by the project's GUID.
                                project.SetUUID(RowGuid(row, "UUID"));
                                project.SetOId(TDalProvider::VarToInt(row.value(QStringLiteral("Id"))));
                                project.SetSortNum(TDalProvider::VarToInt(row.value(QStringLiteral("SortNum"))));
                                project.SetShortDescription(TDalProvider::VarToStr(row.value(QStringLiteral("ShortDesc"))));
                                project.SetLongDescription(TDalProvider::VarToStr(row.value(QStringLiteral("LongDesc"))));
                                // No data-access class of the project exists: its own load runs only with one.
                                if (project.HasDAL())
                                    project.Load();
                            });
    }
};

/// The typed options of the project: every row becomes a new property of its class.
class TModelProjectOptionLoader : public core::TModelLoader {
public:
    using TModelLoader::TModelLoader;

    bool Initialize() override
    {
        if (!dynamic_cast<core::TModelProject*>(GetModel()))
            RaiseLoaderModel(" TModelProjectOptionLoader", "TModelProject");
        SetCaption(QStringLiteral("Projektoptionen"));
        return true;
    }

    bool Execute() override
    {
        auto& project = dynamic_cast<core::TModelProject&>(*GetModel());
        // The project's GUID is bound when Execute runs, not when the loader is created, so it is
        // the value the project loader has put there by then.
        return RunTableRows(*this, QStringLiteral("TModelProjectOption"), TProjectTables::ProjectOption(),
                            QStringLiteral("\"ProjectUUID\" = ?"), {core::TDalADOProvider::GUIDToParam(project.GetUUID())},
                            QStringLiteral("\"SortNum\""), [&](const QSqlRecord& row) {
                                // The class name stored in the row picks the property class, so
                                // renaming such a class would cut it off from the rows already
                                // saved. The project serves as both parent and owner.
                                auto option = core::TModelCoreMetaHelperClass::CreatePropertyByClassName(
                                    TDalProvider::VarToStr(row.value(QStringLiteral("ClassType"))), &project, &project);
                                if (GetDAL())
                                    option->SetDAL(GetDAL());
                                option->SetUUID(RowGuid(row, "UUID"));
                                ReadRow(TProjectTables::ProjectOption(), *option, row, nullptr);
                                // The option is filled before it is moved into the list. After the
                                // move the local pointer is empty and must not be used.
                                project.GetOptions()->Add(std::move(option));
                            });
    }
};

/// A loader that needs the whole domain: it finds its container there and its data-access object
/// in the manager's list by the table's class GUID (none when the list lacks it).
template <class TContainer>
class TDomainRowsLoader : public core::TModelDomainLoader {
public:
    TDomainRowsLoader(TModelPlantDomain* domain, core::TDalProvider* provider, core::TDalCoreList* dals,
                      TRowsLoaderDescriptionOf<TContainer> description, TContainer* (TModelPlantDomain::*container)() const)
        : TModelDomainLoader(domain, provider, dals)
        , FDescription(std::move(description))
        , FContainer(container)
    {}

    bool Initialize() override
    {
        if (!dynamic_cast<TModelPlantDomain*>(GetDomain()))
            RaiseLoaderModel(FDescription.LoaderClass, "TModelPlantDomain");
        SetCaption(FDescription.Caption);
        return true;
    }

    bool Execute() override
    {
        auto* domain = static_cast<TModelPlantDomain*>(GetDomain());
        TContainer* container = (domain->*FContainer)();
        if (!container)
            return false;
        core::TDalObject* dal = nullptr;
        if (GetDALList())
            for (int i = 0; i < GetDALList()->Count(); ++i)
                if (GetDALList()->Items(i)->GetUUID() == FDescription.Table->ClassGuid)
                    dal = dynamic_cast<core::TDalObject*>(GetDALList()->Items(i));
        TRowsLoaderOf<TContainer> rows(container, GetProvider(), dal, FDescription);
        return rows.Execute();
    }

private:
    TRowsLoaderDescriptionOf<TContainer> FDescription;
    TContainer* (TModelPlantDomain::*FContainer)() const;
};

/// A loader that links objects already loaded: every row of its table goes to Link. Over a
/// container (Model) or, as a domain loader, over the whole domain.
class TLinkRowsLoader : public core::TModelDomainLoader {
public:
    using TLink = std::function<void(TModelPlantDomain& domain, const QSqlRecord& row)>;

    // The table is kept as a reference and the class name as a bare pointer, so both must outlive
    // the loader. The callers pass string literals and the descriptions that TProjectTables
    // returns by reference.
    TLinkRowsLoader(TModelPlantDomain* domain, core::TDalProvider* provider, core::TDalCoreList* dals, const char* loaderClass,
                    QString caption, const TTableDescription& table, TLink link)
        : TModelDomainLoader(domain, provider, dals)
        , FLoaderClass(loaderClass)
        , FCaption(std::move(caption))
        , FTable(table)
        , FLink(std::move(link))
    {}

    bool Initialize() override
    {
        // Execute uses an unchecked static_cast on the domain, so this test has to run first.
        if (!dynamic_cast<TModelPlantDomain*>(GetDomain()))
            RaiseLoaderModel(FLoaderClass, "TModelPlantDomain");
        SetCaption(FCaption);
        return true;
    }

    bool Execute() override
    {
        auto& domain = static_cast<TModelPlantDomain&>(*GetDomain());
        // No filter and no order: Link sees the rows in whatever sequence the database returns
        // them and must not depend on it. It must also cope with rows whose objects are not
        // loaded.
        return RunTableRows(*this, QString::fromLatin1(FLoaderClass), FTable, {}, {}, {},
                            [&](const QSqlRecord& row) { FLink(domain, row); });
    }

private:
    const char* FLoaderClass;
    QString FCaption;
    const TTableDescription& FTable;
    TLink FLink;
};

// The common description for a container's table: ordered by SortNum, found by GUID in the list
// that the member pointer names, created as TObject. Callers adjust the copy they get, for
// instance by replacing the order or adding a filter or a parent lookup.
template <class TContainer, class TObject, class TList>
TRowsLoaderDescriptionOf<TContainer> Rows(const char* loaderClass, const char* expected, const QString& caption,
                                          const TTableDescription& table, TList* (TContainer::*list)())
{
    TRowsLoaderDescriptionOf<TContainer> d;
    d.Caption = caption;
    d.Table = &table;
    d.OrderBy = QStringLiteral("\"SortNum\"");
    d.LoaderClass = loaderClass;
    d.ExpectedClass = expected;
    // The member pointer is captured by value because the function object lives on in the
    // description after this call has returned.
    d.Find = [list](TModelCore& parent, const TGuid& guid) -> TModelCore* {
        // The container is the parent of a row, or its owner.
        auto* container = dynamic_cast<TContainer*>(&parent);
        if (!container)
            container = dynamic_cast<TContainer*>(parent.GetOwner());
        // A parent that neither is the container nor has it as owner yields null, the same answer
        // as for an unknown GUID.
        return container ? (container->*list)()->FindByGUID(guid) : nullptr;
    };
    d.Create = [](TModelCore& parent, TContainer& root) -> std::unique_ptr<TModelCore> {
        // The object's parent may be a plant or a device, for example, but its owner is the
        // container itself. The Find function above relies on that when it climbs from a parent to
        // the container.
        return std::make_unique<TObject>(&parent, &root);
    };
    return d;
}

/// Devices of one stored device kind (GroupType), or every device with Group -1; the parent is the
/// parent device when the row names one that is loaded, else the plant.
template <class TObject>
TRowsLoaderDescriptionOf<TModelPIM> Devices(const char* loaderClass, const QString& caption, int group, int subType = -1)
{
    // Whatever the kind of device, the same list of the container is searched and filled, so a
    // device read by one loader can be found by the next.
    auto d = Rows<TModelPIM, TObject>(loaderClass, "TModelPIM", caption, TProjectTables::Device(), &TModelPIM::GetDevices);
    // The values must follow the order of the question marks. Group 2 with subtype 1 gives
    // "GroupType" = ? AND "SubType" = ? with 2, then 1; group 2 alone gives the first condition
    // and one value. A subtype passed with a negative group has no effect.
    if (group >= 0) {
        d.Where = QStringLiteral("\"GroupType\" = ?");
        d.WhereValues = {group};
        if (subType >= 0) {
            d.Where += QStringLiteral(" AND \"SubType\" = ?");
            d.WhereValues << subType;
        }
    } else {
        // Besides the rows with -1 this leaves out those whose GroupType is NULL, since a
        // comparison with NULL is not true in SQL.
        d.Where = QStringLiteral("\"GroupType\" <> -1");
    }
    // Replaces the plain SortNum order from Rows: SortNum now ranks devices only within the same
    // plant and the same parent device.
    d.OrderBy = QStringLiteral("\"PlantUUID\", \"ParentUUID\", \"SortNum\"");
    d.ParentOfRow = [](TModelPIM& pim, const QSqlRecord& row) -> TModelCore* {
        if (TModelDevice* device = pim.GetDevices()->FindByGUID(RowGuid(row, "ParentUUID")))
            return device;
        // Null when the plant is not loaded either.
        return pim.GetPlants()->FindByGUID(RowGuid(row, "PlantUUID"));
    };
    return d;
}

/// After a profile joined its list: the kind's own columns from its detail row.
std::function<bool(TModelCore&, const QSqlDatabase&)> ReadDetailRow(const TTableDescription& detail)
{
    // The detail table is captured by reference and used much later, when rows are loaded. That
    // holds for the descriptions from TProjectTables but would not for a local one.
    return [&detail](TModelCore& object, const QSqlDatabase& connection) {
        QSqlQuery query(connection);
        if (!query.prepare(TTableStatements::Select(detail)))
            return false;
        // The object's own GUID is the key of its detail row, so it must have been set before this
        // runs.
        query.addBindValue(core::TDalADOProvider::GUIDToParam(object.GetUUID()));
        if (!query.exec())
            return false;
        // A missing detail row is no failure: the object keeps the values it has and the result is
        // true. False is kept for a statement that cannot be prepared or executed.
        if (query.next())
            ReadRow(detail, object, query.record(), nullptr);
        return true;
    };
}

/// The rate periods of the loaded tariffs, in SortNum order across all tariffs, each with its
/// catalogue link resolved in the domain's catalogue container. A period whose tariff is not
/// loaded (or names a profile of another kind) is skipped; one that is there already stays.
class TModelProfileContractRateTariffLoader : public core::TModelDomainLoader {
public:
    using TModelDomainLoader::TModelDomainLoader;

    bool Initialize() override
    {
        if (!dynamic_cast<TModelPlantDomain*>(GetDomain()))
            throw core::EModelLoaderException(
                QStringLiteral("%1.Initialize() Falsche Modelzuweisung oder ModelDomain = nil, %2 erwartet!")
                    .arg(QStringLiteral("TModelProfileContractRateTariffLoader"), QStringLiteral("TModelPlantDomain")));
        SetCaption(QStringLiteral("Profildaten für Tarife"));
        return true;
    }

    bool Execute() override
    {
        auto& domain = static_cast<TModelPlantDomain&>(*GetDomain());
        // Without a profile container there are no tariffs to attach periods to, so the loader
        // reports false before it touches the database.
        TModelPDM* pdm = domain.GetTypedPDM();
        if (!pdm)
            return false;
        const TTableDescription& table = TProjectTables::ContractRateTariff();
        // The subselect limits the rows to tariffs that have a detail row, the same condition the
        // tariff loader puts on profiles. The check in the row function is still needed, as a
        // tariff may be in the file and yet not in the container.
        return RunTableRows(*this, QStringLiteral("TModelProfileContractRateTariff"), table,
                            QStringLiteral("\"TariffUUID\" IN (SELECT \"UUID\" FROM \"PdProfileTariff\")"), {},
                            QStringLiteral("\"SortNum\""), [&](const QSqlRecord& row) {
                                // Usage and tariff profiles share one list, so a GUID alone does
                                // not prove the kind. The cast turns both a missing profile and a
                                // usage profile into null.
                                auto* tariff = dynamic_cast<TModelProfileTariff*>(
                                    pdm->GetProfiles()->FindByGUID(RowGuid(row, "TariffUUID")));
                                if (!tariff)
                                    return;
                                const TGuid guid = RowGuid(row, "UUID");
                                if (tariff->GetContractRateTariffs()->FindByGUID(guid))
                                    return;
                                // The period belongs to its tariff as parent and shares the
                                // tariff's owner.
                                auto rate = std::make_unique<TModelProfileContractRateTariff>(tariff, tariff->GetOwner());
                                rate->SetUUID(guid);
                                ReadRow(table, *rate, row, nullptr);
                                // The links are resolved while the period is still held locally,
                                // so it enters the tariff complete.
                                LinkCatalog(*rate->GetCatalogReference(), row, domain.GetTypedTIM());
                                // Ownership passes to the tariff only when the insertion succeeds.
                                // If it is refused, the unique_ptr still holds the period and
                                // deletes it on leaving the row function.
                                if (rate->InsertObject())
                                    rate.release();
                            });
    }

private:
    // Resolves two independent pairs: catalogue with system, and basis with dimension. In each
    // pair the second GUID is looked up inside the object found for the first, so the outer one
    // has to be set before the inner one. A row may fill either pair, both or neither.
    static void LinkCatalog(core::TModelComponentCatalogReference& link, const QSqlRecord& row, catalog::TModelTIM* tim)
    {
        // A domain need not have a catalogue container; the period is then kept without links.
        if (!tim)
            return;
        const TGuid catalogGuid = RowGuid(row, "CatalogUUID");
        if (!core::TModGuid::IsNull(catalogGuid)) {
            // A GUID that the container does not know sets a null catalogue. The HasCatalog test
            // below catches this before the system is looked up in it.
            link.SetCatalog(tim->GetCatalogs()->FindByGUID(catalogGuid));
            const TGuid system = RowGuid(row, "CatalogSystemUUID");
            // The downcast relies on the line above having just taken the catalogue from the
            // container's own list.
            if (link.HasCatalog() && !core::TModGuid::IsNull(system))
                link.SetContent(static_cast<catalog::TModelCatalog*>(link.GetCatalog())->GetSystems()->FindByGUID(system));
        }
        const TGuid basisGuid = RowGuid(row, "CatalogBasisUUID");
        if (!core::TModGuid::IsNull(basisGuid)) {
            // Same pattern as for the catalogue: an unknown basis leaves the dimension alone, and
            // a null dimension GUID leaves the basis without one.
            link.SetBasis(tim->GetBases()->FindByGUID(basisGuid));
            const TGuid size = RowGuid(row, "CatalogDimensionUUID");
            if (link.HasBasis() && !core::TModGuid::IsNull(size))
                link.SetDimension(static_cast<catalog::TModelCatalogBasis*>(link.GetBasis())->GetDimensions()->FindByGUID(size));
        }
    }
};

/// The links of spaces to building elements and the elements they reach, created in one pass, then
/// the elements' energy-consulting flags. Elements without a parent element come first. A link is
/// read once (found again by its GUID), an element once however many links reach it.
class TModelBuildingElementLoader : public core::TModelDomainLoader {
public:
    using TModelDomainLoader::TModelDomainLoader;

    bool Initialize() override
    {
        const QString name = QStringLiteral("TModelBuildingElementLoader");
        // The domain is tested before its building container, because the second test calls a
        // method of the domain. Each case has its own message.
        if (!GetDomain())
            throw core::EModelLoaderException(QStringLiteral("%1.Initialize() Domäne = nil!").arg(name));
        if (!GetDomain()->HasBIM())
            throw core::EModelLoaderException(
                QStringLiteral("%1.Initialize() Der Domäne wurde kein %2 zugeordnet!").arg(name, QStringLiteral("TModelBIM")));
        SetCaption(QStringLiteral("Bauteile"));
        return true;
    }

    bool Execute() override
    {
        auto* bim = dynamic_cast<TModelBIM*>(GetDomain()->GetBIM());
        if (!bim)
            return false;
        // The tables store "no reference" as the null GUID, so it is bound as an ordinary value in
        // the statements below.
        const QVariant nullGuid = core::TDalADOProvider::GUIDToParam(core::TModGuid::NullGUID());
        // Shared start of both link queries, each of which appends its own WHERE clause. Both
        // tables have a UUID column, hence the aliases ElementUUID and LinkUUID that LinkRow
        // reads. The inner join drops links whose element row does not exist.
        static const QString links = QStringLiteral(
            "SELECT \"BmElement\".\"UUID\" AS \"ElementUUID\", \"BmElement\".\"ElementType\", "
            "\"BmElementReference\".\"UUID\" AS \"LinkUUID\", \"BmElementReference\".\"Id\", \"BmElementReference\".\"SortNum\", "
            "\"BmElementReference\".\"ShortDesc\", \"BmElementReference\".\"LongDesc\", \"BmElementReference\".\"ReferenceFromUUID\", "
            "\"BmElementReference\".\"ReferenceType\", \"BmElementReference\".\"AssigmentDirectionType\", "
            "\"BmElementReference\".\"Orientation\", \"BmElementReference\".\"AdjacentType\", "
            "\"BmElementReference\".\"AdjacentTemperature\", \"BmElementReference\".\"CharacteristicLength\", "
            "\"BmElementReference\".\"CharacteristicArea\", \"BmElementReference\".\"Rsi\", \"BmElementReference\".\"Rse\" "
            "FROM \"BmElementReference\" INNER JOIN \"BmElement\" ON \"BmElementReference\".\"ReferenceToUUID\" = \"BmElement\".\"UUID\"");
        // Loading writes to the project file here. Both link queries test LocalReferenceUUID for
        // equality with the null GUID, which a NULL column never meets, so links with NULL would
        // be lost unless this update ran before them.
        bool ok = Run(QStringLiteral("Insert UUID LocalReference"),
                      QStringLiteral("UPDATE \"BmElementReference\" SET \"LocalReferenceUUID\" = ? WHERE \"LocalReferenceUUID\" IS NULL"),
                      {nullGuid}, nullptr);
        const auto link = [&](const QSqlRecord& row) { LinkRow(*bim, row); };
        // An element row without any parent GUID counts as one without parent.
        ok = Run(QStringLiteral("SelectParent.TModelBuildingElement"),
                 links + QStringLiteral(" WHERE (\"BmElement\".\"ParentUUID\" = ? OR \"BmElement\".\"ParentUUID\" IS NULL) "
                                        "AND \"BmElementReference\".\"LocalReferenceUUID\" = ?"),
                 {nullGuid, nullGuid}, link)
             && ok;
        // Run stands to the left of && on purpose of evaluation: with ok first, an earlier failure
        // would skip the statement. As written, each statement runs and a single false still makes
        // the final result false. Rows with a NULL parent do not match <> and were already taken
        // by the query before.
        ok = Run(QStringLiteral("SelectSingle.TModelBuildingElement"),
                 links + QStringLiteral(" WHERE \"BmElement\".\"ParentUUID\" <> ? AND \"BmElementReference\".\"LocalReferenceUUID\" = ?"),
                 {nullGuid, nullGuid}, link)
             && ok;
        // Has to follow both link passes, since they create the elements whose flag is set here.
        ok = Run(QStringLiteral("TADOSelectBuildingElementEnergyConsultingPropertiesCommand."
                                "TModelBuildingElementEnergyConsultingProperties"),
                 QStringLiteral("SELECT \"BmElement\".\"UUID\" AS \"ElementUUID\", \"BmElementEnergyConsulting\".\"CladdingSurface\" "
                                "FROM \"BmElement\" INNER JOIN \"BmElementEnergyConsulting\" "
                                "ON \"BmElement\".\"UUID\" = \"BmElementEnergyConsulting\".\"UUID\""),
                 {}, [&](const QSqlRecord& row) { EnergyConsultingRow(*bim, row); })
             && ok;
        return ok;
    }

private:
    /// The class GUID of the data-access object of the links, when the manager's list holds one.
    static TGuid LinkDalGuid() { return TGuid::FromString(u"{92DC8E19-30F6-403B-BAB0-6257B1720DB5}"); }

    // Gives the first entry with this GUID, or null when the list is absent, lacks the GUID, or
    // holds under it something that is not a TDalObject.
    core::TDalObject* FindDal(const TGuid& guid) const
    {
        if (core::TDalCoreList* dals = GetDALList())
            for (int i = 0; i < dals->Count(); ++i)
                if (dals->Items(i)->GetUUID() == guid)
                    return dynamic_cast<core::TDalObject*>(dals->Items(i));
        return nullptr;
    }

    /// One statement; a failing one is recorded, a row that raises ends its loop with a log line.
    bool Run(const QString& name, const QString& sql, const QVariantList& values,
             const std::function<void(const QSqlRecord&)>& row)
    {
        // Returns false both for a failing statement and for a row that raises, so Execute can
        // carry on with its next statement either way. Values are bound by position, in the order
        // of the question marks.
        QSqlQuery query(ConnectionOf(GetProvider()));
        bool prepared = query.prepare(sql);
        if (prepared) {
            for (const QVariant& v : values)
                query.addBindValue(v);
        }
        // The short circuit keeps an unprepared query from being executed, and lastError then
        // describes whichever of the two steps failed.
        if (!prepared || !query.exec()) {
            RecordLoaderFailure(*this, name + QLatin1Char(' ') + query.lastError().text());
            return false;
        }
        // The UPDATE passes nullptr, which makes an empty function object; there are no rows to
        // fetch for it.
        if (!row)
            return true;
        // The try block encloses the whole loop, not the single row. If row 3 of 10 raises, the
        // objects of rows 1 and 2 stay in the model and rows 4 to 10 are not read.
        try {
            while (query.next())
                row(query.record());
        } catch (const std::exception& e) {
            core::DalLog(QStringLiteral("%1 %2 %3").arg(QStringLiteral("TModelBuildingElementLoader"), name, QString::fromUtf8(e.what())),
                         1, 1, 0, 17);
            return false;
        }
        return true;
    }

    // Takes one joined row: finds the space, builds the link, then either attaches it to an
    // element already present or creates that element. Both objects stay in unique_ptrs until they
    // have been inserted.
    void LinkRow(TModelBIM& bim, const QSqlRecord& row)
    {
        const TGuid elementGuid = RowGuid(row, "ElementUUID");
        const TGuid linkGuid = RowGuid(row, "LinkUUID");
        const TGuid fromGuid = RowGuid(row, "ReferenceFromUUID");
        // The column does not say which kind of space it names, so zones are searched first and
        // then rooms.
        TModelSpace* space = bim.GetZones()->FindByGUID(fromGuid);
        if (!space)
            space = bim.GetRooms()->FindByGUID(fromGuid);
        // A link without its space is logged and left out; the loop goes on with the next row and
        // the pass still counts as successful.
        if (!space) {
            core::DalLogError(QStringLiteral("Bauteilreferenz für %1 nicht gefunden!").arg(fromGuid.ToString()));
            return;
        }
        // Tested before anything is created, so running the loader again adds no second link to
        // the space.
        if (space->GetElementReferences()->FindByGUID(linkGuid))
            return;
        auto link = std::make_unique<TModelBuildingElementReference>(space, &bim);
        link->SetUUID(linkGuid);
        // The data-access object is optional; without one in the manager's list the link is still
        // built from the row alone.
        if (core::TDalObject* dal = FindDal(LinkDalGuid()))
            link->SetDAL(dal);
        auto value = [&](const char* column) { return row.value(QString::fromLatin1(column)); };
        // Both numbers start from the same stored Id.
        link->SetID(TDalProvider::VarToInt(value("Id")));
        link->SetOId(TDalProvider::VarToInt(value("Id")));
        link->SetSortNum(TDalProvider::VarToInt(value("SortNum")));
        link->SetShortDescription(TDalProvider::VarToStr(value("ShortDesc")));
        link->SetLongDescription(TDalProvider::VarToStr(value("LongDesc")));
        link->GetReferenceType()->SetID(TDalProvider::VarToInt(value("ReferenceType")));
        link->GetAssignmentDirection()->SetID(TDalProvider::VarToInt(value("AssigmentDirectionType")));
        link->GetOrientation()->SetAzimuth(TDalProvider::VarToFloat(value("Orientation")));
        link->GetAdjacentType()->SetID(TDalProvider::VarToInt(value("AdjacentType")));
        link->AdjacentTemperature = TDalProvider::VarToFloat(value("AdjacentTemperature"));
        link->SetCharacteristicLength(TDalProvider::VarToFloat(value("CharacteristicLength")));
        link->SetCharacteristicArea(TDalProvider::VarToFloat(value("CharacteristicArea")));
        link->Rsi = TDalProvider::VarToFloat(value("Rsi"));
        link->Rse = TDalProvider::VarToFloat(value("Rse"));
        // This comes from the element's table, not the link's, and is needed only when the element
        // has to be created below.
        const int elementType = TDalProvider::VarToInt(value("ElementType"));

        // A wall between two spaces has two link rows. The first creates the wall; the second
        // arrives here, finds it by GUID and only adds its link.
        if (TModelBuildingElement* element = bim.GetBuildingElements()->FindByGUID(elementGuid)) {
            // The target is set before the link is inserted, so the link never joins its space
            // without an element.
            link->SetReferenceTo(element);
            link->InsertObject();
            link.release();
            return;
        }
        // The element's own data access reads its row when the manager's list holds one.
        std::unique_ptr<TModelBuildingElement> element =
            FindDal(TBuildingElementHelperClass::ElementDalGuid())
                ? TBuildingElementHelperClass::CreateElementByID(elementType, link.get(), GetDALList(), &bim)
                : std::make_unique<TModelBuildingElement>(link.get(), &bim);
        // The GUID comes before Load because rows are named by it. Without data access no element
        // row is read, and the kind from the joined row is all that is set besides the GUID.
        element->SetUUID(elementGuid);
        if (element->HasDAL())
            element->Load();
        else
            element->GetElementType()->SetID(elementType);
        // The element joins the container; the link joins its space and the element.
        element->InsertObject();
        // Released only after the insertion. If Load raises, both objects are still held locally
        // and are destroyed in reverse order: first the element, then the link it was given as its
        // parent.
        link.release();
        element.release();
    }

    // The query returns every element that has an energy-consulting row, while the container holds
    // only elements reached through a link. An element without a link therefore ends in the log
    // and does not fail the loader.
    static void EnergyConsultingRow(TModelBIM& bim, const QSqlRecord& row)
    {
        const TGuid guid = RowGuid(row, "ElementUUID");
        if (TModelBuildingElement* element = bim.GetBuildingElements()->FindByGUID(guid))
            element->GetEnergyConsultingProperties()->SetCladdingSurface(
                TDalProvider::VarToBool(row.value(QStringLiteral("CladdingSurface"))));
        else
            core::DalLogError(QStringLiteral("Eigenschaften Tarnwick für Bauteil %1 nicht gefunden!").arg(guid.ToString()));
    }
};

} // namespace

// Fills the manager's list; the sequence of the Add calls is the loading sequence the lookups
// depend on. Loaders get containers and functions here, and the rows are read later, in Execute.
// When adding a table, place it after those whose objects its rows name.
void TDalADOWPManager::InitLoaderList()
{
    // The base class sets up its part before this method fetches the list and appends to it.
    TDalWPManager::InitLoaderList();
    core::TModelLoaderList& loaders = *GetLoaders();
    TModelPlantDomain* domain = GetDomain();
    core::TDalProvider* provider = GetProvider();
    // Always throws, so the code after a failed container test is not reached and may use the
    // container directly. Loaders added before the exception remain in the list. The catalogue
    // container is the exception among them: if it is missing, its loaders are simply left out.
    auto raise = [this](const char* container) {
        throw core::EDalCoreInitializeException(
            QStringLiteral("%1.InitLoaderList() %2 = nil!").arg(core::ClassNameOf(this), QString::fromLatin1(container)));
    };

    // 1, 2: the project row before its options.
    loaders.Add(std::make_unique<TModelProjectLoader>(GetProject(), provider, nullptr));
    // Its filter needs the GUID that the loader before it reads.
    loaders.Add(std::make_unique<TModelProjectOptionLoader>(GetProject(), provider, nullptr));

    // 3-24: the project's catalogue tables, without the storage and combined heat-and-power ones.
    if (domain->HasTIM())
        AddCatalogLoaders(loaders, domain->GetTypedTIM(), provider, [](const TTableDescription&) { return nullptr; }, false);

    // 25-27: profiles; the tariffs before their rate periods.
    if (!domain->HasPDM())
        raise("PDM");
    {
        TModelPDM* pdm = domain->GetTypedPDM();
        // A profile is loaded only with its kind's own row (its detail table joined by UUID).
        auto usage = Rows<TModelPDM, TModelProfileUsage>("TModelProfileUsageLoader", "TModelPDM",
                                                         QStringLiteral("Profildaten für Nutzungen"), TProjectTables::Profile(),
                                                         &TModelPDM::GetProfiles);
        // Both profile kinds live in one table, so the type has to be filtered. The subselect also
        // demands a detail row: a profile marked as usage but absent from PdProfileUsage is not
        // loaded.
        usage.Where = QStringLiteral("\"ProfileType\" = ? AND \"UUID\" IN (SELECT \"UUID\" FROM \"PdProfileUsage\")");
        usage.WhereValues = {int(pitUsage)};
        // The common columns come from the profile row; this then reads the kind's own columns by
        // the GUID of the profile just inserted.
        usage.AfterInsert = ReadDetailRow(TProjectTables::ProfileUsage());
        loaders.Add(std::make_unique<TRowsLoaderOf<TModelPDM>>(pdm, provider, nullptr, usage));
        auto tariff = Rows<TModelPDM, TModelProfileTariff>("TModelProfileTariffLoader", "TModelPDM",
                                                           QStringLiteral("Profildaten für Tarife"), TProjectTables::Profile(),
                                                           &TModelPDM::GetProfiles);
        // The same two conditions for tariffs, so one profile row cannot match both loaders: its
        // ProfileType equals only one of the two values.
        tariff.Where = QStringLiteral("\"ProfileType\" = ? AND \"UUID\" IN (SELECT \"UUID\" FROM \"PdProfileTariff\")");
        tariff.WhereValues = {int(pitTariff)};
        tariff.AfterInsert = ReadDetailRow(TProjectTables::ProfileTariff());
        loaders.Add(std::make_unique<TRowsLoaderOf<TModelPDM>>(pdm, provider, nullptr, tariff));
        // Takes the domain instead of a container because it reaches into two: the tariffs among
        // the profiles and the catalogues.
        loaders.Add(std::make_unique<TModelProfileContractRateTariffLoader>(domain, provider, GetDALs()));
    }

    // 28-30: buildings, zones, then the elements that link to them.
    if (!domain->HasBIM())
        raise("BIM");
    {
        TModelBIM* bim = domain->GetTypedBIM();
        loaders.Add(std::make_unique<TRowsLoaderOf<TModelBIM>>(
            bim, provider, nullptr,
            Rows<TModelBIM, TModelBuilding>(" TModelBuildingLoader", "TModelBIM", QStringLiteral("Gebäude"),
                                            TProjectTables::Building(), &TModelBIM::GetBuildings)));
        auto zones = Rows<TModelBIM, TModelZone>("TModelZoneLoader", "TModelBIM", QStringLiteral("Zonen"), TProjectTables::Zone(),
                                                 &TModelBIM::GetZones);
        // Groups the zones by container and parent, so that SortNum ranks only zones under the
        // same parent.
        zones.OrderBy = QStringLiteral("\"BIMUUID\", \"ParentUUID\", \"SortNum\"");
        // The container when the row names it (or nothing), else a building, else a storey; a row
        // whose parent is not loaded is skipped with a log line.
        zones.ParentOfRow = [](TModelBIM& root, const QSqlRecord& row) -> TModelCore* {
            // Example: a row with ParentUUID A and BIMUUID A hangs directly on the container, as
            // does one with a null parent. A row with ParentUUID B goes on to the search among
            // buildings, then storeys.
            const TGuid parent = RowGuid(row, "ParentUUID");
            if (core::TModGuid::IsNull(parent) || parent == RowGuid(row, "BIMUUID"))
                return &root;
            if (TModelCore* building = root.GetBuildings()->FindByGUID(parent))
                return building;
            if (TModelCore* floor = root.GetFloors()->FindByGUID(parent))
                return floor;
            core::DalLogError(QStringLiteral("%1 %2 - Parent für die Zone %3 konnte nicht ermittelt werden!")
                                  .arg(QStringLiteral("TADOSelectSingleZoneCommand"), QStringLiteral("SelectSingle.TModelZone"),
                                       RowGuid(row, "UUID").ToString()));
            return nullptr;
        };
        loaders.Add(std::make_unique<TRowsLoaderOf<TModelBIM>>(bim, provider, nullptr, zones));
        // Added after the zones because a link whose space is not found is dropped for good in
        // that run.
        loaders.Add(std::make_unique<TModelBuildingElementLoader>(domain, provider, GetDALs()));
    }

    // 31-33: contacts, their connections and addresses.
    if (!domain->HasCIM())
        raise("CIM");
    {
        TModelCIM* cim = domain->GetTypedCIM();
        loaders.Add(std::make_unique<TRowsLoaderOf<TModelCIM>>(
            cim, provider, nullptr,
            Rows<TModelCIM, TModelContact>("TModelContactLoader", "TModelCIM", QStringLiteral("Kontakte"),
                                           TProjectTables::Contact(), &TModelCIM::GetContacts)));
        // Connections and addresses differ from the tables above: their rows name a contact in
        // ContactUUID and are kept in that contact's list, not in one of the container. The lambda
        // takes what varies, the factory and the list accessor.
        auto child = [&](const char* loaderClass, const QString& caption, const TTableDescription& table, auto make, auto list) {
            TRowsLoaderDescriptionOf<TModelCIM> d;
            d.Caption = caption;
            d.Table = &table;
            d.OrderBy = QStringLiteral("\"SortNum\"");
            d.LoaderClass = loaderClass;
            d.ExpectedClass = "TModelCIM";
            d.ParentColumn = "ContactUUID";
            // Contacts must be loaded by then; a contact that is not in the container gives null.
            d.FindParent = [](TModelCIM& root, const TGuid& guid) -> TModelCore* { return root.GetContacts()->FindByGUID(guid); };
            // The accessor is captured by value, since the description is used after this lambda
            // and the whole method have ended. The cast holds because FindParent above returns
            // contacts only.
            d.Find = [list](TModelCore& parent, const TGuid& guid) -> TModelCore* {
                return (static_cast<TModelContact&>(parent).*list)()->FindByGUID(guid);
            };
            d.Create = make;
            loaders.Add(std::make_unique<TRowsLoaderOf<TModelCIM>>(cim, provider, nullptr, d));
        };
        child("TModelConnectLoader", QStringLiteral("Verbindungen"), TProjectTables::Connect(),
              [](TModelCore& parent, TModelCIM& root) -> std::unique_ptr<TModelCore> {
                  return std::make_unique<TModelConnect>(&parent, &root);
              },
              &TModelContact::GetConnects);
        child("TModelAddressLoader", QStringLiteral("Adressen"), TProjectTables::Address(),
              [](TModelCore& parent, TModelCIM& root) -> std::unique_ptr<TModelCore> {
                  return std::make_unique<TModelAddress>(&parent, &root);
              },
              &TModelContact::GetAddresses);
    }

    // 34: sites.
    if (!domain->HasSIM())
        raise("SIM");
    loaders.Add(std::make_unique<TRowsLoaderOf<TModelSIM>>(
        domain->GetTypedSIM(), provider, nullptr,
        Rows<TModelSIM, TModelSite>("TModelSiteLoader", "TModelSIM", QStringLiteral("Standorte"), TProjectTables::Site(),
                                    &TModelSIM::GetSites)));

    // 35-53: plants and environments first, then what refers to them, connections last.
    if (!domain->HasPIM())
        raise("PIM");
    TModelPIM* pim = domain->GetTypedPIM();
    // The common end of the plant tables; each call appends one loader, so the order of the calls
    // below is the loading order.
    auto add = [&](const TRowsLoaderDescriptionOf<TModelPIM>& d) {
        loaders.Add(std::make_unique<TRowsLoaderOf<TModelPIM>>(pim, provider, nullptr, d));
    };
    add(Rows<TModelPIM, TModelPlant>("TModelPlantLoader", "TModelPIM", QStringLiteral("Anlagen"), TProjectTables::Plant(),
                                     &TModelPIM::GetPlants));
    // Plants and environments stand at the head since the parent functions further down look up
    // plants by GUID.
    add(Rows<TModelPIM, TModelPlantEnvironment>("TModelPlantEnvironmentLoader", "TModelPIM", QStringLiteral("Aufstellorte"),
                                                TProjectTables::Environment(), &TModelPIM::GetPlantEnvironments));
    {
        auto control = Rows<TModelPIM, TModelHeatPumpControl>("TModelHeatPumpControlLoader", "TModelPIM",
                                                               QStringLiteral("Wärmepumpenregelung"), TProjectTables::Control(),
                                                               &TModelPIM::GetControls);
        // The control table is read for heat-pump controls only; rows with another GroupType are
        // not selected.
        control.Where = QStringLiteral("\"GroupType\" = ?");
        control.WhereValues = {int(pccHeatPump)};
        add(control);
    }
    {
        auto pipelines = Rows<TModelPIM, TModelPipeline>("TModelPipelineLoader", "TModelPIM", QStringLiteral("Teilstrecken"),
                                                         TProjectTables::Pipeline(), &TModelPIM::GetPipelines);
        // A pipeline hangs on the plant its row names, and the function returns null when that
        // plant is not loaded.
        pipelines.ParentOfRow = [](TModelPIM& root, const QSqlRecord& row) -> TModelCore* {
            return root.GetPlants()->FindByGUID(RowGuid(row, "PlantUUID"));
        };
        add(pipelines);
    }
    add(Devices<TModelCircuit>("TModelCircuitLoader", QStringLiteral("Heizkreise"), pdtCircuit));
    add(Devices<TModelGroundCollector>("TModelGroundCollectorLoader", QStringLiteral("Erdkollektoren"), pdtCollector));
    // Heat generators share one GroupType and are told apart by SubType, so each special class
    // needs both values.
    add(Devices<TModelHeatPump>("TModelHeatPumpLoader", QStringLiteral("Wärmepumpen"), pdtHeatGenerator, phgHeatPump));
    add(Devices<TModelRadiator>("TModelRadiatorLoader", QStringLiteral("Heizkörper"), pdtRadiator));
    add(Devices<TModelHeatingBoiler>("TModelHeatingBoilerLoader", QStringLiteral("Heizkessel"), pdtHeatGenerator, phgHeatingBoiler));
    add(Devices<TModelBlockTypeThermalPowerStation>("TModelBlockTypeThermalPowerStationLoader", QStringLiteral("Blockheizkraftwerke"),
                                                    pdtHeatGenerator, phgBlockTypeThermalPowerStation));
    add(Devices<TModelStorage>("TModelStorageLoader", QStringLiteral("Speicher"), pdtStorage));
    add(Devices<TModelWell>("TModelWellLoader", QStringLiteral("Brunnenanlagen"), pdtWell));
    // Without a subtype this filter also matches heat pumps, boilers and block-type stations. It
    // therefore has to stay behind their loaders: placed earlier, it would meet those rows first
    // and offer them the general class.
    add(Devices<TModelHeatingGenerator>("TModelHeatingGeneratorLoader", QStringLiteral("Wärmeerzeuger"), pdtHeatGenerator));
    // The widest filter comes last of the device loaders for the same reason. Its -1 is not a
    // stored kind to look for but asks for every row whose GroupType is something other than -1.
    add(Devices<TModelDevice>("TModelDeviceLoader", QStringLiteral("Apparate"), -1));
    {
        auto units = Rows<TModelPIM, TModelDeviceUnit>("TModelDeviceUnitLoader", "TModelPIM", QStringLiteral("Baugruppen"),
                                                       TProjectTables::DeviceUnit(), &TModelPIM::GetDeviceUnits);
        // Rows marked -1 are left out, as with the devices, and so are rows with a NULL GroupType.
        units.Where = QStringLiteral("\"GroupType\" <> -1");
        units.ParentOfRow = [](TModelPIM& root, const QSqlRecord& row) -> TModelCore* {
            return root.GetPlants()->FindByGUID(RowGuid(row, "PlantUUID"));
        };
        // The stored kind decides the class of the unit.
        units.CreateOfRow = [](TModelCore& parent, TModelPIM& root, const QSqlRecord& row) -> std::unique_ptr<TModelCore> {
            // The stored number is a code, so it goes through CodeToValue first and is not cast to
            // the enumeration directly.
            return TModelDeviceUnitHelperClass::CreateDeviceUnit(
                TDeviceUnitEnum::CodeToValue(TDalProvider::VarToInt(row.value(QStringLiteral("GroupType")))), &parent, &root);
        };
        add(units);
    }
    // Memberships of devices in units, recorded on both sides once each.
    loaders.Add(std::make_unique<TLinkRowsLoader>(
        domain, provider, GetDALs(), "TModelDeviceUnitReferenceLoader", QStringLiteral("Baugruppenzuordnung"),
        TProjectTables::DeviceUnitReference(), [](TModelPlantDomain& d, const QSqlRecord& row) {
            // The UUID column of this table names the unit and ReferenceToUUID the device. If
            // either one is not loaded the row has no effect and is not logged.
            TModelPIM* plant = d.GetTypedPIM();
            TModelDeviceUnit* unit = plant->GetDeviceUnits()->FindByGUID(RowGuid(row, "UUID"));
            TModelDevice* device = plant->GetDevices()->FindByGUID(RowGuid(row, "ReferenceToUUID"));
            if (unit && device)
                unit->AddElement(device);
        }));
    // Runs after profiles and devices, whose lists it joins. Here the UUID column names the
    // profile, so many rows may share it, one for each device that uses the profile.
    loaders.Add(std::make_unique<TLinkRowsLoader>(
        domain, provider, GetDALs(), "TModelDeviceProfileReferenceLoader", QStringLiteral("Zuordnung der Profile"),
        TProjectTables::ProfileReference(), [](TModelPlantDomain& d, const QSqlRecord& row) {
            TModelProfile* profile = d.GetTypedPDM() ? d.GetTypedPDM()->GetProfiles()->FindByGUID(RowGuid(row, "UUID")) : nullptr;
            TModelDevice* device = d.GetTypedPIM()->GetDevices()->FindByGUID(RowGuid(row, "ReferenceToUUID"));
            // The GUID test keeps the profile from appearing twice in a device's list, whether
            // through a repeated row or a second run.
            if (profile && device && !device->GetProfiles()->FindByGUID(profile->GetUUID()))
                device->GetProfiles()->Add(profile);
        }));
    // Reads the device table a second time, now only for its catalogue columns. By then the
    // devices of all kinds are in one list, so a single loader serves them all.
    loaders.Add(std::make_unique<TLinkRowsLoader>(
        domain, provider, GetDALs(), "TModelDeviceCatalogReferenceLoader", QStringLiteral("Zuordung der Katalogdaten"),
        TProjectTables::Device(), [](TModelPlantDomain& d, const QSqlRecord& row) {
            TModelDevice* device = d.GetTypedPIM()->GetDevices()->FindByGUID(RowGuid(row, "UUID"));
            catalog::TModelTIM* tim = d.GetTypedTIM();
            // Also ends here when the domain has no catalogue container; the devices then keep
            // their catalogue reference unchanged.
            if (!device || !tim)
                return;
            catalog::TModelCatalogBasis* basis = tim->GetBases()->FindByGUID(RowGuid(row, "CatalogBasisUUID"));
            if (!basis)
                return;
            // The basis is set even when its dimension is unknown. The dimension is searched only
            // inside this basis, so a size belonging to another one is not accepted.
            device->GetCatalogReference()->SetBasis(basis);
            if (TModelCore* size = basis->GetDimensions()->FindByGUID(RowGuid(row, "CatalogDimensionUUID")))
                device->GetCatalogReference()->SetDimension(size);
        }));
    {
        auto connections = Rows<TModelPIM, TModelPlantElementConnection>(
            "TModelPlantElementConnectionLoader", "TModelPIM", QStringLiteral("Verbindungen"), TProjectTables::Connection(),
            &TModelPIM::GetPlantElementConnections);
        // ElementUUID does not tell which kind of element it names, so devices, pipelines and
        // fittings are tried in turn. This is why connections are added after the loaders for
        // devices and pipelines.
        connections.ParentOfRow = [](TModelPIM& root, const QSqlRecord& row) -> TModelCore* {
            const TGuid element = RowGuid(row, "ElementUUID");
            if (TModelCore* device = root.GetDevices()->FindByGUID(element))
                return device;
            if (TModelCore* pipeline = root.GetPipelines()->FindByGUID(element))
                return pipeline;
            // The last candidate: if no fitting matches either, the parent is null.
            return root.GetFittings()->FindByGUID(element);
        };
        add(connections);
    }
}

// Reads one INI value with every string held to 255 characters, the arguments as well as the
// result. The default stands in for a value that is empty or blank.
QString ReadIniShortString(const QString& section, const QString& ident, const QString& defaultValue,
                           const QString& fileName)
{
    constexpr int ShortStringLength = 255;
    // Cut once and used twice, as the default for the read and as the replacement below. A default
    // of 300 characters thus comes back as its first 255 either way.
    const QString fallback = defaultValue.left(ShortStringLength);
    const QString value = environment::TIniFile(fileName)
                              .ReadString(section.left(ShortStringLength), ident.left(ShortStringLength), fallback)
                              .left(ShortStringLength);
    // Trimming serves the test only. A value of three spaces gives the default, while " a " is
    // returned with its spaces.
    return value.trimmed().isEmpty() ? fallback : value;
}

} // namespace projectdb
