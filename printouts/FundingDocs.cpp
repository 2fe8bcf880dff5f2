/*
 * Prints the funding documentation of a building: a two-page letter, the procedure page, the
 * collected data with room and element tables, and the results of each circuit. The print state
 * links the parts: the cover letter fills the footer text and the procedure page the scratch texts
 * that the later pages print, so the letter pages have to come before the tables. Table pages are
 * built in steps handed to PageBuildThen, which hold the state by reference, so it must outlive
 * them. Column edges are fitted to the cells once, with a table's first head, and are then reused
 * by its rows and repeated heads.
 */
#include "FundingDocs.h"

#include "CircuitTables.h"
#include "FundingTables.h"
#include "FundingTexts.h"
#include "LineText.h"
#include "PrintFunc.h"

#include "ApplData.h"
#include "FileUtils.h"
#include "CalcContext.h"
#include "ForAll.h"
#include "Numbers.h"
#include "PageBuild.h"
#include "PrntCopy.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirContact.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include <QHash>
#include <QImage>
#include <QSqlDatabase>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace printouts {

using calc::TModelVirBuilding;
using calc::TModelVirCircuit;
using calc::TModelVirContact;
using calc::TModelVirRadiator;
using calc::TModelVirRoom;

namespace {

// What the letter pages remember for the tables (slots of the state's scratch texts).
enum : size_t { rmAgeClass = 0, rmAreaText = 1, rmLoadText = 2, rmSignature = 3 };


// The own company's logo at the top of the letter; a file that is not a picture draws nothing.
void DrawCompanyLogo(const TModelVirContact& company)
{
    // ReadCompanyLogo answers the file to print and fills the image, whose pixel size is needed
    // for the box.
    QImage image;
    const QString file = ReadCompanyLogo(company, image);
    if (file.isEmpty())
        return;
    const print::TBox box = CompanyLogoBox(image.width(), image.height(), company.LogoAusrichtung);
    print::PrntCopyPicture(box.X1, box.Y1, box.X2, box.Y2, file);
}

// Dereferences building and project without a test; PrintFundingLetterPages has checked both
// before the letter is printed.
const calc::TModelVirContact& Owner(const TProjectPrintState& s)
{
    return s.Building->Project->Owner();
}

// The parts of the letter start at fixed distances from Top (300, 800, 1050 and 1200), so the
// length of the address does not shift the title or the text below it.
void PrintCoverLetter(TProjectPrintState& s)
{
    TPrintLayout& l = PrintLayout();
    const std::unique_ptr<TModelVirContact> company = LoadOwnCompany();
    DrawCompanyLogo(*company);

    print::PrntCopyFontName(QStringLiteral("Arial"));
    SetReportFont(32);
    l.Y = l.Top - 300;
    // The date stands beside the sender line where both fit; else the sender line takes the width
    // (broken between words) and the date stands on its own line below the address.
    const QString sender = SenderLine(*company);
    const QString date = DateLine(company->City, TodayText());
    const int width = l.Right - l.Left;
    const int dateWidth = PrintTextWidth(date, 45, 0);
    // Each text is measured in the size it is printed in, 32 for the sender and 45 for the date. A
    // sender of 1000 and a date of 500 need 1000 + 50 + 500 = 1550 units to share the line.
    const bool dateBeside = PrintTextWidth(sender, 32, 0) + 50 + dateWidth <= width;
    const QStringList senderLines = dateBeside ? QStringList{sender} : WrappedLines(sender, width, 32, 0);
    for (qsizetype i = 0; i < senderLines.size(); ++i) {
        if (i > 0)
            NewLine(1);
        // Beside the date the sender's strip ends 50 units before it; otherwise it may use the
        // whole width.
        print::PrntCopyTextLC(l.Left, l.Y, dateBeside ? l.Right - dateWidth - 50 : l.Right, l.Y - l.LineHeight,
                              senderLines[i]);
    }

    // Must be the size used for dateWidth above, or the date could run into the sender line.
    SetReportFont(45);
    if (dateBeside)
        print::PrntCopyTextRC(l.Left, l.Y, l.Right, l.Y - l.LineHeight, date);
    NewLine(1);

    // The tags mark the address fields for the engine; the page shows the texts without them. A line
    // wider than the page's text goes on over the next line, broken between words.
    const TModelVirContact& owner = Owner(s);
    const QStringList block = AddressBlock(owner);
    bool first = true;
    for (const QString& tagged : block) {
        // Finds the end of a leading "#...#" tag: for "#x#abc" the second "#" is at 2, so tagEnd
        // is 3. If the closing "#" is missing, indexOf gives -1 and tagEnd becomes 0, so the text
        // counts as untagged.
        const qsizetype tagEnd = tagged.startsWith(u'#') ? tagged.indexOf(u'#', 1) + 1 : 0;
        // The tag is left out of the measuring because it takes no room on the page.
        const QStringList lines = WrappedLines(tagged.mid(tagEnd), width, 45, 0);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The flag spans all the address lines, wrapped ones included, so just the very first
            // is printed without a step down.
            if (!first)
                NewLine(1);
            first = false;
            // The tag goes back on the first part of a wrapped line; a continuation carries none.
            print::PrntCopyTextOut(l.Left, l.Y, (i == 0 ? tagged.left(tagEnd) : QString()) + lines[i]);
        }
    }
    if (!dateBeside) {
        NewLine(2);
        print::PrntCopyTextRC(l.Left, l.Y, l.Right, l.Y - l.LineHeight, date);
    }

