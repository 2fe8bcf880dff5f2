#include "dalADOCatalogMedia.h"

#include "CatalogTables.h"
#include "modException.h"
#include "modCatalogBasis.h"
#include "modTIM.h"

namespace catalogdb {

using namespace catalog;
using core::TModelCore;

namespace {

/// The catalogue root of a referring object (std::bad_cast when its owner is none).
TModelTIM& RootOf(TModelCore& object)
{
    auto* root = dynamic_cast<TModelTIM*>(object.GetOwner());
    if (!root)
        throw std::bad_cast();
    return *root;
}

} // namespace

TDalADOCatalogMedia::TDalADOCatalogMedia(core::TDalProvider* provider)
    : TDalADOMediaTable(provider, TCatalogTables::Media(), {"TcMedia", "UId", "Media"})
{}

bool TDalADOCatalogMedia::Save(TModelCore* model)
{
    TDalObject::Save(model);
    Check(model);
    RequireParent(*model);
    return TDalADOMediaTable::Save(model);
}

bool TDalADOCatalogMedia::Insert(TModelCore* model)
{
    TDalObject::Insert(model);
    Check(model);
    RequireParent(*model);
    return TDalADOMediaTable::Insert(model);
}

int32_t TDalADOCatalogMedia::NewID(TModelCore* model)
{
    if (model) {
        Check(model);
        RequireParent(*model);
    }
    return TDalADOMediaTable::NewID(model);
}

bool TDalADOCatalogMedia::LoadReference(TModelCatalogMedia* media, TModelCatalogComponent* component)
{
    TModelTIM* root = media && component ? &RootOf(*component) : nullptr;
    return LoadLinks(
        media, component, [root](const core::TGuid& guid) -> TModelCore* { return root->GetMedia()->FindByGUID(guid); },
        [component](TModelCore& found) { component->GetMedia()->Add(static_cast<TModelCatalogMedia*>(&found)); });
}

bool TDalADOCatalogMedia::DeleteReference(TModelCatalogMedia* media, TModelCatalogComponent* component)
{
    return DeleteLink(media, component);
}

bool TDalADOCatalogMedia::SaveReference(TModelCatalogMedia* media, TModelCatalogComponent* component)
{
    return SaveLink(media, component);
}

bool TDalADOCatalogMedia::InsertReference(TModelCatalogMedia* media, TModelCatalogComponent* component)
{
    return InsertLink(media, component);
}

TDalADOCatalogArticle::TDalADOCatalogArticle(core::TDalProvider* provider)
    : TDalADOCatalogTable(provider, TCatalogTables::Article())
{}

bool TDalADOCatalogArticle::LoadReference(TModelCatalogArticle* article, TModelCatalogDimension* size)
{
    TModelTIM* root = article && size ? &RootOf(*size) : nullptr;
    return LoadLinks(
        article, size, [root](const core::TGuid& guid) -> TModelCore* { return root->GetArticles()->FindByGUID(guid); },
        [size](TModelCore& found) { size->GetArticles()->Add(static_cast<TModelCatalogArticle*>(&found)); });
}

bool TDalADOCatalogArticle::DeleteReference(TModelCatalogArticle* article, TModelCatalogDimension* size)
{
    return DeleteLink(article, size);
}

bool TDalADOCatalogArticle::SaveReference(TModelCatalogArticle* article, TModelCatalogDimension* size)
{
    return SaveLink(article, size);
}

bool TDalADOCatalogArticle::InsertReference(TModelCatalogArticle* article, TModelCatalogDimension* size)
{
    return InsertLink(article, size);
}

} // namespace catalogdb
