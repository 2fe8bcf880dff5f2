#pragma once

// Set-up of the circuit and radiator tests: the calculation-model fixture plus the base data
// ("RUZorov.mdb") as a read-only connection, either the generated file or a temporary copy that a
// test extends with rows of its own.

#include "../../calcmodel/tests/CalcTestSupport.h"

#include "ADOHelper.h"

#include <QFile>
#include <QSqlQuery>

#include <memory>

namespace hydtest {

class THydraulicsFixture : public calctest::TCalcFixture
{
protected:
    void SetUp() override
    {
        calctest::TCalcFixture::SetUp();
        OpenBaseData(calctest::ProgrammdatenDir() + QStringLiteral("/RUZorov.mdb"));
    }

    void TearDown() override
    {
        SetBaseDataConnection(QString());
        BaseData.reset();
        calctest::TCalcFixture::TearDown();
    }

    static void SetBaseDataConnection(const QString& name)
    {
        calc::TCalcEnvironment env = calc::CalcEnvironment();
        env.BaseDataConnection = name;
        calc::SetCalcEnvironment(env);
    }

    void OpenBaseData(const QString& file)
    {
        SetBaseDataConnection(QString());
        BaseData = environment::OpenJetDatabase(file, true);
        ASSERT_TRUE(BaseData) << file.toStdString();
        SetBaseDataConnection(BaseData->ConnectionName());
    }

    // A writable copy of the base data with the statements run on it, then opened read-only.
    void UseBaseDataWith(std::initializer_list<const char*> statements)
    {
        const QString copy = Temp.filePath(QStringLiteral("RUZorov.mdb"));
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(calctest::ProgrammdatenDir() + QStringLiteral("/RUZorov.mdb"), copy));
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        {
            auto rw = environment::OpenJetDatabase(copy, false);
            ASSERT_TRUE(rw);
            for (const char* sql : statements) {
                QSqlQuery q(rw->Database());
                ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
            }
        }
        OpenBaseData(copy);
    }

    void WithoutBaseData()
    {
        SetBaseDataConnection(QString());
        BaseData.reset();
    }

    std::unique_ptr<environment::TDbConnection> BaseData;
};

} // namespace hydtest

#include "modBuilding.h"
#include "modPlant.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

namespace hydtest {

// An open project with one building, as the main window's commands build it; circuits, rooms and
// radiators are added by the tests.
class THydraulicsProject : public THydraulicsFixture
{
protected:
    void SetUp() override
    {
        THydraulicsFixture::SetUp();
        Project = NewProject();
        ASSERT_TRUE(Project);
        // The calculation is under test here, not the file's durability: the rows the tests write
        // are not waited for on the disk each time.
        QSqlQuery fast(Project->Database());
        EXPECT_TRUE(fast.exec(QStringLiteral("PRAGMA synchronous = OFF")));
        AddChildTables(Project->Database());
        Building = AddBuilding();
    }

    calc::TModelVirBuilding* AddBuilding()
    {
        auto* building = Project->NewOwned<calc::TModelVirBuilding>();
        building->ResetAsNew();
        EXPECT_TRUE(building->Insert());
        return building;
    }

    calc::TModelVirPlant* AddPlant(calc::TModelVirBuilding* building, unsigned char anlageTyp, double maxTemper = 0.0)
    {
        auto* plant = Project->NewOwned<calc::TModelVirPlant>();
        plant->AddToBuilding(building);
        plant->AnlageTyp = anlageTyp;
        plant->MaxTemper = maxTemper;
        EXPECT_TRUE(plant->Insert());
        return plant;
    }

    calc::TModelVirCircuit* AddCircuit(calc::TModelVirBuilding* building = nullptr)
    {
        auto* circuit = Project->NewOwned<calc::TModelVirCircuit>();
        circuit->AddToBuilding(building ? building : Building);
        EXPECT_TRUE(circuit->Insert());
        return circuit;
    }

    calc::TModelVirRoom* AddRoom(calc::TModelVirCircuit* circuit, double heatLoad = 1000.0, bool heated = true)
    {
        auto* room = Project->NewOwned<calc::TModelVirRoom>();
        room->AddToCircuit(circuit);
        room->Name = QStringLiteral("Raum %1").arg(room->Number);
        room->NormHeizlast = heatLoad;
        room->Beheizt = heated;
        EXPECT_TRUE(room->Insert());
        return room;
    }

    // A new radiator of the room as the radiator view makes it: created, added, sized, inserted.
    calc::TModelVirRadiator* AddRadiator(calc::TModelVirRoom* room, unsigned char type = calc::rtPanel, int hoehe = 600,
                                         int breite = 1000, const char* platten = "22", int glieder = 0, int tiefe = 0)
    {
        auto* radiator = Project->NewOwned<calc::TModelVirRadiator>();
        radiator->AddToRoom(room);
        radiator->RadiatorType = type;
        radiator->Hoehe = hoehe;
        radiator->Breite = breite;
        radiator->PlattenArt = QString::fromLatin1(platten);
        radiator->Gliedanzahl = glieder;
        radiator->Tiefe = tiefe;
        EXPECT_TRUE(radiator->Insert());
        radiator->LookupRatedOutput(true);
        return radiator;
    }

    // A radiator rated by hand at 75/65/20 with exponent 1 (its output follows the temperature
    // difference linearly), a 1/2" Heimeier valve, saved.
    calc::TModelVirRadiator* AddPlainRadiator(calc::TModelVirRoom* room, double rated = 1000.0)
    {
        calc::TModelVirRadiator* r = AddRadiator(room, calc::rtOther, 0, 0, "");
        r->NormLeistung75_65_20 = rated;
        r->Exponent = 1.0;
        r->Korrekturfaktor = 1.0;
        r->Anschlussgroesse = QStringLiteral("1/2");
        r->VentilHersteller = QStringLiteral("Heimeier");
        r->VentilHerstellerTyp.clear();
        EXPECT_TRUE(r->Save(false));
        return r;
    }

    QVariant Column(const QString& sql) const { return ReadBack(Project->GetFileName(), sql); }

    calc::TModelVirProject* Project = nullptr;
    calc::TModelVirBuilding* Building = nullptr;
};

} // namespace hydtest
