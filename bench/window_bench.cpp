// Opening a large project through the main window, against the model's open of the same file. The
// window is started as the program starts it (app::RunStart on a folder tree of its own with the
// generated databases, every page and command registered, offscreen), the project is the generated
// one of scale_bench (scale_project.h) with 1,000 and 5,000 rooms (100 too, for the growth).
//
// Every iteration first opens the file in the model alone (open, check, load every table), then
// through the window's open (the same, and the tree, the pages and the first paint after it); the
// ratio of the two is printed per size. Between iterations the window goes back to its start page.
//
// The open must not freeze the window: a timer that fires every 10 ms while the open runs notes the
// longest time between two of its shots, which is the longest stretch without events (max_freeze_ms).
//
// BM_UserSteps then walks what a user does with the 5,000-room project (1,000 with
// VR_WINDOW_BENCH_SMALL=1): select the building, a circuit, a room, its radiators and element list,
// every tab of the window, expand and collapse the tree, copy and paste a room, delete it, save as;
// each step's time and longest freeze are printed in a table. Not a test: run it with the target
// window_bench_run.
//
// BM_PrintSteps (a section of its own) prints every report of the menu "Drucken" of the same project
// as the user does, each followed by its PDF from the preview: the time from the command to the
// preview, the longest stretch without events and when the progress of its pages was first seen,
// and for each PDF the same.
//
// BM_SaveAs: the window's Save As of the open 1,000- and 5,000-room project against a plain copy of
// its file (VACUUM INTO on a plain SQLite connection) in the same iteration, with the ratio (target
// <= 2.5 at 5,000 rooms).
//
// BM_XmlSteps exports the open project of the same size through "KVRExport" and imports that file as
// a new project through "KVRImport" until it is shown: each command's time, its longest stretch
// without events (over half a second marked) and when the window's progress bar was seen.
//
// BM_CalcAll runs "Alle Heizkreise berechnen" through the shown window on a variant of 500 and of
// 5,000 rooms beside its original building: from the command until the shown result page is laid
// out, against the model's calculation of the same variant just before it (the faster of two runs;
// ratio; target <= 4 at 500 rooms). At 500 rooms the command is given six times more, and the median
// ratio from the second command on is printed. The other tabs' pages are made after that page; when
// they all are is printed beside it ("all pages ms"). Before it the project is opened and the result
// tab clicked; each step's time and longest freeze (until all pages are made) are printed, over half
// a second marked. The generated original has no results yet: the first command calculates it for
// the comparison (in the making of the renovation tab's page, unless that tab is the shown one), the
// later ones find its stored results.
#include "Init_Application.h"
#include "PrintEngineSetup.h"
#include "ProgramStyle.h"

#include "Main.h"
#include "PageControl.h"
#include "fraTreeView.h"
#include "MainPages.h"

#include "CalcDriver.h"
#include "QNSettings.h"
#include "modBuilding.h"
#include "modVirProject.h"
#include "vResult.h"
#include "ResultTables.h"

#include "PageBuild.h"
#include "PdfOutput.h"
#include "StdDruck.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "frmMeldungI18N.h"
#include "logger.h"
#include "modApplicationFileStructure.h"

#include "../results/tests/LargeResultPage.h"
#include "bench_ratio.h"
#include "resource_folder.h"
#include "scale_project.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using mainwindow::TVireltoMainForm;

// The longest gap between two shots of a 10 ms timer while it runs: the longest time in which the
// window handled no events.
class TFreezeWatch
{
public:
    TFreezeWatch()
    {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Shot(); });
    }
    void Start()
    {
        FMaxGap = 0;
        FMaxGapEnd = 0;
        FClock.start();
        FSince.start();
        FTimer.start();
    }
    // Where the longest gap ended, in ms after Start.
    double MaxGapEndMs() const { return double(FMaxGapEnd) / 1e6; }
    // Stops and answers the longest gap in ms, the stretch from the last shot to now included.
    double Stop()
    {
        Shot();
        FTimer.stop();
        return double(FMaxGap) / 1e9;
    }

private:
    void Shot()
    {
        const qint64 gap = FClock.nsecsElapsed();
        FClock.restart();
        if (gap > FMaxGap) {
            FMaxGap = gap;
            FMaxGapEnd = FSince.nsecsElapsed();
        }
    }
    QTimer FTimer;
    QElapsedTimer FClock;
    QElapsedTimer FSince;
    qint64 FMaxGap = 0;
    qint64 FMaxGapEnd = 0;
};

// Answers the file dialogs with the queued files in turn, then every further one with one file.
struct TAnsweringFileDialogs : mainwindow::IFileDialogs
{
    QString Execute(QWidget*, const mainwindow::TFileDialogRequest&) override
    {
        return Queued.isEmpty() ? Answer : Queued.takeFirst();
    }
    QString Answer;
    QStringList Queued;
};

// The program's folder tree and its started window, once per process.
struct TProgram
{
    QTemporaryDir Root;
    QString Programmdaten;
    environment::TRecordingMessageDialogs Dialogs;
    TAnsweringFileDialogs FileDialogs;
    app::TStartResult Start;
    bool Ready = false;

