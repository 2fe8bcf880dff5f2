#include "MainTestSupport.h"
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

class MainFiles : public TMainFixture {
protected:
    QString ProjectPath(const QString& name) const { return Temp.filePath(QStringLiteral("Projekte/") + name); }

    static QByteArray ReadAll(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void Write(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    bool DialogShown(const QString& text) const
    {
        for (const environment::TMessageRequest& r : Dialogs.Requests)
            if (r.Msg.contains(text))
                return true;
        return false;
    }

    QStringList HiddenFiles() const
    {
        return QDir(Temp.filePath(QStringLiteral("Projekte"))).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    }
};

// A lock as another process's SQLite connection holds it while it writes (an open file
// description's own lock conflicts with this process's probe as another process's would).
class TOtherProcessLock {
public:
    explicit TOtherProcessLock(const QString& file)
    {
        FFd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        Held = FFd >= 0 && ::fcntl(FFd, F_OFD_SETLK, &lock) == 0;
    }
    ~TOtherProcessLock()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TOtherProcessLock(const TOtherProcessLock&) = delete;
    TOtherProcessLock& operator=(const TOtherProcessLock&) = delete;
    bool Held = false;

private:
    int FFd = -1;
};

TEST_F(MainFiles, NewProjectClosedAndOpenedAgainShowsTheSameTree)
{
    StartForm();
    const QString file = ProjectPath(QStringLiteral("Neubau.virelto"));
    FileDialogs.Answers << file;
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileNew1"));

    ASSERT_EQ(FileDialogs.Requests.size(), 1);
    EXPECT_TRUE(FileDialogs.Requests[0].Save);
    EXPECT_EQ(FileDialogs.Requests[0].Title, environment::GetText(5587));
    EXPECT_EQ(FileDialogs.Requests[0].FileName, ProjectPath(environment::GetText(3623) + QStringLiteral(".virelto")));
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Neubau.virelto"));
    EXPECT_TRUE(Form->IsWorkAreaShown());
    const QStringList before = TreeLines();
    EXPECT_EQ(before, QStringList{QStringLiteral("Neubau [3]")});

    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileExit1"));
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(calc::CurrentProject(), nullptr);

    StartForm();
    EXPECT_TRUE(TreeLines().isEmpty());
    FileDialogs.Answers << file;
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileOpen1"));
    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(TreeLines(), before);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Neubau.virelto"));
    EXPECT_EQ(ActiveTabName(), QStringLiteral("tabAntragsteller"));
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
}

TEST_F(MainFiles, NewProjectOpensTheRootForItsNameOnceRenamingIsBound)
{
    StartForm();
    QString renamed;
    Form->TreeFrame()->SetRenameHandler([&renamed](TTreeNode* node, const QString& text) {
        if (node->Object().As<calc::TModelVirProject>())
            renamed = text;
    });
    FileDialogs.Answers << ProjectPath(QStringLiteral("Namenlos.virelto"));
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileNew1"));
    QTreeWidget* tree = Form->TreeFrame()->TreeView1();
    auto* editor = tree->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Namenlos"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Villa Kunterbunt"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the view commits the editor's text by a queued call
    EXPECT_EQ(Form->TreeFrame()->RootNode()->text(0), QStringLiteral("Villa Kunterbunt"));
    EXPECT_EQ(renamed, QStringLiteral("Villa Kunterbunt"));
}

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
    QByteArray project = ReadAll(good);
    struct TCase {
        const char* Name;
        QByteArray Bytes;
    };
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
        Dialogs.Requests.clear();
        FileDialogs.Answers << bad;
        ClickMenu(QStringLiteral("File1"), QStringLiteral("FileOpen1"));
        EXPECT_FALSE(Dialogs.Requests.isEmpty()) << c.Name;
        EXPECT_EQ(calc::CurrentProject(), open) << c.Name;
        EXPECT_TRUE(open->IsOpen()) << c.Name;
        EXPECT_EQ(TreeLines(), tree) << c.Name;
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("Gut.virelto")) << c.Name;
        EXPECT_EQ(ReadAll(bad), c.Bytes) << c.Name << ": the refused file stays untouched";
    }
    // Without an open project the refusal leaves the start page.
    Form->acStartPageExecute();
    Dialogs.Requests.clear();
    Form->OpenProject(ProjectPath(QStringLiteral("text.virelto")));
    EXPECT_TRUE(DialogShown(environment::GetText(calc::txtNotAProject)));
    EXPECT_EQ(calc::CurrentProject(), nullptr);
    EXPECT_FALSE(Form->IsWorkAreaShown());
}

