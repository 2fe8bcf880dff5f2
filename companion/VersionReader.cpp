/*
 * Turns a program file into version data in two stages. VersionResourceOf follows the executable's
 * headers, section table and resource directories to cut out the raw block; TBlockParser then
 * reads that block as nested entries of key, value and children. Both stages read through TBytes,
 * which throws TInvalidBlock for a position outside the data. ReadVersionResource turns that
 * exception into an empty result and Parse turns it into EFileVersionInfoError. Parse collects
 * tables, translations and flags in one pass, and the accessors only look at what it stored.
 * GetVersionInfo uses the same steps but picks one table and shows a message instead of raising.
 */
#include "VersionReader.h"

#include "frmMeldungI18N.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

namespace companion {

namespace {

const QString NoVersionInformation = QStringLiteral("File contains no version information");
// The order counts twice: GetValue takes its index as position plus one, and GetVersionInfo pairs
// each key with the field at the same position of its own array. Moving a key here means moving it
// there too.
const char* const StandardKeys[12] = {"Comments",         "CompanyName", "FileDescription", "FileVersion",
                                      "InternalName",     "LegalCopyright", "LegalTradeMarks", "OriginalFilename",
                                      "ProductName",      "ProductVersion", "SpecialBuild", "PrivateBuild"};
constexpr quint16 ResourceTypeVersion = 16;

// A block that breaks the layout: parsing stops and the block counts as invalid.
struct TInvalidBlock {};

// Rounds up to a multiple of four: 38 gives 40, 40 stays 40. Offsets count from the start of the
// block, so the alignment is relative to the block and not to memory.
int Align4(int offset)
{
    return (offset + 3) & ~3;
}

// Little-endian reads with every offset checked.
class TBytes {
public:
    // Keeps only a reference, so the byte array must outlive the reader and every parser built on
    // it.
    explicit TBytes(const QByteArray& data) : FData(data) {}
    int Size() const { return static_cast<int>(FData.size()); }
    // The sum is formed in 64 bits, so offsets and sizes taken from 32-bit fields cannot wrap
    // around and pass the check.
    bool Has(qint64 offset, qint64 count) const { return offset >= 0 && count >= 0 && offset + count <= FData.size(); }
    quint16 U16(qint64 offset) const
    {
        if (!Has(offset, 2))
            throw TInvalidBlock{};
        // Raw goes through unsigned char, so a byte of 0x80 or more does not spill sign bits into
        // the upper half. The bytes 0x34 0x12 give 0x1234.
        return static_cast<quint16>(Raw(offset) | Raw(offset + 1) << 8);
    }
    quint32 U32(qint64 offset) const
    {
        if (!Has(offset, 4))
            throw TInvalidBlock{};
        return static_cast<quint32>(U16(offset)) | static_cast<quint32>(U16(offset + 2)) << 16;
    }
    char Byte(qint64 offset) const
    {
        if (!Has(offset, 1))
            throw TInvalidBlock{};
        return FData.at(offset);
    }
    const QByteArray& Data() const { return FData; }

private:
    quint32 Raw(qint64 offset) const { return static_cast<unsigned char>(FData.at(offset)); }

    const QByteArray& FData;
};

// One entry of the version block: header, key, value and the range of its children.
struct TEntry {
    // As stored in the header: characters for text in the wide layout, bytes otherwise. ValueBytes
    // holds the converted size.
    int ValueLength = 0;
    // The narrow layout has no type word, so its entries keep this 1, which stands for text.
    int Type = 1;
    QString Key;
    // This and the other positions count from the start of the block, not from the start of the
    // entry.
    int ValueStart = 0;
    int ValueBytes = 0;
    int ChildrenStart = 0;
    int End = 0;
};

class TBlockParser {
public:
    // In the narrow layout the key starts at byte 4, so this word holds two characters: "VS" reads
    // as 0x5356, far above 1. A block shorter than six bytes throws here already, so the parser
    // has to be built inside the try.
    explicit TBlockParser(const QByteArray& block) : FBytes(block)
    {
        // The wide layout carries a type word (0 or 1) as its third word.
        FWide = FBytes.U16(4) < 2;
    }
    bool Wide() const { return FWide; }

