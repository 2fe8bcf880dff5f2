// Program start. The main window and the full environment start-up join here as they are built;
// for now the program opens its log in the folder set beside the executable, writes the run header
// and ends.
#include "FileUtils.h"
#include "logger.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

/// Web addresses open through the desktop, which needs a GUI application object.
bool OpenWithDesktop(const QUrl& url)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Virelto"));
    environment::SetOpenUrlHandler(OpenWithDesktop);

    // The log folder of the folder set beside the executable: <exe dir>/../Temp/log/.
    const QString exeDir = QCoreApplication::applicationDirPath() + u'/';
    const QString logDir = environment::MakeAbsolutePath(exeDir, QStringLiteral("../Temp/log/"));
    QDir().mkpath(logDir);

    auto& log = environment::Log();
    log.Open(5, logDir, QStringLiteral("Virelto"));
    log.WriteStartHeader();

    const QString notYet = QStringLiteral("Virelto: the main window is not built yet.");
    log.Write(3, environment::lkInfo, notYet);
    std::printf("%s\nLog file: %s\n", qPrintable(notYet), qPrintable(log.FilePath()));
    log.CloseFile();
    return 0;
}
