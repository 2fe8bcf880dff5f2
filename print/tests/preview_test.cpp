// The preview window, its set-up dialog, printing from the preview and the library's dialogs.

#include "PrintTestSupport.h"

#include "DlgDruck.h"
#include "FieldHint.h"
#include "ForAll.h"
#include "FumDlgs.h"
#include "IniFile.h"
#include "PagePlayer.h"
#include "PdfOutput.h"
#include "SmallDisk.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>

using namespace print;
using printtest::TPrintTest;

namespace {

// Drives the preview window, its set-up dialog, the message dialogs and the print run as a user
// would, by clicking widgets found by object name. Recorded jobs hand the open preview to a test
// body, while OnModal answers any modal dialog in place of the user and its return value becomes
// the dialog's result. Output goes to the recording device, whose pages can be read back, or to a
// real Qt device that writes PDF files. Settings travel through the Druck ini file, so tests write
// it before creating a preview and read it afterwards. The current print device and the progress
// delay are shared by the whole process, so tests that change them have to mind the next one.
class PreviewTest : public TPrintTest {
protected:
    /// A page that says its number.
    static std::function<void()> Page(int n)
    {
        // The number is captured by value because the page is drawn later, when this function has
        // returned. PrintedPages looks for the same "Seite " text.
        return [n] { PrntCopyTextOut(100, -100, QStringLiteral("Seite %1").arg(n)); };
    }

    // A miss is reported with the name looked for, but it does not end the test: ASSERT cannot be
    // used in a function that returns a value, so the caller gets the null pointer.
    template <typename T>
    static T* Find(QWidget& parent, const char* name)
    {
        T* widget = parent.findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    /// The page numbers the printed sheets show, in print order.
    QStringList PrintedPages() const
    {
        QStringList pages;
        for (const TRecordingCanvas* page : Device.AllPages()) {
            QString shown;
            // From a line ending in "Seite 2" with its quotes, the part behind "Seite " is 2 and
            // the closing quote, which is cut off. A sheet without such a line adds an empty
            // entry, so the size of the list is still the number of sheets.
            for (const QString& line : page->Lines)
                if (line.contains(QStringLiteral("\"Seite ")))
                    shown = line.section(QStringLiteral("\"Seite "), 1).chopped(1);
            pages << shown;
        }
        return pages;
    }

    /// The print dialog's answer: the file option with Pdf, pages 1 to ToPage, one copy.
    static void ChoosePdfFile(TQtPrintDevice& device, const QString& pdf, int toPage)
    {
        // The hook runs when the print dialog would open, long after this function has returned,
        // so path and page number are captured by value. Returning true stands for OK.
        device.SetDialogHook([pdf, toPage](QPrinter& printer, TPrintRange& range) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            range.FromPage = 1;
            range.ToPage = toPage;
            range.Copies = 1;
            return true;
        });
    }

