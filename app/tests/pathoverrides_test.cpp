// The start-up's folder overrides: the user folders read from section "Globale_Informationen" of
// the settings file that is registered under the settings-file GUID.

#include "FileUtils.h"
#include "Init_Application.h"
#include "logger.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace app;

namespace {

// Wraps the UTF-16 literal in a view for the parser. The text keeps its braces, as in every GUID
// below.
core::TGuid G(const char16_t* text)
{
    return core::TGuid::FromString(QStringView(text));
}

// The eight overridable folders by their key.
const std::map<QString, core::TGuid>& Folders()
{
    // Built on the first call and shared by all tests. The fixture and the tests loop over this
    // map, so a folder added here also needs an entry in the first test's expected map, where at()
    // throws for an unknown key.
    static const std::map<QString, core::TGuid> folders = {
        {QStringLiteral("Projekte"), G(u"{46536AB3-3396-4E9B-BBE0-FE2867B71967}")},
        {QStringLiteral("Benutzerdaten"), G(u"{70372DFE-19AE-44BF-BBD6-943E687BB04A}")},
        {QStringLiteral("Massen"), G(u"{7D39184E-2CAA-40D0-BD6B-58ED2B84A705}")},
        {QStringLiteral("imports"), G(u"{A0D97238-84E5-4049-803A-A7F0168A43BB}")},
        {QStringLiteral("PDF"), G(u"{C35A0804-E1D4-4E48-A8D7-869BF622CE7B}")},
        {QStringLiteral("Backup"), G(u"{E1F34587-9D52-4623-B382-81A0A2F4D815}")},
        {QStringLiteral("Hersteller"), G(u"{C95FA863-138E-47C5-8C7B-63F5A76C57B9}")},
        {QStringLiteral("HerstellerVDI3805"), G(u"{1F4FA928-813F-4AFC-B128-BFB66653B23C}")},
    };
    return folders;
}
// The folder whose path a missing "Benutzerdaten" key gives.
const core::TGuid UserDataDefault = G(u"{29AB514E-BFE0-4937-94DF-55EA68F4AEBF}");

class PathOverrides : public ::testing::Test {
protected:
    // Brings the application up to the point just before the overrides are read. The snapshot in
    // Before is taken after RegisterPaths and before a test registers its settings, so it holds
    // the default paths.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        core::ApplicationFolders().CompanyWord = QStringLiteral("Tervona Wexlar");
        core::ApplicationFolders().SoftwareWord = QStringLiteral("Virelto");
        const QString exe = QCoreApplication::applicationFilePath();
        // The list stands for a whole command line, so the program's own path comes first and the
        // switch second.
        core::SetCommandLineOverride({exe, QStringLiteral("-svn_path_structure")});
        InitClass().Initialize();
        InitClass().RegisterPaths();
        for (const auto& [key, guid] : Folders())
            Before[key] = Path(guid);
    }
    void TearDown() override
    {
        // The qualified name calls the base class's Finalize itself, without virtual dispatch to
        // an override in a derived class.
        InitClass().core::TApplicationBase::Finalize();
        environment::Log().CloseFile();
        core::SetCommandLineOverride({});
    }
    // Looks the path up anew at each call, so the same GUID gives the default before
    // ReadPathOverrides and the current path after it.
    static QString Path(const core::TGuid& guid) { return core::TApplicationBase::Paths()->FindByGUID(guid)->GetPath(); }
    /// Writes the settings file and registers it where the start-up looks for it.
    void RegisterSettings(const QByteArray& content)
    {
        const QString file = Dir.filePath(QStringLiteral("QN.ini"));
        QFile ini(file);
        // A failure here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(content);
        // Closed before it is registered, so that the whole content is on disk when
        // ReadPathOverrides looks for it.
        ini.close();
        core::TApplicationBase::Files()->Add(std::make_unique<core::TModelFile>(file, InitGuids::SettingsFile));
    }

    // Each test gets its own fixture object and so its own directory, removed with it.
    QTemporaryDir Dir;
    std::map<QString, QString> Before;
};

TEST_F(PathOverrides, KeysOfTheSectionReplaceTheirFoldersAndMissingOrBlankKeysKeepTheDefaults)
{
    // Massen stands in a section before the right one and imports in one after it, so a reader
    // that ignores either section border fails.
    RegisterSettings("[Andere_Informationen]\r\n"
                     "Massen=/falsch/massen/\r\n"
                     "[Globale_Informationen]\r\n"
                     "Projekte=/daten/projekte/\r\n"
                     "hersteller=/srv/hersteller/\r\n" // keys without regard to case
                     "PDF=   \r\n"                     // blank: the default
                     "Backup=/mnt/sicherung\r\n"
                     "[Sonstiges]\r\n"
                     "imports=/falsch/import/\r\n");
    InitClass().ReadPathOverrides();

    // Values are taken as written: Backup has no closing slash in the file and gets none here.
    const std::map<QString, QString> expected = {
        {QStringLiteral("Projekte"), QStringLiteral("/daten/projekte/")},
        {QStringLiteral("Hersteller"), QStringLiteral("/srv/hersteller/")},
        {QStringLiteral("Backup"), QStringLiteral("/mnt/sicherung")},
        {QStringLiteral("Benutzerdaten"), Path(UserDataDefault)},
        {QStringLiteral("Massen"), Before[QStringLiteral("Massen")]},
        {QStringLiteral("imports"), Before[QStringLiteral("imports")]},
        {QStringLiteral("PDF"), Before[QStringLiteral("PDF")]},
        {QStringLiteral("HerstellerVDI3805"), Before[QStringLiteral("HerstellerVDI3805")]},
    };
    for (const auto& [key, guid] : Folders())
        EXPECT_EQ(Path(guid), expected.at(key)) << key.toStdString();
    // A missing "Benutzerdaten" key gives the user-data folder of the application data, not the
    // folder's own former path.
    EXPECT_NE(Path(Folders().at(QStringLiteral("Benutzerdaten"))), Before[QStringLiteral("Benutzerdaten")]);
    // The map above compares this folder with itself, so its place is checked here, by its ending
    // only.
    EXPECT_TRUE(Path(UserDataDefault).endsWith(QStringLiteral("/ApplicationData/Benutzerdaten/")));
}

TEST_F(PathOverrides, EveryKeySetMovesEveryFolder)
{
    QByteArray ini = "[Globale_Informationen]\n";
    // For PDF this gives the line "PDF=/ziel/PDF/". As each path carries its own key, two folders
    // mixed up would show, also Hersteller and HerstellerVDI3805, where one key begins with the
    // other.
    for (const auto& [key, guid] : Folders())
        ini += key.toUtf8() + "=/ziel/" + key.toUtf8() + "/\n";
    RegisterSettings(ini);
    InitClass().ReadPathOverrides();
    for (const auto& [key, guid] : Folders())
        EXPECT_EQ(Path(guid), QStringLiteral("/ziel/") + key + u'/') << key.toStdString();
}

// Here Benutzerdaten keeps its former path too, unlike in the first test, where a registered file
// without that key moves it.
TEST_F(PathOverrides, WithoutARegisteredSettingsFileNoFolderChanges)
{
    InitClass().ReadPathOverrides();
    for (const auto& [key, guid] : Folders())
        EXPECT_EQ(Path(guid), Before[key]) << key.toStdString();
}

} // namespace
