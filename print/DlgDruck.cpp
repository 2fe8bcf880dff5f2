/*
 * Edits the print settings of one preview in a dialog with tabs. The constructor builds the pages
 * and then copies the preview's values into the widgets; from there on the widgets and three
 * colour members hold the pending state. BitBtnOKClick checks that state first, may ask or stop,
 * and only then writes it back to the preview, which saves it if a stored setting changed. Leaving
 * the printer tab selects the printer at once, because the font list is read from the print
 * device. Lengths are in 0.1 mm, so 2100 is 210 mm.
 */
#include "DlgDruck.h"

#include "FktDruck.h"
#include "ForAll.h"
#include "FumDlgs.h"
#include "I18NDV.h"
#include "PrintDevice.h"
#include "PrntCopy.h"
#include "StdDruck.h"

#include "FieldHint.h"
#include "frmMeldungI18N.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace print {

namespace {

// What the job's pages draw on: the box (0.1 mm, y downwards) around their lines, rectangles and
// text boxes; false for a job without such pages.
bool PagesExtent(int& left, int& top, int& right, int& bottom)
{
    // When the result is false the four values are left as the caller passed them, so they count
    // only after true.
    const TDataModulePrntCopy* module = DataModulePrntCopy();
    bool any = false;
    if (!module)
        return false;
    // The page commands whose first four numbers are taken as two corners. A command that is not
    // listed is passed over and does not widen the box.
    static const QStringList boxes = {QStringLiteral("DrawLine"), QStringLiteral("Rectangle"), QStringLiteral("TextLC"),
                                      QStringLiteral("TextCC"), QStringLiteral("TextRC"), QStringLiteral("TextFrmLC"),
                                      QStringLiteral("TextFrmCC"), QStringLiteral("TextFrmRC"), QStringLiteral("TextFrmLR")};
    for (const auto& record : module->ClientDataSetPreview)
        for (const QString& line : SplitPageText(QString::fromUtf8(InflatePageText(record.Inhalt)))) {
            if (!boxes.contains(line.left(10).trimmed()))
                continue;
            // A page line is a name in the first 10 characters followed by numbers of 5 characters
            // each, so field 2 starts at 10 + 5 * 2 = 20. A field that is missing or holds no
            // number reads as 0.
            const auto at = [&line](int field) { return line.mid(10 + 5 * field, 5).trimmed().toInt(); };
            const int x1 = std::min(at(0), at(2)), x2 = std::max(at(0), at(2));
            // The y values in the page text grow upwards, so their sign is turned first. Corners
            // (200, -300) and (1900, -450) give left 200, top 300, right 1900 and bottom 450; min
            // and max make the order of the corners unimportant.
            const int y1 = std::min(-at(1), -at(3)), y2 = std::max(-at(1), -at(3));
            // The first box sets all four sides. Comparing it with the caller's start values of 0
            // would pull left and top to the corner of the sheet.
            left = any ? std::min(left, x1) : x1;
            right = any ? std::max(right, x2) : x2;
            top = any ? std::min(top, y1) : y1;
            bottom = any ? std::max(bottom, y2) : y2;
            any = true;
        }
    return any;
}

QString Colon(int number)
{
    return DVString(number) + QLatin1Char(':');
}

// An empty or unreadable field gives the fallback, so OK takes 2970 for a paper length left empty.
int IntOf(const QLineEdit* edit, int fallback)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// Limits of the number fields, in 0.1 mm: a paper of 5 cm to 1 m, an offset of at most 10 cm
// either way, up to 20 text blocks.
constexpr int PaperMin = 500, PaperMax = 10000;
// The arrow buttons clamp to these limits too, so a step cannot leave an offset that OK would
// refuse.
constexpr int OffsetMin = -1000, OffsetMax = 1000;
constexpr int BlocksMin = 1, BlocksMax = 20;
constexpr int DistanceMin = 0, DistanceMax = 10000;

// A whole number within Min..Max: typed, pasted and dropped text pass the validator (digits and a
// sign only, no group separator, nothing beyond the limits); a text still incomplete is told at OK.
void LimitToRange(QLineEdit* edit, int min, int max)
{
    // The edit owns the validator. A number below Min can still be typed, because more digits may
    // follow: 300 as a paper length may become 3000. A number above Max, such as 20000, is refused
    // while typing.
    auto* validator = new QIntValidator(min, max, edit);
    QLocale plain = QLocale::c();
    plain.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
    validator->setLocale(plain);
    edit->setValidator(validator);
    environment::TellRefusedInput(edit);
}

// True when Edit holds a number within its limits or is empty (the default stands for it).
bool WithinLimits(const QLineEdit* edit)
{
    // This also judges a value that setText brought in from the preview, which the validator does
    // not stop on its way in.
    return edit->text().trimmed().isEmpty() || edit->hasAcceptableInput();
}

QString SampleStyle(TColor color)
{
    return QStringLiteral("color: %1; border: 1px solid %1; padding: 2px;").arg(PrintColor(color).name());
}

} // namespace

