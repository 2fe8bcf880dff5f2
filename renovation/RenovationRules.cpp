/*
 * Holds the arithmetic, limit checks and radiator statistics behind the renovation assistant,
 * without touching a widget. A check returns a TCheckResult whose default state means passed, so
 * message, caption and page count only after a failure. Flow-temperature classes travel on the
 * radiators themselves: the classification at the end sets them, CountRadiatorClasses tallies them
 * into arrays indexed by class, and BuildChart and CheckFixedRadiators work from those tallies
 * alone. Counting must therefore come after classifying. Classifying disturbs the messages of the
 * last calculation, so a guard object saves and restores them around it.
 */
#include "RenovationRules.h"

#include "FlowTemperature.h"
#include "frmMeldungI18N.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"
#include "modVirProject.h"
#include "modVirBauteil.h"

#include <QLocale>
#include <cmath>

namespace renovation {

namespace {

// The suffix is glued straight onto the translated text, so it has to bring its own leading space.
TCheckResult Failed(int textNr, const QString& suffix, const QString& caption, int page)
{
    TCheckResult r;
    r.Passed = false;
    r.TextNr = textNr;
    r.Message = environment::GetText(textNr) + suffix;
    r.Caption = caption;
    r.Page = page;
    return r;
}

} // namespace

TCheckResult CheckTargetTemperature(int target)
{
    // Both limits themselves pass: 45 and 130 return the default result, while 44 fails with text
    // 7478 and 131 with 7479.
    if (target < MinTargetTemperature)
        return Failed(7478, QStringLiteral(" (< %1 °C).").arg(MinTargetTemperature), QStringLiteral("Fehler"), 0);
    if (target > MaxTargetTemperature)
        return Failed(7479, QStringLiteral(" (> %1 °C).").arg(MaxTargetTemperature), environment::GetText(5225), 0);
    return {};
}

TCheckResult CheckHeatPumpTarget(int target, double heatPumpMaximum)
{
    // The negated comparison also catches NaN, which then counts as no known maximum, just like 0.
    // A target equal to the maximum passes.
    if (!(heatPumpMaximum > 0.0) || target <= heatPumpMaximum)
        return {};
    // The message is composed here and not taken from the text table, so TextNr stays 0 on this
    // failure.
    TCheckResult r;
    r.Passed = false;
    r.Message = QStringLiteral("Die gewählte Wärmepumpe liefert höchstens %1 °C Vorlauftemperatur, gewünscht sind %2 °C. "
                               "Bitte eine niedrigere Vorlauftemperatur oder eine andere Wärmepumpe wählen.")
                    .arg(QLocale().toString(heatPumpMaximum, 'f', 0))
                    .arg(target);
    r.Caption = environment::GetText(5225);
    r.Page = 0;
    return r;
}

TCheckResult CheckSpread(int spread)
{
    // Failures of the spread lead back to page 1, those of the target temperature to page 0.
    if (spread < MinSpread)
        return Failed(7481, QStringLiteral(" (< %1 °K).").arg(MinSpread), environment::GetText(5225), 1);
    if (spread > MaxSpread)
        return Failed(7482, QStringLiteral(" (> %1 °K).").arg(MaxSpread), environment::GetText(5225), 1);
    return {};
}

std::optional<double> RenovatedUValue(double u, double thicknessCm)
{
    // Negated comparisons turn away NaN as well as 0 and negatives, so neither division below can
    // meet a zero.
    if (!(thicknessCm > 0.0) || !(u > 0.0))
        return std::nullopt;
    // Adds the layer's thermal resistance to that of the element; dividing by 100 turns cm into m.
    // With u = 1.0 and 12 cm: 1 / (1 + 0.12 / 0.04) = 1 / 4 = 0.25.
    return 1.0 / (1.0 / u + (thicknessCm / 100.0) / InsulationLambda);
}

QString UValueText(double u)
{
    return QLocale().toString(u, 'f', 2);
}

QString RenovatedUValueText(double u, double thicknessCm)
{
    const std::optional<double> v = RenovatedUValue(u, thicknessCm);
    return v ? UValueText(*v) : QString();
}

int ClassLabel(int flowClass)
{
    // Class 1 gives 45 and class 12 gives 100; CheckFixedRadiators compares this figure with the
    // target.
    return 40 + 5 * flowClass;
}

std::vector<TChartColumn> BuildChart(const TClassCounts& all)
{
    // Example: three radiators in class 2 and one in class 5 give a total of 4 and the columns 75
    // % at 50 and 25 % at 65. Without radiators the empty list returns before the division.
    int total = 0;
    for (int c = 1; c <= 12; ++c)
        total += all[c];
    std::vector<TChartColumn> columns;
    if (total == 0)
        return columns;
    for (int c = 1; c <= 12; ++c)
        if (all[c] > 0)
            columns.push_back({all[c] * 100.0 / total, ClassLabel(c)});
    return columns;
}

QString PercentText(double percent)
{
    return QLocale().toString(percent, 'f', 1);
}

void CountRadiatorClasses(const calc::TModelVirBuilding& building, TClassCounts& all, TClassCounts& fixed)
{
    // Both arrays are cleared first, so whatever the caller left in them does not add up.
    all.fill(0);
    fixed.fill(0);
    for (calc::TModelVirCore* item : building.Circuits()) {
        auto* circuit = static_cast<calc::TModelVirCircuit*>(item);
        for (calc::TModelVirRadiator* r = circuit->FirstRadiator(); r; r = circuit->NextRadiator(r)) {
            const int c = r->MinFlowTemperatureClass;
            // The range test also keeps the index inside the 13 slots.
            if (c < 1 || c > 12)
                continue; // not classified (no valid flow temperature)
            ++all[c];
            if (r->Fix)
                ++fixed[c];
        }
    }
}

QString FormatCount(const QString& text, int n)
{
    // Replaces each "%d" in the text; a text without one comes back unchanged.
    QString out = text;
    return out.replace(QStringLiteral("%d"), QString::number(n));
}

TCheckResult CheckFixedRadiators(const TClassCounts& fixed, double target)
{
    int count = 0;
    // With a target of 55, class 3 (55) still passes and counting starts at class 4 (60).
    for (int c = 1; c <= 12; ++c)
        if (ClassLabel(c) > target)
            count += fixed[c];
    if (count == 0)
        return {};
    TCheckResult r;
    r.Passed = false;
    r.TextNr = count == 1 ? 7488 : 7487;
    r.Message = FormatCount(environment::GetText(r.TextNr), count);
    r.Caption = environment::GetText(5225);
    r.Page = 0;
    return r;
}

std::optional<TConvector> ConvectorForLoad(double load)
{
    // The rows must stay in ascending order of output, because the first one that covers the load
    // is taken: 650 W gives "AUK 7", 651 W gives "AUK 14", and 2901 W finds none. A load of 0 gets
    // the smallest.
    static const TConvector series[] = {{QStringLiteral("AUK 7"), 650.0, 690},
                                        {QStringLiteral("AUK 14"), 1650.0, 890},
                                        {QStringLiteral("AUK 21"), 2000.0, 1090},
                                        {QStringLiteral("AUK 28"), 2300.0, 1290},
                                        {QStringLiteral("AUK 35"), 2900.0, 1490}};
    for (const TConvector& c : series)
        if (load <= c.Output)
            return c;
    return std::nullopt;
}

bool SizeKeyAccepted(const QString& text, bool hasSelection, QChar key)
{
    if (key == QChar(8))
        return true;
    // isDigit also accepts digits of other scripts; the comparison with '9' leaves only 0 to 9.
    if (!key.isDigit() || key.digitValue() < 0 || key.unicode() > '9')
        return false;
    // A typed digit replaces the selection, so the length of the old text says nothing about the
    // result.
    if (hasSelection)
        return true;
    bool ok = false;
    // The digit is tried at the end of the text: "3276" takes a 7 (32767) and refuses an 8
    // (32768).
    const qlonglong v = (text + key).toLongLong(&ok);
    return ok && v <= 32767;
}

int EntryValue(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

QString HeatPumpTypeText(int code)
{
    switch (code) {
    case 0: return QStringLiteral("---");
    case 1: return QStringLiteral("Sole/Wasser");
    case 2: return QStringLiteral("Wasser/Wasser");
    case 3: return QStringLiteral("Luft/Wasser");
    default: return {};
    }
}

QString PumpMakerText(int code)
{
    static const char* const makers[] = {"Unbekannt", "Wilo",      "Grundfos", "Biral",
                                         "Vogel",     "Speck",     "Dab-Pumpen", "Halm"};
    // The bound 7 and the table above must change together, since the code is used directly as
    // index.
    if (code < 0 || code > 7)
        return {};
    return QString::fromUtf8(makers[code]);
}

} // namespace renovation

#include "CalcContext.h"

namespace renovation {

void ClassifyRadiatorTemperatures(calc::TModelVirBuilding& building)
{
    // All circuits go over in one call, so that their return tables can be prepared together.
    std::vector<calc::TModelVirCircuit*> circuits;
    for (calc::TModelVirCore* item : building.Circuits())
        circuits.push_back(static_cast<calc::TModelVirCircuit*>(item));
    ClassifyCircuitTemperatures(circuits);
}

namespace {

// What the pages and printouts tell of circuits, their rooms and radiators: state, short text and
// messages of the last calculation. The classification checks the circuits again, which clears
// them; a look at the chart puts them back, so that the messages after the assistant's "Fertig"
// are those of the calculation.
class TToldState
{
public:
    // Keeps plain pointers, so the circuits, rooms and radiators must outlive this object and stay
    // in place while it lives.
    explicit TToldState(const std::vector<calc::TModelVirCircuit*>& circuits)
    {
        for (calc::TModelVirCircuit* circuit : circuits) {
            Keep(*circuit);
            for (calc::TModelVirCore* room : circuit->Rooms()) {
                Keep(*room);
                for (calc::TModelVirCore* radiator : static_cast<calc::TModelVirRoom*>(room)->Radiators())
                    Keep(*radiator);
            }
        }
    }
    ~TToldState()
    {
        // Each list is emptied before its messages are rebuilt; otherwise those the classification
        // added would stay among the old ones.
        for (const TKept& kept : FKept) {
            kept.Object->State = kept.State;
            kept.Object->LastMessageText = kept.LastMessageText;
            kept.Object->Messages().Clear();
            for (const TMessage& m : kept.Messages)
                kept.Object->Messages().Add(calc::TMeldung::CreateForObjectWithPage(m.Target, m.Text, m.Kind, m.Page));
        }
    }
    // A copy would write the kept state back a second time, possibly over newer results.
    TToldState(const TToldState&) = delete;
    TToldState& operator=(const TToldState&) = delete;

private:
    // The contents are copied out, because the message objects do not outlast the clearing of
    // their list.
    struct TMessage
    {
        calc::TModelVirCore* Target;
        QString Text;
        unsigned char Kind;
        int Page;
    };
    struct TKept
    {
        calc::TModelVirCore* Object;
        unsigned char State;
        QString LastMessageText;
        std::vector<TMessage> Messages;
    };
    void Keep(calc::TModelVirCore& object)
    {
        TKept kept{&object, object.State, object.LastMessageText, {}};
        for (int i = 0; i < object.Messages().Count(); ++i) {
            const calc::TMeldung* m = object.Messages().GetItem(i);
            kept.Messages.push_back({m->GetTarget(), m->GetText(), m->GetKind(), m->GetPage()});
        }
        FKept.push_back(std::move(kept));
    }
    std::vector<TKept> FKept;
};

} // namespace

void ClassifyCircuitTemperatures(calc::TModelVirCircuit& circuit)
{
    ClassifyCircuitTemperatures(std::vector<calc::TModelVirCircuit*>{&circuit});
}

void ClassifyCircuitTemperatures(const std::vector<calc::TModelVirCircuit*>& circuits)
{
    // Declared first and so destroyed last: the old messages come back only after the finishing
    // half has run.
    const TToldState told(circuits);
    // Each circuit as ClassifyCircuitTemperatures does it; the return tables, nearly all of the
    // work, are made for all of them at once between the two halves, side by side.
    std::vector<calc::TCalcContext> contexts(circuits.size());
    std::vector<calc::TModelVirCircuit*> begun;
    std::vector<calc::TCalcContext*> begunContexts;
    // The pointers into contexts stay valid because that vector got its full size beforehand and
    // does not grow. A circuit whose first half returns false is left out of both later steps.
    for (std::size_t i = 0; i < circuits.size(); ++i)
        if (calc::BeginMinFlowTemperatures(*circuits[i], contexts[i])) {
            begun.push_back(circuits[i]);
            begunContexts.push_back(&contexts[i]);
        }
    calc::PrepareReturnTemperatures(begun);
    for (std::size_t i = 0; i < begun.size(); ++i)
        calc::FinishMinFlowTemperatures(*begun[i], *begunContexts[i]);
}

QStringList RoomsWithoutElements(const calc::TModelVirBuilding& building)
{
    QStringList rooms;
    // Without a project there is no database to ask, so no room is reported.
    if (!building.Project)
        return rooms;
    for (calc::TModelVirCore* c : building.Circuits())
        for (calc::TModelVirCore* o : static_cast<calc::TModelVirCircuit*>(c)->Rooms()) {
            auto* room = static_cast<calc::TModelVirRoom*>(o);
            // A heat load typed by hand needs no elements: such a room is no room without a load.
            if (!room->Beheizt || room->ManuelleEingabeHL)
                continue;
            try {
                // Elements are looked up by building and room number, one lookup for each heated
                // room with a calculated load.
                if (calc::StoredElementCount(building.Project->Database(), building.Number, room->Number) == 0)
                    rooms << room->Name;
            } catch (const environment::EDatabaseError&) {
                // Without the element table nothing can be said about the rooms.
                return {};
            }
        }
    return rooms;
}

QString RoomsWithoutElementsText(const QStringList& rooms)
{
    if (rooms.isEmpty())
        return {};
    return QStringLiteral("Räume ohne Bauteile: ") + rooms.join(QStringLiteral(", ")) +
           QStringLiteral(". Ihre Heizlast ist 0 oder nur die der Lüftung; ihre Heizkörper bestimmen den Zielquotienten "
                          "mit, nach dem zu kleine Heizkörper vergrößert werden. Ersatzheizkörper können dadurch ein "
                          "Mehrfaches der Raumheizlast leisten. Geben Sie die Bauteile dieser Räume ein, bevor Sie die "
                          "Variante berechnen.");
}

} // namespace renovation
