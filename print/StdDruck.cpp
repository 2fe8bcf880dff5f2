/*
 * Builds the print preview window, keeps it as the engine's one current preview and reads and
 * writes its settings in Druck.ini. PreviewCreate makes the window and loads the settings under a
 * section named after the description; showing it resets scale, scroll position and modes, and
 * hiding it stores edits and settings. Zoom links paper measures to pixels: whatever changes it or
 * the paper size must run SetScrollRanges before the page is drawn again. Edit mode and design
 * mode live in the checked state of two tool buttons, and their click handlers create, store and
 * free the field editors. Design mode also writes the drawn field into the page list of the
 * DataModulePrntCopy module, from which it becomes an editable field. Keys reach HandleKey either
 * through the event filter on the child widgets or through the window's own key event.
 */
#include "StdDruck.h"

#include "AccessKeys.h"
#include "PreviewPaintBox.h"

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
#include "ScreenFit.h"
#include "logger.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace print {

namespace {

/// A number of Druck.ini within [Low, High]; anything else (a damaged file) reads as the default,
/// so that no size, offset or factor of the file can overflow what is computed from it.
int DruckIniReadRange(const QString& section, const QString& key, int defaultValue, int low, int high)
{
    // The value is not clamped to the nearest limit: a MemoFontSize of 5000 with the limits 1 to
    // 1000 reads as the default 42, not as 1000.
    const int value = DruckIniReadInteger(section, key, defaultValue);
    return value >= low && value <= high ? value : defaultValue;
}

// Applies to the window's position as well as its size. Left and Top may be negative, since a
// screen can lie left of or above the primary one.
constexpr int MaxWindowExtent = 100000;
constexpr int MaxPaperExtent = 32767; // tenths of millimetres, as the printer takes them
constexpr int MaxPrinterShift = 10000;

// Holds the replaceable way of running dialogs. It starts empty, and RunModal then falls back to
// the dialog's own exec. Being a function-local static, it is built at first use, whatever the
// order in which other statics are set up.
TModalRunner& Runner()
{
    static TModalRunner runner;
    return runner;
}

// Sole owner of the preview window; the pointers that CurrentPreview and PreviewCreate hand out
// are borrowed and end with PreviewFree.
std::unique_ptr<TFormStdDruck>& Preview()
{
    static std::unique_ptr<TFormStdDruck> preview;
    return preview;
}

// Without a screen 96 dpi is assumed, so that the division in FormShow still has a usable divisor.
double ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

/// A status panel whose text never widens the window: what does not fit is elided, the whole text
/// shows as its tool tip.
class TElidedLabel final : public QLabel {
public:
    using QLabel::QLabel;
    // Caps the wanted width at 80 average characters. A long printer name would otherwise raise
    // the size the layout asks for and push the window wider.
    QSize sizeHint() const override
    {
        QSize size = QLabel::sizeHint();
        size.setWidth(std::min(size.width(), fontMetrics().averageCharWidth() * MaxShownChars));
        return size;
    }
    // Lets the layout squeeze the panel down to about four characters; QLabel's own minimum for a
    // single line is the whole text.
    QSize minimumSizeHint() const override
    {
        QSize size = QLabel::minimumSizeHint();
        size.setWidth(std::min(size.width(), fontMetrics().averageCharWidth() * 4));
        return size;
    }

protected:
    // Replaces QLabel's drawing, because only the painted text is shortened: text() keeps the full
    // string, from which the tool tip is taken. Eliding in the middle keeps the start and the end
    // readable.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(area, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
    }

private:
    static constexpr int MaxShownChars = 80;
};

} // namespace

// Returns the runner in force before, so that a caller can put it back later. Passing an empty
// runner brings back the plain exec.
TModalRunner SetModalRunner(TModalRunner runner)
{
    TModalRunner previous = Runner();
    Runner() = std::move(runner);
    return previous;
}

// Dialogs opened through here can be answered by an installed runner without a user; a direct
// exec() would bypass it.
int RunModal(QDialog& dialog)
{
    if (Runner())
        return Runner()(dialog);
    return dialog.exec();
}

// One flag for the whole engine, not a member of the window, so it can be set before a preview is
// shown and outlives it. FormShow reads it to enable the edit button, and ending design mode sets
// it.
bool& EditableFieldsFlag()
{
    static bool flag = false;
    return flag;
}

TFormStdDruck* CurrentPreview()
{
    return Preview().get();
}

// A percentage: 100 means unscaled and is also the answer while no preview exists.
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

