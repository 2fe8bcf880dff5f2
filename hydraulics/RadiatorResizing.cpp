#include "RadiatorResizing.h"

#include "CalcEnvironment.h"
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

namespace calc {

namespace {

constexpr int txtResizingGaveUp = 6419;

enum TDimension { dCount = 0, dDepth = 1, dHeight = 2 };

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
        FCurrent = FOpen[dCount] ? dCount : FOpen[dDepth] ? dDepth : dHeight;
    }
    TDimension Current() const { return FCurrent; }
    bool IsOpen(TDimension d) const { return FOpen[d]; }
    void Close(TDimension d) { FOpen[d] = false; }
    bool AllClosed() const { return !FOpen[dCount] && !FOpen[dDepth] && !FOpen[dHeight]; }
    // After count: depth, else height; after depth: height, else count; after height: count, else depth.
    void Advance()
    {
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
    if (!dims.IsOpen(d))
        return;
    const int mode = grow ? 1 : 3;
    auto moved = [grow](int before, int after) { return grow ? after > before : after < before; };
    switch (d) {
    case dCount:
        if (IsSectional(r)) {
            const int next = r.Gliedanzahl + (grow ? 1 : -1);
            if (grow ? next > p.HKLaengeMax : next < p.HKLaengeMin)
                dims.Close(d);
            else
                r.Gliedanzahl = next;
        } else {
            const int next = GetLaenge(p.HKTyp, r.Hoehe, r.PlattenArt, p.HKLaengeMax, p.HKLaengeMin, r.Breite, mode);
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
        const int next = IsSectional(r)
                             ? GetHohe(p.HKTyp, r.Tiefe, p.HKHoeheMax, p.HKHoeheMin, r.Hoehe, mode)
                             : GetHoehePlatte(p.HKTyp, r.Breite, r.PlattenArt, p.HKHoeheMax, p.HKHoeheMin, r.Hoehe, mode);
        if (!moved(r.Hoehe, next))
            dims.Close(d);
        r.Hoehe = next;
        break;
    }
    }
    dims.Advance();
}

// Brings member count and panel length into the preset's limits; true when something changed.
bool ClampCount(TModelVirRadiator& r, const TModelVirSanierung& p)
{
    if (!p.IsGliedLaenge)
        return false;
    int& value = IsSectional(r) ? r.Gliedanzahl : r.Breite;
    const int low = p.HKLaengeMin, high = p.HKLaengeMax;
    const int clamped = high > 0 ? std::clamp(value, std::min(low, high), high) : std::max(value, low);
    if (clamped == value)
        return false;
    value = clamped;
    return true;
}

// The room's output quotient from its radiators' rated outputs (looked up again and stored).
double RoomQuotient(TModelVirRadiator& r)
{
    TModelVirRoom* room = r.Room;
    if (!room || !room->Beheizt)
        return r.OutputQuotient;
    double sum = 0.0;
    for (TModelVirCore* o : room->Radiators()) {
        auto* radiator = static_cast<TModelVirRadiator*>(o);
        radiator->LookupRatedOutput(true);
        sum += radiator->OutputAtRoomTemperature;
    }
    return room->NormHeizlast == 0.0 ? 0.0 : sum / room->NormHeizlast;
}

void MarkRenovated(TModelVirRadiator& r)
{
    r.Saniert = true;
    r.VentilHersteller = PreferredValveProducer();
    r.VentilHerstellerTyp.clear();
}

// Gives the radiator back as the project file holds it.
void Restore(TModelVirRadiator& r, bool saniert)
{
    r.LoadByGuid(r.GetGuid());
    r.ResizedInPass = true;
    r.Saniert = saniert;
}

} // namespace

double ResizeUpperQuotient(double& targetQuotient, double radiatorQuotient)
{
    if (radiatorQuotient > targetQuotient)
        targetQuotient = radiatorQuotient + 0.5;
    return std::min(targetQuotient * 1.1, radiatorQuotient * 1.7);
}

int PanelTypeNumber(const TModelVirRadiator& radiator)
{
    return radiator.PlattenArt.trimmed().toInt();
}

void TRadiatorResizing::InitTargetQuotient(TModelVirCircuit& circuit)
{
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
    if (circuit.TargetQuotient < 1.0)
        circuit.TargetQuotient = circuit.QuotMax;
    TModelVirSanierung* preset = PresetOf(circuit);
    if (!r || !preset) {
        circuit.ResizeRadiators = false;
        return;
    }
    const TModelVirSanierung& p = *preset;
    circuit.SpreadLimited = p.IsSpreizung;
    const double upper = ResizeUpperQuotient(circuit.TargetQuotient, r->OutputQuotient);

    const unsigned char newType = RadiatorTypeFromPresetType(p.HKTyp);
    if (newType != r->RadiatorType && r->RadiatorType != rtAUK)
        r->ChangeType(newType, p.HKHoeheMin, p.HKLaengeMin, p.HKTiefeMin);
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
        if (++round > MaxRounds) {
            CalcLog(2, environment::lkError,
                    QStringLiteral("ResizeReferenceRadiator: Abbruch nach %1 Runden: %2").arg(MaxRounds).arg(r->Name));
            circuit.Messages().Add(TMeldung::Create(Txt(txtResizingGaveUp), mkFehler));
            break;
        }
        if (firstRound && ClampCount(*r, p)) {
            // The first round brings the sizes into the preset's limits and uses up its step.
        } else {
            StepDimension(*r, p, dims, true);
        }
        firstRound = false;
        SaveCalculated(*r);
        r->OutputQuotient = RoomQuotient(*r);
        if (dims.AllClosed()) {
            if (closedOnce) {
                r->ResizedInPass = true;
                if (!r->GrowAsOtherType(upper))
                    circuit.Messages().Add(TMeldung::Create(Txt(txtResizingGaveUp), mkFehler));
                break;
            }
            closedOnce = true;
        }
    }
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
        if (!(r->VorlaufTemperatur - r->RuecklaufTemperatur > p.Spreizung))
            continue;
        bool keep = true;
        const bool saniert = r->Saniert;
        TDimensions dims(p);
        const unsigned char newType = RadiatorTypeFromPresetType(p.HKTyp);
        if (newType != r->RadiatorType && r->RadiatorType != rtAUK)
            r->ChangeType(newType, p.HKHoeheMax, p.HKLaengeMax, p.HKTiefeMax);
        if (r->RadiatorType == rtAUK)
            continue;
        const int flow = int(environment::Round(r->VorlaufTemperatur));
        if (r->RadiatorType == rtOther) {
            r->Saniert = true;
        } else {
            bool closedOnce = false;
            bool firstRound = true;
            for (int round = 0; flow - r->RuecklaufTemperatur > p.Spreizung && keep; ++round) {
                if (round >= MaxRounds) {
                    Restore(*r, saniert);
                    keep = false;
                    break;
                }
                if (!(firstRound && ClampCount(*r, p)))
                    StepDimension(*r, p, dims, false);
                firstRound = false;
                r->LookupRatedOutput(false);
                r->CalcReturnTemperatures();
                if (flow >= FlowTableMinTemperature && flow <= FlowTableMaxTemperature)
                    r->RuecklaufTemperatur = r->ReturnTable[FlowTableIndex(flow)].Tr;
                if (dims.AllClosed()) {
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
        OptimizeFlowTemperature(circuit, quiet, ftmSpread);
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