    // The limit is the end of the enclosing entry, or the block size for the root; it keeps a
    // child from claiming bytes of its parent's neighbours.
    TEntry Read(int offset, int limit) const
    {
        TEntry e;
        const int length = FBytes.U16(offset);
        e.ValueLength = FBytes.U16(offset + 2);
        int pos = offset + 4;
        if (FWide) {
            e.Type = FBytes.U16(pos);
            pos += 2;
            // No length is stored for the key. If its closing zero is missing, the loop still
            // ends, because U16 throws at the end of the data.
            for (quint16 c = FBytes.U16(pos); c != 0; c = FBytes.U16(pos)) {
                e.Key += QChar(c);
                pos += 2;
            }
            pos += 2;
        } else {
            for (char c = FBytes.Byte(pos); c != 0; c = FBytes.Byte(pos)) {
                e.Key += QLatin1Char(c);
                ++pos;
            }
            ++pos;
        }
        e.End = offset + length;
        // The length must cover at least the header and the key just read, which also refuses a
        // length of 0. Children relies on this to move forward with each entry.
        if (length < pos - offset || e.End > limit)
            throw TInvalidBlock{};
        // For a wide root "VS_VERSION_INFO", 6 header bytes, 30 for the key and 2 for its zero end
        // at 38. The value then starts at 40, and with 52 bytes the children start at 92.
        e.ValueStart = Align4(pos);
        // Wide text is counted in characters of two bytes: "1.0" with its zero has length 4 and
        // takes 8 bytes.
        e.ValueBytes = FWide && e.Type == 1 ? e.ValueLength * 2 : e.ValueLength;
        // An entry without children may end before the aligned position; the limit to End makes
        // its child range empty instead of reaching into the next entry.
        e.ChildrenStart = std::min(Align4(e.ValueStart + e.ValueBytes), e.End);
        return e;
    }

    // Calls Visit for each child of the entry; Visit answers false to stop.
    void Children(const TEntry& parent, const std::function<bool(const TEntry&)>& visit) const
    {
        int offset = parent.ChildrenStart;
        // Up to three bytes left over count as padding. Four or more must form a valid entry, or
        // Read throws.
        while (offset + 4 <= parent.End) {
            const TEntry child = Read(offset, parent.End);
            if (!visit(child))
                return;
            const int next = Align4(child.End);
            if (next <= offset)
                throw TInvalidBlock{};
            offset = next;
        }
    }

    QString Text(const TEntry& e) const
    {
        QString text;
        // The stored length may reach past the entry, so the text stops at the length, the end of
        // the entry or the first zero, whichever comes first.
        const int end = std::min(e.ValueStart + e.ValueBytes, e.End);
        if (FWide) {
            for (int pos = e.ValueStart; pos + 2 <= end; pos += 2) {
                const quint16 c = FBytes.U16(pos);
                if (c == 0)
                    break;
                text += QChar(c);
            }
        } else {
            for (int pos = e.ValueStart; pos < end; ++pos) {
                const char c = FBytes.Byte(pos);
                if (c == 0)
                    break;
                text += QChar::fromLatin1(c);
            }
        }
        return text;
    }

