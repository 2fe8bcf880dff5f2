#pragma once

// The two base classes of every object of the generic model: TModelBase (identity, descriptions,
// change notification, copy, mementos) and TModelCore (parent and owner links, keys, time stamps,
// reports and persistence through a data-access object). Also the GUID helper TModGuid and the
// base of application properties, TModelProperty.

#include "Guid.h"
#include "modException.h"
#include "modReport.h"
#include "modUtils.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

namespace core {

using TGuid = environment::TGuid;

class TModelBase;
class TModelCore;
class TModelCoreList;
class TModelMemento;
class TModelReference;
class TDalObject;

/// GUID operations of the model; the null GUID is all 0xAA bytes.
class TModGuid {
public:
    TModGuid() = delete;

    static TGuid NullGUID() { return TGuid::Null(); }
    static bool IsEqual(const TGuid& a, const TGuid& b) { return a == b; }
    /// Empty text and text that is no GUID give the null GUID.
    static TGuid FromString(const QString& text);
    static bool IsNull(const TGuid& guid) { return IsEqual(guid, NullGUID()); }
    static TGuid NewGUID() { return TGuid::NewGuid(); }
    /// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
    static QString ToString(const TGuid& guid) { return guid.ToString(); }

    /// The object's UUID, or the null GUID for no object.
    static TGuid GetModelUUIDOrNull(const TModelBase* model);
    /// The object's ID, or -1 for no object.
    static int GetModelIDOrNone(const TModelBase* model);
};

/// When an object was made or last edited, as local time. Taking the local time checks the time-zone
/// file every time, and catalogue objects are made and edited by the dozen at every project open; so
/// a stamp taken now keeps the clock's UTC milliseconds and turns them into local time when read,
/// which gives the same value the local time taken then would. A stamp set from a value returns that
/// value unchanged.
class TModelStamp {
public:
    TModelStamp() = default;
    explicit TModelStamp(const QDateTime& value) : FValue(value) {}
    static TModelStamp Now();

    QDateTime Value() const;

private:
    QDateTime FValue;
    qint64 FTakenMSecs = 0;
    bool FTaken = false;
};

/// A list that refers to model objects. An object that goes away tells every list that still holds
/// it, so that no list is left with a dangling pointer.
class TModelListLink {
public:
    virtual void ForgetObject(TModelBase* object) = 0;

protected:
    ~TModelListLink() = default;
};

/// Root of the model classes.
class TModelBase {
public:
    TModelBase() = default;
    virtual ~TModelBase();
    TModelBase(const TModelBase&) = delete;
    TModelBase& operator=(const TModelBase&) = delete;

    /// "0.01" here; subclasses may answer another version.
    virtual QString GetVersion() const;
    /// "ShortDescription / LongDescription".
    virtual QString GetCaption() const;
    /// The setters store a text only when it differs (case-sensitive) and then notify.
    virtual void SetShortDescription(const QString& text);
    virtual QString GetShortDescription() const { return FShortDescription; }
    virtual void SetLongDescription(const QString& text);
    virtual QString GetLongDescription() const { return FLongDescription; }
    virtual void SetInfoDescription(const QString& text);
    virtual QString GetInfoDescription() const { return FInfoDescription; }
    /// Hook for every property change; nothing here.
    virtual void DoPropertyChanged(TModelBase* sender, const QString& propName, const QVariant& value);
    /// Copies ID, SN and the descriptions (not the UUID). No source: EModelCopyException.
    virtual bool Copy(const TModelBase* source);
    /// Resets transient state; nothing here.
    virtual bool Clear();
    virtual void RestoreFromMemento(TModelMemento* memento);
    virtual std::unique_ptr<TModelMemento> CreateMemento();

    /// SetID and SetSN assign only when the value differs, SetUUID always; none of them notifies.
    void SetID(int value);
    int GetID() const { return FID; }
    void SetUUID(const TGuid& value) { FUUID = value; }
    TGuid GetUUID() const { return FUUID; }
    void SetSN(int value);
    int GetSN() const { return FSN; }

    /// Calls DoPropertyChanged when Sender is set and PropName is not empty.
    void PropertyChanged(TModelBase* sender, const QString& propName, const QVariant& value);

protected:
    /// Assigns the three descriptions without notification.
    void AssignDescriptions(const QString& shortText, const QString& longText, const QString& infoText);

