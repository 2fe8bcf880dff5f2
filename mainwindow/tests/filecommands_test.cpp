/*
 * Drives the main window's File commands (new, open, save as, convert, exit) from menu click to
 * result and checks what is left in the window, in the loaded project and on disk. A test queues
 * its file choice in FileDialogs.Answers before it triggers the command; the dialogs asked for and
 * the messages shown are then read from the two Requests lists. Success is seen in
 * calc::CurrentProject(), the tree and the title. Refusal is seen in a message, in an unchanged
 * project pointer and in the files that were not touched. The later tests add what a shared folder
 * brings: leftover journals, pipes, other windows' open files and missing permissions.
 */
#include "MainFilesTestSupport.h"
#include "FileSizeLimit.h"
#include "OrdinaryAccount.h"
#include "RestoreOnExit.h"
#include "StaleJournal.h"

#include "QNSettings.h"

#include "CalcEnvironment.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QLockFile>
#include <QMimeData>
#include <QProgressBar>
#include <QTreeWidgetItemIterator>
#include <QPushButton>
#include <QSqlQuery>

#include <cstdio>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace mainwindow;
using maintest::Child;
using maintest::TMainFixture;
using maintest::TRecordingPage;

namespace {

// Adds nothing to the shared fixture and only gives these tests their suite name. The window, the
// dialog lists and the temporary folder they use are therefore set up and kept outside this class.
class MainFiles : public maintest::TMainFilesFixture {};
using maintest::TOtherProcessLock;

// Makes a project, closes the window with it and opens the file in a second window. Since the
// project is gone from memory in between, an equal tree can only have come from the file.
TEST_F(MainFiles, NewProjectClosedAndOpenedAgainShowsTheSameTree)
{
    StartForm();
    const QString file = ProjectPath(QStringLiteral("Neubau.virelto"));
    FileDialogs.Answers << file;
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileNew1"));

    // Asserted, not just expected, because the next lines index into the list.
    ASSERT_EQ(FileDialogs.Requests.size(), 1);
    EXPECT_TRUE(FileDialogs.Requests[0].Save);
    EXPECT_EQ(FileDialogs.Requests[0].Title, environment::GetText(5587));
    EXPECT_EQ(FileDialogs.Requests[0].FileName, ProjectPath(environment::GetText(3623) + QStringLiteral(".virelto")));
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Neubau.virelto"));
    EXPECT_TRUE(Form->IsWorkAreaShown());
    // Kept for the comparison after the reopening. The root takes its name from the chosen file
    // name without the extension: Neubau.virelto gives Neubau.
    const QStringList before = TreeLines();
    EXPECT_EQ(before, QStringList{QStringLiteral("Neubau [3]")});

    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileExit1"));
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(calc::CurrentProject(), nullptr);

    StartForm();
    // The second window must start with an empty tree, otherwise the comparison with the first
    // one's lines would prove nothing about the file.
    EXPECT_TRUE(TreeLines().isEmpty());
    FileDialogs.Answers << file;
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileOpen1"));
    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(TreeLines(), before);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Neubau.virelto"));
    EXPECT_EQ(ActiveTabName(), QStringLiteral("tabAntragsteller"));
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
}

// The name is kept by Return (the focus stays in the tree) and by Tab or Shift+Tab, which go on
// through the window as from any field instead of opening a node's name again.
TEST_F(MainFiles, NewProjectOpensTheRootForItsNameOnceRenamingIsBound)
{
    // The rename handler has to be set before the first New command, since the root is opened for
    // its name only when renaming is bound. The handler here just records the text given for a
    // project node and leaves the project object alone.
    StartForm();
    QString renamed;
    Form->TreeFrame()->SetRenameHandler([&renamed](TTreeNode* node, const QString& text) {
        if (node->Object().As<calc::TModelVirProject>())
            renamed = text;
    });
    QTreeWidget* tree = Form->TreeFrame()->TreeView1();
    // An item view's editors are children of its viewport. A closed one is hidden first and
    // deleted later from the event loop, so a hidden line edit does not count as an open editor.
    auto openEditor = [tree]() -> QLineEdit* {
        for (QLineEdit* line : tree->viewport()->findChildren<QLineEdit*>())
            if (line->isVisible())
                return line;
        return nullptr;
    };
    // Qt reports Shift+Tab as Key_Backtab with the shift modifier, not as Key_Tab, so the third
    // row has a key of its own.
    const struct {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        bool StaysInTree;
    } cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, true},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, false},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The counter goes up here, so the file name in the next line has the same number: round
        // one types "Villa Kunterbunt 1" for Namenlos1.virelto. With a new text in each round, a
        // handler that is not called leaves the last round's text in renamed and the comparison
        // fails.
        const QString typed = QStringLiteral("Villa Kunterbunt %1").arg(++n);
        FileDialogs.Answers << ProjectPath(QStringLiteral("Namenlos%1.virelto").arg(n));
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // focus checks below depend on this wait.
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        Form->Command(QStringLiteral("FileNew1"))->trigger(); // as its access keys do
        QLineEdit* editor = openEditor();
        ASSERT_NE(editor, nullptr) << c.Name;
        EXPECT_EQ(editor->text(), QStringLiteral("Namenlos%1").arg(n)) << c.Name;
        // The editor starts with the name taken from the file; selecting it makes the typed text
        // replace it instead of being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, c.Key, c.Modifiers);
        QApplication::processEvents(); // the view commits the editor's text by a queued call
        EXPECT_EQ(Form->TreeFrame()->RootNode()->text(0), typed) << c.Name;
        EXPECT_EQ(renamed, typed) << c.Name;
        EXPECT_EQ(openEditor(), nullptr) << c.Name << " left a name open";
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << c.Name;
        // The tree counts as focused when the focus is on the tree itself or on a widget inside
        // it.
        EXPECT_EQ(focus == tree || tree->isAncestorOf(focus), c.StaysInTree)
            << c.Name << ": the focus is on " << (focus ? focus->objectName().toStdString() : std::string("nothing"));
    }
}

