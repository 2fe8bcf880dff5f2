/*
 * Reports uncaught exceptions and fatal signals along two separate paths. Install picks the
 * settings for the current level and registers a terminate handler and signal handlers once. An
 * uncaught exception runs through HandleException, which stores message and stack in the shared
 * state, lets CollectReport build the lines and writes them to the log. A fatal signal uses
 * neither that state nor the log: its handler works with plain buffers that RefreshCrashInfo
 * filled beforehand, and writes to a file and to standard error. Level, log target and report
 * folder therefore have to be set before a crash, with RefreshCrashInfo run after them.
 */
#include "Exception_Logger.h"
#include "LogBlock.h"

#include "ApplData.h"
#include "FileUtils.h"
#include "logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMutex>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <execinfo.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace environment {

namespace {

// SIGABRT belongs here because TerminateHandler ends in abort(): an uncaught exception thus gets
// the log block first and the signal report after it.
constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// State shared by the TExpHnd methods. Mutex is not recursive, so a method leaves its locked block
// before it calls another one that locks, such as GetLevel or CrashReportFile; nesting them would
// deadlock.
struct TState {
    QMutex Mutex;
    // 0 means not set and is read as 3 by GetLevel; SetLevel keeps the value within 0 to 7.
    int Level = 0;
    TExpSettings Settings;
    TLog* ReportLog = nullptr;
    bool Installed = false;
    // Set by each HandleException call and kept after it returns; LogModules writes nothing while
    // it is false.
    bool HasException = false;
    QString ExceptionMessage;
    QStringList ExceptionStack;
    QString LastModules;
    // Filled only while HandleException writes its report; it is cleared at the end of that call,
    // so ReportLines returns an empty list afterwards.
    QStringList Lines;
    bool HardwareWritten = false;
    bool SystemWritten = false;
    QString ReportFolder;
};

TState& State()
{
    static TState* const state = new TState(); // never freed: the handlers may run at process end
    return *state;
}

// --- what the signal handler writes, prepared outside it --------------------------------------

constexpr std::size_t CrashTextSize = 1024;
constexpr std::size_t CrashPathSize = 4096;
// Plain arrays, because a signal handler must not allocate or lock, which building a QString or
// taking the state's mutex could do.
char GCrashHeader[CrashTextSize];  // version and levels
char GCrashPath[CrashPathSize];    // report file, empty: standard error only
std::atomic<int> GCrashLevel{3};
std::terminate_handler GPreviousTerminate = nullptr;

// Cuts the text to size - 1 bytes so that the closing zero always fits: with 1024 bytes of room, a
// text of 2000 bytes keeps its first 1023.
void CopyText(char* target, std::size_t size, const QByteArray& text)
{
    const std::size_t n = std::min<std::size_t>(size - 1, static_cast<std::size_t>(text.size()));
    std::memcpy(target, text.constData(), n);
    target[n] = '\0';
}

void WriteAll(int fd, const char* text, std::size_t size)
{
    // write may accept only part of the bytes, so the loop goes on with the remainder; an error or
    // a result of 0 drops the rest, since a crash handler has no better way out.
    while (size > 0) {
        const ssize_t n = ::write(fd, text, size);
        if (n <= 0)
            return;
        text += n;
        size -= static_cast<std::size_t>(n);
    }
}

void WriteText(int fd, const char* text)
{
    WriteAll(fd, text, std::strlen(text));
}

void WriteNumber(int fd, long value)
{
    // Digits are filled from the end of the buffer, as printf and its relatives are not allowed in
    // a signal handler. For -305 the digits 5, 0, 3 land at 23, 22, 21 and the sign at 20, so 4
    // bytes from index 20 are written. The do loop makes 0 print as "0", and i > 1 keeps one place
    // free for the sign.
    char digits[24];
    int i = sizeof(digits);
    const bool negative = value < 0;
    unsigned long v = negative ? static_cast<unsigned long>(-value) : static_cast<unsigned long>(value);
    do {
        digits[--i] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && i > 1);
    if (negative)
        digits[--i] = '-';
    WriteAll(fd, digits + i, sizeof(digits) - i);
}

/// Copies a file of /proc to Fd with read and write only.
void CopyProcFile(int fd, const char* path)
{
    const int in = ::open(path, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return;
    char buffer[4096];
    // Files in /proc have no usable size in advance, so the copy reads block by block until read
    // returns 0 or fails.
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof(buffer));
        if (n <= 0)
            break;
        WriteAll(fd, buffer, static_cast<std::size_t>(n));
    }
    ::close(in);
}

