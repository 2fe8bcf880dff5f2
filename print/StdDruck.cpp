#include "StdDruck.h"

#include "DlgDruck.h"
#include "FktDruck.h"
#include "FieldEditors.h"
#include "FormLayer.h"
#include "ImageExport.h"
#include "MailSender.h"
#include "PdfOutput.h"
#include "WordExport.h"
#include "ForAll.h"
#include "I18NDV.h"
#include "Numbers.h"
#include "PrintEngine.h"
#include "PrintIcons.h"
#include "PrntCopy.h"
#include "RichTextBox.h"
#include "RichTextToolBar.h"
#include "logger.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QElapsedTimer>
#include <QPainter>
#include <QPen>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <memory>

namespace print {

namespace {

/// A number of Druck.ini within [Low, High]; anything else (a damaged file) reads as the default,
/// so that no size, offset or factor of the file can overflow what is computed from it.
int DruckIniReadRange(const QString& section, const QString& key, int defaultValue, int low, int high)
{
    const int value = DruckIniReadInteger(section, key, defaultValue);
    return value >= low && value <= high ? value : defaultValue;
}

constexpr int MaxWindowExtent = 100000;
constexpr int MaxPaperExtent = 32767; // tenths of millimetres, as the printer takes them
constexpr int MaxPrinterShift = 10000;

TModalRunner& Runner()
{
    static TModalRunner runner;
    return runner;
}

std::unique_ptr<TFormStdDruck>& Preview()
{
    static std::unique_ptr<TFormStdDruck> preview;
    return preview;
}

constexpr TColor clSilver = 0xC0C0C0;

double ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

} // namespace

TModalRunner SetModalRunner(TModalRunner runner)
{
    TModalRunner previous = Runner();
    Runner() = std::move(runner);
    return previous;
}

int RunModal(QDialog& dialog)
{
    if (Runner())
        return Runner()(dialog);
    return dialog.exec();
}

bool& EditableFieldsFlag()
{
    static bool flag = false;
    return flag;
}

TFormStdDruck* CurrentPreview()
{
    return Preview().get();
}

int PreviewFontScale()
{
    TFormStdDruck* preview = CurrentPreview();
    return preview ? preview->FontFactor : 100;
}

QString PreviewUserFont()
{
    TFormStdDruck* preview = CurrentPreview();
    return preview ? preview->UserFont : QStringLiteral("Arial");
}

TFormStdDruck* PreviewCreate(const QString& description)
{
    if (EngineSettings().ProgramFolder.isEmpty())
        FormStdDruckBase().ApplyDefaults();
    Preview() = std::make_unique<TFormStdDruck>();
    TFormStdDruck* preview = Preview().get();
    preview->Description = description;
    preview->PreviewLoadForm(QString());
    for (TEditInfo& info : FormFieldTable())
        info.Name.clear();
    return preview;
}

void PreviewFree()
{
    Preview().reset();
}

bool EnsurePrinterReady()
{
    // Without a CUPS printer the print dialog still offers a PDF file in its place.
    return true;
}

/// The paint box of the preview: paints through the window and pans with the mouse.
class TPreviewPaintBox : public QWidget {
public:
    TPreviewPaintBox(TFormStdDruck* form, QWidget* parent)
        : QWidget(parent)
        , FForm(form)
    {
        setObjectName(QStringLiteral("PaintBox1"));
        setContextMenuPolicy(Qt::CustomContextMenu);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        FForm->ScreenPaint(painter);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        if (FForm->DesignModeOn()) {
            FForm->DesignMouseDown(event->position().toPoint());
            return;
        }
        FForm->PaintBoxMouseDown(event->globalPosition().toPoint());
        FForm->ImageExportPanel().PickCorner(event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (FForm->DesignModeOn())
            FForm->DesignMouseMove(event->position().toPoint());
        else
            FForm->PaintBoxMouseMove(event->globalPosition().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (FForm->DesignModeOn())
            FForm->DesignMouseUp();
        else
            FForm->PaintBoxMouseUp();
    }

private:
    TFormStdDruck* FForm;
};

// --- creation ---------------------------------------------------------------------------------------

TFormStdDruck::TFormStdDruck(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormStdDruck"));
    // Before the first text is read (the printer's name below): a text read earlier would be an
    // error text, and that would be stored in Druck.ini as the printer's name.
    ExtractTextDatabase();
    FFieldEditors = std::make_unique<TFieldEditors>(*this);
    FFormLayer = std::make_unique<TFormLayer>();
    PdfLoad();
    setWindowTitle(QStringLiteral("Druckvorschau"));
    setSizeGripEnabled(true);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildMenus();
    BuildToolBars();
    SetWordGroupVisible(false);

    auto* bars = new QHBoxLayout;
    bars->setContentsMargins(0, 0, 0, 0);
    bars->addWidget(mainMenuBarManagerBar2, 1);
    bars->addWidget(mainMenuBarManagerBar3, 0, Qt::AlignRight);
    layout->addLayout(bars);

    PanelExportImage = new QWidget(this);
    PanelExportImage->setObjectName(QStringLiteral("PanelExportImage"));
    auto* exportLayout = new QHBoxLayout(PanelExportImage);
    auto makeToggle = [&](const char* name, bool checked) {
        auto* button = new QToolButton(PanelExportImage);
        button->setObjectName(QLatin1String(name));
        button->setCheckable(true);
        button->setChecked(checked);
        exportLayout->addWidget(button);
        return button;
    };
    SBtnEditModus = makeToggle("SBtnEditModus", false);
    SBtnEditModus->setEnabled(false);
    connect(SBtnEditModus, &QToolButton::clicked, this, [this] { SBtnEditModusClick(true); });
    SBtnDesignMode = makeToggle("SBtnDesignMode", false);
    SBtnDesignMode->setEnabled(false);
    connect(SBtnDesignMode, &QToolButton::clicked, this, [this] { SBtnDesignModeClick(); });
    SBtnHintergrund = makeToggle("SBtnHintergrund", true);
    SBtnText = makeToggle("SBtnText", true);
    // The layer toggles keep their state for the menus but are never shown.
    SBtnHintergrund->hide();
    SBtnText->hide();
    for (QToolButton* button : {SBtnEditModus, SBtnDesignMode})
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    PanelExportImage->hide();
    layout->addWidget(PanelExportImage);
    pnlSchriftFormat = new TRichTextToolBar(*this);
    layout->addWidget(pnlSchriftFormat);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    PanelZeichenBereich = new QWidget;
    PanelZeichenBereich->setObjectName(QStringLiteral("PanelZeichenBereich"));
    PaintBox1 = new TPreviewPaintBox(this, PanelZeichenBereich);
    ScrollBox1->setWidget(PanelZeichenBereich);
    layout->addWidget(ScrollBox1, 1);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    StatusPanel1 = new QLabel(status);
    StatusPanel1->setObjectName(QStringLiteral("StatusBar1_0"));
    StatusPanel1->setMinimumWidth(200);
    StatusPanel2 = new QLabel(status);
    StatusPanel2->setObjectName(QStringLiteral("StatusBar1_1"));
    StatusPanel2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    status->addWidget(StatusPanel1);
    status->addWidget(StatusPanel2, 1);
    StatusBar1 = status;
    FFormEditPanel = new TFormEditPanel(*this, *FFormLayer);
    layout->addWidget(FFormEditPanel);
    layout->addWidget(status);

    PopupMenuDruckvorschau = new QMenu(this);
    PopupMenuDruckvorschau->setObjectName(QStringLiteral("PopupMenuDruckvorschau"));
    PopupMenuDruckvorschau->addAction(QStringLiteral("Ausdruck starten"), this, [this] { DruckerAusgabe(); });
    PopupMenuDruckvorschau->addAction(QStringLiteral("Vorschau beenden"), this, [this] { SBtnEnde->click(); });
    QAction* formAction = PopupMenuDruckvorschau->addAction(QStringLiteral("Formular anzeigen"));
    formAction->setCheckable(true);
    connect(formAction, &QAction::triggered, this, [this] {
        SBtnHintergrund->toggle();
        PaintBox1->update();
    });
    QAction* textAction = PopupMenuDruckvorschau->addAction(QStringLiteral("Text anzeigen"));
    textAction->setCheckable(true);
    connect(textAction, &QAction::triggered, this, [this] {
        SBtnText->toggle();
        PaintBox1->update();
    });
    QAction* editAction = PopupMenuDruckvorschau->addAction(QStringLiteral("Text bearbeiten"));
    editAction->setCheckable(true);
    connect(editAction, &QAction::triggered, this, [this] {
        if (SBtnEditModus->isEnabled())
            SBtnEditModus->click();
    });
    PopupMenuDruckvorschau->addAction(QStringLiteral("Druck einrichten ..."), this, [this] { PreviewShowSetup(0); });
    PopupMenuDruckvorschau->addAction(QStringLiteral("Seitenbreite"), this, [this] { NeuSkalierung(SBtnSeitenBreite); });
    PopupMenuDruckvorschau->addAction(QStringLiteral("Ganze Seite"), this, [this] { NeuSkalierung(SBtnGanzeSeite); });
    PopupMenuDruckvorschau->addAction(QStringLiteral("Anzeige vergrößern"), this, [this] { NeuSkalierung(SBtnZoomPlus); });
    PopupMenuDruckvorschau->addAction(QStringLiteral("Anzeige verkleinern"), this, [this] { NeuSkalierung(SBtnZoomMinus); });
    // F9 toggles edit mode as the edit button's hint says; like the menu item it does so only on a
    // page with editable fields.
    auto* editKey = new QAction(this);
    editKey->setObjectName(QStringLiteral("MPAnderungsmodus"));
    editKey->setShortcut(Qt::Key_F9);
    editKey->setShortcutContext(Qt::WindowShortcut);
    connect(editKey, &QAction::triggered, this, [this] {
        if (SBtnEditModus->isEnabled() && !DesignModeOn())
            SBtnEditModus->click();
    });
    addAction(editKey);
    connect(PopupMenuDruckvorschau, &QMenu::aboutToShow, this, [this, formAction, textAction, editAction] {
        editAction->setEnabled(SBtnEditModus->isEnabled());
        editAction->setChecked(SBtnEditModus->isChecked());
        formAction->setChecked(SBtnHintergrund->isChecked());
        textAction->setChecked(SBtnText->isChecked());
    });
    connect(PaintBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenuDruckvorschau->popup(PaintBox1->mapToGlobal(at)); });

    // Popup menus of the field editors; their captions are not translated.
    auto fieldMenu = [this](const char* name, bool running, bool restore) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QLatin1String(name));
        if (running)
            menu->addAction(QStringLiteral("fortlaufende Änderung durchführen"), this,
                            [this] { FFieldEditors->EditFieldContinuously(); });
        if (restore)
            menu->addAction(QStringLiteral("ursprünglichen Text wiederherstellen"), this,
                            [this] { FFieldEditors->RestoreFieldText(); });
        return menu;
    };
    PopupMenuEdtLfd = fieldMenu("PopupMenuEdtLfd", true, true);
    PopupMenuLfdChange = fieldMenu("PopupMenuLfdChange", true, false);
    PopupMenuEdits = fieldMenu("PopupMenuEdits", false, true);

