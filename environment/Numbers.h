#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace environment {

/// Tolerance under which two floats of the calculation model count as equal (and are not written again).
inline constexpr double FloatTolerance = 0.0001;

/// The program's general float text in US notation, independent of the process locale
/// (QLocale default and LC_NUMERIC are never consulted). Used for files, SQL text, XML and the log.
///
/// Rules: at most 15 significant digits, shortest form (no trailing zeros, a point only when needed,
/// no thousands separator). Fixed notation when the rounded number has at most 15 digits before the
/// point and its magnitude is at least 0.00001 (or it is 0); otherwise scientific notation with "E",
/// an exponent without leading zeros and with a sign only when negative.
/// Examples: 0.1 -> "0.1", 1234.5 -> "1234.5", 1/3 -> "0.333333333333333", 1E20 -> "1E20",
/// 1.5E-7 -> "1.5E-7", 0.000001 -> "1E-6", -2.5 -> "-2.5". NaN -> "NAN", infinities -> "INF"/"-INF".
QString FloatToStrEnUS(double value);

/// Parses US float text ("1234.5", "-0.25", "1E-6", "1.5e20", ".5", "+3"); surrounding blanks are
/// ignored. A comma, a thousands separator, hex, "inf"/"nan" or trailing garbage make it fail
/// (std::nullopt); it never throws.
std::optional<double> TryStrToFloatEnUS(QStringView text);
/// TryStrToFloatEnUS with a default for text that is not a number.
double StrToFloatEnUSDef(QStringView text, double fallback);

/// Rounds half to even ("banker's rounding"): 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -2.5 -> -2.
/// Values outside the 64-bit range are clamped.
std::int64_t Round(double value);

/// True when |a - b| <= tolerance.
bool FloatsEqual(double a, double b, double tolerance = FloatTolerance);
/// True when |a - b| > tolerance: the test before a float field is written again.
bool FloatsDiffer(double a, double b, double tolerance = FloatTolerance);

/// Day number of the program's stored date-times: days since 1899-12-30 00:00, the fraction being
/// the time of day. Before that day the integer part counts back while the fraction still adds the
/// time of day (-1.25 is 1899-12-29 06:00), as the stored format defines.
/// The date-time is taken as wall-clock time (its date and time fields), so no time-zone shift
/// enters. Milliseconds are kept.
double DateTimeToDayNumber(const QDateTime& dateTime);
/// The local wall-clock date-time of a day number (rounded to the millisecond).
/// An invalid QDateTime for NaN or numbers outside the years 1..9999.
QDateTime DayNumberToDateTime(double dayNumber);

} // namespace environment
