// The hint below a field stays whole on the field's screen: at the right edge it moves left, at the
// bottom edge it stands above the field. A refused key is told in it, and refused with what follows.

#include "FieldHint.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

using namespace environment;

TEST(FieldHint, StaysWholeOnTheScreenAtItsEdges)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const QString text = QStringLiteral("\"9\" wurde nicht übernommen: dieses Feld nimmt ganze Zahlen von 75 bis 125 auf.");
    const struct {
        const char* Where;
        QPoint At;
    } corners[] = {{"right edge", QPoint(room.right() - 60, room.top() + 40)},
                   {"bottom edge", QPoint(room.left() + 40, room.bottom() - 30)},
                   {"bottom right corner", QPoint(room.right() - 60, room.bottom() - 30)}};
    for (const auto& c : corners) {
        QLineEdit field;
        field.setFixedSize(50, 22);
        field.move(c.At);
        field.show();
        ShowFieldHint(&field, text);
        QLabel* hint = ShownFieldHint(&field);
        ASSERT_NE(hint, nullptr) << c.Where;
        EXPECT_TRUE(room.contains(hint->frameGeometry())) << c.Where;
        // Never over the field itself.
        EXPECT_FALSE(hint->frameGeometry().intersects(QRect(field.mapToGlobal(QPoint(0, 0)), field.size()))) << c.Where;
    }
}

namespace {

// A field as the dialogs make it: a whole number within Low..High through a validator that tells.
std::unique_ptr<QLineEdit> WholeNumberField(int low, int high)
{
    auto field = std::make_unique<QLineEdit>();
    field->setValidator(new QIntValidator(low, high, field.get()));
    TellRefusedInput(field.get());
    field->show();
    field->setFocus();
    return field;
}

} // namespace

// A refused comma or sign takes the digits that follow with it: "2,5" never becomes 25, "-5" never 5;
// the next other key types again.
TEST(FieldHint, DigitsAfterARefusedSeparatorOrSignAreRefusedToo)
{
    const struct {
        const char* Typed;
        int Low, High;
        const char* Stays;
    } cases[] = {{"2,5", 500, 10000, "2"},   {"2.5", 500, 10000, "2"}, {"-5", 0, 1000, ""},
                 {"12,75", 0, 10000, "12"}, {"-50", -1000, 1000, "-50"}};
    for (const auto& c : cases) {
        auto field = WholeNumberField(c.Low, c.High);
        QTest::keyClicks(field.get(), QString::fromLatin1(c.Typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.Stays)) << c.Typed;
        const bool refused = QString::fromLatin1(c.Typed) != QString::fromLatin1(c.Stays);
        EXPECT_EQ(ShownFieldHint(field.get()) != nullptr, refused) << c.Typed;
    }
    // Backspace ends the refusal; digits type again.
    auto field = WholeNumberField(0, 10000);
    QTest::keyClicks(field.get(), QStringLiteral("2,5"));
    QTest::keyClick(field.get(), Qt::Key_Backspace);
    QTest::keyClicks(field.get(), QStringLiteral("75"));
    EXPECT_EQ(field->text(), QStringLiteral("75"));
    // So does a selection made anew (a click, a drag): the digits typed over it are taken.
    QTest::keyClicks(field.get(), QStringLiteral(","));
    field->selectAll();
    QTest::keyClicks(field.get(), QStringLiteral("2100"));
    EXPECT_EQ(field->text(), QStringLiteral("2100"));
    // So does leaving the field.
    QWidget window;
    auto* first = new QLineEdit(&window);
    first->setValidator(new QIntValidator(0, 10000, first));
    TellRefusedInput(first);
    auto* second = new QLineEdit(&window);
    second->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    first->setFocus();
    QTest::keyClicks(first, QStringLiteral("7,"));
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    QTest::keyClick(second, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(first->hasFocus());
    first->end(false);
    QTest::keyClicks(first, QStringLiteral("1"));
    EXPECT_EQ(first->text(), QStringLiteral("71"));
}

// Keys with Ctrl carry their letter as text on some platforms (QTest's Ctrl+V carries "v"): they are
// commands, never refused letters. A paste is checked whole.
TEST(FieldHint, CommandKeysAreNoRefusedLetters)
{
    QLineEdit field;
    AcceptOnlyCharacters(&field, QStringLiteral("0123456789,.-"));
    field.show();
    field.setFocus();
    QApplication::clipboard()->setText(QStringLiteral("-3,5"));
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field.text(), QStringLiteral("-3,5"));
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field.selectedText(), QStringLiteral("-3,5"));
    QTest::keyClick(&field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ShownFieldHint(&field), nullptr);

    QTest::keyClicks(&field, QStringLiteral("x"));
    EXPECT_EQ(field.text(), QStringLiteral("-3,5"));
    ASSERT_NE(ShownFieldHint(&field), nullptr);
    EXPECT_TRUE(ShownFieldHint(&field)->text().startsWith(QStringLiteral("\"x\""))) << ShownFieldHint(&field)->text().toStdString();

    QApplication::clipboard()->setText(QStringLiteral("abc"));
    field.setCursorPosition(0);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field.text(), QStringLiteral("-3,5"));
    EXPECT_TRUE(ShownFieldHint(&field)->text().startsWith(QStringLiteral("\"abc\"")));
}

