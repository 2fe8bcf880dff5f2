/*
 * Gives the objects of a catalogue root their life cycle: checked insertion and deletion, copying,
 * resetting and visitor dispatch. Inserting and deleting first confirm the classes of parent and
 * owner, because the helpers that reach the containing list cast without a test. Deletion runs
 * from the inside out: children go first, then links held elsewhere where the class clears them,
 * and the object's own list entry last. Copying transfers values and links, while child objects
 * such as prices or layers stay behind. At the end, a helper fetches the content of a media entry
 * from its database.
 */
#include "modCatalogBasis.h"

#include "dalADOProvider.h"
#include "dalObject.h"
#include "modCIM.h"
#include "modCatalogFamilies.h"

using namespace core;
using domain::GuardedCopy;
using domain::RequireCopySource;

namespace catalog {

namespace {

// The cast is unchecked and holds just for objects owned directly by the root; the inserting and
// deleting methods therefore call CheckParentOwner before it.
TModelTIM* Root(const TModelCore* object)
{
    return static_cast<TModelTIM*>(object->GetOwner());
}

/// Removes every occurrence of Item from List.
template <class TList, class TItem>
void RemoveAll(TList& list, TItem* item)
{
    // Remove answers with a negative value once the item is gone. Repeating it matters because a
    // list can hold the same pointer more than once, and one left behind would dangle after the
    // item is freed.
    while (list.Remove(item) >= 0) {
    }
}

// Gives null for a visitor of another kind, and the Accept methods then do nothing, so visitors of
// other object families can pass over catalogue objects.
template <class TVisitor>
TVisitor* VisitorAs(TModelVisitor* visitor)
{
    return dynamic_cast<TVisitor*>(visitor);
}

/// The owner test of classes whose Parent may be of any class.
template <class TExpectedOwner>
bool CheckOwnerOnly(TModelCore* self, TModelExceptionClass exceptionClass)
{
    // The qualified name calls the base version directly. A virtual call would land in the
    // override that called this function and recurse without end.
    self->TModelCore::CheckParentOwner(exceptionClass);
    const auto* owner = self->GetOwner();
    // Reached after the general check has passed; the error carries the object's class, the owner
    // class found and the one expected.
    if (!dynamic_cast<const TExpectedOwner*>(owner))
        throw EModelOwnerUnexpectedException(typeid(*self), typeid(*owner), typeid(TExpectedOwner),
                                             QString(), OwnerUnexpectedErrorNumber);
    return true;
}

} // namespace

// --- TModelTIM: links to objects that go ------------------------------------------------------------

void TModelTIM::UnlinkReferencesTo(const TModelCore* target)
{
    // The comparison goes by address, so a target of any class can be passed, and one that nothing
    // refers to changes nothing. DeleteObject of materials and of the reference data calls this
    // while the target still exists.
    if (!target)
        return;
    for (int i = 0; i < FCatalogs.Count(); ++i)
        if (TModelCatalog* catalog = FCatalogs.GetItem(i); catalog && catalog->GetManufacturer() == target)
            catalog->SetManufacturer(nullptr);
    for (int i = 0; i < FBases.Count(); ++i) {
        TModelCatalogBasis* basis = FBases.GetItem(i);
        if (!basis)
            continue;
        if (basis->GetManufacturer() == target)
            basis->SetManufacturer(nullptr);
        if (basis->GetMaterial() == target)
            basis->SetMaterial(nullptr);
        // Fuel links sit one level deeper, on the sizes of medium bases, so these have to be
        // searched as well when a fuel goes.
        if (auto* medium = dynamic_cast<TModelCatalogMediumBasis*>(basis)) {
            TModelCatalogMediumDimensionList* sizes = medium->GetMediumDimensions();
            for (int k = 0; k < sizes->Count(); ++k)
                if (TModelCatalogMediumDimension* size = sizes->GetItem(k); size && size->GetFuel() == target)
                    size->SetFuel(nullptr);
        }
    }
    for (int i = 0; i < FArticles.Count(); ++i) {
        TModelCatalogArticle* article = FArticles.GetItem(i);
        if (!article)
            continue;
        // The tests are independent of each other, as one article carries separate links to a
        // maker, a colour and a material.
        if (article->GetManufacturer() == target)
            article->SetManufacturer(nullptr);
        if (article->GetColour() == target)
            article->SetColour(nullptr);
        if (article->GetMaterial() == target)
            article->SetMaterial(nullptr);
    }
}

// --- TModelCatalog ------------------------------------------------------------------------------

void TModelCatalog::SetManufacturer(TModelCatalogManufacturer* value)
{
    // A plain link without ownership; UnlinkReferencesTo sets it back to null when the maker is
    // deleted.
    if (value != FManufacturer)
        FManufacturer = value;
}

bool TModelCatalog::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    // The first class is the one required of the parent, the second the one required of the owner;
    // a catalogue hangs directly under the root, so both are the same.
    return CheckLinkClasses<TModelTIM, TModelTIM>(exceptionClass);
}

