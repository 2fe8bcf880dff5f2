// The file commands (continued from filecommands_test, so that the two run side by side): converting
// an old file, a file moved outside the program, the busy window, dropped files, the start page and
// the command line, backups, read-only files and folders, and the example houses.

#include "MainFilesTestSupport.h"
#include "FileSizeLimit.h"
#include "OrdinaryAccount.h"
#include "RestoreOnExit.h"
#include "SmallDisk.h"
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

// Adds nothing to the shared fixture; the class of its own gives these tests a suite name under
// which they can be run separately.
class MainFilesSecond : public maintest::TMainFilesFixture {};
using maintest::TOtherProcessLock;

// Runs the conversion once with a free and once with an occupied new name. The file holds only the
// bytes "alt" and is still moved, so converting is a rename that does not depend on the content
// being a database.
TEST_F(MainFilesSecond, ConvertMovesAnOldFileButNeverReplacesAProject)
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
        // The recorder collects across the rounds; emptied here, it shows only what this
        // conversion reports.
        Dialogs.Requests.clear();
        // The answer has to be queued before the click, because the command asks for the file
        // while the click is still being handled.
        FileDialogs.Answers << old;
        ClickMenu(QStringLiteral("File1"), QStringLiteral("ConvertDB"));
        // The file dialog requests are not emptied between the rounds, so the one of this round is
        // the last.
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

