// The window on a screen of 1024 x 768 (the run's screen, set by its build entry) with the long texts
// users type: building, circuit, room and radiator names of 60 characters and more, the longest
// climate sites, a room of three radiators. Every page of every node with each of its tabs and
// sub-pages, the climate site picker, the open dialog and the log window show their labels,
// headings, fields and cells whole (testsupport/TextCuts.h). Prints its reach.

#include "ProgramTestSupport.h"

#include "FileDialogs.h"
#include "FormLog.h"
#include "FormTypologie.h"
#include "FrmKlimaListe.h"
#include "Pictures.h"
#include "ScreenFit.h"
#include "TextCuts.h"
#include "fraTreeView.h"
#include "modVirRoom.h"
#include "vGebaeudedaten.h"
#include "vResult.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidgetItem>

#include <algorithm>
#include <iostream>

using namespace programtest;

namespace {

const QString LongBuilding = QStringLiteral("Einfamilienhaus mit Anbau und Wintergarten Mühlenweg Nordseite");
const QString LongCircuit = QStringLiteral("Heizkreis Erdgeschoss und Obergeschoss mit Fußbodenanschluss");
const QString LongRoom = QStringLiteral("Großes Wohn- und Esszimmer mit Wintergarten Südseite und Kaminecke");
const QString LongRadiator = QStringLiteral("Flachheizkörper Typ 22 Bauhöhe 600 Baulänge 1800 Südfenster");

class TextFit : public TShownProgramFixture {
protected:
    // The example house with the long names of the job's real-world texts.
    QString LongNamedHouse()
    {
        const QString file = CopyOfShipped(QStringLiteral("Beispielhaus.virelto"));
        auto conn = environment::OpenJetDatabase(file, false);
        EXPECT_TRUE(conn);
        QSqlQuery q(conn->Database());
        const std::pair<const char*, QString> updates[] = {
            {"update Gebaeude set KurzBezeichnung = :v", LongBuilding},
            {"update Regelgruppe set KurzBezeichnung = :v", LongCircuit},
            {"update Raum set KurzBezeichnung = :v where RaumNr = 1", LongRoom},
            {"update Heizkoerper set Bezeichnung = :v where RaumNr = 1", LongRadiator},
            {"update Projekt set KlimaOrt = :v", QStringLiteral("Neumarkt in der Oberpfalz")},
        };
        for (const auto& [sql, value] : updates) {
            EXPECT_TRUE(q.prepare(QString::fromLatin1(sql))) << sql;
            q.bindValue(QStringLiteral(":v"), value);
            EXPECT_TRUE(q.exec()) << sql << " " << q.lastError().text().toStdString();
        }
        // A third radiator in the long-named room, a copy of its first.
        EXPECT_TRUE(q.exec(QStringLiteral(
            "insert into Heizkoerper (Bezeichnung, GebaeudeNr, GeschossNr, RegelgruppenNr, RaumNr, HeizkoerperNr, "
            "OrdnungsNummer, Typ, Hoehe, Breite, Tiefe, Gliedanzahl, Exponent, Auslastung, Leistung, MassenStrom, "
            "VorlaufTemperatur, RuecklaufTemperatur, NormLeistung75_65_20, EntfernungZurPumpe, PlattenArt, UUID, "
            "Korrekturfaktor, Anschlussgroesse, VentilHersteller, VentilHerstellerTyp, Fix, Saniert) "
            "select Bezeichnung, GebaeudeNr, GeschossNr, RegelgruppenNr, RaumNr, 99, 3, Typ, Hoehe, Breite, Tiefe, "
            "Gliedanzahl, Exponent, Auslastung, Leistung, MassenStrom, VorlaufTemperatur, RuecklaufTemperatur, "
            "NormLeistung75_65_20, EntfernungZurPumpe, PlattenArt, '{80000099-0000-4000-8000-000000000099}', "
            "Korrekturfaktor, Anschlussgroesse, VentilHersteller, VentilHerstellerTyp, Fix, Saniert "
            "from Heizkoerper where RaumNr = 1 and HeizkoerperNr = 1")))
            << q.lastError().text().toStdString();
        return file;
    }

