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

QDomElement AddChild(QDomDocument& doc, QDomNode& parent, const QString& tag)
{
    QDomElement element = doc.createElement(tag);
    parent.appendChild(element);
    return element;
}

using xmlattr::A;
using xmlattr::ReadBool;
using xmlattr::Set;

void SetNum(QDomElement& element, const char* name, double value)
{
    Set(element, name, XmlFloat(value));
}
void SetInt(QDomElement& element, const char* name, qint64 value)
{
    Set(element, name, XmlNumber(value));
}
void SetBool(QDomElement& element, const char* name, bool value)
{
    Set(element, name, XmlBool(value));
}

QString ConstructionYearFromPicturePath(const QString& path)
{
    const QString mark = QStringLiteral("|||");
    const int first = path.indexOf(mark);
    if (first < 0)
        return {};
    const int second = path.indexOf(mark, first + mark.size());
    if (second < 0)
        return {};
    return path.mid(first + mark.size(), second - first - mark.size()).trimmed();
}

// The element rows of one room in their order, as the export reads them.
struct TElementRow
{
    int BauteilNr = 0;
    int ParentBauteilNr = 0;
    int Kind = 0;
    int Orientation = 0;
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
    int LfdNr = 0;
};

const QString ElementColumns = QStringLiteral(
    "select BauteilNr, ParentBauteilNr, BauteilTyp, Himmelsrichtung, xmlRefId, UUID, AngrenzArt, AngrenzTemperatur, "
    "U_Wert, Lambda, IstRechteckig, Breite, Laenge, BruttoFlaeche, NettoFlaeche, Dicke, IstAbzugsflaeche, LfdNr, RaumNr "
    "from Bauteil ");

TElementRow ElementRowOf(const QSqlQuery& q)
{
    TElementRow r;
    r.BauteilNr = SafeVarToInt(q.value(0));
    r.ParentBauteilNr = SafeVarToBool(q.value(16)) ? SafeVarToInt(q.value(1)) : 0;
    r.Kind = BauteilKindFromTableType(SafeVarToInt(q.value(2)));
    r.Orientation = SafeVarToInt(q.value(3));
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
    QHash<int, std::vector<TElementRow>> ByRoom;
};
TBuildingElementRows* gElementRows = nullptr;

class TBuildingElementRowsScope
{
public:
    TBuildingElementRowsScope(const QSqlDatabase& db, int buildingNumber)
    {
        FRows.BuildingNumber = buildingNumber;
        environment::ForEachKeptRow(
            db, ElementColumns + QStringLiteral("where GebaeudeNr = :Geb order by RaumNr, OrdnungsNummer, LfdNr"),
            {{QStringLiteral(":Geb"), buildingNumber}},
            [this](const QSqlQuery& q) { FRows.ByRoom[SafeVarToInt(q.value(18))].push_back(ElementRowOf(q)); });
        FPrevious = std::exchange(gElementRows, &FRows);
    }
    ~TBuildingElementRowsScope() { gElementRows = FPrevious; }
    TBuildingElementRowsScope(const TBuildingElementRowsScope&) = delete;
    TBuildingElementRowsScope& operator=(const TBuildingElementRowsScope&) = delete;

private:
    TBuildingElementRows FRows;
    TBuildingElementRows* FPrevious = nullptr;
};

std::vector<TElementRow> ElementRows(TModelVirRoom& room)
{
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
    if (!gElementRows || gElementRows->BuildingNumber != room.BuildingNumber())
        return GetElementXmlRefId(room.Project->Database(), room.BuildingNumber(), room.Number, bauteilNr);
    const TElementRow* found = nullptr;
    for (const TElementRow& r : rows)
        if (r.BauteilNr == bauteilNr && (!found || r.LfdNr < found->LfdNr))
            found = &r;
    return found ? found->XmlRefId : -1;
}

void WritePresetFields(QDomElement& e, const TPresetFields& fields)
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
    QDomDocument Document;
    QHash<QString, QDomElement> ById;
};
TComponentIndex* gComponents = nullptr;

