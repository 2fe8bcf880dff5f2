/*
 * Runs the element list of one room: an editable set of Bauteil rows, rules that check typed
 * cells, and commands that add, move, copy, paste and delete elements. A typed cell goes through
 * CellEdit into TBauteil; the post recalculates the element and stores the room's heat load.
 * Commands wrap this in a TElementTransaction, which restores rows, room figures and cursor when a
 * step fails. TEventsOff stops the scroll and cell handlers from answering the module's own
 * changes. Work over many rooms rebinds the same row set, so BeginRoomPass and EndRoomPass bracket
 * it and bring back the room shown before.
 */
#include "modVirBauteil.h"
#include "StoredEdit.h"

#include "CalcSql.h"
#include "modBuilding.h"
#include "modVirBauteilKatType.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRoom.h"
#include "ProjectXml.h"

#include "ADOHelper.h"
#include "KVRXmlUtils.h"
#include "Numbers.h"
#include "ToolsQN.h"
#include "logger.h"

#include <QDomDocument>
#include <QDomNodeList>
#include <QLocale>
#include <QSqlError>

#include <algorithm>
#include <utility>

using environment::SafeVarToBool;
using environment::SafeVarToFloat;
using environment::SafeVarToInt;
using environment::StrToIntDash;

namespace calc {

namespace {
// Set by CreateDataModTabellen and emptied by FreeDataModTabellen; outside that span dmTabellen
// answers nullptr.
std::unique_ptr<TdmTabellen> gModule;
inline constexpr int txtNoKind = 5631;
inline constexpr int txtNoRoomType = 5632;
inline constexpr int txtNoAdjacency = 5633;
inline constexpr int txtNoArea = 5634;
inline constexpr int txtNoUValue = 5635;
inline constexpr int txtColdNeighbour = 5936;
inline constexpr int txtColdNeighbourHint = 5937;
inline constexpr int txtMayNotFollow = 6162;
inline constexpr int txtMayNotPrecede = 6163;
inline constexpr int txtNothingToCopy = 6219;
inline constexpr int txtNegativeValue = 9851;
inline constexpr int txtOrientationRange = 9852;
inline constexpr int txtNoCatalogueEntry = 9853;
const QString InfoCaption = QStringLiteral("Virelto");

// A number typed or pasted into a cell. A group separator is told as such; any other text that is no
// number is refused as well: read as 0 it would clear the value, and a U-value the catalogue mark.
double CellNumber(const QString& text)
{
    if (const std::optional<double> value = environment::TypedNumber(text))
        return *value;
    throw environment::EConvertError(environment::NoNumberMessage(text));
}

// The number in front of "=" of a proposal line; 0 when it is none.
int ProposalId(const QString& line)
{
    bool ok = false;
    // A line that starts with "17=" gives 17. Without "=" section() returns the whole text, so a
    // bare "17" gives 17 too.
    const int id = line.section(QLatin1Char('='), 0, 0).trimmed().toInt(&ok);
    return ok ? id : 0;
}

TModelVirRoom* FindRoom(int gebaeudeNr, int raumNr)
{
    TModelVirProject* project = CurrentProject();
    if (!project)
        return nullptr;
    // Both numbers have to match. A null answer is an expected case: DeleteBauteilByLfdNr then
    // still corrects the rows but has no room object whose heat load it could store.
    for (TModelVirCore* o : project->Rooms) {
        auto* room = static_cast<TModelVirRoom*>(o);
        if (room->Number == raumNr && room->BuildingNumber() == gebaeudeNr)
            return room;
    }
    return nullptr;
}

// The room's transmission loss from its rows and, unless entered by hand, its heat load; saved
// when either changed. A room whose elements lose nothing still stores its ventilation loss.
void StoreRoomHeatLoad(TModelVirRoom& room, bool markBuilding)
{
    const double before = room.TransmissionsWaermeverlust;
    bool changed = environment::FloatsDiffer(room.CalcTransmissionLoss(), before);
    // A heat load entered by hand is not overwritten, but a changed transmission loss still gets
    // the room saved.
    if (!room.ManuelleEingabeHL) {
        const double heatLoad = room.CalcHeatLoad();
        // Both figures are compared, because either may differ by itself: with 800 calculated,
        // NormHeizlast 800 and NettoHeizlast 750, the room is written with 800 in both.
        if (environment::FloatsDiffer(heatLoad, room.NormHeizlast) || environment::FloatsDiffer(heatLoad, room.NettoHeizlast)) {
            room.NormHeizlast = heatLoad;
            room.NettoHeizlast = heatLoad;
            changed = true;
        }
    }
    // A row that was not written is told where it failed, and the room holds its row again; inside
    // an element command the transaction sees the failed write and takes the whole command back.
    if (changed)
        SaveOrRestore(room, markBuilding);
}

// Deduction area, net area and loss of every ordinary element of a room from the rows that
// are its deductions now.
void RefreshRoomAreas(const QSqlDatabase& db, const TModelVirRoom* room, int gebaeudeNr, int geschossNr, int raumNr)
{
    QSqlQuery q = ExecSql(db, QStringLiteral("select BauteilNr from Bauteil where GebaeudeNr = :Geb and GeschossNr = :Gesch "
                                             "and RaumNr = :Raum and coalesce(IstAbzugsflaeche, 0) = 0"),
                          {{"Geb", gebaeudeNr}, {"Gesch", geschossNr}, {"Raum", raumNr}});
    // The numbers are collected and the query is finished before the first update, so that no read
    // of Bauteil is open while its rows are written. A null IstAbzugsflaeche counts as an ordinary
    // element through the coalesce.
    std::vector<int> numbers;
    while (q.next())
        numbers.push_back(SafeVarToInt(q.value(0)));
    q.finish();
    for (int nr : numbers)
        AbzugsflaecheAktualisieren(db, room, gebaeudeNr, geschossNr, raumNr, nr);
}

} // namespace

TdmTabellen* dmTabellen()
{
    return gModule.get();
}

void CreateDataModTabellen()
{
    gModule = std::make_unique<TdmTabellen>();
    SetElementDataBinding(gModule.get());
}

void FreeDataModTabellen()
{
    // The binding is taken away before the module is destroyed, so that ElementDataBinding cannot
    // lead to a dead object. A different binding set in the meantime is left in place.
    if (ElementDataBinding() == gModule.get())
        SetElementDataBinding(nullptr);
    gModule.reset();
}

int StoredElementCount(const QSqlDatabase& db, int buildingNumber, int roomNumber)
{
    return SafeVarToInt(ScalarSql(db, QStringLiteral("select count(*) from Bauteil where GebaeudeNr = :Geb and RaumNr = :Raum"),
                                  {{"Geb", buildingNumber}, {"Raum", roomNumber}}));
}

double LambdaFromText(const QString& text)
{
    // "WLG035" leaves "035" behind the prefix, read as 35, and gives 0.035. The prefix is compared
    // with its case: "wlg035" goes on to CellNumber and is refused there as no number.
    if (text.left(3).trimmed() == QLatin1String("WLG")) {
        const std::optional<double> group = environment::TypedNumber(text.mid(3));
        // The empty rest is tested by itself, so a bare "WLG" is refused whatever TypedNumber
        // makes of an empty text.
        if (!group || text.mid(3).trimmed().isEmpty())
            throw environment::EConvertError(QStringLiteral("'%1' ist keine gültige Wärmeleitgruppe").arg(text));
        return *group / 1000.0;
    }
    return CellNumber(text);
}

// --- transaction of a command -------------------------------------------------------------------

TElementTransaction::TElementTransaction(TdmTabellen& module)
    : FModule(module), FWrite(module.Connection()), FOwn(FWrite.Started()), FErrors(ElementErrorCount()),
      FBoxes(ElementErrorBoxCount()), FLfdNr(module.Bauteil().LfdNr), FRoom(module.Bauteil().Room())
{
    // These figures live in the room object, where a database rollback cannot reach them, so they
    // are remembered here for Rollback. FOwn is false when another write is already running, as
    // when PasteBauteil calls DeleteBauteilByLfdNr; such an inner transaction neither commits nor
    // rolls back and leaves both to the outer one.
    if (FRoom) {
        FTransmission = FRoom->TransmissionsWaermeverlust;
        FHeatLoad = FRoom->NormHeizlast;
        FNetHeatLoad = FRoom->NettoHeizlast;
    }
}

TElementTransaction::~TElementTransaction()
{
    // Covers every way out without Commit: an early return as well as an exception passing through
    // the command.
    if (!FDone) {
        FDone = true;
        Rollback();
    }
}

bool TElementTransaction::Commit()
{
    if (FDone)
        return false;
    // Set before any work, so that the destructor does not roll back a second time whatever
    // happens below.
    FDone = true;
    if (StepFailed()) {
        Rollback();
        return false;
    }
    // An inner transaction skips this and answers true although nothing is final yet: the outer
    // Commit can still take its changes back.
    if (FOwn && !FWrite.Finish()) {
        CalcLog(2, environment::lkError,
                QStringLiteral("Bauteile: Transaktion konnte nicht abgeschlossen werden: ") + FWrite.FailureText());
        Rollback();
        return false;
    }
    return true;
}

void TElementTransaction::Rollback()
{
    // The room figures and the cursor are left alone too; the owner of the write restores them.
    if (!FOwn)
        return;
    // SQLite ended the transaction under the command (a full disk): no statement failed on its own,
    // so nothing has told the user yet.
    if (FWrite.Failed() && ElementErrorBoxCount() == FBoxes)
        ShowElementError(QStringLiteral(" Bauteile"), environment::EDatabaseError(FWrite.FailureText()));
    FWrite.Fail(QStringLiteral("zurückgenommen"));
    FWrite.Finish(); // rolls back (a second call after a failed commit changes nothing)
    CalcLog(2, environment::lkError, QStringLiteral("Bauteile: Änderung zurückgenommen"));
    // The figures go back only while the module still shows the room they were taken from. After a
    // change of room they are left as they are.
    if (FRoom && FRoom == FModule.Bauteil().Room()) {
        FRoom->TransmissionsWaermeverlust = FTransmission;
        FRoom->NormHeizlast = FHeatLoad;
        FRoom->NettoHeizlast = FNetHeatLoad;
    }
    // The rows and the cursor as the file holds them again.
    try {
        // Cancel, Requery and Locate move the cursor, and with events on tabAfterScroll would
        // refresh the element from rows passed on the way. Cancel comes first so that a pending
        // edit of the refused command is dropped and cannot be posted later.
        TEventsOff eventsOff(FModule);
        TSqlDataSet& ds = FModule.tabBauteil;
        ds.Cancel();
        ds.Requery();
        if (!ds.Active() || ds.IsEmpty())
            FModule.Bauteil().Clear(true);
        else {
            // The element's own row when it still exists, else the row the set stands on.
            ds.Locate(QStringLiteral("LfdNr"), FLfdNr);
            FModule.Bauteil().ReadRow();
        }
    } catch (const std::exception& e) {
        // Nothing may escape from here: Rollback also runs in the destructor, and an exception
        // leaving a destructor ends the program.
        CalcLog(2, environment::lkError, QStringLiteral("Bauteile: %1").arg(QString::fromUtf8(e.what())));
    }
}

// --- module ---------------------------------------------------------------------------------------

TdmTabellen::TdmTabellen() : FBauteil(std::make_unique<TBauteil>())
{
    // The handlers hold this module's address, which is why the destructor removes them.
    tabBauteil.AfterScroll = [this](TSqlDataSet&) { tabAfterScroll(); };
    tabBauteil.AfterPost = [this](TSqlDataSet&) { tabBauteilAfterPost(); };
    tabBauteil.OnCalcFields = [this](TSqlDataSet& ds) { tabBauteilCalcFields(ds); };
    SetUpFields();
    SetEventsEnabled(true);
}

TdmTabellen::~TdmTabellen()
{
    // The handlers go before Close, so that closing the set cannot call back into a module that is
    // being destroyed.
    FEventsEnabled = false;
    tabBauteil.AfterScroll = nullptr;
    tabBauteil.AfterPost = nullptr;
    tabBauteil.OnCalcFields = nullptr;
    tabBauteil.Close();
}

void TdmTabellen::SetUpFields()
{
    for (const char* name : {"CalcBauteilTyp", "CalcU_WertKennung", "CalcAngrenzArt", "CalcAngrenzRaumLage",
                             "CalcAngrenzArtLang", "CalcBauteilTypLang", "CalcStatus", "CalcErrorMsg", "CalcHimmelsrichtung"})
        tabBauteil.AddCalcField(QLatin1String(name));

    const std::pair<const char*, const char*> formats[] = {
        {"AngrenzTemperatur", "0.#;"}, {"Breite", "0.00;;#"},   {"Laenge", "0.00;;#"},
        {"BruttoFlaecheEinzeln", "0.0;;#"}, {"BruttoFlaeche", "0.0"}, {"AbzugsFlaeche", "0.0;;#"},
        {"NettoFlaeche", "0.0"},       {"U_Wert", "0.00;;#"},   {"TransmissionsWaermeVerlust", "0;;#"},
        {"Lambda", "0.000;;#"},        {"Dicke", "0;;#"},
    };
    for (const auto& [field, format] : formats)
        tabBauteil.SetDisplayFormat(QLatin1String(field), QLatin1String(format));

    // Columns the grid shows but never changes.
    for (const char* name : {"LfdNr", "GebaeudeNr", "GeschossNr", "RaumNr", "BauteilNr", "OrdnungsNummer", "KurzBezeichnung",
                             "IstRaumhoch", "ParentBauteilNr", "BruttoFlaeche", "AbzugsFlaeche", "NettoFlaeche",
                             "InnenTemperatur", "TransmissionsWaermeVerlust", "xmlRefId", "UUID"}) {
        tabBauteil.SetReadOnly(QLatin1String(name));
        tabBauteil.SetTextRule(QLatin1String(name), nullptr);
    }

    // The stored rule takes edit by value, because the locals of SetUpFields are gone by the time
    // a cell is typed into. The inner lambda may use references, since CellEdit runs it at once.
    auto rule = [this](const char* field, std::function<void(const QString&)> edit) {
        tabBauteil.SetTextRule(QLatin1String(field), [this, edit](TSqlDataSet&, const QString& text) {
            CellEdit([&] { edit(text); });
        });
    };
    // A refused cell tells why; the row keeps what it had.
    auto refuse = [](int nr, const QString& t, const QString& fallback) {
        // When the text table has nothing for this number, the German fallback is used, so that
        // the user never gets an empty message.
        QString message = environment::TText::GetTextFmt(nr, t.trimmed());
        throw environment::EConvertError(message.isEmpty() ? fallback.arg(t.trimmed()) : message);
    };
    rule("Himmelsrichtung", [this, refuse](const QString& t) {
        // Degrees from north; 400 or -90 would be stored as they stand and named as some direction.
        const int degrees = StrToIntDash(t, 0);
        // 359 is accepted and 360 is refused: that direction is already written as 0.
        if (degrees < 0 || degrees > 359)
            refuse(txtOrientationRange, t, QStringLiteral("Die Ausrichtung wird in Grad von 0 bis 359 angegeben (%1)."));
        FBauteil->SetHimmelsrichtung(degrees);
    });
    // A kind change and a deduction change restructure the list: each is stored at once, in one
    // transaction with its statements on the other rows.
    auto kindChange = [this](const QString& t) {
        // The cell shows the kind's code ("AW"); a typed code counts as that kind, a number as the
        // stored type. Any other text is no kind the user chose and changes nothing: read as 0 it
        // would take the element's kind, adjacency and deductions away.
        const QString typed = t.trimmed();
        int kind = -1;
        bool isNumber = false;
        const int tableType = typed.toInt(&isNumber);
        if (isNumber)
            kind = BauteilKindFromTableType(tableType);
        else
            for (int k = bkAF; k <= bkIW; ++k)
                if (typed.compare(GetBauteilKindName(k), Qt::CaseInsensitive) == 0)
                    kind = k;
        // kind is still -1 when the text matched nothing, and the row stays as it was. The
        // comparison ignores case, so "aw" is found as "AW".
        if (kind < 0)
            return;
        TElementTransaction transaction(*this);
        FBauteil->SetBauteilTyp(static_cast<unsigned char>(kind));
        // Posted inside the transaction, because tabBauteilAfterPost stores the room's heat load:
        // a failure there has to take the kind change back as well. That handler does not look at
        // FEventsEnabled, so it works although CellEdit has switched the events off.
        tabBauteil.Post();
        transaction.Commit();
    };
    rule("BauteilTyp", kindChange);
    rule("CalcBauteilTyp", kindChange);
    rule("AngrenzArt", [this](const QString& t) {
        FBauteil->SetAngrenzArt(AdjacencyKindFromTable(StrToIntDash(t, 0)));
        if (TModelVirBuilding* building = FBauteil->Room() ? FBauteil->Room()->Building() : nullptr)
            building->SetRecalcNeeded(1);
    });
    // With its decimals: "18,5" is 18.5 degrees, not a text that is no whole number and so 0.
    rule("AngrenzTemperatur", [this](const QString& t) { FBauteil->SetAngrenzTemperatur(CellNumber(t)); });
    rule("IstRechteckig", [this](const QString& t) { FBauteil->SetIstRechteckig(environment::TextToBool(t)); });
    rule("IstAbzugsflaeche", [this](const QString& t) {
        // The text is turned into a value before the transaction opens; the write then covers only
        // the change itself.
        const bool deduction = environment::TextToBool(t);
        TElementTransaction transaction(*this);
        FBauteil->SetIstAbzugsFlaeche(deduction);
        tabBauteil.Post();
        transaction.Commit();
    });
    // A negative length, width or area gives a negative area and loss that still look valid: the
    // text is refused before anything of the row changes.
    auto dimension = [](const QString& t) {
        const double value = CellNumber(t);
        if (value < 0)
            throw environment::EConvertError(QStringLiteral("Maße und Flächen können nicht negativ sein (%1).").arg(t.trimmed()));
        return value;
    };
    rule("Laenge", [this, dimension](const QString& t) {
        const double value = dimension(t);
        FBauteil->SetIstRechteckig(true);
        FBauteil->SetLaenge(value);
    });
    rule("Breite", [this, dimension](const QString& t) {
        const double value = dimension(t);
        FBauteil->SetIstRechteckig(true);
        FBauteil->SetBreite(value);
    });
    rule("BruttoFlaecheEinzeln", [this, dimension](const QString& t) {
        const double value = dimension(t);
        FBauteil->SetIstRechteckig(false);
        FBauteil->SetBruttoFlaecheEinzeln(value);
    });
    // An empty cell or 0 takes the catalogue entry away; a number of no entry would set the
    // U-value to 0 as if the user had chosen so.
    rule("Katalog_ID", [this, refuse](const QString& t) {
        const QString typed = t.trimmed();
        bool isNumber = false;
        // An empty cell, "-" and "0" give id 0 and pass on to take the entry away. "12" is looked
        // up in the catalogue below. "abc" also gives id 0, but with isNumber false, and is
        // refused; "-5" is refused without a query, as entries stays 0.
        const int id = typed.isEmpty() || typed == QLatin1String("-") ? 0 : typed.toInt(&isNumber);
        if (id != 0 || (!isNumber && !typed.isEmpty() && typed != QLatin1String("-"))) {
            int entries = 0;
            try {
                if (id > 0)
                    entries = SafeVarToInt(ScalarSql(Connection(), QStringLiteral("select count(*) from BauteilKatalog where Bauteil_ID = :Id"),
                                                     {{"Id", id}}));
            } catch (const environment::EDatabaseError&) {
                // If the catalogue cannot be read, the number is refused like an unknown one.
                entries = 0;
            }
            if (entries == 0)
                refuse(txtNoCatalogueEntry, t, QStringLiteral("Im Bauteilkatalog gibt es keinen Eintrag mit der Nummer %1."));
        }
        FBauteil->SetKatalog_ID(id);
    });
    // A negative U-value, conductivity or thickness gives a negative loss that still looks valid.
    auto notNegative = [refuse](double value, const QString& t) {
        if (value < 0)
            refuse(txtNegativeValue, t, QStringLiteral("Der Wert darf nicht negativ sein (%1)."));
        return value;
    };
    rule("U_Wert", [this, notNegative](const QString& t) { FBauteil->SetU_Wert(notNegative(CellNumber(t), t)); });
    rule("Lambda", [this, notNegative](const QString& t) { FBauteil->SetLambda(notNegative(LambdaFromText(t), t)); });
    rule("Dicke", [this, notNegative](const QString& t) { FBauteil->SetDicke(notNegative(CellNumber(t), t)); });
}

void TdmTabellen::CellEdit(const std::function<void()>& edit)
{
    // With events off the module itself is changing the row, and a text arriving now is not the
    // user's.
    if (!FEventsEnabled)
        return;
    // A scope object, because edit may throw to refuse the text; the events come back on that way
    // out as well.
    TEventsOff eventsOff(*this);
    edit();
}

void TdmTabellen::LoadKennungen()
{
    // tabBauteilCalcFields looks up a mark for each row it calculates, so they are read here in
    // one go instead of with one query per row.
    FKennungen.clear();
    try {
        QSqlQuery q = ExecSql(Connection(), QStringLiteral("select Bauteil_ID, Kennung from BauteilKatalog"));
        while (q.next())
            FKennungen.insert(SafeVarToInt(q.value(0)), q.value(1).toString());
    } catch (const environment::EDatabaseError&) {
        // Without the catalogue the rows show no catalogue mark.
        FKennungen.clear();
    }
}

void TdmTabellen::tabBauteilCalcFields(TSqlDataSet& ds)
{
    auto value = [&ds](const char* column) { return ds.Value(QLatin1String(column)); };
    const unsigned char kind = BauteilKindFromTableType(SafeVarToInt(value("BauteilTyp")));
    const QString kindText = kind == bkNone ? QString() : GetBauteilKindName(kind);
    const int adjacencyStored = SafeVarToInt(value("AngrenzArt"));
    const TModelVirRoom* room = FBauteil->Room();
    // The first condition that holds wins, so the most basic gap is told: an element without a
    // kind reports that even when its area is missing too. 3 marks a value missing in the element,
    // 2 a room without a type or a heated neighbour that is rather cold, 1 nothing to report. A
    // heated neighbour at 14.9 degrees gives 2, at 15 degrees 1.
    int status = 1;
    QString message;
    if (kind == bkNone) {
        status = 3;
        message = environment::GetText(txtNoKind);
    } else if (room && room->Raumart == 0) {
        status = 2;
        message = environment::GetText(txtNoRoomType);
    } else if (adjacencyStored == 0) {
        status = 3;
        message = environment::GetText(txtNoAdjacency);
    } else if (SafeVarToFloat(value("NettoFlaeche")) == 0.0) {
        status = 3;
        message = environment::GetText(txtNoArea);
    } else if (SafeVarToFloat(value("U_Wert")) == 0.0) {
        status = 3;
        message = environment::GetText(txtNoUValue);
    } else if (adjacencyStored == akBeheizt && SafeVarToFloat(value("AngrenzTemperatur")) < 15.0) {
        status = 2;
        message = environment::GetText(txtColdNeighbour) + QStringLiteral("\r\n") +
                  environment::GetText(txtColdNeighbourHint);
    }
    ds.SetCalcValue(QStringLiteral("CalcStatus"), status);
    ds.SetCalcValue(QStringLiteral("CalcErrorMsg"), message);
    ds.SetCalcValue(QStringLiteral("CalcBauteilTyp"), kindText);
    ds.SetCalcValue(QStringLiteral("CalcBauteilTypLang"),
                    kindText + QStringLiteral(" - ") + (kind == bkNone ? QStringLiteral("??") : GetBauteilKindShortText(kind)));
    // Deductions show no direction of their own. The range test relies on the order of the kind
    // constants from bkAF to bkDA, as the adjacency choice in AddBauteil does, so a new kind
    // cannot be put in just anywhere.
    const bool showsOrientation = !SafeVarToBool(value("IstAbzugsflaeche")) && kind >= bkAF && kind <= bkDA;
    ds.SetCalcValue(QStringLiteral("CalcHimmelsrichtung"),
                    showsOrientation ? GetOrientationText(SafeVarToInt(value("Himmelsrichtung"))) : QString());
    const unsigned char adjacency = AdjacencyKindFromTable(adjacencyStored);
    const QString adjacencyText = adjacency == akNone ? QString() : GetAdjacencyKindText(adjacency);
    const QString adjacencyName = adjacency == akNone ? QString() : GetAdjacencyKindName(adjacency);
    ds.SetCalcValue(QStringLiteral("CalcAngrenzArt"), adjacencyText);
    ds.SetCalcValue(QStringLiteral("CalcAngrenzArtLang"), adjacencyName + QStringLiteral(" - ") + adjacencyText);
    const int katalogId = SafeVarToInt(value("Katalog_ID"));
    // An id that is no longer in the catalogue shows an empty mark, as value() gives an empty text
    // for an unknown key.
    ds.SetCalcValue(QStringLiteral("CalcU_WertKennung"), katalogId > 0 ? FKennungen.value(katalogId) : QString());
}

void TdmTabellen::SetConnection(const QSqlDatabase& db)
{
    tabBauteil.SetConnection(db);
}

int TdmTabellen::CurrentLfdNr() const
{
    // 0 means that there is no current row; ShowRoomRow then leaves the cursor where opening the
    // set has put it.
    return tabBauteil.Active() && tabBauteil.RecNo() >= 0 ? SafeVarToInt(tabBauteil.Value(QStringLiteral("LfdNr"))) : 0;
}

void TdmTabellen::ShowRoomRow(TModelVirRoom* room, int lfdNr)
{
    // Binding reopens the set and loses the cursor, so the row is looked up only afterwards.
    // Locate runs with events off, when the scroll handler does nothing, hence the explicit
    // ReadRow.
    setFilterBauteil(room);
    if (room && lfdNr > 0) {
        TEventsOff eventsOff(*this);
        if (tabBauteil.Locate(QStringLiteral("LfdNr"), lfdNr))
            FBauteil->ReadRow();
    }
}

void TdmTabellen::SetConnection(TModelVirProject& project)
{
    // The rows follow the project bound now. A room shown of another project waits until its
    // project is bound again (an import binds its new file for a while, a refused file is given back),
    // so that the element page shows its room again and never another file's rows under its name.
    TModelVirRoom* shown = FBauteil->Room();
    // Has to be read while the old connection's rows are still open.
    const int shownLfdNr = CurrentLfdNr();
    if (shown && shown->Project != &project) {
        FParkedRoom = shown;
        FParkedLfdNr = shownLfdNr;
    }
    SetConnection(project.Database());
    // Three outcomes: the shown room belongs to this project and is shown again on its row; a room
    // parked earlier belongs to it and comes back; or neither does, and the list is emptied.
    if (shown && shown->Project == &project) {
        ShowRoomRow(shown, shownLfdNr);
    } else if (FParkedRoom && FParkedRoom->Project == &project) {
        // The parking place is emptied before the room is shown, so that a room is given back only
        // once.
        TModelVirRoom* room = std::exchange(FParkedRoom, nullptr);
        ShowRoomRow(room, std::exchange(FParkedLfdNr, 0));
    } else {
        setFilterBauteil(nullptr);
    }
}

void TdmTabellen::setFilterBauteil(TModelVirRoom* room)
{
    // The room is set before the set opens, because tabBauteilCalcFields asks FBauteil for the
    // room when it works out a row's status. The catalogue marks are loaded ahead of Open for the
    // same reason.
    FBauteil->SetRoom(room);
    tabBauteil.Close();
    if (!room) {
        FBauteil->Clear(true);
        return;
    }
    tabBauteil.SetFilter({{QStringLiteral("GebaeudeNr"), room->BuildingNumber()}, {QStringLiteral("RaumNr"), room->Number}},
                         QStringLiteral("OrdnungsNummer"));
    try {
        LoadKennungen();
        tabBauteil.Open();
    } catch (const environment::EDatabaseError& e) {
        // A failed read is told to the user and does not throw: callers go on with a closed set,
        // and loops over its rows find nothing.
        tabBauteil.Close();
        environment::ShowTextErrorBoxFmt(txtElementDbError, {},
                                         QString::fromUtf8(e.what()) + QStringLiteral(" TdmTabellen.setFilterBauteil\r\n"));
    }
}

void TdmTabellen::BeginRoomPass()
{
    // Only the outermost pass remembers the room. An inner pass starts when some room of the outer
    // loop is already bound, and storing that one would lose the room the user was looking at.
    if (FPassDepth++ > 0)
        return;
    FPassRoom = FBauteil->Room();
    FPassLfdNr = CurrentLfdNr();
}

void TdmTabellen::EndRoomPass()
{
    // An end without a begin does nothing. From depth 2 the first call leaves 1 and returns; the
    // second reaches 0 and restores the room.
    if (FPassDepth == 0 || --FPassDepth > 0)
        return;
    TModelVirRoom* room = std::exchange(FPassRoom, nullptr);
    const int lfdNr = std::exchange(FPassLfdNr, 0);
    // The element page shows the room it was bound to, on the row it stood on, with what the pass
    // stored; a room of a project not bound now waits for its project (SetConnection).
    if (room && room->Project && room->Project->Database().connectionName() != Connection().connectionName()) {
        // A room parked earlier keeps its place. With room set to null below, ShowRoomRow empties
        // the list instead of reading another project's rows.
        if (!FParkedRoom) {
            FParkedRoom = room;
            FParkedLfdNr = lfdNr;
        }
        room = nullptr;
    }
    try {
        ShowRoomRow(room, lfdNr);
    } catch (const std::exception& e) {
        // The pass has already stored its results, so a room that cannot be shown again is only
        // logged.
        CalcLog(2, environment::lkError, QStringLiteral("Bauteile: Raum nach Durchlauf nicht wieder gezeigt: ") + QString::fromUtf8(e.what()));
    }
}

void TdmTabellen::ForgetRoom(const TModelVirRoom* room)
{
    // Drops the pointers kept for later, which EndRoomPass and SetConnection would otherwise use
    // after the room is gone. The room bound at the moment is held by FBauteil and is not touched
    // here.
    if (room && FPassRoom == room) {
        FPassRoom = nullptr;
        FPassLfdNr = 0;
    }
    if (room && FParkedRoom == room) {
        FParkedRoom = nullptr;
        FParkedLfdNr = 0;
    }
}

void TdmTabellen::RefreshBauteile()
{
    // Taken from the element before Requery, which moves the cursor. When that row no longer
    // exists, FBauteil is not read again.
    const int lfdNr = FBauteil->LfdNr;
    if (!tabBauteil.Active())
        return;
    TEventsOff eventsOff(*this);
    LoadKennungen();
    tabBauteil.Requery();
    if (lfdNr > 0 && tabBauteil.Locate(QStringLiteral("LfdNr"), lfdNr))
        FBauteil->ReadRow();
}

void TdmTabellen::RefreshAfterCommand(const QString& label)
{
    // The command's rows are in the file already: a grid that cannot be read again is told, and
    // the command answers as it went.
    try {
        RefreshBauteile();
    } catch (const std::exception& e) {
        ShowElementError(label, e);
    }
}

void TdmTabellen::SetLevel(unsigned char level)
{
    // Runs while the old level still counts: PostPending acts only at level 4, so after
    // DetailLevel has been lowered a pending edit would stay unposted.
    PostPending();
    // When this scope ends, ResumeUpdates goes by the new level: below 4 the grid's controls stay
    // off, and a change up to 4 switches them on again here.
    TEventsOff eventsOff(*this);
    DetailLevel = level;
    FBauteil->Refresh();
    if (DetailLevel < 4 && FBauteil->HasRecord())
        FBauteil->Clear(true);
}

void TdmTabellen::RefreshLevel(unsigned char level)
{
    if (level == DetailLevel && level == 4)
        FBauteil->Refresh();
}

void TdmTabellen::PostPending()
{
    if (DetailLevel == 4 && (tabBauteil.State() == TSqlDataSet::dsEdit || tabBauteil.State() == TSqlDataSet::dsInsert))
        tabBauteil.Post();
}

void TdmTabellen::SetEventsEnabled(bool enabled)
{
    // Only a real change goes through, so a second call with the same value does not suspend or
    // resume twice.
    if (enabled == FEventsEnabled)
        return;
    FEventsEnabled = enabled;
    if (enabled)
        ResumeUpdates();
    else
        SuspendUpdates();
}

void TdmTabellen::SuspendUpdates()
{
    // FUpdatesSuspended pairs each DisableControls with one EnableControls.
    if (FUpdatesSuspended)
        return;
    FUpdatesSuspended = true;
    tabBauteil.DisableControls();
}

void TdmTabellen::ResumeUpdates()
{
    // The controls come back only when events are on, they were switched off here, and the level
    // is 4. At a lower level the suspension remains, and a later switch of the events at level 4
    // lifts it.
    if (!FEventsEnabled || !FUpdatesSuspended || DetailLevel < 4)
        return;
    FUpdatesSuspended = false;
    tabBauteil.EnableControls();
}

void TdmTabellen::ShowStatusText(const QString& text)
{
    if (StatusText)
        StatusText(text);
}

void TdmTabellen::ClearStatusText()
{
    ShowStatusText(QString());
}

void TdmTabellen::tabAfterScroll()
{
    // This serves the user's scrolling and the walks of WalkRows. Commands move the cursor with
    // events off and read the row themselves.
    if (!FEventsEnabled)
        return;
    TEventsOff eventsOff(*this);
    RefreshLevel(4);
}

void TdmTabellen::tabBauteilAfterPost()
{
    // FEventsEnabled is not asked here, because posts made by commands under TEventsOff have to
    // update the room as well.
    TEventsOff eventsOff(*this);
    // The element finishes first: StoreRoomHeatLoad works out the room's loss from its rows and
    // would otherwise use the old ones.
    FBauteil->AfterPost();
    if (TModelVirRoom* room = FBauteil->Room())
        StoreRoomHeatLoad(*room, true);
}

void TdmTabellen::WalkRows()
{
    // Moving the cursor is the whole work: each step lets tabAfterScroll refresh the element it
    // lands on. That needs events on and detail level 4; under TEventsOff the walk would pass over
    // the rows without effect.
    tabBauteil.First();
    while (!tabBauteil.Eof())
        tabBauteil.Next();
}

void TdmTabellen::RefreshBuildingBauteile(TModelVirBuilding& building)
{
    // The order of these two matters on the way out. Locals are destroyed in reverse, so the
    // transaction has ended, committed or rolled back, before the pass shows the user's room
    // again.
    TRoomPassScope pass(this);
    TElementTransaction transaction(*this);
    for (TModelVirCore* circuit : building.Circuits())
        for (TModelVirCore* room : static_cast<TModelVirCircuit*>(circuit)->Rooms()) {
            setFilterBauteil(static_cast<TModelVirRoom*>(room));
            WalkRows();
        }
    transaction.Commit();
}

void TdmTabellen::LoadBauteilKatalog(TModelVirProject& project)
{
    calc::LoadBauteilKatalog(project.Database(), project.ElementCatalogue);
}

void TdmTabellen::SetAngrenzTemperaturen(TModelVirProject& project, double designOutdoorTemperature,
                                         double annualMeanTemperature)
{
    TRoomPassScope pass(this);
    TElementTransaction transaction(*this);
    // Both updates run on the connection of the module while the rooms below come from the
    // argument, so project must be the one bound at the moment. They cover the whole table; the
    // walk over the rooms then carries the new temperatures into the elements and heat loads.
    ExecSql(Connection(), QStringLiteral("update Bauteil set AngrenzTemperatur = :T where AngrenzArt = 1"),
            {{"T", designOutdoorTemperature}});
    ExecSql(Connection(), QStringLiteral("update Bauteil set AngrenzTemperatur = :T where AngrenzArt = 2"),
            {{"T", annualMeanTemperature}});
    for (TModelVirCore* o : project.Rooms) {
        auto* room = static_cast<TModelVirRoom*>(o);
        setFilterBauteil(room);
        WalkRows();
        // The ventilation loss follows the outdoor temperature even where no element changed.
        if (!room->ManuelleEingabeHL) {
            // The two heat load fields are kept equal, as StoreRoomHeatLoad does.
            room->NormHeizlast = room->CalcHeatLoad();
            room->NettoHeizlast = room->NormHeizlast;
        }
        if (!room->Save(false))
            break; // the transaction takes the whole pass back
    }
    transaction.Commit();
}

void TdmTabellen::RefreshRoomUValues(TModelVirRoom& room, bool force)
{
    TModelVirBuilding* building = room.Building();
    if (!building)
        return;
    TRoomPassScope pass(this);
    // Bound before the transaction is made, because the transaction remembers the figures of the
    // room the module shows at that moment.
    setFilterBauteil(&room);
    TElementTransaction transaction(*this);
    tabBauteil.First();
    while (!tabBauteil.Eof()) {
        double uValue = SafeVarToFloat(tabBauteil.Value(QStringLiteral("U_Wert")));
        int katalogId = SafeVarToInt(tabBauteil.Value(QStringLiteral("Katalog_ID")));
        QString kennung;
        // On a match the call hands back the new U-value, catalogue id and mark through its
        // arguments, and only then is the row written.
        if (MatchCatalogueEntry(uValue, katalogId, kennung, force, *building, Connection())) {
            tabBauteil.Edit();
            tabBauteil.SetValue(QStringLiteral("Katalog_ID"), katalogId);
            tabBauteil.SetValue(QStringLiteral("U_Wert"), uValue);
            tabBauteil.Post();
            FKennungen.insert(katalogId, kennung);
            // Reads the rows anew and returns to the same LfdNr, so that Next below goes on from
            // the element just changed.
            RefreshBauteile();
            FBauteil->UpdateParentAbzugsflaeche();
            FBauteil->UpdateDerivedFields();
        }
        tabBauteil.Next();
    }
    transaction.Commit();
}

void TdmTabellen::AssignXmlRefIds(const QSqlDatabase& db)
{
    // A repeated export numbers the rows as the one before: only what changed is written.
    const std::vector<std::pair<int, int>> rows = ChangedElementXmlRefIds(db);
    if (rows.empty()) {
        RefreshBauteile();
        return;
    }
    // transaction(), commit() and rollback() are not const, so a copy is needed; copies of a
    // QSqlDatabase share one connection.
    QSqlDatabase connection = db;
    // False when a transaction cannot be started, for instance because one is already running. The
    // writes then belong to that one, and neither commit nor rollback is called here.
    const bool own = connection.transaction();
    try {
        WriteElementXmlRefIds(db, rows);
    } catch (...) {
        if (own)
            connection.rollback();
        throw;
    }
    // A commit that fails is thrown, so that an export does not go on with numbers that are not in
    // the file.
    if (own && !connection.commit())
        throw environment::EDatabaseError(connection.lastError().text(), QStringLiteral("commit"));
    RefreshBauteile();
}

QDomElement TdmTabellen::FindComponentNode(const QDomNode& node, const QString& id)
{
    // The search covers the whole document and not just the part below node; a node without an
    // owner document is taken as the document itself. The first component with that id wins, and a
    // null element is returned when there is none.
    const QDomNodeList components = node.ownerDocument().isNull() ? node.toDocument().elementsByTagName(QStringLiteral("component"))
                                                                  : node.ownerDocument().elementsByTagName(QStringLiteral("component"));
    for (int i = 0; i < components.count(); ++i) {
        const QDomElement component = components.at(i).toElement();
        if (component.attribute(QStringLiteral("id")) == id)
            return component;
    }
    return {};
}

// --- element commands -----------------------------------------------------------------------------

bool TdmTabellen::AtEnd() const
{
    // An empty list counts as its end, so the commands treat an insert into it as an append.
    return tabBauteil.IsEmpty() || tabBauteil.Eof();
}

namespace {
struct TElementRoomKeys
{
    int GebaeudeNr = 0;
    int GeschossNr = 0;
    int RaumNr = 0;
};

TElementRoomKeys KeysOf(const TBauteil& element)
{
    // Building and room number come from the bound room when there is one. A cleared element,
    // which has no row of its own, thus still leads to the right rows.
    const TModelVirRoom* room = element.Room();
    return {room ? room->BuildingNumber() : element.GebaeudeNr, element.GeschossNr, room ? room->Number : element.RaumNr};
}
} // namespace

int TdmTabellen::BauteilTypAtCurrent()
{
    const TElementRoomKeys k = KeysOf(*FBauteil);
    QSqlQuery q = ExecSql(Connection(), QStringLiteral("select BauteilTyp from Bauteil where GebaeudeNr = :Geb and GeschossNr = :Gesch "
                                                       "and RaumNr = :Raum and OrdnungsNummer = :Ord"),
                          {{"Geb", k.GebaeudeNr}, {"Gesch", k.GeschossNr}, {"Raum", k.RaumNr}, {"Ord", FBauteil->OrdnungsNummer}});
    // PlacementAllowed asks only when the cursor stands on a row, so finding none means that list
    // and table disagree, and the command is stopped.
    if (!q.next())
        throw environment::EDatabaseError(QStringLiteral("no element at the current place"));
    return SafeVarToInt(q.value(0));
}

namespace {
// LfdNr and BauteilTyp of the row a new element will follow; false when there is none.
bool RowBefore(const QSqlDatabase& db, const TElementRoomKeys& k, bool last, int ordnungsNummer, int& lfdNr, int& typ)
{
    // An insert goes in front of the current row, so its neighbour has the number one lower: at
    // place 3 that is row 2, at place 1 there is none. With last set, the row with the highest
    // OrdnungsNummer is the neighbour. On false, lfdNr and typ are not changed.
    if (!last && ordnungsNummer < 2)
        return false;
    QSqlQuery q = last ? ExecSql(db, QStringLiteral("select LfdNr, BauteilTyp from Bauteil where GebaeudeNr = :Geb and GeschossNr = :Gesch "
                                                    "and RaumNr = :Raum order by OrdnungsNummer desc limit 1"),
                                 {{"Geb", k.GebaeudeNr}, {"Gesch", k.GeschossNr}, {"Raum", k.RaumNr}})
                       : ExecSql(db, QStringLiteral("select LfdNr, BauteilTyp from Bauteil where GebaeudeNr = :Geb and GeschossNr = :Gesch "
                                                    "and RaumNr = :Raum and OrdnungsNummer = :Ord"),
                                 {{"Geb", k.GebaeudeNr}, {"Gesch", k.GeschossNr}, {"Raum", k.RaumNr}, {"Ord", ordnungsNummer - 1}});
    if (!q.next())
        return false;
    lfdNr = SafeVarToInt(q.value(0));
    typ = SafeVarToInt(q.value(1));
    return true;
}
} // namespace

int TdmTabellen::LfdNrBefore(bool append)
{
    int lfdNr = 0;
    int typ = 0;
    // A missing neighbour is an error here, while BauteilTypBefore answers 0 for it. AddBauteil
    // asks for the type first and comes here only when it is not 0.
    if (!RowBefore(Connection(), KeysOf(*FBauteil), append || AtEnd(), FBauteil->OrdnungsNummer, lfdNr, typ))
        throw environment::EDatabaseError(QStringLiteral("no element before the new place"));
    return lfdNr;
}

int TdmTabellen::BauteilTypBefore(bool append)
{
    if (tabBauteil.IsEmpty())
        return 0;
    int lfdNr = 0;
    int typ = 0;
    return RowBefore(Connection(), KeysOf(*FBauteil), append || AtEnd(), FBauteil->OrdnungsNummer, lfdNr, typ) ? typ : 0;
}

bool TdmTabellen::PlacementAllowed(unsigned char kind, bool append, QString& message)
{
    const int typeBefore = BauteilTypBefore(append);
    if (typeBefore == 0)
        return true;
    const unsigned char before = BauteilKindFromTableType(typeBefore);
    auto in = [](unsigned char k, std::initializer_list<unsigned char> kinds) {
        return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
    };
    auto mayFollow = [&](std::initializer_list<unsigned char> kinds) {
        if (in(before, kinds))
            return true;
        message = environment::TText::GetTextFmt(txtMayNotFollow, GetBauteilKindShortText(kind), GetBauteilKindShortText(before));
        return false;
    };
    // At the end only the element before counts. bkAF, bkAT, bkDF, bkIF and bkIT need one they can
    // belong to or a neighbour of their group, because CorrectAbzugForBT takes the parent from the
    // row before: bkAF after bkFB is refused with a message, after bkAW it is allowed.
    if (append || AtEnd()) {
        switch (kind) {
        case bkAF: case bkAT: return mayFollow({bkAF, bkAT, bkAW});
        case bkDF: return mayFollow({bkDF, bkDA});
        case bkIF: case bkIT: return mayFollow({bkIF, bkIT, bkIW});
        case bkAW: case bkDA: case bkDE: case bkFB: case bkIW: return true;
        default: return false;
        }
    }
    // Inside the list the other kinds are checked against the row they would push down, so that
    // they do not come between an element and its deductions. bkDA in front of bkAF is refused, as
    // the bkAF row would then stand behind a bkDA; in front of bkDF it is allowed.
    const unsigned char current = BauteilKindFromTableType(BauteilTypAtCurrent());
    auto mayPrecede = [&](std::initializer_list<unsigned char> kinds) {
        if (in(current, kinds))
            return true;
        message = environment::TText::GetTextFmt(txtMayNotPrecede, GetBauteilKindShortText(kind), GetBauteilKindShortText(current));
        return false;
    };
    switch (kind) {
    case bkAF: case bkAT: return mayFollow({bkAF, bkAT, bkAW});
    case bkAW: return mayPrecede({bkAF, bkAT, bkAW, bkDA, bkDE, bkFB, bkIW});
    case bkDF: return mayFollow({bkDF, bkDA});
    case bkDA: return mayPrecede({bkAW, bkDF, bkDA, bkDE, bkFB, bkIW});
    case bkDE: case bkFB: return mayPrecede({bkAW, bkDA, bkDE, bkFB, bkIW});
    case bkIF: case bkIT: return mayFollow({bkIF, bkIT, bkIW});
    case bkIW: return mayPrecede({bkAW, bkDA, bkDE, bkFB, bkIF, bkIT, bkIW});
    default: return false;
    }
}

bool TdmTabellen::CanAddBauteil(unsigned char kind, bool append, QString& message)
{
    message.clear();
    if (tabBauteil.IsEmpty())
        return true;
    return PlacementAllowed(kind, append, message);
}

bool TdmTabellen::CanPasteBauteil(bool append, QString& message)
{
    message.clear();
    // The source is not looked up for an empty list; whether it still exists shows in CalcCopyLoss
    // during the paste.
    if (tabBauteil.IsEmpty())
        return true;
    const QVariant typ = ScalarSql(Connection(), QStringLiteral("select BauteilTyp from Bauteil where LfdNr = :Id"),
                                   {{"Id", CopySourceLfdNr}});
    // No valid value means no row at all: the source was deleted after it had been copied.
    if (!typ.isValid()) {
        message = QStringLiteral("Bauteil wurde inzwischen gelöscht.");
        return false;
    }
    return PlacementAllowed(BauteilKindFromTableType(SafeVarToInt(typ)), append, message);
}

int TdmTabellen::LastKatalogIdOfKind(unsigned char kind)
{
    // The building's newest element of this kind that has an entry, in whichever room it lies.
    // Without one the answer is 0, which AddBauteil takes as none.
    return SafeVarToInt(ScalarSql(Connection(), QStringLiteral("select Katalog_ID from Bauteil where GebaeudeNr = :Geb and "
                                                               "BauteilTyp = :Typ and Katalog_ID <> 0 order by LfdNr desc limit 1"),
                                  {{"Geb", KeysOf(*FBauteil).GebaeudeNr}, {"Typ", BauteilKindToTableType(kind)}}));
}

int TdmTabellen::ProposalKatalogId(unsigned char adjacency, double uValue)
{
    TModelVirRoom* room = FBauteil->Room();
    if (!room || !room->Project)
        return 0;
    QStringList lines;
    if (GetTypologyProposals(room->Project->ElementCatalogue, lines, GetBauteilKindCode(FBauteil->BauteilTyp),
                             GetAdjacencyLetter(adjacency), room->Building(), uValue) == 0)
        return 0;
    return ProposalId(lines.front());
}

bool TdmTabellen::AddBauteil(unsigned char kind, bool append)
{
    QString message;
    if (!CanAddBauteil(kind, append, message)) {
        if (!message.isEmpty())
            environment::ShowInfoBox(InfoCaption, message);
        return false;
    }
    const int typeBefore = BauteilTypBefore(append);
    // The copy runs over the paste path, so CopySourceLfdNr afterwards names this neighbour and no
    // longer what the user copied. CopyIsCut has to be false, or PasteBauteil would delete the
    // neighbour after copying it.
    if (typeBefore != 0 && BauteilKindFromTableType(typeBefore) == kind) {
        // A second element of the same kind in a row starts as a copy of the first.
        CopySourceLfdNr = LfdNrBefore(append);
        CopyIsCut = false;
        PasteBauteil(append);
        RefreshAfterCommand(QStringLiteral(" TdmTabellen.AddBauteil"));
        // False even when the copy succeeded: true is given only for an element built by Add
        // below.
        return false;
    }
    if (!FEventsEnabled)
        return false;
    TModelVirRoom* room = FBauteil->Room();
    bool result = false;
    int newLfdNr = 0;
    TElementTransaction transaction(*this);
    {
        TEventsOff eventsOff(*this);
        try {
            result = FBauteil->Add(append, kind);
            newLfdNr = FBauteil->LfdNr;
            TModelVirBuilding* building = room ? room->Building() : nullptr;
            if (result && building) {
                // Each change gets its own edit and post, so that row and room are recalculated
                // before the next change builds on them.
                auto framed = [this](const std::function<void()>& change) {
                    FBauteil->EditRow();
                    change();
                    tabBauteil.Post();
                };
                if (kind == bkAF || kind == bkAT || kind == bkDF || kind == bkIF || kind == bkIT)
                    framed([this] { FBauteil->SetIstAbzugsFlaeche(true); });
                if (kind == bkDE || kind == bkFB)
                    framed([this, room] {
                        FBauteil->SetIstRechteckig(false);
                        FBauteil->SetBruttoFlaecheEinzeln(room->GrundFlaeche);
                    });
                // Rests on the order of the kind constants: bkAF to bkDA border the outside air,
                // bkDE to bkIT unheated space, and what is left, such as bkIW, a heated room.
                const unsigned char adjacency = kind >= bkAF && kind <= bkDA ? akAussenluft
                                                : kind >= bkDE && kind <= bkIT ? akUnbeheizt
                                                                               : akBeheizt;
                framed([this, adjacency] { FBauteil->SetAngrenzArt(adjacency); });

                QStringList proposals;
                const QString code = GetBauteilKindCode(kind);
                const int n = GetTypologyProposals(room->Project->ElementCatalogue, proposals, code,
                                                   GetAdjacencyLetter(FBauteil->AngrenzArt), building, 0.0);
                if (n == 0) {
                    CalcLog(4, environment::lkWarning, QStringLiteral("Keinen Vorschlag in der Typologie gefunden für:"));
                    CalcLog(4, environment::lkWarning, QStringLiteral("  Gebäudekategorie: ") + building->GebKatName);
                    CalcLog(4, environment::lkWarning, QStringLiteral("  Bauteiltyp:       ") + GetBauteilKindName(kind));
                    CalcLog(4, environment::lkWarning,
                            QStringLiteral("  AngrenzArt:       ") + GetAdjacencyKindName(FBauteil->AngrenzArt));
                } else {
                    int id = 0;
                    // A single proposal is taken as it is. Among several, the entry last used for
                    // this kind in the building comes first, then the one GetUsedDoorWindowId
                    // finds, and only then the list itself: with lines for 17 and 23, bkDF gets 23
                    // and the other kinds 17. Here n is above 1, so a second line exists.
                    if (n == 1) {
                        id = ProposalId(proposals.front());
                    } else {
                        id = LastKatalogIdOfKind(kind);
                        if (id == 0)
                            id = GetUsedDoorWindowId(Connection(), *building, code);
                        if (id == 0)
                            id = ProposalId(proposals.at(kind == bkDF ? 1 : 0));
                    }
                    CalcLog(4, environment::lkInfo, QStringLiteral("Katalog_ID: %1").arg(id));
                    framed([this, id] { FBauteil->SetKatalog_ID(id); });
                }
            }
        } catch (const std::exception& e) {
            ShowElementError(QStringLiteral(" TdmTabellen.AddBauteil"), e);
            result = false;
        }
    }
    // Commit stands to the left of && so that it runs in any case. The other way round a false
    // result would skip it, and the rollback would wait for the destructor, after the grid has
    // been refreshed.
    result = transaction.Commit() && result;
    RefreshAfterCommand(QStringLiteral(" TdmTabellen.AddBauteil"));
    // Events are on again at this point, so the scroll handler reads the new row into FBauteil.
    if (result && newLfdNr > 0)
        tabBauteil.Locate(QStringLiteral("LfdNr"), newLfdNr);
    return result;
}

void TdmTabellen::DeleteBauteil(unsigned char)
{
    if (!FEventsEnabled)
        return;
    TElementTransaction transaction(*this);
    {
        TEventsOff eventsOff(*this);
        // A deleted row cannot serve as copy source any more; a later paste must not look for it.
        if (CopySourceLfdNr == FBauteil->LfdNr)
            CopySourceLfdNr = 0;
        try {
            // Deleting posts no row, so the work that follows a post, above all the room's heat
            // load, is started by hand.
            if (FBauteil->Delete())
                tabBauteilAfterPost();
        } catch (const std::exception& e) {
            ShowElementError(QStringLiteral(" TdmTabellen.DeleteBauteil"), e);
        }
    }
    transaction.Commit();
    // The rows behind the deleted one show their new numbers.
    RefreshAfterCommand(QStringLiteral(" TdmTabellen.DeleteBauteil"));
}

void TdmTabellen::DeleteBauteilByLfdNr(int lfdNr)
{
    // Works on the table alone and not on the open set, because a cut element may lie in another
    // room than the one shown.
    TElementTransaction transaction(*this);
    const QSqlDatabase db = Connection();
    QSqlQuery q = ExecSql(db, QStringLiteral("select GebaeudeNr, GeschossNr, RaumNr, BauteilNr, OrdnungsNummer, IstAbzugsflaeche "
                                             "from Bauteil where LfdNr = :Id"),
                          {{"Id", lfdNr}});
    // Cleared even when the row is not found: a cut element can be pasted once, and the next paste
    // has no source.
    CopySourceLfdNr = 0;
    CopyIsCut = false;
    if (!q.next())
        return;
    const int geb = SafeVarToInt(q.value(0));
    const int gesch = SafeVarToInt(q.value(1));
    const int raum = SafeVarToInt(q.value(2));
    const int bauteilNr = SafeVarToInt(q.value(3));
    const int order = SafeVarToInt(q.value(4));
    const bool deduction = SafeVarToBool(q.value(5));
    q.finish();
    // As a delete in the grid: its deductions stay as ordinary elements, the rows behind close up.
    if (!deduction)
        ExecSql(db, QStringLiteral("update Bauteil set IstAbzugsflaeche = 0, ParentBauteilNr = 0 where GebaeudeNr = :Geb "
                                   "and GeschossNr = :Gesch and RaumNr = :Raum and ParentBauteilNr = :Nr"),
                {{"Geb", geb}, {"Gesch", gesch}, {"Raum", raum}, {"Nr", bauteilNr}});
    ExecSql(db, QStringLiteral("delete from Bauteil where LfdNr = :Id"), {{"Id", lfdNr}});
    // With five rows and number 3 deleted, rows 4 and 5 become 3 and 4. RowBefore depends on
    // numbers without gaps.
    ShiftElementRows(db, geb, gesch, raum, order + 1, -1);
    TModelVirRoom* room = FindRoom(geb, raum);
    // Comes after the delete and works without a room object too. If a deduction was removed, the
    // net area and loss of the element it belonged to change here.
    RefreshRoomAreas(db, room, geb, gesch, raum);
    if (room)
        StoreRoomHeatLoad(*room, true);
    transaction.Commit();
}

bool TdmTabellen::CanMoveBauteil(bool up)
{
    return FBauteil->CanMove(up);
}

void TdmTabellen::MoveBauteil(unsigned char, bool up)
{
    if (!FEventsEnabled)
        return;
    TElementTransaction transaction(*this);
    {
        TEventsOff eventsOff(*this);
        // There is no catch here: an exception from Move rolls the command back through the
        // transaction's destructor and goes on to the caller.
        FBauteil->Move(up);
    }
    transaction.Commit();
    RefreshAfterCommand(QStringLiteral(" TdmTabellen.MoveBauteil"));
}

bool TdmTabellen::CopyBauteil()
{
    CopySourceLfdNr = 0;
    CopyIsCut = false;
    if (FBauteil->BauteilTyp != bkNone) {
        // Only the number is kept, not the values. PasteCopy reads the source row at the time of
        // pasting, with all changes stored since.
        CopySourceLfdNr = FBauteil->LfdNr;
        return true;
    }
    environment::ShowInfoBox(InfoCaption, environment::GetText(txtNothingToCopy));
    CalcLog(4, environment::lkError, QStringLiteral("Action Bauteil kopieren: Bauteilliste ist Leer"));
    return false;
}

bool TdmTabellen::CutBauteil()
{
    // CopyBauteil sets CopyIsCut to false, so the mark can be set only after it. The row itself
    // stays in the list until PasteBauteil has copied it.
    CopyIsCut = CopyBauteil();
    return CopyIsCut;
}

double TdmTabellen::CalcCopyLoss(int sourceLfdNr)
{
    try {
        QSqlQuery q = ExecSql(Connection(), QStringLiteral("select AngrenzTemperatur, BruttoFlaeche, Dicke, Lambda, U_Wert from Bauteil "
                                                           "where LfdNr = :Id"),
                              {{"Id", sourceLfdNr}});
        if (!q.next())
            throw environment::EDatabaseError(QStringLiteral("the element to copy no longer exists"));
        const TModelVirRoom* room = FBauteil->Room();
        // Worked out anew, since the target room may have another indoor temperature or be
        // unheated. The gross area is used because the copy starts without deductions. The indexes
        // follow the select list and not the argument order: 4 is U_Wert, 3 Lambda, 2 Dicke, 1
        // BruttoFlaeche.
        return ElementTransmissionLoss(room && room->Beheizt, room ? room->NormInnenTemperatur : 0, SafeVarToFloat(q.value(0)),
                                       SafeVarToFloat(q.value(4)), SafeVarToFloat(q.value(3)), SafeVarToFloat(q.value(2)),
                                       SafeVarToFloat(q.value(1)));
    } catch (const environment::EDatabaseError&) {
        CalcLog(3, environment::lkInfo, QStringLiteral("Action: Fehler beim Kopieren des Bauteils-TWV-Neuberechnung"));
        throw;
    }
}

bool TdmTabellen::PasteCopy(bool append)
{
    TModelVirRoom* room = FBauteil->Room();
    if (!room)
        return false;
    const QSqlDatabase db = Connection();
    const int geb = room->BuildingNumber();
    const int raum = room->Number;
    const QVariant maxNr = ScalarSql(db, QStringLiteral("select max(BauteilNr) from Bauteil where GebaeudeNr = :Geb and RaumNr = :Raum"),
                                     {{"Geb", geb}, {"Raum", raum}});
    // Gaps are not filled: numbers 1, 2 and 5 give 6. An empty room gives null and so number 1.
    const int bauteilNr = maxNr.isNull() ? 1 : SafeVarToInt(maxNr) + 1;
    // Comes before the first write, so that a source that no longer exists stops the paste before
    // any row has been moved.
    const double loss = CalcCopyLoss(CopySourceLfdNr);
    int position = 0;
    if (append || AtEnd()) {
        // The count gives the last place only because OrdnungsNummer runs from 1 without gaps.
        position = StoredElementCount(db, geb, raum) + 1;
    } else {
        // The rows from this place on move back by one before the insert: at place 3, rows 3 and 4
        // become 4 and 5 and number 3 is free. The source is found by LfdNr, so it does not matter
        // if it moves too.
        position = FBauteil->OrdnungsNummer;
        ShiftElementRows(db, geb, FBauteil->GeschossNr, raum, position, 1);
    }
    try {
        // Copies the row inside the database; only building, room, numbers, loss and UUID are new.
        // AbzugsFlaeche starts at 0 and NettoFlaeche takes the gross area, as no deductions hang
        // on the copy yet. xmlRefId is left out, so the copy does not take over the source's.
        ExecSql(db, QStringLiteral(
            "insert into Bauteil (GebaeudeNr, GeschossNr, RaumNr, BauteilNr, OrdnungsNummer, AbmessungString, AbzugsFlaeche, "
            "AngrenzArt, AngrenzGeschNr, AngrenzRaumNr, AngrenzTemperatur, BauteilTyp, Breite, BruttoFlaeche, BruttoFlaecheEinzeln, "
            "Himmelsrichtung, InnenTemperatur, IstAbzugsflaeche, IstRaumhoch, IstRechteckig, Katalog_ID, KurzBezeichnung, Laenge, "
            "Neigung, NettoFlaeche, ParentBauteilNr, StatusHL, TransmissionsWaermeVerlust, Dicke, Lambda, U_Wert, U_Wert_korrigiert, "
            "UUID) select :Geb, GeschossNr, :Raum, :Nr, :Ord, AbmessungString, 0, AngrenzArt, AngrenzGeschNr, AngrenzRaumNr, "
            "AngrenzTemperatur, BauteilTyp, Breite, BruttoFlaeche, BruttoFlaecheEinzeln, Himmelsrichtung, InnenTemperatur, "
            "IstAbzugsflaeche, IstRaumhoch, IstRechteckig, Katalog_ID, KurzBezeichnung, Laenge, Neigung, BruttoFlaeche, "
            "ParentBauteilNr, StatusHL, :Loss, Dicke, Lambda, U_Wert, U_Wert_korrigiert, :UUID from Bauteil where LfdNr = :Id"),
                {{"Geb", geb}, {"Raum", raum}, {"Nr", bauteilNr}, {"Ord", position}, {"Loss", loss},
                 {"UUID", SqlGuid(environment::TGuid::NewGuid())}, {"Id", CopySourceLfdNr}});
    } catch (const environment::EDatabaseError&) {
        CalcLog(3, environment::lkInfo, QStringLiteral("Action: Fehler beim Kopieren des Bauteils"));
        throw;
    }
    CalcLog(3, environment::lkInfo, QStringLiteral("Action: Bauteil kopieren"));
    // An element copied from another building's room names that building's catalogue row.
    if (const TModelVirBuilding* building = room->Building())
        PointElementsAtOwnCatalogue(*building);
    FBauteil->UpdateParentAbzugsflaeche();
    FBauteil->UpdateDerivedFields();
    // The copy takes its place among the deductions, and every parent of the room its new areas.
    RefreshAfterCommand(QStringLiteral(" TdmTabellen.PasteCopy"));
    // The parent is settled first, because RefreshRoomAreas works with the rows that are
    // deductions of an element by then.
    CorrectAbzugForBT(position);
    RefreshRoomAreas(db, room, geb, FBauteil->GeschossNr, raum);
    return true;
}

bool TdmTabellen::PasteBauteil(bool append)
{
    if (!FEventsEnabled)
        return false;
    bool ok = false;
    TElementTransaction transaction(*this);
    {
        TEventsOff eventsOff(*this);
        try {
            ok = PasteCopy(append);
            // The cut element goes only after its copy has been written. Both steps share one
            // transaction, so a failure in the second also takes the copy back and the element
            // stays where it was.
            if (ok && CopyIsCut) {
                const int source = CopySourceLfdNr;
                DeleteBauteilByLfdNr(source);
            }
            // DeleteBauteilByLfdNr has updated the room the element came from; this is the room it
            // went to.
            if (ok && FBauteil->Room())
                StoreRoomHeatLoad(*FBauteil->Room(), true);
        } catch (const std::exception& e) {
            ShowElementError(QStringLiteral(" TdmTabellen.PasteBauteil"), e);
            ok = false;
        }
    }
    ok = transaction.Commit() && ok;
    RefreshAfterCommand(QStringLiteral(" TdmTabellen.PasteBauteil"));
    return ok;
}

bool TdmTabellen::CorrectAbzugForBT(int ordnungsNummer)
{
    if (tabBauteil.IsEmpty())
        return false;
    const TElementRoomKeys k = KeysOf(*FBauteil);
    const QSqlDatabase db = Connection();
    try {
        QSqlQuery q = ExecSql(db, QStringLiteral("select LfdNr, BauteilNr, OrdnungsNummer, IstAbzugsflaeche, ParentBauteilNr, BauteilTyp "
                                                 "from Bauteil where GebaeudeNr = :Geb and GeschossNr = :Gesch and RaumNr = :Raum "
                                                 "and OrdnungsNummer >= :Ord order by OrdnungsNummer"),
                              {{"Geb", k.GebaeudeNr}, {"Gesch", k.GeschossNr}, {"Raum", k.RaumNr}, {"Ord", ordnungsNummer}});
        struct TRow { int LfdNr; int BauteilNr; bool Deduction; unsigned char Kind; };
        std::vector<TRow> rows;
        while (q.next())
            rows.push_back({SafeVarToInt(q.value(0)), SafeVarToInt(q.value(1)), SafeVarToBool(q.value(3)),
                            BauteilKindFromTableType(SafeVarToInt(q.value(5)))});
        // Finished before setParent writes to the same table.
        q.finish();
        if (rows.empty()) {
            CalcLog(2, environment::lkError, QStringLiteral("CorrectAbzugForBT: Keine Abzugsflächen im SQL-Result"));
            return false;
        }
        auto setParent = [&db](int lfdNr, int parent) {
            ExecSql(db, QStringLiteral("update Bauteil set ParentBauteilNr = :Parent where LfdNr = :Id"), {{"Parent", parent}, {"Id", lfdNr}});
        };
        const TRow& first = rows.front();
        // The kind of the first row decides. With 2 bkAW, 3 bkAF and 4 bkAT as deductions and 5
        // bkFB, a call for place 2 gives rows 3 and 4 the BauteilNr of row 2 as parent and stops
        // at row 5, the first that is no deduction.
        switch (first.Kind) {
        case bkAW: case bkDA: case bkIW:
            for (size_t i = 1; i < rows.size() && rows[i].Deduction; ++i)
                setParent(rows[i].LfdNr, first.BauteilNr);
            break;
        case bkAF: case bkAT: case bkDF: case bkIF: case bkIT:
            if (first.Deduction && ordnungsNummer > 1) {
                QSqlQuery before = ExecSql(db, QStringLiteral("select ParentBauteilNr, BauteilNr from Bauteil where GebaeudeNr = :Geb "
                                                              "and GeschossNr = :Gesch and RaumNr = :Raum and OrdnungsNummer = :Ord"),
                                           {{"Geb", k.GebaeudeNr}, {"Gesch", k.GeschossNr}, {"Raum", k.RaumNr}, {"Ord", ordnungsNummer - 1}});
                if (before.next()) {
                    // The row before is either a deduction of the same parent or the parent
                    // itself. Behind an element with BauteilNr 7 and no parent the answer is 7;
                    // behind a deduction whose parent is 7 it is 7 as well.
                    const int parent = SafeVarToInt(before.value(0)) != 0 ? SafeVarToInt(before.value(0)) : SafeVarToInt(before.value(1));
                    before.finish();
                    setParent(first.LfdNr, parent);
                } else {
                    CalcLog(2, environment::lkError, QStringLiteral("CorrectAbzugForBT: ParentBtNr ist leer bzw. nicht vorhanden"));
                }
            } else {
                // An element that is no deduction, or that stands in first place, has nothing it
                // could belong to.
                setParent(first.LfdNr, 0);
            }
            break;
        default:
            break;
        }
    } catch (const environment::EDatabaseError& e) {
        ShowElementError(QStringLiteral(" TdmTabellen.CorrectAbzugForBT"), e);
    }
    return false;
}

bool TdmTabellen::BeginDataTransfer(unsigned char kind)
{
    // Cleared before the check, so that a refused start does not leave the row of an earlier
    // transfer behind.
    TransferKind = 0;
    TransferLfdNr = 0;
    if (kind != 4 || tabBauteil.IsEmpty())
        return false;
    TransferKind = 4;
    // The row is remembered by LfdNr, which still names it after the cursor has moved on to
    // another row.
    TransferLfdNr = SafeVarToInt(tabBauteil.Value(QStringLiteral("LfdNr")));
    return true;
}

bool TdmTabellen::EndDataTransfer(unsigned char)
{
    if (!FEventsEnabled)
        return false;
    TEventsOff eventsOff(*this);
    return FBauteil->AcceptDataTransfer();
}

} // namespace calc
