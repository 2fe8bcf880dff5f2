#pragma once

// The printer as the print engine sees it: the installed printers and the chosen one, the print
// dialog, paper and orientation, and a document of pages drawn through a TPrintCanvas. The
// program uses TQtPrintDevice (a QPrinter of the print module: CUPS printers and PDF files); tests
// plug in TRecordingPrintDevice, which keeps every printed page as recorded canvas lines.

#include "PrintCanvas.h"
#include "PrinterBackend.h"

#include "FileCompanions.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace print {

class IPrintDevice {
public:
    virtual ~IPrintDevice() = default;

    /// The installed printers; the list is read afresh.
    virtual QStringList Printers() = 0;
    /// The chosen printer's index in Printers(); -1 stands for the system's default printer.
    virtual int PrinterIndex() const = 0;
    virtual void SetPrinterIndex(int index) = 0;
    /// The name of the chosen printer (the default printer's name for index -1; empty when none).
    virtual QString CurrentPrinterName() = 0;
    /// Shows the print dialog with Range; false when cancelled, else Range holds the choice.
    virtual bool ExecPrintDialog(TPrintRange& range) = 0;
    virtual void ApplyPaper(const TPaperSettings& paper) = 0;
    virtual void SetLandscape(bool landscape) = 0;
    virtual bool Landscape() const = 0;
    /// Starts a document; false when the device cannot print.
    virtual bool BeginDoc(const QString& title) = 0;
    virtual void NewPage() = 0;
    /// Ends the document: a device that writes a file gives it its name now (it was built under a
    /// working name beside it), replacing what stood there.
    virtual void EndDoc() = 0;
    /// Ends a document that was cancelled or failed: a device that writes a file drops what it
    /// wrote, and a file that stood at the chosen name stays as it was.
    virtual void AbortDoc() { EndDoc(); }
    /// Why the last document's file did not get its name (empty when it did, or when no file was
    /// asked for): the cause in words; what stood at the name stays as it was.
    virtual QString DocumentFailure() const { return {}; }
    /// The whole path of the file the last document was written to (empty when it went to a
    /// printer, or its file was not written).
    virtual QString DocumentFile() const { return {}; }
    virtual bool Printing() const = 0;
    /// The canvas of the page being printed (nullptr while not printing). Logical units of 0.1 mm,
    /// y upward, the paper's top-left corner at (0, 0) until SetWindowOrigin moves it.
    virtual TPrintCanvas* Canvas() = 0;
    /// The printer's fonts.
    virtual QStringList Fonts() = 0;
    /// The system's set-up dialog of the chosen printer.
    virtual void ExecPrinterSetup() {}
};

/// Tells the user why the last document's file was not written (DocumentFailure), where it was not.
/// False when it was told.
bool TellDocumentFailure(const IPrintDevice& device);
/// Tells the user how the last document ended where there is something to tell: why its file was
/// not written, or where it was written (a print to a file). False when a failure was told.
bool TellDocumentOutcome(const IPrintDevice& device);

/// A print to the file Target is written under a working file beside it ("<name>.<hex digits>.pdf",
/// hidden; what killed prints left there goes when the next one starts).
std::unique_ptr<environment::TWorkingFile> PrintWorkingFile(const QString& target);
/// What the user is told of a print to the file Target that did not get its name, with its cause.
QString PrintFileFailure(const QString& target, const QString& cause);
/// Ends a print to a file: the document at Working must be complete (Ended: its writer ended well,
/// and it closes with a PDF's end mark) and on the medium; then it takes the name Target, while Target
/// is what Agreed saw. Empty when it did; else why not, in words (what stood at Target stays).
QString CommitPrintFile(environment::TWorkingFile& working, const QString& target,
                        const environment::TNameIdentity& agreed, bool ended);

/// The program's printer (created on first use) or the device a test installed.
IPrintDevice& PrintDevice();
/// Installs a device (not owned; nullptr restores the program's) and answers the previous one.
IPrintDevice* SetPrintDevice(IPrintDevice* device);

