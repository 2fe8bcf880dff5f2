/*
 * Registers folders and files under a GUID and finds them again by scanning the list and casting
 * the first match.
 */
#include "modFiles.h"

namespace core {

TModelPath::TModelPath(const QString& path, const TGuid& guid) : FPath(path)
{
    SetUUID(guid);
    if (!FPath.isEmpty() && !FPath.endsWith(u'/'))
        FPath += u'/';
}

void TModelPath::SetPath(const QString& value)
{
    // An empty value is ignored, so a path once set cannot be emptied here.
    if (!value.isEmpty() && value != FPath)
        FPath = value;
}

TModelFile::TModelFile(const QString& fileName, const TGuid& guid) : FFileName(fileName)
{
    SetUUID(guid);
}

TModelPath* TModelPathList::FindOrNull(const TGuid& guid) const
{
    // A first match of another type gives null; later entries are not tried.
    return dynamic_cast<TModelPath*>(FindFirstByGUID(guid));
}

TModelPath* TModelPathList::FindByGUID(const TGuid& guid) const
{
    TModelPath* path = FindOrNull(guid);
    if (!path)
        throw EModelPathExceptionPathNotFound(QStringLiteral("Pfad nicht gesetzt!"));
    return path;
}

TModelFile* TModelFileList::FindByGUID(const TGuid& guid) const
{
    return dynamic_cast<TModelFile*>(FindFirstByGUID(guid));
}

} // namespace core
