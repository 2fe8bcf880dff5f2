#pragma once

// The preview window "Druckvorschau": one per print job. In mode "V" the job shows it modally
// after the last page was stored; the user pages through the pages, zooms, prints them (page
// range, copies, collation) and changes the print set-up. In mode "P" it is never shown and only
// supplies the printer document set-up. The window carries the job's print settings, read from
// and written to Druck.ini per form. Modal windows of the print library are shown through one
// runner that tests replace.

#include "PrintCanvas.h"
#include "PrintDevice.h"

#include <QDialog>
#include <QPointer>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QToolBar;
class QToolButton;
class QWidget;

namespace print {

/// Shows a modal dialog of the print library and answers its result; the default runs exec().
using TModalRunner = std::function<int(QDialog& dialog)>;
/// Installs a runner (empty: the default) and answers the previous one.
TModalRunner SetModalRunner(TModalRunner runner);
int RunModal(QDialog& dialog);

/// Draws one page on a canvas (the job installs the page player).
using TPagePainter = std::function<void(TPrintCanvas& canvas)>;

class TPreviewPaintBox;
class TFieldEditors;
class TRichTextToolBar;
class TFormLayer;
class TFormEditPanel;
class TImageExportPanel;

class TFormStdDruck : public QDialog {
    Q_OBJECT
public:
    explicit TFormStdDruck(QWidget* parent = nullptr);
    ~TFormStdDruck() override;

    // --- state (0.1 mm unless said otherwise) ---
    QString Description;
    int CurrentPage = 1;
    int PageCount = 1;
    TPagePainter PagePainter;
    /// 0.1 mm per 1000 screen pixels.
    int Zoom = 1000;
    int MarginX = 10;
    int MarginY = 10;
    int PaperWidth = 2100;
    int PaperHeight = 2970;
    int PaperType = 9;
    int Bin = 7;
    int SubPages = 1;
    int SubPageDistance = 0;
    int PrinterXOffset = 0;
    int PrinterYOffset = 0;
    int PrinterXCorrection = 0;
    int PrinterYCorrection = 0;
    int PrinterIndex = -1;
    QString PrinterName;
    QString UserFont = QStringLiteral("Arial");
    int FontFactor = 100;
    TColor PaperColor = 0xFFFFFF;
    TColor FormColor = 0x808080;
    TColor TextColor = 0x800000;
    int MemoFontSize = 42;
    bool PaintingAllowed = false;

    // --- routines ---
    /// Resets the window for a form (no form files here: the name is not used) and loads the
    /// settings of its Druck.ini section.
    void PreviewLoadForm(const QString& fileName);
    /// The Druck.ini section: the description, with "Formular " in front unless it begins with
    /// "Liste ".
    QString SectionName() const;
    void PreviewLoadSettings();
    void PreviewSaveSettings();
    void PreviewSaveWindow();
    /// "V": shows the window modally (true when it closed); "D": prints the stored pages after the
    /// print dialog (false when it was cancelled).
    bool PreviewRun(const QString& mode);
    /// The name of printer Index; text 102 for an index below 0.
    QString PreviewPrinterName(int index) const;
    int PageToScreenX(int x) const;
    int PageToScreenY(int y) const;
    int PageToScreenLength(int d) const;
    /// The set-up dialog on page 0 printer, 1 paper type, 2 positioning, 3 colours, 4 fonts; a
    /// print font changed there lays the pages out again.
    void PreviewShowSetup(int page);
    /// Lays the job's pages out again in the print font (a page build; see PrntCopyLayOutAgain).
    void LayPagesOutAgain();
    /// The text of the named entry of the form-field table (names without regard to case).
    QString PreviewFieldText(const QString& name) const;
    void PreviewUpdateStatus();
    void NeuerFont();
    /// Zoom by the sending control (whole sheet, page width, zoom in, zoom out).
    void NeuSkalierung(QObject* sender);
    /// Page buttons: first, previous, next, last.
    void SBtnSeiteSkipClick(QObject* sender);
    void PreviewGotoPage();
    /// The print command.
    void DruckerAusgabe();
    /// The set-up dialog on the page of the sending control.
    void DruckerEinrichten(QObject* sender);
    void SBtnEndeClick();
    /// Edit mode by the button: entering lays the field editors over the current page; leaving
    /// stores their texts when Store is set, and removes them in every case.
    void SBtnEditModusClick(bool store);
    /// Leaves edit mode without storing (paging, zoom, printing, set-up, "Beenden").
    void LeaveEditMode();
    bool EditModeOn() const;
    TFieldEditors& FieldEditors() { return *FFieldEditors; }
    /// Design mode by the button: while it is down one rectangle drawn on the page becomes a new
    /// rich-text field; releasing the button writes the field into the page.
    void SBtnDesignModeClick();
    bool DesignModeOn() const;
    /// A rich-text field was added in this window.
    bool FieldDrawn() const { return FFieldDrawn; }
    /// Paints the paper, then the page with the page painter, on a screen painter.
    void ScreenPaint(QPainter& painter);
    void PreviewPaintText(TPrintCanvas& canvas);
    static void DrawPaperSheet(TPrintCanvas& canvas, int width, int height, int distance, int subPages);