// SQLite takes a file named like the database plus "-journal" for an unfinished transaction and
// rolls it back into the database on opening. A journal left by another file would so overwrite
// pages of the converted project, which is why it must be gone before the move or the move must
// not happen.
TEST_F(MainFilesSecond, ConvertNeverHandsTheMovedFileAJournalLeftAtTheNewName)
{
    struct TCase {
        const char* Name;
        bool Blocked; // the leftover cannot be removed
    };
    StartForm();
    for (const TCase& c : {TCase{"alt", false}, TCase{"versperrt", true}}) {
        const QString old = ProjectPath(QString::fromLatin1(c.Name) + QStringLiteral(".mdb"));
        const QString target = ProjectPath(QString::fromLatin1(c.Name) + QStringLiteral(".virelto"));
        // Two entries in the inner list give two rooms, counted again after the conversion. The
        // template is renamed away in each round, so its name is free for the next.
        const QString made = MakeProjectFile(QStringLiteral("Vorlage"), {{2, 1}});
        ASSERT_TRUE(QFile::rename(made, old));
        const QString ownJournal = old + QStringLiteral("-wal");
        // This companion belongs to the old file and has to move with it. Its bytes are only a
        // marker by which it can be recognised at the new name.
        Write(ownJournal, QByteArray("eigener"));
        // A folder with something in it stands at the journal's name: neither deleting a file nor
        // removing an empty folder gets rid of it, which makes the leftover immovable.
        if (c.Blocked)
            ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("-journal/inhalt")));
        else
            ASSERT_TRUE(testsupport::WriteForeignHotJournal(Temp.path(), target + QStringLiteral("-journal")));
        Dialogs.Requests.clear();
        FileDialogs.Answers << old;
        ClickMenu(QStringLiteral("File1"), QStringLiteral("ConvertDB"));
        // A refusal has to come before the first rename: the old file and its own companion both
        // keep their names, and nothing appears at the new one.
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
        // The marker is not a real write-ahead log, so it is taken away before SQLite opens the
        // database beside it.
        QFile::remove(target + QStringLiteral("-wal"));
        {
            // The handle and the query live in a block of their own. Qt wants both gone before
            // removeDatabase is called, otherwise it warns that the connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("konvertiert"));
            db.setDatabaseName(target);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // A foreign journal rolled back into the file would show here as damage, or below as a
            // wrong number of rooms.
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
TEST_F(MainFilesSecond, ConvertRefusesAFileInUseOrInAReadOnlyFolderWithAMessage)
{
    const QString open = ProjectPath(QStringLiteral("Offen.mdb"));
    // The project is made under its usual ending and then renamed, so this is a real database with
    // the old ending, which the window can open below.
    ASSERT_TRUE(QFile::rename(MakeProjectFile(QStringLiteral("Offen"), {{1}}), open));
    const QString held = ProjectPath(QStringLiteral("Fremd.mdb"));
    ASSERT_TRUE(QFile::rename(MakeProjectFile(QStringLiteral("Fremd"), {{1}}), held));
    const QString folder = Temp.filePath(QStringLiteral("Archiv"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString archived = folder + QStringLiteral("/Archiviert.mdb");
    Write(archived, QByteArray("alt"));
    // The execute bits stay set, because without them the files in the folder could not even be
    // reached and the refusal would have another cause than the missing right to write.
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::ExeOwner |
                                        QFile::ExeGroup | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder, readOnly));
    // Gives the right to write back however the test ends, also when an ASSERT leaves it early;
    // otherwise the temporary folder could not be emptied.
    testsupport::TRestoreOnExit unlock([folder] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    StartForm();
    Form->OpenProject(open);
    calc::TModelVirProject* project = calc::CurrentProject();
    ASSERT_NE(project, nullptr);
    // The lock lives until the end of the test and so covers the whole loop. If it could not be
    // taken, the second case would check nothing, hence the ASSERT.
    TOtherProcessLock otherWriter(held);
    ASSERT_TRUE(otherWriter.Held);

    struct TCase {
        QString File;
        QString Cause;
    };
    // The three causes run through the same checks: exactly one message, naming both the file and
    // its own cause, and the file unchanged byte for byte.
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
        // Cutting four characters takes off ".mdb", so for "Offen.mdb" the name looked for is
        // "Offen.virelto".
        EXPECT_FALSE(QFileInfo::exists(c.File.chopped(4) + QStringLiteral(".virelto")));
    }
    // The window's project is written as before.
    Dialogs.Requests.clear();
    // The first case tried to convert this very file. Saving now shows that the refusal neither
    // closed the project nor left its database unusable.
    EXPECT_TRUE(project->Save(true));
    EXPECT_EQ(calc::CurrentProject(), project);
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
}

// The open project's file is moved, replaced or removed by another program: the user hears once
// that it must be opened again, and no edit or save is taken for written, nor reaches any file.
TEST_F(MainFilesSecond, AProjectFileMovedOutsideTheProgramIsToldOnceAndTakesNoWrite)
{
    // The values 0, 1 and 2 also serve as the index into the file list and as the number in the
    // file name, so the array below has to keep the order of the enumeration.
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
        // The round with the renamed file leaves a file at this name, and neither QFile::rename
        // nor QFile::copy overwrites an existing target.
        QFile::remove(elsewhere);
        Form->OpenProject(file);
        calc::TModelVirProject* project = calc::CurrentProject();
        ASSERT_NE(project, nullptr);
        auto* building = project->Buildings.Item<calc::TModelVirBuilding>(0);
        // On POSIX systems an open file stays writable through its descriptor after it was
        // renamed, replaced or removed. A write could therefore succeed without reaching the file
        // at the project's name, and the program has to notice this itself.
        switch (outside) {
        case TOutside::Renamed:
            ASSERT_TRUE(QFile::rename(file, elsewhere));
            break;
        case TOutside::Replaced:
            ASSERT_TRUE(QFile::copy(file, elsewhere));
            // The C function replaces an existing target in one step, whereas QFile::rename would
            // refuse. It needs the path in the file system's encoding, hence encodeName.
            ASSERT_EQ(std::rename(QFile::encodeName(elsewhere).constData(), QFile::encodeName(file).constData()), 0);
            break;
        case TOutside::Removed:
            ASSERT_TRUE(QFile::remove(file));
            break;
        }
        // The renamed project is watched at its new place and the replaced one at the old name,
        // where the foreign copy now lies. After a removal there is no file at the name, and the
        // comparison would show content written there anew.
        const QString onDisk = outside == TOutside::Renamed ? elsewhere : file;
        const QByteArray before = ReadAll(onDisk);
        Dialogs.Requests.clear();
        building->Name = QStringLiteral("Erste Änderung");
        EXPECT_FALSE(building->Save(true));
        // The second change makes sure that the message comes once for the project and not once
        // for each failed write, while every attempt still answers false.
        building->Name = QStringLiteral("Zweite Änderung");
        EXPECT_FALSE(building->Save(true));
        EXPECT_FALSE(project->Save(true)) << "a save is never answered as done";
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        // The expected text is built from the same message number with the file name put in, so
        // the check also covers which file is named.
        EXPECT_EQ(Dialogs.Requests[0].Msg, environment::FormatText(environment::GetText(9716), file, {}, {}));
        EXPECT_EQ(ReadAll(onDisk), before);
    }
}

