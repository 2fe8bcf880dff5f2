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
#include "SqliteRows.h"
#include "StoredEdit.h"
#include "WriteTransaction.h"
#include "logger.h"

#include <QHash>
#include <QPair>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <variant>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace calc {

using environment::lkError;
using environment::SafeVarToInt;
using environment::lkInfo;
using environment::TKVRXmlUtils;

namespace {

using xmldetail::AddressTag;
using xmldetail::BuildingTag;
using xmldetail::ComponentRefTag;
using xmldetail::ComponentTag;
using xmldetail::ProjectTag;
using xmldetail::RoomTag;
using xmldetail::StoreyTag;
using xmldetail::AddProgress;
using xmldetail::TPresetField;
using xmldetail::TPresetFields;
using xmldetail::BuildingPresetFields;
using xmldetail::PlantPresetFields;

const QString IgnoredLine = QStringLiteral("Eintrag wird ignoriert");
constexpr int txtTooManyRows = 9701;

using xmlattr::A;
using xmlattr::ReadBool;
using xmlattr::Set;

// A GUID text of a document; the null GUID when it is none.
TGuid GuidOf(const QString& text)
{
    return TModGuid::StringToGuidOrNull(text.trimmed());
}

void TakeGuid(TModelVirCore& object, const TXmlReadElement& element, const TModelVirCoreList& list)
{
    if (element.hasAttribute(QStringLiteral("guid")))
        TakeXmlGuid(object, element.attribute(QStringLiteral("guid")), list, false);
}

void LogIgnored(const QString& line, const std::exception& e)
{
    CalcLog(2, lkError, line);
    CalcLog(2, lkError, IgnoredLine);
    CalcLog(2, lkError, QString::fromUtf8(e.what()));
}


int gIgnored = 0;

// The elements of the imported document by tag and id, built once per import, so that a large
// document is not searched from its start for every reference.
struct TDocumentIndex
{
    TXmlReadElement Root;
    QHash<QString, QHash<QString, TXmlReadElement>> ByTag;
};
TDocumentIndex* gIndex = nullptr;

class TIndexScope
{
public:
    explicit TIndexScope(const TXmlReadDocument& doc)
    {
        FIndex.Root = doc.documentElement();
        // The tree holds its elements in document order; walked from the end, the first element of
        // an id is the one written last.
        const QString idName = QStringLiteral("id");
        const std::deque<TXmlReadNode>& nodes = doc.Elements();
        for (auto node = nodes.crbegin(); node != nodes.crend(); ++node) {
            const auto id = std::find_if(node->Attributes.cbegin(), node->Attributes.cend(),
                                         [&](const std::pair<QString, QString>& a) { return a.first == idName; });
            if (id != node->Attributes.cend())
                FIndex.ByTag[node->Name].insert(id->second, TXmlReadElement(&*node));
        }
        FPrevious = std::exchange(gIndex, &FIndex);
    }
    ~TIndexScope() { gIndex = FPrevious; }
    TIndexScope(const TIndexScope&) = delete;
    TIndexScope& operator=(const TIndexScope&) = delete;

private:
    TDocumentIndex FIndex;
    TDocumentIndex* FPrevious = nullptr;
};

// The element rows of one room while an import writes them: the next number and order position,
// the last ordinary element (the one a deduction belongs to) and, for each element this import
// wrote, what its net area and loss are made of, with the sum of its deductions so far. Kept as
// running values, so that a row costs the same however many the room holds already; read from the
// file once per room. Deduction sums of a number that rows already in the file name as their parent
// are read from the file as before. Dropped when an entry is taken back, as its rows are gone again.
struct TRoomElementRows
{
    int NextBauteilNr = 1;
    int NextOrdnungsNummer = 1;
    int LastOrdinary = 0;
    QSet<int> ParentsInFile;
    struct TWritten
    {
        int OrdnungsNummer = 0;
        double Gross = 0.0, Lambda = 0.0, Thickness = 0.0, UValue = 0.0, AdjacencyTemperature = 0.0;
        double Deductions = 0.0;
    };
    QHash<int, TWritten> Written;
};

// The rooms' running values of the import that runs; none outside an import.
QHash<QPair<int, int>, TRoomElementRows>* gRoomRows = nullptr;

// A planner room's references by the parentId they name, in document order, for the room whose
// openings are being read.
struct TPlannerOpenings
{
    const TXmlReadNode* Room = nullptr;
    QHash<QString, std::vector<TXmlReadElement>> ByParent;
};
TPlannerOpenings* gPlannerOpenings = nullptr;

class TRunningRowsScope
{
public:
    TRunningRowsScope()
    {
        FPreviousRows = std::exchange(gRoomRows, &FRows);
        FPreviousOpenings = std::exchange(gPlannerOpenings, &FOpenings);
    }
    ~TRunningRowsScope()
    {
        gRoomRows = FPreviousRows;
        gPlannerOpenings = FPreviousOpenings;
    }
    TRunningRowsScope(const TRunningRowsScope&) = delete;
    TRunningRowsScope& operator=(const TRunningRowsScope&) = delete;

private:
    QHash<QPair<int, int>, TRoomElementRows> FRows;
    TPlannerOpenings FOpenings;
    QHash<QPair<int, int>, TRoomElementRows>* FPreviousRows = nullptr;
    TPlannerOpenings* FPreviousOpenings = nullptr;
};

// The running values are read from the file again at the next row.
void ForgetRunningRows()
{
    if (gRoomRows)
        gRoomRows->clear();
}

TRoomElementRows ReadRoomElementRows(const QSqlDatabase& db, int gebaeudeNr, int raumNr)
{
    TRoomElementRows rows;
    ForEachRow(
        db, QStringLiteral("select max(BauteilNr), max(OrdnungsNummer) from Bauteil where GebaeudeNr = :Geb and RaumNr = :Raum"),
        {{"Geb", gebaeudeNr}, {"Raum", raumNr}}, [&](const environment::TRowValues& q) {
            rows.NextBauteilNr = SafeVarToInt(q.Value(0)) + 1;
            rows.NextOrdnungsNummer = SafeVarToInt(q.Value(1)) + 1;
        });
    rows.LastOrdinary = SafeVarToInt(ScalarSql(db, QStringLiteral("select BauteilNr from Bauteil where GebaeudeNr = :Geb and "
                                                                  "RaumNr = :Raum and OrdnungsNummer < :Ord and IstAbzugsflaeche = 0 "
                                                                  "order by OrdnungsNummer desc limit 1"),
                                               {{"Geb", gebaeudeNr}, {"Raum", raumNr}, {"Ord", rows.NextOrdnungsNummer}}));
    ForEachRow(db,
               QStringLiteral("select distinct ParentBauteilNr from Bauteil where GebaeudeNr = :Geb and RaumNr = :Raum and "
                              "ParentBauteilNr <> 0"),
               {{"Geb", gebaeudeNr}, {"Raum", raumNr}},
               [&](const environment::TRowValues& q) { rows.ParentsInFile.insert(SafeVarToInt(q.Value(0))); });
    return rows;
}

// The room's running values: those of the import that runs, else read for this one row.
TRoomElementRows& RoomElementRows(const QSqlDatabase& db, int gebaeudeNr, int raumNr, TRoomElementRows& single)
{
    if (!gRoomRows) {
        single = ReadRoomElementRows(db, gebaeudeNr, raumNr);
        return single;
    }
    const QPair<int, int> key(gebaeudeNr, raumNr);
    auto it = gRoomRows->find(key);
    if (it == gRoomRows->end())
        it = gRoomRows->insert(key, ReadRoomElementRows(db, gebaeudeNr, raumNr));
    return *it;
}

// The planner room's references that name the parent, in document order.
const std::vector<TXmlReadElement>& PlannerOpeningsOf(const TXmlReadElement& roomElement, const QString& parent,
                                                      TPlannerOpenings& single)
{
    TPlannerOpenings& openings = gPlannerOpenings ? *gPlannerOpenings : single;
    if (openings.Room != roomElement.Node()) {
        openings.Room = roomElement.Node();
        openings.ByParent.clear();
        for (TXmlReadElement ref = roomElement.firstChildElement(ComponentRefTag); !ref.isNull();
             ref = ref.nextSiblingElement(ComponentRefTag))
            if (ref.hasAttribute(QStringLiteral("parentId")))
                openings.ByParent[ref.attribute(QStringLiteral("parentId"))].push_back(ref);
    }
    static const std::vector<TXmlReadElement> none;
    const auto it = openings.ByParent.constFind(parent);
    return it == openings.ByParent.cend() ? none : *it;
}

// The values of an imported element row as the document gives them: a missing GUID gets a new one, a
// missing neighbour temperature the outside or the neighbour's, U-values of other programs are rounded
// to two places, and the planner's rectangles become plain areas.
struct TComponentValues
{
    TGuid Guid;
    double AdjacencyTemperature = 0.0;
    double UValue = 0.0;
    double Lambda = 0.0;
    double Net = 0.0, Gross = 0.0, Width = 0.0, Length = 0.0, Thickness = 0.0;
    bool Rectangular = false;
};

TComponentValues ReadComponentValues(const TXmlReadElement& component, const TXmlReadElement& context, const TModelVirRoom& room,
                                     unsigned char adjacency, double neighbour, const QString& exporter)
{
    TComponentValues v;
    v.Guid = GuidOf(component.attribute(QStringLiteral("guid")));
    if (v.Guid.IsNull())
        v.Guid = TGuid::NewGuid();
    v.AdjacencyTemperature = component.hasAttribute(QStringLiteral("adjacenceTemperature"))
                                      ? XmlFloatAttr(component, QStringLiteral("adjacenceTemperature"))
                                      : 0.0;
    if (v.AdjacencyTemperature == 0.0)
        v.AdjacencyTemperature = adjacency == akAussenluft ? room.Project->DesignOutdoorTemperature() : neighbour;
    if (component.hasAttribute(QStringLiteral("uValue")))
        v.UValue = XmlFloatAttr(component, QStringLiteral("uValue"));
    else if (component.hasAttribute(QStringLiteral("UValue")))
        v.UValue = XmlFloatAttr(component, QStringLiteral("UValue"));
    v.Lambda = XmlFloatAttr(component, QStringLiteral("addHeatConductance"));
    const TXmlReadElement geometry = component.firstChildElement(QStringLiteral("geometry"));
    if (!geometry.isNull()) {
        // Stored as the gross area less the deductions; read all the same, as one that is no number
        // leaves the element out.
        v.Net = XmlFloatAttr(geometry, QStringLiteral("netFootPrintArea"));
        v.Gross = XmlFloatAttr(geometry, QStringLiteral("grossFootPrintArea"));
        if (geometry.hasAttribute(QStringLiteral("nominalWidth"))) {
            v.Rectangular = true;
            v.Width = XmlFloatAttr(geometry, QStringLiteral("nominalWidth"));
            v.Length = XmlFloatAttr(geometry, QStringLiteral("nominalLength"));
        }
        v.Thickness = XmlFloatAttr(geometry, QStringLiteral("attrAddIsolation"));
    }
    if (exporter == ExporterPlanner) {
        if (v.Rectangular) {
            v.Rectangular = false;
            v.Width = v.Length = 0.0;
            v.Gross = XmlFloatAttr(context, QStringLiteral("area"));
        }
    } else {
        v.UValue = double(environment::Round(v.UValue * 100.0)) / 100.0;
    }
    return v;
}

// The "geometry" and "thermalProperties" children of a room element; the air change only when asked.
void ReadRoomValues(TModelVirRoom& room, const TXmlReadElement& e, bool airChange)
{
    const TXmlReadElement geometry = e.firstChildElement(QStringLiteral("geometry"));
    if (!geometry.isNull()) {
        room.Laenge = XmlFloatAttr(geometry, QStringLiteral("nominalLength"));
        room.Breite = XmlFloatAttr(geometry, QStringLiteral("nominalWidth"));
        room.RaumHoehe = XmlFloatAttr(geometry, QStringLiteral("nominalHeight"));
        room.GrundFlaeche = XmlFloatAttr(geometry, QStringLiteral("netFootPrintArea"));
        room.Volumen = XmlFloatAttr(geometry, QStringLiteral("netVolume"));
        ReadBool(geometry, "isCubical", room.IstUeberallGleichHoch);
    }
    const TXmlReadElement thermal = e.firstChildElement(QStringLiteral("thermalProperties"));
    if (!thermal.isNull()) {
        ReadBool(thermal, "isManualHeatLoad", room.ManuelleEingabeHL);
        ReadBool(thermal, "isHeated", room.Beheizt);
        room.NormHeizlast = XmlFloatAttr(thermal, QStringLiteral("grossHeatLoad"));
        room.NettoHeizlast = XmlFloatAttr(thermal, QStringLiteral("netHeatLoad"));
        if (airChange)
            room.LuftdurchlaessigkeitswertN50 = XmlFloatAttr(thermal, QStringLiteral("airChangeRate"));
    }
}

// The room's transmission loss and, unless entered by hand, its heat load after its element rows
// were written, as the element page stores them after a post.
void StoreImportedRoomLoads(TModelVirRoom& room)
{
    // The heat load's transmission part is the sum just read (CalcHeatLoad would read it again).
    const double transmission = room.CalcTransmissionLoss();
    if (!room.ManuelleEingabeHL) {
        const double heatLoad = transmission + room.CalcVentilationLoss();
        room.NormHeizlast = heatLoad;
        room.NettoHeizlast = heatLoad;
    }
    // Only the loads: the room's other columns hold what its row was written (or saved) with at the
    // start of its import, and nothing of the room changes while its elements are read.
    (void)TryUpdateRow("Room.Save", room.Project->Database(), "Raum",
                       {{"NormHeizlast", room.NormHeizlast},
                        {"TransmissionsWaermeverlust", room.TransmissionsWaermeverlust},
                        {"NettoHeizlast", room.NettoHeizlast}},
                       {"UUID", SqlGuid(room.GetGuid())});
}

// "Tarnwick" documents: the contact is read from the element where a walk through the document
// from the start element stops: an "address" of the category, or the first element without one.
TXmlReadElement FindConsultantAddress(const TXmlReadElement& start, const QString& category)
{
    TXmlReadElement current = start.firstChildElement();
    while (!current.isNull()) {
        if (!current.hasAttribute(QStringLiteral("category")))
            return current;
        if (current.tagName() == AddressTag && current.attribute(QStringLiteral("category")) == category)
            return current;
        // the next element in document order below Start
        if (TXmlReadElement child = current.firstChildElement(); !child.isNull()) {
            current = child;
            continue;
        }
        while (!current.isNull() && !(current == start) && current.nextSiblingElement().isNull())
            current = current.parentNode();
        if (current.isNull() || current == start)
            break;
        current = current.nextSiblingElement();
    }
    return {};
}

// Integers 0 and Booleans false when unreadable; floats through the float rule.
void ReadPresetFields(const TXmlReadElement& e, const TPresetFields& fields)
{
    for (const TPresetField& f : fields) {
        if (auto* b = std::get_if<bool*>(&f.Field))
            **b = XmlTextToBool(e.attribute(A(f.Name)));
        else if (auto* d = std::get_if<double*>(&f.Field))
            **d = XmlFloatAttr(e, A(f.Name));
        else
            *std::get<int*>(f.Field) = XmlIntOr(e, A(f.Name), 0);
    }
}

// Runs a savepoint statement of an entry as a kept statement: an import opens one per entry, and
// entries nest (circuit, room, element), so they share one name and are released innermost first.
bool RunSavepointStatement(const QSqlDatabase& db, const QString& sql)
{
    try {
        environment::TKeptStatement kept(db, sql);
        environment::TSqliteStatement statement(kept.Query());
        statement.Next();
        return true;
    } catch (const environment::EDatabaseError&) {
        return false;
    }
}

const QString EntrySavepoint = QStringLiteral("SAVEPOINT xml_entry");
const QString EntryRelease = QStringLiteral("RELEASE xml_entry");
const QString EntryRollback = QStringLiteral("ROLLBACK TO xml_entry");

} // namespace

