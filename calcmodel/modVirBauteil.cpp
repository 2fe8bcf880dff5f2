#include "modVirBauteil.h"

#include "CalcSql.h"
#include "modBuilding.h"
#include "modVirBauteilKatType.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRoom.h"

#include "Numbers.h"

using environment::SafeVarToFloat;
using environment::SafeVarToInt;

namespace calc {

namespace {
std::unique_ptr<TdmTabellen> gModule;
inline constexpr int txtElementDbError = 2040;
} // namespace

TdmTabellen* dmTabellen()
{
    return gModule.get();
}

bool CreateDataModTabellen()
{
    gModule = std::make_unique<TdmTabellen>();
    SetElementDataBinding(gModule.get());
    return true;
}

void FreeDataModTabellen()
{
    if (ElementDataBinding() == gModule.get())
        SetElementDataBinding(nullptr);
    gModule.reset();
}

TdmTabellen::TdmTabellen() : FBauteil(std::make_unique<TBauteil>())
{
    tabBauteil.AfterScroll = [this](TSqlDataSet&) { tabAfterScroll(); };
    tabBauteil.AfterPost = [this](TSqlDataSet&) { tabBauteilAfterPost(); };
    FEventsEnabled = true;
}

TdmTabellen::~TdmTabellen()
{
    FEventsEnabled = false;
    tabBauteil.AfterScroll = nullptr;
    tabBauteil.AfterPost = nullptr;
    tabBauteil.Close();
}

void TdmTabellen::SetConnection(const QSqlDatabase& db)
{
    tabBauteil.SetConnection(db);
}

void TdmTabellen::SetConnection(TModelVirProject& project)
{
    SetConnection(project.Database());
}

void TdmTabellen::setFilterBauteil(TModelVirRoom* room)
{
    FBauteil->SetRoom(room);
    tabBauteil.Close();
    if (!room) {
        FBauteil->Clear(true);
        return;
    }
    tabBauteil.SetFilter({{QStringLiteral("GebaeudeNr"), room->BuildingNumber()}, {QStringLiteral("RaumNr"), room->Number}},
                         QStringLiteral("OrdnungsNummer"));
    try {
        tabBauteil.Open();
    } catch (const environment::EDatabaseError& e) {
        tabBauteil.Close();
        environment::ShowTextErrorBoxFmt(txtElementDbError, {},
                                         QString::fromUtf8(e.what()) + QStringLiteral(" TdmTabellen.setFilterBauteil\r\n"));
    }
}

void TdmTabellen::RefreshBauteile()
{
    const int lfdNr = FBauteil->LfdNr;
    if (!tabBauteil.Active())
        return;
    TEventsOff eventsOff(*this);
    tabBauteil.Requery();
    if (lfdNr > 0 && tabBauteil.Locate(QStringLiteral("LfdNr"), lfdNr))
        FBauteil->ReadRow();
}

void TdmTabellen::RefreshLevel(unsigned char level)
{
    if (level == DetailLevel && level == 4)
        FBauteil->Refresh();
}

void TdmTabellen::tabAfterScroll()
{
    if (!FEventsEnabled)
        return;
    TEventsOff eventsOff(*this);
    RefreshLevel(4);
}

void TdmTabellen::tabBauteilAfterPost()
{
    TEventsOff eventsOff(*this);
    FBauteil->AfterPost();
    TModelVirRoom* room = FBauteil->Room();
    if (!room)
        return;
    const double before = room->TransmissionsWaermeverlust;
    if (!environment::FloatsDiffer(room->CalcTransmissionLoss(), before))
        return;
    // A heat load the user entered is kept; the room still stores its new transmission loss.
    if (!room->ManuelleEingabeHL) {
        room->NormHeizlast = room->CalcHeatLoad();
        room->NettoHeizlast = room->NormHeizlast;
    }
    room->Save(true);
}

void TdmTabellen::WalkRows()
{
    tabBauteil.First();
    while (!tabBauteil.Eof())
        tabBauteil.Next();
}

void TdmTabellen::RefreshBuildingBauteile(TModelVirBuilding& building)
{
    for (TModelVirCore* circuit : building.Circuits())
        for (TModelVirCore* room : static_cast<TModelVirCircuit*>(circuit)->Rooms()) {
            setFilterBauteil(static_cast<TModelVirRoom*>(room));
            WalkRows();
        }
}

void TdmTabellen::LoadBauteilKatalog(TModelVirProject& project)
{
    calc::LoadBauteilKatalog(project.Database(), project.ElementCatalogue);
}

void TdmTabellen::SetAngrenzTemperaturen(TModelVirProject& project, double designOutdoorTemperature,
                                         double annualMeanTemperature)
{
    ExecSql(Connection(), QStringLiteral("update Bauteil set AngrenzTemperatur = :T where AngrenzArt = 1"),
            {{"T", designOutdoorTemperature}});
    ExecSql(Connection(), QStringLiteral("update Bauteil set AngrenzTemperatur = :T where AngrenzArt = 2"),
            {{"T", annualMeanTemperature}});
    for (TModelVirCore* o : project.Rooms) {
        auto* room = static_cast<TModelVirRoom*>(o);
        setFilterBauteil(room);
        WalkRows();
        room->Save(false);
    }
}

void TdmTabellen::RefreshRoomUValues(TModelVirRoom& room, bool force)
{
    TModelVirBuilding* building = room.Building();
    if (!building)
        return;
    setFilterBauteil(&room);
    tabBauteil.First();
    while (!tabBauteil.Eof()) {
        double uValue = SafeVarToFloat(tabBauteil.Value(QStringLiteral("U_Wert")));
        int katalogId = SafeVarToInt(tabBauteil.Value(QStringLiteral("Katalog_ID")));
        QString kennung;
        if (MatchCatalogueEntry(uValue, katalogId, kennung, force, *building, Connection())) {
            tabBauteil.Edit();
            tabBauteil.SetValue(QStringLiteral("Katalog_ID"), katalogId);
            tabBauteil.SetValue(QStringLiteral("U_Wert"), uValue);
            tabBauteil.Post();
            RefreshBauteile();
            FBauteil->UpdateParentAbzugsflaeche();
            FBauteil->UpdateDerivedFields();
        }
        tabBauteil.Next();
    }
}

} // namespace calc
