/*
 * Sends mail by starting the desktop's xdg-email command with address, subject, text and
 * attachments as arguments, and builds the support mail on top of that. EMailCommand asks for a
 * text, packs a copy of the project, prints the preview as PDF and passes the paths on.
 * SendMailWithAttachmentFiles reports the outcome to the user, while SendMapiMail below it builds
 * the arguments and turns exit codes into error texts. Two function-local statics live as long as
 * the process: the replaceable mail launcher and the table of libzip functions, which is filled on
 * first use.
 */
#include "MailSender.h"

#include "ADOHelper.h"
#include "FileCompanions.h"
#include "FileUtils.h"
#include "ForAll.h"
#include "I18NDV.h"
#include "PdfOutput.h"
#include "PrintEngine.h"
#include "StdDruck.h"
#include "WordExport.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include <dlfcn.h>

namespace print {

namespace {

/// The mail error codes this file names itself.
constexpr int MapiInvalidRecipients = 25;

// Kept inside a function so that it is constructed at the first call, whatever the start order of
// other units. The reference lets SetMailLauncher assign to the same object that RunMailProgram
// reads.
TMailLauncher& Launcher()
{
    static TMailLauncher launcher;
    return launcher;
}

// Gives the program's exit code, or -1 when it could not start or crashed. An installed launcher
// takes the place of the process, and SendMapiMail reads its answer by the same rule: 0 is
// success, -1 means there is no exit code.
int RunMailProgram(const QString& program, const QStringList& arguments)
{
    if (Launcher())
        return Launcher()(program, arguments);
    QProcess process;
    // An argument list, never a shell line: no subject, text or file name can become a command.
    process.start(program, arguments);
    if (!process.waitForStarted())
        return -1;
    // The wait is capped at 120000 ms, two minutes, and blocks this thread without running its
    // event loop.
    process.waitForFinished(120000);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void ShowError(const QString& text, const QString& caption)
{
    environment::ShowErrorBox(text, caption);
}

/// The program's windows take no input while the mail program starts.
struct TDisabledWindows {
    TDisabledWindows()
    {
        // Only windows that this object disables itself are noted. One that was already disabled,
        // for example behind a modal dialog, must not come back enabled when the destructor runs.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isEnabled()) {
                w->setEnabled(false);
                Windows << w;
            }
    }
    ~TDisabledWindows()
    {
        for (const QPointer<QWidget>& w : Windows)
            if (w)
                w->setEnabled(true);
    }
    // A QPointer turns null when its window is destroyed in the meantime, which the destructor
    // checks before enabling.
    QList<QPointer<QWidget>> Windows;
};

/// The ";"-parts of every entry of an attachment list, each entry completed by its own file name.
QStringList AttachmentListParts(const QString& attachments)
{
    // Entries are separated by "|". A closing "|" leaves a blank last entry, which is dropped; an
    // empty entry further in stays, becomes ";" below and yields two empty parts that
    // AttachmentFiles skips.
    QStringList entries = attachments.split(QLatin1Char('|'));
    if (!entries.isEmpty() && entries.last().trimmed().isEmpty())
        entries.removeLast();
    QStringList parts;
    for (QString entry : entries) {
        // "/tmp/a.pdf" becomes "/tmp/a.pdf;a.pdf" and so gives the parts "/tmp/a.pdf" and "a.pdf".
        // An entry that already has a ";" is split as it stands.
        if (!entry.contains(QLatin1Char(';')))
            entry += QLatin1Char(';') + QFileInfo(entry).fileName();
        parts << entry.split(QLatin1Char(';'));
    }
    return parts;
}

} // namespace

// Hands back the launcher that was set before, so that a caller can restore it. Setting an empty
// one makes RunMailProgram start the real process again.
TMailLauncher SetMailLauncher(TMailLauncher launcher)
{
    TMailLauncher previous = Launcher();
    Launcher() = std::move(launcher);
    return previous;
}

// Keeps the parts that name an existing file, with relative names resolved against the working
// directory, and silently drops the rest. A path that itself contains "|" or ";" cannot pass
// through this list form; use SendMailWithAttachmentFiles for it.
QStringList AttachmentFiles(const QString& attachments)
{
    QStringList files;
    for (const QString& part : AttachmentListParts(attachments))
        if (!part.isEmpty() && QFileInfo(part).isFile())
            files << QFileInfo(part).absoluteFilePath();
    return files;
}

QString MapiErrorText(int code)
{
    // The position in the table is the code, so an entry must not be inserted or removed without
    // renumbering. 11 gives "Attachment not found"; 7 has no text and 27 lies past the end, so
    // both give "Unknown Error Code: " with the number.
    static const char* const texts[] = {nullptr,
                                        "User cancelled request",
                                        "General MAPI failure",
                                        "Logon failure",
                                        "Disk full",
                                        "Insufficient memory",
                                        "Access denied",
                                        nullptr,
                                        "Too many sessions",
                                        "Too many files open",
                                        "Too many recipients",
                                        "Attachment not found",
                                        "Failed to open attachment",
                                        "Failed to write attachment",
                                        "Unknown recipient",
                                        "Invalid recipient type",
                                        "No messages",
                                        "Invalid message",
                                        "Text too large.",
                                        "Invalid session",
                                        "Type not supported",
                                        "Ambiguous recipient",
                                        "Message in use",
                                        "Network failure",
                                        "Invalid edit fields",
                                        "Invalid recipients",
                                        "Not supported"};
    if (code > 0 && code < int(std::size(texts)) && texts[code])
        return QLatin1String(texts[code]);
    return QStringLiteral("Unknown Error Code: ") + QString::number(code);
}

QString DefaultMailProfile()
{
    return {};
}

// True means that xdg-email ended with 0, not that the mail was delivered. An empty address is
// allowed and simply left out of the arguments. On failure the cause has been shown in an error
// box before false is returned.
bool SendMapiMail(const QString& recipientName, const QString& address, const QString& subject,
                  const QStringList& attachments, const QString& text)
{
    Q_UNUSED(recipientName); // the mail program shows the address itself
    try {
        const QString to = address.trimmed();
        // Only a plain address goes to the mail program: nothing else can add headers or options.
        if (!to.isEmpty() && (!environment::IsPlainMailAddress(to) || to.startsWith(QLatin1Char('-')))) {
            ShowError(MapiErrorText(MapiInvalidRecipients), QStringLiteral("Error"));
            return false;
        }
        // Each value is a list element of its own behind its option, so blanks, quotes and line
        // breaks need no escaping. The address has no option and goes last.
        QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--body"), text};
        for (const QString& file : attachments)
            arguments << QStringLiteral("--attach") << QFileInfo(file).absoluteFilePath();
        if (!to.isEmpty())
            arguments << to;
        // The inner block ends the life of the window lock before an error box can open, so the
        // windows take input again by then; the code is declared outside because it is read
        // afterwards.
        int code = 0;
        {
            TDisabledWindows disabled;
            code = RunMailProgram(QStringLiteral("xdg-email"), arguments);
        }
        if (code == -1) {
            ShowError(QStringLiteral("Error while trying to send email"), QStringLiteral("Error"));
            return false;
        }
        if (code != 0) {
            // The mail program's exit codes: 1 bad call, 2 a file is missing, 3 no mail program, 4 failed.
            const int mapi = code == 1 ? 17 : code == 2 ? 11 : code == 3 ? 3 : 2;
            // The exit code picks a text by its table position: 1 gives "Invalid message", 2
            // "Attachment not found", 3 "Logon failure", and 4 or anything else "General MAPI
            // failure".
            ShowError(MapiErrorText(mapi), QStringLiteral("Error"));
            return false;
        }
        return true;
    } catch (const std::exception&) {
        ShowError(QStringLiteral("An unexpected error occured."), QStringLiteral("Error:"));
        return false;
    }
}

bool SendMailWithAttachments(const QString& address, const QString& subject, const QString& text,
                             const QString& unused1, const QString& unused2, bool deleteAfter,
                             const QString& attachments)
{
    Q_UNUSED(unused1);
    Q_UNUSED(unused2);
    return SendMailWithAttachmentFiles(address, subject, text, deleteAfter, AttachmentFiles(attachments));
}

// Adds the general result message; after a failure SendMapiMail has already shown the cause. With
// deleteAfter the files are removed whether or not the mail was sent, so pass true only for files
// that may be lost.
bool SendMailWithAttachmentFiles(const QString& address, const QString& subject, const QString& text, bool deleteAfter,
                                 const QStringList& files)
{
    TWaitCursor cursor;
    const bool sent = SendMapiMail(QString(), address, subject, files, text);
    if (sent)
        ShowDVInfo(221);
    else
        ShowDVWarning(228);
    if (deleteAfter)
        for (const QString& file : files)
            QFile::remove(file);
    return sent;
}

namespace {

// libzip is loaded when the first archive is made, not with the program: it brings the crypto
// library along, and a start that never sends a project would pay for both.
struct TZipApi {
    // The types are taken from zip.h, so each pointer follows the signature declared there. ZipApi
    // gives the table out only when all nine functions were found, so its users need no null check
    // per member.
    decltype(&zip_open) Open = nullptr;
    decltype(&zip_source_file) SourceFile = nullptr;
    decltype(&zip_file_add) FileAdd = nullptr;
    decltype(&zip_source_free) SourceFree = nullptr;
    decltype(&zip_discard) Discard = nullptr;
    decltype(&zip_close) Close = nullptr;
    decltype(&zip_get_error) GetError = nullptr;
    decltype(&zip_error_code_system) ErrorSystem = nullptr;
    decltype(&zip_error_code_zip) ErrorZip = nullptr;
};

// F is deduced from the table member. The cast cannot check that the name belongs to it, so name
// and member must be kept in step by hand.
template <typename F>
bool ResolveZipFunction(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

// Null when the library or one of its functions is missing (logged once).
const TZipApi* ZipApi()
{
    // Runs once, at the first call, and the result is kept, a failure included: a missing library
    // is not looked for again in this process. The library is never closed, because the pointers
    // must stay valid.
    static const std::optional<TZipApi> api = []() -> std::optional<TZipApi> {
        // RTLD_NOW makes unresolved functions fail here instead of at a later call; RTLD_LOCAL
        // keeps the library's symbols out of the lookup for others.
        void* library = dlopen(VR_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
        TZipApi a;
        if (library && ResolveZipFunction(library, "zip_open", a.Open)
            && ResolveZipFunction(library, "zip_source_file", a.SourceFile)
            && ResolveZipFunction(library, "zip_file_add", a.FileAdd)
            && ResolveZipFunction(library, "zip_source_free", a.SourceFree)
            && ResolveZipFunction(library, "zip_discard", a.Discard)
            && ResolveZipFunction(library, "zip_close", a.Close) && ResolveZipFunction(library, "zip_get_error", a.GetError)
            && ResolveZipFunction(library, "zip_error_code_system", a.ErrorSystem)
            && ResolveZipFunction(library, "zip_error_code_zip", a.ErrorZip))
            return a;
        // The chain above stops at the first failure, so this is the message for that one. It may
        // be null, in which case the library name is logged.
        const char* reason = dlerror();
        environment::Log().Write(1, environment::lkError,
                                 QStringLiteral("ZIP-Bibliothek nicht geladen: ")
                                     + QString::fromLocal8Bit(reason ? reason : VR_LIBZIP_SONAME));
        return std::nullopt;
    }();
    return api ? &*api : nullptr;
}

} // namespace

namespace {

// A copy of the project file as it is committed, through SQLite as Save As copies (an open window's
// transaction is never half in it); a file SQLite cannot read is copied as it lies, for the support
// to look at.
bool CopyProjectFile(const QString& project, const QString& copy, QString* reason)
{
    // A failure on this way is not reported; the reason given to the caller comes from the plain
    // copy below.
    if (auto connection = environment::OpenJetDatabase(project, true)) {
        QSqlError error;
        if (environment::CopyDatabaseInto(connection->Database(), copy, &error))
            return true;
        // Clears away what the failed database copy left, since the plain copy uses the same name.
        QFile::remove(copy);
    }
    const int error = environment::CopyToNewFile(project, copy);
    if (error != 0 && reason)
        *reason = QStringLiteral("Die Kopie %1 konnte nicht angelegt werden: %2")
                      .arg(QDir::toNativeSeparators(copy),
                           environment::FileErrorCause(error, QFileInfo(copy).absolutePath(), environment::TFileAccess::Write));
    return error == 0;
}

} // namespace

// Makes an archive with one entry, named after the file without its folder. On failure it returns
// false and, if reason is not null, fills it with a text for the user.
bool ZipSingleFile(const QString& file, const QString& archive, QString* reason)
{
    const auto failed = [&](const QString& cause) {
        if (reason)
            *reason = QStringLiteral("Das Archiv %1 konnte nicht geschrieben werden: %2").arg(QDir::toNativeSeparators(archive), cause);
        return false;
    };
    const TZipApi* zip = ZipApi();
    if (!zip)
        return failed(QStringLiteral("Die ZIP-Bibliothek fehlt."));
    // Packed under a working name beside the archive and synced; the archive's name goes to it only
    // when it is whole, so that a failure leaves what stood there.
    const QFileInfo info(archive);
    // Taken before packing starts, because MoveTo is given it as the state of the archive's name
    // before the work.
    const environment::TNameIdentity former = environment::IdentityAt(info.absoluteFilePath());
    // For "Haus.zip" the working name starts with ".Haus.zip." and ends in ".zip". Staying in the
    // same folder keeps the final move within one file system.
    environment::TWorkingFile working(info.absolutePath(), QLatin1Char('.') + info.fileName() + QLatin1Char('.'), QStringLiteral(".zip"));
    if (!working.IsValid())
        return failed(working.Error());
    // An error of 0 means the library named no system error; the text for EIO then stands in, so
    // that the message still has a cause.
    const auto cause = [&](int error) {
        return error ? environment::FileErrorCause(error, info.absolutePath(), environment::TFileAccess::Write)
                     : QString::fromLocal8Bit(std::strerror(EIO));
    };
    int error = 0;
    // ZIP_EXCL makes the call fail if a file of the working name already exists.
    zip_t* handle = zip->Open(QFile::encodeName(working.Name()).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!handle)
        return failed(cause(errno));
    // Covers the file from offset 0 to its end. The contents are read only in Close, so the file
    // must stay in place until then.
    zip_source_t* source = zip->SourceFile(handle, QFile::encodeName(file).constData(), 0, -1);
    const QByteArray entry = QFileInfo(file).fileName().toUtf8();
    if (!source || zip->FileAdd(handle, entry.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        // A successful FileAdd hands the source to the archive; after a failed one it still
        // belongs to this function and must be freed here.
        if (source)
            zip->SourceFree(source);
        // The error lives in the handle, so it is read before Discard frees both.
        const int system = zip->ErrorSystem(zip->GetError(handle));
        zip->Discard(handle);
        return failed(environment::FileErrorCause(system ? system : ENOENT, file, environment::TFileAccess::Read));
    }
    // The library writes the whole archive here; a refused read of the file or write of the
    // archive is told by the system's error it met.
    if (zip->Close(handle) != 0) {
        // A failed Close leaves the handle open, so it still has to be discarded, again after its
        // error has been read. An open or read error is blamed on the source file, any other on
        // the archive.
        zip_error_t* closeError = zip->GetError(handle);
        const int code = zip->ErrorZip(closeError);
        const int system = zip->ErrorSystem(closeError);
        zip->Discard(handle);
        return failed(code == ZIP_ER_OPEN || code == ZIP_ER_READ
                          ? environment::FileErrorCause(system ? system : EIO, file, environment::TFileAccess::Read)
                          : cause(system));
    }
    // The data must be on disk before the name moves; otherwise a power cut could leave the
    // archive's name on an incomplete file.
    if (const int synced = environment::SyncFile(working.Name()); synced != 0)
        return failed(cause(synced));
    QString message;
    if (!working.MoveTo(info.absoluteFilePath(), former, &message))
        return failed(message);
    return true;
}

// --- the support form ---------------------------------------------------------------------------

TFormErrorReport::TFormErrorReport(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormErrorReport"));
    setWindowTitle(DVString(207));
    auto* layout = new QVBoxLayout(this);
    LabelMemoError = new QLabel(DVString(206), this);
    LabelMemoError->setObjectName(QStringLiteral("LabelMemoError"));
    LabelMemoError->setWordWrap(true);
    MemoError = new QPlainTextEdit(this);
    MemoError->setObjectName(QStringLiteral("MemoError"));
    ChBoxErrorPrint = new QCheckBox(DVString(208), this);
    ChBoxErrorPrint->setObjectName(QStringLiteral("ChBoxErrorPrint"));
    ChBoxErrorFile = new QCheckBox(DVString(209), this);
    ChBoxErrorFile->setObjectName(QStringLiteral("ChBoxErrorFile"));
    layout->addWidget(LabelMemoError);
    // The stretch of 1 gives the text field the extra height when the dialog grows.
    layout->addWidget(MemoError, 1);
    layout->addWidget(ChBoxErrorPrint);
    layout->addWidget(ChBoxErrorFile);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    FBtnOK = new QPushButton(DVString(210), this);
    FBtnOK->setObjectName(QStringLiteral("FBtnOK"));
    FBtnOK->setDefault(true);
    FBtnCancel = new QPushButton(DVString(193), this);
    FBtnCancel->setObjectName(QStringLiteral("FBtnCancel"));
    buttons->addWidget(FBtnOK);
    buttons->addWidget(FBtnCancel);
    layout->addLayout(buttons);
    // The buttons only set the dialog's result; EMailCommand reads the text and the boxes from the
    // form afterwards.
    connect(FBtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(FBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 340);
}

// True only when the mail program took the mail. A project copy or PDF that fails does not stop
// it: the mail then goes without that file.
bool EMailCommand(TFormStdDruck& preview)
{
    PdfLoad();
    if (!PdfAvailable()) {
        ShowDVWarning(228);
        return false;
    }
    const TPrintEngineSettings& settings = EngineSettings();
    // Joined without a separator, so TempFolder has to end with one.
    const QString folder = settings.TempFolder + QStringLiteral("ISend/");
    QDir().mkpath(folder);
    // The short date can contain slashes in some locales, so the name is passed through
    // RemoveFileNameChars; the folder stays outside, because its slashes must survive.
    const QString pdfName = folder
                            + RemoveFileNameChars(settings.ProductWord + QStringLiteral(" vom ")
                                               + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)
                                               + QStringLiteral(".pdf"));
    TFormErrorReport form(&preview);
    if (RunModal(form) != QDialog::Accepted) {
        PdfEndDriver();
        return false;
    }
    PdfInitDriver();
    const QString body = form.MemoError->toPlainText();
    // The files go to the mail as a list: a ";" or "|" in a folder name must not split a path.
    QStringList attachments;
    if (form.ChBoxErrorFile->isChecked() && QFileInfo::exists(settings.ProjectFile)) {
        const QString project = settings.ProjectFile;
        // The copy and its archive are the program's own files in its temporary folder: nothing
        // beside the user's project is written. The project file's own extension (not a fixed four
        // characters) gives way to ".zip".
        const QFileInfo info(project);
        const QString copy = folder + info.fileName();
        // "Haus.v2.dat" gives "Haus.v2.zip", as only the last extension is cut off.
        const QString archive = folder + info.completeBaseName() + QStringLiteral(".zip");
        // Leftovers of an earlier run go first, so that an archive found after packing is the new
        // one.
        QFile::remove(copy);
        QFile::remove(archive);
        QString reason;
        const bool copied = CopyProjectFile(project, copy, &reason);
        // Nothing is packed when the copy failed, so reason keeps the cause of the step that went
        // wrong.
        const bool packed = copied && ZipSingleFile(copy, archive, &reason);
        // The unpacked copy is needed only for packing and goes in either case; the archive stays
        // for the mail.
        QFile::remove(copy);
        if (packed && QFileInfo::exists(archive))
            attachments << QFileInfo(archive).absoluteFilePath();
        else
            ShowWarningText(DVStringFmt(172, archive) + (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason));
    }
    if (form.ChBoxErrorPrint->isChecked()) {
        MakePdfFromPreview(preview, pdfName, false);
        if (QFileInfo(pdfName).isFile())
            attachments << QFileInfo(pdfName).absoluteFilePath();
    }
    PdfEndDriver();
    bool sent = false;
    try {
        // The paths go as a list and deleteAfter is false, so archive and PDF stay in the folder
        // after sending.
        sent = SendMailWithAttachmentFiles(settings.SupportAddress,
                                           DVStringFmt(205, QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)),
                                           body, false, attachments);
    } catch (const std::exception&) {
        sent = false;
    }
    return sent;
}

} // namespace print

#include "moc_MailSender.cpp"