bool TModelCatalog::InsertObject()
{
    // Has to precede Root, whose cast would otherwise be applied to an owner of unknown class.
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    return InsertIntoList(*Root(this)->GetCatalogs());
}

bool TModelCatalog::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    // The nodes find their list through this catalogue, so they are deleted while it is still
    // whole and in the root's list.
    FContents.DeleteObjects();
    return DeleteFromList(*Root(this)->GetCatalogs());
}

bool TModelCatalog::Copy(const TModelBase* source)
{
    const bool result = TModelCatalogComponent::Copy(source);
    const auto& other = RequireCopySource<TModelCatalog>(this, source);
    return GuardedCopy(result, [&] {
        // Version data and the maker link are taken over; the catalogue's lists of contents,
        // bases, materials and manufacturers are not.
        FVersionInfo.Assign(&other.FVersionInfo);
        SetManufacturer(other.FManufacturer);
    });
}

void TModelCatalog::Reinitialize()
{
    TModelCatalogComponent::Reinitialize();
    FVersionInfo.Clear();
    FManufacturer = nullptr;
    // The root's catalogue list is handed over so that the new name can be made unique within it;
    // the object therefore needs its owner at this point.
    SetUniqueLongDescription(Root(this)->GetCatalogs(), QStringLiteral("Katalog"));
}

void TModelCatalog::UpdateSortNumbers()
{
    // The four lists are numbered separately, so a sort number has a meaning only within its own
    // list.
    NumberInListOrder(FMaterials);
    NumberInListOrder(FManufacturers);
    NumberInListOrder(FContents);
    NumberInListOrder(FBases);
}

void TModelCatalog::Accept(TModelVisitor* visitor)
{
    auto* catalogVisitor = VisitorAs<TModelCatalogVisitor>(visitor);
    if (!catalogVisitor)
        return;
    // The catalogue is reported before its nodes. Its bases are not walked here; they are reached
    // through the nodes that count as systems.
    catalogVisitor->VisitCatalog(this);
    AcceptItems<TModelCatalogContent>(FContents, visitor);
}

// --- TModelCatalogContent -----------------------------------------------------------------------

TModelCatalogContent::TModelCatalogContent(TModelCore* parent, TModelCore* owner)
    : TModelCatalogComponent(parent, owner)
    , FParentContent(dynamic_cast<TModelCatalogContent*>(parent))
{}

void TModelCatalogContent::SetParentContent(TModelCatalogContent* value)
{
    // Null is ignored, so this setter can replace a parent node but not remove it. DeleteObject
    // uses ForgetParentContent for that.
    if (value && value != FParentContent)
        FParentContent = value;
}

void TModelCatalogContent::SetContentType(TCatalogContentType value)
{
    if (value != FContentType)
        FContentType = value;
}

TModelCatalog* TModelCatalogContent::Catalog() const
{
    // Unchecked cast: callers run CheckParentOwner first, which guarantees a catalogue as owner.
    return static_cast<TModelCatalog*>(GetOwner());
}

bool TModelCatalogContent::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    // The parent is left open because a node can hang under the catalogue or under another node;
    // the owner is the catalogue in both cases.
    return CheckOwnerOnly<TModelCatalog>(this, exceptionClass);
}

bool TModelCatalogContent::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    const bool added = InsertIntoList(*Catalog()->GetContents());
    // A system node stands in two lists of the catalogue. It joins the second one only after the
    // first has accepted it, so a refused node leaves no trace.
    if (added && IsSystem())
        Catalog()->GetSystems()->Add(this);
    return added;
}

bool TModelCatalogContent::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    // The entries go first, as each of them reaches its list through this node.
    FEntries.DeleteObjects();
    TModelCatalog* catalog = Catalog();
    // The second list has to drop the node before it leaves the contents list at the end of this
    // method, or it would keep a pointer to a freed node.
    if (IsSystem())
        RemoveAll(*catalog->GetSystems(), this);
    // The nodes below this one lose their parent node rather than keep a link to a freed one.
    TModelCatalogContentList* nodes = catalog->GetContents();
    for (int i = 0; i < nodes->Count(); ++i)
        if (TModelCatalogContent* node = nodes->GetItem(i); node && node->FParentContent == this)
            node->ForgetParentContent();
    // Kept as the last step, since the node must not be touched once its list has released it.
    return DeleteFromList(*nodes);
}

