#include "PrintEngineSetup.h"

#include "ApplData.h"
#include "PrintEngine.h"
#include "logger.h"

namespace app {

namespace {

const char* const SupportAddress = "support@tervona-wexlar.example";

} // namespace

void SetUpPrintEngine()
{
    const environment::TPath& p = environment::Path();
    try {
        print::PrintEngineInit(p.ExeDir, p.IniDateienDir, p.TempDir, p.ResourceDir + QStringLiteral("DV/"), p.PdfDir,
                               QStringLiteral("Virelto"), QString(), QString::fromLatin1(SupportAddress),
                               QStringLiteral("GER"), false);
    } catch (const std::exception& e) {
        environment::Log().Write(1, environment::lkError,
                                 QStringLiteral("Druckmodul: ") + QString::fromStdString(e.what()));
    }
}

void ReleasePrintEngine()
{
    print::PrintEngineDone();
}

} // namespace app
