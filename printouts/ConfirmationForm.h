#pragma once

// The one-page confirmation of the hydraulic balancing, filled in from a building or blank, and
// the page with the form's picture.

namespace calc {
class TModelVirBuilding;
}

namespace printouts {

/// The form for the building (blank without one or without circuits); with NewPage it begins on
/// a new page.
void PrintConfirmationForm(calc::TModelVirBuilding* building, bool newPage);
/// Page break of the form; true when a page was begun.
bool FormPageBreak(int n, bool refillBand);
/// The cross in an answer box whose left edge is x.
void DrawFormCross(int x);
/// The page with the picture of the form.
void PrintFormImagePage();

} // namespace printouts
