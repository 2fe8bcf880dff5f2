// The window's icon panel, the start page's links and the print menu as a user meets them: the logos
// and links open their configured web pages, the print items stand in their order under their names.

#include "Pictures.h"
#include "MainTestSupport.h"
#include "QNSettings.h"
#include "WebLinks.h"
#include "vStart.h"

#include "ApplData.h"
#include "FileUtils.h"
#include "RestoreOnExit.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QUrl>

using namespace maintest;
using namespace mainwindow;

namespace {

class WebLinks : public TMainFixture {
protected:
    void SetUp() override
    {
        TMainFixture::SetUp();
        Images = environment::Path().ImagesDir;
        environment::Path().ImagesDir =
            QDir::cleanPath(QStringLiteral(VR_PROGRAMMDATEN_DIR) + QStringLiteral("/../Resource/Images")) + QLatin1Char('/');
        environment::SetOpenUrlHandler([this](const QUrl& url) {
            Opened << url;
            return true;
        });
    }
    void TearDown() override
    {
        environment::SetOpenUrlHandler(nullptr);
        environment::Path().ImagesDir = Images;
        TMainFixture::TearDown();
    }

    // The picture of a widget for a look at it, when pictures are wanted (VR_PICTURES).
    static void SavePicture(QWidget* widget, const QString& name) { testsupport::SavePicture(*widget, name); }

