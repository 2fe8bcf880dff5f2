/*
 * Changes radiator sizes step by step and measures each step's effect, until an output quotient or
 * a spread is met or no size can move any more. Growth and shrink share one scheme: a change to
 * the preset's type where it differs, a first round that BringIntoLimits may use up, then
 * StepDimension, with TDimensions passing the turn between open dimensions. Growth is judged by
 * the room's output quotient, shrink by the return temperature. TargetQuotient stays in the
 * circuit between calls until InitTargetQuotient sets it back. TResizingUndo has to be built
 * before the first change, because it compares with the sizes it found.
 */
#include "RadiatorResizing.h"

#include "CalcEnvironment.h"
#include "CalcMessages.h"
#include "FlowTemperature.h"
#include "RadiatorBaseData.h"
#include "modBuilding.h"
#include "modSanierung.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include "Numbers.h"
#include "logger.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace calc {

namespace {

// The values index FOpen and are stepped modulo 3 in Advance, so their order is also the order in
// which the sizes take turns.
enum TDimension { dCount = 0, dDepth = 1, dHeight = 2 };

// Only the preset at index 0 is used. nullptr stands for no building or no preset, and both
// resizing methods test for it before they read a limit.
TModelVirSanierung* PresetOf(const TModelVirCircuit& circuit)
{
    if (!circuit.Building || circuit.Building->RenovationPresets().Count() == 0)
        return nullptr;
    return circuit.Building->RenovationPresets().Item<TModelVirSanierung>(0);
}

// Which of the three dimensions may still change, and which is worked on next.
class TDimensions
{
public:
    explicit TDimensions(const TModelVirSanierung& preset)
        : FOpen{preset.IsGliedLaenge, preset.IsTiefeTyp, preset.IsHoehe}
    {
        // With nothing open, dHeight stands in as a closed current dimension: StepDimension then
        // returns at once and AllClosed is true from the start.
        FCurrent = FOpen[dCount] ? dCount : FOpen[dDepth] ? dDepth : dHeight;
    }
    TDimension Current() const { return FCurrent; }
    bool IsOpen(TDimension d) const { return FOpen[d]; }
    void Close(TDimension d) { FOpen[d] = false; }
    bool AllClosed() const { return !FOpen[dCount] && !FOpen[dDepth] && !FOpen[dHeight]; }
    // After count: depth, else height; after depth: height, else count; after height: count, else depth.
    void Advance()
    {
        // From count (0) this tries 1, then 2. When neither is open FCurrent stays, so a lone open
        // dimension is stepped in every round.
        const TDimension first = TDimension((FCurrent + 1) % 3);
        const TDimension second = TDimension((FCurrent + 2) % 3);
        if (FOpen[first])
            FCurrent = first;
        else if (FOpen[second])
            FCurrent = second;
    }

private:
    std::array<bool, 3> FOpen;
    TDimension FCurrent;
};

bool IsSectional(const TModelVirRadiator& r)
{
    return r.RadiatorType == rtCast || r.RadiatorType == rtSteel;
}

// One step of the current dimension in a lookup mode (1 next larger, 3 next smaller); closes the
// dimension when it did not move.
void StepDimension(TModelVirRadiator& r, const TModelVirSanierung& p, TDimensions& dims, bool grow)
{
    const TDimension d = dims.Current();
    // Advance leaves a closed dimension whenever another one is open, so a closed current one
    // means that nothing is left to step.
    if (!dims.IsOpen(d))
        return;
    const int mode = grow ? 1 : 3;
    auto moved = [grow](int before, int after) { return grow ? after > before : after < before; };
    switch (d) {
    case dCount:
        if (IsSectional(r)) {
            // Members are counted without a lookup: with a maximum of 20, growth from 20 proposes
            // 21, which closes the dimension and leaves the radiator at 20.
            const int next = r.Gliedanzahl + (grow ? 1 : -1);
            // A limit of 0 sets none; a sectional radiator keeps at least one member.
            if (grow ? p.HKLaengeMax > 0 && next > p.HKLaengeMax : next < std::max(p.HKLaengeMin, 1))
                dims.Close(d);
            else
                r.Gliedanzahl = next;
        } else {
            const int next = GetLaenge(p.HKTyp, r.Hoehe, r.PlattenArt, p.HKLaengeMax, p.HKLaengeMin, r.Breite, mode);
            // An answer equal to the present length, or one in the wrong direction, is taken as
            // the end of the available sizes.
            if (!moved(r.Breite, next))
                dims.Close(d);
            r.Breite = next;
        }
        break;
    case dDepth:
        if (IsSectional(r)) {
            const int next = GetTiefe(p.HKTyp, r.Hoehe, p.HKTiefeMax, p.HKTiefeMin, r.Tiefe, mode);
            if (!moved(r.Tiefe, next))
                dims.Close(d);
            r.Tiefe = next;
        } else {
            // The text comparison is handed to moved as a difference from 0: from 21 to 22 it is
            // positive and counts as growth. The type is written only when it moved, so a text
            // that reads as 0 survives a repeated answer.
            const int before = PanelTypeNumber(r);
            const int next = GetPlattenTyp(r.Hoehe, r.Breite, p.HKTiefeMax, p.HKTiefeMin, before, mode);
            // Panel types order as text ("11" < "21" < "22" < "33").
            if (!moved(0, QString::number(next).compare(QString::number(before))))
                dims.Close(d);
            else
                r.PlattenArt = QString::number(next);
        }
        break;
    case dHeight: {
        // The lookup depends on the other sizes as earlier steps left them: the depth for a
        // sectional radiator, length and panel type for a panel.
        const int next = IsSectional(r)
                             ? GetHohe(p.HKTyp, r.Tiefe, p.HKHoeheMax, p.HKHoeheMin, r.Hoehe, mode)
                             : GetHoehePlatte(p.HKTyp, r.Breite, r.PlattenArt, p.HKHoeheMax, p.HKHoeheMin, r.Hoehe, mode);
        if (!moved(r.Hoehe, next))
            dims.Close(d);
        r.Hoehe = next;
        break;
    }
    }
    // The turn passes on after a single step, so the open sizes change alternately instead of one
    // being used up first.
    dims.Advance();
}

// The room's output quotient from its radiators' rated outputs (looked up again and stored).
double RoomQuotient(TModelVirRadiator& r)
{
    // An unheated room, or none, gives back the stored quotient unchanged. A growth loop then
    // makes no progress by quotient and ends through its closed dimensions or the round limit.
    TModelVirRoom* room = r.Room;
    if (!room || !room->Beheizt)
        return r.OutputQuotient;
    double sum = 0.0;
    for (TModelVirCore* o : room->Radiators()) {
        auto* radiator = static_cast<TModelVirRadiator*>(o);
        radiator->LookupRatedOutput(true);
        sum += radiator->OutputAtRoomTemperature;
    }
    // Two radiators of 1200 W and 800 W in a room that needs 1600 W give 1.25; a room without heat
    // load gives 0 instead of a division by zero.
    return room->NormHeizlast == 0.0 ? 0.0 : sum / room->NormHeizlast;
}

void MarkRenovated(TModelVirRadiator& r)
{
    r.Saniert = true;
    r.VentilHersteller = PreferredValveProducer();
    // Cleared together with the change of producer, so that no type of the former producer stays
    // beside the new one.
    r.VentilHerstellerTyp.clear();
}

// Gives the radiator back as the project file holds it.
void Restore(TModelVirRadiator& r, bool saniert)
{
    // The load has to come first: the two marks set after it then hold whatever the stored row
    // says.
    r.LoadByGuid(r.GetGuid());
    r.ResizedInPass = true;
    r.Saniert = saniert;
}

// The limit a size lies beyond; 0 when it lies within. A limit of 0 sets none (presets that were
// never given sizes).
int Beyond(int value, int low, int high)
{
    // With limits 300 and 900, a size of 1000 gives 900, 200 gives 300 and 600 gives 0. The result
    // is the new size itself, so callers can assign it directly.
    if (high > 0 && value > high)
        return high;
    if (low > 0 && value < low)
        return low;
    return 0;
}

// The same for a panel type, compared as text as the base data holds it; empty when within.
QString BeyondText(const QString& value, int low, int high)
{
    if (high > 0 && value.compare(QString::number(high)) > 0)
        return QString::number(high);
    // An empty type sorts before every number, so it takes the low limit when one is set.
    if (low > 0 && value.compare(QString::number(low)) < 0)
        return QString::number(low);
    return QString();
}

// A panel type lookup's answer, written only when it is another type (an unreadable current type
// stays as it is).
void SetPanelType(TModelVirRadiator& r, int panelType)
{
    if (panelType != PanelTypeNumber(r))
        r.PlattenArt = QString::number(panelType);
}

// Gives the radiator the preset's type, starting from the preset's limits (the smallest sizes for a
// growth, the largest for a shrink). Where a limit is 0 (none set) the base data's smallest or largest
// size of the type stands in, so that the lookups that follow find the type's sizes.
void ChangeToPresetType(TModelVirRadiator& r, unsigned char type, const TModelVirSanierung& p, bool shrinking)
{
    // The last two values change meaning with the type: member count and depth for cast and steel,
    // length and panel type for a panel.
    int height = shrinking ? p.HKHoeheMax : p.HKHoeheMin;
    int countOrLength = shrinking ? p.HKLaengeMax : p.HKLaengeMin;
    int depthOrPanelType = shrinking ? p.HKTiefeMax : p.HKTiefeMin;
    const QString art = HKArtOfPresetType(p.HKTyp);
    const bool sectional = type == rtCast || type == rtSteel;
    if (!art.isEmpty() && (sectional || type == rtPanel)) {
        using C = THeizkoerperDatenColumn;
        auto edge = [&](C column, const std::vector<THeizkoerperDatenFilter>& filters, int value) {
            // A limit above 0 wins without a query. Otherwise the list's last size serves a shrink
            // and its first a growth; an empty list, also after a failed query, leaves the value
            // as it was.
            if (value > 0)
                return value;
            const QStringList sizes =
                SortedDistinctColumnValues(column, filters, QStringLiteral("Radiator.ChangeType failed, sqlStr = "))
                    .value_or(QStringList());
            return sizes.isEmpty() ? value : (shrinking ? sizes.back() : sizes.front()).trimmed().toInt();
        };
        // Height has to be settled first, because the depths and panel types are filtered by it,
        // and the panel lengths by height and panel type together.
        height = edge(C::HKHoehe, {{C::HKArt, art}}, height);
        if (sectional) {
            depthOrPanelType = edge(C::HKTiefe, {{C::HKArt, art}, {C::HKHoehe, height}}, depthOrPanelType);
            // The member count has no column to look up, so a growth without a lower limit starts
            // from one member.
            if (countOrLength <= 0 && !shrinking)
                countOrLength = 1;
        } else {
            depthOrPanelType = edge(C::PlattenTyp, {{C::HKArt, art}, {C::HKHoehe, height}}, depthOrPanelType);
            countOrLength = edge(C::HKLaenge,
                                 {{C::HKArt, art}, {C::HKHoehe, height}, {C::PlattenTyp, QString::number(depthOrPanelType)}},
                                 countOrLength);
        }
    }
    r.ChangeType(type, height, countOrLength, depthOrPanelType);
}

} // namespace

