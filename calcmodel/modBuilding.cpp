#include "StoredEdit.h"
#include "modBuilding.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "FlowLimit.h"
#include "modPlant.h"
#include "modSanierung.h"
#include "modVirBauteilKatType.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRoom.h"

#include "ADOHelper.h"
#include "Numbers.h"
#include "logger.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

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
        // A refused row is told where it failed; the next open tries again. An address that no
        // building row names does not stay behind.
        if (FAddress->Insert()) {
            if (Save(false))
                addressId = FAddress->Number;
            else
                FAddress->Delete();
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

std::vector<TModelVirBuilding*> TModelVirBuilding::Variants() const
{
    std::vector<TModelVirBuilding*> variants;
    if (!Project)
        return variants;
    for (TModelVirCore* o : Project->Buildings) {
        auto* building = static_cast<TModelVirBuilding*>(o);
        if (building != this && building->Sanierungsalternative && building->GebIdSan == Number)
            variants.push_back(building);
    }
    return variants;
}

bool TModelVirBuilding::Delete()
{
    TModelVirProject* project = Project;
    // A variant without its original has nothing to be measured against: it stays as an ordinary
    // building, named no more after a building the file does not hold. A refused row ends the delete.
    for (TModelVirBuilding* variant : Variants()) {
        variant->Sanierungsalternative = false;
        variant->GebIdSan = 0;
        if (!SaveOrRestore(*variant, false))
            return false; // told; the variant as the file holds it
    }
    const int position = project->Buildings.IndexOf(this);
    ExecSql(project->Database(), QStringLiteral("delete from Gebaeude where UUID = :UUID"),
            {{"UUID", SqlGuid(GetGuid())}});
    // Its element catalogue is its own: rows naming a building the file no longer holds would still be
    // read by catalogue name (the assistant's present U-values) and pile up at every re-created variant.
    const bool ownCatalogue = environment::HasTable(project->Database(), QStringLiteral("BauteilKatalog"));
    if (ownCatalogue)
        ExecSql(project->Database(), QStringLiteral("delete from BauteilKatalog where GebUUID = :UUID"),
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
    if (ownCatalogue)
        if (IElementDataBinding* binding = ElementDataBinding())
            binding->LoadBauteilKatalog(*project);
    // The buildings after it move up one place; nothing else of theirs changes.
    for (int i = position < 0 ? project->Buildings.Count() : position; i < project->Buildings.Count(); ++i) {
        const TModelVirCore* building = project->Buildings.GetItem(i);
        try {
            UpdateRow(project->Database(), "Gebaeude", {{"OrdnungsNummer", i + 1}}, {"UUID", SqlGuid(building->GetGuid())});
        } catch (const environment::EDatabaseError& e) {
            CalcLog(2, lkError, QStringLiteral("Building.Delete failed, ") + SqlFailureText(e));
            return false;
        }
    }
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
    TakeAddressFrom(source.Address());
    GebKatName = source.GebKatName;
    BildPfad = source.BildPfad;
    HeatLoadSum = source.HeatLoadSum;
    AreaSum = source.AreaSum;
    TotalVolumeFlow = source.TotalVolumeFlow;
    MixedReturnTemperature = source.MixedReturnTemperature;
    TotalsComplete = source.TotalsComplete;
    MaxFlowTemperature = source.MaxFlowTemperature;
    SpecificHeatLoad = source.SpecificHeatLoad;
    Sanierungsalternative = source.Sanierungsalternative;
    GebIdSan = source.GebIdSan;
    EigenesBild = source.EigenesBild;
    EigenesBildPfad = source.EigenesBildPfad;
    Baujahr = source.Baujahr;
}

bool TModelVirBuilding::CopyAddressFrom(const TModelVirContact* contact)
{
    if (!FAddress || !Project || !contact) {
        CalcLog(2, lkError, QStringLiteral("addressobject in class modBuilding nor found"));
        return false;
    }
    TakeAddressFrom(contact);
    return SaveOrRestore(*FAddress, false);
}

void TModelVirBuilding::TakeAddressFrom(const TModelVirContact* contact)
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
}

std::map<int, int> TModelVirBuilding::CopyBauteilKatalog(const TModelVirBuilding& source, const TModelVirBuilding& target)
{
    TModelVirProject* project = source.Project;
    const QSqlDatabase db = project->Database();
    // Row by row, so that the copy's elements can be pointed at the copy's own rows.
    std::vector<int> sourceRows;
    for (QSqlQuery q = ExecSql(db, QStringLiteral("select Bauteil_ID from BauteilKatalog where GebUUID = :Source order by Bauteil_ID"),
                               {{"Source", SqlGuid(source.GetGuid())}});
         q.next();)
        sourceRows.push_back(q.value(0).toInt());
    std::map<int, int> copies;
    const QString targetGuid = SqlGuid(target.GetGuid()).toString();
    for (int id : sourceRows)
        copies[id] = CopyCatalogueRow(db, id, targetGuid);
    CalcLog(3, lkInfo, QStringLiteral("Action: Kopiere Bauteilkatalog"));
    if (IElementDataBinding* binding = ElementDataBinding())
        binding->LoadBauteilKatalog(*project);
    CalcLog(3, lkInfo, QStringLiteral("Action: Aktualisiere Bauteilkatalog"));
    return copies;
}

int TModelVirBuilding::NextBuildingNumber()
{
    const QVariant v = ScalarSql(Project->Database(), QStringLiteral("select max(GebaeudeNr) + 1 from Gebaeude"));
    Number = v.isNull() ? 1 : SafeVarToInt(v);
    return Number;
}

void TModelVirBuilding::SetRecalcNeeded(unsigned char value)
{
    FRecalcNeeded = value;
    if (value == 0)
        FRecalcFromFile = false;
    // An edit makes the last calculation's outcome a thing of the past: every circuit of the building
    // waits for a new calculation (the building's run ties their flow temperatures together).
    if (value != 0)
        ForgetCalculationFindings();
    for (TModelVirCore* o : FCircuits) {
        auto* circuit = static_cast<TModelVirCircuit*>(o);
        circuit->MarkEdited(value != 0);
        if (value != 0)
            circuit->ForgetCalculationOutcome();
        if (ICalcTreeSync* sync = CalcTreeSync())
            sync->RecheckState(circuit);
    }
    StoreRecalcMark(value != 0);
    if (ICalcTreeSync* sync = CalcTreeSync())
        sync->RecheckState(this);
}

void TModelVirBuilding::MarkCalculated()
{
    FRecalcNeeded = 0;
    FRecalcFromFile = false;
    // A building with a failed circuit, or one edited since its last calculation (a run of another
    // circuit), stays marked in the file, so that a project opened again does not count it as calculated.
    const bool failed = std::any_of(FCircuits.begin(), FCircuits.end(), [](const TModelVirCore* o) {
        const auto* c = static_cast<const TModelVirCircuit*>(o);
        return c->ResultFailed() || c->EditedSinceCalculation();
    });
    StoreRecalcMark(failed);
    if (ICalcTreeSync* sync = CalcTreeSync())
        sync->RecheckState(this);
}

void TModelVirBuilding::StoreRecalcMark(bool mark)
{
    // The mark is kept in the building's row, so that a project opened again still shows what
    // waits for a calculation.
    if (mark == FRecalcStored || !Project || !Project->Database().isOpen())
        return;
    try {
        UpdateRow(Project->Database(), "Gebaeude", {{"Neuberechnen", SqlBool(mark)}}, {"UUID", SqlGuid(GetGuid())});
        FRecalcStored = mark;
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, lkError, QStringLiteral("Building.SetRecalcNeeded failed, ") + SqlFailureText(e));
    }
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
    FRecalcStored = FRecalcNeeded != 0;
    FRecalcFromFile = FRecalcNeeded != 0;
}

