// The program's start as a program of its own, for the starts as new processes: it links what the
// program links (and not the benchmark library), starts in the folder tree given as the program
// does with "-svn_path_structure", prints the steady clock when its main window is shown and ends.
// Argument: the benchmark's folder tree.
#include "Init_Application.h"
#include "ProgramStyle.h"

#include "FontWarmUp.h"
#include "frmMeldungI18N.h"

#include "child_process.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    environment::TFontWarmUp fonts;
    if (argc != 2)
        return 2;
    bench::UseOffscreenPlatform();
    QApplication application(argc, argv);
    fonts.ApplicationMade();
    app::InstallProgramStyle();
    app::InstallQtTranslations();
    environment::TRecordingMessageDialogs dialogs;
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString exe = root + QStringLiteral("/bin/Virelto");
    app::TStartResult result = app::RunStart(exe, {exe, QStringLiteral("-svn_path_structure")}, root + QStringLiteral("/run"));
    const auto shown = bench::ShownNow();
    const bool ok = result.Window.StartedOk && result.Window.Form && result.Window.Form->isVisible();
    bench::ReportShown(shown);
    // The lock goes, so that the next start does not have to take over a lock of a process that is gone.
    result.Instance.reset();
    std::_Exit(ok ? 0 : 1);
}