bool BringIntoLimits(TModelVirRadiator& r, const TModelVirSanierung& p, bool typeChanged, bool shrinking)
{
    // Growing keeps a size when it can and otherwise prefers the next smaller one; shrinking the
    // next larger one.
    const int mode = shrinking ? 4 : 2;
    // The five sizes are compared as a whole at the end. The result tells the caller whether the
    // first round has already made its change or still has a step to take.
    const auto before = std::make_tuple(r.Hoehe, r.Tiefe, r.Gliedanzahl, r.Breite, r.PlattenArt);
    if (IsSectional(r)) {
        if (p.IsHoehe)
            if (const int limit = Beyond(r.Hoehe, p.HKHoeheMin, p.HKHoeheMax)) {
                r.Tiefe = GetTiefe(p.HKTyp, limit, p.HKTiefeMax, p.HKTiefeMin, r.Tiefe, mode);
                r.Hoehe = limit;
            }
        // Runs after the height check and so tests the depth that check may have just looked up;
        // the height found here is looked up within the height limits.
        if (p.IsTiefeTyp)
            if (const int limit = Beyond(r.Tiefe, p.HKTiefeMin, p.HKTiefeMax)) {
                r.Hoehe = GetHohe(p.HKTyp, limit, p.HKHoeheMax, p.HKHoeheMin, r.Hoehe, mode);
                r.Tiefe = limit;
            }
        if (p.IsGliedLaenge)
            if (const int limit = Beyond(r.Gliedanzahl, p.HKLaengeMin, p.HKLaengeMax))
                r.Gliedanzahl = limit;
        // A radiator that just took the preset's type may carry a height or depth that type lacks:
        // the missing one follows the one that exists.
        if (typeChanged) {
            // The depth is tested together with the height and with whether that height exists.
            // When both exist or both are missing, neither branch applies and the sizes stay.
            const bool heightExists = IsHoeheExist(p.HKTyp, r.Hoehe);
            const bool depthExists = IsTiefeExist(p.HKTyp, r.Hoehe, heightExists, r.Tiefe);
            if (depthExists && !heightExists)
                r.Hoehe = GetHoehefromTiefe(p.HKTyp, r.Tiefe, p.HKHoeheMin);
            else if (heightExists && !depthExists)
                r.Tiefe = GetTiefefromHoehe(p.HKTyp, r.Hoehe, p.HKTiefeMin);
        }
    } else if (r.RadiatorType == rtPanel) {
        if (p.IsHoehe)
            if (const int limit = Beyond(r.Hoehe, p.HKHoeheMin, p.HKHoeheMax)) {
                // The length is looked up for the limit height with the old panel type, and the
                // panel type then for the new length. Hoehe is written last because the line for
                // typeHeight still needs the old height.
                r.Breite = GetLaenge(p.HKTyp, limit, r.PlattenArt, p.HKLaengeMax, p.HKLaengeMin, r.Breite, mode);
                // A shrink looks the panel type up for the height it raises a too low panel to.
                const int typeHeight = shrinking && r.Hoehe < limit ? limit : r.Hoehe;
                SetPanelType(r, GetPlattenTyp(typeHeight, r.Breite, p.HKTiefeMax, p.HKTiefeMin, PanelTypeNumber(r), mode));
                r.Hoehe = limit;
            }
        if (p.IsTiefeTyp)
            if (const QString limit = BeyondText(r.PlattenArt.trimmed(), p.HKTiefeMin, p.HKTiefeMax); !limit.isEmpty()) {
                r.Hoehe = GetHoehePlatte(p.HKTyp, r.Breite, limit, p.HKHoeheMax, p.HKHoeheMin, r.Hoehe, mode);
                // Uses the height found one line above, so these two lookups must stay in this
                // order.
                r.Breite = GetLaenge(p.HKTyp, r.Hoehe, limit, p.HKLaengeMax, p.HKLaengeMin, r.Breite, mode);
                r.PlattenArt = limit;
            }
        if (p.IsGliedLaenge)
            if (const int limit = Beyond(r.Breite, p.HKLaengeMin, p.HKLaengeMax)) {
                r.Hoehe = GetHoehePlatte(p.HKTyp, limit, r.PlattenArt, p.HKHoeheMax, p.HKHoeheMin, r.Hoehe, mode);
                SetPanelType(r, GetPlattenTyp(r.Hoehe, limit, p.HKTiefeMax, p.HKTiefeMin, PanelTypeNumber(r), mode));
                r.Breite = limit;
            }
    }
    return before != std::make_tuple(r.Hoehe, r.Tiefe, r.Gliedanzahl, r.Breite, r.PlattenArt);
}

