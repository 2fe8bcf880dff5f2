/*
 * Reads and edits INI text as a list of lines. A call of TIniFile that needs the file loads it
 * anew through TIniText::Load, finds the section header and then the key among the lines; a change
 * goes back through Save, which writes the whole text. Nothing parsed is kept between calls, so
 * the object holds just the file name. The typed reads and writes go through ReadString and
 * WriteString. Comments, blank lines and lines that cannot be parsed travel along with their text
 * unchanged.
 */
#include "IniFile.h"

#include "FileWriting.h"
#include "Numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <atomic>
#include <optional>
#include <vector>

namespace environment {

namespace {

std::atomic<quint64> NameComparisons{0};

/// A section or key name as the duplicate checks tell names apart: without regard to case. Each
/// comparison is counted (IniNameComparisons), so that a test sees a check's work grow with the
/// names and not with their square.
struct TFoldedName {
    QString Folded;
    explicit TFoldedName(const QString& name) : Folded(name.toCaseFolded()) {}
    friend bool operator==(const TFoldedName& a, const TFoldedName& b)
    {
        // Relaxed order is enough, since the count guards no other data.
        NameComparisons.fetch_add(1, std::memory_order_relaxed);
        return a.Folded == b.Folded;
    }
};

// Hashes the folded text, so that names equal under operator== also have equal hashes, as QSet
// requires.
size_t qHash(const TFoldedName& name, size_t seed = 0) noexcept
{
    return qHash(name.Folded, seed);
}

/// The names met so far; true for a name not met before.
class TFirstNames {
public:
    bool Add(const QString& name)
    {
        const TFoldedName folded(name);
        if (FSeen.contains(folded))
            return false;
        FSeen.insert(folded);
        return true;
    }

private:
    QSet<TFoldedName> FSeen;
};

enum class TLineKind { Other, Section, Key };

struct TLine {
    // The line without its line break. Save writes this text and not Name or Value, so a line that
    // is not changed keeps its blanks and quotes.
    QString Text;
    TLineKind Kind = TLineKind::Other;
    QString Name;  // section name or key
    QString Value; // key lines only, as read
};

/// Larger settings files are not read (and not written over).
constexpr qint64 MaxIniSize = 16 * 1024 * 1024;

/// The whole file as lines; written back as a whole after a change.
struct TIniText {
    std::vector<TLine> Lines;
    // Also the line ending of a new file and of one that holds no CR LF.
    QString Eol = QStringLiteral("\n");
    bool Refused = false; // something stands at the name that is not read: never written over

