/*
 * Shows the address book as a list beside an edit form and keeps both in step with the user data
 * database. FCurrent is the hinge: it points either at an entry owned by FContacts, where a
 * changed field is stored at once, or at the unstored draft in FNew, which only the "Neu
 * erstellen" button stores. List rows and FContacts share their indexes, so a row number leads
 * straight to its entry. FShowing is set while code fills the widgets, so that their signals are
 * not taken for user input. Initialize has to run first, as it gives FCurrent its draft;
 * ShowContacts then loads the entries and picks the first. Taking over a person copies the entry
 * into the current project's owner.
 */
#include "vContact.h"
#include "ComboBoxEx.h"

#include "BuildingPages.h"
#include "ViewHelpers.h"
#include "vProjekt.h"

#include "Main.h"

#include "CalcEnvironment.h"
#include "modVirContact.h"
#include "modVirProject.h"

#include "ApplData.h"
#include "ToolsQNUi.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace views {

namespace {
void Info(const QString& text)
{
    environment::Log().Add(text);
}
} // namespace

TfrContacts::TfrContacts(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frContacts"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setMinimumWidth(220);
    outer->addWidget(ListView1);
    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(200);
        // textChanged fires for setText as well as for typing, so OnChangeEdit relies on FShowing
        // to tell the two apart.
        connect(e, &QLineEdit::textChanged, this, [this, e] { OnChangeEdit(e); });
        return e;
    };
    cmbTitel = new QComboBox(this);
    cmbTitel->setObjectName(QStringLiteral("cmbTitel"));
    cmbTitel->addItems(TitleItems());
    efirstName = edit("efirstName");
    elastName = edit("elastName");
    eStreet = edit("eStreet");
    eHouseNo = edit("eHouseNo");
    cmbCountry = new QComboBox(this);
    cmbCountry->setObjectName(QStringLiteral("cmbCountry"));
    // Must stay editable: ShowContacts passes this box's lineEdit() on, and a combo box that is
    // not editable has none.
    cmbCountry->setEditable(true);
    // Return in the box would otherwise add the typed country to the drop-down list.
    cmbCountry->setInsertPolicy(QComboBox::NoInsert);
    cmbCountry->addItems({QStringLiteral("DE"), QStringLiteral("A")});
    eZip = edit("eZip");
    eCity = edit("eCity");
    eTel = edit("eTel");
    eFax = edit("eFax");
    eMail = edit("eMail");
    eNote = edit("eNote");
    form->addRow(environment::TextOrFallback(5958, QStringLiteral("Anrede")), cmbTitel);
    form->addRow(environment::TextOrFallback(37, QStringLiteral("Vorname")), efirstName);
    form->addRow(environment::TextOrFallback(54, QStringLiteral("Name")), elastName);
    form->addRow(environment::TextOrFallback(57, QStringLiteral("Straße")), eStreet);
    form->addRow(environment::TextOrFallback(5957, QStringLiteral("Hausnr.")), eHouseNo);
    form->addRow(environment::TextOrFallback(58, QStringLiteral("Land")), cmbCountry);
    form->addRow(environment::TextOrFallback(289, QStringLiteral("PLZ")), eZip);
    form->addRow(environment::TextOrFallback(55, QStringLiteral("Ort")), eCity);
    form->addRow(environment::TextOrFallback(59, QStringLiteral("Telefon")), eTel);
    form->addRow(environment::TextOrFallback(40, QStringLiteral("Telefax")), eFax);
    form->addRow(environment::TextOrFallback(680, QStringLiteral("Email")), eMail);
    form->addRow(environment::TextOrFallback(3147, QStringLiteral("Bemerkung")), eNote);
    right->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    btnDel = button("btnDel");
    btnNew = button("btnNew");
    btnApply = button("btnApply");
    btnExit = button("btnExit");
    right->addLayout(buttons);
    right->addStretch();
    outer->addLayout(right, 1);

    ListView1->installEventFilter(this); // Enter takes the highlighted person
    // Row -1, which the list reports when it is cleared or loses its current row, never selects an
    // entry.
    connect(ListView1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!FShowing && row >= 0)
            ShowEntry(row);
    });
    // The title bypasses OnChangeEdit and follows the same rule: a listed entry is stored and its
    // list line rebuilt, while a draft only keeps the value in memory.
    connect(cmbTitel, &QComboBox::activated, this, [this] {
        if (!FCurrent || FShowing)
            return;
        FCurrent->Title = cmbTitel->currentText();
        if (FCurrent != FNew.get()) {
            SaveCurrentContact();
            FillList();
        }
        btnNew->setEnabled(true);
    });
    connect(cmbCountry, &QComboBox::currentTextChanged, this, [this] { OnChangeEdit(cmbCountry); });
    connect(btnNew, &QPushButton::clicked, this, &TfrContacts::btnNewClick);
    connect(btnDel, &QPushButton::clicked, this, &TfrContacts::btnDelClick);
    connect(btnApply, &QPushButton::clicked, this, &TfrContacts::btnApplyClick);
    connect(btnExit, &QPushButton::clicked, this, [] {
        if (mainwindow::TVireltoMainForm* form = mainwindow::MainForm())
            form->ShowWorkArea();
        Info(QStringLiteral("TFormContacts.btnExitClick"));
    });
    TranslateCaptions();
}

