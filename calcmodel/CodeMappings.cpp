#include "CodeMappings.h"

#include "CalcEnvironment.h"

#include <QStringList>

#include <array>

namespace calc {

namespace {

// A row's position in KindRows is its only link to the kind, so two rows swapped would exchange
// their codes, table types and sets unnoticed.
struct TKindRow
{
    const char* Code;
    int TableType;
    // Shared by several kinds ("window" stands for 1, 4 and 8), so a kind cannot be found back
    // from it.
    const char* XmlName;
    TKindSet Deductions;
    // Bits by adjacency number, unlike Deductions, whose bits are kinds.
    TKindSet Adjacencies;
};

constexpr TKindSet Bits(std::initializer_list<int> numbers)
{
    TKindSet s = 0;
    for (int n : numbers)
        s |= 1u << n;
    return s;
}

// Indexed by kind - 1.
constexpr std::array<TKindRow, 10> KindRows{{
    {"AF", 5, "window", 0, Bits({1})},
    {"AT", 3, "door", Bits({bkAF}), Bits({1})},
    {"AW", 1, "wall", Bits({bkAF, bkAT, bkAW}), Bits({1, 2})},
    {"DF", 10, "window", 0, Bits({1})},
    {"DA", 9, "roof", Bits({bkDF, bkDA}), Bits({1})},
    {"DE", 7, "slab", Bits({bkDE}), Bits({3, 4})},
    {"FB", 8, "slab", Bits({bkFB}), Bits({1, 2, 3, 4})},
    {"IF", 6, "window", 0, Bits({3, 4})},
    {"IT", 4, "door", Bits({bkIF}), Bits({3, 4})},
    {"IW", 2, "wall", Bits({bkIF, bkIT, bkIW}), Bits({3, 4})},
}};

// Range check for the lookups by kind: 3 gives KindRows[2], while 0 or 11 gives nullptr, which the
// callers turn into their fallback.
const TKindRow* KindRow(int kind)
{
    return kind >= 1 && kind <= 10 ? &KindRows[static_cast<size_t>(kind - 1)] : nullptr;
}

constexpr std::array<const char*, 4> AdjacencyLetters{"e", "g", "u", "b"};

QString JoinTexts(std::initializer_list<int> numbers)
{
    QStringList parts;
    for (int n : numbers)
        parts << environment::GetText(n);
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Table types do not follow the order of the kinds, hence the search: 5 stands in the first row
// and gives kind 1.
unsigned char BauteilKindFromTableType(int tableType)
{
    for (int kind = 1; kind <= 10; ++kind)
        if (KindRows[static_cast<size_t>(kind - 1)].TableType == tableType)
            return static_cast<unsigned char>(kind);
    return bkNone;
}

int BauteilKindToTableType(int kind)
{
    const TKindRow* row = KindRow(kind);
    return row ? row->TableType : 0;
}

QString GetBauteilKindCode(int kind)
{
    const TKindRow* row = KindRow(kind);
    return row ? QString::fromLatin1(row->Code) : QString();
}

// Blanks around the code are ignored but case counts: " AW " gives 3, "aw" gives bkNone.
unsigned char BauteilKindFromCode(const QString& text)
{
    const QString code = text.trimmed();
    for (int kind = 1; kind <= 10; ++kind)
        if (code == QLatin1String(KindRows[static_cast<size_t>(kind - 1)].Code))
            return static_cast<unsigned char>(kind);
    return bkNone;
}

QString GetBauteilKindXmlName(int kind)
{
    const TKindRow* row = KindRow(kind);
    return row ? QString::fromLatin1(row->XmlName) : QString();
}

QString GetBauteilKindName(int kind)
{
    // KindRow serves only as the range check here; the text numbers run from 1345 for kind 1 to
    // 1354 for kind 10.
    return KindRow(kind) ? environment::GetText(1345 + kind - 1) : QString();
}

QString GetBauteilKindShortText(int kind)
{
    return KindRow(kind) ? environment::GetText(243 + kind) : QStringLiteral("??");
}

TKindSet AdmittedDeductionKinds(int kind)
{
    const TKindRow* row = KindRow(kind);
    return row ? row->Deductions : 0;
}

TKindSet AdmissibleAdjacencyKinds(int kind)
{
    const TKindRow* row = KindRow(kind);
    return row ? row->Adjacencies : 0;
}

unsigned char AdjacencyKindFromTable(int value)
{
    return value >= 1 && value <= 4 ? static_cast<unsigned char>(value) : static_cast<unsigned char>(akNone);
}

// Stored and model values are equal, so the same check serves both directions and anything outside
// 1..4 is stored as 0.
int AdjacencyKindToTable(int adjacency)
{
    return AdjacencyKindFromTable(adjacency);
}

QString GetAdjacencyLetter(int adjacency)
{
    return adjacency >= 1 && adjacency <= 4 ? QString::fromLatin1(AdjacencyLetters[static_cast<size_t>(adjacency - 1)])
                                            : QString();
}

unsigned char AdjacencyKindFromLetter(const QString& text)
{
    const QString letter = text.trimmed();
    for (int a = 1; a <= 4; ++a)
        if (letter == QLatin1String(AdjacencyLetters[static_cast<size_t>(a - 1)]))
            return static_cast<unsigned char>(a);
    return akNone;
}

QString GetAdjacencyKindName(int adjacency)
{
    return adjacency >= 1 && adjacency <= 4 ? environment::GetText(1356 + adjacency) : QString();
}

QString GetAdjacencyKindText(int adjacency)
{
    // These text numbers are not consecutive, so they are listed by adjacency - 1 instead of
    // computed.
    static constexpr std::array<int, 4> numbers{2191, 254, 2192, 2193};
    return adjacency >= 1 && adjacency <= 4 ? environment::GetText(numbers[static_cast<size_t>(adjacency - 1)])
                                            : QString();
}

int OrientationTextNumber(int degrees)
{
    // Upper bounds of the sixteen sectors from 12 degrees on; outside them the text for north.
    static constexpr std::array<int, 15> upper{37, 56, 78, 101, 123, 146, 168, 191, 213, 236, 258, 281, 303, 326, 348};
    if (degrees < 12 || degrees > 348)
        return 2208;
    // The first bound not below the angle decides, bounds included: 37 gives 2209, 38 gives 2210,
    // and 90 passes 37, 56 and 78 to stop at 101, giving 2212.
    for (size_t i = 0; i < upper.size(); ++i)
        if (degrees <= upper[i])
            return 2209 + static_cast<int>(i);
    return 2208;
}

QString GetOrientationText(int degrees)
{
    return environment::GetText(OrientationTextNumber(degrees));
}

QString GetCollectorTypeText(int code)
{
    return code == 1 ? environment::GetText(3314) : code == 2 ? environment::GetText(3315) : QString();
}

QString GetElectricStorageTypeText(int code)
{
    return code == 1 ? environment::GetText(3316) : code == 2 ? environment::GetText(3317) : QString();
}

QString GetHotWaterHeatPumpTypeText(int code)
{
    return code == 1 ? environment::GetText(3318) : code == 2 ? environment::GetText(3319) : QString();
}

// Zero is a valid code here, unlike in the neighbouring lookups: 0..6 map to texts 3300..3306.
QString GetBoilerDinTypeText(int code)
{
    return code >= 0 && code <= 6 ? environment::GetText(3300 + code) : QString();
}

QString GetFuelText(int code)
{
    switch (code) {
    case 1:
        return environment::GetText(3293);
    case 2:
        return environment::GetText(3294);
    // Composed from three texts with blanks between them, in the order given.
    case 3: return JoinTexts({3294, 3295, 3293});
    case 4:
        return environment::GetText(3296);
    case 5:
        return environment::GetText(3297);
    case 6:
        return environment::GetText(3298);
    case 7: return JoinTexts({3296, 3295, 3299});
    default: return QString();
    }
}

} // namespace calc
