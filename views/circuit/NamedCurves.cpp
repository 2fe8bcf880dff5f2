/*
 * Lets the user pick or type the name of a curve to load, save or delete, and hands that name back
 * as text. ShowPumpCurveDialog runs the dialog modally, unless a prompt has been set to answer in
 * its place. The curve points are neither read nor written here, but the dialog does delete stored
 * ones from the user database, after a confirmation. The number of the record concerned travels
 * beside the name in OverwrittenCurveNumber, which all dialogs share, so it has to be read before
 * the next dialog is confirmed.
 */
#include "NamedCurves.h"
#include "ControlTypes.h"

#include "ViewTexts.h"

#include "CircuitCurve.h"

#include "ADOHelper.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace views_circuit {

namespace {

// Holds the replacement for the dialog; while it is empty, the real dialog is shown. As a local
// static it is built on first use, so it can be set at any time.
TCurveNamePrompt& CurveNamePrompt()
{
    static TCurveNamePrompt prompt;
    return prompt;
}

} // namespace

// Returned by reference so that the dialog can write it and a caller can read it afterwards. 0
// means that no stored curve was touched.
int& OverwrittenCurveNumber()
{
    static int number = 0;
    return number;
}

TfrmPumpen::TfrmPumpen(TCurveDialogMode mode, bool kind, const QSqlDatabase& userData, QWidget* parent)
    : QDialog(parent), FMode(mode), FKind(kind), FUserData(userData)
{
    setObjectName(QStringLiteral("frmPumpen"));
    setWindowTitle(mode == TCurveDialogMode::Load   ? environment::TextOrFallback(5593, "Kennlinie laden")
                   : mode == TCurveDialogMode::Save ? environment::TextOrFallback(5594, "Kennlinie speichern")
                                                    : environment::TextOrFallback(8015, "Kennlinie löschen"));
    auto* layout = new QVBoxLayout(this);
    LBoxPumpe = new QListWidget;
    LBoxPumpe->setObjectName(QStringLiteral("LBoxPumpe"));
    layout->addWidget(LBoxPumpe, 1);
    pnlUnten = new QWidget;
    pnlUnten->setObjectName(QStringLiteral("pnlUnten"));
    auto* bottom = new QVBoxLayout(pnlUnten);
    bottom->setContentsMargins(0, 0, 0, 0);
    lblLaden = new QLabel(environment::TextOrFallback(5597, "Name der Kennlinie:"));
    lblLaden->setObjectName(QStringLiteral("lblLaden"));
    edName = new QLineEdit;
    edName->setObjectName(QStringLiteral("edName"));
    edName->setMaxLength(controls::NameTextLength);
    bottom->addWidget(lblLaden);
    bottom->addWidget(edName);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(environment::TextOrFallback(149, "OK"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnAbbr = new QPushButton(environment::TextOrFallback(67, "Abbrechen"));
    btnAbbr->setObjectName(QStringLiteral("btnAbbr"));
    for (QPushButton* b : {btnOk, btnAbbr}) {
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    bottom->addLayout(buttons);
    layout->addWidget(pnlUnten);
    // Only a button inside the dialog becomes its default for good: set before, the default went
    // to "Abbrechen" once the focus had passed it, and Enter cancelled.
    btnOk->setDefault(true);
    // Load and Delete take the name from the list, so the name field is shown for Save alone.
    const bool save = mode == TCurveDialogMode::Save;
    lblLaden->setVisible(save);
    edName->setVisible(save);
    resize(340, 320);

    connect(LBoxPumpe, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { edName->setText(item->text()); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnAbbr, &QPushButton::clicked, this, [this] {
        // ShowPumpCurveDialog ignores the return code of exec, so the empty name is what tells its
        // caller of the cancel.
        FResult.clear();
        reject();
    });
    FillList();
    // With a row selected, OK works at once in Load and Delete; without a current row it does
    // nothing there.
    if (!save && LBoxPumpe->count() > 0)
        LBoxPumpe->setCurrentRow(0);
}

void TfrmPumpen::FillList()
{
    LBoxPumpe->clear();
    LBoxPumpe->addItems(calc::NamedCurveNames(FUserData, FKind));
}

void TfrmPumpen::btnOkClick()
{
    // Reset on every OK, so that a number left by an earlier dialog is not taken for this one.
    OverwrittenCurveNumber() = 0;
    switch (FMode) {
    case TCurveDialogMode::Load:
        if (LBoxPumpe->count() > 0 && LBoxPumpe->currentItem()) {
            FResult = LBoxPumpe->currentItem()->text();
            accept();
        }
        return;
    case TCurveDialogMode::Save: {
        const QString name = edName->text().trimmed();
        if (name.isEmpty()) {
            environment::ShowInfoBox(
                QStringLiteral("Virelto"),
                environment::TextOrFallback(5595, "Bitte geben Sie einen Namen für die Kennlinie ein."));
            return;
        }
        // A number of 0 means the name is new and nothing is asked. If the name is found as number
        // 7, say, the user must agree, the points of 7 are deleted and 7 is reported. A refusal or
        // a failed deletion leaves the dialog open.
        if (const int id = calc::NamedCurveNumber(FUserData, name, FKind)) {
            bool unused = false; // overwriting loses the old points: Enter keeps them
            if (!environment::ConfirmDeletion(environment::TextOrFallback(
                    5596, "Eine Kennlinie mit diesem Namen gibt es schon. Wollen Sie sie überschreiben?"), QString(), QString(), unused))
                return;
            // The old points go; the name record stays and takes the new ones.
            if (!calc::DeleteNamedCurve(FUserData, id, false))
                return;
            OverwrittenCurveNumber() = id;
        }
        FResult = edName->text();
        accept();
        return;
    }
    case TCurveDialogMode::Delete: {
        if (LBoxPumpe->count() == 0 || !LBoxPumpe->currentItem())
            return;
        FResult = LBoxPumpe->currentItem()->text().trimmed();
        // A name no longer found in the database skips the question and the deletion; the dialog
        // still closes with that name, and the number stays 0.
        if (const int id = calc::NamedCurveNumber(FUserData, FResult, FKind)) {
            bool unused = false;
            if (!environment::ConfirmDeletion(
                    environment::TextOrFallback(8016, "Wollen Sie die Kennlinie wirklich löschen?"), QString(), QString(), unused))
                return;
            if (!calc::DeleteNamedCurve(FUserData, id, true))
                return;
            OverwrittenCurveNumber() = id;
        }
        accept();
        return;
    }
    }
    accept();
}

QString ShowPumpCurveDialog(TCurveDialogMode mode, bool kind, const QSqlDatabase& userData)
{
    // A set prompt gets the mode and the kind but not the database, and no window is created.
    if (CurveNamePrompt())
        return CurveNamePrompt()(mode, kind);
    TfrmPumpen dialog(mode, kind, userData, QApplication::activeWindow());
    dialog.exec();
    return dialog.Result();
}

// Passing an empty prompt brings the dialog back.
void SetCurveNamePrompt(TCurveNamePrompt prompt)
{
    CurveNamePrompt() = std::move(prompt);
}

} // namespace views_circuit

#include "moc_NamedCurves.cpp"