    /// Saves a picture of the widget when VR_PRINT_SHOTS names a folder (for looking at it).
    static void Shot(QWidget& widget, const QString& name)
    {
        const QString folder = qEnvironmentVariable("VR_PRINT_SHOTS");
        if (!folder.isEmpty())
            widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

} // namespace

TEST_F(PreviewTest, ASinglePageJobHidesThePageNavigation)
{
    // Starts as true so that the test fails if the body never runs.
    bool navigationVisible = true;
    QString caption;
    RecordPreviewJob({Page(1)}, true, [&](TFormStdDruck& preview) {
        preview.show();
        QApplication::processEvents();
        navigationVisible = Find<QLineEdit>(preview, "EditSeite")->isVisible();
        caption = preview.windowTitle();
        EXPECT_FALSE(Find<QToolButton>(preview, "SBtnWordExport")->isVisible());
        EXPECT_TRUE(Find<QToolButton>(preview, "SBtnStartDruck")->isVisible());
        preview.hide();
    });
    EXPECT_FALSE(navigationVisible);
    EXPECT_EQ(caption, QStringLiteral("Druckvorschau: Virelto"));
    // Hiding the window writes its placement.
    environment::TIniFile ini(DruckIni());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Druckvorschau"), QStringLiteral("State"), QString()), QStringLiteral("wsNormal"));
    // The ini file held no such value before, so 42 is the preview's own default being written
    // out.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Druckvorschau"), QStringLiteral("MemoFontSize"), 0), 42);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Formular Virelto"), QStringLiteral("PrinterName"), QString()),
              QStringLiteral("Standarddrucker"));
}

TEST_F(PreviewTest, PagingStaysWithinThePages)
{
    QStringList seen;
    RecordPreviewJob({Page(1), Page(2)}, true, [&](TFormStdDruck& preview) {
        preview.resize(900, 700);
        preview.show();
        QApplication::processEvents();
        EXPECT_TRUE(Find<QLineEdit>(preview, "EditSeite")->isVisible());
        EXPECT_EQ(Find<QLabel>(preview, "LabelAnzSeiten")->text(), QStringLiteral("von 2 Seiten"));
        Shot(preview, QStringLiteral("preview"));
        auto* next = Find<QToolButton>(preview, "SBtnSeiteNachher");
        auto* previous = Find<QToolButton>(preview, "SBtnSeiteVorher");
        // Joins the current page and the text of the page field, so "22" means both say 2. An
        // entry such as "21" would show that the field was not brought up to date.
        auto current = [&] { return QString::number(preview.CurrentPage) + Find<QLineEdit>(preview, "EditSeite")->text(); };
        seen << current();
        previous->click();
        seen << current();
        next->click();
        seen << current();
        next->click();
        seen << current();
        Find<QToolButton>(preview, "SBtnSeiteAnfang")->click();
        seen << current();
        // The keypad keys page as well: plus goes on to page 2, and minus with Ctrl goes back to
        // page 1.
        QTest::keyClick(&preview, Qt::Key_Plus, Qt::KeypadModifier);
        seen << current();
        QTest::keyClick(&preview, Qt::Key_Minus, Qt::KeypadModifier | Qt::ControlModifier);
        seen << current();
        auto* field = Find<QLineEdit>(preview, "EditSeite");
        // Text that is no number leaves the page alone and the field shows the current page again;
        // 99 is brought down to the last page, 2.
        field->setText(QStringLiteral("x"));
        preview.PreviewGotoPage();
        seen << current();
        field->setText(QStringLiteral("99"));
        preview.PreviewGotoPage();
        seen << current();
        preview.hide();
    });
    EXPECT_EQ(seen, (QStringList{"11", "11", "22", "22", "11", "22", "11", "11", "22"}));
}

TEST_F(PreviewTest, ZoomStepsStayWithinTheirLimits)
{
    RecordPreviewJob({Page(1)}, false, [&](TFormStdDruck& preview) {
        preview.show();
        EXPECT_EQ(preview.Zoom, 2645); // the sheet at its real size on a 96 dpi screen
        // A smaller Zoom value means a larger picture, so Plus lowers it. The first and third case
        // start between the usual values near the ends: 520 goes to 500 and 11000 to 12000. The
        // other two are one step there and back between 1200 and 1000.
        const struct {
            int From;
            const char* Button;
            int To;
        } cases[] = {{520, "SBtnZoomPlus", 500}, {1200, "SBtnZoomPlus", 1000}, {11000, "SBtnZoomMinus", 12000},
                     {1000, "SBtnZoomMinus", 1200}};
        for (const auto& c : cases) {
            preview.Zoom = c.From;
            Find<QToolButton>(preview, c.Button)->click();
            EXPECT_EQ(preview.Zoom, c.To) << c.From << c.Button;
        }
        // One step to 1200 gives a sheet of 2970 * 1000 / 1200 = 2475 pixels in height and 1750 in
        // width. Each range adds 20 to that.
        preview.Zoom = 1000;
        Find<QToolButton>(preview, "SBtnZoomMinus")->click();
        EXPECT_EQ(preview.VerticalRange(), 2970 * 1000 / 1200 + 20);
        EXPECT_EQ(preview.HorizontalRange(), 2100 * 1000 / 1200 + 20);
        const int width = preview.ScrollBox1->width();
        Find<QToolButton>(preview, "SBtnSeitenBreite")->click();
        // The zoom at which 2100 units of paper fill the width of the scroll area, less 20 and 18
        // pixels. The division is a whole number one, as everywhere with Zoom.
        EXPECT_EQ(preview.Zoom, 2100 * 1000 / (width - 20 - 18));
        preview.hide();
    });
}

TEST_F(PreviewTest, TheSectionOfAFormName)
{
    // A name that begins with "Liste" and a blank is its own section. Without the blank, as in
    // "ListeRäume", it gets "Formular " in front like any other form.
    const struct {
        const char* Description;
        const char* Section;
    } cases[] = {{"Virelto", "Formular Virelto"}, {"Liste Räume", "Liste Räume"}, {"ListeRäume", "Formular ListeRäume"}};
    for (const auto& c : cases)
        EXPECT_EQ(PreviewCreate(QString::fromUtf8(c.Description))->SectionName(), QString::fromUtf8(c.Section));
}

TEST_F(PreviewTest, SettingsDefaultsAndTheFallbackToTheDefaultPrinter)
{
    // All three colours at 0 count as never set and give the defaults. As soon as one of them is
    // not 0, as with paper 255, the zeros of the others are taken as real black.
    const struct {
        const char* Ini;
        TColor Paper, Form, Text;
    } cases[] = {{"", 15793151, 8388608, 0},
                 {"[Formular Virelto]\nColorPaper=0\nColorFormular=0\nColorText=0\n", 15793151, 8388608, 0},
                 {"[Formular Virelto]\nColorPaper=255\nColorFormular=0\nColorText=0\n", 255, 0, 0}};
    for (const auto& c : cases) {
        WriteDruckIni(QString::fromUtf8(c.Ini));
        TFormStdDruck* preview = PreviewCreate(QStringLiteral("Virelto"));
        EXPECT_EQ(preview->PaperColor, c.Paper);
        EXPECT_EQ(preview->FormColor, c.Form);
        EXPECT_EQ(preview->TextColor, c.Text);
        EXPECT_EQ(preview->PaperWidth, 2100);
        EXPECT_EQ(preview->PaperHeight, 2970);
        EXPECT_EQ(preview->UserFont, QStringLiteral("Arial"));
        EXPECT_EQ(preview->FontFactor, 100);
    }

    Device.InstalledPrinters = {QStringLiteral("Laser"), QStringLiteral("Tinte")};
    Device.DefaultPrinter = QStringLiteral("Laser");
    // The stored printer "Alt" is not installed, so the index is -1 and the name falls back to the
    // default printer's word, which is also written back to the ini file. The horizontal
    // correction comes from the entry of the actual default printer, Laser.
    WriteDruckIni(QStringLiteral("[Formular Virelto]\nPrinterName=Alt\n[PrinterXKorrektur]\nLaser=7\n"));
    TFormStdDruck* preview = PreviewCreate(QStringLiteral("Virelto"));
    EXPECT_EQ(preview->PrinterIndex, -1);
    EXPECT_EQ(preview->PrinterName, QStringLiteral("Standarddrucker"));
    EXPECT_EQ(preview->PrinterXCorrection, 7);
    EXPECT_EQ(environment::TIniFile(DruckIni()).ReadString(QStringLiteral("Formular Virelto"), QStringLiteral("PrinterName"), {}),
              QStringLiteral("Standarddrucker"));

    // An installed printer is selected on the device as well. A height of -5 and a width of 0 are
    // no paper sizes and read as A4.
    WriteDruckIni(QStringLiteral("[Formular Virelto]\nPrinterName=Tinte\nPapierHoehe=-5\nPapierBreite=0\n"));
    preview = PreviewCreate(QStringLiteral("Virelto"));
    EXPECT_EQ(preview->PrinterIndex, 1);
    EXPECT_EQ(preview->PrinterName, QStringLiteral("Tinte"));
    EXPECT_EQ(Device.PrinterIndex(), 1);
    EXPECT_EQ(preview->PaperHeight, 2970);
    EXPECT_EQ(preview->PaperWidth, 2100);
    // The device, too, must have been given the corrected width and not the 0 from the file.
    EXPECT_EQ(Device.PaperCalls.back().Width, 2100);
}

TEST_F(PreviewTest, TheFirstPreviewAfterInstallStoresTheRealDefaultPrinterWord)
{
    // The text database is not extracted yet when the first preview opens with printers present.
    ASSERT_FALSE(QFile::exists(Folder() + QStringLiteral("Temp/") + QLatin1String(TextDatabaseFileName)));
    Device.InstalledPrinters = {QStringLiteral("Laser")};
    Device.DefaultPrinter = QStringLiteral("Laser");
    WriteDruckIni(QStringLiteral("[Formular Virelto]\nPrinterName=Alt\n"));
    TFormStdDruck* preview = PreviewCreate(QStringLiteral("Virelto"));
    EXPECT_EQ(preview->PrinterName, QStringLiteral("Standarddrucker"));
    EXPECT_EQ(environment::TIniFile(DruckIni()).ReadString(QStringLiteral("Formular Virelto"), QStringLiteral("PrinterName"), {}),
              QStringLiteral("Standarddrucker"));
}

TEST_F(PreviewTest, NumbersOfADamagedDruckIniOutsideTheirRangeReadAsTheDefaults)
{
    // Most numbers are the ends of the 32-bit range, where any arithmetic done before the check
    // would overflow. The paper type falls back to 9, the font factor to 100, the offsets to 0 and
    // the memo font size to 42.
    WriteDruckIni(QStringLiteral("[Formular Virelto]\nPapierBreite=2147483647\nPapierHoehe=-2147483648\nPapierTyp=99999\n"
                                 "FontFaktor=2147483647\nPrinterXOffset=2147483647\nPrinterYOffset=-2147483648\n"
                                 "ColorText=-1\n[Druckvorschau]\nWidth=2147483647\nLeft=-2147483648\nMemoFontSize=0\n"));
    TFormStdDruck* preview = PreviewCreate(QStringLiteral("Virelto"));
    EXPECT_EQ(preview->PaperWidth, 2100);
    EXPECT_EQ(preview->PaperHeight, 2970);
    EXPECT_EQ(preview->PaperType, 9);
    EXPECT_EQ(preview->FontFactor, 100);
    EXPECT_EQ(preview->PrinterXOffset, 0);
    EXPECT_EQ(preview->PrinterYOffset, 0);
    EXPECT_EQ(int(preview->TextColor), 0);
    EXPECT_EQ(preview->MemoFontSize, 42);
    EXPECT_EQ(Device.PaperCalls.back().Width, 2100);
}

TEST_F(PreviewTest, OverlongNamesOfADamagedDruckIniAreCutAndTheStatusNeverWidensTheWindow)
{
    WriteDruckIni(QString());
    TFormStdDruck* preview = PreviewCreate(QStringLiteral("Virelto"));
    // Measured with an empty ini file first, as the width to compare the long font name with.
    const int usualWidth = preview->minimumSizeHint().width();

    // Far longer than any font name; the preview keeps only the first MaxDruckIniText characters
    // of it.
    const QString huge(100000, QLatin1Char('W'));
    WriteDruckIni(QStringLiteral("[Formular Virelto]\nFontName=") + huge + QStringLiteral("\n"));
    preview = PreviewCreate(QStringLiteral("Virelto"));
    EXPECT_EQ(preview->UserFont, huge.left(MaxDruckIniText));
    QLabel* status = Find<QLabel>(*preview, "StatusBar1_1");
    ASSERT_NE(status, nullptr);
    // The label keeps the whole shortened name as its text. Only what is painted is elided, so
    // text and width have to be checked separately.
    EXPECT_TRUE(status->text().contains(preview->UserFont));
    // The panel elides what does not fit: the window asks for no more room than with a short name.
    EXPECT_EQ(preview->minimumSizeHint().width(), usualWidth);
    EXPECT_LE(status->sizeHint().width(), 100 * status->fontMetrics().averageCharWidth());
    preview->resize(900, 600);
    preview->show();
    QApplication::processEvents();
    EXPECT_LE(preview->width(), 900);
    Shot(*preview, QStringLiteral("preview_long_font_name"));
}

TEST_F(PreviewTest, PrintingHonoursPageRangeCopiesAndCollation)
{
    const struct {
        // Two copies of pages 2 to 3: without collation each page is repeated at once, with
        // collation the whole range is printed twice.
        bool Collate;
        QStringList Pages;
    } cases[] = {{false, {"2", "2", "3", "3"}}, {true, {"2", "3", "2", "3"}}};
    for (const auto& c : cases) {
        // The device is shared by both passes, so what it recorded in the first must go before the
        // second is counted.
        Device.Documents.clear();
        Device.DialogCalls.clear();
        Device.Answer = TPrintRange{1, 3, 2, 3, 2, c.Collate, {}};
        int pageAfter = 0;
        RecordPreviewJob({Page(1), Page(2), Page(3)}, true, [&](TFormStdDruck& preview) {
            preview.CurrentPage = 1;
            Find<QToolButton>(preview, "SBtnStartDruck")->click();
            pageAfter = preview.CurrentPage;
        });
        EXPECT_EQ(PrintedPages(), c.Pages) << c.Collate;
        ASSERT_EQ(Device.DialogCalls.size(), 1u);
        // What the dialog was opened with, before the answer above replaced it: all three pages,
        // one copy.
        EXPECT_EQ(Device.DialogCalls[0].MaxPage, 3);
        EXPECT_EQ(Device.DialogCalls[0].ToPage, 3);
        EXPECT_EQ(Device.DialogCalls[0].Copies, 1);
        // The run walks through pages 2 and 3 and must then show the page from before.
        EXPECT_EQ(pageAfter, 1);
        ASSERT_EQ(Device.Documents.size(), 1u);
        EXPECT_EQ(Device.Documents[0].Title, QStringLiteral("Virelto"));
        EXPECT_FALSE(Device.Printing());
    }
}

TEST_F(PreviewTest, APrintedPageUsesThePrinterMappingAndTheTextColour)
{
    WriteDruckIni(QStringLiteral("[Formular Virelto]\nPrinterXOffset=-30\nPrinterYOffset=15\nColorText=255\n"));
    Device.Answer = TPrintRange{1, 1, 1, 1, 1, false, {}};
    RecordPreviewJob({Page(1)}, true, [&](TFormStdDruck& preview) { preview.DruckerAusgabe(); });
    const auto pages = Device.AllPages();
    ASSERT_EQ(pages.size(), 1u);
    // The offsets arrive as the origin of the page, before anything is drawn, so the text keeps
    // its recorded coordinates. The text colour 255 becomes $0000ff although the page itself sets
    // no colour.
    EXPECT_EQ(pages[0]->Lines, (QStringList{QStringLiteral("Origin -30 15"),
                                            QStringLiteral("TextOut 100 -100 [Arial 40 - $0000ff] \"Seite 1\"")}));
}

TEST_F(PreviewTest, WidePaperPrintsInLandscape)
{
    // 2100 is the last width still printed upright; a single unit more turns the sheet.
    for (int width : {2100, 2101}) {
        WriteDruckIni(QStringLiteral("[Formular Virelto]\nPapierBreite=%1\n").arg(width));
        // The ini file sets only the width, and the device starts each pass upright, so its
        // orientation afterwards comes from this pass alone.
        Device.SetLandscape(false);
        Device.Answer = TPrintRange{1, 1, 1, 1, 1, false, {}};
        RecordPreviewJob({Page(1)}, true, [&](TFormStdDruck& preview) { preview.DruckerAusgabe(); });
        EXPECT_EQ(Device.Landscape(), width > 2100) << width;
    }
}

TEST_F(PreviewTest, ACancelledPrintDialogPrintsNothing)
{
    Device.AnswerOk = false;
    // Starts as true, so the false that stands for a cancelled dialog has to come from PreviewRun.
    bool result = true;
    RecordPreviewJob({Page(1)}, true, [&](TFormStdDruck& preview) { result = preview.PreviewRun(QStringLiteral("D")); });
    EXPECT_FALSE(result);
    EXPECT_TRUE(Device.Documents.empty());
}

TEST(PaperSheet, PlainAndContinuousPaper)
{
    TRecordingCanvas plain;
    // A4 paper without blocks is a single rectangle, with no holes and no dividing lines.
    TFormStdDruck::DrawPaperSheet(plain, 2100, 2970, 0, 1);
    EXPECT_EQ(plain.Lines, QStringList{QStringLiteral("Rectangle 0 0 2100 -2970")});

    TRecordingCanvas endless;
    // On the long sheet the outline reaches 100 beyond the printable width on both sides, from
    // -100 to 2200, and these strips hold the holes. The upright lines at 0 and 2100 separate them
    // from the paper, and the distance of 1000 gives the cross lines at -1000 and -2000.
    TFormStdDruck::DrawPaperSheet(endless, 2100, 2971, 1000, 2);
    EXPECT_EQ(endless.Lines.first(), QStringLiteral("Rectangle -100 0 2200 -2971"));
    const QStringList holes = endless.LinesStartingWith(QStringLiteral("Ellipse"));
    // Holes come in pairs, left and right, every 100 units. The 29th row ends at -2875; a 30th
    // would reach -2975 and so pass the end of the sheet at -2971, which makes 2 * 29 = 58.
    ASSERT_EQ(holes.size(), 58);
    EXPECT_EQ(holes[0], QStringLiteral("Ellipse -75 -25 -25 -75"));
    EXPECT_EQ(holes[1], QStringLiteral("Ellipse 2125 -25 2175 -75"));
    EXPECT_EQ(holes[2], QStringLiteral("Ellipse -75 -125 -25 -175"));
    const QStringList lines = endless.LinesStartingWith(QStringLiteral("Line"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Line 0 0 0 -2971 w0"), QStringLiteral("Line 2100 0 2100 -2971 w0"),
                                  QStringLiteral("Line 0 -1000 2100 -1000 w0"), QStringLiteral("Line 0 -2000 2100 -2000 w0")}));
}

