#pragma once

// The set-up dialog "Einrichten des Ausdrucks": printer and bin, paper format, positioning,
// colours and font of the preview's per-form print settings. OK applies them to the preview and
// writes them to Druck.ini.

#include "PrintCanvas.h"

#include <QDialog>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;

namespace print {

class TFormStdDruck;

class TDlgDruckEinrichten : public QDialog {
    Q_OBJECT
public:
    /// Page: 0 printer, 1 paper type, 2 positioning, 3 colours, 4 fonts (another value: printer).
    TDlgDruckEinrichten(TFormStdDruck* preview, int page);

    /// The OK button: checks, applies and closes (stays open when the check says no).
    void BitBtnOKClick();
    /// Moves the offsets by the chosen step ("up" subtracts from the vertical offset).
    void MoveOffset(QObject* sender);
    /// Opens the colour dialog for the text, form or paper colour (by the control's name).
    void ChooseColor(QObject* sender);

    QTabWidget* PageControl = nullptr;
    QWidget* TabSheetDrucker = nullptr;
    QWidget* TabSheetPapierart = nullptr;
    QWidget* TabSheetPosition = nullptr;
    QWidget* TabSheetFarben = nullptr;
    QWidget* TabSheetFonts = nullptr;
    QLabel* LabelPrinter = nullptr;
    QListWidget* ListBoxPrinters = nullptr;
    QRadioButton* RBtnSchachtAuto = nullptr;
    QRadioButton* RBtnSchachtOben = nullptr;
    QRadioButton* RBtnSchachtUnten = nullptr;
    QRadioButton* RBtnNoBinSlct = nullptr;
    QPushButton* SBtnDruckerEinrichten = nullptr;
    QRadioButton* RBtnDinA4 = nullptr;
    QRadioButton* RBtn12Zoll = nullptr;
    QRadioButton* RBtnDinA4Quer = nullptr;
    QRadioButton* RBtnUserDef = nullptr;
    QLineEdit* EditPapierLaenge = nullptr;
    QLineEdit* EditPapierBreite = nullptr;
    QRadioButton* RBtnBlanko = nullptr;
    QRadioButton* RBtnVordruck = nullptr;
    QLineEdit* EditXOffset = nullptr;
    QLineEdit* EditYOffset = nullptr;
    QToolButton* FBtnUp = nullptr;
    QToolButton* FBtnDown = nullptr;
    QToolButton* FBtnLeft = nullptr;
    QToolButton* FBtnRight = nullptr;
    QRadioButton* RBtnStep100 = nullptr;
    QRadioButton* RBtnStep10 = nullptr;
    QRadioButton* RBtnStep1 = nullptr;
    QLineEdit* EditAnzSubPages = nullptr;
    QLineEdit* EditAbstSubPages = nullptr;
    QWidget* PanelTabZl = nullptr;
    QPushButton* SBtnTextFarbe = nullptr;
    QPushButton* SBtnFormFarbe = nullptr;
    QPushButton* SBtnPapierFarbe = nullptr;
    QLineEdit* EditFarbeText = nullptr;
    QLineEdit* EditFarbeForm = nullptr;
    QLineEdit* EditFarbePapier = nullptr;
    QListWidget* ListBoxFonts = nullptr;
    QLabel* LabelTextprobe = nullptr;
    QWidget* PanelFontFaktor = nullptr;
    QSpinBox* UpDownFontFaktor = nullptr;
    QPushButton* BitBtnOK = nullptr;
    QPushButton* BitBtnAbbruch = nullptr;
    QPushButton* BitBtnVorschau = nullptr;

    TColor ColorText = 0;
    TColor ColorForm = 0;
    TColor ColorPaper = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* BuildPrinterPage();
    QWidget* BuildPaperPage();
    QWidget* BuildPositionPage();
    QWidget* BuildColorPage();
    QWidget* BuildFontPage();
    void ShowColors();
    void LoadFonts();
    void ApplyPrinterChoice();
    int Step() const;

    TFormStdDruck* FPreview;
    /// The font the list showed when it was loaded: the preview's, or what stands in for it.
    QString FShownFont;
    int FLastTab = 0;
    QLabel* FSampleText = nullptr;
    QLabel* FSampleForm = nullptr;
    QLabel* FSamplePaper = nullptr;
};

} // namespace print
