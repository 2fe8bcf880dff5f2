/*
 * Copies projects between the desktop's project folder and the handheld's, one name at a time,
 * from a dialog with a list for each side. Buttons and drops between the lists both gather names
 * and end in the same copy step, which derives the files from the name, asks before it overwrites
 * and converts through a transfer file on this computer. A copy needs the device project folder
 * that filling the device list has stored, so that fill comes first. A conversion works with the
 * window's project closed; a scope guard clears the current project and reopens what was open.
 */
#include "MobileSync.h"

#include "MobileDeviceLink.h"

#include "Main.h"

#include "ProjectXml.h"
#include "modVirProject.h"

#include "ApplData.h"
#include "FileCompanions.h"
#include "KVRXmlUtils.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace companion {

namespace {

// Numbers of texts fetched with environment::GetText: the first is shown when a project's database
// does not open, the second when no device folder is set up.
constexpr int txtCopyNotOpened = 5914;
constexpr int txtNoDeviceFolder = 9605;

const QString QuestionCaption = QStringLiteral("Synchronisationshinweis");
const QString SyncText = QStringLiteral("Synchronisiere Projekt: ");

// Shows the hourglass for a scope.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Opens the noted project again once a conversion is done with the project file it worked on.
class TReopenNoted {
public:
    // Closes the window's project at once and keeps the path that CloseOpenProject returns, so the
    // guard must be created before the conversion sets its own current project.
    explicit TReopenNoted(mainwindow::TVireltoMainForm& form) : FForm(form), FNoted(form.CloseOpenProject()) {}
    ~TReopenNoted()
    {
        // The conversion's project is released before the window opens another one. An empty path
        // or a file that is gone by now leaves the window without a project.
        calc::SetCurrentProject(nullptr);
        if (!FNoted.isEmpty() && QFileInfo(FNoted).isFile())
            FForm.OpenProject(FNoted);
    }
    TReopenNoted(const TReopenNoted&) = delete;
    TReopenNoted& operator=(const TReopenNoted&) = delete;

private:
    mainwindow::TVireltoMainForm& FForm;
    QString FNoted;
};

} // namespace

// A list of projects that drags its selected names to the other list.
class TProjectList : public QListWidget {
public:
    // The side is 0 for the desktop list and 1 for the device list, the same numbers the form's
    // drag methods use.
    TProjectList(TFormMobilSync& form, int side) : FForm(form), FSide(side)
    {
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setDragEnabled(true);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::CopyAction);
    }

protected:
    // Brackets Qt's drag with the form's own record of it. The base call returns when the drag is
    // over, dropped or cancelled, and EndDrag then clears the record in either case.
    void startDrag(Qt::DropActions supportedActions) override
    {
        FForm.StartDragFrom(FSide);
        // Only the copy action is let through, because an item view removes the dragged rows from
        // its list after a move.
        QListWidget::startDrag(supportedActions & Qt::CopyAction);
        FForm.EndDrag();
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (FForm.AcceptsDrag(FSide))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (FForm.AcceptsDrag(FSide))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    // The base class is not called, so Qt inserts no items here. The names reach this list through
    // the refill that follows the copy.
    void dropEvent(QDropEvent* event) override
    {
        if (!FForm.AcceptsDrag(FSide)) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        FForm.DropOn(FSide);
    }

private:
    TFormMobilSync& FForm;
    int FSide;
};

