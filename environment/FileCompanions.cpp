#include "FileCompanions.h"

#include "frmMeldungI18N.h"
#include "logger.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace environment {

namespace {

constexpr int txtLeftoverInUse = 9700;
constexpr int txtNoRegularFile = 9710;
constexpr int txtNameTaken = 9711;
constexpr int txtTargetOpen = 9715;
constexpr int txtNoWritePermission = 9741;
constexpr int txtNoReadPermission = 9742;
constexpr int txtReadOnlyMedium = 9743;
constexpr int txtDiskFull = 9744;
constexpr int txtUnreachable = 9745;
constexpr int txtNotCreated = 9747;
constexpr int txtLeftoverNotRemoved = 9748;
constexpr int txtOtherKept = 9763;

const QString LockSuffix = QStringLiteral(".lock");
const QString ClaimPrefix = QStringLiteral(".vr-claim-");

// The byte an open project's mark locks: beyond the bytes SQLite locks (from 0x40000000 on, 512
// bytes), so that the mark never meets a lock of SQLite's.
constexpr off_t InUseMarkByte = 0x40000000 + 4096;

TMoveSimulation& Simulation()
{
    static TMoveSimulation simulation;
    return simulation;
}

enum class TEntry { None, Regular, Other, Unreachable };

// What is at a name, without following a link: a link, a folder, a pipe or a device is Other; a name
// that cannot be looked at (a folder on the path may not be searched) is Unreachable, with the errno
// in Error.
TEntry EntryAt(const QString& fileName, int* error = nullptr)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(fileName).constData(), &st) != 0) {
        const int e = errno;
        if (e == ENOENT)
            return TEntry::None;
        if (error)
            *error = e;
        return TEntry::Unreachable;
    }
    return S_ISREG(st.st_mode) ? TEntry::Regular : TEntry::Other;
}

// True when the file is locked by anyone but this probe (an open file description's lock, as SQLite's
// and TInUseMark's, or another process's). A regular file that cannot be opened to look is taken as
// held, with the errno in Error; one that does not exist as free. The open never waits (a pipe put
// at the name after the look) and only a regular file is probed.
bool LockedByAny(const QString& fileName, int* error)
{
    if (EntryAt(fileName, error) != TEntry::Regular)
        return false;
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT)
            return false;
        if (error)
            *error = e;
        return true;
    }
    struct stat st {};
    bool locked = ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode);
    if (!locked) {
        // An open file description's probe sees every lock but its own: SQLite's of this process too.
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        locked = ::fcntl(fd, F_OFD_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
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

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString LeftoverText(const QString& path, const QString& leftover)
{
    return FormatText(TextOrFallback(txtLeftoverInUse,
                                     "Die Datei %s wird nicht angelegt: Neben ihr liegt noch %s von einer früheren "
                                     "Datei dieses Namens, die noch benutzt wird."),
                      Native(path), Native(leftover), {});
}

QString NotRemovedText(const QString& path, const QString& leftover, int error)
{
    return FormatText(TextOrFallback(txtLeftoverNotRemoved,
                                     "Die Datei %s wird nicht angelegt: %s von einer früheren Datei dieses Namens "
                                     "lässt sich nicht entfernen. %s"),
                      Native(path), Native(leftover),
                      FileErrorCause(error, QFileInfo(leftover).absolutePath(), TFileAccess::Write));
}

QString NotCreatedText(const QString& path, const QString& cause)
{
    return FormatText(TextOrFallback(txtNotCreated, "Die Datei %s wird nicht angelegt: %s"), Native(path), cause, {});
}

QString NoRegularFileText(const QString& path, const QString& entry)
{
    return FormatText(TextOrFallback(txtNoRegularFile,
                                     "Die Datei %s wird nicht angelegt: %s ist keine gewöhnliche Datei."),
                      Native(path), Native(entry), {});
}

// A name that is no regular file, or one that cannot be reached, in words.
QString EntryRefusal(const QString& path, const QString& entry, TEntry kind, int error)
{
    return kind == TEntry::Unreachable ? NotCreatedText(path, FileErrorCause(error, entry, TFileAccess::Read))
                                       : NoRegularFileText(path, entry);
}

bool Refuse(const QString& name, const QString& text, QString* blocking, QString* message)
{
    if (blocking)
        *blocking = name;
    if (message)
        *message = text;
    return false;
}

// The working files' names as TWorkingFile makes them, and their lock and companions.
// The temporary file a library (the zip archive's) writes beside a working file it was given, as
// "<working name>.XXXXXX", and renames to it when done: a kill inside it leaves that name.
const QLatin1String LibraryTempTail("\\.[A-Za-z0-9]{6}");

QRegularExpression WorkingNamePattern(const QString& prefix, const QString& suffix)
{
    return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(prefix) + QStringLiteral("([0-9a-f]{1,16})") +
                              QRegularExpression::escape(suffix) + QStringLiteral("(\\.lock|-journal|-wal|-shm|%1)?$").arg(LibraryTempTail));
}

// The renames MoveTo uses, as the file system (or a test's simulation of one) has them.
int RenameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (Simulation().NoNoReplaceRename) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
}

