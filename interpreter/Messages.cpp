/*
 * Turns printf-style calls into text and moves it through one buffer per channel, kept in the
 * interpreter context, to the host's callbacks. Append hands a buffer over only when the next text
 * would overflow it; whatever is left waits for the channel's Flush call or is dropped by its
 * Clear call. Compiler diagnostics take a longer path: message and argument text are made first,
 * then errors are counted and repeats suppressed before an error line is written. The variable
 * dump and the watch listing share one layout and differ in the channel they write to.
 */
#include "Messages.h"

#include "Cells.h"
#include "Context.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace interpreter {

namespace {

constexpr size_t MaxMessageLength = 1024;

std::string FormatV(const char *format, va_list args, size_t limit = 0)
{
    va_list copy;
    // The measuring pass uses up the argument list it reads, so it runs on a copy and leaves args
    // for the writing pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return {};
    std::string text(size_t(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(size_t(n));
    if (limit && text.size() > limit)
        text.resize(limit);
    return text;
}

void Hand(std::string &buffer, void (*sink)(const char *))
{
    if (buffer.empty())
        return;
    // A missing sink drops its channel; the buffer is emptied either way.
    if (sink)
        sink(buffer.c_str());
    buffer.clear();
}

// Appends to a channel buffer, handing the buffer over first when the text would take it beyond its
// size; a text longer than a whole buffer is handed over in pieces.
void Append(std::string &buffer, void (*sink)(const char *), std::string_view text)
{
    while (!text.empty()) {
        if (buffer.size() + text.size() > MessageBufferSize)
            Hand(buffer, sink);
        // After a hand-over the buffer is empty, so take is at least 1 and the loop ends. With 300
        // characters waiting and a text of 25000, the sink gets 300, 10000 and 10000, and 5000
        // stay in the buffer.
        const size_t take = std::min(text.size(), MessageBufferSize - buffer.size());
        buffer.append(text.substr(0, take));
        text.remove_prefix(take);
    }
}

// The argument text of an error line: the message's own conversions, joined by ",".
std::string ArgumentFormat(const char *format)
{
    // "Line %5d of %s, 100%%" gives "%5d,%s". Conversions are copied whole and in order, because
    // the result is formatted with the message's own argument list.
    std::string out;
    for (const char *p = format; *p; ++p) {
        if (*p != '%')
            continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        const char *start = p++;
        while (*p && !std::strchr("diouxXeEfFgGcsp", *p))
            ++p;
        if (!*p)
            break;
        if (!out.empty())
            out += ',';
        out.append(start, size_t(p - start + 1));
    }
    return out;
}

// Type and value come from the cell that Owner() returns, not from the cell passed in. The offset
// counts from 0, whatever the array's lower bound is.
std::string ValueText(TCell &cell, int32_t offset)
{
    TCell *owner = cell.Owner();
    if (!owner || offset >= owner->Count)
        return "unknown";
    // Holds the widest double: "%#f" can write a sign, 309 digits, the point and six decimals, 317
    // characters in all.
    char buf[400];
    switch (owner->DataType) {
    case dtInteger: std::snprintf(buf, sizeof buf, "%d", owner->Ints()[offset]); break;
    case dtLogical: return owner->Ints()[offset] ? ".TRUE." : ".FALSE.";
    case dtReal: std::snprintf(buf, sizeof buf, "%#f", double(owner->Reals()[offset])); break;
    case dtDouble: std::snprintf(buf, sizeof buf, "%#lf", owner->Doubles()[offset]); break;
    case dtCharacter: return "'" + std::string(owner->Text(offset)) + "'";
    default: return "unknown";
    }
    return buf;
}

// The layout both the variable dump and the watch listing write.
template <typename Write> void WriteVariable(TCell &cell, Write &&write)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "variable='%s'\ttyp=%s", cell.Name.c_str(), DataTypeName(cell.DataType));
    write(buf);
    if (cell.DataType == dtCharacter) {
        std::snprintf(buf, sizeof buf, " char_anz=%d", int(cell.CharLength));
        write(buf);
    }
    if (cell.IsArray) {
        std::snprintf(buf, sizeof buf, "len=%d index_from=%d index_to=%d", int(cell.Count), int(cell.Lower),
                      int(cell.Upper));
        write(buf);
        // The 64-bit counter lets the loop end even when Upper is the largest 32-bit value. Bounds
        // 5 to 7 print as value[5] to value[7], read from offsets 0 to 2.
        for (int64_t i = cell.Lower; i <= cell.Upper; ++i) {
            std::snprintf(buf, sizeof buf, "\n    value[%d]=", int(i));
            write(std::string(buf) + ValueText(cell, int32_t(i - cell.Lower)));
        }
    } else {
        write(" value=" + ValueText(cell, 0));
    }
    write("\n");
}

} // namespace

