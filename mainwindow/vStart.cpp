/*
 * Builds the start page, where the user creates or opens a project or has one made from a house
 * typology. Choosing a kind of house shows the left panel; kind and year together select a
 * typology picture and a catalogue number, and OK turns both into a new project with one building
 * and its standard dwellings. Button clicks, the year field and the year steps meet in
 * NumEditBaujahrExit, which corrects the year and then refreshes the picture. FYearModified
 * decides whether that correction runs, and FStartPicturePending delays reading the start picture
 * until its panel shows. Initialize has to run after the constructor, because it supplies the
 * texts, colours and button pictures.
 */
#include "StoredEdit.h"
#include "vStart.h"
#include "WebLinks.h"

#include "Main.h"
#include "MainShared.h"

#include "FarbPanel.h"
#include "NumEdit.h"

#include "StandardDwelling.h"
#include "modBuilding.h"
#include "modVirBauteilKatType.h"
#include "modVirProject.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "FileUtils.h"
#include "GlobalQN.h"
#include "GlobalQNPictures.h"
#include "ToolsQNUi.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <algorithm>

#include <QDate>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace mainwindow {

namespace {

// Text number of the file name proposed until a kind of house is chosen; ChooseKind then replaces
// the name with that of the kind.
constexpr int txtProposedName = 5053;

// The static inside the function is built on the first call, so a settler can be registered even
// while other static objects are still being set up.
TTypologySettler& Settler()
{
    static TTypologySettler settler;
    return settler;
}

// Button pictures by Tag 1..6.
const char* const ButtonPictures[] = {"Dokument", "Dokument_oeffnen", "Einfamilienhaus", "Zweifamilienhaus",
                                      "Mehrfamilienhaus", "Dokument_importieren"};

// Adapts the frame to the page interface of the main window. The frame is created without a parent
// and this class does not delete it. ShowObject ignores the node and the model, since the start
// page looks the same for both.
class TStartPage : public IMainPage {
public:
    explicit TStartPage(TVireltoMainForm& form) : FFrame(new TfrStart(form)) { FFrame->Initialize(); }
    QWidget* Widget() override { return FFrame; }
    void ShowObject(const TNodeObject&, calc::TModelVirCore*) override { FFrame->ShowStart(); }

private:
    TfrStart* FFrame; // owned by the window's slot
};

} // namespace

// Path of the typology picture last selected, shared with callers by reference. Initialize empties
// it and ShowTypologyPicture rewrites it on each run, so it can be empty when no typology row was
// found.
QString& StartPageTypologyPicture()
{
    static QString picture;
    return picture;
}

// Replaces the step that btnOkClick runs on a new building before it is inserted. Without a
// settler that step is skipped.
void SetTypologySettler(TTypologySettler settler)
{
    Settler() = std::move(settler);
}

// Maps a year to a class from 0 to 7. Each bound belongs to the older class: 1918 gives 0, 1919
// gives 1, 1978 gives 4, and 1995 or later gives 7. The tests must stay in ascending order,
// because the first one that fits wins.
int TypologyYearClass(int year)
{
    if (year <= 1918)
        return 0;
    if (year <= 1948)
        return 1;
    if (year <= 1957)
        return 2;
    if (year <= 1968)
        return 3;
    if (year <= 1978)
        return 4;
    if (year <= 1983)
        return 5;
    if (year <= 1994)
        return 6;
    return 7;
}

// Turns kind and year into the row position for TypologyPictureAt, counted from 1. Kind 2 has its
// own block 16 rows further on, while kinds 0 and 1 share the first block. For 1975 the class is
// 4, so kinds 0 and 1 give 5 and kind 2 gives 4 + 1 + 16 = 21.
int TypologyRowOffset(int kind, int flag, int year)
{
    Q_UNUSED(flag);
    return TypologyYearClass(year) + 1 + (kind == 2 ? 16 : 0);
}

namespace {
// The steps of the year buttons.
const int YearSteps[] = {1850, 1900, 1933, 1953, 1963, 1973, 1980, 1985, 2004};
} // namespace

