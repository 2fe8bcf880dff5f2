/*
 * Binds the planner commands to the main window and runs them on the open project. Starting the
 * planner prepares its run in the temp folder, runs it, imports the result file into the project
 * and then rebuilds the tree. The import and export commands share one function and differ only in
 * the plugger call. Each command first asks OpenProject for a project and commits pending edits
 * before the database is handed on. Standard exceptions from these steps are caught here and
 * logged with the name of the step.
 */
#include "RegisterPlanner.h"

#include "XmlExchange.h"

#include "Main.h"
#include "fraTreeView.h"
#include "vStart.h"

#include "PlanerAdapter.h"
#include "PlanerPlugger.h"

#include "ProjectXml.h"
#include "modVirProject.h"

#include "ApplData.h"
#include "KVRXmlUtils.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace app {

namespace {

constexpr int txtPlannerData = 8253;

void LogError(int level, const QString& where, const std::exception& e)
{
    environment::Log().Write(level, environment::lkError, where + QStringLiteral(": ") + QString::fromUtf8(e.what()));
}

// Gives the project the commands may work on, or null while the window is busy or no project is
// open; the callers then return without a message.
calc::TModelVirProject* OpenProject(mainwindow::TVireltoMainForm& form)
{
    calc::TModelVirProject* project = calc::CurrentProject();
    if (form.IsBusy() || !project || !project->IsOpen())
        return nullptr;
    return project;
}

// The planner's result into the open project; false when the file could not be read.
void ImportPlannerResult(mainwindow::TVireltoMainForm& form, calc::TModelVirProject& project, const QString& resultFile)
{
    calc::TXmlReadDocument doc;
    environment::TXmlParseError parseError;
    if (!calc::TXmlReadDocument::LoadFile(doc, resultFile, parseError)) {
        environment::ShowErrorBox(QStringLiteral("Fehler: ") + environment::TKVRXmlUtils::ParseErrorText(parseError));
        return;
    }
    // A standard exception from the import ends here and does not reach the caller, which goes on
    // to its cleanup and rebuilds the tree.
    try {
        mainwindow::TProgressShown progress(form, environment::GetText(6157));
        const calc::TXmlImportResult result = calc::ImportiereXML(&project, doc);
        if (!result.ProjectRead) {
            // A result that merely lacks the project is logged without a box; another error text
            // is also shown to the user.
            environment::Log().Write(2, environment::lkError, QStringLiteral("Project not found"));
            if (!result.Error.isEmpty() && result.Error != QLatin1String("Project not found"))
                environment::ShowErrorBox(QStringLiteral("Fehler: ") + result.Error);
        }
    } catch (const std::exception& e) {
        LogError(2, QStringLiteral("TfrmMain.start2D3DPlaner.invoker.XMLImportToDB"), e);
        environment::ShowErrorBox(QStringLiteral("Fehler: ") + QString::fromUtf8(e.what()));
    }
}

void RunPlugger(mainwindow::TVireltoMainForm& form, bool import)
{
    calc::TModelVirProject* project = OpenProject(form);
    if (!project)
        return;
    // Done before the plugger gets the project's database, so that it works on what the user last
    // entered.
    form.CommitPendingEdits();
    try {
        companion::TPlanerPlugger plugger(project->Database(), environment::Path().TempDir,
                                          environment::Path().PlannerProjectDir, form.FileDialogs(), &form);
        plugger.LoadBuildingMedia();
        if (import)
            plugger.ImportPlannerFile();
        else
            plugger.ExportPlannerFile();
        plugger.FreeModel();
    } catch (const std::exception& e) {
        LogError(1, import ? QStringLiteral("ImportPlannerFile") : QStringLiteral("ExportPlannerFile"), e);
        environment::ShowErrorBox(QStringLiteral("Fehler: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace

void ImportiereMDB(const QString& fileName)
{
    Q_UNUSED(fileName);
}

void Start2D3DPlaner(mainwindow::TVireltoMainForm& form)
{
    calc::TModelVirProject* project = OpenProject(form);
    if (!project)
        return;
    form.CommitPendingEdits();
    const QString workFolder = environment::Path().TempDir;
    QDir().mkpath(workFolder);
    {
        // The block bounds the busy state, so it is over before the tree is rebuilt below. A
        // return from inside ends it too and leaves the tree as it was.
        mainwindow::TBusyScope busy(form);
        try {
            // Only the file name goes in, without its folder: a project stored as /daten/haus.xyz
            // is passed as haus.xyz.
            companion::TPlanerInvoker invoker(QFileInfo(project->GetFileName()).fileName(), false,
                                              QString::fromLatin1(companion::PlannerCalcRule), workFolder,
                                              project->Database());
            invoker.LoadBuildingMedia();
            invoker.FindPlannerMedia();
            invoker.SetDeletePlannerFilesAfterRun(true);
            invoker.SetDeleteMdbAfterRun(true);
            if (!invoker.Prepare())
                return;
            // The name is fetched before the run; whether the file exists is tested only after Run
            // has returned.
            const QString resultFile = invoker.Adapter()->GetResultFileName();
            try {
                invoker.Run(&form);
            } catch (const std::exception& e) {
                // Nothing goes back into the project: the planner did not get the stored plan.
                LogError(1, QStringLiteral("TVireltoMainForm.start2D3DPlaner.invoker.run2D3DPlaner"), e);
                environment::ShowErrorBox(QStringLiteral("Fehler: ") + QString::fromUtf8(e.what()));
                return;
            }
            invoker.StoreMediaFile(); // the planner's file as the planner left it
            // Without a result file there is nothing to import, yet the planner's own file is to
            // be kept even then, so it is stored before this test.
            if (!QFileInfo::exists(resultFile))
                return;
            ImportPlannerResult(form, *project, resultFile);
            try {
                mainwindow::TProgressShown progress(form, environment::GetText(txtPlannerData));
                form.SetProgress(50);
                ImportiereMDB(invoker.GetMdbFileName());
                form.SetProgress(100);
            } catch (const std::exception& e) {
                LogError(2, QStringLiteral("TVireltoMainForm.ImportiereMDB"), e);
            }
            invoker.Finish();
            invoker.FreeModel();
        } catch (const std::exception& e) {
            LogError(1, QStringLiteral("TVireltoMainForm.start2D3DPlaner"), e);
            environment::ShowErrorBox(QStringLiteral("Fehler: ") + QString::fromUtf8(e.what()));
            return;
        }
    }
    // The import may have changed the project, so the tree is built anew from it; a form without a
    // tree frame skips this.
    if (mainwindow::TTFraTreeView1* tree = form.TreeFrame()) {
        tree->Initialize();
        tree->BuildTree(project);
    }
    form.ShowWorkArea();
    mainwindow::StartPageTypologyPicture().clear();
}

void ImportPlannerFile(mainwindow::TVireltoMainForm& form)
{
    RunPlugger(form, true);
}

void ExportPlannerFile(mainwindow::TVireltoMainForm& form)
{
    RunPlugger(form, false);
}

void RegisterPlanner(mainwindow::TVireltoMainForm& form)
{
    mainwindow::TVireltoMainForm* window = &form;
    form.SetCommandHandler(QStringLiteral("acRaumplaner"), [window] { Start2D3DPlaner(*window); });
    form.SetCommandHandler(QStringLiteral("acRaumplanerImport"), [window] { ImportPlannerFile(*window); });
    form.SetCommandHandler(QStringLiteral("acRaumplanerExport"), [window] { ExportPlannerFile(*window); });
    // This command only lends its caption to the submenu below, so its handler does nothing.
    form.SetCommandHandler(QStringLiteral("subRaumplaner"), [] {});

    QMenu* programs = form.Menu(QStringLiteral("dxBarSubItem3"));
    // The object name set below marks the submenu as present, so a second call binds the handlers
    // again but adds no second submenu.
    if (!programs || programs->findChild<QMenu*>(QStringLiteral("dxBarSubItem5")))
        return;
    QAction* caption = form.Command(QStringLiteral("subRaumplaner"));
    QMenu* planner = programs->addMenu(caption ? caption->text() : QStringLiteral("Raumplaner"));
    planner->setObjectName(QStringLiteral("dxBarSubItem5"));
    planner->menuAction()->setObjectName(QStringLiteral("dxBarSubItem5_item"));
    // A command for which the form gives null is left out of the submenu.
    for (const char* name : {"acRaumplaner", "acRaumplanerImport", "acRaumplanerExport"})
        if (QAction* action = form.Command(QString::fromLatin1(name)))
            planner->addAction(action);
    programs->menuAction()->setVisible(true);
}

} // namespace app
