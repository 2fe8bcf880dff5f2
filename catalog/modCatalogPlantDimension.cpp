/*
 * Implements the plant part of the catalogue tree: a component type, its sizes and the three kinds
 * of records that hang below a size. Insert and delete first check the classes of parent and
 * owner, then work on a list that belongs to the parent, so an object must be linked before either
 * is called. Each size stands in two lists, the owning one of the base and the typed one of its
 * component type, and both have to change together. Deletion goes from the leaves upwards, because
 * a child finds its list through its parent. Copy and Reinitialize run the base part first and
 * then handle the fields added here.
 */
#include "modCatalogPlantDimension.h"

using namespace core;
using domain::GuardedCopy;
using domain::RequireCopySource;

namespace catalog {

namespace {

// Gives null for a visitor that is not a plant visitor, and for a null visitor too; the Accept
// methods take null to mean that there is nothing to visit.
TModelCatalogPlantVisitor* PlantVisitor(TModelVisitor* visitor)
{
    return dynamic_cast<TModelCatalogPlantVisitor*>(visitor);
}

} // namespace

// --- TModelCatalogPlantBasis --------------------------------------------------------------------

TModelCatalogPlantBasis::TModelCatalogPlantBasis()
{
    GetElementType()->SetType(cetPlant);
}

TModelCatalogPlantBasis::TModelCatalogPlantBasis(TModelCore* parent, TModelCore* owner)
    : TModelCatalogBasis(parent, owner)
{
    GetElementType()->SetType(cetPlant);
}

bool TModelCatalogPlantBasis::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    // The value of the base check is not used, so it can stop the call only by throwing; the value
    // returned is that of the link check, parent class first and owner class second.
    TModelCatalogBasis::CheckParentOwner(exceptionClass);
    return CheckLinkClasses<TModelTIM, TModelTIM>(exceptionClass);
}

bool TModelCatalogPlantBasis::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    return TModelCatalogBasis::InsertObject();
}

bool TModelCatalogPlantBasis::DeleteObject()
{
    // Kept in a local because the object must not be used once the base has freed it.
    const bool result = CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    // The sizes go while the component type still exists, since each one reaches it through its
    // parent link and takes itself out of this same list. The list therefore shrinks while
    // DeleteObjects is working.
    FPlantDimensions.DeleteObjects();
    TModelCatalogBasis::DeleteObject(); // frees the component type
    return result;
}

void TModelCatalogPlantBasis::UpdateSortNumbers()
{
    NumberInListOrder(FPlantDimensions);
}

bool TModelCatalogPlantBasis::Copy(const TModelBase* source)
{
    const bool result = TModelCatalogBasis::Copy(source);
    const auto& other = RequireCopySource<TModelCatalogPlantBasis>(this, source);
    return GuardedCopy(result, [&] {
        // The value is passed on with SetType and not the pointer, so each component type keeps
        // its own enum object.
        FPlantGroup->SetType(other.FPlantGroup->GetType());
        FDesign->SetType(other.FDesign->GetType());
    });
}

void TModelCatalogPlantBasis::Reinitialize()
{
    TModelCatalogBasis::Reinitialize();
    // Set again after the base reset, so that the element type is plant whatever the base has left
    // there.
    GetElementType()->SetType(cetPlant);
    FPlantGroup->SetType(cpgNone);
    FDesign->SetType(cddNone);
    // The name has to be unique among the component types of the root, so the object must be
    // linked to its root before it is reset.
    SetUniqueLongDescription(RootOf(this)->GetBases(), QStringLiteral("Bauteiltyp"));
}

void TModelCatalogPlantBasis::Accept(TModelVisitor* visitor)
{
    auto* plantVisitor = PlantVisitor(visitor);
    if (!plantVisitor)
        return;
    plantVisitor->VisitPlantBasis(this);
    // The sizes get the original visitor, because each one does the plant test itself.
    AcceptItems<TModelCatalogPlantDimension>(FPlantDimensions, visitor);
}

// --- TModelCatalogPlantDimension ----------------------------------------------------------------

