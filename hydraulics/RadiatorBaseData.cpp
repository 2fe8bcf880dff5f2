/*
 * Looks up radiator sizes and rated outputs in the HeizkoerperDaten table of the base data. The
 * table lookups build a statement with bound values and hand it to ReadBaseData, which logs a
 * failure and otherwise passes the rows to a callback. The size getters gather one integer column
 * through ReadIntColumn and let SelectSize pick from it by mode, so the row order fixed by
 * TableOrder affects the result. When a read fails, these getters return the current or default
 * value they were given. Depth, height and rated output of AUK radiators are constants and need no
 * table.
 */
#include "RadiatorBaseData.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "ToolsCalc.h"

#include "ADOHelper.h"
#include "KeptStatements.h"
#include "logger.h"

#include <QSqlError>
#include <QSqlQuery>

#include <utility>

using environment::lkError;
using environment::SafeVarToFloat;
using environment::SafeVarToInt;

namespace calc {

namespace {

using TParams = std::vector<std::pair<QString, QVariant>>;

// Lookups walk the radiator table in its own row order (the last matching row wins, the first
// larger size is taken), whatever index the engine would use.
const QString TableOrder = QStringLiteral(" order by rowid");

// Runs a statement on the base data (read once per statement and values, then from memory) and
// hands each row to onRow; false (logged with failureText and the statement) when the base data is
// missing or the statement fails.
template <class F> bool ReadBaseData(const QString& sql, const TParams& params, const QString& failureText, F onRow)
{
    if (!BaseDataAvailable()) {
        CalcLog(2, lkError, failureText + sql + QStringLiteral(" (keine Verbindung zu RUZorov.mdb)"));
        return false;
    }
    environment::TBoundValues values;
    values.reserve(params.size());
    // Callers name their parameters without the colon; it is added here so that the name matches
    // the placeholder in the SQL text.
    for (const auto& [name, value] : params)
        values.emplace_back(QLatin1Char(':') + name, value);
    std::shared_ptr<const environment::TRows> rows;
    try {
        rows = environment::MemoisedRows(BaseDataDatabase(), sql, values);
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, lkError, failureText + sql + QStringLiteral(" (") + QString::fromUtf8(e.what()) + QLatin1Char(')'));
        return false;
    }
    // Reached only after the whole result has been read, so onRow is never called for a failed
    // statement and the caller's accumulators keep their initial values.
    for (const environment::TRow& row : *rows)
        onRow(row);
    return true;
}

// Appends the row order to the statement, so the SQL passed in must not have an order clause of
// its own. ok separates a failed read from one that found no rows, since both return an empty
// vector.
std::vector<int> ReadIntColumn(const QString& sql, const TParams& params, const QString& failureText, bool& ok)
{
    std::vector<int> values;
    ok = ReadBaseData(sql + TableOrder, params, failureText, [&](const environment::TRow& row) { values.push_back(SafeVarToInt(row[0])); });
    return values;
}

// A preset limit of 0 sets none (presets that were never given sizes): a size is within the limits
// when it is within each limit that is set.
bool WithinLimits(int value, int min, int max)
{
    // With min 300 and max 0, a value of 200 is refused and 500 or 5000 is accepted.
    return (min <= 0 || value >= min) && (max <= 0 || value <= max);
}

// The choice among the in-range values of a lookup by its mode. takeEveryPassed: mode 1 also takes
// every in-range value it passes (so it ends on the last one when none is larger).
int SelectSize(const std::vector<int>& values, int min, int max, int current, int mode, bool takeEveryPassed)
{
    // Starting from current means that a walk that finds nothing suitable changes nothing, even if
    // current itself lies outside the limits.
    int result = current;
    bool other = false; // mode 2: a value not larger met; mode 4: a value not smaller met
    int remembered = 0;
    bool rememberedSet = false;
    for (int v : values) {
        // Out-of-range rows are skipped before the mode is looked at, so a row equal to current
        // does not count as a match when the limits exclude it.
        if (!WithinLimits(v, min, max))
            continue;
        switch (mode) {
        case 1:
            // The first larger value in row order ends the walk. For rows 300, 400, 600 and
            // current 400 the result is 600.
            if (v > current)
                return v;
            // For rows 300 and 400 with current 500 nothing is larger: the result is 400 with
            // takeEveryPassed and stays 500 without it.
            if (takeEveryPassed)
                result = v;
            break;
        case 2:
            if (v == current)
                return current;
            // Each smaller value replaces the one before, so the last smaller row wins, while only
            // the first larger value is remembered as a fallback. Rows 300, 400, 600 with current
            // 500 give 400.
            if (v < current) {
                result = v;
                other = true;
            } else if (!rememberedSet) {
                remembered = v;
                rememberedSet = true;
            }
            break;
        case 3:
            // The walk stops at the first value that is not smaller and returns the last one
            // passed. Rows 300, 400, 600 with current 600 give 400; with current 300 the first row
            // already stops it and 300 is kept.
            if (v >= current)
                return result;
            result = v;
            break;
        case 4:
            if (v == current)
                return current;
            if (v > current) {
                result = v;
                other = true;
            } else {
                remembered = v;
            }
            break;
        default:
            return current;
        }
    }
    // The preferred direction had no value, so the remembered one from the other side is used. In
    // mode 2, rows 300 and 400 with current 200 give 300. With no value in range, remembered is
    // still 0 and current stays.
    if ((mode == 2 || mode == 4) && !other && remembered > 0)
        result = remembered;
    return result;
}

// A panel type with a prefix ("PK22") is looked up by its last part.
QString PanelTypeKey(const QString& panelType)
{
    // Cuts the first two characters of anything longer than two, so "PK22" becomes "22" while "22"
    // itself is left whole.
    return panelType.length() > 2 ? panelType.mid(2) : panelType;
}

// Cast and steel radiators are the types looked up by height and depth, and their rated output is
// counted per section.
bool IsSectional(int presetType)
{
    return presetType == ptCast || presetType == ptSteel;
}

// These constants are the sole source of column names for the SQL built from filters, because a
// column name cannot be bound like a value. The return after the switch covers a value outside the
// enumeration.
QString ColumnName(THeizkoerperDatenColumn column)
{
    switch (column) {
    case THeizkoerperDatenColumn::HKArt: return QStringLiteral("HKArt");
    case THeizkoerperDatenColumn::HKHoehe: return QStringLiteral("HKHoehe");
    case THeizkoerperDatenColumn::HKTiefe: return QStringLiteral("HKTiefe");
    case THeizkoerperDatenColumn::HKLaenge: return QStringLiteral("HKLaenge");
    case THeizkoerperDatenColumn::PlattenTyp: return QStringLiteral("PlattenTyp");
    }
    return QStringLiteral("HKArt");
}

} // namespace

