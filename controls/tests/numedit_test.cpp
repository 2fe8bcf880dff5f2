#include "ControlsTestSupport.h"
#include "NumEdit.h"

#include "frmMeldungI18N.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QScreen>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace controls;
using namespace controlstest;

namespace {

QString ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ENumEditError& e) {
        return e.Message;
    }
    return {};
}

void Focus(TNumEdit& edit, bool in)
{
    QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &event);
}

} // namespace

TEST(NumEdit, FormatsForTheFocusStateWithTheLocaleSeparators)
{
    TLocaleGuard guard(German());
    TNumEdit edit;
    EXPECT_EQ(edit.text(), QStringLiteral("0,00")); // a new field shows a formatted zero
    edit.SetValue(1234.5);
    EXPECT_EQ(edit.text(), QStringLiteral("1.234,50"));
    Focus(edit, true);
    EXPECT_EQ(edit.text(), QStringLiteral("1234,50"));
    Focus(edit, false);
    EXPECT_EQ(edit.text(), QStringLiteral("1.234,50"));
    EXPECT_DOUBLE_EQ(edit.Value(), 1234.5);
}

TEST(NumEdit, UnfocusedFormatsOfTheModel)
{
    TLocaleGuard guard(German());
    const struct {
        double Value;
        int Integers, Decimals;
        bool ZeroPadded, BlankWhenZero, Thousands;
        QString Text;
    } cases[] = {
        {1234.5, 4, 2, true, false, false, QStringLiteral("1234,50")},
        {5, 4, 2, true, false, false, QStringLiteral("0005,00")},
        {-5, 3, 0, true, false, false, QStringLiteral("-005")},
        {0, 12, 2, false, true, true, QString()},
        {1234567.891, 12, 1, false, false, true, QStringLiteral("1.234.567,9")},
        {1234567.891, 12, 3, false, false, false, QStringLiteral("1234567,891")},
    };
    for (const auto& c : cases) {
        TNumEditModel m;
        m.SetIntegers(c.Integers);
        m.SetDecimals(c.Decimals);
        m.SetThousandSeparate(c.Thousands);
        m.SetZeroPadded(c.ZeroPadded);
        m.BlankWhenZero = c.BlankWhenZero;
        m.SetValue(c.Value);
        EXPECT_EQ(m.FormatText(false), c.Text) << c.Value;
    }
}

TEST(NumEdit, TheWriterChecksTheRangeAndRounds)
{
    TLocaleGuard guard(German());
    TNumEdit edit;
    edit.SetValue(12);
    EXPECT_EQ(ErrorOf([&] { edit.SetValue(1e12); }), QStringLiteral("Wert überschreitet zulässigen Gleitkomma-Bereich"));
    EXPECT_DOUBLE_EQ(edit.Value(), 12);
    EXPECT_EQ(edit.text(), QStringLiteral("12,00"));
    EXPECT_EQ(ErrorOf([&] { edit.SetValue(999999999999.0); }), QString());

    TNumEditModel m;
    m.SetValue(2.125);
    EXPECT_DOUBLE_EQ(m.Value(), 2.13); // halves away from zero
    m.SavePrecision = true;
    m.SetValue(2.125);
    EXPECT_DOUBLE_EQ(m.Value(), 2.125);
    EXPECT_EQ(m.FormatText(false), QStringLiteral("2,13"));
}

TEST(NumEdit, SavePrecisionHoldsOnlyUntilTheTextChanges)
{
    TLocaleGuard guard(German());
    TNumEdit edit;
    edit.Model().SavePrecision = true;
    edit.SetValue(1234.567);
    EXPECT_DOUBLE_EQ(edit.Value(), 1234.567);
    EXPECT_EQ(edit.text(), QStringLiteral("1.234,57"));
    Focus(edit, true); // the text becomes 1234,57 and is read back
    EXPECT_DOUBLE_EQ(edit.Value(), 1234.57);
}

TEST(NumEdit, IntegerAccessAndSettersCheckTheirRanges)
{
    TNumEditModel m;
    m.SetValue(2.5);
    EXPECT_EQ(m.GetAsInteger(), 2);
    m.SetValue(3.5);
    EXPECT_EQ(m.GetAsInteger(), 4);
    m.SetValue(-2.5);
    EXPECT_EQ(m.GetAsInteger(), -2);
    m.SetValue(3e9);
    EXPECT_EQ(ErrorOf([&] { m.GetAsInteger(); }), QStringLiteral("Wert überschreitet zulässigen Ganzzahl-Bereich"));
    EXPECT_EQ(ErrorOf([&] { m.SetDecimals(7); }), QStringLiteral("Gültige Werte für Decimals: 0..6"));
    EXPECT_EQ(m.Decimals(), 2);
    EXPECT_EQ(ErrorOf([&] { m.SetIntegers(0); }), QStringLiteral("Gültige Werte für Integers: 1..12"));
    EXPECT_EQ(ErrorOf([&] { m.SetIntegers(13); }), QStringLiteral("Gültige Werte für Integers: 1..12"));
    m.SetValue(12345);
    m.SetIntegers(4); // five integer digits no longer fit
    EXPECT_DOUBLE_EQ(m.Value(), 0);
    m.SetValue(-3);
    m.SetAllowNegative(false);
    EXPECT_DOUBLE_EQ(m.Value(), 0);
}

