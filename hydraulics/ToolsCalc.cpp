/*
 * Provides the radiator arithmetic, pressure unit conversion, the kv lookup for fittings and
 * decimal rounding. The radiator functions share one law, output = constant * LMTD ^ exponent:
 * RadiatorConstant finds the constant at 75/65/20, RequiredLmtdFor solves for the temperature
 * difference and Iterate for the return temperature. The kv lookup depends on an open base data
 * connection and answers 0 when it cannot read it.
 */
#include "ToolsCalc.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"

#include "ADOHelper.h"
#include "KeptStatements.h"
#include "Numbers.h"
#include "logger.h"

#include <cmath>

using environment::lkError;
using environment::SafeVarToFloat;
using environment::SafeVarToInt;

namespace calc {

double ReferenceLmtd()
{
    // Computed on the first call and kept: 10 / ln(55 / 45), about 49.83 K.
    static const double value = LogMeanTemperatureDifference(75.0, 65.0, 20.0);
    return value;
}

double LogMeanTemperatureDifference(double tv, double tr, double ti)
{
    double result = 0.0;
    if (std::fabs(tv - tr) < 0.01) {
        // Nearly no spread: the logarithm is ill-conditioned, the arithmetic mean is exact enough.
        result = (tv + tr) * 0.5 - ti;
        if (result < 0.0)
            result = 0.0;
    } else {
        // For 55/45/20 this is 10 / ln(35 / 25), about 29.7 K. With the flow above room
        // temperature, a return at or below it ends as 0.
        const double ratio = (tv - ti) / (tr - ti);
        if (ratio > 1.0)
            result = (tv - tr) / std::log(ratio);
    }
    return std::isfinite(result) ? result : 0.0;
}

namespace {

// Newton's method for the return temperature at which the radiator gives q. With 1000 W at
// 75/65/20, exponent 1.3 and q = 800 W, the required LMTD is about 42 K and the return settles
// near 51.2. An early refusal leaves tr at trStart.
bool Iterate(double& tr, double tv, double trStart, double ti, double qStart, double exponent, double q,
             const double* startPower)
{
    tr = trStart;
    if (exponent == 0.0) {
        CalcLog(2, lkError, QStringLiteral("IterateRuecklaufTemp: Heizkoerperexponent = 0!!"));
        return false;
    }
    // A larger spread only lowers the output: a radiator that cannot deliver q at the start spread
    // cannot deliver it at all.
    if (qStart <= 0.001 || q >= qStart)
        return false;

    // A caller that already has LMTD ^ exponent for the start temperatures passes it as startPower
    // and saves the logarithm and the power.
    const double k =
        qStart / (startPower ? *startPower : std::pow(LogMeanTemperatureDifference(tv, trStart, ti), exponent));
    // Sets a floor above room temperature that keeps the logarithm defined: from 65 at a room of
    // 20 it is 29, and after one hit 21.8.
    double step = (trStart - ti) * 0.2;
    double residual = 0.0;
    for (int i = 0; i < IterateRuecklaufTempMaxSteps; ++i) {
        const double previous = tr;
        const double b = std::log((tv - ti) / (tr - ti));
        const double l = (tv - tr) / b;
        residual = k * std::pow(l, exponent) - q;
        // The derivative of the output by the return temperature, using the slope of (tv - tr) /
        // b.
        const double derivative =
            k * exponent * std::pow(l, exponent - 1.0) * (((tv - tr) / (tr - ti)) / b - 1.0) / b;
        tr = tr - residual / derivative;
        if (!std::isfinite(tr) || !std::isfinite(residual)) {
            CalcLog(2, lkError, QStringLiteral("Exception in HEDCalc.IterateRuecklaufTemp"));
            tr = previous;
            return false;
        }
        if (tr < ti + step) {
            tr = ti + step;
            step *= 0.2;
        } else if (tr > trStart) {
            // The solution lies below trStart because q is smaller than qStart, so an overshoot is
            // cut back to it.
            tr = trStart;
        }
        // Standing still is not enough: a value held at a bound with 0.5 or more of output missing
        // or in excess counts as no solution.
        if (std::fabs(tr - previous) <= 0.00001)
            return std::fabs(residual) < 0.5;
    }
    CalcLog(2, lkError,
            QStringLiteral("IterateRuecklaufTemp: keine Konvergenz nach %1 Schritten (Tv=%2, Ti=%3, Q=%4)")
                .arg(IterateRuecklaufTempMaxSteps)
                .arg(environment::FloatToStrEnUS(tv), environment::FloatToStrEnUS(ti), environment::FloatToStrEnUS(q)));
    return false;
}

} // namespace

bool IterateRuecklaufTemp(double& tr, double tv, double trStart, double ti, double qStart, double exponent, double q)
{
    return Iterate(tr, tv, trStart, ti, qStart, exponent, q, nullptr);
}

bool IterateRuecklaufTemp(double& tr, double tv, double trStart, double ti, double qStart, double exponent, double q,
                          double startPower)
{
    return Iterate(tr, tv, trStart, ti, qStart, exponent, q, &startPower);
}

// 2 m give 200 mbar and 15 kPa give 150 mbar; an unknown unit gives 0. The factors must stay the
// reciprocals of those in PressureFromMbar.
double PressureToMbar(int unit, double value)
{
    switch (unit) {
    case puMbar: return value;
    case puMeter: return value * 100.0;
    case puKPa: return value * 10.0;
    case puPa: return value * 0.01;
    default: return 0.0;
    }
}

double PressureFromMbar(int unit, double value)
{
    switch (unit) {
    case puMbar: return value;
    case puMeter: return value * 0.01;
    case puKPa: return value * 0.1;
    case puPa: return value * 100.0;
    default: return 0.0;
    }
}

bool BaseDataAvailable()
{
    const QSqlDatabase db = BaseDataDatabase();
    return db.isValid() && db.isOpen();
}

double SpecialFittingKvValue(const QString& name, int sprachId, bool useFlow, double volumeFlow)
{
    const QString failure = QStringLiteral("Fehler beim Öffnen der Tabelle SonderEinbKVWert/RUZorov");
    if (!BaseDataAvailable()) {
        CalcLog(2, lkError, failure);
        return 0.0;
    }
    double kv = 0.0;
    double maxim = 0.0;
    int ausnNr = 0;
    try {
        const QString select = QStringLiteral("select SName, KVWert, Minim, Maxim, AusnNr from SonderEinbKVWert where ");
        // A number of 0 means that only the name is known. If several rows match, the first by
        // Index decides.
        const auto rows =
            sprachId == 0 ? environment::MemoisedRows(BaseDataDatabase(), select + QStringLiteral("SName = :SName Order By \"Index\""),
                                                      {{QStringLiteral(":SName"), name}})
                          : environment::MemoisedRows(BaseDataDatabase(),
                                                      select + QStringLiteral("SprachID = :SprachID Order By \"Index\""),
                                                      {{QStringLiteral(":SprachID"), sprachId}});
        if (rows->empty())
            return 0.0;
        const environment::TRow& row = rows->front();
        kv = SafeVarToFloat(row[1]);
        maxim = SafeVarToFloat(row[3]);
        ausnNr = SafeVarToInt(row[4]);
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, lkError, failure + QStringLiteral(": ") + SqlFailureText(e));
        return 0.0;
    }
    if (ausnNr <= 0) {
        // A fitting without a kv value in the table still resists the flow a little.
        kv = RoundToDecimals(2, kv);
        return kv == 0.0 ? 4.0 : kv;
    }
    // The table value holds without a flow, at or above the row's Maxim, or when the caller does
    // not want the flow considered.
    if (volumeFlow >= maxim || volumeFlow == 0.0 || !useFlow)
        return kv;
    // Devices of this kind are rated by a fixed pressure drop within their flow range.
    double dp = 22.0;
    if (ausnNr == 5 || ausnNr == 6)
        dp = 26.5;
    else if (ausnNr == 7)
        dp = 25.0;
    // Kv is the flow over the square root of the pressure drop in bar, hence the division by 1000:
    // a flow of 1.0 at 22 gives about 6.74.
    return volumeFlow / std::sqrt(dp / 1000.0);
}

double RadiatorConstant(double ratedOutput, double exponent)
{
    return ratedOutput / std::pow(ReferenceLmtd(), exponent);
}

// The inverse of the output law: half of the rated output at exponent 1.3 needs about 29.2 K.
// Rated output and exponent must not be 0.
double RequiredLmtdFor(double ratedOutput, double exponent, double load)
{
    return ReferenceLmtd() * std::pow(load / ratedOutput, 1.0 / exponent);
}

double RoundToDecimals(int digits, double value)
{
    // With two digits 1.237 becomes 123.7, then 124, then 1.24.
    const double scale = std::pow(10.0, digits);
    return static_cast<double>(environment::Round(value * scale)) / scale;
}

} // namespace calc
