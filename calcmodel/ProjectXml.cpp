#include "ProjectXml.h"
#include "ProjectXmlInternal.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "modSanierung.h"

#include "ADOHelper.h"
#include "FileWriting.h"
#include "KVRXmlUtils.h"
#include "Numbers.h"
#include "logger.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace calc {

using environment::lkError;
using environment::SafeVarToBool;
using environment::SafeVarToFloat;
using environment::SafeVarToInt;
using environment::lkInfo;
using environment::TKVRXmlUtils;

namespace xmldetail {

using xmlattr::A;

void AddProgress(double step)
{
    ICalcProgress* progress = CalcProgress();
    if (!progress)
        return;
    // The bar keeps whole percent: what a step per room leaves over is carried to the next step, so
    // that the bar moves through a large project too. A bar set elsewhere in between starts afresh.
    static double carried = 0.0;
    static int lastSet = -1;
    const int at = progress->Progress();
    if (at != lastSet)
        carried = 0.0;
    carried += step;
    const int whole = int(carried);
    carried -= whole;
    lastSet = std::min(100, at + whole);
    progress->SetProgress(lastSet);
}

namespace {

// The attribute orders by element ("parent/name" or "name"), as the writer of the export reads them.
QHash<QString, QStringList>& DocumentAttributeOrders()
{
    static QHash<QString, QStringList> orders;
    return orders;
}

} // namespace

void SetDocumentAttributeOrders()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const std::pair<const char*, const char*> orders[] = {
            {"project", "id name guid exporter fileVersion externalDesignTemperature averageDesignTemperature klimaOrtId klimaOrt"},
            {"address", "guid title firstName lastName street city zip country category houseNo company"},
            {"building", "id name guid constructionYear category idsan sanaltern heatPumpGuid"},
            {"building/geometry", "nrFloors"},
            {"plant", "id plantType WMZType maxInletTemperature minInletTemperature outletTremperature inletTemperatureFix"},
            {"sanierungvorgaben", "id guid"},
            {"sanassistgeb", "issanieraw awdicke awersetz issanieriw iwdicke iwersetz issanierda dadicke daersetz issanierde "
                             "dedicke deersetz issanierfb fbdicke fbersetz issanieraf afuwert afkatalogid issanierat atuwert "
                             "atkatalogid"},
            {"sanassistanl", "vorltemp hktyp kesselnr kesseltabid hkhoehemax hkhoehemin hklaengemax hklaengemin hktiefemax "
                             "hktiefemin isgliedlaenge ishoehe istiefetyp isspreizung spreizung kesselguid"},
            {"storey", "id grossFootPrintArea"},
            {"room", "id name guid roomType usage designTemperature roomNo"},
            {"room/geometry", "nominalLength nominalWidth nominalHeight netFootPrintArea isCubical netVolume"},
            {"room/thermalProperties", "isManualHeatLoad isHeated grossHeatLoad netHeatLoad airChangeRate"},
            {"componentRef", "id refId orientation compType parentId"},
            {"radiatorRef", "refId"},
            {"component", "id guid compType adjacency adjacenceTemperature UValueMarker uValue addHeatConductance opening"},
            {"component/geometry", "nominalWidth nominalLength grossFootPrintArea netFootPrintArea attrAddIsolation"},
            {"circuit", "id name guid Length isFlowTemperatureControlled hasFlowTemperatureFix FlowTemperatureFix"},
            {"pump", "name pumpType settingRangeFrom settingRangeTo isRepleacable stepCount foerderhoehe fromCatalogue controlled "
                     "pressureUnit dbName manufacturerId manufacturerName energyLabel nominalSize maxFlow minHead maxHead image"},
            {"curvePoint", "controlled flow stage1 stage2 stage3 stage4 stage5 stage6 stage7 stage8"},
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
        for (const auto& [key, names] : orders) {
            TKVRXmlUtils::SetAttributeOrder(A(key), A(names).split(QLatin1Char(' ')));
            DocumentAttributeOrders().insert(A(key), A(names).split(QLatin1Char(' ')));
        }
    });
}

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

} // namespace xmldetail

// --- value forms ------------------------------------------------------------------------------------------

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