TEST(NumEdit, CharacterFilter)
{
    TLocaleGuard guard(German());
    const struct {
        const char* Name;
        double Value;
        int Integers, Decimals;
        bool AllowNegative;
        QString Text;
        int Caret, SelStart, SelLength;
        QChar Char;
        QString NewText;
        int NewCaret;
        bool Typed, Beep;
    } cases[] = {
        {"fourth integer digit", 123, 3, 2, true, QStringLiteral("123"), 3, 3, 0, u'4', QStringLiteral("123"), 3, false, true},
        {"third decimal", 1.23, 3, 2, true, QStringLiteral("1,23"), 4, 4, 0, u'5', QStringLiteral("1,23"), 4, false, true},
        {"digit before the sign", -1, 3, 2, true, QStringLiteral("-1"), 0, 0, 0, u'5', QStringLiteral("-1"), 0, false, true},
        {"digit", 12, 3, 2, true, QStringLiteral("12"), 2, 2, 0, u'5', QStringLiteral("12"), 2, true, false},
        {"minus adds the sign", 12, 3, 2, true, QStringLiteral("12"), 1, 1, 0, u'-', QStringLiteral("-12"), 2, false, false},
        {"minus removes it", -12, 3, 2, true, QStringLiteral("-12"), 2, 2, 0, u'-', QStringLiteral("12"), 1, false, false},
        {"minus into an empty text", 0, 3, 2, true, QString(), 0, 0, 0, u'-', QString(), 0, true, false},
        {"minus not allowed", 12, 3, 2, false, QStringLiteral("12"), 1, 1, 0, u'-', QStringLiteral("12"), 1, false, true},
        {"plus removes the sign", -12, 3, 2, true, QStringLiteral("-12"), 0, 0, 0, u'+', QStringLiteral("12"), 0, false, false},
        {"plus without a sign", 12, 3, 2, true, QStringLiteral("12"), 0, 0, 0, u'+', QStringLiteral("12"), 0, false, true},
        {"separator jumps", 12.5, 3, 2, true, QStringLiteral("12,5"), 2, 2, 0, u',', QStringLiteral("12,5"), 3, false, false},
        // A comma with digits before the number's own would join them on the integers ("12,4" typed
        // into 120 as 120,4): refused.
        {"separator before digits of the integers", 12.5, 3, 2, true, QStringLiteral("12,5"), 1, 1, 0, u',', QStringLiteral("12,5"), 1, false, true},
        {"second separator", 12.5, 3, 2, true, QStringLiteral("12,5"), 4, 4, 0, u',', QStringLiteral("12,5"), 4, false, true},
        {"separator typed", 12, 3, 2, true, QStringLiteral("12"), 2, 2, 0, u',', QStringLiteral("12"), 2, true, false},
        {"separator without decimals", 12, 3, 0, true, QStringLiteral("12"), 2, 2, 0, u',', QStringLiteral("12"), 2, false, true},
        {"backspace behind the separator", 12.5, 3, 2, true, QStringLiteral("12,5"), 3, 3, 0, QChar(8), QStringLiteral("12,5"), 2, false, false},
        {"backspace elsewhere", 12.5, 3, 2, true, QStringLiteral("12,5"), 2, 2, 0, QChar(8), QStringLiteral("12,5"), 2, true, false},
        // A refused character leaves the selected value as it was: it never empties the field.
        {"letter over a selection", 12, 3, 2, true, QStringLiteral("12,00"), 5, 0, 5, u'a', QStringLiteral("12,00"), 5, false, true},
        {"digit over a selection beyond the places", 1, 1, 0, true, QStringLiteral("1"), 1, 0, 1, u'a', QStringLiteral("1"), 1, false, true},
    };
    for (const auto& c : cases) {
        TNumEditModel m;
        m.SetIntegers(c.Integers);
        m.SetDecimals(c.Decimals);
        m.SetAllowNegative(c.AllowNegative);
        m.SetValue(c.Value);
        TEditState s{c.Text, c.Caret, c.SelStart, c.SelLength};
        const TNumKeyResult r = m.FilterChar(c.Char, s, false);
        EXPECT_EQ(s.Text, c.NewText) << c.Name;
        EXPECT_EQ(s.Caret, c.NewCaret) << c.Name;
        EXPECT_EQ(!r.Char.isNull(), c.Typed) << c.Name;
        EXPECT_EQ(r.Beep, c.Beep) << c.Name;
        // Every refused character is told, but "+" on a number without a sign, which changes nothing.
        EXPECT_EQ(!r.Refusal.isEmpty(), c.Beep && c.Char != u'+') << c.Name << ": " << r.Refusal.toStdString();
    }
}

// A refused letter is told with what the field does take: "nur Ziffern" only where neither a
// comma nor a minus passes.
TEST(NumEdit, ARefusedLetterNamesWhatTheFieldTakes)
{
    TLocaleGuard guard(German());
    const struct {
        int Decimals;
        bool Negative;
        const char* Takes;
    } cases[] = {
        {2, true, "eine Zahl aus Ziffern mit höchstens einem Komma und einem Minus am Anfang"},
        {2, false, "eine Zahl aus Ziffern mit höchstens einem Komma auf"},
        {0, true, "eine ganze Zahl aus Ziffern mit einem Minus am Anfang"},
        {0, false, "nur Ziffern"},
    };
    for (const auto& c : cases) {
        TNumEditModel m;
        m.SetDecimals(c.Decimals);
        m.SetAllowNegative(c.Negative);
        TEditState state{QStringLiteral("12"), 2, 2, 0};
        const TNumKeyResult r = m.FilterChar(u'x', state, false);
        EXPECT_EQ(state.Text, QStringLiteral("12"));
        EXPECT_TRUE(r.Refusal.contains(QString::fromUtf8(c.Takes))) << c.Decimals << c.Negative << ": " << r.Refusal.toStdString();
    }
}

