#include "FileWriting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace environment {

bool WriteWholeFile(const QString& fileName, const QByteArray& bytes, QString* errorText)
{
    const auto failed = [&](const QString& what, const QString& cause) {
        if (errorText)
            *errorText = QStringLiteral("Die Datei \"%1\" konnte nicht %2: %3").arg(QDir::toNativeSeparators(fileName), what, cause);
        return false;
    };
    QSaveFile file(fileName);
    // Never written in place: a failure must leave the former file whole.
    file.setDirectWriteFallback(false);
    // Unbuffered: each write reaches the file at once, so that its answer counts.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(QStringLiteral("angelegt werden"), file.errorString());
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            const QString cause = file.errorString();
            file.cancelWriting();
            return failed(QStringLiteral("vollständig geschrieben werden (%1 von %2 Bytes)").arg(done).arg(bytes.size()), cause);
        }
        done += written;
    }
    if (!file.flush()) {
        const QString cause = file.errorString();
        file.cancelWriting();
        return failed(QStringLiteral("vollständig geschrieben werden"), cause);
    }
    // On the disk before the name changes, so that a crash leaves the old file or the new one.
    if (::fsync(file.handle()) != 0) {
        const QString cause = QString::fromLocal8Bit(strerror(errno));
        file.cancelWriting();
        return failed(QStringLiteral("auf den Datenträger geschrieben werden"), cause);
    }
    if (!file.commit())
        return failed(QStringLiteral("gespeichert werden"), file.errorString());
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
