#include "modVirCore.h"

#include "CalcEnvironment.h"
#include "modVirProject.h"

#include "logger.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace calc {

TModelVirCore::TModelVirCore(TModelVirProject* project) : Project(project), FGuid(TGuid::NewGuid())
{
    // The subclass's GuidChanging cannot run yet; with no project set it would do nothing anyway.
}

TModelVirCore::~TModelVirCore() = default;

void SaveCalculated(TModelVirCore& object)
{
    if (!object.Save(false))
        throw ERowNotSaved("Zeile nicht gespeichert: " + object.Name.toStdString());
}

bool InsertOrStop(TModelVirCore& object, const char* sequence)
{
    if (object.Insert())
        return true;
    CalcLog(2, environment::lkError, QString::fromUtf8(sequence) + QStringLiteral(" abgebrochen bei ") + object.Name);
    return false;
}

void TModelVirCore::SetGuid(const TGuid& guid)
{
    GuidChanging(guid);
    FGuid = guid;
}

void TModelVirCore::JoinProjectList(TModelVirCoreList TModelVirProject::*list)
{
    FProjectList = list;
    if (Project)
        (Project->*list).Add(this);
}

void TModelVirCore::GuidChanging(const TGuid& newGuid)
{
    if (Project && FProjectList)
        (Project->*FProjectList).Rekey(this, newGuid);
}

void TModelVirCore::MakeUniqueName(const TModelVirCoreList& list, const QString& baseName)
{
    if (list.Count() == 0) {
        Name = baseName;
        return;
    }
    // Mostly the base name is free: one scan without gathering anything.
    if (std::none_of(list.begin(), list.end(), [&](const TModelVirCore* o) { return o && o->Name == baseName; })) {
        Name = baseName;
        return;
    }
    // The names are gathered once: a scan per candidate made each new object of a long list (an
    // import's circuits, all named alike) cost the list's length times the candidates tried.
    QSet<QString> taken;
    taken.reserve(list.Count());
    for (const TModelVirCore* o : list)
        if (o)
            taken.insert(o->Name);
    QString candidate = baseName;
    for (int n = 2; taken.contains(candidate); ++n)
        candidate = baseName + QStringLiteral("(%1)").arg(n);
    Name = candidate;
}

bool TModelVirCore::LoadByGuid(const TGuid&)
{
    return true;
}

unsigned char TModelVirCore::Check()
{
    State = stOk;
    LastMessageText.clear();
    AwaitsCalculation = false;
    FMessages.Clear();
    return State;
}

void TModelVirCore::Assign(const TModelVirCore& source)
{
    Project = source.Project;
    Number = source.Number;
    Name = source.Name;
    State = source.State;
    XmlId = source.XmlId;
    LastMessageText.clear();
}

void TModelVirCore::NewIdentity()
{
    SetGuid(TGuid::NewGuid());
    Name.clear();
    LastMessageText.clear();
}

void TModelVirCore::AddFinding(unsigned char state, const QString& shortText, const QString& message,
                               unsigned char kind, int page)
{
    State = state;
    LastMessageText = shortText;
    if (!message.isEmpty())
        FMessages.Add(TMeldung::CreateWithPage(message, kind, page));
}

void TModelVirCore::KeepCalculationFindings()
{
    FKeptFindings.clear();
    for (int i = 0; i < FMessages.Count(); ++i) {
        const TMeldung* m = FMessages.GetItem(i);
        const TModelVirCore* target = m->GetTarget();
        if (!target || target == this) {
            FKeptFindings.push_back({m->GetText(), m->GetKind(), m->GetPage(), nullptr, {}});
            continue;
        }
        // A link is kept by what finds its object again; one that cannot be found again would
        // outlive its object.
        if (target->FProjectList && target->Project == Project)
            FKeptFindings.push_back({m->GetText(), m->GetKind(), m->GetPage(), target->FProjectList, target->GetGuid()});
    }
    FKeptState = State == stNotChecked ? static_cast<unsigned char>(stOk) : State;
    FKeptShortText = LastMessageText;
    FFindingsKept = true;
}

void TModelVirCore::KeepCalculationMessages()
{
    KeepCalculationFindings();
    FKeptState = stOk;
    FKeptShortText.clear();
}

void TModelVirCore::ForgetCalculationFindings()
{
    FFindingsKept = false;
    FKeptState = stOk;
    FKeptShortText.clear();
    FKeptFindings.clear();
}