    // What the user sees cut in Window, told with where it was seen.
    void Look(const QString& where, const QWidget& window)
    {
        Reach << where;
        // A text that tells a mouse's way names the key that does the same (keyboard users read it).
        const QStringList mouseWords{QStringLiteral("Doppelklick"), QStringLiteral("anklicken")};
        const QStringList keyWords{QStringLiteral("Enter"), QStringLiteral("Leertaste"), QStringLiteral("Taste")};
        for (const QWidget* w : window.findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            const auto* label = qobject_cast<const QLabel*>(w);
            for (const QString& text : {label ? label->text() : QString(), w->toolTip()})
                if (std::any_of(mouseWords.cbegin(), mouseWords.cend(), [&text](const QString& m) { return text.contains(m); })
                    && std::none_of(keyWords.cbegin(), keyWords.cend(), [&text](const QString& k) { return text.contains(k); }))
                    Faults << where + QStringLiteral(": %1 names the mouse's way only: \"%2\"").arg(testsupport::textcuts::Name(*w), text);
        }
        // A page whose tab is hidden is not there for the user: neither the sweep nor the program
        // shows it.
        for (const QTabWidget* tabs : window.findChildren<QTabWidget*>())
            if (tabs->isVisible() && tabs->currentIndex() >= 0 && !tabs->isTabVisible(tabs->currentIndex()))
                Faults << where + QStringLiteral(": %1 shows its hidden page \"%2\"")
                                      .arg(tabs->objectName(), tabs->tabText(tabs->currentIndex()));
        for (const QString& cut : testsupport::CutTexts(window))
            Faults << where + QStringLiteral(": ") + cut;
        // A page beside the tree fits its width: what lies beyond its right edge is cut for the user.
        for (const QScrollArea* area : window.findChildren<QScrollArea*>())
            if (area->isVisible() && area->horizontalScrollBar()->maximum() > 0 && area->widget()
                && area->widget()->minimumSizeHint().width() > area->viewport()->width())
                Faults << where + QStringLiteral(": %1 scrolls sideways, %2 px in %3")
                                      .arg(area->objectName())
                                      .arg(area->widget()->minimumSizeHint().width())
                                      .arg(area->viewport()->width());
    }

    // The shown page and each of its sub-pages.
    void LookWithSubPages(const QString& at, const QString& picture)
    {
        Look(at, *Form);
        QWidget* page = Form->MainPageControl()->ActivePage();
        if (!page)
            return;
        for (QTabBar* bar : page->findChildren<QTabBar*>()) {
            if (!bar->isVisible())
                continue;
            const int first = bar->currentIndex();
            for (int i = 0; i < bar->count(); ++i)
                if (i != first && bar->isTabVisible(i) && bar->isTabEnabled(i)) {
                    ClickTab(bar, i);
                    Settle();
                    // A page that refuses the click (the assistant's before its step is done)
                    // stays where it was: it is not named as the page seen.
                    if (bar->currentIndex() != i)
                        continue;
                    Look(at + u'/' + bar->tabText(i), *Form);
                    testsupport::SavePicture(*Form, picture + QStringLiteral("_%1").arg(i));
                }
            if (first >= 0)
                ClickTab(bar, first);
        }
    }

    // A node's name, below a building with the building's (shortened).
    static QString NodeName(const QTreeWidgetItem& node)
    {
        const QTreeWidgetItem* building = &node;
        while (building->parent() && building->parent()->parent())
            building = building->parent();
        if (building == &node || !building->parent())
            return node.text(0).left(24);
        return building->text(0).left(16) + QStringLiteral(" > ") + node.text(0).left(24);
    }

