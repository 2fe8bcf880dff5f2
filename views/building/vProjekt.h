#pragma once
// The project page: the owner's address and the project's climate reference location with its two
// outdoor temperatures. A postcode fills the city and the climate location; every change is
// written at once.

#include "Guid.h"
#include <QWidget>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace calc {
class TModelVirProject;
}
namespace controls {
class TJustEdit;
}

namespace views {

class TfrProjekt : public QWidget {
    Q_OBJECT
public:
    explicit TfrProjekt(QWidget* parent = nullptr);
    void Initialize();
    void TranslateCaptions();
    void ShowProject(calc::TModelVirProject* project);
    /// The shown project; nullptr once it is closed (also when a later one took its memory).
    calc::TModelVirProject* Project() const { return IsShownProject(FProject) ? FProject : nullptr; }
    /// The header names the shown project as it is named now.
    void RefreshSubtitle();
    void SetClimateLocation(int id, const QString& name, double mean, double design);
    /// Leaving either temperature edit stores both.
    void JEdKlimaExit();
    void btnKlimaClick();

    QComboBox* cmbTitel = nullptr;
    QLineEdit* efirstname = nullptr;
    QLineEdit* eName = nullptr;
    QLineEdit* eStreet = nullptr;
    QLineEdit* eHausNo = nullptr;
    QComboBox* cmbCountry = nullptr;
    QLineEdit* eZip = nullptr;
    QLineEdit* eCity = nullptr;
    QLineEdit* eTel = nullptr;
    QLineEdit* eFax = nullptr;
    QLineEdit* eMail = nullptr;
    QLineEdit* eNote = nullptr;
    QPushButton* btnAddressDatenbank = nullptr;
    QPushButton* btnAddToContacts = nullptr;
    QGroupBox* gbBuildingAddress = nullptr;
    QGroupBox* gbKlima = nullptr;
    QPushButton* btnKlima = nullptr;
    QLineEdit* EdKlima = nullptr;
    controls::TJustEdit* JEdKlima = nullptr;
    controls::TJustEdit* edMittelJahresTemp = nullptr;
    QLabel* lbSubTitle = nullptr;

    /// What the address-book buttons open; nothing without a receiver.
    std::function<void()> OnShowAddressBook;
    std::function<void(const QString& guid)> OnShowAddressBookAt;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Active() const { return FLoaded && IsShownProject(FProject); }
    // Only the project shown is read: a project opened later may take a closed one's memory, and
    // its serial (and GUID) tells them apart.
    bool IsShownProject(const calc::TModelVirProject* project) const;
    void EditChange(QObject* sender);
    void ZipChanged();
    void SaveOwner();
    /// What shows the project as the file holds it, once a refused edit's handlers are done.
    std::function<void()> ShowStored();
    /// The two temperature edits show the stored temperatures.
    void ShowTemperatures();
    void AddToContacts();

    calc::TModelVirProject* FProject = nullptr;
    quint64 FProjectSerial = 0;       // its serial and GUID when shown,
    environment::TGuid FProjectGuid;
    bool FProjectWasOpen = false;     // and whether it was the open one
    bool FLoaded = false;
    QList<QLabel*> FLabels;
};

} // namespace views