// Finds the next lower step of the minus button. 1901 goes to 1900, 1900 to 1850, and 2010 to
// 1985, because 2004 is left out on the way down.
int StartYearMinus(int year)
{
    // Before 1900 the only lower step is 1850; a year at or below it stays as it is, so 1870 gives
    // 1850 and 1840 stays 1840.
    if (year < 1900)
        return year > 1850 ? 1850 : year;
    int result = 1850;
    // The last step that fits wins, which is the largest one only as long as YearSteps is sorted
    // in ascending order.
    for (int step : YearSteps)
        if (step < year && step <= 1985)
            result = step;
    return result;
}

// Finds the next higher step of the plus button. Steps below 1900 are passed over, so 1840 goes
// straight to 1900; 1985 goes to 2004, and from 2004 on the year stays unchanged.
int StartYearPlus(int year)
{
    for (int step : YearSteps)
        if (step > year && step >= 1900)
            return step;
    return year;
}

// The frame keeps using the form for its commands and file dialogs, so the form must outlive the
// page.
std::unique_ptr<IMainPage> CreateStartPage(TVireltoMainForm& form)
{
    return std::make_unique<TStartPage>(form);
}

// --- the frame ---------------------------------------------------------------------------------------

TfrStart::TfrStart(TVireltoMainForm& form, QWidget* parent) : QWidget(parent), FForm(form)
{
    setObjectName(QStringLiteral("frStart"));
    setMinimumSize(965, 637);
    // Makes one choice button. The Tag property selects its picture in SetButtonPicture, and the
    // event filter swaps that picture when the mouse enters or leaves.
    auto button = [this](const char* name, int tag) {
        auto* b = new controls::TSpeedButtonQD(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setProperty("Tag", tag);
        b->SetFlat(true);
        b->setIconSize(QSize(48, 48));
        b->setFixedSize(56, 56);
        b->installEventFilter(this);
        return b;
    };
    // Makes the caption of a choice button. The button is stored in the Target property as a
    // QObject pointer, the type eventFilter reads back, so that a click on the caption acts as a
    // click on the button. The buttons must therefore exist before their labels.
    auto label = [this](const char* name, QWidget* target) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setCursor(Qt::PointingHandCursor);
        l->setProperty("Target", QVariant::fromValue(static_cast<QObject*>(target)));
        l->installEventFilter(this);
        QFont f = l->font();
        f.setPixelSize(15);
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    btnLeer = button("btnLeer", 1);
    btnOpen = button("btnOpen", 2);
    btnEinHaus = button("btnEinHaus", 3);
    btnZweiHaus = button("btnZweiHaus", 4);
    btnMehrHaus = button("btnMehrHaus", 5);
    btnBspProjekt = button("btnBspProjekt", 6);
    lblNeu = label("lblNeu", btnLeer);
    lblOpen = label("lblOpen", btnOpen);
    lblEHaus = label("lblEHaus", btnEinHaus);
    lblZHaus = label("lblZHaus", btnZweiHaus);
    lblMHaus = label("lblMHaus", btnMehrHaus);
    lblBspProjekt = label("lblBspProjekt", btnBspProjekt);

    auto* PanelSubtitel = new QWidget(this);
    PanelSubtitel->setObjectName(QStringLiteral("PanelSubtitel"));
    // Without this the panel would not paint the Window colour set below, and the white title
    // would lose its coloured ground.
    PanelSubtitel->setAutoFillBackground(true);
    QPalette header = PanelSubtitel->palette();
    header.setColor(QPalette::Window, environment::ColorFromTColor(environment::ApplValues().AccentColor));
    header.setColor(QPalette::WindowText, Qt::white);
    PanelSubtitel->setPalette(header);
    lbSubTitle = new QLabel(PanelSubtitel);
    lbSubTitle->setObjectName(QStringLiteral("lbSubTitle"));
    QFont titleFont = lbSubTitle->font();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    lbSubTitle->setFont(titleFont);
    auto* subLayout = new QHBoxLayout(PanelSubtitel);
    subLayout->setContentsMargins(12, 6, 12, 6);
    subLayout->addWidget(lbSubTitle);

    pnlLeft = new QWidget(this);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    pnlOben = new QWidget(pnlLeft);
    pnlOben->setObjectName(QStringLiteral("pnlOben"));
    lblBJahr = new QLabel(pnlOben);
    lblBJahr->setObjectName(QStringLiteral("lblBJahr"));
    NumEditBaujahr = new controls::TNumEdit(pnlOben);
    NumEditBaujahr->setObjectName(QStringLiteral("NumEditBaujahr"));
    NumEditBaujahr->SetDecimals(0);
    NumEditBaujahr->SetIntegers(4);
    // A negative entry is accepted while typing; NumEditBaujahrExit corrects it when the field is
    // left.
    NumEditBaujahr->SetAllowNegative(true);
    NumEditBaujahr->SetThousandSeparate(false);
    NumEditBaujahr->setFixedWidth(70);
    SBtnMinus = new QPushButton(QStringLiteral("−"), pnlOben);
    SBtnMinus->setObjectName(QStringLiteral("SBtnMinus"));
    SBtnMinus->setFixedSize(26, 24);
    SBtnPlus = new QPushButton(QStringLiteral("+"), pnlOben);
    SBtnPlus->setObjectName(QStringLiteral("SBtnPlus"));
    SBtnPlus->setFixedSize(26, 24);
    auto* yearLayout = new QHBoxLayout(pnlOben);
    yearLayout->setContentsMargins(8, 6, 8, 6);
    yearLayout->addWidget(lblBJahr);
    yearLayout->addWidget(NumEditBaujahr);
    yearLayout->addWidget(SBtnMinus);
    yearLayout->addWidget(SBtnPlus);
    yearLayout->addStretch(1);
    auto* pnlFoto = new QWidget(pnlLeft);
    pnlFoto->setObjectName(QStringLiteral("pnlFoto"));
    ImageFoto = new QLabel(pnlFoto);
    ImageFoto->setObjectName(QStringLiteral("ImageFoto"));
    ImageFoto->setAlignment(Qt::AlignCenter);
    // This minimum size is also the box both picture loaders scale into, so changing it changes
    // the size of the pictures shown.
    ImageFoto->setMinimumSize(360, 270);
    (new QVBoxLayout(pnlFoto))->addWidget(ImageFoto);
    btnOk = new QPushButton(pnlLeft);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setMinimumSize(100, 30);
    auto* leftLayout = new QVBoxLayout(pnlLeft);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(pnlOben);
    leftLayout->addWidget(pnlFoto, 1);
    leftLayout->addWidget(btnOk, 0, Qt::AlignRight);

    auto* choices = new QGridLayout;
    choices->setHorizontalSpacing(12);
    choices->setVerticalSpacing(14);
    // The order here is the order from top to bottom on the page; it differs from the Tag order,
    // which only selects pictures.
    const std::pair<controls::TSpeedButtonQD*, QLabel*> rows[] = {
        {btnLeer, lblNeu},         {btnOpen, lblOpen},         {btnBspProjekt, lblBspProjekt},
        {btnEinHaus, lblEHaus},    {btnZweiHaus, lblZHaus},    {btnMehrHaus, lblMHaus},
    };
    int row = 0;
    for (const auto& [b, l] : rows) {
        choices->addWidget(b, row, 0);
        choices->addWidget(l, row, 1);
        ++row;
    }
    // The maker's web pages: two link labels, each with a short list of what its page offers, and a button.
    auto* links = new QWidget(this);
    links->setObjectName(QStringLiteral("pnlLinks"));
    auto* linksLayout = new QVBoxLayout(links);
    linksLayout->setContentsMargins(0, 12, 0, 0);
    linksLayout->setSpacing(4);
    auto memo = [links](const char* name) {
        auto* m = new QLabel(links);
        m->setObjectName(QString::fromLatin1(name));
        m->setWordWrap(true);
        m->setContentsMargins(12, 0, 0, 6);
        return m;
    };
    lblFPortal = new TLinkLabel(QStringLiteral("lblFPortal"), QStringLiteral("Partnerportal"), links);
    cxMemo1 = memo("cxMemo1");
    lblWWelt = new TLinkLabel(QStringLiteral("lblWWelt"), QStringLiteral("Waermepumpen"), links);
    cxMemo2 = memo("cxMemo2");
    for (TLinkLabel* link : {lblFPortal, lblWWelt}) {
        QFont font = link->font();
        font.setBold(true);
        font.setUnderline(true);
        link->setFont(font);
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText, QColor(0x11, 0x55, 0x8A)); // the header's blue
        link->setPalette(palette);
    }
    cxButton1 = new QPushButton(links);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setToolTip(LinkAddress(QStringLiteral("Produkte")));
    for (QWidget* w : std::initializer_list<QWidget*>{lblFPortal, cxMemo1, lblWWelt, cxMemo2})
        linksLayout->addWidget(w);
    linksLayout->addWidget(cxButton1, 0, Qt::AlignLeft);
    // After the loop row is 6, the first free row under the choices. The links span both columns
    // there, and the stretch on row 7 takes the spare height so that the choices stay together at
    // the top.
    choices->addWidget(links, row, 0, 1, 2);
    choices->setRowStretch(row + 1, 1);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(24, 24, 24, 24);
    body->setSpacing(40);
    body->addLayout(choices);
    body->addWidget(pnlLeft, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelSubtitel);
    layout->addLayout(body, 1);
    // Tab goes down the choices and links, then to the typology panel right of them.
    QWidget* previous = cxButton1;
    // setTabOrder links just two widgets at a time, so each widget becomes the predecessor of the
    // next one.
    for (QWidget* next : std::initializer_list<QWidget*>{NumEditBaujahr, SBtnMinus, SBtnPlus, btnOk}) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }

    connect(btnLeer, &QToolButton::clicked, this, [this] { FForm.FileNew1Execute(); });
    connect(btnOpen, &QToolButton::clicked, this, [this] { FForm.FileOpen1Execute(); });
    connect(btnEinHaus, &QToolButton::clicked, this, &TfrStart::btnEinHausClick);
    connect(btnZweiHaus, &QToolButton::clicked, this, &TfrStart::btnZweiHausClick);
    connect(btnMehrHaus, &QToolButton::clicked, this, &TfrStart::btnMehrHausClick);
    // The command is looked up at the moment of the click; when the form has none of that name,
    // the click does nothing.
    connect(btnBspProjekt, &QToolButton::clicked, this, [this] {
        if (QAction* import = FForm.Command(QStringLiteral("KVRImport")))
            import->trigger();
    });
    // An edit only marks the year as changed. The correction waits for Exited, so a half-typed
    // year such as 19 is not rewritten while the user is still typing.
    connect(NumEditBaujahr, &controls::TNumEdit::Changed, this, [this] { FYearModified = true; });
    connect(NumEditBaujahr, &controls::TNumEdit::Exited, this, &TfrStart::NumEditBaujahrExit);
    connect(SBtnPlus, &QPushButton::clicked, this, &TfrStart::SBtnPlusClick);
    connect(SBtnMinus, &QPushButton::clicked, this, &TfrStart::SBtnMinusClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrStart::btnOkClick);
    connect(cxButton1, &QPushButton::clicked, this, &TfrStart::cxButton1Click);
    // The year and the picture show once a kind of house is chosen (ShowStart hides them again):
    // hidden from the start, the frame's first size leaves them out.
    pnlOben->hide();
    pnlLeft->hide();
    btnOk->hide();
    // Lets eventFilter notice when the panel shows and load the pending start picture then.
    pnlLeft->installEventFilter(this);
}