// Builds the widgets only; the lists stay empty until FormCreate or the fill methods run. The
// object name matters, since ShowMobileSync finds the existing dialog by it.
TFormMobilSync::TFormMobilSync(mainwindow::TVireltoMainForm& form) : QDialog(&form), FForm(form)
{
    setObjectName(QStringLiteral("FormMobilSync"));
    setWindowTitle(QStringLiteral("Virelto Mobil  - Synchronisation"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    FDesk = new TProjectList(*this, 0);
    FDesk->setObjectName(QStringLiteral("lBProjectsDesk"));
    FMobil = new TProjectList(*this, 1);
    FMobil->setObjectName(QStringLiteral("lBProjectsMobil"));
    for (QListWidget* list : {static_cast<QListWidget*>(FDesk), static_cast<QListWidget*>(FMobil)})
        list->setMinimumSize(220, 260);

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    // Makes one transfer button. A click runs the handler to its end and then closes the dialog,
    // also when the user answered the handler's question with Cancel; a drop, in contrast, leaves
    // the dialog open.
    auto button = [this, buttons](const char* name, const char* caption, const char* hint, void (TFormMobilSync::*handler)()) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(hint));
        b->setFixedWidth(48);
        // Push buttons in a dialog are auto-default otherwise, and the Enter key could then start
        // a transfer.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] {
            (this->*handler)();
            done(QDialog::Accepted);
        });
        buttons->addWidget(b);
    };
    button("btnAllMobilToDesk", "<<", "Alle Projekte von Mobil übertragen", &TFormMobilSync::AllMobilToDesk);
    button("btnSelectedMobilToDesk", "<", "Ausgewähltes Projekt von Mobil übertragen", &TFormMobilSync::SelectedMobilToDesk);
    button("btnSelectedDeskToMobil", ">", "Ausgewähltes Projekt zu Mobil übertragen", &TFormMobilSync::SelectedDeskToMobil);
    button("btnAllDeskToMobil", ">>", "Alle Projekte zu Mobil übertragen", &TFormMobilSync::AllDeskToMobil);
    buttons->addStretch();

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Projekte Virelto"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Projekte Virelto Mobil"), this), 0, 2);
    lists->addWidget(FDesk, 1, 0);
    lists->addLayout(buttons, 1, 1);
    lists->addWidget(FMobil, 1, 2);

    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("btnSchliessen"));
    close->setToolTip(QStringLiteral("Dialog schließen"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &TFormMobilSync::btnSchliessenClick);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    status->setSizeGripEnabled(false);
    FStatusText = new QLabel(status);
    FStatusText->setObjectName(QStringLiteral("StatusPanel0"));
    FProgressBar = new QProgressBar(status);
    FProgressBar->setObjectName(QStringLiteral("cxProgressBar1"));
    // Positions given to SetProgress are therefore percentages.
    FProgressBar->setRange(0, 100);
    FProgressBar->setMaximumWidth(160);
    status->addWidget(FStatusText, 1);
    status->addPermanentWidget(FProgressBar);
    // Both status widgets stay hidden outside a conversion; SetProgressVisible shows and hides
    // them together.
    FStatusText->setVisible(false);
    FProgressBar->setVisible(false);

    auto* root = new QVBoxLayout(this);
    root->addLayout(lists, 1);
    root->addLayout(bottom);
    root->addWidget(status);
    setSizeGripEnabled(false);
}

QListWidget* TFormMobilSync::lBProjectsDesk() const
{
    return FDesk;
}

QListWidget* TFormMobilSync::lBProjectsMobil() const
{
    return FMobil;
}

