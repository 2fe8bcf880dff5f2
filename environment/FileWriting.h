#pragma once

// Reading and writing a file whole or not at all. The bytes go to a temporary name beside the file; every
// write and the flush are checked, the data is synced to the disk, and only then does the
// temporary file take the file's name. A full disk or a missing folder leaves the former file as
// it was and is said in words.

#include <QByteArray>
#include <QString>

namespace environment {

/// Writes Bytes as the file's whole content. False when any step fails; ErrorText (when given)
/// then says in words what failed, naming the file.
bool WriteWholeFile(const QString& fileName, const QByteArray& bytes, QString* errorText = nullptr);

/// Reads a regular file whole (a link to one counts). False, with Bytes empty, for anything else
/// (a folder, a pipe, a device such as /dev/zero), for a file of more than MaxSize bytes and when
/// it cannot be read; ErrorText (when given) then says why. Never waits on a pipe.
bool ReadRegularFile(const QString& fileName, qint64 maxSize, QByteArray& bytes, QString* errorText = nullptr);

} // namespace environment
