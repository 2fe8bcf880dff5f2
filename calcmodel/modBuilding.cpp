#include "StoredEdit.h"
#include "modBuilding.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "modPlant.h"
#include "modSanierung.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRoom.h"

#include "Numbers.h"
#include "logger.h"

#include <cmath>
#include <optional>
#include <stdexcept>

using environment::lkError;
using environment::lkInfo;
using environment::SafeVarToBool;
using environment::SafeVarToInt;

namespace calc {

namespace {

constexpr int txtBuildingBaseName = 1631;
constexpr int txtMinAboveMax = 5992;
constexpr int txtMinBelow45 = 5993;
constexpr int txtAboveMaxForBoiler = 5994;
constexpr int txtReturnAboveFlow = 5638;
constexpr int txtRecalcNeeded = 5707;
constexpr int txtDistrictHeatingAbove90 = 6053;
constexpr int plantPage = 3;

QString Whole(double value)
{
    return QString::number(environment::Round(value));
}

} // namespace

TModelVirBuilding::TModelVirBuilding(TModelVirProject* project)
    : TModelVirCore(project), FAddress(std::make_unique<TModelVirContact>(project))
{
    JoinProjectList(&TModelVirProject::Buildings);
}

TModelVirBuilding::~TModelVirBuilding() = default;

int TModelVirBuilding::ListPosition() const
{
    return Project ? Project->Buildings.IndexOf(this) + 1 : 0;
}

TModelVirPlant* TModelVirBuilding::FirstPlant() const
{
    return static_cast<TModelVirPlant*>(FPlants.First());
}

bool TModelVirBuilding::Insert()
{
    if (!FAddress->Insert())
        return false;
    if (!TryInsertRow("Building.Insert", Project->Database(), "Gebaeude", RowColumns(), {"UUID", SqlGuid(GetGuid())}))
        return false;
    LoadByGuid(GetGuid());
    return true;
}

TSqlColumns TModelVirBuilding::RowColumns() const
{
    return {{"GebaeudeNr", Number},
            {"OrdnungsNummer", ListPosition()},
            {"KurzBezeichnung", Name},
            {"AdrID", FAddress->Number},
            {"GebKatName", GebKatName},
            {"BildPfad", BildPfad},
            {"Sanierungsalternative", SqlBool(Sanierungsalternative)},
            {"GebIDSan", GebIdSan},
            {"EigenesBild", SqlBool(EigenesBild)},
            {"EigenesBildPfad", EigenesBildPfad},
            {"Baujahr", Baujahr},
            {"hpGUID", SqlGuid(hpGUID)}};
}

bool TModelVirBuilding::LoadByGuid(const TGuid& guid)
{
    QSqlQuery q = ExecSql(Project->Database(),
                          QStringLiteral("select LfdNr, KurzBezeichnung, GebaeudeNr, AdrId, GebKatName, BildPfad, "
                                         "Sanierungsalternative, GebIdSan, EigenesBild, EigenesBildPfad, Baujahr, "
                                         "hpGUID from Gebaeude where UUID = :UUID"),
                          {{"UUID", SqlGuid(guid)}});
    bool found = false;
    int addressId = 0;
    while (q.next()) {
        // No text means no heat pump chosen (rows of upgraded older files); other text must be a GUID.
        const QString heatPumpText = q.value(11).toString().trimmed();
        const auto heatPump = heatPumpText.isEmpty() ? std::optional<TGuid>(TGuid::Zero()) : TGuid::Parse(heatPumpText);
        if (!heatPump)
            throw std::runtime_error("Gebaeude.hpGUID is not a GUID");
        found = true;
        SetGuid(guid);
        RunningNumber = SafeVarToInt(q.value(0));
        Name = q.value(1).toString();
        Number = SafeVarToInt(q.value(2));
        addressId = SafeVarToInt(q.value(3));
        GebKatName = q.value(4).toString();
        BildPfad = q.value(5).toString();
        Sanierungsalternative = SafeVarToBool(q.value(6));
        GebIdSan = SafeVarToInt(q.value(7));
        EigenesBild = SafeVarToBool(q.value(8));
        EigenesBildPfad = q.value(9).toString();
        Baujahr = SafeVarToInt(q.value(10));
        hpGUID = *heatPump;
    }
    q.finish();
    if (found)
        LoadRecalcMark();
    if (found && addressId == 0) {
        // Rows from older files have no address row yet: give them one.
        FAddress->NewIdentity();
        if (FAddress->Insert()) {
            addressId = FAddress->Number;
            // Told where it failed; the next open tries again.
            static_cast<void>(Save(false));
        }
    }
    if (addressId > 0)
        FAddress->LoadByRecordId(addressId);
    return true;
}

bool TModelVirBuilding::Save(bool markBuilding)
{
    const bool ok =
        TryUpdateRow("Building.Save", Project->Database(), "Gebaeude", RowColumns(), {"UUID", SqlGuid(GetGuid())});
    if (markBuilding)
        SetRecalcNeeded(1);
    return ok;
}

bool TModelVirBuilding::Delete()
{
    TModelVirProject* project = Project;
    ExecSql(project->Database(), QStringLiteral("delete from Gebaeude where UUID = :UUID"),
            {{"UUID", SqlGuid(GetGuid())}});
    if (Sanierungsalternative)
        while (TModelVirCore* preset = FRenovationPresets.First())
            preset->Delete();
    while (TModelVirCore* plant = FPlants.First())
        plant->Delete();
    while (TModelVirCore* circuit = FCircuits.First())
        circuit->Delete();
    // Presets of an original building stay in the project; they must not point to a freed building.
    for (TModelVirCore* o : FRenovationPresets)
        static_cast<TModelVirSanierung*>(o)->Building = nullptr;
    project->Buildings.Remove(this); // frees this building
    project->SaveChildren();
    return true;
}

void TModelVirBuilding::SaveChildren()
{
    // The first row that was not written ends it (told once, where it failed).
    for (TModelVirCore* circuit : FCircuits)
        if (!circuit->Save(true))
            return;
}

TModelVirBuilding* TModelVirBuilding::CreateCopy(const TModelVirBuilding& source)
{
    auto* copy = source.Project->NewOwned<TModelVirBuilding>();
    copy->AssignBuilding(source);
    copy->NextBuildingNumber();
    return copy;
}

void TModelVirBuilding::AssignBuilding(const TModelVirBuilding& source)
{
    Assign(source);
    CopyAddressFrom(source.Address());
    GebKatName = source.GebKatName;
    BildPfad = source.BildPfad;
    HeatLoadSum = source.HeatLoadSum;
    AreaSum = source.AreaSum;
    TotalVolumeFlow = source.TotalVolumeFlow;
    MixedReturnTemperature = source.MixedReturnTemperature;
    MaxFlowTemperature = source.MaxFlowTemperature;
    SpecificHeatLoad = source.SpecificHeatLoad;
    Sanierungsalternative = source.Sanierungsalternative;
    GebIdSan = source.GebIdSan;
    EigenesBild = source.EigenesBild;
    EigenesBildPfad = source.EigenesBildPfad;
    Baujahr = source.Baujahr;
}

void TModelVirBuilding::CopyAddressFrom(const TModelVirContact* contact)
{
    if (!FAddress || !Project || !contact) {
        CalcLog(2, lkError, QStringLiteral("addressobject in class modBuilding nor found"));
        return;
    }
    // The address keeps its own row and GUID and receives the stored data of the other row; a GUID
    // of the other row would stand twice in the file once the address is inserted.
    const int ownRecord = FAddress->Number;
    const TGuid ownGuid = FAddress->GetGuid();
    FAddress->LoadFromConnection(Project->Database(), contact->Number);
    FAddress->Number = ownRecord;
    FAddress->SetGuid(ownGuid.IsNull() ? TGuid::NewGuid() : ownGuid);
    // A row that was not written is told where it failed; the address in memory is the copy.
    static_cast<void>(FAddress->Save(false));
}

void TModelVirBuilding::CopyBauteilKatalog(const TModelVirBuilding& source, const TModelVirBuilding& target)
{
    static const QString columns = QStringLiteral(
        "Kennzeichen, Angrenzbedingung, Kennung, Bauteilbezeichnung, Beschreibung, [U-Wert], Schichten, Editierbar, "
        "F_GWert, F_Sonne, F_Rahmen, BauteilDicke, OrgKatalog, OrgKatalogID, GebKatName, %1, ImportAusXML, "
        "DefaultBauteil, EigenBauteil, FensterTuer, Geaendert, [U-WertStandard], Verwendet");
    TModelVirProject* project = source.Project;
    ExecSql(project->Database(),
            QStringLiteral("insert into BauteilKatalog (") + columns.arg(QStringLiteral("GebUUID")) +
                QStringLiteral(") SELECT ") + columns.arg(QStringLiteral(":Target")) +
                QStringLiteral(" FROM BauteilKatalog WHERE GebUUID = :Source"),
            {{"Target", SqlGuid(target.GetGuid())}, {"Source", SqlGuid(source.GetGuid())}});
    CalcLog(3, lkInfo, QStringLiteral("Action: Kopiere Bauteilkatalog"));
    if (IElementDataBinding* binding = ElementDataBinding())
        binding->LoadBauteilKatalog(*project);
    CalcLog(3, lkInfo, QStringLiteral("Action: Aktualisiere Bauteilkatalog"));
}

int TModelVirBuilding::NextBuildingNumber()
{
    const QVariant v = ScalarSql(Project->Database(), QStringLiteral("select max(GebaeudeNr) + 1 from Gebaeude"));
    Number = v.isNull() ? 1 : SafeVarToInt(v);
    return Number;
}

void TModelVirBuilding::SetRecalcNeeded(unsigned char value)
{
    const bool changed = (FRecalcNeeded != 0) != (value != 0);
    FRecalcNeeded = value;
    // An edit makes the last calculation's outcome a thing of the past: the checks tell the state.
    if (value != 0)
        for (TModelVirCore* circuit : FCircuits)
            static_cast<TModelVirCircuit*>(circuit)->ForgetCalculationOutcome();
    // The mark is kept in the building's row, so that a project opened again still shows what
    // waits for a calculation.
    if (changed && Project && Project->Database().isOpen()) {
        try {
            UpdateRow(Project->Database(), "Gebaeude", {{"Neuberechnen", SqlBool(value != 0)}}, {"UUID", SqlGuid(GetGuid())});
        } catch (const environment::EDatabaseError& e) {
            CalcLog(2, lkError, QStringLiteral("Building.SetRecalcNeeded failed, ") + SqlFailureText(e));
        }
    }
    if (ICalcTreeSync* sync = CalcTreeSync())
        sync->RecheckState(this);
}

void TModelVirBuilding::LoadRecalcMark()
{
    // Read on its own: a file whose upgrade has not added the column yet loads without the mark.
    try {
        FRecalcNeeded = SafeVarToBool(ScalarSql(Project->Database(),
                                                QStringLiteral("select Neuberechnen from Gebaeude where UUID = :UUID"),
                                                {{"UUID", SqlGuid(GetGuid())}}))
                            ? 1
                            : 0;
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, lkError, QStringLiteral("Building.Load failed, ") + SqlFailureText(e));
        FRecalcNeeded = 0;
    }
}