// FPreview is set before the body runs because BuildPaperPage already reads its description. The
// values are filled in only after all five pages exist, since the build methods create the widgets
// that take them.
TDlgDruckEinrichten::TDlgDruckEinrichten(TFormStdDruck* preview, int page)
    : QDialog(preview)
    , FPreview(preview)
{
    setObjectName(QStringLiteral("DlgDruckEinrichten"));
    setWindowTitle(DVString(130) + QStringLiteral(":    ") + preview->Description);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    setFont(font);

    auto* layout = new QVBoxLayout(this);
    PageControl = Named(new QTabWidget(this), "PageControl");
    TabSheetDrucker = BuildPrinterPage();
    TabSheetPapierart = BuildPaperPage();
    TabSheetPosition = BuildPositionPage();
    TabSheetFarben = BuildColorPage();
    TabSheetFonts = BuildFontPage();
    PageControl->addTab(TabSheetDrucker, DVString(225));
    PageControl->addTab(TabSheetPapierart, DVString(177));
    PageControl->addTab(TabSheetPosition, DVString(42));
    PageControl->addTab(TabSheetFarben, DVString(43));
    PageControl->addTab(TabSheetFonts, DVString(44));
    layout->addWidget(PageControl, 1);

    auto* buttons = new QHBoxLayout;
    BitBtnVorschau = Named(new QPushButton(DVString(195), this), "BitBtnVorschau");
    BitBtnVorschau->setToolTip(DVString(198));
    // The button is there only while the preview is not on screen; it then runs the preview
    // modally from this dialog.
    BitBtnVorschau->setVisible(!preview->isVisible());
    connect(BitBtnVorschau, &QPushButton::clicked, this, [this] { RunModal(*FPreview); });
    buttons->addWidget(BitBtnVorschau);
    buttons->addStretch(1);
    BitBtnOK = Named(new QPushButton(DVString(194), this), "BitBtnOK");
    BitBtnOK->setToolTip(DVString(197));
    BitBtnOK->setDefault(true);
    BitBtnAbbruch = Named(new QPushButton(DVString(193), this), "BitBtnAbbruch");
    BitBtnAbbruch->setToolTip(DVString(196));
    connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
    connect(BitBtnAbbruch, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnAbbruch);
    layout->addLayout(buttons);

    // Values from the preview's print settings.
    ColorText = preview->TextColor;
    ColorForm = preview->FormColor;
    ColorPaper = preview->PaperColor;
    EditFarbeText->setText(QString::number(ColorText));
    EditFarbeForm->setText(QString::number(ColorForm));
    EditFarbePapier->setText(QString::number(ColorPaper));
    EditPapierBreite->setText(QString::number(preview->PaperWidth));
    EditPapierLaenge->setText(QString::number(preview->PaperHeight));
    // X is shown with its sign turned and Y as stored, so that positive numbers mean right and
    // down in both fields. A stored X offset of -20 reads 20, which is 2 mm to the right;
    // BitBtnOKClick turns the sign back.
    EditXOffset->setText(QString::number(-preview->PrinterXOffset));
    EditYOffset->setText(QString::number(preview->PrinterYOffset));
    EditAnzSubPages->setText(QString::number(preview->SubPages));
    EditAbstSubPages->setText(QString::number(preview->SubPageDistance));
    UpDownFontFaktor->setValue(preview->FontFactor);
    // The four buttons exclude each other, so a later check replaces an earlier one. A bin other
    // than 1 or 2 stays automatic, and with BinSlct off the last check wins whatever the bin is.
    RBtnSchachtAuto->setChecked(true);
    if (preview->Bin == 1)
        RBtnSchachtOben->setChecked(true);
    else if (preview->Bin == 2)
        RBtnSchachtUnten->setChecked(true);
    if (!DruckIniReadBool(QStringLiteral("UsrFonts"), QStringLiteral("BinSlct"), false))
        RBtnNoBinSlct->setChecked(true);
    // User-defined stands unless both sides match a known format exactly: 2970 x 2100 becomes DIN
    // A4, while 2969 x 2100 stays user-defined.
    RBtnUserDef->setChecked(true);
    const int length = preview->PaperHeight;
    const int width = preview->PaperWidth;
    if (length == 2970 && width == 2100)
        RBtnDinA4->setChecked(true);
    if (length == 2100 && width == 2970)
        RBtnDinA4Quer->setChecked(true);
    if (length == 3048 && width == 2100)
        RBtn12Zoll->setChecked(true);
    // BuildPaperPage disables RBtnVordruck, so this is the one paper kind that can be chosen.
    RBtnBlanko->setChecked(true);
    PanelTabZl->setVisible(preview->Description.startsWith(QLatin1String("Liste ")));

    // Printer list: the default printer's entry first.
    ListBoxPrinters->addItem(DVString(102));
    ListBoxPrinters->addItems(PrintDevice().Printers());
    // The default printer takes row 0, so row and index differ by one: index 2 stands in row 3,
    // and row 0 reads back as -1. The name is tested first, so the default printer's name gives
    // row 0 whatever the index is.
    ListBoxPrinters->setCurrentRow(preview->PrinterName == DVString(102) ? 0 : preview->PrinterIndex + 1);
    LabelPrinter->setText(ListBoxPrinters->currentItem() ? ListBoxPrinters->currentItem()->text() : QString());
    LoadFonts();
    ShowColors();

    // The descriptions are compared as whole strings. For other previews the spin box is hidden
    // but still holds the factor, which OK writes back.
    const bool fontPanel =
        QStringList{QStringLiteral("Statistik aller Arbeiten"), QStringLiteral("Durchgeführte Arbeiten"),
                    QStringLiteral("Gebühren-Tabelle"), QStringLiteral("Leistungsverzeichnis"),
                    QStringLiteral("Leistungsziffern-Tabelle"), QStringLiteral("Meßkarten und Betreiber-Gebühren")}
            .contains(preview->Description);
    PanelFontFaktor->setVisible(fontPanel);

    // Tabs 1 to 4 can be asked for; another number opens the printer tab.
    PageControl->setCurrentIndex(page >= 1 && page <= 4 ? page : 0);
    // The first tab is chosen before FLastTab is set and the signal connected. The other way
    // round, opening on a later tab would count as leaving the printer tab and select a printer
    // right away.
    FLastTab = PageControl->currentIndex();
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (FLastTab == 0 && index != 0)
            ApplyPrinterChoice();
        FLastTab = index;
    });
    resize(560, 400);
}

