#include "SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace app {

TSingleInstance::TSingleInstance(const QString& word, const QString& folder)
{
    QString dir = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : folder;
    if (dir.isEmpty())
        dir = QDir::tempPath();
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
