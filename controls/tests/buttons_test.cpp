/*
 * Checks the radio group and the check and radio buttons it shares its behaviour with, from pure
 * geometry to events. The free functions that place buttons and ticks are called with plain
 * numbers, so their results can be worked out by hand. The control tests count the Clicked and
 * Changed signals while the state is changed from code, by Click or by a key, because the two ways
 * must not raise the same event twice.
 */
#include "GroupBoxQD.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace controls;

TEST(RadioGroup, ArrangesButtonsInColumns)
{
    // height of the text 13, group 210 x 100: five buttons in two columns, three and two
    const QVector<QRect> places = ArrangeRadioButtons(5, 2, 210, 100, 13);
    // Stops the test before the loop below indexes a list that is too short.
    ASSERT_EQ(places.size(), 5);
    // W = 200 div 2, I = 100 - 13 - 5 = 82, B = 82 div 3 = 27, T = 13 + 1 + (82 mod 3) div 2 = 14
    const QRect expected[] = {{8, 14, 100, 27}, {8, 41, 100, 27}, {8, 68, 100, 27}, {108, 14, 100, 27}, {108, 41, 100, 27}};
    // Items run down the first column before the second starts: 0 to 2 stand at x 8, 3 and 4 at x
    // 108, and each row is 27 lower than the one above.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(places[i], expected[i]) << i;
    // mirrored for right-to-left reading
    EXPECT_EQ(ArrangeRadioButtons(1, 1, 110, 40, 13, true, 110)[0].x(), 110 - 8 - 100);
    // No buttons is a valid request and gives an empty list, although there are no rows to divide
    // the height by.
    EXPECT_TRUE(ArrangeRadioButtons(0, 2, 100, 100, 13).isEmpty());
}

