#pragma once

// The form layer of the preview: a small drawing script whose lines draw a printed form (frames,
// lines, fixed texts, logos) under the recorded page content, on screen, in print and in exported
// pictures. A form is a text file with one script line per row ("Befehl|X|Y|X2|Y2|Text"); the
// preview's form editor changes it line by line and saves it after every change.

#include "PrintCanvas.h"

#include <QPoint>
#include <QWidget>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QTableWidget;
class QToolButton;

namespace print {

class TFormStdDruck;

/// One script line. The values are kept as typed, so an empty or malformed cell stays
/// recognisable (the rectangles of the editor skip it); the script reads them as integers.
struct TFormLine {
    QString Befehl; ///< command name, at most 15 characters
    QString X;
    QString Y;
    QString X2;
    QString Y2;
    QString Text; ///< text, file name or keyword, at most 100 characters

    /// Coordinates beyond a hundred metres are cut to that: the script's sums never overflow.
    static constexpr int CoordinateLimit = 1000000;
    static int Coordinate(const QString& text) { return std::clamp(text.trimmed().toInt(), -CoordinateLimit, CoordinateLimit); }
    int IntX() const { return Coordinate(X); }
    int IntY() const { return Coordinate(Y); }
    int IntX2() const { return Coordinate(X2); }
    int IntY2() const { return Coordinate(Y2); }
};

/// "Befehl|X|Y|X2|Y2|Text".
QString FormLineToText(const TFormLine& line);
/// The parts one after the other up to the next "|" (a part without "|" takes the rest); the text
/// gets what remains and may itself contain "|".
TFormLine FormLineFromText(const QString& text);

class TFormLayer {
public:
    QVector<TFormLine> Lines;
    /// The file the form was loaded from; empty: no form is loaded.
    QString FileName;
    /// The form offset (canvas units, y upward) and the address-frame shift of the current run.
    QPoint Offset;
    QPoint AddressShift;
    /// Font sizes of the script are scaled by this factor in percent (the window's font factor).
    int FontFactor = 100;
    /// The address frame is drawn on screen only while this is set (no menu entry sets it).
    bool AddressFrame = false;

    bool Loaded() const { return !FileName.isEmpty(); }
    /// Drops the form; for a non-empty name reads the form from that file. False (and no form)
    /// when the file cannot be read.
    bool Load(const QString& fileName);
    /// Writes the lines back to the form's file. False when there is no form or writing failed.
    bool Save(QString* errorText = nullptr) const;

    void SetOffset(int x, int y) { Offset = QPoint(Bounded(x), Bounded(y)); }
    /// x grows by dx, y moves down by dy.
    void AddOffset(int dx, int dy) { Offset = QPoint(Bounded(qint64(Offset.x()) + dx), Bounded(qint64(Offset.y()) - dy)); }
    /// An offset stays within ten times the coordinate limit, however often it is moved.
    static int Bounded(qint64 value)
    {
        return int(std::clamp<qint64>(value, -10 * qint64(TFormLine::CoordinateLimit), 10 * qint64(TFormLine::CoordinateLimit)));
    }

    /// Runs every line on the canvas; answers the number of lines with an unknown command.
    int RunFormScript(TPrintCanvas& canvas);
    /// Draws the form once per sub-page, each pass Distance further down, and resets the offset.
    /// Answers the unknown commands of the first pass.
    int PaintPasses(TPrintCanvas& canvas, int subPages, int distance);
    /// The bounding rectangles of the lines that carry four numbers (form editor).
    void PaintFormRects(TPrintCanvas& canvas) const;

private:
    void RunLine(TPrintCanvas& canvas, const TFormLine& line, int& unknown);
};

/// Rotated text of the script (angle in tenths of a degree, 900 or 2700) centred between x1 and x2.
void DrawRotatedScriptText(TPrintCanvas& canvas, int x1, int y1, int x2, int y2, const QString& text, int height,
                           int angle);

/// The preview's form editor: a grid of the form's lines, line buttons, a line store and the
/// full-height toggle. Lives at the bottom of the preview, hidden until opened.
class TFormEditPanel : public QWidget {
    Q_OBJECT
public:
    TFormEditPanel(TFormStdDruck& preview, TFormLayer& layer);

    QTableWidget* DBGridFormular = nullptr;
    QToolButton* SBtnZlAppend = nullptr;
    QToolButton* SBtnZlInsert = nullptr;
    QToolButton* SBtnZlDelete = nullptr;
    QToolButton* SBtnZlAblShow = nullptr;
    QToolButton* SBtnZlAblClear = nullptr;
    QToolButton* SBtnZlAblCopy = nullptr;
    QToolButton* SBtnZlAblCut = nullptr;
    QToolButton* SBtnZlAblPaste = nullptr;
    QToolButton* SBtnZlAblAppend = nullptr;
    QToolButton* SBtnSizeFormEdit = nullptr;
    QToolButton* SBtnShowRects = nullptr;
    QToolButton* SBtnFormEditClose = nullptr;
    QWidget* PanelZeilenAblage = nullptr;
    QPlainTextEdit* MemoZeilenAblage = nullptr;

    /// Opens the editor with a loaded form (full height); without one shows warning 95.
    void MPEditFormClick();
    void SBtnZeileClick(QObject* sender);
    void SBtnSizeFormEditClick();
    void SBtnFormEditCloseClick();
    /// Whether the page shows the lines' rectangles.
    bool RectsShown() const;
    /// Fills the grid from the form's lines.
    void Reload();

private:
    int CurrentRow() const;
    void SetCurrentRow(int row);
    /// Stores a line as text at Row (insert) or at the end (append); false for an empty line.
    bool TextToFormLine(const QString& text, int row, bool insert);
    /// After every change: saved to the form's file and the page repainted.
    void AfterChanges();
    void CellChanged(int row, int column);
    void ShowPageArea(bool shown);

    TFormStdDruck& FPreview;
    TFormLayer& FLayer;
    bool FFilling = false;
};

} // namespace print
