/*
 * Shows one room's data and writes each edit straight into the room and its database. ShowRoom
 * loads the widgets with FLoaded off, so that their change signals find Active() false and store
 * nothing; afterwards a handler puts its value into FRoom, recomputes the heat load unless it is
 * entered by hand, rechecks the state and saves. FRoom is a bare pointer to a room owned by the
 * project, which is why IsShownRoom checks it before it is used again after other pages were in
 * front. A refused save shows the stored room again through ShowRoom.
 */
#include "vRaum.h"

#include "StoredEdit.h"

#include "ViewHelpers.h"

#include "Main.h"
#include "PageControl.h"

#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRoom.h"
#include "modVirRoomType.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "ToolsQN.h"
#include "ToolsQNUi.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include "DbEditQD.h"
#include "FarbPanel.h"
#include "NumEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace views {

using calc::TModelVirRoom;
using controls::TNumEdit;

namespace {

// The places given here limit what the field can show; ShowRoom reports a stored value that does
// not fit. A zero shows as an empty field unless the caller turns that off again.
TNumEdit* MakeNumEdit(QWidget* parent, const char* name, int integers, int decimals, bool negative, bool thousands)
{
    auto* e = new TNumEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->SetIntegers(integers);
    e->SetDecimals(decimals);
    e->SetAllowNegative(negative);
    e->SetThousandSeparate(thousands);
    e->SetBlankWhenZero(true);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(110);
    return e;
}

// Builds the warning for a stored value that does not fit its field, naming the full value, the
// field and what the field shows instead.
QString FormatTooLarge(double value, const QString& field, const QString& shown)
{
    const QString stored = QLocale().toString(value, 'f', 2);
    const QString text = environment::TText::GetTextFmt(9854, stored, field, shown);
    // The three-argument arg() replaces all places in one pass, so a "%1" inside a field name or
    // value is not taken for a place.
    return text.isEmpty() ? QStringLiteral("Der gespeicherte Wert %1 im Feld \"%2\" ist zu groß für das Feld; es zeigt %3.")
                                .arg(stored, field, shown)
                          : text;
}

QString OneDecimal(double value)
{
    // asprintf writes a point whatever the locale is, so callers replace it by the edit's
    // separator: 0.5 becomes "0.5" and then, with a comma as separator, "0,5".
    return QString::asprintf("%0.1f", value);
}

} // namespace

