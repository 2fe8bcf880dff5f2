// The bare window of the start-up benchmark as a program of its own: Qt's application, a
// QMainWindow and the program's databases opened as the program opens them, then the window
// shown. It prints the steady clock at that moment and ends. Argument: the benchmark's folder tree.
#include "bare_databases.h"

#include <QApplication>
#include <QMainWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/CommonProgramFiles/Programmdaten/");
    QMainWindow window;
    const auto connections = bench::OpenStartDatabases(folder);
    if (connections.empty())
        return 1;
    window.show();
    const auto shown = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(shown).count()));
    std::fflush(stdout);
    std::_Exit(0);
}