bool TraceWanted(int level)
{
    const TInterpreterContext &c = Ctx();
    return c.Callbacks.TraceSink && c.Messages.TraceOn && level <= c.Messages.MessageLevel;
}

void TraceMessage(int level, const char *prefix, int line, const char *format, ...)
{
    if (!TraceWanted(level))
        return;
    std::string text = prefix ? prefix : "";
    if (line > 0) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "line %3d: ", line);
        text += buf;
    }
    va_list args;
    va_start(args, format);
    // The length limit covers the message alone; prefix and line number come on top of it.
    text += FormatV(format, args, MaxMessageLength);
    va_end(args);
    TInterpreterContext &c = Ctx();
    Append(c.Messages.Trace, c.Callbacks.TraceSink, text);
}

void ReportDiagnostic(int code, int line, int blockMarkers, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    ReportDiagnosticV(code, line, blockMarkers, format, args);
    va_end(args);
}

void ReportDiagnosticV(int code, int line, int blockMarkers, const char *format, va_list args)
{
    va_list again;
    // Formatting the message uses up args, so the argument text needs a copy taken beforehand.
    va_copy(again, args);
    const std::string message = FormatV(format, args);
    const std::string argumentFormat = ArgumentFormat(format);
    const std::string argumentText = argumentFormat.empty() ? std::string() : FormatV(argumentFormat.c_str(), again);
    va_end(again);
    ReportDiagnosticText(code, line, blockMarkers, message, argumentText);
}

void ReportDiagnosticText(int code, int line, int blockMarkers, const std::string &message,
                          const std::string &argumentText)
{
    TInterpreterContext &c = Ctx();
    TMessages &m = c.Messages;
    const bool error = code < 1500;
    if (error) {
        // Keeps the first error since ResetErrorCount, with the lexer's current line, which can
        // differ from the line passed in.
        if (m.FirstErrorCode == 0) {
            m.FirstErrorCode = code;
            m.FirstErrorLine = c.Lexer.Line();
        }
        ++m.ErrorCount;
    }
    // Consecutive 1045 reports write a single line. The return comes after the counting, so each
    // one still raises ErrorCount.
    if (code == 1045 && m.LastCode == 1045)
        return;
    // Code, line and text must all match the previous report to make a repeat; a different
    // diagnostic in between makes the next one new again.
    if (message != m.LastText || code != m.LastCode || line != m.LastLine) {
        ErrorLine(error ? "ERROR" : "WARNING", "|%d|%d|%s|%s|%d\n", line, code, argumentText.c_str(), message.c_str(),
                  line - blockMarkers);
        m.RepeatCount = 0;
    } else {
        // The same diagnostic again: the first fifty repeats do not count as new errors.
        if (error && m.RepeatCount < 50)
            --m.ErrorCount;
        // An error other than 1045 reported 60 times in a row raises ErrorCount by 10: one for the
        // first report, none for the next 50, nine for the rest.
        ++m.RepeatCount;
    }
    m.LastCode = code;
    m.LastLine = line;
    m.LastText = message;
}

void ErrorLine(const char *prefix, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = prefix ? prefix : "";
    text += FormatV(format, args);
    va_end(args);
    TInterpreterContext &c = Ctx();
    Append(c.Messages.Errors, c.Callbacks.ErrorSink, text);
}

void ListingMessage(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = FormatV(format, args);
    va_end(args);
    TInterpreterContext &c = Ctx();
    Append(c.Messages.Listing, c.Callbacks.ListingSink, text);
}

void FlushTrace() { Hand(Ctx().Messages.Trace, Ctx().Callbacks.TraceSink); }
void FlushErrors() { Hand(Ctx().Messages.Errors, Ctx().Callbacks.ErrorSink); }
void FlushListing() { Hand(Ctx().Messages.Listing, Ctx().Callbacks.ListingSink); }
void ClearTrace() { Ctx().Messages.Trace.clear(); }
void ClearErrors() { Ctx().Messages.Errors.clear(); }
void ClearListing() { Ctx().Messages.Listing.clear(); }

void ResetDiagnostics()
{
    TMessages &m = Ctx().Messages;
    m.LastCode = 0;
    m.LastLine = -1;
    m.LastText.clear();
    m.RepeatCount = 0;
}

void ResetErrorCount()
{
    TMessages &m = Ctx().Messages;
    m.FirstErrorCode = 0;
    m.FirstErrorLine = 0;
    m.ErrorCount = 0;
}

void DumpVariable(TCell &cell, int level)
{
    if (!TraceWanted(level))
        return;
    // The text goes in as an argument of "%s", because a CHARACTER value may itself contain
    // percent signs.
    WriteVariable(cell, [level](const std::string &text) { TraceMessage(level, "", 0, "%s", text.c_str()); });
}

void ListVariable(TCell &cell)
{
    if (!cell.Watch)
        return;
    WriteVariable(cell, [](const std::string &text) { ListingMessage("%s", text.c_str()); });
}

} // namespace interpreter
