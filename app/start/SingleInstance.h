#pragma once

// One running copy of the program: a lock on a file named after the product word in the user's
// data folder. The system drops the lock with the process that held it, so a lock file left
// behind by a crashed run is taken over. The file names the holder's process (Owner).

#include <QString>


namespace app {

class TSingleInstance {
public:
    /// Folder empty: DefaultFolder(word).
    explicit TSingleInstance(const QString& word, const QString& folder = {});
    /// "<home>/.local/share/<word>" with the home folder of the user's account: one path for every
    /// start of the user, whatever the environment (HOME, XDG_RUNTIME_DIR, XDG_DATA_HOME) says.
    /// An account without a home uses the private folder "/tmp/<word>-<uid>" as its home.
    static QString DefaultFolder(const QString& word);
    /// Creates Path as a folder only this account may enter, or accepts it when it is one already;
    /// false for a link, another account's folder or one that others may write to.
    static bool MakePrivateFolder(const QString& path);
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    enum class TAcquired { Held, HeldElsewhere, Failed };
    /// Held when this process holds the lock now; HeldElsewhere when a running process holds it;
    /// Failed when the lock cannot be taken at all (Problem says why). Never waits.
    TAcquired Acquire();
    /// True when this process holds the lock now.
    bool TryAcquire() { return Acquire() == TAcquired::Held; }
    /// What kept the last Acquire from taking the lock, in words for the user; empty otherwise.
    QString Problem() const { return FProblem; }
    bool IsHeld() const;
    QString LockFileName() const { return FFileName; }
    /// The process number written into a lock file by its holder; -1 when there is none.
    static qint64 Owner(const QString& lockFileName);

private:
    QString FFileName;
    bool FUsable = true; // false when the folder could not be made safely
    QString FUnsafeFolder; // the private folder that could not be made
    int FHandle = -1; // the locked file while held
    QString FProblem;
};

} // namespace app
