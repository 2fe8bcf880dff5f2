/*
 * Implements how building elements, their references from spaces, local references between
 * elements, layers with their material, and media are entered, removed, copied and reset. An
 * element hangs under a reference: the space owns that reference, the model's list holds the
 * element, and the element records the references pointing at it. Inserting checks the classes of
 * parent and owner first, then fills these lists; deleting cuts the cross links before the owning
 * list lets the object go. When its last reference is deleted, the element leaves the model too.
 * Copy and Reinitialize run the base step before their own fields.
 */
#include "modBIM.h"
#include "modBIMInternal.h"

#include <memory>
#include <stdexcept>

using namespace core;

namespace domain {

namespace {

using bimdetail::AdoptOnce;

/// The further demand of both reference classes: a building element as the target.
void RequireElementTarget(const TModelCore* self, TModelCore* target)
{
    // A null target fails the cast just as a wrong class does, so one test covers both cases the
    // message names.
    if (!dynamic_cast<TModelBuildingElement*>(target))
        throw EModelInsertException(QStringLiteral("%1.ReferenceTo = nil %2 or %1.ReferenceTo <> %3")
                                        .arg(ClassNameOf(self), QStringLiteral("TModelBuildingElement"),
                                             QStringLiteral("TModelBuildingElement")));
}

/// "(target) <-> (source)" when both ends are set, else the plain caption.
QString LinkCaption(const TModelReference& link)
{
    if (link.GetReferenceTo() && link.GetReferenceFrom())
        return QStringLiteral("(%1) <-> (%2)").arg(link.GetReferenceTo()->GetCaption(), link.GetReferenceFrom()->GetCaption());
    // The qualified name bypasses virtual dispatch. The GetCaption overrides call this helper, so
    // a plain link.GetCaption() would recurse without end whenever one end is missing.
    return link.TModelReference::GetCaption();
}

} // namespace

// --- Element properties -------------------------------------------------------------------------

bool TModelBuildingElementProperties::Copy(const TModelBase* source)
{
    const bool result = TModelBase::Copy(source);
    // Settles the source's class before the lambda reads from it: a source of another class raises
    // here instead of being read through a wrong type.
    const auto& o = RequireCopySource<TModelBuildingElementProperties>(this, source);
    return GuardedCopy(result, [&] { Values = o.Values; });
}

bool TModelBuildingElementProperties::Clear()
{
    Values = NoValues();
    return true;
}

bool TModelBuildingElementEnergyConsultingProperties::Copy(const TModelBase* source)
{
    const bool result = TModelBase::Copy(source);
    const auto& o = RequireCopySource<TModelBuildingElementEnergyConsultingProperties>(this, source);
    return GuardedCopy(result, [&] {
        FCladdingSurface = o.FCladdingSurface;
        FSecondFlag = o.FSecondFlag;
    });
}

bool TModelBuildingElementEnergyConsultingProperties::Clear()
{
    FCladdingSurface = true;
    return true;
}

// --- TModelBuildingElement ----------------------------------------------------------------------

TModelBuildingElement::~TModelBuildingElement() = default;

// Creates the part at the first call, so merely asking for it changes the element: from then on
// Copy demands the same part from its source and fails without it. The element keeps ownership;
// the caller gets a bare pointer.
TModelBuildingElementEnergyConsultingProperties* TModelBuildingElement::GetEnergyConsultingProperties()
{
    if (!FEnergyConsulting)
        FEnergyConsulting = std::make_unique<TModelBuildingElementEnergyConsultingProperties>();
    return FEnergyConsulting.get();
}

// A target is not told about the local references naming it, since their InsertObject enters them
// in the parent reference's list alone. Finding them therefore takes a walk through the model's
// elements, their references and the local lists of those.
void TModelBuildingElement::DropLocalReferencesToSelf()
{
    auto* bim = dynamic_cast<TModelBIM*>(GetOwner());
    // ReferenceGone calls this without checking the owner's class, so an element outside a model
    // has to pass through here quietly.
    if (!bim)
        return;
    TModelBuildingElementList& elements = *bim->GetBuildingElements();
    for (int e = 0; e < elements.Count(); ++e) {
        TModelBuildingElementReferenceList& references = *elements.GetItem(e)->GetReferences();
        for (int r = 0; r < references.Count(); ++r) {
            TModelBuildingLocalElementReferenceList& locals = *references.GetItem(r)->GetLocalReferences();
            // A list may hold several local references to one element, because AdoptOnce compares
            // the GUIDs of the references and not their targets. With two hits the loop removes
            // both, and the third search returns null and ends it.
            while (TModelBuildingLocalElementReference* local = locals.FindByElement(this))
                locals.Remove(local);
        }
    }
}

bool TModelBuildingElement::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelBuildingElementReference, TModelBIM>(exceptionClass);
}

