// Editable fields of the preview: edit mode, storing typed texts into the page, undo of one field
// and the running change of a named field over all pages.

#include "PrintTestSupport.h"

#include "FieldEditors.h"
#include "FumDlgs.h"
#include "RichTextBox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using namespace print;
using printtest::TPrintTest;

namespace {

/// "PaintEdt" + kind, the four coordinates in "%5d" form, the field name (10 characters), text.
QString FieldLine(const char* kind, const QString& coords, const QString& name, const QString& text)
{
    // With a kind of two characters the text starts at column 40: 8 + 2 for the keyword, 20 for
    // the coordinates, 10 for the name. leftJustified pads but does not cut, so a name longer than
    // ten characters would push the text to the right.
    return QStringLiteral("PaintEdt") + QLatin1String(kind) + coords + name.leftJustified(10, QLatin1Char(' ')) + text;
}

// Four numbers of five characters each: X1 200, Y1 -300, X2 700, Y2 -360, in 0.1 mm with y
// negative downwards. That makes a field 500 wide and 60 high.
const QString Box = QStringLiteral("  200 -300  700 -360");

// The tests share one path: Pages turns lists of page lines into page functions, RecordPreviewJob
// runs them and calls back with the preview, the callback works the editors, and StoredPage shows
// what reached the page store. Results needed after the job are copied into locals of the test,
// because an ASSERT inside the callback leaves only the callback, not the test.
class FieldEditTest : public TPrintTest {
protected:
    void TearDown() override
    {
        // The flag outlives a single test, so a field changed in one test would otherwise still
        // count as changed in the next.
        PageModifiedFlag() = false;
        TPrintTest::TearDown();
    }

    /// One page per list of page lines.
    static std::vector<std::function<void()>> Pages(const std::vector<QStringList>& pages)
    {
        std::vector<std::function<void()>> result;
        // Each function keeps its own copy of the lines. It runs after Pages has returned, when a
        // reference into the argument may already be dangling.
        for (const QStringList& lines : pages)
            result.push_back([lines] {
                EditableFieldsFlag() = true;
                DataModulePrntCopy()->PageList << lines;
            });
        return result;
    }

    /// Shows the preview at zoom 1000 (one pixel per 0.1 mm) and switches edit mode on.
    static void EnterEditMode(TFormStdDruck& preview)
    {
        // The order matters: the window gets its size and its pending show and resize events
        // first, then the zoom, and only then the click that lays out the editors. The geometry
        // expected by the tests holds for this size and zoom.
        preview.resize(900, 700);
        preview.show();
        QApplication::processEvents();
        preview.Zoom = 1000;
        preview.findChild<QToolButton*>(QStringLiteral("SBtnEditModus"))->click();
    }

    // The button is a toggle, so in edit mode this click ends it. Leaving this way stores the
    // typed texts, in contrast to paging or "Beenden".
    static void ClickEditMode(TFormStdDruck& preview)
    {
        preview.findChild<QToolButton*>(QStringLiteral("SBtnEditModus"))->click();
    }

    /// The stored lines of a page, read back from the page store.
    static QStringList StoredPage(int page)
    {
        QString text;
        PrntCopyLoadPage(page, true, text);
        return SplitPageText(text);
    }
};

TEST_F(FieldEditTest, TextEditingAndF9AreOfferedOnlyOnPagesWithFields)
{
    const struct {
        bool Fields;
    } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        std::vector<std::function<void()>> pages;
        if (c.Fields)
            pages = Pages({{FieldLine("LC", Box, QString(), QStringLiteral("Text"))}});
        else
            pages = {[] { PrntCopyTextOut(100, -100, QStringLiteral("Nur Text")); }};
        RecordPreviewJob(pages, false, [&](TFormStdDruck& preview) {
            preview.resize(900, 700);
            preview.show();
            QApplication::processEvents();
            auto* menu = preview.findChild<QMenu*>(QStringLiteral("PopupMenuDruckvorschau"));
            ASSERT_NE(menu, nullptr);
            // Emitting the signal by hand runs the slots that prepare the menu without popping it
            // up.
            emit menu->aboutToShow();
            QAction* edit = nullptr;
            for (QAction* a : menu->actions())
                if (a->text() == QLatin1String("Text bearbeiten"))
                    edit = a;
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->isEnabled(), c.Fields);
            auto* key = preview.findChild<QAction*>(QStringLiteral("MPAnderungsmodus"));
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(key->shortcut(), QKeySequence(Qt::Key_F9));
            // The action is triggered directly, so the result does not depend on which widget has
            // the keyboard focus; the shortcut itself is checked just above. On the page without
            // fields the trigger must leave edit mode off.
            key->trigger();
            EXPECT_EQ(preview.EditModeOn(), c.Fields) << c.Fields;
            if (preview.EditModeOn()) {
                key->trigger(); // F9 again leaves edit mode
                EXPECT_FALSE(preview.EditModeOn());
            }
        });
    }
}