    l.Y = l.Top - 800;
    SetReportFont(52);
    print::PrntCopyFontStyle(print::fsBold);
    FramedLineCentred(l.Left, l.Right, LetterTitle(1));
    NewLine(1);
    FramedLineCentred(l.Left, l.Right, LetterTitle(2));
    SetReportFont(45);
    print::PrntCopyFontStyle(0);

    l.Y = l.Top - 1050;
    FramedLineLeft(l.Left, l.Right, Salutation(owner.Title, owner.LastName));

    l.Y = l.Top - 1200;
    FramedLineJustified(l.Left, l.Right, QStringLiteral("beiliegend erhalten Sie eine Beschreibung und die Berechnungsergebnisse für den"));
    NewLine(1);
    // Without a building address the sentence ends with the plant, not with "im Gebäude , .".
    const TModelVirContact* address = s.Building->Address();
    const QString where = address ? AddressLine(*address) : QString();
    // Covers both a missing address and one whose fields give no text. Past this test the address
    // is not null, so the other branch may dereference it.
    if (where.isEmpty()) {
        FramedLineLeft(l.Left, l.Right, QStringLiteral("durchgeführten hydraulischen Abgleich an Ihrem Heizungssystem."));
        // Three lines match the other branch with a one-line address: one after the sentence, one
        // after the address and one more. An address on two lines moves the text below down by
        // one.
        NewLine(3);
    } else {
        FramedLineJustified(l.Left, l.Right, QStringLiteral("durchgeführten hydraulischen Abgleich an Ihrem Heizungssystem im Gebäude"));
        NewLine(1);
        // A long address: the street on one line, the place on the next.
        const QStringList lines = AddressLines({StreetLine(*address), PlaceLine(*address)}, l.Right - l.Left, 45, 0);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Only the last line of the address ends the sentence with the full stop.
            FramedLineLeft(l.Left, l.Right, lines[i] + (i + 1 == lines.size() ? QStringLiteral(".") : QString()));
            NewLine(1);
        }
        NewLine(1);
    }

    for (int n = 1; n <= 15; ++n) {
        const QString line = LetterText1(n).trimmed();
        // These lines are set left, because justifying would stretch them over the full width.
        if (n == 10 || n == 13 || n == 15)
            FramedLineLeft(l.Left, l.Right, line);
        else
            FramedLineJustified(l.Left, l.Right, line);
        NewLine(1);
    }

    QString version = environment::CompiledVersionText();
    // The footer names a version in every case, so a blank one is replaced by a word.
    if (version.trimmed().isEmpty())
        version = QStringLiteral("unbekannt");
    // This is where the footer text is made. The later pages pass the same text to DrawPageFrame,
    // so the cover letter has to be printed first.
    s.FooterText = FundingFooterText(company->LastName, version);
    s.Scratch[rmSignature] = SignatureName(company->FirstName, company->LastName);
    DrawPageFrame(s, s.FooterText);
}

void PrintLetterSecondPage(TProjectPrintState& s)
{
    TPrintLayout& l = PrintLayout();
    print::PrntCopyNewPage();
    l.Y = l.Top - 50;
    SetReportFont(45);
    for (int n = 1; n <= 30; ++n) {
        const QString line = LetterText2(n).trimmed();
        const bool justified = (n >= 1 && n <= 5) || (n >= 8 && n <= 10) || n == 13 || n == 14;
        if (justified)
            FramedLineJustified(l.Left, l.Right, line);
        else
            FramedLineLeft(l.Left, l.Right, line);
        NewLine(1);
    }
    DrawPageFrame(s, s.FooterText);
}

// The pump-type row in two lines where its value names a controlled pump or a head range.
void ProcedurePumpValue(const QString& value, int x1, int x2)
{
    // An empty catalogue text must be ruled out first, because contains() is true for an empty
    // string and every value would then take this branch.
    const QString controlled = environment::GetText(5639);
    const QString headFrom = environment::GetText(5239);
    if (!controlled.isEmpty() && value.contains(controlled)) {
        FramedLineLeft(x1, x2, environment::GetText(5640));
        NewLine(1);
        // The second line starts at this word. If the value lacks it, the line stays empty, since
        // mid() with -1 would repeat the whole value.
        const qsizetype from = value.indexOf(environment::GetText(3351));
        FramedLineLeft(x1, x2, from >= 0 ? value.mid(from) : QString());
    } else if (!headFrom.isEmpty() && value.contains(headFrom)) {
        FramedLineLeft(x1, x2, environment::GetText(5624));
        NewLine(1);
        // indexOf cannot fail here, because contains() has just found the same text.
        FramedLineLeft(x1, x2, value.mid(value.indexOf(headFrom)));
    } else {
        FramedLineLeft(x1, x2, value);
    }
}

// The procedure rows' label column ends at LabelEnd, the values start 5 further right; wide enough
// for the longest label in the print font.
constexpr int LabelEnd = 940;