bool TModelBuildingElement::InsertObject()
{
    // Must stay ahead of the static_cast below, which takes the parent's class for granted.
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelBuildingComponent::InsertObject();
    auto* reference = static_cast<TModelBuildingElementReference*>(GetParent());
    TModelSpace* space = dynamic_cast<TModelSpace*>(reference->GetReferenceFrom());
    if (!space)
        throw EModelInsertException(
            QStringLiteral("%1.ReferenceFrom = nil %2 or %1.ReferenceFrom <> %3")
                .arg(ClassNameOf(this), QStringLiteral("TModelBuildingElementReference"), QStringLiteral("TModelSpace")));
    // The space's list owns the reference, while FReferences only records it. Either call does
    // nothing if the GUID is already listed, so a reference entered earlier is not doubled.
    AdoptOnce(*space->GetElementReferences(), reference);
    AdoptOnce(FReferences, reference);
    reference->SetReferenceTo(this);
    return InsertIntoList(*BIM()->GetBuildingElements());
}

bool TModelBuildingElement::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    FLayers.DeleteObjects();
    // No local reference is left naming the element.
    DropLocalReferencesToSelf();
    // Every reference that points to the element goes with it; each is owned by its space. The
    // parent is one of them: the element keeps no pointer to it once it is freed.
    TModelBIM* bim = BIM();
    ReplaceParent(nullptr);
    // Runs from the end because each pass removes entry i, which leaves the lower indexes
    // unshifted. With three references i goes 2, 1, 0 and none is skipped.
    for (int i = FReferences.Count() - 1; i >= 0; --i) {
        TModelBuildingElementReference* reference = FReferences.GetItem(i);
        // The reference leaves this list and loses its target before the space drops it, since
        // that removal may free it and nothing may read it afterwards.
        FReferences.Remove(reference);
        reference->SetReferenceTo(nullptr);
        if (auto* space = reference->GetSpace())
            space->GetElementReferences()->Remove(reference);
    }
    // Remove yields an index, negative if the element was not listed. It comes last and goes
    // through the local pointer, because the list may free the element.
    return bim->GetBuildingElements()->Remove(this) >= 0;
}

// Called by the reference's DeleteObject. Example: with references A and B and A as parent, losing
// A makes B the parent and the element stays; losing B afterwards finds the list empty and removes
// the element.
void TModelBuildingElement::ReferenceGone(TModelBuildingElementReference* reference)
{
    // Precedes the search for a successor, otherwise First() could return the very reference that
    // is going away.
    FReferences.Remove(reference);
    // A reference that is not the parent leaves without further effect, as the parent still holds
    // the element in the model.
    if (GetParent() != reference)
        return;
    if (TModelBuildingElementReference* other = FReferences.First()) {
        ReplaceParent(other);
        return;
    }
    // No space reaches the element any more: it goes, and nothing keeps its freed parent.
    ReplaceParent(nullptr);
    FLayers.DeleteObjects();
    DropLocalReferencesToSelf();
    if (auto* bim = dynamic_cast<TModelBIM*>(GetOwner()))
        bim->GetBuildingElements()->Remove(this);
}

void TBuildingElementValues::Reset()
{
    // These two values survive a reset. They are saved first because the assignment below
    // overwrites the whole struct.
    const std::int32_t value9 = Value9;
    const std::int64_t value30 = Value30;
    *this = {};
    Value9 = value9;
    Value30 = value30;
}

