// The renovation evaluation of a variant against its original building: the circuit table with the
// renovated radiators walked in parallel, and the building table by the number of circuits.

#include "ResultsTestSupport.h"

#include "ResultTables.h"
#include "ToolsCalc.h"

#include "modPlant.h"

#include <QTextCursor>
#include <QTextTable>

#include <functional>

using namespace results;
using calc::TModelVirCircuit;
using calc::TModelVirRadiator;
using calc::TModelVirRoom;

namespace {

class RenovationTables : public restest::TResultsFixture
{
protected:
    void SetUp() override
    {
        TResultsFixture::SetUp();
        Building->Name = QStringLiteral("Altbau");
        Original = AddCircuit();
        TModelVirRoom* originalRoom = AddRoom(Original, 1500.0);
        originalRoom->Name = QStringLiteral("Wohnen");
        AddRadiator(originalRoom)->Name = QStringLiteral("alt");
        // The original holds the results of its last calculation: the evaluation compares with them.
        Original->VorlaufTemperatur = 55.0;
        Original->Volumenstrom = 0.05;
        Building->SetRecalcNeeded(0);

        Variant = AddBuilding();
        Variant->Name = QStringLiteral("Variante");
        Variant->Sanierungsalternative = true;
        Variant->GebIdSan = Building->Number;
        ASSERT_TRUE(Variant->Save(false));
        Circuit = AddCircuit(Variant);
        Circuit->Name = QStringLiteral("HK <neu>");
        TModelVirRoom* room = AddRoom(Circuit, 1500.0);
        room->Name = QStringLiteral("Wohnen");
        First = AddRadiator(room, calc::rtPanel, 600, 1400); // longer than the original's
        First->Name = QStringLiteral("neu 1");
        First->Saniert = true;
        First->VentilHersteller = QStringLiteral("Heimeier");
        First->ValveTypeUsed = QStringLiteral("V-exakt");
        First->PresettingText = QStringLiteral("5");
        Second = AddRadiator(room); // beyond the original's last radiator
        Second->Name = QStringLiteral("neu 2");
        Second->Saniert = true;
    }

