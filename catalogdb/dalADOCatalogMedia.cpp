/*
 * Links catalogue components to media entries and dimensions to articles, and checks media entries
 * before the table engine stores them. Deleting, saving and inserting a link go straight to the
 * inherited link methods. Loading goes through LoadTargets, which finds linked objects by GUID in
 * the root's list, so that list has to be filled beforehand.
 */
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

/// Reads the targets Object links to from the root's list into Object's list.
template <class TTarget, class TObject, class TList>
bool LoadTargets(TDalADOCatalogTable& dal, TTarget* target, TObject* object, TList* (TModelTIM::*rootList)(),
                 TList* (TObject::*objectList)())
{
    // RootOf is asked just when both objects are there; with one missing, root stays null and
    // LoadLinks receives the missing pointer itself.
    TModelTIM* root = target && object ? &RootOf(*object) : nullptr;
    // The static_cast holds because found came out of the root's list, which has the same type
    // TList as the object's own list.
    return dal.LoadLinks(
        target, object, [root, rootList](const core::TGuid& guid) -> TModelCore* { return (root->*rootList)()->FindByGUID(guid); },
        [object, objectList](TModelCore& found) { (object->*objectList)()->Add(static_cast<TTarget*>(&found)); });
}

} // namespace

TDalADOCatalogMedia::TDalADOCatalogMedia(core::TDalProvider* provider)
    : TDalADOMediaTable(provider, TCatalogTables::Media(), {"TcMedia", "UId", "Media"})
{}

bool TDalADOCatalogMedia::Save(TModelCore* model)
{
    // RequireParent takes a reference, so it has to follow the calls that take the pointer; an
    // entry without parent is refused before the table engine's Save starts.
    TDalObject::Save(model);
    CheckClass(model);
    RequireParent(*model);
    return TDalADOMediaTable::Save(model);
}

bool TDalADOCatalogMedia::Insert(TModelCore* model)
{
    TDalObject::Insert(model);
    CheckClass(model);
    RequireParent(*model);
    return TDalADOMediaTable::Insert(model);
}

int32_t TDalADOCatalogMedia::NewID(TModelCore* model)
{
    // Unlike in Save and Insert, a call without a model skips both checks and goes on to the table
    // engine.
    if (model) {
        CheckClass(model);
        RequireParent(*model);
    }
    return TDalADOMediaTable::NewID(model);
}

bool TDalADOCatalogMedia::LoadReference(TModelCatalogMedia* media, TModelCatalogComponent* component)
{
    return LoadTargets(*this, media, component, &TModelTIM::GetMedia, &TModelCatalogComponent::GetMedia);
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
    return LoadTargets(*this, article, size, &TModelTIM::GetArticles, &TModelCatalogDimension::GetArticles);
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