namespace {

// A failed entry's rows leave the file by one way only: back to the savepoint taken before it, which
// takes back every table it wrote to, rows it added and rows it changed alike.
bool RunImportEntry(const QSqlDatabase& db, const QString& failureLine, const std::function<void()>& entry,
                    const std::function<void()>& discard)
{
    const bool sound = environment::TransactionActive(db);
    const bool saved = sound && RunSavepointStatement(db, EntrySavepoint);
    try {
        entry();
        if (saved)
            RunSavepointStatement(db, EntryRelease);
        return true;
    } catch (const std::exception& e) {
        environment::TWriteTransaction* transaction = environment::TWriteTransaction::Of(db);
        // Only when the file's transaction is still sound can the entry alone be taken back.
        if (!saved || (transaction && transaction->Failed()) || !RunSavepointStatement(db, EntryRollback))
            throw;
        RunSavepointStatement(db, EntryRelease);
        TRadiatorNumberScope::Forget(); // its radiator rows are gone again
        ForgetRunningRows();
        LogIgnored(failureLine, e);
        ++gIgnored;
        if (discard)
            discard();
        return false;
    }
}

// An element row's entry (TdmTabellen::ImportComponent).
bool ImportElementEntry(const QSqlDatabase& db, const std::function<void()>& entry)
{
    return RunImportEntry(db, QStringLiteral("Bauteilimport erzeugte Fehler!"), entry, {});
}

} // namespace

