// An installer's whole job by the keyboard alone, on a screen of 1024 x 768: a new project, its
// building with address, year and typology, a circuit, a room with a wall and a window, a radiator of
// a kind, type and size chosen by keys, the building calculated, the renovation assistant to
// "Fertig", a report printed to a PDF file, saved and closed. The walk sends nothing but key presses
// to the widget that has the focus (or to the open menu or modal window), as a keyboard does; it
// waits only for what a user waits for; each step checks what the user sees, the end what the file
// holds.

#include "ProgramTestSupport.h"

#include "../../catalogdb/tests/ShippedHeatPumps.h"
#include "QNSettings.h"
#include "../../print/tests/PrintTestSupport.h"
#include "RegisterPrintouts.h"

#include "ScreenFit.h"

#include "RenovationPages.h"
#include "vSanierungAssistent.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSqlQuery>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <iostream>

using namespace programtest;

namespace {

class KeyboardJob : public TProgramFixture {
protected:
    void SetUp() override
    {
        TProgramFixture::SetUp();
        // The printouts and the print engine in a folder of the test, with the system's printer
        // (its print dialog offers a PDF file), as the program's start sets them up.
        const QString folder = Temp.filePath(QStringLiteral("Druck")) + u'/';
        printtest::InitPrintEngineIn(folder, QStringLiteral(VR_PROGRAMMDATEN_DIR "/I18NDV.MDB"));
        FPreviousRunner = print::SetModalRunner({});
        print::SetModalRunner(FPreviousRunner);
        app::RegisterPrintouts(*Form);
        environment::FitEveryWindowIntoScreen(); // as the program's start does
        Form->showMaximized();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

    void TearDown() override
    {
        printtest::RestorePrintEngine(FPreviousRunner, nullptr);
        TProgramFixture::TearDown();
    }
    print::TModalRunner FPreviousRunner;

    // Where a keyboard's key goes now: the open menu, else the widget with the focus, else the
    // active window.
    static QWidget* Target()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup->focusWidget() ? popup->focusWidget() : popup;
        if (QWidget* focus = QApplication::focusWidget())
            return focus;
        return QApplication::activeWindow();
    }

    static QString Describe(const QWidget* w)
    {
        if (!w)
            return QStringLiteral("(nothing)");
        QString text = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
        if (auto* b = qobject_cast<const QAbstractButton*>(w))
            text += QStringLiteral(" \"") + b->text() + u'"';
        if (const QWidget* p = w->parentWidget())
            text += QStringLiteral(" in ") + p->objectName();
        return text;
    }

    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* target = Target();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
        QApplication::processEvents();
    }

    static void Type(const QString& text)
    {
        for (const QChar c : text) {
            QWidget* target = Target();
            ASSERT_NE(target, nullptr);
            if (c.unicode() < 128)
                QTest::keyClicks(target, QString(c));
            else // an umlaut, as a German keyboard sends it
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
        }
        QApplication::processEvents();
    }

    // Tab (or Shift+Tab) until the focus is on a widget that Is; the widgets passed are named when
    // none is.
    static void TabTo(const std::function<bool(QWidget*)>& is, const char* what, bool back = false)
    {
        QStringList passed;
        for (int i = 0; i < 60; ++i) {
            if (QWidget* focus = QApplication::focusWidget(); focus && is(focus))
                return;
            passed << Describe(QApplication::focusWidget());
            // Tab moves between a grid's cells: Ctrl+Tab leaves the grid, also from a cell editor.
            Qt::KeyboardModifiers modifiers = back ? Qt::ShiftModifier : Qt::NoModifier;
            for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
                if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->tabKeyNavigation())
                    modifiers |= Qt::ControlModifier;
            QTest::keyClick(Target(), back ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
            QApplication::processEvents();
        }
        FAIL() << "Tab does not reach " << what << "; it passed\n  " << passed.join(QStringLiteral("\n  ")).toStdString();
    }
    static void TabToName(const QString& name, bool back = false)
    {
        TabTo([name](QWidget* w) { return w->objectName() == name; }, name.toUtf8().constData(), back);
    }

