/*
 * Turns a product kind and the user's filters into an SQL statement, and turns the rows read back
 * into texts for the browser. The kind number ties it together: KindRow maps it to table, caption,
 * image and field set, and the later switches use the same numbers. BuildProductStatement collects
 * lines and bound values, ReadProductRecords runs them, CalculatedFields adds texts for code
 * columns, and TProductRow looks in both places for BuildInfoLines. For maintenance,
 * NewRowDefaults seeds a new row, and KindConstraints with CheckConstraint test the values before
 * they are written. No state is kept between calls; connections come from the caller.
 */
#include "HerstKatalogQuery.h"

#include "ADOHelper.h"
#include "CodeMappings.h"
#include "ToolsQN.h"
#include "frmMeldungI18N.h"

#include <QFileInfo>
#include <QLocale>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

namespace renovation {

namespace {

using environment::GetText;

// A caption part: a text number or a literal.
using TPart = std::variant<int, const char*>;

// Caption is an initializer_list, which only refers to its elements. The tables in KindRow are
// static, so the arrays behind the captions live as long as the rows do.
struct TKindRow {
    const char* Table;
    std::initializer_list<TPart> Caption;
    int Image;
    TBrowseSet Set;
};

// The position in the table is the kind number, so 1 is Kessel and 7 is SolarKollektor. Moving or
// inserting a row would break the switches and comparisons on these numbers further down. A kind
// outside the range gets the fallback row, which is why KindImage and KindBrowseSet need no check
// of their own.
const TKindRow& KindRow(int kind)
{
    static const TKindRow rows[KindCount] = {
        {"Hersteller", {813, "- ", 3285}, 0, TBrowseSet::Rest},
        {"Kessel", {3280}, 1, TBrowseSet::Kessel},
        {"WaermepumpeAW", {3281, " ", 3282, "/", 3283}, 2, TBrowseSet::Rest},
        {"WaermepumpeLW", {3281, " ", 3286, "/", 3283}, 2, TBrowseSet::Rest},
        {"WaermepumpeSW", {3281, " ", 3284, "/", 3283}, 2, TBrowseSet::Rest},
        {"WaermepumpeTW", {3287, "- ", 3281}, 2, TBrowseSet::WaermePumpeTW},
        {"WaermepumpeWW", {3281, " ", 3283, "/", 3283}, 2, TBrowseSet::Rest},
        {"SolarKollektor", {3288}, 3, TBrowseSet::SolarKollektor},
        {"SpeicherIndirekt", {3289}, 4, TBrowseSet::Rest},
        {"SpeicherElektro", {3290}, 4, TBrowseSet::SpeicherElektro},
        {"SpeicherDirektGas", {3291}, 4, TBrowseSet::Rest},
        {"SpeicherBivSol", {3292}, 4, TBrowseSet::Rest},
        {"Biomasse", {5498}, 1, TBrowseSet::Biomasse},
    };
    static const TKindRow none{"Hersteller", {}, 0, TBrowseSet::Rest};
    return kind >= 0 && kind < KindCount ? rows[kind] : none;
}

// Numbers go through GetText and literals are added as they are, so {3287, "- ", 3281} gives text
// 3287, a hyphen with a space, and text 3281.
QString JoinParts(std::initializer_list<TPart> parts)
{
    QString s;
    for (const TPart& part : parts)
        s += std::holds_alternative<int>(part) ? GetText(std::get<int>(part))
                                               : QString::fromUtf8(std::get<const char*>(part));
    return s;
}

// A number as the user reads it; other values as they are stored.
QString ValueText(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    // Fifteen significant digits keep a stored 0.1 from showing binary rounding noise, and the
    // default locale sets the decimal sign.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QLocale().toString(value.toDouble(), 'g', 15);
    return value.toString();
}

bool HasColumn(const QStringList& columns, const QString& name)
{
    return columns.contains(name, Qt::CaseInsensitive);
}

} // namespace

// NoKind falls back to the manufacturers' table, while another number outside the range gives an
// empty name. The result goes straight into SQL text, so callers need a valid kind to get a
// statement that runs.
QString KindTable(int kind)
{
    if (kind == NoKind)
        return QStringLiteral("Hersteller");
    return kind >= 0 && kind < KindCount ? QString::fromLatin1(KindRow(kind).Table) : QString();
}

QString KindCaption(int kind)
{
    return kind >= 0 && kind < KindCount ? JoinParts(KindRow(kind).Caption) : QString();
}

int KindImage(int kind)
{
    return KindRow(kind).Image;
}

TBrowseSet KindBrowseSet(int kind)
{
    return KindRow(kind).Set;
}

// CalculatedFields makes the values for the names ending in Calc, so a new Calc name here needs an
// entry there, and one in CalcFieldCodeColumn if the list is to be sorted by it. Rest has no fixed
// list and gives an empty one.
QStringList PersistentFields(TBrowseSet set)
{
    switch (set) {
    case TBrowseSet::Kessel:
        return {"IDNR", "Hersteller", "Bezeichnung", "NrTypDIN", "TypDINCalc", "NrBrennstoff", "BrennstoffCalc", "Qn",
                "QB70", "Eta100", "Eta30", "PHE100", "PHE30", "Speicher_V", "Speicher_qB", "Kosten", "Image", "Alt"};
    case TBrowseSet::Biomasse:
        return {"IDNR", "Hersteller", "Bezeichnung", "NrBrennstoff", "BrennstoffCalc", "NrTyp", "Qn", "Typ", "Image", "Alt"};
    case TBrowseSet::SolarKollektor:
        return {"IDNR", "Hersteller", "Bezeichnung", "NrTyp", "TypCalc", "Ac", "Eta0", "K1", "K2", "IAM50", "C", "Image", "Alt"};
    case TBrowseSet::SpeicherElektro:
        return {"IDNR", "Hersteller", "Bezeichnung", "NrTyp", "TypCalc", "V", "QBS", "Image", "Alt"};
    case TBrowseSet::WaermePumpeTW:
        return {"IDNR", "Hersteller", "Bezeichnung", "NrTyp", "TypCalc", "ThetaTWPM", "EpsN", "Image", "Alt"};
    case TBrowseSet::Rest:
        break;
    }
    return {};
}

// Names the stored code column behind a calculated text. BuildProductStatement needs it because
// ORDER BY can only use a column the table has. Sorting by BrennstoffCalc therefore sorts by
// NrBrennstoff, in code order and not alphabetically. Other fields give an empty string.
QString CalcFieldCodeColumn(const QString& field)
{
    if (field.compare(QLatin1String("TypDINCalc"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("NrTypDIN");
    if (field.compare(QLatin1String("BrennstoffCalc"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("NrBrennstoff");
    if (field.compare(QLatin1String("TypCalc"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("NrTyp");
    return {};
}

// Accepts codes 0 to 19, one for each entry of the array, and throws EFuelConvertError for others
// instead of reading past its end.
QString TBrennstofftoStr(int code)
{
    static const int numbers[20] = {3334, 3335, 3336, 3337, 3338, 3350, 3339, 3340, 3296, 3298,
                                    3297, 3341, 3343, 3342, 3344, 3345, 3346, 3347, 3348, 3349};
    if (code < 0 || code > 19)
        throw EFuelConvertError("Error in FrmherstKatalog.TBrennstofftoStr");
    return GetText(numbers[code]);
}

// The entry order is a contract with BuildFuelCondition, which turns a list position back into
// fuel codes. Mode "D" holds codes 0 to 10, "I" three fuel groups, and any other mode codes 1 to
// 7. No leading "all" entry is included; CalculatedFields puts one in front itself.
QStringList FuelListTexts(QChar mode)
{
    QStringList texts;
    if (mode == QLatin1Char('D')) {
        for (int code = 0; code <= 10; ++code)
            texts << TBrennstofftoStr(code);
    } else if (mode == QLatin1Char('I')) {
        texts << QStringLiteral("Gas") << QStringLiteral("Heizöl") << QStringLiteral("Holz");
    } else {
        for (int code = 1; code <= 7; ++code)
            texts << calc::GetFuelText(code);
    }
    return texts;
}

// Collects texts from code First upwards until one comes back empty; 100 is the upper limit in
// case none does. The "all" entry at position 0 shifts the rest: with First = 1 the position
// equals the code, with First = 0 code c stands at position c + 1.
QStringList TypeListTexts(QString (*text)(int), int first)
{
    QStringList texts{GetText(2524)};
    for (int code = first; code <= 100; ++code) {
        const QString t = text(code);
        if (t.isEmpty())
            break;
        texts << t;
    }
    return texts;
}

// The line breaks also separate the SQL words, since a line such as WHERE carries no spaces of its
// own.
QString TStatement::Text() const
{
    return Lines.join(QStringLiteral("\r\n")).trimmed();
}

// Extra spaces leave no empty words: "  abc  20 " gives "ABC" and "20". A blank text gives an
// empty list and so no search condition.
QStringList SearchWords(const QString& text)
{
    return text.toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Expects a position from 1 up, as the caller treats 0 as no filter. In mode "I" codes are grouped
// without a bound value, and code 3 counts for both position 1 and position 2. Otherwise exactly
// one value is appended for the single placeholder, so position 4 binds 3 in mode "D" and 4 in
// mode "A".
QString BuildFuelCondition(QChar mode, int position, QVariantList& binds)
{
    if (mode == QLatin1Char('I')) {
        switch (position) {
        case 1: return QStringLiteral("((NRBRENNSTOFF = 1) OR (NRBRENNSTOFF = 3))");
        case 2: return QStringLiteral("((NRBRENNSTOFF = 2) OR (NRBRENNSTOFF = 3))");
        case 3: return QStringLiteral("(NRBRENNSTOFF > 3)");
        default: return QStringLiteral("(NRBRENNSTOFF > 0)");
        }
    }
    // In mode "D" the list starts at fuel code 0, so position p stands for code p - 1.
    binds << (mode == QLatin1Char('D') ? position - 1 : position);
    return QStringLiteral("( NRBRENNSTOFF = ? )");
}

// Each condition is a line followed by AND, and its values are bound at the same moment, because
// placeholders are filled by position. A new condition must keep both in step. With maker "X" and
// PowerFrom 10 on a table with Qn, the lines are SELECT, WHERE, (Hersteller = ?), AND, ( QN >= ? )
// and ORDER BY, with the values "X" and 10.
TStatement BuildProductStatement(const TProductFilter& filter, const QStringList& tableColumns)
{
    const int kind = filter.Kind;
    const QString description = kind >= 1 && kind <= 12 ? QStringLiteral("BEZEICHNUNG") : QStringLiteral("NAME");
    const QString maker = QStringLiteral("HERSTELLER");
    TStatement st;
    QStringList& l = st.Lines;
    const QString andLine = QStringLiteral("AND");
    l << QStringLiteral("SELECT * FROM ") + KindTable(kind) << QStringLiteral("WHERE");
    if (!filter.Manufacturer.isEmpty()) {
        // The name as the list shows it, compared exactly: the list's entries come from the table.
        l << QStringLiteral("(Hersteller = ?)") << andLine;
        st.Binds << filter.Manufacturer;
    }
    // Position 0 means all types. The codes start at 0, so position 1 stands for code 0.
    if (kind == 1 && filter.DinTypePosition > 0) {
        l << QStringLiteral("( NRTYPDIN = ? )") << andLine;
        st.Binds << filter.DinTypePosition - 1;
    }
    if (kind == 1 && filter.FuelPosition > 0)
        l << BuildFuelCondition(filter.Mode, filter.FuelPosition, st.Binds) << andLine;
    // The power range filters every list whose table has a power, exactly those that show its row.
    if (HasColumn(tableColumns, QStringLiteral("Qn"))) {
        // A bound of 0 means no limit on that side, so either one can be used alone.
        if (filter.PowerFrom >= 1) {
            l << QStringLiteral("( QN >= ? )") << andLine;
            st.Binds << filter.PowerFrom;
        }
        if (filter.PowerTo > 0) {
            l << QStringLiteral("( QN <= ? )") << andLine;
            st.Binds << filter.PowerTo;
        }
    }
    // Only these three kinds filter by type. Here the position is the code itself, unlike the DIN
    // type above.
    if ((kind == 5 || kind == 9 || kind == 7) && filter.TypePosition > 0) {
        l << QStringLiteral("( NRTYP = ? )") << andLine;
        st.Binds << filter.TypePosition;
    }
    // Every word must match, either anywhere in the description or at the start of the maker's
    // name. "abc 20" gives two groups joined by AND, with the values "%ABC%", "ABC%", "%20%" and
    // "20%".
    for (const QString& word : SearchWords(filter.Search)) {
        l << QStringLiteral("((") + description + QStringLiteral(" LIKE ?)") << QStringLiteral("OR")
          << QStringLiteral(" (") + maker + QStringLiteral(" LIKE ?))") << andLine;
        st.Binds << QStringLiteral("%") + word + QStringLiteral("%") << word + QStringLiteral("%");
    }
    // The last condition leaves an AND behind. Without any condition WHERE is the last line and
    // has to go too, or the statement would not parse.
    if (l.last() == andLine)
        l.removeLast();
    if (l.last() == QLatin1String("WHERE"))
        l.removeLast();
    QString order;
    if (!filter.OrderColumn.isEmpty()) {
        QString column = filter.OrderColumn;
        if (const QString code = CalcFieldCodeColumn(column); !code.isEmpty())
            column = code;
        // The column is taken from the table's own list and quoted in its spelling. A name the
        // table lacks leaves the order empty, and the default by maker and IDNR applies.
        for (const QString& c : tableColumns)
            if (c.compare(column, Qt::CaseInsensitive) == 0)
                order = QStringLiteral("ORDER BY ") + environment::QuoteIdentifier(c);
    }
    l << (order.isEmpty() ? QStringLiteral("ORDER BY Hersteller, IDNR") : order);
    return st;
}

// Goes 10 percent down and 50 percent up, but at least 3 each way. About 100 gives 90 to 150;
// about 20 gives 17 to 30, since 10 percent would be only 2; about 2 gives 0 to 5. For 1 or less
// it answers false and leaves both bounds untouched.
bool PowerRangeFromAbout(int about, int& from, int& to)
{
    if (about <= 1)
        return false;
    const double lower = std::max(0.1 * about, 3.0);
    const double upper = std::max(0.5 * about, 3.0);
    // The bounds take no negative values.
    from = std::max(0, static_cast<int>(std::nearbyint(about - lower)));
    to = static_cast<int>(std::nearbyint(about + upper));
    return true;
}

// Moves each bound by 10 percent and needs both to be set. From 90 to 110 about 100, wider gives
// 81 to 121.
bool ChangePowerRange(bool wider, int about, int& from, int& to)
{
    if (from <= 0 || to <= 0)
        return false;
    from = static_cast<int>(std::nearbyint(from * (wider ? 0.9 : 1.1)));
    to = static_cast<int>(std::nearbyint(to * (wider ? 1.1 : 0.9)));
    // Narrowing must not push the wanted power out of the range. From 90 to 110 about 100, both
    // bounds become 99, and the upper one is then raised to 100.
    if (about > 0) {
        to = std::max(to, about);
        from = std::min(from, about);
    }
    // Without a wanted power, narrowing could let the bounds cross; this keeps from at or below
    // to.
    from = std::min(from, to);
    return true;
}

// The title is Before, the numbered text and After in a row, where number 0 stands for no text.
// Keys are compared exactly, so the name must come in upper case. An unknown name is returned
// unchanged with found set to false; found may be null. The result can hold font markup, which
// PlainCaption removes.
QString GridColumnTitle(const QString& upperTitle, bool* found)
{
    struct TTitle {
        const char* Key;
        const char* Before;
        int Text;
        const char* After;
    };
    static const TTitle titles[] = {
        {"QN", "Q|{<}", 1511, ""}, {"BEZEICHNUNG", "", 328, ""}, {"HERSTELLER", "", 813, ""},
        {"NAME", "", 3357, ""}, {"STRASSE", "", 57, ""}, {"PLZ", "", 289, ""}, {"TELEFON", "", 59, ""},
        {"EMAIL", "", 62, ""}, {"INTERNET", "", 3354, ""}, {"FAX", "", 40, ""}, {"ORT", "", 55, ""},
        {"BRENNSTOFF", "", 3353, ""}, {"ALT", "", 3356, ""}, {"TYPDIN", "", 3352, ""}, {"TYP", "", 107, ""},
        {"LEISTUNGSGEREGELT", "", 3359, ""}, {"AC", "", 946, " A|{<}c"}, {"QB70", "q|{<}B,70", 0, ""},
        {"ETA30", "|{#}h|{<}30", 0, ""}, {"ETA0", "|{#}h|{<}0", 0, ""}, {"ETA100", "|{#}h|{<}100", 0, ""},
        {"ETWG", "e|{<}TW,g", 0, ""}, {"PHE30", "P|{<}HE,30", 0, ""}, {"PHE100", "P|{<}HE,100", 0, ""},
        {"SPEICHER_V", "V|{<}", 3355, ""}, {"V", "V|{<}", 3355, ""}, {"SPEICHER_QB", "Q|{<}B,", 3355, ""},
        {"QBS", "Q|{<}B,", 3355, ""}, {"DELTATHETA", "|{#}DJ|{<}", 3358, ""},
        {"THETATWPM", "|{#}J|{<}TW,", 3358, ""}, {"EPSN", "|{#}e|{<}n", 0, ""},
        {"EPSA20W40", "|{#}e|{<}A20/W40", 0, ""}, {"EPSL_7W35", "|{#}e|{<}L-7/W35", 0, ""},
        {"EPSL2W35", "|{#}e|{<}L2/W35", 0, ""}, {"EPSL10W35", "|{#}e|{<}L10/W35", 0, ""},
        {"EPSB0W35", "|{#}e|{<}B0/W35", 0, ""}, {"EPSW10W35", "|{#}e|{<}W10/W35", 0, ""},
        {"QWP04", "q|{<}WP,04", 0, ""}, {"PSOLEPUMPE", "P|{<}", 3360, ""}, {"PWASSERPUMPE", "P|{<}", 3361, ""},
        {"K1", "k|{<}1", 0, ""}, {"K2", "k|{<}2", 0, ""}, {"IAM50", "IAM 50°", 0, ""},
        {"VAUX", "", 1459, "|{<}Aux"}, {"VSOL", "", 1459, "|{<}Sol"},
    };
    for (const TTitle& t : titles)
        if (upperTitle == QLatin1String(t.Key)) {
            if (found)
                *found = true;
            return QString::fromUtf8(t.Before) + (t.Text ? GetText(t.Text) : QString()) + QString::fromUtf8(t.After);
        }
    if (found)
        *found = false;
    return upperTitle;
}

// Drops the four-character font marks and replaces symbol-font letters with Unicode ones.
// "|{#}h|{<}30" becomes a Greek eta followed by 30: the first mark switches the symbol font on, h
// is translated, and the second mark switches it off so that 30 stays as it is.
QString PlainCaption(const QString& markup)
{
    // Letters of the symbol font in these captions: h eta, e epsilon, J theta, D Delta.
    QString out;
    bool symbol = false;
    for (qsizetype i = 0; i < markup.size(); ++i) {
        if (markup.mid(i, 4) == QLatin1String("|{#}")) {
            symbol = true;
            // Three here and one from the loop skip the four characters of the mark.
            i += 3;
            continue;
        }
        if (markup.mid(i, 4) == QLatin1String("|{<}") || markup.mid(i, 4) == QLatin1String("|{>}")) {
            symbol = false;
            i += 3;
            continue;
        }
        QChar c = markup[i];
        if (symbol) {
            switch (c.unicode()) {
            case 'h': c = QChar(0x03B7); break;
            case 'e': c = QChar(0x03B5); break;
            case 'J': c = QChar(0x03D1); break;
            case 'D': c = QChar(0x0394); break;
            default: break;
            }
        }
        out += c;
    }
    return out;
}

// The table's own column wins, even when it is null and gives empty text. Only a missing column is
// looked up among the calculated texts, with or without the Calc ending, so "Brennstoff" finds
// BrennstoffCalc. QSqlRecord ignores case in names, so "QN" and "Qn" are the same field.
QString TProductRow::Text(const QString& field) const
{
    const int i = Record.indexOf(field);
    if (i >= 0)
        return ValueText(Record.value(i));
    for (const auto& [name, text] : Calculated)
        if (name.compare(field, Qt::CaseInsensitive) == 0 ||
            name.compare(field + QStringLiteral("Calc"), Qt::CaseInsensitive) == 0)
            return text;
    return {};
}

// Follows the same lookup as Text and must stay in step with it. It tells whether the field
// exists, not whether it holds a value.
bool TProductRow::Has(const QString& field) const
{
    if (Record.indexOf(field) >= 0)
        return true;
    for (const auto& c : Calculated)
        if (c.first.compare(field, Qt::CaseInsensitive) == 0 ||
            c.first.compare(field + QStringLiteral("Calc"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Reads the record only, never the calculated texts; a missing column counts as 0.
double TProductRow::Number(const QString& field) const
{
    const int i = Record.indexOf(field);
    return i < 0 ? 0.0 : environment::SafeVarToFloat(Record.value(i));
}

QList<QPair<QString, QString>> CalculatedFields(TBrowseSet set, const QSqlRecord& record)
{
    // A missing column gives -1, which fromList turns into empty text.
    const auto code = [&record](const char* column) {
        const int i = record.indexOf(QLatin1String(column));
        return i < 0 ? -1 : environment::SafeVarToInt(record.value(i));
    };
    // A code outside its list gives empty text; code 0 of a list shows its "all" entry.
    const auto fromList = [](const QStringList& list, int position) {
        return position >= 0 && position < list.size() ? list[position] : QString();
    };
    QList<QPair<QString, QString>> fields;
    switch (set) {
    case TBrowseSet::Kessel:
        fields << qMakePair(QStringLiteral("TypDINCalc"), calc::GetBoilerDinTypeText(code("NrTypDIN")));
        // Boilers need the fuel text as well, so they run on into the Biomasse case.
        [[fallthrough]];
    case TBrowseSet::Biomasse:
        // Uses the "A" list whatever the browser's mode, because with the "all" entry in front its
        // positions equal the stored codes: code 1 finds the first fuel.
        fields << qMakePair(QStringLiteral("BrennstoffCalc"),
                            fromList(QStringList{GetText(2524)} + FuelListTexts(QLatin1Char('A')), code("NrBrennstoff")));
        break;
    case TBrowseSet::SolarKollektor:
        fields << qMakePair(QStringLiteral("TypCalc"), fromList(TypeListTexts(calc::GetCollectorTypeText, 1), code("NrTyp")));
        break;
    case TBrowseSet::SpeicherElektro:
        fields << qMakePair(QStringLiteral("TypCalc"),
                            fromList(TypeListTexts(calc::GetElectricStorageTypeText, 1), code("NrTyp")));
        break;
    case TBrowseSet::WaermePumpeTW:
        fields << qMakePair(QStringLiteral("TypCalc"),
                            fromList(TypeListTexts(calc::GetHotWaterHeatPumpTypeText, 1), code("NrTyp")));
        break;
    case TBrowseSet::Rest:
        break;
    }
    return fields;
}

TInfoLines BuildInfoLines(int kind, QChar mode, const TProductRow& row)
{
    TInfoLines info;
    QString* line = info.Line;
    line[0] = row.Text(QStringLiteral("Hersteller"));
    if (kind != NoKind)
        line[1] = row.Has(QStringLiteral("Bezeichnung")) ? row.Text(QStringLiteral("Bezeichnung")) : QString();
    // Shared by the four heating heat pumps, which differ in the heat source text and in the
    // column with the efficiency figure. Power and figure appear together or not at all.
    const auto heatPump = [&](int source, const char* eps) {
        line[2] = GetText(source) + QStringLiteral("/") + GetText(3283) + QStringLiteral("-") + GetText(3281);
        if (row.Has(QStringLiteral("Qn")) && row.Has(QLatin1String(eps)))
            line[3] = row.Text(QStringLiteral("Qn")) + QStringLiteral(" kW - ") + GetText(3323) + QStringLiteral(" ") +
                      row.Text(QLatin1String(eps));
    };
    switch (kind) {
    case 0:
        line[1] = row.Text(QStringLiteral("Name"));
        line[2] = row.Text(QStringLiteral("Strasse"));
        line[3] = row.Text(QStringLiteral("PLZ")) + QStringLiteral(" ") + row.Text(QStringLiteral("Ort"));
        line[4] = row.Text(QStringLiteral("Telefon"));
        line[5] = row.Text(QStringLiteral("Internet"));
        info.IsLink = true;
        break;
    case 1:
        line[2] = row.Text(mode == QLatin1Char('I') ? QStringLiteral("TypIWU") : QStringLiteral("TypDIN"));
        line[3] = row.Text(QStringLiteral("Brennstoff"));
        line[4] = row.Text(QStringLiteral("QN")) + QStringLiteral(" kW");
        if (row.Number(QStringLiteral("Speicher_V")) > 0)
            line[5] = GetText(3320) + QStringLiteral(": ") +
                      (row.Number(QStringLiteral("Speicher_qB")) > 0
                           ? environment::FormatText(GetText(3321), row.Text(QStringLiteral("Speicher_V")), {}, {})
                           : GetText(3322));
        break;
    case 2: heatPump(3282, "EpsA20W40"); break;
    case 3: heatPump(3286, "EpsL2W35"); break;
    case 4: heatPump(3284, "EpsB0W35"); break;
    case 6: heatPump(3283, "EpsW10W35"); break;
    case 5:
        line[2] = row.Text(QStringLiteral("Typ"));
        line[3] = GetText(3323) + QStringLiteral(" ") + row.Text(QStringLiteral("EpsN"));
        break;
    case 7:
        line[3] = row.Text(QStringLiteral("Typ"));
        line[4] = row.Text(QStringLiteral("AC")) + QStringLiteral(" m² ") + GetText(3324);
        break;
    case 8:
        line[3] = row.Text(QStringLiteral("V")) + QStringLiteral(" ") + GetText(3325);
        break;
    case 11: {
        line[3] = row.Text(QStringLiteral("Vsol")) + QStringLiteral(" L ") + GetText(3326);
        line[4] = row.Text(QStringLiteral("Vaux")) + QStringLiteral(" L ") + GetText(3327);
        // Adds the two volumes as whole numbers, a missing column counting as 0, so 200 and 100
        // give "300 L".
        const auto whole = [&row](const char* f) {
            const int i = row.Record.indexOf(QLatin1String(f));
            return i < 0 ? 0 : environment::SafeVarToInt(row.Record.value(i));
        };
        line[5] = QString::number(whole("Vsol") + whole("Vaux")) + QStringLiteral(" L  ") + GetText(1460);
        break;
    }
    case 12:
        line[3] = row.Text(QStringLiteral("Brennstoff"));
        line[4] = row.Text(QStringLiteral("QN")) + QStringLiteral(" kW");
        break;
    default:
        break;
    }
    return info;
}

// Pictures are stored under maker, backslash and name without extension, with the type in its own
// column. Maker "Abc" and "k20.jpg" look for "Abc\k20" with type jpg. Without an extension jpg is
// tried first, then bmp. An empty name, a failed query or no match leaves Found as TProductPicture
// sets it.
TProductPicture FindProductPicture(const QSqlDatabase& db, const QString& maker, const QString& imageName)
{
    TProductPicture picture;
    const QString name = imageName.trimmed();
    if (name.isEmpty())
        return picture;
    QString key = maker + QStringLiteral("\\") + name;
    QString type;
    const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
    // The dot must come after the last backslash, or a maker such as "Abc Co." would have its own
    // dot taken for the start of an extension.
    if (dot > key.lastIndexOf(QLatin1Char('\\'))) {
        type = key.mid(dot + 1);
        key.truncate(dot);
    }
    const QStringList types = type.isEmpty() ? QStringList{QStringLiteral("jpg"), QStringLiteral("bmp")} : QStringList{type};
    for (const QString& t : types) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT BildTyp, Bild FROM Bilder WHERE BildName = ? AND BildTyp = ? COLLATE NOCASE"));
        q.addBindValue(key);
        q.addBindValue(t);
        if (q.exec() && q.next()) {
            picture.Found = true;
            picture.Type = q.value(0).toString();
            picture.Bytes = q.value(1).toByteArray();
            return picture;
        }
    }
    return picture;
}

// Kinds with alike tables share one list, which may name fields a particular table lacks; WriteRow
// passes over those. Kind 0 has no constraints.
QList<TFieldConstraint> KindConstraints(int kind)
{
    // Field, integer, required, minimum, maximum; a bound of 0 is not set.
    QList<TFieldConstraint> c;
    const auto add = [&c](const char* field, bool integer, bool required, double min, double max) {
        c << TFieldConstraint{QString::fromLatin1(field), integer, required, min, max};
    };
    switch (kind) {
    case 1:
        add("NrTypDIN", true, true, 0, 0);
        add("NrBrennstoff", true, true, 0, 0);
        add("QN", false, true, 1, 5000);
        add("QB70", false, true, 0.1, 10);
        add("Eta100", false, true, 50, 110);
        add("Eta30", false, false, 50, 110);
        add("PHE100", false, false, 0, 10000);
        add("PHE30", false, false, 0, 10000);
        break;
    case 2:
    case 3:
    case 4:
    case 6:
        add("DeltaTheta", false, true, 3, 15);
        add("QN", false, true, 0.5, 200);
        for (const char* eps : {"EpsA20W40", "EpsL_7W35", "EpsL2W35", "EpsL10W35", "EpsB0W35", "EpsW10W35"})
            add(eps, false, true, 1, 6);
        add("QWP04", false, true, 5, 15);
        add("PSolepumpe", false, true, 0, 5000);
        add("PWasserpumpe", false, true, 0, 8000);
        add("Leistungsgeregelt", true, true, 0, 0);
        break;
    case 5:
        add("NrTyp", true, true, 0, 0);
        add("ThetaTWPM", true, true, 40, 70);
        add("EpsN", false, true, 1, 6);
        break;
    case 7:
        add("NrTyp", true, true, 0, 0);
        add("ETA0", false, true, 0.5, 1);
        add("K1", false, true, 0.5, 5);
        add("K2", false, true, 0.00005, 0.05);
        add("IAM50", false, true, 0.8, 1.5);
        add("C", false, true, 0.5, 50);
        add("AC", false, true, 0.5, 20);
        break;
    case 8:
    case 9:
    case 10:
        add("NrTyp", true, true, 0, 0);
        add("V", false, true, 20, 10000);
        add("QBS", false, true, 0.2, 20);
        add("ETWg", false, true, 1, 2);
        break;
    case 11:
        add("Vsol", false, true, 20, 10000);
        add("Vaux", false, true, 20, 10000);
        add("QBS", false, true, 0.2, 20);
        break;
    case 12:
        add("NrBrennstoff", true, true, 0, 0);
        add("QN", false, true, 1, 5000);
        break;
    default:
        break;
    }
    return c;
}

// Sets defaults only for columns the table has, in the table's own spelling, since the names go on
// to the editor and the write. Where a code has a text column beside it, as NrTypDIN and TypDIN,
// both are set so that they agree. Kinds without a case start with no values.
QList<QPair<QString, QVariant>> NewRowDefaults(int kind, const QStringList& tableColumns)
{
    QList<QPair<QString, QVariant>> d;
    const auto add = [&](const char* field, const QVariant& value) {
        for (const QString& c : tableColumns)
            if (c.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                d << qMakePair(c, value);
    };
    switch (kind) {
    case 1:
        add("NrTypDIN", 0);
        add("TypDIN", calc::GetBoilerDinTypeText(0));
        add("NrBrennstoff", 3);
        break;
    case 2:
    case 3:
    case 4:
    case 6:
        add("DeltaTheta", 7.0);
        add("Leistungsgeregelt", 0);
        add("QWP04", 9.3);
        break;
    case 5: {
        const int recirculatingAir = 1; // the first hot-water heat-pump type
        add("NrTyp", recirculatingAir);
        add("Typ", calc::GetHotWaterHeatPumpTypeText(recirculatingAir));
        add("ThetaTWPM", 50);
        break;
    }
    case 7:
    case 8:
    case 9:
    case 10:
        add("NrTyp", 1);
        break;
    case 12:
        add("NrBrennstoff", 4);
        break;
    default:
        break;
    }
    return d;
}

// An empty answer means the value is accepted; otherwise it is the message to show. A blank value
// fails only when the field is required. For Eta100, with bounds 50 and 110, 120 gives the range
// message, and an integer field rejects 2.5 as not valid.
QString CheckConstraint(const TFieldConstraint& constraint, const QVariant& value)
{
    const QString text = value.toString().trimmed();
    if (value.isNull() || text.isEmpty())
        return constraint.Required ? QStringLiteral("Feld '%1' muss einen Wert haben.").arg(constraint.Field) : QString();
    // A number is taken as it is: its text ("0.125") read in German would be 125.
    bool ok = false;
    double y = 0.0;
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int || type == QMetaType::LongLong ||
        type == QMetaType::UInt || type == QMetaType::ULongLong) {
        y = value.toDouble(&ok);
    } else if (const std::optional<double> typed = environment::TypedNumber(text)) {
        y = *typed;
        ok = true;
    } else {
        // Text that TypedNumber does not take gets a second try with a decimal point; if that
        // fails too, ok stays false.
        y = QLocale::c().toDouble(text, &ok);
    }
    if (!ok || (constraint.Integer && y != std::floor(y)))
        return QStringLiteral("'%1' ist kein gültiger Wert für Feld '%2'.").arg(text, constraint.Field);
    if ((constraint.Min > 0 && y < constraint.Min) || (constraint.Max > 0 && y > constraint.Max))
        return QStringLiteral("%1 ist kein gültiger Wert. Der Bereich reicht von %2 bis %3.")
            .arg(QLocale().toString(y, 'g', 15), QLocale().toString(constraint.Min, 'g', 15),
                 QLocale().toString(constraint.Max, 'g', 15));
    return {};
}

QStringList KindManufacturers(const QSqlDatabase& db, int kind)
{
    QStringList makers;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT DISTINCT HERSTELLER FROM ") + KindTable(kind) + QStringLiteral(" ORDER BY HERSTELLER")))
        while (q.next())
            makers << q.value(0).toString();
    return makers;
}

// The old records are dropped first, so a failure leaves an empty list. The answer tells a failed
// statement from one that merely found no rows. Values are bound in the order
// BuildProductStatement collected them.
bool ReadProductRecords(const QSqlDatabase& db, const TStatement& statement, QList<QSqlRecord>& records)
{
    records.clear();
    QSqlQuery q(db);
    bool ok = q.prepare(statement.Text());
    for (const QVariant& v : statement.Binds)
        q.addBindValue(v);
    ok = ok && q.exec();
    while (ok && q.next())
        records << q.record();
    return ok;
}

// Tries the database first and reads the whole table only when that finds nothing. "ÖL" and "Öl"
// differ for NOCASE but match in the second pass. An empty record means the maker is unknown.
QSqlRecord FindManufacturer(const QSqlDatabase& db, const QString& name)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT * FROM HERSTELLER WHERE HERSTELLER = ? COLLATE NOCASE"));
    q.addBindValue(name);
    if (q.exec() && q.next())
        return q.record();
    // NOCASE folds only ASCII letters; the rest of the letters compare here.
    QSqlQuery all(db);
    if (all.exec(QStringLiteral("SELECT * FROM HERSTELLER")))
        while (all.next())
            if (all.value(QStringLiteral("Hersteller")).toString().compare(name, Qt::CaseInsensitive) == 0)
                return all.record();
    return {};
}

// Throws on a failed query, so an empty list really means that the maker has no branches. The
// rowid order keeps the rows as they are numbered in the table.
QList<QSqlRecord> ReadBranches(const QSqlDatabase& db, const QString& manufacturer)
{
    QList<QSqlRecord> rows;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT * FROM Niederl WHERE Hersteller = ? ORDER BY rowid"));
    q.addBindValue(manufacturer);
    if (!q.exec())
        throw environment::EDatabaseError(QStringLiteral("Niederl: ") + q.lastError().text());
    while (q.next())
        rows << q.record();
    return rows;
}

// Asks only for a first row, without reading the branches. Unlike ReadBranches it does not throw:
// a closed connection or a failed query answers false.
bool HasBranches(const QSqlDatabase& db, const QString& manufacturer)
{
    if (manufacturer.isEmpty() || !db.isOpen())
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM Niederl WHERE Hersteller = ? LIMIT 1"));
    q.addBindValue(manufacturer);
    return q.exec() && q.next();
}

namespace {

// A single name inside a folder: no separator, no "." or "..", no control characters.
bool IsPlainName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20; });
}

} // namespace

// The maker's name becomes one folder level, so a name with a separator, or "..", gives an empty
// result instead of a path to somewhere else. resourceDir must already end with a slash, as none
// is added.
QString BranchFolder(const QString& resourceDir, const QString& manufacturer)
{
    if (!IsPlainName(manufacturer))
        return {};
    return resourceDir + QStringLiteral("HerstellerKessel/") + manufacturer + QStringLiteral("/");
}

// Expects the folder as BranchFolder returns it, with its closing slash, and passes an empty one
// on as an empty result. Whether the file exists is not checked here.
QString BranchPictureFile(const QString& folder, const QString& image)
{
    if (folder.isEmpty() || !IsPlainName(image.trimmed()))
        return {};
    return folder + image.trimmed();
}

} // namespace renovation