namespace {

// The project's lists a kept finding's link is found again in, by the name the file stores.
struct TLinkList
{
    const char* Name;
    TModelVirCoreList TModelVirProject::*List;
};
constexpr TLinkList LinkLists[] = {{"Buildings", &TModelVirProject::Buildings}, {"Circuits", &TModelVirProject::Circuits},
                                   {"Plants", &TModelVirProject::Plants},       {"Rooms", &TModelVirProject::Rooms},
                                   {"Radiators", &TModelVirProject::Radiators}, {"RenovationPresets", &TModelVirProject::RenovationPresets}};

} // namespace

QJsonObject TModelVirCore::KeptFindingsToJson() const
{
    if (!FFindingsKept)
        return {};
    QJsonArray findings;
    for (const TKeptFinding& kept : FKeptFindings) {
        QJsonArray finding{kept.Text, kept.Kind, kept.Page};
        for (const TLinkList& link : LinkLists)
            if (kept.TargetList && link.List == kept.TargetList)
                finding << QLatin1String(link.Name) << kept.Target.ToString();
        findings.append(finding);
    }
    return {{QStringLiteral("state"), FKeptState}, {QStringLiteral("short"), FKeptShortText},
            {QStringLiteral("messages"), findings}};
}

void TModelVirCore::RestoreCalculationFindings(const QJsonObject& stored)
{
    ForgetCalculationFindings();
    const int state = stored.value(QStringLiteral("state")).toInt();
    // What no calculation can have left (an unknown state) is no outcome: the checks tell the state.
    if (state < stOk || state > stError)
        return;
    FKeptState = static_cast<unsigned char>(state);
    FKeptShortText = stored.value(QStringLiteral("short")).toString();
    AddRestoredMessages(stored);
}

void TModelVirCore::AddRestoredMessages(const QJsonObject& stored)
{
    for (const QJsonValue& finding : stored.value(QStringLiteral("messages")).toArray()) {
        const QJsonArray parts = finding.toArray();
        if (parts.size() < 3 || !parts[0].isString())
            continue;
        TKeptFinding kept{parts[0].toString(), static_cast<unsigned char>(parts[1].toInt()), parts[2].toInt(), nullptr, {}};
        // A link the file names in a way this program does not know is no link: the message is
        // dropped rather than told without the object it is about.
        if (parts.size() == 5) {
            bool ok = false;
            kept.Target = TGuid::FromString(parts[4].toString(), &ok);
            for (const TLinkList& link : LinkLists)
                if (ok && parts[3].toString() == QLatin1String(link.Name))
                    kept.TargetList = link.List;
            if (!kept.TargetList)
                continue;
        } else if (parts.size() != 3) {
            continue;
        }
        FKeptFindings.push_back(kept);
    }
    FFindingsKept = true;
    // Listed at once, as a check lists them: a page, a refusal or the log that reads the lists of a
    // project just opened, before anything checked its objects, tells what the run left.
    TellKeptMessages();
}

void TModelVirCore::TellCalculationFindings()
{
    if (!FFindingsKept)
        return;
    // The short text is the worst finding's: a kept error is not told in a check's warning words.
    if (LastMessageText.isEmpty() || (FKeptState > State && !FKeptShortText.isEmpty()))
        LastMessageText = FKeptShortText;
    State = std::max(State, FKeptState);
    TellKeptMessages();
}

void TModelVirCore::TellKeptMessages()
{
    for (const TKeptFinding& kept : FKeptFindings) {
        bool present = false;
        for (int i = 0; i < FMessages.Count() && !present; ++i)
            present = FMessages.GetItem(i)->GetText() == kept.Text;
        if (present)
            continue;
        if (!kept.TargetList) {
            FMessages.Add(TMeldung::CreateWithPage(kept.Text, kept.Kind, kept.Page));
        } else if (TModelVirCore* target = Project ? (Project->*kept.TargetList).FindByGuid(kept.Target) : nullptr) {
            FMessages.Add(TMeldung::CreateForObjectWithPage(target, kept.Text, kept.Kind, kept.Page));
        }
    }
}

TModelVirCoreList::TModelVirCoreList(bool ownsObjects, bool indexed) : FOwnsObjects(ownsObjects), FIndexed(indexed)
{
}

TModelVirCoreList::~TModelVirCoreList()
{
    Clear();
}

