// The project-model database: the data manager's loaders in their order, the building media with
// the planner's file in the project file, and the generic project that New and Open build.

#include "model_test_support.h"

#include "ADOHelper.h"
#include "RestoreOnExit.h"
#include "GenericProject.h"
#include "dalADOBuildingMedia.h"
#include "dalADOProvider.h"
#include "modApplication.h"
#include "modApplicationBase.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace core;
using namespace domain;
using namespace projectdb;

namespace {

// Tests the project database against a scratch copy of the template file, from the order of the
// loaders up to a whole generic project. The manager tests hand model containers to
// TDalADOWPManager, build its loader list and compare counts and captions, running none of the
// loaders. The media tests share a fixture that opens the copy, puts a provider and a media data
// access over it and sets the static work folder, which must be cleared again afterwards. The last
// tests read strings from an ini file and take a generic project through Create, Connect and
// Release.
struct TContainers {
    TModelProject Project;
    TModelBIM Bim;
    TModelPDM Pdm;
    TModelCIM Cim;
    TModelSIM Sim;
    TModelPIM Pim;
    catalog::TModelTIM Tim;
};

QStringList Captions(TModelManager& manager)
{
    QStringList captions;
    TModelLoaderList& loaders = *manager.GetLoaders();
    for (int i = 0; i < loaders.Count(); ++i) {
        // Initialize prepares the loader without running it, so the captions can be read although
        // no provider has been set on the manager.
        loaders.Items(i)->Initialize();
        captions << loaders.Items(i)->GetCaption();
    }
    return captions;
}

TEST(ProjectManager, AllSixContainersGiveTheLoadersInTheirOrderAndASecondCallNoMore)
{
    TContainers c;
    TDalADOWPManager manager(&c.Project, &c.Bim, &c.Pdm, &c.Cim, &c.Sim, &c.Pim, &c.Tim);
    manager.Initialize();
    EXPECT_EQ(manager.GetLoaders()->Count(), 0); // initialising runs no loader
    manager.InitLoaderList();
    ASSERT_EQ(manager.GetLoaders()->Count(), 53);
    // InitLoaderList has to be repeatable: a list that is already filled stays at 53 and does not
    // grow to 106.
    manager.InitLoaderList();
    ASSERT_EQ(manager.GetLoaders()->Count(), 53);
    const QStringList captions = Captions(manager);
    // The positions matter as much as the names, since other tests fetch loaders by index. The
    // profiles at 24 to 26 come before the building at 27, its zones at 28 and the elements at 29.
    EXPECT_EQ(captions[0], QStringLiteral("Projekt"));
    EXPECT_EQ(captions[1], QStringLiteral("Projektoptionen"));
    EXPECT_EQ(captions[2], QStringLiteral("Kataloge"));
    EXPECT_EQ(captions[23], QStringLiteral("Inhaltsdaten"));
    EXPECT_EQ(captions[24], QStringLiteral("Profildaten für Nutzungen"));
    EXPECT_EQ(captions[25], QStringLiteral("Profildaten für Tarife"));
    EXPECT_EQ(captions[26], QStringLiteral("Profildaten für Tarife"));
    EXPECT_EQ(captions[28], QStringLiteral("Zonen"));
    EXPECT_EQ(captions[29], QStringLiteral("Bauteile"));
    EXPECT_EQ(captions[27], QStringLiteral("Gebäude"));
    EXPECT_EQ(captions[30], QStringLiteral("Kontakte"));
    EXPECT_EQ(captions[33], QStringLiteral("Standorte"));
    EXPECT_EQ(captions[34], QStringLiteral("Anlagen"));
    EXPECT_EQ(captions[51], QStringLiteral("Zuordung der Katalogdaten"));
    EXPECT_EQ(captions[52], QStringLiteral("Verbindungen"));
    // The storage and combined heat-and-power tables of a catalogue are not among them.
    const QStringList catalogue = captions.mid(2, 22);
    // The slice covers indexes 2 to 23, the 22 loaders that exist only with a catalogue container.
    // It starts at the catalogues and ends at the content data.
    EXPECT_TRUE(catalogue.contains(QStringLiteral("Wärmepumpen")));
    EXPECT_FALSE(catalogue.contains(QStringLiteral("Speicher")));
    EXPECT_FALSE(catalogue.contains(QStringLiteral("Blockheizkraftwerke")));
    EXPECT_FALSE(catalogue.contains(QStringLiteral("Technische Daten Speicher")));
}

TEST(ProjectManager, WithoutCatalogueModelTheProfilesFollowTheProject)
{
    TContainers c;
    TDalADOWPManager manager(&c.Project, &c.Bim, &c.Pdm, &c.Cim, &c.Sim, &c.Pim, nullptr);
    manager.InitLoaderList();
    // Passing null for the catalogue container is allowed and raises nothing. The 22 catalogue
    // loaders drop out, 53 - 22 = 31, and everything behind them moves up, so the usage profiles
    // go from index 24 to 2.
    ASSERT_EQ(manager.GetLoaders()->Count(), 31);
    EXPECT_EQ(Captions(manager)[2], QStringLiteral("Profildaten für Nutzungen"));
}

TEST(ProjectManager, AMissingContainerStopsTheListWithItsName)
{
    struct TCase {
        bool Pdm, Bim, Cim, Sim, Pim;
        const char* Message;
        // The number of loaders still in the list after the exception. Without PDM these are the 2
        // project and 22 catalogue loaders, 24; without BIM the 3 profile loaders are there too,
        // 27.
        int Left;
    } cases[] = {
        {false, true, true, true, true, "TDalADOWPManager.InitLoaderList() PDM = nil!", 24},
        {true, false, true, true, true, "TDalADOWPManager.InitLoaderList() BIM = nil!", 27},
        {true, true, true, true, false, "TDalADOWPManager.InitLoaderList() PIM = nil!", 34},
    };
    for (const TCase& t : cases) {
        TContainers c;
        TDalADOWPManager manager(&c.Project, t.Bim ? &c.Bim : nullptr, t.Pdm ? &c.Pdm : nullptr, t.Cim ? &c.Cim : nullptr,
                                 t.Sim ? &c.Sim : nullptr, t.Pim ? &c.Pim : nullptr, &c.Tim);
        try {
            manager.InitLoaderList();
            // Reached only if no exception came. Without it a list that was built in spite of the
            // missing container would go unnoticed here.
            ADD_FAILURE() << t.Message;
        } catch (const EDalCoreInitializeException& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromLatin1(t.Message));
        }
        // The list is not rolled back: loaders added before the missing container was noticed stay
        // in it.
        EXPECT_EQ(manager.GetLoaders()->Count(), t.Left) << t.Message;
    }
}

