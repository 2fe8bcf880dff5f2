#pragma once

// What a building's calculation tells, in one place: the messages every page, the printouts'
// refusal and the calculation log list, and the one way a message names the radiator or circuit it
// is about.

#include <QString>

#include <vector>

namespace calc {

class TMeldung;
class TModelVirBuilding;
class TModelVirCircuit;
class TModelVirCore;
class TModelVirRadiator;

// A radiator as every message names it: its room's name and its own ("Wohnen Platte 22/600/1000").
QString RadiatorLabel(const TModelVirRadiator& radiator);
// A message about one radiator: its label, ": " and the text.
QString RadiatorMessageText(const TModelVirRadiator& radiator, const QString& text);
// A message about one circuit: its name, ": " and the text.
QString CircuitMessageText(const TModelVirCircuit& circuit, const QString& text);
// A building, circuit, room or radiator named inside a sentence or a title: in straight double
// quotes, as the text database's messages and the result pages' titles name it.
QString QuotedName(const QString& name);

// One message and the object whose list holds it (its link leads there unless it names another).
// Circuit: the circuit it is about where the list holds several circuits' messages (its text is then
// told with that circuit's name, see ListedText).
struct TListedMessage
{
    const TModelVirCore* Owner = nullptr;
    const TMeldung* Message = nullptr;
    const TModelVirCircuit* Circuit = nullptr;
};

// The messages of a building's calculation in the order every place lists them: errors, then
// warnings, then hints (a text of one kind once), each kind in the order of its objects: the
// project's, the building's, its plant's, (for the whole building) its renovation presets', then the
// circuit's (only: that one's) with its rooms' and its heated rooms' radiators' (an unheated room's
// radiators are not calculated). For the whole building with more than one circuit the circuits'
// messages follow those of the building as groups in circuit order, each group in that kind order and
// each message naming its circuit: rooms of two circuits may share their names.
std::vector<TListedMessage> CalcMessages(const TModelVirBuilding& building, const TModelVirCircuit* only = nullptr);

// A listed message's text as every place tells it: with its circuit's name in front where the list
// names circuits ("Heizkreis 2: Flur Guss 0/160/6: ..."), unless the text names that circuit already.
QString ListedText(const TListedMessage& listed);

// A circuit's part of that: its own messages, its rooms' and its heated rooms' radiators'.
std::vector<TListedMessage> CircuitMessages(const TModelVirCircuit& circuit);

// The texts of those messages in their order, each once: what a refusal and the log tell.
QStringList CalcMessageTexts(const TModelVirBuilding& building, const TModelVirCircuit* only = nullptr);

// Whether the circuit, its rooms and its heated rooms' radiators are clear of errors.
bool CircuitFreeOfErrors(const TModelVirCircuit& circuit);

} // namespace calc
