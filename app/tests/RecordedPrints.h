#pragma once

// For the print tests. While it lives, the print commands record the kind of each report they would print (-1 for a
// circuit's plant sheet) instead of printing; every file choice is taken.

#include "ProgramTestSupport.h"
#include "RegisterPrintouts.h"

#include "modBuilding.h"
#include "modVirCircuit.h"

#include <QList>

#include <optional>

#include <gtest/gtest.h>

namespace programtest {

class TRecordedPrints {
public:
    explicit TRecordedPrints(QList<int>& kinds)
        : FPrevious(app::SetPrintCalls({[&kinds](const QString&, int kind, calc::TModelVirBuilding*) { kinds << kind; },
                                        [&kinds](calc::TModelVirCircuit*) { kinds << -1; },
                                        [](const QString&) { return true; }}))
    {
    }
    ~TRecordedPrints() { app::SetPrintCalls(FPrevious); }
    TRecordedPrints(const TRecordedPrints&) = delete;
    TRecordedPrints& operator=(const TRecordedPrints&) = delete;

private:
    app::TPrintCalls FPrevious;
};

// The program with its print commands, which record in Printed what they would print.
class TPrintRecordingFixture : public TProgramFixture {
protected:
    void SetUp() override
    {
        TProgramFixture::SetUp();
        app::RegisterPrintouts(*Form);
        FPrints.emplace(Printed);
    }
    void TearDown() override
    {
        FPrints.reset();
        TProgramFixture::TearDown();
    }

    QList<int> Printed;

private:
    std::optional<TRecordedPrints> FPrints;
};

// A variant that fails: three-stage pumps whose highest stage gives far less than a 300 m strand
// needs.
inline void WeakPumps(calc::TModelVirBuilding& variant)
{
    for (calc::TModelVirCore* o : variant.Circuits()) {
        auto* circuit = static_cast<calc::TModelVirCircuit*>(o);
        circuit->MaxLaenge = 300;
        circuit->HasPump = true;
        circuit->IsPumpControlled = false;
        circuit->CountSteps = 3;
        ASSERT_TRUE(circuit->Save(false));
    }
}

// A variant that fails: the example house's controlled pump, whose setting range at the flow ends far
// below the head a 300 m strand needs.
inline void WeakControlledPumps(calc::TModelVirBuilding& variant)
{
    for (calc::TModelVirCore* o : variant.Circuits()) {
        auto* circuit = static_cast<calc::TModelVirCircuit*>(o);
        ASSERT_TRUE(circuit->HasPump && circuit->IsPumpControlled);
        circuit->MaxLaenge = 300;
        ASSERT_TRUE(circuit->Save(false));
    }
}

} // namespace programtest
