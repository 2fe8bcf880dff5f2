/*
 * Treats a folder named in the INI file as the mobile device and offers file, folder and registry
 * access to it. Device paths are written with backslashes from the device's root; DeviceLocalPath
 * turns them into local paths and refuses those that would leave the device folder. The file and
 * folder functions all go through it and take an empty result as a refusal. Registry values come
 * from an INI file inside the same folder. Nothing is cached here: each call asks for the folder
 * setting again.
 */
#include "MobileDeviceLink.h"

#include "FileWriting.h"
#include "GlobalQN.h"
#include "IniFile.h"
#include "frmMeldungI18N.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace companion {

namespace {

const QString ConnectionCaption = QStringLiteral("Verbindung zum Pocket PC");

void ShowInformation(const QString& msg, const QString& caption)
{
    environment::TMessageRequest request;
    request.Msg = msg;
    request.Caption = caption;
    request.Kind = environment::TMessageKind::Ok;
    environment::MessageDialogs().Show(request);
}

// The device path's parts below the root; false for a path that is no absolute device path or
// names the current or the parent folder anywhere.
bool DeviceParts(const QString& devicePath, QStringList& parts)
{
    // Either slash is accepted and empty parts vanish: "/App\\data/" gives App and data. A lone
    // "\" is valid and gives no parts, meaning the device folder itself.
    QString path = devicePath.trimmed();
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!path.startsWith(QLatin1Char('\\')))
        return false;
    parts.clear();
    for (const QString& part : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        // Parts gathered before a refusal stay in the list, so callers must check the result
        // before using them. The colon rule also keeps out drive names such as "C:".
        if (part == QLatin1String(".") || part == QLatin1String("..") || part.contains(QLatin1Char(':')))
            return false;
        parts << part;
    }
    return true;
}

// True when every existing step of Folder + Parts, links resolved, lies inside Root (the device
// folder's canonical path). A link whose target is missing is refused: writing through it would
// create its target wherever it points.
bool StaysInside(const QString& root, const QString& folder, const QStringList& parts)
{
    if (root.isEmpty())
        return true; // the folder is missing: nothing in it can lead elsewhere
    // Comparing with a trailing slash keeps a neighbour out: for the root /x/device, the path
    // /x/device2 begins with the same text but lies elsewhere.
    const QString rootSlash = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    QString prefix = folder;
    for (const QString& part : parts) {
        prefix += QLatin1Char('/') + part;
        const QFileInfo info(prefix);
        // Links are tested before existence, because exists() follows a link and answers false for
        // one whose target is missing. Such a link would otherwise pass as a part that does not
        // exist yet.
        if (info.isSymLink()) {
            const QString target = info.canonicalFilePath();
            if (target.isEmpty())
                return false;
            if (target != root && !target.startsWith(rootSlash))
                return false;
        } else if (!info.exists()) {
            return true; // what follows does not exist yet
        }
    }
    // Resolves the complete path once more after the single steps. With no parts this is the
    // device folder itself, which equals the root.
    const QString whole = QFileInfo(prefix).canonicalFilePath();
    return whole.isEmpty() || whole == root || whole.startsWith(rootSlash);
}

// Builds the INI section name with exactly one backslash after the root key: "HKLM" and
// "\Software\App\" give "HKLM\Software\App".
QString RegistrySection(const QString& rootKey, const QString& keyPath)
{
    QString key = keyPath;
    while (key.endsWith(QLatin1Char('\\')))
        key.chop(1);
    while (key.startsWith(QLatin1Char('\\')))
        key.remove(0, 1);
    return rootKey + QLatin1Char('\\') + key;
}

} // namespace

QString DeviceFolder()
{
    const QString ini = environment::QNIniPath();
    if (ini.isEmpty())
        return {};
    QString folder;
    environment::SharedIniReadString(DeviceSettingsSection, DeviceFolderKey, QString(), folder, ini);
    return folder.trimmed();
}

