#pragma once

// The program's own message dialog: a text, a picture for the kind, OK or yes/no buttons and an
// optional "do not show again" check box. TMessageDialogPresenter shows it for the dialog routines
// of frmMeldungI18N.h; the GUI sets one presenter at start.

#include "frmMeldungI18N.h"

#include <QDialog>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace environment {

class TFormMeldungI18N : public QDialog {
    Q_OBJECT
public:
    explicit TFormMeldungI18N(QWidget* parent = nullptr);

    /// Caption, text, size, picture, panels and buttons for one message.
    void PrepareMessageDialog(const TMessageRequest& request);
    /// The answer after the dialog closed: the modal result and a shown, checked check box.
    TMessageAnswer Answer() const;
    /// The number of lines the message takes at the dialog's text width.
    int MessageLineCount() const { return FLineCount; }

    void reject() override; // closing without a choice gives the kind's cancel answer

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Choose(TModalResult result);
    void SetButtonTexts(const QString& yes, const QString& no);

    TMessageKind FKind = TMessageKind::Ok;
    int FLineCount = 0;

    QLabel* lblMeldungtxt;
    QPlainTextEdit* MemoTest;
    QWidget* Panel1;
    QWidget* PanelStopImage;
    QWidget* PanelJaNeinImage;
    QWidget* PanelMeldungImage;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Image3;
    QWidget* PanelMeldung;
    QCheckBox* cBoxNieWieder;
    QPushButton* FBtnOK;
    QWidget* PanelJaNein;
    QCheckBox* cBoxNieWiederJN;
    QPushButton* FBtnJa;
    QPushButton* FBtnNein;
    QWidget* Panel3;
};

/// Shows each request in a fresh modal TFormMeldungI18N; installs itself while it lives.
class TMessageDialogPresenter : public IMessageDialogs {
public:
    TMessageDialogPresenter();
    ~TMessageDialogPresenter() override;
    TMessageAnswer Show(const TMessageRequest& request) override;

private:
    IMessageDialogs* FPrevious;
};

} // namespace environment
