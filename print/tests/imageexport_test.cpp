// Export of a page area as a picture from the preview.

#include "PrintTestSupport.h"

#include "ImageExport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace print;
using printtest::TPrintTest;

namespace {

/// Catches "open at once" so that no program starts.
class TFileOpener : public QObject {
    Q_OBJECT
public:
    // URLs in the order they arrive, so a test can check both how many files were opened and
    // which.
    QList<QUrl> Opened;
public slots:
    // QDesktopServices finds this method by its name "Open" through the meta object, so it has to
    // stay a slot of a Q_OBJECT class, and the moc file has to be included at the end.
    void Open(const QUrl& url) { Opened << url; }
};

class ImageExportTest : public TPrintTest {
protected:
    void TearDown() override
    {
        // The save dialog is set on the class, not on one preview, and a test's replacement may
        // hold references to that test's locals. It is cleared here because TearDown also runs
        // after a failed ASSERT has ended the test early.
        TImageExportPanel::SetSaveDialog(nullptr);
        TPrintTest::TearDown();
    }

    /// A page with a black square from 600 to 700 (0.1 mm) on page 1 and a text on page 2.
    void WithPreview(const std::function<void(TFormStdDruck&)>& body)
    {
        // One drawing function for each page. Drawing counts y downwards as negative, while the
        // export takes its corners as positive numbers: the square drawn from -600 to -700 is
        // found at 600 to 700 there.
        RecordPreviewJob({[] {
                              PrntCopyBrushColor(0);
                              PrntCopyBrushStyle(0);
                              PrntCopyRectangle(600, -600, 700, -700);
                          },
                          [] { PrntCopyTextOut(100, -100, QStringLiteral("Seite 2")); }},
                         false, body);
    }

    // An ASSERT can't be used in a function that returns a value, so a missing widget is recorded
    // as a failure with its name and null is returned.
    template <typename T>
    static T* Find(QWidget& parent, const char* name)
    {
        T* widget = parent.findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
};

} // namespace

TEST_F(ImageExportTest, ThePictureSizeFollowsTheResolution)
{
    // Pixels per side are the side in 0.1 mm times 1000 divided by Resolution. The side here is
    // 1000 - 500 = 500, so 2000 gives 500 * 1000 / 2000 = 250.
    struct TCase {
        int Resolution;
        int Pixels;
    } cases[] = {{1000, 500}, {500, 1000}, {2000, 250}, {4000, 125}};
    WithPreview([&](TFormStdDruck& preview) {
        for (const TCase& test : cases) {
            // Taken by reference: ExportBitmap is given only the preview, so the resolution has to
            // be set on the panel's own exporter.
            TImageExport& exporter = preview.ImageExportPanel().Exporter;
            exporter.Resolution = test.Resolution;
            const QString file = Folder() + QStringLiteral("bild%1.bmp").arg(test.Resolution);
            ASSERT_TRUE(ExportBitmap(preview, 0, 500, 500, 1000, 1000, file));
            const QImage image(file);
            EXPECT_EQ(image.size(), QSize(test.Pixels, test.Pixels)) << test.Resolution;
        }
    });
}

TEST_F(ImageExportTest, CornersInTheWrongOrderGiveTheSamePicture)
{
    WithPreview([&](TFormStdDruck& preview) {
        preview.ImageExportPanel().Exporter.PixelFormat = 24;
        // An ASSERT inside the lambda leaves only the lambda; the test goes on after WithPreview.
        ASSERT_TRUE(ExportBitmap(preview, 0, 500, 500, 1000, 1000, Folder() + QStringLiteral("a.bmp")));
        ASSERT_TRUE(ExportBitmap(preview, 0, 1000, 1000, 500, 500, Folder() + QStringLiteral("b.bmp")));
    });
    const QImage a(Folder() + QStringLiteral("a.bmp"));
    const QImage b(Folder() + QStringLiteral("b.bmp"));
    // Two null images compare as equal, so without this check two failed loads would pass the
    // comparison.
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a.convertToFormat(QImage::Format_RGB32), b.convertToFormat(QImage::Format_RGB32));
    // The black square 600..700 lands on pixels 100..200 of the picture; outside it stays white.
    EXPECT_EQ(QColor(a.pixel(150, 150)), QColor(Qt::black));
    // The area starts at 500, so pixel 50 is 550 on the page, before the square, and pixel 250 is
    // 750, behind it.
    EXPECT_EQ(QColor(a.pixel(50, 50)), QColor(Qt::white));
    EXPECT_EQ(QColor(a.pixel(250, 250)), QColor(Qt::white));
}

