/*
 * Checks how a colour scheme gets from its name to the colours held in static state by
 * TInkingControls. Built-in names fill that state from code, while other names go through an ini
 * file in the common data folder and end at Standard when the file does not lead to them. Because
 * the state outlives a test, the fixture resets it before and after each one and points the data
 * folder at a temporary directory. Several tests load a built-in scheme first, so that values left
 * over from it can be told from values newly loaded. The last two tests cover the helpers for
 * colour texts, folder names and scaling, without the fixture.
 */
#include "InkingControls.h"
#include "RgbColour.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace controls;

namespace {

using controlstest::Rgb;

// Puts the common data folder into a temporary folder and the scheme state back to the start.
class SchemeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old value is saved before anything can fail, because TearDown also runs after a
        // fatal failure in SetUp and writes this value back.
        FSavedDirs = qgetenv("XDG_DATA_DIRS");
        ASSERT_TRUE(FDir.isValid());
        qputenv("XDG_DATA_DIRS", FDir.path().toUtf8());
        TInkingControls::Reset();
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_DIRS", FSavedDirs);
        TInkingControls::Reset();
    }
    // Can be called repeatedly in a test: an existing folder is accepted and opening for writing
    // truncates the old text. The file closes when the helper returns, so the text is on disk
    // before a scheme is loaded. A failed assertion here leaves only the helper, not the calling
    // test.
    void WriteFile(const QString& text)
    {
        ASSERT_TRUE(QDir(FDir.path()).mkpath(QStringLiteral("QDKVR")));
        QFile file(FDir.filePath(QStringLiteral("QDKVR/ColorControl.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    // Googletest creates a new fixture object for each test, so each test starts with an empty
    // folder, which is removed with the object.
    QTemporaryDir FDir;
    QByteArray FSavedDirs;
};

} // namespace

TEST_F(SchemeTest, TheStateStartsBlackAndUnnamed)
{
    EXPECT_FALSE(TInkingControls::IsSchemeSet());
    EXPECT_EQ(TInkingControls::Colors().cForm, 0u);
    EXPECT_EQ(TInkingControls::Colors().TabStyle, 0);
}

TEST_F(SchemeTest, StandardIsBuiltInAndNeedsNoFile)
{
    // a file that would say otherwise is not read
    WriteFile(QStringLiteral("[Globale_Informationen]\nLastSchemaVirelto=Blue\n[ColorControl_Blue]\ncForm=clRed\n"));
    TInkingControls::SetScheme(QStringLiteral("standard"));
    const TSchemeColors& c = TInkingControls::Colors();
    // The name is matched without regard to case but reported in the spelling that was passed in.
    EXPECT_EQ(TInkingControls::SchemeName(), QStringLiteral("standard"));
    EXPECT_TRUE(TInkingControls::SchemeFile().isEmpty());
    EXPECT_EQ(c.cForm, Rgb(230, 230, 230));
    EXPECT_EQ(c.cTab, Rgb(230, 230, 230));
    EXPECT_EQ(c.cPanelHell, Rgb(220, 238, 253));
    EXPECT_EQ(c.cPanelHead, Rgb(17, 85, 168));
    EXPECT_EQ(c.cFarbPanelHeadAnfang, Rgb(112, 153, 202));
    EXPECT_EQ(c.cFarbPanelHeadEnde, Rgb(13, 68, 134));
    EXPECT_EQ(c.cTabHighLight, Rgb(76, 76, 255));
    EXPECT_EQ(c.cSplitter, Rgb(147, 154, 172));
    EXPECT_EQ(c.cGrid, Rgb(255, 255, 255));
    EXPECT_EQ(c.DisabledEditFont, Rgb(128, 128, 128));
    EXPECT_EQ(c.TabStyle, 0);
    EXPECT_TRUE(c.TabHighlight);
}

TEST_F(SchemeTest, BuiltInVariants)
{
    // The spellings mix upper and lower case on purpose, since the lookup ignores case. Classic
    // and HARBOUR agree in all four colours compared here.
    const struct {
        const char* Name;
        TColor Form, GridHead, Splitter, Tab;
    } cases[] = {
        {"Classic", Rgb(230, 230, 230), Rgb(227, 227, 227), Rgb(147, 154, 172), Rgb(230, 230, 230)},
        {"HARBOUR", Rgb(230, 230, 230), Rgb(227, 227, 227), Rgb(147, 154, 172), Rgb(230, 230, 230)},
        {"dune", Rgb(236, 233, 216), Rgb(236, 233, 216), Rgb(236, 233, 216), Rgb(236, 233, 216)},
        {"Glacier", Rgb(220, 232, 244), Rgb(227, 227, 227), Rgb(147, 154, 172), Rgb(220, 232, 244)},
        {"CLARET", Rgb(234, 237, 243), Rgb(150, 40, 59), Rgb(206, 209, 215), Rgb(150, 40, 59)},
        {"Graphite", Rgb(244, 244, 244), Rgb(129, 129, 129), Rgb(91, 91, 91), Rgb(231, 135, 52)},
        {"amber", Rgb(232, 232, 232), Rgb(145, 145, 145), Rgb(145, 145, 145), Rgb(244, 154, 18)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(TInkingControls::LoadStandardScheme(QLatin1String(c.Name))) << c.Name;
        const TSchemeColors& s = TInkingControls::Colors();
        EXPECT_EQ(s.cForm, c.Form) << c.Name;
        EXPECT_EQ(s.cGridHead, c.GridHead) << c.Name;
        EXPECT_EQ(s.cSplitter, c.Splitter) << c.Name;
        EXPECT_EQ(s.cTab, c.Tab) << c.Name;
    }
    // Relies on amber being the last row of the table, because the loop leaves that scheme loaded.
    // A new row belongs above it.
    const TSchemeColors& amber = TInkingControls::Colors();
    EXPECT_EQ(amber.cListViewFont, Rgb(245, 245, 245));
    EXPECT_EQ(amber.cEdits, Rgb(255, 255, 255));
    EXPECT_EQ(amber.ReadOnlyEdit, Rgb(232, 232, 232));
    EXPECT_FALSE(TInkingControls::LoadStandardScheme(QStringLiteral("Blue")));
    EXPECT_EQ(TInkingControls::Colors().cForm, Rgb(232, 232, 232)); // an unknown name changes no colour
}

TEST_F(SchemeTest, AccentSchemesKeepThePreviousTabStyle)
{
    WriteFile(QStringLiteral("[Globale_Informationen]\nLastSchemaVirelto=Blue\n[ColorControl_Blue]\nTabSheetStyle=tsButtons\n"));
    TInkingControls::SetScheme(QStringLiteral("Blue"));
    // The word tsButtons gives style 1. Claret leaves that value alone, whereas Standard sets it
    // to 0, so the style seen under Claret depends on what was loaded before.
    EXPECT_EQ(TInkingControls::Colors().TabStyle, 1);
    TInkingControls::SetScheme(QStringLiteral("Claret"));
    EXPECT_EQ(TInkingControls::Colors().TabStyle, 1);
    TInkingControls::SetScheme(QStringLiteral("STANDARD"));
    EXPECT_EQ(TInkingControls::Colors().TabStyle, 0);
}

TEST_F(SchemeTest, AnUnknownNameWithoutAFileGivesStandard)
{
    // No file has been written here. The fallback reports the name Standard, yet the scheme file
    // is still the path that was tried, unlike a direct request for a built-in scheme, which
    // leaves it empty.
    TInkingControls::SetScheme(QStringLiteral("Blue"));
    EXPECT_EQ(TInkingControls::SchemeName(), QStringLiteral("Standard"));
    EXPECT_EQ(TInkingControls::Colors().cForm, Rgb(230, 230, 230));
    EXPECT_EQ(TInkingControls::SchemeFile(), FDir.filePath(QStringLiteral("QDKVR/ColorControl.ini")));
}

TEST_F(SchemeTest, ASchemeSectionWithOneKeyGivesDefaultsForTheRest)
{
    // Amber is loaded first to give the read-only edit colour a recognisable value, which the
    // check at the end finds again.
    TInkingControls::LoadStandardScheme(QStringLiteral("AMBER"));
    WriteFile(QStringLiteral("[Globale_Informationen]\nLastSchemaVirelto=Blue\n[ColorControl_Blue]\ncForm=clRed\n"));
    TInkingControls::SetScheme(QStringLiteral("Blue"));
    const TSchemeColors& c = TInkingControls::Colors();
    EXPECT_EQ(c.cForm, 0x0000FFu);
    // Defaults for missing keys are system colour constants, kept unresolved, so they compare
    // equal to the constant and not to an RGB value.
    EXPECT_EQ(c.cTree, clAppWorkSpace);
    EXPECT_EQ(c.cEdits, clWindow);
    EXPECT_EQ(c.cFarbPanelEnde, clBlue);
    EXPECT_EQ(c.cSplitter, clBtnFace);
    // A missing style key gives 2, while a style word that is not recognised gives 0, as the next
    // test shows.
    EXPECT_EQ(c.TabStyle, 2);
    EXPECT_TRUE(c.TabHighlight);
    EXPECT_EQ(c.ReadOnlyEdit, Rgb(232, 232, 232)); // the edit-state colours of the last built-in scheme stay
    EXPECT_EQ(TInkingControls::LastScheme(), QStringLiteral("Blue"));
}

TEST_F(SchemeTest, ValuesOfTheFile)
{
    // Colours may be written as hexadecimal with a dollar sign or as plain decimal, so 255 is
    // 0x0000FF, which is pure red.
    WriteFile(QStringLiteral("[Globale_Informationen]\nLastSchemaVirelto=Blue\n[ColorControl_Blue]\n"
                             "cTree=$00112233\ncGrid=255\ncSplitter=   \nTabSheetStyle=TSBUTTONS\nTabHighLight=0\n"));
    TInkingControls::SetScheme(QStringLiteral("Blue"));
    const TSchemeColors& c = TInkingControls::Colors();
    EXPECT_EQ(c.cTree, 0x00112233u);
    EXPECT_EQ(c.cGrid, 255u);
    EXPECT_EQ(c.cSplitter, clBtnFace); // blank counts as missing
    EXPECT_EQ(c.TabStyle, 0);          // the style words are case-sensitive
    EXPECT_FALSE(c.TabHighlight);
}

TEST_F(SchemeTest, ABadColourStopsLoadingAtItsKey)
{
    WriteFile(QStringLiteral("[Globale_Informationen]\nLastSchemaVirelto=Blue\n[ColorControl_Blue]\n"
                             "cForm=clRed\ncPanelDunkel=reddish\ncTree=clBlue\n"));
    // Standard supplies the white tree colour that must survive. Keys are applied one by one and
    // nothing is rolled back, so after the exception the state mixes the new form colour with old
    // values.
    TInkingControls::LoadStandardScheme(QStringLiteral("STANDARD"));
    EXPECT_THROW(TInkingControls::SetScheme(QStringLiteral("Blue")), EColorConversion);
    EXPECT_EQ(TInkingControls::Colors().cForm, 0x0000FFu);            // read before the bad key
    EXPECT_EQ(TInkingControls::Colors().cTree, Rgb(255, 255, 255)); // not reached
}

TEST_F(SchemeTest, TheFileNamesTheSchemeOnlyForThisProgram)
{
    // Blue is requested both times and loaded neither time. The first file names it only under
    // another program's key, and the second names Standard under this program's key.
    WriteFile(QStringLiteral("[Globale_Informationen]\nLastSchemaOther=Blue\n"));
    TInkingControls::SetScheme(QStringLiteral("Blue"));
    EXPECT_EQ(TInkingControls::SchemeName(), QStringLiteral("Standard"));
    WriteFile(QStringLiteral("[Globale_Informationen]\nLastSchemaVirelto=Standard\n"));
    TInkingControls::SetScheme(QStringLiteral("Blue"));
    EXPECT_EQ(TInkingControls::SchemeName(), QStringLiteral("Standard"));
}

TEST_F(SchemeTest, HighlightColourLastsUntilTheNextLoad)
{
    TInkingControls::SetScheme(QStringLiteral("STANDARD"));
    TInkingControls::SetTabHighlightColor(Rgb(230, 139, 44));
    EXPECT_EQ(TInkingControls::Colors().cTabHighLight, Rgb(230, 139, 44));
    // Loading without a name reads the current scheme again, which overwrites the colour set by
    // hand.
    TInkingControls::LoadScheme();
    EXPECT_EQ(TInkingControls::Colors().cTabHighLight, Rgb(76, 76, 255));
}

TEST(SchemeHelpers, ColourTexts)
{
    // Names ignore case. A system colour carries FF in its top byte, and -1 wraps to 0xFFFFFFFF
    // because colours are unsigned.
    const std::pair<const char*, TColor> cases[] = {
        {"clBtnFace", 0xFF00000F}, {"clred", 0x0000FF}, {"$FF00000F", 0xFF00000F}, {"16777215", 0xFFFFFF},
        {"-1", 0xFFFFFFFF},        {"clWindow", 0xFF000005},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(StringToColor(QLatin1String(text)), value) << text;
    EXPECT_THROW(StringToColor(QStringLiteral("blue-ish")), EColorConversion);
}

TEST(SchemeHelpers, SpecialFoldersAndScaling)
{
    EXPECT_EQ(SpecialFolderId(QStringLiteral("CSIDL_COMMON_APPDATA")), 35);
    EXPECT_EQ(SpecialFolderId(QStringLiteral("CSIDL_FLAG_CREATE")), 0x8000);
    // Unlike colour names, folder names are case-sensitive, and an unknown one gives 0xFFFF.
    EXPECT_EQ(SpecialFolderId(QStringLiteral("csidl_common_appdata")), 0xFFFF);
    EXPECT_TRUE(GetSpecialFolderPathByName(QStringLiteral("CSIDL_NOTHING")).isEmpty());
    EXPECT_EQ(ScaleColor(Rgb(200, 100, 10), 0.5), Rgb(100, 50, 5));
    // Each channel is scaled alone and capped: 200 times 1.5 would be 300 and becomes 255, while
    // 100 and 10 become 150 and 15.
    EXPECT_EQ(ScaleColor(Rgb(200, 100, 10), 1.5), Rgb(255, 150, 15));
    EXPECT_EQ(ScaleColor(clBtnFace, 0.5), Rgb(120, 120, 120)); // resolved first
    EXPECT_TRUE(IniReadString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("x"), QString()).isEmpty());
    EXPECT_TRUE(IniReadBool(QStringLiteral("a"), QStringLiteral("b"), true, QString()));
}
