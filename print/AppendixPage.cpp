/*
 * Runs a modal dialog on a copy of the text and its box and turns the state of its widgets into a
 * TAppendixDecision. AskAppendix loads the stored choices, runs the form, reads the decision and
 * fills the clipboard while the form still exists. Decision, RestPosition and both paint methods
 * read the widgets afresh, so a change needs no more than a repaint. Fitting is left to
 * WithAppendixComment, which cuts the text and reports where the rest begins. Closing goes through
 * done, which either stores the choices or resets the shared rich text state.
 */
#include "AppendixPage.h"

#include "ForAll.h"
#include "StdDruck.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace print {

namespace {

const QString Section = QStringLiteral("MemoAnhang");
const QString DefaultComment = QStringLiteral("(siehe Anhang...)");
// FormShow treats a stored heading equal to this text as if DefaultHouse had been stored; other
// stored headings are shown as they are.
const QString OldHouse = QStringLiteral("Liegenschaft: #STRASSE#, #ORT#");
const QString DefaultHouse = QStringLiteral("Liegenschaft: #GSTRASSE#, #GORT#");
const QColor Cream(255, 251, 240);

// Gives the small pages the paper colour of the current preview, or white when there is none.
QColor PaperColour()
{
    TFormStdDruck* preview = CurrentPreview();
    return PrintColor(preview ? preview->PaperColor : 0xFFFFFF);
}

} // namespace

