#pragma once

// Containers (the root object of one information model), their list, and the domain that points to
// the containers of one project.

#include "modComponent.h"

namespace core {

/// Root of one information model; the concrete containers hold their objects in flat lists.
class TModelContainer : public TModelCore {
public:
    using TModelCore::TModelCore;
};

class TModelContainerList : public TModelCoreListOf<TModelContainer> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};

/// Refers (never owns) to the project root and the six containers of one project.
class TModelDomain : public TModelBase {
public:
    virtual void SetProject(TModelComponent* value) { FProject = value; }
    virtual TModelComponent* GetProject() const { return FProject; }
    virtual void SetCIM(TModelContainer* value) { FCIM = value; }
    virtual TModelContainer* GetCIM() const { return FCIM; }
    virtual void SetTIM(TModelContainer* value) { FTIM = value; }
    virtual TModelContainer* GetTIM() const { return FTIM; }
    virtual void SetBIM(TModelContainer* value) { FBIM = value; }
    virtual TModelContainer* GetBIM() const { return FBIM; }
    virtual void SetPIM(TModelContainer* value) { FPIM = value; }
    virtual TModelContainer* GetPIM() const { return FPIM; }
    virtual void SetPDM(TModelContainer* value) { FPDM = value; }
    virtual TModelContainer* GetPDM() const { return FPDM; }
    virtual void SetSIM(TModelContainer* value) { FSIM = value; }
    virtual TModelContainer* GetSIM() const { return FSIM; }
    /// False here; a plant domain answers whether master data is attached.
    virtual bool HasMasterData() const { return false; }

    bool HasCIM() const { return FCIM != nullptr; }
    bool HasTIM() const { return FTIM != nullptr; }
    bool HasBIM() const { return FBIM != nullptr; }
    bool HasPIM() const { return FPIM != nullptr; }
    bool HasPDM() const { return FPDM != nullptr; }
    bool HasSIM() const { return FSIM != nullptr; }

private:
    TModelComponent* FProject = nullptr;
    TModelContainer* FCIM = nullptr;
    TModelContainer* FTIM = nullptr;
    TModelContainer* FBIM = nullptr;
    TModelContainer* FPIM = nullptr;
    TModelContainer* FPDM = nullptr;
    TModelContainer* FSIM = nullptr;
};

} // namespace core
