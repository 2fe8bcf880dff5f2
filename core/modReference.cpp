/*
 * Implements a link between two model objects, held as plain pointers that it neither owns nor
 * frees.
 */
#include "modReference.h"

namespace core {

TModelReference::TModelReference(TModelCore* parent, TModelCore* owner)
    : TModelCore(parent, owner)
    , FReferenceFrom(parent)
{
}

void TModelReference::SetReferenceTo(TModelCore* obj)
{
    if (FReferenceTo != obj)
        FReferenceTo = obj;
}

void TModelReference::SetReferenceFrom(TModelCore* obj)
{
    if (FReferenceFrom != obj)
        FReferenceFrom = obj;
}

bool TModelReference::Copy(const TModelBase* source)
{
    const bool result = TModelCore::Copy(source);
    return CopyOwnFields<TModelReference>(source, result, [this](const TModelReference& s) {
        // The copy points to the same two objects as the source; the fields are set directly,
        // without going through the virtual setters.
        FReferenceTo = s.GetReferenceTo();
        FReferenceFrom = s.GetReferenceFrom();
    });
}

} // namespace core
