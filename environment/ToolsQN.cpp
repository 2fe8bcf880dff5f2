/*
 * Helper functions that turn text, record fields, settings and years into plain values, and that
 * search folders and run outside programs. They keep no state of their own, but typed numbers and
 * displayed floats follow the default QLocale, so a change of that locale changes their results.
 * Typed text passes the group-separator test before it is converted, and the message functions
 * repeat that test to explain a refusal. Reads of record fields share one lookup that turns a
 * missing field into an invalid value, which the conversions then treat like Null. Starting the
 * pump-selection program is a matter of building its arguments and handing them to the general
 * run-and-wait function.
 */
#include "ToolsQN.h"

#include "ADOHelper.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QSettings>

#include <algorithm>
#include <cmath>

namespace environment {

// Consumes the text from the front, so repeated calls walk through a list: "a;b" gives "a" and
// leaves "b", then gives "b" and leaves nothing. "a;" also leaves nothing after "a", so a caller
// that loops until the text is empty does not see a last empty token.
QString SplitToken(QString& text, QChar separator)
{
    const qsizetype at = text.indexOf(separator);
    if (at < 0) {
        QString token = text == QLatin1String(" ") ? QString() : text;
        text.clear();
        return token;
    }
    const QString token = text.left(at);
    text.remove(0, at + 1);
    return token;
}

int StrToIntDash(const QString& text, int defaultValue)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("-"))
        return 0;
    bool ok = false;
    // toInt also fails on overflow and on decimals such as "12.5", so both end in the default.
    const int value = trimmed.toInt(&ok);
    return ok ? value : defaultValue;
}

namespace {

QLocale TypingLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

bool GroupSeparatorTyped(const QString& text)
{
    const QLocale locale;
    const QString group = locale.groupSeparator();
    // Where both separators were the same character, a plain decimal number would otherwise count
    // as grouped.
    return !group.isEmpty() && group != locale.decimalPoint() && text.contains(group);
}

std::optional<double> TypedNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    if (GroupSeparatorTyped(trimmed))
        return std::nullopt;
    bool ok = false;
    const double value = TypingLocale().toDouble(trimmed, &ok);
    // Infinity and NaN are refused even if the conversion accepts them, so callers get finite
    // values only.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString GroupSeparatorMessage(const QString& text)
{
    return FormatText(TextOrFallback(9850, "\"%s\" ist keine gültige Zahl: Dezimalstellen werden mit Komma "
                                           "abgetrennt, Tausenderpunkte sind nicht zulässig."),
                      text.trimmed(), {}, {});
}

// Typed text is told what became of it (text 9885); a paste is told by the number field itself
// that it cannot be put in (text 9858).
QString NoNumberMessage(const QString& text)
{
    if (GroupSeparatorTyped(text))
        return GroupSeparatorMessage(text);
    return FormatText(TextOrFallback(9885, "\"%s\" ist keine Zahl und wurde nicht übernommen; der bisherige Wert bleibt."),
                      text.trimmed(), {}, {});
}



bool IsValidNumber(const QString& text)
{
    // The comparison with the trimmed text refuses blanks at either end, whatever the conversion
    // itself tolerates.
    return !text.isEmpty() && text.trimmed() == text && TryStrToFloatEnUS(text).has_value();
}

QString IntToStrBlankZero(int n)
{
    return n == 0 ? QString() : QString::number(n);
}

QString FloatToStrBlankZero(double x)
{
    if (x == 0.0)
        return {};
    QString text = FloatToStrEnUS(x);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

QString TextToHex(const QString& text)
{
    QString hex;
    // Two digits is a minimum width: "A" gives "41", but the euro sign gives "20AC", so the result
    // cannot be split blindly into pairs.
    for (const QChar c : text)
        hex += QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
    return hex;
}

QString WideLeftStr(const QString& s, int n)
{
    // QString::left returns the whole string for a negative count, hence the separate case.
    return n <= 0 ? QString() : s.left(n);
}

namespace {

QVariant FieldValue(const QSqlRecord& record, const QString& fieldName)
{
    const int index = record.indexOf(fieldName);
    return index < 0 ? QVariant() : record.value(index);
}

void CollectFiles(const QDir& dir, const QString& mask, QStringList& list, bool recurse)
{
    // Names are added without their folder, so equal names from different sub-folders appear more
    // than once.
    list << dir.entryList({mask}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    if (!recurse)
        return;
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        CollectFiles(QDir(dir.filePath(sub)), mask, list, true);
}

} // namespace

QString SafeFieldAsString(const QSqlRecord& record, const QString& fieldName)
{
    const QVariant value = FieldValue(record, fieldName);
    return value.isNull() ? QString() : value.toString();
}

int SafeFieldAsInteger(const QSqlRecord& record, const QString& fieldName)
{
    return SafeVarToInt(FieldValue(record, fieldName));
}

double SafeFieldAsFloat(const QSqlRecord& record, const QString& fieldName)
{
    return SafeVarToFloat(FieldValue(record, fieldName));
}

void FindFiles(const QString& folder, const QString& mask, QStringList& list, bool recurse)
{
    // Cleared before the checks, so a missing folder does not leave the names of an earlier
    // search.
    list.clear();
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    if (!dir.exists())
        return;
    CollectFiles(dir, mask, list, recurse);
}

bool RunAndWait(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                int timeoutMs)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted()) {
        Log().Write(3, lkWarning, QStringLiteral("Programm nicht gestartet: ") + program);
        return false;
    }
    if (!process.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        Log().Write(2, lkWarning, QStringLiteral("Programm nach Zeitüberschreitung beendet: ") + program);
        process.kill();
        // Waits for the killed process to end before the QProcess object is destroyed.
        process.waitForFinished();
        return false;
    }
    // The exit code is not looked at: a program that ends normally with an error code still gives
    // true, a crash gives false.
    return process.exitStatus() == QProcess::NormalExit;
}

QString GetGrundfosProgramPath()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Grundfos"));
    const QString key = settings.value(QStringLiteral("HERA")).toString().trimmed();
    if (key.isEmpty())
        return {};
    // The key is written as a registry path; its parts are groups of the same settings.
    QString group = QString(key).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The longer prefix has to come first, because the shorter one matches the same keys and the
    // loop stops at the first match.
    for (const QString& prefix : {QStringLiteral("Software/Grundfos/"), QStringLiteral("Software/")})
        if (group.startsWith(prefix, Qt::CaseInsensitive)) {
            group = group.mid(prefix.size());
            break;
        }
    return settings.value(group + QStringLiteral("/PrgPath")).toString();
}

