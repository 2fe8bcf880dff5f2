// A project file: its creation, its writes, its versions, backups and upgrades.

#include "ProjectTestSupport.h"

using namespace calc;
using namespace projecttest;

namespace {

// The bare name comes first and the first numbered name is (2). With Haus.virelto on disk the next
// free name is Haus(2), and with both on disk it is Haus(3).
TEST_F(CalcProject, UniqueFileNamesSkipOne)
{
    const QString folder = environment::Path().ProjektdatenDir;
    EXPECT_EQ(UniqueProjectFileName(QStringLiteral("Haus")), folder + QStringLiteral("Haus.virelto"));
    NewProject();
    EXPECT_EQ(UniqueProjectFileName(QStringLiteral("Haus")), folder + QStringLiteral("Haus(2).virelto"));
    NewProject();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Haus(2).virelto")));
    EXPECT_EQ(UniqueProjectFileName(QStringLiteral("Haus")), folder + QStringLiteral("Haus(3).virelto"));
    // Checked last, after two projects were made, so it covers the files really written and not
    // just the names offered.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Haus(1).virelto")));
}

TEST_F(CalcProject, NewProjectIsWrittenWithItsOwnerAndDefaults)
{
    TModelVirProject* project = NewProject();
    // An assertion, because the lines below dereference the pointer.
    ASSERT_TRUE(project && project->IsOpen());
    const QString file = project->GetFileName();
    EXPECT_EQ(project->Name, QStringLiteral("Haus"));
    EXPECT_EQ(project->PowerFactor, 100);
    // A number above 0 means the owner has a row of its own. The query on Contacts further down
    // uses the same number as RecordID.
    EXPECT_GT(project->Owner().Number, 0);

    const QString guid = project->GetGuid().ToString();
    EXPECT_EQ(ReadBack(file, QStringLiteral("select UUID from Projekt")).toString(), guid);
    EXPECT_EQ(ReadBack(file, QStringLiteral("select PowerFaktor from Projekt")).toInt(), 100);
    EXPECT_EQ(ReadBack(file, QStringLiteral("select ProjektAdrID from Projekt")).toInt(), project->Owner().Number);
    EXPECT_EQ(ReadBack(file, QStringLiteral("select Title from Contacts where RecordID = %1")
                                 .arg(project->Owner().Number))
                  .toString(),
              QStringLiteral("Herrn"));
    // Creating a project in the normal case asks and reports nothing.
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
}

TEST_F(CalcProject, EditsAreWrittenThroughAtOnceWithRollbackJournal)
{
    TModelVirProject* project = NewProject();
    QSqlQuery pragma(project->Database());
    ASSERT_TRUE(pragma.exec(QStringLiteral("PRAGMA journal_mode")) && pragma.next());
    EXPECT_EQ(pragma.value(0).toString().toLower(), QStringLiteral("delete"));
    ASSERT_TRUE(pragma.exec(QStringLiteral("PRAGMA synchronous")) && pragma.next());
    EXPECT_EQ(pragma.value(0).toInt(), 2); // FULL

    // The quote and the semicolon would end the text early if it were pasted into the SQL
    // unescaped. Reading back the identical text shows that it was handled as data.
    project->Clerk = QStringLiteral("O'Brien; drop table Projekt");
    project->SetDesignOutdoorTemperature(-14.0);
    ASSERT_TRUE(project->Save(true));
    // Another reader sees the edit while the project is still open.
    EXPECT_EQ(ReadBack(project->GetFileName(), QStringLiteral("select Sachbearbeiter from Projekt")).toString(),
              project->Clerk);
    EXPECT_DOUBLE_EQ(ReadBack(project->GetFileName(), QStringLiteral("select Normaussentemperatur from Projekt")).toDouble(), -14.0);
}

TEST_F(CalcProject, LastChangeIsStoredAsDayNumberOfWholeSeconds)
{
    TModelVirProject* project = NewProject();
    // One second (1/86400 of a day) is taken off because the stored time has no milliseconds. A
    // save at 12:00:00.700 is stored as 12:00:00, which lies before a start time of 12:00:00.600.
    const double before = environment::DateTimeToDayNumber(QDateTime::currentDateTime()) - 1.0 / 86400.0;
    ASSERT_TRUE(project->Save(false));
    const QString file = project->GetFileName();
    // The column has to hold a number. A date written as text would come back as 'text' here.
    EXPECT_EQ(ReadBack(file, QStringLiteral("select typeof(LastChange) from Projekt")).toString(), QStringLiteral("real"));
    const double stored = ReadBack(file, QStringLiteral("select LastChange from Projekt")).toDouble();
    EXPECT_GE(stored, before);
    // The upper bound needs no slack: cutting off the milliseconds can only move the time back.
    // Rounding up could put it ahead of the clock.
    EXPECT_LE(stored, environment::DateTimeToDayNumber(QDateTime::currentDateTime()));
    EXPECT_EQ(environment::DayNumberToDateTime(stored).time().msec(), 0);
    EXPECT_EQ(ReadBack(file, QStringLiteral("select Programmversion from Projekt")).toString(),
              QStringLiteral("Virelto Version ") + environment::ProgramVersion());

    auto reopened = std::make_unique<TModelVirProject>(file);
    SetCurrentProject(nullptr);
    reopened->OpenDatabase();
    ASSERT_TRUE(reopened->LoadObjectTree());
    // The day number has to survive the way through the file and back into the object without a
    // conversion that shifts it.
    EXPECT_DOUBLE_EQ(reopened->LastChange, stored);
}

TEST_F(CalcProject, FileWithoutProjectRowLoadsWithOwnerOneAndFullPowerFactor)
{
    auto project = Reopen({"delete from Projekt"});
    ASSERT_TRUE(project->IsOpen());
    // 55 is neither the default nor a value from the file, so finding it again after loading shows
    // that nothing was assigned.
    project->PowerFactor = 55;
    ASSERT_TRUE(project->LoadObjectTree());
    EXPECT_EQ(project->Owner().Number, 1);
    EXPECT_EQ(project->PowerFactor, 55); // no row, nothing read
    // A second object shows where the 100 comes from: with no row to read, it is the value the
    // object starts with. It is built before the reset because it takes the file name from the old
    // project, and it opens the file after the old project is gone.
    auto fresh = std::make_unique<TModelVirProject>(project->GetFileName());
    project.reset();
    fresh->OpenDatabase();
    ASSERT_TRUE(fresh->LoadObjectTree());
    EXPECT_EQ(fresh->Owner().Number, 1);
    EXPECT_EQ(fresh->PowerFactor, 100);
}

TEST_F(CalcProject, ProjectRowWithoutOwnerGetsANewOwnerRow)
{
    // A row that names owner 0 is a different case from no row at all. There the owner is number
    // 1, here a new owner row with a higher number is made. The NULL factor is read as 100, not as
    // 0.
    auto project = Reopen({"update Projekt set ProjektAdrID = 0, PowerFaktor = NULL"});
    ASSERT_TRUE(project->LoadObjectTree());
    EXPECT_GT(project->Owner().Number, 1);
    EXPECT_EQ(project->PowerFactor, 100);
}

TEST_F(CalcProject, NewerFileIsRefusedWithLogLineAndMessage)
{
    // One step above the 1.052 of the template is enough for the refusal.
    auto project = Reopen({"update KVRSystem set Version = '1.053'"});
    EXPECT_FALSE(project->IsOpen());
    EXPECT_TRUE(LogContains(QStringLiteral("Projektdatenbank ist neuer als die MusterDB. Bitte Installation kontrollieren!")));
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    // Only the beginning and the end of the message are compared, so the text between them may
    // vary.
    EXPECT_TRUE(Dialogs.Requests[0].Msg.startsWith(QStringLiteral("Das Projekt konnte nicht geöffnet werden")));
    EXPECT_TRUE(Dialogs.Requests[0].Msg.endsWith(environment::GetText(5704)));
}

TEST_F(CalcProject, FileOfAnotherKindIsRefused)
{
    // The version is left as it is, so it is the type entry alone that leads to the refusal.
    auto project = Reopen({"update KVRSystem set DBTyp = 'VireltoUserData'"});
    EXPECT_FALSE(project->IsOpen());
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg, environment::GetText(txtNotAProject));
}

