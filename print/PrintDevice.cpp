#include "PrintDevice.h"

#include "PdfOutput.h"
#include "PrintEngine.h"

#include "ProgramModules.h"
#include "logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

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

TQtPrintDevice::TQtPrintDevice(const char* module)
    : FModule(module)
{
}

TQtPrintDevice::~TQtPrintDevice()
{
    AbortDoc();
}

IPrinterBackend* TQtPrintDevice::Backend() const
{
    if (!FLooked) {
        FLooked = true;
        QString error;
        if (auto* make = environment::ProgramModuleFunction<TNewPrinterBackend>(FModule, NewPrinterBackendEntry, &error))
            FBackend.reset(make());
        else
            environment::Log().Write(2, environment::lkError, QStringLiteral("Drucker nicht verfügbar: ") + error);
    }
    return FBackend.get();
}

QStringList TQtPrintDevice::Printers()
{
    return Backend() ? FBackend->Printers() : QStringList();
}

void TQtPrintDevice::SetPrinterIndex(int index)
{
    const QStringList printers = Printers();
    FIndex = index >= 0 && index < printers.size() ? index : -1;
    if (!Backend())
        return;
    const QString name = FIndex >= 0 ? printers.at(FIndex) : FBackend->DefaultPrinterName();
    if (!name.isEmpty())
        FBackend->SelectPrinter(name);
}

QString TQtPrintDevice::CurrentPrinterName()
{
    if (FIndex >= 0) {
        const QStringList printers = Printers();
        if (FIndex < printers.size())
            return printers.at(FIndex);
    }
    return Backend() ? FBackend->DefaultPrinterName() : QString();
}

bool TQtPrintDevice::ExecPrintDialog(TPrintRange& range)
{
    if (!Backend())
        return false;
    if (range.PdfFileName.isEmpty() && !EngineSettings().PdfFolder.isEmpty())
        range.PdfFileName = QDir(EngineSettings().PdfFolder).filePath(ProposedPdfName());
    if (FDialogHook)
        return FDialogHook(*FBackend->Printer(), range);
    return FBackend->ExecPrintDialog(range);
}

void TQtPrintDevice::ApplyPaper(const TPaperSettings& paper)
{
    if (Backend())
        FBackend->ApplyPaper(paper);
}

void TQtPrintDevice::SetLandscape(bool landscape)
{
    if (Backend())
        FBackend->SetLandscape(landscape);
}

bool TQtPrintDevice::Landscape() const
{
    return Backend() && FBackend->Landscape();
}

bool TQtPrintDevice::BeginDoc(const QString& title)
{
    if (!Backend())
        return false;
    AbortDoc();
    // A print to a file (the dialog's PDF) goes to a working name beside the chosen one and takes
    // that name when the document is complete.
    FTarget = FBackend->OutputFileName();
    if (!FTarget.isEmpty()) {
        const QFileInfo target(FTarget);
        QTemporaryFile working(target.absoluteDir().filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX.pdf")));
        working.setAutoRemove(false);
        if (!working.open()) {
            environment::Log().Write(1, environment::lkError,
                                     QStringLiteral("Druck in Datei: ") + FTarget + QStringLiteral(": ") + working.errorString());
            FTarget.clear();
            return false;
        }
        FWorking = working.fileName();
        working.close();
        FBackend->SetOutputFileName(FWorking);
    }
    QPaintDevice* document = FBackend->Document(title);
    FPainter = std::make_unique<QPainter>();
    if (!FPainter->begin(document)) {
        FPainter.reset();
        AbortDoc();
        return false;
    }
    FCanvas = std::make_unique<TPainterCanvas>(FPainter.get(), FBackend->Resolution() / 254.0, QPointF(0, 0),
                                               TCanvasKind::Printer);
    return true;
}

void TQtPrintDevice::NewPage()
{
    if (Printing())
        FBackend->NewPage();
}

namespace {

// Ends the painter; a print to a file then gets its name (Keep) or its working file goes.
void FinishDocument(std::unique_ptr<TPainterCanvas>& canvas, std::unique_ptr<QPainter>& painter, IPrinterBackend* backend,
                    QString& target, QString& working, bool keep)
{
    canvas.reset();
    if (painter && painter->isActive())
        painter->end();
    painter.reset();
    if (target.isEmpty())
        return;
    if (backend)
        backend->SetOutputFileName(target);
    std::error_code error;
    if (keep && QFileInfo(working).size() > 0)
        std::filesystem::rename(QFile::encodeName(working).toStdString(), QFile::encodeName(target).toStdString(), error);
    else
        error = std::make_error_code(std::errc::operation_canceled);
    if (error) {
        if (keep)
            environment::Log().Write(1, environment::lkError,
                                     QStringLiteral("Druck in Datei: ") + target + QStringLiteral(": ") + QString::fromStdString(error.message()));
        QFile::remove(working);
    }
    target.clear();
    working.clear();
}

} // namespace

void TQtPrintDevice::EndDoc()
{
    FinishDocument(FCanvas, FPainter, FBackend.get(), FTarget, FWorking, true);
}

void TQtPrintDevice::AbortDoc()
{
    FinishDocument(FCanvas, FPainter, FBackend.get(), FTarget, FWorking, false);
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
    if (Backend())
        FBackend->ExecPrinterSetup();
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
