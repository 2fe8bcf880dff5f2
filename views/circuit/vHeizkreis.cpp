/*
 * Fills the tabs of a heating circuit's page from the model and writes the user's edits back to
 * it. ShowCircuit binds the page to one circuit and loads the controls while FReactToEdits is off;
 * after that the edit handlers write into FCircuit and pass through SaveCircuit. The circuit can
 * be deleted while the page still points at it, so IsShownCircuit compares it with the project
 * before it is read again. Pump data has two sources, a catalogue choice and the user's own input,
 * told apart by IsProduced. TCircuitPage hands the calls of the main form's page slot on to this
 * frame.
 */
#include "vHeizkreis.h"
#include "ComboBoxEx.h"
#include "StoredEdit.h"
#include "CircuitPageParts.h"
#include "ControlTypes.h"

#include "PageTitle.h"
#include "NamedCurves.h"
#include "PumpSelect.h"
#include "ViewTexts.h"

#include "Main.h"
#include "fraTreeView.h"

#include "CalcEnvironment.h"
#include "CircuitCurve.h"
#include "CircuitPreparation.h"
#include "ToolsCalc.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirProject.h"

#include "modCatalogFamilies.h"
#include "modVirPumpLoader.h"
#include "modCatalogBasis.h"

#include "FormatLabelQD.h"
#include "NumEdit.h"
#include "TabRow.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "ToolsQN.h"
#include "ToolsQNUi.h"
#include "frmMeldungI18N.h"
#include "logger.h"
#include "ChartView.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <cmath>

using calc::TModelVirCircuit;

