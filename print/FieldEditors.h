#pragma once

// Editable fields of a recorded page: in edit mode the preview lays one edit control over every
// "PaintEdt" line of the current page, in the field's place and font, and writes the typed texts
// back into the page lines when edit mode ends. A single-line or memo field that was edited keeps
// its original text: "original||edited". Rich-text fields hold their rich-text source (HTML).

#include <QString>
#include <QStringList>

#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace print {

class TFormStdDruck;

/// Set whenever a stored field text changes; read by the preview.
bool& PageModifiedFlag();

class TFieldEditors {
public:
    explicit TFieldEditors(TFormStdDruck& preview);
    ~TFieldEditors();

    void CreateFieldEditors();
    void StoreFieldEditors(bool storeRich, bool removeActive);
    void FreeFieldEditors();
    /// Creates the editor of the rich-text field that design mode has just recorded.
    void AddRichTextField();
    /// Gives the focused editor back the text it had before editing.
    void RestoreFieldText();
    /// Asks for a new text of the focused named field and gives it to that field on every page.
    void EditFieldContinuously();
    static void SetFlatRichEditStyle(QTextEdit& editor);
    /// The page lines of a rich-text field from its editor: "PaintEdtRE" with the editor's bounds
    /// and the source, then "RTFText   " with left, -top, right - MarginX, -bottom and the source;
    /// the bounds in field units (pixels x zoom / RichFieldFactor), so the field comes back where
    /// the editor stood.
    static QStringList RichFieldLines(const QTextEdit& editor, int marginX);
    /// The reference factor of rich-text fields: a stored value v lies at round(v x factor / zoom)
    /// pixels of the drawing panel.
    static double RichFieldFactor(const TFormStdDruck& preview);

    bool Empty() const { return Edits.empty() && Memos.empty() && RichEdits.empty(); }

    std::vector<QLineEdit*> Edits;
    std::vector<QPlainTextEdit*> Memos;
    std::vector<QTextEdit*> RichEdits;

private:
    /// The page list of the preview's current page (loaded when another page is held).
    QStringList* CurrentPageLines() const;
    QWidget* FocusedEditor() const;

    TFormStdDruck& FPreview;
};

} // namespace print