// Preset codes start at 1 and model types at 0, so the two numberings must not be mixed: code 3 is
// ptSteel, whereas type 3 is rtOther.
unsigned char RadiatorTypeFromPresetType(int code)
{
    switch (code) {
    case ptCast: return rtCast;
    case ptPanel: return rtPanel;
    case ptSteel: return rtSteel;
    case ptAUK: return rtAUK;
    default: return rtOther;
    }
}

// The texts are also the keys compared with the HKArt column, so changing one without the table
// makes the lookups of that type find no rows.
QString HKArtOfPresetType(int code)
{
    switch (code) {
    case ptCast: return QStringLiteral("Guss-Radiator");
    case ptPanel: return QStringLiteral("Platten-HK");
    case ptSteel: return QStringLiteral("Stahl-Radiator");
    default: return QString();
    }
}

double AukRatedOutput(const QString& size)
{
    static const std::pair<const char*, double> sizes[] = {
        {"AUK7", 650.0}, {"AUK14", 1650.0}, {"AUK21", 2000.0}, {"AUK28", 2300.0}, {"AUK35", 2900.0}};
    // The comparison is exact, including case and spaces, so "AUK14" gives 1650 while "auk14"
    // gives 0.
    for (const auto& [name, output] : sizes)
        if (size == QLatin1String(name))
            return output;
    return 0.0;
}

