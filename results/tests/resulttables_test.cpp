// The table builders of the result pages: number forms, the room heat-load table, pump texts, the
// valve table, the message tables, the building sums and the renovation overview, each checked
// line by line against values worked out by hand.

#include "ResultsTestSupport.h"

#include "ResultTables.h"

#include "modPlant.h"

#include "modSanierung.h"

#include <cmath>

using namespace results;
using calc::TModelVirCircuit;
using calc::TModelVirRadiator;
using calc::TModelVirRoom;

namespace {

// Builds small models whose numbers sit on rounding limits and compares the written HTML line by
// line. The tests take rows by position, counted from a cell they search for, so a cell added to a
// table shifts the expected lines and offsets with it.
class ResultTables : public restest::TResultsFixture
{
protected:
    // Adds a room with the values the heat-load table prints. Tests change single fields
    // afterwards, where a case needs it.
    TModelVirRoom* Room(TModelVirCircuit* circuit, const char* name, double area, double load, bool heated = true)
    {
        TModelVirRoom* room = AddRoom(circuit, load, heated);
        room->Name = QString::fromUtf8(name);
        room->GrundFlaeche = area;
        // The volume column follows from this factor: 12.25 m² gives 30.625 and is shown as 31,
        // 12.75 m² gives 31.875 and is shown as 32, 20 m² gives 50.
        room->Volumen = area * 2.5;
        room->Geschoss = QStringLiteral("EG");
        // The room type column is written from this number, not from the name, which is why "Bad"
        // and "Keller" are expected as "Wohn-/Schlafraum" too.
        room->Raumart = 1001;
        return room;
    }

    // The expected link to an object's page 0. The text is put in as it is, so a caller must pass
    // it already escaped, as with "Wohnen &amp; &lt;Essen&gt;".
    static QString Link(const calc::TModelVirCore& object, const char* text)
    {
        return QStringLiteral("<a href=virelto:") + object.GetGuid().ToString() + QStringLiteral("0>") +
               QString::fromUtf8(text) + QStringLiteral("</a>");
    }
};

TEST_F(ResultTables, LoadText)
{
    // The cases below 1000 W keep up to two decimals without trailing zeros: 455 W is 0,46 kW, 600
    // W is 0,6 kW and 999 W rounds up to 1 kW. The larger ones are whole kilowatts with halves
    // going to the even number, so 1500 and 2500 W both give 2 kW and 3500 W gives 4 kW.
    const struct {
        double Watts;
        const char* Text;
    } cases[] = {{600, "0,6 kW"}, {1500, "2 kW"}, {2500, "2 kW"}, {3500, "4 kW"}, {1234, "1 kW"},
                 {455, "0,46 kW"}, {999, "1 kW"}, {0, "0 kW"}};
    for (const auto& c : cases)
        EXPECT_EQ(LoadText(c.Watts).toStdString(), c.Text) << c.Watts;
}

// A load per area that cannot be given (no heated area) is said so, never shown as a bare unit.
TEST_F(ResultTables, SpecificLoadText)
{
    // NaN needs its own case because each ordered comparison with it is false: a check for "zero
    // or less" alone would let it through to the number form.
    const struct {
        double WattsPerSquareMetre;
        const char* Text;
    } cases[] = {{62.4, "62 W/m²"}, {0.6, "1 W/m²"}, {0.0, "nicht berechnet"}, {-5.0, "nicht berechnet"},
                 {std::nan(""), "nicht berechnet"}};
    for (const auto& c : cases)
        EXPECT_EQ(SpecificLoadText(c.WattsPerSquareMetre).toStdString(), c.Text) << c.WattsPerSquareMetre;
}

TEST_F(ResultTables, HeatLoadTableRows)
{
    TModelVirCircuit* circuit = AddCircuit();
    // The name holds characters that HTML reserves, so its cell shows whether names are escaped
    // inside the link.
    TModelVirRoom* manual = Room(circuit, "Wohnen & <Essen>", 12.25, 1500.0);
    // A load typed in by hand has no parts to show: the two columns before the load hold a blank,
    // and the load itself carries the footnote mark.
    manual->ManuelleEingabeHL = true;
    TModelVirRoom* computed = Room(circuit, "Bad", 12.75, 900.4);
    // The column before the transmission loss is the difference of the two: 900.4 - 600.5 = 299.9,
    // shown as 300. The loss of 600.5 goes to the even 600 and the load is shown as 900.
    computed->NettoHeizlast = 900.4;
    computed->TransmissionsWaermeverlust = 600.5;
    computed->NormInnenTemperatur = 24;
    // An unheated room keeps its row, number and zero parts; the word "unbeheizt" takes the place
    // of its load.
    TModelVirRoom* cold = Room(circuit, "Keller", 20.0, 0.0, false);
    cold->NettoHeizlast = 0.0;
    cold->TransmissionsWaermeverlust = 0.0;

    THtmlReport report;
    TResultTables().addRaumTransmission(report, circuit);
    const QStringList& lines = report.Lines();
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines.at(1).toStdString(), "<p class=\"vr_beschreibung\">Tabelle Überschlägige Raumheizlasten </p>");
    // 12.25 m² → 122.5 → 122 (half to even) → 12,2; 12.75 → 127.5 → 128 → 12,8.
    const QString cell = QStringLiteral("<td class=\"vr_mld_id_bezeichnung\">%1</td>");
    const QString num = QStringLiteral("<td class=\"vr_mld_id_bezeichnung vr_zahl\">%1</td>"); // never broken
    const QStringList first{
        "<tr class=\"vr\">", num.arg("1"), cell.arg(Link(*manual, "Wohnen &amp; &lt;Essen&gt;")), cell.arg("Wohn-/Schlafraum"),
        cell.arg("EG"), num.arg("12,2"), num.arg("31"), num.arg("20"), num.arg(" "), num.arg(" "),
        num.arg("1500  <sup>*1</sup>"), "</tr>"};
    const QStringList second{
        "<tr class=\"vr\">", num.arg("2"), cell.arg(Link(*computed, "Bad")), cell.arg("Wohn-/Schlafraum"), cell.arg("EG"),
        num.arg("12,8"), num.arg("32"), num.arg("24"), num.arg("300"), num.arg("600"), num.arg("900"), "</tr>"};
    const QStringList third{
        "<tr class=\"vr\">", num.arg("3"), cell.arg(Link(*cold, "Keller")), cell.arg("Wohn-/Schlafraum"), cell.arg("EG"),
        num.arg("20"), num.arg("50"), num.arg("20"), num.arg("0"), num.arg("0"), num.arg("unbeheizt"), "</tr>"};
    // The number cell of the first room is searched and one line taken off, which gives the row's
    // opening tag. If the cell is missing, indexOf returns -1 and the ASSERT stops before the
    // offsets are used.
    const qsizetype at = lines.indexOf(num.arg("1")) - 1;
    ASSERT_GT(at, 0);
    // A row takes 12 lines: the opening tag, ten cells and the closing tag. The next rows
    // therefore start at 12 and 24, and what follows the last one at 36.
    EXPECT_EQ(lines.mid(at, 12).join(u'\n').toStdString(), first.join(u'\n').toStdString());
    EXPECT_EQ(lines.mid(at + 12, 12).join(u'\n').toStdString(), second.join(u'\n').toStdString());
    EXPECT_EQ(lines.mid(at + 24, 12).join(u'\n').toStdString(), third.join(u'\n').toStdString());
    // The footnote spans the table's ten columns and stands once, after the last room.
    EXPECT_EQ(lines.mid(at + 36),
              (QStringList{"<tr class=\"vr\">", "<td class=\"vr_mld_id_legende\" colspan=\"10\">*1) Heizlast von Hand eingegeben</td>",
                           "</tr>", "</table>", "</div>"}));

