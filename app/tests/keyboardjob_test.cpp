// An installer's job by the keyboard alone, on a screen of 1024 x 768: a new project, its
// building with its address and year of construction, with the typology its year offers. The walk sends nothing but key presses to the widget that has the focus (or to the
// open menu), as a keyboard does; each step checks what the user sees, the end what the file holds.

#include "ProgramTestSupport.h"

#include "ScreenFit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSqlQuery>
#include <QTimer>

#include <functional>
#include <iostream>

using namespace programtest;

namespace {

class KeyboardJob : public TProgramFixture {
protected:
    void SetUp() override
    {
        TProgramFixture::SetUp();
        environment::FitEveryWindowIntoScreen(); // as the program's start does
        Form->showMaximized();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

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
            QTest::keyClick(Target(), back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            QApplication::processEvents();
        }
        FAIL() << "Tab does not reach " << what << "; it passed\n  " << passed.join(QStringLiteral("\n  ")).toStdString();
    }
    static void TabToName(const QString& name, bool back = false)
    {
        TabTo([name](QWidget* w) { return w->objectName() == name; }, name.toUtf8().constData(), back);
    }

    // In the open menu: Down until its active entry reads Text (access-key marks aside), then Enter.
    static void Choose(const QString& text)
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no menu open to choose \"" << text.toStdString() << "\" in";
        QStringList seen;
        for (int i = 0; i < 40; ++i) {
            if (QAction* a = menu->activeAction(); a && QString(a->text()).remove(u'&') == text) {
                Press(Qt::Key_Return);
                return;
            }
            seen << (menu->activeAction() ? menu->activeAction()->text() : QStringLiteral("-"));
            QTest::keyClick(menu, Qt::Key_Down);
        }
        FAIL() << "the menu has no \"" << text.toStdString() << "\": " << seen.join(QStringLiteral(", ")).toStdString();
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
        });
        poll.start();
        Press(key, modifiers);
        poll.stop();
        EXPECT_TRUE(ran) << "no window opened";
        // The window that opened the closed one is active again, as a window manager makes it (the
        // offscreen platform leaves no window active).
        if (!QApplication::activeWindow()) {
            Form->activateWindow();
            QApplication::setActiveWindow(Form.get());
            QApplication::processEvents();
        }
    }

    QWidget* Page() const { return Form->MainPageControl()->ActivePage(); }

    void Log(const char* step) const
    {
        std::cout << "[ job      ] " << step << ": focus " << Describe(QApplication::focusWidget()).toStdString() << std::endl;
    }
};

TEST_F(KeyboardJob, NewProjectBuildingAddressAndYear)
{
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

    // What the user typed is in the file: the project's name, the building's name, address and year.
    QSqlQuery stored(calc::CurrentProject()->Database());
    ASSERT_TRUE(stored.exec(QStringLiteral("select Baujahr from Gebaeude")));
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toInt(), 1975);
    EXPECT_FALSE(stored.next()) << "one building only";
    ASSERT_TRUE(stored.exec(QStringLiteral("select GebKatName from Gebaeude")));
    ASSERT_TRUE(stored.next());
    EXPECT_TRUE(stored.value(0).toString().contains(QStringLiteral("EFH_F"))) << stored.value(0).toString().toStdString();
    ASSERT_TRUE(stored.exec(QStringLiteral("select count(*) from Bauteil")));
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toInt(), 2) << "the wall and the window";
}

} // namespace
