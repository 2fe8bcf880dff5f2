#pragma once

// The shipped example house as users fill it in: every contact field long (umlauts and ß, a house
// number "127a-129b", a city with its district), a file name of 70 characters, building, circuit,
// room and radiator names of 60, 40 rooms, and the own company of the address book as long. The
// printouts' words read back from their PDFs are checked as a reader would look at them.

#include "ExampleHouseSupport.h"

#include "BuildingCopy.h"
#include "ConfirmationForm.h"

#include "../../environment/tests/tempdb.h"

#include <QSqlError>
#include <QSqlQuery>

namespace realtexts {

using exhouse::TPdfWord;

/// The typed texts: each word of them must be printed somewhere in the printouts that show it.
struct TTyped {
    QString FileName = QStringLiteral("Sanierung Einfamilienhaus Großkötter-Weißenfels Mühlenweg 127a-129b 2026");
    QString OwnerTitle = QStringLiteral("Frau");
    QString OwnerFirst = QStringLiteral("Hannelore-Friederike Luise");
    QString OwnerLast = QStringLiteral("von Großkötter-Weißenfels");
    QString OwnerStreet = QStringLiteral("Oberer Mühlenweg am alten Ausgangsdeich hinter der Schleuse");
    QString OwnerNumber = QStringLiteral("127a-129b");
    QString OwnerZip = QStringLiteral("02828");
    QString OwnerCity = QStringLiteral("Görlitz-Weinhübel (Landkreis Görlitz)");
    QString OwnerMail = QStringLiteral("hannelore.grosskoetter@weissenfels-mail.de");
    QString OwnerPhone = QStringLiteral("+49 3581 4711-0815 / 0172 9876543");
    QString SiteStreet = QStringLiteral("Mühlenweg an der Alten Schäferei");
    QString SiteNumber = QStringLiteral("1147b");
    QString SiteZip = QStringLiteral("02827");
    QString SiteCity = QStringLiteral("Görlitz-Königshufen (Landkreis Görlitz)");
    QString Company = QStringLiteral("Heizungsbau Weißenfels-Großkötter GmbH");
    QString CompanyLast = QStringLiteral("Müller-Lüdenscheidt");
    QString CompanyStreet = QStringLiteral("Oberer Mühlenweg am alten Ausgangsdeich");
    QString CompanyNumber = QStringLiteral("127a-129b");
    QString CompanyCity = QStringLiteral("Reichenbach/O.L. (Landkreis Görlitz)");
    QString BuildingName = QStringLiteral("Einfamilienhaus mit Anbau und Wintergarten Mühlenweg Nordseite");
    QString CircuitName = QStringLiteral("Heizkreis Erdgeschoss und Obergeschoss mit Fußbodenanschluss");
    QString RoomName = QStringLiteral("Großes Wohn- und Esszimmer mit Wintergarten Südseite und Kaminecke");
    QString RadiatorName = QStringLiteral("Flachheizkörper Typ 22 Bauhöhe 600 Baulänge 1800 Südfenster");
};

class RealTextsPrint : public exhouse::ExampleHousePrint
{
protected:
    void SetUp() override
    {
        ExampleHousePrint::SetUp();
        if (HasFatalFailure())
            return;
        Example->Name = Typed.FileName;
        calc::TModelVirContact& owner = Example->Owner();
        owner.Title = Typed.OwnerTitle;
        owner.FirstName = Typed.OwnerFirst;
        owner.LastName = Typed.OwnerLast;
        owner.Address = Typed.OwnerStreet;
        owner.HouseNo = Typed.OwnerNumber;
        owner.Zip = Typed.OwnerZip;
        owner.City = Typed.OwnerCity;
        owner.EMail = Typed.OwnerMail;
        owner.Phone1 = Typed.OwnerPhone;
        owner.Phone2 = Typed.OwnerPhone;
        if (calc::TModelVirContact* site = House->Address()) {
            site->Address = Typed.SiteStreet;
            site->HouseNo = Typed.SiteNumber;
            site->Zip = Typed.SiteZip;
            site->City = Typed.SiteCity;
        }
        House->Name = Typed.BuildingName;
        UseCompany();
        ASSERT_FALSE(HasFatalFailure());
        // Rooms copied as the user copies them, up to 40; the first circuit, its first room and
        // radiator with the long names.
        auto* circuit = House->Circuits().Item<calc::TModelVirCircuit>(0);
        circuit->Name = Typed.CircuitName;
        auto* first = circuit->Rooms().Item<calc::TModelVirRoom>(0);
        first->Name = Typed.RoomName;
        if (first->Radiators().Count() > 0)
            first->Radiators().Item<calc::TModelVirRadiator>(0)->Name = Typed.RadiatorName;
        int rooms = 0;
        for (calc::TModelVirCore* c : House->Circuits())
            rooms += static_cast<calc::TModelVirCircuit*>(c)->Rooms().Count();
        for (int i = 0; rooms < 40; ++i, ++rooms) {
            calc::TModelVirRoom* copy = calc::CopyRoomInto(*circuit->Rooms().Item<calc::TModelVirRoom>(i % 3), *circuit);
            ASSERT_TRUE(copy);
            copy->Name = QStringLiteral("%1 %2").arg(copy->Name.left(50)).arg(i + 1);
        }
        calc::TCalcContext context;
        calc::TCalcDriver driver(context);
        ASSERT_EQ(driver.CalcBuilding(*House), calc::TCalcOutcome::Done);
    }

    void TearDown() override
    {
        printouts::SetOwnCompanyConnection(QString());
        FCompany.reset();
        ExampleHousePrint::TearDown();
    }

    /// The own company of the address book, as long as the owner.
    void UseCompany()
    {
        const QString file = Temp.filePath(QStringLiteral("user.db"));
        testdb::CreateDatabase(file, {QStringLiteral(
            "CREATE TABLE Contacts (RecordID INTEGER PRIMARY KEY, FirstName TEXT, LastName TEXT, Address TEXT, City TEXT, "
            "Zip TEXT, Country TEXT, Note TEXT, Phone1 TEXT, Phone2 TEXT, Category INTEGER, EMail TEXT, HouseNo TEXT, "
            "Title TEXT, Company TEXT, PathCompanyLogo TEXT, LogoAusrichtung INTEGER, UUID TEXT)")});
        FCompany = environment::OpenJetDatabase(file, false);
        ASSERT_TRUE(FCompany);
        QSqlQuery q(FCompany->Database());
        q.prepare(QStringLiteral("INSERT INTO Contacts (RecordID, Title, FirstName, LastName, Address, City, Zip, Phone1, "
                                 "Category, EMail, HouseNo, Company) VALUES (7, 'Herr', 'Karl-Heinz', :l, :a, :c, '02894', "
                                 "'+49 35828 123456-789', 2, 'kontakt@heizungsbau-weissenfels.example', :n, :co)"));
        q.bindValue(QStringLiteral(":l"), Typed.CompanyLast);
        q.bindValue(QStringLiteral(":a"), Typed.CompanyStreet);
        q.bindValue(QStringLiteral(":c"), Typed.CompanyCity);
        q.bindValue(QStringLiteral(":n"), Typed.CompanyNumber);
        q.bindValue(QStringLiteral(":co"), Typed.Company);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        printouts::SetOwnCompanyConnection(FCompany->ConnectionName());
    }

    TTyped Typed;

private:
    std::unique_ptr<environment::TDbConnection> FCompany;
};

} // namespace realtexts
