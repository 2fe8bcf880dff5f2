/*
 * Turns a radiator's required kv into the step its thermostatic valve is set to, with the steps
 * read from the table VentilDaten or taken from a built-in set. Where the radiator names no valve
 * type, the path is: load the steps, change to a larger body if they are too small, choose a step,
 * then look up the type by the priority the steps ended up with. That priority travels in
 * TValveSteps and also decides how steps are named. A run over a whole circuit sets a file-wide
 * pointer to a store of rows already read, which the loading functions consult. Database errors
 * are logged and reach the caller as missing data.
 */
#include "ValvePresetting.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "ToolsCalc.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include "ADOHelper.h"
#include "KeptStatements.h"
#include "logger.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <vector>

using environment::lkError;
using environment::SafeVarToFloat;

namespace calc {

// Takes in "N" as well as steps 1 to 8. Missing steps hold 0 and so do not disturb the maximum; a
// valve without data gives 0.
double TValveSteps::Largest() const
{
    return *std::max_element(Steps.begin(), Steps.end());
}

QString BuiltInValveMaker()
{
    return QStringLiteral("Rossweiner");
}

TValveSteps BuiltInValveSteps()
{
    TValveSteps v;
    // The last two places are step 8 and "N", which this valve does not have, so its largest kv is
    // 0.2 at step 7.
    v.Steps = {0.013, 0.04, 0.07, 0.1, 0.14, 0.19, 0.2, 0.0, 0.0};
    v.KvGrenz = 0.41;
    v.Prio = BuiltInValvePrio;
    return v;
}

// Steps 1 to 7 give "1", "2", "2.5", "3", "4", "5", "6" where the decimal separator is a point.
QString BuiltInValveStepName(int step)
{
    // The built-in valve's scale has a half step after 2 and then counts one behind the step.
    switch (step) {
    case 1:
    case 2:
        return QString::number(step);
    case 3:
        return QStringLiteral("2") + QLocale().decimalPoint() + QStringLiteral("5");
    default:
        return QString::number(step - 1);
    }
}

namespace {

// The valve rows one presetting run of a circuit has read: its radiators mostly share a few valve
// bodies, and the base data does not change while the run lasts. Only reads that succeeded are kept.
struct TValveLookups
{
    struct TSteps
    {
        QString Maker, Connection, Type;
        int Prio;
        // False records that the base data has no such valve, so the next radiator with the same
        // key does not ask again; Read is then not used.
        bool Found;
        TValveSteps Read;
    };
    struct TType
    {
        QString Maker, Connection;
        int Prio;
        QString Type;
    };
    std::vector<TSteps> Steps;
    std::vector<TType> Types;
};

// Points to a local of CalcValvePresettings; null means that every lookup goes to the base data.
// The end of a run sets it to null instead of restoring a former value, so runs must not be nested
// or overlap.
TValveLookups* gValveLookups = nullptr; // while CalcValvePresettings runs

// A null text is bound as NULL, an empty one as '': alike only when both are or neither is.
bool SameValue(const QString& a, const QString& b)
{
    // Qt's == takes a null and an empty text as equal, hence the separate comparison of isNull.
    return a.isNull() == b.isNull() && a == b;
}

bool ReadValveSteps(TValveSteps& steps, const QString& maker, const QString& connection, int prio, const QString& type,
                    bool& readOk);

} // namespace

bool LoadValveSteps(TValveSteps& steps, const QString& maker, const QString& connection, int prio, const QString& type)
{
    bool readOk = false;
    if (!gValveLookups)
        return ReadValveSteps(steps, maker, connection, prio, type, readOk);
    for (const TValveLookups::TSteps& known : gValveLookups->Steps)
        if (known.Prio == prio && SameValue(known.Maker, maker) && SameValue(known.Connection, connection) &&
            SameValue(known.Type, type)) {
            if (known.Found) {
                steps.Steps = known.Read.Steps;
                steps.KvGrenz = known.Read.KvGrenz;
                steps.Prio = prio;
            }
            return known.Found;
        }
    // The read works on a copy, which replaces the caller's steps once a row was found.
    TValveSteps read = steps;
    const bool found = ReadValveSteps(read, maker, connection, prio, type, readOk);
    // A failed read is not stored, so the next radiator tries again; a read that found no row is
    // stored.
    if (readOk)
        gValveLookups->Steps.push_back({maker, connection, type, prio, found, read});
    if (found)
        steps = read;
    return found;
}

namespace {

// LoadValveSteps from the base data; readOk tells whether the rows could be read.
bool ReadValveSteps(TValveSteps& steps, const QString& maker, const QString& connection, int prio, const QString& type,
                    bool& readOk)
{
    if (!BaseDataAvailable()) {
        CalcLog(2, lkError, QStringLiteral("VentilDaten: keine Stammdaten"));
        return false;
    }
    const QString select = QStringLiteral(
        "SELECT Stufe1, Stufe2, Stufe3, Stufe4, Stufe5, Stufe6, Stufe7, Stufe8, StufeN, KvGrenz FROM VentilDaten "
        "WHERE Hersteller = :Hersteller AND ");
    bool found = false;
    try {
        // With a priority the type is ignored; with prio 0 the type takes its place in the
        // condition.
        const auto rows =
            prio != 0 ? environment::MemoisedRows(BaseDataDatabase(), select + QStringLiteral("Prio = :Prio AND Anschluss = :Anschluss"),
                                                  {{QStringLiteral(":Hersteller"), maker}, {QStringLiteral(":Prio"), prio},
                                                   {QStringLiteral(":Anschluss"), connection}})
                      : environment::MemoisedRows(BaseDataDatabase(), select + QStringLiteral("Typ = :Typ AND Anschluss = :Anschluss"),
                                                  {{QStringLiteral(":Hersteller"), maker}, {QStringLiteral(":Typ"), type},
                                                   {QStringLiteral(":Anschluss"), connection}});
        for (const environment::TRow& row : *rows) {
            // Relies on the column order of the select: places 0 to 7 are Stufe1 to Stufe8, place
            // 8 is StufeN and so matches ValveStepN, and KvGrenz follows at 9.
            for (int i = 0; i < 9; ++i)
                steps.Steps[i] = SafeVarToFloat(row[i]);
            steps.KvGrenz = SafeVarToFloat(row[9]);
            found = true;
        }
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, lkError, QStringLiteral("VentilDaten: ") + SqlFailureText(e));
        return false;
    }
    // Set also when no row matched: this tells a valve that does not exist from a read that
    // failed.
    readOk = true;
    if (found)
        steps.Prio = prio;
    return found;
}

} // namespace