// A project opened from the start page: the keys go to the tree with its project node, not to the
// first field of the project page (Down there changed the salutation unseen). So also for a project
// opened over another one or the example house, not to the logo the emptied pages passed the focus to
// (Enter there opens a web page).
TEST_F(MainFiles, AProjectOpenedFromTheStartPageGivesTheKeysToTheTree)
{
    // Two files, so that the second round opens a different project over the first one and not the
    // same file again.
    const QString file = MakeProjectFile(QStringLiteral("Offen"), {{1}});
    const QString other = MakeProjectFile(QStringLiteral("Anderes"), {{1, 1}});
    StartForm();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QTreeWidget* tree = Form->TreeFrame()->TreeView1();
    const struct {
        const char* Name;
        const char* Command;
        QString Answer; // the file chosen, none for the example house
    } cases[] = {{"start page", "FileOpen1", file}, {"over a project", "FileOpen1", other}, {"example house", "mbExample", {}}};
    for (const auto& c : cases) {
        // From the second round on, the focus is first moved out of the tree. Left where the round
        // before put it, it would satisfy the check below even if the command did nothing about
        // the focus.
        if (calc::CurrentProject())
            Form->MainPageControl()->TabBar()->setFocus(Qt::OtherFocusReason); // as on a page
        // The example house is opened without a file dialog, so no answer is queued for it; one
        // left in the list could be taken by a later dialog.
        if (!c.Answer.isEmpty())
            FileDialogs.Answers << c.Answer;
        Form->Command(QString::fromLatin1(c.Command))->trigger(); // as Ctrl+O or its access keys do
        ASSERT_NE(calc::CurrentProject(), nullptr) << c.Name;
        // Lets focus changes that wait in the event queue take place before the focus is read.
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << c.Name;
        EXPECT_TRUE(focus == tree || tree->isAncestorOf(focus)) << c.Name << ": the focus is on " << focus->objectName().toStdString();
        ASSERT_NE(tree->currentItem(), nullptr) << c.Name;
        EXPECT_EQ(tree->currentItem(), Form->TreeFrame()->RootNode()) << c.Name;
    }
    // The last round has to have opened the example house. The focus checks alone would also pass
    // with the second round's project still open.
    EXPECT_TRUE(calc::CurrentProject()->GetFileName().endsWith(QStringLiteral("Beispielhaus.virelto")));
}

// The project is compared by its address: the same object must still be current and still be the
// one behind the root node, so the command may not close it before the user has chosen a file.
TEST_F(MainFiles, CancelledNewKeepsTheOpenProject)
{
    const QString file = MakeProjectFile(QStringLiteral("Bleibt"), {{1}});
    StartForm();
    Form->OpenProject(file);
    calc::TModelVirProject* open = calc::CurrentProject();
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileNew1")); // no answer: cancelled
    EXPECT_EQ(calc::CurrentProject(), open);
    EXPECT_EQ(Form->TreeFrame()->RootNode()->Model, open);
}