void TModelVirCoreList::Clear()
{
    // Take the items out first: a destructor may look at the list it is in.
    std::vector<TModelVirCore*> items;
    items.swap(FItems);
    FIndex.clear();
    PositionsMoved();
    if (FOwnsObjects)
        for (TModelVirCore* o : items)
            delete o;
}

int TModelVirCoreList::Add(TModelVirCore* obj)
{
    if (FIndexed && obj)
        FIndex.insert(Key(obj->GetGuid()), obj);
    FItems.push_back(obj);
    if (FPositionsKept && !FPositions.contains(obj)) // a second entry of the same object keeps the first position
        FPositions.insert(obj, Count() - 1);
    return Count() - 1;
}

void TModelVirCoreList::InsertAt(int position, TModelVirCore* obj)
{
    position = std::clamp(position, 0, Count());
    if (FIndexed && obj)
        FIndex.insert(Key(obj->GetGuid()), obj);
    FItems.insert(FItems.begin() + position, obj);
    PositionsMoved();
}

TModelVirCore* TModelVirCoreList::GetItem(int position) const
{
    if (position < 0 || position >= Count())
        return nullptr;
    return FItems[static_cast<size_t>(position)];
}

int TModelVirCoreList::IndexOf(const TModelVirCore* obj) const
{
    // A short list, or one whose items move between look-ups (a removal each), is searched.
    constexpr int ShortList = 16;
    constexpr int LookUpsBeforePositions = 8;
    if (!FPositionsKept && (Count() <= ShortList || ++FLookUps < LookUpsBeforePositions)) {
        auto it = std::find(FItems.begin(), FItems.end(), obj);
        return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
    }
    if (!FPositionsKept) {
        FPositions.clear();
        FPositions.reserve(Count());
        for (int i = Count() - 1; i >= 0; --i)
            FPositions.insert(FItems[static_cast<size_t>(i)], i); // the first position stays
        FPositionsKept = true;
    }
    return FPositions.value(obj, -1);
}

void TModelVirCoreList::PositionsMoved()
{
    FPositionsKept = false;
    FLookUps = 0;
    FPositions.clear();
}

int TModelVirCoreList::Remove(TModelVirCore* obj)
{
    const int position = IndexOf(obj);
    if (position < 0)
        return -1;
    Extract(obj);
    if (FOwnsObjects)
        delete obj;
    return position;
}

TModelVirCore* TModelVirCoreList::Extract(TModelVirCore* obj)
{
    const int position = IndexOf(obj);
    if (position < 0)
        return nullptr;
    if (FIndexed) {
        auto it = FIndex.find(Key(obj->GetGuid()));
        if (it != FIndex.end() && it.value() == obj)
            FIndex.erase(it);
    }
    FItems.erase(FItems.begin() + position);
    PositionsMoved();
    return obj;
}

TModelVirCore* TModelVirCoreList::FindByGuid(const TGuid& guid) const
{
    if (FIndexed)
        return FIndex.value(Key(guid), nullptr);
    for (TModelVirCore* o : FItems)
        if (o && o->GetGuid() == guid)
            return o;
    return nullptr;
}

TModelVirCore* TModelVirCoreList::First() const
{
    return FItems.empty() ? nullptr : FItems.front();
}

TModelVirCore* TModelVirCoreList::Last() const
{
    return FItems.empty() ? nullptr : FItems.back();
}

void TModelVirCoreList::Rekey(TModelVirCore* obj, const TGuid& newGuid)
{
    if (!FIndexed || !obj)
        return;
    auto it = FIndex.find(Key(obj->GetGuid()));
    if (it != FIndex.end() && it.value() == obj)
        FIndex.erase(it);
    FIndex.insert(Key(newGuid), obj);
}

QString PressureUnitToText(int unit)
{
    switch (unit) {
    case 1: return QStringLiteral("mbar");
    case 2: return QStringLiteral("m");
    case 3: return QStringLiteral("kPa");
    case 4: return QStringLiteral("Pa");
    default: return QStringLiteral("unknown");
    }
}

int PressureUnitFromText(const QString& text)
{
    if (text == QLatin1String("mbar"))
        return 1;
    if (text == QLatin1String("m") || text == QLatin1String("meter"))
        return 2;
    if (text == QLatin1String("kPa"))
        return 3;
    if (text == QLatin1String("Pa"))
        return 4;
    return 0;
}

} // namespace calc