void TModelVirBuilding::ResetAsNew()
{
    NewIdentity();
    FRecalcNeeded = 0;
    MakeUniqueName(Project->Buildings, environment::GetText(txtBuildingBaseName));
    NextBuildingNumber();
    FAddress->NewIdentity();
    CopyAddressFrom(&Project->Owner());
}

unsigned char TModelVirBuilding::Check()
{
    TModelVirCore::Check();
    if (TModelVirPlant* plant = FirstPlant()) {
        const QString prefix = Name + QStringLiteral(": ");
        if (plant->MaxTemper >= 45.0 && plant->MaxTemper <= 130.0) {
            if (plant->MinTemperGef && plant->MinTemper > plant->MaxTemper) {
                const QString min = Whole(plant->MinTemper), max = Whole(plant->MaxTemper);
                AddFinding(stError,
                           environment::GetText(txtMinAboveMax) + QStringLiteral(" (%1 > %2 °C).").arg(min, max),
                           prefix + environment::GetText(txtMinAboveMax) +
                               QStringLiteral(" (%1 °C &gt; %2 °C).").arg(min, max),
                           mkFehler, plantPage);
            } else if (plant->MinTemperGef && plant->MinTemper < 45.0) {
                const QString text = environment::GetText(txtMinBelow45) + QStringLiteral(" (45 °C).");
                AddFinding(stError, text, prefix + text, mkFehler, plantPage);
            } else if (plant->MaxTemper > 90.0 && plant->WarmErzTyp != wetFernwaerme) {
                const QString text = environment::GetText(txtAboveMaxForBoiler) + QStringLiteral(" 90 °C.");
                AddFinding(stError, text, prefix + text, mkFehler, plantPage);
            } else if (plant->MaxTemper > 90.0 && plant->WarmErzTyp == wetFernwaerme) {
                AddFinding(stWarning,
                           environment::FormatText(environment::GetText(txtDistrictHeatingAbove90),
                                                   QStringLiteral("90"), {}, {}),
                           QString(), mkWarnung, plantPage);
            }
        }
        if (plant->WarmErzTyp == wetFernwaerme && plant->RuckTemper > plant->MaxTemper)
            AddFinding(stError, environment::GetText(txtReturnAboveFlow),
                       prefix + environment::GetText(txtReturnAboveFlow), mkWarnung, plantPage);
        plant->Check();
    }
    // A pending recalculation is a warning; it must not hide an error found above, or a building
    // whose plant is wrong would be calculated as soon as anything in it was edited.
    if (FRecalcNeeded && State != stError) {
        State = stWarning;
        LastMessageText = environment::GetText(txtRecalcNeeded);
    }
    return State;
}

