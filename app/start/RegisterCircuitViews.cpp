/*
 * Fills the main window's circuit, circuit table and radiator slots with factories that make the
 * page when called, each page getting the form as its argument.
 */
#include "RegisterCircuitViews.h"

#include "Main.h"
#include "MainPages.h"
#include "vHeizkreis.h"
#include "vRadiator.h"
#include "vTable.h"

namespace app {

void RegisterCircuitViews()
{
    using namespace mainwindow;
    // The handlers are set when this factory runs, since registration has no form to bind them to;
    // they hold a reference to it and must not run after it is gone.
    SetPageFactory(TPageSlot::Circuit, [](TVireltoMainForm& form) -> std::unique_ptr<IMainPage> {
        // The calculation commands show their circuit's results; they join with the circuit page.
        form.SetCommandHandler(QStringLiteral("acCalcAll"), [&form] { form.acCalcAllExecute(); });
        form.SetCommandHandler(QStringLiteral("acCalcCircuit"), [&form] { form.acCalcCircuitExecute(); });
        return std::make_unique<views_circuit::TCircuitPage>(&form);
    });
    SetPageFactory(TPageSlot::CircuitTable, [](TVireltoMainForm& form) -> std::unique_ptr<IMainPage> {
        return std::make_unique<views_circuit::TCircuitTablePage>(&form);
    });
    SetPageFactory(TPageSlot::Radiators, [](TVireltoMainForm& form) -> std::unique_ptr<IMainPage> {
        return std::make_unique<views_circuit::TRadiatorPage>(&form);
    });
}

} // namespace app