/// A printer through QPrinter: the CUPS printers, and PDF files through the print dialog's file
/// option. The whole sheet is the page (no unprintable margins), as in the preview. The QPrinter
/// lives in the print module, loaded when the device is first used; without the module there is
/// no printer (no printers, nothing printed) and the log says why, once.
class TQtPrintDevice : public IPrintDevice {
public:
    /// Shows the print dialog for a QPrinter; the default is Qt's print dialog.
    using TDialogHook = std::function<bool(QPrinter& printer, TPrintRange& range)>;

    /// The module's file name in the program's folder.
    explicit TQtPrintDevice(const char* module = PrintModuleName);
    ~TQtPrintDevice() override;

    QStringList Printers() override;
    int PrinterIndex() const override { return FIndex; }
    void SetPrinterIndex(int index) override;
    QString CurrentPrinterName() override;
    bool ExecPrintDialog(TPrintRange& range) override;
    void ApplyPaper(const TPaperSettings& paper) override;
    void SetLandscape(bool landscape) override;
    bool Landscape() const override;
    bool BeginDoc(const QString& title) override;
    void NewPage() override;
    void EndDoc() override;
    void AbortDoc() override;
    QString DocumentFailure() const override { return FFailure; }
    QString DocumentFile() const override { return FWritten; }
    bool Printing() const override;
    TPrintCanvas* Canvas() override { return FCanvas.get(); }
    QStringList Fonts() override;
    void ExecPrinterSetup() override;

    /// Replaces the print dialog (tests choose a PDF file and a range); nullptr: Qt's dialog.
    void SetDialogHook(TDialogHook hook) { FDialogHook = std::move(hook); }

private:
    /// The module's printer, made on first use; nullptr without the module.
    IPrinterBackend* Backend() const;

    const char* FModule;
    mutable bool FLooked = false;
    mutable std::unique_ptr<IPrinterBackend> FBackend;
    void FinishDocument(bool keep);

    /// A print to a file: the name chosen, what stood there then, and the working file the pages
    /// go to until the end.
    QString FTarget;
    environment::TNameIdentity FAgreed;
    std::unique_ptr<environment::TWorkingFile> FWorking;
    QString FFailure;
    QString FWritten;
    std::unique_ptr<QPainter> FPainter;
    std::unique_ptr<TPainterCanvas> FCanvas;
    TDialogHook FDialogHook;
    int FIndex = -1;
};

/// Prints into memory: every page is a TRecordingCanvas. The print dialog answers with Answer
/// (or cancels when AnswerOk is false).
class TRecordingPrintDevice : public IPrintDevice {
public:
    struct TDocument {
        QString Title;
        std::vector<std::unique_ptr<TRecordingCanvas>> Pages;
    };

    QStringList InstalledPrinters;
    QStringList InstalledFonts{QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")};
    QString DefaultPrinter;
    bool AnswerOk = true;
    TPrintRange Answer;
    /// The ranges the dialog was shown with.
    std::vector<TPrintRange> DialogCalls;
    std::vector<TPaperSettings> PaperCalls;
    std::vector<TDocument> Documents;

    QStringList Printers() override { return InstalledPrinters; }
    int PrinterIndex() const override { return FIndex; }
    void SetPrinterIndex(int index) override { FIndex = index; }
    QString CurrentPrinterName() override;
    bool ExecPrintDialog(TPrintRange& range) override;
    void ApplyPaper(const TPaperSettings& paper) override { PaperCalls.push_back(paper); }
    void SetLandscape(bool landscape) override { FLandscape = landscape; }
    bool Landscape() const override { return FLandscape; }
    bool BeginDoc(const QString& title) override;
    void NewPage() override;
    void EndDoc() override { FPrinting = false; }
    bool Printing() const override { return FPrinting; }
    TPrintCanvas* Canvas() override;
    QStringList Fonts() override { return InstalledFonts; }

    /// All pages of all documents in print order.
    std::vector<const TRecordingCanvas*> AllPages() const;

private:
    int FIndex = -1;
    bool FLandscape = false;
    bool FPrinting = false;
};

} // namespace print
