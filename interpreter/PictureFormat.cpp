/*
 * Writes numbers and texts into picture formats, and cuts and reads fields of text in the other
 * direction. DivideFormat and FormatVdiString walk a format by the same rules and both rely on
 * ParsePicture for number fields, so a change to the syntax must reach both walks. FormatVdiString
 * checks the whole format and every value's kind before it writes anything, and its writing loop
 * depends on those checks. The cutting functions stand apart: ExtractTextField yields a piece of
 * text, and the two readers turn such a piece into a number.
 */
#include "PictureFormat.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace interpreter {

namespace {

// One number field taken apart: "+##.##" has the leading sign '+', two integer places, the
// separator '.' and two fraction digits.
struct TNumberPicture {
    char LeadingSign = 0;  // '+', '-' or 0
    char TrailingSign = 0; // '+', '-' or 0
    char Fill = ' ';
    char Separator = 0; // '.', ',' or 0
    int IntDigits = 0;
    int FracDigits = 0;
    int ExpChars = 0;
    int Blanks = 0; // what a field without a value writes
    // Position behind the field, where the caller goes on scanning.
    size_t End = 0;
};

// A sign opens a field only when a digit place follows it directly; otherwise it is plain text, so
// "a-b" keeps its hyphen. The caller must pass a position inside the format.
bool IsFieldStart(std::string_view f, size_t pos)
{
    const char c = f[pos];
    if (c == '#' || c == '~')
        return true;
    return (c == '+' || c == '-') && pos + 1 < f.size() && (f[pos + 1] == '#' || f[pos + 1] == '~');
}

TNumberPicture ParsePicture(std::string_view f, size_t pos)
{
    TNumberPicture p;
    const size_t n = f.size();
    if (f[pos] == '+' || f[pos] == '-') {
        p.LeadingSign = f[pos++];
        ++p.Blanks;
    }
    if (pos < n && f[pos] == '~') {
        p.Fill = '0';
        ++p.IntDigits;
        ++pos;
    }
    while (pos < n && f[pos] == '#') {
        ++p.IntDigits;
        ++p.Blanks;
        ++pos;
    }
    // A separator belongs to the field only between digit places, so "Total: ##." keeps its full stop.
    if (pos + 1 < n && (f[pos] == '.' || f[pos] == ',') && (f[pos + 1] == '#' || f[pos + 1] == '^')) {
        p.Separator = f[pos++];
        ++p.Blanks;
        while (pos < n && f[pos] == '#') {
            ++p.FracDigits;
            ++p.Blanks;
            ++pos;
        }
    }
    while (pos < n && f[pos] == '^') {
        ++p.ExpChars;
        ++p.Blanks;
        ++pos;
    }
    // A sign directly behind a field belongs to that field, even if digit places follow: "##+##"
    // divides into "##+" and "##".
    if (pos < n && (f[pos] == '+' || f[pos] == '-')) {
        p.TrailingSign = f[pos++];
        ++p.Blanks;
    }
    p.End = pos;
    return p;
}

// Lays out a fixed-notation text ("-12.345") into the picture's integer places and fraction digits.
void LayoutFixed(const TNumberPicture &p, std::string_view text, std::string &out)
{
    const size_t dot = text.find('.');
    std::string_view intPart = text.substr(0, dot);
    std::string_view frac = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    bool minus = !intPart.empty() && intPart.front() == '-';
    if (minus)
        intPart.remove_prefix(1);
    if (minus && p.TrailingSign)
        minus = false; // the trailing sign shows it
    const size_t width = intPart.size() + (minus ? 1 : 0);
    // The minus needs an integer place of its own unless a trailing sign shows it. With "#.#" the
    // value -0.5 needs two places and comes out as "*.*"; with "#.#-" it fits as "0.5-".
    if (width > size_t(p.IntDigits)) {
        out.append(size_t(p.IntDigits), '*');
        out += p.Separator;
        out.append(size_t(p.FracDigits), '*');
        return;
    }
    const size_t pad = size_t(p.IntDigits) - width;
    // Zeros go between the minus and the digits, blanks go before the minus: -12.5 gives "-012.5"
    // with "~###.#" and " -12.5" with "####.#".
    if (p.Fill == '0') {
        if (minus)
            out += '-';
        out.append(pad, '0');
    } else {
        out.append(pad, ' ');
        if (minus)
            out += '-';
    }
    out.append(intPart);
    out += p.Separator;
    const size_t take = std::min(frac.size(), size_t(p.FracDigits));
    out.append(frac.substr(0, take));
    // Fills up fraction digits the text does not have, such as those of an integer, which arrives
    // with ".0" alone.
    out.append(size_t(p.FracDigits) - take, '0');
}

} // namespace

