/*
 * Fills an RTF template with the field values of the current preview's pages and opens the result;
 * a separate window shows and prints an information text. ExportToWord leads: it picks a template,
 * copies it to WordTemp, replaces the #name# placeholders in that copy, writes the result to
 * WordAusgabe and opens it. The values come from the page texts, which are loaded one after
 * another through the preview's page loader, so the page on show is loaded again at the end. Files
 * are read and written as Latin-1, and values pass through RtfEscape first so that they fit into
 * it.
 */
#include "WordExport.h"

#include "ForAll.h"
#include "FileCompanions.h"
#include "FileWriting.h"
#include "FumDlgs.h"
#include "I18NDV.h"
#include "PrintEngine.h"
#include "PrintIcons.h"
#include "PrintDevice.h"
#include "PrntCopy.h"
#include "StdDruck.h"
#include "logger.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QStyle>
#include <QUrl>

#include <cctype>
#include <memory>

namespace print {

namespace {

// The largest former document kept as "...Old" (a document of the export is a few pages of text).
constexpr qint64 MaxDocumentSize = qint64(256) * 1024 * 1024;

// Set and cleared by the guard in ExportToWord and read by WordExportRunning.
bool& RunningFlag()
{
    static bool running = false;
    return running;
}

TDocumentOpener& Opener()
{
    // Empty until SetDocumentOpener fills it; an empty opener means that the desktop opens the
    // document.
    static TDocumentOpener opener;
    return opener;
}

/// RTF files are 7-bit text with escapes; Latin-1 keeps every byte as it was.
bool ReadLatin1(const QString& fileName, QString& text)
{
    // When the file cannot be opened, text is left as it was.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = QString::fromLatin1(file.readAll());
    return true;
}

bool WriteLatin1(const QString& fileName, const QString& text, QString* reason = nullptr)
{
    // toLatin1 turns characters above U+00FF into '?', so values must have gone through RtfEscape
    // before. The cause of a failure is logged in any case; reason is for callers that show it to
    // the user.
    QString cause;
    if (environment::WriteWholeFile(fileName, text.toLatin1(), &cause))
        return true;
    environment::Log().Write(1, environment::lkError, cause);
    if (reason)
        *reason = cause;
    return false;
}

} // namespace

QString WordBaseFolder()
{
    // No separator is put in between, so ProgramFolder has to end with one.
    return EngineSettings().ProgramFolder + QStringLiteral("Word/");
}

void CreateWordFolders()
{
    // mkpath also makes missing parent folders and leaves existing ones alone, so each export can
    // call this.
    const QString base = WordBaseFolder();
    for (const char* sub : {"AusdruckDef", "AusDruckUser", "WordTemp", "WordAusgabe"})
        QDir().mkpath(base + QLatin1String(sub));
}

QString WordFileNamePart(const QString& description)
{
    // Makes one file name out of a description: separators become '_', null characters go, and a
    // leading dot is replaced. "../x" first becomes ".._x" and then "_._x", which no longer leads
    // into another folder.
    QString part = description;
    part.replace(QLatin1Char('/'), QLatin1Char('_'));
    part.replace(QLatin1Char('\\'), QLatin1Char('_'));
    part.remove(QChar(0));
    while (part.startsWith(QLatin1Char('.')))
        part[0] = QLatin1Char('_');
    return part;
}

bool UpdateWordGroup(TFormStdDruck& preview, const QString& description)
{
    // The template in AusdruckDef decides; a user's own template in AusDruckUser alone does not
    // bring up the buttons.
    const bool shown = EngineSettings().WordExport
                       && QFileInfo::exists(WordBaseFolder() + QStringLiteral("AusdruckDef/")
                                            + WordFileNamePart(description) + QStringLiteral(".rtf"));
    preview.SetWordGroupVisible(shown);
    return shown;
}

void ReplacePlaceholder(QString& text, const QString& fieldName, const QString& value)
{
    // Replaces every occurrence, with case respected. The value goes in as it is, so plain text
    // has to be escaped by the caller.
    text.replace(QLatin1Char('#') + fieldName + QLatin1Char('#'), value);
}

bool ReplacePlaceholderInFile(const QString& fileName, const QString& fieldName, const QString& value)
{
    // Reads the whole file, replaces in memory and writes it back; false when either the reading
    // or the writing fails.
    QString text;
    if (!ReadLatin1(fileName, text))
        return false;
    ReplacePlaceholder(text, fieldName, value);
    return WriteLatin1(fileName, text);
}

QString RtfEscape(const QString& value)
{
    // Turns plain text into RTF text in pure ASCII. Braces and backslashes get a backslash, "\n"
    // becomes \par, and "\r" is dropped so that "\r\n" makes one paragraph; other control
    // characters, the tab among them, become a blank.
    QString out;
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}')
            out += QLatin1Char('\\') + c;
        else if (u == u'\n')
            out += QStringLiteral("\\par ");
        else if (u == u'\r')
            continue;
        else if (u < 0x20)
            out += QLatin1Char(' ');
        else if (u < 0x80)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(qint16(u));
    }
    return out;
}

