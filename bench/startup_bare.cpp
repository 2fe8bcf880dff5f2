// The bare window of the start-up benchmark as a program of its own: Qt's application, a
// QMainWindow and the program's databases opened as the program opens them, then the window
// shown. It prints the steady clock at that moment and ends. Argument: the benchmark's folder tree.
#include "bare_databases.h"
#include "child_process.h"

#include <QApplication>
#include <QMainWindow>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    bench::UseOffscreenPlatform();
    QApplication application(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/CommonProgramFiles/Programmdaten/");
    QMainWindow window;
    const auto connections = bench::OpenStartDatabases(folder);
    if (connections.empty())
        return 1;
    window.show();
    bench::ReportShown(bench::ShownNow());
    std::_Exit(0);
}
