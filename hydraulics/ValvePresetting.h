#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace calc {

class TModelVirCircuit;
class TModelVirRadiator;

// The presetting steps of one thermostatic valve body: kv (m3/h) of steps 1 to 8 and of the fully
// open valve "N" (0 where a step does not exist), the kv limit of the body and the priority it was
// read with (99 for the built-in valve).
struct TValveSteps
{
    std::array<double, 9> Steps{};
    double KvGrenz = 0.0;
    int Prio = 0;

    double Largest() const;
};

inline constexpr int ValveStepN = 8; // index of "N" in Steps
inline constexpr int BuiltInValvePrio = 99;

// The maker whose smallest valve is built into the radiators and not read from the base data.
QString BuiltInValveMaker();
TValveSteps BuiltInValveSteps();
// The name under which step (1-based) of the built-in valve is preset; "2.5" is written with the
// user's decimal separator.
QString BuiltInValveStepName(int step);

// Reads the steps of a valve from the base data: by maker, priority and connection, or, with prio 0,
// by maker, type and connection. The last matching row wins; without a row (or without base data,
// logged) steps keep their values. True when a row was read.
bool LoadValveSteps(TValveSteps& steps, const QString& maker, const QString& connection, int prio,
                    const QString& type = QString());
// Falls back to the maker's larger body (priority 2) when even the largest step is below kv; without
// such a body the steps and their priority stay as they are.
void EnsureValveLargeEnough(TValveSteps& steps, const QString& maker, const QString& connection, double kv);
// The valve type of the maker's body of that priority and connection; empty without a row.
QString ValveTypeOf(const QString& maker, const QString& connection, int prio);
// The maker's valve types of the base data, each once, in the table's order; empty (logged) when the
// base data cannot be read.
QStringList ValveTypesOf(const QString& maker);
// For the radiator frame's lists: the base data's valve makers, and a maker's valve types, each once
// and sorted; empty (logged) when the base data cannot be read.
QStringList ValveMakers();
QStringList SortedValveTypesOf(const QString& maker);

struct TPresettingChoice
{
    QString Text;  // "1" ... "8", "N" (names of the built-in valve where it is used); empty: none
    int HintText = 0; // 6259 (kv below the limit) or 6260 (above) when even the largest step is too small
};

// The step whose kv is the smallest one at or above kv. builtInNames: name the steps as the
// built-in valve; noLimitHint: give no hint about the valve's kv limit.
TPresettingChoice ChoosePresetting(const TValveSteps& steps, double kv, bool builtInNames, bool noLimitHint);

// The presetting of one radiator from its RequiredKv: PresettingText, ValveTypeUsed and messages in
// its ResultMessages.
void CalcValvePresetting(TModelVirRadiator& radiator);
// Every radiator of every room of the circuit, heated or not, in room and list order.
void CalcValvePresettings(TModelVirCircuit& circuit);

// Text numbers of the presetting.
inline constexpr int txtValveOtherMaker = 5609;  // the maker entry "other" of the radiator pages
inline constexpr int txtNoPresetting = 5717;
inline constexpr int txtOtherMakerNoPresetting = 5718;
inline constexpr int txtNoRequiredKv = 5719;
inline constexpr int txtKvBelowLimit = 6259;
inline constexpr int txtKvAboveLimit = 6260;

} // namespace calc