// Work held back while the window is busy (the result pages) is told when the outermost busy
// step ends, once, and not when a nested one does.
TEST_F(MainFilesSecond, TheWindowTellsWhenItIsNoLongerBusy)
{
    StartForm();
    int ended = 0;
    // The handler asks for the state itself: the window must already count as free when the signal
    // goes out, because receivers start their held-back work from it.
    QObject::connect(Form.get(), &mainwindow::TVireltoMainForm::BusyEnded, [&] {
        EXPECT_FALSE(Form->IsBusy());
        ++ended;
    });
    calc::ICalcProgress* progress = calc::CalcProgress();
    ASSERT_NE(progress, nullptr);
    // Shows and hides are paired like brackets: after two shows the first hide leaves one step
    // open, and only the second one ends the busy state.
    progress->ShowProgress(QStringLiteral("Berechnung"));
    progress->ShowProgress(QStringLiteral("Heizkreis"));
    progress->HideProgress();
    EXPECT_EQ(ended, 0) << "the outer work still runs";
    progress->HideProgress();
    EXPECT_EQ(ended, 1);
    progress->HideProgress(); // one more hide than shows ends nothing
    EXPECT_EQ(ended, 1);
}

TEST_F(MainFilesSecond, CommandsAreDisabledWhileTheModelShowsProgress)
{
    StartForm();
    // The commands are checked before, during and after the work, so that the disabled state is
    // known to come from the progress and to go away with it.
    const QStringList commands{QStringLiteral("FileNew1"), QStringLiteral("FileOpen1"), QStringLiteral("FileSaveAs1"),
                               QStringLiteral("FileExit1"), QStringLiteral("acStartPage"), QStringLiteral("mbExample")};
    for (const QString& name : commands)
        EXPECT_TRUE(Form->Command(name)->isEnabled()) << name.toStdString();
    calc::ICalcProgress* progress = calc::CalcProgress();
    ASSERT_NE(progress, nullptr);
    // The status bar has a single line: the line break characters vanish from the text and one
    // blank remains between the two words.
    progress->ShowProgress(QStringLiteral("Berechnung\n\r läuft"));
    EXPECT_TRUE(Form->IsBusy());
    EXPECT_EQ(Form->StatusText(), QStringLiteral("Berechnung läuft"));
    // isHidden asks only whether the bar itself was hidden. isVisible would also depend on the
    // window and every parent being shown.
    EXPECT_FALSE(Form->findChild<QProgressBar*>(QStringLiteral("cxProgressBar1"))->isHidden());
    for (const QString& name : commands)
        EXPECT_FALSE(Form->Command(name)->isEnabled()) << name.toStdString();
    // The slot is called directly, past the disabled action, so it needs its own check of the busy
    // state.
    Form->FileOpen1Execute(); // a call that still arrives does nothing
    EXPECT_TRUE(FileDialogs.Requests.isEmpty());
    progress->SetProgress(40);
    EXPECT_EQ(progress->Progress(), 40);
    // A nested step must not enable the commands again when it ends, as the outer calculation
    // still works on the model.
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

TEST_F(MainFilesSecond, DroppedFilesOpenOnlyProjectFilesAndTheLastOneStays)
{
    const QString first = MakeProjectFile(QStringLiteral("Erstes"), {{1}});
    const QString second = MakeProjectFile(QStringLiteral("Zweites"), {{1}});
    const QString other = ProjectPath(QStringLiteral("notiz.txt"));
    // The content starts like an SQLite file but the name ends in .txt; such a file must not be
    // opened as a project.
    Write(other, QByteArray("SQLite format 3"));
    StartForm();
    Form->OpenDroppedFile(other);
    EXPECT_EQ(calc::CurrentProject(), nullptr);
    // Both files dropped on the window at once.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    // During a real drag Qt delivers the drop only where the entering was accepted. Here both
    // events are sent directly, so the acceptance has to be checked on its own.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &drop);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    // The files are taken in the order of the list, each replacing the one before, so the second
    // is the project that remains.
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), second);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Zweites.virelto"));
}

