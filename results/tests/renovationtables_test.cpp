// The renovation evaluation of a variant against its original building: the circuit table with the
// renovated radiators walked in parallel, and the building table by the number of circuits.

#include "ResultsTestSupport.h"

#include "ResultTables.h"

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

        Variant = AddBuilding();
        Variant->Name = QStringLiteral("Variante");
        Variant->Sanierungsalternative = true;
        Variant->GebIdSan = Building->Number;
        ASSERT_TRUE(Variant->Save(false));
        Circuit = AddCircuit(Variant);
        Circuit->Name = QStringLiteral("HK <neu>");
        TModelVirRoom* room = AddRoom(Circuit, 1500.0);
        room->Name = QStringLiteral("Wohnen");
        First = AddRadiator(room);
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
    auto row = [&](const QString& label, const QString& value) {
        return QStringList{"<tr class=\"vr\">", b.arg(label), v.arg(value), "</tr>"};
    };
    QStringList expected{"<div>", "<p class=\"vr_beschreibung\">Sanierung HK &lt;neu&gt;</p>", "<table class=\"vr\">",
                         "<tr class=\"vr\">", b.arg(""), b.arg(""), "</tr>"};
    // 1500 W → 1.5 kW → 2 (half to even); 1500 W on the room's 0 m² gives no specific load.
    expected << row("Heizlast", "2 kW") << row("Spezifische Heizlast", " W/m²")
             << row("Pumpe", "3-stufige Pumpe") << row("Pumpenstufe", "2")
             << row("Förderhöhe", "250 mbar  (entspricht 2,50 m)") << row("Volumenstrom", "64 l/h")
             << row("Vorlauftemperatur", "55  °C") << row("Rücklauftemperatur", "  ") << "</table>"
             << "<p class=\"vr_beschreibung\">Ersetzte Heizkörper</p>" << "<table class=\"vr\" width=\"99%\">"
             << "<tr class=\"vr\">" << b.arg("")
             << "<td class=\"vr_mld_bezeichnung\" colspan=\"3\"></td>" << "</tr>"
             << "<tr class=\"vr\">" << b.arg("Raum") << b.arg("Heizkörper") << b.arg("Ventil") << b.arg("Voreinstellung")
             << "</tr>"
             // Only the first radiator has a counterpart in the original circuit.
             << "<tr class=\"vr\">" << v.arg("Wohnen") << v.arg("neu 1") << v.arg("Heimeier V-exakt") << v.arg("5")
             << "</tr>" << "</table>" << "</div>";
    EXPECT_EQ(report.Lines().join(u'\n').toStdString(), expected.join(u'\n').toStdString());

    // An ordinary building has no evaluation.
    THtmlReport none;
    TResultTables().addSanierungCircuit(none, Original);
    EXPECT_TRUE(none.Lines().isEmpty());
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
        // A second variant circuit without counterpart ends the walk.
        TModelVirCircuit* extra = AddCircuit(Variant);
        extra->Name = QStringLiteral("HK 2");
        THtmlReport report;
        TResultTables().addSanierungBuildTable(report, *Variant, *Building);
        const QStringList& lines = report.Lines();
        EXPECT_EQ(lines.at(1), heading.arg("Altbau"));
        EXPECT_EQ(CountOf(lines, heading.arg("HK &lt;neu&gt;")), 1);
        EXPECT_EQ(CountOf(lines, heading.arg("HK 2")), 0);
        EXPECT_TRUE(lines.contains(QStringLiteral("<td class=\"vr_mld_bezeichnung\">Gesamtvolumenstrom</td>")));
        EXPECT_EQ(lines.last(), QStringLiteral("</div>"));
    }
}

} // namespace
