// The calculation of all circuits of a building of 200 rooms and 400 radiators (ten circuits of twenty
// rooms with two radiators each, rooms of different loads), write-back into the project file included.
// Each iteration first puts the stored flow temperatures back, so every run does the full work of the
// three passes. The counter "per_radiator" is the time of one iteration divided by 400.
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

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace calc;

namespace {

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
        Building = new TModelVirBuilding(project);
        Building->ResetAsNew();
        Building->Insert();
        auto* plant = new TModelVirPlant(project);
        plant->AddToBuilding(Building);
        plant->MaxTemper = 90.0;
        plant->Insert();
        int roomNumber = 0;
        for (int c = 0; c < circuitCount; ++c) {
            auto* circuit = new TModelVirCircuit(project);
            circuit->AddToBuilding(Building);
            circuit->Insert();
            circuit->MaxLaenge = 40 + 5 * c;
            circuit->IsTempControlled = c % 3 == 0;
            circuit->Save(false);
            for (int r = 0; r < roomsPerCircuit; ++r) {
                auto* room = new TModelVirRoom(project);
                room->Circuit = circuit;
                circuit->Rooms().Add(room);
                room->Number = ++roomNumber;
                room->Name = QStringLiteral("Raum %1").arg(roomNumber);
                room->GrundFlaeche = 12.0 + r;
                room->NormHeizlast = 600.0 + 40.0 * r + 25.0 * c;
                room->Insert();
                for (int k = 0; k < radiatorsPerRoom; ++k) {
                    auto* radiator = new TModelVirRadiator(project);
                    radiator->AddToRoom(room);
                    radiator->RadiatorType = rtPanel;
                    radiator->Hoehe = 600;
                    radiator->Breite = 800 + 200 * ((r + k) % 3);
                    radiator->PlattenArt = QStringLiteral("22");
                    radiator->PumpDistance = static_cast<unsigned char>((r + k) % 3);
                    radiator->Insert();
                    radiator->LookupRatedOutput(true);
                }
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

void BM_CalcBuilding(benchmark::State& state)
{
    TBenchProject bench;
    if (!bench.Ready) {
        state.SkipWithError("project could not be built");
        return;
    }
    TCalcContext context;
    TCalcDriver driver(context);
    for (auto _ : state) {
        state.PauseTiming();
        bench.ResetTemperatures();
        state.ResumeTiming();
        if (!driver.CalcBuilding(*bench.Building)) {
            state.SkipWithError("calculation stopped");
            return;
        }
    }
    // A figure of circuits that stopped early would flatter the calculation.
    for (TModelVirCore* o : bench.Building->Circuits())
        if (o->State == stError) {
            state.SkipWithError("a circuit ended in an error state");
            return;
        }
    state.counters["per_radiator"] =
        benchmark::Counter(double(state.iterations()) * radiatorCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CalcBuilding)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