    // Without a load typed in by hand there is no mark and no footnote.
    manual->ManuelleEingabeHL = false;
    THtmlReport computedOnly;
    // A new report is used, as the first one still holds the marked row and the footnote.
    TResultTables().addRaumTransmission(computedOnly, circuit);
    EXPECT_FALSE(computedOnly.Text().contains(QStringLiteral("*1")));
    EXPECT_FALSE(computedOnly.Text().contains(QStringLiteral("von Hand")));
}

TEST_F(ResultTables, StageAndPumpTexts)
{
    TModelVirCircuit* circuit = AddCircuit();
    circuit->IsPumpControlled = false;
    circuit->CountSteps = 4;
    // The first stage gets "(min)" and the one equal to CountSteps "(max)"; those between stay
    // bare numbers.
    for (const auto& [stage, text] : {std::pair{"1", "1 (min)"}, {"2", "2"}, {"3", "3"}, {"4", "4 (max)"}}) {
        circuit->PumpStage = QString::fromLatin1(stage);
        EXPECT_EQ(StageText(*circuit).toStdString(), text);
    }
    EXPECT_EQ(PumpText(*circuit).toStdString(), "4-stufige Pumpe");
    // PumpStage still holds "4" from the loop. With a single step there is nothing to choose, so
    // the stage is a dash.
    circuit->CountSteps = 1;
    EXPECT_EQ(StageText(*circuit).toStdString(), "-");
    EXPECT_EQ(PumpText(*circuit).toStdString(), "ungeregelte Pumpe mit einer Stufe");

    circuit->CountSteps = 0;
    // Empties the log so that the message found below comes from this call.
    LogLines.clear();
    EXPECT_EQ(PumpText(*circuit), QString());
    EXPECT_TRUE(LogContains(QStringLiteral("Pumpe ohne Stufen und ohne Regelung")));

    circuit->IsPumpControlled = true;
    // The steps are set although the pump is controlled: the control decides, so no stage is named
    // and the range is printed instead.
    circuit->CountSteps = 3;
    circuit->PumpControlledFrom = 49.5; // half to even: 50
    circuit->PumpControlledTo = 600.4;
    EXPECT_EQ(StageText(*circuit).toStdString(), "-");
    EXPECT_EQ(PumpText(*circuit).toStdString(), "geregelte Pumpe (50 bis 600 mbar)");
    // A failed run's range was read at the attempt's flow.
    circuit->State = calc::stError;
    EXPECT_EQ(PumpText(*circuit).toStdString(), "geregelte Pumpe (nicht berechnet)");
    circuit->State = calc::stOk;
    // A named product takes precedence over the range, though the pump is still marked as
    // controlled. Its name is trimmed and escaped.
    circuit->IsProduced = true;
    circuit->PumpName = QStringLiteral("  Alpha <2> ");
    EXPECT_EQ(PumpText(*circuit).toStdString(), "Alpha &lt;2&gt;");

    // The metres are the pressure divided by 100: 245.6 mbar gives 2.456, shown as 2,46 m, next to
    // the rounded 246 mbar.
    circuit->Foerderhoehe = 245.6;
    EXPECT_EQ(HeadText(*circuit).toStdString(), "246 mbar  (entspricht 2,46 m)");
}

