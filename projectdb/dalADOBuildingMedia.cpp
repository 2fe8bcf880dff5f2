#include "dalADOBuildingMedia.h"

#include "ProjectTables.h"
#include "dalADOProvider.h"
#include "modException.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

namespace projectdb {

using namespace domain;
using core::TModelCore;

namespace {

QString& WorkFolderSetting()
{
    static QString folder;
    return folder;
}

bool RunStatement(const QSqlDatabase& connection, const QString& sql, const QVariantList& values, QString* error)
{
    QSqlQuery query(connection);
    if (!query.prepare(sql)) {
        *error = query.lastError().text();
        return false;
    }
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}

QVariant GuidParam(const core::TGuid& guid)
{
    return core::TDalADOProvider::GUIDToParam(guid);
}

} // namespace

TDalADOBuildingMedia::TDalADOBuildingMedia(core::TDalProvider* provider)
    : TDalADOCatalogTable(provider, TProjectTables::BuildingMedia())
{}

TModelBuildingMedia& TDalADOBuildingMedia::Media(TModelCore* model, bool needsParent) const
{
    auto* media = dynamic_cast<TModelBuildingMedia*>(model);
    if (!media)
        throw core::EDalCoreCastException(typeid(*this), model ? typeid(*model) : typeid(void), typeid(TModelBuildingMedia));
    if (needsParent && !media->HasParent())
        throw core::EModelParentException(QStringLiteral("Model.Parent = nil"));
    return *media;
}

bool TDalADOBuildingMedia::Load(TModelCore* model)
{
    Media(model, false);
    return TDalADOCatalogTable::Load(model);
}

bool TDalADOBuildingMedia::Delete(TModelCore* model)
{
    TModelBuildingMedia& media = Media(model, true);
    QSqlDatabase connection = Connection();
    const bool own = connection.transaction();
    bool ok = TDalADOCatalogTable::Delete(model);
    QString error;
    if (ok && !RunStatement(connection, QStringLiteral("DELETE FROM \"BmMediaReference\" WHERE \"MediaUUID\" = ?"),
                            {GuidParam(media.GetUUID())}, &error)) {
        GetReports()->Add(error, 1, 12);
        ok = false;
    }
    if (own) {
        if (ok)
            ok = connection.commit();
        else
            connection.rollback();
    }
    return ok;
}

bool TDalADOBuildingMedia::Save(TModelCore* model)
{
    Media(model, true);
    return TDalADOCatalogTable::Save(model);
}

bool TDalADOBuildingMedia::Insert(TModelCore* model)
{
    Media(model, true);
    return TDalADOCatalogTable::Insert(model);
}

int32_t TDalADOBuildingMedia::NewID(TModelCore* model)
{
    Media(model, true);
    return TDalADOCatalogTable::NewID(model);
}

bool TDalADOBuildingMedia::LoadReference(TModelBuildingMedia*, TModelBuildingComponent* component)
{
    if (!component)
        throw core::EDalCoreCastException(typeid(*this), typeid(void), typeid(TModelBuildingComponent));
    auto* bim = dynamic_cast<TModelBIM*>(component->GetOwner());
    if (!bim)
        return false;
    QSqlQuery query(Connection());
    query.prepare(QStringLiteral("SELECT \"MediaUUID\" FROM \"BmMediaReference\" WHERE \"UUID\" = ?"));
    query.addBindValue(GuidParam(component->GetUUID()));
    if (!query.exec()) {
        GetReports()->Add(query.lastError().text(), 1, 15);
        return false;
    }
    while (query.next()) {
        TModelBuildingMedia* found = bim->GetBuildingMedia()->FindByGUID(core::TDalProvider::VarToGUID(query.value(0)));
        if (found && !component->GetMediaList()->FindByGUID(found->GetUUID()))
            component->GetMediaList()->Add(found);
    }
    return true;
}

bool TDalADOBuildingMedia::RunReference(const QString& sql, const QVariantList& values, int reportCode)
{
    QString error;
    const bool ok = RunStatement(Connection(), sql, values, &error);
    if (!ok)
        GetReports()->Add(error, 1, reportCode);
    return ok;
}

void TDalADOBuildingMedia::CheckReference(TModelBuildingMedia* media, TModelBuildingComponent* component) const
{
    Media(media, false);
    if (!component)
        throw core::EDalCoreCastException(typeid(*this), typeid(void), typeid(TModelBuildingComponent));
}

bool TDalADOBuildingMedia::InsertReference(TModelBuildingMedia* media, TModelBuildingComponent* component)
{
    CheckReference(media, component);
    return RunReference(
        QStringLiteral("INSERT INTO \"BmMediaReference\" (\"UUID\", \"MediaUUID\", \"Id\", \"ShortDesc\", \"LongDesc\", "
                       "\"InfoDesc\", \"StampCreate\", \"StampEdit\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {GuidParam(component->GetUUID()), GuidParam(media->GetUUID()), component->GetID(), component->GetShortDescription(),
         component->GetLongDescription(), media->GetInfoDescription(),
         catalogdb::ToParam(catalogdb::ckDateTime, media->GetStampCreate()),
         catalogdb::ToParam(catalogdb::ckDateTime, media->GetStampEdit())},
        13);
}

bool TDalADOBuildingMedia::SaveReference(TModelBuildingMedia* media, TModelBuildingComponent* component)
{
    CheckReference(media, component);
    return RunReference(
                        QStringLiteral("UPDATE \"BmMediaReference\" SET \"StampCreate\" = ?, \"StampEdit\" = ? "
                                       "WHERE \"UUID\" = ? AND \"MediaUUID\" = ?"),
                        {catalogdb::ToParam(catalogdb::ckDateTime, media->GetStampCreate()),
                         catalogdb::ToParam(catalogdb::ckDateTime, media->GetStampEdit()), GuidParam(component->GetUUID()),
                         GuidParam(media->GetUUID())},
                        14);
}

bool TDalADOBuildingMedia::DeleteReference(TModelBuildingMedia* media, TModelBuildingComponent* component)
{
    CheckReference(media, component);
    return RunReference(
                        QStringLiteral("DELETE FROM \"BmMediaReference\" WHERE \"UUID\" = ? AND \"MediaUUID\" = ?"),
                        {GuidParam(component->GetUUID()), GuidParam(media->GetUUID())}, 12);
}

QString TDalADOBuildingMedia::WorkFolder()
{
    QString folder = WorkFolderSetting();
    if (folder.isEmpty())
        folder = QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath(QStringLiteral("Medien"));
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return folder;
}

void TDalADOBuildingMedia::SetWorkFolder(const QString& folder)
{
    WorkFolderSetting() = folder;
}

QString TDalADOBuildingMedia::WorkFile(const QString& baseName)
{
    // Only a plain name: no folder part, no way up, nothing the stored texts could steer.
    if (baseName.isEmpty() || baseName == QLatin1String(".") || baseName == QLatin1String("..")
        || baseName.contains(QLatin1Char('/')) || baseName.contains(QLatin1Char('\\')) || baseName.contains(QChar(0)))
        return QString();
    return QDir(WorkFolder()).filePath(baseName);
}

bool TDalADOBuildingMedia::LoadMediaFile(TModelCore* model, const QString& baseName)
{
    TModelBuildingMedia& media = Media(model, false);
    const QString file = WorkFile(baseName);
    if (file.isEmpty())
        return false;
    // A link left in the work folder would send the bytes elsewhere: it goes first.
    if (QFileInfo(file).isSymLink())
        QFile::remove(file);
    return core::TDalADOProviderHelperClass::LoadFileFromDatabase(Connection(), "BmMedia", "UUID",
                                                                  GuidParam(media.GetUUID()), "Media", file);
}

bool TDalADOBuildingMedia::SaveMediaFile(TModelCore* model, const QString& fileName)
{
    TModelBuildingMedia& media = Media(model, false);
    return core::TDalADOProviderHelperClass::SaveFileToDatabase(Connection(), "BmMedia", "UUID",
                                                                GuidParam(media.GetUUID()), "Media", fileName);
}

std::unique_ptr<core::TModelLoader> CreateBuildingMediaLoader(TModelBIM* bim, core::TDalProvider* provider,
                                                              core::TDalObject* dal)
{
    catalogdb::TRowsLoaderDescriptionOf<TModelBIM> d;
    d.Caption = QStringLiteral("Projektdateien");
    d.Table = &TProjectTables::BuildingMedia();
    d.OrderBy = QStringLiteral("\"SortNum\"");
    d.Find = [](TModelCore& parent, const core::TGuid& guid) -> TModelCore* {
        return static_cast<TModelBIM&>(parent).GetBuildingMedia()->FindByGUID(guid);
    };
    d.Create = [](TModelCore&, TModelBIM& root) -> std::unique_ptr<TModelCore> {
        return std::make_unique<TModelBuildingMedia>(&root, &root);
    };
    d.LoaderClass = "TModelBuildingMediaLoader";
    d.ExpectedClass = "TModelBIM";
    return std::make_unique<catalogdb::TRowsLoaderOf<TModelBIM>>(bim, provider, dal, d);
}

} // namespace projectdb
