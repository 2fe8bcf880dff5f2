// How the waits grow with the building: generated projects of 100, 1,000 (and, with
// VR_SCALE_BENCH_LARGE=1 in the environment, 2,000 and 5,000) rooms, two radiators and a wall with a
// window per room, circuits of twenty rooms, the building a renovation variant. Each operation runs
// beside its plain-SQLite baseline (SQLite's C API on the same rows, statements prepared once, the
// project's pragmas) in every iteration, so that a change of the machine's load meets both alike:
// - Open: the program's open (connect, check, load and join every table) against reading every
//   column of every row of the same tables;
// - Calc: the calculation of every circuit with its write-back against reading and updating every
//   circuit, room and radiator in one transaction;
// - CalcWithPage: the same calculation followed by the building's result pages (the command "Alle
//   Heizkreise berechnen" as the window runs it) against the calculation alone, also at 500 rooms;
//   the counter page_block_ms is the longest stretch of the pages' part without events;
// - XmlExport: the whole project into a document and its text against the plain read;
// - XmlImport: a new project file made from the exported document against a copy of the template
//   with the same rows written by plain inserts in one transaction;
// - XmlImportOwn: the same for a project of two walls with a window each and two radiators a room,
//   the document made as the export command makes it (its text, read back), at 5,000 rooms (and a
//   round trip of 10,000 rooms with VR_SCALE_BENCH_LARGE=1) with a check that every row came back,
//   and the process's peak memory;
// - OneCircuit: a copy whose rooms stand all in one circuit opened, and every room and radiator
//   saved, against the plain read and write-back, at 1,000 rooms (and 10,000 with
//   VR_SCALE_BENCH_LARGE=1).
// At the end a table gives each operation's ratio to its baseline per size, and its growth: the
// time per room at this size over the time per room at the size before (1 is linear, 10 at ten
// times the rooms would be quadratic). Not a test: run it with the target scale_bench_run.
#include "CalcContext.h"
#include "CalcDriver.h"
#include "CalcEnvironment.h"
#include "CodeMappings.h"
#include "ProjectXml.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modVirBauteil.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"
#include "vResult.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "GlobalQN.h"
#include "WriteTransaction.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include "bench_ratio.h"
#include "plain_sqlite.h"
#include "scale_project.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <ctime>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace calc;

namespace {

using benchplain::ReadAllRows;
using benchplain::TSqlite;

// The tables the open reads and the export writes out.
constexpr const char* ProjectTables[] = {"Projekt", "Contacts", "Gebaeude", "Anlage", "Sanierungvorgaben",
                                         "Regelgruppe", "CircuitInstallation", "KennlinienNamen", "Raum",
                                         "Heizkoerper", "Bauteil"};
// The rows a calculation writes back: a column of each that the run changes.
struct TWrittenTable
{
    const char* Table;
    const char* Column;
};
constexpr TWrittenTable WrittenTables[] = {
    {"Regelgruppe", "VorlaufTemperatur"}, {"Raum", "NettoHeizlast"}, {"Heizkoerper", "VorlaufTemperatur"}};
// The rows an import writes.
constexpr const char* ImportedTables[] = {"Gebaeude", "Anlage", "Regelgruppe", "Raum", "Heizkoerper", "Bauteil"};

// --- the environment, once ---------------------------------------------------------------------

struct TEnvironment
{
    QTemporaryDir Temp;
    std::unique_ptr<environment::TDbConnection> BaseData;
    bool Ready = false;

    TEnvironment()
    {
        const QString data = QStringLiteral(VR_PROGRAMMDATEN_DIR);
        for (const char* dir : {"Projekte", "Ini", "XML"})
            QDir(Temp.path()).mkpath(QString::fromLatin1(dir));
        environment::Path().ProgrammdatenDir = data + QLatin1Char('/');
        environment::Path().ProjektdatenDir = Temp.filePath(QStringLiteral("Projekte")) + QLatin1Char('/');
        environment::Path().BackupDir = Temp.filePath(QStringLiteral("Backup")) + QLatin1Char('/');
        environment::Path().XmlDir = Temp.filePath(QStringLiteral("XML")) + QLatin1Char('/');
        environment::Path().ResourceDir = QDir::cleanPath(data + QStringLiteral("/../Resource")) + QLatin1Char('/');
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
        CreateDataModTabellen();
        Ready = true;
    }

