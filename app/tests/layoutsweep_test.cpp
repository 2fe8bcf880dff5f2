// The window on a screen of 1024 x 768 (the run's screen, set by its build entry), driven as a user
// drives it, with the long texts of real jobs: the longest climate sites reached by their postcode or
// town, a variant of a house with a long name on each of its pages. After each step every text the
// user sees shows whole (testsupport/TextCuts.h: labels, fields, cells, tab captions; a shortened
// caption only with its tooltip).

#include "ProgramTestSupport.h"

#include "Pictures.h"
#include "RenovationPages.h"
#include "vSanierungAssistent.h"
#include "ScreenFit.h"
#include "TextCuts.h"
#include "fraTreeView.h"
#include "vProjekt.h"
#include "modVirCircuit.h"

#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QSqlQuery>
#include <QTabBar>
#include <QTreeWidget>

using namespace programtest;

namespace {

class LayoutSweep : public TShownProgramFixture {
protected:
    // Types Text into the field as a user does (all of it replaced) and leaves it by Tab.
    static void TypeAndLeave(QLineEdit& field, const QString& text)
    {
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        // Key by key, each with its text as a keyboard sends it (QTest knows keys of ASCII only).
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(&field, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(&field, &release);
        }
        QTest::keyClick(&field, Qt::Key_Tab);
        QApplication::processEvents();
    }

    void ExpectWhole(const QString& where)
    {
        const QStringList cuts = testsupport::CutTexts(*Form);
        EXPECT_TRUE(cuts.isEmpty()) << where.toStdString() << ":\n" << cuts.join(u'\n').toStdString();
        testsupport::SavePicture(*Form, QStringLiteral("layoutsweep_") + QString(where).replace(u' ', u'_').left(40));
    }
};

// The project page: the owner's town and postcode of the longest climate sites, each typed and left
// as a user does; the site the page then shows, and every other text, whole.
TEST_F(LayoutSweep, TheLongestClimateSitesShowWholeOnTheProjectPageAfterTheirTownOrPostcode)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768));
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    ClickNode(Nodes().first());
    auto* page = Form->findChild<views::TfrProjekt*>();
    ASSERT_TRUE(page && page->isVisible());
    struct TCase {
        const char* Town;
        const char* Zip; // a postcode of the site, or one of none with the town's name to go by
        const char* Site;
    } cases[] = {
        {"Garmisch-Partenkirchen", "82467", "Garmisch-Partenkirchen"},
        {"Neumarkt in der Oberpfalz", "92318", "Neumarkt in der Oberpfalz"},
        {"Bad Homburg vor der Höhe", "61348", "Bad Homburg vor der Höhe"},
        {"Garmisch-Partenkirchen", "99998", "Garmisch-Partenkirchen"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Zip);
        TypeAndLeave(*page->eCity, QString::fromUtf8(c.Town));
        ExpectWhole(QStringLiteral("project page after Ort ") + QString::fromUtf8(c.Town));
        TypeAndLeave(*page->eZip, QString::fromLatin1(c.Zip));
        EXPECT_EQ(page->EdKlima->text(), QString::fromUtf8(c.Site));
        ExpectWhole(QStringLiteral("project page after PLZ ") + QString::fromLatin1(c.Zip));
    }
}

// A variant of a house of a long name: each of its nodes with each main tab it shows, the tab row
// of eight on its building's page among them, every caption whole.
TEST_F(LayoutSweep, AVariantOfALongNamedHouseShowsEveryCaptionWholeOnEachPage)
{
    const QString file = CopyOfShipped(QStringLiteral("Beispielhaus.virelto"));
    {
        auto conn = environment::OpenJetDatabase(file, false);
        ASSERT_TRUE(conn);
        QSqlQuery q(conn->Database());
        ASSERT_TRUE(q.prepare(QStringLiteral("update Gebaeude set KurzBezeichnung = :v")));
        q.bindValue(QStringLiteral(":v"), QStringLiteral("Einfamilienhaus mit Anbau und Wintergarten Mühlenweg Nordseite"));
        ASSERT_TRUE(q.exec());
    }
    Form->OpenProject(file);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    QTreeWidgetItem* building = Form->TreeFrame()->FindNode(variant);
    ASSERT_NE(building, nullptr);
    QList<QTreeWidgetItem*> nodes{building};
    for (QTreeWidgetItem* node = building->child(0); node; node = node->childCount() ? node->child(0) : nullptr)
        nodes << node;
    QTabBar* tabs = Form->MainPageControl()->TabBar();
    int rowOfEight = 0;
    for (int n = 0; n < nodes.size(); ++n) {
        ClickNode(nodes[n]);
        QApplication::processEvents();
        for (int t = 0; t < tabs->count(); ++t) {
            ClickNode(nodes[n]);
            QApplication::processEvents();
            if (!tabs->isTabVisible(t) || !tabs->isTabEnabled(t) || t >= tabs->count())
                continue;
            const QString at = QStringLiteral("variant node %1 tab %2").arg(n).arg(tabs->tabText(t));
            ClickTab(tabs, t);
            rowOfEight = std::max(rowOfEight, static_cast<int>(tabs->count()));
            ExpectWhole(at);
        }
    }
    EXPECT_EQ(rowOfEight, 8) << "no page showed the variant's row of eight tabs";
}

