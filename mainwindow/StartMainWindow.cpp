#include "StartMainWindow.h"

#include "Main.h"

#include "ApplData.h"
#include "HelperThread.h"
#include "KeptStatements.h"
#include "frmMeldungI18N.h"

#include <QApplication>

#include <memory>

namespace mainwindow {

namespace {

// The first count of the program's processes, made beside the start; later counts are made
// when asked. The thread ends with the count at the latest.
struct TFirstCount
{
    int Count = 0;
    std::thread Counter;

    int Take()
    {
        if (!Counter.joinable())
            return environment::CountRunningInstances();
        Counter.join();
        return Count;
    }
    ~TFirstCount()
    {
        if (Counter.joinable())
            Counter.join();
    }
};

} // namespace

TMainWindowStart StartMainWindow(const std::function<bool()>& environmentStart, const std::function<void()>& onShown,
                                 const std::function<void()>& onCreated)
{
    TMainWindowStart start;
    start.Form = std::make_unique<TVireltoMainForm>();
    // Counting the program's other processes reads the name of every process of the system: the
    // first count runs beside the start until the window is placed.
    auto firstCount = std::make_shared<TFirstCount>();
    TFirstCount* count = firstCount.get(); // outlives its thread, which it joins
    firstCount->Counter = environment::StartHelperThread([count] { count->Count = environment::CountRunningInstances(); });
    start.Form->SetInstanceCounter([firstCount] { return firstCount->Take(); });
    start.Form->SetOnShown(onShown);
    if (onCreated)
        onCreated();
    {
        // The start-up looks up a text for nearly every caption: in one read of the text file.
        environment::TReadBurst texts;
        start.StartedOk = start.Form->Initialize(environmentStart);
    }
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
