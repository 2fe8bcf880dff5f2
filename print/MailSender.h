#pragma once

// Mail with attachments through the desktop's mail program: the program's compose window opens
// with recipient, subject, text and the attached files (xdg-email, started with an argument list).
// Also the support message of the preview: the user's description with the printout as PDF and
// the project backup as a ZIP archive.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace print {

class TFormStdDruck;

/// Starts the mail program with its arguments and answers its exit code (-1: it did not start).
/// The default runs "xdg-email"; tests install their own.
using TMailLauncher = std::function<int(const QString& program, const QStringList& arguments)>;
TMailLauncher SetMailLauncher(TMailLauncher launcher);

/// The files of an attachment list that exist, in order: entries separated by "|", each
/// entry's parts separated by ";" (a path, optionally a display name).
QStringList AttachmentFiles(const QString& attachments);
/// Hands the mail to the mail program; the result is shown (texts 221, 228); with DeleteAfter the
/// attached files are deleted afterwards. True when the mail program took the mail.
bool SendMailWithAttachments(const QString& address, const QString& subject, const QString& text,
                             const QString& unused1, const QString& unused2, bool deleteAfter,
                             const QString& attachments);
/// The same with the files as a list, so that any character of a path is kept.
bool SendMailWithAttachmentFiles(const QString& address, const QString& subject, const QString& text, bool deleteAfter,
                                 const QStringList& files);
/// Opens the compose window. An empty address leaves the recipient to the user; an address that is
/// not a plain mail address is refused.
bool SendMapiMail(const QString& recipientName, const QString& address, const QString& subject,
                  const QStringList& attachments, const QString& text);
QString MapiErrorText(int code);
/// The desktop has no mail profiles: always empty.
QString DefaultMailProfile();
/// Packs one file into a ZIP archive under its bare file name: built under a working name beside the
/// archive, synced, and given the archive's name only when whole. False when it failed, with why in
/// Reason (the cause in words).
bool ZipSingleFile(const QString& file, const QString& archive, QString* reason = nullptr);

/// The support form: the user's description and what to attach.
class TFormErrorReport : public QDialog {
    Q_OBJECT
public:
    explicit TFormErrorReport(QWidget* owner = nullptr);
    QLabel* LabelMemoError = nullptr;
    QPlainTextEdit* MemoError = nullptr;
    QCheckBox* ChBoxErrorPrint = nullptr;
    QCheckBox* ChBoxErrorFile = nullptr;
    QPushButton* FBtnOK = nullptr;
    QPushButton* FBtnCancel = nullptr;
};

/// The preview's e-mail command: the support message to the engine's support address.
bool EMailCommand(TFormStdDruck& preview);

} // namespace print
