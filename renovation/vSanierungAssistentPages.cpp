// The six pages of the renovation assistant and the buttons below them, as they are built once; what
// the pages show and what their controls write lives with the frame and the page values.

#include "vSanierungAssistentParts.h"

#include "ApplData.h"
#include "ChartView.h"
#include "FieldHint.h"
#include "NumEdit.h"
#include "TabRow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <functional>

namespace renovation {

using assistant::CatalogueBrowser;
using assistant::Label;

namespace {

// Hands a left click on another tab to the frame and keeps it from the tab bar.
class TTabClickFilter : public QObject {
public:
    TTabClickFilter(QTabBar* bar, std::function<void(int)> clicked) : QObject(bar), FBar(bar), FClicked(std::move(clicked)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched != FBar || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
                                type != QEvent::MouseButtonDblClick))
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int index = FBar->tabAt(mouse->position().toPoint());
        if (mouse->button() != Qt::LeftButton || index < 0)
            return false;
        if (type == QEvent::MouseButtonPress && index != FBar->currentIndex())
            FClicked(index);
        return true;
    }

private:
    QTabBar* FBar;
    std::function<void(int)> FClicked;
};

// Runs Done when the user leaves Field, or presses Enter in it, with a text it does not take whole
// (a "5" on the way to "55"): the line edit itself says nothing of such a text.
class TUnfinishedEntry : public QObject {
public:
    TUnfinishedEntry(QLineEdit* field, std::function<void()> done) : QObject(field), FField(field), FDone(std::move(done))
    {
        field->installEventFilter(this);
        // An editable list hands its line edit the keys and the focus change itself, past its filters.
        if (field->parentWidget())
            field->parentWidget()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((watched != FField && watched != FField->parentWidget()) || FField->hasAcceptableInput())
            return false;
        if (event->type() == QEvent::FocusOut)
            FDone();
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                FDone();
        }
        return false;
    }

private:
    QLineEdit* FField;
    std::function<void()> FDone;
};

// The overview's note stands beside the table where the page has room for every column of the table
// and the note, and below the table where it has not (the page beside the tree at 1024 x 768), so
// that no column goes out of sight.
class TNoteBesideOrBelow : public QObject {
public:
    TNoteBesideOrBelow(QWidget& page, QBoxLayout& layout, QTableView& table, QLabel& note, int noteWidth)
        : QObject(&page), FPage(page), FLayout(layout), FTable(table), FNote(note), FNoteWidth(noteWidth)
    {
        page.installEventFilter(this);
        connect(table.horizontalHeader(), &QHeaderView::sectionResized, this, [this] { Arrange(); });
        connect(table.horizontalHeader(), &QHeaderView::sectionCountChanged, this, [this] { Arrange(); });
        Arrange();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &FPage && event->type() == QEvent::Resize)
            Arrange();
        return false;
    }

private:
    void Arrange()
    {
        const QMargins margins = FLayout.contentsMargins();
        const int tableWidth = FTable.horizontalHeader()->length() + 2 * FTable.frameWidth() +
                               FTable.verticalScrollBar()->sizeHint().width();
        const bool beside = FPage.width() - margins.left() - margins.right() >= tableWidth + FLayout.spacing() + FNoteWidth;
        const QBoxLayout::Direction direction = beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (FLayout.direction() == direction && FArranged)
            return;
        FArranged = true;
        FLayout.setDirection(direction);
        if (beside) {
            FNote.setFixedWidth(FNoteWidth);
            FNote.setMinimumHeight(0);
        } else {
            FNote.setMinimumWidth(0);
            FNote.setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }

    QWidget& FPage;
    QBoxLayout& FLayout;
    QTableView& FTable;
    QLabel& FNote;
    const int FNoteWidth;
    bool FArranged = false;
};

// A page of the assistant asks, at a width, for the height it needs, not for the height it would
// like: the page area around the assistant sizes it by its height for the area's width, and a page
// that liked more than the window leaves brought up the vertical scroll bar, whose width then
// brought up the sideways one although the page fitted without either.
class TAssistantPage : public QWidget {
public:
    using QWidget::QWidget;
    int heightForWidth(int width) const override
    {
        return layout() && layout()->hasHeightForWidth() ? layout()->totalMinimumHeightForWidth(width)
                                                         : QWidget::heightForWidth(width);
    }
};

// A number edit for whole positive numbers up to Maximum with at most Integers digits; a click
// selects its text, so that a new value is typed over the old one.
controls::TNumEdit* WholeNumberEdit(QWidget* parent, const QString& name, int integers, double maximum)
{
    auto* e = new controls::TNumEdit(parent);
    e->setObjectName(name);
    e->SetDecimals(0);
    e->SetIntegers(integers);
    e->SetAllowNegative(false);
    e->SetThousandSeparate(false);
    e->Model().Limits = controls::vtOnlyMax;
    e->Model().MaxValue = maximum;
    return e;
}

} // namespace

