// The planner's project file kept in the project: the record made on the first run and found on
// the next, the file handed to the planner and taken back, the files cleaned up, and the file
// exported to and imported from a place of the user's choice.

#include "PlanerAdapter.h"
#include "PlanerPlugger.h"

#include "MainTestSupport.h"

#include "FileDialogs.h"
#include "SmallDisk.h"
#include "dalADOBuildingMedia.h"
#include "dalADOProvider.h"
#include "modBIM.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "GlobalQN.h"
#include "frmMeldungI18N.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

using companion::TPlanerInvoker;
using companion::TPlanerPlugger;

using TAnswers = maintest::TQueuedFileDialogs;

// Fixture for the tests that need a project. SetUp builds a folder tree below Temp with a project
// copy and an open connection; the tests then drive TPlanerInvoker or TPlanerPlugger on that
// connection and compare three places: the BmMedia table, the files in Work and the messages
// recorded in Dialogs.
class PlannerFiles : public calctest::TModelTestBase {
protected:
    // The base set-up runs first because the paths below are built from Temp. A failed assertion
    // here skips the test body but not TearDown, so TearDown has to cope with a Connection that
    // was never opened.
    void SetUp() override
    {
        calctest::TModelTestBase::SetUp();
        // The slash at the end matters: the tests and the planner script build file names by plain
        // concatenation, as in Work + "Haus.xml".
        Work = Temp.filePath(QStringLiteral("work")) + QLatin1Char('/');
        QDir().mkpath(Work);
        QDir().mkpath(Temp.filePath(QStringLiteral("medien")));
        // The work folder is a static setting shared by the whole process, so TearDown has to set
        // it back or the next test would point into this test's folder.
        projectdb::TDalADOBuildingMedia::SetWorkFolder(Temp.filePath(QStringLiteral("medien")));
        // Nothing creates this folder, so no planner is found by default; a test that wants one
        // has to call InstallPlanner.
        environment::Path().PlannerProgramDir = Temp.filePath(QStringLiteral("nirgends")) + QLatin1Char('/');
        ProjectFile = Temp.filePath(QStringLiteral("Projekte/Haus.virelto"));
        // QFile::copy creates no folders and does not replace a file, so Projekte must exist by
        // now and Haus.virelto must not.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VR_PROGRAMMDATEN_DIR) + QStringLiteral("/VRClean.mdb"), ProjectFile));
        // QFile::copy carries the permissions of the source over. With a read-only template the
        // project would be read-only too and no record could be written.
        QFile::setPermissions(ProjectFile, QFile::ReadOwner | QFile::WriteOwner);
        Connection = environment::OpenJetDatabase(ProjectFile, false);
        ASSERT_TRUE(Connection);
    }
    void TearDown() override
    {
        projectdb::TDalADOBuildingMedia::SetWorkFolder(QString());
        environment::Path().PlannerProgramDir.clear();
        // Members outlive TearDown, so the connection is released by hand here, before the base
        // class cleans up, instead of waiting for the destructor.
        Connection.reset();
        calctest::TModelTestBase::TearDown();
    }

