#include "Guid.h"

#include <QRandomGenerator>

#include <cstring>

namespace environment {

namespace {

int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool IsHyphenPosition(qsizetype i)
{
    return i == 8 || i == 13 || i == 18 || i == 23;
}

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
    TBytes b{};
    int n = 0;
    for (qsizetype i = 0; i < 36; ++i) {
        if (IsHyphenPosition(i)) {
            if (t[i] != u'-')
                return std::nullopt;
            continue;
        }
        const int hi = HexValue(t[i]);
        const int lo = HexValue(t[i + 1]);
        if (hi < 0 || lo < 0 || IsHyphenPosition(i + 1))
            return std::nullopt;
        b[n++] = static_cast<std::uint8_t>(hi * 16 + lo);
        ++i;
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

QString TGuid::ToStringWithoutBraces() const
{
    static const char digits[] = "0123456789ABCDEF";
    QString s;
    s.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            s += u'-';
        s += QLatin1Char(digits[FBytes[i] >> 4]);
        s += QLatin1Char(digits[FBytes[i] & 0x0F]);
    }
    return s;
}

QString TGuid::ToString() const
{
    return u'{' + ToStringWithoutBraces() + u'}';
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
