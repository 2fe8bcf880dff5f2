/*
 * Copies the bytes of a media entry between the BLOB of its database row and a file, in either
 * direction. LoadMediaFile turns a base name into a path through WorkFile, which builds on
 * WorkFolder, and then lets the provider's helper write that file; SaveMediaFile reads from
 * whatever path it is given. Both find the row by the model's UUID and the names in FBlob. The
 * work folder setting is one static shared by all instances.
 */
#include "MediaTable.h"

#include "modException.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace catalogdb {

namespace {

// A function-local static is built on first use. It starts empty, and WorkFolder reads empty as
// the default folder.
QString& WorkFolderSetting()
{
    static QString folder;
    return folder;
}

} // namespace

TDalADOMediaTable::TDalADOMediaTable(core::TDalProvider* provider, const TTableDescription& table, TMediaBlob blob)
    : TDalADOCatalogTable(provider, table)
    , FBlob(blob)
{}

QString TDalADOMediaTable::WorkFolder()
{
    QString folder = WorkFolderSetting();
    if (folder.isEmpty())
        folder = QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath(QStringLiteral("Medien"));
    // The owner-only permissions are set just after creation; a folder that already exists keeps
    // its own.
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return folder;
}

void TDalADOMediaTable::SetWorkFolder(const QString& folder)
{
    WorkFolderSetting() = folder;
}

QString TDalADOMediaTable::WorkFile(const QString& baseName)
{
    // Only a plain name: no folder part, no way up, nothing the stored texts could steer.
    if (baseName.isEmpty() || baseName == QLatin1String(".") || baseName == QLatin1String("..")
        || baseName.contains(QLatin1Char('/')) || baseName.contains(QLatin1Char('\\')) || baseName.contains(QChar(0)))
        return QString();
    // With the default folder, "plan.png" gives ".../Medien/plan.png", while "a/plan.png" and ".."
    // have already left with an empty string.
    return QDir(WorkFolder()).filePath(baseName);
}

void TDalADOMediaTable::RequireParent(core::TModelCore& model)
{
    if (!model.HasParent())
        throw core::EModelParentException(QStringLiteral("Model.Parent = nil"));
}

bool TDalADOMediaTable::LoadMediaFile(core::TModelCore* model, const QString& baseName)
{
    TDalObject::Save(model);
    CheckClass(model);
    // The name is settled before the database is asked, so a refused name leaves both row and disk
    // untouched.
    const QString file = WorkFile(baseName);
    if (file.isEmpty())
        return false;
    // A link left in the work folder would send the bytes elsewhere: it goes first.
    if (QFileInfo(file).isSymLink())
        QFile::remove(file);
    return core::TDalADOProviderHelperClass::LoadFileFromDatabase(Connection(), FBlob.Table, FBlob.KeyField,
                                                                  core::TDalADOProvider::GUIDToParam(model->GetUUID()),
                                                                  FBlob.BlobField, file);
}

bool TDalADOMediaTable::SaveMediaFile(core::TModelCore* model, const QString& fileName)
{
    TDalObject::Load(model);
    CheckClass(model);
    return core::TDalADOProviderHelperClass::SaveFileToDatabase(Connection(), FBlob.Table, FBlob.KeyField,
                                                                core::TDalADOProvider::GUIDToParam(model->GetUUID()),
                                                                FBlob.BlobField, fileName);
}

} // namespace catalogdb
