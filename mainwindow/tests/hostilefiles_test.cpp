// Files made to hurt, opened through the window as a user would: foreign and damaged databases,
// schemas that would run code of their own, rows that cannot be read, paths too long for a file,
// and names far longer than a name column holds.

#include "MainTestSupport.h"

#include "ProjectFileChecks.h"

#include "../../environment/tests/tempdb.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QProgressBar>

using namespace mainwindow;
using maintest::TMainFixture;

namespace {

class HostileFiles : public TMainFixture {
protected:
    static QByteArray Hash(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    }

    // A copy of the project file with the statements run on it by a plain connection.
    QString Damaged(const QString& source, const QString& name, const QStringList& statements)
    {
        const QString file = Temp.filePath(QStringLiteral("Projekte/") + name);
        QFile::remove(file);
        EXPECT_TRUE(QFile::copy(source, file));
        testdb::RunStatements(file, statements);
        return file;
    }

    QStringList Messages() const
    {
        QStringList texts;
        for (const environment::TMessageRequest& r : Dialogs.Requests)
            texts << r.Msg;
        return texts;
    }
};

TEST_F(HostileFiles, FilesThatCannotBeLoadedAreRefusedUnchangedAndTheOpenProjectStays)
{
    const QString good = MakeProjectFile(QStringLiteral("Gut"), {{1, 1}});
    const QString source = MakeProjectFile(QStringLiteral("Vorlage"), {{2}});
    const QString foreign = Temp.filePath(QStringLiteral("Projekte/fremd.virelto"));
    testdb::RunStatements(foreign, {QStringLiteral("CREATE TABLE Kunden (Nr INTEGER, Name TEXT)"),
                                    QStringLiteral("INSERT INTO Kunden VALUES (1, 'Meier')")});
    const struct {
        const char* Name;
        QString File;
    } cases[] = {
        {"foreign database", foreign},
        {"no element catalogue", Damaged(source, QStringLiteral("ohnekatalog.virelto"),
                                         {QStringLiteral("DROP TABLE BauteilKatalog")})},
        {"a trigger of its own",
         Damaged(source, QStringLiteral("trigger.virelto"),
                 {QStringLiteral("CREATE TRIGGER Leeren AFTER UPDATE ON Projekt BEGIN DELETE FROM Heizkoerper; END")})},
        {"a view of its own", Damaged(source, QStringLiteral("sicht.virelto"),
                                      {QStringLiteral("CREATE VIEW Alle AS SELECT * FROM Heizkoerper")})},
        {"no project table", Damaged(source, QStringLiteral("ohneprojekt.virelto"), {QStringLiteral("DROP TABLE Projekt")})},
    };
    StartForm();
    Form->OpenProject(good);
    calc::TModelVirProject* open = calc::CurrentProject();
    ASSERT_NE(open, nullptr);
    const QStringList tree = TreeLines();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray before = Hash(c.File);
        Dialogs.Requests.clear();
        FileDialogs.Answers << c.File;
        ClickMenu(QStringLiteral("File1"), QStringLiteral("FileOpen1"));
        EXPECT_EQ(Messages(), QStringList{environment::GetText(calc::txtNotAProject)});
        EXPECT_EQ(calc::CurrentProject(), open);
        EXPECT_TRUE(open->IsOpen());
        EXPECT_EQ(TreeLines(), tree);
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("Gut.virelto"));
        EXPECT_EQ(Hash(c.File), before) << "the refused file was changed";
    }
    // The trigger never ran: its file keeps both radiators.
    EXPECT_EQ(testdb::ReadRows(cases[2].File, QStringLiteral("select count(*) from Heizkoerper")),
              (QList<QStringList>{{QStringLiteral("2")}}));

    // Named on the command line, the refusal leaves the start page.
    Form.reset();
    calc::SetCurrentProject(nullptr);
    Dialogs.Requests.clear();
    environment::ApplValues().ProjectFileToOpen = cases[1].File;
    StartForm();
    EXPECT_EQ(Messages(), QStringList{environment::GetText(calc::txtNotAProject)});
    EXPECT_EQ(calc::CurrentProject(), nullptr);
    EXPECT_FALSE(Form->IsWorkAreaShown());
}

