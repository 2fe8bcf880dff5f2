// Every key of a command of the main window, pressed where the user stands (the start page with no
// project open, the tree on each kind of node, the element page, a renovation variant): the press
// runs its command or tells why not, below the focused field; a key that does nothing and says
// nothing is named. The commands that would open a dialog are stood in for by recorders, the edit
// commands run as they are. Prints what it reached.

#include "KeySweepSupport.h"
#include "ProgramTestSupport.h"

#include "FieldHint.h"

#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>

#include <iostream>

using namespace programtest;

namespace {

class KeySweepShortcuts : public TKeySweepFixture {
protected:
    // The window's commands that have a key, by key (a key may belong to more than one command,
    // of which one at most is shown at a time).
    void SetUp() override
    {
        TKeySweepFixture::SetUp();
        // The commands that keep their own work are seen running by their signal.
        for (const QString& name : KeptHandlers)
            if (QAction* action = Form->Command(name))
                QObject::connect(action, &QAction::triggered, Form.get(), [this, name] { Triggered << name; });
    }

    QMap<QString, QList<QAction*>> CommandsByKey() const
    {
        QMap<QString, QList<QAction*>> keys;
        for (QAction* action : Form->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
            if (!action->shortcut().isEmpty() && Form->Command(action->objectName()) == action)
                keys[action->shortcut().toString(QKeySequence::PortableText)] << action;
        return keys;
    }

    // A menu the user can open: its entry shown in a shown menu bar or in such a menu.
    static bool Reachable(const QMenu* menu)
    {
        const QAction* entry = menu->menuAction();
        if (!entry->isVisible() || !entry->isEnabled())
            return false;
        for (const QObject* place : entry->associatedObjects()) {
            if (const auto* bar = qobject_cast<const QMenuBar*>(place); bar && bar->isVisible())
                return true;
            if (const auto* outer = qobject_cast<const QMenu*>(place); outer && Reachable(outer))
                return true;
        }
        return false;
    }

    // A command is offered where the user sees it switched on: in a shown tool bar or a menu that
    // can be opened; the window's own keys for new, open and help are offered everywhere (the start
    // page shows new and open as buttons of its own).
    bool Offered(const QAction* action) const
    {
        if (!action->isEnabled() || !action->isVisible())
            return false;
        if (WindowKeys.contains(action->objectName()))
            return true;
        for (const QObject* place : action->associatedObjects()) {
            if (const auto* menu = qobject_cast<const QMenu*>(place)) {
                if (Reachable(menu))
                    return true;
            } else if (const auto* widget = qobject_cast<const QWidget*>(place)) {
                if (widget != Form.get() && widget->isVisible() && widget->isEnabled())
                    return true;
            }
        }
        return false;
    }

    // The commands that are switched on now run a recorder instead of their work (a file dialog,
    // the help); the edit commands and Ctrl+S keep theirs, whose refusal is part of the sweep. A
    // recorder run where its command is not offered is a key that does its work unseen.
    void StandInForOfferedCommands()
    {
        for (const QList<QAction*>& actions : CommandsByKey())
            for (QAction* action : actions) {
                const QString name = action->objectName();
                if (!action->isEnabled() || KeptHandlers.contains(name))
                    continue;
                Form->SetCommandHandler(name, [this, name, action] {
                    (Offered(action) ? Ran : Unoffered) << name;
                });
            }
    }

    // Presses every key once where the focus is now; each press runs its command or tells why not.
    void PressEveryKey(const QString& where)
    {
        StandInForOfferedCommands();
        QWidget* focus = Focused();
        for (const auto& [key, actions] : CommandsByKey().asKeyValueRange()) {
            if (focus && Focused() != focus)
                focus->setFocus(Qt::TabFocusReason);
            QWidget* field = Focused();
            if (QLabel* old = field ? environment::ShownFieldHint(field) : nullptr)
                old->hide();
            Form->ShowStatusText(QString());
            Ran.clear();
            Unoffered.clear();
            Triggered.clear();
            const QKeySequence sequence(key);
            QTest::keyClick(field ? field : Form.get(), sequence[0].key(), sequence[0].keyboardModifiers());
            QApplication::processEvents();
            QLabel* hint = field ? environment::ShownFieldHint(field) : nullptr;
            QString outcome;
            if (!Ran.isEmpty())
                outcome = QStringLiteral("runs ") + Ran.join(QLatin1Char(','));
            else if (hint)
                outcome = QStringLiteral("tells \"") + hint->text() + QLatin1Char('"');
            else if (!Form->StatusText().isEmpty())
                outcome = QStringLiteral("tells \"") + Form->StatusText() + QLatin1Char('"');
            else if (!Triggered.isEmpty())
                outcome = QStringLiteral("runs ") + Triggered.join(QLatin1Char(','));
            const QString line = where + QStringLiteral(": ") + key + QLatin1Char(' ');
            if (!Unoffered.isEmpty())
                Silent << line + QStringLiteral("ran ") + Unoffered.join(QLatin1Char(',')) + QStringLiteral(", which is not offered here");
            else if (outcome.isEmpty())
                Silent << line + QStringLiteral("did nothing and said nothing");
            else
                Reach << line + outcome;
            // A window or menu the key opened is closed as the user would.
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            Form->activateWindow();
            QApplication::setActiveWindow(Form.get());
        }
        Contexts << where;
    }

    void InTree(QTreeWidgetItem* node, const QString& where)
    {
        ASSERT_NE(node, nullptr) << where.toStdString();
        ClickNode(node);
        QApplication::processEvents();
        Tree()->setFocus(Qt::TabFocusReason);
        PressEveryKey(where);
    }

    const QStringList KeptHandlers{QStringLiteral("EditCut1"), QStringLiteral("EditCopy1"), QStringLiteral("EditPaste1"),
                                   QStringLiteral("FileSave1")};
    const QStringList WindowKeys{QStringLiteral("FileNew1"), QStringLiteral("FileOpen1"), QStringLiteral("mbHilfe")};
    QStringList Ran, Unoffered, Triggered, Reach, Silent, Contexts;
};

TEST_F(KeySweepShortcuts, EveryCommandKeyRunsItsCommandOrSaysWhyNot)
{
    // No project open: the start page.
    PressEveryKey(QStringLiteral("Startseite"));

    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    QTreeWidgetItem* project = Tree()->topLevelItem(0);
    ASSERT_NE(project, nullptr);
    QTreeWidgetItem* building = project->child(0);
    ASSERT_NE(building, nullptr);
    QTreeWidgetItem* circuit = building->child(0);
    ASSERT_NE(circuit, nullptr);
    QTreeWidgetItem* room = circuit->child(0);
    ASSERT_NE(room, nullptr);
    InTree(project, QStringLiteral("Projekt"));
    InTree(building, QStringLiteral("Gebäude"));
    InTree(circuit, QStringLiteral("Heizkreis"));
    InTree(room, QStringLiteral("Raum"));
    // Each node below the room (the radiators, the element list) once by its kind of page.
    QSet<QWidget*> pages;
    for (int i = 0; i < room->childCount(); ++i) {
        ClickNode(room->child(i));
        QWidget* page = Form->MainPageControl()->ActivePage();
        if (pages.contains(page))
            continue;
        pages.insert(page);
        InTree(room->child(i), QStringLiteral("Raum > ") + room->child(i)->text(0));
    }
    // What was copied in the tree is pasted nowhere it does not fit: a room copied, then the keys
    // pressed on the project node again.
    ClickNode(room);
    Tree()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Tree(), Qt::Key_C, Qt::ControlModifier);
    InTree(project, QStringLiteral("Projekt, ein Raum kopiert"));

    // A renovation variant, whose circuits the calculation keys take.
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    Form->TreeFrame()->SelectObject(variant);
    InTree(Tree()->currentItem(), QStringLiteral("Variante"));

    std::cout << "[ sweep    ] " << CommandsByKey().size() << " command keys pressed in " << Contexts.size()
              << " places of the example house (" << Contexts.join(QStringLiteral(", ")).toStdString() << "):\n  "
              << Reach.join(QStringLiteral("\n  ")).toStdString() << std::endl;
    EXPECT_TRUE(Silent.isEmpty()) << Silent.join(QLatin1Char('\n')).toStdString();
}

} // namespace