void TfrStart::lblFPortalClick()
{
    lblFPortal->URLClick();
}

void TfrStart::lblWWeltClick()
{
    lblWWelt->URLClick();
}

void TfrStart::cxButton1Click()
{
    OpenLink(QStringLiteral("Produkte"));
}

// Puts the page into its first state. TStartPage calls it once, directly after construction and
// before the page is shown.
void TfrStart::Initialize()
{
    StartPageTypologyPicture().clear();
    FKind = 0;
    FDwellings = 1;
    lblNeu->setText(environment::TextOrFallback(6084, "Neues leeres Projekt"));
    lblOpen->setText(environment::TextOrFallback(5830, "Projekt öffnen"));
    lblEHaus->setText(environment::TextOrFallback(6085, "Einfamilienhaus"));
    lblZHaus->setText(environment::TextOrFallback(6086, "Zweifamilienhaus"));
    lblMHaus->setText(environment::TextOrFallback(6087, "Mehrfamilienhaus"));
    lblBspProjekt->setText(environment::TextOrFallback(2999, "Beispielprojekt"));
    lblBJahr->setText(environment::TextOrFallback(6088, "Baujahr"));
    // The links' captions and lists are this program's own (the texts of the maker are configuration).
    lblFPortal->setText(QStringLiteral("Zum Partnerportal"));
    cxMemo1->setText(QStringLiteral("• Planungshilfen und Unterlagen\n• Schulungen und Termine\n• Ansprechpartner in Ihrer Nähe"));
    lblWWelt->setText(QStringLiteral("Rund um die Wärmepumpe"));
    cxMemo2->setText(QStringLiteral("• Wärmepumpen im Überblick\n• Förderung und Wirtschaftlichkeit\n• Fragen und Antworten"));
    cxButton1->setText(QStringLiteral("Produkte ansehen"));
    SBtnPlus->setToolTip(environment::TextOrFallback(6089, ""));
    SBtnMinus->setToolTip(environment::TextOrFallback(6090, ""));
    btnOk->setText(environment::TextOrFallback(149, "OK"));
    lbSubTitle->setText(environment::TextOrFallback(5876, "Startseite"));
    FProposedName = environment::TextOrFallback(txtProposedName, "Neues Projekt");
    SetYear(QDate::currentDate().year());
    // Filling in the current year is not an edit by the user. The flag is reset after SetYear in
    // case that call raised Changed.
    FYearModified = false;

    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    const QColor dark = environment::ColorFromTColor(environment::ApplValues().ResultDarkColor);
    for (QLabel* l : {lblNeu, lblOpen, lblEHaus, lblZHaus, lblMHaus, lblBspProjekt}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, dark);
        l->setPalette(p);
    }
    // The photo panel has no member of its own and is reached as the parent of ImageFoto.
    for (QWidget* w : std::initializer_list<QWidget*>{pnlOben, ImageFoto->parentWidget()}) {
        w->setAutoFillBackground(true);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, environment::ColorFromTColor(environment::ApplValues().ResultLightColor));
        w->setPalette(p);
    }
    // Button and caption have to be hidden together, because a visible caption would still pass
    // its clicks on to the hidden button.
    btnBspProjekt->hide();
    lblBspProjekt->hide();
    // The folder must be known before the loop below, since SetButtonPicture builds its file names
    // from it.
    FButtonFolder = environment::JoinPath(environment::Path().IconsDir, QStringLiteral("Bitmaps48x48/"));
    for (auto* b : {btnLeer, btnOpen, btnEinHaus, btnZweiHaus, btnMehrHaus, btnBspProjekt})
        SetButtonPicture(b, false);
}

