// The room overview of a variant: convector proposals by each radiator's share of its room's load,
// the rows before and after, the choice between the new radiator and the convector, and the
// convectors written into the variant.

#include "../../hydraulics/tests/HydraulicsTestSupport.h"

#include "RaumTabelle.h"

#include "BuildingCopy.h"
#include "RadiatorBaseData.h"

#include <QBrush>
#include <QColor>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace renovation;
using TDs = TRaumTabelleDataSource;

namespace {

class Overview : public hydtest::THydraulicsProject
{
protected:
    void SetUp() override
    {
        THydraulicsProject::SetUp();
        ConvectorsApplied() = false;
        Circuit = AddCircuit();
        Shared = AddRoom(Circuit, 2500.0); // two radiators: 1250 W each
        Shared->Name = QStringLiteral("Wohnen");
        First = AddRadiator(Shared, calc::rtPanel, 600, 1000, "22");
        Second = AddRadiator(Shared, calc::rtPanel, 600, 1000, "22");
        Large = AddRoom(Circuit, 3000.0); // above the largest convector
        Big = AddRadiator(Large, calc::rtPanel, 600, 2000, "33");
    }
    void TearDown() override
    {
        ConvectorsApplied() = false;
        THydraulicsProject::TearDown();
    }

    calc::TModelVirCircuit* Circuit = nullptr;
    calc::TModelVirRoom* Shared = nullptr;
    calc::TModelVirRoom* Large = nullptr;
    calc::TModelVirRadiator* First = nullptr;
    calc::TModelVirRadiator* Second = nullptr;
    calc::TModelVirRadiator* Big = nullptr;
};

TEST_F(Overview, ProposalsFollowTheShareOfTheRoomsLoad)
{
    ProposeConvectors(*Building);
    for (calc::TModelVirRadiator* r : {First, Second}) {
        calc::TModelVirRadiator* p = r->PreRenovationRadiator;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->RadiatorType, calc::rtAUK);
        EXPECT_EQ(p->PlattenArt, QStringLiteral("AUK 14"));
        EXPECT_EQ(p->NormLeistung75_65_20, 1650.0);
        EXPECT_EQ(p->Hoehe, 600);
        EXPECT_EQ(p->Breite, 890);
        EXPECT_EQ(p->Tiefe, 142);
        EXPECT_EQ(p->Exponent, 1.0);
        EXPECT_EQ(p->VentilHersteller, QStringLiteral("Rossweiner"));
        EXPECT_EQ(p->Name, QStringLiteral("AUK 14/600/890"));
    }
    // 3000 W: an unchanged copy.
    calc::TModelVirRadiator* same = Big->PreRenovationRadiator;
    ASSERT_NE(same, nullptr);
    EXPECT_NE(same, Big);
    EXPECT_EQ(same->Name, Big->Name);
    EXPECT_EQ(same->RadiatorType, calc::rtPanel);

    // A second pass replaces the proposals.
    calc::TModelVirRadiator* before = First->PreRenovationRadiator;
    ProposeConvectors(*Building);
    EXPECT_NE(First->PreRenovationRadiator, before);
}

