#pragma once

// What the XML export and import share: the element names of the document, the progress step and
// the field table of a renovation preset. Only the ProjectXml*.cpp files and the circuit's part of the
// document (CircuitXml.cpp) include it.

#include "ProjectXml.h"

#include <QString>

#include <variant>
#include <vector>

namespace calc {

class TModelVirCircuit;
class TModelVirSanierung;

namespace xmldetail {

inline const QString ProjectTag = QStringLiteral("project");
inline const QString BuildingTag = QStringLiteral("building");
inline const QString StoreyTag = QStringLiteral("storey");
inline const QString RoomTag = QStringLiteral("room");
inline const QString ComponentTag = QStringLiteral("component");
inline const QString ComponentRefTag = QStringLiteral("componentRef");
inline const QString AddressTag = QStringLiteral("address");

// Moves the progress bar on by the step, never past 100.
void AddProgress(double step);

// The order in which each element of the document writes its attributes; the DOM does not keep it.
void SetDocumentAttributeOrders();

// The preset fields in the document's order: attribute name and the field.
struct TPresetField
{
    const char* Name;
    std::variant<bool*, double*, int*> Field;
};
using TPresetFields = std::vector<TPresetField>;

TPresetFields BuildingPresetFields(const TModelVirSanierung& preset);
TPresetFields PlantPresetFields(const TModelVirSanierung& preset);

// The circuit's element with its radiators and room references (CircuitXml.cpp).
void ExportCircuit(TModelVirCircuit& circuit, TXmlElement& buildingElement);

} // namespace xmldetail
} // namespace calc