    // Dereferences Connection without a check, so it may be called only between a successful SetUp
    // and TearDown.
    QSqlDatabase Db() const { return Connection->Database(); }
    // Counts the records of every kind, not just the planner's. A query that yields no row gives
    // -1, which cannot be mistaken for an empty table.
    int Rows() const
    {
        QSqlQuery q(Db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM BmMedia")));
        return q.next() ? q.value(0).toInt() : -1;
    }
    // Reads the stored bytes by SQL with the UUID of the given object, past the object itself. The
    // result is therefore what the database holds now, even if another model wrote it. The text
    // "<no row>" keeps a missing record apart from an empty file.
    QByteArray Blob(const domain::TModelBuildingMedia* media) const
    {
        QSqlQuery q(Db());
        q.prepare(QStringLiteral("SELECT Media FROM BmMedia WHERE UUID = ?"));
        q.addBindValue(media->GetUUID().ToString());
        EXPECT_TRUE(q.exec());
        return q.next() ? q.value(0).toByteArray() : QByteArray("<no row>");
    }
    // A missing file gives "<missing>", so that a comparison with an empty array proves that the
    // file exists and is empty.
    static QByteArray Read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Replaces earlier content, since WriteOnly truncates. The file is closed when f goes out of
    // scope, so the bytes are complete on return. The assertion leaves this helper only, not the
    // calling test.
    static void Write(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The stand-in planner: notes the planner file it got, then leaves an edited planner file, a
    // result and a database file of the name.
    void InstallPlanner(const QString& name)
    {
        // The script ignores its arguments and works on the fixed name given here. It therefore
        // finds its file only if the code under test uses that same base name in Work.
        const QString script = Temp.filePath(QStringLiteral("pelvaro.sh"));
        const QByteArray w = (Work + name).toUtf8();
        // The copy to "seen" comes before the edit, so "seen" holds what was handed over and not
        // the script's own output. The shell creates "seen" through the redirection, which makes
        // its mere existence a sign that the planner ran.
        Write(script, "#!/bin/sh\ncat \"" + w + ".xml\" > \"" + Temp.filePath(QStringLiteral("seen")).toUtf8()
                          + "\"\nprintf '<plan>2</plan>' > \"" + w + ".xml\"\nprintf '<project/>' > \"" + w
                          + ".kvrxml\"\n: > \"" + w + ".mdb\"\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The setting takes precedence over PlannerProgramDir, so the script is found although the
        // default folder does not exist.
        ASSERT_TRUE(environment::SharedIniWriteString(QStringLiteral("Pelvaro"), QStringLiteral("Programm"), script,
                                                      environment::QNIniPath()));
    }
    // A record of another kind, with a stored file.
    void AddScanRecord(domain::TModelBIM& bim, projectdb::TDalADOBuildingMedia& dal)
    {
        auto* scan = new domain::TModelBuildingMedia(&bim, &bim);
        scan->Reinitialize();
        scan->SetMediaName(QStringLiteral("Grundriss"));
        scan->SetMediaLink(Work);
        scan->GetMediaType()->SetID(15);
        scan->GetBuildingMediaType()->SetType(domain::bmtScan);
        scan->SetDAL(&dal);
        ASSERT_TRUE(scan->InsertObject());
        ASSERT_TRUE(scan->Insert());
        // The file has to be on disk before SaveMediaFile, which takes its bytes into the record.
        Write(Work + QStringLiteral("Grundriss.png"), "PNG-Bild");
        ASSERT_TRUE(dal.SaveMediaFile(scan, Work + QStringLiteral("Grundriss.png")));
        // Keeps the identifier and not the pointer: the caller's model is gone when the test looks
        // the record up again in another model.
        Scan = scan->GetUUID();
    }

    QString Work;
    QString ProjectFile;
    std::unique_ptr<environment::TDbConnection> Connection;
    // Requests and Answers add up over a test. A test that counts messages per step therefore
    // clears them first.
    environment::TRecordingMessageDialogs Dialogs;
    // Set by AddScanRecord; without that call it identifies no record.
    core::TGuid Scan;
};

// The extra switch depends on both inputs. With the flag set, "DIN4108_18599" adds "-ground15",
// while "DIN12831" does not and neither does "din4108_18599", because the comparison is
// case-sensitive. The rule name itself is passed on unchanged in all cases.
TEST(PlannerSwitches, TheGroundSwitchNeedsTheExactRuleAndTheFlag)
{
    const struct {
        const char* Rule;
        bool Ground;
        QStringList Expected;
    } cases[] = {
        {"DIN12831", false, {"-resultCalcRule", "DIN12831"}},
        {"DIN12831", true, {"-resultCalcRule", "DIN12831"}},
        {"DIN4108_18599", true, {"-resultCalcRule", "DIN4108_18599", "-ground15"}},
        {"DIN4108_18599", false, {"-resultCalcRule", "DIN4108_18599"}},
        {"din4108_18599", true, {"-resultCalcRule", "din4108_18599"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(companion::PlannerSwitches(QString::fromLatin1(c.Rule), c.Ground), c.Expected) << c.Rule << c.Ground;
}

// The base name is what follows the last slash or backslash, cut at the last dot: "Haus
// Müller.v2.virelto" gives "Haus Müller.v2", and "../../etc/passwd.virelto" gives "passwd". Since
// the result is joined to a folder, path parts must not survive. A name of dots alone or one
// ending in a slash gives an empty string.
TEST(PlannerSwitches, FileNamesKeepOnlyTheNameOfAStoredDescription)
{
    const struct {
        const char* Name;
        const char* Expected;
    } cases[] = {
        {"Haus.virelto", "Haus"},     {"Haus Müller.v2.virelto", "Haus Müller.v2"},
        {"../../etc/passwd.virelto", "passwd"}, {"C:\\Projekte\\Alt.virelto", "Alt"},
        {"OhnePunkt", "OhnePunkt"},   {"..", ""},
        {"", ""},                     {"/tmp/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(companion::PlannerBaseName(QString::fromUtf8(c.Name)), QString::fromUtf8(c.Expected)) << c.Name;
}

TEST_F(PlannerFiles, TheFirstRunMakesTheRecordAndTheNextOneHandsItsFileToThePlanner)
{
    InstallPlanner(QStringLiteral("Haus"));
    // Carries the record's identity out of the block, so that the second invoker can be checked
    // against it after the first one is gone.
    core::TGuid uuid;
    {
        TPlanerInvoker invoker(QStringLiteral("Haus.virelto"), false, QStringLiteral("DIN12831"), Work, Db());
        invoker.LoadBuildingMedia();
        // The table is still empty, so nothing is found. That is no error: Prepare makes the
        // record afterwards.
        EXPECT_FALSE(invoker.FindPlannerMedia());
        invoker.SetDeletePlannerFilesAfterRun(true);
        invoker.SetDeleteMdbAfterRun(true);
        ASSERT_TRUE(invoker.Prepare());
        domain::TModelBuildingMedia* media = invoker.PlannerMedia();
        ASSERT_TRUE(media);
        uuid = media->GetUUID();
        EXPECT_EQ(media->GetLongDescription(), QStringLiteral("Haus.virelto"));
        EXPECT_EQ(media->GetMediaLink(), Work);
        EXPECT_EQ(media->GetMediaName(), QStringLiteral("Haus"));
        EXPECT_EQ(invoker.Adapter()->GetResultFileName(), Work + QStringLiteral("Haus.kvrxml"));
        // The row exists as soon as Prepare returns, before the planner has run.
        EXPECT_EQ(Rows(), 1);

        // Run has to return after the script has ended, since the next lines read the files the
        // script writes.
        invoker.Run(nullptr);
        EXPECT_EQ(Read(Temp.filePath(QStringLiteral("seen"))), QByteArray()); // a new record: an empty file
        // Taking the file back has to come before Finish, which removes Haus.xml from the work
        // folder.
        EXPECT_TRUE(invoker.StoreMediaFile());
        EXPECT_EQ(Blob(media), QByteArray("<plan>2</plan>"));
        EXPECT_EQ(invoker.GetMdbFileName(), Work + QStringLiteral("Haus.mdb"));
        invoker.Finish();
        // With both delete flags set nothing is left, the result file included. The next run can
        // thus get its plan from the database alone.
        EXPECT_EQ(QDir(Work).entryList(QDir::Files), QStringList());
    }

    // The project file has another name now; the record keeps the first one.
    InstallPlanner(QStringLiteral("Haus"));
    // The project is now called Umbenannt, but the script still works on Haus.*. The run succeeds
    // only if the file names come from the stored record and not from the name passed here.
    TPlanerInvoker invoker(QStringLiteral("Umbenannt.virelto"), false, QStringLiteral("DIN12831"), Work, Db());
    invoker.LoadBuildingMedia();
    ASSERT_TRUE(invoker.FindPlannerMedia());
    EXPECT_EQ(invoker.PlannerMedia()->GetUUID(), uuid);
    ASSERT_TRUE(invoker.Prepare());
    EXPECT_EQ(invoker.PlannerMedia()->GetMediaName(), QStringLiteral("Haus"));
    // Without this the check below could read the file of the first run.
    QFile::remove(Temp.filePath(QStringLiteral("seen")));
    invoker.Run(nullptr);
    // The plan has gone full circle: the script wrote it in the first run, StoreMediaFile put it
    // into the record, Finish deleted the file, and this Run wrote it out again before the script
    // copied it to "seen".
    EXPECT_EQ(Read(Temp.filePath(QStringLiteral("seen"))), QByteArray("<plan>2</plan>"));
    EXPECT_EQ(Rows(), 1);
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
}

TEST_F(PlannerFiles, AStoredPlanThatCannotBeWrittenOutIsNeitherHandedOverEmptyNorOverwritten)
{
    InstallPlanner(QStringLiteral("Haus"));
    core::TGuid uuid;
    {
        TPlanerInvoker invoker(QStringLiteral("Haus.virelto"), false, QStringLiteral("DIN12831"), Work, Db());
        invoker.LoadBuildingMedia();
        invoker.FindPlannerMedia();
        // The planner file must be gone from Work after this run; otherwise the second run would
        // find the old one there and the blocked write would prove less.
        invoker.SetDeletePlannerFilesAfterRun(true);
        ASSERT_TRUE(invoker.Prepare());
        invoker.Run(nullptr);
        ASSERT_TRUE(invoker.StoreMediaFile());
        uuid = invoker.PlannerMedia()->GetUUID();
        invoker.Finish();
    }
    // The data access's work file cannot be written: a folder stands at its name.
    const QString workFile = Temp.filePath(QStringLiteral("medien/Planer_")) + uuid.ToString().mid(1, 36) + QStringLiteral(".xml");
    // mid(1, 36) takes the 36 characters of the GUID without the enclosing braces. A folder of
    // that name makes opening the file for writing fail whatever the user's rights are.
    ASSERT_TRUE(QDir().mkpath(workFile));
    QFile::remove(Temp.filePath(QStringLiteral("seen")));

    TPlanerInvoker invoker(QStringLiteral("Haus.virelto"), false, QStringLiteral("DIN12831"), Work, Db());
    invoker.LoadBuildingMedia();
    ASSERT_TRUE(invoker.FindPlannerMedia());
    // Prepare still succeeds, because the stored plan is written out later, in Run.
    ASSERT_TRUE(invoker.Prepare());
    QString message;
    // The exception is caught to look at its text. If none came, message would stay empty and the
    // check below would fail.
    try {
        invoker.Run(nullptr);
    } catch (const companion::EADOError& e) {
        message = QString::fromUtf8(e.what());
    }
    EXPECT_TRUE(message.contains(QStringLiteral("nicht gestartet"))) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Temp.filePath(QStringLiteral("seen")))) << "the planner did not run";
    // Even a planner file that stands in the work folder is not taken back after such a run.
    Write(Work + QStringLiteral("Haus.xml"), QByteArray());
    // The file in Work is empty at this point. Taking it back would replace the stored plan with
    // nothing, so a run that failed to hand the plan over has to block storing as well.
    EXPECT_FALSE(invoker.StoreMediaFile());
    EXPECT_EQ(Blob(invoker.PlannerMedia()), QByteArray("<plan>2</plan>"));
}

TEST_F(PlannerFiles, WithoutTheProgramNothingRunsAndTheUserIsToldWhereItWasLookedFor)
{
    TPlanerInvoker invoker(QStringLiteral("Haus.virelto"), false, QStringLiteral("DIN12831"), Work, Db());
    invoker.LoadBuildingMedia();
    invoker.FindPlannerMedia();
    ASSERT_TRUE(invoker.Prepare());
    // A missing program is reported by a message and not by an exception. The planner file has
    // been written by then, as the next check shows.
    invoker.Run(nullptr);
    EXPECT_TRUE(QFileInfo(Work + QStringLiteral("Haus.xml")).isFile());
    EXPECT_FALSE(QFileInfo::exists(invoker.Adapter()->GetResultFileName()));
    // The name of the database file stays empty because no run has produced one.
    EXPECT_EQ(invoker.GetMdbFileName(), QString());
    // The user is told, and the log names where the planner was looked for: the default folder,
    // then the setting.
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg,
              QStringLiteral("Programm konnte nicht gefunden werden: ") + Temp.filePath(QStringLiteral("nirgends/Pelvaro")));
    EXPECT_TRUE(LogContains(QStringLiteral("Raumplaner nicht gefunden: \"") + Temp.filePath(QStringLiteral("nirgends/Pelvaro\""))))
        << LogLines.join(u'\n').toStdString();
    // This path does not exist either. The second run fails in the same way, but the message must
    // now name the setting in place of the default folder.
    const QString configured = Temp.filePath(QStringLiteral("Programme/pelvaro.exe"));
    ASSERT_TRUE(environment::SharedIniWriteString(QStringLiteral("Pelvaro"), QStringLiteral("Programm"), configured,
                                                  environment::QNIniPath()));
    EXPECT_EQ(PlannerProgramPath(), configured);
    ASSERT_TRUE(invoker.Prepare());
    invoker.Run(nullptr);
    EXPECT_TRUE(LogContains(QStringLiteral("Raumplaner nicht gefunden: \"") + configured + QLatin1Char('"')));
    // Two in total, one per run, as the list was not cleared in between.
    ASSERT_EQ(Dialogs.Requests.size(), 2);
    EXPECT_EQ(Dialogs.Requests[1].Msg, QStringLiteral("Programm konnte nicht gefunden werden: ") + configured);
}

TEST_F(PlannerFiles, ARecordOfAnotherKindIsNeitherTakenNorOverwritten)
{
    {
        auto provider = core::TDalADOProvider::CreateWithConnection(Db());
        projectdb::TDalADOBuildingMedia dal(provider.get());
        dal.Initialize();
        // Declared last and so destroyed first, while the data access that its record points to
        // still exists.
        domain::TModelBIM bim;
        AddScanRecord(bim, dal);
    }
    TPlanerInvoker invoker(QStringLiteral("Haus.virelto"), false, QStringLiteral("DIN12831"), Work, Db());
    invoker.LoadBuildingMedia();
    // The table holds one record, but of the scan kind; the search goes by kind and does not take
    // just any record.
    EXPECT_FALSE(invoker.FindPlannerMedia());
    ASSERT_TRUE(invoker.Prepare());
    EXPECT_NE(invoker.PlannerMedia()->GetUUID(), Scan);
    EXPECT_EQ(Rows(), 2);

    TAnswers answers;
    const QString chosen = Temp.filePath(QStringLiteral("Plan.xml"));
    Write(chosen, "<plan>neu</plan>");
    answers.Answers << chosen;
    TPlanerPlugger plugger(Db(), Work, Temp.path(), &answers, nullptr);
    plugger.LoadBuildingMedia();
    EXPECT_TRUE(plugger.ImportPlannerFile());
    // The import reuses the planner record that Prepare made, so no third row appears.
    EXPECT_EQ(Rows(), 2);
    domain::TModelBuildingMedia* scan = plugger.Bim()->GetBuildingMedia()->FindByGUID(Scan);
    ASSERT_TRUE(scan);
    EXPECT_EQ(Blob(scan), QByteArray("PNG-Bild"));
    EXPECT_EQ(scan->GetBuildingMediaType()->GetType(), domain::bmtScan);
    // The plugger wrote through its own model. The check works with the invoker's older object
    // because Blob uses only its UUID and reads the table anew.
    EXPECT_EQ(Blob(invoker.PlannerMedia()), QByteArray("<plan>neu</plan>"));
}

TEST_F(PlannerFiles, ImportTakesTheChosenFileAndTellsWhenItCouldNot)
{
    const QString stored = QStringLiteral("Die Raumplaner-Datei wurde in das Projekt übernommen.\r\nSie wird beim nächsten "
                                          "Start des Raumplaners geöffnet.\r\nDie Gebäudedaten übernehmen Sie mit dem "
                                          "Ergebnis des Raumplaners.");
    const QString refused = QStringLiteral("Die Raumplaner-Datei konnte nicht in das Projekt übernommen werden.\r\n"
                                           "Die gewählte Datei ist keine Raumplaner-Datei (XML-Dokument mit der Endung .xml).");
    // The first file is taken; every later one is refused and leaves the record and its file as they were.
    const struct {
        // The refused files each miss one condition: Notizen.txt is well-formed but has the wrong
        // ending, Notizen.xml has the right ending but is plain text, Leer.xml is empty, and in
        // Kaputt.xml the raum element is never closed.
        const char* File;
        QByteArray Bytes;
        bool Stored;
    } cases[] = {
        {"Entwurf.xml", "<plan>3</plan>", true},
        {"Notizen.txt", "<plan>4</plan>", false},
        {"Notizen.xml", "Einkaufsliste: Heizkörper, Ventile", false},
        {"Leer.xml", "", false},
        {"Kaputt.xml", "<plan><raum></plan>", false},
    };
    // The rounds share one database, so their order counts. Entwurf.xml makes the record, and the
    // later rounds check that it still has that name and content.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        Dialogs.Requests.clear();
        const QString chosen = Temp.filePath(QString::fromLatin1(c.File));
        Write(chosen, c.Bytes);
        TAnswers answers;
        answers.Answers << chosen;
        // The dialog folder differs from both Work and the folder of the chosen file, so the check
        // of the requested folder shows where it comes from. It is passed without a slash and
        // expected with one.
        TPlanerPlugger plugger(Db(), Work, Temp.filePath(QStringLiteral("Dialog")), &answers, nullptr);
        plugger.LoadBuildingMedia();
        EXPECT_EQ(plugger.ImportPlannerFile(), c.Stored);
        ASSERT_EQ(answers.Requests.size(), 1);
        EXPECT_FALSE(answers.Requests[0].Save);
        EXPECT_EQ(answers.Requests[0].Filter, QStringLiteral("2D/3D Projektdateien (.xml)|*.xml"));
        EXPECT_EQ(answers.Requests[0].Folder, Temp.filePath(QStringLiteral("Dialog")) + QLatin1Char('/'));
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        EXPECT_EQ(Dialogs.Requests[0].Msg, c.Stored ? stored : refused);
        EXPECT_EQ(QFileInfo(Work + QString::fromLatin1(c.File)).isFile(), c.Stored); // a refused file is not copied
        EXPECT_EQ(Rows(), 1);
        domain::TModelBuildingMedia* media = companion::FindPlannerRecord(plugger.Bim());
        ASSERT_TRUE(media);
        EXPECT_EQ(media->GetLongDescription(), QStringLiteral("Entwurf.xml"));
        EXPECT_EQ(media->GetMediaName(), QStringLiteral("Entwurf"));
        EXPECT_EQ(Blob(media), QByteArray("<plan>3</plan>"));
    }
    // A refused file in a project without a planner file makes no record.
    QSqlQuery(Db()).exec(QStringLiteral("DELETE FROM BmMedia"));
    TAnswers text;
    text.Answers << Temp.filePath(QStringLiteral("Notizen.xml"));
    TPlanerPlugger fresh(Db(), Work, Temp.path(), &text, nullptr);
    fresh.LoadBuildingMedia();
    EXPECT_FALSE(fresh.ImportPlannerFile());
    EXPECT_EQ(Rows(), 0);
    // Cancelled: nothing.
    TAnswers none;
    // No answer is queued, which stands for a dialog the user cancelled.
    TPlanerPlugger plugger(Db(), Work, Temp.path(), &none, nullptr);
    plugger.LoadBuildingMedia();
    // The refused import just above has left its message in the list.
    Dialogs.Requests.clear();
    EXPECT_FALSE(plugger.ImportPlannerFile());
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
}

TEST_F(PlannerFiles, ExportWritesTheStoredFileOrSaysThatNothingWasWritten)
{
    const QString target = Temp.filePath(QStringLiteral("Ziel.xml"));
    {
        // No planner file in the project yet: nothing is written, and the user is told so before
        // any file dialog.
        TAnswers answers;
        answers.Answers << target;
        TPlanerPlugger plugger(Db(), Work, Temp.path(), &answers, nullptr);
        plugger.LoadBuildingMedia();
        EXPECT_FALSE(plugger.ExportPlannerFile());
        EXPECT_FALSE(QFileInfo::exists(target));
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        EXPECT_TRUE(Dialogs.Requests[0].Msg.startsWith(QStringLiteral("Es wurde nichts exportiert")));
        // Nothing was written, so the message blames no writing.
        EXPECT_FALSE(Dialogs.Requests[0].Msg.contains(QStringLiteral("geschrieben"))) << Dialogs.Requests[0].Msg.toStdString();
        // The check for a stored file comes before the dialog, so the queued answer is never asked
        // for.
        EXPECT_TRUE(answers.Requests.isEmpty());
    }
    {
        // An empty stored file is no export either: told before any dialog, and an existing file
        // stays as it was.
        TPlanerInvoker invoker(QStringLiteral("Haus.virelto"), false, QStringLiteral("DIN12831"), Work, Db());
        invoker.LoadBuildingMedia();
        // Prepare makes a record whose file is still empty, which is a different case from having
        // no record.
        ASSERT_TRUE(invoker.Prepare());
        Write(target, "alt");
        TAnswers answers;
        answers.Answers << target;
        Dialogs.Requests.clear();
        // A waiting Yes makes the check strict: if the export did ask about replacing, it would be
        // allowed to, and "alt" would be lost.
        Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
        TPlanerPlugger plugger(Db(), Work, Temp.path(), &answers, nullptr);
        plugger.LoadBuildingMedia();
        EXPECT_FALSE(plugger.ExportPlannerFile());
        EXPECT_EQ(Read(target), QByteArray("alt"));
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        EXPECT_TRUE(Dialogs.Requests[0].Msg.startsWith(QStringLiteral("Es wurde nichts exportiert")));
        EXPECT_TRUE(answers.Requests.isEmpty());
        // The unused Yes must not answer a question in a later step.
        Dialogs.Answers.clear();
        ASSERT_TRUE(invoker.Adapter());
        Write(Work + QStringLiteral("Haus.xml"), "<plan>5</plan>");
        // Puts the plan into the record for all cases below. Storing works here without a run; it
        // is a failed handover that blocks it.
        ASSERT_TRUE(invoker.StoreMediaFile());
    }
    const struct {
        const char* Chosen;
        bool Exists;
        environment::TModalResult Answer;
        bool Written;
        const char* Proposed; // the record's name: the stored file's, then the last export's
    } cases[] = {
        {"Ziel.xml", true, environment::TModalResult::No, false, "Haus.xml"},
        {"Ziel.xml", true, environment::TModalResult::Yes, true, "Haus.xml"},
        {"Anders.txt", false, environment::TModalResult::None, true, "Ziel.xml"}, // written as Anders.xml
    };
    // The cases build on each other. After No the record keeps its name, so Haus.xml is proposed
    // again; after Yes it is called Ziel, and the third case is offered Ziel.xml.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Chosen);
        const QString chosen = Temp.filePath(QString::fromLatin1(c.Chosen));
        // The ending is always .xml, whatever was chosen: "Anders.txt" is cut to "Anders" and
        // becomes "Anders.xml".
        const QString written = Temp.filePath(companion::PlannerBaseName(QString::fromLatin1(c.Chosen)) + QStringLiteral(".xml"));
        if (c.Exists)
            Write(chosen, "alt");
        TAnswers answers;
        answers.Answers << chosen;
        Dialogs.Requests.clear();
        Dialogs.Answers.clear();
        if (c.Exists)
            Dialogs.Answers << environment::TMessageAnswer{c.Answer, false};
        TPlanerPlugger plugger(Db(), Work, Temp.path(), &answers, nullptr);
        plugger.LoadBuildingMedia();
        EXPECT_EQ(plugger.ExportPlannerFile(), c.Written);
        ASSERT_EQ(answers.Requests.size(), 1);
        EXPECT_EQ(answers.Requests[0].FileName, Temp.filePath(QString::fromLatin1(c.Proposed)));
        if (c.Exists) {
            // The question about replacing comes first and the success message last, which is why
            // the checks use the first and the last entry.
            ASSERT_FALSE(Dialogs.Requests.isEmpty());
            EXPECT_EQ(Dialogs.Requests[0].Msg, QStringLiteral("Die Datei gibt es schon. Soll sie ersetzt werden?"));
        }
        EXPECT_EQ(Read(written), c.Written ? QByteArray("<plan>5</plan>") : QByteArray("alt"));
        if (c.Written) {
            EXPECT_EQ(Dialogs.Requests.last().Msg, QStringLiteral("Die Raumplaner-Datei wurde exportiert."));
            // The record names the exported file now.
            TPlanerPlugger reread(Db(), Work, Temp.path(), nullptr, nullptr);
            reread.LoadBuildingMedia();
            domain::TModelBuildingMedia* media = companion::FindPlannerRecord(reread.Bim());
            ASSERT_TRUE(media);
            EXPECT_EQ(media->GetMediaLink(), Temp.path() + QLatin1Char('/'));
            EXPECT_EQ(media->GetMediaName(), companion::PlannerBaseName(QString::fromLatin1(c.Chosen)));
        }
    }
    {
        // A target that cannot be written: the message says so and names it, and does not claim
        // that the project lacks its planner file.
        const QString unwritable = Temp.filePath(QStringLiteral("fehlt/Ziel.xml"));
        TAnswers answers;
        answers.Answers << unwritable;
        Dialogs.Requests.clear();
        TPlanerPlugger plugger(Db(), Work, Temp.path(), &answers, nullptr);
        plugger.LoadBuildingMedia();
        EXPECT_FALSE(plugger.ExportPlannerFile());
        // One message only: the target does not exist, so there is no question about replacing
        // before the failure is reported.
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        const QString msg = Dialogs.Requests[0].Msg;
        EXPECT_TRUE(msg.contains(QStringLiteral("konnte nicht als \"") + QDir::toNativeSeparators(unwritable) + QStringLiteral("\" geschrieben werden")))
            << msg.toStdString();
        EXPECT_FALSE(msg.contains(QStringLiteral("keine Raumplaner-Datei"))) << msg.toStdString();
    }
    {
        // Replacing a file on a full disk or a read-only medium: the export fails, the user's file
        // stays as it was, and the message names the cause.
        for (const bool readOnly : {false, true}) {
            SCOPED_TRACE(readOnly ? "read-only medium" : "full disk");
            testsupport::TSmallDisk disk(Temp.filePath(QStringLiteral("voll")), 64);
            // The skip leaves the whole test and not just this block. It therefore stands at the
            // end, after the checks that need no small disk.
            if (!disk.Mounted())
                GTEST_SKIP() << "no small disk could be mounted here";
            const QString old = disk.Folder() + QStringLiteral("/Ziel.xml");
            // Written while the disk still has room and is writable; the next step takes one of
            // the two away.
            Write(old, "alt");
            if (readOnly)
                ASSERT_TRUE(disk.SetReadOnly(true));
            else
                disk.Fill();
            TAnswers answers;
            answers.Answers << old;
            Dialogs.Requests.clear();
            Dialogs.Answers.clear();
            Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
            TPlanerPlugger plugger(Db(), Work, Temp.path(), &answers, nullptr);
            plugger.LoadBuildingMedia();
            EXPECT_FALSE(plugger.ExportPlannerFile());
            disk.SetReadOnly(false);
            // Opening the old file for writing would cut it to zero length before the lack of
            // space shows. The old content can survive only if the export does not touch it until
            // the new bytes are written.
            EXPECT_EQ(Read(old), QByteArray("alt"));
            ASSERT_FALSE(Dialogs.Requests.isEmpty());
            const QString msg = Dialogs.Requests.last().Msg;
            EXPECT_TRUE(msg.contains(QStringLiteral("geschrieben werden"))) << msg.toStdString();
            // The two rounds expect different texts, so a general write error is not enough.
            EXPECT_TRUE(msg.contains(readOnly ? QStringLiteral("schreibgeschützten Datenträger") : QStringLiteral("kein Platz mehr frei")))
                << msg.toStdString();
        }
    }
}

TEST(PlannerAdapter, ARunWithoutRecordOrDataAccessIsRefused)
{
    companion::TModelPlanerAdapter noMedia(nullptr, false, QStringLiteral("DIN12831"), QString(), false, false, false);
    // EXPECT_THROW checks the type but not the text. The inner handler compares the text and
    // throws the exception on, so that the macro still sees it.
    EXPECT_THROW(
        try { noMedia.RunPlanner({}, QString(), nullptr); } catch (const companion::EADOError& e) {
            EXPECT_STREQ(e.what(), "Media oder DAL nicht gesetzt!");
            throw;
        },
        companion::EADOError);
    EXPECT_THROW(
        try { noMedia.SaveMediaRecord(); } catch (const companion::EADOError& e) {
            EXPECT_STREQ(e.what(), "dal fehlt!");
            throw;
        },
        companion::EADOError);
    // Without a record, storing and loading report false, while running the planner and saving the
    // record throw. Callers have to handle both ways.
    EXPECT_FALSE(noMedia.StoreMediaFile());
    EXPECT_FALSE(noMedia.LoadMediaFile());
    EXPECT_EQ(noMedia.GetFileName(), QString());
}

} // namespace
