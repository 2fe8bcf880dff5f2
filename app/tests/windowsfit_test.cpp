// Every window and dialog the user opens from the window's menus and tool bar on a screen of
// 1024 x 768 (the run's screen, set by its build entry): the preview of a printout, opened at the
// 1400 x 860 a settings file stored, with its picture export and its "Einrichten des Ausdrucks", the
// settings, the log window, the about box, the program's message dialogs, and the window itself with
// the pages that stand in its place (renovation assistant). Each lies inside the screen's available
// area with every button of it there too, and the preview stores no width wider than the screen;
// each has a title in the program's words and shows its texts whole (testsupport/TextCuts.h).
// Prints its reach.

#include "ProgramTestSupport.h"
#include "Pictures.h"
#include "TextCuts.h"

#include "AboutBox.h"
#include "DlgDruck.h"
#include "ForAll.h"
#include "I18NDV.h"
#include "IniFile.h"
#include "PrintDevice.h"
#include "PrintEngine.h"
#include "PrintEngineSetup.h"
#include "RegisterPrintouts.h"
#include "RenovationPages.h"
#include "ScreenFit.h"
#include "StdDruck.h"
#include "frmMeldungI18NForm.h"
#include "fraTreeView.h"
#include "modBuilding.h"
#include "modVirProject.h"
#include "vSanierungAssistent.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QTableView>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include <iostream>
#include <map>
#include <set>

using namespace programtest;

namespace {

QRect Available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Every action of the menu and its submenus that a user can choose.
void MenuActions(const QMenu& menu, QList<QAction*>& actions)
{
    for (QAction* a : menu.actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (a->menu())
            MenuActions(*a->menu(), actions);
        else if (!actions.contains(a))
            actions << a;
    }
}

class WindowsFit : public TProgramFixture {
protected:
    void SetUp() override
    {
        TProgramFixture::SetUp();
        environment::FitEveryWindowIntoScreen(); // as the program's start does
        // The print settings of this run, apart from the other tests' (each printout sets the
        // engine up again from the program's folders).
        QDir(Temp.path()).mkpath(QStringLiteral("Ini"));
        environment::Path().IniDateienDir = Temp.filePath(QStringLiteral("Ini")) + u'/';
        print::SetTextDatabaseSource(QStringLiteral(VR_PROGRAMMDATEN_DIR "/I18NDV.MDB"));
        FPreviousDevice = print::SetPrintDevice(&Device);
        app::SetUpPrintEngine();
        // The tests have no program folder: without one the preview would take the engine's defaults;
        // the preview's texts are unpacked into the temporary folder.
        print::TPrintEngineSettings& engine = print::EngineSettings();
        if (engine.ProgramFolder.isEmpty())
            engine.ProgramFolder = Temp.path() + u'/';
        if (engine.TempFolder.isEmpty() || !QDir(engine.TempFolder).exists()) {
            engine.TempFolder = Temp.filePath(QStringLiteral("PrintTemp")) + u'/';
            QDir().mkpath(engine.TempFolder);
        }

    }

    void TearDown() override
    {
        Watch.stop();
        app::ReleasePrintEngine();
        print::SetPrintDevice(FPreviousDevice);
        print::ResetEngineSettings();
        TProgramFixture::TearDown();
    }

    // Where the window or one of its buttons lies outside the screen's available area.
    void Measure(QWidget& window)
    {
        const QRect room = Available();
        QString name = window.metaObject()->className();
        if (!window.objectName().isEmpty())
            name += u' ' + window.objectName();
        Reach.insert(name);
        // The title is the program's words, never an object's or a class's name ("LogWindow").
        static const QRegularExpression identifier(QStringLiteral("^[A-Za-z]+[a-z][A-Z][A-Za-z0-9]*$"));
        const QString title = window.windowTitle();
        if (title.isEmpty() || title == window.objectName() || identifier.match(title).hasMatch())
            Faults.insert(name + QStringLiteral(": title \"%1\"").arg(title));
        if (&window != Form.get())
            for (const QString& cut : testsupport::CutTexts(window))
                Faults.insert(name + QStringLiteral(": ") + cut);
        const QRect frame = window.frameGeometry();
        if (!room.contains(frame))
            Faults.insert(name + QStringLiteral(" at %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || button->window() != &window)
                continue;
            const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
            if (!room.contains(at))
                Faults.insert(name + QStringLiteral(": button \"%1\" %2 at %3,%4 out of reach")
                                         .arg(button->text(), button->objectName())
                                         .arg(at.x())
                                         .arg(at.y()));
        }
    }

    // Measures every window shown besides the main window and closes it; a preview first opens its
    // picture export and its set-up dialog.
    void Look()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w == Form.get() || (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog))
                continue;
            Measure(*w);
        }
        QWidget* top = QApplication::activeModalWidget();
        if (auto* preview = qobject_cast<print::TFormStdDruck*>(top)) {
            int& step = PreviewSteps[preview];
            if (step == 0) {
                ++Previews;
                preview->MPExportImage->trigger(); // the picture export widens the window
            } else if (step == 1) {
                QTimer::singleShot(0, preview, [preview] { preview->SBtnDruckerEinrichten->click(); });
            } else {
                preview->SBtnEndeClick();
                PreviewSteps.erase(preview); // the next printout may get a preview at the same place
                return;
            }
            ++step;
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(top)) {
            dialog->reject();
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != Form.get() && w->windowType() == Qt::Window)
                w->close();
    }

    print::TRecordingPrintDevice Device;
    QTimer Watch;
    std::set<QString> Reach;
    std::set<QString> Faults;
    std::map<const QWidget*, int> PreviewSteps;
    int Previews = 0;

