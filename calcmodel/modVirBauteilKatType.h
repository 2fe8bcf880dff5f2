#pragma once

#include <QDomElement>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <memory>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace calc {

class TXmlReadDocument;
class TXmlReadElement;

class TModelVirBuilding;

// One row of the project's element catalogue (table BauteilKatalog) in memory.
class TBauteilKatItem
{
public:
    int Id = 0;
    QString Kennzeichen;       // kind code
    QString Angrenzbedingung;  // adjacency letters
    QString Kennung;           // label
    QString Beschreibung;
    double UWert = 0.0;
    QString GebKatName;        // category
    QString Bauteilbezeichnung;
    bool ImportAusXML = false;
    QString GebUUID;           // building GUID in braces; empty for imported rows
};

using TBauteilKatList = std::vector<std::unique_ptr<TBauteilKatItem>>;

// The building's catalogue name cut at its first "|" and trimmed.
QString CatalogueCategory(const TModelVirBuilding& building);

// Refills the list from the whole table; a failing statement raises environment::EDatabaseError.
bool LoadBauteilKatalog(const QSqlDatabase& db, TBauteilKatList& list);
// The last item of the kind whose letters contain the adjacency text and whose category equals the
// name gives id, U-value and label (id 0 and empty label, U-value untouched, when none counts).
// Answers the number of items that count.
int FindCatalogueItem(const TBauteilKatList& list, const QString& kindText, const QString& adjacencyText, int& id,
                      double& uValue, QString& kennung, const QString& categoryName);
// Proposal lines "<id>=<text>" for an element of a kind; shows error 5844 when the building has no
// catalogue name. Answers the number of lines.
int GetTypologyProposals(const TBauteilKatList& list, QStringList& lines, const QString& kindCode,
                         const QString& adjacencyLetters, const TModelVirBuilding* building, double uValue);

// Entries of the building's catalogue of one kind: by use ("Verwendet") or by category.
bool FindCatalogueEntry(double& uValue, const QSqlDatabase& db, const TModelVirBuilding& building, int index,
                        bool byUse, QString& kennung, const QString& kindCode, QString& beschreibung);
bool GetCatalogueUValues(double& uValue, double& standardUValue, const QSqlDatabase& db, int number, bool byUse,
                         const QString& kindCode, const TModelVirBuilding& building);
double UpdateCatalogueUValue(bool changed, const QSqlDatabase& db, const TModelVirBuilding& building,
                             bool resetToStandard, int number, bool byUse, const QString& kindCode,
                             double standardUValue, double newUValue);
// The column must be one of the table's columns; anything else is refused and logged.
void SetCatalogueValue(const QSqlDatabase& db, const TModelVirBuilding& building, const QString& kindCode,
                       const QString& value, const QString& column, int number);
void GetCatalogueValue(const QSqlDatabase& db, const TModelVirBuilding& building, const QString& kindCode,
                       QString& text, const QString& column, int number);
int CountCatalogueEntries(const QSqlDatabase& db, const TModelVirBuilding& building, const QString& kindCode);
int GetUsedDoorWindowId(const QSqlDatabase& db, const TModelVirBuilding& building, const QString& kindCode);
// Kind code and U-value of every row of a catalogue category whose kind is one of kindCodes, in the
// order of the rows' ids; a failing statement raises environment::EDatabaseError.
std::vector<std::pair<QString, double>> CategoryUValues(const QSqlDatabase& db, const QString& category,
                                                        const QStringList& kindCodes);
// The U-value of the catalogue row that the building's element of that element type refers to (the
// first such element); null when it refers to none. A failing statement raises
// environment::EDatabaseError.
QVariant ElementTypeUValue(const QSqlDatabase& db, int buildingNumber, int elementType);
// The U-value of the building's first element (storey 0, in record order) of an element type against
// an adjacency kind (0: any) that carries one; null when it has none. A failing statement raises
// environment::EDatabaseError.
QVariant ElementOwnUValue(const QSqlDatabase& db, int buildingNumber, int elementType, int adjacency = 0);
// The entry of the building's catalogue an element of entry katalogId should now use; true when the
// element must take it.
bool MatchCatalogueEntry(double& uValue, int& katalogId, QString& kennung, bool force,
                         const TModelVirBuilding& building, const QSqlDatabase& db);
