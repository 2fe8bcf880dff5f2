#pragma once

// Set-up of the room and building-element tests: a project from the template with one building and
// one (unsaved) circuit, the element data module bound to it, and the room types of the base data.

#include "CalcTestSupport.h"

#include "modBuilding.h"
#include "modVirBauteil.h"
#include "modVirCircuit.h"
#include "modVirRoom.h"
#include "modVirRoomType.h"

#include <QSqlError>

namespace calctest {

inline void LoadBaseRoomTypes()
{
    auto base = environment::OpenJetDatabase(ProgrammdatenDir() + QStringLiteral("/RUZorov.mdb"), true);
    ASSERT_TRUE(base);
    ASSERT_TRUE(calc::LoadRoomTypes(base->Database()));
}

// One element row as the tests lay it out; the kind and adjacency in the model's numbering.
struct TElementRow
{
    int BauteilNr = 1;
    int OrdnungsNummer = 1;
    unsigned char Kind = calc::bkAW;
    unsigned char Adjacency = calc::akAussenluft;
    double Neighbour = -12.0;
    double Laenge = 0.0;
    double Breite = 0.0;
    double U = 0.0;
    int Parent = 0; // > 0: a deduction of that element
    double Lambda = 0.0;
    double Dicke = 0.0;
};

// Stores one element row of the room, as the element page does.
inline void InsertElementRow(const QSqlDatabase& db, const calc::TModelVirRoom* room, const TElementRow& e)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.prepare(QStringLiteral(
        "insert into Bauteil (GebaeudeNr, GeschossNr, RaumNr, BauteilNr, OrdnungsNummer, BauteilTyp, AngrenzArt, "
        "AngrenzTemperatur, Laenge, Breite, IstRechteckig, IstAbzugsflaeche, ParentBauteilNr, U_Wert, Lambda, Dicke, "
        "UUID) values (?, 0, ?, ?, ?, ?, ?, ?, ?, ?, -1, ?, ?, ?, ?, ?, ?)")));
    for (const QVariant& v : {QVariant(room->BuildingNumber()), QVariant(room->Number), QVariant(e.BauteilNr),
                              QVariant(e.OrdnungsNummer), QVariant(calc::BauteilKindToTableType(e.Kind)),
                              QVariant(calc::AdjacencyKindToTable(e.Adjacency)), QVariant(e.Neighbour),
                              QVariant(e.Laenge), QVariant(e.Breite), QVariant(e.Parent > 0 ? -1 : 0),
                              QVariant(e.Parent), QVariant(e.U), QVariant(e.Lambda), QVariant(e.Dicke),
                              QVariant(environment::TGuid::NewGuid().ToString())})
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

// Shows the room's elements and walks every row, as the element page does.
inline void WalkElementRows(calc::TModelVirRoom* room)
{
    calc::TdmTabellen* module = calc::dmTabellen();
    module->setFilterBauteil(room);
    module->tabBauteil.First();
    while (!module->tabBauteil.Eof())
        module->tabBauteil.Next();
}

class TRoomFixture : public TCalcFixture
{
protected:
    void SetUp() override
    {
        TCalcFixture::SetUp();
        LoadBaseRoomTypes();
        calc::CreateDataModTabellen();
        Project = NewProject();
        ASSERT_TRUE(Project);
        // The rooms and their elements are under test here, not the file's durability: the rows the
        // tests write are not waited for on the disk each time.
        QSqlQuery fast(Project->Database());
        EXPECT_TRUE(fast.exec(QStringLiteral("PRAGMA synchronous = OFF")));
        Project->SetAnnualMeanTemperature(9.0);
        Project->SetDesignOutdoorTemperature(-12.0);
        Building = AddBuilding();
        Circuit = AddCircuit(Building);
    }

    void TearDown() override
    {
        calc::SetCurrentProject(nullptr);
        calc::FreeDataModTabellen();
        TCalcFixture::TearDown();
    }

    calc::TModelVirBuilding* AddBuilding()
    {
        auto* building = Project->NewOwned<calc::TModelVirBuilding>();
        building->ResetAsNew();
        EXPECT_TRUE(building->Insert());
        return building;
    }

    calc::TModelVirCircuit* AddCircuit(calc::TModelVirBuilding* building)
    {
        auto* circuit = Project->NewOwned<calc::TModelVirCircuit>();
        circuit->Building = building;
        circuit->Number = building->Circuits().Count() + 1;
        building->Circuits().Add(circuit);
        return circuit;
    }

    // A stored room of the circuit: 4 m x 5 m x 2.5 m, 50 m3, living room at 20 degC.
    calc::TModelVirRoom* AddRoom(calc::TModelVirCircuit* circuit = nullptr)
    {
        auto* room = Project->NewOwned<calc::TModelVirRoom>();
        room->AddToCircuit(circuit ? circuit : Circuit);
        room->Laenge = 4.0;
        room->Breite = 5.0;
        room->RaumHoehe = 2.5;
        room->GrundFlaeche = 20.0;
        room->Volumen = 50.0;
        EXPECT_TRUE(room->Insert());
        return room;
    }

    void AddElement(const calc::TModelVirRoom* room, const TElementRow& e)
    {
        InsertElementRow(Project->Database(), room, e);
    }

    void RefreshRoom(calc::TModelVirRoom* room) { WalkElementRows(room); }

    QVariant ElementValue(const calc::TModelVirRoom* room, int bauteilNr, const QString& column)
    {
        QSqlQuery q(Project->Database());
        q.prepare(QStringLiteral("select %1 from Bauteil where GebaeudeNr = ? and RaumNr = ? and BauteilNr = ?").arg(column));
        q.addBindValue(room->BuildingNumber());
        q.addBindValue(room->Number);
        q.addBindValue(bauteilNr);
        return q.exec() && q.next() ? q.value(0) : QVariant();
    }

    calc::TModelVirProject* Project = nullptr;
    calc::TModelVirBuilding* Building = nullptr;
    calc::TModelVirCircuit* Circuit = nullptr;
};

} // namespace calctest
