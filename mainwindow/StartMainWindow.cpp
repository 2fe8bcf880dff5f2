#include "StartMainWindow.h"

#include "Main.h"

#include "ApplData.h"
#include "frmMeldungI18NForm.h"

#include <QApplication>

namespace mainwindow {

TMainWindowStart StartMainWindow(const QString& exeName)
{
    // The program's message dialogs live as long as the program.
    static environment::TMessageDialogPresenter dialogs;
    TMainWindowStart start;
    start.Form = std::make_unique<TVireltoMainForm>();
    start.Form->SetInstanceCounter([] { return environment::CountRunningInstances(); });
    start.StartedOk = start.Form->Initialize([exeName] {
        return environment::InitAppData(exeName);
    });
    if (start.StartedOk)
        start.Form->show();
    return start;
}

int RunMainWindow(TMainWindowStart& start)
{
    int code = 0;
    if (start.StartedOk && !environment::ApplicationTerminated())
        code = QApplication::exec();
    start.Form.reset();
    environment::TTextServices& texts = environment::TextServices();
    texts.Texte.reset();
    texts.SprachenLogik.reset();
    texts.Languages.reset();
    return code;
}

} // namespace mainwindow