namespace xmlattr {

const QString& SharedName(const char* name)
{
    struct THash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    thread_local std::unordered_map<std::string, QString, THash, std::equal_to<>> names;
    // The callers pass literals: the pointer finds the name again without hashing its text. The text
    // is still compared, so a name from a buffer used again for another name is never taken for it.
    thread_local std::unordered_map<const char*, decltype(names)::const_pointer> byPointer;
    if (const auto known = byPointer.find(name); known != byPointer.end() && known->second->first == name)
        return known->second->second;
    const std::string_view key(name);
    auto found = names.find(key);
    if (found == names.end())
        found = names.emplace(std::string(key), QString::fromLatin1(key.data(), qsizetype(key.size()))).first;
    byPointer.insert_or_assign(name, &*found); // the node of an unordered_map stays where it is
    return found->second;
}

} // namespace xmlattr

namespace {

// The number texts of a document: its most frequent value "0" as one string shared by every
// attribute that holds it.
QString Shared(QString text)
{
    static const QString zero = QStringLiteral("0");
    return text.size() == 1 && text.front() == QLatin1Char('0') ? zero : text;
}

} // namespace

QString XmlNumber(qint64 value)
{
    // Small numbers (types, orientations, counts) recur throughout a document: one string each.
    constexpr qint64 SharedNumbers = 1024;
    if (value >= 0 && value < SharedNumbers) {
        thread_local std::vector<QString> numbers = std::vector<QString>(std::size_t(SharedNumbers));
        QString& text = numbers[std::size_t(value)];
        if (text.isNull())
            text = Shared(QString::number(value));
        return text;
    }
    return QString::number(value);
}

