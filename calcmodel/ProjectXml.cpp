#include "ProjectXml.h"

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
#include "WriteTransaction.h"
#include "logger.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <variant>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace calc {

using environment::lkError;
using environment::SafeVarToBool;
using environment::SafeVarToFloat;
using environment::SafeVarToInt;
using environment::lkInfo;
using environment::TKVRXmlUtils;

namespace {

const QString ProjectTag = QStringLiteral("project");
const QString BuildingTag = QStringLiteral("building");
const QString StoreyTag = QStringLiteral("storey");
const QString RoomTag = QStringLiteral("room");
const QString ComponentTag = QStringLiteral("component");
const QString ComponentRefTag = QStringLiteral("componentRef");
const QString AddressTag = QStringLiteral("address");
const QString IgnoredLine = QStringLiteral("Eintrag wird ignoriert");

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
    Set(element, name, QString::number(value));
}
void SetBool(QDomElement& element, const char* name, bool value)
{
    Set(element, name, XmlBool(value));
}

// A GUID text of a document; the null GUID when it is none.
TGuid GuidOf(const QString& text)
{
    return TModGuid::StringToGuidOrNull(text.trimmed());
}

void TakeGuid(TModelVirCore& object, const QDomElement& element, const TModelVirCoreList& list)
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