    const TBytes& Bytes() const { return FBytes; }

private:
    TBytes FBytes;
    bool FWide = true;
};

// Reads 13 words, the 52 bytes that Parse demands as the root's value length before it calls this.
// The words are stored in the order of the fields.
TFixedFileInfo ReadFixed(const TBytes& bytes, int offset)
{
    quint32 words[13];
    for (int i = 0; i < 13; ++i)
        words[i] = bytes.U32(offset + 4 * i);
    TFixedFileInfo f;
    f.Signature = words[0];
    f.StrucVersion = words[1];
    f.FileVersionMS = words[2];
    f.FileVersionLS = words[3];
    f.ProductVersionMS = words[4];
    f.ProductVersionLS = words[5];
    f.FileFlagsMask = words[6];
    f.FileFlags = words[7];
    f.FileOS = words[8];
    f.FileType = words[9];
    f.FileSubtype = words[10];
    f.FileDateMS = words[11];
    f.FileDateLS = words[12];
    return f;
}

bool IsHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

// --- the resource section of a program file -------------------------------------------------------

// Maps an address of the loaded image to its offset in the file; -1 when no section holds it.
qint64 RvaToOffset(const TBytes& pe, qint64 sectionTable, int sectionCount, quint32 rva)
{
    for (int i = 0; i < sectionCount; ++i) {
        const qint64 s = sectionTable + 40LL * i;
        const quint32 virtualSize = pe.U32(s + 8);
        const quint32 virtualAddress = pe.U32(s + 12);
        const quint32 rawSize = pe.U32(s + 16);
        const quint32 rawPointer = pe.U32(s + 20);
        // A section may be larger in memory than in the file, or padded in the file, so the larger
        // size counts. The offset returned can therefore lie behind the end of the file, and
        // callers must still check it.
        const quint32 size = std::max(virtualSize, rawSize);
        // Comparing the distance avoids adding address and size, which could overflow 32 bits.
        // With a section at 0x3000 stored at 0x1A00, the address 0x3010 gives 0x1A10.
        if (rva >= virtualAddress && rva - virtualAddress < size)
            return static_cast<qint64>(rawPointer) + (rva - virtualAddress);
    }
    return -1;
}

// The entry of a resource directory with the id, or its first entry for id -1; -1 when none.
qint64 DirectoryEntry(const TBytes& pe, qint64 directory, int id)
{
    const int named = pe.U16(directory + 12);
    const int ids = pe.U16(directory + 14);
    // Entries with names and entries with ids stand in one array behind the 16-byte directory
    // header, so a single loop covers both.
    for (int i = 0; i < named + ids; ++i) {
        const qint64 entry = directory + 16 + 8LL * i;
        const quint32 name = pe.U32(entry);
        // The high bit marks an entry identified by a name; such an entry cannot match an id, but
        // it can be the first entry that id -1 asks for.
        if (id < 0 || (!(name & 0x80000000u) && name == static_cast<quint32>(id)))
            return entry;
    }
    return -1;
}

QByteArray VersionResourceOf(const QByteArray& file)
{
    const TBytes pe(file);
    if (!pe.Has(0, 64) || file.left(2) != "MZ")
        return {};
    const qint64 header = pe.U32(0x3C);
    // The 24 bytes are the signature and the 20-byte file header behind it. The literal needs its
    // explicit length, as it contains zeros.
    if (!pe.Has(header, 24) || file.mid(header, 4) != QByteArray("PE\0\0", 4))
        return {};
    const int sectionCount = pe.U16(header + 6);
    const int optionalSize = pe.U16(header + 20);
    const qint64 optional = header + 24;
    const quint16 magic = pe.U16(optional);
    // In the 64-bit format (0x20B) the directory table and its count lie 16 bytes further on than
    // in the 32-bit one (0x10B). Other formats are refused just below, together with tables too
    // short to hold the resource entry at index 2.
    const qint64 directories = optional + (magic == 0x20B ? 112 : 96);
    const quint32 directoryCount = pe.U32(optional + (magic == 0x20B ? 108 : 92));
    if ((magic != 0x10B && magic != 0x20B) || directoryCount < 3)
        return {};
    const quint32 resourceRva = pe.U32(directories + 2 * 8);
    if (resourceRva == 0)
        return {};
    const qint64 sectionTable = optional + optionalSize;
    const qint64 base = RvaToOffset(pe, sectionTable, sectionCount, resourceRva);
    if (base < 0)
        return {};
    // Type, name, language: the version's first name and first language.
    qint64 entry = DirectoryEntry(pe, base, ResourceTypeVersion);
    // The first pass goes from the type to its first name, the second from there to the first
    // language. The high bit of the target marks a subdirectory, and its offset counts from base.
    // The fixed depth means that directories pointing at each other cannot cause an endless loop.
    for (int level = 0; level < 2 && entry >= 0; ++level) {
        const quint32 target = pe.U32(entry + 4);
        if (!(target & 0x80000000u))
            return {};
        entry = DirectoryEntry(pe, base + (target & 0x7FFFFFFFu), -1);
    }
    if (entry < 0)
        return {};
    const quint32 dataEntry = pe.U32(entry + 4);
    if (dataEntry & 0x80000000u)
        return {};
    // The data entry is found relative to base, but the address inside it belongs to the loaded
    // image, so it needs its own conversion through the section table.
    const quint32 dataRva = pe.U32(base + dataEntry);
    const quint32 dataSize = pe.U32(base + dataEntry + 4);
    const qint64 data = RvaToOffset(pe, sectionTable, sectionCount, dataRva);
    if (data < 0 || !pe.Has(data, dataSize))
        return {};
    return file.mid(data, dataSize);
}

} // namespace

QString FileTypeText(const TFixedFileInfo& fixed)
{
    static const char* const drivers[] = {"Unknown Driver",  "Printer Driver", "Keyboard Driver",   "Language Driver",
                                          "Display Driver",  "Mouse Driver",   "Network Driver",    "System Driver",
                                          "InstallableDriver", "Sound Driver", "Communications Driver"};
    static const char* const fonts[] = {"Unknown Font", "Raster Font", "Vector Font", "Truetype Font"};
    switch (fixed.FileType) {
    case 0:
        return QStringLiteral("Unknown");
    case 1:
        return QStringLiteral("Application");
    case 2:
        return QStringLiteral("DLL");
    case 3:
        // The subtype is unsigned, so this one comparison keeps the index inside the array; a
        // larger subtype gives an empty text.
        return fixed.FileSubtype <= 10 ? QString::fromLatin1(drivers[fixed.FileSubtype]) : QString();
    case 4:
        return fixed.FileSubtype <= 3 ? QString::fromLatin1(fonts[fixed.FileSubtype]) : QString();
    case 5:
        // toUpper applies to the digits only: a subtype of 0x2a is appended as "0000002A" and the
        // words before it keep their case.
        return QStringLiteral("Virtual Defice Identifier = ") +
               QStringLiteral("%1").arg(fixed.FileSubtype, 8, 16, QLatin1Char('0')).toUpper();
    case 7:
        return QStringLiteral("Static-link Library");
    default:
        return {};
    }
}

QByteArray ReadVersionResource(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A damaged file ends like one without a version resource: callers see an empty block either
    // way.
    try {
        return VersionResourceOf(file.readAll());
    } catch (const TInvalidBlock&) {
        return {};
    }
}

// --- TFileVersionInfo ----------------------------------------------------------------------------------

TFileVersionInfo::TFileVersionInfo(const QString& fileName)
{
    const QByteArray block = ReadVersionResource(fileName);
    if (block.isEmpty())
        throw EFileVersionInfoError(NoVersionInformation.toStdString());
    Parse(block);
}

TFileVersionInfo TFileVersionInfo::FromBlock(const QByteArray& block)
{
    TFileVersionInfo info;
    info.Parse(block);
    return info;
}

// When this throws, the object may be half filled. Both callers let the exception pass, so nobody
// gets to see such an object.
void TFileVersionInfo::Parse(const QByteArray& block)
{
    // The parser refers to FBlock and does not copy it, so the member must be set before the
    // parser is built and stay unchanged while it reads.
    FBlock = block;
    try {
        const TBlockParser parser(FBlock);
        const TEntry root = parser.Read(0, static_cast<int>(FBlock.size()));
        if (root.Key.compare(QLatin1String("VS_VERSION_INFO"), Qt::CaseInsensitive) != 0 || root.ValueLength != 52)
            throw TInvalidBlock{};
        FFixed = ReadFixed(parser.Bytes(), root.ValueStart);
        if (FFixed.Signature != FixedFileInfoSignature)
            throw TInvalidBlock{};
        parser.Children(root, [&](const TEntry& child) {
            if (child.Key == QLatin1String("StringFileInfo")) {
                parser.Children(child, [&](const TEntry& table) {
                    // The key "040704E4" gives language 0x0407 and code page 0x04E4, stored as
                    // 0x04E40407. A "0x" is taken out first, since its 0 would otherwise count as
                    // a ninth digit and the table would be refused.
                    QString digits = table.Key;
                    digits.remove(QStringLiteral("0x"));
                    QString hex;
                    for (QChar c : digits)
                        if (IsHexDigit(c))
                            hex += c;
                    if (hex.size() != 8 || table.ValueLength != 0)
                        throw TInvalidBlock{};
                    const quint32 language = hex.left(4).toUInt(nullptr, 16);
                    const quint32 codePage = hex.mid(4).toUInt(nullptr, 16);
                    // Taken before the append, so it is the position of this table's translation;
                    // each value below is stored with it.
                    const int index = static_cast<int>(FTableTranslations.size());
                    FTableTranslations << (codePage << 16 | language);
                    parser.Children(table, [&](const TEntry& value) {
                        QString text;
                        // Narrow entries are read as text without a look at the type. In the wide
                        // layout a type other than 0 or 1 makes the whole block invalid.
                        if (!parser.Wide() || value.Type == 1) {
                            text = parser.Text(value);
                        } else if (value.Type == 0) {
                            // Short binary values become hexadecimal text: four bytes holding 0x1F
                            // give "$0000001F". Other lengths are read as text.
                            if (value.ValueLength >= 1 && value.ValueLength <= 4) {
                                const quint32 word = parser.Bytes().U32(value.ValueStart);
                                text = QLatin1Char('$') + QStringLiteral("%1")
                                                              .arg(word, value.ValueLength * 2, 16, QLatin1Char('0'))
                                                              .toUpper();
                            } else {
                                text = parser.Text(value);
                            }
                        } else {
                            throw TInvalidBlock{};
                        }
                        FAllValues << qMakePair(index, value.Key + QLatin1Char('=') + text);
                        return true;
                    });
                    return true;
                });
                return true;
            }
            if (child.Key == QLatin1String("VarFileInfo")) {
                parser.Children(child, [&](const TEntry& var) {
                    if (var.Key == QLatin1String("Translation"))
                        for (int i = 0; i < var.ValueLength / 4; ++i)
                            FTranslations << parser.Bytes().U32(var.ValueStart + 4 * i);
                    return true;
                });
                return true;
            }
            // An unknown child ends the walk without an error; what was collected before it is
            // kept, and children behind it are not read.
            return false;
        });
    } catch (const TInvalidBlock&) {
        throw EFileVersionInfoError(NoVersionInformation.toStdString());
    }
    const quint32 flags = FFixed.FileFlags & FFixed.FileFlagsMask;
    // Indexed by TFileFlag, whose order differs from that of the bits in the record. Flags 0x22
    // under mask 0x3F set bits 3 (ffPreRelease) and 5 (ffSpecialBuild), so FFlags becomes 0x28.
    const quint32 bits[] = {1, 16, 4, 2, 8, 32};
    for (int f = ffDebug; f <= ffSpecialBuild; ++f)
        if (flags & bits[f])
            FFlags |= 1u << f;
    // The first table in the block becomes the current one; a block without tables leaves
    // FCurrentValues empty.
    FCurrentTable = 0;
    for (const auto& [table, entry] : FAllValues)
        if (table == FCurrentTable)
            FCurrentValues << entry;
}

bool TFileVersionInfo::HasFlag(TFileFlag flag) const
{
    return FFlags & (1u << flag);
}

QString TFileVersionInfo::GetValue(int index) const
{
    if (index < 1 || index > 12)
        throw std::out_of_range("range error");
    // The equals sign belongs to the prefix, so a longer key that merely begins with the same name
    // does not match.
    const QString prefix = QString::fromLatin1(StandardKeys[index - 1]) + QLatin1Char('=');
    for (const QString& entry : FCurrentValues)
        if (entry.startsWith(prefix))
            return entry.mid(prefix.size());
    return {};
}

// --- GetVersionInfo -----------------------------------------------------------------------------------

void GetVersionInfo(const QString& fileName, TVersionInfo& info)
{
    info = TVersionInfo();
    // Set before the first return, so a path that is no file still leaves a defined date.
    info.FileDate = QDateTime(QDate(1980, 1, 1), QTime(0, 0));
    const QFileInfo file(fileName);
    if (!file.isFile())
        return;
    info.FileDate = file.lastModified();
    const QByteArray block = ReadVersionResource(fileName);
    if (block.isEmpty())
        return;
    try {
        const TFileVersionInfo version = TFileVersionInfo::FromBlock(block);
        // Gives -1 when the block has no such table. No entry carries that index, so the text
        // fields then stay empty while flags and file type are still filled.
        const int german = static_cast<int>(version.TableTranslations().indexOf(0x04E40407u));
        // Must follow the order of StandardKeys, which differs from the order of the fields in
        // TVersionInfo.
        QString* fields[12] = {&info.Comments,     &info.CompanyName,    &info.FileDescription,  &info.FileVersion,
                               &info.InternalName, &info.LegalCopyRight, &info.LegalTradeMarks, &info.OriginalFileName,
                               &info.ProductName,  &info.ProductVersion, &info.SpecialBuild,    &info.PrivateBuild};
        for (const auto& [table, entry] : version.AllValues()) {
            if (table != german)
                continue;
            // Splits at the first equals sign, so the value may contain more of them:
            // "Comments=a=b" gives "a=b".
            const int equals = static_cast<int>(entry.indexOf(QLatin1Char('=')));
            const QString key = entry.left(equals);
            // Keys match regardless of case. The first value that is not empty wins: a later
            // duplicate fills the field only while it is still empty.
            for (int k = 0; k < 12; ++k)
                if (key.compare(QLatin1String(StandardKeys[k]), Qt::CaseInsensitive) == 0 && fields[k]->isEmpty())
                    *fields[k] = entry.mid(equals + 1);
        }
        const TFixedFileInfo& fixed = version.Fixed();
        const quint32 flags = fixed.FileFlags & fixed.FileFlagsMask;
        info.Debug = flags & 1;
        info.PreRelease = flags & 2;
        info.SpecialBuildFlag = flags & 32;
        info.PrivateBuildFlag = flags & 8;
        info.Patched = flags & 4;
        info.InfoInferred = flags & 16;
        info.FileType = FileTypeText(fixed);
        if (info.FileVersion.isEmpty())
            info.FileVersion = QStringLiteral("%1.%2.%3.%4")
                                   .arg(fixed.FileVersionMS >> 16)
                                   .arg(fixed.FileVersionMS & 0xFFFF)
                                   .arg(fixed.FileVersionLS >> 16)
                                   .arg(fixed.FileVersionLS & 0xFFFF);
    } catch (const EFileVersionInfoError&) {
        // FromBlock throws before a text or flag is assigned, so info then holds the file date and
        // otherwise its defaults.
        environment::ShowErrorBox(QStringLiteral("Error 2 in getVersionInfo"));
    }
}

} // namespace companion
