#include "ProjectXml.h"

#include "CalcEnvironment.h"
#include "modVirBauteilKatType.h"
#include "modVirProject.h"

#include "ADOHelper.h"
#include "FileCompanions.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>


#include <memory>

namespace calc {

namespace {

constexpr int txtNewNotOpened = 5589;
constexpr int txtFileNotCreated = 6436;
constexpr int txtNoProjectElement = 7531;

const QString WorkingPrefix = QStringLiteral(".import-");

// Binds the element data to a project for a scope and gives them back to the open one after.
class TElementDataOn
{
public:
    explicit TElementDataOn(TModelVirProject& project)
    {
        // The passes over the new file's rooms are one pass: the page's room is put back at the end.
        if (IElementDataBinding* binding = ElementDataBinding()) {
            binding->BeginRoomPass();
            binding->SetConnection(project);
        }
    }
    ~TElementDataOn()
    {
        IElementDataBinding* binding = ElementDataBinding();
        if (binding && CurrentProject())
            binding->SetConnection(*CurrentProject());
        if (binding)
            binding->EndRoomPass();
    }
    TElementDataOn(const TElementDataOn&) = delete;
    TElementDataOn& operator=(const TElementDataOn&) = delete;
};

} // namespace

int RemoveImportLeftovers(const QString& folder)
{
    // A running import holds its working file's lock, as a copy of Save As does.
    return environment::RemoveWorkingLeftovers(folder, WorkingPrefix);
}

bool BuildProjectFileFromXml(const environment::TProjectFileTarget& target, const TXmlReadDocument& doc,
                             TXmlImportResult& result)
{
    // Built under a name of its own beside the target and renamed at the end: an import that is
    // killed midway leaves no file at the target's name that would open as a project with part
    // of the buildings. What killed imports left in the folder goes first.
    const QString& path = target.Path();
    // What speaks against the name is told before the long import starts.
    if (QString message; !target.MayReplace(&message)) {
        environment::Log().Write(2, environment::lkError, QStringLiteral("XML-Import: ") + message);
        environment::ShowErrorBox(message);
        return false;
    }
    environment::TWorkingFile building(QFileInfo(path).absolutePath(), WorkingPrefix);
    if (!building.IsValid() || !CopyTemplateToProjectFile(building.Name())) {
        environment::Log().Write(1, environment::lkError, QStringLiteral("Projektdatei konnte nicht angelegt werden: ") + path);
        // A folder that takes no file says why.
        environment::ShowErrorBox(building.IsValid() ? environment::GetText(txtFileNotCreated)
                                                     : environment::GetText(txtFileNotCreated) + QStringLiteral("\n\n") + building.Error());
        return false;
    }
    QString failure;
    {
        auto project = std::make_unique<TModelVirProject>(building.Name());
        project->OpenDatabase();
        if (!project->IsOpen()) {
            environment::ShowErrorBox(environment::GetText(txtNewNotOpened));
            return false;
        }
        TElementDataOn elementData(*project);
        // Every entry of the import is a savepoint of its own: their journal of changed pages is
        // kept in memory instead of a temporary file written page by page. The connection is the
        // import's alone and is closed at its end.
        QSqlQuery(project->Database()).exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
        try {
            project->NewIdentity();
            project->Name = QFileInfo(path).completeBaseName(); // the name the file will have, not the working name
            if (!project->Insert())
                throw environment::EDatabaseError(QStringLiteral("Projekt.Insert"));
            LoadBauteilKatalog(project->Database(), project->ElementCatalogue);
            project->LoadObjectTree();
            if (!project->Save(true))
                throw environment::EDatabaseError(QStringLiteral("Projekt.Save"));
            result = ImportiereXML(project.get(), doc);
            if (!result.ProjectRead)
                failure = result.Error.isEmpty() ? environment::GetText(txtNoProjectElement) : result.Error;
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    // The new file takes the name by the rule every new project file follows: not over a file in
    // use or one that took the name since the user chose it, and not beside a journal of an earlier
    // file, which would be played into it at its first open.
    if (QString message; failure.isEmpty() && !target.Finish(building, &message))
        failure = message;
    if (failure.isEmpty())
        return true;
    environment::Log().Write(2, environment::lkError, QStringLiteral("XML-Import abgebrochen: ") + failure);
    environment::ShowErrorBox(QStringLiteral("Fehler: ") + failure);
    return false;
}

bool BuildProjectFileFromXml(const QString& path, const TXmlReadDocument& doc, TXmlImportResult& result)
{
    return BuildProjectFileFromXml(environment::TProjectFileTarget(path), doc, result);
}

bool BuildProjectFileFromXml(const QString& path, const QDomDocument& doc, TXmlImportResult& result)
{
    return BuildProjectFileFromXml(path, TXmlReadDocument::FromDom(doc), result);
}

} // namespace calc