std::optional<TRatedOutput> ReadRatedOutput(const TRadiatorSize& size)
{
    TRatedOutput rating;
    // AUK is answered before any database access, so it yields a rating even when the base data is
    // unavailable.
    if (size.Type == rtAUK) {
        rating.Output = AukRatedOutput(size.PlattenArt);
        rating.Exponent = AukExponent;
        return rating;
    }
    const QString select = QStringLiteral("select Leistung, Exponent from HeizkoerperDaten where HKArt = :HKArt");
    QString sql;
    TParams params;
    double multiplier = 1.0;
    switch (size.Type) {
    case rtCast:
    case rtSteel:
        sql = select + QStringLiteral(" and HKHoehe = :HKHoehe and HKTiefe = :HKTiefe");
        params = {{QStringLiteral("HKArt"), HKArtOfPresetType(size.Type == rtCast ? ptCast : ptSteel)},
                  {QStringLiteral("HKHoehe"), size.Hoehe},
                  {QStringLiteral("HKTiefe"), size.Tiefe}};
        // The table's output counts for one section here, so 10 sections of 80 W give 800 W; a
        // section count of 0 gives 0 W.
        multiplier = size.Gliedanzahl;
        break;
    case rtPanel:
        sql = select + QStringLiteral(" and HKLaenge = :HKLaenge and HKHoehe = :HKHoehe and PlattenTyp = :PlattenTyp");
        params = {{QStringLiteral("HKArt"), HKArtOfPresetType(ptPanel)},
                  {QStringLiteral("HKLaenge"), size.Breite},
                  {QStringLiteral("HKHoehe"), size.Hoehe},
                  {QStringLiteral("PlattenTyp"), size.PlattenArt}};
        break;
    default:
        // Other radiators are matched by their HKArt text alone; the dimensions in size play no
        // part.
        sql = select;
        params = {{QStringLiteral("HKArt"), QStringLiteral("Anderer Typ")}};
        break;
    }
    sql += TableOrder;
    const bool ok = ReadBaseData(sql, params, QStringLiteral("Radiator.LookupRatedOutput failed, sqlStr = "),
                                 [&](const environment::TRow& row) {
                                     // Each row overwrites the one before, which makes the last
                                     // row win. Without a row, Output stays 0 and Exponent 1.3,
                                     // and this still counts as a successful read.
                                     rating.Output = SafeVarToFloat(row[0]) * multiplier;
                                     rating.Exponent = SafeVarToFloat(row[1]);
                                 });
    if (!ok)
        return std::nullopt;
    return rating;
}

// Considers only depths stored for the given height. The parameters take max before min, whereas
// SelectSize takes min first, so keep the order in mind when changing a call.
int GetTiefe(int presetType, int height, int max, int min, int current, int mode)
{
    // The fixed AUK depth is returned whatever the limits, current value and mode are.
    if (presetType == ptAUK)
        return AukTiefe;
    if (!IsSectional(presetType))
        return current;
    bool ok = false;
    const auto values = ReadIntColumn(
        QStringLiteral("select HKTiefe from HeizkoerperDaten where (HKArt = :HKArt) AND (HKHoehe = :HKHoehe)"),
        {{QStringLiteral("HKArt"), HKArtOfPresetType(presetType)}, {QStringLiteral("HKHoehe"), height}},
        QStringLiteral("Radiator.GetTiefe failed, sqlStr = "), ok);
    return ok ? SelectSize(values, min, max, current, mode, true) : current;
}

// Counterpart of GetTiefe with the roles swapped: the depth is the filter and the height is
// chosen. In mode 1 it too ends on the largest-placed row passed when none is larger.
int GetHohe(int presetType, int depth, int max, int min, int current, int mode)
{
    if (presetType == ptAUK)
        return AukHoehe;
    if (!IsSectional(presetType))
        return current;
    bool ok = false;
    const auto values = ReadIntColumn(
        QStringLiteral("select HKHoehe from HeizkoerperDaten where (HKArt = :HKArt) AND (HKTiefe = :HKTiefe)"),
        {{QStringLiteral("HKArt"), HKArtOfPresetType(presetType)}, {QStringLiteral("HKTiefe"), depth}},
        QStringLiteral("Radiator.GetHohe failed, sqlStr = "), ok);
    return ok ? SelectSize(values, min, max, current, mode, true) : current;
}

int GetHoehePlatte(int presetType, int length, const QString& panelType, int max, int min, int current, int mode)
{
    if (presetType != ptPanel)
        return current;
    bool ok = false;
    const auto values = ReadIntColumn(
        QStringLiteral("select HKHoehe from HeizkoerperDaten where (HKArt = :HKArt) AND (HKLaenge = :HKLaenge) AND "
                       "PlattenTyp = :PlattenTyp"),
        {{QStringLiteral("HKArt"), HKArtOfPresetType(presetType)},
         {QStringLiteral("HKLaenge"), length},
         {QStringLiteral("PlattenTyp"), PanelTypeKey(panelType)}},
        QStringLiteral("Radiator.GetHoehePlatte failed, sqlStr = "), ok);
    // Unlike the sectional lookups, mode 1 keeps current when no larger height exists: heights 300
    // and 600 with current 900 give 900, not 600.
    return ok ? SelectSize(values, min, max, current, mode, false) : current;
}