    TProgram()
    {
        const QString root = Root.path();
        Programmdaten = root + QStringLiteral("/CommonProgramFiles/Programmdaten/");
        if (!Root.isValid() || !QDir().mkpath(Programmdaten) || !QDir().mkpath(root + QStringLiteral("/bin"))
            || !QDir().mkpath(root + QStringLiteral("/run")))
            return;
        const QDir data(QStringLiteral(VR_PROGRAMMDATEN_DIR));
        for (const QString& name : data.entryList(QDir::Files))
            if (!QFile::copy(data.filePath(name), Programmdaten + name))
                return;
        if (!bench::CopyResourceFolder(root + QStringLiteral("/CommonProgramFiles")))
            return;
        const QString exe = root + QStringLiteral("/bin/Virelto");
        Start = app::RunStart(exe, {exe, QStringLiteral("-svn_path_structure")}, root + QStringLiteral("/run"));
        if (!Start.Window.StartedOk || !Start.Window.Form)
            return;
        // As the program's main does after its start: without it the print engine keeps its
        // settings (Druck.ini) in a folder beside the executable that does not exist, so the paper
        // a report writes there is lost and every preview, and its PDF, falls back to portrait A4.
        app::SetUpPrintEngine();
        Start.Window.Form->SetFileDialogs(&FileDialogs);
        // The program's loop makes the pages once the window has been painted.
        for (int i = 0; i < 200 && Start.Window.Form->PagesDue(); ++i)
            QApplication::processEvents();
        QDir().mkpath(environment::Path().ProjektdatenDir);
        Ready = !Start.Window.Form->PagesDue();
    }

    ~TProgram()
    {
        if (Start.Window.Form)
            Start.Window.Form->CloseOpenProject();
        Start.Window.Form.reset();
        if (Start.Window.StartedOk)
            app::ReleasePrintEngine();
        Start.Instance.reset();
    }

    TVireltoMainForm& Form() { return *Start.Window.Form; }

    // The generated project of that size in the project folder, made once.
    QString Project(int rooms, bool withOriginal = false)
    {
        const QString file = environment::Path().ProjektdatenDir +
                             QStringLiteral("Scale%1%2.virelto").arg(withOriginal ? QStringLiteral("Original") : QString()).arg(rooms);
        if (QFile::exists(file))
            return file;
        const bool made = benchscale::MakeScaleProject(file, rooms, withOriginal) != nullptr;
        calc::SetCurrentProject(nullptr);
        return made ? file : QString();
    }

    // Back to the start page, which closes the open project.
    void CloseProject()
    {
        if (QAction* start = Form().Command(QStringLiteral("acStartPage")); start && start->isEnabled())
            start->trigger();
        QApplication::processEvents();
    }
};

std::unique_ptr<TProgram> gProgram;

TProgram* Program()
{
    if (!gProgram)
        gProgram = std::make_unique<TProgram>();
    return gProgram->Ready ? gProgram.get() : nullptr;
}

double Seconds(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The generated project of that many rooms for the benchmark; empty, with the benchmark skipped,
// when the program or the project could not be made.
QString ProjectOrSkip(benchmark::State& state, TProgram* program, int rooms, bool withOriginal = false)
{
    const QString file = program ? program->Project(rooms, withOriginal) : QString();
    if (file.isEmpty())
        state.SkipWithError("program or project could not be made");
    return file;
}

struct TOpenFigure
{
    double Window = 0.0;
    double Model = 0.0;
    double MaxFreeze = 0.0;
};
std::map<int, TOpenFigure> gOpenFigures;

void BM_WindowOpen(benchmark::State& state)
{
    const int rooms = int(state.range(0));
    TProgram* program = Program();
    const QString file = ProjectOrSkip(state, program, rooms);
    if (file.isEmpty())
        return;
    TFreezeWatch watch;
    double windowSum = 0.0, modelSum = 0.0, maxFreeze = 0.0;
    for (auto _ : state) {
        bool loaded = false;
        modelSum += Seconds([&] {
            calc::TModelVirProject project(file);
            project.OpenDatabase();
            loaded = project.IsOpen() && project.LoadObjectTree() && project.Rooms.Count() == rooms;
        });
        if (!loaded) {
            state.SkipWithError("the model's open failed");
            return;
        }
        watch.Start();
        const double seconds = Seconds([&] {
            program->Form().OpenProject(file);
            QApplication::processEvents(); // the first paint of the opened project
        });
        maxFreeze = std::max(maxFreeze, watch.Stop());
        calc::TModelVirProject* opened = calc::CurrentProject();
        if (!opened || opened->Rooms.Count() != rooms) {
            state.SkipWithError("the window's open failed");
            return;
        }
        state.SetIterationTime(seconds);
        windowSum += seconds;
        program->CloseProject();
    }
    const double n = double(state.iterations());
    gOpenFigures[rooms] = {windowSum / n, modelSum / n, maxFreeze};
    state.counters["model_ms"] = modelSum / n * 1e3;
    state.counters["ratio"] = modelSum > 0.0 ? windowSum / modelSum : 0.0;
    state.counters["max_freeze_ms"] = maxFreeze * 1e3;
}

// A plain copy of a database file as SQLite makes it: VACUUM INTO on a connection of its own.
bool PlainCopy(const QString& from, const QString& to)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(from).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt* vacuum = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &vacuum, nullptr) == SQLITE_OK;
    const QByteArray target = QFile::encodeName(to);
    ok = ok && sqlite3_bind_text(vacuum, 1, target.constData(), int(target.size()), SQLITE_STATIC) == SQLITE_OK
         && sqlite3_step(vacuum) == SQLITE_DONE;
    sqlite3_finalize(vacuum);
    sqlite3_close(db);
    return ok;
}