bool ImportEntry(const QSqlDatabase& db, const QString& failureLine, const std::function<void()>& entry,
                 const std::function<void()>& discard)
{
    return RunImportEntry(db, failureLine, entry, discard);
}

bool ImportNewRoomEntry(TModelVirRoom& room, const std::function<void()>& entry)
{
    const QSqlDatabase db = room.Project->Database();
    const QPair<int, int> key(room.BuildingNumber(), room.Number);
    // Without element rows of its number the room's running values are known without reading the file.
    if (gRoomRows && environment::TransactionActive(db)) {
        bool elementRows = true; // also when the file cannot be asked
        try {
            elementRows = SafeVarToInt(ScalarSql(db, QStringLiteral("select exists (select 1 from Bauteil where "
                                                                    "GebaeudeNr = :Geb and RaumNr = :Raum)"),
                                                 {{"Geb", key.first}, {"Raum", key.second}})) != 0;
        } catch (const environment::EDatabaseError&) {
        }
        if (!elementRows)
            gRoomRows->insert(key, TRoomElementRows{});
    }
    return ImportEntry(db, QStringLiteral("Raumimport erzeugte Fehler!"), entry, {});
}

TXmlReadElement FindXmlElementById(const TXmlReadDocument& doc, const QString& tag, const QString& id)
{
    if (gIndex && gIndex->Root == doc.documentElement()) {
        const auto byId = gIndex->ByTag.constFind(tag);
        return byId == gIndex->ByTag.cend() ? TXmlReadElement() : byId->value(id);
    }
    for (const TXmlReadNode& node : doc.Elements()) {
        const TXmlReadElement e(&node);
        if (e.tagName() == tag && e.hasAttribute(QStringLiteral("id")) && e.attribute(QStringLiteral("id")) == id)
            return e;
    }
    return {};
}

namespace {

// The rows the import of a document creates, counted the way the import walks it, each count
// stopping once the limit is passed: a room is read (with its elements and radiators) for every
// reference to it, a planner's wall reference takes every opening that names it, and a special
// device makes as many rows as its (cut) count.
class TImportRowCount
{
public:
    TImportRowCount(const TXmlReadDocument& doc, qint64 limit) : FDoc(doc), FLimit(limit) {}

    qint64 Count()
    {
        const TXmlReadElement root = FDoc.documentElement();
        const QString exporter = root.attribute(QStringLiteral("exporter")).left(MaxXmlTextLength);
        FRows = 1 + 1; // the project and its owner
        for (TXmlReadElement b = root.firstChildElement(BuildingTag); !b.isNull() && !Over(); b = b.nextSiblingElement(BuildingTag))
            Building(b, exporter);
        return FRows;
    }

private:
    bool Over() const { return FRows > FLimit; }

    static qint64 Children(const TXmlReadElement& e, const QString& tag)
    {
        qint64 n = 0;
        for (TXmlReadElement c = e.firstChildElement(tag); !c.isNull(); c = c.nextSiblingElement(tag))
            ++n;
        return n;
    }

    static bool KnownKind(const TXmlReadElement& ref)
    {
        return BauteilKindFromCode(ref.attribute(QStringLiteral("compType")).trimmed()) != bkNone;
    }