TEST_F(FieldEditTest, EditModeLaysOneEditorPerFieldInPlaceAndFont)
{
    // The three font lines come first because they set the font of the fields after them. They
    // also count as page lines, so the first field, at index 3, gets the editor name "Edit3" and
    // the next one "Edit4".
    const QStringList page = {
        QStringLiteral("FontName  Serif"),
        QStringLiteral("FontHeight48"),
        QStringLiteral("FontStyle BI"),
        FieldLine("LC", Box, QStringLiteral("NAME"), QStringLiteral("Alt||Neu")),
        FieldLine("RC", Box, QString(), QStringLiteral("Rechts")),
        FieldLine("Mo", QStringLiteral("  100 -500  600 -700"), QString(), QStringLiteral("a@@b")),
    };
    QStringList names;
    RecordPreviewJob(Pages({page}), false, [&](TFormStdDruck& preview) {
        EnterEditMode(preview);
        ASSERT_TRUE(preview.EditModeOn());
        // Edit mode and design mode exclude each other; the design test checks the opposite
        // direction.
        EXPECT_FALSE(preview.findChild<QToolButton*>(QStringLiteral("SBtnDesignMode"))->isEnabled());

        auto* named = preview.findChild<QLineEdit*>(QStringLiteral("Edit3"));
        ASSERT_NE(named, nullptr);
        // A stored text of the form "original||edited" shows its edited part.
        EXPECT_EQ(named->text(), QStringLiteral("Neu"));
        // The tag tells the kinds of field apart: 111 for this named field with an edited text, 0
        // for the unnamed untouched one below, and 11 for an unnamed field with an edited text in
        // the restore test.
        EXPECT_EQ(named->property("fieldTag").toInt(), 111);
        // The tool tip is the name as it stands in the page line, still padded to ten characters.
        EXPECT_EQ(named->toolTip(), QStringLiteral("NAME      "));
        // x: 200 + margin 10; y: 2 * 10 - (-300 + 10); width 500; height 60 * 1.5.
        EXPECT_EQ(named->geometry(), QRect(210, 310, 500, 90));
        // Height 48 at one pixel per 0.1 mm: round(-48 + 2) = -46 pixels.
        EXPECT_EQ(named->font().pixelSize(), 46);
        EXPECT_EQ(named->font().family(), QStringLiteral("Serif"));
        EXPECT_TRUE(named->font().bold());
        EXPECT_TRUE(named->font().italic());
        EXPECT_FALSE(named->font().underline());
        EXPECT_EQ(named->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

        auto* unnamed = preview.findChild<QLineEdit*>(QStringLiteral("Edit4"));
        ASSERT_NE(unnamed, nullptr);
        EXPECT_EQ(unnamed->property("fieldTag").toInt(), 0);
        EXPECT_TRUE(unnamed->toolTip().isEmpty());
        EXPECT_EQ(unnamed->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

        auto* memo = preview.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        ASSERT_NE(memo, nullptr);
        // In the page line "@@" stands for a line break of a memo field.
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("a\nb"));
        // width 500 - margin 10, height 200, top 20 - (-500 + 10).
        EXPECT_EQ(memo->geometry(), QRect(110, 510, 490, 200));

        ClickEditMode(preview);
        EXPECT_FALSE(preview.EditModeOn());
        // The search follows the click with no event processing in between, so an editor merely
        // marked for later deletion would still be found here.
        for (QLineEdit* edit : preview.PanelZeichenBereich->findChildren<QLineEdit*>())
            names << edit->objectName();
    });
    EXPECT_TRUE(names.isEmpty()) << names.join(QLatin1Char(',')).toStdString();
}

TEST_F(FieldEditTest, LeavingEditModeStoresTypedTextsBesideTheOriginal)
{
    struct TCase {
        const char* what;
        QString stored;
        QString typed;
        QString expected;
        bool modified;
    };
    // The stored form keeps one original and at most one edit. Typing "Neuer" over "Alt||Neu"
    // gives "Alt||Neuer", not a chain of three texts, and typing the original "Alt" removes the
    // separator too. Both count as a modification; retyping the text already shown does not.
    const std::vector<TCase> cases = {
        {"first edit keeps the original", QStringLiteral("Text"), QStringLiteral("Xyz"), QStringLiteral("Text||Xyz"), true},
        {"original typed back removes the edit", QStringLiteral("Alt||Neu"), QStringLiteral("Alt"), QStringLiteral("Alt"), true},
        {"a second edit replaces the first", QStringLiteral("Alt||Neu"), QStringLiteral("Neuer"), QStringLiteral("Alt||Neuer"), true},
        {"an untouched field stays as it is", QStringLiteral("Text"), QStringLiteral("Text"), QStringLiteral("Text"), false},
    };
    for (const TCase& c : cases) {
        // Cleared for every case, since the first three set the flag and the last one expects it
        // to be false.
        PageModifiedFlag() = false;
        QStringList stored;
        RecordPreviewJob(Pages({{FieldLine("CC", Box, QString(), c.stored)}}), false, [&](TFormStdDruck& preview) {
            EnterEditMode(preview);
            auto* edit = preview.findChild<QLineEdit*>(QStringLiteral("Edit0"));
            ASSERT_NE(edit, nullptr) << c.what;
            // The typed text has to replace the shown one; without the selection it would be
            // inserted into it.
            edit->selectAll();
            QTest::keyClicks(edit, c.typed);
            ClickEditMode(preview);
            // Read after edit mode has ended, because the click is what writes the texts.
            stored = StoredPage(1);
        });
        EXPECT_EQ(stored, QStringList{FieldLine("CC", Box, QString(), c.expected)}) << c.what;
        EXPECT_EQ(PageModifiedFlag(), c.modified) << c.what;
    }
}

TEST_F(FieldEditTest, PagingAndBeendenLeaveEditModeWithoutStoring)
{
    const QString line = FieldLine("LC", Box, QString(), QStringLiteral("Text"));
    QStringList afterPaging;
    QStringList afterBeenden;
    // Starts as true so that the final check also fails when the callback stops before reaching
    // "Beenden".
    bool closedByFirstBeenden = true;
    RecordPreviewJob(Pages({{line}, {line}}), false, [&](TFormStdDruck& preview) {
        EnterEditMode(preview);
        QTest::keyClicks(preview.findChild<QLineEdit*>(QStringLiteral("Edit0")), QStringLiteral("weg"));
        // Turning the page ends edit mode and throws the typed text away, so page 1 must read back
        // unchanged.
        preview.findChild<QToolButton*>(QStringLiteral("SBtnSeiteNachher"))->click();
        EXPECT_FALSE(preview.EditModeOn());
        EXPECT_EQ(preview.CurrentPage, 2);
        afterPaging = StoredPage(1);

        preview.findChild<QToolButton*>(QStringLiteral("SBtnEditModus"))->click();
        QTest::keyClicks(preview.findChild<QLineEdit*>(QStringLiteral("Edit0")), QStringLiteral("weg"));
        // Esc does nothing in edit mode; "Beenden" only ends edit mode.
        QTest::keyClick(&preview, Qt::Key_Escape);
        EXPECT_TRUE(preview.EditModeOn());
        preview.findChild<QToolButton*>(QStringLiteral("SBtnEnde"))->click();
        EXPECT_FALSE(preview.EditModeOn());
        // The first "Beenden" is used up by leaving edit mode; the window has to stay open.
        closedByFirstBeenden = !preview.isVisible();
        afterBeenden = StoredPage(2);
    });
    EXPECT_EQ(afterPaging, QStringList{line});
    EXPECT_EQ(afterBeenden, QStringList{line});
    EXPECT_FALSE(closedByFirstBeenden);
}

TEST_F(FieldEditTest, RestoreGivesTheFocusedFieldItsOriginalText)
{
    QStringList stored;
    QString shown;
    RecordPreviewJob(Pages({{FieldLine("LC", Box, QString(), QStringLiteral("Alt||Neu"))}}), false,
                     [&](TFormStdDruck& preview) {
                         EnterEditMode(preview);
                         auto* edit = preview.findChild<QLineEdit*>(QStringLiteral("Edit0"));
                         EXPECT_EQ(edit->property("fieldTag").toInt(), 11);
                         // RestoreFieldText takes no argument and works on the focused field. The
                         // editor only receives the focus once its window is active and the events
                         // have been processed.
                         preview.activateWindow();
                         edit->setFocus();
                         QApplication::processEvents();
                         preview.FieldEditors().RestoreFieldText();
                         shown = edit->text();
                         // Read while edit mode is still on: restoring writes the page at once and
                         // does not wait for the mode to end.
                         stored = StoredPage(1);
                     });
    EXPECT_EQ(shown, QStringLiteral("Alt"));
    EXPECT_EQ(stored, QStringList{FieldLine("LC", Box, QString(), QStringLiteral("Alt"))});
}

TEST_F(FieldEditTest, RunningChangeGivesTheNamedFieldItsTextOnEveryPage)
{
    // Two named fields on each of two pages: only KUNDE may change, and it must change on the page
    // that is not shown as well.
    const QStringList page = {FieldLine("LC", Box, QStringLiteral("KUNDE"), QStringLiteral("Muster")),
                              FieldLine("LC", Box, QStringLiteral("ORT"), QStringLiteral("Berlin"))};
    struct TCase {
        const char* what;
        int answer;
        QString kunde;
    };
    const std::vector<TCase> cases = {
        {"OK", QDialog::Accepted, QStringLiteral("Muster||Mayer")},
        {"cancel", QDialog::Rejected, QStringLiteral("Muster")},
    };
    for (const TCase& c : cases) {
        QStringList first, second;
        QString caption, prompt;
        RecordPreviewJob(Pages({page, page}), false, [&](TFormStdDruck& preview) {
            EnterEditMode(preview);
            auto* edit = preview.findChild<QLineEdit*>(QStringLiteral("Edit0"));
            preview.activateWindow();
            edit->setFocus();
            QApplication::processEvents();
            // The job's own runner is busy showing the preview: the dialog gets a runner of its own.
            const TModalRunner previous = SetModalRunner([&](QDialog& dialog) {
                // The cast is unchecked, so this runner may only be in place while the running
                // change opens its own dialog.
                auto& fum = static_cast<TFumarDialog&>(dialog);
                caption = fum.windowTitle();
                prompt = fum.LabelEingabe->text();
                EXPECT_EQ(fum.EditEingabe->text(), QStringLiteral("Muster"));
                // The text is typed in the cancel case too, which shows that a rejected dialog
                // changes nothing.
                fum.EditEingabe->setText(QStringLiteral("Mayer"));
                return c.answer;
            });
            preview.FieldEditors().EditFieldContinuously();
            // The runner refers to locals of this callback by reference, so the job's own runner
            // must be back before the callback ends.
            SetModalRunner(previous);
            first = StoredPage(1);
            second = StoredPage(2);
        });
        EXPECT_EQ(caption, QStringLiteral("fortlaufende Änderung")) << c.what;
        EXPECT_TRUE(prompt.startsWith(QStringLiteral("Feldname: KUNDE"))) << prompt.toStdString();
        // The original text stays in front of the new one, as with a field edited by hand; the
        // line for ORT is taken over unchanged.
        const QStringList expected = {FieldLine("LC", Box, QStringLiteral("KUNDE"), c.kunde), page[1]};
        EXPECT_EQ(first, expected) << c.what;
        EXPECT_EQ(second, expected) << c.what;
    }
}

TEST_F(FieldEditTest, ARichTextFieldIsStoredAsAFieldLineAndItsTextLine)
{
    // The two lines describe the same box in different forms. The field line holds left 20, top
    // 30, width 300 and height 100; the text line holds the corners 20, -30, 310 and -130, where
    // 310 = 20 + 300 - 10 and 130 = 30 + 100.
    const QStringList page = {
        QStringLiteral("PaintEdtRE   20   30  300  100          <p><b>fett</b> und mehr</p>"),
        QStringLiteral("RTFText      20  -30  310 -130<p><b>fett</b> und mehr</p>"),
    };
    QStringList stored;
    QString plain;
    bool bold = false;
    RecordPreviewJob(Pages({page}), false, [&](TFormStdDruck& preview) {
        EnterEditMode(preview);
        auto* rich = preview.findChild<QTextEdit*>(QStringLiteral("RichEd1"));
        ASSERT_NE(rich, nullptr);
        plain = rich->toPlainText();
        QTextCursor cursor(rich->document());
        // charFormat describes the character before the cursor, so the cursor first steps past the
        // "f" of "fett".
        cursor.movePosition(QTextCursor::NextCharacter);
        bold = cursor.charFormat().fontWeight() == QFont::Bold;
        ClickEditMode(preview);
        stored = StoredPage(1);
    });
    EXPECT_EQ(plain, QStringLiteral("fett und mehr"));
    EXPECT_TRUE(bold);
    // The source starts at column 40 in the field line, after the name column, and at column 30 in
    // the text line, which has no name.
    ASSERT_EQ(stored.size(), 2);
    EXPECT_TRUE(stored[0].startsWith(QStringLiteral("PaintEdtRE"))) << stored[0].toStdString();
    EXPECT_TRUE(stored[1].startsWith(QStringLiteral("RTFText   "))) << stored[1].toStdString();
    // Both lines carry the same rich-text source, and it still holds the bold text.
    EXPECT_EQ(stored[0].mid(40), stored[1].mid(30));
    EXPECT_TRUE(stored[0].contains(QStringLiteral("fett"))) << stored[0].toStdString();
    // The flag is set although nothing was typed, unlike for an untouched single-line field.
    EXPECT_TRUE(PageModifiedFlag());
}

} // namespace

