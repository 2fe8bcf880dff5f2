// The catalogue model: the protocol of links, insertion, deletion, copy and re-initialisation, the
// content tree, component types and sizes, articles, materials, reference data and media.

#include "catalog_test_support.h"
#include "model_test_support.h"

#include "modCatalogBasis.h"

#include <gtest/gtest.h>

using namespace core;
using namespace catalog;
using catalogtest::Insert;

namespace {

// Checks the rules that hold the catalogue model together: which parent and owner an object needs,
// when insertion is refused, what deletion removes or unlinks elsewhere, and what copying and
// re-initialising keep. Each test starts with a fresh root, inserts objects from the top down and
// then looks at both the owning list and the lists or links that merely refer to the object. Where
// a property influences insertion, the object is built by hand, given that property, inserted and
// only then released to its list. Objects left on the stack are never handed over; they act as
// copy partners or as candidates that must be refused.
struct TRootFixture : ::testing::Test {
    TModelTIM Root;
};

// Notes each visit as its kind plus the long description, so one string list shows both order and
// identity. The plant callbacks are overridden as well, which makes an unexpected visit appear in
// the comparison instead of passing unseen.
class TRecordingVisitor : public TModelCatalogPlantVisitor {
public:
    QStringList Visits;
    void VisitCatalog(TModelCatalog* o) override { Visits << "catalog " + o->GetLongDescription(); }
    void VisitContent(TModelCatalogContent* o) override { Visits << "content " + o->GetLongDescription(); }
    void VisitBasis(TModelCatalogBasis* o) override { Visits << "basis " + o->GetLongDescription(); }
    void VisitDimension(TModelCatalogDimension* o) override { Visits << "dimension " + o->GetLongDescription(); }
    void VisitArticle(TModelCatalogArticle* o) override { Visits << "article " + o->GetLongDescription(); }
    void VisitPlantBasis(TModelCatalogPlantBasis* o) override { Visits << "plantbasis " + o->GetLongDescription(); }
    void VisitPlantDimension(TModelCatalogPlantDimension* o) override
    {
        Visits << "plantdimension " + o->GetLongDescription();
    }
    void VisitPlantDimensionCalculation(TModelCatalogPlantDimensionCalculation*) override { Visits << "zeta"; }
    void VisitPlantDimensionConnection(TModelCatalogPlantDimensionConnection*) override { Visits << "connection"; }
    void VisitPlantDimensionTechData(TModelCatalogPlantDimensionTechData*) override { Visits << "techdata"; }
};

TEST_F(TRootFixture, DuplicateGuidIsRefusedAndTheListStaysAsItWas)
{
    auto* fuel = Insert<TModelCatalogFuel>(&Root, &Root);
    // The twin stays in its unique_ptr because a refused object is not taken over by the list and
    // has to be freed by its creator.
    auto twin = std::make_unique<TModelCatalogFuel>(&Root, &Root);
    twin->SetUUID(fuel->GetUUID());
    EXPECT_FALSE(twin->InsertObject());
    // The count is asserted, not just expected, because the next line reads entry 0.
    ASSERT_EQ(Root.GetFuels()->Count(), 1);
    EXPECT_EQ(Root.GetFuels()->GetItem(0), fuel);
}

TEST_F(TRootFixture, WrongLinkClassesRaiseTheirNumbers)
{
    auto* catalog = Insert<TModelCatalog>(&Root, &Root);
    auto* series = Insert<TModelCatalogBasis>(&Root, &Root);
    // In these rows 1005 stands for an unsuitable parent and 2205 for an unsuitable owner;
    // Expected is the class that the message must name as the one required.
    const struct {
        const char* Name;
        std::function<void()> Call;
        int Number;
        const char* Expected;
    } cases[] = {
        {"size under the root", [&] { TModelCatalogDimension(&Root, &Root).InsertObject(); }, 1005, "TModelCatalogBasis"},
        {"fuel owned by a catalogue", [&] { TModelCatalogFuel(&Root, catalog).InsertObject(); }, 2205, "TModelTIM"},
        {"price under the root", [&] { TModelCatalogPrice(&Root, &Root).InsertObject(); }, 1005, "TModelCatalogArticle"},
        {"node owned by the root", [&] { TModelCatalogContent(catalog, &Root).InsertObject(); }, 2205, "TModelCatalog"},
        {"boiler size under a pipe series",
         [&] {
             // The series is a named local because the size keeps a pointer to it, which must stay
             // valid during the insertion.
             TModelCatalogPipeBasis pipe(&Root, &Root);
             TModelCatalogHeatingBoilerDimension(&pipe, &Root).InsertObject();
         },
         1005, "TModelCatalogHeatingBoilerBasis"},
        {"medium size under a plant series",
         [&] {
             TModelCatalogPlantBasis plant(&Root, &Root);
             // This row calls the link check directly, passing the exception class to raise, and
             // thereby covers it without an insertion.
             TModelCatalogMediumDimension(&plant, &Root).CheckParentOwner(ExceptionClassOf<EModelInitException>);
         },
         1005, "TModelCatalogMediumBasis"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            c.Call();
            // A call that returns normally has to be reported here; otherwise a check that no
            // longer throws would go unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const EModelException& e) {
            EXPECT_EQ(e.GetErrorNumber(), c.Number);
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.Expected))) << e.what();
        }
    }
    // A wrong parent changes nothing of the list the object is in.
    auto* size = Insert<TModelCatalogDimension>(series, &Root);
    EXPECT_EQ(series->GetDimensions()->Count(), 1);
    EXPECT_NE(size, nullptr);
}

