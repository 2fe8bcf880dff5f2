// The shipped example houses, opened as a user opens them and calculated through the driver: every
// room's stored heat load is the one its element rows give, every radiator is rated as the base
// data rates it, and the calculation gives every circuit a flow temperature and every radiator a
// presetting.

#include "HydraulicsTestSupport.h"
#include "RestoreOnExit.h"

#include "../../calcmodel/tests/RoomTestSupport.h"
#include "../CalcDriver.h"
#include "../PumpStages.h"

#include "modBuilding.h"
#include "modPlant.h"
#include "modVirBauteil.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <map>
#include <string>

using namespace calc;

namespace {

QString N(double value)
{
    return QString::number(value, 'g', 17);
}

// Every value a load gives a circuit, a room or a radiator, as text, for comparing two loads.
QStringList Loaded(const TModelVirCircuit& c)
{
    return {c.GetGuid().ToString(), QString::number(c.RunningNumber), c.Name, N(c.VorlaufTemperatur),
            N(c.RuecklaufTemperatur), QString::number(c.Number), QString::number(c.MaxLaenge),
            QString::number(c.HasPump), QString::number(c.HasDDR), QString::number(c.HasOverflowValve),
            QString::number(c.IsTempControlled), QString::number(c.HasHeatGenerator),
            QString::number(c.IsPumpReplaceable), QString::number(c.CountSteps), QString::number(c.IsPumpControlled),
            N(c.PumpControlledFrom), N(c.PumpControlledTo), QString::number(c.DisplayUnitControlledPump),
            N(c.WorkingPointOverflowValve), QString::number(c.DisplayUnitOverflowValve), N(c.DDRRangeFrom),
            N(c.DDRRangeTo), QString::number(c.NewDDRIfNecessary), N(c.SonderEinb), QString::number(c.IsProduced),
            c.DBName, c.PumpName, QString::number(c.IsVorlTemp), QString::number(c.VorlTemp), N(c.ZusDrVerl),
            N(c.Volumenstrom), QString::number(c.IsSEBEinmalig), N(c.Foerderhoehe), QString::number(c.HerstellerID),
            c.HerstellerName, c.EnergieLabel, c.Nennweite, N(c.MaxVolumenstrom), N(c.MinFoerdehoehe),
            N(c.MaxFoerdehoehe), c.ImageName, QString::number(c.HeatMeterWarningArmed), N(c.HeatMeterVolumeFlow)};
}

QStringList Loaded(const TModelVirRoom& r)
{
    return {r.GetGuid().ToString(), QString::number(r.RunningNumber), r.Name, QString::number(r.Number),
            r.AnwenderRaumNummer, N(r.Laenge), N(r.Breite), N(r.RaumHoehe), QString::number(r.IstUeberallGleichHoch),
            N(r.GrundFlaeche), N(r.Volumen), QString::number(r.Raumart), QString::number(r.Beheizt),
            N(r.NormInnenTemperatur), QString::number(r.ManuelleEingabeHL), N(r.NormHeizlast),
            N(r.TransmissionsWaermeverlust), N(r.NettoHeizlast), N(r.LuftdurchlaessigkeitswertN50),
            QString::number(r.GeschossNr), r.Geschoss};
}

QStringList Loaded(const TModelVirRadiator& r)
{
    return {r.GetGuid().ToString(), QString::number(r.RunningNumber), r.Name, QString::number(r.Number),
            QString::number(r.RadiatorType), QString::number(r.Hoehe), QString::number(r.Breite),
            QString::number(r.Tiefe), QString::number(r.Gliedanzahl), N(r.Exponent), N(r.Leistung),
            N(r.MassenStrom), N(r.VorlaufTemperatur), N(r.RuecklaufTemperatur), N(r.NormLeistung75_65_20),
            QString::number(r.PumpDistance), r.PlattenArt, N(r.Korrekturfaktor), r.Anschlussgroesse,
            r.VentilHersteller, r.VentilHerstellerTyp, r.Bezeichnung, QString::number(r.Fix),
            QString::number(r.Saniert)};
}

// Each object of the opened project against the same object loaded by itself from the file (in a
// second project on the same file); the opened one must hold the same values.
template <class T> void ExpectLoadedAlike(const TModelVirCoreList& opened, TModelVirProject& single)
{
    for (TModelVirCore* o : opened) {
        auto* alone = new T(&single);
        ASSERT_TRUE(alone->LoadByGuid(o->GetGuid()));
        EXPECT_EQ(Loaded(*static_cast<T*>(o)), Loaded(*alone));
    }
}

class ExampleHouse : public hydtest::THydraulicsFixture
{
protected:
    void SetUp() override
    {
        THydraulicsFixture::SetUp();
        calctest::LoadBaseRoomTypes();
        CreateDataModTabellen();
    }

