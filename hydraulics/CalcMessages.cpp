/*
 * Gathers the messages held by the objects of a building, puts them in one order for display and
 * turns them into text. Collecting goes from project, building and plant down to circuits, rooms
 * and radiators. The entries point at the owner and its message, so a list must be used before
 * those objects change or go. Sorting and dropping of repeats work on these entries; the circuit's
 * name is added only when the text is made. The test for errors goes by the objects' states
 * instead.
 */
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
    // A radiator without a room gives its name alone; "R1" in room "Bath" gives "Bath R1".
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

QString QuotedName(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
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
        // Radiators of an unheated room are passed over, while the room's own messages are still
        // taken.
        if (room->Beheizt)
            for (const TModelVirCore* radiator : room->Radiators())
                Take(list, *radiator);
    }
}

// A kind outside the three is listed as a hint, as the pages show it.
unsigned char ListedKind(const TMeldung& message)
{
    const unsigned char kind = message.GetKind();
    // Without this mapping a message of another kind would match none of the passes in InListOrder
    // and be lost.
    return kind < mkFehler || kind > mkHinweis ? static_cast<unsigned char>(mkHinweis) : kind;
}

// The one order every place lists them in: errors, then warnings, then hints, each kind in the
// order of the objects; a text of the same kind told twice is listed once.
std::vector<TListedMessage> InListOrder(const std::vector<TListedMessage>& taken)
{
    std::vector<TListedMessage> list;
    for (unsigned char kind : {mkFehler, mkWarnung, mkHinweis}) {
        // Starts empty for each kind, so a text told both as error and as hint stays in the list
        // twice.
        QStringList texts;
        for (const TListedMessage& listed : taken) {
            if (ListedKind(*listed.Message) != kind)
                continue;
            const QString text = listed.Message->GetText().trimmed();
            if (texts.contains(text))
                continue;
            texts << text;
            list.push_back(listed);
        }
    }
    return list;
}

} // namespace

std::vector<TListedMessage> CircuitMessages(const TModelVirCircuit& circuit)
{
    std::vector<TListedMessage> list;
    TakeCircuit(list, circuit);
    return InListOrder(list);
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
    // With several circuits the general messages come first, then a block per circuit: an error of
    // the second circuit stands after the hints of the first. Otherwise everything is sorted
    // together and Circuit stays unset, so ListedText adds no name.
    const bool grouped = !only && building.Circuits().Count() > 1;
    if (!grouped) {
        for (const TModelVirCore* c : building.Circuits())
            if (!only || c == only)
                TakeCircuit(list, *static_cast<const TModelVirCircuit*>(c));
        return InListOrder(list);
    }
    list = InListOrder(list);
    for (const TModelVirCore* c : building.Circuits()) {
        const auto* circuit = static_cast<const TModelVirCircuit*>(c);
        // Repeats are dropped within one circuit only; the same text in two circuits is listed for
        // both.
        for (TListedMessage listed : CircuitMessages(*circuit)) {
            listed.Circuit = circuit;
            list.push_back(listed);
        }
    }
    return list;
}

QString ListedText(const TListedMessage& listed)
{
    const QString text = listed.Message->GetText().trimmed();
    // Keeps the name from being put in front twice: for circuit "K1", "K1: too cold" stays as it
    // is and "too cold" becomes "K1: too cold".
    if (!listed.Circuit || text.startsWith(CircuitMessageText(*listed.Circuit, QString())))
        return text;
    return CircuitMessageText(*listed.Circuit, text);
}

QStringList CalcMessageTexts(const TModelVirBuilding& building, const TModelVirCircuit* only)
{
    QStringList texts;
    for (const TListedMessage& listed : CalcMessages(building, only))
        if (const QString text = ListedText(listed); !texts.contains(text))
            texts << text;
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