// Keeps plain pointers next to the copied sizes: the radiators stay owned elsewhere and must
// outlive this object.
TResizingUndo::TResizingUndo(const std::vector<TModelVirCircuit*>& circuits)
{
    for (TModelVirCircuit* circuit : circuits)
        for (TModelVirRadiator* r = circuit->FirstRadiator(); r; r = circuit->NextRadiator(r))
            FFound.emplace_back(r, SizeOf(*r));
}

TResizingUndo::TSize TResizingUndo::SizeOf(const TModelVirRadiator& r)
{
    // Rated output, renovation mark and valve data belong to the comparison too, so a radiator
    // whose dimensions came back to their old values still counts as changed if one of these
    // differs.
    return {r.RadiatorType, r.Hoehe, r.Tiefe, r.Gliedanzahl, r.Breite, r.PlattenArt, r.NormLeistung75_65_20,
            r.Saniert, r.VentilHersteller, r.VentilHerstellerTyp};
}

bool TResizingUndo::GiveBack(TModelVirCircuit& circuit) const
{
    bool givenBack = false;
    for (TModelVirRadiator* r = circuit.FirstRadiator(); r; r = circuit.NextRadiator(r)) {
        const auto found = std::find_if(FFound.begin(), FFound.end(), [r](const auto& f) { return f.first == r; });
        // A radiator that was not there at the start, or that equals its first state, is left
        // alone and does not count for the result.
        if (found == FFound.end() || found->second == SizeOf(*r))
            continue;
        r->LoadByGuid(r->GetGuid());
        r->ResizedInPass = true;
        // Saved after the load, so that the write-back receives the restored values in place of
        // the resized ones.
        SaveCalculated(*r);
        givenBack = true;
    }
    return givenBack;
}

