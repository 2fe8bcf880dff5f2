/*
 * Keeps the renovation choices for a building in memory and in the table SanierungVorgaben, makes
 * the variant building they belong to, and writes them into that building's element rows. The
 * steps build on each other: CreateVariantBuilding sets Building and Number, AddToBuilding needs
 * Building and gives the presets their GUID, and Insert or Save stores the row under that GUID.
 * Number holds a building number, not a number of the presets, and ApplyToElements picks the rows
 * to change by it. Database failures are mostly logged here rather than passed on to the caller.
 */
#include "modSanierung.h"
#include "StoredEdit.h"

#include "CalcEnvironment.h"
#include "BuildingCopy.h"
#include "CalcSql.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"
#include "modVirProject.h"

#include "frmMeldungI18N.h"
#include "logger.h"

using environment::SafeVarToBool;
using environment::SafeVarToFloat;
using environment::SafeVarToInt;

namespace calc {

namespace {

constexpr int txtError = 5225;
// Thermal conductivity of added insulation, W/(mK).
constexpr double insulationLambda = 0.04;
// Element kinds and adjacencies of the element table.
enum : int { btAW = 1, btIW = 2, btAT = 3, btAF = 5, btDE = 7, btFB = 8, btDA = 9 };
enum : int { aaOutside = 1, aaUnheated = 3 };

} // namespace

TModelVirSanierung::TModelVirSanierung(TModelVirProject* project) : TModelVirCore(project)
{
    // A new presets object has no identity until it is attached to a building.
    SetGuid(TGuid::Zero());
    JoinProjectList(&TModelVirProject::RenovationPresets);
}

// CreateCopy relies on this list alone, so a new choice field has to be added here as well or the
// copy silently keeps the default. Building, Number, Name and ExistingPresets are left out on
// purpose of the identity; CreateCopy sets the first three itself.
void TModelVirSanierung::TakeChoicesFrom(const TModelVirSanierung& o)
{
    IsSanierAW = o.IsSanierAW, IsSanierDA = o.IsSanierDA, IsSanierAF = o.IsSanierAF, IsSanierAT = o.IsSanierAT;
    IsSanierFB = o.IsSanierFB, IsSanierDE = o.IsSanierDE, IsSanierIW = o.IsSanierIW;
    AWErsetz = o.AWErsetz, IWErsetz = o.IWErsetz, DAErsetz = o.DAErsetz, DEErsetz = o.DEErsetz, FBErsetz = o.FBErsetz;
    AWDicke = o.AWDicke, DADicke = o.DADicke, IWDicke = o.IWDicke, DEDicke = o.DEDicke, FBDicke = o.FBDicke;
    AFUWert = o.AFUWert, ATUWert = o.ATUWert;
    AFKatalogID = o.AFKatalogID, ATKatalogID = o.ATKatalogID;
    IsSpreizung = o.IsSpreizung;
    Spreizung = o.Spreizung;
    KesselNr = o.KesselNr, KesselTabID = o.KesselTabID;
    Vorlauftemperatur = o.Vorlauftemperatur;
    HKTyp = o.HKTyp;
    HKHoeheMax = o.HKHoeheMax, HKHoeheMin = o.HKHoeheMin, HKTiefeMax = o.HKTiefeMax, HKTiefeMin = o.HKTiefeMin;
    HKLaengeMax = o.HKLaengeMax, HKLaengeMin = o.HKLaengeMin;
    IsGliedLaenge = o.IsGliedLaenge, IsTiefeTyp = o.IsTiefeTyp, IsHoehe = o.IsHoehe;
    KesselGUID = o.KesselGUID;
}

void TModelVirSanierung::AddToBuilding()
{
    // Without a building there is no list to join, and the presets keep the identity they had.
    if (!Building)
        return;
    NewIdentity();
    Building->RenovationPresets().Add(this);
    SetGuid(TGuid::NewGuid());
}

TModelVirSanierung* TModelVirSanierung::CreateCopy(const TModelVirSanierung& source, TModelVirBuilding& target)
{
    // Building has to be set before AddToBuilding, which otherwise returns without doing anything.
    // Number comes from the target and not from the source, so that ApplyToElements on the copy
    // changes the target's rows.
    auto* copy = target.Project->NewOwned<TModelVirSanierung>();
    copy->TakeChoicesFrom(source);
    copy->Building = &target;
    copy->Number = target.Number;
    copy->AddToBuilding();
    copy->Name = source.Name;
    return copy;
}

bool TModelVirSanierung::InsertUntold()
{
    // Unlike Insert, this shows no error box and does not read the row back, so RunningNumber is
    // not taken from the new row here.
    return TryInsertRow("Sanierung.Insert", Project->Database(), "SanierungVorgaben", RowColumns(), {"UUID", SqlGuid(GetGuid())});
}

bool TModelVirSanierung::LoadByGuid(const TGuid& guid)
{
    QSqlQuery q;
    try {
        q = ExecSql(Project->Database(),
                    QStringLiteral("select LfdNr, GebID, IsSanierAW, AWDicke, AWErsetz, IsSanierDA, DADicke, DAErsetz, "
                                   "IsSanierIW, IWDicke, IWErsetz, IsSanierDE, DEDicke, DEErsetz, IsSanierFB, FBDicke, "
                                   "FBErsetz, IsSanierAF, AFUWert, AFKatalogID, IsSanierAT, ATUWert, ATKatalogID, "
                                   "IsSpreizung, Spreizung, KesselNr, KesselTabID, Vorlauftemperatur, HKTyp, HKHoeheMax, "
                                   "HKHoeheMin, HKTiefeMax, HKTiefeMin, HKLaengeMax, HKLaengeMin, IsGliedLaenge, "
                                   "IsTiefeTyp, IsHoehe, KesselGUID from SanierungVorgaben where UUID = :UUID"),
                    {{"UUID", SqlGuid(guid)}});
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, environment::lkError, QStringLiteral("Sanierung.Load failed, sqlStr = ") + SqlFailureText(e));
        // True despite the failure: false is kept for a GUID that has no row. The fields stay as
        // they were before the call.
        return true;
    }
    if (!q.next())
        return false;
    SetGuid(guid);
    // Each call of b, f or n reads one column and moves i on, and the comma operator runs the
    // calls from left to right. The reads must therefore follow the select list exactly: LfdNr is
    // column 0, GebID 1, IsSanierAW 2, and after IsHoehe (37) i stands on KesselGUID (38). Two
    // reads in the wrong order raise no error; the values just land in each other's fields.
    int i = 0;
    auto b = [&] { return SafeVarToBool(q.value(i++)); };
    auto f = [&] { return SafeVarToFloat(q.value(i++)); };
    auto n = [&] { return SafeVarToInt(q.value(i++)); };
    RunningNumber = n();
    Number = n();
    IsSanierAW = b(), AWDicke = f(), AWErsetz = b();
    IsSanierDA = b(), DADicke = f(), DAErsetz = b();
    IsSanierIW = b(), IWDicke = f(), IWErsetz = b();
    IsSanierDE = b(), DEDicke = f(), DEErsetz = b();
    IsSanierFB = b(), FBDicke = f(), FBErsetz = b();
    IsSanierAF = b(), AFUWert = f(), AFKatalogID = n();
    IsSanierAT = b(), ATUWert = f(), ATKatalogID = n();
    IsSpreizung = b(), Spreizung = f(), KesselNr = n(), KesselTabID = n();
    Vorlauftemperatur = f();
    HKTyp = n(), HKHoeheMax = n(), HKHoeheMin = n(), HKTiefeMax = n(), HKTiefeMin = n();
    HKLaengeMax = n(), HKLaengeMin = n();
    IsGliedLaenge = b(), IsTiefeTyp = b(), IsHoehe = b();
    // A damaged GUID text must not make the project unreadable: the heat generator is then none.
    bool ok = false;
    KesselGUID = TGuid::FromString(q.value(i).toString(), &ok);
    // A null column is an ordinary "no heat generator" and is not logged; only a text that is
    // present and cannot be read is. Both reads use the same i, which is not moved on here.
    if (!ok && !q.value(i).isNull())
        CalcLog(2, environment::lkError, QStringLiteral("Sanierung.Load: KesselGUID ungültig"));
    return true;
}