TEST_F(TRootFixture, MissingLinksRaiseTheCallersClass)
{
    // This object has neither parent nor owner. The same lack is reported with the class that
    // belongs to the attempted operation, so callers can catch by operation.
    TModelCatalogFuel fuel;
    EXPECT_THROW(fuel.InsertObject(), EModelInsertException);
    EXPECT_THROW(fuel.DeleteObject(), EModelDeleteException);
    EXPECT_THROW(fuel.Reinitialize(), EModelInitException);
}

TEST_F(TRootFixture, DeletingTheRootEmptiesEveryList)
{
    // Deleting an empty root must succeed too, and the root has to stay usable, since the test
    // goes on to fill it.
    EXPECT_TRUE(Root.DeleteObject());
    auto* catalog = Insert<TModelCatalog>(&Root, &Root);
    auto* series = Insert<TModelCatalogHeatPumpBasis>(&Root, &Root);
    // The node refers to a series held in another list of the root, so emptying the lists has to
    // cope with links between them.
    catalogtest::SystemNode(Root, catalog, series);
    catalogtest::HeatPumpSize(Root, series, "WP 8", 8);
    auto* article = Insert<TModelCatalogArticle>(&Root, &Root);
    Insert<TModelCatalogPrice>(article, article);
    Insert<TModelCatalogManufacturer>(&Root, &Root);
    Insert<TModelCatalogMaterial>(&Root, &Root);
    Insert<TModelCatalogFuel>(&Root, &Root);
    Insert<TModelCatalogStandard>(&Root, &Root);
    Insert<TModelCatalogColour>(&Root, &Root);
    Insert<TModelCatalogCraft>(&Root, &Root);
    Insert<TModelCatalogMedia>(&Root, &Root);

    EXPECT_TRUE(Root.DeleteObject());
    // No count can be negative, so a sum of 0 proves that each of the ten lists is empty.
    EXPECT_EQ(Root.GetCatalogs()->Count() + Root.GetMedia()->Count() + Root.GetManufacturers()->Count()
                  + Root.GetMaterials()->Count() + Root.GetFuels()->Count() + Root.GetStandards()->Count()
                  + Root.GetColours()->Count() + Root.GetCrafts()->Count() + Root.GetBases()->Count()
                  + Root.GetArticles()->Count(),
              0);
    // The root object itself survives its deletion and still answers with its version.
    EXPECT_EQ(Root.GetVersion(), "0.02");
}