// The description must be set before PreviewLoadForm, because the Druck.ini section and the window
// title are made from it. While the constructor runs, CurrentPreview() does not yet return the new
// window, so code called from there cannot rely on it.
TFormStdDruck* PreviewCreate(const QString& description)
{
    if (EngineSettings().ProgramFolder.isEmpty())
        FormStdDruckBase().ApplyDefaults();
    Preview() = std::make_unique<TFormStdDruck>();
    TFormStdDruck* preview = Preview().get();
    preview->Description = description;
    // The empty name stands for no particular form file.
    preview->PreviewLoadForm(QString());
    // PreviewFieldText skips rows without a name, so clearing the names is enough to make the
    // field texts of an earlier job unfindable; the texts themselves stay in the table.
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

// --- creation ---------------------------------------------------------------------------------------

TFormStdDruck::TFormStdDruck(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormStdDruck"));
    // Before the first text is read (the printer's name below): a text read earlier would be an
    // error text, and that would be stored in Druck.ini as the printer's name.
    ExtractTextDatabase();
    // Both helpers must exist before the widgets are built: the form edit panel further down takes
    // a reference to the form layer, and menu actions call into the field editors.
    FFieldEditors = std::make_unique<TFieldEditors>(*this);
    FFormLayer = std::make_unique<TFormLayer>();
    // Paired with PdfUnload in the destructor.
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
    // Connected to clicked, which setChecked does not emit. Code that switches the mode by
    // setChecked must therefore call the handler itself, as LeaveEditMode and FormHide do;
    // otherwise the button would change while the field editors stayed as they were.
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
    // The page widget keeps the size that SetScrollRanges gives it. With a resizable widget the
    // scroll area would stretch or shrink the page to its own size.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it together with the paint box inside it.
    PanelZeichenBereich = new QWidget;
    PanelZeichenBereich->setObjectName(QStringLiteral("PanelZeichenBereich"));
    PaintBox1 = new TPreviewPaintBox(this, PanelZeichenBereich);
    ScrollBox1->setWidget(PanelZeichenBereich);
    // The page scrolls by the keys where the box holds the focus, which shows round its edge.
    environment::MarkFocusRoundArea(ScrollBox1);
    layout->addWidget(ScrollBox1, 1);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    StatusPanel1 = new QLabel(status);
    StatusPanel1->setObjectName(QStringLiteral("StatusBar1_0"));
    StatusPanel1->setMinimumWidth(200);
    StatusPanel2 = new TElidedLabel(status);
    StatusPanel2->setObjectName(QStringLiteral("StatusBar1_1"));
    StatusPanel2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    status->addWidget(StatusPanel1);
    status->addWidget(StatusPanel2, 1);
    StatusBar1 = status;
    // Needs the form layer created at the start of the constructor and keeps working on that same
    // object.
    FFormEditPanel = new TFormEditPanel(*this, *FFormLayer);
    layout->addWidget(FFormEditPanel);
    layout->addWidget(status);

    PopupMenuDruckvorschau = new QMenu(this);
    PopupMenuDruckvorschau->setObjectName(QStringLiteral("PopupMenuDruckvorschau"));
    PopupMenuDruckvorschau->addAction(QStringLiteral("Ausdruck starten"), this, [this] { DruckerAusgabe(); });
    PopupMenuDruckvorschau->addAction(QStringLiteral("Vorschau beenden"), this, [this] { SBtnEnde->click(); });
    QAction* formAction = PopupMenuDruckvorschau->addAction(QStringLiteral("Formular anzeigen"));
    formAction->setCheckable(true);
    // The hidden button holds the real state and the action merely flips it. The action's own
    // check mark is set again from the button each time the menu opens, so the two cannot drift
    // apart for long.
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
    // Uses click() instead of setChecked() so that the clicked handler runs and the editors are
    // really created or stored.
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
    // In design mode the key does nothing, since the two modes exclude each other; the explicit
    // test keeps that true even if the edit button is enabled at that moment.
    connect(editKey, &QAction::triggered, this, [this] {
        if (SBtnEditModus->isEnabled() && !DesignModeOn())
            SBtnEditModus->click();
    });
    addAction(editKey);
    // All states are fetched when the menu opens, because buttons, F9 and page changes alter them
    // without telling the menu.
    connect(PopupMenuDruckvorschau, &QMenu::aboutToShow, this, [this, formAction, textAction, editAction] {
        editAction->setEnabled(SBtnEditModus->isEnabled());
        editAction->setChecked(SBtnEditModus->isChecked());
        formAction->setChecked(SBtnHintergrund->isChecked());
        textAction->setChecked(SBtnText->isChecked());
    });
    // The position arrives in the paint box's own coordinates and must be mapped to the screen, or
    // the menu would open near the screen's corner.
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
    // Which menu an editor gets is decided by its fieldTag in SBtnEditModusClick: 111 takes the
    // menu with both actions, 100 the one with the continuous change only, 11 the one with the
    // restore action only.
    PopupMenuEdtLfd = fieldMenu("PopupMenuEdtLfd", true, true);
    PopupMenuLfdChange = fieldMenu("PopupMenuLfdChange", true, false);
    PopupMenuEdits = fieldMenu("PopupMenuEdits", false, true);

    // Window placement from Druck.ini. Until one is stored the window fills the screen's working
    // area: at 760 x 560 its tool bars and the page are cut on every screen.
    const QString section = QStringLiteral("Druckvorschau");
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect whole = screen ? screen->availableGeometry() : QRect(20, 20, 760, 560);
    // Each of the four values falls back on its own, so one damaged entry does not discard the
    // others. Width and height need at least 1.
    setGeometry(DruckIniReadRange(section, QStringLiteral("Left"), whole.left(), -MaxWindowExtent, MaxWindowExtent),
                DruckIniReadRange(section, QStringLiteral("Top"), whole.top(), -MaxWindowExtent, MaxWindowExtent),
                DruckIniReadRange(section, QStringLiteral("Width"), whole.width(), 1, MaxWindowExtent),
                DruckIniReadRange(section, QStringLiteral("Height"), whole.height(), 1, MaxWindowExtent));
    // A size stored on a larger screen (or widened by a panel) is fitted into this one; once shown,
    // with its frame and title bar too (they are known only then).
    const QRect stored = geometry();
    // Read as text, because the ranged read above gives the same number for a missing entry as for
    // a stored one equal to the default.
    const bool placeStored = !DruckIniReadString(section, QStringLiteral("Width"), QString()).isEmpty();
    environment::FitWindowIntoScreen(*this);
    // The second fit is also needed when nothing was stored: setGeometry places the area inside
    // the frame, so a window filling the working area would have its title bar and borders outside
    // it.
    FFitOnShow = geometry() != stored || !placeStored;
    // Remembered so that showEvent can tell whether the window was moved or resized in the
    // meantime; if so, that newer place is respected.
    FPlaceToFit = geometry();
    // Set after the geometry, so that the normal size is what the window returns to when it is no
    // longer maximized.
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
    // NeuSkalierung and NeuerFont skip their repaint while this is false; by now the widgets,
    // printer and paper have been set up.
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
    // The pointer is cleared because the deletion was done by hand, ahead of the automatic
    // deletion of the child widgets; nothing that runs later may see the old address.
    pnlSchriftFormat = nullptr;
    PdfUnload();
    // The text database is released between jobs; the next preview writes it afresh.
    FreeDVTextInstance();
}

// --- settings ---------------------------------------------------------------------------------------

QString TFormStdDruck::SectionName() const
{
    // The blank after "Liste" is part of the test: "Liste Kunden" is used as it stands, while
    // "Listenkopf" becomes "Formular Listenkopf". Loading and saving must both go through here, or
    // they would use different sections.
    return Description.left(6) == QLatin1String("Liste ") ? Description : QStringLiteral("Formular ") + Description;
}

// A form that cannot be read only brings a warning; settings, page counters and scale are set up
// all the same, so the window stays usable.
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
    // Comes last because the page width scale is computed from the PaperWidth that
    // PreviewLoadSettings has just read. FormShow replaces this scale when the window is shown.
    NeuSkalierung(SBtnSeitenBreite);
}