    // Window placement from Druck.ini.
    const QString section = QStringLiteral("Druckvorschau");
    setGeometry(DruckIniReadRange(section, QStringLiteral("Left"), 20, -MaxWindowExtent, MaxWindowExtent),
                DruckIniReadRange(section, QStringLiteral("Top"), 20, -MaxWindowExtent, MaxWindowExtent),
                DruckIniReadRange(section, QStringLiteral("Width"), 760, 1, MaxWindowExtent),
                DruckIniReadRange(section, QStringLiteral("Height"), 560, 1, MaxWindowExtent));
    if (DruckIniReadString(section, QStringLiteral("State"), QString()) == QLatin1String("wsMaximized"))
        setWindowState(Qt::WindowMaximized);
    MPEditForm->setVisible(DruckIniReadBool(section, QStringLiteral("EditForm"), false));

    IPrintDevice& device = PrintDevice();
    if (!device.Printers().isEmpty()) {
        PrinterIndex = device.PrinterIndex();
        PrinterName = PreviewPrinterName(PrinterIndex);
    }
    SetPrinterPaperA4();
    MemoFontSize = DruckIniReadRange(section, QStringLiteral("MemoFontSize"), 42, 1, 1000);
    PaintingAllowed = true;

    PreviewTranslate();
    // The export panel's captions come from the text database written just before.
    FImageExportPanel = new TImageExportPanel(*this);
    ExtractWordInfoDocument();
    PreviewUpdateStatus();

    // Keys of the whole window reach the window first.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

TFormStdDruck::~TFormStdDruck()
{
    // The tool bar follows the application's focus changes; it goes first, so that none of them
    // reaches it while the window is half destroyed.
    delete pnlSchriftFormat;
    pnlSchriftFormat = nullptr;
    PdfUnload();
    // The text database is released between jobs; the next preview writes it afresh.
    FreeDVTextInstance();
}

QToolButton* TFormStdDruck::AddButton(QToolBar* bar, const QString& name, const std::function<void()>& handler)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    FToolActions.insert(button, bar->addWidget(button));
    connect(button, &QToolButton::clicked, this, handler);
    return button;
}

