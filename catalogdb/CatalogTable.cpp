/*
 * Maps catalogue models to database rows by means of table descriptions, so one data-access class
 * can serve many tables. A description yields the SQL text, and the same column order yields the
 * bound values; the two must always be walked alike, because parameters are matched by position.
 * Statements run as commands whose errors are added to the reports and turned into a false result,
 * while wrong classes and missing link partners raise exceptions. The loaders at the end read many
 * rows or links at once and pass them to callbacks.
 */
#include "CatalogTable.h"

#include "ADODMLCommand.h"
#include "ADOHelper.h"
#include "Numbers.h"
#include "dalADOProvider.h"
#include "modException.h"
#include "modUtils.h"

#include <QDateTime>
#include <QSqlQuery>

namespace catalogdb {

using core::TModelCore;

namespace {

// Column and table names cannot be bound as parameters, so they are quoted here and placed in the
// SQL text.
QString Quoted(const char* name)
{
    return environment::QuoteIdentifier(QString::fromLatin1(name));
}

// A key column identifies the row: it goes into the WHERE clause and is kept out of the SET list
// of an update.
bool IsKey(const TTableColumn& column)
{
    return (column.Use & 4) != 0;
}

// Yields one placeholder per key in column order, for example A = ? AND B = ? for keys A and B.
// KeyValues must deliver its values in the same order. Without a key column the clause would be
// empty, so a description needs at least one.
QString KeyWhere(const TTableDescription& table)
{
    QStringList parts;
    for (const TTableColumn& column : table.Columns)
        if (IsKey(column))
            parts << Quoted(column.Name) + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" AND "));
}

// Lists only the columns marked for reading; ReadRow later finds them by name, so their order does
// not matter there.
QString ReadList(const TTableDescription& table)
{
    QStringList names;
    for (const TTableColumn& column : table.Columns)
        if (column.Use & cuRead)
            names << Quoted(column.Name);
    return names.join(QStringLiteral(", "));
}

QVariant GuidParam(const core::TGuid& guid)
{
    return core::TDalADOProvider::GUIDToParam(guid);
}

/// A link operation needs both objects before anything else.
template <class E>
void RequireBoth(const TModelCore* target, const TModelCore* object)
{
    // E is the exception type of the running operation, so a missing partner surfaces as a load,
    // save, insert or delete error respectively.
    if (!target || !object)
        throw E(QStringLiteral("Model or ModelReference = nil"));
}

// The object comes first and the target second. DeleteLink and SaveLink bind their two GUIDs in
// this order; swapping them would address a different link.
QString LinkKeyWhere(const TLinkTable& links)
{
    return QStringLiteral("%1 = ? AND %2 = ?").arg(Quoted(links.ObjectColumn), Quoted(links.TargetColumn));
}

} // namespace

// Brings a model value into the form the database expects for the column kind. Every value taken
// from a column description passes through here.
QVariant ToParam(TColumnKind kind, const QVariant& value)
{
    // Has to come before the conversions: an invalid value would otherwise become 0, false or an
    // empty text instead of NULL, and the keep-on-null columns of an update depend on NULL.
    if (!value.isValid())
        return QVariant();
    switch (kind) {
    case ckGuid:
        // The null GUID is passed as the fallback for text that does not parse.
        return core::TDalADOProvider::GUIDToParam(core::TGuid::FromStringDef(value.toString(), core::TGuid::Null()));
    case ckDateTime:
        return core::TDalADOProvider::DateTimeToParam(value.toDateTime());
    case ckBool:
        return core::TDalADOProvider::BoolToParam(value.toBool());
    case ckInt:
        return QVariant(value.toInt());
    case ckFloat:
        return QVariant(value.toDouble());
    case ckText:
        return QVariant(value.toString());
    }
    // Reached only for a kind the switch does not name; the value then goes on unconverted.
    return value;
}