// Save As of the open project through the window's command (the copy and the window showing the
// copy as the open project) against a plain copy of the same file (VACUUM INTO through SQLite's own
// interface; a byte copy of the file is printed for reference), in every iteration.
struct TSaveAsFigure
{
    double SaveAs = 0.0;
    double Copy = 0.0;
};
std::map<int, TSaveAsFigure> gSaveAsFigures;

void BM_SaveAs(benchmark::State& state)
{
    const int rooms = int(state.range(0));
    TProgram* program = Program();
    const QString file = ProjectOrSkip(state, program, rooms);
    if (file.isEmpty())
        return;
    program->Form().OpenProject(file);
    QApplication::processEvents();
    double saveAsSum = 0.0, copySum = 0.0, fileCopySum = 0.0;
    int iteration = 0;
    for (auto _ : state) {
        const QString folder = environment::Path().ProjektdatenDir;
        const QString plain = folder + QStringLiteral("PlainCopy%1.virelto").arg(rooms);
        QFile::remove(plain);
        bool copied = false;
        copySum += Seconds([&] { copied = PlainCopy(file, plain); });
        QFile::remove(plain);
        fileCopySum += Seconds([&] { copied = copied && QFile::copy(file, plain); });
        program->FileDialogs.Answer = folder + QStringLiteral("SaveAs%1_%2.virelto").arg(rooms).arg(++iteration);
        QFile::remove(program->FileDialogs.Answer);
        QAction* command = program->Form().Command(QStringLiteral("FileSaveAs1"));
        const double seconds = Seconds([&] {
            if (command && command->isEnabled())
                command->trigger();
            QApplication::processEvents(); // the first paint of the copy as the open project
        });
        calc::TModelVirProject* open = calc::CurrentProject();
        if (!copied || !open || open->GetFileName() != program->FileDialogs.Answer || open->Rooms.Count() != rooms) {
            state.SkipWithError("the copy or save as failed");
            return;
        }
        state.SetIterationTime(seconds);
        saveAsSum += seconds;
    }
    program->CloseProject();
    const double n = double(state.iterations());
    gSaveAsFigures[rooms] = {saveAsSum / n, copySum / n};
    state.counters["copy_ms"] = copySum / n * 1e3;
    state.counters["file_copy_ms"] = fileCopySum / n * 1e3;
    state.counters["ratio"] = copySum > 0.0 ? saveAsSum / copySum : 0.0;
}

// --- what a user does with the open project -------------------------------------------------------