// Means only that a device folder is set; whether it exists is left to CheckDeviceConnection.
bool ActiveSyncInstalled()
{
    return !DeviceFolder().isEmpty();
}

bool CheckDeviceConnection(bool silent)
{
    // Without a configured folder there is no message even when silent is false; the message is
    // for a configured folder that is not there.
    if (!ActiveSyncInstalled())
        return false;
    if (QFileInfo(DeviceFolder()).isDir())
        return true;
    if (!silent)
        ShowInformation(QStringLiteral("        Der Pocket PC ist nicht mit dem PC verbunden!\n\r\n\r"
                                       "Stellen Sie die Verbindung her und wiederholen Sie den Vorgang."),
                        ConnectionCaption);
    return false;
}

// An empty result means no device folder is set or the path was refused. A path that does not
// exist yet is still returned, so that it can be created; callers check for existence themselves.
QString DeviceLocalPath(const QString& devicePath)
{
    QStringList parts;
    const QString folder = DeviceFolder();
    if (folder.isEmpty() || !DeviceParts(devicePath, parts))
        return {};
    // The base is absolute but keeps its links, while the root handed to StaysInside is resolved.
    // A device folder that is itself a link therefore works, and the result is still spelled as
    // configured.
    const QString base = QDir(folder).absolutePath();
    // Links on the device may point anywhere: every existing part is resolved and must stay inside.
    if (!StaysInside(QFileInfo(base).canonicalFilePath(), base, parts))
        return {};
    QString local = base;
    for (const QString& part : parts)
        local += QLatin1Char('/') + part;
    return local;
}

// Answers the value, or one of the two markers for a missing key or value. Empty can mean no
// connection, a damaged value or a value that really is empty.
QString ReadDeviceRegistryValue(const QString& rootKey, const QString& keyPath, const QString& valueName)
{
    // Asks silently because this function shows its own message.
    if (!CheckDeviceConnection(true)) {
        ShowInformation(QStringLiteral("Die Kommunikation zum Pocket PC konnte nicht hergestellt werden.\n\r"
                                       "Beenden Sie FUMAR und wiederholen Sie den Vorgang."),
                        ConnectionCaption);
        return {};
    }
    const environment::TIniFile registry(QDir(DeviceFolder()).filePath(DeviceRegistryFile));
    const QString section = RegistrySection(rootKey, keyPath);
    // The section is checked first, so that a missing key is told apart from a missing value in an
    // existing key.
    if (!registry.SectionExists(section))
        return RegKeyMissing;
    if (!registry.ValueExists(section, valueName))
        return RegValueMissing;
    const QString value = registry.ReadString(section, valueName, QString());
    // A damaged value is read as empty; the device's registry is left as it is.
    if (value.contains(QLatin1Char('?')) || value.contains(QLatin1Char('$')) || value.contains(QLatin1String("-L")))
        return {};
    return value;
}

bool DeviceFolderExists(const QString& devicePath)
{
    if (devicePath.trimmed().isEmpty())
        return false;
    const QString local = DeviceLocalPath(devicePath);
    return !local.isEmpty() && QFileInfo(local).isDir();
}

bool CreateDeviceFolders(const QString& devicePath)
{
    if (devicePath.isEmpty())
        return false;
    const QString local = DeviceLocalPath(devicePath);
    // Must come before mkpath, which would otherwise create a missing device folder along with the
    // rest. This case ends without a message, unlike a refused path or a failed creation below.
    if (!CheckDeviceConnection(true))
        return false;
    // mkpath also succeeds for a folder that already exists, so calling this twice does no harm.
    if (local.isEmpty() || !QDir().mkpath(local) || !QFileInfo(local).isDir()) {
        environment::ShowErrorBox(QStringLiteral("Das Verzeichnis \"") + devicePath +
                                  QStringLiteral("\" konnte nicht auf dem Pocket PC erstellt werden"));
        return false;
    }
    return true;
}

