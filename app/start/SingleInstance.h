#pragma once

// One running copy of the program: a lock file named after the product word in the user's data
// folder. A lock left behind by a crashed run (its process is gone) is taken over.

#include <QString>

#include <memory>

class QLockFile;

namespace app {

class TSingleInstance {
public:
    /// Folder empty: DefaultFolder(word).
    explicit TSingleInstance(const QString& word, const QString& folder = {});
    /// "<home>/.local/share/<word>" with the home folder of the user's account: one path for every
    /// start of the user, whatever the environment (HOME, XDG_RUNTIME_DIR, XDG_DATA_HOME) says.
    static QString DefaultFolder(const QString& word);
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    /// True when this process holds the lock now; false when a running process holds it.
    /// Never waits.
    bool TryAcquire();
    bool IsHeld() const;
    QString LockFileName() const { return FFileName; }

private:
    QString FFileName;
    std::unique_ptr<QLockFile> FLock;
};

} // namespace app