    void Building(const TXmlReadElement& b, const QString& exporter)
    {
        FRows += 2 + std::max<qint64>(1, Children(b, QStringLiteral("plant"))) // building, address, plants
               + Children(b, QStringLiteral("sanierungvorgaben"));
        if (exporter == ExporterConsultant) {
            FRows += Children(b, ComponentTag); // catalogue rows
            return;
        }
        if (exporter == ExporterPlanner) {
            ++FRows; // the one circuit
            for (TXmlReadElement s = b.firstChildElement(StoreyTag); !s.isNull() && !Over(); s = s.nextSiblingElement(StoreyTag))
                for (TXmlReadElement r = s.firstChildElement(RoomTag); !r.isNull() && !Over(); r = r.nextSiblingElement(RoomTag))
                    FRows += PlannerRoom(r);
            return;
        }
        for (TXmlReadElement c = b.firstChildElement(QStringLiteral("circuit")); !c.isNull() && !Over();
             c = c.nextSiblingElement(QStringLiteral("circuit"))) {
            ++FRows;
            FRows += Children(c.firstChildElement(QStringLiteral("pump")), QStringLiteral("curvePoint"));
            const TXmlReadElement own = c.firstChildElement(QStringLiteral("virelto"));
            for (TXmlReadElement d = own.firstChildElement(QStringLiteral("specialdevice")); !d.isNull();
                 d = d.nextSiblingElement(QStringLiteral("specialdevice")))
                FRows += std::clamp(d.attribute(QStringLiteral("count")).toLongLong(), qint64(0), qint64(MaxSpecialDeviceCount));
            for (TXmlReadElement ref = c.firstChildElement(QStringLiteral("roomRef")); !ref.isNull() && !Over();
                 ref = ref.nextSiblingElement(QStringLiteral("roomRef")))
                if (ref.hasAttribute(QStringLiteral("refId")))
                    FRows += ReferencedRoom(ref.attribute(QStringLiteral("refId")));
        }
    }

    // A room of the program's document with its element and radiator rows; none for a reference to no room.
    qint64 ReferencedRoom(const QString& id)
    {
        const auto known = FRoomRows.constFind(id);
        if (known != FRoomRows.cend())
            return *known;
        qint64 n = 0;
        const TXmlReadElement room = FindXmlElementById(FDoc, RoomTag, id);
        if (!room.isNull()) {
            n = 1;
            for (TXmlReadElement ref = room.firstChildElement(ComponentRefTag); !ref.isNull(); ref = ref.nextSiblingElement(ComponentRefTag))
                if (KnownKind(ref))
                    ++n;
            n += Children(room, QStringLiteral("radiatorRef"));
        }
        FRoomRows.insert(id, n);
        return n;
    }

    // A planner's room: each wall reference with the openings that name it.
    static qint64 PlannerRoom(const TXmlReadElement& room)
    {
        QHash<QString, qint64> openings;
        for (TXmlReadElement ref = room.firstChildElement(ComponentRefTag); !ref.isNull(); ref = ref.nextSiblingElement(ComponentRefTag))
            if (ref.hasAttribute(QStringLiteral("parentId")) && KnownKind(ref))
                ++openings[ref.attribute(QStringLiteral("parentId"))];
        qint64 n = 1;
        for (TXmlReadElement ref = room.firstChildElement(ComponentRefTag); !ref.isNull(); ref = ref.nextSiblingElement(ComponentRefTag))
            if (XmlIntOr(ref, QStringLiteral("parentId"), 0) == 0 && KnownKind(ref))
                n += 1 + openings.value(ref.attribute(QStringLiteral("refId")));
        return n;
    }

    const TXmlReadDocument& FDoc;
    const qint64 FLimit;
    qint64 FRows = 0;
    QHash<QString, qint64> FRoomRows;
};

// The document's size as its markup without layout: names, attribute values and texts with the
// characters that frame them.
qint64 DocumentSize(const TXmlReadDocument& doc)
{
    qint64 size = 0;
    for (const TXmlReadNode& node : doc.Elements()) {
        size += 2 * node.Name.size() + 5 + node.Text.size() + node.Tail.size();
        for (const auto& [name, value] : node.Attributes)
            size += name.size() + value.size() + 4;
    }
    return size;
}

} // namespace

TImportRowBound ImportRowBound(const TXmlReadDocument& doc)
{
    std::optional<TIndexScope> index; // the references are looked up through an index, as the import does
    if (!gIndex || !(gIndex->Root == doc.documentElement()))
        index.emplace(doc);
    TImportRowBound bound;
    bound.Allowed = std::max(MinImportRowBound, DocumentSize(doc) * ImportRowsPerKilobyte / 1024);
    bound.Rows = TImportRowCount(doc, bound.Allowed).Count();
    return bound;
}

namespace {

} // namespace

TXmlImportResult ImportiereXML(TModelVirProject* project, const QDomDocument& doc)
{
    return ImportiereXML(project, TXmlReadDocument::FromDom(doc));
}

TXmlImportResult ImportiereXML(TModelVirProject* project, const TXmlReadDocument& doc)
{
    TXmlImportResult result;
    if (!project) {
        CalcLog(2, lkError, QStringLiteral("Project = nil, beim importieren von kvr-xml-Dateien"));
        return result;
    }
    const TXmlReadElement root = doc.documentElement();
    if (root.isNull() || root.tagName() != ProjectTag) {
        CalcLog(2, lkError, QStringLiteral("Project not found"));
        result.Error = QStringLiteral("Project not found");
        return result;
    }
    const QString exporter = root.attribute(QStringLiteral("exporter")).left(MaxXmlTextLength);
    gIgnored = 0;
    const TIndexScope index(doc);
    // The whole document's rows are bounded before one is written, not each element's alone.
    if (const TImportRowBound bound = ImportRowBound(doc); bound.Rows > bound.Allowed) {
        result.Error = environment::FormatText(environment::GetText(txtTooManyRows), QString::number(bound.Allowed), {}, {});
        CalcLog(2, lkError, result.Error);
        return result;
    }
    const TRadiatorNumberScope radiatorNumbers;
    const TRunningRowsScope runningRows;
    {
        environment::TWriteTransaction transaction(project->Database());
        project->ImportXml(doc, root, exporter);
        if (!transaction.Finish())
            throw environment::EDatabaseError(transaction.FailureText());
    }
    result.ProjectRead = true;
    AddProgress(5);

    int roomCount = 0;
    for (TXmlReadElement b = root.firstChildElement(BuildingTag); !b.isNull(); b = b.nextSiblingElement(BuildingTag))
        for (TXmlReadElement s = b.firstChildElement(StoreyTag); !s.isNull(); s = s.nextSiblingElement(StoreyTag))
            for (TXmlReadElement r = s.firstChildElement(RoomTag); !r.isNull(); r = r.nextSiblingElement(RoomTag))
                ++roomCount;
    roomCount = std::max(roomCount, 1);

    for (TXmlReadElement b = root.firstChildElement(BuildingTag); !b.isNull(); b = b.nextSiblingElement(BuildingTag)) {
        TCreatedObjects created(*project);
        const TGuid guid = GuidOf(b.attribute(QStringLiteral("guid")));
        auto* building = guid.IsNull() ? nullptr : project->FindBuilding(guid);
        const bool existing = building != nullptr;
        environment::TWriteTransaction transaction(project->Database());
        bool commitFailed = false; // the file could not take the building: the import fails as a whole
        try {
            if (!existing) {
                building = project->NewOwned<TModelVirBuilding>();
                building->ResetAsNew();
            }
            building->ImportXml(doc, b, existing, exporter, roomCount);
            if (exporter == ExporterPlanner)
                building->RefreshBauteilUValues(true);
            if (!transaction.Finish()) {
                commitFailed = true;
                throw environment::EDatabaseError(transaction.FailureText());
            }
        } catch (const std::exception& e) {
            transaction.Fail(QString::fromUtf8(e.what()));
            transaction.Finish();
            // A failure of the file (it cannot be opened, written or grown) is told by its kind.
            commitFailed = commitFailed || transaction.StorageFailed();
            ForgetRunningRows();
            if (commitFailed) {
                created.Discard();
                if (existing)
                    building->LoadByGuid(building->GetGuid());
                throw environment::EDatabaseError(QStringLiteral("Das Projekt konnte nicht gespeichert werden: ")
                                                  + QString::fromUtf8(e.what()));
            }
            TRadiatorNumberScope::Forget(); // the building's radiator rows are gone again
            ForgetRunningRows();
            LogIgnored(QStringLiteral("Gebäude erzeugte Fehler!"), e);
            ++gIgnored;
            created.Discard();
            if (existing)
                building->LoadByGuid(building->GetGuid());
            // The project's element catalogue as the file holds it again.
            LoadBauteilKatalog(project->Database(), project->ElementCatalogue);
        }
    }
    AddProgress(100);
    result.Ignored = gIgnored;
    return result;
}

