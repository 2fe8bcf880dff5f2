// The program's start-up until its main window is shown (offscreen), against a bare QMainWindow
// that opens the same databases and is shown. Both run in the same process on the same folder tree
// (the relative folder set of "-svn_path_structure" with the generated databases). The ratio is
// printed at the end.
#include "AboutBox.h"
#include "Init_Application.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "frmMeldungI18N.h"
#include "logger.h"
#include "modApplicationFileStructure.h"

#include "bench_ratio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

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

// Everything a start leaves behind, so that the next one starts as the program does.
void EndStart(app::TStartResult& result)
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
}

void BM_StartUp(benchmark::State& state)
{
    TFolders folders;
    if (!folders.Ready) {
        state.SkipWithError("folder tree could not be made");
        return;
    }
    environment::TRecordingMessageDialogs dialogs;
    for (auto _ : state) {
        app::TStartResult result = app::RunStart(folders.Exe, {folders.Exe, QStringLiteral("-svn_path_structure")},
                                                 folders.LockFolder);
        const bool shown = result.Window.StartedOk && result.Window.Form && result.Window.Form->isVisible();
        state.PauseTiming();
        EndStart(result);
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
    benchmark::Shutdown();
    return 0;
}