class ProjectMedia : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // Connection, Provider and Dal without checking them.
        ASSERT_TRUE(Dir.isValid());
        Path = Dir.filePath(QStringLiteral("Haus.virelto"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VR_PROGRAMMDATEN_DIR) + QStringLiteral("/VRClean.mdb"), Path));
        // QFile::copy takes over the permissions of the source. If the template is read-only the
        // copy would be too, and the inserts would fail.
        QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner);
        Connection = environment::OpenJetDatabase(Path, false);
        ASSERT_TRUE(Connection);
        Provider = TDalADOProvider::CreateWithConnection(Connection->Database());
        Dal = std::make_unique<TDalADOBuildingMedia>(Provider.get());
        Dal->Initialize();
        ASSERT_TRUE(QDir().mkpath(Dir.filePath(QStringLiteral("work"))));
        // The work folder belongs to the class, not to the Dal object, so it outlives this fixture
        // unless TearDown resets it. Otherwise a later test would inherit a path inside a deleted
        // temporary directory.
        TDalADOBuildingMedia::SetWorkFolder(Dir.filePath(QStringLiteral("work")));
    }
    void TearDown() override { TDalADOBuildingMedia::SetWorkFolder(QString()); }

    // Builds a medium in the model but writes no row: the caller still has to call Insert before
    // anything can be stored for it in the file.
    TModelBuildingMedia* NewMedium()
    {
        auto medium = std::make_unique<TModelBuildingMedia>(&Bim, &Bim);
        medium->Reinitialize();
        medium->SetMediaName(QStringLiteral("Planer"));
        medium->SetMediaLink(QStringLiteral("/tmp/"));
        medium->GetMediaType()->SetID(11);
        medium->GetBuildingMediaType()->SetType(bmt3DBuildingDesigner);
        medium->SetDAL(Dal.get());
        // EXPECT instead of ASSERT, because ASSERT returns without a value and so cannot be used
        // in a function that returns a pointer.
        EXPECT_TRUE(medium->InsertObject());
        // After InsertObject the model holds the medium, so the unique_ptr lets go of it; keeping
        // it would delete the object a second time.
        return medium.release();
    }
    int Count(const QString& sql)
    {
        QSqlQuery q(Connection->Database());
        EXPECT_TRUE(q.exec(sql));
        // -1 means that the query gave no row at all, which keeps a failed query apart from a true
        // count of 0.
        return q.next() ? q.value(0).toInt() : -1;
    }
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(Dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The QFile closes when it goes out of scope here, so the bytes are on disk before the
        // caller uses the name.
        return f.fileName();
    }

    // Members are destroyed from the bottom up: the model first, then data access, provider and
    // connection, and the directory last. The database is thus closed before its folder is
    // removed.
    QTemporaryDir Dir;
    QString Path;
    std::unique_ptr<environment::TDbConnection> Connection;
    std::unique_ptr<TDalADOProvider> Provider;
    std::unique_ptr<TDalADOBuildingMedia> Dal;
    TModelBIM Bim;
};

