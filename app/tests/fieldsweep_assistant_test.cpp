// The number fields of the renovation assistant's pages from the heat pump to the radiators (the
// target flow temperature, the radiator sizes; the spread's field is never shown, the page hides it
// with its box), each reached by "Weiter" (see AssistantSweepSupport.h).

#include "AssistantSweepSupport.h"

using namespace programtest;

namespace {

class FieldSweepAssistant : public TAssistantSweep {};

TEST_F(FieldSweepAssistant, ThePagesFromTheHeatPumpToTheRadiators)
{
    SweepPages([](renovation::TFrSanierAssist& a) { return QList<QWidget*>{a.TabWE, a.tabUP, a.tabKessel, a.tabHK}; },
               {QStringLiteral("cbNedAuswahl"), QStringLiteral("CmBHoehe"), QStringLiteral("cmbLaenge")});
}

} // namespace