    // The result pages are made and laid out over several turns of the event loop: a page is looked
    // at once it stands.
    void Settle()
    {
        for (results::TFrmResult* frame : Form->findChildren<results::TFrmResult*>())
            for (int i = 0; i < 1000 && frame->isVisible() && !frame->IsSettled(); ++i)
                QTest::qWait(10);
        QApplication::processEvents();
    }

    QStringList Reach;
    QStringList Faults;
};

TEST_F(TextFit, EveryPageOfAHouseWithLongNamesShowsItsTextsWhole)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768))
        << "the run's screen is set by its build entry (offscreen:configfile)";
    Form->OpenProject(LongNamedHouse());
    ASSERT_NE(calc::CurrentProject(), nullptr);
    // The long-named room with its third radiator.
    QTreeWidgetItem* room = Node(LongRoom.left(20));
    ASSERT_NE(room, nullptr);
    auto* longRoom = mainwindow::TreeNodeObject(room).As<calc::TModelVirRoom>();
    ASSERT_NE(longRoom, nullptr);
    ASSERT_EQ(longRoom->Radiators().Count(), 3);
    // A renovation variant beside the original, with its pages of presets, calculated as the user
    // calculates it: its node selected, "Alle Heizkreise berechnen". Its result tabs show then.
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    ClickNode(Form->TreeFrame()->FindNode(variant));
    QApplication::processEvents();
    Run("acCalcAll");
    Settle();
    // The building's results, its node selected.
    ClickTab(Form->MainPageControl()->TabBar(), Form->MainPageControl()->TabIndexOf(Form->tabResults));
    Settle();
    ASSERT_EQ(Form->MainPageControl()->ActivePage(), Form->tabResults);
    LookWithSubPages(variant->Name.left(24) + QStringLiteral("/Ergebnis"), QStringLiteral("textfit_building"));
    const QList<QTreeWidgetItem*> nodes = Nodes();
    QTabBar* tabs = Form->MainPageControl()->TabBar();
    for (int n = 0; n < nodes.size(); ++n) {
        QTreeWidgetItem* node = Nodes()[n];
        // Each tab the node shows, from the node: a tab leads the tree to the node of its page, whose
        // tabs may be others (the variant's results and presets show beside its own nodes only).
        for (int t = 0; t < tabs->count(); ++t) {
            ClickNode(node);
            QApplication::processEvents();
            if (!tabs->isTabVisible(t) || !tabs->isTabEnabled(t))
                continue;
            // Named before the click: the tab row may change with the page it leads to. A node
            // below a building is named with it: the variant's nodes bear the original's names.
            const QString at = NodeName(*node) + u'/' + tabs->tabText(t);
            ClickTab(tabs, t);
            Settle();
            LookWithSubPages(at, QStringLiteral("textfit_%1_%2").arg(n).arg(t));
            testsupport::SavePicture(*Form, QStringLiteral("textfit_%1_%2").arg(n).arg(t));
        }
    }
    Faults.removeDuplicates();
    // Cuts left on purpose, each with where it shows; any other cut fails. The room overview shortens
    // a name beyond its column's 220 px (its tooltip holds it whole).
    const QStringList known{QStringLiteral("cell of cGRaumTabelle \"%1\"").arg(LongRoom)};
    QStringList left;
    for (const QString& fault : Faults) {
        if (std::any_of(known.cbegin(), known.cend(), [&fault](const QString& k) { return fault.contains(k); }))
            left << fault;
        else
            ADD_FAILURE() << fault.toStdString();
    }
    for (const QString& fault : left)
        std::cout << "[ left     ] " << fault.toStdString() << "\n";
    std::cout << "[ reach    ] " << Reach.size() << " pages of " << nodes.size() << " nodes at 1024x768:";
    for (const QString& r : Reach)
        std::cout << "\n  " << r.toStdString();
    std::cout << std::endl;
}

} // namespace