TEST_F(PreviewTest, EscapeAndTheEndButtonCloseThePreview)
{
    for (const char* how : {"esc", "button"}) {
        int result = -1;
        // Takes the place of the modal loop: it shows the preview, closes it in one of the two
        // ways and hands back the result. It runs inside PrntCopyEndJob, so result is set when
        // that returns.
        OnModal = [&](QDialog& dialog) {
            dialog.show();
            if (QLatin1String(how) == QLatin1String("esc"))
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                Find<QToolButton>(dialog, "SBtnEnde")->click();
            result = dialog.result();
            return result;
        };
        ASSERT_TRUE(PrntCopyBeginJob(QStringLiteral("V"), true, QStringLiteral("Virelto")));
        Page(1)();
        PrntCopyEndJob();
        // Escape counts as Accepted here, unlike the usual Rejected of a dialog, so both ways out
        // end alike.
        EXPECT_EQ(result, int(QDialog::Accepted)) << how;
    }
}

TEST_F(PreviewTest, EscapeInAnOpenMenuClosesTheMenuOnly)
{
    bool menuClosed = false;
    bool previewOpen = false;
    OnModal = [&](QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        auto* menu = dialog.findChild<QMenu*>(QStringLiteral("dxEinstellungen"));
        EXPECT_TRUE(menu);
        // The lambda returns a value, so ASSERT is not possible; the null menu is left by
        // returning instead.
        if (!menu)
            return int(QDialog::Rejected);
        menu->popup(dialog.mapToGlobal(QPoint(10, 10)));
        QApplication::processEvents();
        EXPECT_TRUE(menu->isVisible());
        // Sent to the menu, which has the keyboard while it is open. The preview must not see this
        // key.
        QTest::keyClick(menu, Qt::Key_Escape);
        QApplication::processEvents();
        menuClosed = !menu->isVisible();
        // A result of 0 alone would not do, since Rejected is 0 too. Together with the visible
        // window it shows that the preview was not closed.
        previewOpen = dialog.isVisible() && dialog.result() == 0;
        // A second Esc, with no menu open, closes the preview as before.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        return dialog.result();
    };
    ASSERT_TRUE(PrntCopyBeginJob(QStringLiteral("V"), true, QStringLiteral("Virelto")));
    Page(1)();
    PrntCopyEndJob();
    EXPECT_TRUE(menuClosed);
    EXPECT_TRUE(previewOpen);
}

