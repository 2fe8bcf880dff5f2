/*
 * Tests the small input helpers on their own, without main form or database: the compass, the text
 * and value functions of the pick list, and the picker for element kinds. The compass turns an
 * angle, a key or a click into the index of a point and gives back that point's angle. The picker
 * takes a preset kind and answers with SelectedKind and the dialog result. Each test builds its
 * own widget and sends it key and mouse events directly.
 */
#include "Compass.h"
#include "FormPickList.h"
#include "FrmKennzeichen.h"

#include "CodeMappings.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using views::TCompass;

TEST(CompassTest, AnglesRoundToTheNearestPoint)
{
    TCompass compass;
    // Back is the angle of the chosen point, not the one put in: 225 at steps of 90 gives index 3,
    // which reads back as 3 x 90 = 270.
    struct TCase {
        views::TCompassStep Step;
        double Angle;
        int Index;
        double Back;
    };
    const TCase cases[] = {
        {views::csStep45, 100, 2, 90},   // 100 x 8 / 360 = 2.2
        {views::csStep45, 350, 0, 0},    // 7.8 rounds to 8, which is north again
        {views::csStep45, 0, 0, 0},
        {views::csStep90, 225, 3, 270},  // 2.5 rounds away from zero
        {views::csStep22_5, 22.5, 1, 22.5},
        {views::csStep45, -45, 7, 315},  // counted back from north
    };
    for (const TCase& c : cases) {
        // The step is set before the angle, because the angle is rounded to the points of the
        // current step. The other way round, 22.5 would still meet the 90 degree step of the case
        // before, round to 0 and miss index 1.
        compass.SetCompassStep(c.Step);
        compass.SetAngle(c.Angle);
        EXPECT_EQ(compass.SelectedIndex(), c.Index) << c.Angle;
        EXPECT_DOUBLE_EQ(compass.GetAngle(), c.Back) << c.Angle;
    }
}

TEST(CompassTest, ArrowKeysWrapAndStepChangesScaleTheSelection)
{
    TCompass compass;
    compass.resize(128, 128);
    compass.SetSelectedIndex(0);
    // Up counts back by one, as Left does, so 0 wraps to the last of eight points.
    QTest::keyClick(&compass, Qt::Key_Up);
    EXPECT_EQ(compass.SelectedIndex(), 7); // north-west
    QTest::keyClick(&compass, Qt::Key_Right);
    EXPECT_EQ(compass.SelectedIndex(), 0);
    compass.SetCompassStep(views::csStep22_5);
    QTest::keyClick(&compass, Qt::Key_Left);
    EXPECT_EQ(compass.SelectedIndex(), 15); // north-north-west
    compass.SetCompassStep(views::csStep45);
    // Set explicitly, since the change from sixteen to eight points has just rescaled the
    // selection: 15 x 8 / 16 = 7.5, again a half to be rounded.
    compass.SetSelectedIndex(7);
    compass.SetCompassStep(views::csStep90); // 7 x 4 / 8 = 3.5, halves to even: 4, which wraps to north
    EXPECT_EQ(compass.SelectedIndex(), 0);
    // The text index counts sixteenths whatever the current step, here 90 degrees: 14 x 22.5 =
    // 315, north-west.
    EXPECT_EQ(compass.GetDirectionText(1), QStringLiteral("NNO"));
    EXPECT_EQ(compass.GetDirectionText(14), QStringLiteral("NW"));
}

TEST(CompassTest, ClickOutsideTheRoseKeepsTheSelectionButStillClicks)
{
    TCompass compass;
    compass.resize(100, 100);
    compass.SetSelectedIndex(0);
    int clicks = 0;
    QObject::connect(&compass, &TCompass::Clicked, [&] { ++clicks; });
    QTest::mouseClick(&compass, Qt::LeftButton, {}, QPoint(99, 50)); // on the edge: distance 49 of 50? inside
    const int afterInside = compass.SelectedIndex();
    EXPECT_EQ(afterInside, 2); // east
    // The centre is (50, 50), so this point lies 48 off both ways, about 68 away against a radius
    // of 50.
    QTest::mouseClick(&compass, Qt::LeftButton, {}, QPoint(2, 2));  // a corner lies outside the circle
    EXPECT_EQ(compass.SelectedIndex(), 2);
    // Clicked also comes for the corner, so a receiver must not take it as a sign that the
    // selection has changed.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(compass.IndexAtPoint(QPoint(50, 0)), -1); // exactly on the circle
    EXPECT_EQ(compass.IndexAtPoint(QPoint(50, 90)), 4); // south
}

