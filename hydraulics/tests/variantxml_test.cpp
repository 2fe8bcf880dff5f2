// A renovation variant with a catalogue heat pump and a catalogue pump, exported as XML and read into
// a new project file: everything it stored comes back, and it calculates to the same numbers.

#include "CircuitCalcTestSupport.h"

#include "../../catalogdb/tests/ShippedHeatPumps.h"

#include "../CircuitCurve.h"

#include "ProjectXml.h"
#include "modVirProject.h"

#include <QDomDocument>

namespace {

using namespace circuitcalctest;

// Takes two text snapshots of a variant, one of its stored fields and one of its calculated
// results, so that a variant before export and the same variant after import can be compared line
// by line. The lines follow the order of the child lists, so an import that reorders plants,
// presets, circuits or radiators changes the text too.
class VariantXml : public CircuitCalc
{
protected:
    // Every stored field of the variant that its calculation and pages read, one "name: value" line each.
    static QStringList StoredFields(TModelVirBuilding& variant)
    {
        QStringList lines;
        // Turning every value into text through QVariant formats both sides alike, and the name in
        // front shows which field differs when the comparison fails.
        auto add = [&lines](const QString& name, const QVariant& value) { lines << name + QStringLiteral(": ") + value.toString(); };
        add(QStringLiteral("building name"), variant.Name);
        add(QStringLiteral("building variant"), variant.Sanierungsalternative);
        add(QStringLiteral("building heat pump"), variant.hpGUID.ToString());
        // Plants, presets and circuits each give their own lines, so a lost or doubled child shows
        // up as missing or extra lines even when the other values agree.
        for (TModelVirCore* p : variant.Plants()) {
            auto* plant = static_cast<TModelVirPlant*>(p);
            add(QStringLiteral("plant type"), plant->AnlageTyp);
            add(QStringLiteral("plant max flow temperature"), plant->MaxTemper);
        }
        for (TModelVirCore* s : variant.RenovationPresets()) {
            auto* preset = static_cast<TModelVirSanierung*>(s);
            add(QStringLiteral("preset heat pump"), preset->KesselGUID.ToString());
            add(QStringLiteral("preset target"), preset->Vorlauftemperatur);
            add(QStringLiteral("preset radiator type"), preset->HKTyp);
        }
        for (TModelVirCore* c : variant.Circuits()) {
            auto* circuit = static_cast<TModelVirCircuit*>(c);
            // The values differ in type; holding them as QVariant lets one loop write them all. A
            // new pump field that must survive the export belongs in this table.
            const std::pair<const char*, QVariant> fields[] = {
                {"name", circuit->Name},
                {"length", circuit->MaxLaenge},
                {"has pump", circuit->HasPump},
                {"pump name", circuit->PumpName},
                {"pump from catalogue", circuit->IsProduced},
                {"pump controlled", circuit->IsPumpControlled},
                {"pump stages", circuit->CountSteps},
                {"pump range from", circuit->PumpControlledFrom},
                {"pump range to", circuit->PumpControlledTo},
                {"pump pressure unit", circuit->DisplayUnitControlledPump},
                {"pump replaceable", circuit->IsPumpReplaceable},
                {"pump head", circuit->Foerderhoehe},
                {"pump catalogue", circuit->DBName},
                {"pump maker id", circuit->HerstellerID},
                {"pump maker", circuit->HerstellerName},
                {"pump energy label", circuit->EnergieLabel},
                {"pump nominal size", circuit->Nennweite},
                {"pump max flow", circuit->MaxVolumenstrom},
                {"pump min head", circuit->MinFoerdehoehe},
                {"pump max head", circuit->MaxFoerdehoehe},
                {"pump picture", circuit->ImageName},
            };
            for (const auto& [name, value] : fields)
                add(QStringLiteral("circuit ") + QLatin1String(name), value);
            // Both kinds of curve are read whatever kind the circuit uses, and the flag becomes
            // part of the line, so points that came back under the wrong kind do not pass as
            // equal.
            for (const bool controlled : {true, false})
                for (const TCurvePoint& point : LoadCurvePoints(*circuit, controlled)) {
                    QStringList values;
                    // QString::number writes six significant digits by default, so a smaller
                    // rounding difference in a curve value does not show.
                    for (const double v : point.Values)
                        values << QString::number(v);
                    add(QStringLiteral("curve point %1").arg(controlled), values.join(QLatin1Char(' ')));
                }
            for (TModelVirCore* r : circuit->Rooms())
                for (TModelVirCore* h : static_cast<TModelVirRoom*>(r)->Radiators()) {
                    auto* radiator = static_cast<TModelVirRadiator*>(h);
                    add(QStringLiteral("radiator rated"), radiator->NormLeistung75_65_20);
                    add(QStringLiteral("radiator exponent"), radiator->Exponent);
                    add(QStringLiteral("radiator valve"), radiator->VentilHersteller);
                }
        }
        return lines;
    }

