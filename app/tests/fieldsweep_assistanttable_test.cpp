// The renovation assistant's radiator table, the page after the radiators that "Weiter" reaches once
// the variant is made: its number columns are shown, none takes a typed number (see
// AssistantSweepSupport.h).

#include "AssistantSweepSupport.h"

using namespace programtest;

namespace {

class FieldSweepAssistantTable : public TAssistantSweep {};

TEST_F(FieldSweepAssistantTable, TheRadiatorTable)
{
    SweepPages([](renovation::TFrSanierAssist& a) { return QList<QWidget*>{a.tabHKUe}; },
               {QStringLiteral("cGRaumTabelle column 8")});
}

} // namespace