QString ReplacePlaceholders(const QString& text, const QHash<QString, QString>& values)
{
    // One pass over the template: a value put in is never searched again, so no value can
    // multiply the text.
    QString out;
    out.reserve(text.size());
    // Everything before from is already in out.
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('#'), from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char('#'), open + 1);
        if (close < 0)
            break;
        const auto value = values.constFind(text.mid(open + 1, close - open - 1));
        // The length check keeps "##" from counting as a placeholder with an empty name.
        if (close > open + 1 && value != values.cend()) {
            out += QStringView(text).mid(from, open - from);
            out += *value;
            from = close + 1;
        } else {
            // Just the opening '#' is passed over, since the closing one may begin a real
            // placeholder. In "a #1 #X#" the name "1 " is unknown, so "a #" is copied and the
            // search goes on at "1", where #X# is then found.
            out += QStringView(text).mid(from, open + 1 - from);
            from = open + 1;
        }
    }
    // The rest after the last placeholder, including a '#' that has no partner.
    out += QStringView(text).mid(from);
    return out;
}

bool FillPlaceholdersFromPages(const QString& fileName, QString* reason)
{
    // A template that cannot be read gives false and leaves reason alone; a failed write fills it.
    QString text;
    if (!ReadLatin1(fileName, text))
        return false;
    QHash<QString, QString> values; // the first page's value of a field holds
    TFormStdDruck* preview = CurrentPreview();
    const int remembered = preview ? preview->CurrentPage : 1;
    // The number of pages is not asked: the first page without text ends the loop, so pages behind
    // an empty one are not read.
    for (int page = 1;; ++page) {
        QString pageText;
        PrntCopyLoadPage(page, true, pageText);
        const QStringList lines = SplitPageText(pageText);
        if (pageText.isEmpty() || lines.isEmpty())
            break;
        for (const QString& line : lines) {
            // A field line reads #name#value; what stands before the first '#' is ignored, and a
            // line without one holds no field.
            const qsizetype first = line.indexOf(QLatin1Char('#'));
            if (first < 0)
                continue;
            const QString rest = line.mid(first + 1);
            const qsizetype second = rest.indexOf(QLatin1Char('#'));
            // The name ends at the second '#', and all that follows is the value, further '#'
            // included: "#Ort#Haus #3" gives "Ort" and "Haus #3". Without a second '#' the rest is
            // the name and the value is empty.
            const QString field = second < 0 ? rest : rest.left(second);
            const QString value = second < 0 ? QString() : rest.mid(second + 1);
            if (field.isEmpty() || values.contains(field))
                continue; // "##" names no field
            // The names " X" and " " stand for a blank whatever value the page gives them.
            if (field == QLatin1String(" X") || field == QLatin1String(" "))
                values.insert(field, QStringLiteral(" "));
            else
                values.insert(field, RtfEscape(value));
        }
    }
    // Puts back the page number from before the loop; the content of that page is loaded again by
    // ExportToWord.
    if (preview)
        preview->CurrentPage = remembered;
    return WriteLatin1(fileName, ReplacePlaceholders(text, values), reason);
}

void FillFreeText(const QString& fileName)
{
    // Applies to the form with exactly this description. The lines of SharedList1 replace #TEXT#,
    // each line break becoming a \par; without a list the placeholder is replaced by nothing.
    TFormStdDruck* preview = CurrentPreview();
    if (!preview || preview->Description != QLatin1String("Ausdruck freier Text"))
        return;
    const QStringList* list = EngineSettings().SharedList1.get();
    ReplacePlaceholderInFile(fileName, QStringLiteral("TEXT"), RtfEscape(list ? list->join(QLatin1Char('\n')) : QString()));
}

bool WordExportRunning()
{
    return RunningFlag();
}

TDocumentOpener SetDocumentOpener(TDocumentOpener opener)
{
    // The former opener is handed back so that the caller can put it in again later.
    TDocumentOpener previous = Opener();
    Opener() = std::move(opener);
    return previous;
}

