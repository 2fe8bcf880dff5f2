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
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QLocale>
#include <QScreen>
#include <QTableWidget>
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

// A pasted text without a space, too long for a line of the hint, breaks inside the hint's border
// at the screen's right edge, rather than running out over it.
TEST(FieldHint, ALongPastedWordStaysInsideTheHint)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const QString pasted = QStringLiteral("12,5;13,75;14,25;15,0;16,5;17,25;18,0;19,75;20,5;21,25;22,0;23,5");
    const QString text = QStringLiteral("\"%1\" ist keine Zahl und kann hier nicht eingefügt werden.").arg(pasted);
    QLineEdit field;
    field.setFixedSize(60, 22);
    field.move(room.right() - 70, room.top() + 40);
    field.show();
    ShowFieldHint(&field, text);
    QLabel* hint = ShownFieldHint(&field);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(room.contains(hint->frameGeometry()));
    const QRect inside = hint->contentsRect().marginsRemoved(QMargins(hint->margin(), hint->margin(), hint->margin(), hint->margin()));
    const QRect needed = hint->fontMetrics().boundingRect(QRect(inside.topLeft(), QSize(inside.width(), 10000)),
                                                          int(Qt::TextWordWrap | hint->alignment()), hint->text());
    EXPECT_LE(needed.width(), inside.width()) << "the text runs out over the hint's border";
    EXPECT_LE(needed.height(), inside.height()) << "the text is cut at the hint's bottom";
    // What the user reads is the pasted text, whole.
    EXPECT_EQ(QString(hint->text()).remove(QChar(0x200B)), text);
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

// The program's locale while a test runs: a decimal comma, a point between thousands.
class TGermanNumbers {
public:
    TGermanNumbers() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~TGermanNumbers() { QLocale::setDefault(FSaved); }
    TGermanNumbers(const TGermanNumbers&) = delete;
    TGermanNumbers& operator=(const TGermanNumbers&) = delete;

private:
    QLocale FSaved;
};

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
    // Typed over the selected value, as after a click into the field: the selection stays, and so
    // does the refusal ("-5" over 500 once left 5).
    const struct {
        const char* Before;
        const char* Typed;
        const char* Stays;
    } over[] = {{"500", "-5", "500"}, {"500", "2,5", "2"}, {"500", ".5", "500"}, {"500", "75", "75"}};
    for (const auto& c : over) {
        auto selected = WholeNumberField(0, 9999);
        selected->setText(QString::fromLatin1(c.Before));
        selected->selectAll();
        QTest::keyClicks(selected.get(), QString::fromLatin1(c.Typed));
        EXPECT_EQ(selected->text(), QString::fromLatin1(c.Stays)) << c.Before << " <- " << c.Typed;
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

// Any refused key takes the keys typed after it with it, in every kind of number field: a letter
// ("1e3" never 13), a minus where none is taken ("-5" never 5), a comma in a whole number ("4,5"
// never 45), a second comma ("1,21,4" never 1,214), also in an editable list of values (over the
// selected 55, "-5" never completes to 50) and a spin box. A refused key's hint stays while digits
// follow; a key the field refuses of itself is told itself.
TEST(FieldHint, AnyRefusedKeyTakesTheKeysTypedAfterItWithIt)
{
    const TGermanNumbers german;
    enum TKind { Whole, Decimal, Values, Spin };
    const struct {
        TKind Kind;
        const char* Typed;
        const char* Stays;
        const char* Hint; // the refused key its hint names: the last one the field refuses of itself
    } cases[] = {
        {Whole, "1e3", "1", "\"e\""},       {Whole, "-5", "", "\"-\""},          {Whole, "4,5", "4", "\",\""},
        {Whole, "12x7,5", "12", "\",\""},   {Decimal, "1e3", "1", "\"e\""},      {Decimal, "1,21,4", "1,21", "\",\""},
        {Decimal, "-5", "", "\"-\""},       {Decimal, "2e-1,5", "2", "\"-\""},   {Values, "-5", "55", "\"-\""},
        {Spin, "1e3", "1", "\"e\""},        {Spin, "4,5", "4", "\",\""},
        // The list completes "4" to "45", the "5" marked; the refused key withdraws the completion.
        {Values, "4,5", "4", "\",\""},     {Values, "5x5", "5", "\"x\""},     {Values, "58", "5", "\"8\""},
    };
    for (const auto& c : cases) {
        QWidget window;
        QWidget* field = nullptr;
        QLineEdit* line = nullptr;
        switch (c.Kind) {
        case Whole:
            line = new QLineEdit(&window);
            line->setValidator(new QIntValidator(0, 10000, line));
            TellRefusedInput(line);
            field = line;
            break;
        case Decimal:
            line = new QLineEdit(&window);
            AcceptOnlyDecimalNumber(line, 0, 200);
            field = line;
            break;
        case Values: {
            auto* list = new QComboBox(&window);
            list->setEditable(true);
            list->setInsertPolicy(QComboBox::NoInsert);
            list->addItems({QStringLiteral("45"), QStringLiteral("50"), QStringLiteral("55"), QStringLiteral("60")});
            list->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("45|50|55|60")), list));
            list->setCurrentIndex(2);
            TellRefusedInput(list, QStringLiteral("\"%s\" wurde nicht übernommen: wählbar sind 45, 50, 55 und 60 °C."));
            field = list;
            line = list->lineEdit();
            break;
        }
        case Spin: {
            auto* spin = new QSpinBox(&window);
            spin->setRange(0, 100);
            TellRefusedInput(spin);
            field = spin;
            line = spin->findChild<QLineEdit*>();
            break;
        }
        }
        window.show();
        QApplication::setActiveWindow(&window);
        field->setFocus();
        line->selectAll(); // as after a Tab into the field
        QTest::keyClicks(field, QString::fromLatin1(c.Typed));
        EXPECT_EQ(line->text(), QString::fromLatin1(c.Stays)) << c.Kind << ' ' << c.Typed;
        const QLabel* hint = ShownFieldHint(field);
        ASSERT_NE(hint, nullptr) << c.Kind << ' ' << c.Typed;
        EXPECT_TRUE(hint->text().startsWith(QString::fromUtf8(c.Hint))) << c.Typed << ": " << hint->text().toStdString();
        // What was typed, refused keys and all, for a note on leaving the field.
        EXPECT_EQ(TypedWithRefusedKeys(field), QString::fromLatin1(c.Typed)) << c.Kind << ' ' << c.Typed;
        // A selection made anew ends the refusal: digits type again.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("60"));
        EXPECT_EQ(line->text(), QStringLiteral("60")) << c.Kind << ' ' << c.Typed;
        EXPECT_EQ(TypedWithRefusedKeys(field), QString()) << c.Kind << ' ' << c.Typed << ": taken keys are no refused ones";
    }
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
    const TGermanNumbers german;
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
        AcceptOnlyDecimalNumber(&field, -1000, 1000);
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

