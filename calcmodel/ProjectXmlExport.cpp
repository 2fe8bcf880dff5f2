/*
 * Writes a project, from its object tree and its Bauteil rows, as the XML document the import
 * reads back. ExportProjectElement comes first and numbers objects and element rows, since rooms,
 * radiators and components are later referred to by those ids. ExportBuilding then writes plants,
 * presets, storeys (rooms before components) and circuits. Two file-wide pointers, set and
 * restored by scope objects, share the building's element rows and the components already written.
 * The tree is built from light TXmlElement nodes; the QDomDocument overload and the ExportXml
 * members append it to a DOM afterwards.
 */
#include "ProjectXml.h"
#include "ProjectXmlInternal.h"

#include "Bauteil.h"
#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "CodeMappings.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modSanierung.h"
#include "modVirBauteil.h"
#include "modVirBauteilKatType.h"
#include "modVirCircuit.h"
#include "modVirContact.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"
#include "modVirRoomType.h"

#include "ADOHelper.h"
#include "KVRXmlUtils.h"
#include "KeptStatements.h"
#include "Numbers.h"
#include "logger.h"

#include <QHash>

#include <optional>
#include <set>
#include <utility>
#include <variant>
#include <vector>

namespace calc {

using environment::SafeVarToBool;
using environment::SafeVarToFloat;
using environment::SafeVarToInt;
using environment::TKVRXmlUtils;

namespace {

using xmldetail::AddressTag;
using xmldetail::BuildingTag;
using xmldetail::ComponentRefTag;
using xmldetail::ComponentTag;
using xmldetail::RoomTag;
using xmldetail::StoreyTag;
using xmldetail::AddProgress;
using xmldetail::SetDocumentAttributeOrders;
using xmldetail::TPresetField;
using xmldetail::TPresetFields;
using xmldetail::BuildingPresetFields;
using xmldetail::PlantPresetFields;

// Callers keep the returned reference, and the component index keeps its address, while siblings
// are still being added. The tree must therefore not move its elements when it grows.
TXmlElement& AddChild(TXmlElement& parent, const QString& tag)
{
    return parent.AddChild(tag);
}

using xmlattr::A;
using xmlattr::ReadBool;
using xmlattr::Set;

void SetNum(TXmlElement& element, const char* name, double value)
{
    Set(element, name, XmlFloat(value));
}
void SetInt(TXmlElement& element, const char* name, qint64 value)
{
    Set(element, name, XmlNumber(value));
}
void SetBool(TXmlElement& element, const char* name, bool value)
{
    Set(element, name, XmlBool(value));
}

// Takes the text between the first and the second "|||" of the path: "a.jpg|||1975|||x" has its
// marks at 5 and 12, so four characters from 8 on give "1975". With fewer than two marks the
// result is empty.
QString ConstructionYearFromPicturePath(const QString& path)
{
    const QString mark = QStringLiteral("|||");
    const int first = path.indexOf(mark);
    if (first < 0)
        return {};
    // Searching from behind the first mark keeps that mark from being found again, so the length
    // computed below cannot become negative. Six bars in a row count as two marks around an empty
    // year.
    const int second = path.indexOf(mark, first + mark.size());
    if (second < 0)
        return {};
    return path.mid(first + mark.size(), second - first - mark.size()).trimmed();
}

// The element rows of one room in their order, as the export reads them.
struct TElementRow
{
    int BauteilNr = 0;
    // 0 for an ordinary element; otherwise the BauteilNr of the element this row is deducted from.
    int ParentBauteilNr = 0;
    int Kind = 0;
    int Orientation = 0;
    // The id that ties a room's component reference to its component; -1 when the table holds
    // null.
    int XmlRefId = -1;
    QString Uuid;
    int Adjacency = 0;
    double AdjacencyTemperature = 0.0;
    double UValue = 0.0;
    double Lambda = 0.0;
    bool Rectangular = false;
    double Width = 0.0;
    double Length = 0.0;
    double Gross = 0.0;
    double Net = 0.0;
    double Thickness = 0.0;
    // Decides between rows that share a BauteilNr, see ParentXmlRefId.
    int LfdNr = 0;
};

// The columns are read by position, 0 to 17 in ElementRowOf and 18 (RaumNr) by the building-wide
// read, so a new one belongs at the end. The trailing blank lets the callers append their where
// clause directly.
const QString ElementColumns = QStringLiteral(
    "select BauteilNr, ParentBauteilNr, BauteilTyp, Himmelsrichtung, xmlRefId, UUID, AngrenzArt, AngrenzTemperatur, "
    "U_Wert, Lambda, IstRechteckig, Breite, Laenge, BruttoFlaeche, NettoFlaeche, Dicke, IstAbzugsflaeche, LfdNr, RaumNr "
    "from Bauteil ");

TElementRow ElementRowOf(const QSqlQuery& q)
{
    TElementRow r;
    r.BauteilNr = SafeVarToInt(q.value(0));
    // The parent number counts only when IstAbzugsflaeche is set. A row with parent 7 but without
    // the flag gets 0 and is exported as an ordinary element.
    r.ParentBauteilNr = SafeVarToBool(q.value(16)) ? SafeVarToInt(q.value(1)) : 0;
    // The table has its own numbering of element types; the code and name lookups of the export
    // take the converted kind. The adjacency below is converted for the same reason.
    r.Kind = BauteilKindFromTableType(SafeVarToInt(q.value(2)));
    r.Orientation = SafeVarToInt(q.value(3));
    // Null becomes -1 so that a missing id stays distinct from a stored 0; ExportComponents looks
    // up parents from 0 upwards.
    r.XmlRefId = q.value(4).isNull() ? -1 : SafeVarToInt(q.value(4));
    r.Uuid = q.value(5).toString();
    r.Adjacency = AdjacencyKindFromTable(SafeVarToInt(q.value(6)));
    r.AdjacencyTemperature = SafeVarToFloat(q.value(7));
    r.UValue = SafeVarToFloat(q.value(8));
    r.Lambda = SafeVarToFloat(q.value(9));
    r.Rectangular = SafeVarToBool(q.value(10));
    r.Width = SafeVarToFloat(q.value(11));
    r.Length = SafeVarToFloat(q.value(12));
    r.Gross = SafeVarToFloat(q.value(13));
    r.Net = SafeVarToFloat(q.value(14));
    r.Thickness = SafeVarToFloat(q.value(15));
    r.LfdNr = SafeVarToInt(q.value(17));
    return r;
}

// The element rows of every room of one building, read in one statement while the building is
// exported: the export wants each room's rows twice and each deduction's parent row, which would
// otherwise be three statements per room and one more per deduction.
struct TBuildingElementRows
{
    int BuildingNumber = 0;
    // Keyed by RaumNr; each vector keeps the order of the select.
    QHash<int, std::vector<TElementRow>> ByRoom;
};
// Points into the innermost living TBuildingElementRowsScope and owns nothing; null while no
// building is being exported, and the readers then ask the database.
TBuildingElementRows* gElementRows = nullptr;

// Reads the rows once and offers them through gElementRows for its lifetime. Scopes restore the
// pointer they found, so they must end in the reverse order of their creation. The rows are a
// snapshot: changes made to the table meanwhile are not seen.
class TBuildingElementRowsScope
{
public:
    TBuildingElementRowsScope(const QSqlDatabase& db, int buildingNumber)
    {
        FRows.BuildingNumber = buildingNumber;
        // Sorted by room first and then as the single-room query in ElementRows sorts, so both
        // ways give a room's rows in the same order.
        environment::ForEachKeptRow(
            db, ElementColumns + QStringLiteral("where GebaeudeNr = :Geb order by RaumNr, OrdnungsNummer, LfdNr"),
            {{QStringLiteral(":Geb"), buildingNumber}},
            [this](const QSqlQuery& q) { FRows.ByRoom[SafeVarToInt(q.value(18))].push_back(ElementRowOf(q)); });
        // Published only after the read has succeeded. If the read throws, the destructor does not
        // run, and a pointer set earlier would be left pointing at a destroyed member.
        FPrevious = std::exchange(gElementRows, &FRows);
    }
    ~TBuildingElementRowsScope() { gElementRows = FPrevious; }
    // The global pointer refers to the FRows member of this very object, so a copy would restore
    // the pointer a second time.
    TBuildingElementRowsScope(const TBuildingElementRowsScope&) = delete;
    TBuildingElementRowsScope& operator=(const TBuildingElementRowsScope&) = delete;

private:
    TBuildingElementRows FRows;
    TBuildingElementRows* FPrevious = nullptr;
};

// Gives the room's rows by OrdnungsNummer, then LfdNr, as a copy the caller owns. A room without
// elements gives an empty vector.
std::vector<TElementRow> ElementRows(TModelVirRoom& room)
{
    // Room numbers are matched within one building only, so rows loaded for another building must
    // not answer here; such a room is read from the database below.
    if (gElementRows && gElementRows->BuildingNumber == room.BuildingNumber())
        return gElementRows->ByRoom.value(room.Number);
    std::vector<TElementRow> rows;
    // A kept statement: the export reads the rows of every room twice.
    environment::ForEachKeptRow(
        room.Project->Database(),
        ElementColumns + QStringLiteral("where GebaeudeNr = :Geb and RaumNr = :Raum order by OrdnungsNummer, LfdNr"),
        {{QStringLiteral(":Geb"), room.BuildingNumber()}, {QStringLiteral(":Raum"), room.Number}},
        [&rows](const QSqlQuery& q) { rows.push_back(ElementRowOf(q)); });
    return rows;
}

// "xmlRefId" of the room's element row of that number (the first one stored, as the table gives
// it); -1 when there is none.
int ParentXmlRefId(const std::vector<TElementRow>& rows, TModelVirRoom& room, int bauteilNr)
{
    // The loaded rows are used only under the same condition as in ElementRows; otherwise the
    // table is asked for the id.
    if (!gElementRows || gElementRows->BuildingNumber != room.BuildingNumber())
        return GetElementXmlRefId(room.Project->Database(), room.BuildingNumber(), room.Number, bauteilNr);
    const TElementRow* found = nullptr;
    // The rows come by OrdnungsNummer, but the lowest LfdNr decides, so the loop cannot stop at
    // the first match. Of two rows numbered 4 with LfdNr 12 and 9, the second one wins.
    for (const TElementRow& r : rows)
        if (r.BauteilNr == bauteilNr && (!found || r.LfdNr < found->LfdNr))
            found = &r;
    // The result is also -1 when the row exists but has no xmlRefId yet.
    return found ? found->XmlRefId : -1;
}

// Each field is a name with a pointer to a bool, double or int of the preset, so the preset must
// outlive the table. The import reads through the same tables, which keeps names and types alike
// in both directions. A further pointer type in the variant needs a branch of its own, since
// std::get throws in the last one.
void WritePresetFields(TXmlElement& e, const TPresetFields& fields)
{
    for (const TPresetField& f : fields) {
        if (auto* b = std::get_if<bool*>(&f.Field))
            SetBool(e, f.Name, **b);
        else if (auto* d = std::get_if<double*>(&f.Field))
            SetNum(e, f.Name, **d);
        else
            SetInt(e, f.Name, *std::get<int*>(f.Field));
    }
}

} // namespace

namespace {

// The "component" elements of the document being exported by id, the first one of an id kept: an
// opening finds its wall here instead of in a list of every component of the document.
struct TComponentIndex
{
    QHash<QString, TXmlElement*> ById;
};
// Null outside an export. The pointers in the index refer to nodes of the light tree and are valid
// only as long as that tree lives.
TComponentIndex* gComponents = nullptr;

// The index of one export; an inner scope (a building exported on its own) uses the one there is.
class TComponentIndexScope
{
public:
    TComponentIndexScope()
    {
        // ExportProjectXml opens the index for the whole document, so the scope inside
        // ExportBuilding finds it set and leaves its own FIndex unused. For a building exported
        // alone, the scope in ExportBuilding installs the index itself.
        if (!gComponents)
            FPrevious = std::exchange(gComponents, &FIndex);
        else
            FNested = true;
    }
    ~TComponentIndexScope()
    {
        // An inner scope must leave the index in place, because the buildings that follow in the
        // same document still use it.
        if (!FNested)
            gComponents = FPrevious;
    }
    TComponentIndexScope(const TComponentIndexScope&) = delete;
    TComponentIndexScope& operator=(const TComponentIndexScope&) = delete;

private:
    TComponentIndex FIndex;
    TComponentIndex* FPrevious = nullptr;
    bool FNested = false;
};

// Gives null for an unknown id and also when no index is open; the caller then puts the component
// directly under the storey.
TXmlElement* FindExportedComponent(const QString& id)
{
    return gComponents ? gComponents->ById.value(id) : nullptr;
}

// Reads the key from the element's "id" attribute, so that attribute must be set before the call.
void AddExportedComponent(TXmlElement& component)
{
    if (gComponents) {
        const QString id = component.Attribute(QStringLiteral("id"));
        if (!gComponents->ById.contains(id))
            gComponents->ById.insert(id, &component);
    }
}

} // namespace

namespace {

// Adds one address element with the contact's data as attributes, while phone, fax, email and note
// become child elements with text. Phone2 travels as "fax", and the import puts it back into
// Phone2.
void ExportContact(const TModelVirContact& contact, TXmlElement& parent)
{
    TXmlElement& e = AddChild(parent, AddressTag);
    Set(e, "guid", contact.GetGuid().ToString());
    Set(e, "title", contact.Title);
    Set(e, "firstName", contact.FirstName);
    Set(e, "lastName", contact.LastName);
    Set(e, "street", contact.Address);
    Set(e, "city", contact.City);
    Set(e, "zip", contact.Zip);
    Set(e, "country", contact.Country);
    QString category;
    contact.CategoryToXmlName(category);
    Set(e, "category", category);
    Set(e, "houseNo", contact.HouseNo);
    Set(e, "company", contact.Company);
    for (auto [tag, text] : {std::pair{"phone", &contact.Phone1}, std::pair{"fax", &contact.Phone2},
                             std::pair{"email", &contact.EMail}, std::pair{"note", &contact.Note}})
        AddChild(e, A(tag)).SetText(*text);
}

// Must run before any building is written: it assigns the XmlId of every object in the five lists
// and the xmlRefId of the element rows, which the other functions only read. It may write to the
// database, filling in missing UUIDs and changed reference ids.
void ExportProjectElement(TModelVirProject& project, TXmlElement& projectElement)
{
    // Restarting the counter makes the ids unique within this document. The component references
    // written later go on drawing from the same counter.
    TKVRXmlUtils::ResetId();
    project.XmlId = TKVRXmlUtils::NextId();
    // All lists are numbered before any content is written, so a room can name its radiators by id
    // whatever order the elements are written in.
    for (TModelVirCoreList* list : {&project.Buildings, &project.Circuits, &project.Plants, &project.Rooms, &project.Radiators})
        for (TModelVirCore* o : *list)
            o->XmlId = TKVRXmlUtils::NextId();
    // Looking the table up costs more than the rows once every row has its UUID.
    if (!ScalarSql(project.Database(), QStringLiteral("select 1 from Bauteil where UUID is null limit 1")).isNull())
        environment::FillMissingUUIDs(project.Database(), QStringLiteral("Bauteil"));
    // The module is used only when its connection is the project's own; otherwise the numbering
    // would go through a module bound to a different database connection.
    if (TdmTabellen* module = dmTabellen(); module && module->Connection().connectionName() == project.Database().connectionName())
        module->AssignXmlRefIds(project.Database());
    else {
        // Without the module on this file the rows are numbered the same way directly.
        const std::vector<std::pair<int, int>> rows = ChangedElementXmlRefIds(project.Database());
        environment::TWriteTransaction transaction(project.Database());
        WriteElementXmlRefIds(project.Database(), rows);
        // A failed write ends the export here, as the element ids in the document are read back
        // from this column.
        if (!transaction.Finish())
            throw environment::EDatabaseError(transaction.FailureText(), QStringLiteral("update Bauteil set xmlRefId"));
    }
    SetInt(projectElement, "id", project.XmlId);
    Set(projectElement, "name", project.Name);
    Set(projectElement, "guid", project.GetGuid().ToString());
    Set(projectElement, "exporter", ExporterOwn);
    Set(projectElement, "fileVersion", XmlFileVersion);
    SetNum(projectElement, "externalDesignTemperature", project.DesignOutdoorTemperature());
    SetNum(projectElement, "averageDesignTemperature", project.AnnualMeanTemperature());
    SetInt(projectElement, "klimaOrtId", project.ClimateLocationId);
    Set(projectElement, "klimaOrt", project.ClimateLocation);
    ExportContact(project.Owner(), projectElement);
}

// The attribute names, including the spelling "outletTremperature", are the ones the import looks
// for, so the two sides can only be changed together.
void ExportPlant(const TModelVirPlant& plant, TXmlElement& parent)
{
    TXmlElement& e = AddChild(parent, QStringLiteral("plant"));
    SetInt(e, "id", plant.XmlId);
    SetInt(e, "plantType", plant.AnlageTyp);
    SetInt(e, "WMZType", plant.WarmErzTyp);
    SetNum(e, "maxInletTemperature", plant.MaxTemper);
    SetNum(e, "minInletTemperature", plant.MinTemper);
    SetNum(e, "outletTremperature", plant.RuckTemper);
    SetBool(e, "inletTemperatureFix", plant.MinTemperGef);
}

void ExportPreset(const TModelVirSanierung& preset, TXmlElement& parent)
{
    TXmlElement& e = AddChild(parent, QStringLiteral("sanierungvorgaben"));
    // A preset that belongs to a building carries that building's number, otherwise its own. The
    // import takes this value as the preset's Number.
    SetInt(e, "id", preset.Building ? preset.Building->Number : preset.Number);
    Set(e, "guid", preset.GetGuid().ToString());
    TXmlElement& geb = AddChild(e, QStringLiteral("sanassistgeb"));
    WritePresetFields(geb, BuildingPresetFields(preset));
    TXmlElement& anl = AddChild(e, QStringLiteral("sanassistanl"));
    WritePresetFields(anl, PlantPresetFields(preset));
    // The assistant's heat pump: without it the imported variant loses its generator choice.
    if (preset.KesselGUID.IsAssigned())
        Set(anl, "kesselguid", preset.KesselGUID.ToString());
}

// Writes one reference per element row. Its refId equals the id ExportComponents gives the
// component of the same row, so both must read the same xmlRefId. The row order matters too: for
// documents of this exporter the import attaches a deduction to the nearest ordinary element
// before it and uses parentId only as the sign that it is one.
void ExportComponentRefs(TXmlElement& roomElement, TModelVirRoom& room)
{
    const std::vector<TElementRow> rows = ElementRows(room);
    for (const TElementRow& row : rows) {
        TXmlElement& ref = AddChild(roomElement, ComponentRefTag);
        // The reference has an id of its own from the running counter; it is independent of the
        // component's id in refId.
        SetInt(ref, "id", TKVRXmlUtils::NextId());
        SetInt(ref, "refId", row.XmlRefId);
        SetInt(ref, "orientation", row.Orientation);
        // The import recognises the kind from this short code and skips references whose code it
        // does not know; the component itself carries the long name as compType.
        Set(ref, "compType", GetBauteilKindCode(row.Kind));
        if (row.ParentBauteilNr != 0)
            SetInt(ref, "parentId", ParentXmlRefId(rows, room, row.ParentBauteilNr));
    }
}

// Writes the room's elements under the storey, with an opening placed inside the component it is
// deducted from. The wall has to be written before its opening to be found, which the row order
// provides when the wall comes first.
void ExportComponents(TXmlElement& storeyElement, TModelVirRoom& room)
{
    const std::vector<TElementRow> rows = ElementRows(room);
    for (const TElementRow& row : rows) {
        TXmlElement* parent = &storeyElement;
        bool inside = false;
        if (row.ParentBauteilNr != 0) {
            const int parentId = ParentXmlRefId(rows, room, row.ParentBauteilNr);
            // A window whose parent row has xmlRefId 12 goes into the component with id "12". With
            // -1, or when that component has not been written, it stays at storey level and gets
            // no "opening" mark.
            TXmlElement* found = parentId >= 0 ? FindExportedComponent(QString::number(parentId)) : nullptr;
            if (found) {
                parent = found;
                inside = true;
            }
        }
        TXmlElement& e = AddChild(*parent, ComponentTag);
        SetInt(e, "id", row.XmlRefId);
        Set(e, "guid", row.Uuid);
        Set(e, "compType", GetBauteilKindXmlName(row.Kind));
        Set(e, "adjacency", GetAdjacencyLetter(row.Adjacency));
        SetNum(e, "adjacenceTemperature", row.AdjacencyTemperature);
        Set(e, "UValueMarker", GetBauteilKindCode(row.Kind));
        SetNum(e, "uValue", row.UValue);
        SetNum(e, "addHeatConductance", row.Lambda);
        // Registered only now that the id is set, and before the next row, which may be an opening
        // of this element.
        AddExportedComponent(e);
        if (inside)
            Set(e, "opening", QStringLiteral("true"));
        TXmlElement& geometry = AddChild(e, QStringLiteral("geometry"));
        // The import treats the mere presence of nominalWidth as the mark of a rectangular
        // element, so the sides must be absent for all others, not written as 0.
        if (row.Rectangular) {
            SetNum(geometry, "nominalWidth", row.Width);
            SetNum(geometry, "nominalLength", row.Length);
        }
        SetNum(geometry, "grossFootPrintArea", row.Gross);
        // The import reads this value but computes the stored net area itself, as gross area less
        // deductions.
        SetNum(geometry, "netFootPrintArea", row.Net);
        SetNum(geometry, "attrAddIsolation", row.Thickness);
    }
}

// Adds the room with its geometry, heat data and references. The ids of the room and its radiators
// must already have been assigned by ExportProjectElement.
void ExportRoom(TModelVirRoom& room, TXmlElement& storeyElement)
{
    TXmlElement& e = AddChild(storeyElement, RoomTag);
    SetInt(e, "id", room.XmlId);
    Set(e, "name", room.Name);
    Set(e, "guid", room.GetGuid().ToString());
    SetInt(e, "roomType", room.Raumart);
    // Null for a key without a room type; the usage is then written empty, while roomType still
    // carries the number.
    const TVirRoomType* type = FindRoomTypeByKey(room.Raumart);
    // The stored name: the document must not depend on the interface language.
    Set(e, "usage", type ? type->Name : QString());
    SetInt(e, "designTemperature", room.NormInnenTemperatur);
    TXmlElement& geometry = AddChild(e, QStringLiteral("geometry"));
    SetNum(geometry, "nominalLength", room.Laenge);
    SetNum(geometry, "nominalWidth", room.Breite);
    SetNum(geometry, "nominalHeight", room.RaumHoehe);
    SetNum(geometry, "netFootPrintArea", room.GrundFlaeche);
    SetBool(geometry, "isCubical", room.IstUeberallGleichHoch);
    SetNum(geometry, "netVolume", room.Volumen);
    TXmlElement& thermal = AddChild(e, QStringLiteral("thermalProperties"));
    SetBool(thermal, "isManualHeatLoad", room.ManuelleEingabeHL);
    SetBool(thermal, "isHeated", room.Beheizt);
    SetNum(thermal, "grossHeatLoad", room.NormHeizlast);
    SetNum(thermal, "netHeatLoad", room.NettoHeizlast);
    // Only a user-defined room type exports the room's own value; for the others the rate follows
    // from the type and the volume.
    SetNum(thermal, "airChangeRate",
           room.Raumart == rtUserDefined ? room.LuftdurchlaessigkeitswertN50 : double(GetAirChangeRate(room.Raumart, room.Volumen)));
    ExportComponentRefs(e, room);
    for (TModelVirCore* r : room.Radiators()) {
        TXmlElement& ref = AddChild(e, QStringLiteral("radiatorRef"));
        SetInt(ref, "refId", r->XmlId);
    }
}

void ExportBuilding(TModelVirBuilding& building, TXmlElement& projectElement)
{
    // Keeps the index alive until the whole building is written, so openings find their walls even
    // when a building is exported on its own.
    const TComponentIndexScope components;
    TXmlElement& e = AddChild(projectElement, BuildingTag);
    SetInt(e, "id", building.XmlId);
    Set(e, "name", building.Name);
    Set(e, "guid", building.GetGuid().ToString());
    Set(e, "constructionYear", ConstructionYearFromPicturePath(building.BildPfad));
    Set(e, "category", building.GebKatName);
    SetInt(e, "idsan", building.GebIdSan);
    SetBool(e, "sanaltern", building.Sanierungsalternative);
    // The variant's heat pump from the catalogue; its calculation limits the flow temperature by it.
    if (building.hpGUID.IsAssigned())
        Set(e, "heatPumpGuid", building.hpGUID.ToString());

    // Rooms are reached through the circuits, so a room that belongs to no circuit of the building
    // is not written.
    std::vector<TModelVirRoom*> rooms;
    for (TModelVirCore* c : building.Circuits())
        for (TModelVirCore* r : static_cast<TModelVirCircuit*>(c)->Rooms())
            rooms.push_back(static_cast<TModelVirRoom*>(r));
    // The set removes duplicates and sorts: rooms on storeys 1, 0, 0 and 3 give 0, 1, 3, which
    // means nrFloors 3 and three storey elements in that order.
    std::set<int> storeys;
    for (TModelVirRoom* room : rooms)
        storeys.insert(room->GeschossNr);

    TXmlElement& geometry = AddChild(e, QStringLiteral("geometry"));
    SetInt(geometry, "nrFloors", int(storeys.size()));
    AddChild(e, QStringLiteral("thermalProperties"));
    ExportContact(*building.Address(), e);
    for (TModelVirCore* p : building.Plants())
        ExportPlant(*static_cast<TModelVirPlant*>(p), e);
    if (building.Sanierungsalternative)
        for (TModelVirCore* s : building.RenovationPresets())
            ExportPreset(*static_cast<TModelVirSanierung*>(s), e);

    // The bar's share of each part; the rest is the document's text (SaveProjectXml). Every part of a
    // large project steps it, so that the window's events get through.
    TModelVirProject* project = building.Project;
    // The shares are divided by the counts of the whole project, not of this building, so that the
    // steps of all buildings add up to 40, 25 and 10. With 50 rooms each step is 0.8 here and 0.5
    // for the components. A count of 0 gives a step of 0 instead of a division by zero.
    const double perRoom = project && project->Rooms.Count() > 0 ? 40.0 / project->Rooms.Count() : 0.0;
    const double perRoomComponents = project && project->Rooms.Count() > 0 ? 25.0 / project->Rooms.Count() : 0.0;
    const double perCircuit = project && project->Circuits.Count() > 0 ? 10.0 / project->Circuits.Count() : 0.0;
    // Optional because the building may have no project to read from; once filled, the rows stay
    // loaded to the end of the function. In a full export they are read after
    // ExportProjectElement, so they already hold the final UUIDs and reference ids.
    std::optional<TBuildingElementRowsScope> elementRows;
    if (project)
        elementRows.emplace(project->Database(), building.Number);
    for (int storey : storeys) {
        TXmlElement& storeyElement = AddChild(e, StoreyTag);
        SetInt(storeyElement, "id", storey);
        double area = 0.0;
        for (TModelVirRoom* room : rooms)
            if (room->GeschossNr == storey)
                area += room->GrundFlaeche;
        // The storey's area is the sum of its rooms' floor areas with two fixed decimals and a
        // point: 12.5 and 20.25 give "32.75".
        Set(storeyElement, "grossFootPrintArea", QString::number(area, 'f', 2));
        for (TModelVirRoom* room : rooms)
            if (room->GeschossNr == storey) {
                ExportRoom(*room, storeyElement);
                AddProgress(perRoom);
            }
        // A second pass over the same rooms, so that within a storey all room elements stand
        // before the components they refer to.
        for (TModelVirRoom* room : rooms)
            if (room->GeschossNr == storey) {
                ExportComponents(storeyElement, *room);
                AddProgress(perRoomComponents);
            }
    }
    for (TModelVirCore* c : building.Circuits()) {
        xmldetail::ExportCircuit(*static_cast<TModelVirCircuit*>(c), e);
        AddProgress(perCircuit);
    }
}

// One part written into a DOM element through the light element.
template <class TFill>
void IntoDom(QDomDocument& doc, QDomElement& parent, TFill fill)
{
    // The content is built apart and appended last, so if the fill throws, the DOM element stays
    // as it was.
    TXmlElement light(parent.tagName());
    fill(light);
    AppendToDom(doc, parent, light);
}

} // namespace

// Writes into a light tree the caller owns. With onlyBuilding set, the project head and the
// numbering still cover the whole project, and just the building part is limited to that one.
void ExportProjectXml(TModelVirProject& project, TXmlElement& projectElement, TModelVirBuilding* onlyBuilding)
{
    SetDocumentAttributeOrders();
    // One index for all buildings of the document; it ends with this function, before the caller
    // does anything more with the tree.
    const TComponentIndexScope components;
    ExportProjectElement(project, projectElement);
    if (onlyBuilding) {
        ExportBuilding(*onlyBuilding, projectElement);
        return;
    }
    for (TModelVirCore* b : project.Buildings)
        ExportBuilding(*static_cast<TModelVirBuilding*>(b), projectElement);
}

void ExportProjectXml(TModelVirProject& project, QDomDocument& doc, TModelVirBuilding* onlyBuilding)
{
    TXmlElement light = NewProjectTree();
    // The content goes into the document's existing root element, so the caller must have created
    // it.
    QDomElement root = doc.documentElement();
    try {
        ExportProjectXml(project, light, onlyBuilding);
    } catch (...) {
        // What was built until the failure, as the DOM held it before.
        AppendToDom(doc, root, light);
        throw;
    }
    AppendToDom(doc, root, light);
}

// Besides writing the head, this renumbers the objects, so when a document is put together piece
// by piece it has to come before the buildings and rooms.
void TModelVirProject::ExportXml(QDomDocument& doc, QDomElement& projectElement)
{
    IntoDom(doc, projectElement, [this](TXmlElement& e) { ExportProjectElement(*this, e); });
}

void TModelVirContact::ExportXml(QDomDocument& doc, QDomElement& parent) const
{
    IntoDom(doc, parent, [this](TXmlElement& e) { ExportContact(*this, e); });
}

void TModelVirPlant::ExportXml(QDomDocument& doc, QDomElement& parent) const
{
    IntoDom(doc, parent, [this](TXmlElement& e) { ExportPlant(*this, e); });
}

void TModelVirSanierung::ExportXml(QDomDocument& doc, QDomElement& parent) const
{
    IntoDom(doc, parent, [this](TXmlElement& e) { ExportPreset(*this, e); });
}

// Writes the XmlId values as they stand; the numbering itself happens in the project's ExportXml.
void TModelVirBuilding::ExportXml(QDomDocument& doc, QDomElement& projectElement)
{
    IntoDom(doc, projectElement, [this](TXmlElement& e) { ExportBuilding(*this, e); });
}

void TModelVirRoom::ExportXml(QDomDocument& doc, QDomElement& storeyElement)
{
    IntoDom(doc, storeyElement, [this](TXmlElement& e) { ExportRoom(*this, e); });
}

void TdmTabellen::ExportComponentRefs(QDomDocument& doc, QDomElement& roomElement, TModelVirRoom& room)
{
    IntoDom(doc, roomElement, [&room](TXmlElement& e) { calc::ExportComponentRefs(e, room); });
}

// Opens no component index. Unless one is already active, openings are written beside their walls
// at storey level instead of inside them.
void TdmTabellen::ExportComponents(QDomDocument& doc, QDomElement& storeyElement, TModelVirRoom& room)
{
    IntoDom(doc, storeyElement, [&room](TXmlElement& e) { calc::ExportComponents(e, room); });
}

} // namespace calc