    calc::TModelVirBuilding* Variant = nullptr;
    TModelVirCircuit* Original = nullptr;
    TModelVirCircuit* Circuit = nullptr;
    TModelVirRadiator* First = nullptr;
    TModelVirRadiator* Second = nullptr;
};

TEST_F(RenovationTables, CircuitEvaluation)
{
    Circuit->IsPumpControlled = false;
    Circuit->CountSteps = 3;
    Circuit->PumpStage = QStringLiteral("2");
    Circuit->Foerderhoehe = 250;
    Circuit->Volumenstrom = 0.0645;
    Circuit->VorlaufTemperatur = 55;
    Circuit->RuecklaufTemperatur = 0;

    THtmlReport report;
    TResultTables().addSanierungCircuit(report, Circuit);
    const QString b = QStringLiteral("<td class=\"vr_mld_bezeichnung\">%1</td>");
    const QString v = QStringLiteral("<td class=\"vr_mld_id_bezeichnung\">%1</td>");
    const QString vn = QStringLiteral("<td class=\"vr_mld_id_bezeichnung vr_zahl\">%1</td>"); // never broken
    auto row = [&](const QString& label, const QString& value) {
        return QStringList{"<tr class=\"vr\">", b.arg(label), vn.arg(value), "</tr>"};
    };
    QStringList expected{"<div>", "<p class=\"vr_beschreibung\">Sanierung HK &lt;neu&gt;</p>", "<table class=\"vr\" cellpadding=\"2\">",
                         "<tr class=\"vr\">", b.arg(""), b.arg(""), "</tr>"};
    // 1500 W → 1.5 kW → 2 (half to even); 1500 W on the room's 0 m² gives no specific load, which
    // is said, never a bare unit.
    expected << row("Heizlast", "2 kW") << row("Spezifische Heizlast", "nicht berechnet")
             << row("Pumpe", "3-stufige Pumpe") << row("Pumpenstufe", "2")
             << row("Förderhöhe", "250 mbar  (entspricht 2,50 m)") << row("Volumenstrom", "64 l/h")
             << row("Vorlauftemperatur", "55  °C") << row("Rücklauftemperatur", "  ") << "</table>"
             << "<p class=\"vr_beschreibung\">Ersetzte Heizkörper</p>" << "<table class=\"vr\" cellpadding=\"2\" width=\"99%\">"
             << "<tr class=\"vr\">" << b.arg("")
             << "<td class=\"vr_mld_bezeichnung\" colspan=\"3\"></td>" << "</tr>"
             << "<tr class=\"vr\">" << b.arg("Raum") << b.arg("Heizkörper") << b.arg("Ventil") << b.arg("Voreinstellung")
             << "</tr>"
             // Only the first radiator has a counterpart in the original circuit.
             << "<tr class=\"vr\">" << v.arg("Wohnen") << v.arg("neu 1") << v.arg("Heimeier V-exakt") << vn.arg("5")
             << "</tr>" << "</table>" << "</div>";
    EXPECT_EQ(report.Lines().join(u'\n').toStdString(), expected.join(u'\n').toStdString());

    // An ordinary building has no evaluation.
    THtmlReport none;
    TResultTables().addSanierungCircuit(none, Original);
    EXPECT_TRUE(none.Lines().isEmpty());
}

// A variant circuit the original has no counterpart of (added to the variant, or a copy) shows its
// evaluation table as every variant circuit does: its numbers, or "nicht berechnet" where it failed.
TEST_F(RenovationTables, ACircuitWithoutCounterpartInTheOriginalShowsItsTable)
{
    TModelVirCircuit* added = AddCircuit(Variant);
    added->Name = QStringLiteral("Neuer Heizkreis");
    added->IsPumpControlled = false;
    added->CountSteps = 3;
    added->PumpStage = QStringLiteral("2");
    added->Foerderhoehe = 250;
    added->Volumenstrom = 0.0645;
    added->VorlaufTemperatur = 55;
    const QString b = QStringLiteral("<td class=\"vr_mld_bezeichnung\">%1</td>");
    const QString vn = QStringLiteral("<td class=\"vr_mld_id_bezeichnung vr_zahl\">%1</td>");
    struct TCase {
        const char* Name;
        unsigned char State;
        QString Flow;
    } const cases[] = {{"calculated", calc::stOk, QStringLiteral("64 l/h")},
                       {"failed", calc::stError, environment::GetText(9650)}};
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        added->State = k.State;
        THtmlReport report;
        TResultTables().addSanierungCircuit(report, added);
        const QStringList& lines = report.Lines();
        EXPECT_EQ(lines.value(1), QStringLiteral("<p class=\"vr_beschreibung\">Sanierung Neuer Heizkreis</p>"))
            << lines.join(u'\n').toStdString();
        const qsizetype flow = lines.indexOf(b.arg("Volumenstrom"));
        ASSERT_GT(flow, 0) << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines.at(flow + 1), vn.arg(k.Flow));
        EXPECT_TRUE(lines.contains(QStringLiteral("<p class=\"vr_beschreibung\">Ersetzte Heizkörper</p>")));
    }
}

