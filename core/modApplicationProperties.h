#pragma once

// The properties of the application object: version texts, the executable's date, the folder and
// file registry and the current generic project.

#include "modCore.h"
#include "modFiles.h"

#include <QDateTime>
#include <QString>

namespace core {

class TModelProject;

class TModelApplicationProperty : public TModelProperty {
public:
    TModelApplicationProperty() = default;

    /// The setters assign when the value is non-empty and differs.
    void SetVersionShort(const QString& value);
    QString GetVersionShort() const { return FVersionShort; }
    void SetVersion(const QString& value);
    QString GetVersion() const override { return FVersion; }
    void SetFileDate(const QDateTime& value) { FFileDate = value; }
    QDateTime GetFileDate() const { return FFileDate; }
    /// The current generic project; not owned.
    void SetProject(TModelProject* project) { FProject = project; }
    TModelProject* GetProject() const { return FProject; }
    TModelPathList* GetPaths() { return &FPaths; }
    TModelFileList* GetFiles() { return &FFiles; }

private:
    QString FVersionShort;
    QString FVersion;
    QDateTime FFileDate;
    TModelProject* FProject = nullptr;
    TModelPathList FPaths;
    TModelFileList FFiles;
    TModelPathList FSpare; // kept empty
};

} // namespace core
