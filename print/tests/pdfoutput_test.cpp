// PDF output of the preview through the PDF printer.

#include "PrintTestSupport.h"

#include "PdfOutput.h"

#include <QApplication>
#include <QProcess>
#include <QToolButton>

using namespace print;
using printtest::TPrintTest;

namespace {

// Records a three-page preview job, has it turned into a PDF, and reads the finished file back
// with the command line tools pdfinfo and pdftotext. The PDF printer is process-wide state with a
// fixed order of calls: PdfLoad makes it available, PdfInitDriver installs it, MakePdfFromPreview
// prints through it, and PdfEndDriver removes it again. PdfCommand goes through that whole
// sequence by itself. While installed it can take the place of the current print device, so the
// tests also check that the recording device is back afterwards.
class PdfOutputTest : public TPrintTest {
protected:
    // The save dialog hook may hold references to locals of the test body, which are gone by now,
    // so it is dropped first. The PDF printer is unloaded here too, so a test that stopped early
    // leaves none for the next one.
    void TearDown() override
    {
        SetPdfSaveDialog(nullptr);
        PdfUnload();
        TPrintTest::TearDown();
    }

    // Pages one and three carry text and page two only a rectangle, so the text checks cover the
    // two ends and the page count has to prove the middle page.
    void RecordThreePages(const std::function<void(TFormStdDruck&)>& body)
    {
        RecordPreviewJob({[] { PrntCopyTextOut(200, -200, QStringLiteral("Seite eins")); },
                          [] { PrntCopyRectangle(200, -200, 1000, -1000); },
                          [] { PrntCopyTextOut(200, -200, QStringLiteral("Seite drei")); }},
                         false, body);
    }

    /// "Pages:" of pdfinfo, -1 when it cannot be read.
    static int PdfPages(const QString& file)
    {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {file});
        // Also false when pdfinfo could not be started, so a machine without the tool reports -1
        // and not a page count.
        if (!info.waitForFinished(20000))
            return -1;
        // A line such as "Pages:   3" loses its six-character label and the blanks, which leaves
        // 3.
        for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("Pages:")))
                return line.mid(6).trimmed().toInt();
        return -1;
    }
    static QString PdfText(const QString& file)
    {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        // The result is not looked at: without the tool the text is empty and the checks for
        // "Seite eins" fail.
        text.waitForFinished(20000);
        return QString::fromUtf8(text.readAllStandardOutput());
    }
};

} // namespace

TEST(PdfFileName, TheFourteenCharactersLeaveOnlyTheNamePart)
{
    // Only the part after the last slash is cleaned, so "a(b)" stays. The blanks around removed
    // characters stay as well, which gives the double blanks in "Plan 1  2  .pdf".
    struct TCase {
        QString In;
        QString Out;
    } cases[] = {
        {QStringLiteral("/tmp/a(b)/Plan: \"1\" & 2 § $!#|<>.pdf"), QStringLiteral("/tmp/a(b)/Plan 1  2  .pdf")},
        {QStringLiteral("/x/ohne.pdf"), QStringLiteral("/x/ohne.pdf")},
    };
    for (const TCase& test : cases)
        EXPECT_EQ(CleanPdfFileName(test.In), test.Out) << test.In.toStdString();
    // A bare name loses the characters everywhere, a date's "/" too.
    EXPECT_EQ(RemoveFileNameChars(QStringLiteral("Virelto vom 14/12/26.pdf")), QStringLiteral("Virelto vom 141226.pdf"));
}

TEST(PdfDriver, SettersNeedTheLoadedAndInstalledPrinter)
{
    // Steps through the states in order: unloaded refuses everything, loaded is available but not
    // ready and still refuses a file name, installed accepts it.
    PdfUnload();
    EXPECT_FALSE(PdfAvailable());
    EXPECT_FALSE(PdfSetDirectory(QStringLiteral("/tmp")));
    EXPECT_FALSE(PdfInitDriver());
    PdfLoad();
    EXPECT_TRUE(PdfAvailable());
    EXPECT_FALSE(PdfReady());
    EXPECT_FALSE(PdfSetFileName(QStringLiteral("a.pdf")));
    EXPECT_TRUE(PdfInitDriver());
    EXPECT_TRUE(PdfReady());
    EXPECT_TRUE(PdfSetFileName(QStringLiteral("a.pdf")));

    // The PDF printer stands in for the engine's printer until it is given back.
    TRecordingPrintDevice device;
    // The replaced device is kept and set again at the end, because the recording device here is a
    // local and must not stay current after the test.
    IPrintDevice* previous = SetPrintDevice(&device);
    EXPECT_TRUE(PdfSetDefaultPrinter());
    EXPECT_EQ(PrintDevice().CurrentPrinterName(), QLatin1String(PdfPrinterName));
    EXPECT_TRUE(PdfRestoreDefaultPrinter());
    EXPECT_EQ(&PrintDevice(), &device);
    // Taken over a second time without giving it back, so that PdfEndDriver has to do the
    // restoring.
    EXPECT_TRUE(PdfSetDefaultPrinter());
    EXPECT_TRUE(PdfEndDriver());
    EXPECT_EQ(&PrintDevice(), &device) << "removing the printer gives the previous one back";
    EXPECT_FALSE(PdfReady());
    SetPrintDevice(previous);
    PdfUnload();
}