TEST(NumEdit, AFilteredLetterKeepsTheValueAndReadOnlySwallowsSilently)
{
    TLocaleGuard guard(German());
    TNumEditModel m;
    m.SetValue(12);
    TEditState all{QStringLiteral("12,00"), 5, 0, 5};
    const TNumKeyResult letter = m.FilterChar(u'x', all, false);
    EXPECT_FALSE(letter.Modified);
    EXPECT_EQ(all.Text, QStringLiteral("12,00"));
    EXPECT_EQ(all.SelLength, 5); // still selected, for the next try
    EXPECT_EQ(letter.Refusal, QStringLiteral("\"x\" wurde nicht übernommen: dieses Feld nimmt eine Zahl aus Ziffern mit "
                                             "höchstens einem Komma und einem Minus am Anfang auf."));
    TEditState ro{QStringLiteral("1"), 1, 1, 0};
    const TNumKeyResult r = m.FilterChar(u'5', ro, true);
    EXPECT_TRUE(r.Char.isNull());
    EXPECT_FALSE(r.Beep);
    EXPECT_FALSE(r.FireKeyPress);
}

TEST(NumEdit, TypedTextIsClampedByTheLimits)
{
    TLocaleGuard guard(German());
    TNumEdit edit;
    edit.Model().Limits = vtMinMax;
    edit.Model().MinValue = 0;
    edit.Model().MaxValue = 1000;
    int changes = 0;
    QObject::connect(&edit, &TNumEdit::Changed, [&] { ++changes; });
    Focus(edit, true);
    edit.setText(QStringLiteral("10000"));
    EXPECT_DOUBLE_EQ(edit.Value(), 1000);
    EXPECT_EQ(edit.text(), QStringLiteral("1000,00"));
    EXPECT_GT(changes, 0);
    // typed text may go beyond the writer's range
    edit.Model().Limits = vtDisabled;
    edit.setText(QStringLiteral("999999999999,99"));
    EXPECT_DOUBLE_EQ(edit.Value(), 999999999999.99);
}

TEST(NumEdit, TextThatIsNoNumberKeepsTheValueAndReports)
{
    TLocaleGuard guard(German());
    environment::TRecordingMessageDialogs dialogs;
    TNumEdit edit;
    edit.SetValue(5);
    Focus(edit, true);
    edit.setText(QStringLiteral("1,2,3"));
    EXPECT_DOUBLE_EQ(edit.Value(), 5);
    ASSERT_EQ(dialogs.Requests.size(), 1);
    EXPECT_TRUE(dialogs.Requests[0].Msg.contains(QStringLiteral("1,2,3 ist kein gültiger Wert")));
}

TEST(NumEdit, AnEmptiedFieldMeansZeroWithoutAnErrorBox)
{
    TLocaleGuard guard(German());
    environment::TRecordingMessageDialogs dialogs;
    for (const QString& left : {QString(), QStringLiteral("-"), QStringLiteral(","), QStringLiteral("-,")}) {
        TNumEdit edit;
        edit.SetValue(20);
        Focus(edit, true);
        edit.setText(left);
        EXPECT_DOUBLE_EQ(edit.Value(), 0) << left.toStdString();
    }
    EXPECT_TRUE(dialogs.Requests.isEmpty());
}

// A window with two number fields, shown and active, for typing as a user does.
struct TTwoFields {
    TTwoFields()
    {
        auto* layout = new QVBoxLayout(&Window);
        First = new TNumEdit;
        Second = new TNumEdit;
        layout->addWidget(First);
        layout->addWidget(Second);
        Window.show();
        Window.activateWindow();
        Active = QTest::qWaitForWindowActive(&Window);
    }
    QWidget Window;
    TNumEdit* First;
    TNumEdit* Second;
    bool Active = false;
};

TEST(NumEdit, AClickOrATabIntoTheFieldSelectsItSoTypingReplacesTheValue)
{
    TLocaleGuard guard(German());
    TTwoFields f;
    ASSERT_TRUE(f.Active);
    f.Second->setFocus(Qt::OtherFocusReason);
    // A click into the left part of "0,00".
    QTest::mouseClick(f.First, Qt::LeftButton, {}, QPoint(4, f.First->height() / 2));
    ASSERT_TRUE(f.First->hasFocus());
    QTest::keyClicks(f.First, QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(f.First->Value(), 12);
    QTest::keyClick(f.First, Qt::Key_Tab);
    ASSERT_TRUE(f.Second->hasFocus());
    QTest::keyClicks(f.Second, QStringLiteral("7,5"));
    EXPECT_DOUBLE_EQ(f.Second->Value(), 7.5);
    // A click into a field that has the focus already places the caret.
    QTest::mouseClick(f.Second, Qt::LeftButton, {}, QPoint(f.Second->width() - 4, f.Second->height() / 2));
    EXPECT_FALSE(f.Second->hasSelectedText());
}

TEST(NumEdit, CtrlASelectsAYearForRetyping)
{
    TLocaleGuard guard(German());
    TTwoFields f;
    ASSERT_TRUE(f.Active);
    f.First->SetDecimals(0);
    f.First->SetIntegers(4);
    f.First->SetValue(1972);
    f.First->setFocus(Qt::OtherFocusReason);
    f.First->setCursorPosition(2);
    f.First->deselect();
    QTest::keyClick(f.First, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f.First->selectedText(), QStringLiteral("1972"));
    QTest::keyClicks(f.First, QStringLiteral("1985"));
    EXPECT_DOUBLE_EQ(f.First->Value(), 1985);
}

TEST(NumEdit, BackspaceClearsTheFieldToZero)
{
    TLocaleGuard guard(German());
    environment::TRecordingMessageDialogs dialogs;
    TTwoFields f;
    ASSERT_TRUE(f.Active);
    f.First->SetValue(20);
    f.First->setFocus(Qt::OtherFocusReason);
    f.First->deselect();
    f.First->end(false);
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(f.First, Qt::Key_Backspace);
    EXPECT_DOUBLE_EQ(f.First->Value(), 0);
    EXPECT_TRUE(dialogs.Requests.isEmpty());
    f.Second->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.First->text(), QStringLiteral("0,00"));
}

