// The calculation of all circuits of a building of 200 rooms and 400 radiators (ten circuits of twenty
// rooms with two radiators each, rooms of different loads), write-back into the project file included.
// Each iteration first puts the stored flow temperatures back, so every run does the full work of the
// three passes. The counter "per_radiator" is the time of one iteration divided by 400.
//
// Beside it, the baselines it is judged against, in the same process on the same file:
// - PlainSqliteWriteBack: SQLite's C API with statements prepared once and the project's pragmas,
//   reading every row of the building's circuits, rooms and radiators and updating each of them in
//   one transaction, the storage limit of the write-back;
// - OpenProject (the program's own open: connect, check, load and join every table) against
//   PlainReadProject (every column of every row of the same tables, read with the C API).
// The ratios are printed at the end; the calculation's is taken against the plain write-back run
// beside it in every iteration, so that a change of the machine's load meets both alike.
#include "CalcContext.h"
#include "CalcDriver.h"
#include "CalcEnvironment.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "GlobalQN.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "bench_ratio.h"
#include "plain_sqlite.h"
#include "scale_project.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace calc;

namespace {

using benchplain::ReadAllRows;
using benchplain::TSqlite;

constexpr int circuitCount = 10;
constexpr int roomsPerCircuit = 20;
constexpr int radiatorsPerRoom = 2;
constexpr int radiatorCount = circuitCount * roomsPerCircuit * radiatorsPerRoom;

struct TBenchProject
{
    QTemporaryDir Temp;
    std::unique_ptr<environment::TDbConnection> BaseData;
    TModelVirBuilding* Building = nullptr;
    bool Ready = false;

    TBenchProject()
    {
        const QString data = QStringLiteral(VR_PROGRAMMDATEN_DIR);
        QDir(Temp.path()).mkpath(QStringLiteral("Projekte"));
        QDir(Temp.path()).mkpath(QStringLiteral("Ini"));
        environment::Path().ProgrammdatenDir = data + QLatin1Char('/');
        environment::Path().ProjektdatenDir = Temp.filePath(QStringLiteral("Projekte")) + QLatin1Char('/');
        environment::Path().BackupDir = Temp.filePath(QStringLiteral("Backup")) + QLatin1Char('/');
        environment::SharedFolders().IniDateienDir = Temp.filePath(QStringLiteral("Ini")) + QLatin1Char('/');
        environment::SetCurrentLanguage(QStringLiteral("GER"));
        environment::TextServices().Texte =
            std::make_unique<environment::TText>(QStringLiteral("Texte"), data + QStringLiteral("/I18N.MDB"));
        environment::Log().SetLogLevel(1);
        BaseData = environment::OpenJetDatabase(data + QStringLiteral("/RUZorov.mdb"), true);
        if (!BaseData)
            return;
        TCalcEnvironment env = CalcEnvironment();
        env.BaseDataConnection = BaseData->ConnectionName();
        SetCalcEnvironment(env);
        if (!CreateProjectFile(UniqueProjectFileName(QStringLiteral("Bench"))))
            return;
        TModelVirProject* project = CurrentProject();
        Building = project->NewOwned<TModelVirBuilding>();
        Building->ResetAsNew();
        if (!Building->Insert())
            return; // not Ready: the benchmarks skip
        auto* plant = project->NewOwned<TModelVirPlant>();
        plant->AddToBuilding(Building);
        plant->MaxTemper = 90.0;
        if (!plant->Insert())
            return; // not Ready: the benchmarks skip
        int roomNumber = 0;
        for (int c = 0; c < circuitCount; ++c) {
            auto* circuit = project->NewOwned<TModelVirCircuit>();
            circuit->AddToBuilding(Building);
            if (!circuit->Insert())
                return; // not Ready: the benchmarks skip
            circuit->MaxLaenge = 40 + 5 * c;
            circuit->IsTempControlled = c % 3 == 0;
            if (!circuit->Save(false))
                return; // not Ready: the benchmarks skip
            for (int r = 0; r < roomsPerCircuit; ++r) {
                auto* room = project->NewOwned<TModelVirRoom>();
                room->Circuit = circuit;
                circuit->Rooms().Add(room);
                room->Number = ++roomNumber;
                room->Name = QStringLiteral("Raum %1").arg(roomNumber);
                room->GrundFlaeche = 12.0 + r;
                room->NormHeizlast = 600.0 + 40.0 * r + 25.0 * c;
                if (!room->Insert())
                    return; // not Ready: the benchmarks skip
                for (int k = 0; k < radiatorsPerRoom; ++k)
                    if (!benchscale::AddPanelRadiator(*project, room, r + k))
                        return; // not Ready: the benchmarks skip
            }
        }
        Ready = true;
    }

