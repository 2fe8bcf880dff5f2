#pragma once

// The program's resource folder (the result pages' style sheet, the start page's and the pages'
// icons, pictures and forms) copied into a benchmark's folder tree, as the program finds it beside
// its databases: without it the result pages are read without their styles and the start page
// without its pictures, which is less work than the user's window does.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace bench {

/// Copies the generated tree's "Resource" folder to commonProgramFiles + "/Resource"; false when a
/// file could not be copied.
inline bool CopyResourceFolder(const QString& commonProgramFiles)
{
    const QDir from(QStringLiteral(VR_PROGRAMMDATEN_DIR "/../Resource"));
    const QString to = commonProgramFiles + QStringLiteral("/Resource/");
    if (!from.exists())
        return false;
    QDirIterator files(from.absolutePath(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = to + from.relativeFilePath(file);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

} // namespace bench
