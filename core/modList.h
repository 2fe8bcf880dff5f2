#pragma once

// Model lists and their iterators. TModelBaseList holds TModelBase objects (paths, files, views, ...);
// TModelCoreList holds TModelCore objects with an optional GUID index and a list data-access object.
// An owning list frees its objects; a referencing list only points to them. An object that is freed
// while referencing lists still hold it leaves those lists first (TModelListLink).

#include "modCore.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace core {

class TDalObjectList;
template <class T>
class TModelObjectIterator;

/// Storage, ownership and the operations both list classes share.
template <class T>
class TModelObjectList : private TModelListLink {
public:
    explicit TModelObjectList(bool ownsObjects) : FOwnsObjects(ownsObjects) {}
    virtual ~TModelObjectList() { ReleaseAll(); }
    TModelObjectList(const TModelObjectList&) = delete;
    TModelObjectList& operator=(const TModelObjectList&) = delete;

    bool GetOwnsObjects() const { return FOwnsObjects; }
    int Count() const { return static_cast<int>(FItems.size()); }

    /// Appends to an owning list, which takes the object; answers the new position.
    /// A referencing list refuses (EModelListCastException): it would have to drop the object.
    int Add(std::unique_ptr<T> object)
    {
        if (!FOwnsObjects && object)
            RaiseOwnership("Add");
        return Append(object.release());
    }
    /// Appends to a referencing list; answers the new position. An owning list refuses an object
    /// (use the unique_ptr form or Adopt); an empty slot is accepted by both.
    int Add(T* object)
    {
        if (FOwnsObjects && object)
            RaiseOwnership("Add");
        return Append(object);
    }
    /// An owning list takes an object that nothing else owns; a referencing list just refers to it.
    int Adopt(T* object) { return Append(object); }
    /// Removes the first occurrence; an owning list frees it. Answers its former position or -1.
    int Remove(T* object)
    {
        const int index = IndexOf(object);
        if (index < 0)
            return -1;
        ItemRemoved(object);
        DestroyLater doomed = Take(index);
        return index;
    }
    /// Removes every object (an owning list frees them).
    void Clear()
    {
        ItemsCleared();
        ReleaseAll();
    }
    /// The object at Index; none outside 0..Count-1.
    T* GetItem(int index) const { return index >= 0 && index < Count() ? FItems[index] : nullptr; }
    int IndexOf(const T* object) const
    {
        const auto it = std::find(FItems.begin(), FItems.end(), object);
        return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
    }
    bool Contains(const T* object) const { return IndexOf(object) >= 0; }
    T* First() const { return GetItem(0); }
    T* Last() const { return GetItem(Count() - 1); }

    /// Sorts by Compare (negative, 0, positive); an indexed list then rebuilds its index.
    void Sort(const std::function<int(T*, T*)>& compare)
    {
        std::vector<std::size_t> order(FItems.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return compare(FItems[a], FItems[b]) < 0; });
        std::vector<T*> items;
        std::vector<bool> owned;
        for (std::size_t i : order) {
            items.push_back(FItems[i]);
            owned.push_back(FOwned[i]);
        }
        FItems.swap(items);
        FOwned.swap(owned);
        ItemsReordered();
    }

    /// The list then holds the same objects as Source, in order. For referencing lists: an owning
    /// list refuses, since no object may be owned by two lists.
    bool CopyFrom(const TModelObjectList* source)
    {
        return CopyOrClone(source, [this](T* item) { Add(item); });
    }

    /// The first object whose UUID equals Guid, in list order.
    T* FindFirstByGUID(const TGuid& guid) const
    {
        for (T* item : FItems)
            if (item && item->GetUUID() == guid)
                return item;
        return nullptr;
    }

protected:
    /// Hooks for the GUID index.
    virtual void ItemAdded(T*) {}
    virtual void ItemRemoved(T*) {}
    virtual void ItemsCleared() {}
    virtual void ItemsReordered() {}

    /// Clear, then Step for every object of Source; failures become EModelListCopyException
    /// "%s.copy(%s)", no source "Übergabe erfolgte mit einer ungültigen Objektreferenz!".
    template <class F>
    bool CopyOrClone(const TModelObjectList* source, F step)
    {
        if (!source)
            throw EModelListCopyException(typeid(*this), InvalidReferenceText(), 0);
        try {
            Clear();
            for (T* item : source->FItems)
                step(item);
        } catch (const std::exception&) {
            throw EModelListCopyException(
                typeid(*this), QStringLiteral("%1.copy(%2)").arg(ClassNameOf(this), ClassNameOf(source)), 0);
        }
        return true;
    }

    /// The list's own iterator, created on first call and kept.
    template <class TIterator>
    TIterator* IteratorOf()
    {
        if (!FIterator)
            FIterator = std::make_unique<TIterator>(this);
        return static_cast<TIterator*>(FIterator.get());
    }

    static QString InvalidReferenceText() { return QStringLiteral("Übergabe erfolgte mit einer ungültigen Objektreferenz!"); }