TEST_F(ImageExportTest, AnotherPageIsExportedAndThePageShownStays)
{
    WithPreview([&](TFormStdDruck& preview) {
        preview.PageCount = 2;
        preview.CurrentPage = 1;
        preview.ImageExportPanel().Exporter.PixelFormat = 24;
        ASSERT_TRUE(ExportBitmap(preview, 2, 0, 0, 700, 700, Folder() + QStringLiteral("p2.bmp")));
        // Checked before the next export, which relies on the current page still being 1.
        EXPECT_EQ(preview.CurrentPage, 1);
        // Page number 0 means the page shown, here page 1.
        ASSERT_TRUE(ExportBitmap(preview, 0, 0, 0, 700, 700, Folder() + QStringLiteral("p1.bmp")));
    });
    const QImage page2(Folder() + QStringLiteral("p2.bmp"));
    const QImage page1(Folder() + QStringLiteral("p1.bmp"));
    // Page 1 has the black square at 600..700, page 2 only a text at the top.
    EXPECT_EQ(QColor(page1.pixel(650, 650)), QColor(Qt::black));
    // The area starts at 0, so pixels equal page positions and 650 is the middle of page 1's
    // square. White here shows that page 2 was drawn and not the page shown.
    EXPECT_EQ(QColor(page2.pixel(650, 650)), QColor(Qt::white));
}

TEST_F(ImageExportTest, APictureTooLargeIsRefusedWithAMessage)
{
    WithPreview([&](TFormStdDruck& preview) {
        // By the size rule above this asks for 9999 * 1000 / 1 = 9,999,000 pixels per side.
        preview.ImageExportPanel().Exporter.Resolution = 1;
        EXPECT_FALSE(ExportBitmap(preview, 0, 0, 0, 9999, 9999, Folder() + QStringLiteral("gross.bmp")));
    });
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("gross.bmp")));
    // last() needs a non-empty list, so the test stops here if no message came.
    ASSERT_FALSE(Dialogs.Requests.isEmpty());
    EXPECT_EQ(Dialogs.Requests.last().Msg, QStringLiteral("Das Bild ist zu groß und kann nicht erstellt werden."));
}

