// The start sequence in-process, in a temporary folder tree laid out like the relative folder set.

#include "AboutBox.h"
#include "ApplData.h"
#include "FileUtils.h"
#include "Init_Application.h"
#include "SingleInstance.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace app;

namespace {

// The text must be null-terminated, since the view finds its length by scanning for the end; the
// path table further down can therefore hold plain literals.
core::TGuid GuidFromText(const char16_t* text)
{
    return core::TGuid::FromString(QStringView(text));
}

// Gives each test a temporary tree of its own with program data, bin and lock folders. A test
// first decides which databases lie in the data folder, then calls Run, and afterwards reads the
// returned result, the log lines gathered in Lines and the messages in Dialogs.Requests. The start
// also changes state that outlives the fixture, so TearDown has to put that back or the next test
// in the same process would inherit it.
class StartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works on paths built
        // from an invalid root.
        ASSERT_TRUE(Root.isValid());
        // The trailing slash matters: file names are appended to this string directly, both when
        // copying and when composing the expected messages.
        Programmdaten = Root.path() + QStringLiteral("/CommonProgramFiles/Programmdaten/");
        QDir().mkpath(Programmdaten);
        QDir().mkpath(Root.path() + QStringLiteral("/bin"));
        LockFolder = Root.path() + QStringLiteral("/run");
        QDir().mkpath(LockFolder);
        Exe = Root.path() + QStringLiteral("/bin/Virelto");
        environment::Log().SetOnLog([this](const QString& line, int) { Lines << line; });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it must be detached before the object goes away.
        // Lines logged by the shutdown steps below no longer reach Lines.
        environment::Log().SetOnLog(nullptr);
        // The qualified name calls exactly the base class's Finalize, whatever a derived class may
        // define.
        InitClass().core::TApplicationBase::Finalize();
        environment::CloseAppData();
        environment::Log().CloseFile();
        environment::ResetApplicationTerminated();
        core::SetCommandLineOverride({});
        CloseSplash();
    }
    // Needs Programmdaten from SetUp. QFile::copy refuses to overwrite, so naming a database twice
    // fails. The assertion leaves only this helper, not the calling test.
    void CopyDatabases(const QStringList& names)
    {
        for (const QString& name : names)
            ASSERT_TRUE(QFile::copy(QStringLiteral(VR_PROGRAMMDATEN_DIR "/") + name, Programmdaten + name));
    }
    // LockFolder is read at the time of the call, so a test can redirect it beforehand. Exe serves
    // both as the program path and as the first argument; it is only a path, no file is created
    // there.
    TStartResult Run() { return RunStart(Exe, {Exe, QStringLiteral("-svn_path_structure")}, LockFolder); }
    // Qt's list of top-level widgets includes hidden ones, so existence alone does not count as a
    // window left behind.
    static bool AnyVisibleWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                return true;
        return false;
    }

    // Declared first and so destroyed last: the folder tree is deleted only after the other
    // members are gone.
    QTemporaryDir Root;
    QString Programmdaten;
    QString LockFolder;
    QString Exe;
    QStringList Lines;
    environment::TRecordingMessageDialogs Dialogs;
};

TEST_F(StartTest, MissingDatabasesAreNamedAndNoWindowStays)
{
    // With only this database present, one single message has to name the missing ones and leave
    // this one out. Typologie.mdb is missing too, but its mention is not checked.
    CopyDatabases({QStringLiteral("VRUserClean.mdb")});
    const TStartResult result = Run();
    EXPECT_FALSE(result.SecondInstance);
    EXPECT_TRUE(result.SplashShown);
    EXPECT_FALSE(result.EnvironmentOk);
    EXPECT_TRUE(result.Terminated);
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    const QString msg = Dialogs.Requests.first().Msg;
    // Programmdaten already ends in a slash, so the expected text is the full quoted path followed
    // by "fehlt."
    EXPECT_TRUE(msg.contains(u'"' + Programmdaten + QStringLiteral("RUZorov.mdb\" fehlt.")));
    EXPECT_TRUE(msg.contains(u'"' + Programmdaten + QStringLiteral("I18N.MDB\" fehlt.")));
    EXPECT_FALSE(msg.contains(QStringLiteral("VRUserClean.mdb")));
    EXPECT_FALSE(AnyVisibleWindow());
    EXPECT_EQ(AboutBox(), nullptr);
    // No log line about the main window means the start ended before reaching that step.
    EXPECT_TRUE(Lines.filter(QStringLiteral("Hauptfenster")).isEmpty());
    // The lock went with the start.
    TSingleInstance next(QStringLiteral("Virelto"), LockFolder);
    EXPECT_TRUE(next.TryAcquire());
}