    ~TEnvironment()
    {
        SetCurrentProject(nullptr);
        FreeDataModTabellen();
        SetCalcEnvironment({});
        BaseData.reset();
        environment::TextServices().Texte.reset();
    }
};

std::unique_ptr<TEnvironment> gEnvironment;

TEnvironment& Environment()
{
    if (!gEnvironment)
        gEnvironment = std::make_unique<TEnvironment>();
    return *gEnvironment;
}

// --- plain SQLite (plain_sqlite.h) -----------------------------------------------------------

bool PlainRead(const QString& file)
{
    TSqlite sql(file);
    if (!sql.Db)
        return false;
    double sum = 0.0;
    for (const char* table : ProjectTables)
        if (sqlite3_stmt* select = sql.Prepare(std::string("select * from ") + table))
            sum += ReadAllRows(select);
    benchmark::DoNotOptimize(sum);
    return true;
}

// Every circuit, room and radiator read and one column of each updated, in one transaction.
bool PlainWriteBack(const QString& file, double value)
{
    TSqlite sql(file);
    if (!sql.Db || !sql.Exec("BEGIN"))
        return false;
    std::vector<std::string> uuids;
    for (const TWrittenTable& t : WrittenTables) {
        sqlite3_stmt* select = sql.Prepare(std::string("select * from ") + t.Table);
        sqlite3_stmt* update =
            sql.Prepare(std::string("update ") + t.Table + " set " + t.Column + " = ? where UUID = ?");
        if (!select || !update)
            return false;
        uuids.clear();
        benchmark::DoNotOptimize(ReadAllRows(select, &uuids));
        for (const std::string& uuid : uuids) {
            sqlite3_bind_double(update, 1, value);
            sqlite3_bind_text(update, 2, uuid.c_str(), int(uuid.size()), SQLITE_STATIC);
            if (sqlite3_step(update) != SQLITE_DONE)
                return false;
            sqlite3_reset(update);
        }
    }
    return sql.Exec("COMMIT");
}

// A copy of the template with every row of the imported tables of the source written by plain
// inserts in one transaction.
bool PlainWriteRows(const QString& source, const QString& target)
{
    QFile::remove(target);
    if (!QFile::copy(environment::Path().ProgrammdatenDir + QStringLiteral("VRClean.mdb"), target))
        return false;
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    TSqlite from(source);
    TSqlite to(target);
    if (!from.Db || !to.Db || !to.Exec("BEGIN"))
        return false;
    for (const char* table : ImportedTables) {
        sqlite3_stmt* select = from.Prepare(std::string("select * from ") + table);
        if (!select)
            return false;
        const int columns = sqlite3_column_count(select);
        std::string names, marks;
        for (int i = 0; i < columns; ++i) {
            names += (i ? ", \"" : "\"") + std::string(sqlite3_column_name(select, i)) + "\"";
            marks += i ? ", ?" : "?";
        }
        sqlite3_stmt* insert = to.Prepare(std::string("insert into ") + table + " (" + names + ") values (" + marks + ")");
        if (!insert)
            return false;
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i)
                sqlite3_bind_value(insert, i + 1, sqlite3_column_value(select, i));
            if (sqlite3_step(insert) != SQLITE_DONE)
                return false;
            sqlite3_reset(insert);
        }
    }
    return to.Exec("COMMIT");
}

// --- the generated project ---------------------------------------------------------------------

// A project of the given rooms, built once per size, open as the current project.
struct TScaleProject
{
    int Rooms = 0;
    QString File;
    TModelVirBuilding* Building = nullptr;
    bool Ready = false;

