/*
 * Ties the print engine to the main window's run and keeps a failed set-up from stopping the
 * program.
 */
#include "PrintEngineSetup.h"

#include "PrintEngine.h"
#include "PrintFunc.h"
#include "logger.h"

namespace app {

void SetUpPrintEngine()
{
    try {
        printouts::InitPrintEngine();
    } catch (const std::exception& e) {
        // Logged and not rethrown, so ProgramMain still opens the window.
        environment::Log().Write(1, environment::lkError,
                                 QStringLiteral("Druckmodul: ") + QString::fromStdString(e.what()));
    }
}

void ReleasePrintEngine()
{
    print::PrintEngineDone();
}

} // namespace app