TEST_F(PreviewTest, TheSetUpDialogStoresPaperColoursAndOffsets)
{
    // The colour dialog opens from within the set-up dialog, so this handler is entered a second
    // time while the first call is still running. The type of the dialog tells which one is to be
    // answered.
    OnModal = [&](QDialog& dialog) {
        if (auto* colors = qobject_cast<QColorDialog*>(&dialog)) {
            colors->setCurrentColor(QColor(0x10, 0x20, 0x30));
            return int(QDialog::Accepted);
        }
        auto* setup = qobject_cast<TDlgDruckEinrichten*>(&dialog);
        if (!setup)
            return int(QDialog::Accepted);
        setup->show();
        for (int i = 0; i < setup->PageControl->count(); ++i) {
            setup->PageControl->setCurrentIndex(i);
            Shot(*setup, QStringLiteral("setup_%1").arg(i));
        }
        EXPECT_EQ(setup->windowTitle(), QStringLiteral("Einrichten des Ausdrucks:    Virelto"));
        EXPECT_TRUE(Find<QRadioButton>(*setup, "RBtnDinA4")->isChecked());
        // Choosing A4 across swaps the measures, so the width field has to show 2970 at once,
        // before OK.
        Find<QRadioButton>(*setup, "RBtnDinA4Quer")->click();
        EXPECT_EQ(Find<QLineEdit>(*setup, "EditPapierBreite")->text(), QStringLiteral("2970"));
        Find<QPushButton>(*setup, "SBtnFormFarbe")->click();
        // With a step of 100, one click up and two to the right must end as -100 and -200: the
        // stored offsets run against the direction of the arrows.
        Find<QRadioButton>(*setup, "RBtnStep100")->click();
        Find<QToolButton>(*setup, "FBtnUp")->click();
        Find<QToolButton>(*setup, "FBtnRight")->click();
        Find<QToolButton>(*setup, "FBtnRight")->click();
        Find<QPushButton>(*setup, "BitBtnOK")->click();
        return setup->result();
    };
    TFormStdDruck* preview = PreviewCreate(QStringLiteral("Virelto"));
    // Kept for comparison: only the form colour is chosen, so paper and text colour must come out
    // unchanged.
    const TColor paper = preview->PaperColor;
    const TColor text = preview->TextColor;
    Find<QToolButton>(*preview, "SBtnPapierEinrichten")->click();
    EXPECT_EQ(preview->PaperType, 256);
    EXPECT_EQ(preview->PaperWidth, 2970);
    EXPECT_EQ(preview->PaperHeight, 2100);
    // The red part stands in the lowest byte, so the colour 10, 20, 30 (hexadecimal) reads as
    // 0x302010.
    EXPECT_EQ(preview->FormColor, 0x302010u);
    EXPECT_EQ(preview->PaperColor, paper);
    EXPECT_EQ(preview->TextColor, text);
    EXPECT_EQ(preview->PrinterYOffset, -100);
    EXPECT_EQ(preview->PrinterXOffset, -200);
    environment::TIniFile ini(DruckIni());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Formular Virelto"), QStringLiteral("PapierTyp"), 0), 256);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Formular Virelto"), QStringLiteral("ColorFormular"), 0), 0x302010);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Formular Virelto"), QStringLiteral("PrinterXOffset"), 0), -200);
}

