#pragma once

// The print job interface and the page recorder. A printout begins a job, draws its pages through
// the recorder routines in 0.1 mm (y upward, y = 0 at the top edge) and ends the job:
//  - mode "P" draws every call at once on the printer;
//  - mode "V" records every call as one page line; each page is stored deflated in the preview
//    set, and ending the job shows the preview window, which plays the stored pages;
//  - the copy flag also appends every page to the archive set;
//  - mode "D" shows the print dialog first and then runs as mode "P".
// A page line is the command padded to ten characters, coordinates in "%5d" fields, then a text.

#include "PrintCanvas.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace print {

/// The job state, engine-wide (one job at a time).
struct TJobState {
    QString Mode = QStringLiteral("P");
    bool Copy = false;
    bool Recording = false;
    /// Text format flags added to box texts; 0xA100 at every job start, changed by "Clipping" lines.
    int Clipping = 0xA100;
};
TJobState& JobState();

/// The job module: the preview set, the archive set and the page being recorded or played.
class TDataModulePrntCopy {
public:
    struct TPreviewRecord {
        int Seite = 0;
        QByteArray Inhalt;
    };
    struct TArchiveRecord {
        int CopyID = 0;
        int Seite = 0;
        QString Datum;    ///< at most 10 characters
        QString Formular; ///< at most 50 characters
        QString Deskript; ///< at most 50 characters
        QByteArray Inhalt;
    };
    enum class TSet { Preview, Archive };

    std::vector<TPreviewRecord> ClientDataSetPreview;
    std::vector<TArchiveRecord> ClientDataSetPrntCopy;
    bool PreviewActive = false;
    bool ArchiveActive = false;

    QStringList PageList;
    QString Description;
    int FirstCopyID = 0;
    int PageNumber = 1;
    /// The set the loader and the player read, and its current record (-1: none).
    TSet CurrentSet = TSet::Preview;
    int CurrentRecord = -1;
    QString ArchiveFileName;
    /// Draws the job's pages again from the first (PrntCopySetRelayout); empty: the job cannot.
    std::function<void()> Relayout;
    bool RelayoutStepped = false;
    /// A page was changed in the preview (an edited field, a drawn rich-text field): laying the
    /// pages out again would lose that change.
    bool PagesEdited = false;

    /// Stores the page list as page PageNumber (preview set in mode "V", archive set with the copy
    /// flag).
    void StorePage();
    /// Seite of the current record of the current set; 0 when there is none.
    int CurrentSeite() const;
    /// Writes the archive set as an XML data packet.
    bool WriteArchiveFile(const QString& fileName) const;

private:
    int FNextCopyID = 1;
};
/// The module of the running recording job, or nullptr.
TDataModulePrntCopy* DataModulePrntCopy();

// --- job routines ---

bool PrntCopyBeginJob(const QString& mode, bool copy, const QString& formName);
void PrntCopyNewPage();
int PrntCopyEndJob();
void PrntCopyClose();
void PrntCopyCreateModule();

/// What draws the running job's pages again, from the first page through the recorder routines
/// (its own steps through PageBuildThen), when the preview's print font changed: the job's layout is
/// measured in that font. Stepped: as a page build from timer events.
void PrntCopySetRelayout(std::function<void()> draw, bool stepped);
/// Lays the previewed pages out again through the job's relayout, as a page build; the preview
/// shows the pages before until it ends, and keeps them when it fails or is cancelled. End is
/// called once with whether the new pages replaced them. False (and end not called) when the job
/// has no relayout, a page was edited in the preview, or a build runs. A failure of a build that is
/// not stepped is raised to the caller after end.
bool PrntCopyLayOutAgain(const std::function<void(bool laidOut)>& end);
/// The job module whose pages the preview shows: while they are laid out again, the pages before.
TDataModulePrntCopy* ShownPrntCopy();

// --- recorder routines ---