// A circuit whose calculation failed holds an attempt's stage, head, flow and temperatures: the
// evaluation shows none of them, and the building's totals of two circuits, one failed, neither.
TEST_F(RenovationTables, AFailedCircuitShowsNoNumberOfItsAttemptAndTheBuildingNoTotals)
{
    Circuit->IsPumpControlled = false;
    Circuit->CountSteps = 3;
    Circuit->PumpStage = QStringLiteral("1");
    Circuit->Foerderhoehe = 413;
    Circuit->Volumenstrom = 0.253;
    Circuit->VorlaufTemperatur = 45;
    Circuit->RuecklaufTemperatur = 41;
    Circuit->State = calc::stError;
    const QString vn = QStringLiteral("<td class=\"vr_mld_id_bezeichnung vr_zahl\">%1</td>");
    const QString b = QStringLiteral("<td class=\"vr_mld_bezeichnung\">%1</td>");
    const QString notCalculated = environment::GetText(9650);
    ASSERT_FALSE(notCalculated.isEmpty());
    {
        THtmlReport report;
        TResultTables().addSanierungCircuit(report, Circuit);
        const QStringList& lines = report.Lines();
        for (const char* label : {"Pumpenstufe", "Förderhöhe", "Volumenstrom", "Vorlauftemperatur", "Rücklauftemperatur"}) {
            const qsizetype at = lines.indexOf(b.arg(QString::fromUtf8(label)));
            ASSERT_GT(at, 0) << label;
            EXPECT_EQ(lines.at(at + 1), vn.arg(notCalculated)) << label;
        }
        EXPECT_EQ(lines.indexOf(b.arg("Pumpe")) + 1, lines.indexOf(vn.arg("3-stufige Pumpe"))) << "the pump's kind is input";
    }
    {
        TModelVirCircuit* other = AddCircuit(Variant);
        other->VorlaufTemperatur = 55;
        other->RuecklaufTemperatur = 41;
        other->Volumenstrom = 0.133;
        Original->VorlaufTemperatur = 70; // stored results of the original: not calculated again
        Original->Volumenstrom = 0.1;
        THtmlReport report;
        TResultTables().addSanierungBuild(report, *Variant);
        const QStringList& lines = report.Lines();
        for (const char* label : {"Gesamtvolumenstrom", "Vorlauftemperatur", "Rücklauftemperatur"}) {
            const qsizetype at = lines.indexOf(b.arg(QString::fromUtf8(label)));
            ASSERT_GT(at, 0) << label;
            EXPECT_EQ(lines.at(at + 1), vn.arg(notCalculated)) << label;
        }
        EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("253 l/h"))) << lines.join(u'\n').toStdString();
        EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("386 l/h"))) << lines.join(u'\n').toStdString();
    }
}

