/*
 * Carries a planner project file between a building-media record and the work folder, and runs the
 * planner program on it. TPlanerInvoker owns the data access and, if none was lent, the container;
 * its Prepare turns a found or new record into a TModelPlanerAdapter, to which the later calls are
 * passed on. The adapter derives its file names from the record's link and name, so these must be
 * set before a run. The working order is LoadBuildingMedia, FindPlannerMedia, Prepare, Run,
 * StoreMediaFile, Finish. Finish comes last because it may delete the very file that
 * StoreMediaFile reads.
 */
#include "PlanerAdapter.h"

#include "dalADOBuildingMedia.h"
#include "dalADOProvider.h"
#include "modBIM.h"
#include "modLoader.h"

#include "ApplData.h"
#include "FileUtils.h"
#include "FileWriting.h"
#include "GlobalQN.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace companion {

using domain::TModelBuildingMedia;

namespace {

constexpr int MediaTypeXml = 11;

void RemoveFile(const QString& fileName)
{
    const QFileInfo info(fileName);
    // exists() follows a link and is false when the link's target is gone, so isSymLink() is asked
    // as well and a dangling link is removed too.
    if (!fileName.isEmpty() && (info.exists() || info.isSymLink()))
        QFile::remove(fileName); // a file that stays is no reason to stop
}

} // namespace

QString PlannerProgramPath()
{
    QString path;
    environment::SharedIniReadString(QStringLiteral("Pelvaro"), QStringLiteral("Programm"),
                                     environment::Path().PlannerProgramDir + QStringLiteral("Pelvaro"), path,
                                     environment::QNIniPath());
    return path;
}

QStringList PlannerSwitches(const QString& calcRule, bool ground)
{
    // Switch and value are separate entries because each becomes one program argument.
    // GroundCalcRule with the flag set gives three entries, ending in -ground15; with DIN12831 the
    // flag has no effect.
    QStringList switches = {QStringLiteral("-resultCalcRule"), calcRule};
    if (ground && calcRule == QLatin1String(GroundCalcRule))
        switches << QStringLiteral("-ground15");
    return switches;
}