void TFormStdDruck::BuildMenus()
{
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("mainMenuBarManagerBar1"));
    mainMenuBarManagerBar1 = menuBar;
    layout()->setMenuBar(menuBar);
    auto menu = [&](const char* name) {
        QMenu* m = menuBar->addMenu(QString());
        m->setObjectName(QLatin1String(name));
        return m;
    };
    auto action = [&](QMenu* m, const char* name, QKeySequence key, const std::function<void()>& handler) {
        QAction* a = m->addAction(QString());
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, handler);
        addAction(a);
        return a;
    };
    dxDatei = menu("dxDatei");
    dxDatei->menuAction()->setVisible(false);
    MPSaveDV = action(dxDatei, "MPSaveDV", {}, [] {});
    MPSaveDV->setVisible(false);

    dxDrucken = menu("dxDrucken");
    MPStarten = action(dxDrucken, "MPStarten", Qt::Key_F10, [this] { DruckerAusgabe(); });
    MPBeenden = action(dxDrucken, "MPBeenden", Qt::Key_F3, [this] { SBtnEnde->click(); });
    MPDruckerEinrichten = action(dxDrucken, "MPDruckerEinrichten", Qt::Key_F11, [this] { DruckerEinrichten(MPDruckerEinrichten); });

    dxBearbeiten = menu("dxBearbeiten");
    MPEditForm = action(dxBearbeiten, "MPEditForm", Qt::Key_F12, [this] { FFormEditPanel->MPEditFormClick(); });
    MPExportImage = action(dxBearbeiten, "MPExportImage", {}, [this] { FImageExportPanel->MPExportImageClick(); });

    dxEinstellungen = menu("dxEinstellungen");
    MPGanzeSeite = action(dxEinstellungen, "MPGanzeSeite", Qt::Key_F5, [this] { NeuSkalierung(MPGanzeSeite); });
    MPSeitenbreite = action(dxEinstellungen, "MPSeitenbreite", Qt::Key_F6, [this] { NeuSkalierung(MPSeitenbreite); });
    MPZoomPlus = action(dxEinstellungen, "MPZoomPlus", Qt::Key_F7, [this] { NeuSkalierung(MPZoomPlus); });
    MPZoomMinus = action(dxEinstellungen, "MPZoomMinus", Qt::Key_F8, [this] { NeuSkalierung(MPZoomMinus); });
    dxEinstellungen->addSeparator();
    MPDrucker = action(dxEinstellungen, "MPDrucker", {}, [this] { DruckerEinrichten(MPDrucker); });
    MPPapiertyp = action(dxEinstellungen, "MPPapiertyp", {}, [this] { DruckerEinrichten(MPPapiertyp); });
    MPPositionierung = action(dxEinstellungen, "MPPositionierung", {}, [this] { DruckerEinrichten(MPPositionierung); });
    MPFarben = action(dxEinstellungen, "MPFarben", {}, [this] { DruckerEinrichten(MPFarben); });
    MPZeichensatz = action(dxEinstellungen, "MPZeichensatz", {}, [this] { DruckerEinrichten(MPZeichensatz); });

    dxFenster = menu("dxFenster");
    MPToolbar = action(dxFenster, "MPToolbar", {}, [this] { mainMenuBarManagerBar2->setVisible(MPToolbar->isChecked()); });
    MPToolbar->setCheckable(true);
    MPToolbar->setChecked(true);
    MPStatusbar = action(dxFenster, "MPStatusbar", {}, [this] { StatusBar1->setVisible(MPStatusbar->isChecked()); });
    MPStatusbar->setCheckable(true);
    MPStatusbar->setChecked(true);
    connect(dxFenster, &QMenu::aboutToShow, this, [this] {
        MPToolbar->setChecked(!mainMenuBarManagerBar2->isHidden());
        MPStatusbar->setChecked(!StatusBar1->isHidden());
    });

    dxHelp = menu("dxHelp");
    MPHilfe = action(dxHelp, "MPHilfe", Qt::Key_F1, [] {});
}