// The result ends with a slash so that a file name can be appended directly. An unset folder stays
// empty, because a lone slash would name the root directory.
QString TFormMobilSync::DesktopProjectFolder()
{
    QString folder = environment::Path().ProjektdatenDir;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Falls back to the system's temporary folder, so the result is a usable prefix ending with a
// slash even when no folder is configured.
QString TFormMobilSync::TransferFolder()
{
    QString folder = environment::Path().TempDir;
    if (folder.isEmpty())
        folder = QDir::tempPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Checks in two stages: first that the device folder can be reached, then that the device's
// registry has an install directory for the companion. The first stage does its own telling, so
// only the second shows a message here.
bool TFormMobilSync::CheckMobilConnect()
{
    if (!CheckDeviceConnection(false))
        return false;
    const QString installDir = ReadDeviceRegistryValue(HKeyLocalMachine, DeviceCompanionKey, QStringLiteral("InstallDir"));
    if (installDir.isEmpty() || installDir == RegKeyMissing) {
        environment::TMessageRequest request;
        request.Msg = QStringLiteral("Bitte Starten Sie Virelto neu, damit eine Verbindung zum Pocket PC aufgebaut "
                                     "werden kann!\n\r\n\r");
        request.Caption = QStringLiteral("Verbindung zum Pocket PC");
        environment::MessageDialogs().Show(request);
        return false;
    }
    return true;
}

// Checks the connection before touching either list, so a lost device leaves both as they were.
void TFormMobilSync::FormCreate()
{
    if (!CheckMobilConnect())
        return;
    fillMobilProjectList();
    fillProjectList();
}

void TFormMobilSync::fillProjectList()
{
    const QString folder = DesktopProjectFolder();
    if (folder.isEmpty())
        return;
    QStringList names;
    // The name filter of QDir ignores case by default, while the test below does not. A file
    // "Haus.VIRELTO" is skipped, since copyProject would later look for "Haus.virelto", which is
    // another file where case counts. "Haus.virelto" loses its 8 last characters and is listed as
    // "Haus".
    for (const QString& file : QDir(folder).entryList({QLatin1Char('*') + DesktopProjectExtension}, QDir::Files, QDir::Name))
        if (file.endsWith(DesktopProjectExtension))
            names << file.chopped(DesktopProjectExtension.size());
    if (names.isEmpty())
        return;
    FDesk->clear();
    FDesk->addItems(names);
}

// Besides filling the list, this stores the device project folder, without which copyProject
// returns at once.
void TFormMobilSync::fillMobilProjectList()
{
    if (!CheckDeviceConnection(false))
        return;
    const QString installDir = ReadDeviceRegistryValue(HKeyLocalMachine, DeviceCompanionKey, QStringLiteral("InstallDir"));
    if (installDir.isEmpty() || installDir == RegKeyMissing)
        return;
    // An install directory "\Program Files\Virelto Mobil" gives "\Program Files\Virelto
    // Mobil\projects\". The closing backslash lets copyProject append the file name directly.
    FDeviceProjectFolder = installDir + QStringLiteral("\\projects\\");
    QStringList names;
    for (const QString& file : FindDeviceFiles(FDeviceProjectFolder, DeviceProjectExtension))
        names << file.chopped(DeviceProjectExtension.size());
    if (names.isEmpty())
        return;
    FMobil->clear();
    FMobil->addItems(names);
}

// Any answer other than Ok counts as a refusal.
bool TFormMobilSync::Ask(const QString& text)
{
    environment::TMessageRequest request;
    request.Msg = text;
    request.Caption = QuestionCaption;
    request.Kind = environment::TMessageKind::OkCancel;
    return environment::MessageDialogs().Show(request).Result == environment::TModalResult::Ok;
}

// Returns copies of the texts in row order, whatever order they were selected in. The copies stay
// valid when a refill clears the list.
static QStringList Names(const QListWidget* list, bool selectedOnly)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        if (!selectedOnly || list->item(i)->isSelected())
            names << list->item(i)->text();
    return names;
}

// Copies one name after another; a project that fails or is refused does not stop the ones after
// it. Both lists are refreshed once at the end, even when no name was given.
void TFormMobilSync::CopyNames(const QStringList& names, int direction)
{
    for (const QString& name : names)
        copyProject(name, direction);
    FormCreate();
}

void TFormMobilSync::AllMobilToDesk()
{
    if (Ask(QStringLiteral("Wollen Sie wirklich alle Projekte von Virelto Mobil zu Virelto übertragen?")))
        CopyNames(Names(FMobil, false), MobilToDesk);
}

void TFormMobilSync::SelectedMobilToDesk()
{
    CopyNames(Names(FMobil, true), MobilToDesk);
}

void TFormMobilSync::SelectedDeskToMobil()
{
    CopyNames(Names(FDesk, true), DeskToMobil);
}

void TFormMobilSync::AllDeskToMobil()
{
    if (Ask(QStringLiteral("Wollen Sie wirklich alle Projekte von Virelto zu Virelto Mobil übertragen?")))
        CopyNames(Names(FDesk, false), DeskToMobil);
}

void TFormMobilSync::btnSchliessenClick()
{
    reject();
}

// Takes the selected names when the drag begins, so later changes of the selection do not alter
// what is dropped.
void TFormMobilSync::StartDragFrom(int side)
{
    FDragSide = side;
    FDragNames = Names(side == 0 ? FDesk : FMobil, true);
}

// The drag side is -1 while neither list is dragging, which turns away drags from outside the
// dialog. A list also refuses its own names: with a drag from side 0, only side 1 accepts.
bool TFormMobilSync::AcceptsDrag(int side) const
{
    return FDragSide >= 0 && FDragSide != side;
}

void TFormMobilSync::DropOn(int side)
{
    if (!AcceptsDrag(side))
        return;
    // CopyNames takes its list by reference and may show message boxes on the way, so it gets a
    // copy that EndDrag cannot clear under it.
    const QStringList names = FDragNames;
    // The target side sets the direction: a drop on side 0 can only have come from the device
    // list.
    CopyNames(names, side == 0 ? MobilToDesk : DeskToMobil);
}

void TFormMobilSync::EndDrag()
{
    FDragSide = -1;
    FDragNames.clear();
}

// Decides by which files exist. With both present the user is asked before the target is replaced.
// With only the desktop file, a copy to the device runs unasked and a copy from it shows an error.
// Without the desktop file, a copy from the device runs unasked and a copy to it does nothing.
void TFormMobilSync::copyProject(const QString& name, int direction)
{
    if (!CheckDeviceConnection(false) || FDeviceProjectFolder.isEmpty())
        return;
    // For "Haus" the three paths end in "projects\Haus.kvrxml" on the device, "Haus.virelto" in
    // the desktop folder and "Haus.kvrxml" in the transfer folder. Both convert methods build or
    // receive this same transfer path, so the naming has to stay in step.
    const QString deviceFile = FDeviceProjectFolder + name + DeviceProjectExtension;
    const QString projectFile = DesktopProjectFolder() + name + DesktopProjectExtension;
    const QString transferFile = TransferFolder() + name + DeviceProjectExtension;
    // The copy in the transfer folder is a step of this call only and goes with it.
    struct TRemoveTransfer {
        QString File;
        // Runs on every way out of the function, including refusals and errors; removing a file
        // that was never made merely returns false.
        ~TRemoveTransfer() { QFile::remove(File); }
    } removeTransfer{transferFile};
    QString errorText;
    auto toDevice = [&] {
        // A failed conversion stops here without a second message, as errorText is filled by the
        // copy alone.
        if (convertToCryptXml(projectFile, name) && !CopyFileToDevice(transferFile, deviceFile, errorText))
            environment::ShowErrorBox(errorText);
    };
    auto fromDevice = [&] {
        // A file too large to be a project is not copied at all.
        if (QFileInfo(DeviceLocalPath(deviceFile)).size() > environment::TKVRXmlUtils::MaxSize) {
            environment::ShowErrorBox(QStringLiteral("Fehler: ") + deviceFile + QStringLiteral(": ")
                                      + QStringLiteral("Das Dokument ist größer als %1 MiB und wird nicht gelesen.")
                                            .arg(environment::TKVRXmlUtils::MaxSize / (1024 * 1024)));
            return;
        }
        if (CopyFileFromDevice(deviceFile, transferFile))
            convertToVirelto(transferFile, name);
        else
            environment::ShowErrorBox(QStringLiteral("Quelldatei ") + deviceFile +
                                      QStringLiteral(" konnte auf dem Pocket PC nicht gelesen werden."));
    };
    if (QFileInfo(projectFile).isFile()) {
        if (!DeviceFileExists(deviceFile)) {
            if (direction == MobilToDesk) {
                environment::TMessageRequest request;
                request.Msg = QStringLiteral("Beim Synchronisieren ist ein Fehler aufgetreten. Bitte versuchen Sie die "
                                             "Snychronisation erneut");
                request.Caption = QStringLiteral("Synchronisations-Fehler");
                environment::MessageDialogs().Show(request);
            } else {
                toDevice();
            }
        } else if (direction == MobilToDesk) {
            if (Ask(QStringLiteral("Es besteht bereits ein Projekt mit demNamen \"") + name +
                    QStringLiteral("\" auf dem PC. Soll das Projekt überschrieben werden?")))
                fromDevice();
        } else {
            if (Ask(QStringLiteral("Es besteht bereits ein Projekt mit dem Namen \"") + name +
                    QStringLiteral("\" auf dem Pocket PC. Soll das Projekt überschrieben werden?")))
                toDevice();
        }
    } else if (direction == MobilToDesk) {
        fromDevice();
    }
}

// Opens the desktop file as the current project, exports it into a new XML tree and saves that to
// the transfer file. The result is true only when the save succeeded.
bool TFormMobilSync::convertToCryptXml(const QString& projectFile, const QString& name)
{
    if (!QFileInfo(projectFile).isFile())
        return false;
    const QString transferFile = TransferFolder() + name + DeviceProjectExtension;
    // Placed before the project is opened, so the early return for an unopened database also
    // brings the window's project back.
    TReopenNoted reopen(FForm);
    calc::SetCurrentProject(std::make_unique<calc::TModelVirProject>(projectFile));
    // A borrowed pointer: ownership went to the current project above, and it is valid until the
    // guard clears that at the end of the function.
    calc::TModelVirProject* project = calc::CurrentProject();
    project->OpenDatabase();
    if (!project->IsOpen()) {
        environment::ShowErrorBox(environment::GetText(txtCopyNotOpened));
        return false;
    }
    project->LoadObjectTree();
    calc::TXmlElement doc = calc::NewProjectTree();
    // Declared after the guard and so destroyed before it: the hourglass is gone by the time the
    // window reopens its project.
    TWaitCursor wait;
    SetProgressVisible(true, SyncText + transferFile);
    SetProgress(5);
    bool written = false;
    // Exceptions of the export are caught here so that the lines after the block still hide the
    // progress display. The flag then stays false, and the caller copies nothing to the device.
    try {
        calc::ExportProjectXml(*project, doc);
        SetProgress(50);
        // The configured folder may not exist yet; mkpath also succeeds when it does.
        QDir().mkpath(TransferFolder());
        written = calc::SaveProjectXml(doc, transferFile);
        if (!written)
            environment::ShowErrorBox(QStringLiteral("Fehler: ") + transferFile);
    } catch (const std::exception& e) {
        environment::ShowErrorBox(QStringLiteral("Fehler: ") + QString::fromUtf8(e.what()));
    }
    SetProgress(100);
    SetProgressVisible(false, {});
    return written;
}

// Failures up to the root element check return before the guard exists, so the window's open
// project is not disturbed by an unreadable or foreign document.
bool TFormMobilSync::convertToVirelto(const QString& transferFile, const QString& name)
{
    if (!QFileInfo(transferFile).isFile())
        return false;
    // The whole document is read before anything is closed or replaced.
    calc::TXmlReadDocument doc;
    environment::TXmlParseError parseError;
    if (!calc::TXmlReadDocument::LoadFile(doc, transferFile, parseError)) {
        environment::ShowErrorBox(QStringLiteral("Fehler: ") + environment::TKVRXmlUtils::ParseErrorText(parseError));
        return false;
    }
    if (doc.documentElement().tagName() != QLatin1String("project")) {
        environment::Log().Write(2, environment::lkError, QStringLiteral("Project not found"));
        environment::ShowErrorBox(environment::TextOrFallback(7531, "Die Datei enthält kein Projekt."));
        return false;
    }
    // The user has agreed to replace what has the desktop project's name now. The new file is built
    // under a working name beside it and takes the name by the rule of every new project file: the
    // old project stays whole until the new one has its name, and a file that took the name since is
    // not replaced.
    const environment::TProjectFileTarget target(DesktopProjectFolder() + name + DesktopProjectExtension);
    // The open project may be the very one to be replaced, so it is closed before the build. When
    // it is, the guard afterwards opens the new file under the old path.
    TReopenNoted reopen(FForm);
    TWaitCursor wait;
    SetProgressVisible(true, SyncText + name);
    SetProgress(5);
    calc::TXmlImportResult result;
    const bool replaced = calc::BuildProjectFileFromXml(target, doc, result);
    SetProgress(90);
    SetProgress(100);
    SetProgressVisible(false, {});
    return replaced;
}

// Both showing and hiding reset the bar to 0, so the next conversion does not start with the last
// one's position.
void TFormMobilSync::SetProgressVisible(bool visible, const QString& text)
{
    FStatusText->setVisible(visible);
    FProgressBar->setVisible(visible);
    FProgressBar->setValue(0);
    FStatusText->setText(visible ? text : QString());
    // Painted now, without running the events that wait: nothing else runs inside the exchange.
    FStatusText->repaint();
    FProgressBar->repaint();
}

// Repaints at once because a conversion does not return to the event loop between its steps.
void TFormMobilSync::SetProgress(int position)
{
    FProgressBar->setValue(position);
    FProgressBar->repaint();
}

// Makes the dialog on the first call and reuses it later. The window is its parent and owns it, so
// closing only hides it.
void ShowMobileSync(mainwindow::TVireltoMainForm& form)
{
    // Without a device folder there is nothing to exchange with: the user learns what is missing.
    if (!ActiveSyncInstalled()) {
        environment::TMessageRequest request;
        request.Msg = environment::GetText(txtNoDeviceFolder);
        request.Caption = QStringLiteral("Virelto Mobil");
        environment::MessageDialogs().Show(request);
        return;
    }
    // Asked on every call, before the dialog is looked up, so an existing dialog does not open
    // either while the device is away.
    if (!TFormMobilSync::CheckMobilConnect())
        return;
    auto* dialog = form.findChild<TFormMobilSync*>(QStringLiteral("FormMobilSync"), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new TFormMobilSync(form);
        // Needed only for a new dialog; a reused one still holds the lists refilled after its last
        // closing.
        dialog->FormCreate();
        dialog->exec();
    } else {
        dialog->exec();
    }
    // The next showing starts with the lists as they are now.
    dialog->fillMobilProjectList();
    dialog->fillProjectList();
}

} // namespace companion

#include "moc_MobileSync.cpp"