TEST_F(TRootFixture, SortNumbersFollowTheListOrder)
{
    TModelCatalog* catalogs[3];
    for (auto*& c : catalogs)
        c = Insert<TModelCatalog>(&Root, &Root);
    // Each level numbers only what it holds: the root its catalogues, and a catalogue its nodes in
    // the call further down. Both start at 1.
    Root.UpdateSortNumbers();
    EXPECT_EQ(catalogs[0]->GetSortNum(), 1);
    EXPECT_EQ(catalogs[1]->GetSortNum(), 2);
    EXPECT_EQ(catalogs[2]->GetSortNum(), 3);

    TModelCatalogContent* nodes[3];
    for (auto*& n : nodes)
        n = Insert<TModelCatalogContent>(catalogs[0], catalogs[0]);
    catalogs[0]->UpdateSortNumbers();
    EXPECT_EQ(nodes[2]->GetSortNum(), 3);
}

TEST_F(TRootFixture, MediaListOfAComponent)
{
    auto* manufacturer = Insert<TModelCatalogManufacturer>(&Root, &Root);
    EXPECT_FALSE(manufacturer->HasMedia());
    // Asking for the list yields an empty one, and HasMedia stays false afterwards: it depends on
    // entries, not on whether the list was ever requested.
    EXPECT_EQ(manufacturer->GetMedia()->Count(), 0);
    EXPECT_FALSE(manufacturer->HasMedia());

    auto* view = Insert<TModelCatalogMedia>(&Root, &Root);
    auto* page = Insert<TModelCatalogMedia>(&Root, &Root);
    // The source is never inserted, yet its media list takes part in the deletion check at the end
    // of the test.
    TModelCatalogManufacturer source(&Root, &Root);
    source.GetMedia()->Add(view);
    source.GetMedia()->Add(page);

    // Without media the target takes none.
    TModelCatalogManufacturer bare(&Root, &Root);
    // Copy returns true here although no media were taken, so the result alone does not tell
    // whether the lists now agree.
    EXPECT_TRUE(bare.Copy(&source));
    EXPECT_FALSE(bare.HasMedia());

    // With media it takes exactly the source's entries.
    TModelCatalogManufacturer target(&Root, &Root);
    target.GetMedia()->Add(page);
    EXPECT_TRUE(target.Copy(&source));
    // The target began with page alone. After the copy it holds view and page in the source's
    // order, with page present once and not twice.
    ASSERT_EQ(target.GetMedia()->Count(), 2);
    EXPECT_EQ(target.GetMedia()->GetItem(0), view);

    // A source that never had a media list: false, the target unchanged.
    TModelCatalogManufacturer never(&Root, &Root);
    EXPECT_FALSE(target.Copy(&never));
    EXPECT_EQ(target.GetMedia()->Count(), 2);

    // A deleted entry leaves every media list.
    EXPECT_TRUE(view->DeleteObject());
    EXPECT_EQ(target.GetMedia()->Count(), 1);
    // Both components are outside the root's lists, so removing the entry can't rely on walking
    // the inserted components alone.
    EXPECT_EQ(source.GetMedia()->Count(), 1);
}

