// The uninterpreted values of building elements in the element rows of the project file: saved,
// read back by the element's own load and by the element loader, and kept by the upgrade of a file
// made before the columns existed.

#include "../../domain/tests/building_test_support.h"
#include "model_test_support.h"

#include "ADOHelper.h"
#include "FileChecker.h"
#include "ProjectTables.h"
#include "dalADOProvider.h"
#include "dalADOWPManager.h"
#include "modBuildingElementKinds.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace core;
using namespace domain;
using namespace projectdb;

namespace {

using domaintest::NoValue;
// Rows written with plain SQL carry this GUID, and LoadElement looks the loaded element up by it.
const QString ElementGuid = QStringLiteral("{00000000-0000-0000-0000-0000000000E1}");

// The building, storey and rooms of the shared fixture over a copy of the template file.
class ElementRows : public ::testing::Test, protected domaintest::TStoreyWithRooms {
protected:
    void SetUp() override
    {
        // Each test works on its own copy, so dropping columns or changing versions never touches
        // the template.
        ASSERT_TRUE(Dir.isValid());
        File = Dir.filePath(QStringLiteral("Haus.virelto"));
        ASSERT_TRUE(QFile::copy(TemplateFile(), File));
        // QFile::copy takes over the permissions of the source, so a read-only template would
        // otherwise give a copy that can't be written.
        QFile::setPermissions(File, QFile::ReadOwner | QFile::WriteOwner);
    }
    static QString TemplateFile() { return QStringLiteral(VR_PROGRAMMDATEN_DIR) + QStringLiteral("/VRClean.mdb"); }

    /// Opens the file with a room to hang elements on and the element data access.
    void Open()
    {
        // Opening is separate from SetUp so that the upgrade test can age and upgrade the file
        // before this connection exists.
        Connection = environment::OpenJetDatabase(File, false);
        ASSERT_TRUE(Connection);
        Provider = TDalADOProvider::CreateWithConnection(Connection->Database());
        // InitLoaderList, run later by LoadElement, raises for a missing container, so all the
        // fixture's containers are handed over here.
        Manager = std::make_unique<TDalADOWPManager>(&Project, &Bim, &Pdm, &Cim, &Sim, &Pim, nullptr);
        Manager->SetProvider(Provider.get());
        auto dal = std::make_unique<catalogdb::TDalADOCatalogTable>(Provider.get(), TProjectTables::Element());
        dal->SetUUID(TBuildingElementHelperClass::ElementDalGuid());
        dal->Initialize();
        // The plain pointer is taken before the move below empties dal. It stays usable as long as
        // Manager holds the object.
        ElementDal = dal.get();
        Manager->GetDALs()->Add(std::move(dal));
        AddStoreyWithRooms();
    }
    TModelBuildingElement* NewElement()
    {
        // Both objects stay in unique_ptrs until InsertObject has run, so an exception on the way
        // frees them. The element is declared after the reference it points to and is therefore
        // destroyed first.
        auto reference = std::make_unique<TModelBuildingElementReference>(Rooms[0], &Bim);
        auto element = std::make_unique<TModelBuildingElement>(reference.get(), &Bim);
        element->SetDAL(ElementDal);
        EXPECT_TRUE(element->InsertObject());
        reference.release();
        return element.release();
    }
    /// A fresh element of the same GUID, read through the element data access.
    TBuildingElementValues ReadBack(const TModelBuildingElement& stored)
    {
        // The copy starts with nothing but the GUID, so a value that differs from the defaults can
        // only have come from the file.
        TModelBuildingElement copy;
        copy.SetUUID(stored.GetUUID());
        copy.SetDAL(ElementDal);
        EXPECT_TRUE(copy.Load());
        return copy.Values;
    }
    QVariant Value(const QString& sql)
    {
        // Gives the first column of the first row. Without a row the QVariant is invalid and
        // converts to 0 or an empty string, so an expectation of such a value can't tell a missing
        // row from a stored one.
        QSqlQuery q(Connection->Database());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }
    // Takes the database as a parameter because the upgrade test also runs statements on its own
    // connection, before Connection is open. Values fill the question marks in list order.
    void Exec(QSqlDatabase db, const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(sql)) << sql.toStdString();
        for (const QVariant& v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString();
    }
    /// A row and its link to the room, as a file of any version holds them.
    void AddElementRow(const QString& extraColumns = {}, const QString& extraValues = {})
    {
        // The extra texts are pasted in behind the fixed lists, so each must begin with a comma
        // and both must have the same order and length: ", Value11" goes with ", 0.28". Columns
        // left out get the default the table defines.
        Exec(Connection->Database(),
             QStringLiteral("INSERT INTO BmElement (UUID, ParentUUID, ElementType, LongDesc%1) VALUES (?, ?, 1, 'Aussenwand'%2)")
                 .arg(extraColumns, extraValues),
             {ElementGuid, TModGuid::NullGUID().ToString()});
        Exec(Connection->Database(),
             QStringLiteral("INSERT INTO BmElementReference (UUID, ReferenceFromUUID, ReferenceToUUID) VALUES (?, ?, ?)"),
             {QStringLiteral("{00000000-0000-0000-0000-0000000000F1}"), Rooms[0]->GetUUID().ToString(), ElementGuid});
    }
    /// Runs the element loader over the file into the fixture's container.
    TModelBuildingElement* LoadElement()
    {
        // Refills the list in its fixed order, which is what makes index 7 the element loader. The
        // caption check below notices when a loader added earlier in the list shifts that
        // position.
        Manager->InitLoaderList();
        TModelLoader* loader = Manager->GetLoaders()->Items(7);
        EXPECT_TRUE(loader->Initialize());
        EXPECT_EQ(loader->GetCaption(), QStringLiteral("Bauteile"));
        EXPECT_TRUE(loader->Execute());
        // A GUID that isn't found gives null here, and EXPECT_NE doesn't stop the test, so callers
        // assert the result before using it.
        auto* element = dynamic_cast<TModelBuildingElement*>(Bim.GetBuildingElements()->FindByGUID(TGuid::FromString(ElementGuid)));
        EXPECT_NE(element, nullptr);
        return element;
    }

