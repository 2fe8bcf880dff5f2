#pragma once

// One engine for the tables of a catalogue database: a table is a description (name, columns with
// the model property each reads and writes, key columns, the rule for new record numbers, the
// cascade of a delete), and one data-access class runs the five statements of any description.
// Two loader templates fill a catalogue root: one creates objects from the rows of a table (found
// again by their UId, so a second load adds nothing twice), one links objects that are loaded.
// Statements are built from the description's constant names with every value bound.

#include "dalObject.h"
#include "dalObjectList.h"
#include "modLoader.h"
#include "modTIM.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QVariant>

#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace catalogdb {

enum TColumnKind : std::uint8_t { ckInt, ckFloat, ckText, ckGuid, ckDateTime, ckBool };

/// How a column takes part: read into the model, written from it, and whether it is a key of the
/// row (a key is written on insert and names the row in every WHERE).
/// A written column flagged cuKeepOnNull keeps its stored value when the model has none for it.
enum TColumnUse : std::uint8_t { cuRead = 1, cuWrite = 2, cuBoth = 3, cuKey = 4 | 2, cuKeepOnNull = 8 };

using TColumnGetter = std::function<QVariant(core::TModelCore& model)>;
using TColumnSetter = std::function<void(core::TModelCore& model, const QVariant& value, catalog::TModelTIM* root)>;

struct TTableColumn {
    const char* Name;
    TColumnKind Kind;
    std::uint8_t Use;
    TColumnGetter Get;
    TColumnSetter Set;
};

enum TNewIdRule : std::uint8_t {
    nirMaxOIdPlus1,      // highest OId + 1, 1 for an empty table
    nirRowCountPlus1,    // number of rows + 1
    nirMaxSortNumPlus1,  // highest SortNum + 1
    nirCounterOrMax,     // the larger of highest OId + 1 and the data-access object's counter
    nirCounterOrMaxAsId, // the same, also set as the model's ID
    nirLastIdOrMax,      // the larger of highest OId + 1 and the number the counter handed out last
    nirNone              // the class check only; 0
};

/// A column of a point table, read from the point.
struct TPointColumn {
    const char* Name;
    TColumnKind Kind;
    std::function<QVariant(const core::TModelBase& point)> Get;
};

/// The points a record owns (performance points of a size's technical data), written only: each
/// insert of the record inserts its points after it, one row per point in list order, keyed by
/// the record's size ("DimensionUId"); the points have no stamps, so both stamp columns take the
/// time of writing.
struct TPointTable {
    const char* Table = nullptr;
    std::vector<TPointColumn> Columns;
    std::function<std::vector<const core::TModelBase*>(core::TModelCore& record)> Points;
};

/// A column of a link table beside its two keys, read from the target and the referring object.
struct TLinkColumn {
    const char* Name;
    TColumnKind Kind;
    std::function<QVariant(core::TModelCore& target, core::TModelCore& object)> Get;
    /// Written by the insert only (an update of a link rewrites the other columns).
    bool InsertOnly = false;
};

/// A link table between objects of a table (the target: a media entry, an article) and the
/// objects that refer to them (sizes, building components): one row per link, the referring
/// object's GUID in ObjectColumn and the target's in TargetColumn.
struct TLinkTable {
    const char* Table = nullptr;
    const char* ObjectColumn = nullptr;
    const char* TargetColumn = nullptr;
    std::vector<TLinkColumn> Columns;
    /// The report code of a failing link insert.
    int InsertReportCode = 13;
};

struct TTableDescription {
    const char* Table;
    core::TGuid ClassGuid;
    /// The model class every operation requires (the class or a subclass).
    const std::type_info* ModelType;
    std::function<bool(const core::TModelBase*)> Accepts;
    std::vector<TTableColumn> Columns;
    TNewIdRule NewIdRule = nirMaxOIdPlus1;
    /// Runs before the row is deleted (children that go with the object).
    std::function<void(core::TModelCore& model)> DeleteCascade;
    /// The column that names a row (its GUID) and the one the record numbers come from: the
    /// catalogue tables use "UId" and "OId", the project tables "UUID" and "Id".
    const char* KeyColumn = "UId";
    const char* IdColumn = "OId";
    /// Statements are named after the model's short description instead of its caption.
    bool NameByShortDescription = false;
    /// Points written with each insert; none when its Table is not set.
    TPointTable Points;
    /// The links of the table's objects; none when its Table is not set. A delete of an object
    /// removes its links in the same transaction.
    TLinkTable Links;
};

/// Requires a model of class T.
template <class T>
void RequireModel(TTableDescription& description)
{
    description.ModelType = &typeid(T);
    description.Accepts = [](const core::TModelBase* model) { return dynamic_cast<const T*>(model) != nullptr; };
}

/// Stored form of a value of the kind (GUIDs as braced text, date-times as day numbers, booleans -1/0).
QVariant ToParam(TColumnKind kind, const QVariant& value);

/// The statements of a description, built from its constant names.
struct TTableStatements {
    static QString Select(const TTableDescription& table);
    static QString SelectAll(const TTableDescription& table, const QString& where, const QString& orderBy);
    static QString Update(const TTableDescription& table);
    static QString Insert(const TTableDescription& table);
    static QString Delete(const TTableDescription& table);
    static QString NewID(const TTableDescription& table);
};

