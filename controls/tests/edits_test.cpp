/*
 * Checks the edit fields and pick lists: which keys they let through, how they swap colours on
 * focus, where they place text and how they normalise numbers. Key and focus events are sent
 * straight to the controls with sendEvent, so no window has to be shown. Masks, key ranges and
 * pick list entries go through free or static functions that turn text into text or numbers, and
 * are tested as tables of input and expected output.
 */
#include "ComboBoxEx.h"
#include "ControlsTestSupport.h"
#include "DbEditQD.h"
#include "JustEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace controls;
using namespace controlstest;

TEST(EditQD, KeyRangesExpand)
{
    // Two dots stand for the characters between their neighbours. A range that runs backwards
    // leaves just its ends (9..0 gives 90), one without a start leaves its end, and text around a
    // range is kept as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"0..9", "0123456789"}, {" 0..9", " 0123456789"}, {"9..0", "90"}, {"a..c,", "abc,"}, {"abc", "abc"},
        {"..5", "5"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ExpandKeyRanges(QLatin1String(in)), QLatin1String(out)) << in;
}

TEST(EditQD, AllowedKeysFilterTyping)
{
    TEditQD edit;
    edit.KeysAllowed = QStringLiteral("0..9");
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent one(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    // Backspace carries the character 8, which is not in KeysAllowed, yet it must still delete.
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
    QApplication::sendEvent(&edit, &a);
    QApplication::sendEvent(&edit, &one);
    QApplication::sendEvent(&edit, &one);
    EXPECT_EQ(edit.text(), QStringLiteral("11"));
    QApplication::sendEvent(&edit, &back);
    EXPECT_EQ(edit.text(), QStringLiteral("1"));
}

TEST(EditQD, FocusExchangesTheColoursAndLeavingRestoresThem)
{
    TEditQD edit;
    edit.SetColor(clWhite);
    // Red is the low byte, so 0x00FFFF is yellow.
    edit.ColorFocus = 0x00FFFF;
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QApplication::sendEvent(&edit, &in);
    EXPECT_EQ(edit.Color(), 0x00FFFFu);
    EXPECT_EQ(edit.ColorFocus, clWhite);
    EXPECT_EQ(edit.FontColor(), clWindowText); // equal colours stay
    // Leaving swaps the two colours a second time, which is what restores them; ColorFocus holds
    // the normal colour in the meantime.
    QApplication::sendEvent(&edit, &out);
    EXPECT_EQ(edit.Color(), clWhite);
    EXPECT_EQ(edit.ColorFocus, 0x00FFFFu);
}

TEST(JustEdit, UnfocusedTextFollowsTheAlignment)
{
    TJustEdit edit;
    edit.resize(100, 22);
    edit.setText(QStringLiteral("abc"));
    EXPECT_EQ(edit.Alignment(), taRightJustify);
    // Only the order of the three positions is compared, so the test does not depend on the width
    // of the font.
    const int right = edit.TextX();
    edit.SetAlignment(taCenter);
    const int centre = edit.TextX();
    edit.SetAlignment(taLeftJustify);
    const int left = edit.TextX();
    EXPECT_LT(left, centre);
    EXPECT_LT(centre, right);
    edit.setText(QString(60, QLatin1Char('W')));
    edit.SetAlignment(taCenter);
    EXPECT_LT(edit.TextX(), 0); // wider than the field: starts left of it
}

TEST(MaskedEdits, NumbersAreNormalisedOnLeaving)
{
    TLocaleGuard guard(German());
    const QString mask = QStringLiteral("###,##");
    const std::pair<const char*, const char*> cases[] = {
        {"  ,5", "  0,50"}, {"", "    00"}, {"-1-2,3", "-12,30"}, {"12", "    12"}, {"+5,25", " +5,25"},
    };
    // Results are padded on the left to 6 characters. A number with a separator gets the mask's
    // two decimals and a missing whole part becomes 0; without a separator no decimals are added.
    // A minus inside the number is dropped.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TNMskEdit::NormalizeNumber(QString::fromUtf8(in), mask, 6, u','), QString::fromUtf8(out)) << in;
    // The middle field of the mask is left out and the blank character kept; where none is given,
    // a space is used. In the second mask 0 becomes 9 and L becomes A, Qt's signs for a required
    // digit and a required letter.
    EXPECT_EQ(QtInputMask(QStringLiteral("##.##.##;1;_")), QStringLiteral("##.##.##;_"));
    EXPECT_EQ(QtInputMask(QStringLiteral("00L;0")), QStringLiteral("99A; "));
}

TEST(MaskedEdits, FocusColoursAreSwapped)
{
    TMaskEdQD edit;
    edit.SetColor(clWhite);
    edit.ColorFocus = clWhite; // equal: nothing changes
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QApplication::sendEvent(&edit, &in);
    EXPECT_EQ(edit.Color(), clWhite);
    QApplication::sendEvent(&edit, &out);
    EXPECT_EQ(edit.Color(), clWhite);
}

TEST(PickLists, EntriesGiveTextsAndNumbers)
{
    const TPickListItems l = LoadPickList({QStringLiteral("1=Wand"), QStringLiteral("0=Fenster")}, 0);
    EXPECT_EQ(l.Items, (QStringList{QStringLiteral("Wand"), QStringLiteral("Fenster")}));
    // Selected is a position, not a number: the value 0 asked for belongs to the second entry.
    EXPECT_EQ(l.Selected, 1);
    const TPickListItems skipped = LoadPickList({QStringLiteral("no entry"), QStringLiteral("7=Dach")}, 7);
    EXPECT_EQ(skipped.Items, QStringList{QStringLiteral("Dach")});
    // An entry without an equals sign is skipped, so the number is looked up through ItemEntry and
    // not by the item's own position.
    EXPECT_EQ(skipped.Values[skipped.ItemEntry[0]], 7);
    // A key that is not a number is an error and is not skipped.
    EXPECT_THROW(LoadPickList({QStringLiteral("x=Boden")}, 0), std::invalid_argument);
    EXPECT_EQ(KeyPart(QStringLiteral(" 5 = Fenster")), QStringLiteral("5"));
    EXPECT_EQ(ValuePart(QStringLiteral(" 5 = Fenster")), QStringLiteral("Fenster"));
    EXPECT_TRUE(ValuePart(QStringLiteral("Fenster")).isEmpty());
}

TEST(PickLists, ComboBoxShowsTheTextsAndTheDropDownWidth)
{
    TQDComboBoxEx box;
    box.resize(120, 22);
    box.SetPickList({QStringLiteral("1=Wand"), QStringLiteral("0=Fenster")});
    EXPECT_EQ(box.count(), 2);
    // Nothing was selected here, so the box shows the entry with the number 0, not the first one.
    EXPECT_EQ(box.currentText(), QStringLiteral("Fenster"));
    EXPECT_EQ(box.ItemValue(0), 1);
    box.SetAutoSizeDropDownListWidth(true);
    EXPECT_EQ(box.DropDownWidth(), 120); // a maximum of 0 keeps the control's width
    box.SetPickList({QStringLiteral("1=") + QString(80, QLatin1Char('W'))});
    box.SetMaxDropDownListWidth(300);
    // 80 wide letters need more than 300 pixels, so the maximum decides.
    EXPECT_EQ(box.DropDownWidth(), 300);
}
