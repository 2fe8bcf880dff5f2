#pragma once

// The project printouts: the entry points, the page geometry they share and the drawing routines
// every printout is built from. Coordinates are tenths of a millimetre in the print engine's page
// coordinates: x grows to the right from the left paper edge, y is 0 at the top edge and negative
// below it, so going down the page subtracts from y.

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <initializer_list>
#include <memory>
#include <vector>

namespace calc {
class TModelVirBuilding;
class TModelVirCircuit;
class TModelVirContact;
class TModelVirProject;
class TModelVirRadiator;
class TModelVirRoom;
} // namespace calc

namespace printouts {

/// The kinds PrintProject prints.
enum TPrintKind : int {
    pkRenovation = 0,      ///< renovation comparison of a variant with its original
    pkHeatLoad = 1,        ///< room tables
    pkHydraulics = 2,      ///< circuit summaries and radiator tables
    pkBuildingResults = 3, ///< both in turn
    pkFunding = 4,         ///< funding-bank documentation
    pkRadiatorOverview = 5,
    pkConfirmation = 6, ///< this and every higher kind: the balancing confirmation form
};

/// Colours of the printouts ($00BBGGRR).
inline constexpr int clWhite = 0xFFFFFF;
inline constexpr int clBarGrey = 0xC0C0C0;
inline constexpr int clBlack = 0;
inline constexpr int clTitle = 0xB86C00;
inline constexpr int clPaleBand = 16643555;

/// The layout state shared by every routine of the printouts (one per process; each printout
/// sets what it uses).
struct TPrintLayout {
    int Y = 0;           ///< top of the next line
    int LineHeight = 0;  ///< set by SetReportFont
    int FontHeight = 0;  ///< last height given to SetReportFont
    int PageNumber = 1;
    int RowLines = 1; ///< the lines of the table row being drawn (BeginTableRow)
    int Left = 130;
    int Right = 2770;
    int Top = -100;
    int Bottom = -1950;
    bool WideSection = false; ///< heading and section bars use font 41 and step further after them
    bool HeadingMode = false; ///< heading bars of types 2 to 4 are 20 taller; type 1 is one line + 20
    QString Caption;          ///< the caption given to PrintProject
    QString ProjectName;      ///< the name the continuation headers show
    /// False until the letterhead drew its first non-empty line.
    bool LetterheadLineDrawn = false;

