// The window's XML commands as a user runs them: a project exported and read back into a new
// project file, the current building exported alone, and damaged or hostile files refused with a
// message while the open project and every file stay as they were.

#include "../../mainwindow/tests/MainTestSupport.h"

#include "XmlExchange.h"

#include "StaleJournal.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDomDocument>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

using maintest::TMainFixture;

namespace {

// Each test opens a generated project in a temporary folder, queues the answers for the file
// dialogs and message boxes, runs a window command by its name and then checks three things: the
// dialogs that were requested, the files on disk and calc::CurrentProject(). Answers must be
// queued before Run, because the command asks for them while it runs. Requests pile up over
// several commands, so a test that runs more than one clears the list in between or counts on from
// a known state. StartWithProject has to come first, as it creates the window and registers the
// XML commands on it.
class XmlExchange : public TMainFixture
{
protected:
    void SetUp() override
    {
        TMainFixture::SetUp();
        QDir(Temp.path()).mkpath(QStringLiteral("XML"));
        environment::Path().XmlDir = Temp.filePath(QStringLiteral("XML")) + QLatin1Char('/');
    }

    // The window with a project of one building (two circuits: 2 rooms, 1 room) open.
    void StartWithProject()
    {
        // One inner list per circuit, one number per room, giving that room's radiators: {{1, 2},
        // {1}} makes 2 circuits, 2 + 1 = 3 rooms and 1 + 2 + 1 = 4 radiators. The round trip test
        // relies on these totals.
        Source = MakeProjectFile(QStringLiteral("Quelle"), {{1, 2}, {1}});
        StartForm();
        mainwindow::RegisterXmlExchange(*Form);
        Form->OpenProject(Source);
        ASSERT_TRUE(calc::CurrentProject());
    }


    // Names only, in a fixed order, so two lists can be compared to show that no file was added or
    // removed. Changed content has to be checked with Hash.
    QStringList ProjectFiles() const
    {
        return QDir(Temp.filePath(QStringLiteral("Projekte"))).entryList(QDir::Files, QDir::Name);
    }

    // A file that cannot be opened gives an empty array, while an empty file still gives a 32-byte
    // digest.
    static QByteArray Hash(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    }