// This body takes over neither references nor layers, only the element's own values and parts.
bool TModelBuildingElement::Copy(const TModelBase* source)
{
    const bool result = TModelBuildingComponent::Copy(source);
    const auto& o = RequireCopySource<TModelBuildingElement>(this, source);
    return GuardedCopy(result, [&] {
        if (!FProperties.Copy(&o.FProperties))
            throw std::runtime_error("properties not copied");
        // The optional parts are copied only into parts the element has already.
        if (FEnergyConsulting && (!o.FEnergyConsulting || !FEnergyConsulting->Copy(o.FEnergyConsulting.get())))
            throw std::runtime_error("energy-consulting part not copied");
        // The rule is one-sided. If this element has a detail and the source has none, the copy
        // fails; if only the source has one, it is ignored and the copy goes on.
        if (FDetail && (!o.FDetail || !FDetail->Copy(o.FDetail.get())))
            throw std::runtime_error("detail not copied");
        FElementType.SetType(o.FElementType.GetType());
        FUsage.SetType(o.FUsage.GetType());
        FAdjacent.SetType(o.FAdjacent.GetType());
        FOrientation.SetType(o.FOrientation.GetType());
        FOrientation.SetAzimuth(o.FOrientation.GetAzimuth());
        if (!FGeometry.Copy(&o.FGeometry))
            throw std::runtime_error("geometry not copied");
        Values = o.Values;
    });
}

void TModelBuildingElement::Reinitialize()
{
    // The parent and owner are checked first because the description below is made unique within
    // the model's element list, which is reached through the owner.
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    TModelBuildingComponent::Reinitialize();
    SetUniqueLongDescription(BIM()->GetBuildingElements(), QStringLiteral("Bauteil"));
    FElementType.SetType(bctNone);
    FUsage.SetType(bcuNone);
    FAdjacent.SetType(btaNone);
    FOrientation.SetBuildingElementOrientationType(botNone);
    FGeometry.Clear();
    FProperties.Clear();
    // An optional part is emptied, not released, so a later Copy still requires it in the source.
    if (FEnergyConsulting)
        FEnergyConsulting->Clear();
    if (FDetail)
        FDetail->Clear();
    // Reset keeps Value9 and Value30, so they outlive a reinitialization as well.
    Values.Reset();
}

// --- TModelBuildingElementReference -------------------------------------------------------------

TModelBuildingElementReference::~TModelBuildingElementReference() = default;

// Null when no target is set or the target is of another class. After a passed CheckParentOwner it
// is not null.
TModelBuildingElement* TModelBuildingElementReference::GetElement() const
{
    return dynamic_cast<TModelBuildingElement*>(GetReferenceTo());
}

// Reads the ReferenceFrom end, not the parent; InsertObject makes the two equal. Callers must
// expect null, as the element's DeleteObject does.
TModelSpace* TModelBuildingElementReference::GetSpace() const
{
    return dynamic_cast<TModelSpace*>(GetReferenceFrom());
}

bool TModelBuildingElementReference::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    CheckLinkClasses<TModelSpace, TModelBIM>(exceptionClass);
    // Demanding the target here lets InsertObject and DeleteObject use GetElement() without a null
    // test.
    RequireElementTarget(this, GetReferenceTo());
    return true;
}

bool TModelBuildingElementReference::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelReference::InsertObject();
    SetReferenceFrom(GetParent());
    auto* space = static_cast<TModelSpace*>(GetParent());
    // Listed at most once on each side.
    const bool added = AdoptOnce(*space->GetElementReferences(), this);
    // The result of this call is dropped: the returned value speaks for the space's list, which
    // owns the reference. On false the space has not taken this object, so the caller still holds
    // it.
    AdoptOnce(*GetElement()->GetReferences(), this);
    return added;
}

bool TModelBuildingElementReference::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    TModelReference::DeleteObject();
    // Fetched before the target is cleared, because GetElement() reads that same target and would
    // return null afterwards.
    TModelBuildingElement* element = GetElement();
    SetReferenceTo(nullptr);
    // May remove the element from the model if this was its last reference, so the pointer is not
    // used again below.
    element->ReferenceGone(this);
    return static_cast<TModelSpace*>(GetParent())->GetElementReferences()->Remove(this) >= 0;
}

bool TModelBuildingElementReference::Copy(const TModelBase* source)
{
    const bool result = TModelReference::Copy(source);
    const auto& o = RequireCopySource<TModelBuildingElementReference>(this, source);
    return GuardedCopy(result, [&] {
        FReferenceType.SetType(o.FReferenceType.GetType());
        FDirection.SetType(o.FDirection.GetType());
        FOrientation.SetType(o.FOrientation.GetType());
        FOrientation.SetAzimuth(o.FOrientation.GetAzimuth());
        FAdjacent.SetType(o.FAdjacent.GetType());
        AdjacentTemperature = o.AdjacentTemperature;
        Rsi = o.Rsi;
        Rse = o.Rse;
        // Both fields are assigned directly, without the sign test of their setters.
        FCharacteristicLength = o.FCharacteristicLength;
        FCharacteristicArea = o.FCharacteristicArea;
    });
}