// Reads at most one row, selected by the keys. The only placeholders are those of KeyWhere, so
// KeyValues alone supplies the parameters.
QString TTableStatements::Select(const TTableDescription& table)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1").arg(ReadList(table), Quoted(table.Table), KeyWhere(table));
}

// The condition and the sort order are inserted as they are. The caller has to quote names in them
// and supply one value per placeholder.
QString TTableStatements::SelectAll(const TTableDescription& table, const QString& where, const QString& orderBy)
{
    // Every column: the loaders also need the keys and the parent's UId of a row.
    QStringList names;
    for (const TTableColumn& column : table.Columns)
        names << Quoted(column.Name);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), Quoted(table.Table));
    // An empty condition reads the whole table.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    return sql;
}

// Placeholders stand for the writable non-key columns first and the keys last, which is what
// Values returns when called with false and true.
QString TTableStatements::Update(const TTableDescription& table)
{
    QStringList sets;
    // With cuKeepOnNull a bound NULL leaves the stored value alone: if the row holds 5, NULL keeps
    // 5 and 7 replaces it. Both forms use exactly one placeholder, so the value list is the same
    // for either.
    for (const TTableColumn& column : table.Columns)
        if ((column.Use & cuWrite) && !IsKey(column))
            sets << Quoted(column.Name)
                    + ((column.Use & cuKeepOnNull) ? QStringLiteral(" = COALESCE(?, %1)").arg(Quoted(column.Name))
                                                   : QStringLiteral(" = ?"));
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(Quoted(table.Table), sets.join(QStringLiteral(", ")), KeyWhere(table));
}

// Writable keys are included here, unlike in an update. A key column without cuWrite is left out,
// and Values skips it as well.
QString TTableStatements::Insert(const TTableDescription& table)
{
    QStringList names;
    QStringList marks;
    for (const TTableColumn& column : table.Columns)
        if (column.Use & cuWrite) {
            names << Quoted(column.Name);
            marks << QStringLiteral("?");
        }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Quoted(table.Table), names.join(QStringLiteral(", ")),
                                                                  marks.join(QStringLiteral(", ")));
}

// Removes the record only; rows in a link table are handled by DeleteWithLinks.
QString TTableStatements::Delete(const TTableDescription& table)
{
    return QStringLiteral("DELETE FROM %1 WHERE %2").arg(Quoted(table.Table), KeyWhere(table));
}

// Builds the query for the next number. COUNT gives 1 on an empty table, but MAX gives NULL there,
// which the NewID method of the data-access object turns into 1.
QString TTableStatements::NewID(const TTableDescription& table)
{
    switch (table.NewIdRule) {
    case nirRowCountPlus1:
        return QStringLiteral("SELECT COUNT(*) + 1 AS TC_ID_NUM FROM %1").arg(Quoted(table.Table));
    case nirMaxSortNumPlus1:
        return QStringLiteral("SELECT MAX(\"SortNum\") + 1 AS TC_ID_NUM FROM %1").arg(Quoted(table.Table));
    // These rules share one query. They differ only in what NewID does with the result afterwards.
    case nirMaxOIdPlus1:
    case nirCounterOrMax:
    case nirCounterOrMaxAsId:
    case nirLastIdOrMax:
        return QStringLiteral("SELECT MAX(%1) + 1 AS TC_ID_NUM FROM %2").arg(Quoted(table.IdColumn), Quoted(table.Table));
    case nirNone:
        break;
    }
    // Without a rule there is no statement; NewID returns before asking for one.
    return QString();
}

// Transfers the readable columns of one row to the model through the setters. The root is handed
// on so that a setter can use it.
void ReadRow(const TTableDescription& table, TModelCore& model, const QSqlRecord& record, catalog::TModelTIM* root)
{
    for (const TTableColumn& column : table.Columns) {
        // A column may be readable without having a setter; it is then selected but not
        // transferred.
        if (!(column.Use & cuRead) || !column.Set)
            continue;
        // Looked up by name, so the record may hold more columns or another order. A column absent
        // from the record leaves the model's value untouched.
        const int index = record.indexOf(QString::fromLatin1(column.Name));
        if (index < 0)
            continue;
        column.Set(model, record.value(index), root);
    }
}