// Creates the widgets, lays them out, then connects them, so the settings made on the way raise no
// handler. The captions come last, as they need the finished widgets.
TFrRaum::TFrRaum(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrRaum"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(MakeSubtitleBar(this, lbSubTitle));

    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    auto label = [this, body](const char* name) {
        auto* l = new QLabel(body);
        l->setObjectName(QLatin1String(name));
        // Collected for TranslateCaptions, which finds each label by its object name. Units made
        // by the next lambda are not collected and stay the same in each language.
        FLabels << l;
        return l;
    };
    auto unit = [body](const QString& text) {
        auto* l = new QLabel(text, body);
        return l;
    };

    ComboBoxRoomType = new QComboBox(body);
    ComboBoxRoomType->setObjectName(QStringLiteral("ComboBoxRoomType"));
    ComboBoxRoomType->setMinimumWidth(220);
    // eventFilter keeps typed characters away from this box.
    ComboBoxRoomType->installEventFilter(this);
    EditTemp = MakeNumEdit(body, "EditTemp", 3, 0, true, false);
    // Two integer places: a rate beyond 99,99 1/h is a slip, and a field of twelve took values that
    // no reader of the room could show again.
    EditLWR = MakeNumEdit(body, "EditLWR", 2, 2, false, false);
    editRaumbezeichnung = new QLineEdit(body);
    editRaumbezeichnung->setObjectName(QStringLiteral("editRaumbezeichnung"));
    editRaumbezeichnung->setMinimumWidth(220);
    EditHeigth = MakeNumEdit(body, "EditHeigth", 3, 2, false, true);
    EditBaseArea = MakeNumEdit(body, "EditBaseArea", 5, 2, false, false);
    CheckBoxIsCubic = new QCheckBox(body);
    CheckBoxIsCubic->setObjectName(QStringLiteral("CheckBoxIsCubic"));
    EditVolume = MakeNumEdit(body, "EditVolume", 7, 2, false, false);
    // Needed for the Leave event, on which eventFilter has the page loaded again.
    EditVolume->installEventFilter(this);
    CheckBoxIsHeated = new QCheckBox(body);
    CheckBoxIsHeated->setObjectName(QStringLiteral("CheckBoxIsHeated"));
    CheckBoxManualInput = new QCheckBox(body);
    CheckBoxManualInput->setObjectName(QStringLiteral("CheckBoxManualInput"));
    EditHeatLoad = MakeNumEdit(body, "EditHeatLoad", 9, 0, false, true);
    btNewRoom = new QPushButton(body);
    btNewRoom->setObjectName(QStringLiteral("btNewRoom"));
    NumCountStorey = MakeNumEdit(body, "NumCountStorey", 2, 0, true, false);
    // The lower limit -1 is the cellar; see NumCountStoreyChange for the names.
    NumCountStorey->Model().Limits = controls::vtMinMax;
    NumCountStorey->Model().MinValue = -1;
    NumCountStorey->Model().MaxValue = 99;
    // Zero is a real storey here, the ground floor, and must not show as empty.
    NumCountStorey->SetBlankWhenZero(false);
    NumCountStorey->hide(); // lies under the storey name; the buttons drive it
    StoreyEdit = new controls::TEditQD(body);
    StoreyEdit->setObjectName(QStringLiteral("StoreyEdit"));
    StoreyEdit->setMaxLength(5);
    StoreyEdit->setAlignment(Qt::AlignRight);
    QFont bold = StoreyEdit->font();
    bold.setBold(true);
    StoreyEdit->setFont(bold);
    StoreyEdit->setMaximumWidth(60);
    SBtnPlus = new controls::TSpeedButtonQD(body);
    SBtnPlus->setObjectName(QStringLiteral("SBtnPlus"));
    SBtnPlus->setText(QStringLiteral("+"));
    SBtnPlus->SetFlat(true);
    SBtnMinus = new controls::TSpeedButtonQD(body);
    SBtnMinus->setObjectName(QStringLiteral("SBtnMinus"));
    SBtnMinus->setText(QStringLiteral("−"));
    SBtnMinus->SetFlat(true);

    int row = 0;
    grid->addWidget(label("lbNutzungsart"), row, 0);
    grid->addWidget(ComboBoxRoomType, row, 1, 1, 2);
    grid->addWidget(EditTemp, row, 3);
    grid->addWidget(unit(QStringLiteral("°C")), row, 4);
    ++row;
    grid->addWidget(label("lbLuftwechsel"), row, 0);
    grid->addWidget(EditLWR, row, 1);
    grid->addWidget(unit(QStringLiteral("1/h")), row, 2);
    ++row;
    grid->addWidget(label("lbRaumbezeichnung"), row, 0);
    grid->addWidget(editRaumbezeichnung, row, 1, 1, 4);
    ++row;
    grid->addWidget(label("lbRaumhoehe"), row, 0);
    grid->addWidget(EditHeigth, row, 1);
    grid->addWidget(unit(QStringLiteral("m")), row, 2);
    ++row;
    grid->addWidget(label("lbGrundflaeche"), row, 0);
    grid->addWidget(EditBaseArea, row, 1);
    grid->addWidget(unit(QStringLiteral("m²")), row, 2);
    ++row;
    grid->addWidget(CheckBoxIsCubic, row, 1, 1, 4);
    ++row;
    grid->addWidget(label("lbVolumen"), row, 0);
    grid->addWidget(EditVolume, row, 1);
    grid->addWidget(unit(QStringLiteral("m³")), row, 2);
    ++row;
    grid->addWidget(CheckBoxIsHeated, row, 1, 1, 4);
    ++row;
    grid->addWidget(CheckBoxManualInput, row, 1, 1, 4);
    ++row;
    grid->addWidget(EditHeatLoad, row, 1);
    auto* watt = unit(QString());
    watt->setObjectName(QStringLiteral("lbWatt"));
    // Made as a unit but added to the labels by hand, because its word is translated.
    FLabels << watt;
    grid->addWidget(watt, row, 2);
    ++row;
    grid->addWidget(label("lbGeschoss"), row, 0);
    auto* storey = new QHBoxLayout;
    storey->addWidget(SBtnMinus);
    storey->addWidget(StoreyEdit);
    storey->addWidget(NumCountStorey);
    storey->addWidget(SBtnPlus);
    storey->addStretch();
    grid->addLayout(storey, row, 1, 1, 2);
    ++row;
    grid->addWidget(btNewRoom, row, 1);
    grid->setColumnStretch(5, 1);
    // The empty row below the last one takes the spare height and keeps the fields together at the
    // top.
    grid->setRowStretch(row + 1, 1);
    outer->addWidget(body, 1);

    setTabOrder(ComboBoxRoomType, EditTemp);
    setTabOrder(EditTemp, EditLWR);
    setTabOrder(EditLWR, editRaumbezeichnung);
    setTabOrder(editRaumbezeichnung, EditHeigth);
    setTabOrder(EditHeigth, EditBaseArea);
    setTabOrder(EditBaseArea, CheckBoxIsCubic);
    setTabOrder(CheckBoxIsCubic, EditVolume);
    setTabOrder(EditVolume, CheckBoxIsHeated);
    setTabOrder(CheckBoxIsHeated, CheckBoxManualInput);
    setTabOrder(CheckBoxManualInput, EditHeatLoad);
    // As on screen: the storey row's "−", name and "+", then the button below them.
    setTabOrder(EditHeatLoad, SBtnMinus);
    setTabOrder(SBtnMinus, StoreyEdit);
    setTabOrder(StoreyEdit, SBtnPlus);
    setTabOrder(SBtnPlus, btNewRoom);

    // activated comes from the user's choice alone; filling the list or setting the index in
    // ShowRoom does not raise it.
    connect(ComboBoxRoomType, &QComboBox::activated, this, [this] { ComboBoxRoomTypeChange(); });
    connect(EditTemp, &TNumEdit::Changed, this, &TFrRaum::EditTempChange);
    connect(EditLWR, &TNumEdit::Changed, this, &TFrRaum::EditLWRChange);
    connect(editRaumbezeichnung, &QLineEdit::textChanged, this, &TFrRaum::editRaumbezeichnungChange);
    // Left, the field shows the start of a long name again, as a field not being edited does.
    connect(editRaumbezeichnung, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes with the Return key while the field keeps the focus, and then
        // the cursor must stay where the user has it.
        if (!editRaumbezeichnung->hasFocus())
            editRaumbezeichnung->setCursorPosition(0);
    });
    connect(EditHeigth, &TNumEdit::Changed, this, &TFrRaum::EditHeigthChange);
    connect(EditHeigth, &TNumEdit::Entered, this, [] {
        environment::Log().Add(QStringLiteral("Classname: TNumEdit"));
    });
    connect(EditBaseArea, &TNumEdit::Changed, this, &TFrRaum::EditBaseAreaChange);
    connect(CheckBoxIsCubic, &QCheckBox::toggled, this, &TFrRaum::CheckBoxIsCubicClick);
    connect(EditVolume, &TNumEdit::Changed, this, &TFrRaum::EditVolumeChange);
    connect(CheckBoxIsHeated, &QCheckBox::toggled, this, &TFrRaum::CheckBoxIsHeatedClick);
    connect(CheckBoxManualInput, &QCheckBox::toggled, this, &TFrRaum::CheckBoxManualInputClick);
    connect(EditHeatLoad, &TNumEdit::Changed, this, &TFrRaum::EditHeatLoadChange);
    connect(NumCountStorey, &TNumEdit::Changed, this, &TFrRaum::NumCountStoreyChange);
    connect(SBtnPlus, &QToolButton::clicked, this, &TFrRaum::SBtnPlusClick);
    connect(SBtnMinus, &QToolButton::clicked, this, &TFrRaum::SBtnMinusClick);
    connect(StoreyEdit, &QLineEdit::textChanged, this, &TFrRaum::StoreyEditChange);
    // A new room goes through the main window's command, so the button does the same as that
    // command does elsewhere. Without a main window or command the click does nothing.
    connect(btNewRoom, &QPushButton::clicked, this, [] {
        if (mainwindow::TVireltoMainForm* form = mainwindow::MainForm())
            if (QAction* action = form->Command(QStringLiteral("acRaumEinfuegen")))
                action->trigger();
    });
    TranslateCaptions();
}