void TFormStdDruck::BuildToolBars()
{
    mainMenuBarManagerBar2 = new QToolBar(this);
    mainMenuBarManagerBar2->setObjectName(QStringLiteral("mainMenuBarManagerBar2"));
    mainMenuBarManagerBar2->setIconSize(QSize(20, 20));
    QToolBar* bar = mainMenuBarManagerBar2;
    SBtnGanzeSeite = AddButton(bar, QStringLiteral("SBtnGanzeSeite"), [this] { NeuSkalierung(SBtnGanzeSeite); });
    SBtnSeitenBreite = AddButton(bar, QStringLiteral("SBtnSeitenBreite"), [this] { NeuSkalierung(SBtnSeitenBreite); });
    SBtnZoomPlus = AddButton(bar, QStringLiteral("SBtnZoomPlus"), [this] { NeuSkalierung(SBtnZoomPlus); });
    SBtnZoomMinus = AddButton(bar, QStringLiteral("SBtnZoomMinus"), [this] { NeuSkalierung(SBtnZoomMinus); });
    bar->addSeparator();
    SBtnDruckerEinrichten = AddButton(bar, QStringLiteral("SBtnDruckerEinrichten"), [this] { DruckerEinrichten(SBtnDruckerEinrichten); });
    SBtnPapierEinrichten = AddButton(bar, QStringLiteral("SBtnPapierEinrichten"), [this] { DruckerEinrichten(SBtnPapierEinrichten); });
    SBtnPositionierung = AddButton(bar, QStringLiteral("SBtnPositionierung"), [this] { DruckerEinrichten(SBtnPositionierung); });
    SBtnFarbenEinrichten = AddButton(bar, QStringLiteral("SBtnFarbenEinrichten"), [this] { DruckerEinrichten(SBtnFarbenEinrichten); });
    SBtnFontsEinrichten = AddButton(bar, QStringLiteral("SBtnFontsEinrichten"), [this] { DruckerEinrichten(SBtnFontsEinrichten); });
    const struct {
        QToolButton* Button;
        TPrintIcon Icon;
    } icons[] = {{SBtnGanzeSeite, TPrintIcon::WholePage}, {SBtnSeitenBreite, TPrintIcon::PageWidth},
                 {SBtnZoomPlus, TPrintIcon::ZoomIn},       {SBtnZoomMinus, TPrintIcon::ZoomOut},
                 {SBtnDruckerEinrichten, TPrintIcon::Printer}, {SBtnPapierEinrichten, TPrintIcon::Paper},
                 {SBtnPositionierung, TPrintIcon::Position},   {SBtnFarbenEinrichten, TPrintIcon::Colors},
                 {SBtnFontsEinrichten, TPrintIcon::Fonts}};
    for (const auto& i : icons)
        i.Button->setIcon(PrintIcon(i.Icon));

    // The page navigation is one group that is shown only for more than one page.
    FNavigationSeparator = bar->addSeparator();
    FNavigation = new QWidget(bar);
    FNavigation->setObjectName(QStringLiteral("PanelNavigation"));
    auto* nav = new QHBoxLayout(FNavigation);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(2);
    auto navButton = [&](const char* name, TPrintIcon icon, const std::function<void()>& handler) {
        auto* button = new QToolButton(FNavigation);
        button->setObjectName(QLatin1String(name));
        button->setAutoRaise(true);
        button->setIcon(PrintIcon(icon));
        button->setIconSize(QSize(20, 20));
        connect(button, &QToolButton::clicked, this, handler);
        return button;
    };
    SBtnSeiteAnfang = navButton("SBtnSeiteAnfang", TPrintIcon::First, [this] { SBtnSeiteSkipClick(SBtnSeiteAnfang); });
    SBtnSeiteVorher = navButton("SBtnSeiteVorher", TPrintIcon::Prior, [this] { SBtnSeiteSkipClick(SBtnSeiteVorher); });
    EditSeite = new QLineEdit(FNavigation);
    EditSeite->setObjectName(QStringLiteral("EditSeite"));
    EditSeite->setValidator(new QIntValidator(0, 99999, EditSeite));
    EditSeite->setFixedWidth(44);
    EditSeite->setAlignment(Qt::AlignRight);
    connect(EditSeite, &QLineEdit::returnPressed, this, [this] { PreviewGotoPage(); });
    SBtnSeiteNachher = navButton("SBtnSeiteNachher", TPrintIcon::Next, [this] { SBtnSeiteSkipClick(SBtnSeiteNachher); });
    SBtnSeiteEnde = navButton("SBtnSeiteEnde", TPrintIcon::Last, [this] { SBtnSeiteSkipClick(SBtnSeiteEnde); });
    LabelAnzSeiten = new QLabel(FNavigation);
    LabelAnzSeiten->setObjectName(QStringLiteral("LabelAnzSeiten"));
    LabelAnzSeiten->setContentsMargins(6, 0, 6, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{SBtnSeiteAnfang, SBtnSeiteVorher, EditSeite, SBtnSeiteNachher,
                                                      SBtnSeiteEnde, LabelAnzSeiten})
        nav->addWidget(w);
    FNavigationAction = bar->addWidget(FNavigation);

    mainMenuBarManagerBar3 = new QToolBar(this);
    mainMenuBarManagerBar3->setObjectName(QStringLiteral("mainMenuBarManagerBar3"));
    mainMenuBarManagerBar3->setIconSize(QSize(20, 20));
    bar = mainMenuBarManagerBar3;
    SBtnWordInfo = AddButton(bar, QStringLiteral("SBtnWordInfo"), [this] { ShowWordInfo(this); });
    SBtnWordExport = AddButton(bar, QStringLiteral("SBtnWordExport"), [this] { ExportToWord(this, Description); });
    FBtnPDF = AddButton(bar, QStringLiteral("FBtnPDF"), [this] { PdfCommand(*this); });
    FBtnEMail = AddButton(bar, QStringLiteral("FBtnEMail"), [this] { EMailCommand(*this); });
    SetToolVisible(FBtnPDF, false);
    SetToolVisible(FBtnEMail, false);
    SBtnHilfe = AddButton(bar, QStringLiteral("SBtnHilfe"), [] {});
    SetToolVisible(SBtnHilfe, false); // the preview has no help file here
    SBtnStartDruck = AddButton(bar, QStringLiteral("SBtnStartDruck"), [this] { DruckerAusgabe(); });
    SBtnEnde = AddButton(bar, QStringLiteral("SBtnEnde"), [this] { SBtnEndeClick(); });
    SBtnStartDruck->setIcon(PrintIcon(TPrintIcon::Printer));
    SBtnEnde->setIcon(PrintIcon(TPrintIcon::Close));
    SBtnStartDruck->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SBtnEnde->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SBtnWordInfo->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SBtnWordExport->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void TFormStdDruck::SetToolVisible(QWidget* widget, bool visible)
{
    if (QAction* action = FToolActions.value(widget))
        action->setVisible(visible);
}

bool TFormStdDruck::NavigationShown() const
{
    return FNavigationAction->isVisible();
}

void TFormStdDruck::PreviewTranslate()
{
    auto caption = [](QMenu* m, int n) { m->setTitle(DVString(n)); };
    auto text = [](QAction* a, int n) { a->setText(DVString(n)); };
    caption(dxDatei, 13);
    text(MPSaveDV, 14);
    caption(dxDrucken, 15);
    text(MPStarten, 16);
    text(MPBeenden, 17);
    text(MPDruckerEinrichten, 18);
    caption(dxBearbeiten, 19);
    text(MPEditForm, 20);
    text(MPExportImage, 30);
    caption(dxEinstellungen, 31);
    caption(dxFenster, 32);
    text(MPHilfe, 33);
    caption(dxHelp, 33);
    text(MPGanzeSeite, 34);
    text(MPSeitenbreite, 35);
    text(MPZoomPlus, 36);
    text(MPZoomMinus, 37);
    text(MPDrucker, 11);
    text(MPPapiertyp, 41);
    text(MPPositionierung, 42);
    text(MPFarben, 43);
    text(MPZeichensatz, 44);
    text(MPToolbar, 46);
    text(MPStatusbar, 47);
    SBtnWordExport->setText(DVString(87));
    SBtnWordInfo->setText(DVString(88));
    SBtnStartDruck->setText(DVString(15));
    SBtnEnde->setText(DVString(17).remove(QLatin1Char('&')));
    // Icon buttons: the caption of their menu entry serves screen readers and tests.
    // Tool buttons without a caption of their own show the caption of their menu entry.
    SBtnGanzeSeite->setText(DVString(34).remove(QLatin1Char('&')));
    SBtnSeitenBreite->setText(DVString(35).remove(QLatin1Char('&')));
    SBtnZoomPlus->setText(DVString(36));
    SBtnZoomMinus->setText(DVString(37));
    SBtnDruckerEinrichten->setText(DVString(11));
    SBtnPapierEinrichten->setText(DVString(41));
    SBtnPositionierung->setText(DVString(42));
    SBtnFarbenEinrichten->setText(DVString(43));
    SBtnFontsEinrichten->setText(DVString(44));

    auto hint = [](QObject* o, int n) {
        if (auto* a = qobject_cast<QAction*>(o))
            a->setToolTip(DVString(n));
        else if (auto* w = qobject_cast<QWidget*>(o))
            w->setToolTip(DVString(n));
    };
    hint(MPStarten, 48);
    hint(MPBeenden, 49);
    hint(MPDruckerEinrichten, 18);
    hint(MPGanzeSeite, 51);
    hint(SBtnGanzeSeite, 51);
    hint(MPSeitenbreite, 52);
    hint(SBtnSeitenBreite, 52);
    hint(MPZoomPlus, 53);
    hint(SBtnZoomPlus, 53);
    hint(MPZoomMinus, 54);
    hint(SBtnZoomMinus, 54);
    hint(MPPapiertyp, 57);
    hint(SBtnPapierEinrichten, 57);
    hint(MPPositionierung, 58);
    hint(SBtnPositionierung, 58);
    hint(MPFarben, 59);
    hint(SBtnFarbenEinrichten, 59);
    hint(SBtnFontsEinrichten, 60);
    hint(SBtnDruckerEinrichten, 61);
    hint(SBtnSeiteAnfang, 62);
    hint(SBtnSeiteVorher, 63);
    hint(SBtnSeiteNachher, 64);
    hint(SBtnSeiteEnde, 65);
    hint(SBtnWordExport, 89);
    hint(SBtnWordInfo, 90);
    hint(SBtnEnde, 91);
    hint(SBtnStartDruck, 48);
    hint(SBtnEditModus, 92);
    // The mode buttons carry their names as captions (the edit button without its key).
    SBtnEditModus->setText(DVString(92).remove(QStringLiteral(" F9")).trimmed());
    SBtnDesignMode->setText(DVString(93));
    hint(SBtnDesignMode, 93);
    hint(SBtnHilfe, 94);
}

// --- settings ---------------------------------------------------------------------------------------

QString TFormStdDruck::SectionName() const
{
    return Description.left(6) == QLatin1String("Liste ") ? Description : QStringLiteral("Formular ") + Description;
}

void TFormStdDruck::PreviewLoadForm(const QString& fileName)
{
    if (!FFormLayer->Load(fileName))
        ShowWarningText(QStringLiteral("Das Formular ") + fileName + QStringLiteral(" kann nicht gelesen werden."));
    setWindowTitle(DVString(9) + QStringLiteral(": ") + Description);
    PreviewLoadSettings();
    CurrentPage = 1;
    PageCount = 1;
    SubPages = 1;
    SubPageDistance = 0;
    NeuSkalierung(SBtnSeitenBreite);
}

void TFormStdDruck::PreviewLoadSettings()
{
    const QString section = SectionName();
    const QString defaultPrinter = DVString(102);
    SBtnHintergrund->setChecked(DruckIniReadBool(section, QStringLiteral("ShowFormular"), true));
    SBtnText->setChecked(true);
    PrinterXOffset = DruckIniReadRange(section, QStringLiteral("PrinterXOffset"), 0, -MaxPrinterShift, MaxPrinterShift);
    PrinterYOffset = DruckIniReadRange(section, QStringLiteral("PrinterYOffset"), 0, -MaxPrinterShift, MaxPrinterShift);
    const QString printer = DruckIniReadString(section, QStringLiteral("PrinterName"), defaultPrinter);

    IPrintDevice& device = PrintDevice();
    const QStringList printers = device.Printers();
    if (printer == defaultPrinter) {
        PrinterIndex = -1;
    } else {
        PrinterIndex = int(printers.indexOf(printer));
        if (PrinterIndex < 0)
            DruckIniWriteString(section, QStringLiteral("PrinterName"), defaultPrinter);
    }
    SelectPrinterByIndex(PrinterIndex);
    PrinterName = PreviewPrinterName(PrinterIndex);

    FontFactor = DruckIniReadRange(section, QStringLiteral("FontFaktor"), 100, 1, 1000);
    if (!printers.isEmpty()) {
        const QString name = device.CurrentPrinterName();
        PrinterXCorrection = DruckIniReadRange(QStringLiteral("PrinterXKorrektur"), name, 0, -MaxPrinterShift, MaxPrinterShift);
        PrinterYCorrection = DruckIniReadRange(QStringLiteral("PrinterYKorrektur"), name, 0, -MaxPrinterShift, MaxPrinterShift);
    }
    UserFont = DruckIniReadString(section, QStringLiteral("FontName"), QStringLiteral("Arial"));
    PaperColor = TColor(DruckIniReadRange(section, QStringLiteral("ColorPaper"), 15793151, 0, 0xFFFFFF));
    FormColor = TColor(DruckIniReadRange(section, QStringLiteral("ColorFormular"), 0x800000, 0, 0xFFFFFF));
    TextColor = TColor(DruckIniReadRange(section, QStringLiteral("ColorText"), 0, 0, 0xFFFFFF));
    if (PaperColor == 0 && FormColor == 0 && TextColor == 0) {
        PaperColor = 0xF0FBFF;
        FormColor = 0x800000;
    }
    PaperType = DruckIniReadRange(section, QStringLiteral("PapierTyp"), 9, 0, MaxPaperExtent);
    PaperWidth = DruckIniReadRange(section, QStringLiteral("PapierBreite"), 2100, 0, MaxPaperExtent);
    const int defaultHeight = PaperLengthForForm(section);
    PaperHeight = DruckIniReadRange(section, QStringLiteral("PapierHoehe"), defaultHeight, 0, MaxPaperExtent);
    if (PaperWidth <= 0)
        PaperWidth = 2100;
    if (PaperHeight <= 0)
        PaperHeight = defaultHeight;
    PreviewApplyPaper();
    PreviewUpdateStatus();
}

void TFormStdDruck::PreviewSaveSettings()
{
    const QString section = SectionName();
    const QString defaultPrinter = DVString(102);
    DruckIniWriteBool(section, QStringLiteral("ShowFormular"), SBtnHintergrund->isChecked());
    DruckIniWriteInteger(section, QStringLiteral("PrinterXOffset"), PrinterXOffset);
    DruckIniWriteInteger(section, QStringLiteral("PrinterYOffset"), PrinterYOffset);
    const QStringList printers = PrintDevice().Printers();
    const int index = PrintDevice().PrinterIndex();
    DruckIniWriteString(section, QStringLiteral("PrinterName"),
                        PrinterName == defaultPrinter || index < 0 || index >= printers.size() ? defaultPrinter
                                                                                               : printers.at(index));
    DruckIniWriteString(section, QStringLiteral("FontName"), UserFont);
    DruckIniWriteInteger(section, QStringLiteral("FontFaktor"), FontFactor);
    DruckIniWriteInteger(section, QStringLiteral("ColorPaper"), int(PaperColor));
    DruckIniWriteInteger(section, QStringLiteral("ColorFormular"), int(FormColor));
    DruckIniWriteInteger(section, QStringLiteral("ColorText"), int(TextColor));
    DruckIniWriteInteger(section, QStringLiteral("PapierTyp"), PaperType);
    DruckIniWriteInteger(section, QStringLiteral("PapierBreite"), PaperWidth);
    DruckIniWriteInteger(section, QStringLiteral("PapierHoehe"), PaperHeight);
}

void TFormStdDruck::PreviewSaveWindow()
{
    const QString section = QStringLiteral("Druckvorschau");
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    DruckIniWriteInteger(section, QStringLiteral("Left"), r.left());
    DruckIniWriteInteger(section, QStringLiteral("Top"), r.top());
    DruckIniWriteInteger(section, QStringLiteral("Width"), r.width());
    DruckIniWriteInteger(section, QStringLiteral("Height"), r.height());
    DruckIniWriteString(section, QStringLiteral("State"),
                        isMaximized() ? QStringLiteral("wsMaximized") : QStringLiteral("wsNormal"));
    DruckIniWriteInteger(section, QStringLiteral("MemoFontSize"), MemoFontSize);
    PreviewSaveSettings();
}

QString TFormStdDruck::PreviewPrinterName(int index) const
{
    if (index < 0)
        return DVString(102);
    const QStringList printers = PrintDevice().Printers();
    return index < printers.size() ? printers.at(index) : QString();
}

void TFormStdDruck::PreviewApplyPaper()
{
    // Values the printer cannot hold (a damaged Druck.ini) are not passed on.
    auto fits = [](int v) { return v >= -32768 && v <= 32767; };
    if (!fits(PaperType) || !fits(PaperWidth) || !fits(PaperHeight)) {
        environment::Log().Write(1, environment::lkError,
                                 QStringLiteral("Druckvorschau: Papierwerte außerhalb des Bereichs (%1, %2, %3)")
                                     .arg(PaperType)
                                     .arg(PaperWidth)
                                     .arg(PaperHeight));
        return;
    }
    TPaperSettings paper;
    paper.PaperType = PaperType;
    paper.Width = PaperWidth;
    paper.Height = PaperHeight;
    paper.Bin = Bin;
    PrintDevice().ApplyPaper(paper);
}

void TFormStdDruck::PreviewUpdateStatus()
{
    StatusPanel2->setText(DVString(11) + QStringLiteral(": ") + PrinterName + QStringLiteral(" | ") + DVString(12)
                          + QStringLiteral(": ") + UserFont + QStringLiteral("    "));
}

void TFormStdDruck::NeuerFont()
{
    QFont f = PaintBox1->font();
    f.setFamily(PrintFontFamily(UserFont));
    PaintBox1->setFont(f);
    PreviewUpdateStatus();
    if (PaintingAllowed)
        PaintBox1->update();
}

QString TFormStdDruck::PreviewFieldText(const QString& name) const
{
    for (const TEditInfo& info : FormFieldTable())
        if (!info.Name.isEmpty() && info.Name.compare(name, Qt::CaseInsensitive) == 0)
            return info.Text;
    return {};
}

void TFormStdDruck::PreviewShowSetup(int page)
{
    TDlgDruckEinrichten dialog(this, page);
    RunModal(dialog);
}

void TFormStdDruck::DruckerEinrichten(QObject* sender)
{
    LeaveEditMode();
    int page = 0;
    if (sender == SBtnPapierEinrichten || sender == MPPapiertyp)
        page = 1;
    else if (sender == SBtnPositionierung || sender == MPPositionierung)
        page = 2;
    else if (sender == SBtnFarbenEinrichten || sender == MPFarben)
        page = 3;
    else if (sender == SBtnFontsEinrichten || sender == MPZeichensatz)
        page = 4;
    PreviewShowSetup(page);
}

// --- showing, zoom and pages -------------------------------------------------------------------------

int TFormStdDruck::PageToScreenX(int x) const
{
    return int(environment::Round(double(x) / Zoom * 1000)) + MarginX;
}

int TFormStdDruck::PageToScreenY(int y) const
{
    return int(environment::Round(double(y) / Zoom * 1000)) + MarginY;
}

int TFormStdDruck::PageToScreenLength(int d) const
{
    return int(environment::Round(double(d) / Zoom * 1000));
}

bool TFormStdDruck::FormLayerShown() const
{
    return SBtnHintergrund->isChecked();
}

bool TFormStdDruck::TextLayerShown() const
{
    return SBtnText->isChecked();
}

void TFormStdDruck::SetScrollRanges()
{
    FVerticalRange = int(std::trunc(double(PaperHeight) * 1000 / Zoom)) + 2 * MarginY;
    FHorizontalRange = int(std::trunc(double(PaperWidth) * 1000 / Zoom)) + 2 * MarginX;
    PanelZeichenBereich->resize(FHorizontalRange, FVerticalRange);
    PaintBox1->setGeometry(0, 0, FHorizontalRange, FVerticalRange);
}

int TFormStdDruck::VerticalPosition() const
{
    return ScrollBox1->verticalScrollBar()->value();
}

int TFormStdDruck::HorizontalPosition() const
{
    return ScrollBox1->horizontalScrollBar()->value();
}

void TFormStdDruck::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFormStdDruck::FormShow()
{
    dxDatei->menuAction()->setVisible(false);
    Zoom = int(std::trunc(254000.0 / ScreenDpi()));
    SetScrollRanges();
    ScrollBox1->verticalScrollBar()->setValue(0);
    ScrollBox1->horizontalScrollBar()->setValue(0);
    const bool navigation = PageCount >= 2;
    FNavigationAction->setVisible(navigation);
    FNavigationSeparator->setVisible(navigation);
    if (navigation) {
        EditSeite->setText(QString::number(CurrentPage));
        UpdatePageLabel();
    }
    FFieldEditors->FreeFieldEditors();
    SBtnEditModus->setChecked(false);
    SBtnDesignMode->setChecked(false);
    SBtnEditModus->setEnabled(EditableFieldsFlag());
    SBtnDesignMode->setEnabled(bool(PagePainter));
    PaintBox1->update();
}

void TFormStdDruck::UpdatePageLabel()
{
    LabelAnzSeiten->setText(DVString(10) + QLatin1Char(' ') + QString::number(PageCount) + QLatin1Char(' ') + DVString(215));
}

void TFormStdDruck::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormHide();
}