void EnsureValveLargeEnough(TValveSteps& steps, const QString& maker, const QString& connection, double kv)
{
    // Where the maker has no larger body for the connection, the steps in use keep their priority, so
    // that the valve type and the step names reported are those of the body that is preset.
    if (steps.Largest() < kv)
        LoadValveSteps(steps, maker, connection, 2);
}

QString ValveTypeOf(const QString& maker, const QString& connection, int prio)
{
    if (gValveLookups)
        for (const TValveLookups::TType& known : gValveLookups->Types)
            if (known.Prio == prio && SameValue(known.Maker, maker) && SameValue(known.Connection, connection))
                return known.Type;
    if (!BaseDataAvailable())
        return QString();
    QString type;
    try {
        const auto rows = environment::MemoisedRows(
            BaseDataDatabase(),
            QStringLiteral("SELECT Typ FROM VentilDaten WHERE Hersteller = :Hersteller AND "
                           "Anschluss = :Anschluss AND Prio = :Prio"),
            {{QStringLiteral(":Hersteller"), maker}, {QStringLiteral(":Anschluss"), connection}, {QStringLiteral(":Prio"), prio}});
        for (const environment::TRow& row : *rows)
            type = row[0].toString();
        // Inside the try block, so that a failed read is not kept, while an empty type from a
        // successful read is.
        if (gValveLookups)
            gValveLookups->Types.push_back({maker, connection, prio, type});
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, lkError, QStringLiteral("VentilDaten: ") + SqlFailureText(e));
    }
    return type;
}

