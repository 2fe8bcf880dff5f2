// Cross-checks of the base services against files a user or another program may have shaped:
// names that need quoting, and values that must survive an upgrade untouched.

#include "ApplData.h"
#include "FileChecker.h"
#include "VersionTables.h"
#include "tempdb.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

using namespace environment;

namespace {

using testdb::RunStatements;
using testdb::VersionTables;

// The rows of a statement, each value as text ("NULL" for a null), joined by "|".
QStringList Rows(const QString& path, const QString& sql)
{
    QStringList rows;
    for (const QStringList& row : testdb::ReadRows(path, sql))
        rows << row.join(u'|');
    return rows;
}

} // namespace

// Table, column and index names read from the files may hold blanks, quotes and SQL words; the
// upgrade quotes every one of them, so it neither fails nor runs anything the names spell.
TEST(AuditEqualizer, NamesFromTheFilesAreQuotedWhereverTheyAppear)
{
    QTemporaryDir dir;
    const QString templ = dir.filePath(QStringLiteral("VRClean.mdb"));
    const QString target = dir.filePath(QStringLiteral("Projekt.virelto"));
    RunStatements(templ, VersionTables(QStringLiteral("1.048")) + QStringList{
        "CREATE TABLE \"Raum Liste\" (LfdNr INTEGER PRIMARY KEY, \"Name; DROP TABLE x\" VARCHAR(4), "
        "\"Wert\"\"Q\" REAL DEFAULT 2)",
        "CREATE INDEX \"Idx \"\"Name\"\"\" ON \"Raum Liste\" (\"Name; DROP TABLE x\")",
        "CREATE TABLE \"Neu'Tab\" (A INTEGER DEFAULT 0)",
        "CREATE TABLE x (Y INTEGER)",
        "INSERT INTO KVRTABLES VALUES ('Raum Liste', '1.048'), ('Neu''Tab', '1.048'), ('x', '1.000')"});
    RunStatements(target, VersionTables(QStringLiteral("1.047")) + QStringList{
        "CREATE TABLE \"Raum Liste\" (LfdNr INTEGER PRIMARY KEY, \"Name; DROP TABLE x\" VARCHAR(40), "
        "\"Alt \"\"Spalte\"\"\" INTEGER)",
        "CREATE INDEX \"Alt Idx\" ON \"Raum Liste\" (\"Alt \"\"Spalte\"\"\")",
        "INSERT INTO \"Raum Liste\" VALUES (4, 'Kueche', 1), (9, NULL, 2)",
        "CREATE TABLE \"Obsolet\"\"; --\" (X INTEGER)",
        "CREATE TABLE x (Y INTEGER)",
        "INSERT INTO x VALUES (1)",
        "INSERT INTO KVRTABLES VALUES ('Raum Liste', '1.040'), ('Obsolet\"; --', '1.000'), ('x', '1.000')"});

    ASSERT_EQ(EqualizeDatabase(templ, target), TEqualizeOutcome::Upgraded);

    EXPECT_EQ(Rows(target, "SELECT LfdNr, \"Name; DROP TABLE x\", \"Wert\"\"Q\" FROM \"Raum Liste\" ORDER BY LfdNr"),
              (QStringList{"4|Kuec|2", "9|NULL|2"}));
    EXPECT_EQ(Rows(target, "SELECT name FROM pragma_index_list('Raum Liste')"), QStringList{"Idx \"Name\""});
    EXPECT_EQ(Rows(target, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (QStringList{"KVRSystem", "KVRTABLES", "Neu'Tab", "Raum Liste", "x"}));
    EXPECT_EQ(Rows(target, "SELECT Y FROM x"), QStringList{"1"});
    EXPECT_EQ(Rows(target, "SELECT Tabellenname, Version FROM KVRTABLES ORDER BY Tabellenname"),
              (QStringList{"Neu'Tab|1.048", "Raum Liste|1.048", "x|1.000"}));
    EXPECT_EQ(Rows(target, "SELECT Version FROM KVRSystem"), QStringList{"1.048"});
}

// Registry values are settings of the organisation named after "SOFTWARE", under the rest of the
// key path; the user and machine roots are the user and system scopes.
TEST(AuditRegistry, ValuesAreReadUnderTheKeyPath)
{
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("user")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir.filePath(QStringLiteral("system")));
    {
        QSettings user(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tervona Wexlar"));
        user.setValue(QStringLiteral("Virelto/Setup/Pfad"), QStringLiteral("/opt/virelto"));
        QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Tervona Wexlar"));
        machine.setValue(QStringLiteral("Virelto/Setup/Pfad"), QStringLiteral("/usr/share/virelto"));
    }
    const struct {
        TRegistryRoot Root;
        const char* Key;
        const char* Value;
        const char* Expected;
    } cases[] = {
        {TRegistryRoot::CurrentUser, "SOFTWARE\\Tervona Wexlar\\Virelto\\Setup", "Pfad", "/opt/virelto"},
        {TRegistryRoot::CurrentUser, "Software\\Tervona Wexlar\\Virelto\\Setup\\", "Pfad", "/opt/virelto"},
        {TRegistryRoot::LocalMachine, "SOFTWARE\\Tervona Wexlar\\Virelto\\Setup", "Pfad", "/usr/share/virelto"},
        {TRegistryRoot::CurrentUser, "SOFTWARE\\Tervona Wexlar\\Virelto\\Setup", "Fehlt", ""},
        {TRegistryRoot::CurrentUser, "SOFTWARE\\Andere\\Virelto\\Setup", "Pfad", ""},
        {TRegistryRoot::CurrentUser, "SOFTWARE", "Pfad", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadRegistryString(c.Root, QString::fromLatin1(c.Key), QString::fromLatin1(c.Value), false),
                  QString::fromLatin1(c.Expected))
            << c.Key << " " << c.Value;
}