void PrintProcedurePage(TProjectPrintState& s)
{
    TPrintLayout& l = PrintLayout();
    TModelVirBuilding& building = *s.Building;
    print::PrntCopyNewPage();
    l.Y = l.Top - 50;
    SetReportFont(45);
    print::PrntCopyFontStyle(print::fsBold);
    for (int n = 1; n <= 19; ++n) {
        FramedLineLeft(l.Left, l.Right, ProcedureText(n));
        NewLine(1);
    }
    print::PrntCopyFontStyle(0);
    NewLine(1);

    // Runs before the rows, because they and the load text below read figures from the building.
    building.CalcTotals();
    // Null for a building without circuits; row 17 tests it before asking for the pump.
    const TModelVirCircuit* first =
        building.Circuits().Count() > 0 ? building.Circuits().Item<TModelVirCircuit>(0) : nullptr;
    for (int n = 1; n <= 21; ++n) {
        const QString value = ProcedureValue(n, building);
        // Leaves out label and line step together, so no gap remains. The first circuit alone
        // decides whether the row appears.
        if (n == 17 && (!first || value.isEmpty() || !first->HasPump))
            continue;
        FramedLineLeft(l.Left, LabelEnd, ProcedureLabel(n));
        if (n == 16) {
            ProcedurePumpValue(value, LabelEnd + 5, l.Right);
        } else {
            // A long value goes on over the next lines (the building's address: street, then place).
            const int room = l.Right - LabelEnd - 5;
            const TModelVirContact* site = building.Address();
            // Row 4 is the address and is broken between street and place; other rows, and row 4
            // without an address, are broken between words.
            const QStringList lines = n == 4 && site ? AddressLines({StreetLine(*site), PlaceLine(*site)}, room, 45, 0)
                                                     : WrappedLines(value, room, 45, 0);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    NewLine(1);
                FramedLineLeft(LabelEnd + 5, l.Right, lines[i]);
            }
        }
        NewLine(1);
        // Rows 6 and 7 are kept for the building box of PrintDataCollection, which prints the same
        // texts again.
        if (n == 6)
            s.Scratch[rmAgeClass] = value;
        if (n == 7) {
            s.Scratch[rmAreaText] = value;
            // The sum is divided by 1000 for kilowatts: 8400 W goes to RoundText as 8.4.
            s.Scratch[rmLoadText] = RoundText(building.HeatLoadSum / 1000.0) + QStringLiteral("  kW");
        }
    }
    DrawPageFrame(s, s.FooterText);
}

// --- tables ------------------------------------------------------------------------------------------

// Head lines of a text split at "||", followed by further lines.
void HeadCell(TProjectPrintState& s, int x1, int x2, const QStringList& lines)
{
    // Hands on the real number of lines and at most three texts; value() fills the missing ones
    // with empty strings.
    DrawHeadCell(s, x1, x2, int(lines.size()), lines.value(0), lines.value(1), lines.value(2));
}

// One table row: the cells between the column edges, the right border, and the line below.
void TableRow(const std::vector<int>& edges, const QStringList& cells)
{
    TPrintLayout& l = PrintLayout();
    BeginTableRow(edges, cells);
    // There is one edge more than there are cells, so cell i lies between edges i and i + 1. A
    // missing cell is drawn empty instead of being read past the end of the list.
    for (size_t i = 0; i + 1 < edges.size(); ++i)
        DrawCell(edges[i], edges[i + 1], cells.value(qsizetype(i)));
    VerticalLine(l.Right);
    EndTableRow();
    // Drawn after EndTableRow, at the Y the finished row leaves behind.
    print::PrntCopyDrawLine(l.Left, l.Y, l.Right, l.Y);
}


// The column edges of the documentation tables 1 to 4: c1 = left + 90, then each edge as an
// offset from an earlier one (c[From] + Offset); the last edge is the right edge.
struct TColumnEdge {
    // Index of an edge that is already set. The edges are worked out in order, so a later index
    // would still read as 0.
    int From;
    int Offset;
};
// Table 1 with Left 0 gives c1 = 90, c2 = 90 + 320 = 410, c3 = 410 + 130 = 540, c4 = 540 + 120 =
// 660 and c5 = 540 + 220 = 760. Several edges may start from the same one, as c4 and c5 do from
// c3.
const std::vector<TColumnEdge> ColumnEdges[4] = {
    {{1, 320}, {2, 130}, {3, 120}, {3, 220}, {5, 150}, {6, 180}, {6, 415}},
    {{1, 320}, {2, 190}, {3, 140}, {2, 420}, {2, 635}, {2, 750}, {7, 100}, {2, 930}},
    {{1, 320}, {2, 190}, {1, 960}, {4, 100}, {5, 150}, {1, 1310}},
    {{1, 280}, {2, 310}, {3, 90}, {2, 490}, {5, 100}, {6, 280}, {2, 985}},
};

// The keys of the documentation tables' fitted edges in the state, apart from the reports' kinds.
constexpr int FundingTableKey = 100;

// Sets c1 .. cN of the table in the state; answers N (the index of the right edge).
int SetTableColumns(TProjectPrintState& s, int table)
{
    // Works in the C array of the state, which the tables share, so it has to be called again
    // whenever another table is drawn.
    const TPrintLayout& l = PrintLayout();
    auto& c = s.C;
    c.fill(0);
    c[1] = l.Left + 90;
    size_t i = 2;
    // A table number outside 1 to 4 is taken as the nearest valid one, which keeps the index
    // within the array.
    for (const TColumnEdge& edge : ColumnEdges[std::clamp(table, 1, 4) - 1])
        c[i++] = c[size_t(edge.From)] + edge.Offset;
    c[i] = l.Right;
    // The edges fitted to the table's heads and cells, once its head was drawn.
    const auto fitted = s.FittedEdges.find(FundingTableKey + table);
    if (fitted != s.FittedEdges.end())
        for (size_t k = 1; k < i && k < fitted->second.size(); ++k)
            c[k] = fitted->second[k];
    return int(i);
}

