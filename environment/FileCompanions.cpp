#include "FileCompanions.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace environment {

namespace {

// True when another process holds a lock on the file. A file that cannot be opened to look is
// taken as held; one that does not exist as free.
bool LockedByOther(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return false;
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return QFileInfo(fileName).isFile();
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool locked = ::fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

// Exists as any kind of entry, a dangling link included.
bool Present(const QString& fileName)
{
    return QFileInfo::exists(fileName) || QFileInfo(fileName).isSymLink();
}

} // namespace

QStringList DatabaseCompanions(const QString& path)
{
    return {path + QStringLiteral("-journal"), path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
}

bool RemoveStaleCompanions(const QString& path, QString* blocking)
{
    const QStringList companions = DatabaseCompanions(path);
    QStringList present;
    for (const QString& c : companions)
        if (Present(c))
            present << c;
    if (present.isEmpty())
        return true;
    // A journal of a database that is being written, or a log that is being read, stays.
    const bool live = LockedByOther(path) || LockedByOther(companions[2]);
    for (const QString& c : present) {
        if (live || !QFile::remove(c)) {
            if (blocking)
                *blocking = c;
            return false;
        }
    }
    return true;
}

} // namespace environment
