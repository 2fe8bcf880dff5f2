// The number fields and number columns of the circuit and radiator pages of the German example
// house, swept as a hurried user types (see FieldSweep.h).

#include "FieldSweep.h"

using namespace programtest;

namespace {

class FieldSweepCircuit : public TFieldSweep {};

TEST_F(FieldSweepCircuit, CircuitAndRadiatorPages)
{
    Sweep(QStringLiteral("Beispielhaus.virelto"), [](const QString& where) {
        return where.contains(QStringLiteral("/Heizkreis")) || where.contains(QStringLiteral("/Heizkörper"));
    });
    ExpectReached({"EditMaxLength", "CmBHoehe", "CmBLaenge"});
}

} // namespace