TEST_F(MainFilesSecond, StartPageAndExitCloseTheProjectAndEmptyTheTree)
{
    const QString file = MakeProjectFile(QStringLiteral("Zu"), {{1}});
    StartForm();
    Form->OpenProject(file);
    // Makes sure the work area was there before, so that its absence further down is the effect of
    // the command.
    ASSERT_TRUE(Form->IsWorkAreaShown());
    ClickMenu(QStringLiteral("File1"), QStringLiteral("acStartPage"));
    EXPECT_EQ(calc::CurrentProject(), nullptr);
    EXPECT_TRUE(TreeLines().isEmpty());
    EXPECT_FALSE(Form->IsWorkAreaShown());
    EXPECT_FALSE(Form->findChild<QWidget*>(QStringLiteral("pnlStart"))->isHidden());
    EXPECT_TRUE(LogContains(QStringLiteral("Startseite aufgerufen")));
    // Opening the same file again, and opening the open file once more, both leave it open once.
    Form->OpenProject(file);
    // Opening the file this window already holds must neither be refused nor add its nodes a
    // second time: the tree has 6 lines for this project after either call.
    Form->OpenProject(file);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(TreeLines().size(), 6);
}

TEST_F(MainFilesSecond, ProjectNamedOnTheCommandLineOpensAtStart)
{
    const QString file = MakeProjectFile(QStringLiteral("Aufruf"), {{1}});
    // The path has to be set before the form starts, because the form looks at it during its
    // start.
    environment::ApplValues().ProjectFileToOpen = file;
    StartForm();
    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), file);
    EXPECT_TRUE(Form->IsWorkAreaShown());
}

// Exactly one message names the missing file, and the window stays on the start page instead of
// showing an empty project.
TEST_F(MainFilesSecond, AMissingProjectNamedOnTheCommandLineIsReportedAndTheStartPageStays)
{
    const QString missing = ProjectPath(QStringLiteral("weg.virelto"));
    environment::ApplValues().ProjectFileToOpen = missing;
    StartForm();
    EXPECT_EQ(calc::CurrentProject(), nullptr);
    EXPECT_FALSE(Form->IsWorkAreaShown());
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(missing));
    // SQLite by default creates a database that does not exist when it is opened, so a mistyped
    // name could leave an empty file behind.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(MainFilesSecond, BackupsOnOpeningAndOnRequestAreCompleteProjectCopies)
{
    const QString file = MakeProjectFile(QStringLiteral("Sicher"), {{2}});
    // With the period at 0 opening the project makes a backup at once; the setting has to be in
    // place before the project is opened.
    ASSERT_TRUE(QNWriteInteger(QStringLiteral("Made_Backup"), QStringLiteral("Periode"), 0));
    StartForm();
    Form->OpenProject(file);
    QDir backups(Temp.filePath(QStringLiteral("Backup")));
    EXPECT_EQ(backups.entryList(QDir::Files).size(), 1);
    for (const QString& name : backups.entryList(QDir::Files))
        EXPECT_TRUE(name.endsWith(QStringLiteral("_Sicher.virelto"))) << name.toStdString();
    // The setting is changed and the first copy deleted before the menu command runs. The one file
    // found afterwards is therefore the one made on request.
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

TEST_F(MainFilesSecond, NewProjectWhoseFileCannotBeMadeBringsThePreviousProjectBack)
{
    const QString file = MakeProjectFile(QStringLiteral("Vorher"), {{1}});
    StartForm();
    Form->OpenProject(file);
    const QStringList tree = TreeLines();
    // The folders of this path do not exist, so the file cannot be created there. The command has
    // then already got its file name and has to find its way back to the earlier project.
    FileDialogs.Answers << Temp.filePath(QStringLiteral("fehlt/gibt/es/nicht/Neu.virelto"));
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileNew1"));
    EXPECT_FALSE(Dialogs.Requests.isEmpty()) << "the failure is reported";
    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), file);
    EXPECT_EQ(TreeLines(), tree);
    // Equal tree lines are not enough: the root node must point at the project object that is
    // current now, or the tree would go on working with one that no longer exists.
    EXPECT_EQ(Form->TreeFrame()->RootNode()->Model, calc::CurrentProject());
}