    // In the open menu: Down until its active entry reads Text (access-key marks aside).
    static void Highlight(const QString& text)
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no menu open to choose \"" << text.toStdString() << "\" in";
        QStringList seen;
        for (int i = 0; i < 40; ++i) {
            if (QAction* a = menu->activeAction(); a && QString(a->text()).remove(u'&') == text)
                return;
            seen << (menu->activeAction() ? menu->activeAction()->text() : QStringLiteral("-"));
            QTest::keyClick(menu, Qt::Key_Down);
        }
        FAIL() << "the menu has no \"" << text.toStdString() << "\": " << seen.join(QStringLiteral(", ")).toStdString();
    }
    // The same, then Enter.
    static void Choose(const QString& text)
    {
        Highlight(text);
        if (!::testing::Test::HasFatalFailure())
            Press(Qt::Key_Return);
    }

    // Presses Key, which opens a modal window; In runs inside it (with keys to its focus widget)
    // and must close it.
    void PressIntoModal(Qt::Key key, Qt::KeyboardModifiers modifiers, std::function<void(QWidget*)> in)
    {
        bool ran = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, &poll, [&poll, &ran, in] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || ran)
                return;
            poll.stop();
            ran = true;
            // The opened window is active, as a window manager makes it.
            modal->activateWindow();
            QApplication::setActiveWindow(modal);
            QApplication::processEvents();
            in(modal);
            // A step that failed inside leaves the window open: closed, so that the walk ends.
            if (modal->isVisible()) {
                ADD_FAILURE() << "the keys left " << Describe(modal).toStdString() << " open";
                modal->close();
            }
        });
        poll.start();
        QWidget* opener = QApplication::activeWindow();
        Press(key, modifiers);
        poll.stop();
        EXPECT_TRUE(ran) << "no window opened";
        // The window that opened the closed one is active again, as a window manager makes it (the
        // offscreen platform leaves no window active).
        if (!QApplication::activeWindow()) {
            QWidget* back = opener && opener->isVisible() ? opener : Form.get();
            back->activateWindow();
            QApplication::setActiveWindow(back);
            QApplication::processEvents();
        }
    }

    // Presses Key, which opens a menu that runs its own loop (a context menu); Text is chosen in it.
    static void PressIntoMenu(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
    {
        bool ran = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, &poll, [&poll, &ran, text] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible() || ran)
                return;
            poll.stop();
            ran = true;
            Choose(text);
            if (menu->isVisible()) { // a step that failed: closed, so that the walk ends
                ADD_FAILURE() << "the menu stayed open";
                menu->close();
            }
        });
        poll.start();
        Press(key, modifiers);
        poll.stop();
        EXPECT_TRUE(ran) << "no menu opened";
    }

    QWidget* Page() const { return Form->MainPageControl()->ActivePage(); }
    QString PageName() const { return Page() ? Page()->objectName() : QString(); }
    // What a user waits for at most on a loaded machine: a calculation, a print.
    static constexpr int LongWait = 60000;

    // Tab until the focus is on a widget of that name inside a parent of that name.
    static void TabToNameIn(const QString& name, const QString& parent, bool back = false)
    {
        TabTo([name, parent](QWidget* w) {
            for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                if (p->objectName() == parent)
                    return w->objectName() == name;
            return false;
        }, (parent + u'/' + name).toUtf8().constData(), back);
    }

    // Leaves the grid or list with the focus (Ctrl+Tab) and Tabs into the tree; then Up or Down
    // until the selected node starts with Text.
    void TreeTo(const QString& text)
    {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (qobject_cast<QAbstractItemView*>(w) && w->objectName() != u"TreeView1") {
                Press(Qt::Key_Tab, Qt::ControlModifier); // out of the grid, also from its cell editor
                break;
            }
        TabToName(QStringLiteral("TreeView1"));
        QTreeWidgetItem* target = nullptr; // the node of that text, else the first that starts with it
        for (QTreeWidgetItem* node : Nodes(text))
            if (!target || node->text(0) == text)
                target = target && target->text(0) == text ? target : node;
        QTreeWidget* tree = Tree();
        Press(Qt::Key_Home);
        for (int i = 0; target && i < 60; ++i) {
            if (tree->currentItem() == target)
                return;
            Press(Qt::Key_Down);
        }
        FAIL() << "no node \"" << text.toStdString() << "\" in the tree";
    }

    // The texts of the messages the program told since Count, one a line.
    QString MessagesSince(qsizetype count) const
    {
        QStringList texts;
        for (qsizetype i = count; i < Dialogs.Requests.size(); ++i)
            texts << Dialogs.Requests[i].Caption + QStringLiteral(": ") + Dialogs.Requests[i].Msg;
        return texts.join(u'\n');
    }

    void Log(const char* step) const
    {
        std::cout << "[ job      ] " << step << ": focus " << Describe(QApplication::focusWidget()).toStdString() << std::endl;
    }
};

