// The program sets the print engine up from its folder set and releases it at the end.

#include "ApplData.h"
#include "PrintEngine.h"
#include "PrintEngineSetup.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Points the program's folders at a temporary root, runs the engine's set-up and checks what it
// took from the path set, what it added itself and what the release drops. The checks are
// non-fatal, so the clean-up at the end runs even after one fails.
TEST(PrintEngineSetup, TheEngineTakesTheProgramsFolders)
{
    QTemporaryDir root;
    const QString base = root.path() + QLatin1Char('/');
    environment::TPath saved = environment::Path();
    environment::TPath& p = environment::Path();
    p.ExeDir = base + QStringLiteral("bin/");
    p.IniDateienDir = base + QStringLiteral("IniDateien/");
    p.TempDir = base + QStringLiteral("Temp/");
    p.ResourceDir = base + QStringLiteral("Resource/");
    p.PdfDir = base + QStringLiteral("PDF/");

    app::SetUpPrintEngine();
    const print::TPrintEngineSettings& s = print::EngineSettings();
    EXPECT_EQ(s.ProgramFolder, base + QStringLiteral("bin/"));
    EXPECT_EQ(s.IniFolder, base + QStringLiteral("IniDateien/"));
    EXPECT_EQ(s.TempFolder, base + QStringLiteral("Temp/"));
    // The engine gets a subfolder of the resource folder, not the folder itself.
    EXPECT_EQ(s.ResourceFolder, base + QStringLiteral("Resource/DV/"));
    EXPECT_EQ(s.ProductWord, QStringLiteral("Virelto"));
    EXPECT_EQ(s.Language, QStringLiteral("GER"));
    EXPECT_FALSE(s.WordExport);
    // The test never creates this folder, so the set-up must have.
    EXPECT_TRUE(QDir(base + QStringLiteral("PDF")).exists());
    EXPECT_TRUE(s.SharedList1 && s.SharedList2);

    app::ReleasePrintEngine();
    EXPECT_FALSE(print::EngineSettings().SharedList1);
    print::ResetEngineSettings();
    environment::Path() = saved;
}
