/*
 * Runs operations over whole model lists: GUID indexing, cloning, persistence and object walks.
 * The base list calls ItemAdded and ItemRemoved as its items change, which keeps the index in step
 * with the storage. Persistence goes through WalkDAL, which hands the list to its data-access
 * object or lets each item use its own; exceptions there reach the caller. Object walks go through
 * WalkObjects, which turns an exception into a log line and false.
 */
#include "modList.h"

#include "dalObjectList.h"

namespace core {

void TModelBaseList::ClearItems()
{
    for (int i = 0; i < Count(); ++i)
        if (TModelBase* item = GetItem(i))
            item->Clear();
}

// ---------------------------------------------------------------------------------------------

TModelCoreList::TModelCoreList(bool ownsObjects, bool useGuidIndex)
    : TModelObjectList(ownsObjects)
    , FUseGuidIndex(useGuidIndex)
{
}

void TModelCoreList::ItemAdded(TModelCore* item)
{
    // The first object of a GUID creates the key; a duplicate is appended behind it, so FindByGUID
    // keeps returning the earlier one.
    if (FUseGuidIndex && item)
        FIndex[item->GetUUID()].append(item);
}

void TModelCoreList::ItemRemoved(TModelCore* item)
{
    if (!FUseGuidIndex || !item)
        return;
    // The entry is found by the object, not only by its GUID text: the object may have a new UUID
    // since it was added, and the index must never keep a pointer to an object that left the list.
    const auto dropFrom = [this, item](QHash<TGuid, QList<TModelCore*>>::iterator entry) {
        // removeOne takes out a single occurrence, so an object added twice stays indexed for its
        // remaining slot.
        if (entry == FIndex.end() || !entry->removeOne(item))
            return false;
        // A key goes with its last object, so the index does not collect empty entries.
        if (entry->isEmpty())
            FIndex.erase(entry);
        return true;
    };
    if (dropFrom(FIndex.find(item->GetUUID())))
        return;
    // Slow path for a changed UUID: an object indexed under A that now carries B is missed under B
    // and found here under A.
    for (auto entry = FIndex.begin(); entry != FIndex.end(); ++entry)
        if (entry->contains(item)) {
            dropFrom(entry);
            // dropFrom may have erased the entry, which makes the iterator unusable, so the loop
            // must not advance it.
            return;
        }
}

void TModelCoreList::RebuildCache()
{
    // The order of fewer than two objects cannot have changed, so the index is left as it stands.
    if (!FUseGuidIndex || Count() <= 1)
        return;
    try {
        // Refilling in list order puts the first object in the list at the front of its key again,
        // which is the one FindByGUID returns after a sort.
        FIndex.clear();
        for (int i = 0; i < Count(); ++i)
            ItemAdded(GetItem(i));
    } catch (const std::exception& error) {
        ModelLogError(QStringLiteral("%1.RebuildCache(%2)").arg(ClassNameOf(this), ExceptionMessage(error)));
    }
}

TModelCore* TModelCoreList::FindByGUID(const TGuid& guid) const
{
    // The scan compares present UUIDs, while the index matches the GUID an object had when it was
    // indexed.
    if (!FUseGuidIndex)
        return FindFirstByGUID(guid);
    const auto entry = FIndex.constFind(guid);
    return entry == FIndex.constEnd() || entry->isEmpty() ? nullptr : entry->first();
}

TModelCore* TModelCoreList::FindByID(int value) const
{
    for (int i = 0; i < Count(); ++i) {
        TModelCore* item = GetItem(i);
        if (item && item->GetID() == value)
            return item;
    }
    return nullptr;
}

bool TModelCoreList::CloneFrom(const TModelCoreList* source, TModelCoreClass modelClass, TModelCore* parent,
                               TModelCore* owner)
{
    // CopyOrClone empties this list before it reads the source, so the source must be another
    // list. A failure midway leaves the copies made so far in place.
    return CopyOrClone(source, [&](TModelCore* item) {
        std::unique_ptr<TModelCore> copy = modelClass(parent, owner);
        copy->Copy(item);
        // The list takes ownership of the copy. A referencing list throws here, so it gets through
        // only when the source is empty.
        Add(std::move(copy));
    });
}

void TModelCoreList::SetDAL(TDalObjectList* dal)
{
    // Only the pointer is kept; the list does not free the data-access object, which must live as
    // long as it is used here.
    if (dal && dal != FDAL)
        FDAL = dal;
}

QString TModelCoreList::GetListName() const
{
    return ClassNameOf(this);
}

// ---------------------------------------------------------------------------------------------
// Persistence walks

template <class FList, class FItem>
bool TModelCoreList::WalkDAL(bool useListDAL, const char* walkName, FList listOperation, FItem itemOperation)
{
    // In list mode the answer is that of the data-access object, and no item is visited by this
    // walk.
    if (useListDAL) {
        if (!FDAL)
            throw EModelListDALNotExistsException(typeid(*this), GetListName(), 0);
        return listOperation(*FDAL);
    }
    for (int i = 0; i < Count(); ++i) {
        TModelCore* item = GetItem(i);
        if (!item)
            continue;
        if (item->HasDAL())
            itemOperation(*item);
        else
            ModelLogInfo(QStringLiteral("%1.%2() %3 DAL = nil")
                             .arg(ClassNameOf(this), QLatin1String(walkName), item->GetCaption()));
    }
    // True means that the walk reached its end, also when items were skipped. What an item
    // operation returns is not looked at; only an exception stops the walk early.
    return true;
}

bool TModelCoreList::LoadDALObjects(bool useListDAL)
{
    return WalkDAL(
        useListDAL, "LoadDALObjects", [this](TDalObjectList& dal) { return dal.LoadList(this); },
        [](TModelCore& item) { item.Load(); });
}

bool TModelCoreList::DeleteDALObjects(bool useListDAL)
{
    return WalkDAL(
        useListDAL, "DeleteDALObjects", [this](TDalObjectList& dal) { return dal.DeleteList(this); },
        [](TModelCore& item) { item.Delete(); });
}

bool TModelCoreList::SaveDALObjects(bool useListDAL)
{
    return WalkDAL(
        useListDAL, "SaveDALObjects", [this](TDalObjectList& dal) { return dal.SaveList(this); },
        [](TModelCore& item) { item.Save(); });
}

bool TModelCoreList::InsertDALObjects(bool useListDAL)
{
    return WalkDAL(
        useListDAL, "InsertDALObjects", [this](TDalObjectList& dal) { return dal.InsertList(this); },
        [](TModelCore& item) { item.Insert(); });
}

bool TModelCoreList::LoadDALObjectsReference(TModelReference* reference, bool useListDAL)
{
    // The reference is passed on unchecked, to the list's data-access object or to each item in
    // turn.
    return WalkDAL(
        useListDAL, "LoadDALObjectsReference",
        [&](TDalObjectList& dal) { return dal.LoadReferenceList(this, reference); },
        [&](TModelCore& item) { item.LoadReference(reference); });
}

bool TModelCoreList::DeleteDALObjectsReference(TModelReference* reference, bool useListDAL)
{
    return WalkDAL(
        useListDAL, "DeleteDALObjectsReference",
        [&](TDalObjectList& dal) { return dal.DeleteReferenceList(this, reference); },
        [&](TModelCore& item) { item.DeleteReference(reference); });
}

bool TModelCoreList::SaveDALObjectsReference(TModelReference* reference, bool useListDAL)
{
    return WalkDAL(
        useListDAL, "SaveDALObjectsReference",
        [&](TDalObjectList& dal) { return dal.SaveReferenceList(this, reference); },
        [&](TModelCore& item) { item.SaveReference(reference); });
}

bool TModelCoreList::InsertDALObjectsReference(TModelReference* reference, bool useListDAL)
{
    return WalkDAL(
        useListDAL, "InsertDALObjectsReference",
        [&](TDalObjectList& dal) { return dal.InsertReferenceList(this, reference); },
        [&](TModelCore& item) { item.InsertReference(reference); });
}

bool TModelCoreList::LoadDALObjectsByOwner(TModelCore* owner)
{
    // The owner is checked first, so its exception wins when the data-access object is missing
    // too. This load has no item-by-item form.
    if (!owner)
        throw EDalCoreException(QStringLiteral("ModelOwner = nil"), 0);
    if (!FDAL)
        throw EModelListDALNotExistsException(typeid(*this), GetListName(), 0);
    return FDAL->LoadListByOwner(this, owner);
}

// ---------------------------------------------------------------------------------------------
// Object walks

template <class F>
bool TModelCoreList::WalkObjects(const char* walkName, F step)
{
    // The step contains the whole loop, so the first exception ends the walk: objects already
    // handled keep their change and later ones are not reached.
    try {
        step();
    } catch (const std::exception& error) {
        ModelLogError(QStringLiteral("%1.%2(%3)").arg(ClassNameOf(this), QLatin1String(walkName), ExceptionMessage(error)));
        return false;
    }
    return true;
}

bool TModelCoreList::DeleteObjects()
{
    if (Count() == 0)
        return false;
    return WalkObjects("DeleteObjects", [this] {
        // Backwards, and re-clamped at every step: an object may take itself (or others) out.
        for (int i = Count() - 1; i >= 0; --i) {
            // With 5 objects, i starts at 4. If that call takes out three, Count is 2, and the
            // next round lowers i from 3 to 1.
            if (i >= Count())
                i = Count() - 1;
            // Reached when the previous call emptied the list: the clamp then gives -1.
            if (i < 0)
                break;
            // The object may be gone after this call, so it is not used again.
            if (TModelCore* item = GetItem(i))
                item->DeleteObject();
        }
    });
}

bool TModelCoreList::InsertObjects()
{
    return WalkObjects("InsertObjects", [this] {
        // Count is read at every step, so objects appended during the walk are inserted as well.
        for (int i = 0; i < Count(); ++i)
            if (TModelCore* item = GetItem(i))
                item->InsertObject();
    });
}

bool TModelCoreList::UpdateObjectsSortNumber()
{
    if (Count() == 0)
        return false;
    return WalkObjects("UpdateObjectsSortNumber", [this] {
        // Numbers follow positions: an empty slot at index 1 leaves number 2 unused, and the next
        // object gets 3.
        for (int i = 0; i < Count(); ++i)
            if (TModelCore* item = GetItem(i))
                item->SetSortNum(i + 1);
    });
}

void TModelCoreList::DoNotifyModelChange(TModelCore* sender, TModelBase* obj, bool flag)
{
    // The walk's result is dropped, so callers do not learn of a failure. The sender is not left
    // out if it is in the list.
    WalkObjects("DoNotifyModelChange", [&] {
        for (int i = 0; i < Count(); ++i)
            if (TModelCore* item = GetItem(i))
                item->OnModelChange(sender, obj, flag);
    });
}

} // namespace core
