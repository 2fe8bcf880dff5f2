#include "ResultTables.h"

#include "CalcContext.h"
#include "CalcEnvironment.h"
#include "HydraulicBalancing.h"
#include "CalcDriver.h"
#include "CalcMessages.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modSanierung.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"
#include "modVirRoomType.h"

#include "ApplData.h"
#include "Numbers.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <utility>

using namespace calc;
using environment::Round;

namespace results {

namespace {

QString Int(std::int64_t value)
{
    return QString::number(value);
}

const QString Bez = QStringLiteral("vr_mld_bezeichnung");
const QString IdBez = QStringLiteral("vr_mld_id_bezeichnung");
const QString Desc1 = QStringLiteral("vr_mld_desc1");
const QString Desc = QStringLiteral("vr_mld_desc");
// Cells of a number with its unit: "vr_zahl" keeps their lines unbroken (the browser would break
// "0,111" after its comma and "246 mbar" at its blank); the column widens or the table scrolls.
const QString IdNumber = QStringLiteral("vr_mld_id_bezeichnung vr_zahl");
const QString RenovatedNumber = QStringLiteral("vr_mld_id_sanierung vr_zahl");
const QString DescNumber = QStringLiteral("vr_mld_desc vr_zahl");

// A unit in a table head, in brackets: never broken inside (no break after its slash, none at its
// blank; U+2060 is the word joiner).
QString UnitHead(const QString& unit)
{
    QString text = unit;
    text.replace(QLatin1Char('/'), QStringLiteral("/\u2060"));
    text.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    return QLatin1Char('[') + text + QLatin1Char(']');
}
const QString Tr = QStringLiteral("<tr class=\"vr\">");
const QString TrEnd = QStringLiteral("</tr>");
const QString TableStart = QStringLiteral("<table class=\"vr\" cellpadding=\"2\">");
// The tables of rooms and radiators take the page's width; their columns share it by content.
const QString WideTableStart = QStringLiteral("<table class=\"vr\" cellpadding=\"2\" width=\"99%\">");
const QString TableEnd = QStringLiteral("</table>");
const QString Div = QStringLiteral("<div>");
const QString DivEnd = QStringLiteral("</div>");

QString Heading(const QString& text)
{
    return QStringLiteral("<p class=\"vr_beschreibung\">") + text + QStringLiteral("</p>");
}

// A heading that names an object: the name in double quotes.
QString HeadingNamed(const QString& text, const QString& name)
{
    return QStringLiteral("<p class=\"vr_beschreibung\">") + text + QStringLiteral(" \"") + HtmlEscape(name) +
           QStringLiteral("\"</p>");
}

void Row(THtmlReport& report, const QString& labelClass, const QString& label, const QString& valueClass,
         const QString& value)
{
    report.Add(Tr);
    report.AddCell(labelClass, label, 1);
    report.AddCell(valueClass, value, 1);
    report.Add(TrEnd);
}

void HeaderRow(THtmlReport& report, const QString& cssClass, const QString& text, int span)
{
    report.Add(Tr);
    report.AddCell(cssClass, text, span);
    report.Add(TrEnd);
}

QString LitersPerHour(double cubicMetersPerHour)
{
    return FormatArgs(QStringLiteral("%d l/h"), {qlonglong(Round(cubicMetersPerHour * 1000.0))});
}

QString Degrees(double value, const QString& gap)
{
    return AsNumber(double(Round(value))) + gap + QStringLiteral("°C");
}

// "%d mbar  (" + text 5745 + " %2.2f" + unit: the head in mbar and in metres (1 m counted as 100 mbar).
QString MbarAndMetres(double mbar, const QString& unit)
{
    return Int(Round(mbar)) + QStringLiteral(" mbar  (") + environment::GetText(5745) + QLatin1Char(' ') +
           QLocale().toString(mbar / 100.0, 'f', 2).rightJustified(2) + unit;
}

const TModelVirRoom* RoomAt(const TModelVirCircuit* circuit, int index)
{
    return circuit && index < circuit->Rooms().Count() ? circuit->Rooms().Item<TModelVirRoom>(index) : nullptr;
}

// The valve type beside the maker: the one the presetting used, and in a failed circuit the one the
// radiator was given (the presetting's choice is an attempt's; a project opened again has none).
QString ValveTypeShown(const TModelVirRadiator& radiator, bool failed)
{
    return HtmlEscape(failed ? radiator.VentilHerstellerTyp : radiator.ValveTypeUsed);
}

// A table of the renovation evaluation: its start and the row of two empty header cells.
void RenovationTableStart(THtmlReport& report)
{
    report.Add(TableStart);
    report.Add(Tr);
    report.AddCell(Bez, QString(), 1);
    report.AddCell(Bez, QString(), 1);
    report.Add(TrEnd);
}

void Log(int level, int kind, const QString& text)
{
    environment::Log().Write(level, kind, text);
}

} // namespace

QString AsNumber(double value)
{
    QString text = environment::FloatToStrEnUS(value);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

QString LoadText(double watts)
{
    const double kw = watts / 1000.0;
    const double shown = kw >= 1.0 ? double(Round(kw)) : double(Round(kw * 100.0)) / 100.0;
    return AsNumber(shown) + QStringLiteral(" kW");
}

// Without a heated area there is no load per area: said so, never a bare unit.
QString SpecificLoadText(double wattsPerSquareMetre)
{
    if (!(wattsPerSquareMetre > 0.0))
        return environment::GetText(9650);
    return AsNumber(double(Round(wattsPerSquareMetre))) + QStringLiteral(" W/m²");
}

QString PumpText(const TModelVirCircuit& circuit)
{
    QString text;
    if (circuit.IsPumpControlled && circuit.ResultFailed()) {
        // A failed run's range is read off the curve at the attempt's flow: no setting to follow.
        text = QStringLiteral("geregelte Pumpe (") + environment::GetText(9650) + QLatin1Char(')');
    } else if (circuit.IsPumpControlled) {
        text = FormatArgs(environment::GetText(6046),
                          {qlonglong(Round(circuit.PumpControlledFrom)), qlonglong(Round(circuit.PumpControlledTo))});
    } else if (circuit.CountSteps == 1) {
        text = environment::GetText(5622);
    } else if (circuit.CountSteps >= 2) {
        text = FormatArgs(environment::GetText(5623), {circuit.CountSteps});
    } else {
        Log(1, environment::lkError, environment::GetText(5625));
    }
    if (circuit.IsProduced && !circuit.PumpName.trimmed().isEmpty())
        text = HtmlEscape(circuit.PumpName.trimmed());
    return text;
}

QString StageText(const TModelVirCircuit& circuit)
{
    if (circuit.IsPumpControlled || circuit.CountSteps < 2)
        return QStringLiteral("-");
    const QString stage = HtmlEscape(circuit.PumpStage);
    if (circuit.PumpStage == QLatin1String("1"))
        return stage + QStringLiteral(" (min)");
    if (circuit.PumpStage == QString::number(circuit.CountSteps))
        return stage + QStringLiteral(" (max)");
    return stage;
}

QString HeadText(const TModelVirCircuit& circuit)
{
    // A head that was not calculated is stored as 0; "0 mbar" would read as a pump set to nothing.
    if (!(circuit.Foerderhoehe > 0.0))
        return environment::GetText(9650);
    return MbarAndMetres(circuit.Foerderhoehe, QStringLiteral(" m)"));
}

// The building's total flow, highest flow and mixed return temperature; "nicht berechnet" while a
// circuit failed its calculation (the totals would be those of the others only).
std::array<std::pair<QString, QString>, 3> FlowTotals(const TModelVirBuilding& building)
{
    const QString notCalculated = environment::GetText(9650);
    const bool complete = building.TotalsComplete;
    return {{{environment::GetText(5651), complete ? LitersPerHour(building.TotalVolumeFlow) : notCalculated},
             {environment::GetText(2234), complete ? Degrees(building.MaxFlowTemperature, QStringLiteral(" ")) : notCalculated},
             {environment::GetText(2235),
              complete ? Degrees(building.MixedReturnTemperature, QStringLiteral(" ")) : notCalculated}}};
}

QString RoomTypeText(int key)
{
    const TVirRoomType* type = FindRoomTypeByKey(key);
    if (!type)
        return {};
    QString name = type->Name;
    name = name.left(name.indexOf(QLatin1Char('<')) < 0 ? name.size() : name.indexOf(QLatin1Char('<')));
    name = name.left(name.indexOf(QLatin1Char('>')) < 0 ? name.size() : name.indexOf(QLatin1Char('>')));
    return HtmlEscape(name);
}

QString ObjectLink(const TModelVirCore& object)
{
    return Anchor(ResultLinkTarget(object.GetGuid(), 0), HtmlEscape(object.Name));
}

QString TResultTables::StyleSheetPath()
{
    return environment::Path().ResourceDir + QStringLiteral("vr.css");
}

namespace {

// The messages a section lists: those of the building's calculation (of one circuit: that circuit's,
// beside the project's, the building's and its plant's), from the one list every page, the
// printouts' refusal and the log take them from.
std::vector<calc::TListedMessage> SectionMessages(TModelVirProject* project, TModelVirBuilding* building,
                                                  const TModelVirCircuit* circuit)
{
    if (building)
        return calc::CalcMessages(*building, circuit);
    std::vector<calc::TListedMessage> list;
    if (project)
        for (int i = 0; i < project->Messages().Count(); ++i)
            list.push_back({project, project->Messages().GetItem(i)});
    if (circuit) {
        const std::vector<calc::TListedMessage> own = calc::CircuitMessages(*circuit);
        list.insert(list.end(), own.begin(), own.end());
    }
    return list;
}

// The section: the context line when there is anything to say, the table of the messages (each
// linked to the object it is about), and the hint that follows them on a circuit's page.
void AddMessageSection(THtmlReport& report, const std::vector<calc::TListedMessage>& messages, bool severalCircuits)
{
    report.Add(Div);
    if (!messages.empty())
        report.AddContext(environment::GetText(5811));
    report.BeginTable();
    for (const calc::TListedMessage& listed : messages)
        report.AddMessageRows(*listed.Message, listed.Owner, calc::ListedText(listed));
    if (severalCircuits)
        report.AddMessageRows(*TMeldung::Create(environment::GetText(5812), mkHinweis), nullptr);
    report.EndTable();
    report.Add(DivEnd);
}

constexpr int txtOriginalNotCalculated = 9719;

// An original circuit whose calculation reached no complete result: what its run found, as the
// printed comparison's refusal lists it (the project's, the original's, its plant's and the circuit's
// messages), under a line that names the circuit and the original.
void AddFailedOriginal(THtmlReport& report, const TModelVirBuilding& original, const TModelVirCircuit& circuit)
{
    const calc::TModelVirPlant* plant = original.FirstPlant();
    if (calc::CircuitFreeOfErrors(circuit) && original.State != stError && !(plant && plant->State == stError))
        return;
    report.Add(Div);
    // A heading of its own, as the sections before it: it is about another building.
    report.Add(Heading(HtmlEscape(environment::FormatText(
        environment::TextOrFallback(txtOriginalNotCalculated, "Die Berechnung des Heizkreises %s des Originalgebäudes %s kam "
                                                              "zu keinem vollständigen Ergebnis."),
        calc::QuotedName(circuit.Name), calc::QuotedName(original.Name), {}))));
    report.BeginTable();
    for (const calc::TListedMessage& listed : calc::CalcMessages(original, &circuit))
        report.AddMessageRows(*listed.Message, listed.Owner);
    report.EndTable();
    report.Add(DivEnd);
}

} // namespace

// --- messages -----------------------------------------------------------------------------------------------------

bool TResultTables::HasMeldungen(const TModelVirProject* project, const TModelVirBuilding* building,
                                 const TModelVirCircuit* circuit)
{
    if (project && project->Messages().Count() > 0)
        return true;
    if (building)
        return !calc::CalcMessages(*building, circuit).empty();
    if (project)
        for (const TModelVirCore* b : project->Buildings)
            if (!calc::CalcMessages(*static_cast<const TModelVirBuilding*>(b)).empty())
                return true;
    return false;
}

bool TResultTables::addMeldungen(THtmlReport& report, TModelVirCircuit* circuit) const
{
    if (!circuit) {
        Log(2, environment::lkError, QStringLiteral("addMeldungen, circuit = nil"));
        return true;
    }
    AddMessageSection(report, SectionMessages(circuit->Project, circuit->Building, circuit), SeveralCircuits);
    return calc::CircuitFreeOfErrors(*circuit);
}

bool TResultTables::addBuildMeldungen(THtmlReport& report, TModelVirBuilding* building) const
{
    if (!building) {
        Log(2, environment::lkError, QStringLiteral("addBuildMeldungen, building = nil"));
        return true;
    }
    AddMessageSection(report, SectionMessages(building->Project, building, nullptr), false);
    bool ok = building->State != stError;
    for (const TModelVirCore* c : building->Circuits())
        ok = calc::CircuitFreeOfErrors(*static_cast<const TModelVirCircuit*>(c)) && ok;
    return ok;
}

// --- heat loads and overview ------------------------------------------------------------------------------------

void TResultTables::addRaumTransmission(THtmlReport& report, TModelVirCircuit* circuit) const
{
    if (!circuit) {
        Log(2, environment::lkError, QStringLiteral("addRaumTransmission, circuit = nil"));
        return;
    }
    report.Add(Div);
    report.Add(Heading(QStringLiteral("Tabelle Überschlägige Raumheizlasten ")));
    report.Add(Heading(QStringLiteral("Diese Berechnung ist vereinfacht und nicht nach DIN 12831 durchgeführt ")));
    report.Add(WideTableStart);
    report.Add(Tr);
    for (const QString& header :
         {environment::GetText(6012), environment::GetText(328), environment::GetText(5815), environment::GetText(1565),
          environment::GetText(4720) + QStringLiteral(" <br /> [m²]"),
          environment::GetText(1459) + QStringLiteral(" <br /> [m³]"),
          environment::GetText(714) + QStringLiteral(" <br /> ") + UnitHead(QStringLiteral("° C")),
          environment::GetText(5585) + QStringLiteral(" <br /> [W]"), environment::GetText(5576) + QStringLiteral(" <br /> [W]"),
          QStringLiteral("Überschlägige ") + environment::GetText(2) + QStringLiteral(" <br /> [W]")})
        report.AddCell(Bez, header, 1);
    report.Add(TrEnd);
    int number = 0;
    bool anyManual = false;
    for (TModelVirCore* r : circuit->Rooms()) {
        const auto* room = static_cast<const TModelVirRoom*>(r);
        const bool manual = room->ManuelleEingabeHL;
        anyManual = anyManual || (manual && room->Beheizt);
        report.Add(Tr);
        report.AddCell(IdNumber, Int(++number), 1);
        report.AddCell(IdBez, ObjectLink(*room), 1);
        report.AddCell(IdBez, RoomTypeText(room->Raumart), 1);
        report.AddCell(IdBez, HtmlEscape(room->Geschoss), 1);
        report.AddCell(IdNumber, AsNumber(double(Round(room->GrundFlaeche * 10.0)) / 10.0), 1);
        report.AddCell(IdNumber, Int(Round(room->Volumen)), 1);
        report.AddCell(IdNumber, Int(room->NormInnenTemperatur), 1);
        report.AddCell(IdNumber, manual ? QStringLiteral(" ") : Int(Round(room->NettoHeizlast - room->TransmissionsWaermeverlust)), 1);
        report.AddCell(IdNumber, manual ? QStringLiteral(" ") : Int(Round(room->TransmissionsWaermeverlust)), 1);
        report.AddCell(IdNumber,
                       room->Beheizt
                           ? Int(Round(room->NormHeizlast)) + (manual ? QStringLiteral("  <sup>*1</sup>") : QString())
                           : environment::GetText(4920),
                       1);
        report.Add(TrEnd);
    }
    // The footnote explains the mark "*1", so it comes only with a room whose load was typed in.
    if (anyManual)
        HeaderRow(report, QStringLiteral("vr_mld_id_legende"), environment::GetText(5816), 10);
    report.Add(TableEnd);
    report.Add(DivEnd);
}

void TResultTables::AddHeizkoerperUebersicht(THtmlReport& report, TModelVirCircuit& circuit, bool named) const
{
    const TModelVirBuilding* original = circuit.Building ? circuit.Building->GetOriginalBuilding() : nullptr;
    const TModelVirCircuit* originalCircuit = &circuit;
    if (original) {
        const int at = circuit.Building->Circuits().IndexOf(&circuit);
        originalCircuit = at >= 0 && at < original->Circuits().Count() ? original->Circuits().Item<TModelVirCircuit>(at) : nullptr;
    }
    const QString heading = QStringLiteral("Heizkörperübersicht");
    report.Add(Div);
    report.Add(named ? HeadingNamed(heading, circuit.Name) : Heading(heading));
    report.Add(WideTableStart);
    report.Add(Tr);
    for (const QString& header : {environment::GetText(6012), environment::GetText(328), environment::GetText(5815),
                                  environment::GetText(1565), QStringLiteral("Heizkörper alt")})
        report.AddCell(Bez, header, 1);
    if (original)
        report.AddCell(Bez, QStringLiteral("Heizkörper neu"), 1);
    report.Add(TrEnd);
    for (int i = 0; i < circuit.Rooms().Count(); ++i) {
        const auto* room = circuit.Rooms().Item<TModelVirRoom>(i);
        // A variant circuit with more rooms than its original shows empty old-radiator cells.
        const TModelVirRoom* originalRoom = RoomAt(originalCircuit, i);
        auto roomCells = [&] {
            report.Add(Tr);
            report.AddCell(IdNumber, Int(i + 1), 1);
            report.AddCell(IdBez, ObjectLink(*room), 1);
            report.AddCell(IdBez, RoomTypeText(room->Raumart), 1);
            report.AddCell(IdBez, HtmlEscape(room->Geschoss), 1);
        };
        roomCells();
        if (room->Beheizt) {
            for (int k = 0; k < room->Radiators().Count(); ++k) {
                if (k > 0) {
                    report.Add(TrEnd);
                    roomCells();
                }
                const TModelVirCore* old =
                    originalRoom && k < originalRoom->Radiators().Count() ? originalRoom->Radiators().GetItem(k) : nullptr;
                report.AddCell(IdBez, old ? HtmlEscape(old->Name) : QString(), 1);
                if (original)
                    report.AddCell(IdBez, HtmlEscape(room->Radiators().GetItem(k)->Name), 1);
            }
        }
        report.Add(TrEnd);
    }
    report.Add(TableEnd);
    report.Add(DivEnd);
}

// --- valve settings ---------------------------------------------------------------------------------------------

void TResultTables::addVentilEinstellungen(THtmlReport& report, TModelVirCircuit* circuit, bool hasErrors) const
{
    if (!circuit) {
        Log(2, environment::lkError, QStringLiteral("addVentilEinstellungen: circuit = nil"));
        return;
    }
    const bool simple = circuit->Project && circuit->Project->SimpleEntry;
    const bool variant = circuit->Building && circuit->Building->Sanierungsalternative;
    const int outcome = circuit->BalanceOutcome;
    // A circuit whose last run failed has no pump setting, flow or temperatures to show, also once an
    // edit made its messages a thing of the past (they no longer say it failed).
    hasErrors = hasErrors || circuit->ResultFailed();

    if (!hasErrors) {
        // A. pump
        report.Add(Div);
        report.Add(HeadingNamed(environment::GetText(5820), circuit->Name));
        report.Add(TableStart);
        if (circuit->HasPump) {
            HeaderRow(report, Desc1, environment::GetText(5743) + QStringLiteral(":"), 2);
            Row(report, Desc1, environment::GetText(5619), DescNumber, PumpText(*circuit));
            Row(report, Desc1, environment::GetText(5620), DescNumber, StageText(*circuit));
            Row(report, Desc1, environment::GetText(5621), DescNumber, HeadText(*circuit));
            Row(report, Desc1, environment::GetText(2586), DescNumber, LitersPerHour(circuit->Volumenstrom));
        } else {
            HeaderRow(report, Desc1, environment::GetText(5822) + QStringLiteral(":"), 2);
            Row(report, Desc1, environment::GetText(5646), DescNumber,
                MbarAndMetres(circuit->AvailablePressure, QStringLiteral("m)")));
            Row(report, Desc1, environment::GetText(5651), DescNumber, LitersPerHour(circuit->Volumenstrom));
        }
        report.Add(TableEnd);
        report.Add(DivEnd);

        // B. temperatures
        report.Add(Div);
        report.Add(Heading(environment::GetText(5823)));
        report.Add(TableStart);
        HeaderRow(report, Bez, environment::GetText(5824), 2);
        Row(report, Bez, environment::GetText(2234), IdNumber, Degrees(circuit->VorlaufTemperatur, QStringLiteral("  ")));
        Row(report, Bez, environment::GetText(2235), IdNumber,
            Degrees(circuit->RuecklaufTemperatur, QStringLiteral("  ")));
        report.Add(TableEnd);
        report.Add(DivEnd);

        // C. balancing measure: only the pump replacement has a section of its own; the other
        // measures give an empty table.
        const QString measure = circuit->BalanceMeasureText.trimmed().remove(QLatin1Char('|'));
        if (outcome != boNoMeasure && !circuit->BalanceMeasureText.trimmed().isEmpty()) {
            report.Add(Div);
            report.Add(TableStart);
            if (outcome == boReplacePump) {
                Row(report, Desc1, environment::GetText(5821), Desc, HtmlEscape(measure));
                if (circuit->HasPump)
                    Row(report, Desc1, environment::GetText(5646), DescNumber,
                        Int(Round(circuit->PumpHeadDesign)) + QStringLiteral(" mbar"));
            }
            report.Add(TableEnd);
            report.Add(DivEnd);
        }

        // D. system data
        report.Add(Div);
        report.Add(Heading(environment::GetText(369)));
        report.Add(TableStart);
        HeaderRow(report, Bez, environment::GetText(5825), 2);
        Row(report, Bez, QStringLiteral("&Delta;p ") + environment::GetText(5747), IdNumber,
            Int(Round(circuit->SonderEinb)) + QStringLiteral("  mbar"));
        if (circuit->IsSEBEinmalig && circuit->ZusDrVerl > 0.0)
            Row(report, Bez, environment::GetText(5045), IdNumber,
                Int(Round(circuit->ZusDrVerl)) + QStringLiteral("  mbar"));
        if (circuit->HasOverflowValve)
            Row(report, Bez, environment::GetText(5647), IdNumber,
                Int(Round(circuit->WorkingPointOverflowValve)) + QStringLiteral("  mbar"));
        Row(report, Bez, environment::GetText(5644), IdNumber, Int(circuit->MaxLaenge) + QStringLiteral("  m"));
        if (outcome != boReplacePump && circuit->HasPump)
            Row(report, Bez, environment::GetText(5646), IdNumber,
                Int(Round(circuit->PumpHeadDesign)) + QStringLiteral(" mbar"));
        if (circuit->IsTempControlled)
            Row(report, Bez, environment::GetText(5826), IdNumber,
                environment::GetText(6013) + QLatin1Char(' ') + Int(Round(circuit->VorlaufTemperatur)) +
                    QStringLiteral(" °C"));
        report.Add(TableEnd);
        report.Add(DivEnd);
    }

    // E. radiators
    report.Add(Div);
    // A building's valve page holds one of these per circuit: the title says whose it is.
    report.Add(HeadingNamed(environment::GetText(5827), circuit->Name));
    report.Add(WideTableStart);
    report.Add(Tr);
    const int groupSpans[] = {2, hasErrors ? 6 : 5, 6};
    report.AddCell(Bez, environment::GetText(2582), groupSpans[0]);
    report.AddCell(Bez, environment::GetText(5573), groupSpans[1]);
    report.AddCell(Bez, environment::GetText(5828), groupSpans[2]);
    report.Add(TrEnd);
    report.Add(Tr);
    QStringList headers{environment::GetText(6012), environment::GetText(1632)};
    if (!simple)
        headers << environment::GetText(2225);
    headers << QStringLiteral("t&nbsp;<sub>") + environment::GetText(6014) + QStringLiteral("</sub> <br /> ") + UnitHead(QStringLiteral("°C"))
            << QStringLiteral("Q&nbsp;<sub>") + environment::GetText(1511) + QStringLiteral("</sub> <br /> 75/65/20")
            << QStringLiteral("Q&nbsp;<sub>") + environment::GetText(1847) +
                   QStringLiteral("</sub>/Q&nbsp;<sub>R</sub>")
            << environment::GetText(6015) + QStringLiteral(" <br />") + environment::GetText(6016) +
                   QStringLiteral("<br /> ") + environment::GetText(2344)
            << environment::GetText(984) + QStringLiteral("  <br /> ") + UnitHead(QStringLiteral("m³/h"))
            << QStringLiteral("&Delta;p <br /> [mbar]")
            << environment::GetText(6017) + QStringLiteral("  <br /> ") + UnitHead(QStringLiteral("l/h"))
            << QStringLiteral("Ventil <br /> ") + environment::GetText(813) + QStringLiteral(", ") +
                   environment::GetText(107) + QStringLiteral(", ") + environment::GetText(956)
            << environment::GetText(6047) << environment::GetText(3147);
    for (const QString& header : headers)
        report.AddCell(Bez, header, 1);
    report.Add(TrEnd);
    int number = 0;
    const bool failed = circuit->ResultFailed();
    const std::vector<TModelVirRadiator*> replacedOnes = circuit->ReplacedRadiators();
    for (TModelVirCore* r : circuit->Rooms()) {
        const auto* room = static_cast<const TModelVirRoom*>(r);
        if (!room->Beheizt)
            continue;
        for (TModelVirCore* o : room->Radiators()) {
            const auto* radiator = static_cast<const TModelVirRadiator*>(o);
            const bool replaced =
                variant && std::find(replacedOnes.begin(), replacedOnes.end(), radiator) != replacedOnes.end();
            const QString cls = replaced ? QStringLiteral("vr_mld_id_sanierung") : IdBez;
            const QString& numberClass = replaced ? RenovatedNumber : IdNumber;
            report.Add(Tr);
            report.AddCell(numberClass, Int(++number), 1);
            report.AddCell(cls, ObjectLink(*room), 1);
            if (!simple)
                report.AddCell(cls, ObjectLink(*radiator) + (replaced ? QStringLiteral("  <sup>*1</sup>") : QString()), 1);
            // A failed circuit's return temperatures, kv values, pressures, flows and presettings are
            // an attempt's (a resizing undone, a balancing never reached): its messages say why.
            const auto result = [failed](const QString& text) { return failed ? QString() : text; };
            report.AddCell(numberClass, result(AsNumber(double(Round(radiator->RuecklaufTemperatur)))), 1);
            report.AddCell(numberClass, AsNumber(double(Round(radiator->NormLeistung75_65_20))), 1);
            report.AddCell(numberClass, QLocale().toString(radiator->OutputQuotient, 'f', 1), 1);
            report.AddCell(cls, radiator->GetPumpDistanceText(), 1);
            report.AddCell(numberClass, result(AsNumber(double(Round(radiator->RequiredKv * 1000.0)) / 1000.0)), 1);
            report.AddCell(numberClass, result(AsNumber(double(Round(radiator->ValveDifferentialPressure)))), 1);
            report.AddCell(numberClass, result(Int(Round(radiator->VolumeFlow * 1000.0))), 1);
            report.AddCell(cls, HtmlEscape(radiator->VentilHersteller) + QStringLiteral("<br />") + ValveTypeShown(*radiator, failed), 1);
            report.AddCell(numberClass, result(HtmlEscape(radiator->PresettingText)), 1);
            // So are its valve messages ("no kv, no presetting" in every row): the circuit's messages
            // above say why, rather than a note of many lines in each row.
            if (failed)
                report.AddCell(cls, QString(), 1);
            else
                report.AddMessageCell(cls, radiator->ResultMessages(), 1);
            report.Add(TrEnd);
        }
    }
    // The footnote has a row of its own across the table: a cell after the last row would join
    // that radiator's row as a narrow cell of its own and make the row many lines tall.
    if (variant) {
        report.Add(Tr);
        report.AddCell(QStringLiteral("vr_mld_id_legende"), QStringLiteral("*1)   ") + environment::GetText(7540),
                       std::max(groupSpans[0] + groupSpans[1] + groupSpans[2], static_cast<int>(headers.size())));
        report.Add(TrEnd);
    }
    report.Add(TableEnd);
    report.Add(DivEnd);
}

void TResultTables::addBuildSum(THtmlReport& report, TModelVirBuilding* building) const
{
    if (!building) {
        Log(2, environment::lkError, QStringLiteral("addBuildSum == nil, ausgabe beendet"));
        return;
    }
    report.Add(Div);
    report.Add(HeadingNamed(environment::GetText(5809), building->Name));
    report.Add(TableStart);
    HeaderRow(report, Desc1, environment::GetText(5810) + QStringLiteral(":"), 2);
    for (const auto& [label, value] : FlowTotals(*building))
        Row(report, Desc1, label, DescNumber, value);
    report.Add(TableEnd);
    report.Add(DivEnd);
}

// --- renovation evaluation --------------------------------------------------------------------------------------

bool TResultTables::OriginalNeedsCalculation(const TModelVirCircuit& original)
{
    // Its building marked for a new calculation (every edit marks it), or a circuit never calculated
    // (no flow temperature, no volume flow) or left without a result.
    return (original.Building && original.Building->RecalcNeeded()) || original.VorlaufTemperatur <= 0.0 ||
           original.Volumenstrom <= 0.0;
}

bool TResultTables::RecalculateOriginal(TModelVirCircuit& original)
{
    // The original circuit is calculated as the circuit command calculates it (flow temperature,
    // pump head and balancing, presettings; one write-back), so its values match its own page; an
    // original that did not change since its stored results keeps them.
    if (!OriginalNeedsCalculation(original))
        return false;
    TCalcContext context;
    TCalcDriver driver(context);
    // A failed run leaves the original in its error state with its messages, which its rows show.
    static_cast<void>(driver.CalcCircuit(original));
    return true;
}

int TResultTables::RecalculateOriginals(const std::function<TModelVirCircuit*()>& next)
{
    TCalcContext context;
    TCalcDriver driver(context);
    return driver.CalcCircuits(next);
}

void TResultTables::CircuitRows(THtmlReport& report, const TModelVirCircuit& circuit) const
{
    // A circuit whose calculation failed has no pump setting, flow or temperatures: what it holds
    // is an attempt's, and its messages say why.
    const bool failed = circuit.ResultFailed();
    const QString notCalculated = environment::GetText(9650);
    Row(report, Bez, environment::GetText(5619), IdNumber, PumpText(circuit));
    Row(report, Bez, environment::GetText(5620), IdNumber, failed ? notCalculated : StageText(circuit));
    Row(report, Bez, environment::GetText(5621), IdNumber, failed ? notCalculated : HeadText(circuit));
    Row(report, Bez, environment::GetText(2586), IdNumber, failed ? notCalculated : LitersPerHour(circuit.Volumenstrom));
    Row(report, Bez, environment::GetText(2234), IdNumber,
        failed ? notCalculated : Degrees(circuit.VorlaufTemperatur, QStringLiteral("  ")));
    Row(report, Bez, environment::GetText(2235), IdNumber,
        failed                                ? notCalculated
        : circuit.RuecklaufTemperatur == 0.0 ? QStringLiteral("  ")
                                             : Degrees(circuit.RuecklaufTemperatur, QStringLiteral("  ")));
}

void TResultTables::RenovationRadiatorTable(THtmlReport& report, const TModelVirCircuit& circuit) const
{
    report.Add(Heading(environment::GetText(7545)));
    report.Add(WideTableStart);
    report.Add(Tr);
    report.AddCell(Bez, QString(), 1);
    report.AddCell(Bez, QString(), 3);
    report.Add(TrEnd);
    report.Add(Tr);
    for (const QString& header :
         {environment::GetText(1833), environment::GetText(2225), QStringLiteral("Ventil"), environment::GetText(7546)})
        report.AddCell(Bez, header, 1);
    report.Add(TrEnd);
    // Only a radiator whose type or size is no longer its original's was replaced; a failed circuit's
    // presettings are an attempt's.
    const bool failed = circuit.ResultFailed();
    for (const TModelVirRadiator* radiator : circuit.ReplacedRadiators()) {
        report.Add(Tr);
        report.AddCell(IdBez, radiator->Room ? HtmlEscape(radiator->Room->Name) : QString(), 1);
        report.AddCell(IdBez, HtmlEscape(radiator->Name), 1);
        report.AddCell(IdBez, HtmlEscape(radiator->VentilHersteller) + QLatin1Char(' ') + ValveTypeShown(*radiator, failed), 1);
        report.AddCell(IdNumber, failed ? QString() : HtmlEscape(radiator->PresettingText), 1);
        report.Add(TrEnd);
    }
    report.Add(TableEnd);
}

void TResultTables::addSanierungCircuitTable(THtmlReport& report, TModelVirCircuit& circuit) const
{
    report.Add(Div);
    report.Add(Heading(environment::GetText(7542) + QLatin1Char(' ') + HtmlEscape(circuit.Name)));
    RenovationTableStart(report);
    Row(report, Bez, environment::GetText(2), IdNumber, LoadText(circuit.TotalHeatLoad));
    Row(report, Bez, environment::GetText(5806), IdNumber,
SpecificLoadText(circuit.SpecificHeatLoad));
    CircuitRows(report, circuit);
    report.Add(TableEnd);
    RenovationRadiatorTable(report, circuit);
    report.Add(DivEnd);
}

void TResultTables::addSanierungCircuit(THtmlReport& report, TModelVirCircuit* circuit) const
{
    if (!circuit || !circuit->Building)
        return;
    TModelVirBuilding* original = circuit->Building->GetOriginalBuilding();
    if (!original)
        return;
    circuit->Building->CalcTotals();
    original->CalcTotals();
    const int at = circuit->Building->Circuits().IndexOf(circuit);
    if (at < 0)
        return;
    // A circuit the original has no counterpart of (added to the variant, a copy) shows its own
    // table all the same; the original as its last calculation left it (a circuit's page calculates
    // nothing of it).
    auto* originalCircuit = at < original->Circuits().Count() ? original->Circuits().Item<TModelVirCircuit>(at) : nullptr;
    addSanierungCircuitTable(report, *circuit);
    if (originalCircuit)
        AddFailedOriginal(report, *original, *originalCircuit);
}

void TResultTables::addSanierungBuild(THtmlReport& report, TModelVirBuilding& building) const
{
    TModelVirBuilding* original = building.GetOriginalBuilding();
    if (!original)
        return;
    building.CalcTotals();
    original->CalcTotals();
    addSanierungBuildTable(report, building, *original);
}

void TResultTables::addSanierungBuildTable(THtmlReport& report, TModelVirBuilding& building,
                                           TModelVirBuilding& original) const
{
    report.Add(Div);
    const int count = building.Circuits().Count();
    if (count == 0) {
        report.Add(DivEnd);
        return;
    }
    auto summaryStart = [&] {
        report.Add(Heading(environment::GetText(7542) + QLatin1Char(' ') + HtmlEscape(original.Name)));
        RenovationTableStart(report);
        Row(report, Bez, environment::GetText(2), IdNumber, LoadText(building.HeatLoadSum));
        Row(report, Bez, environment::GetText(5806), IdNumber,
SpecificLoadText(building.SpecificHeatLoad));
    };
    if (count == 1) {
        summaryStart();
        auto* circuit = building.Circuits().Item<TModelVirCircuit>(0);
        auto* originalCircuit = original.Circuits().Count() > 0 ? original.Circuits().Item<TModelVirCircuit>(0) : nullptr;
        if (circuit) {
            if (originalCircuit && RecalculateOriginal(*originalCircuit))
                original.MarkCalculated(); // calculated as the circuit command leaves a building
            CircuitRows(report, *circuit);
            report.Add(TableEnd);
            RenovationRadiatorTable(report, *circuit);
            if (originalCircuit)
                AddFailedOriginal(report, original, *originalCircuit);
        } else {
            report.Add(TableEnd);
        }
        report.Add(DivEnd);
        return;
    }
    summaryStart();
    for (const auto& [label, value] : FlowTotals(building))
        Row(report, Bez, label, IdNumber, value);
    report.Add(TableEnd);
    bool recalculated = false;
    // Every circuit of the variant has its block, also one the original has no counterpart of.
    for (int i = 0; i < count; ++i) {
        auto* circuit = building.Circuits().Item<TModelVirCircuit>(i);
        auto* originalCircuit = i < original.Circuits().Count() ? original.Circuits().Item<TModelVirCircuit>(i) : nullptr;
        if (!circuit)
            break;
        if (originalCircuit)
            recalculated = RecalculateOriginal(*originalCircuit) || recalculated;
        report.Add(Heading(environment::GetText(7542) + QLatin1Char(' ') + HtmlEscape(circuit->Name)));
        RenovationTableStart(report);
        CircuitRows(report, *circuit);
        report.Add(TableEnd);
        RenovationRadiatorTable(report, *circuit);
        if (originalCircuit)
            AddFailedOriginal(report, original, *originalCircuit);
    }
    // Every compared circuit now holds the results of its calculation, as the circuit command
    // leaves a building: the mark no longer asks for another.
    if (recalculated)
        original.MarkCalculated();
    report.Add(DivEnd);
}

} // namespace results