double ResizeUpperQuotient(double& targetQuotient, double radiatorQuotient)
{
    // The raise is written through the reference: a target of 1.0 with a radiator at 1.5 becomes
    // 2.0, and the bound is the smaller of 2.2 and 2.55.
    if (radiatorQuotient > targetQuotient)
        targetQuotient = radiatorQuotient + 0.5;
    // The second factor limits the growth of one call: at a target of 1.2 a radiator at 0.5 may
    // only reach 0.85, not 1.32. A quotient of 0 gives no room to grow, so the caller's loop does
    // not start.
    return std::min(targetQuotient * 1.1, radiatorQuotient * 1.7);
}

int PanelTypeNumber(const TModelVirRadiator& radiator)
{
    return radiator.PlattenArt.trimmed().toInt();
}

void TRadiatorResizing::InitTargetQuotient(TModelVirCircuit& circuit)
{
    // Drops a raise that ResizeUpperQuotient left in the circuit, so that the target starts again
    // from QuotMax.
    circuit.TargetQuotient = circuit.QuotMax;
}

void TRadiatorResizing::ResetWorstRadiator(TModelVirCircuit& circuit)
{
    TModelVirRadiator* worst = circuit.WorstRadiator;
    if (!worst)
        return;
    worst->AssignRadiator(*worst);
    worst->LastMessageText.clear();
    worst->Saniert = false;
    SaveCalculated(*worst);
}

