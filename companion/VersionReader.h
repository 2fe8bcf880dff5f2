#pragma once

// Readers of the version resource of a Windows program file: the whole version block, its fixed
// record, its string tables and translations. Nothing of the system's version API is used; the
// block is taken from the file's resource section and parsed here, every offset checked against
// the data, so that a damaged or crafted file gives no version instead of a crash.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace companion {

/// The fixed version record (52 bytes of 32-bit words).
struct TFixedFileInfo {
    quint32 Signature = 0;
    quint32 StrucVersion = 0;
    quint32 FileVersionMS = 0;
    quint32 FileVersionLS = 0;
    quint32 ProductVersionMS = 0;
    quint32 ProductVersionLS = 0;
    quint32 FileFlagsMask = 0;
    quint32 FileFlags = 0;
    quint32 FileOS = 0;
    quint32 FileType = 0;
    quint32 FileSubtype = 0;
    quint32 FileDateMS = 0;
    quint32 FileDateLS = 0;
};

inline constexpr quint32 FixedFileInfoSignature = 0xFEEF04BD;

/// What GetVersionInfo reads of a file.
struct TVersionInfo {
    QDateTime FileDate;
    QString CompanyName;
    QString FileDescription;
    QString FileVersion;
    QString InternalName;
    QString LegalCopyRight;
    QString LegalTradeMarks;
    QString OriginalFileName;
    QString ProductName;
    QString ProductVersion;
    QString Comments;
    QString SpecialBuild;
    QString PrivateBuild;
    QString FileType;
    bool Debug = false;
    bool PreRelease = false;
    bool SpecialBuildFlag = false;
    bool PrivateBuildFlag = false;
    bool Patched = false;
    bool InfoInferred = false;
};

/// The text of the file type and subtype of the fixed record.
QString FileTypeText(const TFixedFileInfo& fixed);

/// The version block of a Windows program file (its version resource); empty when the file has
/// none or is no such file.
QByteArray ReadVersionResource(const QString& fileName);

/// Fills Info from the file: its date (1 January 1980 when unknown), the values of the German
/// string table "040704E4", the flags and file type of the fixed record, and FileVersion from the
/// fixed record when the table has none. Never raises; a damaged resource shows a message and
/// leaves what was read.
void GetVersionInfo(const QString& fileName, TVersionInfo& info);

class EFileVersionInfoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// All string tables, translations and flags of a version block.
class TFileVersionInfo {
public:
    enum TFileFlag { ffDebug, ffInfoInferred, ffPatched, ffPreRelease, ffPrivateBuild, ffSpecialBuild };

    /// Reads the file's version block; raises EFileVersionInfoError "File contains no version
    /// information" when there is none or it is invalid.
    explicit TFileVersionInfo(const QString& fileName);
    /// Parses a version block as it is.
    static TFileVersionInfo FromBlock(const QByteArray& block);

    /// "Name=Value" of every entry of the current string table.
    QStringList GetValues() const { return FCurrentValues; }
    /// The value of a standard key (1 "Comments" .. 12 "PrivateBuild") in the current table, empty
    /// when absent; std::out_of_range for another index.
    QString GetValue(int index) const;

    const TFixedFileInfo& Fixed() const { return FFixed; }
    bool HasFlag(TFileFlag flag) const;
    /// Per string table its translation identifier (code page in the high, language in the low
    /// 16 bits).
    const QList<quint32>& TableTranslations() const { return FTableTranslations; }
    /// The words of the "Translation" value.
    const QList<quint32>& Translations() const { return FTranslations; }
    /// "Name=Value" of every table, each with the index of its table.
    const QList<QPair<int, QString>>& AllValues() const { return FAllValues; }

private:
    TFileVersionInfo() = default;
    void Parse(const QByteArray& block);

    QByteArray FBlock;
    TFixedFileInfo FFixed;
    unsigned FFlags = 0;
    QList<QPair<int, QString>> FAllValues;
    QStringList FCurrentValues;
    QList<quint32> FTableTranslations;
    QList<quint32> FTranslations;
    int FCurrentTable = 0;
};

} // namespace companion
