// The start's system locale as Qt's own file dialog shows it: the modification time of the one
// file in the folder argv[1], as the dialog's file list writes it, then the LC_ALL handed to the
// programs started later ("-" when unset).
#include "Init_Application.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 2)
        return 2;
    app::TGermanSystemLocale german;
    QApplication application(argc, argv);
    german.ApplicationMade();

    QFileSystemModel model;
    QEventLoop loop;
    QObject::connect(&model, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    const QModelIndex folder = model.setRootPath(QString::fromLocal8Bit(argv[1]));
    loop.exec();
    if (model.rowCount(folder) != 1)
        return 3;
    const QString modified = model.index(0, 3, folder).data().toString();
    std::printf("%s\n%s\n", modified.toUtf8().constData(),
                qEnvironmentVariableIsSet("LC_ALL") ? qgetenv("LC_ALL").constData() : "-");
    return 0;
}
