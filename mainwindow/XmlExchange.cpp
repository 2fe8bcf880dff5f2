/*
 * Moves projects between the window and exchange files in both directions. Export asks for a
 * target, confirms a replacement, commits open edits, then builds the XML tree from the model and
 * saves it. Import parses and checks the chosen document first, asks for a new project path,
 * builds the project file from the document and only then opens it. Both keep the window busy and
 * show progress while they work, treat an empty dialog result as a quiet cancel, and share the
 * last used folder through a property of the form.
 */
#include "XmlExchange.h"

#include "Main.h"
#include "MainShared.h"

#include "CalcEnvironment.h"
#include "ProjectFileChecks.h"
#include "ProjectXml.h"
#include "modVirBauteilKatType.h"
#include "modVirProject.h"

#include "ApplData.h"
#include "FileCompanions.h"
#include "FileUtils.h"
#include "KVRXmlUtils.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <optional>

namespace mainwindow {

namespace {

// Ids of the translated texts that environment::GetText looks up; the title of the import's save
// dialog has its id elsewhere.
constexpr int txtXmlTitle = 4751;
constexpr int txtKvrXmlFilter = 6216;
constexpr int txtXmlFilter = 4752;
constexpr int txtReplaceFile = 4753;
constexpr int txtXmlError = 5225;
constexpr int txtXmlDefaultProjectName = 3623;
constexpr int txtExporting = 5864;
constexpr int txtImporting = 6157;
constexpr int txtNoProject = 7531;
constexpr int txtEntriesLeftOut = 7532;
constexpr int txtXmlFileMissing = 7533;

const QString KvrXmlExtension = QStringLiteral(".kvrxml");
// Description and pattern alternate, separated by '|'; the import joins its two open filters with
// the same separator.
const QString XmlProjectFilter = QStringLiteral("Virelto Projektdateien (*.virelto)|*.virelto|Alle Dateien (*.*)|*.*");

void LogImport(int level, int kind, const QString& line)
{
    environment::Log().Write(level, kind, line);
}

// The folder of the last exchange file chosen in the window, kept with the window for its run.
constexpr char ExchangeFolderProperty[] = "vrExchangeFolder";

// Where the exchange dialogs start: the folder used last, else the user's documents.
QString ExchangeFolder(const QObject& form)
{
    // A property never set reads as an empty string, so the first call falls through to the
    // documents. The folder is tested on each call because it may have been removed since it was
    // stored.
    const QString last = form.property(ExchangeFolderProperty).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = environment::GetSpecialFolderPath(environment::CSIDL_PERSONAL);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// Stores only the directory part, made absolute, so that a later change of the working directory
// does not alter it.
void RememberExchangeFolder(QObject& form, const QString& fileName)
{
    form.setProperty(ExchangeFolderProperty, QFileInfo(fileName).absolutePath());
}

} // namespace

// The bar is set to 0 before it is shown, so that it does not appear with the value of an earlier
// run.
TProgressShown::TProgressShown(mainwindow::TVireltoMainForm& form, const QString& text) : FForm(form)
{
    FForm.SetProgress(0);
    FForm.ShowProgress(true, text);
}

TProgressShown::~TProgressShown()
{
    FForm.ShowProgress(false, {});
}

void ExportXml(mainwindow::TVireltoMainForm& form, bool onlyCurrentBuilding)
{
    calc::TModelVirProject* project = calc::CurrentProject();
    if (form.IsBusy() || !project || !project->IsOpen())
        return;
    // A null building means the whole project to the export below. The check that follows
    // therefore stops when one building was asked for and none is current, as otherwise all of
    // them would be written.
    calc::TModelVirBuilding* building = onlyCurrentBuilding ? mainwindow::CurrentBuilding() : nullptr;
    if (onlyCurrentBuilding && !building)
        return;
    mainwindow::TBusyScope busy(form);
    // Held in an optional so that it can be ended before the function does. On the early returns
    // its destructor hides the progress, before the busy scope declared above it ends.
    std::optional<TProgressShown> progress(std::in_place, form, environment::GetText(txtExporting));
    calc::TXmlElement doc = calc::NewProjectTree();
    mainwindow::TFileDialogRequest request;
    request.Save = true;
    request.Title = environment::GetText(txtXmlTitle);
    request.Filter = environment::GetText(txtKvrXmlFilter);
    request.Folder = ExchangeFolder(form);
    request.FileName = calc::ProjectFileBaseName(project->Name, environment::GetText(txtXmlDefaultProjectName)) +
                       KvrXmlExtension;
    // A form without a dialog provider gives an empty name and so ends like a cancelled dialog.
    QString fileName = form.FileDialogs() ? form.FileDialogs()->Execute(&form, request) : QString();
    if (fileName.isEmpty())
        return;
    RememberExchangeFolder(form, fileName);
    // Appended before the existence check, so that the question about replacing concerns the file
    // really written: "plan" becomes "plan.kvrxml" and "plan.xml" becomes "plan.xml.kvrxml".
    if (!fileName.contains(KvrXmlExtension))
        fileName += KvrXmlExtension;
    // Needed as an argument only; the user's answer is the return value.
    bool replaceUnused = false;
    if (QFileInfo::exists(fileName) &&
        !environment::ConfirmDeletion(environment::GetText(txtReplaceFile) + QLatin1Char(' ') + fileName, QString(), QString(),
                                      replaceUnused)) // replacing loses the file there: Enter keeps it
        return;
    // Has to come before the export, which reads the model: a value still being edited in a field
    // would otherwise not be in it.
    form.CommitPendingEdits();
    // A failed save is turned into an exception, so that it and a failure while building the tree
    // reach the same error box. The text passes through as UTF-8 (toStdString, then fromUtf8),
    // which keeps umlauts intact.
    try {
        calc::ExportProjectXml(*project, doc, building);
        QString cause;
        if (!calc::SaveProjectXml(doc, fileName, &cause))
            // The cause names the file and what failed (a full disk, a folder without rights).
            throw std::runtime_error(cause.isEmpty()
                                         ? QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(fileName).toStdString()
                                         : cause.toStdString());
        form.SetProgress(100);
    } catch (const std::exception& e) {
        environment::ShowErrorBox(environment::GetText(txtXmlError) + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        return;
    }
    // Ended here because hiding the progress passes an empty text to the window; done at the end
    // of the function, it would follow the status text shown next.
    progress.reset();
    form.ShowStatusText(QStringLiteral("XML-Datei gespeichert: ") + QDir::toNativeSeparators(fileName));
}

// Each stage returns on failure, and the target path is asked for only once the source has proved
// to be a readable project document. The current project stays open until the new file has been
// built.
void ImportXmlFile(mainwindow::TVireltoMainForm& form)
{
    if (form.IsBusy())
        return;
    mainwindow::TFileDialogRequest open;
    open.Title = environment::GetText(txtXmlTitle);
    open.Filter = environment::GetText(txtKvrXmlFilter) + QLatin1Char('|') + environment::GetText(txtXmlFilter);
    open.Folder = ExchangeFolder(form);
    QString xmlFile = form.FileDialogs() ? form.FileDialogs()->Execute(&form, open) : QString();
    if (xmlFile.isEmpty())
        return;
    RememberExchangeFolder(form, xmlFile);
    // Only the file name is searched for a dot, so one in a folder's name does not count:
    // "data.v2/plan" becomes "data.v2/plan.xml", while "plan.kvrxml" stays as it is.
    if (!QFileInfo(xmlFile).fileName().contains(QLatin1Char('.')))
        xmlFile += QStringLiteral(".xml");
    if (!QFileInfo(xmlFile).isFile()) {
        environment::ShowErrorBox(environment::FormatText(environment::GetText(txtXmlFileMissing), xmlFile, {}, {}));
        return;
    }
    // The whole document is read and checked before anything is made.
    calc::TXmlReadDocument doc;
    environment::TXmlParseError parseError;
    bool read = false;
    {
        // A large file takes a while: its parse moves the progress bar, which lets the window's
        // events through (no user input) as the import after it does.
        mainwindow::TBusyScope busy(form);
        // Lives in the inner block with the busy scope, so both have ended before an error box or
        // the save dialog appears.
        TProgressShown progress(form, environment::GetText(txtImporting));
        read = calc::TXmlReadDocument::LoadFile(doc, xmlFile, parseError,
                                                [&form](int percent) { form.SetProgress(percent); });
    }
    if (!read) {
        LogImport(2, environment::lkError, QStringLiteral("XML-Import: ") + xmlFile + QLatin1Char(' ') + parseError.Reason);
        environment::ShowErrorBox(QStringLiteral("Fehler: ") + environment::TKVRXmlUtils::ParseErrorText(parseError));
        return;
    }
    const calc::TXmlReadElement root = doc.documentElement();
    // Well-formed XML with another root element is refused here, before the user is asked for a
    // project path.
    if (root.tagName() != QLatin1String("project")) {
        LogImport(2, environment::lkError, QStringLiteral("Project not found"));
        environment::ShowErrorBox(environment::GetText(txtNoProject));
        return;
    }
    // The name comes from a foreign document, so its length is capped before a file name is made
    // from it.
    const QString name = root.attribute(QStringLiteral("name")).left(calc::MaxXmlTextLength);
    const QString folder = environment::Path().ProjektdatenDir;
    mainwindow::TFileDialogRequest save;
    save.Save = true;
    save.Title = environment::GetText(txtNewProjectTitle);
    save.Folder = folder;
    save.Filter = XmlProjectFilter;
    // A missing or blank name leads to a unique default name; otherwise the suggestion is made
    // from the document's name, in the project folder.
    save.FileName = name.trimmed().isEmpty()
                        ? calc::UniqueProjectFileName(environment::GetText(txtXmlDefaultProjectName))
                        : QDir(folder).filePath(
                              calc::ProjectFileBaseName(name, environment::GetText(txtXmlDefaultProjectName)) +
                              QStringLiteral(".virelto"));
    const QString path = form.FileDialogs() ? form.FileDialogs()->Execute(&form, save) : QString();
    if (path.isEmpty() || !calc::CheckProjectPathLength(path))
        return;
    // The file dialog has asked whether an existing file is to be replaced: what has the name now is
    // what the user agreed to replace (the rule of every new project file, in the build).
    const environment::TProjectFileTarget target(path);
    calc::TXmlImportResult result;
    {
        // The block ends the busy state and the progress before OpenProject is called, also when
        // the build fails and the function returns.
        mainwindow::TBusyScope busy(form);
        form.CommitPendingEdits();
        TProgressShown progress(form, environment::GetText(txtImporting));
        if (!calc::BuildProjectFileFromXml(target, doc, result))
            return;
    }
    form.OpenProject(path);
    calc::TModelVirProject* opened = calc::CurrentProject();
    // Opening reports no result here, so success is recognised by the current project having the
    // new file's absolute path. Without this check the steps below could start renaming a project
    // that had stayed open.
    if (!opened || QFileInfo(opened->GetFileName()).absoluteFilePath() != QFileInfo(path).absoluteFilePath())
        return;
    // Entries left out do not fail the import; the user is told their number once the project is
    // open.
    if (result.Ignored > 0)
        environment::ShowErrorBox(
            environment::FormatText(environment::GetText(txtEntriesLeftOut), QString::number(result.Ignored), {}, {}));
    // EditNode also selects the node, so the project becomes the tree's current object.
    if (mainwindow::TTFraTreeView1* tree = form.TreeFrame())
        tree->EditNode(tree->RootNode()); // the user names the project
}

void RegisterXmlExchange(mainwindow::TVireltoMainForm& form)
{
    // The handlers keep this pointer, so the form has to exist for as long as they can be called.
    mainwindow::TVireltoMainForm* window = &form;
    form.SetCommandHandler(QStringLiteral("KVRExport"), [window] { ExportXml(*window, false); });
    form.SetCommandHandler(QStringLiteral("acVarianteExport"), [window] { ExportXml(*window, true); });
    form.SetCommandHandler(QStringLiteral("KVRImport"), [window] { ImportXmlFile(*window); });
}

} // namespace mainwindow
