#pragma once

// The folder and file registry of the application: every folder and file the program needs is
// registered once under a fixed GUID and asked for by that GUID.

#include "modException.h"
#include "modList.h"

#include <QString>

namespace core {

/// A failure of the folder registry. Message only.
class EModelPathException : public EModelException {
public:
    using EModelException::EModelException;
};
/// A folder asked for by a GUID that is not registered: "Pfad nicht gesetzt!".
class EModelPathExceptionPathNotFound : public EModelPathException {
public:
    using EModelPathException::EModelPathException;
};

/// One registered folder.
class TModelPath : public TModelBase {
public:
    /// A non-empty Path gets a trailing "/" when it has none; an empty Path stays empty.
    TModelPath(const QString& path, const TGuid& guid);
    QString GetPath() const { return FPath; }
    /// Replaces Path when Value is non-empty and differs; no "/" is added.
    void SetPath(const QString& value);

private:
    QString FPath;
};

/// One registered file.
class TModelFile : public TModelBase {
public:
    TModelFile(const QString& fileName, const TGuid& guid);
    QString GetFileName() const { return FFileName; }
    void SetFileName(const QString& value) { FFileName = value; }

private:
    QString FFileName;
};

/// The folders, owned. A second entry with a known GUID is appended as well; lookups find the first.
class TModelPathList : public TModelBaseList {
public:
    TModelPathList() : TModelBaseList(true) {}
    int Add(std::unique_ptr<TModelPath> path) { return TModelBaseList::Add(std::move(path)); }
    /// The first folder with the GUID; raises EModelPathExceptionPathNotFound when there is none.
    TModelPath* FindByGUID(const TGuid& guid) const;
    /// The first folder with the GUID, or none.
    TModelPath* FindOrNull(const TGuid& guid) const;
};

/// The files, owned.
class TModelFileList : public TModelBaseList {
public:
    TModelFileList() : TModelBaseList(true) {}
    int Add(std::unique_ptr<TModelFile> file) { return TModelBaseList::Add(std::move(file)); }
    /// The first file with the GUID, or none.
    TModelFile* FindByGUID(const TGuid& guid) const;
};

} // namespace core
