// What the funding documentation says: the letter's computed lines, the procedure page's rows and
// the cells of its tables, checked against values worked out by hand.

#include "FundingTestSupport.h"

#include "FundingTables.h"
#include "FundingTexts.h"

#include "modVirContact.h"

#include "FramedText.h"
#include "PrintCanvas.h"

#include <QImage>
#include <QPainter>

#include "logger.h"

using namespace printouts;

namespace {

// Checks the computed strings of the funding documentation against values worked out by hand:
// letter lines, procedure page values, table cells and the pressure box. The plain tests pass
// literals straight to the text functions. The fixture tests build circuits, rooms, radiators and
// elements, set fields on them and compare the formatted cells with the expected ones. Numbers are
// expected with a decimal comma and rounded half to even, so inputs ending in .5 tell this
// rounding apart from rounding up. The last test measures the fixed lines in the print font
// against the width of their frames.
class FundingDataTest : public fundtest::TFundingFixture {};

TEST(FundingTexts, FormOfAddressAndSalutationFollowTheOwnersTitle)
{
    // One title with the form of address for the letter's address block and the greeting expected
    // with the name Kraus.
    struct TCase {
        const char* Title;
        const char* Address;
        const char* Salutation;
    };
    // Blanks around a title are ignored, and "Herrn" is greeted like "Herr". A title with no
    // greeting of its own, such as "Dr.", stays in the address but gets the neutral greeting,
    // whose trailing blank is part of the expected text.
    const TCase cases[] = {
        {"Herr", "Herrn", "Sehr geehrter Herr Kraus,"},
        {"  Herr ", "Herrn", "Sehr geehrter Herr Kraus,"},
        {"Herrn", "Herrn", "Sehr geehrter Herr Kraus,"},
        {"Frau", "Frau", "Sehr geehrte Frau Kraus,"},
        {"Dr.", "Dr.", "Sehr geehrte Damen und Herren, "},
        {"", "", "Sehr geehrte Damen und Herren, "},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(FormOfAddress(QString::fromUtf8(c.Title)), QString::fromUtf8(c.Address)) << c.Title;
        EXPECT_EQ(Salutation(QString::fromUtf8(c.Title), QStringLiteral("Kraus")), QString::fromUtf8(c.Salutation))
            << c.Title;
        // Without a name nobody is greeted by title.
        EXPECT_EQ(Salutation(QString::fromUtf8(c.Title), QStringLiteral("  ")), QStringLiteral("Sehr geehrte Damen und Herren, "))
            << c.Title;
    }
}

TEST(FundingTexts, ConstructionAgeClassIsTheTextAfterTheFirstSeparator)
{
    // The entry is cut at "|||" and the second part is the class, so "EFH_C.jpg|||1958-1968|||x"
    // gives "1958-1968" and the "x" is ignored. A blank second part falls back to "1969-1978",
    // even when another part follows it, and so does an empty entry.
    const std::pair<const char*, const char*> cases[] = {
        {"EFH_C.jpg|||1958-1968|||x", "1958-1968"},
        {"EFH_C.jpg|||1984-1994", "1984-1994"},
        {"eigenes Bild", "eigenes Bild"}, // no separator: the whole entry
        {"EFH.jpg|||  |||1999", "1969-1978"},
        {"", "1969-1978"},
    };
    for (const auto& [entry, expected] : cases)
        EXPECT_EQ(ProcedureAgeClass(QString::fromUtf8(entry)), QString::fromUtf8(expected)) << entry;
}

TEST(FundingTexts, SenderDateFooterAndSignatureLeaveOutEmptyParts)
{
    // The contact lives in memory only and is filled field by field, so a part left unset, like
    // the first name here, counts as empty.
    calc::TModelVirContact company(nullptr);
    company.Company = QStringLiteral("Wärme GmbH");
    company.LastName = QStringLiteral("Berger");
    company.Address = QStringLiteral("Ringstraße");
    company.HouseNo = QStringLiteral("4a");
    company.Zip = QStringLiteral("12345");
    company.City = QStringLiteral("Adorf");
    // Street and house number form one part, zip and city another; the separator stands only
    // between parts that have text.
    EXPECT_EQ(SenderLine(company), QStringLiteral("Wärme GmbH · Berger · Ringstraße 4a · 12345 Adorf"));
    // The house number stays "4a" when the street is cleared, yet the expected line has neither: a
    // number counts only together with its street.
    company.Company.clear();
    company.Address.clear();
    EXPECT_EQ(SenderLine(company), QStringLiteral("Berger · 12345 Adorf"));

    // The words ", den " belong to the place and disappear with it, leaving the bare date.
    EXPECT_EQ(DateLine(QStringLiteral("Adorf"), QStringLiteral("14.12.2026")), QStringLiteral("Adorf, den 14.12.2026"));
    EXPECT_EQ(DateLine(QString(), QStringLiteral("14.12.2026")), QStringLiteral("14.12.2026"));
    // Two blanks follow the colon. The print tests look for this footer as a whole text, so a
    // change of spacing has to be made there too.
    EXPECT_EQ(FundingFooterText(QStringLiteral("Berger"), QStringLiteral("1.2.3.4")),
              QStringLiteral("Berger, Programm-Version:  1.2.3.4"));
    EXPECT_EQ(FundingFooterText(QString(), QStringLiteral("1.2.3.4")), QStringLiteral("Programm-Version:  1.2.3.4"));
    // The joining blank is set only between two names, so a missing first name leaves no blank in
    // front.
    EXPECT_EQ(SignatureName(QStringLiteral("Eva"), QStringLiteral("Berger")), QStringLiteral("Eva Berger"));
    EXPECT_EQ(SignatureName(QString(), QStringLiteral("Berger")), QStringLiteral("Berger"));
}

TEST(FundingTexts, FixedTextsHaveTheirLinesAndNothingBeyond)
{
    // Lines are numbered from 1. Number 11 is empty although it lies within the lines measured by
    // the width test below (1 to 15); 16 and 0 lie outside and give an empty string instead of
    // failing.
    EXPECT_EQ(LetterText1(1), QStringLiteral("Der hydraulische Abgleich hat großen Einfluss auf die Funktion und den"));
    EXPECT_EQ(LetterText1(11), QString());
    EXPECT_EQ(LetterText1(16), QString());
    EXPECT_EQ(LetterText2(17), QStringLiteral("Mit freundlichen Grüssen"));
    // The functions return the markup, here "|_" and "|", as part of the string; it is resolved
    // only when the line is measured or drawn.
    EXPECT_EQ(LetterText2(25), QStringLiteral("|_Anlagen für die KfW Förderbank:|"));
    EXPECT_EQ(LetterText2(30), QStringLiteral("4. Berechnungsergebnisse mit allen Einstellwerten"));
    EXPECT_EQ(LetterText2(0), QString());
    EXPECT_EQ(ProcedureText(19), QStringLiteral("|_2.1 Gebäude|"));
    EXPECT_TRUE(ProcedureText(7).startsWith(QStringLiteral("·          ")));
    EXPECT_TRUE(ProcedureText(8).startsWith(QStringLiteral("           ")));
    EXPECT_EQ(ProcedureLabel(10), QStringLiteral("|~2.2 Wärmeerzeugung|"));
    EXPECT_EQ(ProcedureLabel(21), QStringLiteral("Länge des längsten Heizungs-Strangs"));
    EXPECT_EQ(ProcedureLabel(22), QString());
}

TEST_F(FundingDataTest, ProcedureValuesReadProjectBuildingAndFirstCircuit)
{
    // The rows draw on different objects: 1 to 3 on the project, 4 on the building's address, 6
    // and 7 on the building itself, and 16, 17 and 21 on a heating circuit.
    Project->ClimateLocation = QStringLiteral("Potsdam");
    // Temperatures show decimals only when they have some: -12.5 becomes "-12,5" while 9 stays
    // "9". Two blanks stand before the unit.
    Project->SetDesignOutdoorTemperature(-12.5);
    Project->SetAnnualMeanTemperature(9);
    Building->Address()->Address = QStringLiteral("Lindenweg");
    Building->Address()->HouseNo = QStringLiteral("7");
    Building->Address()->Zip = QStringLiteral("14467");
    Building->Address()->City = QStringLiteral("Potsdam");
    // The picture entry has the form "file|||class", so row 6 must show only the part after the
    // separator, "1949-1957".
    Building->BildPfad = QStringLiteral("MFH.jpg|||1949-1957");
    Building->AreaSum = 142.5; // half to even: 142

    // This has to run before the first AddCircuit below. With an empty circuit list the circuit
    // rows must come back empty and not reach for a first circuit.
    EXPECT_EQ(ProcedureValue(16, *Building), QString()); // no circuit yet
    EXPECT_EQ(ProcedureValue(21, *Building), QString());

    calc::TModelVirCircuit* circuit = AddCircuit();
    circuit->MaxLaenge = 35;
    circuit->PumpName = QStringLiteral("Alpha 25-60");
    // The second circuit gets no length or pump name, so rows 17 and 21 prove that the first
    // circuit is the one read.
    AddCircuit();

    EXPECT_EQ(ProcedureValue(1, *Building), QStringLiteral("Potsdam"));
    EXPECT_EQ(ProcedureValue(2, *Building), QStringLiteral("-12,5  °C"));
    EXPECT_EQ(ProcedureValue(3, *Building), QStringLiteral("9  °C"));
    EXPECT_EQ(ProcedureValue(4, *Building), QStringLiteral("Lindenweg 7, 14467 Potsdam"));
    EXPECT_EQ(ProcedureValue(5, *Building), QString());
    EXPECT_EQ(ProcedureValue(6, *Building), QStringLiteral("1949-1957"));
    EXPECT_EQ(ProcedureValue(7, *Building), QStringLiteral("142  m²"));
    EXPECT_EQ(ProcedureValue(8, *Building), QStringLiteral("2"));
    EXPECT_EQ(ProcedureValue(12, *Building), QStringLiteral("Wärmepumpe"));
    EXPECT_EQ(ProcedureValue(17, *Building), QStringLiteral("Alpha 25-60"));
    EXPECT_EQ(ProcedureValue(21, *Building), QStringLiteral("35  m"));

    // The pump settings of a circuit and the text expected in row 16. Failed has a default, so
    // only the rows about a failed calculation need to name it.
    struct TPump {
        bool Has;
        bool Controlled;
        int Steps;
        const char* Expected;
        bool Failed = false;
    };
    // The rows fix the order of the decisions. A missing pump wins over everything, as in the
    // fifth row with its control and three steps. Then comes control, where the steps no longer
    // matter, and last the step count: 1 is not adjustable, 3 is named with its number, 0 is an
    // unknown type.
    const TPump pumps[] = {
        {true, false, 1, "nicht einstellbare ungeregelte Pumpe"},
        {true, false, 3, "Einstellbare Pumpe mit 3 Stufen"},
        {true, false, 0, "unbekannter Pumpentyp"},
        {true, true, 3, "Geregelte Pumpe mit einer Förderhöhe zwischen 20 und 62 mbar"},
        {false, true, 3, "keine Pumpe im Heizkreis"},
        // A failed run's range was read at the attempt's flow.
        {true, true, 3, "Geregelte Pumpe (nicht berechnet)", true},
        {true, false, 3, "Einstellbare Pumpe mit 3 Stufen", true},
    };
    // Set once before the loop, which changes only the pump flags, the steps and the state. The
    // lower limit 20.4 shows as 20.
    circuit->PumpControlledFrom = 20.4;
    circuit->PumpControlledTo = 62.5; // half to even: 62
    for (const TPump& p : pumps) {
        circuit->HasPump = p.Has;
        circuit->IsPumpControlled = p.Controlled;
        circuit->CountSteps = p.Steps;
        // The error state changes only the controlled pump's text, because that one quotes
        // calculated heads; the stepped pump with three steps reads the same either way.
        circuit->State = p.Failed ? calc::stError : calc::stOk;
        EXPECT_EQ(ProcedureValue(16, *Building), QString::fromUtf8(p.Expected)) << p.Expected;
    }
}

TEST_F(FundingDataTest, ElementRowsComeInTheirOrderWithTheirCatalogueCode)
{
    calc::TModelVirCircuit* circuit = AddCircuit();
    calc::TModelVirRoom* room = AddRoom(circuit);
    // The second room holds a single element, which must stay out of the rows read for the first
    // room.
    calc::TModelVirRoom* other = AddRoom(circuit);
    Exec(Project->Database(), QStringLiteral("insert into BauteilKatalog (Bauteil_ID, Kennung) values (77, 'AW 36')"));
    // The window goes in before the wall but carries 2 as its second argument against the wall's
    // 1. The rows are expected wall first, so insertion order does not count.
    AddElement(*room, 2, 5, 1, 2.345, 0, 1.37, 0, 0, 96.5);
    AddElement(*room, 1, 1, 2, 12.25, 77, 0.27, 0.035, 36.5, 123.5);
    AddElement(*other, 1, 8, 3, 20, 0, 1, 0, 0, 10);

    const std::vector<TElementRow> rows = ReadElementRows(Project->Database(), Building->Number, room->Number);
    // Three elements were stored, two of them in this room. The assertion stops the test here
    // because the rows are indexed next.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].KatalogId, 77);
    EXPECT_EQ(rows[1].BauteilTyp, 5);
    EXPECT_EQ(ReadCatalogueCode(Project->Database(), 77), QStringLiteral("AW 36"));

    // The running number is handed in by the caller. 12.25 becomes "12,2" and 123.5 becomes "124",
    // each going to the even neighbour, while 0.035 and 36.5 keep all their digits.
    EXPECT_EQ(ElementTableCells(rows[0], QStringLiteral("Bad"), 4, QStringLiteral("AW 36")),
              (QStringList{"4", "Bad", "Außenwand", "Erdreich", "12,2", "AW 36", "0,3", "0,035", "36,5", "124"}));
    // An element without a catalogue entry has id 0 and shows an empty code. Its zero values are
    // printed as "0", not left blank, and 96.5 rounds down to the even 96.
    EXPECT_EQ(ElementTableCells(rows[1], QStringLiteral("Bad"), 5, QString()),
              (QStringList{"5", "Bad", "Außenfenster", "Außenluft", "2,3", "", "1,4", "0", "0", "96"}));
}

TEST_F(FundingDataTest, AnUnreadableCatalogueLeavesTheCodeEmptyAndIsLogged)
{
    // The failure is logged at level 5, below the default threshold.
    testsupport::TRestoreOnExit restoreLogLevel([] { environment::Log().SetLogLevel(environment::TLog::DefaultLogLevel); });
    environment::Log().SetLogLevel(5);
    Exec(Project->Database(), QStringLiteral("drop table BauteilKatalog"));
    // With the table gone the select itself fails. The caller still gets an empty string, so one
    // broken catalogue does not stop the table from being built.
    EXPECT_EQ(ReadCatalogueCode(Project->Database(), 5), QString());
    // The logged statement shows the placeholder :Bauteil_ID and not the id 5 that was asked for.
    EXPECT_TRUE(LogContains(QStringLiteral("PrintFunc - Error -> select Kennung from BauteilKatalog where Bauteil_ID = :Bauteil_ID")));
}

TEST_F(FundingDataTest, RoomCellsShowUnheatedRoomsAndHandEnteredLoads)
{
    calc::TModelVirCircuit* circuit = AddCircuit();
    calc::TModelVirRoom* room = AddRoom(circuit, 1234.5);
    room->Name = QStringLiteral("Wohnen");
    room->Geschoss = QStringLiteral("EG");
    room->GrundFlaeche = 24.5;
    room->Volumen = 61.26;
    room->NormInnenTemperatur = 20;
    room->NettoHeizlast = 1234.5;
    room->TransmissionsWaermeverlust = 900.4;
    // The eighth cell is set by no field of its own: the net load less the transmission loss,
    // 1234.5 - 900.4 = 334.1, appears as "334". The area 24.5 and the load 1234.5 both round to
    // their even neighbours, 24 and 1234.
    EXPECT_EQ(RoomTableCells(*room, 3), (QStringList{"3", "Wohnen", "EG", "24", "1234", "61", "20", "334", "900"}));

    // A load entered by hand has no split into losses, so the last two cells become empty while
    // the load itself stays.
    room->ManuelleEingabeHL = true;
    EXPECT_EQ(RoomTableCells(*room, 3), (QStringList{"3", "Wohnen", "EG", "24", "1234", "61", "20", "", ""}));

    // The word replaces only the area and the load; volume and temperature remain. The flag for
    // the hand-entered load is still set from above, which by itself keeps the two loss cells
    // empty.
    room->Beheizt = false;
    EXPECT_EQ(RoomTableCells(*room, 1), (QStringList{"1", "Wohnen", "EG", "unbeheizt", "unbeheizt", "61", "20", "", ""}));
}

TEST_F(FundingDataTest, RadiatorAndValveCells)
{
    calc::TModelVirCircuit* circuit = AddCircuit();
    calc::TModelVirRoom* room = AddRoom(circuit);
    room->Name = QStringLiteral("Küche");
    calc::TModelVirRadiator* radiator = AddRadiator(room);
    radiator->Name = QStringLiteral("HK 1");
    radiator->Leistung = 812.5;
    radiator->RuecklaufTemperatur = 44.6;
    radiator->NormLeistung75_65_20 = 1480.2;
    radiator->OutputQuotient = 0.96;
    radiator->PumpDistance = calc::pdFar;
    radiator->RequiredKv = 0.1234;
    radiator->ValveDifferentialPressure = 87.5;
    radiator->VolumeFlow = 0.0352;
    radiator->VentilHersteller = QStringLiteral("Heimeier");
    radiator->ValveTypeUsed = QStringLiteral("V-exakt II");
    radiator->PresettingText = QStringLiteral("4,5");

    const QStringList radiatorCells = RadiatorTableCells(*radiator, 2);
    // The power 812.5 goes to the even 812, the return temperature 44.6 to 45, and the quotient
    // 0.96 is shown with one decimal as "1,0".
    EXPECT_EQ(radiatorCells.mid(0, 7), (QStringList{"2", "Küche", "812", "HK 1", "45", "1480", "1,0"}));
    // The distance is compared with the radiator's own text, so its wording may change freely. The
    // check after it makes sure that the two are not merely both empty.
    EXPECT_EQ(radiatorCells.at(7), radiator->GetPumpDistanceText());
    EXPECT_FALSE(radiatorCells.at(7).isEmpty());

    radiator->ResultMessages().Add(calc::TMeldung::Create(QStringLiteral("Ventil > 8"), 1));
    // The flow is shown a thousandfold, 0.0352 as "35". The kv value keeps three decimals, the
    // differential pressure 87.5 rounds to the even 88, and manufacturer and valve type share one
    // cell.
    EXPECT_EQ(ValveTableCells(*radiator, 2),
              (QStringList{"2", "Küche", "HK 1", "0,123", "88", "35", "Heimeier V-exakt II", "4,5", "Ventil > 8"}));

    // The column takes 24 characters; from 25 on it stays empty.
    radiator->ResultMessages().Add(calc::TMeldung::Create(QStringLiteral("12345678901234"), 1));
    // Messages are joined without a separator: the 10 characters of "Ventil > 8" and 14 more make
    // exactly 24, which still fits.
    EXPECT_EQ(ValveTableCells(*radiator, 2).at(8), QStringLiteral("Ventil > 812345678901234"));
    // One more character makes 25. The whole cell is then dropped, not cut, so no half message is
    // printed.
    radiator->ResultMessages().Add(calc::TMeldung::Create(QStringLiteral("5"), 1));
    EXPECT_EQ(ValveTableCells(*radiator, 2).at(8), QString());
}

TEST_F(FundingDataTest, PressureBoxRowsFollowOverflowValveHeatMeterAndTemperatureControl)
{
    calc::TModelVirCircuit* circuit = AddCircuit();
    circuit->SonderEinb = 12.5;
    circuit->MaxLaenge = 28;
    circuit->QuotMin = 0.8;
    circuit->QuotMax = 1.25;
    circuit->QuotAverage = 1.04;
    circuit->PumpHeadDesign = 151.5;
    circuit->UniformSizing = false;

    // Neither an overflow valve nor a heat meter is set yet, so the box has its four basic rows.
    TPressureBox box = PressureBox(*circuit);
    ASSERT_EQ(box.Rows.size(), 4u);
    EXPECT_EQ(box.Rows[0].Label, QStringLiteral("|#D|p(Sondereinbauten)"));
    EXPECT_EQ(box.Rows[0].Value, QStringLiteral("12  mbar"));
    EXPECT_EQ(box.Rows[1].Value, QStringLiteral("28  m"));
    // The percentage is the smallest quotient over the largest, 0.8 / 1.25 = 0.64, followed by the
    // average 1.04 with one decimal.
    EXPECT_EQ(box.Rows[2].Value, QStringLiteral("64%   1,0"));
    EXPECT_EQ(box.Rows[3].Value, QStringLiteral("152 mbar"));
    EXPECT_EQ(box.UniformSizingText, QStringLiteral("Heizkörper einzeln ausgelegt"));
    EXPECT_EQ(box.FlowTemperatureText, QString());
    // In both cases here the box counts two lines more than it has rows: 6 for four rows and 8 for
    // six.
    EXPECT_EQ(box.Lines, 6);

    circuit->WorkingPointOverflowValve = 200;
    // This flag and the additional pressure loss of 45 set below it bring in the heat meter row.
    circuit->IsSEBEinmalig = true;
    circuit->ZusDrVerl = 45;
    circuit->IsTempControlled = true;
    circuit->VorlaufTemperatur = 54.5;
    // The largest quotient is the divisor of the percentage. At zero the row must show "0%" and
    // not the result of a division by zero.
    circuit->QuotMax = 0;
    box = PressureBox(*circuit);
    ASSERT_EQ(box.Rows.size(), 6u);
    // The heat meter comes before the overflow valve, and both stand ahead of the quotients, which
    // move from index 2 to 4. Code that reads rows by a fixed index has to allow for this.
    EXPECT_EQ(box.Rows[1].Label, QStringLiteral("Wärmemengenzähler"));
    EXPECT_EQ(box.Rows[1].Value, QStringLiteral("45  mbar"));
    EXPECT_EQ(box.Rows[2].Label, QStringLiteral("Arbeitspunkt des Überströmventils"));
    EXPECT_EQ(box.Rows[2].Value, QStringLiteral("200  mbar"));
    EXPECT_EQ(box.Rows[4].Value, QStringLiteral("0%   1,0"));
    EXPECT_EQ(box.FlowTemperatureText,
              QStringLiteral("Temperaturgeregelter Heizkreis, Vorlauftemperatur für die Innentemperatur =  54  °C"));
    // The flow temperature text is filled now, yet the count is still rows plus two, so that text
    // adds no line of its own.
    EXPECT_EQ(box.Lines, 8);
}

TEST(FundingNumbers, FixedOneDecimalTurnsScientificBeyondFourIntegerDigits)
{
    // Created before the default locale is changed, so that the earlier one can come back for the
    // tests that follow. The commas expected below depend on the German locale.
    testsupport::TDefaultLocaleGuard guard;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FixedOneDecimal(0.96), QStringLiteral("1,0"));
    // Four integer digits still print in fixed form. The next value has five and switches to four
    // significant digits with an exponent: 23456 becomes "2,346E4".
    EXPECT_EQ(FixedOneDecimal(9999.94), QStringLiteral("9999,9"));
    EXPECT_EQ(FixedOneDecimal(23456.0), QStringLiteral("2,346E4"));
    EXPECT_EQ(FixedOneDecimal(0.0), QStringLiteral("0,0"));
}