    explicit TScaleProject(int rooms) : Rooms(rooms)
    {
        if (!Environment().Ready)
            return;
        File = Environment().Temp.filePath(QStringLiteral("Projekte/Scale%1.virelto").arg(rooms));
        Building = benchscale::MakeScaleProject(File, rooms);
        if (!Building)
            return;
        Ready = true;
    }

    void ResetTemperatures()
    {
        for (TModelVirCore* o : Building->Circuits()) {
            auto* c = static_cast<TModelVirCircuit*>(o);
            c->VorlaufTemperatur = 70.0;
            c->RuecklaufTemperatur = 55.0;
        }
    }

    // A copy of the project beside it for the baselines, so that they never touch its file.
    QString Copy(const QString& name) const
    {
        const QString path = Environment().Temp.filePath(QStringLiteral("Projekte/%1%2.virelto").arg(name).arg(Rooms));
        if (!QFile::exists(path) && !QFile::copy(File, path))
            return {};
        return path;
    }
};

std::map<int, std::unique_ptr<TScaleProject>> gProjects;

// The project of that size, current; built on first use (the one of another size is closed).
TScaleProject* Project(int rooms)
{
    auto& slot = gProjects[rooms];
    if (!slot) {
        SetCurrentProject(nullptr);
        slot = std::make_unique<TScaleProject>(rooms);
    } else if (!CurrentProject() || CurrentProject()->GetFileName() != slot->File) {
        return nullptr; // the sizes run in order, each once
    }
    return slot->Ready ? slot.get() : nullptr;
}

// --- the measurement ---------------------------------------------------------------------------

// The calling thread's processor time, which other processes' load moves less than the wall time.
double ThreadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double SecondsOf(const std::function<bool()>& run, bool& ok, double* cpuSeconds = nullptr)
{
    const double cpuStart = ThreadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    ok = run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (cpuSeconds)
        *cpuSeconds += ThreadCpuSeconds() - cpuStart;
    return seconds;
}

struct TFigure
{
    double Seconds = 0.0;
    double BaselineSeconds = 0.0;
};
// Operation -> rooms -> figure.
std::map<std::string, std::map<int, TFigure>> gFigures;

// Runs the operation and its baseline one after the other in every iteration; the iteration's
// time is the operation's. The ratio is of wall times; cpu_ratio, of the thread's processor times
// (what a loaded machine's waits for a processor leave out; waits for the disk are left out too).
void Measure(benchmark::State& state, const char* operation, int rooms, const std::function<bool()>& run,
             const std::function<bool()>& baseline)
{
    double sum = 0.0;
    double baseSum = 0.0;
    double cpu = 0.0;
    double baseCpu = 0.0;
    for (auto _ : state) {
        bool ok = false;
        baseSum += SecondsOf(baseline, ok, &baseCpu);
        if (!ok) {
            state.SkipWithError("baseline failed");
            return;
        }
        const double seconds = SecondsOf(run, ok, &cpu);
        if (!ok) {
            state.SkipWithError("operation failed");
            return;
        }
        state.SetIterationTime(seconds);
        sum += seconds;
    }
    const double n = double(state.iterations());
    gFigures[operation][rooms] = {sum / n, baseSum / n};
    state.counters["baseline_ms"] = baseSum / n * 1e3;
    state.counters["ratio"] = baseSum > 0.0 ? sum / baseSum : 0.0;
    state.counters["cpu_ratio"] = baseCpu > 0.0 ? cpu / baseCpu : 0.0;
}

void BM_Open(benchmark::State& state)
{
    const int rooms = int(state.range(0));
    TScaleProject* p = Project(rooms);
    if (!p) {
        state.SkipWithError("project could not be built");
        return;
    }
    const QString copy = p->Copy(QStringLiteral("open"));
    Measure(state, "Open", rooms,
            [&] {
                TModelVirProject project(copy);
                project.OpenDatabase();
                return project.IsOpen() && project.LoadObjectTree() && project.Rooms.Count() == rooms;
            },
            [&] { return PlainRead(copy); });
}

