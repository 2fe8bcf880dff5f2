#pragma once

// For one test: a folder on a small file system of its own (tmpfs), which the test can fill to the
// last byte or make read only, as a user's full stick or write-protected medium. Mounting needs the
// right to (root, as on the machines the tests run on): Mounted() says whether it worked, and a test
// skips without it. The file system goes with the object, and the folder with it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

class TSmallDisk {
public:
    TSmallDisk(const QString& folder, int kibibytes) : FFolder(folder)
    {
        if (!QDir().mkpath(folder))
            return;
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0777";
        FMounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~TSmallDisk()
    {
        if (FMounted)
            ::umount2(QFile::encodeName(FFolder).constData(), MNT_DETACH);
        QDir().rmdir(FFolder);
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    bool Mounted() const { return FMounted; }
    const QString& Folder() const { return FFolder; }

    // Writes a file of its own (".fill") until the disk takes no byte more, then gives KeepFree bytes
    // of it back (a disk that fills up midway through a write).
    void Fill(off_t keepFree = 0)
    {
        const int fd = ::open(QFile::encodeName(FFolder + QStringLiteral("/.fill")).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        static const char block[4096] = {};
        while (::write(fd, block, sizeof block) > 0) {
        }
        while (::write(fd, block, 1) > 0) {
        }
        const off_t size = ::lseek(fd, 0, SEEK_END);
        if (keepFree > 0)
            static_cast<void>(::ftruncate(fd, size > keepFree ? size - keepFree : 0));
        ::close(fd);
    }
    // Gives the space the filling took back.
    void Empty() { QFile::remove(FFolder + QStringLiteral("/.fill")); }

    // A read-only medium from now on (or writable again).
    bool SetReadOnly(bool readOnly)
    {
        return ::mount(nullptr, QFile::encodeName(FFolder).constData(), nullptr,
                       MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
    }

private:
    QString FFolder;
    bool FMounted = false;
};

} // namespace testsupport