// A building's calculation of more than 100 rooms goes on from the event loop after its command
// returned: until it is over.
void WaitForCalculation(TVireltoMainForm& form)
{
    while (form.IsCalculating())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

struct TStep
{
    std::string Name;
    double Ms = 0.0;
    double FreezeMs = 0.0;
};
std::vector<TStep> gSteps;

void BM_UserSteps(benchmark::State& state)
{
    const int rooms = int(state.range(0));
    TProgram* program = Program();
    const QString file = ProjectOrSkip(state, program, rooms);
    if (file.isEmpty())
        return;
    TVireltoMainForm& form = program->Form();
    QTreeWidget* tree = form.TreeFrame()->TreeView1();
    TFreezeWatch watch;
    auto step = [&](const std::string& name, const std::function<void()>& run) {
        watch.Start();
        const double s = Seconds([&] {
            run();
            WaitForCalculation(form);
            QApplication::processEvents();
        });
        gSteps.push_back({name, s * 1e3, watch.Stop() * 1e3});
    };
    auto select = [&](const calc::TModelVirCore* object) { form.TreeFrame()->SelectObject(object); };
    // VR_WINDOW_BENCH_TABS: only the tabs whose caption that pattern finds (a profile of some tabs' steps).
    const QRegularExpression onlyTabs(qEnvironmentVariable("VR_WINDOW_BENCH_TABS"));
    auto tabs = [&](const std::string& what) {
        QTabBar* bar = form.MainPageControl()->TabBar();
        for (int t = 0; t < bar->count(); ++t)
            if (bar->isTabVisible(t) && bar->isTabEnabled(t) && t != bar->currentIndex()
                && bar->tabText(t).contains(onlyTabs))
            {
                step(what + ": tab " + bar->tabText(t).toStdString(), [&] { bar->setCurrentIndex(t); });
                // VR_WINDOW_BENCH_GRAB: a folder for a picture of the window after each tab step (to
                // compare what two builds show).
                if (const QString folder = qEnvironmentVariable("VR_WINDOW_BENCH_GRAB"); !folder.isEmpty())
                    form.grab().save(QDir(folder).filePath(QString::fromStdString(what + "_" + std::to_string(t) + ".png")));
            }
    };
    for (auto _ : state) {
        gSteps.clear();
        step("open", [&] { form.OpenProject(file); });
        calc::TModelVirProject* project = calc::CurrentProject();
        if (!project || project->Rooms.Count() != rooms) {
            state.SkipWithError("the window's open failed");
            return;
        }
        auto* building = static_cast<calc::TModelVirBuilding*>(project->Buildings.GetItem(0));
        auto* circuit = building->Circuits().GetItem(building->Circuits().Count() / 2);
        auto* room = static_cast<calc::TModelVirRoom*>(
            static_cast<calc::TModelVirCircuit*>(circuit)->Rooms().GetItem(5));
        step("select the building", [&] { select(building); });
        tabs("building");
        step("select a circuit", [&] { select(circuit); });
        tabs("circuit");
        step("select a room", [&] { select(room); });
        tabs("room");
        step("select its radiators", [&] { select(room->Radiators().GetItem(0)); });
        tabs("radiators");
        step("select the project", [&] { select(project); });
        step("expand the room", [&] {
            if (mainwindow::TTreeNode* node = form.TreeFrame()->FindNode(room))
                node->setExpanded(true);
        });
        auto hintOfLastRow = [&] {
            const QPoint at(40, tree->viewport()->height() - 5);
            QHelpEvent help(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
            QApplication::sendEvent(tree->viewport(), &help);
        };
        auto popupOnLastRow = [&] { form.TreeFrame()->PopupTreePopup(QPoint(40, tree->viewport()->height() - 5)); };
        step("hint of the last row shown", hintOfLastRow);
        step("popup menu on the last row shown", popupOnLastRow);
        step("expand all", [&] { tree->expandAll(); });
        step("scroll to the end, expanded", [&] { tree->scrollToBottom(); });
        step("hint of the last row, expanded", hintOfLastRow);
        step("popup menu on the last row, expanded", popupOnLastRow);
        step("collapse all", [&] { tree->collapseAll(); });
        step("select the room again", [&] { select(room); });
        step("copy the room", [&] {
            if (QAction* a = form.Command(QStringLiteral("acCopy")); a && a->isEnabled())
                a->trigger();
        });
        step("paste the room", [&] {
            select(circuit);
            if (QAction* a = form.Command(QStringLiteral("acPaste")); a && a->isEnabled())
                a->trigger();
        });
        const int afterPaste = project->Rooms.Count();
        step("select the room again", [&] { select(room); });
        step("delete the room", [&] {
            program->Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
            if (QAction* a = form.Command(QStringLiteral("acLoeschen")); a && a->isEnabled())
                a->trigger();
        });
        const int afterDelete = project->Rooms.Count();
        step("save as", [&] {
            program->FileDialogs.Answer = environment::Path().ProjektdatenDir + QStringLiteral("SavedAs.virelto");
            QFile::remove(program->FileDialogs.Answer);
            if (QAction* a = form.Command(QStringLiteral("FileSaveAs1")); a && a->isEnabled())
                a->trigger();
        });
        const bool savedAs = QFile::exists(program->FileDialogs.Answer);
        step("close", [&] { program->CloseProject(); });
        if (afterPaste != rooms + 1 || afterDelete != rooms || !savedAs) {
            state.SkipWithError("paste, delete or save as did not happen");
            return;
        }
    }
}

// --- XML export and import through the window ------------------------------------------------------

struct TXmlFigure
{
    int Rooms = 0;
    std::string Step;
    double Ms = 0.0;
    double FreezeMs = 0.0;
    double FreezeEndMs = 0.0; // where the longest stretch without events ended
    double ProgressFirstMs = -1.0; // the window's progress bar first and last seen shown; -1: never
    double ProgressLastMs = -1.0;
};
std::vector<TXmlFigure> gXmlFigures;

// When a widget is seen shown, polled every 10 ms: first and last time after Start.
class TShownWatch
{
public:
    explicit TShownWatch(std::function<bool()> shown) : FShown(std::move(shown))
    {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (!FShown())
                return;
            FLastMs = double(FClock.nsecsElapsed()) / 1e6;
            if (FFirstMs < 0.0)
                FFirstMs = FLastMs;
        });
    }
    void Start()
    {
        FFirstMs = FLastMs = -1.0;
        FClock.start();
        FTimer.start();
    }
    void Stop() { FTimer.stop(); }
    double FirstMs() const { return FFirstMs; }
    double LastMs() const { return FLastMs; }

private:
    std::function<bool()> FShown;
    QTimer FTimer;
    QElapsedTimer FClock;
    double FFirstMs = -1.0;
    double FLastMs = -1.0;
};

