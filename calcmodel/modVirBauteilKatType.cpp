/*
 * Reads and maintains the table BauteilKatalog, the catalogue of building elements and their
 * U-values in the project database. Rows are picked by building (GebUUID), typology category
 * (GebKatName) and kind (Kennzeichen), and no catalogue state is kept here between calls.
 * LoadBauteilKatalog fills an in-memory list that FindCatalogueItem and GetTypologyProposals
 * search, while the numbered getters and setters query the database afresh and address a row by
 * its place in Bauteil_ID order or by its label. The last part reads rows of the typology database
 * and stores typology rows in a building's catalogue. Flags are stored as -1 for true and 0 for
 * false, and the queries compare with these values.
 */
#include "modVirBauteilKatType.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "BasicElement.h"
#include "CodeMappings.h"
#include "modBuilding.h"
#include "modVirProject.h"
#include "XmlReadTree.h"

#include "ApplData.h"
#include "KVRXmlUtils.h"
#include "Numbers.h"
#include "logger.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using environment::lkError;
using environment::SafeVarToBool;
using environment::SafeVarToFloat;
using environment::SafeVarToInt;

namespace calc {

namespace {

inline constexpr int txtNoTypology = 5844;

// "IT" is left out on purpose of the by-use rule: CountCatalogueEntries counts it by category and
// GetUsedDoorWindowId answers 0 for it. GetTypologyProposals adds it itself where it wants all
// four codes.
bool IsDoorOrWindowByUse(const QString& kindCode)
{
    return kindCode == QLatin1String("AF") || kindCode == QLatin1String("AT") || kindCode == QLatin1String("IF");
}

// The rows of the building's catalogue of one kind, by use or by category, in key order.
// columns is a constant of the callers.
QSqlQuery SelectEntries(const QSqlDatabase& db, const char* columns, const TModelVirBuilding& building,
                        const QString& kindCode, bool byUse)
{
    // The column list is pasted into the text because column names cannot be bound; the kind and
    // the building are bound as values.
    const QString select = QStringLiteral("select %1 from BauteilKatalog where Kennzeichen = :Kind and GebUUID = :Geb")
                               .arg(QLatin1String(columns));
    // By use the category is not looked at, so rows in use count whatever typology they came from.
    // The order by Bauteil_ID matters in both branches: callers address rows by their position in
    // it.
    if (byUse)
        return ExecSql(db, select + QStringLiteral(" and Verwendet = -1 order by Bauteil_ID"),
                       {{"Kind", kindCode}, {"Geb", building.GetGuid().ToString()}});
    return ExecSql(db, select + QStringLiteral(" and GebKatName = :Cat order by Bauteil_ID"),
                   {{"Kind", kindCode}, {"Geb", building.GetGuid().ToString()}, {"Cat", CatalogueCategory(building)}});
}

// Stands the query on its n-th row (0-based); false when there are fewer rows.
bool SeekRow(QSqlQuery& q, int index)
{
    // The query starts before its first row, so index 0 needs one next() and index 2 needs three.
    // The index must not be negative: the loop would not run and the answer would be true with no
    // row to read.
    for (int i = 0; i <= index; ++i)
        if (!q.next())
            return false;
    return true;
}

// Cutting comes before trimming, so a short label loses its blank: "AF U=1,30" cut to 3 gives "AF
// " and then "AF", while "AF2 U=1,30" gives "AF2".
QString Prefix(const QString& kennung, int length)
{
    return kennung.left(length).trimmed();
}

// The row of the building's catalogue of a kind that Number names: the first for 0, otherwise the
// first whose label starts with the kind code and the number ("AF2"). 0 when there is none.
int FindNumberedRow(const QSqlDatabase& db, const TModelVirBuilding& building, const QString& kindCode, int number)
{
    QSqlQuery q = ExecSql(db, QStringLiteral("select Bauteil_ID, Kennung from BauteilKatalog where Kennzeichen = :Kind "
                                             "and GebUUID = :Geb order by Bauteil_ID"),
                          {{"Kind", kindCode}, {"Geb", building.GetGuid().ToString()}});
    const QString wanted = kindCode + QString::number(number);
    // The lookup goes by label, not by position, and regards neither category nor use. Since three
    // characters are compared, a two-letter code leaves room for one digit; the lowest Bauteil_ID
    // wins among equal labels.
    while (q.next())
        if (number == 0 || Prefix(q.value(1).toString(), 3) == wanted)
            return SafeVarToInt(q.value(0));
    return 0;
}

// The label with everything after its first "=" replaced by the value with two decimals.
QString LabelWithValue(const QString& kennung, double value)
{
    // A label without "=" carries no value and is given back unchanged.
    const int at = kennung.indexOf(QLatin1Char('='));
    if (at < 0)
        return kennung;
    // The default locale writes the decimal sign, as ImportCatalogueEntryOf does when it builds a
    // label: with a German locale "AW A U=1,40" and 0.24 become "AW A U=0,24".
    return kennung.left(at + 1) + QLocale().toString(value, 'f', 2);
}

} // namespace

// The category is the part of GebKatName before its first "|", without outer blanks: "Name | 1958"
// gives "Name". A text without "|" counts as a whole. The result is compared for equality with the
// GebKatName of catalogue rows.
QString CatalogueCategory(const TModelVirBuilding& building)
{
    return building.GebKatName.section(QLatin1Char('|'), 0, 0).trimmed();
}

// Reads the rows of every building, not just one; telling them apart is left to the searches,
// which use GebUUID and GebKatName. The order of the query becomes the order of the list, which
// decides the match FindCatalogueItem reports and the order of the proposals.
bool LoadBauteilKatalog(const QSqlDatabase& db, TBauteilKatList& list)
{
    // Emptied before the query, so the list holds no old rows if the statement raises an error.
    list.clear();
    QSqlQuery q = ExecSql(db, QStringLiteral("select Bauteil_ID, Kennzeichen, Angrenzbedingung, Kennung, Beschreibung, "
                                             "[U-Wert], GebKatName, ImportAusXML, GebUUID from BauteilKatalog "
                                             "order by GebKatName, Kennzeichen, Kennung"));
    while (q.next()) {
        auto item = std::make_unique<TBauteilKatItem>();
        // The value positions follow the column order of the select above; a column added in the
        // middle shifts the ones after it.
        item->Id = SafeVarToInt(q.value(0));
        item->Kennzeichen = q.value(1).toString();
        item->Angrenzbedingung = q.value(2).toString();
        item->Kennung = q.value(3).toString();
        item->Beschreibung = q.value(4).toString();
        item->UWert = SafeVarToFloat(q.value(5));
        item->GebKatName = q.value(6).toString();
        item->ImportAusXML = SafeVarToBool(q.value(7));
        item->GebUUID = q.value(8).toString();
        list.push_back(std::move(item));
    }
    return true;
}

// Answers how many entries fit and hands out the last of them in list order: with three fits the
// result is 3 and id, uValue and kennung are those of the third. The values are thus unambiguous
// at a result of 1. With no fit id is 0 and kennung empty, but uValue keeps what the caller had in
// it.
int FindCatalogueItem(const TBauteilKatList& list, const QString& kindText, const QString& adjacencyText, int& id,
                      double& uValue, QString& kennung, const QString& categoryName)
{
    id = 0;
    kennung.clear();
    int count = 0;
    for (const auto& item : list) {
        // Angrenzbedingung may hold several letters, so containing the wanted text is enough; an
        // empty adjacencyText fits every row. The category must be equal, so categoryName has to
        // be cut at "|" beforehand, as CatalogueCategory does.
        if (item->Kennzeichen != kindText || !item->Angrenzbedingung.contains(adjacencyText) ||
            item->GebKatName != categoryName)
            continue;
        ++count;
        id = item->Id;
        uValue = item->UWert;
        kennung = item->Kennung;
    }
    return count;
}

// Fills lines with "id=text" entries and answers their number. With a U-value above 0 it looks for
// that value in the rows of all buildings; otherwise it offers this building's own rows and those
// imported from XML. A result of 0 can also mean no building, or a building without a typology
// name, which is told to the user.
int GetTypologyProposals(const TBauteilKatList& list, QStringList& lines, const QString& kindCode,
                         const QString& adjacencyLetters, const TModelVirBuilding* building, double uValue)
{
    lines.clear();
    if (!building)
        return 0;
    // Roof windows take the window entries.
    const QString kind = kindCode == QLatin1String("DF") ? QStringLiteral("AF") : kindCode;
    const bool doorOrWindow = IsDoorOrWindowByUse(kind) || kind == QLatin1String("IT");
    if (building->GebKatName.isEmpty()) {
        environment::ShowErrorBox(environment::GetText(txtNoTypology));
        return 0;
    }
    const QString category = CatalogueCategory(*building);
    const QString buildingGuid = building->GetGuid().ToString();
    for (const auto& item : list) {
        if (item->Kennzeichen != kind || !item->Angrenzbedingung.contains(adjacencyLetters))
            continue;
        if (uValue > 0.0) {
            // The catalogue value is compared as it looks with two decimals: 1.304 becomes 130 and
            // then 1.30, which fits a uValue of 1.3. The uValue passed in is not rounded, so it
            // should already have two decimals.
            const double rounded = static_cast<double>(environment::Round(item->UWert * 100.0)) / 100.0;
            if (!environment::FloatsEqual(uValue, rounded))
                continue;
        } else if (item->GebUUID.compare(buildingGuid, Qt::CaseInsensitive) != 0 && !item->ImportAusXML) {
            // Imported rows are let through here because ImportCatalogueEntryOf writes them
            // without a GebUUID, so the comparison with the building cannot find them.
            continue;
        }
        // Doors and windows are offered from every category and shown by their description. Other
        // kinds must be of the building's category and show their label; imported rows are exempt
        // from this only in the search without a U-value, as they are written without a
        // GebKatName.
        if (doorOrWindow)
            lines << QStringLiteral("%1=%2").arg(item->Id).arg(item->Beschreibung);
        else if (item->GebKatName == category || (uValue <= 0.0 && item->ImportAusXML))
            lines << QStringLiteral("%1=%2").arg(item->Id).arg(item->Kennung);
    }
    return static_cast<int>(lines.size());
}

// The result is the row's Geaendert flag, not whether a row was found: false stands for an
// unchanged row as well as for a missing one. When the row is missing, uValue is 0 and kennung and
// beschreibung stay as they were. The index counts from 0, unlike the number of the functions
// below.
bool FindCatalogueEntry(double& uValue, const QSqlDatabase& db, const TModelVirBuilding& building, int index,
                        bool byUse, QString& kennung, const QString& kindCode, QString& beschreibung)
{
    uValue = 0.0;
    QSqlQuery q = SelectEntries(db, "Geaendert, Kennung, [U-Wert], Beschreibung", building, kindCode, byUse);
    if (!SeekRow(q, index))
        return false;
    uValue = SafeVarToFloat(q.value(2));
    beschreibung = q.value(3).toString();
    kennung = q.value(1).toString();
    return SafeVarToBool(q.value(0));
}

// Works like FindCatalogueEntry, with the standard value added: the result is again the Geaendert
// flag, and a missing row leaves both values at 0.
bool GetCatalogueUValues(double& uValue, double& standardUValue, const QSqlDatabase& db, int number, bool byUse,
                         const QString& kindCode, const TModelVirBuilding& building)
{
    uValue = 0.0;
    standardUValue = 0.0;
    QSqlQuery q = SelectEntries(db, "Geaendert, Kennung, [U-Wert], [U-WertStandard]", building, kindCode, byUse);
    // The number counts from 1, so 3 means index 2, the third row; 0 and below are taken as the
    // first row.
    if (!SeekRow(q, std::max(number - 1, 0)))
        return false;
    uValue = SafeVarToFloat(q.value(2));
    standardUValue = SafeVarToFloat(q.value(3));
    return SafeVarToBool(q.value(0));
}

// Writes a new U-value, or the stored standard again, and brings the value in the label along.
// Number and byUse must be those used for GetCatalogueUValues, since both pick the row by its
// position in the same selection. The result is the standard value after a reset and 0 otherwise.
double UpdateCatalogueUValue(bool changed, const QSqlDatabase& db, const TModelVirBuilding& building,
                             bool resetToStandard, int number, bool byUse, const QString& kindCode,
                             double standardUValue, double newUValue)
{
    QSqlQuery q = SelectEntries(db, "Bauteil_ID, Kennung, Geaendert, [U-WertStandard]", building, kindCode, byUse);
    if (!SeekRow(q, std::max(number - 1, 0)))
        return 0.0;
    const int id = SafeVarToInt(q.value(0));
    const bool wasChanged = SafeVarToBool(q.value(2));
    const double rowStandard = SafeVarToFloat(q.value(3));
    const QString label = LabelWithValue(q.value(1).toString(), resetToStandard ? rowStandard : newUValue);
    // Everything needed has been copied out of the query by now; finishing it ends the read on the
    // table before the update writes to it.
    q.finish();
    try {
        // Three cases keep the standard value intact. The first change stores it beside the new
        // value, a further change leaves it alone, and a reset copies it back. With a standard of
        // 1.40, edits to 0.80 and then 0.50 (both with changed set) leave [U-WertStandard] at
        // 1.40, and the reset returns to it.
        if (resetToStandard)
            ExecSql(db, QStringLiteral("update BauteilKatalog set [U-Wert] = :U, Geaendert = 0, Kennung = :Label "
                                       "where Bauteil_ID = :Id"),
                    {{"U", rowStandard}, {"Label", label}, {"Id", id}});
        else if (wasChanged)
            ExecSql(db, QStringLiteral("update BauteilKatalog set [U-Wert] = :U, Geaendert = :Changed, Kennung = :Label "
                                       "where Bauteil_ID = :Id"),
                    {{"U", newUValue}, {"Changed", SqlBool(changed)}, {"Label", label}, {"Id", id}});
        else
            ExecSql(db, QStringLiteral("update BauteilKatalog set [U-Wert] = :U, [U-WertStandard] = :Std, "
                                       "Geaendert = :Changed, Kennung = :Label where Bauteil_ID = :Id"),
                    {{"U", newUValue}, {"Std", standardUValue}, {"Changed", SqlBool(changed)}, {"Label", label},
                     {"Id", id}});
    } catch (const environment::EDatabaseError&) {
        // A failed update is logged and not raised, so the return value does not tell the caller
        // about it.
        CalcLog(1, lkError, QStringLiteral("Bauteilkatalog-Update konnte nicht ausgeführt werden."));
    }
    return resetToStandard ? rowStandard : 0.0;
}

// Writes one column of the row that FindNumberedRow names; without such a row nothing happens. A
// database error is logged and not passed on.
void SetCatalogueValue(const QSqlDatabase& db, const TModelVirBuilding& building, const QString& kindCode,
                       const QString& value, const QString& column, int number)
{
    const int id = FindNumberedRow(db, building, kindCode, number);
    if (id == 0)
        return;
    try {
        // A column name cannot be bound and has to go into the statement text, so it passes
        // CheckedColumn first; the value itself is bound.
        const QString checked = environment::CheckedColumn(db, QStringLiteral("BauteilKatalog"), column);
        // Writing the use of a numbered row also marks it as a window or door row, whatever the
        // value is. Such a row then survives RemoveUnusedTypologyRows even when it is not in use,
        // and HasWindowDoorRows finds it.
        if (column.toUpper() == QLatin1String("VERWENDET") && number >= 1)
            ExecSql(db, QStringLiteral("update BauteilKatalog set %1 = :Value, FensterTuer = -1 where Bauteil_ID = :Id")
                            .arg(checked),
                    {{"Value", value}, {"Id", id}});
        else
            ExecSql(db, QStringLiteral("update BauteilKatalog set %1 = :Value where Bauteil_ID = :Id").arg(checked),
                    {{"Value", value}, {"Id", id}});
    } catch (const environment::EDatabaseError&) {
        CalcLog(1, lkError, QStringLiteral("Bauteilkatalog-Save konnte nicht ausgeführt werden."));
    }
}

// Finds its row the same way as SetCatalogueValue, so a value written there is read back with the
// same kind and number. An empty text can mean no row, an empty column or a failed read, which is
// logged.
void GetCatalogueValue(const QSqlDatabase& db, const TModelVirBuilding& building, const QString& kindCode,
                       QString& text, const QString& column, int number)
{
    text.clear();
    const int id = FindNumberedRow(db, building, kindCode, number);
    if (id == 0)
        return;
    try {
        const QString checked = environment::CheckedColumn(db, QStringLiteral("BauteilKatalog"), column);
        text = ScalarSql(db, QStringLiteral("select %1 from BauteilKatalog where Bauteil_ID = :Id").arg(checked),
                         {{"Id", id}})
                   .toString();
    } catch (const environment::EDatabaseError&) {
        CalcLog(1, lkError, QStringLiteral("Bauteilkatalog-Load konnte nicht ausgeführt werden."));
    }
}

int CountCatalogueEntries(const QSqlDatabase& db, const TModelVirBuilding& building, const QString& kindCode)
{
    // Windows and doors in use are counted across categories, other kinds within the building's
    // category. The numbers from 1 to the result are therefore valid for GetCatalogueUValues with
    // the same choice of byUse.
    QSqlQuery q = SelectEntries(db, "Bauteil_ID", building, kindCode, IsDoorOrWindowByUse(kindCode));
    int count = 0;
    // Counted by stepping through, because the SQLite driver does not report the size of a result.
    while (q.next())
        ++count;
    return count;
}

// Gives code and U-value pairs in Bauteil_ID order, keeping several rows of the same code. The
// category is compared as passed in, so it must already be cut at "|", and rows of all buildings
// with that category are included.
std::vector<std::pair<QString, double>> CategoryUValues(const QSqlDatabase& db, const QString& category,
                                                        const QStringList& kindCodes)
{
    std::vector<std::pair<QString, double>> values;
    QSqlQuery q = ExecSql(db, QStringLiteral("select Kennzeichen, [U-Wert] from BauteilKatalog where GebKatName = :Name "
                                             "order by Bauteil_ID"),
                          {{"Name", category}});
    while (q.next())
        if (const QString code = q.value(0).toString(); kindCodes.contains(code))
            values.emplace_back(code, SafeVarToFloat(q.value(1)));
    return values;
}

// Goes from an element of the type to its catalogue row and that row's U-value. The answer is an
// invalid QVariant when no element is found or its catalogue reference is empty, because both turn
// into an id of 0.
QVariant ElementTypeUValue(const QSqlDatabase& db, int buildingNumber, int elementType)
{
    const int id = ScalarSql(db, QStringLiteral("select Katalog_ID from Bauteil where GebaeudeNr = :Nr and BauteilTyp = :Typ"),
                             {{"Nr", buildingNumber}, {"Typ", elementType}})
                       .toInt();
    if (id < 1)
        return {};
    return ScalarSql(db, QStringLiteral("select [U-Wert] from BauteilKatalog where Bauteil_ID = :Id"), {{"Id", id}});
}

// Takes the U-value entered on the element rows themselves, not the catalogue's. An adjacency of 0
// makes the condition true for any AngrenzArt; rows without a positive value are skipped, and the
// order by LfdNr puts the lowest numbered fit first.
QVariant ElementOwnUValue(const QSqlDatabase& db, int buildingNumber, int elementType, int adjacency)
{
    return ScalarSql(db, QStringLiteral("select U_Wert from Bauteil where GebaeudeNr = :Nr and GeschossNr = 0 and "
                                        "BauteilTyp = :Typ and (:Art = 0 or AngrenzArt = :Art) and U_Wert > 0 "
                                        "order by LfdNr"),
                     {{"Nr", buildingNumber}, {"Typ", elementType}, {"Art", adjacency}});
}

// The row in use with the lowest Bauteil_ID for "AF", "AT" or "IF"; 0 for other codes and when
// none is in use.
int GetUsedDoorWindowId(const QSqlDatabase& db, const TModelVirBuilding& building, const QString& kindCode)
{
    if (!IsDoorOrWindowByUse(kindCode))
        return 0;
    QSqlQuery q = SelectEntries(db, "Bauteil_ID", building, kindCode, true);
    return q.next() ? SafeVarToInt(q.value(0)) : 0;
}

// Finds the row of the building's present catalogue that corresponds to the one katalogId names,
// by comparing the beginnings of the labels. Once a match is found the three values are
// overwritten, even if the result is false because the row is the same and force is off. Without a
// match they stay untouched.
bool MatchCatalogueEntry(double& uValue, int& katalogId, QString& kennung, bool force,
                         const TModelVirBuilding& building, const QSqlDatabase& db)
{
    QString key3;
    QString kindCode;
    {
        QSqlQuery q = ExecSql(db, QStringLiteral("select Bauteil_ID, Kennzeichen, Kennung, [U-Wert], ImportAusXML "
                                                 "from BauteilKatalog where Bauteil_ID = :Id"),
                              {{"Id", katalogId}});
        if (q.next()) {
            // An element pointing at an imported row keeps it; force does not change that.
            if (SafeVarToBool(q.value(4)))
                return false;
            key3 = Prefix(q.value(2).toString(), 3);
            kindCode = q.value(1).toString();
        }
    }
    // Both are still empty when no row has this id, so there is nothing to compare with.
    if (key3.isEmpty() && kindCode.isEmpty())
        return false;
    // Newest rows first: after a typology change the new category's rows have the higher ids.
    auto findByPrefix = [&](const QString& key, int length, int& id, double& u, QString& label) {
        QSqlQuery q = ExecSql(db, QStringLiteral("select Bauteil_ID, Kennung, [U-Wert], [U-WertStandard] from BauteilKatalog "
                                                 "where Kennzeichen = :Kind and GebUUID = :Geb order by Bauteil_ID desc"),
                              {{"Kind", kindCode}, {"Geb", building.GetGuid().ToString()}});
        while (q.next()) {
            // The label is cut to the same length as the key, so the two-character search also
            // accepts numbered labels: "AW1" counts as "AW".
            if (Prefix(q.value(1).toString(), length) != key)
                continue;
            id = SafeVarToInt(q.value(0));
            label = q.value(1).toString();
            u = SafeVarToFloat(q.value(2));
            return true;
        }
        return false;
    };
    int foundId = 0;
    double foundU = 0.0;
    QString foundLabel;
    // The exact label start is tried first, then the two-letter one: from "AW2 U=1,40" the search
    // is for "AW2" and, if the building has none, for the newest row starting with "AW".
    if (!findByPrefix(key3, 3, foundId, foundU, foundLabel) &&
        !findByPrefix(key3.left(2).trimmed(), 2, foundId, foundU, foundLabel))
        return false;
    // Has to be decided before katalogId is overwritten below, or the comparison would always find
    // the ids equal.
    const bool take = force || foundId != katalogId;
    uValue = foundU;
    katalogId = foundId;
    kennung = foundLabel;
    return take;
}

namespace {

// This overload and the next give both XML element types one name, so that the template below can
// read a number from either.
void ReadAttributeFloat(double& value, const QDomElement& element, const QString& name)
{
    environment::TKVRXmlUtils::GetAttributeFloat(value, element, name);
}

void ReadAttributeFloat(double& value, const TXmlReadElement& element, const QString& name)
{
    GetXmlAttributeFloat(value, element, name);
}

// Turns one XML component into a catalogue row, for both XML readers alike. A component without
// "compType" is passed over, as its kind and adjacency could not be derived.
template <typename Element>
void ImportCatalogueEntryOf(const Element& component, const QSqlDatabase& db)
{
    if (!component.hasAttribute(QStringLiteral("compType")))
        return;
    QString adjacency;
    QString kindCode;
    MapElementCode(component.attribute(QStringLiteral("compType")).left(255), adjacency, false, kindCode);
    double uValue = 0.0;
    // XML attribute names are case-sensitive, so both spellings are accepted; "uValue" wins when
    // both are present.
    ReadAttributeFloat(
        uValue, component, component.hasAttribute(QStringLiteral("uValue")) ? QStringLiteral("uValue") : QStringLiteral("UValue"));
    // For kind "AW", adjacency "A" and 0.24 a German locale gives "AW A U=0,24". The "=" is the
    // place where LabelWithValue later exchanges the number.
    const QString label = kindCode + QLatin1Char(' ') + adjacency + QStringLiteral(" U=") + QLocale().toString(uValue, 'f', 2);
    // The row is written without GebUUID and GebKatName and marked with ImportAusXML = -1. That
    // mark is what GetTypologyProposals and MatchCatalogueEntry go by.
    ExecSql(db, QStringLiteral("insert into BauteilKatalog (Kennzeichen, Angrenzbedingung, Kennung, Bauteilbezeichnung, "
                               "Beschreibung, [U-Wert], ImportAusXML) values (:Kind, :Adj, :Label, :Name, :Descr, :U, -1)"),
            {{"Kind", kindCode}, {"Adj", adjacency}, {"Label", label},
             {"Name", GetBauteilKindShortText(BauteilKindFromCode(kindCode))},
             {"Descr", component.attribute(QStringLiteral("name")).left(255)}, {"U", uValue}});
}

} // namespace

void ImportCatalogueEntry(const QDomElement& component, const QSqlDatabase& db)
{
    ImportCatalogueEntryOf(component, db);
}

void ImportCatalogueEntry(const TXmlReadElement& component, const QSqlDatabase& db)
{
    ImportCatalogueEntryOf(component, db);
}

void GetDoorWindowTypes(QStringList& names, QStringList& uValues, const QString& kindCode,
                        const QSqlDatabase& typologyDb)
{
    names.clear();
    // Codes other than "AT" and "IT" are taken as windows of type 3, so "AF" and "IF" read the
    // same rows.
    const int type = kindCode == QLatin1String("AT") ? 1 : kindCode == QLatin1String("IT") ? 2 : 3;
    try {
        QSqlQuery q = ExecSql(typologyDb, QStringLiteral("select Beschr, Uwert, LanguageID from TuerenFenster "
                                                         "where BautNr = :Type order by LfNr"),
                              {{"Type", type}});
        while (q.next()) {
            const int languageId = SafeVarToInt(q.value(2));
            // A row with a text number of 1 or more shows the program's text for it; otherwise its
            // own description is used.
            names << (languageId < 1 ? q.value(0).toString() : environment::GetText(languageId));
            uValues << environment::FloatToStrEnUS(SafeVarToFloat(q.value(1)));
        }
    } catch (const std::exception& e) {
        CalcLog(1, lkError, QString::fromUtf8(e.what()));
    }
}

void GetDoorWindowTypes(QStringList& names, QStringList& uValues, const QString& kindCode)
{
    const environment::TDbConnection* typology = environment::TypologyConnection();
    // Without a typology connection an invalid database is passed on, which leaves dealing with
    // the failure to the overload above.
    GetDoorWindowTypes(names, uValues, kindCode, typology ? typology->Database() : QSqlDatabase());
}

// --- rows of the building typology ------------------------------------------------------------------

namespace {

// The building must belong to a project; the pointer is followed without a check.
QSqlDatabase BuildingDatabase(const TModelVirBuilding& building)
{
    return building.Project->Database();
}

// Not every project file needs to have the column Image. The store functions ask here first,
// because an update naming a missing column would fail as a whole.
bool HasImageColumn(const QSqlDatabase& db)
{
    return db.record(QStringLiteral("BauteilKatalog")).contains(QStringLiteral("Image"));
}

// A new row of the building's catalogue; answers its id.
int NewBuildingRow(const QSqlDatabase& db, const QString& guid)
{
    ExecSql(db, QStringLiteral("insert into BauteilKatalog (GebUUID) values (:Geb)"), {{"Geb", guid}});
    // Takes the highest id of the building as the new row's, so it has to follow the insert
    // directly, before another row is added for the same building.
    return ScalarSql(db, QStringLiteral("select max(Bauteil_ID) from BauteilKatalog where GebUUID = :Geb"), {{"Geb", guid}})
        .toInt();
}

} // namespace

// Deletes this building's catalogue rows that its elements do not refer to. Kept are imported
// rows, window and door rows, rows in use, own elements and the four door and window kinds. A flag
// that is NULL also keeps its row, since NULL = 0 is not true in SQL.
void RemoveUnusedTypologyRows(const TModelVirBuilding& building)
{
    // An element whose catalogue reference is empty must not keep the rest alive (NOT IN over a NULL
    // matches nothing).
    ExecSql(BuildingDatabase(building),
            QStringLiteral("delete from BauteilKatalog where GebUUID = :Geb and ImportAusXML = 0 and FensterTuer = 0 "
                           "and Verwendet = 0 and EigenBauteil = 0 and Kennzeichen <> 'AF' and Kennzeichen <> 'AT' "
                           "and Kennzeichen <> 'IF' and Kennzeichen <> 'IT' and Bauteil_ID not in "
                           "(select Katalog_ID from Bauteil where GebaeudeNr = :Nr and Katalog_ID is not null)"),
            {{"Geb", building.GetGuid().ToString()}, {"Nr", building.Number}});
}

int CopyCatalogueRow(const QSqlDatabase& db, int id, const QString& buildingGuid)
{
    // The one list serves both the insert and the select, which keeps the columns paired.
    // Bauteil_ID is absent so that the copy gets its own id, and GebUUID is set to the new
    // building. A column added to the table is copied only if it is added here too.
    static const QString columns = QStringLiteral(
        "Kennzeichen, Angrenzbedingung, Kennung, Bauteilbezeichnung, Beschreibung, [U-Wert], Schichten, Editierbar, "
        "F_GWert, F_Sonne, F_Rahmen, BauteilDicke, OrgKatalog, OrgKatalogID, GebKatName, ImportAusXML, "
        "DefaultBauteil, EigenBauteil, FensterTuer, Geaendert, [U-WertStandard], Verwendet");
    ExecSql(db,
            QStringLiteral("insert into BauteilKatalog (GebUUID, %1) select :Geb, %1 from BauteilKatalog where Bauteil_ID = :Id")
                .arg(columns),
            {{"Geb", buildingGuid}, {"Id", id}});
    // Reads the highest id of the whole table, which is the copy's only if a row was inserted. The
    // id passed in must therefore exist; PointElementsAtOwnCatalogue ensures this through its
    // join.
    return ScalarSql(db, QStringLiteral("select max(Bauteil_ID) from BauteilKatalog")).toInt();
}

// Makes the building's elements refer to its own catalogue rows instead of another building's. The
// map gives copies that already exist, from old id to new id; what it lacks is copied here. Rows
// without a GebUUID belong to no building and stay shared.
void PointElementsAtOwnCatalogue(const TModelVirBuilding& building, const std::map<int, int>& copies)
{
    const QSqlDatabase db = BuildingDatabase(building);
    const QString guid = SqlGuid(building.GetGuid()).toString();
    std::vector<int> foreign;
    // The ids are collected before anything is written, since the loop below changes the very rows
    // this query reads. Distinct makes sure that a foreign row used by several elements is copied
    // once.
    for (QSqlQuery q = ExecSql(db, QStringLiteral("select distinct b.Katalog_ID from Bauteil b join BauteilKatalog k on "
                                                  "k.Bauteil_ID = b.Katalog_ID where b.GebaeudeNr = :Nr and "
                                                  "k.GebUUID is not null and k.GebUUID <> :Geb"),
                               {{"Nr", building.Number}, {"Geb", guid}});
         q.next();)
        foreign.push_back(q.value(0).toInt());
    for (int id : foreign) {
        const auto it = copies.find(id);
        // With copies holding 12 to 40, elements at row 12 move to row 40; a foreign row 15 that
        // is not in the map gets a new copy first.
        const int own = it != copies.end() ? it->second : CopyCatalogueRow(db, id, guid);
        ExecSql(db, QStringLiteral("update Bauteil set Katalog_ID = :Own where GebaeudeNr = :Nr and Katalog_ID = :Id"),
                {{"Own", own}, {"Nr", building.Number}, {"Id", id}});
    }
}

bool HasWindowDoorRows(const TModelVirBuilding& building)
{
    // A found row gives a valid value and no row an invalid one, so the id itself does not matter.
    return ScalarSql(BuildingDatabase(building),
                     QStringLiteral("select Bauteil_ID from BauteilKatalog where GebUUID = :Geb and FensterTuer = -1"),
                     {{"Geb", building.GetGuid().ToString()}})
        .isValid();
}

namespace {

// Writes a typology row into the building's catalogue row Id; Flag (a column of the code) is the
// one column the element rows and the window and door rows set differently.
void WriteTypologyRow(const QSqlDatabase& db, int id, const QString& guid, const TTypologyCatalogueRow& row,
                      bool withImage, const char* flag, int flagValue)
{
    // The flag's column name is joined into the text and must be a constant of the code. The other
    // flag column is not mentioned and keeps its value. Image appears in the statement only when
    // withImage is set.
    ExecSql(db,
            QStringLiteral("update BauteilKatalog set Kennzeichen = :Kind, Angrenzbedingung = :Adj, Kennung = :Kennung, "
                           "Bauteilbezeichnung = :Name, Beschreibung = :Descr, \"U-Wert\" = :U, OrgKatalog = :Org, "
                           "GebKatName = :Cat, GebUUID = :Geb, ")
                + QLatin1String(flag) + QStringLiteral(" = :Flag")
                + (withImage ? QStringLiteral(", Image = :Image") : QString()) + QStringLiteral(" where Bauteil_ID = :Id"),
            {{"Kind", row.Kennzeichen},
             {"Adj", row.Angrenzbedingung},
             {"Kennung", row.Kennung},
             {"Name", row.Bauteilbezeichnung},
             {"Descr", row.Beschreibung},
             {"U", row.UWert},
             {"Org", row.OrgKatalog},
             {"Cat", row.GebKatName},
             {"Geb", guid},
             {"Flag", flagValue},
             {"Image", row.Image.value_or(QString())},
             {"Id", id}});
}

} // namespace

// Updates the building's row that equals the typology row in category, kind, adjacency, U-value
// and description, or adds one. Storing the same row again therefore makes no duplicate. The label
// is not part of the comparison and is overwritten.
void StoreTypologyElementRow(const TModelVirBuilding& building, const TTypologyCatalogueRow& row, bool isDefault)
{
    const QSqlDatabase db = BuildingDatabase(building);
    const QString guid = building.GetGuid().ToString();
    int id = 0;
    QSqlQuery find = ExecSql(db, QStringLiteral("select Bauteil_ID, GebKatName, Kennzeichen, Angrenzbedingung, \"U-Wert\", "
                                                "Beschreibung from BauteilKatalog where GebUUID = :Geb order by Bauteil_ID"),
                             {{"Geb", guid}});
    // The U-values are compared in single precision, so that differences in the last digits of a
    // double do not count as another element. The first match in Bauteil_ID order is taken.
    while (find.next())
        if (find.value(1).toString() == row.GebKatName && find.value(2).toString() == row.Kennzeichen
            && find.value(3).toString() == row.Angrenzbedingung
            && static_cast<float>(find.value(4).toDouble()) == static_cast<float>(row.UWert)
            && find.value(5).toString() == row.Beschreibung) {
            id = find.value(0).toInt();
            break;
        }
    find.finish();
    const bool withImage = row.Image && HasImageColumn(db);
    if (id == 0)
        id = NewBuildingRow(db, guid);
    WriteTypologyRow(db, id, guid, row, withImage, "DefaultBauteil", isDefault ? -1 : 0);
}

// Here description and adjacency alone identify the row, so a typology row with another U-value or
// category overwrites the existing one. FensterTuer = -1 is what HasWindowDoorRows looks for and
// what keeps the row in RemoveUnusedTypologyRows.
void StoreTypologyWindowDoorRow(const TModelVirBuilding& building, const TTypologyCatalogueRow& row)
{
    const QSqlDatabase db = BuildingDatabase(building);
    const QString guid = building.GetGuid().ToString();
    int id = 0;
    QSqlQuery find = ExecSql(db, QStringLiteral("select Bauteil_ID, Beschreibung, Angrenzbedingung from BauteilKatalog "
                                                "where GebUUID = :Geb order by Bauteil_ID"),
                             {{"Geb", guid}});
    while (find.next())
        if (find.value(1).toString() == row.Beschreibung && find.value(2).toString() == row.Angrenzbedingung) {
            id = find.value(0).toInt();
            break;
        }
    find.finish();
    if (id == 0)
        id = NewBuildingRow(db, guid);
    const bool withImage = row.Image && HasImageColumn(db);
    WriteTypologyRow(db, id, guid, row, withImage, "FensterTuer", -1);
}

// These names are the endings of the typology tables ("GebTyp" plus the name). ReadTypologyRows
// puts nothing else into its statement, so a new region's table becomes readable only once its
// name is listed here.
const QStringList& TypologyRegionFolders()
{
    static const QStringList folders = {QStringLiteral("DNA"), QStringLiteral("NRW"), QStringLiteral("BRE"),
                                        QStringLiteral("HAM"), QStringLiteral("HES"), QStringLiteral("MNZ"),
                                        QStringLiteral("NSA"), QStringLiteral("SXN"), QStringLiteral("SHO")};
    return folders;
}

// Pictures are addressed by their 0-based place in ID order, so a caller can step through them
// until nothing comes back. A failed read also gives nothing, but is logged.
std::optional<TTypologyPicture> TypologyPictureAt(const QSqlDatabase& typologyDb, int offset)
{
    // SQLite treats a negative OFFSET like 0, so without this check -1 would bring the first
    // picture.
    if (!typologyDb.isValid() || offset < 0)
        return std::nullopt;
    QSqlQuery q(typologyDb);
    q.prepare(QStringLiteral("SELECT Bild, KatNr FROM GebTypDNA ORDER BY ID LIMIT 1 OFFSET :Offset"));
    q.bindValue(QStringLiteral(":Offset"), offset);
    if (!q.exec()) {
        environment::Log().Write(2, environment::lkError,
                                 QStringLiteral("Typologie: Bild nicht lesbar: ") + q.lastError().text());
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    return TTypologyPicture{q.value(0).toString(), q.value(1).toString()};
}

std::vector<TTypologyRow> ReadTypologyRows(const QSqlDatabase& db, const QString& folder, int type)
{
    std::vector<TTypologyRow> rows;
    // A table name cannot be bound, so only a listed folder may reach the statement text.
    if (!TypologyRegionFolders().contains(folder))
        return rows;
    QSqlQuery q(db);
    // A region whose table is absent fails here and gives an empty result without a log entry,
    // just like an unknown folder.
    if (!q.prepare(QStringLiteral("SELECT KatNr, JahrVon, BauJahr, Bild, TITEL, GeschZahl, KAltDach, KAltOG, KAltAW, "
                                  "KAltKeller, KAltIW, OrgDach, OrgOG, OrgAW, OrgKeller, OrgIW, ODaBaut, OOGBaut, OAWBaut, "
                                  "OKeBaut, OIWBaut FROM \"GebTyp%1\" WHERE Typ = :Typ ORDER BY ID")
                       .arg(folder)))
        return rows;
    q.bindValue(QStringLiteral(":Typ"), type);
    if (!q.exec())
        return rows;
    while (q.next()) {
        TTypologyRow row;
        row.KatNr = q.value(0).toString();
        row.JahrVon = q.value(1).toInt();
        row.BauJahr = q.value(2).toString();
        row.Bild = q.value(3).toString();
        row.Titel = q.value(4).toString();
        row.GeschZahl = q.value(5).toDouble();
        // The select lists three blocks of five columns in the same element order, starting at 6,
        // 11 and 16. For e = 2 these are the columns 8, 13 and 18: KAltAW, OrgAW and OAWBaut.
        // Changing TypologyElementCount or the column order breaks this pairing.
        for (int e = 0; e < TypologyElementCount; ++e) {
            row.UValues[e] = q.value(6 + e).toString();
            row.Descriptions[e] = q.value(11 + e).toString();
            row.Pictures[e] = q.value(16 + e).toString();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Gives all types at once with their BautNr, in the LfNr order GetDoorWindowTypes also uses, but
// with the descriptions as stored, not translated. A database error is not caught here and reaches
// the caller.
std::vector<TTypologyWindowDoor> TypologyWindowsAndDoors(const QSqlDatabase& typologyDb)
{
    std::vector<TTypologyWindowDoor> types;
    QSqlQuery q = ExecSql(typologyDb, QStringLiteral("select Beschr, Uwert, BautNr from TuerenFenster order by LfNr"));
    while (q.next())
        types.push_back({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toInt()});
    return types;
}

} // namespace calc