// Loads the picture for one of the two states of a button. The resting picture has an underscore
// before the extension and the hover picture has none: Tag 1 gives "Dokument_.png" at rest and
// "Dokument.png" under the mouse.
void TfrStart::SetButtonPicture(controls::TSpeedButtonQD* button, bool hover)
{
    const int tag = button->property("Tag").toInt();
    // A missing Tag property reads as 0 and ends here, which keeps the index tag - 1 inside the
    // table of six names.
    if (tag < 1 || tag > 6)
        return;
    const QString file = FButtonFolder + QString::fromLatin1(ButtonPictures[tag - 1])
                         + (hover ? QString() : QStringLiteral("_")) + QStringLiteral(".png");
    // Read as the PNG it is: a picture read without a named format makes Qt load every image-format
    // plugin to ask each whether it reads it.
    // A picture that is not there leaves the button without one (the reader would warn on every hover).
    QFile picture(file);
    if (!picture.open(QIODevice::ReadOnly)) {
        button->setIcon(QIcon());
        return;
    }
    QImageReader reader(&picture, "png");
    reader.setAutoDetectImageFormat(false);
    button->setIcon(QIcon(QPixmap::fromImage(reader.read())));
}

// Serves three kinds of watched widgets: the left panel, the choice buttons and their captions.
// Events of the panel and the buttons are only observed and go on to their normal handling; a
// mouse release on a caption is consumed.
bool TfrStart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pnlLeft) {
        // The flag keeps the start picture from being read again each time the panel shows.
        // ShowStart sets it anew.
        if (event->type() == QEvent::Show && FStartPicturePending)
            ShowStartPicture();
    } else if (auto* button = qobject_cast<controls::TSpeedButtonQD*>(watched)) {
        if (event->type() == QEvent::Enter)
            SetButtonPicture(button, true);
        else if (event->type() == QEvent::Leave)
            SetButtonPicture(button, false);
    } else if (auto* label = qobject_cast<QLabel*>(watched); label && event->type() == QEvent::MouseButtonRelease) {
        if (auto* target = qobject_cast<QToolButton*>(label->property("Target").value<QObject*>()))
            target->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Escape without modifier keys closes the typology panel while it is visible. Other keys, and
// Escape with the panel closed, go on to the base class.
void TfrStart::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier || !pnlLeft->isVisible()) {
        QWidget::keyPressEvent(event);
        return;
    }
    pnlOben->hide();
    pnlLeft->hide();
    btnOk->hide();
    QToolButton* kinds[] = {btnEinHaus, btnZweiHaus, btnMehrHaus};
    // Focus is set after the hiding, because the focused widget may have been inside the panel. It
    // returns to the button of the chosen kind, so the keyboard user continues where the panel was
    // opened.
    kinds[std::clamp(FKind, 0, 2)]->setFocus(Qt::OtherFocusReason);
    event->accept();
}