TEST_F(PdfOutputTest, EveryPageOfThePreviewGoesIntoThePdf)
{
    const QString file = Folder() + QStringLiteral("Ausdruck.pdf");
    bool made = false;
    RecordThreePages([&](TFormStdDruck& preview) {
        preview.PageCount = 3;
        // A middle page, so that a run which left the preview on its first or last page would be
        // noticed.
        preview.CurrentPage = 2;
        PdfLoad();
        // A failed ASSERT leaves only this lambda; made then stays false and the check after the
        // job fails as well.
        ASSERT_TRUE(PdfInitDriver());
        made = MakePdfFromPreview(preview, file, true);
        EXPECT_EQ(preview.CurrentPage, 2);
        EXPECT_EQ(&PrintDevice(), &Device) << "the printer is given back";
        PdfEndDriver();
    });
    EXPECT_TRUE(made);
    EXPECT_EQ(PdfPages(file), 3);
    const QString text = PdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Seite eins")));
    EXPECT_TRUE(text.contains(QStringLiteral("Seite drei")));
    ASSERT_FALSE(Dialogs.Requests.isEmpty());
    EXPECT_EQ(Dialogs.Requests.last().Msg, QStringLiteral("Die PDF-Datei ") + file + QStringLiteral(" wurde erstellt."));
    EXPECT_TRUE(Device.Documents.empty()) << "nothing went to the paper printer";

    const QString shots = qEnvironmentVariable("VR_PRINT_SHOTS");
    if (!shots.isEmpty())
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"),
                                                       file, shots + QStringLiteral("/pdfpage")});
}

TEST_F(PdfOutputTest, AFolderThatCannotBeWrittenReportsNoPdf)
{
    const QString file = Folder() + QStringLiteral("fehlt/ordner/Ausdruck.pdf");
    // Starts as true, so only a real refusal by MakePdfFromPreview can turn it to false.
    bool made = true;
    RecordThreePages([&](TFormStdDruck& preview) {
        preview.PageCount = 3;
        PdfLoad();
        ASSERT_TRUE(PdfInitDriver());
        made = MakePdfFromPreview(preview, file, true);
        EXPECT_EQ(&PrintDevice(), &Device);
        PdfEndDriver();
    });
    EXPECT_FALSE(made);
    ASSERT_FALSE(Dialogs.Requests.isEmpty());
    EXPECT_EQ(Dialogs.Requests.last().Msg, QStringLiteral("Es wurde keine PDF-Datei erstellt."));
}

TEST_F(PdfOutputTest, WithoutTheInstalledPrinterThePdfIsRefused)
{
    RecordThreePages([&](TFormStdDruck& preview) {
        // No printer is installed from here on, so MakePdfFromPreview has to refuse before it
        // creates a file.
        PdfEndDriver();
        EXPECT_FALSE(MakePdfFromPreview(preview, Folder() + QStringLiteral("x.pdf"), true));
    });
    ASSERT_FALSE(Dialogs.Requests.isEmpty());
    EXPECT_EQ(Dialogs.Requests.last().Msg,
              QStringLiteral("Der PDF-Drucker kann nicht eingerichtet werden.\nBitte prüfen Sie, ob der Zielordner beschreibbar ist."));
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("x.pdf")));
}

TEST_F(PdfOutputTest, TheHiddenPdfCommandAsksForTheFileAndCleansItsName)
{
    QString proposed;
    // Stands in for the user's file choice: it notes the proposed path and answers with a name
    // holding a colon, which must be gone from the file on disk.
    SetPdfSaveDialog([&](const QString& folder, const QString& name) {
        proposed = folder + name;
        return Folder() + QStringLiteral("Plan: 1.pdf");
    });
    bool hidden = false;
    RecordThreePages([&](TFormStdDruck& preview) {
        preview.PageCount = 3;
        // A child of a window that is not shown counts as invisible, so the preview has to be open
        // before the button's own state means anything.
        preview.show();
        QApplication::processEvents();
        auto* button = preview.findChild<QToolButton*>(QStringLiteral("FBtnPDF"));
        ASSERT_NE(button, nullptr);
        hidden = !button->isVisible();
        PdfCommand(preview);
    });
    EXPECT_TRUE(hidden);
    EXPECT_EQ(proposed, Folder() + QStringLiteral("PDF/Virelto.pdf"));
    EXPECT_EQ(PdfPages(Folder() + QStringLiteral("Plan 1.pdf")), 3);
    EXPECT_FALSE(PdfReady()) << "the printer is removed after the command";
}
