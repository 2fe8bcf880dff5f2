#pragma once

// The window's XML exchange commands: the open project (or the current building only) written
// to a ".kvrxml" file, and a document of the program, the planner or the energy consultant read
// into a new project file.

class QString;

namespace mainwindow {

class TVireltoMainForm;

// The window's progress for a scope: shown with a status text, hidden on every way out.
class TProgressShown
{
public:
    TProgressShown(TVireltoMainForm& form, const QString& text);
    ~TProgressShown();
    TProgressShown(const TProgressShown&) = delete;
    TProgressShown& operator=(const TProgressShown&) = delete;

private:
    TVireltoMainForm& FForm;
};

void ExportXml(TVireltoMainForm& form, bool onlyCurrentBuilding);
void ImportXmlFile(TVireltoMainForm& form);
// Binds KVRExport, acVarianteExport and KVRImport of the window.
void RegisterXmlExchange(TVireltoMainForm& form);

} // namespace mainwindow