void TFrSanierAssist::BuildPages()
{
    auto* layout = new QVBoxLayout(this);
    PageContrSan = new QTabWidget(this);
    PageContrSan->setObjectName(QStringLiteral("PageContrSan"));
    // Beside the tree the six captions need more than the page's width: every tab stays in sight,
    // its caption shortened as little as the row needs and whole in its tooltip.
    controls::FitTabCaptions(*PageContrSan->tabBar());
    layout->addWidget(PageContrSan, 1);

    FAllPages = {BuildInsulationPage(), BuildHeatPumpPage(), BuildPumpPage(),
                 BuildSupplyPage(),     BuildRadiatorPage(), BuildOverviewPage()};
    const char* names[] = {"tabDaem", "TabWE", "tabUP", "tabKessel", "tabHK", "tabHKUe"};
    for (int i = 0; i < FAllPages.size(); ++i) {
        FAllPages[i]->setObjectName(QString::fromLatin1(names[i]));
        PageContrSan->addTab(FAllPages[i], QString());
    }
    tabDaem = FAllPages[0];
    TabWE = FAllPages[1];
    tabUP = FAllPages[2];
    tabKessel = FAllPages[3];
    tabHK = FAllPages[4];
    tabHKUe = FAllPages[5];

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    btnPrevPage = new QPushButton(this);
    btnPrevPage->setObjectName(QStringLiteral("btnPrevPage"));
    btnNextPage = new QPushButton(this);
    btnNextPage->setObjectName(QStringLiteral("btnNextPage"));
    btnApply = new QPushButton(this);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnExit = new QPushButton(this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    for (QPushButton* b : {btnPrevPage, btnNextPage, btnApply, btnExit}) {
        b->setMinimumWidth(100);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(btnPrevPage, &QPushButton::clicked, this, [this] { btnPrevPageClick(); KeepFocusInSight(); });
    connect(btnNextPage, &QPushButton::clicked, this, [this] { btnNextPageClick(); KeepFocusInSight(); });
    connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); KeepFocusInSight(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
    // The pages turn by Ctrl+PageDown and Ctrl+Tab (back with Ctrl+PageUp, Ctrl+Shift+Tab) as by
    // their tabs; a grid keeps Ctrl+Tab for leaving it.
    for (const auto& [key, step] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                    std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                    std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
                                    std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                    std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1}}) {
        auto* turn = new QShortcut(key, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(turn, &QShortcut::activated, this, [this, step = step] { TurnPage(step); });
    }
    // A click on a tab: the assistant decides which page shows (a page may send the user back),
    // so the tab bar does not change the page itself once the click has been handled.
    PageContrSan->tabBar()->installEventFilter(new TTabClickFilter(PageContrSan->tabBar(), [this](int index) {
        PageContrSan->setCurrentIndex(index);
        PageContrSanChange(index);
    }));
}

namespace {

// A size box's field: whole millimetres (or members, panel types) as the radiator table holds them;
// a letter, a comma or a digit that would make the number larger than the table holds is refused
// with a hint below the field, typed or pasted.
controls::TNumEdit* SizeEdit(QWidget* parent)
{
    auto* e = new controls::TNumEdit(parent);
    e->SetDecimals(0);
    e->SetIntegers(5);
    e->SetAllowNegative(false);
    e->SetThousandSeparate(false);
    e->Model().TypedMax = 32767;
    return e;
}

// A page of a product: its descriptions in rows of read-only texts, a picture on the right and the
// button that loads another product from the catalogue.
struct TProductPage {
    QWidget* Page = nullptr;
    QFormLayout* Rows = nullptr;
    QPushButton* Load = nullptr;
};

TProductPage ProductPage(QWidget* parent, const char* gridName, const std::vector<std::pair<const char*, const char*>>& rows,
                         const char* infoName, const char* imageName, const char* loadCaption, const char* loadLabel,
                         const char* buttonName)
{
    TProductPage p;
    p.Page = new TAssistantPage(parent);
    auto* layout = new QHBoxLayout(p.Page);
    auto* box = new QGroupBox(QStringLiteral("Beschreibungen"), p.Page);
    box->setObjectName(QString::fromLatin1(gridName));
    p.Rows = new QFormLayout(box);
    for (const auto& [name, caption] : rows) {
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus); // shown, not typed in: Tab passes by (a click still copies)
        edit->setMinimumWidth(220);
        p.Rows->addRow(QString::fromUtf8(caption), edit);
    }
    auto* right = new QVBoxLayout();
    auto* info = new QGroupBox(QStringLiteral("Info"), p.Page);
    info->setObjectName(QString::fromLatin1(infoName));
    auto* infoLayout = new QVBoxLayout(info);
    auto* image = new QLabel(info);
    image->setObjectName(QString::fromLatin1(imageName));
    image->setFixedSize(160, 160);
    image->setAlignment(Qt::AlignCenter);
    image->setStyleSheet(QStringLiteral("background: white; border: 1px solid #C0C0C0"));
    infoLayout->addWidget(image);
    right->addWidget(info);
    auto* loadRow = new QHBoxLayout();
    loadRow->addWidget(Label(QString::fromUtf8(loadCaption), loadLabel, p.Page));
    p.Load = new QPushButton(QStringLiteral("..."), p.Page);
    p.Load->setObjectName(QString::fromLatin1(buttonName));
    p.Load->setToolTip(QStringLiteral("Pumpe aus Katalog auswählen"));
    p.Load->setFixedWidth(36);
    loadRow->addWidget(p.Load);
    right->addLayout(loadRow);
    right->addStretch(1);
    layout->addWidget(box, 1);
    layout->addLayout(right);
    return p;
}

// The hint above a page's controls.
void AddHint(QVBoxLayout* layout, QWidget* page, const QString& text, const char* name)
{
    QLabel* hint = Label(text, name, page);
    hint->setWordWrap(true);
    layout->addWidget(hint);
}

} // namespace