/// A failure of the file itself (full disk, write error), not of one entry's content.
bool IsStorageFailure(const QString& text)
{
    return text.contains(QLatin1String("disk is full"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("disk I/O error"), Qt::CaseInsensitive);
}

void AddProgress(double step)
{
    if (ICalcProgress* progress = CalcProgress())
        progress->SetProgress(std::min(100, progress->Progress() + int(step)));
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
};

std::vector<TElementRow> ElementRows(TModelVirRoom& room)
{
    std::vector<TElementRow> rows;
    // A kept statement: the export reads the rows of every room twice.
    environment::ForEachKeptRow(
        room.Project->Database(),
        QStringLiteral("select BauteilNr, ParentBauteilNr, BauteilTyp, Himmelsrichtung, xmlRefId, UUID, "
                       "AngrenzArt, AngrenzTemperatur, U_Wert, Lambda, IstRechteckig, Breite, Laenge, "
                       "BruttoFlaeche, NettoFlaeche, Dicke, IstAbzugsflaeche from Bauteil "
                       "where GebaeudeNr = :Geb and RaumNr = :Raum order by OrdnungsNummer, LfdNr"),
        {{QStringLiteral(":Geb"), room.BuildingNumber()}, {QStringLiteral(":Raum"), room.Number}},
        [&rows](const QSqlQuery& q) {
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
            rows.push_back(r);
        });
    return rows;
}

// Takes a failed building, circuit or room import back out of the model: every object created
// since the snapshot leaves every list that refers to it and is freed.
class TCreatedObjects
{
public:
    explicit TCreatedObjects(TModelVirProject& project) : FProject(project)
    {
        for (auto* list : Lists())
            for (TModelVirCore* o : *list)
                FBefore.insert(o);
    }

    void Discard()
    {
        std::vector<TModelVirCore*> created;
        for (auto* list : Lists())
            for (TModelVirCore* o : *list)
                if (!FBefore.count(o))
                    created.push_back(o);
        const std::set<TModelVirCore*> gone(created.begin(), created.end());
        // Survivors first forget the objects that go.
        for (TModelVirCore* o : FProject.Buildings)
            if (!gone.count(o)) {
                auto* b = static_cast<TModelVirBuilding*>(o);
                for (TModelVirCoreList* l : {&b->Circuits(), &b->Plants(), &b->RenovationPresets()})
                    ForgetIn(*l, gone);
            }
        for (TModelVirCore* o : FProject.Circuits)
            if (!gone.count(o))
                ForgetIn(static_cast<TModelVirCircuit*>(o)->Rooms(), gone);
        for (TModelVirCore* o : FProject.Rooms)
            if (!gone.count(o))
                ForgetIn(static_cast<TModelVirRoom*>(o)->Radiators(), gone);
        // Those that refer first, as the project frees them.
        for (auto* list : {&FProject.RenovationPresets, &FProject.Radiators, &FProject.Rooms, &FProject.Plants,
                           &FProject.Circuits, &FProject.Buildings})
            for (TModelVirCore* o : created)
                if (list->IndexOf(o) >= 0)
                    delete list->Extract(o);
    }

private:
    std::vector<TModelVirCoreList*> Lists()
    {
        return {&FProject.Buildings, &FProject.Circuits,  &FProject.Plants,
                &FProject.Rooms,     &FProject.Radiators, &FProject.RenovationPresets};
    }
    static void ForgetIn(TModelVirCoreList& list, const std::set<TModelVirCore*>& gone)
    {
        std::vector<TModelVirCore*> drop;
        for (TModelVirCore* o : list)
            if (gone.count(o))
                drop.push_back(o);
        for (TModelVirCore* o : drop)
            list.Extract(o);
    }

    TModelVirProject& FProject;
    std::set<TModelVirCore*> FBefore;
};

int gIgnored = 0;

// The elements of the imported document by tag and id, built once per import, so that a large
// document is not searched from its start for every reference.
struct TDocumentIndex
{
    QDomElement Root;
    QHash<QString, QHash<QString, QDomElement>> ByTag;
};
TDocumentIndex* gIndex = nullptr;

class TIndexScope
{
public:
    explicit TIndexScope(const QDomDocument& doc)
    {
        FIndex.Root = doc.documentElement();
        QDomNode current = FIndex.Root;
        while (!current.isNull()) {
            if (current.isElement()) {
                const QDomElement e = current.toElement();
                if (e.hasAttribute(QStringLiteral("id"))) {
                    QHash<QString, QDomElement>& byId = FIndex.ByTag[e.tagName()];
                    const QString id = e.attribute(QStringLiteral("id"));
                    if (!byId.contains(id))
                        byId.insert(id, e);
                }
            }
            current = TKVRXmlUtils::NextInDocumentOrder(current, FIndex.Root);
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

TComponentValues ReadComponentValues(const QDomElement& component, const QDomElement& context, const TModelVirRoom& room,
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
    const QDomElement geometry = component.firstChildElement(QStringLiteral("geometry"));
    if (!geometry.isNull()) {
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

// The nearest ordinary element row before the given order position of the room; 0 when none.
int OrdinaryElementBefore(const QSqlDatabase& db, int gebaeudeNr, int raumNr, int ordnungsNummer)
{
    return SafeVarToInt(ScalarSql(db, QStringLiteral("select BauteilNr from Bauteil where GebaeudeNr = :Geb and "
                                                     "RaumNr = :Raum and OrdnungsNummer < :Ord and IstAbzugsflaeche = 0 "
                                                     "order by OrdnungsNummer desc limit 1"),
                                  {{"Geb", gebaeudeNr}, {"Raum", raumNr}, {"Ord", ordnungsNummer}}));
}

// The "geometry" and "thermalProperties" children of a room element; the air change only when asked.
void ReadRoomValues(TModelVirRoom& room, const QDomElement& e, bool airChange)
{
    const QDomElement geometry = e.firstChildElement(QStringLiteral("geometry"));
    if (!geometry.isNull()) {
        room.Laenge = XmlFloatAttr(geometry, QStringLiteral("nominalLength"));
        room.Breite = XmlFloatAttr(geometry, QStringLiteral("nominalWidth"));
        room.RaumHoehe = XmlFloatAttr(geometry, QStringLiteral("nominalHeight"));
        room.GrundFlaeche = XmlFloatAttr(geometry, QStringLiteral("netFootPrintArea"));
        room.Volumen = XmlFloatAttr(geometry, QStringLiteral("netVolume"));
        ReadBool(geometry, "isCubical", room.IstUeberallGleichHoch);
    }
    const QDomElement thermal = e.firstChildElement(QStringLiteral("thermalProperties"));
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
    room.CalcTransmissionLoss();
    if (!room.ManuelleEingabeHL) {
        const double heatLoad = room.CalcHeatLoad();
        room.NormHeizlast = heatLoad;
        room.NettoHeizlast = heatLoad;
    }
    room.Save(false);
}

// "Tarnwick" documents: the contact is read from the element where a walk through the document
// from the start element stops: an "address" of the category, or the first element without one.
QDomElement FindConsultantAddress(const QDomElement& start, const QString& category)
{
    QDomNode current = start.firstChild();
    while (!current.isNull()) {
        if (current.isElement()) {
            const QDomElement e = current.toElement();
            if (!e.hasAttribute(QStringLiteral("category")))
                return e;
            if (e.tagName() == AddressTag && e.attribute(QStringLiteral("category")) == category)
                return e;
        }
        current = TKVRXmlUtils::NextInDocumentOrder(current, start);
    }
    return {};
}

int gSavepoint = 0;

} // namespace

bool ImportEntry(const QSqlDatabase& db, const QString& failureLine, const std::function<void()>& entry,
                 const std::function<void()>& discard)
{
    const QString name = QStringLiteral("xml_entry_%1").arg(++gSavepoint);
    QSqlDatabase connection = db;
    QSqlQuery begin(connection);
    const bool saved = environment::TransactionActive(db) && begin.exec(QStringLiteral("SAVEPOINT ") + name);
    try {
        entry();
        if (saved)
            QSqlQuery(connection).exec(QStringLiteral("RELEASE ") + name);
        return true;
    } catch (const std::exception& e) {
        environment::TWriteTransaction* transaction = environment::TWriteTransaction::Of(db);
        // Only when the file's transaction is still sound can the entry alone be taken back.
        if (!saved || (transaction && transaction->Failed()) ||
            !QSqlQuery(connection).exec(QStringLiteral("ROLLBACK TO ") + name))
            throw;
        QSqlQuery(connection).exec(QStringLiteral("RELEASE ") + name);
        TRadiatorNumberScope::Forget(); // its radiator rows are gone again
        LogIgnored(failureLine, e);
        ++gIgnored;
        if (discard)
            discard();
        return false;
    }
}

// --- value forms ------------------------------------------------------------------------------------------

QDomElement FindXmlElementById(const QDomDocument& doc, const QString& tag, const QString& id)
{
    if (gIndex && gIndex->Root == doc.documentElement())
        return gIndex->ByTag.value(tag).value(id);
    QDomNode node;
    TKVRXmlUtils::SelectNodeByAttribute(doc, id, tag, QStringLiteral("id"), node);
    return node.toElement();
}

void TakeXmlGuid(TModelVirCore& object, const QString& text, const TModelVirCoreList& list, bool strict)
{
    bool ok = false;
    const TGuid guid = TGuid::FromString(text.trimmed(), &ok);
    if (!ok || guid.IsNull() || guid == TGuid::Zero()) {
        if (strict)
            throw environment::EConvertError(QStringLiteral("'%1' kein gültiger Wert für GUID").arg(text.left(40)));
        return;
    }
    TModelVirCore* holder = nullptr;
    if (list.Indexed())
        holder = list.FindByGuid(guid);
    else
        for (TModelVirCore* o : list)
            if (o->GetGuid() == guid)
                holder = o;
    if (holder == &object)
        return;
    if (holder) {
        // A document with the same GUID twice would otherwise break the list's index.
        CalcLog(4, environment::lkWarning, QStringLiteral("XML: GUID doppelt, neue GUID vergeben: ") + guid.ToString());
        if (object.GetGuid().IsNull())
            object.SetGuid(TGuid::NewGuid());
        return;
    }
    object.SetGuid(guid);
}

QString XmlBool(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

QString XmlFloat(double value)
{
    return TKVRXmlUtils::FloatToText(value);
}

bool XmlTextToBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    const std::optional<double> number = environment::TryStrToFloatEnUS(t);
    return number && *number != 0.0;
}

int XmlIntOr(const QDomElement& element, const QString& name, int fallback)
{
    bool ok = false;
    const int value = element.attribute(name).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

int XmlIntStrict(const QDomElement& element, const QString& name)
{
    bool ok = false;
    const QString text = element.attribute(name).trimmed();
    const int value = text.toInt(&ok);
    if (!ok)
        throw environment::EConvertError(QStringLiteral("'%1' ist kein gültiger ganzzahliger Wert (%2)").arg(text.left(40), name));
    return value;
}

double XmlFloatAttr(const QDomElement& element, const QString& name)
{
    double value = 0.0;
    TKVRXmlUtils::GetAttributeFloat(value, element, name);
    if (!std::isfinite(value))
        throw environment::EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(name));
    return value;
}

QString XmlText(const QDomElement& element, const QString& name)
{
    return element.attribute(name).left(MaxXmlTextLength);
}

int XmlRoundedIntOr(const QDomElement& element, const QString& name, int fallback)
{
    const QString text = element.attribute(name).trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok)
        return value;
    const std::optional<double> number = environment::TryStrToFloatEnUS(text);
    if (!number || !std::isfinite(*number) || std::abs(*number) > 2.0e9)
        return fallback;
    return int(environment::Round(*number));
}

namespace {

// The order in which each element of the document writes its attributes; the DOM does not keep it.
void SetDocumentAttributeOrders()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const std::pair<const char*, const char*> orders[] = {
            {"project", "id name guid exporter fileVersion externalDesignTemperature averageDesignTemperature klimaOrtId klimaOrt"},
            {"address", "guid title firstName lastName street city zip country category houseNo company"},
            {"building", "id name guid constructionYear category idsan sanaltern"},
            {"building/geometry", "nrFloors"},
            {"plant", "id plantType WMZType maxInletTemperature minInletTemperature outletTremperature inletTemperatureFix"},
            {"sanierungvorgaben", "id guid"},
            {"sanassistgeb", "issanieraw awdicke awersetz issanieriw iwdicke iwersetz issanierda dadicke daersetz issanierde "
                             "dedicke deersetz issanierfb fbdicke fbersetz issanieraf afuwert afkatalogid issanierat atuwert "
                             "atkatalogid"},
            {"sanassistanl", "vorltemp hktyp kesselnr kesseltabid hkhoehemax hkhoehemin hklaengemax hklaengemin hktiefemax "
                             "hktiefemin isgliedlaenge ishoehe istiefetyp isspreizung spreizung"},
            {"storey", "id grossFootPrintArea"},
            {"room", "id name guid roomType usage designTemperature roomNo"},
            {"room/geometry", "nominalLength nominalWidth nominalHeight netFootPrintArea isCubical netVolume"},
            {"room/thermalProperties", "isManualHeatLoad isHeated grossHeatLoad netHeatLoad airChangeRate"},
            {"componentRef", "id refId orientation compType parentId"},
            {"radiatorRef", "refId"},
            {"component", "id guid compType adjacency adjacenceTemperature UValueMarker uValue addHeatConductance opening"},
            {"component/geometry", "nominalWidth nominalLength grossFootPrintArea netFootPrintArea attrAddIsolation"},
            {"circuit", "id name guid Length isFlowTemperatureControlled hasFlowTemperatureFix FlowTemperatureFix"},
            {"pump", "name pumpType settingRangeFrom settingRangeTo isRepleacable stepCount foerderhoehe"},
            {"virelto", "wmzEinmalig wmzDruckverlust"},
            {"specialdevice", "type value isWMZ sebLngID count"},
            {"ddr", "hasDDR ddrRangeFrom ddrRangeTo newDDRifNecessary"},
            {"overflowValve", "hasOverflowValve workingPoint displayUnit"},
            {"radiator", "id name guid type limbsCount panelType DistanceToPump accessDimension ValveManufacturer "
                         "manufacturer fix saniert"},
            {"radiator/geometry", "nominalLength nominalWidth nominalHeight"},
            {"radiator/thermalProperties", "exponent inletTremperature outletTremperature Q_75_65_20 correctionFactor"},
            {"roomRef", "refId"},
        };
        for (const auto& [key, names] : orders)
            TKVRXmlUtils::SetAttributeOrder(A(key), A(names).split(QLatin1Char(' ')));
    });
}

} // namespace

QDomDocument NewProjectDocument()
{
    SetDocumentAttributeOrders();
    QDomDocument doc;
    environment::TXmlParseError error;
    TKVRXmlUtils::LoadXml(doc, QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><project/>"), error);
    return doc;
}

QString ProjectFileBaseName(const QString& projectName, const QString& fallback)
{
    QString name;
    for (const QChar c : projectName)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f && c.category() != QChar::Other_Control)
            name += c;
    // A drive letter ("C:") goes with its colon, every other colon and each run of dots that
    // could climb folders goes too, separators become blanks.
    static const QRegularExpression drive(QStringLiteral("^\\s*[A-Za-z]:"));
    name.remove(drive);
    name.remove(QLatin1Char(':'));
    static const QRegularExpression dots(QStringLiteral("\\.{2,}"));
    name.remove(dots);
    name.replace(QLatin1Char('/'), QLatin1Char(' ')).replace(QLatin1Char('\\'), QLatin1Char(' '));
    name = name.simplified();
    while (name.startsWith(QLatin1Char('.')))
        name = name.mid(1).trimmed();
    name = name.left(MaxXmlTextLength).trimmed();
    // A file name may hold 255 bytes; room is kept for the extensions put after it
    // (".virelto.sync"). Cut at a character's end, never inside one.
    constexpr qsizetype MaxBaseNameBytes = 255 - 16;
    while (name.toUtf8().size() > MaxBaseNameBytes) {
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() && name.at(name.size() - 2).isHighSurrogate() ? 2 : 1);
        name = name.trimmed();
    }
    return name.isEmpty() ? fallback : name;
}

