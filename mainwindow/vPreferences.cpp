/*
 * Builds the settings dialog with its pages and moves values between their widgets and two stores:
 * the settings reached through the QNRead and QNWrite calls, and table Contacts of the user
 * database. The constructors create the widgets, FormShow fills them each time the dialog is
 * shown, and ntOkClick writes them back. FormShow also finds or creates the own company and keeps
 * its number in FOwnCompanyId, which ntOkClick needs, so showing must come before saving. The tree
 * on the left picks the page: each node carries a pointer to the widget that TreeView1Change shows
 * while it hides the rest.
 */
#include "vPreferences.h"
#include "AccessKeys.h"
#include "ComboBoxEx.h"

#include "PumpCatalogueFiles.h"

#include "Main.h"
#include "MainShared.h"
#include "QNSettings.h"

#include "FarbPanel.h"
#include "GroupBoxQD.h"
#include "modVirContact.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "FileUtils.h"
#include "ToolsQNUi.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using calc::TModelVirContact;

namespace mainwindow {

namespace {

// A caption framed by blanks, as the group captions are written.
QString Framed(int nr, const char* fallback)
{
    return QLatin1Char(' ') + environment::TextOrFallback(nr, fallback) + QLatin1Char(' ');
}

QColor PageBackground()
{
    // The dialog and its pages share this one colour, so a page shows no seam against the frame
    // around it.
    return environment::ColorFromTColor(environment::ApplValues().PanelColors[0]);
}

// Copies the widget's palette and changes only the Window role, so text and button colours stay as
// they were. Without autoFillBackground a child widget would not paint that colour itself.
void Paint(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

// Creates a radio group owned by the parent, with the position in items as the index that is later
// stored.
controls::TRadioGroupQD* RadioGroup(const char* name, const QString& caption, const QStringList& items, QWidget* parent)
{
    auto* group = new controls::TRadioGroupQD(parent);
    group->setObjectName(QString::fromLatin1(name));
    group->SetCaption(caption);
    group->SetItems(items);
    // Reserves 22 pixels per item plus 26 with a caption or 12 without one. Three items under a
    // caption need 26 + 66 = 92, two items without a caption 12 + 44 = 56.
    group->setMinimumHeight((caption.isEmpty() ? 12 : 26) + 22 * static_cast<int>(items.size()));
    return group;
}

// The parent owns the new field, so callers keep only a plain pointer and never delete it.
QLineEdit* Edit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// The own company lives in table Contacts of the user database; a database without it has none.
bool HasContacts(const QSqlDatabase& db)
{
    // Validity is tested first, so a default-constructed handle ends here with false. The name is
    // compared without regard to case, so a table listed as CONTACTS counts as well.
    return db.isValid() && db.tables().contains(QStringLiteral("Contacts"), Qt::CaseInsensitive);
}

// Without a connection the result is an invalid handle rather than an error. HasContacts turns
// that into "no contacts", which the callers already handle.
QSqlDatabase ProgramUserDatabase()
{
    environment::TDbConnection* connection = environment::UserDataConnection();
    return connection ? connection->Database() : QSqlDatabase();
}


} // namespace

// --- program settings ---------------------------------------------------------------------------------

TfraProgrammEinst::TfraProgrammEinst(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TfraProgrammEinst"));
    Paint(this, PageBackground());
    // Gives the value a usable start, because SaveSettings writes LanguageValue and not the text
    // of the combo box.
    LanguageValue = environment::CurrentLanguage();

    // The item order is the stored format: SaveSettings writes the index, so 0 means automatic, 1
    // on request and 2 never. Reordering the items would change the meaning of settings already
    // stored.
    rgAutoCalc = RadioGroup("rgAutoCalc", Framed(6037, "Neuberechnung der Ergebnisse"),
                            {environment::TextOrFallback(1032, "automatisch"),
                             environment::TextOrFallback(6152, "auf Nachfrage"),
                             environment::TextOrFallback(6153, "nie")},
                            this);
    GroupBox1 = new QGroupBox(Framed(6036, "Datensicherung"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    cbAutoBackups = new QCheckBox(environment::TextOrFallback(6038, "Automatische Backups"), GroupBox1);
    cbAutoBackups->setObjectName(QStringLiteral("cbAutoBackups"));
    cbAutoBackups->setToolTip(environment::TextOrFallback(6039, ""));
    // Index 0 is the backup before opening and 1 the one after closing; -1 stands for no period
    // and goes with the unticked box above. The group has no caption because GroupBox1 already
    // frames it.
    rgBackPeriods = RadioGroup("rgBackPeriods", QString(),
                               {environment::TextOrFallback(6203, "vor dem Öffnen des Projekts"),
                                environment::TextOrFallback(6204, "nach dem Schließen des Projekts")},
                               GroupBox1);
    btnBackup = new QPushButton(environment::TextOrFallback(6040, "Projekt jetzt sichern"), GroupBox1);
    btnBackup->setObjectName(QStringLiteral("btnBackup"));
    btnBackup->setToolTip(environment::TextOrFallback(6041, ""));
    auto* backupLayout = new QVBoxLayout(GroupBox1);
    backupLayout->addWidget(cbAutoBackups);
    backupLayout->addWidget(rgBackPeriods);
    backupLayout->addWidget(btnBackup, 0, Qt::AlignLeft);

    // The index is stored as the level, 0 for the first item and 1 for the second, so new levels
    // belong at the end.
    rgAufklappung = RadioGroup(
        "rgAufklappung", Framed(6280, "Projektbaum aufklappen bis"),
        {environment::TextOrFallback(1632, "Raum"), environment::TextOrFallback(5660, "Heizkreis")}, this);
    rgDelPrefs = new QGroupBox(Framed(6128, "Löschen"), this);
    rgDelPrefs->setObjectName(QStringLiteral("rgDelPrefs"));
    rgDelPrefs->setToolTip(environment::TextOrFallback(6129, ""));
    cbDelshow = new QCheckBox(environment::TextOrFallback(6131, "Vor dem Löschen fragen"), rgDelPrefs);
    cbDelshow->setObjectName(QStringLiteral("cbDelshow"));
    cbDelshow->setToolTip(environment::TextOrFallback(6129, ""));
    (new QVBoxLayout(rgDelPrefs))->addWidget(cbDelshow);
    // The group is hidden, but LoadSettings and SaveSettings still handle its check box, so
    // pressing OK keeps the stored choice.
    rgDelPrefs->hide();

    gbLanguagePref = new QGroupBox(this);
    gbLanguagePref->setObjectName(QStringLiteral("gbLanguagePref"));
    gbLanguagePref->setToolTip(environment::TextOrFallback(6151, ""));
    cbLanguageSelection = new QCheckBox(environment::TextOrFallback(6206, "Sprache selbst wählen"), gbLanguagePref);
    cbLanguageSelection->setObjectName(QStringLiteral("cbLanguageSelection"));
    cbLanguageSelection->hide();
    cmbLanguage = new QComboBox(gbLanguagePref);
    cmbLanguage->setObjectName(QStringLiteral("cmbLanguage"));
    // The second argument is the language code kept as item data. LoadSettings looks the entry up
    // by this code, so the visible names can change freely.
    cmbLanguage->addItem(QStringLiteral("Deutsch"), QStringLiteral("GER"));
    cmbLanguage->addItem(QStringLiteral("English"), QStringLiteral("ENG"));
    lLanguage = new QLabel(environment::TextOrFallback(151, "Sprache") + QLatin1Char(':'), gbLanguagePref);
    lLanguage->setObjectName(QStringLiteral("lLanguage"));
    lAktuell = new QLabel(environment::TextOrFallback(1130, "Aktuell") + QLatin1Char(':'), gbLanguagePref);
    lAktuell->setObjectName(QStringLiteral("lAktuell"));
    lAktSprache = new QLabel(gbLanguagePref);
    lAktSprache->setObjectName(QStringLiteral("lAktSprache"));
    auto* languageLayout = new QGridLayout(gbLanguagePref);
    languageLayout->addWidget(lLanguage, 0, 0);
    languageLayout->addWidget(cmbLanguage, 0, 1);
    languageLayout->addWidget(lAktuell, 1, 0);
    languageLayout->addWidget(lAktSprache, 1, 1);
    // A disabled parent keeps its children disabled in Qt, so the setEnabled calls on the single
    // language widgets have no visible effect while the group is off.
    gbLanguagePref->setEnabled(false);
    gbLanguagePref->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addWidget(rgAutoCalc);
    layout->addWidget(GroupBox1);
    layout->addWidget(rgAufklappung);
    layout->addWidget(rgDelPrefs);
    layout->addWidget(gbLanguagePref);
    layout->addStretch(1);

    // The signal is clicked and not toggled: setChecked in LoadSettings does not emit it, so the
    // handler runs for the user's clicks and does not interfere while settings are loaded.
    connect(cbAutoBackups, &QCheckBox::clicked, this, &TfraProgrammEinst::cbAutoBackupsClick);
    connect(cbLanguageSelection, &QCheckBox::clicked, this, &TfraProgrammEinst::cbLanguageSelectionClick);
    // The backup starts at once and does not wait for OK. Passing this as context ends the
    // connection together with the page.
    connect(btnBackup, &QPushButton::clicked, this, [] { BackupCurrentProject(); });
}

// Keeps the check box and the period consistent: unticked goes with index -1, ticked with an index
// of at least 0. LoadSettings restores the same rule for stored values.
void TfraProgrammEinst::cbAutoBackupsClick()
{
    const bool on = cbAutoBackups->isChecked();
    rgBackPeriods->setEnabled(on);
    if (!on)
        rgBackPeriods->SetItemIndex(-1); // saving then writes Periode = -1
    else if (rgBackPeriods->ItemIndex() < 0)
        rgBackPeriods->SetItemIndex(0); // ticked without a period, no backup would ever be made
}

// Unticking replaces the language code by "auto", the word that LoadSettings compares with,
// ignoring case, to decide whether the box is ticked.
void TfraProgrammEinst::cbLanguageSelectionClick()
{
    const bool on = cbLanguageSelection->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lLanguage, cmbLanguage, lAktuell, lAktSprache})
        w->setEnabled(on);
    if (!on)
        LanguageValue = QStringLiteral("auto");
}

void TfraProgrammEinst::LoadSettings()
{
    // The switch is stored as text. "0" and "false" in any case mean off, with blanks around them
    // ignored; other values such as "1" or the "-1" written by ntOkClick mean on.
    const QString autoBack = QNReadString(QStringLiteral("Back"), QStringLiteral("Auto_Back"), QStringLiteral("0"));
    const bool backups = autoBack.trimmed() != QLatin1String("0") && autoBack.trimmed().compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    cbAutoBackups->setChecked(backups);
    rgBackPeriods->setEnabled(backups);
    rgAutoCalc->SetItemIndex(QNReadInteger(QStringLiteral("Calc"), QStringLiteral("Modis"), 0));
    // The default -1 means that no period was stored. It has to be read before the check below,
    // which replaces it by 0 when backups are on.
    rgBackPeriods->SetItemIndex(QNReadInteger(QStringLiteral("Made_Backup"), QStringLiteral("Periode"), -1));
    if (backups && rgBackPeriods->ItemIndex() < 0)
        rgBackPeriods->SetItemIndex(0); // settings stored ticked without a period: OK stores one
    cbDelshow->setChecked(QNReadInteger(QStringLiteral("Loeschen"), QStringLiteral("Del_Box_Show"), 1) != 0);
    rgAufklappung->SetItemIndex(QNReadInteger(QStringLiteral("Load"), QStringLiteral("Level"), 0));
    const QString current = environment::CurrentLanguage();
    lAktSprache->setText(current);
    // findData gives -1 for a language that is not in the list; max turns that into 0, so the
    // first entry is selected instead of none.
    cmbLanguage->setCurrentIndex(std::max(0, cmbLanguage->findData(current)));
    const QString active = QNReadString(QStringLiteral("Sprache"), QStringLiteral("aktiveSprache"), QStringLiteral("GER"));
    const bool manual = active.toUpper() != QLatin1String("AUTO");
    cbLanguageSelection->setChecked(manual);
    for (QWidget* w : std::initializer_list<QWidget*>{lLanguage, cmbLanguage, lAktuell, lAktSprache})
        w->setEnabled(manual);
    LanguageValue = current;
}

// Writes the values of this page except the backup switch, which ntOkClick stores itself under
// Back. A new setting on this page needs its line both here and in LoadSettings.
void TfraProgrammEinst::SaveSettings()
{
    // With backups off the index is -1, so the stored period alone also tells that none is wanted.
    QNWriteInteger(QStringLiteral("Made_Backup"), QStringLiteral("Periode"), rgBackPeriods->ItemIndex());
    QNWriteInteger(QStringLiteral("Calc"), QStringLiteral("Modis"), rgAutoCalc->ItemIndex());
    QNWriteInteger(QStringLiteral("Loeschen"), QStringLiteral("Del_Box_Show"), cbDelshow->isChecked() ? 1 : 0);
    QNWriteInteger(QStringLiteral("Load"), QStringLiteral("Level"), rgAufklappung->ItemIndex());
    QNWriteString(QStringLiteral("Sprache"), QStringLiteral("aktiveSprache"), LanguageValue);
    LogInfo(QStringLiteral("Einstellungen sichern"));
}

// --- own company ---------------------------------------------------------------------------------------

TfraCompanyAddress::TfraCompanyAddress(QWidget* parent) : QWidget(parent)
{
    // This page holds no logic of its own. FormShow fills the fields from the contact record and
    // ntOkClick reads them back, so a new field must be added in both places.
    setObjectName(QStringLiteral("TfraCompanyAddress"));
    Paint(this, PageBackground());
    eCompany = Edit("eCompany", this);
    eFirstName = Edit("eFirstName", this);
    eName = Edit("eName", this);
    eStreet = Edit("eStreet", this);
    eHausNo = Edit("eHausNo", this);
    eZip = Edit("eZip", this);
    eCity = Edit("eCity", this);
    eTel = Edit("eTel", this);
    eFax = Edit("eFax", this);
    eMail = Edit("eMail", this);
    cmbCountry = new QComboBox(this);
    cmbCountry->setObjectName(QStringLiteral("cmbCountry"));
    // Editable, so a country outside the list can be shown and typed. ntOkClick therefore reads
    // the current text and not an index.
    cmbCountry->setEditable(true);
    cmbCountry->addItem(QStringLiteral("DE"));
    cmbTitel = new QComboBox(this);
    cmbTitel->setObjectName(QStringLiteral("cmbTitel"));
    // Free text is allowed here too, as a stored title need not be one of the two entries.
    cmbTitel->setEditable(true);
    cmbTitel->addItems({environment::TextOrFallback(5963, "Herrn"), environment::TextOrFallback(5964, "Frau")});
    auto* form = new QFormLayout(this);
    form->addRow(environment::TextOrFallback(1814, "Firma"), eCompany);
    form->addRow(environment::TextOrFallback(5958, "Anrede"), cmbTitel);
    form->addRow(environment::TextOrFallback(37, "Vorname"), eFirstName);
    form->addRow(environment::TextOrFallback(54, "Name"), eName);
    // Street and house number share one form row but stay separate fields, because the contact
    // record keeps them apart as Address and HouseNo.
    auto* street = new QHBoxLayout;
    street->addWidget(eStreet, 1);
    street->addWidget(new QLabel(environment::TextOrFallback(5957, "Hausnr."), this));
    street->addWidget(eHausNo);
    eHausNo->setMaximumWidth(60);
    form->addRow(environment::TextOrFallback(57, "Straße"), street);
    auto* city = new QHBoxLayout;
    eZip->setMaximumWidth(70);
    city->addWidget(eZip);
    city->addWidget(eCity, 1);
    form->addRow(
        environment::TextOrFallback(289, "PLZ") + QStringLiteral(", ") + environment::TextOrFallback(55, "Ort"), city);
    form->addRow(environment::TextOrFallback(58, "Land"), cmbCountry);
    form->addRow(environment::TextOrFallback(59, "Telefon"), eTel);
    form->addRow(environment::TextOrFallback(40, "Telefax"), eFax);
    form->addRow(environment::TextOrFallback(680, "E-Mail"), eMail);
}

// --- company logo -------------------------------------------------------------------------------------

TfraCompanyLogo::TfraCompanyLogo(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TfraCompanyLogo"));
    Paint(this, PageBackground());
    imgReg1 = new QLabel(this);
    imgReg1->setObjectName(QStringLiteral("imgReg1"));
    imgReg1->setMinimumSize(200, 80);
    rgAlign = RadioGroup("rgAlign", environment::TextOrFallback(5115, "Ausrichtung"),
                         {environment::TextOrFallback(5508, "links"), environment::TextOrFallback(3984, "zentriert"),
                          environment::TextOrFallback(5510, "rechts")},
                         this);
    btnCompanyLogo = new QPushButton(environment::TextOrFallback(5961, "Logo laden"), this);
    btnCompanyLogo->setObjectName(QStringLiteral("btnCompanyLogo"));
    btnClearLogo = new QPushButton(environment::TextOrFallback(6208, "Logo entfernen"), this);
    btnClearLogo->setObjectName(QStringLiteral("btnClearLogo"));
    MemImg1 = new QPlainTextEdit(environment::TextOrFallback(5768, ""), this);
    MemImg1->setObjectName(QStringLiteral("MemImg1"));
    MemImg1->setReadOnly(true);
    MemoError = new QPlainTextEdit(this);
    MemoError->setObjectName(QStringLiteral("MemoError"));
    MemoError->setReadOnly(true);
    // Hidden widgets take no room in the layout. ChooseLogo shows MemoError again when a picture
    // exceeds the size limits.
    for (QWidget* w : std::initializer_list<QWidget*>{btnCompanyLogo, btnClearLogo, MemImg1, MemoError})
        w->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(imgReg1);
    layout->addWidget(rgAlign);
    layout->addWidget(btnCompanyLogo, 0, Qt::AlignLeft);
    layout->addWidget(btnClearLogo, 0, Qt::AlignLeft);
    layout->addWidget(MemImg1);
    layout->addWidget(MemoError);
    layout->addStretch(1);
    // The radio index counts from 0 while the stored alignment counts from 1, so "zentriert" at
    // index 1 becomes 2. LoadLogo does the reverse.
    connect(rgAlign, &controls::TRadioGroupQD::Clicked, this, [this] { ChosenAlignment = rgAlign->ItemIndex() + 1; });
    connect(btnClearLogo, &QPushButton::clicked, this, &TfraCompanyLogo::btnClearLogoClick);
}

// The picture comes from a fixed file below the image folder; the company number and the database
// serve only to read the alignment.
void TfraCompanyLogo::LoadLogo(int ownCompanyId, const QSqlDatabase& db)
{
    const QString file = environment::JoinPath(environment::Path().ImagesDir, QStringLiteral("Logos/Tervona.bmp"));
    QImage picture;
    // Both tests must pass: a file that exists but cannot be decoded is treated like a missing
    // one, and the label is hidden.
    if (QFileInfo::exists(file) && picture.load(file)) {
        imgReg1->setPixmap(QPixmap::fromImage(picture));
        imgReg1->show();
        LogInfo(QStringLiteral("CompanyLogo Load correctly"));
    } else {
        imgReg1->hide();
        LogInfo(QStringLiteral("CompanyLogo does not Exist"));
    }
    // 0 means that no alignment is known, as when there is no own company or no table Contacts.
    int alignment = 0;
    if (ownCompanyId > 0 && HasContacts(db)) {
        TModelVirContact contact(nullptr);
        contact.Number = ownCompanyId;
        alignment = contact.GetLogoAlignment(db);
    }
    // Maps the stored 1 to 3 onto the indexes 0 to 2, so 3 selects "rechts". Values outside that
    // range, such as 0 or 7, fall back to index 0, "links".
    rgAlign->SetItemIndex(alignment >= 1 && alignment <= 3 ? alignment - 1 : 0);
}

// Takes over a picture file for the logo but only notes the paths; ntOkClick does the copying, so
// a cancelled dialog leaves the user's files untouched. The result is false only when the file
// type is refused, and then nothing here has changed.
bool TfraCompanyLogo::ChooseLogo(const QString& fileName)
{
    // The test looks at the text after the last dot, not at the content, and ignores case, so
    // "logo.BMP" passes and "logo.png" is refused with a message.
    if (QFileInfo(fileName).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) != 0) {
        environment::ShowErrorBox(environment::GetText(6209) + environment::GetText(9604),
                                  QString::fromLatin1(environment::ProductWord));
        return false;
    }
    const QString name = QFileInfo(fileName).fileName();
    // The relative path is what goes into the contact record, while the destination joins it to
    // the user data folder. For "logo.bmp" the record gets "Bilder/logo.bmp".
    RelativePath = QStringLiteral("Bilder/") + name;
    SourcePath = fileName;
    DestinationPath = environment::JoinPath(environment::Path().BenutzerdatenDir, RelativePath);
    QImage picture(fileName);
    // The limits are inclusive: a picture 200 high and 1000 wide is still shown. Height is tested
    // first, so one of 1200 by 300 reports only the height.
    if (picture.height() > 200) {
        MemoError->setPlainText(environment::GetText(5765) + QLatin1Char('\n') + environment::GetText(5766));
        MemoError->show();
        LogInfo(QStringLiteral("CompanyLogo zu hoch"));
    } else if (picture.width() > 1000) {
        MemoError->setPlainText(environment::GetText(5767) + QLatin1Char('\n') + environment::GetText(5766));
        MemoError->show();
        LogInfo(QStringLiteral("CompanyLogo zu breit"));
    } else {
        imgReg1->setPixmap(QPixmap::fromImage(picture));
        imgReg1->show();
        MemoError->hide();
        LogInfo(QStringLiteral("Load CompanyLogo from ") + fileName);
    }
    Changed = true;
    return true;
}

// Empty paths together with Changed tell ntOkClick to skip the copy and to store an empty logo
// path. A picture file copied earlier stays on the disk.
void TfraCompanyLogo::btnClearLogoClick()
{
    SourcePath.clear();
    DestinationPath.clear();
    RelativePath.clear();
    imgReg1->hide();
    Changed = true;
}

// --- pump catalogues -------------------------------------------------------------------------------------

TfraPumpenHersteler::TfraPumpenHersteler(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TfraPumpenHersteler"));
    Paint(this, PageBackground());
    // The columns are tick, maker, file name and revision date. Column 2 identifies a catalogue
    // when choices are stored and restored, so its position matters to FormShow, MarkPumpCatalogue
    // and ntOkClick.
    SGrPumpHerst = new QTableWidget(1, 4, this);
    SGrPumpHerst->setObjectName(QStringLiteral("SGrPumpHerst"));
    SGrPumpHerst->setHorizontalHeaderLabels({QString(), environment::TextOrFallback(813, "Hersteller"),
                                             environment::TextOrFallback(5919, "Datei"),
                                             environment::TextOrFallback(5920, "Stand")});
    SGrPumpHerst->verticalHeader()->hide();
    SGrPumpHerst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (auto [column, width] : {std::pair{0, 20}, std::pair{1, 120}, std::pair{2, 140}, std::pair{3, 90}})
        SGrPumpHerst->setColumnWidth(column, width);
    SGrPumpHerst->setRowHidden(0, true); // row 0 stands for the fixed title row
    lblUeber = new QLabel(environment::TextOrFallback(5798, "Pumpenkataloge"), this);
    lblUeber->setObjectName(QStringLiteral("lblUeber"));
    lblUeber->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblUeber);
    layout->addWidget(SGrPumpHerst, 1);
    // The folder is read during construction; FormShow resets the ticks but does not list the
    // files again.
    LoadCatalogues();
}