const char* SignalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// Runs inside the signal handler, so it may call only functions that neither allocate nor lock.
// The levels add up: 4 appends the memory map, 5 also the process status, 6 also the memory
// figures. Level 7 passes all three tests too, unlike in CollectReport.
void WriteSignalReport(int fd, int sig)
{
    const int level = GCrashLevel.load();
    WriteText(fd, "\n--- Crash report ---\nNicht abgefanger Fehler ist aufgetreten. Mode:");
    WriteNumber(fd, level);
    WriteText(fd, "\nsignal            : ");
    WriteNumber(fd, sig);
    WriteText(fd, " (");
    WriteText(fd, SignalName(sig));
    WriteText(fd, ")\nprocess           : ");
    WriteNumber(fd, static_cast<long>(::getpid()));
    WriteText(fd, "\ntime (unix)       : ");
    WriteNumber(fd, static_cast<long>(::time(nullptr)));
    WriteText(fd, "\n");
    WriteText(fd, GCrashHeader);
    WriteText(fd, "stack trace       :\n");
    void* frames[128];
    const int count = ::backtrace(frames, 128);
    ::backtrace_symbols_fd(frames, count, fd);
    if (level >= 4) {
        WriteText(fd, "\nMODULES\n");
        CopyProcFile(fd, "/proc/self/maps");
    }
    if (level >= 5) {
        WriteText(fd, "\nPROCESSES\n");
        CopyProcFile(fd, "/proc/self/status");
    }
    if (level >= 6) {
        WriteText(fd, "\nHARDWARE\n");
        CopyProcFile(fd, "/proc/meminfo");
    }
    WriteText(fd, "--------------------\n");
}

void SignalHandler(int sig)
{
    const int saved = errno;
    if (GCrashPath[0] != '\0') {
        // O_APPEND keeps the reports of earlier crashes in the file. If it cannot be opened, the
        // report still goes to standard error below.
        const int fd = ::open(GCrashPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            WriteSignalReport(fd, sig);
            ::close(fd);
        }
    }
    WriteSignalReport(STDERR_FILENO, sig);
    errno = saved;
    // SA_RESETHAND restored the default action: the signal now ends the process as it would have.
    ::raise(sig);
}

void TerminateHandler()
{
    // This text stays when the thrown object is not derived from std::exception, or when terminate
    // was called with no exception active; hasException tells the two cases apart.
    QString message = QStringLiteral("unbekannte Ausnahme");
    bool hasException = false;
    if (const std::exception_ptr current = std::current_exception()) {
        hasException = true;
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            message = QString::fromUtf8(e.what());
        } catch (...) {
        }
    }
    TExpHnd::HandleException(message, hasException);
    std::abort();
}

void RegisterHandlers()
{
    // Loads the unwinder now, so that the first backtrace inside a handler allocates nothing.
    void* frames[2];
    ::backtrace(frames, 2);

    // An own stack, so that a stack overflow can still be reported.
    static char* altStack = new char[SIGSTKSZ * 4];
    stack_t stack{};
    // sigaltstack applies to the calling thread only, so the separate stack serves the thread that
    // runs the first registering Install. The memory must stay allocated as long as the handlers
    // are registered.
    stack.ss_sp = altStack;
    stack.ss_size = SIGSTKSZ * 4;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = SignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (int sig : FatalSignals)
        ::sigaction(sig, &action, nullptr);
    GPreviousTerminate = std::set_terminate(TerminateHandler);
}

QString DashLine(int n)
{
    return QString(n, u'-');
}

QString ReadProcFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Returns the trimmed text after the colon of the first line that starts with key: "MemTotal:
// 8000 kB" gives "8000 kB". With several processors the first "model name" wins; a missing key
// gives an empty string.
QString ProcValue(const QString& text, const QString& key)
{
    for (const QString& line : text.split(u'\n'))
        if (line.startsWith(key)) {
            const qsizetype colon = line.indexOf(u':');
            return colon < 0 ? QString() : line.mid(colon + 1).trimmed();
        }
    return {};
}

QStringList ModuleList()
{
    QStringList modules;
    for (const QString& line : ReadProcFile(QStringLiteral("/proc/self/maps")).split(u'\n')) {
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        // A line of the map holds address, rights, offset, device, inode and path. Only executable
        // mappings with a real path count, which leaves out entries such as [stack], and a library
        // mapped several times is listed once.
        if (parts.size() >= 6 && parts[1].contains(u'x') && parts[5].startsWith(u'/') && !modules.contains(parts[5]))
            modules << parts[5];
    }
    return modules;
}

