// The program's start-up until its main window is shown (offscreen), against a bare QMainWindow
// that opens the same databases and is shown. Both run in the same process on the same folder tree
// (the relative folder set of "-svn_path_structure" with the generated databases). The ratio is
// printed at the end, with the time of the process's first start on its own: only that one pays
// for Qt's font set-up. What the window does after its first paint (the other pages, reading the
// heat-pump catalogue) is not part of the figure, as the window is on the screen by then.
#include "AboutBox.h"
#include "Init_Application.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "frmMeldungI18N.h"
#include "logger.h"
#include "modApplicationFileStructure.h"

#include "bench_ratio.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

double gFirstStartMs = -1.0; // the first start of the process; -1 until it ran

const char* const Databases[] = {"VRUserClean.mdb", "RUZorov.mdb", "I18N.MDB", "Typologie.mdb"};

struct TFolders
{
    QTemporaryDir Root;
    QString Programmdaten;
    QString LockFolder;
    QString Exe;
    bool Ready = false;

    TFolders()
    {
        Programmdaten = Root.path() + QStringLiteral("/CommonProgramFiles/Programmdaten/");
        LockFolder = Root.path() + QStringLiteral("/run");
        Exe = Root.path() + QStringLiteral("/bin/Virelto");
        Ready = Root.isValid() && QDir().mkpath(Programmdaten) && QDir().mkpath(Root.path() + QStringLiteral("/bin"))
            && QDir().mkpath(LockFolder);
        for (const char* name : Databases)
            Ready = Ready
                && QFile::copy(QStringLiteral(VR_PROGRAMMDATEN_DIR "/") + QLatin1String(name),
                               Programmdaten + QLatin1String(name));
    }
};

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
        std::vector<std::unique_ptr<environment::TDbConnection>> connections;
        for (const char* name : Databases) {
            // The user database is the one the program writes; the others it only reads.
            const bool readOnly = qstrcmp(name, "VRUserClean.mdb") != 0;
            connections.push_back(environment::OpenJetDatabase(folders.Programmdaten + QLatin1String(name), readOnly));
            if (!connections.back()) {
                state.SkipWithError("a database could not be opened");
                return;
            }
        }
        window.show();
        state.PauseTiming();
        connections.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_StartUp", "BM_BareWindow", 2);
    if (gFirstStartMs >= 0)
        std::printf("first start of the process: %.1f ms\n", gFirstStartMs);
    benchmark::Shutdown();
    return 0;
}
