/*
 * Exercises the model's base object, its object list and its message list without any database. A
 * small concrete subclass stands in for the real model classes; tests create instances of it, put
 * them into lists built with differing flags, and compare the visible state after each call. The
 * list tests cover ownership, lookup by GUID and position, and the message tests cover the list
 * together with its iterator. Objects on the stack go only into lists whose first constructor flag
 * is false, because a list built with true destroys what it holds.
 */
#include "ProgrammMeldungen.h"
#include "modVirCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace calc;

namespace {

// A model object with no persistence; re-keys itself in an indexed list like the real classes.
class TItem : public TModelVirCore
{
public:
    // Name belongs to the base class, so it is set in the body. Neither pointer is owned: the list
    // must still exist when the GUID changes, and the counter must outlive the item because the
    // destructor writes to it.
    explicit TItem(const QString& name = {}, TModelVirCoreList* indexIn = nullptr, int* destroyed = nullptr)
        : TModelVirCore(nullptr), FIndexIn(indexIn), FDestroyed(destroyed)
    {
        Name = name;
    }
    ~TItem() override
    {
        if (FDestroyed)
            ++*FDestroyed;
    }
    bool Delete() override { return true; }
    void SaveChildren() override {}
    bool Save(bool) override { return true; }
    bool Insert() override { return true; }

protected:
    // Reached from SetGuid. The index is keyed by GUID, so the new key has to be handed over here;
    // without it the indexed list would go on finding the item under its old GUID.
    void GuidChanging(const TGuid& newGuid) override
    {
        if (FIndexIn)
            FIndexIn->Rekey(this, newGuid);
    }

private:
    TModelVirCoreList* FIndexIn;
    int* FDestroyed;
};

TEST(CalcCore, MakeUniqueNameTakesFirstFreeCandidate)
{
    // Candidates run R, R(2), R(3) and so on, and the first one not in the list wins. With R and
    // R(3) present the result is R(2), so gaps are filled. Names compare case-sensitively: an
    // existing "r" does not occupy "R". An empty base stays empty and gets no number.
    struct TCase
    {
        QStringList Existing;
        QString Base;
        QString Expected;
    } cases[] = {
        {{}, QString(), QString()},
        {{}, QStringLiteral("R"), QStringLiteral("R")},
        {{QStringLiteral("R")}, QStringLiteral("R"), QStringLiteral("R(2)")},
        {{QStringLiteral("R"), QStringLiteral("R(2)")}, QStringLiteral("R"), QStringLiteral("R(3)")},
        {{QStringLiteral("r"), QStringLiteral("R(2)")}, QStringLiteral("R"), QStringLiteral("R")},
        {{QStringLiteral("R"), QStringLiteral("R(3)")}, QStringLiteral("R"), QStringLiteral("R(2)")},
    };
    for (const TCase& c : cases) {
        // The first flag makes the list own its items, so the objects created in the loop need no
        // delete. The fresh item is not in the list and therefore never competes with itself.
        TModelVirCoreList list(true, false);
        for (const QString& name : c.Existing)
            list.Add(new TItem(name));
        TItem fresh;
        fresh.MakeUniqueName(list, c.Base);
        EXPECT_EQ(fresh.Name, c.Expected) << c.Existing.join(QLatin1Char(',')).toStdString();
    }
}

TEST(CalcCore, IndexedListFollowsGuidChange)
{
    // One list keeps an index by GUID and the other does not; both must give the same answers
    // after the change. Neither owns the item, which lives on the stack.
    TModelVirCoreList indexed(false, true);
    TModelVirCoreList plain(false, false);
    TItem item(QStringLiteral("a"), &indexed);
    indexed.Add(&item);
    plain.Add(&item);
    const TGuid oldGuid = item.GetGuid();
    const TGuid newGuid = TGuid::NewGuid();
    item.SetGuid(newGuid);

    EXPECT_EQ(indexed.FindByGuid(newGuid), &item);
    EXPECT_EQ(indexed.FindByGuid(oldGuid), nullptr);
    EXPECT_EQ(plain.FindByGuid(newGuid), &item);
    EXPECT_EQ(plain.FindByGuid(oldGuid), nullptr);
}

TEST(CalcCore, RemoveDestroysOwnedObjectsAndExtractHandsThemBack)
{
    int destroyed = 0;
    TModelVirCoreList list(true, true);
    auto* a = new TItem(QStringLiteral("a"), nullptr, &destroyed);
    auto* b = new TItem(QStringLiteral("b"), nullptr, &destroyed);
    list.Add(a);
    list.Add(b);

    // Remove returns the position the item had and destroys it, which raises the counter to 1.
    // Extract returns the pointer and leaves the counter alone, so from then on the caller owns b
    // and has to delete it at the end.
    EXPECT_EQ(list.Remove(a), 0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(list.Extract(b), b);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(list.FindByGuid(b->GetGuid()), nullptr);
    // For an item no longer in the list, Remove reports -1 and Extract a null pointer. Neither
    // touches the object, so b is still valid for the delete.
    EXPECT_EQ(list.Remove(b), -1);
    EXPECT_EQ(list.Extract(b), nullptr);
    delete b;
}

TEST(CalcCore, GetItemOutsideRangeIsNil)
{
    TModelVirCoreList list(true, false);
    list.Add(new TItem);
    // With one item, 0 is the only valid index; -1 and 1 are the nearest values on either side.
    // Both give null instead of failing.
    EXPECT_EQ(list.GetItem(-1), nullptr);
    EXPECT_EQ(list.GetItem(1), nullptr);
    EXPECT_NE(list.GetItem(0), nullptr);
    TModelVirCoreList empty(true, false);
    EXPECT_EQ(empty.First(), nullptr);
    EXPECT_EQ(empty.Last(), nullptr);
}

TEST(CalcCore, StringToGuidOrNullGivesTheNullGuidForNonGuids)
{
    // Null and zero are two different states of a GUID: text that cannot be read as a GUID gives
    // the null one, for which IsZero is false.
    for (const char* text : {"", "abc", "{1234}"}) {
        const TGuid g = TModGuid::StringToGuidOrNull(QString::fromLatin1(text));
        EXPECT_TRUE(g.IsNull()) << text;
        EXPECT_FALSE(g.IsZero()) << text;
    }
    const TGuid g = TGuid::NewGuid();
    EXPECT_EQ(TModGuid::StringToGuidOrNull(TModGuid::ToString(g)), g);
}

TEST(CalcCore, AssignKeepsIdentityPositionAndMessages)
{
    TItem source(QStringLiteral("Quelle"));
    source.Number = 7;
    source.State = stWarning;
    source.XmlId = 3;
    source.RunningNumber = 99;
    source.Position = 5;
    TItem target;
    // Position and running number differ from the source's, so a copied value would show. The
    // target also starts with a message and a last message text, to tell apart what Assign keeps
    // and what it clears.
    target.RunningNumber = 11;
    target.Position = 2;
    target.LastMessageText = QStringLiteral("alt");
    target.Messages().Add(TMeldung::Create(QStringLiteral("m"), mkFehler));
    const TGuid guid = target.GetGuid();

    target.Assign(source);

    EXPECT_EQ(target.Name, QStringLiteral("Quelle"));
    EXPECT_EQ(target.Number, 7);
    EXPECT_EQ(target.State, stWarning);
    EXPECT_EQ(target.XmlId, 3);
    EXPECT_EQ(target.GetGuid(), guid);
    EXPECT_EQ(target.RunningNumber, 11);
    EXPECT_EQ(target.Position, 2);
    // The message list survives Assign, but the last message text is emptied rather than kept or
    // copied.
    EXPECT_EQ(target.Messages().Count(), 1);
    EXPECT_TRUE(target.LastMessageText.isEmpty());
}

TEST(CalcCore, CheckStartsFromOkAndNewIdentityGivesNewGuid)
{
    TItem item(QStringLiteral("x"));
    item.State = stError;
    item.LastMessageText = QStringLiteral("t");
    item.Messages().Add(TMeldung::Create(QStringLiteral("m"), mkFehler));
    // Check drops the earlier error state, the messages and the last text before it judges, so
    // results of a previous run cannot leak into the new one.
    EXPECT_EQ(item.Check(), stOk);
    EXPECT_EQ(item.Messages().Count(), 0);
    EXPECT_TRUE(item.LastMessageText.isEmpty());

    const TGuid before = item.GetGuid();
    // A new identity costs the item its name as well as its GUID, so a caller that wants to keep
    // the name must set it again.
    item.NewIdentity();
    EXPECT_NE(item.GetGuid(), before);
    EXPECT_TRUE(item.Name.isEmpty());
}

TEST(CalcCore, PressureUnits)
{
    struct TCase
    {
        int Code;
        const char* Text;
    } cases[] = {{1, "mbar"}, {2, "m"}, {3, "kPa"}, {4, "Pa"}, {0, "unknown"}, {5, "unknown"}};
    for (const TCase& c : cases)
        EXPECT_EQ(PressureUnitToText(c.Code), QLatin1String(c.Text));
    struct TBack
    {
        // The way back accepts "meter" as a second spelling of code 2. Matching is exact: "kpa"
        // and " m" are neither case-folded nor trimmed and give 0, the code for unknown.
        const char* Text;
        int Code;
    } back[] = {{"mbar", 1}, {"m", 2}, {"meter", 2}, {"kPa", 3}, {"Pa", 4}, {"kpa", 0}, {" m", 0}, {"", 0}};
    for (const TBack& b : back)
        EXPECT_EQ(PressureUnitFromText(QLatin1String(b.Text)), b.Code) << b.Text;
}

TEST(CalcMessages, IteratorWalksInOrderAndStopsAtTheEnd)
{
    TMeldungsListe list;
    TItem target;
    list.Add(TMeldung::Create(QStringLiteral("eins"), mkFehler));
    list.Add(TMeldung::CreateForObjectWithPage(&target, QStringLiteral("zwei"), mkHinweis, 3));

    // The iterator starts in front of the first message, so Next has to be called before Current
    // gives anything.
    TMeldungIterator it(&list);
    EXPECT_EQ(it.Current(), nullptr);
    ASSERT_TRUE(it.Next());
    EXPECT_EQ(it.Current()->GetText(), QStringLiteral("eins"));
    EXPECT_EQ(it.Current()->GetPage(), 0);
    EXPECT_EQ(it.Current()->GetTarget(), nullptr);
    ASSERT_TRUE(it.Next());
    EXPECT_EQ(it.Current()->GetTarget(), &target);
    EXPECT_EQ(it.Current()->GetPage(), 3);
    EXPECT_EQ(it.Current()->GetKind(), mkHinweis);
    // A failed Next does not move: Current still gives the last message. Loops must therefore go
    // by the result of Next, not by Current becoming null. Reset leads back to the place before
    // the first message.
    EXPECT_FALSE(it.Next());
    EXPECT_EQ(it.Current()->GetText(), QStringLiteral("zwei"));
    it.Reset();
    EXPECT_EQ(it.Current(), nullptr);
}

TEST(CalcMessages, EmptyOrMissingListIteratesNothing)
{
    TMeldungsListe empty;
    // A null list is a valid argument and behaves like an empty one.
    for (TMeldungIterator it : {TMeldungIterator(&empty), TMeldungIterator(nullptr)}) {
        EXPECT_FALSE(it.Next());
        EXPECT_EQ(it.Current(), nullptr);
    }
}

TEST(CalcMessages, ClearDestroysAndNewMessagesStartAtZero)
{
    TMeldungsListe list;
    list.Add(TMeldung::Create(QStringLiteral("a"), mkFehler));
    list.Add(TMeldung::Create(QStringLiteral("b"), mkFehler));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.Add(TMeldung::CreateWithPage(QStringLiteral("c"), mkWarnung, 4));
    // Index 0 must be the message added after Clear, with its own page.
    EXPECT_EQ(list.GetItem(0)->GetText(), QStringLiteral("c"));
    EXPECT_EQ(list.GetItem(0)->GetPage(), 4);
}

} // namespace

TEST(CalcCore, PositionsOfALongListStayTrueThroughEveryChange)
{
    // Long enough and looked up often enough for the list to keep its positions; after each change
    // every item is found where it stands (a second entry of an item: its first position).
    TModelVirCoreList list(false, false);
    // The vector owns the items and the list only refers to them, so removing or clearing never
    // destroys one. Items 40 to 59 stay out at first and must be reported as -1.
    std::vector<std::unique_ptr<TItem>> items;
    for (int i = 0; i < 60; ++i)
        items.push_back(std::make_unique<TItem>(QString::number(i)));
    for (int i = 0; i < 40; ++i)
        list.Add(items[size_t(i)].get());
    // The expected position comes from a plain search through the list, independent of anything
    // IndexOf remembers. Asking three times lets both a first and a repeated lookup be checked. A
    // failing ASSERT leaves only this lambda, so later steps still run.
    auto expectTrue = [&](const char* step) {
        for (const auto& item : items) {
            const auto at = std::find(list.begin(), list.end(), item.get());
            const int expected = at == list.end() ? -1 : int(at - list.begin());
            for (int again = 0; again < 3; ++again)
                ASSERT_EQ(list.IndexOf(item.get()), expected) << step << " " << item->Name.toStdString();
        }
    };
    // The steps build on each other, so their order matters. Item 3 is appended a second time at
    // 41, moves to 42 with the insertion at the front, and back to 41 when item 10 goes. Once its
    // first entry is extracted, the remaining one stands at 40 and must be the position found.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"looked up", [] {}},
        {"appended", [&] { list.Add(items[40].get()); }},
        {"appended again", [&] { list.Add(items[3].get()); }},
        {"inserted first", [&] { list.InsertAt(0, items[41].get()); }},
        {"removed", [&] { list.Remove(items[10].get()); }},
        {"extracted the first entry of two", [&] { list.Extract(items[3].get()); }},
        {"appended after a removal", [&] { list.Add(items[42].get()); }},
        {"cleared", [&] { list.Clear(); }},
        {"filled again", [&] { for (int i = 59; i >= 20; --i) list.Add(items[size_t(i)].get()); }},
    };
    for (const auto& [step, change] : changes) {
        change();
        expectTrue(step);
    }
}