TEST_F(StartTest, CompleteStartRegistersFoldersAndShowsTheMainWindow)
{
    CopyDatabases({QStringLiteral("VRUserClean.mdb"), QStringLiteral("RUZorov.mdb"), QStringLiteral("I18N.MDB"),
                   QStringLiteral("Typologie.mdb")});
    // Not const, because the window and the lock are released one after the other further down.
    TStartResult result = Run();
    EXPECT_TRUE(result.EnvironmentOk);
    EXPECT_FALSE(result.Terminated);
    EXPECT_TRUE(Dialogs.Requests.isEmpty()) << (Dialogs.Requests.isEmpty() ? std::string() : Dialogs.Requests.first().Msg.toStdString());
    EXPECT_EQ(Lines.filter(QStringLiteral("InitAppData OK")).size(), 1);
    ASSERT_TRUE(result.Window.StartedOk);
    ASSERT_TRUE(result.Window.Form);
    EXPECT_TRUE(result.Window.Form->isVisible());
    QApplication::processEvents(); // the window's first show closes the splash
    EXPECT_EQ(AboutBox(), nullptr);
    {
        // The rival lives in its own block and is gone before the program is shut down. It tries
        // from the same process, so the lock has to exclude a second holder there as well.
        TSingleInstance second(QStringLiteral("Virelto"), LockFolder);
        EXPECT_FALSE(second.TryAcquire()) << "the running program keeps its lock";
    }
    // The window goes first, while the lock is still held; only resetting Instance frees the lock
    // for the next holder.
    result.Window.Form.reset();
    result.Instance.reset();
    EXPECT_FALSE(AnyVisibleWindow());
    TSingleInstance next(QStringLiteral("Virelto"), LockFolder);
    EXPECT_TRUE(next.TryAcquire());

    // With "-svn_path_structure" the program folders of the registry lie beside the running
    // executable's folder.
    const QString exeDir = QCoreApplication::applicationDirPath() + u'/';
    // The expectations start from the test binary's own folder, not from Exe in the temporary
    // tree, so they hold wherever the tests are built.
    const QString personal = environment::MakeAbsolutePath(exeDir, QStringLiteral("../Personal/"));
    const QString common = environment::MakeAbsolutePath(exeDir, QStringLiteral("../CommonApplicationData/"));
    core::TModelPathList* paths = core::TApplicationBase::Paths();
    // Paths and descriptions are compared exactly, including the blank at the end of
    // "Resourcedaten " and the missing slash after "CHM". Two identifiers share the Programmdaten
    // folder on purpose of the table, so equal paths are no copying slip. The "Gemeinsame Dateien"
    // row takes its path from the registry itself: it checks that two identifiers lead to the same
    // folder, not where that folder lies.
    const struct {
        const char16_t* Guid;
        QString Path;
        const char* Info;
    } expected[] = {
        {u"{D89CB570-769D-4D63-8413-82F92D571EA2}", personal, ""},
        {u"{46536AB3-3396-4E9B-BBE0-FE2867B71967}", personal + QStringLiteral("Projektdaten/"), "Projektdaten"},
        {u"{E48EE161-B1E0-4790-A9DF-9AC1BD834FEC}", environment::MakeAbsolutePath(exeDir, QStringLiteral("../Temp/")), "Temporäredaten"},
        {u"{A920BB1A-273A-4AAF-9F5F-7A8FB70D3026}", common + QStringLiteral("Programmdaten/"), ""},
        {u"{63D3AC07-F941-468B-AF9A-1C8B58556459}", common + QStringLiteral("Programmdaten/"), ""},
        {u"{0F97E68D-7B74-4548-B294-D9560AE13551}", common + QStringLiteral("Resource/"), "Resourcedaten "},
        {u"{F4BC42EE-9BA3-470E-8069-9EDE56953F0E}", common + QStringLiteral("Resource/Help/GER/CHM"), ""},
        {u"{88CA777D-6851-4090-9336-7A9CDAFAF7F8}",
         environment::MakeAbsolutePath(exeDir, QStringLiteral("../../CommonFiles/CommonProgramFiles/clm_9_2/")), ""},
        {u"{419080FD-483E-4F9D-AA70-B67123C3780F}", paths->FindByGUID(core::BaseGuids::CommonFiles)->GetPath(), "Gemeinsame Dateien"},
        {u"{9D8ABD88-C669-4D6B-888B-379151882613}", core::CommonDocumentsFallback(), "AllUsers-Documents"},
    };
    for (const auto& e : expected) {
        const core::TModelPath* path = paths->FindByGUID(GuidFromText(e.Guid));
        EXPECT_EQ(path->GetPath(), e.Path) << QString::fromUtf16(e.Guid).toStdString();
        // The descriptions are narrow literals with an umlaut among them, so they must be decoded
        // as UTF-8 to match.
        EXPECT_EQ(path->GetInfoDescription(), QString::fromUtf8(e.Info)) << QString::fromUtf16(e.Guid).toStdString();
    }
    const core::TModelFile* catalog = core::TApplicationBase::Files()->FindByGUID(InitGuids::HeatPumpCatalogFile);
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->GetFileName(), common + QStringLiteral("Hersteller/PART22_Tervona_Wexlar_200506_20090301.mdb"));
    EXPECT_EQ(Lines.filter(QStringLiteral("kein Wärmepumpenkatalog geladen")).size(), 0);
    EXPECT_EQ(environment::CurrentLanguage(), QStringLiteral("GER"));
    // The main module is not registered: showing a view only logs that.
    Lines.clear();
    // Lines was emptied just before, so the one expected entry can only come from this call. The
    // identifier in the log is that of the module, not the one passed in.
    TInit::ShowView(GuidFromText(u"{81BBE7D2-B0CD-4667-891B-3A3134B07100}"));
    EXPECT_EQ(Lines.filter(QStringLiteral("{762FDACB-340D-496E-9619-079C6944413C} ist nicht vorhanden")).size(), 1);
}