// Characters that take no value are passed over, and a backslash hides the character behind it.
// After a failure, items still holds what was found before the faulty place.
bool DivideFormat(std::string_view format, std::vector<TFormatItem> &items, std::string *problem)
{
    items.clear();
    auto fail = [&](const char *why) {
        if (problem)
            *problem = why;
        return false;
    };
    size_t pos = 0;
    const size_t n = format.size();
    while (pos < n) {
        const char c = format[pos];
        if (c == '\\') {
            if (pos + 1 >= n)
                return fail("unexpected end of format string");
            pos += 2;
        } else if (c == '&') {
            items.push_back({TFormatItemKind::Text, pos});
            ++pos;
        } else if (c == '$') {
            items.push_back({TFormatItemKind::Text, pos});
            // A run of "$" is one item, however long; its length is the width of the text.
            while (pos < n && format[pos] == '$')
                ++pos;
        } else if (IsFieldStart(format, pos)) {
            const TNumberPicture p = ParsePicture(format, pos);
            if (p.ExpChars == 1)
                return fail("format for exponent ignored");
            if (p.ExpChars > 5)
                return fail("format for exponent too long");
            items.push_back({TFormatItemKind::Number, pos});
            pos = p.End;
        } else {
            ++pos;
        }
    }
    return true;
}

size_t FormatNumberField(std::string_view format, size_t pos, const TFormatValue *value, std::string &out)
{
    const TNumberPicture p = ParsePicture(format, pos);
    if (!value) {
        out.append(size_t(p.Blanks), ' ');
        return p.End;
    }
    const bool isInt = value->Kind == TFormatValue::Integer;
    const double d = isInt ? double(value->IntValue) : value->DoubleValue;
    const bool negative = isInt ? value->IntValue < 0 : d < 0.0;

    if (p.LeadingSign == '+' && !negative)
        out += '+';
    else if (p.LeadingSign == '-' && negative)
        out += '-';

    char buf[1024]; // the widest double in fixed notation with a format's fraction digits
    // Three layouts: with separator and exponent, with separator alone, and whole numbers. For
    // example, 1234.5 in "#.##^^^^" becomes "1.23e+03" first and "1.23E+03" in the end.
    if (p.Separator && p.ExpChars > 0) {
        // to_chars, not printf: the host's locale must not change the decimal point.
        const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, std::min(p.FracDigits, 300));
        std::string_view text(buf, size_t(r.ptr - buf));
        const size_t e = text.find_first_of("eE");
        int exponent = 0;
        std::string_view mantissa = text;
        if (e != std::string_view::npos) {
            // from_chars refuses a plus sign, so "e+" is skipped as a whole; a minus is left for
            // it to read.
            std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
            mantissa = text.substr(0, e);
        }
        LayoutFixed(p, mantissa, out);
        char expBuf[32];
        // A negative exponent brings its own minus, which counts towards the width, so its width
        // is one larger. Four "^" give "E-05" and "E+05".
        if (exponent < 0)
            std::snprintf(expBuf, sizeof expBuf, "E%0*d", std::clamp(p.ExpChars - 1, 0, 8), exponent);
        else
            std::snprintf(expBuf, sizeof expBuf, "E+%0*d", std::clamp(p.ExpChars - 2, 0, 8), exponent);
        out += expBuf;
    } else if (p.Separator) {
        std::to_chars_result r;
        if (isInt) {
            // Two bytes are held back for the ".0" that gives an integer the same form as a
            // double.
            r = std::to_chars(buf, buf + sizeof buf - 2, value->IntValue);
            *r.ptr++ = '.';
            *r.ptr++ = '0';
        } else {
            // The precision is capped at 300, so that sign, 309 integer digits, point and fraction
            // fit into buf; LayoutFixed adds zeros for further places.
            r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, std::min(p.FracDigits, 300));
        }
        LayoutFixed(p, std::string_view(buf, size_t(r.ptr - buf)), out);
    } else {
        unsigned long long magnitude;
        // Negating in unsigned 64-bit arithmetic also works for the smallest 32-bit integer, which
        // gives 2147483648.
        if (isInt)
            magnitude = value->IntValue < 0 ? 0ULL - uint64_t(int64_t(value->IntValue)) : uint64_t(value->IntValue);
        else {
            // Halves round away from zero, so 2.5 counts as 3. Converting a double beyond the
            // integer range is undefined, so larger values and NaN take the highest magnitude
            // instead.
            const double m = std::floor(std::fabs(d) + 0.5);
            magnitude = m < 1.8e19 ? static_cast<unsigned long long>(m) : ~0ULL;
        }
        int places = p.IntDigits;
        // The minus uses up one integer place: in "###", -42 just fits as "-42", while -123
        // becomes "-**".
        if (negative) {
            out += '-';
            --places;
        }
        places = std::max(places, 0);
        const std::string digits = std::to_string(magnitude);
        if (digits.size() > size_t(places))
            out.append(size_t(places), '*');
        else {
            // Fill is '0' after a "~", so 7 in "~##" gives "007" and in "###" two blanks and a 7.
            out.append(size_t(places) - digits.size(), p.Fill);
            out += digits;
        }
    }

    if (p.TrailingSign == '+')
        out += negative ? '-' : '+';
    else if (p.TrailingSign == '-' && negative)
        out += '-';
    return p.End;
}

