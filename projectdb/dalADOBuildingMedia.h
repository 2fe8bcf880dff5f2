#pragma once

// Data access of the building media in the project file: the BmMedia rows through the table engine,
// the links of building components to media (BmMediaReference), and the file of a medium moved
// between its BLOB and a file in a private work folder. The loader reads every media row into a
// building container.

#include "CatalogTable.h"
#include "dalBuilding.h"
#include "modBIM.h"

namespace projectdb {

class TDalADOBuildingMedia : public catalogdb::TDalADOCatalogTable, public domain::TDalBuildingMediaLinks {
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

    /// The media that Component lists in the file: appended to its media list when the container
    /// holds them; links to media the container lacks are skipped.
    bool LoadReference(domain::TModelBuildingMedia* media, domain::TModelBuildingComponent* component);
    bool InsertReference(domain::TModelBuildingMedia* media, domain::TModelBuildingComponent* component);
    bool SaveReference(domain::TModelBuildingMedia* media, domain::TModelBuildingComponent* component);
    bool DeleteReference(domain::TModelBuildingMedia* media, domain::TModelBuildingComponent* component) override;

    /// The folder the media files are written to; created for the account alone on first use.
    static QString WorkFolder();
    /// Replaces the work folder (tests); empty: the default again.
    static void SetWorkFolder(const QString& folder);
    /// The file of a base name in the work folder; empty for a name with a folder part.
    static QString WorkFile(const QString& baseName);

    /// Writes the medium's BLOB to the file BaseName of the work folder. False when the name is not
    /// a plain file name, the row does not exist or the file cannot be written; an empty BLOB
    /// gives an empty file.
    bool LoadMediaFile(core::TModelCore* model, const QString& baseName);
    /// Stores the file into the medium's BLOB; false when the file is missing or the row does not
    /// exist yet (insert the row first).
    bool SaveMediaFile(core::TModelCore* model, const QString& fileName);

private:
    domain::TModelBuildingMedia& Media(core::TModelCore* model, bool needsParent) const;
    /// A reference operation's test: a building medium and a component.
    void CheckReference(domain::TModelBuildingMedia* media, domain::TModelBuildingComponent* component) const;
    /// Runs one statement on the links; a failure becomes a report of Code and false.
    bool RunReference(const QString& sql, const QVariantList& values, int reportCode);
};

/// The loader of every media row into a building container ("Projektdateien").
std::unique_ptr<core::TModelLoader> CreateBuildingMediaLoader(domain::TModelBIM* bim, core::TDalProvider* provider,
                                                              core::TDalObject* dal);

} // namespace projectdb