// A list that offers only its own entries tells a typed letter rather than picking an entry by it.
TEST(FieldHint, AListTellsATypedLetter)
{
    QComboBox list;
    list.addItems({QStringLiteral("Einfachverglasung"), QStringLiteral("Passivhausfenster")});
    TellRefusedInput(&list);
    list.show();
    list.setFocus();
    QTest::keyClicks(&list, QStringLiteral("P"));
    EXPECT_EQ(list.currentIndex(), 0);
    ASSERT_NE(ShownFieldHint(&list), nullptr);
    EXPECT_TRUE(ShownFieldHint(&list)->text().startsWith(QStringLiteral("\"P\"")));
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.currentIndex(), 1);
}

// A field of one decimal number refuses at once what would leave anything else, a paste included,
// and its hint names what it takes (a minus, a comma), not "digits only".
TEST(FieldHint, ADecimalFieldRefusesWhatWouldLeaveNoNumberWhenItHappens)
{
    const struct {
        const char* Name;
        const char* Before;
        int Caret;
        bool Paste;
        const char* Input;
        const char* After; // empty: the field stays as before, and the hint tells it
    } cases[] = {
        {"a pasted number behind a number", "-18", 3, true, "-18", ""},
        {"a pasted text", "-18", 3, true, "abc", ""},
        {"a minus typed inside", "18", 1, false, "-", ""},
        {"a second comma typed", "2,5", 3, false, ",", ""},
        {"a letter typed", "2,5", 3, false, "x", ""},
        {"a pasted number into an empty field", "", 0, true, "-3,5", "-3,5"},
        {"a minus typed in front", "18", 0, false, "-", "-18"},
        {"a comma typed", "2", 1, false, ",", "2,"},
    };
    for (const auto& c : cases) {
        QLineEdit field;
        AcceptOnlyDecimalNumber(&field);
        field.setText(QString::fromUtf8(c.Before));
        field.show();
        field.setFocus();
        field.setCursorPosition(c.Caret);
        if (c.Paste) {
            QApplication::clipboard()->setText(QString::fromUtf8(c.Input));
            QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(&field, QString::fromUtf8(c.Input));
        }
        const bool refused = *c.After == '\0';
        EXPECT_EQ(field.text(), QString::fromUtf8(refused ? c.Before : c.After)) << c.Name;
        QLabel* hint = ShownFieldHint(&field);
        EXPECT_EQ(hint != nullptr, refused) << c.Name;
        if (refused && hint) {
            EXPECT_TRUE(hint->text().startsWith(QLatin1Char('"') + QString::fromUtf8(c.Input) + QLatin1Char('"'))) << c.Name;
            if (c.Paste && QString::fromUtf8(c.Input).startsWith(QLatin1Char('-'))) {
                EXPECT_TRUE(hint->text().contains(QStringLiteral("\"-18-18\""))) << hint->text().toStdString();
            }
            EXPECT_TRUE(hint->text().contains(QStringLiteral("Komma")) && hint->text().contains(QStringLiteral("Minus")))
                << c.Name << ": " << hint->text().toStdString();
        }
    }
}

// A pick list finds an entry by the first letters of its text; a key that begins none ("6,2" meant
// for a width) is refused and told below the list, the entry stays.
TEST(FieldHint, APickListTellsAKeyThatBeginsNoEntry)
{
    QListWidget list;
    list.addItems({QStringLiteral("Außenwand"), QStringLiteral("Innenwand"), QStringLiteral("Außenfenster")});
    TellRefusedInput(&list);
    list.show();
    list.setFocus();
    list.setCurrentRow(1);
    QTest::keyClicks(&list, QStringLiteral("6"));
    EXPECT_EQ(list.currentRow(), 1);
    ASSERT_NE(ShownFieldHint(&list), nullptr);
    EXPECT_TRUE(ShownFieldHint(&list)->text().startsWith(QStringLiteral("\"6\""))) << ShownFieldHint(&list)->text().toStdString();
    ShownFieldHint(&list)->hide();
    QTest::keyClicks(&list, QStringLiteral("a"));
    EXPECT_TRUE(list.currentItem()->text().startsWith(QStringLiteral("Au"))); // a letter still finds its entry
    EXPECT_EQ(ShownFieldHint(&list), nullptr);
}