TEST(NumEdit, TypingThroughTheWidget)
{
    TLocaleGuard guard(German());
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new TNumEdit;
    edit->setObjectName(QStringLiteral("EditValue"));
    auto* next = new TNumEdit;
    next->setObjectName(QStringLiteral("EditNext"));
    layout->addWidget(edit);
    layout->addWidget(next);
    edit->SetDecimals(0);
    edit->SetIntegers(3);
    edit->AutoAdvanceChar = true;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QApplication::processEvents();
    edit->selectAll();
    for (QChar c : QStringLiteral("123")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_1 + (c.unicode() - u'1'), Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &key);
    }
    EXPECT_DOUBLE_EQ(edit->Value(), 123);
    EXPECT_TRUE(next->hasFocus()); // the field was full: the focus moved on
}

TEST(NumEdit, DigitsTypedOverASelectionCountWhatIsLeft)
{
    TLocaleGuard guard(German());
    TTwoFields f;
    ASSERT_TRUE(f.Active);
    f.First->SetDecimals(0);
    f.First->SetIntegers(4);
    f.First->SetThousandSeparate(false);
    f.First->SetValue(1975);
    f.First->setFocus(Qt::OtherFocusReason);
    f.First->setSelection(2, 2); // "75"
    QTest::keyClicks(f.First, QStringLiteral("85"));
    EXPECT_EQ(f.First->text(), QStringLiteral("1985"));
    EXPECT_DOUBLE_EQ(f.First->Value(), 1985);
    // A fifth digit is still refused.
    f.First->end(false);
    QTest::keyClicks(f.First, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(f.First->Value(), 1985);
}

TEST(NumEdit, TypedDigitsStayWithinTheRangeReadersCanWrite)
{
    TLocaleGuard guard(German());
    TTwoFields f;
    ASSERT_TRUE(f.Active);
    f.First->setFocus(Qt::OtherFocusReason);
    f.First->selectAll();
    QTest::keyClicks(f.First, QStringLiteral("999999999999,99"));
    EXPECT_DOUBLE_EQ(f.First->Value(), 999999999999.0);
    EXPECT_NO_THROW(f.First->SetValue(f.First->Value())); // what a page writes back when it shows it again
}

TEST(NumEdit, AStoredValueBeyondTheFieldIsShownCutToIt)
{
    TLocaleGuard guard(German());
    TNumEdit edit;
    edit.SetIntegers(2);
    edit.SetDecimals(2);
    EXPECT_TRUE(edit.ShowStoredValue(99.99));
    EXPECT_EQ(edit.text(), QStringLiteral("99,99"));
    const struct {
        double Stored;
        QString Shown;
    } cases[] = {{100.0, QStringLiteral("99,99")}, {999999999999.99, QStringLiteral("99,99")}, {-1e15, QStringLiteral("-99,99")}};
    for (const auto& c : cases) {
        EXPECT_FALSE(edit.ShowStoredValue(c.Stored)) << c.Stored;
        EXPECT_EQ(edit.text(), c.Shown) << c.Stored;
    }
}

// Pasted text goes through the key filter as if typed: what the field cannot take is refused with
// a message and the old value stays.
TEST(NumEdit, PastedTextPassesTheFilterOrIsRefused)
{
    TLocaleGuard guard(German());
    const struct {
        const char* Clipboard;
        double Value;    // after the paste over the whole text
        bool Refused;
        const char* Message; // part of the message
        int Decimals = 2;
    } cases[] = {
        {"2.500", 5, true, "nur ganze Zahlen", 0}, // not sent to a decimal comma the field refuses
        {"12,5", 12.5, false, ""},
        {" 7 ", 7, false, ""},
        {"98765,4321", 5, true, "höchstens 3 Stellen"},
        {"1,234", 5, true, "höchstens 3 Stellen"},
        {"-12", 5, true, "keine negativen"},
        {"0.350", 5, true, "Tausenderpunkte"},
        {"1.234,5", 5, true, "Tausenderpunkte"},
        {"12abc", 5, true, "keine Zahl"},
    };
    for (const auto& c : cases) {
        environment::TRecordingMessageDialogs dialogs;
        TTwoFields f;
        ASSERT_TRUE(f.Active);
        f.First->SetIntegers(3);
        f.First->SetDecimals(c.Decimals);
        f.First->SetAllowNegative(false);
        f.First->SetValue(5);
        f.First->setFocus(Qt::OtherFocusReason);
        f.First->selectAll();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.Clipboard));
        QTest::keyClick(f.First, Qt::Key_V, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(f.First->Value(), c.Value) << c.Clipboard;
        ASSERT_EQ(dialogs.Requests.size(), c.Refused ? 1 : 0) << c.Clipboard;
        if (c.Refused) {
            EXPECT_TRUE(dialogs.Requests[0].Msg.contains(QString::fromUtf8(c.Message))) << dialogs.Requests[0].Msg.toStdString();
        }
    }
}

