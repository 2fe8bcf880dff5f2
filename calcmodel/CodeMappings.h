#pragma once

#include <QString>

namespace calc {

// Element kinds in the model's numbering (alphabetical order of the codes); 0 = none.
enum : unsigned char {
    bkNone = 0, bkAF = 1, bkAT = 2, bkAW = 3, bkDF = 4, bkDA = 5, bkDE = 6, bkFB = 7, bkIF = 8, bkIT = 9, bkIW = 10
};
// Adjacencies; the model value is the stored value.
enum : unsigned char { akNone = 0, akAussenluft = 1, akErdreich = 2, akUnbeheizt = 3, akBeheizt = 4 };

// A set of kinds or adjacencies: bit n stands for number n.
using TKindSet = unsigned int;
inline bool KindSetContains(TKindSet set, int n) { return n > 0 && n < 32 && (set & (1u << n)) != 0; }

unsigned char BauteilKindFromTableType(int tableType);
int BauteilKindToTableType(int kind);
QString GetBauteilKindCode(int kind);
unsigned char BauteilKindFromCode(const QString& text);
QString GetBauteilKindXmlName(int kind);
QString GetBauteilKindName(int kind);
QString GetBauteilKindShortText(int kind);
TKindSet AdmittedDeductionKinds(int kind);
TKindSet AdmissibleAdjacencyKinds(int kind);

unsigned char AdjacencyKindFromTable(int value);
int AdjacencyKindToTable(int adjacency);
QString GetAdjacencyLetter(int adjacency);
unsigned char AdjacencyKindFromLetter(const QString& text);
QString GetAdjacencyKindName(int adjacency);
QString GetAdjacencyKindText(int adjacency);

QString GetOrientationText(int degrees);

QString GetCollectorTypeText(int code);
QString GetElectricStorageTypeText(int code);
QString GetHotWaterHeatPumpTypeText(int code);
QString GetBoilerDinTypeText(int code);
QString GetFuelText(int code);

// The text numbers behind the texts above, for callers and tests that compare by number.
int OrientationTextNumber(int degrees);

} // namespace calc
