#pragma once

// The radiator page: the radiators of one radiator group of a room (up to three side by side),
// the room's required output and the distance labels that set every shown radiator's distance to
// the pump at once.

#include "FramePage.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace calc {
class TModelVirRoom;
}
namespace mainwindow {
class TTreeItemRadiator;
class TVireltoMainForm;
} // namespace mainwindow

namespace views_circuit {

class TfrmSingleHK;

class TfrmHKEingabe : public QWidget {
    Q_OBJECT
public:
    explicit TfrmHKEingabe(mainwindow::TVireltoMainForm* form, QWidget* parent = nullptr);

    /// Shows a radiator group of a room; nullptr hides the page.
    void ShowRadiators(mainwindow::TTreeItemRadiator* group, calc::TModelVirRoom* room);
    /// Sets the distance to the pump (0 near, 1 middle, 2 far) of every shown radiator.
    void SetPumpDistance(int distance);
    TfrmSingleHK* Frame(int i) const { return FFrames[size_t(i)]; }

private:
    mainwindow::TVireltoMainForm* FForm;
    mainwindow::TTreeItemRadiator* FGroup = nullptr;
    std::array<TfrmSingleHK*, 3> FFrames{};
    QLabel* lbSubTitle = nullptr;
    QLabel* lbRoomHeatLoad = nullptr;
    QLabel* lblSan = nullptr;
    QLabel* ImgEntfernungen = nullptr;
    QLabel* imgNahMittelFern = nullptr;
    QPushButton* btNewRadiator = nullptr;
};

/// The page of the slot Radiators.
class TRadiatorPage : public TFramePage<TfrmHKEingabe> {
public:
    explicit TRadiatorPage(mainwindow::TVireltoMainForm* form);
    void ShowObject(const mainwindow::TNodeObject& object, calc::TModelVirCore* parent) override;
};

} // namespace views_circuit