// The page is made without a parent, as are the other four; the tab widget takes it over in
// addTab.
QWidget* TDlgDruckEinrichten::BuildPrinterPage()
{
    auto* page = Named(new QWidget, "TabSheetDrucker");
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(Colon(185)), 0, 0);
    LabelPrinter = Named(new QLabel, "LabelPrinter");
    grid->addWidget(LabelPrinter, 0, 1);
    grid->addWidget(new QLabel(Colon(186)), 1, 0, Qt::AlignTop);
    ListBoxPrinters = Named(new QListWidget, "ListBoxPrinters");
    // The label follows the current row through this signal, and a double click on a printer means
    // OK with all its checks.
    connect(ListBoxPrinters, &QListWidget::currentTextChanged, this, [this](const QString& t) { LabelPrinter->setText(t); });
    connect(ListBoxPrinters, &QListWidget::itemDoubleClicked, this, [this] { BitBtnOKClick(); });
    grid->addWidget(ListBoxPrinters, 1, 1);
    auto* bins = new QGroupBox(Colon(187));
    auto* binLayout = new QVBoxLayout(bins);
    RBtnSchachtAuto = Named(new QRadioButton(DVString(188)), "RBtnSchachtAuto");
    RBtnSchachtOben = Named(new QRadioButton(DVString(189)), "RBtnSchachtOben");
    RBtnSchachtUnten = Named(new QRadioButton(DVString(190)), "RBtnSchachtUnten");
    RBtnNoBinSlct = Named(new QRadioButton(DVString(191)), "RBtnNoBinSlct");
    // Sharing one group box makes the four buttons one choice, so switching bin selection off
    // replaces a chosen bin instead of adding to it.
    for (QRadioButton* b : {RBtnSchachtAuto, RBtnSchachtOben, RBtnSchachtUnten, RBtnNoBinSlct})
        binLayout->addWidget(b);
    grid->addWidget(bins, 2, 0, 1, 2);
    SBtnDruckerEinrichten = Named(new QPushButton(DVString(192)), "SBtnDruckerEinrichten");
    SBtnDruckerEinrichten->setToolTip(DVString(18));
    connect(SBtnDruckerEinrichten, &QPushButton::clicked, this, [] { PrintDevice().ExecPrinterSetup(); });
    grid->addWidget(SBtnDruckerEinrichten, 3, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget* TDlgDruckEinrichten::BuildPaperPage()
{
    auto* page = Named(new QWidget, "TabSheetPapierart");
    auto* layout = new QHBoxLayout(page);
    auto* format = new QGroupBox(DVString(174));
    auto* formatLayout = new QGridLayout(format);
    RBtnDinA4 = Named(new QRadioButton(QStringLiteral("DIN A4")), "RBtnDinA4");
    RBtn12Zoll = Named(new QRadioButton(DVString(180)), "RBtn12Zoll");
    RBtnDinA4Quer = Named(new QRadioButton(DVString(181)), "RBtnDinA4Quer");
    RBtnUserDef = Named(new QRadioButton(DVString(182)), "RBtnUserDef");
    auto* group = new QButtonGroup(format);
    int row = 0;
    for (QRadioButton* b : {RBtnDinA4, RBtn12Zoll, RBtnDinA4Quer, RBtnUserDef}) {
        group->addButton(b);
        formatLayout->addWidget(b, row++, 0, 1, 2);
    }
    EditPapierLaenge = Named(new QLineEdit, "EditPapierLaenge");
    EditPapierBreite = Named(new QLineEdit, "EditPapierBreite");
    formatLayout->addWidget(new QLabel(Colon(175)), row, 0);
    formatLayout->addWidget(EditPapierLaenge, row++, 1);
    formatLayout->addWidget(new QLabel(Colon(176)), row, 0);
    formatLayout->addWidget(EditPapierBreite, row++, 1);
    LimitToRange(EditPapierLaenge, PaperMin, PaperMax);
    LimitToRange(EditPapierBreite, PaperMin, PaperMax);
    // setText also clears the modified mark of the field, so a size set by a format button is not
    // taken for typed input when the field later loses focus.
    auto setPaper = [this](int width, int length) {
        EditPapierBreite->setText(QString::number(width));
        EditPapierLaenge->setText(QString::number(length));
    };
    connect(RBtnDinA4, &QRadioButton::clicked, this, [setPaper] { setPaper(2100, 2970); });
    connect(RBtn12Zoll, &QRadioButton::clicked, this, [setPaper] { setPaper(2100, 3048); });
    connect(RBtnDinA4Quer, &QRadioButton::clicked, this, [setPaper] { setPaper(2970, 2100); });
    // Only typed input switches the choice to user-defined. Clearing the mark afterwards means
    // that just passing through the field again changes nothing.
    for (QLineEdit* edit : {EditPapierLaenge, EditPapierBreite})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            if (edit->isModified())
                RBtnUserDef->setChecked(true);
            edit->setModified(false);
        });
    layout->addWidget(format, 1);

    auto* kind = new QGroupBox(DVString(177));
    auto* kindLayout = new QVBoxLayout(kind);
    // Previews whose description starts with this prefix get their own captions and explanations;
    // the constructor shows PanelTabZl by the same test.
    const bool list = FPreview->Description.startsWith(QLatin1String("Liste "));
    RBtnBlanko = Named(new QRadioButton(DVString(list ? 132 : 183)), "RBtnBlanko");
    RBtnVordruck = Named(new QRadioButton(DVString(list ? 134 : 184)), "RBtnVordruck");
    RBtnVordruck->setEnabled(false);
    auto* blankoInfo = new QLabel(DVString(list ? 133 : 178));
    auto* vordruckInfo = new QLabel(DVString(list ? 135 : 179));
    blankoInfo->setWordWrap(true);
    vordruckInfo->setWordWrap(true);
    kindLayout->addWidget(RBtnBlanko);
    kindLayout->addWidget(blankoInfo);
    kindLayout->addWidget(RBtnVordruck);
    kindLayout->addWidget(vordruckInfo);
    kindLayout->addStretch(1);
    layout->addWidget(kind, 1);
    return page;
}