    /// The pattern every Copy override follows: the inherited result, a class check that raises
    /// EModelCastException "Invalid ClassType %s.<operation>(%s)" (plain: no log line), then the own
    /// fields inside a guarded block whose failure answers false.
    template <class TSource, class F>
    bool CopyOwnFields(const TModelBase* source, bool inheritedResult, F copyFields,
                       const char* operation = "copy")
    {
        const auto* typed = dynamic_cast<const TSource*>(source);
        if (!typed)
            RaiseInvalidClass(operation, source);
        try {
            copyFields(*typed);
        } catch (const std::exception&) {
            return false;
        }
        return inheritedResult;
    }
    [[noreturn]] void RaiseInvalidClass(const char* operation, const TModelBase* other) const;

private:
    template <class>
    friend class TModelObjectList;
    void AttachHolder(TModelListLink* list) { FHolders.push_back(list); }
    void DetachHolder(TModelListLink* list);

    int FID = -1;
    TGuid FUUID = TGuid::Null();
    int FSN = 0;
    QString FShortDescription;
    QString FLongDescription;
    QString FInfoDescription;
    std::vector<TModelListLink*> FHolders;
};

/// Base of the application properties.
class TModelProperty : public TModelBase {
public:
    bool Copy(const TModelBase* source) override;
    void RestoreFromMemento(TModelMemento* memento) override;
    std::unique_ptr<TModelMemento> CreateMemento() override;
};

/// A model class given at run time: creates an object with (Parent, Owner).
using TModelCoreClass = std::unique_ptr<TModelCore> (*)(TModelCore* parent, TModelCore* owner);

template <class T>
std::unique_ptr<TModelCore> CreateModelObject(TModelCore* parent, TModelCore* owner)
{
    return std::make_unique<T>(parent, owner);
}

template <class T>
inline constexpr TModelCoreClass ModelClassOf = &CreateModelObject<T>;

/// The last persistence operation of an object.
enum TPersistState : std::uint8_t { psNone = 0, psDelete = 1, psInsert = 2, psSave = 3, psLoad = 4 };

/// An object inside a model.
class TModelCore : public TModelBase {
public:
    /// Without links.
    TModelCore();
    /// With parent and owner; neither is owned and neither changes later.
    TModelCore(TModelCore* parent, TModelCore* owner);
    ~TModelCore() override;

    void DoPropertyChanged(TModelBase* sender, const QString& propName, const QVariant& value) override;
    bool Copy(const TModelBase* source) override;
    bool Clear() override;
    void RestoreFromMemento(TModelMemento* memento) override;
    std::unique_ptr<TModelMemento> CreateMemento() override;

    /// Persistence through the DAL object; without one EModelDALNotExistsException. PersistState
    /// records the operation whatever the DAL answers.
    virtual bool Load();
    virtual bool Delete();
    virtual bool Save();
    virtual bool Insert();
    virtual bool InsertVariant();
    virtual int NewID();
    /// Persistence of a reference object; without DAL or reference EDalCoreException.
    virtual bool LoadReference(TModelReference* reference);
    virtual bool DeleteReference(TModelReference* reference);
    virtual bool SaveReference(TModelReference* reference);
    virtual bool InsertReference(TModelReference* reference);
    virtual bool InsertReferenceVariant(TModelReference* reference);
    /// Unlinks the object from its container before it is deleted; true here. Overrides use
    /// DeleteFromList; note that removing the object from an owning list frees it.
    virtual bool DeleteObject();
    /// Links the object into its container; true here. Overrides use InsertIntoList.
    virtual bool InsertObject();
    virtual bool CheckDeleteReferenceSender(TModelCore* sender);
    virtual bool CheckInsertReferenceSender(TModelCore* sender);
    /// True when parent and owner are set; else raises the given class with
    /// "%s.Parent = nil or %s.Owner = nil". Overrides check the link classes with CheckLinkClasses.
    virtual bool CheckParentOwner(TModelExceptionClass exceptionClass);
    /// A new object of ModelClass with (Parent, Owner), copied from this one.
    virtual std::unique_ptr<TModelCore> Clone(TModelCoreClass modelClass, TModelCore* parent, TModelCore* owner);
    /// Turns the object into a new one of the same class, keeping links and DAL object.
    virtual void Reinitialize();
    /// Renumbers the object's own lists; nothing here.
    virtual void UpdateSortNumbers();
    virtual QString GetDebugText() const;
    virtual TDalObject* GetDAL() const { return FDAL; }
    /// Attaches a DAL object; none leaves the attachment unchanged.
    virtual void SetDAL(TDalObject* dal);
    /// Change hook; nothing here.
    virtual void OnModelChange(TModelCore* sender, TModelBase* obj, bool flag);
    virtual QString GetOwnerLongDescription() const;
    virtual QString GetOwnerShortDescription() const;
    virtual QString GetParentLongDescription() const;
    virtual QString GetParentShortDescription() const;
    /// Descriptions of up to Levels ancestors, highest first, joined by Separator; Mode 2 adds the
    /// long descriptions ("S - L").
    virtual QString GetPath(int levels, const QString& separator, int mode) const;
    /// Number of parent links above the object, at most 10.
    virtual int GetDepth() const;
    /// False for no object, else whether the UUIDs are equal.
    virtual bool IsSameGUID(const TModelBase* other) const;