TEST_F(StartTest, SecondStartEndsSilentlyBeforeTheEnvironment)
{
    // All databases are in place, so the held lock is the only thing left that can end this start.
    CopyDatabases({QStringLiteral("VRUserClean.mdb"), QStringLiteral("RUZorov.mdb"), QStringLiteral("I18N.MDB"),
                   QStringLiteral("Typologie.mdb")});
    TSingleInstance first(QStringLiteral("Virelto"), LockFolder);
    ASSERT_TRUE(first.TryAcquire());

    const TStartResult result = Run();
    EXPECT_TRUE(result.SecondInstance);
    EXPECT_TRUE(result.Terminated);
    EXPECT_FALSE(result.SplashShown);
    EXPECT_TRUE(Dialogs.Requests.isEmpty()) << (Dialogs.Requests.isEmpty() ? std::string() : Dialogs.Requests.first().Msg.toStdString());
    // No log folder in the tree shows that the start stopped before setting up its environment.
    EXPECT_FALSE(QFileInfo::exists(Root.path() + QStringLiteral("/Temp/log")));
    // The refused start must not release the lock of the instance that was there first.
    EXPECT_TRUE(first.IsHeld());
}

TEST_F(StartTest, ALockThatCannotBeTakenIsToldAndEndsTheStart)
{
    CopyDatabases({QStringLiteral("VRUserClean.mdb"), QStringLiteral("RUZorov.mdb"), QStringLiteral("I18N.MDB"),
                   QStringLiteral("Typologie.mdb")});
    // Fixed before any case runs, so it keeps pointing into the usual folder even when the last
    // case redirects LockFolder.
    const QString lock = LockFolder + QStringLiteral("/Virelto.lock");
    const QString other = Root.path() + QStringLiteral("/andere.txt");
    const struct {
        const char* Name;
        // Sets up one obstacle and returns whether that worked. The lambdas capture by reference,
        // so a change to LockFolder reaches the following Run.
        std::function<bool()> Break;
        const char* Says;
    } cases[] = {
        {"a pipe at the lock's name", [&] { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; },
         "keine gewöhnliche Datei"},
        {"a folder at the lock's name", [&] { return QDir().mkdir(lock); }, "Ordner"},
        {"a hard link to another file", [&] {
             QFile file(other);
             // The text is 9 bytes, eight letters and a newline. The comma expression closes the
             // file, which flushes it, and yields true so that the link is made afterwards.
             return file.open(QIODevice::WriteOnly) && file.write("wertvoll\n") == 9 && (file.close(), true)
                    && ::link(QFile::encodeName(other).constData(), QFile::encodeName(lock).constData()) == 0;
         }, "harter Link"},
        // The superuser writes anywhere, and only he can give a file to another account.
        {"a folder that may not be written", [&] {
             // Read and execute rights stay, so the folder can be entered but no lock file created
             // in it. For the superuser nothing is changed, since the loop skips this case.
             return ::geteuid() == 0 || QFile::setPermissions(LockFolder, QFile::ReadOwner | QFile::ExeOwner);
         }, "nicht beschrieben werden"},
        {"a file of another account", [&] {
             QFile file(lock);
             // The mirror image: an ordinary user creates nothing here and the case is skipped.
             return ::geteuid() != 0
                    || (file.open(QIODevice::WriteOnly) && ::chown(QFile::encodeName(lock).constData(), 4711, 4711) == 0);
         }, "anderen Benutzerkonto"},
        {"a lock folder that cannot be made", [&] {
             // The parent "Datei" is a regular file, so no folder can be created beneath it.
             LockFolder = Root.path() + QStringLiteral("/Datei/run");
             QFile file(Root.path() + QStringLiteral("/Datei"));
             return file.open(QIODevice::WriteOnly);
         }, "kann nicht angelegt werden"},
    };
    const QString usualFolder = LockFolder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        LockFolder = usualFolder;
        ASSERT_TRUE(c.Break());
        const bool asRoot = ::geteuid() == 0;
        // Exactly one case is skipped per run, depending on the account. Its Break has left
        // nothing behind, so skipping the cleanup is harmless.
        if (std::string(c.Name) == (asRoot ? "a folder that may not be written" : "a file of another account"))
            continue;
        Dialogs.Requests.clear();
        const TStartResult result = Run();
        EXPECT_FALSE(result.SecondInstance);
        // Unlike a second start, which ends silently, this failure is reported separately and
        // comes with a message.
        EXPECT_TRUE(result.LockFailed);
        EXPECT_TRUE(result.Terminated);
        EXPECT_FALSE(result.SplashShown);
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        const QString msg = Dialogs.Requests.first().Msg;
        EXPECT_TRUE(msg.contains(LockFolder + QStringLiteral("/Virelto.lock"))) << msg.toStdString();
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.Says))) << msg.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Root.path() + QStringLiteral("/Temp/log")));
        // Ended as the fixture ends a start, and put right for the next case.
        InitClass().core::TApplicationBase::Finalize();
        environment::ResetApplicationTerminated();
        // Rights come back first, because entries cannot be removed from a folder without write
        // permission.
        QFile::setPermissions(usualFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // This removes the folder case; the next line removes a pipe, file or link. Deleting the
        // hard link drops only that name, so the other file's content remains for the check after
        // the loop.
        QDir(lock).removeRecursively();
        QFile::remove(lock);
    }
    // The file behind the hard link was not cut to the lock's text.
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("wertvoll\n"));
}

