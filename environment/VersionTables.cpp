#include "VersionTables.h"

#include "frmMeldungI18N.h"
#include "ADOHelper.h"
#include "FileUtils.h"
#include "KeptStatements.h"
#include "WriteTransaction.h"
#include "logger.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace environment {

namespace {

// Delphi's Trim: blanks and control characters at both ends.
QString TrimControl(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

// Character codes from the left; when one text starts the other, the longer one is greater.
bool Greater(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseSensitive) > 0;
}


QString NewConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("vr_versioncheck_%1").arg(++counter);
}

} // namespace

EDatabaseCheckError::EDatabaseCheckError(const QString& message, QStringList errors)
    : std::runtime_error(message.toStdString()), FErrors(std::move(errors))
{
}

// --- TCheckConnection ---------------------------------------------------------------------------

TCheckConnection::TCheckConnection(const QString& fileName, TMode mode)
    : FConnectionName(NewConnectionName())
{
    const QFileInfo info(fileName);
    // QSQLITE would create a missing file; a check must never leave an empty database behind.
    if (!info.exists() || !info.isFile())
        throw EDatabaseCheckError(QStringLiteral("Datenbank \"%1\" nicht gefunden").arg(fileName));
    if (mode == cmExclusive && !info.isWritable())
        throw EDatabaseCheckError(QStringLiteral("Datenbank \"%1\" ist schreibgeschützt").arg(fileName));

    FDatabase = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnectionName);
    FDatabase.setDatabaseName(fileName);
    // No waiting for other connections: a busy file is refused at once.
    FDatabase.setConnectOptions(mode == cmReadOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=0")
                                                   : QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    QString failure;
    if (!FDatabase.open()) {
        failure = FDatabase.lastError().text();
    } else if (!HardenConnection(FDatabase)) {
        failure = QStringLiteral("Die Verbindung kann nicht abgesichert werden.");
    } else {
        QSqlQuery query(FDatabase);
        const QStringList setup =
            mode == cmReadOnly
                ? QStringList{QStringLiteral("SELECT COUNT(*) FROM sqlite_master")}
                // Foreign keys off and the legacy rename: a table rebuilt under a new name must not
                // fire foreign-key actions or have views rewritten while it takes its old name back.
                : QStringList{QStringLiteral("PRAGMA foreign_keys=OFF"), QStringLiteral("PRAGMA legacy_alter_table=ON"),
                              QStringLiteral("PRAGMA synchronous=FULL"), QStringLiteral("BEGIN EXCLUSIVE"),
                              QStringLiteral("SELECT COUNT(*) FROM sqlite_master")};
        for (const QString& statement : setup) {
            if (!query.exec(statement)) {
                failure = query.lastError().text();
                break;
            }
            if (statement.startsWith(QLatin1String("BEGIN")))
                FInTransaction = true;
        }
    }
    if (!failure.isNull()) {
        Close();
        throw EDatabaseCheckError(
            (mode == cmReadOnly ? QStringLiteral("Datenbank \"%1\" kann nicht geöffnet werden: %2")
                                : QStringLiteral("Datenbank \"%1\" kann nicht exklusiv geöffnet werden: %2"))
                .arg(fileName, failure));
    }
}

TCheckConnection::~TCheckConnection()
{
    Close();
}

bool TCheckConnection::Commit(QString& error)
{
    if (!FInTransaction)
        return true;
    QSqlQuery query(FDatabase);
    if (!query.exec(QStringLiteral("COMMIT"))) {
        error = query.lastError().text();
        return false;
    }
    FInTransaction = false;
    return true;
}

void TCheckConnection::Rollback()
{
    if (!FInTransaction)
        return;
    QSqlQuery query(FDatabase);
    query.exec(QStringLiteral("ROLLBACK"));
    FInTransaction = false;
}

void TCheckConnection::Close()
{
    if (FConnectionName.isEmpty())
        return;
    if (FDatabase.isOpen())
        Rollback();
    ForgetRowMemos(FConnectionName);
    FDatabase.close();
    FDatabase = QSqlDatabase();
    QSqlDatabase::removeDatabase(FConnectionName);
    FConnectionName.clear();
}

// --- versions -----------------------------------------------------------------------------------

void SplitVersion(const QString& text, QString& major, QString& minor)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        major = text;
        minor = QStringLiteral(" ");
        return;
    }
    major = text.left(dot);
    minor = text.mid(dot + 1);
}