bool OpenWrittenDocument(const QString& fileName)
{
    // A set opener takes the place of the desktop and its answer is passed on.
    if (Opener())
        return Opener()(fileName);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

QString ExportToWord(QWidget* window, const QString& description)
{
    // A guard: the flag falls on every way out, the early returns and exceptions included. It
    // takes its value from the setting, so with WordExport off the flag stays false during the
    // call.
    struct TRunning {
        TRunning() { RunningFlag() = EngineSettings().WordExport; }
        ~TRunning() { RunningFlag() = false; }
    } running;
    const QString base = WordBaseFolder();
    const QString name = WordFileNamePart(description);
    const QString ownTemplate = base + QStringLiteral("AusDruckUser/") + name + QStringLiteral(".rtf");
    QString templateFile = base + QStringLiteral("AusdruckDef/") + name + QStringLiteral(".rtf");
    // Asked only when the user has a template of this name; any answer but yes keeps the one from
    // AusdruckDef.
    if (QFileInfo::exists(ownTemplate) && FumAskYesNo(QStringLiteral("Möchten Sie Ihre eigene Vorlage verwenden?")) == QDialog::Accepted)
        templateFile = ownTemplate;
    const QString output = base + QStringLiteral("WordAusgabe/") + name + QStringLiteral("_Word.rtf");
    // An empty result means that no document was written. Up to here nothing has been created or
    // changed.
    if (!QFileInfo::exists(templateFile)) {
        ShowWarningText(QStringLiteral("Es ist ein Fehler beim Öffnen der Dokumentvorlage \"") + description
                        + QStringLiteral("\" aufgetreten. Bitte überprüfen Sie Pfad und Dateinamen!"));
        return {};
    }
    CreateWordFolders();
    // The placeholders are filled in a working copy, so the template keeps them for the next
    // export.
    const QString copy = base + QStringLiteral("WordTemp/") + name + QStringLiteral(".rtf");
    // A copy left by an earlier run has to go, because the next step makes a new file.
    QFile::remove(copy);
    // 0 means success; any other number is turned into a readable cause for the message.
    if (const int error = environment::CopyToNewFile(templateFile, copy); error != 0) {
        ShowWarningText(QStringLiteral("Es ist ein Fehler beim Kopieren der Dokumentvorlage \"") + description
                        + QStringLiteral("\" aufgetreten!\n")
                        + environment::FileErrorCause(error, QFileInfo(copy).absolutePath(), environment::TFileAccess::Write));
        return {};
    }
    QString written;
    {
        // Cursor and wait window last until the end of this block, so both are gone before the
        // finished document is opened.
        TWaitCursor cursor;
        // ShowWaitWindow gives back a plain pointer; the unique_ptr deletes the window early
        // instead of leaving it to its parent.
        std::unique_ptr<TFormMeldung> wait(ShowWaitWindow(window, DVString(200), DVString(201)));
        FillFreeText(copy);
        QString reason;
        const bool filled = FillPlaceholdersFromPages(copy, &reason);
        // A document of the same name is kept as "...Old" when the user wishes; where that copy cannot
        // be written whole, the document is not replaced either.
        bool kept = true;
        // The user is asked only when there is a filled document to put in its place.
        if (filled && QFileInfo::exists(output)) {
            const QString question = QStringLiteral("Möchten Sie die geöffnete Datei ") + description
                                     + QStringLiteral("_Word") + QStringLiteral("vor dem automatisierten Bearbeiten als \".DocOld\" ")
                                     + QStringLiteral("abspeichern? ");
            if (FumAskYesNo(question) == QDialog::Accepted) {
                // An export named "Brief" writes Brief_Word.rtf and keeps the former one as
                // Brief_WordOld.rtf, replacing an older copy of that name.
                const QString old = base + QStringLiteral("WordAusgabe/") + name + QStringLiteral("_WordOld.rtf");
                QByteArray previous;
                // Stays false when the former document is larger than MaxDocumentSize, cannot be
                // read or cannot be written; the export then ends with that reason. A no to the
                // question leaves it true, and the document is replaced without a copy.
                kept = environment::ReadRegularFile(output, MaxDocumentSize, previous, &reason)
                       && environment::WriteWholeFile(old, previous, &reason);
            }
        }
        // The former document stays until the new one is on the disk whole.
        QString filledText;
        if (filled && kept && ReadLatin1(copy, filledText) && environment::WriteWholeFile(output, filledText.toLatin1(), &reason))
            written = output;
        // One message for every failure of filling, keeping or writing, with the cause added where
        // one is known.
        if (written.isEmpty())
            ShowWarningText(QStringLiteral("Das Dokument ") + output + QStringLiteral(" konnte nicht geschrieben werden.")
                            + (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason));
    }
    // Filling the placeholders went through the pages one by one, so the page on show is loaded
    // again. Its text is not needed here.
    if (TFormStdDruck* preview = CurrentPreview()) {
        QString unused;
        PrntCopyLoadPage(preview->CurrentPage, false, unused);
    }
    // The working copy goes whether or not the document was written.
    QFile::remove(copy);
    // Whether the document can be opened does not change the result: it was written, and its path
    // is returned.
    if (!written.isEmpty())
        OpenWrittenDocument(written);
    return written;
}

// --- the wait window ----------------------------------------------------------------------------

TFormMeldung::TFormMeldung(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormMeldung"));
    FCreated.start();
    setWindowTitle(DVString(9));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    // Both texts are defaults, which ShowWaitWindow replaces with those of its caller.
    LabelBlau = new QLabel(QStringLiteral("Bitte haben Sie etwas Geduld, während Ihr Dokument erstellt wird !"), this);
    LabelBlau->setObjectName(QStringLiteral("LabelBlau"));
    LabelBlau->setStyleSheet(QStringLiteral("color: #000080;"));
    LabelBlau->setWordWrap(true);
    LabelRot = new QLabel(QStringLiteral("Bitte nehmen Sie keinerlei Tastatur- oder Mauseingaben vor, bis der "
                                         "Speicherdialog im Textverarbeitungsprogramm erscheint !"),
                          this);
    LabelRot->setObjectName(QStringLiteral("LabelRot"));
    LabelRot->setStyleSheet(QStringLiteral("color: #c00000;"));
    LabelRot->setWordWrap(true);
    // A running bar stands for the gear animation.
    auto* busy = new QProgressBar(this);
    busy->setObjectName(QStringLiteral("Animate1"));
    // A range from 0 to 0 makes QProgressBar show a moving bar without a percentage, as the length
    // of the work is not known.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    layout->addWidget(LabelBlau);
    layout->addWidget(LabelRot);
    layout->addWidget(busy);
    setMinimumWidth(420);
}

TFormMeldung* ShowWaitWindow(QWidget* owner, const QString& blue, const QString& red)
{
    // show() and not exec(), since the caller does its work while the window stands. The caller
    // deletes the window when the work is done.
    auto* wait = new TFormMeldung(owner);
    wait->LabelBlau->setText(blue);
    wait->LabelRot->setText(red);
    wait->show();
    // Lets the window be painted now; the work that follows keeps the event loop from doing it.
    QApplication::processEvents();
    return wait;
}

// --- the information window ---------------------------------------------------------------------

QString RtfToPlainText(const QByteArray& rtf)
{
    // One pass over the bytes with a count of open braces. "{\rtf1{\fonttbl{\f0 Arial;}}Hi\par}"
    // gives "Hi" and a line break: \fonttbl sets skipDepth to 2, so the font name is passed over
    // until the brace of depth 2 closes.
    QString out;
    int depth = 0;
    int skipDepth = -1; // inside {\fonttbl ...} and similar destinations
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf.at(i);
        if (c == '{') {
            ++depth;
            continue;
        }
        if (c == '}') {
            // Compared before depth goes down, because skipDepth was taken after the group's own
            // brace had been counted.
            if (depth == skipDepth)
                skipDepth = -1;
            --depth;
            continue;
        }
        // Line breaks in the file carry no meaning in RTF; paragraphs come from \par.
        if (c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            if (skipDepth < 0)
                out += QLatin1Char(c);
            continue;
        }
        if (i + 1 >= rtf.size())
            break;
        const char n = rtf.at(i + 1);
        // An escaped backslash or brace is text and must not change the depth.
        if (n == '\\' || n == '{' || n == '}') {
            if (skipDepth < 0)
                out += QLatin1Char(n);
            ++i;
            continue;
        }
        // A character as two hex digits: \'e4 is 228, taken as the code point of "ä". Moving on by
        // 3 stops at the second digit, and the loop steps past it.
        if (n == '\'' && i + 3 < rtf.size()) {
            if (skipDepth < 0)
                out += QChar(rtf.mid(i + 2, 2).toInt(nullptr, 16));
            i += 3;
            continue;
        }
        // A control word consists of letters, an optional number with a sign and one blank that
        // ends it. That blank belongs to the word, so "\par Text" gives "Text" without a leading
        // space.
        qsizetype j = i + 1;
        while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf.at(j))))
            ++j;
        const QByteArray word = rtf.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < rtf.size() && (rtf.at(k) == '-' || std::isdigit(static_cast<unsigned char>(rtf.at(k)))))
            ++k;
        while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf.at(k))))
            ++k;
        const QByteArray number = rtf.mid(j, k - j);
        if (k < rtf.size() && rtf.at(k) == ' ')
            ++k;
        // One back, since the loop adds 1 before the next byte.
        i = k - 1;
        // These groups hold tables and document data, not text, so they are skipped to their
        // closing brace.
        if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info")
            skipDepth = depth;
        if (skipDepth >= 0)
            continue;
        if (word == "par" || word == "line")
            out += QLatin1Char('\n');
        else if (word == "tab")
            out += QLatin1Char('\t');
        else if (word == "u" && !number.isEmpty()) {
            // The reverse of RtfEscape: the cast brings a negative number back, -4064 becoming
            // U+F020. A '?' right after it is the substitute character and is dropped.
            out += QChar(char16_t(number.toInt()));
            if (i + 1 < rtf.size() && rtf.at(i + 1) == '?')
                ++i;
        }
    }
    return out;
}