// The row a kind of element has on the insulation page: its caption and adjacency, the thickness it
// gets when first checked, and its fields in the presets (windows and doors have no thickness).
struct TFrSanierAssist::TInsulationDef {
    const char* Code;
    int Caption;
    const char* Design;
    int Adjacency;
    const char* AdjDesign;
    int Default;
    bool calc::TModelVirSanierung::*Flag;
    double calc::TModelVirSanierung::*Thickness;
    bool calc::TModelVirSanierung::*Replace;
};

namespace {

// The column titles of the insulation page.
void AddInsulationHeader(QGridLayout* grid, QWidget* page)
{
    const QString headers[] = {environment::TextOrFallback(5956, "Bauteil"),
                               environment::TextOrFallback(1891, "Angrenzung"),
                               environment::TextOrFallback(7443, "vorh. Dämmung"),
                               environment::TextOrFallback(367, "Dämmung"),
                               // Its second line stands beside "Ist" and "Saniert", so that the title
                               // keeps to the width of the thickness column.
                               environment::TextOrFallback(710, "Dicke [cm]") + QStringLiteral("\nWLZ 040"),
                               environment::TextOrFallback(7444, "U-Wert [W/m²K]")};
    const char* headerNames[] = {"lblBauteil", "lblAngrenz", "lblVorhDaem", "lblDaem", "lblDicke", "lblUwert"};
    for (int i = 0; i < 6; ++i) {
        QLabel* l = Label(headers[i], headerNames[i], page);
        l->setStyleSheet(QStringLiteral("font-weight: bold"));
        if (i == 4)
            grid->addWidget(l, 0, 5, 2, 1, Qt::AlignLeft | Qt::AlignTop);
        else
            grid->addWidget(l, 0, i == 5 ? 6 : i + 1, 1, i == 5 ? 2 : 1);
    }
    grid->addWidget(Label(environment::TextOrFallback(7452, "Ist"), "lblIst", page), 1, 6);
    grid->addWidget(Label(environment::TextOrFallback(7451, "Saniert"), "lblSaniert", page), 1, 7);
}

} // namespace

QWidget* TFrSanierAssist::BuildInsulationPage()
{
    auto* page = new TAssistantPage(this);
    auto* outer = new QVBoxLayout(page);
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(6);
    outer->addLayout(grid);
    AddInsulationHeader(grid, page);

    using S = calc::TModelVirSanierung;
    const TInsulationDef defs[] = {
        {"DA", 248, "Dach", 7445, "an extern", 20, &S::IsSanierDA, &S::DADicke, &S::DAErsetz},
        {"AW", 246, "Außenwand", 7445, "an extern", 20, &S::IsSanierAW, &S::AWDicke, &S::AWErsetz},
        {"AF", 244, "Außenfenster", 7445, "an extern", 0, &S::IsSanierAF, nullptr, nullptr},
        {"AT", 245, "Außentür", 7445, "an extern", 0, &S::IsSanierAT, nullptr, nullptr},
        {"DE", 249, "Decke", 2375, "an unbeheizt", 10, &S::IsSanierDE, &S::DEDicke, &S::DEErsetz},
        {"FB", 250, "Fußboden", 2375, "an unbeheizt", 10, &S::IsSanierFB, &S::FBDicke, &S::FBErsetz},
        {"IW", 253, "Innenwand", 2375, "an unbeheizt", 10, &S::IsSanierIW, &S::IWDicke, &S::IWErsetz}};
    int gridRow = 2;
    for (const TInsulationDef& d : defs)
        AddInsulationRow(d, grid, gridRow++, page);
    cmbFenster = FRows[2]->Names;
    cmbAFUWert = FRows[2]->Values;
    cmbTuer = FRows[3]->Names;
    cmbATUWert = FRows[3]->Values;
    // Room to spare goes half to the thickness column, which the window and door lists share, so
    // that their names show whole where the page is wide enough.
    grid->setColumnStretch(5, 1);
    grid->setColumnStretch(8, 1);

    cbDaemmungKopie = new QCheckBox(environment::TextOrFallback(7450, "Kopie von Gebäude anlegen"), page);
    cbDaemmungKopie->setObjectName(QStringLiteral("cbDaemmungKopie"));
    cbDaemmungKopie->setChecked(true);
    outer->addSpacing(8);
    outer->addWidget(cbDaemmungKopie);
    AddHint(outer, page,
            environment::TextOrFallback(7456, "Wählen Sie die Bauteile, die gedämmt oder ersetzt werden sollen."),
            "lblKomm");
    outer->addStretch(1);
    return page;
}