    // The numbers the variant's calculation gives.
    QStringList Calculated(TModelVirBuilding& variant)
    {
        // The evaluator lives only as long as this call, so the shared context may point to it
        // only until the end of the method.
        TPumpStageEvaluator curves;
        Context.PumpStages = &curves;
        Context.RenovationMode = false;
        variant.SetRecalcNeeded(0);
        TCalcDriver driver(Context);
        QStringList lines;
        // The outcome must stay the first line, because the test checks calculated.first() before
        // it compares anything else.
        lines << QStringLiteral("outcome %1").arg(int(driver.CalcBuilding(variant)));
        for (TModelVirCore* c : variant.Circuits()) {
            auto* circuit = static_cast<TModelVirCircuit*>(c);
            // Read after CalcBuilding has run, so these lines show the result of this calculation.
            // The message text is included so that a differing state comes with its explanation.
            lines << QStringLiteral("state %1 %2").arg(circuit->State).arg(circuit->LastMessageText)
                  << QStringLiteral("flow %1 return %2 volume %3").arg(circuit->VorlaufTemperatur).arg(circuit->RuecklaufTemperatur).arg(circuit->Volumenstrom)
                  << QStringLiteral("design head %1 stage %2").arg(circuit->PumpHeadDesign).arg(circuit->PumpStage);
            for (TModelVirCore* r : circuit->Rooms())
                for (TModelVirCore* h : static_cast<TModelVirRoom*>(r)->Radiators())
                    lines << QStringLiteral("presetting ") + static_cast<TModelVirRadiator*>(h)->PresettingText;
        }
        // Puts the fixture's own evaluator back before the local one is destroyed; otherwise the
        // context would keep a dangling pointer.
        Context.PumpStages = &Stages;
        return lines;
    }
};

TEST_F(VariantXml, ACatalogueHeatPumpAndPumpComeBackAndCalculateTheSame)
{
    const catalogdbtest::TShippedHeatPumps heatPumps;
    const TGuid heatPump = *TGuid::Parse(QStringLiteral("{A0C94598-C9F0-56D8-B4E0-6CDC7C5E7B1C}"));
    TModelVirBuilding* variant = AddBuilding();
    variant->Name = QStringLiteral("Variante WP");
    // The variant refers to its original by that building's number. After the import the link is
    // checked through GetOriginalBuilding.
    variant->GebIdSan = Building->Number;
    variant->Sanierungsalternative = true;
    variant->hpGUID = heatPump;
    ASSERT_TRUE(variant->Save(false));
    AddPlant(variant, 1, 60.0);
    auto* preset = Project->NewOwned<TModelVirSanierung>();
    preset->Building = variant;
    preset->AddToBuilding();
    preset->KesselGUID = heatPump;
    preset->Vorlauftemperatur = 60.0;
    ASSERT_TRUE(preset->Insert());
    TModelVirCircuit* circuit = NewCircuit(variant);
    // A stage pump as the catalogue choice writes it: its header and one row per curve point.
    circuit->PumpName = QStringLiteral("Nassläufer 32-8");
    circuit->IsProduced = true;
    circuit->IsPumpControlled = false;
    circuit->CountSteps = 3;
    circuit->DBName = QStringLiteral("Pumpen.mdb");
    circuit->HerstellerID = 17;
    circuit->HerstellerName = QStringLiteral("Wexlar");
    circuit->EnergieLabel = QStringLiteral("A");
    circuit->Nennweite = QStringLiteral("DN 32");
    circuit->MaxVolumenstrom = 3.5;
    circuit->MinFoerdehoehe = 1.5;
    circuit->MaxFoerdehoehe = 8.0;
    circuit->ImageName = QStringLiteral("nl32.bmp");
    ASSERT_TRUE(circuit->Save(false));
    // Three stages with three points each, matching the CountSteps of 3 above. The first number of
    // a row is the stage; within a stage the second rises while the third falls, as in stage 3
    // from 4.0 down to 2.25.
    ASSERT_TRUE(ReplaceCurveByCataloguePoints(*circuit, {{1, 0.0, 2.0}, {1, 0.2, 1.5}, {1, 0.5, 0.5},
                                                          {2, 0.0, 3.0}, {2, 0.2, 2.5}, {2, 0.5, 1.2},
                                                          {3, 0.0, 4.0}, {3, 0.2, 3.5}, {3, 0.5, 2.25}}));
    AddRoomWithRadiator(circuit, 30.0);

    // The calculation runs before the snapshot and before the export, so a field that it changes
    // has the same value in both. On the imported side the order is reversed: the fields are read
    // before that variant is calculated.
    const QStringList calculated = Calculated(*variant);
    // Two calculations that both stop early could give equal texts, so the comparison below means
    // something only if this one is done. On failure all the lines are printed.
    ASSERT_TRUE(calculated.first() == QStringLiteral("outcome %1").arg(int(TCalcOutcome::Done))) << calculated.join(QLatin1Char('\n')).toStdString();
    const QStringList stored = StoredFields(*variant);

    // The whole project: the variant stays behind its original, whose circuits are calculated
    // without their pump.
    QDomDocument doc = NewProjectDocument();
    ExportProjectXml(*Project, doc);
    TModelVirProject* imported = NewProject(QStringLiteral("Importiert"));
    ASSERT_TRUE(ImportiereXML(imported, doc).ProjectRead);
    // The fixture's pointer is switched first, because the checks below read the buildings through
    // Project.
    Project = imported;
    ReopenProject(); // what the file holds, not what the import kept in memory
    ASSERT_EQ(Project->Buildings.Count(), 2);
    TModelVirBuilding* back = Project->Buildings.Item<TModelVirBuilding>(1);
    // This compares pointers, so the original must be the very object held by the reopened
    // project, not merely a building with equal data.
    EXPECT_EQ(back->GetOriginalBuilding(), Building);

    // Joined into one text, so a failure prints both snapshots in full and not just a differing
    // count.
    EXPECT_EQ(StoredFields(*back).join(QLatin1Char('\n')).toStdString(), stored.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(Calculated(*back).join(QLatin1Char('\n')).toStdString(), calculated.join(QLatin1Char('\n')).toStdString());
}

// A heat pump text that names no heat pump leaves the variant and its presets without one, not with
// a wrong one.
TEST_F(VariantXml, UnreadableHeatPumpTextsLeaveNoHeatPump)
{
    TModelVirBuilding* variant = AddBuilding();
    variant->Sanierungsalternative = true;
    ASSERT_TRUE(variant->Save(false));
    auto* preset = Project->NewOwned<TModelVirSanierung>();
    preset->Building = variant;
    preset->AddToBuilding();
    ASSERT_TRUE(preset->Insert());
    QDomDocument doc = NewProjectDocument();
    ExportProjectXml(*Project, doc, variant);
    const QDomElement building = doc.documentElement().firstChildElement(QStringLiteral("building"));
    // With no heat pump set, the export leaves the attribute out. The loop below therefore adds it
    // to the document itself.
    EXPECT_FALSE(building.hasAttribute(QStringLiteral("heatPumpGuid")));
    for (const char* text : {"", "kein GUID", "{00000000-0000-0000-0000-000000000000}"}) {
        SCOPED_TRACE(text);
        // QDomDocument copies share their nodes, so a plain copy would carry the edits back into
        // doc. The deep clone gives each text an unedited document.
        QDomDocument copy = doc.cloneNode(true).toDocument();
        QDomElement b = copy.documentElement().firstChildElement(QStringLiteral("building"));
        b.setAttribute(QStringLiteral("heatPumpGuid"), QString::fromLatin1(text));
        // The element names must match the export. For a name that is not found Qt returns a null
        // element, and setting an attribute on that does nothing, so the preset would then go
        // untested.
        b.firstChildElement(QStringLiteral("sanierungvorgaben"))
            .firstChildElement(QStringLiteral("sanassistanl"))
            .setAttribute(QStringLiteral("kesselguid"), QString::fromLatin1(text));
        TModelVirProject* imported = NewProject(QStringLiteral("Importiert"));
        ASSERT_TRUE(ImportiereXML(imported, copy).ProjectRead);
        // The export was given the variant as its third argument, so the document holds that one
        // building without its original.
        ASSERT_EQ(imported->Buildings.Count(), 1);
        auto* back = imported->Buildings.Item<TModelVirBuilding>(0);
        EXPECT_TRUE(back->hpGUID.IsZero());
        // The preset must still be there: only its heat pump may be missing, not the whole entry.
        ASSERT_EQ(back->RenovationPresets().Count(), 1);
        EXPECT_FALSE(static_cast<TModelVirSanierung*>(back->RenovationPresets().GetItem(0))->KesselGUID.IsAssigned());
    }
    Project = nullptr; // the fixture's project went with the first import
}

} // namespace