TEST_F(MainFiles, AFileThatIsNoProjectIsRefusedWithAMessageAndTheOpenProjectStays)
{
    const QString good = MakeProjectFile(QStringLiteral("Gut"), {{1, 1}});
    // The bytes of a real project, from which the damaged case below cuts its first 2048.
    QByteArray project = ReadAll(good);
    struct TCase {
        const char* Name;
        QByteArray Bytes;
    };
    // SQLite takes an empty file for a valid, empty database, so a refusal of the second case
    // cannot rest on an error when the file is opened.
    const TCase cases[] = {
        {"text.virelto", QByteArray("Das ist kein Projekt.\n")},
        {"leer.virelto", QByteArray()},
        {"kaputt.virelto", project.left(2048)}, // a database header, then nothing that fits
    };
    StartForm();
    Form->OpenProject(good);
    calc::TModelVirProject* open = calc::CurrentProject();
    const QStringList tree = TreeLines();
    for (const TCase& c : cases) {
        const QString bad = ProjectPath(QString::fromLatin1(c.Name));
        Write(bad, c.Bytes);
        // Cleared in each round, so that the message expected below belongs to this file and not
        // to the one before.
        Dialogs.Requests.clear();
        FileDialogs.Answers << bad;
        ClickMenu(QStringLiteral("File1"), QStringLiteral("FileOpen1"));
        EXPECT_FALSE(Dialogs.Requests.isEmpty()) << c.Name;
        // Being refused, the new file may not cost the user the old project: the same object is
        // current, its database is still open, and tree and title still show it.
        EXPECT_EQ(calc::CurrentProject(), open) << c.Name;
        EXPECT_TRUE(open->IsOpen()) << c.Name;
        EXPECT_EQ(TreeLines(), tree) << c.Name;
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("Gut.virelto")) << c.Name;
        EXPECT_EQ(ReadAll(bad), c.Bytes) << c.Name << ": the refused file stays untouched";
    }
    // Without an open project the refusal leaves the start page.
    Form->acStartPageExecute();
    // The messages of the loop are dropped, and the text file written in its first round is used
    // again, this time with no project to fall back on.
    Dialogs.Requests.clear();
    Form->OpenProject(ProjectPath(QStringLiteral("text.virelto")));
    EXPECT_TRUE(DialogShown(environment::GetText(calc::txtNotAProject)));
    EXPECT_EQ(calc::CurrentProject(), nullptr);
    EXPECT_FALSE(Form->IsWorkAreaShown());
}

TEST_F(MainFiles, SaveAsCopiesWithThePendingEditAndOpensTheCopy)
{
    const QString file = MakeProjectFile(QStringLiteral("Original"), {{1}});
    // The page is installed before StartForm, but used only after it. The result is a reference to
    // a pointer, so the test reads whichever page the pointer holds by then.
    TRecordingPage*& circuitPage = InstallPage(TPageSlot::Circuit);
    StartForm();
    Form->OpenProject(file);
    // Taken after the project is open, so that a change seen at the end comes from the command and
    // not from the opening.
    const QByteArray originalBytes = ReadAll(file);
    // A half-typed building name that the page posts when asked to.
    circuitPage->OnCommit = [] {
        // The page may be asked for its edits more than once. The comparison makes a second call
        // do nothing, so the building is saved once.
        auto* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
        if (building->Name != QStringLiteral("Umbenannt")) {
            building->Name = QStringLiteral("Umbenannt");
            EXPECT_TRUE(building->Save(true));
        }
    };
    const QString copy = ProjectPath(QStringLiteral("Kopie.virelto"));
    // The name is already taken when it is chosen, and the file there is to be replaced. Its plain
    // text cannot be mistaken for the copy, which starts with SQLite's file header.
    Write(copy, QByteArray("eine alte Datei, die ersetzt wird"));
    FileDialogs.Answers << copy;
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileSaveAs1"));

    ASSERT_EQ(FileDialogs.Requests.size(), 1);
    EXPECT_EQ(FileDialogs.Requests[0].Title, environment::GetText(5590));
    // The dialog is offered the bare project name, without folder and extension, unlike the one
    // for a new project, which gets a whole path.
    EXPECT_EQ(FileDialogs.Requests[0].FileName, QStringLiteral("Original"));
    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), copy);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Kopie.virelto"));
    // The tree shows the posted edit.
    EXPECT_EQ(Form->TreeFrame()->RootNode()->child(0)->text(0), QStringLiteral("Umbenannt"));
    EXPECT_TRUE(ReadAll(copy).startsWith("SQLite format 3"));
    EXPECT_FALSE(QFileInfo::exists(ProjectPath(QStringLiteral(".Kopie.virelto.part"))));
    EXPECT_NE(ReadAll(file), originalBytes) << "the edit was written to the original before the copy";
}

