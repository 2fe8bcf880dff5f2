#include "ConfirmationForm.h"

#include "PrintFunc.h"

namespace printouts {

void PrintConfirmationForm(calc::TModelVirBuilding*, bool) {}

bool FormPageBreak(int, bool)
{
    return false;
}

void DrawFormCross(int) {}

void PrintFormImagePage() {}

} // namespace printouts