    // Printer document of a direct job (mode "P").
    bool PreviewBeginPrinterDoc();
    /// On the printer's canvas: the next printer page with the printer mapping again; true. For
    /// any other canvas nothing happens and the answer is false.
    bool PreviewNewPrinterPage(TPrintCanvas* canvas);
    void PreviewEndPrinterDoc();
    /// Paper settings to the printer.
    void PreviewApplyPaper();
    /// The printer mapping: origin from the offsets and the printer corrections.
    void SetPrinterMapping(TPrintCanvas& canvas) const;

    /// Scroll positions (pixels) and ranges of the scroll area.
    int VerticalPosition() const;
    int HorizontalPosition() const;
    int VerticalRange() const { return FVerticalRange; }
    int HorizontalRange() const { return FHorizontalRange; }
    void SetScrollRanges();

    bool FormLayerShown() const;
    /// The form drawn under the page (empty unless a form was loaded), its editor and the
    /// image-export panel.
    TFormLayer& FormLayer() { return *FFormLayer; }
    TFormEditPanel& FormEditPanel() { return *FFormEditPanel; }
    TImageExportPanel& ImageExportPanel() { return *FImageExportPanel; }
    /// The form on a canvas once per sub-page; unknown commands are counted in the caption.
    void PreviewPaintForm(TPrintCanvas& canvas);
    /// Every stored page, one copy each, on the device (a direct job's printer, a PDF file).
    bool PreviewPrintAllPages(IPrintDevice& device);
    /// Pages From..To in Passes rounds with PerPage copies of each page; the page shown stays.
    /// False when the device cannot start a document, or while another run is going on. After the
    /// first page the pages are printed one per timer event, so the window keeps repainting; the
    /// user's input reaches only the progress ("PrintProgress"), shown once the run has lasted
    /// PrintProgressDelay; its "Abbrechen" ends the document after the page being printed
    /// (PrintCancelled then says so).
    bool PreviewPrintPages(IPrintDevice& device, int from, int to, int passes, int perPage);
    /// Whether the user cancelled the last run of PreviewPrintPages.
    bool PrintCancelled() const { return FPrintCancelled; }
    /// Milliseconds a print run goes on before its progress is shown (tests set 0).
    static int PrintProgressDelay;
    void RepaintPage();
    void SetWordGroupVisible(bool visible);
    /// Whether the page navigation group is shown (more than one page).
    bool NavigationShown() const;
    bool TextLayerShown() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    /// The stored placement did not fit the screen, or none was stored: fitted again, with the
    /// window's frame, when shown at the place it was given then (FPlaceToFit).
    bool FFitOnShow = false;
    QRect FPlaceToFit;
    friend class TPreviewPaintBox;
    bool FPrintCancelled = false;
    void BuildMenus();
    void BuildToolBars();
    void PreviewTranslate();
    void FormShow();
    void FormHide();
    bool HandleKey(QKeyEvent* event);
    void PaintBoxMouseDown(const QPoint& globalPos);
    void PaintBoxMouseMove(const QPoint& globalPos);
    void PaintBoxMouseUp();
    void DesignMouseDown(const QPoint& at);
    void DesignMouseMove(const QPoint& at);
    void DesignMouseUp();
    /// Zoom and paging finish a new rich-text field first.
    void EndDesignModeWithField();
    void UpdatePageLabel();
    void PrintPassPage(IPrintDevice& device);
    QToolButton* AddButton(QToolBar* bar, const QString& name, const std::function<void()>& handler);

    void SetToolVisible(QWidget* widget, bool visible);

