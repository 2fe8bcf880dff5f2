// The program's printer over the print module.

#include "PrintDevice.h"
#include "PrintEngine.h"

#include "../../environment/tests/tempdb.h"
#include "RestoreOnExit.h"
#include "Pictures.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include <gtest/gtest.h>

using namespace print;

namespace {

// The module's QPrinter, as the print dialog gets it.
QPrinter* PrinterOf(TQtPrintDevice& device)
{
    // The hook runs inside ExecPrintDialog and is handed the module's own QPrinter, so a test can
    // read the printer without opening a dialog. If the hook is not called, as when the module
    // cannot be loaded, the result stays null and callers have to check it.
    QPrinter* printer = nullptr;
    device.SetDialogHook([&](QPrinter& p, TPrintRange&) {
        printer = &p;
        return false;
    });
    TPrintRange range;
    device.ExecPrintDialog(range);
    // The hook captures the local variable by reference, so it must be removed before returning.
    // Otherwise a later ExecPrintDialog would write into a dead stack frame, and a test that needs
    // the real dialog would not see it.
    device.SetDialogHook(nullptr);
    return printer;
}

// Each row is applied to a device and read back from its QPrinter. Widths and heights go in as
// tenths of a millimetre, so 2100 by 2970 arrives as 210 by 297.
TEST(QtPrintDevice, PaperAndOrientationReachThePrinter)
{
    struct TCase {
        TPaperSettings Paper;
        // The page size is expected in its upright form whatever the orientation: 2970 by 2100
        // still gives 210 by 297 and is told apart by Landscape alone. Width against height does
        // not settle the orientation for every row, as 2400 by 3050 in the last one also expects
        // Landscape.
        QSizeF Millimetres;
        QPageLayout::Orientation Orientation;
        // The same source number can mean different trays: 1 gives Upper in the second row but
        // Tractor in the last, where the first number of the paper differs too.
        QPrinter::PaperSource Source;
    };
    for (const TCase& c : {TCase{{9, 2100, 2970, 7}, {210, 297}, QPageLayout::Portrait, QPrinter::Auto},
                           TCase{{9, 2970, 2100, 1}, {210, 297}, QPageLayout::Landscape, QPrinter::Upper},
                           TCase{{9, 2100, 2970, 2}, {210, 297}, QPageLayout::Portrait, QPrinter::Lower},
                           TCase{{256, 2400, 3050, 1}, {240, 305}, QPageLayout::Landscape, QPrinter::Tractor}}) {
        // A new device for each row keeps the paper of one row from hiding a setting that the next
        // one fails to make.
        TQtPrintDevice device;
        device.ApplyPaper(c.Paper);
        QPrinter* printer = PrinterOf(device);
        ASSERT_NE(printer, nullptr);
        EXPECT_EQ(printer->pageLayout().pageSize().size(QPageSize::Millimeter), c.Millimetres) << c.Paper.Width;
        EXPECT_EQ(printer->pageLayout().orientation(), c.Orientation) << c.Paper.Width;
        EXPECT_EQ(device.Landscape(), c.Orientation == QPageLayout::Landscape) << c.Paper.Width;
        EXPECT_EQ(printer->paperSource(), c.Source) << c.Paper.Width;
        // With full page on, Qt puts the origin at the corner of the paper instead of the corner
        // of the printable area.
        EXPECT_TRUE(printer->fullPage());
    }
    // A device that was given no paper starts upright, and the orientation can be switched both
    // ways without ApplyPaper.
    TQtPrintDevice device;
    EXPECT_FALSE(device.Landscape());
    device.SetLandscape(true);
    EXPECT_TRUE(device.Landscape());
    device.SetLandscape(false);
    EXPECT_FALSE(device.Landscape());
}

// The proposed path is the folder, the project's name and ".pdf" joined together. A slash in the
// name would act as a folder separator, so it is dropped: "Umbau 1/2" becomes "Umbau 12.pdf".
TEST(QtPrintDevice, APdfFileStartsAsTheProjectsNameInThePdfFolder)
{
    TPrintEngineSettings& settings = EngineSettings();
    const QString folder = settings.PdfFolder;
    const QString document = settings.DocumentName;
    // EngineSettings answers a reference to settings that other tests use as well, so the old
    // values are put back when the test is left, also after a failed assertion.
    testsupport::TRestoreOnExit restore([&] {
        settings.PdfFolder = folder;
        settings.DocumentName = document;
    });
    settings.PdfFolder = QStringLiteral("/tmp/virelto-pdf/");
    struct TCase
    {
        QString Project;
        QString Expected;
    } cases[] = {{QStringLiteral("Haus Berger"), QStringLiteral("/tmp/virelto-pdf/Haus Berger.pdf")},
                 {QStringLiteral("Umbau 1/2"), QStringLiteral("/tmp/virelto-pdf/Umbau 12.pdf")}};
    for (const TCase& c : cases) {
        settings.DocumentName = c.Project;
        TQtPrintDevice device;
        // This text remains if the timer never finds the dialog, so a failure tells a missing
        // dialog from a wrong path.
        QString shown = QStringLiteral("(no print dialog)");
        // ExecPrintDialog blocks in the dialog's own event loop. The timer is started before it
        // and fires inside that loop, which lets the test act on the open dialog.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
                poll.stop();
                const auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
                shown = file ? file->text() : QStringLiteral("(no file field)");
                testsupport::SavePicture(*dialog, QStringLiteral("print_dialog"));
                // Rejecting ends the modal loop; without it ExecPrintDialog would never return. It
                // also makes the call answer false, as expected below.
                dialog->reject();
            }
        });
        poll.start(20);
        TPrintRange range;
        EXPECT_FALSE(device.ExecPrintDialog(range));
        EXPECT_EQ(shown, c.Expected) << "not print.pdf in the home folder";
    }
}