    void TearDown() override
    {
        SetCurrentProject(nullptr);
        FreeDataModTabellen();
        THydraulicsFixture::TearDown();
    }
};

TEST_F(ExampleHouse, OpensAndCalculatesEveryCircuitAndRadiator)
{
    struct TCase
    {
        const char* File;
        const char* LivingRoom;
    } cases[] = {{"Beispielhaus.virelto", "Wohnzimmer"}, {"ExampleENG.virelto", "Living room"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        const QString file = Temp.filePath(QString::fromLatin1(c.File));
        ASSERT_TRUE(QFile::copy(calctest::ProgrammdatenDir() + u'/' + QString::fromLatin1(c.File), file));
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        LogLines.clear();
        auto opened = std::make_unique<TModelVirProject>(file);
        opened->OpenDatabase();
        ASSERT_TRUE(opened->IsOpen());
        ASSERT_TRUE(opened->LoadObjectTree());
        EXPECT_FALSE(LogContains(QStringLiteral("LoadObjectTree:"))) << LogLines.join(u'\n').toStdString();
        SetCurrentProject(std::move(opened));
        TModelVirProject* project = CurrentProject();
        EXPECT_EQ(project->DesignOutdoorTemperature(), -12.0);
        ASSERT_EQ(project->Buildings.Count(), 1);
        ASSERT_EQ(project->Circuits.Count(), 1);
        ASSERT_EQ(project->Rooms.Count(), 7);
        ASSERT_EQ(project->Radiators.Count(), 8);

        // Living room by hand: walls (15 - 3 + 11.25 - 1.8) x 1.2 x 32 = 823.68 W, windows 4.8 x 1.3
        // x 32 = 199.68 W, floor over the cellar 27 x 1.0 x 14 = 378 W; ventilation 0.34 x 0.5 x
        // 67.5 x 32 = 367.2 W: 1768.56 W.
        auto* living = static_cast<TModelVirRoom*>(project->Rooms.GetItem(0));
        EXPECT_EQ(living->Name, QString::fromUtf8(c.LivingRoom));
        EXPECT_NEAR(living->NormHeizlast, 1768.56, 1e-6);
        for (int i = 0; i < project->Rooms.Count(); ++i) {
            auto* room = static_cast<TModelVirRoom*>(project->Rooms.GetItem(i));
            const double stored = room->NormHeizlast;
            EXPECT_NEAR(room->CalcHeatLoad(), stored, 1e-6) << room->Name.toStdString();
            // The room page's storey field holds five characters: the short names it writes itself.
            EXPECT_FALSE(room->Geschoss.isEmpty()) << room->Name.toStdString();
            EXPECT_LE(room->Geschoss.size(), 5) << room->Geschoss.toStdString();
        }
        for (int i = 0; i < project->Radiators.Count(); ++i) {
            auto* radiator = static_cast<TModelVirRadiator*>(project->Radiators.GetItem(i));
            EXPECT_TRUE(radiator->IsRatedOutputCurrent()) << i;
        }

        TCalcContext context;
        TCalcDriver driver(context);
        auto* building = static_cast<TModelVirBuilding*>(project->Buildings.GetItem(0));
        ASSERT_EQ(driver.CalcBuilding(*building), TCalcOutcome::Done);
        for (int i = 0; i < project->Circuits.Count(); ++i) {
            auto* circuit = static_cast<TModelVirCircuit*>(project->Circuits.GetItem(i));
            EXPECT_NE(circuit->State, stError);
            EXPECT_GE(circuit->VorlaufTemperatur, 45.0);
            EXPECT_LE(circuit->VorlaufTemperatur, 75.0);
        }
        for (int i = 0; i < project->Radiators.Count(); ++i) {
            auto* radiator = static_cast<TModelVirRadiator*>(project->Radiators.GetItem(i));
            EXPECT_FALSE(radiator->PresettingText.isEmpty()) << i;
            EXPECT_GT(radiator->VolumeFlow, 0.0) << i;
        }
        SetCurrentProject(nullptr);
    }
}

TEST_F(ExampleHouse, ControlledPumpShipsItsCurvesSoTheRangeIsRead)
{
    for (const char* name : {"Beispielhaus.virelto", "ExampleENG.virelto"}) {
        SCOPED_TRACE(name);
        const QString file = Temp.filePath(QString::fromLatin1(name));
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(calctest::ProgrammdatenDir() + u'/' + QString::fromLatin1(name), file));
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        auto opened = std::make_unique<TModelVirProject>(file);
        opened->OpenDatabase();
        ASSERT_TRUE(opened->LoadObjectTree());
        SetCurrentProject(std::move(opened));
        TModelVirProject* project = CurrentProject();
        auto* building = static_cast<TModelVirBuilding*>(project->Buildings.GetItem(0));
        auto* circuit = static_cast<TModelVirCircuit*>(project->Circuits.GetItem(0));
        ASSERT_TRUE(circuit->IsPumpControlled);

        TCalcContext context;
        TPumpStageEvaluator stages;
        context.PumpStages = &stages;
        TCalcDriver driver(context);
        ASSERT_EQ(driver.CalcBuilding(*building), TCalcOutcome::Done);
        EXPECT_NE(circuit->State, stError);
        // at the circuit's flow (below 0.5 m3/h) the curves give 0.5 m to just under 6 m
        ASSERT_GT(circuit->Volumenstrom, 0.0);
        ASSERT_LT(circuit->Volumenstrom, 0.5);
        EXPECT_EQ(circuit->PumpControlledFrom, 50.0);
        EXPECT_GT(circuit->PumpControlledTo, 590.0);
        EXPECT_LE(circuit->PumpControlledTo, 600.0);
        // and the file holds the range the printouts read back
        const QString sql = QStringLiteral("select %1 from CircuitInstallation where UUID = '%2'");
        EXPECT_EQ(ReadBack(file, sql.arg(QStringLiteral("PumpControlledFrom"), circuit->GetGuid().ToString())).toDouble(), 50.0);
        EXPECT_EQ(ReadBack(file, sql.arg(QStringLiteral("PumpControlledTo"), circuit->GetGuid().ToString())).toDouble(),
                  circuit->PumpControlledTo);
        SetCurrentProject(nullptr);
    }
}

// The pump's name stands in the circuit's installation row and in its curve header; a calculation
// writes the circuit back and both keep it, also in a file whose installation row lacks it (the
// example of earlier versions).
TEST_F(ExampleHouse, ThePumpsNameOutlastsACalculation)
{
    struct TCase
    {
        const char* File;
        const char* Change;
    } cases[] = {{"Beispielhaus.virelto", nullptr},
                 {"ExampleENG.virelto", nullptr},
                 {"Beispielhaus.virelto", "update CircuitInstallation set PumpName = NULL"},
                 {"Beispielhaus.virelto", "update CircuitInstallation set PumpName = ''"}};
    const QString pump = QStringLiteral("Umwälzpumpe 25-60");
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.File) + " " + (c.Change ? c.Change : ""));
        const QString file = Temp.filePath(QStringLiteral("pumpname%1.virelto").arg(++n));
        ASSERT_TRUE(QFile::copy(calctest::ProgrammdatenDir() + u'/' + QString::fromLatin1(c.File), file));
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (c.Change) {
            auto rw = environment::OpenJetDatabase(file, false);
            ASSERT_TRUE(rw);
            QSqlQuery q(rw->Database());
            ASSERT_TRUE(q.exec(QString::fromUtf8(c.Change)));
        }
        auto opened = std::make_unique<TModelVirProject>(file);
        opened->OpenDatabase();
        ASSERT_TRUE(opened->LoadObjectTree());
        SetCurrentProject(std::move(opened));
        TModelVirProject* project = CurrentProject();
        auto* circuit = static_cast<TModelVirCircuit*>(project->Circuits.GetItem(0));
        EXPECT_EQ(circuit->PumpName, pump);

        TCalcContext context;
        TCalcDriver driver(context);
        ASSERT_EQ(driver.CalcBuilding(*static_cast<TModelVirBuilding*>(project->Buildings.GetItem(0))),
                  TCalcOutcome::Done);
        const QString guid = circuit->GetGuid().ToString();
        EXPECT_EQ(ReadBack(file, QStringLiteral("select PumpName from CircuitInstallation where UUID = '%1'").arg(guid))
                      .toString(),
                  pump);
        EXPECT_EQ(ReadBack(file, QStringLiteral("select KennName from KennlinienNamen where CircuitUUID = '%1'").arg(guid))
                      .toString(),
                  pump);
        SetCurrentProject(nullptr);
    }
}