    std::unique_ptr<TFieldEditors> FFieldEditors;
    std::unique_ptr<TFormLayer> FFormLayer;
    TFormEditPanel* FFormEditPanel = nullptr;
    TImageExportPanel* FImageExportPanel = nullptr;
    QPoint FDesignStart;
    QPoint FDesignEnd;
    bool FDesignDragging = false;
    bool FRectangleDrawn = false;
    /// One rectangle per activation of design mode.
    bool FDesignDone = false;
    bool FFieldDrawn = false;
    QPointer<QWidget> FLastFocus; // the control the user worked in, for the focus back from the menu bar
    QHash<QWidget*, QAction*> FToolActions;
    QWidget* FNavigation = nullptr;
    QAction* FNavigationAction = nullptr;
    QAction* FNavigationSeparator = nullptr;
    int FVerticalRange = 0;
    int FHorizontalRange = 0;
    bool FPanning = false;
    QPoint FLastPan;

public:
    // --- controls (named as the window's components) ---
    QWidget* mainMenuBarManagerBar1 = nullptr;
    QMenu* dxDatei = nullptr;
    QMenu* dxDrucken = nullptr;
    QMenu* dxBearbeiten = nullptr;
    QMenu* dxEinstellungen = nullptr;
    QMenu* dxFenster = nullptr;
    QMenu* dxHelp = nullptr;
    QAction* MPSaveDV = nullptr;
    QAction* MPStarten = nullptr;
    QAction* MPBeenden = nullptr;
    QAction* MPDruckerEinrichten = nullptr;
    QAction* MPEditForm = nullptr;
    QAction* MPExportImage = nullptr;
    QAction* MPGanzeSeite = nullptr;
    QAction* MPSeitenbreite = nullptr;
    QAction* MPZoomPlus = nullptr;
    QAction* MPZoomMinus = nullptr;
    QAction* MPDrucker = nullptr;
    QAction* MPPapiertyp = nullptr;
    QAction* MPPositionierung = nullptr;
    QAction* MPFarben = nullptr;
    QAction* MPZeichensatz = nullptr;
    QAction* MPToolbar = nullptr;
    QAction* MPStatusbar = nullptr;
    QAction* MPHilfe = nullptr;
    QToolBar* mainMenuBarManagerBar2 = nullptr;
    QToolBar* mainMenuBarManagerBar3 = nullptr;
    QToolButton* SBtnGanzeSeite = nullptr;
    QToolButton* SBtnSeitenBreite = nullptr;
    QToolButton* SBtnZoomPlus = nullptr;
    QToolButton* SBtnZoomMinus = nullptr;
    QToolButton* SBtnDruckerEinrichten = nullptr;
    QToolButton* SBtnPapierEinrichten = nullptr;
    QToolButton* SBtnPositionierung = nullptr;
    QToolButton* SBtnFarbenEinrichten = nullptr;
    QToolButton* SBtnFontsEinrichten = nullptr;
    QToolButton* SBtnSeiteAnfang = nullptr;
    QToolButton* SBtnSeiteVorher = nullptr;
    QLineEdit* EditSeite = nullptr;
    QToolButton* SBtnSeiteNachher = nullptr;
    QToolButton* SBtnSeiteEnde = nullptr;
    QLabel* LabelAnzSeiten = nullptr;
    QToolButton* SBtnWordInfo = nullptr;
    QToolButton* SBtnWordExport = nullptr;
    /// PDF and support mail; created hidden, nothing shows them.
    QToolButton* FBtnPDF = nullptr;
    QToolButton* FBtnEMail = nullptr;
    QToolButton* SBtnHilfe = nullptr;
    QToolButton* SBtnStartDruck = nullptr;
    QToolButton* SBtnEnde = nullptr;
    QWidget* PanelExportImage = nullptr;
    /// Shown while a rich-text field has the focus.
    TRichTextToolBar* pnlSchriftFormat = nullptr;
    QToolButton* SBtnEditModus = nullptr;
    QToolButton* SBtnDesignMode = nullptr;
    QToolButton* SBtnHintergrund = nullptr;
    QToolButton* SBtnText = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QWidget* PanelZeichenBereich = nullptr;
    TPreviewPaintBox* PaintBox1 = nullptr;
    QMenu* PopupMenuDruckvorschau = nullptr;
    /// Popup menus of the field editors: running change (named fields), restore (edited fields).
    QMenu* PopupMenuEdtLfd = nullptr;
    QMenu* PopupMenuLfdChange = nullptr;
    QMenu* PopupMenuEdits = nullptr;
    QWidget* StatusBar1 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;
};

/// The preview of the newest job, or nullptr.
TFormStdDruck* CurrentPreview();
/// The current preview's font factor in percent; 100 without a preview.
int PreviewFontScale();
/// The current preview's user font; "Arial" without a preview.
QString PreviewUserFont();
/// Creates the preview window of a job and makes it the current preview (the previous one is
/// freed); applies the engine defaults when the engine was not set up.
TFormStdDruck* PreviewCreate(const QString& description);
/// Frees the current preview.
void PreviewFree();

/// True when a printer can be used: a CUPS printer or, in its place, a PDF file through the print
/// dialog (always available here).
bool EnsurePrinterReady();

/// Whether an editable field was drawn since the engine started (offers the edit mode).
bool& EditableFieldsFlag();

} // namespace print
