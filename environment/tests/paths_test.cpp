/*
 * Checks the file helpers: joining and splitting paths, copying files and folders, looking up
 * special folders, reading version information and opening web addresses. Pure text functions run
 * through tables of inputs and expected results. The copy tests share a fixture that builds a
 * small source tree in a temporary folder for each test and reads the results back from disk. Some
 * tests change state of the whole process, such as the file-size limit, Qt's test mode or the
 * handler for addresses, and put it back before they end.
 */
#include "FileUtils.h"
#include "RestoreOnExit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

using namespace environment;

TEST(Paths, JoinPathPutsExactlyOneSlashBetween)
{
    // A slash is added only between two non-empty parts: an empty folder gives just the name, and
    // an empty name leaves the folder as it is. Slashes at the end of the name are kept.
    const struct {
        const char *Folder, *Name, *Joined;
    } cases[] = {
        {"/a/", "/b", "/a/b"}, {"/a", "b", "/a/b"}, {"/a/", "b", "/a/b"}, {"/a", "/b", "/a/b"},
        {"", "b", "b"},        {"/a/", "", "/a/"},  {"", "", ""},         {"/a/", "b/", "/a/b/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoinPath(QString::fromUtf8(c.Folder), QString::fromUtf8(c.Name)), QString::fromUtf8(c.Joined))
            << c.Folder << " + " << c.Name;
        EXPECT_EQ(AppendPath(QString::fromUtf8(c.Folder), QString::fromUtf8(c.Name)), QString::fromUtf8(c.Joined));
    }
}

TEST(Paths, MakeAbsolutePathResolvesRelativePartsAndKeepsTheTrailingSlash)
{
    // The base is put in front as plain text before the dots are resolved, so a base folder needs
    // its closing slash. An absolute path ignores the base, and double slashes shrink to one.
    const struct {
        const char *Base, *Path, *Result;
    } cases[] = {
        {"/x/bin/", "../Personal/", "/x/Personal/"},
        {"/x/bin/", "../../CommonFiles/CommonProgramFiles/", "/CommonFiles/CommonProgramFiles/"},
        {"/x/bin/", "./Temp/log/", "/x/bin/Temp/log/"},
        {"/x/bin/", "../Temp", "/x/Temp"},
        {"/x/bin", "../Personal/", "/x/bin../Personal/"}, // glued as given
        {"/x/bin/", "/abs/path/", "/abs/path/"},
        {"/x//bin/", "a//b/", "/x/bin/a/b/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeAbsolutePath(QString::fromUtf8(c.Base), QString::fromUtf8(c.Path)), QString::fromUtf8(c.Result))
            << c.Base << " + " << c.Path;
    // The base has 302 characters, which shows that long paths are not cut.
    const QString longBase = QStringLiteral("/") + QString(300, u'd') + u'/';
    EXPECT_EQ(MakeAbsolutePath(longBase, QStringLiteral("x/")), longBase + QStringLiteral("x/"));
}

TEST(Paths, SplitFileExtCutsAtTheLastDotOfTheName)
{
    // The extension comes back without its dot. A dot in a folder name does not count, so /a.b/c
    // has no extension, and a dot at the very end is dropped from the name.
    const struct {
        const char *File, *Name, *Ext;
    } cases[] = {
        {"plan.old.mdb", "plan.old", "mdb"}, {"/p/Projekt.virelto", "/p/Projekt", "virelto"},
        {"README", "README", ""},           {"/a.b/c", "/a.b/c", ""},
        {"name.", "name", ""},              {"trace.txt", "trace", "txt"},
    };
    for (const auto& c : cases) {
        // The filler shows that both outputs are overwritten, even when there is no extension to
        // report.
        QString name = QStringLiteral("junk"), ext = QStringLiteral("junk");
        SplitFileExt(QString::fromUtf8(c.File), name, ext);
        EXPECT_EQ(name, QString::fromUtf8(c.Name)) << c.File;
        EXPECT_EQ(ext, QString::fromUtf8(c.Ext)) << c.File;
    }
}

namespace {

// GoogleTest builds a new object for each test, so each one starts with its own folder and the
// same four source files. QTemporaryDir removes the folder when the object is destroyed.
class ShellCopy : public ::testing::Test {
protected:
    QTemporaryDir Dir;

    QString P(const QString& rel) const { return Dir.filePath(rel); }
    // A failed ASSERT_TRUE leaves only this function, not the test that called it. The file is
    // closed when f goes out of scope, so the content is on disk for the next step.
    void Make(const QString& rel, const QByteArray& content) const
    {
        // QFile does not create missing folders when it opens a file for writing.
        QDir().mkpath(QFileInfo(P(rel)).absolutePath());
        QFile f(P(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray Read(const QString& rel) const
    {
        QFile f(P(rel));
        // The marker keeps a missing file apart from an empty one, which would read as an empty
        // array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void SetUp() override
    {
        Make(QStringLiteral("src/a.mdb"), "A");
        Make(QStringLiteral("src/b.ini"), "B");
        Make(QStringLiteral("src/noext"), "N");
        Make(QStringLiteral("src/sub/deep/c.txt"), "C");
    }
};

} // namespace

TEST_F(ShellCopy, WildcardCopiesMatchingEntriesWithTheirTrees)
{
    // The pattern *.* also takes names without a dot, here noext and the folder sub, which is
    // copied with everything below it. The target folder does not exist yet and is created.
    ASSERT_TRUE(ShellCopyFiles(P(QStringLiteral("src/*.*")), P(QStringLiteral("dst/all/"))));
    for (const char* rel : {"a.mdb", "b.ini", "noext", "sub/deep/c.txt"})
        EXPECT_TRUE(QFile::exists(P(QStringLiteral("dst/all/") + QString::fromLatin1(rel)))) << rel;
    EXPECT_EQ(Read(QStringLiteral("dst/all/sub/deep/c.txt")), QByteArray("C"));

    ASSERT_TRUE(ShellCopyFiles(P(QStringLiteral("src/*.mdb")), P(QStringLiteral("dst/mdb"))));
    EXPECT_EQ(QDir(P(QStringLiteral("dst/mdb"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"a.mdb"});

    // A pattern that matches nothing in an existing folder counts as success; a missing source
    // folder is a failure.
    EXPECT_TRUE(ShellCopyFiles(P(QStringLiteral("src/*.none")), P(QStringLiteral("dst/none"))));
    EXPECT_FALSE(ShellCopyFiles(P(QStringLiteral("missing/*.*")), P(QStringLiteral("dst/x"))));
}

TEST_F(ShellCopy, FilesAndFoldersGoIntoAnExistingFolderOrBecomeTheTarget)
{
    Make(QStringLiteral("dst/existing.mdb"), "OLD");
    ASSERT_TRUE(ShellCopyFiles(P(QStringLiteral("src/a.mdb")), P(QStringLiteral("dst/existing.mdb"))));
    EXPECT_EQ(Read(QStringLiteral("dst/existing.mdb")), QByteArray("A"));

    // An existing folder as the target receives the file under its own name.
    ASSERT_TRUE(ShellCopyFiles(P(QStringLiteral("src/b.ini")), P(QStringLiteral("dst"))));
    EXPECT_EQ(Read(QStringLiteral("dst/b.ini")), QByteArray("B"));

    // A target that does not exist becomes the new file's name, and its missing parent folders are
    // created.
    ASSERT_TRUE(ShellCopyFiles(P(QStringLiteral("src/a.mdb")), P(QStringLiteral("new/folder/renamed.mdb"))));
    EXPECT_EQ(Read(QStringLiteral("new/folder/renamed.mdb")), QByteArray("A"));

    // Folders follow the same rule: dst exists, so the tree lands in dst/sub, while copy does not
    // exist and becomes the copied folder itself.
    ASSERT_TRUE(ShellCopyFiles(P(QStringLiteral("src/sub")), P(QStringLiteral("dst"))));
    EXPECT_EQ(Read(QStringLiteral("dst/sub/deep/c.txt")), QByteArray("C"));
    ASSERT_TRUE(ShellCopyFiles(P(QStringLiteral("src/sub")), P(QStringLiteral("copy"))));
    EXPECT_EQ(Read(QStringLiteral("copy/deep/c.txt")), QByteArray("C"));

    EXPECT_TRUE(QDir(P(QStringLiteral("dst"))).entryList({QStringLiteral("*.copytmp")}).isEmpty());
}

TEST_F(ShellCopy, RefusesWhatWouldDestroyOrNeverEnd)
{
    EXPECT_FALSE(ShellCopyFiles(P(QStringLiteral("src/missing.mdb")), P(QStringLiteral("dst/x.mdb"))));
    EXPECT_FALSE(QFile::exists(P(QStringLiteral("dst/x.mdb"))));
    EXPECT_FALSE(ShellCopyFiles(P(QStringLiteral("src/a.mdb")), P(QStringLiteral("src/a.mdb"))));
    // The same file under another spelling must also be recognised; the next check shows that the
    // source kept its content.
    EXPECT_FALSE(ShellCopyFiles(P(QStringLiteral("src/a.mdb")), P(QStringLiteral("src/../src/a.mdb"))));
    EXPECT_EQ(Read(QStringLiteral("src/a.mdb")), QByteArray("A"));
    // Copying a folder into its own subfolder could go on forever, because the copy would keep
    // meeting its own output.
    EXPECT_FALSE(ShellCopyFiles(P(QStringLiteral("src")), P(QStringLiteral("src/sub"))));
    EXPECT_FALSE(ShellCopyFiles(QString(), P(QStringLiteral("x"))));
}

TEST_F(ShellCopy, AFailedCopyLeavesTheDestinationAsItWas)
{
    Make(QStringLiteral("src/big.mdb"), QByteArray(64 * 1024, 'b'));
    Make(QStringLiteral("dst/big.mdb"), "OLD");
    // A full disk, simulated by a file-size limit that also binds privileged users.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing beyond the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the copy can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, so the process may raise it again afterwards. The source has
    // 65536 bytes, so the copy must fail part way.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool copied = ShellCopyFiles(P(QStringLiteral("src/big.mdb")), P(QStringLiteral("dst/big.mdb")));
    // The limit goes back before the signal handler and before the checks, so that neither a late
    // write nor a failing check runs under it.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(copied);
    EXPECT_EQ(Read(QStringLiteral("dst/big.mdb")), QByteArray("OLD"));
    // The old file is the only one left, so no partly written file stays behind.
    EXPECT_EQ(QDir(P(QStringLiteral("dst"))).entryList(QDir::Files), QStringList{QStringLiteral("big.mdb")});
}

TEST(Paths, SpecialFoldersComeFromTheDesktopStandardFolders)
{
    // The setting holds for the whole process, so it is switched off again at the end of the test.
    QStandardPaths::setTestModeEnabled(true);
    // Strips closing slashes but leaves a lone root slash, to match the form the function returns.
    const auto noSlash = [](QString s) {
        while (s.size() > 1 && s.endsWith(u'/'))
            s.chop(1);
        return s;
    };
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_PERSONAL), noSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_APPDATA), noSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_MYPICTURES), noSlash(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)));
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_PROGRAM_FILES), QStringLiteral("/opt"));
    EXPECT_NE(GetSpecialFolderPath(CSIDL_COMMON_APPDATA), GetSpecialFolderPath(CSIDL_APPDATA));
    // Folders without a counterpart here and unknown numbers both give an empty text.
    for (int id : {int(CSIDL_WINDOWS), int(CSIDL_SYSTEM), int(CSIDL_COMMON_DOCUMENTS), 12345})
        EXPECT_TRUE(GetSpecialFolderPath(id).isEmpty()) << id;
    for (int id : {int(CSIDL_PERSONAL), int(CSIDL_APPDATA), int(CSIDL_COMMON_APPDATA), int(CSIDL_MYPICTURES)}) {
        EXPECT_FALSE(GetSpecialFolderPath(id).endsWith(u'/')) << id;
        EXPECT_EQ(GetShellFolder(id), GetSpecialFolderPath(id));
    }
    QStandardPaths::setTestModeEnabled(false);
}

TEST(Paths, WindowsVersionCodesFollowTheTable)
{
    // The letter matters only for 4.10 without NT: A gives 3, anything else 2. Combinations
    // outside the table give 0, even newer ones such as 6.2 and 10.0.
    const struct {
        bool Nt;
        int Major, Minor;
        const char* Sp;
        int Code;
    } cases[] = {
        {false, 4, 0, "", 1},  {false, 4, 10, "A", 3}, {false, 4, 10, "", 2}, {false, 4, 90, "", 6},
        {true, 3, 51, "", 4},  {true, 4, 0, "", 5},    {true, 5, 0, "", 7},   {true, 5, 1, "", 8},
        {true, 5, 2, "", 9},   {true, 6, 0, "", 10},   {true, 6, 1, "", 11},  {true, 6, 2, "", 0},
        {true, 10, 0, "", 0},  {false, 4, 10, "B", 2}, {false, 5, 0, "", 0},  {true, 4, 10, "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowsVersionCode(c.Nt, c.Major, c.Minor, QString::fromLatin1(c.Sp)), c.Code)
            << c.Nt << " " << c.Major << "." << c.Minor << c.Sp;
    // The running system has code 0 and still counts as Windows 2000 or later, so the second
    // answer cannot be derived from the first.
    EXPECT_EQ(GetWindowsVersionCode(), 0);
    EXPECT_TRUE(IsWin2000OrLater());
}

TEST(Paths, FileInfoCarriesTheCompiledVersionForTheRunningProgramOnly)
{
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(CompiledVersionText()).hasMatch());

    tFileInfo info;
    const QString exe = QCoreApplication::applicationFilePath();
    ASSERT_TRUE(GetFileInfo(exe, info));
    EXPECT_EQ(info.VersionText, CompiledVersionText());
    EXPECT_EQ(QStringLiteral("%1.%2.%3.%4").arg(info.Major).arg(info.Minor).arg(info.Release).arg(info.Build), info.VersionText);
    EXPECT_EQ(info.Path + info.Name, QFileInfo(exe).absoluteFilePath());
    EXPECT_TRUE(info.Path.endsWith(u'/'));

    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("cdintf.so"));
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    tFileInfo plain;
    // False means only that no version was found: name, extension, folder and date are filled in
    // all the same. Here the extension keeps its dot, unlike in SplitFileExt.
    EXPECT_FALSE(GetFileInfo(other, plain));
    EXPECT_EQ(plain.Name, QStringLiteral("cdintf.so"));
    EXPECT_EQ(plain.Ext, QStringLiteral(".so"));
    EXPECT_EQ(plain.Path, QFileInfo(dir.path()).absoluteFilePath() + u'/');
    EXPECT_TRUE(plain.FileDate.isValid());
    EXPECT_EQ(plain.VersionText, QStringLiteral("0.0.0.0"));

    tFileInfo untouched;
    untouched.Name = QStringLiteral("keep");
    // For a missing file the record is not touched at all, not even cleared.
    EXPECT_FALSE(GetFileInfo(dir.filePath(QStringLiteral("missing")), untouched));
    EXPECT_EQ(untouched.Name, QStringLiteral("keep"));

    ClearFileInfo(info);
    EXPECT_EQ(info.VersionText, QStringLiteral("0.0.0.0"));
    EXPECT_TRUE(info.Path.isEmpty());
    EXPECT_EQ(info.Major + info.Minor + info.Release + info.Build, 0);
}

TEST(Paths, ParseVersionTextTakesFourNumbers)
{
    // A part that is not a number counts as 0 but keeps its place, so 5.x.7 gives release 7. A
    // fifth part is ignored.
    const struct {
        const char* Text;
        int Major, Minor, Release, Build;
    } cases[] = {
        {"1.2.3.4", 1, 2, 3, 4}, {"5.x.7", 5, 0, 7, 0}, {"", 0, 0, 0, 0}, {"9.8.7.6.5", 9, 8, 7, 6}, {"12", 12, 0, 0, 0},
    };
    for (const auto& c : cases) {
        tFileInfo info;
        // The preset value shows that parts missing from the text are set to 0 instead of keeping
        // what was there.
        info.Build = 99;
        ParseVersionText(QString::fromLatin1(c.Text), info);
        EXPECT_EQ(info.Major, c.Major) << c.Text;
        EXPECT_EQ(info.Minor, c.Minor) << c.Text;
        EXPECT_EQ(info.Release, c.Release) << c.Text;
        EXPECT_EQ(info.Build, c.Build) << c.Text;
    }
}

TEST(Paths, OpenUrlHandsOnlyWebAddressesToTheDesktop)
{
    QList<QUrl> opened;
    // Without a handler even a valid web address is reported as not opened.
    EXPECT_FALSE(OpenURL(QStringLiteral("https://example.org/")));
    SetOpenUrlHandler([&](const QUrl& url) {
        opened << url;
        return true;
    });
    // Declared after the list, so it is destroyed first: the handler, which refers to the list, is
    // gone before the list is.
    testsupport::TRestoreOnExit restoreOpenUrlHandler([] { SetOpenUrlHandler(nullptr); });
    EXPECT_TRUE(OpenURL(QStringLiteral("https://example.org/update?x=1")));
    EXPECT_TRUE(OpenURL(QStringLiteral("www.example.de")));
    for (const char* refused : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "ftp://example.org/f", "", "smb://host/share"})
        EXPECT_FALSE(OpenURL(QString::fromLatin1(refused))) << refused;
    // Just the two accepted addresses reached the handler; the refused ones were stopped before
    // it.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://example.org/update?x=1")));
    // An address starting with www and lacking a scheme is completed with http.
    EXPECT_EQ(opened[1].scheme(), QStringLiteral("http"));
    EXPECT_EQ(opened[1].host(), QStringLiteral("www.example.de"));
}