// Save As has to move the loaded project to the new file instead of closing it and reading the
// copy. Pointers to the project and its building, taken before the command, must therefore stay
// valid and be the ones in use after it.
TEST_F(MainFiles, SaveAsGoesOnWithTheLoadedObjectsAndWritesToTheCopy)
{
    const QString file = MakeProjectFile(QStringLiteral("Vorher"), {{2, 1}});
    StartForm();
    Form->OpenProject(file);
    calc::TModelVirProject* open = calc::CurrentProject();
    auto* building = open->Buildings.Item<calc::TModelVirBuilding>(0);
    const QStringList tree = TreeLines();
    const QString copy = ProjectPath(QStringLiteral("Nachher.virelto"));
    FileDialogs.Answers << copy;
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileSaveAs1"));

    // The objects were not read again: the project and its building are the ones loaded before.
    ASSERT_EQ(calc::CurrentProject(), open);
    EXPECT_EQ(open->Buildings.Item<calc::TModelVirBuilding>(0), building);
    EXPECT_EQ(open->GetFileName(), copy);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Nachher.virelto"));
    // The first line, the project's own, is left out of the comparison; all lines below it have to
    // be the same.
    EXPECT_EQ(TreeLines().mid(1), tree.mid(1));
    // An edit after it goes to the copy only.
    const QByteArray original = ReadAll(file);
    // The original is read just before this edit and again after it. Equal bytes show that the
    // save did not go through a connection still bound to the old file.
    building->Name = QStringLiteral("Neu benannt");
    ASSERT_TRUE(building->Save(true));
    EXPECT_EQ(ReadAll(file), original);
    // Asked through the project's own connection, so this shows that the edit has reached the
    // database the project now works on. A count gives a row even for no match, so next() fails
    // only if the query does.
    QSqlQuery q(open->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from Gebaeude where KurzBezeichnung = 'Neu benannt'")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
}

TEST_F(MainFiles, SaveAsLeavesTreeAndPageAsTheOpenOfTheProjectDid)
{
    // The tree keeps its nodes through Save As: whatever the user opened or selected before, it
    // shows afterwards as an open leaves it, the project's node selected and shown in its page.
    const QString file = MakeProjectFile(QStringLiteral("Stand"), {{2, 1}, {1}});
    TRecordingPage*& projectPage = InstallPage(TPageSlot::Project);
    StartForm();
    QTreeWidget* tree = Form->TreeFrame()->TreeView1();
    // Every node with its opened state, and the selected node.
    const auto state = [tree] {
        QStringList lines;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            int depth = 0;
            for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
                ++depth;
            lines << QString(depth * 2, QLatin1Char(' ')) + (*it)->text(0) + ((*it)->isExpanded() ? " +" : "");
        }
        lines << QStringLiteral("selected: ") + (tree->currentItem() ? tree->currentItem()->text(0) : QString());
        return lines;
    };
    // A name being typed is in the editor and not yet in the node, so state() cannot see it; this
    // asks for the open editor itself.
    const auto typing = [tree] {
        for (const QLineEdit* editor : tree->viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible())
                return true;
        return false;
    };
    struct TCase {
        const char* Name;
        std::function<void(TTreeNode* root)> Before;
    };
    // Before runs on a freshly opened project. The node paths need a first building with two
    // circuits, the first holding a room and the second a room with at least two children.
    const TCase cases[] = {
        {"the project's node selected", [](TTreeNode*) {}},
        {"a room opened and selected",
         [this](TTreeNode* root) {
             TTreeNode* room = Child(Child(Child(root, 0), 0), 0);
             ClickNode(room);
             room->setExpanded(true);
         }},
        {"a radiator group selected, its room opened, a circuit closed",
         [this](TTreeNode* root) {
             TTreeNode* circuit = Child(Child(root, 0), 1);
             // The selected node lies in the second circuit and the closed one is the first, so
             // closing it does not hide the selection.
             ClickNode(Child(Child(circuit, 0), 1));
             Child(Child(root, 0), 0)->setExpanded(false);
         }},
        {"the project's name being typed",
         [this](TTreeNode* root) {
             // This handler writes to the project, so a half-typed name that the command took over
             // would show in the project's Name, which is expected to stay "Stand". Nothing in the
             // test takes the handler away again, which is why it belongs in the last case.
             Form->TreeFrame()->SetRenameHandler([](TTreeNode* node, const QString& text) {
                 if (auto* project = node->Object().As<calc::TModelVirProject>())
                     project->Name = text;
             });
             Form->TreeFrame()->EditNode(root);
             auto* editor = Form->TreeFrame()->TreeView1()->viewport()->findChild<QLineEdit*>();
             // Leaves only this lambda when it fails, not the test; the check after Before then
             // fails too, because no name is being typed.
             ASSERT_NE(editor, nullptr);
             QTest::keyClicks(editor, QStringLiteral(" neu"));
         }},
    };
    int n = 0;
    for (const TCase& c : cases) {
        // The current project is the last round's copy by now, so each round goes back to the
        // original file to start from the same tree.
        Form->OpenProject(file);
        ASSERT_NE(calc::CurrentProject(), nullptr) << c.Name;
        const QStringList opened = state();
        ASSERT_EQ(opened.last(), QStringLiteral("selected: Stand"));
        c.Before(Form->TreeFrame()->RootNode());
        // Guards the test itself: a case that changed nothing would pass the comparison with
        // opened without showing anything. The first case changes nothing on purpose and is let
        // through, as n is still 0 there.
        if (n > 0) {
            ASSERT_TRUE(state() != opened || typing()) << c.Name << ": the case changes the tree";
        }
        const QString copy = ProjectPath(QStringLiteral("Stand %1.virelto").arg(++n));
        FileDialogs.Answers << copy;
        ClickMenu(QStringLiteral("File1"), QStringLiteral("FileSaveAs1"));
        ASSERT_EQ(calc::CurrentProject()->GetFileName(), copy) << c.Name;
        EXPECT_EQ(state(), opened) << c.Name;
        EXPECT_EQ(calc::CurrentProject()->Name, QStringLiteral("Stand")) << c.Name;
        EXPECT_FALSE(typing()) << c.Name;
        EXPECT_EQ(Form->windowTitle(), QFileInfo(copy).fileName()) << c.Name;
        EXPECT_EQ(ActiveTabName(), QStringLiteral("tabAntragsteller")) << c.Name;
        ASSERT_NE(projectPage, nullptr);
        ASSERT_FALSE(projectPage->Shown.empty());
        // The last thing shown in the page must be the project, even if a room or a radiator group
        // was shown before the command.
        EXPECT_EQ(projectPage->Shown.back().Model, calc::CurrentProject()) << c.Name;
    }
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
}

