// Every key of a command of the main window, pressed where the user stands (the start page with no
// project open, the tree on each kind of node, the element page, a renovation variant): the press
// runs its command or tells why not, below the focused field; a key that does nothing and says
// nothing is named. The commands that would open a dialog are stood in for by recorders, the edit
// commands run as they are. Prints what it reached.

#include "KeySweepSupport.h"
#include "ProgramTestSupport.h"

#include "FieldHint.h"
#include "modVirRadiator.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTimer>

#include <memory>
#include <tuple>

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

namespace {

// Keys that no command of the window is bound to where they are pressed: Shift+F10 and the menu key
// on every Tab stop of every kind of page (a control without a menu of its own included), Ctrl+W
// there, and the element grid's paste with nothing copied. Each opens a menu or tells why not.
class KeySweepRefusedKeys : public TKeySweepFixture {
protected:
    // Presses Key on the focused control; what came of it ("" when nothing was shown or told).
    QString Outcome(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QWidget* field = Focused();
        if (QLabel* old = field ? environment::ShownFieldHint(field) : nullptr)
            old->hide();
        Form->ShowStatusText(QString());
        auto opened = std::make_shared<bool>(false);
        const auto closeMenu = [opened] { // inside a menu's own loop, or after a menu that does not block
            if (QWidget* popup = QApplication::activePopupWidget()) {
                *opened = true;
                popup->close();
            }
        };
        QTimer::singleShot(0, Form.get(), closeMenu);
        // As a keyboard sends it: a letter with Ctrl carries its control character (Ctrl+W: 0x17),
        // not the letter QTest gives it.
        QString text;
        if (modifiers == Qt::ControlModifier && key >= Qt::Key_A && key <= Qt::Key_Z)
            text = QChar(char16_t(key - Qt::Key_A + 1));
        if (text.isEmpty())
            QTest::keyClick(field ? field : Form.get(), key, modifiers);
        else
            QTest::sendKeyEvent(QTest::Click, field ? field : Form.get(), key, text, modifiers);
        QApplication::processEvents();
        closeMenu();
        Form->activateWindow();
        QApplication::setActiveWindow(Form.get());
        if (*opened)
            return QStringLiteral("opens a menu");
        if (QLabel* hint = field ? environment::ShownFieldHint(field) : nullptr)
            return QStringLiteral("tells \"") + hint->text() + QLatin1Char('"');
        if (!Form->StatusText().isEmpty())
            return QStringLiteral("tells \"") + Form->StatusText() + QLatin1Char('"');
        return QString();
    }

    // Every key of the sweep on every Tab stop of the shown page.
    void SweepTabStops(const QString& where)
    {
        QWidget* page = Form->MainPageControl()->ActivePage();
        ASSERT_NE(page, nullptr) << where.toStdString();
        QList<QWidget*> stops;
        for (QWidget* w : page->findChildren<QWidget*>())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy())
                stops << w;
        for (QWidget* stop : stops) {
            stop->setFocus(Qt::TabFocusReason);
            if (!stop->hasFocus())
                continue;
            const QString name = where + QLatin1Char('/') + stop->objectName() + QLatin1Char(' ') + stop->metaObject()->className();
            for (const auto& [key, modifiers, label] : {std::tuple{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier), "Shift+F10"},
                                                        std::tuple{Qt::Key_Menu, Qt::KeyboardModifiers(), "Menu"},
                                                        std::tuple{Qt::Key_W, Qt::KeyboardModifiers(Qt::ControlModifier), "Ctrl+W"}}) {
                if (!stop->isVisible())
                    break;
                stop->setFocus(Qt::TabFocusReason);
                const QString outcome = Outcome(key, modifiers);
                const QString line = name + QLatin1Char(' ') + QLatin1String(label) + QLatin1Char(' ');
                (outcome.isEmpty() ? Silent : Reach) << line + (outcome.isEmpty() ? QStringLiteral("did nothing and said nothing") : outcome);
            }
        }
    }

    QStringList Reach, Silent;
};