TfrContacts::~TfrContacts() = default;

void TfrContacts::keyPressEvent(QKeyEvent* event)
{
    // The address book stands in the window's place like a dialog, and closes like one.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Going through click() keeps Esc and the button on one path, so whatever closing does is
        // written once, in the button's handler.
        btnExit->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Sees the list's key presses before the list does; returning true ends their handling here, and
// everything else goes on to the list.
bool TfrContacts::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListView1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The list would keep Esc to itself: it closes the address book as everywhere in it.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            btnExit->click();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            if (btnApply->isEnabled())
                btnApply->click();
            // Enter is swallowed even while btnApply is disabled, so it has no other effect in the
            // list.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrContacts::Initialize()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, environment::ColorFromTColor(environment::ApplValues().MainBackgroundColor));
    setPalette(p);
    setAutoFillBackground(true);
    // From here on FCurrent is not null, which ShowFields, SaveCurrentContact and btnNewClick
    // need, since they use it unchecked.
    FNew = std::make_unique<calc::TModelVirContact>(nullptr);
    FCurrent = FNew.get();
    Info(QStringLiteral("TFormContacts.Init"));
}

void TfrContacts::TranslateCaptions()
{
    btnDel->setText(environment::TextOrFallback(274, QStringLiteral("Löschen")));
    btnNew->setText(environment::TextOrFallback(5962, QStringLiteral("Neu erstellen")));
    btnApply->setText(environment::TextOrFallback(66, QStringLiteral("Übernehmen")));
    btnExit->setText(environment::TextOrFallback(9602, QStringLiteral("Schließen")));
}

// Reloads everything and selects the first entry, or opens an empty draft when there is none.
// Callers that want another entry selected must choose it afterwards, as btnNewClick does.
void TfrContacts::ShowContacts()
{
    LimitToContactColumns(calc::UserDataDatabase(), {{efirstName, "FirstName"},
                                                     {elastName, "LastName"},
                                                     {eStreet, "Address"},
                                                     {eHouseNo, "HouseNo"},
                                                     {eZip, "Zip"},
                                                     {eCity, "City"},
                                                     {eTel, "Phone1"},
                                                     {eFax, "Phone2"},
                                                     {eMail, "EMail"},
                                                     {eNote, "Note"},
                                                     {cmbCountry->lineEdit(), "Country"}});
    // This releases the entries, so FCurrent may point at a freed one until ShowEntry or the new
    // draft sets it below. Nothing in between may read it; FillList works on FContacts alone.
    FContacts.clear();
    try {
        calc::TModelVirContact::LoadAllContacts(nullptr, &FContacts, calc::UserDataDatabase());
    } catch (const std::exception& e) {
        // A failed load is only logged; the page goes on with whatever FContacts holds, and with
        // nothing in it shows the empty draft.
        environment::Log().Add(QStringLiteral("LoadAllContacts: ") + QString::fromStdString(e.what()));
    }
    FillList();
    if (mainwindow::TVireltoMainForm* form = mainwindow::MainForm())
        form->EnableToolBar(false);
    if (FContacts.empty()) {
        FNew = std::make_unique<calc::TModelVirContact>(nullptr);
        FCurrent = FNew.get();
        ShowFields();
        btnApply->setEnabled(false);
        btnDel->setEnabled(false);
        btnNew->setEnabled(true);
    } else {
        ShowEntry(0);
    }
}

