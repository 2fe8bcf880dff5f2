#include "PlanerPlugger.h"

#include "PlanerAdapter.h"

#include "dalADOBuildingMedia.h"
#include "dalADOProvider.h"
#include "modBIM.h"

#include "FileDialogs.h"

#include "FileUtils.h"
#include "KVRXmlUtils.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace companion {

namespace {

constexpr int txtReplaceFile = 4753;
constexpr int txtExported = 4154;
constexpr int txtNothingToExport = 7561;
constexpr int txtExportNotWritten = 9960;
constexpr int txtImportFailed = 8288;
constexpr int txtImported1 = 8289;
constexpr int txtImported2 = 8290;
constexpr int txtImported3 = 8291;
constexpr int txtNoPlannerFile = 8292;

// The planner's project file is an XML document of the extension xml; anything else (a text file,
// a damaged document) would be handed to the planner as its project.
bool IsPlannerFile(const QString& fileName)
{
    if (QFileInfo(fileName).suffix().compare(QStringLiteral("xml"), Qt::CaseInsensitive) != 0)
        return false;
    QDomDocument doc;
    environment::TXmlParseError error;
    return environment::TKVRXmlUtils::LoadFile(doc, fileName, error) && !doc.documentElement().isNull();
}

} // namespace

QString PlannerFileFilter()
{
    return QStringLiteral("2D/3D Projektdateien (") + QStringLiteral(".xml") + QStringLiteral(")|*")
           + QStringLiteral(".xml");
}

TPlanerPlugger::TPlanerPlugger(const QSqlDatabase& connection, const QString& workFolder, const QString& dialogFolder,
                               mainwindow::IFileDialogs* dialogs, QWidget* owner)
    : FWorkFolder(environment::WithSlash(workFolder)), FDialogFolder(environment::WithSlash(dialogFolder)), FDialogs(dialogs), FOwner(owner)
{
    FProvider = core::TDalADOProvider::CreateWithConnection(connection);
    FProvider->SetConnected(true);
    FDal = std::make_unique<projectdb::TDalADOBuildingMedia>(FProvider.get());
    FBim = std::make_unique<domain::TModelBIM>();
}

TPlanerPlugger::~TPlanerPlugger()
{
    FreeModel();
}

bool TPlanerPlugger::LoadBuildingMedia()
{
    return LoadBuildingMediaInto(FBim.get(), FProvider.get(), FDal.get());
}

void TPlanerPlugger::FreeModel()
{
    FBim.reset();
}

domain::TModelBuildingMedia* TPlanerPlugger::PlannerMedia() const
{
    return FindPlannerRecord(FBim.get());
}

QString TPlanerPlugger::ChooseFile(bool save, const QString& fileName) const
{
    if (!FDialogs)
        return {};
    mainwindow::TFileDialogRequest request;
    request.Save = save;
    request.Folder = FDialogFolder;
    request.FileName = fileName;
    request.Filter = PlannerFileFilter();
    QString chosen = FDialogs->Execute(FOwner, request);
    // The dialog's default extension.
    if (!chosen.isEmpty() && save && QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".xml");
    return chosen;
}

bool TPlanerPlugger::HasStoredPlannerFile(domain::TModelBuildingMedia* media) const
{
    if (!media)
        return false;
    // Read into the data access's own folder and removed again at once.
    const QString baseName = QStringLiteral("Export_") + media->GetUUID().ToString().mid(1, 36) + QStringLiteral(".xml");
    const QString workFile = projectdb::TDalADOBuildingMedia::WorkFile(baseName);
    const bool loaded = FDal->LoadMediaFile(media, baseName);
    const bool content = loaded && QFileInfo(workFile).size() > 0;
    QFile::remove(workFile);
    return content;
}

bool TPlanerPlugger::ExportPlannerFile()
{
    if (!FBim)
        return false;
    domain::TModelBuildingMedia* media = PlannerMedia();
    // Told before any dialog: a save dialog would only lead to nothing.
    if (!HasStoredPlannerFile(media)) {
        environment::ShowTextErrorBox(txtNothingToExport);
        return false;
    }
    const QString chosen = ChooseFile(true, FDialogFolder + media->GetMediaName() + QStringLiteral(".xml"));
    if (chosen.isEmpty())
        return false;
    bool unused = false; // replacing loses the file there: Enter keeps it
    if (QFileInfo::exists(chosen) && !environment::ConfirmDeletion(environment::GetText(txtReplaceFile), QString(), QString(), unused))
        return false;
    const QFileInfo target(chosen);
    const QString folder = environment::WithSlash(target.absolutePath());
    const QString name = PlannerBaseName(target.fileName());
    TModelPlanerAdapter adapter(media, false, QString(), QString(), false, false, true);
    QString cause;
    if (!name.isEmpty() && adapter.LoadMediaFile(folder + name + QStringLiteral(".xml"), true, &cause)) {
        // The record now names the exported file.
        media->SetMediaLink(folder);
        media->SetMediaName(name);
        adapter.SaveMediaRecord();
        adapter.Cleanup();
        environment::ShowTextInfoBox(txtExported);
        return true;
    }
    adapter.Cleanup();
    // Nothing written: no empty file that would pass for an export. The message names what was
    // tried, and why it failed where the write said so; the missing planner file was ruled out
    // before the dialog.
    environment::ShowErrorBox(environment::TText::GetTextFmt(txtExportNotWritten, QDir::toNativeSeparators(chosen)) +
                              (cause.isEmpty() ? QString() : QLatin1Char('\n') + cause));
    return false;
}

bool TPlanerPlugger::ImportPlannerFile()
{
    if (!FBim)
        return false;
    const QString chosen = ChooseFile(false, QString());
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return false;
    if (!IsPlannerFile(chosen)) {
        // Refused before anything is copied or written: the project keeps its planner file.
        environment::Log().Write(2, environment::lkError, QStringLiteral("Keine Raumplaner-Datei: ") + chosen);
        environment::ShowProgramInfoBox(environment::GetText(txtImportFailed) + QStringLiteral("\r\n")
                                        + environment::GetText(txtNoPlannerFile));
        return false;
    }
    const QFileInfo source(chosen);
    const QString copy = FWorkFolder + source.fileName();
    QDir().mkpath(FWorkFolder);
    bool copied = true;
    if (QFileInfo(copy).absoluteFilePath() != source.absoluteFilePath()) {
        QFile::remove(copy);
        copied = QFile::copy(chosen, copy);
    }

    domain::TModelBuildingMedia* media = PlannerMedia();
    const bool stored = media != nullptr;
    if (!media)
        media = NewBuildingMedia(FBim.get(), FDal.get());
    media->SetLongDescription(source.fileName());
    media->SetMediaLink(FWorkFolder);
    media->SetMediaName(PlannerBaseName(source.fileName()));
    TModelPlanerAdapter adapter(media, false, QString(), QString(), false, false, stored);
    adapter.SaveMediaRecord();
    // Only the copy just made is stored: a file of another extension must not let an older
    // planner file of the same name in the work folder slip in.
    const bool ok = copied && copy == adapter.GetFileName() && adapter.StoreMediaFile();
    adapter.Cleanup();
    if (ok)
        environment::ShowProgramInfoBox(environment::GetText(txtImported1) + QStringLiteral("\r\n")
                                        + environment::GetText(txtImported2) + QStringLiteral("\r\n")
                                        + environment::GetText(txtImported3));
    else
        environment::ShowProgramInfoBox(environment::GetText(txtImportFailed));
    return ok;
}

} // namespace companion
