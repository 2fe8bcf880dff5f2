// The preview's rich-text tool bar: shown for a focused rich-text field, its buttons format the
// selection, the formatted field is stored and printed; dot-matrix printers get no bar and may
// drop the formatting of pasted text; F2 and the caret position.

#include "PrintTestSupport.h"

#include "FieldEditors.h"
#include "RichTextBox.h"
#include "RichTextToolBar.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>

using namespace print;
using printtest::TPrintTest;

namespace {

// Fixture for tests that work on a live preview: WithFocusedField records a page, opens the
// preview and hands the focused editor to the test. The widgets belong to that preview, so tests
// copy what they need into locals and check those after the call.
class RichToolBarTest : public TPrintTest {
protected:
    void TearDown() override
    {
        // Editing a field can leave the page marked as modified, and this mark is shared by the
        // whole program; left set, it would reach the next test.
        PageModifiedFlag() = false;
        RichTextState() = TRichTextState();
        TPrintTest::TearDown();
    }

    /// Records a page with one rich-text field and runs Body on the preview in edit mode with the
    /// field focused.
    void WithFocusedField(const QString& html, const std::function<void(TFormStdDruck&, QTextEdit&)>& body)
    {
        // A rich-text field takes two lines that both carry its text: the first describes the
        // editor by position, width and height, the second the printed box by its corners, with
        // negative heights. Tests read them back as stored[0] and stored[1].
        const QStringList page = {
            QStringLiteral("PaintEdtRE   20   30  300  100          ") + html,
            QStringLiteral("RTFText      20  -30  310 -130") + html,
        };
        RecordPreviewJob({[page] {
                             EditableFieldsFlag() = true;
                             DataModulePrntCopy()->PageList << page;
                         }},
                         false, [&](TFormStdDruck& preview) {
                             // The preview is shown and its events are handled first, because
                             // visibility and keyboard focus need a window that is really on the
                             // screen.
                             preview.resize(900, 700);
                             preview.show();
                             QApplication::processEvents();
                             preview.Zoom = 1000;
                             // The button switches the edit mode, so clicking it again leaves that
                             // mode. The editor is looked up only after this click.
                             preview.findChild<QToolButton*>(QStringLiteral("SBtnEditModus"))->click();
                             auto* rich = preview.findChild<QTextEdit*>(QStringLiteral("RichEd1"));
                             // A failed check leaves only this callback and the body never runs.
                             // The tests therefore start their locals with values that would fail
                             // later.
                             ASSERT_NE(rich, nullptr);
                             // A widget gets the focus only in an active window, so the window is
                             // activated first and the events are handled before the body starts.
                             preview.activateWindow();
                             rich->setFocus();
                             QApplication::processEvents();
                             body(preview, *rich);
                         });
    }