TEST_F(TRootFixture, SystemNodesAndTheirComponentTypes)
{
    auto* catalog = Insert<TModelCatalog>(&Root, &Root);
    auto* series = Insert<TModelCatalogBasis>(&Root, &Root);
    auto system = std::make_unique<TModelCatalogContent>(catalog, catalog);
    // The type has to be set before insertion, because that is when a node is entered among the
    // systems as well. The helper Insert would insert it too early.
    system->SetContentType(cttSystem);
    auto* systemNode = system.get();
    EXPECT_TRUE(system->InsertObject());
    system.release();
    auto* toc = Insert<TModelCatalogContent>(catalog, catalog);
    toc->SetContentType(cttContent);
    EXPECT_EQ(catalog->GetContents()->Count(), 2);
    ASSERT_EQ(catalog->GetSystems()->Count(), 1);

    // A second insert with the same GUID changes neither list.
    TModelCatalogContent twin(catalog, catalog);
    // The twin is marked as a system too, so that a wrong acceptance would show in both lists.
    twin.SetContentType(cttSystem);
    twin.SetUUID(systemNode->GetUUID());
    EXPECT_FALSE(twin.InsertObject());
    EXPECT_EQ(catalog->GetContents()->Count(), 2);
    EXPECT_EQ(catalog->GetSystems()->Count(), 1);

    // An entry under a table of contents leaves its component types alone; under a system node the
    // component type is appended, a second time too.
    auto* tocEntry = Insert<TModelCatalogContents>(toc, catalog);
    tocEntry->SetBasis(series);
    EXPECT_EQ(toc->GetBases()->Count(), 0);
    for (int i = 0; i < 2; ++i) {
        auto entry = std::make_unique<TModelCatalogContents>(systemNode, catalog);
        // The component type is linked before the insertion, since inserting the entry is what
        // appends it to the node's list.
        entry->SetBasis(series);
        EXPECT_TRUE(entry->InsertObject());
        entry.release();
    }
    EXPECT_EQ(systemNode->GetBases()->Count(), 2);

    systemNode->SetParentContent(toc);
    // A null argument is ignored, so the link set one line above remains; the setter can't be used
    // to detach a node.
    systemNode->SetParentContent(nullptr);
    EXPECT_EQ(systemNode->GetParentContent(), toc);

    // The node has to leave the catalogue's general list and its list of systems together; a
    // remainder in either would be a dangling pointer. The table of contents is the one node left.
    EXPECT_TRUE(systemNode->DeleteObject());
    EXPECT_EQ(catalog->GetSystems()->Count(), 0);
    EXPECT_EQ(catalog->GetContents()->Count(), 1);
}

TEST_F(TRootFixture, DeletingANodeClearsTheParentLinkOfTheNodesBelow)
{
    auto* catalog = Insert<TModelCatalog>(&Root, &Root);
    auto* top = Insert<TModelCatalogContent>(catalog, catalog);
    auto* below = Insert<TModelCatalogContent>(catalog, catalog);
    // Both nodes lie side by side in the catalogue's list, and the hierarchy exists only through
    // this link. Deleting the upper node therefore leaves the lower one alive and has to clear its
    // pointer.
    below->SetParentContent(top);
    EXPECT_TRUE(top->DeleteObject());
    EXPECT_FALSE(below->HasParentContent());
}

TEST_F(TRootFixture, EntryNeedsAContentNodeAsParent)
{
    auto* catalog = Insert<TModelCatalog>(&Root, &Root);
    // Here the constructor itself rejects the parent, unlike the classes in the table of wrong
    // links, which are built first and fail in a later check.
    EXPECT_THROW(TModelCatalogContents(catalog, catalog), EModelCastException);
    // The default constructor stays allowed and leaves the node link null.
    TModelCatalogContents plain;
    EXPECT_EQ(plain.GetContent(), nullptr);
}

TEST_F(TRootFixture, AcceptFollowsTheContentTree)
{
    auto* catalog = Insert<TModelCatalog>(&Root, &Root, "K");
    auto* first = Insert<TModelCatalogBasis>(&Root, &Root, "B1");
    auto* second = Insert<TModelCatalogBasis>(&Root, &Root, "B2");
    auto* node = catalogtest::SystemNode(Root, catalog, first);
    node->SetLongDescription("S");
    auto entry = std::make_unique<TModelCatalogContents>(node, catalog);
    entry->SetBasis(second);
    ASSERT_TRUE(entry->InsertObject());
    entry.release();
    Insert<TModelCatalogContent>(catalog, catalog, "T");

    TRecordingVisitor visitor;
    catalog->Accept(&visitor);
    // Nodes come in list order and each is followed by its component types before the next node
    // starts: S brings B1 and B2, then T follows with none.
    EXPECT_EQ(visitor.Visits, QStringList({"catalog K", "content S", "basis B1", "basis B2", "content T"}));

    // A visitor of a foreign kind and a null visitor both have to be ignored without an error.
    TModelVisitor notACatalogVisitor;
    catalog->Accept(&notACatalogVisitor);
    catalog->Accept(nullptr);
    EXPECT_EQ(visitor.Visits.size(), 5);
}

