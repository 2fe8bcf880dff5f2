// The circuit and radiator elements of the project XML.

#include "StoredEdit.h"
#include "CircuitCurve.h"
#include "ProjectXml.h"
#include "ProjectXmlInternal.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include "ADOHelper.h"
#include "KVRXmlUtils.h"
#include "KeptStatements.h"
#include "logger.h"

#include <array>
#include <memory>

namespace calc {

using environment::lkError;
using environment::SafeVarToBool;
using environment::SafeVarToFloat;
using environment::SafeVarToInt;

namespace {

using xmlattr::A;
using xmlattr::ReadBool;
using xmlattr::Set;

TXmlElement& AddChild(TXmlElement& parent, const char* tag)
{
    return parent.AddChild(xmlattr::SharedName(tag));
}

// A missing attribute leaves the field as it was. The fallback comes into play only for an
// attribute that is present, so it is no default for older documents that lack it.
void ReadInt(const TXmlReadElement& e, const char* name, int& field, int fallback)
{
    if (e.hasAttribute(A(name)))
        field = XmlIntOr(e, A(name), fallback);
}

// As with ReadInt, a missing attribute keeps the field's old text. ReadCircuitValues relies on
// this when it updates an existing circuit from a document that carries only some of its data.
void ReadText(const TXmlReadElement& e, const char* name, QString& field)
{
    if (e.hasAttribute(A(name)))
        field = XmlText(e, A(name));
}

// The attribute of a curve point's head at a stage (1..8).
const char* CurveStageAttribute(int stage)
{
    // The caller must keep the stage within 1..8: stage 1 reads names[0] and stage 8 names[7], and
    // the index is not checked. Export and import both take the names from here, so they cannot
    // drift apart.
    static const char* const names[] = {"stage1", "stage2", "stage3", "stage4", "stage5", "stage6", "stage7", "stage8"};
    return names[stage - 1];
}

} // namespace

namespace {

// The element goes directly under the circuit, not under a room. TModelVirRadiator::ImportXml
// reads the same attributes back, so a name changed here has to change there too.
void ExportRadiator(const TModelVirRadiator& radiator, TXmlElement& circuitElement)
{
    TXmlElement& e = AddChild(circuitElement, "radiator");
    // This id is what TModelVirRadiator::ImportXml finds the element by, so it has to be unique
    // among the document's radiators.
    Set(e, "id", QString::number(radiator.XmlId));
    Set(e, "name", radiator.Bezeichnung);
    Set(e, "guid", radiator.GetGuid().ToString());
    Set(e, "type", radiator.GetXmlTypeName());
    Set(e, "limbsCount", XmlNumber(radiator.Gliedanzahl));
    Set(e, "panelType", radiator.PlattenArt);
    Set(e, "DistanceToPump", radiator.GetPumpDistanceName());
    Set(e, "accessDimension", radiator.Anschlussgroesse);
    Set(e, "ValveManufacturer", radiator.VentilHerstellerTyp);
    Set(e, "manufacturer", radiator.VentilHersteller);
    Set(e, "fix", XmlBool(radiator.Fix));
    Set(e, "saniert", XmlBool(radiator.Saniert));
    TXmlElement& geometry = AddChild(e, "geometry");
    // Length, width and height stand for Breite, Tiefe and Hoehe in that order. They are written
    // as decimals, but the import rounds them to whole numbers.
    Set(geometry, "nominalLength", XmlFloat(radiator.Breite));
    Set(geometry, "nominalWidth", XmlFloat(radiator.Tiefe));
    Set(geometry, "nominalHeight", XmlFloat(radiator.Hoehe));
    TXmlElement& thermal = AddChild(e, "thermalProperties");
    Set(thermal, "exponent", XmlFloat(radiator.Exponent));
    // The spelling of this name and of the outlet's is part of the file format: the import asks
    // for exactly these letters, and documents already written contain them.
    Set(thermal, "inletTremperature", XmlFloat(radiator.VorlaufTemperatur));
    Set(thermal, "outletTremperature", XmlFloat(radiator.RuecklaufTemperatur));
    Set(thermal, "Q_75_65_20", XmlFloat(radiator.NormLeistung75_65_20));
    Set(thermal, "correctionFactor", XmlFloat(radiator.Korrekturfaktor));
}

} // namespace

namespace {

// The pump's catalogue link and its curve: without them an imported circuit keeps only the pump's
// name and cannot find its head at the circuit's flow.
void ExportPumpSource(const TModelVirCircuit& circuit, TXmlElement& pump)
{
    // What makes it a catalogue pump: the circuit page ticks the catalogue choice and shows the stored
    // picture by it, and the result pages name the pump by it.
    Set(pump, "fromCatalogue", XmlBool(circuit.IsProduced));
    // Besides describing the pump, this flag is the default for curve points that carry no flag of
    // their own; ImportPumpCurve falls back on it.
    Set(pump, "controlled", XmlBool(circuit.IsPumpControlled));
    Set(pump, "pressureUnit", PressureUnitToText(circuit.DisplayUnitControlledPump));
    Set(pump, "dbName", circuit.DBName);
    Set(pump, "manufacturerId", QString::number(circuit.HerstellerID));
    Set(pump, "manufacturerName", circuit.HerstellerName);
    Set(pump, "energyLabel", circuit.EnergieLabel);
    Set(pump, "nominalSize", circuit.Nennweite);
    Set(pump, "maxFlow", XmlFloat(circuit.MaxVolumenstrom));
    Set(pump, "minHead", XmlFloat(circuit.MinFoerdehoehe));
    Set(pump, "maxHead", XmlFloat(circuit.MaxFoerdehoehe));
    Set(pump, "image", circuit.ImageName);
    // Both curves are written whatever IsPumpControlled says, the controlled one first. Each point
    // carries its own flag, because the points of both lie side by side under the pump and could
    // not be told apart otherwise.
    for (const bool controlled : {true, false})
        for (const TCurvePoint& point : LoadCurvePoints(circuit, controlled)) {
            TXmlElement& e = AddChild(pump, "curvePoint");
            Set(e, "controlled", XmlBool(controlled));
            // Values[0] is the flow and Values[1] to Values[8] are the heads of stages 1 to 8, so
            // the stage number serves as the index without an offset. All eight are written even
            // when the pump has fewer steps.
            Set(e, "flow", XmlFloat(point.Values[0]));
            for (int stage = 1; stage <= 8; ++stage)
                Set(e, CurveStageAttribute(stage), XmlFloat(point.Values[size_t(stage)]));
        }
}

} // namespace

// Writes the circuit's values, then the pump, the virelto block, the radiators of all its rooms
// and last the references to these rooms. The circuit is not const because a failed read of the
// special fittings changes it and saves it.
void xmldetail::ExportCircuit(TModelVirCircuit& circuit, TXmlElement& buildingElement)
{
    TXmlElement& e = AddChild(buildingElement, "circuit");
    Set(e, "id", QString::number(circuit.XmlId));
    Set(e, "name", circuit.Name);
    Set(e, "guid", circuit.GetGuid().ToString());
    Set(e, "Length", QString::number(circuit.MaxLaenge));
    Set(e, "isFlowTemperatureControlled", XmlBool(circuit.IsTempControlled));
    Set(e, "hasFlowTemperatureFix", XmlBool(circuit.IsVorlTemp));
    Set(e, "FlowTemperatureFix", QString::number(circuit.VorlTemp));
    // A circuit without a pump gets no pump element at all. On import, ReadCircuitValues and
    // ImportPumpCurve then both leave the pump's fields and its curve alone.
    if (circuit.HasPump) {
        TXmlElement& pump = AddChild(e, "pump");
        Set(pump, "name", circuit.PumpName);
        Set(pump, "pumpType", circuit.GetPumpTypeText());
        Set(pump, "settingRangeFrom", XmlFloat(circuit.PumpControlledFrom));
        Set(pump, "settingRangeTo", XmlFloat(circuit.PumpControlledTo));
        Set(pump, "isRepleacable", XmlBool(circuit.IsPumpReplaceable));
        Set(pump, "stepCount", QString::number(circuit.CountSteps));
        Set(pump, "foerderhoehe", XmlFloat(circuit.Foerderhoehe));
        ExportPumpSource(circuit, pump);
    }
    TXmlElement& own = AddChild(e, "virelto");
    Set(own, "wmzEinmalig", XmlBool(circuit.IsSEBEinmalig));
    Set(own, "wmzDruckverlust", XmlFloat(circuit.ZusDrVerl));
    try {
        // A kept statement: a large project has a circuit per few rooms.
        environment::ForEachKeptRow(
            circuit.Project->Database(),
            QStringLiteral("SELECT Typ, KvWert, WMZ, SprachID FROM Sondereinbauten WHERE GebID = :GebID AND CircuitID = :CircuitID"),
            {{QStringLiteral(":GebID"), circuit.Building ? circuit.Building->Number : 0}, {QStringLiteral(":CircuitID"), circuit.Number}},
            [&own](const QSqlQuery& q) {
                // Each stored row becomes an element of its own with count 1, so three equal
                // fittings give three elements. The import also accepts one element with count 3
                // and makes the same three rows of it.
                TXmlElement& device = AddChild(own, "specialdevice");
                Set(device, "type", q.value(0).toString());
                Set(device, "value", XmlFloat(SafeVarToFloat(q.value(1))));
                Set(device, "isWMZ", XmlBool(SafeVarToBool(q.value(2))));
                Set(device, "sebLngID", QString::number(SafeVarToInt(q.value(3))));
                Set(device, "count", QStringLiteral("1"));
            });
    } catch (const environment::EDatabaseError&) {
        // The circuit travels without its special fittings.
        own.RemoveChildren(A("specialdevice"));
        // The query may fail after some rows were already turned into elements; these are removed,
        // so the document never holds part of the list. SonderEinb goes to 0 to match, and the
        // export goes on with the rest of the circuit.
        circuit.SonderEinb = 0.0;
        SaveOrRestore(circuit, false); // refused: the circuit keeps what the file holds (told where it failed)
        CalcLog(1, lkError, QStringLiteral("Fehler beim Öffnen der Tabelle SonderEinbKVWert/RUZorov"));
    }
    TXmlElement& ddr = AddChild(own, "ddr");
    Set(ddr, "hasDDR", XmlBool(circuit.HasDDR));
    Set(ddr, "ddrRangeFrom", XmlFloat(circuit.DDRRangeFrom));
    Set(ddr, "ddrRangeTo", XmlFloat(circuit.DDRRangeTo));
    Set(ddr, "newDDRifNecessary", XmlBool(circuit.NewDDRIfNecessary));
    TXmlElement& valve = AddChild(own, "overflowValve");
    Set(valve, "hasOverflowValve", XmlBool(circuit.HasOverflowValve));
    Set(valve, "workingPoint", XmlFloat(circuit.WorkingPointOverflowValve));
    Set(valve, "displayUnit", PressureUnitToText(circuit.DisplayUnitOverflowValve));
    // The radiators of all rooms end up in one flat list, in room order. Which room a radiator
    // belongs to cannot be seen from its place here.
    for (TModelVirCore* r : circuit.Rooms())
        for (TModelVirCore* radiator : static_cast<TModelVirRoom*>(r)->Radiators())
            ExportRadiator(*static_cast<TModelVirRadiator*>(radiator), e);
    for (TModelVirCore* r : circuit.Rooms()) {
        // Only the id is written. It must be the one the room's own element carries under the
        // storey, since the import looks the room up by it.
        TXmlElement& ref = AddChild(e, "roomRef");
        Set(ref, "refId", QString::number(r->XmlId));
    }
}

// The export proper works on the light element type. A temporary parent with the building's tag
// collects the circuit element, and AppendToDom then brings the result into the caller's DOM.
void TModelVirCircuit::ExportXml(QDomDocument& doc, QDomElement& buildingElement)
{
    TXmlElement light(buildingElement.tagName());
    xmldetail::ExportCircuit(*this, light);
    AppendToDom(doc, buildingElement, light);
}

// The same detour as for the circuit: the temporary parent only collects the radiator element for
// AppendToDom.
void TModelVirRadiator::ExportXml(QDomDocument& doc, QDomElement& circuitElement) const
{
    TXmlElement light(circuitElement.tagName());
    ExportRadiator(*this, light);
    AppendToDom(doc, circuitElement, light);
}

namespace {

// The planner's rooms, storey by storey, into the circuit; a room whose GUID the project knows is
// updated, another one is made.
void ImportPlannerRooms(TModelVirCircuit& circuit, const TXmlReadDocument& doc, const TXmlReadElement& buildingElement,
                        int passed, const QString& exporter)
{
    TModelVirProject& project = *circuit.Project;
    int storeyNumber = 0;
    // The storey number is the element's position, counted from 0 in the loop header: rooms under
    // the third storey element get GeschossNr 2. A storey without rooms still counts.
    for (TXmlReadElement storey = buildingElement.firstChildElement(A("storey")); !storey.isNull();
         storey = storey.nextSiblingElement(A("storey")), ++storeyNumber) {
        for (TXmlReadElement r = storey.firstChildElement(A("room")); !r.isNull(); r = r.nextSiblingElement(A("room"))) {
            // A missing or unreadable GUID gives a null one, and the room is then treated as new.
            // The search covers the whole project, so a room that is found may sit in another
            // circuit; it is not moved, as AddToCircuit runs for new rooms only.
            const TGuid guid = TModGuid::StringToGuidOrNull(r.attribute(A("guid")).trimmed());
            auto* room = guid.IsNull() ? nullptr : static_cast<TModelVirRoom*>(project.Rooms.FindByGuid(guid));
            const bool found = room != nullptr;
            if (!found) {
                room = project.NewOwned<TModelVirRoom>();
                room->AddToCircuit(&circuit);
            }
            // Set for found rooms as well, so that a room whose storey has changed in the planner
            // gets its new number.
            room->GeschossNr = storeyNumber;
            ImportEntry(
                project.Database(), QStringLiteral("Raumimport erzeugte Fehler!"),
                [&] { room->ImportXml(doc, r, found, passed, exporter); },
                [&] {
                    // Undo for a failed entry. A room made here leaves both the circuit's and the
                    // project's list before it is deleted, or one of them would keep a dangling
                    // pointer. A room that existed before stays in the project.
                    if (!found) {
                        circuit.Rooms().Extract(room);
                        delete project.Rooms.Extract(room);
                    }
                });
        }
    }
}

// The pump's catalogue link, when the document carries it (files of other programs and older ones
// do not: the pump then keeps what the circuit had).
void ReadPumpSource(TModelVirCircuit& c, const TXmlReadElement& pump)
{
    ReadBool(pump, "fromCatalogue", c.IsProduced);
    ReadBool(pump, "controlled", c.IsPumpControlled);
    if (pump.hasAttribute(A("pressureUnit")))
        c.DisplayUnitControlledPump = PressureUnitFromText(XmlText(pump, A("pressureUnit")));
    ReadText(pump, "dbName", c.DBName);
    ReadInt(pump, "manufacturerId", c.HerstellerID, 0);
    ReadText(pump, "manufacturerName", c.HerstellerName);
    ReadText(pump, "energyLabel", c.EnergieLabel);
    ReadText(pump, "nominalSize", c.Nennweite);
    // The check keeps the stored value when the document says nothing about it; the same goes for
    // the two heads below.
    if (pump.hasAttribute(A("maxFlow")))
        c.MaxVolumenstrom = XmlFloatAttr(pump, A("maxFlow"));
    if (pump.hasAttribute(A("minHead")))
        c.MinFoerdehoehe = XmlFloatAttr(pump, A("minHead"));
    if (pump.hasAttribute(A("maxHead")))
        c.MaxFoerdehoehe = XmlFloatAttr(pump, A("maxHead"));
    ReadText(pump, "image", c.ImageName);
}

// The pump curve the document carries, in place of the circuit's; a document without points leaves
// the circuit's curve alone.
void ImportPumpCurve(TModelVirCircuit& c, const TXmlReadElement& circuitElement)
{
    const TXmlReadElement pump = circuitElement.firstChildElement(A("pump"));
    if (pump.isNull() || pump.firstChildElement(A("curvePoint")).isNull())
        return;
    // The old points have to go before the first insert, or the new ones would be added to them.
    // If they cannot be deleted, the exception ends the import of this circuit before a point is
    // written.
    if (!DeleteCurvePoints(c))
        throw environment::EDatabaseError(QStringLiteral("Circuit.PumpCurve"));
    for (TXmlReadElement p = pump.firstChildElement(A("curvePoint")); !p.isNull(); p = p.nextSiblingElement(A("curvePoint"))) {
        bool controlled = c.IsPumpControlled;
        ReadBool(p, "controlled", controlled);
        std::array<double, 8> heads{};
        // The array counts from 0, so stage 1 lands in heads[0]. A point that carries only stage1
        // to stage3 ends with -0.001 in heads[3] to heads[7].
        for (int stage = 1; stage <= 8; ++stage) {
            // A stage the document leaves out has no point, as a new point has.
            const QString name = A(CurveStageAttribute(stage));
            heads[size_t(stage - 1)] = p.hasAttribute(name) ? XmlFloatAttr(p, name) : -0.001;
        }
        // The points hang on the circuit by its GUID. ReadCircuitValues must therefore have taken
        // over the document's GUID before this runs, or they would be stored under the old one.
        ExecSql(c.Project->Database(),
                QStringLiteral("INSERT INTO Kennlinien (CircuitUUID, Fest, Volumenstrom, Stufe1, Stufe2, Stufe3, Stufe4, "
                               "Stufe5, Stufe6, Stufe7, Stufe8) VALUES (:UUID, :Fest, :Flow, :S1, :S2, :S3, :S4, :S5, :S6, "
                               ":S7, :S8)"),
                {{"UUID", SqlGuid(c.GetGuid())}, {"Fest", SqlBool(controlled)}, {"Flow", XmlFloatAttr(p, A("flow"))},
                 {"S1", heads[0]}, {"S2", heads[1]}, {"S3", heads[2]}, {"S4", heads[3]}, {"S5", heads[4]},
                 {"S6", heads[5]}, {"S7", heads[6]}, {"S8", heads[7]}});
    }
}

// The circuit's own data and pump; answers its special devices (type, heat meter, language id,
// value, count), which are written after the circuit's row.
using TSpecialDeviceRows = std::vector<std::tuple<QString, bool, int, double, int>>;

// Fills the circuit object and leaves saving it to ImportXml. Most attributes are optional and
// keep the circuit's value when missing.
TSpecialDeviceRows ReadCircuitValues(TModelVirCircuit& c, const TXmlReadElement& e)
{
    ReadText(e, "name", c.Name);
    if (e.hasAttribute(A("guid")))
        TakeXmlGuid(c, e.attribute(A("guid")), c.Project->Circuits, true);
    ReadInt(e, "Length", c.MaxLaenge, 0);
    ReadBool(e, "isFlowTemperatureControlled", c.IsTempControlled);
    ReadBool(e, "hasFlowTemperatureFix", c.IsVorlTemp);
    ReadInt(e, "FlowTemperatureFix", c.VorlTemp, 0);
    const TXmlReadElement pump = e.firstChildElement(A("pump"));
    if (!pump.isNull()) {
        ReadText(pump, "name", c.PumpName);
        if (pump.hasAttribute(A("pumpType")))
            c.SetPumpTypeFromText(pump.attribute(A("pumpType")));
        // The range and the head below have no presence check, unlike the catalogue values: once
        // there is a pump element, a missing attribute goes to XmlFloatAttr instead of keeping the
        // circuit's value.
        c.SetPumpControlledFrom(XmlFloatAttr(pump, A("settingRangeFrom")));
        c.SetPumpControlledTo(XmlFloatAttr(pump, A("settingRangeTo")));
        ReadBool(pump, "isRepleacable", c.IsPumpReplaceable);
        // The 3 applies only to a stepCount that is there but gives no number; without the
        // attribute CountSteps stays as it is.
        ReadInt(pump, "stepCount", c.CountSteps, 3);
        c.Foerderhoehe = XmlFloatAttr(pump, A("foerderhoehe"));
        ReadPumpSource(c, pump);
    }
    const TXmlReadElement own = e.firstChildElement(A("virelto"));
    TSpecialDeviceRows devices;
    // The differential pressure and overflow valve elements are children of virelto too, so
    // without it their fields also keep the circuit's values.
    if (own.isNull())
        return devices;
    ReadBool(own, "wmzEinmalig", c.IsSEBEinmalig);
    c.ZusDrVerl = XmlFloatAttr(own, A("wmzDruckverlust"));
    // These four live outside the loop, so a device that leaves out an attribute takes the value
    // of the device before it. After a device with value 2.5, one without a value also gets 2.5;
    // the first one starts from the values set here.
    QString type;
    bool isWmz = false;
    double value = 0.0;
    int languageId = 0;
    for (TXmlReadElement d = own.firstChildElement(A("specialdevice")); !d.isNull();
         d = d.nextSiblingElement(A("specialdevice"))) {
        // The count is not carried over from the device before: it is read anew, and strictly, for
        // each element.
        int count = XmlIntStrict(d, A("count"));
        ReadText(d, "type", type);
        ReadBool(d, "isWMZ", isWmz);
        if (d.hasAttribute(A("value")))
            value = XmlFloatAttr(d, A("value"));
        if (d.hasAttribute(A("sebLngID")))
            languageId = XmlIntStrict(d, A("sebLngID"));
        // ImportXml adds one row per piece, so the limit bounds how many rows a single element can
        // cause. A count of 0 or less passes unchanged and adds no row.
        if (count > MaxSpecialDeviceCount) {
            // Logged before the count is lowered, so that the message shows the number from the
            // document beside the limit.
            CalcLog(2, environment::lkWarning,
                    QStringLiteral("Sondereinbau: Anzahl %1 auf %2 begrenzt").arg(count).arg(MaxSpecialDeviceCount));
            count = MaxSpecialDeviceCount;
        }
        devices.emplace_back(type, isWmz, languageId, value, count);
    }
    const TXmlReadElement ddr = own.firstChildElement(A("ddr"));
    if (!ddr.isNull()) {
        ReadBool(ddr, "hasDDR", c.HasDDR);
        c.DDRRangeFrom = XmlFloatAttr(ddr, A("ddrRangeFrom"));
        c.DDRRangeTo = XmlFloatAttr(ddr, A("ddrRangeTo"));
        ReadBool(ddr, "newDDRifNecessary", c.NewDDRIfNecessary);
    }
    const TXmlReadElement valve = own.firstChildElement(A("overflowValve"));
    if (!valve.isNull()) {
        ReadBool(valve, "hasOverflowValve", c.HasOverflowValve);
        c.WorkingPointOverflowValve = XmlFloatAttr(valve, A("workingPoint"));
        if (valve.hasAttribute(A("displayUnit")))
            c.DisplayUnitOverflowValve = PressureUnitFromText(XmlText(valve, A("displayUnit")));
    }
    return devices;
}

// The rooms the circuit references by id, read from the building's first storey.
void ImportReferencedRooms(TModelVirCircuit& circuit, const TXmlReadDocument& doc, const TXmlReadElement& e,
                           const TXmlReadElement& buildingElement, int passed)
{
    TModelVirProject& project = *circuit.Project;
    const TXmlReadElement firstStorey = buildingElement.firstChildElement(A("storey"));
    if (firstStorey.isNull())
        return;
    for (TXmlReadElement ref = e.firstChildElement(A("roomRef")); !ref.isNull(); ref = ref.nextSiblingElement(A("roomRef"))) {
        // A reference without an id names no room and is passed over before a room is made for it.
        if (!ref.hasAttribute(A("refId")))
            continue;
        // The room has to exist before its element is looked up, because ImportReferencedXml fills
        // the object it is called on. That is why a failed lookup has to take it away again below.
        auto* room = project.NewOwned<TModelVirRoom>();
        room->AddToCircuit(&circuit);
        // Becomes true only when ImportReferencedXml returns true, so an import that breaks off
        // halfway counts as not read.
        bool read = false;
        ImportNewRoomEntry(*room, [&] { read = room->ImportReferencedXml(doc, firstStorey, passed, ref.attribute(A("refId")), e); });
        if (!read) {
            // No such room element, or its import failed: the room made for it goes again with every
            // radiator it was given.
            for (TModelVirCore* radiator : std::vector<TModelVirCore*>(room->Radiators().begin(), room->Radiators().end())) {
                // The loop runs over a copy of the list, since Extract shortens the original on
                // each pass. The radiators go before the room because they are reached through it.
                room->Radiators().Extract(radiator);
                delete project.Radiators.Extract(radiator);
            }
            circuit.Rooms().Extract(room);
            delete project.Rooms.Extract(room);
        }
    }
}

} // namespace

// A planner document brings only rooms, and the circuit's own values stay. From other documents
// come the values, then the circuit's row, and after it the curve, the special devices and the
// referenced rooms. A failed step on the circuit itself throws.
void TModelVirCircuit::ImportXml(const TXmlReadDocument& doc, const TXmlReadElement& e, bool asExisting, const QString& exporter,
                                 int passed, const TXmlReadElement& buildingElement)
{
    const bool planner = exporter == ExporterPlanner;
    if (planner)
        ImportPlannerRooms(*this, doc, buildingElement, passed, exporter);
    const TSpecialDeviceRows devices = planner ? TSpecialDeviceRows() : ReadCircuitValues(*this, e);
    // The rows are written once every attribute was readable.
    if (asExisting) {
        // An existing circuit updates its row and a new one inserts it; either failure throws
        // before curve points, devices or referenced rooms are written.
        if (!Save(false))
            throw environment::EDatabaseError(QStringLiteral("Circuit.Save"));
    } else if (!Insert()) {
        throw environment::EDatabaseError(QStringLiteral("Circuit.Insert"));
    }
    if (planner)
        return;
    ImportPumpCurve(*this, e);
    // A device with count 3 is added three times, which matches the export's one element per row.
    for (const auto& [type, isWmz, languageId, value, count] : devices)
        for (int i = 0; i < count; ++i)
            AddSpecialDevice(type, isWmz, languageId, value);
    ImportReferencedRooms(*this, doc, e, buildingElement, passed);
}

// Finds the radiator by id in the whole document and inserts it as a new row. False means that no
// such element exists, and nothing was changed or inserted then; a failed insert throws instead,
// so the caller can tell the two apart.
bool TModelVirRadiator::ImportXml(const TXmlReadDocument& doc, const QString& refId)
{
    const TXmlReadElement e = FindXmlElementById(doc, A("radiator"), refId);
    if (e.isNull())
        return false;
    ReadText(e, "name", Bezeichnung);
    if (e.hasAttribute(A("guid")))
        TakeXmlGuid(*this, e.attribute(A("guid")), Project->Radiators, true);
    if (e.hasAttribute(A("type")))
        RadiatorType = TypeFromXmlName(e.attribute(A("type")));
    ReadInt(e, "limbsCount", Gliedanzahl, 0);
    ReadText(e, "panelType", PlattenArt);
    ReadText(e, "accessDimension", Anschlussgroesse);
    if (e.hasAttribute(A("DistanceToPump")))
        PumpDistance = PumpDistanceFromName(e.attribute(A("DistanceToPump")));
    ReadText(e, "ValveManufacturer", VentilHerstellerTyp);
    ReadText(e, "manufacturer", VentilHersteller);
    ReadBool(e, "fix", Fix);
    ReadBool(e, "saniert", Saniert);
    const TXmlReadElement geometry = e.firstChildElement(A("geometry"));
    if (!geometry.isNull()) {
        // The dimensions are kept as whole numbers although the export writes decimals: 59.6
        // becomes 60.
        Breite = XmlRoundedIntOr(geometry, A("nominalLength"), 0);
        Tiefe = XmlRoundedIntOr(geometry, A("nominalWidth"), 0);
        Hoehe = XmlRoundedIntOr(geometry, A("nominalHeight"), 0);
    }
    const TXmlReadElement thermal = e.firstChildElement(A("thermalProperties"));
    if (!thermal.isNull()) {
        // With a thermalProperties element all five values are taken from it without a presence
        // check; without the element all five keep what the radiator had.
        Exponent = XmlFloatAttr(thermal, A("exponent"));
        VorlaufTemperatur = XmlFloatAttr(thermal, A("inletTremperature"));
        RuecklaufTemperatur = XmlFloatAttr(thermal, A("outletTremperature"));
        NormLeistung75_65_20 = XmlFloatAttr(thermal, A("Q_75_65_20"));
        Korrekturfaktor = XmlFloatAttr(thermal, A("correctionFactor"));
    }
    if (!Insert())
        throw environment::EDatabaseError(QStringLiteral("Radiator.Insert"));
    return true;
}

} // namespace calc