bool TModelCatalogContent::Copy(const TModelBase* source)
{
    // The class of the source is settled here before the base class copies anything.
    const auto& other = RequireCopySource<TModelCatalogContent>(this, source);
    const bool result = TModelCatalogComponent::Copy(source);
    return GuardedCopy(result, [&] {
        SetContentType(other.FContentType);
        // The copy stands under no other node, and a link it had before is lost too;
        // SetParentContent can give it a new one afterwards.
        FParentContent = nullptr;
    });
}

void TModelCatalogContent::Reinitialize()
{
    TModelCatalogComponent::Reinitialize();
    // Resetting works for a node whose parent is the catalogue itself. With a node as parent it
    // raises, by which time the inherited fields are already reset.
    auto* catalog = dynamic_cast<TModelCatalog*>(GetParent());
    if (!catalog)
        throw EModelCastException(QStringLiteral("Invalid class type cast: %1.Parent = %2")
                                      .arg(ClassNameOf(this), ClassNameOf(GetParent())));
    SetUniqueLongDescription(catalog->GetContents(), QStringLiteral("Inhalt"));
}

void TModelCatalogContent::Accept(TModelVisitor* visitor)
{
    auto* catalogVisitor = VisitorAs<TModelCatalogVisitor>(visitor);
    if (!catalogVisitor)
        return;
    catalogVisitor->VisitContent(this);
    // Mirrors the insertion of entries, which fills the list of bases for system nodes.
    if (IsSystem())
        AcceptItems<TModelCatalogBasis>(FBases, visitor);
}

// --- TModelCatalogContents ----------------------------------------------------------------------

TModelCatalogContents::TModelCatalogContents(TModelCore* parent, TModelCore* owner)
    : TModelCatalogComponent(parent, owner)
    , FContent(dynamic_cast<TModelCatalogContent*>(parent))
{
    // A null parent is accepted and leaves FContent null; a parent of any class other than a
    // content node is refused at construction.
    if (parent && !FContent)
        throw EModelCastException(QStringLiteral("Invalid class type cast: %1.Parent = %2")
                                      .arg(QStringLiteral("TModelCatalogContents"), ClassNameOf(parent)));
}

void TModelCatalogContents::SetBasis(TModelCatalogBasis* value)
{
    // Changing the basis does not touch the node's list of bases. For a system node it should be
    // set before InsertObject, which reads it once to fill that list.
    if (value != FBasis)
        FBasis = value;
}

bool TModelCatalogContents::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelCatalogContent, TModelCatalog>(exceptionClass);
}

bool TModelCatalogContents::InsertObject()
{
    // The cast result is not used until CheckParentOwner has confirmed that the parent is a
    // content node.
    auto* node = static_cast<TModelCatalogContent*>(GetParent());
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    const bool added = InsertIntoList(*node->GetContentsEntries());
    // The node's list of bases gets one item per inserted entry, so two entries with the same
    // basis can put it there twice; DetachFromCatalogs allows for that.
    if (added && FBasis && node->IsSystem())
        node->GetBases()->Add(FBasis);
    return added;
}

bool TModelCatalogContents::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    return DeleteFromList(*static_cast<TModelCatalogContent*>(GetParent())->GetContentsEntries());
}

bool TModelCatalogContents::Copy(const TModelBase* source)
{
    const bool result = TModelCatalogComponent::Copy(source);
    // A source of another class is answered with false here, after the inherited part has been
    // copied, where the neighbouring classes use RequireCopySource.
    const auto* other = dynamic_cast<const TModelCatalogContents*>(source);
    if (!other)
        return false;
    return GuardedCopy(result, [&] {
        SetBasis(other->FBasis);
        // The copy keeps the basis but belongs to no node, not even the one it was constructed
        // under.
        FContent = nullptr;
    });
}

void TModelCatalogContents::Accept(TModelVisitor* visitor)
{
    if (auto* catalogVisitor = VisitorAs<TModelCatalogVisitor>(visitor))
        catalogVisitor->VisitContents(this);
}

// --- TModelCatalogBasis -------------------------------------------------------------------------

void TModelCatalogBasis::SetManufacturer(TModelCatalogManufacturer* value)
{
    // Neither this link nor the material link owns its target; UnlinkReferencesTo clears both when
    // the target is deleted.
    if (value != FManufacturer)
        FManufacturer = value;
}

void TModelCatalogBasis::SetMaterial(TModelCatalogMaterial* value)
{
    if (value != FMaterial)
        FMaterial = value;
}

