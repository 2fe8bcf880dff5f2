/*
 * Checks the shared ini access, the typology regions, the coat of arms names and the choice of a
 * language file against real files in a temporary folder. The functions under test depend on
 * process-wide state: the shared folders, the current language, the loaded texts and the working
 * directory. The fixture saves and restores the shared folders around each test, while a test that
 * changes one of the others puts it back or releases it itself. Ini tests mostly pass the path
 * explicitly, and one leaves it empty to reach the file in the shared folder. Expected results
 * mostly stand in tables that a loop runs through.
 */
#include "GlobalQN.h"
#include "RestoreOnExit.h"
#include "frmMeldungI18N.h"
#include "tempdb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace environment;

namespace {

// Each test gets its own fixture object and with it a fresh folder. SetUp only builds the path of
// QN.ini and creates no file, so a test that needs content calls WriteFile first.
class GlobalQNTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Saved = SharedFolders();
        Ini = Dir.filePath(QStringLiteral("QN.ini"));
    }
    // SharedFolders() hands out the one shared object, so without this assignment a folder set in
    // one test would still apply in the next, after its temporary folder is gone.
    void TearDown() override { SharedFolders() = Saved; }

    // Creates missing parent folders first, because opening a file for writing does not. A
    // relative path goes to the current working directory. The file is closed when f goes out of
    // scope, so the bytes are on hand for the next call. A failed ASSERT_TRUE leaves only this
    // helper, not the calling test.
    void WriteFile(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    TSharedFolders Saved;
    QTemporaryDir Dir;
    QString Ini;
};

} // namespace

TEST_F(GlobalQNTest, ReadsKeysWithDefaultsForBlankMissingAndBadValues)
{
    // One line for each special case: a value of blanks only, a number with blanks around it, a
    // text that is no number, a section name with a blank, and a value of 300 characters.
    WriteFile(Ini, "[Calc]\nModis=1\nLeer=   \nZahl= 42 \nKein=x\n[Lang Section]\nText=" + QByteArray(300, 'a') + "\n");
    QString value;
    const struct {
        const char* Section;
        const char* Key;
        const char* Expected;
    } strings[] = {
        {"Calc", "Modis", "1"},
        {"calc", "MODIS", "1"},    // sections and keys without regard to case
        {"Calc", "Leer", "def"},   // three blanks give the default
        {"Calc", "Fehlt", "def"},
        {"Nirgends", "Modis", "def"},
    };
    for (const auto& c : strings) {
        SharedIniReadString(QString::fromLatin1(c.Section), QString::fromLatin1(c.Key), QStringLiteral("def"), value, Ini);
        EXPECT_EQ(value, QString::fromLatin1(c.Expected)) << c.Section << "/" << c.Key;
    }
    SharedIniReadString(QStringLiteral("Lang Section"), QStringLiteral("Text"), QString(), value, Ini);
    // Of the 300 characters written, the read returns the first 255.
    EXPECT_EQ(value, QString(255, QLatin1Char('a')));

    // The blanks around 42 do not spoil the number, whereas "x" below gives the default 7, just as
    // a missing key or a missing file does.
    EXPECT_EQ(SharedIniReadInteger(QStringLiteral("Calc"), QStringLiteral("Zahl"), 7, Ini), 42);
    EXPECT_EQ(SharedIniReadInteger(QStringLiteral("Calc"), QStringLiteral("Kein"), 7, Ini), 7);
    EXPECT_EQ(SharedIniReadInteger(QStringLiteral("Calc"), QStringLiteral("Fehlt"), 7, Ini), 7);
    EXPECT_EQ(SharedIniReadInteger(QStringLiteral("Calc"), QStringLiteral("Fehlt"), 7,
                                   Dir.filePath(QStringLiteral("none.ini"))), 7);
}