TEST_F(TRootFixture, DeletingAComponentTypeDetachesItFromEveryCatalogue)
{
    auto* series = Insert<TModelCatalogBasis>(&Root, &Root, "weg");
    auto* other = Insert<TModelCatalogBasis>(&Root, &Root, "bleibt");
    Insert<TModelCatalogDimension>(series, &Root);
    TModelCatalogContent* nodes[2];
    TModelCatalog* catalogs[2];
    for (int k = 0; k < 2; ++k) {
        catalogs[k] = Insert<TModelCatalog>(&Root, &Root);
        // The catalogue's own list of component types is filled by hand, separately from the lists
        // of its nodes, so deletion has three places to clear per catalogue: this list, the node's
        // entries and the node's component types.
        catalogs[k]->GetBases()->Add(series);
        catalogs[k]->GetBases()->Add(other);
        nodes[k] = catalogtest::SystemNode(Root, catalogs[k], series);
        auto keep = std::make_unique<TModelCatalogContents>(nodes[k], catalogs[k]);
        keep->SetBasis(other);
        keep->SetLongDescription("keep");
        ASSERT_TRUE(keep->InsertObject());
        keep.release();
        // A node without entries is placed in between, so that the search through the nodes also
        // meets an empty one.
        catalogtest::SystemNode(Root, catalogs[k], nullptr);
        auto again = std::make_unique<TModelCatalogContents>(nodes[k], catalogs[k]);
        // The same series is entered a second time behind the one to keep. The node now holds
        // series, other, series, and a removal that stops at the first match or skips after
        // removing would leave one behind.
        again->SetBasis(series);
        ASSERT_TRUE(again->InsertObject());
        again.release();
    }
    EXPECT_TRUE(series->DeleteObject());
    ASSERT_EQ(Root.GetBases()->Count(), 1);
    for (int k = 0; k < 2; ++k) {
        // Of the three entries only the middle one may remain, in both catalogues.
        ASSERT_EQ(nodes[k]->GetContentsEntries()->Count(), 1);
        EXPECT_EQ(nodes[k]->GetContentsEntries()->GetItem(0)->GetLongDescription(), "keep");
        ASSERT_EQ(nodes[k]->GetBases()->Count(), 1);
        EXPECT_EQ(nodes[k]->GetBases()->GetItem(0), other);
        ASSERT_EQ(catalogs[k]->GetBases()->Count(), 1);
        EXPECT_EQ(catalogs[k]->GetBases()->GetItem(0), other);
    }
}

TEST_F(TRootFixture, SizeCaptionAndCopy)
{
    auto* series = Insert<TModelCatalogBasis>(&Root, &Root);
    series->SetShortDescription("WP");
    auto* size = Insert<TModelCatalogDimension>(series, &Root, "10 kW");
    // The caption joins the series' short description with the size's long one. Without a series
    // the size uses its own short description, which gives "A B" below.
    EXPECT_EQ(size->GetCaption(), "WP 10 kW");
    TModelCatalogDimension loose;
    loose.SetShortDescription("A");
    loose.SetLongDescription("B");
    EXPECT_EQ(loose.GetCaption(), "A B");

    auto* article = Insert<TModelCatalogArticle>(&Root, &Root);
    size->SetWidth(0.6);
    size->SetVolume(12.5);
    size->GetArticles()->Add(article);
    auto* target = Insert<TModelCatalogDimension>(series, &Root);
    // The target starts with an article of its own to show that Copy replaces the list: one
    // article remains afterwards, not two.
    target->GetArticles()->Add(Insert<TModelCatalogArticle>(&Root, &Root));
    EXPECT_TRUE(target->Copy(size));
    EXPECT_EQ(target->GetWidth(), 0.6);
    EXPECT_EQ(target->GetVolume(), 12.5);
    ASSERT_EQ(target->GetArticles()->Count(), 1);
    EXPECT_EQ(target->GetArticles()->GetItem(0), article);

    // A source without articles empties the target's list and still counts as a successful copy.
    TModelCatalogDimension empty(series, &Root);
    EXPECT_TRUE(target->Copy(&empty));
    EXPECT_EQ(target->GetArticles()->Count(), 0);
}

