/*
 * Paints the print preview on screen and sends the same two layers, form and page text, to a print
 * device. ScreenPaint draws the sheet and the layers for the current page; PrintPassPage sets up
 * the device canvas and calls the same form painter and PagePainter. PreviewRun chooses by its
 * mode between showing the window, printing all pages and asking for a range; both ways of
 * printing go through PreviewPrintPages, which moves the shared CurrentPage through the range and
 * puts it back. Code that paints a document by itself calls PreviewBeginPrinterDoc,
 * PreviewNewPrinterPage and PreviewEndPrinterDoc in that order.
 */
#include "StdDruck.h"
#include "PreviewPaintBox.h"

#include "DlgDruck.h"
#include "FktDruck.h"
#include "FieldEditors.h"
#include "FormLayer.h"
#include "ImageExport.h"
#include "InputHold.h"
#include "MailSender.h"
#include "PdfOutput.h"
#include "WordExport.h"
#include "ForAll.h"
#include "I18NDV.h"
#include "Numbers.h"
#include "PrintEngine.h"
#include "PrintIcons.h"
#include "PrntCopy.h"
#include "RichTextBox.h"
#include "RichTextToolBar.h"
#include "logger.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QPainter>
#include <QPen>
#include <QProgressDialog>
#include <QToolButton>

#include <exception>
#include <memory>

namespace print {

namespace {

// Colour of the form on screen while its layer is switched off.
constexpr TColor clSilver = 0xC0C0C0;

} // namespace

// --- painting ---------------------------------------------------------------------------------------

void TFormStdDruck::DrawPaperSheet(TPrintCanvas& canvas, int width, int height, int distance, int subPages)
{
    // Y runs negative down the sheet, hence -height. A sheet up to 2970 high is a plain rectangle;
    // a taller one gets a strip 100 wide on each side with holes 50 across, one every 100. A
    // height of 3048 gives holes at 25, 125 and so on to 2925, 30 on each side.
    if (height < 2971) {
        canvas.Rectangle(TBox{0, 0, width, -height});
    } else {
        canvas.Rectangle(TBox{-100, 0, width + 100, -height});
        for (int off = 25; off + 50 < height; off += 100) {
            canvas.Ellipse(TBox{-75, -off, -25, -off - 50});
            canvas.Ellipse(TBox{width + 25, -off, width + 75, -off - 50});
        }
        // The two lines that part the strips from the page itself, whose x still runs from 0 to
        // width.
        canvas.MoveTo(0, 0);
        canvas.LineTo(0, -height);
        canvas.MoveTo(width, 0);
        canvas.LineTo(width, -height);
    }
    // One line at the lower end of each sub page, the last included: 3 sub pages at a distance of
    // 990 give lines at -990, -1980 and -2970.
    if (subPages >= 2)
        for (int i = 1; i <= subPages; ++i) {
            canvas.MoveTo(0, -i * distance);
            canvas.LineTo(width, -i * distance);
        }
}

void TFormStdDruck::PreviewPaintText(TPrintCanvas& canvas)
{
    // The canvas is set up even when no PagePainter is there; then the page simply has no text.
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font.Height = 40;
    canvas.Font.Color = TextColor;
    if (!PagePainter)
        return;
    // Runs inside a paint event, and Qt does not support exceptions leaving an event handler. A
    // failing page is logged and keeps what was drawn so far.
    try {
        PagePainter(canvas);
    } catch (const std::exception& e) {
        environment::Log().Write(1, environment::lkError,
                                 QStringLiteral("Druckvorschau: Seite ") + QString::number(CurrentPage)
                                     + QStringLiteral(" kann nicht gezeigt werden: ") + QString::fromStdString(e.what()));
    }
}

void TFormStdDruck::ScreenPaint(QPainter& painter)
{
    painter.fillRect(PaintBox1->rect(), palette().color(QPalette::Dark));
    TPainterCanvas canvas(&painter, 1000.0 / Zoom, QPointF(MarginX, MarginY), TCanvasKind::Screen);
    canvas.Pen.Color = 0;
    canvas.Brush.Color = PaperColor;
    canvas.Brush.Style = TBrushStyle::Solid;
    // The sheet is filled with the solid paper brush, so it has to come before both layers. The
    // brush is cleared afterwards so that the layers do not cover each other with their
    // background.
    DrawPaperSheet(canvas, PaperWidth, PaperHeight, SubPageDistance, SubPages);
    canvas.Brush.Style = TBrushStyle::Clear;
    // The form is painted on screen even with its layer off, then in silver. On paper
    // PrintPassPage leaves it out altogether.
    canvas.Pen.Color = FormLayerShown() ? FormColor : clSilver;
    canvas.Font.Color = canvas.Pen.Color;
    canvas.Font.Name = UserFont;
    canvas.Font.Height = 29;
    canvas.Font.Style = 0;
    PreviewPaintForm(canvas);
    if (TextLayerShown())
        PreviewPaintText(canvas);
    if (FFormEditPanel->RectsShown())
        FFormLayer->PaintFormRects(canvas);
    if (FImageExportPanel->Visible())
        FImageExportPanel->PaintFrame(painter, canvas);
    // The rectangle being drawn with the mouse. normalized() also gives a proper rectangle when it
    // was dragged up or to the left.
    if (DesignModeOn() && FRectangleDrawn && !FDesignDone) {
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(FDesignStart, FDesignEnd).normalized());
    }
}

