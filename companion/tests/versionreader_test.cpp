// The version readers on version blocks and program files built here byte by byte.

#include "VersionReader.h"

#include "frmMeldungI18N.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace companion;

namespace {

// --- a writer of version blocks in the wide layout (independent of the reader) ----------------------

void Pad4(QByteArray& b)
{
    // Padding goes by the size of the buffer, so it gives the right alignment only while the
    // buffer itself will start on a multiple of four in the finished block.
    while (b.size() % 4)
        b.append('\0');
}

// Overwrites two bytes in place and does not grow the array, so offset + 2 must lie within it.
void PutU16(QByteArray& b, int offset, quint16 v)
{
    qToLittleEndian(v, b.data() + offset);
}

QByteArray U16(quint16 v)
{
    QByteArray b(2, '\0');
    PutU16(b, 0, v);
    return b;
}

QByteArray U32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// UTF-16 in little endian order with the closing zero, so n code units take 2 * (n + 1) bytes.
QByteArray Wide(const QString& text)
{
    QByteArray b;
    for (QChar c : text)
        b += U16(c.unicode());
    return b + U16(0);
}

// One entry: length, value length, type, key, value, children.
QByteArray Entry(const QString& key, int type, int valueLength, const QByteArray& value, const QByteArray& children = {})
{
    // The length goes in as 0 and is patched at the end, once value and children are in place. The
    // header words take 6 bytes; the key "FileVersion" with its zero adds 24, and Pad4 brings
    // these 30 up to 32, where the value begins.
    QByteArray b = U16(0) + U16(valueLength) + U16(type) + Wide(key);
    Pad4(b);
    b += value;
    // Without children the entry ends right after its value and its length leaves out any padding.
    // Callers put Aligned around an entry that a sibling may follow.
    if (!children.isEmpty())
        Pad4(b);
    b += children;
    // The length field has 16 bits, so an entry built here must stay below 65536 bytes.
    PutU16(b, 0, static_cast<quint16>(b.size()));
    return b;
}

// A text value states its length in characters with the closing zero, not in bytes:
// "6.1.7600.16385" gives 15, although it fills 30 bytes.
QByteArray Text(const QString& key, const QString& value)
{
    return Entry(key, 1, value.size() + 1, Wide(value));
}

QByteArray Aligned(QByteArray b)
{
    Pad4(b);
    return b;
}

// Thirteen 32-bit fields make the 52 bytes that Block states as the value length of the root. The
// pair ms and ls is written twice, as file version and as product version. The signature is a
// parameter so that InvalidBlocksRaise can pass a wrong one.
QByteArray Fixed(quint32 ms, quint32 ls, quint32 mask, quint32 flags, quint32 type, quint32 subtype,
                 quint32 signature = 0xFEEF04BD)
{
    return U32(signature) + U32(0x10000) + U32(ms) + U32(ls) + U32(ms) + U32(ls) + U32(mask) + U32(flags) +
           U32(0x40004) + U32(type) + U32(subtype) + U32(0) + U32(0);
}

// Builds from the inside out, because each length must cover the finished children. A translation
// holds the language in its low word and the code page in its high word, so 0x04E40407 belongs to
// the table key "040704E4", which names the language first.
QByteArray Block(const QByteArray& fixed, const QList<QPair<QString, QByteArray>>& tables,
                 const QList<quint32>& translations = {0x04E40407})
{
    QByteArray tableBytes;
    for (const auto& [key, strings] : tables)
        tableBytes += Aligned(Entry(key, 1, 0, {}, strings));
    QByteArray translationValue;
    for (quint32 t : translations)
        translationValue += U32(t);
    QByteArray children;
    // With no tables the StringFileInfo entry is left out altogether, which gives the tests a
    // block with only the fixed record and translations.
    if (!tables.isEmpty())
        children += Aligned(Entry(QStringLiteral("StringFileInfo"), 1, 0, {}, tableBytes));
    children += Aligned(Entry(QStringLiteral("VarFileInfo"), 1, 0, {},
                              Entry(QStringLiteral("Translation"), 0, translationValue.size(), translationValue)));
    return Entry(QStringLiteral("VS_VERSION_INFO"), 0, 52, fixed, children);
}

QByteArray GermanStrings()
{
    return Aligned(Text(QStringLiteral("CompanyName"), QStringLiteral("Beispiel GmbH"))) +
           Aligned(Text(QStringLiteral("FileVersion"), QStringLiteral("6.1.7600.16385"))) +
           Aligned(Text(QStringLiteral("LegalCopyright"), QStringLiteral("(c) Beispiel")));
}

// A minimal PE32 file: headers, one section ".rsrc" at RVA 0x1000 holding the version resource.
QByteArray ProgramFile(const QByteArray& version)
{
    // Headers fill the first 0x200 bytes and the section data is appended behind them, so the raw
    // pointer of the section below must also be 0x200.
    QByteArray file(0x200, '\0');
    file[0] = 'M';
    file[1] = 'Z';
    // The field at 0x3C gives the offset of the PE signature. The COFF header follows its four
    // bytes at 0x84, and the optional header comes 20 bytes after that.
    qToLittleEndian<quint32>(0x80, file.data() + 0x3C);
    file.replace(0x80, 4, QByteArray("PE\0\0", 4));
    const int coff = 0x84;
    qToLittleEndian<quint16>(0x14C, file.data() + coff);     // machine
    qToLittleEndian<quint16>(1, file.data() + coff + 2);     // one section
    qToLittleEndian<quint16>(224, file.data() + coff + 16);  // optional header size
    const int optional = coff + 20;
    qToLittleEndian<quint16>(0x10B, file.data() + optional);
    qToLittleEndian<quint32>(16, file.data() + optional + 92);        // data directories
    // The directory table of a PE32 optional header starts at offset 96 with 8 bytes per entry;
    // the resource entry has index 2, hence + 16. Its size field stays 0.
    qToLittleEndian<quint32>(0x1000, file.data() + optional + 96 + 16); // resource RVA
    const int section = optional + 224;
    file.replace(section, 5, ".rsrc");
    // Resource tree: type 16 -> name 1 -> language 0x407 -> data.
    QByteArray rsrc;
    // One directory level: a header of 16 bytes with no named and one numbered entry, then that
    // entry, 24 bytes in all. The levels therefore start at 0, 24 and 48, and the data entry at
    // 72.
    auto directory = [](quint32 id, quint32 target) {
        return U32(0) + U32(0) + U16(0) + U16(0) + U16(0) + U16(1) + U32(id) + U32(target);
    };
    // The high bit says that the target is another directory; the remaining bits are its offset
    // from the start of the section.
    rsrc += directory(16, 0x80000000u | 24);
    rsrc += directory(1, 0x80000000u | 48);
    // Without the high bit the target is a data entry.
    rsrc += directory(0x407, 72);
    // The data entry holds an RVA, not an offset in the section: 0x1000 for the section plus 88
    // for the three directories and this entry of 16 bytes.
    rsrc += U32(0x1000 + 88) + U32(version.size()) + U32(0) + U32(0);
    rsrc += version;
    qToLittleEndian<quint32>(rsrc.size(), file.data() + section + 8);   // virtual size
    qToLittleEndian<quint32>(0x1000, file.data() + section + 12);       // virtual address
    qToLittleEndian<quint32>(rsrc.size(), file.data() + section + 16);  // raw size
    qToLittleEndian<quint32>(0x200, file.data() + section + 20);        // raw pointer
    return file + rsrc;
}

class VersionReaderTest : public ::testing::Test {
protected:
    // The file is closed when the QFile goes out of scope, so the content is on disk before the
    // path is used. A second call with the same name replaces the content.
    QString Write(const QString& name, const QByteArray& content)
    {
        const QString path = Dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    QTemporaryDir Dir;
    // Collects the messages raised during a test in Requests, so a test can check both that one
    // came and that none did.
    environment::TRecordingMessageDialogs Dialogs;
};

} // namespace

// The block names two translations but has one table, which shows that TableTranslations comes
// from the table keys and Translations from the VarFileInfo entry. An index without a string in
// the table, here 1, gives an empty text, while 0 and 13 are out of range and throw.
TEST_F(VersionReaderTest, StringTablesTranslationsAndValues)
{
    const TFileVersionInfo info = TFileVersionInfo::FromBlock(
        Block(Fixed(0x60001, 0x1DB04001, 0, 0, 2, 0), {{QStringLiteral("040704E4"), GermanStrings()}}, {0x04E40407, 0x04B00409}));
    EXPECT_EQ(info.TableTranslations(), QList<quint32>{0x04E40407u});
    EXPECT_EQ(info.Translations(), (QList<quint32>{0x04E40407u, 0x04B00409u}));
    EXPECT_EQ(info.GetValues(), (QStringList{QStringLiteral("CompanyName=Beispiel GmbH"),
                                             QStringLiteral("FileVersion=6.1.7600.16385"),
                                             QStringLiteral("LegalCopyright=(c) Beispiel")}));
    EXPECT_EQ(info.GetValue(2), QStringLiteral("Beispiel GmbH"));
    EXPECT_EQ(info.GetValue(4), QStringLiteral("6.1.7600.16385"));
    EXPECT_EQ(info.GetValue(6), QStringLiteral("(c) Beispiel"));
    EXPECT_EQ(info.GetValue(1), QString());
    EXPECT_THROW(info.GetValue(13), std::out_of_range);
    EXPECT_THROW(info.GetValue(0), std::out_of_range);
}

// Entries of type 0 are shown as hexadecimal with as many bytes as the value length states: 34 12
// with length 2 gives $1234, and 0A with length 1 gives $0A. The bytes behind them are padding and
// must not show. The table key is the longer spelling with 0x prefixes.
TEST_F(VersionReaderTest, BinaryValuesAndTableKeys)
{
    const QByteArray strings = Aligned(Entry(QStringLiteral("Build"), 0, 2, QByteArray::fromHex("34120000"))) +
                               Aligned(Entry(QStringLiteral("One"), 0, 1, QByteArray::fromHex("0A000000")));
    const TFileVersionInfo info = TFileVersionInfo::FromBlock(
        Block(Fixed(0, 0, 0, 0, 1, 0), {{QStringLiteral("0x0409 0x04B0"), strings}}));
    EXPECT_EQ(info.GetValues(), (QStringList{QStringLiteral("Build=$1234"), QStringLiteral("One=$0A")}));
    EXPECT_EQ(info.TableTranslations(), QList<quint32>{0x04B00409u});
}

// Six flag bits are set, but the mask 0x15 admits only bits 0, 2 and 4. A flag counts when it is
// set in both.
TEST_F(VersionReaderTest, FileFlagsNeedTheMask)
{
    const TFileVersionInfo info = TFileVersionInfo::FromBlock(Block(Fixed(0, 0, 0x15, 0x3F, 1, 0), {}));
    EXPECT_TRUE(info.HasFlag(TFileVersionInfo::ffDebug));
    EXPECT_TRUE(info.HasFlag(TFileVersionInfo::ffPatched));
    EXPECT_TRUE(info.HasFlag(TFileVersionInfo::ffInfoInferred));
    EXPECT_FALSE(info.HasFlag(TFileVersionInfo::ffPreRelease));
    EXPECT_FALSE(info.HasFlag(TFileVersionInfo::ffPrivateBuild));
    EXPECT_FALSE(info.HasFlag(TFileVersionInfo::ffSpecialBuild));
}

TEST_F(VersionReaderTest, InvalidBlocksRaise)
{
    const QByteArray good = Block(Fixed(0, 0, 0, 0, 1, 0), {{QStringLiteral("040704E4"), GermanStrings()}});
    QByteArray wrongKey = good;
    // The last letter O becomes the digit 0, which keeps the length, so nothing but the key
    // differs.
    wrongKey.replace(Wide(QStringLiteral("VS_VERSION_INFO")), Wide(QStringLiteral("VS_VERSION_INF0")));
    QByteArray wrongType = good;
    // The type word stands directly before the key, so two bytes back from the key is where it
    // begins.
    const int typeAt = good.indexOf(Wide(QStringLiteral("CompanyName"))) - 2;
    PutU16(wrongType, typeAt, 7);
    QByteArray tooLong = good;
    // The root claims 100 bytes more than the array holds.
    PutU16(tooLong, 0, static_cast<quint16>(good.size() + 100));
    const struct {
        const char* Name;
        QByteArray Block;
    } cases[] = {
        {"root key", wrongKey},
        {"signature", Block(Fixed(0, 0, 0, 0, 1, 0, 0x12345678), {})},
        {"table key of seven digits", Block(Fixed(0, 0, 0, 0, 1, 0), {{QStringLiteral("040704E"), GermanStrings()}})},
        {"value type", wrongType},
        {"length beyond the block", tooLong},
        {"cut short", good.left(70)},
        {"empty", QByteArray()},
    };
    for (const auto& c : cases) {
        // Caught by hand instead of with EXPECT_THROW, because the text of the error is compared
        // too and a failure should name its case.
        try {
            TFileVersionInfo::FromBlock(c.Block);
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const EFileVersionInfoError& e) {
            EXPECT_STREQ(e.what(), "File contains no version information") << c.Name;
        }
    }
    // The unchanged block must pass, or the cases derived from it would prove nothing.
    EXPECT_NO_THROW(TFileVersionInfo::FromBlock(good));
}

TEST_F(VersionReaderTest, EightBitLayout)
{
    // Header words, 8-bit key, the fixed record; one table with one 8-bit string.
    auto entry = [](const QByteArray& key, int valueLength, const QByteArray& value, const QByteArray& children) {
        // This layout has no type word: the key starts after 4 bytes instead of 6 and has one byte
        // per character. The value length of a text counts the closing zero, 6 for "2.0.1".
        QByteArray b = U16(0) + U16(valueLength) + key + QByteArray(1, '\0');
        Pad4(b);
        b += value;
        Pad4(b);
        b += children;
        PutU16(b, 0, static_cast<quint16>(b.size()));
        return b;
    };
    const QByteArray value = entry("FileVersion", 6, QByteArray("2.0.1\0", 6), {});
    const QByteArray table = entry("040704E4", 0, {}, Aligned(value));
    const QByteArray block = entry("VS_VERSION_INFO", 52, Fixed(0, 0, 0, 0, 1, 0),
                                   Aligned(entry("StringFileInfo", 0, {}, Aligned(table))));
    const TFileVersionInfo info = TFileVersionInfo::FromBlock(block);
    EXPECT_EQ(info.GetValue(4), QStringLiteral("2.0.1"));
    EXPECT_EQ(info.TableTranslations(), QList<quint32>{0x04E40407u});
}

// The subtype matters for drivers, fonts and type 5. An unlisted driver or font subtype gives an
// empty text, as does type 6, whereas type 0 gives "Unknown". Type 5 prints its subtype with eight
// hexadecimal digits, so 0x2A becomes 0000002A.
TEST_F(VersionReaderTest, FileTypeTexts)
{
    const struct {
        quint32 Type, Subtype;
        const char* Text;
    } cases[] = {
        {0, 0, "Unknown"},         {1, 0, "Application"},     {2, 0, "DLL"},
        {3, 0, "Unknown Driver"},  {3, 8, "InstallableDriver"}, {3, 10, "Communications Driver"},
        {3, 11, ""},               {4, 3, "Truetype Font"},    {4, 4, ""},
        {5, 0x2A, "Virtual Defice Identifier = 0000002A"},   {6, 0, ""},
        {7, 0, "Static-link Library"},
    };
    for (const auto& c : cases) {
        TFixedFileInfo fixed;
        fixed.FileType = c.Type;
        fixed.FileSubtype = c.Subtype;
        EXPECT_EQ(FileTypeText(fixed), QString::fromLatin1(c.Text)) << c.Type << "/" << c.Subtype;
    }
}

TEST_F(VersionReaderTest, GetVersionInfoOfProgramFiles)
{
    TVersionInfo info;
    GetVersionInfo(Dir.filePath(QStringLiteral("missing.dll")), info);
    // A file that does not exist gets this fixed date and raises no error.
    EXPECT_EQ(info.FileDate, QDateTime(QDate(1980, 1, 1), QTime(0, 0)));
    EXPECT_EQ(info.FileVersion, QString());

    // No version resource: only the date.
    const QString plain = Write(QStringLiteral("plain.dll"), QByteArray("not a program"));
    GetVersionInfo(plain, info);
    EXPECT_EQ(info.FileDate, QFileInfo(plain).lastModified());
    EXPECT_EQ(info.FileVersion, QString());
    EXPECT_EQ(info.FileType, QString());

    // The German table gives the strings; flags and type come from the fixed record.
    const QString german = Write(QStringLiteral("rapi.dll"),
                                 ProgramFile(Block(Fixed(0x60001, 0x1DB04001, 0x3F, 0x22, 2, 0),
                                                   {{QStringLiteral("040704E4"), GermanStrings()}})));
    GetVersionInfo(german, info);
    EXPECT_EQ(info.CompanyName, QStringLiteral("Beispiel GmbH"));
    EXPECT_EQ(info.FileVersion, QStringLiteral("6.1.7600.16385"));
    EXPECT_EQ(info.LegalCopyRight, QStringLiteral("(c) Beispiel"));
    EXPECT_EQ(info.FileType, QStringLiteral("DLL"));
    // The flags 0x22 are bits 1 and 5, and the mask 0x3F lets both through.
    EXPECT_TRUE(info.PreRelease);
    EXPECT_TRUE(info.SpecialBuildFlag);
    EXPECT_FALSE(info.Debug);

    // Without the German table the version is formed from the fixed record: 6.1 / 7600.16385.
    const QString english = Write(QStringLiteral("ceutil.dll"),
                                  ProgramFile(Block(Fixed(0x60001, 0x1DB04001, 0, 0, 2, 0),
                                                    {{QStringLiteral("040904B0"), GermanStrings()}})));
    GetVersionInfo(english, info);
    // The same info object still held the name from the German file, so the empty text also shows
    // that each call clears what an earlier one left.
    EXPECT_EQ(info.CompanyName, QString());
    EXPECT_EQ(info.FileVersion, QStringLiteral("6.1.7600.16385"));
    // Each half of the two version numbers is one part: 0x10002 gives 1.2 and 0x30004 gives 3.4.
    const QString noTable = Write(QStringLiteral("bare.dll"), ProgramFile(Block(Fixed(0x10002, 0x30004, 0, 0, 1, 0), {})));
    GetVersionInfo(noTable, info);
    EXPECT_EQ(info.FileVersion, QStringLiteral("1.2.3.4"));
    EXPECT_EQ(info.FileType, QStringLiteral("Application"));
    EXPECT_TRUE(Dialogs.Requests.isEmpty());

    const TFileVersionInfo fromFile(german);
    EXPECT_EQ(fromFile.GetValue(2), QStringLiteral("Beispiel GmbH"));
    // The constructor throws for the file that GetVersionInfo accepted quietly with only a date.
    EXPECT_THROW(TFileVersionInfo{plain}, EFileVersionInfoError);
}

TEST_F(VersionReaderTest, DamagedProgramFilesGiveNoVersion)
{
    const QByteArray good = ProgramFile(Block(Fixed(0x10002, 0x30004, 0, 0, 1, 0), {}));
    QByteArray farHeader = good;
    qToLittleEndian<quint32>(0x7FFFFFF0, farHeader.data() + 0x3C);
    QByteArray farSection = good;
    // This is the raw pointer field, 20 bytes into the section header, so the section data would
    // lie far beyond the end of the file.
    qToLittleEndian<quint32>(0x7FFFFFF0, farSection.data() + 0x84 + 20 + 224 + 20);
    QByteArray loop = good;
    // The name level points back at the type level.
    qToLittleEndian<quint32>(0x80000000u, loop.data() + 0x200 + 16 + 4);
    QByteArray damagedBlock = good;
    // The version block starts 88 bytes into the section, so this hits the sixth character of its
    // root key. The resource is still found, and only reading the block fails.
    qToLittleEndian<quint16>(0xFFFF, damagedBlock.data() + 0x200 + 104);
    // The cut at 0x210 leaves just the 16 header bytes of the first directory, which announces an
    // entry that is not there.
    for (const QByteArray& content : {farHeader, farSection, loop, good.left(0x210)}) {
        const QString path = Write(QStringLiteral("bad.dll"), content);
        EXPECT_TRUE(ReadVersionResource(path).isEmpty());
        TVersionInfo info;
        GetVersionInfo(path, info);
        EXPECT_EQ(info.FileVersion, QString());
    }
    // A resource whose block is damaged: the message, and what could be read stays.
    const QString path = Write(QStringLiteral("badblock.dll"), damagedBlock);
    TVersionInfo info;
    GetVersionInfo(path, info);
    // Exactly one request also shows that the four files above raised no message. ASSERT is needed
    // because the next line reads element 0.
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg, QStringLiteral("Error 2 in getVersionInfo"));
    EXPECT_EQ(info.FileDate, QFileInfo(path).lastModified());
}
