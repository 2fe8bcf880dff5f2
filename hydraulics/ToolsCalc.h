#pragma once

#include <QString>

namespace calc {

// The numerical core of the radiator and circuit calculation. Units: degC, K, W, m3/h, mbar, kv in
// m3/h at 1 bar.

// Log-mean temperature difference of the rated condition 75/65/20 degC (49.8329 K), computed once.
double ReferenceLmtd();

// Log-mean temperature difference of a radiator with flow Tv, return Tr and room Ti; 0 where it is
// not defined (return at or below room temperature, or no finite result).
double LogMeanTemperatureDifference(double tv, double tr, double ti);

// Largest number of Newton steps of IterateRuecklaufTemp; reaching it counts as no convergence.
inline constexpr int IterateRuecklaufTempMaxSteps = 200;

// Finds the return temperature tr at which a radiator that delivers qStart at (tv, trStart, ti)
// delivers q. tr is trStart when it fails early and the last iterate otherwise. True when it
// converged on that output (residual below 0.5 W).
bool IterateRuecklaufTemp(double& tr, double tv, double trStart, double ti, double qStart, double exponent, double q);
// The same where the caller has pow(LogMeanTemperatureDifference(tv, trStart, ti), exponent) at hand
// (it computed qStart from it).
bool IterateRuecklaufTemp(double& tr, double tv, double trStart, double ti, double qStart, double exponent, double q,
                          double startPower);

// Pressure units of the calculation model.
enum : int { puNone = 0, puMbar = 1, puMeter = 2, puKPa = 3, puPa = 4 };
// Conversion between a unit code and mbar; 0 for an unknown unit.
double PressureToMbar(int unit, double value);
double PressureFromMbar(int unit, double value);

// The kv value of one special fitting from the base data: by fitting number, or by name when the
// number is 0. useFlow lets a device rated by its pressure drop be taken at the given volume flow.
// 0 when the fitting is unknown or the base data cannot be read.
double SpecialFittingKvValue(const QString& name, int sprachId, bool useFlow, double volumeFlow);

// Radiator constant K = rated / ReferenceLmtd^n (W/K^n).
double RadiatorConstant(double ratedOutput, double exponent);
// Log-mean temperature difference at which a radiator of that rating delivers load:
// ReferenceLmtd * (load / rated)^(1/n).
double RequiredLmtdFor(double ratedOutput, double exponent, double load);

// value rounded to digits decimals, ties to even.
double RoundToDecimals(int digits, double value);

// True when the base-data database is there and open.
bool BaseDataAvailable();

} // namespace calc