void TFormStdDruck::PreviewLoadSettings()
{
    const QString section = SectionName();
    // Text 102 stands for the default printer, both on screen and as the stored PrinterName. The
    // comparison below therefore works only if the text database gives the same text as when the
    // entry was written.
    const QString defaultPrinter = DVString(102);
    SBtnHintergrund->setChecked(DruckIniReadBool(section, QStringLiteral("ShowFormular"), true));
    SBtnText->setChecked(true);
    PrinterXOffset = DruckIniReadRange(section, QStringLiteral("PrinterXOffset"), 0, -MaxPrinterShift, MaxPrinterShift);
    PrinterYOffset = DruckIniReadRange(section, QStringLiteral("PrinterYOffset"), 0, -MaxPrinterShift, MaxPrinterShift);
    const QString printer = DruckIniReadString(section, QStringLiteral("PrinterName"), defaultPrinter);

    IPrintDevice& device = PrintDevice();
    const QStringList printers = device.Printers();
    // Index -1 means the default printer. A stored printer that is no longer installed also ends
    // at -1, since indexOf finds nothing, and its entry is overwritten so that the next load does
    // not search for it again.
    if (printer == defaultPrinter) {
        PrinterIndex = -1;
    } else {
        PrinterIndex = int(printers.indexOf(printer));
        if (PrinterIndex < 0)
            DruckIniWriteString(section, QStringLiteral("PrinterName"), defaultPrinter);
    }
    // Must come before CurrentPrinterName is asked below: the corrections belong to the device in
    // use, so the selection has to be made first.
    SelectPrinterByIndex(PrinterIndex);
    PrinterName = PreviewPrinterName(PrinterIndex);

    FontFactor = DruckIniReadRange(section, QStringLiteral("FontFaktor"), 100, 1, 1000);
    if (!printers.isEmpty()) {
        const QString name = device.CurrentPrinterName();
        // These corrections are kept per printer, with the printer's name as the key, whereas the
        // offsets above are kept per form. With no printer installed the members keep the values
        // they had.
        PrinterXCorrection = DruckIniReadRange(QStringLiteral("PrinterXKorrektur"), name, 0, -MaxPrinterShift, MaxPrinterShift);
        PrinterYCorrection = DruckIniReadRange(QStringLiteral("PrinterYKorrektur"), name, 0, -MaxPrinterShift, MaxPrinterShift);
    }
    UserFont = DruckIniReadString(section, QStringLiteral("FontName"), QStringLiteral("Arial"));
    PaperColor = TColor(DruckIniReadRange(section, QStringLiteral("ColorPaper"), 15793151, 0, 0xFFFFFF));
    FormColor = TColor(DruckIniReadRange(section, QStringLiteral("ColorFormular"), 0x800000, 0, 0xFFFFFF));
    TextColor = TColor(DruckIniReadRange(section, QStringLiteral("ColorText"), 0, 0, 0xFFFFFF));
    // With all three colours at 0 the page would be black on black. Paper and form get their
    // defaults back and the text stays black; 0xF0FBFF is the same number as the 15793151 used
    // above.
    if (PaperColor == 0 && FormColor == 0 && TextColor == 0) {
        PaperColor = 0xF0FBFF;
        FormColor = 0x800000;
    }
    PaperType = DruckIniReadRange(section, QStringLiteral("PapierTyp"), 9, 0, MaxPaperExtent);
    PaperWidth = DruckIniReadRange(section, QStringLiteral("PapierBreite"), 2100, 0, MaxPaperExtent);
    // The default height depends on the form, so it is fetched once and serves both a missing
    // entry and a stored 0.
    const int defaultHeight = PaperLengthForForm(section);
    PaperHeight = DruckIniReadRange(section, QStringLiteral("PapierHoehe"), defaultHeight, 0, MaxPaperExtent);
    // The range read lets 0 through, as 0 lies within its limits, so it is caught here; a page
    // without width would have nothing to scale or show. 2100 tenths of a millimetre are 210 mm.
    if (PaperWidth <= 0)
        PaperWidth = 2100;
    if (PaperHeight <= 0)
        PaperHeight = defaultHeight;
    // Follows the corrections of width and height, so that the device never receives the 0 that
    // was just replaced.
    PreviewApplyPaper();
    PreviewUpdateStatus();
}

