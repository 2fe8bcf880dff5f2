/*
 * Shows message requests as modal boxes and hands back the chosen answer. The presenter installs
 * itself as the handler for message dialogs while it lives; its Show creates a form for the
 * request, has PrepareMessageDialog set texts, size and visible panels, runs it and reads Answer.
 * Buttons, letter keys, Esc and the close box end in Choose, which stores the TModalResult as the
 * dialog's result code. PrepareMessageDialog has to come before exec, since the constructor leaves
 * the button and picture panels hidden and the message kind unset.
 */
#include "frmMeldungI18NForm.h"

#include "AccessKeys.h"

#include "GlobalQN.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace environment {

namespace {

// Enters both the fixed width of the picture column and the size calculation in
// PrepareMessageDialog, which must agree for the text to wrap as measured.
constexpr int Panel1Width = 97;
constexpr int MinTextWidth = 360;

QWidget* MakePanel(QWidget* parent, const QString& name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

QPushButton* MakeButton(QWidget* parent, const QString& name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    // The height of 25 matches the button rows: 34 px less margins of 4 above and 5 below.
    button->setFixedSize(100, 25);
    return button;
}

// A panel holding one centred picture.
QLabel* MakeImagePanel(QWidget* parent, const QString& panelName, const QString& imageName, QWidget*& panel)
{
    // The label is the return value and its panel comes back through the reference. Panels start
    // hidden; PrepareMessageDialog shows the one that fits the message.
    panel = MakePanel(parent, panelName);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* image = new QLabel(panel);
    image->setObjectName(imageName);
    image->setAlignment(Qt::AlignCenter);
    layout->addWidget(image);
    panel->hide();
    return image;
}

void LoadPicture(QLabel* image, const QString& fileName)
{
    const QString folder = SharedFolders().ImagesDir;
    // Without an image folder, or with an unreadable file, the label stays as it is and the box
    // opens without a new picture.
    if (folder.trimmed().isEmpty())
        return;
    QPixmap pixmap;
    if (pixmap.load(QDir(folder).filePath(fileName)))
        image->setPixmap(pixmap);
}

Qt::Alignment HorizontalAlignment(TTextAlignment alignment)
{
    switch (alignment) {
    case TTextAlignment::Left:
        return Qt::AlignLeft;
    case TTextAlignment::Right:
        return Qt::AlignRight;
    case TTextAlignment::Center:
        // Centre, and any value outside the enumeration, ends at the return below the switch.
        break;
    }
    return Qt::AlignHCenter;
}

} // namespace

TFormMeldungI18N::TFormMeldungI18N(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormMeldungI18N"));
    setModal(true);
    // Set before the children are created and inherited by them; PrepareMessageDialog measures the
    // message with the label's font.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    setFont(font);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    // The layout must not impose its own minimum size, because PrepareMessageDialog calculates the
    // window's size itself and fixes it.
    main->setSizeConstraint(QLayout::SetNoConstraint);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    Panel1 = MakePanel(this, QStringLiteral("Panel1"));
    Panel1->setFixedWidth(Panel1Width);
    Panel1->setAutoFillBackground(true);
    Panel1->setBackgroundRole(QPalette::Base);
    auto* imageLayout = new QVBoxLayout(Panel1);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    Image3 = MakeImagePanel(Panel1, QStringLiteral("PanelStopImage"), QStringLiteral("Image3"), PanelStopImage);
    Image2 = MakeImagePanel(Panel1, QStringLiteral("PanelJaNeinImage"), QStringLiteral("Image2"), PanelJaNeinImage);
    Image1 = MakeImagePanel(Panel1, QStringLiteral("PanelMeldungImage"), QStringLiteral("Image1"), PanelMeldungImage);
    // The three panels share this column. Hidden widgets take no room in a layout, so the one
    // shown fills it alone.
    imageLayout->addWidget(PanelStopImage);
    imageLayout->addWidget(PanelJaNeinImage);
    imageLayout->addWidget(PanelMeldungImage);
    top->addWidget(Panel1);

    lblMeldungtxt = new QLabel(this);
    lblMeldungtxt->setObjectName(QStringLiteral("lblMeldungtxt"));
    lblMeldungtxt->setTextFormat(Qt::PlainText); // messages carry user data: never markup
    lblMeldungtxt->setWordWrap(true);
    lblMeldungtxt->setAlignment(Qt::AlignCenter);
    lblMeldungtxt->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(lblMeldungtxt, 1);
    // Never added to a layout and kept hidden; it receives a copy of the message text but plays no
    // part in the measuring.
    MemoTest = new QPlainTextEdit(this);
    MemoTest->setObjectName(QStringLiteral("MemoTest"));
    MemoTest->hide();
    main->addLayout(top, 1);

    Panel3 = MakePanel(this, QStringLiteral("Panel3"));
    Panel3->setFixedHeight(4);
    Panel3->hide();
    main->addWidget(Panel3);

    PanelMeldung = MakePanel(this, QStringLiteral("PanelMeldung"));
    PanelMeldung->setFixedHeight(34);
    auto* okRow = new QHBoxLayout(PanelMeldung);
    okRow->setContentsMargins(8, 4, 3, 5);
    cBoxNieWieder = new QCheckBox(PanelMeldung);
    cBoxNieWieder->setObjectName(QStringLiteral("cBoxNieWieder"));
    cBoxNieWieder->hide();
    okRow->addWidget(cBoxNieWieder);
    okRow->addStretch(1);
    FBtnOK = MakeButton(PanelMeldung, QStringLiteral("FBtnOK"));
    okRow->addWidget(FBtnOK);
    PanelMeldung->hide();
    main->addWidget(PanelMeldung);

    PanelJaNein = MakePanel(this, QStringLiteral("PanelJaNein"));
    PanelJaNein->setFixedHeight(34);
    auto* yesNoRow = new QHBoxLayout(PanelJaNein);
    yesNoRow->setContentsMargins(8, 4, 3, 5);
    yesNoRow->setSpacing(4);
    cBoxNieWiederJN = new QCheckBox(PanelJaNein);
    cBoxNieWiederJN->setObjectName(QStringLiteral("cBoxNieWiederJN"));
    cBoxNieWiederJN->hide();
    yesNoRow->addWidget(cBoxNieWiederJN);
    yesNoRow->addStretch(1);
    FBtnJa = MakeButton(PanelJaNein, QStringLiteral("FBtnJa"));
    FBtnNein = MakeButton(PanelJaNein, QStringLiteral("FBtnNein"));
    yesNoRow->addWidget(FBtnJa);
    yesNoRow->addWidget(FBtnNein);
    PanelJaNein->hide();
    main->addWidget(PanelJaNein);

    connect(FBtnOK, &QPushButton::clicked, this, [this] { Choose(TModalResult::Ok); });
    connect(FBtnJa, &QPushButton::clicked, this, [this] {
        // One pair of buttons serves both two-button kinds. The kind is read at the click, not
        // when connecting, because PrepareMessageDialog sets it after the constructor has run.
        Choose(FKind == TMessageKind::OkCancel ? TModalResult::Ok : TModalResult::Yes);
    });
    connect(FBtnNein, &QPushButton::clicked, this, [this] {
        Choose(FKind == TMessageKind::OkCancel ? TModalResult::Cancel : TModalResult::No);
    });
    // A starting size only; PrepareMessageDialog replaces it with a fixed one.
    resize(456, 171);
}

void TFormMeldungI18N::PrepareMessageDialog(const TMessageRequest& request)
{
    FKind = request.Kind;
    setWindowTitle(request.Caption);
    lblMeldungtxt->setText(request.Msg);
    lblMeldungtxt->setAlignment(HorizontalAlignment(request.Alignment) | Qt::AlignVCenter);

    // Width: the longest word of a one-line message, the widest line of a longer one; at least 360.
    const QFontMetrics metrics(lblMeldungtxt->font());
    QString text = request.Msg;
    // Otherwise each line but the last would keep a "\r" at its end and be measured with it.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    int textWidth = 0;
    // A single line may wrap at its blanks, so only its longest word has to fit. A message with
    // line breaks keeps its lines whole where the screen allows it.
    if (lines.size() == 1) {
        for (const QString& word : lines.first().split(QLatin1Char(' ')))
            textWidth = std::max(textWidth, metrics.horizontalAdvance(word));
    } else {
        for (const QString& line : lines)
            textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    }
    textWidth = std::max(textWidth, MinTextWidth);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 1024;
    // A longest word of 80 px is raised to 360 and gives 360 + 97 + 10 = 467. A widest line of
    // 1200 px would give 1307, which a screen 1024 px wide cuts to 924; the text then wraps.
    const int formWidth = std::min(textWidth + Panel1Width + 10, screenWidth - 100);

    // Height from the number of lines the text takes at the label's width.
    MemoTest->setPlainText(request.Msg);
    const int labelWidth = std::max(1, formWidth - Panel1Width);
    // The rectangle is practically unlimited in height, so only the label's width decides where
    // lines break.
    const QRect bounds = metrics.boundingRect(QRect(0, 0, labelWidth, 1 << 20), Qt::TextWordWrap, text);
    // Wrapped lines count too. The inner maximum guards the division against a zero line spacing,
    // the outer one gives any text at least one line; an empty message counts 0.
    FLineCount = text.isEmpty() ? 0 : std::max(1, bounds.height() / std::max(1, metrics.lineSpacing()));
    const bool highDpi = screen && screen->logicalDotsPerInch() > 96;
    // At up to 96 dpi two lines give 2 * 15 + 72 = 102, raised to 110, and three give 117. Above
    // 96 dpi one line gives 25 + 100 = 125, so there the minimum matters only for an empty
    // message.
    const int height = highDpi ? std::max(FLineCount * 25 + 100, 110) : std::max(FLineCount * 15 + 72, 110);
    setFixedSize(formWidth, height);
    // Centred after setFixedSize, because rect() must already have the final size.
    if (screen)
        move(screen->availableGeometry().center() - rect().center());

    const bool withCheckBox = !request.DontShowText.isEmpty();
    // Everything optional is hidden first, so a form prepared a second time shows nothing left
    // over from the request before.
    cBoxNieWieder->hide();
    cBoxNieWiederJN->hide();
    PanelMeldung->hide();
    PanelJaNein->hide();
    PanelMeldungImage->hide();
    PanelJaNeinImage->hide();
    PanelStopImage->hide();
    switch (request.Kind) {
    case TMessageKind::Ok:
    case TMessageKind::OkStop: {
        PanelMeldung->show();
        FBtnOK->setText(environment::TextOrFallback(149, "OK"));
        const bool stop = request.Kind == TMessageKind::OkStop;
        (stop ? PanelStopImage : PanelMeldungImage)->show();
        LoadPicture(stop ? Image3 : Image1,
                    stop ? QStringLiteral("Sprechblase_Stop.png") : QStringLiteral("Sprechblase_Ausrufezeichen.png"));
        // The stop box offers no check box, even when the request brings a text for one. The
        // button's text goes into WithAccessKeys first so that the two captions get their letters
        // together; entry 1 is the check box.
        if (!stop && withCheckBox) {
            cBoxNieWieder->setText(WithAccessKeys({FBtnOK->text(), request.DontShowText}).at(1));
            cBoxNieWieder->show();
        }
        // The button sits 5 px from the right edge for the stop box and beside a check box.
        const int right = stop || withCheckBox ? 5 : 3;
        QMargins m = PanelMeldung->layout()->contentsMargins();
        m.setRight(right);
        PanelMeldung->layout()->setContentsMargins(m);
        break;
    }
    case TMessageKind::YesNo:
        PanelJaNein->show();
        PanelJaNeinImage->show();
        LoadPicture(Image2, QStringLiteral("Sprechblase_Fragezeichen.png"));
        SetButtonTexts(environment::TextOrFallback(1752, "Ja"), environment::TextOrFallback(1753, "Nein"));
        if (withCheckBox) {
            // Its own letter, after the answers' (a letter alone answers as its button).
            cBoxNieWiederJN->setText(WithAccessKeys({FBtnJa->text(), FBtnNein->text(), request.DontShowText}).at(2));
            cBoxNieWiederJN->show();
        }
        break;
    // This kind ignores DontShowText, so its answer never reports a checked box.
    case TMessageKind::OkCancel:
        PanelJaNein->show();
        PanelMeldungImage->show();
        LoadPicture(Image1, QStringLiteral("Sprechblase_Ausrufezeichen.png"));
        SetButtonTexts(environment::TextOrFallback(66, "Übernehmen"), environment::TextOrFallback(67, "Abbrechen"));
        break;
    }
    Panel3->show();
    // isVisibleTo asks whether the panel would show with the dialog; isVisible would be false
    // here, as the dialog itself is not open yet. DefaultNo counts for a yes/no question only: an
    // OkCancel box starts on FBtnJa regardless.
    QPushButton* preferred = !PanelJaNein->isVisibleTo(this) ? FBtnOK
                             : request.DefaultNo && request.Kind == TMessageKind::YesNo ? FBtnNein
                                                                                        : FBtnJa;
    for (QPushButton* button : {FBtnOK, FBtnJa, FBtnNein})
        button->setDefault(button == preferred);
    // The box opens with the focus on that button: a focused button takes Enter itself, so a focus
    // on "Ja" (the first in the row) would delete where the default says keep.
    preferred->setFocus(Qt::OtherFocusReason);
}

void TFormMeldungI18N::SetButtonTexts(const QString& yes, const QString& no)
{
    // Each answer by Alt and its letter, as in every menu.
    const QStringList marked = WithAccessKeys({yes, no});
    FBtnJa->setText(marked[0]);
    FBtnNein->setText(marked[1]);
}

void TFormMeldungI18N::keyPressEvent(QKeyEvent* event)
{
    // A shown button's letter answers by itself too, without Alt: the box has no field to type in.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && event->text().size() == 1) {
        const QChar letter = event->text().at(0).toLower();
        for (QPushButton* button : {FBtnJa, FBtnNein, FBtnOK})
            if (button->isVisibleTo(this) && button->isEnabled() && MarkedLetter(button->text()) == letter) {
                // click() runs the connected handler, so a letter gives exactly the result of the
                // mouse.
                button->click();
                return;
            }
    }
    // Other keys, Enter and Esc among them, get the usual dialog handling; Esc arrives in
    // reject().
    QDialog::keyPressEvent(event);
}

