// The library's three text channels (trace, error lines, watch listing), each collected in a buffer
// and handed to its host callback, and the diagnostics of the compiler with repeat suppression.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

namespace interpreter {

struct TCell;

constexpr size_t MessageBufferSize = 10000;

struct TMessages {
    std::string Trace, Errors, Listing;
    int32_t TraceOn = 1;        // the trace switch
    int32_t MessageLevel = 2;   // highest level that is traced

    // Diagnostics.
    int32_t LastCode = 0, LastLine = -1;
    std::string LastText;
    int32_t RepeatCount = 0;
    int32_t FirstErrorCode = 0, FirstErrorLine = 0;
    int32_t ErrorCount = 0;
};

#if defined(__GNUC__)
#define KVR_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define KVR_PRINTF(f, a)
#endif

// Trace text: prefix, "line %3d: " for a line above 0, then the message (at most 1024 characters);
// nothing when there is no trace sink, the trace is off or the level is above the message level.
void TraceMessage(int level, const char *prefix, int line, const char *format, ...) KVR_PRINTF(4, 5);
bool TraceWanted(int level);

// A compiler diagnostic: codes below 1500 are errors, from 1500 up warnings. The argument text of the
// error line is made of the message's own arguments, joined by ",".
void ReportDiagnostic(int code, int line, int blockMarkers, const char *format, ...) KVR_PRINTF(4, 5);
void ReportDiagnosticV(int code, int line, int blockMarkers, const char *format, va_list args);
// The same with the message and the argument text already made.
void ReportDiagnosticText(int code, int line, int blockMarkers, const std::string &message,
                          const std::string &argumentText);
void ErrorLine(const char *prefix, const char *format, ...) KVR_PRINTF(2, 3);
void ListingMessage(const char *format, ...) KVR_PRINTF(1, 2);

void FlushTrace();
void FlushErrors();
void FlushListing();
void ClearTrace();
void ClearErrors();
void ClearListing();
// Forgets the last reported diagnostic (repeat suppression starts afresh).
void ResetDiagnostics();
// Forgets the first error and the error count (the start of a compilation).
void ResetErrorCount();

void DumpVariable(TCell &cell, int level);
void ListVariable(TCell &cell);

} // namespace interpreter