// A proposed PDF path too long for the dialog's file field shows the folder's start and the file's
// name, the middle left out, as the field would show that shortened text; its tool tip holds it
// whole, and the field's text (what is printed to) stays whole. A path that fits shows as it is.
TEST(QtPrintDevice, ALongPdfPathShowsItsStartAndItsName)
{
    TPrintEngineSettings& settings = EngineSettings();
    const QString folder = settings.PdfFolder;
    const QString document = settings.DocumentName;
    testsupport::TRestoreOnExit restore([&] {
        settings.PdfFolder = folder;
        settings.DocumentName = document;
    });
    // The first folder makes the path too long for the field, the second leaves it short enough to
    // fit.
    const QString folders[] = {
        QStringLiteral("/home/monteur/Dokumente/Kunden/Nordstadt/Einfamilienhaeuser/2026/Angebote/PDF/"),
        QStringLiteral("/tmp/")};
    for (const QString& pdfFolder : folders) {
        settings.PdfFolder = pdfFolder;
        settings.DocumentName = QStringLiteral("Haus Berger");
        const QString path = pdfFolder + QStringLiteral("Haus Berger.pdf");
        TQtPrintDevice device;
        // "seen" is the field as the device shows it, "expected" the same field drawn by Qt with
        // the shortened text.
        QImage seen, expected;
        QString text, tip, shortened;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            if (!field)
                return dialog->reject();
            // A field with focus draws a text cursor, which would make the two pictures differ for
            // no good reason.
            field->clearFocus();
            text = field->text();
            tip = field->toolTip();
            seen = field->grab().toImage();
            testsupport::SavePicture(*dialog, QStringLiteral("print_dialog_path_%1").arg(pdfFolder.size()));
            // The room for the text: the field's contents less its margin of 2 on each side.
            QStyleOptionFrame option;
            option.initFrom(field);
            option.rect = field->rect();
            // initFrom does not fill in the line width, and the style needs it to work out the
            // contents rectangle.
            option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
            const int room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field).width() - 4;
            // elidedText returns the text unchanged if it fits the room, so for the short folder
            // this is the whole path.
            shortened = field->fontMetrics().elidedText(text, Qt::ElideMiddle, room);
            // The same field drawing the shortened text as Qt draws it, from its start.
            for (QObject* child : field->children())
                field->removeEventFilter(child);
            // This overwrites the field's text, so the text, the tool tip and the first picture
            // have to be taken before it.
            field->setText(shortened);
            field->setCursorPosition(0);
            expected = field->grab().toImage();
            dialog->reject();
        });
        poll.start(20);
        TPrintRange range;
        EXPECT_FALSE(device.ExecPrintDialog(range));
        EXPECT_EQ(text, path);
        EXPECT_EQ(tip, path);
        // Two null images compare equal, so without this check a missing field would pass the
        // picture comparison below.
        ASSERT_FALSE(seen.isNull()) << "no file field";
        // Only the short path may come through unshortened. This also proves that the long one
        // really overflows the field and the case tests something.
        EXPECT_EQ(shortened == path, pdfFolder == folders[1]) << shortened.toStdString();
        EXPECT_TRUE(seen == expected) << "the field does not show \"" << shortened.toStdString() << "\"";
    }
}

