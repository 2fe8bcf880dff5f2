#pragma once

// The appendix dialog "Anhang-Seite erstellen": asked when a rich text does not fit its box on
// the printer. The user prints as much as fits with a comment at its end (the rest on an appendix
// page, when wanted) or only the comment with the whole text on the appendix page, sets the
// appendix heading and may copy the rest or the whole text to the clipboard. Two small previews
// show the box and the appendix page. The choices are kept in Druck.ini, section "MemoAnhang".

#include "RichTextBox.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace print {

class TFormMemoAnhang : public QDialog {
    Q_OBJECT
public:
    /// Text: the text that does not fit; Box: its box on the page (0.1 mm).
    TFormMemoAnhang(const TRichText& text, const TBox& box, QWidget* parent = nullptr);
    ~TFormMemoAnhang() override;

    /// Reads the choices from Druck.ini and draws the previews (done when the form is shown).
    void FormShow();
    /// The output options, the end comment and the check box changed.
    void RBtnTextAusgebenClick();
    void CheckBoxAnhangSeiteClick();
    /// The answers of the form (Confirmed only after OK).
    TAppendixDecision Decision() const;
    /// Where the appendix page starts in the text with the current choice.
    int RestPosition() const;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QRadioButton* RBtnTextAusgeben = nullptr;
    QRadioButton* RBtnNurKommentar = nullptr;
    QCheckBox* CheckBoxAnhangSeite = nullptr;
    QLineEdit* EditEnde = nullptr;
    QLineEdit* EditTitel = nullptr;
    QLineEdit* EditDatum = nullptr;
    QLineEdit* EditHaus = nullptr;
    QRadioButton* RBtnAblageNichts = nullptr;
    QRadioButton* RBtnAblageAnhang = nullptr;
    QRadioButton* RBtnAblageText = nullptr;
    QPushButton* BitBtnOk = nullptr;
    QPushButton* BBtnHelp = nullptr;
    QPushButton* btnCancel = nullptr;
    QWidget* pbxErsteSeite = nullptr;
    QWidget* pbxZweiteSeite = nullptr;
    QFrame* Shape1 = nullptr;
    QFrame* Shape2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    friend class TAppendixPreviewBox;
    void PaintFirst(QPainter& painter, const QRect& area);
    void PaintSecond(QPainter& painter, const QRect& area);
    void SetHeadingEnabled(bool enabled);
    void FormClose();

    TRichText FText;
    TBox FBox;
    bool FShown = false;
    bool FConfirmed = false;
};

/// Shows the dialog for a text that does not fit its box; OK puts the chosen part on the
/// clipboard. The answers come back as a decision (not confirmed when cancelled).
TAppendixDecision AskAppendix(const TRichText& text, const TBox& box);

} // namespace print