// A circuit's renovation marks and a failed one's presettings may be those of a resizing its run
// undid: its list of replaced radiators holds only a radiator whose type or size is no longer the
// original's, both given, whatever the run's state; a failed circuit's without the attempt's presetting.
TEST_F(RenovationTables, ACircuitListsOnlyRadiatorsWhoseSizeChanged)
{
    const TModelVirRadiator* old = Original->FirstRadiator();
    ASSERT_NE(old, nullptr);
    const QString v = QStringLiteral("<td class=\"vr_mld_id_bezeichnung\">%1</td>");
    const QString vn = QStringLiteral("<td class=\"vr_mld_id_bezeichnung vr_zahl\">%1</td>");
    struct TCase
    {
        const char* Name;
        bool Failed;
        std::function<void(TModelVirRadiator&)> Change;
        bool Listed;
    };
    const TCase cases[] = {
        {"failed, size as the original's", true, [](TModelVirRadiator&) {}, false},
        {"failed, higher", true, [](TModelVirRadiator& r) { r.Hoehe += 300; }, true},
        {"failed, another panel type", true, [](TModelVirRadiator& r) { r.PlattenArt = QStringLiteral("33"); }, true},
        {"failed, members given to a panel, which has none", true, [](TModelVirRadiator& r) { r.Gliedanzahl += 2; }, false},
        {"failed, more members of a cast radiator", true,
         [](TModelVirRadiator& r) {
             r.RadiatorType = calc::rtCast;
             r.Tiefe = 160;
             r.Gliedanzahl = 8;
         },
         true},
        {"failed, another type", true, [](TModelVirRadiator& r) { r.RadiatorType = calc::rtOther; }, true},
        // Neither the run's state nor the renovation's mark decides: a size the file holds as the
        // original's is no replacement, one the user emptied is none either.
        {"calculated, size as the original's", false, [](TModelVirRadiator&) {}, false},
        {"calculated, longer", false, [](TModelVirRadiator& r) { r.Breite += 400; }, true},
        {"calculated, length emptied", false, [](TModelVirRadiator& r) { r.Breite = 0; }, false},
        {"failed, length emptied", true, [](TModelVirRadiator& r) { r.Breite = 0; }, false},
        {"failed, another type without a rated output", true,
         [](TModelVirRadiator& r) {
             r.RadiatorType = calc::rtOther;
             r.NormLeistung75_65_20 = 0.0;
         },
         false},
        {"calculated, not marked by the renovation, higher", false,
         [](TModelVirRadiator& r) {
             r.Saniert = false;
             r.Hoehe += 300;
         },
         true},
    };
    for (const TCase& k : cases) {
        First->AssignRadiator(*old);
        First->Name = QStringLiteral("neu 1");
        First->Saniert = true;
        First->VentilHersteller = QStringLiteral("Heimeier");
        First->ValveTypeUsed = QStringLiteral("V-exakt");
        First->PresettingText = QStringLiteral("4");
        k.Change(*First);
        Circuit->State = k.Failed ? calc::stError : calc::stOk;
        ASSERT_EQ(Circuit->ResultFailed(), k.Failed) << k.Name;
        THtmlReport report;
        TResultTables().addSanierungCircuit(report, Circuit);
        const QStringList& lines = report.Lines();
        EXPECT_EQ(lines.contains(v.arg("neu 1")), k.Listed) << k.Name << "\n" << lines.join(u'\n').toStdString();
        // The valve type the attempt's presetting chose is as much the attempt's: a failed circuit shows
        // the radiator's own (none here), as after the project was opened again.
        const QString valve = v.arg(k.Failed ? QStringLiteral("Heimeier ") : QStringLiteral("Heimeier V-exakt"));
        if (k.Listed) {
            EXPECT_EQ(lines.contains(vn.arg("4")), !k.Failed) << k.Name << ": the presetting\n" << lines.join(u'\n').toStdString();
            EXPECT_TRUE(lines.contains(valve)) << k.Name << ": the valve\n" << lines.join(u'\n').toStdString();
        }
        // The valve page marks as replaced the radiators the renovation table lists.
        THtmlReport valves;
        TResultTables().addVentilEinstellungen(valves, Circuit, false);
        const QString page = valves.Lines().join(u'\n');
        const qsizetype row = page.indexOf(QStringLiteral("neu 1"));
        ASSERT_GE(row, 0) << k.Name;
        EXPECT_EQ(page.mid(row, 80).contains(QStringLiteral("<sup>*1</sup>")), k.Listed) << k.Name << "\n" << page.toStdString();
        EXPECT_EQ(page.contains(QStringLiteral("V-exakt")), !k.Failed) << k.Name << ": the valve\n" << page.toStdString();
        // The circuit's messages name as resized the radiators its pages list as replaced.
        Circuit->Messages().Clear();
        Circuit->ListRenovatedRadiators();
        bool told = false;
        for (int i = 0; i < Circuit->Messages().Count(); ++i)
            told = told || Circuit->Messages().GetItem(i)->GetText() == TModelVirCircuit::RenovatedRadiatorText(*First);
        EXPECT_EQ(told, k.Listed) << k.Name;
    }
}

