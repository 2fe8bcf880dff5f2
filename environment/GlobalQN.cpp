/*
 * Keeps program-wide settings (shared folders, settings file path, product catalog name), reads
 * and writes keys of the shared INI file, and derives region names and language-dependent file
 * paths. The folders in SharedFolders must be filled in first, since the INI and help paths are
 * built from them at each call. The INI functions find their file through IniFileFor, and all
 * writes pass through WriteKey with its write-protection check. The stored settings are plain
 * statics without a lock.
 */
#include "GlobalQN.h"

#include "IniFile.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QFile>
#include <QFileInfo>

namespace environment {

namespace {

// Longest text, in characters, that SharedIniReadString takes from a file; the rest is cut off.
constexpr int MaxIniText = 255;

// Abbrev goes into file and folder names; NameText is the number GetText turns into the displayed
// name.
struct TRegion {
    const char* Abbrev;
    int NameText;
};

// Index = region code; entry 0 stands for every code without a region.
constexpr TRegion Regions[] = {
    {"DNA", 5601}, {"AUT", 6158}, {"BAY", 6249}, {"BRE", 6250}, {"HAM", 6251}, {"HES", 6252},
    {"MNZ", 6253}, {"NSA", 6254}, {"NRW", 6255}, {"SXN", 6256}, {"SHO", 6257},
};
constexpr int RegionCount = static_cast<int>(sizeof(Regions) / sizeof(Regions[0]));

// Accepts every code: the table has 11 entries, so 10 gives "SHO", while 11 and above fall back to
// entry 0, "DNA".
const TRegion& RegionOf(std::uint8_t code)
{
    return code < RegionCount ? Regions[code] : Regions[0];
}

QString& SettingsFilePathRef()
{
    static QString path;
    return path;
}

QString& ProductCatalogRef()
{
    static QString name;
    return name;
}

// The file a call works on; empty when there is none (no name and no shared INI folder).
QString IniFileFor(const QString& fileName)
{
    // A given name wins over the shared file. The shared folder may be set with or without its
    // trailing slash.
    if (!fileName.isEmpty())
        return fileName;
    const QString folder = SharedFolders().SharedIniDir;
    if (folder.isEmpty())
        return {};
    return folder.endsWith(QLatin1Char('/')) ? folder + QStringLiteral("Winkvr.ini")
                                             : folder + QStringLiteral("/Winkvr.ini");
}

bool WriteKey(const QString& section, const QString& key, const QString& value, const QString& fileName)
{
    const QString file = IniFileFor(fileName);
    if (file.isEmpty())
        return false;
    // Tested before writing so that the refusal is logged with section and key. A file that does
    // not exist yet passes.
    if (IsFileWriteProtected(file)) {
        Log().Write(3, lkWarning, QStringLiteral("INI-Datei ist schreibgeschützt, nicht geschrieben: ") + file
                                      + QStringLiteral(" [") + section + QStringLiteral("] ") + key);
        return false;
    }
    return TIniFile(file).WriteString(section, key, value);
}

QString WithLanguageSuffix(const QString& fileName, const QString& language)
{
    // The suffix goes before the first dot, not the last: "a.b.txt" with "ENG" becomes
    // "a_ENG.b.txt". Without a dot it goes at the end.
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    const QString suffix = QLatin1Char('_') + language;
    return dot < 0 ? fileName + suffix : fileName.left(dot) + suffix + fileName.mid(dot);
}

} // namespace

TSharedFolders& SharedFolders()
{
    static TSharedFolders folders;
    return folders;
}

QString SettingsFilePath()
{
    return SettingsFilePathRef();
}

void SetSettingsFilePath(const QString& path)
{
    SettingsFilePathRef() = path;
}

QString QNIniPath()
{
    // Unlike in IniFileFor no slash is added here, so IniDateienDir must end with one.
    const QString folder = SharedFolders().IniDateienDir;
    return folder.isEmpty() ? QString() : folder + QStringLiteral("QN.ini");
}

QString ProductCatalogFileName()
{
    return ProductCatalogRef();
}

void SetProductCatalogFileName(const QString& name)
{
    ProductCatalogRef() = name;
}

bool IsFileWriteProtected(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return false;
    // Both tests are needed: root may write to a file even when its owner bit is off, and a file
    // with that bit on may belong to another user.
    return !(QFile::permissions(fileName) & QFileDevice::WriteOwner) || !info.isWritable();
}

void SharedIniReadString(const QString& section, const QString& key, const QString& defaultValue, QString& value,
                         const QString& fileName)
{
    const QString file = IniFileFor(fileName);
    if (file.isEmpty()) {
        // Without a file the value is empty, not defaultValue; the default applies to a file whose
        // key is missing or blank.
        value.clear();
        return;
    }
    value = TIniFile(file).ReadString(section, key, defaultValue).left(MaxIniText);
    // A value of blanks alone counts as missing. The default put in here is not cut to MaxIniText.
    if (value.trimmed().isEmpty())
        value = defaultValue;
}

int SharedIniReadInteger(const QString& section, const QString& key, int defaultValue, const QString& fileName)
{
    const QString file = IniFileFor(fileName);
    // Without a file the result is 1, whatever defaultValue says.
    if (file.isEmpty())
        return 1;
    return TIniFile(file).ReadInteger(section, key, defaultValue);
}

bool SharedIniWriteString(const QString& section, const QString& key, const QString& value, const QString& fileName)
{
    return WriteKey(section, key, value, fileName);
}

bool SharedIniWriteInteger(const QString& section, const QString& key, int value, const QString& fileName)
{
    return WriteKey(section, key, QString::number(value), fileName);
}

bool SharedIniWriteBool(const QString& section, const QString& key, bool value, const QString& fileName)
{
    return WriteKey(section, key, value ? QStringLiteral("1") : QStringLiteral("0"), fileName);
}

void GetTypologyRegionAbbrev(std::uint8_t code, QString& abbrev)
{
    abbrev = QString::fromLatin1(RegionOf(code).Abbrev);
}

void GetTypologyRegionName(std::uint8_t code, QString& name)
{
    name = GetText(RegionOf(code).NameText);
}

std::uint8_t TypologyRegionFromName(const QString& name)
{
    // The name must match exactly what GetText returns at this moment. The search starts at 1
    // because 0 is also the answer for an unknown name.
    for (int code = 1; code < RegionCount; ++code)
        if (GetText(Regions[code].NameText) == name)
            return static_cast<std::uint8_t>(code);
    return 0;
}

void GetTypologyRegionFolder(std::uint8_t code, QString& folder)
{
    // Codes 1 and 2 ("AUT" and "BAY") share the folder of code 8, "NRW"; the others use their own
    // abbreviation.
    if (code == 1 || code == 2)
        folder = QStringLiteral("NRW");
    else
        GetTypologyRegionAbbrev(code, folder);
}

void GetCoatOfArmsFileName(std::uint8_t code, bool small, QString& fileName)
{
    QString abbrev;
    GetTypologyRegionAbbrev(code, abbrev);
    if (small) {
        fileName = QStringLiteral("Wappen") + abbrev + QStringLiteral("w.bmp");
        // The name has no folder, so it is looked up in the current directory. If the small
        // picture is missing there, the large one is named without a check: code 2 gives
        // "WappenBAYw.bmp", then "WappenBAY.bmp".
        if (QFile::exists(fileName))
            return;
    }
    fileName = QStringLiteral("Wappen") + abbrev + QStringLiteral(".bmp");
}

void GetLanguageFilePath(const QString& fileName, const QString& subFolder, QString& path)
{
    const QString helpDir = SharedFolders().HelpDir;
    const QString language = CurrentLanguage();
    const auto candidate = [&](const QString& lang, const QString& name) {
        return helpDir + lang + QLatin1Char('/') + subFolder + QLatin1Char('/') + name;
    };

    // Tried in order: the current language, English, German. For "Help.html" and the language
    // "FRA" these are FRA/.../Help_FRA.html, ENG/.../Help_ENG.html and GER/.../Help.html, as
    // German files carry no suffix. HelpDir must end with a slash.
    const QString own = candidate(language, language == QLatin1String("GER") ? fileName
                                                                              : WithLanguageSuffix(fileName, language));
    if (QFile::exists(own)) {
        path = own;
        return;
    }
    const QString english = candidate(QStringLiteral("ENG"), WithLanguageSuffix(fileName, QStringLiteral("ENG")));
    if (QFile::exists(english)) {
        path = english;
        return;
    }
    // The last resort is returned without looking for it, so the caller must expect a path to a
    // file that does not exist.
    path = candidate(QStringLiteral("GER"), fileName);
}

} // namespace environment
