/*
 * Joins and splits path text, copies files and folders, maps special-folder ids, reports a file's
 * state and version, and hands web and mail addresses to an installed handler. A copy runs from
 * ShellCopyFiles through CopyEntry, which sends folders to CopyFolder and everything else to
 * CopyOneFile; CopyFolder calls CopyEntry again for its contents. The path functions work on the
 * text alone, without looking at the disk. The shared state is the address handler, guarded by
 * OpenUrlMutex: until SetOpenUrlHandler has installed one, OpenURL and OpenMailTo return false.
 */
#include "FileUtils.h"

#include "logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>

#ifndef VR_VERSION_MAJOR
#error "the build defines the program version (VR_VERSION_MAJOR ...) for this file"
#endif

namespace environment {

// A link is followed, so the stamp is that of the file it names. The change time also tells a
// rewrite whose size and modification time were set back to the former values. Two missing files
// have equal stamps.
TFileStamp FileStamp(const QString& fileName)
{
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return {std::int64_t(st.st_dev), std::int64_t(st.st_ino), std::int64_t(st.st_size),
            std::int64_t(st.st_mtim.tv_sec), std::int64_t(st.st_mtim.tv_nsec), std::int64_t(st.st_ctim.tv_sec),
            std::int64_t(st.st_ctim.tv_nsec)};
}

namespace {

QString WithoutTrailingSlash(QString path)
{
    // The size test keeps the root: "/" stays "/", while "/a//" becomes "/a".
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString SystemDataFolder()
{
    const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The list comes in order of priority and also holds the user's own folder, so the first other
    // entry is the system-wide one. Empty when there is no other.
    for (const QString& folder : all)
        if (folder != own)
            return folder;
    return QString();
}

QString RunningExecutable()
{
    // applicationFilePath needs the application object; before it exists, the link Linux keeps to
    // the running program is resolved instead.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

/// Copies one file so that an existing destination is replaced only by a complete copy.
bool CopyOneFile(const QString& from, const QString& to)
{
    const QFileInfo source(from);
    const QFileInfo target(to);
    // Canonical paths see through links: if the destination is a link to the source, the rename
    // below would replace that link with a second copy.
    if (target.exists() && source.canonicalFilePath() == target.canonicalFilePath())
        return false;
    if (!QDir().mkpath(target.absolutePath()))
        return false;
    const QString temp = to + QStringLiteral(".copytmp");
    // QFile::copy does not overwrite, so a working file left by an interrupted copy would make
    // every later one fail.
    QFile::remove(temp);
    if (!QFile::copy(from, temp))
        return false;
    // The rename stays within one folder and replaces an existing file in one step; QFile::rename
    // would refuse an existing destination. It fails when the destination is a folder, which then
    // stays as it was.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

bool CopyEntry(const QFileInfo& source, const QString& to);

// Merges into an existing folder: files of the same name are replaced, others already there stay.
bool CopyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    bool ok = true;
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // CopyEntry stands before "&& ok" so that the remaining entries are still copied after one has
    // failed; the other way round the first failure would skip them.
    for (const QFileInfo& entry : entries)
        ok = CopyEntry(entry, JoinPath(to, entry.fileName())) && ok;
    return ok;
}

bool CopyEntry(const QFileInfo& source, const QString& to)
{
    if (source.isDir()) {
        // Never copy a folder into itself (endless recursion).
        const QString src = source.canonicalFilePath() + u'/';
        // The destination may not exist yet and would then have no canonical path, hence the
        // absolute one. The slash at both ends makes the comparison go by whole names: "/data/ab/"
        // does not start with "/data/a/".
        const QString dst = QFileInfo(to).absoluteFilePath() + u'/';
        if (dst.startsWith(src))
            return false;
        return CopyFolder(source.filePath(), to);
    }
    return CopyOneFile(source.filePath(), to);
}

// Created on first use, so a handler can be installed even while other static objects are being
// set up. Hold OpenUrlMutex while using the reference.
TOpenUrlHandler& OpenUrlHandler()
{
    static TOpenUrlHandler handler;
    return handler;
}

QMutex& OpenUrlMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (name.isEmpty())
        return folder;
    const bool a = folder.endsWith(u'/');
    const bool b = name.startsWith(u'/');
    if (a && b)
        return folder + name.mid(1);
    if (a || b)
        return folder + name;
    return folder + u'/' + name;
}

QString WithSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString AppendPath(const QString& folder, const QString& name)
{
    return JoinPath(folder, name);
}

QString MakeAbsolutePath(const QString& base, const QString& path)
{
    if (QDir::isAbsolutePath(path))
        return path;
    const QString glued = base + path;
    if (glued.isEmpty())
        return glued;
    QString clean = QDir::cleanPath(glued);
    // cleanPath drops the trailing slash: "/x/bin/../Personal/" comes back as "/x/Personal" and
    // gets its slash again here. The root already ends with one.
    if (glued.endsWith(u'/') && !clean.endsWith(u'/'))
        clean += u'/';
    return clean;
}

void SplitFileExt(const QString& fileName, QString& name, QString& ext)
{
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder: in "/a.b/c" the dot is at 2 and the slash
    // at 4, so there is no extension. A leading dot does count: ".profile" gives an empty name and
    // the extension "profile".
    if (dot < 0 || dot < slash) {
        name = fileName;
        ext.clear();
        return;
    }
    // The extension is cut out before the name is stored, so the caller may pass the same string
    // as fileName and name.
    ext = fileName.mid(dot + 1);
    name = fileName.left(dot);
}

bool ShellCopyFiles(const QString& from, const QString& to)
{
    if (from.isEmpty() || to.isEmpty())
        return false;
    const QFileInfo source(from);
    const QString pattern = source.fileName();
    if (pattern.contains(u'*') || pattern.contains(u'?')) {
        const QDir folder = source.dir();
        if (!folder.exists() || !QDir().mkpath(to))
            return false;
        // QDir takes "*.*" literally and would leave out names without a dot, such as "README".
        const QString filter = pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern;
        bool ok = true;
        const QFileInfoList entries = folder.entryInfoList(
            {filter}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo& entry : entries)
            ok = CopyEntry(entry, JoinPath(to, entry.fileName())) && ok;
        return ok;
    }
    if (!source.exists())
        return false;
    const QFileInfo target(to);
    // The result depends on what exists: copying the folder "/a/plan" to a missing "/b" fills "/b"
    // itself, and the same call repeated then creates "/b/plan".
    if (target.isDir())
        return CopyEntry(source, JoinPath(to, source.fileName()));
    return CopyEntry(source, to);
}

QString GetSpecialFolderPath(int csidl)
{
    QString folder;
    switch (csidl) {
    case CSIDL_DESKTOP:
        folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        break;
    case CSIDL_PERSONAL:
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    case CSIDL_MYPICTURES:
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        break;
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA:
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        break;
    case CSIDL_COMMON_APPDATA:
    case CSIDL_PROGRAM_FILES_COMMON:
        folder = SystemDataFolder();
        break;
    case CSIDL_PROGRAM_FILES:
        folder = QStringLiteral("/opt");
        break;
    default:
        break;
    }
    return WithoutTrailingSlash(folder);
}

QString GetShellFolder(int csidl)
{
    return GetSpecialFolderPath(csidl);
}

bool IsWin2000OrLater()
{
    return true;
}

int WindowsVersionCode(bool nt, int major, int minor, const QString& servicePack)
{
    // The two platforms share version numbers, so nt decides first: 4.0 is code 1 without it and 5
    // with it.
    if (!nt) {
        if (major != 4)
            return 0;
        switch (minor) {
        case 0:
            return 1;
        case 10:
            return servicePack.startsWith(u'A') ? 3 : 2;
        case 90:
            return 6;
        default:
            return 0;
        }
    }
    // Rows are matched exactly, with no nearest version: 6.1 gives 11, but 6.2 has no row and
    // gives 0.
    static const struct {
        int Major, Minor, Code;
    } table[] = {{3, 51, 4}, {4, 0, 5}, {5, 0, 7}, {5, 1, 8}, {5, 2, 9}, {6, 0, 10}, {6, 1, 11}};
    for (const auto& row : table)
        if (row.Major == major && row.Minor == minor)
            return row.Code;
    return 0;
}

int GetWindowsVersionCode()
{
    return 0;
}

QString CompiledVersionText()
{
    return QStringLiteral("%1.%2.%3.%4").arg(VR_VERSION_MAJOR).arg(VR_VERSION_MINOR).arg(VR_VERSION_PATCH).arg(VR_VERSION_TWEAK);
}

void ClearFileInfo(tFileInfo& info)
{
    info = tFileInfo();
}

// Missing parts count as 0 and parts after the fourth are ignored: "5.1.x.7" gives 5, 1, 0, 7. The
// first three are cut to 16 bits, so 65537 is stored as 1; Build keeps the full int.
void ParseVersionText(const QString& text, tFileInfo& info)
{
    const QStringList parts = text.split(u'.');
    int numbers[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        numbers[i] = parts[i].toInt(); // 0 when not a number
    info.Major = static_cast<std::uint16_t>(numbers[0]);
    info.Minor = static_cast<std::uint16_t>(numbers[1]);
    info.Release = static_cast<std::uint16_t>(numbers[2]);
    info.Build = numbers[3];
}

bool GetFileInfo(const QString& fileName, tFileInfo& info)
{
    const QFileInfo file(fileName);
    if (!file.exists() || file.isDir())
        return false;
    info.Path = file.absolutePath();
    if (!info.Path.endsWith(u'/'))
        info.Path += u'/';
    info.Name = file.fileName();
    const QString suffix = file.suffix();
    info.Ext = suffix.isEmpty() ? QString() : u'.' + suffix;
    info.FileDate = file.lastModified();

    const QString self = QFileInfo(RunningExecutable()).canonicalFilePath();
    // For any other file the version fields keep what the caller had in them, so call
    // ClearFileInfo first when reusing an info. The empty test keeps two unresolved paths from
    // counting as the same file.
    if (self.isEmpty() || file.canonicalFilePath() != self)
        return false;
    info.VersionText = CompiledVersionText();
    ParseVersionText(info.VersionText, info);
    return true;
}

bool OpenURL(const QString& url)
{
    // fromUserInput completes an address without a scheme and turns a local path into a file
    // address, which the scheme test then refuses.
    const QUrl address = QUrl::fromUserInput(url.trimmed());
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
        Log().Write(3, lkWarning, QStringLiteral("OpenURL: Adresse nicht geöffnet: ") + url);
        return false;
    }
    TOpenUrlHandler handler;
    {
        // The handler is copied under the lock and called after it is released. A slow handler so
        // holds up no other thread, and it may itself call SetOpenUrlHandler without a deadlock.
        QMutexLocker lock(&OpenUrlMutex());
        handler = OpenUrlHandler();
    }
    return handler && handler(address);
}

bool IsPlainMailAddress(const QString& address)
{
    const QString a = address.trimmed();
    return a.count(QLatin1Char('@')) == 1 && !a.startsWith(QLatin1Char('@')) &&
           !a.endsWith(QLatin1Char('@')) && std::none_of(a.begin(), a.end(), [](QChar c) {
               // The first test covers the blank and all control characters below it. Letters
               // beyond ASCII pass.
               return c.unicode() <= 0x20 || c.unicode() == 0x7F || QStringLiteral("?&%#/\\:<>\"").contains(c);
           });
}

bool OpenMailTo(const QString& address)
{
    const QString a = address.trimmed();
    if (!IsPlainMailAddress(a)) {
        Log().Write(3, lkWarning, QStringLiteral("OpenMailTo: Adresse nicht geöffnet: ") + address);
        return false;
    }
    // Put together from its parts, not parsed from text, so the address can become nothing but the
    // path of a mailto address.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(a);
    TOpenUrlHandler handler;
    {
        QMutexLocker lock(&OpenUrlMutex());
        handler = OpenUrlHandler();
    }
    return handler && handler(url);
}

// A call that has already taken its copy may still run the former handler after this returns.
void SetOpenUrlHandler(TOpenUrlHandler handler)
{
    QMutexLocker lock(&OpenUrlMutex());
    OpenUrlHandler() = std::move(handler);
}

} // namespace environment