/// A small page on which the dialog draws one of its previews.
class TAppendixPreviewBox : public QWidget {
public:
    TAppendixPreviewBox(TFormMemoAnhang& form, bool first, QWidget* parent)
        : QWidget(parent)
        , FForm(form)
        , FFirst(first)
    {
        // paintEvent leaves 4 pixels free on each side, so the first page draws in 175 x 129
        // pixels and the second in 175 x 143.
        setFixedSize(183, first ? 137 : 151);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool active = isEnabled();
        painter.fillRect(rect(), active ? PaperColour() : palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        // A disabled box shows just background and frame. SetHeadingEnabled uses this to empty the
        // second page while no appendix page is wanted.
        if (!active)
            return;
        if (FFirst)
            FForm.PaintFirst(painter, rect().adjusted(4, 4, -4, -4));
        else
            FForm.PaintSecond(painter, rect().adjusted(4, 4, -4, -4));
    }

private:
    TFormMemoAnhang& FForm;
    bool FFirst;
};

// Builds the widgets with plain defaults and connects them; the stored choices come later, in
// FormShow. Text and box are copied, so the form does not depend on the caller's objects.
TFormMemoAnhang::TFormMemoAnhang(const TRichText& text, const TBox& box, QWidget* parent)
    : QDialog(parent)
    , FText(text)
    , FBox(box)
{
    setObjectName(QStringLiteral("FormMemoAnhang"));
    setWindowTitle(QStringLiteral("Anhang-Seite erstellen"));

    Label2 = Named(new QLabel(QStringLiteral("Achtung:")), "Label2");
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label1 = Named(new QLabel(QStringLiteral("DerText im mehrzeiligen Eingabefeld ist zu lang für die Ausgabe auf der aktuellen "
                                       "Seite! Soll eine zusätzliche Anhang-Seite angelegt werden?")), "Label1");
    Label1->setWordWrap(true);

    RBtnTextAusgeben = Named(new QRadioButton(QStringLiteral("&Text soweit wie möglich ausgeben")), "RBtnTextAusgeben");
    RBtnTextAusgeben->setChecked(true);
    RBtnNurKommentar = Named(new QRadioButton(QStringLiteral("T&ext komplett als Anhang ausgeben")), "RBtnNurKommentar");
    CheckBoxAnhangSeite = Named(new QCheckBox(QStringLiteral("zusätzliche &Anhang-Seite")), "CheckBoxAnhangSeite");
    EditEnde = Named(new QLineEdit(DefaultComment), "EditEnde");
    EditTitel = Named(new QLineEdit(QStringLiteral("Anhang")), "EditTitel");
    EditDatum = new QLineEdit;
    EditDatum->setObjectName(QStringLiteral("EditDatum"));
    EditHaus = Named(new QLineEdit(OldHouse), "EditHaus");

    // Radio buttons exclude each other by parent widget. These three end up in the clipboard box
    // and the two output buttons in their own, so the two choices stay independent.
    RBtnAblageNichts = Named(new QRadioButton(QStringLiteral("nichts")), "RBtnAblageNichts");
    RBtnAblageNichts->setChecked(true);
    RBtnAblageAnhang = Named(new QRadioButton(QStringLiteral("Anhang-Seite")), "RBtnAblageAnhang");
    RBtnAblageText = Named(new QRadioButton(QStringLiteral("kompletten Text")), "RBtnAblageText");

    BitBtnOk = Named(new QPushButton(QStringLiteral("Ok")), "BitBtnOk");
    BitBtnOk->setDefault(true);
    BBtnHelp = Named(new QPushButton(QStringLiteral("Hilfe")), "BBtnHelp");
    BBtnHelp->setToolTip(QStringLiteral("Hilfe anzeigen"));
    // The program has no help file to open.
    BBtnHelp->hide();
    btnCancel = Named(new QPushButton(QStringLiteral("Esc")), "btnCancel");

    // The two pages with their previews.
    Shape1 = new QFrame;
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setAutoFillBackground(true);
    pbxErsteSeite = Named(new TAppendixPreviewBox(*this, true, Shape1), "pbxErsteSeite");
    auto* firstLayout = new QVBoxLayout(Shape1);
    auto* firstCaption = new QLabel(QStringLiteral("aktuelle Seite"));
    firstLayout->addWidget(firstCaption);
    firstLayout->addWidget(pbxErsteSeite, 0, Qt::AlignHCenter);
    auto* endRow = new QHBoxLayout;
    auto* endLabel = new QLabel(QStringLiteral("&Kommentar am Textende:"));
    endLabel->setBuddy(EditEnde);
    firstLayout->addWidget(endLabel);
    firstLayout->addWidget(EditEnde);
    firstLayout->addLayout(endRow);
    firstLayout->addStretch(1);

    Shape2 = new QFrame;
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setFrameShape(QFrame::Box);
    Shape2->setAutoFillBackground(true);
    pbxZweiteSeite = Named(new TAppendixPreviewBox(*this, false, Shape2), "pbxZweiteSeite");
    auto* secondLayout = new QGridLayout(Shape2);
    secondLayout->addWidget(CheckBoxAnhangSeite, 0, 0, 1, 2);
    auto* titleLabel = new QLabel(QStringLiteral("&Überschrift:"));
    titleLabel->setBuddy(EditTitel);
    secondLayout->addWidget(titleLabel, 1, 0);
    secondLayout->addWidget(EditTitel, 1, 1);
    secondLayout->addWidget(new QLabel(QStringLiteral("Datum:")), 2, 0);
    secondLayout->addWidget(EditDatum, 2, 1);
    secondLayout->addWidget(new QLabel(QStringLiteral("Liegenschaft:")), 3, 0);
    secondLayout->addWidget(EditHaus, 3, 1);
    secondLayout->addWidget(pbxZweiteSeite, 4, 0, 1, 2, Qt::AlignHCenter);
    secondLayout->setColumnStretch(1, 1);

    auto* output = new QGroupBox(QStringLiteral("Ausgabe"));
    auto* outputLayout = new QVBoxLayout(output);
    outputLayout->addWidget(RBtnTextAusgeben);
    outputLayout->addWidget(RBtnNurKommentar);

    auto* clipboard = new QGroupBox(QStringLiteral("In die Zwischanablage kopieren:"));
    clipboard->setObjectName(QStringLiteral("Label6"));
    auto* clipboardLayout = new QVBoxLayout(clipboard);
    clipboardLayout->addWidget(RBtnAblageNichts);
    clipboardLayout->addWidget(RBtnAblageAnhang);
    clipboardLayout->addWidget(RBtnAblageText);
    auto* note = new QLabel(QStringLiteral("Diese Kopie kann z.B. für eine anschließende Ausgabe in einem separten "
                                           "Bericht benutzt werden."));
    note->setObjectName(QStringLiteral("Label7"));
    note->setWordWrap(true);
    clipboardLayout->addWidget(note);

    auto* pages = new QHBoxLayout;
    pages->addWidget(Shape1, 1);
    pages->addWidget(Shape2, 1);

    auto* choices = new QHBoxLayout;
    choices->addWidget(output, 1);
    choices->addWidget(clipboard, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BBtnHelp);
    buttons->addStretch(1);
    buttons->addWidget(BitBtnOk);
    buttons->addWidget(btnCancel);

    auto* top = new QVBoxLayout(this);
    auto* warning = new QHBoxLayout;
    warning->addWidget(Label2, 0, Qt::AlignTop);
    warning->addWidget(Label1, 1);
    top->addLayout(warning);
    top->addLayout(choices);
    top->addLayout(pages);
    top->addLayout(buttons);

    // The handlers hang on clicked, not toggled: RBtnTextAusgebenClick checks CheckBoxAnhangSeite
    // by code, and setChecked sends no clicked, so no handler sets off another.
    connect(RBtnTextAusgeben, &QRadioButton::clicked, this, [this] { RBtnTextAusgebenClick(); });
    connect(RBtnNurKommentar, &QRadioButton::clicked, this, [this] { RBtnTextAusgebenClick(); });
    // Sent on Enter or when the field loses focus, so the text is fitted again once per edit and
    // not at each key.
    connect(EditEnde, &QLineEdit::editingFinished, this, [this] { RBtnTextAusgebenClick(); });
    connect(CheckBoxAnhangSeite, &QCheckBox::clicked, this, [this] {
        CheckBoxAnhangSeiteClick();
        RBtnTextAusgebenClick();
    });
    connect(BitBtnOk, &QPushButton::clicked, this, [this] {
        FConfirmed = true;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

TFormMemoAnhang::~TFormMemoAnhang() = default;

// Loads the choices on the first showing only. AskAppendix has already called FormShow by then, so
// FShown is set and the fields are not read a second time.
void TFormMemoAnhang::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!FShown)
        FormShow();
}

// Fills the fields from Druck.ini, with a default for a missing key, and then calls the two click
// handlers itself, because setting widgets by code sends no clicked signal. The choice between
// RBtnTextAusgeben and RBtnNurKommentar is not stored; a new form starts with the first.
void TFormMemoAnhang::FormShow()
{
    FShown = true;
    QPalette cream = Shape1->palette();
    cream.setColor(QPalette::Window, Cream);
    Shape1->setPalette(cream);
    EditEnde->setText(DruckIniReadString(Section, QStringLiteral("KommentarTextende"), DefaultComment));
    EditTitel->setText(DruckIniReadString(Section, QStringLiteral("TitelAnhang"), QStringLiteral("Anhang")));
    QString house = DruckIniReadString(Section, QStringLiteral("HausAnhang"), DefaultHouse);
    if (house == OldHouse)
        house = DefaultHouse;
    EditHaus->setText(house);
    // The date comes from the open preview and not from Druck.ini. Without a preview the field
    // keeps what it holds, which is empty in a new form.
    if (TFormStdDruck* preview = CurrentPreview())
        EditDatum->setText(preview->PreviewFieldText(QStringLiteral("Datum")));
    CheckBoxAnhangSeite->setChecked(DruckIniReadBool(Section, QStringLiteral("CheckBoxAnhangSeite"), true));
    // False has no effect on the checked button of an exclusive group, while true on another one
    // takes over. With false, true, false stored, RBtnAblageNichts stays checked until the next
    // line checks RBtnAblageAnhang; if more than one is stored as true, the last read wins.
    RBtnAblageNichts->setChecked(DruckIniReadBool(Section, QStringLiteral("RBtnAblageNichts"), true));
    RBtnAblageAnhang->setChecked(DruckIniReadBool(Section, QStringLiteral("RBtnAblageAnhang"), false));
    RBtnAblageText->setChecked(DruckIniReadBool(Section, QStringLiteral("RBtnAblageText"), false));
    CheckBoxAnhangSeiteClick();
    RBtnTextAusgebenClick();
}

// Switches the appendix half of the dialog as a whole. It leaves CheckBoxAnhangSeite alone, so the
// user can still turn the page on again.
void TFormMemoAnhang::SetHeadingEnabled(bool enabled)
{
    QPalette palette = Shape2->palette();
    palette.setColor(QPalette::Window, enabled ? Cream : QApplication::palette().color(QPalette::Button));
    Shape2->setPalette(palette);
    for (QLineEdit* edit : {EditTitel, EditDatum, EditHaus})
        edit->setEnabled(enabled);
    pbxZweiteSeite->setEnabled(enabled);
    pbxZweiteSeite->update();
}

void TFormMemoAnhang::CheckBoxAnhangSeiteClick()
{
    SetHeadingEnabled(CheckBoxAnhangSeite->isChecked());
}

// Brings check box, heading and previews in line with the output choice. Going back from
// RBtnNurKommentar frees the check box but leaves it checked, since its earlier state is not
// remembered.
void TFormMemoAnhang::RBtnTextAusgebenClick()
{
    if (RBtnNurKommentar->isChecked()) {
        // The whole text goes to the appendix page, so there always is one.
        CheckBoxAnhangSeite->setChecked(true);
        CheckBoxAnhangSeite->setEnabled(false);
        SetHeadingEnabled(true);
    } else {
        CheckBoxAnhangSeite->setEnabled(true);
        SetHeadingEnabled(CheckBoxAnhangSeite->isChecked());
    }
    pbxErsteSeite->update();
    pbxZweiteSeite->update();
}

// 0 means that the appendix page takes the whole text. Otherwise WithAppendixComment reports in
// next where the part in the box ends; the end comment goes into that fitting, so the position
// must be worked out anew after the comment changes.
int TFormMemoAnhang::RestPosition() const
{
    if (RBtnNurKommentar->isChecked())
        return 0;
    int next = 0;
    // Y1 is the upper edge and the larger number: Y1 = -500 and Y2 = -900 give a height of 400,
    // which is 40 mm.
    WithAppendixComment(FText, FBox.X2 - FBox.X1, FBox.Y1 - FBox.Y2, EditEnde->text(), next);
    return next;
}

void TFormMemoAnhang::PaintFirst(QPainter& painter, const QRect& area)
{
    const int width = FBox.X2 - FBox.X1;
    const int height = FBox.Y1 - FBox.Y2;
    // An empty box would make the scale below divide by zero.
    if (width <= 0 || height <= 0)
        return;
    int next = 0;
    // The cut is made with the same arguments as in RestPosition, so the second preview goes on
    // exactly where the first one stops.
    const TRichText shown = RBtnNurKommentar->isChecked()
                                ? TRichText(EditEnde->text().trimmed())
                                : WithAppendixComment(FText, width, height, EditEnde->text(), next);
    // The smaller ratio keeps the shape of the box and lets it fit both ways. A box of 1750 x 600
    // in 175 x 129 pixels gives min(0.1, 0.215) = 0.1 and a target of 175 x 60.
    const double scale = std::min(double(area.width()) / width, double(area.height()) / height);
    const QRectF target(area.topLeft(), QSizeF(width * scale, height * scale));
    painter.setPen(QPen(Qt::gray, 0, Qt::DotLine));
    painter.drawRect(target);
    shown.DrawScaled(painter, target, width, height, 0);
}

void TFormMemoAnhang::PaintSecond(QPainter& painter, const QRect& area)
{
    // The appendix page's text area (170 x 230 mm) under the title.
    const int width = 1700;
    const int height = 2300;
    const double scale = std::min(double(area.width()) / width, double(area.height()) / height);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(area.topLeft() + QPoint(0, 9), EditTitel->text());
    const QRectF target(area.left(), area.top() + 14, width * scale, height * scale);
    FText.DrawScaled(painter, target, width, height, RestPosition());
}

TAppendixDecision TFormMemoAnhang::Decision() const
{
    TAppendixDecision decision;
    decision.Confirmed = FConfirmed;
    decision.WholeText = RBtnNurKommentar->isChecked();
    decision.PageWanted = CheckBoxAnhangSeite->isChecked();
    decision.Comment = EditEnde->text();
    return decision;
}

// Accept, reject and the Esc key all end here, so the choices are stored or dropped in one place.
// A cancelled form writes nothing to Druck.ini.
void TFormMemoAnhang::done(int result)
{
    if (result == QDialog::Accepted) {
        FConfirmed = true;
        FormClose();
    } else {
        FConfirmed = false;
        // RichTextState outlives the form, so a cancel has to put its two fields back here.
        RichTextState().RichStartPos = -1;
        RichTextState().RichFirstPass = true;
    }
    QDialog::done(result);
}

// A key read in FormShow must be written here under the same name, or that choice falls back to
// its default next time.
void TFormMemoAnhang::FormClose()
{
    DruckIniWriteString(Section, QStringLiteral("KommentarTextende"), EditEnde->text());
    DruckIniWriteString(Section, QStringLiteral("TitelAnhang"), EditTitel->text());
    DruckIniWriteString(Section, QStringLiteral("HausAnhang"), EditHaus->text());
    DruckIniWriteString(Section, QStringLiteral("DatumAnhang"), EditDatum->text());
    DruckIniWriteBool(Section, QStringLiteral("CheckBoxAnhangSeite"), CheckBoxAnhangSeite->isChecked());
    DruckIniWriteBool(Section, QStringLiteral("RBtnAblageNichts"), RBtnAblageNichts->isChecked());
    DruckIniWriteBool(Section, QStringLiteral("RBtnAblageAnhang"), RBtnAblageAnhang->isChecked());
    DruckIniWriteBool(Section, QStringLiteral("RBtnAblageText"), RBtnAblageText->isChecked());
}

TAppendixDecision AskAppendix(const TRichText& text, const TBox& box)
{
    TFormMemoAnhang form(text, box);
    form.FormShow();
    const int result = RunModal(form);
    TAppendixDecision decision = form.Decision();
    decision.Confirmed = result == QDialog::Accepted;
    if (!decision.Confirmed)
        return decision;
    // With RBtnNurKommentar, RestPosition is 0 as well, so both copy choices then put the whole
    // text on the clipboard.
    if (form.RBtnAblageAnhang->isChecked())
        CopyRichTextToClipboard(text, form.RestPosition());
    else if (form.RBtnAblageText->isChecked())
        CopyRichTextToClipboard(text, 0);
    return decision;
}

} // namespace print

#include "moc_AppendixPage.cpp"
