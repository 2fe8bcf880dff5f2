/*
 * Makes the elements needed when stored ones are read: plain TModelBuildingElement objects, each
 * given a data-access object looked up by one fixed GUID. CreateElementByID translates the stored
 * code and hands over to CreateElement.
 */
#include "modBuildingElementKinds.h"

#include "dalObject.h"

namespace domain {

using namespace core;

TGuid TBuildingElementHelperClass::ElementDalGuid()
{
    return TGuid::FromString(u"{F452EDDB-70E7-4A6A-A6D2-FC8FB1F13A58}");
}

std::unique_ptr<TModelBuildingElement> TBuildingElementHelperClass::CreateElement(TBuildingElementType,
                                                                                  TModelBuildingElementReference* parent,
                                                                                  TDalCoreList* dals, TModelCore* owner)
{
    // Both pointers are tested before anything is allocated, the parent first, so with both null
    // the parent's exception is the one raised.
    if (!parent)
        throw EModelParentException(
            QStringLiteral("%1.CreateElement(Parent = nil) Für die Erzeugung des Elements wird ein Parent erwartet!")
                .arg(QStringLiteral("TBuildingElementHelperClass")));
    if (!dals)
        throw EModelNullReferenceException(QStringLiteral("%1.CreateElement(Dals = nil) Liste mit Dals erwartet!")
                                               .arg(QStringLiteral("TBuildingElementHelperClass")));
    auto element = std::make_unique<TModelBuildingElement>(parent, owner);
    // The unique_ptr already owns the element here, so if the lookup throws, the element is freed
    // on the way out.
    element->SetDAL(dals->Find<TDalObject>(ElementDalGuid()));
    return element;
}

std::unique_ptr<TModelBuildingElement> TBuildingElementHelperClass::CreateElementByID(int elementTypeID,
                                                                                      TModelBuildingElementReference* parent,
                                                                                      TDalCoreList* dals, TModelCore* owner)
{
    return CreateElement(TBuildingElementEnum::CodeToValue(elementTypeID), parent, dals, owner);
}

} // namespace domain