    QString Images;
    QList<QUrl> Opened;
};

TEST_F(WebLinks, TheIconPanelsThreeLogosOpenTheirPagesAndTheSettingsNameThem)
{
    ASSERT_TRUE(QNWriteString(QStringLiteral("Links"), QStringLiteral("Logo2"), QStringLiteral("https://partner.example.net/")));
    ASSERT_TRUE(QNWriteString(QStringLiteral("Links"), QStringLiteral("Logo3"), QStringLiteral("file:///etc/passwd")));
    StartForm();
    Form->OpenProject(MakeProjectFile(QStringLiteral("Logos"), {{1}}));
    ASSERT_TRUE(Form->IsWorkAreaShown());
    auto* panel = Form->findChild<QWidget*>(QStringLiteral("pnlIcons"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->height(), 40);
    const struct {
        const char* Name;
        const char* Address;
        bool Opens;
    } logos[] = {{"imgLogo1", "https://www.example.org/hersteller", true},
                 {"imgLogo2", "https://partner.example.net/", true},
                 {"imgLogo3", "file:///etc/passwd", false}}; // only web pages are opened
    for (const auto& l : logos) {
        SCOPED_TRACE(l.Name);
        auto* logo = panel->findChild<TLinkLabel*>(QLatin1String(l.Name));
        ASSERT_NE(logo, nullptr);
        EXPECT_TRUE(logo->isVisible());
        EXPECT_FALSE(logo->pixmap().isNull());
        EXPECT_EQ(logo->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(logo->toolTip(), QString::fromLatin1(l.Address));
        Opened.clear();
        QTest::mouseClick(logo, Qt::LeftButton);
        EXPECT_EQ(Opened, l.Opens ? QList<QUrl>{QUrl(QString::fromLatin1(l.Address))} : QList<QUrl>{});
    }
    SavePicture(Form.get(), QStringLiteral("window_icons"));
}

TEST_F(WebLinks, TheStartPagesLinksListsAndButtonOpenTheMakersPages)
{
    SetPageFactory(TPageSlot::Start, &CreateStartPage);
    StartForm();
    auto* frame = Form->findChild<TfrStart*>();
    ASSERT_NE(frame, nullptr);
    auto* portal = frame->findChild<TLinkLabel*>(QStringLiteral("lblFPortal"));
    auto* world = frame->findChild<TLinkLabel*>(QStringLiteral("lblWWelt"));
    auto* button = frame->findChild<QPushButton*>(QStringLiteral("cxButton1"));
    ASSERT_TRUE(portal && world && button);
    for (const char* memo : {"cxMemo1", "cxMemo2"}) {
        auto* label = frame->findChild<QLabel*>(QLatin1String(memo));
        ASSERT_NE(label, nullptr) << memo;
        EXPECT_TRUE(label->isVisible()) << memo;
        EXPECT_EQ(label->text().count(QStringLiteral("• ")), 3) << memo;
    }
    for (TLinkLabel* link : {portal, world}) {
        EXPECT_TRUE(link->isVisible());
        EXPECT_FALSE(link->text().isEmpty());
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    }
    SavePicture(Form.get(), QStringLiteral("start_links"));
    QTest::mouseClick(portal, Qt::LeftButton);
    QTest::mouseClick(world, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(Opened, (QList<QUrl>{QUrl(QStringLiteral("https://www.example.org/partnerportal")),
                                   QUrl(QStringLiteral("https://www.example.org/waermepumpen")),
                                   QUrl(QStringLiteral("https://www.example.org/produkte"))}));

    // By the keyboard: each link is a stop of Tab, and Enter opens it.
    Opened.clear();
    for (TLinkLabel* link : {portal, world}) {
        EXPECT_TRUE(link->focusPolicy() & Qt::TabFocus) << link->objectName().toStdString();
        link->setFocus(Qt::TabFocusReason);
        QTest::keyClick(link, Qt::Key_Return);
    }
    EXPECT_EQ(Opened, (QList<QUrl>{QUrl(QStringLiteral("https://www.example.org/partnerportal")),
                                   QUrl(QStringLiteral("https://www.example.org/waermepumpen"))}));
}

TEST_F(WebLinks, ThePrintMenuHoldsItsItemsInOrderWithTheirNamesAndTexts)
{
    StartForm();
    QMenu* print = Form->Menu(QStringLiteral("FileDruck"));
    ASSERT_NE(print, nullptr);
    QStringList shown;
    for (QAction* a : print->actions())
        if (a->isVisible())
            shown << a->objectName() + u'=' + a->text();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("mbRaum=Heizkörperübersicht"), QStringLiteral("FileDr1=Heizlastberechnung"),
                                  QStringLiteral("FileDr2=Optimierte Hydraulik"), QStringLiteral("FileDruck31=Gebäudeergebnisse"),
                                  QStringLiteral("mbKfWPrint=KfW-Ausdruck"),
                                  QStringLiteral("mbKesselDruck=Ausdruck für den Nutzer")}));
    // The recording forms keep their names and texts, hidden as the program ships no form files.
    QMenu* forms = Form->Menu(QStringLiteral("Formulare1"));
    ASSERT_NE(forms, nullptr);
    EXPECT_FALSE(forms->menuAction()->isVisible());
    EXPECT_EQ(forms->title(), QStringLiteral("Erfassungsformulare"));
    EXPECT_EQ(Form->Command(QStringLiteral("MIFormBuilding"))->text(), QStringLiteral("Gebäude"));
    EXPECT_EQ(Form->Command(QStringLiteral("MIFormCircuit"))->text(), QStringLiteral("Heizkreis"));
    EXPECT_EQ(Form->Command(QStringLiteral("MIFormRoom"))->text(), QStringLiteral("Raum"));
    EXPECT_EQ(Form->Command(QStringLiteral("acSanierung"))->text(), QStringLiteral("Sanierungsassistent starten"));

    // An item runs its command and follows whether it may run.
    int runs = 0;
    Form->SetCommandHandler(QStringLiteral("FileDruck2"), [&runs] { ++runs; });
    QAction* item = print->findChild<QAction*>(QStringLiteral("FileDr2"));
    if (!item)
        for (QAction* a : print->actions())
            if (a->objectName() == QLatin1String("FileDr2"))
                item = a;
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(runs, 1);
    Form->Command(QStringLiteral("FileDruck2"))->setEnabled(false);
    EXPECT_FALSE(item->isEnabled());

    // The XML exchange items of the File menu, under their names and texts.
    QMenu* file = Form->Menu(QStringLiteral("File1"));
    QStringList exchange;
    for (QAction* a : file->actions())
        if (a->objectName() == QLatin1String("FileSaveAsItem") || a->objectName() == QLatin1String("ImportXML"))
            exchange << a->objectName() + u'=' + a->text();
    EXPECT_EQ(exchange, (QStringList{QStringLiteral("FileSaveAsItem=XML-Export..."), QStringLiteral("ImportXML=XML-Import...")}));
}

} // namespace