QWidget* TDlgDruckEinrichten::BuildPositionPage()
{
    auto* page = Named(new QWidget, "TabSheetPosition");
    auto* layout = new QGridLayout(page);
    auto* position = new QGroupBox(DVString(154));
    auto* posLayout = new QGridLayout(position);
    EditXOffset = Named(new QLineEdit, "EditXOffset");
    EditYOffset = Named(new QLineEdit, "EditYOffset");
    posLayout->addWidget(new QLabel(Colon(155)), 0, 0);
    posLayout->addWidget(EditXOffset, 0, 1);
    posLayout->addWidget(new QLabel(Colon(156)), 1, 0);
    posLayout->addWidget(EditYOffset, 1, 1);
    LimitToRange(EditXOffset, OffsetMin, OffsetMax);
    LimitToRange(EditYOffset, OffsetMin, OffsetMax);
    auto* arrows = new QGridLayout;
    arrows->setSpacing(2);
    // Each arrow passes itself to MoveOffset, which finds the direction by comparing it with the
    // four button members. A new arrow therefore needs a member and a branch there.
    auto arrow = [&](const char* name, Qt::ArrowType type, int hint) {
        auto* b = Named(new QToolButton, name);
        b->setArrowType(type);
        b->setFixedSize(26, 26);
        b->setToolTip(DVString(hint));
        connect(b, &QToolButton::clicked, this, [this, b] { MoveOffset(b); });
        return b;
    };
    FBtnUp = arrow("FBtnUp", Qt::UpArrow, 166);
    FBtnDown = arrow("FBtnDown", Qt::DownArrow, 164);
    FBtnLeft = arrow("FBtnLeft", Qt::LeftArrow, 167);
    FBtnRight = arrow("FBtnRight", Qt::RightArrow, 165);
    // The centre of the arrow cross moves nothing; a click on it just asks for a direction.
    auto* middle = Named(new QPushButton, "PanelArrows");
    middle->setFlat(true);
    middle->setFixedSize(26, 26);
    connect(middle, &QPushButton::clicked, this,
            [] { FumShowMessage(QStringLiteral("Bitte entscheiden Sie sich für eine Richtung!!!")); });
    arrows->addWidget(FBtnUp, 0, 1);
    arrows->addWidget(FBtnLeft, 1, 0);
    arrows->addWidget(middle, 1, 1);
    arrows->addWidget(FBtnRight, 1, 2);
    arrows->addWidget(FBtnDown, 2, 1);
    posLayout->addLayout(arrows, 0, 2, 2, 1, Qt::AlignCenter);
    posLayout->addWidget(new QLabel(Colon(168)), 2, 0);
    auto* steps = new QHBoxLayout;
    RBtnStep100 = Named(new QRadioButton(QStringLiteral("1 cm")), "RBtnStep100");
    RBtnStep10 = Named(new QRadioButton(QStringLiteral("1 mm")), "RBtnStep10");
    RBtnStep1 = Named(new QRadioButton(QStringLiteral("0,1 mm")), "RBtnStep1");
    RBtnStep10->setChecked(true);
    for (QRadioButton* b : {RBtnStep100, RBtnStep10, RBtnStep1})
        steps->addWidget(b);
    steps->addStretch(1);
    posLayout->addLayout(steps, 2, 1, 1, 2);
    layout->addWidget(position, 0, 0);

    auto* blocks = new QGroupBox(DVString(169));
    auto* blockLayout = new QFormLayout(blocks);
    EditAnzSubPages = Named(new QLineEdit, "EditAnzSubPages");
    EditAbstSubPages = Named(new QLineEdit, "EditAbstSubPages");
    blockLayout->addRow(Colon(170), EditAnzSubPages);
    blockLayout->addRow(Colon(171), EditAbstSubPages);
    LimitToRange(EditAnzSubPages, BlocksMin, BlocksMax);
    LimitToRange(EditAbstSubPages, DistanceMin, DistanceMax);
    // Disabling the group bars editing, but the two fields keep the preview's values, which still
    // pass the range check at OK and are written back.
    blocks->setEnabled(false);
    layout->addWidget(blocks, 0, 1);

    PanelTabZl = Named(new QGroupBox(DVString(157)), "PanelTabZl");
    auto* lineLayout = new QGridLayout(PanelTabZl);
    for (int mm = 2; mm <= 9; ++mm) {
        // The widths 2 to 7 mm carry an extra text, number 156 + mm, so 158 for 2 mm up to 163 for
        // 7 mm. For 8 and 9 mm the caption is the width alone.
        const QString caption = mm <= 7 ? QStringLiteral("%1 mm   (%2)").arg(mm).arg(DVString(156 + mm))
                                         : QStringLiteral("%1 mm").arg(mm);
        auto* b = new QRadioButton(caption);
        b->setObjectName(QStringLiteral("RBtnTabZl%1").arg(mm));
        // These buttons only fill EditAbstSubPages, so they are usable just when that field is.
        // The state is read once, which is why the group has to be disabled before this loop.
        b->setEnabled(EditAbstSubPages->isEnabled() && blocks->isEnabled());
        // The added 0 turns millimetres into 0.1 mm: 7 becomes 70.
        connect(b, &QRadioButton::clicked, this, [this, mm] { EditAbstSubPages->setText(QString::number(mm) + QLatin1Char('0')); });
        // Four rows make a column: 2 to 5 mm stand on the left and 6 to 9 mm on the right, 7 mm in
        // row 1 of column 1.
        lineLayout->addWidget(b, (mm - 2) % 4, (mm - 2) / 4);
    }
    layout->addWidget(PanelTabZl, 1, 0, 1, 2);
    layout->setRowStretch(2, 1);
    return page;
}