void TModelCatalogBasis::DetachFromCatalogs()
{
    // Without a root there are no catalogues to search, so a detached basis passes through
    // unchanged.
    TModelTIM* root = RootOf(this);
    if (!root)
        return;
    TModelCatalogList* catalogs = root->GetCatalogs();
    for (int c = 0; c < catalogs->Count(); ++c) {
        TModelCatalog* catalog = catalogs->GetItem(c);
        if (!catalog)
            continue;
        TModelCatalogContentList* nodes = catalog->GetContents();
        for (int n = 0; n < nodes->Count(); ++n) {
            TModelCatalogContent* node = nodes->GetItem(n);
            if (!node)
                continue;
            TModelCatalogContentsList* entries = node->GetContentsEntries();
            // Runs backwards because DeleteObject shortens this very list. With matches at 1 and
            // 2, a forward loop would delete 1, see the other match move down to 1 and go on at 2,
            // missing it.
            for (int e = entries->Count() - 1; e >= 0; --e)
                if (TModelCatalogContents* entry = entries->GetItem(e); entry && entry->GetBasis() == this)
                    entry->DeleteObject();
            // Done after the entries, for the node's direct references to the basis, however often
            // it is listed.
            RemoveAll(*node->GetBases(), this);
        }
        // The catalogue has its own list of bases besides those of its nodes, and it must forget
        // the basis as well.
        RemoveAll(*catalog->GetBases(), this);
    }
}

bool TModelCatalogBasis::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelTIM, TModelTIM>(exceptionClass);
}

bool TModelCatalogBasis::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    return InsertIntoList(*Root(this)->GetBases());
}

bool TModelCatalogBasis::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    // Sizes go first, while their parent basis is intact; then the catalogues drop their
    // references, and only after that does the root's list release the basis.
    FDimensions.DeleteObjects();
    DetachFromCatalogs();
    return DeleteFromList(*Root(this)->GetBases());
}

bool TModelCatalogBasis::Copy(const TModelBase* source)
{
    const bool result = TModelCatalogComponent::Copy(source);
    const auto& other = RequireCopySource<TModelCatalogBasis>(this, source);
    return GuardedCopy(result, [&] {
        // Just the type value is carried over, so both objects keep separate type holders. The
        // maker and material links point at the same objects as in the source.
        FElementType->SetType(other.FElementType->GetType());
        SetManufacturer(other.FManufacturer);
        SetMaterial(other.FMaterial);
    });
}

void TModelCatalogBasis::Reinitialize()
{
    TModelCatalogComponent::Reinitialize();
    // After a reset the basis has no maker, no material and no element type until a caller sets
    // them.
    FManufacturer = nullptr;
    FMaterial = nullptr;
    FElementType->SetType(cetNone);
    SetUniqueLongDescription(Root(this)->GetBases(), QStringLiteral("Bauteiltyp"));
}

void TModelCatalogBasis::Accept(TModelVisitor* visitor)
{
    // Reports the basis alone; its sizes are not walked from here.
    if (auto* catalogVisitor = VisitorAs<TModelCatalogVisitor>(visitor))
        catalogVisitor->VisitBasis(this);
}

// --- TModelCatalogDimension ---------------------------------------------------------------------

TModelCatalogBasis* TModelCatalogDimension::Basis() const
{
    // Relies on CheckParentOwner, which requires a basis as the parent of a size.
    return static_cast<TModelCatalogBasis*>(GetParent());
}

QString TModelCatalogDimension::GetCaption() const
{
    // A basis with the short description "Rohr" and a size "DN 20" give "Rohr DN 20"; without a
    // parent the size's own short description takes the front place. Passing both texts in one arg
    // call keeps a "%2" inside the first from being replaced.
    if (const TModelCore* parent = GetParent())
        return QStringLiteral("%1 %2").arg(parent->GetShortDescription(), GetLongDescription());
    return QStringLiteral("%1 %2").arg(GetShortDescription(), GetLongDescription());
}

bool TModelCatalogDimension::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    // Parent and owner differ here: the size hangs under its basis but is owned by the root.
    return CheckLinkClasses<TModelCatalogBasis, TModelTIM>(exceptionClass);
}

bool TModelCatalogDimension::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    return InsertIntoList(*Basis()->GetDimensions());
}

bool TModelCatalogDimension::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    // Layers belong to the size and are deleted with it; articles are not deleted here, as they
    // live in the root's own list.
    FLayers.DeleteObjects();
    return DeleteFromList(*Basis()->GetDimensions());
}

bool TModelCatalogDimension::Copy(const TModelBase* source)
{
    const bool result = TModelCatalogComponent::Copy(source);
    const auto& other = RequireCopySource<TModelCatalogDimension>(this, source);
    return GuardedCopy(result, [&] {
        FThickness = other.FThickness;
        FWidth = other.FWidth;
        FHeight = other.FHeight;
        FArea = other.FArea;
        FVolume = other.FVolume;
        // The list of articles is taken over, but the layers are not, so a copied size keeps
        // whatever layers it had.
        FArticles.CopyFrom(&other.FArticles);
    });
}

