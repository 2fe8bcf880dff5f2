// The number fields and number columns of the project, building, room and element pages of the
// German example house, swept as a hurried user types (see FieldSweep.h).

#include "FieldSweep.h"

using namespace programtest;

namespace {

class FieldSweepBuilding : public TFieldSweep {};

bool BuildingSide(const QString& where)
{
    return !where.contains(QStringLiteral("/Heizkreis")) && !where.contains(QStringLiteral("/Heizkörper"));
}

TEST_F(FieldSweepBuilding, ProjectBuildingRoomAndElementPages)
{
    Sweep(QStringLiteral("Beispielhaus.virelto"), BuildingSide);
    for (const char* field : {"JEdKlima", "NumEditBaujahr", "EditBaseArea", "dbgBauteil"})
        EXPECT_TRUE(Reach.join(QLatin1Char('\n')).contains(QLatin1String(field))) << field << " was not reached";
}

} // namespace