// Two obstacles are tried: a file without the right to write, and a writable copy in a folder
// without it. The second matters because SQLite creates its journal beside the database and so
// needs to write in the folder too.
TEST_F(MainFilesSecond, AReadOnlyProjectOrFolderIsRefusedOnceWithItsCause)
{
    const QString good = MakeProjectFile(QStringLiteral("Gut"), {{1}});
    const QString locked = MakeProjectFile(QStringLiteral("Gesperrt"), {{1}});
    const QString folder = Temp.filePath(QStringLiteral("Archiv"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString inLockedFolder = folder + QStringLiteral("/Alt.virelto");
    // The copy comes from a project that opens without trouble, so only the rights of the folder
    // can be the reason for the refusal.
    ASSERT_TRUE(QFile::copy(good, inLockedFolder));
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(locked, readOnly));
    ASSERT_TRUE(QFile::setPermissions(folder, readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    // Both rights are given back when the test ends, also through an ASSERT, so that the temporary
    // files can be deleted.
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
        // The message must not blame another program when the rights are the cause, since the user
        // would then look in the wrong place.
        EXPECT_FALSE(Dialogs.Requests[0].Msg.contains(QStringLiteral("anderen Programm")));
        // The pointer is compared and not just the file name: the open project is still the same
        // object and was not closed and loaded again for the failed attempt.
        EXPECT_EQ(calc::CurrentProject(), open) << "the open project stays";
    }
    EXPECT_EQ(ReadAll(locked), lockedBytes);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Alt.virelto")}) << "no journal, no backup";
}

TEST_F(MainFilesSecond, ExampleHouseIsCopiedIntoTheProjectFolderAndOpened)
{
    // A program data folder of our own with the template and the two example houses.
    const QString data = Temp.filePath(QStringLiteral("Programmdaten"));
    QDir().mkpath(data);
    ASSERT_TRUE(QFile::copy(maintest::ProgrammdatenDir() + QStringLiteral("/VRClean.mdb"), data + QStringLiteral("/VRClean.mdb")));
    // The German house gets one room and the English one two, so the number of rooms tells which
    // of them was copied.
    ASSERT_TRUE(QFile::rename(MakeProjectFile(QStringLiteral("Beispiel"), {{1}}), data + QStringLiteral("/Beispielhaus.virelto")));
    ASSERT_TRUE(QFile::rename(MakeProjectFile(QStringLiteral("Example"), {{1, 1}}), data + QStringLiteral("/ExampleENG.virelto")));
    environment::Path().ProgrammdatenDir = data + QLatin1Char('/');
    StartForm();

    struct TCase {
        const char* Language;
        const char* Copy;
        int Rooms;
    };
    // The present language is caught when the guard is created, before the loop changes it, and
    // set again at the end of the test.
    testsupport::TRestoreOnExit restoreLanguage([previous = environment::CurrentLanguage()] { environment::SetCurrentLanguage(previous); });
    for (const TCase& c : {TCase{"GER", "Beispielhaus.virelto", 1}, TCase{"ENG", "ExampleENG.virelto", 2}}) {
        environment::SetCurrentLanguage(QString::fromLatin1(c.Language));
        ClickMenu(QStringLiteral("File1"), QStringLiteral("mbExample"));
        ASSERT_NE(calc::CurrentProject(), nullptr) << c.Language;
        EXPECT_EQ(calc::CurrentProject()->GetFileName(), ProjectPath(QString::fromLatin1(c.Copy))) << c.Language;
        EXPECT_EQ(calc::CurrentProject()->Rooms.Count(), c.Rooms) << c.Language;
        // As long as the name is free in the project folder, the copy is made there without asking
        // the user.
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

// Uses the program data the fixture provides instead of houses made by the test, and then points
// the running program at an empty folder.
TEST_F(MainFilesSecond, ShippedExampleHousesOpenAndAMissingOneIsReported)
{
    // The generated program data: both example houses open with their rooms.
    StartForm();
    testsupport::TRestoreOnExit restoreLanguage([previous = environment::CurrentLanguage()] { environment::SetCurrentLanguage(previous); });
    for (const char* language : {"GER", "ENG"}) {
        environment::SetCurrentLanguage(QString::fromLatin1(language));
        ClickMenu(QStringLiteral("File1"), QStringLiteral("mbExample"));
        ASSERT_NE(calc::CurrentProject(), nullptr) << language;
        // Both language versions are expected to have the same size: 7 rooms and 8 radiators.
        EXPECT_EQ(calc::CurrentProject()->Rooms.Count(), 7) << language;
        EXPECT_EQ(calc::CurrentProject()->Radiators.Count(), 8) << language;
    }
    EXPECT_TRUE(Dialogs.Requests.isEmpty());

    // A program data folder without the house: the user is told which file is missing.
    const QString data = Temp.filePath(QStringLiteral("Leer"));
    QDir().mkpath(data);
    // The folder is changed while the form is running, so the command has to look the path up at
    // each call rather than remember it from the start.
    environment::Path().ProgrammdatenDir = data + QLatin1Char('/');
    environment::SetCurrentLanguage(QStringLiteral("GER"));
    const QString open = calc::CurrentProject()->GetFileName();
    ClickMenu(QStringLiteral("File1"), QStringLiteral("mbExample"));
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(QDir(data).filePath(QStringLiteral("Beispielhaus.virelto"))));
    EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(QStringLiteral("gibt es nicht")));
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), open) << "the open project stays";
    // The loop above has left a copy at the German name, which would normally lead to the question
    // for another name. The missing source has to be noticed first, or the user would choose a
    // name for nothing.
    EXPECT_TRUE(FileDialogs.Requests.isEmpty());
}

