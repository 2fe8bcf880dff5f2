// The uninterpreted values of building elements and layers: their defaults, Copy and Reinitialize.

#include "building_test_support.h"
#include "model_test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace core;
using namespace domain;

namespace {

// Compared exactly with EXPECT_EQ, so it must be the same double that the value blocks use. A
// float field could not hold it without changing it.
constexpr double NoElementValue = -987654321.99;

/// One numeric value of a value block: read, written and its default, as doubles.
template <class TValues>
struct TSlot {
    const char* Name;
    std::function<double(const TValues&)> Get;
    std::function<void(TValues&, double)> Set;
    double Default;
    // Marks a value that Reinitialize leaves alone. Only Value9 and Value30 of the elements set
    // it.
    bool KeptByReset = false;
};

// The member pointer lets one table hold fields of different types: F is deduced per field,
// reading widens to double and writing converts back to F. Both lambdas capture the pointer by
// value, so they stay valid after this function returns.
template <class TValues, class F>
TSlot<TValues> Slot(const char* name, F TValues::*field, double defaultValue, bool kept = false)
{
    return {name, [field](const TValues& v) { return double(v.*field); },
            [field](TValues& v, double x) { v.*field = F(x); }, defaultValue, kept};
}

using E = TBuildingElementValues;
using L = TBuildingElementLayerValues;

// The order of the rows matters. Fill numbers the slots by position, and the reset test expects
// 102 in Value9, the second row, and 119 in Value30, the nineteenth. Inserting a row before them
// shifts these numbers. Text27 and Text29 are strings and are checked separately.
const std::vector<TSlot<E>>& ElementSlots()
{
    static const std::vector<TSlot<E>> table = {
        Slot("Value8", &E::Value8, 0),        Slot("Value9", &E::Value9, 0, true), Slot("Value11", &E::Value11, NoElementValue),
        Slot("Value12", &E::Value12, NoElementValue), Slot("Value14", &E::Value14, 0),     Slot("Value15", &E::Value15, 0),
        Slot("Value16", &E::Value16, 0),       Slot("Value17", &E::Value17, 0),     Slot("Value18", &E::Value18, 0),
        Slot("Value19", &E::Value19, 0),       Slot("Value20", &E::Value20, 0),     Slot("Value21", &E::Value21, 0),
        Slot("Value22", &E::Value22, NoElementValue), Slot("Value23", &E::Value23, 0),     Slot("Value24", &E::Value24, 0),
        Slot("Value25", &E::Value25, NoElementValue), Slot("Value26", &E::Value26, 1),     Slot("Value28", &E::Value28, 0),
        Slot("Value30", &E::Value30, 0, true), Slot("Value33", &E::Value33, 0),     Slot("Value34", &E::Value34, NoElementValue),
        Slot("Value35", &E::Value35, NoElementValue), Slot("Value36", &E::Value36, NoElementValue), Slot("Value37", &E::Value37, NoElementValue),
        Slot("Value38", &E::Value38, NoElementValue), Slot("Value39", &E::Value39, 0),     Slot("Value40", &E::Value40, 0),
        Slot("Value41", &E::Value41, 0),       Slot("Value42", &E::Value42, 0),     Slot("Value43", &E::Value43, 0),
        Slot("Value44", &E::Value44, 0),       Slot("Value45", &E::Value45, 0),     Slot("Value46", &E::Value46, NoElementValue),
        Slot("Value47", &E::Value47, NoElementValue), Slot("Value48", &E::Value48, 0),
    };
    return table;
}

// No row is marked as kept, because a reset of a layer returns all of these values to their
// defaults.
const std::vector<TSlot<L>>& LayerSlots()
{
    static const std::vector<TSlot<L>> table = {
        Slot("Value4", &L::Value4, 0),   Slot("Value5", &L::Value5, 0),   Slot("Value6", &L::Value6, 0),
        Slot("Value7", &L::Value7, 0),   Slot("Value8", &L::Value8, 0),   Slot("Value9", &L::Value9, 0),
        Slot("Value10", &L::Value10, 0), Slot("Value11", &L::Value11, 0), Slot("Value12", &L::Value12, 0),
        Slot("Value13", &L::Value13, 0), Slot("Value14", &L::Value14, 0), Slot("Value15", &L::Value15, 0),
        Slot("Value16", &L::Value16, 0), Slot("Value17", &L::Value17, 0), Slot("Value18", &L::Value18, NoElementValue),
        Slot("Value19", &L::Value19, -1), Slot("Value20", &L::Value20, NoElementValue), Slot("Value21", &L::Value21, NoElementValue),
    };
    return table;
}

/// Every slot a value of its own (101, 102, ...: whole numbers that every field type holds).
template <class TValues>
void Fill(TValues& values, const std::vector<TSlot<TValues>>& table)
{
    // Distinct numbers reveal a copy that mixes up two fields, which a common value would hide.
    // Elements get 101 to 135 and layers 101 to 118, none of which is a default.
    double next = 101;
    for (const TSlot<TValues>& slot : table)
        slot.Set(values, next++);
}

// Counts up in step with Fill, so it has to be given the same table.
template <class TValues>
void ExpectFilled(const TValues& values, const std::vector<TSlot<TValues>>& table)
{
    double next = 101;
    for (const TSlot<TValues>& slot : table)
        EXPECT_EQ(slot.Get(values), next++) << slot.Name;
}

// SetUp creates the rooms first, since NewElement hangs each element on Rooms[0].
struct ElementValues : ::testing::Test, domaintest::TStoreyWithRooms {
    void SetUp() override { AddStoreyWithRooms(); }
    TModelBuildingElement* NewElement()
    {
        auto reference = std::make_unique<TModelBuildingElementReference>(Rooms[0], &Bim);
        auto element = std::make_unique<TModelBuildingElement>(reference.get(), &Bim);
        EXPECT_TRUE(element->InsertObject());
        // Released only after the element is inserted, because that insertion also hands the
        // reference over to the room.
        reference.release();
        return element.release();
    }
};

TEST_F(ElementValues, ANewElementStartsWithEveryDefault)
{
    const TModelBuildingElement* element = NewElement();
    // Guards the table itself: a row dropped by mistake would otherwise just go unchecked. A new
    // numeric field needs a row and a higher count.
    ASSERT_EQ(ElementSlots().size(), 35u);
    for (const TSlot<E>& slot : ElementSlots())
        EXPECT_EQ(slot.Get(element->Values), slot.Default) << slot.Name;
    EXPECT_TRUE(element->Values.Text27.isEmpty());
    EXPECT_TRUE(element->Values.Text29.isEmpty());
}

TEST_F(ElementValues, CopyTakesEveryValueAndTextAndResetKeepsOnlyTheTwoKeptOnes)
{
    TModelBuildingElement* source = NewElement();
    TModelBuildingElement* target = NewElement();
    // Only the source is filled. The target still has its defaults, so a field that Copy leaves
    // out shows up as a mismatch.
    Fill(source->Values, ElementSlots());
    source->Values.Text27 = QStringLiteral("Kalksandstein");
    source->Values.Text29 = QStringLiteral("nach Bestand");

    EXPECT_TRUE(target->Copy(source));
    ExpectFilled(target->Values, ElementSlots());
    EXPECT_EQ(target->Values.Text27, QStringLiteral("Kalksandstein"));
    EXPECT_EQ(target->Values.Text29, QStringLiteral("nach Bestand"));

    target->Reinitialize();
    for (const TSlot<E>& slot : ElementSlots()) {
        // The table supplies the expectation for both groups; the exact numbers of the two kept
        // values follow after the loop.
        if (slot.KeptByReset)
            EXPECT_NE(slot.Get(target->Values), slot.Default) << slot.Name;
        else
            EXPECT_EQ(slot.Get(target->Values), slot.Default) << slot.Name;
    }
    EXPECT_EQ(target->Values.Value9, 102);
    EXPECT_EQ(target->Values.Value30, 119);
    EXPECT_TRUE(target->Values.Text27.isEmpty());
    EXPECT_TRUE(target->Values.Text29.isEmpty());
}

TEST_F(ElementValues, ACopyThatFailsLaterStillHasTheValuesNotYetReached)
{
    // The source lacks the energy-consulting part the target has: the copy fails after the
    // properties, before the values, so the target keeps its own.
    TModelBuildingElement* source = NewElement();
    TModelBuildingElement* target = NewElement();
    // Called for its effect, not its result: asking for the properties gives the target the part
    // that the source lacks.
    target->GetEnergyConsultingProperties();
    // 7, 3 and the default 1 all differ, so the final check can tell a copied value, a kept one
    // and a reset one apart.
    source->Values.Value26 = 7;
    target->Values.Value26 = 3;
    EXPECT_FALSE(target->Copy(source));
    EXPECT_EQ(target->Values.Value26, 3);
}

TEST_F(ElementValues, LayerValuesStartAtTheirDefaultsAndAreCopiedAndAllReset)
{
    TModelBuildingElement* wall = NewElement();
    // Both layers belong to the same wall, so a reset that reached beyond its own layer would show
    // in the last check.
    auto* source = Insert(std::make_unique<TModelBuildingElementLayer>(wall, &Bim));
    auto* target = Insert(std::make_unique<TModelBuildingElementLayer>(wall, &Bim));
    ASSERT_EQ(LayerSlots().size(), 18u);
    for (const TSlot<L>& slot : LayerSlots())
        EXPECT_EQ(slot.Get(target->Values), slot.Default) << slot.Name;

    // The defaults were checked on the target beforehand, so the numbers found there after Copy
    // can only come from the source.
    Fill(source->Values, LayerSlots());
    EXPECT_TRUE(target->Copy(source));
    ExpectFilled(target->Values, LayerSlots());

    target->Reinitialize();
    for (const TSlot<L>& slot : LayerSlots())
        EXPECT_EQ(slot.Get(target->Values), slot.Default) << slot.Name;
    // The source is untouched by the target's reset.
    ExpectFilled(source->Values, LayerSlots());
}

} // namespace