TSqlColumns TModelVirSanierung::RowColumns() const
{
    // Presets loaded without their building pointer still write the right GebID, because
    // LoadByGuid puts that column into Number.
    return {{"GebID", Building ? Building->Number : Number},
            {"IsSanierAW", SqlBool(IsSanierAW)}, {"AWDicke", AWDicke}, {"AWErsetz", SqlBool(AWErsetz)},
            {"IsSanierDA", SqlBool(IsSanierDA)}, {"DADicke", DADicke}, {"DAErsetz", SqlBool(DAErsetz)},
            {"IsSanierIW", SqlBool(IsSanierIW)}, {"IWDicke", IWDicke}, {"IWErsetz", SqlBool(IWErsetz)},
            {"IsSanierDE", SqlBool(IsSanierDE)}, {"DEDicke", DEDicke}, {"DEErsetz", SqlBool(DEErsetz)},
            {"IsSanierFB", SqlBool(IsSanierFB)}, {"FBDicke", FBDicke}, {"FBErsetz", SqlBool(FBErsetz)},
            {"IsSanierAF", SqlBool(IsSanierAF)}, {"AFUWert", AFUWert}, {"AFKatalogID", AFKatalogID},
            {"IsSanierAT", SqlBool(IsSanierAT)}, {"ATUWert", ATUWert}, {"ATKatalogID", ATKatalogID},
            {"IsSpreizung", SqlBool(IsSpreizung)}, {"Spreizung", Spreizung}, {"KesselNr", KesselNr},
            {"KesselTabID", KesselTabID}, {"Vorlauftemperatur", Vorlauftemperatur}, {"HKTyp", HKTyp},
            {"HKHoeheMax", HKHoeheMax}, {"HKHoeheMin", HKHoeheMin}, {"HKTiefeMax", HKTiefeMax},
            {"HKTiefeMin", HKTiefeMin}, {"HKLaengeMax", HKLaengeMax}, {"HKLaengeMin", HKLaengeMin},
            {"IsGliedLaenge", SqlBool(IsGliedLaenge)}, {"IsTiefeTyp", SqlBool(IsTiefeTyp)},
            {"IsHoehe", SqlBool(IsHoehe)}, {"KesselGUID", SqlGuid(KesselGUID)}};
}