    static QToolButton* Button(TFormStdDruck& preview, const char* name)
    {
        return preview.findChild<QToolButton*>(QLatin1String(name));
    }
};

TEST_F(RichToolBarTest, TheBarFormatsTheSelectionAndTheFieldPrintsWithItsFormatting)
{
    QStringList stored;
    // Both flags start with the opposite of what is expected, so a body that did not run cannot
    // pass.
    bool shownWhileEditing = false;
    bool shownAfterEditing = true;
    WithFocusedField(QStringLiteral("abc def"), [&](TFormStdDruck& preview, QTextEdit& rich) {
        auto* bar = preview.findChild<QWidget*>(QStringLiteral("pnlSchriftFormat"));
        ASSERT_NE(bar, nullptr);
        shownWhileEditing = bar->isVisible();
        QTextCursor cursor = rich.textCursor();
        // The first call sets the anchor, the second extends the selection to "abc". The editor
        // hands out a copy of its cursor, so the selection takes effect only once it is set back.
        cursor.setPosition(0);
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        rich.setTextCursor(cursor);
        Button(preview, "tbtnFett")->click();
        Button(preview, "tbtnZentriert")->click();
        preview.findChild<QSpinBox*>(QStringLiteral("nedtSchriftGroesse"))->setValue(14);
        // The buttons follow the selection.
        cursor.setPosition(1);
        rich.setTextCursor(cursor);
        EXPECT_TRUE(Button(preview, "tbtnFett")->isChecked());
        EXPECT_TRUE(Button(preview, "tbtnZentriert")->isChecked());
        EXPECT_FALSE(Button(preview, "tbtnLinksBuendig")->isChecked());
        EXPECT_EQ(preview.findChild<QSpinBox*>(QStringLiteral("nedtSchriftGroesse"))->value(), 14);
        // Position 5 lies in "def", outside the bold part. Alignment belongs to the whole
        // paragraph, so only the bold button can change here.
        cursor.setPosition(5);
        rich.setTextCursor(cursor);
        EXPECT_FALSE(Button(preview, "tbtnFett")->isChecked());

        // Edit mode is left before the page is loaded and printed, so that both are looked at with
        // the editing finished.
        preview.findChild<QToolButton*>(QStringLiteral("SBtnEditModus"))->click();
        shownAfterEditing = bar->isVisible();
        QString text;
        PrntCopyLoadPage(1, true, text);
        stored = SplitPageText(text);
        Device.Answer = TPrintRange{1, 1, 1, 1, 1, false, {}};
        preview.DruckerAusgabe();
    });
    EXPECT_TRUE(shownWhileEditing);
    EXPECT_FALSE(shownAfterEditing);
    ASSERT_EQ(stored.size(), 2);
    // The formatting is looked for in the line of the printed box, written as Qt's HTML export
    // writes it: weight and size as styles, the alignment as an attribute of the paragraph.
    EXPECT_TRUE(stored[1].contains(QStringLiteral("font-weight:700"))) << stored[1].toStdString();
    EXPECT_TRUE(stored[1].contains(QStringLiteral("font-size:14pt"))) << stored[1].toStdString();
    EXPECT_TRUE(stored[1].contains(QStringLiteral("align=\"center\""))) << stored[1].toStdString();
    const auto pages = Device.AllPages();
    ASSERT_EQ(pages.size(), 1u);
    const QStringList printed = pages[0]->LinesStartingWith(QStringLiteral("RichText"));
    ASSERT_EQ(printed.size(), 1);
    // The printed range counts characters and not markup: "abc def" has 7, however much formatting
    // surrounds it.
    EXPECT_TRUE(printed[0].endsWith(QStringLiteral(" 0-7 \"abc def\""))) << printed[0].toStdString();
}

TEST_F(RichToolBarTest, OnADotMatrixPrinterTheBarStaysHiddenAndPastedFormattingMayGo)
{
    struct TCase {
        const char* what;
        environment::TModalResult answer;
        bool boldAfter;
    };
    for (const TCase& c : {TCase{"yes drops the formatting", environment::TModalResult::Yes, false},
                           TCase{"no keeps it", environment::TModalResult::No, true}}) {
        // The printer has to be set before the preview is opened, as the bar's visibility is read
        // as soon as the body starts.
        Device.DefaultPrinter = QStringLiteral("Epson FX-890");
        Dialogs.Requests.clear();
        // Exactly one answer is prepared per round and the old requests are cleared, so the count
        // below covers this round only.
        Dialogs.Answers = {{c.answer, false}};
        bool barShown = true;
        // Starts as the opposite of the expected value, for the case that the body is not reached.
        bool bold = !c.boldAfter;
        QString plain;
        WithFocusedField(QString(), [&](TFormStdDruck& preview, QTextEdit& rich) {
            barShown = preview.findChild<QWidget*>(QStringLiteral("pnlSchriftFormat"))->isVisible();
            // The clipboard takes ownership of the data, so it is not deleted here. It offers HTML
            // and plain text together, as a word processor would.
            auto* data = new QMimeData;
            data->setHtml(QStringLiteral("<b>fett</b>"));
            data->setText(QStringLiteral("fett"));
            QApplication::clipboard()->setMimeData(data);
            rich.setFont(QFont(preview.UserFont));
            // The text is pasted with the key and not by calling the editor's paste, so the whole
            // path of a user's input is run, including the question.
            QTest::keyClick(&rich, Qt::Key_V, Qt::ControlModifier);
            plain = rich.toPlainText();
            QTextCursor cursor(rich.document());
            cursor.setPosition(2);
            bold = cursor.charFormat().fontWeight() > QFont::Normal;
        });
        EXPECT_FALSE(barShown) << c.what;
        ASSERT_EQ(Dialogs.Requests.size(), 1) << c.what;
        EXPECT_TRUE(Dialogs.Requests[0].Msg.startsWith(QStringLiteral("Der eingefügte Text enthält Formatierungen")))
            << Dialogs.Requests[0].Msg.toStdString();
        // Either answer keeps the words; the choice concerns their formatting alone.
        EXPECT_EQ(plain, QStringLiteral("fett")) << c.what;
        EXPECT_EQ(bold, c.boldAfter) << c.what;
    }
}

TEST_F(RichToolBarTest, FormattingThatADotMatrixPrinterCannotPrint)
{
    struct TCase {
        const char* what;
        QString html;
        bool dotMatrix;
        bool expected;
    };
    // A paragraph in the default font and size counts as plain; each following case adds one kind
    // of formatting. The last case repeats the bold text with another printer and must report
    // nothing.
    const std::vector<TCase> cases = {
        {"plain text in the user font", QStringLiteral("<p>eins zwei</p>"), true, false},
        {"bold", QStringLiteral("<p>eins <b>zwei</b></p>"), true, true},
        {"italic", QStringLiteral("<p><i>eins</i></p>"), true, true},
        {"underlined", QStringLiteral("<p><u>eins</u></p>"), true, true},
        {"centred", QStringLiteral("<p align=\"center\">eins</p>"), true, true},
        {"bullets", QStringLiteral("<ul><li>eins</li></ul>"), true, true},
        {"a second size", QStringLiteral("<p>eins <span style=\"font-size:20pt\">zwei</span></p>"), true, true},
        {"another font", QStringLiteral("<p><span style=\"font-family:Courier\">eins</span></p>"), true, true},
        {"any printer but a dot-matrix one", QStringLiteral("<p>eins <b>zwei</b></p>"), false, false},
    };
    for (const TCase& c : cases) {
        // Only the name of the default printer changes between the cases, so the name decides
        // whether it counts as a dot-matrix printer.
        Device.DefaultPrinter = c.dotMatrix ? QStringLiteral("OKI ML 320") : QStringLiteral("Laser");
        QTextEdit field;
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(10);
        // The default font is set before the HTML is loaded, so unmarked text takes Arial at 10
        // points, the font the check is called with; 20 points and Courier then stand out against
        // it.
        field.document()->setDefaultFont(font);
        field.setHtml(c.html);
        EXPECT_EQ(HasRichFormatting(field, QStringLiteral("Arial")), c.expected) << c.what;
    }
}

TEST_F(RichToolBarTest, StrippingLeavesPlainLeftAlignedTextOnTheClipboard)
{
    Device.DefaultPrinter = QStringLiteral("OKI ML 320");
    QTextEdit field;
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    field.setFont(font);
    field.document()->setDefaultFont(font);
    field.setHtml(QStringLiteral("<ul><li><b>eins</b></li></ul><p align=\"right\"><i>zwei</i></p>"));
    // The check must report formatting before the stripping; otherwise its negative answer
    // afterwards would prove nothing.
    ASSERT_TRUE(HasRichFormatting(field, QStringLiteral("Arial")));
    StripRichFormatting(field, QStringLiteral("Arial"));
    EXPECT_FALSE(HasRichFormatting(field, QStringLiteral("Arial")));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("eins\nzwei"));
    EXPECT_FALSE(field.textCursor().hasSelection());
    // Belonging to a list is a property of the paragraph and does not show in the plain text, so
    // every paragraph is looked at for a leftover bullet.
    for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next())
        EXPECT_EQ(block.textList(), nullptr);
}