// --- printing ---------------------------------------------------------------------------------------

void TFormStdDruck::SetPrinterMapping(TPrintCanvas& canvas) const
{
    // The corrections have opposite signs because y runs negative down the sheet: with offsets of
    // 50 and corrections of 10 the origin is 40 in x and 60 in y.
    canvas.SetWindowOrigin(PrinterXOffset - PrinterXCorrection, PrinterYOffset + PrinterYCorrection);
}

bool TFormStdDruck::PreviewBeginPrinterDoc()
{
    // When the device refuses the document nothing has been set up, and false tells the caller not
    // to paint.
    IPrintDevice& device = PrintDevice();
    if (!device.BeginDoc(Description))
        return false;
    RichTextPrintStart();
    TPrintCanvas* canvas = device.Canvas();
    SetPrinterMapping(*canvas);
    canvas->Brush.Style = TBrushStyle::Clear;
    canvas->Font.Name = UserFont;
    return true;
}

bool TFormStdDruck::PreviewNewPrinterPage(TPrintCanvas* canvas)
{
    IPrintDevice& device = PrintDevice();
    // Only the canvas of the running print job may turn the page. With a screen canvas, a null one
    // or no job at all the call does nothing and answers false, so a painter can make it in the
    // preview too.
    if (!canvas || !device.Printing() || canvas != device.Canvas())
        return false;
    // A direct job's appendix pages follow the page that holds their box.
    PrintPendingAppendix(*this, device);
    // The next page of the same document: a document per page would leave a PDF file with only
    // its last page.
    const TCanvasFont font = canvas->Font;
    const TCanvasPen pen = canvas->Pen;
    const TCanvasBrush brush = canvas->Brush;
    device.NewPage();
    // The canvas is asked for again after NewPage instead of using the old pointer. Font, pen and
    // brush come from the copies taken before, so the painter goes on as it was, and the origin is
    // set anew.
    TPrintCanvas* next = device.Canvas();
    next->Font = font;
    next->Pen = pen;
    next->Brush = brush;
    SetPrinterMapping(*next);
    return true;
}

void TFormStdDruck::PreviewEndPrinterDoc()
{
    // Without a running job this does nothing, so it may follow a refused begin. Pending appendix
    // pages have to go out before EndDoc closes the document.
    if (PrintDevice().Printing()) {
        PrintPendingAppendix(*this, PrintDevice());
        PrintDevice().EndDoc();
    }
}

void TFormStdDruck::PrintPassPage(IPrintDevice& device)
{
    // Each page starts from a default font and its own settings, so nothing carries over from the
    // page before. Exceptions of the page painter are not caught here as they are on screen: they
    // reach PreviewPrintPages, which aborts the document.
    TPrintCanvas* canvas = device.Canvas();
    SetPrinterMapping(*canvas);
    canvas->Font = TCanvasFont();
    canvas->Font.Name = UserFont;
    canvas->Font.Height = 29;
    canvas->Brush.Style = TBrushStyle::Clear;
    canvas->Pen.Width = 2;
    if (FormLayerShown()) {
        canvas->Pen.Color = FormColor;
        canvas->Font.Color = FormColor;
        PreviewPaintForm(*canvas);
    }
    // The form may have left another font, so the text layer sets its own again.
    canvas->Font.Name = UserFont;
    if (TextLayerShown()) {
        canvas->Brush.Style = TBrushStyle::Clear;
        canvas->Font.Height = 40;
        canvas->Font.Color = TextColor;
        if (PagePainter)
            PagePainter(*canvas);
    }
    PrintPendingAppendix(*this, device);
}