void PrntCopyFontName(const QString& name);
void PrntCopyFontHeight(int height);
void PrntCopyFontColor(TColor color);
void PrntCopyFontStyle(int style);
void PrntCopyPenColor(TColor color);
void PrntCopyBrushColor(TColor color);
void PrntCopyBrushStyle(int style);
void PrntCopyDrawLine(int x1, int y1, int x2, int y2);
void PrntCopyRectangle(int x1, int y1, int x2, int y2);
void PrntCopyPicture(int x1, int y1, int x2, int y2, const QString& fileName);
void PrntCopyJpeg(int x1, int y1, int x2, int y2, const QString& fileName);
void PrntCopyTextOut(int x, int y, const QString& text);
void PrntCopyTextOutFrm(int x, int y, const QString& text, int x2);
void PrntCopyTextFrmLC(int x1, int y1, int x2, int y2, const QString& text);
void PrntCopyTextFrmCC(int x1, int y1, int x2, int y2, const QString& text);
void PrntCopyTextFrmRC(int x1, int y1, int x2, int y2, const QString& text);
void PrntCopyTextFrmLR(int x1, int y1, int x2, int y2, const QString& text);
void PrntCopyTextLC(int x1, int y1, int x2, int y2, const QString& text);
void PrntCopyTextRC(int x1, int y1, int x2, int y2, const QString& text);
void PrntCopyTextCC(int x1, int y1, int x2, int y2, const QString& text);
void PrntCopyTextOutRot(int x, int y, int angle, const QString& text, int maxWidth);
void PrntCopyPaintEdtRE(int x, int y, int width, int height, const QString& text);

/// Box text on the printer canvas: format 0x820 + horizontal + vertical + the clipping value.
void DrawTextOnPrinter(int x1, int y1, int x2, int y2, const QString& text, int horizontal, int vertical);
/// Text rotated by Angle degrees; with a "°°" prefix anchored left, centre or right.
void DrawRotatedText(int x, int y, int angle, int maxWidth, const QString& text, TPrintCanvas& canvas);
/// The text, or its longest beginning + "..." whose width fits Width minus the width of "...".
QString FitTextWithEllipsis(TPrintCanvas& canvas, int width, const QString& text);
/// Draws the picture file as large as it fits into the box, keeping its proportions, when the file exists.
void DrawPictureFileInRect(TPrintCanvas& canvas, const TBox& box, const QString& fileName);

// --- page-line helpers ---

/// 1-based position of the first "|" of the last "||"; 0 when there is none.
int FindLastDoubleBar(const QString& text);
/// Multi-line texts of "PaintEdtMo", "PaintEdtRE", "RTFText" and "RTFFile" lines: CR LF <-> "@@";
/// lines that are empty after trimming are removed.
void ConvertPageLineBreaks(QStringList& pageList, bool toStorage);
/// Upper-cased name with ".JPG" when it has no ".JP"; a bare name lies in the temporary folder.
QString NormalizeJpegName(const QString& name);
/// Page command padded with blanks to ten characters.
QString PageCommand(const QString& command);

// --- page store ---

/// Raw deflate (RFC 1951) of the page text and back. Inflating damaged data raises
/// std::runtime_error.
QByteArray DeflatePageText(const QByteArray& text);
QByteArray InflatePageText(const QByteArray& data);
/// Every line followed by CR LF.
QByteArray PageText(const QStringList& lines);
QStringList SplitPageText(const QString& text);

/// Loads page Page of the current set: with AsText into Text, otherwise into the page list. A
/// page that is not in the set gives an empty text and leaves the page list unchanged.
void PrntCopyLoadPage(int page, bool asText, QString& text);
/// Writes the page list back as the preview's current page (preview and archive set).
void PrntCopyStoreEditedPage();
/// Gives the field FieldName (columns 31-40) a new text on every page.
void PrntCopyReplaceFieldText(const QString& fieldName, const QString& newText);

} // namespace print