TEST_F(KeySweepRefusedKeys, KeysWithoutACommandHereOpenAMenuOrSayWhyNot)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    // One node of each kind, its page's Tab stops and the tree on it.
    QSet<QWidget*> pages;
    for (QTreeWidgetItem* node : Nodes()) {
        ClickNode(node);
        QWidget* page = Form->MainPageControl()->ActivePage();
        if (pages.contains(page))
            continue;
        pages.insert(page);
        const QString where = node->text(0);
        Tree()->setFocus(Qt::TabFocusReason);
        const QString inTree = Outcome(Qt::Key_W, Qt::ControlModifier);
        (inTree.isEmpty() ? Silent : Reach) << where + QStringLiteral(" (tree) Ctrl+W ") + inTree;
        SweepTabStops(where);
    }

    // The element grid with nothing copied: its paste says why it does nothing.
    controls::TDBGridQD* grid = FirstElementGrid();
    ASSERT_NE(grid, nullptr);
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentIndex(grid->model()->index(0, 0));
    const QString paste = Outcome(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(paste.contains(QStringLiteral("kein Bauteil kopiert"))) << paste.toStdString();
    Reach << QStringLiteral("Bauteile, nichts kopiert: Ctrl+V ") + paste;

    std::cout << "[ sweep    ] keys without a command pressed on " << pages.size() << " kinds of page:\n  "
              << Reach.join(QStringLiteral("\n  ")).toStdString() << std::endl;
    EXPECT_TRUE(Silent.isEmpty()) << Silent.join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

class KeySweepCalcKeys : public TKeySweepFixture {
protected:
    // The variant's node and, below it, the first node that shows the radiator page.
    std::pair<QTreeWidgetItem*, QTreeWidgetItem*> VariantAndRadiatorNode(calc::TModelVirBuilding* variant)
    {
        Form->TreeFrame()->SelectObject(variant);
        QTreeWidgetItem* building = Tree()->currentItem();
        QTreeWidgetItem* radiator = nullptr;
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            for (int i = 0; i < item->childCount() && !radiator; ++i) {
                QTreeWidgetItem* child = item->child(i);
                if (mainwindow::TreeNodeObject(child).As<mainwindow::TTreeItemRadiator>())
                    radiator = child;
                walk(child);
            }
        };
        if (building)
            walk(building);
        return {building, radiator};
    }
};

// F9 where a value is being typed calculates what the page shows: the typed value is taken first,
// as leaving the field would take it, a name being typed in the tree included.
TEST_F(KeySweepCalcKeys, F9TakesTheValueBeingTypedBeforeItCalculates)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    auto [buildingNode, radiatorNode] = VariantAndRadiatorNode(variant);
    ASSERT_NE(buildingNode, nullptr);
    ASSERT_NE(radiatorNode, nullptr);

    // A length typed into the radiator's size list, then F9 with the focus still in it.
    ClickNode(radiatorNode);
    auto* length = Form->MainPageControl()->ActivePage()->findChild<QComboBox*>(QStringLiteral("CmBLaenge"));
    ASSERT_NE(length, nullptr);
    ASSERT_TRUE(length->isEditable());
    const auto* group = mainwindow::TreeNodeObject(radiatorNode).As<mainwindow::TTreeItemRadiator>();
    auto* radiator = group->List->Item<calc::TModelVirRadiator>(group->FirstIndex);
    ASSERT_NE(radiator, nullptr);
    QString other;
    for (int i = 0; i < length->count() && other.isEmpty(); ++i)
        if (length->itemText(i).toInt() != radiator->Breite)
            other = length->itemText(i);
    ASSERT_FALSE(other.isEmpty());
    length->setFocus(Qt::TabFocusReason);
    length->lineEdit()->selectAll();
    QTest::keyClicks(length->lineEdit(), other);
    QTest::keyClick(length->lineEdit(), Qt::Key_F9);
    QApplication::processEvents();
    EXPECT_EQ(radiator->Breite, other.toInt()) << "F9 calculated without the length typed";
    EXPECT_EQ(length->currentText(), other);

    // A new name being typed in the tree, then F9.
    ClickNode(buildingNode);
    Tree()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Tree(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(Focused());
    ASSERT_NE(editor, nullptr) << "F2 opened no name editor";
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Variante neu"));
    Form->ShowStatusText(QString());
    QTest::keyClick(editor, Qt::Key_F9);
    QApplication::processEvents();
    EXPECT_EQ(variant->Name, QStringLiteral("Variante neu")) << "F9 left the name typed behind";
    EXPECT_TRUE(Tree()->hasFocus());
}

} // namespace