// Picks among the lengths stored for this height and panel type, with the same rules as
// GetHoehePlatte, including the shortened panel type key.
int GetLaenge(int presetType, int height, const QString& panelType, int max, int min, int current, int mode)
{
    if (presetType != ptPanel)
        return current;
    bool ok = false;
    const auto values = ReadIntColumn(
        QStringLiteral("select HKLaenge from HeizkoerperDaten where (HKArt = :HKArt) AND (HKHoehe = :HKHoehe) AND "
                       "PlattenTyp = :PlattenTyp"),
        {{QStringLiteral("HKArt"), HKArtOfPresetType(presetType)},
         {QStringLiteral("HKHoehe"), height},
         {QStringLiteral("PlattenTyp"), PanelTypeKey(panelType)}},
        QStringLiteral("Radiator.GetLaenge failed, sqlStr = "), ok);
    return ok ? SelectSize(values, min, max, current, mode, false) : current;
}

int GetPlattenTyp(int height, int length, int max, int min, int current, int mode)
{
    QStringList values;
    const bool ok = ReadBaseData(
        QStringLiteral("select Plattentyp from HeizkoerperDaten where (HKArt = :HKArt) AND (HKHoehe = :HKHoehe) AND "
                       "(HKLaenge = :HKLaenge)") + TableOrder,
        {{QStringLiteral("HKArt"), HKArtOfPresetType(ptPanel)},
         {QStringLiteral("HKHoehe"), height},
         {QStringLiteral("HKLaenge"), length}},
        QStringLiteral("Radiator.GetPlattenTyp failed, sqlStr = "),
        [&](const environment::TRow& row) { values << row[0].toString().trimmed(); });
    if (!ok)
        return current;
    // Panel types are compared as text, as they are stored.
    const QString maxText = QString::number(max), minText = QString::number(min), currentText = QString::number(current);
    // The choice is made on text and turned back into a number at the end. With rows 11, 22, 33
    // and current 21, mode 1 gives 22.
    QString result = currentText;
    for (const QString& v : values) {
        // A limit of 0 sets none.
        const bool inRange = (min <= 0 || v.compare(minText) >= 0) && (max <= 0 || v.compare(maxText) <= 0);
        if (mode == 1) {
            if (inRange && v.compare(currentText) > 0) {
                result = v;
                break;
            }
        } else if (mode == 2) {
            if (!inRange)
                continue;
            // Takes each value in range until one is not smaller than current, so an equal type is
            // preferred if the rows rise. Rows 11, 21, 22 with current 21 stop at 21; rows 11 and
            // 22 go on to 22.
            result = v;
            if (v.compare(currentText) >= 0)
                break;
        } else if (mode == 3) {
            if (v.compare(currentText) >= 0)
                break;
            result = v;
        }
    }
    // A stored type that is not a plain integer, such as one with letters, cannot be returned as
    // int, so current is kept.
    bool isNumber = false;
    const int number = result.toInt(&isNumber);
    return isNumber ? number : current;
}

bool IsHoeheExist(int presetType, int height)
{
    // Types without an HKArt text, AUK among them, have no rows to search for and are answered
    // without a query.
    if (presetType == ptOther || HKArtOfPresetType(presetType).isEmpty())
        return false;
    bool found = false;
    // The result of the read is not needed: after a failure found is still false, so false means
    // either no such row or no readable data.
    ReadBaseData(QStringLiteral("select * from HeizkoerperDaten where (HKArt = :HKArt) AND (HKHoehe = :HKHoehe)"),
                 {{QStringLiteral("HKArt"), HKArtOfPresetType(presetType)}, {QStringLiteral("HKHoehe"), height}},
                 QStringLiteral("Radiator.IsHoeheExist failed, sqlStr = "), [&](const environment::TRow&) { found = true; });
    return found;
}