// Rebuilds the rows from the *.mdb files in the catalogue folder. Row 0 stays in place, so file i
// stands in row i + 1, and other loops over this grid start at 1.
void TfraPumpenHersteler::LoadCatalogues()
{
    // The slash is needed because folder and file name are simply joined further down. An empty
    // folder stays empty, so that it can be recognised.
    QString folder = environment::Path().HerstellerVDI3805Dir;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Shrinking to the title row deletes the old items, so a second call leaves no outdated
    // catalogues behind.
    SGrPumpHerst->setRowCount(1);
    // An empty path would make QDir list the current directory, so the grid stays empty instead.
    if (folder.isEmpty())
        return;
    // Sorting by name gives the rows a fixed order, on which the choice of the first catalogue in
    // MarkPumpCatalogue depends.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    SGrPumpHerst->setRowCount(1 + static_cast<int>(files.size()));
    for (int i = 0; i < files.size(); ++i) {
        const int row = i + 1;
        auto* tick = new QTableWidgetItem;
        // The flags allow ticking but neither selecting nor editing the cell.
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Qt draws a check box only once a check state is set, so this is needed even for an
        // unticked row.
        tick->setCheckState(Qt::Unchecked);
        SGrPumpHerst->setItem(row, 0, tick);
        // The file name is set before the header is read, so a catalogue whose header cannot be
        // read is still listed and can be ticked. Its maker and date cells then have no item at
        // all.
        SGrPumpHerst->setItem(row, 2, new QTableWidgetItem(files[i]));
        if (const auto header = catalogdb::ReadPumpCatalogueHeader(folder + files[i])) {
            SGrPumpHerst->setItem(row, 1, new QTableWidgetItem(header->Maker));
            SGrPumpHerst->setItem(row, 3, new QTableWidgetItem(header->RevisionDate));
        }
    }
}