/// Copies the row of Record into Model through the description's readable columns; a column the
/// row lacks is left alone.
void ReadRow(const TTableDescription& table, core::TModelCore& model, const QSqlRecord& record,
             catalog::TModelTIM* root);

/// The data-access object of one table. Every operation first checks the model (none: the base's
/// exception; another class: EDalCoreCastException), then runs its statement; a failing statement
/// becomes a report (12 delete, 13 insert, 14 save, 15 load, 16 new id), a log line and false.
class TDalADOCatalogTable : public core::TDalObject {
public:
    TDalADOCatalogTable(core::TDalProvider* provider, const TTableDescription& table);

    bool Load(core::TModelCore* model) override;
    bool Delete(core::TModelCore* model) override;
    bool Save(core::TModelCore* model) override;
    bool Insert(core::TModelCore* model) override;
    /// Sets the new number as the model's ID and answers it; the model's unchanged ID on failure.
    int32_t NewID(core::TModelCore* model) override;

    /// Writes the points of Record (the description's point table): false for a record without
    /// points; otherwise true when the last point was written. A failing point is logged, the
    /// others are still written.
    bool InsertPoints(core::TModelCore& record);

    // The links of the description's link table between Target (an object of this table) and
    // Object. Either object missing raises the operation's exception ("Model or ModelReference =
    // nil"), a target of another class EDalCoreCastException. A failing statement becomes a report
    // (15 load, 12 delete, 14 save, the table's code for an insert), a log line and false.
    /// Reads the targets Object links to: each that Find answers is handed to Add (rows naming
    /// targets Find does not know are skipped).
    bool LoadLinks(core::TModelCore* target, core::TModelCore* object,
                   const std::function<core::TModelCore*(const core::TGuid& guid)>& find,
                   const std::function<void(core::TModelCore& found)>& add);
    bool DeleteLink(core::TModelCore* target, core::TModelCore* object);
    bool SaveLink(core::TModelCore* target, core::TModelCore* object);
    bool InsertLink(core::TModelCore* target, core::TModelCore* object);

    const TTableDescription& GetTable() const { return FTable; }
    QSqlDatabase Connection() const;

protected:
    void CheckClass(core::TModelCore* model) const;

private:
    /// The name of a statement on Model: the operation and the model's caption (its short
    /// description where the description asks for it).
    QString CommandName(const QString& operation, const core::TModelBase& model) const;
    /// Deletes the row and its links in one transaction; a failure rolls both back.
    bool DeleteWithLinks(core::TModelCore& model);
    bool RunLink(const QString& operation, const QString& sql, const QVariantList& values, int code,
                 core::TModelCore& target);
    bool Run(const QString& operation, const QString& sql, const QVariantList& values, core::TModelCore& model);
    QVariantList Values(core::TModelCore& model, bool withKeys, bool keysLast) const;
    QVariantList KeyValues(core::TModelCore& model) const;

    const TTableDescription& FTable;
};

/// The list data-access object of a table: the generic list machinery under its own class GUID.
class TDalCatalogTableList : public core::TDalObjectList {
public:
    TDalCatalogTableList(core::TDalProvider* provider, core::TDalObject* item, const core::TGuid& classGuid);
};

/// A loader that links loaded objects: runs one statement and hands each row to Link.
struct TLinkLoaderDescription {
    QString Caption;
    QString Sql;
    QVariantList Values;
    std::function<void(catalog::TModelTIM& root, const QSqlRecord& row)> Link;
};

/// A loader that creates objects from the rows of one table, below a root of class TRoot (the
/// catalogue root, or a container of the project model).
template <class TRoot>
struct TRowsLoaderDescriptionOf {
    QString Caption;
    const TTableDescription* Table = nullptr;
    /// Filter and order of the select; constants with ? for the values.
    QString Where;
    QVariantList WhereValues;
    QString OrderBy;
    /// The column that names the parent of a row, and how it is found; none: the root is the parent.
    const char* ParentColumn = nullptr;
    std::function<core::TModelCore*(TRoot& root, const core::TGuid& guid)> FindParent;
    /// Where the parent depends on more than one column: the parent of the row (none: skipped).
    std::function<core::TModelCore*(TRoot& root, const QSqlRecord& row)> ParentOfRow;
    /// The object of the row already under Parent, or none.
    std::function<core::TModelCore*(core::TModelCore& parent, const core::TGuid& guid)> Find;
    std::function<std::unique_ptr<core::TModelCore>(core::TModelCore& parent, TRoot& root)> Create;
    /// Where the class of the object depends on the row: used instead of Create.
    std::function<std::unique_ptr<core::TModelCore>(core::TModelCore& parent, TRoot& root, const QSqlRecord& row)> CreateOfRow;
    /// Runs after a new object has joined its list (points read with it).
    std::function<bool(core::TModelCore& object, const QSqlDatabase& connection)> AfterInsert;
    /// Set for loaders that refuse a model of another class in Initialize: the loader's and the
    /// expected class name of the message.
    const char* LoaderClass = nullptr;
    const char* ExpectedClass = nullptr;
    /// Run after the rows, in order, each whether or not the one before failed (links of the
    /// objects just made to objects loaded before); catalogue roots only.
    std::vector<TLinkLoaderDescription> Links;
};
using TRowsLoaderDescription = TRowsLoaderDescriptionOf<catalog::TModelTIM>;