// Rebuilds the lines in the order of FContacts, so an edited entry keeps its row. Title "Herr",
// last name "Muster" and first name "Max" give "Herr Muster, Max". It leaves FShowing false, so it
// must not be called from inside a stretch that still needs the flag set.
void TfrContacts::FillList()
{
    FShowing = true;
    // Read before clear(), which drops the current row; a row beyond the new end is not restored.
    const int row = ListView1->currentRow();
    ListView1->clear();
    for (const auto& c : FContacts)
        ListView1->addItem(c->Title + QLatin1Char(' ') + c->LastName + QStringLiteral(", ") + c->FirstName);
    if (row >= 0 && row < ListView1->count())
        ListView1->setCurrentRow(row);
    FShowing = false;
}

// Makes a row's entry the current one and fills the form from it. A row out of range changes
// nothing, so the previous entry stays current.
void TfrContacts::ShowEntry(int row)
{
    if (row < 0 || row >= Count())
        return;
    FCurrent = FContacts[static_cast<size_t>(row)].get();
    // setCurrentRow emits currentRowChanged, which would call back into this method when the row
    // differs.
    FShowing = true;
    ListView1->setCurrentRow(row);
    FShowing = false;
    ShowFields();
    btnApply->setEnabled(true);
    btnDel->setEnabled(true);
    // Always offered: it starts an empty form, so a new person is never typed over a listed one.
    btnNew->setEnabled(true);
}

void TfrContacts::ShowFields()
{
    FShowing = true;
    const calc::TModelVirContact& c = *FCurrent;
    // A title missing from the box gives index -1 and an empty box; the entry itself keeps its
    // title.
    cmbTitel->setCurrentIndex(cmbTitel->findText(c.Title));
    efirstName->setText(c.FirstName);
    elastName->setText(c.LastName);
    eStreet->setText(c.Address);
    eHouseNo->setText(c.HouseNo);
    controls::ShowComboText(cmbCountry, c.Country);
    eZip->setText(c.Zip);
    eCity->setText(c.City);
    eTel->setText(c.Phone1);
    eFax->setText(c.Phone2);
    eMail->setText(c.EMail);
    eNote->setText(c.Note);
    FShowing = false;
}

// Finds the field belonging to the sender and copies the text only if it differs, so an unchanged
// value causes no write. For a listed entry each change, down to a single typed character, is
// stored immediately.
void TfrContacts::OnChangeEdit(QObject* sender)
{
    if (FShowing || !FCurrent)
        return;
    calc::TModelVirContact& c = *FCurrent;
    const std::pair<QLineEdit*, QString*> fields[] = {
        {efirstName, &c.FirstName}, {elastName, &c.LastName}, {eStreet, &c.Address}, {eHouseNo, &c.HouseNo},
        {eZip, &c.Zip},             {eCity, &c.City},         {eTel, &c.Phone1},     {eFax, &c.Phone2},
        {eMail, &c.EMail},          {eNote, &c.Note},
    };
    bool changed = false;
    if (sender == cmbCountry && cmbCountry->currentText() != c.Country) {
        c.Country = cmbCountry->currentText();
        changed = true;
    }
    for (const auto& [e, field] : fields)
        if (sender == e && e->text() != *field) {
            *field = e->text();
            changed = true;
        }
    // Runs after the new zip is in the entry, because the lookup reads it from there. Setting the
    // city re-enters this method through textChanged with eCity as sender; that inner call puts
    // the city into the entry, and for a listed one stores it along with the new zip.
    if (sender == eZip && changed) {
        bool looked = false;
        const QString city = CityOfZip(c.Zip, c.Country, looked);
        if (looked)
            eCity->setText(city); // no match empties the city
    }
    // An entry typed for "Neu erstellen" is stored only by that button.
    if (changed && FCurrent != FNew.get() && !FContacts.empty()) {
        SaveCurrentContact();
        FillList();
    }
    Info(QStringLiteral("TFormContacts: contact changed"));
}

void TfrContacts::SaveCurrentContact()
{
    Info(QStringLiteral("SaveCurrentContact"));
    if (FCurrent->UpdatePerson(calc::UserDataDatabase(), FCurrent->Number))
        return;
    // The address book refused the edit (the user was told): the entry and, once the edit's
    // handlers are done, its fields show what is stored.
    try {
        // Overwrites the refused values in memory, so the FillList that follows in the callers
        // shows the stored name again.
        FCurrent->LoadFromConnection(calc::UserDataDatabase(), FCurrent->Number);
    } catch (const std::exception&) {
    }
    // Queued because the field being edited is still inside its own signal. The captured pointer
    // is only compared, never followed: if another entry was chosen meanwhile, its fields are left
    // alone. With this as context, the call is dropped if the page is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, contact = FCurrent] {
            if (contact && FCurrent == contact)
                ShowFields();
        },
        Qt::QueuedConnection);
}