class TComponentIndexScope
{
public:
    explicit TComponentIndexScope(const QDomDocument& doc)
    {
        FIndex.Document = doc;
        const QDomNodeList present = doc.elementsByTagName(ComponentTag);
        for (int i = 0; i < present.count(); ++i) {
            const QDomElement e = present.at(i).toElement();
            const QString id = e.attribute(QStringLiteral("id"));
            if (!FIndex.ById.contains(id))
                FIndex.ById.insert(id, e);
        }
        FPrevious = std::exchange(gComponents, &FIndex);
    }
    ~TComponentIndexScope() { gComponents = FPrevious; }
    TComponentIndexScope(const TComponentIndexScope&) = delete;
    TComponentIndexScope& operator=(const TComponentIndexScope&) = delete;

private:
    TComponentIndex FIndex;
    TComponentIndex* FPrevious = nullptr;
};

QDomElement FindExportedComponent(const QDomElement& storeyElement, const QString& id)
{
    if (gComponents && gComponents->Document == storeyElement.ownerDocument())
        return gComponents->ById.value(id);
    return TdmTabellen::FindComponentNode(storeyElement, id);
}

void AddExportedComponent(const QDomElement& component)
{
    if (gComponents && gComponents->Document == component.ownerDocument()) {
        const QString id = component.attribute(QStringLiteral("id"));
        if (!gComponents->ById.contains(id))
            gComponents->ById.insert(id, component);
    }
}

} // namespace

void ExportProjectXml(TModelVirProject& project, QDomDocument& doc, TModelVirBuilding* onlyBuilding)
{
    SetDocumentAttributeOrders();
    const TComponentIndexScope components(doc);
    QDomElement root = doc.documentElement();
    project.ExportXml(doc, root);
    if (onlyBuilding) {
        onlyBuilding->ExportXml(doc, root);
        return;
    }
    for (TModelVirCore* b : project.Buildings)
        static_cast<TModelVirBuilding*>(b)->ExportXml(doc, root);
}

void TModelVirProject::ExportXml(QDomDocument& doc, QDomElement& projectElement)
{
    TKVRXmlUtils::ResetId();
    XmlId = TKVRXmlUtils::NextId();
    for (TModelVirCoreList* list : {&Buildings, &Circuits, &Plants, &Rooms, &Radiators})
        for (TModelVirCore* o : *list)
            o->XmlId = TKVRXmlUtils::NextId();
    environment::FillMissingUUIDs(Database(), QStringLiteral("Bauteil"));
    if (TdmTabellen* module = dmTabellen(); module && module->Connection().connectionName() == Database().connectionName())
        module->AssignXmlRefIds(Database());
    else {
        // Without the module on this file the rows are numbered the same way directly.
        QSqlQuery q = ExecSql(Database(), QStringLiteral("select LfdNr from Bauteil"));
        std::vector<int> rows;
        while (q.next())
            rows.push_back(SafeVarToInt(q.value(0)));
        q.finish();
        environment::TWriteTransaction transaction(Database());
        for (int lfdNr : rows)
            ExecSql(Database(), QStringLiteral("update Bauteil set xmlRefId = :Id where LfdNr = :Nr"),
                    {{"Id", TKVRXmlUtils::NextId()}, {"Nr", lfdNr}});
        if (!transaction.Finish())
            throw environment::EDatabaseError(transaction.FailureText(), QStringLiteral("update Bauteil set xmlRefId"));
    }
    SetInt(projectElement, "id", XmlId);
    Set(projectElement, "name", Name);
    Set(projectElement, "guid", GetGuid().ToString());
    Set(projectElement, "exporter", ExporterOwn);
    Set(projectElement, "fileVersion", XmlFileVersion);
    SetNum(projectElement, "externalDesignTemperature", DesignOutdoorTemperature());
    SetNum(projectElement, "averageDesignTemperature", AnnualMeanTemperature());
    SetInt(projectElement, "klimaOrtId", ClimateLocationId);
    Set(projectElement, "klimaOrt", ClimateLocation);
    Owner().ExportXml(doc, projectElement);
}

void TModelVirContact::ExportXml(QDomDocument& doc, QDomElement& parent) const
{
    QDomElement e = AddChild(doc, parent, AddressTag);
    Set(e, "guid", GetGuid().ToString());
    Set(e, "title", Title);
    Set(e, "firstName", FirstName);
    Set(e, "lastName", LastName);
    Set(e, "street", Address);
    Set(e, "city", City);
    Set(e, "zip", Zip);
    Set(e, "country", Country);
    QString category;
    CategoryToXmlName(category);
    Set(e, "category", category);
    Set(e, "houseNo", HouseNo);
    Set(e, "company", Company);
    for (auto [tag, text] : {std::pair{"phone", &Phone1}, std::pair{"fax", &Phone2}, std::pair{"email", &EMail},
                             std::pair{"note", &Note}}) {
        QDomElement child = AddChild(doc, e, A(tag));
        child.appendChild(doc.createTextNode(*text));
    }
}