namespace views_circuit {

namespace {

// The position in this list is the HerstellerID stored in the circuit: 0 is "Unbekannt", 2 is
// "Grundfos", 7 is "Halm". Reordering would rename the makers of saved pumps, and a new name also
// needs the limit of 8 in ShowPumpData raised.
const char* const MakerNames[] = {"Unbekannt", "Wilo", "Grundfos", "Biral", "Vogel", "Speck", "Dab-Pumpen", "Halm"};

// Does nothing when no calculation tree is registered, so callers need not check for one.
void RecheckState(calc::TModelVirCore* object)
{
    if (calc::ICalcTreeSync* tree = calc::CalcTreeSync())
        tree->RecheckState(object);
}

using circuitpage::Button;
using circuitpage::Grid;
using circuitpage::ImagesPicture;

// One prompt shared by the whole process, created on first use. While it is empty,
// btnPumpBildLoadClick opens the file dialog instead.
TPictureFilePrompt& PicturePrompt()
{
    static TPictureFilePrompt prompt;
    return prompt;
}

// Prefers the main form's own dialog and falls back to Qt's when the page was built without a
// form. An empty result means that no file was chosen.
QString ChoosePictureFile(mainwindow::TVireltoMainForm* form)
{
    mainwindow::TFileDialogRequest request;
    request.Folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The request separates the caption from the patterns with a bar and the patterns with
    // semicolons; Qt's dialog below wants the patterns in brackets, separated by spaces. A change
    // to one filter has to be written again in the other notation.
    request.Filter = QStringLiteral("Bilder (*.JPEG,*.JPG)|*.jpeg;*.jpg");
    if (form)
        return form->ChooseFile(request);
    return QFileDialog::getOpenFileName(nullptr, QString(), request.Folder, QStringLiteral("Bilder (*.jpeg *.jpg)"));
}

// The page has no parent yet; addTab hands it to the tab widget, which then owns it.
QWidget* NamedPage(const char* name)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

} // namespace

// --- construction ------------------------------------------------------------------------------------------

TfrHeizKreis::TfrHeizKreis(mainwindow::TVireltoMainForm* form, QWidget* parent) : QWidget(parent), FForm(form)
{
    setObjectName(QStringLiteral("frHeizKreis"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakeTitlePanel(lbSubTitle, environment::TextOrFallback(6042, "Eingaben zum Heizkreis")));

    pcHeizkreis = new QTabWidget;
    pcHeizkreis->setObjectName(QStringLiteral("pcHeizkreis"));
    TabSheet1 = NamedPage("TabSheet1");
    TabSheet4 = NamedPage("TabSheet4");
    tabKennlinie = NamedPage("tabKennlinie");
    TabSheet3 = NamedPage("TabSheet3");
    pcHeizkreis->addTab(TabSheet1, environment::TextOrFallback(5660, "Heizkreis"));
    pcHeizkreis->addTab(TabSheet4, QStringLiteral("Pumpenauswahl"));
    pcHeizkreis->addTab(tabKennlinie, environment::TextOrFallback(6031, "Kennlinie"));
    pcHeizkreis->addTab(TabSheet3, environment::TextOrFallback(6028, "Sondereinbauten"));
    // The curve tab stays in the tab widget but hidden; SetActivePage brings it up on request, and
    // ShowCircuit hides it again for the next circuit. It is looked up by indexOf, so its place
    // among the tabs may change.
    controls::SetTabShown(*pcHeizkreis, pcHeizkreis->indexOf(tabKennlinie), false);
    layout->addWidget(pcHeizkreis, 1);

    BuildCircuitData();
    BuildPumpPage();
    BuildCurvePage();
    BuildFittingsPage();
    // Connected after the pages are built, because adding the first tab already changes the
    // current page and the handler uses controls that the Build methods create.
    connect(pcHeizkreis, &QTabWidget::currentChanged, this, [this] {
        // The curve is read afresh on entering its tab, so a pump chosen meanwhile shows its own
        // points.
        if (pcHeizkreis->currentWidget() == tabKennlinie)
            LoadCurve();
        // The page can change without a circuit, for instance when ShowCircuit(nullptr) goes back
        // to the first tab.
        if (FCircuit)
            EnablePumpChoice();
        // An edit on another sub-page may have put the run's flow out of date.
        if (pcHeizkreis->currentWidget() == TabSheet3)
            ShowCalculatedNumbers();
    });
    pcHeizkreis->setCurrentWidget(TabSheet1);
    // Whatever command calculated (the calculation commands, a printout, the assistant), the page
    // in front follows its outcome without being left and entered again.
    if (form)
        connect(form, &mainwindow::TVireltoMainForm::BusyEnded, this, &TfrHeizKreis::ShowCalculatedNumbers);
}

// Builds the first tab and connects its inputs. The handlers return early while FReactToEdits is
// off, since ShowCircuit sets the same controls from code and that raises the same signals.
void TfrHeizKreis::BuildCircuitData()
{
    auto* layout = new QVBoxLayout(TabSheet1);
    layout->setContentsMargins(16, 12, 16, 12);
    auto* explanation = new controls::TFormatLabelQD;
    explanation->setObjectName(QStringLiteral("lblKreis"));
    explanation->SetCaption(environment::TextOrFallback(5777, "Geben Sie hier die Daten des Heizkreises ein."));
    explanation->setMinimumHeight(60);
    layout->addWidget(explanation);

    auto* grid = new QGridLayout;
    auto* label26 = new QLabel(environment::TextOrFallback(5981, "Länge des längsten Heizungs-Strangs"));
    label26->setObjectName(QStringLiteral("Label26"));
    auto* label27 = new QLabel(environment::TextOrFallback(5982, "in diesem Heizkreis (Vor- u. Rücklauf)") +
                               QLatin1Char(':'));
    label27->setObjectName(QStringLiteral("Label27"));
    EditMaxLength = new controls::TNumEdit;
    EditMaxLength->setObjectName(QStringLiteral("EditMaxLength"));
    // Together these settings take whole metres from 0 to 999, and a length of 0 is shown as an
    // empty field.
    EditMaxLength->SetAllowNegative(false);
    EditMaxLength->SetDecimals(0);
    EditMaxLength->SetIntegers(3);
    EditMaxLength->SetBlankWhenZero(true);
    EditMaxLength->setFixedWidth(70);
    auto* label28 = new QLabel(QStringLiteral("m"));
    label28->setObjectName(QStringLiteral("Label28"));
    grid->addWidget(label26, 0, 0, 1, 3);
    grid->addWidget(label27, 1, 0);
    grid->addWidget(EditMaxLength, 1, 1);
    grid->addWidget(label28, 1, 2);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);

    cbCircuitTemperatureControlled = new QCheckBox(
        environment::TextOrFallback(5985, "Temperatur wird über einen Mischer geregelt"));
    cbCircuitTemperatureControlled->setObjectName(QStringLiteral("cbCircuitTemperatureControlled"));
    cbCircuitTemperatureControlled->setToolTip(environment::TextOrFallback(5986, "Der Heizkreis hat einen Mischer"));
    layout->addWidget(cbCircuitTemperatureControlled);

    btNewCircuit = Button("btNewCircuit", environment::TextOrFallback(5987, "neu"));
    btNewCircuit->setFixedWidth(90);
    layout->addWidget(btNewCircuit);

    // The kinds of circuit: a plain one, one with a mixer, several on a distributor.
    auto* types = new QHBoxLayout;
    types->setSpacing(16);
    const char* const typeNames[] = {"ImgTyp1", "imgTyp2", "imgTyp3"};
    // The files are numbered from 1: i = 0 loads Heizkreis1.png and i = 2 loads Heizkreis3.png.
    for (int i = 0; i < 3; ++i) {
        auto* picture = new QLabel;
        picture->setObjectName(QString::fromLatin1(typeNames[i]));
        picture->setPixmap(ImagesPicture(QStringLiteral("Heizkreis/Heizkreis%1.png").arg(i + 1)));
        picture->setFrameShape(QFrame::StyledPanel);
        types->addWidget(picture);
    }
    types->addStretch(1);
    layout->addSpacing(8);
    layout->addLayout(types);
    layout->addStretch(1);

    connect(EditMaxLength, &controls::TNumEdit::Changed, this, [this] {
        if (!FReactToEdits || !FCircuit)
            return;
        // An empty field stands for 0, the counterpart of SetBlankWhenZero, so clearing a stored
        // length of 25 stores 0.
        const int length = EditMaxLength->text().trimmed().isEmpty() ? 0 : qRound(EditMaxLength->Value());
        if (length == FCircuit->MaxLaenge)
            return; // the same length again marks nothing for recalculation
        FCircuit->MaxLaenge = length;
        RecheckState(FCircuit);
        SaveCircuit();
    });
    // No comparison with the stored value is needed here, as toggled is raised by a change of
    // state and not by setting the same state again.
    connect(cbCircuitTemperatureControlled, &QCheckBox::toggled, this, [this](bool on) {
        if (!FReactToEdits || !FCircuit)
            return;
        FCircuit->IsTempControlled = on;
        SaveCircuit();
    });
    // The new circuit is made by the main form's command, so its enabled state decides whether the
    // button does anything. Without a form the button has no effect.
    connect(btNewCircuit, &QPushButton::clicked, this, [this] {
        if (FForm)
            if (QAction* action = FForm->Command(QStringLiteral("acRegelgruppeEinfuegen")); action && action->isEnabled())
                action->trigger();
    });
}

// The common way out for edits: the handlers change FCircuit first and then call this.
// markBuilding says whether the change concerns the building's calculation; it is dropped while
// FReactToEdits is off, so filling the page from code marks nothing.
void TfrHeizKreis::SaveCircuit(bool markBuilding)
{
    if (!FCircuit)
        return;
    // On the sub-page the user was on.
    std::function<void()> showStored;
    // While the page is being filled the callback stays empty, so a save made then cannot start
    // another fill from inside ShowCircuit.
    if (FReactToEdits)
        showStored = [this, circuit = FCircuit] {
            // The circuit is captured and checked again when the callback runs. If the page has
            // moved on to another circuit, or the project no longer holds this one, nothing is
            // shown.
            if (!circuit || FCircuit != circuit || !IsShownCircuit(circuit))
                return;
            // ShowCircuit goes back to the first tab, so the page in front is remembered before
            // the call and restored after it.
            const int page = pcHeizkreis->currentIndex();
            ShowCircuit(circuit);
            pcHeizkreis->setCurrentIndex(page);
        };
    calc::SaveOrShowStored(*FCircuit, markBuilding && FReactToEdits, *this, std::move(showStored));
    RecheckState(FCircuit);
}

// --- showing a circuit -------------------------------------------------------------------------------------------

bool TfrHeizKreis::IsShownCircuit(const calc::TModelVirCircuit* circuit) const
{
    // Only compared until the project is known to hold it: a deleted circuit is freed.
    return circuit && FCircuitProject && FCircuitProject->Circuits.IndexOf(circuit) >= 0 && circuit->GetGuid() == FCircuitGuid;
}

// Runs on entering the tab of the fittings and whenever the main form reports the end of a
// command, so it has to cope with a page that shows no circuit.
void TfrHeizKreis::ShowCalculatedNumbers()
{
    RefreshSubtitle(); // drops a circuit deleted meanwhile
    if (FCircuit)
        ShowHeatMeterMode();
}

void TfrHeizKreis::RefreshSubtitle()
{
    // A rename elsewhere calls here too: a circuit deleted while another page was in front is
    // dropped, not read.
    if (FCircuit && !IsShownCircuit(FCircuit)) {
        // With both values reset the edit handlers return at once, until ShowCircuit brings the
        // next circuit. The controls keep their last contents meanwhile.
        FCircuit = nullptr;
        FReactToEdits = false;
    }
    // A circuit named EG gives the title Heizkreis "EG": with the quotes and the colon.
    if (FCircuit)
        lbSubTitle->setText(environment::TextOrFallback(5784, "Heizkreis") + QStringLiteral(" \"") + FCircuit->Name +
                            QStringLiteral("\":"));
}

// Binds the page to the circuit and fills the tabs, or hides the page when there is none. Calling
// it again for the same circuit reloads the controls from the model, which SaveCircuit uses to
// show stored values.
void TfrHeizKreis::ShowCircuit(TModelVirCircuit* circuit)
{
    if (!circuit) {
        FReactToEdits = false; // a page without circuit takes no edits
        pcHeizkreis->setCurrentWidget(TabSheet1);
        FCircuit = nullptr;
        hide();
        return;
    }
    {
        // Setting the controls below raises their change signals; with the guard in place those
        // are not taken for user input and written back or saved.
        const TEditsIgnored quiet(FReactToEdits);
        pcHeizkreis->setCurrentWidget(TabSheet1);
        // These three belong together: IsShownCircuit finds the pointer in the project and then
        // compares the identity. They must be set before RefreshSubtitle, which would otherwise
        // check the new circuit against the old project and drop it. The GUID also catches another
        // circuit created at the address of a deleted one.
        FCircuit = circuit;
        FCircuitProject = circuit->Project;
        FCircuitGuid = circuit->GetGuid();
        FLossCorrectable = false;
        // What older versions did to the rows on showing a circuit is part of the model now.
        calc::PrepareCircuit(*circuit);
        RefreshSubtitle();
        EditMaxLength->SetValue(circuit->MaxLaenge);
        cbCircuitTemperatureControlled->setChecked(circuit->IsTempControlled);
        // The pump choice is offered for circuits of a renovation alternative; a circuit without a
        // building counts as not being one.
        const bool variant = circuit->Building && circuit->Building->Sanierungsalternative;
        controls::SetTabShown(*pcHeizkreis, pcHeizkreis->indexOf(TabSheet4), variant);
        controls::SetTabShown(*pcHeizkreis, pcHeizkreis->indexOf(tabKennlinie), false);
        // The loaders read FCircuit, so they run after it is bound and prepared.
        ShowPumpData();
        LoadFittings();
        ShowHeatMeterMode();
        show();
    }
    // Set after the guard's block has ended, so the guard cannot put back the value from before,
    // which is false after a page without a circuit.
    FReactToEdits = true;
}

// Makes the curve tab visible before selecting it, since that tab is hidden by default. The other
// pages are selected as they are.
void TfrHeizKreis::SetActivePage(QWidget* page)
{
    if (page == tabKennlinie)
        controls::SetTabShown(*pcHeizkreis, pcHeizkreis->indexOf(tabKennlinie), true);
    pcHeizkreis->setCurrentWidget(page);
}

void TfrHeizKreis::CommitEdits()
{
    // A cell being typed into is taken as if the user had left it.
    QWidget* editor = QApplication::focusWidget();
    // A cell editor is a child of its grid, and the delegate's signals let the view store and
    // close it as on a normal exit. The data is committed before the editor is closed, otherwise
    // the typed text would be lost. A grid that has the focus itself is skipped, because it is not
    // an editor.
    for (QTableWidget* grid : {dbGrKenn, dbGridSondereinbauten, dbGrOhneWMZ})
        if (editor && editor != grid && grid->isAncestorOf(editor)) {
            emit grid->itemDelegate()->commitData(editor);
            emit grid->itemDelegate()->closeEditor(editor);
        }
}

// --- pump page ------------------------------------------------------------------------------------------------

void TfrHeizKreis::BuildPumpPage()
{
    auto* layout = new QVBoxLayout(TabSheet4);
    layout->setContentsMargins(12, 10, 12, 10);
    auto* group = new QGroupBox;
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* groupLayout = new QVBoxLayout(group);

    auto* top = new QGridLayout;
    cxRBPumpKatalog = new QRadioButton(QStringLiteral("Pumpe aus Katalog laden"));
    cxRBPumpKatalog->setObjectName(QStringLiteral("cxRBPumpKatalog"));
    btnPumpSelect = Button("btnPumpSelect", QStringLiteral("..."));
    btnPumpSelect->setToolTip(QStringLiteral("Pumpe aus Katalog auswählen"));
    btnPumpSelect->setFixedWidth(40);
    cxRBBenutzerdefiniert = new QRadioButton(QStringLiteral("Pumpe selbst definieren"));
    cxRBBenutzerdefiniert->setObjectName(QStringLiteral("cxRBBenutzerdefiniert"));
    // The group makes the two sources exclude each other and belongs to the page.
    auto* source = new QButtonGroup(this);
    source->addButton(cxRBPumpKatalog);
    source->addButton(cxRBBenutzerdefiniert);
    btnTabKennlinie = Button("btnTabKennlinie", QStringLiteral("..."));
    btnTabKennlinie->setToolTip(QStringLiteral("Kennlinie definieren"));
    btnTabKennlinie->setFixedWidth(40);
    top->addWidget(cxRBPumpKatalog, 0, 0);
    top->addWidget(btnPumpSelect, 0, 1);
    top->addWidget(cxRBBenutzerdefiniert, 1, 0);
    top->addWidget(btnTabKennlinie, 1, 1);
    top->setColumnStretch(2, 1);
    groupLayout->addLayout(top);

    // The pump's data on the left, its picture on the right.
    auto* data = new QSplitter(Qt::Horizontal);
    data->setObjectName(QStringLiteral("pnlPumpData"));
    auto* grid = new QGroupBox(QStringLiteral("Beschreibungen"));
    vgPump = grid;
    grid->setObjectName(QStringLiteral("vgPump"));
    grid->setToolTip(QStringLiteral("Pumpen-Daten"));
    grid->setMinimumWidth(340);
    auto* form = new QFormLayout(grid);
    form->setLabelAlignment(Qt::AlignLeft);
    vgPumpName = new QLineEdit;
    vgPumpName->setObjectName(QStringLiteral("vgPumpName"));
    vgPumpName->setToolTip(QStringLiteral("Pumpen-Name"));
    vgPumpName->setMaxLength(controls::NameTextLength);
    vgPumpHersteller = new QComboBox;
    vgPumpHersteller->setObjectName(QStringLiteral("vgPumpHersteller"));
    vgPumpHersteller->setToolTip(QStringLiteral("Pumpen-Hersteller"));
    // Editable, so that a maker missing from the list can be typed; PumpDataChanged then stores
    // the text instead of a list position.
    vgPumpHersteller->setEditable(true);
    vgPumpHersteller->lineEdit()->setMaxLength(controls::NameTextLength);
    for (const char* name : MakerNames)
        vgPumpHersteller->addItem(QString::fromUtf8(name));
    vgPumpTyp = new QComboBox;
    vgPumpTyp->setObjectName(QStringLiteral("vgPumpTyp"));
    vgPumpTyp->setToolTip(QStringLiteral("Pumpen-Typ"));
    // The order has a meaning: ShowPumpData and PumpDataChanged take index 0 as the controlled
    // pump.
    vgPumpTyp->addItems({QStringLiteral("geregelt"), QStringLiteral("einstellbar")});
    vgPumpStufen = new QComboBox;
    vgPumpStufen->setObjectName(QStringLiteral("vgPumpStufen"));
    vgPumpStufen->setToolTip(QStringLiteral("Anzahl der Stufen"));
    // The entry for n stages sits at index n - 1, which is why the handlers add or subtract 1.
    for (int i = 1; i <= 8; ++i)
        vgPumpStufen->addItem(QString::number(i));
    vgPumpNennweite = new QLineEdit;
    vgPumpNennweite->setObjectName(QStringLiteral("vgPumpNennweite"));
    vgPumpNennweite->setToolTip(QStringLiteral("Nennweite der Pumpe"));
    vgPumpNennweite->setMaxLength(controls::ShortTextLength);
    vgPumpLabel = new QComboBox;
    vgPumpLabel->setObjectName(QStringLiteral("vgPumpLabel"));
    vgPumpLabel->setToolTip(QStringLiteral("Energielabel der Pumpe"));
    vgPumpLabel->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                           QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G")});
    imLabelPicture = new QLabel;
    imLabelPicture->setObjectName(QStringLiteral("imLabelPicture"));
    imLabelPicture->setToolTip(QStringLiteral("Energielabel-Bild der Pumpe"));
    // The fixed height is also the limit to which ShowStoredPicture scales the label picture.
    imLabelPicture->setFixedHeight(150);
    imLabelPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    form->addRow(QStringLiteral("Name"), vgPumpName);
    form->addRow(QStringLiteral("Hersteller"), vgPumpHersteller);
    form->addRow(QStringLiteral("Typ"), vgPumpTyp);
    form->addRow(QStringLiteral("Stufenanzahl"), vgPumpStufen);
    form->addRow(QStringLiteral("Nennweite"), vgPumpNennweite);
    form->addRow(QStringLiteral("Energie-Label"), vgPumpLabel);
    form->addRow(QStringLiteral("Energie-Label-Bild"), imLabelPicture);
    data->addWidget(grid);
    auto* info = new QGroupBox(QStringLiteral("Info"));
    vgPumpImage = info;
    info->setObjectName(QStringLiteral("vgPumpImage"));
    info->setToolTip(QStringLiteral("Weitere Informationen"));
    auto* infoLayout = new QFormLayout(info);
    imPicture = new QLabel;
    imPicture->setObjectName(QStringLiteral("imPicture"));
    imPicture->setToolTip(QStringLiteral("Bild"));
    imPicture->setFixedHeight(258);
    imPicture->setMinimumWidth(180);
    imPicture->setAlignment(Qt::AlignCenter);
    infoLayout->addRow(QStringLiteral("Bild"), imPicture);
    data->addWidget(info);
    data->setStretchFactor(1, 1);
    groupLayout->addWidget(data);

    btnPumpBildLoad = Button("btnPumpBildLoad", environment::TextOrFallback(8021, "Eigenes Pumpe-Bild laden"));
    btnPumpBildLoad->setMinimumWidth(btnPumpBildLoad->sizeHint().width() + 16);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnPumpBildLoad);
    bottom->addStretch(1);
    groupLayout->addLayout(bottom);
    layout->addWidget(group);
    layout->addStretch(1);