TEST_F(TRootFixture, ComponentTypeReinitializeKeepsSizesAndCategory)
{
    auto* series = Insert<TModelCatalogBasis>(&Root, &Root);
    // The two types start from different values, -1 for the category and 0 for the element type,
    // so an unset category is not the same as code 0.
    EXPECT_EQ(series->GetCategoryType()->GetID(), -1);
    EXPECT_EQ(series->GetElementType()->GetID(), 0);
    series->GetCategoryType()->SetID(4);
    series->GetElementType()->SetType(cetAccessory);
    Insert<TModelCatalogDimension>(series, &Root);
    // Sizes and category survive, while the element type falls back to 0. A caller that wants an
    // empty series has to delete the sizes itself.
    series->Reinitialize();
    EXPECT_EQ(series->GetDimensions()->Count(), 1);
    EXPECT_EQ(series->GetCategoryType()->GetID(), 4);
    EXPECT_EQ(series->GetElementType()->GetID(), 0);
    EXPECT_EQ(series->GetLongDescription(), "Bauteiltyp");
}

TEST_F(TRootFixture, ArticlesAndPrices)
{
    // The quantities of a new article start at 1.0 and not at 0.
    TModelCatalogArticle fresh(&Root, &Root);
    EXPECT_EQ(fresh.GetOrderUnit(), 1.0);
    EXPECT_EQ(fresh.GetPackageUnit(), 1.0);
    EXPECT_EQ(fresh.GetOrderQuantityMin(), 1.0);
    EXPECT_EQ(fresh.GetValidStartDate(), 0.0);
    EXPECT_FALSE(fresh.HasPrices());

    // This article is there to occupy the default name, which gives the re-initialised one
    // "Artikel(2)" at the end.
    Insert<TModelCatalogArticle>(&Root, &Root, "Artikel");
    auto* article = Insert<TModelCatalogArticle>(&Root, &Root);
    // A price has its article as both parent and owner, not the root.
    auto* price = Insert<TModelCatalogPrice>(article, article);
    Insert<TModelCatalogPrice>(article, article);
    article->SetArticleNumber("4711");
    article->GetOrderUnitType()->SetType(couLiter);

    TModelCatalogArticle copy(&Root, &Root);
    EXPECT_TRUE(copy.Copy(article));
    EXPECT_EQ(copy.GetArticleNumber(), "4711");
    EXPECT_EQ(copy.GetOrderUnitType()->GetID(), 1);
    // The copy takes the article's values but not its prices, which stay with the original.
    EXPECT_FALSE(copy.HasPrices());

    price->GetPriceType()->SetType(cprNetList);
    price->Reinitialize();
    // The currency is set to euro, whereas the price type goes back to none.
    EXPECT_EQ(price->GetPriceCurrency()->GetType(), curEuro);
    EXPECT_EQ(price->GetPriceType()->GetType(), cprNone);
    EXPECT_EQ(price->GetLongDescription(), "Preis");

    // This call removes the prices, so the price pointer from above must not be used after it.
    article->Reinitialize();
    EXPECT_FALSE(article->HasPrices());
    EXPECT_EQ(article->GetArticleNumber(), "");
    EXPECT_EQ(article->GetLongDescription(), "Artikel(2)");
}

