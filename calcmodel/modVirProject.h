#pragma once

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "modVirBauteilKatType.h"
#include "modVirContact.h"
#include "modVirCore.h"

#include "ADOHelper.h"
#include "FileCompanions.h"
#include "modTIM.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;

namespace catalog {
class TModelCatalogPumpDimension;
}

namespace calc {

class TXmlReadDocument;
class TXmlReadElement;

class TModelVirBuilding;
class TModelVirCircuit;
class TModelVirPlant;
class TModelVirRoom;
class TModelVirRadiator;
class TModelVirSanierung;

// The open project: its file, its own data (table Projekt), and every model object of the file in six
// owning lists. Every edit is written through at once by the object that was edited.
class TModelVirProject : public TModelVirCore
{
public:
    explicit TModelVirProject(const QString& fileName);
    ~TModelVirProject() override;

    // Connects to the file, refuses foreign and newer files, upgrades older ones. Mark: the file's
    // in-use mark, where it was taken before (a new file is marked when it takes its name).
    void OpenDatabase(std::unique_ptr<environment::TInUseMark> mark = {});
    bool LoadObjectTree();
    bool LoadProjectData();
    void CloseDatabase();
    // Save As: the project goes over to a copy of its file that holds its rows. The connection moves
    // to the copy (closed as when the project is let go, opened with its checks); the loaded objects
    // stay, as the copy holds exactly their rows. False when the copy cannot be opened. Mark: the
    // copy's in-use mark, taken when it took its name.
    bool SwitchToCopy(const QString& fileName, std::unique_ptr<environment::TInUseMark> mark = {});
    static bool BackupFile(const QString& path);
    // "2026. 3. 3_ 9UHR 5_Haus.virelto": the name of a backup taken at that time (blank-padded fields).
    static QString BackupFileName(const QDateTime& time, const QString& path);

    const QString& GetFileName() const { return FFileName; }
    // Tells this project object from every other of the process, also from one made later at the
    // same address: a page that shows a project's data keeps it only for the same serial.
    quint64 Serial() const { return FSerial; }
    bool IsOpen() const { return FConnection != nullptr; }
    environment::TDbConnection* Connection() const { return FConnection.get(); }
    // The project file's connection; an invalid handle when the file is not open.
    QSqlDatabase Database() const;

    void SetDesignOutdoorTemperature(double value);
    void SetAnnualMeanTemperature(double value);
    double DesignOutdoorTemperature() const { return FDesignOutdoorTemperature; }
    double AnnualMeanTemperature() const { return FAnnualMeanTemperature; }
    bool IsProjectVersionAtLeast(const QString& version) const;
    void ApplySimpleEntryDefaults();
    void DeriveLoadsFromRadiators();

    TModelVirBuilding* FindBuilding(const TGuid& guid) const;
    TModelVirCircuit* FindCircuit(const TGuid& guid) const;
    TModelVirPlant* FindPlant(const TGuid& guid) const;
    TModelVirRoom* FindRoom(const TGuid& guid) const;
    TModelVirRadiator* FindRadiator(const TGuid& guid) const;
    TModelVirSanierung* FindRenovationPreset(const TGuid& guid) const;

    bool Delete() override { return true; }
    void SaveChildren() override;
    [[nodiscard]] bool Save(bool markBuilding) override;
    [[nodiscard]] bool Insert() override;
    // The project and its row take another GUID (Save finds the row by the GUID it holds). Raises
    // EDatabaseError when the row cannot be written.
    void ChangeStoredGuid(const TGuid& guid);
    unsigned char Check() override;
    void NewIdentity() override;

    // Project XML: the identity numbers of the export, the project element and the owner's address.
    void ExportXml(QDomDocument& doc, QDomElement& projectElement);
    void ImportXml(const TXmlReadDocument& doc, const TXmlReadElement& projectElement, const QString& exporter);

    TModelVirCoreList Buildings{true, false};
    TModelVirCoreList Circuits{true, true};
    TModelVirCoreList Plants{true, false};
    TModelVirCoreList Rooms{true, true};
    TModelVirCoreList Radiators{true, true};
    TModelVirCoreList RenovationPresets{true, false};