TEST(PickListTest, EntriesAndValueComparison)
{
    EXPECT_EQ(views::FormatPickListEntry(12, QStringLiteral("Außenwand")), QStringLiteral("12=Außenwand"));
    EXPECT_TRUE(views::PickListValuesEqual(20.0, 20.0000001));
    EXPECT_FALSE(views::PickListValuesEqual(20.0, 20.1));
    // Needs an absolute tolerance: a purely relative comparison would find nothing but zero equal
    // to zero.
    EXPECT_TRUE(views::PickListValuesEqual(0.0, 0.0000001));
}

TEST(ElementTypePickerTest, PresetZeroChecksTheRoofAndAPictureClickChoosesItsKind)
{
    views::TFormKennzeichen picker(0);
    EXPECT_TRUE(picker.Button(calc::bkDA)->isChecked());
    EXPECT_TRUE(picker.Button(calc::bkDA)->font().bold());
    EXPECT_EQ(picker.SelectedKind(), calc::bkDA);
    // show() instead of exec(), which would wait in its own event loop and never reach the click.
    picker.show();
    QTest::mouseClick(picker.Picture(calc::bkIT), Qt::LeftButton);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.SelectedKind(), calc::bkIT); // 9
    EXPECT_FALSE(picker.Button(calc::bkDA)->font().bold());
}

TEST(ElementTypePickerTest, ArrowKeysMoveWithoutClosingAndTheCloseButtonAnswersZero)
{
    views::TFormKennzeichen picker(calc::bkAW);
    picker.show();
    QApplication::setActiveWindow(&picker);
    QRadioButton* wall = picker.Button(calc::bkAW);
    wall->setFocus();
    ASSERT_TRUE(wall->hasFocus());
    // An arrow key checks another kind but must not accept the dialog, as a click on a picture
    // does; otherwise nobody could walk past the first neighbour.
    QTest::keyClick(wall, Qt::Key_Right);
    EXPECT_TRUE(picker.isVisible());
    EXPECT_NE(picker.SelectedKind(), calc::bkAW);
    picker.reject();
    EXPECT_EQ(picker.result(), QDialog::Rejected);
}

// The arrow keys walk the kinds as the panels read, row by row (from the roof window on to the outer
// wall, not past it), and stop at the first and the last.
TEST(ElementTypePickerTest, ArrowKeysWalkTheKindsInReadingOrder)
{
    // The order is one line, not a grid: from bkDF both Right and Down lead to bkAW. Where To
    // equals From, the walk has reached an end and must not wrap.
    const struct {
        int From;
        Qt::Key Key;
        int To;
    } cases[] = {
        {calc::bkDA, Qt::Key_Right, calc::bkDF}, {calc::bkDF, Qt::Key_Right, calc::bkAW}, {calc::bkDF, Qt::Key_Down, calc::bkAW},
        {calc::bkAW, Qt::Key_Left, calc::bkDF},  {calc::bkAW, Qt::Key_Up, calc::bkDF},    {calc::bkAT, Qt::Key_Right, calc::bkDE},
        {calc::bkFB, Qt::Key_Down, calc::bkIW},  {calc::bkIT, Qt::Key_Right, calc::bkIT}, {calc::bkDA, Qt::Key_Left, calc::bkDA},
    };
    for (const auto& c : cases) {
        // A new picker for each case, so that the preset alone decides where the walk starts.
        views::TFormKennzeichen picker(c.From);
        picker.show();
        QApplication::setActiveWindow(&picker);
        picker.Button(c.From)->setFocus();
        QTest::keyClick(picker.Button(c.From), c.Key);
        EXPECT_EQ(picker.SelectedKind(), c.To) << c.From << " " << QKeySequence(c.Key).toString().toStdString();
        // Focus and check mark are tested apart, since a radio button can have the focus without
        // being checked.
        EXPECT_TRUE(picker.Button(c.To)->hasFocus());
        EXPECT_TRUE(picker.Button(c.To)->isChecked());
    }
}

} // namespace
