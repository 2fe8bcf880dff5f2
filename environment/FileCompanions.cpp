#include "FileCompanions.h"

#include "frmMeldungI18N.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace environment {

namespace {

constexpr int txtLeftoverInUse = 9700;
constexpr int txtNoRegularFile = 9710;
constexpr int txtNameTaken = 9711;

const QString LockSuffix = QStringLiteral(".lock");

enum class TEntry { None, Regular, Other };

// What is at a name, without following a link: a link, a folder, a pipe or a device is Other.
TEntry EntryAt(const QString& fileName)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(fileName).constData(), &st) != 0)
        return errno == ENOENT ? TEntry::None : TEntry::Other;
    return S_ISREG(st.st_mode) ? TEntry::Regular : TEntry::Other;
}

// True when another process holds a lock on the file. A regular file that cannot be opened to look
// is taken as held; one that does not exist as free. The open never waits (a pipe put at the name
// after the look) and only a regular file is probed.
bool LockedByOther(const QString& fileName)
{
    if (EntryAt(fileName) != TEntry::Regular)
        return false;
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno != ENOENT;
    struct stat st {};
    bool locked = ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode);
    if (!locked) {
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        locked = ::fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
    }
    ::close(fd);
    return locked;
}

// SQLite opens the database at Path once, as any later open would: a journal a crash left beside
// it is hot, and SQLite plays it back into the file before it reads, then deletes it; a log is
// taken into the file when the connection closes. False when the file is busy or cannot be
// opened; a file that is no database has no transaction to take back and counts as done.
bool SettleWithSqlite(const QString& path)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "select count(*) from sqlite_schema", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK || rc == SQLITE_NOTADB;
}

QString LeftoverText(const QString& path, const QString& leftover)
{
    return FormatText(TextOrFallback(txtLeftoverInUse,
                                     "Die Datei %s wird nicht angelegt: Neben ihr liegt noch %s von einer früheren "
                                     "Datei dieses Namens, die noch benutzt wird oder sich nicht entfernen lässt."),
                      QDir::toNativeSeparators(path), QDir::toNativeSeparators(leftover), {});
}

QString NoRegularFileText(const QString& path, const QString& entry)
{
    return FormatText(TextOrFallback(txtNoRegularFile,
                                     "Die Datei %s wird nicht angelegt: %s ist keine gewöhnliche Datei."),
                      QDir::toNativeSeparators(path), QDir::toNativeSeparators(entry), {});
}

bool Refuse(const QString& name, const QString& text, QString* blocking, QString* message)
{
    if (blocking)
        *blocking = name;
    if (message)
        *message = text;
    return false;
}

} // namespace

QStringList DatabaseCompanions(const QString& path)
{
    return {path + QStringLiteral("-journal"), path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
}

bool RemoveStaleCompanions(const QString& path, QString* blocking, QString* message)
{
    const TEntry file = EntryAt(path);
    if (file == TEntry::Other)
        return Refuse(path, NoRegularFileText(path, path), blocking, message);
    const QStringList companions = DatabaseCompanions(path);
    QStringList present;
    for (const QString& c : companions) {
        const TEntry entry = EntryAt(c);
        if (entry == TEntry::Other)
            return Refuse(c, NoRegularFileText(path, c), blocking, message);
        if (entry == TEntry::Regular)
            present << c;
    }
    if (present.isEmpty())
        return true;
    // A journal of a database that is being written, or a log that is being read, stays.
    if (DatabaseHeldByOther(path))
        return Refuse(present.first(), LeftoverText(path, present.first()), blocking, message);
    // A journal beside a file that is still there is that file's until SQLite has looked at it: a
    // hot one holds the pages a crashed transaction changed, and deleting it would leave them.
    if (file == TEntry::Regular && !SettleWithSqlite(path))
        return Refuse(present.first(), LeftoverText(path, present.first()), blocking, message);
    for (const QString& c : present) {
        const TEntry entry = EntryAt(c);
        if (entry == TEntry::Other)
            return Refuse(c, NoRegularFileText(path, c), blocking, message);
        if (entry == TEntry::Regular && !QFile::remove(c))
            return Refuse(c, LeftoverText(path, c), blocking, message);
    }
    return true;
}

bool DatabaseHeldByOther(const QString& path)
{
    return LockedByOther(path) || LockedByOther(DatabaseCompanions(path)[2]);
}

TNameIdentity IdentityAt(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

// --- working files ------------------------------------------------------------------------------

TWorkingFile::TWorkingFile(const QString& folder, const QString& prefix)
{
    const QDir dir(folder);
    for (int attempt = 0; attempt < 8 && FName.isEmpty(); ++attempt) {
        const QString candidate = dir.filePath(prefix + QString::number(QRandomGenerator::global()->generate64(), 16));
        auto lock = std::make_unique<QLockFile>(candidate + LockSuffix);
        if (lock->tryLock(0) && EntryAt(candidate) == TEntry::None) {
            FName = candidate;
            FLock = std::move(lock);
        }
    }
}

TWorkingFile::~TWorkingFile()
{
    if (FName.isEmpty())
        return;
    for (const QString& file : QStringList{FName} + DatabaseCompanions(FName))
        QFile::remove(file);
}

bool TWorkingFile::MoveTo(const QString& target, const TNameIdentity& expected, QString* message)
{
    const QByteArray from = QFile::encodeName(FName);
    const QByteArray to = QFile::encodeName(target);
    auto taken = [&] {
        if (message)
            *message = FormatText(TextOrFallback(txtNameTaken,
                                                 "Die Datei %s ist angelegt oder ersetzt worden, während die Kopie "
                                                 "entstand; sie wird nicht ersetzt."),
                                  QDir::toNativeSeparators(target), {}, {});
        return false;
    };
    int rc = 0;
    if (expected.Present) {
        // The name still holds the file the user agreed to replace; rename replaces it in one step.
        if (IdentityAt(target) != expected)
            return taken();
        rc = std::rename(from.constData(), to.constData());
    } else {
        // A new name: never replace what another process put there since.
        rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (rc != 0 && errno == EEXIST)
            return taken();
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without the flag: a hard link takes a free name only.
            rc = ::link(from.constData(), to.constData());
            if (rc != 0 && errno == EEXIST)
                return taken();
            if (rc == 0)
                ::unlink(from.constData());
        }
    }
    if (rc != 0) {
        if (message)
            *message = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(target),
                                                    QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    FName.clear();
    return true;
}

int RemoveWorkingLeftovers(const QString& folder, const QString& prefix)
{
    const QDir dir(folder);
    QStringList bases;
    for (const QString& name : dir.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System)) {
        QString base = name;
        for (const QString& suffix : {LockSuffix, QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
            if (base.endsWith(suffix)) {
                base.chop(suffix.size());
                break;
            }
        if (!bases.contains(base))
            bases << base;
    }
    int removed = 0;
    for (const QString& base : bases) {
        const QString working = dir.filePath(base);
        QLockFile lock(working + LockSuffix);
        lock.setStaleLockTime(0); // a long copy is no dead one: only an ended process lets go
        if (!lock.tryLock(0))
            continue; // a running process's
        for (const QString& file : QStringList{working} + DatabaseCompanions(working))
            if (EntryAt(file) == TEntry::Regular && QFile::remove(file))
                ++removed;
    }
    return removed;
}

} // namespace environment