    ~TBenchProject()
    {
        SetCurrentProject(nullptr);
        SetCalcEnvironment({});
        BaseData.reset();
        environment::TextServices().Texte.reset();
    }

    void ResetTemperatures()
    {
        for (TModelVirCore* o : Building->Circuits()) {
            auto* c = static_cast<TModelVirCircuit*>(o);
            c->VorlaufTemperatur = 70.0;
            c->RuecklaufTemperatur = 55.0;
        }
    }
};

// Built once for all benchmarks; freed before the application object.
std::unique_ptr<TBenchProject> gBench;

TBenchProject& Bench()
{
    if (!gBench)
        gBench = std::make_unique<TBenchProject>();
    return *gBench;
}

// A copy of the benchmark project beside it, so that the baselines never touch the file the
// calculation writes. Empty when the project could not be built.
QString BenchCopy(const QString& name)
{
    TBenchProject& bench = Bench();
    if (!bench.Ready)
        return {};
    const QString path = bench.Temp.filePath(name);
    if (!QFile::exists(path) && !QFile::copy(CurrentProject()->GetFileName(), path))
        return {};
    return path;
}

// --- plain SQLite (plain_sqlite.h) -----------------------------------------------------------

// The rows the calculation writes back: a column of each that the run changes.
struct TWrittenTable
{
    const char* Table;
    const char* Column;
};
constexpr TWrittenTable WrittenTables[] = {
    {"Regelgruppe", "VorlaufTemperatur"}, {"Raum", "NettoHeizlast"}, {"Heizkoerper", "VorlaufTemperatur"}};

// The plain write-back of the benchmark building: every row of its circuits, rooms and radiators
// read and updated in one transaction, on a copy of the project of its own.
class TPlainWriteBack
{
public:
    TPlainWriteBack() : FFile(BenchCopy(QStringLiteral("plain_write.virelto"))), FSql(FFile)
    {
        if (FFile.isEmpty() || !FSql.Db) {
            FError = "project copy could not be opened";
            return;
        }
        for (const TWrittenTable& t : WrittenTables) {
            FPrepared.push_back({FSql.Prepare(std::string("select * from ") + t.Table),
                                 FSql.Prepare(std::string("update ") + t.Table + " set " + t.Column
                                              + " = ? where UUID = ?")});
            if (!FPrepared.back().Select || !FPrepared.back().Update) {
                FError = "statement could not be prepared";
                return;
            }
        }
    }

    const char* Error() const { return FError; }

