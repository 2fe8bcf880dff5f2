// The circuit calculation's fixture: an open project with one building (HydraulicsTestSupport.h),
// an observer that records what the calculation tells, and fixed pump stages.
#pragma once

#include "HydraulicsTestSupport.h"

#include "../CalcContext.h"
#include "../CalcDriver.h"
#include "../FlowTemperature.h"
#include "../HydraulicBalancing.h"
#include "../PumpStages.h"
#include "../RadiatorResizing.h"
#include "../ValvePresetting.h"

#include "WriteTransaction.h"

#include "modBuilding.h"
#include "modPlant.h"
#include "modSanierung.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

using namespace calc;

namespace circuitcalctest {

// Rated outputs and loads are chosen with exponent 1, so that a radiator's return temperature at a
// flow temperature solves LMTD(t, Tr, 20) = RequiredLmtd exactly and can be worked out by hand
// (bisection in a pocket calculator script): for RequiredLmtd 40 K the spread is 13.268 K at 67 degC
// and 15.058 K at 68 degC, so 67 degC is the highest flow temperature within 15 K.
inline double LoadFor(double requiredLmtd, double rated) { return requiredLmtd * rated / ReferenceLmtd(); }

class TRecordingObserver : public ICalcObserver
{
public:
    void AddProgress(double step) override
    {
        Progress += step;
        if (OnProgress)
            OnProgress();
    }
    void ShowState(TModelVirCore* object) override { Shown.push_back(object); }
    double Progress = 0.0;
    std::vector<TModelVirCore*> Shown;
    std::function<void()> OnProgress;
};

class TFixedStages : public IPumpStageEvaluator
{
public:
    void EvaluatePumpStages(TModelVirCircuit& circuit, TPumpStageHeads& heads) override
    {
        heads = Heads;
        Circuits.push_back(&circuit);
    }
    TPumpStageHeads Heads{};
    std::vector<TModelVirCircuit*> Circuits;
};

class CircuitCalc : public hydtest::THydraulicsProject
{
protected:
    void SetUp() override
    {
        THydraulicsProject::SetUp();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Context.Observer = &Observer;
        Context.PumpStages = &Stages;
        Plant = AddPlant(Building, 1, 90.0);
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        environment::Log().SetLogLevel(environment::TLog::DefaultLogLevel);
        THydraulicsProject::TearDown();
    }

    TModelVirCircuit* NewCircuit(TModelVirBuilding* building = nullptr, int length = 30)
    {
        TModelVirCircuit* c = AddCircuit(building);
        c->MaxLaenge = length;
        EXPECT_TRUE(c->Save(false));
        return c;
    }

    // Saves the circuit as set up, finds its flow temperature and design head (100 mbar in the pump
    // tests' circuit of one 40 K radiator), and balances it with a pump of these stage heads.
    void BalanceAtTheDesignHead(TModelVirCircuit* c, const TPumpStageHeads& heads)
    {
        EXPECT_TRUE(c->Save(false));
        ASSERT_TRUE(OptimizeFlowTemperature(*c, Context, ftmNormal));
        c->State = stOk;
        c->Messages().Clear();
        CalcPumpHead(*c);
        ASSERT_EQ(c->PumpHeadDesign, 100.0);
        Context.PumpStageHeads = heads;
        EXPECT_TRUE(BalanceHydraulics(*c, Context, false));
    }

    // A room of 20 m2 at 20 degC with one radiator of exponent 1 that needs requiredLmtd.
    TModelVirRadiator* AddRoomWithRadiator(TModelVirCircuit* c, double requiredLmtd, double rated = 1000.0)
    {
        TModelVirRoom* room = AddRoom(c, LoadFor(requiredLmtd, rated));
        room->GrundFlaeche = 20.0;
        room->NormInnenTemperatur = 20;
        EXPECT_TRUE(room->Save(false));
        return AddPlainRadiator(room, rated);
    }

    // The project closed and opened again from its file, as the user does; Building is its first.
    void ReopenProject()
    {
        const QString file = Project->GetFileName();
        SetCurrentProject(nullptr);
        auto reopened = std::make_unique<TModelVirProject>(file);
        reopened->OpenDatabase();
        ASSERT_TRUE(reopened->IsOpen());
        ASSERT_TRUE(reopened->LoadObjectTree());
        SetCurrentProject(std::move(reopened));
        Project = CurrentProject();
        Building = Project->Buildings.Item<TModelVirBuilding>(0);
    }

    int ValidAbove(const TModelVirCircuit* c, int limit) const
    {
        int n = 0;
        for (int t = limit + 1; t <= FlowTableMaxTemperature; ++t)
            n += c->MixedReturnTable[FlowTableIndex(t)].Valid;
        return n;
    }

    static bool HasMessage(const TMeldungsListe& list, const QString& part, int kind = 0)
    {
        for (int i = 0; i < list.Count(); ++i)
            if (list.GetItem(i)->GetText().contains(part) && (kind == 0 || list.GetItem(i)->GetKind() == kind))
                return true;
        return false;
    }

    QVariant CircuitColumn(const TModelVirCircuit* c, const char* table, const char* column) const
    {
        return Column(QStringLiteral("select %1 from %2 where UUID = '%3'")
                          .arg(QLatin1String(column), QLatin1String(table), c->GetGuid().ToString()));
    }

    TModelVirPlant* Plant = nullptr;
    TRecordingObserver Observer;
    TFixedStages Stages;
    TCalcContext Context;
};

} // namespace circuitcalctest