TEST_F(StartTest, UnopenableDatabaseEndsTheStartWithAMessage)
{
    CopyDatabases({QStringLiteral("VRUserClean.mdb"), QStringLiteral("RUZorov.mdb"), QStringLiteral("I18N.MDB")});
    // The file exists, so it passes the check for missing databases, but its content is no
    // database and opening it fails. Here the result reports a failed environment without
    // Terminated, unlike the test with missing files.
    QFile typology(Programmdaten + QStringLiteral("Typologie.mdb"));
    ASSERT_TRUE(typology.open(QIODevice::WriteOnly));
    typology.write("kaputt");
    // Closing writes the buffered bytes out before the start reads the file.
    typology.close();

    const TStartResult result = Run();
    EXPECT_FALSE(result.EnvironmentOk);
    EXPECT_FALSE(result.Terminated);
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests.first().Msg.contains(Root.path() + QStringLiteral("/Temp/log/Virelto.log")));
    EXPECT_EQ(Lines.filter(QStringLiteral("kann Datenbank fuer Typologie nicht oeffnen --> Exit")).size(), 1);
    EXPECT_TRUE(Lines.filter(QStringLiteral("Hauptfenster")).isEmpty());
    EXPECT_FALSE(AnyVisibleWindow());
}

TEST(Splash, ShowsNameAndVersionWithoutButton)
{
    // No start sequence runs in this test, so the version is set up by hand before the splash
    // shows it.
    environment::InitProgramVersion();
    ASSERT_TRUE(ShowSplash());
    TAboutBox* box = AboutBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->DisplayMode(), 1);
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("ProductName"))->text(), QStringLiteral("Virelto"));
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("lbVersion"))->text(), QStringLiteral("Version:"));
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("lbVersionNr"))->text(), environment::CompiledVersionText());
    EXPECT_FALSE(box->findChild<QPushButton*>(QStringLiteral("OKButton"))->isVisible());
    EXPECT_TRUE(box->findChild<QLabel*>(QStringLiteral("Image1"))->isVisible());
    CloseSplash();
    EXPECT_EQ(AboutBox(), nullptr);
}