QString TModelBuildingElementReference::GetCaption() const
{
    return LinkCaption(*this);
}

void TModelBuildingElementReference::SetCharacteristicLength(double value)
{
    // Negative values and NaN fail the comparison and leave the stored value alone: after 2.5,
    // setting -1 keeps 2.5. Zero is accepted, and the caller gets no sign of a refusal.
    if (value >= 0)
        FCharacteristicLength = value;
}

void TModelBuildingElementReference::SetCharacteristicArea(double value)
{
    // Same guard as for the length: a refused value changes nothing.
    if (value >= 0)
        FCharacteristicArea = value;
}

// --- Local element references -------------------------------------------------------------------

TModelBuildingLocalElementReference* TModelBuildingLocalElementReferenceList::FindByElement(
    const TModelBuildingElement* element) const
{
    // Compares addresses, not GUIDs, and returns the first hit. A null argument would match an
    // entry without a valid target.
    for (int i = 0; i < Count(); ++i)
        if (TModelBuildingLocalElementReference* local = GetItem(i); local->GetTarget() == element)
            return local;
    return nullptr;
}

// The near end: the element that the parent reference points to, as opposed to GetTarget(), which
// gives the element this local reference names.
TModelBuildingElement* TModelBuildingLocalElementReference::GetElement() const
{
    auto* reference = dynamic_cast<TModelBuildingElementReference*>(GetParent());
    return reference ? reference->GetElement() : nullptr;
}

TModelBuildingElement* TModelBuildingLocalElementReference::GetTarget() const
{
    return dynamic_cast<TModelBuildingElement*>(GetReferenceTo());
}

bool TModelBuildingLocalElementReference::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    CheckLinkClasses<TModelBuildingElementReference, TModelBIM>(exceptionClass);
    RequireElementTarget(this, GetReferenceTo());
    return true;
}

bool TModelBuildingLocalElementReference::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    // Sets the near end, without which GetCaption() could not show both sides.
    SetReferenceFrom(GetParent());
    // Listed at most once.
    return AdoptOnce(*static_cast<TModelBuildingElementReference*>(GetParent())->GetLocalReferences(), this);
}

bool TModelBuildingLocalElementReference::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    // Only the parent's list is involved, since the target element keeps no record of its local
    // references.
    return static_cast<TModelBuildingElementReference*>(GetParent())->GetLocalReferences()->Remove(this) >= 0;
}

QString TModelBuildingLocalElementReference::GetCaption() const
{
    return LinkCaption(*this);
}

// --- TModelMaterial -----------------------------------------------------------------------------

TModelMaterial::~TModelMaterial() = default;

bool TModelMaterial::Copy(const TModelBase* source)
{
    const bool result = TModelCore::Copy(source);
    const auto& o = RequireCopySource<TModelMaterial>(this, source);
    return GuardedCopy(result, [&] {
        // Nothing is taken from the source's list.
        if (HasList())
            FList->Clear();
        Values = o.Values;
        Text = o.Text;
        FGroup.SetType(o.FGroup.GetType());
        FKind.SetType(o.FKind.GetType());
        Flag = o.Flag;
    });
}

void TModelMaterial::Reinitialize()
{
    TModelCore::Reinitialize();
    // Starts from DefaultValues, unlike the layer, whose values are reset to an empty initializer.
    Values = DefaultValues;
    Text.clear();
    FGroup.SetType(mgdNone);
    FKind.SetType(mmdNone);
    Flag = false;
    if (HasList())
        FList->Clear();
}

// --- TModelBuildingElementLayer -----------------------------------------------------------------

TModelBuildingElementLayer::TModelBuildingElementLayer()
    : FMaterial(std::make_unique<TModelMaterial>(this, nullptr))
{}

// The material gets the layer as its parent. Both constructors create it, which is why Copy and
// Reinitialize use FMaterial without a null test.
TModelBuildingElementLayer::TModelBuildingElementLayer(TModelCore* parent, TModelCore* owner)
    : TModelBuildingComponent(parent, owner)
    , FMaterial(std::make_unique<TModelMaterial>(this, owner))
{}

