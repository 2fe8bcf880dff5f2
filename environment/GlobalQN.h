#pragma once

// Shared settings routines: single keys of INI files ("QN.ini" and others), the typology regions
// with their codes, names, picture folders and coat-of-arms files, and the language version of a
// help or document file. The picture loaders live in environment/ui (GlobalQNPictures.h).

#include <QString>

#include <cstdint>

namespace environment {

/// The folders these routines read. The program's start-up fills them from its folder set; every
/// folder ends with "/" or is empty.
struct TSharedFolders {
    QString SharedIniDir;  // folder of the default INI file "Winkvr.ini"; the start-up leaves it empty
    QString IniDateienDir; // folder of "QN.ini"
    QString TempDir;       // relative picture names are found here
    QString HelpDir;       // language folders of help and document files
    QString ImagesDir;     // pictures of the message dialog
};
TSharedFolders& SharedFolders();

/// The settings file path of the column-width store, the climate-location form and other pages:
/// IniDateienDir + "QN.ini" once the typology selection has set it; empty at start.
QString SettingsFilePath();
void SetSettingsFilePath(const QString& path);
/// IniDateienDir + "QN.ini"; empty while the folder is not set.
QString QNIniPath();
/// The product catalogue database the renovation assistant opens ("ProduktKatalog.mdb" once set).
QString ProductCatalogFileName();
void SetProductCatalogFileName(const QString& name);

/// True when the file exists and its owner may not write it (the read-only attribute).
bool IsFileWriteProtected(const QString& fileName);

// INI routines. An empty FileName means the default file SharedIniDir + "Winkvr.ini"; when
// SharedIniDir is empty as well nothing is read or written.

/// The key's text cut to 255 characters; Default when it is missing, empty or blank.
void SharedIniReadString(const QString& section, const QString& key, const QString& defaultValue, QString& value,
                         const QString& fileName);
/// The key read as an integer; Default when missing or not a number; 1 without any file.
int SharedIniReadInteger(const QString& section, const QString& key, int defaultValue, const QString& fileName);
/// The writes answer false when nothing was written: no file, a write-protected file (its
/// attribute is never cleared), or a file that cannot be written.
bool SharedIniWriteString(const QString& section, const QString& key, const QString& value, const QString& fileName);
bool SharedIniWriteInteger(const QString& section, const QString& key, int value, const QString& fileName);
/// Writes "1" or "0".
bool SharedIniWriteBool(const QString& section, const QString& key, bool value, const QString& fileName);

// Typology regions: 1 "AUT", 2 "BAY", 3 "BRE", 4 "HAM", 5 "HES", 6 "MNZ", 7 "NSA", 8 "NRW",
// 9 "SXN", 10 "SHO"; any other code (0 = none) "DNA".
void GetTypologyRegionAbbrev(std::uint8_t code, QString& abbrev);
/// The translated name: texts 6158, 6249 .. 6257 for codes 1 .. 10, text 5601 otherwise.
void GetTypologyRegionName(std::uint8_t code, QString& name);
/// The code whose translated name equals Name exactly; 0 for any other text.
std::uint8_t TypologyRegionFromName(const QString& name);
/// "NRW" for codes 1 and 2, else the abbreviation.
void GetTypologyRegionFolder(std::uint8_t code, QString& folder);
/// "Wappen" + abbreviation + "w.bmp" when Small is set and that file exists (relative to the
/// current folder), else "Wappen" + abbreviation + ".bmp".
void GetCoatOfArmsFileName(std::uint8_t code, bool small, QString& fileName);

/// The language version of a file below HelpDir: HelpDir + L + "/" + SubFolder + "/" + the name
/// with "_" + L before its first "." (none for "GER"), else the English one, else the German path
/// whether it exists or not.
void GetLanguageFilePath(const QString& fileName, const QString& subFolder, QString& path);

} // namespace environment
