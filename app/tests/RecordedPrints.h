#pragma once

// While it lives, the print commands record the kind of each report they would print (-1 for a
// circuit's plant sheet) instead of printing; every file choice is taken.

#include "RegisterPrintouts.h"

#include <QList>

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

} // namespace programtest