bool TModelCatalogPlantDimension::IsAttachedToBasis() const
{
    // A missing parent gives false as well, since the cast of null is null.
    return dynamic_cast<TModelCatalogPlantBasis*>(GetParent()) != nullptr;
}

bool TModelCatalogPlantDimension::HasTechData() const
{
    return FTechData.Count() > 0;
}

bool TModelCatalogPlantDimension::HasTechDataWithGuid(const TGuid& guid) const
{
    // The qualified call switches off virtual dispatch. A family size overrides HasTechData and
    // may build it on this method; a virtual call would then come back here without end.
    return TModelCatalogPlantDimension::HasTechData() && FTechData.FindByGUID(guid) != nullptr;
}

TModelCatalogPlantDimensionTechData* TModelCatalogPlantDimension::FindTechData(const TGuid& guid) const
{
    // Null when no record has the GUID; the record found stays in the list.
    return FTechData.FindByGUID(guid);
}

double TModelCatalogPlantDimension::GetZeta(TCatalogMediumFlowType inletFlowType,
                                            TCatalogMediumFlowType outletFlowType) const
{
    // Both ends must match, so the direction counts: a value stored for A to B is not found for B
    // to A. With two values for the same path, 0.5 before 0.8, the result is 0.5. A result of 0
    // can also be a stored zeta of 0, so it does not prove that the path is missing.
    for (int i = 0; i < FCalculations.Count(); ++i) {
        const TModelCatalogPlantDimensionCalculation* value = FCalculations.GetItem(i);
        if (value && value->GetFlowInletType()->GetType() == inletFlowType
            && value->GetFlowOutletType()->GetType() == outletFlowType)
            return value->GetZeta();
    }
    return 0;
}

TModelCatalogPlantDimensionConnection* TModelCatalogPlantDimension::FirstConnection() const
{
    // List order decides: with connections of major diameter 28 and 35, in this order, the size
    // reports 28. The getters below test for null, so this relies on GetItem answering null for
    // index 0 of an empty list.
    return FConnections.GetItem(0);
}

QString TModelCatalogPlantDimension::GetDn() const
{
    const auto* connection = FirstConnection();
    return connection ? connection->GetDn() : QString();
}

TCatalogDNType TModelCatalogPlantDimension::GetDnType() const
{
    const auto* connection = FirstConnection();
    return connection ? connection->GetDnType()->GetType() : cdnNone;
}

double TModelCatalogPlantDimension::GetMajorDiameter() const
{
    const auto* connection = FirstConnection();
    return connection ? connection->GetMajorDiameter() : 0;
}

double TModelCatalogPlantDimension::GetMajorDiameterCasing() const
{
    const auto* connection = FirstConnection();
    return connection ? connection->GetMajorDiameterCasing() : 0;
}

double TModelCatalogPlantDimension::GetInnerDiameter() const
{
    const auto* connection = FirstConnection();
    return connection ? connection->GetInnerDiameter() : 0;
}

double TModelCatalogPlantDimension::GetInnerDiameterCasing() const
{
    const auto* connection = FirstConnection();
    return connection ? connection->GetInnerDiameterCasing() : 0;
}

bool TModelCatalogPlantDimension::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    TModelCatalogDimension::CheckParentOwner(exceptionClass);
    return CheckLinkClasses<TModelCatalogPlantBasis, TModelTIM>(exceptionClass);
}

bool TModelCatalogPlantDimension::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    // The unchecked cast relies on CheckParentOwner not returning when the parent is of another
    // class.
    auto* basis = static_cast<TModelCatalogPlantBasis*>(GetParent());
    // Refused before the owning list could adopt it, so that ownership never splits.
    if (basis->GetPlantDimensions()->ContainsGUID(GetUUID()))
        return false;
    // The base call enters the size in the owning list; the typed list then adds only a reference.
    // Both lists must hold the same sizes.
    TModelCatalogDimension::InsertObject();
    basis->GetPlantDimensions()->Add(this);
    return true;
}