void TModelCatalogDimension::Reinitialize()
{
    TModelCatalogComponent::Reinitialize();
    // The five measures become zero and the article list is emptied; the layers are not touched.
    FThickness = FWidth = FHeight = FArea = FVolume = 0;
    FArticles.Clear();
}

void TModelCatalogDimension::Accept(TModelVisitor* visitor)
{
    auto* catalogVisitor = VisitorAs<TModelCatalogVisitor>(visitor);
    if (!catalogVisitor)
        return;
    catalogVisitor->VisitDimension(this);
    // Articles are visited once per size that lists them, so a visitor can meet the same article
    // several times.
    AcceptItems<TModelCatalogArticle>(FArticles, visitor);
}

// --- TModelCatalogArticle -----------------------------------------------------------------------

TModelCatalogPriceList* TModelCatalogArticle::GetPrices()
{
    // The list is created on first request, so articles without prices carry none. Code that
    // merely wants to look asks HasPrices first, because FPrices is null until then.
    if (!FPrices)
        FPrices = std::make_unique<TModelCatalogPriceList>(true, false);
    return FPrices.get();
}

bool TModelCatalogArticle::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelTIM, TModelTIM>(exceptionClass);
}

bool TModelCatalogArticle::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    return InsertIntoList(*Root(this)->GetArticles());
}

bool TModelCatalogArticle::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    // Prices have the article as parent and owner, so they are deleted before it.
    if (HasPrices())
        FPrices->DeleteObjects();
    // The sizes' article lists forget the article when the root frees it.
    return DeleteFromList(*Root(this)->GetArticles());
}

bool TModelCatalogArticle::Copy(const TModelBase* source)
{
    const bool result = TModelCatalogComponent::Copy(source);
    const auto& other = RequireCopySource<TModelCatalogArticle>(this, source);
    return GuardedCopy(result, [&] {
        // The links refer to the same maker, colour and material as the source's. Prices are not
        // copied.
        FManufacturer = other.FManufacturer;
        FColour = other.FColour;
        FMaterial = other.FMaterial;
        FValidStartDate = other.FValidStartDate;
        FValidEndDate = other.FValidEndDate;
        FRegistrationNumber = other.FRegistrationNumber;
        FArticleNumber = other.FArticleNumber;
        FArticleNumberAlt = other.FArticleNumberAlt;
        FMatchCode = other.FMatchCode;
        FEanNumber = other.FEanNumber;
        FDatanormNumber = other.FDatanormNumber;
        FGroupBuyer = other.FGroupBuyer;
        FPackageUnit = other.FPackageUnit;
        FOrderUnit = other.FOrderUnit;
        FOrderQuantityMin = other.FOrderQuantityMin;
        FOrderUnitType->SetType(other.FOrderUnitType->GetType());
        FPackageUnitType->SetType(other.FPackageUnitType->GetType());
        FProductCategory->SetType(other.FProductCategory->GetType());
    });
}

void TModelCatalogArticle::ResetOwnFields()
{
    FManufacturer = nullptr;
    FColour = nullptr;
    FMaterial = nullptr;
    FValidStartDate = FValidEndDate = 0;
    // The loop goes over pointers because a list of QString values would hold copies, and clearing
    // those would leave the members unchanged.
    for (QString* text : {&FRegistrationNumber, &FArticleNumber, &FArticleNumberAlt, &FMatchCode, &FEanNumber,
                          &FDatanormNumber, &FGroupBuyer})
        text->clear();
    // Units and the minimum order quantity return to one rather than zero.
    FPackageUnit = FOrderUnit = FOrderQuantityMin = 1.0;
    FOrderUnitType->SetType(couNone);
    FPackageUnitType->SetType(cpuNone);
    FProductCategory->SetType(ctcNone);
}

void TModelCatalogArticle::Reinitialize()
{
    TModelCatalogComponent::Reinitialize();
    // Confirms the owner before Root is used for the unique name at the end.
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    ResetOwnFields();
    if (HasPrices())
        FPrices->DeleteObjects();
    SetUniqueLongDescription(Root(this)->GetArticles(), QStringLiteral("Artikel"));
}

void TModelCatalogArticle::Accept(TModelVisitor* visitor)
{
    if (auto* catalogVisitor = VisitorAs<TModelCatalogVisitor>(visitor))
        catalogVisitor->VisitArticle(this);
}

// --- TModelCatalogPrice -------------------------------------------------------------------------

bool TModelCatalogPrice::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    // A price is the one class here whose owner is not the root or a catalogue: the article fills
    // both roles.
    return CheckLinkClasses<TModelCatalogArticle, TModelCatalogArticle>(exceptionClass);
}