// --- Data-access object ----------------------------------------------------------------------------

TDalADOCatalogTable::TDalADOCatalogTable(core::TDalProvider* provider, const TTableDescription& table)
    : TDalObject(provider)
    , FTable(table)
{
    // The identity comes from the description, since the C++ class is the same for all tables.
    SetUUID(table.ClassGuid);
}

QSqlDatabase TDalADOCatalogTable::Connection() const
{
    return ConnectionOf(GetProvider());
}

// Stops a model of the wrong class before any SQL runs, as the getters and setters of the
// description are written for the accepted class. The exception carries the actual and the
// expected type.
void TDalADOCatalogTable::CheckClass(TModelCore* model) const
{
    if (!FTable.Accepts(model))
        throw core::EDalCoreCastException(typeid(*this), typeid(*model), *FTable.ModelType);
}

// Follows the column order of KeyWhere; the two loops have to be changed together.
QVariantList TDalADOCatalogTable::KeyValues(TModelCore& model) const
{
    QVariantList values;
    for (const TTableColumn& column : FTable.Columns)
        if (IsKey(column))
            values << ToParam(column.Kind, column.Get(model));
    return values;
}

// Serves two statements. For columns UId (key), Name and Size, all writable, an insert with true
// and false binds UId, Name, Size. An update with false and true binds Name, Size, UId, matching
// SET before WHERE.
QVariantList TDalADOCatalogTable::Values(TModelCore& model, bool withKeys, bool keysLast) const
{
    QVariantList values;
    for (const TTableColumn& column : FTable.Columns)
        if ((column.Use & cuWrite) && (withKeys || !IsKey(column)))
            values << ToParam(column.Kind, column.Get(model));
    if (keysLast)
        values << KeyValues(model);
    return values;
}

// Common path of the single-record statements. A false result means the command reported an error,
// which is then already in the reports.
bool TDalADOCatalogTable::Run(const QString& operation, const QString& sql, const QVariantList& values,
                              TModelCore& model)
{
    auto command = std::make_unique<core::TADODMLCommand>(Connection(), CommandName(operation, model), sql, &model,
                                                          this, 0, nullptr);
    command->SetParameters(values);
    command->Execute();
    if (command->HasError()) {
        GetReports()->Add(command->GetError(), 1, command->ReportCode());
        return false;
    }
    // The operation is more than a label: exactly "Select" makes the row be read back. If no row
    // is found the model stays unchanged and the result is still true.
    if (operation == QLatin1String("Select")) {
        // The rows belong to the command, so they are read while it is still alive.
        QSqlQuery* rows = command->GetRecordset();
        if (rows && rows->next())
            ReadRow(FTable, model, rows->record(), catalog::RootOf(&model));
    }
    return true;
}

bool TDalADOCatalogTable::Load(TModelCore* model)
{
    // The base class step comes first in each operation, before the class check and the SQL.
    TDalObject::Load(model);
    CheckClass(model);
    return Run(QStringLiteral("Select"), TTableStatements::Select(FTable), KeyValues(*model), *model);
}

bool TDalADOCatalogTable::Delete(TModelCore* model)
{
    TDalObject::Delete(model);
    CheckClass(model);
    // Dependent data goes first, while the record still exists.
    if (FTable.DeleteCascade)
        FTable.DeleteCascade(*model);
    // Tables with links need two statements that succeed or fail together, hence the separate
    // path.
    if (FTable.Links.Table)
        return DeleteWithLinks(*model);
    return Run(QStringLiteral("Delete"), TTableStatements::Delete(FTable), KeyValues(*model), *model);
}