int GetElementXmlRefId(const QSqlDatabase& db, int gebaeudeNr, int raumNr, int bauteilNr)
{
    const QVariant v = ScalarSql(db, QStringLiteral("select xmlRefId from Bauteil where GebaeudeNr = :Geb and RaumNr = :Raum "
                                                    "and BauteilNr = :Nr"),
                                 {{"Geb", gebaeudeNr}, {"Raum", raumNr}, {"Nr", bauteilNr}});
    return v.isNull() ? -1 : SafeVarToInt(v);
}

// --- export -----------------------------------------------------------------------------------------------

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

namespace {
// The preset fields in the document's order: attribute name and the field.
struct TPresetField
{
    const char* Name;
    std::variant<bool*, double*, int*> Field;
};
using TPresetFields = std::vector<TPresetField>;

TPresetFields BuildingPresetFields(const TModelVirSanierung& preset)
{
    auto& p = const_cast<TModelVirSanierung&>(preset);
    return {{"issanieraw", &p.IsSanierAW}, {"awdicke", &p.AWDicke},       {"awersetz", &p.AWErsetz},
            {"issanieriw", &p.IsSanierIW}, {"iwdicke", &p.IWDicke},       {"iwersetz", &p.IWErsetz},
            {"issanierda", &p.IsSanierDA}, {"dadicke", &p.DADicke},       {"daersetz", &p.DAErsetz},
            {"issanierde", &p.IsSanierDE}, {"dedicke", &p.DEDicke},       {"deersetz", &p.DEErsetz},
            {"issanierfb", &p.IsSanierFB}, {"fbdicke", &p.FBDicke},       {"fbersetz", &p.FBErsetz},
            {"issanieraf", &p.IsSanierAF}, {"afuwert", &p.AFUWert},       {"afkatalogid", &p.AFKatalogID},
            {"issanierat", &p.IsSanierAT}, {"atuwert", &p.ATUWert},       {"atkatalogid", &p.ATKatalogID}};
}

TPresetFields PlantPresetFields(const TModelVirSanierung& preset)
{
    auto& p = const_cast<TModelVirSanierung&>(preset);
    return {{"vorltemp", &p.Vorlauftemperatur}, {"hktyp", &p.HKTyp},           {"kesselnr", &p.KesselNr},
            {"kesseltabid", &p.KesselTabID},     {"hkhoehemax", &p.HKHoeheMax}, {"hkhoehemin", &p.HKHoeheMin},
            {"hklaengemax", &p.HKLaengeMax},     {"hklaengemin", &p.HKLaengeMin}, {"hktiefemax", &p.HKTiefeMax},
            {"hktiefemin", &p.HKTiefeMin},       {"isgliedlaenge", &p.IsGliedLaenge}, {"ishoehe", &p.IsHoehe},
            {"istiefetyp", &p.IsTiefeTyp},       {"isspreizung", &p.IsSpreizung}, {"spreizung", &p.Spreizung}};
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

// Integers 0 and Booleans false when unreadable; floats through the float rule.
void ReadPresetFields(const QDomElement& e, const TPresetFields& fields)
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
} // namespace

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
    const QSqlDatabase db = room.Project->Database();
    for (const TElementRow& row : ElementRows(room)) {
        QDomElement ref = AddChild(doc, roomElement, ComponentRefTag);
        SetInt(ref, "id", TKVRXmlUtils::NextId());
        SetInt(ref, "refId", row.XmlRefId);
        SetInt(ref, "orientation", row.Orientation);
        Set(ref, "compType", GetBauteilKindCode(row.Kind));
        if (row.ParentBauteilNr != 0)
            SetInt(ref, "parentId", GetElementXmlRefId(db, room.BuildingNumber(), room.Number, row.ParentBauteilNr));
    }
}

