// Rich text in boxes: where a box stops, the continuation, the appendix decision on the printer,
// the appendix page and its dialog, and the drawing on the screen.

#include "PrintTestSupport.h"

#include "AppendixPage.h"
#include "FktDruck.h"
#include "ForAll.h"
#include "PagePlayer.h"
#include "RichTextBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>

using namespace print;
using printtest::TPrintTest;

namespace {

// DejaVu Sans 10 pt on the 0.1 mm layout: a line is about 41 units high (10 pt = 35.3 units, line
// spacing 1.16 em), an "a" about 22 units wide. A box 60 high holds one line, 100 high two.
const int OneLine = 60;
// Both heights leave slack on each side: 60 lies between one line (41) and two (82), 100 between
// two (82) and three (123), so slightly different font metrics do not change how many lines fit.
const int TwoLines = 100;

/// Paragraphs as the rich-text editor writes them (no space between them).
QString Paragraphs(std::initializer_list<const char*> texts)
{
    // Each text becomes a paragraph of its own, and the document counts one separator position
    // between paragraphs: "eins" and "zwei" make 4 + 1 + 4 = 9 characters. The zero margins
    // matter, as Qt gives a bare paragraph space above and below that would use up box height and
    // upset the line counts. The texts go in unescaped and as Latin-1.
    QString html;
    for (const char* text : texts)
        html += QStringLiteral("<p style=\"margin-top:0px; margin-bottom:0px;\">%1</p>").arg(QLatin1String(text));
    return html;
}

class RichTextTest : public TPrintTest {
protected:
    // The rich-text state is shared by the whole program, so it is put back to its defaults after
    // the print start; a continuation position or a pending appendix of an earlier test would
    // otherwise change where a box begins.
    void SetUp() override
    {
        TPrintTest::SetUp();
        RichTextPrintStart();
        RichTextState() = TRichTextState();
    }
    void TearDown() override
    {
        // The askers installed by the tests capture local counters by reference, so none may
        // outlive its test.
        SetAppendixAsker(nullptr);
        RichTextState() = TRichTextState();
        TPrintTest::TearDown();
    }

    /// A page with one "RTFText" line: box and text.
    static std::function<void()> RichPage(const TBox& box, const QString& text)
    {
        // Box and text are captured by value because the page function runs later, when the
        // caller's temporaries are gone.
        return [box, text] {
            // The line has fixed columns: a key of ten characters, four numbers of five characters
            // each, then the text from character 30 on. A coordinate wider than five characters
            // would push the text out of its place.
            DataModulePrntCopy()->PageList
                << QStringLiteral("RTFText   ") + QString::asprintf("%5d%5d%5d%5d", box.X1, box.Y1, box.X2, box.Y2) + text;
        };
    }

    /// Prints a recorded one-page job from its preview.
    void PrintJob(const std::function<void()>& page, int copies = 1)
    {
        // The print range must be set before the job is recorded: the preview callback prints
        // while RecordPreviewJob is still running, and takes its number of copies from here.
        Device.Answer = TPrintRange{1, 1, 1, 1, copies, false, {}};
        RecordPreviewJob({page}, true, [](TFormStdDruck& preview) { preview.DruckerAusgabe(); });
    }