TMessageAnswer TFormMeldungI18N::Answer() const
{
    TMessageAnswer answer;
    // Meaningful only after exec: done() stored the TModalResult number there.
    answer.Result = static_cast<TModalResult>(result());
    // isVisibleTo still holds after the box has closed, when isVisible would be false for both. A
    // tick in a check box that was not offered does not count.
    answer.DontShowChecked = (cBoxNieWieder->isVisibleTo(this) && cBoxNieWieder->isChecked())
        || (cBoxNieWiederJN->isVisibleTo(this) && cBoxNieWiederJN->isChecked());
    return answer;
}

void TFormMeldungI18N::Choose(TModalResult result)
{
    // done() closes the dialog, ends exec and keeps the value as result(); accept() would reduce
    // every answer to QDialog::Accepted.
    done(static_cast<int>(result));
}

void TFormMeldungI18N::reject()
{
    // Qt calls reject() for Esc and for the close box. The base version would store
    // QDialog::Rejected; instead the kind of message decides through CancelResult, so Answer can
    // convert the code like that of a button.
    Choose(CancelResult(FKind));
}

// SetMessageDialogs hands back the presenter it replaces, kept here for the destructor. It has to
// outlive this one, because it may be put back then.
TMessageDialogPresenter::TMessageDialogPresenter() : FPrevious(SetMessageDialogs(this)) {}

