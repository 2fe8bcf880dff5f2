/*
 * Gives each test its own writable catalogue file in a temporary folder and points process-wide
 * state (language, text service, folders, developer flag) at test values. SetUp keeps the old
 * folders, paths and flag, and TearDown puts them back. A derived fixture has to run the base
 * SetUp before it builds a form from Connections(), and the base TearDown after that form is gone.
 */
#pragma once

// Set-up of the catalogue tests: a private copy of the shipped product catalogue, read-only
// connections to it as the renovation assistant opens them, the shipped base data with the
// branches, the text database, the resource folder with the pictures and a temporary INI folder.

#include "FrmHerstKatalog.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "FileUtils.h"
#include "GlobalQN.h"
#include "frmMeldungI18N.h"

#include "RestoreOnExit.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace cattest {

inline QString ProgrammdatenDir()
{
    return QStringLiteral(VR_PROGRAMMDATEN_DIR) + u'/';
}

class TCatalogueFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Temp.isValid());
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        environment::SetCurrentLanguage(QStringLiteral("GER"));
        environment::TextServices().Texte =
            std::make_unique<environment::TText>(QStringLiteral("Texte"), ProgrammdatenDir() + QStringLiteral("I18N.MDB"));
        QDir(Temp.path()).mkpath(QStringLiteral("Ini"));
        SavedIniDir = environment::SharedFolders().IniDateienDir;
        environment::SharedFolders().IniDateienDir = Temp.filePath(QStringLiteral("Ini")) + u'/';
        SavedPath = environment::Path();
        environment::Path().ProgrammdatenDir = ProgrammdatenDir();
        environment::Path().ResourceDir = QDir::cleanPath(ProgrammdatenDir() + QStringLiteral("../Resource")) + u'/';
        CatalogueFile = Temp.filePath(QStringLiteral("ProduktKatalog.mdb"));
        ASSERT_TRUE(QFile::copy(ProgrammdatenDir() + QStringLiteral("ProduktKatalog.mdb"), CatalogueFile));
        // QFile::copy takes over the permissions of the source, so write access is set here; the
        // maintenance tests change rows in this file.
        QFile::setPermissions(CatalogueFile, QFile::ReadOwner | QFile::WriteOwner);
        Catalogue = environment::OpenJetDatabase(CatalogueFile, true);
        Catalogue2 = environment::OpenJetDatabase(CatalogueFile, true);
        BaseData = environment::OpenJetDatabase(ProgrammdatenDir() + QStringLiteral("RUZorov.mdb"), true);
        ASSERT_TRUE(Catalogue && Catalogue2 && BaseData);
        SavedFlag = environment::ApplValues().DeveloperFlag;
        environment::ApplValues().DeveloperFlag = false;
    }

    void TearDown() override
    {
        // The handlers are removed with the test, since they may be lambdas holding references to
        // its local variables.
        renovation::SetCatalogueModalRunner(nullptr);
        environment::SetOpenUrlHandler(nullptr);
        environment::ApplValues().DeveloperFlag = SavedFlag;
        environment::Path() = SavedPath;
        environment::SharedFolders().IniDateienDir = SavedIniDir;
        environment::TextServices().Texte.reset();
    }

    renovation::TCatalogueConnections Connections() const
    {
        return {Catalogue->Database(), Catalogue2->Database(), BaseData->Database()};
    }

    // One column of every row of a table, in the default order of the list.
    QStringList Column(const QString& table, const QString& column) const
    {
        QStringList values;
        // A connection of its own makes the answer come from the stored file and not from the rows
        // a form has loaded.
        auto db = environment::OpenJetDatabase(CatalogueFile, true);
        QSqlQuery q(db->Database());
        // Table and column names cannot be bound as parameters, so they are written into the text;
        // callers pass fixed names.
        q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY Hersteller, IDNR").arg(column, table));
        while (q.next())
            values << q.value(0).toString();
        return values;
    }

    // Built before SetUp changes the default locale and, as the first member, destroyed last.
    testsupport::TDefaultLocaleGuard LocaleGuard;
    QTemporaryDir Temp;
    QString CatalogueFile;
    QString SavedIniDir;
    environment::TPath SavedPath;
    bool SavedFlag = false;
    // The connections are declared after Temp, so they are destroyed before the folder with their
    // file is removed.
    std::unique_ptr<environment::TDbConnection> Catalogue;
    std::unique_ptr<environment::TDbConnection> Catalogue2;
    std::unique_ptr<environment::TDbConnection> BaseData;
};

} // namespace cattest
