/*
 * Shows one project's owner address and climate site and writes what the user changes back into
 * the project and its database. ShowProject fills the widgets with FLoaded off and turns it on at
 * the end; the change handlers return early unless Active() finds the page loaded and the project
 * still the one shown. From there an address edit goes through EditChange to SaveOwner, and a
 * postcode also through ZipChanged to SetClimateLocation. A refused save hands over to ShowStored,
 * which fills the page again from the project.
 */
#include "vProjekt.h"
#include "ComboBoxEx.h"
#include "FieldHint.h"

#include "FrmKlimaListe.h"
#include "ViewHelpers.h"

#include "CalcEnvironment.h"
#include "StoredEdit.h"
#include "modVirContact.h"
#include "modVirProject.h"

#include "ApplData.h"
#include "ToolsQN.h"
#include "frmMeldungI18N.h"
#include "ToolsQNUi.h"
#include "logger.h"

#include "FarbPanel.h"
#include "JustEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace views {

namespace {
// Fifteen significant digits hide the binary rounding of a double: 0.1 + 0.2 shows as 0.3, where
// 17 digits would give 0.30000000000000004. The decimal separator is the locale's, so the text has
// to be read back with that in mind.
QString LocalFloat(double value)
{
    return QLocale().toString(value, 'g', 15);
}

// While the climate data are written: the hourglass, and the status bar says so.
struct TWritingClimateData {
    TWritingClimateData()
    {
        // Qt keeps override cursors on a stack, so this needs exactly one restore. The destructor
        // does it, which also covers leaving the block by an exception.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        SetStatusText(environment::TextOrFallback(5797, QStringLiteral("Klimadaten werden gespeichert ...")));
    }
    ~TWritingClimateData()
    {
        QApplication::restoreOverrideCursor();
        SetStatusText(QString());
    }
};
} // namespace