    // The two text fields report once when editing ends, while the maker box reports each change
    // of its text, both a choice from the list and typing.
    connect(vgPumpName, &QLineEdit::editingFinished, this, [this] { PumpDataChanged(vgPumpName); });
    connect(vgPumpNennweite, &QLineEdit::editingFinished, this, [this] { PumpDataChanged(vgPumpNennweite); });
    connect(vgPumpHersteller, &QComboBox::currentTextChanged, this, [this] { PumpDataChanged(vgPumpHersteller); });
    for (QComboBox* combo : {vgPumpTyp, vgPumpStufen, vgPumpLabel})
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { PumpDataChanged(combo); });
    connect(btnTabKennlinie, &QPushButton::clicked, this, [this] { SetActivePage(tabKennlinie); });
    // Uses clicked and not toggled: ShowPumpData sets the radio buttons from code, which does not
    // raise clicked and so cannot open the catalogue.
    connect(cxRBPumpKatalog, &QRadioButton::clicked, this, [this] { PumpSourceClicked(true); });
    connect(cxRBBenutzerdefiniert, &QRadioButton::clicked, this, [this] { PumpSourceClicked(false); });
    connect(btnPumpSelect, &QPushButton::clicked, this, [this] { btnPumpSelectClick(); });
    connect(btnPumpBildLoad, &QPushButton::clicked, this, [this] { btnPumpBildLoadClick(); });
}