TEST_F(MainFiles, SaveAsCopiesWithThePendingEditAndOpensTheCopy)
{
    const QString file = MakeProjectFile(QStringLiteral("Original"), {{1}});
    TRecordingPage*& circuitPage = InstallPage(TPageSlot::Circuit);
    StartForm();
    Form->OpenProject(file);
    const QByteArray originalBytes = ReadAll(file);
    // A half-typed building name that the page posts when asked to.
    circuitPage->OnCommit = [] {
        auto* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
        if (building->Name != QStringLiteral("Umbenannt")) {
            building->Name = QStringLiteral("Umbenannt");
            EXPECT_TRUE(building->Save(true));
        }
    };
    const QString copy = ProjectPath(QStringLiteral("Kopie.virelto"));
    Write(copy, QByteArray("eine alte Datei, die ersetzt wird"));
    FileDialogs.Answers << copy;
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileSaveAs1"));

    ASSERT_EQ(FileDialogs.Requests.size(), 1);
    EXPECT_EQ(FileDialogs.Requests[0].Title, environment::GetText(5590));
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
    EXPECT_EQ(TreeLines().mid(1), tree.mid(1));
    // An edit after it goes to the copy only.
    const QByteArray original = ReadAll(file);
    building->Name = QStringLiteral("Neu benannt");
    ASSERT_TRUE(building->Save(true));
    EXPECT_EQ(ReadAll(file), original);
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
             ClickNode(Child(Child(circuit, 0), 1));
             Child(Child(root, 0), 0)->setExpanded(false);
         }},
        {"the project's name being typed",
         [this](TTreeNode* root) {
             Form->TreeFrame()->SetRenameHandler([](TTreeNode* node, const QString& text) {
                 if (auto* project = node->Object().As<calc::TModelVirProject>())
                     project->Name = text;
             });
             Form->TreeFrame()->EditNode(root);
             auto* editor = Form->TreeFrame()->TreeView1()->viewport()->findChild<QLineEdit*>();
             ASSERT_NE(editor, nullptr);
             QTest::keyClicks(editor, QStringLiteral(" neu"));
         }},
    };
    int n = 0;
    for (const TCase& c : cases) {
        Form->OpenProject(file);
        ASSERT_NE(calc::CurrentProject(), nullptr) << c.Name;
        const QStringList opened = state();
        ASSERT_EQ(opened.last(), QStringLiteral("selected: Stand"));
        c.Before(Form->TreeFrame()->RootNode());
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
    ASSERT_TRUE(testsupport::WriteForeignHotJournal(Temp.path(), copy + QStringLiteral("-journal")));
    FileDialogs.Answers << copy;
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileSaveAs1"));
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("-journal")));
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileExit1"));

    // The copy opens whole, with every room.
    StartForm();
    Form->OpenProject(copy);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), copy);
    EXPECT_EQ(calc::CurrentProject()->Rooms.Count(), rooms);
    QSqlQuery q(calc::CurrentProject()->Database());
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
    ASSERT_TRUE(QDir().mkpath(copy + QStringLiteral("-journal/inhalt")));
    FileDialogs.Answers << copy;
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileSaveAs1"));
    EXPECT_TRUE(DialogShown(copy + QStringLiteral("-journal")));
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
        if (!std::exchange(taken, true))
            Write(copy, QByteArray("die Kopie des anderen Programms"));
    };
    FileDialogs.Answers << copy;
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileSaveAs1"));

    ASSERT_TRUE(taken);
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
    const QString dead = ProjectPath(QStringLiteral(".copy-1f2e3d"));
    Write(dead, QByteArray("SQLite format 3"));
    Write(dead + QStringLiteral("-journal"), QByteArray("Seiten"));
    const QString live = ProjectPath(QStringLiteral(".copy-4c5b6a"));
    QLockFile liveLock(live + QStringLiteral(".lock"));
    ASSERT_TRUE(liveLock.tryLock(0));
    Write(live, QByteArray("wird gerade geschrieben"));
    FileDialogs.Answers << ProjectPath(QStringLiteral("Neu.virelto"));
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileSaveAs1"));

    EXPECT_TRUE(Dialogs.Requests.isEmpty());
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), ProjectPath(QStringLiteral("Neu.virelto")));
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
    FileDialogs.Answers << QStringLiteral("  ") + file + QStringLiteral(" ");
    Form->FileSaveAs1Execute();
    EXPECT_EQ(calc::CurrentProject(), open);
    EXPECT_EQ(Form->TreeFrame()->RootNode()->Model, open);
}