// Builds the widgets, then the tab order, then the remaining connections, and sets the captions
// last because TranslateCaptions dereferences nearly all of them. FLoaded is still false here, so
// a text change during construction stores nothing.
TfrProjekt::TfrProjekt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frProjekt"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(MakeSubtitleBar(this, lbSubTitle));

    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 12, 16, 12);
    gbBuildingAddress = new QGroupBox(body);
    gbBuildingAddress->setObjectName(QStringLiteral("gbBuildingAddress"));
    auto* grid = new QGridLayout(gbBuildingAddress);
    grid->setHorizontalSpacing(10);
    auto label = [this](QWidget* parent, const char* name) {
        auto* l = new QLabel(parent);
        l->setObjectName(QLatin1String(name));
        // TranslateCaptions finds the labels in this list by object name; a label made without
        // this lambda, such as the "°C" ones, keeps its text.
        FLabels << l;
        return l;
    };
    auto edit = [this](QWidget* parent, const char* name) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(160);
        // The edit passes itself as the sender, and EditChange picks the contact field by that
        // pointer. A new edit made here also needs an entry in the table there.
        connect(e, &QLineEdit::textChanged, this, [this, e] { EditChange(e); });
        return e;
    };
    cmbTitel = new QComboBox(gbBuildingAddress);
    cmbTitel->setObjectName(QStringLiteral("cmbTitel"));
    cmbTitel->setEditable(true);
    // Free text may be typed but does not become a list entry, so entry i stays title i, which
    // TranslateCaptions relies on when it renames the entries by index.
    cmbTitel->setInsertPolicy(QComboBox::NoInsert);
    cmbTitel->addItems(TitleItems());
    efirstname = edit(gbBuildingAddress, "efirstname");
    eName = edit(gbBuildingAddress, "eName");
    eStreet = edit(gbBuildingAddress, "eStreet");
    eHausNo = edit(gbBuildingAddress, "eHausNo");
    eHausNo->setMinimumWidth(60);
    cmbCountry = new QComboBox(gbBuildingAddress);
    cmbCountry->setObjectName(QStringLiteral("cmbCountry"));
    cmbCountry->setEditable(true);
    cmbCountry->setInsertPolicy(QComboBox::NoInsert);
    cmbCountry->addItems({QStringLiteral("DE"), QStringLiteral("A"), QStringLiteral("CH")});
    eZip = edit(gbBuildingAddress, "eZip");
    eZip->setMinimumWidth(60);
    eCity = edit(gbBuildingAddress, "eCity");
    eTel = edit(gbBuildingAddress, "eTel");
    eFax = edit(gbBuildingAddress, "eFax");
    eMail = edit(gbBuildingAddress, "eMail");
    eNote = edit(gbBuildingAddress, "eNote");
    btnAddressDatenbank = new QPushButton(gbBuildingAddress);
    btnAddressDatenbank->setObjectName(QStringLiteral("btnAddressDatenbank"));
    btnAddToContacts = new QPushButton(gbBuildingAddress);
    btnAddToContacts->setObjectName(QStringLiteral("btnAddToContacts"));

    grid->addWidget(label(gbBuildingAddress, "lbTitel"), 0, 0);
    grid->addWidget(cmbTitel, 0, 1);
    grid->addWidget(label(gbBuildingAddress, "lbVorname"), 1, 0);
    grid->addWidget(efirstname, 1, 1);
    grid->addWidget(label(gbBuildingAddress, "lbName"), 1, 2);
    grid->addWidget(eName, 1, 3);
    grid->addWidget(label(gbBuildingAddress, "lbStrasse"), 2, 0);
    grid->addWidget(eStreet, 2, 1);
    grid->addWidget(label(gbBuildingAddress, "lbHausNr"), 2, 2);
    grid->addWidget(eHausNo, 2, 3);
    grid->addWidget(label(gbBuildingAddress, "lbLand"), 3, 0);
    grid->addWidget(cmbCountry, 3, 1);
    grid->addWidget(label(gbBuildingAddress, "lbPLZ"), 4, 0);
    grid->addWidget(eZip, 4, 1);
    grid->addWidget(label(gbBuildingAddress, "lbOrt"), 4, 2);
    grid->addWidget(eCity, 4, 3);
    grid->addWidget(label(gbBuildingAddress, "lbTelefon"), 5, 0);
    grid->addWidget(eTel, 5, 1);
    grid->addWidget(label(gbBuildingAddress, "lbTelefax"), 5, 2);
    grid->addWidget(eFax, 5, 3);
    grid->addWidget(label(gbBuildingAddress, "lbEmail"), 6, 0);
    grid->addWidget(eMail, 6, 1, 1, 3);
    grid->addWidget(label(gbBuildingAddress, "lbBemerkung"), 7, 0);
    grid->addWidget(eNote, 7, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAddressDatenbank);
    buttons->addWidget(btnAddToContacts);
    buttons->addStretch();
    grid->addLayout(buttons, 8, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    bodyLayout->addWidget(gbBuildingAddress);

    gbKlima = new QGroupBox(body);
    gbKlima->setObjectName(QStringLiteral("gbKlima"));
    auto* climate = new QGridLayout(gbKlima);
    climate->setHorizontalSpacing(10);
    btnKlima = new QPushButton(gbKlima);
    btnKlima->setObjectName(QStringLiteral("btnKlima"));
    EdKlima = new QLineEdit(gbKlima);
    EdKlima->setObjectName(QStringLiteral("EdKlima"));
    // The site name comes from the picker or the postcode together with its id and temperatures;
    // typing a name alone would separate it from them.
    environment::SetEditReadOnly(EdKlima, true);
    JEdKlima = new controls::TJustEdit(gbKlima);
    JEdKlima->setObjectName(QStringLiteral("JEdKlima"));
    edMittelJahresTemp = new controls::TJustEdit(gbKlima);
    edMittelJahresTemp->setObjectName(QStringLiteral("edMittelJahresTemp"));
    for (controls::TJustEdit* e : {JEdKlima, edMittelJahresTemp}) {
        e->setMaximumWidth(90);
        // An outdoor temperature: a point, a letter or a number no site has is refused at the key.
        environment::AcceptOnlyDecimalNumber(e, -60, 60);
        e->installEventFilter(this);
        // The temperatures are stored on leaving the edit and not at each key, unlike the address
        // edits: a half-typed "-1" on the way to "-12" never reaches the project.
        connect(e, &controls::TEditBase::Exited, this, &TfrProjekt::JEdKlimaExit);
    }
    climate->addWidget(btnKlima, 0, 0);
    // The longest site names ("Garmisch-Partenkirchen") show whole beside the button.
    EdKlima->setMinimumWidth(EdKlima->fontMetrics().horizontalAdvance(QString(30, QLatin1Char('x'))));
    climate->addWidget(EdKlima, 0, 1, 1, 3, Qt::AlignLeft);
    climate->addWidget(label(gbKlima, "lbNormAussen"), 1, 0);
    climate->addWidget(JEdKlima, 1, 1);
    climate->addWidget(new QLabel(QStringLiteral("°C"), gbKlima), 1, 2);
    climate->addWidget(label(gbKlima, "lbMittelTemp"), 2, 0);
    climate->addWidget(edMittelJahresTemp, 2, 1);
    climate->addWidget(new QLabel(QStringLiteral("°C"), gbKlima), 2, 2);
    climate->setColumnStretch(3, 1);
    bodyLayout->addWidget(gbKlima);
    bodyLayout->addStretch();
    outer->addWidget(body, 1);

    // The loop below chains neighbours of this array, so a new control gets its tab position by
    // its place here. The widgets must exist by now.
    QWidget* order[] = {cmbTitel, efirstname, eName, eStreet, eHausNo, cmbCountry, eZip, eCity, eTel, eFax, eMail, eNote,
                        btnAddressDatenbank, btnAddToContacts, btnKlima, JEdKlima, edMittelJahresTemp};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The title has its own handler because EditChange knows the country box and the line edits,
    // but not this box. Connected after addItems, it does not see the list being filled.
    connect(cmbTitel, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!Active())
            return;
        FProject->Owner().Title = text;
        SaveOwner();
    });
    connect(cmbCountry, &QComboBox::currentTextChanged, this, [this] { EditChange(cmbCountry); });
    connect(btnKlima, &QPushButton::clicked, this, &TfrProjekt::btnKlimaClick);
    connect(btnAddressDatenbank, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so without a receiver the click does nothing.
        if (OnShowAddressBook)
            OnShowAddressBook();
    });
    connect(btnAddToContacts, &QPushButton::clicked, this, &TfrProjekt::AddToContacts);
    TranslateCaptions();
}