// The open project exported through "KVRExport" and that file imported as a new project through
// "KVRImport" until the imported project is shown: each command's time, its longest stretch without
// events (and where it ended) and when the window's progress bar was seen. To compare the exports of
// two builds byte by byte, VR_WINDOW_BENCH_XML_PROJECT names the project file exported instead of the
// generated one (left there when missing) and VR_WINDOW_BENCH_KEEP_XML the file the export is copied to.
void BM_XmlSteps(benchmark::State& state)
{
    const int rooms = int(state.range(0));
    TProgram* program = Program();
    QString file = ProjectOrSkip(state, program, rooms);
    if (file.isEmpty())
        return;
    const QString folder = environment::Path().ProjektdatenDir;
    if (const QString given = qEnvironmentVariable("VR_WINDOW_BENCH_XML_PROJECT"); !given.isEmpty()) {
        // The same project for two builds: the generated one is left there by the first run.
        if (!QFile::exists(given))
            QFile::copy(file, given);
        file = folder + QStringLiteral("XmlStepsGiven.virelto");
        QFile::remove(file);
        if (!QFile::copy(given, file)) {
            state.SkipWithError("the given project could not be copied");
            return;
        }
    }
    TVireltoMainForm& form = program->Form();
    auto* bar = form.findChild<QProgressBar*>(QStringLiteral("cxProgressBar1"));
    TFreezeWatch watch;
    TShownWatch progress([bar] { return bar && bar->isVisible(); });
    auto step = [&](const std::string& name, const std::function<void()>& run) {
        watch.Start();
        progress.Start();
        const double s = Seconds([&] {
            run();
            QApplication::processEvents(); // the first paint after the command
        });
        const double freeze = watch.Stop() * 1e3;
        progress.Stop();
        gXmlFigures.push_back({rooms, name, s * 1e3, freeze, watch.MaxGapEndMs(), progress.FirstMs(), progress.LastMs()});
    };
    auto trigger = [&](const char* name) {
        if (QAction* a = form.Command(QString::fromLatin1(name)); a && a->isEnabled())
            a->trigger();
    };
    const QString xml = folder + QStringLiteral("XmlSteps%1.kvrxml").arg(rooms);
    const QString imported = folder + QStringLiteral("XmlSteps%1.virelto").arg(rooms);
    for (auto _ : state) {
        form.OpenProject(file);
        QApplication::processEvents();
        if (!calc::CurrentProject() || calc::CurrentProject()->Rooms.Count() != rooms) {
            state.SkipWithError("the window's open failed");
            return;
        }
        QFile::remove(xml);
        program->FileDialogs.Answer = xml;
        step("export", [&] { trigger("KVRExport"); });
        if (!QFile::exists(xml)) {
            state.SkipWithError("the export wrote no file");
            return;
        }
        if (const QString keep = qEnvironmentVariable("VR_WINDOW_BENCH_KEEP_XML"); !keep.isEmpty()) {
            QFile::remove(keep);
            QFile::copy(xml, keep);
        }
        QFile::remove(imported);
        program->FileDialogs.Answer.clear();
        program->FileDialogs.Queued = {xml, imported};
        step("import until shown", [&] { trigger("KVRImport"); });
        program->FileDialogs.Queued.clear();
        calc::TModelVirProject* open = calc::CurrentProject();
        if (!open || open->GetFileName() != imported || open->Rooms.Count() != rooms) {
            state.SkipWithError("the import did not show the new project");
            return;
        }
        program->CloseProject();
    }
}

// --- printing: each report's preview and its PDF -----------------------------------------------------

struct TPrintFigure
{
    std::string Name;
    double PreviewMs = 0.0;
    double PreviewFreezeMs = 0.0;
    double PdfMs = 0.0;
    double PdfFreezeMs = 0.0;
    double ProgressMs = -1.0; // until the PDF's progress was seen; -1: never
    double PreviewProgressMs = -1.0; // until the progress of the preview's pages was seen; -1: never
};
std::vector<TPrintFigure> gPrintFigures;

// The time from Start until a visible progress of a print run is first seen, polled every 10 ms.
class TProgressWatch
{
public:
    TProgressWatch()
    {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (FSeenMs >= 0.0)
                return;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("PrintProgress") && w->isVisible())
                    FSeenMs = double(FClock.nsecsElapsed()) / 1e6;
        });
    }
    void Start()
    {
        FSeenMs = -1.0;
        FClock.start();
        FTimer.start();
    }
    double Stop()
    {
        FTimer.stop();
        return FSeenMs;
    }

private:
    QTimer FTimer;
    QElapsedTimer FClock;
    double FSeenMs = -1.0;
};

void WaitForResultPages(results::TFrmResult& frame);

void BM_PrintSteps(benchmark::State& state)
{
    const int rooms = int(state.range(0));
    TProgram* program = Program();
    const QString file = ProjectOrSkip(state, program, rooms);
    if (file.isEmpty())
        return;
    TVireltoMainForm& form = program->Form();
    const QString pdf = environment::Path().ProjektdatenDir + QStringLiteral("Bench.pdf");
    TFreezeWatch watch;
    TProgressWatch progress;
    TProgressWatch previewProgress;
    TPrintFigure current;
    QElapsedTimer clock;
    // The preview is not shown modally: its figures are taken, then its PDF is made.
    const print::TModalRunner previous = print::SetModalRunner([&](QDialog& dialog) {
        current.PreviewMs = double(clock.nsecsElapsed()) / 1e6;
        current.PreviewFreezeMs = watch.Stop() * 1e3;
        current.PreviewProgressMs = previewProgress.Stop();
        if (auto* preview = qobject_cast<print::TFormStdDruck*>(&dialog)) {
            QFile::remove(pdf);
            print::PdfLoad();
            print::PdfInitDriver();
            watch.Start();
            progress.Start();
            clock.restart();
            print::MakePdfFromPreview(*preview, pdf, false);
            QApplication::processEvents();
            current.PdfMs = double(clock.nsecsElapsed()) / 1e6;
            current.PdfFreezeMs = watch.Stop() * 1e3;
            current.ProgressMs = progress.Stop();
            print::PdfEndDriver();
        }
        return int(QDialog::Accepted);
    });
    const char* const commands[][2] = {{"FileDruck1", "heat-load report"},
                                       {"FileDruck2", "hydraulics report"},
                                       {"FileDruck3", "building results"},
                                       {"mbRaum", "radiator overview"},
                                       {"FileDruck4", "funding documentation"},
                                       {"FileDruck5", "confirmation form"},
                                       {"FileKesselDruck", "plant sheet"}};
    for (auto _ : state) {
        gPrintFigures.clear();
        form.OpenProject(file);
        calc::TModelVirProject* project = calc::CurrentProject();
        if (!project || project->Rooms.Count() != rooms) {
            state.SkipWithError("the window's open failed");
            break;
        }
        form.TreeFrame()->SelectObject(project->Buildings.GetItem(0));
        QApplication::processEvents();
        // Calculated once, so that each command's own calculation finds nothing left to do; its
        // result pages are made and laid out before the first command, so that their steps are not
        // counted as the command's.
        if (QAction* calcAll = form.Command(QStringLiteral("acCalcAll")); calcAll && calcAll->isEnabled())
            calcAll->trigger();
        WaitForCalculation(form);
        if (auto* page = dynamic_cast<results::TResultPage*>(form.Page(mainwindow::TPageSlot::Results)); page && page->Frame())
            WaitForResultPages(*page->Frame());
        QApplication::processEvents();
        for (const auto& command : commands) {
            QAction* action = form.Command(QString::fromLatin1(command[0]));
            if (!action || !action->isEnabled())
                continue;
            current = TPrintFigure{command[1]};
            watch.Start();
            previewProgress.Start();
            clock.start();
            action->trigger();
            // A large building is calculated, and its pages drawn, from the event loop after the
            // command returned.
            while (form.IsCalculating() || print::PageBuildRunning())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QApplication::processEvents();
            if (current.PreviewMs == 0.0) { // no preview: the whole command
                previewProgress.Stop();
                current.PreviewMs = double(clock.nsecsElapsed()) / 1e6;
                current.PreviewFreezeMs = watch.Stop() * 1e3;
            }
            gPrintFigures.push_back(current);
        }
        program->CloseProject();
    }
    print::SetModalRunner(previous);
}