// --- valve maker ------------------------------------------------------------------------------------------

TfraVentilHersteller::TfraVentilHersteller(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TfraVentilHersteller"));
    Paint(this, PageBackground());
    // The buttons share this page as parent, which makes them exclude each other in Qt without a
    // button group.
    auto radio = [this](const char* name, const QString& caption) {
        auto* button = new QRadioButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    rbHeimeier = radio("rbHeimeier", QStringLiteral("Heimeier"));
    rbDanfoss = radio("rbDanfoss", QStringLiteral("Danfoss"));
    rbOventrop = radio("rbOventrop", QStringLiteral("Oventrop"));
    rbHoneywell = radio("rbHoneywell", QStringLiteral("Honeywell"));
    rbOther = radio("rbOther", environment::TextOrFallback(6093, "anderer Hersteller"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(environment::TextOrFallback(6091, "Ventilhersteller"), this));
    layout->addWidget(new QLabel(environment::TextOrFallback(6092, ""), this));
    for (QRadioButton* b : {rbHeimeier, rbDanfoss, rbOventrop, rbHoneywell, rbOther}) {
        layout->addWidget(b);
        // Only the first button is visible. The others still exist because FormShow may check one
        // of them to match the stored name.
        b->setVisible(b == rbHeimeier);
    }
    layout->addStretch(1);
}

// --- the dialog -------------------------------------------------------------------------------------------

TvPreferenves::TvPreferenves(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("vPreferenves"));
    setWindowTitle(environment::TextOrFallback(7547, "Einstellungen"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowCloseButtonHint);
    resize(589, 384); // grows when the pages need more
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the text in proportion to the widths and heights given in pixels
    // below.
    font.setPixelSize(11);
    setFont(font);
    Paint(this, PageBackground());

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setIndentation(19);
    TreeView1->setFixedWidth(191);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* mainPanel = new QWidget(this);
    mainPanel->setObjectName(QStringLiteral("mainPanel"));
    FarbPanel1 = new controls::TFarbPanel(mainPanel);
    FarbPanel1->setObjectName(QStringLiteral("FarbPanel1"));
    FarbPanel1->setFixedHeight(20);
    FarbPanel1->SetFarbeAnfang(environment::ApplValues().AccentColor);
    FarbPanel1->SetFarbeEnde(environment::ApplValues().AccentColor);
    FarbPanel1->SetFontColor(0xFFFFFF);
    QFont banner(QStringLiteral("DejaVu Sans"));
    banner.setPixelSize(13);
    banner.setBold(true);
    FarbPanel1->setFont(banner);
    pnlEmpty = new QWidget(mainPanel);
    pnlEmpty->setObjectName(QStringLiteral("pnlEmpty"));
    Paint(pnlEmpty, PageBackground());
    lblCaption = new QLabel(
        environment::TextOrFallback(6195, "Bitte wählen Sie links einen Bereich der Einstellungen."), pnlEmpty);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setWordWrap(true);
    auto* emptyLayout = new QVBoxLayout(pnlEmpty);
    emptyLayout->addWidget(lblCaption);
    emptyLayout->addStretch(1);
    fraCompanyAddress = new TfraCompanyAddress(mainPanel);
    fraCompanyLogo = new TfraCompanyLogo(mainPanel);
    fraPumpenHersteler = new TfraPumpenHersteler(mainPanel);
    fraVentilHersteller = new TfraVentilHersteller(mainPanel);
    fraProgrammEinst = new TfraProgrammEinst(mainPanel);
    auto* panelLayout = new QVBoxLayout(mainPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(FarbPanel1);
    // All pages sit in the same layout below the banner. Since a hidden widget takes no room, the
    // one visible page gets the whole space.
    for (QWidget* page : Pages()) {
        panelLayout->addWidget(page, 1);
        page->hide();
    }
    pnlEmpty->show();

    auto* pnlUnten = new QWidget(this);
    pnlUnten->setObjectName(QStringLiteral("pnlUnten"));
    pnlUnten->setFixedHeight(41);
    ntOk = new QPushButton(QStringLiteral("     ") + environment::TextOrFallback(149, "OK") + QStringLiteral("       "),
                           pnlUnten);
    ntOk->setObjectName(QStringLiteral("ntOk"));
    // Makes the Enter key trigger OK.
    ntOk->setDefault(true);
    btCancel = new QPushButton(environment::TextOrFallback(67, "Abbrechen"), pnlUnten);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    ntOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    btCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    auto* buttons = new QHBoxLayout(pnlUnten);
    buttons->setContentsMargins(8, 6, 8, 6);
    buttons->addStretch(1);
    buttons->addWidget(ntOk);
    buttons->addWidget(btCancel);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(TreeView1);
    top->addWidget(mainPanel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top, 1);
    layout->addWidget(pnlUnten);

    auto* root = new QTreeWidgetItem(TreeView1, {environment::TextOrFallback(2577, "Einstellungen")});
    // The page is stored as QObject*, the type TreeView1Change asks the variant for; a variant
    // holding another pointer type might not convert. The node does not own the page, mainPanel
    // does.
    root->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(pnlEmpty)));
    // Only the start page and the program settings have nodes. The other pages cannot be reached
    // through the tree, yet FormShow fills them and ntOkClick saves them, so their stored values
    // are carried along.
    auto* program = new QTreeWidgetItem(root, {environment::TextOrFallback(5614, "Programmeinstellungen")});
    program->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(fraProgrammEinst)));
    root->setExpanded(true);

    // Connected after the nodes exist, so building the tree does not switch pages.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { TreeView1Change(current); });
    // Saving comes before accept, so a caller that sees the dialog accepted can already read the
    // new settings.
    connect(ntOk, &QPushButton::clicked, this, [this] {
        ntOkClick();
        accept();
    });
    // Escape and the close button reach reject directly in QDialog, without btCancelClick;
    // FormShow refills the pages at the next showing in either case.
    connect(btCancel, &QPushButton::clicked, this, [this] {
        btCancelClick();
        reject();
    });
}

