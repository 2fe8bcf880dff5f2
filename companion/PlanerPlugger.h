#pragma once

// The planner's project file between the open project and a file the user chooses: export writes
// the stored file out, import takes a chosen file into the project.

#include <QSqlDatabase>
#include <QString>

#include <memory>

class QWidget;

namespace core {
class TDalADOProvider;
}
namespace domain {
class TModelBIM;
class TModelBuildingMedia;
}
namespace mainwindow {
class IFileDialogs;
}
namespace projectdb {
class TDalADOBuildingMedia;
}

namespace companion {

// "2D/3D Projektdateien (.xml)", filtering *.xml.
QString PlannerFileFilter();

class TPlanerPlugger {
public:
    // Dialogs shows the file dialogs, owned by Owner (both may be null in which case nothing is
    // chosen).
    TPlanerPlugger(const QSqlDatabase& connection, const QString& workFolder, const QString& dialogFolder,
                   mainwindow::IFileDialogs* dialogs, QWidget* owner);
    ~TPlanerPlugger();

    bool LoadBuildingMedia();
    // True when a file was written; a project without a stored planner file (or with an empty one)
    // says so before any dialog and writes nothing.
    bool ExportPlannerFile();
    // True when the chosen file was stored in the project.
    bool ImportPlannerFile();
    void FreeModel();

    domain::TModelBIM* Bim() const { return FBim.get(); }

private:
    // The project's planner record; null when it has none.
    domain::TModelBuildingMedia* PlannerMedia() const;
    // Whether the record holds a planner file with content.
    bool HasStoredPlannerFile(domain::TModelBuildingMedia* media) const;
    QString ChooseFile(bool save, const QString& fileName) const;

    QString FWorkFolder;
    QString FDialogFolder;
    mainwindow::IFileDialogs* FDialogs;
    QWidget* FOwner;
    std::unique_ptr<core::TDalADOProvider> FProvider;
    std::unique_ptr<projectdb::TDalADOBuildingMedia> FDal;
    std::unique_ptr<domain::TModelBIM> FBim;
};

} // namespace companion