void TFormStdDruck::FormHide()
{
    if (EditModeOn()) {
        SBtnEditModus->setChecked(false);
        SBtnEditModusClick(true);
    }
    PreviewSaveWindow();
}

void TFormStdDruck::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
}

void TFormStdDruck::NeuSkalierung(QObject* sender)
{
    LeaveEditMode();
    EndDesignModeWithField();
    const int areaHeight = ScrollBox1->viewport()->height() > 0 ? ScrollBox1->height() : height();
    const int areaWidth = ScrollBox1->width() > 0 ? ScrollBox1->width() : width();
    bool zoomed = true;
    if (sender == SBtnGanzeSeite || sender == MPGanzeSeite) {
        Zoom = std::max(int(std::trunc(double(PaperHeight) * 1000 / std::max(1, areaHeight - 2 * MarginY))),
                        int(std::trunc(double(PaperWidth) * 1000 / std::max(1, areaWidth - 2 * MarginX))));
    } else if (sender == SBtnSeitenBreite || sender == MPSeitenbreite) {
        Zoom = int(std::trunc(double(PaperWidth) * 1000 / std::max(1, areaWidth - 2 * MarginX - 18)));
    } else if (sender == SBtnZoomPlus || sender == MPZoomPlus) {
        Zoom = std::max(500, int(environment::Round(Zoom / 1.2)));
    } else if (sender == SBtnZoomMinus || sender == MPZoomMinus) {
        Zoom = std::min(12000, int(environment::Round(Zoom * 1.2)));
    } else {
        zoomed = false;
    }
    if (zoomed)
        SetScrollRanges();
    if (PaintingAllowed)
        PaintBox1->update();
}

