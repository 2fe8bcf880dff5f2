#pragma once
// The address book: the persons of the user database, shared by all projects, with an edit form
// for the selected one. "Übernehmen" (and Enter in the list) copies the selected person into the
// open project as its owner; "Schließen" and Esc close it.

#include <QWidget>

#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace calc {
class TModelVirContact;
}

namespace views {

class TfrContacts : public QWidget {
    Q_OBJECT
public:
    explicit TfrContacts(QWidget* parent = nullptr);
    ~TfrContacts() override;
    void Initialize();
    void TranslateCaptions();
    /// Reads the address book again and shows its first entry (an empty form without entries).
    void ShowContacts();
    void SelectContact(const QString& guid);
    /// Puts the focus where the user starts: on the list, or on the form while the list is empty.
    void FocusStart();
    const calc::TModelVirContact* CurrentContact() const { return FCurrent; }
    int Count() const { return static_cast<int>(FContacts.size()); }

    QListWidget* ListView1 = nullptr;
    QComboBox* cmbTitel = nullptr;
    QLineEdit* efirstName = nullptr;
    QLineEdit* elastName = nullptr;
    QLineEdit* eStreet = nullptr;
    QLineEdit* eHouseNo = nullptr;
    QComboBox* cmbCountry = nullptr;
    QLineEdit* eZip = nullptr;
    QLineEdit* eCity = nullptr;
    QLineEdit* eTel = nullptr;
    QLineEdit* eFax = nullptr;
    QLineEdit* eMail = nullptr;
    QLineEdit* eNote = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList();
    void ShowEntry(int row);
    void ShowFields();
    void OnChangeEdit(QObject* sender);
    void SaveCurrentContact();
    void btnNewClick();
    void btnDelClick();
    void btnApplyClick();

    std::vector<std::unique_ptr<calc::TModelVirContact>> FContacts;
    std::unique_ptr<calc::TModelVirContact> FNew; // the entry being typed for "Neu erstellen"
    calc::TModelVirContact* FCurrent = nullptr;
    bool FShowing = false;
};

} // namespace views