void TFrSanierAssist::AddInsulationRow(const TInsulationDef& d, QGridLayout* grid, int gridRow, QWidget* page)
{
    auto row = std::make_unique<TInsulationRow>();
    const QString code = QString::fromLatin1(d.Code);
    row->Code = code;
    row->Replacement = !d.Thickness;
    row->DefaultThickness = d.Default;
    row->Flag = d.Flag;
    row->Thickness = d.Thickness;
    row->Replace = d.Replace;
    const int index = int(FRows.size());

    row->Image = new QToolButton(page);
    row->Image->setObjectName(QStringLiteral("Image") + code);
    row->Image->setAutoRaise(true);
    row->Image->setIconSize(QSize(32, 32));
    row->Image->setFocusPolicy(Qt::NoFocus); // the mouse's way to the row's check box, which takes the keys
    row->Image->setIcon(QIcon(environment::Path().ResourceDir + QStringLiteral("Icons/Bitmaps32x32/Bt") + code +
                              QStringLiteral("_32.png")));
    grid->addWidget(row->Image, gridRow, 0);
    grid->addWidget(Label(environment::TextOrFallback(d.Caption, d.Design), nullptr, page), gridRow, 1);
    grid->addWidget(Label(environment::TextOrFallback(d.Adjacency, d.AdjDesign), nullptr, page), gridRow, 2);
    row->Ist = Label(QString(), nullptr, page);
    row->Ist->setObjectName(QStringLiteral("lbl") + code + QStringLiteral("Ist"));
    row->San = Label(QString(), nullptr, page);
    row->San->setObjectName(QStringLiteral("lbl") + code + QStringLiteral("San"));
    row->Ist->setMinimumWidth(50);
    row->San->setMinimumWidth(50);
    grid->addWidget(row->Ist, gridRow, 6);
    grid->addWidget(row->San, gridRow, 7);
    if (row->Replacement)
        AddReplacementControls(*row, index, grid, gridRow, page);
    else
        AddThicknessControls(*row, index, grid, gridRow, page);
    row->Add->setObjectName(QStringLiteral("cb") + code);
    connect(row->Add, &QCheckBox::clicked, this, [this, index] { InsulationChecked(index); });
    connect(row->Image, &QToolButton::clicked, this, [this, index] {
        FRows[index]->Add->setChecked(!FRows[index]->Add->isChecked());
        InsulationChecked(index);
    });
    FRows.push_back(std::move(row));
}

void TFrSanierAssist::AddReplacementControls(TInsulationRow& row, int index, QGridLayout* grid, int gridRow, QWidget* page)
{
    const QString& code = row.Code;
    row.Add = new QCheckBox(code == QStringLiteral("AF") ? environment::TextOrFallback(7447, "Außenfenster ersetzen")
                                                         : environment::TextOrFallback(7448, "Außentür ersetzen"),
                            page);
    row.Names = new QComboBox(page);
    row.Names->setObjectName(code == QStringLiteral("AF") ? QStringLiteral("cmbFenster") : QStringLiteral("cmbTuer"));
    // As wide as its two columns, not as its longest name: the page keeps to the width of a
    // 1024-pixel screen beside the tree, and the open list shows every name whole.
    row.Names->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    row.Names->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row.Names->setMinimumWidth(180);
    environment::TellRefusedInput(row.Names); // no letter picks an entry by its first character
    row.Values = new QComboBox(page);
    row.Values->setObjectName(QStringLiteral("cmb") + code + QStringLiteral("UWert"));
    row.Values->hide();
    grid->addWidget(row.Add, gridRow, 3, 1, 1);
    grid->addWidget(row.Names, gridRow, 4, 1, 2);
    connect(row.Names, &QComboBox::currentIndexChanged, this, [this, index] {
        if (!FLoading)
            UpdateRenovatedLabel(index);
    });
}