TEST_F(RichToolBarTest, F2RemembersTheCaretAndTheStatusBarShowsLineAndColumn)
{
    QString status;
    int remembered = -1;
    WithFocusedField(QStringLiteral("<p>abc</p><p>defgh</p>"), [&](TFormStdDruck& preview, QTextEdit& rich) {
        QTextCursor cursor = rich.textCursor();
        // "abc" takes positions 0 to 2, the paragraph break 3, and "defgh" starts at 4. Position 6
        // is therefore two characters into the second line, and columns count from 1, which gives
        // 3.
        cursor.setPosition(6); // "de|fgh": line 2, column 3
        rich.setTextCursor(cursor);
        QTest::keyClick(&rich, Qt::Key_F2);
        remembered = RememberedCaretPosition();
        // The label belongs to the preview, so its text is copied while the preview still exists.
        status = preview.findChild<QLabel*>(QStringLiteral("StatusBar1_0"))->text();
    });
    EXPECT_EQ(remembered, 6);
    EXPECT_EQ(status, QStringLiteral("Zeile 2, Spalte 3"));
}

} // namespace

namespace {

TEST(RichFieldMouse, ZonesCursorsAndDraggedBounds)
{
    const QSize size(100, 50);
    struct TCase {
        QPoint at;
        TFieldZone zone;
        Qt::CursorShape cursor;
        QRect dragged; // bounds (10, 20, 100 x 50) dragged by (5, 7)
    };
    // Dragging by (5, 7) moves only the edges of the zone. At the top, the edge goes from 20 to 27
    // and the height from 50 to 43, so the lower edge stays; at the right the width grows from 100
    // to 105; inside, the whole field moves. The points at 95 of 100 and 45 of 50 also show that
    // the border is at least five pixels deep there.
    const std::vector<TCase> cases = {
        {{50, 25}, TFieldZone::Inner, Qt::IBeamCursor, QRect(15, 27, 100, 50)},
        {{50, 2}, TFieldZone::Top, Qt::SizeVerCursor, QRect(10, 27, 100, 43)},
        {{50, 45}, TFieldZone::Bottom, Qt::SizeVerCursor, QRect(10, 20, 100, 57)},
        {{3, 25}, TFieldZone::Left, Qt::SizeHorCursor, QRect(15, 20, 95, 50)},
        {{95, 25}, TFieldZone::Right, Qt::SizeHorCursor, QRect(10, 20, 105, 50)},
        {{1, 1}, TFieldZone::TopLeft, Qt::SizeFDiagCursor, QRect(15, 27, 95, 43)},
        {{99, 1}, TFieldZone::TopRight, Qt::SizeBDiagCursor, QRect(10, 27, 105, 43)},
        {{1, 49}, TFieldZone::BottomLeft, Qt::SizeBDiagCursor, QRect(15, 20, 95, 57)},
        {{99, 49}, TFieldZone::BottomRight, Qt::SizeFDiagCursor, QRect(10, 20, 105, 57)},
    };
    for (const TCase& c : cases) {
        // The zone found here feeds the two checks below, so a wrong zone usually makes all three
        // fail; look at the first one then.
        const TFieldZone zone = FieldZone(size, c.at);
        EXPECT_EQ(zone, c.zone) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(ZoneCursor(zone), c.cursor) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(DraggedBounds(QRect(10, 20, 100, 50), zone, QPoint(5, 7)), c.dragged) << c.at.x() << "," << c.at.y();
    }
    // A field never shrinks below 16 pixels.
    EXPECT_EQ(DraggedBounds(QRect(10, 20, 100, 50), TFieldZone::BottomRight, QPoint(-200, -200)), QRect(10, 20, 16, 16));
}

} // namespace

