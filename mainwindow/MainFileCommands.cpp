// The main window's file commands: new, open, save, save as, copy, convert and close, and files
// dropped on the window. They see the window only as their IFileCommandHost.

#include "StoredEdit.h"
#include "MainFileCommands.h"
#include "MainShared.h"

#include "ProjectFileChecks.h"

#include "QNSettings.h"

#include "FormLog.h"

#include "CalcContext.h"
#include "CalcEnvironment.h"
#include "CircuitPreparation.h"
#include "modBuilding.h"
#include "modSanierung.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirBauteil.h"
#include "modVirRoom.h"
#include "modVirRoomType.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "modApplicationBase.h"
#include "FileCompanions.h"
#include "FileUtils.h"
#include "GlobalQN.h"
#include "InkingControls.h"
#include "ToolsQNUi.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using calc::TModelVirBuilding;
using calc::TModelVirCircuit;
using calc::TModelVirCore;
using calc::TModelVirProject;
using calc::TModelVirRoom;

namespace mainwindow {

using namespace mainform;

namespace {

// Texts of the file commands.
constexpr int txtFittingsConverted = 5785;
constexpr int txtDefaultProjectName = 3623;
constexpr int txtNewNoConnection = 5589;
constexpr int txtSaveAsTitle = 5590;
constexpr int txtCopyNotOpened = 5914;
constexpr int txtConvertTargetExists = 9401;
constexpr int txtFileMissing = 9402;
constexpr int txtOpenHere = 9712;
constexpr int txtHeldByOther = 9713;
constexpr int txtMoveFailed = 9714;
constexpr int txtNotReadable = 9749;
constexpr int txtInterruptedMove = 9762;

const QString ProjectFilter = QStringLiteral("Virelto Projektdateien (*.virelto)|*.virelto|Alle Dateien (*.*)|*.*");
const QString SaveFilter = QStringLiteral("Virelto Projektdateien(*.virelto)|*.virelto|Alle Dateien (*.*)|*.*");
const QString ConvertFilter = QStringLiteral("Virelto Projektdateien (*.mdb)|*.mdb|Alle Dateien (*.*)|*.*");
const QString ProjectExtension = QStringLiteral(".virelto");
// The hidden working name of a copy beside its target (see RemoveWorkingLeftovers).
const QString CopyPrefix = QStringLiteral(".copy-");

bool SameFile(const QString& a, const QString& b)
{
    if (a.trimmed() == b.trimmed())
        return true;
    const QFileInfo fa(a.trimmed()), fb(b.trimmed());
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

// A project file is an SQLite database; anything else is refused before it is opened.
bool HasDatabaseHeader(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

// The user is told that a file (or its journal) was not moved, and why.
QString MoveFailedText(const QString& from, const QString& to, const QString& cause)
{
    return environment::FormatText(
        environment::TextOrFallback(txtMoveFailed, "Die Datei %s konnte nicht nach %s verschoben werden: %s"),
        QDir::toNativeSeparators(from), QDir::toNativeSeparators(to), cause);
}

// A companion (journal, log) at the new name To without a file beside it, while the file From has none
// of its own: what a move of From that was killed between its renames left. Empty when there is none.
QString InterruptedMoveCompanion(const QString& from, const QString& to)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(to).constData(), &st) == 0 || errno != ENOENT)
        return {};
    const QStringList fromCompanions = environment::DatabaseCompanions(from);
    for (const QString& c : fromCompanions)
        if (::lstat(QFile::encodeName(c).constData(), &st) == 0)
            return {};
    for (const QString& c : environment::DatabaseCompanions(to))
        if (::lstat(QFile::encodeName(c).constData(), &st) == 0 && S_ISREG(st.st_mode))
            return c;
    return {};
}

// Moves an old file with its journal to its new name in its folder; empty when it moved, else what
// the user is told. A folder whose write bit is set for nobody is read-only, also for an account that
// could write it anyway, as for an opened project. The journal goes first: a file whose journal
// cannot follow it is not moved, or an interrupted write of it could no longer be taken back; a
// file that cannot follow its journal takes it back.
QString MoveFailure(const QString& from, const QString& to)
{
    using environment::FileErrorCause;
    using environment::TFileAccess;
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const QFileInfo folder(QFileInfo(from).absolutePath());
    if (!(folder.permissions() & anyWrite))
        return MoveFailedText(from, to, FileErrorCause(EACCES, folder.absoluteFilePath(), TFileAccess::Write));
    // The system's own answer names the cause (a read-only medium is no missing permission).
    if (::access(QFile::encodeName(folder.absoluteFilePath()).constData(), W_OK) != 0)
        return MoveFailedText(from, to, FileErrorCause(errno, folder.absoluteFilePath(), TFileAccess::Write));
    struct stat st {};
    if (::lstat(QFile::encodeName(from).constData(), &st) != 0)
        return MoveFailedText(from, to, FileErrorCause(errno, from, TFileAccess::Read));
    if (!S_ISREG(st.st_mode))
        return MoveFailedText(from, to, QStringLiteral("%1 ist keine gewöhnliche Datei.").arg(QDir::toNativeSeparators(from)));
    const QStringList fromCompanions = environment::DatabaseCompanions(from);
    const QStringList toCompanions = environment::DatabaseCompanions(to);
    int moved = 0;
    auto undo = [&] {
        for (int i = 0; i < moved; ++i)
            environment::RenameToFreeName(toCompanions[i], fromCompanions[i]);
    };
    for (; moved < fromCompanions.size(); ++moved) {
        if (::lstat(QFile::encodeName(fromCompanions[moved]).constData(), &st) != 0 && errno == ENOENT)
            continue;
        // Never replaces a file that took the new name meanwhile.
        if (const int error = environment::RenameToFreeName(fromCompanions[moved], toCompanions[moved]); error != 0) {
            undo();
            return MoveFailedText(fromCompanions[moved], toCompanions[moved],
                                  FileErrorCause(error, fromCompanions[moved], TFileAccess::Write));
        }
    }
    if (const int error = environment::RenameToFreeName(from, to); error != 0) {
        undo();
        return MoveFailedText(from, to,
                              error == EEXIST ? QString::fromLocal8Bit(std::strerror(error))
                                              : FileErrorCause(error, from, TFileAccess::Write));
    }
    return {};
}

// Counts the message dialogs shown while it lives, so that a refusal the model did not explain
// still gets its message.
class TDialogWatch : public environment::IMessageDialogs {
public:
    TDialogWatch() : FTarget(&environment::MessageDialogs()), FPrevious(environment::SetMessageDialogs(this)) {}
    ~TDialogWatch() override
    {
        if (&environment::MessageDialogs() == this)
            environment::SetMessageDialogs(FPrevious);
    }
    environment::TMessageAnswer Show(const environment::TMessageRequest& request) override
    {
        ++Count;
        return FTarget->Show(request);
    }
    int Count = 0;

private:
    environment::IMessageDialogs* FTarget;
    environment::IMessageDialogs* FPrevious;
};

// Keeps the window's commands disabled while a file command runs.
class TCommandScope {
public:
    explicit TCommandScope(IFileCommandHost& host) : FHost(host) { FHost.BeginFileCommand(); }
    ~TCommandScope() { FHost.EndFileCommand(); }
    TCommandScope(const TCommandScope&) = delete;
    TCommandScope& operator=(const TCommandScope&) = delete;

private:
    IFileCommandHost& FHost;
};

} // namespace

