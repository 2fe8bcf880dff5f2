// The shipped base data against what the calculation reads from it, and the pump step's dependence
// on the building.

#include "HydraulicsTestSupport.h"

#include "../CalcContext.h"
#include "../FlowTemperature.h"
#include "../HydraulicBalancing.h"
#include "../ValvePresetting.h"

#include <QSqlQuery>

#include <memory>

using namespace calc;

namespace {

class BaseDataAudit : public hydtest::THydraulicsFixture
{
protected:
    QSqlQuery Query(const QString& sql) const
    {
        QSqlQuery q(BaseData->Database());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q;
    }
};

TEST_F(BaseDataAudit, EveryCataloguedSizeRatesOnceAndStaysCurrent)
{
    // A size must have one row: the lookup takes the last matching row, so a second row with other
    // values would silently win.
    QSqlQuery dup = Query(QStringLiteral("select HKArt, HKHoehe, HKTiefe, HKLaenge, PlattenTyp, count(*) from HeizkoerperDaten "
                                         "group by HKArt, HKHoehe, HKTiefe, HKLaenge, PlattenTyp having count(*) > 1"));
    EXPECT_FALSE(dup.next()) << dup.value(0).toString().toStdString() << " " << dup.value(1).toInt();

    int rated = 0;
    QSqlQuery rows = Query(QStringLiteral("select HKArt, HKHoehe, HKTiefe, HKLaenge, PlattenTyp, Leistung, Exponent "
                                          "from HeizkoerperDaten"));
    while (rows.next()) {
        const QString art = rows.value(0).toString();
        if (art == QLatin1String("Anderer Typ"))
            continue;
        SCOPED_TRACE(QStringLiteral("%1 %2/%3/%4 %5")
                         .arg(art, rows.value(1).toString(), rows.value(2).toString(), rows.value(3).toString(),
                              rows.value(4).toString())
                         .toStdString());
        TModelVirRadiator r(nullptr);
        r.Hoehe = rows.value(1).toInt();
        double multiplier = 1.0;
        if (art == QLatin1String("Platten-HK")) {
            r.RadiatorType = rtPanel;
            r.Breite = rows.value(3).toInt();
            r.PlattenArt = rows.value(4).toString();
        } else {
            ASSERT_TRUE(art == QLatin1String("Guss-Radiator") || art == QLatin1String("Stahl-Radiator"));
            r.RadiatorType = art == QLatin1String("Guss-Radiator") ? rtCast : rtSteel;
            r.Tiefe = rows.value(2).toInt();
            r.Gliedanzahl = 10;
            multiplier = 10.0;
        }
        ASSERT_TRUE(r.LookupRatedOutput(false));
        EXPECT_DOUBLE_EQ(r.NormLeistung75_65_20, rows.value(5).toDouble() * multiplier);
        EXPECT_DOUBLE_EQ(r.Exponent, rows.value(6).toDouble());
        EXPECT_GE(r.Exponent, 1.0);
        EXPECT_LE(r.Exponent, 1.5);
        EXPECT_GT(r.KCoefficient, 0.0);
        // Fractional outputs of panels (840 W/m x 0.45 m ...) must not look outdated when a project opens.
        EXPECT_TRUE(r.IsRatedOutputCurrent());
        ++rated;
    }
    EXPECT_GT(rated, 0);

    // A radiator of type other is rated by the user; the base data only gives it the exponent.
    TModelVirRadiator other(nullptr);
    other.RadiatorType = rtOther;
    other.NormLeistung75_65_20 = 750.0;
    other.Exponent = 1.0;
    ASSERT_TRUE(other.LookupRatedOutput(false));
    EXPECT_EQ(other.NormLeistung75_65_20, 750.0);
    EXPECT_EQ(other.Exponent, 1.3);
}

TEST_F(BaseDataAudit, EveryShippedValveIsPresetForEveryConnection)
{
    QStringList makers;
    QSqlQuery q = Query(QStringLiteral("select distinct Hersteller from VentilDaten order by Hersteller"));
    while (q.next())
        makers << q.value(0).toString();
    ASSERT_TRUE(makers.contains(BuiltInValveMaker()));
    ASSERT_TRUE(makers.contains(PreferredValveProducer()));
    for (const QString& maker : makers) {
        for (const char* connection : {"3/8", "1/2", "3/4"}) {
            // From almost closed to beyond every body: always a presetting, never message 5717.
            for (double kv : {0.01, 0.03, 0.12, 0.45, 2.0}) {
                SCOPED_TRACE(QStringLiteral("%1 %2 kv %3").arg(maker, QLatin1String(connection)).arg(kv).toStdString());
                TModelVirRadiator r(nullptr);
                r.VentilHersteller = maker;
                r.Anschlussgroesse = QString::fromLatin1(connection);
                r.RequiredKv = kv;
                CalcValvePresetting(r);
                EXPECT_FALSE(r.PresettingText.isEmpty());
                for (int i = 0; i < r.ResultMessages().Count(); ++i)
                    EXPECT_NE(r.ResultMessages().GetItem(i)->GetText(), environment::GetText(txtNoPresetting));
                // The body used is named, except the built-in one, which has no row of its own.
                if (maker != BuiltInValveMaker() || kv > BuiltInValveSteps().Largest()) {
                    EXPECT_FALSE(r.ValveTypeUsed.isEmpty());
                }
            }
        }
    }
}

TEST_F(BaseDataAudit, ValveTypeIsThatOfTheBodyPreset)
{
    // The radiator was calculated before with another maker's larger body ("Standard"); the type
    // reported now is the one whose steps give the presetting.
    struct TCase
    {
        const char* Maker;
        const char* Connection;
        double Kv;
        const char* Text;
        const char* Type;
        int Hint;
    };
    const TCase cases[] = {
        {"Danfoss", "3/8", 2.0, "N", "RA-N", txtKvAboveLimit},  // no larger body for 3/8: the first one, open
        {"Danfoss", "1/2", 1.0, "N", "RA-UN", 0},               // the larger body
        {"Danfoss", "1/2", 0.2, "5", "RA-N", 0},
        {"Rossweiner", "1/2", 0.05, "2.5", "", 0},              // the built-in valve has no row of its own
        {"Rossweiner", "1/2", 0.25, "4", "RV-G", 0},
        {"Unbekannt", "1/2", 0.1, "", "", 0},                    // no valve at all: 5717, no type
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(k.Maker), QLatin1String(k.Connection)).arg(k.Kv).toStdString());
        TModelVirRadiator r(nullptr);
        r.VentilHersteller = QString::fromLatin1(k.Maker);
        r.Anschlussgroesse = QString::fromLatin1(k.Connection);
        r.RequiredKv = k.Kv;
        r.PresettingText = QStringLiteral("3");
        r.ValveTypeUsed = QStringLiteral("Standard");
        CalcValvePresetting(r);
        EXPECT_EQ(r.PresettingText, QString::fromLatin1(k.Text));
        EXPECT_EQ(r.ValveTypeUsed, QString::fromLatin1(k.Type));
        const int expectedMessages = (k.Hint ? 1 : 0) + (*k.Text ? 0 : 1);
        ASSERT_EQ(r.ResultMessages().Count(), expectedMessages);
        if (k.Hint) {
            EXPECT_EQ(r.ResultMessages().GetItem(0)->GetText(), environment::GetText(k.Hint));
        }
        if (!*k.Text) {
            EXPECT_EQ(r.ResultMessages().GetItem(0)->GetText(), environment::GetText(txtNoPresetting));
        }
    }
}

