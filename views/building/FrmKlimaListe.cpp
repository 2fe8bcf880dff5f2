/*
 * Shows the climate locations of one country in a list that a search text narrows, and returns the
 * one picked. Refill runs the query and fills FRows and the list together; SelectItem leads from a
 * list row to FCurrent, the index into FRows; ShowCurrent copies that entry into the read-only
 * fields. On each showing the list is refilled and the remembered name selected again.
 * ShowClimateLocationPicker copies the current entry after an accepted dialog, unless a prompt set
 * beforehand answers in its place.
 */
#include "FrmKlimaListe.h"

#include "ViewHelpers.h"

#include "CalcEnvironment.h"

#include "GlobalQN.h"
#include "Main.h"
#include "frmMeldungI18N.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QSplitter>
#include <QSqlError>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace views {

namespace {
TClimatePrompt& Prompt()
{
    static TClimatePrompt prompt;
    return prompt;
}

QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setToolTip(environment::GetText(1076));
    return e;
}
} // namespace

// The widgets come first, then the country, which Refill reads through CountryCode, then the
// signals and last the first fill. FRemembered is trimmed and in capitals because showEvent
// compares names in capitals.
TFormKlimaListe::TFormKlimaListe(int countryIndex, const QString& current, QWidget* parent)
    : QDialog(parent), FRemembered(current.trimmed().toUpper())
{
    setObjectName(QStringLiteral("FormKlimaListe"));
    setWindowTitle(environment::TextOrFallback(1066, QStringLiteral("Klimareferenzorte")));
    resize(502, 324);
    auto* outer = new QVBoxLayout(this);
    auto* splitter = new QSplitter(this);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    EditQDSuch = new QLineEdit(left);
    EditQDSuch->setObjectName(QStringLiteral("EditQDSuch"));
    EditQDSuch->setToolTip(environment::TextOrFallback(4820, QStringLiteral("Ort oder PLZ suchen")));
    EditQDSuch->setPlaceholderText(QStringLiteral("🔍"));
    lstOrte = new QListWidget(left);
    lstOrte->setObjectName(QStringLiteral("lstOrte"));
    leftLayout->addWidget(EditQDSuch);
    leftLayout->addWidget(new QLabel(environment::TextOrFallback(1067, QStringLiteral("Ort")), left));
    leftLayout->addWidget(lstOrte, 1);
    left->setMinimumWidth(148);

    // One page of location data, with the hints of the page and of the solar factor.
    auto* pages = new QTabWidget(splitter);
    pages->setObjectName(QStringLiteral("pgcClimeLocations"));
    auto* right = new QWidget(pages);
    right->setObjectName(QStringLiteral("tabStandard"));
    pages->addTab(right, environment::TextOrFallback(1069, QStringLiteral("Standard")));
    pages->setTabToolTip(0, environment::TextOrFallback(1071, QStringLiteral("Klimareferenzorte der Norm")));
    right->setToolTip(pages->tabToolTip(0));
    auto* form = new QFormLayout(right);
    edOrt = ReadOnlyEdit(right, "edORT");
    edPLZ = ReadOnlyEdit(right, "edPLZ");
    edATemp = ReadOnlyEdit(right, "edATEMP");
    edMTemp = ReadOnlyEdit(right, "edMTEMP");
    cbLand = new QComboBox(right);
    cbLand->setObjectName(QStringLiteral("cbLand"));
    // The order is fixed: CountryCode turns index 0, 1 and 2 into D, A and CH.
    cbLand->addItems({environment::TextOrFallback(5601, QStringLiteral("Deutschland")),
                      environment::TextOrFallback(6158, QStringLiteral("Österreich")),
                      environment::TextOrFallback(6159, QStringLiteral("Schweiz"))});
    form->addRow(environment::TextOrFallback(1068, QStringLiteral("Klimareferenzort")), edOrt);
    form->addRow(environment::TextOrFallback(289, QStringLiteral("PLZ")), edPLZ);
    form->addRow(environment::TextOrFallback(1885, QStringLiteral("Normaußentemperatur")), edATemp);
    form->addRow(environment::TextOrFallback(1105, QStringLiteral("Mittlere Außentemperatur")), edMTemp);
    form->addRow(environment::TextOrFallback(58, QStringLiteral("Land")), cbLand);
    // Shown by no location list of this program: the climate zones and the solar factor stay hidden.
    const struct {
        const char* Name;
        int Label;
        const char* Fallback;
    } hidden[] = {{"edKLIMAZONEHEIZ", 1100, "Klimazone Heizen"}, {"edKLIMAZONEKUEHL", 1106, "Klimazone Kühlen"},
                  {"edSOLARFAKTOR", 1112, "Solarfaktor"}};
    for (const auto& h : hidden) {
        QLineEdit* e = ReadOnlyEdit(right, h.Name);
        auto* caption = new QLabel(environment::TextOrFallback(h.Label, QString::fromUtf8(h.Fallback)), right);
        caption->setObjectName(QString::fromLatin1(h.Name).mid(2) + QStringLiteral("Label"));
        form->addRow(caption, e);
        // The row just added is the last one; after the five visible rows these are rows 5, 6 and
        // 7, counted from 0.
        form->setRowVisible(form->rowCount() - 1, false);
        if (QLatin1String(h.Name) == QLatin1String("edSOLARFAKTOR")) {
            e->setToolTip(environment::TextOrFallback(1113, QStringLiteral("Solarfaktor des Ortes")));
            caption->setToolTip(e->toolTip());
        }
    }
    splitter->addWidget(left);
    splitter->addWidget(pages);
    splitter->setStretchFactor(1, 1);
    outer->addWidget(splitter, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(environment::TextOrFallback(149, QStringLiteral("OK")), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(environment::TextOrFallback(67, QStringLiteral("Abbrechen")), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    btnOK->setDefault(true); // Enter takes the highlighted location
    outer->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    cbLand->setCurrentIndex(countryIndex == 1 || countryIndex == 2 ? countryIndex : 0);
    connect(cbLand, &QComboBox::activated, this, [this] {
        // Clearing the field would otherwise emit textChanged and run the query once more before
        // the Refill below.
        EditQDSuch->blockSignals(true);
        EditQDSuch->clear();
        EditQDSuch->blockSignals(false);
        Refill(QString());
        // Measures FRows, so it follows a Refill with an empty search, which loads the whole
        // country. SelectItem then makes the first location the remembered one.
        FitLongestName();
        SelectItem(0);
    });
    connect(EditQDSuch, &QLineEdit::textChanged, this, [this](const QString& text) { Refill(text); });
    EditQDSuch->installEventFilter(this);
    connect(lstOrte, &QListWidget::currentRowChanged, this, [this](int row) { SelectItem(row); });
    Refill(QString());
    FitLongestName();
}

// The list and the name field as wide as the country's longest site ("Neumarkt in der Oberpfalz"),
// so that no name is cut in either; the dialog grows with them.
void TFormKlimaListe::FitLongestName()
{
    int widest = 0;
    for (const TClimateLocation& l : FRows)
        widest = std::max(widest, lstOrte->fontMetrics().horizontalAdvance(l.Name));
    // With a longest name of 200 pixels, a frame of 1 and a scroll bar of 17, this is 200 + 2 + 17
    // + 12 = 231, which replaces the 148 set in the constructor. Widths only grow, so a country
    // with shorter names does not shrink the window.
    const int list = widest + 2 * lstOrte->frameWidth() + lstOrte->verticalScrollBar()->sizeHint().width() + 12;
    lstOrte->parentWidget()->setMinimumWidth(std::max(lstOrte->parentWidget()->minimumWidth(), list));
    // The field's frame and its own margin of 2 pixels on each side.
    const int field = widest + 2 * edOrt->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2 * 2 + 2;
    edOrt->setMinimumWidth(std::max(edOrt->minimumWidth(), field));
}

QString TFormKlimaListe::CountryCode() const
{
    switch (cbLand->currentIndex()) {
    case 0: return QStringLiteral("D");
    case 1: return QStringLiteral("A");
    case 2: return QStringLiteral("CH");
    default: return QString();
    }
}

void TFormKlimaListe::Refill(const QString& search)
{
    // With signals on, clear and setCurrentRow would call SelectItem while the list and FRows are
    // still being filled. FFilling guards FRemembered as well: a location set by filling must not
    // replace the remembered one.
    FFilling = true;
    lstOrte->blockSignals(true);
    lstOrte->clear();
    FRows.clear();
    FCurrent = -1;
    const QSqlError error = calc::ListClimateLocations(search, CountryCode(), FRows, calc::BaseDataDatabase());
    for (const TClimateLocation& l : FRows)
        lstOrte->addItem(l.Name);
    // An error is reported, and filling goes on with whatever rows arrived; with none, FCurrent
    // stays -1 and the fields go blank.
    if (error.isValid())
        environment::ShowInfoBox(QString::fromLatin1(environment::ApplicationName),
                                 QStringLiteral("Error Number: %1\nDescription : %2").arg(error.nativeErrorCode(), error.text()));
    // The list highlights the location shown, the first one, from which the arrow keys go on.
    if (!FRows.empty())
        lstOrte->setCurrentRow(0);
    lstOrte->blockSignals(false);
    FFilling = false;
    // Set by hand, since the blocked signal did not run SelectItem.
    if (!FRows.empty())
        FCurrent = 0;
    ShowCurrent();
}

// Called by the list's signal and directly. The row's text is looked up in FRows by name, ignoring
// case; a text found nowhere, such as the line for an empty list, leaves FCurrent as it was.
void TFormKlimaListe::SelectItem(int row)
{
    if (row < 0 || row >= lstOrte->count())
        return;
    const QString text = lstOrte->item(row)->text();
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].Name.compare(text, Qt::CaseInsensitive) == 0) {
            FCurrent = static_cast<int>(i);
            break;
        }
    if (!FFilling)
        FRemembered = text.toUpper();
    // After a direct call the list still has to move; blocked signals keep that move from calling
    // this method again.
    if (lstOrte->currentRow() != row) {
        lstOrte->blockSignals(true);
        lstOrte->setCurrentRow(row);
        lstOrte->blockSignals(false);
    }
    ShowCurrent();
}

// Without a current entry all four fields are emptied. The temperatures are formatted by the
// default locale.
void TFormKlimaListe::ShowCurrent()
{
    const TClimateLocation* l = Current();
    edOrt->setText(l ? l->Name : QString());
    edOrt->setCursorPosition(0); // a long name shows its start, not its end
    edPLZ->setText(l ? l->Zip : QString());
    edATemp->setText(l ? QLocale().toString(l->DesignTemperature) : QString());
    edMTemp->setText(l ? QLocale().toString(l->MeanTemperature) : QString());
}

// The index is checked on each call, so -1 or an index past the rows gives nullptr. The pointer
// leads into FRows and is valid only until the next Refill or the end of the dialog.
const TClimateLocation* TFormKlimaListe::Current() const
{
    return FCurrent >= 0 && FCurrent < static_cast<int>(FRows.size()) ? &FRows[static_cast<size_t>(FCurrent)] : nullptr;
}

void TFormKlimaListe::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Read before Refill, which sets FCurrent back to the first row. FRemembered wins; without it
    // the location shown so far is used.
    const QString name = !FRemembered.isEmpty() ? FRemembered : Current() ? Current()->Name.toUpper() : QString();
    Refill(EditQDSuch->text());
    int row = 0;
    // A remembered name that is not in the list leaves row at 0, the first location.
    for (int i = 0; i < lstOrte->count(); ++i)
        if (lstOrte->item(i)->text().toUpper() == name)
            row = i;
    if (lstOrte->count() == 0)
        lstOrte->addItem(environment::TextOrFallback(1635, QStringLiteral("Keine Orte vorhanden")));
    else
        SelectItem(row);
}

