#pragma once

// One column of the radiator page: kind, sizes, rated output, distance to the pump, connection
// size and, for a special design, its name and norm temperature. Every change is written into
// the radiator at once and saved with its building marked for recalculation.

#include "Guid.h"

#include <QIcon>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace calc {
class TModelVirProject;
class TModelVirRadiator;
} // namespace calc
namespace controls {
class TNumEdit;
}
namespace mainwindow {
class TTreeItemRadiator;
}

namespace views_circuit {

class TfrmSingleHK : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSingleHK(QWidget* parent = nullptr);

    void ShowRadiator(mainwindow::TTreeItemRadiator* group, calc::TModelVirRadiator* radiator, int index);
    /// The shown radiator; nullptr once its project no longer holds it.
    calc::TModelVirRadiator* Radiator() const { return IsShownRadiator(FRadiator) ? FRadiator : nullptr; }
    /// Colours the pump-distance list by its selection (near, middle, far).
    void ColorPumpDistance();
    /// The caption shown over the column (the kind's text).
    QString Caption() const;

    // Height of a row and the space between rows; the page's row captions use the same.
    static constexpr int RowHeight = 24;
    static constexpr int RowSpacing = 4;
    /// The picture of the kind list's image index (0 cast, 1 panel, 2 steel, 3 special design, 4 delete, 5 AUK).
    static QIcon ImgLHK(int index);

    // Values of the kind list.
    enum { kvCast = 0, kvPanel = 1, kvSteel = 2, kvOther = 3, kvAuk = 4, kvDelete = 5 };

    QLabel* Label1 = nullptr;
    QComboBox* HKImageComboBox = nullptr;
    QComboBox* CmBHKTyp = nullptr;
    QComboBox* CmBHoehe = nullptr;
    QComboBox* CmBLaenge = nullptr;
    QComboBox* CmBTiefe = nullptr;
    controls::TNumEdit* EdGliederzahl = nullptr;
    QLabel* lbl756520 = nullptr;
    controls::TNumEdit* EdLeistung = nullptr;
    QComboBox* CmBPumpe = nullptr;
    QGroupBox* RgAnschluss = nullptr;
    // Valve maker and type of the radiator (kept hidden, as the frame has them; filled for every kind
    // but "AUK" and written only when the user chooses).
    QComboBox* cmbOutletMaker = nullptr;
    QComboBox* cmbOutletmakerTyp = nullptr;
    QButtonGroup* FAnschluss = nullptr;
    QGroupBox* GBSonderbauform = nullptr;
    QLineEdit* eSonderName = nullptr;
    QGroupBox* rgNormTemp = nullptr;
    QButtonGroup* FNormTemp = nullptr;

private:
    // Edits are written only into the radiator shown, never into one made later in its memory.
    bool Active() const { return FLoaded && IsShownRadiator(FRadiator); }
    // Only a radiator its project holds, and the one shown (a radiator made later may take a gone
    // one's memory), is read.
    bool IsShownRadiator(const calc::TModelVirRadiator* radiator) const;
    void Save();
    void RebuildKindList(bool variant);
    void SelectKindItem();
    void SetFieldStates();
    void FillLists();
    void FillValveLists();
    void CalcEdLeistung();
    void ClearFields();
    void KindChanged();
    void DeleteRadiator();
    static int SizeValue(const QString& text);
    /// A value chosen from a size list (or the panel-type list), or typed there and the typing ended.
    void SizeChosen(QComboBox* combo);
    /// The radiator's value that Combo shows, as text (empty for 0).
    QString StoredText(const QComboBox* combo) const;

    calc::TModelVirRadiator* FRadiator = nullptr;
    environment::TGuid FRadiatorGuid; // who it was when shown
    const calc::TModelVirProject* FRadiatorProject = nullptr; // its project then,
    bool FProjectWasOpen = false;                             // and whether that was the open one
    mainwindow::TTreeItemRadiator* FGroup = nullptr;
    bool FLoaded = false;
    bool FVariant = false;
};

} // namespace views_circuit