// A decimal field refuses at the key, as the number edit does, a point ("7.5" is no 75, and the 5
// goes with the point) and a number beyond its range, typed or pasted, and tells it below the field.
TEST(FieldHint, ADecimalFieldRefusesAPointAndANumberBeyondItsRangeAtTheKey)
{
    const TGermanNumbers german;
    const struct {
        double Low, High;
        const char* Before;
        bool SelectAll;
        bool Paste;
        const char* Input;
        const char* After;
        const char* Told; // empty: taken without a word
    } cases[] = {
        {-60, 60, "", false, false, "7.5", "7", "Tausenderpunkte"},
        {-60, 60, "", false, true, "7.5", "", "Tausenderpunkte"},
        {-60, 60, "", false, false, "99999999999", "9", "-60 bis 60"},
        {-60, 60, "", false, false, "-61", "-6", "-60 bis 60"},
        {-60, 60, "8", true, true, "75", "8", "-60 bis 60"},
        {-60, 60, "", false, false, "-59,5", "-59,5", ""},
        {0, 200, "70", true, false, "-5", "70", "Komma"},
        {0, 200, "70", true, false, "-1,5", "70", "Komma"}, // the rest of the number goes with the minus
        {0, 200, "", false, false, "4", "4", ""}, // on its way to 45
        {0, 200, "", false, false, "201", "20", "0 bis 200"},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.Before) + QStringLiteral(" <- ") + QString::fromLatin1(c.Input);
        QLineEdit field;
        AcceptOnlyDecimalNumber(&field, c.Low, c.High);
        field.setText(QString::fromLatin1(c.Before));
        field.show();
        field.setFocus();
        if (c.SelectAll)
            field.selectAll();
        if (c.Paste) {
            QApplication::clipboard()->setText(QString::fromLatin1(c.Input));
            QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(&field, QString::fromLatin1(c.Input));
        }
        EXPECT_EQ(field.text(), QString::fromLatin1(c.After)) << name.toStdString();
        QLabel* hint = ShownFieldHint(&field);
        EXPECT_EQ(hint != nullptr, *c.Told != '\0') << name.toStdString();
        if (hint && *c.Told) {
            EXPECT_TRUE(hint->text().contains(QString::fromUtf8(c.Told))) << name.toStdString() << ": " << hint->text().toStdString();
        }
    }
}