TEST_F(RichToolBarTest, DraggingTheRightBorderWidensTheFieldThatIsStored)
{
    QRect before, after;
    QStringList stored;
    double factor = 1.0; // pixels per stored field unit
    WithFocusedField(QStringLiteral("abc"), [&](TFormStdDruck& preview, QTextEdit& rich) {
        before = rich.geometry();
        QWidget* viewport = rich.viewport();
        // The mouse events of a text editor arrive at its viewport, which can lie inset within the
        // field, so points given on the field are converted first. In a move event Qt names no
        // single button; the held ones are in the set of buttons.
        auto send = [&](QEvent::Type type, const QPoint& onField, Qt::MouseButtons buttons) {
            const QPoint local = viewport->mapFrom(&rich, onField);
            QMouseEvent event(type, QPointF(local), QPointF(viewport->mapToGlobal(local)),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        };
        // Three pixels from the edge is inside the right border zone. The point is worked out once
        // before the press and stays valid, because dragging this border leaves the field's upper
        // left corner where it is.
        const QPoint border(rich.width() - 3, rich.height() / 2);
        send(QEvent::MouseButtonPress, border, Qt::LeftButton);
        send(QEvent::MouseMove, border + QPoint(40, 0), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, border + QPoint(40, 0), Qt::NoButton);
        after = rich.geometry();
        // The factor is read while the preview exists, since it depends on that preview and its
        // zoom.
        factor = TFieldEditors::RichFieldFactor(preview) / preview.Zoom;
        preview.findChild<QToolButton*>(QStringLiteral("SBtnEditModus"))->click();
        QString text;
        PrntCopyLoadPage(1, true, text);
        stored = SplitPageText(text);
    });
    EXPECT_EQ(after, before.adjusted(0, 0, 40, 0));
    // In the editor's line the width stands in characters 20 to 24, after a key of ten characters
    // and two numbers of five.
    ASSERT_EQ(stored.size(), 2);
    // Stored in field units, the width comes back as the dragged width (to within one unit).
    EXPECT_NEAR(stored[0].mid(20, 5).trimmed().toInt() * factor, after.width(), factor) << stored[0].toStdString();
}

TEST_F(RichToolBarTest, TheFieldsPopupMenuDeletesTheFocusedField)
{
    // The placeholder text makes the final check fail if the page was never read, as an empty list
    // is a valid outcome there.
    QStringList stored = {QStringLiteral("not read")};
    size_t fieldsLeft = 1;
    WithFocusedField(QStringLiteral("weg damit"), [&](TFormStdDruck& preview, QTextEdit& rich) {
        ASSERT_EQ(rich.contextMenuPolicy(), Qt::CustomContextMenu);
        auto* menu = preview.findChild<QMenu*>(QStringLiteral("PopupMenuRichEd"));
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Textfeld löschen"));
        // The entry is triggered directly, because opening the popup would wait for a user. The
        // body does not use the editor after this, since its field is gone.
        menu->actions()[0]->trigger();
        fieldsLeft = preview.FieldEditors().RichEdits.size();
        QString text;
        // The page is loaded while edit mode is still on, so the deletion has to reach the stored
        // page at once, for the editor's line and the printed box alike.
        PrntCopyLoadPage(1, true, text);
        stored = SplitPageText(text);
    });
    EXPECT_EQ(fieldsLeft, 0u);
    EXPECT_TRUE(stored.isEmpty() || stored == QStringList{QString()}) << stored.join(QLatin1Char('|')).toStdString();
}
