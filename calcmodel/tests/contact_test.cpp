/*
 * Checks how a contact is read, inserted, updated and deleted in the Contacts table of a project
 * database, and how climate data and city names are looked up in a separate base database. Where
 * the stored form of a row matters, a test writes it with plain SQL and then loads it through the
 * contact class. Output arguments are preset to a recognisable value before many calls, so a test
 * can tell whether a lookup wrote to them. Failed database calls are observed through return
 * values and the log.
 */
#include "CalcTestSupport.h"

#include "modVirContact.h"

using namespace calc;

namespace {

// Each test gets a new project and its own connection to the base database. The fixture owns that
// connection, while Project is a plain pointer that is not released here.
class CalcContact : public calctest::TCalcFixture
{
protected:
    void SetUp() override
    {
        TCalcFixture::SetUp();
        Project = NewProject();
        BaseData = environment::OpenJetDatabase(calctest::ProgrammdatenDir() + QStringLiteral("/RUZorov.mdb"), true);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use a
        // null BaseData.
        ASSERT_TRUE(BaseData);
    }
    void TearDown() override
    {
        // Without the reset the connection would stay open until the fixture object is destroyed,
        // which is after the base class has torn down.
        BaseData.reset();
        TCalcFixture::TearDown();
    }

    // Bypasses the contact class, so title and UUID are stored exactly as given. Returns the new
    // row's id, which the tests use as the contact number.
    int InsertRow(const QString& title, const QString& uuid, int category = 1)
    {
        QSqlQuery q(Project->Database());
        q.prepare(QStringLiteral("insert into Contacts (Title, LastName, Category, UUID) values (?, 'Name', ?, ?)"));
        q.addBindValue(title);
        q.addBindValue(category);
        // Only a null QString is stored as SQL null; an empty but non-null text would be stored as
        // an empty text.
        q.addBindValue(uuid.isNull() ? QVariant() : QVariant(uuid));
        // The ASSERT macros return without a value and so cannot be used in a function returning
        // int; a failed insert is reported and the helper carries on.
        EXPECT_TRUE(q.exec());
        return q.lastInsertId().toInt();
    }