// A field with a length limit (an address's country, an editable list's text) refuses a key or a
// paste that would make it longer and says how long it may be; characters are never dropped
// without a word.
TEST(FieldHint, AFieldWithALengthLimitTellsTheLimit)
{
    TellLengthLimits();
    QWidget window;
    auto* country = new QComboBox(&window);
    country->setEditable(true);
    country->addItems({QStringLiteral("DE"), QStringLiteral("A")});
    country->lineEdit()->setMaxLength(10);
    country->setEditText(QString());
    auto* free = new QLineEdit(&window);
    free->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    country->setFocus();
    QTest::keyClicks(country, QStringLiteral("Deutschland"));
    EXPECT_EQ(country->currentText(), QStringLiteral("Deutschlan"));
    QLabel* hint = ShownFieldHint(country);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->text().startsWith(QStringLiteral("\"d\""))) << hint->text().toStdString();
    EXPECT_TRUE(hint->text().contains(QStringLiteral("höchstens 10 Zeichen"))) << hint->text().toStdString();
    // A paste that does not fit is refused whole, not cut.
    country->lineEdit()->selectAll();
    QTest::keyClick(country, Qt::Key_Backspace);
    QApplication::clipboard()->setText(QStringLiteral("Deutschland"));
    QTest::keyClick(country, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(country->currentText(), QString());
    ASSERT_NE(ShownFieldHint(country), nullptr);
    // What fits is taken; a field without a limit takes any length.
    QTest::keyClicks(country, QStringLiteral("CH"));
    EXPECT_EQ(country->currentText(), QStringLiteral("CH"));
    free->setFocus();
    QTest::keyClicks(free, QString(40, QLatin1Char('x')));
    EXPECT_EQ(free->text().size(), 40);
    EXPECT_EQ(ShownFieldHint(free), nullptr);
}

// The editor a grid opens in a number cell refuses at the key what would leave no number, a second
// comma ("1,21,4") with the digits after it, and a minus where the cell takes none; a text cell of
// the same grid takes what is typed.
TEST(FieldHint, AGridsNumberCellRefusesASecondCommaAtTheKey)
{
    const TGermanNumbers german;
    QTableWidget grid(1, 2);
    grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("1,2")));
    grid.setItem(0, 1, new QTableWidgetItem(QStringLiteral("Wand")));
    AcceptOnlyDecimalNumbersInCells(&grid, [](const QModelIndex& index) {
        return index.column() == 0 ? TCellNumber::NotNegative : TCellNumber::None;
    });
    grid.show();
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    const auto editorOf = [&grid]() -> QLineEdit* {
        for (QLineEdit* e : grid.viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    };
    const struct {
        int Column;
        const char* Typed;
        const char* After;
        bool Told;
    } cases[] = {{0, "1,21,4", "1,21", true}, {0, "-5", "", true}, {0, "7.5", "7", true}, {0, "1e3", "1", true},
                 {0, "12,5", "12,5", false}, {1, "1,21,4 ab", "1,21,4 ab", false}};
    for (const auto& c : cases) {
        grid.setCurrentCell(0, c.Column);
        QTest::keyClick(&grid, Qt::Key_F2);
        QLineEdit* editor = editorOf();
        ASSERT_NE(editor, nullptr) << c.Typed;
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, QString::fromLatin1(c.Typed));
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.After)) << c.Typed;
        EXPECT_EQ(ShownFieldHint(editor) != nullptr, c.Told) << c.Typed;
        QTest::keyClick(editor, Qt::Key_Escape);
    }
}

