#include "FileWriting.h"

#include "FileCompanions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace environment {

bool WriteWholeFile(const QString& fileName, const QByteArray& bytes, QString* errorText)
{
    const auto failed = [&](const QString& what, const QString& cause) {
        if (errorText)
            *errorText = QStringLiteral("Die Datei \"%1\" konnte nicht %2: %3").arg(QDir::toNativeSeparators(fileName), what, cause);
        return false;
    };
    // A link is followed: the file it names is written.
    QFileInfo info(fileName);
    if (info.isSymLink())
        info = QFileInfo(info.symLinkTarget());
    const QString target = info.absoluteFilePath();
    // A refused write is told by its cause in words (a full disk, a read-only medium), as the file
    // commands tell it; the system's own text only where it has no such word.
    const auto cause = [&](int error, const QString& systemText) {
        return error != 0 ? FileErrorCause(error, target, TFileAccess::Write) : systemText;
    };
    const TNameIdentity former = IdentityAt(target);
    // Never written in place, but under a hidden working name beside the file, held by a lock: a
    // failure leaves the former file whole, and what a killed write left goes with the next one.
    TWorkingFile working(info.absolutePath(), QLatin1Char('.') + info.fileName() + QLatin1Char('.'), QStringLiteral(".part"));
    if (!working.IsValid())
        return failed(QStringLiteral("angelegt werden"), working.Error());
    QFile file(working.Name());
    // Unbuffered: each write reaches the file at once, so that its answer counts.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return failed(QStringLiteral("angelegt werden"), cause(errno, file.errorString()));
    // The former file's permissions stay with the new one.
    struct stat st {};
    if (former.Present && ::stat(QFile::encodeName(target).constData(), &st) == 0 && S_ISREG(st.st_mode))
        static_cast<void>(::fchmod(file.handle(), st.st_mode & 07777));
    qint64 done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return failed(QStringLiteral("vollständig geschrieben werden (%1 von %2 Bytes)").arg(done).arg(bytes.size()),
                          cause(errno, file.errorString()));
        done += written;
    }
    errno = 0;
    if (!file.flush())
        return failed(QStringLiteral("vollständig geschrieben werden"), cause(errno, file.errorString()));
    // On the disk before the name changes, so that a crash leaves the old file or the new one.
    if (::fsync(file.handle()) != 0)
        return failed(QStringLiteral("auf den Datenträger geschrieben werden"), cause(errno, QString::fromLocal8Bit(strerror(errno))));
    file.close();
    QString message;
    if (!working.MoveTo(target, former, &message))
        return failed(QStringLiteral("gespeichert werden"), message);
    return true;
}

bool ReadRegularFile(const QString& fileName, qint64 maxSize, QByteArray& bytes, QString* errorText)
{
    bytes.clear();
    const auto failed = [&](const QString& why) {
        if (errorText)
            *errorText = QStringLiteral("Die Datei \"%1\" wird nicht gelesen: %2").arg(QDir::toNativeSeparators(fileName), why);
        return false;
    };
    // Checked before opening: opening a pipe would wait for a writer.
    const QFileInfo info(fileName);
    if (!info.exists())
        return failed(QStringLiteral("sie ist nicht vorhanden"));
    if (!info.isFile())
        return failed(QStringLiteral("sie ist keine gewöhnliche Datei"));
    if (info.size() > maxSize)
        return failed(QStringLiteral("sie ist größer als %1 Bytes").arg(maxSize));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.errorString());
    // Read as far as the file goes, in pieces: the limit is a bound, not a size to set aside. A
    // file that grows meanwhile is read no further than one piece beyond the limit.
    constexpr qint64 Piece = 64 * 1024;
    bytes.reserve(qsizetype(std::min(info.size(), maxSize)));
    while (bytes.size() <= maxSize) {
        const qsizetype before = bytes.size();
        bytes.resize(before + qsizetype(std::min(Piece, maxSize + 1 - before)));
        const qint64 got = file.read(bytes.data() + before, bytes.size() - before);
        if (got < 0) {
            const QString cause = file.errorString();
            bytes.clear();
            return failed(QStringLiteral("sie konnte nicht gelesen werden (%1)").arg(cause));
        }
        bytes.resize(before + qsizetype(got));
        if (got == 0)
            break;
    }
    if (bytes.size() > maxSize) {
        bytes.clear();
        return failed(QStringLiteral("sie ist größer als %1 Bytes").arg(maxSize));
    }
    return true;
}

} // namespace environment
