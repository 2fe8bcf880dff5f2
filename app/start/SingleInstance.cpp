#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

QString TSingleInstance::DefaultFolder(const QString& word)
{
    const passwd* account = getpwuid(getuid());
    const QString home = account && account->pw_dir ? QString::fromLocal8Bit(account->pw_dir)
                                                     : QStringLiteral("/tmp/%1-%2").arg(word).arg(getuid());
    return QDir(home).filePath(QStringLiteral(".local/share/") + word);
}

TSingleInstance::TSingleInstance(const QString& word, const QString& folder)
{
    const QString dir = folder.isEmpty() ? DefaultFolder(word) : folder;
    QDir().mkpath(dir);
    FFileName = QDir(dir).filePath(word + QStringLiteral(".lock"));
}

TSingleInstance::~TSingleInstance()
{
    if (FHandle < 0)
        return;
    // Removed while still locked, so that no other start locks the file on its way out.
    ::unlink(QFile::encodeName(FFileName).constData());
    ::close(FHandle);
}

bool TSingleInstance::TryAcquire()
{
    if (FHandle >= 0)
        return true;
    const QByteArray path = QFile::encodeName(FFileName);
    // A holder that ends removes the file between another start's open and its lock; that start
    // then holds a file nobody else sees and tries the one at the path again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int handle = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (handle < 0)
            return false;
        if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
            ::close(handle); // a running process holds it
            return false;
        }
        struct stat opened {};
        struct stat atPath {};
        if (::fstat(handle, &opened) == 0 && ::stat(path.constData(), &atPath) == 0 && opened.st_dev == atPath.st_dev
            && opened.st_ino == atPath.st_ino) {
            // The holder's process number and name, for whoever looks at the file.
            const QByteArray owner = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                                     + QCoreApplication::applicationName().toUtf8() + '\n';
            if (::ftruncate(handle, 0) == 0 && ::write(handle, owner.constData(), size_t(owner.size())) < 0) {
                // The lock holds without its description.
            }
            FHandle = handle;
            return true;
        }
        ::close(handle);
    }
    return false;
}

bool TSingleInstance::IsHeld() const
{
    return FHandle >= 0;
}

qint64 TSingleInstance::Owner(const QString& lockFileName)
{
    QFile file(lockFileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const qint64 pid = file.readLine().trimmed().toLongLong(&ok);
    return ok ? pid : -1;
}

} // namespace app