// Fills the pump tab from the circuit. FCircuit must be set, as it is read here without a check.
// PumpDataChanged calls this from within an edit, so the guard keeps the controls set here from
// reporting edits of their own.
void TfrHeizKreis::ShowPumpData()
{
    const TEditsIgnored quiet(FReactToEdits);
    TModelVirCircuit* c = FCircuit;
    cxRBPumpKatalog->setChecked(c->IsProduced);
    cxRBBenutzerdefiniert->setChecked(!c->IsProduced);
    btnPumpSelect->setEnabled(c->IsProduced);
    btnTabKennlinie->setEnabled(!c->IsProduced);
    // The choice offers catalogue pumps; a pump of the user's own comes from the data typed here.
    cxRBBenutzerdefiniert->hide();
    btnTabKennlinie->hide();
    vgPumpName->setText(c->PumpName);
    // A typed maker is stored as number 0 plus its text, so the text wins in that case. Otherwise
    // the number picks the name: 2 gives "Grundfos", 0 without a text gives "Unbekannt", and a
    // number outside 0 to 7 leaves the box blank.
    const QString maker = c->HerstellerID == 0 && !c->HerstellerName.trimmed().isEmpty()
                              ? c->HerstellerName
                              : (c->HerstellerID >= 0 && c->HerstellerID < 8 ? QString::fromUtf8(MakerNames[c->HerstellerID])
                                                                             : QString());
    controls::ShowComboText(vgPumpHersteller, maker);
    vgPumpTyp->setCurrentIndex(c->IsPumpControlled ? 0 : 1);
    // Stage counts outside the list are pulled to its ends: 0 selects the entry 1 at index 0, and
    // 12 selects the entry 8 at index 7.
    vgPumpStufen->setCurrentIndex(std::clamp(c->CountSteps, 1, 8) - 1);
    vgPumpStufen->setEnabled(!c->IsPumpControlled && !c->IsProduced);
    // A controlled pump has no stage to choose, so the box shows a dash. The dash is not in the
    // list, and a combo box takes free text only while it is editable.
    if (c->IsPumpControlled) {
        vgPumpStufen->setEditable(true);
        vgPumpStufen->setEditText(QStringLiteral("-"));
    } else {
        vgPumpStufen->setEditable(false);
    }
    vgPumpNennweite->setText(c->Nennweite);
    // A label that is not in the list gives index -1, which leaves the box without a selection.
    vgPumpLabel->setCurrentIndex(vgPumpLabel->findText(c->EnergieLabel));
    // A catalogue pump brings its data along; only a pump of the user's own is typed.
    for (QWidget* w : std::initializer_list<QWidget*>{vgPumpName, vgPumpHersteller, vgPumpTyp, vgPumpNennweite, vgPumpLabel})
        w->setEnabled(!c->IsProduced);
    // ImageName is read in two ways: for a catalogue pump as the name of a stored picture, for a
    // pump of the user's own as the path of a file.
    if (c->IsProduced)
        ShowStoredPicture(c->ImageName, imPicture);
    else
        ShowPictureFile(c->ImageName, imPicture);
    ShowStoredPicture(QStringLiteral("Label-") + c->EnergieLabel + QStringLiteral(".jpg"), imLabelPicture);
    btnPumpBildLoad->setVisible(!c->IsProduced);
    const bool locked = c->PumpSetByRenovation;
    cxRBPumpKatalog->setEnabled(!locked);
    cxRBBenutzerdefiniert->setEnabled(!locked);
    btnPumpSelect->setEnabled(c->IsProduced && !locked);
    // Comes last because it has the final say on the buttons set above: it adds the condition that
    // the circuit has a pump at all.
    FollowPumpPresence();
}