TEST_F(MainFiles, SaveAsNeverTakesOverAJournalLeftAtTheNewName)
{
    const QString file = MakeProjectFile(QStringLiteral("Quelle"), {{3, 2}});
    StartForm();
    Form->OpenProject(file);
    const int rooms = calc::CurrentProject()->Rooms.Count();
    const QString copy = ProjectPath(QStringLiteral("Ziel.virelto"));
    // SQLite plays a hot journal found beside a database back into it when the database is next
    // opened. Left at the new name, this one would write another database's pages into the fresh
    // copy.
    ASSERT_TRUE(testsupport::WriteForeignHotJournal(Temp.path(), copy + QStringLiteral("-journal")));
    FileDialogs.Answers << copy;
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileSaveAs1"));
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("-journal")));
    // The project is closed first, so that the copy is opened and read from disk, where a journal
    // beside it would take effect.
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileExit1"));

    // The copy opens whole, with every room.
    StartForm();
    Form->OpenProject(copy);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), copy);
    EXPECT_EQ(calc::CurrentProject()->Rooms.Count(), rooms);
    QSqlQuery q(calc::CurrentProject()->Database());
    // SQLite answers with the single row "ok" if it finds the file's structure whole. The room
    // count above covers the content, which this check does not judge.
    ASSERT_TRUE(q.exec(QStringLiteral("pragma integrity_check")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok"));
}

TEST_F(MainFiles, SaveAsIsRefusedWhenALeftoverAtTheNewNameCannotBeRemoved)
{
    const QString file = MakeProjectFile(QStringLiteral("Bleibt offen"), {{1}});
    StartForm();
    Form->OpenProject(file);
    calc::TModelVirProject* open = calc::CurrentProject();
    const QString copy = ProjectPath(QStringLiteral("Versperrt.virelto"));
    // A folder with something in it stands where the journal would be: it can be removed neither
    // as a file nor as an empty folder, so the leftover stays and the command has to give up.
    ASSERT_TRUE(QDir().mkpath(copy + QStringLiteral("-journal/inhalt")));
    FileDialogs.Answers << copy;
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileSaveAs1"));
    EXPECT_TRUE(DialogShown(copy + QStringLiteral("-journal")));
    // The refusal has to come before anything appears at the new name, since a copy beside a
    // foreign journal is what the command must not leave.
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(calc::CurrentProject(), open);
    EXPECT_EQ(open->GetFileName(), file);
    EXPECT_TRUE(open->IsOpen());
}

// Another program takes the new name while the copy is made: its file stays, and the window
// stays on its project instead of going over to a file that is not its copy.
TEST_F(MainFiles, SaveAsNeverReplacesAFileAnotherProgramPutAtTheNameMeanwhile)
{
    const QString file = MakeProjectFile(QStringLiteral("Eigenes"), {{1}});
    TRecordingPage*& circuitPage = InstallPage(TPageSlot::Circuit);
    StartForm();
    Form->OpenProject(file);
    calc::TModelVirProject* open = calc::CurrentProject();
    const QString copy = ProjectPath(QStringLiteral("Gemeinsam.virelto"));
    // The pending edits are taken while the command runs: the other program's file appears then.
    bool taken = false;
    circuitPage->OnCommit = [&] {
        // Writes on the first call only. If the command replaced the file and then asked for edits
        // again, a second write would put the expected bytes back and hide the loss.
        if (!std::exchange(taken, true))
            Write(copy, QByteArray("die Kopie des anderen Programms"));
    };
    FileDialogs.Answers << copy;
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileSaveAs1"));

    ASSERT_TRUE(taken);
    // A file that was there when the user chose the name is replaced, as in
    // SaveAsCopiesWithThePendingEditAndOpensTheCopy. This one came after the choice, so nobody has
    // agreed to lose it.
    EXPECT_TRUE(DialogShown(environment::FormatText(environment::GetText(9711), copy, {}, {})));
    EXPECT_EQ(ReadAll(copy), QByteArray("die Kopie des anderen Programms"));
    EXPECT_EQ(calc::CurrentProject(), open);
    EXPECT_EQ(open->GetFileName(), file);
    EXPECT_TRUE(open->Save(true)) << "the open project is written as before";
    EXPECT_TRUE(HiddenFiles().isEmpty()) << HiddenFiles().join(u' ').toStdString();
}

// A copy killed midway leaves its hidden working file and journal (the whole project's rows) in the
// folder: the next Save As into that folder removes them, but never the working file of a copy
// that is still being made.
TEST_F(MainFiles, SaveAsRemovesWhatKilledCopiesLeftInTheFolder)
{
    const QString file = MakeProjectFile(QStringLiteral("Aufgeraeumt"), {{1}});
    StartForm();
    Form->OpenProject(file);
    // This working file has no lock beside it, so no running copy claims it. Its journal has to go
    // with it.
    const QString dead = ProjectPath(QStringLiteral(".copy-1f2e3d"));
    Write(dead, QByteArray("SQLite format 3"));
    Write(dead + QStringLiteral("-journal"), QByteArray("Seiten"));
    const QString live = ProjectPath(QStringLiteral(".copy-4c5b6a"));
    // The lock is what sets a copy in progress apart from a dead one. It is held until the end of
    // the test, so the command meets it taken.
    QLockFile liveLock(live + QStringLiteral(".lock"));
    ASSERT_TRUE(liveLock.tryLock(0));
    Write(live, QByteArray("wird gerade geschrieben"));
    FileDialogs.Answers << ProjectPath(QStringLiteral("Neu.virelto"));
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileSaveAs1"));

    EXPECT_TRUE(Dialogs.Requests.isEmpty());
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), ProjectPath(QStringLiteral("Neu.virelto")));
    // The pair of the running copy is all that may be left, which also means that the command has
    // cleared away its own working file and lock.
    EXPECT_EQ(HiddenFiles(), (QStringList{QStringLiteral(".copy-4c5b6a"), QStringLiteral(".copy-4c5b6a.lock")}));
}