// --- dropped files ----------------------------------------------------------------------------------------------------

bool TFileCommands::AcceptsDroppedFiles() const
{
    return FHost.FileCommandsEnabled() && !FHost.FileCommandsBusy();
}

void TFileCommands::OpenDroppedFile(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile() || !fileName.contains(ProjectExtension))
        return;
    if (FileIsInUse(fileName))
        ShowFileInUse();
    else
        OpenProject(fileName);
}

bool FileIsInUse(const QString& fileName)
{
    // A missing file is not in use, nor one that cannot be read: opening it says why. The window's
    // own file is not looked at: this window holds it, and opening it again reloads it.
    if (const TModelVirProject* open = calc::CurrentProject(); open && SameFile(open->GetFileName(), fileName))
        return false;
    int error = 0;
    return QFileInfo::exists(fileName) && environment::DatabaseInUse(fileName, &error) && error == 0;
}

// --- file commands --------------------------------------------------------------------------------------------------

void TFileCommands::SetCaptionFromFile(const QString& fileName)
{
    FHost.SetProjectCaption(QFileInfo(fileName).fileName());
}

QString TFileCommands::CloseOpenProject()
{
    calc::TModelVirProject* project = calc::CurrentProject();
    const QString fileName = project ? project->GetFileName() : QString();
    ReleaseProject();
    return fileName;
}