QStringList ProcessList()
{
    QStringList processes;
    const QStringList ids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Only the purely numeric folder names in /proc are processes. One that ends during the loop
    // keeps its id with an empty name, because ReadProcFile returns nothing for it.
    for (const QString& id : ids) {
        bool number = false;
        id.toInt(&number);
        if (number)
            processes << id + u' ' + ReadProcFile(QStringLiteral("/proc/") + id + QStringLiteral("/comm")).trimmed();
    }
    return processes;
}

QStringList HardwareLines()
{
    const QString cpu = ReadProcFile(QStringLiteral("/proc/cpuinfo"));
    const QString mem = ReadProcFile(QStringLiteral("/proc/meminfo"));
    return {QStringLiteral("processor     : ") + ProcValue(cpu, QStringLiteral("model name")),
            QStringLiteral("cores         : ") + QString::number(cpu.count(QStringLiteral("processor\t"))),
            QStringLiteral("architecture  : ") + QSysInfo::currentCpuArchitecture(),
            QStringLiteral("memory total  : ") + ProcValue(mem, QStringLiteral("MemTotal"))};
}

// Splits the seconds by whole division: 93784 gives 1 day, 26 % 24 = 2 hours and 1563 % 60 = 3
// minutes.
QString UpTime()
{
    const double seconds = ReadProcFile(QStringLiteral("/proc/uptime")).section(u' ', 0, 0).toDouble();
    const qint64 s = static_cast<qint64>(seconds);
    return QStringLiteral("%1 days %2 hours %3 minutes").arg(s / 86400).arg((s / 3600) % 24).arg((s / 60) % 60);
}

// TracerPid is 0 when no process traces this one; an unreadable status file also counts as no
// debugger.
bool DebuggerAttached()
{
    return ProcValue(ReadProcFile(QStringLiteral("/proc/self/status")), QStringLiteral("TracerPid")).toInt() != 0;
}

QStringList CurrentStack()
{
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    QStringList lines;
    if (char** symbols = ::backtrace_symbols(frames, count)) {
        for (int i = 0; i < count; ++i)
            lines << QString::fromLocal8Bit(symbols[i]);
        // backtrace_symbols returns one block that holds the pointers and the texts, so a single
        // free releases everything; the strings themselves must not be freed.
        std::free(symbols);
    }
    return lines;
}

TLog& ReportLog()
{
    TLog* log = State().ReportLog;
    return log ? *log : Log();
}

} // namespace

// Values above 6 become 7 and negative ones 0, so -2 later reads as 3. The signal handler sees a
// new level only after the next RefreshCrashInfo.
void TExpHnd::SetLevel(int level)
{
    QMutexLocker lock(&State().Mutex);
    State().Level = level > 6 ? 7 : std::max(level, 0);
}

int TExpHnd::GetLevel()
{
    QMutexLocker lock(&State().Mutex);
    return State().Level == 0 ? 3 : State().Level;
}

TExpSettings TExpHnd::SettingsForLevel(int level)
{
    TExpSettings s;
    switch (level == 0 ? 3 : std::clamp(level, 1, 7)) {
    case 1:
        break;
    case 2:
        s.LimitDisAsm = 5;
        s.HandlerPhase = 4;
        break;
    case 3:
        s.FormatDisAsm = true;
        s.LimitDisAsm = 5;
        s.HandlerPhase = 2;
        break;
    case 4:
        s = {false, true, false, true, true, true, 5, false, 2, false};
        break;
    case 5:
    case 6:
        s = {false, true, true, true, true, true, 5, false, 2, true};
        break;
    default: // 7
        s = {false, true, true, true, true, true, 5, true, 2, false};
        break;
    }
    return s;
}

TExpSettings TExpHnd::CurrentSettings()
{
    QMutexLocker lock(&State().Mutex);
    return State().Settings;
}

void TExpHnd::Install(TLog* log)
{
    // Read before the lock is taken, since GetLevel locks the same mutex.
    const int level = GetLevel();
    {
        QMutexLocker lock(&State().Mutex);
        TState& s = State();
        s.ReportLog = log;
        s.Settings = SettingsForLevel(level);
        // One registration serves every later Install.
        if (s.Settings.HandlerPhase != 0 && !s.Installed) {
            RegisterHandlers();
            s.Installed = true;
        }
    }
    RefreshCrashInfo();
    ReportLog().Write(3, lkInfo, QStringLiteral("Exception-Handler mit %1 initialisiert").arg(level));
}