// A pipe put at a companion's name: the commands refuse the name with a message instead of waiting
// for ever on it, and leave it.
TEST_F(MainFiles, APipeAtACompanionsNameIsRefusedAndNeverWaitedOn)
{
    const QString file = MakeProjectFile(QStringLiteral("Offen"), {{1}});
    StartForm();
    Form->OpenProject(file);
    calc::TModelVirProject* open = calc::CurrentProject();
    // Target is the name the command would create, not always the one chosen: for ConvertDB the
    // user picks Alt.mdb and the result would be Alt.virelto. Pipe is a companion of that target.
    struct TCase {
        const char* Command;
        QString Target;
        QString Pipe;
    };
    const QString old = ProjectPath(QStringLiteral("Alt.mdb"));
    ASSERT_TRUE(QFile::copy(file, old));
    const QString saved = ProjectPath(QStringLiteral("Kopie.virelto"));
    const QString converted = ProjectPath(QStringLiteral("Alt.virelto"));
    for (const TCase& c : {TCase{"FileSaveAs1", saved, saved + QStringLiteral("-shm")},
                           TCase{"ConvertDB", converted, converted + QStringLiteral("-journal")}}) {
        SCOPED_TRACE(c.Command);
        ASSERT_EQ(::mkfifo(QFile::encodeName(c.Pipe).constData(), 0600), 0);
        // Held open for writing, so that a read open returns at once instead of waiting for a writer.
        const int writer = ::open(QFile::encodeName(c.Pipe).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        Dialogs.Requests.clear();
        FileDialogs.Answers << (c.Target == saved ? saved : old);
        ClickMenu(QStringLiteral("File1"), QString::fromLatin1(c.Command));
        ::close(writer);
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        EXPECT_TRUE(DialogShown(c.Pipe)) << Dialogs.Requests[0].Msg.toStdString();
        EXPECT_TRUE(DialogShown(QStringLiteral("keine gewöhnliche Datei"))) << Dialogs.Requests[0].Msg.toStdString();
        // The pipe is not the program's to remove, and no file may have been made beside it.
        EXPECT_TRUE(QFileInfo(c.Pipe).exists());
        EXPECT_FALSE(QFileInfo::exists(c.Target));
        EXPECT_EQ(calc::CurrentProject(), open);
    }
    EXPECT_TRUE(QFileInfo::exists(old));
}

TEST_F(MainFiles, SaveAsUnderTheOwnNameDoesNothing)
{
    const QString file = MakeProjectFile(QStringLiteral("Selbst"), {{1}});
    StartForm();
    Form->OpenProject(file);
    calc::TModelVirProject* open = calc::CurrentProject();
    // The name matches the open file only once the blanks around it are cut off. Taken as a
    // different name, it would lead to copying the project onto itself.
    FileDialogs.Answers << QStringLiteral("  ") + file + QStringLiteral(" ");
    Form->FileSaveAs1Execute();
    EXPECT_EQ(calc::CurrentProject(), open);
    EXPECT_EQ(Form->TreeFrame()->RootNode()->Model, open);
}

} // namespace

namespace {

// The test folder and a folder in it opened to the ordinary account of TOrdinaryAccount.
QString SharedFolder(const QTemporaryDir& temp, const QString& name, mode_t mode)
{
    ::chmod(QFile::encodeName(temp.path()).constData(), 0755);
    // QTemporaryDir makes its folder for the owner alone, so the chmod above has to come first:
    // without it another account could not reach anything inside, whatever mode the inner folder
    // has.
    const QString folder = temp.filePath(name);
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), mode);
    // The mode is set by a chmod of its own because mkpath creates folders under the process's
    // umask, which could take away the write permission for others that 0777 asks for.
    return folder;
}

} // namespace