bool TModelVirSanierung::Insert()
{
    bool ok = true;
    try {
        InsertRow(Project->Database(), "SanierungVorgaben", RowColumns(), {"UUID", SqlGuid(GetGuid())});
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, environment::lkError, QStringLiteral("Sanierung.Insert failed, sqlStr = ") + SqlFailureText(e));
        environment::ShowErrorBox(environment::GetText(txtError) + QStringLiteral(":") + QString::fromUtf8(e.what()));
        ok = false;
    }
    // LfdNr is not among the written columns, so RunningNumber can only come from reading the
    // stored row.
    LoadByGuid(GetGuid());
    return ok;
}

bool TModelVirSanierung::Save(bool /*markBuilding*/)
{
    return TryUpdateRow("Sanierung.Save", Project->Database(), "SanierungVorgaben", RowColumns(),
                        {"UUID", SqlGuid(GetGuid())});
}

bool TModelVirSanierung::Delete()
{
    ExecSql(Project->Database(), QStringLiteral("delete from SanierungVorgaben where UUID = :UUID"),
            {{"UUID", SqlGuid(GetGuid())}});
    // The building's list gives up the presets while the project's list still holds them.
    if (TModelVirBuilding* building = Building) {
        building->RenovationPresets().Extract(this);
        building->SaveChildren();
    }
    Project->RenovationPresets.Remove(this);
    return true;
}

