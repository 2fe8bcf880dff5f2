// The handheld exchange against a device folder: the lists, both directions of a copy, the
// questions before overwriting, the window's open project around every conversion, and the
// window's command.

#include "MobileDeviceLink.h"
#include "MobileSync.h"
#include "TransferLink.h"

#include "../../mainwindow/tests/MainTestSupport.h"

#include "IniFile.h"
#include "KVRXmlUtils.h"
#include "StaleJournal.h"

#include "ProjectXml.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace companion;

namespace {

// The device's registry is read from registry.ini in the device folder, with hive and key path as
// the section name. It has to name the same key that ReadDeviceRegistryValue looks up for
// HKeyLocalMachine and DeviceCompanionKey; if the two differ, a value written by SetInstallDir
// would come back as RegKeyMissing.
const QString CompanionSection = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\QDKVR Virelto Mobil");
// Expected when a device folder is configured but does not exist. The comparison is verbatim, so
// the leading blanks and the \n\r order count.
const QString ConnectMessage = QStringLiteral("        Der Pocket PC ist nicht mit dem PC verbunden!\n\r\n\r"
                                              "Stellen Sie die Verbindung her und wiederholen Sie den Vorgang.");
// Expected when the device folder exists but its registry has no key for the companion.
const QString RestartMessage =
    QStringLiteral("Bitte Starten Sie Virelto neu, damit eine Verbindung zum Pocket PC aufgebaut werden kann!\n\r\n\r");

// Every test works on a plain folder under Temp that plays the connected device, and on desktop
// projects under Temp/Projekte. Message boxes do not block: the base fixture's Dialogs records
// each one in Requests and replies from Answers, so a test queues its replies before it calls
// copyProject.
class MobileSyncTest : public maintest::TMainFixture {
protected:
    void SetUp() override
    {
        // The former temp folder is read after the base set-up and put back after the base
        // tear-down, so the base sees its own value at both ends. environment::Path() outlives the
        // test, and without the restore later tests would keep a path into a folder of this one.
        maintest::TMainFixture::SetUp();
        FormerTempDir = environment::Path().TempDir;
        environment::Path().TempDir = Temp.filePath(QStringLiteral("Transfer")) + QLatin1Char('/');
        Device = Temp.filePath(QStringLiteral("device"));
        // PutDeviceProject and the link tests create files here without making folders, so the
        // folder must exist beforehand. It has to match the InstallDir set below plus "projects",
        // which is where the dialog looks for device projects.
        QDir().mkpath(Device + QStringLiteral("/Programme/Virelto Mobil/projects"));
        SetDeviceFolder(Device);
        SetInstallDir(QStringLiteral("\\Programme\\Virelto Mobil"));
    }
    void TearDown() override
    {
        // The fixture only drops its pointer and deletes nothing. Tests that need the dialog gone
        // earlier delete it themselves and reset the pointer.
        Dialog = nullptr;
        maintest::TMainFixture::TearDown();
        environment::Path().TempDir = FormerTempDir;
    }