// The product picture runs from the header's blue at the top to a light blue at the bottom, each
// row in one colour, as a vertical gradient brush would paint it.
TEST(Splash, ThePictureIsAVerticalGradientFromTheHeaderBlueToLightBlue)
{
    ASSERT_TRUE(ShowSplash());
    auto* picture = AboutBox()->findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_TRUE(picture);
    // The image is a copy of the rendered label, so the splash can be closed before the pixels are
    // examined.
    const QImage image = picture->grab().toImage();
    CloseSplash();
    ASSERT_EQ(image.height(), 260);
    const QColor top(0x11, 0x55, 0x8A);
    const QColor bottom(0xD8, 0xE8, 0xFC);
    // One step of tolerance per channel absorbs differences in rounding.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    // Both edges, the quarters and the middle are sampled.
    for (const int y : {0, 65, 130, 195, 259}) {
        // The gradient is evaluated at the centre of the row. Row 130 gives 130.5 / 260, about
        // 0.502, so red is expected at 17 + 199 × 0.502, rounded to 117.
        const double at = (y + 0.5) / 260.0;
        const QColor left = image.pixelColor(0, y);
        const QColor right = image.pixelColor(image.width() - 1, y);
        EXPECT_EQ(left, right) << "row " << y;
        EXPECT_TRUE(near(left.red(), qRound(top.red() + (bottom.red() - top.red()) * at))) << "row " << y;
        EXPECT_TRUE(near(left.green(), qRound(top.green() + (bottom.green() - top.green()) * at))) << "row " << y;
        EXPECT_TRUE(near(left.blue(), qRound(top.blue() + (bottom.blue() - top.blue()) * at))) << "row " << y;
    }
}

} // namespace