bool CopyFileToDevice(const QString& pcFile, const QString& deviceFile, QString& errorText)
{
    errorText.clear();
    QFile source(pcFile);
    if (!source.open(QIODevice::ReadOnly)) {
        errorText = QStringLiteral("Quelldatei ") + pcFile + QStringLiteral(" konnte auf dem PC nicht gelesen werden.");
        return false;
    }
    // Sets the error text and answers false, so that a failing step can report and return in one
    // statement.
    auto targetFailed = [&](const QString& what) {
        errorText = QStringLiteral("Zieldatei ") + deviceFile + QStringLiteral(" konnte auf dem Pocket PC nicht ") + what +
                    QLatin1Char('.');
        return false;
    };
    const int lastSeparator = deviceFile.lastIndexOf(QLatin1Char('\\'));
    // Keeps the separator: "\App\data.txt" gives "\App\". Without any backslash the folder is
    // empty, which both calls below refuse.
    const QString deviceFolder = deviceFile.left(lastSeparator + 1);
    if (!DeviceFolderExists(deviceFolder) && !CreateDeviceFolders(deviceFolder))
        return targetFailed(QStringLiteral("erstellt werden"));
    // Resolved only now that the folder exists, and including the file name, so a file that is a
    // link out of the device folder is refused too.
    const QString local = DeviceLocalPath(deviceFile);
    if (local.isEmpty())
        return targetFailed(QStringLiteral("erstellt werden"));
    // The device's file is replaced only by a complete copy.
    const QByteArray bytes = source.readAll();
    // readAll has no failure result of its own: an empty array may just be an empty file, so the
    // error state decides.
    if (source.error() != QFile::NoError) {
        errorText = QStringLiteral("Quelldatei ") + pcFile + QStringLiteral(" konnte auf dem PC nicht gelesen werden.");
        return false;
    }
    QString cause;
    if (environment::WriteWholeFile(local, bytes, &cause))
        return true;
    // Only the text matters here; the cause of the failed write is added to it.
    targetFailed(QStringLiteral("geschrieben werden"));
    errorText += QLatin1Char(' ') + cause;
    return false;
}

// The error text is passed to the final write only. When the device file is refused, missing or
// unreadable, the result is false and the text stays untouched.
bool CopyFileFromDevice(const QString& deviceFile, const QString& pcFile, QString* errorText)
{
    const QString local = DeviceLocalPath(deviceFile);
    QFile source(local);
    if (local.isEmpty() || !QFileInfo(local).isFile() || !source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFile::NoError)
        return false;
    // Creates the target folder on the computer only after the source was read completely, so a
    // failed read leaves no empty folder behind.
    QDir().mkpath(QFileInfo(pcFile).absolutePath());
    // The file on this computer is replaced only by a complete copy, as the device's is.
    return environment::WriteWholeFile(pcFile, bytes, errorText);
}

// Answers bare file names sorted by name, without the folder; empty when the folder is refused,
// missing or has no match.
QStringList FindDeviceFiles(const QString& deviceFolder, const QString& extension)
{
    const QString local = DeviceLocalPath(deviceFolder);
    if (local.isEmpty())
        return {};
    QStringList names;
    const QDir dir(local);
    QString folderPath = deviceFolder;
    if (!folderPath.endsWith(QLatin1Char('\\')))
        folderPath += QLatin1Char('\\');
    // The name filter ignores case by default, so endsWith narrows it to the exact spelling: for
    // ".txt", "A.TXT" is dropped. Each name is also resolved, which leaves out links that lead
    // outside the device folder.
    for (const QString& name : dir.entryList({QLatin1Char('*') + extension}, QDir::Files, QDir::Name))
        if (name.endsWith(extension) && !DeviceLocalPath(folderPath + name).isEmpty())
            names << name;
    return names;
}

// Folders do not count, and a refused path is reported like a missing file.
bool DeviceFileExists(const QString& deviceFile)
{
    const QString local = DeviceLocalPath(deviceFile);
    return !local.isEmpty() && QFileInfo(local).isFile();
}

} // namespace companion
