/*
 * Proposes a replacement convector for each radiator of a building and shows the choice between
 * new radiator and convector as a table. ProposeConvectors hangs a changed copy on a radiator's
 * PreRenovationRadiator, and the table reads names and output from it. The check boxes only switch
 * KeepRadiator in memory; ApplyConvectors later copies the proposals into the radiators and saves
 * them. Proposals must therefore be made before the table can offer anything. Rows are found anew
 * by position at each access, behind a check that the project still holds the building.
 */
#include "RaumTabelle.h"

#include "RadiatorBaseData.h"
#include "RenovationRules.h"
#include "StoredEdit.h"

#include "logger.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include <QBrush>
#include <QColor>

#include <cmath>

namespace renovation {

namespace {

int RadiatorsOf(const calc::TModelVirCircuit& circuit)
{
    int n = 0;
    for (calc::TModelVirRadiator* r = circuit.FirstRadiator(); r; r = circuit.NextRadiator(r))
        ++n;
    return n;
}

// Must count in the same way as RadiatorAt walks, circuit by circuit, because row numbers run
// through all circuits. No building gives 0 rows.
int RadiatorRows(const calc::TModelVirBuilding* building)
{
    int n = 0;
    if (building)
        for (calc::TModelVirCore* c : building->Circuits())
            n += RadiatorsOf(*static_cast<calc::TModelVirCircuit*>(c));
    return n;
}

// The long captions take two lines, so that the columns are as wide as their values and the table
// fits beside the assistant's note at 1024 x 768 without scrolling.
const char* const Captions[] = {"RaumNr",        "Bezeichnung",   "Geschoss",   "Ist-Zustand",
                                "Neu\nwählen",   "Zustand\nNeu",  "AUK\nwählen", "Zustand mit AUK\n(Option)",
                                "Leistung\n[W]"};

} // namespace

// One flag for the whole program, shared by all tables. It is handed out by reference so that
// callers can also reset it; the code here only sets it.
bool& ConvectorsApplied()
{
    static bool applied = false;
    return applied;
}

// Each run makes new copies and points the radiators at them. Earlier proposals are no longer
// reachable from the radiator but stay in the project's lists until the project is freed.
void ProposeConvectors(calc::TModelVirBuilding& building)
{
    for (calc::TModelVirCore* item : building.Circuits()) {
        auto* circuit = static_cast<calc::TModelVirCircuit*>(item);
        for (calc::TModelVirRadiator* r = circuit->FirstRadiator(); r; r = circuit->NextRadiator(r)) {
            // The copy joins the project's lists, which free it with the project; it is never saved.
            calc::TModelVirRadiator* p = calc::TModelVirRadiator::CreateCopy(*r);
            p->Room = r->Room;
            // A proposal carries no proposal of its own, even when the radiator copied already had
            // one from an earlier run.
            p->PreRenovationRadiator = nullptr;
            r->PreRenovationRadiator = p;
            // The room's load is split evenly: a load of 2400 with three radiators gives 800 each,
            // whatever their sizes. A radiator without a room counts with load 0.
            double load = r->Room ? r->Room->NormHeizlast : 0.0;
            const int shares = r->Room ? r->Room->Radiators().Count() : 1;
            if (shares > 1)
                load /= shares;
            // Without a fitting convector the copy keeps the radiator's type, by which
            // ApplyConvectors recognises that there is nothing to put in.
            if (const std::optional<TConvector> c = ConvectorForLoad(load)) {
                p->RadiatorType = calc::rtAUK;
                p->PlattenArt = c->Name;
                p->NormLeistung75_65_20 = c->Output;
                p->Hoehe = ConvectorHeight;
                p->Breite = c->Length;
                p->Tiefe = ConvectorDepth;
                p->Gliedanzahl = 1;
                p->Exponent = 1.0;
                p->VentilHersteller = QString::fromLatin1(ConvectorValveMaker);
            }
            // The name has to follow the new fields, because CellText tells a real proposal from a
            // mere copy by comparing names.
            p->UpdateDisplayName();
        }
    }
}

// The GUIDs are read here, while the buildings surely exist; later only RadiatorAt's check against
// them decides whether the pointers may be used. The row count is not updated afterwards, so a
// variant with more or fewer radiators needs a new table.
TRaumTabelleDataSource::TRaumTabelleDataSource(calc::TModelVirBuilding* variant, calc::TModelVirBuilding* original,
                                               QObject* parent)
    : QAbstractTableModel(parent), FVariant(variant), FOriginal(original),
      FVariantGuid(variant ? variant->GetGuid() : environment::TGuid()),
      FOriginalGuid(original ? original->GetGuid() : environment::TGuid()), FRowCount(RadiatorRows(variant))
{
}

calc::TModelVirRadiator* TRaumTabelleDataSource::RadiatorAt(calc::TModelVirBuilding* building,
                                                            const environment::TGuid& guid, int row)
{
    // The other assistant's table may still paint while a variant it shows is made afresh: a
    // building the project no longer holds is never read, nor one made later in its memory.
    if (!building || row < 0 || !calc::CurrentProjectHolds(building, guid))
        return nullptr;
    // Turns the running row into a circuit and an index in it. With circuits of 3 and 4 radiators,
    // row 5 is not below 3, becomes 2, and is the third radiator of the second circuit.
    for (calc::TModelVirCore* item : building->Circuits()) {
        auto* circuit = static_cast<calc::TModelVirCircuit*>(item);
        const int n = RadiatorsOf(*circuit);
        if (row < n)
            return circuit->RadiatorByIndex(row);
        row -= n;
    }
    // Reached when the building now has fewer radiators than the row asks for; callers treat it as
    // an empty row.
    return nullptr;
}

calc::TModelVirRadiator* TRaumTabelleDataSource::VariantRadiator(int row) const
{
    return RadiatorAt(FVariant, FVariantGuid, row);
}

// The two buildings are paired by position alone, so both must hold their radiators in the same
// order. Without an original the variant's radiator stands for its own earlier state, which leaves
// the column for the new one empty.
calc::TModelVirRadiator* TRaumTabelleDataSource::OriginalRadiator(int row) const
{
    return FOriginal ? RadiatorAt(FOriginal, FOriginalGuid, row) : VariantRadiator(row);
}

int TRaumTabelleDataSource::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FRowCount;
}