// A building whose rooms all stand in one circuit (a copy of the generated project with every room
// and radiator moved into its building's first circuit): the open, which puts each room into its
// circuit's list and each radiator into its room's, and the save of every room and radiator (each
// row names its position in its list), against the plain read and write-back. A look-up of each
// object in its list would make both grow with the square of the circuit's rooms.
void BM_OneCircuit(benchmark::State& state)
{
    const int rooms = int(state.range(0));
    TScaleProject* p = Project(rooms);
    if (!p) {
        state.SkipWithError("project could not be built");
        return;
    }
    const QString copy = p->Copy(QStringLiteral("onecircuit"));
    {
        TSqlite sql(copy);
        const char* first = "(select min(C.RegelgruppeNr) from Regelgruppe C where C.GebaeudeNr = %1.GebaeudeNr)";
        const std::string moveRooms =
            "update Raum set RegelgruppeNr = " + QString::fromLatin1(first).arg(QStringLiteral("Raum")).toStdString();
        const std::string moveRadiators = "update Heizkoerper set RegelgruppenNr = " +
                                          QString::fromLatin1(first).arg(QStringLiteral("Heizkoerper")).toStdString();
        if (!sql.Db || !sql.Exec(moveRooms.c_str()) || !sql.Exec(moveRadiators.c_str())) {
            state.SkipWithError("rooms not moved into one circuit");
            return;
        }
    }
    double value = 0.0;
    Measure(state, "OneCircuit", rooms,
            [&] {
                TModelVirProject project(copy);
                project.OpenDatabase();
                if (!project.IsOpen() || !project.LoadObjectTree() || project.Circuits.Count() == 0)
                    return false;
                const auto* circuit = project.Circuits.Item<TModelVirCircuit>(0);
                if (circuit->Rooms().Count() != rooms)
                    return false;
                environment::TWriteTransaction transaction(project.Database());
                bool saved = true;
                for (TModelVirCore* r : circuit->Rooms()) {
                    saved = r->Save(false) && saved;
                    for (TModelVirCore* radiator : static_cast<TModelVirRoom*>(r)->Radiators())
                        saved = radiator->Save(false) && saved;
                }
                return transaction.Finish() && saved;
            },
            [&] { return PlainRead(copy) && PlainWriteBack(copy, value += 0.5); });
}

void BM_Calc(benchmark::State& state)
{
    const int rooms = int(state.range(0));
    TScaleProject* p = Project(rooms);
    if (!p) {
        state.SkipWithError("project could not be built");
        return;
    }
    const QString copy = p->Copy(QStringLiteral("write"));
    double value = 0.0;
    TCalcContext context;
    TCalcDriver driver(context);
    Measure(state, "Calc", rooms,
            [&] {
                p->ResetTemperatures();
                return driver.CalcBuilding(*p->Building) == TCalcOutcome::Done;
            },
            [&] { return PlainWriteBack(copy, value += 0.5); });
}

void BM_CalcWithPage(benchmark::State& state)
{
    const int rooms = int(state.range(0));
    TScaleProject* p = Project(rooms);
    if (!p) {
        state.SkipWithError("project could not be built");
        return;
    }
    TCalcContext context;
    TCalcDriver driver(context);
    auto calc = [&] {
        p->ResetTemperatures();
        return driver.CalcBuilding(*p->Building) == TCalcOutcome::Done;
    };
    results::TFrmResult frame;
    frame.Initialize();
    frame.resize(1100, 700);
    // The longest stretch of the pages' part without events (the window neither repaints nor
    // answers meanwhile), seen by a timer that would fire every 10 ms.
    QElapsedTimer sinceTick;
    qint64 longestBlock = 0;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longestBlock = std::max(longestBlock, sinceTick.restart());
    });
    Measure(state, "CalcWithPage", rooms,
            [&] {
                if (!calc())
                    return false;
                sinceTick.start();
                probe.start();
                frame.ShowBuildingResult(p->Building);
                // The pages follow from the event loop: until they are made, read and laid out.
                if (!frame.IsSettled()) {
                    QEventLoop loop;
                    QObject::connect(&frame, &results::TFrmResult::Settled, &loop, &QEventLoop::quit);
                    loop.exec();
                }
                longestBlock = std::max(longestBlock, sinceTick.elapsed());
                probe.stop();
                return true;
            },
            calc);
    state.counters["page_block_ms"] = double(longestBlock);
}