QString PlannerBaseName(const QString& name)
{
    // Only the name counts: a stored description must not steer the files out of the work folder.
    QString base = QFileInfo(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    // The cut is at the last dot: "C:\Plans\House.v2.prj" gives "House.v2", and ".xml" leaves
    // nothing.
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    // A lone dot is what ".." leaves after the cut. Blanks are trimmed only for this test; a
    // usable name keeps its own.
    if (base.trimmed().isEmpty() || base == QLatin1String("."))
        return {};
    return base;
}

TModelBuildingMedia* FindPlannerRecord(domain::TModelBIM* bim)
{
    if (!bim)
        return nullptr;
    domain::TModelBuildingMediaList* list = bim->GetBuildingMedia();
    for (int i = 0; i < list->Count(); ++i) {
        TModelBuildingMedia* media = list->GetItem(i);
        // The adapter's constructor sets this same pair of types, so a record it has handled
        // matches here.
        if (media->GetMediaType()->GetID() == MediaTypeXml
            && media->GetBuildingMediaType()->GetType() == domain::bmt3DBuildingDesigner)
            return media;
    }
    return nullptr;
}

TModelBuildingMedia* NewBuildingMedia(domain::TModelBIM* bim, projectdb::TDalADOBuildingMedia* dal)
{
    auto media = std::make_unique<TModelBuildingMedia>(bim, bim);
    media->Reinitialize();
    // The adapter reaches the data access only through the record; without this binding
    // SaveMediaRecord would raise.
    media->SetDAL(dal);
    media->InsertObject();
    return media.release(); // the container's list owns it now
}

bool LoadBuildingMediaInto(domain::TModelBIM* bim, core::TDalADOProvider* provider,
                           projectdb::TDalADOBuildingMedia* dal)
{
    if (!bim || !dal)
        return false;
    {
        // The loader lives only in this block, so it is gone before the data access is
        // initialised.
        std::unique_ptr<core::TModelLoader> loader = projectdb::CreateBuildingMediaLoader(bim, provider, dal);
        loader->Initialize();
        loader->Execute();
        loader->Finish();
    }
    return dal->Initialize();
}

// --- TModelPlanerAdapter ----------------------------------------------------------------------

TModelPlanerAdapter::TModelPlanerAdapter(TModelBuildingMedia* media, bool ground, const QString& calcRule,
                                         const QString& programPath, bool deleteMdb, bool deletePlannerFiles,
                                         bool stored)
    : FMedia(media), FGround(ground), FCalcRule(calcRule), FProgramPath(programPath), FDeleteMdb(deleteMdb),
      FDeletePlannerFiles(deletePlannerFiles), FStored(stored)
{
    // A null record is accepted here: the file names then come out empty, and SaveMediaRecord and
    // RunPlanner raise.
    if (FMedia) {
        FMedia->GetMediaType()->SetID(MediaTypeXml);
        FMedia->GetBuildingMediaType()->SetType(domain::bmt3DBuildingDesigner);
    }
}

TModelPlanerAdapter::~TModelPlanerAdapter() = default;

QString TModelPlanerAdapter::GetFileName() const
{
    // Link and name are joined as they are, so the link must end in a slash: "C:/Work/" and
    // "House" give "C:/Work/House.xml". The name is built anew on each call and follows changes to
    // the record.
    return FMedia ? FMedia->GetMediaLink() + FMedia->GetMediaName() + QStringLiteral(".xml") : QString();
}

QString TModelPlanerAdapter::GetResultFileName() const
{
    return FMedia ? FMedia->GetMediaLink() + FMedia->GetMediaName() + QStringLiteral(".kvrxml") : QString();
}

QString TModelPlanerAdapter::GetMdbFileName() const
{
    return FMedia ? FMedia->GetMediaLink() + FMedia->GetMediaName() + QStringLiteral(".mdb") : QString();
}

QString TModelPlanerAdapter::GetExistingMdbFileName() const
{
    const QString file = GetMdbFileName();
    return !file.isEmpty() && QFileInfo::exists(file) ? file : QString();
}

void TModelPlanerAdapter::DeleteMdbFile() const
{
    RemoveFile(GetMdbFileName());
}

void TModelPlanerAdapter::DeletePlannerFile() const
{
    RemoveFile(GetFileName());
}

void TModelPlanerAdapter::DeleteResultFile() const
{
    RemoveFile(GetResultFileName());
}

projectdb::TDalADOBuildingMedia* TModelPlanerAdapter::Dal() const
{
    // Null also when the record's data access is of another class, which RunPlanner reports
    // separately.
    return FMedia ? dynamic_cast<projectdb::TDalADOBuildingMedia*>(FMedia->GetDAL()) : nullptr;
}

// Works without a run too, as the import needs: FRunStarted is then false and only the file itself
// has to exist.
bool TModelPlanerAdapter::StoreMediaFile()
{
    projectdb::TDalADOBuildingMedia* dal = Dal();
    const QString file = GetFileName();
    if (!dal || !QFileInfo(file).isFile())
        return false;
    // After a run, only a file that was handed to the planner whole goes back into the record.
    if (FRunStarted && !FHandedOver)
        return false;
    return dal->SaveMediaFile(FMedia, file);
}

bool TModelPlanerAdapter::LoadMediaFile(const QString& target, bool requireContent, QString* reason)
{
    projectdb::TDalADOBuildingMedia* dal = Dal();
    const QString file = target.isEmpty() ? GetFileName() : target;
    if (!dal || file.isEmpty())
        return false;
    // The data access writes only into its private folder; the file is moved on from there.
    const QString baseName = QStringLiteral("Planer_") + FMedia->GetUUID().ToString().mid(1, 36) + QStringLiteral(".xml");
    const QString workFile = projectdb::TDalADOBuildingMedia::WorkFile(baseName);
    if (!dal->LoadMediaFile(FMedia, baseName))
        return false;
    QByteArray bytes;
    {
        QFile work(workFile);
        // The size is compared with the bytes read, so a read that stops early counts as a failure
        // and not as a shorter plan.
        const qint64 size = QFileInfo(workFile).size();
        if (!work.open(QIODevice::ReadOnly) || (bytes = work.readAll()).size() != size) {
            QFile::remove(workFile);
            return false;
        }
    }
    // The content is in memory now, so the returns below leave no copy in the private folder.
    QFile::remove(workFile);
    // Tested before the target is touched. A planner run accepts an empty BLOB, since a new record
    // starts with an empty file as well.
    if (requireContent && bytes.isEmpty())
        return false;
    // The planner file is the stored one whole or the call fails: read back and compared.
    // A link at the name goes, so that it is not written through; a file stays until the new one
    // is whole and takes its place, so a failed write (a full disk) keeps it.
    if (QFileInfo(file).isSymLink())
        RemoveFile(file);
    QString cause;
    if (!environment::WriteWholeFile(file, bytes, &cause)) {
        environment::Log().Write(1, environment::lkError, cause);
        // Reason is filled only here; the other false returns, a failed comparison included, leave
        // it as it was, so the caller starts with an empty text.
        if (reason)
            *reason = cause;
        return false;
    }
    QFile written(file);
    return written.open(QIODevice::ReadOnly) && written.readAll() == bytes;
}

void TModelPlanerAdapter::SaveMediaRecord()
{
    if (!FMedia || !FMedia->GetDAL())
        throw EADOError("dal fehlt!");
    // FStored is fixed at construction: an adapter made for a new record inserts on each call, so
    // it is to be saved once.
    if (FStored)
        FMedia->Save();
    else
        FMedia->Insert();
}

void TModelPlanerAdapter::RunPlanner(const QStringList& moduleIds, const QString& userId, QWidget* parentForm)
{
    const QStringList switches = PlannerSwitches(FCalcRule, FGround);
    // Set before the checks, so that an exception below leaves FRunStarted true and FHandedOver
    // false, the pair on which StoreMediaFile refuses.
    FRunStarted = true;
    FHandedOver = false;
    FStarter = std::make_unique<TStartPlanerAppl>();
    if (!FMedia || !FMedia->GetDAL())
        throw EADOError("Media oder DAL nicht gesetzt!");
    if (!Dal())
        throw EADOError("Inkompatibler DAL!");
    const QString file = GetFileName();
    FHandedOver = false;
    // A stored plan that cannot be written out whole is never replaced by an empty file: the
    // planner would start empty and the empty file would be stored over the plan afterwards.
    if (FStored) {
        if (!LoadMediaFile())
            throw EADOError("Die gespeicherte Planerdatei konnte nicht bereitgestellt werden. Der Planer wird "
                            "nicht gestartet; der gespeicherte Plan bleibt unverändert.");
    } else if (!environment::WriteWholeFile(file, QByteArray())) {
        throw EADOError("Datei nicht vorhanden!");
    }
    if (!QFileInfo(file).isFile())
        throw EADOError("Datei nicht vorhanden!");
    // Stays set even if the planner does not start: the file then still equals the stored plan, or
    // is the new record's empty one, so storing it loses nothing.
    FHandedOver = true;
    if (QFileInfo(FProgramPath).isFile()) {
        // Blocks until the planner has ended. The result is not needed, as the starter reports a
        // failed start to the user itself.
        FStarter->Run(FProgramPath, file, switches, moduleIds, userId, parentForm);
    } else {
        // No run: the user is told where the planner was looked for, as the log is.
        environment::Log().Write(2, environment::lkWarning,
                                 QStringLiteral("Raumplaner nicht gefunden: \"") + FProgramPath + QLatin1Char('"'));
        environment::ShowErrorBox(QStringLiteral("Programm konnte nicht gefunden werden: %1").arg(FProgramPath));
    }
}

void TModelPlanerAdapter::Cleanup()
{
    // With both flags false, as in export and import, only the starter is freed.
    if (FDeleteMdb)
        DeleteMdbFile();
    if (FDeletePlannerFiles) {
        DeletePlannerFile();
        DeleteResultFile();
    }
    FStarter.reset();
}

// --- TPlanerInvoker ---------------------------------------------------------------------------

TPlanerInvoker::TPlanerInvoker(const QString& projectFileName, bool ground, const QString& calcRule,
                               const QString& workFolder, const QSqlDatabase& connection, TModelBuildingMedia* media,
                               domain::TModelBIM* bim)
    : FProjectFileName(projectFileName), FGround(ground), FCalcRule(calcRule), FWorkFolder(environment::WithSlash(workFolder)),
      FMedia(media)
{
    FProvider = core::TDalADOProvider::CreateWithConnection(connection);
    FProvider->SetConnected(true);
    // The data access gets a raw pointer to the provider, so FreeModel frees it before the
    // provider.
    FDal = std::make_unique<projectdb::TDalADOBuildingMedia>(FProvider.get());
    if (bim) {
        // A lent container is only pointed to; FOwnBim stays empty and FreeModel just forgets the
        // pointer.
        FBim = bim;
    } else {
        FOwnBim = std::make_unique<domain::TModelBIM>();
        FBim = FOwnBim.get();
    }
}

TPlanerInvoker::~TPlanerInvoker()
{
    // There is no Cleanup here: without an earlier Finish the delete flags remove nothing.
    FAdapter.reset();
    FreeModel();
}

bool TPlanerInvoker::LoadBuildingMedia()
{
    return LoadBuildingMediaInto(FBim, FProvider.get(), FDal.get());
}

bool TPlanerInvoker::FindPlannerMedia()
{
    // A record given to the constructor or found earlier is kept. Prepare does not search itself,
    // so without this call it makes a new record even if the project has one.
    if (!FMedia)
        FMedia = FindPlannerRecord(FBim);
    return FMedia != nullptr;
}

bool TPlanerInvoker::Prepare()
{
    // Dropped first, so that a false answer leaves no adapter and Run and StoreMediaFile do
    // nothing.
    FAdapter.reset();
    if (!FProvider || !FProvider->GetConnected() || !FBim)
        return false;
    // Must be read before NewBuildingMedia fills FMedia; later a new record would look stored and
    // be updated instead of inserted.
    const bool stored = FMedia != nullptr;
    QString name = PlannerBaseName(FProjectFileName);
    if (FMedia) {
        // The record keeps the name of the project file it was made for.
        if (const QString kept = PlannerBaseName(FMedia->GetLongDescription()); !kept.isEmpty())
            name = kept;
    } else {
        FMedia = NewBuildingMedia(FBim, FDal.get());
        // The next Prepare takes the name from here: a record made for "House.prj" keeps "House"
        // after the project file becomes "Villa.prj".
        FMedia->SetLongDescription(FProjectFileName);
    }
    if (name.isEmpty())
        name = QStringLiteral("Planer");
    // Set on every run, because an export leaves its own folder and name in the record.
    // FWorkFolder already ends in the slash the file names need.
    FMedia->SetMediaLink(FWorkFolder);
    FMedia->SetMediaName(name);
    // The delete flags are copied into the adapter, so their setters count only before Prepare.
    FAdapter = std::make_unique<TModelPlanerAdapter>(FMedia, FGround, FCalcRule, PlannerProgramPath(), FDeleteMdb,
                                                     FDeletePlannerFiles, stored);
    FAdapter->SaveMediaRecord();
    return true;
}

void TPlanerInvoker::Run(QWidget* parentForm)
{
    // An EADOError passes through to the caller; the adapter stays, so Finish can still clean up.
    if (FAdapter)
        FAdapter->RunPlanner(ModuleIds(), UserId(), parentForm);
}

bool TPlanerInvoker::StoreMediaFile()
{
    return FAdapter && FAdapter->StoreMediaFile();
}

QString TPlanerInvoker::GetMdbFileName() const
{
    return FAdapter ? FAdapter->GetExistingMdbFileName() : QString();
}

void TPlanerInvoker::Finish()
{
    // A second call does nothing. FMedia is kept, so a later Prepare updates the same record.
    if (FAdapter) {
        FAdapter->Cleanup();
        FAdapter.reset();
    }
}

void TPlanerInvoker::FreeModel()
{
    // Users go before what they point to: the adapter before the record, the container before the
    // data access. Afterwards LoadBuildingMedia and Prepare answer false.
    FAdapter.reset();
    FMedia = nullptr;
    FOwnBim.reset();
    FBim = nullptr;
    FDal.reset();
    FProvider.reset(); // a borrowed connection stays open
}

QStringList TPlanerInvoker::ModuleIds()
{
    // The link writes one module element for each entry of this list.
    return {QStringLiteral("Virelto")};
}

QString TPlanerInvoker::UserId()
{
    return QStringLiteral("Virelto");
}

} // namespace companion
