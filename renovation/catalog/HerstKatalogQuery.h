#pragma once

// The rules of the generator product catalogue without a window: the product kinds and their
// tables, the code lists of the filters, the statement of the product list (every typed value is a
// bound parameter), the power range, the grid titles, the details' information lines, the picture
// look-up and the value ranges and defaults of the maintenance mode.

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

namespace renovation {

/// No product kind chosen yet.
inline constexpr int NoKind = 99;
/// The product kinds 0 (makers) to 12 (biomass).
inline constexpr int KindCount = 13;

/// The list of the rows a kind's grid reads from.
enum class TBrowseSet { Rest, Kessel, Biomasse, SolarKollektor, SpeicherElektro, WaermePumpeTW };

/// The table of a kind ("Hersteller" for 0 and 99, "" for an unknown code).
QString KindTable(int kind);
/// The caption of a kind in the kind list: its texts and literals joined; empty for an unknown code.
QString KindCaption(int kind);
/// The icon of a kind: 0 makers, 1 boilers, 2 heat pumps, 3 collectors, 4 tanks.
int KindImage(int kind);
TBrowseSet KindBrowseSet(int kind);
/// The fields a persistent row list shows, in order (calculated ones included); empty for the
/// general list, which shows every column of its table.
QStringList PersistentFields(TBrowseSet set);
/// The code column behind a calculated field ("TypDINCalc" -> "NrTypDIN"); empty for others.
QString CalcFieldCodeColumn(const QString& field);

/// The conversion error of TBrennstofftoStr.
class EFuelConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
/// The text of a fuel code 0..19; any other code raises EFuelConvertError.
QString TBrennstofftoStr(int code);
/// The entries of the fuel list after the "all" entry, by the caller's mode letter.
QStringList FuelListTexts(QChar mode);

/// A type list: the "all" entry (text 2524), then the texts of the codes from First on while the
/// text is not empty (at most up to code 100).
QStringList TypeListTexts(QString (*text)(int), int first);

/// The filters of the product list as the window holds them.
struct TProductFilter {
    int Kind = NoKind;
    QChar Mode = QLatin1Char('A');
    QString Manufacturer;  // empty: all
    int DinTypePosition = 0; // position in the boiler type list (0: all)
    int FuelPosition = 0;
    int TypePosition = 0;    // collector, electric storage or hot-water heat-pump type (by kind)
    int PowerFrom = 0;
    int PowerTo = 0;
    QString Search;
    QString OrderColumn; // a column of the kind's table, or a calculated field; empty: the default order
};

/// A statement as lines, with the values its "?" placeholders take, in order.
struct TStatement {
    QStringList Lines;
    QVariantList Binds;
    /// The lines joined with CR LF and trimmed.
    QString Text() const;
};

/// The search words: upper-cased, split at blanks, empty words dropped.
QStringList SearchWords(const QString& text);
/// The fuel condition of a position of the fuel list (bound values appended to Binds).
QString BuildFuelCondition(QChar mode, int position, QVariantList& binds);
/// The statement of the product list. The order column is checked against the table's columns
/// (a calculated field orders by its code column) and quoted; an unknown one gives the default order.
TStatement BuildProductStatement(const TProductFilter& filter, const QStringList& tableColumns);

/// From and to of the about value: false (nothing changes) for about 1 or less.
bool PowerRangeFromAbout(int about, int& from, int& to);
/// "+" (wider) and "-" (narrower): false when from or to is 0.
bool ChangePowerRange(bool wider, int about, int& from, int& to);

/// The grid title of an upper-cased field title (caption markup included); Found is false when
/// the table has none, and the title then stays.
QString GridColumnTitle(const QString& upperTitle, bool* found = nullptr);
/// The caption markup taken out: "|{<}" and "|{#}" go, letters of the symbol font become Greek.
QString PlainCaption(const QString& markup);

/// A row of the current list: the columns of its table plus its calculated fields.
struct TProductRow {
    QSqlRecord Record;
    QList<QPair<QString, QString>> Calculated;
    /// The value of a field as text, its name matched without regard to case; a calculated field
    /// stands in for the column it shows (TypDIN, Brennstoff, Typ) when the table lacks it; an
    /// unknown field gives empty text.
    QString Text(const QString& field) const;
    bool Has(const QString& field) const;
    double Number(const QString& field) const;
};

/// The six information lines of the details column; Line[5] is a web address when IsLink.
struct TInfoLines {
    QString Line[6];
    bool IsLink = false;
};
TInfoLines BuildInfoLines(int kind, QChar mode, const TProductRow& row);

/// The calculated fields of a row of a kind (TypDINCalc, BrennstoffCalc, TypCalc) from its codes.
QList<QPair<QString, QString>> CalculatedFields(TBrowseSet set, const QSqlRecord& record);

/// A picture of the table "Bilder": bytes and type (jpg, bmp, ...).
struct TProductPicture {
    bool Found = false;
    QByteArray Bytes;
    QString Type;
};
/// Looks up the picture of a row: key maker + "\" + name (extension off, it is the type); without
/// a type jpg before bmp.
TProductPicture FindProductPicture(const QSqlDatabase& db, const QString& maker, const QString& imageName);

/// A value range of the maintenance mode's editing view.
struct TFieldConstraint {
    QString Field;
    bool Integer = false;
    bool Required = false;
    double Min = 0; // 0: not set
    double Max = 0; // 0: not set
};
QList<TFieldConstraint> KindConstraints(int kind);
/// The defaults of a new row of a kind, only for columns the table has.
QList<QPair<QString, QVariant>> NewRowDefaults(int kind, const QStringList& tableColumns);
/// Empty when the value passes the field's constraint, else the message that refuses it.
QString CheckConstraint(const TFieldConstraint& constraint, const QVariant& value);

/// The makers of a kind's table, each once and sorted; empty when the table cannot be read.
QStringList KindManufacturers(const QSqlDatabase& db, int kind);
/// The rows of a product statement (BuildProductStatement), in its order; false, with no rows,
/// when it fails.
bool ReadProductRecords(const QSqlDatabase& db, const TStatement& statement, QList<QSqlRecord>& records);

/// A manufacturer row of the table "Hersteller" whose Hersteller equals the name (without regard
/// to case); an empty record when there is none.
QSqlRecord FindManufacturer(const QSqlDatabase& db, const QString& name);
/// The branches of a manufacturer in the base data's table "Niederl", in their stored order.
QList<QSqlRecord> ReadBranches(const QSqlDatabase& db, const QString& manufacturer);
/// True when the manufacturer has at least one branch.
bool HasBranches(const QSqlDatabase& db, const QString& manufacturer);
/// The folder of a manufacturer's branch pictures: resource folder + "HerstellerKessel/" + name +
/// "/"; empty for a name that could leave that folder ("/", "\", "..", control characters).
QString BranchFolder(const QString& resourceDir, const QString& manufacturer);
/// The picture file of a branch inside its folder; empty when the name would leave the folder.
QString BranchPictureFile(const QString& folder, const QString& image);

} // namespace renovation
