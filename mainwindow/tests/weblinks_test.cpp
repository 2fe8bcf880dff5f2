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
#include <QProxyStyle>
#include <QStyleOption>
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

// Records the focus frames the links ask the style for.
class TFocusFrames : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        if (element == PE_FrameFocusRect)
            Frames.append({widget, option->rect});
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    mutable QList<std::pair<const QWidget*, QRect>> Frames;
};

// A focused logo or link is marked as every control is, by the style's focus frame round it, and
// its picture or text keeps clear of that frame; without the focus, no frame.
TEST_F(WebLinks, AFocusedLinkShowsTheStylesFocusFrameClearOfItsPictureOrText)
{
    TFocusFrames style(QApplication::style()->name());
    const auto check = [&style](TLinkLabel* link) {
        ASSERT_NE(link, nullptr);
        SCOPED_TRACE(link->objectName().toStdString());
        ASSERT_TRUE(link->isVisible());
        link->setStyle(&style);
        style.Frames.clear();
        link->grab();
        EXPECT_TRUE(style.Frames.isEmpty()) << "a frame without the focus";
        link->setFocus(Qt::TabFocusReason);
        link->grab();
        ASSERT_EQ(style.Frames.size(), 1) << "no focus frame of the style";
        EXPECT_EQ(style.Frames[0].first, link);
        const QRect frame = style.Frames[0].second;
        if (link->text().isEmpty()) {
            EXPECT_EQ(frame, link->rect());
            EXPECT_TRUE(link->rect().adjusted(2, 2, -2, -2).contains(link->contentsRect())) << "its content under the frame";
        } else {
            // Round the text, clear of it, and no further: not across the room the page gives the link.
            const int textWidth = link->fontMetrics().horizontalAdvance(link->text());
            EXPECT_GE(frame.width(), textWidth + 2);
            EXPECT_LE(frame.width(), textWidth + 8) << "the frame runs past the text to " << frame.right() << " of " << link->width();
            EXPECT_TRUE(link->rect().contains(frame));
        }
        link->clearFocus();
        link->setStyle(nullptr);
    };
    SetPageFactory(TPageSlot::Start, &CreateStartPage);
    StartForm();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    auto* start = Form->findChild<TfrStart*>();
    ASSERT_NE(start, nullptr);
    for (const char* name : {"lblFPortal", "lblWWelt"})
        check(start->findChild<TLinkLabel*>(QLatin1String(name)));
    Form->OpenProject(MakeProjectFile(QStringLiteral("Links"), {{1}}));
    const QList<TLinkLabel*> logos = Form->findChild<QWidget*>(QStringLiteral("pnlIcons"))->findChildren<TLinkLabel*>();
    EXPECT_EQ(logos.size(), 3);
    for (TLinkLabel* logo : logos)
        check(logo);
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

    // An item runs its command and follows whether it may run (the print commands are on in the
    // work area, off on the start page).
    Form->ShowWorkArea();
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
