/*
 * Adds generator and property handling to the core model object and keeps a component's link into
 * the catalogue consistent. Copy, Clear and Reinitialize run the inherited step first, then the
 * component's own part. The catalogue link is filled from the top down, catalogue, content, basis,
 * dimension, since a change at one level drops those below it.
 */
#include "modComponent.h"

namespace core {

bool TModelComponent::Copy(const TModelBase* source)
{
    const bool result = TModelCore::Copy(source);
    return CopyOwnFields<TModelComponent>(
        source, result, [this](const TModelComponent& s) { FGenerator->SetType(s.FGenerator->GetType()); }, "Copy");
}

void TModelComponent::ResetOwnState()
{
    // Asking HasProperties first leaves a list that was never requested uncreated.
    if (HasProperties())
        FProperties->Clear();
    FGenerator->SetType(mgtNone);
}

bool TModelComponent::Clear()
{
    const bool result = TModelCore::Clear();
    ResetOwnState();
    return result;
}

void TModelComponent::Reinitialize()
{
    TModelCore::Reinitialize();
    ResetOwnState();
}

TModelCoreMetaList* TModelComponent::GetProperties()
{
    if (!FProperties)
        FProperties = std::make_unique<TModelCoreMetaList>();
    return FProperties.get();
}

// ---------------------------------------------------------------------------------------------

void TModelComponentCatalogReference::SetCatalog(TModelCore* catalog)
{
    // Setting the same catalogue again must return early, or the levels below it would be lost.
    if (catalog == FCatalog)
        return;
    FCatalog = catalog;
    FContent = FBasis = FDimension = nullptr;
}

void TModelComponentCatalogReference::SetContent(TModelCore* content)
{
    if (content == FContent)
        return;
    FContent = content;
    FBasis = FDimension = nullptr;
}

void TModelComponentCatalogReference::SetBasis(TModelCore* basis)
{
    if (basis == FBasis)
        return;
    FBasis = basis;
    FDimension = nullptr;
}

void TModelComponentCatalogReference::SetDimension(TModelCore* dimension)
{
    if (dimension == FDimension)
        return;
    // Parent and basis are matched by GUID, not by pointer. Null lands in the warning branch too,
    // so a stored dimension is dropped by changing a level above it or by Clear.
    if (dimension && dimension->HasParent() && dimension->GetParent()->IsSameGUID(FBasis))
        FDimension = dimension;
    else
        ModelLogWarning(QStringLiteral("%1.Dimension <> Basis.Dimensions").arg(ClassNameOf(this)));
}

bool TModelComponentCatalogReference::Copy(const TModelBase* source)
{
    const bool result = TModelBase::Copy(source);
    return CopyOwnFields<TModelComponentCatalogReference>(source, result,
                                                          [this](const TModelComponentCatalogReference& s) {
                                                              // Assigned directly, since the setters would clear
                                                              // lower levels and test the dimension's parent.
                                                              FCatalog = s.FCatalog;
                                                              FContent = s.FContent;
                                                              FBasis = s.FBasis;
                                                              FDimension = s.FDimension;
                                                          });
}

bool TModelComponentCatalogReference::Clear()
{
    FCatalog = FContent = FBasis = FDimension = nullptr;
    return true;
}

} // namespace core