TEST_F(Overview, RowsShowBeforeAfterAndTheConvector)
{
    calc::TModelVirBuilding* variant = calc::CopyBuilding(*Building);
    ASSERT_NE(variant, nullptr);
    ProposeConvectors(*variant);
    auto* copyCircuit = variant->Circuits().Item<calc::TModelVirCircuit>(0);
    calc::TModelVirRadiator* v1 = copyCircuit->RadiatorByIndex(0);
    // The renovation replaced the first radiator of the variant.
    v1->Breite = 1400;
    v1->UpdateDisplayName();

    TDs source(variant, Building);
    ASSERT_EQ(source.rowCount(), 3);
    EXPECT_EQ(source.Text(0, TDs::ColRaumNr), QStringLiteral("1"));
    EXPECT_EQ(source.Text(0, TDs::ColBez), QStringLiteral("Wohnen"));
    EXPECT_EQ(source.Text(0, TDs::ColIst), First->Name);
    EXPECT_EQ(source.Text(0, TDs::ColNeu), v1->Name);
    EXPECT_EQ(source.Text(1, TDs::ColNeu), QString()); // unchanged
    EXPECT_EQ(source.Text(0, TDs::ColAuk), QStringLiteral("AUK 14/600/890"));
    EXPECT_EQ(source.Text(0, TDs::ColLeistung), QStringLiteral("1650"));
    EXPECT_EQ(source.Text(2, TDs::ColRaumNr), QStringLiteral("2"));
    // Above the series the proposal equals the radiator: nothing to choose.
    EXPECT_EQ(source.Text(2, TDs::ColAuk), QString());
    EXPECT_EQ(source.Text(2, TDs::ColLeistung), QString());
    EXPECT_EQ(source.Text(2, TDs::ColNeuCheck), QStringLiteral("0"));
    EXPECT_EQ(source.Text(2, TDs::ColAukCheck), QStringLiteral("0"));
    EXPECT_FALSE(source.flags(source.index(2, TDs::ColAukCheck)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(source.data(source.index(0, TDs::ColNeu), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));

    // New radiators are kept unless the user takes the convector; the two boxes exclude each other.
    EXPECT_EQ(source.Text(0, TDs::ColNeuCheck), QStringLiteral("1"));
    EXPECT_EQ(source.Text(0, TDs::ColAukCheck), QStringLiteral("0"));
    ASSERT_TRUE(source.setData(source.index(0, TDs::ColAukCheck), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(source.Text(0, TDs::ColNeuCheck), QStringLiteral("0"));
    EXPECT_EQ(source.Text(0, TDs::ColAukCheck), QStringLiteral("1"));
    ASSERT_TRUE(source.setData(source.index(0, TDs::ColNeuCheck), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(source.Text(0, TDs::ColAukCheck), QStringLiteral("0"));
    EXPECT_FALSE(source.setData(source.index(0, TDs::ColIst), Qt::Checked, Qt::CheckStateRole));
}

// The note beside the table names the space bar for the keyboard's way to the convector: it ticks the
// current row's box in the table as a click does, and unticks the other.
TEST_F(Overview, TheSpaceBarTicksTheConvectorAsAClickDoes)
{
    calc::TModelVirBuilding* variant = calc::CopyBuilding(*Building);
    ASSERT_NE(variant, nullptr);
    ProposeConvectors(*variant);
    TDs source(variant, Building);
    QTableView table;
    table.setModel(&source);
    table.resize(900, 300);
    table.show();
    table.setFocus();
    table.setCurrentIndex(source.index(0, TDs::ColAukCheck));
    QTest::keyClick(&table, Qt::Key_Space);
    EXPECT_EQ(source.Text(0, TDs::ColAukCheck), QStringLiteral("1"));
    EXPECT_EQ(source.Text(0, TDs::ColNeuCheck), QStringLiteral("0"));
    table.setModel(nullptr);
}

TEST_F(Overview, ChosenConvectorsAreWrittenAndSaved)
{
    calc::TModelVirBuilding* variant = calc::CopyBuilding(*Building);
    ProposeConvectors(*variant);
    TDs source(variant, Building);
    ASSERT_TRUE(source.setData(source.index(1, TDs::ColAukCheck), Qt::Checked, Qt::CheckStateRole));
    source.ApplyConvectors(false);
    auto* c = variant->Circuits().Item<calc::TModelVirCircuit>(0);
    calc::TModelVirRadiator* kept = c->RadiatorByIndex(0);
    calc::TModelVirRadiator* taken = c->RadiatorByIndex(1);
    EXPECT_EQ(kept->RadiatorType, calc::rtPanel);
    EXPECT_FALSE(kept->Saniert);
    EXPECT_EQ(taken->RadiatorType, calc::rtAUK);
    EXPECT_EQ(taken->Name, QStringLiteral("AUK 14/600/890"));
    EXPECT_TRUE(taken->Saniert);
    EXPECT_TRUE(ConvectorsApplied());
    EXPECT_EQ(Column(QStringLiteral("select Typ from Heizkoerper where UUID = '%1'").arg(taken->GetGuid().ToString())).toInt(),
              calc::rtAUK + 1);
    EXPECT_EQ(Column(QStringLiteral("select count(*) from Heizkoerper")).toInt(), 6); // proposals are never saved

    source.ApplyConvectors(true);
    EXPECT_EQ(kept->RadiatorType, calc::rtAUK);
    EXPECT_EQ(First->RadiatorType, calc::rtPanel); // the original building keeps its radiators
}

TEST_F(Overview, ARadiatorWithoutAConvectorKeepsItsValveAndMarkWhenAllAreReplaced)
{
    calc::TModelVirBuilding* variant = calc::CopyBuilding(*Building);
    ASSERT_NE(variant, nullptr);
    auto* c = variant->Circuits().Item<calc::TModelVirCircuit>(0);
    calc::TModelVirRadiator* big = c->RadiatorByIndex(2); // 3000 W: above the largest convector
    big->VentilHersteller = QStringLiteral("Eigenes Ventil");
    ASSERT_TRUE(big->Save(true));
    ProposeConvectors(*variant);
    TDs source(variant, Building);

    for (bool all : {false, true}) {
        source.ApplyConvectors(all);
        EXPECT_EQ(big->RadiatorType, calc::rtPanel) << all;
        EXPECT_EQ(big->VentilHersteller, QStringLiteral("Eigenes Ventil")) << all;
        EXPECT_FALSE(big->Saniert) << all;
        EXPECT_EQ(Column(QStringLiteral("select Saniert from Heizkoerper where UUID = '%1'").arg(big->GetGuid().ToString())).toInt(),
                  0)
            << all;
    }
    // The radiators with a convector took it.
    EXPECT_EQ(c->RadiatorByIndex(0)->RadiatorType, calc::rtAUK);
    EXPECT_TRUE(c->RadiatorByIndex(0)->Saniert);
    EXPECT_EQ(c->RadiatorByIndex(0)->VentilHersteller, QStringLiteral("Rossweiner"));
}

} // namespace
