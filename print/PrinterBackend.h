#pragma once

// The printer behind TQtPrintDevice, as the print module (module/PrintModule.cpp) gives it: the module
// holds all the code that uses Qt PrintSupport, so that a start of the program does not load it. Both
// sides compile this header: it holds plain values and an interface of pure functions only, so that
// the module needs nothing of the program.

#include <QString>
#include <QStringList>

class QPaintDevice;
class QPrinter;

namespace print {

/// What the print dialog starts with and what the user chose.
struct TPrintRange {
    int MinPage = 1;
    int MaxPage = 1;
    int FromPage = 1;
    int ToPage = 1;
    int Copies = 1;
    bool Collate = false;
    /// The file a print to a PDF file proposes (empty: Qt's own proposal).
    QString PdfFileName;
};

/// Paper of the printer: type 9 (A4) or 256 (user-defined), size in 0.1 mm, bin 1 upper, 2 lower,
/// 7 automatic.
struct TPaperSettings {
    int PaperType = 9;
    int Width = 2100;
    int Height = 2970;
    int Bin = 7;
};

/// A QPrinter (high resolution, the whole sheet as the page) with its dialogs.
class IPrinterBackend {
public:
    virtual ~IPrinterBackend() {}

    /// The installed printers and the system's default printer (empty when none).
    virtual QStringList Printers() = 0;
    virtual QString DefaultPrinterName() = 0;
    /// Prints to the named printer from now on.
    virtual void SelectPrinter(const QString& name) = 0;
    /// Qt's print dialog with Range; false when cancelled, else Range holds the choice and the
    /// printer prints single copies (the engine prints the copies itself).
    virtual bool ExecPrintDialog(TPrintRange& range) = 0;
    virtual void ApplyPaper(const TPaperSettings& paper) = 0;
    virtual void SetLandscape(bool landscape) = 0;
    virtual bool Landscape() const = 0;
    /// Names the document; answers the device to paint its pages on.
    virtual QPaintDevice* Document(const QString& title) = 0;
    /// Dots per inch of the document's pages.
    virtual int Resolution() const = 0;
    virtual void NewPage() = 0;
    /// The system's set-up dialog of the printer.
    virtual void ExecPrinterSetup() = 0;
    /// The file a print to a file goes to (empty for a printer).
    virtual QString OutputFileName() const = 0;
    virtual void SetOutputFileName(const QString& fileName) = 0;
    virtual QPrinter* Printer() = 0;
};

/// The module's entry (extern "C"): a new printer, owned by the caller.
using TNewPrinterBackend = IPrinterBackend*();
inline constexpr const char PrintModuleName[] = "libvr_print_module.so";
inline constexpr const char NewPrinterBackendEntry[] = "VrPrintNewPrinter";

} // namespace print