TEST_F(ResultTables, ValveTableWithAndWithoutSimpleEntry)
{
    TModelVirCircuit* circuit = AddCircuit();
    TModelVirRoom* room = Room(circuit, "Küche", 10.0, 800.0);
    Room(circuit, "Abstellraum", 3.0, 0.0, false);
    TModelVirRadiator* radiator = AddRadiator(room);
    // The quotation marks must arrive as &quot; in the radiator's link.
    radiator->Name = QStringLiteral("HK \"1\"");
    radiator->RuecklaufTemperatur = 52.5;
    radiator->NormLeistung75_65_20 = 1234.4;
    radiator->OutputQuotient = 1.26;
    radiator->RequiredKv = 0.12345;
    radiator->ValveDifferentialPressure = 87.5;
    // The flow is held in m³/h and printed in l/h, hence the factor of 1000 between this value and
    // the expected 42.
    radiator->VolumeFlow = 0.0424;
    radiator->VentilHersteller = QStringLiteral("Heimeier");
    radiator->ValveTypeUsed = QStringLiteral("V-exakt");
    radiator->PresettingText = QStringLiteral("4");

    for (bool simple : {false, true}) {
        SCOPED_TRACE(simple);
        Project->SimpleEntry = simple;
        THtmlReport report;
        TResultTables().addVentilEinstellungen(report, circuit, true);
        const QStringList lines = report.Lines();
        // With errors only the radiator table is written.
        ASSERT_EQ(lines.at(0).toStdString(), "<div>");
        EXPECT_EQ(lines.at(1).toStdString(), "<p class=\"vr_beschreibung\">Einstellwerte der Heizkörperventile \"Heizkreis\"</p>");
        EXPECT_EQ(lines.at(5).toStdString(), "<td class=\"vr_mld_bezeichnung\" colspan=\"6\">Berechnete Werte</td>");
        const QStringList headers = Between(lines, QStringLiteral("<td class=\"vr_mld_bezeichnung\">Nr.</td>"),
                                            QStringLiteral("</tr>"));
        // The full table has 13 columns, the same number as the cells of the row built below.
        // Simple entry drops the radiator's name and leaves 12.
        EXPECT_EQ(headers.size() - 1, simple ? 12 : 13);
        const QString cell = QStringLiteral("<td class=\"vr_mld_id_bezeichnung\">%1</td>");
        const QString num = QStringLiteral("<td class=\"vr_mld_id_bezeichnung vr_zahl\">%1</td>"); // never broken
        QStringList row{num.arg("1"), cell.arg(Link(*room, "Küche"))};
        if (!simple)
            row << cell.arg(Link(*radiator, "HK &quot;1&quot;"));
        // 52.5 → 52 (half to even); 1234.4 → 1234; 1.26 → 1,3; 0.12345 → 123 / 1000; 87.5 → 88; 42.4 l/h → 42.
        row << num.arg("52") << num.arg("1234") << num.arg("1,3") << cell.arg("mittel") << num.arg("0,123")
            << num.arg("88") << num.arg("42") << cell.arg("Heimeier<br />V-exakt") << num.arg("4")
            << "<td class=\"vr_mld_id_bezeichnung\">" << "</td>" << "</tr>";
        const qsizetype at = lines.indexOf(num.arg("1"));
        ASSERT_GT(at, 0);
        // The comparison starts at the number cell, so the row list has no opening tag but does
        // include the closing one.
        EXPECT_EQ(lines.mid(at, row.size()), row);
        EXPECT_EQ(lines.mid(at + row.size()), (QStringList{"</table>", "</div>"})); // the unheated room has no row
    }
}

