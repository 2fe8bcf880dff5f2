/*
 * Shows and edits one radiator of a room in a narrow column of controls, one of several that line
 * up side by side on the page. ShowRadiator loads the radiator with FLoaded off. After that, each
 * change handler checks Active(), writes the value into the radiator, refreshes what depends on it
 * and calls Save. The radiator's kind decides which fields are open (SetFieldStates), which sizes
 * are offered (FillLists) and how the rated output is found (CalcEdLeistung). Code that writes
 * into controls itself switches FLoaded off for that time, so that the handlers do not take it for
 * user input. Deleting is an entry of the kind list and moves the tree's selection on to a
 * neighbouring radiator.
 */
#include "HKFrame.h"

#include "StoredEdit.h"
#include "ControlTypes.h"

#include "ViewTexts.h"

#include "Main.h"
#include "fraTreeView.h"

#include "CalcEnvironment.h"
#include "RadiatorBaseData.h"
#include "ValvePresetting.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include "ComboBoxEx.h"
#include "NumEdit.h"
#include "FieldHint.h"

#include "ApplData.h"
#include "logger.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <array>
#include <cmath>

using calc::TModelVirRadiator;

namespace views_circuit {

namespace {

// The kind list: its last entry deletes the radiator. A key or the wheel on the closed list steps
// through the entries and takes each at once, so the step that reaches "Löschen" is marked: a
// deletion wants the open list (or a click).
class TKindList : public QComboBox {
public:
    using QComboBox::QComboBox;
    // True only while a key or wheel event is inside the base class's handler. The activated
    // signal is emitted from within that handler, so KindChanged, which reads the flag, can tell a
    // step on the closed list from a choice in the open one.
    bool Stepped = false;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The rollback resets the flag when the handler returns, so a later click does not count
        // as a step.
        const QScopedValueRollback stepping(Stepped, true);
        QComboBox::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent* event) override
    {
        const QScopedValueRollback stepping(Stepped, true);
        QComboBox::wheelEvent(event);
    }
};

// The members field accepts three digits, so up to 999 can be typed; its change handler cuts
// anything above this limit, for example 120 to 90.
constexpr int MaxMembers = 90;
// Five digits alone would allow 99999, so the number edit needs this upper bound as well.
constexpr int MaxTypedSize = 32767;
// Stored output at 75/65/20 divided by the output shown, one factor for each rgNormTemp button.
// The index is the button's id, so the order must match the button texts: 1000 W entered at
// 70/55/20 is stored as 1250 W.
constexpr double NormFactors[] = {1.0, 1.25, 1.96};
// The texts stored in the radiator's Anschlussgroesse. The index is the id of the RgAnschluss
// button, so the order must match the captions given to the buttons in the constructor.
const char* const ConnectionSizes[] = {"3/8", "1/2", "3/4"};

// One AUK model: choosing its name sets length and output together.
struct TAukSize
{
    int Length; // mm
    int Output; // W at 75/65/20 degC
    const char* Name;
};
// The names are both the entries of the type list and the key by which SizeChosen finds the row.
// FillLists compares the type list's count with the number of rows here, so a new row needs that
// number changed too.
const TAukSize AukSizes[] = {{690, 650, "AUK 7"},
                             {890, 1650, "AUK 14"},
                             {1090, 2000, "AUK 21"},
                             {1290, 2300, "AUK 28"},
                             {1490, 2900, "AUK 35"}};

const QColor LockedColour(0xDC, 0xE8, 0xE8);

// The value of the HKArt column by which FillLists filters the radiator table. It is a search key
// and not a caption, so it must not be translated. AUK and special designs have no such key and
// yield an empty text.
QString HKArt(int kind)
{
    switch (kind) {
    case TfrmSingleHK::kvCast: return QStringLiteral("Guss-Radiator");
    case TfrmSingleHK::kvPanel: return QStringLiteral("Platten-HK");
    case TfrmSingleHK::kvSteel: return QStringLiteral("Stahl-Radiator");
    default: return QString();
    }
}

// Disables the field and tints its background. Unlocking takes the background from the
// application's palette again, which also overwrites a colour set by ColorPumpDistance.
void SetLocked(QWidget* w, bool locked)
{
    w->setEnabled(!locked);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, locked ? LockedColour : QApplication::palette().color(QPalette::Base));
    w->setPalette(pal);
}

// The list stands on the entry of its text (controls::ShowComboText).
void SelectText(QComboBox* combo, const QString& text)
{
    controls::ShowComboText(combo, text);
}

// Replaces a list's entries by the values found; no values leave the list as it is.
void Fill(QComboBox* combo, const QStringList& values)
{
    if (values.isEmpty())
        return;
    // Clearing the list also loses the text shown, so it is kept and selected again afterwards. A
    // rebuilt list thus does not change the user's value by itself.
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(values);
    SelectText(combo, text);
}

// A whole number typed into the frame: the number edit's filter refuses a decimal comma or a
// thousands point where the user sees it, typed or pasted, so that "12,5" never becomes 125.
controls::TNumEdit* WholeNumberEdit(int integers, QWidget* parent)
{
    auto* edit = new controls::TNumEdit(parent);
    // The frame's sizes and counts are small numbers of the radiator table: a digit that would make
    // one larger than it holds is refused where it is typed.
    edit->Model().TypedMax = MaxTypedSize;
    edit->SetDecimals(0);
    edit->SetIntegers(integers);
    edit->SetAllowNegative(false);
    edit->SetThousandSeparate(false);
    edit->SetBlankWhenZero(true);
    return edit;
}