bool TFrRaum::Initialize()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, environment::ColorFromTColor(environment::ApplValues().MainBackgroundColor));
    setPalette(p);
    setAutoFillBackground(true);
    // Cleared first, so that a second call does not list the room types twice. The key stored with
    // each entry is what ShowRoom searches for, so the list must be filled before a room is shown.
    ComboBoxRoomType->clear();
    for (const auto& [text, type] : calc::RoomTypeChoices())
        ComboBoxRoomType->addItem(text, type ? type->Key : 0);
    TranslateCaptions();
    return true;
}

// Sets the captions from the numbered texts, with German fallbacks. Labels are matched by object
// name, so one missing from the table keeps its text.
void TFrRaum::TranslateCaptions()
{
    lbSubTitle->setText(environment::TextOrFallback(5968, QStringLiteral("Allgemeine Angaben ....")));
    lbSubTitle->parentWidget()->setToolTip(environment::GetText(5802));
    const std::pair<const char*, std::pair<int, const char*>> labels[] = {
        {"lbNutzungsart", {6079, "Nutzungsart"}},   {"lbLuftwechsel", {6080, "Luftwechselrate"}},
        {"lbRaumbezeichnung", {1833, "Raumbezeichnung"}}, {"lbRaumhoehe", {1583, "Raumhöhe"}},
        {"lbGrundflaeche", {1519, "Grundfläche"}},   {"lbVolumen", {1585, "Raumvolumen"}},
        {"lbWatt", {952, "Watt"}},                   {"lbGeschoss", {1565, "Geschoss"}},
    };
    for (QLabel* l : FLabels)
        for (const auto& [name, text] : labels)
            if (l->objectName() == QLatin1String(name))
                l->setText(environment::TextOrFallback(text.first, QString::fromUtf8(text.second)));
    CheckBoxIsCubic->setText(environment::TextOrFallback(6081, QStringLiteral("Raum ist kubisch gebaut")));
    CheckBoxIsHeated->setText(environment::TextOrFallback(1952, QStringLiteral("Raum ist beheizt")));
    CheckBoxManualInput->setText(
        environment::TextOrFallback(6082, QStringLiteral("Manuelle Eingabe der Heizlast nach DIN EN 12831")));
    btNewRoom->setText(environment::TextOrFallback(2002, QStringLiteral("neu")));
    btNewRoom->setToolTip(environment::TextOrFallback(5872, QStringLiteral("Raum einfügen")));
    SBtnPlus->setToolTip(QStringLiteral("Stockwerk erhöhen"));
    SBtnMinus->setToolTip(QStringLiteral("Stockwerk verringern"));
}