void TfrProjekt::Initialize()
{
    lbSubTitle->parentWidget()->setToolTip(environment::GetText(5795));
    QPalette p = palette();
    p.setColor(QPalette::Window, environment::ColorFromTColor(environment::ApplValues().MainBackgroundColor));
    setPalette(p);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // parent's background would show through.
    setAutoFillBackground(true);
    TranslateCaptions();
}

// Sets the captions by text number, with a German fallback. It can run while a project is shown,
// so it must not let the renamed titles reach the owner.
void TfrProjekt::TranslateCaptions()
{
    lbSubTitle->setText(environment::TextOrFallback(5968, QStringLiteral("Allgemeine Angaben ....")));
    gbBuildingAddress->setTitle(
        QLatin1Char(' ') + environment::TextOrFallback(5641, QStringLiteral("Ansprechpartner")) + QLatin1Char(' '));
    gbKlima->setTitle(QLatin1Char(' ') + environment::TextOrFallback(1068, QStringLiteral("Klimareferenzort")) +
                      QLatin1Char(' '));
    const std::pair<const char*, std::pair<int, const char*>> labels[] = {
        {"lbTitel", {5958, "Anrede"}},    {"lbVorname", {37, "Vorname"}},   {"lbName", {54, "Name"}},
        {"lbStrasse", {57, "Straße"}},    {"lbHausNr", {5957, "Hausnr."}},  {"lbLand", {58, "Land"}},
        {"lbPLZ", {289, "PLZ"}},          {"lbOrt", {55, "Ort"}},           {"lbTelefon", {59, "Telefon"}},
        {"lbTelefax", {40, "Telefax"}},   {"lbEmail", {680, "Email"}},      {"lbBemerkung", {3147, "Bemerkung"}},
        {"lbNormAussen", {1885, "Normaußentemperatur"}}, {"lbMittelTemp", {1105, "Mittlere Außentemperatur"}},
    };
    // Labels are matched by object name, so a name missing from the table leaves its label
    // unchanged, and a renamed label needs its table entry renamed too.
    for (QLabel* l : FLabels)
        for (const auto& [name, text] : labels)
            if (l->objectName() == QLatin1String(name))
                l->setText(environment::TextOrFallback(text.first, QString::fromUtf8(text.second)));
    const QString current = cmbTitel->currentText();
    const bool loaded = FLoaded;
    // Renaming the selected entry also changes the box's text, and its handler would store the
    // translated title as the owner's. With FLoaded off that handler returns; the previous text is
    // put back below, and FLoaded gets its old value, which may be false.
    FLoaded = false;
    const QStringList titles = TitleItems();
    for (int i = 0; i < titles.size(); ++i)
        cmbTitel->setItemText(i, titles[i]);
    controls::ShowComboText(cmbTitel, current);
    FLoaded = loaded;
    btnKlima->setText(environment::TextOrFallback(6044, QStringLiteral("Klimareferenzort wählen")));
    btnAddressDatenbank->setText(environment::TextOrFallback(6210, QStringLiteral("Adressbuch")));
    btnAddToContacts->setText(environment::TextOrFallback(6211, QStringLiteral("Zum Adressbuch hinzufügen")));
}

