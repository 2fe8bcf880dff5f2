#pragma once

// The root of one project's generic model: it points (never owning) to the project, its six
// information-model containers and the master data of the heat-pump catalogue cache.

#include "modBIM.h"
#include "modCIM.h"
#include "modMasterData.h"
#include "modPDM.h"
#include "modPIM.h"
#include "modProject.h"
#include "modSIM.h"
#include "modTIM.h"

namespace domain {

class TModelPlantDomain : public core::TModelDomain {
public:
    /// The typed reads; another class in a slot is an invalid cast (std::bad_cast).
    core::TModelProject* GetTypedProject() const { return Checked<core::TModelProject>(GetProject()); }
    TModelCIM* GetTypedCIM() const { return Checked<TModelCIM>(GetCIM()); }
    catalog::TModelTIM* GetTypedTIM() const { return Checked<catalog::TModelTIM>(GetTIM()); }
    TModelBIM* GetTypedBIM() const { return Checked<TModelBIM>(GetBIM()); }
    TModelPIM* GetTypedPIM() const { return Checked<TModelPIM>(GetPIM()); }
    TModelPDM* GetTypedPDM() const { return Checked<TModelPDM>(GetPDM()); }
    TModelSIM* GetTypedSIM() const { return Checked<TModelSIM>(GetSIM()); }

    void SetMasterData(catalog::TModelMasterData* value) { FMasterData = value; }
    catalog::TModelMasterData* GetMasterData() const { return FMasterData; }
    bool HasMasterData() const override { return FMasterData != nullptr; }

private:
    template <class T, class TSlot>
    static T* Checked(TSlot* value)
    {
        if (!value)
            return nullptr;
        return &dynamic_cast<T&>(*value);
    }

    catalog::TModelMasterData* FMasterData = nullptr;
};

} // namespace domain