bool TModelCatalogPlantDimension::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    // The children go first, as they find their lists through this size. The list entry follows,
    // and the base call that frees the size comes last.
    FConnections.DeleteObjects();
    FCalculations.DeleteObjects();
    FTechData.DeleteObjects();
    auto* basis = dynamic_cast<TModelCatalogPlantBasis*>(GetParent());
    if (!basis)
        throw EModelCastException(QStringLiteral("Invalid class type cast: %1.Parent = %2")
                                      .arg(ClassNameOf(this), ClassNameOf(GetParent())));
    // Remove yields a position, so 0 is a success too; a negative value means that the size was
    // not in the typed list.
    const bool result = basis->GetPlantDimensions()->Remove(this) >= 0;
    TModelCatalogDimension::DeleteObject(); // frees the size
    return result;
}

bool TModelCatalogPlantDimension::Copy(const TModelBase* source)
{
    const bool result = TModelCatalogDimension::Copy(source);
    const auto& other = RequireCopySource<TModelCatalogPlantDimension>(this, source);
    return GuardedCopy(result, [&] {
        // Only the size's own values are taken over here; its connections, pressure-loss values
        // and records are left as they are.
        FNominalWidth = other.FNominalWidth;
        FEnergyEfficiency->SetType(other.FEnergyEfficiency->GetType());
    });
}

void TModelCatalogPlantDimension::Reinitialize()
{
    TModelCatalogDimension::Reinitialize();
    FNominalWidth.clear();
    FEnergyEfficiency->SetType(eecNone);
    FConnections.Clear();
    FCalculations.Clear();
    // A size without a plant parent is still reset, but gets no unique description, as there are
    // no sibling sizes to compare with.
    if (auto* basis = dynamic_cast<TModelCatalogPlantBasis*>(GetParent()))
        SetUniqueLongDescription(basis->GetPlantDimensions(), QStringLiteral("Bauteildimension"));
}

void TModelCatalogPlantDimension::Accept(TModelVisitor* visitor)
{
    // Runs before the plant test, so a visitor of another kind still gets what the base offers.
    TModelCatalogDimension::Accept(visitor);
    auto* plantVisitor = PlantVisitor(visitor);
    if (!plantVisitor)
        return;
    plantVisitor->VisitPlantDimension(this);
    AcceptItems<TModelCatalogPlantDimensionCalculation>(FCalculations, visitor);
    AcceptItems<TModelCatalogPlantDimensionConnection>(FConnections, visitor);
    AcceptItems<TModelCatalogPlantDimensionTechData>(FTechData, visitor);
}

// --- TModelCatalogPlantDimensionTechData --------------------------------------------------------

bool TModelCatalogPlantDimensionTechData::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    // Dimension() casts the parent without a test and depends on this rule.
    return CheckLinkClasses<TModelCatalogPlantDimension, TModelTIM>(exceptionClass);
}

bool TModelCatalogPlantDimensionTechData::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    return InsertIntoList(*Dimension()->GetTechDataList());
}

bool TModelCatalogPlantDimensionTechData::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    // Nothing of the record is used after this call, which takes it out of the parent's list.
    return DeleteFromList(*Dimension()->GetTechDataList());
}

bool TModelCatalogPlantDimensionTechData::Copy(const TModelBase* source)
{
    const bool result = TModelCatalogComponent::Copy(source);
    RequireCopySource<TModelCatalogPlantDimensionTechData>(this, source);
    return result;
}

void TModelCatalogPlantDimensionTechData::Reinitialize()
{
    TModelCatalogComponent::Reinitialize();
    // The sibling records come from the parent size, so the record must be linked to one before it
    // is reset.
    SetUniqueLongDescription(Dimension()->GetTechDataList(), QStringLiteral("Technische Daten"));
}

void TModelCatalogPlantDimensionTechData::Accept(TModelVisitor* visitor)
{
    if (auto* plantVisitor = PlantVisitor(visitor))
        plantVisitor->VisitPlantDimensionTechData(this);
}

// --- TModelCatalogPlantDimensionCalculation -----------------------------------------------------

bool TModelCatalogPlantDimensionCalculation::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelCatalogPlantDimension, TModelTIM>(exceptionClass);
}

bool TModelCatalogPlantDimensionCalculation::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    return InsertIntoList(*Dimension()->GetCalculations());
}

bool TModelCatalogPlantDimensionCalculation::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    return DeleteFromList(*Dimension()->GetCalculations());
}