void TModelVirPlant::ExportXml(QDomDocument& doc, QDomElement& parent) const
{
    QDomElement e = AddChild(doc, parent, QStringLiteral("plant"));
    SetInt(e, "id", XmlId);
    SetInt(e, "plantType", AnlageTyp);
    SetInt(e, "WMZType", WarmErzTyp);
    SetNum(e, "maxInletTemperature", MaxTemper);
    SetNum(e, "minInletTemperature", MinTemper);
    SetNum(e, "outletTremperature", RuckTemper);
    SetBool(e, "inletTemperatureFix", MinTemperGef);
}


void TModelVirSanierung::ExportXml(QDomDocument& doc, QDomElement& parent) const
{
    QDomElement e = AddChild(doc, parent, QStringLiteral("sanierungvorgaben"));
    SetInt(e, "id", Building ? Building->Number : Number);
    Set(e, "guid", GetGuid().ToString());
    QDomElement geb = AddChild(doc, e, QStringLiteral("sanassistgeb"));
    WritePresetFields(geb, BuildingPresetFields(*this));
    QDomElement anl = AddChild(doc, e, QStringLiteral("sanassistanl"));
    WritePresetFields(anl, PlantPresetFields(*this));
}

void TModelVirBuilding::ExportXml(QDomDocument& doc, QDomElement& projectElement)
{
    QDomElement e = AddChild(doc, projectElement, BuildingTag);
    SetInt(e, "id", XmlId);
    Set(e, "name", Name);
    Set(e, "guid", GetGuid().ToString());
    Set(e, "constructionYear", ConstructionYearFromPicturePath(BildPfad));
    Set(e, "category", GebKatName);
    SetInt(e, "idsan", GebIdSan);
    SetBool(e, "sanaltern", Sanierungsalternative);

    std::vector<TModelVirRoom*> rooms;
    for (TModelVirCore* c : FCircuits)
        for (TModelVirCore* r : static_cast<TModelVirCircuit*>(c)->Rooms())
            rooms.push_back(static_cast<TModelVirRoom*>(r));
    std::set<int> storeys;
    for (TModelVirRoom* room : rooms)
        storeys.insert(room->GeschossNr);

    QDomElement geometry = AddChild(doc, e, QStringLiteral("geometry"));
    SetInt(geometry, "nrFloors", int(storeys.size()));
    AddChild(doc, e, QStringLiteral("thermalProperties"));
    FAddress->ExportXml(doc, e);
    for (TModelVirCore* p : FPlants)
        static_cast<TModelVirPlant*>(p)->ExportXml(doc, e);
    if (Sanierungsalternative)
        for (TModelVirCore* s : FRenovationPresets)
            static_cast<TModelVirSanierung*>(s)->ExportXml(doc, e);

    const double perRoom = Project && Project->Rooms.Count() > 0 ? 80.0 / Project->Rooms.Count() : 0.0;
    std::optional<TBuildingElementRowsScope> elementRows;
    if (Project)
        elementRows.emplace(Project->Database(), Number);
    for (int storey : storeys) {
        QDomElement storeyElement = AddChild(doc, e, StoreyTag);
        SetInt(storeyElement, "id", storey);
        double area = 0.0;
        for (TModelVirRoom* room : rooms)
            if (room->GeschossNr == storey)
                area += room->GrundFlaeche;
        Set(storeyElement, "grossFootPrintArea", QString::number(area, 'f', 2));
        for (TModelVirRoom* room : rooms)
            if (room->GeschossNr == storey) {
                room->ExportXml(doc, storeyElement);
                AddProgress(perRoom);
            }
        for (TModelVirRoom* room : rooms)
            if (room->GeschossNr == storey)
                TdmTabellen::ExportComponents(doc, storeyElement, *room);
    }
    for (TModelVirCore* c : FCircuits)
        static_cast<TModelVirCircuit*>(c)->ExportXml(doc, e);
}

