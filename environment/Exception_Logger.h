#pragma once

// Crash reports. One number, the exception level 1..7 ("-explevel"), decides how much a report
// holds. Two kinds of failure are reported:
// - an exception that nothing caught (std::terminate): the report handler writes the collected
//   report lines into the log file, then the process aborts;
// - a fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT): a signal-safe handler writes a report
//   with the signal, the program version, the exception and log levels and a backtrace to the crash
//   report file beside the log ("Virelto_crash.log") and to standard error, then lets the signal
//   end the process as it would have without the handler. That handler touches no Qt object, no
//   lock and no heap: everything it writes was prepared beforehand.
// Level 1 installs no handler. The shared state is guarded by one mutex.

#include <QString>
#include <QStringList>

namespace environment {

class TLog;

/// How reports are made for one level.
struct TExpSettings {
    bool AutoShowBugRep = false;
    bool ListThreads = false;
    bool HideUglyItems = true;
    bool ShowRelAddrs = false;
    bool ShowRelLines = false;
    bool FormatDisAsm = false;
    int LimitDisAsm = 0;
    bool PlWaitBox = false;
    int HandlerPhase = 0;       ///< 0: no report handler registered
    bool QuietHandler = false;  ///< levels 5 and 6 also report exceptions that are not shown
};

class TExpHnd {
public:
    TExpHnd() = delete;

    /// Stores the level; values above 6 become 7.
    static void SetLevel(int level);
    /// The level; 3 when not set.
    static int GetLevel();
    /// The settings of a level (0 = not set, reads as 3).
    static TExpSettings SettingsForLevel(int level);
    /// The settings chosen by the last Install.
    static TExpSettings CurrentSettings();

    /// Chooses the settings of the current level and registers the handlers (once per process;
    /// level 1 registers none). Writes "Exception-Handler mit %d initialisiert" (level 3, Info) to
    /// the report log: Log, or the process-wide log when none is given.
    static void Install(TLog* log = nullptr);
    /// True when the handlers are registered.
    static bool HandlersInstalled();
    /// Refreshes what the signal handler writes: version, levels and the report file (folder of
    /// the crash report file, with trailing "/"; empty: standard error only).
    static void SetCrashInfo(const QString& reportFolder);
    static void RefreshCrashInfo();
    /// The crash report file the signal handler appends to; empty when none is set.
    static QString CrashReportFile();

    /// Level above 1 and an exception recorded: the module list, written only when it differs from
    /// the last one written: "", "--- Modulesinfo ---", the list, 20 "-" (level 1, Info).
    static void LogModules();
    /// Once per run: "", "--- Hardwareinfo ---", the hardware lines, 20 "-" (Info, current level).
    static void LogHardware();
    /// Once per run (level 1, Info): "", "--- ?Systeminfo? ---", seven labelled lines, 18 "-".
    static void LogSystemInfo();
    /// The report lines for the current level about the recorded exception.
    static QStringList CollectReport();
    /// The shared report lines (a copy; the list itself stays behind the lock).
    static QStringList ReportLines();

    /// The report handler: an exception that nothing caught, with its message (an empty
    /// optional-less call, hasException false, stands for a failure without exception object).
    static void HandleException(const QString& message, bool hasException = true);

    /// Forgets the recorded exception, the once-per-run flags and the settings; the registered
    /// handlers stay. For tests.
    static void ResetState();
};

} // namespace environment