void TfrHeizKreis::EnablePumpChoice()
{
    // The renovation assistant's pump stays in the circuit until the assistant changes it; a
    // circuit without a pump has none to choose.
    const bool free = FCircuit && !FCircuit->PumpSetByRenovation && FCircuit->HasPump;
    for (QWidget* w : std::initializer_list<QWidget*>{cxRBPumpKatalog, cxRBBenutzerdefiniert, btnPumpSelect})
        w->setEnabled(free);
}

// Greys out the pump tab when the circuit has no pump and keeps the choice locked for a pump set
// by the renovation assistant. The state of cxRBPumpKatalog is read here, so the radio buttons
// must be set before the call.
void TfrHeizKreis::FollowPumpPresence()
{
    if (!FCircuit)
        return;
    const bool pump = FCircuit->HasPump;
    const bool free = pump && !FCircuit->PumpSetByRenovation;
    cxRBPumpKatalog->setEnabled(free);
    cxRBBenutzerdefiniert->setEnabled(free);
    btnPumpSelect->setEnabled(free && cxRBPumpKatalog->isChecked());
    btnTabKennlinie->setEnabled(pump && !cxRBPumpKatalog->isChecked());
    btnPumpBildLoad->setEnabled(pump);
    vgPump->setEnabled(pump);
    vgPumpImage->setEnabled(pump);
}