TEST_F(ProjectMedia, ThePlannerFileIsStoredOnlyOnceItsRowExistsAndComesBack)
{
    TModelBuildingMedia* medium = NewMedium();
    const QString file = WriteFile(QStringLiteral("planer.xml"), QByteArray("<plan>1</plan>"));
    EXPECT_FALSE(Dal->SaveMediaFile(medium, file));
    EXPECT_EQ(Dal->NewID(medium), 2); // empty table: the medium gets 1, the counter hands out 2
    EXPECT_EQ(medium->GetID(), 1);
    ASSERT_TRUE(medium->Insert());
    // The same call failed above. The medium was already in the model then, so it is the row
    // written by Insert that makes the difference.
    EXPECT_TRUE(Dal->SaveMediaFile(medium, file));
    ASSERT_TRUE(Dal->LoadMediaFile(medium, QStringLiteral("back.xml")));
    QFile back(TDalADOBuildingMedia::WorkFile(QStringLiteral("back.xml")));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("<plan>1</plan>"));

    // A second load of the file reads the row with its values.
    TModelBIM other;
    // The loader fills a second, empty container, so what is compared below can only come from the
    // file and not from the objects built above.
    auto loader = CreateBuildingMediaLoader(&other, Provider.get(), Dal.get());
    ASSERT_TRUE(loader->Initialize());
    ASSERT_TRUE(loader->Execute());
    ASSERT_EQ(other.GetBuildingMedia()->Count(), 1);
    TModelBuildingMedia* read = other.GetBuildingMedia()->First();
    EXPECT_EQ(read->GetUUID(), medium->GetUUID());
    EXPECT_EQ(read->GetMediaName(), QStringLiteral("Planer"));
    EXPECT_EQ(read->GetMediaType()->GetID(), 11);
    EXPECT_EQ(read->GetBuildingMediaType()->GetType(), bmt3DBuildingDesigner);
    EXPECT_EQ(read->GetID(), 1);
    ASSERT_TRUE(loader->Execute()); // found again: nothing twice
    EXPECT_EQ(other.GetBuildingMedia()->Count(), 1);
}

TEST_F(ProjectMedia, AnEmptyBlobGivesAnEmptyFileAndOnlyPlainNamesAreWritten)
{
    TModelBuildingMedia* medium = NewMedium();
    ASSERT_TRUE(medium->Insert());
    EXPECT_TRUE(Dal->LoadMediaFile(medium, QStringLiteral("leer.xml")));
    EXPECT_EQ(QFileInfo(TDalADOBuildingMedia::WorkFile(QStringLiteral("leer.xml"))).size(), 0);
    // Refused are an empty name, the parent folder, a relative path, an absolute path and a
    // backslash, which is an ordinary file name character on some platforms and a separator on
    // others.
    for (const QString& name : {QString(), QStringLiteral(".."), QStringLiteral("../x.xml"), QStringLiteral("/tmp/x.xml"),
                                QStringLiteral("a\\b.xml")})
        EXPECT_FALSE(Dal->LoadMediaFile(medium, name)) << name.toStdString();
    // The work folder lies directly in Dir, so a name of ../x.xml that got through would have put
    // its file here.
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("x.xml"))));
    // Only the files asked for are in the work folder: the stored folder and name decide nothing.
    EXPECT_EQ(QDir(Dir.filePath(QStringLiteral("work"))).entryList(QDir::Files), QStringList{QStringLiteral("leer.xml")});
}