void TModelVirProject::ImportXml(const TXmlReadDocument&, const TXmlReadElement& projectElement, const QString& exporter)
{
    const QString name = XmlText(projectElement, QStringLiteral("name"));
    if (exporter != ExporterPlanner) {
        Name = name.isEmpty() ? QStringLiteral("Projekt") : name;
        const double outdoor = XmlFloatAttr(projectElement, QStringLiteral("externalDesignTemperature"));
        const double mean = XmlFloatAttr(projectElement, QStringLiteral("averageDesignTemperature"));
        SetDesignOutdoorTemperature(double(environment::Round(outdoor * 10.0)) / 10.0);
        SetAnnualMeanTemperature(double(environment::Round(mean * 10.0)) / 10.0);
        if (exporter == ExporterConsultant) {
            const TXmlReadElement address = FindConsultantAddress(projectElement, QStringLiteral("owner"));
            if (!address.isNull())
                Owner().ImportXml(address, exporter);
        } else {
            Owner().ImportXml(projectElement, exporter);
        }
        ClimateLocationId = XmlIntOr(projectElement, QStringLiteral("klimaOrtId"), 0);
        ClimateLocation = XmlText(projectElement, QStringLiteral("klimaOrt"));
    } else {
        const TGuid guid = GuidOf(projectElement.attribute(QStringLiteral("guid")));
        ChangeStoredGuid(guid.IsNull() ? TGuid::NewGuid() : guid);
        Number = 1;
        Name = name.isEmpty() ? QStringLiteral("Projekt") : name;
    }
    if (!Save(false))
        throw environment::EDatabaseError(QStringLiteral("Project.Save"));
}

void TModelVirContact::ImportXml(const TXmlReadElement& element, const QString& exporter)
{
    TXmlReadElement e = element;
    if (exporter != ExporterConsultant)
        e = element.firstChildElement(AddressTag);
    if (e.isNull())
        return;
    if (const TGuid guid = GuidOf(e.attribute(QStringLiteral("guid"))); !guid.IsNull())
        SetGuid(guid);
    auto text = [&](const char* name, QString& field) {
        if (e.hasAttribute(A(name)))
            field = XmlText(e, A(name));
    };
    text("title", Title);
    text("firstName", FirstName);
    text("lastName", LastName);
    HouseNo = XmlText(e, QStringLiteral("houseNo"));
    text("street", Address);
    text("city", City);
    text("zip", Zip);
    text("country", Country);
    if (e.hasAttribute(QStringLiteral("category")))
        Category = XmlNameToCategory(e.attribute(QStringLiteral("category")).trimmed());
    text("company", Company);
    for (auto [tag, field] : {std::pair{"phone", &Phone1}, std::pair{"fax", &Phone2}, std::pair{"email", &EMail},
                              std::pair{"note", &Note}}) {
        const TXmlReadElement child = e.firstChildElement(A(tag));
        if (!child.isNull())
            *field = child.text().left(tag == std::string_view("note") ? 65535 : MaxXmlTextLength);
    }
    if (HouseNo.isEmpty() && exporter.compare(ExporterConsultant, Qt::CaseInsensitive) == 0) {
        const int blank = Address.lastIndexOf(QLatin1Char(' '));
        if (blank > 0) {
            HouseNo = Address.mid(blank + 1).trimmed();
            Address = Address.left(blank).trimmed();
        }
    }
    if (!Save(true))
        throw environment::EDatabaseError(QStringLiteral("Contact.Save"));
}

void TModelVirPlant::ImportXml(const TXmlReadElement& e)
{
    AnlageTyp = static_cast<unsigned char>(std::clamp(XmlIntOr(e, QStringLiteral("plantType"), 0), 0, 255));
    WarmErzTyp = static_cast<unsigned char>(std::clamp(XmlIntOr(e, QStringLiteral("WMZType"), 1), 0, 255));
    MaxTemper = XmlFloatAttr(e, QStringLiteral("maxInletTemperature"));
    MinTemper = XmlFloatAttr(e, QStringLiteral("minInletTemperature"));
    RuckTemper = XmlFloatAttr(e, QStringLiteral("outletTremperature"));
    MinTemperGef = XmlTextToBool(e.attribute(QStringLiteral("inletTemperatureFix")));
    if (!Insert())
        throw environment::EDatabaseError(QStringLiteral("Plant.Insert"));
}

void TModelVirSanierung::ImportXml(const TXmlReadElement& e)
{
    Number = XmlIntOr(e, QStringLiteral("id"), 0);
    TakeGuid(*this, e, Project->RenovationPresets);
    const TXmlReadElement geb = e.firstChildElement(QStringLiteral("sanassistgeb"));
    if (!geb.isNull())
        ReadPresetFields(geb, BuildingPresetFields(*this));
    const TXmlReadElement anl = e.firstChildElement(QStringLiteral("sanassistanl"));
    if (!anl.isNull()) {
        ReadPresetFields(anl, PlantPresetFields(*this));
        if (const TGuid chosen = GuidOf(anl.attribute(QStringLiteral("kesselguid"))); chosen.IsAssigned())
            KesselGUID = chosen;
    }
    if (!Insert())
        throw environment::EDatabaseError(QStringLiteral("Sanierung.Insert"));
}