    // The one way to make an object of the calculation model that belongs to this project: the
    // project's list of its kind owns it from the start (the constructor joins it) and frees it with
    // the project, or when it is removed from that list. The answer is for use, never for delete.
    template <class T> T* NewOwned() { return new T(this); }

    TModelVirContact& Owner() { return *FOwner; }
    const TModelVirContact& Owner() const { return *FOwner; }

    QString ProgramVersion;
    int ClimateLocationId = 0;
    QString ClimateLocation;
    QString Clerk;
    double LastChange = 0.0; // day number, whole seconds
    bool SimpleEntry = false;
    int PowerFactor = 100;
    // The project's building-element catalogue, filled by the element data module.
    TBauteilKatList ElementCatalogue;
    // The project's product catalogue: the catalogue and user pumps read when the project opens.
    catalog::TModelTIM* Catalogue() const { return FCatalogue.get(); }
    // The two connections to the generator product catalogue ("ProduktKatalog.mdb" in the program-data
    // folder, read-only). Empty until the renovation assistant points them at it; a missing file
    // leaves them empty.
    std::unique_ptr<environment::TDbConnection> CatalogueConnection;
    std::unique_ptr<environment::TDbConnection> CatalogueConnection2;
    void ConnectProductCatalogue();
    // The pumps of Catalogue() that the pump choice lists, made on its first use and dropped when the
    // user pumps are read again, so that showing a circuit never walks the catalogue.
    std::vector<catalog::TModelCatalogPumpDimension*> PumpChoiceList;
    bool PumpChoiceListMade = false;

private:
    // Columns of the project's row, shared by Insert and Save.
    TSqlColumns RowColumns() const;
    void RefuseFile(const QString& logLine, const QString& message);
    void LoadJoinedObjects(TProgressScope& progress);

    QString FFileName;
    // Held while the file is open, so that every other window's look sees it in use; it goes after
    // the connection has closed.
    std::unique_ptr<environment::TInUseMark> FInUse;
    quint64 FSerial;
    std::unique_ptr<environment::TDbConnection> FConnection;
    std::unique_ptr<TModelVirContact> FOwner;
    double FDesignOutdoorTemperature = 0.0;
    double FAnnualMeanTemperature = 0.0;
    std::unique_ptr<catalog::TModelTIM> FCatalogue = std::make_unique<catalog::TModelTIM>();
};

// The open project; nullptr when none is open.
TModelVirProject* CurrentProject();
// True while the open project holds the object in one of its lists. A page keeps the object it
// showed across commands that may delete it (a tree delete, a variant made afresh, the project
// closed): it asks here before it reads the object, and only the address is compared, so a freed
// object is never read.
bool CurrentProjectHolds(const TModelVirCore* object);
// The same, and the object is still the one that carried guid when it was kept: a gone object's
// memory may hold an object made later, which the address alone takes for the one kept.
bool CurrentProjectHolds(const TModelVirCore* object, const TGuid& guid);
// The same for a page that noted the object's project when it showed the object: a page of the open
// project asks the open project (it may be closed and freed since), a page given a project of its
// own asks that project.
bool ShownObjectHeld(const TModelVirProject* project, bool projectWasOpen, const TModelVirCore* object,
                     const TGuid& guid);
// Frees the open project (closing it first when still connected) and makes project the open one.
void SetCurrentProject(std::unique_ptr<TModelVirProject> project);

QString UniqueProjectFileName(const QString& name);
// Copies the project template to FreeName, a name no file has, as a new file of the user's; zero
// when done, else the errno (environment::CopyToNewFile).
int CopyTemplateTo(const QString& freeName);
// Closes and frees the open project, creates the file from the template and opens it as CurrentProject.
// False (the user has been told) when the file could not be created, opened or written; the caller
// then reopens the project that was open before.
bool CreateProjectFile(const QString& path);

} // namespace calc