// The valve page's footnote of the replaced radiators stands in a row of its own across the whole
// table, whether the circuit failed or not and with or without the radiator column: a cell after
// the last radiator's row would join that row as a narrow cell of its own, many lines tall.
TEST_F(RenovationTables, TheValvePagesFootnoteHasARowOfItsOwnAcrossTheTable)
{
    const struct {
        const char* Name;
        bool Failed;
        bool Simple;
    } cases[] = {{"calculated", false, false}, {"failed", true, false}, {"failed, simple entry", true, true}};
    for (const auto& k : cases) {
        Circuit->State = k.Failed ? calc::stError : calc::stOk;
        Project->SimpleEntry = k.Simple;
        THtmlReport report;
        TResultTables().addVentilEinstellungen(report, Circuit, k.Failed);
        QTextDocument document;
        document.setHtml(report.Text());
        const QTextTable* radiators = nullptr;
        for (QTextFrame* frame : document.rootFrame()->childFrames())
            if (auto* table = qobject_cast<QTextTable*>(frame))
                radiators = table;
        ASSERT_NE(radiators, nullptr) << k.Name;
        int found = 0;
        for (int row = 0; row < radiators->rows(); ++row)
            for (int column = 0; column < radiators->columns(); ++column) {
                const QTextTableCell cell = radiators->cellAt(row, column);
                if (cell.row() != row || cell.column() != column)
                    continue; // a spanned cell's other places
                const QString text = QTextCursor(cell.firstCursorPosition())
                                         .block()
                                         .text();
                if (!text.startsWith(QStringLiteral("*1)")))
                    continue;
                ++found;
                EXPECT_EQ(row, radiators->rows() - 1) << k.Name;
                EXPECT_EQ(column, 0) << k.Name << ": the footnote stands beside a radiator's cells";
                EXPECT_EQ(cell.columnSpan(), radiators->columns()) << k.Name;
            }
        EXPECT_EQ(found, 1) << k.Name << "\n" << report.Text().toStdString();
        EXPECT_EQ(radiators->rows(), 2 + 2 + 1) << k.Name << ": two head rows, two radiators and the footnote";
    }
}

TEST_F(RenovationTables, BuildingEvaluationByNumberOfCircuits)
{
    const QString heading = QStringLiteral("<p class=\"vr_beschreibung\">Sanierung %1</p>");
    {
        calc::TModelVirBuilding* empty = AddBuilding();
        THtmlReport report;
        TResultTables().addSanierungBuildTable(report, *empty, *Building);
        EXPECT_EQ(report.Lines(), (QStringList{"<div>", "</div>"}));
    }
    {
        THtmlReport report;
        TResultTables().addSanierungBuildTable(report, *Variant, *Building);
        const QStringList& lines = report.Lines();
        EXPECT_EQ(lines.at(1), heading.arg("Altbau"));
        EXPECT_EQ(CountOf(lines, QStringLiteral("<p class=\"vr_beschreibung\">Ersetzte Heizkörper</p>")), 1);
        EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"</table>", "</div>"}));
    }
    {
        // A second variant circuit without counterpart (added to the variant, a copy) has its block
        // too, its numbers as a failed circuit's are: "nicht berechnet".
        TModelVirCircuit* extra = AddCircuit(Variant);
        extra->Name = QStringLiteral("HK 2");
        extra->Volumenstrom = 0.25;
        extra->State = calc::stError;
        THtmlReport report;
        TResultTables().addSanierungBuildTable(report, *Variant, *Building);
        const QStringList& lines = report.Lines();
        EXPECT_EQ(lines.at(1), heading.arg("Altbau"));
        EXPECT_EQ(CountOf(lines, heading.arg("HK &lt;neu&gt;")), 1);
        const qsizetype block = lines.indexOf(heading.arg("HK 2"));
        ASSERT_GT(block, 0) << lines.join(u'\n').toStdString();
        const qsizetype flow = lines.indexOf(QStringLiteral("<td class=\"vr_mld_bezeichnung\">Volumenstrom</td>"), block);
        ASSERT_GT(flow, block);
        EXPECT_EQ(lines.at(flow + 1), QStringLiteral("<td class=\"vr_mld_id_bezeichnung vr_zahl\">%1</td>").arg(environment::GetText(9650)));
        EXPECT_TRUE(lines.contains(QStringLiteral("<td class=\"vr_mld_bezeichnung\">Gesamtvolumenstrom</td>")));
        EXPECT_EQ(lines.last(), QStringLiteral("</div>"));
    }
}