// The edges of a row: left, c1 .. c(N-1), right.
std::vector<int> Edges(TProjectPrintState& s, int table)
{
    // Table 1 answers 9, which gives ten edges and nine columns. Called before the head was
    // fitted, this would give the default widths, and the rows would not line up with the head.
    const int last = SetTableColumns(s, table);
    std::vector<int> edges{PrintLayout().Left};
    for (int i = 1; i <= last; ++i)
        edges.push_back(s.C[size_t(i)]);
    return edges;
}

QString OwnerValue(const TModelVirContact& owner, int row)
{
    switch (row) {
    case 1:
        return ContactNameLine(owner);
    case 2:
        return StreetLine(owner);
    case 3:
        return PlaceLine(owner);
    case 4:
        return owner.Phone1;
    case 5:
        return owner.Phone2;
    case 6:
        return owner.EMail;
    default:
        return {};
    }
}

// Prints the owner box, the building box and the start of the room table at once and hands the
// table rows over as steps. It needs the footer and scratch texts of the letter pages.
void PrintDataCollection(TProjectPrintState& s)
{
    TPrintLayout& l = PrintLayout();
    TModelVirBuilding& building = *s.Building;
    const calc::TModelVirProject& project = *building.Project;

    print::PrntCopyNewPage();
    DrawPageFrame(s, s.FooterText);
    l.Y = l.Top - 50;
    DrawHeadingBar(QStringLiteral("3. ") + environment::GetText(5753), QString(), 1, true);

    // Owner box.
    s.SectionCaption = environment::GetText(5641);
    // Seven labels, but six values: the last label is printed by itself below the rows, in bold.
    const QString ownerLabels[] = {environment::GetText(54),
                                   environment::GetText(57),
                                   environment::GetText(289) + QStringLiteral(", ") + environment::GetText(55),
                                   environment::GetText(59),
                                   environment::GetText(40),
                                   environment::GetText(520),
                                   environment::GetText(523)};
    NewLine(1);
    DrawBox(s, 12, false, true);
    l.Y -= 20;
    // OwnerValue counts its rows from 1 while the label array starts at 0.
    for (int i = 1; i <= 6; ++i)
        PrintLabelValueRow(s, ownerLabels[i - 1], OwnerValue(project.Owner(), i), false, true);
    print::PrntCopyFontStyle(print::fsBold);
    FramedLineLeft(l.Left + 10, l.Left + 450, ownerLabels[6]);
    print::PrntCopyFontStyle(0);

    // Building box.
    s.SectionCaption = environment::GetText(1631);
    NewLine(5);
    DrawBox(s, 9, false, true);
    l.Y -= 20;
    const TModelVirContact* address = building.Address();
    // Age class, area and heat load are the texts PrintProcedurePage left in the scratch slots, so
    // the two pages show the same figures.
    const QString buildingRows[7][2] = {
        {environment::GetText(57), address ? StreetLine(*address) : QString()},
        {environment::GetText(289) + QStringLiteral(", ") + environment::GetText(55),
         address ? PlaceLine(*address) : QString()},
        {environment::GetText(1885), GeneralText(project.DesignOutdoorTemperature()) + QStringLiteral("  °C")},
        {environment::GetText(1105), GeneralText(project.AnnualMeanTemperature()) + QStringLiteral("  °C")},
        {environment::GetText(5642), s.Scratch[rmAgeClass].trimmed()},
        {environment::GetText(5643), s.Scratch[rmAreaText]},
        {environment::GetText(2), s.Scratch[rmLoadText] + QStringLiteral(" (") + RoundText(building.SpecificHeatLoad) +
                                      QStringLiteral(" W/m²)")},
    };
    for (const auto& row : buildingRows)
        PrintLabelValueRow(s, row[0], row[1], false, true);

    // Room table.
    s.SectionCaption = environment::GetText(364);
    l.HeadingMode = true;
    NewLine(1);
    l.Y -= 20;
    DrawHeadingBar(environment::GetText(364), QString(), 2, true);
    l.HeadingMode = false;
    NewLine(1);
    l.Y -= 20;
    // The first head also fits the column edges, so it has to be drawn before Edges is asked for
    // the rows.
    PrintTableHead(s, 1);
    NewLine(1);
    l.Y -= 23;
    // The rows go a circuit per step; what they share lives as long as the steps.
    struct TTables {
        // Running number across all circuits; it starts again at 1 for the element table.
        int Row = 1;
        bool HeadDrawn = false;
        QSqlDatabase Db;
        // Keyed by room number and read once for the whole building.
        std::unordered_map<int, std::vector<TElementRow>> Elements;
        // Catalogue codes by id, so that an element type used in several rooms is looked up once.
        QHash<int, QString> Codes; // a building has few element types
    };
    const auto t = std::make_shared<TTables>();
    for (calc::TModelVirCore* c : building.Circuits())
        print::PageBuildThen([&s, t, circuit = static_cast<TModelVirCircuit*>(c)] {
            TPrintLayout& l = PrintLayout();
            for (calc::TModelVirCore* r : circuit->Rooms()) {
                // A row wants nine free lines. After a break the head has been repeated on the new
                // page, and the extra step brings the cursor below it.
                if (NeedLinesWithElementHead(s, 9, true, 1)) {
                    NewLine(1);
                    l.Y -= 18;
                }
                TableRow(Edges(s, 1), RoomTableCells(*static_cast<TModelVirRoom*>(r), t->Row++));
            }
        });

    // Element table: its head comes with the first element row, so that a building without
    // elements shows none.
    print::PageBuildThen([&s, &building, &project, t] {
        TPrintLayout& l = PrintLayout();
        // On the same page 45 units separate the two tables; on a new page the gap is not needed.
        if (!NeedLinesWithElementHead(s, 14, false, 1))
            l.Y -= 45;
        // Reset inside the step, because the room steps before it still count with the same
        // number.
        t->Row = 1;
        t->HeadDrawn = false;
        t->Db = project.Database();
        t->Elements = ReadBuildingElementRows(t->Db, building.Number);
    });
    for (calc::TModelVirCore* c : building.Circuits())
        print::PageBuildThen([&s, t, circuit = static_cast<TModelVirCircuit*>(c)] {
            TPrintLayout& l = PrintLayout();
            for (calc::TModelVirCore* r : circuit->Rooms()) {
                const auto* room = static_cast<TModelVirRoom*>(r);
                // Unheated rooms have no rows here, though the room table lists them. Rooms
                // without elements are passed over just below.
                if (!room->Beheizt)
                    continue;
                const auto found = t->Elements.find(room->Number);
                if (found == t->Elements.end())
                    continue;
                for (const TElementRow& element : found->second) {
                    if (NeedLinesWithElementHead(s, 9, true, 2)) {
                        NewLine(1);
                        // After a break the head is already on the page, so the other branch must
                        // not draw it a second time. Setting HeadDrawn below covers both cases.
                        l.Y -= 18;
                    } else if (!t->HeadDrawn) {
                        PrintTableHead(s, 2);
                        NewLine(1);
                        l.Y -= 23;
                    }
                    t->HeadDrawn = true;
                    QString code;
                    // An element without a catalogue id keeps an empty code and causes no query.
                    if (element.KatalogId > 0) {
                        const auto known = t->Codes.constFind(element.KatalogId);
                        code = known != t->Codes.cend() ? *known
                                                        : *t->Codes.insert(element.KatalogId,
                                                                           ReadCatalogueCode(t->Db, element.KatalogId));
                    }
                    TableRow(Edges(s, 2), ElementTableCells(element, room->Name, t->Row++, code));
                }
            }
        });
}

