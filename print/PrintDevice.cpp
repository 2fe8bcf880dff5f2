/*
 * Runs print documents page by page, either through a printer backend loaded from a module or into
 * memory as recorded canvases. PrintDevice() hands out the active device; a caller then runs
 * BeginDoc, draws on Canvas(), calls NewPage between pages and finishes with EndDoc or AbortDoc. A
 * print to a file is painted under a working name, and FinishDocument closes the painter before
 * CommitPrintFile checks, syncs and renames the result. The failure text stays in the device after
 * the document has ended, so the Tell functions can report it then.
 */
#include "PrintDevice.h"

#include "I18NDV.h"
#include "PdfOutput.h"
#include "PrintEngine.h"

#include "ProgramModules.h"
#include "logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>

#include "frmMeldungI18N.h"

#include <algorithm>
#include <cerrno>

namespace print {

namespace {

IPrintDevice*& InstalledDevice()
{
    static IPrintDevice* device = nullptr;
    return device;
}

} // namespace

namespace {

constexpr int txtFileNotWritten = 9761;

// Why the working file could not be written whole: what the system says of a write in its folder
// (a full disk, no permission), else that the document was cut short.
QString WriteCause(const environment::TWorkingFile& working)
{
    const QString folder = QFileInfo(working.Name()).absolutePath();
    // The folder is tested after the write has failed, so a cause that has gone meanwhile gives 0
    // and leads to the general EIO text.
    if (const int error = environment::FolderWriteError(folder); error != 0)
        return environment::FileErrorCause(error, folder, environment::TFileAccess::Write);
    return environment::FileErrorCause(EIO, working.Name(), environment::TFileAccess::Write);
}

// A PDF is whole when its end-of-file mark closes it: a write cut short by a full disk leaves none.
bool CompletePdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8)
        return false;
    // The mark is looked for in the last 32 bytes, since a line end may follow it; a 20-byte file
    // gives max(0, -12) = 0 and is read whole.
    file.seek(std::max<qint64>(0, file.size() - 32));
    return file.read(32).contains("%%EOF");
}

} // namespace

std::unique_ptr<environment::TWorkingFile> PrintWorkingFile(const QString& target)
{
    const QFileInfo info(target);
    // For /a/Plan.pdf the working name lies in /a, starts with .Plan.pdf. and ends in .pdf.
    // Staying in the target's folder normally keeps both names on one file system, where a rename
    // needs no copy.
    return std::make_unique<environment::TWorkingFile>(info.absolutePath(), QStringLiteral(".") + info.fileName() + QStringLiteral("."),
                                                       QStringLiteral(".pdf"));
}

QString PrintFileFailure(const QString& target, const QString& cause)
{
    return environment::FormatText(environment::TextOrFallback(txtFileNotWritten,
                                                               "Die Datei %s wurde nicht geschrieben; eine Datei, die "
                                                               "unter diesem Namen stand, bleibt unverändert. %s"),
                                   QDir::toNativeSeparators(target), cause, {});
}

QString CommitPrintFile(environment::TWorkingFile& working, const QString& target, const environment::TNameIdentity& agreed,
                        bool ended)
{
    if (!ended || !CompletePdf(working.Name()))
        return PrintFileFailure(target, WriteCause(working));
    // The data goes to the medium before the name changes; the other way round, a crash could
    // leave the target name on a file whose content was not stored yet.
    if (const int error = environment::SyncFile(working.Name()); error != 0)
        return PrintFileFailure(target, environment::FileErrorCause(error, target, environment::TFileAccess::Write));
    QString failure;
    // The outcome is read from failure, which stays empty unless MoveTo fills it; agreed is the
    // identity BeginDoc noted at the target before the first page was drawn.
    working.MoveTo(QFileInfo(target).absoluteFilePath(), agreed, &failure);
    return failure;
}

bool TellDocumentFailure(const IPrintDevice& device)
{
    const QString failure = device.DocumentFailure();
    if (failure.isEmpty())
        return true;
    environment::ShowWarningText(failure);
    return false;
}

bool TellDocumentOutcome(const IPrintDevice& device)
{
    if (!TellDocumentFailure(device))
        return false;
    if (const QString file = device.DocumentFile(); !file.isEmpty())
        ShowDVInfoFmt(203, QDir::toNativeSeparators(file));
    return true;
}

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
    // An open document is dropped while the backend still exists, because FinishDocument ends the
    // painter on the backend's paint device and sets its file name back.
    AbortDoc();
}