// Writes the entries of the current form. The corrections per printer are read in
// PreviewLoadSettings but not written here, so a change to them needs its own write.
void TFormStdDruck::PreviewSaveSettings()
{
    const QString section = SectionName();
    const QString defaultPrinter = DVString(102);
    DruckIniWriteBool(section, QStringLiteral("ShowFormular"), SBtnHintergrund->isChecked());
    DruckIniWriteInteger(section, QStringLiteral("PrinterXOffset"), PrinterXOffset);
    DruckIniWriteInteger(section, QStringLiteral("PrinterYOffset"), PrinterYOffset);
    const QStringList printers = PrintDevice().Printers();
    const int index = PrintDevice().PrinterIndex();
    // The name is taken from the device's current selection. PrinterName only decides whether the
    // default marker is stored, which also happens when the device's index lies outside the list,
    // so that at() is never called with a bad index.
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
    // For a maximized window normalGeometry is the size it returns to; storing geometry() instead
    // would make the screen-filling size the normal one. The plain geometry serves while no valid
    // normal one exists.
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

// Two kinds of answer for an index that names no printer: a negative one gives the default
// printer's text, one beyond the list an empty string.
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
    // The limits are those of a signed 16-bit number; a height of 40000, for example, fails. One
    // bad value holds back all of them, and the device keeps the paper it had.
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
    // Trimmed because the panel's text ends in four blanks that serve only as distance from the
    // edge.
    StatusPanel2->setToolTip(StatusPanel2->text().trimmed());
}