// Deletes the record and all link rows pointing to it as target. Returns true only if both
// statements, and the commit where one is made here, succeeded.
bool TDalADOCatalogTable::DeleteWithLinks(TModelCore& model)
{
    QSqlDatabase connection = Connection();
    // Inside a transaction the caller opened, the statements join it.
    const bool own = connection.transaction();
    // The link rows are deleted only if the record could be; after a failure the second statement
    // is not run.
    bool ok = Run(QStringLiteral("Delete"), TTableStatements::Delete(FTable), KeyValues(model), model)
        && RunLink(QStringLiteral("Delete"),
                   QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Quoted(FTable.Links.Table), Quoted(FTable.Links.TargetColumn)),
                   {GuidParam(model.GetUUID())}, 12, model);
    // Only a transaction begun here is ended here. If the caller opened it, a false result leaves
    // the decision about rolling back to the caller.
    if (own) {
        // A failed commit counts as a failed deletion: it is recorded and then rolled back by the
        // step below.
        if (ok && !connection.commit()) {
            RecordFailure(core::TDalADOProvider::GetADOErrorsText(connection, false, false, false), 12);
            ok = false;
        }
        if (!ok)
            connection.rollback();
    }
    return ok;
}

// Values are requested without keys in the SET part and with the keys appended, as the update
// statement expects.
bool TDalADOCatalogTable::Save(TModelCore* model)
{
    TDalObject::Save(model);
    CheckClass(model);
    return Run(QStringLiteral("Update"), TTableStatements::Update(FTable), Values(*model, false, true), *model);
}

// The result speaks for the record alone; the outcome of the points is not passed on.
bool TDalADOCatalogTable::Insert(TModelCore* model)
{
    TDalObject::Insert(model);
    CheckClass(model);
    const bool inserted = Run(QStringLiteral("Insert"), TTableStatements::Insert(FTable), Values(*model, true, false), *model);
    // The points are written whether or not the record was; a failing point is only logged.
    if (FTable.Points.Table)
        InsertPoints(*model);
    return inserted;
}

