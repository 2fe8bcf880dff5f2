/*
 * Prints the preview into a PDF file by taking the printer's place for a moment. TPdfPrintDevice
 * serves as the engine's print device with a QPdfWriter on a working file; State holds the one
 * device, whether the driver is loaded and which printer was replaced. The order is PdfLoad,
 * PdfInitDriver, PdfSetDefaultPrinter with the setters for folder and name, the print,
 * PdfRestoreDefaultPrinter and PdfEndDriver; a setter called too early logs an error and returns
 * false. PdfCommand goes through all of it, with MakePdfFromPreview doing the part from switching
 * the printer to restoring it.
 */
#include "PdfOutput.h"

#include "FileCompanions.h"
#include "FktDruck.h"
#include "ForAll.h"
#include "I18NDV.h"
#include "PrintEngine.h"
#include "StdDruck.h"
#include "WordExport.h"
#include "logger.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cerrno>

namespace print {

namespace {

void LogLine(int level, environment::TLogKind kind, const QString& text)
{
    environment::Log().Write(level, kind, text);
}

/// The converter's state: loaded, installed, and the printer it replaced while it is the default.
struct TPdfState {
    bool Loaded = false;
    std::unique_ptr<TPdfPrintDevice> Device;
    bool IsDefault = false;
    // The printer that was the default before; not owned, only put back.
    IPrintDevice* Previous = nullptr;
    int Options = 0;
};

TPdfState& State()
{
    static TPdfState state;
    return state;
}

TPdfSaveDialog& SaveDialog()
{
    static TPdfSaveDialog dialog;
    return dialog;
}

const QString NotLoaded = QStringLiteral("PDF: der PDF-Drucker ist nicht geladen.");

/// The common checks of the setters: loaded and installed.
bool CanSet(const char* name)
{
    if (!State().Loaded) {
        LogLine(1, environment::lkError, NotLoaded);
        return false;
    }
    if (!State().Device) {
        LogLine(1, environment::lkError,
                QStringLiteral("PDF: ") + QLatin1String(name) + QStringLiteral(": der PDF-Drucker ist nicht installiert."));
        return false;
    }
    return true;
}

} // namespace

// --- the device ---------------------------------------------------------------------------------

TPdfPrintDevice::TPdfPrintDevice() = default;
TPdfPrintDevice::~TPdfPrintDevice()
{
    // A document still open is discarded together with its working file, and the target is left as
    // it was.
    AbortDoc();
}

QString TPdfPrintDevice::TargetPath() const
{
    // An absolute FileName wins over Directory, as QDir::filePath returns it unchanged.
    return QDir(Directory).filePath(FileName);
}

// Shows no dialog: it takes the whole page range and one copy, and answers true as if the user had
// agreed.
bool TPdfPrintDevice::ExecPrintDialog(TPrintRange& range)
{
    range.FromPage = range.MinPage;
    range.ToPage = range.MaxPage;
    range.Copies = 1;
    range.Collate = false;
    return true;
}

bool TPdfPrintDevice::BeginDoc(const QString& title)
{
    AbortDoc();
    FWritten = false;
    if (FileName.isEmpty()) {
        LastError = QStringLiteral("Kein Dateiname für die PDF-Datei");
        return false;
    }
    // The pages go to a working name beside the target; the PDF takes its name only when the
    // document is complete and on the medium, so a cancelled, failed or killed print leaves what
    // stood there.
    FAgreed = environment::IdentityAt(QFileInfo(TargetPath()).absoluteFilePath());
    FWorking = PrintWorkingFile(TargetPath());
    FFile = std::make_unique<QFile>(FWorking->Name());
    // Cleared so that the value read after a failed open stems from this attempt; if it is still
    // 0, the file's own error text is used. NewOnly lets the open fail when the working name
    // already exists.
    errno = 0;
    if (!FWorking->IsValid() || !FFile->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // The cause in words, as the file commands tell it; the system's text where there are none.
        const int error = errno;
        LastError = PrintFileFailure(TargetPath(), !FWorking->IsValid() ? FWorking->Error()
                                                   : error ? environment::FileErrorCause(error, TargetPath(), environment::TFileAccess::Write)
                                                           : FFile->errorString());
        FFile.reset();
        FWorking.reset();
        return false;
    }
    FWriter = std::make_unique<QPdfWriter>(FFile.get());
    FWriter->setTitle(title);
    FWriter->setCreator(QCoreApplication::applicationName());
    FWriter->setResolution(600);
    // Sizes are in tenths of a millimetre; without a paper set, 2100 by 2970 gives 210 by 297 mm.
    // Size, margins and orientation come before the painter begins, since the first page takes its
    // layout there.
    const int width = FPaper.Width > 0 ? FPaper.Width : 2100;
    const int height = FPaper.Height > 0 ? FPaper.Height : 2970;
    FWriter->setPageSize(QPageSize(QSizeF(width / 10.0, height / 10.0), QPageSize::Millimeter));
    FWriter->setPageMargins(QMarginsF(0, 0, 0, 0));
    FWriter->setPageOrientation(FLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    FPainter = std::make_unique<QPainter>();
    if (!FPainter->begin(FWriter.get())) {
        LastError = QStringLiteral("Die PDF-Datei ") + TargetPath() + QStringLiteral(" kann nicht geschrieben werden");
        FPainter.reset();
        FWriter.reset();
        FFile.reset();
        FWorking.reset();
        return false;
    }
    // Scales from tenths of a millimetre to dots: 600 / 254 is about 2.36, so 100 units are about
    // 236 dots.
    FCanvas = std::make_unique<TPainterCanvas>(FPainter.get(), FWriter->resolution() / 254.0, QPointF(0, 0),
                                               TCanvasKind::Printer);
    return true;
}

void TPdfPrintDevice::NewPage()
{
    if (Printing())
        FWriter->newPage();
}

// Ends a document either way: EndDoc keeps the result, AbortDoc drops it. The order follows the
// use: the canvas draws through the painter, the painter on the writer, the writer into the file.
// Ending the painter writes the last part of the PDF, so the file may only be flushed and closed
// after that.
void TPdfPrintDevice::Finish(bool keep)
{
    FCanvas.reset();
    bool ended = !FPainter || !FPainter->isActive() || FPainter->end();
    FPainter.reset();
    FWriter.reset();
    // Without a file no document is open, so a second call does nothing and LastError stays.
    if (!FFile)
        return;
    // Flush stands first so that it runs even if the painter failed to end. CommitPrintFile is
    // told the outcome, and an empty answer from it counts as written.
    ended = FFile->flush() && FFile->error() == QFileDevice::NoError && ended;
    FFile->close();
    FFile.reset();
    if (keep) {
        LastError = CommitPrintFile(*FWorking, TargetPath(), FAgreed, ended);
        FWritten = LastError.isEmpty();
    }
    FWorking.reset(); // a working file that did not get its name goes with it
}

void TPdfPrintDevice::EndDoc()
{
    Finish(true);
}

void TPdfPrintDevice::AbortDoc()
{
    Finish(false);
}

bool TPdfPrintDevice::Printing() const
{
    return FPainter && FPainter->isActive();
}

QStringList TPdfPrintDevice::Fonts()
{
    return QFontDatabase::families();
}

// --- the driver's life --------------------------------------------------------------------------

void PdfLoad()
{
    if (State().Loaded)
        return;
    State().Loaded = true;
    LogLine(3, environment::lkInfo, QStringLiteral("PDF: PDF-Drucker (QPdfWriter) wurde geladen"));
}

void PdfUnload()
{
    // Has to come before Loaded is cleared: PdfRestoreDefaultPrinter refuses to work when the
    // driver is not loaded, and the engine would keep a printer that is then destroyed.
    PdfEndDriver();
    State().Loaded = false;
    LogLine(4, environment::lkInfo, QStringLiteral("PDF: PDF-Drucker wurde entladen"));
}

bool PdfAvailable()
{
    return State().Loaded;
}

bool PdfReady()
{
    return State().Loaded && State().Device;
}

bool PdfInitDriver()
{
    if (State().Loaded && !State().Device) {
        State().Device = std::make_unique<TPdfPrintDevice>();
        State().Options = 3;
        LogLine(1, environment::lkInfo,
                QStringLiteral("PDF: \"") + QLatin1String(PdfPrinterName) + QStringLiteral("\" wurde installiert."));
    }
    return PdfReady();
}

bool PdfEndDriver()
{
    if (!State().Device)
        return true;
    // The engine was given a plain pointer to the device, so the previous printer has to be back
    // before the device is destroyed.
    PdfRestoreDefaultPrinter();
    State().Device.reset();
    LogLine(4, environment::lkInfo,
            QStringLiteral("PDF: \"") + QLatin1String(PdfPrinterName) + QStringLiteral("\" wurde deinstalliert"));
    return true;
}

QString PdfLastError()
{
    if (!State().Loaded) {
        LogLine(1, environment::lkError, NotLoaded);
        return NotLoaded;
    }
    return State().Device ? State().Device->LastError : QString();
}

bool PdfSetDirectory(const QString& folder)
{
    if (!CanSet("SetDefaultDirectory"))
        return false;
    State().Device->Directory = folder;
    return true;
}

bool PdfSetFileName(const QString& fileName)
{
    if (!CanSet("SetDefaultFileName"))
        return false;
    State().Device->FileName = fileName;
    return true;
}

bool PdfSetFileNameOptions(int options)
{
    if (!CanSet("SetFileNameOptions"))
        return false;
    State().Options = options;
    return true;
}

bool PdfSetDefaultPrinter()
{
    if (!CanSet("SetDefaultPrinter"))
        return false;
    // Done once only: a second switch would store the PDF device itself as the previous printer,
    // and the real one could not be put back.
    if (!State().IsDefault) {
        State().Previous = SetPrintDevice(State().Device.get());
        State().IsDefault = true;
    }
    return true;
}

bool PdfRestoreDefaultPrinter()
{
    if (!CanSet("RestoreDefaultPrinter"))
        return false;
    if (State().IsDefault) {
        SetPrintDevice(State().Previous);
        State().Previous = nullptr;
        State().IsDefault = false;
    }
    return true;
}

// --- PDF of a preview ---------------------------------------------------------------------------

QString RemoveFileNameChars(const QString& name)
{
    // Removes the characters without a substitute: "Plan A/B (2).pdf" becomes "Plan AB 2.pdf".
    QString result = name;
    for (const QChar c : QStringLiteral("\"§$!&/():\\#|<>"))
        result.remove(c);
    return result;
}

QString CleanPdfFileName(const QString& fileName)
{
    // Only the part after the last slash is cleaned, so the folder stays as chosen:
    // "/tmp/a(1)/x:y.pdf" becomes "/tmp/a(1)/xy.pdf". Without a slash the index is -1, the folder
    // part is empty and the whole name is cleaned.
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    return fileName.left(slash + 1) + RemoveFileNameChars(fileName.mid(slash + 1));
}

bool MakePdfFromPreview(TFormStdDruck& preview, const QString& fileName, bool showMessages)
{
    if (!PdfReady()) {
        ShowWarningText(DVString(229) + QLatin1Char('\n') + DVString(230));
        return false;
    }
    bool made = false;
    std::unique_ptr<TFormMeldung> wait;
    try {
        wait.reset(ShowWaitWindow(&preview, DVString(202), DVString(showMessages ? 200 : 214)));
        TWaitCursor cursor;
        preview.LeaveEditMode();
        const QFileInfo target(fileName);
        PdfSetDefaultPrinter();
        PdfSetFileNameOptions(131);
        PdfSetDirectory(target.absolutePath());
        PdfSetFileName(target.fileName());
        // The inner try puts the printer back whatever the print throws; a standard exception then
        // reaches the outer handler, which logs and warns.
        try {
            PrintDevice().SetLandscape(false);
            preview.PreviewApplyPaper();
            // The general text only fills in when the device has none of its own, so a more exact
            // cause is kept for the log.
            if (!preview.PreviewPrintAllPages(PrintDevice()) && State().Device && State().Device->LastError.isEmpty())
                State().Device->LastError = QStringLiteral("Der Ausdruck konnte nicht gedruckt werden");
        } catch (...) {
            PdfRestoreDefaultPrinter();
            throw;
        }
        PdfRestoreDefaultPrinter();
        if (preview.PrintCancelled()) {
            // The user stopped it: the pages written so far were no document of the report and
            // never took its name.
            LogLine(4, environment::lkInfo, QStringLiteral("MakePDFFileFromDV->PDF abgebrochen ") + fileName);
            return false;
        }
        // The file's presence alone proves nothing, as an earlier PDF may stand at the name;
        // Written tells that this print put it there.
        made = State().Device && State().Device->Written() && QFileInfo::exists(fileName);
        if (made) {
            if (showMessages)
                ShowDVInfoFmt(203, fileName);
            LogLine(4, environment::lkInfo, QStringLiteral("MakePDFFileFromDV->PDF ") + fileName + QStringLiteral(" wurde erstellt"));
        } else {
            if (showMessages)
                ShowDVWarning(204);
            LogLine(1, environment::lkError, QStringLiteral("MakePDFFileFromDV->Kein PDF erzeugt"));
            // Read while the device still exists: PdfEndDriver destroys it together with its error
            // text.
            LogLine(1, environment::lkError, PdfLastError());
        }
    } catch (const std::exception& e) {
        LogLine(1, environment::lkError, QStringLiteral("MakePDFFileFromDV->") + QString::fromStdString(e.what()));
        ShowDVWarning(204);
        made = false;
    }
    return made;
}

TPdfSaveDialog SetPdfSaveDialog(TPdfSaveDialog dialog)
{
    TPdfSaveDialog previous = SaveDialog();
    SaveDialog() = std::move(dialog);
    return previous;
}

QString ProposedPdfName()
{
    // The project's and the report's name, so that a PDF of another report never proposes the
    // name of one made before.
    QStringList parts;
    // Empty parts are left out, so no stray dash appears: "Haus 1" and "Liste (kurz)" give "Haus 1
    // - Liste kurz.pdf", the report alone "Liste kurz.pdf".
    for (const QString& part : {EngineSettings().DocumentName.trimmed(), EngineSettings().ReportName.trimmed()})
        if (!part.isEmpty())
            parts << part;
    QString name = parts.join(QStringLiteral(" - "));
    if (name.isEmpty())
        name = EngineSettings().ProductWord.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Print");
    return RemoveFileNameChars(name + QStringLiteral(".pdf"));
}

bool PdfCommand(TFormStdDruck& preview)
{
    const QString proposed = ProposedPdfName();
    const QString folder = EngineSettings().PdfFolder;
    QString chosen;
    if (SaveDialog())
        chosen = SaveDialog()(folder, proposed);
    else
        chosen = QFileDialog::getSaveFileName(&preview, QString(), QDir(folder).filePath(proposed),
                                              QStringLiteral("PDF-Dokumente (*.pdf)"));
    if (chosen.trimmed().isEmpty())
        return false;
    PdfLoad();
    if (!PdfInitDriver()) {
        ShowWarningText(DVString(229) + QLatin1Char('\n') + DVString(230));
        return false;
    }
    // A file at the name stays until the new PDF is complete and replaces it.
    const QString fileName = CleanPdfFileName(chosen);
    const bool made = MakePdfFromPreview(preview, fileName, true);
    // Removes the device whether or not a PDF was made; the driver stays loaded, and the next call
    // installs a new device.
    PdfEndDriver();
    return made;
}

} // namespace print
