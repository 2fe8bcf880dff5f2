/*
 * Moves contact records between the Contacts table and TModelVirContact objects, and looks up
 * towns and climate locations by postcode or name. Number holds the RecordID that ties an object
 * to its row: loading or inserting sets it, and a later save or delete uses it in its WHERE
 * clause. Reading goes by column position, from personColumns into ReadPerson, while writing goes
 * by column name through PersonColumns. Save, Insert and Delete run on the project's connection
 * and hand over to methods that take a connection from the caller. The free functions at the end
 * read place tables and touch no contact.
 */
#include "modVirContact.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "modVirProject.h"

#include "logger.h"

using environment::EDatabaseError;
using environment::lkError;
using environment::lkInfo;
using environment::SafeVarToFloat;
using environment::SafeVarToInt;

namespace calc {

namespace {

// The person columns of a Contacts row, in the order ReadPerson takes them.
const QString personColumns = QStringLiteral(
    "FirstName, LastName, Address, City, Zip, Country, Note, Phone1, Phone2, Category, EMail, HouseNo, Title");
// Also the index of the first column that a query appends after personColumns: the person columns
// take 0 to 12, so an extra column starts at 13. A column added to the list must raise this count
// too.
constexpr int personColumnCount = 13;

QString Text(const QSqlQuery& q, int column)
{
    return q.value(column).toString();
}

} // namespace

TModelVirContact::TModelVirContact(TModelVirProject* project) : TModelVirCore(project)
{
}

// Without a project the result is a default-constructed, invalid connection.
QSqlDatabase TModelVirContact::ProjectDatabase() const
{
    return Project ? Project->Database() : QSqlDatabase();
}

bool TModelVirContact::Delete()
{
    return DeleteFromConnection(ProjectDatabase());
}

bool TModelVirContact::Save(bool)
{
    return SaveToConnection(ProjectDatabase());
}

bool TModelVirContact::Insert()
{
    return AddToAddressBook(ProjectDatabase());
}

// Title gets the form of address "Herrn" instead of being emptied, the same form
// LoadFromConnection brings older rows to.
void TModelVirContact::NewIdentity()
{
    TModelVirCore::NewIdentity();
    for (QString* text : {&FirstName, &LastName, &Address, &City, &Zip, &Country, &Note, &Phone1, &Phone2, &EMail,
                          &HouseNo, &Company, &PathCompanyLogo})
        text->clear();
    Category = ccNone;
    LogoAusrichtung = 0;
    Title = QStringLiteral("Herrn");
}

bool TModelVirContact::LoadByRecordId(int recordId)
{
    LoadFromConnection(ProjectDatabase(), recordId);
    return true;
}

// Reads the person columns and the row's GUID, which stands at index 13. "Herr" becomes "Herrn" in
// memory; the row keeps its old text until the contact is saved. A failing SELECT raises
// EDatabaseError to the caller.
void TModelVirContact::LoadFromConnection(const QSqlDatabase& db, int recordId)
{
    QSqlQuery q = ExecSql(db,
                          QStringLiteral("select ") + personColumns +
                              QStringLiteral(", UUID from Contacts where RecordId = :RecordID"),
                          {{"RecordID", recordId}});
    if (!q.next()) {
        CalcLog(2, lkError, QStringLiteral("Contagt %1 does not exist").arg(recordId));
    } else {
        ReadPerson(q);
        if (Title == QLatin1String("Herr"))
            Title = QStringLiteral("Herrn");
        const QString uuid = Text(q, personColumnCount).trimmed();
        // Ends the SELECT before the UPDATE below runs on the same table and connection, since an
        // open read can block a write in some databases.
        q.finish();
        if (!uuid.isEmpty()) {
            SetGuid(TModGuid::StringToGuidOrNull(uuid));
        } else {
            // Rows from older files carry no GUID: give them one, and store it so it stays.
            const TGuid guid = TGuid::NewGuid();
            // A failure to store is logged and not passed on, so the contact stays usable with the
            // new GUID. The row then still has none, and the next load makes a different one.
            try {
                ExecSql(db, QStringLiteral("UPDATE Contacts SET UUID=:UUID WHERE RecordID=:RecordID"),
                        {{"UUID", SqlGuid(guid)}, {"RecordID", recordId}});
            } catch (const EDatabaseError& e) {
                CalcLog(2, lkError, QStringLiteral("SaveCompany failed, sqlStr = ") + SqlFailureText(e));
            }
            SetGuid(guid);
        }
    }
    // Set for a missing row as well; the other fields then keep what they held before.
    Number = recordId;
}

// Takes the company columns from indexes 13, 14 and 15, behind the person columns. Unlike
// LoadFromConnection it reads no GUID and leaves the title as stored.
void TModelVirContact::LoadCompanyAddress(const QSqlDatabase& db, int recordId)
{
    QSqlQuery q = ExecSql(db,
                          QStringLiteral("select ") + personColumns +
                              QStringLiteral(", Company, PathCompanyLogo, LogoAusrichtung from Contacts "
                                             "where RecordId = :RecordID"),
                          {{"RecordID", recordId}});
    if (!q.next()) {
        CalcLog(2, lkError, QStringLiteral("Contagt %1 does not exist").arg(recordId));
    } else {
        ReadPerson(q);
        Company = Text(q, personColumnCount);
        PathCompanyLogo = Text(q, personColumnCount + 1);
        LogoAusrichtung = SafeVarToInt(q.value(personColumnCount + 2));
    }
    Number = recordId;
    CalcLog(3, lkInfo, QStringLiteral("Load CompanyAdresse"));
}

// The indexes must follow the order of personColumns, and the query must already stand on a row.
// Inserting a column in the middle of that list shifts the numbers after it here.
void TModelVirContact::ReadPerson(const QSqlQuery& q)
{
    FirstName = Text(q, 0);
    LastName = Text(q, 1);
    Address = Text(q, 2);
    City = Text(q, 3);
    Zip = Text(q, 4);
    Country = Text(q, 5);
    Note = Text(q, 6);
    Phone1 = Text(q, 7);
    Phone2 = Text(q, 8);
    Category = SafeVarToInt(q.value(9));
    EMail = Text(q, 10);
    HouseNo = Text(q, 11);
    Title = Text(q, 12);
}

// Pairs column names with values, so the order is free here. The same set serves the update, the
// company update and the insert; the GUID is left out, so an update leaves the stored UUID alone.
TSqlColumns TModelVirContact::PersonColumns() const
{
    return {{"FirstName", FirstName}, {"LastName", LastName}, {"Address", Address}, {"City", City},
            {"Zip", Zip},             {"Country", Country},   {"Note", Note},       {"Phone1", Phone1},
            {"Phone2", Phone2},       {"Category", Category}, {"EMail", EMail},     {"HouseNo", HouseNo},
            {"Title", Title}};
}

bool TModelVirContact::SaveToConnection(const QSqlDatabase& db)
{
    return UpdatePerson(db, Number);
}

// Number moves to recordId before the update and stays there if it fails, so a later save or
// delete addresses that row.
bool TModelVirContact::UpdatePerson(const QSqlDatabase& db, int recordId)
{
    Number = recordId;
    return TryUpdateRow("ApplyContactInto", db, "Contacts", PersonColumns(), {"RecordID", recordId},
                        TSqlKeywords::Upper);
}

// Writes the person columns plus company name and logo path to the row in Number. The logo
// alignment is not among them; SaveLogoAlignment writes it.
bool TModelVirContact::SaveCompanyAddress(const QSqlDatabase& db)
{
    TSqlColumns columns = PersonColumns();
    columns.push_back({"Company", Company});
    columns.push_back({"PathCompanyLogo", PathCompanyLogo});
    return TryUpdateRow("SaveCompany", db, "Contacts", columns, {"RecordID", Number}, TSqlKeywords::Upper);
}

// Stores the object's own GUID with the new row, then sets Number to the highest RecordID so that
// Save and Delete address that row. A failure in either statement is logged, reported and answered
// with false.
bool TModelVirContact::AddToAddressBook(const QSqlDatabase& db)
{
    try {
        InsertRow(db, "Contacts", PersonColumns(), {"UUID", SqlGuid(GetGuid())}, TSqlKeywords::Upper);
        Number = SafeVarToInt(ScalarSql(db, QStringLiteral("Select MAX(RecordID) From Contacts")));
        return true;
    } catch (const EDatabaseError& e) {
        CalcLog(3, lkInfo, QStringLiteral("TFormContacts.AddNewContact failed: ") + SqlFailureText(e));
        ReportWriteFailure();
        return false;
    }
}

// False means the statement failed. A Number that matches no row still gives true, because
// deleting nothing is no SQL error.
bool TModelVirContact::DeleteFromConnection(const QSqlDatabase& db)
{
    try {
        ExecSql(db, QStringLiteral("DELETE FROM Contacts WHERE RecordID = :RecordID"), {{"RecordID", Number}});
        return true;
    } catch (const EDatabaseError&) {
        return false;
    }
}

// Goes through the rows of category 2 and keeps the last id, so with several rows the last one
// returned counts. Answers 0 when there is none. A failing statement raises EDatabaseError, which
// both callers here catch.
int TModelVirContact::FindOwnCompanyId(const QSqlDatabase& db)
{
    QSqlQuery q = ExecSql(db, QStringLiteral("select RecordID from Contacts WHERE Category = 2"));
    int id = 0;
    while (q.next())
        id = SafeVarToInt(q.value(0));
    return id;
}

// Reads the own company's row, not the one in Number, and keeps the value in LogoAusrichtung.
// Without a value or on a failure it answers 0 and leaves the field unchanged.
int TModelVirContact::GetLogoAlignment(const QSqlDatabase& db)
{
    try {
        const QVariant v = ScalarSql(db, QStringLiteral("SELECT LogoAusrichtung FROM Contacts WHERE RecordID=:RecordID"),
                                     {{"RecordID", FindOwnCompanyId(db)}});
        if (!v.isValid())
            return 0;
        LogoAusrichtung = SafeVarToInt(v);
        return LogoAusrichtung;
    } catch (const EDatabaseError&) {
        CalcLog(3, lkInfo, QStringLiteral("Load LogoPath failed"));
        return 0;
    }
}

// The path is left as the caller passed it when the row is missing or the statement fails, so a
// preset value acts as the default.
void TModelVirContact::GetLogoPath(int recordId, const QSqlDatabase& db, QString& path)
{
    try {
        QSqlQuery q = ExecSql(db, QStringLiteral("SELECT PathCompanyLogo FROM Contacts WHERE RecordID=:RecordID"),
                              {{"RecordID", recordId}});
        if (q.next())
            path = q.value(0).toString();
    } catch (const EDatabaseError&) {
        CalcLog(3, lkInfo, QStringLiteral("Load LogoPath failed"));
    }
}

// Writes to the row FindOwnCompanyId names and leaves the object's LogoAusrichtung alone. True
// says that the statement ran, not that a row was changed: with no category 2 row it looks for
// RecordID 0.
bool TModelVirContact::SaveLogoAlignment(int value, const QSqlDatabase& db)
{
    try {
        ExecSql(db, QStringLiteral("UPDATE Contacts SET LogoAusrichtung=:Value WHERE RecordID=:RecordID"),
                {{"Value", value}, {"RecordID", FindOwnCompanyId(db)}});
        return true;
    } catch (const EDatabaseError&) {
        CalcLog(3, lkInfo, QStringLiteral("SaveLogoAus failed"));
        return false;
    }
}

void TModelVirContact::AssignContact(const TModelVirContact& source)
{
    Assign(source);
    FirstName = source.FirstName;
    LastName = source.LastName;
    Address = source.Address;
    City = source.City;
    Zip = source.Zip;
    Country = source.Country;
    Note = source.Note;
    Phone1 = source.Phone1;
    Phone2 = source.Phone2;
    Category = source.Category;
    EMail = source.EMail;
    HouseNo = source.HouseNo;
    Company = source.Company;
    Title = source.Title;
}

// Appends the contacts of category 1, sorted by last and first name, without clearing the list,
// which owns them. A null list loads nothing. A failing statement raises EDatabaseError and leaves
// the contacts appended so far.
void TModelVirContact::LoadAllContacts(TModelVirProject* project, std::vector<std::unique_ptr<TModelVirContact>>* list,
                                       const QSqlDatabase& userDb)
{
    CalcLog(3, lkInfo, QStringLiteral("LoadAllContacts"));
    if (!list)
        return;
    QSqlQuery q = ExecSql(userDb, QStringLiteral("select RecordID from Contacts WHERE Category = 1 "
                                                 "order by LastName, FirstName"));
    // The ids are read to the end first because LoadFromConnection may write a missing GUID into
    // Contacts, which should not happen while this query is still stepping through that table.
    std::vector<int> ids;
    while (q.next())
        ids.push_back(SafeVarToInt(q.value(0)));
    for (int id : ids) {
        auto contact = std::make_unique<TModelVirContact>(project);
        contact->LoadFromConnection(userDb, id);
        list->push_back(std::move(contact));
    }
}

// Counterpart of XmlNameToCategory; the names in both must match. Other categories give an empty
// name, which reads back as ccNone.
void TModelVirContact::CategoryToXmlName(QString& name) const
{
    switch (Category) {
    case ccPerson: name = QStringLiteral("responsible"); break;
    case ccOwnCompany: name = QStringLiteral("realEstate"); break;
    case ccBuilding: name = QStringLiteral("building"); break;
    default: name.clear(); break;
    }
}

// Ignores surrounding blanks but not case: " building " is recognised, "Building" gives ccNone.
int TModelVirContact::XmlNameToCategory(const QString& name)
{
    const QString n = name.trimmed();
    if (n == QLatin1String("responsible"))
        return ccPerson;
    if (n == QLatin1String("realEstate"))
        return ccOwnCompany;
    if (n == QLatin1String("building"))
        return ccBuilding;
    return ccNone;
}

// With several matches the last row wins; with none, city keeps the caller's value.
void GetCityByZip(int zip, const QString& country, QString& city, const QSqlDatabase& baseDb)
{
    const QString sql = QStringLiteral("SELECT DISTINCT ID, Ort FROM PLZ WHERE PLZ = :PLZ AND Land = :Land");
    CalcLog(3, lkInfo, QStringLiteral("GetCityByZIP: ") + sql);
    QSqlQuery q = ExecSql(baseDb, sql, {{"PLZ", zip}, {"Land", country}});
    while (q.next())
        city = q.value(1).toString();
}

// Tries the postcode as given, then padded to five digits, then the town name, and stops at the
// first hit. When nothing matches, locationName is empty while the id and both temperatures keep
// the caller's values.
void GetKlimaCityByZIPorCity(int zip, const QString& city, const QString& country, int& locationId,
                             QString& locationName, double& designTemperature, double& meanTemperature,
                             const QSqlDatabase& baseDb)
{
    locationName.clear();
    // Runs one lookup and copies its first row to the output parameters; false means no row, so
    // the next try may follow. Both statements name their placeholders Value and Land, which lets
    // them share the binding.
    auto take = [&](const QString& sql, const QString& value) {
        CalcLog(3, lkInfo, QStringLiteral("GetKlimaCityByZIPorCity: ") + sql);
        QSqlQuery q = ExecSql(baseDb, sql, {{"Value", value}, {"Land", country}});
        if (!q.next())
            return false;
        locationId = SafeVarToInt(q.value(0));
        locationName = q.value(1).toString();
        designTemperature = SafeVarToFloat(q.value(2));
        meanTemperature = SafeVarToFloat(q.value(3));
        return true;
    };
    const QString byZip =
        QStringLiteral("SELECT ID, Ort, ATemp, MTemp FROM Orte12831 WHERE PLZ = :Value AND Land = :Land");
    // Postcodes are stored as text; those with a leading zero are also tried in their five-digit form.
    if (take(byZip, QString::number(zip)))
        return;
    // For example 1067 is first looked up as "1067" and then as "01067". From 10000 on padding
    // would change nothing, so the second lookup is skipped.
    if (zip >= 0 && zip < 10000 && take(byZip, QStringLiteral("%1").arg(zip, 5, 10, QLatin1Char('0'))))
        return;
    if (!city.trimmed().isEmpty())
        take(QStringLiteral("SELECT ID, Ort, ATemp, MTemp FROM Orte12831 WHERE Ort = :Value AND Land = :Land"), city);
}

// Appends the places whose postcode or name starts with the search text, sorted by name; an empty
// country searches all of them. Errors are not raised but returned, and after success the returned
// QSqlError is not valid.
QSqlError ListClimateLocations(const QString& search, const QString& country, std::vector<TClimateLocation>& locations,
                               const QSqlDatabase& baseDb)
{
    bool isNumber = false;
    const int number = search.toInt(&isNumber);
    // The number merely decides which column is searched; the pattern uses the text as typed, so
    // "01" looks for postcodes starting with "01", not "1". "0" and an empty text go to the name
    // search, where the empty one becomes "%" and matches any name.
    const bool byZip = !search.isEmpty() && isNumber && number > 0;
    QString escaped = search;
    // Makes typed wildcards count as plain characters: "a_b" becomes "a\_b". The backslash has to
    // be replaced first, or the ones added for % and _ would be doubled and lose their effect.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
    QString sql = QStringLiteral("SELECT ID, Ort, PLZ, ATemp, MTemp FROM Orte12831 WHERE MTemp IS NOT NULL");
    if (!country.isEmpty())
        sql += QStringLiteral(" AND Land = :Land");
    sql += byZip ? QStringLiteral(" AND PLZ LIKE :Search ESCAPE '\\'") : QStringLiteral(" AND Ort LIKE :Search ESCAPE '\\'");
    sql += QStringLiteral(" ORDER BY Ort");
    QSqlQuery q(baseDb);
    if (q.prepare(sql)) {
        // Must use the same test as the one that added the Land condition, so that the bound
        // values match the placeholders in the statement.
        if (!country.isEmpty())
            q.bindValue(QStringLiteral(":Land"), country);
        q.bindValue(QStringLiteral(":Search"), escaped + QLatin1Char('%'));
        if (q.exec()) {
            while (q.next()) {
                TClimateLocation l;
                l.Id = q.value(0).toInt();
                l.Name = q.value(1).toString();
                l.Zip = q.value(2).toString();
                l.DesignTemperature = q.value(3).toDouble();
                l.MeanTemperature = q.value(4).toDouble();
                locations.push_back(l);
            }
        }
    }
    return q.lastError();
}

} // namespace calc