void TfrHeizKreis::PumpSourceClicked(bool catalogue)
{
    if (!FReactToEdits)
        return;
    if (!FCircuit) {
        environment::Log().Write(4, environment::lkInfo, QStringLiteral("TfrHeizKreis.rbClick: self.circuit = nil"));
        return;
    }
    const bool wasCatalogue = FCircuit->IsProduced;
    if (catalogue) {
        btnPumpSelect->setEnabled(true);
        btnTabKennlinie->setEnabled(false);
        // Coming from a pump of the user's own, the catalogue opens at once. If the pump is
        // already from the catalogue, clicking its source again changes nothing, and another one
        // is chosen with the button beside it.
        if (!wasCatalogue)
            btnPumpSelectClick();
        return;
    }
    btnPumpSelect->setEnabled(false);
    btnTabKennlinie->setEnabled(true);
    // The pump's data is reset only on a real change of source; a second click on the user's own
    // pump keeps what was typed.
    if (wasCatalogue) {
        ApplyCatalogPump(false);
        ShowPumpData();
    }
}

void TfrHeizKreis::btnPumpSelectClick()
{
    if (!FCircuit)
        return;
    catalog::TModelCatalogPumpDimension* size = SelectPump(FCircuit->Project);
    // Without a chosen size the circuit stays as it was.
    if (size) {
        FChosenPump = size;
        ApplyCatalogPump(true);
    }
    // Runs without a choice too: PumpSourceClicked may have switched the buttons already, and this
    // puts them back to the source stored in the circuit.
    ShowPumpData();
}