    static QStringList RichLines(const TRecordingCanvas* page)
    {
        return page->LinesStartingWith(QStringLiteral("RichText"));
    }
};

TEST_F(RichTextTest, ABoxAnswersTheTextLengthOrTheFirstCharacterThatDoesNotFit)
{
    // A position counts characters from the start of the whole text, also when the box starts at a
    // later character; expected is the end of the text or the first character left over.
    struct TCase {
        const char* what;
        QString source;
        int first;
        int width;
        int height;
        int expected;
    };
    // In "eins\nzwei\ndrei" the words start at 0, 5 and 10 and the text ends at 14. One line
    // therefore stops at 5, two lines at 10, and two lines started at 5 reach 14. In "aaa bbb"
    // seven characters of about 22 units exceed the width of 100, so the line breaks before "bbb",
    // at 4.
    const std::vector<TCase> cases = {
        {"all fits: the length", QStringLiteral("Alpha Beta"), 0, 1000, 500, 10},
        {"second paragraph does not fit", QStringLiteral("eins\nzwei\ndrei"), 0, 1000, OneLine, 5},
        {"two of three paragraphs fit", QStringLiteral("eins\nzwei\ndrei"), 0, 1000, TwoLines, 10},
        {"the continuation from the stop", QStringLiteral("eins\nzwei\ndrei"), 5, 1000, TwoLines, 14},
        {"a wrapped line stops at its word", QStringLiteral("aaa bbb"), 0, 100, OneLine, 4},
        {"a box lower than a line holds nothing", QStringLiteral("eins"), 0, 1000, 20, 0},
        {"HTML counts its characters", QStringLiteral("<p><b>eins</b></p><p>zwei</p>"), 0, 1000, OneLine, 5},
        {"an empty text", QString(), 0, 1000, OneLine, 0},
        {"the editor's HTML of a plain text", TRichText(QStringLiteral("eins\nzwei")).Html(), 0, 1000, OneLine, 5},
    };
    for (const TCase& c : cases) {
        const TRichText text(c.source);
        EXPECT_EQ(text.FitEnd(c.first, c.width, c.height), c.expected) << c.what;
    }
}

TEST_F(RichTextTest, AFittingTextIsPrintedWholeWithoutAQuestion)
{
    int asked = 0;
    // The asker only counts; a text that fits must never reach it.
    SetAppendixAsker([&](const TRichText&, const TBox&) {
        ++asked;
        return TAppendixDecision{};
    });
    TRecordingCanvas printer(TCanvasKind::Printer);
    QString result;
    PrintRichTextField(printer, Paragraphs({"eins", "zwei"}), TBox{100, -200, 1100, -200 - TwoLines}, result);
    // The result is the stop position written as text, here the full length of 4 + 1 + 4
    // characters.
    EXPECT_EQ(result, QStringLiteral("9"));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(printer.Lines, QStringList{QStringLiteral("RichText 100 -200 1100 -300 0-9 \"eins\nzwei\"")});
}

TEST_F(RichTextTest, TheAppendixDecisionShapesTheBoxAndTheAppendixPage)
{
    const QString text = QStringLiteral("eins\nzwei\ndrei");
    const TBox box{100, -200, 1100, -200 - TwoLines};
    struct TCase {
        const char* what;
        TAppendixDecision decision;
        QString result;
        QString boxLine;
        QStringList appendix;
    };
    // The members of a decision are, in order: confirmed, whole text on the appendix, appendix
    // page wanted, comment. The comment is trimmed and joined to the fitting text by a space:
    // "eins\nzwei" has 9 characters, the space 1 and "(siehe Anhang...)" 17, which gives the range
    // 0-27. The result is where the appendix takes over: 10 for the rest, 0 for the whole text, -1
    // after a cancel.
    const std::vector<TCase> cases = {
        {"as much as fits with the comment, the rest on the appendix page",
         {true, false, true, QStringLiteral("(siehe Anhang...)")}, QStringLiteral("10"),
         QStringLiteral("RichText 100 -200 1100 -300 0-27 \"eins\nzwei (siehe Anhang...)\""),
         {QStringLiteral("RichText 200 -270 1900 -2570 10-14 \"drei\"")}},
        {"as much as fits without an appendix page", {true, false, false, QStringLiteral("(s. u.)")},
         QStringLiteral("10"), QStringLiteral("RichText 100 -200 1100 -300 0-17 \"eins\nzwei (s. u.)\""), {}},
        {"only the comment, the whole text on the appendix page", {true, true, true, QStringLiteral(" (Anhang) ")},
         QStringLiteral("0"), QStringLiteral("RichText 100 -200 1100 -300 0-8 \"(Anhang)\""),
         {QStringLiteral("RichText 200 -270 1900 -2570 0-14 \"eins\nzwei\ndrei\"")}},
        {"cancelled: what fits, no appendix", {false, false, true, QString()}, QStringLiteral("-1"),
         QStringLiteral("RichText 100 -200 1100 -300 0-10 \"eins\nzwei\""), {}},
    };
    for (const TCase& c : cases) {
        // The number of pending appendices is compared exactly below, so nothing pending from the
        // case before may be counted with this one.
        RichTextPrintStart();
        SetAppendixAsker([&](const TRichText&, const TBox&) { return c.decision; });
        TRecordingCanvas printer(TCanvasKind::Printer);
        QString result;
        PrintRichTextField(printer, text, box, result);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(printer.Lines, QStringList{c.boxLine}) << c.what;
        const auto& pending = RichTextState().PendingAppendix;
        // At most one entry is pending per box, and none if the page was not wanted or the dialog
        // was cancelled. The check has to stop the test on failure because the first entry is used
        // next.
        ASSERT_EQ(pending.size(), c.appendix.isEmpty() ? 0u : 1u) << c.what;
        if (!pending.empty()) {
            TRecordingCanvas appendix(TCanvasKind::Printer);
            // The entry is drawn by hand on a sheet of 2100 by 2970 units. With a single heading
            // line the text area runs from 200 to 1900 and from -270 to -2570.
            DrawAppendixPage(appendix, pending[0].first, pending[0].second, 2100, 2970, {QStringLiteral("Anhang")});
            EXPECT_EQ(RichLines(&appendix), c.appendix) << c.what;
        }
    }
    // A cancelled dialog leaves the next text to start afresh.
    EXPECT_EQ(RichTextState().RichStartPos, -1);
    // This check and the one above look at what the last case left behind, so the cancelled case
    // has to stay at the end of the list.
    EXPECT_TRUE(RichTextState().RichFirstPass);
}

TEST_F(RichTextTest, PrintingFromThePreviewAsksOnceAndAddsTheAppendixPageAfterItsPage)
{
    WriteDruckIni(QStringLiteral("[MemoAnhang]\nTitelAnhang=Anlage 1\n"));
    int asked = 0;
    // One handler answers both dialogs, and it is entered again while it runs: the preview prints
    // inside its own modal call, and that printing opens the appendix dialog.
    OnModal = [&](QDialog& dialog) {
        if (auto* form = qobject_cast<TFormMemoAnhang*>(&dialog)) {
            ++asked;
            form->EditDatum->setText(QStringLiteral("14.12.2026"));
            form->BitBtnOk->click();
            return form->result();
        }
        if (auto* preview = qobject_cast<TFormStdDruck*>(&dialog))
            preview->DruckerAusgabe();
        return int(QDialog::Accepted);
    };
    Device.Answer = TPrintRange{1, 1, 1, 1, 2, false, {}};
    EXPECT_TRUE(PrntCopyBeginJob(QStringLiteral("V"), true, QStringLiteral("Virelto")));
    // The page function is called at once, so its line is recorded between the start and the end
    // of the job.
    RichPage(TBox{100, -200, 1100, -200 - OneLine}, Paragraphs({"eins", "zwei"}))();
    // Ending the job opens the preview, so all printing has been done when this call returns. The
    // handler is removed afterwards because it refers to the local counter.
    PrntCopyEndJob();
    OnModal = nullptr;

    EXPECT_EQ(asked, 1) << "two copies, one question";
    const auto pages = Device.AllPages();
    ASSERT_EQ(pages.size(), 4u) << "each copy with its appendix page";
    for (int copy = 0; copy < 2; ++copy) {
        EXPECT_EQ(RichLines(pages[2 * copy]),
                  QStringList{QStringLiteral("RichText 100 -200 1100 -260 0-22 \"eins (siehe Anhang...)\"")});
        const TRecordingCanvas* appendix = pages[2 * copy + 1];
        const QStringList texts = appendix->LinesStartingWith(QStringLiteral("TextOut"));
        ASSERT_EQ(texts.size(), 2) << "title and date; the property line still holds placeholders";
        EXPECT_TRUE(texts[0].endsWith(QStringLiteral("\"Anlage 1\""))) << texts[0].toStdString();
        EXPECT_TRUE(texts[1].endsWith(QStringLiteral("\"Datum: 14.12.2026\""))) << texts[1].toStdString();
        // The date adds a second heading line, which moves the text area down by 50 units, from
        // -270 to -320; its height of 2300 stays the same. The range 5-9 is "zwei", the part the
        // box left over.
        EXPECT_EQ(RichLines(appendix), QStringList{QStringLiteral("RichText 200 -320 1900 -2620 5-9 \"zwei\"")});
    }
}

TEST_F(RichTextTest, AnAppendixLongerThanASheetGoesOnOverMoreSheets)
{
    // Eighty lines of 41 units need at least 3280 units, even without paragraph spacing, and a
    // sheet offers 2300, so one appendix sheet cannot hold them. The numbers are padded to two
    // digits, which makes the last line "Zeile 79".
    QString text;
    for (int i = 0; i < 80; ++i)
        text += QStringLiteral("<p>Zeile %1</p>").arg(i, 2, 10, QLatin1Char('0'));
    // With the whole text on the appendix the first sheet has to start at character 0, which is
    // the value the chain of ranges below begins with.
    SetAppendixAsker([](const TRichText&, const TBox&) {
        return TAppendixDecision{true, true, true, QStringLiteral("(siehe Anhang)")};
    });
    PrintJob(RichPage(TBox{100, -200, 1100, -260}, text));
    const auto pages = Device.AllPages();
    ASSERT_GE(pages.size(), 3u);
    // Every appendix sheet starts where the one before stopped; the last one ends with the text.
    QString stop = QStringLiteral("0");
    // Page 0 holds the box with the comment, so the appendix sheets start at 1. How many follow
    // depends on the paragraph spacing, hence only a lower limit above.
    for (size_t i = 1; i < pages.size(); ++i) {
        const QStringList lines = RichLines(pages[i]);
        ASSERT_EQ(lines.size(), 1) << i;
        // Split at spaces, the key is part 0, the coordinates are parts 1 to 4 and the range is
        // part 5. Spaces within the text come later and do no harm.
        const QString range = lines[0].section(QLatin1Char(' '), 5, 5);
        EXPECT_EQ(range.section(QLatin1Char('-'), 0, 0), stop) << lines[0].toStdString();
        stop = range.section(QLatin1Char('-'), 1);
        if (i + 1 == pages.size()) {
            EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Zeile 79\""))) << lines[0].toStdString();
        }
    }
}