// Returns the page to its bare choices each time it is shown. The kind and the year chosen before
// are kept.
void TfrStart::ShowStart()
{
    show();
    pnlOben->hide();
    pnlLeft->hide();
    btnOk->hide();
    // The panel of the picture is hidden now: the picture is read and decoded when it shows, not on
    // every start.
    FStartPicturePending = true;
}

void TfrStart::ShowStartPicture()
{
    // Cleared before the file is looked for, so a missing or unreadable picture is not tried again
    // until the next ShowStart.
    FStartPicturePending = false;
    QImage picture;
    const QString start = environment::JoinPath(environment::Path().ImagesDir, QStringLiteral("Logos/Startseite.jpg"));
    if (QFileInfo::exists(start) && environment::LoadBitmapFromFile(picture, start))
        ImageFoto->setPixmap(QPixmap::fromImage(picture).scaled(ImageFoto->minimumSize(), Qt::KeepAspectRatio));
}

int TfrStart::Year() const
{
    return NumEditBaujahr->GetAsInteger();
}

void TfrStart::SetYear(int year)
{
    NumEditBaujahr->SetAsInteger(year);
}

// Common path of the three house buttons. The kind (0, 1 or 2) selects the typology rows and
// pictures, dwellings is the number created by btnOkClick, and the text becomes the proposed file
// name.
void TfrStart::ChooseKind(int kind, int dwellings, int nameText, const char* fallback)
{
    FKind = kind;
    FDwellings = dwellings;
    FProposedName = environment::TextOrFallback(nameText, fallback);
    pnlOben->show();
    // Showing the panel can load the pending start picture at once. The typology picture has to
    // come afterwards, so NumEditBaujahrExit is called last.
    pnlLeft->show();
    btnOk->show();
    // Forces the correction and the picture refresh even when nobody touched the year, because a
    // new kind needs a new picture.
    FYearModified = true;
    NumEditBaujahrExit();
}