TEST_F(KeyboardJob, AnInstallersWholeJob)
{
    const catalogdbtest::TShippedHeatPumps heatPumps; // the catalogue the program ships
    // The file chooser is the system's: the stand-in answers it with the name typed there.
    const QString file = Temp.filePath(QStringLiteral("Projekte/Tastatur.virelto"));
    FileDialogs.Answers << file;
    Log("start");
    Press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(FileDialogs.Requests.size(), 1) << "Ctrl+N asked for no file name";
    ASSERT_NE(calc::CurrentProject(), nullptr);
    Type(QStringLiteral("Familie Tastatur"));
    Press(Qt::Key_Return);
    ASSERT_NE(Node(QStringLiteral("Familie Tastatur")), nullptr);
    Log("project named");

    // The building by its menu entry, named in the tree.
    Press(Qt::Key_B, Qt::AltModifier);
    Press(Qt::Key_N);
    Type(QStringLiteral("Haus Nord"));
    Press(Qt::Key_Return);
    ASSERT_NE(Node(QStringLiteral("Haus Nord")), nullptr);
    Log("building named");
    TabToName(QStringLiteral("EditBuildingStreet"));
    Type(QStringLiteral("Oberer Mühlenweg"));
    TabToName(QStringLiteral("EditBuildingHausno"));
    Type(QStringLiteral("127a"));
    TabToName(QStringLiteral("EditBuildingZip"));
    Type(QStringLiteral("26131"));
    TabToName(QStringLiteral("EditBuildingCity"));
    Type(QStringLiteral("Oldenburg"));
    // The typology: its tab by the arrow key on the tab bar, the year, then the typology's dialog.
    TabTo([](QWidget* w) { return qobject_cast<QTabBar*>(w) && static_cast<QTabBar*>(w)->tabText(0).contains(QStringLiteral("adresse")); },
          "the building's tab bar", true);
    Press(Qt::Key_Right);
    TabToName(QStringLiteral("NumEditBaujahr"));
    Type(QStringLiteral("1975"));
    TabToName(QStringLiteral("btnTypolog"));
    Log("typology button");
    // The typology's dialog offers the type of the year typed: Enter takes it.
    PressIntoModal(Qt::Key_Space, {}, [](QWidget*) { Press(Qt::Key_Return); });
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A circuit and a room in it, each by its menu entry and named in the tree.
    Press(Qt::Key_B, Qt::AltModifier);
    Press(Qt::Key_H);
    Type(QStringLiteral("HK 1"));
    Press(Qt::Key_Return);
    ASSERT_NE(Node(QStringLiteral("HK 1")), nullptr);
    TabToName(QStringLiteral("EditMaxLength"));
    Type(QStringLiteral("30"));
    Press(Qt::Key_B, Qt::AltModifier);
    Press(Qt::Key_R);
    Type(QStringLiteral("Wohnzimmer"));
    Press(Qt::Key_Return);
    ASSERT_NE(Node(QStringLiteral("Wohnzimmer")), nullptr);
    TabToName(QStringLiteral("EditHeigth"));
    Type(QStringLiteral("2,5"));
    TabToName(QStringLiteral("EditBaseArea"));
    Type(QStringLiteral("24"));
    Press(Qt::Key_Tab);

    // The elements: the room's element node in the tree, an outer wall and a window by "Neues
    // anhängen" and the kind chooser (Down: the outer wall, Right: the window beside it), their
    // sizes typed into the new rows.
    TabToName(QStringLiteral("TreeView1"));
    Press(Qt::Key_Down);
    TabToName(QStringLiteral("dbgBauteil"));
    auto* grid = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
    ASSERT_NE(grid, nullptr);
    for (const bool window : {false, true}) {
        Press(Qt::Key_Tab, Qt::ControlModifier);
        PressIntoModal(Qt::Key_Space, {}, [window](QWidget*) {
            Press(Qt::Key_Down);
            if (window)
                Press(Qt::Key_Right);
            Press(Qt::Key_Return);
        });
        Type(window ? QStringLiteral("1,5") : QStringLiteral("5"));
        Press(Qt::Key_Tab);
        Type(window ? QStringLiteral("1,2") : QStringLiteral("2,5"));
        Press(Qt::Key_Tab);
        EXPECT_EQ(grid->currentIndex().row(), window ? 1 : 0) << "Tab left the typed row";
    }
    ASSERT_EQ(grid->model()->rowCount(), 2);
    Log("wall and window");

    // A radiator of the room by its menu entry: its page shows; the kind, the type and the size
    // chosen by keys give it an output.
    ASSERT_NO_FATAL_FAILURE(TreeTo(QStringLiteral("Wohnzimmer")));
    Press(Qt::Key_B, Qt::AltModifier);
    Choose(QStringLiteral("Neuer Heizkörper"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return PageName() == u"tabHeizkoerper"; })) << PageName().toStdString();
    Log("radiator page");
    TabToNameIn(QStringLiteral("HKImageComboBox"), QStringLiteral("fraHK0"));
    auto* kind = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(kind, nullptr);
    Press(Qt::Key_Home); // the panel radiator, first in the list
    EXPECT_EQ(kind->currentText(), QStringLiteral("Platte"));
    TabToNameIn(QStringLiteral("CmBHKTyp"), QStringLiteral("fraHK0"));
    Press(Qt::Key_Down);
    TabToNameIn(QStringLiteral("CmBHoehe"), QStringLiteral("fraHK0"));
    Press(Qt::Key_A, Qt::ControlModifier);
    Type(QStringLiteral("600"));
    TabToNameIn(QStringLiteral("CmBLaenge"), QStringLiteral("fraHK0"));
    Press(Qt::Key_A, Qt::ControlModifier);
    Type(QStringLiteral("1000"));
    Press(Qt::Key_Tab);
    auto* output = Page()->findChild<QLineEdit*>(QStringLiteral("EdLeistung"));
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([output] { return output->text().toInt() > 0; })) << "output \"" << output->text().toStdString() << '"';
    Log("radiator sized");

    // The renovation assistant from the building's menu (Shift+F10), page by page to "Fertig".
    ASSERT_NO_FATAL_FAILURE(TreeTo(QStringLiteral("Haus Nord")));
    PressIntoMenu(Qt::Key_F10, Qt::ShiftModifier, QStringLiteral("Sanierungsassistent starten"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Form->IsAssistPanelShown(); }, LongWait));
    renovation::TFrSanierAssist* assistant = renovation::AssistantOf(*Form, mainwindow::TPageSlot::Assist);
    ASSERT_NE(assistant, nullptr);
    // The panel takes the focus on its page's first field (not its tab row). On a loaded machine the
    // closed menu's window may hand the activation back late and leave no window active (offscreen
    // platform): the window's own focus comes back when it is active again, as for a user.
    ASSERT_TRUE(QTest::qWaitFor([this, assistant] {
        if (!QApplication::activeWindow())
            Form->activateWindow();
        QWidget* focus = QApplication::focusWidget();
        return focus && assistant->isAncestorOf(focus) && !qobject_cast<QTabBar*>(focus);
    }, LongWait)) << "the assistant opened without the focus on a field: " << Describe(QApplication::focusWidget()).toStdString();
    Log("assistant");
    TabToName(QStringLiteral("btnPumpSelect"));
    // The heat pumps of the catalogue, smallest first: Enter takes the highlighted one.
    PressIntoModal(Qt::Key_Space, {}, [](QWidget*) { Press(Qt::Key_Return); });
    ASSERT_TRUE(assistant->HeatPumpChosen) << "Enter chose no heat pump";
    for (int page = 0; page < 8 && assistant->PageContrSan->currentWidget() != assistant->tabHKUe; ++page) {
        // The variant's circulation pump from the catalogue: a pump never chosen serves no circuit.
        if (assistant->PageContrSan->currentWidget() == assistant->tabUP) {
            TabToName(QStringLiteral("btnUPselect"));
            PressIntoModal(Qt::Key_Space, {}, [](QWidget*) { Press(Qt::Key_Return); });
            ASSERT_NE(assistant->PumpFromDialog, nullptr) << "Enter chose no circulation pump";
            Log("circulation pump chosen");
        }
        const int before = assistant->PageContrSan->currentIndex();
        TabToName(QStringLiteral("btnNextPage"));
        Press(Qt::Key_Space);
        Log(qPrintable(assistant->PageContrSan->tabText(assistant->PageContrSan->currentIndex())));
        ASSERT_NE(assistant->PageContrSan->currentIndex(), before) << "\"Weiter\" stays on its page";
    }
    // The radiator overview ends the run: "Fertig".
    ASSERT_EQ(assistant->PageContrSan->currentWidget(), assistant->tabHKUe);
    // Arrived by key, the focus is on a control the user sees, the overview's first.
    if (QWidget* focus = QApplication::focusWidget())
        EXPECT_TRUE(focus->isVisible() && assistant->tabHKUe->isAncestorOf(focus))
            << "the focus is on " << focus->objectName().toStdString() << ' ' << focus->metaObject()->className()
            << (focus->isVisible() ? "" : " (hidden)");
    else
        ADD_FAILURE() << "no focus on the overview";
    TabTo([](QWidget* w) { auto* b = qobject_cast<QPushButton*>(w); return b && b->text().remove(u'&') == u"Fertig"; }, "\"Fertig\"");
    Press(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->IsAssistPanelShown(); }, LongWait));
    ASSERT_NE(Node(QStringLiteral("Haus Nord")), nullptr);
    EXPECT_GE(calc::CurrentProject()->Buildings.Count(), 2) << "no variant was made";
    Log("variant made");

    // The variant calculated by its key ("Alle Heizkreise berechnen" on the tool bar, which takes
    // no focus): the result page shows.
    calc::TModelVirBuilding* variant = nullptr;
    for (int b = 0; b < calc::CurrentProject()->Buildings.Count(); ++b)
        if (auto* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(b); building->Sanierungsalternative)
            variant = building;
    ASSERT_NE(variant, nullptr);
    ASSERT_NO_FATAL_FAILURE(TreeTo(Form->TreeFrame()->FindNode(variant)->text(0)));
    // Its button's tip names the key.
    auto* calcButton = Form->findChild<QToolButton*>(QStringLiteral("dxBarButton1"));
    ASSERT_NE(calcButton, nullptr);
    EXPECT_TRUE(calcButton->isVisible());
    EXPECT_TRUE(calcButton->toolTip().endsWith(QStringLiteral("(F9)"))) << calcButton->toolTip().toStdString();
    const qsizetype told = Dialogs.Requests.size();
    const auto lastCalculated = [] { return mainwindow::QNReadString(QStringLiteral("Calc"), QStringLiteral("Lastbuilding"), QString()); };
    mainwindow::QNWriteString(QStringLiteral("Calc"), QStringLiteral("Lastbuilding"), QStringLiteral("NONE")); // as after a start
    Press(Qt::Key_F9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastCalculated() == variant->GetGuid().ToString(); }, LongWait))
        << "F9 calculated nothing: " << lastCalculated().toStdString();
    EXPECT_EQ(MessagesSince(told), QString());
    // Its result: the main tab row by Tab, Right to the result tab.
    TabToName(QStringLiteral("MainPageControl_tabs"));
    for (int i = 0; i < 10 && PageName() != u"tabResults"; ++i)
        Press(Qt::Key_Right);
    ASSERT_EQ(PageName(), QStringLiteral("tabResults"));
    Log("calculated");

    // The variant's report printed: its entry in "Drucken", the preview, F10 and the print dialog, whose
    // printer list offers a PDF file; its name typed.
    const QString pdf = Temp.filePath(QStringLiteral("Heizlast Tastatur.pdf"));
    const qsizetype beforePrint = Dialogs.Requests.size();
    ASSERT_NO_FATAL_FAILURE(TreeTo(Form->TreeFrame()->FindNode(variant)->text(0)));
    Press(Qt::Key_D, Qt::AltModifier);
    Choose(QStringLiteral("Drucken"));
    ASSERT_TRUE(QApplication::activePopupWidget() && QApplication::activePopupWidget()->objectName() == u"FileDruck");
    bool previewSeen = false, printDialogSeen = false;
    Highlight(QStringLiteral("Heizlastberechnung"));
    PressIntoModal(Qt::Key_Return, {}, [&](QWidget* preview) {
        previewSeen = preview->objectName() == u"FormStdDruck";
        ASSERT_TRUE(previewSeen) << preview->objectName().toStdString();
        Log("preview");
        PressIntoModal(Qt::Key_F10, {}, [&](QWidget* dialog) {
            printDialogSeen = dialog->inherits("QPrintDialog");
            ASSERT_TRUE(printDialogSeen) << dialog->metaObject()->className();
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            ASSERT_NE(printers, nullptr);
            TabTo([printers](QWidget* w) { return w == printers; }, "the printer list");
            Press(Qt::Key_End); // the last entry is the PDF file
            auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(fileName, nullptr);
            TabTo([fileName](QWidget* w) { return w == fileName; }, "the file name");
            Press(Qt::Key_A, Qt::ControlModifier);
            Type(pdf);
            Press(Qt::Key_Return);
        });
        EXPECT_TRUE(QTest::qWaitFor([&pdf] { return QFile::exists(pdf); }, LongWait)) << "no PDF file";
        Press(Qt::Key_Escape);
    });
    ASSERT_TRUE(previewSeen && printDialogSeen);
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly)) << "no PDF file";
    const QByteArray bytes = printed.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF")) << bytes.left(16).toStdString();
    EXPECT_TRUE(bytes.contains("/Type /Page") || bytes.contains("/Type/Page")) << "a PDF without pages";
    // The user is told where the file went.
    EXPECT_TRUE(MessagesSince(beforePrint).contains(QStringLiteral("Die PDF-Datei %1 wurde erstellt.").arg(pdf)))
        << MessagesSince(beforePrint).toStdString();
    Log("printed");

    // Saved by Ctrl+S, closed by "Startseite": the start page shows.
    Press(Qt::Key_S, Qt::ControlModifier);
    Press(Qt::Key_D, Qt::AltModifier);
    Choose(QStringLiteral("Startseite"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->IsWorkAreaShown(); }));
    EXPECT_EQ(calc::CurrentProject(), nullptr);
    Log("closed");

    // What the user typed is in the file: the project's name, the building's name, address and year.
    auto connection = environment::OpenJetDatabase(file, true);
    ASSERT_TRUE(connection);
    QSqlQuery stored(connection->Database());
    ASSERT_TRUE(stored.exec(QStringLiteral("select KurzBezeichnung, Baujahr, GebKatName from Gebaeude where Sanierungsalternative = 0")));
    ASSERT_TRUE(stored.next());
    EXPECT_TRUE(stored.value(0).toString().startsWith(QStringLiteral("Haus Nord"))) << stored.value(0).toString().toStdString();
    EXPECT_EQ(stored.value(1).toInt(), 1975);
    EXPECT_TRUE(stored.value(2).toString().contains(QStringLiteral("EFH_F"))) << stored.value(2).toString().toStdString();
    EXPECT_FALSE(stored.next()) << "one building besides the variant";
    ASSERT_TRUE(stored.exec(QStringLiteral("select count(*) from Gebaeude where Sanierungsalternative <> 0")));
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toInt(), 1) << "the variant the assistant made";
    // The original's room: its wall and window, and the radiator of the size typed with its output.
    ASSERT_TRUE(stored.exec(QStringLiteral("select count(*) from Bauteil b join Gebaeude g on g.GebaeudeNr = b.GebaeudeNr "
                                           "where g.Sanierungsalternative = 0")));
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toInt(), 2) << "the wall and the window";
    ASSERT_TRUE(stored.exec(QStringLiteral("select h.Hoehe, h.Breite, h.NormLeistung75_65_20 from Heizkoerper h "
                                           "join Gebaeude g on g.GebaeudeNr = h.GebaeudeNr where g.Sanierungsalternative = 0")));
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toInt(), 600);
    EXPECT_EQ(stored.value(1).toInt(), 1000);
    EXPECT_GT(stored.value(2).toDouble(), 0.0);
    EXPECT_FALSE(stored.next()) << "one radiator in the original";
}

} // namespace
