// The program's start-up until its main window is shown (offscreen), against a bare QMainWindow
// that opens the same databases and is shown, on the same folder tree (the relative folder set of
// "-svn_path_structure" with the generated databases). What the window does after its first paint
// (the other pages, reading the heat-pump catalogue) is not part of it, as the window is on the
// screen by then.
//
// The figure is the start as a user meets it, as new processes: from the start of the process
// until its window is shown, with the loading of the libraries, Qt's own set-up and the fonts. Each
// then is a program of its own: the program's start (startup_child), linking what the program
// links, and the bare window (startup_bare), linking Qt and the database layer only. The two start
// one after the other in every iteration, so that the machine's changing load meets both alike, and
// their ratio is printed with its target at the end.
//
// The same two also run repeatedly inside this process; their ratio is printed for reference only.
// There Qt's set-up and the system's font configuration are paid once, by the first start (printed
// on its own), and the bare window draws no text at all, so that ratio compares the program's whole
// window (captions, pages, layout) with an empty one.
#include "AboutBox.h"
#include "Init_Application.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "frmMeldungI18N.h"
#include "logger.h"
#include "modApplicationFileStructure.h"

#include "bare_databases.h"
#include "bench_ratio.h"
#include "resource_folder.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

double gFirstStartMs = -1.0; // the first start of the process; -1 until it ran

// The folder tree of a start, made by the benchmark; the starts as new processes get its path (the
// lock folder and the program's path are the ones startup_child derives from it).
struct TFolders
{
    QTemporaryDir Root;
    QString RootPath;
    QString Programmdaten;
    QString LockFolder;
    QString Exe;
    bool Ready = false;

    TFolders() : RootPath(Root.path())
    {
        SetPaths();
        Ready = Root.isValid() && QDir().mkpath(Programmdaten) && QDir().mkpath(RootPath + QStringLiteral("/bin"))
            && QDir().mkpath(LockFolder);
        for (const char* name : bench::StartDatabases)
            Ready = Ready
                && QFile::copy(QStringLiteral(VR_PROGRAMMDATEN_DIR "/") + QLatin1String(name),
                               Programmdaten + QLatin1String(name));
        Ready = Ready && bench::CopyResourceFolder(RootPath + QStringLiteral("/CommonProgramFiles"));
    }

    void SetPaths()
    {
        Programmdaten = RootPath + QStringLiteral("/CommonProgramFiles/Programmdaten/");
        LockFolder = RootPath + QStringLiteral("/run");
        Exe = RootPath + QStringLiteral("/bin/Virelto");
    }
};

qint64 MonotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Everything a start leaves behind, so that the next one starts as a new process of the program
// does. The process keeps the version it read from the user database's template with the file's
// stamp; a new modification time makes the next start read the template again. (Qt's own set-up
// of fonts and styles stays with the process: only the first run pays for it.)
void EndStart(app::TStartResult& result, const TFolders& folders, int run)
{
    result.Window.Form.reset();
    result.Instance.reset();
    app::InitClass().core::TApplicationBase::Finalize();
    environment::TTextServices& texts = environment::TextServices();
    texts.Texte.reset();
    texts.SprachenLogik.reset();
    texts.Languages.reset();
    environment::CloseAppData();
    environment::Log().CloseFile();
    environment::ResetApplicationTerminated();
    core::SetCommandLineOverride({});
    app::CloseSplash();
    QFile userTemplate(folders.Programmdaten + QStringLiteral("VRUserClean.mdb"));
    if (userTemplate.open(QIODevice::ReadWrite))
        userTemplate.setFileTime(QDateTime::currentDateTime().addSecs(run), QFileDevice::FileModificationTime);
}