TEST(FundingTexts, EveryLineFitsItsFrameInThePrintFont)
{
    // The print font (DejaVu in place of Arial) is measured as the page player draws it; a line
    // wider than its frame would be cut with "..." or lose its blanks when justified.
    QImage image(10, 10, QImage::Format_RGB32);
    // The painter is there only to give the canvas a device for its font metrics; no text is
    // drawn. The image is declared first so that it outlives the painter.
    QPainter painter(&image);
    print::TPainterCanvas canvas(&painter, 1.0, QPointF(0, 0), print::TCanvasKind::Printer);
    // Sets name, height and style on every call, because the canvas keeps its font and would
    // otherwise measure with the one left by the previous line.
    const auto width = [&canvas](const QString& text, int height, int style) {
        canvas.Font.Name = QStringLiteral("Arial");
        canvas.Font.Height = height;
        canvas.Font.Style = style;
        return print::MeasureMarkupText(canvas, 0, text);
    };
    const int page = 1600; // portrait block: x 200 to 1800
    for (int n = 1; n <= 2; ++n)
        EXPECT_LE(width(LetterTitle(n), 52, print::fsBold), page) << n;
    for (int n = 1; n <= 15; ++n)
        EXPECT_LE(width(LetterText1(n), 45, 0), page) << qPrintable(LetterText1(n));
    for (int n = 1; n <= 30; ++n)
        EXPECT_LE(width(LetterText2(n), 45, 0), page) << qPrintable(LetterText2(n));
    for (int n = 1; n <= 19; ++n)
        EXPECT_LE(width(ProcedureText(n), 45, print::fsBold), page) << qPrintable(ProcedureText(n));
    // A label has only the left column, x 200 to 940, which is 740 units against the 1600 of a
    // full line.
    for (int n = 1; n <= 21; ++n)
        EXPECT_LE(width(ProcedureLabel(n), 45, 0), 940 - 200) << qPrintable(ProcedureLabel(n));
}

} // namespace