TEST(NumEdit, ADroppedTextPassesTheFilterAndTakesThePlaceOfTheValue)
{
    TLocaleGuard guard(German());
    environment::TRecordingMessageDialogs dialogs;
    TTwoFields f;
    ASSERT_TRUE(f.Active);
    f.First->SetIntegers(3);
    f.First->SetDecimals(0);
    f.First->SetAllowNegative(false);
    f.First->SetValue(0);
    f.First->SetBlankWhenZero(true);
    auto drop = [&](const QString& text) {
        QMimeData data;
        data.setText(text);
        const QPoint at(4, f.First->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.First, &enter);
        QDropEvent event(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.First, &event);
        return event.dropAction();
    };
    EXPECT_EQ(drop(QStringLiteral("-12")), Qt::CopyAction);
    EXPECT_DOUBLE_EQ(f.First->Value(), 0);
    ASSERT_EQ(dialogs.Requests.size(), 1);
    drop(QStringLiteral("2.500"));
    EXPECT_DOUBLE_EQ(f.First->Value(), 0);
    EXPECT_EQ(dialogs.Requests.size(), 2);
    drop(QStringLiteral("250"));
    EXPECT_DOUBLE_EQ(f.First->Value(), 250);
    drop(QStringLiteral("17"));
    EXPECT_DOUBLE_EQ(f.First->Value(), 17);
    EXPECT_EQ(dialogs.Requests.size(), 2);
}

// Entering and leaving a field shows its value anew in the other format; that is no change a page
// would store ("only looking changed the project").
TEST(NumEdit, FocusInAndOutWithoutTypingRaisesNoChange)
{
    TLocaleGuard guard(German());
    const struct {
        const char* Name;
        double Value;
        int Integers, Decimals;
        bool Thousands, BlankWhenZero, ZeroPadded;
    } cases[] = {
        {"thousands separators", 1234.5, 12, 2, true, false, false},
        {"same text focused and not", 35, 3, 0, false, true, false},
        {"blank zero", 0, 3, 2, false, true, false},
        {"zero padded", 5, 4, 2, false, false, true},
        {"negative", -12, 3, 0, true, false, false},
    };
    for (const auto& c : cases) {
        TTwoFields f;
        ASSERT_TRUE(f.Active);
        f.First->SetIntegers(c.Integers);
        f.First->SetDecimals(c.Decimals);
        f.First->SetThousandSeparate(c.Thousands);
        f.First->SetBlankWhenZero(c.BlankWhenZero);
        f.First->SetZeroPadded(c.ZeroPadded);
        f.Second->setFocus(Qt::OtherFocusReason);
        f.First->SetValue(c.Value);
        const QString shown = f.First->text();
        int changes = 0;
        QObject::connect(f.First, &TNumEdit::Changed, [&] { ++changes; });
        QTest::mouseClick(f.First, Qt::LeftButton, {}, QPoint(4, f.First->height() / 2));
        ASSERT_TRUE(f.First->hasFocus()) << c.Name;
        QTest::keyClick(f.First, Qt::Key_Tab);
        ASSERT_TRUE(f.Second->hasFocus()) << c.Name;
        EXPECT_EQ(changes, 0) << c.Name;
        EXPECT_EQ(f.First->text(), shown) << c.Name;
        EXPECT_DOUBLE_EQ(f.First->Value(), c.Value) << c.Name;

        // What is typed is a change, as before.
        QTest::keyClick(f.Second, Qt::Key_Backtab);
        ASSERT_TRUE(f.First->hasFocus()) << c.Name;
        QTest::keyClicks(f.First, QStringLiteral("7"));
        EXPECT_DOUBLE_EQ(f.First->Value(), 7) << c.Name;
        EXPECT_GT(changes, 0) << c.Name;
    }
}