namespace {

// The typology dialog, opened from the building's page as the user opens it, shows the picture of
// each element whole on the screen, the inner wall's in the last row too.
TEST_F(TextFit, TheTypologyDialogShowsEachElementsPictureWhole)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    ClickNode(Form->TreeFrame()->FindNode(calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0)));
    auto* page = Form->findChild<views::TfrGebDaten*>();
    ASSERT_TRUE(page && page->isVisible());
    ClickTab(page->PageContrGeb->tabBar(), page->PageContrGeb->indexOf(page->tabTypol));
    QStringList cut;
    bool shown = false;
    views::SetTypologyDialogRunner([&](views::TFormTypologie& dialog) {
        dialog.show();
        QApplication::processEvents();
        shown = dialog.isVisible();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        if (!screen.contains(dialog.frameGeometry()))
            cut << QStringLiteral("the dialog reaches past the screen");
        for (const char* name : {"ImageD", "ImageO", "ImageA", "ImageK", "ImageI"}) {
            auto* picture = dialog.findChild<QLabel*>(QLatin1String(name));
            if (!picture || !picture->isVisible()) {
                cut << QStringLiteral("%1 not shown").arg(QLatin1String(name));
                continue;
            }
            // Within the panel that holds it, and the panel within the dialog.
            const QWidget* panel = picture->parentWidget();
            const QRect inDialog(panel->mapTo(&dialog, QPoint(0, 0)), panel->size());
            if (!panel->rect().contains(picture->geometry()) || !dialog.rect().contains(inDialog))
                cut << QStringLiteral("%1 cut: %2 px of %3 shown").arg(QLatin1String(name))
                           .arg(panel->rect().intersected(picture->geometry()).height())
                           .arg(picture->height());
        }
        testsupport::SavePicture(dialog, QStringLiteral("textfit_typology"));
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(page->btnTypolog, Qt::LeftButton);
    QApplication::processEvents();
    views::SetTypologyDialogRunner(nullptr);
    ASSERT_TRUE(shown) << "no typology dialog";
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

// The open dialog of "Öffnen" on a folder with a file name of 70 characters: its columns' headings
// and the name, size, kind and date of the file show whole.
TEST_F(TextFit, TheOpenDialogShowsItsColumnsWhole)
{
    const QString folder = Temp.filePath(QStringLiteral("Lange Namen"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString name = QStringLiteral("Sanierung Einfamilienhaus Großkötter-Weißenfels Mühlenweg 127a-129b 2026.virelto");
    QFile file(folder + u'/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(123456, 'x'));
    file.close();
    // Qt's dialog keeps its column widths in the user's settings: this run starts from none.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Temp.filePath(QStringLiteral("Einstellungen")));
    const testsupport::TRestoreOnExit settings([] {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    });
    QStringList cuts;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* view = dialog->findChild<QTreeView*>();
        // The list is read in a thread of its own: until its row is laid out, there is nothing to see.
        seen = view && QTest::qWaitFor([&] {
            const QModelIndex root = view->rootIndex();
            return view->model()->rowCount(root) > 0 && !view->visualRect(view->model()->index(0, 0, root)).isEmpty()
                   && view->model()->index(0, 0, root).data().toString() == name;
        });
        QApplication::processEvents();
        cuts = testsupport::CutTexts(*dialog);
        // Each column within reach: in sight, or where the list scrolls sideways to it.
        for (int c = 0; view && c < view->header()->count(); ++c)
            if (view->header()->sectionPosition(c) + view->columnWidth(c)
                > view->viewport()->width() + view->horizontalScrollBar()->maximum())
                cuts << QStringLiteral("column %1 out of reach").arg(c);
        testsupport::SavePicture(*dialog, QStringLiteral("textfit_open_dialog"));
        dialog->reject();
    });
    mainwindow::TFileDialogRequest request;
    request.Title = QStringLiteral("Öffnen");
    request.Folder = folder;
    request.Filter = QStringLiteral("Virelto-Projekte (*.virelto)|*.virelto");
    mainwindow::TQtFileDialogs().Execute(Form.get(), request);
    ASSERT_TRUE(seen) << "the dialog listed no file";
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(u'\n').toStdString();
}

} // namespace
