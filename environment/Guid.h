#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace environment {

/// A GUID as the program stores and shows it.
///
/// The bytes are kept in text order (the first byte is the first two hex digits of the text form),
/// so that ordering by bytes equals ordering by the upper-case text. The text form is upper case in
/// braces: {0123ABCD-4567-89AB-CDEF-0123456789AB}.
///
/// Two "empty" values exist and must not be confused:
/// - the generic model's null GUID, all sixteen bytes 0xAA ({AAAAAAAA-AAAA-AAAA-AAAA-AAAAAAAAAAAA}),
///   which marks "no object" in model objects and stored rows (`Null()`, `IsNull()`);
/// - the all-zero GUID, used only where a field means "nothing chosen" (`Zero()`, `IsZero()`).
/// A default-constructed TGuid is the all-zero GUID.
class TGuid {
public:
    using TBytes = std::array<std::uint8_t, 16>;

    constexpr TGuid() = default;
    constexpr explicit TGuid(const TBytes& bytes) : FBytes(bytes) {}

    /// A new random (version 4) GUID; never equal to Null() or Zero().
    static TGuid NewGuid();
    /// The generic model's null GUID (all bytes 0xAA).
    static constexpr TGuid Null()
    {
        TBytes b{};
        b.fill(0xAA);
        return TGuid(b);
    }
    /// The all-zero GUID.
    static constexpr TGuid Zero() { return TGuid(); }

    /// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" or the same without braces, any letter case,
    /// surrounding blanks ignored. Anything else (wrong length, missing hyphen, one brace only,
    /// non-hex digit) gives std::nullopt; it never throws.
    static std::optional<TGuid> Parse(QStringView text);
    /// Like Parse, but gives the all-zero GUID for invalid text and reports success through `ok`.
    static TGuid FromString(QStringView text, bool* ok = nullptr);
    /// Like Parse, but gives `fallback` for invalid text.
    static TGuid FromStringDef(QStringView text, const TGuid& fallback);

    /// The stored and shown form: upper case, in braces.
    QString ToString() const;
    /// The same without braces (for file names and keys that must not carry braces).
    QString ToStringWithoutBraces() const;

    /// True for the generic model's null GUID (all 0xAA).
    constexpr bool IsNull() const { return *this == Null(); }
    /// True for the all-zero GUID.
    constexpr bool IsZero() const { return *this == Zero(); }
    /// True when the GUID is neither the null GUID nor the zero GUID.
    constexpr bool IsAssigned() const { return !IsNull() && !IsZero(); }

    constexpr const TBytes& Bytes() const { return FBytes; }

    constexpr friend bool operator==(const TGuid&, const TGuid&) = default;
    constexpr friend std::strong_ordering operator<=>(const TGuid&, const TGuid&) = default;

    /// A well-mixed hash of the sixteen bytes.
    std::size_t Hash() const noexcept;

private:
    TBytes FBytes{};
};

/// For QHash / QSet.
inline size_t qHash(const TGuid& guid, size_t seed = 0) noexcept
{
    return guid.Hash() ^ seed;
}

} // namespace environment

/// For std::unordered_map / std::unordered_set.
template <>
struct std::hash<environment::TGuid> {
    std::size_t operator()(const environment::TGuid& guid) const noexcept { return guid.Hash(); }
};
