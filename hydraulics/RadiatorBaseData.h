#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace calc {

// Radiator types of the model (stored as type + 1).
enum : unsigned char { rtCast = 0, rtPanel = 1, rtSteel = 2, rtOther = 3, rtAUK = 4 };
// Type codes of the renovation presets and of the size lookups.
enum : int { ptCast = 1, ptPanel = 2, ptSteel = 3, ptOther = 4, ptAUK = 5 };

// 1 cast, 2 panel, 3 steel, 5 AUK, anything else other.
unsigned char RadiatorTypeFromPresetType(int code);
// The HKArt text of the base data for a preset type code; empty for other, AUK and unknown codes.
QString HKArtOfPresetType(int code);

// Size of a radiator as the rated-output lookup needs it.
struct TRadiatorSize
{
    unsigned char Type = rtCast;
    int Hoehe = 0;
    int Tiefe = 0;
    int Breite = 0;
    int Gliedanzahl = 0;
    QString PlattenArt;
};

struct TRatedOutput
{
    double Output = 0.0;   // W at 75/65/20 degC for the whole radiator; 0 when no row matched
    double Exponent = 1.3; // of the last matching row, 1.3 without one
};

// The rated output of a size from the base data (the last matching row wins). AUK sizes give their
// fixed values. nullopt when the base data is missing or the statement fails (logged).
std::optional<TRatedOutput> ReadRatedOutput(const TRadiatorSize& size);
// The fixed rated output of an AUK size ("AUK7" ... "AUK35"); 0 for any other text.
double AukRatedOutput(const QString& size);
inline constexpr double AukExponent = 1.0;
inline constexpr int AukTiefe = 142;
inline constexpr int AukHoehe = 600;

// Size lookups in the base data of a preset type. Only values within [min, max] count. Modes:
// 1 next larger, 2 same else smaller else larger, 3 next smaller, 4 same else larger else smaller.
// current when nothing fits, the type has no such size or the statement fails (logged).
int GetTiefe(int presetType, int height, int max, int min, int current, int mode);
int GetHohe(int presetType, int depth, int max, int min, int current, int mode);
int GetHoehePlatte(int presetType, int length, const QString& panelType, int max, int min, int current, int mode);
int GetLaenge(int presetType, int height, const QString& panelType, int max, int min, int current, int mode);
// Panel type of a panel radiator of that height and length, compared as text.
int GetPlattenTyp(int height, int length, int max, int min, int current, int mode);
bool IsHoeheExist(int presetType, int height);
bool IsTiefeExist(int presetType, int height, bool withHeight, int depth);
// The first depth of a height and the first height of a depth (cast and steel); def otherwise.
int GetHoehefromTiefe(int presetType, int depth, int def);
int GetTiefefromHoehe(int presetType, int height, int def);

// Columns of the radiator base data that the size choices are filled from.
enum class THeizkoerperDatenColumn { HKArt, HKHoehe, HKTiefe, HKLaenge, PlattenTyp };
struct THeizkoerperDatenFilter
{
    THeizkoerperDatenColumn Column;
    QVariant Value;
};
// The distinct values of a column in the order of their first row, among the rows that match every
// filter; empty when the base data is missing or the statement fails (logged).
QStringList DistinctColumnValues(THeizkoerperDatenColumn column, const std::vector<THeizkoerperDatenFilter>& filters = {});
// The same values ordered by the column itself (numbers by value, panel types as text); nullopt when the
// base data is missing or the statement fails (logged with failureText and the statement).
std::optional<QStringList> SortedDistinctColumnValues(THeizkoerperDatenColumn column,
                                                      const std::vector<THeizkoerperDatenFilter>& filters,
                                                      const QString& failureText);

} // namespace calc