void TdmTabellen::ExportComponents(QDomDocument& doc, QDomElement& storeyElement, TModelVirRoom& room)
{
    const QSqlDatabase db = room.Project->Database();
    for (const TElementRow& row : ElementRows(room)) {
        QDomElement parent = storeyElement;
        bool inside = false;
        if (row.ParentBauteilNr != 0) {
            const int parentId = GetElementXmlRefId(db, room.BuildingNumber(), room.Number, row.ParentBauteilNr);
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

// --- import -----------------------------------------------------------------------------------------------

namespace {

/// Elements of the subtree (the element itself included).
qint64 SubtreeElements(const QDomElement& e)
{
    qint64 n = 1;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        n += SubtreeElements(c);
    return n;
}

/// An upper bound of the rows the import of the document may create: every element once, each
/// special device as often as its (cut) count, and a circuit's room reference as the whole room
/// again. Counting stops once Limit is passed.
qint64 RowsToCreate(const QDomDocument& doc, const QDomElement& e, QHash<QString, qint64>& roomSizes, qint64 limit,
                    qint64 counted)
{
    const QString tag = e.tagName();
    if (tag == QLatin1String("specialdevice"))
        counted += std::clamp(e.attribute(QStringLiteral("count")).toLongLong(), qint64(1), qint64(MaxSpecialDeviceCount));
    else
        ++counted;
    if (tag == QLatin1String("roomRef")) {
        const QString id = e.attribute(QStringLiteral("refId"));
        auto size = roomSizes.find(id);
        if (size == roomSizes.end()) {
            const QDomElement room = FindXmlElementById(doc, RoomTag, id);
            size = roomSizes.insert(id, room.isNull() ? 0 : SubtreeElements(room));
        }
        counted += *size;
    }
    for (QDomElement c = e.firstChildElement(); !c.isNull() && counted <= limit; c = c.nextSiblingElement())
        counted = RowsToCreate(doc, c, roomSizes, limit, counted);
    return counted;
}

} // namespace

TXmlImportResult ImportiereXML(TModelVirProject* project, const QDomDocument& doc)
{
    TXmlImportResult result;
    if (!project) {
        CalcLog(2, lkError, QStringLiteral("Project = nil, beim importieren von kvr-xml-Dateien"));
        return result;
    }
    const QDomElement root = doc.documentElement();
    if (root.isNull() || root.tagName() != ProjectTag) {
        CalcLog(2, lkError, QStringLiteral("Project not found"));
        result.Error = QStringLiteral("Project not found");
        return result;
    }
    const QString exporter = root.attribute(QStringLiteral("exporter")).left(MaxXmlTextLength);
    gIgnored = 0;
    const TIndexScope index(doc);
    // The whole document's rows are bounded before one is written, not each element's alone.
    QHash<QString, qint64> roomSizes;
    if (RowsToCreate(doc, root, roomSizes, MaxImportRows, 0) > MaxImportRows) {
        result.Error = QStringLiteral("Das Dokument würde mehr als %1 Einträge anlegen und wird nicht gelesen.").arg(MaxImportRows);
        CalcLog(2, lkError, result.Error);
        return result;
    }
    const TRadiatorNumberScope radiatorNumbers;
    {
        environment::TWriteTransaction transaction(project->Database());
        project->ImportXml(doc, root, exporter);
        if (!transaction.Finish())
            throw environment::EDatabaseError(transaction.FailureText());
    }
    result.ProjectRead = true;
    AddProgress(5);

    int roomCount = 0;
    for (QDomElement b = root.firstChildElement(BuildingTag); !b.isNull(); b = b.nextSiblingElement(BuildingTag))
        for (QDomElement s = b.firstChildElement(StoreyTag); !s.isNull(); s = s.nextSiblingElement(StoreyTag))
            for (QDomElement r = s.firstChildElement(RoomTag); !r.isNull(); r = r.nextSiblingElement(RoomTag))
                ++roomCount;
    roomCount = std::max(roomCount, 1);

    for (QDomElement b = root.firstChildElement(BuildingTag); !b.isNull(); b = b.nextSiblingElement(BuildingTag)) {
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
            commitFailed = commitFailed || IsStorageFailure(QString::fromUtf8(e.what()));
            if (commitFailed) {
                created.Discard();
                if (existing)
                    building->LoadByGuid(building->GetGuid());
                throw environment::EDatabaseError(QStringLiteral("Das Projekt konnte nicht gespeichert werden: ")
                                                  + QString::fromUtf8(e.what()));
            }
            TRadiatorNumberScope::Forget(); // the building's radiator rows are gone again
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

void TModelVirProject::ImportXml(const QDomDocument&, const QDomElement& projectElement, const QString& exporter)
{
    const QString name = XmlText(projectElement, QStringLiteral("name"));
    if (exporter != ExporterPlanner) {
        Name = name.isEmpty() ? QStringLiteral("Projekt") : name;
        const double outdoor = XmlFloatAttr(projectElement, QStringLiteral("externalDesignTemperature"));
        const double mean = XmlFloatAttr(projectElement, QStringLiteral("averageDesignTemperature"));
        SetDesignOutdoorTemperature(double(environment::Round(outdoor * 10.0)) / 10.0);
        SetAnnualMeanTemperature(double(environment::Round(mean * 10.0)) / 10.0);
        if (exporter == ExporterConsultant) {
            const QDomElement address = FindConsultantAddress(projectElement, QStringLiteral("owner"));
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
    Save(false);
}

void TModelVirContact::ImportXml(const QDomElement& element, const QString& exporter)
{
    QDomElement e = element;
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
        const QDomElement child = e.firstChildElement(A(tag));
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
    Save(true);
}

void TModelVirPlant::ImportXml(const QDomElement& e)
{
    AnlageTyp = static_cast<unsigned char>(std::clamp(XmlIntOr(e, QStringLiteral("plantType"), 0), 0, 255));
    WarmErzTyp = static_cast<unsigned char>(std::clamp(XmlIntOr(e, QStringLiteral("WMZType"), 1), 0, 255));
    MaxTemper = XmlFloatAttr(e, QStringLiteral("maxInletTemperature"));
    MinTemper = XmlFloatAttr(e, QStringLiteral("minInletTemperature"));
    RuckTemper = XmlFloatAttr(e, QStringLiteral("outletTremperature"));
    MinTemperGef = XmlTextToBool(e.attribute(QStringLiteral("inletTemperatureFix")));
    Insert();
}

void TModelVirSanierung::ImportXml(const QDomElement& e)
{
    Number = XmlIntOr(e, QStringLiteral("id"), 0);
    TakeGuid(*this, e, Project->RenovationPresets);
    const QDomElement geb = e.firstChildElement(QStringLiteral("sanassistgeb"));
    if (!geb.isNull())
        ReadPresetFields(geb, BuildingPresetFields(*this));
    const QDomElement anl = e.firstChildElement(QStringLiteral("sanassistanl"));
    if (!anl.isNull())
        ReadPresetFields(anl, PlantPresetFields(*this));
    Insert();
}

namespace {

// Name, identity and variant data of an imported building; the planner knows only name and GUID.
void ReadBuildingHeader(TModelVirBuilding& building, const QDomElement& e, const QString& exporter)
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
void ImportBuildingPlant(TModelVirBuilding& building, const QDomElement& p, const QSqlDatabase& db)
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
void ImportBuildingPresets(TModelVirBuilding& building, const QDomElement& e, const QSqlDatabase& db)
{
    TModelVirProject& project = *building.Project;
    bool any = false;
    for (QDomElement s = e.firstChildElement(QStringLiteral("sanierungvorgaben")); !s.isNull();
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
void ImportBuildingCircuits(TModelVirBuilding& building, const QDomDocument& doc, const QDomElement& e,
                            const QString& exporter, int roomCount, const QSqlDatabase& db)
{
    TModelVirProject& project = *building.Project;
    auto importCircuit = [&](TModelVirCircuit* circuit, bool asExisting, const QDomElement& c) {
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
        for (QDomElement c = e.firstChildElement(QStringLiteral("circuit")); !c.isNull();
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
    importCircuit(circuit, had, QDomElement());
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

void TModelVirBuilding::ImportXml(const QDomDocument& doc, const QDomElement& e, bool existing, const QString& exporter,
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
        const QDomElement address = FindConsultantAddress(e, QStringLiteral("location"));
        if (!address.isNull())
            FAddress->ImportXml(address, exporter);
        for (QDomElement c = e.firstChildElement(ComponentTag); !c.isNull(); c = c.nextSiblingElement(ComponentTag))
            ImportCatalogueEntry(c, db);
        LoadBauteilKatalog(db, Project->ElementCatalogue);
        ImportBuildingPlant(*this, QDomElement(), db);
        return;
    }
    FAddress->ImportXml(e, exporter);
    if (!e.firstChildElement(QStringLiteral("plant")).isNull()) {
        for (QDomElement p = e.firstChildElement(QStringLiteral("plant")); !p.isNull();
             p = p.nextSiblingElement(QStringLiteral("plant")))
            ImportBuildingPlant(*this, p, db);
    } else {
        ImportBuildingPlant(*this, QDomElement(), db);
    }
    if (Sanierungsalternative)
        ImportBuildingPresets(*this, e, db);
    ImportBuildingCircuits(*this, doc, e, exporter, roomCount, db);
}

bool TModelVirRoom::ImportReferencedXml(const QDomDocument& doc, const QDomElement&, int roomCount, const QString& refId,
                                        const QDomElement&)
{
    AddProgress(70.0 / std::max(roomCount, 1));
    const QDomElement e = FindXmlElementById(doc, RoomTag, refId);
    if (e.isNull()) {
        // A reference to no room: left out, and counted among the entries the user is told of.
        CalcLog(2, lkError, QStringLiteral("Raum %1 nicht gefunden").arg(refId.left(40)));
        CalcLog(2, lkError, IgnoredLine);
        ++gIgnored;
        return false;
    }
    const QDomElement storey = e.parentNode().toElement();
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
    for (QDomElement ref = e.firstChildElement(ComponentRefTag); !ref.isNull();
         ref = ref.nextSiblingElement(ComponentRefTag)) {
        const unsigned char kind = BauteilKindFromCode(ref.attribute(QStringLiteral("compType")).trimmed());
        if (kind == bkNone)
            continue;
        // An element that cannot be read (a deduction without an element before it) is left out alone.
        ImportEntry(
            Project->Database(), QStringLiteral("Bauteilimport erzeugte Fehler!"),
            [&] {
                previous = TdmTabellen::ImportComponent(doc, e, ref, *this,
                                                        XmlIntOr(ref, QStringLiteral("orientation"), 0),
                                                        ref.attribute(QStringLiteral("refId")), previous,
                                                        XmlIntOr(ref, QStringLiteral("parentId"), 0), kind, QString());
            },
            {});
        anyElement = true;
    }
    if (anyElement)
        StoreImportedRoomLoads(*this);

    for (QDomElement ref = e.firstChildElement(QStringLiteral("radiatorRef")); !ref.isNull();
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

void TModelVirRoom::ImportXml(const QDomDocument& doc, const QDomElement& e, bool existing, int roomCount,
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
    if (existing)
        Save(false);
    else if (!Insert())
        throw environment::EDatabaseError(QStringLiteral("Room.Insert"));

    if (!Beheizt) {
        CalcLog(6, lkInfo, QStringLiteral("Bauteile von Raum ") + Name + QStringLiteral(" überlesen, da nicht beheizt"));
        return;
    }
    // The room's elements are replaced as a whole: a failing statement takes the replacement back.
    environment::TWriteTransaction transaction(Project->Database());
    DeleteBauteile();
    int previous = 0;
    for (QDomElement ref = e.firstChildElement(ComponentRefTag); !ref.isNull();
         ref = ref.nextSiblingElement(ComponentRefTag)) {
        if (XmlIntOr(ref, QStringLiteral("parentId"), 0) != 0)
            continue;
        const unsigned char kind = BauteilKindFromCode(ref.attribute(QStringLiteral("compType")).trimmed());
        if (kind == bkNone)
            continue;
        ImportEntry(
            Project->Database(), QStringLiteral("Bauteilimport erzeugte Fehler!"),
            [&] {
                double orientation = 0.0;
                TKVRXmlUtils::GetAttributeFloat(orientation, ref, QStringLiteral("orientation"));
                previous = TdmTabellen::ImportComponent(doc, e, ref, *this,
                                                        int(environment::Round(std::clamp(orientation, -1e6, 1e6))),
                                                        ref.attribute(QStringLiteral("refId")), previous, 0, kind,
                                                        exporter);
            },
            {});
    }
    if (transaction.Started() && !transaction.Finish())
        throw environment::EDatabaseError(transaction.FailureText());
    StoreImportedRoomLoads(*this);
}

int TdmTabellen::ImportComponent(const QDomDocument& doc, const QDomElement& roomElement, const QDomElement& context,
                                 TModelVirRoom& room, int orientation, const QString& refId, int previousBauteilNr,
                                 int parentId, unsigned char kind, const QString& exporter)
{
    const QDomElement component = FindXmlElementById(doc, ComponentTag, refId);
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
    const int bauteilNr = SafeVarToInt(ScalarSql(db, QStringLiteral("select max(BauteilNr) from Bauteil where "
                                                                    "GebaeudeNr = :Geb and RaumNr = :Raum"),
                                                 {{"Geb", gebaeudeNr}, {"Raum", raumNr}})) + 1;
    const int ordnungsNummer = SafeVarToInt(ScalarSql(db, QStringLiteral("select max(OrdnungsNummer) from Bauteil where "
                                                                         "GebaeudeNr = :Geb and RaumNr = :Raum"),
                                                      {{"Geb", gebaeudeNr}, {"Raum", raumNr}})) + 1;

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
        parentBauteilNr = OrdinaryElementBefore(db, gebaeudeNr, raumNr, ordnungsNummer);
        if (parentBauteilNr == 0)
            throw environment::EConvertError(QStringLiteral("Abzugsfläche %1 ohne Bauteil davor").arg(refId.left(40)));
    } else if (parentId > 0) {
        parentBauteilNr = previousBauteilNr;
    }
    const bool deduction = parentBauteilNr > 0;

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
               {"NettoFlaeche", v.Net},
               {"Katalog_ID", katalogId},
               {"U_Wert", v.UValue},
               {"InnenTemperatur", room.NormInnenTemperatur},
               {"Lambda", v.Lambda},
               {"Dicke", v.Thickness}},
              {"UUID", SqlGuid(v.Guid)});
    // Net area and loss as the element rules give them; a deduction changes its parent's as well.
    if (!AbzugsflaecheAktualisieren(db, &room, gebaeudeNr, 0, raumNr, bauteilNr))
        throw environment::EDatabaseError(QStringLiteral("Bauteil.AbzugsflaecheAktualisieren"));
    if (deduction && !AbzugsflaecheAktualisieren(db, &room, gebaeudeNr, 0, raumNr, parentBauteilNr))
        throw environment::EDatabaseError(QStringLiteral("Bauteil.AbzugsflaecheAktualisieren"));

    if (exporter == ExporterPlanner && parentId == 0)
        ImportPlannerOpenings(doc, roomElement, room, refId, bauteilNr, exporter);
    return bauteilNr;
}

// The planner hands a wall's windows and doors as references whose parentId names the wall: each
// becomes a deduction of the wall row just written.
void TdmTabellen::ImportPlannerOpenings(const QDomDocument& doc, const QDomElement& roomElement, TModelVirRoom& room,
                                        const QString& refId, int wallBauteilNr, const QString& exporter)
{
    const QSqlDatabase db = room.Project->Database();
    for (QDomElement ref = roomElement.firstChildElement(ComponentRefTag); !ref.isNull();
         ref = ref.nextSiblingElement(ComponentRefTag)) {
        if (ref.attribute(QStringLiteral("parentId")) != refId)
            continue;
        const unsigned char childKind = BauteilKindFromCode(ref.attribute(QStringLiteral("compType")).trimmed());
        if (childKind == bkNone)
            continue;
        ImportEntry(
            db, QStringLiteral("Bauteilimport erzeugte Fehler!"),
            [&] {
                double childOrientation = 0.0;
                TKVRXmlUtils::GetAttributeFloat(childOrientation, ref, QStringLiteral("orientation"));
                ImportComponent(doc, roomElement, ref, room,
                                int(environment::Round(std::clamp(childOrientation, -1e6, 1e6))),
                                ref.attribute(QStringLiteral("refId")), wallBauteilNr, std::max(1, refId.toInt()),
                                childKind, exporter);
            },
            {});
    }
}

} // namespace calc