TEST_F(MainFiles, ConvertMovesAnOldFileButNeverReplacesAProject)
{
    struct TCase {
        const char* Name;
        bool TargetExists;
    };
    StartForm();
    for (const TCase& c : {TCase{"frei", false}, TCase{"belegt", true}}) {
        const QString old = ProjectPath(QString::fromLatin1(c.Name) + QStringLiteral(".mdb"));
        const QString target = ProjectPath(QString::fromLatin1(c.Name) + QStringLiteral(".virelto"));
        Write(old, QByteArray("alt"));
        if (c.TargetExists)
            Write(target, QByteArray("Projekt"));
        Dialogs.Requests.clear();
        FileDialogs.Answers << old;
        ClickMenu(QStringLiteral("File1"), QStringLiteral("ConvertDB"));
        EXPECT_EQ(FileDialogs.Requests.last().Filter,
                  QStringLiteral("Virelto Projektdateien (*.mdb)|*.mdb|Alle Dateien (*.*)|*.*"));
        if (c.TargetExists) {
            EXPECT_EQ(ReadAll(target), QByteArray("Projekt")) << c.Name;
            EXPECT_EQ(ReadAll(old), QByteArray("alt")) << c.Name;
            EXPECT_TRUE(DialogShown(target)) << c.Name;
        } else {
            EXPECT_EQ(ReadAll(target), QByteArray("alt")) << c.Name;
            EXPECT_FALSE(QFileInfo::exists(old)) << c.Name;
            EXPECT_TRUE(Dialogs.Requests.isEmpty()) << c.Name;
        }
        EXPECT_EQ(calc::CurrentProject(), nullptr) << "the converted file is not opened";
    }
    EXPECT_TRUE(LogContains(QStringLiteral("Datenbank in *.virelto konvertieren")));
}

TEST_F(MainFiles, ConvertNeverHandsTheMovedFileAJournalLeftAtTheNewName)
{
    struct TCase {
        const char* Name;
        bool Blocked; // the leftover cannot be removed
    };
    StartForm();
    for (const TCase& c : {TCase{"alt", false}, TCase{"versperrt", true}}) {
        const QString old = ProjectPath(QString::fromLatin1(c.Name) + QStringLiteral(".mdb"));
        const QString target = ProjectPath(QString::fromLatin1(c.Name) + QStringLiteral(".virelto"));
        const QString made = MakeProjectFile(QStringLiteral("Vorlage"), {{2, 1}});
        ASSERT_TRUE(QFile::rename(made, old));
        const QString ownJournal = old + QStringLiteral("-wal");
        Write(ownJournal, QByteArray("eigener"));
        if (c.Blocked)
            ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("-journal/inhalt")));
        else
            ASSERT_TRUE(testsupport::WriteForeignHotJournal(Temp.path(), target + QStringLiteral("-journal")));
        Dialogs.Requests.clear();
        FileDialogs.Answers << old;
        ClickMenu(QStringLiteral("File1"), QStringLiteral("ConvertDB"));
        if (c.Blocked) {
            EXPECT_TRUE(DialogShown(target + QStringLiteral("-journal"))) << c.Name;
            EXPECT_TRUE(QFileInfo::exists(old)) << c.Name;
            EXPECT_FALSE(QFileInfo::exists(target)) << c.Name;
            EXPECT_EQ(ReadAll(ownJournal), QByteArray("eigener")) << c.Name;
            continue;
        }
        EXPECT_TRUE(Dialogs.Requests.isEmpty()) << c.Name;
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("-journal"))) << c.Name;
        // The file's own companion went along with it.
        EXPECT_FALSE(QFileInfo::exists(ownJournal)) << c.Name;
        EXPECT_EQ(ReadAll(target + QStringLiteral("-wal")), QByteArray("eigener")) << c.Name;
        QFile::remove(target + QStringLiteral("-wal"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("konvertiert"));
            db.setDatabaseName(target);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("pragma integrity_check")) && q.next());
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok"));
            ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from Raum")) && q.next());
            EXPECT_EQ(q.value(0).toInt(), 2);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("konvertiert"));
    }
}