int RenameExchange(const QByteArray& a, const QByteArray& b)
{
    if (Simulation().NoExchangeRename) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE);
}

int HardLink(const QByteArray& from, const QByteArray& to)
{
    if (Simulation().NoHardLinks) {
        errno = EPERM;
        return -1;
    }
    return ::link(from.constData(), to.constData());
}

// A rename flag or hard links the file system does not have.
bool Unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EPERM;
}

} // namespace

QString FileErrorCause(int error, const QString& path, TFileAccess access)
{
    const QString native = Native(path);
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
        return FormatText(TextOrFallback(txtUnreachable, "%s ist nicht erreichbar: Ein Ordner auf dem Pfad fehlt "
                                                         "oder darf nicht durchsucht werden."),
                          native, {}, {});
    case EACCES:
    case EPERM: {
        // A folder above that may not be searched hides the file, whatever its own permissions.
        const QString folder = QFileInfo(path).absolutePath();
        if (::access(QFile::encodeName(folder).constData(), X_OK) != 0)
            return FileErrorCause(ENOENT, path, access);
        return access == TFileAccess::Write
                   ? FormatText(TextOrFallback(txtNoWritePermission, "Sie haben keine Schreibberechtigung für %s."),
                                native, {}, {})
                   : FormatText(TextOrFallback(txtNoReadPermission, "Sie haben keine Leseberechtigung für %s."),
                                native, {}, {});
    }
    case EROFS:
        return FormatText(TextOrFallback(txtReadOnlyMedium, "%s liegt auf einem schreibgeschützten Datenträger."),
                          native, {}, {});
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FormatText(TextOrFallback(txtDiskFull, "Auf dem Datenträger von %s ist kein Platz mehr frei."), native,
                          {}, {});
    default:
        return QStringLiteral("%1: %2").arg(native, QString::fromLocal8Bit(std::strerror(error)));
    }
}

int SystemErrorOf(const QSqlDatabase& db, const QSqlError& error)
{
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    if (numeric && (code & 0xff) == SQLITE_FULL)
        return ENOSPC;
    if (numeric && (code & 0xff) == SQLITE_READONLY)
        return EROFS;
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        if (sqlite3* h = *static_cast<sqlite3* const*>(handle.data()))
            return sqlite3_system_errno(h);
    return 0;
}