void TFrSanierAssist::AddThicknessControls(TInsulationRow& row, int index, QGridLayout* grid, int gridRow, QWidget* page)
{
    const QString& code = row.Code;
    row.ReplaceBox = new QCheckBox(environment::TextOrFallback(7446, "ersetzen"), page);
    row.ReplaceBox->setObjectName(QStringLiteral("cb") + code + QStringLiteral("vorh"));
    row.Add = new QCheckBox(environment::TextOrFallback(7449, "zufügen"), page);
    row.Edit = WholeNumberEdit(page, QStringLiteral("ned") + code, 3, MaxInsulationThickness);
    row.Edit->SetBlankWhenZero(true);
    row.Edit->setFixedWidth(50);
    row.Plus = new QToolButton(page);
    row.Plus->setObjectName(QStringLiteral("SBtnPlus") + code);
    row.Plus->setText(QStringLiteral("+"));
    row.Plus->setToolTip(environment::TextOrFallback(7453, "Dicke erhöhen"));
    row.Minus = new QToolButton(page);
    row.Minus->setObjectName(QStringLiteral("SBtnMinus") + code);
    row.Minus->setText(QStringLiteral("−"));
    row.Minus->setToolTip(environment::TextOrFallback(7454, "Dicke verringern"));
    auto* thickness = new QHBoxLayout();
    thickness->addWidget(row.Edit);
    thickness->addWidget(row.Plus);
    thickness->addWidget(row.Minus);
    thickness->addStretch(1);
    grid->addWidget(row.ReplaceBox, gridRow, 3);
    grid->addWidget(row.Add, gridRow, 4);
    grid->addLayout(thickness, gridRow, 5);
    connect(row.ReplaceBox, &QCheckBox::clicked, this, [this, index](bool checked) {
        TInsulationRow& r = *FRows[index];
        if (FPresets)
            FPresets->*r.Replace = checked;
        SavePresetsIfStored();
    });
    connect(row.Edit, &controls::TNumEdit::Changed, this, [this, index] {
        if (!FLoading)
            ThicknessChanged(index);
    });
    connect(row.Plus, &QToolButton::clicked, this, [this, index] { StepThickness(index, +2); });
    connect(row.Minus, &QToolButton::clicked, this, [this, index] { StepThickness(index, -2); });
}

QWidget* TFrSanierAssist::BuildHeatPumpPage()
{
    const TProductPage p = ProductPage(this, "vgPump",
                                       {{"vgBauart", "Bauart"},
                                        {"vgBezeichnung", "Bezeichnung"},
                                        {"vgMaxVorl", "max. Vorlauftemperatur [°C]"},
                                        {"vgLeistung", "max. Leistung [kW]"},
                                        {"vgHeizlast", "Heizlast des Gebäudes [kW]"},
                                        {"vgZuheizung", "el. Zuheizung [kW]"},
                                        {"vgHatUmwpumpe", "Umwälzpumpe integriert"}},
                                       "vgPumpImage", "cxImage_HP", "Wärmepumpe aus Katalog laden", nullptr, "btnPumpSelect");
    btnPumpSelect = p.Load;
    connect(btnPumpSelect, &QPushButton::clicked, this, [this] {
        ChooseHeatPump();
        ShowPump(false);
    });
    return p.Page;
}

QWidget* TFrSanierAssist::BuildPumpPage()
{
    const TProductPage p = ProductPage(this, "vgUPump",
                                       {{"vgName", "Pumpenname"},
                                        {"cxEditorRow1", "Hersteller"},
                                        {"vgType", "Typ"},
                                        {"vgStagesNumber", "Stufenanzahl"},
                                        {"vgDN", "Nennweite"},
                                        {"vgLabel", "Energielabel"}},
                                       "vgUPumpImage", "imPicture", "Pumpe aus Katalog laden", "lblPumpKatalog", "btnUPselect");
    auto* labelImage = new QLabel(p.Page);
    labelImage->setObjectName(QStringLiteral("imLabelPicture"));
    labelImage->setFixedSize(60, 60);
    p.Rows->addRow(QStringLiteral("Bild"), labelImage);
    btnUPselect = p.Load;
    connect(btnUPselect, &QPushButton::clicked, this, [this] { btnUPselectClick(); });
    return p.Page;
}