// Call after UserFont has changed. Only the family is replaced, through PrintFontFamily; size and
// style of the paint box's font stay.
void TFormStdDruck::NeuerFont()
{
    QFont f = PaintBox1->font();
    f.setFamily(PrintFontFamily(UserFont));
    PaintBox1->setFont(f);
    PreviewUpdateStatus();
    if (PaintingAllowed)
        PaintBox1->update();
}

// The first row with a matching name wins, without regard to case. An unknown name and a field
// with no text both give an empty string, so a caller cannot tell them apart.
QString TFormStdDruck::PreviewFieldText(const QString& name) const
{
    for (const TEditInfo& info : FormFieldTable())
        if (!info.Name.isEmpty() && info.Name.compare(name, Qt::CaseInsensitive) == 0)
            return info.Text;
    return {};
}

void TFormStdDruck::PreviewShowSetup(int page)
{
    // Compared after the dialog, which works on this window and may change UserFont.
    const QString font = UserFont;
    {
        // The inner block destroys the dialog before the pages are laid out again.
        TDlgDruckEinrichten dialog(this, page);
        RunModal(dialog);
    }
    // Every layout is measured in the font it prints with: a new font lays the pages out again.
    if (UserFont != font)
        LayPagesOutAgain();
}

void TFormStdDruck::LayPagesOutAgain()
{
    // The callback holds a guarded pointer instead of this, so it stays harmless if the window is
    // gone when it runs.
    QPointer<TFormStdDruck> self(this);
    const auto laidOut = [self](bool done) {
        const TDataModulePrntCopy* module = DataModulePrntCopy();
        // If the new layout was not completed, the page count and the current page stay as they
        // were.
        if (!done || !self || !module)
            return;
        TFormStdDruck& p = *self;
        p.PageCount = std::max(1, module->PageNumber);
        // The new font can give fewer pages: someone on page 5 of 5 lands on page 3 if only three
        // are left. A layout that reports 0 pages counts as one, which keeps the clamp's limits in
        // order.
        p.CurrentPage = std::clamp(p.CurrentPage, 1, p.PageCount);
        const bool navigation = p.PageCount >= 2;
        p.FNavigationAction->setVisible(navigation);
        p.FNavigationSeparator->setVisible(navigation);
        p.EditSeite->setText(QString::number(p.CurrentPage));
        p.UpdatePageLabel();
        p.PaintBox1->update();
    };
    try {
        PrntCopyLayOutAgain(laidOut);
    } catch (const std::exception& e) {
        ShowWarningText(QString::fromStdString(e.what()));
    }
}

void TFormStdDruck::DruckerEinrichten(QObject* sender)
{
    // The setup can change font, paper and printer, so the field editors are taken down before it
    // opens. Any sender not listed below opens page 0.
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
    // Zoom is the number of tenths of a millimetre shown on 1000 pixels, so a larger Zoom means a
    // smaller page. At Zoom 2645 the right edge of a 2100 wide page lies at 2100 / 2645 * 1000 =
    // 794 pixels, plus the margin. Zoom must not be 0.
    return int(environment::Round(double(x) / Zoom * 1000)) + MarginX;
}

int TFormStdDruck::PageToScreenY(int y) const
{
    return int(environment::Round(double(y) / Zoom * 1000)) + MarginY;
}

int TFormStdDruck::PageToScreenLength(int d) const
{
    // Widths and heights take no margin; using PageToScreenX for a length would make it too long
    // by MarginX.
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
    // The margin counts on both sides of the page. At Zoom 2645 a height of 2970 gives 1122 pixels
    // plus twice MarginY. Panel and paint box get the same size, so that the scroll bars cover
    // exactly what is painted.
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
    // Runs at the first showing only, as exchange clears the flag, and after the base class call.
    // It is skipped when the geometry is no longer the one the constructor left.
    if (std::exchange(FFitOnShow, false) && geometry() == FPlaceToFit)
        environment::FitWindowIntoScreen(*this);
    // A spontaneous event comes from the window system, for instance when a minimized window is
    // restored. FormShow would then throw away the user's zoom, scroll position and edit mode.
    if (!event->spontaneous())
        FormShow();
}