int TRaumTabelleDataSource::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TRaumTabelleDataSource::CellText(int row, int column) const
{
    calc::TModelVirRadiator* v = VariantRadiator(row);
    if (!v)
        return {};
    calc::TModelVirRadiator* o = OriginalRadiator(row);
    calc::TModelVirRadiator* a = v->PreRenovationRadiator;
    const QString ist = o ? o->Name : QString();
    // Empty unless there is a proposal with a name other than the radiator's. This one text
    // decides whether the row can be ticked, shows an output and has a convector at all; once both
    // names agree, the row offers nothing more.
    const QString auk = a && a->Name != v->Name ? a->Name : QString();
    switch (column) {
    case ColRaumNr:
        // The number is the room's place in its circuit's list, counted from 1, so it starts again
        // with each circuit.
        if (v->Room && v->Room->Circuit)
            return QString::number(v->Room->Circuit->Rooms().IndexOf(v->Room) + 1);
        return {};
    case ColBez: return v->Room ? v->Room->Name : QString();
    case ColGeschoss: return v->Room ? v->Room->Geschoss : QString();
    case ColIst: return ist;
    // With a convector to choose, exactly one of the two check columns is "1"; without one both
    // are "0".
    case ColNeuCheck: return v->KeepRadiator && !auk.isEmpty() ? QStringLiteral("1") : QStringLiteral("0");
    case ColNeu: return v->Name != ist ? v->Name : QString();
    case ColAukCheck: return !v->KeepRadiator && !auk.isEmpty() ? QStringLiteral("1") : QStringLiteral("0");
    case ColAuk: return auk;
    // A text in auk implies that a is not null. Halves round away from zero: 812.5 shows as 813.
    case ColLeistung: return auk.isEmpty() ? QString() : QString::number(std::lround(a->NormLeistung75_65_20));
    default: return {};
    }
}

QString TRaumTabelleDataSource::Text(int row, int column) const
{
    // Qt calls this while painting, and exceptions must not pass through its event handling; a
    // failing cell is logged and stays empty.
    try {
        return CellText(row, column);
    } catch (const std::exception& e) {
        environment::Log().Write(2, environment::lkError,
                                 QStringLiteral("vBauteileTabelle, TBauteileTabelleDataSource.GetValue: ") +
                                     QString::fromUtf8(e.what()));
        return {};
    }
}

