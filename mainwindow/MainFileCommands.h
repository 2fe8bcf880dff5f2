#pragma once

// The file commands that decide which project file is open: open, new, save as, the example house,
// the start page, close, dropped files, convert and backup. They reach the window only through
// IFileCommandHost, so they can be read and tested without it; the window implements the host and
// forwards its commands here.

#include "FileDialogs.h"
#include "MainPages.h"

#include "FileCompanions.h"

#include <QString>

#include <functional>
#include <memory>

namespace calc {
class TModelVirProject;
}

namespace mainwindow {

/// What the file commands need of the main window.
class IFileCommandHost {
public:
    virtual ~IFileCommandHost() = default;
    /// True while a load, a calculation or a file command runs: a command does not start then.
    virtual bool FileCommandsBusy() const = 0;
    /// A command runs: the window's commands are disabled until the matching EndFileCommand.
    virtual void BeginFileCommand() = 0;
    virtual void EndFileCommand() = 0;
    /// False while the window has switched its file commands off (files dropped on it are ignored).
    virtual bool FileCommandsEnabled() const = 0;
    /// Makes the pages when they are still due (a project shows in them).
    virtual void EnsureProjectPages() = 0;
    /// Edits still being typed go to the model.
    virtual void CommitFileEdits() = 0;
    /// Runs a file dialog; empty when the user cancels.
    virtual QString ChooseProjectFile(const TFileDialogRequest& request) = 0;
    virtual QString ProjectCaption() const = 0;
    virtual void SetProjectCaption(const QString& caption) = 0;
    /// Empties tree and pages, so that nothing refers to the open project any more.
    virtual void DetachProjectViews() = 0;
    /// Empties the pages; the tree keeps its nodes (its objects stay loaded).
    virtual void DetachProjectPages() = 0;
    /// Empties the tree (before a project is built into it).
    virtual void ClearProjectTree() = 0;
    /// Builds the tree of a project.
    virtual void BuildProjectTree(calc::TModelVirProject* project) = 0;
    /// The tree of a project whose objects it already shows, as a build leaves it (names, opened
    /// nodes, the project's node selected and its page shown) without making its nodes again.
    virtual void ResetProjectTree(calc::TModelVirProject* project) = 0;
    /// Lets the user name the project in the tree (its root node in edit mode).
    virtual void EditProjectName() = 0;
    /// The work area (tree and pages) in place of the start page.
    virtual void ShowProjectWorkArea() = 0;
    /// The start page with its frame shown.
    virtual void ShowStartFrame() = 0;
    /// Makes the project tab the active page.
    virtual void ActivateProjectTab() = 0;
    /// Sets the flow and pages up for an object.
    virtual void InitProjectView(const TNodeObject& object) = 0;
    /// Shows an object in the page of a slot.
    virtual void ShowInProjectPage(TPageSlot slot, const TNodeObject& object) = 0;
    /// A line in the status bar, such as where a backup went.
    virtual void ShowFileStatus(const QString& text) = 0;
    /// Closes the window (the exit command).
    virtual void CloseWindow() = 0;
};

/// The file commands. They hold the generic project hook the new and open commands set up.
class TFileCommands {
public:
    explicit TFileCommands(IFileCommandHost& host) : FHost(host) {}
    TFileCommands(const TFileCommands&) = delete;
    TFileCommands& operator=(const TFileCommands&) = delete;

    /// Opens a project file in place of the open project. The new file is loaded in full before the
    /// open project is let go: a file that is missing, no project, read-only or does not load leaves
    /// the open project as it was (the start page when none was open).
    void OpenProject(const QString& fileName);
    /// Commits edits, empties tree and pages and closes the open project, so that another part of
    /// the program may work on its file; answers the closed file's name (empty: none was open).
    QString CloseOpenProject();
    /// Commits edits, detaches the views and frees the open project (closing its database first).
    void ReleaseProject();
    /// The steps after a project was made the open one: tree, caption, work area.
    void ShowOpenedProject(calc::TModelVirProject* project);
    /// True when files dropped on the window are taken now.
    bool AcceptsDroppedFiles() const;
    /// A file dropped on the window: a project file not in use elsewhere is opened.
    void OpenDroppedFile(const QString& fileName);
    void FileNew();
    /// Creates a project file in place of the open project, lets Fill add its objects and shows it;
    /// false (the project file could not be made or opened; the user has been told) shows the start page.
    bool CreateProjectWith(const QString& fileName, const std::function<void(calc::TModelVirProject&)>& fill);
    void FileOpen();
    void FileSaveAs();
    void FileExit();
    void OpenExample();
    void ShowStartPage();
    void Backup();
    void ConvertDatabase();

    /// The generic model of a project that has just opened: the previous one goes first.
    void GenericProjectOpened();
    void GenericProjectRelease();
    void SetGenericProjectHook(IGenericProjectHook* hook) { FGenericHook = hook; }

private:
    void SetCaptionFromFile(const QString& fileName);
    /// ShowOpenedProject; NodesKept: the project is the one the tree shows, gone over to a copy of
    /// its file (save as), whose objects and so the tree's nodes stay; the tree is only set back as
    /// a build leaves it.
    void ShowProject(calc::TModelVirProject* project, bool nodesKept);
    /// Opens a copy just made (save as, example house) as the open project; the start page when it
    /// cannot be opened.
    void OpenCopiedProject(const QString& fileName, std::unique_ptr<environment::TInUseMark> mark = {});

    IFileCommandHost& FHost;
    IGenericProjectHook* FGenericHook = RegisteredGenericProjectHook();
};

/// True when another window or program has the file open or writes it (a missing file, one that
/// cannot be read and the file of this window's project are not in use).
bool FileIsInUse(const QString& fileName);

/// Moves a file; with RenameOnCollision an existing target makes a free name " (2)", " (3)", ...
/// instead; without it an existing target is never replaced and the move fails.
bool ShellMoveFile(const QString& fromName, const QString& toName, bool renameOnCollision);

/// Copies the open project's database into a new file through its own connection (SQLite's
/// VACUUM INTO), so the copy holds every committed change and never a half-written page. An
/// existing target is replaced only when the copy succeeded, and only while the target is what
/// Chosen saw (nothing, or the file the user agreed to replace; without Chosen: what the target was
/// when the copy began): a file another process put at the name meanwhile stays. Error text on
/// failure. With Mark, the copy is marked in use from the moment it has the name, and the mark is
/// handed over in Mark (for the project that goes over to the copy).
bool CopyOpenDatabase(const calc::TModelVirProject& project, const QString& target, QString* errorText = nullptr,
                      const environment::TNameIdentity* chosen = nullptr,
                      std::unique_ptr<environment::TInUseMark>* mark = nullptr);

/// Copies the current project's file into the backup folder under a dated name; the project stays
/// open. Status gets the line for the status bar.
bool BackupProject(const std::function<void(const QString& text)>& status);
/// As BackupProject with the main window's status bar.
bool BackupCurrentProject();
/// Why a project file cannot be worked on (the file or its folder is read-only), in words for the
/// user; empty when it can be written.
QString ProjectWriteBlocker(const QString& fileName);

} // namespace mainwindow