// A file another window of the program (or another instance) has open, even while it writes
// nothing, is neither moved, nor replaced, nor opened a second time.
TEST_F(MainFiles, AFileAnotherWindowHasOpenIsNeitherMovedNorReplacedNorOpenedAgain)
{
    const QString own = MakeProjectFile(QStringLiteral("Eigenes"), {{1}});
    const QString elsewhere = MakeProjectFile(QStringLiteral("Anderswo"), {{1}});
    const QString old = ProjectPath(QStringLiteral("Alt.mdb"));
    // Renamed and not copied, so that Alt.virelto, the name ConvertDB would move the file to, is
    // free and cannot itself be the reason for a refusal.
    ASSERT_TRUE(QFile::rename(MakeProjectFile(QStringLiteral("Alt"), {{1}}), old));
    StartForm();
    Form->OpenProject(own);
    calc::TModelVirProject* open = calc::CurrentProject();
    ASSERT_NE(open, nullptr);
    // The other window: its projects are open and idle.
    calc::TModelVirProject otherWindow(elsewhere);
    // Further project objects in the same process stand for the other window. They are declared in
    // the test's own scope and so keep their databases open until all commands have run.
    otherWindow.OpenDatabase();
    ASSERT_TRUE(otherWindow.IsOpen());
    calc::TModelVirProject otherWindowOld(old);
    otherWindowOld.OpenDatabase();
    ASSERT_TRUE(otherWindowOld.IsOpen());
    // Read after the other window has opened the file, so that the comparison at the end covers
    // the commands only.
    const QByteArray elsewhereBytes = ReadAll(elsewhere);

    struct TCase {
        const char* Command;
        QString Chosen;
        QString Told;
    };
    for (const TCase& c : {TCase{"ConvertDB", old, QStringLiteral("in einem anderen Fenster oder Programm geöffnet")},
                           TCase{"FileSaveAs1", elsewhere, environment::FormatText(environment::GetText(9715), elsewhere, {}, {})},
                           TCase{"FileOpen1", elsewhere, environment::GetText(6223)}}) {
        SCOPED_TRACE(c.Command);
        Dialogs.Requests.clear();
        FileDialogs.Answers << c.Chosen;
        ClickMenu(QStringLiteral("File1"), QString::fromLatin1(c.Command));
        // Exactly one message: the user is told the cause once, with no second one following from
        // it.
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(c.Told)) << Dialogs.Requests[0].Msg.toStdString();
        EXPECT_EQ(calc::CurrentProject(), open);
        EXPECT_EQ(open->GetFileName(), own);
    }
    EXPECT_TRUE(QFileInfo::exists(old));
    EXPECT_FALSE(QFileInfo::exists(ProjectPath(QStringLiteral("Alt.virelto"))));
    EXPECT_EQ(ReadAll(elsewhere), elsewhereBytes);
    EXPECT_TRUE(HiddenFiles().isEmpty()) << HiddenFiles().join(u' ').toStdString();
}