void TFileCommands::ReleaseProject()
{
    if (!calc::CurrentProject())
        return;
    FHost.CommitFileEdits();
    FHost.DetachProjectViews();
    calc::SetCurrentProject(nullptr); // closes the database (and takes the closing backup)
    FHost.SetProjectCaption(QString::fromLatin1(environment::ProductWord));
}

void TFileCommands::ShowOpenedProject(TModelVirProject* project)
{
    ShowProject(project, false);
}

void TFileCommands::ShowProject(TModelVirProject* project, bool nodesKept)
{
    // Rows of older versions are brought to the form the pages and the calculation read; the user
    // hears once per opened project that special fittings were converted.
    if (calc::PrepareProjectCircuits(*project))
        environment::ShowInfoBox(QString::fromLatin1(environment::ProductWord),
                                 environment::GetText(txtFittingsConverted));
    if (nodesKept) {
        SetCaptionFromFile(project->GetFileName());
        FHost.ResetProjectTree(project);
    } else {
        FHost.ClearProjectTree();
        SetCaptionFromFile(project->GetFileName());
        FHost.BuildProjectTree(project);
    }
    FHost.ShowProjectWorkArea();
}

void TFileCommands::OpenCopiedProject(const QString& fileName, std::unique_ptr<environment::TInUseMark> mark)
{
    auto copy = std::make_unique<TModelVirProject>(fileName);
    copy->OpenDatabase(std::move(mark));
    if (!copy->IsOpen()) {
        environment::ShowErrorBox(environment::GetText(txtCopyNotOpened));
        FHost.ShowStartFrame();
        return;
    }
    calc::SetCurrentProject(std::move(copy));
    TModelVirProject* opened = calc::CurrentProject();
    opened->LoadObjectTree();
    ShowOpenedProject(opened);
    // Stamps program version and change time. Refused (told where it failed): the project keeps the
    // stamps its row holds.
    calc::SaveOrRestore(*opened, true);
}

void TFileCommands::GenericProjectOpened()
{
    if (!FGenericHook)
        return;
    FGenericHook->ReleaseGenericProject();
    FGenericHook->CreateGenericProject();
    FGenericHook->ConnectHeatPumpManager();
}

void TFileCommands::GenericProjectRelease()
{
    if (FGenericHook)
        FGenericHook->ReleaseGenericProject();
}

QString ProjectWriteBlocker(const QString& fileName)
{
    // A write bit set for nobody marks a file or folder read-only, also for an account that could
    // write it anyway; the file's read-only mark is the user's to clear, never the program's.
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const QFileInfo file(fileName);
    if (!(file.permissions() & anyWrite) || !file.isWritable())
        return QStringLiteral("Das Projekt \"%1\" ist schreibgeschützt. Jede Eingabe wird sofort gespeichert, daher "
                              "kann es nicht geöffnet werden. Heben Sie den Schreibschutz der Datei auf oder öffnen "
                              "Sie eine Kopie.")
            .arg(QDir::toNativeSeparators(fileName));
    const QFileInfo folder(file.absolutePath());
    if (!(folder.permissions() & anyWrite) || !folder.isWritable())
        return QStringLiteral("In den Ordner \"%1\" des Projekts \"%2\" darf nicht geschrieben werden. Jede Eingabe "
                              "wird sofort gespeichert, daher kann das Projekt nicht geöffnet werden. Kopieren Sie es "
                              "in einen Ordner, in den Sie schreiben dürfen.")
            .arg(QDir::toNativeSeparators(file.absolutePath()), file.fileName());
    return {};
}

