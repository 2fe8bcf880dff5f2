#include "CalcSql.h"

#include "CalcEnvironment.h"
#include "modVirCore.h"

#include "KeptStatements.h"
#include "SqliteRows.h"
#include "WriteTransaction.h"
#include "logger.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace calc {

namespace {

QString Param(const char* name)
{
    return QLatin1Char(':') + QLatin1String(name);
}

void BindParams(QSqlQuery& query, std::initializer_list<TSqlParam> params)
{
    for (const auto& [name, value] : params)
        query.bindValue(Param(name), value);
}

// The same on SQLite's own statement; a name the text does not hold binds nothing, as with QSqlQuery.
void BindParams(environment::TSqliteStatement& statement, std::initializer_list<TSqlParam> params)
{
    for (const auto& [name, value] : params)
        statement.BindAt(statement.ParameterIndex(name), value);
}

// Statements that change rows leave nothing to read, so they can always run as kept statements.
bool ChangesRows(const QString& sql)
{
    const QStringView text = QStringView(sql).trimmed();
    for (const char* word : {"insert", "update", "delete", "replace"})
        if (text.startsWith(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

// What ExecKept keeps of a statement whose text is a literal: where its kept statement was found,
// whether it writes, and the positions of the placeholder names bound last. Found by the text's
// address (a literal's text never moves) instead of its hash, so that a statement an import runs
// for every row neither hashes its text nor searches its placeholders each time.
struct TLiteralStatement
{
    QString Sql; // a copy of the text, to compare with
    bool Writes = false;
    environment::TKeptStatementHandle Kept;
    std::vector<std::string> Names;
    std::vector<int> Positions;
};

// Only texts that own no allocation (literals) are kept, so the set stays as small as the code's
// literals; the text is compared as well, in case such a text was made over a buffer used again.
TLiteralStatement* LiteralStatement(const QString& sql)
{
    if (sql.data_ptr().isMutable() || sql.isEmpty())
        return nullptr;
    thread_local std::unordered_map<const QChar*, std::unique_ptr<TLiteralStatement>> statements;
    std::unique_ptr<TLiteralStatement>& entry = statements[sql.constData()];
    if (!entry || entry->Sql != sql) {
        entry = std::make_unique<TLiteralStatement>();
        entry->Sql = QString(sql.constData(), sql.size());
        entry->Writes = ChangesRows(sql);
    }
    return entry.get();
}

bool SameNames(const std::vector<std::string>& names, std::initializer_list<TSqlParam> params)
{
    if (names.size() != params.size())
        return false;
    auto name = names.begin();
    for (const auto& param : params)
        if (*name++ != param.first)
            return false;
    return true;
}

// Runs the connection's kept statement of the text with the values bound on SQLite's own statement
// (Qt's exec builds a record of every column and maps the placeholders on each run), then hands it
// to read() when it reads rows; the statement is reset when done.
template <class TRead>
void ExecKept(const QSqlDatabase& db, const QString& sql, std::initializer_list<TSqlParam> params, TRead read)
{
    TLiteralStatement* literal = LiteralStatement(sql);
    std::optional<environment::TKeptStatement> kept;
    if (literal)
        kept.emplace(db, sql, literal->Kept);
    else
        kept.emplace(db, sql);
    environment::TSqliteStatement statement(kept->Query());
    if (literal) {
        if (!SameNames(literal->Names, params)) {
            literal->Names.clear();
            literal->Positions.clear();
            for (const auto& param : params) {
                literal->Names.push_back(param.first);
                literal->Positions.push_back(statement.ParameterIndex(param.first));
            }
        }
        auto position = literal->Positions.begin();
        for (const auto& param : params)
            statement.BindAt(*position++, param.second);
    } else {
        BindParams(statement, params);
    }
    if (literal ? literal->Writes : ChangesRows(sql))
        statement.ExecWrite(db); // joins the connection's multi-row write when one is open
    else
        read(statement);
}

// Prepares the statement, lets bind() bind its values, and runs it.
template <class TBind> QSqlQuery PrepareAndExec(const QSqlDatabase& db, const QString& sql, TBind bind)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw environment::EDatabaseError(query.lastError().text(), sql);
    bind(query);
    if (!query.exec())
        throw environment::EDatabaseError(query.lastError().text(), sql);
    return query;
}

QString Spelled(const char* statement, TSqlKeywords keywords)
{
    const QString text = QLatin1String(statement);
    return keywords == TSqlKeywords::Upper ? text.toUpper() : text;
}

enum class TRowKind : char { Insert, Update, UpdateChanged, Compare };

// What decides a column's part of a row statement's text: a kept column whose value is null is
// left out of a comparison and written as "coalesce" by an update.
enum class TColumnPart : char { Plain, Kept, KeptNull };

TColumnPart PartOf(const TSqlColumn& column)
{
    if (!column.KeepWhenNull)
        return TColumnPart::Plain;
    return column.Value.isNull() ? TColumnPart::KeptNull : TColumnPart::Kept;
}

// How a value is compared with what the row holds (see SameAsStored); Other where SQLite would
// not see it so (a float is bound as its text, for one): such a row is compared in C++.
enum class TValueKind : char { Null, Number, Text, NullText, Bytes, Other };

TValueKind KindOf(const QVariant& value)
{
    if (value.isNull())
        return TValueKind::Null;
    switch (value.metaType().id()) {
    case QMetaType::Double: case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::Bool:
        return TValueKind::Number;
    case QMetaType::QString:
        return static_cast<const QString*>(value.constData())->isNull() ? TValueKind::NullText : TValueKind::Text;
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(value.constData())->isNull() ? TValueKind::Other : TValueKind::Bytes;
    default:
        return TValueKind::Other;
    }
}

// The shape of a row statement: kind, spelling, table, key and the columns with their parts (and,
// for an update of changed rows, the kinds of their values).
struct TRowShape
{
    TRowKind Kind;
    TSqlKeywords Keywords;
    std::string Table;
    std::string Key;
    std::vector<std::pair<std::string, TColumnPart>> Columns;
    std::vector<TValueKind> Kinds; // UpdateChanged only

    TRowShape(TRowKind kind, const char* table, const TSqlColumns& columns, const TSqlParam& key,
              TSqlKeywords keywords)
        : Kind(kind), Keywords(keywords), Table(table), Key(key.first)
    {
        Columns.reserve(columns.size());
        for (const TSqlColumn& column : columns) {
            Columns.emplace_back(column.Name, PartOf(column));
            if (kind == TRowKind::UpdateChanged)
                Kinds.push_back(KindOf(column.Value));
        }
    }

    // Compared by content, never by the names' addresses, without making a shape of the arguments.
    bool Is(TRowKind kind, const char* table, const TSqlColumns& columns, const TSqlParam& key,
            TSqlKeywords keywords) const
    {
        if (Kind != kind || Keywords != keywords || Columns.size() != columns.size()
            || std::strcmp(Table.c_str(), table) != 0 || std::strcmp(Key.c_str(), key.first) != 0)
            return false;
        for (size_t i = 0; i < columns.size(); ++i)
            if (Columns[i].second != PartOf(columns[i]) || std::strcmp(Columns[i].first.c_str(), columns[i].Name) != 0
                || (kind == TRowKind::UpdateChanged && Kinds[i] != KindOf(columns[i].Value)))
                return false;
        return true;
    }
};

// The text of a row statement, the SQLite positions of its values (the columns in order, then the
// key) and where its kept statement was found, made once per shape of row instead of once per row:
// a write-back runs the same few shapes for hundreds of rows.
struct TRowStatement
{
    TRowShape Shape;
    QString Sql;
    std::vector<int> Positions; // filled when the statement is first prepared
    environment::TKeptStatementHandle Kept;
};

// text() makes the statement's text, for a shape met the first time.
template <class TText>
TRowStatement& RowStatement(TRowKind kind, const char* table, const TSqlColumns& columns, const TSqlParam& key,
                            TSqlKeywords keywords, TText text)
{
    // The shapes by their last use: a write-back finds its few shapes near the front. An entry
    // keeps its address, as its caller holds it while it runs the statement.
    thread_local std::vector<std::unique_ptr<TRowStatement>> statements;
    const auto found = std::find_if(statements.begin(), statements.end(), [&](const auto& statement) {
        return statement->Shape.Is(kind, table, columns, key, keywords);
    });
    if (found != statements.end()) {
        std::rotate(statements.begin(), found, found + 1);
        return *statements.front();
    }
    auto made = std::make_unique<TRowStatement>(TRowStatement{TRowShape(kind, table, columns, key, keywords), text(), {}, {}});
    statements.insert(statements.begin(), std::move(made));
    return *statements.front();
}

// Where each value of the row goes; a name the text does not hold binds nothing, as with QSqlQuery.
const std::vector<int>& Positions(TRowStatement& row, environment::TSqliteStatement& statement,
                                  const TSqlColumns& columns, const TSqlParam& key)
{
    if (row.Positions.empty()) {
        for (const TSqlColumn& column : columns)
            row.Positions.push_back(statement.ParameterIndex(column.Name));
        row.Positions.push_back(statement.ParameterIndex(key.first));
    }
    return row.Positions;
}

// Inserts and updates bind their values on SQLite's own statement.
void ExecRow(const QSqlDatabase& db, TRowStatement& row, environment::TKeptStatement& kept, const TSqlColumns& columns,
             const TSqlParam& key)
{
    environment::TSqliteStatement statement(kept.Query());
    const std::vector<int>& positions = Positions(row, statement, columns, key);
    for (size_t i = 0; i < columns.size(); ++i)
        statement.BindAt(positions[i], columns[i].Value);
    statement.BindAt(positions.back(), key.second);
    statement.ExecWrite(db); // joins the connection's multi-row write when one is open
}

void ExecRow(const QSqlDatabase& db, TRowStatement& row, const TSqlColumns& columns, const TSqlParam& key)
{
    environment::TKeptStatement kept(db, row.Sql, row.Kept);
    ExecRow(db, row, kept, columns, key);
}

// True in SQL where the row's column holds the value already, as SameAsStored decides for a value
// of its kind: null, a number of equal value, or a text (or bytes) alike.
QString HoldsValue(const char* column, TValueKind kind)
{
    const QString name = QLatin1String(column);
    switch (kind) {
    case TValueKind::Null:
        return name + QStringLiteral(" is null");
    case TValueKind::Number:
        return QStringLiteral("(typeof(%1) in ('integer', 'real') and %1 = %2)").arg(name, Param(column));
    case TValueKind::Text:
        return QStringLiteral("(typeof(%1) = 'text' and %1 = %2 collate binary)").arg(name, Param(column));
    case TValueKind::NullText: // written as null, but alike an empty text
        return QStringLiteral("(typeof(%1) = 'text' and %1 = '')").arg(name);
    default:
        return QStringLiteral("(typeof(%1) = 'blob' and %1 = %2)").arg(name, Param(column));
    }
}

bool IsNumber(const QVariant& value, bool& whole)
{
    switch (value.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar: case QMetaType::Bool:
        whole = true;
        return true;
    case QMetaType::Double: case QMetaType::Float:
        whole = false;
        return true;
    default:
        return false;
    }
}

// True only where writing the value would store exactly what the row holds: both null, equal
// numbers, or equal texts or bytes. Anything else counts as a change.
bool SameAsStored(const QVariant& stored, const QVariant& value)
{
    if (stored.isNull() || value.isNull())
        return stored.isNull() && value.isNull();
    bool storedWhole = false, valueWhole = false;
    if (IsNumber(stored, storedWhole) && IsNumber(value, valueWhole))
        return storedWhole && valueWhole ? stored.toLongLong() == value.toLongLong()
                                         : stored.toDouble() == value.toDouble();
    const int storedType = stored.metaType().id();
    if (storedType != value.metaType().id())
        return false;
    if (storedType == QMetaType::QString)
        return stored.toString() == value.toString();
    if (storedType == QMetaType::QByteArray)
        return stored.toByteArray() == value.toByteArray();
    return false;
}

// True when every row of the key already holds the values (a kept column with a null value keeps
// what it holds); false when a value differs or the rows cannot be read, so that the update runs
// (and reports its own failure).
bool RowsHoldValues(const QSqlDatabase& db, const char* table, const TSqlColumns& columns, const TSqlParam& key)
{
    std::vector<const TSqlColumn*> compared;
    for (const TSqlColumn& column : columns)
        if (!(column.KeepWhenNull && column.Value.isNull()))
            compared.push_back(&column);
    if (compared.empty())
        return true;
    TRowStatement& row = RowStatement(TRowKind::Compare, table, columns, key, TSqlKeywords::Lower, [&]() {
        QStringList names;
        for (const TSqlColumn* column : compared)
            names << QLatin1String(column->Name);
        return QStringLiteral("select %1 from %2 where %3 = %4")
            .arg(names.join(QStringLiteral(", ")), QLatin1String(table), QLatin1String(key.first), Param(key.first));
    });
    bool same = true;
    try {
        environment::TKeptStatement kept(db, row.Sql, row.Kept);
        environment::TSqliteStatement statement(kept.Query());
        if (row.Positions.empty())
            row.Positions.push_back(statement.ParameterIndex(key.first));
        statement.BindAt(row.Positions.front(), key.second);
        while (same && statement.Next())
            for (size_t i = 0; same && i < compared.size(); ++i)
                same = SameAsStored(statement.Value(int(i)), compared[i]->Value);
    } catch (const environment::EDatabaseError&) {
        return false;
    }
    return same;
}

} // namespace

QSqlQuery ExecSql(const QSqlDatabase& db, const QString& sql, std::initializer_list<TSqlParam> params)
{
    if (!ChangesRows(sql)) // the caller reads the rows for as long as it likes
        return PrepareAndExec(db, sql, [&](QSqlQuery& query) { BindParams(query, params); });
    ExecKept(db, sql, params, [](environment::TSqliteStatement&) {});
    return QSqlQuery(); // nothing to read; the kept statement stays with the connection
}

void InsertRow(const QSqlDatabase& db, const char* table, const TSqlColumns& columns, const TSqlParam& key,
               TSqlKeywords keywords)
{
    TRowStatement& row = RowStatement(TRowKind::Insert, table, columns, key, keywords, [&]() {
        QStringList names, params;
        for (const TSqlColumn& column : columns) {
            names << QLatin1String(column.Name);
            params << Param(column.Name);
        }
        names << QLatin1String(key.first);
        params << Param(key.first);
        return Spelled("insert into %1 (%2) values (%3)", keywords)
            .arg(QLatin1String(table), names.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
    });
    ExecRow(db, row, columns, key);
}

// --- deferred row writes ------------------------------------------------------------------------------

struct TDeferredRowWrites::TState
{
    struct TRow
    {
        const char* Table;
        const char* KeyName;
        QVariant KeyValue;
        TSqlColumns Columns;
        TSqlKeywords Keywords;
        const char* Operation;
    };
    // The rows noted of one table and key column, by key value.
    struct TIndex
    {
        std::string Table;
        std::string KeyName;
        QHash<QString, size_t> Rows; // key value -> row
    };
    QSqlDatabase Db;
    QString Connection;
    std::vector<TRow> Rows;
    std::vector<TIndex> Index; // a few tables: found by name
};

namespace {

std::vector<TDeferredRowWrites::TState*> gDeferringWrites; // one for each connection whose row writes wait for Flush
const char* gOperationOfRunningUpdate = nullptr; // the operation of the TryUpdateRow running, for the log

TDeferredRowWrites::TState* DeferredOf(const QSqlDatabase& db)
{
    if (gDeferringWrites.empty())
        return nullptr;
    const QString name = db.connectionName();
    for (TDeferredRowWrites::TState* state : gDeferringWrites)
        if (state->Connection == name)
            return state;
    return nullptr;
}

// Makes the noted columns what the noted ones followed by these would leave the row: a kept column
// without a value keeps the noted value, a noted column the new list lacks stays.
template <class TNext> void MergeColumns(TSqlColumns& noted, TNext&& next)
{
    // The usual case, a row saved again by the same code: the same columns in the same order. Each
    // value is then the new one unless it is a kept column without a value.
    const bool sameColumns =
        noted.size() == next.size() && std::equal(noted.begin(), noted.end(), next.begin(), [](const TSqlColumn& a, const TSqlColumn& b) {
            return a.Name == b.Name || std::strcmp(a.Name, b.Name) == 0;
        });
    if (sameColumns) {
        for (size_t i = 0; i < next.size(); ++i)
            if (!(next[i].KeepWhenNull && next[i].Value.isNull())) {
                if constexpr (std::is_rvalue_reference_v<TNext&&>)
                    noted[i] = std::move(next[i]);
                else
                    noted[i] = next[i];
            }
        return;
    }
    TSqlColumns merged = next;
    for (TSqlColumn& column : merged) {
        if (!(column.KeepWhenNull && column.Value.isNull()))
            continue;
        for (const TSqlColumn& before : noted)
            if (std::strcmp(before.Name, column.Name) == 0) {
                column = before;
                break;
            }
    }
    for (const TSqlColumn& before : noted) {
        const bool listed = std::any_of(next.begin(), next.end(),
                                        [&before](const TSqlColumn& c) { return std::strcmp(c.Name, before.Name) == 0; });
        if (!listed)
            merged.push_back(before);
    }
    noted = std::move(merged);
}

} // namespace

TDeferredRowWrites::TDeferredRowWrites(const QSqlDatabase& db) : FNotedRows(std::make_unique<TState>())
{
    FNotedRows->Db = db;
    FNotedRows->Connection = db.connectionName();
    gDeferringWrites.push_back(FNotedRows.get());
}

TDeferredRowWrites::~TDeferredRowWrites()
{
    gDeferringWrites.erase(std::remove(gDeferringWrites.begin(), gDeferringWrites.end(), FNotedRows.get()), gDeferringWrites.end());
}

void TDeferredRowWrites::Flush()
{
    // Written as plain updates from here on.
    gDeferringWrites.erase(std::remove(gDeferringWrites.begin(), gDeferringWrites.end(), FNotedRows.get()), gDeferringWrites.end());
    std::vector<TState::TRow> rows = std::move(FNotedRows->Rows);
    FNotedRows->Rows.clear();
    FNotedRows->Index.clear();
    for (const TState::TRow& row : rows) {
        try {
            UpdateRow(FNotedRows->Db, row.Table, row.Columns, {row.KeyName, row.KeyValue}, row.Keywords);
        } catch (const environment::EWriteSkipped&) {
            throw ERowNotSaved(std::string("Zeile nicht gespeichert: ") + row.Table);
        } catch (const environment::EDatabaseError& e) {
            LogWriteFailure(row.Operation ? row.Operation : "UpdateRow", e);
            throw ERowNotSaved(std::string("Zeile nicht gespeichert: ") + row.Table);
        }
    }
}

namespace {

// While the connection defers its row writes: notes the update and answers true.
template <class TColumns>
bool NoteDeferred(const QSqlDatabase& db, const char* table, TColumns&& columns, const TSqlParam& key,
                  TSqlKeywords keywords)
{
    TDeferredRowWrites::TState* deferred = DeferredOf(db);
    if (!deferred)
        return false;
    auto index = std::find_if(deferred->Index.begin(), deferred->Index.end(), [&](const auto& i) {
        return std::strcmp(i.Table.c_str(), table) == 0 && std::strcmp(i.KeyName.c_str(), key.first) == 0;
    });
    if (index == deferred->Index.end())
        index = deferred->Index.insert(deferred->Index.end(), {table, key.first, {}});
    const QString id = key.second.toString();
    const auto found = index->Rows.constFind(id);
    if (found == index->Rows.constEnd()) {
        index->Rows.insert(id, deferred->Rows.size());
        deferred->Rows.push_back(
            {table, key.first, key.second, std::forward<TColumns>(columns), keywords, gOperationOfRunningUpdate});
    } else {
        TDeferredRowWrites::TState::TRow& row = deferred->Rows[*found];
        MergeColumns(row.Columns, std::forward<TColumns>(columns));
        row.Keywords = keywords;
    }
    return true;
}

} // namespace

void UpdateRow(const QSqlDatabase& db, const char* table, TSqlColumns&& columns, const TSqlParam& key,
               TSqlKeywords keywords)
{
    if (!NoteDeferred(db, table, std::move(columns), key, keywords))
        UpdateRow(db, table, static_cast<const TSqlColumns&>(columns), key, keywords);
}

void UpdateRow(const QSqlDatabase& db, const char* table, const TSqlColumns& columns, const TSqlParam& key,
               TSqlKeywords keywords)
{
    if (NoteDeferred(db, table, columns, key, keywords))
        return;
    auto assignments = [&]() {
        QStringList list;
        for (const TSqlColumn& column : columns) {
            const QString name = QLatin1String(column.Name);
            list << (column.KeepWhenNull ? QStringLiteral("%1 = coalesce(%2, %1)").arg(name, Param(column.Name))
                                         : QStringLiteral("%1 = %2").arg(name, Param(column.Name)));
        }
        return list.join(QStringLiteral(", "));
    };
    // A row that holds the values already is left as it is: nothing of the file changes, so a
    // calculation that ends where the last one did writes nothing. One statement finds the row,
    // compares and writes; a kept column without a value keeps what it holds and is not compared.
    // After a failed multi-row write only a row that needs writing reports the skip, and a
    // statement that cannot be prepared is reported as the plain update below.
    const environment::TWriteTransaction* transaction = environment::TWriteTransaction::Of(db);
    const bool comparable = std::none_of(columns.begin(), columns.end(),
                                         [](const TSqlColumn& column) { return KindOf(column.Value) == TValueKind::Other; });
    if ((!transaction || !transaction->Failed()) && comparable) {
        TRowStatement& row = RowStatement(TRowKind::UpdateChanged, table, columns, key, keywords, [&]() {
            QStringList held;
            for (const TSqlColumn& column : columns)
                if (PartOf(column) != TColumnPart::KeptNull)
                    held << HoldsValue(column.Name, KindOf(column.Value));
            const QString changed = held.isEmpty() ? QStringLiteral("0")
                                                   : QStringLiteral("not (") + held.join(QStringLiteral(" and ")) + u')';
            return Spelled("update %1 set %2 where %3 = %4 and ", keywords)
                       .arg(QLatin1String(table), assignments(), QLatin1String(key.first), Param(key.first))
                + changed;
        });
        std::optional<environment::TKeptStatement> kept;
        try {
            kept.emplace(db, row.Sql, row.Kept);
        } catch (const environment::EDatabaseError&) {
        }
        if (kept) {
            ExecRow(db, row, *kept, columns, key);
            return;
        }
    }
    if (RowsHoldValues(db, table, columns, key))
        return;
    TRowStatement& row = RowStatement(TRowKind::Update, table, columns, key, keywords, [&]() {
        return Spelled("update %1 set %2 where %3 = %4", keywords)
            .arg(QLatin1String(table), assignments(), QLatin1String(key.first), Param(key.first));
    });
    ExecRow(db, row, columns, key);
}

bool TryInsertRow(const char* operation, const QSqlDatabase& db, const char* table, const TSqlColumns& columns,
                  const TSqlParam& key, TSqlKeywords keywords)
{
    try {
        InsertRow(db, table, columns, key, keywords);
        return true;
    } catch (const environment::EWriteSkipped&) {
        return false; // the multi-row write has failed before; it tells the user once
    } catch (const environment::EDatabaseError& e) {
        LogWriteFailure(operation, e);
        return false;
    }
}

namespace {

template <class TColumns>
bool TryUpdate(const char* operation, const QSqlDatabase& db, const char* table, TColumns&& columns,
               const TSqlParam& key, TSqlKeywords keywords)
{
    struct TOperation
    {
        explicit TOperation(const char* operation) { gOperationOfRunningUpdate = operation; }
        ~TOperation() { gOperationOfRunningUpdate = nullptr; }
    } noted(operation);
    try {
        UpdateRow(db, table, std::forward<TColumns>(columns), key, keywords);
        return true;
    } catch (const environment::EWriteSkipped&) {
        return false; // the multi-row write has failed before; it tells the user once
    } catch (const environment::EDatabaseError& e) {
        LogWriteFailure(operation, e);
        return false;
    }
}

} // namespace

bool TryUpdateRow(const char* operation, const QSqlDatabase& db, const char* table, const TSqlColumns& columns,
                  const TSqlParam& key, TSqlKeywords keywords)
{
    return TryUpdate(operation, db, table, columns, key, keywords);
}

bool TryUpdateRow(const char* operation, const QSqlDatabase& db, const char* table, TSqlColumns&& columns,
                  const TSqlParam& key, TSqlKeywords keywords)
{
    return TryUpdate(operation, db, table, std::move(columns), key, keywords);
}

QVariant ScalarSql(const QSqlDatabase& db, const QString& sql, std::initializer_list<TSqlParam> params)
{
    QVariant value;
    ExecKept(db, sql, params, [&](environment::TSqliteStatement& statement) {
        if (statement.Next())
            value = statement.Value(0);
    });
    return value;
}

void ForEachRow(const QSqlDatabase& db, const QString& sql, std::initializer_list<TSqlParam> params,
                const std::function<void(const environment::TRowValues&)>& onRow)
{
    ExecKept(db, sql, params, [&](environment::TSqliteStatement& statement) {
        while (statement.Next())
            onRow(statement);
    });
}

QString SqlFailureText(const environment::EDatabaseError& e)
{
    return e.Statement() + QStringLiteral(" (") + QString::fromUtf8(e.what()) + QLatin1Char(')');
}

void LogWriteFailure(const char* operation, const environment::EDatabaseError& e)
{
    CalcLog(2, environment::lkError,
            QLatin1String(operation) + QStringLiteral(" failed, sqlStr = ") + SqlFailureText(e));
    // Inside a multi-row write the user is told once, when it ends.
    if (!environment::TWriteTransaction::AnyOpen())
        ReportWriteFailure();
}

// --- a row from what its insert wrote -------------------------------------------------------------

namespace {
// Where each loaded column of a caller's row stands among its written columns (-1: the id column),
// found once per caller: an import fills thousands of rows of the same columns.
struct TWrittenPositions
{
    const char* const* Loaded = nullptr;
    std::vector<const char*> Names; // the written column's name at each position, as found
    std::vector<int> Positions;
};

const TWrittenPositions* PositionsFor(const TSqlColumns& written, const char* const* loaded, size_t count,
                                      const char* idColumn)
{
    static thread_local std::vector<TWrittenPositions> known;
    for (const TWrittenPositions& k : known) {
        if (k.Loaded != loaded)
            continue;
        const bool same = std::all_of(k.Positions.cbegin(), k.Positions.cend(), [&](int p) {
            return p < 0 || (size_t(p) < written.size() && written[size_t(p)].Name == k.Names[size_t(p)]);
        });
        if (same)
            return &k;
    }
    TWrittenPositions found;
    found.Loaded = loaded;
    for (const TSqlColumn& column : written)
        found.Names.push_back(column.Name);
    for (size_t i = 0; i < count; ++i) {
        if (qstricmp(loaded[i], idColumn) == 0) {
            found.Positions.push_back(-1);
            continue;
        }
        const auto column = std::find_if(written.cbegin(), written.cend(),
                                         [&](const TSqlColumn& c) { return qstricmp(c.Name, loaded[i]) == 0; });
        if (column == written.cend())
            return nullptr;
        found.Positions.push_back(int(column - written.cbegin()));
    }
    for (TWrittenPositions& k : known)
        if (k.Loaded == loaded) {
            k = std::move(found);
            return &k;
        }
    known.push_back(std::move(found));
    return &known.back();
}
} // namespace

void TWrittenRow::Take(const QSqlDatabase& db, const TSqlColumns& written, const char* const* loaded, size_t count,
                       const char* idColumn)
{
    sqlite3* handle = environment::SqliteDirectUse(db) ? environment::SqliteHandle(db) : nullptr;
    if (!handle)
        return;
    const TWrittenPositions* positions = PositionsFor(written, loaded, count, idColumn);
    if (!positions)
        return;
    FValues.reserve(count);
    for (const int position : positions->Positions) {
        if (position < 0) {
            FValues.emplace_back(qlonglong(sqlite3_last_insert_rowid(handle)));
            continue;
        }
        const QVariant& value = written[size_t(position)].Value;
        switch (value.metaType().id()) {
        case QMetaType::UnknownType:
            FValues.emplace_back(QString());
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            FValues.emplace_back(value.toLongLong());
            break;
        case QMetaType::Double: {
            // SQLite stores NaN as Null.
            const double number = value.toDouble();
            FValues.emplace_back(std::isnan(number) ? QVariant(QString()) : QVariant(number));
            break;
        }
        case QMetaType::QString: {
            // Only a well-formed text comes back unchanged from the file's UTF-8.
            const QString& text = *static_cast<const QString*>(value.constData());
            if (!text.isNull() && !QStringView(text).isValidUtf16())
                return;
            FValues.emplace_back(text);
            break;
        }
        default:
            return;
        }
    }
    FComplete = true;
}

QVariant TWrittenRow::Stored(int column) const
{
    return column >= 0 && size_t(column) < FValues.size() ? FValues[size_t(column)] : QVariant();
}

QVariant TWrittenRow::Value(int column) const
{
    return Stored(column);
}

// The typed reads answer what the reads of the stored row answer (see SqliteRows): Null is 0, false
// and a null text; a double that is not finite reads as 0.
int TWrittenRow::IntAt(int column) const
{
    const QVariant value = Stored(column);
    if (value.metaType().id() == QMetaType::LongLong) {
        const qlonglong v = value.toLongLong();
        return v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max() ? 0 : int(v);
    }
    if (value.metaType().id() == QMetaType::QString && static_cast<const QString*>(value.constData())->isNull())
        return 0;
    return environment::SafeVarToInt(value);
}

double TWrittenRow::FloatAt(int column) const
{
    const QVariant value = Stored(column);
    switch (value.metaType().id()) {
    case QMetaType::LongLong:
        return double(value.toLongLong());
    case QMetaType::Double: {
        const double v = value.toDouble();
        return std::isfinite(v) ? v : 0.0;
    }
    case QMetaType::QString:
        return static_cast<const QString*>(value.constData())->isNull() ? 0.0 : environment::SafeVarToFloat(value);
    default:
        return 0.0;
    }
}

bool TWrittenRow::BoolAt(int column) const
{
    const QVariant value = Stored(column);
    if (value.metaType().id() == QMetaType::LongLong)
        return value.toLongLong() != 0;
    if (value.metaType().id() == QMetaType::QString && static_cast<const QString*>(value.constData())->isNull())
        return false;
    return environment::SafeVarToBool(value);
}

QString TWrittenRow::TextAt(int column) const
{
    return Stored(column).toString();
}

} // namespace calc