int CompareVersions(const QString& templateVersion, const QString& fileVersion)
{
    const QString templ = TrimControl(templateVersion);
    const QString file = TrimControl(fileVersion);
    if (QString::compare(templ, file, Qt::CaseInsensitive) == 0)
        return vsSame;
    QString templMajor, templMinor, fileMajor, fileMinor;
    SplitVersion(templ, templMajor, templMinor);
    SplitVersion(file, fileMajor, fileMinor);
    if (QString::compare(templMajor, fileMajor, Qt::CaseInsensitive) == 0)
        return Greater(fileMinor, templMinor) ? vsNewer : vsOlder;
    if (templMajor.size() == fileMajor.size())
        return Greater(fileMajor, templMajor) ? vsNewer : vsOlder;
    return fileMajor.size() > templMajor.size() ? vsNewer : vsOlder;
}

namespace {

// The table or view of that name, found without regard to case: its type and its schema spelling (so
// that a name reaches SQL only as a checked identifier). False when there is none.
bool FindSchemaTable(const QSqlDatabase& connection, const QString& tableName, QString& type, QString& schemaName)
{
    QSqlQuery query(connection);
    query.prepare(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view') "
                                 "AND name = ? COLLATE NOCASE ORDER BY rowid"));
    query.addBindValue(tableName.trimmed());
    if (!query.exec() || !query.next())
        return false;
    type = query.value(0).toString();
    schemaName = query.value(1).toString();
    return true;
}

} // namespace

bool TableExists(const QSqlDatabase& connection, const QString& tableName)
{
    QString type, schemaName;
    // The engine's own tables (sqlite_sequence, sqlite_stat1) count as system tables.
    return FindSchemaTable(connection, tableName, type, schemaName) && type == QLatin1String("table") &&
           !schemaName.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

bool CheckKVR(const QSqlDatabase& connection, const QString& dbType, QString& version)
{
    if (!HasTable(connection, QStringLiteral("KVRSystem")))
        return false;
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("SELECT DBTyp, Version FROM KVRSystem LIMIT 1")) || !query.next())
        return false;
    version = query.value(1).toString();
    return QString::compare(query.value(0).toString(), dbType, Qt::CaseInsensitive) == 0;
}

void PatchKennlinien(const QSqlDatabase& connection)
{
    if (!TableExists(connection, QStringLiteral("Kennlinien")))
        return;
    QSqlQuery query(connection);
    // All eight columns or none: a savepoint also nests in a transaction of the caller.
    if (!query.exec(QStringLiteral("SAVEPOINT vr_patch_kennlinien")))
        throw EDatabaseCheckError(QStringLiteral("PatchKennlinien: ") + query.lastError().text());
    for (int n = 1; n <= 8; ++n) {
        const QString statement =
            QStringLiteral("UPDATE Kennlinien SET Stufe%1 = -0.001 WHERE Stufe%1 = 0").arg(n);
        if (!query.exec(statement)) {
            const QString error = query.lastError().text();
            query.exec(QStringLiteral("ROLLBACK TO vr_patch_kennlinien"));
            query.exec(QStringLiteral("RELEASE vr_patch_kennlinien"));
            Log().Write(1, lkError, QStringLiteral("Fehler in PatchKennlinien bei \"%1\": %2").arg(statement, error));
            throw EDatabaseCheckError(QStringLiteral("PatchKennlinien: %1: %2").arg(statement, error));
        }
    }
    query.exec(QStringLiteral("RELEASE vr_patch_kennlinien"));
}

namespace {

// The version a template file was found to have, kept with the file's stamp, so that opening
// projects does not open the template every time. A changed file (another inode, size, or either
// time to the nanosecond) is read again.
struct TTemplateVersion
{
    TFileStamp Stamp{};
    QString Version;
};

std::mutex gTemplateVersionsLock;
std::map<std::pair<QString, QString>, TTemplateVersion> gTemplateVersions;

std::pair<QString, QString> TemplateKey(const QString& templateFile, const QString& dbType)
{
    return {QFileInfo(templateFile).absoluteFilePath(), dbType.toUpper()};
}

// stamp receives the file's stamp as it is now (all zero for a file that cannot be stamped).
bool CachedTemplateVersion(const QString& templateFile, const QString& dbType, QString& version, TFileStamp& stamp)
{
    stamp = FileStamp(templateFile);
    if (stamp == TFileStamp{})
        return false;
    const std::lock_guard<std::mutex> lock(gTemplateVersionsLock);
    const auto found = gTemplateVersions.find(TemplateKey(templateFile, dbType));
    if (found == gTemplateVersions.end() || found->second.Stamp != stamp)
        return false;
    version = found->second.Version;
    return true;
}

// stamp is the one taken before the version was read, so that a change while reading is seen next time.
void RememberTemplateVersion(const QString& templateFile, const QString& dbType, const QString& version,
                             const TFileStamp& stamp)
{
    if (stamp == TFileStamp{})
        return;
    const std::lock_guard<std::mutex> lock(gTemplateVersionsLock);
    gTemplateVersions[TemplateKey(templateFile, dbType)] = TTemplateVersion{stamp, version};
}

} // namespace

