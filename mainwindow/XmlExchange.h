#pragma once

// The window's XML exchange commands: the open project (or the current building only) written
// to a ".kvrxml" file, and a document of the program, the planner or the energy consultant read
// into a new project file.

namespace mainwindow {
class TVireltoMainForm;
}

class QString;

namespace app {

// The window's progress for a scope: shown with a status text, hidden on every way out.
class TProgressShown
{
public:
    TProgressShown(mainwindow::TVireltoMainForm& form, const QString& text);
    ~TProgressShown();
    TProgressShown(const TProgressShown&) = delete;
    TProgressShown& operator=(const TProgressShown&) = delete;

private:
    mainwindow::TVireltoMainForm& FForm;
};

void ExportXml(mainwindow::TVireltoMainForm& form, bool onlyCurrentBuilding);
void ImportXmlFile(mainwindow::TVireltoMainForm& form);
// Binds KVRExport, acVarianteExport and KVRImport of the window.
void RegisterXmlExchange(mainwindow::TVireltoMainForm& form);

} // namespace app
