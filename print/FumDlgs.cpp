/*
 * Builds a dialog with a message page, an input page and a picture, and runs it modally. At most
 * one prepared form waits at a time, in the static behind Form(): a Prepare routine makes it, the
 * caller can adjust it through FumDialog(), and FumRun takes it out, runs it and destroys it.
 * Preparing must therefore come before running, and a pointer from FumDialog() is dangling once
 * FumRun returns.
 */
#include "FumDlgs.h"

#include "ForAll.h"
#include "I18NDV.h"
#include "PrintIcons.h"
#include "StdDruck.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

namespace print {

namespace {

std::unique_ptr<TFumarDialog>& Form()
{
    static std::unique_ptr<TFumarDialog> form;
    return form;
}

// Replaces a form that was prepared but not run, so that its settings do not carry over into the
// new one. Page is the index in NotebookDlg: 0 for the message, 1 for the input.
TFumarDialog& NewForm(const QString& caption, const QString& title, int page, int width, int height)
{
    Form() = std::make_unique<TFumarDialog>();
    TFumarDialog& f = *Form();
    f.setWindowTitle(caption);
    f.LabelTitle->setText(title);
    f.NotebookDlg->setCurrentIndex(page);
    f.resize(width, height);
    return f;
}

} // namespace

TFumarDialog::TFumarDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FumarDialog"));
    setToolTip(QStringLiteral("!F3/"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    LabelTitle = new QLabel(QStringLiteral("Überschrift"), this);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    QFont bold = font;
    bold.setBold(true);
    LabelTitle->setFont(bold);
    layout->addWidget(LabelTitle);

    PanelClient = new QWidget(this);
    PanelClient->setObjectName(QStringLiteral("PanelClient"));
    // The selector names the object, which keeps the border off the child widgets; it has to match
    // the object name set above.
    PanelClient->setStyleSheet(QStringLiteral("#PanelClient { border: 2px solid palette(highlight); }"));
    auto* client = new QHBoxLayout(PanelClient);
    PanelBitMap = new QWidget(PanelClient);
    PanelBitMap->setObjectName(QStringLiteral("PanelBitMap"));
    auto* picture = new QVBoxLayout(PanelBitMap);
    Image = new QLabel(PanelBitMap);
    Image->setObjectName(QStringLiteral("Image"));
    picture->addWidget(Image);
    picture->addStretch(1);
    client->addWidget(PanelBitMap);

    NotebookDlg = new QStackedWidget(PanelClient);
    NotebookDlg->setObjectName(QStringLiteral("NotebookDlg"));
    auto* showMsg = new QWidget;
    showMsg->setObjectName(QStringLiteral("ShowMsg"));
    auto* msgLayout = new QVBoxLayout(showMsg);
    msgLayout->setContentsMargins(0, 15, 20, 0);
    LabelShowMsg = new QLabel(showMsg);
    LabelShowMsg->setObjectName(QStringLiteral("LabelShowMsg"));
    LabelShowMsg->setWordWrap(true);
    LabelShowMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    msgLayout->addWidget(LabelShowMsg, 1);
    // The order of the addWidget calls gives the page numbers that NewForm is called with, so
    // further pages belong at the end.
    NotebookDlg->addWidget(showMsg);

    auto* input = new QWidget;
    input->setObjectName(QStringLiteral("Eingabe"));
    auto* inputLayout = new QVBoxLayout(input);
    inputLayout->setContentsMargins(0, 15, 20, 0);
    LabelEingabe = new QLabel(input);
    LabelEingabe->setObjectName(QStringLiteral("LabelEingabe"));
    LabelEingabe->setWordWrap(true);
    EditEingabe = new QLineEdit(input);
    EditEingabe->setObjectName(QStringLiteral("EditEingabe"));
    LabelEingabeInfo = new QLabel(input);
    LabelEingabeInfo->setObjectName(QStringLiteral("LabelEingabeInfo"));
    inputLayout->addWidget(LabelEingabe);
    inputLayout->addWidget(EditEingabe, 0, Qt::AlignLeft);
    inputLayout->addWidget(LabelEingabeInfo);
    inputLayout->addStretch(1);
    NotebookDlg->addWidget(input);
    // Pages no routine of this program opens.
    for (const char* name : {"CheckBoxen", "RadioButtons", "Datum", "Liste"}) {
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(name));
        NotebookDlg->addWidget(page);
    }
    client->addWidget(NotebookDlg, 1);
    layout->addWidget(PanelClient, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtnOk = new QPushButton(QStringLiteral("&Ok"), this);
    BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
    BitBtnOk->setDefault(true);
    BitBtnCancel = new QPushButton(QStringLiteral("&Abbruch"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    buttons->setSpacing(10);
    buttons->addWidget(BitBtnOk);
    buttons->addWidget(BitBtnCancel);
    layout->addLayout(buttons);
    connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Hidden until a question or an input shows it, so that a plain message offers no choice;
    // Escape still rejects through QDialog.
    BitBtnCancel->hide();
}

TFumarDialog::~TFumarDialog() = default;

// The picture is chosen when the form appears, not when it is built, so PictureName and
// PictureShown can be set right up to the call of FumRun. Without a picture the whole panel goes
// and the text gets its room.
void TFumarDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!PictureShown) {
        PanelBitMap->hide();
        return;
    }
    QImage picture;
    if (LoadPictureFile(picture, PictureName)) {
        Image->setPixmap(QPixmap::fromImage(picture));
    } else {
        // Without the picture file a symbol of our own stands in.
        Image->setPixmap(DialogSymbol(PictureName == QLatin1String("Question")));
    }
}

void TFumarDialog::keyPressEvent(QKeyEvent* event)
{
    // F3 answers like Ok, but not where Ok is hidden; other keys, Enter and Escape among them, go
    // to QDialog.
    if (event->key() == Qt::Key_F3 && BitBtnOk->isVisible()) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

TFumarDialog* FumDialog()
{
    return Form().get();
}

void FumPrepareMessage(const QString& message)
{
    TFumarDialog& f = NewForm(QStringLiteral("Fumar-Nachricht"), QStringLiteral("Bitte bestätigen:"), 0, 400, 250);
    f.LabelShowMsg->setText(message);
    f.BitBtnOk->show();
    f.PictureName = QStringLiteral("Alert");
}

void FumShowMessage(const QString& message)
{
    FumPrepareMessage(message);
    FumRun();
}

void FumPrepareQuestion(const QString& question, const QString& pictureName)
{
    TFumarDialog& f = NewForm(QStringLiteral("Frage zum Programmablauf"), QStringLiteral("Bitte beantworten:"), 0, 400, 250);
    f.LabelShowMsg->setText(question);
    f.BitBtnOk->show();
    f.BitBtnCancel->show();
    f.PictureName = pictureName.isEmpty() ? QStringLiteral("Question") : pictureName;
}

void FumPrepareYesNo(const QString& question, const QString& pictureName)
{
    FumPrepareQuestion(question, pictureName);
    // FumPrepareQuestion has just made the form, so Form() is set here. The "&" makes the letter a
    // shortcut: Alt+J and Alt+N.
    Form()->BitBtnOk->setText(QStringLiteral("&Ja"));
    Form()->BitBtnCancel->setText(QStringLiteral("&Nein"));
}

int FumAskYesNo(const QString& question, const QString& pictureName)
{
    FumPrepareYesNo(question, pictureName);
    return FumRun();
}

void FumPrepareInput(const QString& prompt, int maxLength, const QString& pictureName)
{
    TFumarDialog& f = NewForm(QStringLiteral("Eingabeaufforderung"), QStringLiteral("Bitte eingeben:"), 1, 350, 220);
    f.LabelEingabe->setText(prompt);
    f.BitBtnOk->show();
    f.BitBtnCancel->show();
    f.PictureName = pictureName.isEmpty() ? QStringLiteral("Question") : pictureName;
    f.EditEingabe->setFocus();
    // A limit also sets the width of the field, 10 pixels for each character and 10 more: 8
    // characters give 90. Zero or less leaves the field's own limit and size.
    if (maxLength > 0) {
        f.EditEingabe->setMaxLength(maxLength);
        f.EditEingabe->setFixedWidth(10 * maxLength + 10);
    }
}

int FumRun()
{
    if (!Form()) {
        ShowWarningText(QStringLiteral("Dialog existiert nicht!"));
        return 0;
    }
    // Taken out of Form() before the run, so that a message prepared while this dialog is open
    // makes its own form and does not destroy the running one. The local pointer frees the form on
    // leaving, also by an exception; text typed into EditEingabe has to be read before that.
    std::unique_ptr<TFumarDialog> form = std::move(Form());
    return RunModal(*form);
}

} // namespace print

#include "moc_FumDlgs.cpp"