TEST_F(TRootFixture, DeletingAnArticleDeletesItsPricesAndLeavesTheSizes)
{
    auto* series = Insert<TModelCatalogBasis>(&Root, &Root);
    auto* size = Insert<TModelCatalogDimension>(series, &Root);
    auto* article = Insert<TModelCatalogArticle>(&Root, &Root);
    Insert<TModelCatalogPrice>(article, article);
    Insert<TModelCatalogPrice>(article, article);
    // The size only refers to the article. When the article is deleted, this entry has to go as
    // well, while the size itself stays in its series.
    size->GetArticles()->Add(article);
    EXPECT_TRUE(article->DeleteObject());
    EXPECT_EQ(Root.GetArticles()->Count(), 0);
    EXPECT_EQ(size->GetArticles()->Count(), 0);
}

TEST_F(TRootFixture, DeletingReferenceDataUnlinksIt)
{
    auto* maker = Insert<TModelCatalogManufacturer>(&Root, &Root);
    auto* material = Insert<TModelCatalogMaterial>(&Root, &Root);
    auto* colour = Insert<TModelCatalogColour>(&Root, &Root);
    auto* fuel = Insert<TModelCatalogFuel>(&Root, &Root);
    auto* catalog = Insert<TModelCatalog>(&Root, &Root);
    auto* series = Insert<TModelCatalogHeatPumpBasis>(&Root, &Root);
    auto* article = Insert<TModelCatalogArticle>(&Root, &Root);
    auto* medium = Insert<TModelCatalogMediumBasis>(&Root, &Root);
    auto* mediumSize = Insert<TModelCatalogMediumDimension>(medium, &Root);
    // The manufacturer is linked from three kinds of object, the material from two, and colour and
    // fuel from one each, so each deletion has to reach all the places that may point to it.
    catalog->SetManufacturer(maker);
    series->SetManufacturer(maker);
    series->SetMaterial(material);
    article->SetManufacturer(maker);
    article->SetMaterial(material);
    article->SetColour(colour);
    mediumSize->SetFuel(fuel);

    EXPECT_TRUE(maker->DeleteObject());
    EXPECT_TRUE(material->DeleteObject());
    EXPECT_TRUE(colour->DeleteObject());
    EXPECT_TRUE(fuel->DeleteObject());
    // The links must read as null, because the objects behind them are gone; the objects that held
    // the links remain in their lists.
    EXPECT_EQ(catalog->GetManufacturer(), nullptr);
    EXPECT_EQ(series->GetManufacturer(), nullptr);
    EXPECT_EQ(series->GetMaterial(), nullptr);
    EXPECT_EQ(article->GetManufacturer(), nullptr);
    EXPECT_EQ(article->GetMaterial(), nullptr);
    EXPECT_EQ(article->GetColour(), nullptr);
    EXPECT_EQ(mediumSize->GetFuel(), nullptr);
}

TEST_F(TRootFixture, MaterialTemperaturesAreToldApartByID)
{
    auto* material = Insert<TModelCatalogMaterial>(&Root, &Root);
    EXPECT_FALSE(material->HasTemperatures());
    EXPECT_EQ(material->GetTemperatures()->Count(), 0);

    // The ID -1 gets no special treatment: like 7 it may occur once per material, and a second
    // entry with it is refused.
    for (int id : {7, -1}) {
        SCOPED_TRACE(id);
        auto first = std::make_unique<TModelCatalogMaterialTemperature>(material, &Root);
        first->SetID(id);
        // The assertion comes before the release, so on failure the unique_ptr still owns the
        // temperature and frees it.
        ASSERT_TRUE(first->InsertObject());
        first.release();
        TModelCatalogMaterialTemperature second(material, &Root);
        second.SetID(id);
        EXPECT_FALSE(second.InsertObject());
    }
    // One entry was accepted in each round, for 7 and for -1, which makes two.
    EXPECT_EQ(material->GetTemperatures()->Count(), 2);

    TModelCatalogMaterial source(&Root, &Root);
    source.SetDensity(7850);
    source.SetMaterialClass("Stahl");
    // The source has no temperatures and the target loses its two, so Copy takes over the absence
    // as well as the values.
    EXPECT_TRUE(material->Copy(&source));
    EXPECT_FALSE(material->HasTemperatures());
    EXPECT_EQ(material->GetDensity(), 7850);
    EXPECT_EQ(material->GetMaterialClass(), "Stahl");
}

