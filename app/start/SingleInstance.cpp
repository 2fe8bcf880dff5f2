#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

/// The home folder of the user's account; empty when the account has none.
QString AccountHome()
{
    const passwd* account = getpwuid(getuid());
    return account && account->pw_dir && *account->pw_dir ? QString::fromLocal8Bit(account->pw_dir) : QString();
}

QString FallbackHome(const QString& word)
{
    return QStringLiteral("/tmp/%1-%2").arg(word).arg(getuid());
}

} // namespace

QString TSingleInstance::DefaultFolder(const QString& word)
{
    const QString accountHome = AccountHome();
    const QString home = accountHome.isEmpty() ? FallbackHome(word) : accountHome;
    return QDir(home).filePath(QStringLiteral(".local/share/") + word);
}

bool TSingleInstance::MakePrivateFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // In a shared folder such as /tmp another account may have put a folder or a link there first.
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

TSingleInstance::TSingleInstance(const QString& word, const QString& folder)
{
    if (folder.isEmpty() && AccountHome().isEmpty())
        FUsable = MakePrivateFolder(FallbackHome(word));
    const QString dir = folder.isEmpty() ? DefaultFolder(word) : folder;
    if (FUsable)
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
    if (!FUsable)
        return false;
    const QByteArray path = QFile::encodeName(FFileName);
    // A holder that ends removes the file between another start's open and its lock; that start
    // then holds a file nobody else sees and tries the one at the path again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Never through a link, and only a file of this account: nothing else is truncated below.
        const int handle = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (handle < 0)
            return false;
        struct stat own {};
        if (::fstat(handle, &own) != 0 || !S_ISREG(own.st_mode) || own.st_uid != getuid()) {
            ::close(handle);
            return false;
        }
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