    void SetOId(int value);
    int GetOId() const { return FOId; }
    void SetSortNum(int value);
    int GetSortNum() const { return FSortNum; }
    void SetStampCreate(const QDateTime& value);
    QDateTime GetStampCreate() const { return FStampCreate.Value(); }
    void SetStampEdit(const QDateTime& value);
    QDateTime GetStampEdit() const { return FStampEdit.Value(); }
    bool GetModified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }
    QString GetLastChangedProperty() const { return FLastChangedProperty; }
    TPersistState GetPersistState() const { return FPersistState; }
    TModelCore* GetOwner() const { return FOwner; }
    TModelCore* GetParent() const { return FParent; }
    bool HasOwner() const { return FOwner != nullptr; }
    bool HasParent() const { return FParent != nullptr; }
    bool HasDAL() const { return FDAL != nullptr; }
    /// The child list, created on first call (referencing, no GUID index).
    TModelCoreList* GetChildren();
    bool HasChildren() const;
    TReportList* GetReports() const { return FReports.get(); }
    bool ClearReports();
    /// LongDescription := Name, or "Name(2)", "Name(3)", ... whichever no object of List carries.
    void SetUniqueLongDescription(const TModelCoreList* list, const QString& name);
    /// Hands a change notice up the owner chain; the topmost owner receives OnModelChange.
    void NotifyModelChange(TModelCore* target, TModelBase* obj, bool flag);

protected:
    /// The usual CheckParentOwner override: the link check, then the classes of parent and owner
    /// (EModelParentUnexpectedException 1005, EModelOwnerUnexpectedException 2205).
    template <class TExpectedParent, class TExpectedOwner>
    bool CheckLinkClasses(TModelExceptionClass exceptionClass)
    {
        TModelCore::CheckParentOwner(exceptionClass);
        if (!dynamic_cast<TExpectedParent*>(FParent))
            throw EModelParentUnexpectedException(typeid(*this), typeid(*FParent), typeid(TExpectedParent),
                                                  QString(), ParentUnexpectedErrorNumber);
        if (!dynamic_cast<TExpectedOwner*>(FOwner))
            throw EModelOwnerUnexpectedException(typeid(*this), typeid(*FOwner), typeid(TExpectedOwner),
                                                 QString(), OwnerUnexpectedErrorNumber);
        return true;
    }
    /// The usual DeleteObject override: the link check for deleting, then the object leaves List;
    /// true when it was there. An owning list frees the object: touch nothing afterwards.
    bool DeleteFromList(TModelCoreList& list);
    /// The usual InsertObject override: the link check for inserting, then the object is appended to
    /// List unless an object with its UUID is there; true when appended. An owning list adopts the
    /// object, so its creator releases it then: if (obj->InsertObject()) obj.release();
    bool InsertIntoList(TModelCoreList& list);
    /// Moves the object under another parent; for a model whose parent goes away while the object
    /// stays (it must never keep pointing at a freed object).
    void ReplaceParent(TModelCore* parent) { FParent = parent; }

private:
    void ResetState();
    template <class F>
    bool CallDAL(F operation);
    template <class F>
    bool CallReferenceDAL(TModelReference* reference, F operation);

    std::unique_ptr<TModelCoreList> FChildren;
    int FOId = -1;
    int FSortNum = -1;
    bool FModified = false;
    TModelCore* FOwner = nullptr;
    TModelCore* FParent = nullptr;
    std::unique_ptr<TReportList> FReports;
    TModelStamp FStampCreate;
    TModelStamp FStampEdit;
    QString FLastChangedProperty;
    TDalObject* FDAL = nullptr;
    TPersistState FPersistState = psNone;
};

} // namespace core