QStringList ValveTypesOf(const QString& maker)
{
    QStringList types;
    if (!BaseDataAvailable())
        return types;
    try {
        const auto rows = environment::MemoisedRows(BaseDataDatabase(),
                                                    QStringLiteral("SELECT Typ FROM VentilDaten WHERE Hersteller = :Hersteller"),
                                                    {{QStringLiteral(":Hersteller"), maker}});
        // Empty types are left out here, whereas SortedValveTypesOf passes on what the table
        // holds.
        for (const environment::TRow& row : *rows)
            if (const QString t = row[0].toString(); !t.isEmpty() && !types.contains(t))
                types << t;
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, lkError, QStringLiteral("VentilDaten: ") + SqlFailureText(e));
    }
    return types;
}

namespace {

// The first column of every row of a reading statement of the valve table; empty (logged) when the
// base data cannot be read.
QStringList ValveColumn(const QString& sql, const environment::TBoundValues& values)
{
    QStringList result;
    if (!BaseDataAvailable())
        return result;
    try {
        const auto rows = environment::MemoisedRows(BaseDataDatabase(), sql, values);
        for (const environment::TRow& row : *rows)
            result << row[0].toString();
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, lkError, QStringLiteral("VentilDaten: ") + SqlFailureText(e));
    }
    return result;
}

} // namespace

QStringList ValveMakers()
{
    return ValveColumn(QStringLiteral("SELECT DISTINCT Hersteller FROM VentilDaten ORDER BY Hersteller"), {});
}

QStringList SortedValveTypesOf(const QString& maker)
{
    return ValveColumn(QStringLiteral("SELECT DISTINCT Typ FROM VentilDaten WHERE Hersteller = :Hersteller ORDER BY Typ"),
                       {{QStringLiteral(":Hersteller"), maker}});
}

TPresettingChoice ChoosePresetting(const TValveSteps& steps, double kv, bool builtInNames, bool noLimitHint)
{
    auto nameOf = [builtInNames](int index) {
        if (index == ValveStepN)
            return QStringLiteral("N");
        return builtInNames ? BuiltInValveStepName(index + 1) : QString::number(index + 1);
    };
    TPresettingChoice choice;
    // The first step has the same name in both ways of naming. A kv of practically 0 is kept out
    // of this shortcut.
    if (kv <= steps.Steps[0] && std::fabs(kv) > environment::FloatTolerance) {
        choice.Text = QStringLiteral("1");
        return choice;
    }
    if (steps.Largest() >= kv) {
        // Takes the first step that suffices, which is the smallest one as long as the kv values
        // rise with the step. Built-in valve, kv 0.12: 0.1 is too small, 0.14 at index 4 fits,
        // which is step 5 and is named "4"; with plain numbering it would be "5".
        for (int i = 0; i < 9; ++i) {
            if (steps.Steps[i] != 0.0 && steps.Steps[i] >= kv) {
                choice.Text = nameOf(i);
                return choice;
            }
        }
        return choice;
    }
    // Even the open valve is too small: the largest opening is the best there is.
    if (steps.Steps[ValveStepN] > 0.0) {
        choice.Text = nameOf(ValveStepN);
    } else {
        // Walks down past the missing steps. The built-in valve with kv 0.3 has neither "N" nor
        // step 8, so index 6 is taken, named "6". If all steps are 0, the text stays empty.
        for (int i = ValveStepN - 1; i >= 0; --i) {
            if (steps.Steps[i] > 0.0) {
                choice.Text = nameOf(i);
                break;
            }
        }
    }
    // Reached when even the largest step is below kv. With a largest step of 0.3 and a limit of
    // 0.5, kv 0.4 gives the hint "below" and kv 0.6 the hint "above"; a kv equal to the limit
    // gives none.
    if (!noLimitHint && !choice.Text.isEmpty()) {
        if (kv < steps.KvGrenz)
            choice.HintText = txtKvBelowLimit;
        else if (kv > steps.KvGrenz)
            choice.HintText = txtKvAboveLimit;
    }
    return choice;
}