// --- "Alle Heizkreise berechnen" through the shown window --------------------------------------

struct TCalcFigure
{
    int Rooms = 0;
    std::string Step;
    double WindowMs = 0.0;
    double ModelMs = 0.0; // the model's calculation of the same variant in that iteration; 0: none
    double FreezeMs = 0.0;
    double AllPagesMs = 0.0; // until every page of the result frame is made, read and laid out; 0: not taken
};
std::vector<TCalcFigure> gCalcFigures;
// How often the command is given again after its second time at the targeted size.
constexpr int CalcAllRepeats = 6;

// Runs the event loop until the result frame tells that signal, unless what it tells holds already.
void WaitForFrame(results::TFrmResult& frame, bool (results::TFrmResult::*holds)() const,
                  void (results::TFrmResult::*signal)())
{
    if ((frame.*holds)())
        return;
    QEventLoop loop;
    QObject::connect(&frame, signal, &loop, &QEventLoop::quit);
    loop.exec();
}

// Until every page of the result frame is made, read and laid out.
void WaitForResultPages(results::TFrmResult& frame)
{
    WaitForFrame(frame, &results::TFrmResult::IsSettled, &results::TFrmResult::Settled);
}

// Until the result frame's shown page is laid out.
void WaitForShownPage(results::TFrmResult& frame)
{
    WaitForFrame(frame, &results::TFrmResult::IsShownPageReady, &results::TFrmResult::ShownPageReady);
}

// With VR_CALCALL_KEEP set to a folder: a copy of the project file and the comparison page's text
// after each command, to compare the stored results of two builds (not timed).
void KeepCalcResult(calc::TModelVirProject& project, calc::TModelVirBuilding& variant, int rooms, const char* step)
{
    const QString folder = qEnvironmentVariable("VR_CALCALL_KEEP");
    if (folder.isEmpty())
        return;
    const QString base = QStringLiteral("%1/%2-%3").arg(folder).arg(rooms).arg(QString::fromLatin1(step).section(QLatin1Char(' '), -1));
    QFile::remove(base + QStringLiteral(".sqlite"));
    QSqlQuery copy(project.Database());
    if (!copy.exec(QStringLiteral("vacuum into '%1.sqlite'").arg(base)))
        std::fprintf(stderr, "no copy: %s\n", qPrintable(copy.lastError().text()));
    results::TResultTables tables;
    results::THtmlReport report;
    tables.addSanierungBuild(report, variant);
    QFile html(base + QStringLiteral(".html"));
    if (html.open(QIODevice::WriteOnly))
        html.write(report.Text().toUtf8());
}