// A failed circuit's radiators hold an attempt's results (a resizing undone, no balancing): the
// valve table shows their sizes, no return temperature, kv, pressure, flow or presetting.
TEST_F(ResultTables, TheValveTableOfAFailedCircuitShowsNoAttemptsNumbers)
{
    TModelVirCircuit* circuit = AddCircuit();
    TModelVirRoom* room = Room(circuit, "Küche", 10.0, 800.0);
    TModelVirRadiator* radiator = AddRadiator(room);
    // Each value is filled in, so that an empty cell below can come from the circuit's failed
    // state and not from a missing number.
    radiator->RuecklaufTemperatur = 49.0;
    radiator->NormLeistung75_65_20 = 943.0;
    radiator->OutputQuotient = 1.1;
    radiator->RequiredKv = 0.047;
    radiator->ValveDifferentialPressure = 87.5;
    radiator->VolumeFlow = 0.058;
    radiator->PresettingText = QStringLiteral("3");
    circuit->State = calc::stError;
    THtmlReport report;
    TResultTables().addVentilEinstellungen(report, circuit, true);
    const QStringList lines = report.Lines();
    const QString num = QStringLiteral("<td class=\"vr_mld_id_bezeichnung vr_zahl\">%1</td>");
    const qsizetype at = lines.indexOf(num.arg("1"));
    ASSERT_GT(at, 0);
    // Nr., room, radiator, then t_R, Q 75/65/20, quotient, distance, kv, dp, flow, valve, presetting.
    const QStringList cells = lines.mid(at + 3, 9);
    // The slice starts after number, room and radiator, so index 0 is the return temperature.
    // Indexes 3 and 7, distance and valve, are left out of the check because they are not numbers
    // of the attempt. Standard output and quotient stay visible.
    EXPECT_EQ(cells.at(0), num.arg("")) << "return temperature";
    EXPECT_EQ(cells.at(1), num.arg("943"));
    EXPECT_EQ(cells.at(2), num.arg("1,1"));
    EXPECT_EQ(cells.at(4), num.arg("")) << "kv";
    EXPECT_EQ(cells.at(5), num.arg("")) << "pressure";
    EXPECT_EQ(cells.at(6), num.arg("")) << "flow";
    EXPECT_EQ(cells.at(8), num.arg("")) << "presetting";
}

// The valve messages of a failed circuit's radiators are its attempt's too (the presetting was never
// reached: "no kv" in every row): their rows leave the notes empty and keep a normal height; a
// calculated circuit's rows show their radiator's notes.
TEST_F(ResultTables, AFailedCircuitsValveRowsCarryNoNotesOfItsAttempt)
{
    TModelVirCircuit* circuit = AddCircuit();
    TModelVirRoom* room = Room(circuit, "Küche", 10.0, 800.0);
    TModelVirRadiator* radiator = AddRadiator(room);
    radiator->RequiredKv = 0.0;
    // The text is read from the program's own table, so the test keeps working when its wording
    // changes. The ASSERT matters because each row would contain an empty text.
    const QString note = environment::GetText(5719);
    ASSERT_FALSE(note.isEmpty());
    // The notes column reads ResultMessages(), a different list from the Messages() that the
    // message tables are filled from.
    radiator->ResultMessages().Add(calc::TMeldung::Create(note, calc::mkFehler));
    const struct {
        const char* Name;
        int State;
        bool Noted;
    } cases[] = {{"failed", calc::stError, false}, {"calculated", calc::stOk, true}};
    for (const auto& k : cases) {
        // The same radiator and note serve both cases; the state of the circuit, with the error
        // argument that goes with it, is what hides or shows the note.
        circuit->State = k.State;
        THtmlReport report;
        TResultTables().addVentilEinstellungen(report, circuit, k.State == calc::stError);
        const QStringList lines = report.Lines();
        const QString num = QStringLiteral("<td class=\"vr_mld_id_bezeichnung vr_zahl\">%1</td>");
        const qsizetype at = lines.indexOf(num.arg("1"));
        ASSERT_GT(at, 0) << k.Name;
        // The search starts at the row's number cell, since the header rows before it have closing
        // tags too.
        const qsizetype end = lines.indexOf(QStringLiteral("</tr>"), at);
        ASSERT_GT(end, at) << k.Name;
        const QString row = lines.mid(at, end - at).join(u'\n');
        // The row holds escaped HTML, so the note is escaped the same way before it is looked for.
        EXPECT_EQ(row.contains(HtmlEscape(note)), k.Noted) << k.Name << "\n" << row.toStdString();
    }
}

