#pragma once
// The climate location picker: the reference locations of one country from the base data, searched
// by town or postcode, with the data of the selected one; OK hands key, name and both temperatures
// back. It opens on the project's present location when the list holds it.

#include "modVirContact.h"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace views {

using calc::TClimateLocation;

class TFormKlimaListe : public QDialog {
    Q_OBJECT
public:
    /// Current: the location the caller has now; the list opens on it when it holds it.
    explicit TFormKlimaListe(int countryIndex, const QString& current = QString(), QWidget* parent = nullptr);
    /// Refills the list with the locations of the chosen country whose town (or, for a number, whose
    /// postcode) begins with the search text.
    void Refill(const QString& search);
    /// The location shown on the right; nullptr for none.
    const TClimateLocation* Current() const;
    /// The country code of the list: "D", "A", "CH" or empty.
    QString CountryCode() const;

    QLineEdit* EditQDSuch = nullptr;
    QListWidget* lstOrte = nullptr;
    QComboBox* cbLand = nullptr;
    QLineEdit* edOrt = nullptr;
    QLineEdit* edPLZ = nullptr;
    QLineEdit* edATemp = nullptr;
    QLineEdit* edMTemp = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitLongestName();
    void SelectItem(int row);
    void ShowCurrent();
    std::vector<TClimateLocation> FRows;
    int FCurrent = -1;
    QString FRemembered;
    bool FFilling = false;
};

/// What the picker hands back; Name is empty when it was cancelled.
using TClimatePrompt = std::function<TClimateLocation(int countryIndex, const QString& current)>;
/// Tests answer the picker themselves; an empty prompt shows the dialog.
void SetClimatePrompt(TClimatePrompt prompt);
TClimateLocation ShowClimateLocationPicker(int countryIndex, const QString& current = QString());

} // namespace views
