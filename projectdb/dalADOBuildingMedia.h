#pragma once

// Data access of the building media in the project file: the BmMedia rows through the table engine,
// the links of building components to media (BmMediaReference), and the file of a medium moved
// between its BLOB and a file in the private work folder. The loader reads every media row into a
// building container.

#include "MediaTable.h"
#include "dalBuilding.h"
#include "modBIM.h"

namespace projectdb {

class TDalADOBuildingMedia : public catalogdb::TDalADOMediaTable, public domain::TDalBuildingMediaLinks {
public:
    explicit TDalADOBuildingMedia(core::TDalProvider* provider);

    /// A model that is no building medium raises EDalCoreCastException; delete, save, insert and
    /// NewID also need a parent (EModelParentException "Model.Parent = nil").
    bool Load(core::TModelCore* model) override;
    /// The row and every link to it, in one transaction.
    bool Delete(core::TModelCore* model) override;
    bool Save(core::TModelCore* model) override;
    bool Insert(core::TModelCore* model) override;
    int32_t NewID(core::TModelCore* model) override;

    // The generic operations stay callable beside the typed ones below.
    using catalogdb::TDalADOMediaTable::LoadReference;
    using catalogdb::TDalADOMediaTable::DeleteReference;
    using catalogdb::TDalADOMediaTable::SaveReference;
    using catalogdb::TDalADOMediaTable::InsertReference;

    /// The media that Component lists in the file: appended to its media list when the container
    /// holds them and the list lacks them; links to media the container lacks are skipped.
    bool LoadReference(domain::TModelBuildingMedia* media, domain::TModelBuildingComponent* component);
    bool InsertReference(domain::TModelBuildingMedia* media, domain::TModelBuildingComponent* component);
    bool SaveReference(domain::TModelBuildingMedia* media, domain::TModelBuildingComponent* component);
    bool DeleteReference(domain::TModelBuildingMedia* media, domain::TModelBuildingComponent* component) override;

private:
    domain::TModelBuildingMedia& Media(core::TModelCore* model, bool needsParent) const;
    /// A reference operation's test: a building medium and a component.
    domain::TModelBuildingComponent& CheckReference(domain::TModelBuildingMedia* media,
                                                    domain::TModelBuildingComponent* component) const;
};

/// The loader of every media row into a building container ("Projektdateien").
std::unique_ptr<core::TModelLoader> CreateBuildingMediaLoader(domain::TModelBIM* bim, core::TDalProvider* provider,
                                                              core::TDalObject* dal);

} // namespace projectdb