QString XmlBool(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

QString XmlFloat(double value)
{
    // The texts of the values met last, by the value's bits: a document repeats its areas,
    // temperatures and U-values many times, and each text is then formatted once and shared.
    struct TEntry
    {
        quint64 Bits = 0;
        QString Text;
    };
    constexpr std::size_t CacheSize = 4096;
    thread_local std::vector<TEntry> cache(CacheSize);
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    TEntry& entry = cache[std::size_t((bits * 0x9E3779B97F4A7C15ULL) >> 52) % CacheSize];
    if (entry.Text.isNull() || entry.Bits != bits) {
        entry.Bits = bits;
        entry.Text = Shared(TKVRXmlUtils::FloatToText(value));
    }
    return entry.Text;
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

namespace {

// The attribute readers of the DOM and of the import's read tree: the same rules for both.
void ReadFloatAttribute(double& value, const QDomElement& element, const QString& name)
{
    TKVRXmlUtils::GetAttributeFloat(value, element, name);
}
void ReadFloatAttribute(double& value, const TXmlReadElement& element, const QString& name)
{
    GetXmlAttributeFloat(value, element, name);
}

template <class TElement> int IntOr(const TElement& element, const QString& name, int fallback)
{
    bool ok = false;
    const int value = element.attribute(name).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

template <class TElement> int IntStrict(const TElement& element, const QString& name)
{
    bool ok = false;
    const QString text = element.attribute(name).trimmed();
    const int value = text.toInt(&ok);
    if (!ok)
        throw environment::EConvertError(QStringLiteral("'%1' ist kein gültiger ganzzahliger Wert (%2)").arg(text.left(40), name));
    return value;
}

template <class TElement> double FloatAttr(const TElement& element, const QString& name)
{
    double value = 0.0;
    ReadFloatAttribute(value, element, name);
    if (!std::isfinite(value))
        throw environment::EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(name));
    return value;
}

template <class TElement> int RoundedIntOr(const TElement& element, const QString& name, int fallback)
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

} // namespace

int XmlIntOr(const QDomElement& element, const QString& name, int fallback)
{
    return IntOr(element, name, fallback);
}
int XmlIntOr(const TXmlReadElement& element, const QString& name, int fallback)
{
    return IntOr(element, name, fallback);
}
int XmlIntStrict(const QDomElement& element, const QString& name)
{
    return IntStrict(element, name);
}
int XmlIntStrict(const TXmlReadElement& element, const QString& name)
{
    return IntStrict(element, name);
}
double XmlFloatAttr(const QDomElement& element, const QString& name)
{
    return FloatAttr(element, name);
}
double XmlFloatAttr(const TXmlReadElement& element, const QString& name)
{
    return FloatAttr(element, name);
}
QString XmlText(const QDomElement& element, const QString& name)
{
    return element.attribute(name).left(MaxXmlTextLength);
}
QString XmlText(const TXmlReadElement& element, const QString& name)
{
    return element.attribute(name).left(MaxXmlTextLength);
}
int XmlRoundedIntOr(const QDomElement& element, const QString& name, int fallback)
{
    return RoundedIntOr(element, name, fallback);
}
int XmlRoundedIntOr(const TXmlReadElement& element, const QString& name, int fallback)
{
    return RoundedIntOr(element, name, fallback);
}

// --- the light document of the export ------------------------------------------------------------------

namespace {
int ExpectedAttributeCount(const QString& elementName);
} // namespace

void TXmlElement::SetAttribute(const QString& name, const QString& value)
{
    for (auto& [present, text] : FAttributes)
        if (present == name) {
            text = value;
            return;
        }
    if (FAttributes.empty())
        FAttributes.reserve(ExpectedAttributeCount(FName)); // growing one by one would copy them thrice
    FAttributes.emplace_back(name, value);
}

QString TXmlElement::Attribute(const QString& name) const
{
    for (const auto& [present, text] : FAttributes)
        if (present == name)
            return text;
    return {};
}

TXmlElement& TXmlElement::AddChild(const QString& name)
{
    return *FChildren.emplace_back(std::make_unique<TXmlElement>(name));
}

void TXmlElement::RemoveChildren(const QString& name)
{
    std::erase_if(FChildren, [&name](const std::unique_ptr<TXmlElement>& child) { return child->Name() == name; });
}

namespace {

// The text as UTF-8 at the end of out; the same bytes as QString::toUtf8. Most texts of a
// document are ASCII and are copied without the converter.
void AppendUtf8(QByteArray& out, QStringView text)
{
    const qsizetype size = text.size();
    const auto* data = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype i = 0; i < size; ++i)
        if (data[i] >= 0x80) {
            out += text.toUtf8();
            return;
        }
    const qsizetype at = out.size();
    out.resize(at + size);
    char* target = out.data() + at;
    for (qsizetype i = 0; i < size; ++i)
        target[i] = char(data[i]);
}

// The escapes of TKVRXmlUtils::ToText: an attribute value keeps no quote, line break or tab as it is.
// The text between two escaped characters goes over as one piece; a text without any (nearly
// every one) as a whole.
void AppendEscaped(QByteArray& out, const QString& text, bool attribute)
{
    // constData: utf16() copies a literal's text to end it with a null.
    const auto* data = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    qsizetype pending = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char* escape = nullptr;
        switch (data[i]) {
        case u'&':
            escape = "&amp;";
            break;
        case u'<':
            escape = "&lt;";
            break;
        case u'>':
            escape = "&gt;";
            break;
        case u'"':
            escape = attribute ? "&quot;" : nullptr;
            break;
        case u'\r':
            escape = "&#xd;";
            break;
        case u'\n':
            escape = attribute ? "&#xa;" : nullptr;
            break;
        case u'\t':
            escape = attribute ? "&#x9;" : nullptr;
            break;
        default:
            break;
        }
        if (!escape)
            continue;
        AppendUtf8(out, QStringView(data + pending, i - pending));
        out += escape;
        pending = i + 1;
    }
    AppendUtf8(out, QStringView(data + pending, size - pending));
}

// The attribute orders of the writer by element name: the plain one and those for a parent
// ("parent/name"), split once instead of joining the names for every element written.
struct TWriterOrders
{
    QHash<QString, QStringList> Plain;
    QHash<QString, QHash<QString, QStringList>> ByParent; // element name -> parent name -> order
    QHash<QString, int> MostAttributes;                    // element name -> longest of its orders
};

const TWriterOrders& WriterOrders()
{
    static const TWriterOrders orders = [] {
        xmldetail::SetDocumentAttributeOrders();
        TWriterOrders o;
        const QHash<QString, QStringList>& all = xmldetail::DocumentAttributeOrders();
        for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
            const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
            if (slash < 0)
                o.Plain.insert(it.key(), it.value());
            else
                o.ByParent[it.key().mid(slash + 1)].insert(it.key().left(slash), it.value());
            int& most = o.MostAttributes[slash < 0 ? it.key() : it.key().mid(slash + 1)];
            most = std::max(most, int(it.value().size()));
        }
        return o;
    }();
    return orders;
}