private:
    // Frees an owned object when it leaves scope, after the list is consistent again.
    struct DestroyLater {
        T* Item = nullptr;
        bool Owned = false;
        ~DestroyLater()
        {
            if (Owned)
                delete Item;
        }
    };

    int Append(T* object)
    {
        ItemAdded(object);
        FItems.push_back(object);
        FOwned.push_back(FOwnsObjects && object);
        if (object)
            object->AttachHolder(this);
        return Count() - 1;
    }

    DestroyLater Take(int index)
    {
        DestroyLater taken{FItems[index], FOwned[index]};
        FItems.erase(FItems.begin() + index);
        FOwned.erase(FOwned.begin() + index);
        if (taken.Item)
            taken.Item->DetachHolder(this);
        return taken;
    }

    void ReleaseAll()
    {
        std::vector<T*> items;
        std::vector<bool> owned;
        items.swap(FItems);
        owned.swap(FOwned);
        for (T* item : items)
            if (item)
                item->DetachHolder(this);
        for (std::size_t i = 0; i < items.size(); ++i)
            if (owned[i])
                delete items[i];
    }

    void ForgetObject(TModelBase* object) override
    {
        for (int i = Count() - 1; i >= 0; --i) {
            if (static_cast<TModelBase*>(FItems[i]) != object)
                continue;
            ItemRemoved(FItems[i]);
            FItems.erase(FItems.begin() + i);
            FOwned.erase(FOwned.begin() + i);
        }
    }

    [[noreturn]] void RaiseOwnership(const char* operation) const
    {
        throw EModelListCastException(
            QStringLiteral("%1.%2: %3").arg(ClassNameOf(this), QLatin1String(operation),
                                            FOwnsObjects ? QStringLiteral("owning list needs the object's ownership")
                                                         : QStringLiteral("referencing list cannot take ownership")));
    }

    bool FOwnsObjects;
    std::vector<T*> FItems;
    std::vector<bool> FOwned;
    std::unique_ptr<TModelObjectIterator<T>> FIterator;
};

/// Walks a list forwards; refuses a list that shrank since First.
template <class T>
class TModelObjectIterator {
public:
    /// Stores the list and calls First (which raises for no list).
    explicit TModelObjectIterator(TModelObjectList<T>* list) : FList(list) { Start(); }
    virtual ~TModelObjectIterator() = default;

    /// Before the first object; remembers the count. No list: EModelIteratorListNilException.
    virtual void First() { Start(); }
    /// One step to the next object that is set; false at the end. A list that shrank since First:
    /// EModelIteratorListCountChangedException. Empty slots are skipped with a log line.
    virtual bool Next()
    {
        CheckList();
        if (FList->Count() < FCount)
            throw EModelIteratorListCountChangedException(typeid(*FList), QString(), 0);
        const int last = FList->Count() - 1;
        while (FPosition < last) {
            ++FPosition;
            if (FList->GetItem(FPosition))
                return true;
            ModelLogError(QStringLiteral("%1.Item[%2] = nil").arg(ClassNameOf(FList)).arg(FPosition));
        }
        return false;
    }
    /// The object at the position; none before the first, past the end or without list.
    T* Current() const { return FList && FPosition >= 0 ? FList->GetItem(FPosition) : nullptr; }
    int GetPosition() const { return FPosition; }

private:
    void CheckList() const
    {
        if (!FList)
            throw EModelIteratorListNilException(typeid(*this), QString(), 0);
    }
    void Start()
    {
        CheckList();
        FPosition = -1;
        FCount = FList->Count();
    }

    TModelObjectList<T>* FList;
    int FPosition = -1;
    int FCount = 0;
};

// ---------------------------------------------------------------------------------------------

class TModelBaseIterator : public TModelObjectIterator<TModelBase> {
public:
    using TModelObjectIterator::TModelObjectIterator;
};

/// The light list of TModelBase objects, without index or persistence.
class TModelBaseList : public TModelObjectList<TModelBase> {
public:
    /// Owning.
    TModelBaseList() : TModelObjectList(true) {}
    explicit TModelBaseList(bool ownsObjects) : TModelObjectList(ownsObjects) {}

    /// Linear, first match.
    TModelBase* FindByGUID(const TGuid& guid) const { return FindFirstByGUID(guid); }
    /// Calls Clear on every object without removing any.
    void ClearItems();
    TModelBaseIterator* GetIterator() { return IteratorOf<TModelBaseIterator>(); }
};

class TModelCoreIterator : public TModelObjectIterator<TModelCore> {
public:
    using TModelObjectIterator::TModelObjectIterator;
};