QComboBox* SizeCombo(const char* name, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    // Typed text must not become an entry: SizeChosen takes the list's entries as the sizes that
    // exist for the kind.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFixedWidth(90);
    return combo;
}

// The list's entries, for the message of a value it does not offer.
QString Entries(const QComboBox* combo)
{
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    return entries.join(QStringLiteral(", "));
}

} // namespace

// Builds the controls in the order they stand on the page and then connects them. The handlers can
// run before a radiator is shown, so each one that touches FRadiator asks Active() first.
TfrmSingleHK::TfrmSingleHK(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(114);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->setSpacing(RowSpacing);
    Label1 = new QLabel(environment::TextOrFallback(3, "Heizkörper") + QStringLiteral(" 1"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    layout->addWidget(Label1);

    // KindChanged casts this member back to TKindList without a check, so it has to stay one.
    HKImageComboBox = new TKindList(this);
    HKImageComboBox->setObjectName(QStringLiteral("HKImageComboBox"));
    HKImageComboBox->setFixedWidth(90);
    HKImageComboBox->setIconSize(QSize(20, 15));
    layout->addWidget(HKImageComboBox);
    CmBHKTyp = SizeCombo("CmBHKTyp", this);
    CmBHoehe = SizeCombo("CmBHoehe", this);
    CmBLaenge = SizeCombo("CmBLaenge", this);
    CmBTiefe = SizeCombo("CmBTiefe", this);
    // Sizes are whole millimetres, typed or chosen from the list. What is typed stays as typed:
    // no completion puts a size of the list in its place.
    for (QComboBox* combo : {CmBHoehe, CmBLaenge, CmBTiefe}) {
        // The combo box takes ownership of the new line edit. The replacement has to come before
        // the completer is removed and before editingFinished is connected, since both apply to
        // the line edit in place at that moment.
        combo->setLineEdit(WholeNumberEdit(5, combo));
        combo->setCompleter(nullptr);
    }
    CmBHKTyp->setCompleter(nullptr);
    EdGliederzahl = WholeNumberEdit(3, this);
    EdGliederzahl->setObjectName(QStringLiteral("EdGliederzahl"));
    EdGliederzahl->setFixedWidth(90);
    for (QWidget* w : std::initializer_list<QWidget*>{CmBHKTyp, CmBHoehe, CmBLaenge, CmBTiefe, EdGliederzahl})
        layout->addWidget(w);

    lbl756520 = new QLabel(environment::TextOrFallback(5930, "Leistung") + QStringLiteral(" 75/65/20 °C"), this);
    lbl756520->setObjectName(QStringLiteral("lbl756520"));
    QFont small = lbl756520->font();
    small.setPixelSize(10);
    lbl756520->setFont(small);
    lbl756520->setFixedHeight(RowHeight);
    layout->addWidget(lbl756520);
    EdLeistung = new controls::TNumEdit(this);
    EdLeistung->setObjectName(QStringLiteral("EdLeistung"));
    EdLeistung->SetDecimals(0);
    EdLeistung->SetIntegers(5);
    EdLeistung->SetAllowNegative(false);
    EdLeistung->SetBlankWhenZero(true);
    EdLeistung->SetThousandSeparate(false);
    EdLeistung->setFixedWidth(90);
    layout->addWidget(EdLeistung);

    CmBPumpe = new QComboBox(this);
    CmBPumpe->setObjectName(QStringLiteral("CmBPumpe"));
    CmBPumpe->addItems({environment::TextOrFallback(5708, "nah"), environment::TextOrFallback(5709, "mittel"),
                        environment::TextOrFallback(5710, "weit")});
    CmBPumpe->setFixedWidth(90);
    layout->addWidget(CmBPumpe);

    RgAnschluss = new QGroupBox(environment::TextOrFallback(5931, "Anschluss"), this);
    RgAnschluss->setObjectName(QStringLiteral("RgAnschluss"));
    FAnschluss = new QButtonGroup(this);
    auto* connLayout = new QVBoxLayout(RgAnschluss);
    connLayout->setContentsMargins(4, 4, 4, 4);
    const char* const connectionTexts[] = {"DN 10 (3/8\")", "DN 15 (1/2\")", "DN 20 (3/4\")"};
    for (int i = 0; i < 3; ++i) {
        auto* rb = new QRadioButton(QString::fromLatin1(connectionTexts[i]), RgAnschluss);
        rb->setObjectName(QStringLiteral("RgAnschluss%1").arg(i));
        // The ids 0 to 2 index ConnectionSizes, both when a click is stored and when ShowRadiator
        // checks the button.
        FAnschluss->addButton(rb, i);
        connLayout->addWidget(rb);
    }
    layout->addWidget(RgAnschluss);

    cmbOutletMaker = new QComboBox(this);
    cmbOutletMaker->setObjectName(QStringLiteral("cmbOutletMaker"));
    cmbOutletmakerTyp = new QComboBox(this);
    cmbOutletmakerTyp->setObjectName(QStringLiteral("cmbOutletmakerTyp"));
    for (QComboBox* combo : {cmbOutletMaker, cmbOutletmakerTyp}) {
        combo->setFixedWidth(90);
        combo->hide();
        layout->addWidget(combo);
    }

    GBSonderbauform = new QGroupBox(environment::TextOrFallback(328, "Sonderbauform"), this);
    GBSonderbauform->setObjectName(QStringLiteral("GBSonderbauform"));
    auto* specialLayout = new QVBoxLayout(GBSonderbauform);
    specialLayout->setContentsMargins(4, 4, 4, 4);
    eSonderName = new QLineEdit(GBSonderbauform);
    eSonderName->setObjectName(QStringLiteral("eSonderName"));
    eSonderName->setMaxLength(controls::NameTextLength);
    specialLayout->addWidget(eSonderName);
    layout->addWidget(GBSonderbauform);
    rgNormTemp = new QGroupBox(environment::TextOrFallback(5932, "Normtemperatur"), this);
    rgNormTemp->setObjectName(QStringLiteral("rgNormTemp"));
    FNormTemp = new QButtonGroup(this);
    auto* normLayout = new QVBoxLayout(rgNormTemp);
    normLayout->setContentsMargins(4, 4, 4, 4);
    const char* const normTexts[] = {"75/65/20°C", "70/55/20°C", "55/45/20°C"};
    for (int i = 0; i < 3; ++i) {
        auto* rb = new QRadioButton(QString::fromUtf8(normTexts[i]), rgNormTemp);
        rb->setObjectName(QStringLiteral("rgNormTemp%1").arg(i));
        // The ids 0 to 2 index NormFactors.
        FNormTemp->addButton(rb, i);
        normLayout->addWidget(rb);
    }
    layout->addWidget(rgNormTemp);
    layout->addStretch(1);
    // Every row has the height of its caption on the page, so that the columns line up.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, HKImageComboBox, CmBHKTyp, CmBHoehe, CmBLaenge, CmBTiefe,
                                                      EdGliederzahl, EdLeistung, CmBPumpe})
        w->setFixedHeight(RowHeight);

    // activated is emitted for user choices only, so the setCurrentIndex calls of SelectKindItem
    // do not start a change of kind.
    connect(HKImageComboBox, &QComboBox::activated, this, [this] { KindChanged(); });
    // A list takes a value when one is chosen from it, or when the typing ends (Enter, Tab, a click
    // elsewhere): a half-typed size is no size, and one the radiator's kind does not know is refused.
    for (QComboBox* combo : {CmBHKTyp, CmBHoehe, CmBLaenge, CmBTiefe}) {
        connect(combo, &QComboBox::activated, this, [this, combo] { SizeChosen(combo); });
        // A value chosen from the list passes through SizeChosen again when the focus leaves the
        // field. The second call finds the text equal to the stored value and saves nothing.
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, combo] { SizeChosen(combo); });
    }
    connect(EdGliederzahl, &controls::TNumEdit::Changed, this, [this] {
        if (!Active())
            return;
        int members = EdGliederzahl->GetAsInteger();
        if (members > MaxMembers) {
            {
                // Writing the limit into the field would otherwise run this handler a second time
                // from within itself.
                const QScopedValueRollback quiet(FLoaded, false);
                EdGliederzahl->SetAsInteger(MaxMembers);
            }
            EdGliederzahl->ShowCut(QString::number(members), [](const QString& typed) {
                return environment::FormatText(
                    environment::TextOrFallback(9887, "%s Glieder wurden auf %s gekürzt: mehr Glieder hat ein Heizkörper "
                                                      "hier nicht."),
                    typed, QString::number(MaxMembers), {});
            });
            members = MaxMembers;
        }
        // An emptied field is stored too, and the output is looked up again for the new count
        // before the radiator is saved.
        FRadiator->Gliedanzahl = members;
        CalcEdLeistung();
        Save();
    });
    connect(EdLeistung, &controls::TNumEdit::Changed, this, [this] {
        if (!Active())
            return;
        // An empty field counts as 0 W. The radiator holds the output at 75/65/20, so a special
        // design's entry is scaled by its factor: 1000 shown with factor 1.25 is stored as 1250.
        // ShowRadiator divides by the same factor.
        const double shown = EdLeistung->text().trimmed().isEmpty() ? 0.0 : std::round(EdLeistung->Value());
        FRadiator->NormLeistung75_65_20 =
            FRadiator->RadiatorType == calc::rtOther ? shown * FRadiator->Korrekturfaktor : shown;
        Save();
    });
    connect(FNormTemp, &QButtonGroup::idClicked, this, [this](int id) {
        if (!Active() || id < 0 || id > 2)
            return;
        FRadiator->Korrekturfaktor = NormFactors[id];
        // The number in the field stays and is now read at the new norm temperature: with 1000
        // shown, switching to 55/45/20 stores 1960. With an empty field only the factor changes.
        if (!EdLeistung->text().trimmed().isEmpty())
            FRadiator->NormLeistung75_65_20 = std::round(EdLeistung->Value()) * NormFactors[id];
        Save();
    });
    connect(FAnschluss, &QButtonGroup::idClicked, this, [this](int id) {
        if (!Active())
            return;
        // An id outside the three buttons falls back to the middle size, 1/2.
        FRadiator->Anschlussgroesse = QString::fromLatin1(ConnectionSizes[id >= 0 && id <= 2 ? id : 1]);
        Save();
    });
    connect(cmbOutletMaker, &QComboBox::textActivated, this, [this](const QString& text) {
        if (!Active())
            return;
        FRadiator->VentilHersteller = text;
        // A valve type belongs to its maker, so a new maker starts without one. FillValveLists
        // then offers the new maker's types and stands on the automatic entry.
        FRadiator->VentilHerstellerTyp.clear();
        FillValveLists();
        Save();
    });
    connect(cmbOutletmakerTyp, &QComboBox::textActivated, this, [this](const QString& text) {
        if (!Active())
            return;
        // The automatic choice is stored as an empty text, which keeps the stored value
        // independent of the program's language. FillValveLists turns it back into the caption.
        FRadiator->VentilHerstellerTyp = text == environment::TextOrFallback(1032, "automatisch") ? QString() : text;
        Save();
    });
    connect(CmBPumpe, &QComboBox::currentIndexChanged, this, [this](int index) {
        // currentIndexChanged also fires for values the program sets, so the colour is updated
        // before the Active() check, while only a user's change is stored.
        ColorPumpDistance();
        if (!Active())
            return;
        // Anything but the first and last entry, including no selection (-1), is stored as the
        // middle distance.
        FRadiator->PumpDistance = index == 0 ? calc::pdNear : index == 2 ? calc::pdFar : calc::pdMiddle;
        Save();
    });
    connect(eSonderName, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!Active())
            return;
        FRadiator->Bezeichnung = text;
        Save();
    });
}