bool IsTiefeExist(int presetType, int height, bool withHeight, int depth)
{
    if (!IsSectional(presetType))
        return false;
    QString sql = QStringLiteral("select * from HeizkoerperDaten where (HKArt = :HKArt) AND (HKTiefe = :HKTiefe)");
    TParams params = {{QStringLiteral("HKArt"), HKArtOfPresetType(presetType)}, {QStringLiteral("HKTiefe"), depth}};
    // Without withHeight, a row of any height with this depth is enough and the height argument is
    // ignored.
    if (withHeight) {
        sql += QStringLiteral(" AND (HKHoehe = :HKHoehe)");
        params.push_back({QStringLiteral("HKHoehe"), height});
    }
    bool found = false;
    ReadBaseData(sql, params, QStringLiteral("Radiator.IsTiefeExist failed, sqlStr = "),
                 [&](const environment::TRow&) { found = true; });
    return found;
}

int GetHoehefromTiefe(int presetType, int depth, int def)
{
    if (!IsSectional(presetType))
        return def;
    bool ok = false;
    const auto values = ReadIntColumn(
        QStringLiteral("select HKHoehe from HeizkoerperDaten where (HKArt = :HKArt) AND (HKTiefe = :HKTiefe)"),
        {{QStringLiteral("HKArt"), HKArtOfPresetType(presetType)}, {QStringLiteral("HKTiefe"), depth}},
        QStringLiteral("Radiator.GetHoehefromTiefe failed, sqlStr = "), ok);
    // The emptiness check must come before front(), which is undefined on an empty vector; a depth
    // without rows therefore gives def.
    return ok && !values.empty() ? values.front() : def;
}

int GetTiefefromHoehe(int presetType, int height, int def)
{
    if (!IsSectional(presetType))
        return def;
    bool ok = false;
    const auto values = ReadIntColumn(
        QStringLiteral("select HKTiefe from HeizkoerperDaten where (HKArt = :HKArt) AND (HKHoehe = :HKHoehe)"),
        {{QStringLiteral("HKArt"), HKArtOfPresetType(presetType)}, {QStringLiteral("HKHoehe"), height}},
        QStringLiteral("Radiator.GetTiefefromHoehe failed, sqlStr = "), ok);
    // As in GetHoehefromTiefe, the first row in table order decides, not the smallest depth.
    return ok && !values.empty() ? values.front() : def;
}

namespace {

// Column names come from the fixed set above; every filter value is bound.
std::optional<QStringList> ReadDistinctValues(THeizkoerperDatenColumn column,
                                              const std::vector<THeizkoerperDatenFilter>& filters,
                                              const QString& order, const QString& failureText)
{
    QString sql = QStringLiteral("select ") + ColumnName(column) + QStringLiteral(" from HeizkoerperDaten");
    TParams params;
    for (size_t i = 0; i < filters.size(); ++i) {
        // Placeholders are numbered rather than named after the column, so two filters on one
        // column keep separate values. Filters on HKArt and HKHoehe produce "where HKArt = :f0 and
        // HKHoehe = :f1".
        const QString name = QStringLiteral("f%1").arg(i);
        sql += (i == 0 ? QStringLiteral(" where ") : QStringLiteral(" and ")) + ColumnName(filters[i].Column) +
               QStringLiteral(" = :") + name;
        params.push_back({name, filters[i].Value});
    }
    sql += order;
    QStringList values;
    const bool ok = ReadBaseData(sql, params, failureText, [&](const environment::TRow& row) {
        const QString v = row[0].toString();
        // Duplicates are dropped while reading, so each value keeps the position of its first row
        // in the order asked for.
        if (!values.contains(v))
            values << v;
    });
    // nullopt marks a failed read, while an empty list means that no row matched the filters.
    if (!ok)
        return std::nullopt;
    return values;
}

} // namespace

QStringList DistinctColumnValues(THeizkoerperDatenColumn column, const std::vector<THeizkoerperDatenFilter>& filters)
{
    // Failure and no match both end up as an empty list here; a caller that must tell them apart
    // needs SortedDistinctColumnValues.
    return ReadDistinctValues(column, filters, TableOrder, QStringLiteral("Radiator.DistinctColumnValues failed, sqlStr = "))
        .value_or(QStringList());
}

std::optional<QStringList> SortedDistinctColumnValues(THeizkoerperDatenColumn column,
                                                      const std::vector<THeizkoerperDatenFilter>& filters,
                                                      const QString& failureText)
{
    // The database sorts before the values become text, so a numeric 900 comes before 1000, which
    // text order would reverse. The rowid settles the order of rows with equal values.
    return ReadDistinctValues(column, filters, QStringLiteral(" order by ") + ColumnName(column) + QStringLiteral(", rowid"),
                              failureText);
}

} // namespace calc