bool TModelCatalogPrice::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    // GetPrices creates the article's list if this is its first price.
    return InsertIntoList(*Article()->GetPrices());
}

bool TModelCatalogPrice::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    return DeleteFromList(*Article()->GetPrices());
}

bool TModelCatalogPrice::Copy(const TModelBase* source)
{
    const bool result = TModelCatalogComponent::Copy(source);
    const auto& other = RequireCopySource<TModelCatalogPrice>(this, source);
    return GuardedCopy(result, [&] {
        // Currency, price type and unit go along with the amount, which would mean nothing without
        // them.
        FCurrency->SetType(other.FCurrency->GetType());
        FPriceType->SetType(other.FPriceType->GetType());
        FCurrencyUnit->SetType(other.FCurrencyUnit->GetType());
        FPrice = other.FPrice;
    });
}

void TModelCatalogPrice::Reinitialize()
{
    TModelCatalogComponent::Reinitialize();
    // A reset price is in euros with amount zero, while its type and unit are left undetermined.
    FCurrency->SetType(curEuro);
    FPriceType->SetType(cprNone);
    FCurrencyUnit->SetType(cupNone);
    FPrice = 0;
    SetUniqueLongDescription(Article()->GetPrices(), QStringLiteral("Preis"));
}

void TModelCatalogPrice::Accept(TModelVisitor* visitor)
{
    if (auto* catalogVisitor = VisitorAs<TModelCatalogVisitor>(visitor))
        catalogVisitor->VisitPrice(this);
}

// --- TModelCatalogMaterial ----------------------------------------------------------------------

TModelCatalogMaterialTemperatureList* TModelCatalogMaterial::GetTemperatures()
{
    // Created on demand like an article's prices; HasTemperatures is the test to use before
    // touching FTemperatures directly.
    if (!FTemperatures)
        FTemperatures = std::make_unique<TModelCatalogMaterialTemperatureList>(true, false);
    return FTemperatures.get();
}

bool TModelCatalogMaterial::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelTIM, TModelTIM>(exceptionClass);
}

bool TModelCatalogMaterial::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    return InsertIntoList(*Root(this)->GetMaterials());
}

bool TModelCatalogMaterial::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    // Temperature rows go first, then the bases and articles drop their links to the material, and
    // the root's list lets go of it last. Unlinking after that step would come too late, as links
    // to a freed object would remain.
    if (HasTemperatures())
        FTemperatures->DeleteObjects();
    TModelTIM* root = Root(this);
    root->UnlinkReferencesTo(this);
    return DeleteFromList(*root->GetMaterials());
}

bool TModelCatalogMaterial::Copy(const TModelBase* source)
{
    const bool result = TModelCatalogComponent::Copy(source);
    const auto& other = RequireCopySource<TModelCatalogMaterial>(this, source);
    return GuardedCopy(result, [&] {
        // The target's temperature rows are discarded and the source's are not taken over, so the
        // copy ends up with none and rows of the old material cannot mix with the new values.
        if (HasTemperatures())
            FTemperatures->Clear();
        FTemperatureMax = other.FTemperatureMax;
        FRoughness = other.FRoughness;
        FClass = other.FClass;
        FElasticConstant = other.FElasticConstant;
        FLinearExtensionCoefficient = other.FLinearExtensionCoefficient;
        FHeatConductivity = other.FHeatConductivity;
        FDensity = other.FDensity;
        FHeatCapacity = other.FHeatCapacity;
        FVapourDiffusionCoefficient = other.FVapourDiffusionCoefficient;
        FMaterialType->SetType(other.FMaterialType->GetType());
    });
}

void TModelCatalogMaterial::Reinitialize()
{
    TModelCatalogComponent::Reinitialize();
    // Stands before the fields are changed, so a wrong parent or owner raises with the material's
    // own values still in place.
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    FTemperatureMax = FRoughness = FElasticConstant = FLinearExtensionCoefficient = FHeatConductivity = FDensity =
        FHeatCapacity = FVapourDiffusionCoefficient = 0;
    FClass.clear();
    FMaterialType->SetType(cmdNone);
    if (HasTemperatures())
        FTemperatures->Clear();
    SetUniqueLongDescription(Root(this)->GetMaterials(), QStringLiteral("Material"));
}

void TModelCatalogMaterial::Accept(TModelVisitor* visitor)
{
    if (auto* catalogVisitor = VisitorAs<TModelCatalogVisitor>(visitor))
        catalogVisitor->VisitMaterial(this);
}

bool TModelCatalogMaterialTemperature::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    // The row hangs under its material, yet the root is its owner.
    return CheckLinkClasses<TModelCatalogMaterial, TModelTIM>(exceptionClass);
}

