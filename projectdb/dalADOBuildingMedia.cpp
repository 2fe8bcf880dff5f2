/*
 * Puts a type check in front of the generic media table: the model must be a building medium, and
 * must have a parent before it is saved, inserted, deleted or numbered. Links between a component
 * and a medium are checked in one place, then handed to the inherited link code. Loading links
 * goes another way: it resolves the stored GUIDs in the building container that owns the
 * component, so the container's media must be loaded first. A separate function describes the
 * loader that fills this container.
 */
#include "dalADOBuildingMedia.h"

#include "ProjectTables.h"
#include "dalADOProvider.h"
#include "modException.h"


namespace projectdb {

using namespace domain;
using core::TModelCore;

TDalADOBuildingMedia::TDalADOBuildingMedia(core::TDalProvider* provider)
    : TDalADOMediaTable(provider, TProjectTables::BuildingMedia(), {"BmMedia", "UUID", "Media"})
{}

TModelBuildingMedia& TDalADOBuildingMedia::Media(TModelCore* model, bool needsParent) const
{
    auto* media = dynamic_cast<TModelBuildingMedia*>(model);
    if (!media)
        throw core::EDalCoreCastException(typeid(*this), model ? typeid(*model) : typeid(void), typeid(TModelBuildingMedia));
    // Load passes false, so a medium without a parent can still be read.
    if (needsParent)
        RequireParent(*media);
    return *media;
}

bool TDalADOBuildingMedia::Load(TModelCore* model)
{
    Media(model, false);
    return TDalADOMediaTable::Load(model);
}

bool TDalADOBuildingMedia::Delete(TModelCore* model)
{
    Media(model, true);
    return TDalADOMediaTable::Delete(model);
}

bool TDalADOBuildingMedia::Save(TModelCore* model)
{
    Media(model, true);
    return TDalADOMediaTable::Save(model);
}

bool TDalADOBuildingMedia::Insert(TModelCore* model)
{
    Media(model, true);
    return TDalADOMediaTable::Insert(model);
}

int32_t TDalADOBuildingMedia::NewID(TModelCore* model)
{
    Media(model, true);
    return TDalADOMediaTable::NewID(model);
}

bool TDalADOBuildingMedia::LoadReference(TModelBuildingMedia* media, TModelBuildingComponent* component)
{
    if (!component)
        throw core::EDalCoreCastException(typeid(*this), typeid(void), typeid(TModelBuildingComponent));
    // A component that no building container owns gives false here, whereas a null component
    // raises.
    auto* bim = dynamic_cast<TModelBIM*>(component->GetOwner());
    if (!bim)
        return false;
    // The first function turns a linked GUID into a medium of the container, or null when it holds
    // none.
    return LoadLinks(
        media, component, [bim](const core::TGuid& guid) -> TModelCore* { return bim->GetBuildingMedia()->FindByGUID(guid); },
        [component](TModelCore& found) {
            // The GUID test keeps a repeated load from listing a medium twice. The cast relies on
            // the finder above, which searches building media only.
            if (!component->GetMediaList()->FindByGUID(found.GetUUID()))
                component->GetMediaList()->Add(static_cast<TModelBuildingMedia*>(&found));
        });
}

TModelBuildingComponent& TDalADOBuildingMedia::CheckReference(TModelBuildingMedia* media,
                                                              TModelBuildingComponent* component) const
{
    // Tests the medium's type but not its parent. Returning a reference lets the three callers
    // pass on a component that cannot be null.
    Media(media, false);
    if (!component)
        throw core::EDalCoreCastException(typeid(*this), typeid(void), typeid(TModelBuildingComponent));
    return *component;
}

bool TDalADOBuildingMedia::InsertReference(TModelBuildingMedia* media, TModelBuildingComponent* component)
{
    return InsertLink(media, &CheckReference(media, component));
}

bool TDalADOBuildingMedia::SaveReference(TModelBuildingMedia* media, TModelBuildingComponent* component)
{
    return SaveLink(media, &CheckReference(media, component));
}

bool TDalADOBuildingMedia::DeleteReference(TModelBuildingMedia* media, TModelBuildingComponent* component)
{
    return DeleteLink(media, &CheckReference(media, component));
}

std::unique_ptr<core::TModelLoader> CreateBuildingMediaLoader(TModelBIM* bim, core::TDalProvider* provider,
                                                              core::TDalObject* dal)
{
    catalogdb::TRowsLoaderDescriptionOf<TModelBIM> d;
    d.Caption = QStringLiteral("Projektdateien");
    d.Table = &TProjectTables::BuildingMedia();
    d.OrderBy = QStringLiteral("\"SortNum\"");
    d.Find = [](TModelCore& parent, const core::TGuid& guid) -> TModelCore* {
        return static_cast<TModelBIM&>(parent).GetBuildingMedia()->FindByGUID(guid);
    };
    d.Create = [](TModelCore&, TModelBIM& root) -> std::unique_ptr<TModelCore> {
        // The container becomes both parent and owner of the new medium.
        return std::make_unique<TModelBuildingMedia>(&root, &root);
    };
    d.LoaderClass = "TModelBuildingMediaLoader";
    d.ExpectedClass = "TModelBIM";
    return std::make_unique<catalogdb::TRowsLoaderOf<TModelBIM>>(bim, provider, dal, d);
}

} // namespace projectdb