void TFormStdDruck::PreviewPaintForm(TPrintCanvas& canvas)
{
    // Without a loaded form the page consists of its text alone.
    if (!FFormLayer->Loaded())
        return;
    FFormLayer->FontFactor = FontFactor;
    // Paints the form once per sub page as PaintPasses lays it out; a count above 0 of unknown
    // items is shown in the window title.
    const int unknown = FFormLayer->PaintPasses(canvas, SubPages, SubPageDistance);
    if (unknown > 0)
        setWindowTitle(DVStringFmt(97, QString::number(unknown)));
}

bool TFormStdDruck::PreviewPrintAllPages(IPrintDevice& device)
{
    // With a PageCount of 0 page 1 is still printed, in one pass and one copy.
    return PreviewPrintPages(device, 1, std::max(1, PageCount), 1, 1);
}

// In milliseconds. It is checked after each page, so one slow page can put off the progress window
// beyond this time.
int TFormStdDruck::PrintProgressDelay = 300;

bool TFormStdDruck::PreviewPrintPages(IPrintDevice& device, int from, int to, int passes, int perPage)
{
    // One run at a time: the window's events go on while its pages are printed.
    static bool running = false;
    // A second call made by an event during the run gets false and leaves the running document
    // alone.
    if (running)
        return false;
    const int remembered = CurrentPage;
    FPrintCancelled = false;
    RichTextPrintStart();
    if (!device.BeginDoc(Description))
        return false;
    running = true;
    // The pages are printed one per timer event, so the window repaints and the user can cancel
    // between them; a run that goes on beyond PrintProgressDelay shows its progress.
    const int count = std::max(1, to - from + 1);
    // Passes repeat the whole range: pages 2 to 4 in 2 passes make 6 steps, and from + printed %
    // count gives 2, 3, 4, 2, 3, 4. The copies of perPage come within a step and are not counted
    // here.
    const int pages = count * std::max(1, passes);
    QElapsedTimer elapsed;
    elapsed.start();
    std::unique_ptr<QProgressDialog> progress;
    const QWidget* allowed = nullptr;
    environment::TInputHold hold(allowed);
    int printed = 0;
    std::exception_ptr failure;
    QEventLoop loop;
    QTimer ticks;
    ticks.setInterval(0);

    auto showProgress = [&]() {
        if (!progress) {
            if (elapsed.elapsed() < PrintProgressDelay)
                return;
            // A run without the preview on screen hangs its progress window on the active window
            // instead.
            QWidget* owner = isVisible() ? this : QApplication::activeWindow();
            progress = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Abbrechen"), 0, pages, owner);
            progress->setObjectName(QStringLiteral("PrintProgress"));
            progress->setWindowTitle(QStringLiteral("Drucken"));
            progress->setMinimumWidth(340); // the label grows with the page numbers
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setMinimumDuration(0);
            // The last step sets the value to its maximum, at which the dialog would otherwise
            // reset and hide itself. It has to stay until it is deleted below.
            progress->setAutoClose(false);
            progress->setAutoReset(false);
            QObject::connect(progress.get(), &QProgressDialog::canceled, [this] { FPrintCancelled = true; });
            allowed = progress.get();
            progress->show();
        }
        // After the last page printed + 1 would be one too many, so the label stops at the page
        // count.
        progress->setLabelText(QStringLiteral("Seite %1 von %2 wird gedruckt ...").arg(std::min(printed + 1, pages)).arg(pages));
        progress->setValue(printed);
    };
    // Prints the next page with its copies (a new sheet before it, unless it is the first); false
    // when the run is over.
    auto step = [&]() -> bool {
        if (FPrintCancelled || printed >= pages)
            return false;
        if (printed > 0)
            device.NewPage();
        CurrentPage = from + printed % count;
        for (int copy = 1; copy <= perPage; ++copy) {
            if (copy > 1)
                device.NewPage();
            PrintPassPage(device);
        }
        ++printed;
        showProgress();
        // Asked again here because setValue of a modal progress dialog handles events, so a click
        // on cancel may have come in since the first check. The page in work is finished in either
        // case.
        return !FPrintCancelled && printed < pages;
    };
    // An exception must not pass through Qt's event loop. It is kept in failure, the loop ends,
    // and it is thrown on once the document is aborted.
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        try {
            if (step())
                return;
        } catch (...) {
            failure = std::current_exception();
        }
        ticks.stop();
        loop.quit();
    });
    bool more = false;
    // The first page is printed directly, so a run of a single page does not enter the event loop.
    try {
        more = step();
    } catch (...) {
        failure = std::current_exception();
    }
    if (more && !failure) {
        ticks.start();
        loop.exec();
    }
    // Window and flag are cleared before the document is closed and before a failure is thrown on,
    // so that a later run can start.
    progress.reset();
    running = false;
    // A cancelled or failed run is no document: a file it was printing to keeps what stood there.
    if (FPrintCancelled || failure)
        device.AbortDoc();
    else
        device.EndDoc();
    CurrentPage = remembered;
    if (failure)
        std::rethrow_exception(failure);
    // True for a cancelled run as well; false means that the run did not begin.
    return true;
}