QStringList DatabaseCompanions(const QString& path)
{
    return {path + QStringLiteral("-journal"), path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
}

bool RemoveStaleCompanions(const QString& path, QString* blocking, QString* message)
{
    int error = 0;
    const TEntry file = EntryAt(path, &error);
    if (file == TEntry::Other || file == TEntry::Unreachable)
        return Refuse(path, EntryRefusal(path, path, file, error), blocking, message);
    const QStringList companions = DatabaseCompanions(path);
    QStringList present;
    for (const QString& c : companions) {
        const TEntry entry = EntryAt(c, &error);
        if (entry == TEntry::Other || entry == TEntry::Unreachable)
            return Refuse(c, EntryRefusal(path, c, entry, error), blocking, message);
        if (entry == TEntry::Regular)
            present << c;
    }
    if (present.isEmpty())
        return true;
    // A journal of a database that is being written, or a log that is being read, stays.
    if (DatabaseInUse(path, &error))
        return Refuse(present.first(),
                      error ? NotCreatedText(path, FileErrorCause(error, path, TFileAccess::Read))
                            : LeftoverText(path, present.first()),
                      blocking, message);
    // A journal beside a file that is still there is that file's until SQLite has looked at it: a
    // hot one holds the pages a crashed transaction changed, and deleting it would leave them.
    if (file == TEntry::Regular && !SettleWithSqlite(path))
        return Refuse(present.first(), LeftoverText(path, present.first()), blocking, message);
    for (const QString& c : present) {
        const TEntry entry = EntryAt(c, &error);
        if (entry == TEntry::Other || entry == TEntry::Unreachable)
            return Refuse(c, EntryRefusal(path, c, entry, error), blocking, message);
        if (entry == TEntry::Regular && ::unlink(QFile::encodeName(c).constData()) != 0 && errno != ENOENT)
            return Refuse(c, NotRemovedText(path, c, errno), blocking, message);
    }
    return true;
}

bool DatabaseInUse(const QString& path, int* error)
{
    int e = 0;
    const bool inUse = LockedByAny(path, &e) || LockedByAny(DatabaseCompanions(path)[2], &e);
    if (error)
        *error = e;
    return inUse;
}

TInUseMark::TInUseMark(const QString& path)
{
    // The file SQLite opened, also through a link.
    FFd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (FFd >= 0) {
        struct flock mark {};
        mark.l_type = F_RDLCK; // windows that open the file read only, and never keep each other out
        mark.l_whence = SEEK_SET;
        mark.l_start = InUseMarkByte;
        mark.l_len = 1;
        FHeld = ::fcntl(FFd, F_OFD_SETLK, &mark) == 0;
    }
    if (!FHeld)
        Log().Write(1, lkError, QStringLiteral("Die Datei %1 kann nicht als geöffnet markiert werden: %2")
                                    .arg(Native(path), QString::fromLocal8Bit(std::strerror(errno))));
}

TInUseMark::~TInUseMark()
{
    if (FFd >= 0)
        ::close(FFd);
}

namespace {

// What is at a name, as IdentityAt answers it, without a look for a claim left there.
TNameIdentity RawIdentity(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct statx st {};
    if (::statx(AT_FDCWD, name.constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_BTIME, &st) != 0)
        return {};
    TNameIdentity identity;
    identity.Present = true;
    identity.Device = makedev(st.stx_dev_major, st.stx_dev_minor);
    identity.Inode = st.stx_ino;
    if (st.stx_mask & STATX_BTIME) {
        identity.BornSeconds = st.stx_btime.tv_sec;
        identity.BornNanoseconds = st.stx_btime.tv_nsec;
    }
    // A deleted file's inode is soon given to the next new file; its generation is not. Only a
    // regular file is opened to ask, and never waited for.
    if (S_ISREG(st.stx_mode)) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd >= 0) {
            int generation = 0;
            if (::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0)
                identity.Generation = static_cast<unsigned>(generation);
            ::close(fd);
        }
    }
    return identity;
}

// --- claims of a free name ----------------------------------------------------------------------
// Where a free name can be taken only by an empty file made where there is none (RenameToFreeName
// on a file system without a no-replace rename and without hard links), a record beside it
// (".vr-claim-<digits of the name's hash>") holds the claimed name and the claim's identity under a
// lock of the claiming process while the claim stands. A claim whose process died before the rename
// is an empty file nobody wrote: the next look at the name (IdentityAt) or the next working file in
// its folder removes it, with its record.