// The pump rows of a circuit, as the circuit summary of the reports names them.
void FillPumpRows(TProjectPrintState& s, const TModelVirCircuit& circuit, const TModelVirBuilding& building)
{
    // This body sets values 3 to 6 and no labels, so FillPumpSettingRows has to run before the
    // caller prints rows 1 to 6.
    FillPumpSettingRows(s, circuit);
    // The head appears twice, as stored and divided by 100 in metres: 250 is followed by 2.5 m in
    // brackets. A head that was not calculated is replaced by a note.
    s.Values[3] = !HeadCalculated(circuit.Foerderhoehe)
                      ? NotCalculatedText()
                      : RoundText(circuit.Foerderhoehe) + u' ' + environment::GetText(3488) + QStringLiteral("  (") +
                            environment::GetText(5745) + u' ' +
                            FixedText(circuit.Foerderhoehe / 100.0, 2).rightJustified(2) + QStringLiteral(" m)");
    // Multiplied by 1000 for litres per hour: 0.85 gives 850 l/h.
    s.Values[4] = RoundText(circuit.Volumenstrom * 1000.0) + QStringLiteral(" l/h");
    s.Values[5] = RoundText(building.MaxFlowTemperature) + QStringLiteral(" °C");
    s.Values[6] = RoundText(building.MixedReturnTemperature) + QStringLiteral(" °C");
}

// Collects the radiators of the heated rooms, room by room in the order of the circuit. The
// pointers still belong to the rooms, so the list must not outlive the circuit.
std::vector<const TModelVirRadiator*> HeatedRadiators(const TModelVirCircuit& circuit)
{
    std::vector<const TModelVirRadiator*> radiators;
    for (const calc::TModelVirCore* r : circuit.Rooms()) {
        const auto* room = static_cast<const TModelVirRoom*>(r);
        if (!room->Beheizt)
            continue;
        for (const calc::TModelVirCore* radiator : room->Radiators())
            radiators.push_back(static_cast<const TModelVirRadiator*>(radiator));
    }
    return radiators;
}