namespace {

// Name, identity and variant data of an imported building; the planner knows only name and GUID.
void ReadBuildingHeader(TModelVirBuilding& building, const TXmlReadElement& e, const QString& exporter)
{
    if (exporter != ExporterPlanner) {
        if (e.hasAttribute(QStringLiteral("name"))) {
            const QString name = XmlText(e, QStringLiteral("name"));
            building.Name = name.isEmpty() ? QStringLiteral("Gebäude") : name;
        }
        TakeGuid(building, e, building.Project->Buildings);
        building.GebIdSan = XmlIntStrict(e, QStringLiteral("idsan"));
        building.Sanierungsalternative = XmlTextToBool(e.attribute(QStringLiteral("sanaltern")));
        building.GebKatName = XmlText(e, QStringLiteral("category"));
        if (const TGuid heatPump = GuidOf(e.attribute(QStringLiteral("heatPumpGuid"))); heatPump.IsAssigned())
            building.hpGUID = heatPump;
        if (exporter == ExporterConsultant) {
            building.Baujahr = XmlIntOr(e, QStringLiteral("constructionYear"), 0);
            building.GebKatName.clear();
        }
    } else {
        const TGuid guid = GuidOf(e.attribute(QStringLiteral("guid")));
        if (guid.IsNull())
            building.SetGuid(TGuid::NewGuid());
        else
            TakeGuid(building, e, building.Project->Buildings);
        const QString name = XmlText(e, QStringLiteral("name"));
        building.Name = name.isEmpty() || name == QLatin1String("BuildingName") ? QStringLiteral("Gebäude") : name;
    }
}

// One plant of the building from its element, or an empty one for a null element; a failed one
// leaves the building again.
void ImportBuildingPlant(TModelVirBuilding& building, const TXmlReadElement& p, const QSqlDatabase& db)
{
    TModelVirProject& project = *building.Project;
    auto* plant = project.NewOwned<TModelVirPlant>();
    plant->AddToBuilding(&building);
    ImportEntry(
        db, QStringLiteral("Anlagenimport erzeugte Fehler!"),
        [&] {
            if (p.isNull()) {
                if (!plant->Insert())
                    throw environment::EDatabaseError(QStringLiteral("Plant.Insert"));
            } else {
                plant->ImportXml(p);
            }
        },
        [&] {
            building.Plants().Extract(plant);
            delete project.Plants.Extract(plant);
        });
}

// The presets of a renovation variant; a variant without any is an ordinary building.
void ImportBuildingPresets(TModelVirBuilding& building, const TXmlReadElement& e, const QSqlDatabase& db)
{
    TModelVirProject& project = *building.Project;
    bool any = false;
    for (TXmlReadElement s = e.firstChildElement(QStringLiteral("sanierungvorgaben")); !s.isNull();
         s = s.nextSiblingElement(QStringLiteral("sanierungvorgaben"))) {
        any = true;
        auto* preset = project.NewOwned<TModelVirSanierung>();
        preset->Building = &building;
        preset->AddToBuilding();
        ImportEntry(
            db, QStringLiteral("Sanierimport erzeugte Fehler!"), [&] { preset->ImportXml(s); },
            [&] {
                building.RenovationPresets().Extract(preset);
                delete project.RenovationPresets.Extract(preset);
            });
    }
    if (!any) {
        building.Sanierungsalternative = false;
        if (!building.Save(false))
            throw environment::EDatabaseError(QStringLiteral("Building.Save"));
    }
}

// The circuits of the building; the planner's rooms go into the building's first circuit.
void ImportBuildingCircuits(TModelVirBuilding& building, const TXmlReadDocument& doc, const TXmlReadElement& e,
                            const QString& exporter, int roomCount, const QSqlDatabase& db)
{
    TModelVirProject& project = *building.Project;
    auto importCircuit = [&](TModelVirCircuit* circuit, bool asExisting, const TXmlReadElement& c) {
        auto created = std::make_shared<TCreatedObjects>(project);
        ImportEntry(
            db, QStringLiteral("Heizkreisimport erzeugte Fehler!"),
            [&] { circuit->ImportXml(doc, c, asExisting, exporter, roomCount, e); },
            [&] {
                created->Discard();
                if (!asExisting) {
                    building.Circuits().Extract(circuit);
                    delete project.Circuits.Extract(circuit);
                }
            });
    };
    if (exporter != ExporterPlanner) {
        for (TXmlReadElement c = e.firstChildElement(QStringLiteral("circuit")); !c.isNull();
             c = c.nextSiblingElement(QStringLiteral("circuit"))) {
            auto* circuit = project.NewOwned<TModelVirCircuit>();
            circuit->AddToBuilding(&building);
            importCircuit(circuit, false, c);
        }
        return;
    }
    auto* circuit = static_cast<TModelVirCircuit*>(building.Circuits().First());
    const bool had = circuit != nullptr;
    if (!had) {
        circuit = project.NewOwned<TModelVirCircuit>();
        circuit->AddToBuilding(&building);
    }
    importCircuit(circuit, had, TXmlReadElement());
}

} // namespace

namespace {

TImportTypologySettler& ImportTypologySettler()
{
    static TImportTypologySettler settler;
    return settler;
}

} // namespace

void SetImportTypologySettler(TImportTypologySettler settler)
{
    ImportTypologySettler() = std::move(settler);
}

void TModelVirBuilding::ImportXml(const TXmlReadDocument& doc, const TXmlReadElement& e, bool existing, const QString& exporter,
                                  int roomCount)
{
    ReadBuildingHeader(*this, e, exporter);
    if (existing) {
        if (!Save(false))
            throw environment::EDatabaseError(QStringLiteral("Building.Save"));
    } else if (!Insert()) {
        throw environment::EDatabaseError(QStringLiteral("Building.Insert"));
    }
    // After the row exists: the typology saves the building and writes its catalogue rows. The
    // consultant's document gives a construction year instead of a description.
    if (const TImportTypologySettler& settle = ImportTypologySettler())
        settle(*this, exporter == ExporterConsultant ? 1 : 0);

    const QSqlDatabase db = Project->Database();
    if (exporter == ExporterConsultant) {
        const TXmlReadElement address = FindConsultantAddress(e, QStringLiteral("location"));
        if (!address.isNull())
            FAddress->ImportXml(address, exporter);
        for (TXmlReadElement c = e.firstChildElement(ComponentTag); !c.isNull(); c = c.nextSiblingElement(ComponentTag))
            ImportCatalogueEntry(c, db);
        LoadBauteilKatalog(db, Project->ElementCatalogue);
        ImportBuildingPlant(*this, TXmlReadElement(), db);
        return;
    }
    FAddress->ImportXml(e, exporter);
    if (!e.firstChildElement(QStringLiteral("plant")).isNull()) {
        for (TXmlReadElement p = e.firstChildElement(QStringLiteral("plant")); !p.isNull();
             p = p.nextSiblingElement(QStringLiteral("plant")))
            ImportBuildingPlant(*this, p, db);
    } else {
        ImportBuildingPlant(*this, TXmlReadElement(), db);
    }
    if (Sanierungsalternative)
        ImportBuildingPresets(*this, e, db);
    ImportBuildingCircuits(*this, doc, e, exporter, roomCount, db);
}