TModelBuildingElementLayer::~TModelBuildingElementLayer() = default;

bool TModelBuildingElementLayer::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelBuildingElement, TModelBIM>(exceptionClass);
}

bool TModelBuildingElementLayer::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelBuildingComponent::InsertObject();
    return InsertIntoList(*static_cast<TModelBuildingElement*>(GetParent())->GetLayers());
}

bool TModelBuildingElementLayer::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    return DeleteFromList(*static_cast<TModelBuildingElement*>(GetParent())->GetLayers());
}

bool TModelBuildingElementLayer::Copy(const TModelBase* source)
{
    const bool result = TModelBuildingComponent::Copy(source);
    const auto& o = RequireCopySource<TModelBuildingElementLayer>(this, source);
    return GuardedCopy(result, [&] {
        // Copies into the existing material object, so pointers to it stay valid and its parent
        // remains this layer.
        if (!FMaterial->Copy(o.FMaterial.get()))
            throw std::runtime_error("material not copied");
        FDirection.SetType(o.FDirection.GetType());
        FVentilated.SetType(o.FVentilated.GetType());
        Values = o.Values;
    });
}

void TModelBuildingElementLayer::Reinitialize()
{
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    TModelBuildingComponent::Reinitialize();
    // Needs the parent's layer list to keep the description unique among the layers of one
    // element; the check above makes the cast valid.
    SetUniqueLongDescription(static_cast<TModelBuildingElement*>(GetParent())->GetLayers(), QStringLiteral("Schicht"));
    FMaterial->Reinitialize();
    FDirection.SetType(bcaNone);
    FVentilated.SetType(bvaNone);
    Values = {};
}

// --- TModelBuildingMedia ------------------------------------------------------------------------

bool TModelBuildingMedia::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    // Media sit directly under the model, so parent and owner must both be one.
    return CheckLinkClasses<TModelBIM, TModelBIM>(exceptionClass);
}

bool TModelBuildingMedia::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelMedia::InsertObject();
    return InsertIntoList(*static_cast<TModelBIM*>(GetOwner())->GetBuildingMedia());
}

bool TModelBuildingMedia::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    // Components list media by pointer, so these entries have to go before the model's list drops
    // the object; otherwise they would dangle.
    DetachFromComponents();
    return DeleteFromList(*static_cast<TModelBIM*>(GetOwner())->GetBuildingMedia());
}

void TModelBuildingMedia::DetachFromComponents()
{
    auto* bim = dynamic_cast<TModelBIM*>(GetOwner());
    if (!bim)
        return;
    auto detach = [this](TModelBuildingComponent* component) {
        if (component->HasMedia())
            component->GetMediaList()->Remove(this);
    };
    // Takes the common list type so that one walk serves buildings, floors, rooms, zones and
    // layers. Entries that are not building components fail the cast and are skipped.
    auto walk = [&](TModelCoreList& list) {
        for (int i = 0; i < list.Count(); ++i)
            if (auto* component = dynamic_cast<TModelBuildingComponent*>(list.GetItem(i)))
                detach(component);
    };
    walk(*bim->GetBuildings());
    walk(*bim->GetFloors());
    walk(*bim->GetRooms());
    walk(*bim->GetZones());
    // Elements get a loop of their own because their layers, one level deeper, can carry media
    // too.
    TModelBuildingElementList& elements = *bim->GetBuildingElements();
    for (int i = 0; i < elements.Count(); ++i) {
        TModelBuildingElement* element = elements.GetItem(i);
        detach(element);
        walk(*element->GetLayers());
    }
}

bool TModelBuildingMedia::Copy(const TModelBase* source)
{
    const bool result = TModelMedia::Copy(source);
    const auto& o = RequireCopySource<TModelBuildingMedia>(this, source);
    return GuardedCopy(result, [&] { FBuildingMediaType.SetType(o.FBuildingMediaType.GetType()); });
}

void TModelBuildingMedia::Reinitialize()
{
    // Guards the unchecked cast of the owner below.
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    TModelComponent::Reinitialize();
    SetUniqueLongDescription(static_cast<TModelBIM*>(GetOwner())->GetBuildingMedia(), QStringLiteral("Datei"));
}

} // namespace domain
