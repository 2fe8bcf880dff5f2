#include "StartMainWindow.h"

#include "Main.h"

#include "ApplData.h"
#include "frmMeldungI18N.h"

#include <QApplication>

namespace mainwindow {

TMainWindowStart StartMainWindow(const std::function<bool()>& environmentStart, const std::function<void()>& onShown)
{
    TMainWindowStart start;
    start.Form = std::make_unique<TVireltoMainForm>();
    start.Form->SetInstanceCounter([] { return environment::CountRunningInstances(); });
    start.Form->SetOnShown(onShown);
    start.StartedOk = start.Form->Initialize(environmentStart);
    if (start.StartedOk)
        start.Form->show();
    return start;
}

TMainWindowStart StartMainWindow(const QString& exeName)
{
    return StartMainWindow([exeName] { return environment::InitAppData(exeName); });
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