void TFileCommands::OpenProject(const QString& fileName)
{
    FHost.EnsureProjectPages(); // a project shows in the pages
    TCommandScope busy(FHost);
    TModelVirProject* old = calc::CurrentProject();
    if (old)
        FHost.CommitFileEdits();
    // A file that cannot be reached or read is told with its cause, not as missing or foreign.
    struct stat st {};
    const QByteArray encoded = QFile::encodeName(fileName);
    int unreadable = ::stat(encoded.constData(), &st) != 0 ? errno : 0;
    if (unreadable == ENOENT || (unreadable == 0 && !S_ISREG(st.st_mode))) {
        environment::ShowErrorBox(environment::FormatText(
            environment::TextOrFallback(txtFileMissing, QStringLiteral("Die Datei %s gibt es nicht.")), fileName, {},
            {}));
        if (!old)
            FHost.ShowStartFrame();
        return;
    }
    if (unreadable == 0) {
        const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        unreadable = fd < 0 ? errno : 0;
        if (fd >= 0)
            ::close(fd);
    }
    if (unreadable != 0) {
        LogLine(1, environment::lkError, QStringLiteral("Projekt nicht lesbar: ") + fileName);
        environment::ShowErrorBox(environment::FormatText(
            environment::TextOrFallback(txtNotReadable, "Die Datei %s kann nicht geöffnet werden: %s"),
            QDir::toNativeSeparators(fileName),
            environment::FileErrorCause(unreadable, fileName, environment::TFileAccess::Read), {}));
        if (!old)
            FHost.ShowStartFrame();
        return;
    }
    if (!calc::CheckProjectPathLength(fileName)) {
        if (!old)
            FHost.ShowStartFrame();
        return;
    }
    if (!HasDatabaseHeader(fileName)) {
        LogLine(1, environment::lkError, QStringLiteral("Keine Projektdatei: ") + fileName);
        environment::ShowErrorBox(environment::GetText(calc::txtNotAProject));
        if (!old)
            FHost.ShowStartFrame();
        return;
    }
    // Every edit is written through at once: a project that cannot be written would fail at each
    // keystroke. It is refused here, once, with the cause.
    if (const QString cause = ProjectWriteBlocker(fileName); !cause.isEmpty()) {
        LogLine(1, environment::lkError, QStringLiteral("Projekt nicht beschreibbar: ") + fileName);
        environment::ShowErrorBox(cause);
        if (!old)
            FHost.ShowStartFrame();
        return;
    }
    // The file of the open project is opened again: it is closed first.
    if (old && SameFile(old->GetFileName(), fileName)) {
        ReleaseProject();
        old = nullptr;
    }
    if (ReadBackupPeriod() == 0)
        TModelVirProject::BackupFile(fileName);

    // The file is opened and loaded in full before the open project is let go: a file that cannot be
    // loaded leaves the open project as it was.
    auto project = std::make_unique<TModelVirProject>(fileName);
    int explained = 0;
    bool loaded = false;
    {
        TDialogWatch watch;
        project->OpenDatabase();
        explained = watch.Count;
    }
    if (project->IsOpen()) {
        loaded = project->LoadObjectTree();
        if (!loaded) {
            explained = 0;
            // The element data followed the refused file; they go back to the open project.
            if (calc::IElementDataBinding* binding = calc::ElementDataBinding(); binding && calc::CurrentProject())
                binding->SetConnection(*calc::CurrentProject());
        }
    }
    if (!loaded) {
        if (explained == 0)
            environment::ShowErrorBox(environment::GetText(calc::txtNotAProject));
        project.reset();
        if (!calc::CurrentProject())
            FHost.ShowStartFrame();
        return;
    }
    ReleaseProject();
    calc::SetCurrentProject(std::move(project));
    // A loaded project holds no results of a calculation: the first visit of the result tab calculates,
    // as after the program's start.
    ResetLastCalculated();
    TModelVirProject* opened = calc::CurrentProject();
    FHost.ShowProjectWorkArea();
    FHost.ActivateProjectTab();
    // A file of an older program version gets the rated outputs of today's base data.
    if (!opened->IsProjectVersionAtLeast(environment::ProgramVersion()))
        for (TModelVirCore* r : opened->Radiators) {
            auto* radiator = static_cast<calc::TModelVirRadiator*>(r);
            if (!radiator->IsRatedOutputCurrent())
                radiator->LookupRatedOutput(true);
        }
    // What a page shows from elsewhere is written now, for every object at once, never when a page is
    // looked at: a room type's temperature (with the room's load), a radiator's connection size. The
    // first refused row is told and ends it.
    [&] {
        for (TModelVirCore* r : opened->Rooms)
            if (!static_cast<calc::TModelVirRoom*>(r)->ApplyRoomTypeTemperature())
                return;
        for (TModelVirCore* r : opened->Radiators)
            if (!static_cast<calc::TModelVirRadiator*>(r)->ApplyDefaultConnectionSize())
                return;
    }();
    FHost.InitProjectView(TNodeObject{opened, nullptr});
    ShowOpenedProject(opened);
    for (TModelVirCore* b : opened->Buildings)
        for (TModelVirCore* c : static_cast<TModelVirBuilding*>(b)->Circuits())
            FHost.ShowInProjectPage(TPageSlot::Circuit, TNodeObject{c, nullptr});
    // Stamps program version and change time. Refused (told where it failed): the project keeps the
    // stamps its row holds.
    calc::SaveOrRestore(*opened, true);
}

