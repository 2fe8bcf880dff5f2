/*
 * Formats log entries as time-stamped lines and passes them to two callbacks, an echo memo and a
 * file that is renamed aside once it grows too large. Entries go through Write, where the level
 * threshold comes first, then the periodic size test, then the callbacks, the memo and the file.
 * FormatLine escapes control characters, except in text that WriteLogBlock has already escaped.
 * Write, the setters and the open and close calls take one recursive mutex; OpenLocked,
 * CloseLocked and Now expect it to be held already.
 */
#include "logger.h"
#include "LogBlock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace environment {

namespace {

constexpr qint64 BytesPerMB = 1048576;

QString JoinFolder(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// A missing file is not over size, and a file of exactly the limit still fits: with 1 MB, 1048576
// bytes pass and 1048577 do not. The product is 64-bit, so limits of 2048 MB and more do not
// overflow.
bool IsOverSize(const QString& path, int maxSizeMB)
{
    const QFileInfo info(path);
    return info.exists() && info.size() > static_cast<qint64>(maxSizeMB) * BytesPerMB;
}

} // namespace

TLog::TLog() = default;

TLog::~TLog()
{
    std::lock_guard lock(FMutex);
    FMemo = nullptr;
    FOnLog = nullptr;
    FOnLogEntry = nullptr;
    CloseLocked();
}

QString TLog::KindText(int kind)
{
    switch (kind) {
    case lkInfo:
        return QStringLiteral("Info   ");
    case lkWarning:
        return QStringLiteral("Warning");
    case lkError:
        return QStringLiteral("Error  ");
    default:
        return QString(9, u' ');
    }
}

namespace {

// The text with its control characters written out (a backslash and n or r; others and the line
// separators as \x{hh}; a tab stays, the reports align their columns with it): a text from outside
// (a file name, a cell) never starts a line of its own.
QString EscapeControls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            out += QStringLiteral("\\n");
        else if (u == u'\r')
            out += QStringLiteral("\\r");
        else if ((u < 0x20 && u != u'\t') || u == 0x7F || u == 0x85 || u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\x{%1}").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// The time as "dd.MM.yyyy hh:mm:ss", written digit by digit: parsing the format for every line
// costs more than the rest of the line. An invalid time and years outside 1..9999 take Qt's text.
QString TimeStamp(const QDateTime& time)
{
    const QDate date = time.date();
    if (!time.isValid() || date.year() < 1 || date.year() > 9999)
        return time.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    const QTime clock = time.time();
    QChar text[19];
    // Fills the digits from the right, then sets the separator: a four-digit year at position 6
    // fills 6 to 9 and puts a blank at 10. The seconds end at position 19, past the array, so the
    // bound check drops their separator.
    const auto put = [&text](int at, int value, int digits, char16_t after) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = QChar(char16_t(u'0' + value % 10));
        if (at + digits < 19)
            text[at + digits] = QChar(after);
    };
    put(0, date.day(), 2, u'.');
    put(3, date.month(), 2, u'.');
    put(6, date.year(), 4, u' ');
    put(11, clock.hour(), 2, u':');
    put(14, clock.minute(), 2, u':');
    put(17, clock.second(), 2, u' ');
    return QString(text, 19);
}

// Set while WriteLogBlock writes an entry whose lines it escaped itself.
thread_local bool gWritingBlock = false;

} // namespace

// Escapes each line before joining, so the CR LF pairs between the lines are the only breaks in
// the text. The block goes through Write as one entry, with one time stamp and one step of the
// counter.
void WriteLogBlock(TLog& log, int level, int kind, const QStringList& lines)
{
    QStringList escaped;
    escaped.reserve(lines.size());
    for (const QString& line : lines)
        escaped << EscapeControls(line);
    gWritingBlock = true;
    log.Write(level, kind, escaped.join(QStringLiteral("\r\n")));
    gWritingBlock = false;
}

QString TLog::FormatLine(const QDateTime& time, int kind, const QString& msg)
{
    // The German short date and long time, the program's own locale, independent of the process locale.
    return TimeStamp(time) + u' ' + KindText(kind) + QStringLiteral(": ") +
           (gWritingBlock ? msg : EscapeControls(msg));
}


QDateTime TLog::Now() const
{
    return FClock ? FClock() : QDateTime::currentDateTime();
}

void TLog::Write(int level, int kind, const QString& msg, int code, const QString& category)
{
    std::lock_guard lock(FMutex);
    if (level > FLogLevel)
        return;
    // The counter goes back to 0 at the interval, and the test runs before the current entry is
    // written, so the 1000th entry already lands in the new file if the old one was renamed.
    if (++FCounter % SizeTestInterval == 0) {
        FCounter = 0;
        if (FFile && IsOverSize(JoinFolder(FOpenFolder, FOpenFileName), FMaxSizeMB)) {
            CloseLocked();
            OpenLocked(FMaxSizeMB, FOpenFolder, FOpenFileName);
        }
    }
    const QDateTime time = Now();
    const QString line = FormatLine(time, kind, msg);
    if (FOnLog)
        FOnLog(line, code);
    // This event gets the raw message, while the line handed to FOnLog and the memo has been
    // through FormatLine.
    if (FOnLogEntry)
        FOnLogEntry(msg, kind, category, time);
    if (FMemo)
        FMemo->AppendLine(line);
    if (FFile) {
        // A file opened for reading and writing starts at position 0, so without the seek the
        // first entry would overwrite existing text.
        FFile->seek(FFile->size());
        FFile->write((line + QStringLiteral("\r\n")).toUtf8());
        FFile->flush();
    }
}

void TLog::Add(const QString& msg)
{
    // Holding the mutex across the read of FLogLevel and the nested Write keeps another thread
    // from lowering the threshold in between, which would drop the entry.
    std::lock_guard lock(FMutex);
    Write(FLogLevel, lkInfo, msg, -1, QString());
}

void TLog::WriteLines(const QStringList& lines, int code, const QString& category)
{
    // One lock for the whole list keeps entries of other threads from getting between the lines.
    std::lock_guard lock(FMutex);
    for (const QString& line : lines)
        Write(FLogLevel, lkInfo, line, code, category);
}

void TLog::WriteStartHeader(const QStringList& arguments)
{
    QString commandLine;
    for (const QString& arg : arguments)
        commandLine += arg.contains(u'~') ? QStringLiteral("<> ") : arg + u' ';
    std::lock_guard lock(FMutex);
    Write(2, lkInfo, QString());
    Write(2, lkInfo, QString(79, u'-'));
    Write(2, lkInfo, QStringLiteral("Start Application"));
    Write(2, lkInfo, commandLine);
}

void TLog::WriteStartHeader()
{
    QStringList arguments;
    if (QCoreApplication::instance()) {
        arguments = QCoreApplication::arguments();
        // Parameter 0 is the program's full path, however it was started.
        if (!arguments.isEmpty())
            arguments.front() = QCoreApplication::applicationFilePath();
    }
    WriteStartHeader(arguments);
}

void TLog::Open(int maxSizeMB, const QString& folder, const QString& name)
{
    std::lock_guard lock(FMutex);
    CloseLocked();
    OpenLocked(maxSizeMB, folder, name);
}

void TLog::OpenLocked(int maxSizeMB, const QString& folder, const QString& name)
{
    QString baseName = name;
    const QString suffix = QFileInfo(name).suffix();
    // For "a.b.log" the base becomes "a.b" and FLogExt ".log". A name such as ".log" has nothing
    // before its dot, so it is kept whole and FLogExt is appended to it.
    if (!suffix.isEmpty() && !QFileInfo(name).completeBaseName().isEmpty()) {
        baseName.chop(suffix.size() + 1);
        FLogExt = u'.' + suffix;
    }
    FMaxSizeMB = maxSizeMB;
    FOpenFolder = folder;
    const QString live = JoinFolder(folder, baseName + FLogExt);

    bool truncate = false;
    // Month and day are not padded: on a 7 March "app.log" becomes "app_Y.3.7.log", with the year
    // for Y, or "app_Y.3.7_2.log" if that name is taken.
    if (IsOverSize(live, maxSizeMB)) {
        const QDate today = Now().date();
        const QString stem = JoinFolder(folder, baseName) + u'_'
            + QStringLiteral("%1.%2.%3").arg(today.year()).arg(today.month()).arg(today.day());
        QString target = stem + QStringLiteral(".log");
        for (int n = 2; QFileInfo::exists(target); ++n)
            target = stem + u'_' + QString::number(n) + QStringLiteral(".log");
        // Only a successful rename makes room for a new live file; otherwise keep appending to it.
        truncate = FRenameFile ? FRenameFile(live, target) : QFile::rename(live, target);
    }
    const QFileInfo liveInfo(live);
    FFileName = liveInfo.completeBaseName();
    FFileExt = liveInfo.suffix().isEmpty() ? QString() : u'.' + liveInfo.suffix();
    FFileDir = liveInfo.absolutePath();
    // Assigned after the last use of name, because on rotation name refers to FOpenFileName
    // itself.
    FOpenFileName = baseName + FLogExt;

    // FFile is set only after a successful open, so a non-null FFile means that a file is open. On
    // failure it stays null, since the callers close the old file first.
    auto file = std::make_unique<QFile>(live);
    const QIODevice::OpenMode mode = QIODevice::ReadWrite | (truncate ? QIODevice::Truncate : QIODevice::OpenModeFlag{});
    if (file->open(mode))
        FFile = std::move(file);
}

void TLog::CloseFile()
{
    std::lock_guard lock(FMutex);
    CloseLocked();
}

void TLog::CloseLocked()
{
    if (FFile)
        FFile->close();
    FFile.reset();
}

void TLog::SetLogLevel(int level)
{
    std::lock_guard lock(FMutex);
    FLogLevel = level;
}

int TLog::LogLevel() const
{
    std::lock_guard lock(FMutex);
    return FLogLevel;
}

void TLog::SetLogWindow(ILogMemo* memo)
{
    // Write calls the memo under this same mutex, so once a detaching call from another thread
    // returns, no AppendLine on the old memo is still running.
    std::lock_guard lock(FMutex);
    FMemo = memo;
}

void TLog::SetOnLog(TOnLog handler)
{
    std::lock_guard lock(FMutex);
    FOnLog = std::move(handler);
}

void TLog::SetOnLogEntry(TOnLogEntry handler)
{
    std::lock_guard lock(FMutex);
    FOnLogEntry = std::move(handler);
}

void TLog::SetClock(TClock clock)
{
    std::lock_guard lock(FMutex);
    FClock = std::move(clock);
}

void TLog::SetRenameFile(TRenameFile rename)
{
    std::lock_guard lock(FMutex);
    FRenameFile = std::move(rename);
}

int TLog::EntryCounter() const
{
    std::lock_guard lock(FMutex);
    return FCounter;
}

QString TLog::FilePath() const
{
    std::lock_guard lock(FMutex);
    return FFile ? FFile->fileName() : QString();
}

TLog& Log()
{
    static TLog* const instance = new TLog(); // never freed: entries may be written until the process ends
    return *instance;
}

} // namespace environment
