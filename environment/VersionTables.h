#pragma once

// The version tables of the program's databases and the checks built on them.
//
// Every database the program writes carries KVRSystem (one row: DBTyp, Version, the schema version
// of the whole file) and KVRTABLES (one row per table: Tabellenname, Version). A caller asks
// GetVersionState whether a file is of the expected kind and older, equal or newer than its clean
// template; an older file is then brought up to the template by EqualizeDatabase (FileChecker.h).

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <stdexcept>

class QSqlQueryModel;
class QSqlTableModel;

namespace environment {

/// Results of CompareVersions and GetVersionState.
inline constexpr int vsSame = 0;      ///< same version as the template
inline constexpr int vsOlder = 1;     ///< older than the template: upgrade it
inline constexpr int vsNewer = 2;     ///< newer than the template
inline constexpr int vsUnusable = 3;  ///< no KVRSystem, wrong DBTyp, or the template cannot be read

/// The kinds of database in KVRSystem.DBTyp.
inline const QString DBTypProjekt = QStringLiteral("VireltoProjekt");
inline const QString DBTypUserData = QStringLiteral("VireltoUserData");

/// A failure of a version check or of a schema upgrade. Errors holds every recorded entry of the
/// run (empty when the failure is the message alone).
class EDatabaseCheckError : public std::runtime_error {
public:
    explicit EDatabaseCheckError(const QString& message, QStringList errors = {});
    const QStringList& Errors() const { return FErrors; }

private:
    QStringList FErrors;
};

/// Major := the text before the first "."; Minor := the text after it. Without a "." Major is the
/// whole text and Minor a single blank.
void SplitVersion(const QString& text, QString& major, QString& minor);

/// A database file opened by the checks under a connection name of its own, closed and unregistered
/// when the object dies. Read-only never writes the file. Exclusive opens the file for writing and
/// takes the write lock at once (a transaction that the owner commits; one still open when the
/// object dies is rolled back): a file that another connection uses is refused at once. Neither
/// mode creates a missing file or touches a journal file.
class TCheckConnection {
public:
    enum TMode { cmReadOnly, cmExclusive };
    /// Raises EDatabaseCheckError when the file is missing, no database, not writable (exclusive)
    /// or busy.
    TCheckConnection(const QString& fileName, TMode mode);
    ~TCheckConnection();
    TCheckConnection(const TCheckConnection&) = delete;
    TCheckConnection& operator=(const TCheckConnection&) = delete;

    const QSqlDatabase& Database() const { return FDatabase; }
    /// Ends the transaction of an exclusive connection; false (with the driver's text in error)
    /// when that fails.
    bool Commit(QString& error);
    void Rollback();

private:
    void Close();

    QSqlDatabase FDatabase;
    QString FConnectionName;
    bool FInTransaction = false;
};

/// 0 same, 1 the file is older, 2 the file is newer. Blanks and control characters around either
/// text are ignored; minors compare as texts (1.10 is older than 1.9), majors by length and then as
/// texts (10.000 is newer than 9.999).
int CompareVersions(const QString& templateVersion, const QString& fileVersion);

/// Reads the first row of KVRSystem. False when the table is missing, has no row, cannot be read,
/// or its DBTyp is not dbType (compared without regard to case); version receives the row's
/// Version whenever a row was read, and stays as it was otherwise.
bool CheckKVR(const QSqlDatabase& connection, const QString& dbType, QString& version);

/// The state of the open file behind connection against the template file: vsSame, vsOlder,
/// vsNewer or vsUnusable (never raises for those). The template is opened read-only and closed
/// again; its file attributes are left alone. On the way, a file below version "1.048"
/// (patchPumpCurves) or "1.007" (otherwise) gets PatchKennlinien; a failing patch raises
/// EDatabaseCheckError.
int GetVersionState(const QSqlDatabase& connection, const QString& templateFile, const QString& dbType,
                    bool patchPumpCurves);

/// Sets every 0 in Stufe1 to Stufe8 of table Kennlinien to -0.001, all eight columns or none;
/// nothing runs when the table does not exist. A failing statement raises EDatabaseCheckError.
void PatchKennlinien(const QSqlDatabase& connection);

/// True when the database holds a table (not a view, not an internal table) of that name; the name
/// is trimmed and compared without regard to case.
bool TableExists(const QSqlDatabase& connection, const QString& tableName);

/// Opens the whole table for editing (changes are written when the row is left) in dataSet, which is
/// made anew when it is missing or bound to another connection. A connection that is not open is
/// opened on fileName first (an invalid one is made as a QSQLITE connection). Every failure is shown
/// to the user ("Error Number: ...", "Description : ...") and gives false.
bool OpenJetTable(const QString& fileName, const QString& tableName, QSqlDatabase& connection,
                  std::unique_ptr<QSqlTableModel>& dataSet);

/// Opens dataSet on a statement of the program's own code, with its "?" placeholders bound to values
/// in order (so no outside text ever becomes part of the statement), or, when sql is blank, on the
/// whole table tableName. An unopened connection is opened first; any failure gives false without a
/// message and leaves the dataset empty.
bool OpenDataSet(QSqlQueryModel& dataSet, const QString& tableName, const QString& sql, QSqlDatabase& connection,
                 const QVariantList& values = {});

} // namespace environment
