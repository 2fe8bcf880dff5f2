#pragma once

// The records of the call interface of the catalogue program-code library, as that library lays them
// out (little-endian, 32-bit references, widths in bytes). The program declares them so that its side
// of the interface matches; it neither loads the library nor calls it, so references are kept as
// 32-bit handles here.

#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace catalog {

using TDllReference = std::uint32_t;

/// One parameter of a call.
struct TParamRec {
    TDllReference Name;      // zero-terminated text
    TDllReference TypeName;  // "INTEGER", "REAL", "DOUBLE PRECISION", "LOGICAL", "CHARACTER"
    TDllReference Cells;     // dynamic array of 16-byte variants
    std::int32_t Count;
};
static_assert(sizeof(TParamRec) == 16);

/// One run request.
struct TInterpreterRun {
    TDllReference FunctionName;
    TDllReference ProgramText;
    TParamRec Result;
    TDllReference InParams;   // dynamic array of TParamRec
    TDllReference OutParams;  // dynamic array of TParamRec
    std::int32_t ParamCount;
    std::int32_t Debug;
    std::int32_t Mode;  // 1 or 3 run, 2 compile, 4 continue, 5 step over, 6 step into, 10 run without results
    std::int32_t ErrorLine;
    std::int32_t MessageLevel;
    std::int32_t StopLine;
    std::int32_t Handle;
    std::int32_t ErrorColumn;
};
static_assert(sizeof(TInterpreterRun) == 64);

struct TFTerm {
    std::array<TDllReference, 3> Texts;
};
static_assert(sizeof(TFTerm) == 12);

struct TRTerm {
    std::int32_t Count;
    std::array<TFTerm, 50> Terms;
};
static_assert(sizeof(TRTerm) == 604);

struct TTimeRecorder {
    TDllReference Text;
    std::array<std::uint8_t, 20> Data;
};
static_assert(sizeof(TTimeRecorder) == 24);

struct TInMemorySet {
    TDllReference Text;
    TDllReference RecordSet;
    std::array<std::uint8_t, 8> Data;
};
static_assert(sizeof(TInMemorySet) == 16);

/// The bridge object of the library interface; nothing reads or fills it.
class TVDIDLL {
public:
    TVDIDLL() : Locale(QLocale::English, QLocale::UnitedStates) {}

    QLocale Locale;
    std::array<QStringList, 3> Lists;
    std::array<QString, 4> Texts;
    std::int32_t Value = 0;
};

} // namespace catalog