// Fills the page from the project, or empties its state and hides it for null. FLoaded goes off
// first and on last, because each setText below raises textChanged and would otherwise save a
// contact that is being read at the same time.
void TfrProjekt::ShowProject(calc::TModelVirProject* project)
{
    FLoaded = false;
    if (!project) {
        FProject = nullptr;
        FProjectSerial = 0;
        FProjectGuid = environment::TGuid();
        FProjectWasOpen = false;
        hide();
        return;
    }
    FProject = project;
    // Serial, GUID and open state are noted now, while the project is known to be alive.
    // IsShownProject later compares against these notes.
    FProjectSerial = project->Serial();
    FProjectGuid = project->GetGuid();
    FProjectWasOpen = project == calc::CurrentProject();
    show();
    const calc::TModelVirContact& owner = project->Owner();
    const QSqlDatabase db = project->Database();
    // For the two editable boxes the typed text lives in their line edit, so that is what is
    // paired with the column.
    LimitToContactColumns(db, {{efirstname, "FirstName"},
                               {eName, "LastName"},
                               {eStreet, "Address"},
                               {eHausNo, "HouseNo"},
                               {eZip, "Zip"},
                               {eCity, "City"},
                               {eTel, "Phone1"},
                               {eFax, "Phone2"},
                               {eMail, "EMail"},
                               {eNote, "Note"},
                               {cmbTitel->lineEdit(), "Title"},
                               {cmbCountry->lineEdit(), "Country"}});
    efirstname->setText(owner.FirstName);
    eName->setText(owner.LastName);
    eStreet->setText(owner.Address);
    eHausNo->setText(owner.HouseNo);
    eZip->setText(owner.Zip);
    eCity->setText(owner.City);
    eTel->setText(owner.Phone1);
    eFax->setText(owner.Phone2);
    eMail->setText(owner.EMail);
    eNote->setText(owner.Note);
    // findText gives -1 for a title outside the list, which clears the selection; the next call
    // then shows the owner's own text. The country box works the same way.
    cmbTitel->setCurrentIndex(cmbTitel->findText(owner.Title));
    controls::ShowComboText(cmbTitel, owner.Title);
    cmbCountry->setCurrentIndex(cmbCountry->findText(owner.Country));
    controls::ShowComboText(cmbCountry, owner.Country);
    // Reads FProject and not the parameter, so it has to come after the assignment above.
    ShowTemperatures();
    EdKlima->setText(project->ClimateLocation);
    EdKlima->setCursorPosition(0); // a long name shows its start, not its end
    RefreshSubtitle();
    gbKlima->setVisible(!project->SimpleEntry);
    FLoaded = true;
}

// Decides whether the pointer still means the project that was shown. The order of the tests
// matters: nothing is read through the pointer until it is known to be the open project or one
// that was not open when shown.
bool TfrProjekt::IsShownProject(const calc::TModelVirProject* project) const
{
    if (!project || project != FProject)
        return false;
    // Compared by address first: a closed project is freed and never read.
    const calc::TModelVirProject* open = calc::CurrentProject();
    // If project A is closed and B is opened at the same address, the pointers match but the
    // serials differ, and the answer is false.
    if (project == open)
        return open->Serial() == FProjectSerial && open->GetGuid() == FProjectGuid;
    // A project that was the open one when shown and no longer is counts as closed; && stops
    // before GetGuid() would read it.
    return !FProjectWasOpen && project->GetGuid() == FProjectGuid; // a page given a project of its own
}

void TfrProjekt::RefreshSubtitle()
{
    // A rename elsewhere calls here too: a project closed since is dropped, not read.
    if (FProject && !IsShownProject(FProject)) {
        FProject = nullptr;
        FLoaded = false;
    }
    if (FProject)
        lbSubTitle->setText(SubtitleText(5796, QStringLiteral("Projekt"), FProject->Name));
}

