/*
 * Implements the argument checks in front of the record operations, plus a record-number counter.
 * The operations pass their pointers to one of two templates, which throw the exception type named
 * by the operation. A true answer from this base therefore means that the pointers were set, not
 * that anything was read or written. Initialize has to run before NewID, because the counter's
 * member default is 0 and not 1.
 */
#include "dalObject.h"

#include <limits>
#include <stdexcept>

namespace core {

namespace {

// E cannot be deduced from the argument, so each caller names it; the same null check then
// surfaces as a load, save or delete error.
template <class E>
void requireModel(const TModelCore* model)
{
    if (!model)
        throw E(QStringLiteral("Model = nil"));
}

template <class E>
void requireModelAndReference(const TModelCore* model, const TModelReference* reference)
{
    if (!model || !reference)
        throw E(QStringLiteral("Model or ModelReference = nil"));
}

} // namespace

bool TDalObject::Initialize()
{
    if (!GetProvider())
        throw EDalCoreInitializeException(QStringLiteral("DalProvider = nil"));
    // A repeated Initialize restarts the counter, and the next NewID returns 1 again.
    FLastID = 0;
    FNextID = 1;
    return true;
}

bool TDalObject::Finalize()
{
    return true;
}

bool TDalObject::Load(TModelCore* model)
{
    requireModel<EDalCoreLoadException>(model);
    return true;
}

bool TDalObject::Delete(TModelCore* model)
{
    requireModel<EDalCoreDeleteException>(model);
    return true;
}

bool TDalObject::Save(TModelCore* model)
{
    requireModel<EDalCoreSaveException>(model);
    return true;
}

bool TDalObject::Insert(TModelCore* model)
{
    requireModel<EDalCoreInsertException>(model);
    return true;
}

bool TDalObject::InsertVariant(TModelCore* model)
{
    requireModel<EDalCoreInsertException>(model);
    return true;
}

bool TDalObject::LoadReference(TModelCore* model, TModelReference* reference)
{
    requireModelAndReference<EDalCoreLoadException>(model, reference);
    return true;
}

bool TDalObject::DeleteReference(TModelCore* model, TModelReference* reference)
{
    requireModelAndReference<EDalCoreDeleteException>(model, reference);
    return true;
}

bool TDalObject::SaveReference(TModelCore* model, TModelReference* reference)
{
    requireModelAndReference<EDalCoreSaveException>(model, reference);
    return true;
}

bool TDalObject::InsertReference(TModelCore* model, TModelReference* reference)
{
    requireModelAndReference<EDalCoreInsertException>(model, reference);
    return true;
}

bool TDalObject::InsertReferenceVariant(TModelCore* model, TModelReference* reference)
{
    requireModelAndReference<EDalCoreInsertException>(model, reference);
    return true;
}

int32_t TDalObject::NewID(TModelCore* model)
{
    requireModel<EDalCoreNewIDException>(model);
    // Tested before the increment, because ++ on the largest int32_t is undefined behaviour. The
    // last number given out is thus 2147483646: it moves FNextID to 2147483647, and the call after
    // it throws.
    if (FNextID == std::numeric_limits<int32_t>::max())
        throw std::overflow_error("Integer overflow");
    FLastID = FNextID;
    ++FNextID;
    return FLastID;
}

bool TDalObject::Check(TModelCore* model)
{
    requireModel<EDalCoreCheckException>(model);
    return true;
}

bool TDalObject::Repair(TModelCore* model)
{
    requireModel<EDalCoreRepairException>(model);
    return true;
}

} // namespace core