void TFormStdDruck::FormShow()
{
    dxDatei->menuAction()->setVisible(false);
    // Natural size: an inch has 254 tenths of a millimetre, times 1000 for the unit of Zoom. At 96
    // dpi this is 254000 / 96 = 2645.8, cut to 2645.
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
    // The editors are freed directly because the setChecked calls below do not run the click
    // handlers that would otherwise do it.
    FFieldEditors->FreeFieldEditors();
    SBtnEditModus->setChecked(false);
    SBtnDesignMode->setChecked(false);
    SBtnEditModus->setEnabled(EditableFieldsFlag());
    // Design mode is offered only if a PagePainter has been set.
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
    // Minimizing also hides the window, but spontaneously; only a hide made by the program ends
    // the preview and stores its state.
    if (!event->spontaneous())
        FormHide();
}

// Unlike LeaveEditMode this passes true, so edits still open when the window is hidden are stored.
// setChecked comes first because the handler decides by the button's state.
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
    // Edit mode ends even if the sender turns out not to change the scale; the editors are widgets
    // lying on the page and are removed before it is resized.
    LeaveEditMode();
    EndDesignModeWithField();
    // Before the scroll box has been laid out its size may be unusable; the size of the window
    // serves instead.
    const int areaHeight = ScrollBox1->viewport()->height() > 0 ? ScrollBox1->height() : height();
    const int areaWidth = ScrollBox1->width() > 0 ? ScrollBox1->width() : width();
    bool zoomed = true;
    if (sender == SBtnGanzeSeite || sender == MPGanzeSeite) {
        // The larger of the two values is the smaller picture, so both directions fit. With 800 x
        // 600 pixels free, a page of 2100 x 2970 needs 2625 for its width and 4950 for its height;
        // 4950 is taken and the page becomes 424 pixels wide.
        Zoom = std::max(int(std::trunc(double(PaperHeight) * 1000 / std::max(1, areaHeight - 2 * MarginY))),
                        int(std::trunc(double(PaperWidth) * 1000 / std::max(1, areaWidth - 2 * MarginX))));
    } else if (sender == SBtnSeitenBreite || sender == MPSeitenbreite) {
        Zoom = int(std::trunc(double(PaperWidth) * 1000 / std::max(1, areaWidth - 2 * MarginX - 18)));
    } else if (sender == SBtnZoomPlus || sender == MPZoomPlus) {
        // Dividing enlarges, because Zoom counts paper per pixel: 2645 becomes 2204. The limit of
        // 500 stops at two pixels per tenth of a millimetre and keeps the page widget from growing
        // without bound.
        Zoom = std::max(500, int(environment::Round(Zoom / 1.2)));
    } else if (sender == SBtnZoomMinus || sender == MPZoomMinus) {
        // The opposite step: 2645 becomes 3174, and 12000 is the upper limit for this command.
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
    // Stepping back from the first page or on from the last stays there. The inner max keeps the
    // upper limit from falling below the lower one if PageCount were 0.
    target = std::clamp(target, 1, std::max(1, PageCount));
    // PreviewGotoPage takes its target from the edit box, so the number has to be written there
    // first.
    EditSeite->setText(QString::number(target));
    PreviewGotoPage();
    PaintBox1->update();
}

void TFormStdDruck::PreviewGotoPage()
{
    bool ok = false;
    int n = EditSeite->text().toInt(&ok);
    // Text that is not a number leads to page 1, and a number out of range to the nearest page;
    // the box is then rewritten to show the page really used.
    if (!ok)
        n = 1;
    n = std::clamp(n, 1, std::max(1, PageCount));
    EditSeite->setText(QString::number(n));
    if (n != CurrentPage) {
        // Ending design mode comes first, since it reads the drawn field's editor and writes it to
        // the page list; after FreeFieldEditors, or with CurrentPage already changed, that would
        // come too late.
        EndDesignModeWithField();
        FFieldEditors->FreeFieldEditors();
        LeaveEditMode();
        CurrentPage = n;
        // repaint draws at once, where update would wait for the event loop.
        PaintBox1->repaint();
    }
}

// --- closing and keys -------------------------------------------------------------------------------

void TFormStdDruck::SBtnEndeClick()
{
    // While editing, the first call only leaves edit mode, without storing; it takes a second one
    // to close the preview.
    if (EditModeOn()) {
        LeaveEditMode();
        return;
    }
    // Must be accept and not reject: reject is overridden to call this method, so the two would
    // call each other without end. Closing hides the dialog, and hideEvent then saves through
    // FormHide.
    accept();
}