bool TExpHnd::HandlersInstalled()
{
    QMutexLocker lock(&State().Mutex);
    return State().Installed;
}

// An empty folder makes CrashReportFile return an empty path, which leaves the signal handler with
// standard error only.
void TExpHnd::SetCrashInfo(const QString& reportFolder)
{
    {
        QMutexLocker lock(&State().Mutex);
        State().ReportFolder = reportFolder;
    }
    RefreshCrashInfo();
}

QString TExpHnd::CrashReportFile()
{
    QMutexLocker lock(&State().Mutex);
    if (State().ReportFolder.isEmpty())
        return {};
    return JoinPath(State().ReportFolder, QStringLiteral("Virelto_crash.log"));
}

void TExpHnd::RefreshCrashInfo()
{
    // Everything that allocates or locks happens before the signals are blocked; the blocked part
    // only converts and copies the finished texts.
    const int level = GetLevel();
    const QString header = QStringLiteral("version           : %1\nexception level   : %2\nlog level         : %3\n")
                               .arg(ProgramVersion(), QString::number(level), QString::number(Log().LogLevel()));
    const QString file = CrashReportFile();
    // The handler may run at any moment: block the signals while the texts change.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    CopyText(GCrashHeader, CrashTextSize, header.toUtf8());
    CopyText(GCrashPath, CrashPathSize, QFile::encodeName(file));
    GCrashLevel.store(level);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void TExpHnd::LogModules()
{
    QString text;
    {
        QMutexLocker lock(&State().Mutex);
        if (State().Level == 1 || !State().HasException) // an unset level reads as 3
            return;
        text = ModuleList().join(QStringLiteral("\r\n"));
        // An unchanged module list is not logged again; the comparison uses the text joined in map
        // order.
        if (text == State().LastModules)
            return;
        State().LastModules = text;
    }
    WriteLogBlock(Log(), 1, lkInfo,
                  QStringList{QString(), QStringLiteral("--- Modulesinfo ---")} + text.split(QStringLiteral("\r\n")) +
                      QStringList{DashLine(20)});
}

void TExpHnd::LogHardware()
{
    {
        QMutexLocker lock(&State().Mutex);
        if (State().HardwareWritten)
            return;
        // Set under the lock before writing, so two threads cannot both write the block;
        // ResetState permits it again.
        State().HardwareWritten = true;
    }
    QStringList lines{QString(), QStringLiteral("--- Hardwareinfo ---")};
    lines << HardwareLines() << DashLine(20);
    WriteLogBlock(Log(), Log().LogLevel(), lkInfo, lines);
}

void TExpHnd::LogSystemInfo()
{
    {
        QMutexLocker lock(&State().Mutex);
        if (State().SystemWritten)
            return;
        State().SystemWritten = true;
    }
    const QString mem = ReadProcFile(QStringLiteral("/proc/meminfo"));
    const TScreenInfo screen = GetScreenInfo();
    // QCoreApplication::arguments needs an existing application object; without one the command
    // line stays empty.
    const QStringList arguments = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    const auto labelled = [](const QString& label, const QString& value) {
        return label + QStringLiteral("\t: ") + value;
    };
    const QStringList lines{
        QString(),
        QStringLiteral("--- ?Systeminfo? ---"),
        labelled(QStringLiteral("operating system"), QSysInfo::prettyProductName() + u' ' + QSysInfo::kernelVersion()),
        labelled(QStringLiteral("system language"), QLocale::system().name()),
        labelled(QStringLiteral("system up time"), UpTime()),
        labelled(QStringLiteral("processor\t"), ProcValue(ReadProcFile(QStringLiteral("/proc/cpuinfo")), QStringLiteral("model name"))),
        labelled(QStringLiteral("physical memory"), ProcValue(mem, QStringLiteral("MemAvailable")) + QStringLiteral(" free of ")
                                                        + ProcValue(mem, QStringLiteral("MemTotal"))),
        labelled(QStringLiteral("display mode"), QStringLiteral("%1x%2, %3 bit").arg(screen.Width).arg(screen.Height).arg(screen.ColorDepth)),
        labelled(QStringLiteral("command line"), arguments.join(u' ')),
        DashLine(18)};
    WriteLogBlock(Log(), 1, lkInfo, lines);
}

// Level 2 yields only the message, 3 to 6 memory use, message and stack, from 4 also modules, from
// 5 also processes. Levels 1 and 7 return just the empty first line. The system information goes
// straight to the log and is not part of the result.
QStringList TExpHnd::CollectReport()
{
    const int level = GetLevel();
    QString message;
    QStringList stack;
    {
        QMutexLocker lock(&State().Mutex);
        message = State().ExceptionMessage;
        stack = State().ExceptionStack;
    }
    ReportLog().Write(1, lkInfo, QStringLiteral("Informationen werden gesammelt. Mode:%1").arg(level));
    LogSystemInfo();

    QStringList lines{QString()};
    if (level == 2)
        lines << QStringLiteral("exception message : ") + message;
    if (level >= 3 && level <= 6) {
        lines << QStringLiteral("allocated memory  : ") + QString::number(mallinfo2().uordblks)
              << QStringLiteral("exception message : ") + message << QStringLiteral("stack trace       : ") << stack;
        Log().Write(3, lkInfo, QStringLiteral("LogCurrentSystemInfos->rdSmall_IncStack"));
    }
    if (level >= 4 && level <= 6) {
        lines << QString() << QStringLiteral("MODULES") << ModuleList();
        Log().Write(3, lkInfo, QStringLiteral("LogCurrentSystemInfos->rdNormal"));
    }
    if (level >= 5 && level <= 6) {
        lines << QString() << QStringLiteral("PROCESSES") << ProcessList();
        Log().Write(3, lkInfo, QStringLiteral("LogCurrentSystemInfos->rdHardcore"));
    }
    if (level == 6) {
        lines << QString();
        // Writes its own block to the log, at most once until ResetState, so the returned lines
        // gain only the blank one.
        LogHardware();
        Log().Write(3, lkInfo, QStringLiteral("LogCurrentSystemInfos->rdHardcore_IncHardWare"));
    }
    return lines;
}

QStringList TExpHnd::ReportLines()
{
    QMutexLocker lock(&State().Mutex);
    return State().Lines;
}

void TExpHnd::HandleException(const QString& message, bool hasException)
{
    const int level = GetLevel();
    try {
        Log().Write(3, lkError, QStringLiteral("Nicht abgefanger Fehler ist aufgetreten. Mode:%1").arg(level));
        {
            QMutexLocker lock(&State().Mutex);
            State().HasException = hasException;
            State().ExceptionMessage = message;
            // The stack is taken here, still within the failing call chain; CollectReport later
            // reads the stored copy. Without an exception an old stack is dropped.
            State().ExceptionStack = hasException ? CurrentStack() : QStringList();
        }
        if (!hasException) {
            Log().Write(1, lkError, QStringLiteral("Es war keine Error-Logging möglich. FIMEException = nil"));
        } else {
            // The debugger check and level 7 only select which line is logged; the report that
            // follows is the same in all three cases.
            if (!DebuggerAttached())
                Log().Write(3, lkInfo, QStringLiteral("ssSimpleBox->Ohne Debugging immer nur eine kleine Fehler-MessageBox"));
            else if (level == 7)
                Log().Write(3, lkInfo, QStringLiteral("ssDetailBox->Wenn eingeschaltet dann große Fehler-MessageBox"));
            else
                Log().Write(3, lkInfo,
                            QStringLiteral("ssDetailBox->Wenn nicht eingeschaltet dann große kleine Fehler-MessageBox"));
            const QStringList lines = CollectReport();
            {
                QMutexLocker lock(&State().Mutex);
                State().Lines = lines;
            }
            WriteLogBlock(ReportLog(), 1, lkError, lines);
            LogModules();
        }
    } catch (...) {
        // The handler never raises.
    }
    QMutexLocker lock(&State().Mutex);
    State().Lines.clear();
}

// Installed and ReportFolder are left alone: the handlers stay registered in the process, so a
// later Install must not register them again. The buffers of the signal handler also keep their
// content until the next RefreshCrashInfo.
void TExpHnd::ResetState()
{
    QMutexLocker lock(&State().Mutex);
    TState& s = State();
    s.Level = 0;
    s.Settings = TExpSettings();
    s.ReportLog = nullptr;
    s.HasException = false;
    s.ExceptionMessage.clear();
    s.ExceptionStack.clear();
    s.LastModules.clear();
    s.Lines.clear();
    s.HardwareWritten = false;
    s.SystemWritten = false;
}

} // namespace environment