bool TFrRaum::eventFilter(QObject* watched, QEvent* event)
{
    // The room type is chosen, never typed: a key that types a character is dropped; Tab, the
    // arrow keys and the other keys without a character still move and choose.
    if (watched == ComboBoxRoomType && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Backtab are named because Tab carries a tab character as its text and would
        // otherwise be dropped, trapping the focus in the box.
        if (!key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            return true;
    }
    // Leave means the mouse pointer left the field; the keyboard focus may still be in it. The
    // event is passed on.
    if (watched == EditVolume && event->type() == QEvent::Leave)
        EditVolumeMouseLeave();
    return QWidget::eventFilter(watched, event);
}

// Shows a computed value without its change handler taking it for an edit. The product of 12.34 m²
// and 2.55 m is 31.467 m³, which a field of two decimals cannot hold; the room keeps the exact
// value. The old FLoaded is put back rather than true, so the method can also be used while
// loading.
void TFrRaum::WriteQuietly(TNumEdit* edit, double value)
{
    const bool loaded = FLoaded;
    FLoaded = false;
    edit->SetValue(value);
    FLoaded = loaded;
}

// Temperature and air change rate follow from the type, so they open for typing just for the
// user-defined one.
void TFrRaum::SetRoomTypeLook(int key)
{
    const bool userDefined = key == calc::rtUserDefined;
    environment::SetNumEditReadOnly(EditTemp, !userDefined);
    environment::SetNumEditReadOnly(EditLWR, !userDefined);
}

void TFrRaum::ShowHeatLoad()
{
    WriteQuietly(EditHeatLoad, FRoom->NormHeizlast);
}

// The common end of the handlers for values that the heat load depends on. The load comes first,
// so that the recheck and the save both see the new one. A load entered by hand is left alone.
// Callers must have checked Active().
void TFrRaum::CommonTail()
{
    if (!FRoom->ManuelleEingabeHL) {
        FRoom->NormHeizlast = FRoom->CalcHeatLoad();
        FRoom->NettoHeizlast = FRoom->NormHeizlast;
        ShowHeatLoad();
    }
    RecheckState(FRoom);
    SaveEdit();
}

void TFrRaum::SaveEdit()
{
    // The room is captured, since the page may have moved on when the function runs. It is
    // compared with FRoom and then looked up in the project before ShowRoom reads it.
    calc::SaveOrShowStored(*FRoom, true, *this, [this, room = FRoom] {
        if (room && FRoom == room && IsShownRoom(room))
            ShowRoom(room);
    });
}

bool TFrRaum::MissingHeatLoad() const
{
    // Ticking manual input sets the load to 0, so this is true from then on until a positive load
    // is entered.
    return FRoom && FRoom->ManuelleEingabeHL && FRoom->NormHeizlast <= 0.0;
}

// Loads the page from the room and returns true, or returns false for null. The change signals
// raised on the way are ignored because FLoaded stays off until the end.
bool TFrRaum::ShowRoom(TModelVirRoom* room)
{
    if (!room) {
        FLoaded = false;
        FRoom = nullptr;
        mainwindow::TVireltoMainForm* form = mainwindow::MainForm();
        // Without a room but with a circuit selected, the command for a new room is started at
        // once; otherwise there is nothing to show and the page hides.
        if (form && form->SelectedCircuit()) {
            if (QAction* action = form->Command(QStringLiteral("acRaumEinfuegen")))
                action->trigger();
        } else {
            hide();
        }
        return false;
    }
    show();
    // Must be worked out before FRoom and FRoomGuid are overwritten below. It keeps the warning at
    // the end from returning each time the same room is loaded again, as happens whenever the
    // mouse leaves the volume field.
    const bool shownAgain = FRoom == room && IsShownRoom(room);
    FLoaded = false;
    FRoom = room;
    FRoomGuid = room->GetGuid();
    RefreshSubtitle();
    // The length limit is set before the name, and it needs the project's database, which a room
    // without a project cannot give.
    if (room->Project)
        editRaumbezeichnung->setMaxLength(environment::ColumnMaxLength(room->Project->Database(), QStringLiteral("Raum"),
                                                                       QStringLiteral("KurzBezeichnung")));
    editRaumbezeichnung->setText(room->Name);
    if (!editRaumbezeichnung->hasFocus())
        editRaumbezeichnung->setCursorPosition(0); // a long name shows its start, not its end

    const calc::TVirRoomType* type = calc::FindRoomTypeByKey(room->Raumart);
    // A type that is not offered in the list gives -1. The box then has no selection and shows the
    // placeholder, which is why the type's name is set there as well.
    const int item = ComboBoxRoomType->findData(room->Raumart);
    if (type) {
        ComboBoxRoomType->setPlaceholderText(type->Verwenden ? type->Name : type->DisplayName());
        ComboBoxRoomType->setCurrentIndex(item);
        SetRoomTypeLook(room->Raumart);
    } else {
        ComboBoxRoomType->setPlaceholderText(QString());
        ComboBoxRoomType->setCurrentIndex(-1);
        // With an unknown type there is no temperature to derive, so it may be typed, while the
        // air change rate stays closed.
        environment::SetNumEditReadOnly(EditTemp, false);
        environment::SetNumEditReadOnly(EditLWR, true);
    }
    // A stored value its field cannot show is shown cut to the field, and the user is told when the
    // room comes on the page; nothing is written back while the page loads.
    QStringList tooLarge;
    auto showStored = [&tooLarge](TNumEdit* edit, double value, int label, const char* fallback) {
        if (!edit->ShowStoredValue(value))
            tooLarge << FormatTooLarge(value, environment::TextOrFallback(label, QString::fromUtf8(fallback)),
                                       edit->text());
    };
    showStored(EditTemp, room->NormInnenTemperatur, 714, "Innentemperatur");
    // Just the user-defined type shows the rate stored in the room. For the others the rate is
    // derived from type and volume, whatever the room holds.
    if (room->Raumart == calc::rtUserDefined)
        showStored(EditLWR, room->LuftdurchlaessigkeitswertN50, 6080, "Luftwechselrate");
    else
        EditLWR->setText(OneDecimal(calc::GetAirChangeRate(room->Raumart, room->Volumen)).replace(
            QLatin1Char('.'), controls::TNumEditModel::DecimalSeparator()));
    showStored(EditHeigth, room->RaumHoehe, 1583, "Raumhöhe");
    showStored(EditBaseArea, room->GrundFlaeche, 1519, "Grundfläche");
    CheckBoxIsCubic->setChecked(room->IstUeberallGleichHoch);
    environment::SetNumEditReadOnly(EditVolume, room->IstUeberallGleichHoch);
    showStored(EditVolume, room->Volumen, 1585, "Raumvolumen");
    CheckBoxIsHeated->setChecked(room->Beheizt);
    environment::EnableEditControl(EditHeigth, room->IstUeberallGleichHoch);
    NumCountStorey->SetValue(room->GeschossNr);
    StoreyEdit->setText(room->Geschoss);
    StoreyEdit->show();
    // A change of the box raises toggled, and its handler passes the state to the main window even
    // while loading. If the box already stands right there is no signal, so the window is told
    // directly; it may still be set for another room.
    if (CheckBoxManualInput->isChecked() != room->ManuelleEingabeHL)
        CheckBoxManualInput->setChecked(room->ManuelleEingabeHL);
    else
        ApplyManualToWindow(room->ManuelleEingabeHL);
    showStored(EditHeatLoad, room->NormHeizlast, 2, "Heizlast");
    // Set after the value, and open just for a load entered by hand.
    environment::SetNumEditReadOnly(EditHeatLoad, !room->ManuelleEingabeHL);
    RecheckState(room);
    FLoaded = true;
    if (!tooLarge.isEmpty() && !shownAgain)
        environment::ShowWarningText(tooLarge.join(QLatin1Char('\n')));
    return true;
}

// Takes over the chosen type with its temperature, air change rate and heating. The room's fields
// are set before the matching widgets, because setting a widget can run its handler, which
// computes and saves with what the room holds at that moment.
void TFrRaum::ComboBoxRoomTypeChange()
{
    if (!Active() || ComboBoxRoomType->currentIndex() < 0)
        return;
    const calc::TVirRoomType* type = calc::FindRoomTypeByKey(ComboBoxRoomType->currentData().toInt());
    if (!type)
        return;
    FRoom->Raumart = type->Key;
    ComboBoxRoomType->setPlaceholderText(ComboBoxRoomType->currentText());
    SetRoomTypeLook(type->Key);
    if (type->Key == calc::rtUserDefined) {
        // Starting values for a user-defined room: 20 °C and 0.5 air changes per hour, both open
        // for editing afterwards.
        FRoom->NormInnenTemperatur = 20;
        FRoom->LuftdurchlaessigkeitswertN50 = 0.5;
        EditTemp->SetValue(20);
        EditLWR->SetValue(0.5);
    } else {
        FRoom->NormInnenTemperatur = type->NormInnenTemp;
        EditTemp->SetValue(type->NormInnenTemp);
        EditLWR->setText(OneDecimal(calc::GetAirChangeRate(type->Key, FRoom->Volumen))
                             .replace(QLatin1Char('.'), controls::TNumEditModel::DecimalSeparator()));
        // Heating follows the type just when it differs. The room is set first, so the check box's
        // handler finds the new value and updates the list, the database and the radiator nodes.
        if (type->Beheizt != FRoom->Beheizt) {
            FRoom->Beheizt = type->Beheizt;
            CheckBoxIsHeated->setChecked(type->Beheizt);
            // A computed load is never typed: only a load entered by hand opens the field.
            environment::SetNumEditReadOnly(EditHeatLoad, !(type->Beheizt && FRoom->ManuelleEingabeHL));
        }
    }
    // Computed here as well, so that the load does not depend on one of the edits having reported
    // a change.
    if (!FRoom->ManuelleEingabeHL) {
        FRoom->NormHeizlast = FRoom->CalcHeatLoad();
        FRoom->NettoHeizlast = FRoom->NormHeizlast;
        ShowHeatLoad();
    }
    RecheckState(FRoom);
    SyncElementListNode(FRoom);
    SaveEdit();
}

void TFrRaum::EditTempChange()
{
    if (!Active())
        return;
    // Rounded and not cut: a value of 19.9999 becomes 20, where a plain cast would give 19.
    FRoom->NormInnenTemperatur = static_cast<int>(std::lround(EditTemp->Value()));
    CommonTail();
}

void TFrRaum::EditLWRChange()
{
    if (!Active())
        return;
    FRoom->LuftdurchlaessigkeitswertN50 = EditLWR->Value();
    CommonTail();
}

bool TFrRaum::IsShownRoom(const calc::TModelVirRoom* room) const
{
    // Membership is tested by address first, so a deleted room is not read. The GUID then tells
    // the shown room from a later one that took its memory.
    return room && calc::CurrentProjectHolds(room) && room->GetGuid() == FRoomGuid;
}

void TFrRaum::RefreshSubtitle()
{
    // A rename elsewhere calls here too: a room deleted while another page was in front is dropped,
    // not read.
    if (FRoom && !IsShownRoom(FRoom)) {
        FRoom = nullptr;
        FLoaded = false;
    }
    if (FRoom)
        lbSubTitle->setText(SubtitleText(5803, QStringLiteral("Raum"), FRoom->Name));
}

// Runs at each change of the text, so the name is saved while it is being typed.
void TFrRaum::editRaumbezeichnungChange()
{
    if (!Active())
        return;
    FRoom->Name = editRaumbezeichnung->text();
    SaveEdit(); // a refused name goes back to the stored one, in the tree too
    RefreshSubtitle();
    RenameTreeNode(FRoom, FRoom->Name);
    RecheckState(FRoom);
}

// In a room of equal height throughout, the volume is floor area times height: 20 m² and 2.5 m
// give 50 m³. It is written quietly, so EditVolumeChange does not run for it. Other rooms keep
// their volume.
void TFrRaum::EditHeigthChange()
{
    if (!Active())
        return;
    FRoom->RaumHoehe = EditHeigth->Value();
    if (FRoom->IstUeberallGleichHoch) {
        FRoom->Volumen = FRoom->GrundFlaeche * FRoom->RaumHoehe;
        WriteQuietly(EditVolume, FRoom->Volumen);
    }
    CommonTail();
}

// The counterpart of EditHeigthChange: the same product, started from the floor area.
void TFrRaum::EditBaseAreaChange()
{
    if (!Active())
        return;
    FRoom->GrundFlaeche = EditBaseArea->Value();
    if (FRoom->IstUeberallGleichHoch) {
        FRoom->Volumen = FRoom->GrundFlaeche * FRoom->RaumHoehe;
        WriteQuietly(EditVolume, FRoom->Volumen);
    }
    CommonTail();
}

// Stores a typed volume and moves the room between types 1012 and 1013 by size. The limit belongs
// to the smaller type: 20.0 m³ is 1012, 20.01 m³ is 1013. The type box is not touched here; it
// follows at the next ShowRoom.
void TFrRaum::EditVolumeChange()
{
    if (!Active())
        return;
    FRoom->Volumen = EditVolume->Value();
    // Small and large rooms of this use have types of their own.
    if (FRoom->Raumart == 1012 && FRoom->Volumen > 20.0)
        FRoom->Raumart = 1013;
    else if (FRoom->Raumart == 1013 && FRoom->Volumen <= 20.0)
        FRoom->Raumart = 1012;
    CommonTail();
}

void TFrRaum::EditVolumeMouseLeave()
{
    // Loading the room again brings the type box and the derived air change rate in line with the
    // new volume. This waits until the mouse has left, so that the field is not rewritten during
    // typing.
    if (Active())
        ShowRoom(FRoom);
}

// Switches between a computed and a typed volume: a room of equal height opens the height and
// closes the volume, any other room the reverse.
void TFrRaum::CheckBoxIsCubicClick()
{
    if (!Active())
        return;
    FRoom->IstUeberallGleichHoch = CheckBoxIsCubic->isChecked();
    if (FRoom->IstUeberallGleichHoch)
        EditVolume->SetValue(FRoom->RaumHoehe * FRoom->GrundFlaeche);
    // The volume was set above through its edit and not quietly, because EditVolumeChange is what
    // carries it into the room and recomputes the load.
    environment::SetNumEditReadOnly(EditVolume, FRoom->IstUeberallGleichHoch);
    environment::EnableEditControl(EditHeigth, FRoom->IstUeberallGleichHoch);
    RecheckState(FRoom);
    SaveEdit();
}

// The radiator nodes are rebuilt last, from a room that is already saved and rechecked.
void TFrRaum::CheckBoxIsHeatedClick()
{
    if (!Active())
        return;
    FRoom->Beheizt = CheckBoxIsHeated->isChecked();
    SyncElementListNode(FRoom);
    SaveEdit();
    RecheckState(FRoom);
    RebuildRadiatorNodes(FRoom);
}

// With a load entered by hand the surfaces are not needed, so their tab and the button are taken
// away in the main window. It does nothing without a main window, and tolerates a missing button
// or tab.
void TFrRaum::ApplyManualToWindow(bool manual)
{
    mainwindow::TVireltoMainForm* form = mainwindow::MainForm();
    if (!form)
        return;
    if (QWidget* button = form->findChild<QWidget*>(QStringLiteral("dxbtnDaemm")))
        button->setEnabled(!manual);
    if (form->tabBegrFlaechen)
        form->tabBegrFlaechen->SetTabVisible(!manual);
    form->ManualHeatLoad = manual;
}

void TFrRaum::CheckBoxManualInputClick()
{
    const bool manual = CheckBoxManualInput->isChecked();
    // Done before the Active() test on purpose: ShowRoom sets the box while FLoaded is off and
    // relies on this call to update the main window.
    ApplyManualToWindow(manual);
    if (!Active())
        return;
    FRoom->ManuelleEingabeHL = manual;
    environment::SetNumEditReadOnly(EditHeatLoad, !manual);
    if (manual) {
        // The computed load is not kept as a typed one. The user has to enter a load, and
        // MissingHeatLoad reports it until then.
        FRoom->NormHeizlast = 0.0;
    } else {
        FRoom->NormHeizlast = FRoom->CalcHeatLoad();
        FRoom->NettoHeizlast = FRoom->NormHeizlast;
        ShowHeatLoad();
    }
    SaveEdit();
    RecheckState(FRoom);
    SyncElementListNode(FRoom);
    // Shows the new load; the branch for manual input has not written the 0 to the field.
    ShowRoom(FRoom);
}

// Takes a load typed by hand, in whole watts. Computed loads are shown through WriteQuietly and do
// not get here, so a computed 1234.6 stays in the room although the field has no decimals.
void TFrRaum::EditHeatLoadChange()
{
    if (!Active())
        return;
    FRoom->NormHeizlast = static_cast<double>(std::lround(EditHeatLoad->Value()));
    RecheckState(FRoom);
    SaveEdit();
}

// Derives the storey name from the number: -1 gives "KG", 0 "EG" and 1 "OG". Setting the name
// raises StoreyEditChange, which puts it into the room, so the name is not assigned here.
void TFrRaum::NumCountStoreyChange()
{
    if (!Active())
        return;
    FRoom->GeschossNr = NumCountStorey->GetAsInteger();
    QString name;
    if (FRoom->GeschossNr <= -1)
        name = QStringLiteral("KG");
    else if (FRoom->GeschossNr == 0)
        name = QStringLiteral("EG");
    else if (FRoom->GeschossNr == 1)
        name = QStringLiteral("OG");
    else {
        FRoom->GeschossNr = 2;
        name = QStringLiteral("DG");
    }
    StoreyEdit->setText(name);
    SaveEdit();
}

void TFrRaum::SBtnPlusClick()
{
    if (!FRoom || FRoom->GeschossNr > 98)
        return;
    ++FRoom->GeschossNr;
    NumCountStorey->SetValue(FRoom->GeschossNr);
    SaveEdit();
}

void TFrRaum::SBtnMinusClick()
{
    // Stops at the lowest storey, the cellar.
    if (!FRoom || FRoom->GeschossNr <= -1)
        return;
    --FRoom->GeschossNr;
    // Setting the hidden counter runs NumCountStoreyChange, which supplies the name: from 1 the
    // room goes to 0 and the field shows "EG".
    NumCountStorey->SetValue(FRoom->GeschossNr);
    SaveEdit();
}

// The name may also be typed freely, up to five characters; the storey number stays as it is then.
void TFrRaum::StoreyEditChange()
{
    if (!Active())
        return;
    FRoom->Geschoss = StoreyEdit->text();
    SaveEdit();
}

} // namespace views

#include "moc_vRaum.cpp"
