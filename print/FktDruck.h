#pragma once

// Drawing and printer helpers of the print library: box texts, the Code 39 barcode, stretched
// pictures, the framed-text shortcuts, the preview's form-field table, the printer choice and
// paper, paper lengths by form name, and opening documents and programs.

#include "PrintCanvas.h"

#include <QImage>
#include <QString>

#include <array>
#include <functional>

namespace print {

/// Single-line box text: code letter 1 "L", "C", "R" (horizontal), letter 2 "T", "C", "B"
/// (vertical); never clipped, shortened with "...".
void DrawTextInRect(TPrintCanvas& canvas, int x1, int y1, int x2, int y2, const QString& text, const QString& code);
/// Multi-line word-wrapped text in the box, shortened with "...".
void DrawMemoText(TPrintCanvas& canvas, const QString& text, const TBox& box);
/// On the preview's screen always drawn; elsewhere drawn only when the whole text fits the box.
void DrawTextBlockIfFits(TPrintCanvas& canvas, const QString& text, const TBox& box);
/// Code 39 barcode from (X, Y1) to the height Y2; characters without a pattern print as "-".
void DrawCode39Barcode(TPrintCanvas& canvas, int x, int y1, const QString& text, int y2);
/// The Code 39 element pattern of a text: start, every character with its gap, stop ("1" wide).
QString Code39Pattern(const QString& text);
/// The picture stretched into the box; a picture the device cannot take becomes a rectangle with
/// text 109 in it.
void DrawBitmapStretched(TPrintCanvas& canvas, const TBox& box, const QImage& image);
/// The largest box of the picture's proportions inside the box, in its middle.
TBox FittedPictureBox(const TBox& box, const QImage& image);
/// The picture drawn as large as it fits into the box keeping its proportions, in its middle (a
/// page's picture is never distorted or cut); as DrawBitmapStretched otherwise.
void DrawPictureFitted(TPrintCanvas& canvas, const TBox& box, const QImage& image);
void FramedTextLC(TPrintCanvas& canvas, int x, int y, int x2, int y2, const QString& text);
void FramedTextCC(TPrintCanvas& canvas, int x, int y, int x2, int y2, const QString& text);
void FramedTextRC(TPrintCanvas& canvas, int x, int y, int x2, int y2, const QString& text);

/// One entry of the preview's form-field table (box in 0.1 mm, y downward).
struct TEditInfo {
    QString Name;
    QString Text;
    QString Hint;
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    bool Active = false;
};
inline constexpr int FormFieldCount = 250;
/// The table, entries 1..250 at indices 0..249.
std::array<TEditInfo, FormFieldCount>& FormFieldTable();
void DrawFormField(TPrintCanvas& canvas, int index, const QString& code);
void DrawFormFields(TPrintCanvas& canvas);

/// Draws rich text into a box (the rich-text rendering plugs in here; without it nothing is
/// drawn). IsFile: Text names a file of the temporary folder.
using TRichTextRenderer = std::function<void(TPrintCanvas& canvas, const TBox& box, const QString& text, bool isFile)>;
void SetRichTextRenderer(TRichTextRenderer renderer);
void DrawRichTextBox(TPrintCanvas& canvas, int x1, int y1, int x2, int y2, const QString& text, bool isFile);

/// Selects the printer by index (-1 the default printer) when at least one printer exists.
void SelectPrinterByIndex(int index);
/// Stores width and length as the preview's paper and applies the paper to the printer.
void SetPrinterPaper(int paperSize, int length, int width);
void SetPrinterPaperA4();
/// Paper length (0.1 mm) by the form name of a Druck.ini section ("Formular " + name).
int PaperLengthForForm(const QString& sectionName);

QString ReplacePlaceholders(const QString& text);
/// Copies a file up to its end marker "#E#N#D#E#"; with Replace through ReplacePlaceholders.
bool CopyFileWithEndMarker(const QString& source, const QString& destination, bool replace);
/// Opens the form file (default folder: program folder + "Formular/", default extension RTF) from
/// a copy in the temporary folder.
bool OpenFormFile(const QString& fileName);
/// Opens (or prints) a document with the desktop; a failure shows text 129 with the reason.
bool ShellExecuteWithMessage(const QString& verb, const QString& file, const QString& parameters,
                             const QString& directory);
bool OpenDocument(const QString& file, const QString& directory);
/// Starts the program with the blank-separated parameters (no shell) in its own folder; with Wait
/// until it ends. True when it started.
bool RunProgram(const QString& file, const QString& parameters, int showMode, bool wait);

} // namespace print