// An old file that is open, in this window or in another program writing it, or that lies in a
// folder nobody may write, is not moved; the user is told why and everything stays as it was.
TEST_F(MainFiles, ConvertRefusesAFileInUseOrInAReadOnlyFolderWithAMessage)
{
    const QString open = ProjectPath(QStringLiteral("Offen.mdb"));
    ASSERT_TRUE(QFile::rename(MakeProjectFile(QStringLiteral("Offen"), {{1}}), open));
    const QString held = ProjectPath(QStringLiteral("Fremd.mdb"));
    ASSERT_TRUE(QFile::rename(MakeProjectFile(QStringLiteral("Fremd"), {{1}}), held));
    const QString folder = Temp.filePath(QStringLiteral("Archiv"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString archived = folder + QStringLiteral("/Archiviert.mdb");
    Write(archived, QByteArray("alt"));
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::ExeOwner |
                                        QFile::ExeGroup | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder, readOnly));
    testsupport::TRestoreOnExit unlock([folder] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    StartForm();
    Form->OpenProject(open);
    calc::TModelVirProject* project = calc::CurrentProject();
    ASSERT_NE(project, nullptr);
    TOtherProcessLock otherWriter(held);
    ASSERT_TRUE(otherWriter.Held);

    struct TCase {
        QString File;
        QString Cause;
    };
    for (const TCase& c : {TCase{open, QStringLiteral("in diesem Fenster geöffnet")},
                           TCase{held, QStringLiteral("in einem anderen Fenster oder Programm geöffnet")},
                           TCase{archived, QStringLiteral("keine Schreibberechtigung")}}) {
        SCOPED_TRACE(c.File.toStdString());
        const QByteArray before = ReadAll(c.File);
        Dialogs.Requests.clear();
        FileDialogs.Answers << c.File;
        ClickMenu(QStringLiteral("File1"), QStringLiteral("ConvertDB"));
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(c.File)) << Dialogs.Requests[0].Msg.toStdString();
        EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(c.Cause)) << Dialogs.Requests[0].Msg.toStdString();
        EXPECT_EQ(ReadAll(c.File), before);
        EXPECT_FALSE(QFileInfo::exists(c.File.chopped(4) + QStringLiteral(".virelto")));
    }
    // The window's project is written as before.
    Dialogs.Requests.clear();
    EXPECT_TRUE(project->Save(true));
    EXPECT_EQ(calc::CurrentProject(), project);
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
}

// The open project's file is moved, replaced or removed by another program: the user hears once
// that it must be opened again, and no edit or save is taken for written, nor reaches any file.
TEST_F(MainFiles, AProjectFileMovedOutsideTheProgramIsToldOnceAndTakesNoWrite)
{
    enum class TOutside { Renamed, Replaced, Removed };
    const TOutside cases[] = {TOutside::Renamed, TOutside::Replaced, TOutside::Removed};
    QStringList files;
    for (const TOutside outside : cases)
        files << MakeProjectFile(QStringLiteral("Verschoben %1").arg(int(outside)), {{1}});
    StartForm();
    for (const TOutside outside : cases) {
        SCOPED_TRACE(int(outside));
        const QString file = files[int(outside)];
        const QString elsewhere = ProjectPath(QStringLiteral("Woanders.virelto"));
        QFile::remove(elsewhere);
        Form->OpenProject(file);
        calc::TModelVirProject* project = calc::CurrentProject();
        ASSERT_NE(project, nullptr);
        auto* building = project->Buildings.Item<calc::TModelVirBuilding>(0);
        switch (outside) {
        case TOutside::Renamed:
            ASSERT_TRUE(QFile::rename(file, elsewhere));
            break;
        case TOutside::Replaced:
            ASSERT_TRUE(QFile::copy(file, elsewhere));
            ASSERT_EQ(std::rename(QFile::encodeName(elsewhere).constData(), QFile::encodeName(file).constData()), 0);
            break;
        case TOutside::Removed:
            ASSERT_TRUE(QFile::remove(file));
            break;
        }
        const QString onDisk = outside == TOutside::Renamed ? elsewhere : file;
        const QByteArray before = ReadAll(onDisk);
        Dialogs.Requests.clear();
        building->Name = QStringLiteral("Erste Änderung");
        EXPECT_FALSE(building->Save(true));
        building->Name = QStringLiteral("Zweite Änderung");
        EXPECT_FALSE(building->Save(true));
        EXPECT_FALSE(project->Save(true)) << "a save is never answered as done";
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        EXPECT_EQ(Dialogs.Requests[0].Msg, environment::FormatText(environment::GetText(9716), file, {}, {}));
        EXPECT_EQ(ReadAll(onDisk), before);
    }
}

// Work held back while the window is busy (the result pages) is told when the outermost busy
// step ends, once, and not when a nested one does.
TEST_F(MainFiles, TheWindowTellsWhenItIsNoLongerBusy)
{
    StartForm();
    int ended = 0;
    QObject::connect(Form.get(), &mainwindow::TVireltoMainForm::BusyEnded, [&] {
        EXPECT_FALSE(Form->IsBusy());
        ++ended;
    });
    calc::ICalcProgress* progress = calc::CalcProgress();
    ASSERT_NE(progress, nullptr);
    progress->ShowProgress(QStringLiteral("Berechnung"));
    progress->ShowProgress(QStringLiteral("Heizkreis"));
    progress->HideProgress();
    EXPECT_EQ(ended, 0) << "the outer work still runs";
    progress->HideProgress();
    EXPECT_EQ(ended, 1);
    progress->HideProgress(); // one more hide than shows ends nothing
    EXPECT_EQ(ended, 1);
}

