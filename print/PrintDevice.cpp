#include "PrintDevice.h"

#include <QFontDatabase>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace print {

namespace {

IPrintDevice*& InstalledDevice()
{
    static IPrintDevice* device = nullptr;
    return device;
}

} // namespace

IPrintDevice& PrintDevice()
{
    if (InstalledDevice())
        return *InstalledDevice();
    static TQtPrintDevice device;
    return device;
}

IPrintDevice* SetPrintDevice(IPrintDevice* device)
{
    IPrintDevice* previous = InstalledDevice();
    InstalledDevice() = device;
    return previous;
}

// --- TQtPrintDevice ---------------------------------------------------------------------------------

TQtPrintDevice::TQtPrintDevice()
    : FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    FPrinter->setFullPage(true);
}

TQtPrintDevice::~TQtPrintDevice()
{
    if (FPainter && FPainter->isActive())
        FPainter->end();
}

QStringList TQtPrintDevice::Printers()
{
    return QPrinterInfo::availablePrinterNames();
}

void TQtPrintDevice::SetPrinterIndex(int index)
{
    const QStringList printers = Printers();
    FIndex = index >= 0 && index < printers.size() ? index : -1;
    const QString name = FIndex >= 0 ? printers.at(FIndex) : QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty()) {
        FPrinter->setOutputFormat(QPrinter::NativeFormat);
        FPrinter->setPrinterName(name);
    }
}

QString TQtPrintDevice::CurrentPrinterName()
{
    if (FIndex >= 0) {
        const QStringList printers = Printers();
        if (FIndex < printers.size())
            return printers.at(FIndex);
    }
    return QPrinterInfo::defaultPrinterName();
}

bool TQtPrintDevice::ExecPrintDialog(TPrintRange& range)
{
    if (FDialogHook)
        return FDialogHook(*FPrinter, range);
    FPrinter->setCopyCount(range.Copies);
    FPrinter->setCollateCopies(range.Collate);
    QPrintDialog dialog(FPrinter.get());
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile
                      | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(range.MinPage, range.MaxPage);
    dialog.setFromTo(range.FromPage, range.ToPage);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (FPrinter->printRange() == QPrinter::PageRange) {
        range.FromPage = FPrinter->fromPage();
        range.ToPage = FPrinter->toPage();
    } else {
        range.FromPage = range.MinPage;
        range.ToPage = range.MaxPage;
    }
    range.Copies = std::max(1, FPrinter->copyCount());
    range.Collate = FPrinter->collateCopies();
    // The engine prints the copies itself; the printer must not multiply them again.
    FPrinter->setCopyCount(1);
    FPrinter->setCollateCopies(false);
    return true;
}

void TQtPrintDevice::ApplyPaper(const TPaperSettings& paper)
{
    if (paper.PaperType == 9) {
        FPrinter->setPageSize(QPageSize(QPageSize::A4));
    } else {
        const double w = std::min(paper.Width, paper.Height) / 10.0;
        const double h = std::max(paper.Width, paper.Height) / 10.0;
        FPrinter->setPageSize(QPageSize(QSizeF(w, h), QPageSize::Millimeter));
    }
    FPrinter->setPageOrientation(paper.Width > 2100 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (paper.PaperType == 256)
        FPrinter->setPaperSource(QPrinter::Tractor);
    else if (paper.Bin == 1)
        FPrinter->setPaperSource(QPrinter::Upper);
    else if (paper.Bin == 2)
        FPrinter->setPaperSource(QPrinter::Lower);
    else
        FPrinter->setPaperSource(QPrinter::Auto);
}

void TQtPrintDevice::SetLandscape(bool landscape)
{
    FPrinter->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool TQtPrintDevice::Landscape() const
{
    return FPrinter->pageLayout().orientation() == QPageLayout::Landscape;
}

bool TQtPrintDevice::BeginDoc(const QString& title)
{
    FPrinter->setDocName(title);
    FPainter = std::make_unique<QPainter>();
    if (!FPainter->begin(FPrinter.get())) {
        FPainter.reset();
        return false;
    }
    FCanvas = std::make_unique<TPainterCanvas>(FPainter.get(), FPrinter->resolution() / 254.0, QPointF(0, 0),
                                               TCanvasKind::Printer);
    return true;
}

void TQtPrintDevice::NewPage()
{
    if (Printing())
        FPrinter->newPage();
}

void TQtPrintDevice::EndDoc()
{
    FCanvas.reset();
    if (FPainter && FPainter->isActive())
        FPainter->end();
    FPainter.reset();
}

bool TQtPrintDevice::Printing() const
{
    return FPainter && FPainter->isActive();
}

QStringList TQtPrintDevice::Fonts()
{
    return QFontDatabase::families();
}

void TQtPrintDevice::ExecPrinterSetup()
{
    QPageSetupDialog dialog(FPrinter.get());
    dialog.exec();
}

// --- TRecordingPrintDevice --------------------------------------------------------------------------

QString TRecordingPrintDevice::CurrentPrinterName()
{
    if (FIndex >= 0 && FIndex < InstalledPrinters.size())
        return InstalledPrinters.at(FIndex);
    return DefaultPrinter;
}

bool TRecordingPrintDevice::ExecPrintDialog(TPrintRange& range)
{
    DialogCalls.push_back(range);
    if (!AnswerOk)
        return false;
    range = Answer;
    return true;
}

bool TRecordingPrintDevice::BeginDoc(const QString& title)
{
    Documents.push_back(TDocument{title, {}});
    Documents.back().Pages.push_back(std::make_unique<TRecordingCanvas>(TCanvasKind::Printer));
    FPrinting = true;
    return true;
}

void TRecordingPrintDevice::NewPage()
{
    if (FPrinting)
        Documents.back().Pages.push_back(std::make_unique<TRecordingCanvas>(TCanvasKind::Printer));
}

TPrintCanvas* TRecordingPrintDevice::Canvas()
{
    return FPrinting ? Documents.back().Pages.back().get() : nullptr;
}

std::vector<const TRecordingCanvas*> TRecordingPrintDevice::AllPages() const
{
    std::vector<const TRecordingCanvas*> pages;
    for (const TDocument& document : Documents)
        for (const auto& page : document.Pages)
            pages.push_back(page.get());
    return pages;
}

} // namespace print