TEST_F(ExampleHouse, OpenedObjectsEqualObjectsLoadedOneByOne)
{
    // The example houses as shipped, one whose circuit has pump headers of both kinds in odd
    // spellings (the first matching row counts) and a second circuit without installation row, and
    // one without the installation table.
    const char* const crafted[] = {
        "delete from KennlinienNamen",
        "insert into KennlinienNamen (CircuitUUID, Fest, HerstellerName) select lower(UUID), -1, 'erste' from Regelgruppe",
        "insert into KennlinienNamen (CircuitUUID, Fest, HerstellerName) select UUID, -1, 'zweite' from Regelgruppe",
        "insert into KennlinienNamen (CircuitUUID, Fest, HerstellerName) select UUID, 'x', 'text' from Regelgruppe",
        "insert into KennlinienNamen (CircuitUUID, Fest, HerstellerName) select UUID, 0, 'fest' from Regelgruppe",
        ("insert into Regelgruppe (UUID, GebaeudeNr, RegelgruppeNr, OrdnungsNummer, KurzBezeichnung) select "
         "'{6B0E54A4-5C52-4C0F-9D34-2E1A6C3F7B10}', GebaeudeNr, RegelgruppeNr + 1, 2, 'ohne Anlage' from Regelgruppe")};
    struct TCase
    {
        const char* File;
        std::vector<const char*> Changes;
        const char* PumpControlled; // the value given to IsPumpControlled, none when empty
        const char* Maker;          // the expected maker of the first circuit's pump; none when null
    } cases[] = {{"Beispielhaus.virelto", {}, "", nullptr},
                 {"ExampleENG.virelto", {}, "", nullptr},
                 {"Beispielhaus.virelto", {std::begin(crafted), std::end(crafted)}, "-1", "erste"},
                 {"Beispielhaus.virelto", {std::begin(crafted), std::end(crafted)}, "0", "fest"},
                 // An old file without installation table: the circuit keeps its defaults there.
                 {"Beispielhaus.virelto", {"drop table CircuitInstallation"}, "", nullptr}};
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.File) + " " + c.PumpControlled);
        const QString file = Temp.filePath(QStringLiteral("alike%1.virelto").arg(++n));
        ASSERT_TRUE(QFile::copy(calctest::ProgrammdatenDir() + u'/' + QString::fromLatin1(c.File), file));
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        {
            auto rw = environment::OpenJetDatabase(file, false);
            ASSERT_TRUE(rw);
            std::vector<QString> changes;
            for (const char* sql : c.Changes)
                changes.push_back(QString::fromUtf8(sql));
            if (*c.PumpControlled)
                changes.push_back(QStringLiteral("update CircuitInstallation set IsPumpControlled = ")
                                  + QLatin1String(c.PumpControlled));
            for (const QString& sql : changes) {
                QSqlQuery q(rw->Database());
                ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
            }
        }

        TModelVirProject opened(file);
        opened.OpenDatabase();
        ASSERT_TRUE(opened.IsOpen());
        ASSERT_TRUE(opened.LoadObjectTree());
        ASSERT_GE(opened.Circuits.Count(), 1);
        ASSERT_GE(opened.Rooms.Count(), 7);
        ASSERT_GE(opened.Radiators.Count(), 8);
        if (c.Maker) {
            ASSERT_EQ(opened.Circuits.Count(), 2);
            EXPECT_EQ(static_cast<TModelVirCircuit*>(opened.Circuits.GetItem(0))->HerstellerName,
                      QString::fromLatin1(c.Maker));
            // The circuit without installation row got one, as a circuit loaded by itself does.
            EXPECT_TRUE(LogContains(QStringLiteral("CircuitInstallation Eintrag fehlt für ohne Anlage")));
            QSqlQuery q(opened.Database());
            ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from CircuitInstallation")) && q.next());
            EXPECT_EQ(q.value(0).toInt(), 2);
        }

        TModelVirProject single(file);
        single.OpenDatabase();
        ASSERT_TRUE(single.IsOpen());
        ExpectLoadedAlike<TModelVirCircuit>(opened.Circuits, single);
        ExpectLoadedAlike<TModelVirRoom>(opened.Rooms, single);
        ExpectLoadedAlike<TModelVirRadiator>(opened.Radiators, single);
    }
}