    TModelVirProject* Project = nullptr;
    std::unique_ptr<environment::TDbConnection> BaseData;
};

TEST_F(CalcContact, TitleHerrIsReadAsHerrn)
{
    // Only the exact text "Herr" is changed on loading; "herr" in lower case comes back as it was
    // stored.
    struct TCase
    {
        const char* Stored;
        const char* Loaded;
    } cases[] = {{"Herr", "Herrn"}, {"Frau", "Frau"}, {"Herrn", "Herrn"}, {"herr", "herr"}};
    for (const TCase& c : cases) {
        const int id = InsertRow(QLatin1String(c.Stored), TGuid::NewGuid().ToString());
        TModelVirContact contact(Project);
        contact.LoadFromConnection(Project->Database(), id);
        EXPECT_EQ(contact.Title, QLatin1String(c.Loaded));
        EXPECT_EQ(contact.Number, id);
    }
}

TEST_F(CalcContact, RowWithoutGuidGetsOneThatIsStored)
{
    const int id = InsertRow(QStringLiteral("Frau"), QString());
    TModelVirContact first(Project);
    first.LoadFromConnection(Project->Database(), id);
    EXPECT_TRUE(first.GetGuid().IsAssigned());
    // The second object knows nothing of the first, so the GUIDs can only agree if the first load
    // wrote the new one back to the row.
    TModelVirContact second(Project);
    second.LoadFromConnection(Project->Database(), id);
    EXPECT_EQ(second.GetGuid(), first.GetGuid());
}

TEST_F(CalcContact, MissingRowLeavesFieldsAndSetsNumber)
{
    TModelVirContact contact(Project);
    // Preset to show that a load without a row does not clear the fields, although Number still
    // takes the requested id.
    contact.LastName = QStringLiteral("bleibt");
    contact.LoadFromConnection(Project->Database(), 4711);
    EXPECT_EQ(contact.LastName, QStringLiteral("bleibt"));
    EXPECT_EQ(contact.Number, 4711);
    // The message is matched as it is logged, spelling included.
    EXPECT_TRUE(LogContains(QStringLiteral("Contagt 4711 does not exist")));
}

TEST_F(CalcContact, InsertedContactIsUpdatedBySave)
{
    TModelVirContact contact(Project);
    contact.NewIdentity();
    contact.LastName = QStringLiteral("Schmidt");
    // The insert has to come first: it gives the contact the Number under which the row is saved,
    // loaded and deleted below.
    ASSERT_TRUE(contact.AddToAddressBook(Project->Database()));
    contact.City = QStringLiteral("Köln");
    // The apostrophe would end a text literal if the value were pasted into the statement, so it
    // must come back unchanged.
    contact.Note = QStringLiteral("it's [noted]");
    ASSERT_TRUE(contact.SaveToConnection(Project->Database()));

    TModelVirContact back(Project);
    back.LoadFromConnection(Project->Database(), contact.Number);
    EXPECT_EQ(back.LastName, QStringLiteral("Schmidt"));
    EXPECT_EQ(back.City, QStringLiteral("Köln"));
    EXPECT_EQ(back.Note, QStringLiteral("it's [noted]"));
    EXPECT_EQ(back.GetGuid(), contact.GetGuid());
    EXPECT_TRUE(back.DeleteFromConnection(Project->Database()));
    // Counts the rows by the project's file name and not through the contact, so a delete that
    // merely reports success would show.
    EXPECT_EQ(ReadBack(Project->GetFileName(), QStringLiteral("select count(*) from Contacts where RecordID = %1").arg(contact.Number)).toInt(), 0);
}

TEST_F(CalcContact, FailedUpdateLogsTheStatementWithoutPersonalData)
{
    TModelVirContact contact(Project);
    contact.LastName = QStringLiteral("Geheimname");
    contact.EMail = QStringLiteral("geheim@example.org");
    // Without the table the update must fail, which brings its statement into the log.
    Exec(Project->Database(), QStringLiteral("drop table Contacts"));
    EXPECT_FALSE(contact.UpdatePerson(Project->Database(), 1));
    EXPECT_TRUE(LogContains(QStringLiteral("ApplyContactInto failed, sqlStr = UPDATE Contacts SET")));
    // The placeholder name may be logged, the value bound to it may not.
    EXPECT_TRUE(LogContains(QStringLiteral(":LastName")));
    EXPECT_FALSE(LogContains(QStringLiteral("Geheimname")));
    EXPECT_FALSE(LogContains(QStringLiteral("geheim@example.org")));
    // The insert fails for the same reason and has to keep the name out of the log as well.
    EXPECT_FALSE(contact.AddToAddressBook(Project->Database()));
    EXPECT_FALSE(LogContains(QStringLiteral("Geheimname")));
}

TEST_F(CalcContact, OwnCompanyLogoAndCategories)
{
    // Two rows have category 2; the one inserted later is taken as the own company.
    InsertRow(QStringLiteral("Herrn"), QStringLiteral("{00000000-0000-0000-0000-0000000000A1}"), 2);
    const int last = InsertRow(QStringLiteral("Herrn"), QStringLiteral("{00000000-0000-0000-0000-0000000000A2}"), 2);
    EXPECT_EQ(TModelVirContact::FindOwnCompanyId(Project->Database()), last);
    ASSERT_TRUE(TModelVirContact::SaveLogoAlignment(2, Project->Database()));
    TModelVirContact company(Project);
    // This object has not loaded any row, so the alignment comes from the database and not from a
    // field.
    EXPECT_EQ(company.GetLogoAlignment(Project->Database()), 2);
    company.LoadCompanyAddress(Project->Database(), last);
    company.Company = QStringLiteral("Heizung & Co");
    company.PathCompanyLogo = QStringLiteral("/logo.png");
    ASSERT_TRUE(company.SaveCompanyAddress(Project->Database()));
    QString path = QStringLiteral("unverändert");
    TModelVirContact::GetLogoPath(last, Project->Database(), path);
    EXPECT_EQ(path, QStringLiteral("/logo.png"));
    // Preset again: an id without a row must leave the caller's path untouched, whereas the call
    // above replaced it.
    path = QStringLiteral("unverändert");
    TModelVirContact::GetLogoPath(9999, Project->Database(), path);
    EXPECT_EQ(path, QStringLiteral("unverändert"));

    struct TCase
    {
        int Category;
        const char* Name;
    } cases[] = {{1, "responsible"}, {2, "realEstate"}, {3, "building"}, {0, ""}, {7, ""}};
    for (const TCase& c : cases) {
        TModelVirContact contact(Project);
        contact.Category = c.Category;
        // The preset "x" shows that an unknown category such as 0 or 7 clears the name instead of
        // leaving it.
        QString name = QStringLiteral("x");
        contact.CategoryToXmlName(name);
        EXPECT_EQ(name, QLatin1String(c.Name));
    }
    // Blanks around the name are ignored, but case counts, and an unknown name gives 0.
    EXPECT_EQ(TModelVirContact::XmlNameToCategory(QStringLiteral(" building ")), 3);
    EXPECT_EQ(TModelVirContact::XmlNameToCategory(QStringLiteral("Building")), 0);
}

TEST_F(CalcContact, ClimateLocationByPostcodeOrCity)
{
    // The city counts only when the postcode finds nothing: 99999 has no match, so "München"
    // decides, and a city of blanks is the same as none.
    struct TCase
    {
        int Zip;
        const char* City;
        const char* Expected;
        double Design;
    } cases[] = {
        {1067, "", "Dresden", -14},       // stored with its leading zero
        {10115, "", "Berlin", -14},
        {99999, "München", "München", -16},
        {99999, "  ", "", 0},
        {99999, "", "", 0},
    };
    for (const TCase& c : cases) {
        // When nothing is found the name is emptied, so "alt" must be gone, while id is still -1.
        int id = -1;
        QString name = QStringLiteral("alt");
        double design = 0.0, mean = 0.0;
        GetKlimaCityByZIPorCity(c.Zip, QString::fromUtf8(c.City), QStringLiteral("D"), id, name, design, mean,
                                BaseData->Database());
        EXPECT_EQ(name, QString::fromUtf8(c.Expected)) << c.Zip;
        EXPECT_EQ(design, c.Design) << c.Zip;
        if (name.isEmpty())
            EXPECT_EQ(id, -1);
        else
            EXPECT_GT(mean, 0.0);
    }
    int id = 0;
    QString name;
    // Starting from 1.0 instead of 0.0 shows that a failed lookup leaves the temperature as it
    // was. The postcode is the one that found Dresden above; only the country differs.
    double design = 1.0, mean = 1.0;
    GetKlimaCityByZIPorCity(1067, QString(), QStringLiteral("A"), id, name, design, mean, BaseData->Database());
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(design, 1.0);
}

TEST_F(CalcContact, CityOfAPostcode)
{
    QString city = QStringLiteral("alt");
    GetCityByZip(1067, QStringLiteral("DE"), city, BaseData->Database());
    EXPECT_EQ(city, QStringLiteral("Dresden"));
    // No city has this postcode, and the name from the call before stays; the climate lookup would
    // have emptied it.
    GetCityByZip(12, QStringLiteral("DE"), city, BaseData->Database());
    EXPECT_EQ(city, QStringLiteral("Dresden"));
}

} // namespace