// The example house copied onto a name where an earlier file left its journal: the journal is
// removed first, so the copy opens whole; one that cannot be removed refuses the copy with a message.
TEST_F(MainFilesSecond, TheExampleHouseNeverTakesOverAJournalLeftAtItsName)
{
    StartForm();
    testsupport::TRestoreOnExit restoreLanguage([previous = environment::CurrentLanguage()] { environment::SetCurrentLanguage(previous); });
    environment::SetCurrentLanguage(QStringLiteral("GER"));
    const QString target = ProjectPath(QStringLiteral("Beispielhaus.virelto"));
    // The project folder is made here, because the journal is put into it before the program has
    // written anything there.
    QDir().mkpath(QFileInfo(target).absolutePath());
    ASSERT_FALSE(QFileInfo::exists(target));
    ASSERT_TRUE(testsupport::WriteForeignHotJournal(Temp.path(), target + QStringLiteral("-journal")));
    ClickMenu(QStringLiteral("File1"), QStringLiteral("mbExample"));
    EXPECT_TRUE(Dialogs.Requests.isEmpty()) << Dialogs.Requests.value(0).Msg.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("-journal")));
    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), target);
    EXPECT_EQ(calc::CurrentProject()->Rooms.Count(), 7);
    // Opening without an error would not be enough, as pages changed by a foreign journal may lie
    // where loading does not look. SQLite's own check goes through the whole file.
    QSqlQuery q(calc::CurrentProject()->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("pragma integrity_check")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok"));
    // Ends the statement, so that it does not keep a read open on the project's database while the
    // next command runs.
    q.finish();

    // The house exists; the user names a new copy where a leftover cannot be removed.
    const QString blocked = ProjectPath(QStringLiteral("Versperrt.virelto"));
    // A folder that is not empty takes the journal's place and cannot be deleted like a file, so
    // the copy has to be refused.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("-journal/inhalt")));
    FileDialogs.Answers << blocked;
    ClickMenu(QStringLiteral("File1"), QStringLiteral("mbExample"));
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(DialogShown(blocked + QStringLiteral("-journal")));
    EXPECT_FALSE(QFileInfo::exists(blocked));
    ASSERT_NE(calc::CurrentProject(), nullptr) << "the open project stays";
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), target);
}

