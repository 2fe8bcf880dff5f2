#pragma once

// General helpers of the print library: Druck.ini access, pictures and glyphs, text and date
// helpers, printer model checks and waiting.

#include <QImage>
#include <QString>
#include <QStringList>

class QAbstractButton;

namespace print {

/// The widget with its object name set (tests and style sheets find it by that name).
template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

/// Druck.ini in the engine's INI folder (the defaults' INI folder before PrintEngineInit).
QString DruckIniFileName();

// A value the file cannot take (a read-only settings folder) is kept for the rest of the run and
// read back from there, so the paper a report writes for its preview still reaches it; the log
// says so once per file. A writable file is read and written as it is.

bool DruckIniReadBool(const QString& section, const QString& key, bool defaultValue);
void DruckIniWriteBool(const QString& section, const QString& key, bool value);
int DruckIniReadInteger(const QString& section, const QString& key, int defaultValue);
void DruckIniWriteInteger(const QString& section, const QString& key, int value);
/// Longest text taken from Druck.ini: its texts are names and single lines; the rest of a longer
/// value (a damaged file) is not read.
inline constexpr qsizetype MaxDruckIniText = 255;
/// The text of Key, at most MaxDruckIniText characters.
QString DruckIniReadString(const QString& section, const QString& key, const QString& defaultValue);
void DruckIniWriteString(const QString& section, const QString& key, const QString& value);

/// A bare picture name (no folder) refers to the engine's temporary folder.
QString TempFolderFile(const QString& name);

/// ".bmp" is appended to a name without "."; a name without folder is taken from the temporary
/// folder. True when the picture was loaded.
bool LoadPictureFile(QImage& image, const QString& name);
bool LoadBitmapFile(QImage& image, const QString& name);
bool LoadJpegIntoBitmap(QImage& image, const QString& name);
/// Windows metafiles cannot be read here: ".wmf" is appended to a name without "."; the result is
/// always false (the caller logs it).
bool LoadMetafile(QImage& image, const QString& name);
/// Resource folder + "Images/" + name; WMF, BMP, PNG and JPG by the last three characters. A
/// missing file shows information text 172, another type text 173 (each with the path).
bool LoadImageFromImages(QImage& image, const QString& name);
/// Resource folder + "Icons/" + name (BMP or PNG) as the button's icon; a failure shows the
/// warning "Fehler in ForAll.LoadGlyph beim Laden von " + path.
bool LoadGlyph(QAbstractButton* button, const QString& name);
/// A picture of the program's own resources (":/print/<name>.png").
bool LoadPngResource(const QString& resourceName, QImage& image);

/// Head := text before the first Separator, Text := the rest after it; without it Head := Text and
/// Text := empty.
void SplitAtChar(QString& text, QChar separator, QString& head);
void CutAtChar(QString& text, QChar separator, QString& head);
QString IntToStrZeroPadded(int number, int width);
QString PadLeft(const QString& text, int width, QChar fill);
QString RepeatChar(QChar c, int count);
/// "dd.mm.yy" as "yyyy.mm.dd" ("20" before years below "19", else "19"); empty for an empty date.
QString SortableDateText(const QString& dateText);
bool IsEmptyDateText(const QString& dateText);

bool IsDotMatrixModel(const QString& printerName);
bool CurrentPrinterIsDotMatrix();

/// The hourglass cursor while it lives; the normal cursor again on every way out.
struct TWaitCursor {
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

/// Processes events until more than the given time has passed.
void WaitProcessingMessages(int milliseconds);
bool IsCtrlKeyDown();

/// Deletes the trailing lines that are empty after trimming.
QStringList TrimFieldTrailingLines(QStringList lines);

} // namespace print