TEST_F(ProjectMedia, DeletingAMediumRemovesItsRowAndItsLinks)
{
    TModelBuildingMedia* medium = NewMedium();
    ASSERT_TRUE(medium->Insert());
    auto building = std::make_unique<TModelBuilding>(&Bim, &Bim);
    ASSERT_TRUE(building->InsertObject());
    TModelBuilding* house = building.release();
    ASSERT_TRUE(Dal->InsertReference(medium, house));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from BmMediaReference")), 1);
    EXPECT_TRUE(Dal->LoadReference(medium, house));
    EXPECT_EQ(house->GetMediaList()->Count(), 1);
    // Delete works on the rows of the file, taking the link to the house along with the medium.
    // DeleteObject below then takes the medium out of the model and out of the house's list.
    ASSERT_TRUE(medium->Delete());
    EXPECT_EQ(Count(QStringLiteral("select count(*) from BmMedia")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from BmMediaReference")), 0);
    EXPECT_TRUE(medium->DeleteObject());
    EXPECT_FALSE(house->HasMedia());
}

TEST_F(ProjectMedia, AMediumWithoutParentOrOfAnotherClassIsRefused)
{
    TModelBuildingMedia orphan;
    EXPECT_THROW(Dal->Save(&orphan), EModelParentException);
    // The building has a parent, so the only thing wrong with it is its class, and the cast
    // exception is the one expected.
    TModelBuilding building(&Bim, &Bim);
    EXPECT_THROW(Dal->Load(&building), EDalCoreCastException);
}

TEST(ProjectManager, ShortIniStringsFallBackToTheDefaultAndAreCutTo255)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Pfade.ini"));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One line for each case: a value of blanks only, a usable value, and one of 300
        // characters. The block ends here so that the file is closed and flushed before it is
        // read.
        f.write("[Globale_Informationen]\nProjekte=   \nPDF=/daten/pdf\nBackup=" + QByteArray(300, 'b') + "\n");
    }
    const QString section = QStringLiteral("Globale_Informationen");
    const QString fallback = QStringLiteral("/home/x/Projekte/");
    EXPECT_EQ(ReadIniShortString(section, QStringLiteral("Projekte"), fallback, ini), fallback);
    // A key that is absent gives the default just as a blank value does, and so does a missing
    // file in the last check.
    EXPECT_EQ(ReadIniShortString(section, QStringLiteral("Massen"), fallback, ini), fallback);
    EXPECT_EQ(ReadIniShortString(section, QStringLiteral("PDF"), fallback, ini), QStringLiteral("/daten/pdf"));
    EXPECT_EQ(ReadIniShortString(section, QStringLiteral("Backup"), fallback, ini), QString(255, QLatin1Char('b')));
    EXPECT_EQ(ReadIniShortString(section, QStringLiteral("PDF"), fallback, dir.filePath(QStringLiteral("fehlt.ini"))), fallback);
}

TEST(GenericProject, NewAndOpenBuildTheModelAndReleaseLeavesNothingBehind)
{
    TModelApplication::Acquire();
    // Runs when the test is left, also through a failed ASSERT. It is declared before the generic
    // project and therefore releases the application after that project is gone.
    testsupport::TRestoreOnExit release([] { TModelApplication::Release(); });
    TGenericProject generic;
    generic.Create();
    TModelProject* project = generic.Project();
    ASSERT_TRUE(project);
    EXPECT_EQ(TModelApplication::Instance()->GetProperties()->GetProject(), project);
    for (TModelContainerList* list : {project->GetBIMList(), project->GetPDMList(), project->GetCIMList(),
                                      project->GetSIMList(), project->GetPIMList(), project->GetTIMList()})
        EXPECT_EQ(list->Count(), 1);
    generic.Connect();
    ASSERT_TRUE(generic.Manager());
    EXPECT_TRUE(generic.Manager()->GetIsInitialized());
    // Connect makes and initialises the manager but does not build the loader list; that remains a
    // separate step.
    EXPECT_EQ(generic.Manager()->GetLoaders()->Count(), 0);
    EXPECT_EQ(TAppData::GetDomain(), generic.Manager()->GetDomain());
    EXPECT_EQ(generic.Manager()->GetDomain()->GetTypedBIM(), project->GetBIMList()->First());

    // The next project replaces this one; the application never points at a freed one.
    generic.Create();
    // Compared with null and not with the old pointer: the new project may lie at the address of
    // the freed one, so a test for a different address would prove nothing.
    EXPECT_NE(TModelApplication::Instance()->GetProperties()->GetProject(), nullptr);
    // Create also withdraws the published domain, which belonged to the previous manager. It is
    // available again only after the next Connect.
    EXPECT_EQ(TAppData::GetDomain(), nullptr);
    generic.Connect();
    generic.Release();
    EXPECT_EQ(TModelApplication::Instance()->GetProperties()->GetProject(), nullptr);
    EXPECT_EQ(TAppData::GetDomain(), nullptr);
    EXPECT_EQ(TAppData::GetDals(), nullptr);
}

} // namespace