bool TFormStdDruck::EditModeOn() const
{
    return SBtnEditModus->isChecked();
}

void TFormStdDruck::SBtnEditModusClick(bool store)
{
    // The button has already changed when this runs, so its state names the mode being entered.
    // The store argument matters only on the way out.
    if (SBtnEditModus->isChecked()) {
        SBtnDesignMode->setEnabled(false);
        if (!EditableFieldsFlag())
            return;
        FFieldEditors->CreateFieldEditors();
        auto attach = [](QWidget* editor, QMenu* menu) {
            if (!menu)
                return;
            editor->setContextMenuPolicy(Qt::CustomContextMenu);
            // The menu's actions carry no editor with them, so the clicked editor takes the focus
            // before the menu opens. With the editor as the context object the connection ends
            // when the editor is deleted.
            connect(editor, &QWidget::customContextMenuRequested, editor, [editor, menu](const QPoint& at) {
                editor->setFocus();
                menu->popup(editor->mapToGlobal(at));
            });
        };
        for (QLineEdit* edit : FFieldEditors->Edits) {
            const int tag = edit->property("fieldTag").toInt();
            // Editors with another tag get no menu from here and keep their standard one.
            attach(edit, tag == 111 ? PopupMenuEdtLfd : tag == 100 ? PopupMenuLfdChange : tag == 11 ? PopupMenuEdits : nullptr);
        }
        for (QPlainTextEdit* memo : FFieldEditors->Memos)
            if (memo->property("fieldTag").toInt() == 11)
                attach(memo, PopupMenuEdits);
        return;
    }
    // Leaving edit mode: design mode is switched off and becomes available again if a painter is
    // set.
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
    // The tool bar acts on a rich-text field, and those editors have just been removed.
    pnlSchriftFormat->hide();
    PaintBox1->update();
}

// Does nothing while design mode is on but no field has been drawn, so changing the zoom before
// drawing keeps the mode.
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
    // Entering design mode: the drag state is cleared so that one new rectangle can be drawn, and
    // edit mode is locked meanwhile.
    if (SBtnDesignMode->isChecked()) {
        SBtnEditModus->setEnabled(false);
        FDesignDragging = false;
        FRectangleDrawn = false;
        FDesignDone = false;
        return;
    }
    FDesignDragging = false;
    pnlSchriftFormat->hide();
    // From here on the preview counts as having editable fields, which makes the edit button and
    // F9 usable.
    EditableFieldsFlag() = true;
    SBtnEditModus->setEnabled(true);
    TDataModulePrntCopy* module = DataModulePrntCopy();
    if (!FFieldEditors->RichEdits.empty() && module && !module->PageList.isEmpty()) {
        // The last editor and the last line of PageList belong together, because DesignMouseUp
        // appends the line immediately before it adds the editor. Code that adds lines in between
        // would break this pairing.
        QTextEdit* last = FFieldEditors->RichEdits.back();
        QStringList& lines = module->PageList;
        const bool hasText = !last->toPlainText().trimmed().isEmpty();
        if (hasText) {
            last->hide();
            const QStringList pair = TFieldEditors::RichFieldLines(*last, MarginX);
            // The provisional line from DesignMouseUp gives way to two: the first replaces it, the
            // second is appended after it.
            lines.last() = pair[0];
            lines << pair[1];
            FFieldEditors->StoreFieldEditors(false, false);
        } else {
            // A field left blank is dropped by emptying its line; the line itself stays, so the
            // list's other indexes do not move.
            lines.last().clear();
        }
    }
    FFieldEditors->FreeFieldEditors();
    PaintBox1->update();
}