QWidget* TDlgDruckEinrichten::BuildColorPage()
{
    auto* page = Named(new QWidget, "TabSheetFarben");
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(Colon(148)), 0, 0, 1, 4);
    // Builds one colour row and hands its widgets back through the reference parameters. The
    // button's object name is more than a label, since ChooseColor tells from it which colour is
    // meant.
    auto row = [&](int r, int label, const char* button, const char* edit, QPushButton*& b, QLineEdit*& e, QLabel*& sample,
                   int sampleText) {
        grid->addWidget(new QLabel(Colon(label)), r, 0);
        b = Named(new QPushButton(DVString(153)), button);
        b->setToolTip(DVString(152));
        connect(b, &QPushButton::clicked, this, [this, b] { ChooseColor(b); });
        e = Named(new QLineEdit, edit);
        // The number changes only through ChooseColor, which keeps it equal to the colour member.
        // OK takes the member and does not read this text.
        e->setReadOnly(true);
        sample = new QLabel(DVString(sampleText));
        grid->addWidget(b, r, 1);
        grid->addWidget(e, r, 2);
        grid->addWidget(sample, r, 3);
    };
    row(1, 149, "SBtnTextFarbe", "EditFarbeText", SBtnTextFarbe, EditFarbeText, FSampleText, 141);
    row(2, 150, "SBtnFormFarbe", "EditFarbeForm", SBtnFormFarbe, EditFarbeForm, FSampleForm, 142);
    row(3, 151, "SBtnPapierFarbe", "EditFarbePapier", SBtnPapierFarbe, EditFarbePapier, FSamplePaper, 143);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(4, 1);
    return page;
}