    // Members are destroyed in reverse order: Manager goes before the containers, the provider and
    // the connection it works with, and the temporary folder goes last.
    QTemporaryDir Dir;
    QString File;
    std::unique_ptr<environment::TDbConnection> Connection;
    std::unique_ptr<TDalADOProvider> Provider;
    TModelProject Project;
    TModelPDM Pdm;
    TModelCIM Cim;
    TModelSIM Sim;
    TModelPIM Pim;
    std::unique_ptr<TDalADOWPManager> Manager; // owns the element data access
    TDalObject* ElementDal = nullptr;
};

TEST_F(ElementRows, InsertedAndSavedValuesReadBackUnchanged)
{
    Open();
    TModelBuildingElement* wall = NewElement();
    TBuildingElementValues& v = wall->Values;
    v.Value8 = 255;
    v.Value9 = -2147483647;
    // The values cover negative numbers, a small exponent, both kinds of quotes, an umlaut and
    // whole numbers outside the 32-bit range, so a wrong column type or badly quoted text would
    // show in the comparison.
    v.Value11 = 0.35;
    v.Value22 = -1.5e-7;
    v.Value26 = 4;
    v.Text27 = QStringLiteral("Kalksandstein 'KS'; \"Altbau\"");
    v.Value28 = 6000000000LL; // beyond 32 bits
    v.Text29 = QStringLiteral("Außenputz");
    v.Value30 = -9000000000LL;
    v.Value45 = 123456.789;
    v.Value48 = 1;
    // A copy, because v refers to the element's own values and would follow a change made by
    // Insert.
    const TBuildingElementValues inserted = v;
    ASSERT_TRUE(wall->Insert());

    // The file holds the whole numbers as integers and the untouched values as the missing marker.
    EXPECT_EQ(Value(QStringLiteral("select Value28 from BmElement")).toLongLong(), 6000000000LL);
    // Only typeof shows the storage class: -9000000000 fits a double exactly, so comparing the
    // number would also pass for a column stored as real.
    EXPECT_EQ(Value(QStringLiteral("select typeof(Value30) from BmElement")).toString(), QStringLiteral("integer"));
    EXPECT_EQ(Value(QStringLiteral("select Value12 from BmElement")).toDouble(), NoValue);
    EXPECT_EQ(Value(QStringLiteral("select Value48 from BmElement")).toInt(), 1);
    EXPECT_TRUE(ReadBack(*wall) == inserted);

    // The second round overwrites a number, empties a text and fills a value left untouched
    // before, so Save has to write cleared values as well as new ones.
    v.Value28 = -1;
    v.Text27.clear();
    v.Value34 = 2.5;
    const TBuildingElementValues saved = v;
    ASSERT_TRUE(wall->Save());
    // Still one row, so Save updated the stored row and didn't add another.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from BmElement")).toInt(), 1);
    const TBuildingElementValues read = ReadBack(*wall);
    EXPECT_TRUE(read == saved);
    EXPECT_EQ(read.Value28, -1);
    EXPECT_EQ(read.Value34, 2.5);
    EXPECT_TRUE(read.Text27.isEmpty());
}

TEST_F(ElementRows, TheElementLoaderGivesAnElementItsStoredValuesAndTheDefaultsOfUnwrittenColumns)
{
    Open();
    // 5000000001 is above 4294967296; cut to 32 bits it would come back as 705032705.
    AddElementRow(QStringLiteral(", Value11, Value26, Text27, Value28, Value48"),
                  QStringLiteral(", 0.28, 3, 'Ziegel', 5000000001, 2"));
    TModelBuildingElement* wall = LoadElement();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetLongDescription(), QStringLiteral("Aussenwand"));
    TBuildingElementValues expected;
    expected.Value11 = 0.28;
    expected.Value26 = 3;
    expected.Text27 = QStringLiteral("Ziegel");
    expected.Value28 = 5000000001LL;
    expected.Value48 = 2;
    EXPECT_TRUE(wall->Values == expected);
    EXPECT_EQ(wall->Values.Value12, NoValue);
    // The defaults differ by column: unwritten Value14 is 0, while Value12 above holds the missing
    // marker.
    EXPECT_EQ(wall->Values.Value14, 0);
}