    // One write-back; false (with Error) when it failed.
    bool Run()
    {
        FValue += 0.5; // every run writes a new value, as a calculation of changed input does
        FSql.Exec("BEGIN");
        double sum = 0.0;
        for (const TPrepared& p : FPrepared) {
            FUuids.clear();
            sum += ReadAllRows(p.Select, &FUuids);
            for (const std::string& uuid : FUuids) {
                sqlite3_bind_double(p.Update, 1, FValue);
                sqlite3_bind_text(p.Update, 2, uuid.c_str(), int(uuid.size()), SQLITE_STATIC);
                if (sqlite3_step(p.Update) != SQLITE_DONE) {
                    FError = "update failed";
                    FSql.Exec("ROLLBACK");
                    return false;
                }
                sqlite3_reset(p.Update);
            }
        }
        if (!FSql.Exec("COMMIT")) {
            FError = "commit failed";
            return false;
        }
        benchmark::DoNotOptimize(sum);
        return true;
    }

private:
    struct TPrepared { sqlite3_stmt* Select; sqlite3_stmt* Update; };
    QString FFile;
    TSqlite FSql;
    std::vector<TPrepared> FPrepared;
    std::vector<std::string> FUuids;
    double FValue = 50.0;
    const char* FError = nullptr;
};

void BM_PlainSqliteWriteBack(benchmark::State& state)
{
    TPlainWriteBack plain;
    if (plain.Error()) {
        state.SkipWithError(plain.Error());
        return;
    }
    for (auto _ : state)
        if (!plain.Run()) {
            state.SkipWithError(plain.Error());
            return;
        }
}
BENCHMARK(BM_PlainSqliteWriteBack)->Unit(benchmark::kMillisecond);

// --- opening the project -----------------------------------------------------------------------

// The tables the program's open reads.
constexpr const char* OpenedTables[] = {"Projekt",     "Contacts",       "Gebaeude",    "Anlage",
                                        "Sanierungvorgaben", "Regelgruppe", "CircuitInstallation",
                                        "KennlinienNamen", "Raum",       "Heizkoerper"};

void BM_PlainReadProject(benchmark::State& state)
{
    const QString file = BenchCopy(QStringLiteral("open.virelto"));
    if (file.isEmpty()) {
        state.SkipWithError("project copy missing");
        return;
    }
    for (auto _ : state) {
        TSqlite sql(file);
        if (!sql.Db) {
            state.SkipWithError("project copy could not be opened");
            return;
        }
        double sum = 0.0;
        for (const char* table : OpenedTables)
            if (sqlite3_stmt* select = sql.Prepare(std::string("select * from ") + table))
                sum += ReadAllRows(select);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainReadProject)->Unit(benchmark::kMillisecond);

void BM_OpenProject(benchmark::State& state)
{
    const QString file = BenchCopy(QStringLiteral("open.virelto"));
    if (file.isEmpty()) {
        state.SkipWithError("project copy missing");
        return;
    }
    for (auto _ : state) {
        TModelVirProject project(file);
        project.OpenDatabase();
        if (!project.IsOpen() || !project.LoadObjectTree() || project.Radiators.Count() != radiatorCount) {
            state.SkipWithError("project could not be opened");
            return;
        }
    }
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);

// --- the calculation ---------------------------------------------------------------------------

double gCalcSeconds = 0.0;  // the mean calculation of BM_CalcBuilding; 0 until it ran
double gPlainSeconds = 0.0; // the mean plain write-back run beside it

double SecondsOf(const std::function<bool()>& run, bool& ok)
{
    const auto start = std::chrono::steady_clock::now();
    ok = run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The calculation, and beside it in every iteration the plain write-back, so that a change of the
// machine's load meets both alike: the iteration's time is the calculation's, the plain
// write-back's mean is the counter plain_ms.
void BM_CalcBuilding(benchmark::State& state)
{
    TBenchProject& bench = Bench();
    if (!bench.Ready) {
        state.SkipWithError("project could not be built");
        return;
    }
    TPlainWriteBack plain;
    if (plain.Error()) {
        state.SkipWithError(plain.Error());
        return;
    }
    TCalcContext context;
    TCalcDriver driver(context);
    double calcSum = 0.0;
    double plainSum = 0.0;
    for (auto _ : state) {
        bool ok = false;
        plainSum += SecondsOf([&] { return plain.Run(); }, ok);
        if (!ok) {
            state.SkipWithError(plain.Error());
            return;
        }
        bench.ResetTemperatures();
        const double calc =
            SecondsOf([&] { return driver.CalcBuilding(*bench.Building) == TCalcOutcome::Done; }, ok);
        if (!ok) {
            state.SkipWithError("calculation stopped");
            return;
        }
        state.SetIterationTime(calc);
        calcSum += calc;
    }
    // A figure of circuits that stopped early would flatter the calculation.
    for (TModelVirCore* o : bench.Building->Circuits())
        if (o->State == stError) {
            state.SkipWithError("a circuit ended in an error state");
            return;
        }
    const double iterations = double(state.iterations());
    gCalcSeconds = calcSum / iterations;
    gPlainSeconds = plainSum / iterations;
    state.counters["per_radiator"] =
        benchmark::Counter(iterations * radiatorCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["plain_ms"] = gPlainSeconds * 1e3;
}
BENCHMARK(BM_CalcBuilding)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bool within = true;
    if (gPlainSeconds > 0.0) {
        const double ratio = gCalcSeconds / gPlainSeconds;
        std::printf("BM_CalcBuilding / plain write-back beside it: %.2f (target <= 5)%s\n", ratio,
                    ratio <= 5.0 ? "" : "  OVER TARGET");
        within = ratio <= 5.0;
    }
    within = reporter.PrintRatio("BM_OpenProject", "BM_PlainReadProject", 3) && within;
    gBench.reset();
    benchmark::Shutdown();
    Q_UNUSED(within); // the figures are for reading, not a verdict of the build
    return 0;
}
