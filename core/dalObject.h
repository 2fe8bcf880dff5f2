#pragma once

// Data-access object of one model class. The base checks the arguments and counts record numbers in
// memory; database subclasses call the base operation first, then CastModel, then do their work.

#include "dalCore.h"

#include <cstdint>

namespace core {

class TModelReference;

class TDalObject : public TDalCore {
public:
    using TDalCore::TDalCore;

    /// No provider: EDalCoreInitializeException "DalProvider = nil"; else LastID 0, NextID 1.
    bool Initialize() override;
    bool Finalize() override;
    virtual bool Load(TModelCore* model);
    virtual bool Delete(TModelCore* model);
    virtual bool Save(TModelCore* model);
    virtual bool Insert(TModelCore* model);
    virtual bool InsertVariant(TModelCore* model);
    virtual bool LoadReference(TModelCore* model, TModelReference* reference);
    virtual bool DeleteReference(TModelCore* model, TModelReference* reference);
    virtual bool SaveReference(TModelCore* model, TModelReference* reference);
    virtual bool InsertReference(TModelCore* model, TModelReference* reference);
    virtual bool InsertReferenceVariant(TModelCore* model, TModelReference* reference);
    /// The next number of the in-memory counter (1, 2, 3, ... after Initialize); at the largest
    /// integer std::overflow_error.
    virtual int32_t NewID(TModelCore* model);
    virtual bool Check(TModelCore* model);
    virtual bool Repair(TModelCore* model);

    int32_t GetLastID() const { return FLastID; }
    int32_t GetNextID() const { return FNextID; }

private:
    int32_t FLastID = 0;
    int32_t FNextID = 0;
};

} // namespace core
