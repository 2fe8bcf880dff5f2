#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

namespace environment {

/// Kinds of log entries; any other number writes nine blanks in place of the kind text.
enum TLogKind : int { lkInfo = 1, lkWarning = 2, lkError = 3 };

/// Something that echoes every written line (the log window's memo). Implemented by the GUI.
class ILogMemo {
public:
    virtual ~ILogMemo() = default;
    virtual void AppendLine(const QString& line) = 0;
};

/// The program's text log: one line per entry in a file of the log folder, with a verbosity
/// threshold, a size limit with rotation by date, two notification events and an optional echo memo.
///
/// Use the process-wide instance `Log()`. Levels: smaller is more important (1 serious failures,
/// 2 run header, 3 ordinary progress, 4..10 detail); an entry is written when Level <= LogLevel
/// (default 4). Line format: "dd.MM.yyyy hh:mm:ss" + " " + kind text ("Info   ", "Warning",
/// "Error  ", or nine blanks) + ": " + message; in the file each line ends in CR LF (UTF-8).
///
/// Until `Open` is called, entries reach the events and the memo only. File errors never reach
/// the caller: without a usable file the log just writes no file.
/// All operations are thread-safe (one recursive mutex; handlers may log again).
class TLog {
public:
    /// (line, code) for every written entry.
    using TOnLog = std::function<void(const QString& line, int code)>;
    /// (message, kind, category, time) for every written entry.
    using TOnLogEntry = std::function<void(const QString& msg, int kind, const QString& category, const QDateTime& time)>;
    /// The clock of line time stamps and rotation dates (tests set a fixed one).
    using TClock = std::function<QDateTime()>;
    /// Renames a file; true on success (tests make it fail).
    using TRenameFile = std::function<bool(const QString& from, const QString& to)>;

    static constexpr int DefaultLogLevel = 4;
    /// Entries between two size tests of the live file.
    static constexpr int SizeTestInterval = 1000;

    TLog();
    ~TLog();
    TLog(const TLog&) = delete;
    TLog& operator=(const TLog&) = delete;

    /// Writes one entry when Level <= LogLevel; otherwise nothing happens (not even the counter).
    void Write(int level, int kind, const QString& msg, int code = -1, const QString& category = QString());
    /// An Info entry at the current LogLevel, so it always passes the threshold.
    void Add(const QString& msg);
    /// One Info entry at the current LogLevel per line, in order.
    void WriteLines(const QStringList& lines, int code = -1, const QString& category = QString());
    /// The run header at level 2, kind Info: an empty entry, 79 "-", "Start Application", and the
    /// command line: every parameter followed by a blank, a parameter containing "~" as "<> ".
    void WriteStartHeader(const QStringList& arguments);
    /// WriteStartHeader with the process's command line: QCoreApplication::arguments() with the
    /// program's full path as parameter 0 (nothing when there is no application object).
    void WriteStartHeader();

    /// Opens the live file Folder/Name (Name may carry an extension, which then becomes the live
    /// extension; default ".log"). A live file larger than MaxSizeMB * 1,048,576 bytes is first
    /// renamed to Name + "_" + "Y.M.D" + ".log", or, when that exists, to the first free
    /// Name + "_Y.M.D_" + n + ".log" with n = 2, 3, ...; rotated names always end in ".log".
    /// When the rename fails the live file is kept and appended to (never truncated).
    /// The file is tested again every 1000th written entry.
    void Open(int maxSizeMB, const QString& folder, const QString& name);
    /// Closes the live file; entries go on reaching events and memo.
    void CloseFile();

    void SetLogLevel(int level);
    int LogLevel() const;
    /// Attaches (or with nullptr detaches) the echo memo. The log does not own it.
    void SetLogWindow(ILogMemo* memo);
    ILogMemo* LogWindow() const { return FMemo; }
    void SetOnLog(TOnLog handler);
    void SetOnLogEntry(TOnLogEntry handler);
    /// Replaces the clock (nullptr: the system's local time).
    void SetClock(TClock clock);
    /// Replaces the rename used by rotation (nullptr: QFile::rename).
    void SetRenameFile(TRenameFile rename);

    /// Entries written since the last size test (0..999).
    int EntryCounter() const;
    /// The full path of the open live file, empty when no file is open.
    QString FilePath() const;
    /// The formatted line of an entry, as Write builds it.
    static QString FormatLine(const QDateTime& time, int kind, const QString& msg);
    /// The seven-character kind text ("Info   ", "Warning", "Error  "; nine blanks otherwise).
    static QString KindText(int kind);

private:
    void OpenLocked(int maxSizeMB, const QString& folder, const QString& name);
    void CloseLocked();
    QDateTime Now() const;

    mutable std::recursive_mutex FMutex;
    TOnLog FOnLog;
    TOnLogEntry FOnLogEntry;
    TClock FClock;
    TRenameFile FRenameFile;
    ILogMemo* FMemo = nullptr;
    std::unique_ptr<QFile> FFile;
    QString FFileName;  // live name without extension
    QString FFileExt;   // live extension with its dot
    QString FFileDir;   // live folder
    int FLogLevel = DefaultLogLevel;
    int FCounter = 0;
    int FMaxSizeMB = 0;
    QString FOpenFolder;
    QString FOpenFileName;
    QString FLogExt = QStringLiteral(".log");
};

/// The process-wide log; created on first use and never destroyed, so it is usable at any time.
TLog& Log();

} // namespace environment