bool TModelCatalogMaterialTemperature::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelCatalogMaterialTemperatureList* list = Material()->GetTemperatures();
    // A row whose ID is already present is refused and the list stays as it is; otherwise Adopt
    // takes the row in. The other classes leave this step to InsertIntoList.
    if (list->FindByID(GetID()))
        return false;
    list->Adopt(this);
    return true;
}

bool TModelCatalogMaterialTemperature::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    return DeleteFromList(*Material()->GetTemperatures());
}

bool TModelCatalogMaterialTemperature::Copy(const TModelBase* source)
{
    const bool result = TModelCatalogComponent::Copy(source);
    const auto& other = RequireCopySource<TModelCatalogMaterialTemperature>(this, source);
    return GuardedCopy(result, [&] {
        // One row pairs a temperature with the conductivity and density that apply at it, so the
        // three values are copied together.
        FTemperature = other.FTemperature;
        FHeatConductivity = other.FHeatConductivity;
        FDensity = other.FDensity;
    });
}

void TModelCatalogMaterialTemperature::Reinitialize()
{
    TModelCatalogComponent::Reinitialize();
    // No default name is made for a row, unlike for the material it belongs to.
    FTemperature = FHeatConductivity = FDensity = 0;
}

void TModelCatalogMaterialTemperature::Accept(TModelVisitor* visitor)
{
    if (auto* catalogVisitor = VisitorAs<TModelCatalogVisitor>(visitor))
        catalogVisitor->VisitMaterialTemperature(this);
}

// --- Reference data -----------------------------------------------------------------------------

namespace {

// Declared without a body on purpose of the design: a class lacking a specialisation fails to
// compile. Each specialisation supplies the root's list, the stem of the default name and the
// visitor method to call.
template <class T>
struct TRootItemTraits;

template <>
struct TRootItemTraits<TModelCatalogManufacturer> {
    // Returned as the common base list, which lets one template body serve lists of different item
    // types.
    static TModelCoreList* List(TModelTIM* root) { return root->GetManufacturers(); }
    static constexpr const char* Name = "Hersteller";
    static void Visit(TModelCatalogVisitor* v, TModelCatalogManufacturer* o) { v->VisitManufacturer(o); }
};
template <>
struct TRootItemTraits<TModelCatalogFuel> {
    static TModelCoreList* List(TModelTIM* root) { return root->GetFuels(); }
    static constexpr const char* Name = "Brennstoff";
    static void Visit(TModelCatalogVisitor* v, TModelCatalogFuel* o) { v->VisitFuel(o); }
};
template <>
struct TRootItemTraits<TModelCatalogStandard> {
    static TModelCoreList* List(TModelTIM* root) { return root->GetStandards(); }
    static constexpr const char* Name = "Standard";
    static void Visit(TModelCatalogVisitor* v, TModelCatalogStandard* o) { v->VisitStandard(o); }
};
template <>
struct TRootItemTraits<TModelCatalogColour> {
    static TModelCoreList* List(TModelTIM* root) { return root->GetColours(); }
    static constexpr const char* Name = "Farbe";
    static void Visit(TModelCatalogVisitor* v, TModelCatalogColour* o) { v->VisitColour(o); }
};
template <>
struct TRootItemTraits<TModelCatalogCraft> {
    static TModelCoreList* List(TModelTIM* root) { return root->GetCrafts(); }
    static constexpr const char* Name = "Gewerk";
    static void Visit(TModelCatalogVisitor* v, TModelCatalogCraft* o) { v->VisitCraft(o); }
};

} // namespace

// The members from here on are shared by the five reference classes; whatever differs between them
// comes from TRootItemTraits or from CopyOwnFields and ResetOwnFields.
template <class TSelf>
bool TModelCatalogRootItem<TSelf>::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelTIM, TModelTIM>(exceptionClass);
}

template <class TSelf>
bool TModelCatalogRootItem<TSelf>::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    return InsertIntoList(*TRootItemTraits<TSelf>::List(Root(this)));
}

template <class TSelf>
bool TModelCatalogRootItem<TSelf>::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    TModelTIM* root = Root(this);
    // Catalogues, bases, medium sizes and articles may still point at this object, so their links
    // are cleared before the list releases it.
    root->UnlinkReferencesTo(this);
    return DeleteFromList(*TRootItemTraits<TSelf>::List(root));
}

template <class TSelf>
bool TModelCatalogRootItem<TSelf>::Copy(const TModelBase* source)
{
    const bool result = TModelCatalogComponent::Copy(source);
    const auto& other = RequireCopySource<TSelf>(this, source);
    // The inherited fields are copied above; the fields of the concrete class follow through its
    // CopyOwnFields, which receives the source already typed.
    return GuardedCopy(result, [&] { CopyOwnFields(other); });
}

