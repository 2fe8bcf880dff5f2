#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <array>
#include <cstdint>
#include <functional>

namespace environment {

/// Version and identity of a file.
struct tFileInfo {
    std::uint16_t Major = 0;
    std::uint16_t Minor = 0;
    std::uint16_t Release = 0;
    std::int32_t Build = 0;
    QString VersionText = QStringLiteral("0.0.0.0"); ///< the four numbers as "%d.%d.%d.%d"
    QString Path;      ///< folder of the file, with trailing "/"
    QString Name;      ///< file name with extension
    QString Ext;       ///< extension with its dot
    QDateTime FileDate; ///< the file's modification date; invalid after ClearFileInfo
};

/// What tells one state of a file from another: device, inode, size, and the modification and
/// change times to the nanosecond. All zero for a file that does not exist (or is no regular file).
using TFileStamp = std::array<std::int64_t, 7>;
TFileStamp FileStamp(const QString& fileName);

/// Folder and Name with exactly one "/" between them (one added when neither has it, one dropped when
/// both have it). Name when Folder is empty; Folder when Name is empty.
/// JoinPath("/a/", "/b") == "/a/b", JoinPath("/a", "b") == "/a/b", JoinPath("", "b") == "b".
QString JoinPath(const QString& folder, const QString& name);
/// The same as JoinPath (both names are in use).
QString AppendPath(const QString& folder, const QString& name);
/// The folder with one trailing "/" (an empty folder stays empty), as every folder of the folder set ends.
QString WithSlash(QString folder);

/// Path unchanged when it is absolute; otherwise Base + Path glued as they are (no separator is added)
/// and canonicalised ("../" and "./" resolved, doubled "/" folded); a trailing "/" is kept.
/// MakeAbsolutePath("/x/bin/", "../Personal/") == "/x/Personal/". Paths are not cut to any length.
QString MakeAbsolutePath(const QString& base, const QString& path);

/// Splits at the last "." of the file-name part: Ext := the extension without its dot,
/// Name := FileName without the extension and its dot. Without extension Name := FileName, Ext empty.
/// "plan.old.mdb" -> ("plan.old", "mdb"); "/a.b/c" -> ("/a.b/c", "").
void SplitFileExt(const QString& fileName, QString& name, QString& ext);

/// Copies From to To without asking, overwriting existing files; creates missing destination folders.
/// - From with a wildcard in its last part ("dir/*.*", "dir/*.mdb"; "*.*" matches every name):
///   every matching file and folder (folders with their contents) is copied into the folder To.
/// - From a folder: copied with its contents into To/<folder name> when To is an existing folder,
///   otherwise to To itself.
/// - From a file: copied into To when To is an existing folder, otherwise to the file To.
/// A file is first copied beside its destination and then renamed over it, so a failed copy never
/// damages an existing destination file. Copying a file onto itself is refused.
/// True when everything was copied (a pattern that matches nothing in an existing folder copies
/// nothing and is true); false when From does not exist or any copy failed.
bool ShellCopyFiles(const QString& from, const QString& to);

/// Special-folder ids the program asks for (the Windows CSIDL numbers).
enum TSpecialFolder : int {
    CSIDL_DESKTOP = 0,
    CSIDL_PERSONAL = 5,
    CSIDL_APPDATA = 26,
    CSIDL_LOCAL_APPDATA = 28,
    CSIDL_COMMON_APPDATA = 35,
    CSIDL_WINDOWS = 36,
    CSIDL_SYSTEM = 37,
    CSIDL_PROGRAM_FILES = 38,
    CSIDL_MYPICTURES = 39,
    CSIDL_PROGRAM_FILES_COMMON = 43,
    CSIDL_COMMON_DOCUMENTS = 46,
};

/// The folder of a special-folder id, without trailing "/"; empty when this system has none.
/// Mapping on Linux (QStandardPaths):
///   CSIDL_DESKTOP -> DesktopLocation; CSIDL_PERSONAL -> DocumentsLocation;
///   CSIDL_MYPICTURES -> PicturesLocation;
///   CSIDL_APPDATA, CSIDL_LOCAL_APPDATA -> writable GenericDataLocation (~/.local/share);
///   CSIDL_COMMON_APPDATA, CSIDL_PROGRAM_FILES_COMMON -> the first system-wide GenericDataLocation
///     (XDG_DATA_DIRS, usually /usr/local/share), where installed data of all users lives;
///   CSIDL_PROGRAM_FILES -> "/opt";
///   CSIDL_WINDOWS, CSIDL_SYSTEM, CSIDL_COMMON_DOCUMENTS and any other id -> empty (no such folder).
QString GetSpecialFolderPath(int csidl);
/// The same as GetSpecialFolderPath (no shell allocator exists here, so it never fails otherwise).
QString GetShellFolder(int csidl);

/// Always true here: the folder rules for current systems apply (common application data exists).
bool IsWin2000OrLater();
/// The program's code of a Windows version: e.g. (true, 6, 1) -> 11 (Windows 7),
/// (true, 6, 2) -> 0; 9x platforms with nt = false; servicePack matters only for 9x 4.10.
int WindowsVersionCode(bool nt, int major, int minor, const QString& servicePack = QString());
/// The code of the running system: 0 (no Windows version).
int GetWindowsVersionCode();

/// The program version compiled in from the build (four numbers, "%d.%d.%d.%d").
QString CompiledVersionText();

/// Fills Info for FileName. Path, name, extension and date are filled whenever the file exists.
/// The version part stands for a version resource: our own executables carry the version compiled
/// in (the running executable: true with that version); any other file has none (false).
/// False when the file does not exist (Info then stays as it was).
bool GetFileInfo(const QString& fileName, tFileInfo& info);
/// Numbers 0, version text "0.0.0.0", path, name and extension empty, invalid date.
void ClearFileInfo(tFileInfo& info);
/// Cuts Text at each "." and stores the first four parts, each read as an integer (0 when not a
/// number), in Major, Minor, Release and Build. The version text is not changed.
void ParseVersionText(const QString& text, tFileInfo& info);

/// Opens a web address in the desktop's browser. Only http and https addresses are opened (an
/// address without scheme, "www.example.de", counts as http); anything else is refused and logged,
/// so no local file or program can be started through it. The opening itself is done by the
/// handler the GUI installs (QDesktopServices::openUrl); without one nothing opens.
/// True when the handler reports success.
bool OpenURL(const QString& url);
/// Opens a new mail to Address in the desktop's mail program through the same handler. Only a
/// plain address is accepted (one "@", no blanks, control characters or "?&%#/\\:" that could add
/// headers, attachments or another scheme); anything else is refused and logged.
bool OpenMailTo(const QString& address);
/// One "@" with text on both sides, no blanks, control characters or "?&%#/\\:<>\"".
bool IsPlainMailAddress(const QString& address);
/// Installs (or with nullptr removes) the handler that opens an accepted address.
using TOpenUrlHandler = std::function<bool(const QUrl& url)>;
void SetOpenUrlHandler(TOpenUrlHandler handler);

} // namespace environment
