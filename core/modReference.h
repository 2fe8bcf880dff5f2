#pragma once

// A model object that stands for a link from one object to another, with its list and iterator.

#include "modList.h"

namespace core {

class TModelReference : public TModelCore {
public:
    TModelReference() = default;
    /// ReferenceFrom := Parent.
    TModelReference(TModelCore* parent, TModelCore* owner);

    virtual void SetReferenceTo(TModelCore* obj);
    virtual TModelCore* GetReferenceTo() const { return FReferenceTo; }
    virtual void SetReferenceFrom(TModelCore* obj);
    virtual TModelCore* GetReferenceFrom() const { return FReferenceFrom; }
    bool HasReferenceTo() const { return FReferenceTo != nullptr; }
    bool HasReferenceFrom() const { return FReferenceFrom != nullptr; }

    bool Copy(const TModelBase* source) override;

private:
    TModelCore* FReferenceTo = nullptr;
    TModelCore* FReferenceFrom = nullptr;
};

class TModelReferenceList : public TModelCoreListOf<TModelReference> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};

class TModelReferenceIterator : public TModelCoreIteratorOf<TModelReference> {
public:
    using TModelCoreIteratorOf::TModelCoreIteratorOf;
    TModelReference* CurrentReference() const { return Current(); }
};

} // namespace core