void TRadiatorResizing::ResizeReferenceRadiator(TModelVirCircuit& circuit)
{
    TModelVirRadiator* r = circuit.ReferenceRadiator;
    // A target below 1 would let growth stop before the rated outputs cover the heat load, so the
    // circuit's largest quotient replaces it.
    if (circuit.TargetQuotient < 1.0)
        circuit.TargetQuotient = circuit.QuotMax;
    TModelVirSanierung* preset = PresetOf(circuit);
    if (!r || !preset) {
        circuit.ResizeRadiators = false;
        return;
    }
    const TModelVirSanierung& p = *preset;
    circuit.SpreadLimited = p.IsSpreizung;
    // The bound is fixed before a change of type, from the quotient the radiator came in with;
    // later rounds do not move it.
    const double upper = ResizeUpperQuotient(circuit.TargetQuotient, r->OutputQuotient);

    const unsigned char newType = RadiatorTypeFromPresetType(p.HKTyp);
    const bool typeChanged = newType != r->RadiatorType && r->RadiatorType != rtAUK;
    if (typeChanged)
        ChangeToPresetType(*r, newType, p, false);
    if (r->RadiatorType != rtCast && r->RadiatorType != rtSteel && r->RadiatorType != rtPanel) {
        // Nothing of this type can be resized: the circuit stops asking.
        circuit.ResizeRadiators = false;
        return;
    }

    TDimensions dims(p);
    bool firstRound = true;
    bool closedOnce = false;
    int round = 0;
    while (r->OutputQuotient < upper) {
        // Round 200 still runs; the next one logs, adds the message and leaves the loop. The sizes
        // reached so far are kept and saved below.
        if (++round > MaxRounds) {
            CalcLog(2, environment::lkError,
                    QStringLiteral("ResizeReferenceRadiator: Abbruch nach %1 Runden: %2").arg(MaxRounds).arg(r->Name));
            circuit.Messages().Add(TMeldung::Create(CircuitMessageText(circuit, environment::GetText(txtResizingGaveUp)), mkFehler));
            break;
        }
        if (firstRound && BringIntoLimits(*r, p, typeChanged, false)) {
            // The first round brings the sizes into the preset's limits and uses up its step.
        } else {
            StepDimension(*r, p, dims, true);
        }
        firstRound = false;
        SaveCalculated(*r);
        // The quotient covers all radiators of the room, so the loop can end although this
        // radiator alone would not carry the load.
        r->OutputQuotient = RoomQuotient(*r);
        // The first time everything is closed only sets closedOnce, which allows one more round.
        // If the quotient is still too low after that, another type is tried with the same bound.
        if (dims.AllClosed()) {
            if (closedOnce) {
                r->ResizedInPass = true;
                if (!r->GrowAsOtherType(upper))
                    circuit.Messages().Add(TMeldung::Create(CircuitMessageText(circuit, environment::GetText(txtResizingGaveUp)), mkFehler));
                break;
            }
            closedOnce = true;
        }
    }
    // Reached by every way out of the loop, and also when the quotient already met the bound and
    // no size changed.
    MarkRenovated(*r);
    SaveCalculated(*r);
}