// The order of the checks decides the code: a format that does not divide gives 2021 and a
// mismatched value 1013, even if the format is also too long. The texts are held as views, so
// their storage must last until the call returns.
int FormatVdiString(std::string_view format, const std::vector<TFormatValue> &values, std::string &out)
{
    out.clear();
    std::vector<TFormatItem> items;
    if (!DivideFormat(format, items))
        return 2021;
    // Also keeps the modulo below from dividing by zero, and the writing loop from going round
    // without using up a value.
    if (items.empty() && !values.empty())
        return 2021;
    for (size_t k = 0; k < values.size(); ++k) {
        const bool wantsNumber = items[k % items.size()].Kind == TFormatItemKind::Number;
        if (wantsNumber != values[k].IsNumber())
            return 1013;
    }
    if (format.size() > size_t(FormatMaxLength) || values.empty())
        return 2020;

    size_t next = 0; // index of the current value
    size_t pos = 0;
    const size_t n = format.size();
    const TFormatValue *current = nullptr;
    for (;;) {
        if (pos >= n) {
            // Values left at the end start the format again, plain text included: "#/#" with 1, 2
            // and 3 gives "1/23/ ", where the last field has no value and writes a blank.
            if (next < values.size()) {
                pos = 0;
                continue;
            }
            break;
        }
        current = next < values.size() ? &values[next] : nullptr;
        const char c = format[pos];
        if (c == '\\') {
            // The character behind the backslash exists, because DivideFormat refused a format
            // ending in one.
            out += format[pos + 1];
            pos += 2;
        } else if (c == '|') {
            // A bar writes nothing but ends the field before it, so "$$|$$" is two texts of two
            // characters; "\|" writes a bar.
            ++pos;
        } else if (c == '&') {
            if (current)
                out.append(current->TextValue);
            else
                out += ' ';
            ++pos;
            ++next;
        } else if (c == '$') {
            size_t k = 0;
            while (pos < n && format[pos] == '$') {
                ++k;
                ++pos;
            }
            if (current) {
                const std::string_view t = current->TextValue.substr(0, k);
                // The text is cut or padded to the run: "$$$$" turns "abcdef" into "abcd" and "ab"
                // into "ab" with two blanks.
                out.append(t);
                out.append(k - t.size(), ' ');
            } else {
                out.append(k, ' ');
            }
            ++next;
        } else if (IsFieldStart(format, pos)) {
            pos = FormatNumberField(format, pos, current, out);
            ++next;
        } else {
            out += c;
            ++pos;
        }
    }
    return 0;
}

// Field 0 means the whole text. Positions count from 1, to is inclusive, and to 0 means up to the
// end. From "ab;cde;", field 2 from 2 to 3 gives "de".
int ExtractTextField(std::string_view text, int field, int from, int to, std::string &out)
{
    out.clear();
    if (from < 0 || (to < from && to != 0) || field < 0)
        return 2020;
    std::string_view piece = text;
    if (field > 0) {
        size_t start = 0;
        for (int k = 1; k <= field; ++k) {
            const size_t semi = text.find(';', start);
            // Each field needs its closing ";", so "ab;cde" has no field 2.
            if (semi == std::string_view::npos)
                return 2020;
            if (k == field)
                piece = text.substr(start, semi - start);
            start = semi + 1;
        }
    }
    const size_t begin = from == 0 ? 0 : size_t(from) - 1;
    // A start behind the end of the piece is no error; the result is an empty text.
    if (begin >= piece.size())
        return 0;
    const size_t end = to == 0 ? piece.size() : std::min(size_t(to), piece.size());
    if (end <= begin)
        return 0;
    out.assign(piece.substr(begin, std::min(end - begin, size_t(CutMaxLength))));
    return 0;
}

namespace {
std::string Trimmed(std::string_view text)
{
    size_t a = 0, b = text.size();
    while (a < b && text[a] == ' ')
        ++a;
    while (b > a && text[b - 1] == ' ')
        --b;
    return std::string(text.substr(a, b - a));
}
} // namespace

int CutTextToInt(std::string_view text, int32_t &value)
{
    const std::string t = Trimmed(text);
    if (t.empty())
        return 2020;
    char *end = nullptr;
    // strtoll sets errno on overflow but does not reset it, so an old ERANGE would make a good
    // number fail.
    errno = 0;
    const long long v = std::strtoll(t.c_str(), &end, 10);
    // The whole text must be used up and fit into 32 bits: "12a", "1.5" and "2147483648" give 2020
    // and leave value unchanged.
    if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return 2020;
    value = int32_t(v);
    return 0;
}

int CutTextToDouble(std::string_view text, double &value)
{
    const std::string t = Trimmed(text);
    if (t.empty())
        return 2020;
    double v = 0;
    const char *first = t.data();
    if (*first == '+')
        ++first;
    // from_chars reads a decimal point whatever the locale, so "1,5" gives 2020.
    const auto r = std::from_chars(first, t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size())
        return 2020;
    value = v;
    return 0;
}

} // namespace interpreter