TEST_F(TRootFixture, ReferenceDataDefaultNames)
{
    // Make is called twice per row, once for the object that occupies the name and once for the
    // one that must avoid it. Returning the common base lets one loop serve all seven classes.
    const struct {
        std::function<TModelCatalogComponent*()> Make;
        const char* Name;
    } cases[] = {
        {[&] { return Insert<TModelCatalogManufacturer>(&Root, &Root); }, "Hersteller"},
        {[&] { return Insert<TModelCatalogFuel>(&Root, &Root); }, "Brennstoff"},
        {[&] { return Insert<TModelCatalogStandard>(&Root, &Root); }, "Standard"},
        {[&] { return Insert<TModelCatalogColour>(&Root, &Root); }, "Farbe"},
        {[&] { return Insert<TModelCatalogCraft>(&Root, &Root); }, "Gewerk"},
        {[&] { return Insert<TModelCatalogMaterial>(&Root, &Root); }, "Material"},
        {[&] { return Insert<TModelCatalog>(&Root, &Root); }, "Katalog"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TModelCatalogComponent* first = c.Make();
        // The name is set by hand on the first object, so the suffix on the second depends only on
        // the collision.
        first->SetLongDescription(QString::fromUtf8(c.Name));
        TModelCatalogComponent* second = c.Make();
        second->Reinitialize();
        EXPECT_EQ(second->GetLongDescription(), QString::fromUtf8(c.Name) + "(2)");
    }
}

TEST_F(TRootFixture, FuelCopyTakesTypeAndValues)
{
    auto* source = Insert<TModelCatalogFuel>(&Root, &Root);
    source->GetFuelType()->SetType(cftWoodPellets);
    source->SetNetCalorificValue(4.9);
    source->SetGrossCalorificValue(5.3);
    auto* target = Insert<TModelCatalogFuel>(&Root, &Root);
    EXPECT_TRUE(target->Copy(source));
    EXPECT_EQ(target->GetFuelType()->GetID(), 15);
    EXPECT_EQ(target->GetNetCalorificValue(), 4.9);
    EXPECT_EQ(target->GetGrossCalorificValue(), 5.3);
    auto* maker = Insert<TModelCatalogManufacturer>(&Root, &Root);
    // A manufacturer is also a catalogue component, but copying between different kinds has to
    // raise an exception and not just return false.
    EXPECT_THROW(target->Copy(maker), EModelCopyException);
}

TEST_F(TRootFixture, MediaEntryCopyAndName)
{
    auto* entry = Insert<TModelCatalogMedia>(&Root, &Root, "Datei");
    auto* second = Insert<TModelCatalogMedia>(&Root, &Root);
    // The catalogue media type is set before re-initialising to show that it is kept, although the
    // name is given anew.
    second->GetCatalogMediaType()->SetType(cmtView);
    second->Reinitialize();
    EXPECT_EQ(second->GetLongDescription(), "Datei(2)");
    EXPECT_EQ(second->GetCatalogMediaType()->GetType(), cmtView);

    domain::TModelMedia plain;
    plain.GetMediaType()->SetType(domain::metJpeg);
    plain.SetMediaName("Ansicht");
    plain.SetMediaLink("/m/");
    // The source lacks the catalogue part, so the call fails after some values have already been
    // written. A caller that catches this exception can't assume that the entry is unchanged.
    EXPECT_THROW(entry->Copy(&plain), EModelCopyException);
    EXPECT_EQ(entry->GetMediaName(), "Ansicht"); // the media part came first
    // With a source of the entry's own class the same call goes through and brings the catalogue
    // media type along.
    EXPECT_TRUE(entry->Copy(second));
    EXPECT_EQ(entry->GetCatalogMediaType()->GetType(), cmtView);
}

} // namespace