    int Half() const { return (Right - Left) / 2; }
};
TPrintLayout& PrintLayout();

/// Brush styles of the print engine's rectangles.
inline constexpr int bsSolid = 0;
inline constexpr int bsClear = 1;

/// The state of one PrintProject call, handed to the routines of each printout family.
struct TProjectPrintState {
    QString Caption;
    int Kind = pkHeatLoad;
    bool RenovationPrintout = false;
    bool Started = false;
    bool FirstPage = false;
    QString SectionCaption;
    /// Rows of the current label/value box, 1-based (index 0 unused).
    std::array<QString, 16> Labels;
    std::array<QString, 16> Values;
    int BoxTop = 0;
    int AfterBoxesY = 0;
    /// Column positions c1 to c16 (index 0 unused).
    std::array<int, 17> C{};
    /// Top of the current table head's band.
    int BandTop = 0;
    /// The column edges of each table of the printout once fitted to its heads and cells (left edge
    /// first), by table; a table's head after a page break takes them again.
    std::map<int, std::vector<int>> FittedEdges;
    /// A table's cells gathered a circuit per step before its columns are fitted (by the table's key
    /// in FittedEdges), so that no one step formats every cell of the building; complete once every
    /// circuit's cells are in.
    struct TGatheredCells {
        std::vector<QStringList> Columns;
        bool Complete = false;
    };
    std::map<int, TGatheredCells> GatheredCells;
    calc::TModelVirBuilding* Building = nullptr;
    calc::TModelVirCircuit* Circuit = nullptr;
    calc::TModelVirCircuit* OriginalCircuit = nullptr;
    calc::TModelVirRoom* Room = nullptr;
    calc::TModelVirRoom* OriginalRoom = nullptr;
    calc::TModelVirRadiator* Radiator = nullptr;
    calc::TModelVirRadiator* OriginalRadiator = nullptr;
    /// Row values 1 to 11 of the table rows (index 0 unused).
    std::array<QString, 12> RowValues;
    QString FooterText;
    std::array<QString, 8> Scratch;
};

// --- entry points ---------------------------------------------------------------------------------

/// Sets up the print engine with the program's folders; ProjectName is the open project's name
/// (empty without a project).
void InitPrintEngine(const QString& projectName = QString());
/// Builds and previews one building printout of the given kind. A building of more rooms than
/// StepRoomLimit is drawn in steps from the window's event loop (print::RunPageBuild): the call
/// returns before its preview shows. Nothing is printed while another printout is being drawn.
void PrintProject(const QString& caption, int kind, calc::TModelVirBuilding* building);
/// Rooms up to which a building's printout is drawn at once (a few milliseconds).
extern int StepRoomLimit;

// --- layout routines -----------------------------------------------------------------------------

/// Sets the font height (engine) and the line height.
void SetReportFont(int height);
/// The line height of a font height.
int LineHeightOf(int height);
/// Moves y down by n lines (one line is 10 more for fonts above 52).
void NewLine(double n);
/// Page break when n lines do not fit; true when a page was begun (frame: DrawPlainPageFrame).
bool NeedLines(int n);
/// As NeedLines with the report's page frame.
bool NeedLinesInBlock(TProjectPrintState& state, int n);
/// As NeedLinesInBlock; with RepeatHead the main table head is drawn again on the new page.
bool NeedLinesWithHead(TProjectPrintState& state, int n, bool repeatHead);
/// Footer and header of a continuation page for routines without report state.
void DrawPlainPageFrame();
/// Footer and header (or, on the first page, the caption bar) of a report page.
void DrawPageFrame(TProjectPrintState& state, const QString& footerText);
/// The first-page letterhead box.
void DrawLetterhead();
/// One letterhead line after n line steps (the first non-empty line without a step).
void PrintLetterheadLine(double n, const QString& text);
/// Grey heading bar of type 1 to 5.
void DrawHeadingBar(const QString& text, const QString& rightText, int type, bool fullWidth);
/// Grey two-line section bar.
void DrawSectionBar(const QString& text, const QString& secondLine, bool fullWidth);
/// Framed box of n lines with a heading bar carrying the state's section caption.
void DrawBox(TProjectPrintState& state, int lines, bool leftHalf, bool fullWidth);
/// One row of a label/value box; a value too wide for the row at full size goes on over up to lines
/// lines, broken between words. Answers the lines the row took.
int PrintLabelValueRow(const TProjectPrintState& state, const QString& label, const QString& value, bool leftHalf,
                       bool underlined, int lines = 1);
/// Label left-aligned and value right-aligned in one line from x1 to x2.
void PrintLabelValuePair(const QString& label, const QString& value, int x1, int x2);
/// Grey title cell with the section caption and a white text cell, three or four lines high.
void DrawTableTitleBand(const TProjectPrintState& state, bool fourLines);
/// One cell of a table head whose band top is in the state: its right line through the band and the
/// head, kept off the lines on both sides, over the band's three lines. The given lines are the
/// head's own breaks; a head too wide for its cell breaks between words or at syllables (with a
/// hyphen) and only then is drawn smaller, never below the readable size: no word is cut.
void DrawHeadCell(TProjectPrintState& state, int x1, int x2, int count, const QString& line1,
                  const QString& line2 = QString(), const QString& line3 = QString());
/// The head of one column as DrawHeadCell takes it: its given lines (none for a column without a
/// head) and the texts of its cells.
struct THeadColumn {
    QStringList Head;
    QStringList Cells;
};
/// Column edges (left edge, the columns' right edges) widened where a column's head or cells need
/// more room than it has, at the cost of columns with room to spare in the same group (edges
/// listed in fixed stay): a head first gets what it needs at full size broken over the band's
/// lines, else what it needs at the readable size; a cell what its widest text needs at the
/// readable size.
std::vector<int> FitHeadColumns(const std::vector<int>& edges, const std::vector<THeadColumn>& columns,
                                const std::vector<int>& fixed = {});
/// Measures cell texts as FitHeadColumns will (each whole in the rows' font, its words at the
/// readable size, in the job's print font) and keeps their widths until the printout ends
/// (ForgetMeasuredCells), so that a printout's steps measure its cells before the fitting; what the
/// fitting measures besides (the lines of a long text) is kept as it goes.
void MeasureCells(const QStringList& cells);
void ForgetMeasuredCells();
/// The line at x through the head band whose top is in the state: the right line of a column
/// without a head text, so that the heads beside it stand over their own columns rather than over two.
void HeadSeparator(const TProjectPrintState& state, int x);
/// One table cell with its left border over the row's lines, the text centred; a text too wide for
/// the cell goes on over the row's lines, broken between words.
void DrawCell(int x1, int x2, const QString& text);
/// A cell's text in the lines of its row: whole where it fits between the edges in the rows' font,
/// else broken between words.
QStringList CellLines(int x1, int x2, const QString& text);
/// Starts a table row whose cells lie between the edges: it takes the lines its widest text needs
/// broken between words in the rows' font (one where every text fits, at most three). Answers them.
int BeginTableRow(const std::vector<int>& edges, const QStringList& cells);
/// Moves below the row's lines; what follows takes one line again.
void EndTableRow();
/// The lines of a table head text ("||" between them), then the more lines.
QStringList HeadLines(const QString& text, const QStringList& more = {});
/// The text broken at blanks into lines no wider than width (0.1 mm) in the print font of that
/// height and style; a word longer than the width stands on a line of its own.
QStringList WrappedLines(const QString& text, int width, int fontHeight, int fontStyle);
/// The width of a text (0.1 mm) in the font the job prints with, at that height and style.
int PrintTextWidth(const QString& text, int height, int style);
/// The least font height a text of that height and style may be drawn at and stay readable, in the
/// font the job prints with.
int ReadableHeight(int height, int style);
/// The parts of an address for lines of the given width (0.1 mm) in the print font: joined by ", " on
/// one line when they fit it, else each part on lines of its own, broken between words.
QStringList AddressLines(const QStringList& parts, int width, int fontHeight, int fontStyle);
/// A vertical rule at x over the current line's height.
void VerticalLine(int x);
/// The own-company contact of the user database (stored there first when it has none).
std::unique_ptr<calc::TModelVirContact> LoadOwnCompany();
/// The own company's logo: its file in the user data folder with the picture read into image; an
/// empty name when the company names none or the file is not a picture (the logo is then left out).
QString ReadCompanyLogo(const calc::TModelVirContact& company, QImage& image);
/// The address book LoadOwnCompany reads in place of the user database (tests); empty: the user
/// database.
void SetOwnCompanyConnection(const QString& connectionName);

// --- small helpers shared by the printouts ---------------------------------------------------------

/// Resource folder + "Images/" + the name ("/" as separator).
QString ImageFile(const QString& name);
/// The parts that are not blank, trimmed and joined by the separator: an address or a name of which
/// the user filled in only some fields reads without stray commas or blanks.
QString JoinedParts(std::initializer_list<QString> parts, const QString& separator = QStringLiteral(" "));
/// "last name, first name" of a contact, either alone when the other is empty.
QString ContactNameLine(const calc::TModelVirContact& contact);
/// The street with its house number; a house number without its street says nothing and is left out.
QString StreetLine(const calc::TModelVirContact& contact);
/// The postcode with the city.
QString PlaceLine(const calc::TModelVirContact& contact);
/// A rounded number (half to even) as text.
QString RoundText(double value);
/// General text of a real number with the locale's decimal separator.
QString GeneralText(double value);
/// Fixed with the given number of decimals and the locale's decimal separator.
QString FixedText(double value, int decimals);
/// A pump head in mbar was calculated (a head not calculated is stored as 0).
bool HeadCalculated(double mbar);
/// What stands for a value that was not calculated.
QString NotCalculatedText();
/// Today's date in the short date format.
QString TodayText();
/// Writes the paper of the form section of Druck.ini: landscape or portrait A4.
void WritePaperSize(bool landscape);

/// Restores the normal cursor and, when pages were begun, ends the job on every way out.
class TPrintJobGuard {
public:
    TPrintJobGuard();
    ~TPrintJobGuard();
    TPrintJobGuard(const TPrintJobGuard&) = delete;
    TPrintJobGuard& operator=(const TPrintJobGuard&) = delete;
    /// Pages were begun: the job is ended when the guard goes.
    bool Started = false;
};

} // namespace printouts