QWidget* TFrSanierAssist::BuildSupplyPage()
{
    auto* page = new TAssistantPage(this);
    auto* layout = new QVBoxLayout(page);
    AddHint(layout, page,
            QStringLiteral("Wählen Sie die gewünschte Vorlauftemperatur aus der Combobox aus oder geben Sie sie dort "
                           "ein. Alternativ können Sie die gewünschte Vorlauftemperatur durch Klicken auf einen Balken "
                           "im Diagramm übernehmen."),
            "lblKomm2");
    auto* row = new QHBoxLayout();
    row->addWidget(Label(QStringLiteral("Gewünschte Vorlauftemperatur"), "lblAuswahl", page));
    auto* hiddenEdit = new QLineEdit(page);
    hiddenEdit->setObjectName(QStringLiteral("nedAuswahl"));
    hiddenEdit->hide();
    cbNedAuswahl = new QComboBox(page);
    cbNedAuswahl->setObjectName(QStringLiteral("cbNedAuswahl"));
    cbNedAuswahl->setEditable(true);
    cbNedAuswahl->setInsertPolicy(QComboBox::NoInsert); // it offers its four values only
    cbNedAuswahl->addItems({QStringLiteral("45"), QStringLiteral("50"), QStringLiteral("55"), QStringLiteral("60")});
    cbNedAuswahl->setFixedWidth(80);
    // No completion: "4" left by Tab would become 45 unseen; a text that is no entry is refused and told.
    cbNedAuswahl->setCompleter(nullptr);
    row->addWidget(cbNedAuswahl);
    row->addWidget(Label(QStringLiteral("°C"), "lblAuswahlEinh", page));
    lblAuswahlHinweis = Label(QString(), "lblAuswahlHinweis", page);
    lblAuswahlHinweis->setWordWrap(true);
    lblAuswahlHinweis->setStyleSheet(QStringLiteral("color: #B00000;"));
    lblAuswahlHinweis->hide();
    row->addStretch(1);
    layout->addLayout(row);
    layout->addWidget(lblAuswahlHinweis); // below the box, on the page's whole width
    // Only the four offered targets can be typed: a key that leads to none of them is refused where
    // it is typed and told below the box ("58" never stands in the box to be dropped later).
    cbNedAuswahl->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("45|50|55|60")), cbNedAuswahl));
    const QString offered = QStringLiteral("\"%s\" wurde nicht übernommen: wählbar sind 45, 50, 55 und 60 °C.");
    environment::TellRefusedInput(cbNedAuswahl, offered); // the list takes the keys, not its line edit
    connect(cbNedAuswahl, &QComboBox::activated, this, [this] { cbNedAuswahlChange(); });
    connect(cbNedAuswahl->lineEdit(), &QLineEdit::editingFinished, this, [this] { cbNedAuswahlChange(); });
    new TUnfinishedEntry(cbNedAuswahl->lineEdit(), [this] { cbNedAuswahlChange(); });
    connect(cbNedAuswahl->lineEdit(), &QLineEdit::textEdited, lblAuswahlHinweis, &QWidget::hide); // a new entry

    cxGrid1 = charts::Charts().NewView(page);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setMinimumHeight(300);
    cxGrid1->hide();
    layout->addWidget(cxGrid1, 1);
    // The legend: one line per column below the chart, so that no text is cut short.
    lblLegend = new QLabel(page);
    lblLegend->setObjectName(QStringLiteral("lblLegend"));
    lblLegend->setTextFormat(Qt::RichText);
    lblLegend->hide();
    layout->addWidget(lblLegend);

    // The generator details stay hidden; they keep the presets' generator fields.
    PanelDetails = new QWidget(page);
    PanelDetails->setObjectName(QStringLiteral("PanelDetails"));
    auto* details = new QHBoxLayout(PanelDetails);
    btnAuswahl = new QPushButton(environment::TextOrFallback(7530, "Wärmeerzeuger wählen"), PanelDetails);
    btnAuswahl->setObjectName(QStringLiteral("btnAuswahl"));
    details->addWidget(btnAuswahl);
    PanelDetails->hide();
    layout->addWidget(PanelDetails);
    layout->addStretch(0);
    connect(btnAuswahl, &QPushButton::clicked, this, [this] {
        int kind = 0, id = 0;
        const TProductCatalogueBrowser& browse = CatalogueBrowser();
        QWidget* top = window();
        if (!browse || !FPresets || !browse(top->height(), top->width(), QLatin1Char('A'), kind, id))
            return;
        FPresets->KesselNr = kind;
        FPresets->KesselTabID = id;
        if (kind >= 1 && kind <= 12) {
            ShowTarget(65);
            FPresets->Vorlauftemperatur = 65;
        }
        SavePresetsIfStored();
    });
    return page;
}

QWidget* TFrSanierAssist::BuildRadiatorPage()
{
    auto* page = new TAssistantPage(this);
    auto* layout = new QVBoxLayout(page);
    AddHint(layout, page,
            QStringLiteral("Wählen Sie hier bitte den Heizkörpertyp aus, durch den thermisch ungünstige Heizkörper "
                           "ersetzt werden sollen. Wenn Sie Länge, Höhe und Tiefe ändern lassen möchten, wählen Sie "
                           "bitte die entsprechenden Checkboxen an und geben die Werte vor."),
            "lblKomm3");
    AddRadiatorTypeRow(layout, page);
    AddSizePanels(layout, page);
    AddSpreadControls(layout, page);
    lblOhneBauteile = new QLabel(page);
    lblOhneBauteile->setObjectName(QStringLiteral("lblOhneBauteile"));
    lblOhneBauteile->setWordWrap(true);
    lblOhneBauteile->hide();
    layout->addWidget(lblOhneBauteile);
    layout->addStretch(1);

    using S = calc::TModelVirSanierung;
    connect(HKImageComboBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading)
            TypeChosen();
    });
    const std::pair<QCheckBox*, bool S::*> checks[] = {
        {cbHoehe, &S::IsHoehe}, {cbTiefeTyp, &S::IsTiefeTyp}, {cbGliedLaenge, &S::IsGliedLaenge}, {cbSpreizung, &S::IsSpreizung}};
    for (const auto& [box, field] : checks) {
        connect(box, &QCheckBox::clicked, this, [this, field = field](bool checked) {
            if (FPresets)
                FPresets->*field = checked;
            ApplySpreadBox();
            SavePresetsIfStored();
        });
    }
    connect(cbAukVor, &QCheckBox::toggled, this, [this](bool checked) {
        for (const auto& s : FSizeBoxes)
            s->Box->setEnabled(!checked);
        for (QCheckBox* b : {cbHoehe, cbTiefeTyp, cbGliedLaenge})
            b->setEnabled(!checked);
    });
    return page;
}