void TModelVirBuilding::ResetAsNew()
{
    NewIdentity();
    FRecalcNeeded = 0;
    FRecalcStored = false;
    FRecalcFromFile = false;
    MakeUniqueName(Project->Buildings, environment::GetText(txtBuildingBaseName));
    NextBuildingNumber();
    FAddress->NewIdentity();
    TakeAddressFrom(&Project->Owner());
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
                               QStringLiteral(" (%1 °C > %2 °C).").arg(min, max),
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
    // A variant's heat pump that the catalogue no longer holds: its maximum flow temperature is unknown,
    // and the calculation holds the circuits to the plant's alone.
    if (State != stError && HeatPumpMaximumOf(*this).Lookup == THeatPumpLookup::NotInCatalogue) {
        const QString text = QStringLiteral("Die Wärmepumpe der Variante ist nicht mehr im Katalog (%1); ihre maximale "
                                            "Vorlauftemperatur wird nicht berücksichtigt. Bitte im Sanierungsassistenten eine Wärmepumpe wählen.")
                                 .arg(hpGUID.ToString());
        AddFinding(stWarning, text, Name + QStringLiteral(": ") + text, mkWarnung, plantPage);
    }
    TellCalculationFindings();
    // A pending recalculation is a warning; it must not hide an error found above, or a building
    // whose plant is wrong would be calculated as soon as anything in it was edited. A mark the file
    // kept only for failed runs whose outcomes its circuits restored is told by those circuits, as
    // it was before the project was closed.
    const bool toldByCircuits =
        FRecalcFromFile && FCircuits.Count() > 0 && std::all_of(FCircuits.begin(), FCircuits.end(), [](const TModelVirCore* o) {
            const auto* c = static_cast<const TModelVirCircuit*>(o);
            return c->HasCalculationOutcome() && !c->EditedSinceCalculation();
        });
    if (FRecalcNeeded && State != stError && !toldByCircuits) {
        State = stWarning;
        LastMessageText = environment::GetText(txtRecalcNeeded);
        AwaitsCalculation = true;
    }
    return State;
}