namespace {

// The hint of a field stands where it covers no other control of the window: below the field where
// that is free, beside it where the next field of a column stands below (the offsets of the print
// set-up: "Horizontal" over "Vertikal"), above it where the right is taken too.
TEST(FieldHint, CoversNoOtherControlOfTheWindow)
{
    const QString text = QStringLiteral("\",\" wurde nicht übernommen: dieses Feld nimmt ganze Zahlen von -1000 bis 1000 auf.");
    enum class TAround { Nothing, FieldBelow, FieldBelowAndButtonRight };
    const struct {
        const char* Case;
        TAround Around;
    } cases[] = {{"nothing around", TAround::Nothing},
                 {"a field below", TAround::FieldBelow},
                 {"a field below, a button at the right", TAround::FieldBelowAndButtonRight}};
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        QWidget window;
        window.setGeometry(room.left() + 100, room.top() + 200, 600, 200);
        QLineEdit field(&window);
        field.setGeometry(20, 60, 80, 22);
        QLineEdit below(&window);
        below.setGeometry(20, 86, 80, 22);
        below.setVisible(c.Around != TAround::Nothing);
        QPushButton right(QStringLiteral("▶"), &window);
        right.setGeometry(104, 60, 26, 26);
        right.setVisible(c.Around == TAround::FieldBelowAndButtonRight);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ShowFieldHint(&field, text);
        QLabel* hint = ShownFieldHint(&field);
        ASSERT_NE(hint, nullptr);
        const QRect shown = hint->frameGeometry();
        const auto global = [](const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); };
        EXPECT_TRUE(room.contains(shown));
        EXPECT_FALSE(shown.intersects(global(field))) << "over the field itself";
        for (const QWidget* other : {static_cast<QWidget*>(&below), static_cast<QWidget*>(&right)}) {
            if (other->isVisible()) {
                EXPECT_FALSE(shown.intersects(global(*other))) << other->metaObject()->className();
            }
        }
        const QRect own = global(field);
        switch (c.Around) {
        case TAround::Nothing: EXPECT_EQ(shown.top(), own.bottom() + 1) << "not below the field"; break;
        case TAround::FieldBelow: EXPECT_EQ(shown.left(), own.right() + 1) << "not beside the field"; break;
        case TAround::FieldBelowAndButtonRight: EXPECT_EQ(shown.bottom(), own.top() - 1) << "not above the field"; break;
        }
    }
}

} // namespace

namespace {

// On a dense page every spot around a field covers a control (a grid of fields in a group box, the
// window's buttons far below): the hint still stands at its field, just below it where there is room,
// never down at the group's or the window's edge.
TEST(FieldHint, StandsAtItsFieldWhereEverySpotAroundCoversAControl)
{
    const QString text = QStringLiteral("\"a\" wurde nicht übernommen: dieses Feld nimmt nur Zahlen auf.");
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* Case;
        int Row, Column; // of the field in a 5 x 3 grid of fields
    } cases[] = {{"a field in the middle", 2, 1}, {"a field at the group's left", 1, 0}, {"a field in the last row", 4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        QWidget window;
        window.setGeometry(room.left() + 20, room.top() + 20, 700, 500);
        QWidget page(&window); // the page: its lower part is free, the window's buttons below it
        page.setGeometry(0, 0, 700, 440);
        QWidget group(&page); // the box holding the fields, with the next field right below it
        group.setGeometry(10, 10, 680, 160);
        QLineEdit* field = nullptr;
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column) {
                auto* edit = new QLineEdit(&group);
                edit->setGeometry(10 + column * 220, 4 + row * 26, 210, 22);
                if (row == c.Row && column == c.Column)
                    field = edit;
            }
        QLineEdit lower(&page);
        lower.setGeometry(20, 172, 660, 22);
        QPushButton back(QStringLiteral("zurück"), &window);
        back.setGeometry(20, 465, 100, 26);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ShowFieldHint(field, text);
        QLabel* hint = ShownFieldHint(field);
        ASSERT_NE(hint, nullptr);
        const QRect shown = hint->frameGeometry();
        const QRect own(field->mapToGlobal(QPoint(0, 0)), field->size());
        EXPECT_TRUE(room.contains(shown));
        EXPECT_FALSE(shown.intersects(own)) << "over the field itself";
        EXPECT_TRUE(shown.intersects(own.adjusted(-4, -4, 4, 4)))
            << "the hint stands at " << shown.top() << ", the field ends at " << own.bottom();
        EXPECT_EQ(shown.top(), own.bottom() + 1) << "not just below the field";
    }
}

} // namespace