QWidget* TDlgDruckEinrichten::BuildFontPage()
{
    auto* page = Named(new QWidget, "TabSheetFonts");
    auto* layout = new QHBoxLayout(page);
    ListBoxFonts = Named(new QListWidget, "ListBoxFonts");
    connect(ListBoxFonts, &QListWidget::itemDoubleClicked, this, [this] { BitBtnOKClick(); });
    // The sample label is made further down, but no row becomes current before LoadFonts fills the
    // list, so it exists when this first runs.
    connect(ListBoxFonts, &QListWidget::currentTextChanged, this, [this](const QString& family) {
        QFont f(PrintFontFamily(family));
        f.setPixelSize(16);
        LabelTextprobe->setFont(f);
    });
    layout->addWidget(ListBoxFonts, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(Colon(138)));
    LabelTextprobe = Named(new QLabel(QStringLiteral("AaBbCc ÄÖÜ äöüß 0123456789\nDas ist eine Textprobe.")), "LabelTextprobe");
    right->addWidget(LabelTextprobe);
    right->addStretch(1);
    PanelFontFaktor = Named(new QWidget, "PanelFontFaktor");
    auto* factor = new QHBoxLayout(PanelFontFaktor);
    factor->setContentsMargins(0, 0, 0, 0);
    factor->addWidget(new QLabel(Colon(136)));
    UpDownFontFaktor = Named(new QSpinBox, "UpDownFontFaktor");
    // The spin box pulls a value outside this range to the nearest limit: a stored factor of 130
    // shows as 125, and OK then writes 125.
    UpDownFontFaktor->setRange(75, 125);
    UpDownFontFaktor->setSuffix(QStringLiteral(" % "));
    environment::TellRefusedInput(UpDownFontFaktor);
    factor->addWidget(UpDownFontFaktor);
    right->addWidget(PanelFontFaktor);
    layout->addLayout(right, 1);
    return page;
}

// Fills the list anew and selects the preview's font, else Arial, else the first entry. A row
// picked in the list before is not kept, because the selection starts again from UserFont.
void TDlgDruckEinrichten::LoadFonts()
{
    ListBoxFonts->clear();
    ListBoxFonts->addItems(PrintDevice().Fonts());
    QList<QListWidgetItem*> found = ListBoxFonts->findItems(FPreview->UserFont, Qt::MatchExactly);
    if (found.isEmpty())
        found = ListBoxFonts->findItems(QStringLiteral("Arial"), Qt::MatchExactly);
    if (!found.isEmpty())
        ListBoxFonts->setCurrentItem(found.first());
    else if (ListBoxFonts->count() > 0)
        ListBoxFonts->setCurrentRow(0);
    // Remembers what the list selected by itself. If UserFont is not in the list and Arial is
    // shown for it, OK finds Arial equal to FShownFont and leaves UserFont alone.
    FShownFont = ListBoxFonts->currentItem() ? ListBoxFonts->currentItem()->text() : QString();
}

void TDlgDruckEinrichten::ShowColors()
{
    FSampleText->setStyleSheet(SampleStyle(ColorText));
    FSampleForm->setStyleSheet(SampleStyle(ColorForm));
    // The paper sample is also filled with its colour; the other two show theirs in text and
    // border.
    FSamplePaper->setStyleSheet(SampleStyle(ColorPaper) + QStringLiteral("background: %1;").arg(PrintColor(ColorPaper).name()));
}

// The printer is selected before the fonts are read, so the list is filled from the device as it
// stands after the switch. Row 0, the default printer, passes -1.
void TDlgDruckEinrichten::ApplyPrinterChoice()
{
    const int index = ListBoxPrinters->currentRow() - 1;
    SelectPrinterByIndex(index);
    LoadFonts();
}