void BM_CalcAll(benchmark::State& state)
{
    const int rooms = int(state.range(0));
    TProgram* program = Program();
    const QString file = ProjectOrSkip(state, program, rooms, true);
    if (file.isEmpty())
        return;
    TVireltoMainForm& form = program->Form();
    TFreezeWatch watch;
    auto* page = dynamic_cast<results::TResultPage*>(form.Page(mainwindow::TPageSlot::Results));
    if (!page || !page->Frame()) {
        state.SkipWithError("no result page");
        return;
    }
    results::TFrmResult& frame = *page->Frame();
    // One step through the window until the shown result page is laid out, then until all pages are.
    auto step = [&](const std::string& name, double modelSeconds, const std::function<void()>& run) {
        watch.Start();
        QElapsedTimer clock;
        clock.start();
        run();
        WaitForCalculation(form);
        WaitForShownPage(frame);
        QApplication::processEvents();
        const double s = double(clock.nsecsElapsed()) / 1e9;
        WaitForResultPages(frame);
        QApplication::processEvents();
        const double all = double(clock.nsecsElapsed()) / 1e9;
        gCalcFigures.push_back({rooms, name, s * 1e3, modelSeconds * 1e3, watch.Stop() * 1e3, all * 1e3});
        return s;
    };
    double windowSum = 0.0, modelSum = 0.0;
    for (auto _ : state) {
        step("open", 0.0, [&] { form.OpenProject(file); });
        calc::TModelVirProject* project = calc::CurrentProject();
        calc::TModelVirBuilding* variant = nullptr;
        for (int b = 0; project && b < project->Buildings.Count(); ++b)
            if (project->Buildings.Item<calc::TModelVirBuilding>(b)->Sanierungsalternative)
                variant = project->Buildings.Item<calc::TModelVirBuilding>(b);
        if (!variant || !variant->GetOriginalBuilding() || project->Rooms.Count() != 2 * rooms) {
            state.SkipWithError("the window's open failed");
            return;
        }
        form.TreeFrame()->SelectObject(variant);
        QApplication::processEvents();
        mainwindow::ResetLastCalculated(); // as at the program's start: the result tab calculates
        step("result tab", 0.0, [&] {
            QTabBar* bar = form.MainPageControl()->TabBar();
            bar->setCurrentIndex(form.MainPageControl()->TabIndexOf(form.tabResults));
        });
        QAction* calcAll = form.Command(QStringLiteral("acCalcAll"));
        // A single pair swings with the machine: at the targeted size the command is given again a
        // few times and the median ratio from the second command on is printed beside the pairs.
        const int commands = 2 + (rooms <= 500 ? CalcAllRepeats : 0);
        for (int c = 0; c < commands; ++c) {
            const char* name = c == 0 ? "calculate all, first" : c == 1 ? "calculate all, second" : "calculate all, again";
            // The model alone on the same variant, then the window's command. The model's run is
            // taken twice and the faster counts: right after a command's pages its first run finds
            // the caches cold (52 to 100 ms where the command's own calculation takes 47 to 49).
            double model = 0.0;
            for (int m = 0; m < 2; ++m) {
                calc::TCalcContext context;
                calc::TCalcDriver driver(context);
                bool done = false;
                const double seconds = Seconds([&] { done = driver.CalcBuilding(*variant) == calc::TCalcOutcome::Done; });
                if (!done) {
                    state.SkipWithError("the calculation could not run");
                    return;
                }
                model = m == 0 ? seconds : std::min(model, seconds);
            }
            if (!calcAll || !calcAll->isEnabled()) {
                state.SkipWithError("the calculation could not run");
                return;
            }
            const double window = step(name, model, [&] { calcAll->trigger(); });
            if (c < 2) {
                windowSum += window;
                modelSum += model;
                KeepCalcResult(*project, *variant, rooms, name);
            }
        }
        state.SetIterationTime(windowSum);
        program->CloseProject();
    }
    state.counters["ratio"] = modelSum > 0.0 ? windowSum / modelSum : 0.0;
}

// A result page of 400 tables of 20 rows of four cells (the result frame's tests' large page) given
// to a shown result frame at 1100 x 650: its layout in one go (a document of its own at the browser's
// width), and the longest stretch without events while the frame reads and lays it out in slices,
// alone and with the End key 300 ms after the browser got it. The frame's tests bound the characters
// laid out between two passes of the event loop; these are the times behind that bound.
void BM_ResultLargePage(benchmark::State& state)
{
    if (!Program()) {
        state.SkipWithError("program could not be made");
        return;
    }
    const results::THtmlReport report = results::LargeResultPage(400);
    double whole = 0.0, sliced = 0.0, jump = 0.0;
    for (auto _ : state) {
        for (const bool withJump : {false, true}) {
            results::TFrmResult frame;
            frame.Initialize();
            frame.resize(1100, 650);
            frame.show();
            QApplication::processEvents();
            QTextBrowser* browser = frame.htmlHeizLast;
            if (!withJump) {
                QTextDocument document;
                document.setDefaultFont(browser->document()->defaultFont());
                document.setHtml(report.Text());
                document.setTextWidth(browser->viewport()->width());
                whole = Seconds([&] { static_cast<void>(document.size()); });
            }
            TFreezeWatch watch;
            watch.Start();
            frame.LoadHtml(browser, &report);
            if (withJump)
                QTimer::singleShot(300, browser, [browser] {
                    browser->setFocus();
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
                    QApplication::sendEvent(browser, &press);
                });
            QEventLoop loop;
            QObject::connect(&frame, &results::TFrmResult::Settled, &loop, &QEventLoop::quit);
            if (!frame.IsSettled())
                loop.exec();
            (withJump ? jump : sliced) = watch.Stop();
        }
        state.SetIterationTime(whole);
    }
    state.counters["whole_ms"] = whole * 1e3;
    state.counters["longest_ms"] = sliced * 1e3;
    state.counters["jump_longest_ms"] = jump * 1e3;
    state.counters["ratio"] = whole > 0.0 ? sliced / whole : 0.0;
}