// The paper and offset fields take whole numbers within limits: a width of 0 would give a zoom of
// 0 and reach the printer; a point is no thousands separator.
TEST_F(PreviewTest, TheSetUpDialogsNumberFieldsKeepTheirLimits)
{
    int result = -1;
    OnModal = [&](QDialog& dialog) {
        auto* setup = qobject_cast<TDlgDruckEinrichten*>(&dialog);
        if (!setup)
            return int(QDialog::Accepted);
        setup->show();
        // Sends real key presses over the selected text, because only those pass the field's
        // validator; setText would put in any value.
        auto type = [](QLineEdit* edit, const QString& text) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, text);
        };
        QLineEdit* width = Find<QLineEdit>(*setup, "EditPapierBreite");
        type(width, QStringLiteral("2.100"));
        EXPECT_EQ(width->text(), QStringLiteral("2")) << "the digits after a refused point go with it";
        type(width, QStringLiteral("0"));
        QLineEdit* offset = Find<QLineEdit>(*setup, "EditXOffset");
        // Each key is checked as it is typed: -500 is still allowed, and the last 0 would make
        // -5000, beyond the limit of 1000 either way, so it is refused.
        type(offset, QStringLiteral("-5000"));
        EXPECT_EQ(offset->text(), QStringLiteral("-500"));
        Find<QPushButton>(*setup, "BitBtnOK")->click();
        // A result of 0 means that OK did not close the dialog. It has turned to the page with the
        // wrong field instead, so the width can be corrected there.
        EXPECT_EQ(setup->result(), 0) << "the dialog closed with a paper width of 0";
        EXPECT_EQ(setup->PageControl->currentWidget(), setup->TabSheetPapierart);
        type(width, QStringLiteral("2100"));
        Find<QRadioButton>(*setup, "RBtnStep100")->click();
        // From -500, five clicks of 100 reach -1000. The other three must change nothing.
        for (int i = 0; i < 8; ++i)
            Find<QToolButton>(*setup, "FBtnLeft")->click(); // stops at 10 cm
        EXPECT_EQ(offset->text(), QStringLiteral("-1000"));
        Find<QPushButton>(*setup, "BitBtnOK")->click();
        result = setup->result();
        return result;
    };
    TFormStdDruck* preview = PreviewCreate(QStringLiteral("Virelto"));
    Find<QToolButton>(*preview, "SBtnPapierEinrichten")->click();
    // One message only, from the first OK with the width of 0. The second OK passes without any.
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(QStringLiteral("500 bis 10000"))) << Dialogs.Requests[0].Msg.toStdString();
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_EQ(preview->PaperWidth, 2100);
    // The field shows -1000 and the preview stores 1000: the sign is turned between dialog and
    // print offset.
    EXPECT_EQ(preview->PrinterXOffset, 1000);
    environment::TIniFile ini(DruckIni());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Formular Virelto"), QStringLiteral("PapierBreite"), 0), 2100);
}

// A refused key in a number field of the set-up is told next to the field, where the hint covers no
// other control of the page: the hint of "Länge" stands clear of the field below it. Where every
// spot next to the field covers one (the offsets among their arrow buttons), it stands just below
// the field for the moment, never far from it at the foot of the page.
TEST_F(PreviewTest, TheSetUpDialogsHintsCoverNoOtherControl)
{
    QStringList covered;
    QStringList reached;
    QStringList apart;     // fields whose hint stands away from them
    QStringList justBelow; // fields whose hint stands just below them
    OnModal = [&](QDialog& dialog) {
        auto* setup = qobject_cast<TDlgDruckEinrichten*>(&dialog);
        if (!setup)
            return int(QDialog::Rejected);
        // Brought to its natural size first, so that the room around the fields is the one the
        // layout asks for.
        setup->resize(setup->sizeHint());
        setup->show();
        for (int page = 0; page < setup->PageControl->count(); ++page) {
            setup->PageControl->setCurrentIndex(page);
            QApplication::processEvents();
            for (QLineEdit* field : setup->PageControl->widget(page)->findChildren<QLineEdit*>()) {
                // Only a field with a validator can refuse the comma typed below, and a hidden or
                // disabled one takes no keys.
                if (!field->isVisible() || !field->isEnabled() || !field->validator())
                    continue;
                field->setFocus();
                field->selectAll();
                QTest::keyClick(field, ',');
                QLabel* hint = environment::ShownFieldHint(field);
                if (!hint)
                    continue;
                reached << field->objectName();
                const QRect shown = hint->frameGeometry();
                // The hint is a window with screen coordinates, so the field is converted to these
                // before the two are compared.
                const QRect own(field->mapToGlobal(QPoint(0, 0)), field->size());
                // The field is widened by 4 pixels on each side, so a hint with a small gap still
                // counts as standing next to it.
                if (!shown.intersects(own.adjusted(-4, -4, 4, 4)))
                    apart << field->objectName();
                // The bottom of a QRect is its last row, so the first row below the field is
                // bottom plus 1.
                if (shown.top() == own.bottom() + 1 && shown.left() == own.left())
                    justBelow << field->objectName();
                for (QWidget* other : setup->findChildren<QWidget*>()) {
                    // Counts as another control what the user can reach by Tab at this moment. The
                    // containers around the field and its own children are left out, since a hint
                    // next to the field overlaps them anyway.
                    if (other == field || other->isWindow() || !other->isVisible() || !other->isEnabled() ||
                        !(other->focusPolicy() & Qt::TabFocus) || other->isAncestorOf(field) || field->isAncestorOf(other))
                        continue;
                    // A control that is partly clipped counts only with the part that can be seen.
                    const QRect seen = other->visibleRegion().boundingRect();
                    if (!seen.isEmpty() && shown.intersects(QRect(other->mapToGlobal(seen.topLeft()), seen.size())))
                        covered << field->objectName() + QStringLiteral(" over ") + other->objectName() + QLatin1Char(' ') +
                                       QString::fromLatin1(other->metaObject()->className());
                }
                if (const QString folder = qEnvironmentVariable("VR_PRINT_SHOTS"); !folder.isEmpty()) {
                    // The dialog with its hint, which is a window of its own.
                    QPixmap picture = setup->grab();
                    QPainter painter(&picture);
                    painter.drawPixmap(hint->pos() - setup->mapToGlobal(QPoint(0, 0)), hint->grab());
                    painter.end();
                    picture.save(folder + QStringLiteral("/setup_hint_") + field->objectName() + QStringLiteral(".png"));
                }
                // Put away before the next field is tried, so that each field is judged by its own
                // hint.
                hint->hide();
            }
        }
        // Leaves the dialog by Cancel, so the keys typed for the test are not stored.
        return int(QDialog::Rejected);
    };
    TFormStdDruck* preview = PreviewCreate(QStringLiteral("Virelto"));
    Find<QToolButton>(*preview, "SBtnPositionierung")->click();
    // Guards against an empty success: if no hint had appeared, the lists below would be empty and
    // every check on them would pass.
    EXPECT_TRUE(reached.contains(QStringLiteral("EditXOffset"))) << reached.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(reached.contains(QStringLiteral("EditYOffset")));
    EXPECT_TRUE(reached.contains(QStringLiteral("EditPapierLaenge"))) << reached.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(apart, QStringList());
    // A hint covers another control only where it stands just below its field, every spot next to
    // it being taken.
    QStringList coveredAway;
    // An entry reads "EditXOffset over ..." and its first word is the field, which is looked up
    // among those whose hint stands just below them.
    for (const QString& c : covered)
        if (!justBelow.contains(c.section(QLatin1Char(' '), 0, 0)))
            coveredAway << c;
    EXPECT_EQ(coveredAway, QStringList()) << coveredAway.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(covered.join(QLatin1Char(' ')).contains(QStringLiteral("EditPapierLaenge"))) << "below it is free";
}

