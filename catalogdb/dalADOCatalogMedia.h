#pragma once

// Data access of the catalogue's media entries and articles beyond the table engine: the links of
// catalogue objects to them (TcMediaReference, TcArticleReference) and the files of media entries.

#include "MediaTable.h"

namespace catalog {
class TModelCatalogArticle;
class TModelCatalogComponent;
class TModelCatalogDimension;
class TModelCatalogMedia;
} // namespace catalog

namespace catalogdb {

/// The media entries of a catalogue database (TcMedia, the bytes in its column "Media"). A delete
/// removes the entry's links with it.
class TDalADOCatalogMedia : public TDalADOMediaTable {
public:
    explicit TDalADOCatalogMedia(core::TDalProvider* provider);

    /// An entry without parent raises EModelParentException "Model.Parent = nil".
    bool Save(core::TModelCore* model) override;
    bool Insert(core::TModelCore* model) override;
    int32_t NewID(core::TModelCore* model) override;

    // The generic operations stay callable beside the typed ones below.
    using core::TDalObject::LoadReference;
    using core::TDalObject::DeleteReference;
    using core::TDalObject::SaveReference;
    using core::TDalObject::InsertReference;

    /// Appends the loaded entries that Component links to, to its media list (an entry linked twice
    /// stands twice; links to entries the root lacks are skipped). A component whose owner is not a
    /// catalogue root raises std::bad_cast; either object missing raises the operation's exception.
    bool LoadReference(catalog::TModelCatalogMedia* media, catalog::TModelCatalogComponent* component);
    bool DeleteReference(catalog::TModelCatalogMedia* media, catalog::TModelCatalogComponent* component);
    bool SaveReference(catalog::TModelCatalogMedia* media, catalog::TModelCatalogComponent* component);
    bool InsertReference(catalog::TModelCatalogMedia* media, catalog::TModelCatalogComponent* component);
};

/// The articles of a catalogue database and their links to sizes.
class TDalADOCatalogArticle : public TDalADOCatalogTable {
public:
    explicit TDalADOCatalogArticle(core::TDalProvider* provider);
    // The generic operations stay callable beside the typed ones below.
    using core::TDalObject::LoadReference;
    using core::TDalObject::DeleteReference;
    using core::TDalObject::SaveReference;
    using core::TDalObject::InsertReference;

    /// Appends the loaded articles that Size links to, to its article list (as for media).
    bool LoadReference(catalog::TModelCatalogArticle* article, catalog::TModelCatalogDimension* size);
    bool DeleteReference(catalog::TModelCatalogArticle* article, catalog::TModelCatalogDimension* size);
    bool SaveReference(catalog::TModelCatalogArticle* article, catalog::TModelCatalogDimension* size);
    bool InsertReference(catalog::TModelCatalogArticle* article, catalog::TModelCatalogDimension* size);
};

} // namespace catalogdb