// A separator the field cannot take, typed: refused with a hint the user sees, and the digits typed
// after it are refused with it, so that the value never becomes ten times what was typed.
TEST(NumEdit, ASeparatorTheFieldCannotTakeIsShownRefusedAndTheDigitsAfterItAreNotJoinedOn)
{
    TLocaleGuard guard(German());
    const struct {
        const char* Typed;
        int Decimals;
        double Value;        // after the typing
        const char* Hint;    // part of the hint
    } cases[] = {
        {"12,5", 0, 12, "\"12,\" passt nicht in dieses Feld: es nimmt nur ganze Zahlen mit höchstens 3 Stellen auf."},
        {"35,55", 0, 35, "nur ganze Zahlen"},
        {"1.5", 2, 1, "\"1.\" ist keine gültige Zahl"},
        // A whole-number field's hint for a point or comma names whole numbers, never the decimal
        // comma it refuses as well.
        {"2.500", 0, 2, "\"2.\" passt nicht in dieses Feld: es nimmt nur ganze Zahlen"},
        {"12,5.3", 0, 12, "\"12.\" passt nicht in dieses Feld: es nimmt nur ganze Zahlen"},
        {"1,21,4", 3, 1.21, "schon ein Komma"}, // a second comma: the 4 once joined on as 1,214
    };
    for (const auto& c : cases) {
        environment::TRecordingMessageDialogs dialogs;
        TTwoFields f;
        ASSERT_TRUE(f.Active);
        f.First->SetIntegers(3);
        f.First->SetDecimals(c.Decimals);
        f.Second->setFocus(Qt::TabFocusReason);
        f.First->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f.First, QString::fromUtf8(c.Typed));
        EXPECT_DOUBLE_EQ(f.First->Value(), c.Value) << c.Typed;
        const QLabel* hint = f.First->Hint();
        ASSERT_NE(hint, nullptr) << c.Typed;
        EXPECT_TRUE(hint->isVisible()) << c.Typed;
        EXPECT_TRUE(hint->text().contains(QString::fromUtf8(c.Hint))) << hint->text().toStdString();
        if (c.Decimals == 0) {
            EXPECT_FALSE(hint->text().contains(QStringLiteral("Komma"))) << hint->text().toStdString();
        }
        EXPECT_TRUE(dialogs.Requests.isEmpty()) << c.Typed; // typing goes on without a dialog

        // The next key other than a digit ends the refusal: digits are typed again, and the hint
        // stays until the field is left, so that a user typing at speed still reads it.
        const double appended = German().toDouble(f.First->text() + QStringLiteral("1"));
        QTest::keyClick(f.First, Qt::Key_End);
        QTest::keyClicks(f.First, QStringLiteral("1"));
        EXPECT_DOUBLE_EQ(f.First->Value(), appended) << c.Typed;
        EXPECT_GT(f.First->Value(), c.Value) << c.Typed;
        EXPECT_TRUE(hint->isVisible()) << c.Typed;
        QTest::keyClick(f.First, Qt::Key_Tab);
        EXPECT_FALSE(hint->isVisible()) << c.Typed;
    }
}

// Any refused key, not only a separator, takes the keys typed after it with it: a letter ("1e3"
// never 13), a digit beyond the places (typed on, "1234,5" never 123,5), a letter amid a number
// ("12x7" never 127). Its hint stays; a letter typed on is told itself.
TEST(NumEdit, AnyRefusedKeyTakesTheKeysTypedAfterItWithIt)
{
    TLocaleGuard guard(German());
    const struct {
        const char* Typed;
        int Integers, Decimals;
        double Value;
        const char* Hint; // part of the hint afterwards
    } cases[] = {
        {"1e3", 3, 2, 1, "\"e\" wurde nicht übernommen"},
        {"1234,5", 3, 2, 123, "höchstens 3 Stellen vor"},
        {"12x7", 3, 0, 12, "\"x\" wurde nicht übernommen"},
        {"5e-3", 3, 2, 5, "\"e\" wurde nicht übernommen"}, // the minus would make it -5
        {"2ab", 3, 0, 2, "\"b\" wurde nicht übernommen"},   // a letter typed on is told itself
    };
    for (const auto& c : cases) {
        environment::TRecordingMessageDialogs dialogs;
        TTwoFields f;
        ASSERT_TRUE(f.Active);
        f.First->SetIntegers(c.Integers);
        f.First->SetDecimals(c.Decimals);
        f.First->SetThousandSeparate(false);
        f.Second->setFocus(Qt::TabFocusReason);
        f.First->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f.First, QString::fromLatin1(c.Typed));
        EXPECT_DOUBLE_EQ(f.First->Value(), c.Value) << c.Typed;
        ASSERT_NE(f.First->Hint(), nullptr) << c.Typed;
        EXPECT_TRUE(f.First->Hint()->isVisible()) << c.Typed;
        EXPECT_TRUE(f.First->Hint()->text().contains(QString::fromUtf8(c.Hint))) << c.Typed << ": " << f.First->Hint()->text().toStdString();
        // Backspace ends the refusal: the digits type again.
        QTest::keyClick(f.First, Qt::Key_Backspace);
        QTest::keyClicks(f.First, QStringLiteral("7"));
        EXPECT_TRUE(f.First->text().startsWith(QString::number(c.Value).chopped(1) + QLatin1Char('7'))) << c.Typed << ": " << f.First->text().toStdString();
        EXPECT_TRUE(dialogs.Requests.isEmpty()) << c.Typed;
    }
}

// A minus in a field that takes no negative number: refused and told, and the number typed after
// it goes with it ("-1,5" never became 1,5), also typed over the selected value.
TEST(NumEdit, ARefusedMinusTakesTheRestOfTheNumberWithIt)
{
    TLocaleGuard guard(German());
    for (const char* before : {"", "7,25"}) {
        environment::TRecordingMessageDialogs dialogs;
        TTwoFields f;
        ASSERT_TRUE(f.Active);
        f.First->SetAllowNegative(false);
        f.First->SetValue(German().toDouble(QLatin1String(*before ? before : "0")));
        f.Second->setFocus(Qt::TabFocusReason);
        f.First->setFocus(Qt::TabFocusReason); // selects the value
        const double value = f.First->Value();
        QTest::keyClicks(f.First, QStringLiteral("-1,5"));
        EXPECT_DOUBLE_EQ(f.First->Value(), value) << before;
        ASSERT_NE(f.First->Hint(), nullptr) << before;
        EXPECT_TRUE(f.First->Hint()->text().contains(QStringLiteral("negativen"))) << f.First->Hint()->text().toStdString();
        EXPECT_TRUE(dialogs.Requests.isEmpty()) << before;
        // Another key ends the refusal.
        QTest::keyClick(f.First, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.First, QStringLiteral("3"));
        EXPECT_DOUBLE_EQ(f.First->Value(), 3.0) << before;
    }
}

