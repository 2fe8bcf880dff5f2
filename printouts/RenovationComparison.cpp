#include "RenovationComparison.h"

#include "PrintFunc.h"

namespace printouts {

// Not built yet: prints nothing.
void PrintRenovationComparison(TProjectPrintState&, calc::TModelVirBuilding*) {}

} // namespace printouts