TEST_F(RichTextTest, ADotMatrixPrinterPrintsWhatFitsWithoutAQuestion)
{
    Device.InstalledPrinters = {QStringLiteral("Epson FX-890")};
    Device.DefaultPrinter = QStringLiteral("Epson FX-890");
    int asked = 0;
    // The asker would confirm with a comment and a page, so a question asked by mistake would show
    // up as an "x" in the box and as a second page too.
    SetAppendixAsker([&](const TRichText&, const TBox&) {
        ++asked;
        return TAppendixDecision{true, false, true, QStringLiteral("x")};
    });
    PrintJob(RichPage(TBox{100, -200, 1100, -260}, Paragraphs({"eins", "zwei"})));
    EXPECT_EQ(asked, 0);
    const auto pages = Device.AllPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(RichLines(pages[0]), QStringList{QStringLiteral("RichText 100 -200 1100 -260 0-5 \"eins\"")});
}

TEST_F(RichTextTest, TheDialogOpensWithItsDefaultsAndKeepsTheChoicesOnOk)
{
    const TRichText text(QStringLiteral("eins\nzwei\ndrei"));
    TFormMemoAnhang form(text, TBox{100, -200, 1100, -260});
    // The dialog is filled directly, without a modal loop, so that its controls can be clicked one
    // after the other.
    form.FormShow();
    EXPECT_TRUE(form.RBtnTextAusgeben->isChecked());
    EXPECT_TRUE(form.CheckBoxAnhangSeite->isChecked());
    EXPECT_TRUE(form.CheckBoxAnhangSeite->isEnabled());
    EXPECT_TRUE(form.RBtnAblageNichts->isChecked());
    EXPECT_EQ(form.EditEnde->text(), QStringLiteral("(siehe Anhang...)"));
    EXPECT_EQ(form.EditHaus->text(), QStringLiteral("Liegenschaft: #GSTRASSE#, #GORT#"));
    // The box is 60 units high and holds only "eins", so the rest starts at "zwei".
    EXPECT_EQ(form.RestPosition(), 5);

    // The whole text always has its appendix page.
    form.CheckBoxAnhangSeite->click();
    EXPECT_FALSE(form.EditTitel->isEnabled());
    // Choosing the comment alone ticks the page option again and locks it, because the text would
    // otherwise be printed nowhere; the title becomes editable again with it, and the rest is now
    // the whole text from 0.
    form.RBtnNurKommentar->click();
    EXPECT_TRUE(form.CheckBoxAnhangSeite->isChecked());
    EXPECT_FALSE(form.CheckBoxAnhangSeite->isEnabled());
    EXPECT_TRUE(form.EditTitel->isEnabled());
    EXPECT_EQ(form.RestPosition(), 0);

    form.EditTitel->setText(QStringLiteral("Anlage"));
    form.RBtnAblageText->click();
    form.BitBtnOk->click();
    const TAppendixDecision decision = form.Decision();
    EXPECT_TRUE(decision.Confirmed);
    EXPECT_TRUE(decision.WholeText);
    EXPECT_TRUE(decision.PageWanted);
    EXPECT_EQ(DruckIniReadString(QStringLiteral("MemoAnhang"), QStringLiteral("TitelAnhang"), QString()),
              QStringLiteral("Anlage"));
    // The default passed here and in the next check is the opposite of the expected value, so a
    // key that was not written makes the check fail.
    EXPECT_EQ(DruckIniReadBool(QStringLiteral("MemoAnhang"), QStringLiteral("RBtnAblageText"), false), true);
    EXPECT_EQ(DruckIniReadBool(QStringLiteral("MemoAnhang"), QStringLiteral("RBtnAblageNichts"), true), false);
}