TEST_F(GlobalQNTest, WritesKeyByKeyAndCreatesTheFile)
{
    EXPECT_TRUE(SharedIniWriteString(QStringLiteral("Bauteil"), QStringLiteral("Auto_Del"), QStringLiteral("ja"), Ini));
    EXPECT_TRUE(SharedIniWriteInteger(QStringLiteral("Fenster"), QStringLiteral("Left"), -12, Ini));
    EXPECT_TRUE(SharedIniWriteBool(QStringLiteral("Calc"), QStringLiteral("Modis"), true, Ini));
    // A second key in the same section must leave Modis in place, so both are read back below.
    // Booleans are stored as the texts 1 and 0.
    EXPECT_TRUE(SharedIniWriteBool(QStringLiteral("Calc"), QStringLiteral("Aus"), false, Ini));
    QString value;
    SharedIniReadString(QStringLiteral("Bauteil"), QStringLiteral("Auto_Del"), QString(), value, Ini);
    EXPECT_EQ(value, QStringLiteral("ja"));
    // The default 0 differs from the stored value, so -12 can only come from the file, sign
    // included.
    EXPECT_EQ(SharedIniReadInteger(QStringLiteral("Fenster"), QStringLiteral("Left"), 0, Ini), -12);
    SharedIniReadString(QStringLiteral("Calc"), QStringLiteral("Modis"), QString(), value, Ini);
    EXPECT_EQ(value, QStringLiteral("1"));
    SharedIniReadString(QStringLiteral("Calc"), QStringLiteral("Aus"), QString(), value, Ini);
    EXPECT_EQ(value, QStringLiteral("0"));
}

TEST_F(GlobalQNTest, WriteProtectedFilesStayUntouched)
{
    WriteFile(Ini, "[A]\nk=alt\n");
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(Ini, readOnly));
    testdb::TLogCapture log;
    EXPECT_FALSE(SharedIniWriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("neu"), Ini));
    EXPECT_FALSE(SharedIniWriteInteger(QStringLiteral("A"), QStringLiteral("k"), 3, Ini));
    EXPECT_FALSE(SharedIniWriteBool(QStringLiteral("A"), QStringLiteral("k"), true, Ini));
    EXPECT_FALSE(QFile::permissions(Ini) & QFile::WriteOwner); // the attribute is never cleared
    QString value;
    SharedIniReadString(QStringLiteral("A"), QStringLiteral("k"), QString(), value, Ini);
    EXPECT_EQ(value, QStringLiteral("alt"));
    // Gives the owner write permission again before the temporary folder is removed, as some
    // platforms refuse to delete a read-only file.
    QFile::setPermissions(Ini, readOnly | QFile::WriteOwner);
}

TEST_F(GlobalQNTest, EmptyFileNameUsesTheSharedFolderOrNothing)
{
    SharedFolders().SharedIniDir.clear();
    QString value = QStringLiteral("x");
    SharedIniReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("def"), value, QString());
    // With neither a file name nor a shared folder, the default is not used: the text becomes
    // empty instead of "def", and the integer below is 1 instead of 7.
    EXPECT_EQ(value, QString());
    EXPECT_EQ(SharedIniReadInteger(QStringLiteral("A"), QStringLiteral("k"), 7, QString()), 1);
    EXPECT_FALSE(SharedIniWriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"), QString()));
    // Without a folder the bare name would mean the working directory, so this makes sure that no
    // file was dropped there.
    EXPECT_FALSE(QFile::exists(QStringLiteral("Winkvr.ini")));

    // The folder is given with its closing slash, as HelpDir is further down. An empty file name
    // now leads to Winkvr.ini in it, for writing as well as reading.
    SharedFolders().SharedIniDir = Dir.path() + QLatin1Char('/');
    EXPECT_TRUE(SharedIniWriteInteger(QStringLiteral("A"), QStringLiteral("k"), 5, QString()));
    EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("Winkvr.ini"))));
    EXPECT_EQ(SharedIniReadInteger(QStringLiteral("A"), QStringLiteral("k"), 7, QString()), 5);
}

