#pragma once

// PDF output of the print engine: a PDF "printer" made with QPdfWriter. It follows the life of a
// printer driver (load, install, point at a folder and file name, make it the default printer and
// switch back), so the preview prints a job into a PDF file exactly as it prints on paper.

#include "PrintDevice.h"

#include <QString>

#include <functional>
#include <memory>

class QPdfWriter;
class QFile;

namespace print {

class TFormStdDruck;

/// The name the PDF printer is installed under.
inline constexpr const char* PdfPrinterName = "Virelto PDF";

/// A printer that writes one PDF file per document (folder and file name set beforehand).
class TPdfPrintDevice : public IPrintDevice {
public:
    TPdfPrintDevice();
    ~TPdfPrintDevice() override;

    QString Directory;
    QString FileName;
    /// The last failure, for PdfLastError.
    QString LastError;

    QString TargetPath() const;
    QStringList Printers() override { return {QLatin1String(PdfPrinterName)}; }
    int PrinterIndex() const override { return 0; }
    void SetPrinterIndex(int) override {}
    QString CurrentPrinterName() override { return QLatin1String(PdfPrinterName); }
    bool ExecPrintDialog(TPrintRange& range) override;
    void ApplyPaper(const TPaperSettings& paper) override { FPaper = paper; }
    void SetLandscape(bool landscape) override { FLandscape = landscape; }
    bool Landscape() const override { return FLandscape; }
    bool BeginDoc(const QString& title) override;
    void NewPage() override;
    void EndDoc() override;
    void AbortDoc() override;
    bool Printing() const override;
    TPrintCanvas* Canvas() override { return FCanvas.get(); }
    QStringList Fonts() override;
    /// True once the last document got its name complete (EndDoc after every page).
    bool Written() const { return FWritten; }

private:
    void Finish(bool keep);

    TPaperSettings FPaper;
    bool FLandscape = false;
    bool FWritten = false;
    // The pages go to a working file until the document is complete.
    environment::TNameIdentity FAgreed;
    std::unique_ptr<environment::TWorkingFile> FWorking;
    std::unique_ptr<QFile> FFile;
    std::unique_ptr<QPdfWriter> FWriter;
    std::unique_ptr<QPainter> FPainter;
    std::unique_ptr<TPainterCanvas> FCanvas;
};

void PdfLoad();
void PdfUnload();
/// The PDF printer can be used (loaded).
bool PdfAvailable();
/// Loaded and installed.
bool PdfReady();
bool PdfInitDriver();
/// Always true.
bool PdfEndDriver();
QString PdfLastError();
bool PdfSetDirectory(const QString& folder);
bool PdfSetFileName(const QString& fileName);
bool PdfSetFileNameOptions(int options);
/// Makes the PDF printer the engine's printer / gives the previous printer back.
bool PdfSetDefaultPrinter();
bool PdfRestoreDefaultPrinter();

/// The file name without the characters " § $ ! & / ( ) : \ # | < > in its name part; the folder
/// part stays.
QString CleanPdfFileName(const QString& fileName);
/// A bare file name without those characters.
QString RemoveFileNameChars(const QString& name);
/// Prints every page of the preview into the PDF file. True when the file exists afterwards.
bool MakePdfFromPreview(TFormStdDruck& preview, const QString& fileName, bool showMessages);
/// The preview's PDF command: the file chosen in a save dialog (tests replace it), then the PDF.
using TPdfSaveDialog = std::function<QString(const QString& folder, const QString& fileName)>;
TPdfSaveDialog SetPdfSaveDialog(TPdfSaveDialog dialog);
bool PdfCommand(TFormStdDruck& preview);
/// The file name a PDF of the current printout proposes: the printed project's name and the
/// report's, joined by " - " (else the product word, else "Print"), with ".pdf", without characters
/// a file name cannot hold.
QString ProposedPdfName();

} // namespace print