void TModelVirBuilding::CalcTotals()
{
    HeatLoadSum = AreaSum = SpecificHeatLoad = TotalVolumeFlow = MixedReturnTemperature = MaxFlowTemperature = 0.0;
    for (TModelVirCore* o : FCircuits) {
        auto* c = static_cast<TModelVirCircuit*>(o);
        c->CalcSpecificHeatLoad();
        HeatLoadSum += c->TotalHeatLoad;
        AreaSum += c->TotalFloorArea;
        if (c->VorlaufTemperatur >= MaxFlowTemperature)
            MaxFlowTemperature = c->VorlaufTemperatur;
    }
    for (TModelVirCore* o : FCircuits) {
        auto* c = static_cast<TModelVirCircuit*>(o);
        if (!c->IsTempControlled) {
            TotalVolumeFlow += c->Volumenstrom;
            continue;
        }
        // A mixed circuit takes less flow at the building's higher supply temperature.
        const double denominator = MaxFlowTemperature - c->RuecklaufTemperatur;
        if (std::fabs(denominator) > environment::FloatTolerance)
            TotalVolumeFlow += (c->VorlaufTemperatur - c->RuecklaufTemperatur) * c->Volumenstrom / denominator;
        else
            CalcLog(3, lkError, QStringLiteral("nenner = 0: gesamtvolumenströme können nicht berechnet werden"));
    }
    if (FCircuits.Count() == 0) {
        CalcLog(4, lkInfo, QStringLiteral("Fertig, da building keine Heizkreise hat"));
        return;
    }

    auto* first = static_cast<TModelVirCircuit*>(FCircuits.First());
    first->MixingWeight = 1.0;
    const double firstHeatFlow = (first->VorlaufTemperatur - first->RuecklaufTemperatur) * first->Volumenstrom;
    const bool mixedReturnKnown = std::fabs(firstHeatFlow) > environment::FloatTolerance;
    if (mixedReturnKnown) {
        double weightedSum = 0.0, weights = 0.0;
        for (TModelVirCore* o : FCircuits) {
            auto* c = static_cast<TModelVirCircuit*>(o);
            if (c != first)
                c->MixingWeight = (c->VorlaufTemperatur - c->RuecklaufTemperatur) * c->Volumenstrom / firstHeatFlow;
            weightedSum += c->MixingWeight * c->RuecklaufTemperatur;
            weights += c->MixingWeight;
        }
        if (std::fabs(weights) > environment::FloatTolerance)
            MixedReturnTemperature = weightedSum / weights;
    } else {
        CalcLog(3, lkError, QStringLiteral("mvh = 0: volumenströme können nicht berechnet werden"));
    }

    if (AreaSum > 0.0)
        SpecificHeatLoad = HeatLoadSum / AreaSum;
    else
        CalcLog(3, lkError, QStringLiteral("Spezifische Heizlast kann nicht ermittelt werden, da die Fläche null ist"));

    // Without a mixed return temperature there is no spread to judge.
    if (mixedReturnKnown && MaxFlowTemperature - MixedReturnTemperature > 15.0 + environment::FloatTolerance)
        Messages().Add(TMeldung::CreateWithPage(
            Name + QStringLiteral(": ") +
                QStringLiteral("Die Spreizung von 15K konnte für dieses System nicht eingehalten werden!"),
            mkFehler, plantPage));
}