QString ClaimRecordOf(const QString& target)
{
    const QFileInfo info(target);
    const QByteArray hash = QCryptographicHash::hash(info.fileName().toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return info.absolutePath() + QLatin1Char('/') + ClaimPrefix + QString::fromLatin1(hash);
}

QByteArray IdentityText(const TNameIdentity& identity)
{
    return QByteArray::number(identity.Device) + ' ' + QByteArray::number(identity.Inode) + ' ' +
           QByteArray::number(identity.Generation) + ' ' + QByteArray::number(identity.BornSeconds) + ' ' +
           QByteArray::number(identity.BornNanoseconds) + '\n';
}

bool ParseIdentity(const QByteArray& text, TNameIdentity& identity)
{
    const QList<QByteArray> parts = text.split(' ');
    if (parts.size() != 5)
        return false;
    bool ok[5] = {};
    identity.Present = true;
    identity.Device = parts[0].toULongLong(&ok[0]);
    identity.Inode = parts[1].toULongLong(&ok[1]);
    identity.Generation = parts[2].toULongLong(&ok[2]);
    identity.BornSeconds = parts[3].toLongLong(&ok[3]);
    identity.BornNanoseconds = parts[4].toUInt(&ok[4]);
    return ok[0] && ok[1] && ok[2] && ok[3] && ok[4];
}

// A lock on the whole record: held by the claiming process, taken by whoever settles a dead one.
bool LockRecord(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// The claim record Record, when no live process holds it: the empty claim it names goes where it is
// still at its name as it was made (recorded, or made after the record where the process died before
// it recorded the claim), and the record with it. False while the claiming process lives (or where
// the file system keeps no locks, so that none can be told dead).
bool SettleClaimRecord(const QString& record)
{
    const QByteArray recordName = QFile::encodeName(record);
    const int fd = ::open(recordName.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !LockRecord(fd)) {
        ::close(fd);
        return false;
    }
    char text[2048];
    const ssize_t got = ::pread(fd, text, sizeof text, 0);
    // Line one: the claimed name; line two: the claim's identity. Only complete lines count.
    const QList<QByteArray> lines = QByteArray(text, got > 0 ? int(got) : 0).split('\n');
    const QString name = lines.size() >= 2 ? QString::fromUtf8(lines[0]) : QString();
    const QString folder = QFileInfo(record).absolutePath();
    const QString target = folder + QLatin1Char('/') + name;
    if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QStringLiteral(".") && name != QStringLiteral("..") &&
        ClaimRecordOf(target) == QFileInfo(record).absoluteFilePath()) {
        struct stat claim {};
        const bool unwritten = ::lstat(QFile::encodeName(target).constData(), &claim) == 0 && S_ISREG(claim.st_mode) &&
                               claim.st_size == 0;
        const TNameIdentity now = RawIdentity(target);
        TNameIdentity recorded;
        bool ours = false;
        if (lines.size() >= 3 && ParseIdentity(lines[1], recorded)) {
            ours = now == recorded;
        } else {
            // Killed between the claim and its record: an empty file born after the record is the claim.
            const TNameIdentity made = RawIdentity(record);
            ours = made.BornSeconds != 0 && now.BornSeconds != 0 &&
                   std::pair(now.BornSeconds, now.BornNanoseconds) >= std::pair(made.BornSeconds, made.BornNanoseconds);
        }
        if (unwritten && ours)
            ::unlink(QFile::encodeName(target).constData());
    }
    ::unlink(recordName.constData());
    ::close(fd);
    return true;
}

// A claim a dead process left at Path goes.
void SettleClaimAt(const QString& path)
{
    const QString record = ClaimRecordOf(path);
    struct stat st {};
    if (::lstat(QFile::encodeName(record).constData(), &st) == 0)
        SettleClaimRecord(record);
}

// Every claim dead processes left in Folder goes.
void SettleClaimsIn(const QString& folder)
{
    const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(ClaimPrefix) + QStringLiteral("[0-9a-f]{16}$"));
    const QDir dir(folder);
    for (const QString& name : dir.entryList({ClaimPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System))
        if (pattern.match(name).hasMatch())
            SettleClaimRecord(dir.absoluteFilePath(name));
}

// Holds the claim record of a name while its claim stands: made where none is (a dead one is settled
// first), locked, naming the claimed name. Where it cannot be written (a full disk) the move goes on
// without it, as it would without records.
class TClaimRecord {
public:
    explicit TClaimRecord(const QString& target) : FName(QFile::encodeName(ClaimRecordOf(target)))
    {
        for (int attempt = 0; attempt < 2 && FFd < 0; ++attempt) {
            FFd = ::open(FName.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (FFd >= 0)
                break;
            if (errno != EEXIST) {
                FError = 0; // no record: the claim goes on without
                return;
            }
            if (!SettleClaimRecord(ClaimRecordOf(target))) {
                FError = EEXIST; // another process claims the name right now
                return;
            }
        }
        if (FFd < 0) {
            FError = EEXIST;
            return;
        }
        LockRecord(FFd); // without locks, no other process takes the claim for dead
        const QByteArray line = QFileInfo(target).fileName().toUtf8() + '\n';
        if (::write(FFd, line.constData(), size_t(line.size())) != line.size())
            Drop();
    }
    ~TClaimRecord() { Drop(); }
    TClaimRecord(const TClaimRecord&) = delete;
    TClaimRecord& operator=(const TClaimRecord&) = delete;

    // EEXIST while another process's claim of the name stands.
    int Error() const { return FError; }
    void Claimed(const TNameIdentity& claim)
    {
        const QByteArray line = IdentityText(claim);
        if (FFd >= 0 && ::write(FFd, line.constData(), size_t(line.size())) != line.size())
            static_cast<void>(::ftruncate(FFd, 0)); // a record without the claim's identity names none
    }

private:
    void Drop()
    {
        if (FFd < 0)
            return;
        ::unlink(FName.constData());
        ::close(FFd);
        FFd = -1;
    }

    QByteArray FName;
    int FFd = -1;
    int FError = 0;
};

} // namespace

TNameIdentity IdentityAt(const QString& path)
{
    // An empty claim a killed process left at the name is no file of anyone's.
    SettleClaimAt(path);
    return RawIdentity(path);
}

void SimulateMoves(const TMoveSimulation& simulation)
{
    Simulation() = simulation;
}

// --- working files ------------------------------------------------------------------------------

int FolderWriteError(const QString& folder)
{
    const QByteArray probe =
        QFile::encodeName(QDir(folder).filePath(QStringLiteral(".probe-%1").arg(QRandomGenerator::global()->generate64(), 0, 16)));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    const char text[64] = {};
    int error = 0;
    if (::write(fd, text, sizeof text) != static_cast<ssize_t>(sizeof text) || ::fsync(fd) != 0)
        error = errno ? errno : ENOSPC;
    ::close(fd);
    ::unlink(probe.constData());
    return error;
}

int CopyToNewFile(const QString& fromName, const QString& toName)
{
    const QByteArray to = QFile::encodeName(toName);
    const int in = ::open(QFile::encodeName(fromName).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        for (ssize_t done = 0; done < got && error == 0;) {
            const ssize_t wrote = ::write(out, buffer + done, size_t(got - done));
            if (wrote < 0 && errno != EINTR)
                error = errno;
            else if (wrote > 0)
                done += wrote;
        }
        if (error != 0)
            break;
    }
    if (error == 0 && ::fsync(out) != 0)
        error = errno;
    if (::close(out) != 0 && error == 0)
        error = errno;
    ::close(in);
    if (error != 0)
        ::unlink(to.constData());
    return error;
}

int SyncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

namespace {

// Moves the file From to the first free name "<Target>.<n>" (n = 1, 2, ...) and answers it; From
// itself where none could be taken.
QString KeepBeside(const QString& from, const QString& target)
{
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = target + QLatin1Char('.') + QString::number(n);
        const int error = RenameToFreeName(from, candidate);
        if (error == 0)
            return candidate;
        if (error != EEXIST)
            break;
    }
    return from;
}

} // namespace