void TFrSanierAssist::AddRadiatorTypeRow(QVBoxLayout* layout, QWidget* page)
{
    auto* typeRow = new QHBoxLayout();
    typeRow->addWidget(Label(environment::TextOrFallback(4889, "Heizkörper"), "lblTyp", page));
    HKImageComboBox = new QComboBox(page);
    HKImageComboBox->setObjectName(QStringLiteral("HKImageComboBox"));
    HKImageComboBox->addItem(QStringLiteral("Platte"), 1);
    HKImageComboBox->addItem(QStringLiteral("Stahl"), 2);
    HKImageComboBox->addItem(QStringLiteral("Guss"), 0);
    HKImageComboBox->setMinimumWidth(140);
    typeRow->addWidget(HKImageComboBox);
    auto* picture = new QToolButton(page);
    picture->setObjectName(QStringLiteral("SpdBtnHK"));
    picture->setAutoRaise(true);
    typeRow->addWidget(picture);
    auto* special = new QGroupBox(environment::TextOrFallback(328, "Bezeichnung"), page);
    special->setObjectName(QStringLiteral("GBSonderbauform"));
    auto* specialLayout = new QHBoxLayout(special);
    eSonderName = new QLineEdit(special);
    eSonderName->setObjectName(QStringLiteral("eSonderName"));
    eSonderName->setReadOnly(true);
    eSonderName->setFocusPolicy(Qt::ClickFocus);
    specialLayout->addWidget(eSonderName);
    typeRow->addWidget(special, 1);
    layout->addLayout(typeRow);
}

void TFrSanierAssist::AddSizePanels(QVBoxLayout* layout, QWidget* page)
{
    auto* panels = new QHBoxLayout();
    struct TPanelDef {
        const char* Name;
        int Title;
        const char* TitleDesign;
        const char* MaxName;
        const char* MinName;
        int MaxLabel;
        const char* MaxDesign;
        int MinLabel;
        const char* MinDesign;
        const char* CheckName;
        int Check;
        const char* CheckDesign;
        int calc::TModelVirSanierung::*MaxField;
        int calc::TModelVirSanierung::*MinField;
    };
    using S = calc::TModelVirSanierung;
    const TPanelDef defs[] = {
        {"pnlHoehe", 7464, "Höhe", "CmBHoehe", "cmbHoeheMin", 7468, "Maximale Höhe", 7469, "Minimale Höhe", "cbHoehe",
         7473, "Höhe ändern", &S::HKHoeheMax, &S::HKHoeheMin},
        {"pnlTiefe", 7465, "Tiefe", "cmbTiefe", "cmbTiefeMin", 7470, "Maximale Tiefe", 7471, "Minimale Tiefe",
         "cbTiefeTyp", 7474, "Tiefe ändern", &S::HKTiefeMax, &S::HKTiefeMin},
        {"pnlLaenge", 7463, "Länge", "cmbLaenge", "cmbLaengeMin", 7466, "Maximale Länge", 7467, "Minimale Länge",
         "cbGliedLaenge", 7472, "Gliederzahl ändern", &S::HKLaengeMax, &S::HKLaengeMin}};
    for (const TPanelDef& d : defs) {
        auto* box = new QGroupBox(environment::TextOrFallback(d.Title, d.TitleDesign), page);
        box->setObjectName(QString::fromLatin1(d.Name));
        auto* grid = new QGridLayout(box);
        const char* boxNames[] = {d.MaxName, d.MinName};
        const int labelNrs[] = {d.MaxLabel, d.MinLabel};
        const char* labelDesigns[] = {d.MaxDesign, d.MinDesign};
        int S::*fields[] = {d.MaxField, d.MinField};
        for (int i = 0; i < 2; ++i) {
            QLabel* caption = Label(environment::TextOrFallback(labelNrs[i], labelDesigns[i]), nullptr, box);
            caption->setObjectName(QString::fromLatin1(boxNames[i]) + QStringLiteral("Caption"));
            grid->addWidget(caption, i, 0);
            auto* sizeBox = new QComboBox(box);
            sizeBox->setObjectName(QString::fromLatin1(boxNames[i]));
            sizeBox->setEditable(true);
            sizeBox->setInsertPolicy(QComboBox::NoInsert);
            sizeBox->setMinimumWidth(76);
            sizeBox->setLineEdit(SizeEdit(sizeBox));
            sizeBox->setCompleter(nullptr); // what is typed stays as typed
            grid->addWidget(sizeBox, i, 1);
            QLabel* unit = Label(QStringLiteral("mm"), nullptr, box);
            unit->setObjectName(QString::fromLatin1(boxNames[i]) + QStringLiteral("Unit"));
            grid->addWidget(unit, i, 2);
            auto size = std::make_unique<TSizeBox>();
            size->Box = sizeBox;
            size->Field = fields[i];
            FSizeBoxes.push_back(std::move(size));
            const int sizeIndex = int(FSizeBoxes.size()) - 1;
            // A size is taken when it is chosen from the list or the field is left, never while typed.
            connect(sizeBox, &QComboBox::activated, this, [this, sizeIndex] {
                if (!FLoading)
                    SizeChanged(sizeIndex);
            });
            connect(sizeBox->lineEdit(), &QLineEdit::editingFinished, this, [this, sizeIndex] {
                if (!FLoading)
                    SizeChanged(sizeIndex);
            });
        }
        auto* check = new QCheckBox(environment::TextOrFallback(d.Check, d.CheckDesign), box);
        check->setObjectName(QString::fromLatin1(d.CheckName));
        grid->addWidget(check, 2, 0, 1, 3);
        panels->addWidget(box);
    }
    layout->addLayout(panels);
    CmBHoehe = FSizeBoxes[0]->Box;
    cmbHoeheMin = FSizeBoxes[1]->Box;
    cmbTiefe = FSizeBoxes[2]->Box;
    cmbTiefeMin = FSizeBoxes[3]->Box;
    cmbLaenge = FSizeBoxes[4]->Box;
    cmbLaengeMin = FSizeBoxes[5]->Box;
    cbHoehe = page->findChild<QCheckBox*>(QStringLiteral("cbHoehe"));
    cbTiefeTyp = page->findChild<QCheckBox*>(QStringLiteral("cbTiefeTyp"));
    cbGliedLaenge = page->findChild<QCheckBox*>(QStringLiteral("cbGliedLaenge"));
}