int ExpectedAttributeCount(const QString& elementName)
{
    return std::max(1, WriterOrders().MostAttributes.value(elementName, 4));
}

using TAttribute = std::pair<QString, QString>;

// The element's attributes in the order the document sets for it ("parent/name" before "name"),
// the others after them by name; the order in which TKVRXmlUtils::ToText writes those of a DOM.
// Into ordered, which the writer reuses for every element.
void OrderAttributes(const TXmlElement& element, const QString* parentName, std::vector<std::pair<int, const TAttribute*>>& ordered)
{
    const TWriterOrders& orders = WriterOrders();
    const QStringList* order = nullptr;
    if (parentName)
        if (const auto byParent = orders.ByParent.constFind(element.Name()); byParent != orders.ByParent.constEnd())
            if (const auto scoped = byParent->constFind(*parentName); scoped != byParent->constEnd())
                order = &*scoped;
    if (!order)
        if (const auto plain = orders.Plain.constFind(element.Name()); plain != orders.Plain.constEnd())
            order = &*plain;
    ordered.clear();
    bool sorted = true;
    for (const TAttribute& attribute : element.Attributes()) {
        // Names of an element are distinct: the rank in the order decides, the name for the others.
        const int rank = order ? int(order->indexOf(attribute.first)) : -1;
        ordered.emplace_back(rank < 0 ? INT_MAX : rank, &attribute);
        if (sorted && ordered.size() > 1) {
            const auto& before = ordered[ordered.size() - 2];
            sorted = before.first < ordered.back().first
                || (before.first == INT_MAX && ordered.back().first == INT_MAX && before.second->first < attribute.first);
        }
    }
    if (!sorted)
        std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second->first < b.second->first;
        });
}

// Moves the progress bar from where it stands to 100 as the document's elements are written.
class TTextSteps
{
public:
    TTextSteps(ICalcProgress& progress, const TXmlElement& root) : FProgress(progress), FFrom(progress.Progress())
    {
        FTotal = Count(root);
    }
    void Element()
    {
        // 4,096 elements are a few milliseconds of writing: often enough for the window's 100 ms.
        if ((++FWritten & 4095) == 0)
            FProgress.SetProgress(FFrom + int(qint64(100 - FFrom) * FWritten / std::max<qint64>(1, FTotal)));
    }

private:
    static qint64 Count(const TXmlElement& element)
    {
        qint64 n = 1;
        for (const auto& child : element.Children())
            n += Count(*child);
        return n;
    }
    ICalcProgress& FProgress;
    int FFrom;
    qint64 FTotal = 0;
    qint64 FWritten = 0;
};

// The element and everything below it; indented as TKVRXmlUtils::FormatDocument does: a line break
// and the level's blanks before each child element, and before the end tag of an element with
// child elements. The document is a few levels deep.
void AppendElement(QByteArray& out, const TXmlElement& element, const QString* parentName, bool indented, int depth,
                   std::vector<std::pair<int, const TAttribute*>>& scratch, TTextSteps* steps = nullptr)
{
    if (steps)
        steps->Element();
    out += '<';
    AppendUtf8(out, element.Name());
    OrderAttributes(element, parentName, scratch);
    for (const auto& [rank, attribute] : scratch) {
        out += ' ';
        AppendUtf8(out, attribute->first);
        out += "=\"";
        AppendEscaped(out, attribute->second, true);
        out += '"';
    }
    if (element.Children().empty() && !element.Text()) {
        out += "/>";
        return;
    }
    out += '>';
    if (element.Text())
        AppendEscaped(out, *element.Text(), false);
    if (!element.Children().empty()) {
        for (const auto& child : element.Children()) {
            if (indented) {
                out += '\n';
                out.append(qsizetype(2 * (depth + 1)), ' ');
            }
            AppendElement(out, *child, &element.Name(), indented, depth + 1, scratch, steps);
        }
        if (indented) {
            out += '\n';
            out.append(qsizetype(2 * depth), ' ');
        }
    }
    out += "</";
    AppendUtf8(out, element.Name());
    out += '>';
}

} // namespace

TXmlElement NewProjectTree()
{
    xmldetail::SetDocumentAttributeOrders();
    return TXmlElement(xmldetail::ProjectTag);
}

