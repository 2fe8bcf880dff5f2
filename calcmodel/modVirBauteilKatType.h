#pragma once

#include <QDomElement>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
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

} // namespace calc