// One catalogue row from a "component" element of a project XML file.
void ImportCatalogueEntry(const QDomElement& component, const QSqlDatabase& db);
void ImportCatalogueEntry(const TXmlReadElement& component, const QSqlDatabase& db);
// Door and window types of the typology database for a kind code ("AT" outside doors, "IT" inside
// doors, windows for every other code); errors are logged and leave what was read.
void GetDoorWindowTypes(QStringList& names, QStringList& uValues, const QString& kindCode,
                        const QSqlDatabase& typologyDb);
// The same on the typology database the program opened at start.
void GetDoorWindowTypes(QStringList& names, QStringList& uValues, const QString& kindCode);

// A row the building typology writes into its building's catalogue. Without Image the row's picture
// is left as it is (and so it is in a file whose table has no picture column).
struct TTypologyCatalogueRow
{
    QString Kennzeichen;
    QString Angrenzbedingung;
    QString Kennung;
    QString Bauteilbezeichnung;
    QString Beschreibung;
    double UWert = 0.0;
    QString OrgKatalog;
    QString GebKatName;
    std::optional<QString> Image;
};
// Removes the building's typology rows that nothing uses any more: not imported, not a window or door,
// not of the user's own, not marked used and not referenced by an element of the building.
void RemoveUnusedTypologyRows(const TModelVirBuilding& building);
// Copies the catalogue row id into the building of that GUID; answers the copy's id. A failing statement
// raises environment::EDatabaseError.
int CopyCatalogueRow(const QSqlDatabase& db, int id, const QString& buildingGuid);
// Points every element of the building that names a catalogue row not of the building's own at one of
// its own: the row `copies` names for it, else a copy of the other building's row made now. A reference
// to no row at all is left as it is.
void PointElementsAtOwnCatalogue(const TModelVirBuilding& building, const std::map<int, int>& copies = {});
// True when the building's catalogue holds window and door rows.
bool HasWindowDoorRows(const TModelVirBuilding& building);
// Stores an opaque element's row into the building's row of the same category, kind, adjacency,
// U-value (as stored, in single precision) and description, or into a new one; isDefault marks the
// variant chosen. A failing statement raises environment::EDatabaseError.
void StoreTypologyElementRow(const TModelVirBuilding& building, const TTypologyCatalogueRow& row, bool isDefault);
// Stores a window or door row into the building's row of the same description and adjacency, or
// into a new one, marked as window or door. A failing statement raises environment::EDatabaseError.
void StoreTypologyWindowDoorRow(const TModelVirBuilding& building, const TTypologyCatalogueRow& row);

// The region folders of the typology, each the suffix of its table "GebTyp<folder>".
const QStringList& TypologyRegionFolders();

// The start page's picture of an old house: the picture's name in the typology's picture table
// and its catalogue number, of the row at Offset of "GebTypDNA" in the order of its IDs.
struct TTypologyPicture
{
    QString Picture;
    QString CatalogueNumber;
};
// Nullopt when there is no such row or the database cannot be read (that is logged).
std::optional<TTypologyPicture> TypologyPictureAt(const QSqlDatabase& typologyDb, int offset);

// The five elements of a typology row in their fixed order: roof, top-storey ceiling, outer wall,
// cellar ceiling, inner wall.
inline constexpr int TypologyElementCount = 5;

// One row of a typology table.
struct TTypologyRow
{
    QString KatNr;
    int JahrVon = 0;
    QString BauJahr;
    QString Bild;
    QString Titel;
    double GeschZahl = 0.0;
    std::array<QString, TypologyElementCount> UValues; // one line per variant
    std::array<QString, TypologyElementCount> Descriptions;
    std::array<QString, TypologyElementCount> Pictures; // picture names below "<folder>\Bauteile\"
};

// The rows of building type Type (1..5) of the region folder's table in stored order; none for a
// folder that is not one of the typology tables or a table that cannot be read.
std::vector<TTypologyRow> ReadTypologyRows(const QSqlDatabase& db, const QString& folder, int type);

// A window or door type of the typology database: its description, U-value and element number
// (1 outside door, 2 inside door, 3 outside window, 4 inside window; others as the database has them).
struct TTypologyWindowDoor
{
    QString Beschreibung;
    double UWert = 0.0;
    int BautNr = 0;
};
// Every window and door type of the typology database in its order; a failing statement raises
// environment::EDatabaseError.
std::vector<TTypologyWindowDoor> TypologyWindowsAndDoors(const QSqlDatabase& typologyDb);

} // namespace calc