int GetVersionState(const QSqlDatabase& connection, const QString& templateFile, const QString& dbType,
                    bool patchPumpCurves)
{
    QString fileVersion;
    if (!CheckKVR(connection, dbType, fileVersion))
        return vsUnusable;
    Log().Write(3, lkInfo, QStringLiteral("Version: ") + fileVersion);

    // The template is only read: it is opened read-only and its attributes stay as installed.
    QString templateVersion;
    TFileStamp stamp{};
    if (!CachedTemplateVersion(templateFile, dbType, templateVersion, stamp)) {
        try {
            TCheckConnection templ(templateFile, TCheckConnection::cmReadOnly);
            if (!CheckKVR(templ.Database(), dbType, templateVersion)) {
                Log().Write(1, lkError, QStringLiteral("CheckKVR failed"));
                return vsUnusable;
            }
        } catch (const EDatabaseCheckError& e) {
            Log().Write(1, lkError, QString::fromStdString(e.what()));
            return vsUnusable;
        }
        RememberTemplateVersion(templateFile, dbType, templateVersion, stamp);
    }
    Log().Write(5, lkInfo, QStringLiteral("CheckKVR passed"));

    const QString threshold = patchPumpCurves ? QStringLiteral("1.048") : QStringLiteral("1.007");
    if (CompareVersions(threshold, fileVersion) == vsOlder)
        PatchKennlinien(connection);

    const int result = CompareVersions(templateVersion, fileVersion);
    Log().Write(5, lkInfo, QStringLiteral("GetVersionState passed"));
    return result;
}

// --- datasets -----------------------------------------------------------------------------------

namespace {

bool EnsureOpen(QSqlDatabase& connection, const QString& fileName)
{
    if (connection.isOpen())
        return true;
    if (!connection.isValid())
        connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), NewConnectionName());
    if (!fileName.isEmpty()) {
        // An open must not create a missing file.
        if (!QFileInfo(fileName).isFile())
            return false;
        connection.setDatabaseName(fileName);
    }
    return connection.open();
}

void ShowDatabaseError(const QSqlError& error)
{
    const QString number = error.nativeErrorCode().isEmpty() ? QStringLiteral("0") : error.nativeErrorCode();
    ShowMessageDialog(QStringLiteral("Error Number: ") + number + QStringLiteral("\r\nDescription : ") + error.text(),
                      QString(), QStringLiteral("MB_OK"));
}

// The schema spelling of a table or view; empty when there is none.
QString SchemaTableName(const QSqlDatabase& connection, const QString& tableName)
{
    QString type, schemaName;
    return FindSchemaTable(connection, tableName, type, schemaName) ? schemaName : QString();
}

} // namespace

bool OpenJetTable(const QString& fileName, const QString& tableName, QSqlDatabase& connection,
                  std::unique_ptr<QSqlTableModel>& dataSet)
{
    if (dataSet)
        dataSet->clear();
    if (!EnsureOpen(connection, fileName)) {
        ShowDatabaseError(connection.isValid() && connection.lastError().isValid()
                              ? connection.lastError()
                              : QSqlError(QStringLiteral("Datenbank \"%1\" nicht gefunden").arg(fileName),
                                          QString(), QSqlError::ConnectionError));
        connection.close();
        return false;
    }
    // A table model stays bound to the connection it was made on.
    if (!dataSet || dataSet->database().connectionName() != connection.connectionName())
        dataSet = std::make_unique<QSqlTableModel>(nullptr, connection);
    dataSet->setEditStrategy(QSqlTableModel::OnRowChange);
    const QString schemaName = SchemaTableName(connection, tableName);
    if (schemaName.isEmpty()) {
        ShowDatabaseError(QSqlError(QStringLiteral("Tabelle \"%1\" nicht gefunden").arg(tableName), QString(),
                                    QSqlError::StatementError));
        return false;
    }
    dataSet->setTable(schemaName);
    if (!dataSet->select()) {
        ShowDatabaseError(dataSet->lastError());
        return false;
    }
    return true;
}

bool OpenDataSet(QSqlQueryModel& dataSet, const QString& tableName, const QString& sql, QSqlDatabase& connection,
                 const QVariantList& values)
{
    dataSet.clear();
    if (!EnsureOpen(connection, QString()))
        return false;
    QString statement = sql.trimmed();
    if (statement.isEmpty()) {
        const QString schemaName = SchemaTableName(connection, tableName);
        if (schemaName.isEmpty())
            return false;
        statement = QStringLiteral("SELECT * FROM ") + QuoteIdentifier(schemaName);
    }
    QSqlQuery query(connection);
    if (!query.prepare(statement))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        return false;
    dataSet.setQuery(std::move(query));
    if (dataSet.lastError().isValid()) {
        dataSet.clear();
        return false;
    }
    return true;
}

} // namespace environment