    // Stores the device link in QN.ini. An empty string means that no link is set up, and a path
    // that does not exist means that the device is not connected. A failing ASSERT in this or
    // another helper leaves only the helper; the test itself runs on.
    void SetDeviceFolder(const QString& folder)
    {
        ASSERT_TRUE(environment::TIniFile(environment::QNIniPath()).WriteString(DeviceSettingsSection, DeviceFolderKey, folder));
    }
    // The value is written as it stands, so a test can also store a damaged one. Other values in
    // the file are left alone, which is why ConnectionChecks deletes the file to get a registry
    // without this key.
    void SetInstallDir(const QString& value)
    {
        ASSERT_TRUE(environment::TIniFile(Device + QStringLiteral("/registry.ini"))
                        .WriteString(CompanionSection, QStringLiteral("InstallDir"), value));
    }
    // Gives the path as the PC sees it, for looking at the file directly. The folder is fixed to
    // the InstallDir from SetUp and does not follow later calls of SetInstallDir.
    QString DeviceProject(const QString& name) const
    {
        return Device + QStringLiteral("/Programme/Virelto Mobil/projects/") + name + QStringLiteral(".kvrxml");
    }
    // Has to name the folder that MakeProjectFile writes to, because tests make a project there
    // and then look for it, or for its replacement, under this path.
    QString DesktopProject(const QString& name) const
    {
        return Temp.filePath(QStringLiteral("Projekte/") + name + QStringLiteral(".virelto"));
    }
    // A device project as the companion keeps it: project XML with one building, written by the
    // program's own export of a project made for it (before the window opens a project).
    void PutDeviceProject(const QString& name, const QString& buildingName)
    {
        const QString source = Temp.filePath(QStringLiteral("source.virelto"));
        ASSERT_TRUE(calc::CreateProjectFile(source));
        // CreateProjectFile leaves the new project as the current one, and from there it is picked
        // up. Calling this helper with a window open would therefore take the current project away
        // from that window.
        calc::TModelVirProject* project = calc::CurrentProject();
        auto* building = new calc::TModelVirBuilding(project);
        building->ResetAsNew();
        building->Name = buildingName;
        // The building has to be inserted before FillProject, which stores its data under
        // building->Number.
        ASSERT_TRUE(building->Insert());
        FillProject(project->Database(), building->Number, {{1}});
        // FillProject works on the database, past the objects in memory. The tree is loaded
        // afterwards so that the export sees the new data too.
        project->LoadObjectTree();
        QDomDocument doc = calc::NewProjectDocument();
        calc::ExportProjectXml(*project, doc);
        // The XML is complete at this point, so the project can go. It has to be given up before
        // its file is removed, and no current project may be left for the window that the test
        // opens next.
        calc::SetCurrentProject(nullptr);
        QFile::remove(source);
        QFile file(DeviceProject(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(doc.toByteArray());
    }
    // Reads the names from the file through a project object of its own, so the window's current
    // project is neither used nor changed. A file that cannot be opened yields a marker text,
    // which keeps it apart from a project without buildings, whose list is empty.
    QStringList BuildingNamesOf(const QString& projectFile)
    {
        calc::TModelVirProject project(projectFile);
        project.OpenDatabase();
        QStringList names;
        if (!project.IsOpen())
            return {QStringLiteral("(not opened)")};
        QSqlQuery q(project.Database());
        q.exec(QStringLiteral("select KurzBezeichnung from Gebaeude order by GebaeudeNr"));
        while (q.next())
            names << q.value(0).toString();
        // Closed at once because tests fetch onto the same file again afterwards, and a fetch is
        // refused while another connection holds the project open.
        project.CloseDatabase();
        return names;
    }
    static QStringList Items(const QListWidget* list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items;
    }

    // The window with an open project and the dialog over it, lists filled.
    void OpenWindowAndDialog(const QString& openName = QStringLiteral("Offen"))
    {
        // A test that cares about the content of the open project makes the file first, and that
        // file is then used. Otherwise one is made with the building "Haus Offen".
        QString open = DesktopProject(openName);
        if (!QFileInfo::exists(open))
            open = MakeProjectFile(openName, {{1}}, QStringLiteral("Haus Offen"));
        StartForm();
        Form->OpenProject(open);
        ASSERT_NE(calc::CurrentProject(), nullptr);
        // The lists are filled in FormCreate, so projects that a test wants to see listed must
        // exist before this helper runs. copyProject takes a name and also works for a file that
        // was put in place later.
        Dialog = new TFormMobilSync(*Form);
        Dialog->FormCreate();
    }
    // The open project is the noted one, loaded anew, and the tree shows it.
    void ExpectOpenProjectShown(const QString& openName = QStringLiteral("Offen"))
    {
        // A conversion closes the window's project and loads it again, so an earlier pointer is
        // worthless and the current one is asked for here. Comparing it with the pointers held by
        // the tree and its root node shows that neither still refers to the closed project. Only
        // the file name is compared, not its folder.
        calc::TModelVirProject* project = calc::CurrentProject();
        ASSERT_NE(project, nullptr);
        EXPECT_EQ(QFileInfo(project->GetFileName()).fileName(), openName + QStringLiteral(".virelto"));
        EXPECT_EQ(Form->TreeFrame()->Project(), project);
        ASSERT_NE(Form->TreeFrame()->RootNode(), nullptr);
        EXPECT_EQ(Form->TreeFrame()->RootNode()->Model, project);
    }

    QString FormerTempDir;
    QString Device;
    // Null until OpenWindowAndDialog has run. Tests that let the window command or a local object
    // make the dialog delete this one first.
    TFormMobilSync* Dialog = nullptr;
};

} // namespace

TEST_F(MobileSyncTest, DevicePathsStayInsideTheDeviceFolder)
{
    const QString root = QDir(Device).absolutePath();
    const struct {
        const char* Path;
        QString Expected;
    } cases[] = {
        {"\\Programme\\Virelto Mobil\\projects\\Haus.kvrxml", root + QStringLiteral("/Programme/Virelto Mobil/projects/Haus.kvrxml")},
        {"\\a\\\\b\\", root + QStringLiteral("/a/b")},
        {"\\", root},
        {"relative\\x", QString()},
        {"\\a\\..\\..\\outside", QString()},
        {"\\.\\a", QString()},
        {"\\C:\\Windows", QString()},
        {"", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceLocalPath(QString::fromLatin1(c.Path)), c.Expected) << c.Path;
}

// A path can look harmless in its text and still lead elsewhere through a link, so DeviceLocalPath
// also has to take the links on disk into account. The test covers a linked folder, a linked file,
// a link without a target and a link that stays inside the device folder.
TEST_F(MobileSyncTest, LinksOnTheDeviceThatLeadOutOfItAreRefused)
{
    const QString root = QDir(Device).absolutePath();
    const QString outside = Temp.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    {
        // The inner block closes the file, so its content is on disk before anything is linked to
        // it. The same bytes are compared at the end.
        QFile victim(outside + QStringLiteral("/Opfer.kvrxml"));
        ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
        victim.write("fremd");
    }
    ASSERT_TRUE(QDir().mkpath(Device + QStringLiteral("/inner")));
    ASSERT_TRUE(QFile::link(outside, Device + QStringLiteral("/raus")));
    // A link to a place inside the device stays usable, and the result keeps the link's name:
    // root/drinnen/x.kvrxml, not root/inner/x.kvrxml.
    ASSERT_TRUE(QFile::link(Device + QStringLiteral("/inner"), Device + QStringLiteral("/drinnen")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/Opfer.kvrxml"), DeviceProject(QStringLiteral("Opfer"))));
    // The target of this link does not exist. Writing through it would create the file outside, so
    // an existence check on the target would not be enough to refuse it; the last expectation of
    // the test looks for that file.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/fehlt.kvrxml"), DeviceProject(QStringLiteral("Fehlt"))));
    const struct {
        const char* Path;
        QString Expected;
    } cases[] = {
        {"\\raus", QString()},
        {"\\raus\\Opfer.kvrxml", QString()},
        {"\\raus\\neu\\", QString()},
        {"\\Programme\\Virelto Mobil\\projects\\Opfer.kvrxml", QString()},
        {"\\Programme\\Virelto Mobil\\projects\\Fehlt.kvrxml", QString()},
        {"\\drinnen\\x.kvrxml", root + QStringLiteral("/drinnen/x.kvrxml")},
        {"\\Programme\\neu\\x.kvrxml", root + QStringLiteral("/Programme/neu/x.kvrxml")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceLocalPath(QString::fromLatin1(c.Path)), c.Expected) << c.Path;

    // The project list of the device does not offer the linked files, and a copy to the device
    // under such a name does not reach the file elsewhere.
    EXPECT_EQ(FindDeviceFiles(QStringLiteral("\\Programme\\Virelto Mobil\\projects\\"), QStringLiteral(".kvrxml")), QStringList());
    const QString pcFile = Temp.filePath(QStringLiteral("neu.kvrxml"));
    {
        QFile f(pcFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<project/>");
    }
    QString error;
    // The refusal has to come before the target is opened for writing, since opening it would
    // already empty the linked file. The victim's unchanged content further down is the proof.
    EXPECT_FALSE(CopyFileToDevice(pcFile, QStringLiteral("\\Programme\\Virelto Mobil\\projects\\Opfer.kvrxml"), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(CopyFileToDevice(pcFile, QStringLiteral("\\raus\\Opfer.kvrxml"), error));
    QFile victim(outside + QStringLiteral("/Opfer.kvrxml"));
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), QByteArray("fremd"));
    EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral("/fehlt.kvrxml")));
}

TEST_F(MobileSyncTest, RegistryValuesOfTheDevice)
{
    SetInstallDir(QStringLiteral("\\Programme\\Virelto Mobil"));
    EXPECT_EQ(ReadDeviceRegistryValue(HKeyLocalMachine, DeviceCompanionKey, QStringLiteral("InstallDir")),
              QStringLiteral("\\Programme\\Virelto Mobil"));
    // A key that exists without the value and a key that is missing give different results.
    // CheckMobilConnect treats them differently too: the missing value passes and the missing key
    // does not.
    EXPECT_EQ(ReadDeviceRegistryValue(HKeyLocalMachine, DeviceCompanionKey, QStringLiteral("Other")), RegValueMissing);
    EXPECT_EQ(ReadDeviceRegistryValue(HKeyLocalMachine, QStringLiteral("SOFTWARE\\None\\"), QStringLiteral("InstallDir")),
              RegKeyMissing);
    // A damaged value reads as empty and the device's registry is not written.
    for (const char* damaged : {"\\Pro$gramme", "\\Pro?gramme", "\\Programme-L"}) {
        SetInstallDir(QString::fromLatin1(damaged));
        // The bytes are taken after SetInstallDir has written and before the value is read, so a
        // difference afterwards can only come from the reading.
        const QByteArray before = [&] {
            QFile f(Device + QStringLiteral("/registry.ini"));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        EXPECT_EQ(ReadDeviceRegistryValue(HKeyLocalMachine, DeviceCompanionKey, QStringLiteral("InstallDir")), QString())
            << damaged;
        QFile after(Device + QStringLiteral("/registry.ini"));
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), before) << damaged;
    }
    // Reading reports through its return value alone; no message box came up, not even for the
    // damaged values.
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
}

TEST_F(MobileSyncTest, ConnectionChecks)
{
    // InstallDir has three meanings here. Empty leaves the device without a registry.ini, "(no
    // value)" writes the key with only a Version in it, and other text is stored as the value. An
    // empty Message means that no box may appear.
    struct Case {
        const char* Name;
        QString Folder;
        QString InstallDir;
        bool Connected;
        QString Message;
    };
    // The first two cases have a good registry in the device folder, so only the configured folder
    // can cause their result. An unset link fails silently, an absent folder fails with
    // ConnectMessage, and a missing key fails with RestartMessage.
    const Case cases[] = {
        {"no device link set up", QString(), QStringLiteral("\\P"), false, QString()},
        {"device not connected", Temp.filePath(QStringLiteral("absent")), QStringLiteral("\\P"), false, ConnectMessage},
        {"companion not installed", Device, QString(), false, RestartMessage},
        {"value missing passes", Device, QStringLiteral("(no value)"), true, QString()},
        {"installed", Device, QStringLiteral("\\P"), true, QString()},
    };
    for (const Case& c : cases) {
        Dialogs.Requests.clear();
        // SetUp and the round before leave an InstallDir behind. Without the removal, the case of
        // the companion that is not installed would find it and pass as connected.
        QFile::remove(Device + QStringLiteral("/registry.ini"));
        if (c.InstallDir == QStringLiteral("(no value)"))
            ASSERT_TRUE(environment::TIniFile(Device + QStringLiteral("/registry.ini"))
                            .WriteString(CompanionSection, QStringLiteral("Version"), QStringLiteral("1")));
        else if (!c.InstallDir.isEmpty())
            SetInstallDir(c.InstallDir);
        SetDeviceFolder(c.Folder);
        EXPECT_EQ(TFormMobilSync::CheckMobilConnect(), c.Connected) << c.Name;
        if (c.Message.isEmpty()) {
            EXPECT_TRUE(Dialogs.Requests.isEmpty()) << c.Name;
        } else {
            // ASSERT, because the lines below index the first request and must not run on an empty
            // list.
            ASSERT_EQ(Dialogs.Requests.size(), 1) << c.Name;
            EXPECT_EQ(Dialogs.Requests[0].Msg, c.Message) << c.Name;
            EXPECT_EQ(Dialogs.Requests[0].Caption, QStringLiteral("Verbindung zum Pocket PC")) << c.Name;
        }
    }
}

TEST_F(MobileSyncTest, ListsShowTheProjectsOfBothSides)
{
    MakeProjectFile(QStringLiteral("Bäckerei"), {{1}});
    PutDeviceProject(QStringLiteral("Zahnarzt"), QStringLiteral("Praxis"));
    PutDeviceProject(QStringLiteral("Bäckerei"), QStringLiteral("Laden"));
    // Opening for writing is enough to create the empty file, and the temporary object closes it
    // again. The text file has to be missing from the device list, which shows only projects.
    QFile(Device + QStringLiteral("/Programme/Virelto Mobil/projects/notiz.txt")).open(QIODevice::WriteOnly);
    OpenWindowAndDialog();
    // "Offen" is the project that OpenWindowAndDialog makes. Both lists are sorted and show names
    // without their extension, although the extensions differ between the two sides.
    EXPECT_EQ(Items(Dialog->lBProjectsDesk()), (QStringList{QStringLiteral("Bäckerei"), QStringLiteral("Offen")}));
    EXPECT_EQ(Items(Dialog->lBProjectsMobil()), (QStringList{QStringLiteral("Bäckerei"), QStringLiteral("Zahnarzt")}));
    EXPECT_EQ(Dialog->DeviceProjectFolder(), QStringLiteral("\\Programme\\Virelto Mobil\\projects\\"));
}

TEST_F(MobileSyncTest, DesktopProjectGoesToTheDeviceAndTheOpenProjectIsShownAgain)
{
    MakeProjectFile(QStringLiteral("Schule"), {{2}}, QStringLiteral("Grundschule Süd"));
    OpenWindowAndDialog();
    // The device has no project of this name, so no question may come up; the empty list of
    // requests below depends on that.
    Dialog->copyProject(QStringLiteral("Schule"), TFormMobilSync::DeskToMobil);

    EXPECT_TRUE(Dialogs.Requests.isEmpty()) << Dialogs.Requests.value(0).Msg.toStdString();
    QDomDocument doc;
    environment::TXmlParseError error;
    ASSERT_TRUE(environment::TKVRXmlUtils::LoadFile(doc, DeviceProject(QStringLiteral("Schule")), error));
    EXPECT_EQ(doc.documentElement().tagName(), QStringLiteral("project"));
    const QDomNodeList buildings = doc.documentElement().elementsByTagName(QStringLiteral("building"));
    ASSERT_EQ(buildings.size(), 1);
    EXPECT_EQ(buildings.at(0).toElement().attribute(QStringLiteral("name")), QStringLiteral("Grundschule Süd"));
    ExpectOpenProjectShown();
}

TEST_F(MobileSyncTest, DeviceProjectBecomesADesktopProjectWithoutAQuestion)
{
    PutDeviceProject(QStringLiteral("Bäckerei"), QStringLiteral("Laden Nord"));
    OpenWindowAndDialog();
    Dialog->copyProject(QStringLiteral("Bäckerei"), TFormMobilSync::MobilToDesk);

    EXPECT_TRUE(Dialogs.Requests.isEmpty()) << Dialogs.Requests.value(0).Msg.toStdString();
    EXPECT_EQ(BuildingNamesOf(DesktopProject(QStringLiteral("Bäckerei"))), QStringList{QStringLiteral("Laden Nord")});
    // The name with .sync appended belongs to the fetch while it runs. After a successful fetch
    // only the project itself may remain.
    EXPECT_FALSE(QFileInfo::exists(DesktopProject(QStringLiteral("Bäckerei")) + QStringLiteral(".sync")));
    ExpectOpenProjectShown();
}

// A journal left at the desktop project's name by an earlier file would be played into the fetched
// project at its first open. It is removed before the new file takes the name; one that cannot be
// removed refuses the fetch with a message and leaves the desktop project as it was.
TEST_F(MobileSyncTest, AFetchedProjectNeverTakesOverAJournalLeftAtItsName)
{
    PutDeviceProject(QStringLiteral("Bäckerei"), QStringLiteral("Laden Nord"));
    PutDeviceProject(QStringLiteral("Villa"), QStringLiteral("Villa Mobil"));
    MakeProjectFile(QStringLiteral("Villa"), {{1}}, QStringLiteral("Villa PC"));
    const QString project = DesktopProject(QStringLiteral("Bäckerei"));
    // SQLite looks for a journal under the database name plus "-journal" and rolls a hot one back
    // into the file at the next open. No Bäckerei project exists on the desktop yet, so the
    // leftover would hit the freshly fetched file.
    ASSERT_TRUE(testsupport::WriteForeignHotJournal(Temp.path(), project + QStringLiteral("-journal")));
    const QString villa = DesktopProject(QStringLiteral("Villa"));
    // A folder with something inside cannot be deleted like a file, nor as an empty folder, which
    // makes this journal name impossible to clear with a plain remove.
    ASSERT_TRUE(QDir().mkpath(villa + QStringLiteral("-journal/inhalt")));
    OpenWindowAndDialog();

    Dialog->copyProject(QStringLiteral("Bäckerei"), TFormMobilSync::MobilToDesk);
    EXPECT_TRUE(Dialogs.Requests.isEmpty()) << Dialogs.Requests.value(0).Msg.toStdString();
    EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("-journal")));
    EXPECT_EQ(BuildingNamesOf(project), QStringList{QStringLiteral("Laden Nord")});
    {
        calc::TModelVirProject opened(project);
        opened.OpenDatabase();
        ASSERT_TRUE(opened.IsOpen());
        QSqlQuery q(opened.Database());
        // SQLite answers with the single row "ok" when the structure of the file is intact. Pages
        // from a foreign journal could damage it even where the building names still read
        // correctly.
        ASSERT_TRUE(q.exec(QStringLiteral("pragma integrity_check")) && q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok"));
        // An unfinished query keeps its statement active on the connection, so it is ended before
        // the database is closed.
        q.finish();
        opened.CloseDatabase();
    }
    ExpectOpenProjectShown();

    // A leftover that cannot be removed: the fetch is refused and nothing is renamed.
    Dialogs.Answers = {{environment::TModalResult::Ok, false}};
    Dialog->copyProject(QStringLiteral("Villa"), TFormMobilSync::MobilToDesk);
    ASSERT_EQ(Dialogs.Requests.size(), 2); // the question, then the refusal
    EXPECT_TRUE(Dialogs.Requests[1].Msg.contains(villa + QStringLiteral("-journal"))) << Dialogs.Requests[1].Msg.toStdString();
    EXPECT_FALSE(QFileInfo::exists(villa + QStringLiteral(".sync")));
    ExpectOpenProjectShown();
    // The blocking folder has to go before the project is read, because SQLite would meet it at
    // the journal's name when opening the file.
    QDir(villa + QStringLiteral("-journal")).removeRecursively();
    EXPECT_EQ(BuildingNamesOf(villa), QStringList{QStringLiteral("Villa PC")});
}

// The desktop project is open in another window (or another instance), idle: the fetch does not
// replace it under that window's connection, and says so.
TEST_F(MobileSyncTest, AFetchedProjectNeverReplacesOneAnotherWindowHasOpen)
{
    PutDeviceProject(QStringLiteral("Villa"), QStringLiteral("Villa Mobil"));
    MakeProjectFile(QStringLiteral("Villa"), {{1}}, QStringLiteral("Villa PC"));
    const QString villa = DesktopProject(QStringLiteral("Villa"));
    // A second project object with a connection of its own stands for the other window. It runs no
    // transaction, so the fetch has to notice a connection that is merely open.
    calc::TModelVirProject otherWindow(villa);
    otherWindow.OpenDatabase();
    ASSERT_TRUE(otherWindow.IsOpen());
    OpenWindowAndDialog();

    Dialogs.Answers = {{environment::TModalResult::Ok, false}};
    Dialog->copyProject(QStringLiteral("Villa"), TFormMobilSync::MobilToDesk);
    ASSERT_EQ(Dialogs.Requests.size(), 2); // the question, then the refusal
    EXPECT_EQ(Dialogs.Requests[1].Msg, environment::FormatText(environment::GetText(9715), villa, {}, {}));
    otherWindow.CloseDatabase();
    EXPECT_EQ(BuildingNamesOf(villa), QStringList{QStringLiteral("Villa PC")});
    // Names with a leading dot are hidden and easily overlooked, so they are listed explicitly:
    // the refused fetch must leave no such file beside the project.
    EXPECT_EQ(QDir(QFileInfo(villa).absolutePath()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden),
              QStringList());
    ExpectOpenProjectShown();
}

TEST_F(MobileSyncTest, NoTransferCopyStaysBehindInEitherDirection)
{
    PutDeviceProject(QStringLiteral("Werkstatt"), QStringLiteral("Halle"));
    MakeProjectFile(QStringLiteral("Schule"), {{2}}, QStringLiteral("Grundschule"));
    OpenWindowAndDialog();
    Dialog->copyProject(QStringLiteral("Werkstatt"), TFormMobilSync::MobilToDesk);
    Dialog->copyProject(QStringLiteral("Schule"), TFormMobilSync::DeskToMobil);
    EXPECT_TRUE(Dialogs.Requests.isEmpty()) << Dialogs.Requests.value(0).Msg.toStdString();
    EXPECT_EQ(BuildingNamesOf(DesktopProject(QStringLiteral("Werkstatt"))), QStringList{QStringLiteral("Halle")});
    EXPECT_TRUE(QFileInfo::exists(DeviceProject(QStringLiteral("Schule"))));
    // Checked once after both copies, so a leftover of either direction shows up here. Hidden
    // files are included because a plain listing would miss them.
    EXPECT_EQ(QDir(TFormMobilSync::TransferFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(MobileSyncTest, ProjectOnBothSidesAsksBeforeItIsOverwritten)
{
    struct Case {
        const char* Name;
        int Direction;
        environment::TModalResult Answer;
        QString Question;
    };
    // Both questions are compared verbatim; a change of wording in the dialog has to be made here
    // as well.
    const QString toPc = QStringLiteral("Es besteht bereits ein Projekt mit demNamen \"Villa\" auf dem PC. "
                                        "Soll das Projekt überschrieben werden?");
    const QString toDevice = QStringLiteral("Es besteht bereits ein Projekt mit dem Namen \"Villa\" auf dem Pocket PC. "
                                            "Soll das Projekt überschrieben werden?");
    const Case cases[] = {
        {"to the PC, cancelled", TFormMobilSync::MobilToDesk, environment::TModalResult::Cancel, toPc},
        {"to the PC, confirmed", TFormMobilSync::MobilToDesk, environment::TModalResult::Ok, toPc},
        {"to the device, cancelled", TFormMobilSync::DeskToMobil, environment::TModalResult::Cancel, toDevice},
        {"to the device, confirmed", TFormMobilSync::DeskToMobil, environment::TModalResult::Ok, toDevice},
    };
    // The two masters carry different building names and are copied to the name "Villa" for each
    // round. Which name is found afterwards tells which side's version survived.
    const QString pcVersion = MakeProjectFile(QStringLiteral("Villa PC"), {{1}}, QStringLiteral("Villa PC"));
    PutDeviceProject(QStringLiteral("Villa Mobil"), QStringLiteral("Villa Mobil"));
    OpenWindowAndDialog();
    for (const Case& c : cases) {
        // QFile::copy does not overwrite, so the results of the round before have to be removed or
        // the copies below would fail.
        QFile::remove(DesktopProject(QStringLiteral("Villa")));
        QFile::remove(DeviceProject(QStringLiteral("Villa")));
        ASSERT_TRUE(QFile::copy(pcVersion, DesktopProject(QStringLiteral("Villa"))));
        ASSERT_TRUE(QFile::copy(DeviceProject(QStringLiteral("Villa Mobil")), DeviceProject(QStringLiteral("Villa"))));
        Dialogs.Requests.clear();
        Dialogs.Answers = {{c.Answer, false}};
        Dialog->copyProject(QStringLiteral("Villa"), c.Direction);
        ASSERT_GE(Dialogs.Requests.size(), 1) << c.Name;
        EXPECT_EQ(Dialogs.Requests[0].Msg, c.Question) << c.Name;
        EXPECT_EQ(Dialogs.Requests[0].Caption, QStringLiteral("Synchronisationshinweis")) << c.Name;
        EXPECT_EQ(Dialogs.Requests[0].Kind, environment::TMessageKind::OkCancel) << c.Name;
        // Only a confirmed copy changes anything, and then only on the target side. Confirmed
        // towards the PC, the desktop project holds "Villa Mobil"; in the other three cases it
        // keeps "Villa PC". The device file contains "Villa PC" only after the confirmed copy to
        // the device.
        const bool done = c.Answer == environment::TModalResult::Ok;
        const bool toPcSide = c.Direction == TFormMobilSync::MobilToDesk;
        EXPECT_EQ(BuildingNamesOf(DesktopProject(QStringLiteral("Villa"))),
                  QStringList{done && toPcSide ? QStringLiteral("Villa Mobil") : QStringLiteral("Villa PC")})
            << c.Name;
        QFile device(DeviceProject(QStringLiteral("Villa")));
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        const QByteArray deviceXml = device.readAll();
        EXPECT_EQ(deviceXml.contains("Villa PC"), done && !toPcSide) << c.Name;
        ExpectOpenProjectShown();
    }
}

TEST_F(MobileSyncTest, DesktopOnlyProjectCannotBeFetched)
{
    MakeProjectFile(QStringLiteral("Nur PC"), {{1}});
    OpenWindowAndDialog();
    Dialog->copyProject(QStringLiteral("Nur PC"), TFormMobilSync::MobilToDesk);
    // One box in all: the desktop has the project, yet no overwrite question comes before the
    // error, so the user is not asked about a copy that cannot happen.
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg, QStringLiteral("Beim Synchronisieren ist ein Fehler aufgetreten. Bitte versuchen "
                                                      "Sie die Snychronisation erneut"));
    EXPECT_EQ(Dialogs.Requests[0].Caption, QStringLiteral("Synchronisations-Fehler"));
    // Nothing to send of a project that is only on the device.
    Dialogs.Requests.clear();
    // This name exists on neither side. Sending it is passed over silently, while the fetch above
    // reports an error.
    Dialog->copyProject(QStringLiteral("Nirgends"), TFormMobilSync::DeskToMobil);
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(DeviceProject(QStringLiteral("Nirgends"))));
}

TEST_F(MobileSyncTest, DamagedDeviceFileLeavesTheDesktopProjectAsItWas)
{
    MakeProjectFile(QStringLiteral("Villa"), {{1}}, QStringLiteral("Villa PC"));
    OpenWindowAndDialog(QStringLiteral("Villa"));
    // The first content breaks off before its elements are closed and cannot be parsed. The second
    // is well-formed but has another root element, so it gets past the parser and must be caught
    // by a look at the content.
    for (const QByteArray& content : {QByteArray("<project><building name=\"x\">"), QByteArray("<other/>")}) {
        QFile file(DeviceProject(QStringLiteral("Villa")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // The project exists on both sides, so the overwrite question comes first and has to be
        // confirmed for the damaged file to be read at all. That is also why the last request is
        // checked below and not the first.
        Dialogs.Answers = {{environment::TModalResult::Ok, false}};
        Dialogs.Requests.clear();
        Dialog->copyProject(QStringLiteral("Villa"), TFormMobilSync::MobilToDesk);
        EXPECT_EQ(BuildingNamesOf(DesktopProject(QStringLiteral("Villa"))), QStringList{QStringLiteral("Villa PC")})
            << content.constData();
        ExpectOpenProjectShown(QStringLiteral("Villa"));
        // The user is told why nothing was fetched, for a damaged file and for one without project.
        ASSERT_FALSE(Dialogs.Requests.isEmpty()) << content.constData();
        EXPECT_TRUE(Dialogs.Requests.last().Msg.startsWith(QStringLiteral("Fehler")) ||
                    Dialogs.Requests.last().Msg == QStringLiteral("Die Datei enthält kein Projekt."))
            << Dialogs.Requests.last().Msg.toStdString();
    }
}

TEST_F(MobileSyncTest, OpenProjectItselfIsReplacedAndShownAnew)
{
    MakeProjectFile(QStringLiteral("Villa"), {{1}}, QStringLiteral("Villa PC"));
    PutDeviceProject(QStringLiteral("Villa"), QStringLiteral("Villa Mobil"));
    OpenWindowAndDialog(QStringLiteral("Villa"));
    Dialogs.Answers = {{environment::TModalResult::Ok, false}};
    Dialog->copyProject(QStringLiteral("Villa"), TFormMobilSync::MobilToDesk);
    ExpectOpenProjectShown(QStringLiteral("Villa"));
    // Read from the objects in memory, not from the file: a replaced file with the old project
    // still loaded would fail here.
    ASSERT_EQ(calc::CurrentProject()->Buildings.Count(), 1);
    EXPECT_EQ(calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0)->Name, QStringLiteral("Villa Mobil"));
}

TEST_F(MobileSyncTest, DragBetweenTheListsCopiesTheSelectedProjects)
{
    for (const char* name : {"Eins", "Zwei", "Drei"})
        MakeProjectFile(QString::fromLatin1(name), {{1}});
    OpenWindowAndDialog();
    QListWidget* desk = Dialog->lBProjectsDesk();
    ASSERT_EQ(Items(desk), (QStringList{QStringLiteral("Drei"), QStringLiteral("Eins"), QStringLiteral("Offen"),
                                        QStringLiteral("Zwei")}));
    // Row 1 of the sorted list is "Eins". The other three projects stay unselected and must not
    // reach the device.
    desk->item(1)->setSelected(true);
    // Side 0 is the desktop list and side 1 the device list. StartDragFrom notes the source,
    // DropOn copies what is selected there, and EndDrag forgets the source, after which neither
    // AcceptsDrag(1) nor a drop has anything to go by.
    Dialog->StartDragFrom(0);
    EXPECT_FALSE(Dialog->AcceptsDrag(0)); // never onto its own list
    EXPECT_TRUE(Dialog->AcceptsDrag(1));
    Dialog->DropOn(1);
    Dialog->EndDrag();
    EXPECT_FALSE(Dialog->AcceptsDrag(1));
    EXPECT_EQ(QDir(Device + QStringLiteral("/Programme/Virelto Mobil/projects")).entryList(QDir::Files),
              QStringList{QStringLiteral("Eins.kvrxml")});
    // The device list was empty when the dialog was filled, so the entry shows that the drop also
    // reads the lists anew.
    EXPECT_EQ(Items(Dialog->lBProjectsMobil()), QStringList{QStringLiteral("Eins")});
}

TEST_F(MobileSyncTest, ButtonsCloseTheDialogAlsoWhenTheQuestionIsCancelled)
{
    PutDeviceProject(QStringLiteral("Haus"), QStringLiteral("Haus Mobil"));
    OpenWindowAndDialog();
    Dialog->show();
    // The reply to the question that the button asks before it copies all projects. Cancelling
    // prevents the copy but not the closing, and the dialog still ends as accepted.
    Dialogs.Answers = {{environment::TModalResult::Cancel, false}};
    QPushButton* all = Dialog->findChild<QPushButton*>(QStringLiteral("btnAllMobilToDesk"));
    ASSERT_NE(all, nullptr);
    QTest::mouseClick(all, Qt::LeftButton);
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(Dialog->result(), QDialog::Accepted);
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg, QStringLiteral("Wollen Sie wirklich alle Projekte von Virelto Mobil zu Virelto übertragen?"));
    EXPECT_FALSE(QFileInfo::exists(DesktopProject(QStringLiteral("Haus"))));
}

TEST_F(MobileSyncTest, WindowCommandShowsTheDialogAndTheTreeHandsTheProjectOver)
{
    OpenWindowAndDialog();
    // The command makes a dialog of its own, and findChild below must find that one and not the
    // one from the helper.
    delete Dialog;
    Dialog = nullptr;
    QMenu* programs = Form->Menu(QStringLiteral("dxBarSubItem3"));
    ASSERT_NE(programs, nullptr);
    QAction* item = programs->findChild<QAction*>(QStringLiteral("dxBarButton4"));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isVisible()); // no handler yet
    EXPECT_FALSE(programs->menuAction()->isVisible());

    // A handler is what makes the menu item usable. Once it is set, the item and the menu that
    // holds it both become visible.
    Form->SetCommandHandler(QStringLiteral("MobilSync"), [this] { ShowMobileSync(*Form); });
    EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(programs->menuAction()->isVisible());
    QStringList shownLists;
    // The dialog is modal, so item->trigger() returns only after it has closed. The timer is set
    // beforehand and fires inside the dialog's own event loop, which is the only chance to look at
    // it.
    QTimer::singleShot(0, Form.get(), [&] {
        auto* dialog = Form->findChild<TFormMobilSync*>(QStringLiteral("FormMobilSync"));
        ASSERT_NE(dialog, nullptr);
        shownLists = Items(dialog->lBProjectsDesk());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_TRUE(dialog->isModal());
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnSchliessen")), Qt::LeftButton);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the close button left the dialog open";
            // Without this way out, a close button that does nothing would leave trigger() waiting
            // and the test would hang instead of failing.
            dialog->reject();
        }
    });
    item->trigger();
    EXPECT_EQ(shownLists, QStringList{QStringLiteral("Offen")});

    // Without the device the dialog does not open.
    SetDeviceFolder(Temp.filePath(QStringLiteral("absent")));
    Dialogs.Requests.clear();
    item->trigger();
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg, ConnectMessage);

