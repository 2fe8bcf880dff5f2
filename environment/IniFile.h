#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace environment {

/// A value as read from an INI file: one pair of enclosing quotes is not part of it.
QString IniUnquoted(const QString& value);
/// A value as an INI file's line holds it: a line break cannot stand in it and becomes a blank.
QString IniLineValue(const QString& value);
/// Whether a section and key can stand in an INI file; a write under other names fails on any file.
bool IsStorableIniName(const QString& section, const QString& key);
/// An integer as an INI file's reader takes it: decimal, or hexadecimal after "0x" or "$".
std::optional<int> ParseIniInteger(const QString& text);

/// For tests: how often two names were compared while telling the keys of a section, or the
/// sections of a file, apart (since the process started). About one comparison a name: a check that
/// compared each name with every earlier one would make a large file take minutes.
quint64 IniNameComparisons();

/// An INI settings file with the semantics of Windows private-profile files.
///
/// - Sections are "[Name]" lines; names may contain blanks and are compared without regard to case.
/// - Keys are compared without regard to case; "key=value", blanks around key and value dropped.
///   A value enclosed in one pair of matching quotes ('...' or "...") is read without them.
/// - Values are stored as they are, without escaping. Line breaks in a written value become blanks,
///   so a value can never add lines (keys or sections) to the file.
/// - Lines starting with ";" are comments. The first occurrence of a section or key wins.
/// - Every write goes straight to disk: the file is read, the one line changed (other lines,
///   comments and order are kept) and the whole file replaced through a temporary file and a
///   rename, so that a crash never leaves a half-written file. A missing file reads as empty.
/// - Files are read as UTF-8; a file that is not valid UTF-8 (written by an older Windows version)
///   is read as Latin-1. Writing uses UTF-8 and keeps the file's line ending (CR LF or LF).
///
/// Reads never fail; writes return false when the file cannot be written (the folder is not
/// created) or when the section or key name cannot be stored (empty, or containing a line break,
/// a "=" in a key, a "]" in a section name).
class TIniFile {
public:
    explicit TIniFile(QString fileName);

    const QString& FileName() const { return FFileName; }

    /// The value of Key in Section, or Default when the key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    bool WriteString(const QString& section, const QString& key, const QString& value);

    /// Decimal integer, or hexadecimal with a "0x" prefix; Default when missing or not a number.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool WriteInteger(const QString& section, const QString& key, int value);

    /// Any non-zero integer is true, 0 false; Default when missing or not an integer.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    /// Writes "1" or "0".
    bool WriteBool(const QString& section, const QString& key, bool value);

    /// A float in US notation; Default when missing, empty or not a number.
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;
    /// Writes the program's general US float text (FloatToStrEnUS).
    bool WriteFloat(const QString& section, const QString& key, double value);

    /// True when the section holds at least one key (an empty section counts as missing).
    bool SectionExists(const QString& section) const;
    /// True when the key is present in the section (also with an empty value).
    bool ValueExists(const QString& section, const QString& key) const;

    /// The key names of a section, in file order.
    QStringList ReadSection(const QString& section) const;
    /// The section names of the file, in file order.
    QStringList ReadSections() const;
    /// The "key=value" lines of a section, in file order (values as ReadString gives them).
    QStringList ReadSectionValues(const QString& section) const;

    /// Removes the section with all its lines. True also when it did not exist.
    bool EraseSection(const QString& section);
    /// Removes one key line. True also when it did not exist.
    bool DeleteKey(const QString& section, const QString& key);

private:
    QString FFileName;
};

} // namespace environment
