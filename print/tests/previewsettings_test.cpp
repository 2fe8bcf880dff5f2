// The preview's set-up dialog stores only what the user changed, the preview fits the screen it opens
// on, and an offset that moves the printout past the sheet's edge is said before it is taken.

#include "PrintTestSupport.h"

#include "DlgDruck.h"
#include "IniFile.h"
#include "PageBuild.h"
#include "PrntCopy.h"
#include "StdDruck.h"
#include "frmMeldungI18N.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>

#include <stdexcept>

using namespace print;
using printtest::TPrintTest;

namespace {

class PreviewSettingsTest : public TPrintTest {
protected:
    template <typename T>
    static T* Find(QWidget& parent, const char* name)
    {
        T* widget = parent.findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QString Stored(const QString& key) const
    {
        return environment::TIniFile(DruckIni()).ReadString(QStringLiteral("Formular Virelto"), key, QStringLiteral("<none>"));
    }

    /// Opens the set-up dialog from the preview's button; what runs while it is open: act.
    void OpenSetUp(TFormStdDruck& preview, const std::function<void(TDlgDruckEinrichten&)>& act)
    {
        OnModal = [act](QDialog& dialog) {
            auto* setup = qobject_cast<TDlgDruckEinrichten*>(&dialog);
            if (!setup)
                return int(QDialog::Accepted);
            act(*setup);
            return setup->result();
        };
        Find<QToolButton>(preview, "SBtnPapierEinrichten")->click();
        OnModal = nullptr;
    }
};

// The stored font is not installed (the list shows what stands in for it) and the paper is A4
// landscape of type 9: OK without a change stores neither a font nor a type; a font the user picks
// is stored.
TEST_F(PreviewSettingsTest, OkWithoutAChangeKeepsTheStoredFontAndPaperType)
{
    Device.InstalledFonts = {QStringLiteral("C059"), QStringLiteral("DejaVu Sans")};
    WriteDruckIni(QStringLiteral("[Formular Virelto]\nFontName=Arial\nPapierTyp=9\nPapierBreite=2970\nPapierHoehe=2100\n"));
    TFormStdDruck* preview = PreviewCreate(QStringLiteral("Virelto"));
    OpenSetUp(*preview, [](TDlgDruckEinrichten& setup) {
        EXPECT_TRUE(Find<QRadioButton>(setup, "RBtnDinA4Quer")->isChecked());
        Find<QPushButton>(setup, "BitBtnOK")->click();
    });
    EXPECT_EQ(preview->UserFont, QStringLiteral("Arial"));
    EXPECT_EQ(preview->PaperType, 9);
    EXPECT_EQ(Stored(QStringLiteral("FontName")), QStringLiteral("Arial"));
    EXPECT_EQ(Stored(QStringLiteral("PapierTyp")), QStringLiteral("9"));

    OpenSetUp(*preview, [](TDlgDruckEinrichten& setup) {
        QListWidget* fonts = Find<QListWidget>(setup, "ListBoxFonts");
        fonts->setCurrentItem(fonts->findItems(QStringLiteral("DejaVu Sans"), Qt::MatchExactly).value(0));
        Find<QPushButton>(setup, "BitBtnOK")->click();
    });
    EXPECT_EQ(preview->UserFont, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(Stored(QStringLiteral("FontName")), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(Stored(QStringLiteral("PapierTyp")), QStringLiteral("9"));
}

// A preview stored at 1400 x 860 on a larger screen opens inside this screen's available area.
TEST_F(PreviewSettingsTest, ThePreviewOpensInsideTheScreen)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    WriteDruckIni(QStringLiteral("[Druckvorschau]\nLeft=%1\nTop=40\nWidth=%2\nHeight=%3\n")
                      .arg(available.width() / 2)
                      .arg(available.width() + 400)
                      .arg(available.height() + 100));
    TFormStdDruck* preview = PreviewCreate(QStringLiteral("Virelto"));
    preview->show();
    QApplication::processEvents();
    EXPECT_TRUE(available.contains(preview->geometry())) << preview->geometry().x() << "," << preview->geometry().y()
                                                         << " " << preview->width() << "x" << preview->height()
                                                         << " min " << preview->minimumSizeHint().width() << "x"
                                                         << preview->minimumSizeHint().height() << " screen "
                                                         << available.width() << "x" << available.height();
    preview->hide();
}

// Until the preview has stored its place it opens on the screen's whole working area, not at a
// small default size that cuts its tool bars and page; a place the user left it at is kept.
TEST_F(PreviewSettingsTest, ThePreviewOpensOnTheWholeScreenUntilItsPlaceIsStored)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    const QRect kept(available.left() + 30, available.top() + 20, available.width() / 2, available.height() / 2);
    const struct {
        QString Ini;
        bool Whole;
    } cases[] = {
        {QString(), true},
        {QStringLiteral("[Druckvorschau]\nLeft=%1\nTop=%2\nWidth=%3\nHeight=%4\n")
             .arg(kept.left()).arg(kept.top()).arg(kept.width()).arg(kept.height()),
         false},
    };
    for (const auto& c : cases) {
        WriteDruckIni(c.Ini);
        TFormStdDruck* preview = PreviewCreate(QStringLiteral("Virelto"));
        preview->show();
        QApplication::processEvents();
        // The whole working area with the window's frame; a kept place as it was stored.
        if (c.Whole)
            EXPECT_EQ(preview->frameGeometry(), available);
        else
            EXPECT_EQ(preview->geometry(), kept);
        preview->hide();
    }
}

// The picture export panel asks for no more width than a screen of 1024 pixels has, so that
// opening it never widens the preview (and with it the width the preview stores) past the screen.
TEST_F(PreviewSettingsTest, ThePictureExportPanelFitsA1024PixelScreen)
{
    TFormStdDruck* preview = PreviewCreate(QStringLiteral("Virelto"));
    preview->resize(900, 600);
    preview->show();
    QApplication::processEvents();
    preview->ImageExportPanel().MPExportImageClick();
    QApplication::processEvents();
    ASSERT_TRUE(preview->ImageExportPanel().Visible());
    EXPECT_LE(preview->minimumSizeHint().width(), 1000);
    preview->hide();
}

// An offset of 30 mm to the right moves a page drawn up to 10 mm from the right edge past it: the
// dialog says so and keeps the offset out on a "no"; an offset that keeps the page on the sheet asks
// nothing.
TEST_F(PreviewSettingsTest, AnOffsetThatPushesThePrintoutOffTheSheetIsSaid)
{
    const struct {
        int Offset;
        bool Asked;
    } cases[] = {{300, true}, {50, false}, {-300, true}, {0, false}};
    for (const auto& c : cases) {
        WriteDruckIni(QString());
        ASSERT_TRUE(PrntCopyBeginJob(QStringLiteral("V"), false, QStringLiteral("Virelto")));
        PrntCopyRectangle(130, -100, 2000, -2800);
        PrntCopyTextRC(130, -2850, 2000, -2890, QStringLiteral("Seite - 1"));
        PrntCopyNewPage();
        TFormStdDruck* preview = CurrentPreview();
        ASSERT_NE(preview, nullptr);
        environment::TRecordingMessageDialogs messages;
        messages.Answers << environment::TMessageAnswer{environment::TModalResult::No, false};
        {
            // The dialog goes before the preview it belongs to.
            TDlgDruckEinrichten setup(preview, 2);
            Find<QLineEdit>(setup, "EditXOffset")->setText(QString::number(c.Offset));
            setup.BitBtnOKClick();
            EXPECT_EQ(messages.Requests.size(), c.Asked ? 1 : 0) << c.Offset;
            EXPECT_EQ(setup.result() == QDialog::Accepted, !c.Asked) << c.Offset;
            EXPECT_EQ(preview->PrinterXOffset, c.Asked ? 0 : -c.Offset) << c.Offset;
        }
        PrntCopyClose();
    }
}

} // namespace

namespace {

// The page texts of the pages the preview shows, in page order.
QStringList ShownPages()
{
    QStringList pages;
    if (const TDataModulePrntCopy* m = ShownPrntCopy())
        for (const auto& record : m->ClientDataSetPreview)
            pages << QString::fromUtf8(InflatePageText(record.Inhalt)).trimmed();
    return pages;
}

} // namespace

// A font chosen in the open preview's set-up dialog draws the job's pages again through its relayout,
// measured in that font: the preview shows the new pages and their count, also when they are drawn in
// steps (the pages before are shown until then). Pages edited in the preview, or a relayout that
// fails, leave the pages shown as they were.
TEST_F(PreviewSettingsTest, AFontChosenInTheOpenPreviewLaysThePagesOutAgain)
{
    Device.InstalledFonts = {QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")};
    const struct {
        const char* Name;
        bool Stepped, Edited, Fails;
        QStringList Shown; // the pages shown after the font was chosen
    } cases[] = {
        {"laid out again", false, false, false, {"neu DejaVu Sans 1", "neu DejaVu Sans 2"}},
        {"in steps", true, false, false, {"neu DejaVu Sans 1", "neu DejaVu Sans 2"}},
        {"edited", false, true, false, {"vorher"}},
        {"failing", false, false, true, {"vorher"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteDruckIni(QStringLiteral("[Formular Virelto]\nFontName=Arial\n"));
        QStringList whileBuilding, shown;
        int pageCount = 0;
        QString countText;
        OnOtherModal = [](QDialog& dialog) {
            auto* setup = qobject_cast<TDlgDruckEinrichten*>(&dialog);
            if (!setup)
                return int(QDialog::Accepted);
            setup->ListBoxFonts->setCurrentItem(setup->ListBoxFonts->findItems(QStringLiteral("DejaVu Sans"), Qt::MatchExactly).value(0));
            setup->BitBtnOK->click();
            return setup->result();
        };
        const auto page = [](const QString& text) { PrntCopyTextOut(100, -100, text); };
        RecordPreviewJob({[&] { page(QStringLiteral("vorher")); }}, true, [&](TFormStdDruck& preview) {
            PrntCopySetRelayout(
                [&c, page] {
                    if (c.Fails)
                        throw std::runtime_error("Seiten nicht erstellt");
                    page(QStringLiteral("neu ") + PreviewUserFont() + QStringLiteral(" 1"));
                    PageBuildThen([page] {
                        PrntCopyNewPage();
                        page(QStringLiteral("neu ") + PreviewUserFont() + QStringLiteral(" 2"));
                    });
                },
                c.Stepped);
            if (c.Edited)
                PrntCopyStoreEditedPage();
            PageBuildSlice = 0; // one step per event
            preview.SBtnFontsEinrichten->click();
            whileBuilding = ShownPages();
            for (int turn = 0; turn < 1000 && PageBuildRunning(); ++turn)
                QCoreApplication::processEvents();
            EXPECT_FALSE(PageBuildRunning());
            shown = ShownPages();
            pageCount = preview.PageCount;
            countText = preview.LabelAnzSeiten->text();
        });
        PageBuildSlice = 40;
        OnOtherModal = nullptr;
        if (c.Stepped) {
            EXPECT_TRUE(whileBuilding.size() == 1 && whileBuilding[0].endsWith(QLatin1String("vorher")))
                << whileBuilding.join(u'|').toStdString();
        }
        ASSERT_EQ(shown.size(), c.Shown.size());
        for (int i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown[i].endsWith(c.Shown[i])) << shown[i].toStdString();
        EXPECT_EQ(pageCount, c.Shown.size());
        if (c.Shown.size() > 1) {
            EXPECT_TRUE(countText.contains(QString::number(c.Shown.size()))) << countText.toStdString();
        }
        EXPECT_EQ(Dialogs.Requests.size(), c.Fails ? 1 : 0);
        Dialogs.Requests.clear();
    }
}