// Writes one row per curve point, with the same statement and new values each time. No transaction
// is opened here, so points written before a failing one are not undone by this method.
bool TDalADOCatalogTable::InsertPoints(TModelCore& record)
{
    const TPointTable& table = FTable.Points;
    const std::vector<const core::TModelBase*> points = table.Points(record);
    if (points.empty())
        return false;
    // Names and values must line up: the size's GUID, then the described columns, then the two
    // stamps. Four described columns make seven names, seven marks and seven values.
    QStringList names{Quoted("DimensionUId")};
    for (const TPointColumn& column : table.Columns)
        names << Quoted(column.Name);
    names << Quoted("StampEdit") << Quoted("StampCreate");
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Quoted(table.Table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // The points refer to the parent of the record, not to the record itself; without a parent the
    // null GUID is stored.
    const QVariant size = GuidParam(record.GetParent() ? record.GetParent()->GetUUID() : core::TGuid::Null());
    bool last = false;
    for (const core::TModelBase* point : points) {
        QVariantList values{size};
        for (const TPointColumn& column : table.Columns)
            values << ToParam(column.Kind, column.Get(*point));
        // Taken once per point so that both stamps of a new row are identical.
        const QVariant now = ToParam(ckDateTime, QDateTime::currentDateTime());
        values << now << now;
        core::TADODMLCommand command(Connection(), CommandName(QStringLiteral("Insert"), record), sql, &record, this, 0,
                                     nullptr);
        command.SetParameters(values);
        command.Execute(); // a failure is logged by the command
        // Overwritten in each round, so the result tells only about the last point.
        last = !command.HasError();
    }
    return last;
}

// --- Links -----------------------------------------------------------------------------------------

QString TDalADOCatalogTable::CommandName(const QString& operation, const core::TModelBase& model) const
{
    // The name identifies the statement in messages; the description decides whether the model
    // appears with its short description or its caption.
    return operation + QLatin1Char('.') + (FTable.NameByShortDescription ? model.GetShortDescription() : model.GetCaption());
}

// Counterpart of Run for link statements: the caller supplies the report code, and no rows are
// read back.
bool TDalADOCatalogTable::RunLink(const QString& operation, const QString& sql, const QVariantList& values, int code,
                                  TModelCore& target)
{
    // Link statements are named after the model's short description.
    core::TADODMLCommand command(Connection(), operation + QLatin1Char('.') + target.GetShortDescription(), sql, &target,
                                 this, 0, nullptr);
    command.SetParameters(values);
    command.Execute();
    if (command.HasError()) {
        GetReports()->Add(command.GetError(), 1, code);
        return false;
    }
    return true;
}

// Reads the targets linked to the referring object. The target passed in only has its class
// checked; the linked objects come from find, and those found are handed to add.
bool TDalADOCatalogTable::LoadLinks(TModelCore* target, TModelCore* referring,
                                    const std::function<TModelCore*(const core::TGuid& guid)>& find,
                                    const std::function<void(TModelCore& found)>& add)
{
    RequireBoth<core::EDalCoreLoadException>(target, referring);
    CheckClass(target);
    TModelCore& object = *referring;
    const TLinkTable& links = FTable.Links;
    const QString name = QStringLiteral("SelectReference.") + object.GetShortDescription();
    core::TADODMLCommand command(Connection(), name,
                                 QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                     .arg(Quoted(links.TargetColumn), Quoted(links.Table), Quoted(links.ObjectColumn)),
                                 &object, this, 0, nullptr);
    command.SetParameters({GuidParam(object.GetUUID())});
    command.Execute();
    if (command.HasError()) {
        GetReports()->Add(command.GetError(), 1, 15);
        return false;
    }
    // Links read before a failing row stay.
    try {
        QSqlQuery* rows = command.GetRecordset();
        // A GUID that find does not know is skipped without ending the loop or failing the load.
        while (rows && rows->next())
            if (TModelCore* found = find(core::TDalProvider::VarToGUID(rows->value(0))))
                add(*found);
    } catch (const std::exception& e) {
        RecordFailure(QStringLiteral("%1 %2 %3").arg(core::ClassNameOf(&command), name, QString::fromUtf8(e.what())), 15);
        return false;
    }
    return true;
}

// Removes the link between the two objects; both records stay.
bool TDalADOCatalogTable::DeleteLink(TModelCore* target, TModelCore* referring)
{
    RequireBoth<core::EDalCoreDeleteException>(target, referring);
    CheckClass(target);
    TModelCore& object = *referring;
    return RunLink(QStringLiteral("DeleteReference"),
                   QStringLiteral("DELETE FROM %1 WHERE %2").arg(Quoted(FTable.Links.Table), LinkKeyWhere(FTable.Links)),
                   {GuidParam(object.GetUUID()), GuidParam(target->GetUUID())}, 12, *target);
}

// Updates the extra columns of an existing link. Columns marked InsertOnly keep their first value,
// so the link table needs at least one other column for the SET list to be valid.
bool TDalADOCatalogTable::SaveLink(TModelCore* target, TModelCore* referring)
{
    RequireBoth<core::EDalCoreSaveException>(target, referring);
    CheckClass(target);
    TModelCore& object = *referring;
    QStringList sets;
    QVariantList values;
    for (const TLinkColumn& column : FTable.Links.Columns)
        if (!column.InsertOnly) {
            sets << Quoted(column.Name) + QStringLiteral(" = ?");
            values << ToParam(column.Kind, column.Get(*target, object));
        }
    // The key values follow the SET values because WHERE stands last in the statement.
    values << GuidParam(object.GetUUID()) << GuidParam(target->GetUUID());
    return RunLink(QStringLiteral("UpdateReference"),
                   QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                       .arg(Quoted(FTable.Links.Table), sets.join(QStringLiteral(", ")), LinkKeyWhere(FTable.Links)),
                   values, 14, *target);
}

// Writes the two GUIDs and all extra columns, including those marked InsertOnly. Names and values
// grow in step, and the marks are counted from the names.
bool TDalADOCatalogTable::InsertLink(TModelCore* target, TModelCore* referring)
{
    RequireBoth<core::EDalCoreInsertException>(target, referring);
    CheckClass(target);
    TModelCore& object = *referring;
    QStringList names{Quoted(FTable.Links.ObjectColumn), Quoted(FTable.Links.TargetColumn)};
    QVariantList values{GuidParam(object.GetUUID()), GuidParam(target->GetUUID())};
    for (const TLinkColumn& column : FTable.Links.Columns) {
        names << Quoted(column.Name);
        values << ToParam(column.Kind, column.Get(*target, object));
    }
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    return RunLink(QStringLiteral("InsertReference"),
                   QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(Quoted(FTable.Links.Table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   values, FTable.Links.InsertReportCode, *target);
}

// Determines a number for a new record. The table's answer is stored in the model first, then some
// rules compare it with a counter kept by the data-access object.
int32_t TDalADOCatalogTable::NewID(TModelCore* model)
{
    TDalObject::NewID(model);
    CheckClass(model);
    if (FTable.NewIdRule == nirNone)
        return 0;
    auto command = std::make_unique<core::TADODMLCommand>(Connection(), CommandName(QStringLiteral("NewID"), *model),
                                                          TTableStatements::NewID(FTable), model, this, 0, nullptr);
    command->Execute();
    if (command->HasError()) {
        // After an error the method carries on with the ID the model already has.
        GetReports()->Add(command->GetError(), 1, 16);
    } else if (QSqlQuery* rows = command->GetRecordset(); rows && rows->next()) {
        const QVariant value = rows->value(0);
        // MAX over an empty table yields NULL, which makes the first number 1.
        model->SetID(value.isNull() ? 1 : core::TDalProvider::VarToInt(value));
    }
    // Returns the larger number without storing it. If the table gives 8 and the counter 11, the
    // result is 11 while the model keeps 8; the next rule would set the model to 11 as well.
    if (FTable.NewIdRule == nirCounterOrMax)
        return std::max(model->GetID(), GetNextID());
    if (FTable.NewIdRule == nirCounterOrMaxAsId) {
        model->SetID(std::max(model->GetID(), GetNextID()));
        return model->GetID();
    }
    // Compares with the last number instead of the next one, and stores the larger.
    if (FTable.NewIdRule == nirLastIdOrMax) {
        model->SetID(std::max(model->GetID(), GetLastID()));
        return model->GetID();
    }
    return model->GetID();
}

// The data-access object parameter is unnamed because it is not used; it only completes the
// signature.
TDalCatalogTableList::TDalCatalogTableList(core::TDalProvider* provider, core::TDalObject*, const core::TGuid& classGuid)
    : TDalObjectList(provider, 0)
{
    SetUUID(classGuid);
}

// --- Loaders ---------------------------------------------------------------------------------------

core::TGuid GuidOf(const char16_t* text)
{
    return core::TGuid::FromString(QStringView(text));
}

QSqlDatabase ConnectionOf(core::TDalProvider* provider)
{
    // Another kind of provider, or a null pointer, fails the cast and gives an invalid connection,
    // which callers can test with isValid.
    if (auto* ado = dynamic_cast<core::TDalADOProvider*>(provider))
        return ado->GetConnection();
    return QSqlDatabase();
}

// Uses the loader's data-access object if it has one, so the failure lands in its records;
// otherwise it goes to the general log.
void RecordLoaderFailure(core::TModelLoader& loader, const QString& text)
{
    if (core::TDalObject* dal = loader.GetDAL())
        dal->RecordFailure(text, 15);
    else
        core::LogDalFailure(text);
}

namespace {

// Throws rather than returning null, so the loading code can work with a reference.
catalog::TModelTIM& RootOfLoader(core::TModelLoader& loader)
{
    auto* root = dynamic_cast<catalog::TModelTIM*>(loader.GetModel());
    if (!root)
        throw core::EModelLoaderException(QStringLiteral("%1: TModelTIM expected").arg(loader.GetCaption()));
    return *root;
}

/// Runs Sql on the loader's connection; the failure text, or empty.
QString RunQuery(core::TModelLoader& loader, const QString& name, const QString& sql, const QVariantList& values,
                 const std::function<void(const QSqlRecord&)>& row)
{
    const QSqlDatabase connection = ConnectionOf(loader.GetProvider());
    // Checked first, so a loader without a database ends with a message instead of running a
    // command on an invalid connection.
    if (!connection.isValid())
        return QStringLiteral("%1: keine Verbindung").arg(name);
    core::TADODMLCommand command(connection, name, sql, loader.GetModel(), loader.GetDAL(), 0, nullptr);
    command.SetParameters(values);
    command.Execute();
    if (command.HasError())
        return command.GetError();
    QSqlQuery* rows = command.GetRecordset();
    // An exception from the row callback ends the reading and becomes the returned text. Rows
    // handled before it keep their effect.
    try {
        while (rows && rows->next())
            row(rows->record());
    } catch (const std::exception& e) {
        return QStringLiteral("%1 %2 %3").arg(core::ClassNameOf(&command), name, QString::fromUtf8(e.what()));
    }
    return QString();
}

} // namespace

// Reads all matching rows of a described table and hands them to the callback one by one. The
// values must match the placeholders in the condition.
bool RunTableRows(core::TModelLoader& loader, const QString& caption, const TTableDescription& table,
                  const QString& where, const QVariantList& values, const QString& orderBy,
                  const std::function<void(const QSqlRecord&)>& row)
{
    const QString sql = TTableStatements::SelectAll(table, where, orderBy);
    const QString error = RunQuery(loader, QStringLiteral("SelectSingle.") + caption, sql, values, row);
    if (!error.isEmpty()) {
        RecordLoaderFailure(loader, error);
        return false;
    }
    return true;
}

// Never returns; callers use it when a loader was given no model or one of the wrong class.
void RaiseLoaderModel(const char* loaderClass, const char* expectedClass)
{
    throw core::EModelLoaderException(QStringLiteral("%1.Initialize() Falsche Modelzuweisung oder Model = nil, %2 erwartet!")
                                          .arg(QString::fromUtf8(loaderClass), QString::fromUtf8(expectedClass)));
}

TCatalogLinkLoader::TCatalogLinkLoader(catalog::TModelTIM* root, core::TDalProvider* provider, core::TDalObject* dal,
                                       TLinkLoaderDescription description)
    : TModelLoader(root, provider, dal)
    , FDescription(std::move(description))
{}

bool TCatalogLinkLoader::Initialize()
{
    SetCaption(FDescription.Caption);
    return true;
}

// Takes any loader, so a loader of another class can also run link descriptions on its own
// connection. Failures are recorded here, and the caller only sees false.
bool RunLinks(core::TModelLoader& loader, catalog::TModelTIM& root, const TLinkLoaderDescription& link)
{
    // The callback receives the root together with the row, since linking means finding both
    // partners there.
    const QString error = RunQuery(loader, QStringLiteral("Set.") + link.Caption, link.Sql, link.Values,
                                   [&](const QSqlRecord& row) { link.Link(root, row); });
    if (!error.isEmpty()) {
        RecordLoaderFailure(loader, error);
        return false;
    }
    return true;
}

// The root is checked before the query starts; a wrong model therefore raises an exception, while
// a database error only gives false.
bool TCatalogLinkLoader::Execute()
{
    return RunLinks(*this, RootOfLoader(*this), FDescription);
}

} // namespace catalogdb