void TFileCommands::FileNew()
{
    if (FHost.FileCommandsBusy())
        return;
    TCommandScope busy(FHost);
    TFileDialogRequest request;
    request.Save = true;
    request.Title = environment::TextOrFallback(txtNewProjectTitle, QStringLiteral("Neues Projekt anlegen"));
    request.Folder = environment::Path().ProjektdatenDir;
    request.FileName = calc::UniqueProjectFileName(
        environment::TextOrFallback(txtDefaultProjectName, QStringLiteral("Neues Projekt")));
    request.Filter = SaveFilter;
    QString fileName = FHost.ChooseProjectFile(request);
    // A path the file cannot have is refused before the open project is let go.
    if (!fileName.isEmpty() && !calc::CheckProjectPathLength(fileName))
        fileName.clear();
    if (!fileName.isEmpty()) {
        const QString previous = calc::CurrentProject() ? calc::CurrentProject()->GetFileName() : QString();
        // The new project replaces the open one: nothing may point at it any more.
        FHost.CommitFileEdits();
        FHost.DetachProjectViews();
        if (!calc::CreateProjectFile(fileName)) {
            if (!calc::CurrentProject()) {
                // The template could not be copied (the model has said so): the previous project comes back.
                if (!previous.isEmpty() && QFileInfo::exists(previous))
                    OpenProject(previous);
                else
                    FHost.ShowStartFrame();
            } else {
                ReleaseProject();
                environment::ShowErrorBox(environment::GetText(txtNewNoConnection));
                FHost.ShowStartFrame();
            }
            return;
        }
        GenericProjectOpened();
        TModelVirProject* project = calc::CurrentProject();
        ShowOpenedProject(project);
        FHost.EditProjectName(); // the user names the project
    }
    if (TModelVirProject* project = calc::CurrentProject(); project && project->IsOpen())
        calc::SaveOrRestore(*project, true); // refused (told): the stamps its row holds
}

// A project made by the start page.
bool TFileCommands::CreateProjectWith(const QString& fileName, const std::function<void(TModelVirProject&)>& fill)
{
    if (fileName.isEmpty() || FHost.FileCommandsBusy())
        return false;
    TCommandScope busy(FHost);
    FHost.CommitFileEdits();
    FHost.DetachProjectViews();
    const bool created = calc::CreateProjectFile(fileName);
    TModelVirProject* project = calc::CurrentProject();
    if (!created || !project || !project->IsOpen()) {
        // Without a project the model has told the user why; a file without connection is told here.
        if (project) {
            ReleaseProject();
            environment::ShowErrorBox(environment::GetText(5834));
        }
        FHost.ShowStartFrame();
        return false;
    }
    GenericProjectOpened();
    if (fill)
        fill(*project);
    ShowOpenedProject(project);
    calc::SaveOrRestore(*project, true); // refused (told): the project holds what its file holds
    return true;
}

void TFileCommands::FileOpen()
{
    if (FHost.FileCommandsBusy())
        return;
    TCommandScope busy(FHost);
    TFileDialogRequest request;
    request.Folder = environment::Path().ProjektdatenDir;
    request.Filter = ProjectFilter;
    const QString fileName = FHost.ChooseProjectFile(request);
    if (!fileName.isEmpty()) {
        TModelVirProject* open = calc::CurrentProject();
        if (FileIsInUse(fileName)) {
            ShowFileInUse();
        } else {
            OpenProject(fileName);
            // Only a project that really opened gets its generic model.
            if (calc::CurrentProject() && calc::CurrentProject() != open)
                GenericProjectOpened();
        }
    }
}