void TModelVirRoom::ExportXml(QDomDocument& doc, QDomElement& storeyElement)
{
    QDomElement e = AddChild(doc, storeyElement, RoomTag);
    SetInt(e, "id", XmlId);
    Set(e, "name", Name);
    Set(e, "guid", GetGuid().ToString());
    SetInt(e, "roomType", Raumart);
    const TVirRoomType* type = FindRoomTypeByKey(Raumart);
    // The stored name: the document must not depend on the interface language.
    Set(e, "usage", type ? type->Name : QString());
    SetInt(e, "designTemperature", NormInnenTemperatur);
    QDomElement geometry = AddChild(doc, e, QStringLiteral("geometry"));
    SetNum(geometry, "nominalLength", Laenge);
    SetNum(geometry, "nominalWidth", Breite);
    SetNum(geometry, "nominalHeight", RaumHoehe);
    SetNum(geometry, "netFootPrintArea", GrundFlaeche);
    SetBool(geometry, "isCubical", IstUeberallGleichHoch);
    SetNum(geometry, "netVolume", Volumen);
    QDomElement thermal = AddChild(doc, e, QStringLiteral("thermalProperties"));
    SetBool(thermal, "isManualHeatLoad", ManuelleEingabeHL);
    SetBool(thermal, "isHeated", Beheizt);
    SetNum(thermal, "grossHeatLoad", NormHeizlast);
    SetNum(thermal, "netHeatLoad", NettoHeizlast);
    SetNum(thermal, "airChangeRate",
           Raumart == rtUserDefined ? LuftdurchlaessigkeitswertN50 : double(GetAirChangeRate(Raumart, Volumen)));
    TdmTabellen::ExportComponentRefs(doc, e, *this);
    for (TModelVirCore* r : FRadiators) {
        QDomElement ref = AddChild(doc, e, QStringLiteral("radiatorRef"));
        SetInt(ref, "refId", r->XmlId);
    }
}

void TdmTabellen::ExportComponentRefs(QDomDocument& doc, QDomElement& roomElement, TModelVirRoom& room)
{
    const std::vector<TElementRow> rows = ElementRows(room);
    for (const TElementRow& row : rows) {
        QDomElement ref = AddChild(doc, roomElement, ComponentRefTag);
        SetInt(ref, "id", TKVRXmlUtils::NextId());
        SetInt(ref, "refId", row.XmlRefId);
        SetInt(ref, "orientation", row.Orientation);
        Set(ref, "compType", GetBauteilKindCode(row.Kind));
        if (row.ParentBauteilNr != 0)
            SetInt(ref, "parentId", ParentXmlRefId(rows, room, row.ParentBauteilNr));
    }
}

void TdmTabellen::ExportComponents(QDomDocument& doc, QDomElement& storeyElement, TModelVirRoom& room)
{
    const std::vector<TElementRow> rows = ElementRows(room);
    for (const TElementRow& row : rows) {
        QDomElement parent = storeyElement;
        bool inside = false;
        if (row.ParentBauteilNr != 0) {
            const int parentId = ParentXmlRefId(rows, room, row.ParentBauteilNr);
            const QDomElement found = parentId >= 0 ? FindExportedComponent(storeyElement, QString::number(parentId)) : QDomElement();
            if (!found.isNull()) {
                parent = found;
                inside = true;
            }
        }
        QDomElement e = AddChild(doc, parent, ComponentTag);
        SetInt(e, "id", row.XmlRefId);
        Set(e, "guid", row.Uuid);
        Set(e, "compType", GetBauteilKindXmlName(row.Kind));
        Set(e, "adjacency", GetAdjacencyLetter(row.Adjacency));
        SetNum(e, "adjacenceTemperature", row.AdjacencyTemperature);
        Set(e, "UValueMarker", GetBauteilKindCode(row.Kind));
        SetNum(e, "uValue", row.UValue);
        SetNum(e, "addHeatConductance", row.Lambda);
        AddExportedComponent(e);
        if (inside)
            Set(e, "opening", QStringLiteral("true"));
        QDomElement geometry = AddChild(doc, e, QStringLiteral("geometry"));
        if (row.Rectangular) {
            SetNum(geometry, "nominalWidth", row.Width);
            SetNum(geometry, "nominalLength", row.Length);
        }
        SetNum(geometry, "grossFootPrintArea", row.Gross);
        SetNum(geometry, "netFootPrintArea", row.Net);
        SetNum(geometry, "attrAddIsolation", row.Thickness);
    }
}

} // namespace calc