TEST_F(RichTextTest, ACancelledDialogLeavesDruckIniAsItWas)
{
    WriteDruckIni(QStringLiteral("[MemoAnhang]\nHausAnhang=Liegenschaft: #STRASSE#, #ORT#\nRBtnAblageAnhang=1\n"
                                 "RBtnAblageNichts=0\n"));
    QFile before(DruckIni());
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The raw bytes are kept, so the comparison at the end also notices if the heading that the
    // dialog shows in its current form were written back.
    const QByteArray content = before.readAll();
    before.close();
    // Both values differ from their defaults; only then do the checks below show that cancelling
    // resets them.
    RichTextState().RichStartPos = 7;
    RichTextState().RichFirstPass = false;
    OnModal = [](QDialog& dialog) {
        auto* form = qobject_cast<TFormMemoAnhang*>(&dialog);
        // An ASSERT cannot be used here, as it returns without a value and this function returns
        // an int; the null case is therefore left by hand.
        EXPECT_NE(form, nullptr);
        if (!form)
            return int(QDialog::Rejected);
        // The old default heading is brought to the current one; the stored clipboard choice.
        EXPECT_EQ(form->EditHaus->text(), QStringLiteral("Liegenschaft: #GSTRASSE#, #GORT#"));
        EXPECT_TRUE(form->RBtnAblageAnhang->isChecked());
        form->EditTitel->setText(QStringLiteral("geändert"));
        form->btnCancel->click();
        return form->result();
    };
    const TAppendixDecision decision = AskAppendix(TRichText(QStringLiteral("eins\nzwei")), TBox{0, 0, 1000, -60});
    EXPECT_FALSE(decision.Confirmed);
    EXPECT_EQ(RichTextState().RichStartPos, -1);
    EXPECT_TRUE(RichTextState().RichFirstPass);
    QFile after(DruckIni());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), content);
}