TEST(NumEdit, TheRefusalHintGoesWhenTheFocusLeaves)
{
    TLocaleGuard guard(German());
    TTwoFields f;
    ASSERT_TRUE(f.Active);
    f.First->SetDecimals(0);
    f.Second->setFocus(Qt::TabFocusReason);
    f.First->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.First, QStringLiteral("4,"));
    ASSERT_NE(f.First->Hint(), nullptr);
    EXPECT_TRUE(f.First->Hint()->isVisible());
    QTest::keyClick(f.First, Qt::Key_Tab);
    EXPECT_FALSE(f.First->Hint()->isVisible());
    QTest::keyClick(f.Second, Qt::Key_Backtab);
    QTest::keyClick(f.First, Qt::Key_End);
    QTest::keyClicks(f.First, QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(f.First->Value(), 45); // a new typing: the refused part is over
}

// Every key the field refuses, and every value its range sets to another, is told below the field
// while the focus stays there; the value is what the field's rule makes of the typing.
TEST(NumEdit, EveryRefusalAndClampOfTypingIsShownUntilTheFieldIsLeft)
{
    TLocaleGuard guard(German());
    const struct {
        const char* Name;
        int Integers, Decimals;
        double Max;       // the range's highest (0: none)
        double TypedMax;  // the highest typed value (0: none)
        const char* Typed;
        const char* Text; // the field's text afterwards
        const char* Hint; // part of the hint
    } cases[] = {
        {"letters over the value", 3, 0, 0, 0, "abc", "12", "\"c\" wurde nicht übernommen: dieses Feld nimmt nur Ziffern"},
        {"a second comma", 3, 2, 0, 0, "1,5,", "1,5", "die Zahl hat schon ein Komma"},
        // The comma and decimals after the refused digits go with them: "99,99" was not typed either.
        {"digits beyond the places", 2, 2, 0, 0, "999999999999,99", "99", "höchstens 2 Stellen vor"},
        {"a minus the field does not take", 3, 0, 0, 0, "-5", "12", "keine negativen Zahlen"}, // the 5 goes with it
        {"a digit beyond the highest typed", 5, 0, 0, 32767, "99999", "9999", "\"99999\" ist zu groß: dieses Feld nimmt höchstens 32767"},
        {"a value beyond the range", 5, 0, 1000, 0, "10000", "1000", "\"10000\" liegt außerhalb des Bereichs dieses Feldes und wurde auf 1000 gesetzt"},
        // Digits typed on after the cut would join the cut value ("10009"): refused, and the hint quotes them.
        {"digits typed on after the range's cut", 5, 0, 1000, 0, "15009", "1000", "\"15009\" liegt außerhalb des Bereichs dieses Feldes und wurde auf 1000 gesetzt"},
    };
    for (const auto& c : cases) {
        environment::TRecordingMessageDialogs dialogs;
        TTwoFields f;
        ASSERT_TRUE(f.Active);
        f.First->SetIntegers(c.Integers);
        f.First->SetDecimals(c.Decimals);
        f.First->SetAllowNegative(false);
        f.First->SetThousandSeparate(false);
        f.First->Model().TypedMax = c.TypedMax;
        if (c.Max > 0) {
            f.First->Model().Limits = vtMinMax;
            f.First->Model().MaxValue = c.Max;
        }
        f.First->SetValue(12);
        f.Second->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.Second, Qt::Key_Backtab); // the whole value is selected, as after a click
        ASSERT_TRUE(f.First->hasFocus()) << c.Name;
        QTest::keyClicks(f.First, QString::fromUtf8(c.Typed));
        EXPECT_EQ(f.First->text(), QString::fromUtf8(c.Text)) << c.Name;
        const QLabel* hint = f.First->Hint();
        ASSERT_NE(hint, nullptr) << c.Name;
        EXPECT_TRUE(hint->isVisible()) << c.Name;
        EXPECT_TRUE(hint->text().contains(QString::fromUtf8(c.Hint))) << c.Name << ": " << hint->text().toStdString();
        // Enter and the cursor keys leave it standing; leaving the field ends it.
        QTest::keyClick(f.First, Qt::Key_Return);
        QTest::keyClick(f.First, Qt::Key_Left);
        EXPECT_TRUE(hint->isVisible()) << c.Name;
        QTest::keyClick(f.First, Qt::Key_Tab);
        EXPECT_FALSE(hint->isVisible()) << c.Name;
        EXPECT_TRUE(dialogs.Requests.isEmpty()) << c.Name; // typing goes on without a dialog
    }
}

// The number edit's hint is the one every field shows: kept whole on the screen at its right and
// bottom edge, never over the field.
TEST(NumEditHint, StaysWholeOnTheScreenAtItsEdges)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QPoint at : {QPoint(room.right() - 60, room.top() + 40), QPoint(room.left() + 40, room.bottom() - 30)}) {
        TNumEdit edit;
        edit.SetIntegers(3);
        edit.SetDecimals(0);
        edit.setFixedSize(50, 22);
        edit.move(at);
        edit.show();
        QApplication::setActiveWindow(&edit);
        edit.setFocus();
        QTest::keyClicks(&edit, QStringLiteral("x"));
        const QLabel* hint = edit.Hint();
        ASSERT_TRUE(hint && hint->isVisible());
        EXPECT_TRUE(room.contains(hint->frameGeometry())) << at.x() << ',' << at.y();
        EXPECT_FALSE(hint->frameGeometry().intersects(QRect(edit.mapToGlobal(QPoint(0, 0)), edit.size())));
    }
}

