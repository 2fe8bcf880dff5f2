// The number fields and number columns of the project, building and room pages of the German
// example house, swept as a hurried user types (see FieldSweep.h); the element page's in
// fieldsweep_elements_test.cpp.

#include "FieldSweep.h"

using namespace programtest;

namespace {

class FieldSweepBuilding : public TFieldSweep {};

TEST_F(FieldSweepBuilding, ProjectBuildingAndRoomPages)
{
    Sweep(QStringLiteral("Beispielhaus.virelto"), [](const QString& where) {
        return !where.contains(QStringLiteral("/Heizkreis")) && !where.contains(QStringLiteral("/Heizkörper"))
               && !where.contains(QStringLiteral("/Bauteile"));
    });
    ExpectReached({"JEdKlima", "NumEditBaujahr", "EditBaseArea"});
}

} // namespace