void TFileCommands::FileSaveAs()
{
    TModelVirProject* project = calc::CurrentProject();
    if (FHost.FileCommandsBusy() || !project)
        return;
    TCommandScope busy(FHost);
    TFileDialogRequest request;
    request.Save = true;
    request.Title = environment::TextOrFallback(txtSaveAsTitle, QStringLiteral("Speichern unter"));
    request.Folder = environment::Path().ProjektdatenDir;
    request.FileName = QFileInfo(FHost.ProjectCaption()).completeBaseName();
    request.Filter = SaveFilter;
    const QString fileName = FHost.ChooseProjectFile(request);
    if (fileName.isEmpty() || SameFile(fileName, project->GetFileName()) || !calc::CheckProjectPathLength(fileName))
        return;
    // What has the name now is what the user agreed to replace (or nothing): a file another
    // process puts there while the copy is made is not replaced. A file at the name that is open or
    // being written, or a journal left at it that cannot go, refuses the command before the copy, with
    // the open project as it was.
    const environment::TProjectFileTarget target(fileName);
    if (QString message; !target.MayReplace(&message)) {
        LogLine(1, environment::lkError, QStringLiteral("Das Projekt konnte nicht gespeichert werden! ") + message);
        environment::ShowErrorBox(message);
        return;
    }
    const environment::TNameIdentity chosen = target.Agreed();
    // The copy holds what is still being typed.
    FHost.CommitFileEdits();
    QString error;
    // The copy is marked in use from the moment it has the name: another window's Save As to the
    // same name meanwhile is refused instead of replacing it under this window.
    std::unique_ptr<environment::TInUseMark> mark;
    if (!CopyOpenDatabase(*project, fileName, &error, &chosen, &mark)) {
        LogLine(1, environment::lkError, QStringLiteral("Das Projekt konnte nicht gespeichert werden! ") + error);
        environment::ShowErrorBox(
            environment::FormatText(environment::GetText(calc::txtCreateFailed), fileName, {}, {}) +
            QStringLiteral("\n\n") + error);
        return; // the open project stays
    }
    // The copy holds the rows of every loaded object: the open project goes over to it and keeps
    // its objects instead of reading them all again, and the tree keeps the nodes that show them.
    FHost.DetachProjectPages();
    if (!project->SwitchToCopy(fileName, std::move(mark))) {
        ReleaseProject();
        environment::ShowErrorBox(environment::GetText(txtCopyNotOpened));
        FHost.ShowStartFrame();
        return;
    }
    ShowProject(project, true);
    // Stamps program version and change time. Refused (told where it failed): the project keeps the
    // stamps its row holds.
    calc::SaveOrRestore(*project, true);
}

void TFileCommands::OpenExample()
{
    if (FHost.FileCommandsBusy())
        return;
    TCommandScope busy(FHost);
    const QString name = environment::CurrentLanguage() == QLatin1String("ENG") ? QStringLiteral("ExampleENG.virelto")
                                                                               : QStringLiteral("Beispielhaus.virelto");
    const QString source = QDir(environment::Path().ProgrammdatenDir).filePath(name);
    if (!QFileInfo::exists(source)) {
        // An installation without its example houses: say so instead of doing nothing.
        LogLine(1, environment::lkError, QStringLiteral("Beispielhaus fehlt: ") + source);
        environment::ShowErrorBox(environment::FormatText(
            environment::TextOrFallback(txtFileMissing, QStringLiteral("Die Datei %s gibt es nicht.")), source, {},
            {}));
        return;
    }
    QString target = QDir(environment::Path().ProjektdatenDir).filePath(name);
    const bool existed = QFileInfo::exists(target);
    if (existed) {
        TFileDialogRequest request;
        request.Save = true;
        request.Title = environment::TextOrFallback(txtSaveAsTitle, QStringLiteral("Speichern unter"));
        request.Folder = environment::Path().ProjektdatenDir;
        request.FileName = target;
        request.Filter = SaveFilter;
        target = FHost.ChooseProjectFile(request);
        if (target.isEmpty())
            return;
    }
    FHost.CommitFileEdits();
    // A copy over the open project's own file waits until that file is closed.
    if (TModelVirProject* open = calc::CurrentProject(); open && SameFile(open->GetFileName(), target))
        ReleaseProject();
    QDir().mkpath(QFileInfo(target).absolutePath());
    // The copy takes the name by the rule every new project file follows: built under a working name
    // and renamed when complete, never over a file in use nor beside a journal of an earlier file,
    // and marked in use from then on; a failed copy leaves what stood at the name as it was.
    const environment::TProjectFileTarget rule(target);
    std::unique_ptr<environment::TInUseMark> mark;
    QString failure;
    if (rule.MayReplace(&failure)) {
        environment::TWorkingFile working(QFileInfo(rule.Path()).absolutePath(), CopyPrefix);
        if (!working.IsValid())
            failure = working.Error();
        else if (const int error = environment::CopyToNewFile(source, working.Name()); error != 0)
            failure = environment::FileErrorCause(error, QFileInfo(rule.Path()).absolutePath(), environment::TFileAccess::Write);
        else
            rule.Finish(working, &failure, &mark);
    }
    if (!mark) {
        LogLine(1, environment::lkError, QStringLiteral("Beispielhaus konnte nicht neu erstellt werden! ") + failure);
        environment::ShowErrorBox(environment::FormatText(environment::GetText(calc::txtCreateFailed), target, {}, {}) +
                                  QStringLiteral("\n\n") + failure);
        if (!calc::CurrentProject())
            FHost.ShowStartFrame();
        return;
    }
    if (!existed)
        LogLine(3, environment::lkInfo, QStringLiteral("Beispielhaus neu erstellt"));
    ReleaseProject();
    OpenCopiedProject(target, std::move(mark));
}