void TFormStdDruck::SBtnSeiteSkipClick(QObject* sender)
{
    int target = 0;
    if (sender == SBtnSeiteAnfang)
        target = 1;
    else if (sender == SBtnSeiteEnde)
        target = PageCount;
    else if (sender == SBtnSeiteVorher)
        target = CurrentPage - 1;
    else if (sender == SBtnSeiteNachher)
        target = CurrentPage + 1;
    else
        return;
    target = std::clamp(target, 1, std::max(1, PageCount));
    EditSeite->setText(QString::number(target));
    PreviewGotoPage();
    PaintBox1->update();
}

void TFormStdDruck::PreviewGotoPage()
{
    bool ok = false;
    int n = EditSeite->text().toInt(&ok);
    if (!ok)
        n = 1;
    n = std::clamp(n, 1, std::max(1, PageCount));
    EditSeite->setText(QString::number(n));
    if (n != CurrentPage) {
        EndDesignModeWithField();
        FFieldEditors->FreeFieldEditors();
        LeaveEditMode();
        CurrentPage = n;
        PaintBox1->repaint();
    }
}

// --- painting ---------------------------------------------------------------------------------------

void TFormStdDruck::DrawPaperSheet(TPrintCanvas& canvas, int width, int height, int distance, int subPages)
{
    if (height < 2971) {
        canvas.Rectangle(TBox{0, 0, width, -height});
    } else {
        canvas.Rectangle(TBox{-100, 0, width + 100, -height});
        for (int off = 25; off + 50 < height; off += 100) {
            canvas.Ellipse(TBox{-75, -off, -25, -off - 50});
            canvas.Ellipse(TBox{width + 25, -off, width + 75, -off - 50});
        }
        canvas.MoveTo(0, 0);
        canvas.LineTo(0, -height);
        canvas.MoveTo(width, 0);
        canvas.LineTo(width, -height);
    }
    if (subPages >= 2)
        for (int i = 1; i <= subPages; ++i) {
            canvas.MoveTo(0, -i * distance);
            canvas.LineTo(width, -i * distance);
        }
}

void TFormStdDruck::PreviewPaintText(TPrintCanvas& canvas)
{
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font.Height = 40;
    canvas.Font.Color = TextColor;
    if (!PagePainter)
        return;
    try {
        PagePainter(canvas);
    } catch (const std::exception& e) {
        environment::Log().Write(1, environment::lkError,
                                 QStringLiteral("Druckvorschau: Seite ") + QString::number(CurrentPage)
                                     + QStringLiteral(" kann nicht gezeigt werden: ") + QString::fromStdString(e.what()));
    }
}

void TFormStdDruck::ScreenPaint(QPainter& painter)
{
    painter.fillRect(PaintBox1->rect(), palette().color(QPalette::Dark));
    TPainterCanvas canvas(&painter, 1000.0 / Zoom, QPointF(MarginX, MarginY), TCanvasKind::Screen);
    canvas.Pen.Color = 0;
    canvas.Brush.Color = PaperColor;
    canvas.Brush.Style = TBrushStyle::Solid;
    DrawPaperSheet(canvas, PaperWidth, PaperHeight, SubPageDistance, SubPages);
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Pen.Color = FormLayerShown() ? FormColor : clSilver;
    canvas.Font.Color = canvas.Pen.Color;
    canvas.Font.Name = UserFont;
    canvas.Font.Height = 29;
    canvas.Font.Style = 0;
    PreviewPaintForm(canvas);
    if (TextLayerShown())
        PreviewPaintText(canvas);
    if (FFormEditPanel->RectsShown())
        FFormLayer->PaintFormRects(canvas);
    if (FImageExportPanel->Visible())
        FImageExportPanel->PaintFrame(painter, canvas);
    if (DesignModeOn() && FRectangleDrawn && !FDesignDone) {
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(FDesignStart, FDesignEnd).normalized());
    }
}

// --- printing ---------------------------------------------------------------------------------------

void TFormStdDruck::SetPrinterMapping(TPrintCanvas& canvas) const
{
    canvas.SetWindowOrigin(PrinterXOffset - PrinterXCorrection, PrinterYOffset + PrinterYCorrection);
}

bool TFormStdDruck::PreviewBeginPrinterDoc()
{
    IPrintDevice& device = PrintDevice();
    if (!device.BeginDoc(Description))
        return false;
    RichTextPrintStart();
    TPrintCanvas* canvas = device.Canvas();
    SetPrinterMapping(*canvas);
    canvas->Brush.Style = TBrushStyle::Clear;
    canvas->Font.Name = UserFont;
    return true;
}