void PrintCircuitResults(TProjectPrintState& s, TModelVirCircuit& circuit)
{
    TPrintLayout& l = PrintLayout();
    const TModelVirBuilding& building = *s.Building;

    s.SectionCaption = environment::GetText(5618);
    l.HeadingMode = true;
    SetReportFont(36);
    // Off for the heading bar and on again for the boxes below it.
    l.WideSection = false;
    DrawHeadingBar(environment::GetText(5618), QString(), 2, true);
    l.HeadingMode = false;
    l.Y -= 40;
    l.WideSection = true;

    // Pump box.
    s.SectionCaption = environment::GetText(5743);
    // The end of the box is fixed before its rows move the cursor: eight lines of 45 put it 360
    // units down. Printing goes on from there however many rows were filled.
    s.AfterBoxesY = l.Y - 8 * l.LineHeight;
    DrawBox(s, 8, false, true);
    FillPumpRows(s, circuit, building);
    for (size_t i = 1; i <= 6; ++i)
        PrintLabelValueRow(s, s.Labels[i], s.Values[i], false, false);

    l.Y = s.AfterBoxesY;
    const bool brokeBelowPump = NeedLinesWithElementHead(s, 14, false, 1);
    if (brokeBelowPump)
        l.Y += 20;
    else
        NewLine(1);
    l.Y -= brokeBelowPump ? 20 : 18;
    SetReportFont(36);
    print::PrntCopyFontStyle(print::fsBold);

    // After a break the page is new: going back to the old page's position would leave it empty.
    if (!brokeBelowPump)
        l.Y = s.AfterBoxesY;
    // Asks for 19 lines so that the heading and the pressure box stay together. The result also
    // decides the spacing above and below the heading.
    const bool brokeAtPressure = NeedLinesWithElementHead(s, 19, false, 1);
    if (brokeAtPressure)
        l.Y += 20;
    else
        NewLine(1);
    s.SectionCaption = environment::GetText(369);
    l.HeadingMode = true;
    DrawHeadingBar(environment::GetText(369), QString(), 2, true);
    l.HeadingMode = false;
    l.Y -= brokeAtPressure ? 20 : 18;

    // Pressure box.
    const TPressureBox box = PressureBox(circuit);
    print::PrntCopyBrushColor(clWhite);
    // The box needs a solid white brush to be filled; the heading bar before it may have left
    // another one.
    print::PrntCopyBrushStyle(bsSolid);
    // The height follows the number of lines PressureBox reports and is noted before the rows move
    // the cursor.
    s.AfterBoxesY = l.Y - box.Lines * l.LineHeight;
    print::PrntCopyRectangle(l.Left, l.Y, l.Right, l.Y - box.Lines * l.LineHeight);
    for (const TLabelValue& row : box.Rows) {
        if (row.Label.contains(u'|')) {
            // A label with inline markup ("|#D|p") is drawn as framed text; the row then prints
            // its value beside it without a label of its own.
            SetReportFont(36);
            print::PrntCopyFontStyle(print::fsBold);
            FramedLineLeft(l.Left + 10, l.Left + 415, row.Label); // short of the colon at 430
            print::PrntCopyTextRC(l.Left + 10, l.Y, l.Left + 430, l.Y - l.LineHeight, QStringLiteral(":"));
            print::PrntCopyFontStyle(0);
            PrintLabelValueRow(s, QStringLiteral("§§§"), row.Value, false, false);
        } else {
            PrintLabelValueRow(s, row.Label, row.Value, false, false);
        }
    }
    FramedLineLeft(l.Left + 10, l.Right, box.UniformSizingText);
    // The second sentence is optional and takes a line just when there is a text for it.
    if (!box.FlowTemperatureText.isEmpty()) {
        NewLine(1);
        FramedLineLeft(l.Left + 10, l.Right, box.FlowTemperatureText);
    }

    l.Y = s.AfterBoxesY;
    if (NeedLinesWithElementHead(s, 14, false, 1)) {
        l.Y += 20;
    } else {
        NewLine(1);
        l.Y -= 20;
    }

    // Radiator table, then the valve table of the same radiators.
    const std::vector<const TModelVirRadiator*> radiators = HeatedRadiators(circuit);
    int row = 1;
    // The head waits for the first radiator, so a circuit without heated radiators shows no empty
    // table.
    bool headDrawn = false;
    for (const TModelVirRadiator* radiator : radiators) {
        // A break repeats the head itself, so just the first row on an unbroken page has to draw
        // it.
        if (NeedLinesWithElementHead(s, 9, true, 3)) {
            NewLine(1);
        } else if (!headDrawn) {
            PrintTableHead(s, 3);
            NewLine(1);
            l.Y -= 5;
        }
        headDrawn = true;
        TableRow(Edges(s, 3), RadiatorTableCells(*radiator, row++));
    }

    // Both tables run through the same list from 1, so a row number means the same radiator in
    // each.
    row = 1;
    NewLine(1);
    l.Y -= 10;
    headDrawn = false;
    for (const TModelVirRadiator* radiator : radiators) {
        if (NeedLinesWithElementHead(s, 9, true, 4)) {
            NewLine(1);
            l.Y -= 32;
        } else if (!headDrawn) {
            PrintTableHead(s, 4);
            NewLine(2);
        }
        headDrawn = true;
        TableRow(Edges(s, 4), ValveTableCells(*radiator, row++));
    }
    NewLine(1.5);
}

// Starts the results on a page of their own. Each circuit is a step and goes on where the one
// before it ended, without a forced page break.
void PrintResults(TProjectPrintState& s)
{
    TPrintLayout& l = PrintLayout();
    print::PrntCopyNewPage();
    DrawPageFrame(s, s.FooterText);
    l.Y = l.Top - 50;
    DrawHeadingBar(QStringLiteral("4. ") + environment::GetText(5754), QString(), 1, true);
    NewLine(1);
    for (calc::TModelVirCore* c : s.Building->Circuits())
        print::PageBuildThen([&s, circuit = static_cast<TModelVirCircuit*>(c)] { PrintCircuitResults(s, *circuit); });
}

} // namespace