namespace {

TEST_F(CalcContact, AddressBookListsPersonsByName)
{
    // Inserted out of alphabetical order, so the order checked below must come from the loading.
    for (const char* name : {"Zander", "Albers", "Meier"}) {
        QSqlQuery q(Project->Database());
        q.prepare(QStringLiteral("insert into Contacts (LastName, Category, UUID) values (?, 1, ?)"));
        q.addBindValue(QLatin1String(name));
        q.addBindValue(TGuid::NewGuid().ToString());
        ASSERT_TRUE(q.exec());
    }
    // A row of category 2 must not appear in the list, which is why three entries are expected and
    // not four.
    InsertRow(QStringLiteral("Herrn"), TGuid::NewGuid().ToString(), 2);
    std::vector<std::unique_ptr<TModelVirContact>> list;
    TModelVirContact::LoadAllContacts(Project, &list, Project->Database());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->LastName, QStringLiteral("Albers"));
    EXPECT_EQ(list[2]->LastName, QStringLiteral("Zander"));
    // A null list is accepted; the call only has to return.
    TModelVirContact::LoadAllContacts(Project, nullptr, Project->Database());

    TModelVirContact copy(Project);
    // The logo path and the GUID are not taken over by AssignContact: the copy keeps its own path
    // and does not share the identity of its source.
    copy.PathCompanyLogo = QStringLiteral("/own.png");
    list[1]->Company = QStringLiteral("Firma");
    copy.AssignContact(*list[1]);
    EXPECT_EQ(copy.LastName, QStringLiteral("Meier"));
    EXPECT_EQ(copy.Company, QStringLiteral("Firma"));
    EXPECT_EQ(copy.PathCompanyLogo, QStringLiteral("/own.png"));
    EXPECT_NE(copy.GetGuid(), list[1]->GetGuid());
}

} // namespace