void CalcValvePresetting(TModelVirRadiator& radiator)
{
    TMeldungsListe& messages = radiator.ResultMessages();
    // A presetting that cannot be chosen must not leave the one of an earlier calculation, nor the
    // valve type of another maker's body.
    radiator.PresettingText.clear();
    if (radiator.VentilHerstellerTyp.isEmpty())
        radiator.ValveTypeUsed.clear();
    // Must come before the choice: for a kv of 0 ChoosePresetting would name the first existing
    // step.
    if (std::fabs(radiator.RequiredKv) <= environment::FloatTolerance) {
        messages.Add(TMeldung::Create(environment::GetText(txtNoRequiredKv), mkFehler));
        return;
    }
    if (radiator.VentilHersteller == environment::GetText(txtValveOtherMaker)) {
        messages.Add(TMeldung::Create(environment::GetText(txtOtherMakerNoPresetting), mkHinweis));
        return;
    }
    const QString& maker = radiator.VentilHersteller;
    const QString& connection = radiator.Anschlussgroesse;
    const bool builtInMaker = maker == BuiltInValveMaker();
    TValveSteps steps;
    if (radiator.VentilHerstellerTyp.isEmpty()) {
        LoadValveSteps(steps, maker, connection, 1);
        // Without a row the priority would still be 0, and the type lookup below would ask for the
        // wrong body.
        steps.Prio = 1;
        if (builtInMaker)
            steps = BuiltInValveSteps();
        // Must follow the change to the built-in steps, since it is their largest step that has to
        // be judged.
        EnsureValveLargeEnough(steps, maker, connection, radiator.RequiredKv);
        // The naming follows the body finally used, not the maker: a larger body of the built-in
        // maker read from the base data is numbered plainly. The limit hint, in contrast, is left
        // out by maker.
        const TPresettingChoice choice =
            ChoosePresetting(steps, radiator.RequiredKv, steps.Prio == BuiltInValvePrio, builtInMaker);
        radiator.PresettingText = choice.Text;
        if (choice.HintText)
            messages.Add(TMeldung::Create(environment::GetText(choice.HintText), mkHinweis));
        const QString type = ValveTypeOf(maker, connection, steps.Prio);
        if (!type.isEmpty())
            radiator.ValveTypeUsed = type;
    } else {
        // A given type is binding: no larger body is sought. Without a row the steps stay 0, and a
        // positive kv then ends in the message that there is no presetting.
        LoadValveSteps(steps, maker, connection, 0, radiator.VentilHerstellerTyp);
        const TPresettingChoice choice = ChoosePresetting(steps, radiator.RequiredKv, false, builtInMaker);
        radiator.PresettingText = choice.Text;
        if (choice.HintText)
            messages.Add(TMeldung::Create(environment::GetText(choice.HintText), mkHinweis));
        radiator.ValveTypeUsed = radiator.VentilHerstellerTyp;
    }
    if (radiator.PresettingText.isEmpty())
        messages.Add(TMeldung::Create(environment::GetText(txtNoPresetting), mkFehler));
}

void CalcValvePresettings(TModelVirCircuit& circuit)
{
    TValveLookups lookups;
    // Declared after lookups and therefore destroyed before it, so the pointer is reset while the
    // store still exists, also when an exception ends the run.
    struct TScope
    {
        explicit TScope(TValveLookups* lookups) { gValveLookups = lookups; }
        ~TScope() { gValveLookups = nullptr; }
    } scope(&lookups);
    for (TModelVirCore* room : circuit.Rooms())
        for (TModelVirCore* radiator : static_cast<TModelVirRoom*>(room)->Radiators())
            CalcValvePresetting(*static_cast<TModelVirRadiator*>(radiator));
}

} // namespace calc