// Expects a live FProject; its callers check Active() first. The state is rechecked after the
// save, so it sees the restored values if the save was refused.
void TfrProjekt::SaveOwner()
{
    calc::SaveOrShowStored(FProject->Owner(), true, *this, ShowStored());
    RecheckState(FProject);
}

std::function<void()> TfrProjekt::ShowStored()
{
    // The pointer is captured as it is now. When the function runs later, the page may show
    // something else or the project may be gone, so it is tested before ShowProject reads it.
    return [this, project = FProject] {
        if (IsShownProject(project))
            ShowProject(project);
    };
}

// Writes the one changed widget into the owner and saves. The table of edits and fields is
// searched by the sender's address.
void TfrProjekt::EditChange(QObject* sender)
{
    if (!Active())
        return;
    calc::TModelVirContact& owner = FProject->Owner();
    const std::pair<QLineEdit*, QString*> fields[] = {
        {efirstname, &owner.FirstName}, {eName, &owner.LastName}, {eStreet, &owner.Address}, {eHausNo, &owner.HouseNo},
        {eZip, &owner.Zip},             {eCity, &owner.City},     {eTel, &owner.Phone1},     {eFax, &owner.Phone2},
        {eMail, &owner.EMail},          {eNote, &owner.Note},
    };
    if (sender == cmbCountry)
        owner.Country = cmbCountry->currentText();
    for (const auto& [e, field] : fields)
        if (sender == e)
            *field = e->text();
    // The new postcode is already in the owner here. ZipChanged may change the city and the
    // climate site, and the owner is saved after it.
    if (sender == eZip)
        ZipChanged();
    SaveOwner();
}

// Looks up the city for the postcode, then the climate site. Both are left as they are when
// nothing is found.
void TfrProjekt::ZipChanged()
{
    const QString zip = eZip->text();
    bool ok = false;
    // Text that is no whole number, such as "D-80331", gives 0 and so skips the climate lookup;
    // the city lookup still gets the text as typed.
    int n = zip.trimmed().toInt(&ok);
    if (!ok)
        n = 0;
    calc::TModelVirContact& owner = FProject->Owner();
    bool looked = false;
    const QString city = CityOfZip(zip, owner.Country, looked);
    // A changed text raises textChanged, so EditChange runs for eCity inside this call and puts
    // the city into the owner. The climate lookup below therefore works with the new city.
    if (!city.isEmpty())
        eCity->setText(city);
    // At least four characters are needed: "801" looks up no climate site, "8010" does. This
    // spares lookups for the first keys of a postcode.
    if (n > 0 && zip.size() > 3) {
        const QString country = owner.Country.trimmed();
        // The climate lookup is given "D" for anything but "A" and "CH", so the "DE" of the list
        // and an empty country both count as "D".
        const QString code = country == QLatin1String("A") ? QStringLiteral("A")
                             : country == QLatin1String("CH") ? QStringLiteral("CH")
                                                              : QStringLiteral("D");
        int id = 0;
        QString name;
        double design = 0, mean = 0;
        // This call fills design before mean, while SetClimateLocation takes mean before design.
        // Both are doubles, so a swap would compile unnoticed.
        calc::GetKlimaCityByZIPorCity(n, owner.City, code, id, name, design, mean, calc::BaseDataDatabase());
        if (!name.isEmpty())
            SetClimateLocation(id, name, mean, design);
    }
}

// Shows the site and its temperatures, then stores them if a project is active. Without one, just
// the widgets change.
void TfrProjekt::SetClimateLocation(int id, const QString& name, double mean, double design)
{
    const bool loaded = FLoaded;
    FLoaded = false;
    EdKlima->setText(name);
    EdKlima->setCursorPosition(0); // a long name shows its start, not its end
    JEdKlima->setText(LocalFloat(design));
    edMittelJahresTemp->setText(LocalFloat(mean));
    // Must be restored before the test below, since Active() reads FLoaded and would otherwise
    // refuse to store anything.
    FLoaded = loaded;
    if (!Active())
        return;
    {
        const TWritingClimateData writing;
        try {
            // Either temperature setter can throw, the second one after the id, name and mean are
            // already changed. The handler therefore restores the whole project and not single
            // fields.
            FProject->SetAnnualMeanTemperature(mean);
            FProject->ClimateLocationId = id;
            FProject->ClimateLocation = name;
            FProject->SetDesignOutdoorTemperature(design);
            calc::SaveOrShowStored(*FProject, true, *this, ShowStored());
        } catch (const std::exception& e) {
            // The elements' temperatures could not be rewritten: the project keeps what is stored.
            environment::Log().Write(2, environment::lkError, QStringLiteral("Klimaort nicht gespeichert: ") + QString::fromUtf8(e.what()));
            calc::ReportWriteFailure();
            // The fields are restored first, as the queued call fills the page from them. It is
            // queued so that it runs after the current handler has returned.
            calc::RestoreStored(*FProject);
            QMetaObject::invokeMethod(this, ShowStored(), Qt::QueuedConnection);
        }
    }
    RecheckState(FProject);
}