void TfrStart::btnEinHausClick()
{
    ChooseKind(0, 1, 1493, "Einfamilienhaus");
}

void TfrStart::btnZweiHausClick()
{
    ChooseKind(1, 2, 5831, "Zweifamilienhaus");
}

void TfrStart::btnMehrHausClick()
{
    ChooseKind(2, 3, 2181, "Mehrfamilienhaus");
}

// Corrects the year and refreshes the picture, but only after a change. Negative years become 0,
// future years the current one, and values below 100 are read as 19xx: 75 gives 1975, 5 gives
// 1905, and -5 goes through 0 to 1900.
void TfrStart::NumEditBaujahrExit()
{
    if (!FYearModified)
        return;
    FYearModified = false;
    const int current = QDate::currentDate().year();
    int year = Year();
    if (year < 0)
        year = 0;
    if (year > current)
        year = current;
    if (year < 100)
        year += 1900;
    SetYear(year);
    // Reset a second time because SetYear may have raised Changed, which would make the next exit
    // count as an edit.
    FYearModified = false;
    ShowTypologyPicture();
}

void TfrStart::SBtnPlusClick()
{
    SetYear(StartYearPlus(Year()));
    // Set by hand so that NumEditBaujahrExit does not return early, even if SetYear raised no
    // Changed or the year stayed the same.
    FYearModified = true;
    NumEditBaujahrExit();
}

void TfrStart::SBtnMinusClick()
{
    SetYear(StartYearMinus(Year()));
    FYearModified = true;
    NumEditBaujahrExit();
}

