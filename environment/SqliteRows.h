#pragma once

// Rows read through SQLite's own interface on a connection's handle, for loads that read whole
// tables: Qt's driver copies every row into a cache of values and converts every text to UTF-16
// twice over; this reads each column where it is asked for.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace environment {

/// True when the program may work on the objects of Qt's SQLite driver with SQLite's own interface:
/// the driver and the program use one and the same SQLite library (the engine's source id asked
/// through the driver is the program's, and sqlite3_step resolves to one library for both). Decided
/// at the first open connection and kept for the run. Otherwise every statement runs through Qt's
/// own interface, as slower but sound.
bool SqliteDirectUse(const QSqlDatabase& db);
/// Makes every statement run through Qt's own interface (tests of that path); false: as decided.
void ForcePlainQtSqlite(bool force);

/// The SQLite handle of an open connection; nullptr for a closed or other connection, or where the
/// driver's SQLite is not the program's (SqliteDirectUse).
sqlite3* SqliteHandle(const QSqlDatabase& db);

/// SQLite's functions of the library the driver of Db uses, for its handle (DriverHandle): the
/// program's own where they are one; null pointers where the driver's library does not offer them.
struct TDriverSqlite {
    int (*DbConfig)(sqlite3*, int, ...) = nullptr;
    int (*GetAutocommit)(sqlite3*) = nullptr;
    int (*Exec)(sqlite3*, const char*, int (*)(void*, int, char**, char**), void*, char**) = nullptr;
    int (*FileControl)(sqlite3*, const char*, int, void*) = nullptr;
    int (*ExtendedErrcode)(sqlite3*) = nullptr;
};
const TDriverSqlite& DriverSqlite(const QSqlDatabase& db);
/// The driver's handle of an open connection, only for the functions of DriverSqlite.
sqlite3* DriverHandle(const QSqlDatabase& db);

/// The values of one row by column position; the typed reads answer what SafeVarToInt,
/// SafeVarToFloat, SafeVarToBool and QVariant::toString make of Value.
class TRowValues {
public:
    virtual ~TRowValues() = default;
    virtual QVariant Value(int column) const = 0;
    virtual int IntAt(int column) const;
    virtual double FloatAt(int column) const;
    virtual bool BoolAt(int column) const;
    virtual QString TextAt(int column) const;
};

/// The current row of a query.
class TQueryRowValues final : public TRowValues {
public:
    explicit TQueryRowValues(const QSqlQuery& query) : FQuery(query) {}
    QVariant Value(int column) const override { return FQuery.value(column); }

private:
    const QSqlQuery& FQuery;
};

/// The current row of a SQLite statement. Value gives what QSqlQuery::value gives for the same row:
/// whole numbers as qlonglong, floating numbers as double, texts as QString, blobs as QByteArray,
/// Null as a null QString; an invalid QVariant for a column the statement does not have. The typed
/// reads take numbers and Null as SQLite holds them, without a QVariant.
class TSqliteRowValues : public TRowValues {
public:
    QVariant Value(int column) const override;
    int IntAt(int column) const override;
    double FloatAt(int column) const override;
    bool BoolAt(int column) const override;
    QString TextAt(int column) const override;

protected:
    TSqliteRowValues() = default;
    ~TSqliteRowValues() override = default;

    sqlite3_stmt* FStatement = nullptr;
    QString FSql;
    /// Set where the statement runs through Qt's own interface (see SqliteDirectUse): the values
    /// are read from it.
    QSqlQuery* FPlain = nullptr;
};

/// A reading statement on the connection's SQLite handle, read forward. Raises EDatabaseError (with
/// the statement) when the statement cannot be prepared or a row not read.
class TSqliteRows final : public TSqliteRowValues {
public:
    TSqliteRows(const QSqlDatabase& db, const QString& sql);
    ~TSqliteRows() override;
    TSqliteRows(const TSqliteRows&) = delete;
    TSqliteRows& operator=(const TSqliteRows&) = delete;

    /// Moves to the next row; false after the last.
    bool Next();
    int ColumnCount() const;
    /// A column of the current row that holds a whole number (value) or Null (std::nullopt); false,
    /// value untouched, for a value of another kind or a column the statement does not have.
    bool WholeNumberOrNull(int column, std::optional<qint64>& value) const;
    /// Binds a whole number to the parameter ?index (from 1) and starts the statement again; Next
    /// then reads its rows. Raises EDatabaseError when the value cannot be bound.
    void Rerun(int index, qint64 value);

private:
    std::optional<QSqlQuery> FPlainQuery;
    bool FPlainRun = false; // the plain query has run since it was last bound
};

/// The SQLite statement behind a query that Qt's SQLite driver prepared (a kept statement), bound,
/// run and read directly: Qt's exec builds a record of every column and maps its placeholders on
/// each run, which costs several times what SQLite itself does for a row. Values are bound as Qt's
/// driver binds them and read as TSqliteRows reads them. Qt's driver keeps owning the statement;
/// it is reset (and its values unbound) when this ends.
class TSqliteStatement final : public TSqliteRowValues
{
public:
    /// Raises EDatabaseError when the query holds no prepared SQLite statement.
    explicit TSqliteStatement(QSqlQuery& prepared);
    ~TSqliteStatement() override;
    TSqliteStatement(const TSqliteStatement&) = delete;
    TSqliteStatement& operator=(const TSqliteStatement&) = delete;
    /// SQLite's position of the placeholder ":name", 0 when the text does not hold it.
    int ParameterIndex(const char* name) const;
    /// Binds the value at a position ParameterIndex gave; position 0 (a name the text does not hold)
    /// binds nothing, as with QSqlQuery. Raises EDatabaseError when it fails.
    void BindAt(int index, const QVariant& value);
    /// Runs the statement up to its next row; false when it is done. Raises EDatabaseError (with the
    /// statement) when it fails.
    bool Next();
    /// Runs a statement that writes, under the rules of ExecWrite (the connection's write
    /// transaction skips it after a failure and counts its failure); then it may be bound and run again.
    void ExecWrite(const QSqlDatabase& db);

private:
    int BindText(int index, const QString& text);

    char FTexts[1024]; // short plain-ASCII texts bound, read by the statement in place
    qsizetype FTextsUsed = 0;
    QStringList FPlainNames; // the placeholders by position, on the plain path
    bool FPlainRun = false;
};

} // namespace environment