void TFileCommands::ShowStartPage()
{
    if (FHost.FileCommandsBusy())
        return;
    LogLine(3, environment::lkInfo, QStringLiteral("Startseite aufgerufen"));
    ReleaseProject();
    FHost.ShowStartFrame();
}

void TFileCommands::FileExit()
{
    if (FHost.FileCommandsBusy())
        return;
    ReleaseProject();
    FHost.CloseWindow();
}

void TFileCommands::Backup()
{
    if (!FHost.FileCommandsBusy())
        BackupProject([this](const QString& text) { FHost.ShowFileStatus(text); });
}

void TFileCommands::ConvertDatabase()
{
    if (FHost.FileCommandsBusy())
        return;
    TFileDialogRequest request;
    request.Folder = environment::Path().ProjektdatenDir;
    request.Filter = ConvertFilter;
    const QString fileName = FHost.ChooseProjectFile(request);
    if (!fileName.isEmpty()) {
        QString base, ext;
        environment::SplitFileExt(fileName, base, ext);
        const QString target = base + ProjectExtension;
        const TModelVirProject* open = calc::CurrentProject();
        if (QFileInfo::exists(target)) {
            // Never replace a project file without the user knowing.
            environment::ShowErrorBox(environment::FormatText(
                environment::TextOrFallback(txtConvertTargetExists,
                                            QStringLiteral("Die Datei %s gibt es schon; sie wird nicht ersetzt.")),
                target, {}, {}));
        } else if (open && open->IsOpen() && SameFile(open->GetFileName(), fileName)) {
            // Moved under the window's connection, every later edit of the project would fail.
            environment::ShowErrorBox(environment::FormatText(
                environment::TextOrFallback(txtOpenHere, "Die Datei %s ist in diesem Fenster geöffnet und wird nicht "
                                                         "verschoben."),
                fileName, {}, {}));
        } else if (int error = 0; environment::DatabaseInUse(fileName, &error)) {
            // A process writing it would lose its transaction with the journal that stays behind, and
            // a window that has it open would go on at a name that no longer has it.
            environment::ShowErrorBox(
                error ? MoveFailedText(fileName, target,
                                       environment::FileErrorCause(error, fileName, environment::TFileAccess::Read))
                      : environment::FormatText(
                            environment::TextOrFallback(txtHeldByOther, "Die Datei %s ist in einem anderen Fenster oder "
                                                                        "Programm geöffnet und wird nicht verschoben."),
                            fileName, {}, {}));
        } else if (const QString orphan = InterruptedMoveCompanion(fileName, target); !orphan.isEmpty()) {
            // A move killed between its renames left the file's journal at the new name: it holds the
            // pages of the file's last transaction and is neither removed nor handed to the file blindly.
            const QString message = environment::FormatText(
                environment::TextOrFallback(txtInterruptedMove,
                                            "Die Datei %s wird nicht verschoben: Unter dem neuen Namen liegt %s ohne "
                                            "seine Datei, vielleicht von einem unterbrochenen Verschieben dieser Datei. "
                                            "Bitte prüfen Sie beide Dateien."),
                QDir::toNativeSeparators(fileName), QDir::toNativeSeparators(orphan), {});
            LogLine(1, environment::lkError, QStringLiteral("Konvertieren fehlgeschlagen: ") + message);
            environment::ShowErrorBox(message);
        } else if (QString message; !environment::RemoveStaleCompanions(target, nullptr, &message)) {
            // A journal left at the new name by an earlier file would be played into the moved file at
            // its first open: it is removed first, or nothing is moved.
            LogLine(1, environment::lkError, QStringLiteral("Konvertieren fehlgeschlagen: ") + message);
            environment::ShowErrorBox(message);
        } else if (const QString cause = MoveFailure(fileName, target); !cause.isEmpty()) {
            LogLine(1, environment::lkError, QStringLiteral("Konvertieren fehlgeschlagen: ") + fileName + QStringLiteral(": ") + cause);
            environment::ShowErrorBox(cause);
        }
    }
    LogLine(3, environment::lkInfo, QStringLiteral("Datenbank in *.virelto konvertieren"));
}

