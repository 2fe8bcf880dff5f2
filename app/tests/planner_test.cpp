// The window's planner commands as a user runs them: the planner started from the menu on the
// open project, its result taken into the project and its files cleaned up; and the planner's
// project file exported and imported through the menu.

#include "../../mainwindow/tests/MainTestSupport.h"

#include "RegisterPlanner.h"

#include "dalADOBuildingMedia.h"

#include "GlobalQN.h"

#include <QAction>
#include <QMenu>
#include <QSqlQuery>

using maintest::TMainFixture;

namespace {

// Drives the window's planner commands against a shell script that stands in for the planner and
// leaves real files. Tests open a project named Haus, put a script or planner file in place, run a
// command by its object name, then check the project, the stored planner file, the folders and the
// recorded dialogs. The script's file names rest on that project name and on the temp folder from
// SetUp, so both must match.
class PlannerCommands : public TMainFixture
{
protected:
    // The base fixture goes first because the folders lie below its Temp. The path set is saved
    // whole before it is changed; its folders end in a slash because file names are appended
    // directly, as in TempDir plus Haus.
    void SetUp() override
    {
        TMainFixture::SetUp();
        QDir(Temp.path()).mkpath(QStringLiteral("tmp"));
        QDir(Temp.path()).mkpath(QStringLiteral("medien"));
        QDir(Temp.path()).mkpath(QStringLiteral("Pelvaro/Projektdaten"));
        SavedPath = environment::Path();
        environment::Path().TempDir = Temp.filePath(QStringLiteral("tmp")) + QLatin1Char('/');
        environment::Path().PlannerProjectDir = Temp.filePath(QStringLiteral("Pelvaro/Projektdaten")) + QLatin1Char('/');
        environment::Path().PlannerProgramDir = Temp.filePath(QStringLiteral("Pelvaro")) + QLatin1Char('/');
        projectdb::TDalADOBuildingMedia::SetWorkFolder(Temp.filePath(QStringLiteral("medien")));
    }
    // The path set goes back last, so the base fixture's teardown still runs with the test's
    // folders in force.
    void TearDown() override
    {
        projectdb::TDalADOBuildingMedia::SetWorkFolder(QString());
        TMainFixture::TearDown();
        environment::Path() = SavedPath;
    }

    // The list stands for one circuit with two rooms, of one and two radiators, in a single
    // building; later building counts start from that 1. A failed assertion here ends only this
    // helper, not the calling test.
    void StartWithProject()
    {
        const QString file = MakeProjectFile(QStringLiteral("Haus"), {{1, 2}});
        StartForm();
        app::RegisterPlanner(*Form);
        Form->OpenProject(file);
        ASSERT_TRUE(calc::CurrentProject());
    }