// Two printouts in one run, the first printed to a PDF file: the second proposes its own name, so
// that it does not overwrite the first PDF.
TEST(QtPrintDevice, ASecondPrintoutProposesItsOwnPdfNotTheOneBefore)
{
    TPrintEngineSettings& settings = EngineSettings();
    const QString folder = settings.PdfFolder, document = settings.DocumentName, report = settings.ReportName;
    testsupport::TRestoreOnExit restore([&] {
        settings.PdfFolder = folder;
        settings.DocumentName = document;
        settings.ReportName = report;
    });
    QTemporaryDir pdfs;
    ASSERT_TRUE(pdfs.isValid());
    // QTemporaryDir answers its path without a closing slash, and the folder setting is put before
    // the file name as it stands.
    settings.PdfFolder = pdfs.path() + QLatin1Char('/');
    settings.DocumentName = QStringLiteral("Haus Berger");

    TQtPrintDevice device; // one printer for the whole run, as in the program
    // Runs one printout through the real dialog and answers the path it proposed. toFile decides
    // between accepting and rejecting, and is therefore also the expected result of
    // ExecPrintDialog.
    const auto print = [&](const QString& reportName, bool toFile) {
        settings.ReportName = reportName;
        QString shown = QStringLiteral("(no print dialog)");
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            shown = file ? file->text() : QStringLiteral("(no file field)");
            if (!toFile) {
                dialog->reject();
                return;
            }
            // The user picks printing to a file, keeps the proposed name and prints.
            if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
                printers->setCurrentIndex(printers->count() - 1);
            dialog->accept();
        });
        poll.start(20);
        TPrintRange range;
        EXPECT_EQ(device.ExecPrintDialog(range), toFile);
        return shown;
    };
    EXPECT_EQ(print(QStringLiteral("Heizlastberechnung"), true), pdfs.filePath(QStringLiteral("Haus Berger - Heizlastberechnung.pdf")));
    // PrinterOf looks at the printer through a hook and removes it again, so the second printout
    // below still gets the real dialog.
    QPrinter* printer = PrinterOf(device);
    ASSERT_NE(printer, nullptr);
    // The printer must really hold the first file's name here, or the second proposal would prove
    // nothing.
    ASSERT_EQ(printer->outputFileName(), pdfs.filePath(QStringLiteral("Haus Berger - Heizlastberechnung.pdf")));
    EXPECT_EQ(print(QStringLiteral("Gebäudeergebnisse"), false), pdfs.filePath(QStringLiteral("Haus Berger - Gebäudeergebnisse.pdf")));
}

// The device is given a library that cannot be loaded. Every call must then come back with an
// empty, false or null answer instead of failing.
TEST(QtPrintDevice, WithoutTheModuleThereIsNoPrinterAndTheLogSaysWhyOnce)
{
    testdb::TLogCapture log;
    TQtPrintDevice device("libvr_no_such_print_module.so");
    // Creating the device does not load the module; the first question about printers does.
    EXPECT_TRUE(log.Lines.isEmpty()) << "nothing is loaded before the printer is used";
    EXPECT_TRUE(device.Printers().isEmpty());
    EXPECT_TRUE(device.CurrentPrinterName().isEmpty());
    // Choosing a printer has no effect when there are none, so the index stays at -1.
    device.SetPrinterIndex(0);
    EXPECT_EQ(device.PrinterIndex(), -1);
    bool hookCalled = false;
    device.SetDialogHook([&](QPrinter&, TPrintRange&) { return hookCalled = true; });
    TPrintRange range;
    EXPECT_FALSE(device.ExecPrintDialog(range));
    EXPECT_FALSE(hookCalled);
    device.ApplyPaper(TPaperSettings{});
    device.SetLandscape(true);
    EXPECT_FALSE(device.Landscape());
    EXPECT_FALSE(device.BeginDoc(QStringLiteral("Dokument")));
    EXPECT_FALSE(device.Printing());
    EXPECT_EQ(device.Canvas(), nullptr);
    // These three calls return nothing to check; the test is that they come back without a printer
    // or an open document.
    device.NewPage();
    device.EndDoc();
    device.ExecPrinterSetup();
    EXPECT_FALSE(device.Fonts().isEmpty()) << "the fonts are the system's, not the printer's";
    // The loader's own line, then the reason nothing is printed.
    ASSERT_FALSE(log.Lines.isEmpty());
    // Many of the calls above need the printer, yet the reason is logged a single time. Being the
    // last line as well, it shows that none of the later calls logged anything after it.
    EXPECT_EQ(log.Lines.filter(QStringLiteral("Drucker nicht verfügbar")).size(), 1);
    EXPECT_TRUE(log.Lines.last().contains(QStringLiteral("Error  : Drucker nicht verfügbar: ")));
    EXPECT_TRUE(log.Lines.last().contains(QStringLiteral("libvr_no_such_print_module.so"))) << log.Lines.last().toStdString();
}

} // namespace
