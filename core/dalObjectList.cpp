/*
 * Applies one operation to the objects of a model list. The list methods supply Walk with a
 * lambda, a report code and the choice whether objects without a DAL are passed over; Walk
 * iterates and turns an exception into a recorded failure. The lambdas call the model object's own
 * Load, Save and so on, so the real work is done there.
 */
#include "dalObjectList.h"

#include "dalObject.h"
#include "modList.h"

namespace core {

TDalObjectList::TDalObjectList(TDalProvider* provider, int32_t tag)
    : TDalCore(provider)
    , FTag(tag)
{
}

bool TDalObjectList::Initialize()
{
    if (!GetProvider())
        throw EDalCoreInitializeException(QStringLiteral("DalProvider = nil"));
    return true;
}

bool TDalObjectList::Finalize()
{
    return true;
}

// Nothing is rolled back. If the second of three objects throws, the first stays processed, the
// third is not reached, one report is added and the answer is false.
template <class F>
bool TDalObjectList::Walk(TModelCoreList* list, int reportCode, bool skipWithoutDAL, F operation)
{
    // Thrown outside the try block, so a null list reaches the caller as an exception and leaves
    // no report.
    if (!list)
        throw EDalCoreLoadException(QStringLiteral("ModelList = nil"));
    bool result = false;
    try {
        TModelCoreIterator it(list);
        while (it.Next()) {
            TModelCore* item = it.Current();
            if (!skipWithoutDAL || item->HasDAL())
                operation(item);
            // Set for skipped objects too: a list whose objects all lack a DAL answers true, an
            // empty list false.
            result = true;
        }
    } catch (const std::exception& error) {
        // The walk stopped with items left undone: that is a failure, whatever was done before.
        RecordFailure(ExceptionMessage(error), reportCode);
        return false;
    }
    return result;
}

bool TDalObjectList::LoadList(TModelCoreList* list)
{
    return Walk(list, rcLoad, true, [](TModelCore* item) { item->Load(); });
}

bool TDalObjectList::LoadListByOwner(TModelCoreList* list, TModelCore* owner)
{
    // This base version checks both pointers and loads nothing.
    if (!list || !owner)
        throw EDalCoreLoadException(QStringLiteral("ModelList = nil or ModelOwner = nil"));
    return true;
}

bool TDalObjectList::DeleteList(TModelCoreList* list)
{
    return Walk(list, rcDelete, true, [](TModelCore* item) { item->Delete(); });
}

bool TDalObjectList::SaveList(TModelCoreList* list)
{
    return Walk(list, rcDelete, true, [](TModelCore* item) { item->Save(); });
}

bool TDalObjectList::InsertList(TModelCoreList* list)
{
    return Walk(list, rcDelete, true, [](TModelCore* item) { item->Insert(); });
}

bool TDalObjectList::LoadReferenceList(TModelCoreList* list, TModelReference* reference)
{
    return Walk(list, rcDelete, true, [reference](TModelCore* item) { item->LoadReference(reference); });
}

bool TDalObjectList::DeleteReferenceList(TModelCoreList* list, TModelReference* reference)
{
    return Walk(list, rcDelete, true, [reference](TModelCore* item) { item->DeleteReference(reference); });
}

bool TDalObjectList::SaveReferenceList(TModelCoreList* list, TModelReference* reference)
{
    return Walk(list, rcDelete, true, [reference](TModelCore* item) { item->SaveReference(reference); });
}

bool TDalObjectList::InsertReferenceList(TModelCoreList* list, TModelReference* reference)
{
    return Walk(list, rcDelete, true, [reference](TModelCore* item) { item->InsertReference(reference); });
}

bool TDalObjectList::SetListDALTag(TModelCoreList* list, int32_t tag)
{
    if (!list)
        throw EDalCoreLoadException(QStringLiteral("ModelList = nil"));
    try {
        // The tag goes to the DAL attached to the list, which may be another object than this one;
        // a failure is still reported here.
        TDalObjectList* listDAL = list->GetDAL();
        // Thrown inside the try block, so a missing DAL ends as a report and false, unlike the
        // null list above.
        if (!listDAL)
            throw EDalCoreException(QStringLiteral("%1.DAL = nil").arg(list->GetListName()));
        listDAL->SetTag(tag);
        return true;
    } catch (const std::exception& error) {
        RecordFailure(ExceptionMessage(error), rcDelete);
        return false;
    }
}

bool TDalObjectList::AssignDAL(TModelCoreList* list, TDalObject* dal)
{
    // Passes false for skipWithoutDAL, since objects that have no DAL yet must get one too.
    return Walk(list, rcDelete, false, [dal](TModelCore* item) { item->SetDAL(dal); });
}

} // namespace core