    // The stand-in planner in the planner's folder: it edits the planner file and, when a result
    // is given, leaves it with a database file beside.
    void InstallPlanner(const QByteArray& result)
    {
        const QByteArray base = (environment::Path().TempDir + QStringLiteral("Haus")).toUtf8();
        // The script ignores its arguments and overwrites a fixed path: with TempDir /t/tmp/ it
        // writes /t/tmp/Haus.xml.
        QByteArray text = "#!/bin/sh\nprintf '<plan>2</plan>' > \"" + base + ".xml\"\n";
        // The quoted EOF keeps the shell from expanding anything in the result, so the XML arrives
        // as given, plus a line end. The database file is created empty.
        if (!result.isEmpty())
            text += "cat > \"" + base + ".kvrxml\" <<'EOF'\n" + result + "\nEOF\n: > \"" + base + ".mdb\"\n";
        const QString program = environment::Path().PlannerProgramDir + QStringLiteral("Pelvaro");
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        // Without the owner's execute right the script could not be started.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Reads the first row only. The marker text tells a missing record from one with empty
    // content; a failed query returns the marker too, besides failing its expectation.
    QByteArray StoredPlannerFile() const
    {
        QSqlQuery q(calc::CurrentProject()->Database());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT Media FROM BmMedia")));
        return q.next() ? q.value(0).toByteArray() : QByteArray("<no row>");
    }


    environment::TPath SavedPath;
};

TEST_F(PlannerCommands, TheProgramsMenuCarriesThePlannerCommands)
{
    StartWithProject();
    QMenu* programs = Form->Menu(QStringLiteral("dxBarSubItem3"));
    ASSERT_TRUE(programs);
    EXPECT_TRUE(programs->menuAction()->isVisible());
    EXPECT_EQ(programs->title(), QStringLiteral("&Programme")); // Alt+P opens it
    QMenu* planner = programs->findChild<QMenu*>(QStringLiteral("dxBarSubItem5"));
    ASSERT_TRUE(planner);
    EXPECT_EQ(planner->title(), QStringLiteral("Raumplaner"));
    QStringList items;
    // A disabled command gets a suffix, so the one list comparison covers order, names, texts and
    // enabled state.
    for (QAction* a : planner->actions())
        items << a->objectName() + QLatin1Char('=') + a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (aus)"));
    EXPECT_EQ(items, (QStringList{QStringLiteral("acRaumplaner=Raumplaner starten"),
                                  QStringLiteral("acRaumplanerImport=Aus dem Raumplaner übernehmen"),
                                  QStringLiteral("acRaumplanerExport=An den Raumplaner übergeben")}));
    // Pictures are taken only when the variable is set; nothing is checked here. popup returns at
    // once, so events must be processed to draw the menus before the grabs.
    if (qEnvironmentVariableIsSet("VR_SHOT_DIR")) {
        programs->popup(Form->mapToGlobal(QPoint(0, 0)));
        planner->popup(programs->mapToGlobal(QPoint(programs->width(), 0)));
        QApplication::processEvents();
        Form->grab().save(qEnvironmentVariable("VR_SHOT_DIR") + QStringLiteral("/planner_window.png"));
        programs->grab().save(qEnvironmentVariable("VR_SHOT_DIR") + QStringLiteral("/planner_programs.png"));
        planner->grab().save(qEnvironmentVariable("VR_SHOT_DIR") + QStringLiteral("/planner_menu.png"));
        planner->hide();
        programs->hide();
    }
}

TEST_F(PlannerCommands, ThePlannersResultJoinsTheOpenProjectAndItsFilesGo)
{
    StartWithProject();
    InstallPlanner("<project name=\"Haus\" exporter=\"Pelvaro\" externalDesignTemperature=\"-12\" "
                   "averageDesignTemperature=\"8\"><building name=\"Aus dem Planer\" "
                   "guid=\"{51111111-2222-3333-4444-555555555555}\" idsan=\"0\"/></project>");
    Run("acRaumplaner");
    calc::TModelVirProject* project = calc::CurrentProject();
    ASSERT_TRUE(project);
    // One building from the project file plus the one in the planner's result.
    ASSERT_EQ(project->Buildings.Count(), 2);
    EXPECT_TRUE(TreeLines().join(QLatin1Char('\n')).contains(QStringLiteral("Aus dem Planer")));
    EXPECT_EQ(StoredPlannerFile(), QByteArray("<plan>2</plan>"));
    // The script left Haus.xml, Haus.kvrxml and Haus.mdb here; all three must be gone, so the
    // edited plan remains only in the project.
    EXPECT_EQ(QDir(environment::Path().TempDir).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(Dialogs.Requests.isEmpty()) << Dialogs.Requests.value(0).Msg.toStdString();
    EXPECT_TRUE(Form->Command(QStringLiteral("acRaumplaner"))->isEnabled());
}

TEST_F(PlannerCommands, WithoutAResultTheProjectStaysAndThePlannerFileIsKept)
{
    StartWithProject();
    // An empty result leaves out the second half of the script: Haus.xml is written, but no
    // .kvrxml and no .mdb.
    InstallPlanner({});
    const QStringList tree = TreeLines();
    Run("acRaumplaner");
    ASSERT_TRUE(calc::CurrentProject());
    EXPECT_EQ(calc::CurrentProject()->Buildings.Count(), 1);
    EXPECT_EQ(TreeLines(), tree);
    EXPECT_EQ(StoredPlannerFile(), QByteArray("<plan>2</plan>"));
    EXPECT_EQ(QDir(environment::Path().TempDir).entryList(QDir::Files), QStringList{QStringLiteral("Haus.xml")});
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
}

TEST_F(PlannerCommands, ADamagedResultIsReportedAndLeavesTheProjectAsItWas)
{
    StartWithProject();
    // The text breaks off inside an attribute value, so it is not well-formed XML.
    InstallPlanner("<project name=\"Haus\" exporter=\"Pelvaro\"><building name=\"halb");
    Run("acRaumplaner");
    ASSERT_TRUE(calc::CurrentProject());
    EXPECT_EQ(calc::CurrentProject()->Buildings.Count(), 1);
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests[0].Msg.startsWith(QStringLiteral("Fehler:")));
    // The edited plan is kept although the building data beside it was refused.
    EXPECT_EQ(StoredPlannerFile(), QByteArray("<plan>2</plan>"));
}

TEST_F(PlannerCommands, ThePlannerFileGoesOutAndComesBackThroughTheMenu)
{
    StartWithProject();
    const QString chosen = Temp.filePath(QStringLiteral("Pelvaro/Projektdaten/Entwurf.xml"));
    {
        QFile f(chosen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<plan>7</plan>");
    }
    // A queued answer stands in for the user's choice in the file dialog; a dialog without one
    // counts as cancelled.
    FileDialogs.Answers << chosen;
    Run("acRaumplanerImport");
    ASSERT_EQ(FileDialogs.Requests.size(), 1);
    EXPECT_EQ(FileDialogs.Requests[0].Folder, environment::Path().PlannerProjectDir);
    EXPECT_EQ(StoredPlannerFile(), QByteArray("<plan>7</plan>"));
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests[0].Msg.startsWith(QStringLiteral("Die Raumplaner-Datei wurde in das Projekt übernommen.")));

    const QString target = Temp.filePath(QStringLiteral("Pelvaro/Projektdaten/Kopie.xml"));
    FileDialogs.Answers << target;
    Run("acRaumplanerExport");
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<plan>7</plan>"));
    // The export proposes the name of the imported file, Entwurf.xml, though the user then picks
    // Kopie.xml.
    EXPECT_EQ(FileDialogs.Requests[1].FileName, environment::Path().PlannerProjectDir + QStringLiteral("Entwurf.xml"));
    // The list was not cleared in between, so it holds the import's message and the export's.
    ASSERT_EQ(Dialogs.Requests.size(), 2);
    EXPECT_EQ(Dialogs.Requests[1].Msg, QStringLiteral("Die Raumplaner-Datei wurde exportiert."));
}

// With nothing to export the user is told so at once, before any file dialog, and no file is
// written anywhere.
TEST_F(PlannerCommands, ExportWithNothingStoredSaysSoBeforeAnyDialog)
{
    const struct {
        const char* Name;
        bool PlannerRun; // a planner run that leaves its file empty makes the record
    } cases[] = { // in this order: the second adds to the first
        {"no planner file in the project", false},
        {"an empty planner file in the project", true},
    };
    StartWithProject();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.PlannerRun) {
            const QString program = environment::Path().PlannerProgramDir + QStringLiteral("Pelvaro");
            QFile f(program);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            Run("acRaumplaner");
            // Makes sure the record exists and is empty; without a row the helper returns its
            // marker, and this case would only repeat the first.
            ASSERT_EQ(StoredPlannerFile(), QByteArray());
        }
        Dialogs.Requests.clear();
        // This answer should stay unused. If a dialog did open, it would accept the name, and a
        // written file would show in the folder check below; with no answer, a cancelled dialog
        // would hide that.
        FileDialogs.Answers << Temp.filePath(QStringLiteral("Pelvaro/Projektdaten/Kopie.xml"));
        Run("acRaumplanerExport");
        EXPECT_TRUE(FileDialogs.Requests.isEmpty()) << FileDialogs.Requests.value(0).FileName.toStdString();
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        EXPECT_TRUE(Dialogs.Requests[0].Msg.startsWith(QStringLiteral("Es wurde nichts exportiert")))
            << Dialogs.Requests[0].Msg.toStdString();
        EXPECT_EQ(QDir(environment::Path().PlannerProjectDir).entryList(QDir::Files), QStringList());
        FileDialogs.Answers.clear();
    }
}

} // namespace