// The comparison calculates the original circuit again only when it needs it: its building marked
// for a new calculation, or no results stored yet. Otherwise its stored results serve; once
// calculated, the original is marked as calculated.
// An original circuit whose calculation failed is told on the variant's evaluation, circuit and
// building alike: a line naming it and its original, then its messages as a refused comparison lists them.
TEST_F(RenovationTables, AFailedOriginalCircuitIsToldWithItsMessages)
{
    const QString told = QStringLiteral("Die Berechnung des Heizkreises &quot;%1&quot; des Originalgebäudes &quot;Altbau&quot;")
                             .arg(Original->Name);
    const auto evaluations = [this] {
        THtmlReport circuit;
        TResultTables().addSanierungCircuit(circuit, Circuit);
        THtmlReport building;
        TResultTables().addSanierungBuildTable(building, *Variant, *Building);
        return QStringList{circuit.Lines().join(u'\n'), building.Lines().join(u'\n')};
    };
    for (const QString& page : evaluations())
        EXPECT_FALSE(page.contains(told)) << "a calculated original\n" << page.toStdString();
    Original->State = calc::stError;
    Original->Messages().Add(calc::TMeldung::Create(QStringLiteral("Heizkreis: kein Ergebnis"), calc::mkFehler));
    Building->Messages().Add(calc::TMeldung::Create(QStringLiteral("Altbau: Hinweis"), calc::mkHinweis));
    for (const QString& page : evaluations()) {
        const qsizetype at = page.indexOf(told);
        ASSERT_GE(at, 0) << page.toStdString();
        const qsizetype error = page.indexOf(QStringLiteral("Heizkreis: kein Ergebnis"), at);
        EXPECT_GT(error, at) << page.toStdString();
        EXPECT_GT(page.indexOf(QStringLiteral("Altbau: Hinweis"), at), error) << "errors first\n" << page.toStdString();
    }
}

TEST_F(RenovationTables, TheOriginalIsCalculatedAgainOnlyWhenItNeedsIt)
{
    AddPlant(Building, 1, 90.0);
    Original->MaxLaenge = 30;
    ASSERT_TRUE(Original->Save(false));
    TModelVirRoom* room = Original->Rooms().Item<TModelVirRoom>(0);
    room->NormHeizlast = 40.0 * 1000.0 / calc::ReferenceLmtd(); // 67 degC with a radiator of 1000 W
    room->GrundFlaeche = 20.0;
    room->NormInnenTemperatur = 20;
    ASSERT_TRUE(room->Save(false));
    TModelVirRadiator* radiator = room->Radiators().Item<TModelVirRadiator>(0);
    radiator->RadiatorType = calc::rtOther;
    radiator->NormLeistung75_65_20 = 1000.0;
    radiator->Exponent = 1.0;
    radiator->Korrekturfaktor = 1.0;
    radiator->Anschlussgroesse = QStringLiteral("1/2");
    radiator->VentilHersteller = QStringLiteral("Heimeier");
    ASSERT_TRUE(radiator->Save(false));

    struct TCase
    {
        const char* Name;
        bool Marked;
        double Flow, VolumeFlow; // what the original holds from its last calculation
        bool Calculated;
    };
    for (const TCase& k : {TCase{"stored results, nothing changed", false, 55.0, 0.05, false},
                           TCase{"marked for a new calculation", true, 55.0, 0.05, true},
                           TCase{"never calculated", false, 0.0, 0.0, true}}) {
        Building->SetRecalcNeeded(k.Marked ? 1 : 0);
        Original->VorlaufTemperatur = k.Flow;
        Original->Volumenstrom = k.VolumeFlow;
        THtmlReport report;
        TResultTables().addSanierungBuildTable(report, *Variant, *Building);
        EXPECT_EQ(Original->VorlaufTemperatur, k.Calculated ? 67.0 : k.Flow) << k.Name;
        // Calculated, it is marked as calculated (as the circuit command leaves a building): the
        // next evaluation takes its results as they stand.
        EXPECT_EQ(Building->RecalcNeeded(), 0) << k.Name;
        Original->VorlaufTemperatur = 55.0;
        THtmlReport again;
        TResultTables().addSanierungBuildTable(again, *Variant, *Building);
        EXPECT_EQ(Original->VorlaufTemperatur, 55.0) << k.Name;
    }
}

} // namespace
