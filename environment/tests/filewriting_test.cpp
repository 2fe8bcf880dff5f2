// Files written whole or not at all, also on a nearly full disk.

#include "FileWriting.h"
#include "FileSizeLimit.h"
#include "KVRXmlUtils.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace environment;

namespace {

// The marker text keeps a file that cannot be opened apart from an empty one, since both would
// otherwise give empty bytes.
QByteArray ReadAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Hidden entries are listed too, so that a leftover whose name starts with a dot is also found.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

TEST(FileWriting, AFullDiskLeavesTheFormerFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("daten.xml"));
    ASSERT_TRUE(WriteWholeFile(file, "alt"));
    // 293515 bytes are far more than the 12288 allowed below, so the write must break off part
    // way, while the three bytes of "alt" were written with no limit set.
    const QByteArray big(293515, 'x');
    QString reason;
    // Starts as true, so that only the call itself can turn it to false.
    bool written = true;
    {
        // The limit lives only in this inner block: reading back and the second, successful write
        // of the same 293515 bytes come after its end.
        testsupport::TFileSizeLimit disk(12288);
        written = WriteWholeFile(file, big, &reason);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(file), QByteArray("alt"));
    EXPECT_TRUE(reason.contains(QStringLiteral("daten.xml"))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("nicht vollständig geschrieben"))) << reason.toStdString();
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("daten.xml")}) << "no temporary file left";

    // With room enough, the whole new content.
    ASSERT_TRUE(WriteWholeFile(file, big, &reason)) << reason.toStdString();
    EXPECT_EQ(ReadAll(file), big);
}

TEST(FileReading, ReadsWhatTheFileHoldsWithinItsLimitAndSaysWhatFailed)
{
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("klein.ini"));
    ASSERT_TRUE(WriteWholeFile(small, "a=1"));
    const QString full = dir.filePath(QStringLiteral("voll.ini"));
    ASSERT_TRUE(WriteWholeFile(full, QByteArray(100000, 'x')));
    const struct {
        const char* Name;
        QString File;
        // The limit is inclusive: 100000 bytes pass at 100000 and are refused at 99999. The vast
        // one casts 1 to qint64 before shifting, because a shift by 50 does not fit a 32-bit int.
        qint64 Limit;
        bool Read;
        QByteArray Bytes;
        const char* Reason; // a part of the reason when refused
        const char* NotInReason;
    } cases[] = {
        // A limit far beyond what the file holds sets nothing aside for it.
        {"three bytes under a vast limit", small, qint64(1) << 50, true, "a=1", "", ""},
        {"exactly the limit", full, 100000, true, QByteArray(100000, 'x'), "", ""},
        {"one byte over the limit", full, 99999, false, {}, "größer als 99999 Bytes", ""},
        // Opens as a plain file, but every read fails: said as a failed read, not as a size.
        {"a read that fails", QStringLiteral("/proc/self/mem"), 1 << 20, false, {}, "nicht gelesen", "größer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Filled beforehand, so that a refused read has to empty the buffer and not merely leave
        // it alone.
        QByteArray bytes("vorher");
        QString reason;
        EXPECT_EQ(ReadRegularFile(c.File, c.Limit, bytes, &reason), c.Read) << reason.toStdString();
        EXPECT_EQ(bytes, c.Bytes);
        if (!c.Read) {
            EXPECT_TRUE(reason.contains(QString::fromUtf8(c.Reason))) << reason.toStdString();
            // Rows without a forbidden text must skip this check, because every string contains
            // the empty one and the expectation would fail.
            if (*c.NotInReason) {
                EXPECT_FALSE(reason.contains(QString::fromUtf8(c.NotInReason))) << reason.toStdString();
            }
        }
    }
}

TEST(FileWriting, AMissingFolderIsSaidInWords)
{
    QTemporaryDir dir;
    QString reason;
    // The folder "fehlt" is never created, so this also holds WriteWholeFile to not creating
    // parent folders itself.
    EXPECT_FALSE(WriteWholeFile(dir.filePath(QStringLiteral("fehlt/x.txt")), "x", &reason));
    EXPECT_TRUE(reason.startsWith(QStringLiteral("Die Datei \""))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("angelegt"))) << reason.toStdString();
}

TEST(FileWriting, AnXmlExportCutShortIsAFailure)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("export.kvrxml"));
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("project"));
    doc.appendChild(root);
    // The name alone takes at least 29 characters per room, so 3000 rooms give over 87000 bytes,
    // well beyond the 12288 allowed.
    for (int i = 0; i < 3000; ++i) {
        QDomElement room = doc.createElement(QStringLiteral("room"));
        room.setAttribute(QStringLiteral("name"), QStringLiteral("Raum %1 mit einem langen Namen").arg(i));
        root.appendChild(room);
    }
    QString reason;
    bool saved = true;
    {
        testsupport::TFileSizeLimit disk(12288);
        saved = TKVRXmlUtils::SaveFormatted(doc, file, &reason);
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(reason.isEmpty());
    // No former file exists here, so after the failure neither the target nor a partial file may
    // be in the folder.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(FilesIn(dir.path()).isEmpty());
}

} // namespace