TEST_F(HostileFiles, RowsThatCannotBeReadAreNamedInOneMessage)
{
    const QString source = MakeProjectFile(QStringLiteral("Quelle"), {{1, 1, 1, 1}});
    // Room 1 has no GUID, room 4 names its circuit by a text.
    const QString file = Damaged(source, QStringLiteral("beschaedigt.virelto"),
                                 {QStringLiteral("update Raum set UUID = null where RaumNr = 1"),
                                  QStringLiteral("update Raum set RegelgruppeNr = 'x' where RaumNr = 4")});
    StartForm();
    Dialogs.Requests.clear();
    Form->OpenProject(file);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(calc::CurrentProject()->Rooms.Count(), 2);
    // rooms: 4 rows, two objects; radiators: those of rooms 1 and 4 have no room
    ASSERT_EQ(Messages().size(), 1) << Messages().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(Messages()[0].startsWith(QStringLiteral("Einige Zeilen der Projektdatei konnten nicht gelesen werden")));
    EXPECT_TRUE(Messages()[0].endsWith(QStringLiteral(":\nRaum: 2\nHeizkoerper: 2"))) << Messages()[0].toStdString();
    EXPECT_TRUE(LogContains(QStringLiteral("LoadObjectTree: 2 Zeilen der Tabelle Raum nicht gelesen")));
    EXPECT_TRUE(LogContains(QStringLiteral("LoadObjectTree: 2 Zeilen der Tabelle Heizkoerper nicht gelesen")));

    // A sound file opens without a word.
    Dialogs.Requests.clear();
    Form->OpenProject(source);
    EXPECT_EQ(Messages(), QStringList()) << Messages().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(HostileFiles, ACircuitWhoseBuildingIsMissingIsCountedAsNotShown)
{
    const QString source = MakeProjectFile(QStringLiteral("Quelle"), {{1}, {1}});
    const QString file = Damaged(source, QStringLiteral("verwaist.virelto"),
                                 {QStringLiteral("update Regelgruppe set GebaeudeNr = 99 where RegelgruppeNr = 2")});
    StartForm();
    Dialogs.Requests.clear();
    Form->OpenProject(file);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    // The tree has no place for it, so the user is told, as for rows that cannot be read.
    ASSERT_EQ(Messages().size(), 1) << Messages().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(Messages()[0].contains(QStringLiteral("\nRegelgruppe: 1"))) << Messages()[0].toStdString();
    EXPECT_TRUE(LogContains(QStringLiteral("LoadObjectTree: 1 Zeilen der Tabelle Regelgruppe nicht gelesen")));
}

TEST_F(HostileFiles, APathTooLongForAProjectFileIsNamedAsSuch)
{
    const QString good = MakeProjectFile(QStringLiteral("Gut"), {{1}});
    StartForm();
    Form->OpenProject(good);
    calc::TModelVirProject* open = calc::CurrentProject();
    // A folder chain that makes the path 505 bytes long: one byte more than a project file may have.
    QString folder = Temp.filePath(QStringLiteral("Projekte"));
    const QString fileName = QStringLiteral("Haus.virelto");
    int remaining = calc::MaxProjectPathBytes + 1 - (int(folder.toUtf8().size()) + 1 + int(fileName.size()));
    while (remaining > 0) {
        const int segment = remaining > 201 ? 150 : remaining - 1;
        folder += QLatin1Char('/') + QString(segment, QLatin1Char('d'));
        remaining -= segment + 1;
    }
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString tooLong = folder + QLatin1Char('/') + fileName;
    ASSERT_EQ(tooLong.toUtf8().size(), calc::MaxProjectPathBytes + 1);
    ASSERT_TRUE(QFile::copy(good, tooLong));
    const QByteArray before = Hash(tooLong);

    Dialogs.Requests.clear();
    FileDialogs.Answers << tooLong;
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileOpen1"));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith(QStringLiteral("Der Pfad ") + tooLong + QStringLiteral(" ist zu lang")));
    EXPECT_TRUE(Messages()[0].contains(QStringLiteral("höchstens 504 Bytes")));
    EXPECT_EQ(calc::CurrentProject(), open);
    EXPECT_EQ(Hash(tooLong), before);

    // A new project under that name is refused the same way, before the open one is let go.
    Dialogs.Requests.clear();
    FileDialogs.Answers << folder + QStringLiteral("/Neue.virelto");
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileNew1"));
    EXPECT_EQ(Messages().size(), 1);
    EXPECT_EQ(calc::CurrentProject(), open);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Neue.virelto")));
}

TEST_F(HostileFiles, HugeNamesAreShownCutAndTypedNamesFitTheirColumn)
{
    const QString file = MakeProjectFile(QStringLiteral("Lang"), {std::vector<int>(200, 1)});
    const QString hugeName = QString(1000000, QLatin1Char('N'));
    testdb::RunStatements(file, {QStringLiteral("update Projekt set Projektbezeichnung = '%1'").arg(hugeName)});
    StartForm();
    TTFraTreeView1* treeFrame = Form->findChild<TTFraTreeView1*>();
    ASSERT_NE(treeFrame, nullptr);
    treeFrame->SetRenameHandler([](TTreeNode*, const QString&) {});

    // Progress lets pending events run now and then, not at each of its steps (one or more per
    // room): counted by an event that posts itself again.
    struct TCounter : QObject {
        int Runs = 0;
        bool event(QEvent* e) override
        {
            if (e->type() != QEvent::User)
                return QObject::event(e);
            ++Runs;
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
            return true;
        }
    } counter;
    QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
    Form->OpenProject(file);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(calc::CurrentProject()->Name, hugeName); // the model keeps the name as the file holds it
    EXPECT_LT(counter.Runs, 200 / 4); // a run per step would be 200 and more
    // The open's progress lets the waiting events through (its first step at once), so the window
    // is painted while a long open goes on.
    EXPECT_GE(counter.Runs, 1);

    QTreeWidget* tree = Form->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    ASSERT_NE(tree, nullptr);
    const QString shown = tree->topLevelItem(0)->text(0);
    EXPECT_EQ(shown.size(), TTFraTreeView1::MaxNameLength);
    EXPECT_EQ(shown, QString(254, QLatin1Char('N')) + QChar(0x2026));

    // The editor of a name takes no more than its column holds.
    treeFrame->EditNode(static_cast<TTreeNode*>(tree->topLevelItem(0)));
    auto* editor = tree->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), 255);
}

} // namespace
