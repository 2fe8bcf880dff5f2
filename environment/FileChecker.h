#pragma once

// Brings a database file written by an older program up to the schema of its clean template:
// new tables, columns and indexes are added, obsolete ones dropped, changed ones rebuilt, and every
// row with its key values is kept. The whole run is one transaction on the exclusively opened file:
// it either completes and stamps the template's versions into KVRTABLES and KVRSystem, or it is
// rolled back, the file stays as it was, and the caller gets EDatabaseCheckError with every entry.
//
// SQLite can add, rename and drop a plain column and create and drop an index; every other change
// (a column's type, size, collation, default or constraints, a key, a table constraint) is made by
// rebuilding the table from the template's definition and copying the rows.

#include "VersionTables.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace environment {

/// Column data-type codes the schema checks use. A declared SQLite type maps to
/// one of them; sizes come from the declared type ("VARCHAR(50)").
inline constexpr int adInteger = 3;
inline constexpr int adDouble = 5;
inline constexpr int adDate = 7;
inline constexpr int adBoolean = 11;
inline constexpr int adGUID = 72;
inline constexpr int adNumeric = 131;
inline constexpr int adVarChar = 200;
inline constexpr int adLongVarChar = 201;
inline constexpr int adVarWChar = 202;
inline constexpr int adLongVarWChar = 203;
inline constexpr int adLongVarBinary = 205;

/// True exactly for the four text types 200 to 203.
bool IsTextType(int dataType);
/// The type code of a declared SQLite column type (without its size).
int DataTypeOfDeclaredType(const QString& declaredType);

/// One column as the schema defines it.
struct TColumnDef {
    QString Name;
    QString Definition;     ///< the column's text in CREATE TABLE, its name included
    QString DeclaredType;   ///< upper case, without the size
    int Type = 0;           ///< DataTypeOfDeclaredType
    int DefinedSize = 0;    ///< the first number of the declared type, 0 without one
    bool NotNull = false;
    QString Default;        ///< the default as SQL text; null when the column has none
    int PrimaryKey = 0;     ///< position in the primary key, 0 outside it
    bool AutoIncrement = false;  ///< the row-number column (INTEGER PRIMARY KEY)
    QString Collation;      ///< upper case; empty for the default collation
    QString Constraints;    ///< the column's other constraints, normalised (NOT NULL and COLLATE left out)
};

/// One index made by CREATE INDEX (indexes of key and UNIQUE constraints belong to the table).
struct TIndexDef {
    QString Name;
    bool Unique = false;
    bool PrimaryKey = false;
    QStringList Columns;    ///< key columns in order; an expression counts as an empty name
    QString Sql;            ///< the CREATE INDEX statement
    QString Shape;          ///< normalised text from ON onward: table, columns, order, collation, WHERE
};

/// One table as the schema defines it; columns and indexes in the order of the schema.
struct TTableDef {
    QString Name;
    QString Sql;
    QString Body;              ///< the text between the outer parentheses of CREATE TABLE
    QString Options;           ///< the text after them (WITHOUT ROWID, STRICT)
    QString TableConstraints;  ///< normalised text of the table constraints
    bool WithoutRowid = false;
    std::vector<TColumnDef> Columns;
    std::vector<TIndexDef> Indexes;

    const TColumnDef* Column(const QString& name) const;
    const TIndexDef* Index(const QString& name) const;
    QStringList ColumnNames() const;
    QStringList IndexNames() const;
    /// CREATE TABLE for this definition under another name.
    QString CreateStatement(const QString& tableName) const;
};

/// The user tables of a database in the order of the schema, without tables whose names begin
/// with "MSYS" or "sqlite_" in any case. False (with the driver's text) when the schema is unreadable.
bool ReadTableNames(const QSqlDatabase& db, QStringList& names, QString& error);
/// Reads the definition of a table (name without regard to case). False with a text on failure.
bool ReadTableDef(const QSqlDatabase& db, const QString& table, TTableDef& def, QString& error);
/// True when any column of the index is in the list (compared without regard to case).
bool IndexUsesColumns(const TIndexDef& index, const QStringList& list);

enum class TEqualizeOutcome {
    Unchanged,  ///< both files carry the same KVRSystem version: nothing was read or changed
    Upgraded    ///< the file now has the template's schema and versions
};

/// One run of the schema equaliser. The constructor opens the template read-only and the target
/// exclusively (raising EDatabaseCheckError when either fails, also when the target is busy);
/// Equalize runs once; the destructor closes the target, then the template.
class TFileChecker {
public:
    TFileChecker(const QString& templateFile, const QString& targetFile);
    ~TFileChecker();
    TFileChecker(const TFileChecker&) = delete;
    TFileChecker& operator=(const TFileChecker&) = delete;

    /// Raises EDatabaseCheckError (with every recorded entry) when a version cannot be read or
    /// anything failed; the target is then rolled back to the state before the run.
    TEqualizeOutcome Equalize();
    /// The entries recorded by the run.
    const QStringList& Errors() const { return FErrors; }

private:
    struct TTablePlan;

    void RunChecks();
    void CheckTable(const QString& table);
    void AddTable(const QString& table);
    void DropTable(const QString& table);
    bool PlanTable(const TTableDef& templ, const TTableDef& target, TTablePlan& plan);
    bool AlterTable(const TTableDef& templ, const TTableDef& target, const TTablePlan& plan);
    bool RebuildTable(const TTableDef& templ, const TTableDef& target, const TTablePlan& plan);
    bool CreateIndexes(const TTableDef& templ, const QStringList& names);

    bool ExecuteSQL(const QString& statement, const QVariantList& values = {});
    QString GetTableVersion(const QSqlDatabase& db, const QString& table, const QString& operation);
    void SetTableVersionProjekt(const QString& table, const QString& version);
    bool ReadSystemVersion(const QSqlDatabase& db, QString& version);
    void Record(const QString& entry);

    QSqlDatabase Template() const;
    QSqlDatabase Target() const;

    QString FTemplateFile;
    QString FTargetFile;
    std::unique_ptr<TCheckConnection> FTemplateConnection;
    std::unique_ptr<TCheckConnection> FTargetConnection;
    QStringList FTemplateTables;
    QStringList FTargetTables;
    QStringList FErrors;
};

/// Runs one TFileChecker over the two files. The caller closes its own connection to the target
/// before the call and connects again afterwards. Raises EDatabaseCheckError when the run could
/// not complete; the target is then unchanged.
TEqualizeOutcome EqualizeDatabase(const QString& templateFile, const QString& targetFile);

} // namespace environment