TWorkingFile::TWorkingFile(const QString& folder, const QString& prefix, const QString& suffix)
{
    RemoveWorkingLeftovers(folder, prefix, suffix);
    SettleClaimsIn(folder);
    const QDir dir(folder);
    for (int attempt = 0; attempt < 8 && FName.isEmpty(); ++attempt) {
        const QString candidate =
            dir.filePath(prefix + QString::number(QRandomGenerator::global()->generate64(), 16) + suffix);
        auto lock = std::make_unique<QLockFile>(candidate + LockSuffix);
        if (lock->tryLock(0)) {
            if (EntryAt(candidate) == TEntry::None) {
                FName = candidate;
                FLock = std::move(lock);
            }
        } else if (lock->error() != QLockFile::LockFailedError) {
            break; // the folder cannot take a file
        }
    }
    if (!FName.isEmpty() && Simulation().AfterWorkingFile)
        Simulation().AfterWorkingFile(FName);
    if (FName.isEmpty()) {
        const int error = FolderWriteError(folder);
        FError = error ? FileErrorCause(error, folder, TFileAccess::Write)
                       : QStringLiteral("%1: %2").arg(Native(folder), QString::fromLocal8Bit(std::strerror(EIO)));
    }
}

TWorkingFile::~TWorkingFile()
{
    if (FName.isEmpty())
        return;
    for (const QString& file : QStringList{FName} + DatabaseCompanions(FName))
        if (EntryAt(file) == TEntry::Regular)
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
                                  Native(target), {}, {});
        return false;
    };
    auto failed = [&](int error) {
        if (message)
            *message = NotCreatedText(target, FileErrorCause(error, QFileInfo(target).absolutePath(), TFileAccess::Write));
        return false;
    };
    if (IdentityAt(target) != expected)
        return taken();
    // Only a file is replaced: a folder, a link or a pipe at the name stays.
    if (expected.Present && EntryAt(target) != TEntry::Regular) {
        if (message)
            *message = NoRegularFileText(target, target);
        return false;
    }
    if (Simulation().BeforeRename)
        Simulation().BeforeRename();
    if (expected.Present) {
        // The file the user agreed to replace is exchanged with the new one in one step; what the
        // exchange displaced is looked at after, and a file another process put at the name
        // meanwhile goes back to it.
        if (RenameExchange(from, to) == 0) {
            if (Simulation().AfterExchange)
                Simulation().AfterExchange();
            if (IdentityAt(FName) != expected) {
                if (RenameExchange(from, to) == 0)
                    return taken();
                // The other file cannot go back: it never goes with the working name, but keeps a
                // name of its own beside the target, and the user is told where.
                const QString kept = KeepBeside(FName, target);
                FName.clear();
                if (message)
                    *message = FormatText(TextOrFallback(txtOtherKept,
                                                         "Die Datei %s ist angelegt oder ersetzt worden, während die "
                                                         "Kopie entstand; sie liegt jetzt unter %s."),
                                          Native(target), Native(kept), {});
                return false;
            }
            ::unlink(from.constData()); // the replaced file, now at the working name
            return Moved();
        }
        if (!Unsupported(errno))
            return failed(errno);
        // A file system without the exchange: the name is looked at once more and replaced.
        if (IdentityAt(target) != expected)
            return taken();
        if (std::rename(from.constData(), to.constData()) != 0)
            return failed(errno);
        return Moved();
    }
    // A new name: never replace what another process put there since.
    if (const int error = RenameToFreeName(FName, target); error != 0)
        return error == EEXIST ? taken() : failed(error);
    return Moved();
}