void PrintTables()
{
    std::printf("\n%7s %12s %12s %8s %14s\n", "rooms", "window ms", "model ms", "ratio", "max freeze ms");
    for (const auto& [rooms, f] : gOpenFigures)
        std::printf("%7d %12.1f %12.1f %8.2f %14.1f%s\n", rooms, f.Window * 1e3, f.Model * 1e3,
                    f.Model > 0.0 ? f.Window / f.Model : 0.0, f.MaxFreeze * 1e3,
                    // The target is set for the largest project; a small one's ratio is mostly the
                    // window's own fixed start.
                    rooms >= 5000 && f.Model > 0.0 && f.Window / f.Model > 4.0 ? "  OVER TARGET (4)" : "");
    if (!gPrintFigures.empty()) {
        std::printf("\n%-24s %11s %11s %12s %9s %11s %12s\n", "report", "preview ms", "freeze ms", "progress ms",
                    "PDF ms", "freeze ms", "progress ms");
        for (const TPrintFigure& f : gPrintFigures)
            std::printf("%-24s %11.1f %11.1f %12.1f %9.1f %11.1f %12.1f%s\n", f.Name.c_str(), f.PreviewMs,
                        f.PreviewFreezeMs, f.PreviewProgressMs, f.PdfMs, f.PdfFreezeMs, f.ProgressMs,
                        f.PreviewFreezeMs > 500.0 || f.PdfFreezeMs > 500.0 ? "  FREEZE" : "");
    }
    if (!gSaveAsFigures.empty())
        std::printf("\n%7s %12s %12s %8s\n", "rooms", "save as ms", "copy ms", "ratio");
    for (const auto& [rooms, f] : gSaveAsFigures)
        std::printf("%7d %12.1f %12.1f %8.2f%s\n", rooms, f.SaveAs * 1e3, f.Copy * 1e3, f.Copy > 0.0 ? f.SaveAs / f.Copy : 0.0,
                    rooms >= 5000 && f.Copy > 0.0 && f.SaveAs / f.Copy > 2.5 ? "  OVER TARGET (2.5)" : "");
    if (!gCalcFigures.empty()) {
        std::printf("\n%7s %-26s %10s %10s %7s %14s %13s\n", "rooms", "step", "window ms", "model ms", "ratio", "max freeze ms",
                    "all pages ms");
        for (const TCalcFigure& f : gCalcFigures)
            std::printf("%7d %-26s %10.1f %10.1f %7.2f %14.1f %13.1f%s%s\n", f.Rooms, f.Step.c_str(), f.WindowMs, f.ModelMs,
                        f.ModelMs > 0.0 ? f.WindowMs / f.ModelMs : 0.0, f.FreezeMs, f.AllPagesMs,
                        f.FreezeMs > 500.0 ? "  FREEZE" : "",
                        f.Rooms <= 500 && f.ModelMs > 0.0 && f.WindowMs / f.ModelMs > 4.0 ? "  OVER TARGET (4)" : "");
        // Per size: the median of the ratios from the second command on.
        std::map<int, std::vector<double>> later;
        for (const TCalcFigure& f : gCalcFigures)
            if (f.ModelMs > 0.0 && f.Step != "calculate all, first" && f.Step.rfind("calculate all", 0) == 0)
                later[f.Rooms].push_back(f.WindowMs / f.ModelMs);
        for (auto& [rooms, ratios] : later) {
            if (ratios.size() < 3)
                continue;
            std::sort(ratios.begin(), ratios.end());
            const double median = ratios.size() % 2 ? ratios[ratios.size() / 2]
                                                    : (ratios[ratios.size() / 2 - 1] + ratios[ratios.size() / 2]) / 2.0;
            std::printf("%7d calculate all from the second time: median ratio %.2f of %zu pairs (%.2f to %.2f)%s\n", rooms,
                        median, ratios.size(), ratios.front(), ratios.back(),
                        rooms <= 500 && median > 4.0 ? "  OVER TARGET (4)" : "");
        }
    }
    if (!gXmlFigures.empty()) {
        std::printf("\n%7s %-20s %10s %14s %10s %12s %12s\n", "rooms", "XML step", "ms", "max freeze ms", "ends at",
                    "progress at", "progress to");
        for (const TXmlFigure& f : gXmlFigures)
            std::printf("%7d %-20s %10.1f %14.1f %10.1f %12.1f %12.1f%s\n", f.Rooms, f.Step.c_str(), f.Ms, f.FreezeMs,
                        f.FreezeEndMs, f.ProgressFirstMs, f.ProgressLastMs, f.FreezeMs > 500.0 ? "  FREEZE" : "");
    }
    if (gSteps.empty())
        return;
    std::printf("\n%-40s %10s %14s\n", "user step", "ms", "max freeze ms");
    for (const TStep& s : gSteps)
        std::printf("%-40s %10.1f %14.1f%s\n", s.Name.c_str(), s.Ms, s.FreezeMs, s.FreezeMs > 1000.0 ? "  FREEZE" : "");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app::InstallProgramStyle();
    benchmark::Initialize(&argc, argv);
    for (int rooms : {100, 1000, 5000})
        benchmark::RegisterBenchmark("BM_WindowOpen", BM_WindowOpen)
            ->Arg(rooms)
            ->Iterations(rooms >= 5000 ? 2 : rooms >= 1000 ? 3 : 5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    for (int rooms : {1000, 5000})
        benchmark::RegisterBenchmark("BM_SaveAs", BM_SaveAs)
            ->Arg(rooms)
            ->Iterations(3)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    for (int rooms : {500, 5000})
        benchmark::RegisterBenchmark("BM_CalcAll", BM_CalcAll)
            ->Arg(rooms)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    const bool small = !qEnvironmentVariableIsEmpty("VR_WINDOW_BENCH_SMALL");
    // VR_WINDOW_BENCH_ROOMS sets the project of the walks below (e.g. 10000).
    const int given = qEnvironmentVariableIntValue("VR_WINDOW_BENCH_ROOMS");
    const int walkRooms = given > 0 ? given : small ? 1000 : 5000;
    benchmark::RegisterBenchmark("BM_UserSteps", BM_UserSteps)
        ->Arg(walkRooms)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_XmlSteps", BM_XmlSteps)
        ->Arg(walkRooms)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PrintSteps", BM_PrintSteps)
        ->Arg(walkRooms)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ResultLargePage", BM_ResultLargePage)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
        bench::TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTables();
    gProgram.reset();
    benchmark::Shutdown();
    return 0;
}