TEST_F(ImageExportTest, ThePanelExportsWithTheUsersChoices)
{
    QStringList dialogCalls;
    // Stands in for the save dialog: it gets the suggested folder and file name, and the path it
    // returns is the file written. The bar joins both suggestions into one string to compare.
    TImageExportPanel::SetSaveDialog([&](const QString& folder, const QString& name) {
        dialogCalls << folder + QLatin1Char('|') + name;
        return Folder() + QStringLiteral("ausschnitt.jpg");
    });
    // The slash would split a file name into folder and file; the suggested name is expected to
    // carry an underscore in its place.
    EngineSettings().DocumentName = QStringLiteral("Haus Berger/Anbau");
    WithPreview([&](TFormStdDruck& preview) {
        preview.resize(900, 600);
        // Child widgets count as visible only when their window is shown, so the isVisible checks
        // below depend on this.
        preview.show();
        QApplication::processEvents();
        // The panel shows its buttons with captions; the layer toggles stay hidden.
        for (const char* name : {"SBtnEditModus", "SBtnDesignMode"}) {
            auto* button = Find<QToolButton>(preview, name);
            EXPECT_FALSE(button->text().isEmpty()) << name;
        }
        EXPECT_EQ(Find<QToolButton>(preview, "SBtnEditModus")->text(), QStringLiteral("Editiermodus"));
        auto* item = preview.findChild<QAction*>(QStringLiteral("MPExportImage"));
        ASSERT_TRUE(item && item->isVisible());
        item->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(preview.PanelExportImage->isVisible());
        auto* type = Find<QComboBox>(preview, "ComboBoxExportTyp");
        auto* colours = Find<QComboBox>(preview, "ComboBoxExportFarben");
        auto* compression = Find<QComboBox>(preview, "ComboBoxExportKompr");
        auto* resolution = Find<QComboBox>(preview, "ComboBoxExportAufl");
        auto* target = Find<QComboBox>(preview, "ComboBoxExportZiel");
        EXPECT_EQ(type->currentIndex(), 1);
        EXPECT_EQ(colours->currentText(), QStringLiteral("16000"));
        EXPECT_EQ(compression->currentText(), QStringLiteral("0 %"));
        EXPECT_EQ(resolution->currentText(), QStringLiteral("klein"));
        EXPECT_EQ(target->currentIndex(), 0);
        EXPECT_TRUE(Find<QToolButton>(preview, "SBtnExportLinksOben")->isChecked());
        EXPECT_TRUE(Find<QLabel>(preview, "LabelExportHinweis")->isVisible());
        EXPECT_TRUE(compression->isEnabled());
        for (const char* name : {"SBtnHintergrund", "SBtnText"})
            EXPECT_FALSE(Find<QToolButton>(preview, name)->isVisible()) << name;
        EXPECT_TRUE(Find<QToolButton>(preview, "SBtnEditModus")->isVisible());
        // Saves a screenshot only if the environment variable names a folder; the test's result
        // doesn't depend on it.
        if (!qEnvironmentVariable("VR_PRINT_SHOTS").isEmpty())
            preview.grab().save(qEnvironmentVariable("VR_PRINT_SHOTS") + QStringLiteral("/imageexport.png"));

        compression->setCurrentIndex(5);
        resolution->setCurrentIndex(1);
        Find<QToolButton>(preview, "SBtnImageExport")->click();
        const TImageExport& exporter = preview.ImageExportPanel().Exporter;
        EXPECT_EQ(exporter.Quality, 1);
        EXPECT_EQ(exporter.PixelFormat, 16);
        EXPECT_EQ(exporter.Resolution, 1000);
        EXPECT_EQ(exporter.Type, QLatin1Char('J'));

        // A bitmap: compression is not offered.
        type->setFocus();
        // A real key press makes the combo box report a user's choice (activated), which
        // setCurrentIndex alone doesn't.
        QTest::keyClick(type, Qt::Key_Up);
        EXPECT_EQ(type->currentIndex(), 0);
        EXPECT_FALSE(compression->isEnabled());

        Find<QToolButton>(preview, "SBtnExportClose")->click();
        EXPECT_FALSE(preview.PanelExportImage->isVisible());
    });
    // The first picture is offered in the user's documents under the printout's name.
    ASSERT_EQ(dialogCalls.size(), 1);
    // Works out the expected folder: the documents folder, or the home folder where that is
    // missing.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !QDir(documents).exists())
        documents = QDir::homePath();
    EXPECT_EQ(dialogCalls.at(0), documents + QStringLiteral("|Haus Berger_Anbau.jpg"));
    const QImage image(Folder() + QStringLiteral("ausschnitt.jpg"), "JPG");
    // Resolution 1000 gives one pixel per 0.1 mm, so the corners the panel starts with are 500
    // apart.
    EXPECT_EQ(image.size(), QSize(500, 500));
}