    // Sorts a line by its first non-blank character. The first "=" splits a key line, so "a=b=c"
    // gives the key "a" with the value "b=c". A line without "=", or with nothing before it, stays
    // Other and is invisible to the lookups.
    static TLine ParseLine(const QString& text)
    {
        TLine line{text, TLineKind::Other, {}, {}};
        const QString t = text.trimmed();
        if (t.startsWith(u'[')) {
            const qsizetype close = t.lastIndexOf(u']');
            // The last "]" ends the name, so text behind it is ignored; when it is missing, the
            // rest of the line is the name.
            line.Kind = TLineKind::Section;
            line.Name = (close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed();
        } else if (!t.startsWith(u';')) {
            const qsizetype eq = t.indexOf(u'=');
            if (eq > 0) {
                line.Kind = TLineKind::Key;
                line.Name = t.left(eq).trimmed();
                line.Value = t.mid(eq + 1).trimmed();
            }
        }
        return line;
    }

    static TIniText Load(const QString& fileName)
    {
        TIniText ini;
        // Only a regular file of sensible size: a pipe would hang the read, a link to a device
        // would never end.
        const QFileInfo info(fileName);
        // A link whose target is missing does not exist for QFileInfo. It goes on to the read
        // instead of passing for an empty file.
        if (!info.exists() && !info.isSymLink())
            return ini;
        QByteArray bytes;
        if (!ReadRegularFile(fileName, MaxIniSize, bytes)) {
            ini.Refused = true;
            return ini;
        }
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8(bytes);
        // Latin-1 has a character for each byte value, so this second decoding cannot fail.
        if (utf8.hasError())
            text = QString::fromLatin1(bytes);
        // A byte order mark is not trimmed as a blank; left in front, it would hide the "[" of a
        // header on the first line.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        // A single CR LF decides for the whole file: the line ends are cut off below and Save puts
        // Eol behind each line.
        if (text.contains(QStringLiteral("\r\n")))
            ini.Eol = QStringLiteral("\r\n");
        QStringList lines = text.split(u'\n');
        // Text ending in a line break leaves an empty last piece. "a", line break gives "a" and
        // "", and keeping the "" would add a blank line at each save.
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        for (QString& l : lines) {
            if (l.endsWith(u'\r'))
                l.chop(1);
            ini.Lines.push_back(ParseLine(l));
        }
        return ini;
    }

    bool Save(const QString& fileName) const
    {
        // After a refused load Lines lacks the content that stands in the file, so saving would
        // replace it with the new lines alone.
        if (Refused)
            return false;
        QString text;
        for (const TLine& l : Lines)
            text += l.Text + Eol;
        return WriteWholeFile(fileName, text.toUtf8());
    }

    /// Index of the first header of the section, or -1.
    qsizetype FindSection(const QString& section) const
    {
        for (size_t i = 0; i < Lines.size(); ++i)
            if (Lines[i].Kind == TLineKind::Section && Lines[i].Name.compare(section, Qt::CaseInsensitive) == 0)
                return static_cast<qsizetype>(i);
        return -1;
    }

    /// One past the last line of the section that starts at header.
    qsizetype SectionEnd(qsizetype header) const
    {
        qsizetype i = header + 1;
        while (i < static_cast<qsizetype>(Lines.size()) && Lines[i].Kind != TLineKind::Section)
            ++i;
        return i;
    }

    /// Index of the first line of the key in the section, or -1.
    qsizetype FindKey(qsizetype header, const QString& key) const
    {
        // Takes the -1 of FindSection as it comes, so callers can nest the two calls without a
        // check between them.
        if (header < 0)
            return -1;
        // The search ends at the next header; keys below a later header of the same name are not
        // found.
        const qsizetype end = SectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i)
            if (Lines[i].Kind == TLineKind::Key && Lines[i].Name.compare(key, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    /// The key lines of a section (first occurrence of each key).
    std::vector<const TLine*> Keys(const QString& section) const
    {
        // The pointers lead into Lines: they hold only while this object lives and its lines are
        // not added to or erased.
        std::vector<const TLine*> keys;
        const qsizetype header = FindSection(section);
        if (header < 0)
            return keys;
        const qsizetype end = SectionEnd(header);
        TFirstNames seen;
        for (qsizetype i = header + 1; i < end; ++i)
            if (Lines[i].Kind == TLineKind::Key && seen.Add(Lines[i].Name))
                keys.push_back(&Lines[i]);
        return keys;
    }
};

} // namespace

QString IniUnquoted(const QString& value)
{
    // The length check keeps a lone quote from serving as its own partner. Two quotes with nothing
    // between give an empty text, and of nested pairs just the outer one is removed.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

namespace {

bool IsStorableSection(const QString& section)
{
    // A line break would put the rest of the name on a line of its own, where it could be read as
    // a key or a header.
    return !section.trimmed().isEmpty() && !section.contains(u']') && !section.contains(u'\n')
        && !section.contains(u'\r');
}

bool IsStorableKey(const QString& key)
{
    // Tested in the trimmed form that WriteString stores. A leading "[" or ";" would be read back
    // as a header or a comment, and a "=" would end the key too early.
    const QString k = key.trimmed();
    return !k.isEmpty() && !k.contains(u'=') && !k.contains(u'\n') && !k.contains(u'\r')
        && !k.startsWith(u'[') && !k.startsWith(u';');
}

} // namespace

QString IniLineValue(const QString& value)
{
    QString v = value;
    // CR LF is replaced before the single characters, so that it becomes one blank and not two.
    return v.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
}

bool IsStorableIniName(const QString& section, const QString& key)
{
    return IsStorableSection(section) && IsStorableKey(key);
}

std::optional<int> ParseIniInteger(const QString& text)
{
    bool ok = false;
    int value = 0;
    // A prefix counts only with something behind it: "0x1F" and "$1F" give 31, while "0x" alone
    // falls to the decimal branch and fails. Numbers beyond the range of int fail as well.
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X'))
        value = text.mid(2).toInt(&ok, 16);
    else if (text.size() > 1 && text[0] == u'$')
        value = text.mid(1).toInt(&ok, 16);
    else
        value = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

quint64 IniNameComparisons()
{
    return NameComparisons.load(std::memory_order_relaxed);
}

TIniFile::TIniFile(QString fileName) : FFileName(std::move(fileName)) {}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const TIniText ini = TIniText::Load(FFileName);
    const qsizetype i = ini.FindKey(ini.FindSection(section), key);
    // A key that is present with an empty value gives the empty text, not the default. The default
    // is returned as it is, without taking quotes off.
    return i < 0 ? defaultValue : IniUnquoted(ini.Lines[i].Value);
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    if (!IsStorableIniName(section, key))
        return false;
    const QString v = IniLineValue(value);

    TIniText ini = TIniText::Load(FFileName);
    const qsizetype header = ini.FindSection(section);
    const qsizetype existing = ini.FindKey(header, key);
    if (existing >= 0) {
        // The key keeps the spelling it has in the file, whatever case the caller uses.
        const QString text = ini.Lines[existing].Name + u'=' + v;
        // An unchanged line costs no rewrite. The file is asked for again because it may have gone
        // since the load; then it is written anew.
        if (text == ini.Lines[existing].Text && QFile::exists(FFileName))
            return true;
        // Parsed again so that Text, Name and Value of the line agree.
        ini.Lines[existing] = TIniText::ParseLine(text);
    } else if (header < 0) {
        // A new section goes to the end of the file, with its first key directly below.
        ini.Lines.push_back(TIniText::ParseLine(u'[' + section.trimmed() + u']'));
        ini.Lines.push_back(TIniText::ParseLine(key.trimmed() + u'=' + v));
    } else {
        // After the section's last non-blank line, so blank lines that separate sections stay put.
        qsizetype at = ini.SectionEnd(header);
        // The bound keeps the key below its header when the section holds nothing but blank lines.
        while (at > header + 1 && ini.Lines[at - 1].Text.trimmed().isEmpty())
            --at;
        ini.Lines.insert(ini.Lines.begin() + at, TIniText::ParseLine(key.trimmed() + u'=' + v));
    }
    return ini.Save(FFileName);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    // The empty default cannot be parsed as a number, so a missing key and a malformed one both
    // end at defaultValue.
    return ParseIniInteger(ReadString(section, key, QString())).value_or(defaultValue);
}

bool TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // Words such as "true" are not integers and therefore give the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const
{
    return StrToFloatEnUSDef(ReadString(section, key, QString()), defaultValue);
}

bool TIniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    return WriteString(section, key, FloatToStrEnUS(value));
}

bool TIniFile::SectionExists(const QString& section) const
{
    return !TIniText::Load(FFileName).Keys(section).empty();
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    const TIniText ini = TIniText::Load(FFileName);
    return ini.FindKey(ini.FindSection(section), key) >= 0;
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    QStringList names;
    const TIniText ini = TIniText::Load(FFileName);
    for (const TLine* k : ini.Keys(section))
        names << k->Name;
    return names;
}

QStringList TIniFile::ReadSections() const
{
    QStringList names;
    TFirstNames seen;
    const TIniText ini = TIniText::Load(FFileName);
    for (const TLine& l : ini.Lines)
        if (l.Kind == TLineKind::Section && seen.Add(l.Name))
            names << l.Name;
    return names;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const
{
    QStringList lines;
    const TIniText ini = TIniText::Load(FFileName);
    for (const TLine* k : ini.Keys(section))
        lines << k->Name + u'=' + IniUnquoted(k->Value);
    return lines;
}

bool TIniFile::EraseSection(const QString& section)
{
    TIniText ini = TIniText::Load(FFileName);
    bool changed = false;
    // Repeated until no header of this name is left: otherwise a second block of the same name
    // would become the first, and its keys would be read from then on.
    for (qsizetype header = ini.FindSection(section); header >= 0; header = ini.FindSection(section)) {
        // Comments and blank lines up to the next header go too.
        ini.Lines.erase(ini.Lines.begin() + header, ini.Lines.begin() + ini.SectionEnd(header));
        changed = true;
    }
    return !changed || ini.Save(FFileName);
}

bool TIniFile::DeleteKey(const QString& section, const QString& key)
{
    TIniText ini = TIniText::Load(FFileName);
    const qsizetype i = ini.FindKey(ini.FindSection(section), key);
    if (i < 0)
        return true;
    // A later line with the same key in this section, hidden until now, becomes the one that is
    // read.
    ini.Lines.erase(ini.Lines.begin() + i);
    return ini.Save(FFileName);
}

} // namespace environment