// Replaces the circuit's pump data as a whole, either by the size in FChosenPump or by the
// defaults of a pump of the user's own. With catalogue set and no chosen size the data stays
// unchanged. ShowPumpData is left to the caller.
void TfrHeizKreis::ApplyCatalogPump(bool catalogue)
{
    TModelVirCircuit* c = FCircuit;
    if (!c)
        return;
    if (catalogue && FChosenPump) {
        catalog::TModelCatalogPumpDimension* size = FChosenPump;
        const catalog::TModelCatalogPumpBasis* basis = size->GetPumpBasis();
        c->PumpName = size->GetLongDescription();
        // Pumps made from the user's named curves stay pumps of the user's own.
        c->IsProduced = size->GetInfoDescription().trimmed() != QLatin1String("User");
        // The controlled kind is recognised by the name of the hydraulic type; a size without a
        // basis counts as not controlled.
        c->IsPumpControlled = basis && basis->GetPumpHydraulic()->GetName() == QLatin1String("phtMultiPass");
        // The maker's short description is expected to hold the number used in MakerNames. toInt
        // gives 0, the unknown maker, for text that is not a number, as does a missing basis or
        // maker.
        c->HerstellerID = basis && basis->GetManufacturer() ? basis->GetManufacturer()->GetShortDescription().toInt() : 0;
        c->EnergieLabel = size->GetEnergyEfficiencyClass()->GetCaption();
        c->Nennweite = size->GetNominalWidth();
        c->MaxVolumenstrom = size->GetMaxFlow();
        c->MinFoerdehoehe = size->GetMinHead();
        c->MaxFoerdehoehe = size->GetMaxHead();
        c->CountSteps = size->GetStageCount();
        auto* media = basis ? const_cast<catalog::TModelCatalogPumpBasis*>(basis) : nullptr;
        // The first medium of the basis supplies the picture. Without one the name becomes empty,
        // and ShowPumpData leaves the picture blank.
        c->ImageName = media && media->HasMedia() && media->GetMedia()->GetItem(0)
                           ? media->GetMedia()->GetItem(0)->GetMediaName()
                           : QString();
        SaveCircuit(true);
        CopyCatalogPumpCurve();
    } else if (!catalogue) {
        // A pump of the user's own starts as a controlled one with 2 stages and without label,
        // width, flow and heads, so nothing of the former pump is carried over.
        c->PumpName = environment::TextOrFallback(5468, "Benutzerdefiniert");
        c->IsProduced = false;
        c->IsPumpControlled = true;
        c->HerstellerID = 0;
        c->EnergieLabel.clear();
        c->Nennweite.clear();
        c->MaxVolumenstrom = 0.0;
        c->MinFoerdehoehe = 0.0;
        c->MaxFoerdehoehe = 0.0;
        c->CountSteps = 2;
        c->ImageName.clear();
        // Marked for the building, since the kind of pump and its stages enter the calculation.
        SaveCircuit(true);
        calc::DeleteCurvePoints(*c);
        LoadCurve();
    }
    btnPumpBildLoad->setVisible(!c->IsProduced);
}

// Takes the curve from the first technical data record of the chosen size. Without such a record
// or without a curve in it, the method returns before touching the circuit's points.
void TfrHeizKreis::CopyCatalogPumpCurve()
{
    if (!FCircuit || !FChosenPump || FChosenPump->GetTechDataList()->Count() == 0)
        return;
    auto* record = dynamic_cast<catalog::TModelCatalogPumpTechData*>(FChosenPump->GetTechDataList()->GetItem(0));
    if (!record || !record->HasCharacteristicCurve())
        return;
    // The points are collected as plain values of stage, flow and head, skipping empty entries,
    // and handed over in one go. The curve page is reloaded only when the replacement reports
    // success.
    std::vector<calc::TCataloguePoint> stored;
    catalog::TModelCatalogPumpCharacteristicCurveList* points = record->GetCharacteristicCurve();
    for (int i = 0; i < points->Count(); ++i)
        if (const catalog::TModelCatalogPumpCharacteristicCurve* point = points->GetItem(i))
            stored.push_back({point->Stage, point->Flow, point->Head});
    if (calc::ReplaceCurveByCataloguePoints(*FCircuit, stored))
        LoadCurve();
}

