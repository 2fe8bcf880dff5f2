#pragma once

// The files SQLite keeps beside a database file ("<name>-journal", "<name>-wal", "<name>-shm") and
// the working files of a file that is built under a name of its own and renamed when complete.

#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

namespace environment {

// The rollback journal, the write-ahead log and its index of the database file Path.
QStringList DatabaseCompanions(const QString& path);

// Before a new file takes the name Path: removes a journal, write-ahead log or index left at that
// name, so that SQLite never plays them into the new file at its first open. A leftover belongs to
// a live database while another process holds a lock on the file at Path (a writer with its
// journal) or on the index (a reader or writer of the log): then nothing is removed. Where a file
// is left at Path, SQLite opens it once first, so that a transaction a crash left in its journal
// is taken back as SQLite's own rule asks; only what is left after goes. Only regular files are
// companions: anything else at one of the names (a folder, a link, a pipe), or at Path itself, is
// refused and never opened. Answers false with the name in Blocking and the refusal in words for
// the user in Message when one is live, is no regular file or cannot be removed.
// Path must not be open in this process (closing the probe would drop its locks).
bool RemoveStaleCompanions(const QString& path, QString* blocking = nullptr, QString* message = nullptr);

// True when another process holds a lock on the database file at Path or on its log's index: it is
// writing the file or reading its log. A name that is no regular file is never opened to look.
bool DatabaseHeldByOther(const QString& path);

// What is at a name: nothing, or the file (device and inode) that has it. Two looks that differ
// show that the name was taken or replaced in between.
struct TNameIdentity {
    bool Present = false;
    unsigned long long Device = 0;
    unsigned long long Inode = 0;
    bool operator==(const TNameIdentity&) const = default;
};
TNameIdentity IdentityAt(const QString& path);

// A file built under a hidden name of its own ("<Prefix><random>") beside the name it gets when it
// is complete. A lock file beside it holds the name while the object lives, so that another
// process's RemoveWorkingLeftovers never takes a working file that is still being written; a
// working file that never got its name is removed with its companions when the object goes.
class TWorkingFile {
public:
    TWorkingFile(const QString& folder, const QString& prefix);
    ~TWorkingFile();
    TWorkingFile(const TWorkingFile&) = delete;
    TWorkingFile& operator=(const TWorkingFile&) = delete;

    // False when no free name could be held (a folder that cannot be written).
    bool IsValid() const { return !FName.isEmpty(); }
    const QString& Name() const { return FName; }
    // Renames the working file to Target, but only while Target is what it was when Expected was
    // looked at: absent, it must still be free (it is never replaced then); present, it must still
    // be the same file, which is then replaced in one step. Message says why not, in words.
    bool MoveTo(const QString& target, const TNameIdentity& expected, QString* message = nullptr);

private:
    QString FName;
    std::unique_ptr<QLockFile> FLock;
};

// Removes the working files "<Prefix>*" in Folder, with their companions and lock files, that no
// live process holds any more (left by a process that was killed while it built one). Answers how
// many files went.
int RemoveWorkingLeftovers(const QString& folder, const QString& prefix);

} // namespace environment
