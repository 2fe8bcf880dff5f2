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
#include <QLockFile>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <memory>

namespace calc {

namespace {

constexpr int txtNewNotOpened = 5589;
constexpr int txtFileNotCreated = 6436;
constexpr int txtNoProjectElement = 7531;

const QString WorkingPrefix = QStringLiteral(".import-");
const QString LockSuffix = QStringLiteral(".lock");

// The working file of a running import is held by a lock file beside it, taken before the file is
// made; a lock whose process has ended is stale.
QString LockNameOf(const QString& workingFile)
{
    return workingFile + LockSuffix;
}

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

bool BuildProjectFileFromXml(const QString& path, const TXmlReadDocument& doc, TXmlImportResult& result)
{
    // Built under a name of its own beside the target and renamed at the end: an import that is
    // killed midway leaves no file at the target's name that would open as a project with part
    // of the buildings. What killed imports left in the folder goes first.
    const QFileInfo target(path);
    RemoveImportLeftovers(target.absolutePath());
    QString building;
    std::unique_ptr<QLockFile> held; // kept until the working file has its name or is gone
    for (int attempt = 0; attempt < 8 && building.isEmpty(); ++attempt) {
        const QString candidate =
            target.dir().filePath(WorkingPrefix + QString::number(QRandomGenerator::global()->generate64(), 16));
        auto lock = std::make_unique<QLockFile>(LockNameOf(candidate));
        if (lock->tryLock(0) && !QFileInfo::exists(candidate)) {
            building = candidate;
            held = std::move(lock);
        }
    }
    if (building.isEmpty() || !CopyTemplateToProjectFile(building)) {
        environment::Log().Write(1, environment::lkError, QStringLiteral("Projektdatei konnte nicht angelegt werden: ") + path);
        environment::ShowErrorBox(environment::GetText(txtFileNotCreated));
        QFile::remove(building);
        return false;
    }
    QString failure;
    {
        auto project = std::make_unique<TModelVirProject>(building);
        project->OpenDatabase();
        if (!project->IsOpen()) {
            project.reset();
            QFile::remove(building);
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
            project->Name = target.completeBaseName(); // the name the file will have, not the working name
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
    // A journal or log left at the name by an earlier file that is gone would be played into the
    // new file when it is first opened and destroy it. It is removed before the new file takes the
    // name: it belongs to no database that will ever be opened under that name again.
    if (QString message; failure.isEmpty() && !environment::RemoveStaleCompanions(path, nullptr, &message))
        failure = message;
    if (failure.isEmpty() && ::rename(QFile::encodeName(building).constData(), QFile::encodeName(path).constData()) != 0)
        failure = QStringLiteral("Die Projektdatei %1 konnte nicht angelegt werden: %2")
                      .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (failure.isEmpty())
        return true;
    QFile::remove(building);
    environment::Log().Write(2, environment::lkError, QStringLiteral("XML-Import abgebrochen: ") + failure);
    environment::ShowErrorBox(QStringLiteral("Fehler: ") + failure);
    return false;
}

bool BuildProjectFileFromXml(const QString& path, const QDomDocument& doc, TXmlImportResult& result)
{
    return BuildProjectFileFromXml(path, TXmlReadDocument::FromDom(doc), result);
}

} // namespace calc