    // Writes the bytes as they are, so the text may be malformed on purpose. The file is closed,
    // and with that flushed, when f goes out of scope, before the caller can start an import of
    // it.
    QString WriteXml(const QString& name, const QByteArray& text)
    {
        const QString file = Temp.filePath(QStringLiteral("XML/") + name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return file;
    }

    // Path of the project StartWithProject opened; unset before that call.
    QString Source;
};

TEST_F(XmlExchange, ExportedProjectIsReadBackIntoANewProjectFile)
{
    StartWithProject();
    const QString xml = Temp.filePath(QStringLiteral("XML/Quelle"));
    FileDialogs.Answers << xml;
    Run("KVRExport");
    ASSERT_EQ(FileDialogs.Requests.size(), 1);
    EXPECT_EQ(FileDialogs.Requests[0].FileName, QStringLiteral("Quelle.kvrxml"));
    EXPECT_TRUE(FileDialogs.Requests[0].Save);
    // The extension is added to a name without it.
    ASSERT_TRUE(QFileInfo::exists(xml + QStringLiteral(".kvrxml")));
    // Parsed with Qt alone, so the exported file is judged without the program's own import.
    QDomDocument doc;
    {
        QFile f(xml + QStringLiteral(".kvrxml"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(doc.setContent(&f));
    }
    EXPECT_EQ(doc.documentElement().elementsByTagName(QStringLiteral("building")).count(), 1);
    EXPECT_EQ(doc.documentElement().elementsByTagName(QStringLiteral("circuit")).count(), 2);
    EXPECT_EQ(doc.documentElement().elementsByTagName(QStringLiteral("room")).count(), 3);

    const QString target = Temp.filePath(QStringLiteral("Projekte/Eingelesen.virelto"));
    // Without this the export's request would still be counted and the import's two dialogs would
    // make three.
    FileDialogs.Requests.clear();
    // The import asks twice: first for the XML file to read, then for the project file to create.
    FileDialogs.Answers << xml + QStringLiteral(".kvrxml") << target;
    Run("KVRImport");
    ASSERT_EQ(FileDialogs.Requests.size(), 2);
    // The proposed name is the document's project name in the project folder.
    EXPECT_EQ(QFileInfo(FileDialogs.Requests[1].FileName).fileName(), QStringLiteral("Quelle.virelto"));
    calc::TModelVirProject* project = calc::CurrentProject();
    ASSERT_TRUE(project);
    // Both sides are made absolute, so a different spelling of the same path does not fail the
    // test.
    EXPECT_EQ(QFileInfo(project->GetFileName()).absoluteFilePath(), QFileInfo(target).absoluteFilePath());
    EXPECT_EQ(project->Buildings.Count(), 1);
    EXPECT_EQ(project->Circuits.Count(), 2);
    EXPECT_EQ(project->Rooms.Count(), 3);
    EXPECT_EQ(project->Radiators.Count(), 4);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Eingelesen.virelto"));
    EXPECT_TRUE(Dialogs.Requests.isEmpty()) << Dialogs.Requests.value(0).Msg.toStdString();
}

TEST_F(XmlExchange, DialogsStartInTheDocumentsThenInTheLastFolderAndTheStatusBarSaysWhereTheFileWent)
{
    StartWithProject();
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The platform may name a documents folder that does not exist; the home folder is then the
    // expected start.
    if (!QFileInfo(documents).isDir())
        documents = QDir::homePath();
    // Deliberately neither the documents nor the XML folder, so the next dialog can only start
    // here by remembering the last export.
    const QString exchange = Temp.filePath(QStringLiteral("Austausch"));
    ASSERT_TRUE(QDir().mkpath(exchange));
    const QString xml = QDir(exchange).filePath(QStringLiteral("Haus.kvrxml"));
    FileDialogs.Answers << xml;
    Run("KVRExport");
    ASSERT_EQ(FileDialogs.Requests.size(), 1);
    // The first time: the user's documents, not the program's own folders.
    EXPECT_EQ(QDir(FileDialogs.Requests[0].Folder).absolutePath(), QDir(documents).absolutePath());
    ASSERT_TRUE(QFileInfo::exists(xml));
    EXPECT_EQ(Form->StatusText(), QStringLiteral("XML-Datei gespeichert: ") + xml);
    EXPECT_TRUE(Dialogs.Requests.isEmpty());

    // Afterwards the folder used last, for the import too; a cancelled dialog changes nothing.
    FileDialogs.Requests.clear();
    FileDialogs.Answers << QString();
    Run("KVRImport");
    // One request only: after the cancelled first dialog the import must not go on to ask for a
    // project file.
    ASSERT_EQ(FileDialogs.Requests.size(), 1);
    EXPECT_EQ(QDir(FileDialogs.Requests[0].Folder).absolutePath(), QDir(exchange).absolutePath());
    EXPECT_EQ(Form->StatusText(), QStringLiteral("XML-Datei gespeichert: ") + xml);

    // A file that cannot be written is not confirmed.
    FileDialogs.Requests.clear();
    // The folder "fehlt" is never created, so opening the file for writing has to fail.
    FileDialogs.Answers << Temp.filePath(QStringLiteral("fehlt/Haus.kvrxml"));
    Run("KVRExport");
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_FALSE(Form->StatusText().startsWith(QStringLiteral("XML-Datei gespeichert")));
    // The box says what failed, not only that it did.
    EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(QStringLiteral("konnte nicht angelegt werden: ")))
        << Dialogs.Requests[0].Msg.toStdString();
}

TEST_F(XmlExchange, VariantExportWritesTheCurrentBuildingOnly)
{
    StartWithProject();
    // With a second building in the project, a count of one shows that the rest was left out.
    auto* second = calc::CurrentProject()->NewOwned<calc::TModelVirBuilding>();
    second->ResetAsNew();
    ASSERT_TRUE(second->Insert());
    const QString xml = Temp.filePath(QStringLiteral("XML/eins.kvrxml"));
    FileDialogs.Answers << xml;
    Run("acVarianteExport");
    QDomDocument doc;
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(doc.setContent(&f));
    EXPECT_EQ(doc.documentElement().elementsByTagName(QStringLiteral("building")).count(), 1);

    // An existing file is replaced only when the user says yes.
    const QByteArray before = Hash(xml);
    FileDialogs.Answers << xml;
    Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::No, false};
    // This exports the whole project, now two buildings, over the file holding one. A replacement
    // would therefore change the hash.
    Run("KVRExport");
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Hash(xml), before);
}

TEST_F(XmlExchange, DamagedAndHostileFilesAreRefusedAndNothingIsLeftBehind)
{
    StartWithProject();
    const QString openFile = calc::CurrentProject()->GetFileName();
    const int rooms = calc::CurrentProject()->Rooms.Count();
    // A complete document; cutting its last 12 characters for the first case ends it inside the
    // attribute name, at "averageDesignTempe".
    const QByteArray good = "<?xml version=\"1.0\"?><project name=\"Neu\" exporter=\"Virelto\" "
                            "externalDesignTemperature=\"-12\" averageDesignTemperature=\"8\"/>";
    const struct
    {
        const char* Name;
        QByteArray Text;
        // Whether the refusal comes only after the second dialog. The bad temperature is
        // well-formed XML with the right root element, so it gets that far; the other cases stop
        // after the first.
        bool AsksForProjectFile;
    } cases[] = {
        {"truncated", good.left(good.size() - 12), false},
        {"not xml", "PK\x03\x04 zip", false},
        {"doctype", "<?xml version=\"1.0\"?><!DOCTYPE project [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><project "
                    "name=\"&x;\"/>",
         false},
        {"deep", QByteArray("<project>") + QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300) +
                     QByteArray("</project>"),
         false},
        {"no project", "<?xml version=\"1.0\"?><projekt name=\"X\"/>", false},
        {"bad temperature", "<project name=\"Kalt\" externalDesignTemperature=\"sehr kalt\"/>", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString xml = WriteXml(QStringLiteral("defekt%1.xml").arg(++n), c.Text);
        const QStringList before = ProjectFiles();
        const QByteArray openHash = Hash(openFile);
        Dialogs.Requests.clear();
        FileDialogs.Requests.clear();
        // Assigned, not appended: a case refused after the first dialog leaves its project file
        // name unused, and the next case would take that as its XML file.
        FileDialogs.Answers = QStringList{xml, Temp.filePath(QStringLiteral("Projekte/Neu%1.virelto").arg(n))};
        Run("KVRImport");
        EXPECT_EQ(FileDialogs.Requests.size(), c.AsksForProjectFile ? 2 : 1);
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        EXPECT_FALSE(Dialogs.Requests[0].Msg.isEmpty());
        // For the case that reaches the second dialog this also shows that no half-made target
        // file remains.
        EXPECT_EQ(ProjectFiles(), before);
        EXPECT_EQ(Hash(openFile), openHash);
        ASSERT_TRUE(calc::CurrentProject());
        EXPECT_EQ(calc::CurrentProject()->GetFileName(), openFile);
        EXPECT_EQ(calc::CurrentProject()->Rooms.Count(), rooms);
        // A refused import must leave the command ready for another try.
        EXPECT_TRUE(Form->Command(QStringLiteral("KVRImport"))->isEnabled());
    }
}

// The target here is the project that is open at the moment. The XML itself is valid, so the
// refusal comes from the target alone.
TEST_F(XmlExchange, AnExistingProjectFileIsNeverReplacedByAnImport)
{
    StartWithProject();
    const QString xml = WriteXml(QStringLiteral("gut.xml"), "<project name=\"Quelle\" externalDesignTemperature=\"-12\" "
                                                            "averageDesignTemperature=\"8\"/>");
    const QByteArray before = Hash(Source);
    FileDialogs.Answers << xml << Source;
    Run("KVRImport");
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(QStringLiteral("nicht ersetzt")));
    EXPECT_EQ(Hash(Source), before);
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), Source);
}

