#pragma once
// The room page: one room of the calculation model with its type, temperatures, geometry, heated
// and manual-heat-load switches and storey. Every change is written into the room at once, its
// heat load recomputed where the change affects it, the tree icon refreshed and the row saved.

#include "Guid.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace calc {
class TModelVirRoom;
}
namespace controls {
class TEditQD;
class TNumEdit;
class TSpeedButtonQD;
}

namespace views {

class TFrRaum : public QWidget {
    Q_OBJECT
public:
    explicit TFrRaum(QWidget* parent = nullptr);
    bool Initialize();
    void TranslateCaptions();
    /// Loads a room into the page; nullptr offers a new room (or hides the page). True when a room
    /// was shown.
    bool ShowRoom(calc::TModelVirRoom* room);
    /// The shown room; nullptr once the project no longer holds it.
    calc::TModelVirRoom* Room() const { return IsShownRoom(FRoom) ? FRoom : nullptr; }
    /// The header names the shown room as it is named now.
    void RefreshSubtitle();
    /// A heat load to be entered by hand is still missing.
    bool MissingHeatLoad() const;

    // Change rules (public so that the owner can run them as the window does).
    void ComboBoxRoomTypeChange();
    void EditTempChange();
    void EditLWRChange();
    void editRaumbezeichnungChange();
    void EditHeigthChange();
    void EditBaseAreaChange();
    void CheckBoxIsCubicClick();
    void EditVolumeChange();
    void EditVolumeMouseLeave();
    void CheckBoxIsHeatedClick();
    void CheckBoxManualInputClick();
    void EditHeatLoadChange();
    void NumCountStoreyChange();
    void SBtnPlusClick();
    void SBtnMinusClick();
    void StoreyEditChange();

    QComboBox* ComboBoxRoomType = nullptr;
    controls::TNumEdit* EditTemp = nullptr;
    controls::TNumEdit* EditLWR = nullptr;
    QLineEdit* editRaumbezeichnung = nullptr;
    controls::TNumEdit* EditHeigth = nullptr;
    controls::TNumEdit* EditBaseArea = nullptr;
    QCheckBox* CheckBoxIsCubic = nullptr;
    controls::TNumEdit* EditVolume = nullptr;
    QCheckBox* CheckBoxIsHeated = nullptr;
    QCheckBox* CheckBoxManualInput = nullptr;
    controls::TNumEdit* EditHeatLoad = nullptr;
    QPushButton* btNewRoom = nullptr;
    controls::TNumEdit* NumCountStorey = nullptr;
    controls::TEditQD* StoreyEdit = nullptr;
    controls::TSpeedButtonQD* SBtnPlus = nullptr;
    controls::TSpeedButtonQD* SBtnMinus = nullptr;
    QLabel* lbSubTitle = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Active() const { return FRoom && FLoaded; }
    /// Heat load (unless entered by hand), tree icon, save with the building marked.
    void CommonTail();
    /// Writes the room after an edit; after a refused write the page shows what is stored.
    void SaveEdit();
    void ShowHeatLoad();
    /// Writes a number into an edit without running its change rule.
    void WriteQuietly(controls::TNumEdit* edit, double value);
    void SetRoomTypeLook(int key);
    void ApplyManualToWindow(bool manual);

    // Only a room the project holds, and the one shown (a room made later may take a gone one's
    // memory), is read.
    bool IsShownRoom(const calc::TModelVirRoom* room) const;

    calc::TModelVirRoom* FRoom = nullptr;
    environment::TGuid FRoomGuid;
    bool FLoaded = false;
    QList<QLabel*> FLabels;
};

} // namespace views