void TModelVirSanierung::ApplyToElements()
{
    const QString insulateReplace =
        QStringLiteral("UPDATE Bauteil SET Dicke = :Dicke, Lambda = :Lambda WHERE (GebaeudeNr = :Geb) and "
                       "(GeschossNr = 0) and (BauteilTyp = :Typ) and (AngrenzArt = :Art)");
    // Adding touches only rows whose thickness and conductivity are both 0, that is, rows without
    // insulation values so far. A row with Dicke 100 is left alone here and changes only under the
    // replace choice, whose statement lacks this condition. A null in either column does not equal
    // 0, so such a row is not filled either.
    const QString insulateAdd = insulateReplace + QStringLiteral(" and (Dicke = 0) and (Lambda = 0)");
    const QString renew = QStringLiteral("UPDATE Bauteil SET Katalog_ID = :Katalog, U_Wert = :U WHERE "
                                         "(GebaeudeNr = :Geb) and (GeschossNr = 0) and (BauteilTyp = :Typ)");
    struct TInsulation
    {
        bool Insulate;
        bool Replace;
        double Thickness;
        int Kind;
        int Adjacency;
    };
    // Each entry joins a choice to the rows it may change: AW and DA only where they border the
    // outside, IW, DE and FB only where they border unheated space. An IW row between two heated
    // rooms is therefore never insulated.
    const TInsulation insulations[] = {{IsSanierAW, AWErsetz, AWDicke, btAW, aaOutside},
                                       {IsSanierIW, IWErsetz, IWDicke, btIW, aaUnheated},
                                       {IsSanierDA, DAErsetz, DADicke, btDA, aaOutside},
                                       {IsSanierDE, DEErsetz, DEDicke, btDE, aaUnheated},
                                       {IsSanierFB, FBErsetz, FBDicke, btFB, aaUnheated}};
    const QSqlDatabase db = Project->Database();
    // Follows the statement in work so that the catch block can log it. It points at strings
    // declared before the try block, which are still alive there.
    const QString* last = nullptr;
    try {
        for (const TInsulation& k : insulations) {
            // The negated comparison skips NaN together with zero and negative thicknesses; a
            // choice that is switched on with thickness 0 changes nothing.
            if (!k.Insulate || !(k.Thickness > 0.0))
                continue;
            last = k.Replace ? &insulateReplace : &insulateAdd;
            ExecSql(db, *last,
                    {{"Dicke", k.Thickness}, {"Lambda", insulationLambda}, {"Geb", Number}, {"Typ", k.Kind},
                     {"Art", k.Adjacency}});
        }
        // This statement has no condition on AngrenzArt: every AF or AT row of storey 0 gets the
        // catalogue entry and U-value, whatever it borders.
        last = &renew;
        if (IsSanierAF)
            ExecSql(db, renew, {{"Katalog", AFKatalogID}, {"U", AFUWert}, {"Geb", Number}, {"Typ", btAF}});
        if (IsSanierAT)
            ExecSql(db, renew, {{"Katalog", ATKatalogID}, {"U", ATUWert}, {"Geb", Number}, {"Typ", btAT}});
        // Every changed row passes the element module's row handling (areas, losses, room loads).
        if (Building)
            if (IElementDataBinding* elements = ElementDataBinding())
                elements->RefreshBuildingBauteile(*Building);
    } catch (const std::exception&) {
        CalcLog(2, environment::lkError,
                QStringLiteral("SanierungBauteil.Save failed, sqlStr = ") + (last ? *last : QString()));
    }
}