void BM_StartUp(benchmark::State& state)
{
    TFolders folders;
    if (!folders.Ready) {
        state.SkipWithError("folder tree could not be made");
        return;
    }
    environment::TRecordingMessageDialogs dialogs;
    int run = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        app::TStartResult result = app::RunStart(folders.Exe, {folders.Exe, QStringLiteral("-svn_path_structure")},
                                                 folders.LockFolder);
        if (gFirstStartMs < 0)
            gFirstStartMs = double(clock.nsecsElapsed()) / 1e6;
        const bool shown = result.Window.StartedOk && result.Window.Form && result.Window.Form->isVisible();
        state.PauseTiming();
        EndStart(result, folders, ++run);
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the main window was not shown");
            return;
        }
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

void BM_BareWindow(benchmark::State& state)
{
    TFolders folders;
    if (!folders.Ready) {
        state.SkipWithError("folder tree could not be made");
        return;
    }
    for (auto _ : state) {
        QMainWindow window;
        auto connections = bench::OpenStartDatabases(folders.Programmdaten);
        if (connections.empty()) {
            state.SkipWithError("a database could not be opened");
            return;
        }
        window.show();
        state.PauseTiming();
        connections.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond);

// Starts one program of a start as a new process (the program's start, startup_child, or the bare
// window's program) and answers the time from before the process was started until the child
// printed the steady clock (the same clock in every process) as its window was shown; -1 when the
// start failed.
double StartProcess(const QString& program, const TFolders& folders, const QProcessEnvironment& environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 started = MonotonicNs();
    child.start(program, {folders.RootPath});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return -1.0;
    bool ok = false;
    const qint64 shown = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toLongLong(&ok);
    if (!ok || shown < started)
        return -1.0;
    return double(shown - started) / 1e9;
}

double gBareProcessSeconds = 0.0; // the mean bare start beside BM_StartUpProcess; 0 until it ran
double gStartUpProcessSeconds = 0.0;

// The program's start and the bare window's as new processes, one after the other in every
// iteration, so that a change of the machine's load meets both alike. The iteration's time is the
// program's start; the bare window's mean is the counter bare_ms.
void BM_StartUpProcess(benchmark::State& state)
{
    TFolders folders;
    if (!folders.Ready) {
        state.SkipWithError("folder tree could not be made");
        return;
    }
    // Qt wants a private runtime folder; without one each child says so on every start.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString runtime = folders.RootPath + QStringLiteral("/xdg-runtime");
    if (QDir().mkpath(runtime))
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    const QString dir = QCoreApplication::applicationDirPath();
    const QString program = dir + QStringLiteral("/startup_child");
    const QString bare = dir + QStringLiteral("/startup_bare");
    double programSum = 0.0;
    double bareSum = 0.0;
    int count = 0;
    for (auto _ : state) {
        const double bareSeconds = StartProcess(bare, folders, environment);
        const double programSeconds = StartProcess(program, folders, environment);
        if (bareSeconds < 0.0 || programSeconds < 0.0) {
            state.SkipWithError("a child start failed or did not report its shown window");
            return;
        }
        state.SetIterationTime(programSeconds);
        programSum += programSeconds;
        bareSum += bareSeconds;
        ++count;
    }
    if (count > 0) {
        gStartUpProcessSeconds = programSum / count;
        gBareProcessSeconds = bareSum / count;
        state.counters["bare_ms"] = gBareProcessSeconds * 1e3;
    }
}
BENCHMARK(BM_StartUpProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintReference("BM_StartUp", "BM_BareWindow",
                            "inside one process, for reference: the program's own share of a start");
    if (gBareProcessSeconds > 0.0) {
        const double ratio = gStartUpProcessSeconds / gBareProcessSeconds;
        std::printf("start-up as a new process / bare window as a new process (alternating): %.2f (target <= 1.5)%s\n",
                    ratio, ratio <= 1.5 ? "" : "  OVER TARGET");
    }
    if (gFirstStartMs >= 0)
        std::printf("first start of the process: %.1f ms\n", gFirstStartMs);
    benchmark::Shutdown();
    return 0;
}
