#pragma once

// The keys of the settings file "QN.ini" that the main window, the tree and the file commands read
// and write. Every access goes to the file at its one path (the settings folder + "QN.ini") at the
// moment it is needed, each reader with its own default; nothing is cached.

#include <QRect>
#include <QString>

namespace mainwindow {

/// The full path of "QN.ini"; empty while the settings folder is not known.
QString QNIniFile();

/// Integer key of "QN.ini"; Default when the file, the key or the settings folder is missing.
int QNReadInteger(const QString& section, const QString& key, int defaultValue);
QString QNReadString(const QString& section, const QString& key, const QString& defaultValue);
/// False when nothing could be written (no settings folder, a write-protected or unwritable file).
bool QNWriteInteger(const QString& section, const QString& key, int value);
bool QNWriteString(const QString& section, const QString& key, const QString& value);

/// [WindowSettings] Left, Top, Width, Height with the defaults 50, 50, 1024, 768.
QRect ReadWindowPlacement();
bool WriteWindowPlacement(const QRect& rect);

/// [Made_Backup] Periode: 0 backup before opening, 1 after closing, anything else never (default -1).
int ReadBackupPeriod();
/// [Load] Level as the tree reads it (default -1): 1 collapses circuits after a build.
int ReadTreeExpandLevel();
/// [Calc] Lastbuilding and Lastcircuit := "NONE", so that the first visit of the results calculates.
void ResetLastCalculated();

} // namespace mainwindow