void TFrSanierAssist::AddSpreadControls(QVBoxLayout* layout, QWidget* page)
{
    cbAukVor = new QCheckBox(QStringLiteral("Überall Austauschkonvektoren einsetzen"), page);
    cbAukVor->setObjectName(QStringLiteral("cbAukVor"));
    layout->addWidget(cbAukVor);
    cbSpreizung = new QCheckBox(environment::TextOrFallback(7461, "Spreizung reduzieren"), page);
    cbSpreizung->setObjectName(QStringLiteral("cbSpreizung"));
    layout->addWidget(cbSpreizung);
    gbSpreizung = new QGroupBox(page);
    gbSpreizung->setObjectName(QStringLiteral("gbSpreizung"));
    auto* spread = new QHBoxLayout(gbSpreizung);
    spread->addWidget(Label(environment::TextOrFallback(7462, "Maximale Spreizung"), "lblSpreizung", gbSpreizung));
    nedSpreizung = WholeNumberEdit(gbSpreizung, QStringLiteral("nedSpreizung"), 3, 100);
    nedSpreizung->setFixedWidth(50);
    connect(nedSpreizung, &controls::TNumEdit::Changed, this, [this] { SpreadChanged(); });
    spread->addWidget(nedSpreizung);
    spread->addWidget(Label(QStringLiteral("°K"), "lblSpreizungEinh", gbSpreizung));
    spread->addStretch(1);
    layout->addWidget(gbSpreizung);
}

QWidget* TFrSanierAssist::BuildOverviewPage()
{
    auto* page = new TAssistantPage(this);
    auto* layout = new QBoxLayout(QBoxLayout::LeftToRight, page);
    cGRaumTabelle = new QTableView(page);
    cGRaumTabelle->setObjectName(QStringLiteral("cGRaumTabelle"));
    cGRaumTabelle->verticalHeader()->hide();
    cGRaumTabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    cGRaumTabelle->setTextElideMode(Qt::ElideRight);
    cGRaumTabelle->setWordWrap(false);
    layout->addWidget(cGRaumTabelle, 1);
    auto* memo = new QLabel(page);
    memo->setObjectName(QStringLiteral("cxMemo1"));
    memo->setWordWrap(true);
    memo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    memo->setFrameShape(QFrame::StyledPanel);
    memo->setMargin(6);
    memo->setStyleSheet(QStringLiteral("background: white"));
    memo->setText(QStringLiteral("Die blau dargestellten Heizkörper wurden vom Assistenten ausgetauscht.\n\n"
                                 "Sie können diese durch Austauschkonvektoren (grün) ersetzen, indem Sie diese in der "
                                 "Spalte \"AUK wählen\" anklicken (oder dort die Leertaste drücken). Mit \"Weiter\" werden diese in die Variante "
                                 "übernommen.\n\nMit \"Fertig\" gelangen Sie direkt zum Ergebnis."));
    layout->addWidget(memo);
    new TNoteBesideOrBelow(*page, *layout, *cGRaumTabelle, *memo, 200);
    return page;
}

} // namespace renovation