TEST_F(ElementRows, AFileMadeBeforeTheValueColumnsIsUpgradedAndKeepsItsElementRows)
{
    // The file as the former template made it: BmElement without the value columns, version 1.049.
    {
        // The inner block ends this connection and its query before EqualizeDatabase works on the
        // file.
        auto former = environment::OpenJetDatabase(File, false);
        ASSERT_TRUE(former);
        QStringList added;
        QSqlQuery columns(former->Database());
        // The names are collected first and the columns dropped afterwards, so the table doesn't
        // change while its column list is being read.
        ASSERT_TRUE(columns.exec(QStringLiteral("select name from pragma_table_info('BmElement')")));
        while (columns.next())
            if (const QString name = columns.value(0).toString(); name.startsWith(QLatin1String("Value")) || name.startsWith(QLatin1String("Text")))
                added << name;
        // Pins how many columns the two prefixes match; a value column added to the template
        // changes this number.
        ASSERT_EQ(added.size(), 37);
        for (const QString& name : added)
            Exec(former->Database(), QStringLiteral("alter table BmElement drop column \"%1\"").arg(name));
        // The file and the BmElement table carry separate versions, and both are set back. After
        // the upgrade they differ: 1.052 for the file, 1.050 for the table.
        Exec(former->Database(), QStringLiteral("update KVRSystem set Version = '1.049'"));
        Exec(former->Database(), QStringLiteral("update KVRTABLES set Version = '1.049' where Tabellenname = 'BmElement'"));
        Exec(former->Database(),
             QStringLiteral("insert into BmElement (UUID, ParentUUID, ElementType, LongDesc, InfoDesc) values (?, ?, 1, 'Aussenwand', 'Bestand')"),
             {ElementGuid, TModGuid::NullGUID().ToString()});
        // This row sets only its GUID and type, and no link is made to it; the checks after the
        // upgrade read it by ElementType 3.
        Exec(former->Database(), QStringLiteral("insert into BmElement (UUID, ElementType) values ('{00000000-0000-0000-0000-0000000000E2}', 3)"));
    }

    EXPECT_EQ(environment::EqualizeDatabase(TemplateFile(), File), environment::TEqualizeOutcome::Upgraded);

    Open();
    EXPECT_EQ(Value(QStringLiteral("select Version from KVRSystem")).toString(), QStringLiteral("1.052"));
    EXPECT_EQ(Value(QStringLiteral("select Version from KVRTABLES where Tabellenname = 'BmElement'")).toString(),
              QStringLiteral("1.050"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from BmElement")).toInt(), 2);
    EXPECT_EQ(Value(QStringLiteral("select InfoDesc from BmElement where ElementType = 1")).toString(), QStringLiteral("Bestand"));
    // Kept rows get each new column's own default: 1 for Value26, the missing marker for Value47.
    EXPECT_EQ(Value(QStringLiteral("select Value26 from BmElement where ElementType = 3")).toInt(), 1);
    EXPECT_EQ(Value(QStringLiteral("select Value47 from BmElement where ElementType = 3")).toDouble(), NoValue);

    // The kept row now loads as an element with every value at its default.
    Exec(Connection->Database(),
         QStringLiteral("INSERT INTO BmElementReference (UUID, ReferenceFromUUID, ReferenceToUUID) VALUES (?, ?, ?)"),
         {QStringLiteral("{00000000-0000-0000-0000-0000000000F1}"), Rooms[0]->GetUUID().ToString(), ElementGuid});
    TModelBuildingElement* wall = LoadElement();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetInfoDescription(), QStringLiteral("Bestand"));
    EXPECT_TRUE(wall->Values == TBuildingElementValues{});
}

} // namespace