// The radiator's value for one of the four size lists, in the form the list shows it. A size of 0
// means not set and gives an empty text. The length list stands for Breite. FRadiator must not be
// null.
QString TfrmSingleHK::StoredText(const QComboBox* combo) const
{
    auto size = [](int value) { return value ? QString::number(value) : QString(); };
    if (combo == CmBHKTyp)
        return FRadiator->PlattenArt;
    if (combo == CmBHoehe)
        return size(FRadiator->Hoehe);
    if (combo == CmBLaenge)
        return size(FRadiator->Breite);
    return size(FRadiator->Tiefe);
}

// Takes over a type or size once it is chosen or typed. An unchanged value only realigns the list;
// one the list does not offer is refused and the stored one put back; any other is written to the
// radiator, the dependent lists are refilled, the output recalculated and the radiator saved.
void TfrmSingleHK::SizeChosen(QComboBox* combo)
{
    if (!Active() || !combo->isEnabled())
        return;
    QString text = combo->currentText().trimmed();
    const QString stored = StoredText(combo);
    if (combo != CmBHKTyp && SizeValue(text) == 0)
        text.clear(); // the focused field shows an empty size as 0
    // Leaving a field without a change ends here, so merely tabbing through the column does not
    // save the radiator.
    if (text == stored) {
        SelectText(combo, stored); // the list stands on the value again
        return;
    }
    // A value the kind's list does not offer has no rated output: refused, and said so at once.
    if (!text.isEmpty() && combo->count() > 0 && combo->findText(text, Qt::MatchFixedString) < 0) {
        {
            // The stored value is back in the field before the message appears, so the message
            // does not stand beside a value that was not taken.
            const QScopedValueRollback quiet(FLoaded, false);
            SelectText(combo, stored);
        }
        const QString inMm = QLatin1Char(' ') + environment::TextOrFallback(5249, "in") + QStringLiteral(" mm");
        const QString name = combo == CmBHKTyp   ? environment::TextOrFallback(6074, "Typ")
                             : combo == CmBHoehe  ? environment::TextOrFallback(940, "Höhe") + inMm
                             : combo == CmBLaenge ? environment::TextOrFallback(943, "Länge") + inMm
                                                  : environment::TextOrFallback(941, "Tiefe") + inMm;
        const QString why = environment::FormatText(
            environment::TextOrFallback(9886, "%s \"%s\" gibt es für diese Heizkörperart nicht; der bisherige Wert "
                                              "bleibt. Die Liste bietet: %s."),
            name, text, Entries(combo));
        // Told once the focus has settled: a box inside the change of focus would take it away.
        QTimer::singleShot(0, this, [combo, why] {
            // The three size lists have a number edit that shows the refusal at the field. The
            // type list keeps the plain line edit of its combo box and needs a message box
            // instead.
            if (auto* edit = qobject_cast<controls::TNumEdit*>(combo->lineEdit()))
                edit->ShowRefusal(why);
            else
                environment::ShowWarningText(why);
        });
        return;
    }
    if (combo == CmBHKTyp) {
        FRadiator->PlattenArt = text;
        // Choosing "AUK 14", for example, sets a length of 890 mm and an output of 1650 W. An
        // emptied type matches no row and leaves length and output as they were.
        if (FRadiator->RadiatorType == calc::rtAUK) {
            // The AUK type fixes length and output; the height is always 600 mm.
            for (const TAukSize& size : AukSizes)
                if (text == QString::fromLatin1(size.Name)) {
                    {
                        // The length follows from the type here, so selecting it must not count as
                        // an entry of its own.
                        const QScopedValueRollback quiet(FLoaded, false);
                        SelectText(CmBLaenge, QString::number(size.Length));
                    }
                    FRadiator->Breite = size.Length;
                    FRadiator->Hoehe = calc::AukHoehe;
                    FRadiator->NormLeistung75_65_20 = size.Output;
                }
        } else {
            // The panel type decides which heights are offered, and both together decide the
            // lengths.
            FillLists();
        }
    } else if (combo == CmBHoehe) {
        FRadiator->Hoehe = SizeValue(text);
        // A new height changes the depths offered for cast and steel and the lengths offered for
        // panels. Length and depth narrow no other list, so their branches do without a refill.
        FillLists();
    } else if (combo == CmBLaenge) {
        FRadiator->Breite = SizeValue(text);
    } else {
        FRadiator->Tiefe = SizeValue(text);
    }
    {
        // The refill may have rebuilt this list as well, and the text may have been trimmed or
        // emptied above, so the accepted value is selected once more.
        const QScopedValueRollback quiet(FLoaded, false);
        SelectText(combo, text);
    }
    // The output is worked out before saving, so that the new size and the output belonging to it
    // are written together.
    CalcEdLeistung();
    Save();
}