private:
    print::IPrintDevice* FPreviousDevice = nullptr;
};

TEST_F(WindowsFit, EveryWindowAndDialogOpensInsideA1024x768Screen)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768))
        << "the run's screen is set by its build entry (offscreen:configfile)";
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    app::RegisterPrintouts(*Form);
    // The preview stored wider and higher than this screen, as a larger screen left it.
    const QString ini = environment::Path().IniDateienDir + QStringLiteral("Druck.ini");
    environment::TIniFile(ini).WriteInteger(QStringLiteral("Druckvorschau"), QStringLiteral("Width"), 1400);
    environment::TIniFile(ini).WriteInteger(QStringLiteral("Druckvorschau"), QStringLiteral("Height"), 860);
    environment::TIniFile(ini).WriteInteger(QStringLiteral("Druckvorschau"), QStringLiteral("Left"), 0);
    environment::TIniFile(ini).WriteInteger(QStringLiteral("Druckvorschau"), QStringLiteral("Top"), 0);
    Form->Command(QStringLiteral("acDaemmung"))->setVisible(true); // hidden in this edition
    // A renovation variant, which the reports of the Drucken menu print, made in the assistant.
    QTreeWidgetItem* house = Node(QStringLiteral("Beispielhaus"));
    ASSERT_NE(house, nullptr);
    ClickNode(house);
    Run("acDaemmung");
    renovation::TFrSanierAssist* assistant = renovation::AssistantOf(*Form, mainwindow::TPageSlot::Assist);
    ASSERT_TRUE(assistant && assistant->isVisible());
    Measure(*Form);
    QTest::mouseClick(assistant->btnApply, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(calc::CurrentProject()->Buildings.Count(), 2);
    calc::TModelVirBuilding* variant = nullptr;
    for (int i = 0; i < calc::CurrentProject()->Buildings.Count(); ++i)
        if (auto* b = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(i); b->Sanierungsalternative)
            variant = b;
    ASSERT_NE(variant, nullptr);
    ClickNode(Form->TreeFrame()->FindNode(variant));

    // The program's own message dialogs, shown as the user sees them (the fixture records them).
    environment::TMessageDialogPresenter messages;
    QObject::connect(&Watch, &QTimer::timeout, [this] { Look(); });
    Watch.start(20);
    QList<QAction*> actions;
    for (QAction* item : Form->menuBar()->actions())
        if (item->menu() && item->isVisible())
            MenuActions(*item->menu(), actions);
    for (QToolBar* bar : Form->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (!a->isSeparator() && a->isVisible() && !actions.contains(a))
                actions << a;
    // What leaves the program, or opens the help, the web or a search for updates outside it.
    const QStringList outside = {QStringLiteral("FileExit1"), QStringLiteral("mbHilfe"), QStringLiteral("btnCheckUpdate"),
                                 QStringLiteral("dxBarButton7"), QStringLiteral("FileNew1"),
                                 QStringLiteral("acStartPage")};
    QStringList run;
    for (QAction* a : actions) {
        if (!a->isEnabled() || outside.contains(a->objectName()))
            continue;
        run << a->objectName();
        a->trigger();
        for (int turn = 0; turn < 50; ++turn)
            QApplication::processEvents();
        Measure(*Form); // the pages that stand in the window's place (address book, assistant) included
        if (!calc::CurrentProject())
            OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    }
    Watch.stop();

    for (const QString& fault : Faults)
        ADD_FAILURE() << fault.toStdString();
    EXPECT_LE(environment::TIniFile(ini).ReadInteger(QStringLiteral("Druckvorschau"), QStringLiteral("Width"), 0),
              Available().width())
        << "the preview stored a width wider than the screen";
    EXPECT_TRUE(Reach.count(QStringLiteral("print::TFormStdDruck FormStdDruck")) || std::any_of(Reach.begin(), Reach.end(), [](const QString& r) { return r.startsWith(QLatin1String("print::TFormStdDruck")); }))
        << "no preview was shown";
    EXPECT_TRUE(std::any_of(Reach.begin(), Reach.end(), [](const QString& r) { return r.startsWith(QLatin1String("print::TDlgDruckEinrichten")); }))
        << "the set-up dialog was not shown";
    // The four reports of the variant, the funding documentation and the plant sheet.
    EXPECT_GE(Previews, 6);
    std::cout << "[ reach    ] " << run.size() << " commands run: " << run.join(QStringLiteral(", ")).toStdString()
              << "\n[ reach    ] " << Previews << " previews, each with its picture export and set-up"
              << "\n[ reach    ] windows seen at 1024x768:";
    for (const QString& r : Reach)
        std::cout << "\n  " << r.toStdString();
    std::cout << std::endl;
}

// The assistant's radiator overview, which its Apply ends on, fits the window at 1024x768: neither
// the page nor its table scrolls.
TEST_F(WindowsFit, TheAssistantsRadiatorOverviewNeedsNoScrollingAt1024x768)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    ClickNode(Form->TreeFrame()->FindNode(calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0)));
    Run("acSanierung");
    QApplication::processEvents();
    renovation::TFrSanierAssist* assistant = renovation::AssistantOf(*Form, mainwindow::TPageSlot::Assist);
    ASSERT_TRUE(assistant && assistant->isVisible());
    assistant->HeatPumpChosen = true; // the tests' catalogue holds no heat pump to choose
    for (int guard = 0; guard < 6 && assistant->PageContrSan->currentWidget() != assistant->tabHK; ++guard) {
        QTest::mouseClick(assistant->btnNextPage, Qt::LeftButton);
        QApplication::processEvents();
    }
    ASSERT_EQ(assistant->PageContrSan->currentWidget(), assistant->tabHK);
    // A target the resized radiators reach: a run that fails keeps no resizing.
    assistant->cbNedAuswahl->setCurrentText(QStringLiteral("60"));
    QTest::mouseClick(assistant->btnApply, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(assistant->PageContrSan->currentWidget(), assistant->tabHKUe);
    auto* overview = assistant->findChild<QTableView*>(QStringLiteral("cGRaumTabelle"));
    ASSERT_TRUE(overview && overview->model() && overview->model()->rowCount() > 0);
    // The calculation runs from the event loop; once it is done, "Zustand Neu" names the radiators
    // it replaced (their names are longer than the empty cells the table was first fitted to).
    const QAbstractItemModel* rows = overview->model();
    int replacedColumn = -1;
    for (int c = 0; c < rows->columnCount(); ++c)
        if (rows->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Zustand\nNeu"))
            replacedColumn = c;
    ASSERT_GE(replacedColumn, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (int r = 0; r < rows->rowCount(); ++r)
            if (!rows->index(r, replacedColumn).data().toString().isEmpty())
                return true;
        return false;
    })) << "no radiator was replaced";
    QApplication::processEvents();
    // Every column, its heading and its cells, whole within the table.
    for (int c = 0; c < rows->columnCount(); ++c)
        EXPECT_LE(overview->columnViewportPosition(c) + overview->columnWidth(c), overview->viewport()->width())
            << "column \"" << rows->headerData(c, Qt::Horizontal).toString().toStdString() << "\" is cut at the table's edge";
    for (const QString& cut : testsupport::CutTexts(*overview))
        ADD_FAILURE() << cut.toStdString();
    QAbstractScrollArea* pageArea = nullptr;
    for (QWidget* w = assistant->parentWidget(); w && !pageArea; w = w->parentWidget())
        pageArea = qobject_cast<QAbstractScrollArea*>(w);
    ASSERT_NE(pageArea, nullptr);
    const struct {
        const char* What;
        QScrollBar* Bar;
    } bars[] = {{"the page's vertical", pageArea->verticalScrollBar()},
                {"the page's horizontal", pageArea->horizontalScrollBar()},
                {"the table's horizontal", overview->horizontalScrollBar()}};
    for (const auto& b : bars)
        EXPECT_FALSE(b.Bar->isVisible()) << "the radiator overview needs " << b.What << " scroll bar";
    testsupport::SavePicture(*Form, QStringLiteral("assistant_overview_1024x768"));
}

} // namespace
