// The bare window of the start-up benchmark as a program of its own: Qt's application, a
// QMainWindow and the program's databases opened as the program opens them, then the window
// shown. It prints the steady clock at that moment and ends. Argument: the benchmark's folder tree.
#include "ADOHelper.h"

#include <QApplication>
#include <QMainWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/CommonProgramFiles/Programmdaten/");
    QMainWindow window;
    std::vector<std::unique_ptr<environment::TDbConnection>> connections;
    for (const char* name : {"VRUserClean.mdb", "RUZorov.mdb", "I18N.MDB", "Typologie.mdb"}) {
        // The user database is the one the program writes; the others it only reads.
        const bool readOnly = qstrcmp(name, "VRUserClean.mdb") != 0;
        connections.push_back(environment::OpenJetDatabase(folder + QLatin1String(name), readOnly));
        if (!connections.back())
            return 1;
    }
    window.show();
    const auto shown = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(shown).count()));
    std::fflush(stdout);
    std::_Exit(0);
}
