#pragma once

// The named pump curves of the user database: the small dialog that lists them by kind and
// returns the chosen or typed name; in delete mode it deletes the curve itself, in save mode it
// clears the points of a curve about to be overwritten.

#include <QDialog>
#include <QSqlDatabase>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace views_circuit {

enum class TCurveDialogMode { Load = 1, Save = 2, Delete = 3 };

/// The NameID of the curve the last save overwrote or the last delete removed; 0 after any other OK.
int& OverwrittenCurveNumber();

class TfrmPumpen : public QDialog {
    Q_OBJECT
public:
    /// Kind: the curves of controlled pumps (true) or of stage pumps.
    TfrmPumpen(TCurveDialogMode mode, bool kind, const QSqlDatabase& userData, QWidget* parent = nullptr);
    QString Result() const { return FResult; }

    QListWidget* LBoxPumpe = nullptr;
    QWidget* pnlUnten = nullptr;
    QLabel* lblLaden = nullptr;
    QLineEdit* edName = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnAbbr = nullptr;

private:
    void FillList();
    void btnOkClick();

    TCurveDialogMode FMode;
    bool FKind;
    QSqlDatabase FUserData;
    QString FResult;
};

/// Shows the dialog modally and returns its result (empty when nothing was chosen).
QString ShowPumpCurveDialog(TCurveDialogMode mode, bool kind, const QSqlDatabase& userData);

/// Replaces the dialog (tests answer it); nullptr restores it.
using TCurveNamePrompt = std::function<QString(TCurveDialogMode mode, bool kind)>;
void SetCurveNamePrompt(TCurveNamePrompt prompt);

} // namespace views_circuit