// The constructor uses this list to lay out the pages and TreeView1Change to hide them. A page
// missing here would get no place in the panel and would not be hidden when another is chosen.
QList<QWidget*> TvPreferenves::Pages() const
{
    return {pnlEmpty, fraCompanyAddress, fraCompanyLogo, fraPumpenHersteler, fraVentilHersteller, fraProgrammEinst};
}

void TvPreferenves::showEvent(QShowEvent* event)
{
    // Filling runs before the base class handles the event, so the dialog appears with its values.
    // Because it is repeated on showing, edits dropped by Cancel do not come back.
    FormShow();
    QDialog::showEvent(event);
}

void TvPreferenves::FormShow()
{
    const QSqlDatabase db = UserDatabase();
    const bool contacts = HasContacts(db);
    if (!contacts)
        environment::Log().Write(2, environment::lkError, QStringLiteral("Benutzerdatenbank ohne Tabelle Contacts"));
    TModelVirContact contact(nullptr);
    // 0 stands for "no own company" and keeps ntOkClick from writing an address.
    FOwnCompanyId = contacts ? TModelVirContact::FindOwnCompanyId(db) : 0;
    if (FOwnCompanyId > 0) {
        contact.LoadCompanyAddress(db, FOwnCompanyId);
    } else if (contacts) {
        // A database that has the table but no own company gets a record right away, before OK is
        // pressed. If adding fails, the number stays 0; without the table, the fields below are
        // filled from an empty contact.
        contact.NewIdentity();
        contact.Note = environment::GetText(5570);
        contact.Category = calc::ccOwnCompany;
        if (contact.AddToAddressBook(db))
            FOwnCompanyId = contact.Number;
    }
    ntOk->setText(QStringLiteral("     ") + environment::TextOrFallback(149, "OK") + QStringLiteral("       "));
    btCancel->setText(environment::TextOrFallback(67, "Abbrechen"));
    environment::GiveAccessKeys(*this); // the captions set anew lose the letters the dialog gave them

    // The own company's address as stored: nothing fixed replaces what the user entered.
    TfraCompanyAddress* a = fraCompanyAddress;
    a->eCompany->setText(contact.Company);
    a->eName->setText(contact.LastName);
    a->eStreet->setText(contact.Address);
    a->eCity->setText(contact.City);
    a->eZip->setText(contact.Zip);
    // An empty country is shown as "DE", and pressing OK then puts that value into the record.
    controls::ShowComboText(a->cmbCountry, contact.Country.isEmpty() ? QStringLiteral("DE") : contact.Country);
    a->eTel->setText(contact.Phone1);
    a->eFax->setText(contact.Phone2);
    a->eMail->setText(contact.EMail);
    a->eHausNo->setText(contact.HouseNo);
    controls::ShowComboText(a->cmbTitel, contact.Title);
    a->eFirstName->setText(contact.FirstName);
    LogInfo(QStringLiteral("Firmenadresse laden"));

    // The name is compared in capitals, so the "Heimeier" written by ntOkClick matches. An unknown
    // or missing name leaves the buttons as they are.
    const QString valve = QNReadString(QStringLiteral("Valve"), QStringLiteral("Valve_Producer"), QString()).toUpper();
    TfraVentilHersteller* v = fraVentilHersteller;
    if (valve == QLatin1String("HEIMEIER"))
        v->rbHeimeier->setChecked(true);
    else if (valve == QLatin1String("DANFOSS"))
        v->rbDanfoss->setChecked(true);
    else if (valve == QLatin1String("OVENTROP"))
        v->rbOventrop->setChecked(true);
    else if (valve == QLatin1String("HONEYWELL"))
        v->rbHoneywell->setChecked(true);
    else if (!valve.isEmpty() && valve == environment::GetText(5609).toUpper())
        v->rbOther->setChecked(true);
    LogInfo(QStringLiteral("Ventilhersteller laden"));

    // Ticks from an earlier showing are removed first, because MarkPumpCatalogue only sets ticks
    // and never clears them.
    QTableWidget* grid = fraPumpenHersteler->SGrPumpHerst;
    for (int row = 1; row < grid->rowCount(); ++row)
        if (QTableWidgetItem* tick = grid->item(row, 0))
            tick->setCheckState(Qt::Unchecked);
    // The stored text is a list of file names separated by bars: "a.mdb|b.mdb" leads to two calls.
    // Skipping empty parts keeps an empty text from counting as one empty name.
    const QString producers = QNReadString(QStringLiteral("Pump"), QStringLiteral("Pump_Producer"), QString());
    for (const QString& name : producers.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        MarkPumpCatalogue(name);
    // A choice never stored ticks the first catalogue, so that OK stores one.
    if (producers.isEmpty())
        MarkPumpCatalogue(QString());
    LogInfo(QStringLiteral("Pumpenhersteller laden"));

    {
        // With no current node, a click on the node chosen last time counts as a change again and
        // shows its page. The blocker keeps this reset from reaching TreeView1Change.
        const QSignalBlocker blocker(TreeView1);
        TreeView1->setCurrentItem(nullptr);
        TreeView1->clearSelection();
    }
    // Needs FOwnCompanyId, so it must follow the search for the own company above.
    fraCompanyLogo->LoadLogo(FOwnCompanyId, db);
    fraProgrammEinst->LoadSettings();
}

// Ticks at most one row, the first that fits. As long as no choice has been stored, that is row 1
// whatever the name; afterwards the file name must match exactly. A stored catalogue whose file is
// gone matches no row, so the next OK drops it from the list.
void TvPreferenves::MarkPumpCatalogue(const QString& fileName)
{
    // Pump_Value tells "never chosen" from "chosen, but nothing ticked". In the second case
    // FormShow passes an empty name, which fits no file, and the grid stays without ticks.
    const bool stored = QNReadString(QStringLiteral("Pump"), QStringLiteral("Pump_Value"), QString()).toUpper()
                        == QLatin1String("TRUE");
    QTableWidget* grid = fraPumpenHersteler->SGrPumpHerst;
    for (int row = 1; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* file = grid->item(row, 2);
        if (!stored || (file && file->text() == fileName)) {
            if (QTableWidgetItem* tick = grid->item(row, 0))
                tick->setCheckState(Qt::Checked);
            return;
        }
    }
}

// Stores all pages, also those the user has not opened. The address goes to the database only if
// there is an own company, whereas the settings are written in any case.
void TvPreferenves::ntOkClick()
{
    const QSqlDatabase db = UserDatabase();
    TModelVirContact contact(nullptr);
    // The contact starts empty and is not loaded from the database first, so each value to be kept
    // has to be set here before SaveCompanyAddress is called.
    contact.Number = FOwnCompanyId;
    const TfraCompanyAddress* a = fraCompanyAddress;
    contact.Company = a->eCompany->text();
    contact.FirstName = a->eFirstName->text();
    contact.LastName = a->eName->text();
    contact.Address = a->eStreet->text();
    contact.City = a->eCity->text();
    contact.Zip = a->eZip->text();
    contact.Country = a->cmbCountry->currentText();
    contact.Phone1 = a->eTel->text();
    contact.Phone2 = a->eFax->text();
    contact.EMail = a->eMail->text();
    contact.HouseNo = a->eHausNo->text();
    contact.Title = a->cmbTitel->currentText();
    contact.Note = environment::GetText(5570);
    contact.Category = calc::ccOwnCompany;
    LogInfo(QStringLiteral("Firmenadresse sichern"));

    TfraCompanyLogo* logo = fraCompanyLogo;
    if (logo->Changed) {
        if (!logo->SourcePath.isEmpty()) {
            // The target folder may not exist yet, and QFile::copy does not create it.
            QDir().mkpath(QFileInfo(logo->DestinationPath).absolutePath());
            // QFile::copy refuses to overwrite, so an older picture of the same name has to go
            // first.
            QFile::remove(logo->DestinationPath);
            QFile::copy(logo->SourcePath, logo->DestinationPath);
        }
        // After btnClearLogoClick this path is empty, which removes the logo from the record.
        contact.PathCompanyLogo = logo->RelativePath;
        // Reset so that a later OK does not copy the same picture again.
        logo->Changed = false;
        LogInfo(QStringLiteral("Firmenlogo sichern"));
    } else if (HasContacts(db)) {
        // The logo was not touched, so its stored path is fetched into the new contact; otherwise
        // the save below would hand over an empty path.
        TModelVirContact::GetLogoPath(FOwnCompanyId, db, contact.PathCompanyLogo);
    }
    // Without an own company there is no record to update, so alignment and address are skipped.
    if (HasContacts(db) && FOwnCompanyId > 0) {
        TModelVirContact::SaveLogoAlignment(logo->ChosenAlignment, db);
        LogInfo(QStringLiteral("Firmenlogoausrichtung sichern"));
        contact.SaveCompanyAddress(db);
    }

    // A fixed value, in line with the single visible button on the valve page.
    QNWriteString(QStringLiteral("Valve"), QStringLiteral("Valve_Producer"), QStringLiteral("Heimeier"));
    // LoadSettings reads both forms: "-1" counts as on because it is neither "0" nor "false".
    QNWriteString(QStringLiteral("Back"), QStringLiteral("Auto_Back"),
                  fraProgrammEinst->cbAutoBackups->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
    QStringList ticked;
    const QTableWidget* grid = fraPumpenHersteler->SGrPumpHerst;
    for (int row = 1; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* tick = grid->item(row, 0);
        const QTableWidgetItem* file = grid->item(row, 2);
        // A row counts only if both cells exist, since the grid returns null for a cell that was
        // never set, as in title row 0.
        if (tick && file && tick->checkState() == Qt::Checked)
            ticked << file->text();
    }
    // The bar is the separator FormShow splits at. With nothing ticked an empty text is written.
    QNWriteString(QStringLiteral("Pump"), QStringLiteral("Pump_Producer"), ticked.join(QLatin1Char('|')));
    // Marks the choice as made, even an empty one, and so stops MarkPumpCatalogue from ticking the
    // first catalogue by default.
    QNWriteString(QStringLiteral("Pump"), QStringLiteral("Pump_Value"), QStringLiteral("true"));
    LogInfo(QStringLiteral("Ventilhersteller sichern"));
    // Writes the remaining program settings, including the backup period that belongs to the
    // switch stored above.
    fraProgrammEinst->SaveSettings();
}

void TvPreferenves::btCancelClick()
{
    // Only the logo page is put back here, picture and alignment; the other pages keep their edits
    // until FormShow fills them again.
    fraCompanyLogo->LoadLogo(FOwnCompanyId, UserDatabase());
}

// Sets the database this dialog works on. It has to be called before the dialog is shown, because
// FormShow reads from it; an invalid handle brings back the program's own user database.
void TvPreferenves::SetUserDatabase(const QSqlDatabase& db)
{
    // Copies of QSqlDatabase refer to the same connection, so no second one is opened.
    FUserDb = db;
}

QSqlDatabase TvPreferenves::UserDatabase() const
{
    // A database that was set takes precedence. The result can still be invalid when the program
    // has no connection either, so callers check it through HasContacts.
    return FUserDb.isValid() ? FUserDb : ProgramUserDatabase();
}

void TvPreferenves::TreeView1Change(QTreeWidgetItem* node)
{
    // The tree reports null when it has no current node; the page on display then stays.
    if (!node)
        return;
    // All pages are hidden before one is shown, so two never share the panel.
    for (QWidget* page : Pages())
        page->hide();
    // A node without a stored page gives null here, and the panel then stays empty under the old
    // banner text.
    if (auto* page = qobject_cast<QWidget*>(node->data(0, Qt::UserRole).value<QObject*>())) {
        FarbPanel1->SetCaption(node->text(0));
        page->show();
    }
    LogInfo(QStringLiteral("TreeNode preferences selected"));
}

} // namespace mainwindow

#include "moc_vPreferences.cpp"