// Whole number of a size text, spaces around it ignored: " 600 " gives 600. Empty text and
// anything that is not a whole number, such as "12,5", give 0, which stands for no size.
int TfrmSingleHK::SizeValue(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

void TfrmSingleHK::Save()
{
    // The callback reloads the frame from the radiator. It holds the group and radiator of this
    // moment and compares them with the current ones, so a frame that has moved on to another
    // radiator is left alone.
    calc::SaveOrShowStored(*FRadiator, true, *this, [this, group = FGroup, radiator = FRadiator] {
        if (radiator && FRadiator == radiator && FGroup == group && IsShownRadiator(radiator))
            ShowRadiator(group, radiator, 0);
    });
    // The tree checks the group's state again after the save; without a main window, a tree or a
    // group this step is left out.
    if (mainwindow::TVireltoMainForm* form = mainwindow::MainForm(); form && form->TreeFrame() && FGroup)
        form->TreeFrame()->RecheckState(FGroup);
}

QString TfrmSingleHK::Caption() const
{
    return Label1->text();
}

// Colours the pump list by its entry: blue for near, yellow for medium, orange for far. No
// selection gives the application's normal button colour.
void TfrmSingleHK::ColorPumpDistance()
{
    static const QColor colours[] = {QColor(0x9A, 0xCC, 0xFF), QColor(0xFF, 0xCC, 0x00), QColor(0xFF, 0x65, 0x00)};
    const int index = CmBPumpe->currentIndex();
    QPalette pal = CmBPumpe->palette();
    pal.setColor(QPalette::Button, index >= 0 && index <= 2 ? colours[index] : QApplication::palette().color(QPalette::Button));
    // Button and Base get the same colour, so the tint shows whichever of the two the style paints
    // the list with.
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    CmBPumpe->setPalette(pal);
    CmBPumpe->setAutoFillBackground(true);
}

// The cache is static and thus shared by all radiator columns. An index outside 0 to 5 gives an
// empty icon.
QIcon TfrmSingleHK::ImgLHK(int index)
{
    // The kind pictures drawn at build time, by image index: 0 cast, 1 panel, 2 steel, 3 special
    // design, 4 delete, 5 AUK. Read again only when the images folder changes.
    static QString folder;
    static std::array<QIcon, 6> icons;
    const QString current = environment::Path().ImagesDir;
    if (current != folder) {
        folder = current;
        for (int i = 0; i < int(icons.size()); ++i)
            icons[size_t(i)] = QIcon(QPixmap(folder + QStringLiteral("Heizkoerper/ImgLHK%1.png").arg(i)));
    }
    return index >= 0 && index < int(icons.size()) ? icons[size_t(index)] : QIcon();
}

// Fills the kind list from scratch; each entry carries its kind as item data, which KindChanged
// and SelectKindItem work with. AUK is offered only when the building is a renovation alternative.
// The caller selects the radiator's kind afterwards.
void TfrmSingleHK::RebuildKindList(bool variant)
{
    HKImageComboBox->clear();
    HKImageComboBox->addItem(ImgLHK(1), QStringLiteral("Platte"), int(kvPanel));
    HKImageComboBox->addItem(ImgLHK(2), QStringLiteral("Stahl"), int(kvSteel));
    HKImageComboBox->addItem(ImgLHK(0), QStringLiteral("Guss"), int(kvCast));
    if (variant)
        HKImageComboBox->addItem(ImgLHK(5), QStringLiteral("AUK"), int(kvAuk));
    HKImageComboBox->addItem(ImgLHK(4), QStringLiteral("Löschen"), int(kvDelete));
}

// Puts the list back on the radiator's stored kind and takes the column's heading from that entry.
// Without a radiator, or with a kind the list does not contain, nothing is selected and the
// heading is empty; a special design gets its own entry first.
void TfrmSingleHK::SelectKindItem()
{
    const int kind = FRadiator ? FRadiator->RadiatorType : -1;
    int index = HKImageComboBox->findData(kind);
    if (index < 0 && kind == kvOther) {
        // Special designs are not offered, but a radiator of that kind is still shown.
        HKImageComboBox->insertItem(0, ImgLHK(3), environment::TextOrFallback(5801, "Sonderbauform"), int(kvOther));
        // The added entry stays until RebuildKindList clears the list, so a second call finds it
        // and does not add it again.
        index = 0;
    }
    HKImageComboBox->setCurrentIndex(index);
    const QString text = index >= 0 ? HKImageComboBox->itemText(index) : QString();
    Label1->setText(text == environment::TextOrFallback(5800, "Sonder")
                        ? environment::TextOrFallback(5801, "Sonderbauform")
                        : text);
}

// Opens the fields the kind needs and locks the others. Cast and steel are described by height,
// depth and members, panels by type, height and length, an AUK by its type alone, and a special
// design by a name and an output entered by hand. Without a radiator every one of the seven fields
// is locked.
void TfrmSingleHK::SetFieldStates()
{
    const int kind = FRadiator ? FRadiator->RadiatorType : -1;
    //                         panel type, height, length, depth, pump, members, output
    bool open[7] = {false, false, false, false, false, false, false};
    switch (kind) {
    case kvCast:
    case kvSteel: open[1] = open[3] = open[4] = open[5] = true; break;
    case kvPanel: open[0] = open[1] = open[2] = open[4] = true; break;
    case kvOther: open[4] = open[6] = true; break;
    case kvAuk: open[0] = true; break;
    default: break;
    }
    // Same order as the flags in open.
    QWidget* fields[7] = {CmBHKTyp, CmBHoehe, CmBLaenge, CmBTiefe, CmBPumpe, EdGliederzahl, EdLeistung};
    for (int i = 0; i < 7; ++i)
        SetLocked(fields[i], !open[i]);
    if (kind == kvAuk)
        CmBPumpe->setEnabled(true); // enabled, but drawn as a fixed field
    const bool special = kind == kvOther;
    for (QWidget* w : std::initializer_list<QWidget*>{CmBHKTyp, CmBHoehe, CmBLaenge, CmBTiefe})
        w->setVisible(!special);
    GBSonderbauform->setVisible(special);
    rgNormTemp->setVisible(special);
    lbl756520->setVisible(!special);
    RgAnschluss->setEnabled(kind != kvAuk);
}

// Offers the sizes the radiator table knows for the kind. Each list is narrowed by the ones before
// it, for panels type, then height, then length, so the order of the steps matters. The filters
// read the texts shown in the lists and not the radiator, so these must be set before the call.
void TfrmSingleHK::FillLists()
{
    using calc::THeizkoerperDatenColumn;
    const int kind = FRadiator->RadiatorType;
    const QScopedValueRollback quiet(FLoaded, false);
    if (kind == kvCast || kind == kvSteel) {
        Fill(CmBHoehe, calc::DistinctColumnValues(THeizkoerperDatenColumn::HKHoehe, {{THeizkoerperDatenColumn::HKArt, HKArt(kind)}}));
        // Without a height there is nothing to narrow the depths by, and the depth list stays as
        // it is.
        if (!CmBHoehe->currentText().isEmpty())
            Fill(CmBTiefe, calc::DistinctColumnValues(THeizkoerperDatenColumn::HKTiefe,
                                                      {{THeizkoerperDatenColumn::HKArt, HKArt(kind)},
                                                       {THeizkoerperDatenColumn::HKHoehe, SizeValue(CmBHoehe->currentText())}}));
    } else if (kind == kvPanel) {
        Fill(CmBHKTyp, calc::DistinctColumnValues(THeizkoerperDatenColumn::PlattenTyp, {{THeizkoerperDatenColumn::HKArt, HKArt(kind)}}));
        if (!CmBHKTyp->currentText().isEmpty())
            Fill(CmBHoehe, calc::DistinctColumnValues(THeizkoerperDatenColumn::HKHoehe,
                                                      {{THeizkoerperDatenColumn::HKArt, HKArt(kind)},
                                                       {THeizkoerperDatenColumn::PlattenTyp, CmBHKTyp->currentText()}}));
        if (!CmBHKTyp->currentText().isEmpty() && !CmBHoehe->currentText().isEmpty())
            Fill(CmBLaenge, calc::DistinctColumnValues(THeizkoerperDatenColumn::HKLaenge,
                                                       {{THeizkoerperDatenColumn::HKArt, HKArt(kind)},
                                                        {THeizkoerperDatenColumn::HKHoehe, SizeValue(CmBHoehe->currentText())},
                                                        {THeizkoerperDatenColumn::PlattenTyp, CmBHKTyp->currentText()}}));
    } else if (kind == kvAuk) {
        // The five AUK types do not change, so the list is rebuilt only when it still holds
        // something else, such as the types of a panel.
        if (CmBHKTyp->count() != 5) {
            const QString text = CmBHKTyp->currentText();
            CmBHKTyp->clear();
            for (const TAukSize& size : AukSizes)
                CmBHKTyp->addItem(QString::fromLatin1(size.Name));
            SelectText(CmBHKTyp, text);
        }
        // An AUK has one height, so it is the only entry and is selected at once.
        CmBHoehe->clear();
        CmBHoehe->addItem(QString::number(calc::AukHoehe));
        CmBHoehe->setCurrentIndex(0);
        CmBLaenge->clear();
        for (const TAukSize& size : AukSizes)
            CmBLaenge->addItem(QString::number(size.Length));
    }
}

// Offers the valve makers and the types of the radiator's maker, both read from the radiator. An
// AUK leaves both lists empty, and without a maker only the automatic entry is offered as type.
void TfrmSingleHK::FillValveLists()
{
    const QScopedValueRollback quiet(FLoaded, false);
    cmbOutletMaker->clear();
    cmbOutletmakerTyp->clear();
    if (FRadiator && FRadiator->RadiatorType != kvAuk) {
        cmbOutletMaker->addItems(calc::ValveMakers());
        cmbOutletMaker->addItem(environment::TextOrFallback(5609, "Anderer Hersteller"));
        SelectText(cmbOutletMaker, FRadiator->VentilHersteller);
        if (!FRadiator->VentilHersteller.isEmpty())
            cmbOutletmakerTyp->addItems(calc::SortedValveTypesOf(FRadiator->VentilHersteller));
        cmbOutletmakerTyp->addItem(environment::TextOrFallback(1032, "automatisch"));
        SelectText(cmbOutletmakerTyp, FRadiator->VentilHerstellerTyp.isEmpty()
                                              ? environment::TextOrFallback(1032, "automatisch")
                                              : FRadiator->VentilHerstellerTyp);
    }
}

// Brings the output field up to date after a change of kind, size or members. If the lookup finds
// no output for the present sizes, the field is emptied rather than left with the number of the
// former sizes.
void TfrmSingleHK::CalcEdLeistung()
{
    if (FRadiator->RadiatorType == kvAuk) {
        // AUK outputs come from the fixed table.
        EdLeistung->SetValue(std::round(FRadiator->NormLeistung75_65_20));
        return;
    }
    if (FRadiator->LookupRatedOutput(false))
        EdLeistung->SetValue(std::round(FRadiator->NormLeistung75_65_20));
    else
        EdLeistung->setText(QString());
}

// Loads a radiator into the column, or hides the column for nullptr. FLoaded goes off first and on
// again only in the last line, so that none of the writes between is taken for an edit; a hidden
// column therefore stays inactive.
void TfrmSingleHK::ShowRadiator(mainwindow::TTreeItemRadiator* group, TModelVirRadiator* radiator, int)
{
    FLoaded = false;
    FGroup = group;
    FRadiator = radiator;
    // Guid and project are kept beside the pointer so that IsShownRadiator can later tell whether
    // the radiator is still held.
    FRadiatorGuid = radiator ? radiator->GetGuid() : environment::TGuid();
    FRadiatorProject = radiator ? radiator->Project : nullptr;
    FProjectWasOpen = FRadiatorProject && FRadiatorProject == calc::CurrentProject();
    // A radiator may lack a room, the room a circuit or the circuit a building; it then counts as
    // not being in a renovation alternative.
    const calc::TModelVirBuilding* building =
        radiator && radiator->Room && radiator->Room->Circuit ? radiator->Room->Circuit->Building : nullptr;
    FVariant = building && building->Sanierungsalternative;
    RebuildKindList(FVariant);
    if (!radiator) {
        hide();
        return;
    }
    SelectKindItem();
    SetFieldStates();
    // Connection size as stored; an unknown one (the radiator's check names it) checks no button. The
    // project's open gives every radiator a known one.
    int connection = -1;
    for (int i = 0; i < 3; ++i)
        if (radiator->Anschlussgroesse == QString::fromLatin1(ConnectionSizes[i]))
            connection = i;
    if (connection >= 0) {
        FAnschluss->button(connection)->setChecked(true);
    } else {
        // An exclusive button group does not let its checked button be unchecked, so exclusivity
        // is lifted while all of them are cleared.
        FAnschluss->setExclusive(false);
        for (QAbstractButton* button : FAnschluss->buttons())
            button->setChecked(false);
        FAnschluss->setExclusive(true);
    }
    RgAnschluss->setVisible(FVariant);
    eSonderName->setText(radiator->Bezeichnung);
    for (int i = 0; i < 3; ++i)
        if (std::fabs(radiator->Korrekturfaktor - NormFactors[i]) < 0.0001)
            FNormTemp->button(i)->setChecked(true);

    CmBHKTyp->clear();
    CmBHoehe->clear();
    CmBLaenge->clear();
    CmBTiefe->clear();
    // Type and height must show the stored values before FillLists runs, because it narrows the
    // other lists by these texts.
    SelectText(CmBHKTyp, radiator->PlattenArt);
    SelectText(CmBHoehe, StoredText(CmBHoehe));
    FillLists();
    // Refilling may leave a list on another entry, as with the AUK lengths, so all four are set to
    // the stored values once more.
    for (QComboBox* combo : {CmBHKTyp, CmBHoehe, CmBLaenge, CmBTiefe})
        SelectText(combo, StoredText(combo));
    FillValveLists();
    EdGliederzahl->setText(radiator->Gliedanzahl ? QString::number(radiator->Gliedanzahl) : QString());
    // Reverses the scaling done on entry: a special design stored with 1250 W and factor 1.25
    // shows 1000. Other kinds, and a factor that is not above zero, are shown unscaled.
    const double factor = radiator->RadiatorType == kvOther && radiator->Korrekturfaktor > 0.0 ? radiator->Korrekturfaktor : 1.0;
    EdLeistung->SetValue(std::round(radiator->NormLeistung75_65_20 / factor));
    // A stored distance beyond the three entries is shown as the middle one.
    CmBPumpe->setCurrentIndex(radiator->PumpDistance <= 2 ? radiator->PumpDistance : 1);
    ColorPumpDistance();
    show();
    FLoaded = true;
}

// The pointer alone proves nothing, since the radiator may be gone from the project; the project
// and guid noted by ShowRadiator are therefore checked too.
bool TfrmSingleHK::IsShownRadiator(const calc::TModelVirRadiator* radiator) const
{
    return radiator && radiator == FRadiator && calc::ShownObjectHeld(FRadiatorProject, FProjectWasOpen, radiator, FRadiatorGuid);
}

// Empties the fields and resets the radiator's type, sizes, members and output, because the values
// of one kind mean nothing for another. The caller keeps FLoaded off and saves afterwards.
void TfrmSingleHK::ClearFields()
{
    eSonderName->setText(environment::TextOrFallback(5801, "Sonderbauform"));
    for (QComboBox* combo : {CmBHKTyp, CmBHoehe, CmBLaenge, CmBTiefe}) {
        combo->clear();
        SelectText(combo, QString());
    }
    EdGliederzahl->setText(QString());
    EdLeistung->setText(QString());
    FRadiator->PlattenArt.clear();
    FRadiator->Hoehe = FRadiator->Breite = FRadiator->Tiefe = FRadiator->Gliedanzahl = 0;
    FRadiator->NormLeistung75_65_20 = 0.0;
}

// Handles a choice in the kind list: the delete command, the kind the radiator already has
// (nothing happens) or a new kind, which discards the sizes and starts with the defaults of that
// kind.
void TfrmSingleHK::KindChanged()
{
    if (!Active())
        return;
    const int kind = HKImageComboBox->currentData().toInt();
    if (kind == kvDelete && static_cast<TKindList*>(HKImageComboBox)->Stepped) {
        // The step has already moved the list to the delete entry, so it is set back to the
        // radiator's kind before the hint appears.
        SelectKindItem();
        environment::ShowFieldHint(HKImageComboBox, QStringLiteral("Löschen: die Liste mit Alt+Pfeil unten öffnen und Enter drücken"));
        return;
    }
    if (kind == kvDelete) {
        // The list's delete asks as the menu's does; kept, the radiator keeps its kind. While the
        // question stands the list shows the radiator's kind, not the command chosen.
        SelectKindItem();
        if (!mainwindow::ConfirmObjectDeletion()) {
            SelectKindItem();
            HKImageComboBox->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Nothing may follow the deletion here: FRadiator no longer points to the deleted
        // radiator, and the column may already show another one or be gone.
        DeleteRadiator();
        return;
    }
    if (kind == FRadiator->RadiatorType)
        return;
    {
        const QScopedValueRollback quiet(FLoaded, false);
        // The new kind is stored first because SetFieldStates, SelectKindItem, FillLists and
        // FillValveLists read it from the radiator.
        FRadiator->RadiatorType = static_cast<unsigned char>(kind);
        ClearFields();
        SetFieldStates();
        SelectKindItem();
        FillLists();
        FRadiator->VentilHersteller = kind == kvAuk ? QStringLiteral("Rossweiner") : QStringLiteral("Heimeier");
        // ClearFields has set the height to 0, and for an AUK it cannot be entered, so the fixed
        // value is put in here.
        if (kind == kvAuk)
            FRadiator->Hoehe = calc::AukHoehe;
        FillValveLists();
    }
    CalcEdLeistung();
    Save();
    // SetFieldStates has reset the background of the pump list, so its distance colour is applied
    // again.
    ColorPumpDistance();
}

// Deletes the shown radiator, rebuilds the room's branch of the tree and selects a neighbour. Room
// and radiator are copied to locals first, and FRadiator is cleared before the deletion so that
// nothing triggered by it works on the old radiator.
void TfrmSingleHK::DeleteRadiator()
{
    environment::Log().Write(4, environment::lkInfo, QStringLiteral("Radiator Löschen"));
    calc::TModelVirRoom* room = FRadiator->Room;
    TModelVirRadiator* radiator = FRadiator;
    FRadiator = nullptr;
    FLoaded = false;
    if (!room) {
        radiator->Delete();
        return;
    }
    // The radiator that moves up into the gap is selected next, or the previous one if the last
    // was deleted. Of three radiators, deleting index 0 selects the former index 1, while deleting
    // index 2 selects index 1. Deleting the only one gives -1 and thus no radiator.
    int position = room->Radiators().IndexOf(radiator);
    if (position == room->Radiators().Count() - 1)
        --position;
    radiator->Delete();
    calc::TModelVirCore* next =
        position >= 0 && position < room->Radiators().Count() ? room->Radiators().GetItem(position) : nullptr;
    if (mainwindow::TVireltoMainForm* form = mainwindow::MainForm(); form && form->TreeFrame()) {
        // Rebuilding the tree and changing the selection can make the page replace its columns,
        // this one included, so the list is reached only through a guarded pointer and no member
        // is used afterwards.
        const QPointer<QComboBox> kindList = HKImageComboBox;
        // The nodes are rebuilt first, so that the selection is made among those of the remaining
        // radiators.
        form->TreeFrame()->RebuildRadiatorNodes(room);
        form->TreeFrame()->SelectObjectOrFirstChild(room, next);
        // The focus stays on the page where the list still shows (the next radiator's), else it goes
        // to the tree's selection: not on to whatever followed a frame that the page hid.
        if (kindList && kindList->isVisible() && kindList->isEnabled())
            kindList->setFocus(Qt::OtherFocusReason);
        else
            form->TreeFrame()->TreeView1()->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace views_circuit

#include "moc_HKFrame.cpp"