bool TModelCatalogPlantDimensionCalculation::Copy(const TModelBase* source)
{
    const bool result = TModelCatalogComponent::Copy(source);
    const auto& other = RequireCopySource<TModelCatalogPlantDimensionCalculation>(this, source);
    return GuardedCopy(result, [&] {
        FInlet->SetType(other.FInlet->GetType());
        FOutlet->SetType(other.FOutlet->GetType());
        FZeta = other.FZeta;
    });
}

void TModelCatalogPlantDimensionCalculation::Reinitialize()
{
    TModelCatalogComponent::Reinitialize();
    // Until new flow types are set, GetZeta of the size can find this value only when asked for
    // tcpNone at both ends, and then gets 0. No description is made unique here, so this step
    // needs no parent.
    FInlet->SetType(tcpNone);
    FOutlet->SetType(tcpNone);
    FZeta = 0;
}

void TModelCatalogPlantDimensionCalculation::Accept(TModelVisitor* visitor)
{
    if (auto* plantVisitor = PlantVisitor(visitor))
        plantVisitor->VisitPlantDimensionCalculation(this);
}

// --- TModelCatalogPlantDimensionConnection ------------------------------------------------------

bool TModelCatalogPlantDimensionConnection::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelCatalogPlantDimension, TModelTIM>(exceptionClass);
}

bool TModelCatalogPlantDimensionConnection::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    // The place in this list matters: the connection at index 0 supplies the DN and diameters of
    // the whole size.
    return InsertIntoList(*Dimension()->GetConnections());
}

bool TModelCatalogPlantDimensionConnection::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    return DeleteFromList(*Dimension()->GetConnections());
}

bool TModelCatalogPlantDimensionConnection::Copy(const TModelBase* source)
{
    const bool result = TModelCatalogComponent::Copy(source);
    const auto& other = RequireCopySource<TModelCatalogPlantDimensionConnection>(this, source);
    return GuardedCopy(result, [&] {
        FConnectionType->SetType(other.FConnectionType->GetType());
        FCrossSection->SetType(other.FCrossSection->GetType());
        FDnType->SetType(other.FDnType->GetType());
        FConstructionDesign->SetType(other.FConstructionDesign->GetType());
        FConnectionDesign->SetType(other.FConnectionDesign->GetType());
        FDn = other.FDn;
        FMajorDiameter = other.FMajorDiameter;
        FMajorDiameterCasing = other.FMajorDiameterCasing;
        FInnerDiameter = other.FInnerDiameter;
        FInnerDiameterCasing = other.FInnerDiameterCasing;
        FInlet = other.FInlet;
        FOutlet = other.FOutlet;
        // Copied as a plain number, so source and copy carry the same one afterwards.
        FConnectionDesignCollectionOId = other.FConnectionDesignCollectionOId;
    });
}

void TModelCatalogPlantDimensionConnection::ResetOwnFields()
{
    // Works without a parent, unlike Reinitialize, which also needs the sibling connections.
    FConnectionType->SetType(cctNone);
    FCrossSection->SetType(cstNone);
    FDnType->SetType(cdnNone);
    FConstructionDesign->SetType(cdtNone);
    FConnectionDesign->SetType(ccdNone);
    FDn.clear();
    FMajorDiameter = FMajorDiameterCasing = FInnerDiameter = FInnerDiameterCasing = 0;
    // A reset connection counts as inlet and outlet at once. These values, like the -1 below,
    // equal the initial values of the members, so a change to one place has to be made in the
    // other.
    FInlet = FOutlet = true;
    FConnectionDesignCollectionOId = -1;
}

void TModelCatalogPlantDimensionConnection::Reinitialize()
{
    TModelCatalogComponent::Reinitialize();
    ResetOwnFields();
    SetUniqueLongDescription(Dimension()->GetConnections(), QStringLiteral("Verbindung"));
}

void TModelCatalogPlantDimensionConnection::Accept(TModelVisitor* visitor)
{
    if (auto* plantVisitor = PlantVisitor(visitor))
        plantVisitor->VisitPlantDimensionConnection(this);
}

} // namespace catalog