TEST_F(ResultTables, ValveSectionsWithoutErrors)
{
    TModelVirCircuit* circuit = AddCircuit();
    circuit->Name = QStringLiteral("HK <1>");
    circuit->HasPump = true;
    circuit->IsPumpControlled = false;
    circuit->CountSteps = 3;
    circuit->PumpStage = QStringLiteral("3");
    circuit->Foerderhoehe = 300.0;
    // Shown as 457 l/h: 0.4567 m³/h is 456.7 l/h, rounded.
    circuit->Volumenstrom = 0.4567;
    circuit->VorlaufTemperatur = 62.5;
    circuit->RuecklaufTemperatur = 47.4;
    circuit->PumpHeadDesign = 212.6;
    circuit->SonderEinb = 10.5;
    circuit->MaxLaenge = 35;
    // This outcome is the pump replacement, which gets a section of its own with the measure and
    // the design head.
    circuit->BalanceOutcome = 6;
    // The blanks at both ends and the bar must disappear. The blank before the bar stays and
    // separates the two sentences.
    circuit->BalanceMeasureText = QStringLiteral(" Die Förderhöhe ist zu hoch. |Pumpe tauschen ");

    THtmlReport report;
    TResultTables().addVentilEinstellungen(report, circuit, false);
    const QStringList lines = report.Lines();
    const QString d1 = QStringLiteral("<td class=\"vr_mld_desc1\">%1</td>");
    const QString d = QStringLiteral("<td class=\"vr_mld_desc\">%1</td>");
    const QString dn = QStringLiteral("<td class=\"vr_mld_desc vr_zahl\">%1</td>"); // never broken
    const QStringList pump{
        "<div>", "<p class=\"vr_beschreibung\">Einstellung der Pumpe im Heizkreis \"HK &lt;1&gt;\"</p>",
        "<table class=\"vr\" cellpadding=\"2\">", "<tr class=\"vr\">", "<td class=\"vr_mld_desc1\" colspan=\"2\">Einstellung der Pumpe:</td>",
        "</tr>", "<tr class=\"vr\">", d1.arg("Pumpe"), dn.arg("3-stufige Pumpe"), "</tr>", "<tr class=\"vr\">",
        d1.arg("Pumpenstufe"), dn.arg("3 (max)"), "</tr>", "<tr class=\"vr\">", d1.arg("Förderhöhe"),
        dn.arg("300 mbar  (entspricht 3,00 m)"), "</tr>", "<tr class=\"vr\">", d1.arg("Volumenstrom"), dn.arg("457 l/h"),
        "</tr>", "</table>", "</div>"};
    // The pump section must come first, so it is compared with the very beginning of the report.
    EXPECT_EQ(lines.mid(0, pump.size()), pump);

    const QString b = QStringLiteral("<td class=\"vr_mld_bezeichnung\">%1</td>");
    const QString v = QStringLiteral("<td class=\"vr_mld_id_bezeichnung vr_zahl\">%1</td>");
    // Whole lines are compared, so the two blanks before the unit belong to the expected text; the
    // design head is written with one.
    EXPECT_TRUE(lines.contains(v.arg("62  °C"))); // 62.5 → 62
    EXPECT_TRUE(lines.contains(v.arg("47  °C")));
    // The pump replacement: the measure without its bars, and the design head.
    const QStringList measure{"<div>", "<table class=\"vr\" cellpadding=\"2\">", "<tr class=\"vr\">", d1.arg("Maßnahme"),
                              d.arg("Die Förderhöhe ist zu hoch. Pumpe tauschen"), "</tr>", "<tr class=\"vr\">",
                              d1.arg("Förderhöhe für den Abgleich"), dn.arg("213 mbar"), "</tr>", "</table>", "</div>"};
    const qsizetype at = lines.indexOf(d1.arg("Maßnahme"));
    ASSERT_GT(at, 3);
    // The measure's label is the fourth line of its section, so the comparison begins three lines
    // earlier. The ASSERT keeps that start inside the list.
    EXPECT_EQ(lines.mid(at - 3, measure.size()), measure);
    // System data: special fittings and strand; no design-head row after a pump replacement.
    EXPECT_TRUE(lines.contains(b.arg("&Delta;p Sondereinbauten")));
    // 10.5 mbar goes to the even 10.
    EXPECT_TRUE(lines.contains(v.arg("10  mbar")));
    EXPECT_TRUE(lines.contains(v.arg("35  m")));
    // The section above writes the same label in a different cell class. Counting the class of the
    // system data shows that the design head is not repeated there.
    EXPECT_EQ(CountOf(lines, b.arg("Förderhöhe für den Abgleich")), 0);

    // A controller setting has no section of its own (an empty table) and the design head shows
    // with the system data.
    circuit->BalanceOutcome = 2;
    // The measure text is still set on the circuit; the outcome alone now keeps it off the page.
    THtmlReport other;
    TResultTables().addVentilEinstellungen(other, circuit, false);
    EXPECT_EQ(CountOf(other.Lines(), d1.arg("Maßnahme")), 0);
    EXPECT_TRUE(other.Lines().contains(v.arg("213 mbar")));
    // Finds the end of the table with the return temperature, after which the empty table must
    // follow directly.
    const qsizetype empty = other.Lines().indexOf(QStringLiteral("</table>"), other.Lines().indexOf(v.arg("47  °C")));
    EXPECT_EQ(other.Lines().mid(empty, 5), (QStringList{"</table>", "</div>", "<div>", "<table class=\"vr\" cellpadding=\"2\">", "</table>"}));
}