namespace {

TEST_F(FieldEditTest, AFieldDrawnInDesignModeLandsOnThePageWhereItWasDrawn)
{
    // At the whole-page zoom (and any zoom but the reference factor) the stored field must still
    // map back onto the page point under the drawn rectangle.
    for (const int zoom : {1000, 2500, 4000}) {
        TBox drawn, played;
        QStringList stored;
        RecordPreviewJob(Pages({{QStringLiteral("TextOut     100 -100Kopf")}}), false, [&](TFormStdDruck& preview) {
            preview.resize(900, 700);
            preview.show();
            QApplication::processEvents();
            preview.Zoom = zoom;
            // From here a rectangle drawn with the mouse on the paint box becomes a rich-text
            // editor. The second click on the same button ends design mode and writes the field
            // into the page.
            preview.findChild<QToolButton*>(QStringLiteral("SBtnDesignMode"))->click();
            auto* box = preview.findChild<QWidget*>(QStringLiteral("PaintBox1"));
            QTest::mousePress(box, Qt::LeftButton, {}, QPoint(150, 300));
            QTest::mouseMove(box, QPoint(450, 380));
            QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(450, 380));
            auto* rich = preview.findChild<QTextEdit*>(QStringLiteral("RichEd10"));
            ASSERT_NE(rich, nullptr);
            const QRect g = rich->geometry();
            // The mapping from screen to page: at zoom 2500 a pixel 100 to the right of the margin
            // lies at 100 x 2500 / 1000 = 250, that is 25 mm. The vertical one is negated because
            // page y runs downwards into the negative.
            auto pageX = [&](int pixel) { return int(std::lround((pixel - preview.MarginX) * zoom / 1000.0)); };
            auto pageY = [&](int pixel) { return -int(std::lround((pixel - preview.MarginY) * zoom / 1000.0)); };
            // The far corner is the last pixel inside the editor, hence the - 1.
            drawn = TBox{pageX(g.left()), pageY(g.top()), pageX(g.left() + g.width() - 1), pageY(g.top() + g.height() - 1)};
            rich->setPlainText(QStringLiteral("Notiz"));
            preview.findChild<QToolButton*>(QStringLiteral("SBtnDesignMode"))->click();
            stored = DataModulePrntCopy()->PageList;
            // The heading line plus two lines for the field: the field line and its text line.
            ASSERT_EQ(stored.size(), 3);
            ASSERT_TRUE(stored[2].startsWith(QStringLiteral("RTFText   ")));
            // Behind the ten-character keyword follow four numbers of five characters each. They
            // are in field units, which FieldBoxToPage converts with the preview's own state, so
            // this has to happen inside the callback.
            const QString rest = stored[2].mid(10);
            const TBox pixels{rest.mid(0, 5).trimmed().toInt(), rest.mid(5, 5).trimmed().toInt(),
                              rest.mid(10, 5).trimmed().toInt(), rest.mid(15, 5).trimmed().toInt()};
            played = FieldBoxToPage(preview, pixels);
        });
        // The division is done in whole numbers: 3 at zoom 1000, 5 at 2500 and 9 at 4000.
        const int tolerance = zoom / 1000 * 2 + 1; // two screen pixels in 0.1 mm
        EXPECT_NEAR(played.X1, drawn.X1, tolerance) << zoom;
        EXPECT_NEAR(played.Y1, drawn.Y1, tolerance) << zoom;
        EXPECT_NEAR(played.X2, drawn.X2, tolerance) << zoom;
        EXPECT_NEAR(played.Y2, drawn.Y2, tolerance) << zoom;
    }
}