QVariant TRaumTabelleDataSource::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int c = index.column();
    const bool check = c == ColNeuCheck || c == ColAukCheck;
    // Check columns answer with a state only; their "1" or "0" must not appear as text beside the
    // box.
    if (role == Qt::CheckStateRole && check)
        return Text(index.row(), c) == QStringLiteral("1") ? Qt::Checked : Qt::Unchecked;
    if ((role == Qt::DisplayRole || role == Qt::ToolTipRole) && !check)
        return Text(index.row(), c); // a name the column elides is read whole in the tooltip
    if (role == Qt::ForegroundRole) {
        if (c == ColNeu && !Text(index.row(), ColNeu).isEmpty())
            return QBrush(QColor(Qt::blue));
        if (c == ColAuk && !Text(index.row(), ColAuk).isEmpty() && Text(index.row(), ColAuk) != Text(index.row(), ColNeu))
            return QBrush(QColor(0, 128, 0));
    }
    if (role == Qt::BackgroundRole)
        return QBrush(Qt::white);
    return {};
}

bool TRaumTabelleDataSource::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    calc::TModelVirRadiator* v = VariantRadiator(index.row());
    if (!v)
        return false;
    // The two boxes work as a pair on one flag: clearing one ticks the other. Nothing is saved
    // here.
    const bool on = value.toInt() == Qt::Checked;
    if (index.column() == ColNeuCheck)
        v->KeepRadiator = on;
    else if (index.column() == ColAukCheck)
        v->KeepRadiator = !on;
    else
        return false;
    // One click changes both boxes, so the range from one check column to the other is announced.
    emit dataChanged(this->index(index.row(), ColNeuCheck), this->index(index.row(), ColAukCheck));
    return true;
}

Qt::ItemFlags TRaumTabelleDataSource::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A row without a convector offers nothing to choose.
    if ((index.column() == ColNeuCheck || index.column() == ColAukCheck) && !Text(index.row(), ColAuk).isEmpty())
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TRaumTabelleDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Captions is indexed by column and needs one entry per TColumn value, in the same order.
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < ColumnCount)
        return QString::fromUtf8(Captions[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void TRaumTabelleDataSource::ApplyConvectors(bool all)
{
    bool refused = false;
    if (FVariant) {
        for (int row = 0; row < FRowCount; ++row) {
            calc::TModelVirRadiator* v = VariantRadiator(row);
            calc::TModelVirRadiator* p = v ? v->PreRenovationRadiator : nullptr;
            if (!p || (!all && v->KeepRadiator))
                continue;
            // Above the largest convector the proposal is only a copy of the radiator: there is
            // nothing to put in, and the radiator keeps its own valve and mark.
            if (p->RadiatorType != calc::rtAUK)
                continue;
            v->PlattenArt = p->PlattenArt;
            v->RadiatorType = p->RadiatorType;
            v->Hoehe = p->Hoehe;
            v->Breite = p->Breite;
            v->NormLeistung75_65_20 = p->NormLeistung75_65_20;
            v->Leistung = p->Leistung;
            v->Exponent = p->Exponent;
            // Mark, valve and name are set before the save, so that they are stored with the
            // convector's data.
            v->Saniert = true;
            v->VentilHersteller = QString::fromLatin1(ConvectorValveMaker);
            v->UpdateDisplayName();
            // Refused (the user was told): the radiator holds what the file holds, and the rest stays.
            if (!calc::SaveOrRestore(*v, true)) {
                // Rows saved before the refusal keep their convectors; later rows are not tried.
                refused = true;
                break;
            }
            // Set after each successful save, so that it holds even if a later row is refused.
            ConvectorsApplied() = true;
        }
    }
    // A run without a refusal counts as applied even when no row had a convector to take.
    if (!refused)
        ConvectorsApplied() = true;
    DataChanged();
}

void TRaumTabelleDataSource::DataChanged()
{
    // Without rows there is no valid last index to announce.
    if (FRowCount > 0)
        emit dataChanged(index(0, 0), index(FRowCount - 1, ColumnCount - 1));
}

} // namespace renovation

#include "moc_RaumTabelle.cpp"