bool TModelVirRoom::ImportReferencedXml(const TXmlReadDocument& doc, const TXmlReadElement&, int roomCount, const QString& refId,
                                        const TXmlReadElement&)
{
    AddProgress(70.0 / std::max(roomCount, 1));
    const TXmlReadElement e = FindXmlElementById(doc, RoomTag, refId);
    if (e.isNull()) {
        // A reference to no room: left out, and counted among the entries the user is told of.
        CalcLog(2, lkError, QStringLiteral("Raum %1 nicht gefunden").arg(refId.left(40)));
        CalcLog(2, lkError, IgnoredLine);
        ++gIgnored;
        return false;
    }
    const TXmlReadElement storey = e.parentNode().toElement();
    if (storey.tagName() != StoreyTag)
        throw environment::EConvertError(QStringLiteral("Raum %1 steht in keinem Geschoss").arg(refId.left(40)));
    GeschossNr = XmlIntStrict(storey, QStringLiteral("id"));
    if (e.hasAttribute(QStringLiteral("name")))
        Name = XmlText(e, QStringLiteral("name"));
    if (e.hasAttribute(QStringLiteral("roomNo")))
        AnwenderRaumNummer = XmlText(e, QStringLiteral("roomNo"));
    TakeGuid(*this, e, Project->Rooms);
    Raumart = XmlIntStrict(e, QStringLiteral("roomType"));
    NormInnenTemperatur = XmlIntOr(e, QStringLiteral("designTemperature"), 20);
    ReadRoomValues(*this, e, true);
    if (!Insert())
        throw environment::EDatabaseError(QStringLiteral("Room.Insert"));

    int previous = 0;
    bool anyElement = false;
    for (TXmlReadElement ref = e.firstChildElement(ComponentRefTag); !ref.isNull();
         ref = ref.nextSiblingElement(ComponentRefTag)) {
        const unsigned char kind = BauteilKindFromCode(ref.attribute(QStringLiteral("compType")).trimmed());
        if (kind == bkNone)
            continue;
        // An element that cannot be read (a deduction without an element before it) is left out alone.
        ImportElementEntry(
            Project->Database(),
            [&] {
                previous = TdmTabellen::ImportComponent(doc, e, ref, *this,
                                                        XmlIntOr(ref, QStringLiteral("orientation"), 0),
                                                        ref.attribute(QStringLiteral("refId")), previous,
                                                        XmlIntOr(ref, QStringLiteral("parentId"), 0), kind, QString());
            });
        anyElement = true;
    }
    if (anyElement)
        StoreImportedRoomLoads(*this);

    for (TXmlReadElement ref = e.firstChildElement(QStringLiteral("radiatorRef")); !ref.isNull();
         ref = ref.nextSiblingElement(QStringLiteral("radiatorRef"))) {
        auto* radiator = Project->NewOwned<TModelVirRadiator>();
        radiator->AddToRoom(this);
        if (!radiator->ImportXml(doc, ref.attribute(QStringLiteral("refId")))) {
            // No radiator element: the radiator the room was given goes again, and the user is told.
            FRadiators.Extract(radiator);
            delete Project->Radiators.Extract(radiator);
            CalcLog(2, lkError, QStringLiteral("Heizkörper %1 nicht gefunden").arg(ref.attribute(QStringLiteral("refId")).left(40)));
            CalcLog(2, lkError, IgnoredLine);
            ++gIgnored;
        }
    }
    return true;
}

void TModelVirRoom::ImportXml(const TXmlReadDocument& doc, const TXmlReadElement& e, bool existing, int roomCount,
                              const QString& exporter)
{
    AddProgress(70.0 / std::max(roomCount, 1));
    if (e.hasAttribute(QStringLiteral("guid")))
        TakeGuid(*this, e, Project->Rooms);
    else
        SetGuid(TGuid::NewGuid());
    const QString name = XmlText(e, QStringLiteral("name"));
    Name = name.isEmpty() ? QStringLiteral("Raum") : name;
    if (e.hasAttribute(QStringLiteral("roomNo")))
        AnwenderRaumNummer = XmlText(e, QStringLiteral("roomNo"));
    if (Name == QLatin1String("undefiniert"))
        Name = (QStringLiteral("Raum") + QString::number(Number)).left(10);
    if (e.hasAttribute(QStringLiteral("usage"))) {
        const QString usage = e.attribute(QStringLiteral("usage"));
        const TVirRoomType* type = FindRoomTypeByName(usage);
        Raumart = type ? type->Key : RoomTypeKeyOfUsage(usage);
        if (usage == QLatin1String("mrtNone"))
            NormInnenTemperatur = 20;
        else if (Raumart == rtUserDefined)
            NormInnenTemperatur = XmlIntOr(e, QStringLiteral("designTemperature"), 20);
        else if (const TVirRoomType* t = FindRoomTypeByKey(Raumart))
            NormInnenTemperatur = t->NormInnenTemp;
    } else {
        Raumart = 0;
    }
    ReadRoomValues(*this, e, Raumart == rtUserDefined);
    if (Raumart != rtUserDefined)
        LuftdurchlaessigkeitswertN50 = GetAirChangeRate(Raumart, Volumen);
    if (existing) {
        if (!Save(false))
            throw environment::EDatabaseError(QStringLiteral("Room.Save"));
    } else if (!Insert()) {
        throw environment::EDatabaseError(QStringLiteral("Room.Insert"));
    }

    if (!Beheizt) {
        CalcLog(6, lkInfo, QStringLiteral("Bauteile von Raum ") + Name + QStringLiteral(" überlesen, da nicht beheizt"));
        return;
    }
    // The room's elements are replaced as a whole: a failing statement takes the replacement back.
    environment::TWriteTransaction transaction(Project->Database());
    DeleteBauteile();
    if (gRoomRows)
        gRoomRows->remove(QPair<int, int>(BuildingNumber(), Number));
    int previous = 0;
    for (TXmlReadElement ref = e.firstChildElement(ComponentRefTag); !ref.isNull();
         ref = ref.nextSiblingElement(ComponentRefTag)) {
        if (XmlIntOr(ref, QStringLiteral("parentId"), 0) != 0)
            continue;
        const unsigned char kind = BauteilKindFromCode(ref.attribute(QStringLiteral("compType")).trimmed());
        if (kind == bkNone)
            continue;
        ImportElementEntry(
            Project->Database(),
            [&] {
                double orientation = 0.0;
                GetXmlAttributeFloat(orientation, ref, QStringLiteral("orientation"));
                previous = TdmTabellen::ImportComponent(doc, e, ref, *this,
                                                        int(environment::Round(std::clamp(orientation, -1e6, 1e6))),
                                                        ref.attribute(QStringLiteral("refId")), previous, 0, kind,
                                                        exporter);
            });
    }
    if (transaction.Started() && !transaction.Finish())
        throw environment::EDatabaseError(transaction.FailureText());
    StoreImportedRoomLoads(*this);
}

