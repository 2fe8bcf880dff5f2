/*
 * Passes trace lines to the calculation log and builds the texts that go into them and into
 * objects' messages. Trace hands each line on without asking TraceEnabled, which callers use
 * beforehand to avoid building costly tables.
 */
#include "CalcContext.h"

#include "CalcEnvironment.h"

#include "logger.h"

namespace calc {

bool TraceEnabled(int level)
{
    return level <= environment::Log().LogLevel();
}

void Trace(int level, const QString& line)
{
    CalcLog(level, environment::lkInfo, line);
}

QString TraceBool(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

void AppendMessageLine(QString& text, const QString& line)
{
    // The separator goes in front even when the text is empty. CalcDriver.cpp splits at this same
    // LF, CR pair and skips empty parts.
    text += QStringLiteral("\n\r") + line;
}

QString FormatArgs(const QString& pattern, const QVariantList& args)
{
    QString out;
    out.reserve(pattern.size() + 16);
    int next = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != QLatin1Char('%') || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        if (pattern.at(i + 1) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        int j = i + 1;
        int precision = 2;
        if (pattern.at(j) == QLatin1Char('.')) {
            int k = j + 1;
            int digits = 0;
            while (k < pattern.size() && pattern.at(k).isDigit())
                digits = digits * 10 + pattern.at(k++).digitValue();
            // For "%.1f" j moves on to the "f". Without digits it stays on the dot, which matches
            // no specifier below.
            if (k > j + 1) {
                precision = digits;
                j = k;
            }
        }
        if (j >= pattern.size() || next >= args.size()) {
            out += c;
            continue;
        }
        const QChar spec = pattern.at(j);
        const QVariant& arg = args.at(next);
        if (spec == QLatin1Char('d')) {
            out += QString::number(arg.toLongLong());
        } else if (spec == QLatin1Char('f')) {
            out += QString::number(arg.toDouble(), 'f', precision);
        } else if (spec == QLatin1Char('s')) {
            out += arg.toString();
        } else {
            // Only the percent sign is copied here; the following rounds copy the rest, and the
            // argument stays for the next placeholder.
            out += c;
            continue;
        }
        ++next;
        i = j;
    }
    return out;
}

} // namespace calc