TEST_F(PreviewTest, TheSetUpDialogOpensOnThePageOfItsCommand)
{
    const struct {
        const char* Button;
        const char* Page;
    } cases[] = {{"SBtnDruckerEinrichten", "TabSheetDrucker"}, {"SBtnPapierEinrichten", "TabSheetPapierart"},
                 {"SBtnPositionierung", "TabSheetPosition"},   {"SBtnFarbenEinrichten", "TabSheetFarben"},
                 {"SBtnFontsEinrichten", "TabSheetFonts"}};
    TFormStdDruck* preview = PreviewCreate(QStringLiteral("Virelto"));
    for (const auto& c : cases) {
        QString page;
        // Set anew for each button. It notes the page in front and cancels, so no command changes
        // the settings for the next.
        OnModal = [&](QDialog& dialog) {
            if (auto* setup = qobject_cast<TDlgDruckEinrichten*>(&dialog))
                page = setup->PageControl->currentWidget()->objectName();
            return int(QDialog::Rejected);
        };
        Find<QToolButton>(*preview, c.Button)->click();
        EXPECT_EQ(page, QLatin1String(c.Page));
    }
    // Cancel changes nothing.
    EXPECT_EQ(preview->PaperType, 9);
}

TEST_F(PreviewTest, TextBlocksThatDoNotFitAskFirst)
{
    TFormStdDruck* preview = PreviewCreate(QStringLiteral("Virelto"));
    OnModal = [&](QDialog& dialog) {
        auto* setup = qobject_cast<TDlgDruckEinrichten*>(&dialog);
        // Four blocks 1000 apart need 3000 units for the three distances alone, more than the 2970
        // of the sheet.
        setup->EditAnzSubPages->setText(QStringLiteral("4"));
        setup->EditAbstSubPages->setText(QStringLiteral("1000"));
        setup->BitBtnOKClick();
        // The dialog turns to the page with the two fields, and the preview keeps its single block
        // because the new numbers were not taken over.
        EXPECT_EQ(setup->PageControl->currentWidget(), setup->TabSheetPosition);
        return setup->result();
    };
    preview->PreviewShowSetup(0);
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests[0].Msg.startsWith(QStringLiteral("Die 4 Textblöcke")));
    EXPECT_EQ(preview->SubPages, 1);
}

TEST_F(PreviewTest, FumarDialogs)
{
    QStringList seen;
    OnModal = [&](QDialog& dialog) {
        auto* fumar = qobject_cast<TFumarDialog*>(&dialog);
        fumar->show();
        // One string for each dialog: title, picture, OK text and Cancel text. The last part is
        // empty when the button is hidden, as for a plain message.
        seen << fumar->windowTitle() + QLatin1Char('|') + fumar->PictureName + QLatin1Char('|') + fumar->BitBtnOk->text()
                    + QLatin1Char('|') + (fumar->BitBtnCancel->isVisible() ? fumar->BitBtnCancel->text() : QString());
        Shot(*fumar, QStringLiteral("fumar_%1").arg(seen.size()));
        // Page 1 of the notebook is the input page; only there the width of the field is added,
        // 510 pixels for the 50 asked for below.
        if (fumar->NotebookDlg->currentIndex() == 1)
            seen << QString::number(fumar->EditEingabe->width());
        return int(QDialog::Rejected);
    };
    FumShowMessage(QStringLiteral("Nachricht"));
    EXPECT_EQ(FumAskYesNo(QStringLiteral("Frage?")), int(QDialog::Rejected));
    FumPrepareInput(QStringLiteral("Name:"), 50, QString());
    FumRun();
    // The prepared input was used up by the first call. The second finds none, returns 0 and
    // reports it without opening a dialog, so seen gets no further entry.
    EXPECT_EQ(FumRun(), 0);
    // Each answer opens by Alt and its letter.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Fumar-Nachricht|Alert|&Ok|"), QStringLiteral("Frage zum Programmablauf|Question|&Ja|&Nein"),
                                 QStringLiteral("Eingabeaufforderung|Question|&Ok|&Abbruch"), QStringLiteral("510")}));
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg, QStringLiteral("Dialog existiert nicht!"));
}

