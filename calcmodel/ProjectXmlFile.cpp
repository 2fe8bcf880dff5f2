#include "ProjectXml.h"

#include "CalcEnvironment.h"
#include "modVirBauteilKatType.h"
#include "modVirProject.h"

#include "ADOHelper.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QFile>

#include <memory>

namespace calc {

namespace {

constexpr int txtNewNotOpened = 5589;
constexpr int txtFileNotCreated = 6436;
constexpr int txtNoProjectElement = 7531;

// Binds the element data to a project for a scope and gives them back to the open one after.
class TElementDataOn
{
public:
    explicit TElementDataOn(TModelVirProject& project)
    {
        if (IElementDataBinding* binding = ElementDataBinding())
            binding->SetConnection(project);
    }
    ~TElementDataOn()
    {
        if (IElementDataBinding* binding = ElementDataBinding(); binding && CurrentProject())
            binding->SetConnection(*CurrentProject());
    }
    TElementDataOn(const TElementDataOn&) = delete;
    TElementDataOn& operator=(const TElementDataOn&) = delete;
};

} // namespace

bool BuildProjectFileFromXml(const QString& path, const QDomDocument& doc, TXmlImportResult& result)
{
    if (!CopyTemplateToProjectFile(path)) {
        environment::Log().Write(1, environment::lkError, QStringLiteral("Projektdatei konnte nicht angelegt werden: ") + path);
        environment::ShowErrorBox(environment::GetText(txtFileNotCreated));
        QFile::remove(path);
        return false;
    }
    QString failure;
    {
        auto project = std::make_unique<TModelVirProject>(path);
        project->OpenDatabase();
        if (!project->IsOpen()) {
            project.reset();
            QFile::remove(path);
            environment::ShowErrorBox(environment::GetText(txtNewNotOpened));
            return false;
        }
        TElementDataOn elementData(*project);
        try {
            project->NewIdentity();
            if (!project->Insert())
                throw environment::EDatabaseError(QStringLiteral("Projekt.Insert"));
            LoadBauteilKatalog(project->Database(), project->ElementCatalogue);
            project->LoadObjectTree();
            project->Save(true);
            result = ImportiereXML(project.get(), doc);
            if (!result.ProjectRead)
                failure = result.Error.isEmpty() ? environment::GetText(txtNoProjectElement) : result.Error;
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    if (failure.isEmpty())
        return true;
    QFile::remove(path);
    environment::Log().Write(2, environment::lkError, QStringLiteral("XML-Import abgebrochen: ") + failure);
    environment::ShowErrorBox(QStringLiteral("Fehler: ") + failure);
    return false;
}

} // namespace calc