// The zero of an empty value as the field shows it is no part of the number the user types: a digit,
// comma or minus takes its place wherever the caret stands. Typed zeros are part of the number.
TEST(NumEdit, TheZeroShownForAnEmptyValueGivesWayToTheTyping)
{
    TLocaleGuard guard(German());
    const struct {
        const char* Name;
        QString Text;
        int Caret;
        bool ZeroShown;
        bool AllowNegative;
        QChar Char;
        QString TextBefore; // what the typed character is put into (at its end)
        bool Typed;
    } cases[] = {
        {"digit before the zero", QStringLiteral("0,00"), 0, true, true, u'1', QString(), true},
        {"digit in the decimals", QStringLiteral("0,00"), 4, true, true, u'5', QString(), true},
        {"comma before the zero", QStringLiteral("0,00"), 0, true, true, u',', QStringLiteral("0"), true},
        {"minus", QStringLiteral("0,00"), 1, true, true, u'-', QString(), true},
        {"minus the field does not take", QStringLiteral("0,00"), 0, true, false, u'-', QStringLiteral("0,00"), false},
        {"letter", QStringLiteral("0,00"), 0, true, true, u'a', QStringLiteral("0,00"), false},
        {"typed zero", QStringLiteral("0,00"), 0, false, true, u'1', QStringLiteral("0,00"), true},
    };
    for (const auto& c : cases) {
        TNumEditModel m;
        m.SetIntegers(4);
        m.SetAllowNegative(c.AllowNegative);
        TEditState s{c.Text, c.Caret, c.Caret, 0, c.ZeroShown};
        const TNumKeyResult r = m.FilterChar(c.Char, s, false);
        EXPECT_EQ(s.Text, c.TextBefore) << c.Name;
        EXPECT_EQ(!r.Char.isNull(), c.Typed) << c.Name;
        if (c.Typed && c.ZeroShown) {
            EXPECT_EQ(s.Caret, s.Text.size()) << c.Name;
        }
    }
}

// A room's new floor area, as a user types it: Tab into the field selects "0,00", a click into it
// puts the caret before the zero, and "12,4" is typed: 12,4 is stored, with no hint. Into a value
// the user typed, a comma before digits of the integers is refused and told, and the digits after
// it with it: the field keeps what it showed, and no number the user did not type is stored.
TEST(NumEdit, TypingAfterAClickIntoAFieldStoresOnlyTheNumberTyped)
{
    TLocaleGuard guard(German());
    const struct {
        const char* Name;
        double Value;     // before
        int Caret;        // where the click put the caret (from the left)
        const char* Typed;
        double Stored;
        const char* Shown;
        const char* Hint; // part of it; empty: none
    } cases[] = {
        {"zero, click before it", 0, 0, "12,4", 12.4, "12,40", ""},
        {"zero, click into its decimals", 0, 4, "12,4", 12.4, "12,40", ""},
        {"zero, a minus", 0, 0, "-3,5", -3.5, "-3,50", ""},
        {"120, click behind 12", 120, 2, ",4", 120, "120,00", "schon ein Komma"},
        {"120, click before its comma", 120, 3, ",4", 120, "120,00", "passt nicht in dieses Feld"}, // its decimals are full
    };
    for (const auto& c : cases) {
        environment::TRecordingMessageDialogs dialogs;
        TTwoFields f;
        ASSERT_TRUE(f.Active);
        f.First->SetIntegers(4);
        f.First->SetValue(c.Value);
        f.Second->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.Second, Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_TRUE(f.First->hasFocus()) << c.Name;
        ASSERT_TRUE(f.First->hasSelectedText()) << c.Name;
        // The click into the field that has the focus: the caret where the user clicked.
        QPoint at(0, f.First->height() / 2);
        while (at.x() < f.First->width() && f.First->cursorPositionAt(at) != c.Caret)
            at.rx() += 1;
        f.First->setSelection(0, static_cast<int>(f.First->text().size()));
        QTest::mouseClick(f.First, Qt::LeftButton, {}, at);
        ASSERT_FALSE(f.First->hasSelectedText()) << c.Name;
        ASSERT_EQ(f.First->cursorPosition(), c.Caret) << c.Name;
        QTest::keyClicks(f.First, QString::fromUtf8(c.Typed));
        EXPECT_DOUBLE_EQ(f.First->Value(), c.Stored) << c.Name;
        const QLabel* hint = f.First->Hint();
        if (*c.Hint) {
            ASSERT_NE(hint, nullptr) << c.Name;
            EXPECT_TRUE(hint->isVisible()) << c.Name;
            EXPECT_TRUE(hint->text().contains(QString::fromUtf8(c.Hint))) << hint->text().toStdString();
        } else {
            EXPECT_TRUE(!hint || !hint->isVisible()) << c.Name << ": " << hint->text().toStdString();
        }
        QTest::keyClick(f.First, Qt::Key_Tab);
        EXPECT_EQ(f.First->text(), QString::fromUtf8(c.Shown)) << c.Name;
        EXPECT_TRUE(dialogs.Requests.isEmpty()) << c.Name;
    }
}