// What keeps a command from its work is told as it is: a project the account may not write or read,
// a folder it may not write, a folder on the path it may not search, a full disk.
TEST_F(MainFiles, FileCommandsNameTheRealCauseOfAFileTheyCannotUse)
{
    const QString own = MakeProjectFile(QStringLiteral("Eigenes"), {{1}});
    const QString shared = SharedFolder(Temp, QStringLiteral("Gemeinsam"), 0777);
    // Each obstacle is a mode that works against an account other than the owner: 0644 lets it
    // read but not write, 0600 does neither, a folder with 0755 can be entered but takes no new
    // file, and one with 0700 cannot even be passed through.
    const QString notWritable = shared + QStringLiteral("/Fremd.virelto");
    ASSERT_TRUE(QFile::copy(own, notWritable));
    ::chmod(QFile::encodeName(notWritable).constData(), 0644);
    const QString notReadable = shared + QStringLiteral("/Geheim.virelto");
    ASSERT_TRUE(QFile::copy(own, notReadable));
    ::chmod(QFile::encodeName(notReadable).constData(), 0600);
    const QString readOnlyFolder = SharedFolder(Temp, QStringLiteral("Nur lesen"), 0755);
    const QString closedFolder = SharedFolder(Temp, QStringLiteral("Verschlossen"), 0700);
    // The inner folder does exist, but the account cannot find that out. The message must
    // therefore speak of a place out of reach and not judge what is there.
    QDir().mkpath(closedFolder + QStringLiteral("/innen"));
    ::chmod(QFile::encodeName(Temp.filePath(QStringLiteral("Projekte"))).constData(), 0777);
    ::chmod(QFile::encodeName(own).constData(), 0666);
    StartForm();
    // The project's file and folder were opened to all accounts above, so that the open project
    // does not become the obstacle while the commands run under the other account. SQLite also
    // needs the folder writable for its journal.
    Form->OpenProject(own);
    calc::TModelVirProject* open = calc::CurrentProject();
    ASSERT_NE(open, nullptr);

    // Cause has to appear in a message and Wrong must not: it is the explanation that would send
    // the user looking in the wrong place, such as a file in use when only a permission is
    // missing.
    struct TCase {
        const char* Command;
        QString Chosen;
        bool FullDisk;
        QString Cause;
        QString Wrong;
    };
    for (const TCase& c :
         {TCase{"FileOpen1", notWritable, false, QStringLiteral("schreibgeschützt"), environment::GetText(6223)},
          TCase{"FileOpen1", notReadable, false, QStringLiteral("keine Leseberechtigung"), environment::GetText(6223)},
          TCase{"FileSaveAs1", readOnlyFolder + QStringLiteral("/Kopie.virelto"), false,
                QStringLiteral("keine Schreibberechtigung"), QStringLiteral("Arbeitsdatei")},
          TCase{"FileSaveAs1", closedFolder + QStringLiteral("/innen/Kopie.virelto"), false,
                QStringLiteral("nicht erreichbar"), QStringLiteral("keine gewöhnliche Datei")},
          TCase{"FileSaveAs1", shared + QStringLiteral("/Voll.virelto"), true, QStringLiteral("kein Platz"),
                QStringLiteral("Arbeitsdatei")}}) {
        SCOPED_TRACE(c.Chosen.toStdString());
        Dialogs.Requests.clear();
        FileDialogs.Answers << c.Chosen;
        {
            // The block limits both conditions to the command itself, and the checks after it run
            // under the test's own account again. The size limit is declared second and so ends
            // first, before the account is changed back.
            testsupport::TOrdinaryAccount account;
            std::optional<testsupport::TFileSizeLimit> disk;
            if (c.FullDisk)
                disk.emplace(0);
            ClickMenu(QStringLiteral("File1"), QString::fromLatin1(c.Command));
        }
        ASSERT_FALSE(Dialogs.Requests.isEmpty());
        EXPECT_TRUE(DialogShown(c.Cause)) << Dialogs.Requests[0].Msg.toStdString();
        EXPECT_FALSE(DialogShown(c.Wrong)) << Dialogs.Requests[0].Msg.toStdString();
        EXPECT_EQ(calc::CurrentProject(), open);
        EXPECT_EQ(open->GetFileName(), own);
    }
    EXPECT_FALSE(QFileInfo::exists(shared + QStringLiteral("/Voll.virelto")));
    // The two are Fremd.virelto and Geheim.virelto, put there by the test. Hidden files are
    // counted as well, because a working file's name starts with a dot.
    EXPECT_EQ(QDir(shared).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no working file is left";
}

// An old file whose journal cannot follow it to the new name is not moved: the user is told which
// file stays and why, and the journal still belongs to the file beside it.
TEST_F(MainFiles, ConvertMovesAFileOnlyWithItsJournalAndSaysWhyNot)
{
    // A shared folder where each may move only its own files: the journal is another account's.
    const QString shared = SharedFolder(Temp, QStringLiteral("Geteilt"), 01777);
    const QString old = shared + QStringLiteral("/Alt.mdb");
    ASSERT_TRUE(QFile::rename(MakeProjectFile(QStringLiteral("Alt"), {{1}}), old));
    // In a folder with the sticky bit (01777) a file may be renamed only by its owner or the
    // folder's. Given to the ordinary account, the old file could be moved; the journal written
    // below stays the test account's and could not.
    ASSERT_EQ(::chown(QFile::encodeName(old).constData(), testsupport::TOrdinaryAccount::Id,
                      testsupport::TOrdinaryAccount::Id), 0);
    const QString journal = old + QStringLiteral("-journal");
    Write(journal, QByteArray("Seiten einer unterbrochenen Transaktion"));
    StartForm();
    FileDialogs.Answers << old;
    {
        testsupport::TOrdinaryAccount account;
        ClickMenu(QStringLiteral("File1"), QStringLiteral("ConvertDB"));
    }
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(DialogShown(journal)) << Dialogs.Requests[0].Msg.toStdString();
    EXPECT_TRUE(DialogShown(QStringLiteral("Schreibberechtigung"))) << Dialogs.Requests[0].Msg.toStdString();
    EXPECT_TRUE(QFileInfo::exists(old));
    // The journal holds what is needed to undo the interrupted transaction and is found only by
    // its name beside the database. Moving the file alone would part the two and leave the
    // half-done changes in it.
    EXPECT_EQ(ReadAll(journal), QByteArray("Seiten einer unterbrochenen Transaktion"));
    // Neither of the new names may exist: a move that was begun and then given up has to be undone
    // completely.
    EXPECT_FALSE(QFileInfo::exists(shared + QStringLiteral("/Alt.virelto")));
    EXPECT_FALSE(QFileInfo::exists(shared + QStringLiteral("/Alt.virelto-journal")));
}
