#pragma once

// The planner's project file inside the open project: a building-media record whose BLOB holds the
// planner's own XML file. The adapter binds one record to the files of a planner run and to the
// starter; the invoker prepares one run of the window's planner command.

#include "PlanerStarter.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

class QWidget;

namespace core {
class TDalADOProvider;
class TModelLoader;
}
namespace domain {
class TModelBIM;
class TModelBuildingMedia;
}
namespace projectdb {
class TDalADOBuildingMedia;
}

namespace companion {

// A planner run that cannot go on: no record, a record of another kind, no planner file.
class EADOError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* PlannerCalcRule = "DIN12831";
inline constexpr const char* GroundCalcRule = "DIN4108_18599";

// The planner's program file: the setting "Programm" of section "Pelvaro" in "QN.ini", else the
// file "Pelvaro" in the planner's installation folder.
QString PlannerProgramPath();
// The switches after the link's own: "-resultCalcRule" and the rule, then "-ground15" when the rule
// is exactly GroundCalcRule and the ground flag is set.
QStringList PlannerSwitches(const QString& calcRule, bool ground);
// The name the planner files of a project take: the file-name part of Name without its
// extension; empty when nothing usable is left.
QString PlannerBaseName(const QString& name);

// The planner's record among the building media: the first XML file of the 3D building planner;
// null when there is none. Records of other kinds are never taken over.
domain::TModelBuildingMedia* FindPlannerRecord(domain::TModelBIM* bim);
// A new record with a new GUID in the container's list (which owns it), bound to the data access;
// not yet in the project file.
domain::TModelBuildingMedia* NewBuildingMedia(domain::TModelBIM* bim, projectdb::TDalADOBuildingMedia* dal);
// Reads every building-media record of the project into the container, then initialises the
// data access.
bool LoadBuildingMediaInto(domain::TModelBIM* bim, core::TDalADOProvider* provider,
                           projectdb::TDalADOBuildingMedia* dal);

class TModelPlanerAdapter {
public:
    // Sets the media's types to an XML file of the 3D building planner.
    TModelPlanerAdapter(domain::TModelBuildingMedia* media, bool ground, const QString& calcRule,
                        const QString& programPath, bool deleteMdb, bool deletePlannerFiles, bool stored);
    ~TModelPlanerAdapter();

    // MediaLink + MediaName + ".xml", ".kvrxml", ".mdb".
    QString GetFileName() const;
    QString GetResultFileName() const;
    QString GetMdbFileName() const;
    // The database file when it exists, else empty.
    QString GetExistingMdbFileName() const;
    void DeleteMdbFile() const;
    void DeletePlannerFile() const;
    void DeleteResultFile() const;

    // The planner file into the record's BLOB; false without a record of the building-media kind
    // or without the file, and after a run whose planner file was not written out whole.
    bool StoreMediaFile();
    // The record's BLOB into the planner file (or into Target); false without a record of the
    // building-media kind or when nothing could be written. With RequireContent an empty BLOB
    // writes nothing and answers false; Target is then left as it was. Reason gets why a write
    // failed, in words (its cause).
    bool LoadMediaFile(const QString& target = QString(), bool requireContent = false, QString* reason = nullptr);
    // Updates the record when it is stored, else inserts it. Raises EADOError "dal fehlt!"
    // without a record or data access.
    void SaveMediaRecord();

    // Writes the planner file (the BLOB, or an empty file for a new record) and runs the planner
    // with it; returns when the planner has ended. Does nothing when the program file does not
    // exist. A stored BLOB that cannot be written out whole raises EADOError with a message for
    // the user; StoreMediaFile then stores nothing.
    void RunPlanner(const QStringList& moduleIds, const QString& userId, QWidget* parentForm);
    // Deletes the files the flags name and frees the starter.
    void Cleanup();

    domain::TModelBuildingMedia* Media() const { return FMedia; }
    bool Stored() const { return FStored; }

private:
    projectdb::TDalADOBuildingMedia* Dal() const;

    domain::TModelBuildingMedia* FMedia;
    bool FGround;
    QString FCalcRule;
    QString FProgramPath;
    bool FDeleteMdb;
    bool FDeletePlannerFiles;
    bool FStored;
    bool FRunStarted = false; // RunPlanner was called
    bool FHandedOver = false; // and the planner file was written out whole
    std::unique_ptr<TStartPlanerAppl> FStarter;
};

class TPlanerInvoker {
public:
    // Media and Bim may be null: the invoker then finds or makes the record in a container of its
    // own.
    TPlanerInvoker(const QString& projectFileName, bool ground, const QString& calcRule, const QString& workFolder,
                   const QSqlDatabase& connection, domain::TModelBuildingMedia* media = nullptr,
                   domain::TModelBIM* bim = nullptr);
    ~TPlanerInvoker();

    // Reads every building-media record of the project.
    bool LoadBuildingMedia();
    // The first record, when it is the planner's XML file, becomes the planner media.
    bool FindPlannerMedia();
    void SetDeletePlannerFilesAfterRun(bool value) { FDeletePlannerFiles = value; }
    void SetDeleteMdbAfterRun(bool value) { FDeleteMdb = value; }
    // Finds or makes the record, points it at the work folder and saves it; creates the adapter.
    bool Prepare();
    void Run(QWidget* parentForm);
    bool StoreMediaFile();
    QString GetMdbFileName() const;
    void Finish();
    void FreeModel();

    TModelPlanerAdapter* Adapter() const { return FAdapter.get(); }
    domain::TModelBuildingMedia* PlannerMedia() const { return FMedia; }
    domain::TModelBIM* Bim() const { return FBim; }

    // What the planner is told in its modules and login commands.
    static QStringList ModuleIds();
    static QString UserId();

private:
    QString FProjectFileName;
    bool FGround;
    QString FCalcRule;
    QString FWorkFolder;
    bool FDeletePlannerFiles = false;
    bool FDeleteMdb = false;
    std::unique_ptr<core::TDalADOProvider> FProvider;
    std::unique_ptr<projectdb::TDalADOBuildingMedia> FDal;
    std::unique_ptr<domain::TModelBIM> FOwnBim;
    domain::TModelBIM* FBim = nullptr;
    domain::TModelBuildingMedia* FMedia = nullptr;
    std::unique_ptr<TModelPlanerAdapter> FAdapter;
};

} // namespace companion
