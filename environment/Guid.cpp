#include "Guid.h"

#include <QRandomGenerator>

#include <cstring>

namespace environment {

namespace {

// The value of each hex digit of ASCII, -1 for every other character.
constexpr std::array<std::int8_t, 128> HexDigitValues = [] {
    std::array<std::int8_t, 128> values{};
    values.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        values[c] = static_cast<std::int8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        values[c] = values[c - 'a' + 'A'] = static_cast<std::int8_t>(c - 'a' + 10);
    return values;
}();

int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    return u < HexDigitValues.size() ? HexDigitValues[u] : -1;
}

// Where each byte's two digits start in the 36 characters without braces; hyphens stand at 8, 13,
// 18 and 23.
constexpr std::array<qsizetype, 16> ByteDigitPositions = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
constexpr std::array<qsizetype, 4> HyphenPositions = {8, 13, 18, 23};

} // namespace

TGuid TGuid::NewGuid()
{
    TBytes b{};
    for (;;) {
        // The seeded global generator, not the system one: identities need uniqueness, not secrecy,
        // and the system generator asks the CPU's hardware source for every word, about a microsecond
        // per GUID, while a project open makes one for each of hundreds of objects.
        quint32 words[4];
        QRandomGenerator::global()->fillRange(words, 4);
        std::memcpy(b.data(), words, sizeof words);
        // RFC 4122 version 4, variant 1: the same shape other tools produce.
        b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
        b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
        TGuid g(b);
        if (g.IsAssigned())
            return g;
    }
}

std::optional<TGuid> TGuid::Parse(QStringView text)
{
    QStringView t = text.trimmed();
    if (t.size() == 38) {
        if (t.front() != u'{' || t.back() != u'}')
            return std::nullopt;
        t = t.mid(1, 36);
    }
    if (t.size() != 36)
        return std::nullopt;
    // GUIDs are read by the thousand as a project opens: digits by fixed place, values by table.
    for (const qsizetype i : HyphenPositions)
        if (t[i] != u'-')
            return std::nullopt;
    TBytes b{};
    for (size_t n = 0; n < b.size(); ++n) {
        const int hi = HexValue(t[ByteDigitPositions[n]]);
        const int lo = HexValue(t[ByteDigitPositions[n] + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        b[n] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return TGuid(b);
}

TGuid TGuid::FromString(QStringView text, bool* ok)
{
    const auto g = Parse(text);
    if (ok)
        *ok = g.has_value();
    return g.value_or(TGuid());
}

TGuid TGuid::FromStringDef(QStringView text, const TGuid& fallback)
{
    return Parse(text).value_or(fallback);
}

namespace {

// The 36 characters of the text form without braces, written from out on: every key of a saved row
// is made this way, so it is written in place instead of appended character by character.
void WriteDigits(const TGuid::TBytes& bytes, QChar* out)
{
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *out++ = u'-';
        *out++ = QLatin1Char(digits[bytes[i] >> 4]);
        *out++ = QLatin1Char(digits[bytes[i] & 0x0F]);
    }
}

} // namespace

QString TGuid::ToStringWithoutBraces() const
{
    QString s(36, Qt::Uninitialized);
    WriteDigits(FBytes, s.data());
    return s;
}

QString TGuid::ToString() const
{
    QString s(38, Qt::Uninitialized);
    QChar* out = s.data();
    out[0] = u'{';
    WriteDigits(FBytes, out + 1);
    out[37] = u'}';
    return s;
}

std::size_t TGuid::Hash() const noexcept
{
    // FNV-1a over the bytes, then a final mix so that GUIDs differing in one byte spread well.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::uint8_t byte : FBytes) {
        h ^= byte;
        h *= 0x100000001b3ULL;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return static_cast<std::size_t>(h);
}

} // namespace environment
