// The fixture of the file commands' tests: the window's project folder, a file's bytes, the
// messages shown, the hidden files beside the projects, and another process's lock on a file.
#pragma once

#include "MainTestSupport.h"

#include <QDir>

#include <fcntl.h>
#include <unistd.h>

namespace maintest {

class TMainFilesFixture : public TMainFixture {
protected:
    QString ProjectPath(const QString& name) const { return Temp.filePath(QStringLiteral("Projekte/") + name); }

    static QByteArray ReadAll(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void Write(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    bool DialogShown(const QString& text) const
    {
        for (const environment::TMessageRequest& r : Dialogs.Requests)
            if (r.Msg.contains(text))
                return true;
        return false;
    }

    QStringList HiddenFiles() const
    {
        return QDir(Temp.filePath(QStringLiteral("Projekte"))).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    }
};

// A lock as another process's SQLite connection holds it while it writes (an open file
// description's own lock conflicts with this process's probe as another process's would).
class TOtherProcessLock {
public:
    explicit TOtherProcessLock(const QString& file)
    {
        FFd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        Held = FFd >= 0 && ::fcntl(FFd, F_OFD_SETLK, &lock) == 0;
    }
    ~TOtherProcessLock()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TOtherProcessLock(const TOtherProcessLock&) = delete;
    TOtherProcessLock& operator=(const TOtherProcessLock&) = delete;
    bool Held = false;

private:
    int FFd = -1;
};

} // namespace maintest