TEST_F(CalcProject, FileWithoutVersionTablesOpensUnchanged)
{
    // Without these tables there is no version to compare. The file opens as it is, and since no
    // upgrade runs, no backup is taken either: the backup folder is not even created.
    auto project = Reopen({"drop table KVRSystem", "drop table KVRTABLES"});
    EXPECT_TRUE(project->IsOpen());
    EXPECT_TRUE(project->LoadObjectTree());
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
    EXPECT_FALSE(QDir(environment::Path().BackupDir).exists());
}

TEST_F(CalcProject, OlderFileIsBackedUpAndUpgraded)
{
    // The file is set back in three places: its overall version, the version of the one table, and
    // the column itself. Dropping Baujahr gives the upgrade something visible to restore.
    auto project = Reopen({"update KVRSystem set Version = '1.047'",
                           "update KVRTABLES set Version = '1.047' where Tabellenname = 'Gebaeude'",
                           "alter table Gebaeude drop column Baujahr"});
    ASSERT_TRUE(project->IsOpen());
    EXPECT_TRUE(environment::TableColumns(project->Database(), QStringLiteral("Gebaeude")).contains(QStringLiteral("Baujahr")));
    EXPECT_EQ(ReadBack(project->GetFileName(), QStringLiteral("select Version from KVRSystem")).toString(),
              QStringLiteral("1.052"));
    const QStringList backups = QDir(environment::Path().BackupDir).entryList(QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    // The name begins with the time of the backup, which changes with each run, so just its ending
    // is compared.
    EXPECT_TRUE(backups[0].endsWith(QStringLiteral("_Haus.virelto")));
    EXPECT_TRUE(project->LoadObjectTree());
}

TEST_F(CalcProject, FileWithoutTheRecalculationMarkGetsItsColumnAndLoadsUnmarked)
{
    // The building is inserted after the column was dropped, so its row carries no mark. The
    // upgrade has to add the column to a table that already has rows, and the load must take such
    // a row as not marked.
    auto project = Reopen({"update KVRSystem set Version = '1.050'",
                           "update KVRTABLES set Version = '1.048' where Tabellenname = 'Gebaeude'",
                           "alter table Gebaeude drop column Neuberechnen",
                           "insert into Gebaeude (GebaeudeNr, Ordnungsnummer, KurzBezeichnung, UUID) values "
                           "(1, 1, 'Alt', '{0BADF00D-0000-4000-8000-00000000B001}')"});
    ASSERT_TRUE(project->IsOpen());
    EXPECT_TRUE(environment::TableColumns(project->Database(), QStringLiteral("Gebaeude")).contains(QStringLiteral("Neuberechnen")));
    ASSERT_TRUE(project->LoadObjectTree());
    ASSERT_EQ(project->Buildings.Count(), 1);
    EXPECT_EQ(project->Buildings.Item<TModelVirBuilding>(0)->RecalcNeeded(), 0);
}

TEST_F(CalcProject, BackupNamesArePaddedWithBlanks)
{
    // Month, day, hour and minute each take two places, filled with a blank: 3 March, 9:05 becomes
    // "3. 3_ 9UHR 5" behind a blank. With equal widths the names sort by time. The folder of the
    // given path is dropped and the file name alone is appended.
    EXPECT_EQ(TModelVirProject::BackupFileName(QDateTime(QDate(2026, 3, 3), QTime(9, 5)),
                                               QStringLiteral("/x/Haus.virelto")),
              QStringLiteral("2026. 3. 3_ 9UHR 5_Haus.virelto"));
    EXPECT_EQ(TModelVirProject::BackupFileName(QDateTime(QDate(2026, 12, 24), QTime(18, 30)),
                                               QStringLiteral("Haus.virelto")),
              QStringLiteral("2026.12.24_18UHR30_Haus.virelto"));
    // A source file that does not exist is reported by the return value.
    EXPECT_FALSE(TModelVirProject::BackupFile(Temp.filePath(QStringLiteral("missing.virelto"))));
}

TEST_F(CalcProject, CloseTakesABackupOnlyWhenTheSettingsAskForIt)
{
    struct TCase
    {
        int Periode;
        // Of the three settings tried, 1 alone leads to a backup when the project closes.
        int Backups;
    } cases[] = {{0, 0}, {1, 1}, {2, 0}};
    const QString ini = environment::QNIniPath();
    for (const TCase& c : cases) {
        // Each pass starts without the folder, so the count below belongs to its own close and not
        // to an earlier one.
        QDir(environment::Path().BackupDir).removeRecursively();
        // The setting is written before the project is made and closed, so it is in place whenever
        // the close reads it.
        ASSERT_TRUE(environment::TIniFile(ini).WriteInteger(QStringLiteral("Made_Backup"), QStringLiteral("Periode"), c.Periode));
        TModelVirProject* project = NewProject();
        project->CloseDatabase();
        EXPECT_FALSE(project->IsOpen());
        // QDir lists nothing for a folder that does not exist, so the cases without a backup give
        // 0 even when the folder was never created.
        EXPECT_EQ(QDir(environment::Path().BackupDir).entryList(QDir::Files).size(), c.Backups) << c.Periode;
    }
}

TEST_F(CalcProject, VersionComparisonGoesPartByPart)
{
    struct TCase
    {
        const char* Stored;
        const char* Program;
        bool AtLeast;
    } cases[] = {
        {"Virelto Version 3.0.0", "2.5.1.0", true},   {"Virelto Version 2.5.1", "3.0.0.0", false},
        {"Virelto Version 2.5.1", "2.5.1.9", true},   {"Virelto Version 2.10.0", "2.9.0.0", true},
        {"Virelto Version 2.5", "2.5.1.0", false},    {"Virelto Version x.1.1", "0.1.1.0", true},
        {"", "0.0.0.0", true},                        {"", "1.0.0.0", false},
    };
    // The project is never opened. The comparison needs nothing but ProgramVersion, which each
    // case sets directly.
    TModelVirProject project(QStringLiteral("x.virelto"));
    for (const TCase& c : cases) {
        project.ProgramVersion = QLatin1String(c.Stored);
        EXPECT_EQ(project.IsProjectVersionAtLeast(QLatin1String(c.Program)), c.AtLeast) << c.Stored << " vs " << c.Program;
    }
}

TEST_F(CalcProject, OutdoorTemperatureSetterUpdatesElementsOnlyWithinRange)
{
    calctest::TRecordingElements elements;
    SetElementDataBinding(&elements);
    // Declared after the recorder, so it is destroyed first and the binding is cleared while the
    // recorder still exists.
    testsupport::TRestoreOnExit restoreElementDataBinding([] { SetElementDataBinding(nullptr); });
    TModelVirProject project(QStringLiteral("x.virelto"));
    // The setter keeps a value outside the range but does not pass it on to the elements.
    project.SetDesignOutdoorTemperature(-45.0);
    EXPECT_DOUBLE_EQ(project.DesignOutdoorTemperature(), -45.0);
    EXPECT_TRUE(elements.Calls.empty());

    project.SetDesignOutdoorTemperature(-12.0);
    ASSERT_EQ(elements.Calls.size(), 1u);
    EXPECT_DOUBLE_EQ(elements.Calls[0].first, -12.0);
    // A difference of 0.00005 counts as no change, so the elements are not updated a second time.
    project.SetDesignOutdoorTemperature(-12.00005);
    EXPECT_EQ(elements.Calls.size(), 1u);
    project.SetAnnualMeanTemperature(9.5);
    ASSERT_EQ(elements.Calls.size(), 2u);
    // Compared with the getter and not with -12.0, which leaves open whether the tiny change
    // before was taken over.
    EXPECT_DOUBLE_EQ(elements.Calls[1].first, project.DesignOutdoorTemperature());
    EXPECT_DOUBLE_EQ(elements.Calls[1].second, 9.5);
}

TEST_F(CalcProject, CheckWantsAnOutdoorTemperatureBelowZero)
{
    TModelVirProject project(QStringLiteral("x.virelto"));
    struct TCase
    {
        // Zero itself is an error, since the temperature has to lie below it. The cases 0.0 and
        // -0.5 mark the two sides of that limit.
        double Temperature;
        unsigned char State;
    } cases[] = {{0.0, stError}, {5.0, stError}, {-0.5, stOk}, {-12.0, stOk}};
    for (const TCase& c : cases) {
        // One project runs through all the cases, so the message counts also show that Check
        // starts with an empty list. Otherwise the second error would leave two messages, and the
        // good cases would still show the old ones.
        project.SetDesignOutdoorTemperature(c.Temperature);
        EXPECT_EQ(project.Check(), c.State) << c.Temperature;
        if (c.State == stError) {
            ASSERT_EQ(project.Messages().Count(), 1);
            EXPECT_EQ(project.Messages().GetItem(0)->GetText(), environment::GetText(5706));
            EXPECT_EQ(project.Messages().GetItem(0)->GetKind(), mkFehler);
            EXPECT_EQ(project.LastMessageText, environment::GetText(5705));
        } else {
            EXPECT_EQ(project.Messages().Count(), 0);
        }
    }
}

TEST_F(CalcProject, CreateFailsVisiblyWhenTheFileCannotBeWritten)
{
    // The folders in this path do not exist and are not created on the way, so there is no place
    // to write the file.
    EXPECT_FALSE(CreateProjectFile(Temp.filePath(QStringLiteral("no/such/folder/Haus.virelto"))));
    // A failed creation must not leave a half-made project behind as the current one.
    EXPECT_EQ(CurrentProject(), nullptr);
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(QStringLiteral("Haus.virelto")));
}

TEST_F(CalcProject, CreateFailsVisiblyWhenTheTemplateIsDamaged)
{
    const QString folder = Temp.filePath(QStringLiteral("Programmdaten"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile damaged(folder + QStringLiteral("/VRClean.mdb"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The content has no SQLite header: the file exists and can be read, but it is no database.
    // That is a different failure from a missing template.
    damaged.write(QByteArray(4096, 'x'));
    // Closing flushes the bytes to disk before the creation below reads the file.
    damaged.close();
    // The trailing slash belongs to the value, as these folder settings are joined with file names
    // by plain appending.
    environment::Path().ProgrammdatenDir = folder + QLatin1Char('/');
    EXPECT_FALSE(CreateProjectFile(UniqueProjectFileName(QStringLiteral("Haus"))));
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(QStringLiteral("Haus.virelto")));
}

} // namespace