    // A drag of the project node goes to the transfer; a building's stays in the tree.
    int projectDrags = 0;
    Form->TreeFrame()->SetProjectDragOut([&] { ++projectDrags; });
    Form->TreeFrame()->SelectNode(Form->TreeFrame()->RootNode());
    EXPECT_TRUE(Form->TreeFrame()->StartProjectDragOut());
    // The first child of the root node is a building. Its drag is not handed over, so the counter
    // stays at the 1 from the project node.
    Form->TreeFrame()->SelectNode(Form->TreeFrame()->RootNode()->child(0));
    EXPECT_FALSE(Form->TreeFrame()->StartProjectDragOut());
    EXPECT_EQ(projectDrags, 1);
}

TEST_F(MobileSyncTest, WithoutADeviceFolderTheMenuItemSaysWhatIsMissing)
{
    SetDeviceFolder(QString());
    StartForm();
    // CheckMobilConnect stays silent when no device folder is set, so the command itself has to
    // tell the user which file, section and entry are missing.
    Form->SetCommandHandler(QStringLiteral("MobilSync"), [this] { ShowMobileSync(*Form); });
    QAction* item = Form->Menu(QStringLiteral("dxBarSubItem3"))->findChild<QAction*>(QStringLiteral("dxBarButton4"));
    ASSERT_NE(item, nullptr);
    Dialogs.Requests.clear();
    item->trigger();
    ASSERT_EQ(Dialogs.Requests.size(), 1) << "the item did nothing and said nothing";
    const QString message = Dialogs.Requests[0].Msg;
    for (const char* named : {"Geräteordner", "QN.ini", "[MobilSync]", "DeviceFolder"})
        EXPECT_TRUE(message.contains(QString::fromUtf8(named))) << named << " in: " << message.toStdString();
    EXPECT_EQ(Form->findChild<TFormMobilSync*>(QStringLiteral("FormMobilSync")), nullptr);
}

TEST_F(MobileSyncTest, CloseOpenProjectLeavesNoViewOnIt)
{
    OpenWindowAndDialog();
    const QString file = calc::CurrentProject()->GetFileName();
    EXPECT_EQ(Form->CloseOpenProject(), file);
    EXPECT_EQ(calc::CurrentProject(), nullptr);
    EXPECT_EQ(Form->TreeFrame()->Project(), nullptr);
    EXPECT_EQ(Form->TreeFrame()->TreeView1()->topLevelItemCount(), 0);
    // The path is returned so that the caller can open the project again later. With nothing open
    // the result is empty, and a second call does no harm.
    EXPECT_EQ(Form->CloseOpenProject(), QString());
}

TEST_F(MobileSyncTest, DialogPicture)
{
    for (const char* name : {"Bäckerei Schmidt", "Einfamilienhaus Müller", "Schule"})
        MakeProjectFile(QString::fromUtf8(name), {{1}});
    PutDeviceProject(QStringLiteral("Aufmaß Ost"), QStringLiteral("x"));
    OpenWindowAndDialog();
    Dialog->adjustSize();
    // grab() renders the dialog without showing it, so the test needs no visible window. The
    // minimum width notices a collapsed layout; the picture is written only if VR_PNG_DIR names a
    // folder.
    const QImage image = Dialog->grab().toImage();
    EXPECT_GE(image.width(), 500);
    const QString out = qEnvironmentVariable("VR_PNG_DIR");
    if (!out.isEmpty())
        image.save(out + QStringLiteral("/mobilsync.png"));
}

TEST_F(MobileSyncTest, CopiesToTheDeviceSayWhyTheyFail)
{
    const QString source = Temp.filePath(QStringLiteral("quelle.kvrxml"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(40000, 'x')); // more than two blocks
    file.close();
    QFile blocker(Device + QStringLiteral("/belegt"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where a folder should be made
    blocker.close();
    // Error is the text handed back to the caller and Box the message shown on the way. A missing
    // source gives only the first, while a folder that cannot be made gives both: the box names
    // the folder, the error the target file.
    const struct {
        const char* Name;
        QString PcFile;
        QString DeviceFile;
        QString Error;
        QString Box;
    } cases[] = {
        {"copied, folders made", source, QStringLiteral("\\neu\\unter\\a.kvrxml"), QString(), QString()},
        {"source missing", Temp.filePath(QStringLiteral("fehlt.kvrxml")), QStringLiteral("\\a.kvrxml"),
         QStringLiteral("Quelldatei ") + Temp.filePath(QStringLiteral("fehlt.kvrxml")) +
             QStringLiteral(" konnte auf dem PC nicht gelesen werden."),
         QString()},
        {"folder cannot be made", source, QStringLiteral("\\belegt\\a.kvrxml"),
         QStringLiteral("Zieldatei \\belegt\\a.kvrxml konnte auf dem Pocket PC nicht erstellt werden."),
         QStringLiteral("Das Verzeichnis \"\\belegt\\\" konnte nicht auf dem Pocket PC erstellt werden")},
        {"path leaving the device", source, QStringLiteral("\\..\\a.kvrxml"),
         QStringLiteral("Zieldatei \\..\\a.kvrxml konnte auf dem Pocket PC nicht erstellt werden."),
         QStringLiteral("Das Verzeichnis \"\\..\\\" konnte nicht auf dem Pocket PC erstellt werden")},
    };
    for (const auto& c : cases) {
        Dialogs.Requests.clear();
        // The old text shows that a successful copy clears the error and does not just leave it
        // untouched.
        QString error = QStringLiteral("left over");
        EXPECT_EQ(CopyFileToDevice(c.PcFile, c.DeviceFile, error), c.Error.isEmpty()) << c.Name;
        EXPECT_EQ(error, c.Error) << c.Name;
        if (c.Box.isEmpty()) {
            EXPECT_TRUE(Dialogs.Requests.isEmpty()) << c.Name;
        } else {
            ASSERT_EQ(Dialogs.Requests.size(), 1) << c.Name;
            EXPECT_EQ(Dialogs.Requests[0].Msg, c.Box) << c.Name;
        }
    }
    QFile copied(Device + QStringLiteral("/neu/unter/a.kvrxml"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray(40000, 'x'));
    // The device folder lies directly in Temp, so \..\a.kvrxml would have ended up at this place
    // had the path been followed.
    EXPECT_FALSE(QFileInfo::exists(Temp.filePath(QStringLiteral("a.kvrxml"))));
    // And back; a device file that is missing is reported.
    const QString back = Temp.filePath(QStringLiteral("Transfer/zurueck.kvrxml"));
    EXPECT_TRUE(CopyFileFromDevice(QStringLiteral("\\neu\\unter\\a.kvrxml"), back));
    EXPECT_EQ(QFileInfo(back).size(), 40000);
    // The target still holds the 40000 bytes of the copy before. A failing copy must not open or
    // empty it before the source is known to be readable.
    EXPECT_FALSE(CopyFileFromDevice(QStringLiteral("\\neu\\fehlt.kvrxml"), back));
    EXPECT_EQ(QFileInfo(back).size(), 40000) << "a failed copy leaves the file that was there";
}

// The dialog holds no single choice: a hurried Enter or Esc, with a project highlighted in either
// list and the focus on it, copies nothing and touches no project file; Esc closes the dialog.
TEST_F(MobileSyncTest, EnterAndEscCopyNothing)
{
    MakeProjectFile(QStringLiteral("Schule"), {{2}});
    PutDeviceProject(QStringLiteral("Zahnarzt"), QStringLiteral("Praxis"));
    OpenWindowAndDialog();
    delete Dialog;
    Dialog = nullptr;
    // Every file of both sides with its contents.
    auto files = [this] {
        QMap<QString, QByteArray> all;
        for (const QString& folder : {Temp.filePath(QStringLiteral("Projekte")), Device + QStringLiteral("/Programme/Virelto Mobil/projects"),
                                      Temp.filePath(QStringLiteral("Transfer"))})
            for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
                QFile file(info.filePath());
                all[info.filePath()] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
            }
        return all;
    };
    const auto before = files();
    // The three files are Schule and Offen on the desktop and Zahnarzt on the device. The count
    // makes sure that the later comparisons do not match merely because nothing was read.
    ASSERT_EQ(before.size(), 3) << QStringList(before.keys()).join(QLatin1Char(' ')).toStdString();
    for (const bool deviceSide : {false, true}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            // Each of the six rounds, two lists by three keys, gets a fresh dialog, so focus,
            // selection and result of one key cannot influence the next.
            TFormMobilSync dialog(*Form);
            dialog.FormCreate();
            bool stayedOpen = false;
            QTimer::singleShot(0, &dialog, [&] {
                QListWidget* list = deviceSide ? dialog.lBProjectsMobil() : dialog.lBProjectsDesk();
                // A widget receives the keyboard focus only in the active window, and the key has
                // to reach the list itself with a project highlighted.
                QApplication::setActiveWindow(&dialog);
                list->setFocus(Qt::TabFocusReason);
                list->setCurrentRow(0);
                QTest::keyClick(list, key);
                QApplication::processEvents();
                stayedOpen = dialog.isVisible();
                // Enter may leave the dialog open, and exec() would then never return. The state
                // is noted first, so this closing is not mistaken for the work of the key.
                if (stayedOpen)
                    dialog.reject();
            });
            dialog.exec();
            const char* side = deviceSide ? "device list" : "desktop list";
            EXPECT_TRUE(Dialogs.Requests.isEmpty()) << side << ' ' << key << ": " << Dialogs.Requests.value(0).Msg.toStdString();
            Dialogs.Requests.clear();
            EXPECT_EQ(files(), before) << side << ' ' << key << " copied";
            // Only Esc is required to close the dialog. For the two Enter keys it does not matter
            // whether it stays open, as long as nothing is copied or asked.
            if (key == Qt::Key_Escape) {
                EXPECT_FALSE(stayedOpen) << side << ": Esc left the dialog open";
            }
        }
    }
    ExpectOpenProjectShown();
}