// Both ways to a file tell where it was written (one message each, with its whole path).
TEST_F(PreviewTest, PrintingToAPdfFileThroughTheDialogsFileOption)
{
    const QString pdf = Folder() + QStringLiteral("druck.pdf");
    TQtPrintDevice qtDevice;
    // Three pages are recorded but the dialog asks for two, so the count in the file shows whether
    // the range was kept.
    ChoosePdfFile(qtDevice, pdf, 2);
    SetPrintDevice(&qtDevice);
    RecordPreviewJob({Page(1), Page(2), Page(3)}, true, [&](TFormStdDruck& preview) { preview.DruckerAusgabe(); });
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    EXPECT_TRUE(data.startsWith("%PDF"));
    // The character behind "/Page" is part of the pattern because "/Type /Pages", the node of the
    // page tree, would otherwise be counted too.
    EXPECT_EQ(data.count("/Type /Page\n") + data.count("/Type /Page\r") + data.count("/Type /Page>"), 2);
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg, QStringLiteral("Die PDF-Datei %1 wurde erstellt.").arg(pdf));
    // Cleared so that the direct job is again checked for exactly one message.
    Dialogs.Requests.clear();

    // A direct job after the print dialog writes each page at once.
    const QString direct = Folder() + QStringLiteral("direkt.pdf");
    // Replaces the hook from above. It sets only the target file and leaves the range alone, as
    // this job is written page by page.
    qtDevice.SetDialogHook([&](QPrinter& printer, TPrintRange&) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(direct);
        return true;
    });
    ASSERT_TRUE(PrntCopyBeginJob(QStringLiteral("D"), false, QStringLiteral("Virelto")));
    Page(1)();
    PrntCopyNewPage();
    Page(2)();
    PrntCopyEndJob();
    QFile directFile(direct);
    ASSERT_TRUE(directFile.open(QIODevice::ReadOnly));
    const QByteArray directData = directFile.readAll();
    EXPECT_EQ(directData.count("/Type /Page\n") + directData.count("/Type /Page\r") + directData.count("/Type /Page>"), 2);
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg, QStringLiteral("Die PDF-Datei %1 wurde erstellt.").arg(direct));
    // The Qt device is a local of this test and must not stay the current one once it is gone.
    SetPrintDevice(&Device);
}

// A print run that lasts long shows its progress and lets the user cancel it after the page being
// printed (here every run counts as long); the page shown in the preview stays.
TEST_F(PreviewTest, ALongPrintRunShowsProgressAndCanBeCancelled)
{
    // With a delay of 0 the progress shows from the start. The value is static and counts for
    // later print runs too, so the old one is kept and set again at the end.
    const int delay = std::exchange(TFormStdDruck::PrintProgressDelay, 0);
    for (const bool cancel : {false, true}) {
        Device.Documents.clear();
        Device.Answer = TPrintRange{1, 3, 1, 3, 1, false, {}};
        bool shown = false;
        bool result = false;
        // Starts as the opposite of what is expected, so the check fails if the body never sets
        // it.
        bool cancelled = !cancel;
        int pageAfter = 0;
        RecordPreviewJob({Page(1), Page(2), Page(3)}, true, [&](TFormStdDruck& preview) {
            // Runs in the events the print run lets through after its first page.
            QTimer::singleShot(0, [&] {
                // The progress dialog belongs to the running print and is not handed out, so it is
                // searched among the open windows by its object name.
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* progress = qobject_cast<QProgressDialog*>(w);
                        progress && progress->objectName() == QStringLiteral("PrintProgress") && progress->isVisible()) {
                        shown = true;
                        if (cancel)
                            if (auto* button = progress->findChild<QPushButton*>())
                                QTest::mouseClick(button, Qt::LeftButton);
                    }
            });
            result = preview.PreviewRun(QStringLiteral("D"));
            cancelled = preview.PrintCancelled();
            pageAfter = preview.CurrentPage;
        });
        EXPECT_TRUE(shown) << cancel;
        // A cancelled run still returns true, because the print dialog was accepted and printing
        // began. Only PrintCancelled tells the two apart.
        EXPECT_TRUE(result) << cancel;
        EXPECT_EQ(cancelled, cancel);
        // The click takes effect after the page being printed, so one sheet comes out and not
        // zero.
        EXPECT_EQ(PrintedPages(), cancel ? QStringList{QStringLiteral("1")}
                                         : (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        EXPECT_EQ(pageAfter, 1);
        EXPECT_FALSE(Device.Printing());
    }
    TFormStdDruck::PrintProgressDelay = delay;
}

// A print to a file that the user cancels leaves no new file at the chosen name and keeps the file
// that stood there; a complete one replaces it. Both ways to a file: the print dialog's file option
// and the PDF printer.
TEST_F(PreviewTest, ACancelledPrintToAFileKeepsTheFileThatStoodThere)
{
    const int delay = std::exchange(TFormStdDruck::PrintProgressDelay, 0);
    const QString folder = Folder() + QStringLiteral("Ziel/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pdf = folder + QStringLiteral("Bericht.pdf");
    TQtPrintDevice qtDevice;
    ChoosePdfFile(qtDevice, pdf, 3);
    for (const bool viaPdfPrinter : {false, true})
        for (const bool cancel : {true, false}) {
            SCOPED_TRACE(std::string(viaPdfPrinter ? "PDF printer" : "print dialog") + (cancel ? ", cancelled" : ", complete"));
            {
                // Written anew in each pass, since a complete print has replaced the file in the
                // pass before.
                QFile before(pdf);
                ASSERT_TRUE(before.open(QIODevice::WriteOnly | QIODevice::Truncate));
                before.write("der Bericht von gestern");
            }
            SetPrintDevice(&qtDevice);
            RecordPreviewJob({Page(1), Page(2), Page(3)}, true, [&](TFormStdDruck& preview) {
                // The user clicks "Abbrechen" as soon as the progress shows.
                QTimer poll;
                poll.setInterval(0);
                QObject::connect(&poll, &QTimer::timeout, [&] {
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (auto* progress = qobject_cast<QProgressDialog*>(w);
                            progress && progress->objectName() == QStringLiteral("PrintProgress") && progress->isVisible())
                            if (auto* button = progress->findChild<QPushButton*>()) {
                                // Stopped before the click, so that events handled during the
                                // click cannot start a second one.
                                poll.stop();
                                QTest::mouseClick(button, Qt::LeftButton);
                                return;
                            }
                });
                if (cancel)
                    poll.start();
                if (viaPdfPrinter) {
                    PdfLoad();
                    ASSERT_TRUE(PdfInitDriver());
                    // The return value follows the outcome here: a cancelled run makes no PDF.
                    EXPECT_EQ(MakePdfFromPreview(preview, pdf, false), !cancel);
                    PdfEndDriver();
                } else {
                    preview.PreviewRun(QStringLiteral("D"));
                }
                EXPECT_EQ(preview.PrintCancelled(), cancel);
            });
            QFile after(pdf);
            ASSERT_TRUE(after.open(QIODevice::ReadOnly));
            const QByteArray data = after.readAll();
            if (cancel)
                EXPECT_EQ(data, QByteArray("der Bericht von gestern"));
            else
                EXPECT_TRUE(data.startsWith("%PDF"));
            // Hidden and system files are listed too, because a working file might carry such a
            // name.
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("Bericht.pdf")})
                << "no working file is left";
        }
    SetPrintDevice(&Device);
    TFormStdDruck::PrintProgressDelay = delay;
}