// Reads both edits and stores both or neither if one is no number. The comparison sends the stored
// values through LocalFloat and TypedNumber too, so the digits lost in display do not count as an
// edit: a stored 1/3 shows fifteen digits and would never equal its own text otherwise.
void TfrProjekt::JEdKlimaExit()
{
    if (!Active())
        return;
    // Keys and pastes leave only a number; what still is none (a lone minus) is told, and the
    // stored temperatures are shown again.
    const std::optional<double> design = environment::TypedNumber(JEdKlima->text());
    const std::optional<double> mean = environment::TypedNumber(edMittelJahresTemp->text());
    if (!design || !mean) {
        // Taken before ShowTemperatures overwrites the edits. If neither is a number, the message
        // names the design temperature's text.
        const QString typed = (design ? edMittelJahresTemp : JEdKlima)->text();
        ShowTemperatures();
        environment::ShowWarningText(environment::NoNumberMessage(typed));
        return;
    }
    // Leaving a temperature as it was shown changes nothing.
    if (*design == environment::TypedNumber(LocalFloat(FProject->DesignOutdoorTemperature())) &&
        *mean == environment::TypedNumber(LocalFloat(FProject->AnnualMeanTemperature())))
        return;
    {
        const TWritingClimateData writing;
        try {
            FProject->SetDesignOutdoorTemperature(*design);
        } catch (const std::exception&) {
        }
        try {
            FProject->SetAnnualMeanTemperature(*mean);
        } catch (const std::exception&) {
        }
        calc::SaveOrShowStored(*FProject, true, *this, ShowStored());
    }
    RecheckState(FProject);
}

void TfrProjekt::ShowTemperatures()
{
    JEdKlima->setText(LocalFloat(FProject->DesignOutdoorTemperature()));
    edMittelJahresTemp->setText(LocalFloat(FProject->AnnualMeanTemperature()));
}

bool TfrProjekt::eventFilter(QObject* watched, QEvent* event)
{
    // Selects on release, because the press itself places the cursor and would drop a selection
    // made earlier. The event still goes on to the edit.
    if ((watched == JEdKlima || watched == edMittelJahresTemp) && event->type() == QEvent::MouseButtonRelease)
        static_cast<QLineEdit*>(watched)->selectAll();
    return QWidget::eventFilter(watched, event);
}

// Maps the country to the picker's index: "A" is 1, "CH" is 2, anything else 0. A blank name in
// the answer leaves the project untouched.
void TfrProjekt::btnKlimaClick()
{
    const QString country = cmbCountry->currentText();
    const int index = country == QLatin1String("A") ? 1 : country == QLatin1String("CH") ? 2 : 0;
    // The picker opens on the location the project has, so that Enter keeps it.
    const TClimateLocation chosen = ShowClimateLocationPicker(index, Active() ? FProject->ClimateLocation : QString());
    if (!chosen.Name.trimmed().isEmpty())
        SetClimateLocation(chosen.Id, chosen.Name, chosen.MeanTemperature, chosen.DesignTemperature);
}

void TfrProjekt::AddToContacts()
{
    if (!IsShownProject(FProject)) {
        environment::Log().Add(QStringLiteral("TFormContacts.btnAddToContactsClick: non active Project"));
        return;
    }
    // Works on a separate contact filled from the owner, so setting the category does not alter
    // the project's own contact.
    calc::TModelVirContact contact(nullptr);
    contact.AssignContact(FProject->Owner());
    contact.Category = calc::ccPerson;
    // The address book is opened at the new entry, by its GUID, and so not when adding it failed.
    if (!contact.AddToAddressBook(calc::UserDataDatabase()))
        return;
    if (OnShowAddressBookAt)
        OnShowAddressBookAt(contact.GetGuid().ToString());
}

} // namespace views

#include "moc_vProjekt.cpp"