bool TWorkingFile::Moved()
{
    FName.clear();
    if (Simulation().AfterRename)
        Simulation().AfterRename();
    return true;
}

int RenameToFreeName(const QString& fromName, const QString& toName)
{
    const QByteArray from = QFile::encodeName(fromName);
    const QByteArray to = QFile::encodeName(toName);
    if (RenameNoReplace(from, to) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system without the flag: a hard link takes a free name only.
    if (HardLink(from, to) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (!Unsupported(errno))
        return errno;
    // Nor hard links (a network share): the name is claimed by a file made only where there is none,
    // and the file renamed over that claim while it is still there. The claim is recorded beside it
    // while it stands, so that one a killed process left is known and goes (IdentityAt).
    TClaimRecord record(toName);
    if (record.Error() != 0)
        return record.Error();
    const int claim = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (claim < 0)
        return errno;
    ::close(claim);
    if (Simulation().AfterClaim)
        Simulation().AfterClaim();
    const TNameIdentity claimed = RawIdentity(toName);
    record.Claimed(claimed);
    if (Simulation().AfterClaimRecorded)
        Simulation().AfterClaimRecorded();
    if (std::rename(from.constData(), to.constData()) != 0) {
        const int error = errno;
        if (RawIdentity(toName) == claimed)
            ::unlink(to.constData());
        return error;
    }
    return 0;
}

int RemoveWorkingLeftovers(const QString& folder, const QString& prefix, const QString& suffix)
{
    const QDir dir(folder);
    const QRegularExpression pattern = WorkingNamePattern(prefix, suffix);
    QStringList bases;
    QMultiHash<QString, QString> libraryTemps; // by the working name they were written for
    // The prefix holds a user's file name where a printout is written: no wildcard of it is asked for.
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!name.startsWith(prefix))
            continue;
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue; // the user's own file
        const QString base = prefix + match.captured(1) + suffix;
        if (!bases.contains(base))
            bases << base;
        const QString tail = match.captured(2);
        if (tail.size() == 7 && tail != QLatin1String(".lock") && tail.startsWith(QLatin1Char('.')))
            libraryTemps.insert(base, dir.filePath(name));
    }
    int removed = 0;
    for (const QString& base : bases) {
        const QString working = dir.filePath(base);
        // Only a regular file is a lock: anything else at its name (a pipe, a link, a device) is never
        // opened, and what it would hold stays.
        const TEntry lockEntry = EntryAt(working + LockSuffix);
        if (lockEntry != TEntry::Regular && lockEntry != TEntry::None)
            continue;
        QLockFile lock(working + LockSuffix);
        lock.setStaleLockTime(0); // a long copy is no dead one: only an ended process lets go
        if (!lock.tryLock(0))
            continue; // a running process's
        for (const QString& file : QStringList{working} + DatabaseCompanions(working) + libraryTemps.values(base))
            if (EntryAt(file) == TEntry::Regular && QFile::remove(file))
                ++removed;
    }
    return removed;
}

