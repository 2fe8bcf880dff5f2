#pragma once

// Data-access object of a model list: walks the list's objects and turns the first failure into a
// report instead of raising.

#include "dalCore.h"

#include <cstdint>

namespace core {

class TModelCoreList;
class TModelReference;
class TDalObject;

class TDalObjectList : public TDalCore {
public:
    TDalObjectList(TDalProvider* provider, int32_t tag);

    /// No provider: EDalCoreInitializeException "DalProvider = nil".
    bool Initialize() override;
    bool Finalize() override;

    // The walks: no list raises EDalCoreLoadException "ModelList = nil". Each object with a DAL
    // object runs its operation; objects without one are skipped. The first failure stops the walk
    // and becomes a report (code 15 for loading, 12 for the others). The answer is false for an
    // empty list or when the first object failed, else true.
    virtual bool LoadList(TModelCoreList* list);
    virtual bool LoadListByOwner(TModelCoreList* list, TModelCore* owner);
    virtual bool DeleteList(TModelCoreList* list);
    virtual bool SaveList(TModelCoreList* list);
    virtual bool InsertList(TModelCoreList* list);
    virtual bool LoadReferenceList(TModelCoreList* list, TModelReference* reference);
    virtual bool DeleteReferenceList(TModelCoreList* list, TModelReference* reference);
    virtual bool SaveReferenceList(TModelCoreList* list, TModelReference* reference);
    virtual bool InsertReferenceList(TModelCoreList* list, TModelReference* reference);
    /// Sets the tag of the list's own list DAL; a failure becomes a report (code 12) and false.
    virtual bool SetListDALTag(TModelCoreList* list, int32_t tag);
    /// Attaches DAL to every object of the list, as a walk with report code 12.
    virtual bool AssignDAL(TModelCoreList* list, TDalObject* dal);

    void SetTag(int32_t tag) { FTag = tag; }
    int32_t GetTag() const { return FTag; }

private:
    template <class F>
    bool Walk(TModelCoreList* list, int reportCode, bool skipWithoutDAL, F operation);

    int32_t FTag;
};

} // namespace core