// Selects the picture path and the catalogue number for the current kind and year, then shows the
// picture. The number is kept for btnOkClick, which writes it into the new building.
void TfrStart::ShowTypologyPicture()
{
    QString picture;
    const int year = Year();
    QSqlDatabase typology = FTypologyDb;
    // A database set on the frame has priority; otherwise the typology connection of the program
    // is used. With neither, the picture area stays empty.
    if (!typology.isValid())
        if (environment::TDbConnection* connection = environment::TypologyConnection())
            typology = connection->Database();
    // Years up to 1995 are looked up in the typology; from 1996 on, one fixed picture per kind is
    // used. 1995 is thus the one year that reaches class 7 here, giving row 8 for kinds 0 and 1
    // and row 24 for kind 2.
    if (year < 1996) {
        if (const auto row = calc::TypologyPictureAt(typology, TypologyRowOffset(FKind, 0, year))) {
            picture = QStringLiteral("DNA\\") + row->Picture;
            FCatalogueNumber = row->CatalogueNumber;
        }
    } else {
        static const char* const pictures[] = {"Neubau\\EFH_neu.jpg", "Neubau\\ZFH_neu.jpg", "Neubau\\MFH_neu.jpg"};
        picture = QString::fromLatin1(pictures[std::clamp(FKind, 0, 2)]);
        FCatalogueNumber = FKind == 2 ? QStringLiteral("MFH_I") : QStringLiteral("EFH_I");
    }
    QImage image;
    FStartPicturePending = false; // the typology's picture replaces the start picture
    // Emptied before loading, so that a failed load does not leave the picture of an earlier
    // choice beside the new year.
    ImageFoto->clear();
    if (typology.isValid() && !picture.isEmpty()
        && environment::LoadBitmapFromPictureTable(image, picture, typology, QStringLiteral("Bilder")))
        ImageFoto->setPixmap(QPixmap::fromImage(image).scaled(ImageFoto->minimumSize(), Qt::KeepAspectRatio));
    StartPageTypologyPicture() = picture;
}

// Asks for a file name and creates the project with one building of the chosen kind and year. An
// empty answer from the dialog ends the method before anything is created.
void TfrStart::btnOkClick()
{
    TFileDialogRequest request;
    request.Save = true;
    request.Folder = environment::Path().ProjektdatenDir;
    request.FileName = calc::UniqueProjectFileName(FProposedName);
    request.Title = environment::TextOrFallback(txtNewProjectTitle, "Neues Projekt anlegen");
    request.Filter = QStringLiteral("Virelto Projektdateien(*.virelto)|*.virelto|Alle Dateien (*.*)|*.*");
    const QString fileName = FForm.ChooseFile(request);
    if (fileName.isEmpty())
        return;
    const int year = Year();
    const int kind = FKind;
    const int dwellings = FDwellings;
    const QString catalogue = FCatalogueNumber;
    // The function captures the local copies by reference, so it must run before btnOkClick
    // returns. It must not be stored for later use.
    FForm.CreateProjectWith(fileName, [&](calc::TModelVirProject& project) {
        calc::TCreatedObjects made(project);
        auto* building = project.NewOwned<calc::TModelVirBuilding>();
        building->ResetAsNew();
        building->Baujahr = year;
        QString region;
        environment::GetTypologyRegionName(0, region);
        // Composes the catalogue name from the region, the catalogue number and a row of codes.
        // For kind 2 with number MFH_I the part after the region reads " / ID=MFH_I | 2 / 1 / 1 /
        // 1 / 1 / 1"; kinds 0 and 1 have 0 in place of the 2.
        building->GebKatName = QStringLiteral("Typologie") + region + QStringLiteral(" / ID=") + catalogue
                               + QStringLiteral(" | ") + QString::number(kind == 2 ? 2 : 0)
                               + QStringLiteral(" / 1 / 1 / 1 / 1 / 1");
        // The settler works on the building after the year and the catalogue name are set and
        // before it is inserted, so its changes are part of the insert.
        if (Settler())
            Settler()(building, 0);
        if (!calc::InsertOrDiscard(*building, made))
            return; // told; the new project stays empty
        // Dwellings are created only once their building has been inserted: one, two or three,
        // according to the kind chosen.
        for (int i = 0; i < dwellings; ++i)
            calc::CreateStandardDwelling(building);
    });
}

} // namespace mainwindow

#include "moc_vStart.cpp"