TEST_F(MainFiles, CommandsAreDisabledWhileTheModelShowsProgress)
{
    StartForm();
    const QStringList commands{QStringLiteral("FileNew1"), QStringLiteral("FileOpen1"), QStringLiteral("FileSaveAs1"),
                               QStringLiteral("FileExit1"), QStringLiteral("acStartPage"), QStringLiteral("mbExample")};
    for (const QString& name : commands)
        EXPECT_TRUE(Form->Command(name)->isEnabled()) << name.toStdString();
    calc::ICalcProgress* progress = calc::CalcProgress();
    ASSERT_NE(progress, nullptr);
    progress->ShowProgress(QStringLiteral("Berechnung\n\r läuft"));
    EXPECT_TRUE(Form->IsBusy());
    EXPECT_EQ(Form->StatusText(), QStringLiteral("Berechnung läuft"));
    EXPECT_FALSE(Form->findChild<QProgressBar*>(QStringLiteral("cxProgressBar1"))->isHidden());
    for (const QString& name : commands)
        EXPECT_FALSE(Form->Command(name)->isEnabled()) << name.toStdString();
    Form->FileOpen1Execute(); // a call that still arrives does nothing
    EXPECT_TRUE(FileDialogs.Requests.isEmpty());
    progress->SetProgress(40);
    EXPECT_EQ(progress->Progress(), 40);
    progress->ShowProgress(QStringLiteral("Heizkreis")); // a nested step
    progress->HideProgress();
    EXPECT_TRUE(Form->IsBusy()) << "the outer work still runs";
    progress->HideProgress();
    EXPECT_FALSE(Form->IsBusy());
    EXPECT_TRUE(Form->findChild<QProgressBar*>(QStringLiteral("cxProgressBar1"))->isHidden());
    EXPECT_TRUE(Form->StatusText().isEmpty());
    for (const QString& name : commands)
        EXPECT_TRUE(Form->Command(name)->isEnabled()) << name.toStdString();
}

TEST_F(MainFiles, DroppedFilesOpenOnlyProjectFilesAndTheLastOneStays)
{
    const QString first = MakeProjectFile(QStringLiteral("Erstes"), {{1}});
    const QString second = MakeProjectFile(QStringLiteral("Zweites"), {{1}});
    const QString other = ProjectPath(QStringLiteral("notiz.txt"));
    Write(other, QByteArray("SQLite format 3"));
    StartForm();
    Form->OpenDroppedFile(other);
    EXPECT_EQ(calc::CurrentProject(), nullptr);
    // Both files dropped on the window at once.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &drop);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), second);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Zweites.virelto"));
}

TEST_F(MainFiles, StartPageAndExitCloseTheProjectAndEmptyTheTree)
{
    const QString file = MakeProjectFile(QStringLiteral("Zu"), {{1}});
    StartForm();
    Form->OpenProject(file);
    ASSERT_TRUE(Form->IsWorkAreaShown());
    ClickMenu(QStringLiteral("File1"), QStringLiteral("acStartPage"));
    EXPECT_EQ(calc::CurrentProject(), nullptr);
    EXPECT_TRUE(TreeLines().isEmpty());
    EXPECT_FALSE(Form->IsWorkAreaShown());
    EXPECT_FALSE(Form->findChild<QWidget*>(QStringLiteral("pnlStart"))->isHidden());
    EXPECT_TRUE(LogContains(QStringLiteral("Startseite aufgerufen")));
    // Opening the same file again, and opening the open file once more, both leave it open once.
    Form->OpenProject(file);
    Form->OpenProject(file);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(TreeLines().size(), 6);
}

TEST_F(MainFiles, ProjectNamedOnTheCommandLineOpensAtStart)
{
    const QString file = MakeProjectFile(QStringLiteral("Aufruf"), {{1}});
    environment::ApplValues().ProjectFileToOpen = file;
    StartForm();
    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), file);
    EXPECT_TRUE(Form->IsWorkAreaShown());
}