// The file dialog has asked whether an existing file is to be replaced: after its yes the import
// replaces it, once a transaction a crash left in it was taken back, unless another program holds
// it; then the user is told and the file stays.
TEST_F(XmlExchange, AnImportReplacesAnExistingFileAfterTheDialogsYesUnlessAnotherProgramHoldsIt)
{
    StartWithProject();
    const QString xml = WriteXml(QStringLiteral("gut.xml"), "<project name=\"Quelle\" externalDesignTemperature=\"-12\" "
                                                            "averageDesignTemperature=\"8\"/>");
    struct TCase {
        const char* Name;
        bool Held;
    };
    // The held case runs first because it expects Source to be still open; the free case replaces
    // the current project.
    for (const TCase& c : {TCase{"benutzt", true}, TCase{"frei", false}}) {
        SCOPED_TRACE(c.Name);
        const QString target = Temp.filePath(QStringLiteral("Projekte/") + QString::fromLatin1(c.Name) + QStringLiteral(".virelto"));
        ASSERT_TRUE(testsupport::WriteCrashLeftDatabase(Temp.path(), target));
        int fd = -1;
        if (c.Held) {
            // A lock as another process's connection holds it while it writes.
            fd = ::open(QFile::encodeName(target).constData(), O_RDWR | O_CLOEXEC);
            struct flock lock {};
            lock.l_type = F_RDLCK;
            lock.l_whence = SEEK_SET;
            // An open file description lock belongs to this descriptor, not to the process. It
            // therefore conflicts with locks the program takes in the same process, and it
            // survives when Hash opens and closes the file; an ordinary F_SETLK lock would do
            // neither. Start and length are zero from the initializer, which covers the whole
            // file.
            ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
        }
        const QByteArray before = Hash(target);
        Dialogs.Requests.clear();
        FileDialogs.Answers << xml << target;
        Run("KVRImport");
        // Closing the descriptor releases the lock, so it must wait until the import has run.
        if (fd >= 0)
            ::close(fd);
        if (c.Held) {
            ASSERT_EQ(Dialogs.Requests.size(), 1);
            EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(target)) << Dialogs.Requests[0].Msg.toStdString();
            EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(QStringLiteral("nicht ersetzt")));
            EXPECT_EQ(Hash(target), before);
            EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("-journal"))) << "the other program's journal stays";
            EXPECT_EQ(calc::CurrentProject()->GetFileName(), Source);
        } else {
            EXPECT_TRUE(Dialogs.Requests.isEmpty()) << Dialogs.Requests.value(0).Msg.toStdString();
            ASSERT_TRUE(calc::CurrentProject());
            EXPECT_EQ(calc::CurrentProject()->GetFileName(), target);
            EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("-journal")));
            QSqlQuery q(calc::CurrentProject()->Database());
            // SQLite answers with the single row "ok" when it finds no damage, which shows that
            // nothing of the old journal was played into the new file.
            ASSERT_TRUE(q.exec(QStringLiteral("pragma integrity_check")) && q.next());
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok"));
            // The new project must also accept writes, not only open.
            EXPECT_TRUE(calc::CurrentProject()->Save(true));
        }
    }
}

} // namespace