TEST_F(RichTextTest, OkCopiesTheChosenPartToTheClipboard)
{
    struct TCase {
        const char* option;
        QString expected;
    };
    for (const TCase& c : {TCase{"RBtnAblageAnhang", QStringLiteral("zwei")},
                           TCase{"RBtnAblageText", QStringLiteral("eins\nzwei")}}) {
        // A known text is put there first, so an OK that copies nothing cannot pass on what the
        // round before left.
        QApplication::clipboard()->setText(QStringLiteral("vorher"));
        OnModal = [&](QDialog& dialog) {
            auto* form = qobject_cast<TFormMemoAnhang*>(&dialog);
            form->findChild<QRadioButton*>(QLatin1String(c.option))->click();
            form->BitBtnOk->click();
            return form->result();
        };
        // Only "eins" fits into the box, so the appendix option copies from position 5 on, while
        // the text option copies everything.
        const TAppendixDecision decision =
            AskAppendix(TRichText(QStringLiteral("eins\nzwei")), TBox{0, 0, 1000, -OneLine});
        EXPECT_TRUE(decision.Confirmed) << c.option;
        EXPECT_EQ(QApplication::clipboard()->text(), c.expected) << c.option;
    }
}

TEST_F(RichTextTest, OnTheScreenTheTextStaysInItsBox)
{
    // Two lines of heavy text in a box that holds one: ink inside the box, none below it.
    const QStringList lines = {QStringLiteral("RTFText     100 -100 1100 -160<p><b>MMMMMMMM</b></p><p><b>MMMMMMMM</b></p>")};
    const QImage image = RenderPageImage(lines, 2100, 2970, 254);
    // The right and lower limits are excluded, so row 160 counts as below the box and not as part
    // of it. Pixels lighter than mid-grey, such as soft glyph edges, are not counted.
    auto inkIn = [&](int x1, int y1, int x2, int y2) {
        int ink = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ++ink;
        return ink;
    };
    // Ink inside has to be shown first, since an empty image would pass the check below the box as
    // well. That second area is wider than the box on both sides.
    EXPECT_GT(inkIn(100, 100, 1100, 160), 500);
    EXPECT_EQ(inkIn(0, 160, 1400, 400), 0);
}

