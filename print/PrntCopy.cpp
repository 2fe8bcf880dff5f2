/*
 * Runs one print job at a time, from PrntCopyBeginJob through the drawing routines and
 * PrntCopyNewPage to PrntCopyEndJob. A drawing call can take two ways: straight to the printer
 * canvas when the job prints, and as a text line into the PageList of the current module when the
 * job records. StorePage packs the finished page for the preview and, with the copy flag, for the
 * archive; PrntCopyLoadPage unpacks it again. JobState and Module() are shared by these routines,
 * so mode and copy flag must be set before the module is created. PrntCopyLayOutAgain swaps in a
 * second module while the preview keeps showing the first.
 */
#include "PrntCopy.h"

#include "FktDruck.h"
#include "ForAll.h"
#include "FramedText.h"
#include "Numbers.h"
#include "PageBuild.h"
#include "PagePlayer.h"
#include "PrintEngine.h"
#include "StdDruck.h"
#include "FileWriting.h"
#include "logger.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>
#include <QXmlStreamWriter>

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace print {

namespace {

// Owns the pages of the current job and is null when nothing is recorded. Pointers taken from it
// end with PrntCopyClose or with a finished new layout.
std::unique_ptr<TDataModulePrntCopy>& Module()
{
    static std::unique_ptr<TDataModulePrntCopy> module;
    return module;
}

/// The pages the preview shows while its job lays them out again in Module().
std::unique_ptr<TDataModulePrntCopy>& KeptWhileRelayout()
{
    static std::unique_ptr<TDataModulePrntCopy> module;
    return module;
}

/// The printer canvas of a direct job, or nullptr.
TPrintCanvas* DirectCanvas()
{
    if (JobState().Mode != QLatin1String("P"))
        return nullptr;
    IPrintDevice& device = PrintDevice();
    return device.Printing() ? device.Canvas() : nullptr;
}

// Lines are dropped silently when the job does not record, so the drawing routines can call this
// without asking first.
void Record(const QString& line)
{
    if (JobState().Recording && Module())
        Module()->PageList << line;
}

// Each value right-aligned in five places, wider ones in full (as "%5d"). Written by hand: every
// line of a page has its coordinates, and the formatter of QString was most of a report's time.
QString Coords(std::initializer_list<int> values)
{
    // Twelve places per value are enough: the longest int, -2147483648, has eleven characters, and
    // padding stops at five.
    QVarLengthArray<char, 48> buffer(qsizetype(values.size()) * 12);
    char* const text = buffer.data();
    char* end = text;
    for (int v : values) {
        char digits[12];
        const auto [last, ec] = std::to_chars(digits, digits + sizeof digits, v);
        (void)ec; // an int always fits twelve places
        const auto length = last - digits;
        // Example: 10 and 250 give "   10  250". Values from -9999 to 99999 keep the columns
        // fixed, so that what follows the coordinates can be found by its position.
        for (auto pad = length; pad < 5; ++pad)
            *end++ = ' ';
        end = std::copy(digits, last, end);
    }
    return QString::fromLatin1(text, end - text);
}

// Pads with zeros to eight digits: 255 gives "000000FF".
QString Hex8(TColor color)
{
    return QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

// True for an empty line too; the first character above the space decides otherwise.
bool IsBlankOrControl(const QString& line)
{
    for (const QChar c : line)
        if (c.unicode() > 0x20)
            return false;
    return true;
}

// The commands whose text may hold line breaks. The names are padded to ten places because they
// are compared with the first ten characters of a page line.
const QString FieldCommands[] = {QStringLiteral("PaintEdtMo"), QStringLiteral("PaintEdtRE"),
                                 QStringLiteral("RTFText   "), QStringLiteral("RTFFile   ")};

} // namespace

// Lives as long as the program. PrntCopyClose itself resets just Recording, so the other values
// stand until the next job sets them.
TJobState& JobState()
{
    static TJobState state;
    return state;
}

TDataModulePrntCopy* DataModulePrntCopy()
{
    return Module().get();
}

// While a new layout is being recorded, Module() is incomplete; the preview must get the kept
// pages until the change is finished.
TDataModulePrntCopy* ShownPrntCopy()
{
    return KeptWhileRelayout() ? KeptWhileRelayout().get() : Module().get();
}

// --- page store ---------------------------------------------------------------------------------------

QByteArray DeflatePageText(const QByteArray& text)
{
    z_stream stream{};
    // The fastest level: every page of a report is packed while the window waits for its preview,
    // and page text packs well at any level (the stored form is raw deflate all the same).
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflate: Initialisierung fehlgeschlagen");
    // deflateBound gives the largest size the packed text can have, so a single call with Z_FINISH
    // must reach the end of the stream; anything else counts as a failure.
    QByteArray out(int(deflateBound(&stream, uLong(text.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int rc = deflate(&stream, Z_FINISH);
    const qsizetype written = qsizetype(stream.total_out);
    deflateEnd(&stream);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("deflate: Komprimieren fehlgeschlagen");
    // The buffer was made for the worst case; just the bytes written are kept.
    out.truncate(written);
    return out;
}

// The window bits of -15 mean raw deflate without header or checksum and must match
// DeflatePageText. Empty, damaged or cut-off data raises std::runtime_error.
QByteArray InflatePageText(const QByteArray& data)
{
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK)
        throw std::runtime_error("inflate: Initialisierung fehlgeschlagen");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    QByteArray out;
    char buffer[16384];
    int rc = Z_OK;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&stream);
            throw std::runtime_error("inflate: beschädigte Seite");
        }
        out.append(buffer, int(sizeof buffer - stream.avail_out));
        // Input used up with room left in the buffer means that the stream stops before its end
        // mark. A full buffer is no such sign, as more output may be waiting, so the loop goes on
        // then.
        if (rc == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            inflateEnd(&stream);
            throw std::runtime_error("inflate: unvollständige Seite");
        }
    } while (rc != Z_STREAM_END);
    inflateEnd(&stream);
    return out;
}

// The last line ends with a line break as well, which SplitPageText relies on when it drops one
// empty tail. An empty list gives an empty text.
QByteArray PageText(const QStringList& lines)
{
    QByteArray text;
    for (const QString& line : lines)
        text += line.toUtf8() + "\r\n";
    return text;
}

QStringList SplitPageText(const QString& text)
{
    QString normal = text;
    // Pairs are replaced before single returns, otherwise "\r\n" would count as two breaks.
    // Example: "a\r\nb\r\n" becomes "a\nb\n", splits into "a", "b" and "", and loses the empty
    // tail.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normal.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Gives 0 when no record is current, for instance while CurrentRecord is -1.
int TDataModulePrntCopy::CurrentSeite() const
{
    if (CurrentSet == TSet::Preview)
        return CurrentRecord >= 0 && CurrentRecord < int(ClientDataSetPreview.size())
                   ? ClientDataSetPreview[size_t(CurrentRecord)].Seite
                   : 0;
    return CurrentRecord >= 0 && CurrentRecord < int(ClientDataSetPrntCopy.size())
               ? ClientDataSetPrntCopy[size_t(CurrentRecord)].Seite
               : 0;
}

// Packs PageList as it stands, under PageNumber. It neither clears the list nor advances the
// number; PrntCopyNewPage does both afterwards. The preview and the archive get the same packed
// bytes.
void TDataModulePrntCopy::StorePage()
{
    const QByteArray compressed = DeflatePageText(PageText(PageList));
    if (JobState().Mode == QLatin1String("V") && PreviewActive)
        ClientDataSetPreview.push_back(TPreviewRecord{PageNumber, compressed});
    if (JobState().Copy && ArchiveActive) {
        TArchiveRecord record;
        record.CopyID = FNextCopyID++;
        record.Seite = PageNumber;
        // The year stays four digits (a two-digit year would sort 2019 and later into the 1900s).
        record.Datum = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
        TFormStdDruck* preview = CurrentPreview();
        // The open preview's description goes before the module's own. The cut to 50 characters
        // matches the WIDTH that WriteArchiveFile declares for both fields.
        record.Formular = (preview ? preview->Description : Description).left(50);
        record.Deskript = Description.left(50);
        record.Inhalt = compressed;
        ClientDataSetPrntCopy.push_back(record);
        // 0 stands for "no copy stored yet", so this keeps the ID of the job's first page, which
        // PrntCopyEndJob returns.
        if (FirstCopyID == 0)
            FirstCopyID = record.CopyID;
    }
}

// Builds the whole document in memory, first the field descriptions and then one ROW per record.
// An error while building returns false before the file is touched.
bool TDataModulePrntCopy::WriteArchiveFile(const QString& fileName) const
{
    // The archive takes its name only when written whole (under a working name beside it).
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("METADATA"));
    xml.writeStartElement(QStringLiteral("FIELDS"));
    // The names here must agree with the attributes written for each ROW below.
    const struct {
        const char* Name;
        const char* Type;
        const char* Width;
        const char* Subtype;
    } fields[] = {
        {"CopyID", "i4", nullptr, "Autoinc"}, {"Seite", "i4", nullptr, nullptr},
        {"Datum", "string", "10", nullptr},   {"Formular", "string", "50", nullptr},
        {"Deskript", "string", "50", nullptr}, {"Inhalt", "bin.hex", nullptr, "Binary"},
    };
    for (const auto& f : fields) {
        xml.writeEmptyElement(QStringLiteral("FIELD"));
        xml.writeAttribute(QStringLiteral("attrname"), QLatin1String(f.Name));
        xml.writeAttribute(QStringLiteral("fieldtype"), QLatin1String(f.Type));
        if (f.Width)
            xml.writeAttribute(QStringLiteral("WIDTH"), QLatin1String(f.Width));
        if (f.Subtype)
            xml.writeAttribute(QStringLiteral("SUBTYPE"), QLatin1String(f.Subtype));
    }
    xml.writeEndElement(); // FIELDS
    xml.writeEmptyElement(QStringLiteral("PARAMS"));
    xml.writeEndElement(); // METADATA
    xml.writeStartElement(QStringLiteral("ROWDATA"));
    for (const TArchiveRecord& r : ClientDataSetPrntCopy) {
        xml.writeEmptyElement(QStringLiteral("ROW"));
        xml.writeAttribute(QStringLiteral("CopyID"), QString::number(r.CopyID));
        xml.writeAttribute(QStringLiteral("Seite"), QString::number(r.Seite));
        xml.writeAttribute(QStringLiteral("Datum"), r.Datum);
        xml.writeAttribute(QStringLiteral("Formular"), r.Formular);
        xml.writeAttribute(QStringLiteral("Deskript"), r.Deskript);
        // The packed page is binary and cannot stand in an XML attribute as it is, hence base64.
        xml.writeAttribute(QStringLiteral("Inhalt"), QString::fromLatin1(r.Inhalt.toBase64()));
    }
    xml.writeEndElement(); // ROWDATA
    xml.writeEndElement(); // DATAPACKET
    xml.writeEndDocument();
    return !xml.hasError() && environment::WriteWholeFile(fileName, text);
}

// Makes the first record with this page number current and unpacks it, either into text or into
// PageList. A page that is not found leaves text empty, and PageList and CurrentRecord as they
// were.
void PrntCopyLoadPage(int page, bool asText, QString& text)
{
    TDataModulePrntCopy* module = ShownPrntCopy();
    text.clear();
    if (!module)
        return;
    int found = -1;
    QByteArray inhalt;
    if (module->CurrentSet == TDataModulePrntCopy::TSet::Preview) {
        for (size_t i = 0; i < module->ClientDataSetPreview.size(); ++i)
            if (module->ClientDataSetPreview[i].Seite == page) {
                found = int(i);
                inhalt = module->ClientDataSetPreview[i].Inhalt;
                break;
            }
    } else {
        for (size_t i = 0; i < module->ClientDataSetPrntCopy.size(); ++i)
            if (module->ClientDataSetPrntCopy[i].Seite == page) {
                found = int(i);
                inhalt = module->ClientDataSetPrntCopy[i].Inhalt;
                break;
            }
    }
    if (found < 0)
        return;
    module->CurrentRecord = found;
    const QString pageText = QString::fromUtf8(InflatePageText(inhalt));
    // With asText the record becomes current all the same, but PageList keeps its former lines.
    if (asText) {
        text = pageText;
        return;
    }
    module->PageList = SplitPageText(pageText);
    // Turns "@@" in field lines back into real line breaks; this must follow the splitting, which
    // would otherwise tear a field's text into several page lines.
    ConvertPageLineBreaks(module->PageList, false);
}

namespace {

/// The archive record of page I of the job: moved by (I - page count) from the last record.
TDataModulePrntCopy::TArchiveRecord* ArchiveRecordOfPage(TDataModulePrntCopy& module, int page, int pageCount)
{
    if (!module.ArchiveActive)
        return nullptr;
    // The job's pages are taken to be the last ones in the archive. Example: with 10 records, page
    // 2 of 3 has index 9 + (2 - 3) = 8.
    const int index = int(module.ClientDataSetPrntCopy.size()) - 1 + (page - pageCount);
    if (index < 0 || index >= int(module.ClientDataSetPrntCopy.size()))
        return nullptr;
    return &module.ClientDataSetPrntCopy[size_t(index)];
}

// The pointer leads into the vector and holds until a page is added to it.
TDataModulePrntCopy::TPreviewRecord* PreviewRecordOfPage(TDataModulePrntCopy& module, int page)
{
    for (auto& record : module.ClientDataSetPreview)
        if (record.Seite == page)
            return &record;
    return nullptr;
}

} // namespace

void PrntCopyStoreEditedPage()
{
    TDataModulePrntCopy* module = Module().get();
    TFormStdDruck* preview = CurrentPreview();
    if (!module || !preview)
        return;
    // From now on PrntCopyLayOutAgain refuses, since pages laid out afresh would lose the edits.
    module->PagesEdited = true;
    // Line breaks inside a field must become "@@" before the lines are joined, or loading the page
    // would split the field. The list is turned back afterwards because it remains the page being
    // shown.
    ConvertPageLineBreaks(module->PageList, true);
    const QByteArray text = PageText(module->PageList);
    ConvertPageLineBreaks(module->PageList, false);
    const QByteArray compressed = DeflatePageText(text);
    if (auto* record = PreviewRecordOfPage(*module, preview->CurrentPage))
        record->Inhalt = compressed;
    // A job without the copy flag has no archive record to change.
    if (auto* record = ArchiveRecordOfPage(*module, preview->CurrentPage, preview->PageCount)) {
        record->Inhalt = compressed;
        if (module->FirstCopyID == 0)
            module->FirstCopyID = record->CopyID;
    }
}

// Goes through the stored preview pages and puts the new text behind "||" in each line of the
// field. PageList is not changed, so a page already loaded shows the new text after its next
// loading.
void PrntCopyReplaceFieldText(const QString& fieldName, const QString& newText)
{
    TDataModulePrntCopy* module = Module().get();
    TFormStdDruck* preview = CurrentPreview();
    if (!module || !preview)
        return;
    module->PagesEdited = true;
    for (int page = 1; page <= preview->PageCount; ++page) {
        auto* record = PreviewRecordOfPage(*module, page);
        if (!record)
            continue;
        // The lines stay in their stored form, with "@@" for breaks inside fields, so they are
        // packed again without conversion.
        QStringList lines = SplitPageText(QString::fromUtf8(InflatePageText(record->Inhalt)));
        for (QString& line : lines) {
            // A field line has ten places for the command, four times five for the coordinates and
            // ten for the name, so the name starts at 30 and the text at 40. fieldName must be
            // padded to ten places in the same way.
            if (line.mid(30, 10) != fieldName)
                continue;
            const QString head = line.left(40);
            if (line.size() > 40) {
                const QString rest = line.mid(40);
                const int bar = FindLastDoubleBar(rest);
                // The original text stays in front and an earlier replacement is dropped. Example:
                // "old||first" has its bar at 4, left(3) gives "old", and the line ends in
                // "old||second".
                const QString original = bar == 0 ? rest : rest.left(bar - 1);
                line = head + original + QStringLiteral("||") + newText;
            } else {
                line = head + newText;
            }
        }
        const QByteArray compressed = DeflatePageText(PageText(lines));
        record->Inhalt = compressed;
        if (auto* archive = ArchiveRecordOfPage(*module, page, preview->PageCount))
            archive->Inhalt = compressed;
    }
}

// --- page-line helpers --------------------------------------------------------------------------------

QString PageCommand(const QString& command)
{
    // Page lines are read by position, so a shorter command is filled up to ten places; a longer
    // one would not be cut.
    return command.leftJustified(10, QLatin1Char(' '));
}

// Counts from 1, so that 0 can mean "none": "a||b" gives 2.
int FindLastDoubleBar(const QString& text)
{
    const qsizetype at = text.lastIndexOf(QLatin1String("||"));
    return at < 0 ? 0 : int(at) + 1;
}

void ConvertPageLineBreaks(QStringList& pageList, bool toStorage)
{
    // The blank lines are noted here and removed after the conversion, whichever way it goes.
    QList<int> empty;
    for (int i = 0; i < pageList.size(); ++i)
        if (IsBlankOrControl(pageList.at(i)))
            empty << i;
    for (QString& line : pageList) {
        const QString head = line.left(10);
        if (std::none_of(std::begin(FieldCommands), std::end(FieldCommands),
                         [&](const QString& c) { return c == head; }))
            continue;
        if (toStorage)
            line.replace(QStringLiteral("\r\n"), QStringLiteral("@@"));
        else
            line.replace(QStringLiteral("@@"), QStringLiteral("\r\n"));
    }
    // Removing from the end keeps the smaller indexes valid.
    for (int i = int(empty.size()) - 1; i >= 0; --i)
        pageList.removeAt(empty.at(i));
}

// Example: "logo" becomes "LOGO.JPG" in the temporary folder, while "/data/a.jpeg" stays as it is,
// since ".JP" covers both usual endings.
QString NormalizeJpegName(const QString& name)
{
    // Only a bare name is upper-cased: the file system tells case apart, and a folder given by
    // the caller must keep its spelling.
    const bool bare = !name.contains(QLatin1Char('/'));
    QString result = bare ? name.toUpper() : name;
    if (!result.toUpper().contains(QLatin1String(".JP")))
        result += QStringLiteral(".JPG");
    if (bare)
        result = EngineSettings().TempFolder + result;
    return result;
}

// --- job routines -------------------------------------------------------------------------------------

void PrntCopyCreateModule()
{
    // Replaces any former module without writing its archive. Mode and Copy in JobState must
    // already be set, as both flags are taken from them.
    Module() = std::make_unique<TDataModulePrntCopy>();
    TDataModulePrntCopy& m = *Module();
    m.ArchiveFileName.clear();
    m.PreviewActive = JobState().Mode == QLatin1String("V");
    m.ClientDataSetPreview.clear();
    m.ArchiveActive = JobState().Copy;
}

// Mode "D" asks with the print dialog and goes on as "P", "P" prints at once and "V" records for
// the preview. The result is false when the dialog is cancelled; everything opened so far is
// closed then.
bool PrntCopyBeginJob(const QString& mode, bool copy, const QString& formName)
{
    // One job at a time: what an earlier job left open is closed first.
    if (Module())
        PrntCopyClose();
    TFormStdDruck* preview = PreviewCreate(formName);
    QString jobMode = mode;
    if (jobMode == QLatin1String("D")) {
        TPrintRange range;
        // The dialog proposes the full range, from page 1 to the preview's page count; that is why
        // the preview is created first.
        range.MaxPage = range.ToPage = preview->PageCount;
        if (!PrintDevice().ExecPrintDialog(range)) {
            PrntCopyClose();
            return false;
        }
        jobMode = QStringLiteral("P");
    }
    JobState().Mode = jobMode;
    JobState().Copy = copy;
    JobState().Clipping = 0xA100;
    // A document that cannot begin is reported and the job goes on. As long as the device is not
    // printing, DirectCanvas gives nullptr and the drawing calls skip the printer.
    if (jobMode == QLatin1String("P") && !preview->PreviewBeginPrinterDoc())
        TellDocumentFailure(PrintDevice());
    // A printed job without the copy flag needs no module; the later routines therefore check for
    // one.
    JobState().Recording = jobMode == QLatin1String("V") || copy;
    if (!JobState().Recording)
        return true;
    PrntCopyCreateModule();
    Module()->Description = formName;
    Module()->FirstCopyID = 0;
    Module()->PageNumber = 1;
    Module()->PageList.clear();
    return true;
}

// The finished page is stored first, because StorePage reads the list and the number that are
// changed right after it.
void PrntCopyNewPage()
{
    if (JobState().Mode == QLatin1String("P"))
        if (TFormStdDruck* preview = CurrentPreview())
            preview->PreviewNewPrinterPage(PrintDevice().Canvas());
    if (JobState().Recording && Module()) {
        Module()->StorePage();
        Module()->PageList.clear();
        ++Module()->PageNumber;
    }
}

// Returns the ID of the first archived page, or 0 when the job stored no copy.
int PrntCopyEndJob()
{
    if (JobState().Mode == QLatin1String("P"))
        if (TFormStdDruck* preview = CurrentPreview()) {
            preview->PreviewEndPrinterDoc();
            TellDocumentOutcome(PrintDevice());
        }
    if (!JobState().Recording || !Module())
        return 0;
    TDataModulePrntCopy& m = *Module();
    // The last page has no PrntCopyNewPage behind it and is stored here, so a recorded job has at
    // least one page.
    m.StorePage();
    // Taken now because PrntCopyClose destroys the module, and a new layout may replace it even
    // before that.
    const int firstCopyID = m.FirstCopyID;
    if (JobState().Mode == QLatin1String("V")) {
        m.CurrentSet = TDataModulePrntCopy::TSet::Preview;
        m.CurrentRecord = m.ClientDataSetPreview.empty() ? -1 : 0;
        QString unused;
        PrntCopyLoadPage(1, false, unused);
        SelectPrinterByIndex(-1);
        if (TFormStdDruck* preview = CurrentPreview()) {
            // PageNumber is the number of the page just stored and so the page count; the preview
            // needs it before it runs.
            preview->PageCount = m.PageNumber;
            preview->PagePainter = pcPaintTextProc;
            preview->PreviewRun(QStringLiteral("V"));
        }
    }
    PrntCopyClose();
    return firstCopyID;
}

// Does nothing without a module, so it belongs after PrntCopyBeginJob in a job that records. The
// function may be called much later, so whatever it refers to must live as long as the job.
void PrntCopySetRelayout(std::function<void()> draw, bool stepped)
{
    if (!Module())
        return;
    Module()->Relayout = std::move(draw);
    Module()->RelayoutStepped = stepped;
}

bool PrntCopyLayOutAgain(const std::function<void(bool laidOut)>& end)
{
    TDataModulePrntCopy* shown = Module().get();
    // Refuses when there is nothing to draw with, when edits would be lost, when another build is
    // under way, or when the job is no preview.
    if (!shown || !shown->Relayout || shown->PagesEdited || KeptWhileRelayout() || PageBuildRunning() ||
        JobState().Mode != QLatin1String("V"))
        return false;
    // The new pages are recorded in a module of their own; the preview plays the kept one meanwhile.
    auto fresh = std::make_unique<TDataModulePrntCopy>();
    // Settings are carried over but the page lists are not, so a finished new layout replaces the
    // old pages instead of adding to them.
    fresh->PreviewActive = shown->PreviewActive;
    fresh->ArchiveActive = shown->ArchiveActive;
    fresh->ArchiveFileName = shown->ArchiveFileName;
    fresh->Description = shown->Description;
    fresh->Relayout = shown->Relayout;
    fresh->RelayoutStepped = shown->RelayoutStepped;
    const std::function<void()> draw = shown->Relayout;
    const bool stepped = shown->RelayoutStepped;
    KeptWhileRelayout() = std::move(Module());
    Module() = std::move(fresh);
    JobState().Recording = true;
    JobState().Clipping = 0xA100;
    const auto finish = [end](bool done) {
        // Emptying the kept slot first makes ShownPrntCopy answer with Module() again before the
        // caller's end function runs.
        std::unique_ptr<TDataModulePrntCopy> kept = std::move(KeptWhileRelayout());
        if (done && Module()) {
            TDataModulePrntCopy& m = *Module();
            m.StorePage();
            m.PageList.clear();
            m.CurrentSet = TDataModulePrntCopy::TSet::Preview;
            // No page of the new layout is loaded yet; the preview has to load one before PageList
            // holds anything.
            m.CurrentRecord = -1;
        } else {
            // A build that was not finished is thrown away and the former pages come back
            // unchanged.
            Module() = std::move(kept);
        }
        if (end)
            end(done);
    };
    return RunPageBuild(draw, finish, stepped);
}

void PrntCopyClose()
{
    if (Module()) {
        TDataModulePrntCopy& m = *Module();
        // The archive is written while the module still holds the records, and just when a file
        // name was set. A failure goes to the log and does not stop the closing.
        if (!m.ArchiveFileName.isEmpty() && m.ArchiveActive && !m.WriteArchiveFile(m.ArchiveFileName))
            environment::Log().Write(1, environment::lkError,
                                     QStringLiteral("PrntCopy.PrntCopyClose: Datei ") + m.ArchiveFileName
                                         + QStringLiteral(" konnte nicht geschrieben werden"));
        Module().reset();
    }
    // Also reached without a module, so that a job that merely printed, or was cancelled in the
    // dialog, ends its preview here.
    PreviewFree();
    JobState().Recording = false;
}

// --- recorder routines --------------------------------------------------------------------------------

void PrntCopyFontName(const QString& name)
{
    // The printer needs the real font, but the page line keeps the placeholder, so the user's font
    // is not fixed in the stored page.
    if (TPrintCanvas* c = DirectCanvas())
        c->Font.Name = name == QLatin1String("#USERFONT#") ? PreviewUserFont() : name;
    Record(PageCommand(QStringLiteral("FontName")) + name);
}

void PrntCopyFontHeight(int height)
{
    // The scale is in percent and applies to the printer: a height of -40 at 110 gives -44. The
    // page line keeps the unscaled height.
    if (TPrintCanvas* c = DirectCanvas())
        c->Font.Height = int(environment::Round(double(height) * PreviewFontScale() / 100.0));
    Record(QStringLiteral("FontHeight") + QString::number(height));
}

void PrntCopyFontColor(TColor color)
{
    if (TPrintCanvas* c = DirectCanvas())
        c->Font.Color = color;
    // "FontColor " fills the ten places by itself, so "$" is the first character of the argument,
    // as it is with BrushColor.
    Record(QStringLiteral("FontColor $") + Hex8(color));
}

void PrntCopyFontStyle(int style)
{
    if (TPrintCanvas* c = DirectCanvas())
        c->Font.Style = style;
    // The letters follow the fixed order B, I, U, S: bold and italic give "BI", a plain font gives
    // an empty argument.
    QString letters;
    if (style == fsBold) {
        letters = QStringLiteral("B");
    } else {
        if (style & fsBold)
            letters += QLatin1Char('B');
        if (style & fsItalic)
            letters += QLatin1Char('I');
        if (style & fsUnderline)
            letters += QLatin1Char('U');
        if (style & fsStrikeOut)
            letters += QLatin1Char('S');
    }
    Record(PageCommand(QStringLiteral("FontStyle")) + letters);
}

void PrntCopyPenColor(TColor color)
{
    if (TPrintCanvas* c = DirectCanvas())
        c->Pen.Color = color;
    // Written as a decimal number, unlike the font and brush colours, which are hexadecimal behind
    // "$".
    Record(PageCommand(QStringLiteral("PenColor")) + QString::number(color));
}

void PrntCopyBrushColor(TColor color)
{
    if (TPrintCanvas* c = DirectCanvas())
        c->Brush.Color = color;
    Record(QStringLiteral("BrushColor$") + Hex8(color));
}

void PrntCopyBrushStyle(int style)
{
    static const char* const names[] = {"Solid",     "Clear",     "Horizontal", "Vertical",
                                        "FDiagonal", "BDiagonal", "Cross",      "DiagCross"};
    // Numbers outside 1 to 7 fall back to 0, solid. The same number indexes the names and is cast
    // to TBrushStyle, so both must keep the same order.
    const int s = style >= 1 && style <= 7 ? style : 0;
    if (TPrintCanvas* c = DirectCanvas())
        c->Brush.Style = TBrushStyle(s);
    Record(QStringLiteral("BrushStyle") + QLatin1String(names[s]));
}

void PrntCopyDrawLine(int x1, int y1, int x2, int y2)
{
    if (TPrintCanvas* c = DirectCanvas()) {
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
    }
    Record(PageCommand(QStringLiteral("DrawLine")) + Coords({x1, y1, x2, y2}));
}

void PrntCopyRectangle(int x1, int y1, int x2, int y2)
{
    if (TPrintCanvas* c = DirectCanvas())
        c->Rectangle(TBox{x1, y1, x2, y2});
    Record(PageCommand(QStringLiteral("Rectangle")) + Coords({x1, y1, x2, y2}));
}

void PrntCopyPicture(int x1, int y1, int x2, int y2, const QString& fileName)
{
    // The ending decides in any case of letters: "a.jpg" goes through TempFolderFile, whereas
    // "a.jpeg" does not match and is loaded by the name given.
    const bool jpeg = fileName.toUpper().contains(QLatin1String(".JPG"));
    if (TPrintCanvas* c = DirectCanvas()) {
        QImage image;
        if (jpeg)
            LoadJpegIntoBitmap(image, TempFolderFile(fileName));
        else
            LoadPictureFile(image, fileName);
        DrawPictureFitted(*c, TBox{x1, y1, x2, y2}, image);
    }
    Record(PageCommand(jpeg ? QStringLiteral("JPEG") : QStringLiteral("Bitmap")) + Coords({x1, y1, x2, y2}) + fileName);
}

void PrntCopyJpeg(int x1, int y1, int x2, int y2, const QString& fileName)
{
    const QString name = NormalizeJpegName(fileName);
    // A missing file is neither printed nor recorded, so no page line points to it.
    if (!QFileInfo::exists(name))
        return;
    if (TPrintCanvas* c = DirectCanvas())
        DrawPictureFileInRect(*c, TBox{x1, y1, x2, y2}, name);
    Record(PageCommand(QStringLiteral("JPEG")) + Coords({x1, y1, x2, y2}) + name);
}

void PrntCopyTextOut(int x, int y, const QString& text)
{
    if (TPrintCanvas* c = DirectCanvas())
        c->TextOut(x, y, text);
    Record(PageCommand(QStringLiteral("TextOut")) + Coords({x, y}) + text);
}

void PrntCopyTextOutFrm(int x, int y, const QString& text, int x2)
{
    if (TPrintCanvas* c = DirectCanvas())
        DrawFramedText(*c, x, y, x2, 0, text);
    Record(QStringLiteral("TextOutFrm") + Coords({x, y, x2, 0}) + text);
}

static void FramedBoxText(int x1, int y1, int x2, int y2, const char* code, const QString& text)
{
    // The text gets the middle of the box as its y: y1 = 100 and y2 = 140 give 120. The two code
    // letters travel in front of the text, behind AlignPrefix.
    PrntCopyTextOutFrm(x1, y1 + (y2 - y1) / 2, AlignPrefix + QLatin1String(code) + text, x2);
}

void PrntCopyTextFrmLC(int x1, int y1, int x2, int y2, const QString& text)
{
    FramedBoxText(x1, y1, x2, y2, "LC", text);
}

void PrntCopyTextFrmCC(int x1, int y1, int x2, int y2, const QString& text)
{
    FramedBoxText(x1, y1, x2, y2, "CC", text);
}

void PrntCopyTextFrmRC(int x1, int y1, int x2, int y2, const QString& text)
{
    FramedBoxText(x1, y1, x2, y2, "RC", text);
}

void PrntCopyTextFrmLR(int x1, int y1, int x2, int y2, const QString& text)
{
    FramedBoxText(x1, y1, x2, y2, "LR", text);
}

// horizontal is 0 for TextLC, 1 for TextCC and 2 for TextRC and affects the printer; on the page
// the command name carries the alignment.
static void BoxText(const char* command, int horizontal, int x1, int y1, int x2, int y2, const QString& text)
{
    if (DirectCanvas())
        DrawTextOnPrinter(x1, y1, x2, y2, text, horizontal, 4);
    Record(PageCommand(QLatin1String(command)) + Coords({x1, y1, x2, y2}) + text);
}

void PrntCopyTextLC(int x1, int y1, int x2, int y2, const QString& text)
{
    BoxText("TextLC", 0, x1, y1, x2, y2, text);
}

void PrntCopyTextRC(int x1, int y1, int x2, int y2, const QString& text)
{
    BoxText("TextRC", 2, x1, y1, x2, y2, text);
}

void PrntCopyTextCC(int x1, int y1, int x2, int y2, const QString& text)
{
    BoxText("TextCC", 1, x1, y1, x2, y2, text);
}

void PrntCopyTextOutRot(int x, int y, int angle, const QString& text, int maxWidth)
{
    if (TPrintCanvas* c = DirectCanvas())
        DrawRotatedText(x, y, angle, maxWidth, AlignPrefix + QStringLiteral("LC") + text, *c);
    // The prefix is recorded with the text, so that the stored line has the form DrawRotatedText
    // takes apart.
    Record(QStringLiteral("TextOutRot") + Coords({x, y, angle, maxWidth}) + AlignPrefix + QStringLiteral("LC") + text);
}

// Nothing is sent to the printer here. The ten blanks fill the place of the field name, so that
// the text starts at column 40 as in other field lines.
void PrntCopyPaintEdtRE(int x, int y, int width, int height, const QString& text)
{
    Record(QStringLiteral("PaintEdtRE") + Coords({x, y, width, height}) + QString(10, QLatin1Char(' ')) + text);
}

void DrawTextOnPrinter(int x1, int y1, int x2, int y2, const QString& text, int horizontal, int vertical)
{
    TPrintCanvas* c = PrintDevice().Printing() ? PrintDevice().Canvas() : nullptr;
    if (!c)
        return;
    // The parts are added, so they must not share bits. Example: right-aligned with 2 and 4 and a
    // Clipping of 0xA100 gives 0xA926.
    c->DrawText(TBox{x1, y1, x2, y2}, text, 0x820 + horizontal + vertical + JobState().Clipping);
}

// The width of the dots is set aside even for text that stays whole. Example: with a width of 100
// and dots of 12, text up to 88 is kept; longer text loses characters until it fits together with
// its dots. If nothing fits, the dots alone remain.
QString FitTextWithEllipsis(TPrintCanvas& canvas, int width, const QString& text)
{
    const int e = canvas.TextWidth(QStringLiteral("..."));
    if (canvas.TextWidth(text) <= width - e)
        return text;
    QString cut = text;
    while (!cut.isEmpty()) {
        cut.chop(1);
        if (canvas.TextWidth(cut + QStringLiteral("...")) <= width - e)
            break;
    }
    return cut + QStringLiteral("...");
}

void DrawRotatedText(int x, int y, int angle, int maxWidth, const QString& text, TPrintCanvas& canvas)
{
    if (text.isEmpty())
        return;
    const TCanvasFont saved = canvas.Font;
    // Of the font styles just bold is kept for rotated text; the saved font is put back on both
    // ways out.
    canvas.Font.Style = (saved.Style & fsBold) ? fsBold : 0;
    if (!text.startsWith(AlignPrefix)) {
        canvas.TextOutRotated(x, y, angle, text);
        canvas.Font = saved;
        return;
    }
    // The code letters follow a prefix of two characters, so the horizontal one is at index 2 and
    // the text begins at 4.
    const QChar anchor = text.size() > 2 ? text.at(2) : QChar();
    QString body = text.mid(4);
    if (maxWidth > 0)
        body = FitTextWithEllipsis(canvas, maxWidth, body);
    // Moves the start back along the writing direction. Example: angle 90 gives 270 degrees, with
    // cosine 0 and sine -1, so right-aligned text 50 wide starts at y + 50.
    const double rad = (360.0 - angle) * M_PI / 180.0;
    auto shifted = [&](double w) {
        canvas.TextOutRotated(int(environment::Round(x - w * std::cos(rad))), int(environment::Round(y - w * std::sin(rad))),
                              angle, body);
    };
    // "L" starts at the point, "R" ends there and "C" is centred on it; with any other letter
    // nothing is drawn.
    if (anchor == QLatin1Char('L'))
        canvas.TextOutRotated(x, y, angle, body);
    else if (anchor == QLatin1Char('R'))
        shifted(canvas.TextWidth(body));
    else if (anchor == QLatin1Char('C'))
        shifted(canvas.TextWidth(body) / 2.0);
    canvas.Font = saved;
}

void DrawPictureFileInRect(TPrintCanvas& canvas, const TBox& box, const QString& fileName)
{
    // A missing file leaves the box untouched.
    if (!QFileInfo::exists(fileName))
        return;
    QImage image;
    LoadPictureFile(image, fileName);
    DrawPictureFitted(canvas, box, image);
}

} // namespace print