TMessageDialogPresenter::~TMessageDialogPresenter()
{
    // Restored only while this presenter is still the installed one; one installed later keeps its
    // place.
    if (&MessageDialogs() == this)
        SetMessageDialogs(FPrevious);
}

TMessageAnswer TMessageDialogPresenter::Show(const TMessageRequest& request)
{
    // The focus goes back where it was before the question (a tree, a field), not to whatever the
    // window system activates first when the box closes.
    const QPointer<QWidget> before = QApplication::focusWidget();
    TFormMeldungI18N form(QApplication::activeWindow());
    form.PrepareMessageDialog(request);
    // An override cursor, such as a wait cursor, would otherwise cover the box too. Overrides form
    // a stack, so this push needs the matching restore under the same condition after exec.
    if (request.DefaultCursor)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    form.exec();
    if (request.DefaultCursor)
        QGuiApplication::restoreOverrideCursor();
    // A widget hidden or disabled meanwhile is passed over, and so is a menu bar, which does not
    // get the focus back.
    if (before && before->isVisible() && before->isEnabled() && !qobject_cast<QMenuBar*>(before.data())
        && QApplication::focusWidget() != before)
        before->setFocus(Qt::OtherFocusReason);
    // Read while the form still exists; it is a local object and goes at the end of this call.
    return form.Answer();
}

} // namespace environment

#include "moc_frmMeldungI18NForm.cpp"