void TRadiatorResizing::ReduceSpreadByResizing(TModelVirCircuit& circuit)
{
    TModelVirRadiator* first = circuit.FirstRadiator();
    TModelVirSanierung* preset = PresetOf(circuit);
    if (!first || !preset || first->RadiatorType == rtAUK)
        return;
    const TModelVirSanierung& p = *preset;
    // The trial optimisations run without progress or tree updates.
    TCalcContext quiet;
    quiet.RenovationMode = true;
    for (TModelVirRadiator* r = circuit.FirstRadiator(); r; r = circuit.NextRadiator(r)) {
        r->ResultMessages().Clear();
        // Written as a negated comparison so that a spread that is not a number is skipped as
        // well.
        if (!(r->VorlaufTemperatur - r->RuecklaufTemperatur > p.Spreizung))
            continue;
        bool keep = true;
        // Taken before any change, because Restore has to put back the mark from before this
        // trial.
        const bool saniert = r->Saniert;
        TDimensions dims(p);
        const unsigned char newType = RadiatorTypeFromPresetType(p.HKTyp);
        const bool typeChanged = newType != r->RadiatorType && r->RadiatorType != rtAUK;
        if (typeChanged)
            ChangeToPresetType(*r, newType, p, true);
        if (r->RadiatorType == rtAUK)
            continue;
        // Rounded to whole degrees because the return temperature is read from a table by whole
        // flow temperature.
        const int flow = int(environment::Round(r->VorlaufTemperatur));
        if (r->RadiatorType == rtOther) {
            // This type has no size to step, so it is only marked before the optimisation below.
            r->Saniert = true;
        } else {
            bool closedOnce = false;
            bool firstRound = true;
            // A smaller radiator needs a hotter return for the same heat. With a flow of 55 and a
            // permitted spread of 15, a return of 35 goes on shrinking and one of 41 ends the
            // loop.
            for (int round = 0; flow - r->RuecklaufTemperatur > p.Spreizung && keep; ++round) {
                if (round >= MaxRounds) {
                    Restore(*r, saniert);
                    keep = false;
                    break;
                }
                if (!(firstRound && BringIntoLimits(*r, p, typeChanged, true)))
                    StepDimension(*r, p, dims, false);
                firstRound = false;
                // The order matters: the rated output follows the new sizes, the return table
                // follows that output, and only then is the entry for this flow read.
                r->LookupRatedOutput(false);
                r->CalcReturnTemperatures();
                if (flow >= FlowTableMinTemperature && flow <= FlowTableMaxTemperature)
                    r->RuecklaufTemperatur = r->ReturnTable[FlowTableIndex(flow)].Tr;
                if (dims.AllClosed()) {
                    // Still too wide a spread one round after everything closed means that
                    // shrinking cannot help, so the radiator gets its stored sizes back.
                    if (closedOnce) {
                        Restore(*r, saniert);
                        keep = false;
                        break;
                    }
                    closedOnce = true;
                }
            }
            if (keep)
                r->Saniert = true;
        }
        const double target = p.Vorlauftemperatur;
        // Runs for a given-back radiator too, so that the circuit's temperatures match the sizes
        // now in place.
        OptimizeFlowTemperature(circuit, quiet, ftmSpread);
        // A shrink that moves the circuit off the preset's flow temperature is undone and the
        // circuit optimised again without it; a preset temperature of 0 sets no such condition.
        if (keep && target > 0.0 && circuit.VorlaufTemperatur != target) {
            Restore(*r, saniert);
            OptimizeFlowTemperature(circuit, quiet, ftmSpread);
            keep = false;
        } else if (keep) {
            r->VentilHersteller = PreferredValveProducer();
            r->VentilHerstellerTyp.clear();
        }
        if (keep)
            SaveCalculated(*r);
    }
}

} // namespace calc
