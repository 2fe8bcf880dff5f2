/*
 * Turns the radiators of one heating circuit into an editable grid and writes each edited cell
 * straight back into the model. ShowCircuit notes the circuit, its guid and its project, then
 * Refresh fills the grid; a changed cell goes to SetValue, which saves the radiator and its room
 * and refreshes again. The row number is the index into the parallel lists FRecords and
 * FRecordGuids, and the row just past their end is the empty one that makes a new record. Stored
 * pointers are checked against the project before they are followed, since the objects can
 * disappear while the grid still shows them.
 */
#include "vTable.h"

#include "ChoiceCell.h"
#include "StoredEdit.h"
#include "FieldHint.h"

#include "ViewTexts.h"

#include "Main.h"
#include "fraTreeView.h"

#include "CalcEnvironment.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"
#include "modVirRoomType.h"
#include "ValvePresetting.h"

#include "ADOHelper.h"
#include "KeptStatements.h"
#include "ToolsQN.h"
#include "FieldHint.h"
#include "logger.h"

#include <QApplication>
#include <QComboBox>
#include <algorithm>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

using calc::TModelVirRadiator;
using calc::TModelVirRoom;

namespace views_circuit {

namespace {

// Shown text only: Value displays it for an empty VentilHerstellerTyp, and SetValue turns it back
// into an empty string, so the word itself is not stored by this table.
const QString AutoValveType = QStringLiteral("auto");
const QString DefaultValveMaker = QStringLiteral("Heimeier");

// A fixed list as the cell editor. It shows the cell's entry (the connection's text carries its
// inch mark), or none in the new-entry row.
class TListDelegate : public controls::TListCellDelegate {
public:
    TListDelegate(QStringList items, QObject* parent) : controls::TListCellDelegate(parent), FItems(std::move(items)) {}

protected:
    void ShowValue(QComboBox* combo, const QModelIndex& index) const override
    {
        // Value shows a connection as 1/2 followed by a space and an inch mark; with the mark and
        // the blanks gone, 1/2 is found again in the list. An empty text has to be caught
        // separately, because an empty prefix would match the first entry.
        const QString text = index.data().toString().remove(QLatin1Char('"')).trimmed();
        combo->setCurrentIndex(text.isEmpty() ? -1 : combo->findText(text, Qt::MatchStartsWith));
    }
    void FillList(QComboBox* list, const QModelIndex&) const override { list->addItems(FItems); }

private:
    QStringList FItems;
};

QStringList ValveTypes()
{
    return calc::ValveTypesOf(DefaultValveMaker) << AutoValveType;
}

QStringList RoomTypeNames()
{
    QStringList names;
    // The two excluded keys are the ones for which SetValue uses fixed room values instead of the
    // type's own temperature.
    for (const auto& type : calc::RoomTypes())
        if (type->Verwenden && type->Key != calc::rtUserDefined && type->Key != 1032)
            names << type->DisplayName();
    return names;
}

} // namespace

TCircuitTable::TCircuitTable(mainwindow::TVireltoMainForm* form, QWidget* parent) : QWidget(parent), FForm(form)
{
    setObjectName(QStringLiteral("CircuitTable"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    cxVireltoGrid = new QTableWidget(this);
    cxVireltoGrid->setObjectName(QStringLiteral("cxVireltoGrid"));
    cxVireltoGrid->setColumnCount(colCount);
    cxVireltoGrid->setHorizontalHeaderLabels({QStringLiteral("Status"), QStringLiteral("Raum"), QStringLiteral("Raumtyp"),
                                              QStringLiteral("Normwärmeleistung\ndes Heizkörpers"),
                                              QStringLiteral("Entfernung\nzur Pumpe"), QStringLiteral("Anschlussgröße\nVentil"),
                                              QStringLiteral("Ventilhersteller"), QStringLiteral("Ventiltyp")});
    // One width per column in the order of the column enum. A new column needs an entry here and a
    // header label as well, as the loop reads colCount entries.
    const int widths[] = {50, 160, 124, 150, 90, 110, 109, 90};
    for (int c = 0; c < colCount; ++c)
        cxVireltoGrid->setColumnWidth(c, widths[c]);
    cxVireltoGrid->verticalHeader()->hide();
    cxVireltoGrid->setAlternatingRowColors(true);
    cxVireltoGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The view does not take ownership of a delegate, so the grid is passed as its parent. The
    // list contents are built once here and stay the same for the life of the table.
    cxVireltoGrid->setItemDelegateForColumn(colRoomType, new TListDelegate(RoomTypeNames(), cxVireltoGrid));
    cxVireltoGrid->setItemDelegateForColumn(colDistance, new TListDelegate({environment::TextOrFallback(5708, "nah"),
                                                                            environment::TextOrFallback(5709, "mittel"),
                                                                            environment::TextOrFallback(5710, "weit")},
                                                                           cxVireltoGrid));
    cxVireltoGrid->setItemDelegateForColumn(colConnection, new TListDelegate({QStringLiteral("3/8"), QStringLiteral("1/2"),
                                                                               QStringLiteral("3/4")},
                                                                              cxVireltoGrid));
    cxVireltoGrid->setItemDelegateForColumn(colValveType, new TListDelegate(ValveTypes(), cxVireltoGrid));
    cxVireltoGrid->installEventFilter(this);
    // The radiator's output refuses at the key what would leave no number or a negative one.
    environment::AcceptOnlyDecimalNumbersInCells(cxVireltoGrid, [](const QModelIndex& index) {
        return index.column() == colOutput ? environment::TCellNumber::NotNegative : environment::TCellNumber::None;
    });
    layout->addWidget(cxVireltoGrid);

    auto* navigator = new QWidget(this);
    navigator->setObjectName(QStringLiteral("Navigator"));
    auto* buttons = new QHBoxLayout(navigator);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    const struct {
        const char* Name;
        QStyle::StandardPixmap Icon;
        TNavigatorButton Button;
    } navigatorButtons[] = {{"NavFirst", QStyle::SP_MediaSkipBackward, nbFirst},
                            {"NavPriorPage", QStyle::SP_MediaSeekBackward, nbPriorPage},
                            {"NavPrior", QStyle::SP_ArrowLeft, nbPrior},
                            {"NavNext", QStyle::SP_ArrowRight, nbNext},
                            {"NavNextPage", QStyle::SP_MediaSeekForward, nbNextPage},
                            {"NavLast", QStyle::SP_MediaSkipForward, nbLast},
                            {"NavDelete", QStyle::SP_DialogDiscardButton, nbDelete}};
    for (const auto& b : navigatorButtons) {
        auto* button = new QToolButton(navigator);
        button->setObjectName(QString::fromLatin1(b.Name));
        button->setIcon(style()->standardIcon(b.Icon));
        button->setAutoRaise(true);
        buttons->addWidget(button);
        // The button kind is copied into the lambda because the array it comes from ends with the
        // constructor.
        connect(button, &QToolButton::clicked, this, [this, which = b.Button] { Navigate(which); });
    }
    buttons->addStretch(1);
    layout->addWidget(navigator);
    // cellChanged also fires when code changes an item's text, flags or icon. FFilling keeps the
    // writes of Refresh from coming back here as user input, which would save and refresh again
    // for every cell.
    connect(cxVireltoGrid, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (FFilling)
            return;
        QTableWidgetItem* item = cxVireltoGrid->item(row, column);
        SetValue(row, column, item ? item->text() : QString());
    });
}

// The identity is noted before the null check, so hiding the table with nullptr also forgets the
// previous circuit. The guid and project are copied now because they can't be read from the
// circuit once it is gone.
void TCircuitTable::ShowCircuit(calc::TModelVirCircuit* circuit)
{
    FCircuit = circuit;
    FCircuitGuid = circuit ? circuit->GetGuid() : environment::TGuid();
    FCircuitProject = circuit ? circuit->Project : nullptr;
    FProjectWasOpen = FCircuitProject && FCircuitProject == calc::CurrentProject();
    if (!circuit) {
        hide();
        return;
    }
    // PowerFactor is a percentage: 50 gives a factor of 0.5. Without a project, or with a value of
    // practically zero, the factor stays 0.
    FPowerFactor = 0.0;
    if (circuit->Project && std::fabs(double(circuit->Project->PowerFactor)) > 0.0001)
        FPowerFactor = circuit->Project->PowerFactor / 100.0;
    // Runs before Refresh because Value looks at the room's heat load and fills it in only where
    // it is still 0.
    circuit->DeriveLoadsFromRadiators();
    Refresh();
    show();
}

// More than a read: the output and valve maker columns can change the room or radiator in memory
// while the grid is being filled. Nothing is saved here; such a change reaches storage only with a
// later save of that object.
QString TCircuitTable::Value(TModelVirRadiator* r, int column)
{
    TModelVirRoom* room = r->Room;
    switch (column) {
    case colRoom: return room ? room->Name : QString();
    case colRoomType: {
        const calc::TVirRoomType* type = room ? calc::FindRoomTypeByKey(room->Raumart) : nullptr;
        return type ? type->DisplayName() : QString();
    }
    // A room without a heat load gets one from this radiator: an output of 1000 with a factor of
    // 0.5 gives 500. Once it is no longer 0, the room's further radiators leave it alone. The cell
    // shows the output rounded to a whole number, while the model keeps its fraction.
    case colOutput:
        if (room && room->NormHeizlast == 0.0)
            room->NormHeizlast = r->NormLeistung75_65_20 * FPowerFactor;
        return QString::number(qRound64(r->NormLeistung75_65_20));
    case colDistance: return r->GetPumpDistanceText();
    case colConnection: return r->Anschlussgroesse + QStringLiteral(" \" ");
    case colValveMaker:
        if (r->VentilHersteller != DefaultValveMaker)
            r->VentilHersteller = DefaultValveMaker; // the table offers this maker's valves only
        return DefaultValveMaker;
    case colValveType: return r->VentilHerstellerTyp.isEmpty() ? AutoValveType : r->VentilHerstellerTyp;
    default: return QString();
    }
}

// The guid must be the copy stored when the object was shown, not one read through the pointer,
// which may no longer point to a living object.
bool TCircuitTable::IsHeld(const calc::TModelVirCore* object, const environment::TGuid& guid) const
{
    return object && calc::ShownObjectHeld(FCircuitProject, FProjectWasOpen, object, guid);
}

// The const counterpart of KeepsShownCircuit: it reports a lost circuit as nullptr but leaves the
// members as they are.
calc::TModelVirCircuit* TCircuitTable::Circuit() const
{
    return IsHeld(FCircuit, FCircuitGuid) ? FCircuit : nullptr;
}

// Clears only the members; the grid keeps its old rows until the next Refresh. Methods that change
// the model call this first.
bool TCircuitTable::KeepsShownCircuit()
{
    if (FCircuit && !IsHeld(FCircuit, FCircuitGuid)) {
        FCircuit = nullptr;
        FRecords.clear();
        FRecordGuids.clear();
    }
    return FCircuit != nullptr;
}

// Gives nullptr for a negative row, for the new-entry row and for a radiator that is gone.
// SetValue and DeleteRow therefore compare the row with the size of FRecords first, to tell the
// new-entry row from a lost radiator.
TModelVirRadiator* TCircuitTable::Record(int record) const
{
    if (record < 0 || record >= int(FRecords.size()))
        return nullptr;
    TModelVirRadiator* r = FRecords[size_t(record)];
    return IsHeld(r, FRecordGuids[size_t(record)]) ? r : nullptr;
}

void TCircuitTable::Refresh()
{
    FFilling = true;
    FRecords.clear();
    FRecordGuids.clear();
    // When the circuit is gone, the lists stay empty and the grid shrinks to the single empty row.
    if (KeepsShownCircuit())
        for (TModelVirRadiator* r = FCircuit->FirstRadiator(); r; r = FCircuit->NextRadiator(r)) {
            FRecords.push_back(r);
            FRecordGuids.push_back(r->GetGuid());
        }
    // The rows are written into the cells the grid has: a typed cell's edit ends here, and the grid
    // that asked its editor for the value closes that editor afterwards, which it cannot do once its
    // cells were cleared and made again.
    const Qt::ItemFlags editable = QTableWidgetItem().flags();
    // The extra row is the new-entry row: three radiators give four rows, and row 3 is empty.
    cxVireltoGrid->setRowCount(int(FRecords.size()) + 1);
    for (int row = 0; row <= int(FRecords.size()); ++row) {
        TModelVirRadiator* r = row < int(FRecords.size()) ? FRecords[size_t(row)] : nullptr;
        for (int c = 0; c < colCount; ++c) {
            if (!cxVireltoGrid->item(row, c))
                cxVireltoGrid->setItem(row, c, new QTableWidgetItem);
            QTableWidgetItem* item = cxVireltoGrid->item(row, c);
            item->setText(r ? Value(r, c) : QString());
            // The status is calculated and the maker is fixed, so these two columns lose the
            // editable flag. OpenCurrentCell relies on that flag to choose between an editor and a
            // hint.
            item->setFlags(c == colStatus || c == colValveMaker ? editable & ~Qt::ItemIsEditable : editable);
            if (c == colOutput || c == colConnection)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            int index = -1;
            if (c == colStatus && r)
                index = mainwindow::StateImageIndex(r->Check());
            // Data and icon are reset even without a state, because cells are reused: a row that
            // showed a radiator may now be the new-entry row and must not keep the old icon.
            item->setData(Qt::UserRole, index >= 0 ? QVariant(index) : QVariant());
            item->setIcon(FForm && index >= 0 && index < FForm->Images().StateImages.size()
                              ? QIcon(FForm->Images().StateImages[index])
                              : QIcon());
        }
    }
    FFilling = false;
}

// Needs a live circuit with a project, which SetValue checks through KeepsShownCircuit before
// calling. A refused write and an exception both end as nullptr, and the caller then just
// refreshes.
TModelVirRadiator* TCircuitTable::NewRecord()
{
    try {
        // The room and its radiator, or neither.
        calc::TCreatedObjects made(*FCircuit->Project);
        TModelVirRadiator* radiator = nullptr;
        const bool written = calc::WriteOrDiscard(*FCircuit->Project, made, [&] {
            auto* room = FCircuit->Project->NewOwned<TModelVirRoom>();
            room->AddToCircuit(FCircuit);
            room->ManuelleEingabeHL = true;
            room->GrundFlaeche = 20.0;
            // A height the room already has is kept. With the fallback of 2.5, the floor area of
            // 20 gives a volume of 50.
            if (room->RaumHoehe <= 0.0)
                room->RaumHoehe = 2.5;
            room->Volumen = room->GrundFlaeche * room->RaumHoehe;
            if (!room->Insert())
                return false;
            radiator = FCircuit->Project->NewOwned<TModelVirRadiator>();
            radiator->AddToRoom(room);
            // The radiator before the new one in the circuit serves as its template, so rows typed
            // one after another start with the same data. The new one must be in its room first,
            // since the search starts from it. Only a radiator with none before it gets the fixed
            // defaults.
            if (TModelVirRadiator* previous = FCircuit->PreviousRadiator(radiator)) {
                radiator->AssignRadiator(*previous);
            } else {
                radiator->Exponent = 1.3;
                radiator->RadiatorType = calc::rtOther;
                radiator->Name = environment::TextOrFallback(5801, "Sonderbauform");
            }
            if (!radiator->Insert())
                return false;
            radiator->SaveChildren();
            return true;
        });
        return written ? radiator : nullptr;
    } catch (const std::exception& e) {
        environment::Log().Write(4, environment::lkError,
                                 QStringLiteral("Tabellarische Erfassung: NewRecord ") + QString::fromUtf8(e.what()));
        return nullptr;
    }
}

// Takes one typed cell through checking, changing the model, saving and redrawing. Every early
// exit after a user's entry on a valid row calls Refresh, so that the grid drops text the model
// did not accept.
void TCircuitTable::SetValue(int record, int column, const QString& value)
{
    if (!KeepsShownCircuit()) {
        Refresh(); // the typed cell shows nothing the file does not hold
        return;
    }
    if (record < 0)
        return;
    // Refused before a new row is made for it; the cell shows the stored value again.
    std::optional<double> output;
    // Only the output column fills this optional. Returning here when it is empty is what lets the
    // colOutput case below dereference it without another check.
    if (column == colOutput && !(output = TypedCellAmount(value))) {
        Refresh();
        return;
    }
    // A row at or past the end of FRecords makes a new room and radiator, and the typed value is
    // then applied to them like an edit of an existing row.
    TModelVirRadiator* r = record < int(FRecords.size()) ? Record(record) : NewRecord();
    if (!r) {
        Refresh(); // no new row, or the row's radiator is gone: the rows show what the circuit holds
        return;
    }
    TModelVirRoom* room = r->Room;
    switch (column) {
    case colRoom:
        if (room)
            room->Name = value;
        break;
    case colRoomType:
        // A name that matches no room type leaves the room unchanged. For the two special keys the
        // temperature is set to 20 and the air tightness value to 0.5; other types bring their own
        // temperature and leave the air tightness value alone.
        if (const calc::TVirRoomType* type = calc::FindRoomTypeByName(value); type && room) {
            room->Raumart = type->Key;
            if (type->Key == calc::rtUserDefined || type->Key == 1032) {
                room->NormInnenTemperatur = 20;
                room->LuftdurchlaessigkeitswertN50 = 0.5;
            } else {
                room->NormInnenTemperatur = type->NormInnenTemp;
            }
        }
        break;
    case colOutput:
        r->NormLeistung75_65_20 = *output;
        // The loads depend on the radiator outputs, so they are derived again after the new output
        // is in place and before anything is saved.
        FCircuit->DeriveLoadsFromRadiators();
        break;
    case colDistance: r->PumpDistance = TModelVirRadiator::PumpDistanceFromName(value); break;
    // Undoes the display form: the first trim removes the outer blanks, then the inch mark goes,
    // and the second trim removes the blank that stood before it.
    case colConnection: r->Anschlussgroesse = value.trimmed().remove(QLatin1Char('"')).trimmed(); break;
    case colValveType: r->VentilHerstellerTyp = value == AutoValveType ? QString() : value; break;
    default: break;
    }
    // A refused write (the user is told) takes the row back to what the file holds; the refresh
    // below shows it.
    if (!calc::SaveOrRestore(*r, true)) {
        if (room)
            calc::RestoreStored(*room);
    } else if (room && !calc::SaveOrRestore(*room, true)) {
        environment::Log().Write(4, environment::lkError, QStringLiteral("Tabellarische Erfassung: Raum nicht gespeichert"));
    }
    // The tree may be absent. It is told after saving or restoring, so the state it rechecks is
    // the one that was kept.
    if (calc::ICalcTreeSync* tree = calc::CalcTreeSync())
        tree->RecheckState(room);
    Refresh();
    // Typing in row 3 of a circuit with three radiators leaves five rows, and the cursor stays on
    // row 3. The limit matters when the refresh leaves fewer rows than before.
    cxVireltoGrid->setCurrentCell(std::min(record, cxVireltoGrid->rowCount() - 1), column);
}

void TCircuitTable::DeleteRow(int record)
{
    if (!KeepsShownCircuit() || record < 0 || record >= int(FRecords.size()))
        return;
    TModelVirRadiator* r = Record(record);
    if (!r) {
        Refresh();
        return;
    }
    // Read before the deletion, because the radiator must not be touched afterwards. The room's
    // radiators are counted only after the deletion, so a room whose last radiator went is deleted
    // too.
    TModelVirRoom* room = r->Room;
    try {
        r->Delete();
        if (room && room->Radiators().Count() == 0)
            room->Delete();
    } catch (const std::exception& e) {
        environment::Log().Write(4, environment::lkError,
                                 QStringLiteral("Tabellarische Erfassung: BeforeDelete ") + QString::fromUtf8(e.what()));
    }
    Refresh();
}

void TCircuitTable::Navigate(TNavigatorButton button)
{
    const int records = int(FRecords.size());
    if (records == 0)
        return;
    // No current row counts as the first radiator and the new-entry row as the last one, so
    // movement starts from a real record.
    const int current = std::clamp(cxVireltoGrid->currentRow(), 0, records - 1);
    // Deletion takes the grid's own row instead of the limited one. On the new-entry row, or with
    // no current row, DeleteRow then does nothing instead of removing a neighbouring radiator.
    if (button == nbDelete) {
        // The navigator deletes without asking, as the grid's Ctrl+Del does.
        DeleteRow(cxVireltoGrid->currentRow());
        return;
    }
    const int rowHeight = std::max(1, cxVireltoGrid->verticalHeader()->defaultSectionSize());
    // A page is the number of default-height rows that fit into the view: a height of 300 with
    // rows of 30 moves by 10. The lower limit of 1 keeps the page buttons working in a very small
    // view.
    const int page = std::max(1, cxVireltoGrid->viewport()->height() / rowHeight);
    int target = current;
    switch (button) {
    case nbFirst: target = 0; break;
    case nbPriorPage: target = current - page; break;
    case nbPrior: target = current - 1; break;
    case nbNext: target = current + 1; break;
    case nbNextPage: target = current + page; break;
    case nbLast: target = records - 1; break;
    case nbDelete: break;
    }
    // The target is limited to the radiators, so the navigator does not step into the new-entry
    // row. The column is at least colRoom, which keeps the cursor off the read-only status column.
    cxVireltoGrid->setCurrentCell(std::clamp(target, 0, records - 1), std::max(cxVireltoGrid->currentColumn(), int(colRoom)));
}

bool TCircuitTable::eventFilter(QObject* watched, QEvent* event)
{
    // Keys reach the grid itself only while no cell editor is open.
    if (watched == cxVireltoGrid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() & Qt::ControlModifier) {
            DeleteRow(cxVireltoGrid->currentRow());
            return true;
        }
        // F4 and Alt+Down open a cell's list (or its editor), as a list box does; so does Enter in a
        // list cell, where it would otherwise do nothing. A cell the table does not let change says why.
        const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
        const int column = cxVireltoGrid->currentColumn();
        const bool listCell = column == colRoomType || column == colDistance || column == colConnection || column == colValveType;
        // Enter on the number pad carries the keypad modifier, which is ignored here so that both
        // Enter keys act alike. Returning true keeps the grid from handling the key a second time.
        if ((key->key() == Qt::Key_F4 && plain) || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier)) ||
            ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && plain && listCell)) {
            OpenCurrentCell();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TCircuitTable::OpenCurrentCell()
{
    QTableWidgetItem* item = cxVireltoGrid->currentItem();
    if (!item)
        return;
    if (item->flags() & Qt::ItemIsEditable) {
        cxVireltoGrid->editItem(item);
        // The editor just opened is found through the keyboard focus, and the ancestor check makes
        // sure it belongs to this grid. A plain text editor is no combo box and simply stays open.
        if (auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget()); list && cxVireltoGrid->isAncestorOf(list))
            list->showPopup();
        return;
    }
    const QString caption = cxVireltoGrid->horizontalHeaderItem(item->column())->text().simplified();
    // Status and valve maker are the only columns without the editable flag, so two reasons are
    // enough. Another read-only column would need its own text here.
    const QString why = item->column() == colValveMaker ? QStringLiteral("die Tabelle bietet die Ventile dieses Herstellers an")
                                                        : QStringLiteral("der Zustand wird berechnet");
    QApplication::beep();
    environment::ShowFieldHint(cxVireltoGrid, QStringLiteral("„%1“ ist hier nicht möglich: %2.").arg(caption, why));
}

