#pragma once

// The data provider of one SQLite database file, the rules by which values are written into
// statement text (for the log, reports and stored text), record numbers and BLOB transfer.

#include "dalProvider.h"

#include <QByteArray>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QVariant>

#include <memory>
#include <optional>

namespace environment {
class TDbConnection;
}

namespace core {

/// A table or column name that is a constant of the code. The constructor runs at compile time, so
/// text from outside (a file, a user, a row) cannot become one; the helpers that take it still check
/// it against the schema and quote it.
class TSqlName {
public:
    consteval TSqlName(const char* text)
        : FText(text)
    {
        if (!text || !*text)
            throw "empty SQL name";
        for (const char* c = text; *c; ++c) {
            const bool ok = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9')
                || *c == '_';
            if (!ok)
                throw "SQL names hold letters, digits and underscores only";
        }
    }
    QString ToString() const { return QString::fromLatin1(FText); }

private:
    const char* FText;
};

class TDalADOProvider : public TDalProvider {
public:
    /// A provider with a connection of its own (opened by SetConnected / SetDatabase).
    TDalADOProvider();
    /// Wraps an existing connection without owning it.
    static std::unique_ptr<TDalADOProvider> CreateWithConnection(const QSqlDatabase& connection);
    ~TDalADOProvider() override;

    /// Opens or closes the connection when Value differs from the stored state (the real state of
    /// the connection is not asked). A failure to open raises EDalCoreException.
    void SetConnected(bool value) override;
    bool GetConnected() const override { return FConnected; }
    QString GetConnectionString() const override { return FConnectionString; }
    /// Switches to another file; a connected provider reconnects to it. The same file does nothing.
    void SetDatabase(const QString& fileName) override;
    QString GetDatabase() const override { return FDatabase; }
    /// The connection; invalid while a provider of its own is not connected.
    QSqlDatabase GetConnection() const;
    bool GetOwnsConnection() const { return FOwnsConnection; }

    // Literal rules for statement text in the log and in reports, and for text a stored file must
    // hold. Statements themselves take every value as a bound parameter.
    /// 'O''Neil'
    static QString QuoteString(const QString& text);
    /// Up to 15 significant digits, US notation, "1E-6" below 0.00001.
    static QString FloatToSQL(double value);
    static QString BoolToSQL(bool value);
    /// The day number (days since 1899-12-30) as by FloatToSQL.
    static QString DateTimeToSQL(const QDateTime& value);
    /// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case, no quotes.
    static QString GUIDToSQL(const TGuid& guid);
    static void ReplaceChar(QString& text, QChar from, QChar to);

    // The stored forms of bound values: booleans -1/0, GUIDs as upper-case text in braces,
    // date-times as day numbers.
    static QVariant BoolToParam(bool value);
    static QVariant GUIDToParam(const TGuid& guid);
    static QVariant DateTimeToParam(const QDateTime& value);

    /// "Provider=QSQLITE;Data Source=<file>".
    static QString JetConnectionString(const QString& fileName);
    /// The description of an error; then, each on a line of its own (CR LF), its source, its SQL
    /// state and its help file when asked for and known. Empty for no error.
    static QString GetADOErrorsText(const QSqlError& error, bool withSource, bool withSQLState,
                                    bool withHelpFile);
    /// The connection's last error, as above.
    static QString GetADOErrorsText(const QSqlDatabase& connection, bool withSource, bool withSQLState,
                                    bool withHelpFile);
    /// The next free record number of Field in Table: 1 for an empty table, highest + 1 otherwise;
    /// 0 for an invalid connection, and 0 with a log entry for an unknown table or column or a
    /// failing statement.
    static int TableMaxRecordValue(const QSqlDatabase& connection, TSqlName table, TSqlName field);

private:
    explicit TDalADOProvider(const QSqlDatabase& connection);
    void OpenConnection();
    void CloseConnection();

    std::unique_ptr<environment::TDbConnection> FOwnConnection;
    QSqlDatabase FBorrowed;
    QString FConnectionString;
    QString FDatabase;
    bool FConnected = false;
    bool FOwnsConnection = true;
};

/// Moves a file into or out of a BLOB column of the row whose key column equals the key value
/// exactly (the first such row). Nothing raises: failures are logged and answer false or nothing.
class TDalADOProviderHelperClass {
public:
    TDalADOProviderHelperClass() = delete;

    static bool SaveFileToDatabase(const QSqlDatabase& connection, TSqlName table, TSqlName keyField,
                                   const QVariant& keyValue, TSqlName blobField, const QString& fileName);
    static bool LoadFileFromDatabase(const QSqlDatabase& connection, TSqlName table, TSqlName keyField,
                                     const QVariant& keyValue, TSqlName blobField, const QString& fileName);
    /// The column's bytes; nothing when the row is not found or the table cannot be read.
    static std::optional<QByteArray> LoadFileFromDatabase(const QSqlDatabase& connection, TSqlName table,
                                                          TSqlName keyField, const QVariant& keyValue,
                                                          TSqlName blobField);
};

} // namespace core