// The calculation writes each row it changes once, at its end, and the file then holds what the
// objects hold: after the file's temperatures were cleared, one update runs per circuit and per
// radiator (the passes save them several times each).
TEST_F(ExampleHouse, CalculationWritesEachChangedRowOnce)
{
    const QString file = Temp.filePath(QStringLiteral("Beispielhaus.virelto"));
    ASSERT_TRUE(QFile::copy(calctest::ProgrammdatenDir() + QStringLiteral("/Beispielhaus.virelto"), file));
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    auto opened = std::make_unique<TModelVirProject>(file);
    opened->OpenDatabase();
    ASSERT_TRUE(opened->LoadObjectTree());
    SetCurrentProject(std::move(opened));
    TModelVirProject* project = CurrentProject();
    const QSqlDatabase db = project->Database();
    auto exec = [&db](const QString& sql) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    };
    exec(QStringLiteral("update Heizkoerper set VorlaufTemperatur = 0"));
    exec(QStringLiteral("update Regelgruppe set VorlaufTemperatur = 0"));

    // Every statement the connection runs, by the table it updates.
    std::map<std::string, int> updates;
    auto* handle = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
    ASSERT_NE(handle, nullptr);
    sqlite3_trace_v2(
        handle, SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void*) {
            const std::string sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
            for (const char* table : {"Heizkoerper", "Regelgruppe"})
                if (sql.rfind(std::string("update ") + table + " ", 0) == 0)
                    ++(*static_cast<std::map<std::string, int>*>(context))[table];
            return 0;
        },
        &updates);

    TCalcContext context;
    TCalcDriver driver(context);
    const TCalcOutcome outcome = driver.CalcBuilding(*static_cast<TModelVirBuilding*>(project->Buildings.GetItem(0)));
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    ASSERT_EQ(outcome, TCalcOutcome::Done);
    EXPECT_EQ(updates["Heizkoerper"], project->Radiators.Count());
    EXPECT_EQ(updates["Regelgruppe"], project->Circuits.Count());

    auto scalar = [&db](const QString& sql) {
        QSqlQuery q(db);
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    };
    for (int i = 0; i < project->Radiators.Count(); ++i) {
        auto* radiator = static_cast<TModelVirRadiator*>(project->Radiators.GetItem(i));
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select VorlaufTemperatur, RuecklaufTemperatur from Heizkoerper where UUID = ?"));
        q.addBindValue(SqlGuid(radiator->GetGuid()));
        ASSERT_TRUE(q.exec() && q.next()) << i;
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), radiator->VorlaufTemperatur) << i;
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), radiator->RuecklaufTemperatur) << i;
    }
    auto* circuit = static_cast<TModelVirCircuit*>(project->Circuits.GetItem(0));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select VorlaufTemperatur from Regelgruppe")).toDouble(), circuit->VorlaufTemperatur);
    SetCurrentProject(nullptr);
}

