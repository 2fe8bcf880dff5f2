#include "ProgramModules.h"

#include "logger.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <dlfcn.h>

namespace environment {

namespace {

QString ModulePath(const char* name)
{
    const QString file = QString::fromLatin1(name);
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + file;
        if (QFileInfo::exists(beside))
            return beside;
    }
#ifdef VR_MODULE_BUILD_DIR
    return QStringLiteral(VR_MODULE_BUILD_DIR "/") + file;
#else
    return file;
#endif
}

} // namespace

void* ProgramModuleEntry(const char* name, const char* entry, QString* error)
{
    static QMutex mutex;
    static QHash<QByteArray, void*> handles; // modules stay loaded: their objects live on
    QMutexLocker lock(&mutex);
    void* handle = handles.value(QByteArray(name));
    if (!handle) {
        const QString path = ModulePath(name);
        if (!path.startsWith(QLatin1Char('/')) || QByteArray(name).contains('/')) {
            // A module is a file of the program's folder, named by a full path: a bare name would
            // make the loader search its paths, a name with a folder could lead out of it.
            if (error)
                *error = QStringLiteral("Programmteil %1 nicht gefunden").arg(QString::fromLatin1(name));
            return nullptr;
        }
        handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* reason = dlerror();
            const QString text = QStringLiteral("Programmteil %1 nicht geladen: %2")
                                     .arg(path, QString::fromLocal8Bit(reason ? reason : "unbekannter Fehler"));
            Log().Write(2, lkError, text);
            if (error)
                *error = text;
            return nullptr;
        }
        handles.insert(QByteArray(name), handle);
    }
    void* function = dlsym(handle, entry);
    if (!function && error)
        *error = QStringLiteral("Programmteil %1 ohne Einsprung %2")
                     .arg(QString::fromLatin1(name), QString::fromLatin1(entry));
    return function;
}

} // namespace environment