TEST_F(GlobalQNTest, TypologyRegionsByCodeAndName)
{
    TRecordingMessageDialogs dialogs;
    // The texts must be loaded and the language set before the loop, since the region names are
    // compared with what GetText returns.
    TextServices().Texte = std::make_unique<TText>(QStringLiteral("Texte"),
                                                   QStringLiteral(VR_PROGRAMMDATEN_DIR "/I18N.MDB"));
    // The language is captured here, before the next line changes it, so the guard holds the
    // former value.
    testsupport::TRestoreOnExit restoreLanguage([previous = CurrentLanguage()] { SetCurrentLanguage(previous); });
    SetCurrentLanguage(QStringLiteral("GER"));
    // Abbreviation and folder can differ: codes 1 and 2 keep AUT and BAY but share the folder NRW.
    // Codes 11 and 255 lie beyond the last region and are treated like 0.
    const struct {
        int Code;
        const char* Abbrev;
        const char* Folder;
        int NameText;
    } cases[] = {
        {0, "DNA", "DNA", 5601}, {1, "AUT", "NRW", 6158}, {2, "BAY", "NRW", 6249}, {3, "BRE", "BRE", 6250},
        {8, "NRW", "NRW", 6255}, {10, "SHO", "SHO", 6257}, {11, "DNA", "DNA", 5601}, {255, "DNA", "DNA", 5601},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        QString text;
        GetTypologyRegionAbbrev(static_cast<std::uint8_t>(c.Code), text);
        EXPECT_EQ(text, QString::fromLatin1(c.Abbrev));
        GetTypologyRegionFolder(static_cast<std::uint8_t>(c.Code), text);
        EXPECT_EQ(text, QString::fromLatin1(c.Folder));
        GetTypologyRegionName(static_cast<std::uint8_t>(c.Code), text);
        EXPECT_EQ(text, GetText(c.NameText));
        EXPECT_FALSE(text.isEmpty());
        // The way back from name to code works for 1 to 10 only. Code 8 gives text 6255 and
        // returns to 8, but 255 gives text 5601, the same as code 0, and so returns 0.
        EXPECT_EQ(TypologyRegionFromName(text), c.Code >= 1 && c.Code <= 10 ? c.Code : 0);
    }
    EXPECT_EQ(TypologyRegionFromName(GetText(6158).toUpper()), 0); // exact comparison
    EXPECT_EQ(TypologyRegionFromName(QStringLiteral("Mars")), 0);
    TextServices().Texte.reset();
    EXPECT_TRUE(dialogs.Requests.isEmpty());
}

TEST_F(GlobalQNTest, CoatOfArmsPrefersTheSmallFileWhenItExists)
{
    // The bitmap names are relative, so the lookup depends on the working directory, which is
    // moved into the temporary folder for this test.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    WriteFile(QStringLiteral("WappenNRWw.bmp"), "x");
    QString name;
    GetCoatOfArmsFileName(8, true, name);
    EXPECT_EQ(name, QStringLiteral("WappenNRWw.bmp"));
    GetCoatOfArmsFileName(8, false, name);
    // WappenNRW.bmp is not there either: the name of the normal file is returned whether or not it
    // exists.
    EXPECT_EQ(name, QStringLiteral("WappenNRW.bmp"));
    GetCoatOfArmsFileName(3, true, name); // no small file of Bremen
    EXPECT_EQ(name, QStringLiteral("WappenBRE.bmp"));
    // Leaves the temporary folder before it is deleted, otherwise the process would stay in a
    // folder that no longer exists.
    QDir::setCurrent(previous);
}

TEST_F(GlobalQNTest, LanguageFileFallsBackToEnglishThenGerman)
{
    const QString help = Dir.path() + QStringLiteral("/Help/");
    SharedFolders().HelpDir = help;
    WriteFile(help + QStringLiteral("FRA/CHM/Hilfe_FRA.chm"), "f");
    WriteFile(help + QStringLiteral("ENG/CHM/Hilfe_ENG.chm"), "e");
    WriteFile(help + QStringLiteral("GER/CHM/Hilfe.chm"), "g");
    // The language appears both as a folder and as a suffix. For ITA, ITA/CHM/Hilfe_ITA.chm does
    // not exist, so the English file is taken, and with no English file either the German path is
    // the result.
    const struct {
        const char* Language;
        const char* File;
        const char* Expected;
    } cases[] = {
        {"FRA", "Hilfe.chm", "FRA/CHM/Hilfe_FRA.chm"},
        {"ITA", "Hilfe.chm", "ENG/CHM/Hilfe_ENG.chm"},
        {"GER", "Hilfe.chm", "GER/CHM/Hilfe.chm"}, // no suffix for German
        {"ITA", "Info.v2.pdf", "GER/CHM/Info.v2.pdf"}, // none exists: the German path anyway
    };
    testsupport::TRestoreOnExit restoreLanguage([] { SetCurrentLanguage(QString()); });
    for (const auto& c : cases) {
        SetCurrentLanguage(QString::fromLatin1(c.Language));
        QString path;
        GetLanguageFilePath(QString::fromLatin1(c.File), QStringLiteral("CHM"), path);
        EXPECT_EQ(path, help + QString::fromLatin1(c.Expected)) << c.Language;
    }
    // The language is still ITA from the last row. The same request that gave the German path
    // there must now find the new English file, so the earlier result may not be remembered.
    WriteFile(help + QStringLiteral("ENG/CHM/Info_ENG.v2.pdf"), "e");
    QString path;
    GetLanguageFilePath(QStringLiteral("Info.v2.pdf"), QStringLiteral("CHM"), path);
    EXPECT_EQ(path, help + QStringLiteral("ENG/CHM/Info_ENG.v2.pdf")); // suffix before the first "."
}