// With false as the last argument an occupied target makes the move fail; with true the file goes
// to a numbered name beside it. Here "a.virelto" is taken, so the content "neu" arrives in "a
// (2).virelto".
TEST(MainFileHelpers, MoveNeverReplacesWithoutAskingForANewName)
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("a.mdb"));
    const QString to = dir.filePath(QStringLiteral("a.virelto"));
    auto write = [](const QString& f, const char* text) {
        QFile file(f);
        // An ASSERT returns from the function it stands in, which is this lambda and not the test;
        // it also requires that the lambda returns nothing.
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
    // A missing source fails even when another name would be allowed.
    EXPECT_FALSE(ShellMoveFile(dir.filePath(QStringLiteral("fehlt.mdb")), to, true));
}

} // namespace

namespace {

// "Neues Projekt" and the example house over a file the user agreed to replace: on a full disk, or
// while another program has the file open, the file at the name stays as it was, nothing is left
// beside it, and the user is told why; the window goes on with the project it had.
TEST_F(MainFilesSecond, NewAndTheExampleHouseLeaveTheFileAtTheNameWhenTheyCannotReplaceIt)
{
    // Only the target lies on the small disk. The earlier project is kept in the normal folder, so
    // filling the disk does not hinder the window in going on with it.
    testsupport::TSmallDisk disk(ProjectPath(QStringLiteral("Stick")), 512);
    // Mounting needs rights not every account has; without them the test is skipped and not
    // counted as failed.
    if (!disk.Mounted())
        GTEST_SKIP() << "no right to mount a small file system";
    testsupport::TRestoreOnExit restoreLanguage([previous = environment::CurrentLanguage()] { environment::SetCurrentLanguage(previous); });
    environment::SetCurrentLanguage(QStringLiteral("GER"));
    Write(ProjectPath(QStringLiteral("Beispielhaus.virelto")), "eine frühere Kopie"); // the house asks for a name
    const QString previous = MakeProjectFile(QStringLiteral("Vorher"), {{1}});
    StartForm();
    Form->OpenProject(previous);
    struct TCase {
        const char* Menu;
        bool Full; // else the file is open in another program
        const char* Cause;
    };
    // Both commands meet both obstacles. Each round must name the target and its own cause in a
    // single message.
    for (const TCase& c : {TCase{"FileNew1", true, "kein Platz mehr frei"}, TCase{"FileNew1", false, "geöffnet"},
                           TCase{"mbExample", true, "kein Platz mehr frei"}, TCase{"mbExample", false, "geöffnet"}}) {
        SCOPED_TRACE(std::string(c.Menu) + (c.Full ? ", full disk" : ", in use"));
        const QString target = disk.Folder() + QStringLiteral("/Ziel.virelto");
        Write(target, "des Nutzers");
        // The lock is optional because only the rounds with a file in use take it; resetting it
        // when it is empty does nothing.
        std::optional<TOtherProcessLock> other;
        if (c.Full)
            disk.Fill();
        else
            other.emplace(target);
        Dialogs.Requests.clear();
        FileDialogs.Answers << target;
        ClickMenu(QStringLiteral("File1"), QString::fromLatin1(c.Menu));
        // Both obstacles are cleared before the checks, so that the target can be read and the
        // next round starts with space and without a lock.
        other.reset();
        disk.Empty();
        EXPECT_EQ(ReadAll(target), QByteArray("des Nutzers"));
        // Hidden entries are listed too, so a temporary file with a leading dot would be noticed
        // as well as a journal or a half-written copy.
        EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("Ziel.virelto")});
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        EXPECT_TRUE(DialogShown(target)) << Dialogs.Requests[0].Msg.toStdString();
        EXPECT_TRUE(DialogShown(QString::fromUtf8(c.Cause))) << Dialogs.Requests[0].Msg.toStdString();
        ASSERT_NE(calc::CurrentProject(), nullptr);
        EXPECT_EQ(calc::CurrentProject()->GetFileName(), previous);
    }
}