TEST_F(MainFiles, AMissingProjectNamedOnTheCommandLineIsReportedAndTheStartPageStays)
{
    const QString missing = ProjectPath(QStringLiteral("weg.virelto"));
    environment::ApplValues().ProjectFileToOpen = missing;
    StartForm();
    EXPECT_EQ(calc::CurrentProject(), nullptr);
    EXPECT_FALSE(Form->IsWorkAreaShown());
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(missing));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(MainFiles, BackupsOnOpeningAndOnRequestAreCompleteProjectCopies)
{
    const QString file = MakeProjectFile(QStringLiteral("Sicher"), {{2}});
    ASSERT_TRUE(QNWriteInteger(QStringLiteral("Made_Backup"), QStringLiteral("Periode"), 0));
    StartForm();
    Form->OpenProject(file);
    QDir backups(Temp.filePath(QStringLiteral("Backup")));
    EXPECT_EQ(backups.entryList(QDir::Files).size(), 1);
    for (const QString& name : backups.entryList(QDir::Files))
        EXPECT_TRUE(name.endsWith(QStringLiteral("_Sicher.virelto"))) << name.toStdString();
    ASSERT_TRUE(QNWriteInteger(QStringLiteral("Made_Backup"), QStringLiteral("Periode"), -1));
    for (const QString& name : backups.entryList(QDir::Files))
        QFile::remove(backups.filePath(name));

    ClickMenu(QStringLiteral("File1"), QStringLiteral("dxBarbtnBackupOfProjekt"));
    const QStringList made = backups.entryList(QDir::Files);
    ASSERT_EQ(made.size(), 1);
    // The status bar says where the copy went.
    EXPECT_EQ(Form->StatusText(), QStringLiteral("Projekt gesichert: ") + backups.filePath(made.first()));
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), file) << "the project stays open";
    // The copy loads as the project it was taken from.
    calc::TModelVirProject copy(backups.filePath(made.first()));
    copy.OpenDatabase();
    ASSERT_TRUE(copy.IsOpen());
    ASSERT_TRUE(copy.LoadObjectTree());
    EXPECT_EQ(copy.Buildings.Count(), 1);
    EXPECT_EQ(copy.Radiators.Count(), 2);
}

TEST_F(MainFiles, NewProjectWhoseFileCannotBeMadeBringsThePreviousProjectBack)
{
    const QString file = MakeProjectFile(QStringLiteral("Vorher"), {{1}});
    StartForm();
    Form->OpenProject(file);
    const QStringList tree = TreeLines();
    FileDialogs.Answers << Temp.filePath(QStringLiteral("fehlt/gibt/es/nicht/Neu.virelto"));
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileNew1"));
    EXPECT_FALSE(Dialogs.Requests.isEmpty()) << "the failure is reported";
    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), file);
    EXPECT_EQ(TreeLines(), tree);
    EXPECT_EQ(Form->TreeFrame()->RootNode()->Model, calc::CurrentProject());
}

