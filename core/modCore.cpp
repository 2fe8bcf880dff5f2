/*
 * Implements the shared behaviour of model objects: identity, descriptions, change tracking,
 * copying, mementos, persistence and the walk through parents and owners. A description setter
 * stores the text and reports it through PropertyChanged to the virtual DoPropertyChanged, where
 * TModelCore marks itself modified and renews its edit stamp. Load, Save and their relatives hand
 * the work to the data-access object, which has to be set before they are called. The parent chain
 * supplies paths and depth, while the owner chain carries change notices up to the topmost owner.
 */
#include "modCore.h"

#include "dalObject.h"
#include "modList.h"
#include "modMemento.h"

#include <algorithm>

namespace core {

namespace {
QString InvalidReferenceText()
{
    return QStringLiteral("Übergabe erfolgte mit einer ungültigen Objektreferenz!");
}

// Bounds the walk in GetDepth, so it ends even if the parents form a loop; deeper objects report
// 10.
constexpr int MaxDepth = 10;
} // namespace

// ---------------------------------------------------------------------------------------------
// TModelStamp

TModelStamp TModelStamp::Now()
{
    TModelStamp stamp;
    // Only the clock reading is kept here; the conversion to local time waits until Value is
    // called, which keeps stamping a new object cheap.
    stamp.FTakenMSecs = QDateTime::currentMSecsSinceEpoch();
    stamp.FTaken = true;
    return stamp;
}

QDateTime TModelStamp::Value() const
{
    // QDateTime::currentDateTime() is this conversion of the same clock reading.
    return FTaken ? QDateTime::fromMSecsSinceEpoch(FTakenMSecs, Qt::LocalTime) : FValue;
}

// ---------------------------------------------------------------------------------------------
// TModGuid

TGuid TModGuid::FromString(const QString& text)
{
    // Empty and unparsable text both end as the null GUID, so a caller cannot tell a bad text from
    // a missing one.
    if (text.isEmpty())
        return NullGUID();
    return TGuid::Parse(text).value_or(NullGUID());
}

TGuid TModGuid::GetModelUUIDOrNull(const TModelBase* model)
{
    return model ? model->GetUUID() : NullGUID();
}

int TModGuid::GetModelIDOrNone(const TModelBase* model)
{
    // Reinitialize also sets the ID to -1, so this result alone does not prove that the model was
    // null.
    return model ? model->GetID() : -1;
}

// ---------------------------------------------------------------------------------------------
// TModelBase

TModelBase::~TModelBase()
{
    // Leave every list that still refers to this object before it is gone.
    std::vector<TModelListLink*> holders;
    // Looping over a swapped-out local keeps the iteration valid even if ForgetObject calls back
    // into DetachHolder, which then finds FHolders empty and does nothing.
    holders.swap(FHolders);
    for (TModelListLink* holder : holders)
        holder->ForgetObject(this);
}

void TModelBase::DetachHolder(TModelListLink* list)
{
    // Takes out one entry per call, so a list recorded twice stays recorded once; an unknown list
    // is ignored.
    const auto it = std::find(FHolders.begin(), FHolders.end(), list);
    if (it != FHolders.end())
        FHolders.erase(it);
}

QString TModelBase::GetVersion() const
{
    return QStringLiteral("0.01");
}

QString TModelBase::GetCaption() const
{
    // Both texts are filled in by one arg call, so a "%2" inside a description is not replaced.
    // "P1" and "Pump" give "P1 / Pump"; two empty texts still give " / ".
    return QStringLiteral("%1 / %2").arg(FShortDescription, FLongDescription);
}

namespace {
// Stores Text when it differs and then reports the change.
void SetDescription(TModelBase& self, QString& field, const QString& text, const QString& propName)
{
    // Setting an equal text must not count as a change, or the object would be marked modified for
    // nothing.
    if (field == text)
        return;
    // Stored before the report, so a handler that reads the object back already sees the new text.
    field = text;
    self.PropertyChanged(&self, propName, text);
}
} // namespace

void TModelBase::SetShortDescription(const QString& text)
{
    SetDescription(*this, FShortDescription, text, QStringLiteral("ShortDescription"));
}

void TModelBase::SetLongDescription(const QString& text)
{
    SetDescription(*this, FLongDescription, text, QStringLiteral("LongDescription"));
}

void TModelBase::SetInfoDescription(const QString& text)
{
    SetDescription(*this, FInfoDescription, text, QStringLiteral("InfoDescription"));
}

void TModelBase::DoPropertyChanged(TModelBase*, const QString&, const QVariant&) {}

bool TModelBase::Copy(const TModelBase* source)
{
    // Thrown outside the try block below, so a null source reaches the caller as an exception and
    // not as false.
    if (!source)
        throw EModelCopyException(typeid(*this), InvalidReferenceText(), 0);
    try {
        // The UUID is left out: the target takes over the source's ID and number but keeps its own
        // identity. The descriptions go in without PropertyChanged, so copying is not reported as
        // an edit.
        FID = source->FID;
        FSN = source->FSN;
        AssignDescriptions(source->FShortDescription, source->FLongDescription, source->FInfoDescription);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Leaves ID and descriptions as they are; Reinitialize is the call that resets those.
bool TModelBase::Clear()
{
    return true;
}

void TModelBase::RestoreFromMemento(TModelMemento* memento)
{
    if (!memento)
        throw EModelCastException(QStringLiteral("%1.RestoreFromMemento(nil)").arg(ClassNameOf(this)));
    memento->GetMemento(this);
}

std::unique_ptr<TModelMemento> TModelBase::CreateMemento()
{
    auto memento = std::make_unique<TModelBaseMemento>();
    memento->SetMemento(this);
    return memento;
}

void TModelBase::SetID(int value)
{
    if (FID != value)
        FID = value;
}

void TModelBase::SetSN(int value)
{
    if (FSN != value)
        FSN = value;
}

void TModelBase::PropertyChanged(TModelBase* sender, const QString& propName, const QVariant& value)
{
    // A report without a sender or a property name is dropped silently.
    if (sender && !propName.isEmpty())
        DoPropertyChanged(sender, propName, value);
}

void TModelBase::AssignDescriptions(const QString& shortText, const QString& longText, const QString& infoText)
{
    FShortDescription = shortText;
    FLongDescription = longText;
    FInfoDescription = infoText;
}

void TModelBase::RaiseInvalidClass(const char* operation, const TModelBase* other) const
{
    throw EModelCastException(QStringLiteral("Invalid ClassType %1.%2(%3)")
                                  .arg(ClassNameOf(this), QLatin1String(operation), ClassNameOf(other)));
}

// ---------------------------------------------------------------------------------------------
// Memento checks shared by TModelCore and TModelProperty: a memento of the object's own class.

namespace {
template <class TMemento>
void RestoreCheckedMemento(TModelBase& self, TModelMemento* memento)
{
    // The cast accepts classes derived from TMemento as well, and it yields null for a null
    // memento, which is therefore refused here too.
    if (!dynamic_cast<TMemento*>(memento))
        throw EModelCastException(QStringLiteral("Invalid ClassType %1.RestoreFromMemento(%2)")
                                      .arg(ClassNameOf(&self), ClassNameOf(memento)));
    memento->GetMemento(&self);
}

template <class TMemento>
std::unique_ptr<TModelMemento> CreateMementoOf(TModelBase& self)
{
    auto memento = std::make_unique<TMemento>();
    // The state is taken at once, so later changes to the object call for a new memento.
    memento->SetMemento(&self);
    return memento;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// TModelProperty

bool TModelProperty::Copy(const TModelBase* source)
{
    const bool result = TModelBase::Copy(source);
    return CopyOwnFields<TModelProperty>(source, result, [](const TModelProperty&) {});
}

void TModelProperty::RestoreFromMemento(TModelMemento* memento)
{
    RestoreCheckedMemento<TModelPropertyMemento>(*this, memento);
}

std::unique_ptr<TModelMemento> TModelProperty::CreateMemento()
{
    return CreateMementoOf<TModelPropertyMemento>(*this);
}

// ---------------------------------------------------------------------------------------------
// TModelCore

TModelCore::TModelCore() : TModelCore(nullptr, nullptr) {}

// FStampEdit is initialised from FStampCreate, so FStampCreate must stay declared before it in the
// class. Equal stamps mean that no edit has been stamped yet.
TModelCore::TModelCore(TModelCore* parent, TModelCore* owner)
    : FOwner(owner)
    , FParent(parent)
    , FReports(std::make_unique<TReportList>())
    , FStampCreate(TModelStamp::Now())
    , FStampEdit(FStampCreate)
{
    // A fresh UUID per construction is what keeps clones distinct from their source, as Copy does
    // not transfer it.
    SetUUID(TModGuid::NewGUID());
}

TModelCore::~TModelCore() = default;

// SetShortDescription("P1") on a new object ends here with "ShortDescription" as the last changed
// property. SetID, SetSN, SetOId and SetSortNum do not report, so they leave the modified flag
// alone.
void TModelCore::DoPropertyChanged(TModelBase*, const QString& propName, const QVariant&)
{
    FModified = true;
    FLastChangedProperty = propName;
    FStampEdit = TModelStamp::Now();
}

bool TModelCore::Copy(const TModelBase* source)
{
    // Parent and owner are not part of the copy; the target stays where it is in the model.
    const bool result = TModelBase::Copy(source);
    return CopyOwnFields<TModelCore>(source, result, [this](const TModelCore& s) {
        FOId = s.FOId;
        FSortNum = s.FSortNum;
        FPersistState = s.FPersistState;
        // Written directly and not through SetDAL, which ignores null; a source without a
        // data-access object therefore leaves the target without one.
        FDAL = s.GetDAL();
        FStampCreate = s.FStampCreate;
        FStampEdit = s.FStampEdit;
        FModified = false;
        FLastChangedProperty.clear();
        // Reports and children are not taken from the source, and those the target had are
        // dropped, as they belonged to its former content.
        FReports->Clear();
        if (FChildren)
            FChildren->Clear();
    });
}

bool TModelCore::Clear()
{
    TModelBase::Clear();
    // The result depends on the reports alone. Children, descriptions and stamps survive a Clear.
    return ClearReports();
}

void TModelCore::RestoreFromMemento(TModelMemento* memento)
{
    RestoreCheckedMemento<TModelCoreMemento>(*this, memento);
}

std::unique_ptr<TModelMemento> TModelCore::CreateMemento()
{
    return CreateMementoOf<TModelCoreMemento>(*this);
}

// Persistence: the DAL object does the work; PersistState records what ran.

template <class F>
bool TModelCore::CallDAL(F operation)
{
    // Raised before the operation runs, so the callers below leave FPersistState unchanged when no
    // data-access object is set.
    if (!FDAL)
        throw EModelDALNotExistsException(typeid(*this), GetDebugText(), 0);
    return operation(*FDAL);
}

bool TModelCore::Load()
{
    const bool result = CallDAL([this](TDalObject& dal) { return dal.Load(this); });
    // Set whatever the result was: the state tells which operation ran last, not that it
    // succeeded. An exception skips this line. Delete, Save and Insert follow the same rule.
    FPersistState = psLoad;
    return result;
}

bool TModelCore::Delete()
{
    const bool result = CallDAL([this](TDalObject& dal) { return dal.Delete(this); });
    FPersistState = psDelete;
    return result;
}

bool TModelCore::Save()
{
    const bool result = CallDAL([this](TDalObject& dal) { return dal.Save(this); });
    FPersistState = psSave;
    return result;
}

bool TModelCore::Insert()
{
    const bool result = CallDAL([this](TDalObject& dal) { return dal.Insert(this); });
    FPersistState = psInsert;
    return result;
}

bool TModelCore::InsertVariant()
{
    const bool result = CallDAL([this](TDalObject& dal) { return dal.InsertVariant(this); });
    // Unlike Insert, a failed variant falls back to psNone, so here psInsert does mean success.
    FPersistState = result ? psInsert : psNone;
    return result;
}

int TModelCore::NewID()
{
    int id = 0;
    // CallDAL expects a bool, hence the fixed true; the number itself leaves through the captured
    // id. It is returned but not stored in this object.
    CallDAL([this, &id](TDalObject& dal) {
        id = dal.NewID(this);
        return true;
    });
    return id;
}

template <class F>
bool TModelCore::CallReferenceDAL(TModelReference* reference, F operation)
{
    // A missing data-access object and a null reference raise the same exception. The reference
    // operations below share this check and, unlike Load or Save, do not touch FPersistState.
    if (!FDAL || !reference)
        throw EDalCoreException(
            QStringLiteral("Kein Datenobjekt (DAL) für %1 zugewiesen oder Übergabeparameter = nil!").arg(ClassNameOf(this)));
    return operation(*FDAL);
}

bool TModelCore::LoadReference(TModelReference* reference)
{
    return CallReferenceDAL(reference, [&](TDalObject& dal) { return dal.LoadReference(this, reference); });
}

bool TModelCore::DeleteReference(TModelReference* reference)
{
    return CallReferenceDAL(reference, [&](TDalObject& dal) { return dal.DeleteReference(this, reference); });
}

bool TModelCore::SaveReference(TModelReference* reference)
{
    return CallReferenceDAL(reference, [&](TDalObject& dal) { return dal.SaveReference(this, reference); });
}

bool TModelCore::InsertReference(TModelReference* reference)
{
    return CallReferenceDAL(reference, [&](TDalObject& dal) { return dal.InsertReference(this, reference); });
}

bool TModelCore::InsertReferenceVariant(TModelReference* reference)
{
    return CallReferenceDAL(reference,
                            [&](TDalObject& dal) { return dal.InsertReferenceVariant(this, reference); });
}

// Does nothing at this level and reports success, as does InsertObject.
bool TModelCore::DeleteObject()
{
    return true;
}

bool TModelCore::InsertObject()
{
    return true;
}

// Only rejects a null sender. The false for a valid one means that nothing was deleted by this
// check.
bool TModelCore::CheckDeleteReferenceSender(TModelCore* sender)
{
    if (!sender)
        throw EModelNullReferenceException(typeid(*this),
                                           QStringLiteral("%1.DeleteReference(Sender = nil)").arg(ClassNameOf(this)), 0);
    return false;
}

bool TModelCore::CheckInsertReferenceSender(TModelCore* sender)
{
    if (!sender)
        throw EModelNullReferenceException(typeid(*this),
                                           QStringLiteral("%1.InsertReference(Sender = nil)").arg(ClassNameOf(this)), 0);
    return false;
}

bool TModelCore::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    if (FParent && FOwner)
        return true;
    // False is reached only if the passed function returns; one that throws ends the caller's
    // operation as well.
    exceptionClass(QStringLiteral("%1.Parent = nil or %1.Owner = nil").arg(ClassNameOf(this)));
    return false;
}

bool TModelCore::DeleteFromList(TModelCoreList& list)
{
    // The result is not used: a missing parent or owner stops the removal only through an
    // exception.
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    return list.Remove(this) >= 0;
}

bool TModelCore::InsertIntoList(TModelCoreList& list)
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    // Duplicates are recognised by GUID, so another object with the same UUID also blocks the
    // insertion, and the list stays unchanged.
    if (list.ContainsGUID(GetUUID()))
        return false;
    list.Adopt(this);
    return true;
}

// The factory builds the object under the new parent and owner, and the virtual Copy then fills
// it. The caller owns the result. Copy's return value is not passed on, and the UUID stays the one
// the clone got when constructed.
std::unique_ptr<TModelCore> TModelCore::Clone(TModelCoreClass modelClass, TModelCore* parent, TModelCore* owner)
{
    std::unique_ptr<TModelCore> clone = modelClass(parent, owner);
    clone->Copy(this);
    return clone;
}

void TModelCore::Reinitialize()
{
    // With a new UUID the object no longer matches its former self in IsSameGUID. Parent, owner
    // and data-access object are kept.
    SetUUID(TModGuid::NewGUID());
    SetID(-1);
    SetSN(0);
    FOId = -1;
    FSortNum = -1;
    // Bypasses the setters, which would mark the object modified and renew its edit stamp.
    AssignDescriptions(QString(), QString(), QString());
    FModified = false;
    FLastChangedProperty.clear();
    FPersistState = psNone;
    FStampCreate = TModelStamp::Now();
    FStampEdit = FStampCreate;
    FReports->Clear();
    if (FChildren)
        FChildren->Clear();
    // Comes last, so the reset is already complete if this check raises an exception.
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
}

void TModelCore::UpdateSortNumbers() {}

QString TModelCore::GetDebugText() const
{
    // The value after "SN" is the record key, as the format always printed it.
    return QStringLiteral("%1UUID(%2)%1ID(%3)%1SN(%4)%1SDS(%5)%1DS(%6)")
        .arg(QStringLiteral("|"), GetUUID().ToString(), QString::number(GetID()), QString::number(FOId),
             GetShortDescription(), GetLongDescription());
}

void TModelCore::SetDAL(TDalObject* dal)
{
    // Null is ignored, so a data-access object can be exchanged here but not removed.
    if (dal && dal != FDAL)
        FDAL = dal;
}

void TModelCore::OnModelChange(TModelCore*, TModelBase*, bool) {}

QString TModelCore::GetOwnerLongDescription() const
{
    return FOwner ? FOwner->GetLongDescription() : QString();
}

QString TModelCore::GetOwnerShortDescription() const
{
    return FOwner ? FOwner->GetShortDescription() : QString();
}

QString TModelCore::GetParentLongDescription() const
{
    return FParent ? FParent->GetLongDescription() : QString();
}

QString TModelCore::GetParentShortDescription() const
{
    return FParent ? FParent->GetShortDescription() : QString();
}

// Starts at the parent, so the object itself is not in the path. With mode 2 and separator "/", a
// parent "B" without a long text under a root "A" / "Plant" gives "B", then "/B", then "Plant/B"
// and finally "A - Plant/B".
QString TModelCore::GetPath(int levels, const QString& separator, int mode) const
{
    QString result;
    int visited = 0;
    for (const TModelCore* ancestor = FParent; ancestor && visited < levels; ancestor = ancestor->FParent, ++visited) {
        const QString s = ancestor->GetShortDescription();
        const QString l = mode == 2 ? ancestor->GetLongDescription() : QString();
        // A nameless ancestor adds no separator but still uses up one of the levels.
        if (s.isEmpty() && l.isEmpty())
            continue;
        if (!result.isEmpty())
            result.prepend(separator);
        if (!l.isEmpty())
            result.prepend(l);
        if (!s.isEmpty())
            result.prepend(l.isEmpty() ? s : s + QStringLiteral(" - "));
    }
    return result;
}

int TModelCore::GetDepth() const
{
    int depth = 0;
    // An object without a parent has depth 0, its child 1.
    for (const TModelCore* p = FParent; p && depth < MaxDepth; p = p->FParent)
        ++depth;
    return depth;
}

bool TModelCore::IsSameGUID(const TModelBase* other) const
{
    return other && TModGuid::IsEqual(GetUUID(), other->GetUUID());
}

void TModelCore::SetOId(int value)
{
    if (FOId != value)
        FOId = value;
}

void TModelCore::SetSortNum(int value)
{
    if (FSortNum != value)
        FSortNum = value;
}

void TModelCore::SetStampCreate(const QDateTime& value)
{
    if (GetStampCreate() != value)
        FStampCreate = TModelStamp(value);
}

void TModelCore::SetStampEdit(const QDateTime& value)
{
    if (GetStampEdit() != value)
        FStampEdit = TModelStamp(value);
}

TModelCoreList* TModelCore::GetChildren()
{
    // Created on first request; HasChildren answers without creating the list.
    if (!FChildren)
        FChildren = std::make_unique<TModelCoreList>(false, false);
    return FChildren.get();
}

bool TModelCore::HasChildren() const
{
    return FChildren && FChildren->Count() > 0;
}

bool TModelCore::ClearReports()
{
    if (!FReports)
        return false;
    FReports->Clear();
    return true;
}

// Appends a counter from 2 until the name is free: with "Pump" and "Pump(2)" in the list, "Pump"
// becomes "Pump(3)". An object that is itself in the list counts too, so its own current text is
// taken. A null or empty list leaves the name unchanged.
void TModelCore::SetUniqueLongDescription(const TModelCoreList* list, const QString& name)
{
    const auto taken = [list](const QString& candidate) {
        for (int i = 0; i < list->Count(); ++i) {
            const TModelCore* item = list->GetItem(i);
            if (item && item->GetLongDescription() == candidate)
                return true;
        }
        return false;
    };
    QString candidate = name;
    if (list && list->Count() > 0)
        for (int counter = 2; taken(candidate); ++counter)
            candidate = QStringLiteral("%1(%2)").arg(name).arg(counter);
    // Goes through the setter, so a name that differs from the current one is reported as a
    // change.
    SetLongDescription(candidate);
}

// For an object whose owner chain is Y, then Z, a notice to Y moves on to Z, which receives
// OnModelChange with itself as the sender. If the first target has no owner, the sender is the
// calling object. No depth limit applies, so owners must not form a loop.
void TModelCore::NotifyModelChange(TModelCore* target, TModelBase* obj, bool flag)
{
    if (!target || !obj || !flag)
        return;
    // Each owner hands the notice on as its own; the topmost one receives it.
    if (TModelCore* owner = target->GetOwner())
        owner->NotifyModelChange(owner, obj, flag);
    else
        target->OnModelChange(this, obj, flag);
}

} // namespace core
