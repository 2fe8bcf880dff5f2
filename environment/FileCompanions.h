#pragma once

// The files SQLite keeps beside a database file ("<name>-journal", "<name>-wal", "<name>-shm"), the
// working files of a file that is built under a name of its own and renamed when complete, and the
// one rule by which a new project file takes its name.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLockFile;
class QSqlDatabase;
class QSqlError;

namespace environment {

// What the user is told of a file that could not be read, written or reached: the cause in words
// (no permission, a full disk, a read-only medium, a folder on the path that is missing or may not be
// searched), for the errno Error met at Path (a file or a folder).
enum class TFileAccess { Read, Write };
QString FileErrorCause(int error, const QString& path, TFileAccess access);
// The errno behind a failed statement of Db: SQLite's own code for a full disk or a read-only file,
// else the system's error SQLite met; 0 when there is none.
int SystemErrorOf(const QSqlDatabase& db, const QSqlError& error);

// The rollback journal, the write-ahead log and its index of the database file Path.
QStringList DatabaseCompanions(const QString& path);

// Before a new file takes the name Path: removes a journal, write-ahead log or index left at that
// name, so that SQLite never plays them into the new file at its first open. A leftover belongs to
// a live database while it is in use (DatabaseInUse): then nothing is removed. Where a file is left
// at Path, SQLite opens it once first, so that a transaction a crash left in its journal is taken
// back as SQLite's own rule asks; only what is left after goes. Only regular files are companions:
// anything else at one of the names (a folder, a link, a pipe), or at Path itself, is refused and
// never opened. Answers false with the name in Blocking and the refusal in words for the user in
// Message (with its cause where the system gave one) when one is live, is no regular file, cannot
// be reached or cannot be removed.
// Path must not be open in this process (closing the probe would drop its locks).
bool RemoveStaleCompanions(const QString& path, QString* blocking = nullptr, QString* message = nullptr);

// The one probe of a database file in use: true while a connection (of any process, this one
// included) holds a lock on the file at Path or on its log's index, or while a window of this
// program has it open as its project (TInUseMark). A name that is no regular file is never opened
// to look. A file that cannot be looked at counts as in use, with the errno in Error (0 otherwise).
bool DatabaseInUse(const QString& path, int* error = nullptr);

// Held by a window while it has the database file at Path open: every other window's and every other
// instance's DatabaseInUse sees it, also while the file is idle. Its lock lies on a byte SQLite never
// locks. Goes after the file's connection has closed (closing its descriptor drops the process's
// locks on the file).
class TInUseMark {
public:
    explicit TInUseMark(const QString& path);
    ~TInUseMark();
    TInUseMark(const TInUseMark&) = delete;
    TInUseMark& operator=(const TInUseMark&) = delete;

    // False when the file could not be marked (it cannot be opened, or its file system has no such
    // locks): the log says why, and others do not see the file in use.
    bool Held() const { return FHeld; }

private:
    int FFd = -1;
    bool FHeld = false;
};

// What is at a name: nothing, or the file that has it: its device and inode, and what tells a file
// from a later one that got the same inode (the file system's generation of the inode, its time of
// birth), where the file system keeps them; a rename changes none of them. Two looks that differ
// show that the name was taken or replaced in between. An empty claim of the name that a killed
// RenameToFreeName left goes before the look.
struct TNameIdentity {
    bool Present = false;
    unsigned long long Device = 0;
    unsigned long long Inode = 0;
    unsigned long long Generation = 0;
    long long BornSeconds = 0;
    unsigned BornNanoseconds = 0;
    bool operator==(const TNameIdentity&) const = default;
};
TNameIdentity IdentityAt(const QString& path);

// A file built under a hidden name of its own ("<Prefix><hex digits>") beside the name it gets when
// it is complete. What dead processes left of such files in the folder goes first
// (RemoveWorkingLeftovers). A lock file beside it holds the name while the object lives, so that
// another process's RemoveWorkingLeftovers never takes a working file that is still being written; a
// working file that never got its name is removed with its companions when the object goes.
// Suffix, where given, ends the working name (".pdf": a printer that tells the format by it).
class TWorkingFile {
public:
    TWorkingFile(const QString& folder, const QString& prefix, const QString& suffix = {});
    ~TWorkingFile();
    TWorkingFile(const TWorkingFile&) = delete;
    TWorkingFile& operator=(const TWorkingFile&) = delete;

