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
struct TListedMessage
{
    const TModelVirCore* Owner = nullptr;
    const TMeldung* Message = nullptr;
};

// The messages of a building's calculation in the order every place lists them: errors, then
// warnings, then hints (a text of one kind once), each kind in the order of its objects: the
// project's, the building's, its plant's, (for the whole building) its renovation presets', then each
// circuit's (only: that one's) with its rooms' and its heated rooms' radiators' (an unheated room's
// radiators are not calculated).
std::vector<TListedMessage> CalcMessages(const TModelVirBuilding& building, const TModelVirCircuit* only = nullptr);

// A circuit's part of that: its own messages, its rooms' and its heated rooms' radiators'.
std::vector<TListedMessage> CircuitMessages(const TModelVirCircuit& circuit);

// The texts of those messages in their order, each once: what a refusal and the log tell.
QStringList CalcMessageTexts(const TModelVirBuilding& building, const TModelVirCircuit* only = nullptr);

// Whether the circuit, its rooms and its heated rooms' radiators are clear of errors.
bool CircuitFreeOfErrors(const TModelVirCircuit& circuit);

} // namespace calc