bool RunWinCapsBatch(const QString& programFolder, const QString& workFolder, int timeoutMs)
{
    const QString program = QDir(programFolder).filePath(QStringLiteral("WinCAPS.exe"));
    // An empty folder stays empty; adding the slash there would turn the file names into paths at
    // the root.
    const QString work = workFolder.isEmpty() || workFolder.endsWith(QLatin1Char('/')) ? workFolder
                                                                                       : workFolder + QLatin1Char('/');
    const QStringList arguments = {
        QStringLiteral("/xmlmode:3"),
        QStringLiteral("/in:") + work + QStringLiteral("testin.xml"),
        QStringLiteral("/out:") + work + QStringLiteral("testout.xml"),
    };
    return RunAndWait(program, arguments, workFolder, timeoutMs);
}

int BuildingAgeClass(int year, QString& code)
{
    struct TRange {
        int Last;
        const char* Code;
    };
    static constexpr TRange ranges[] = {{1918, "EF"}, {1948, "EF"}, {1957, "EF"}, {1968, "EF"},
                                        {1978, "DP"}, {1983, "DP"}, {1994, "DP"}};
    // Last is inclusive: 1957 gives class 2, 1958 class 3. Years below -4000 skip the table and
    // get class 7, like those after 1994, instead of falling into class 0.
    if (year >= -4000) {
        for (int i = 0; i < 7; ++i)
            if (year <= ranges[i].Last) {
                code = QString::fromLatin1(ranges[i].Code);
                return i;
            }
    }
    code = QStringLiteral("DP");
    return 7;
}

int TypologyClassIndex(int group, bool flag, int year)
{
    QString code;
    // The flag counts only for groups up to 1; group 1 without the flag is treated as 0.
    const int g = group > 1 ? group : (flag ? 1 : 0);
    // Eight consecutive indices belong to a group, starting at 1: group 3 with year 1960 gives 3 +
    // 24 + 1 = 28. Group 32 would start at 257 and is capped at 255.
    return std::min(255, BuildingAgeClass(year, code) + g * 8 + 1);
}

bool InRange(int low, int high, int value)
{
    return low <= value && value <= high;
}

TColor BlendColors(TColor c1, TColor c2, int percent)
{
    const int p = std::clamp(percent, 0, 100);
    TColor result = 0;
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((c1 >> shift) & 0xFF);
        const int b = static_cast<int>((c2 >> shift) & 0xFF);
        // Integer division rounds down: 254 and 249 at 50 percent give 251. Bits above the three
        // channels are dropped.
        result |= static_cast<TColor>((p * a + (100 - p) * b) / 100) << shift;
    }
    return result;
}

TColor ColorByIndex(int index)
{
    static constexpr TColor palette[] = {
        0xD7FFFF, 0xB9FFFF, 0xD7F4D7, 0xBEEFBE, 0xEEEEEE, 0xDDDDDD, 0xE4F1F1, 0x0080FF,
        0x00E1E1, 0xFFE6E6, 0xD8CCBE, 0,        0xFEFEFE, 0xF0F8F9, 0x525252, 0x724441,
    };
    // Entry 12 is mixed from the colours of entries 13 and 14, giving 0xF7FBFB. The 0 in the table
    // only holds its place, so this test must stay ahead of the lookup.
    if (index == 12)
        return BlendColors(0xFEFEFE, 0xF0F8F9, 50);
    if (index >= 1 && index <= 16)
        return palette[index - 1];
    return ColorWhite;
}

} // namespace environment
