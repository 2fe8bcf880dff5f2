#pragma once

// One running copy of the program: a lock file named after the product word in the user's runtime
// folder. A lock left behind by a crashed run (its process is gone) is taken over.

#include <QString>

#include <memory>

class QLockFile;

namespace app {

class TSingleInstance {
public:
    /// Folder empty: the runtime folder (XDG_RUNTIME_DIR).
    explicit TSingleInstance(const QString& word, const QString& folder = {});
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