void TModelVirBuilding::CalcTotals()
{
    HeatLoadSum = AreaSum = SpecificHeatLoad = TotalVolumeFlow = MixedReturnTemperature = MaxFlowTemperature = 0.0;
    // The loads are the rooms'; flows and temperatures only those of circuits with a result.
    std::vector<TModelVirCircuit*> calculated;
    for (TModelVirCore* o : FCircuits) {
        auto* c = static_cast<TModelVirCircuit*>(o);
        c->CalcSpecificHeatLoad();
        HeatLoadSum += c->TotalHeatLoad;
        AreaSum += c->TotalFloorArea;
        c->MixingWeight = 0.0;
        if (c->ResultFailed())
            continue;
        calculated.push_back(c);
        if (c->VorlaufTemperatur >= MaxFlowTemperature)
            MaxFlowTemperature = c->VorlaufTemperatur;
    }
    TotalsComplete = calculated.size() == static_cast<std::size_t>(FCircuits.Count());
    for (TModelVirCircuit* c : calculated) {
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
    if (AreaSum > 0.0)
        SpecificHeatLoad = HeatLoadSum / AreaSum;
    else
        CalcLog(3, lkError, QStringLiteral("Spezifische Heizlast kann nicht ermittelt werden, da die Fläche null ist"));
    if (calculated.empty())
        return;

    TModelVirCircuit* first = calculated.front();
    first->MixingWeight = 1.0;
    const double firstHeatFlow = (first->VorlaufTemperatur - first->RuecklaufTemperatur) * first->Volumenstrom;
    const bool mixedReturnKnown = std::fabs(firstHeatFlow) > environment::FloatTolerance;
    if (mixedReturnKnown) {
        double weightedSum = 0.0, weights = 0.0;
        for (TModelVirCircuit* c : calculated) {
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

    // Without a mixed return temperature of every circuit there is no spread to judge. Told once:
    // the pages and printouts total the building again each time they show it.
    if (TotalsComplete && mixedReturnKnown && MaxFlowTemperature - MixedReturnTemperature > 15.0 + environment::FloatTolerance) {
        const QString text = Name + QStringLiteral(": ") +
                             QStringLiteral("Die Spreizung von 15K konnte für dieses System nicht eingehalten werden!");
        bool told = false;
        for (int i = 0; i < Messages().Count() && !told; ++i)
            told = Messages().GetItem(i)->GetText() == text;
        if (!told)
            Messages().Add(TMeldung::CreateWithPage(text, mkFehler, plantPage));
    }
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