void BM_XmlExport(benchmark::State& state)
{
    const int rooms = int(state.range(0));
    TScaleProject* p = Project(rooms);
    if (!p) {
        state.SkipWithError("project could not be built");
        return;
    }
    const QString copy = p->Copy(QStringLiteral("read"));
    Measure(state, "XmlExport", rooms,
            [&] {
                TXmlElement doc = NewProjectTree();
                ExportProjectXml(*CurrentProject(), doc);
                const QByteArray text = ProjectXmlText(doc, true);
                benchmark::DoNotOptimize(text.size());
                return !text.isEmpty();
            },
            [&] { return PlainRead(copy); });
}

void BM_XmlImport(benchmark::State& state)
{
    const int rooms = int(state.range(0));
    TScaleProject* p = Project(rooms);
    if (!p) {
        state.SkipWithError("project could not be built");
        return;
    }
    QDomDocument dom = NewProjectDocument();
    ExportProjectXml(*CurrentProject(), dom);
    // The import reads the document's light tree; the parse is outside the measure, as the DOM's was.
    TXmlReadDocument doc;
    environment::TXmlParseError error;
    if (!TXmlReadDocument::Load(doc, environment::TKVRXmlUtils::ToUtf8(dom), error)) {
        state.SkipWithError("document could not be parsed");
        return;
    }
    dom = QDomDocument();
    const QString imported = Environment().Temp.filePath(QStringLiteral("Projekte/Import%1.virelto").arg(rooms));
    const QString plain = Environment().Temp.filePath(QStringLiteral("Projekte/PlainImport%1.virelto").arg(rooms));
    const QString source = p->Copy(QStringLiteral("source"));
    Measure(state, "XmlImport", rooms,
            [&] {
                QFile::remove(imported);
                TXmlImportResult result;
                return BuildProjectFileFromXml(imported, doc, result) && result.Ignored == 0;
            },
            [&] { return PlainWriteRows(source, plain); });
}

// The rows of each imported table.
std::map<std::string, qint64> RowCounts(const QString& file)
{
    std::map<std::string, qint64> counts;
    TSqlite sql(file);
    for (const char* table : ImportedTables)
        if (sqlite3_stmt* count = sql.Prepare(std::string("select count(*) from ") + table))
            counts[table] = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
    return counts;
}

void BM_XmlImportOwn(benchmark::State& state)
{
    const int rooms = int(state.range(0));
    // A project of its own: the projects of the other operations are done with.
    SetCurrentProject(nullptr);
    gProjects.clear();
    const QString source = Environment().Temp.filePath(QStringLiteral("Projekte/Own%1.virelto").arg(rooms));
    QFile::remove(source);
    if (!Environment().Ready || !benchscale::MakeScaleProject(source, rooms, false, 2)) {
        state.SkipWithError("project could not be built");
        return;
    }
    TXmlElement tree = NewProjectTree();
    ExportProjectXml(*CurrentProject(), tree);
    const QByteArray text = ProjectXmlText(tree, true);
    SetCurrentProject(nullptr);
    TXmlReadDocument doc;
    environment::TXmlParseError error;
    if (!TXmlReadDocument::Load(doc, text, error)) {
        state.SkipWithError("document could not be parsed");
        return;
    }
    const QString imported = Environment().Temp.filePath(QStringLiteral("Projekte/OwnImport%1.virelto").arg(rooms));
    const QString plain = Environment().Temp.filePath(QStringLiteral("Projekte/OwnPlain%1.virelto").arg(rooms));
    Measure(state, "XmlImportOwn", rooms,
            [&] {
                QFile::remove(imported);
                TXmlImportResult result;
                return BuildProjectFileFromXml(imported, doc, result) && result.Ignored == 0;
            },
            [&] { return PlainWriteRows(source, plain); });
    const bool whole = RowCounts(imported) == RowCounts(source);
    state.counters["every_row_back"] = whole ? 1 : 0;
    state.counters["document_mb"] = double(text.size()) / 1e6;
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_mb"] = double(usage.ru_maxrss) / 1024.0;
    if (!whole)
        state.SkipWithError("rows were lost on the way");
}

