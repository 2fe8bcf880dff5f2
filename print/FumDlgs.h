#pragma once

// The print library's own dialog for messages, questions and single-line input. A caller prepares
// the form through one of the entry routines, may adjust it, runs it and reads the result; the
// form is freed after every run.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace print {

class TFumarDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFumarDialog(QWidget* parent = nullptr);
    ~TFumarDialog() override;

    QWidget* PanelClient = nullptr;
    QStackedWidget* NotebookDlg = nullptr;
    QLabel* LabelShowMsg = nullptr;
    QLabel* LabelEingabe = nullptr;
    QLineEdit* EditEingabe = nullptr;
    QLabel* LabelEingabeInfo = nullptr;
    QWidget* PanelBitMap = nullptr;
    QLabel* Image = nullptr;
    QPushButton* BitBtnOk = nullptr;
    QPushButton* BitBtnCancel = nullptr;
    QLabel* LabelTitle = nullptr;
    /// "Alert" or "Question": the picture file (".bmp" in the temporary folder).
    QString PictureName = QStringLiteral("Alert");
    bool PictureShown = true;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

/// The prepared form, or nullptr.
TFumarDialog* FumDialog();

void FumShowMessage(const QString& message);
void FumPrepareMessage(const QString& message);
void FumPrepareQuestion(const QString& question, const QString& pictureName = {});
int FumAskYesNo(const QString& question, const QString& pictureName = {});
void FumPrepareYesNo(const QString& question, const QString& pictureName = {});
void FumPrepareInput(const QString& prompt, int maxLength, const QString& pictureName = {});
/// Runs the prepared form modally and frees it; without one shows "Dialog existiert nicht!" and
/// answers 0.
int FumRun();

} // namespace print