// The arrow and page keys in the search field move through the list it filters, so that a search is
// chosen by keys without leaving the field; Enter then takes the highlighted location.
bool TFormKlimaListe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditQDSuch && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool move = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageUp ||
                          key->key() == Qt::Key_PageDown;
        // FRows is tested rather than the list, which may hold nothing but the line for an empty
        // list. With Shift or Ctrl the key stays with the edit.
        if (move && !(key->modifiers() & ~Qt::KeypadModifier) && !FRows.empty()) {
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
            QCoreApplication::sendEvent(lstOrte, &copy);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormKlimaListe::done(int result)
{
    // accept and reject both end here, so the entry is written after a cancel too; its value is
    // fixed and does not depend on the chosen location.
    environment::SharedIniWriteString(QStringLiteral("Klima"), QStringLiteral("KlimaOrtKatalog"), QStringLiteral("Standard"),
                                      environment::QNIniPath());
    QDialog::done(result);
}

void SetClimatePrompt(TClimatePrompt prompt)
{
    Prompt() = std::move(prompt);
}

TClimateLocation ShowClimateLocationPicker(int countryIndex, const QString& current)
{
    if (Prompt())
        return Prompt()(countryIndex, current);
    TFormKlimaListe dialog(countryIndex, current, mainwindow::MainForm());
    TClimateLocation chosen;
    // Copied while the dialog lives, as Current() points into its rows. Cancelling, or OK without
    // a current entry, returns the TClimateLocation as constructed.
    if (dialog.exec() == QDialog::Accepted && dialog.Current())
        chosen = *dialog.Current();
    return chosen;
}

} // namespace views

#include "moc_FrmKlimaListe.cpp"