// The pointer is only compared, not followed, so a radiator that is gone does no harm. If it isn't
// found, the new-entry row is chosen, or no cell at all when the circuit has no radiators.
void TCircuitTable::FocusRadiator(const TModelVirRadiator* radiator)
{
    int row = FRecords.empty() ? -1 : int(FRecords.size());
    for (size_t i = 0; i < FRecords.size(); ++i)
        if (FRecords[i] == radiator) {
            row = int(i);
            break;
        }
    cxVireltoGrid->setCurrentCell(row, colRoom);
}

void TCircuitTable::FocusRoom(const TModelVirRoom* room)
{
    int row = FRecords.empty() ? -1 : int(FRecords.size());
    // Here each radiator's room has to be read, so the rows go through Record, which skips
    // radiators that are gone. A room with several radiators gets the first of its rows.
    for (size_t i = 0; i < FRecords.size(); ++i)
        if (const TModelVirRadiator* r = Record(int(i)); r && r->Room == room) {
            row = int(i);
            break;
        }
    cxVireltoGrid->setCurrentCell(row, colRoom);
}

TCircuitTablePage::TCircuitTablePage(mainwindow::TVireltoMainForm* form)
    : TFramePage<TCircuitTable>(std::make_unique<TCircuitTable>(form))
{
}

// The circuit comes either from the tree's table item or directly as the object. It has to be
// shown before a row is focused, because the focus methods search the rows that ShowCircuit has
// just filled.
void TCircuitTablePage::ShowObject(const mainwindow::TNodeObject& object, calc::TModelVirCore* parent)
{
    if (!FFrame)
        return;
    if (auto* table = object.As<mainwindow::TTreeItemRadiatorTable>())
        FFrame->ShowCircuit(table->Circuit);
    else
        FFrame->ShowCircuit(object.As<calc::TModelVirCircuit>());
    // A circuit shown for one of its rooms or radiators (a result link) focuses that row.
    if (auto* room = dynamic_cast<calc::TModelVirRoom*>(parent)) {
        FFrame->FocusRoom(room);
        FFrame->cxVireltoGrid->setFocus();
    } else if (auto* radiator = dynamic_cast<calc::TModelVirRadiator*>(parent)) {
        FFrame->FocusRadiator(radiator);
        FFrame->cxVireltoGrid->setFocus();
    }
}

} // namespace views_circuit

#include "moc_vTable.cpp"
