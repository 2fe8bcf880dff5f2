#pragma once

#include "CalcSql.h"
#include "modVirCore.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;

namespace calc {

class TXmlReadDocument;
class TXmlReadElement;

// Contact categories.
enum : int { ccNone = 0, ccPerson = 1, ccOwnCompany = 2, ccBuilding = 3 };

// One address row of table Contacts, in the project file or in the user database.
// The record number (Number) is the row's RecordID.
class TModelVirContact : public TModelVirCore
{
public:
    explicit TModelVirContact(TModelVirProject* project);

    bool Delete() override;
    void SaveChildren() override {}
    [[nodiscard]] bool Save(bool markBuilding) override;
    [[nodiscard]] bool Insert() override;
    void NewIdentity() override;

    bool LoadByRecordId(int recordId);
    void LoadFromConnection(const QSqlDatabase& db, int recordId);
    void LoadCompanyAddress(const QSqlDatabase& db, int recordId);
    bool SaveToConnection(const QSqlDatabase& db);
    bool UpdatePerson(const QSqlDatabase& db, int recordId);
    bool SaveCompanyAddress(const QSqlDatabase& db);
    bool AddToAddressBook(const QSqlDatabase& db);
    bool DeleteFromConnection(const QSqlDatabase& db);
    static int FindOwnCompanyId(const QSqlDatabase& db);
    int GetLogoAlignment(const QSqlDatabase& db);
    static void GetLogoPath(int recordId, const QSqlDatabase& db, QString& path);
    static bool SaveLogoAlignment(int value, const QSqlDatabase& db);
    void AssignContact(const TModelVirContact& source);
    // The address book's persons of the user database, as new contacts of project.
    static void LoadAllContacts(TModelVirProject* project, std::vector<std::unique_ptr<TModelVirContact>>* list,
                                const QSqlDatabase& userDb);

    // Project XML: the "address" element.
    void ExportXml(QDomDocument& doc, QDomElement& parent) const;
    void ImportXml(const TXmlReadElement& element, const QString& exporter);
    void CategoryToXmlName(QString& name) const;
    static int XmlNameToCategory(const QString& name);

    QString Title = QStringLiteral("Herrn");
    QString FirstName;
    QString LastName;
    QString Address;
    QString City;
    QString Zip;
    QString Country;
    QString Note;
    QString Phone1;
    QString Phone2;
    int Category = ccNone;
    QString EMail;
    QString HouseNo;
    QString Company;
    QString PathCompanyLogo;
    int LogoAusrichtung = 0;

private:
    QSqlDatabase ProjectDatabase() const;
    // The person columns shared by the loads, the insert and the updates.
    void ReadPerson(const QSqlQuery& q);
    TSqlColumns PersonColumns() const;
};

// The city of a postcode from table PLZ of the base data; City stays unchanged without a row.
void GetCityByZip(int zip, const QString& country, QString& city, const QSqlDatabase& baseDb);

// The climate location of a postcode, else of a city name, from table Orte12831 of the base data.
// LocationName is emptied first; the other outputs are written only when a location is found.
void GetKlimaCityByZIPorCity(int zip, const QString& city, const QString& country, int& locationId,
                             QString& locationName, double& designTemperature, double& meanTemperature,
                             const QSqlDatabase& baseDb);

// One climate location of table Orte12831 of the base data.
struct TClimateLocation {
    int Id = 0;
    QString Name;
    QString Zip;
    double DesignTemperature = 0;
    double MeanTemperature = 0;
};

// The climate locations that have a mean temperature, ordered by name: those whose postcode starts
// with search when it is a positive number, else those whose name starts with it (a quote or a
// wildcard in it is searched for as it stands); of the country when one is given. Answers the
// error of a read that failed; the locations read until then stay.
QSqlError ListClimateLocations(const QString& search, const QString& country, std::vector<TClimateLocation>& locations,
                               const QSqlDatabase& baseDb);

} // namespace calc