TEST_F(ResultTables, MessageTablesAndTheirResult)
{
    TModelVirCircuit* circuit = AddCircuit();
    AddCircuit();
    TModelVirRoom* room = Room(circuit, "Bad", 5.0, 500.0);
    TModelVirRadiator* radiator = AddRadiator(room);
    // Page 2 becomes the last digit of the link, while a message created without a page links to
    // page 0.
    room->Messages().Add(calc::TMeldung::CreateWithPage(QStringLiteral("Raum <fehlt>"), calc::mkFehler, 2));
    radiator->Messages().Add(calc::TMeldung::Create(QStringLiteral("zu klein"), calc::mkWarnung));
    // The return value of addMeldungen follows these states and not the kind of the messages: the
    // room's message is an error, yet the first call is expected to give true.
    circuit->State = calc::stOk;
    room->State = calc::stOk;
    radiator->State = calc::stOk;

    TResultTables tables;
    // The flag on the builder brings the hint, not the number of circuits: further down it is
    // switched off while both circuits still exist, and the hint is gone.
    tables.SeveralCircuits = true;
    THtmlReport report;
    EXPECT_TRUE(tables.addMeldungen(report, circuit));
    const QStringList& lines = report.Lines();
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"<div>", "<div class=\"vr_kontext\">Bitte beachten Sie die folgenden Meldungen:</div>",
                                            "<div>", "<table class=\"vr\" cellpadding=\"2\">"}));
    EXPECT_TRUE(lines.contains(QStringLiteral("<a href=virelto:") + room->GetGuid().ToString() + QStringLiteral("2>Raum &lt;fehlt&gt;</a>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("<a href=virelto:") + radiator->GetGuid().ToString() + QStringLiteral("0>zu klein</a>")));
    // The table ends with the hint about several circuits, without a link.
    EXPECT_EQ(lines.mid(lines.size() - 7),
              (QStringList{"<td class=\"vr_mld_hinweis\">",
                           "<a>Das Gebäude hat mehrere Heizkreise: die gemeinsame Vorlauftemperatur ergibt erst die "
                           "Berechnung aller Heizkreise.</a>",
                           "</td>", "</tr>", "</table>", "</div>", "</div>"}));

    // One radiator in error is enough for a false result, though circuit and room are still fine.
    radiator->State = calc::stError;
    THtmlReport failed;
    EXPECT_FALSE(tables.addMeldungen(failed, circuit));
    // Radiators of unheated rooms are not visited.
    room->Beheizt = false;
    THtmlReport unheated;
    // The radiator is still in error, but its room is now unheated, so neither its state nor its
    // message counts.
    EXPECT_TRUE(tables.addMeldungen(unheated, circuit));
    EXPECT_FALSE(unheated.Lines().contains(QStringLiteral("<a href=virelto:") + radiator->GetGuid().ToString() + QStringLiteral("0>zu klein</a>")));

    // Without any message the context line is left out.
    room->Messages().Clear();
    radiator->Messages().Clear();
    tables.SeveralCircuits = false;
    THtmlReport quiet;
    EXPECT_TRUE(tables.addMeldungen(quiet, circuit));
    // The tables and containers are written even when empty.
    EXPECT_EQ(quiet.Lines(), (QStringList{"<div>", "<div>", "<table class=\"vr\" cellpadding=\"2\">", "</table>", "</div>", "</div>"}));

    // A building lists each circuit's messages as the circuit's page does, its heated rooms'
    // radiators' too; one of them in error makes the result false.
    room->Beheizt = true;
    radiator->Messages().Add(calc::TMeldung::Create(QStringLiteral("HK 1: zu groß"), calc::mkWarnung));
    room->State = calc::stOk;
    radiator->State = calc::stError;
    THtmlReport building;
    EXPECT_FALSE(tables.addBuildMeldungen(building, Building));
    // The circuit still has the name "Heizkreis", which is set before the message. The "HK 1:" is
    // part of the message itself and does not count as the circuit's name.
    EXPECT_TRUE(building.Lines().contains(QStringLiteral("<a href=virelto:") + radiator->GetGuid().ToString() + QStringLiteral("0>Heizkreis: HK 1: zu groß</a>")))
        << building.Lines().join(u'\n').toStdString();
    EXPECT_NE(building.Lines().indexOf(QStringLiteral("<div class=\"vr_kontext\">Bitte beachten Sie die folgenden Meldungen:</div>")), -1);
    // Now the room alone is in error, which must give false as well.
    radiator->State = calc::stOk;
    room->State = calc::stError;
    THtmlReport roomInError;
    EXPECT_FALSE(tables.addBuildMeldungen(roomInError, Building));
    // The plant's own messages stand on the building's page and on each circuit's, as the print
    // refusal lists them; alone, they bring the context line.
    room->Messages().Clear();
    radiator->Messages().Clear();
    calc::TModelVirPlant* plant = AddPlant(Building, 1, 45.0);
    plant->Messages().Add(calc::TMeldung::Create(QStringLiteral("Anlage zu kalt"), calc::mkFehler));
    const QString plantLink = QStringLiteral("<a href=virelto:") + plant->GetGuid().ToString() + QStringLiteral("0>Anlage zu kalt</a>");
    THtmlReport plantOnBuilding;
    tables.addBuildMeldungen(plantOnBuilding, Building);
    EXPECT_TRUE(plantOnBuilding.Lines().contains(plantLink)) << plantOnBuilding.Lines().join(u'\n').toStdString();
    THtmlReport plantOnCircuit;
    // The circuit's page must find the plant by way of its building, since the plant was added
    // there and not to the circuit.
    tables.addMeldungen(plantOnCircuit, circuit);
    EXPECT_TRUE(plantOnCircuit.Lines().contains(plantLink)) << plantOnCircuit.Lines().join(u'\n').toStdString();
    EXPECT_NE(plantOnCircuit.Lines().indexOf(QStringLiteral("<div class=\"vr_kontext\">Bitte beachten Sie die folgenden Meldungen:</div>")), -1);
}

// Two circuits whose rooms share their names: the building's page lists the building's messages,
// then each circuit's as a group in circuit order, every circuit message naming its circuit; each
// circuit's valve table says whose it is.
TEST_F(ResultTables, ABuildingsPageTellsWhichCircuitEachMessageIsAbout)
{
    TModelVirCircuit* ground = AddCircuit();
    TModelVirCircuit* upper = AddCircuit();
    ground->Name = QStringLiteral("EG");
    upper->Name = QStringLiteral("OG");
    // Both rooms are called "Flur" and both radiators get the same text, so the circuit's name is
    // what tells the two messages apart.
    TModelVirRadiator* groundRadiator = AddRadiator(Room(ground, "Flur", 5.0, 500.0));
    TModelVirRadiator* upperRadiator = AddRadiator(Room(upper, "Flur", 5.0, 500.0));
    // Hints of the first circuit, an error of the second: by kind alone they would interleave.
    groundRadiator->Messages().Add(calc::TMeldung::Create(QStringLiteral("Flur Guss: zu klein"), calc::mkHinweis));
    // This text already begins with the circuit's name, so no second "EG:" may be put before it.
    // It was added after the radiator's message but is listed first, as a circuit's own messages
    // precede those of its radiators.
    ground->Messages().Add(calc::TMeldung::Create(QStringLiteral("EG: schon benannt"), calc::mkHinweis));
    upperRadiator->Messages().Add(calc::TMeldung::Create(QStringLiteral("Flur Guss: zu klein"), calc::mkFehler));
    upper->Messages().Add(calc::TMeldung::Create(QStringLiteral("keine Vorlauftemperatur"), calc::mkFehler));
    // Added last but expected first, and without a prefix, as it concerns no circuit.
    Building->Messages().Add(calc::TMeldung::Create(QStringLiteral("Gebäude Hinweis"), calc::mkHinweis));

    THtmlReport page;
    TResultTables().addBuildMeldungen(page, Building);
    QStringList shown;
    // Collects the visible text of each link in page order: what follows the first ">" without the
    // four characters of the closing tag.
    for (const QString& line : page.Lines())
        if (line.startsWith(QStringLiteral("<a")))
            shown << line.mid(line.indexOf(u'>') + 1).chopped(4);
    EXPECT_EQ(shown, (QStringList{"Gebäude Hinweis", "EG: schon benannt", "EG: Flur Guss: zu klein", "OG: keine Vorlauftemperatur",
                                  "OG: Flur Guss: zu klein"}));
    // Each still leads to its object.
    EXPECT_TRUE(page.Lines().contains(Link(*upperRadiator, "OG: Flur Guss: zu klein")));

    for (TModelVirCircuit* circuit : {ground, upper}) {
        THtmlReport valves;
        TResultTables().addVentilEinstellungen(valves, circuit, true);
        EXPECT_EQ(valves.Lines().value(1),
                  QStringLiteral("<p class=\"vr_beschreibung\">Einstellwerte der Heizkörperventile \"%1\"</p>").arg(circuit->Name));
    }
}

TEST_F(ResultTables, BuildingSums)
{
    Building->Name = QStringLiteral("Haus A");
    // 1.2345 m³/h is 1234.5 l/h and goes to the even 1234; 65.5 °C goes to the even 66 and 49.6 °C
    // is rounded to 50.
    Building->TotalVolumeFlow = 1.2345;
    Building->MaxFlowTemperature = 65.5;
    Building->MixedReturnTemperature = 49.6;
    THtmlReport report;
    TResultTables().addBuildSum(report, Building);
    const QString d1 = QStringLiteral("<td class=\"vr_mld_desc1\">%1</td>");
    const QString d = QStringLiteral("<td class=\"vr_mld_desc vr_zahl\">%1</td>");
    EXPECT_EQ(report.Lines(),
              (QStringList{"<div>", "<p class=\"vr_beschreibung\">Summen des Gebäudes \"Haus A\"</p>", "<table class=\"vr\" cellpadding=\"2\">",
                           "<tr class=\"vr\">", "<td class=\"vr_mld_desc1\" colspan=\"2\">Werte des Gebäudes:</td>", "</tr>",
                           "<tr class=\"vr\">", d1.arg("Gesamtvolumenstrom"), d.arg("1234 l/h"), "</tr>",
                           "<tr class=\"vr\">", d1.arg("Vorlauftemperatur"), d.arg("66 °C"), "</tr>",
                           "<tr class=\"vr\">", d1.arg("Rücklauftemperatur"), d.arg("50 °C"), "</tr>", "</table>", "</div>"}));
    LogLines.clear();
    THtmlReport none;
    // A null building is accepted: a line goes to the log and the report stays empty, without an
    // opened container.
    TResultTables().addBuildSum(none, nullptr);
    EXPECT_TRUE(none.Lines().isEmpty());
    EXPECT_TRUE(LogContains(QStringLiteral("addBuildSum == nil, ausgabe beendet")));
}

TEST_F(ResultTables, OverviewOfAVariantAgainstItsOriginal)
{
    TModelVirCircuit* originalCircuit = AddCircuit();
    TModelVirRoom* originalRoom = Room(originalCircuit, "Wohnen", 20.0, 1500.0);
    AddRadiator(originalRoom)->Name = QStringLiteral("alt 1");

    calc::TModelVirBuilding* variant = AddBuilding();
    variant->Sanierungsalternative = true;
    // The variant refers to its original by the building's number. The ASSERT on
    // GetOriginalBuilding() below makes sure this link works before the table relies on it for the
    // old radiators.
    variant->GebIdSan = Building->Number;
    ASSERT_TRUE(variant->Save(false));
    TModelVirCircuit* circuit = AddCircuit(variant);
    // This room matches the original's in name, area and load, so its old radiator can be set
    // beside the new ones.
    TModelVirRoom* room = Room(circuit, "Wohnen", 20.0, 1500.0);
    AddRadiator(room)->Name = QStringLiteral("neu 1");
    AddRadiator(room)->Name = QStringLiteral("neu 2");
    TModelVirRoom* extra = Room(circuit, "Anbau", 10.0, 600.0); // no counterpart in the original
    AddRadiator(extra)->Name = QStringLiteral("neu 3");
    ASSERT_EQ(variant->GetOriginalBuilding(), Building);

    THtmlReport report;
    TResultTables().AddHeizkoerperUebersicht(report, *circuit);
    const QStringList& lines = report.Lines();
    const QString h = QStringLiteral("<td class=\"vr_mld_bezeichnung\">%1</td>");
    const QString c = QStringLiteral("<td class=\"vr_mld_id_bezeichnung\">%1</td>");
    EXPECT_EQ(lines.at(1).toStdString(), "<p class=\"vr_beschreibung\">Heizkörperübersicht</p>");
    EXPECT_EQ(lines.mid(4, 6), (QStringList{h.arg("Nr."), h.arg("Bezeichnung"), h.arg("Raumart"), h.arg("Geschoss"),
                                             h.arg("Heizkörper alt"), h.arg("Heizkörper neu")}));
    const QString num = QStringLiteral("<td class=\"vr_mld_id_bezeichnung vr_zahl\">%1</td>");
    // The leading cells belong to the room, not to the row: they are repeated, with the same
    // number, on each row the room needs.
    const QStringList roomCells{num.arg("1"), c.arg(Link(*room, "Wohnen")), c.arg("Wohn-/Schlafraum"), c.arg("EG")};
    const QStringList extraCells{num.arg("2"), c.arg(Link(*extra, "Anbau")), c.arg("Wohn-/Schlafraum"), c.arg("EG")};
    QStringList rows;
    // The longer of the two radiator lists sets the number of rows. One old and two new radiators
    // give two rows, the second with an empty old cell; the room without a counterpart has an
    // empty old cell too.
    rows << "<tr class=\"vr\">" << roomCells << c.arg("alt 1") << c.arg("neu 1") << "</tr>"
         << "<tr class=\"vr\">" << roomCells << c.arg("") << c.arg("neu 2") << "</tr>"
         << "<tr class=\"vr\">" << extraCells << c.arg("") << c.arg("neu 3") << "</tr>"
         << "</table>" << "</div>";
    EXPECT_EQ(lines.mid(11), rows);

    // On a building's page of several circuits each overview is headed by its circuit's name.
    circuit->Name = QStringLiteral("HK <Anbau>");
    THtmlReport named;
    TResultTables().AddHeizkoerperUebersicht(named, *circuit, true);
    EXPECT_EQ(named.Lines().at(1).toStdString(), "<p class=\"vr_beschreibung\">Heizkörperübersicht \"HK &lt;Anbau&gt;\"</p>");
    // Apart from the caption, the table must be the same as the one without the name.
    EXPECT_EQ(named.Lines().mid(2), lines.mid(2));
}

} // namespace
