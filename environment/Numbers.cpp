#include "Numbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace environment {

namespace {

constexpr int Precision = 15;
constexpr qint64 MsPerDay = 86400000;
const QDate DayZero(1899, 12, 30);

} // namespace

QString FloatToStrEnUS(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");

    // Rounded to 15 significant digits as "%.14e" does, and formatted by hand below, so the point
    // is always ".", whatever LC_NUMERIC says. to_chars gives snprintf's digits at a fraction of
    // its cost: a result page formats thousands of numbers.
    char buf[64];
    const std::to_chars_result written =
        std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific, Precision - 1);
    *written.ptr = '\0';
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0; // value = d.ddd * 10^exponent
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    if (exponent >= -5 && exponent < Precision) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const size_t intDigits = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= intDigits) {
                out += digits;
                out.append(intDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, intDigits);
                out += '.';
                out += digits.substr(intDigits);
            }
        }
    } else {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

std::optional<double> TryStrToFloatEnUS(QStringView text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    // Only digits, one point and an exponent: from_chars alone would also take "inf" and "nan".
    if (first == last || !(std::isdigit(static_cast<unsigned char>(*first)) || *first == '.'))
        return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range && ptr == last) {
        // Beyond the double range: the text of the largest double, rounded to 15 digits, lands here.
        const char* e = std::find_if(first, last, [](char c) { return c == 'e' || c == 'E'; });
        value = e != last && std::atoi(e + 1) > 0 ? std::numeric_limits<double>::max() : 0.0;
    } else if (ec != std::errc() || ptr != last) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

double StrToFloatEnUSDef(QStringView text, double fallback)
{
    return TryStrToFloatEnUS(text).value_or(fallback);
}

std::int64_t Round(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9.2233720368547748e18;
    if (value >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -limit)
        return std::numeric_limits<std::int64_t>::min();
    // nearbyint follows the current rounding mode, which is round-half-even unless someone changed it;
    // do the tie handling explicitly so the result never depends on that.
    const double fl = std::floor(value);
    const double diff = value - fl;
    double r;
    if (diff > 0.5)
        r = fl + 1;
    else if (diff < 0.5)
        r = fl;
    else
        r = std::fmod(fl, 2.0) == 0 ? fl : fl + 1;
    return static_cast<std::int64_t>(r);
}

bool FloatsEqual(double a, double b, double tolerance)
{
    return std::fabs(b - a) <= tolerance;
}

bool FloatsDiffer(double a, double b, double tolerance)
{
    return std::fabs(b - a) > tolerance;
}

double DateTimeToDayNumber(const QDateTime& dateTime)
{
    const double days = static_cast<double>(DayZero.daysTo(dateTime.date()));
    const double fraction = static_cast<double>(dateTime.time().msecsSinceStartOfDay()) / MsPerDay;
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime DayNumberToDateTime(double dayNumber)
{
    if (!std::isfinite(dayNumber) || std::fabs(dayNumber) > 3.0e6)
        return {};
    double whole = std::trunc(dayNumber);
    qint64 ms = std::llround(std::fabs(dayNumber - whole) * MsPerDay);
    if (ms >= MsPerDay) { // rounding reached the next day
        ms -= MsPerDay;
        whole += dayNumber >= 0 ? 1 : -1;
    }
    const QDate date = DayZero.addDays(static_cast<qint64>(whole));
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return {};
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

} // namespace environment