// A print run's pages are printed from the window's own events: what the window has to do runs
// between two pages, before any progress shows, and a second run is refused meanwhile.
TEST_F(PreviewTest, APrintRunLetsTheWindowsEventsRunBetweenItsPages)
{
    // About twelve days in milliseconds, so the progress never appears and the events have to get
    // through without it.
    const int delay = std::exchange(TFormStdDruck::PrintProgressDelay, 1 << 30); // no progress shown
    Device.Answer = TPrintRange{1, 3, 1, 3, 1, false, {}};
    qsizetype pagesWhenItRan = -1;
    bool second = true;
    RecordPreviewJob({Page(1), Page(2), Page(3)}, true, [&](TFormStdDruck& preview) {
        // Queued before the run starts, so it is handled at the first chance the run gives to
        // events. There it counts the sheets so far and tries to start a second run.
        QTimer::singleShot(0, [&] {
            pagesWhenItRan = PrintedPages().size();
            second = preview.PreviewPrintAllPages(Device);
        });
        preview.PreviewRun(QStringLiteral("D"));
    });
    TFormStdDruck::PrintProgressDelay = delay;
    // At least one page and not yet all three: the event ran in the middle of the run and not
    // after it.
    EXPECT_GE(pagesWhenItRan, 1);
    EXPECT_LT(pagesWhenItRan, 3);
    EXPECT_FALSE(second);
    // The refused second run must not have disturbed the first, which still prints each page once
    // and in order.
    EXPECT_EQ(PrintedPages(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_FALSE(Device.Printing());
}

// A print to a file through the print dialog on a full disk or a read-only medium: the file that
// stood at the name stays as it was, no working file is left, and the user is told the cause; a
// complete print gets the permissions a new file of the user's has, and the user is told where it is.
TEST_F(PreviewTest, APrintToAFileThatCannotBeWrittenWholeKeepsTheOldFileAndSaysWhy)
{
    const int delay = std::exchange(TFormStdDruck::PrintProgressDelay, 1 << 30);
    testsupport::TSmallDisk disk(Folder() + QStringLiteral("Stick"), 256);
    // Mounting a file system needs rights that an ordinary user may lack, so the test is skipped
    // there and does not fail.
    if (!disk.Mounted())
        GTEST_SKIP() << "no right to mount a small file system";
    const QString pdf = disk.Folder() + QStringLiteral("/Bericht.pdf");
    TQtPrintDevice qtDevice;
    ChoosePdfFile(qtDevice, pdf, 3);
    // Full has no room from the beginning, FullMidway runs out while the document is being
    // written, ReadOnly refuses writing altogether, and Free is the control case that must
    // succeed.
    enum class TMedium { Full, FullMidway, ReadOnly, Free };
    const struct {
        TMedium Medium;
        bool OldFile;
        const char* Cause;
    } cases[] = {
        {TMedium::Full, true, "kein Platz mehr frei"},
        {TMedium::FullMidway, true, "kein Platz mehr frei"},
        {TMedium::FullMidway, false, "kein Platz mehr frei"},
        {TMedium::ReadOnly, true, "schreibgeschützten Datenträger"},
        {TMedium::Free, false, nullptr},
    };
    const QByteArray old("der Bericht von gestern");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.Medium)) + (c.OldFile ? " over a file" : " a new name"));
        // Each case begins without the file, and the old one is then written while the disk still
        // has room and can be written to.
        QFile::remove(pdf);
        if (c.OldFile) {
            QFile before(pdf);
            ASSERT_TRUE(before.open(QIODevice::WriteOnly));
            before.write(old);
        }
        if (c.Medium == TMedium::Full)
            disk.Fill();
        if (c.Medium == TMedium::FullMidway)
            disk.Fill(8 * 1024); // room for the start of the document only
        if (c.Medium == TMedium::ReadOnly) {
            ASSERT_TRUE(disk.SetReadOnly(true));
        }
        Dialogs.Requests.clear();
        SetPrintDevice(&qtDevice);
        RecordPreviewJob({Page(1), Page(2), Page(3)}, true, [&](TFormStdDruck& preview) {
            Find<QToolButton>(preview, "SBtnStartDruck")->click();
        });
        SetPrintDevice(&Device);
        // Made writable before it is emptied, as nothing can be deleted from a read-only disk.
        // Both come before the checks, so what was used to fill the disk does not show up in the
        // listing below.
        disk.SetReadOnly(false);
        disk.Empty();
        QFile after(pdf);
        // A cause marks the cases that have to fail; the message must then name both the file and
        // the reason.
        if (c.Cause) {
            ASSERT_EQ(Dialogs.Requests.size(), 1);
            EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(pdf)) << Dialogs.Requests[0].Msg.toStdString();
            EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(QString::fromUtf8(c.Cause))) << Dialogs.Requests[0].Msg.toStdString();
            if (c.OldFile) {
                ASSERT_TRUE(after.open(QIODevice::ReadOnly));
                EXPECT_EQ(after.readAll(), old);
            } else {
                EXPECT_FALSE(after.exists());
            }
        } else {
            // Only where it was written.
            ASSERT_EQ(Dialogs.Requests.size(), 1);
            EXPECT_EQ(Dialogs.Requests[0].Msg, QStringLiteral("Die PDF-Datei %1 wurde erstellt.").arg(pdf));
            ASSERT_TRUE(after.open(QIODevice::ReadOnly));
            // The closing mark of a PDF stands at its very end, so finding it there shows that the
            // file was not cut short.
            EXPECT_TRUE(after.readAll().trimmed().endsWith("%%EOF"));
            // The mask can only be read by setting it, so it is set to 0 for a moment and put back
            // at once.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(pdf).constData(), &st), 0);
            // With a mask of 022, for example, 0666 becomes 0644. A working file created for its
            // owner alone would show up here as 0600.
            EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "the permissions of a new file of the user's";
        }
        // The listing must hold the PDF where one is expected and nothing otherwise; hidden names
        // are included so that a forgotten working file is seen.
        EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QFileInfo::exists(pdf) ? QStringList{QStringLiteral("Bericht.pdf")} : QStringList())
            << "no working file is left";
    }
    TFormStdDruck::PrintProgressDelay = delay;
}