TEST_F(ImageExportTest, ACancelledSaveDialogExportsNothing)
{
    // An empty path is how the dialog reports a cancel.
    TImageExportPanel::SetSaveDialog([](const QString&, const QString&) { return QString(); });
    WithPreview([&](TFormStdDruck& preview) {
        preview.ImageExportPanel().MPExportImageClick();
        EXPECT_FALSE(preview.ImageExportPanel().SBtnImageExportClick());
    });
    // Both file types are looked for, so the check holds whichever type the panel starts with.
    EXPECT_TRUE(QDir(Folder()).entryList({QStringLiteral("*.jpg"), QStringLiteral("*.bmp")}).isEmpty());
}

TEST_F(ImageExportTest, TwoClicksOnThePageSetTheCorners)
{
    WithPreview([&](TFormStdDruck& preview) {
        preview.resize(900, 700);
        preview.show();
        QApplication::processEvents();
        preview.ImageExportPanel().MPExportImageClick();
        QWidget* paintBox = preview.findChild<QWidget*>(QStringLiteral("PaintBox1"));
        preview.Zoom = 2000;
        // (110 - 10) * 2000 div 1000 = 200; (60 - 10) * 2 = 100.
        QTest::mouseClick(paintBox, Qt::LeftButton, {}, QPoint(110, 60));
        // The first click sets the upper left corner and hands over to the other button, so the
        // next click sets the lower right one.
        EXPECT_FALSE(Find<QToolButton>(preview, "SBtnExportLinksOben")->isChecked());
        EXPECT_TRUE(Find<QToolButton>(preview, "SBtnExportRechtsUnten")->isChecked());
        // Same sum as above: (310 - 10) * 2 = 600 and (260 - 10) * 2 = 500.
        QTest::mouseClick(paintBox, Qt::LeftButton, {}, QPoint(310, 260));
        EXPECT_EQ(Find<QLineEdit>(preview, "EditExportLinks")->text(), QStringLiteral("200"));
        EXPECT_EQ(Find<QLineEdit>(preview, "EditExportOben")->text(), QStringLiteral("100"));
        EXPECT_EQ(Find<QLineEdit>(preview, "EditExportRechts")->text(), QStringLiteral("600"));
        EXPECT_EQ(Find<QLineEdit>(preview, "EditExportUnten")->text(), QStringLiteral("500"));
        // With both corners set neither button stays pressed and the hint goes away.
        EXPECT_FALSE(Find<QToolButton>(preview, "SBtnExportRechtsUnten")->isChecked());
        EXPECT_FALSE(Find<QLabel>(preview, "LabelExportHinweis")->isVisible());
    });
}

TEST_F(ImageExportTest, ClipboardAndOpenAtOnceTargets)
{
    TFileOpener opener;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "Open");
    struct TRestore {
        // The URL handler holds for the whole process. The destructor removes it even when an
        // ASSERT ends the test early, and since restore is declared after opener, it runs while
        // opener still exists.
        ~TRestore() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    } restore;
    WithPreview([&](TFormStdDruck& preview) {
        TImageExportPanel& panel = preview.ImageExportPanel();
        panel.MPExportImageClick();
        // The type decides the ending of the temporary file, hence Temp.bmp below.
        panel.ComboBoxExportTyp->setCurrentIndex(0);
        panel.ComboBoxExportZiel->setCurrentIndex(1);
        ASSERT_TRUE(panel.SBtnImageExportClick());
        panel.ComboBoxExportZiel->setCurrentIndex(2);
        ASSERT_TRUE(panel.SBtnImageExportClick());
    });
    const QString temp = Folder() + QStringLiteral("Temp/Temp.bmp");
    EXPECT_TRUE(QFile::exists(temp));
    // Two exports but one opening: only one of the two targets starts a viewer.
    ASSERT_EQ(opener.Opened.size(), 1);
    EXPECT_EQ(opener.Opened.at(0).toLocalFile(), temp);
    // The panel's corners are untouched, 500 apart, and its resolution is left as it starts; 250
    // pixels correspond to a Resolution of 2000.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(250, 250));
}

#include "imageexport_test.moc"