TEST_F(MainFiles, AReadOnlyProjectOrFolderIsRefusedOnceWithItsCause)
{
    const QString good = MakeProjectFile(QStringLiteral("Gut"), {{1}});
    const QString locked = MakeProjectFile(QStringLiteral("Gesperrt"), {{1}});
    const QString folder = Temp.filePath(QStringLiteral("Archiv"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString inLockedFolder = folder + QStringLiteral("/Alt.virelto");
    ASSERT_TRUE(QFile::copy(good, inLockedFolder));
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(locked, readOnly));
    ASSERT_TRUE(QFile::setPermissions(folder, readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    testsupport::TRestoreOnExit unlock([folder, locked] {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner);
    });
    const QByteArray lockedBytes = ReadAll(locked);
    StartForm();
    Form->OpenProject(good);
    calc::TModelVirProject* open = calc::CurrentProject();
    ASSERT_NE(open, nullptr);

    struct TCase {
        QString File;
        QString Cause;
    };
    for (const TCase& c : {TCase{locked, QStringLiteral("schreibgeschützt")}, TCase{inLockedFolder, QStringLiteral("nicht geschrieben werden")}}) {
        Dialogs.Requests.clear();
        Form->OpenProject(c.File);
        ASSERT_EQ(Dialogs.Requests.size(), 1) << c.File.toStdString();
        EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(c.Cause)) << Dialogs.Requests[0].Msg.toStdString();
        EXPECT_FALSE(Dialogs.Requests[0].Msg.contains(QStringLiteral("anderen Programm")));
        EXPECT_EQ(calc::CurrentProject(), open) << "the open project stays";
    }
    EXPECT_EQ(ReadAll(locked), lockedBytes);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Alt.virelto")}) << "no journal, no backup";
}

TEST_F(MainFiles, ExampleHouseIsCopiedIntoTheProjectFolderAndOpened)
{
    // A program data folder of our own with the template and the two example houses.
    const QString data = Temp.filePath(QStringLiteral("Programmdaten"));
    QDir().mkpath(data);
    ASSERT_TRUE(QFile::copy(maintest::ProgrammdatenDir() + QStringLiteral("/VRClean.mdb"), data + QStringLiteral("/VRClean.mdb")));
    ASSERT_TRUE(QFile::rename(MakeProjectFile(QStringLiteral("Beispiel"), {{1}}), data + QStringLiteral("/Beispielhaus.virelto")));
    ASSERT_TRUE(QFile::rename(MakeProjectFile(QStringLiteral("Example"), {{1, 1}}), data + QStringLiteral("/ExampleENG.virelto")));
    environment::Path().ProgrammdatenDir = data + QLatin1Char('/');
    StartForm();

    struct TCase {
        const char* Language;
        const char* Copy;
        int Rooms;
    };
    testsupport::TRestoreOnExit restoreLanguage([previous = environment::CurrentLanguage()] { environment::SetCurrentLanguage(previous); });
    for (const TCase& c : {TCase{"GER", "Beispielhaus.virelto", 1}, TCase{"ENG", "ExampleENG.virelto", 2}}) {
        environment::SetCurrentLanguage(QString::fromLatin1(c.Language));
        ClickMenu(QStringLiteral("File1"), QStringLiteral("mbExample"));
        ASSERT_NE(calc::CurrentProject(), nullptr) << c.Language;
        EXPECT_EQ(calc::CurrentProject()->GetFileName(), ProjectPath(QString::fromLatin1(c.Copy))) << c.Language;
        EXPECT_EQ(calc::CurrentProject()->Rooms.Count(), c.Rooms) << c.Language;
        EXPECT_TRUE(FileDialogs.Requests.isEmpty()) << c.Language;
    }
    environment::SetCurrentLanguage(QStringLiteral("GER"));
    EXPECT_TRUE(LogContains(QStringLiteral("Beispielhaus neu erstellt")));

    // A copy exists already: the user names the new one; cancelling keeps everything.
    ClickMenu(QStringLiteral("File1"), QStringLiteral("mbExample"));
    ASSERT_EQ(FileDialogs.Requests.size(), 1);
    EXPECT_EQ(FileDialogs.Requests[0].FileName, ProjectPath(QStringLiteral("Beispielhaus.virelto")));
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), ProjectPath(QStringLiteral("ExampleENG.virelto")));
    FileDialogs.Answers << ProjectPath(QStringLiteral("Mein Beispiel.virelto"));
    ClickMenu(QStringLiteral("File1"), QStringLiteral("mbExample"));
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), ProjectPath(QStringLiteral("Mein Beispiel.virelto")));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Mein Beispiel.virelto"));
}

TEST_F(MainFiles, ShippedExampleHousesOpenAndAMissingOneIsReported)
{
    // The generated program data: both example houses open with their rooms.
    StartForm();
    testsupport::TRestoreOnExit restoreLanguage([previous = environment::CurrentLanguage()] { environment::SetCurrentLanguage(previous); });
    for (const char* language : {"GER", "ENG"}) {
        environment::SetCurrentLanguage(QString::fromLatin1(language));
        ClickMenu(QStringLiteral("File1"), QStringLiteral("mbExample"));
        ASSERT_NE(calc::CurrentProject(), nullptr) << language;
        EXPECT_EQ(calc::CurrentProject()->Rooms.Count(), 7) << language;
        EXPECT_EQ(calc::CurrentProject()->Radiators.Count(), 8) << language;
    }
    EXPECT_TRUE(Dialogs.Requests.isEmpty());

    // A program data folder without the house: the user is told which file is missing.
    const QString data = Temp.filePath(QStringLiteral("Leer"));
    QDir().mkpath(data);
    environment::Path().ProgrammdatenDir = data + QLatin1Char('/');
    environment::SetCurrentLanguage(QStringLiteral("GER"));
    const QString open = calc::CurrentProject()->GetFileName();
    ClickMenu(QStringLiteral("File1"), QStringLiteral("mbExample"));
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(QDir(data).filePath(QStringLiteral("Beispielhaus.virelto"))));
    EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(QStringLiteral("gibt es nicht")));
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), open) << "the open project stays";
    EXPECT_TRUE(FileDialogs.Requests.isEmpty());
}

