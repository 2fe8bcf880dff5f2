#pragma once

// Export of a print job to a word-processor document: an RTF template whose placeholders are
// field names between two "#" signs is filled with the field values the job's pages carry
// ("#NAME#value" at the start of a text) and saved as the document. No word processor is driven;
// the filled copy is the document. Also the wait window and the information window that this
// export and the PDF output show.

#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QTextEdit;
class QToolButton;
class QCheckBox;

namespace print {

class TFormStdDruck;

/// The folder below which the templates ("AusdruckDef/", "AusDruckUser/"), working copies
/// ("WordTemp/") and results ("WordAusgabe/") lie: the program folder + "Word/".
QString WordBaseFolder();
/// Creates the four folders (the engine does so when the word-processor switch is on).
void CreateWordFolders();
/// The description as one file-name part: folder separators and leading dots are replaced, so a
/// job's name never leads outside the export's folders.
QString WordFileNamePart(const QString& description);

/// Shows the preview's word group when the switch is on and the default template of the
/// description exists; hides it otherwise. Answers whether it is shown.
bool UpdateWordGroup(TFormStdDruck& preview, const QString& description);

/// Replaces every "#" + field + "#" of the text by the value.
void ReplacePlaceholder(QString& text, const QString& fieldName, const QString& value);
/// Every "#" + field + "#" of the text whose field has a value, replaced in one pass: what a value
/// brings in is not searched again. An empty field ("##") is never a placeholder.
QString ReplacePlaceholders(const QString& text, const QHash<QString, QString>& values);
/// The same on a text file, saved again. False when the file cannot be read or written.
bool ReplacePlaceholderInFile(const QString& fileName, const QString& fieldName, const QString& value);
/// A value as RTF text: "\", "{" and "}" escaped, characters beyond ASCII as \uN? and line breaks
/// as \par, so no value can change the document's structure.
QString RtfEscape(const QString& value);
/// Fills the template copy from the pages of the current job (page 1 first: a placeholder filled
/// by an earlier page is not found again). False when the file cannot be read or written, with why
/// in Reason where it could not be written.
bool FillPlaceholdersFromPages(const QString& fileName, QString* reason = nullptr);
/// The free text of the job "Ausdruck freier Text" into the placeholder "TEXT" (the shared list;
/// nothing fills it in this program).
void FillFreeText(const QString& fileName);

/// The export of the current job; answers the document written, empty when none was.
QString ExportToWord(QWidget* window, const QString& description);
/// True while an export runs.
bool WordExportRunning();

/// Opens a written document with the desktop; tests replace it.
using TDocumentOpener = std::function<bool(const QString& fileName)>;
TDocumentOpener SetDocumentOpener(TDocumentOpener opener);
bool OpenWrittenDocument(const QString& fileName);

/// The wait window shown while a document is made.
class TFormMeldung : public QDialog {
    Q_OBJECT
public:
    explicit TFormMeldung(QWidget* owner);
    QLabel* LabelBlau = nullptr;
    QLabel* LabelRot = nullptr;
    /// Milliseconds since the window was made.
    qint64 Elapsed() const { return FCreated.elapsed(); }

private:
    QElapsedTimer FCreated;
};
/// Creates and shows the wait window with both texts (owned by Owner; the caller frees it).
TFormMeldung* ShowWaitWindow(QWidget* owner, const QString& blue, const QString& red);

/// The information window of the word-processor export ("Wichtige Information !").
class TFormRTFTextDV : public QDialog {
    Q_OBJECT
public:
    explicit TFormRTFTextDV(QWidget* owner = nullptr);
    QTextEdit* RichEdit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtnDruck = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* LabelQDWarnung = nullptr;
    QCheckBox* cbNieWieder = nullptr;
    /// Shows the RTF document as text. False when it cannot be read.
    bool LoadFile(const QString& fileName);
    void BitBtnDruckClick();
};
/// The plain text of a simple RTF document (groups, control words, \'xx and \uN are understood).
QString RtfToPlainText(const QByteArray& rtf);

/// The preview's info button: the information document of the temporary folder in the window.
void ShowWordInfo(QWidget* owner);

} // namespace print