std::optional<QStringList> TModelVirSanierung::LoadDistinctValues(THeizkoerperDatenColumn column,
                                                                  const std::vector<THeizkoerperDatenFilter>& filters)
{
    return SortedDistinctColumnValues(column, filters, QStringLiteral("Sanierung.Loaddata failed, sqlStr = "));
}

int TModelVirSanierung::FindCatalogueId(const QString& description, const QString& code) const
{
    int id = 0;
    try {
        QSqlQuery q = ExecSql(Project->Database(),
                              QStringLiteral("select Bauteil_ID from BauteilKatalog where (Beschreibung = :Beschreibung) "
                                             "and (Kennzeichen = :Kennzeichen) order by Bauteil_ID"),
                              {{"Beschreibung", description}, {"Kennzeichen", code}});
        // The rows come in rising Bauteil_ID and each overwrites the one before, so with matches
        // 12 and 40 the answer is 40.
        while (q.next())
            id = SafeVarToInt(q.value(0));
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, environment::lkError, QStringLiteral("BauteilKatalog_ID-Search failed, sqlStr = ") + SqlFailureText(e));
        return 0;
    }
    return id;
}

TModelVirBuilding* TModelVirSanierung::SourceBuildingOf(TModelVirCore* selected)
{
    if (!selected)
        return nullptr;
    // A project without buildings gives nullptr, which CreateVariantBuilding treats like an empty
    // selection.
    if (auto* project = dynamic_cast<TModelVirProject*>(selected))
        return project->Buildings.Count() > 0 ? project->Buildings.Item<TModelVirBuilding>(0) : nullptr;
    if (auto* building = dynamic_cast<TModelVirBuilding*>(selected))
        return building;
    if (auto* circuit = dynamic_cast<TModelVirCircuit*>(selected))
        return circuit->Building;
    // For a radiator this cast gives nullptr and the radiator's Room takes its place below; for a
    // room the cast already is the answer. Any other object leaves room null and so has no source
    // building.
    TModelVirRoom* room = dynamic_cast<TModelVirRoom*>(selected);
    if (auto* radiator = dynamic_cast<TModelVirRadiator*>(selected))
        room = radiator->Room;
    return room ? room->Building() : nullptr;
}

TModelVirBuilding* TModelVirSanierung::CreateVariantBuilding(TModelVirCore* selected)
{
    TModelVirBuilding* source = SourceBuildingOf(selected);
    if (!source) {
        CalcLog(3, environment::lkInfo, QStringLiteral("BufferCore leer --> exit"));
        return nullptr;
    }
    // The copy and its variant marks are written whole or not at all: refused (told once), nothing
    // of it stays in the model either.
    TModelVirBuilding* variant = nullptr;
    // Declared before the copy starts, so that what CopyBuilding creates can be discarded if a
    // later step answers false.
    TCreatedObjects made(*Project);
    if (!WriteOrDiscard(*Project, made, [&] {
            variant = CopyBuilding(*source, TBuildingCopy::NewVariant);
            if (!variant)
                return false;
            // CopyBuilding has no knowledge of these two marks beyond the copy kind, so they are
            // set afterwards and need the Save below. A false from that Save refuses the whole
            // variant, not just the marks.
            variant->Sanierungsalternative = true;
            variant->GebIdSan = source->Number;
            return variant->Save(false);
        }))
        return nullptr;
    // Set only after the write went through: a refused variant leaves the presets with the
    // building and number they had.
    Building = variant;
    Number = variant->Number;
    // The tree is optional. Without one the variant is complete all the same and is still
    // returned.
    if (ICalcTreeSync* sync = CalcTreeSync()) {
        sync->NamePastedObject(variant);
        sync->SelectObject(variant);
        sync->RenameNode(variant);
    }
    CalcLog(3, environment::lkInfo, QStringLiteral("TreeView aktualisieren"));
    return variant;
}

} // namespace calc