// A new project file is marked in use from the moment it has its name, before its window opens it:
// another window's Save As or New to the same name at that moment is refused instead of replacing
// it under the first window. Save As, New and the example house.
TEST_F(MainFilesSecond, ANewFileIsInUseFromTheMomentItTakesItsName)
{
    testsupport::TRestoreOnExit restoreLanguage([previous = environment::CurrentLanguage()] { environment::SetCurrentLanguage(previous); });
    environment::SetCurrentLanguage(QStringLiteral("GER"));
    const QString open = MakeProjectFile(QStringLiteral("Offen"), {{1}});
    StartForm();
    for (const char* menu : {"FileSaveAs1", "FileNew1", "mbExample"}) {
        SCOPED_TRACE(menu);
        Form->OpenProject(open);
        // The example house chooses its name itself, while the other two commands get theirs from
        // the file dialog; that is also why only those two have an answer queued.
        const QString target = QString::fromLatin1(menu) == QLatin1String("mbExample")
                                   ? ProjectPath(QStringLiteral("Beispielhaus.virelto"))
                                   : ProjectPath(QString::fromLatin1(menu) + QStringLiteral(".virelto"));
        // The name has to be free at the start, so that its first appearance in the hook below is
        // the moment the new file takes it.
        QFile::remove(target);
        // Empty means that the hook never saw the file at its name, which is different from having
        // seen it there unlocked; the two are checked separately below.
        std::optional<bool> inUse;
        environment::TMoveSimulation simulation;
        // The hook runs inside the command, after each rename. Renames before the target exists
        // are passed over, and only the first look counts: a later one could find the file in use
        // merely because the window had opened it by then.
        simulation.AfterRename = [&] {
            if (QFileInfo(target).exists() && !inUse)
                inUse = environment::DatabaseInUse(target);
        };
        environment::SimulateMoves(simulation);
        // The hook refers to variables of this round. The guard takes it out even when an ASSERT
        // leaves the test, so that no later move calls it after they are gone.
        testsupport::TRestoreOnExit restoreMoves([] { environment::SimulateMoves({}); });
        if (QString::fromLatin1(menu) != QLatin1String("mbExample"))
            FileDialogs.Answers << target;
        ClickMenu(QStringLiteral("File1"), QString::fromLatin1(menu));
        // Removed before the checks, so that nothing after the command runs through the hook.
        environment::SimulateMoves({});
        ASSERT_TRUE(inUse.has_value());
        EXPECT_TRUE(*inUse);
        ASSERT_NE(calc::CurrentProject(), nullptr);
        EXPECT_EQ(calc::CurrentProject()->GetFileName(), target);
        EXPECT_TRUE(Dialogs.Requests.isEmpty()) << Dialogs.Requests.value(0).Msg.toStdString();
    }
}

// "Konvertieren" killed between its renames left the old file's journal at the new name: the next
// one neither deletes that journal as stale nor moves the file away from it, but refuses with a word.
TEST_F(MainFilesSecond, ConvertAfterAnInterruptedMoveKeepsTheJournalAndSaysWhy)
{
    StartForm();
    const QString old = ProjectPath(QStringLiteral("Unterbrochen.mdb"));
    const QString target = ProjectPath(QStringLiteral("Unterbrochen.virelto"));
    // Unlike in the test with the leftover that is deleted, no companion lies beside the old file
    // here, so the journal at the new name may be the one it lost.
    ASSERT_TRUE(QFile::rename(MakeProjectFile(QStringLiteral("Vorlage"), {{2}}), old));
    // Taken before the command runs, as are the journal's bytes below: both files have to be found
    // unchanged, since together they are what SQLite needs to undo the unfinished transaction.
    const QByteArray oldBytes = ReadAll(old);
    ASSERT_TRUE(testsupport::WriteForeignHotJournal(Temp.path(), target + QStringLiteral("-journal")));
    const QByteArray journal = ReadAll(target + QStringLiteral("-journal"));
    FileDialogs.Answers << old;
    ClickMenu(QStringLiteral("File1"), QStringLiteral("ConvertDB"));
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(DialogShown(target + QStringLiteral("-journal"))) << Dialogs.Requests[0].Msg.toStdString();
    EXPECT_EQ(ReadAll(old), oldBytes);
    EXPECT_EQ(ReadAll(target + QStringLiteral("-journal")), journal);
    // Had the old file been moved in spite of the message, it would now lie next to the journal
    // and be rolled back at the next opening.
    EXPECT_FALSE(QFileInfo::exists(target));
}

} // namespace