TEST_F(RichTextTest, AFieldDrawnInThePreviewIsPlacedFromItsPixels)
{
    // Width 2138: reference round(2100 / (2138 - 20 - 18) * 1000) = 1000 = zoom, so a value is a
    // pixel and a page unit is the pixel less the margin of 10.
    RecordPreviewJob({[] {}}, false, [](TFormStdDruck& preview) {
        preview.resize(2138, 700);
        preview.Zoom = 1000;
        preview.MarginX = 10;
        preview.MarginY = 10;
        preview.PaperWidth = 2100;
        // Left is 100 - 10 = 90, top -202 + 10 = -192 and bottom -261 + 10 = -251: page heights
        // are negative, so taking off the margin raises them.
        const TBox box = FieldBoxToPage(preview, TBox{100, -202, 294, -261});
        EXPECT_EQ(box.X1, 90);
        EXPECT_EQ(box.Y1, -192);
        EXPECT_EQ(box.X2, 294);
        EXPECT_EQ(box.Y2, -251);
    });
}

TEST_F(RichTextTest, AFileTextIsReadOnlyFromTheTemporaryFolder)
{
    QFile file(Folder() + QStringLiteral("Temp/Memo.htm"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p>aus Datei</p>");
    file.close();
    // This file does exist one level above the temporary folder, so the relative name in the
    // second case leads to a real file and an empty box means it was refused, not that it was not
    // found.
    QFile outside(Folder() + QStringLiteral("Geheim.htm"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("<p>geheim</p>");
    outside.close();
    struct TCase {
        QString name;
        QString expected;
    };
    for (const TCase& c : {TCase{QStringLiteral("Memo.htm"), QStringLiteral("0-9 \"aus Datei\"")},
                           TCase{QStringLiteral("../Geheim.htm"), QStringLiteral("0-0 \"\"")},
                           TCase{QStringLiteral("Fehlt.htm"), QStringLiteral("0-0 \"\"")}}) {
        TRecordingCanvas canvas;
        // The last argument makes the text a file name. A refused and a missing file give the same
        // result, a box with the empty range 0-0.
        RenderRichTextBox(canvas, TBox{0, 0, 1000, -100}, c.name, true);
        ASSERT_EQ(canvas.Lines.size(), 1) << c.name.toStdString();
        EXPECT_TRUE(canvas.Lines[0].endsWith(c.expected)) << canvas.Lines[0].toStdString();
    }
}

} // namespace

namespace {

TEST_F(RichTextTest, AFieldEditorsScreenSizesAreStoredAsPrintedPoints)
{
    // 14 editor pixels at zoom 2540 are 35.56 units of 0.1 mm = 10.08 pt, stored as 10 pt; a size
    // the user chose in points stays.
    QTextDocument editor;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    editor.setDefaultFont(font);
    editor.setHtml(QStringLiteral("<p>klein <span style=\"font-size:12pt\">gross</span></p>"));
    // The stored source is read back as a rich text, so the sizes are checked in the form a later
    // printout would use.
    const TRichText stored(PrintableRichSource(editor, 2540));
    QTextCursor cursor(const_cast<QTextDocument*>(&stored.Document()));
    // A cursor reports the format of the character before it. "klein " covers 0 to 5 and "gross" 6
    // to 10, so position 2 lies in the converted text and position 9 in the one with its own size.
    cursor.setPosition(2);
    EXPECT_DOUBLE_EQ(cursor.charFormat().fontPointSize(), 10.0);
    cursor.setPosition(9);
    EXPECT_DOUBLE_EQ(cursor.charFormat().fontPointSize(), 12.0);
}

} // namespace

namespace {

TEST_F(RichTextTest, ADirectJobPrintsTheAppendixBeforeItsNextPage)
{
    SetAppendixAsker([](const TRichText&, const TBox&) {
        return TAppendixDecision{true, false, true, QStringLiteral("(siehe Anhang...)")};
    });
    ASSERT_TRUE(PrntCopyBeginJob(QStringLiteral("P"), false, QStringLiteral("Virelto")));
    ASSERT_NE(Device.Canvas(), nullptr);
    DrawRichTextBox(*Device.Canvas(), 100, -200, 1100, -260, Paragraphs({"eins", "zwei"}), false);
    // Starting the next page is what brings out the pending appendix, so the order becomes box,
    // appendix, new page; the new page stays empty.
    PrntCopyNewPage();
    PrntCopyEndJob();
    const auto pages = Device.AllPages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(RichLines(pages[0]),
              QStringList{QStringLiteral("RichText 100 -200 1100 -260 0-22 \"eins (siehe Anhang...)\"")});
    EXPECT_EQ(RichLines(pages[1]), QStringList{QStringLiteral("RichText 200 -270 1900 -2570 5-9 \"zwei\"")});
    EXPECT_TRUE(RichLines(pages[2]).isEmpty());
}

} // namespace