void TFormStdDruck::RepaintPage()
{
    PaintBox1->update();
}

void TFormStdDruck::SetWordGroupVisible(bool visible)
{
    SetToolVisible(SBtnWordInfo, visible);
    SetToolVisible(SBtnWordExport, visible);
}

bool TFormStdDruck::PreviewRun(const QString& mode)
{
    // "V" shows the window, "P" prints everything without asking, "D" asks first. An unknown mode
    // and a declined dialog both give false; a print that fails in mode "D" throws.
    if (mode == QLatin1String("V")) {
        UpdateWordGroup(*this, Description);
        RunModal(*this);
        return true;
    }
    if (mode == QLatin1String("P"))
        return PreviewPrintAllPages(PrintDevice());
    if (mode != QLatin1String("D"))
        return false;

    IPrintDevice& device = PrintDevice();
    TPrintRange range;
    range.MinPage = 1;
    range.MaxPage = PageCount;
    range.FromPage = 1;
    range.ToPage = PageCount;
    if (!device.ExecPrintDialog(range))
        return false;
    // The range is kept within the document and never reversed: of 5 pages, 4 to 9 becomes 4 to 5,
    // and 4 to 2 becomes page 4 alone.
    const int from = std::clamp(range.FromPage, 1, std::max(1, PageCount));
    const int to = std::clamp(range.ToPage, from, std::max(1, PageCount));
    const int copies = std::max(1, range.Copies);
    // Three copies of two pages come out as 1, 2, 1, 2, 1, 2 when collated (3 passes) and as 1, 1,
    // 1, 2, 2, 2 otherwise (3 per page).
    const int passes = range.Collate ? copies : 1;
    const int perPage = range.Collate ? 1 : copies;

    TWaitCursor cursor;
    // Set before PreviewPrintPages begins the document, so that it holds from the first page.
    if (PaperWidth > 2100)
        device.SetLandscape(true);
    // A print to a file names its cause (a full disk, no permission).
    if (!PreviewPrintPages(device, from, to, passes, perPage) || !device.DocumentFailure().isEmpty())
        throw std::runtime_error(device.DocumentFailure().isEmpty() ? std::string("Der Drucker kann nicht drucken.")
                                                                    : device.DocumentFailure().toStdString());
    return true;
}

void TFormStdDruck::DruckerAusgabe()
{
    LeaveEditMode();
    if (!EnsurePrinterReady())
        return;
    // A declined dialog stays silent here; a failed print arrives as an exception and is shown
    // with its cause.
    try {
        // A print to a file tells where the file went.
        if (PreviewRun(QStringLiteral("D")))
            TellDocumentOutcome(PrintDevice());
    } catch (const std::exception& e) {
        ShowWarningText(QString::fromStdString(e.what()));
    }
    // Printing moved CurrentPage and let other events through, so the preview is painted anew.
    PaintBox1->update();
}

} // namespace print
