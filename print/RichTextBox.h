#pragma once

// Rich text of a page laid out in boxes. A rich text ("RTFText" line: Qt HTML or plain text) is
// laid out once on a fixed device of 0.1 mm per dot, so that the preview, the printer, a PDF and
// the small previews of the appendix dialog break the text at the same characters whatever their
// resolution. A box answers the position of the first character that did not fit (the text
// length when all of it fits), and the next box continues there. On the printer a text that does
// not fit its box asks once per print what to do with the rest: print as much as fits with a
// comment and continue on an appendix page, or print only the comment and the whole text on the
// appendix page.

#include "PrintCanvas.h"

#include <QHash>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QTextCharFormat;
class QTextDocument;

namespace print {

class IPrintDevice;
class TFormStdDruck;

/// One rich text, laid out in 0.1 mm. Positions are character positions of the document (a
/// paragraph break counts one).
class TRichText {
public:
    /// HTML (as the rich-text editor writes it) or plain text; the default font is the user's.
    explicit TRichText(const QString& source = {}, const QString& userFont = QStringLiteral("Arial"));
    ~TRichText();
    TRichText(const TRichText& other);
    TRichText& operator=(const TRichText& other);

    int Length() const;
    QString PlainText() const;
    QString Html() const;
    QTextDocument& Document() { return *FDocument; }
    const QTextDocument& Document() const { return *FDocument; }

    /// The part [first, last) (last -1: to the end), laid out at the width (0.1 mm).
    std::unique_ptr<QTextDocument> Slice(int first, int last, int width) const;
    /// The first position at or after First that does not fit a box of the width and height
    /// (0.1 mm); Length() when the rest fits.
    int FitEnd(int first, int width, int height) const;
    /// The positions where the lines of the text from First begin at the width.
    std::vector<int> LineStarts(int first, int width) const;
    /// Draws [first, last) (last -1: as much as fits) into the box; answers the position after
    /// the last character drawn.
    int Draw(TPrintCanvas& canvas, const TBox& box, int first, int last) const;
    /// Draws from First as much as fits, scaled into a rectangle of a painter: the box's width and height in
    /// 0.1 mm fill the rectangle. Answers the position after the last character drawn.
    int DrawScaled(QPainter& painter, const QRectF& target, int boxWidth, int boxHeight, int first) const;

private:
    void Normalise(const QString& userFont);
    std::unique_ptr<QTextDocument> FDocument;
};

/// Draws a laid-out part on a canvas at the box's top-left corner (a recording canvas writes a
/// "RichText" line with the box, the range and the plain text).
void DrawRichTextDocument(TPrintCanvas& canvas, const TBox& box, QTextDocument& slice, int first, int end);

/// The answers of the appendix dialog for one text.
struct TAppendixDecision {
    bool Confirmed = false;
    /// Only the comment in the box, the whole text on the appendix page.
    bool WholeText = false;
    bool PageWanted = true;
    QString Comment;
};

/// Engine-wide state of the rich-text boxes.
struct TRichTextState {
    /// First character not drawn by the last box; -1 after the appendix dialog was cancelled.
    int RichStartPos = 0;
    /// Where the next printer box of the text continues.
    int RichNextPos = 0;
    bool RichFirstPass = true;
    /// Set while the RTFText line being drawn belongs to a field drawn in the preview (its box is
    /// in the preview's pixels, as the field editors place it).
    bool FieldCoordinates = false;
    QString AppendixComment;
    int AppendixCommentLength = 0;
    bool AppendixConfirmed = false;
    bool AppendixWholeText = false;
    bool AppendixAsMuchAsFits = false;
    bool AppendixPageWanted = false;
    /// Decisions of this print by text, so copies and repeated pages do not ask again.
    QHash<QString, TAppendixDecision> Decisions;
    /// Texts waiting for their appendix page: the text and the position it continues at.
    std::vector<std::pair<TRichText, int>> PendingAppendix;
};
TRichTextState& RichTextState();
/// A new print starts: nothing decided, nothing pending.
void RichTextPrintStart();

/// Asks what to do with a text that does not fit the box (the appendix dialog by default).
using TAppendixAsker = std::function<TAppendixDecision(const TRichText& text, const TBox& box)>;
/// Installs an asker (empty: the dialog) and answers the previous one.
TAppendixAsker SetAppendixAsker(TAppendixAsker asker);

/// The rich-text box of a page line: on the screen as much as fits; on the printer with the
/// appendix decision; Result is the position reached ("-1" after a cancelled dialog).
void PrintRichTextField(TPrintCanvas& canvas, const QString& text, const TBox& box, QString& result);
/// The drawing behind the "RTFText" and "RTFFile" lines (IsFile: a file of the temporary folder).
void RenderRichTextBox(TPrintCanvas& canvas, const TBox& box, const QString& text, bool isFile);
/// The box of a field drawn in the preview, from its pixel values to 0.1 mm.
TBox FieldBoxToPage(const TFormStdDruck& preview, const TBox& pixels);

/// The text as the box shows it in the as-much-as-fits mode: the part that fits with the comment
/// after it; Continue is where the appendix page goes on.
TRichText WithAppendixComment(const TRichText& text, int width, int height, const QString& comment, int& next);

/// Prints the appendix pages waiting after the page just printed, each on a new sheet.
void PrintPendingAppendix(TFormStdDruck& preview, IPrintDevice& device);
/// Draws the appendix page: heading, date and property lines, then the text from First in the
/// page's text area. Answers the position reached.
int DrawAppendixPage(TPrintCanvas& canvas, const TRichText& text, int first, int paperWidth, int paperHeight,
                     const QStringList& heading);
/// The heading lines of the appendix page from Druck.ini (title, date, property).
QStringList AppendixHeading();

/// The rich-text source of a field editor for the page: sizes the editor holds in screen pixels
/// (its default font follows the page font at the preview's zoom) become points.
QString PrintableRichSource(const QTextDocument& editorDocument, int zoom);
/// The printed point size of a format of a field editor's document at the zoom.
double PrintPointSize(const QTextCharFormat& format, const QTextDocument& document, int zoom);

/// Length in page units to screen units at the preview's zoom.
int PageXToScreenUnits(int length);
int PageYToScreenUnits(int length);

/// Puts the text from Position on the clipboard (HTML and plain).
void CopyRichTextToClipboard(const TRichText& text, int position);

} // namespace print