TEST(RadioGroup, ColumnsAndItemIndexAreClamped)
{
    TRadioGroupQD group;
    group.setObjectName(QStringLiteral("rgTest"));
    group.resize(200, 100);
    // The column count is held within 1 to 16, so 0 becomes 1 and 20 becomes 16.
    group.SetColumns(0);
    EXPECT_EQ(group.Columns(), 1);
    group.SetColumns(20);
    EXPECT_EQ(group.Columns(), 16);
    group.SetColumns(2);
    group.SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    ASSERT_EQ(group.Buttons().size(), 3);
    // A button's name is the group's object name, an underscore and the item's index from 0.
    EXPECT_EQ(group.Buttons()[2]->objectName(), QStringLiteral("rgTest_2"));
    int clicks = 0;
    QObject::connect(&group, &TRadioGroupQD::Clicked, [&] { ++clicks; });
    // An index past the end selects the last item, here 2 of 0 to 2; one below zero becomes -1,
    // which means that nothing is checked.
    group.SetItemIndex(10);
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_TRUE(group.Buttons()[2]->Checked());
    EXPECT_EQ(clicks, 1); // the button reports becoming checked
    group.SetItemIndex(-5);
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_FALSE(group.Buttons()[2]->Checked());
    group.SetItemIndex(2);
    group.SetItems({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(group.ItemIndex(), 1); // the check moves to the new last item
    EXPECT_TRUE(group.Buttons()[1]->Checked());
}

TEST(RadioGroup, UserClickSelectsTheItem)
{
    TRadioGroupQD group;
    group.resize(200, 100);
    group.SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // Click on a button works back on the group: ItemIndex follows, and the button checked before
    // is cleared.
    group.Buttons()[1]->Click();
    EXPECT_EQ(group.ItemIndex(), 1);
    group.Buttons()[0]->Click();
    EXPECT_EQ(group.ItemIndex(), 0);
    EXPECT_FALSE(group.Buttons()[1]->Checked());
}

TEST(FormatButtons, ButtonRectangle)
{
    const QRect client(0, 0, 97, 34);
    // With 2 as the third argument the button is centred in the upper half: 34 / 2 / 2 = 8.5 is
    // cut to 8, less 13 div 2 = 6 leaves 2. With 1 it is centred in the whole height, and with
    // true it moves to the right edge, 97 - 13 = 84.
    EXPECT_EQ(FormatButtonRect(client, 13, 2, false), QRect(0, 2, 13, 13)); // Trunc(8.5) - 6
    EXPECT_EQ(FormatButtonRect(client, 13, 1, false), QRect(0, 11, 13, 13)); // (34 - 13 + 1) div 2
    EXPECT_EQ(FormatButtonRect(client, 13, 1, true), QRect(84, 11, 13, 13));
}

TEST(FormatButtons, TickMarginFollowsTheBoxWidth)
{
    // box 13 wide: margin 2, inside 2..10, D = 3
    EXPECT_EQ(TickPolygon(QRect(0, 0, 13, 13)),
              QPolygon({QPoint(2, 7), QPoint(5, 10), QPoint(10, 5), QPoint(10, 3), QPoint(5, 8), QPoint(2, 5)}));
    // 14 wide: margin 4, inside 4..9, D = 2
    EXPECT_EQ(TickPolygon(QRect(0, 0, 14, 14)).first(), QPoint(4, 7));
}

TEST(FormatButtons, CheckBoxEventsFromCodeAndFromItsOwnClick)
{
    TFormatCheckBoxQD box;
    int clicks = 0, changes = 0;
    QObject::connect(&box, &TFormatBtnControlQD::Clicked, [&] { ++clicks; });
    QObject::connect(&box, &TFormatBtnControlQD::Changed, [&] { ++changes; });
    // A change from code raises Clicked as well as Changed as long as SetClickOnChanged has not
    // turned that off.
    box.SetChecked(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changes, 1);
    box.Click(); // its own click raises each once
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(changes, 2);
    box.SetClickOnChanged(false);
    box.SetChecked(true);
    EXPECT_EQ(clicks, 2);
    box.resize(97, 17);
    // 40 does not fit into a control 17 pixels high.
    box.SetButtonSize(40);
    EXPECT_EQ(box.ButtonSize(), 17); // cut to the height
}

TEST(FormatButtons, RadioButtonsAreExclusivePerGroupIndex)
{
    QWidget parent;
    auto* a = new TFormatRadioButtonQD(&parent);
    auto* b = new TFormatRadioButtonQD(&parent);
    auto* other = new TFormatRadioButtonQD(&parent);
    // All three buttons have the same parent, so the group index alone separates this one from a
    // and b, which stay in group 0.
    other->SetGroupIndex(1);
    int clicksA = 0, clicksB = 0;
    QObject::connect(a, &TFormatBtnControlQD::Clicked, [&] { ++clicksA; });
    QObject::connect(b, &TFormatBtnControlQD::Clicked, [&] { ++clicksB; });
    EXPECT_EQ(a->ButtonSize(), 12);
    a->SetChecked(true);
    other->SetChecked(true);
    EXPECT_EQ(clicksA, 1);
    b->SetChecked(true);
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(other->Checked()); // another group
    EXPECT_EQ(clicksA, 1);         // unchecking raises nothing
    EXPECT_EQ(clicksB, 1);
    b->SetChecked(false);
    EXPECT_EQ(clicksB, 1);
    // moving a checked button into a group with a checked one clears it without events
    b->SetChecked(true);
    other->SetGroupIndex(0);
    EXPECT_FALSE(other->Checked());
}

TEST(FormatButtons, SpaceClicks)
{
    TFormatCheckBoxQD box;
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // The key press alone is enough to toggle the box; no release is sent.
    QApplication::sendEvent(&box, &space);
    EXPECT_TRUE(box.Checked());
}

TEST(DataCheckBoxes, ValueListsMatchWithoutRegardToCase)
{
    // The first argument holds the accepted values separated by semicolons, and the second has to
    // equal one of them apart from case.
    EXPECT_TRUE(TDBFormatCheckBoxQD::ValueMatch(QStringLiteral("Ja;J"), QStringLiteral("ja")));
    EXPECT_TRUE(TDBFormatCheckBoxQD::ValueMatch(QStringLiteral("Ja;J"), QStringLiteral("j")));
    EXPECT_FALSE(TDBFormatCheckBoxQD::ValueMatch(QStringLiteral("Ja;J"), QStringLiteral("nein")));
}