bool TFormStdDruck::PreviewNewPrinterPage(TPrintCanvas* canvas)
{
    IPrintDevice& device = PrintDevice();
    if (!canvas || !device.Printing() || canvas != device.Canvas())
        return false;
    // A direct job's appendix pages follow the page that holds their box.
    PrintPendingAppendix(*this, device);
    // The next page of the same document: a document per page would leave a PDF file with only
    // its last page.
    const TCanvasFont font = canvas->Font;
    const TCanvasPen pen = canvas->Pen;
    const TCanvasBrush brush = canvas->Brush;
    device.NewPage();
    TPrintCanvas* next = device.Canvas();
    next->Font = font;
    next->Pen = pen;
    next->Brush = brush;
    SetPrinterMapping(*next);
    return true;
}

void TFormStdDruck::PreviewEndPrinterDoc()
{
    if (PrintDevice().Printing()) {
        PrintPendingAppendix(*this, PrintDevice());
        PrintDevice().EndDoc();
    }
}

void TFormStdDruck::PrintPassPage(IPrintDevice& device)
{
    TPrintCanvas* canvas = device.Canvas();
    SetPrinterMapping(*canvas);
    canvas->Font = TCanvasFont();
    canvas->Font.Name = UserFont;
    canvas->Font.Height = 29;
    canvas->Brush.Style = TBrushStyle::Clear;
    canvas->Pen.Width = 2;
    if (FormLayerShown()) {
        canvas->Pen.Color = FormColor;
        canvas->Font.Color = FormColor;
        PreviewPaintForm(*canvas);
    }
    canvas->Font.Name = UserFont;
    if (TextLayerShown()) {
        canvas->Brush.Style = TBrushStyle::Clear;
        canvas->Font.Height = 40;
        canvas->Font.Color = TextColor;
        if (PagePainter)
            PagePainter(*canvas);
    }
    PrintPendingAppendix(*this, device);
}

void TFormStdDruck::PreviewPaintForm(TPrintCanvas& canvas)
{
    if (!FFormLayer->Loaded())
        return;
    FFormLayer->FontFactor = FontFactor;
    const int unknown = FFormLayer->PaintPasses(canvas, SubPages, SubPageDistance);
    if (unknown > 0)
        setWindowTitle(DVStringFmt(97, QString::number(unknown)));
}

bool TFormStdDruck::PreviewPrintAllPages(IPrintDevice& device)
{
    return PreviewPrintPages(device, 1, std::max(1, PageCount), 1, 1);
}

int TFormStdDruck::PrintProgressDelay = 1000;

bool TFormStdDruck::PreviewPrintPages(IPrintDevice& device, int from, int to, int passes, int perPage)
{
    const int remembered = CurrentPage;
    FPrintCancelled = false;
    RichTextPrintStart();
    if (!device.BeginDoc(Description))
        return false;
    // A long run shows its progress once it has taken PrintProgressDelay, and between pages lets
    // the window repaint and the user cancel.
    const int pages = std::max(1, (to - from + 1) * passes);
    QElapsedTimer elapsed;
    elapsed.start();
    std::unique_ptr<QProgressDialog> progress;
    int printed = 0;
    auto showProgress = [&]() {
        if (!progress) {
            if (elapsed.elapsed() < PrintProgressDelay)
                return;
            QWidget* owner = isVisible() ? this : QApplication::activeWindow();
            progress = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Abbrechen"), 0, pages, owner);
            progress->setObjectName(QStringLiteral("PrintProgress"));
            progress->setWindowTitle(QStringLiteral("Drucken"));
            progress->setMinimumWidth(340); // the label grows with the page numbers
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setMinimumDuration(0);
            progress->setAutoClose(false);
            progress->setAutoReset(false);
            progress->show();
        }
        progress->setLabelText(QStringLiteral("Seite %1 von %2 wird gedruckt ...").arg(std::min(printed + 1, pages)).arg(pages));
        progress->setValue(printed);
        QCoreApplication::processEvents();
        if (progress->wasCanceled())
            FPrintCancelled = true;
    };
    try {
        for (int pass = 1; pass <= passes && !FPrintCancelled; ++pass) {
            if (pass > 1)
                device.NewPage();
            for (CurrentPage = from; CurrentPage <= to; ++CurrentPage) {
                for (int copy = 1; copy <= perPage; ++copy) {
                    if (copy > 1)
                        device.NewPage();
                    PrintPassPage(device);
                }
                ++printed;
                showProgress();
                if (FPrintCancelled)
                    break;
                if (CurrentPage < to)
                    device.NewPage();
            }
        }
    } catch (...) {
        device.EndDoc();
        CurrentPage = remembered;
        throw;
    }
    device.EndDoc();
    CurrentPage = remembered;
    return true;
}

void TFormStdDruck::RepaintPage()
{
    PaintBox1->update();
}

void TFormStdDruck::SetWordGroupVisible(bool visible)
{
    SetToolVisible(SBtnWordInfo, visible);
    SetToolVisible(SBtnWordExport, visible);
}

bool TFormStdDruck::PreviewRun(const QString& mode)
{
    if (mode == QLatin1String("V")) {
        UpdateWordGroup(*this, Description);
        RunModal(*this);
        return true;
    }
    if (mode == QLatin1String("P"))
        return PreviewPrintAllPages(PrintDevice());
    if (mode != QLatin1String("D"))
        return false;

    IPrintDevice& device = PrintDevice();
    TPrintRange range;
    range.MinPage = 1;
    range.MaxPage = PageCount;
    range.FromPage = 1;
    range.ToPage = PageCount;
    if (!device.ExecPrintDialog(range))
        return false;
    const int from = std::clamp(range.FromPage, 1, std::max(1, PageCount));
    const int to = std::clamp(range.ToPage, from, std::max(1, PageCount));
    const int copies = std::max(1, range.Copies);
    const int passes = range.Collate ? copies : 1;
    const int perPage = range.Collate ? 1 : copies;

    TWaitCursor cursor;
    if (PaperWidth > 2100)
        device.SetLandscape(true);
    if (!PreviewPrintPages(device, from, to, passes, perPage))
        throw std::runtime_error("Der Drucker kann nicht drucken.");
    return true;
}

void TFormStdDruck::DruckerAusgabe()
{
    LeaveEditMode();
    if (!EnsurePrinterReady())
        return;
    try {
        PreviewRun(QStringLiteral("D"));
    } catch (const std::exception& e) {
        ShowWarningText(QString::fromStdString(e.what()));
    }
    PaintBox1->update();
}

// --- closing and keys -------------------------------------------------------------------------------

void TFormStdDruck::SBtnEndeClick()
{
    if (EditModeOn()) {
        LeaveEditMode();
        return;
    }
    accept();
}

bool TFormStdDruck::EditModeOn() const
{
    return SBtnEditModus->isChecked();
}

void TFormStdDruck::SBtnEditModusClick(bool store)
{
    if (SBtnEditModus->isChecked()) {
        SBtnDesignMode->setEnabled(false);
        if (!EditableFieldsFlag())
            return;
        FFieldEditors->CreateFieldEditors();
        auto attach = [](QWidget* editor, QMenu* menu) {
            if (!menu)
                return;
            editor->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(editor, &QWidget::customContextMenuRequested, editor, [editor, menu](const QPoint& at) {
                editor->setFocus();
                menu->popup(editor->mapToGlobal(at));
            });
        };
        for (QLineEdit* edit : FFieldEditors->Edits) {
            const int tag = edit->property("fieldTag").toInt();
            attach(edit, tag == 111 ? PopupMenuEdtLfd : tag == 100 ? PopupMenuLfdChange : tag == 11 ? PopupMenuEdits : nullptr);
        }
        for (QPlainTextEdit* memo : FFieldEditors->Memos)
            if (memo->property("fieldTag").toInt() == 11)
                attach(memo, PopupMenuEdits);
        return;
    }
    SBtnDesignMode->setChecked(false);
    SBtnDesignMode->setEnabled(bool(PagePainter));
    if (!FFieldEditors->Empty()) {
        // The editors go in every case, also when storing fails.
        try {
            if (store)
                FFieldEditors->StoreFieldEditors(true, false);
        } catch (const std::exception& e) {
            ShowWarningText(QString::fromStdString(e.what()));
        }
        FFieldEditors->FreeFieldEditors();
    }
    pnlSchriftFormat->hide();
    PaintBox1->update();
}