// The example house copied onto a name where an earlier file left its journal: the journal is
// removed first, so the copy opens whole; one that cannot be removed refuses the copy with a message.
TEST_F(MainFiles, TheExampleHouseNeverTakesOverAJournalLeftAtItsName)
{
    StartForm();
    testsupport::TRestoreOnExit restoreLanguage([previous = environment::CurrentLanguage()] { environment::SetCurrentLanguage(previous); });
    environment::SetCurrentLanguage(QStringLiteral("GER"));
    const QString target = ProjectPath(QStringLiteral("Beispielhaus.virelto"));
    QDir().mkpath(QFileInfo(target).absolutePath());
    ASSERT_FALSE(QFileInfo::exists(target));
    ASSERT_TRUE(testsupport::WriteForeignHotJournal(Temp.path(), target + QStringLiteral("-journal")));
    ClickMenu(QStringLiteral("File1"), QStringLiteral("mbExample"));
    EXPECT_TRUE(Dialogs.Requests.isEmpty()) << Dialogs.Requests.value(0).Msg.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("-journal")));
    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), target);
    EXPECT_EQ(calc::CurrentProject()->Rooms.Count(), 7);
    QSqlQuery q(calc::CurrentProject()->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("pragma integrity_check")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok"));
    q.finish();

    // The house exists; the user names a new copy where a leftover cannot be removed.
    const QString blocked = ProjectPath(QStringLiteral("Versperrt.virelto"));
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("-journal/inhalt")));
    FileDialogs.Answers << blocked;
    ClickMenu(QStringLiteral("File1"), QStringLiteral("mbExample"));
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(DialogShown(blocked + QStringLiteral("-journal")));
    EXPECT_FALSE(QFileInfo::exists(blocked));
    ASSERT_NE(calc::CurrentProject(), nullptr) << "the open project stays";
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), target);
}

TEST(MainFileHelpers, MoveNeverReplacesWithoutAskingForANewName)
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("a.mdb"));
    const QString to = dir.filePath(QStringLiteral("a.virelto"));
    auto write = [](const QString& f, const char* text) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(from, "neu");
    write(to, "alt");
    EXPECT_FALSE(ShellMoveFile(from, to, false));
    EXPECT_TRUE(QFileInfo::exists(from));
    EXPECT_TRUE(ShellMoveFile(from, to, true));
    EXPECT_FALSE(QFileInfo::exists(from));
    QFile moved(dir.filePath(QStringLiteral("a (2).virelto")));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), QByteArray("neu"));
    EXPECT_FALSE(ShellMoveFile(dir.filePath(QStringLiteral("fehlt.mdb")), to, true));
}

} // namespace

namespace {

// The test folder and a folder in it opened to the ordinary account of TOrdinaryAccount.
QString SharedFolder(const QTemporaryDir& temp, const QString& name, mode_t mode)
{
    ::chmod(QFile::encodeName(temp.path()).constData(), 0755);
    const QString folder = temp.filePath(name);
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), mode);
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
    ASSERT_TRUE(QFile::rename(MakeProjectFile(QStringLiteral("Alt"), {{1}}), old));
    StartForm();
    Form->OpenProject(own);
    calc::TModelVirProject* open = calc::CurrentProject();
    ASSERT_NE(open, nullptr);
    // The other window: its projects are open and idle.
    calc::TModelVirProject otherWindow(elsewhere);
    otherWindow.OpenDatabase();
    ASSERT_TRUE(otherWindow.IsOpen());
    calc::TModelVirProject otherWindowOld(old);
    otherWindowOld.OpenDatabase();
    ASSERT_TRUE(otherWindowOld.IsOpen());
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
    const QString notWritable = shared + QStringLiteral("/Fremd.virelto");
    ASSERT_TRUE(QFile::copy(own, notWritable));
    ::chmod(QFile::encodeName(notWritable).constData(), 0644);
    const QString notReadable = shared + QStringLiteral("/Geheim.virelto");
    ASSERT_TRUE(QFile::copy(own, notReadable));
    ::chmod(QFile::encodeName(notReadable).constData(), 0600);
    const QString readOnlyFolder = SharedFolder(Temp, QStringLiteral("Nur lesen"), 0755);
    const QString closedFolder = SharedFolder(Temp, QStringLiteral("Verschlossen"), 0700);
    QDir().mkpath(closedFolder + QStringLiteral("/innen"));
    ::chmod(QFile::encodeName(Temp.filePath(QStringLiteral("Projekte"))).constData(), 0777);
    ::chmod(QFile::encodeName(own).constData(), 0666);
    StartForm();
    Form->OpenProject(own);
    calc::TModelVirProject* open = calc::CurrentProject();
    ASSERT_NE(open, nullptr);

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
    EXPECT_EQ(ReadAll(journal), QByteArray("Seiten einer unterbrochenen Transaktion"));
    EXPECT_FALSE(QFileInfo::exists(shared + QStringLiteral("/Alt.virelto")));
    EXPECT_FALSE(QFileInfo::exists(shared + QStringLiteral("/Alt.virelto-journal")));
}
