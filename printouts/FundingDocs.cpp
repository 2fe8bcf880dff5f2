#include "FundingDocs.h"

#include "PrintFunc.h"

namespace printouts {

// These pages are not built yet: they print nothing.

void PrintFundingLetterPages(TProjectPrintState&) {}

void PrintElementTables(TProjectPrintState&) {}

void PrintElementTableTitle(TProjectPrintState&, int) {}

void PrintElementTableCells(TProjectPrintState&, int) {}

} // namespace printouts