    // False when no free name could be held (a folder that cannot be written): Error() says why.
    bool IsValid() const { return !FName.isEmpty(); }
    const QString& Name() const { return FName; }
    // Why no name could be held: the cause in words (FileErrorCause).
    const QString& Error() const { return FError; }
    // Renames the working file to Target, but only while Target is what it was when Expected was
    // looked at: absent, it must still be free (it is never replaced then); present, it must still
    // be the same file, which is then replaced in one step (exchanged, and put back if what was
    // displaced is not that file). Message says why not, in words.
    bool MoveTo(const QString& target, const TNameIdentity& expected, QString* message = nullptr);

private:
    bool Moved();

    QString FName;
    QString FError;
    std::unique_ptr<QLockFile> FLock;
};

// Moves the file From to the name To, but only while no file has that name (it is never replaced): on
// a file system without such a rename by a hard link, and without hard links (a network share) by a
// claim of the name with a file made only where there is none, which the rename then replaces (a
// record beside it names the claim while it stands: one a killed process left goes at the next look
// at the name, IdentityAt, or the next working file in the folder). Zero when moved, else the errno
// (EEXIST: the name is taken).
int RenameToFreeName(const QString& from, const QString& to);

// Removes the working files "<Prefix><hex digits><Suffix>" in Folder, with their companions and lock
// files, that no live process holds any more (left by a process that was killed while it built one).
// Only names of that form are looked at, and only a regular file is a lock. Answers how many files
// went.
int RemoveWorkingLeftovers(const QString& folder, const QString& prefix, const QString& suffix = {});

// Why no file can be written in Folder: a small file is made there, written and synced, and removed
// again. Zero when it could (the errno otherwise).
int FolderWriteError(const QString& folder);
// Copies the file From to To, a name no file has, as a new file with the permissions a new file of
// the user's gets, written to its medium. Zero when done, else the errno (of the read of From or the
// write of To); nothing is left at To then.
int CopyToNewFile(const QString& from, const QString& to);
// Writes what the system still holds of the file at Path to its medium. Zero when done, else the
// errno (a full disk or a failed medium shows here at the latest).
int SyncFile(const QString& path);

// The one rule by which a new project file takes a name (Save As, the XML import, the handheld
// fetch). Made when the user has chosen the name: what holds it then is what the user agreed to
// replace, or nothing. The file is built under a TWorkingFile in the target's folder and takes the
// name with Finish.
class TProjectFileTarget {
public:
    explicit TProjectFileTarget(const QString& target);
    TProjectFileTarget(const QString& target, const TNameIdentity& agreed);

    const QString& Path() const { return FPath; }
    const TNameIdentity& Agreed() const { return FAgreed; }
    // Before the long work, and again at its end: a file at the name that is open (in a window of
    // this program or any other) or being written is not replaced, and a journal or log left at the
    // name goes, or the name is refused. Message says why not.
    bool MayReplace(QString* message) const;
    // MayReplace, then the working file takes the name (TWorkingFile::MoveTo). With Mark, the file is
    // marked in use (TInUseMark) before it takes the name, so that no other window replaces it before
    // its project opens it; the mark is handed over in Mark when the name was taken.
    bool Finish(TWorkingFile& working, QString* message, std::unique_ptr<TInUseMark>* mark = nullptr) const;

private:
    QString FPath;
    TNameIdentity FAgreed;
};

// For tests: a file system without a rename that never replaces (RENAME_NOREPLACE), without one that
// exchanges two names, or without hard links, a step run between a move's look at its target and
// its rename (another process at work), one run right after a working file took its name, and one
// right after a working file's name is held.
// Default: as the system is.
struct TMoveSimulation {
    bool NoNoReplaceRename = false;
    bool NoExchangeRename = false;
    bool NoHardLinks = false;
    std::function<void()> BeforeRename;
    std::function<void()> AfterRename;
    std::function<void()> AfterExchange; // between the exchange and the look at what it displaced
    std::function<void(const QString& name)> AfterWorkingFile; // its name held, nothing written to it yet
    // Without both: right after a free name was claimed, and right after the claim was recorded.
    std::function<void()> AfterClaim;
    std::function<void()> AfterClaimRecorded;
};
void SimulateMoves(const TMoveSimulation& simulation);

} // namespace environment