TEST_F(FieldEditTest, DesignModeTurnsADrawnRectangleIntoARichTextField)
{
    struct TCase {
        const char* what;
        QString typed;
        bool stored;
    };
    const std::vector<TCase> cases = {
        {"a field with text is written into the page", QStringLiteral("Hallo"), true},
        {"an empty field is dropped", QString(), false},
    };
    for (const TCase& c : cases) {
        QStringList stored;
        QString editorName;
        QRect editorBounds;
        // Starts as true, so the test fails if the callback never gets to read the button.
        bool editEnabledWhileDesigning = true;
        bool secondRectangleAddsField = false;
        RecordPreviewJob(Pages({{QStringLiteral("TextOut     100 -100Kopf")}}), false, [&](TFormStdDruck& preview) {
            preview.resize(900, 700);
            preview.show();
            QApplication::processEvents();
            auto* design = preview.findChild<QToolButton*>(QStringLiteral("SBtnDesignMode"));
            ASSERT_TRUE(design->isEnabled());
            design->click();
            editEnabledWhileDesigning = preview.findChild<QToolButton*>(QStringLiteral("SBtnEditModus"))->isEnabled();
            auto* box = preview.findChild<QWidget*>(QStringLiteral("PaintBox1"));
            QTest::mousePress(box, Qt::LeftButton, {}, QPoint(100, 200));
            QTest::mouseMove(box, QPoint(300, 260));
            QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(300, 260));
            auto* rich = preview.findChild<QTextEdit*>(QStringLiteral("RichEd10"));
            ASSERT_NE(rich, nullptr) << c.what;
            editorName = rich->objectName();
            editorBounds = rich->geometry();
            // One rectangle per activation.
            QTest::mousePress(box, Qt::LeftButton, {}, QPoint(400, 400));
            QTest::mouseMove(box, QPoint(500, 500));
            QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(500, 500));
            // The drag above must have left the first editor as the only one.
            secondRectangleAddsField = preview.findChildren<QTextEdit*>().size() != 1;
            rich->setPlainText(c.typed);
            design->click();
            EXPECT_TRUE(preview.findChild<QToolButton*>(QStringLiteral("SBtnEditModus"))->isEnabled());
            // Holds for the empty field too: having drawn counts, whether or not the field is
            // kept.
            EXPECT_TRUE(preview.FieldDrawn());
            stored = StoredPage(1);
        });
        EXPECT_FALSE(editEnabledWhileDesigning) << c.what;
        EXPECT_FALSE(secondRectangleAddsField) << c.what;
        // x = 100; y = 200 + margin 10 div 4; width = 200 + margin 10 div 2; height 60.
        EXPECT_EQ(editorBounds, QRect(100, 202, 205, 60)) << c.what;
        if (c.stored) {
            // The corner values 304 and 261 used below are the editor's last pixels: 100 + 205 - 1
            // and 202 + 60 - 1.
            ASSERT_EQ(stored.size(), 3) << c.what;
            // The editor's pixels (100, 202, 205 x 60) in field units: x zoom / reference factor of
            // the 900 pixel wide preview (about 1.085 here).
            EXPECT_TRUE(stored[1].startsWith(QStringLiteral("PaintEdtRE  109  219  223   65          <")))
                << stored[1].toStdString();
            // left, -top, right (304 -> 330) - margin x 10, -bottom (261 -> 283).
            EXPECT_TRUE(stored[2].startsWith(QStringLiteral("RTFText     109 -219  320 -283<")))
                << stored[2].toStdString();
            EXPECT_TRUE(stored[2].contains(QStringLiteral("Hallo")));
        } else {
            EXPECT_EQ(stored, QStringList{QStringLiteral("TextOut     100 -100Kopf")}) << c.what;
        }
    }
}

} // namespace