/// The list of TModelCore objects: ownership and GUID index fixed at construction, a list DAL, and
/// the model operations over all objects.
class TModelCoreList : public TModelObjectList<TModelCore> {
public:
    /// Owning, without GUID index.
    TModelCoreList() : TModelCoreList(true, false) {}
    TModelCoreList(bool ownsObjects, bool useGuidIndex);

    /// Persistence walks: with UseListDAL the list DAL does the work (none:
    /// EModelListDALNotExistsException); otherwise every object with a DAL object runs its own
    /// operation and objects without one are skipped with an info line. True.
    virtual bool LoadDALObjects(bool useListDAL);
    virtual bool LoadDALObjectsByOwner(TModelCore* owner);
    virtual bool DeleteDALObjects(bool useListDAL);
    virtual bool SaveDALObjects(bool useListDAL);
    virtual bool InsertDALObjects(bool useListDAL);
    virtual bool LoadDALObjectsReference(TModelReference* reference, bool useListDAL);
    virtual bool DeleteDALObjectsReference(TModelReference* reference, bool useListDAL);
    virtual bool SaveDALObjectsReference(TModelReference* reference, bool useListDAL);
    virtual bool InsertDALObjectsReference(TModelReference* reference, bool useListDAL);
    /// Object walks; a failure is logged and answers false.
    /// DeleteObject from the last object to the first (objects may leave this list); false when empty.
    virtual bool DeleteObjects();
    /// InsertObject from the first to the last; true also when empty.
    virtual bool InsertObjects();
    /// SortNum 1, 2, 3, ... in list order; false when empty.
    virtual bool UpdateObjectsSortNumber();
    virtual void DoNotifyModelChange(TModelCore* sender, TModelBase* obj, bool flag);
    virtual TDalObjectList* GetDAL() const { return FDAL; }
    /// Attaches a list DAL; none leaves it unchanged.
    virtual void SetDAL(TDalObjectList* dal);
    /// The list's class name.
    virtual QString GetListName() const;

    bool GetUseGuidIndex() const { return FUseGuidIndex; }
    /// Index lookup when indexed (case-insensitive GUID text, first entry), else the first match.
    TModelCore* FindByGUID(const TGuid& guid) const;
    bool ContainsGUID(const TGuid& guid) const { return FindByGUID(guid) != nullptr; }
    /// The first object whose ID equals Value.
    TModelCore* FindByID(int value) const;
    /// The list then holds new copies (ModelClass with Parent, Owner) of Source's objects. For
    /// owning lists: a referencing list refuses, since nothing would own the copies.
    bool CloneFrom(const TModelCoreList* source, TModelCoreClass modelClass, TModelCore* parent, TModelCore* owner);
    /// The list's own iterator (the caller calls First).
    TModelCoreIterator* GetIterator() { return IteratorOf<TModelCoreIterator>(); }
    /// Rebuilds the GUID index from the objects when indexed and holding more than one.
    void RebuildCache();

protected:
    void ItemAdded(TModelCore* item) override;
    void ItemRemoved(TModelCore* item) override;
    void ItemsCleared() override { FIndex.clear(); }
    void ItemsReordered() override { RebuildCache(); }

private:
    template <class F>
    bool WalkObjects(const char* walkName, F step);
    template <class FList, class FItem>
    bool WalkDAL(bool useListDAL, const char* walkName, FList listOperation, FItem itemOperation);

    bool FUseGuidIndex;
    TDalObjectList* FDAL = nullptr;
    // Keyed by the GUID as the object had it when added; equal GUIDs, whatever the letter case of
    // their text, are one key. Objects of one key in the order they were added.
    QHash<TGuid, QList<TModelCore*>> FIndex;
};

// ---------------------------------------------------------------------------------------------
// Typed lists and iterators for the model classes of the subsystems: one line each,
//   class TModelRoomList : public TModelCoreListOf<TModelRoom> { using TModelCoreListOf::TModelCoreListOf; };

template <class TItem, class TBase = TModelCoreList>
class TModelCoreListOf : public TBase {
public:
    using TBase::TBase;

    TItem* GetItem(int index) const { return dynamic_cast<TItem*>(TBase::GetItem(index)); }
    TItem* First() const { return GetItem(0); }
    TItem* Last() const { return GetItem(TBase::Count() - 1); }
    TItem* FindByGUID(const TGuid& guid) const { return dynamic_cast<TItem*>(TBase::FindByGUID(guid)); }
    int Add(std::unique_ptr<TItem> object) { return TBase::Add(std::move(object)); }
    int Add(TItem* object) { return TBase::Add(object); }
    int Remove(TItem* object) { return TBase::Remove(object); }
};

template <class TItem, class TBase = TModelCoreIterator>
class TModelCoreIteratorOf : public TBase {
public:
    using TBase::TBase;
    TItem* Current() const { return dynamic_cast<TItem*>(TBase::Current()); }
};

} // namespace core