// --- file helpers ------------------------------------------------------------------------------------------------------

bool ShellMoveFile(const QString& fromName, const QString& toName, bool renameOnCollision)
{
    if (!QFileInfo(fromName).isFile())
        return false;
    QString target = toName;
    if (QFileInfo::exists(target)) {
        if (!renameOnCollision)
            return false;
        const QFileInfo info(toName);
        const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
        for (int n = 2; QFileInfo::exists(target); ++n)
            target = info.dir().filePath(info.completeBaseName() + QStringLiteral(" (%1)").arg(n) + suffix);
    }
    return QFile::rename(fromName, target);
}

bool CopyOpenDatabase(const TModelVirProject& project, const QString& target, QString* errorText,
                      const environment::TNameIdentity* chosen, std::unique_ptr<environment::TInUseMark>* mark)
{
    QSqlDatabase db = project.Database();
    if (!db.isOpen()) {
        if (errorText)
            *errorText = QStringLiteral("Das Projekt ist nicht geöffnet.");
        return false;
    }
    const QFileInfo targetInfo(target);
    const environment::TProjectFileTarget rule(target, chosen ? *chosen : environment::IdentityAt(target));
    errno = 0;
    if (!QDir().mkpath(targetInfo.absolutePath())) {
        if (errorText)
            *errorText = environment::FileErrorCause(errno ? errno : EACCES, targetInfo.absolutePath(), environment::TFileAccess::Write);
        return false;
    }
    // The copy is made beside the target under a working name of its own and then takes the
    // target's name, so a failed copy leaves an existing target as it was and two copies to one
    // name at once never meet. What killed copies left in the folder goes first.
    environment::TWorkingFile part(targetInfo.absolutePath(), CopyPrefix);
    if (!part.IsValid()) {
        if (errorText)
            *errorText = part.Error();
        return false;
    }
    QSqlError copyError;
    if (!environment::CopyDatabaseInto(db, part.Name(), &copyError)) {
        if (errorText) {
            int error = environment::SystemErrorOf(db, copyError);
            // A file SQLite may not create it tries once more to open read only, and tells what that met
            // (no file): the folder, which is there, says why it takes none.
            if (error == ENOENT && QFileInfo(targetInfo.absolutePath()).isDir())
                if (const int folderError = environment::FolderWriteError(targetInfo.absolutePath()); folderError != 0)
                    error = folderError;
            *errorText = error ? environment::FileErrorCause(error, targetInfo.absolutePath(), environment::TFileAccess::Write)
                               : copyError.text();
        }
        return false;
    }
    QString message;
    if (!rule.Finish(part, &message, mark)) {
        if (errorText)
            *errorText = message;
        return false;
    }
    return true;
}

bool BackupProject(const std::function<void(const QString& text)>& status)
{
    TModelVirProject* project = calc::CurrentProject();
    if (!project || !project->IsOpen())
        return false;
    const QString folder = environment::Path().BackupDir;
    if (folder.isEmpty())
        return false;
    const QString target =
        QDir(folder).filePath(TModelVirProject::BackupFileName(QDateTime::currentDateTime(), project->GetFileName()));
    QString error;
    if (!CopyOpenDatabase(*project, target, &error)) {
        LogLine(1, environment::lkError, QStringLiteral("Sicherung fehlgeschlagen: ") + error);
        if (status)
            status(QStringLiteral("Sicherung fehlgeschlagen: ") + error);
        return false;
    }
    if (status)
        status(QStringLiteral("Projekt gesichert: ") + QDir::toNativeSeparators(target));
    return true;
}

} // namespace mainwindow