// --- the rule for a new project file ------------------------------------------------------------

TProjectFileTarget::TProjectFileTarget(const QString& target) : TProjectFileTarget(target, IdentityAt(target)) {}

TProjectFileTarget::TProjectFileTarget(const QString& target, const TNameIdentity& agreed)
    : FPath(QFileInfo(target).absoluteFilePath()), FAgreed(agreed)
{
}

bool TProjectFileTarget::MayReplace(QString* message) const
{
    // An open file would go on under its connection at a name that no longer has it.
    int error = 0;
    if (EntryAt(FPath) == TEntry::Regular && DatabaseInUse(FPath, &error)) {
        if (message)
            *message = error ? NotCreatedText(FPath, FileErrorCause(error, FPath, TFileAccess::Read))
                             : FormatText(TextOrFallback(txtTargetOpen, "Die Datei %s ist geöffnet, in diesem Fenster "
                                                                        "oder in einem anderen Programm, und wird "
                                                                        "nicht ersetzt."),
                                          Native(FPath), {}, {});
        return false;
    }
    return RemoveStaleCompanions(FPath, nullptr, message);
}

bool TProjectFileTarget::Finish(TWorkingFile& working, QString* message, std::unique_ptr<TInUseMark>* mark) const
{
    if (!MayReplace(message))
        return false;
    // The mark lies on the file, not on its name: it goes with the rename.
    auto held = mark ? std::make_unique<TInUseMark>(working.Name()) : nullptr;
    if (!working.MoveTo(FPath, FAgreed, message))
        return false;
    if (mark)
        *mark = std::move(held);
    return true;
}

} // namespace environment