// Shows a picture from the program's own store, looked up by name and extension. The holder is
// cleared first, so a name that is empty, not a jpg or not found leaves it blank instead of
// showing the previous pump.
void TfrHeizKreis::ShowStoredPicture(const QString& name, QLabel* holder)
{
    holder->clear();
    const QString trimmed = name.trimmed();
    // The last dot separates the extension: "Label-A.jpg" becomes "Label-A" and "jpg", and a name
    // with further dots keeps them in its base.
    const int dot = trimmed.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? trimmed : trimmed.left(dot);
    const QString extension = dot < 0 ? QString() : trimmed.mid(dot + 1);
    if (base.isEmpty() || extension.compare(QLatin1String("jpg"), Qt::CaseInsensitive) != 0)
        return;
    QPixmap picture;
    if (picture.loadFromData(calc::StoredPicture(base, extension), "JPG"))
        holder->setPixmap(picture.scaled(holder->width(), holder->height(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The counterpart of ShowStoredPicture for a file on disk. The circuit keeps just the path, so a
// file moved or deleted later leaves the holder blank.
void TfrHeizKreis::ShowPictureFile(const QString& path, QLabel* holder)
{
    holder->clear();
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists() || file.suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) != 0)
        return;
    QPixmap picture;
    if (picture.load(path, "JPG"))
        holder->setPixmap(picture.scaled(holder->width(), holder->height(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfrHeizKreis::btnPumpBildLoadClick()
{
    if (!FCircuit)
        return;
    // A prompt set through SetPictureFilePrompt answers in place of the dialog.
    const QString file = PicturePrompt() ? PicturePrompt()() : ChoosePictureFile(FForm);
    if (file.isEmpty())
        return;
    if (!file.endsWith(QLatin1String(".jpg")) && !file.endsWith(QLatin1String(".jpeg"))) {
        environment::ShowInfoBox(QStringLiteral("Virelto"),
                                 environment::TextOrFallback(6209, "Die gewählte Datei ist keine Bitmapdatei.") +
                                     environment::TextOrFallback(5791, " Bitte wählen Sie eine Bilddatei."));
        return;
    }
    FCircuit->ImageName = file;
    // The picture plays no part in the calculation, so the building is not marked.
    SaveCircuit(false);
    ShowPictureFile(file, imPicture);
}

// Writes the one field that belongs to the sender and saves the circuit. The building is marked
// only when the kind of pump or its stage count really changed.
void TfrHeizKreis::PumpDataChanged(QObject* sender)
{
    if (!FReactToEdits || !FCircuit)
        return;
    TModelVirCircuit* c = FCircuit;
    // The pump's kind and stages are read by the calculation; the names and the label are not.
    bool calculated = false;
    if (sender == vgPumpName) {
        c->PumpName = vgPumpName->text();
    } else if (sender == vgPumpHersteller) {
        // A name found in the list is stored by its position, "Wilo" as 1, with the text left
        // empty. A name not found gives -1, stored as 0 plus the typed text, which is the form
        // ShowPumpData reads back.
        const int index = vgPumpHersteller->findText(vgPumpHersteller->currentText());
        c->HerstellerID = std::max(index, 0);
        c->HerstellerName = index < 0 ? vgPumpHersteller->currentText() : QString();
    } else if (sender == vgPumpTyp) {
        const bool controlled = vgPumpTyp->currentIndex() == 0;
        // Compared before the new value is written, otherwise the change could no longer be seen.
        calculated = controlled != c->IsPumpControlled;
        c->IsPumpControlled = controlled;
        // Switching the kind turns the stage box into a dash or back into a list, so the tab is
        // filled again from the circuit just changed.
        ShowPumpData();
    } else if (sender == vgPumpStufen) {
        const int steps = vgPumpStufen->currentIndex() + 1;
        // For a controlled pump the box shows a dash, so its index is not taken as a stage count.
        if (!c->IsPumpControlled && steps != c->CountSteps) {
            c->CountSteps = steps;
            calculated = true;
        }
    } else if (sender == vgPumpNennweite) {
        c->Nennweite = vgPumpNennweite->text();
    } else if (sender == vgPumpLabel) {
        c->EnergieLabel = vgPumpLabel->currentText();
        ShowStoredPicture(QStringLiteral("Label-") + c->EnergieLabel + QStringLiteral(".jpg"), imLabelPicture);
    }
    SaveCircuit(calculated);
}

// Replaces the file dialog of all pages at once; passing an empty prompt brings the dialog back.
void SetPictureFilePrompt(TPictureFilePrompt prompt)
{
    PicturePrompt() = std::move(prompt);
}

// --- the page of the slot ------------------------------------------------------------------------------------------------

TCircuitPage::TCircuitPage(mainwindow::TVireltoMainForm* form)
    : TFramePage<TfrHeizKreis>(std::make_unique<TfrHeizKreis>(form))
{
}

// A null circuit is passed on as well, and ShowCircuit then hides the frame.
void TCircuitPage::ShowObject(const mainwindow::TNodeObject& object, calc::TModelVirCore*)
{
    if (FFrame)
        FFrame->ShowCircuit(object.As<TModelVirCircuit>());
}

void TCircuitPage::CommitEdits()
{
    if (FFrame)
        FFrame->CommitEdits();
}

// Hands out the frame's tab widget without giving up ownership; it is null once there is no frame.
QTabWidget* TCircuitPage::SubPageControl()
{
    return FFrame ? FFrame->pcHeizkreis : nullptr;
}

QList<QWidget*> TCircuitPage::WizardSubTabs()
{
    if (!FFrame)
        return {};
    // The pages come in the order of their tabs. The curve page is listed even while its tab is
    // hidden, and so is the pump page.
    return {FFrame->TabSheet1, FFrame->TabSheet4, FFrame->tabKennlinie, FFrame->TabSheet3};
}

void TCircuitPage::NameChanged()
{
    if (FFrame)
        FFrame->RefreshSubtitle();
}

} // namespace views_circuit

#include "moc_vHeizkreis.cpp"
