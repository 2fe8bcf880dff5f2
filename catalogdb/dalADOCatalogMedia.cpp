#include "dalADOCatalogMedia.h"

#include "CatalogTables.h"
#include "modException.h"
#include "modCatalogBasis.h"
#include "modTIM.h"

namespace catalogdb {

using namespace catalog;
using core::TModelCore;

namespace {

/// A referring object must be given before anything runs.
template <class T>
T& Referring(T* object, const core::TDalObject& dal)
{
    if (!object)
        throw core::EDalCoreCastException(typeid(dal), typeid(void), typeid(T));
    return *object;
}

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

bool TDalADOCatalogMedia::LoadReference(TModelCatalogMedia* media, TModelCatalogComponent* component)
{
    TModelCatalogComponent& object = Referring(component, *this);
    TModelTIM& root = RootOf(object);
    return LoadLinks(
        media, object, [&root](const core::TGuid& guid) -> TModelCore* { return root.GetMedia()->FindByGUID(guid); },
        [&object](TModelCore& found) { object.GetMedia()->Add(static_cast<TModelCatalogMedia*>(&found)); });
}

bool TDalADOCatalogMedia::DeleteReference(TModelCatalogMedia* media, TModelCatalogComponent* component)
{
    return DeleteLink(media, Referring(component, *this));
}

bool TDalADOCatalogMedia::SaveReference(TModelCatalogMedia* media, TModelCatalogComponent* component)
{
    return SaveLink(media, Referring(component, *this));
}

bool TDalADOCatalogMedia::InsertReference(TModelCatalogMedia* media, TModelCatalogComponent* component)
{
    return InsertLink(media, Referring(component, *this));
}

TDalADOCatalogArticle::TDalADOCatalogArticle(core::TDalProvider* provider)
    : TDalADOCatalogTable(provider, TCatalogTables::Article())
{}

bool TDalADOCatalogArticle::LoadReference(TModelCatalogArticle* article, TModelCatalogDimension* size)
{
    TModelCatalogDimension& object = Referring(size, *this);
    TModelTIM& root = RootOf(object);
    return LoadLinks(
        article, object, [&root](const core::TGuid& guid) -> TModelCore* { return root.GetArticles()->FindByGUID(guid); },
        [&object](TModelCore& found) { object.GetArticles()->Add(static_cast<TModelCatalogArticle*>(&found)); });
}

bool TDalADOCatalogArticle::DeleteReference(TModelCatalogArticle* article, TModelCatalogDimension* size)
{
    return DeleteLink(article, Referring(size, *this));
}

bool TDalADOCatalogArticle::SaveReference(TModelCatalogArticle* article, TModelCatalogDimension* size)
{
    return SaveLink(article, Referring(size, *this));
}

bool TDalADOCatalogArticle::InsertReference(TModelCatalogArticle* article, TModelCatalogDimension* size)
{
    return InsertLink(article, Referring(size, *this));
}

} // namespace catalogdb