// The assistant's window and door lists, open: every entry shows its text, the chosen one (drawn
// in the selection's colours) too, and none is shortened.
TEST_F(LayoutSweep, TheWindowAndDoorListsShowEveryEntryOpen)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    ClickNode(Node(QStringLiteral("Beispielhaus")));
    Form->Command(QStringLiteral("acDaemmung"))->setVisible(true); // hidden in this edition
    Run("acDaemmung");
    renovation::TFrSanierAssist* panel = renovation::AssistantOf(*Form, mainwindow::TPageSlot::Assist);
    ASSERT_TRUE(panel && panel->isVisible());
    panel->PageContrSan->setCurrentWidget(panel->tabDaem);
    for (const auto& [check, box] : {std::pair{"cbAF", panel->cmbFenster}, std::pair{"cbAT", panel->cmbTuer}}) {
        SCOPED_TRACE(check);
        auto* row = panel->findChild<QCheckBox*>(QString::fromLatin1(check));
        ASSERT_NE(row, nullptr);
        if (!row->isChecked())
            QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(6, row->height() / 2));
        ASSERT_TRUE(box->isEnabled());
        // The longest names the typology database gives these lists.
        for (const char* name : {"Isolierverglasung, zwei Scheiben (alt)", "Holz- oder Kunststofftür, gedämmt"})
            box->addItem(QString::fromUtf8(name));
        box->showPopup();
        QApplication::processEvents();
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(list->isVisible());
        for (int i = 0; i < box->count(); ++i) {
            list->setCurrentIndex(list->model()->index(i, 0));
            QApplication::processEvents();
            // The entry's inside, clear of the frame drawn round a chosen entry.
            const QRect item = list->visualRect(list->model()->index(i, 0))
                                   .adjusted(6, 4, -6, -4)
                                   .translated(list->viewport()->mapTo(list->window(), QPoint(0, 0)))
                                   .intersected(list->window()->rect().adjusted(6, 0, -6, 0));
            // As the user sees it: what the list leaves transparent shows the white behind it.
            const QImage drawn = list->window()->grab().toImage();
            QImage picture(drawn.size(), QImage::Format_RGB32);
            picture.fill(Qt::white);
            QPainter(&picture).drawImage(0, 0, drawn);
            // The text's pixels stand out from the entry's background (at its left edge).
            const QRgb background = picture.pixel(item.left(), item.center().y());
            int ink = 0;
            for (int y = item.top(); y <= item.bottom(); ++y)
                for (int x = item.left(); x <= item.right(); ++x)
                    if (qGray(picture.pixel(x, y)) < qGray(background) - 60 || qGray(picture.pixel(x, y)) > qGray(background) + 60)
                        ++ink;
            EXPECT_GT(ink, 20) << "entry " << i << " \"" << box->itemText(i).toStdString() << "\" shows no text when chosen";
            // Every other entry whole.
            for (int j = 0; j < box->count(); ++j)
                EXPECT_LE(list->fontMetrics().horizontalAdvance(box->itemText(j)) + 8, list->viewport()->width())
                    << box->itemText(j).toStdString();
            testsupport::SavePicture(*list->window(), QStringLiteral("layoutsweep_%1_%2").arg(QLatin1String(check)).arg(i));
        }
        box->hidePopup();
    }
}

// A circuit renamed by F2 to a name wider than the tree: the tree shows it whole (it scrolls sideways
// to its end), as after the file is opened again, not shortened at the tree's edge.
TEST_F(LayoutSweep, ACircuitRenamedToALongNameShowsWholeInTheTree)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    QTreeWidgetItem* circuit = nullptr;
    for (QTreeWidgetItem* node : Nodes())
        if (!circuit && mainwindow::TreeNodeObject(node).As<calc::TModelVirCircuit>())
            circuit = node;
    ASSERT_NE(circuit, nullptr);
    ClickNode(circuit);
    QTreeWidget* tree = Form->TreeFrame()->TreeView1();
    const QString name = QStringLiteral("HK1 Fussbodenheizung Erdgeschoss und Keller");
    ASSERT_GT(tree->fontMetrics().horizontalAdvance(name), tree->viewport()->width()) << "the name fits the tree anyway";
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "F2 opened no name editor";
    editor->selectAll();
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QTreeWidgetItem* renamed = Node(name);
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->text(0), name);
    const QStringList cuts = testsupport::CutTexts(*tree);
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(u'\n').toStdString();
    testsupport::SavePicture(*Form, QStringLiteral("layoutsweep_renamed_circuit"));
}

} // namespace