template <class TSelf>
void TModelCatalogRootItem<TSelf>::Reinitialize()
{
    TModelCatalogComponent::Reinitialize();
    // Own fields are cleared before the default name is made from the stem in the traits, for
    // instance "Farbe" for a colour.
    ResetOwnFields();
    SetUniqueLongDescription(TRootItemTraits<TSelf>::List(Root(this)),
                             QString::fromUtf8(TRootItemTraits<TSelf>::Name));
}

template <class TSelf>
void TModelCatalogRootItem<TSelf>::Accept(TModelVisitor* visitor)
{
    // The cast down to TSelf holds because each reference class derives from this template with
    // itself as the argument.
    if (auto* catalogVisitor = VisitorAs<TModelCatalogVisitor>(visitor))
        TRootItemTraits<TSelf>::Visit(catalogVisitor, static_cast<TSelf*>(this));
}

// The template bodies are defined here and not in a header, so other source files link against
// these instantiations. A further reference class needs a traits specialisation and a line here.
template class TModelCatalogRootItem<TModelCatalogManufacturer>;
template class TModelCatalogRootItem<TModelCatalogFuel>;
template class TModelCatalogRootItem<TModelCatalogStandard>;
template class TModelCatalogRootItem<TModelCatalogColour>;
template class TModelCatalogRootItem<TModelCatalogCraft>;

void TModelCatalogFuel::CopyOwnFields(const TModelCatalogFuel& source)
{
    // Copies the value and not the holder, so changing one fuel's type later leaves the other
    // alone.
    FFuelType->SetType(source.FFuelType->GetType());
    FNetCalorificValue = source.FNetCalorificValue;
    FGrossCalorificValue = source.FGrossCalorificValue;
}

void TModelCatalogFuel::ResetOwnFields()
{
    // Returns the fuel to no type and zero calorific values; the shared Reinitialize calls this
    // before it assigns the name.
    FFuelType->SetType(cftNone);
    FNetCalorificValue = FGrossCalorificValue = 0;
}

// --- Media --------------------------------------------------------------------------------------

bool TModelCatalogMedia::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    // Media entries derive from the general media class, but they follow the same rule as the
    // other root items: the root is both parent and owner.
    return CheckLinkClasses<TModelTIM, TModelTIM>(exceptionClass);
}

bool TModelCatalogMedia::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    return InsertIntoList(*Root(this)->GetMedia());
}

bool TModelCatalogMedia::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    // Media have no children and are not covered by UnlinkReferencesTo, so leaving the list is the
    // whole deletion.
    return DeleteFromList(*Root(this)->GetMedia());
}

bool TModelCatalogMedia::Copy(const TModelBase* source)
{
    // The general media class copies its part first; what the catalogue adds is the catalogue
    // media type.
    const bool result = TModelMedia::Copy(source);
    const auto& other = RequireCopySource<TModelCatalogMedia>(this, source);
    return GuardedCopy(result, [&] { FCatalogMediaType->SetType(other.FCatalogMediaType->GetType()); });
}

void TModelCatalogMedia::Reinitialize()
{
    TModelMedia::Reinitialize();
    // Needed before Root is used for the unique name, as the cast there is unchecked.
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    SetUniqueLongDescription(Root(this)->GetMedia(), QStringLiteral("Datei"));
}

std::optional<QByteArray> TCatalogMediaHelperClass::GetMediaStream(TModelCatalogComponent* component,
                                                                   TCatalogMediaType catalogMediaType,
                                                                   domain::TMediaType mediaType)
{
    // A component that is missing, has no data access object or has no media gives an empty
    // optional, so the caller sees no exception in these cases.
    if (!component || !component->HasDAL() || !component->HasMedia())
        return std::nullopt;
    // Both types have to match: the role in the catalogue and the kind of medium.
    TModelCatalogMedia* entry = component->GetMedia()->FindByType(catalogMediaType, mediaType);
    if (!entry || !entry->GetDAL())
        return std::nullopt;
    // Only an entry read from a catalogue database can hand out its content.
    auto* provider = dynamic_cast<TDalADOProvider*>(entry->GetDAL()->GetProvider());
    // An entry backed by another kind of provider has no connection to read through and also gives
    // an empty optional.
    if (!provider)
        return std::nullopt;
    // The row is found by the entry's UUID in text form. Nothing is kept here, so each call reads
    // the content from the database again.
    return TDalADOProviderHelperClass::LoadFileFromDatabase(provider->GetConnection(), "TcMedia", "UId",
                                                            TModGuid::ToString(entry->GetUUID()), "Media");
}

} // namespace catalog
