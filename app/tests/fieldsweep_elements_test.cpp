// The number fields and number columns of the element page of the German example house, swept as a
// hurried user types (see FieldSweep.h).

#include "FieldSweep.h"

using namespace programtest;

namespace {

class FieldSweepElements : public TFieldSweep {};

TEST_F(FieldSweepElements, ElementPage)
{
    Sweep(QStringLiteral("Beispielhaus.virelto"),
          [](const QString& where) { return where.contains(QStringLiteral("/Bauteile")); });
    ExpectReached({"dbgBauteil"});
}

} // namespace
