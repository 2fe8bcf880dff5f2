#pragma once

// The preview's rich-text tool bar: shown while a rich-text field of the page has the focus (never
// for a dot-matrix printer, which prints text without formatting); font, size, bold, italic,
// underline, alignment, bullets, indent, new, open, save, clipboard and undo act on that field.
// F2 and a right click remember the caret; the caret's line and column show in the status bar.
// Pasting formatted text for a dot-matrix printer offers to drop the formatting.

#include <QPointer>
#include <QTextEdit>
#include <QToolBar>

class QComboBox;
class QMenu;
class QSpinBox;
class QToolButton;

namespace print {

class TFormStdDruck;

/// The caret position remembered by F2 or a right click in a rich-text field (engine-wide).
int& RememberedCaretPosition();

/// True when the field's text carries formatting a dot-matrix printer cannot print: bold, italic,
/// underline, bullets, another font or size than at its start, a font other than the user font,
/// right or centred paragraphs. Always false for other printers.
bool HasRichFormatting(QTextEdit& field, const QString& userFont);
/// Gives the whole text the user font at the field's size, no styles, left alignment, no bullets
/// and no indent, and puts the plain result on the clipboard.
void StripRichFormatting(QTextEdit& field, const QString& userFont);
/// Where a point lies on a field: the inner zone or one of the eight borders of a band of 8 pixels.
enum class TFieldZone { Inner, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight };
TFieldZone FieldZone(const QSize& size, const QPoint& at);
/// The mouse cursor of a zone (the inner zone keeps the text cursor).
Qt::CursorShape ZoneCursor(TFieldZone zone);
/// The field's bounds after dragging a zone by Delta (the inner zone moves the field); never
/// smaller than 16 pixels.
QRect DraggedBounds(const QRect& bounds, TFieldZone zone, const QPoint& delta);

/// Line (from 1) and column (from 1) of the caret, counting wrapped lines as the field shows them.
QPair<int, int> CaretLineColumn(const QTextEdit& field);

class TRichTextToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit TRichTextToolBar(TFormStdDruck& preview);

    /// The rich-text field that last got the focus, or nullptr.
    QTextEdit* CurrentField() const { return FCurrent; }
    /// A rich-text field got the focus: it becomes the current field and the bar is shown (unless
    /// the printer is a dot-matrix model).
    void FieldEnter(QTextEdit* field);
    /// The field lost the focus to Next.
    void FieldExit(QTextEdit* field, QWidget* next);
    /// The buttons follow the selection's format.
    void SelectionChange();
    void ShowCaretPosition();
    void FillFontList();
    /// Ctrl+V in a field: for a dot-matrix printer formatted clipboard text may lose its format.
    void PrepareClipboardPaste();

    QComboBox* cmbSchriftart = nullptr;
    QSpinBox* nedtSchriftGroesse = nullptr;
    QToolButton* tbtnNeuDatei = nullptr;
    QToolButton* tbtnOeffnenDatei = nullptr;
    QToolButton* tbtnSpeichernDatei = nullptr;
    QToolButton* tbtnAuscheiden = nullptr;
    QToolButton* tbtnKopieren = nullptr;
    QToolButton* tbtnEinfuegen = nullptr;
    QToolButton* tbtnRueckgaenig = nullptr;
    QToolButton* tbtnFett = nullptr;
    QToolButton* tbtnKursiv = nullptr;
    QToolButton* tbtnUnterstrichen = nullptr;
    QToolButton* tbtnLinksBuendig = nullptr;
    QToolButton* tbtnZentriert = nullptr;
    QToolButton* tbtnRechtsBuendig = nullptr;
    QToolButton* tbtnAufzaehlung = nullptr;
    QToolButton* tbtnTabPlus = nullptr;
    QToolButton* tbtnTabMinus = nullptr;
    /// The rich-text field's popup menu: "Textfeld löschen" deletes the focused field.
    QMenu* PopupMenuRichEd = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* AddTool(const QString& name, const QString& text, const QString& hint, bool checkable);
    void Attach(QTextEdit* field);
    bool IsRichField(QWidget* widget) const;
    void ApplyCharFormat(const class QTextCharFormat& format);
    void ApplyFontName();
    void ApplySize();
    void SetAlignment(int tag);
    void ToggleBullets();
    void Indent(int delta);
    void NewText();
    void OpenText();
    bool SaveText();

    /// Moving or sizing a field with the mouse.
    bool MouseOnField(QTextEdit& field, QEvent* event);

    TFormStdDruck& FPreview;
    QPointer<QTextEdit> FCurrent;
    bool FDragging = false;
    TFieldZone FDragZone = TFieldZone::Inner;
    QPoint FDragStart;
    QRect FDragBounds;
    /// Set while the buttons are filled from the selection: the handlers then do nothing.
    bool FUpdating = false;
};

} // namespace print