print::TBox CompanyLogoBox(int pixelWidth, int pixelHeight, int alignment)
{
    const TPrintLayout& l = PrintLayout();
    // Pixels are taken as layout units, and each side is capped by itself: 2000 by 300 pixels
    // gives a box of 1500 by 200.
    const int height = std::min(pixelHeight, 200);
    const int width = std::min(pixelWidth, 1500);
    const int half = int(environment::Round(width / 2.0));
    const int y1 = l.Top + 80;
    const int y2 = l.Top - height + 80;
    switch (alignment) {
    case 1:
        return {l.Left, y1, l.Left + width, y2};
    case 3:
        return {l.Right - width, y1, l.Right, y2};
    default:
        // Centred on Left + 800: a width of 300 gives half = 150, so the box runs from Left + 650
        // to Left + 950.
        return {l.Left - half + 800, y1, l.Left + half + 800, y2};
    }
}

bool NeedLinesWithElementHead(TProjectPrintState& state, int n, bool withHead, int table)
{
    TPrintLayout& l = PrintLayout();
    // Exactly fitting counts as fitting, as in FormPageBreak.
    if (l.Y - n * l.LineHeight >= l.Bottom)
        return false;
    print::PrntCopyNewPage();
    DrawPageFrame(state, state.FooterText);
    l.Y = l.Top - 30;
    // The head is that of the given table, so the caller must name the one whose rows it is
    // printing. Callers step below the head themselves when the answer is true.
    if (withHead) {
        PrintTableHead(state, table);
        l.Y -= 5;
    }
    return true;
}

void PrintFundingLetterPages(TProjectPrintState& state)
{
    // The pages dereference building and project freely, so nothing is printed without both.
    if (!state.Building || !state.Building->Project)
        return;
    PrintCoverLetter(state);
    PrintLetterSecondPage(state);
    PrintProcedurePage(state);
}

void PrintElementTables(TProjectPrintState& state)
{
    if (!state.Building || !state.Building->Project)
        return;
    PrintDataCollection(state);
    // Handed over as a step so that the results follow the room and element rows, which are steps
    // too. A direct call would begin the results page before those rows are printed.
    print::PageBuildThen([&state] { PrintResults(state); });
}

void PrintElementTableTitle(TProjectPrintState& state, int table)
{
    (void)state;
    const TPrintLayout& l = PrintLayout();
    const int titles[] = {2582, 5572, 5573, 5574};
    // The test protects the array access below; another table number prints no title.
    if (table < 1 || table > 4)
        return;
    print::PrntCopyTextLC(l.Left + 10, l.Y, l.Right, l.Y - l.LineHeight, environment::GetText(titles[table - 1]));
}

namespace {

// The thickness head without a unit of its own: the unit goes on the head's second line.
QString ThicknessHead()
{
    QString head = environment::GetText(710);
    static const QString unit = QStringLiteral("[cm]");
    // "d [cm]" loses its last four characters and then the space, which leaves "d". Without this
    // the unit would stand in the head twice.
    if (head.endsWith(unit))
        head.chop(unit.size());
    return head.trimmed();
}

} // namespace

namespace {

// The cells of one circuit's rows of a documentation table.
TCircuitCells FundingTableCells(const TProjectPrintState& s, int table)
{
    // The element rows are read once, for the whole building, when the first circuit asks.
    struct TElements {
        // Kept apart from Rows, because a building without elements gives an empty map and would
        // otherwise be read again for each circuit.
        bool Read = false;
        std::unordered_map<int, std::vector<TElementRow>> Rows;
        QHash<int, QString> Codes;
    };
    // Shared, so that copies of the returned function use the same rows and codes instead of
    // reading them again.
    const auto elements = std::make_shared<TElements>();
    const TModelVirBuilding* building = s.Building;
    // The cells serve to measure the columns, so rooms, filters and texts must match those the
    // print functions use. The row number is the caller's and is raised before use, so it runs on
    // from circuit to circuit.
    return [table, building, elements](const TModelVirCircuit& circuit, int& row,
                                      const std::function<void(const QStringList&)>& add) {
        if (table == 3 || table == 4) {
            for (const TModelVirRadiator* radiator : HeatedRadiators(circuit))
                add(table == 3 ? RadiatorTableCells(*radiator, ++row) : ValveTableCells(*radiator, ++row));
            return;
        }
        // Without a building or project the map stays empty and table 2 yields no rows.
        if (table == 2 && !elements->Read && building && building->Project) {
            elements->Rows = ReadBuildingElementRows(building->Project->Database(), building->Number);
            elements->Read = true;
        }
        for (calc::TModelVirCore* r : circuit.Rooms()) {
            const auto* room = static_cast<const TModelVirRoom*>(r);
            // Table 1 takes every room, heated or not, so it goes on before the element filter.
            if (table == 1) {
                add(RoomTableCells(*room, ++row));
                continue;
            }
            const auto found = elements->Rows.find(room->Number);
            if (!room->Beheizt || found == elements->Rows.end())
                continue;
            for (const TElementRow& element : found->second) {
                QString code;
                if (element.KatalogId > 0) {
                    QHash<int, QString>& codes = elements->Codes;
                    const auto known = codes.constFind(element.KatalogId);
                    // The building is not null here, because element rows exist only after they
                    // were read through it.
                    code = known != codes.cend()
                               ? *known
                               : *codes.insert(element.KatalogId,
                                               ReadCatalogueCode(building->Project->Database(), element.KatalogId));
                }
                add(ElementTableCells(element, room->Name, ++row, code));
            }
        }
    };
}

// The number of columns of a documentation table, as its head fits them: c1 .. cN of
// SetTableColumns and the first.
std::size_t FundingTableColumns(int table)
{
    // Table 1 lists seven edges; with c1 and the right border that makes nine columns. The table
    // must be 1 to 4, as the index is not clamped.
    return ColumnEdges[std::size_t(table - 1)].size() + 2;
}

} // namespace