// Every row a building's calculation writes, as text: the tables in a fixed order, each row in its
// stored order with every column, numbers to the last bit.
QStringList CalculatedRows(const QSqlDatabase& db)
{
    QStringList rows;
    for (const char* table : {"Regelgruppe", "CircuitInstallation", "KennlinienNamen", "Raum", "Heizkoerper", "Anlage"}) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("select * from %1 order by rowid").arg(QLatin1String(table)))) << table;
        while (q.next()) {
            QString row = QLatin1String(table);
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                row += u'|' + (v.metaType().id() == QMetaType::Double ? N(v.toDouble()) : v.toString());
            }
            rows << row;
        }
    }
    return rows;
}

// The calculation leaves out the return temperatures above the plant's maximum flow temperature;
// with the detailed trace it computes them all. Both store the same rows, to the last bit, at
// each plant limit (none, between two whole degrees, near the lower end of the table).
TEST_F(ExampleHouse, ReturnsAboveThePlantMaximumChangeNoStoredResult)
{
    testsupport::TRestoreOnExit restoreLogLevel([] { environment::Log().SetLogLevel(environment::TLog::DefaultLogLevel); });
    int copy = 0;
    auto calculate = [&](const char* example, double plantMaximum, int logLevel) {
        const QString file = Temp.filePath(QStringLiteral("copy%1.virelto").arg(++copy));
        EXPECT_TRUE(QFile::copy(calctest::ProgrammdatenDir() + u'/' + QString::fromLatin1(example), file));
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        auto opened = std::make_unique<TModelVirProject>(file);
        opened->OpenDatabase();
        EXPECT_TRUE(opened->LoadObjectTree());
        SetCurrentProject(std::move(opened));
        TModelVirProject* project = CurrentProject();
        auto* building = static_cast<TModelVirBuilding*>(project->Buildings.GetItem(0));
        TModelVirPlant* plant = building->FirstPlant();
        EXPECT_NE(plant, nullptr);
        if (plant && plantMaximum >= 0.0) {
            plant->MaxTemper = plantMaximum;
            EXPECT_TRUE(plant->Save(false));
        }
        environment::Log().SetLogLevel(logLevel);
        TCalcContext context;
        TCalcDriver driver(context);
        const TCalcOutcome outcome = driver.CalcBuilding(*building);
        environment::Log().SetLogLevel(environment::TLog::DefaultLogLevel);
        const QStringList rows = CalculatedRows(project->Database());
        SetCurrentProject(nullptr);
        return std::make_pair(outcome, rows);
    };
    for (const char* example : {"Beispielhaus.virelto", "ExampleENG.virelto"})
        for (const double plantMaximum : {-1.0, 0.0, 90.0, 62.5, 55.0, 47.0}) {
            SCOPED_TRACE(std::string(example) + " " + std::to_string(plantMaximum));
            const auto usual = calculate(example, plantMaximum, environment::TLog::DefaultLogLevel);
            const auto full = calculate(example, plantMaximum, TraceDetailLevel);
            EXPECT_EQ(usual.first, full.first);
            ASSERT_FALSE(usual.second.isEmpty());
            EXPECT_EQ(usual.second, full.second);
        }
}

} // namespace
