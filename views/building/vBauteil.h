#pragma once
// The building-element page: the element rows of one room in a data-aware grid bound to the element
// data module, with the editability and drawing rules per cell, pick lists and the orientation
// pop-up behind the cells' ellipsis buttons, and the element commands (new, delete, move, copy,
// cut, paste). Leaving the grid recomputes the room's heat load when its transmission loss moved.

#include "Guid.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QToolButton;

namespace calc {
class TModelVirRoom;
}
namespace controls {
class TDBGridQD;
class TDataSource;
class TSqlDataSetAdapter;
}

namespace views {

/// The title of a grid column (caption markup); "unknown" for any other index.
QString GetBauteilColumnTitle(int index);

/// The element kinds a new element may take is asked here; tests answer it themselves.
using TElementTypePrompt = std::function<int(int preset)>;
void SetElementTypePrompt(TElementTypePrompt prompt);

class TfraTabellen : public QWidget {
    Q_OBJECT
public:
    /// Data columns of the grid.
    enum TColumn {
        colOrdnungsNummer, colCalcStatus, colBauteilTyp, colIstAbzugsflaeche, colCalcBauteilTyp, colCalcAngrenzArt,
        colAngrenzTemperatur, colCalcHimmelsrichtung, colIstRechteckig, colBreite, colLaenge, colBruttoFlaecheEinzeln,
        colAbzugsFlaeche, colNettoFlaeche, colCalcU_WertKennung, colU_Wert, colLambda, colDicke,
        colTransmissionsWaermeVerlust, colCount
    };

    explicit TfraTabellen(QWidget* parent = nullptr);
    ~TfraTabellen() override;
    /// Binds the grid to the element data module; false without a module.
    bool Initialize();
    void TranslateCaptions();
    void ShowRoomElements(calc::TModelVirRoom* room);
    /// The shown room; nullptr once the project no longer holds it.
    calc::TModelVirRoom* Room() const { return IsShownRoom(FRoom) ? FRoom : nullptr; }
    /// The header names the shown room as it is named now.
    void RefreshSubtitle();
    /// The main window's copy (1), cut (2), paste (3) and delete (4); true when the page took it.
    bool ExecuteElementCommand(int command);
    void UpdatePasteButtons();
    /// Lets go of the element dataset; the window frees the data module before its widgets.
    void Detach();
    /// Posts a pending row and recomputes the room's heat load when its loss changed.
    void dbgExit();
    /// Whether the cell of a row may be edited (also how it is drawn).
    bool CellEditable(int row, int column) const;
    /// Opens what the ellipsis button of the current cell offers; a choice with no entries says so.
    void dbgBauteilEditButtonClick(int column);
    /// Why the current row's cell of a column with a button offers nothing: the cell may not be
    /// chosen in this row, or (EmptyList) its choice has no entries.
    QString NoChoiceHere(int column, bool emptyList) const;
    /// The entries of the kind and adjacency lists of the current element.
    int InitBauteilTypList(QStringList& list) const;
    int InitAngrenzList(QStringList& list) const;
    /// Sizes the columns to their titles and values, so that the grid stays as narrow as its
    /// content; GrowOnly (during edits) grows only the number columns and keeps a wider column as it
    /// is (a width the user dragged).
    void FitColumns(bool growOnly = false);

    controls::TDBGridQD* dbgBauteil = nullptr;
    QAction* acAppendBauteil = nullptr;
    QAction* acInsertBauteil = nullptr;
    QAction* acDeleteBauteil = nullptr;
    QAction* acMoveUp = nullptr;
    QAction* acMoveDown = nullptr;
    QAction* acBauteilCopy = nullptr;
    QAction* acBauteilCut = nullptr;
    QAction* acBauteilPasteAppend = nullptr;
    QAction* acBauteilPasteNotAppend = nullptr;
    QLabel* lbSubTitle = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Before a command: the element rows follow the room the page shows (a pass over other rooms
    // may have moved them). False when the page shows no room, and when the rows had to be bound
    // again and the command works on the chosen row (that choice belonged to other rows) unless
    // rowFree.
    bool BindShownRoom(bool rowFree = false);
    bool OnElementTab() const;
    void NewElement(bool append);
    void DeleteElement();
    void CopyElement(bool cut);
    void PasteElement(bool append);
    void FocusChanged(QWidget* old, QWidget* now);
    // False, and the room dropped, when the project no longer holds the room the page shows.
    bool HoldsLiveRoom();
    // The project holds this very room: found among its rooms with the identity it had when shown
    // (a room made after the shown one went may take its place in memory).
    bool IsShownRoom(const calc::TModelVirRoom* room) const;

    calc::TModelVirRoom* FRoom = nullptr;
    environment::TGuid FRoomGuid;
    bool FInitialized = false;
    bool FCommandTaken = false;
    std::unique_ptr<controls::TSqlDataSetAdapter> FAdapter;
    controls::TDataSource* FSource = nullptr;
    QLabel* FHeader = nullptr;
    QList<QToolButton*> FButtons;
};

} // namespace views
