/*
 * Gives the print library its Druck.ini access, picture loading, and small text, date, printer and
 * waiting helpers. The typed ini writers all end in one write function, which keeps a value in
 * memory when the file refuses it; the integer and string readers ask that memory first and the
 * file second, and the bool reader goes through the integer one. That memory is the state shared
 * here, and it lasts until the program ends. The picture loaders fill the caller's image only
 * after a successful load, so a failure leaves the former picture in place.
 */
#include "ForAll.h"

#include "I18NDV.h"
#include "IniFile.h"
#include "PrintDevice.h"
#include "PrintEngine.h"
#include "logger.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QSet>

#include <optional>

namespace print {

// Worked out anew on every call, so a changed folder setting takes effect at the next access. The
// folder is joined without a separator and must end with one.
QString DruckIniFileName()
{
    const QString folder =
        EngineSettings().IniFolder.isEmpty() ? FormStdDruckBase().IniFolder : EngineSettings().IniFolder;
    return folder + QStringLiteral("Druck.ini");
}

namespace {

/// Values of this run that Druck.ini could not take (a read-only settings folder), by file, then
/// by section and key without regard to case. Reads answer them, so that what a report wrote for
/// the preview (its paper above all) still arrives; a later write the file takes drops them.
struct TUnwrittenDruckIni {
    QHash<QString, QHash<QString, QString>> Values;
    // Files already reported in the log, so a report writing many values causes one warning per
    // file.
    QSet<QString> Logged;
};

TUnwrittenDruckIni& Unwritten()
{
    static TUnwrittenDruckIni unwritten;
    return unwritten;
}

// The line break keeps section and key apart: without it "ab" + "c" and "a" + "bc" would share an
// entry.
QString UnwrittenKey(const QString& section, const QString& key)
{
    return section.toCaseFolded() + u'\n' + key.toCaseFolded();
}

void DruckIniWrite(const QString& section, const QString& key, const QString& value)
{
    const QString file = DruckIniFileName();
    TUnwrittenDruckIni& unwritten = Unwritten();
    if (environment::TIniFile(file).WriteString(section, key, value)) {
        // An older value in memory must go now, because reads prefer it and would hide the one
        // just written to the file.
        if (const auto values = unwritten.Values.find(file); values != unwritten.Values.end())
            values->remove(UnwrittenKey(section, key));
        return;
    }
    // A name the file cannot hold fails on a writable file too: such a value is never read back.
    if (!environment::IsStorableIniName(section, key))
        return;
    // As the file would hold it.
    unwritten.Values[file].insert(UnwrittenKey(section, key), environment::IniLineValue(value).trimmed());
    if (!unwritten.Logged.contains(file)) {
        unwritten.Logged.insert(file);
        environment::Log().Write(3, environment::lkWarning,
                                 QStringLiteral("Druck.ini kann nicht geschrieben werden, die Druckeinstellungen "
                                                "gelten nur bis zum Programmende: ")
                                     + file);
    }
}

/// The value this run wrote where the file could not take it.
std::optional<QString> UnwrittenValue(const QString& section, const QString& key)
{
    // Looks only under the present file name: values kept for another settings folder stay there
    // but are not answered.
    const TUnwrittenDruckIni& unwritten = Unwritten();
    const auto values = unwritten.Values.constFind(DruckIniFileName());
    if (values == unwritten.Values.cend())
        return std::nullopt;
    const auto value = values->constFind(UnwrittenKey(section, key));
    if (value == values->cend())
        return std::nullopt;
    return environment::IniUnquoted(*value); // as read from the file
}

} // namespace

// Every integer other than 0 counts as true; the default makes the same trip as 1 or 0.
bool DruckIniReadBool(const QString& section, const QString& key, bool defaultValue)
{
    return DruckIniReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void DruckIniWriteBool(const QString& section, const QString& key, bool value)
{
    DruckIniWrite(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

int DruckIniReadInteger(const QString& section, const QString& key, int defaultValue)
{
    // A kept value that is no integer gives the default and does not fall through to the file,
    // which would hold an outdated value.
    if (const std::optional<QString> value = UnwrittenValue(section, key))
        return environment::ParseIniInteger(*value).value_or(defaultValue);
    return environment::TIniFile(DruckIniFileName()).ReadInteger(section, key, defaultValue);
}

void DruckIniWriteInteger(const QString& section, const QString& key, int value)
{
    DruckIniWrite(section, key, QString::number(value));
}

QString DruckIniReadString(const QString& section, const QString& key, const QString& defaultValue)
{
    // The length limit applies on reading, to values from memory, from the file and to the default
    // alike; writing does not shorten.
    if (const std::optional<QString> value = UnwrittenValue(section, key))
        return value->left(MaxDruckIniText);
    return environment::TIniFile(DruckIniFileName()).ReadString(section, key, defaultValue).left(MaxDruckIniText);
}

void DruckIniWriteString(const QString& section, const QString& key, const QString& value)
{
    DruckIniWrite(section, key, value);
}

// A name with "/" or ":\" already is a path and stays as it is; "logo.bmp" is placed in the
// temporary folder.
QString TempFolderFile(const QString& name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1String(":\\")))
        return name;
    return EngineSettings().TempFolder + name;
}

// A name without a dot is taken as a bitmap: "logo" becomes "logo.bmp" in the temporary folder.
// The test for ".JP" covers both "jpg" and "jpeg" in either case.
bool LoadPictureFile(QImage& image, const QString& name)
{
    QString file = name;
    if (!file.contains(QLatin1Char('.')))
        file += QStringLiteral(".bmp");
    file = TempFolderFile(file);
    if (file.toUpper().contains(QLatin1String(".JP")))
        return LoadJpegIntoBitmap(image, file);
    QImage loaded;
    if (!loaded.load(file))
        return false;
    image = loaded;
    return true;
}

bool LoadBitmapFile(QImage& image, const QString& name)
{
    return LoadPictureFile(image, name);
}

bool LoadJpegIntoBitmap(QImage& image, const QString& name)
{
    QImage loaded;
    // The second attempt lets Qt find the format itself, so a picture of another format under a
    // JPEG name can still load.
    if (!loaded.load(name, "JPEG") && !loaded.load(name))
        return false;
    image = loaded;
    return true;
}

bool LoadMetafile(QImage&, const QString& name)
{
    Q_UNUSED(name);
    return false;
}

bool LoadImageFromImages(QImage& image, const QString& name)
{
    const QString path = EngineSettings().ResourceFolder + QStringLiteral("Images/") + name;
    if (!QFileInfo::exists(path)) {
        ShowDVInfoFmt(172, path);
        return false;
    }
    // Only the last three characters count, so "logo.jpeg" gives "PEG" and is refused with text
    // 173. A listed file that fails to load returns false without a message.
    const QString type = name.right(3).toUpper();
    if (type != QLatin1String("BMP") && type != QLatin1String("PNG") && type != QLatin1String("JPG")) {
        ShowDVInfoFmt(173, path);
        return false;
    }
    QImage loaded;
    if (!loaded.load(path))
        return false;
    image = loaded;
    return true;
}

// A wrong type and a failed load end in the same warning, and the button keeps the icon it had.
bool LoadGlyph(QAbstractButton* button, const QString& name)
{
    const QString path = EngineSettings().ResourceFolder + QStringLiteral("Icons/") + name;
    const QString type = name.right(3).toUpper();
    QPixmap pixmap;
    if ((type == QLatin1String("BMP") || type == QLatin1String("PNG")) && pixmap.load(path)) {
        button->setIcon(QIcon(pixmap));
        return true;
    }
    ShowWarningText(QStringLiteral("Fehler in ForAll.LoadGlyph beim Laden von ") + path);
    return false;
}

bool LoadPngResource(const QString& resourceName, QImage& image)
{
    QImage loaded(QStringLiteral(":/print/") + resourceName + QStringLiteral(".png"));
    if (loaded.isNull())
        return false;
    image = loaded;
    return true;
}

// Takes the first field off the text: "a;b;c" split at ";" leaves head "a" and text "b;c". Without
// a separator the head gets everything and the text becomes empty, so repeated calls walk through
// a list. Text and head must be two different strings.
void SplitAtChar(QString& text, QChar separator, QString& head)
{
    const qsizetype at = text.indexOf(separator);
    if (at < 0) {
        head = text;
        text.clear();
        return;
    }
    head = text.left(at);
    text = text.mid(at + 1);
}

void CutAtChar(QString& text, QChar separator, QString& head)
{
    SplitAtChar(text, separator, head);
}

QString IntToStrZeroPadded(int number, int width)
{
    return PadLeft(QString::number(number), width, QLatin1Char('0'));
}

// Longer texts are returned whole, never cut: 7 at width 3 gives "007", 12345 at width 3 stays
// "12345".
QString PadLeft(const QString& text, int width, QChar fill)
{
    return text.size() >= width ? text : RepeatChar(fill, width - int(text.size())) + text;
}

QString RepeatChar(QChar c, int count)
{
    return count > 0 ? QString(count, c) : QString();
}

bool IsEmptyDateText(const QString& dateText)
{
    // A date with "**.**" counts as filled. It needs this test first, since "*" sorts before "0"
    // and the comparison below would call it empty.
    if (dateText.contains(QLatin1String("**.**")))
        return false;
    // An empty text, blanks and day "00" all sort at or before "00"; "01" is the first real day.
    return QString::compare(dateText.left(2), QLatin1String("00")) <= 0;
}

QString SortableDateText(const QString& dateText)
{
    if (IsEmptyDateText(dateText))
        return {};
    // Expects DD.MM.YY and turns it round, so plain text comparison sorts by time: "24.12.98"
    // becomes "98.12.24" and then "1998.12.24". Two-digit years below 19 get the century 20, so
    // "05.03.07" gives "2007.03.05".
    const QString result = dateText.mid(6, 2) + QLatin1Char('.') + dateText.mid(3, 3) + dateText.left(2);
    return (QString::compare(result, QLatin1String("19")) < 0 ? QStringLiteral("20") : QStringLiteral("19")) + result;
}

bool IsDotMatrixModel(const QString& printerName)
{
    return printerName.contains(QLatin1String("ML 320")) || printerName.contains(QLatin1String("ML 520"))
           || printerName.contains(QLatin1String("FX-"));
}

bool CurrentPrinterIsDotMatrix()
{
    return IsDotMatrixModel(PrintDevice().CurrentPrinterName());
}

// Events are handled during the wait, so slots, timers and user input can run before it returns;
// callers must not rely on state those may change.
void WaitProcessingMessages(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() <= milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool IsCtrlKeyDown()
{
    // Asks for the key state at this moment, not the one stored with the last event handled.
    return QApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}

// Works on its own copy of the list; blank lines at the start or between texts stay.
QStringList TrimFieldTrailingLines(QStringList lines)
{
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

// Qt keeps override cursors on a stack, so nested objects are fine: each one pushes once here and
// pops once in its destructor, also on an early return.
TWaitCursor::TWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace print