IPrinterBackend* TQtPrintDevice::Backend() const
{
    if (!FLooked) {
        // Set before the load is tried, so a missing module is looked for and logged once; later
        // calls just return null.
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
    // With three printers, 0 to 2 are kept, while 3 or -2 becomes -1 and selects the default
    // printer below.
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
        // The list is read anew and may have shrunk since the choice; the default printer's name
        // is then given, while FIndex stays as it is.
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
    // Comes before the file name is read: an unfinished print to a file still has the backend set
    // to its working name, and AbortDoc puts the chosen name back.
    AbortDoc();
    FFailure.clear();
    FWritten.clear();
    // A print to a file (the dialog's PDF) goes to a working name beside the chosen one and takes
    // that name when the document is complete; what a killed print left there goes first.
    FTarget = FBackend->OutputFileName();
    if (!FTarget.isEmpty()) {
        FAgreed = environment::IdentityAt(QFileInfo(FTarget).absoluteFilePath());
        FWorking = PrintWorkingFile(FTarget);
        if (!FWorking->IsValid()) {
            FFailure = PrintFileFailure(FTarget, FWorking->Error());
            environment::Log().Write(1, environment::lkError, QStringLiteral("Druck in Datei: ") + FFailure);
            FWorking.reset();
            FTarget.clear();
            return false;
        }
        FBackend->SetOutputFileName(FWorking->Name());
    }
    QPaintDevice* document = FBackend->Document(title);
    FPainter = std::make_unique<QPainter>();
    if (!FPainter->begin(document)) {
        FPainter.reset();
        // The cause is worked out before AbortDoc, which releases the working file but leaves
        // FFailure alone.
        if (FWorking)
            FFailure = PrintFileFailure(FTarget, WriteCause(*FWorking));
        AbortDoc();
        return false;
    }
    // One inch is 254 units of 0.1 mm, so at 600 dots per inch the scale is about 2.36 pixels per
    // unit and a 100-unit line (10 mm) takes about 236 pixels.
    FCanvas = std::make_unique<TPainterCanvas>(FPainter.get(), FBackend->Resolution() / 254.0, QPointF(0, 0),
                                               TCanvasKind::Printer);
    return true;
}

void TQtPrintDevice::NewPage()
{
    if (Printing())
        FBackend->NewPage();
}

// Ends the painter; a print to a file then gets its name (Keep) when every step of its writing
// succeeded, or its working file goes and what stood at the name stays.
void TQtPrintDevice::FinishDocument(bool keep)
{
    // The canvas goes first because it holds a plain pointer to the painter. Ending the painter
    // completes the PDF, so that has to precede the check in CommitPrintFile.
    FCanvas.reset();
    const bool ended = !FPainter || !FPainter->isActive() || FPainter->end();
    FPainter.reset();
    // A print to a printer, or a second call after the document has ended, stops here; FFailure
    // and FWritten keep their values.
    if (FTarget.isEmpty())
        return;
    // Without this the next BeginDoc would read the working name as its target.
    if (FBackend)
        FBackend->SetOutputFileName(FTarget);
    if (keep && FWorking) {
        if (const QString failure = CommitPrintFile(*FWorking, FTarget, FAgreed, ended); !failure.isEmpty()) {
            FFailure = failure;
            environment::Log().Write(1, environment::lkError, QStringLiteral("Druck in Datei: ") + failure);
        } else {
            FWritten = QFileInfo(FTarget).absoluteFilePath();
        }
    }
    FWorking.reset(); // a working file that did not get its name goes with it
    FTarget.clear();
}

void TQtPrintDevice::EndDoc()
{
    FinishDocument(true);
}

void TQtPrintDevice::AbortDoc()
{
    FinishDocument(false);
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
    // Stored before Answer overwrites the range, so DialogCalls holds what the caller proposed,
    // also when the dialog is cancelled.
    DialogCalls.push_back(range);
    if (!AnswerOk)
        return false;
    range = Answer;
    return true;
}

bool TRecordingPrintDevice::BeginDoc(const QString& title)
{
    Documents.push_back(TDocument{title, {}});
    // The first page comes with the document, so one NewPage call makes two pages.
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
    // BeginDoc has added a page before FPrinting becomes true, so back() finds one. Pages are held
    // by pointer, so an earlier canvas stays in place when the vectors grow.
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
