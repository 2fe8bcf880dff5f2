// Typed properties, components, catalogue links, reference objects and the domain.

#include "model_test_support.h"

#include "modComponent.h"
#include "modContainer.h"
#include "modMeta.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace core;
using namespace modeltest;

namespace {

// The names the factory knows. They must match the class names exactly, as the test compares them
// with the type of the object created.
const QString PropertyClasses[] = {"TStringProperty", "TIntegerProperty", "TFloatProperty",
                                   "TBooleanProperty", "TGUIDProperty",   "TObjectProperty"};

TEST(ModelProperty, CreatedByClassName)
{
    TModelCore project;
    for (const QString& name : PropertyClasses) {
        std::unique_ptr<TModelCoreMeta> property =
            TModelCoreMetaHelperClass::CreatePropertyByClassName(name, &project, &project);
        EXPECT_EQ(ClassNameOf(property.get()), name);
        EXPECT_EQ(property->GetParent(), &project);
        EXPECT_EQ(property->GetOwner(), &project);
        // A new property is not null: it holds a default value until it is cleared.
        EXPECT_FALSE(property->GetIsNull());
    }
    // The lookup is case-sensitive. An unknown or empty name gives a plain TModelCoreMeta and not
    // nullptr, so a wrong name shows up later, when a conversion throws.
    for (const QString& name : {QString("tstringproperty"), QString("TDateProperty"), QString()}) {
        auto plain = TModelCoreMetaHelperClass::CreatePropertyByClassName(name, nullptr, nullptr);
        EXPECT_EQ(ClassNameOf(plain.get()), "TModelCoreMeta") << name.toStdString();
    }
}

TEST(ModelProperty, IntegerPropertyLifecycle)
{
    TModelCore project;
    auto property = TModelCoreMetaHelperClass::CreatePropertyByClassName("TIntegerProperty", &project, &project);
    EXPECT_EQ(property->GetAsInteger(), 0);
    EXPECT_FALSE(property->GetIsNull());
    // The null state is kept apart from the number: the property read 0 before without being null,
    // and after Clear a new value lifts the null state again.
    property->Clear();
    EXPECT_TRUE(property->GetIsNull());
    property->SetAsString("42");
    EXPECT_EQ(property->GetAsInteger(), 42);
    EXPECT_FALSE(property->GetIsNull());
    EXPECT_EQ(property->GetAsString(), "42");
    EXPECT_EQ(property->GetAsFloat(), 42.0);
    EXPECT_EQ(property->GetAsVariant().toInt(), 42);
    // An invalid variant acts like Clear: the property becomes null and reads as 0.
    property->SetAsVariant(QVariant());
    EXPECT_TRUE(property->GetIsNull());
    EXPECT_EQ(property->GetAsInteger(), 0);
}

TEST(ModelProperty, PlainPropertyRefusesEveryConversion)
{
    TModelCoreMeta plain;
    // Each call is wrapped in a function, so that every getter and setter is tried on its own and
    // one exception does not end the run.
    const struct {
        std::function<void()> Call;
        const char* Name;
    } cases[] = {
        {[&] { plain.GetAsVariant(); }, "Get as Variant"},   {[&] { plain.SetAsVariant(1); }, "Set as Variant"},
        {[&] { plain.GetAsString(); }, "Get as String"},     {[&] { plain.SetAsString("x"); }, "Set as String"},
        {[&] { plain.GetAsInteger(); }, "Get as Integer"},   {[&] { plain.SetAsInteger(1); }, "Set as Integer"},
        {[&] { plain.GetAsFloat(); }, "Get as Float"},       {[&] { plain.SetAsFloat(1); }, "Set as Float"},
        {[&] { plain.GetAsDateTime(); }, "Get as DateTime"}, {[&] { plain.SetAsDateTime({}); }, "Set as DateTime"},
        {[&] { plain.GetAsBoolean(); }, "Get as Booelan"},   {[&] { plain.SetAsBoolean(true); }, "Set as Boolean"},
    };
    for (const auto& c : cases) {
        try {
            c.Call();
            ADD_FAILURE() << "no exception: " << c.Name;
        } catch (const EModelMetaError& e) {
            EXPECT_EQ(MessageOf(e), QString("Fehler: %1").arg(c.Name));
        }
    }
    // The base comparison yields -1 even against itself, so a plain property never reports
    // equality.
    EXPECT_EQ(plain.Compare(&plain), -1);
    // The base class sets no limit, so even 300 characters pass.
    EXPECT_TRUE(plain.CheckLength(QString(300, 'x')));
    plain.GetReports()->Add("bleibt", 1, rcSave);
    plain.Clear();
    EXPECT_EQ(plain.GetReports()->Count(), 1);  // Clear of a plain property changes nothing
    EXPECT_FALSE(plain.GetIsNull());

    TStringProperty text;
    // A text property offers no conversion to a truth value and falls back to the refusal of the
    // base class, with the same message.
    try {
        text.GetAsBoolean();
        FAIL() << "no exception";
    } catch (const EModelMetaError& e) {
        EXPECT_EQ(MessageOf(e), "Fehler: Get as Booelan");
    }
}

TEST(ModelProperty, ConversionsBetweenTypes)
{
    TStringProperty text;
    // A float is stored with 15 significant digits, so reading it back gives 0.333333333333333 and
    // not the exact third.
    text.SetAsFloat(1.0 / 3.0);
    EXPECT_EQ(text.GetAsString(), "0.333333333333333");
    EXPECT_DOUBLE_EQ(text.GetAsFloat(), 0.333333333333333);
    text.SetAsInteger(-17);
    EXPECT_EQ(text.GetAsInteger(), -17);
    // The time has whole seconds and comes back unchanged after going through text.
    const QDateTime moment(QDate(2009, 1, 1), QTime(12, 0, 5));
    text.SetAsDateTime(moment);
    EXPECT_EQ(text.GetAsDateTime(), moment);
    text.SetAsVariant(QVariant(7));
    EXPECT_EQ(text.GetAsString(), "7");

    TFloatProperty number;
    number.SetAsString("2.5");
    EXPECT_EQ(number.GetAsFloat(), 2.5);
    EXPECT_EQ(number.GetAsString(), "2.5");
    number.SetAsFloat(-7.9);
    EXPECT_EQ(number.GetAsInteger(), -7);  // truncated toward zero
    number.SetAsInteger(3);
    EXPECT_EQ(number.GetAsVariant().toDouble(), 3.0);
    // 3000000000 is above the largest 32-bit integer, 2147483647. The float property accepts the
    // value and throws only when it is read as an integer.
    number.SetAsFloat(3e9);
    EXPECT_THROW(number.GetAsInteger(), std::out_of_range);

    TIntegerProperty integer;
    integer.SetAsFloat(-2.9);
    EXPECT_EQ(integer.GetAsInteger(), -2);
    // 4294967297 is 2^32 + 1, so 1 remains. Unlike the float property above, the integer property
    // does not throw on a value that is too large.
    integer.SetAsFloat(4294967297.0);  // low 32 bits kept
    EXPECT_EQ(integer.GetAsInteger(), 1);

    TBooleanProperty flag;
    // The fraction is cut off first and the rest tested against zero: 0.7 becomes 0 and is false,
    // -1.2 becomes -1 and is true.
    const std::pair<double, bool> floats[] = {{0.7, false}, {-1.2, true}, {0.0, false}, {2.0, true}};
    for (const auto& [value, expected] : floats) {
        flag.SetAsFloat(value);
        EXPECT_EQ(flag.GetAsBoolean(), expected) << value;
    }
    // Input and output differ in spelling: "true" or "0" is accepted, while the property writes
    // "True" or "False".
    flag.SetAsString("true");
    EXPECT_EQ(flag.GetAsString(), "True");
    EXPECT_EQ(flag.GetAsInteger(), 1);
    flag.SetAsString("0");
    EXPECT_EQ(flag.GetAsString(), "False");
    EXPECT_EQ(flag.GetAsFloat(), 0.0);
    // Any number other than zero counts as true, negative ones included.
    flag.SetAsInteger(-5);
    EXPECT_TRUE(flag.GetAsBoolean());
}

TEST(ModelProperty, TextThatDoesNotConvertLeavesTheValue)
{
    TIntegerProperty integer;
    integer.SetAsInteger(5);
    // The text is converted before the value is stored, so the 5 survives the exception.
    EXPECT_THROW(integer.SetAsString("fünf"), std::invalid_argument);
    EXPECT_EQ(integer.GetAsInteger(), 5);

    TFloatProperty number;
    number.SetAsFloat(1.5);
    // The whole text has to be a number; the valid beginning "1.5" is not enough.
    EXPECT_THROW(number.SetAsString("1.5.1"), std::invalid_argument);
    EXPECT_EQ(number.GetAsFloat(), 1.5);

    TBooleanProperty flag;
    EXPECT_THROW(flag.SetAsString("vielleicht"), std::invalid_argument);

    TStringProperty text;
    text.SetAsString("abc");
    // A text property takes any text, so the failure comes when reading as another type and not
    // when setting.
    EXPECT_THROW(text.GetAsInteger(), std::invalid_argument);
    EXPECT_THROW(text.GetAsDateTime(), std::invalid_argument);
}

TEST(ModelProperty, NullStateAndClearedValues)
{
    TFloatProperty a;
    TFloatProperty b;
    // A cleared float holds NaN, which is neither less nor greater than a number. Compare
    // therefore gives 0 in both directions, even against 5, and an order appears only once both
    // sides hold numbers.
    a.Clear();
    b.Clear();
    EXPECT_TRUE(std::isnan(a.GetAsFloat()));
    EXPECT_EQ(a.Compare(&b), 0);
    b.SetAsFloat(5);
    EXPECT_EQ(a.Compare(&b), 0);
    EXPECT_EQ(b.Compare(&a), 0);
    a.SetAsFloat(4);
    EXPECT_EQ(a.Compare(&b), -1);
    EXPECT_EQ(b.Compare(&a), 1);

    TGUIDProperty guid;
    // Unreadable GUID text does not throw. The property then holds the null GUID but is not in the
    // null state, so the two tests answer different questions.
    guid.SetAsString("kein GUID");
    EXPECT_TRUE(TModGuid::IsNull(guid.GetAsGUID()));
    EXPECT_FALSE(guid.GetIsNull());
    guid.Clear();
    EXPECT_TRUE(guid.GetIsNull());
    // A cleared GUID is written as this fixed text and not as an empty string.
    EXPECT_EQ(guid.GetAsString(), "{AAAAAAAA-AAAA-AAAA-AAAA-AAAAAAAAAAAA}");

    TStringProperty text;
    text.SetAsString("x");
    // Text cannot show by its value whether it was cleared, since an empty string is also a normal
    // value; GetIsNull tells.
    text.Clear();
    EXPECT_TRUE(text.GetIsNull());
    EXPECT_EQ(text.GetAsString(), "");
}

TEST(ModelProperty, Comparisons)
{
    // New properties for each call, so no earlier value or null state influences the result.
    const auto compareInts = [](int x, int y) {
        TIntegerProperty a;
        TIntegerProperty b;
        a.SetAsInteger(x);
        b.SetAsInteger(y);
        return a.Compare(&b);
    };
    EXPECT_EQ(compareInts(1, 1), 0);
    EXPECT_EQ(compareInts(1, 9), -1);
    EXPECT_EQ(compareInts(9, 1), 1);

    // "no" keeps its default, false, which sorts before true.
    TBooleanProperty yes;
    TBooleanProperty no;
    yes.SetAsBoolean(true);
    EXPECT_EQ(yes.Compare(&no), 1);
    EXPECT_EQ(no.Compare(&yes), -1);
    EXPECT_EQ(no.Compare(&no), 0);

    TStringProperty a;
    TStringProperty b;
    a.SetAsString("Bad");
    b.SetAsString("bad");
    EXPECT_EQ(a.Compare(&b), -1);  // ordinal: upper case first
    EXPECT_EQ(b.Compare(&a), 1);

    TGUIDProperty g1;
    TGUIDProperty g2;
    // The two differ in the last digit only, so the comparison has to reach the end of the GUID.
    g1.SetAsString("{00000000-0000-0000-0000-000000000001}");
    g2.SetAsString("{00000000-0000-0000-0000-000000000002}");
    EXPECT_EQ(g1.Compare(&g2), -1);

    TObjectProperty object;
    // Objects have no order: the result is 0 even against a property of another type, and says
    // nothing about equality.
    EXPECT_EQ(object.Compare(&g1), 0);
}

TEST(ModelProperty, ObjectPropertyRefersWithoutOwning)
{
    TModelCore target;
    target.SetShortDescription("Pumpe");
    TObjectProperty property;
    property.Clear();
    property.SetObject(&target);
    EXPECT_TRUE(property.GetIsNull());  // SetObject leaves the null state
    EXPECT_EQ(property.GetObject(), &target);
    // The text joins the short description and a second part, which is empty here, so the
    // separator stays at the end.
    EXPECT_EQ(property.GetAsString(), "Pumpe / ");
    // Drops the pointer only; the target lives on the stack and still exists.
    property.Clear();
    EXPECT_EQ(property.GetObject(), nullptr);
    EXPECT_EQ(property.GetAsString(), "");
}

// ---------------------------------------------------------------------------------------------

TEST(ModelComponent, CopyTakesTheGeneratorButNotTheProperties)
{
    TModelComponent source;
    source.GetGenerator()->SetType(mgtPlanner);
    source.GetProperties()->Add(std::make_unique<TStringProperty>());
    TModelComponent target;
    // Source and target hold different numbers of properties. A count of 2 after Copy shows that
    // the target's own list was neither replaced by the source's single entry nor extended to 3.
    target.GetProperties()->Add(std::make_unique<TIntegerProperty>());
    target.GetProperties()->Add(std::make_unique<TIntegerProperty>());

    EXPECT_TRUE(target.Copy(&source));
    EXPECT_EQ(target.GetGenerator()->GetType(), mgtPlanner);
    EXPECT_EQ(target.GetProperties()->Count(), 2);

    // Copy accepts any TModelCore and checks the type at run time. The message names the class
    // that was passed in.
    TModelCore foreign;
    try {
        target.Copy(&foreign);
        FAIL() << "no exception";
    } catch (const EModelCastException& e) {
        EXPECT_EQ(MessageOf(e), "Invalid ClassType TModelComponent.Copy(TModelCore)");
    }
}

TEST(ModelComponent, ClearAndReinitializeDropPropertiesAndGenerator)
{
    TModelCore container;
    // Both ways of emptying a component must have the same effect, so each gets a fresh component
    // and the same checks.
    for (bool reinitialize : {false, true}) {
        TModelComponent component(&container, &container);
        EXPECT_FALSE(component.HasProperties());
        component.GetProperties()->Add(std::make_unique<TStringProperty>());
        EXPECT_TRUE(component.HasProperties());
        component.GetGenerator()->SetID(3);
        component.GetReports()->Add("x", 1, rcLoad);
        component.SetLongDescription("Kessel");
        // With just the long description set, GetDescription returns that one.
        EXPECT_EQ(component.GetDescription(), "Kessel");
        if (reinitialize)
            component.Reinitialize();
        else
            EXPECT_TRUE(component.Clear());
        EXPECT_FALSE(component.HasProperties());
        EXPECT_EQ(component.GetGenerator()->GetType(), mgtNone);
        EXPECT_EQ(component.GetReports()->Count(), 0);
    }
}

TEST(ModelCatalogReference, LevelsClearTheLevelsBelow)
{
    TModelCore catalog;
    TModelCore otherCatalog;
    TModelCore content;
    TModelCore basis;
    TModelCore otherBasis;
    // The basis is given as parent and owner, which ties the dimension to it. SetDimension accepts
    // this one and refuses strayDimension, which hangs on another basis.
    TModelCore dimension(&basis, &basis);
    TModelCore strayDimension(&otherBasis, &otherBasis);

    TModelComponentCatalogReference link;
    // Set from the top down: a changed level clears those below it, so a catalogue set last would
    // wipe the rest.
    link.SetCatalog(&catalog);
    link.SetContent(&content);
    link.SetBasis(&basis);
    link.SetDimension(&dimension);
    EXPECT_TRUE(link.HasCatalog() && link.HasBasis());
    EXPECT_EQ(link.GetDimension(), &dimension);

    link.SetBasis(&basis);  // unchanged: the dimension stays
    EXPECT_EQ(link.GetDimension(), &dimension);

    // Created before the two refused calls, so that it catches one warning for each.
    TRecordingModelLog log;
    link.SetDimension(&strayDimension);
    // nullptr is refused like a stray dimension and the old one stays. A dimension goes away when
    // a higher level changes or the link is cleared.
    link.SetDimension(nullptr);
    EXPECT_EQ(link.GetDimension(), &dimension);
    ASSERT_EQ(log.Lines.size(), 2u);
    EXPECT_EQ(log.Lines[0].Text, "TModelComponentCatalogReference.Dimension <> Basis.Dimensions");
    EXPECT_EQ(log.Lines[0].Kind, mlkWarning);

    // All levels have to arrive in the copy, although setting one can clear others.
    TModelComponentCatalogReference copy;
    EXPECT_TRUE(copy.Copy(&link));
    EXPECT_EQ(copy.GetDimension(), &dimension);
    EXPECT_EQ(copy.GetContent(), &content);

    // The same content again is no change, so the basis below it stays.
    link.SetContent(&content);
    EXPECT_EQ(link.GetBasis(), &basis);
    // A different catalogue empties all three lower levels at once.
    link.SetCatalog(&otherCatalog);
    EXPECT_EQ(link.GetContent(), nullptr);
    EXPECT_EQ(link.GetBasis(), nullptr);
    EXPECT_EQ(link.GetDimension(), nullptr);

    // The copy kept its links when the original lost them; clearing it drops the catalogue
    // together with the dimension.
    copy.Clear();
    EXPECT_FALSE(copy.HasCatalog());
    EXPECT_EQ(copy.GetDimension(), nullptr);
}

TEST(ModelReference, LinksAndCopy)
{
    TModelCore room;
    TModelCore element;
    TModelCore container;
    // The first argument becomes the "from" end; the "to" end stays empty until it is set.
    TModelReference reference(&room, &container);
    EXPECT_EQ(reference.GetReferenceFrom(), &room);
    EXPECT_FALSE(reference.HasReferenceTo());
    reference.SetReferenceTo(&element);
    EXPECT_TRUE(reference.HasReferenceTo());

    TModelReference copy;
    EXPECT_FALSE(copy.HasReferenceFrom());
    // Both ends are taken over as the same pointers; room and element are not duplicated.
    EXPECT_TRUE(copy.Copy(&reference));
    EXPECT_EQ(copy.GetReferenceTo(), &element);
    EXPECT_EQ(copy.GetReferenceFrom(), &room);
    TModelCore foreign;
    EXPECT_THROW(copy.Copy(&foreign), EModelCastException);

    // The list must not own its entries, because the reference lives on the stack.
    TModelReferenceList list(false, false);
    list.Add(&reference);
    TModelReferenceIterator it(&list);
    // Next has to succeed before CurrentReference is read, hence the fatal check.
    ASSERT_TRUE(it.Next());
    EXPECT_EQ(it.CurrentReference(), &reference);
}

TEST(ModelDomain, RefersToProjectAndContainersWithoutOwning)
{
    // Declared before the containers, whose destructors write to it, so it is still valid when
    // they run at the end of the test.
    int freed = 0;
    // Counts destructor calls. If the domain deleted what it refers to, the count after the inner
    // block would be 2 instead of 0.
    struct TCountedContainer : TModelContainer {
        explicit TCountedContainer(int* f) : Freed(f) {}
        ~TCountedContainer() override { ++*Freed; }
        int* Freed;
    };
    TCountedContainer cim(&freed);
    TCountedContainer sim(&freed);
    TModelComponent project;
    {
        // The inner block ends the domain's life while both containers still exist, so the count
        // can be checked in between.
        TModelDomain domain;
        // A new domain refers to nothing, so each query must answer false before the setters run.
        EXPECT_FALSE(domain.HasCIM() || domain.HasTIM() || domain.HasBIM() || domain.HasPIM() || domain.HasPDM() ||
                     domain.HasSIM() || domain.HasMasterData());
        domain.SetProject(&project);
        domain.SetCIM(&cim);
        domain.SetSIM(&sim);
        EXPECT_EQ(domain.GetProject(), &project);
        EXPECT_TRUE(domain.HasCIM() && domain.HasSIM());
        EXPECT_FALSE(domain.HasBIM());
        EXPECT_EQ(domain.GetSIM(), &sim);
    }
    EXPECT_EQ(freed, 0);

    // This list refers to the containers too; owning a stack object would make it free memory that
    // was never allocated with new.
    TModelContainerList containers(false, false);
    containers.Add(&cim);
    EXPECT_EQ(containers.First(), &cim);
}

} // namespace