// Works in two steps told apart by FCurrent: with a listed entry current it opens an empty draft,
// with the draft current it checks and stores it.
void TfrContacts::btnNewClick()
{
    // A click beside a listed entry starts a new, empty entry: typing it never touches the selected
    // person. The second click stores it.
    if (FCurrent != FNew.get()) {
        FNew = std::make_unique<calc::TModelVirContact>(nullptr);
        FCurrent = FNew.get();
        FShowing = true;
        ListView1->clearSelection();
        // With no current row left, a later FillList has none to restore, and no line looks
        // selected beside the draft.
        ListView1->setCurrentRow(-1);
        FShowing = false;
        ShowFields();
        btnApply->setEnabled(false);
        btnDel->setEnabled(false);
        btnNew->setEnabled(true);
        efirstName->setFocus();
        return;
    }
    // Trimmed only for the test, so a name made of blanks counts as missing. The draft stays
    // current and the user can go on typing.
    if (FCurrent->FirstName.trimmed().isEmpty() || FCurrent->LastName.trimmed().isEmpty()) {
        environment::ShowInfoBox(
            QStringLiteral("Virelto"),
            environment::TextOrFallback(6407, QStringLiteral("Bitte geben Sie Vor- und Nachnamen ein.")));
        Info(QStringLiteral("TFormContacts.btnNewClick: Kein Name eingegeben"));
        return;
    }
    Info(QStringLiteral("TFormContacts.AddNewContact"));
    calc::TModelVirContact entry(nullptr);
    entry.AssignContact(*FCurrent);
    entry.Category = calc::ccPerson;
    // If the address book refuses the entry, the draft and the fields stay as typed for another
    // try.
    if (!entry.AddToAddressBook(calc::UserDataDatabase()))
        return;
    // Taken before ShowContacts, which selects the first row; the number then finds the new entry
    // wherever the reload placed it. If it is not found, the first row stays selected.
    const int id = entry.Number;
    ShowContacts();
    for (int i = 0; i < Count(); ++i)
        if (FContacts[static_cast<size_t>(i)]->Number == id)
            ShowEntry(i);
    Info(QStringLiteral("TFormContacts.btnNewClick"));
}

void TfrContacts::btnDelClick()
{
    Info(QStringLiteral("TFormContacts.btnDelClick"));
    // A draft has no stored record to delete.
    if (!FCurrent || FCurrent == FNew.get())
        return;
    FCurrent->DeleteFromConnection(calc::UserDataDatabase());
    // The reload also replaces FCurrent, which still points at the deleted entry.
    ShowContacts();
}

// Compares the GUID text without regard to case and searches only the entries already loaded, so
// ShowContacts must come first. Without a match the selection stays as it is.
void TfrContacts::SelectContact(const QString& guid)
{
    for (int i = 0; i < Count(); ++i)
        if (FContacts[static_cast<size_t>(i)]->GetGuid().ToString().compare(guid, Qt::CaseInsensitive) == 0)
            ShowEntry(i);
}

void TfrContacts::FocusStart()
{
    // With an empty list, typing starts at the first field of the form. The cast gives both
    // branches of the conditional a common type.
    QWidget* start = ListView1->count() > 0 ? static_cast<QWidget*>(ListView1) : cmbTitel;
    start->setFocus(Qt::OtherFocusReason);
}

// Takes the selected person over as the project's owner and closes the address book. Without a
// project, or with a draft current, nothing happens and the page stays open.
void TfrContacts::btnApplyClick()
{
    calc::TModelVirProject* project = calc::CurrentProject();
    if (!project) {
        Info(QStringLiteral("TFormContacts.btnApplyClick: non active Project"));
        return;
    }
    if (!FCurrent || FCurrent == FNew.get())
        return;
    Info(QStringLiteral("TFormContacts.btnApplyClick: get contact"));
    calc::TModelVirContact copy(project);
    copy.AssignContact(*FCurrent);
    // The copy is written under the owner's own number, so the project's existing owner record
    // takes the data and the address book entry is not touched. Reloading the owner from that
    // record brings the object in memory in line before the project page shows it.
    const int owner = project->Owner().Number;
    copy.UpdatePerson(project->Database(), owner);
    project->Owner().LoadByRecordId(owner);
    if (mainwindow::TVireltoMainForm* form = mainwindow::MainForm()) {
        if (TfrProjekt* page = ProjectFrame(form->Page(mainwindow::TPageSlot::Project)))
            page->ShowProject(project);
        form->ShowWorkArea();
    }
}

} // namespace views

#include "moc_vContact.cpp"