// The step in 0.1 mm: 100 for 1 cm, 1 for 0,1 mm, and 10 for 1 mm, which is also the value if
// neither of the others is checked.
int TDlgDruckEinrichten::Step() const
{
    return RBtnStep100->isChecked() ? 100 : RBtnStep1->isChecked() ? 1 : 10;
}

void TDlgDruckEinrichten::MoveOffset(QObject* sender)
{
    const int step = Step();
    auto move = [](QLineEdit* edit, int by) {
        // An empty field counts as 0, and the result stops at the limits: 995 plus a step of 10
        // gives 1000.
        edit->setText(QString::number(std::clamp(IntOf(edit, 0) + by, OffsetMin, OffsetMax)));
    };
    // Y grows downwards on the sheet, so up subtracts and down adds.
    if (sender == FBtnUp)
        move(EditYOffset, -step);
    else if (sender == FBtnDown)
        move(EditYOffset, step);
    else if (sender == FBtnLeft)
        move(EditXOffset, -step);
    else if (sender == FBtnRight)
        move(EditXOffset, step);
}

void TDlgDruckEinrichten::ChooseColor(QObject* sender)
{
    const QString name = sender->objectName();
    // The choice goes by the button's object name: SBtnPapierFarbe gives the paper, SBtnFormFarbe
    // the form, and a name with neither word the text colour. Renaming a button would silently
    // redirect it to another colour.
    TColor* target = name.contains(QLatin1String("Papier")) ? &ColorPaper
                     : name.contains(QLatin1String("Form")) ? &ColorForm
                                                            : &ColorText;
    QLineEdit* edit = target == &ColorPaper ? EditFarbePapier : target == &ColorForm ? EditFarbeForm : EditFarbeText;
    QColorDialog dialog(PrintColor(*target), this);
    dialog.setObjectName(QStringLiteral("ColorDialog1"));
    // A cancelled colour dialog leaves member, number and sample as they were.
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    // A TColor holds red in its lowest byte, then green, then blue. Pure red gives 255 and pure
    // blue 255 << 16 = 16711680, and the field shows this decimal number.
    const QColor c = dialog.currentColor();
    *target = TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
    edit->setText(QString::number(*target));
    ShowColors();
}