class PumpStepAudit : public hydtest::THydraulicsProject
{
};

TEST_F(PumpStepAudit, OnlyCircuitsOutsideTheFirstBuildingGetThePumpStep)
{
    // A pump with stages whose curve gives nothing at the circuit's flow: blocking in a later
    // building, not looked at in the first (the original, calculated without its pump).
    struct TCase
    {
        const char* Name;
        bool FirstBuilding;
        unsigned char State;
    };
    const TCase cases[] = {{"first building", true, stOk}, {"second building", false, stError}};
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        TModelVirBuilding* building = k.FirstBuilding ? Building : AddBuilding();
        if (building->Plants().Count() == 0)
            AddPlant(building, 1);
        TModelVirCircuit* c = AddCircuit(building);
        c->MaxLaenge = 30;
        c->HasPump = true;
        c->IsPumpControlled = false;
        EXPECT_TRUE(c->Save(false));
        TModelVirRoom* room = AddRoom(c, 800.0);
        room->GrundFlaeche = 20.0;
        EXPECT_TRUE(room->Save(false));
        TModelVirRadiator* r = AddRadiator(room, rtOther, 0, 0, "");
        r->NormLeistung75_65_20 = 1000.0;
        r->Exponent = 1.3;
        EXPECT_TRUE(r->Save(false));
        TCalcContext context; // stage heads all 0
        ASSERT_TRUE(OptimizeFlowTemperature(*c, context, ftmNormal));
        c->Messages().Clear();
        c->State = stOk;
        CalcPumpHead(*c);
        EXPECT_TRUE(BalanceHydraulics(*c, context, false));
        EXPECT_EQ(c->State, k.State);
        const bool blocked = c->Messages().Count() > 0 &&
                             c->Messages().GetItem(0)->GetText() ==
                                 c->Name + QStringLiteral(": ") + environment::GetText(5690);
        EXPECT_EQ(blocked, !k.FirstBuilding);
        if (k.FirstBuilding) {
            EXPECT_EQ(c->AvailablePressure, c->PumpHeadDesign);
            EXPECT_GT(r->RequiredKv, 0.0);
        }
    }
}

TEST_F(PumpStepAudit, TheFirstBuildingsMeasureFollowsTheHeadItsCircuitNeeds)
{
    // The first building's pump is not sized: a head left from an import or an earlier state must
    // neither choose the measure nor stand as if calculated.
    struct TCase
    {
        double DesignHead;
        int Outcome;
    };
    const TCase cases[] = {{150.0, boNoMeasure}, {300.0, boHeadTooHigh}};
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.DesignHead);
        if (Building->Plants().Count() == 0)
            AddPlant(Building, 1);
        TModelVirCircuit* c = AddCircuit(Building);
        c->MaxLaenge = 30;
        c->HasPump = true;
        c->IsPumpControlled = true;
        c->IsPumpReplaceable = false;
        c->Foerderhoehe = 350.0;
        EXPECT_TRUE(c->Save(false));
        TModelVirRoom* room = AddRoom(c, 800.0);
        room->GrundFlaeche = 20.0;
        EXPECT_TRUE(room->Save(false));
        TModelVirRadiator* r = AddRadiator(room, rtOther, 0, 0, "");
        r->NormLeistung75_65_20 = 1000.0;
        r->Exponent = 1.3;
        EXPECT_TRUE(r->Save(false));
        TCalcContext context;
        ASSERT_TRUE(OptimizeFlowTemperature(*c, context, ftmNormal));
        CalcPumpHead(*c);
        c->PumpHeadDesign = k.DesignHead;
        BalanceHydraulics(*c, context, false);
        EXPECT_EQ(c->BalanceOutcome, k.Outcome);
        EXPECT_EQ(c->Foerderhoehe, 0.0);
    }
}

} // namespace