TFormRTFTextDV::TFormRTFTextDV(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormRTFTextDV"));
    setWindowTitle(QStringLiteral("Wichtige Information !"));
    auto* layout = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    LabelQDWarnung = new QLabel(DVString(216), this);
    LabelQDWarnung->setObjectName(QStringLiteral("LabelQDWarnung"));
    LabelQDWarnung->setWordWrap(true);
    head->addWidget(Image1);
    head->addWidget(LabelQDWarnung, 1);
    layout->addLayout(head);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    layout->addWidget(RichEdit1, 1);
    auto* buttons = new QHBoxLayout;
    cbNieWieder = new QCheckBox(this);
    cbNieWieder->setObjectName(QStringLiteral("cbNieWieder"));
    // Hidden, so it takes no room in the row; the stretch after it keeps both buttons at the
    // right.
    cbNieWieder->hide();
    BitBtnDruck = new QPushButton(this);
    BitBtnDruck->setObjectName(QStringLiteral("BitBtnDruck"));
    BitBtnDruck->setIcon(PrintIcon(TPrintIcon::Printer));
    BitBtnDruck->setText(DVString(15));
    BitBtnDruck->setToolTip(DVString(218));
    BitBtn1 = new QPushButton(DVString(217), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(DVString(219));
    buttons->addWidget(cbNieWieder);
    buttons->addStretch(1);
    buttons->addWidget(BitBtnDruck);
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    // Printing leaves the window open, while BitBtn1 closes it.
    connect(BitBtnDruck, &QPushButton::clicked, this, [this] { BitBtnDruckClick(); });
    // Enter closes the window; the print button, first in the row, would otherwise answer it.
    BitBtn1->setDefault(true);
    resize(520, 380);
}

bool TFormRTFTextDV::LoadFile(const QString& fileName)
{
    // False leaves the text box as it was. trimmed() takes off the blank lines that \par leaves at
    // either end of the text.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    RichEdit1->setPlainText(RtfToPlainText(file.readAll()).trimmed());
    return true;
}

void TFormRTFTextDV::BitBtnDruckClick()
{
    IPrintDevice& device = PrintDevice();
    TPrintRange range;
    // A declined dialog prints nothing and shows no message.
    if (!device.ExecPrintDialog(range))
        return;
    // When the document cannot begin, the failure is told at once and there is nothing to end.
    if (!device.BeginDoc(DVString(15))) {
        TellDocumentFailure(device);
        return;
    }
    // The page rectangle 25 mm in from the left and top, 210 x 320 mm at most.
    device.Canvas()->DrawText(TBox{250, -250, 2100, -3200}, RichEdit1->toPlainText(), DT_WORDBREAK | DT_NOPREFIX);
    device.EndDoc();
    // Asked after EndDoc, when the document is closed and its outcome is known.
    TellDocumentOutcome(device);
}

void ShowWordInfo(QWidget* owner)
{
    // The window lives on the stack, so the call has to stay modal: it ends when the user closes
    // the window.
    TFormRTFTextDV window(owner);
    window.LoadFile(EngineSettings().TempFolder + QLatin1String(WordInfoFileName));
    RunModal(window);
}

} // namespace print

#include "moc_WordExport.cpp"