// F3 acts as OK with the same checks. Other keys keep their QDialog meaning, such as Esc to
// cancel.
void TDlgDruckEinrichten::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F3) {
        BitBtnOKClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Checks everything before it touches the preview: each early return stands above the first
// assignment, so it leaves the preview unchanged and the dialog open. Once all questions are
// answered, the values are written in one go.
void TDlgDruckEinrichten::BitBtnOKClick()
{
    // A field outside its limits (a paper of width 0 gives a zoom of 0) keeps the dialog open there.
    const struct {
        QLineEdit* Edit;
        QWidget* Page;
        int Label;
        int Min;
        int Max;
    } fields[] = {{EditPapierLaenge, TabSheetPapierart, 175, PaperMin, PaperMax},
                  {EditPapierBreite, TabSheetPapierart, 176, PaperMin, PaperMax},
                  {EditXOffset, TabSheetPosition, 155, OffsetMin, OffsetMax},
                  {EditYOffset, TabSheetPosition, 156, OffsetMin, OffsetMax},
                  {EditAnzSubPages, TabSheetPosition, 170, BlocksMin, BlocksMax},
                  {EditAbstSubPages, TabSheetPosition, 171, DistanceMin, DistanceMax}};
    // The first field that fails ends the check. Its tab is brought to the front before the focus
    // is set, so the user sees the field the warning speaks of.
    for (const auto& f : fields) {
        if (WithinLimits(f.Edit))
            continue;
        PageControl->setCurrentWidget(f.Page);
        f.Edit->setFocus();
        f.Edit->selectAll();
        QString text = environment::TText::GetTextFmt(9859, DVString(f.Label), QString::number(f.Min), QString::number(f.Max));
        // If the text table has no entry for this number, a built-in German sentence takes its
        // place with the same label and limits.
        if (text.isEmpty())
            text = QStringLiteral("Bitte geben Sie bei \"%1\" eine ganze Zahl von %2 bis %3 ein.")
                       .arg(DVString(f.Label), QString::number(f.Min), QString::number(f.Max));
        environment::ShowWarningText(text);
        return;
    }
    const int count = IntOf(EditAnzSubPages, 1);
    const int distance = IntOf(EditAbstSubPages, 0);
    const int length = IntOf(EditPapierLaenge, 2970);
    // Blocks that together exceed the paper length are asked about and not refused: 3 blocks at a
    // distance of 1000 need 3000, more than 2970. A single block raises no question.
    if (count > 1 && length < count * distance && !AskYesNo(DVStringFmt(199, QString::number(count)))) {
        PageControl->setCurrentWidget(TabSheetPosition);
        return;
    }
    // An offset that moves what the pages draw past the sheet's edge is said, not printed silently off it.
    int left = 0, top = 0, right = 0, bottom = 0;
    const int dx = IntOf(EditXOffset, 0);
    const int dy = IntOf(EditYOffset, 0);
    // The order saves work and questions: PagesExtent unpacks the page texts and runs only when
    // there is an offset, and the user is asked only if an edge is crossed. An offset of 100 to
    // the right moves a right edge from 2050 to 2150, past a width of 2100.
    if ((dx != 0 || dy != 0) && PagesExtent(left, top, right, bottom) &&
        (left + dx < 0 || top + dy < 0 || right + dx > IntOf(EditPapierBreite, 2100) || bottom + dy > length) &&
        !AskYesNo(QStringLiteral("Mit dem Versatz von %1 mm nach rechts und %2 mm nach unten reicht der Ausdruck über den "
                                 "Rand des Blattes: Was dort steht, wird nicht gedruckt. Den Versatz trotzdem übernehmen?")
                      .arg(QLocale().toString(dx / 10.0), QLocale().toString(dy / 10.0)))) {
        PageControl->setCurrentWidget(TabSheetPosition);
        return;
    }
    TFormStdDruck& p = *FPreview;
    // What OK without a change leaves as it was: the stored settings are written only when one changed.
    const auto settings = [&p] {
        return QStringList{QString::number(p.TextColor), QString::number(p.FormColor), QString::number(p.PaperColor),
                           QString::number(p.PrinterIndex), p.PrinterName, QString::number(p.PaperWidth),
                           QString::number(p.PaperHeight), QString::number(p.PaperType),
                           QString::number(p.PrinterXOffset), QString::number(p.PrinterYOffset),
                           QString::number(p.SBtnHintergrund->isChecked()), p.UserFont, QString::number(p.FontFactor)};
    };
    const QStringList before = settings();
    p.TextColor = ColorText;
    p.FormColor = ColorForm;
    p.PaperColor = ColorPaper;
    p.PrinterIndex = ListBoxPrinters->currentRow() - 1;
    // The name is looked up from the index set just above, so the two lines must stay in this
    // order.
    p.PrinterName = p.PreviewPrinterName(p.PrinterIndex);
    SelectPrinterByIndex(p.PrinterIndex);
    // The paper's type follows a paper the user changed; the same paper keeps the type it was stored with.
    const int width = IntOf(EditPapierBreite, 2100);
    // The comparison comes before the new size is assigned, while p still holds the old one.
    // Turning DIN A4 into 2970 x 2100 gives type 256, because 9 is kept for RBtnDinA4.
    if (width != p.PaperWidth || length != p.PaperHeight)
        p.PaperType = RBtnDinA4->isChecked() ? 9 : 256;
    p.PaperWidth = width;
    p.PaperHeight = length;
    // Automatic and no bin selection both give 7; what tells them apart is the BinSlct entry
    // handled below.
    p.Bin = RBtnSchachtOben->isChecked() ? 1 : RBtnSchachtUnten->isChecked() ? 2 : 7;
    const bool binSelect = !RBtnNoBinSlct->isChecked();
    // The entry is written only when it differs from the stored one, with the same default of
    // false as in the constructor.
    if (binSelect != DruckIniReadBool(QStringLiteral("UsrFonts"), QStringLiteral("BinSlct"), false))
        DruckIniWriteBool(QStringLiteral("UsrFonts"), QStringLiteral("BinSlct"), binSelect);
    p.PreviewApplyPaper();
    // Reverses the sign turned for display: 20 in the field goes back to -20.
    p.PrinterXOffset = -IntOf(EditXOffset, 0);
    p.PrinterYOffset = IntOf(EditYOffset, 0);
    p.SubPages = count;
    p.SubPageDistance = distance;
    p.SBtnHintergrund->setChecked(RBtnBlanko->isChecked());
    // The stored font stays where the list only showed what stands in for it (a font that is not
    // installed, whose metric twin prints): the user's own choice replaces it.
    const QString chosen = ListBoxFonts->currentItem() ? ListBoxFonts->currentItem()->text() : QString();
    if (!chosen.isEmpty() && chosen != FShownFont)
        p.UserFont = chosen;
    p.FontFactor = UpDownFontFaktor->value();
    p.SetScrollRanges();
    p.NeuerFont();
    // Compares the list taken before the first assignment with the values now in the preview; if
    // they are equal, nothing is saved.
    if (settings() != before)
        p.PreviewSaveSettings();
    accept();
}

} // namespace print

#include "moc_DlgDruck.cpp"