TModelVirBuilding* TModelVirBuilding::GetOriginalBuilding() const
{
    const QVariant uuid = ScalarSql(Project->Database(),
                                    QStringLiteral("select UUID from Gebaeude where GebaeudeNr = :GebIdSan"),
                                    {{"GebIdSan", GebIdSan}});
    if (uuid.isNull())
        return nullptr;
    return Project->FindBuilding(TModGuid::StringToGuidOrNull(uuid.toString()));
}

void TModelVirBuilding::ApplySimpleEntryDefaults()
{
    if (PowerFactor != 0) {
        PowerFactor = Project->PowerFactor;
        SaveOrRestore(*this, true); // refused (told): as the file holds it
    }
    for (TModelVirCore* circuit : FCircuits)
        static_cast<TModelVirCircuit*>(circuit)->ApplySimpleEntryDefaults();
}

void TModelVirBuilding::DeriveLoadsFromRadiators()
{
    for (TModelVirCore* circuit : FCircuits) {
        PowerFactor = Project->PowerFactor;
        static_cast<TModelVirCircuit*>(circuit)->DeriveLoadsFromRadiators();
    }
}

void TModelVirBuilding::RefreshBauteilUValues(bool force)
{
    IElementDataBinding* elements = ElementDataBinding();
    TProgressScope progress(
        QStringLiteral("Die U-Werte für die bereits bestehende Bauteile im Projekt werden aktualisiert"));
    progress.Set(5);
    // The catalogue is reloaded and the progress closed also when a room fails.
    struct TFinish
    {
        TModelVirProject* Project;
        IElementDataBinding* Elements;
        TProgressScope& Progress;
        ~TFinish()
        {
            if (Elements && Project)
                Elements->LoadBauteilKatalog(*Project);
            Progress.Set(100);
        }
    } finish{Project, elements, progress};
    // One pass for all rooms: the element page's room is put back once, at the end.
    TRoomPassScope pass(elements);

    const int step = FCircuits.Count() > 0 ? static_cast<int>(environment::Round(90.0 / FCircuits.Count())) : 0;
    for (TModelVirCore* o : FCircuits) {
        auto* circuit = static_cast<TModelVirCircuit*>(o);
        const int rooms = circuit->Rooms().Count();
        int i = 0;
        for (TModelVirCore* room : circuit->Rooms()) {
            if (elements)
                elements->RefreshRoomUValues(*static_cast<TModelVirRoom*>(room), force);
            ++i;
            if (environment::Round(static_cast<double>(i) / rooms * step) > 4) {
                i = 0;
                progress.Set(progress.Position() + 5);
            }
        }
    }
}

} // namespace calc
