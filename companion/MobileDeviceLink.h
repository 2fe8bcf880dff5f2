#pragma once

// The link to the handheld companion. The handheld's file system is a folder of this computer (the
// setting "DeviceFolder" of section "MobilSync" in "QN.ini"): a device path such as
// "\Program Files\Virelto Mobil\projects\Haus.kvrxml" is that folder's file
// "Program Files/Virelto Mobil/projects/Haus.kvrxml". The device's registry is the INI file
// "registry.ini" at the folder's root, one section per key ("HKEY_LOCAL_MACHINE\SOFTWARE\...").
// A device path never leads out of the folder.

#include <QString>
#include <QStringList>

namespace companion {

inline const QString DeviceSettingsSection = QStringLiteral("MobilSync");
inline const QString DeviceFolderKey = QStringLiteral("DeviceFolder");
inline const QString DeviceRegistryFile = QStringLiteral("registry.ini");
inline const QString RegKeyMissing = QStringLiteral("REGKEY_DOES_NOT_EXISTS");
inline const QString RegValueMissing = QStringLiteral("REGVALUE_DOES_NOT_EXISTS");
inline const QString HKeyLocalMachine = QStringLiteral("HKEY_LOCAL_MACHINE");

/// The folder that stands for the device (empty: no device link set up).
QString DeviceFolder();
/// True when a device folder is set up (the link software is installed).
bool ActiveSyncInstalled();
/// True when the device is reachable (its folder exists). Otherwise false; when not silent and
/// the link is set up, the user is told to connect the device.
bool CheckDeviceConnection(bool silent);
/// The file of this computer for a device path; empty when the path is no absolute device path or
/// would leave the device folder.
QString DeviceLocalPath(const QString& devicePath);

/// A value of the device's registry: the text, RegKeyMissing, RegValueMissing, or empty (no
/// connection, or a damaged value holding "?", "$" or "-L").
QString ReadDeviceRegistryValue(const QString& rootKey, const QString& keyPath, const QString& valueName);

/// True when the device path names a folder of the device.
bool DeviceFolderExists(const QString& devicePath);
/// Creates the device folders of a path ending with a backslash; true when the folder exists then.
bool CreateDeviceFolders(const QString& devicePath);
/// Copies a file of this computer to the device; ErrorText says why when the answer is false.
bool CopyFileToDevice(const QString& pcFile, const QString& deviceFile, QString& errorText);
/// Copies a device file to this computer (its folder is made; an older file is replaced only by a
/// complete copy and stays as it was when the copy fails).
bool CopyFileFromDevice(const QString& deviceFile, const QString& pcFile, QString* errorText = nullptr);
/// The names of the device folder's files that end with the extension (".kvrxml"), sorted.
QStringList FindDeviceFiles(const QString& deviceFolder, const QString& extension);
/// True when the device file exists.
bool DeviceFileExists(const QString& deviceFile);

} // namespace companion