void TFormStdDruck::DesignMouseDown(const QPoint& at)
{
    // Once a field has been drawn, further presses are ignored until design mode is entered again;
    // there is one new field per round.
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
    // Set by a movement only, so a mere click without dragging creates no field.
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
    // Normalized so that the rectangle may be dragged in any direction, from bottom right to top
    // left for instance.
    const QRect r = QRect(FDesignStart, FDesignEnd).normalized();
    // The first field of the window sits a little lower and wider than the rectangle.
    const int y = FFieldDrawn ? r.top() : r.top() + MarginY / 4;
    const int width = r.right() - r.left() + (FFieldDrawn ? MarginY / 2 : MarginX / 2);
    // The module may hold another page than the one shown; the new line would then end up in that
    // page's list.
    if (module->CurrentSeite() != CurrentPage) {
        QString unused;
        PrntCopyLoadPage(CurrentPage, false, unused);
    }
    // Four numbers follow the keyword, each padded to five characters: left 40, top 120, width 300
    // and height 80 give "   40  120  300   80". Ten blanks bring the line to 40 characters.
    module->PageList << QStringLiteral("PaintEdtRE")
                            + QString::asprintf("%5d%5d%5d%5d", r.left(), y, width, r.bottom() - r.top())
                            + QString(10, QLatin1Char(' '));
    // Takes no coordinates, so the line describing the field has to be in the list before this
    // call.
    FFieldEditors->AddRichTextField();
    if (!FFieldEditors->RichEdits.empty())
        FFieldEditors->RichEdits.back()->setFocus();
    FDesignDone = true;
    // Not reset when design mode starts again, unlike FDesignDone, so the shifted placement
    // applies to the window's first field alone.
    FFieldDrawn = true;
    PaintBox1->update();
}

// Ends edit mode without storing what the editors hold. Where the edits must be kept, call
// SBtnEditModusClick(true) after unchecking the button, as FormHide does.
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
    // Serves keys that reach the window itself; those aimed at a child widget meet HandleKey
    // earlier, in the event filter.
    if (!HandleKey(event))
        QDialog::keyPressEvent(event);
}

bool TFormStdDruck::eventFilter(QObject* watched, QEvent* event)
{
    // An open menu or list keeps its keys: Esc closes the menu only, the arrows move in it. So does
    // the menu bar: a menu closed by Esc leaves it holding the focus, and the Esc that hands the focus
    // back from there must not end the preview.
    if (event->type() == QEvent::KeyPress && isVisible() && !QApplication::activePopupWidget()
        && !qobject_cast<QMenuBar*>(watched))
        if (HandleKey(static_cast<QKeyEvent*>(event)))
            return true;
    // Remembers where the focus was before the menu bar took it, so that Esc can return it there.
    // Menus and menu bars are left out, or Esc would lead back into them.
    if (event->type() == QEvent::FocusIn && watched->isWidgetType() && !qobject_cast<QMenuBar*>(watched)
        && !qobject_cast<QMenu*>(watched))
        FLastFocus = static_cast<QWidget*>(watched);
    return QDialog::eventFilter(watched, event);
}

// True means the key is used up and goes no further; false leaves it to the widget holding the
// focus or to QDialog.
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
    // Esc is let through because it has to close these panels from within.
    if (focus && event->key() != Qt::Key_Escape
        && (PanelExportImage->isAncestorOf(focus) || FFormEditPanel->isAncestorOf(focus)))
        return false;
    switch (event->key()) {
    case Qt::Key_Escape:
        // Esc closes the innermost thing the user opened: the menu bar's keyboard mode, a panel
        // holding the focus, else the preview.
        if (qobject_cast<QMenuBar*>(focus)) {
            // The remembered widget may have been hidden or disabled since; the focus then moves
            // to the next widget, so that it leaves the menu bar in any case.
            if (FLastFocus && FLastFocus->isVisible() && FLastFocus->isEnabled())
                FLastFocus->setFocus(Qt::OtherFocusReason);
            else
                focusNextChild();
        }
        else if (focus && FFormEditPanel->isVisible() && FFormEditPanel->isAncestorOf(focus))
            FFormEditPanel->SBtnFormEditCloseClick();
        else if (focus && PanelExportImage->isVisible() && PanelExportImage->isAncestorOf(focus))
            FImageExportPanel->SBtnExportCloseClick();
        else if (!EditModeOn())
            SBtnEndeClick();
        // Esc counts as used even in edit mode, where it does nothing. Passed on, it would reach
        // QDialog, which calls reject and so would end edit mode without storing.
        return true;
    // Page up and down scroll in edit mode too. Values beyond the ends are no problem, as the
    // scroll bar limits them itself.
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
        // Tests edit mode only: the page number box is a single line and has no use for up and
        // down, so these keys scroll even while it has the focus.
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
        // Only the keys of the number pad turn pages; the plus and minus of the main keyboard
        // remain ordinary input.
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
    // Positions are global because scrolling moves the paint box under the mouse; local
    // coordinates would shift with every step and make the page jitter.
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
    // The page follows the hand: moving the mouse down by 10 pixels lowers the scroll value by 10,
    // which moves the page down by as much. Storing the position afterwards makes each move count
    // from the last one.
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

#include "moc_StdDruck.cpp"
