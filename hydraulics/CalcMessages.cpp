#include "CalcMessages.h"

#include "modBuilding.h"
#include "modPlant.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include <QStringList>

namespace calc {

QString RadiatorLabel(const TModelVirRadiator& radiator)
{
    return radiator.Room ? radiator.Room->Name + QLatin1Char(' ') + radiator.Name : radiator.Name;
}

QString RadiatorMessageText(const TModelVirRadiator& radiator, const QString& text)
{
    return RadiatorLabel(radiator) + QStringLiteral(": ") + text;
}

QString CircuitMessageText(const TModelVirCircuit& circuit, const QString& text)
{
    return circuit.Name + QStringLiteral(": ") + text;
}

namespace {

void Take(std::vector<TListedMessage>& list, const TModelVirCore& owner)
{
    const TMeldungsListe& messages = owner.Messages();
    for (int i = 0; i < messages.Count(); ++i)
        list.push_back({&owner, messages.GetItem(i)});
}

void TakeCircuit(std::vector<TListedMessage>& list, const TModelVirCircuit& circuit)
{
    Take(list, circuit);
    for (const TModelVirCore* r : circuit.Rooms()) {
        const auto* room = static_cast<const TModelVirRoom*>(r);
        Take(list, *room);
        if (room->Beheizt)
            for (const TModelVirCore* radiator : room->Radiators())
                Take(list, *radiator);
    }
}

} // namespace

std::vector<TListedMessage> CircuitMessages(const TModelVirCircuit& circuit)
{
    std::vector<TListedMessage> list;
    TakeCircuit(list, circuit);
    return list;
}

std::vector<TListedMessage> CalcMessages(const TModelVirBuilding& building, const TModelVirCircuit* only)
{
    std::vector<TListedMessage> list;
    if (building.Project)
        Take(list, *building.Project);
    Take(list, building);
    if (const TModelVirPlant* plant = building.FirstPlant())
        Take(list, *plant);
    if (!only)
        if (const TModelVirCore* presets = building.RenovationPresets().First())
            Take(list, *presets);
    for (const TModelVirCore* c : building.Circuits())
        if (!only || c == only)
            TakeCircuit(list, *static_cast<const TModelVirCircuit*>(c));
    return list;
}

QStringList CalcMessageTexts(const TModelVirBuilding& building, const TModelVirCircuit* only)
{
    const std::vector<TListedMessage> list = CalcMessages(building, only);
    QStringList texts;
    for (unsigned char kind : {mkFehler, mkWarnung, mkHinweis})
        for (const TListedMessage& listed : list) {
            unsigned char own = listed.Message->GetKind();
            // A kind outside the three is listed as a hint, as the pages show it.
            if (own < mkFehler || own > mkHinweis)
                own = mkHinweis;
            if (own != kind)
                continue;
            if (const QString text = listed.Message->GetText().trimmed(); !texts.contains(text))
                texts << text;
        }
    return texts;
}

bool CircuitFreeOfErrors(const TModelVirCircuit& circuit)
{
    if (circuit.State == stError)
        return false;
    for (const TModelVirCore* r : circuit.Rooms()) {
        const auto* room = static_cast<const TModelVirRoom*>(r);
        if (room->State == stError)
            return false;
        if (room->Beheizt)
            for (const TModelVirCore* radiator : room->Radiators())
                if (radiator->State == stError)
                    return false;
    }
    return true;
}

} // namespace calc