/// The connection of a provider that is an SQLite provider; an invalid handle otherwise.
QSqlDatabase ConnectionOf(core::TDalProvider* provider);

/// Runs the select of Table on the loader's connection and hands every row to Row; a failing
/// statement, or a row that raises, becomes a report of code 15 and a log line, and false.
bool RunTableRows(core::TModelLoader& loader, const QString& caption, const TTableDescription& table,
                  const QString& where, const QVariantList& values, const QString& orderBy,
                  const std::function<void(const QSqlRecord&)>& row);
/// Runs the statement of Link on the loader's connection and hands each row to it; a failure
/// becomes a report of code 15 and a log line, and false.
bool RunLinks(core::TModelLoader& loader, catalog::TModelTIM& root, const TLinkLoaderDescription& link);
/// EModelLoaderException "%s.Initialize() Falsche Modelzuweisung oder Model = nil, %s erwartet!".
[[noreturn]] void RaiseLoaderModel(const char* loaderClass, const char* expectedClass);

template <class TRoot>
class TRowsLoaderOf : public core::TModelLoader {
public:
    TRowsLoaderOf(TRoot* root, core::TDalProvider* provider, core::TDalObject* dal,
                  const TRowsLoaderDescriptionOf<TRoot>& description)
        : TModelLoader(root, provider, dal)
        , FDescription(description)
    {}

    bool Initialize() override
    {
        if (FDescription.LoaderClass && !dynamic_cast<TRoot*>(GetModel()))
            RaiseLoaderModel(FDescription.LoaderClass, FDescription.ExpectedClass);
        SetCaption(FDescription.Caption);
        return true;
    }

    /// Find or create: a row whose object is there already is skipped.
    bool Execute() override
    {
        auto* root = dynamic_cast<TRoot*>(GetModel());
        if (!root)
            RaiseLoaderModel(FDescription.Caption.toUtf8().constData(), typeid(TRoot).name());
        const TTableDescription& table = *FDescription.Table;
        bool ok = RunTableRows(*this, FDescription.Caption, table, FDescription.Where, FDescription.WhereValues,
                            FDescription.OrderBy, [&](const QSqlRecord& record) {
                                core::TModelCore* parent = root;
                                if (FDescription.ParentOfRow) {
                                    parent = FDescription.ParentOfRow(*root, record);
                                    if (!parent)
                                        return;
                                } else if (FDescription.ParentColumn) {
                                    parent = FDescription.FindParent(
                                        *root, core::TDalProvider::VarToGUID(
                                                   record.value(QString::fromLatin1(FDescription.ParentColumn))));
                                    if (!parent)
                                        return;
                                }
                                const core::TGuid guid =
                                    core::TDalProvider::VarToGUID(record.value(QString::fromLatin1(table.KeyColumn)));
                                if (FDescription.Find(*parent, guid))
                                    return;
                                std::unique_ptr<core::TModelCore> object =
                                    FDescription.CreateOfRow ? FDescription.CreateOfRow(*parent, *root, record)
                                                             : FDescription.Create(*parent, *root);
                                object->SetUUID(guid);
                                if (GetDAL())
                                    object->SetDAL(GetDAL());
                                ReadRow(table, *object, record, SetterRoot(root));
                                if (!object->InsertObject())
                                    return;
                                core::TModelCore* inserted = object.release();
                                if (FDescription.AfterInsert)
                                    FDescription.AfterInsert(*inserted, ConnectionOf(GetProvider()));
                            });
        if constexpr (std::is_base_of_v<catalog::TModelTIM, TRoot>)
            for (const TLinkLoaderDescription& link : FDescription.Links)
                ok = RunLinks(*this, *root, link) && ok;
        return ok;
    }

private:
    static catalog::TModelTIM* SetterRoot(TRoot* root)
    {
        if constexpr (std::is_base_of_v<catalog::TModelTIM, TRoot>)
            return root;
        else
            return nullptr;
    }

    TRowsLoaderDescriptionOf<TRoot> FDescription;
};
using TCatalogRowsLoader = TRowsLoaderOf<catalog::TModelTIM>;


class TCatalogLinkLoader : public core::TModelLoader {
public:
    TCatalogLinkLoader(catalog::TModelTIM* root, core::TDalProvider* provider, core::TDalObject* dal,
                       TLinkLoaderDescription description);
    bool Initialize() override;
    bool Execute() override;

private:
    TLinkLoaderDescription FDescription;
};

/// A GUID constant of the code (class GUIDs).
core::TGuid GuidOf(const char16_t* text);

/// Records a loader's failure on its DAL (when it has one) as a report of code 15 and logs it.
void RecordLoaderFailure(core::TModelLoader& loader, const QString& text);

} // namespace catalogdb