bool LargeCase()
{
    const char* large = std::getenv("VR_SCALE_BENCH_LARGE");
    return large && *large && std::string(large) != "0";
}

void RegisterAll()
{
    std::vector<int> sizes{100, 1000};
    if (LargeCase()) {
        sizes.push_back(2000);
        sizes.push_back(5000);
    }
    // By size, so that each project is built once and stays current while its operations run.
    for (int rooms : sizes) {
        const int iterations = rooms >= 2000 ? 1 : rooms >= 1000 ? 2 : 5;
        auto add = [&](const char* name, void (*fn)(benchmark::State&)) {
            benchmark::RegisterBenchmark(name, fn)->Arg(rooms)->Iterations(iterations)->UseManualTime()->Unit(
                benchmark::kMillisecond);
        };
        add("BM_Open", BM_Open);
        add("BM_Calc", BM_Calc);
        add("BM_CalcWithPage", BM_CalcWithPage);
        add("BM_XmlExport", BM_XmlExport);
        add("BM_XmlImport", BM_XmlImport);
        if (rooms == 1000)
            add("BM_OneCircuit", BM_OneCircuit);
    }
    // A circuit of 10,000 rooms (its own project).
    if (LargeCase())
        benchmark::RegisterBenchmark("BM_OneCircuit", BM_OneCircuit)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(
            benchmark::kMillisecond);
    // The command through the window also at the size its limit is set for (a project of its own).
    benchmark::RegisterBenchmark("BM_CalcWithPage", BM_CalcWithPage)->Arg(500)->Iterations(3)->UseManualTime()->Unit(
        benchmark::kMillisecond);
    // The program's own export read back, last: it makes projects of its own.
    std::vector<int> own{5000};
    if (LargeCase())
        own.push_back(10000);
    for (int rooms : own)
        benchmark::RegisterBenchmark("BM_XmlImportOwn", BM_XmlImportOwn)
            ->Arg(rooms)
            ->Iterations(rooms > 5000 ? 1 : 3)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

void PrintTable()
{
    std::printf("\n%-14s %7s %12s %12s %8s %8s\n", "operation", "rooms", "ms", "baseline ms", "ratio", "growth");
    for (const auto& [operation, bySize] : gFigures) {
        const TFigure* previous = nullptr;
        int previousRooms = 0;
        for (const auto& [rooms, figure] : bySize) {
            char growth[32] = "-";
            if (previous && previous->Seconds > 0.0)
                std::snprintf(growth, sizeof growth, "%.2f",
                              (figure.Seconds / rooms) / (previous->Seconds / previousRooms));
            std::printf("%-14s %7d %12.1f %12.1f %8.2f %8s\n", operation.c_str(), rooms, figure.Seconds * 1e3,
                        figure.BaselineSeconds * 1e3,
                        figure.BaselineSeconds > 0.0 ? figure.Seconds / figure.BaselineSeconds : 0.0, growth);
            previous = &figure;
            previousRooms = rooms;
        }
    }
    std::printf("growth: time per room over the time per room at the size before (1 = linear)\n");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    bench::TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable();
    SetCurrentProject(nullptr);
    gProjects.clear();
    gEnvironment.reset();
    benchmark::Shutdown();
    return 0;
}
