#pragma once

// The settings dialog "Einstellungen": a page tree on the left and the setting pages on the right.
// Only the program-settings page is offered in the tree; the own-company address, the company logo,
// the pump catalogues and the valve maker are loaded and saved with it. Every showing reloads the
// pages from "QN.ini" and the user database; only OK writes.

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace controls {
class TFarbPanel;
class TRadioGroupQD;
} // namespace controls

namespace mainwindow {

/// Program settings: automatic calculation, backups, tree expansion, delete question, language.
class TfraProgrammEinst : public QWidget {
    Q_OBJECT
public:
    explicit TfraProgrammEinst(QWidget* parent = nullptr);
    void LoadSettings();
    void SaveSettings();
    void cbAutoBackupsClick();
    void cbLanguageSelectionClick();

    controls::TRadioGroupQD* rgAutoCalc;
    QGroupBox* GroupBox1;
    QCheckBox* cbAutoBackups;
    controls::TRadioGroupQD* rgBackPeriods;
    QPushButton* btnBackup;
    controls::TRadioGroupQD* rgAufklappung;
    QGroupBox* rgDelPrefs;
    QCheckBox* cbDelshow;
    QGroupBox* gbLanguagePref;
    QCheckBox* cbLanguageSelection;
    QComboBox* cmbLanguage;
    QLabel* lLanguage;
    QLabel* lAktuell;
    QLabel* lAktSprache;
    /// The language value saved by OK: the current language code, or "auto".
    QString LanguageValue;
};

/// The own company's address (loaded from and saved to the user database's own-company contact).
class TfraCompanyAddress : public QWidget {
    Q_OBJECT
public:
    explicit TfraCompanyAddress(QWidget* parent = nullptr);
    QLineEdit *eCompany, *eFirstName, *eName, *eStreet, *eHausNo, *eZip, *eCity, *eTel, *eFax, *eMail;
    QComboBox* cmbCountry;
    QComboBox* cmbTitel;
};

/// The company logo of the printouts and its alignment.
class TfraCompanyLogo : public QWidget {
    Q_OBJECT
public:
    explicit TfraCompanyLogo(QWidget* parent = nullptr);
    void LoadLogo(int ownCompanyId, const QSqlDatabase& db);
    /// Takes a chosen picture file (the open dialog's answer); false when it was refused.
    bool ChooseLogo(const QString& fileName);
    void btnClearLogoClick();

    QLabel* imgReg1;
    controls::TRadioGroupQD* rgAlign;
    QPushButton* btnCompanyLogo;
    QPushButton* btnClearLogo;
    QPlainTextEdit* MemImg1;
    QPlainTextEdit* MemoError;
    QString SourcePath;
    QString DestinationPath;
    QString RelativePath;
    bool Changed = false;
    /// 1 left, 2 centred, 3 right; 0 when none was chosen since the set-up.
    int ChosenAlignment = 0;
};

/// The VDI 3805 pump catalogues to use: one ticked row per catalogue file.
class TfraPumpenHersteler : public QWidget {
    Q_OBJECT
public:
    explicit TfraPumpenHersteler(QWidget* parent = nullptr);
    void LoadCatalogues();
    QTableWidget* SGrPumpHerst;
    QLabel* lblUeber;
};

/// The valve maker of new and resized radiators (only Heimeier is offered).
class TfraVentilHersteller : public QWidget {
    Q_OBJECT
public:
    explicit TfraVentilHersteller(QWidget* parent = nullptr);
    QRadioButton *rbHeimeier, *rbDanfoss, *rbOventrop, *rbHoneywell, *rbOther;
};

class TvPreferenves : public QDialog {
    Q_OBJECT
public:
    explicit TvPreferenves(QWidget* parent = nullptr);

    /// Loads every page (each time the dialog is shown).
    void FormShow();
    /// Saves every page (OK).
    void ntOkClick();
    void btCancelClick();
    void TreeView1Change(QTreeWidgetItem* node);
    /// The user database the dialog reads and writes the own company in; the program's user-data
    /// connection when none is set.
    void SetUserDatabase(const QSqlDatabase& db);
    /// Ticks the row of a catalogue file, or the first row when the catalogue choice was never stored.
    void MarkPumpCatalogue(const QString& fileName);

    QTreeWidget* TreeView1;
    controls::TFarbPanel* FarbPanel1;
    QWidget* pnlEmpty;
    QLabel* lblCaption;
    TfraCompanyAddress* fraCompanyAddress;
    TfraCompanyLogo* fraCompanyLogo;
    TfraPumpenHersteler* fraPumpenHersteler;
    TfraVentilHersteller* fraVentilHersteller;
    TfraProgrammEinst* fraProgrammEinst;
    QPushButton* ntOk;
    QPushButton* btCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<QWidget*> Pages() const;
    QSqlDatabase UserDatabase() const;
    int FOwnCompanyId = 0;
    QSqlDatabase FUserDb;
};

} // namespace mainwindow