int TdmTabellen::ImportComponent(const TXmlReadDocument& doc, const TXmlReadElement& roomElement, const TXmlReadElement& context,
                                 TModelVirRoom& room, int orientation, const QString& refId, int previousBauteilNr,
                                 int parentId, unsigned char kind, const QString& exporter)
{
    const TXmlReadElement component = FindXmlElementById(doc, ComponentTag, refId);
    if (component.isNull())
        return previousBauteilNr;
    const double roomTemperature = roomElement.hasAttribute(QStringLiteral("designTemperature"))
                                       ? XmlFloatAttr(roomElement, QStringLiteral("designTemperature"))
                                       : 0.0;
    const bool hasNeighbour = context.hasAttribute(QStringLiteral("neighbourTemp"));
    const double neighbour = hasNeighbour ? XmlFloatAttr(context, QStringLiteral("neighbourTemp")) : 0.0;
    const unsigned char adjacency = AdjacencyKindFromLetter(component.attribute(QStringLiteral("adjacency")).trimmed());
    // A heated neighbour the loss rule would not count (less than 4 K apart) is left out.
    if (adjacency == akBeheizt && hasNeighbour && std::abs(neighbour - roomTemperature) < 4.0) {
        CalcLog(6, lkInfo, QStringLiteral("Referenz auf beheiztes Bauteil überlesen"));
        return previousBauteilNr;
    }

    const QSqlDatabase db = room.Project->Database();
    const int gebaeudeNr = room.BuildingNumber();
    const int raumNr = room.Number;
    TRoomElementRows single;
    TRoomElementRows& rows = RoomElementRows(db, gebaeudeNr, raumNr, single);
    const int bauteilNr = rows.NextBauteilNr;
    const int ordnungsNummer = rows.NextOrdnungsNummer;

    const TComponentValues v = ReadComponentValues(component, context, room, adjacency, neighbour, exporter);
    int katalogId = 0;
    if (TModelVirBuilding* building = room.Building()) {
        QStringList lines;
        if (GetTypologyProposals(room.Project->ElementCatalogue, lines, GetBauteilKindCode(kind),
                                 GetAdjacencyLetter(adjacency), building, v.UValue) > 0)
            katalogId = lines.front().section(QLatin1Char('='), 0, 0).trimmed().toInt();
    }
    int parentBauteilNr = 0;
    if (parentId > 0 && exporter != ExporterPlanner) {
        // the nearest ordinary element before the new row
        parentBauteilNr = rows.LastOrdinary;
        if (parentBauteilNr == 0)
            throw environment::EConvertError(QStringLiteral("Abzugsfläche %1 ohne Bauteil davor").arg(refId.left(40)));
    } else if (parentId > 0) {
        parentBauteilNr = previousBauteilNr;
    }
    const bool deduction = parentBauteilNr > 0;
    // Net area and loss as the element rules give them, written with the row instead of updating it
    // after: the deductions of a number just drawn are none, unless the file holds stray rows.
    const double ownDeductions =
        rows.ParentsInFile.contains(bauteilNr) ? getAbzugsflaeche(db, gebaeudeNr, 0, raumNr, bauteilNr) : 0.0;
    const double net = v.Gross - ownDeductions;
    const double loss = ElementTransmissionLoss(room.Beheizt, room.NormInnenTemperatur, v.AdjacencyTemperature, v.UValue,
                                                v.Lambda, v.Thickness, net);

    InsertRow(db, "Bauteil",
              {{"GebaeudeNr", gebaeudeNr},
               {"GeschossNr", 0},
               {"RaumNr", raumNr},
               {"BauteilNr", bauteilNr},
               {"OrdnungsNummer", ordnungsNummer},
               {"KurzBezeichnung", BuildKurzBezeichnung(ordnungsNummer, kind)},
               {"Himmelsrichtung", orientation},
               {"BauteilTyp", BauteilKindToTableType(kind)},
               {"AngrenzArt", AdjacencyKindToTable(adjacency)},
               {"AngrenzTemperatur", v.AdjacencyTemperature},
               {"Breite", v.Width},
               {"Laenge", v.Length},
               {"IstRechteckig", SqlBool(v.Rectangular)},
               {"IstAbzugsflaeche", SqlBool(deduction)},
               {"ParentBauteilNr", parentBauteilNr},
               {"BruttoFlaecheEinzeln", v.Gross},
               {"BruttoFlaeche", v.Gross},
               {"AbzugsFlaeche", ownDeductions},
               {"NettoFlaeche", net},
               {"TransmissionsWaermeVerlust", loss},
               {"Katalog_ID", katalogId},
               {"U_Wert", v.UValue},
               {"InnenTemperatur", room.NormInnenTemperatur},
               {"Lambda", v.Lambda},
               {"Dicke", v.Thickness}},
              {"UUID", SqlGuid(v.Guid)});
    rows.NextBauteilNr = bauteilNr + 1;
    rows.NextOrdnungsNummer = ordnungsNummer + 1;
    if (!deduction)
        rows.LastOrdinary = bauteilNr;
    rows.Written.insert(bauteilNr, {ordnungsNummer, v.Gross, v.Lambda, v.Thickness, v.UValue, v.AdjacencyTemperature,
                                    ownDeductions});
    // A deduction changes its parent's net area and loss.
    if (deduction) {
        const auto parent = rows.Written.find(parentBauteilNr);
        if (parent == rows.Written.end() || rows.ParentsInFile.contains(parentBauteilNr)) {
            if (!AbzugsflaecheAktualisieren(db, &room, gebaeudeNr, 0, raumNr, parentBauteilNr))
                throw environment::EDatabaseError(QStringLiteral("Bauteil.AbzugsflaecheAktualisieren"));
        } else {
            // The sum grows in the order the rows were written, as the file sums them.
            parent->Deductions += v.Gross;
            const double parentNet = parent->Gross - parent->Deductions;
            const double parentLoss = ElementTransmissionLoss(room.Beheizt, room.NormInnenTemperatur,
                                                              parent->AdjacencyTemperature, parent->UValue, parent->Lambda,
                                                              parent->Thickness, parentNet);
            ForEachRow(db,
                       QStringLiteral("update Bauteil set AbzugsFlaeche = :Abzug, NettoFlaeche = :Netto, "
                                      "TransmissionsWaermeVerlust = :Loss where GebaeudeNr = :Geb and RaumNr = :Raum and "
                                      "OrdnungsNummer = :Ord and GeschossNr = 0 and BauteilNr = :Nr"),
                       {{"Abzug", parent->Deductions},
                        {"Netto", parentNet},
                        {"Loss", parentLoss},
                        {"Geb", gebaeudeNr},
                        {"Raum", raumNr},
                        {"Ord", parent->OrdnungsNummer},
                        {"Nr", parentBauteilNr}},
                       [](const environment::TRowValues&) {});
        }
    }

    if (exporter == ExporterPlanner && parentId == 0)
        ImportPlannerOpenings(doc, roomElement, room, refId, bauteilNr, exporter);
    return bauteilNr;
}

// The planner hands a wall's windows and doors as references whose parentId names the wall: each
// becomes a deduction of the wall row just written.
void TdmTabellen::ImportPlannerOpenings(const TXmlReadDocument& doc, const TXmlReadElement& roomElement, TModelVirRoom& room,
                                        const QString& refId, int wallBauteilNr, const QString& exporter)
{
    const QSqlDatabase db = room.Project->Database();
    TPlannerOpenings single;
    for (const TXmlReadElement& ref : PlannerOpeningsOf(roomElement, refId, single)) {
        const unsigned char childKind = BauteilKindFromCode(ref.attribute(QStringLiteral("compType")).trimmed());
        if (childKind == bkNone)
            continue;
        ImportElementEntry(
            db,
            [&] {
                double childOrientation = 0.0;
                GetXmlAttributeFloat(childOrientation, ref, QStringLiteral("orientation"));
                ImportComponent(doc, roomElement, ref, room,
                                int(environment::Round(std::clamp(childOrientation, -1e6, 1e6))),
                                ref.attribute(QStringLiteral("refId")), wallBauteilNr, std::max(1, refId.toInt()),
                                childKind, exporter);
            });
    }
}

} // namespace calc
