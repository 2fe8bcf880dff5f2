#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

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
    if (folder.isEmpty() && AccountHome().isEmpty()) {
        FUsable = MakePrivateFolder(FallbackHome(word));
        if (!FUsable)
            FUnsafeFolder = FallbackHome(word);
    }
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

TSingleInstance::TAcquired TSingleInstance::Acquire()
{
    FProblem.clear();
    if (FHandle >= 0)
        return TAcquired::Held;
    const QString shown = QDir::toNativeSeparators(FFileName);
    const auto failed = [&](const QString& why) {
        FProblem = QStringLiteral("Die Sperrdatei \"%1\", die einen zweiten Start des Programms verhindert, kann nicht "
                                  "benutzt werden: %2")
                       .arg(shown, why);
        return TAcquired::Failed;
    };
    if (!FUsable)
        return failed(QStringLiteral("das Benutzerkonto hat keinen Basisordner, und der Ersatzordner \"%1\" ist kein "
                                     "eigener, nur für dieses Konto zugänglicher Ordner")
                          .arg(QDir::toNativeSeparators(FUnsafeFolder)));
    const QByteArray path = QFile::encodeName(FFileName);
    // A holder that ends removes the file between another start's open and its lock; that start
    // then holds a file nobody else sees and tries the one at the path again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Never through a link, never waiting on a pipe, and only a file of this account with this
        // one name: nothing else is truncated below.
        const int handle = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (handle < 0) {
            const int error = errno;
            if (error == ELOOP)
                return failed(QStringLiteral("sie ist ein Verweis auf eine andere Datei"));
            if (error == ENOENT || error == ENOTDIR)
                return failed(QStringLiteral("der Ordner \"%1\" fehlt und kann nicht angelegt werden")
                                  .arg(QDir::toNativeSeparators(QFileInfo(FFileName).absolutePath())));
            if (error == EISDIR)
                return failed(QStringLiteral("an ihrer Stelle steht ein Ordner"));
            if (error == EACCES || error == EROFS || error == EPERM)
                return failed(QStringLiteral("der Ordner oder die Datei darf nicht beschrieben werden (%1)")
                                  .arg(QString::fromLocal8Bit(strerror(error))));
            return failed(QString::fromLocal8Bit(strerror(error)));
        }
        struct stat own {};
        QString refused;
        if (::fstat(handle, &own) != 0)
            refused = QString::fromLocal8Bit(strerror(errno));
        else if (!S_ISREG(own.st_mode))
            refused = QStringLiteral("sie ist keine gewöhnliche Datei");
        else if (own.st_uid != getuid())
            refused = QStringLiteral("sie gehört einem anderen Benutzerkonto");
        else if (own.st_nlink > 1)
            refused = QStringLiteral("sie ist ein weiterer Name (harter Link) einer anderen Datei");
        if (!refused.isEmpty()) {
            ::close(handle);
            return failed(refused);
        }
        if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(handle);
            if (error == EWOULDBLOCK)
                return TAcquired::HeldElsewhere; // a running process holds it
            return failed(QString::fromLocal8Bit(strerror(error)));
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
            return TAcquired::Held;
        }
        ::close(handle);
    }
    // The file changed under every attempt: another start is taking it at this moment.
    return TAcquired::HeldElsewhere;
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