namespace {

QByteArray XmlText(const TXmlElement& projectElement, bool indented, TTextSteps* steps)
{
    xmldetail::SetDocumentAttributeOrders();
    QByteArray out;
    out.reserve(64 * 1024);
    out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    std::vector<std::pair<int, const TAttribute*>> scratch;
    AppendElement(out, projectElement, nullptr, indented, 0, scratch, steps);
    return out;
}

} // namespace

QByteArray ProjectXmlText(const TXmlElement& projectElement, bool indented)
{
    return XmlText(projectElement, indented, nullptr);
}

bool SaveProjectXml(const TXmlElement& projectElement, const QString& fileName, QString* errorText)
{
    // The text of a large project takes a while: it steps the shown progress on to its end.
    std::optional<TTextSteps> steps;
    if (ICalcProgress* progress = CalcProgress())
        steps.emplace(*progress, projectElement);
    QString reason;
    if (environment::WriteWholeFile(fileName, XmlText(projectElement, true, steps ? &*steps : nullptr), &reason))
        return true;
    environment::Log().Write(1, lkError, reason);
    if (errorText)
        *errorText = reason;
    return false;
}

void AppendToDom(QDomDocument& doc, QDomElement& target, const TXmlElement& source)
{
    for (const auto& [name, value] : source.Attributes())
        target.setAttribute(name, value);
    if (source.Text())
        target.appendChild(doc.createTextNode(*source.Text()));
    for (const auto& child : source.Children()) {
        QDomElement element = doc.createElement(child->Name());
        target.appendChild(element);
        AppendToDom(doc, element, *child);
    }
}

QDomDocument NewProjectDocument()
{
    xmldetail::SetDocumentAttributeOrders();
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

std::vector<std::pair<int, int>> ChangedElementXmlRefIds(const QSqlDatabase& db)
{
    // The stored ids first; the numbering then follows the rows as a plain "select LfdNr" gives them.
    QHash<int, QVariant> stored;
    {
        QSqlQuery q = ExecSql(db, QStringLiteral("select LfdNr, xmlRefId from Bauteil"));
        while (q.next())
            stored.insert(SafeVarToInt(q.value(0)), q.value(1));
    }
    QSqlQuery q = ExecSql(db, QStringLiteral("select LfdNr from Bauteil"));
    std::vector<std::pair<int, int>> changed;
    while (q.next()) {
        const int lfdNr = SafeVarToInt(q.value(0));
        const int id = TKVRXmlUtils::NextId();
        const QVariant present = stored.value(lfdNr);
        const int type = present.metaType().id();
        // Only an integer stays: a text or a float would be stored as an integer by the update.
        const bool same = (type == QMetaType::LongLong || type == QMetaType::Int) && present.toLongLong() == id;
        if (!same)
            changed.emplace_back(lfdNr, id);
    }
    return changed;
}

void WriteElementXmlRefIds(const QSqlDatabase& db, const std::vector<std::pair<int, int>>& rows)
{
    if (rows.empty())
        return;
    // The pairs as one bound JSON array: a statement per row cost more than SQLite's work for it.
    QByteArray pairs;
    pairs.reserve(qsizetype(rows.size()) * 16);
    pairs += '[';
    for (const auto& [lfdNr, id] : rows) {
        if (pairs.size() > 1)
            pairs += ',';
        pairs += '[';
        pairs += QByteArray::number(lfdNr);
        pairs += ',';
        pairs += QByteArray::number(id);
        pairs += ']';
    }
    pairs += ']';
    ExecSql(db,
            QStringLiteral("update Bauteil set xmlRefId = json_extract(j.value, '$[1]') from json_each(:Ids) as j "
                           "where Bauteil.LfdNr = json_extract(j.value, '$[0]')"),
            {{"Ids", QString::fromLatin1(pairs)}});
}

int GetElementXmlRefId(const QSqlDatabase& db, int gebaeudeNr, int raumNr, int bauteilNr)
{
    const QVariant v = ScalarSql(db, QStringLiteral("select xmlRefId from Bauteil where GebaeudeNr = :Geb and RaumNr = :Raum "
                                                    "and BauteilNr = :Nr"),
                                 {{"Geb", gebaeudeNr}, {"Raum", raumNr}, {"Nr", bauteilNr}});
    return v.isNull() ? -1 : SafeVarToInt(v);
}

} // namespace calc
