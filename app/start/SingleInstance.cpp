#include "SingleInstance.h"

#include <QDir>
#include <QLockFile>

#include <pwd.h>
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
    FLock = std::make_unique<QLockFile>(FFileName);
    // Age never makes a lock stale; only a lock whose process is gone is taken over.
    FLock->setStaleLockTime(0);
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::TryAcquire()
{
    if (FLock->isLocked())
        return true;
    return FLock->tryLock(0);
}

bool TSingleInstance::IsHeld() const
{
    return FLock->isLocked();
}

} // namespace app