void GatherFundingTableCells(TProjectPrintState& s)
{
    // Stores the cells under the keys 101 to 104, the same ones PrintElementTableCells uses to
    // fetch them and to keep the fitted edges.
    for (int table = 1; table <= 4; ++table)
        GatherCellsInSteps(s, FundingTableKey + table, FundingTableColumns(table), FundingTableCells(s, table));
}

void PrintElementTableCells(TProjectPrintState& s, int table)
{
    const TPrintLayout& l = PrintLayout();
    const int last = SetTableColumns(s, table);
    // A reference, so the second SetTableColumns below changes the edges that the drawing loop
    // reads.
    auto& c = s.C;
    const QStringList number = HeadLines(environment::GetText(1978));
    const QStringList room{environment::GetText(1833)};
    std::vector<QStringList> heads;
    switch (table) {
    case 1:
        // One entry per column, in the order of the cells. An empty entry gets just its separating
        // line here and no text.
        heads = {number,
                 room,
                 {}, // the storey
                 HeadLines(environment::GetText(5584), {QStringLiteral("[m²]|")}),
                 {}, // the heat load
                 {environment::GetText(1459), QStringLiteral("[m³]")},
                 {environment::GetText(714), QStringLiteral("[°C]")},
                 {environment::GetText(5585), QStringLiteral("[W]")},
                 {environment::GetText(5576), QStringLiteral("[W]")}};
        break;
    case 2:
        heads = {number,
                 room,
                 {environment::GetText(1890)},
                 {environment::GetText(241), environment::GetText(1598)},
                 {environment::GetText(946), QStringLiteral("[m²]")},
                 HeadLines(environment::GetText(2027)),
                 {environment::GetText(1), QStringLiteral("[W/m²K]")},
                 {QStringLiteral("#l|"), QStringLiteral("[W/mK]")},
                 {ThicknessHead(), QStringLiteral("[cm]")},
                 {environment::GetText(5576), QStringLiteral("[W]")}};
        break;
    case 3:
        heads = {number,
                 room,
                 {environment::GetText(1632), environment::GetText(2), QStringLiteral("[W]")},
                 {environment::GetText(2225)},
                 {QStringLiteral("t|<R|"), QStringLiteral("[°C]")},
                 HeadLines(environment::GetText(5581), {QStringLiteral("75/65 °C")}),
                 HeadLines(environment::GetText(5582), {QStringLiteral("Q|<HK|/Q|<R|")}),
                 HeadLines(environment::GetText(5741))};
        break;
    case 4:
        heads = {number,
                 room,
                 {environment::GetText(2225)},
                 {environment::GetText(4089), environment::GetText(1025), QStringLiteral("[m³/h]")},
                 {QStringLiteral("|#D|p"), QStringLiteral("[") + environment::GetText(3488) + u']'},
                 HeadLines(environment::GetText(5577), {QStringLiteral("[l/h]")}),
                 {environment::GetText(5578), environment::GetText(5579)},
                 HeadLines(environment::GetText(5580)),
                 {environment::GetText(3147)}};
        break;
    default:
        return;
    }
    // Fitted once per table. Later heads, such as those repeated after a page break, find the
    // entry and keep the widths of the rows already printed.
    if (!s.FittedEdges.count(FundingTableKey + table)) {
        // The default edges are the starting point for the fitting, with the left border added
        // because C begins at index 1.
        std::vector<int> edges{l.Left};
        for (int i = 1; i <= last; ++i)
            edges.push_back(c[size_t(i)]);
        std::vector<THeadColumn> columns(edges.size() - 1);
        const std::vector<QStringList> cells =
            TableCells(s, FundingTableKey + table, columns.size(), FundingTableCells(s, table));
        for (size_t i = 0; i < columns.size(); ++i)
            columns[i] = {i < heads.size() ? heads[i] : QStringList(), cells[i]};
        s.FittedEdges.emplace(FundingTableKey + table, FitHeadColumns(edges, columns));
        // Runs after the entry was stored, so that C now takes the fitted edges for the head drawn
        // below.
        SetTableColumns(s, table);
    }
    for (size_t i = 0; i < heads.size() && int(i) < last; ++i) {
        // C holds no left border at index 0, so the first column takes it from the layout. The
        // loop ends at the last column, whose right edge is c[last].
        const int x1 = i == 0 ? l.Left : c[i];
        const int x2 = c[i + 1];
        if (heads[i].isEmpty())
            HeadSeparator(s, x2);
        else
            HeadCell(s, x1, x2, heads[i]);
    }
}

} // namespace printouts