void TFormStdDruck::EndDesignModeWithField()
{
    if (DesignModeOn() && !FFieldEditors->RichEdits.empty()) {
        SBtnDesignMode->setChecked(false);
        SBtnDesignModeClick();
    }
}

bool TFormStdDruck::DesignModeOn() const
{
    return SBtnDesignMode->isChecked();
}

void TFormStdDruck::SBtnDesignModeClick()
{
    if (SBtnDesignMode->isChecked()) {
        SBtnEditModus->setEnabled(false);
        FDesignDragging = false;
        FRectangleDrawn = false;
        FDesignDone = false;
        return;
    }
    FDesignDragging = false;
    pnlSchriftFormat->hide();
    EditableFieldsFlag() = true;
    SBtnEditModus->setEnabled(true);
    TDataModulePrntCopy* module = DataModulePrntCopy();
    if (!FFieldEditors->RichEdits.empty() && module && !module->PageList.isEmpty()) {
        QTextEdit* last = FFieldEditors->RichEdits.back();
        QStringList& lines = module->PageList;
        const bool hasText = !last->toPlainText().trimmed().isEmpty();
        if (hasText) {
            last->hide();
            const QStringList pair = TFieldEditors::RichFieldLines(*last, MarginX);
            lines.last() = pair[0];
            lines << pair[1];
            FFieldEditors->StoreFieldEditors(false, false);
        } else {
            lines.last().clear();
        }
    }
    FFieldEditors->FreeFieldEditors();
    PaintBox1->update();
}

void TFormStdDruck::DesignMouseDown(const QPoint& at)
{
    if (FDesignDone)
        return;
    FDesignStart = at;
    FDesignEnd = at;
    FDesignDragging = true;
}

void TFormStdDruck::DesignMouseMove(const QPoint& at)
{
    if (!FDesignDragging || FDesignDone)
        return;
    FDesignEnd = at;
    FRectangleDrawn = true;
    PaintBox1->update();
}

void TFormStdDruck::DesignMouseUp()
{
    if (!FDesignDragging || FDesignDone)
        return;
    FDesignDragging = false;
    if (!FRectangleDrawn)
        return;
    TDataModulePrntCopy* module = DataModulePrntCopy();
    if (!module)
        return;
    const QRect r = QRect(FDesignStart, FDesignEnd).normalized();
    // The first field of the window sits a little lower and wider than the rectangle.
    const int y = FFieldDrawn ? r.top() : r.top() + MarginY / 4;
    const int width = r.right() - r.left() + (FFieldDrawn ? MarginY / 2 : MarginX / 2);
    if (module->CurrentSeite() != CurrentPage) {
        QString unused;
        PrntCopyLoadPage(CurrentPage, false, unused);
    }
    module->PageList << QStringLiteral("PaintEdtRE")
                            + QString::asprintf("%5d%5d%5d%5d", r.left(), y, width, r.bottom() - r.top())
                            + QString(10, QLatin1Char(' '));
    FFieldEditors->AddRichTextField();
    if (!FFieldEditors->RichEdits.empty())
        FFieldEditors->RichEdits.back()->setFocus();
    FDesignDone = true;
    FFieldDrawn = true;
    PaintBox1->update();
}

void TFormStdDruck::LeaveEditMode()
{
    if (!EditModeOn())
        return;
    SBtnEditModus->setChecked(false);
    SBtnEditModusClick(false);
}

void TFormStdDruck::reject()
{
    // Esc and the window's close button end the preview like "Beenden".
    SBtnEndeClick();
}

void TFormStdDruck::keyPressEvent(QKeyEvent* event)
{
    if (!HandleKey(event))
        QDialog::keyPressEvent(event);
}

bool TFormStdDruck::eventFilter(QObject* watched, QEvent* event)
{
    // An open menu or list keeps its keys: Esc closes the menu only, the arrows move in it.
    if (event->type() == QEvent::KeyPress && isVisible() && !QApplication::activePopupWidget())
        if (HandleKey(static_cast<QKeyEvent*>(event)))
            return true;
    return QDialog::eventFilter(watched, event);
}

bool TFormStdDruck::HandleKey(QKeyEvent* event)
{
    QScrollBar* v = ScrollBox1->verticalScrollBar();
    QScrollBar* h = ScrollBox1->horizontalScrollBar();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // In edit mode the keys that move the caret belong to the field editors.
    const bool inPageField = QApplication::focusWidget() == EditSeite || EditModeOn();
    // The export panel and the form editor keep their keys (lists, fields, the grid).
    QWidget* focus = QApplication::focusWidget();
    if (focus && event->key() != Qt::Key_Escape
        && (PanelExportImage->isAncestorOf(focus) || FFormEditPanel->isAncestorOf(focus)))
        return false;
    switch (event->key()) {
    case Qt::Key_Escape:
        if (!EditModeOn())
            SBtnEndeClick();
        return true;
    case Qt::Key_PageUp: v->setValue(v->value() - 45 * v->singleStep()); return true;
    case Qt::Key_PageDown: v->setValue(v->value() + 45 * v->singleStep()); return true;
    case Qt::Key_Home:
        if (inPageField)
            return false;
        v->setValue(0);
        return true;
    case Qt::Key_End:
        if (inPageField)
            return false;
        v->setValue(v->maximum());
        return true;
    case Qt::Key_Up:
        if (EditModeOn())
            return false;
        v->setValue(v->value() - 10 * v->singleStep());
        return true;
    case Qt::Key_Down:
        if (EditModeOn())
            return false;
        v->setValue(v->value() + 10 * v->singleStep());
        return true;
    case Qt::Key_Left:
        if (inPageField)
            return false;
        h->setValue(h->value() - 10 * h->singleStep());
        return true;
    case Qt::Key_Right:
        if (inPageField)
            return false;
        h->setValue(h->value() + 10 * h->singleStep());
        return true;
    case Qt::Key_Plus:
        if (!keypad)
            return false;
        SBtnSeiteSkipClick(ctrl ? SBtnSeiteEnde : SBtnSeiteNachher);
        return true;
    case Qt::Key_Minus:
        if (!keypad)
            return false;
        SBtnSeiteSkipClick(ctrl ? SBtnSeiteAnfang : SBtnSeiteVorher);
        return true;
    default: return false;
    }
}

void TFormStdDruck::PaintBoxMouseDown(const QPoint& globalPos)
{
    FPanning = true;
    FLastPan = globalPos;
    PaintBox1->setCursor(Qt::ClosedHandCursor);
}

void TFormStdDruck::PaintBoxMouseMove(const QPoint& globalPos)
{
    if (!FPanning)
        return;
    QScrollBar* v = ScrollBox1->verticalScrollBar();
    QScrollBar* h = ScrollBox1->horizontalScrollBar();
    v->setValue(v->value() + FLastPan.y() - globalPos.y());
    h->setValue(h->value() + FLastPan.x() - globalPos.x());
    FLastPan = globalPos;
}

void TFormStdDruck::PaintBoxMouseUp()
{
    FPanning = false;
    PaintBox1->unsetCursor();
}

} // namespace print
