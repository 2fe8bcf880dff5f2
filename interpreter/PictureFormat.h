// Picture formats of VDISTRING and the field cut of VDICSTRING, VDIISTRING and VDIRSTRING.
// Pure text work with no cells, so that the compiler's format check and the run-time formatter
// divide a format the same way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace interpreter {

enum class TFormatItemKind { Number, Text };

// One item of a picture format that takes a value.
struct TFormatItem {
    TFormatItemKind Kind;
    size_t Start; // position of the item's first character (a leading sign included)
};

// Divides a format into the items that take values. Gives false when the format fails to divide; then
// `problem` holds the reason ("unexpected end of format string", "format for exponent ignored",
// "format for exponent too long").
bool DivideFormat(std::string_view format, std::vector<TFormatItem> &items, std::string *problem = nullptr);

// One value to format.
struct TFormatValue {
    enum TKind { Integer, Double, Text } Kind = Integer;
    int32_t IntValue = 0;
    double DoubleValue = 0.0;
    std::string_view TextValue;

    static TFormatValue FromInt(int32_t v) { TFormatValue r; r.Kind = Integer; r.IntValue = v; return r; }
    static TFormatValue FromDouble(double v) { TFormatValue r; r.Kind = Double; r.DoubleValue = v; return r; }
    static TFormatValue FromText(std::string_view v) { TFormatValue r; r.Kind = Text; r.TextValue = v; return r; }
    bool IsNumber() const { return Kind != Text; }
};

constexpr int FormatMaxLength = 128;
constexpr int CutMaxLength = 256;

// The whole VDISTRING operation on prepared values: 0, or 1013 (a value does not match its item),
// 2020 (format too long, no value) or 2021 (format does not divide, or has no items for values).
int FormatVdiString(std::string_view format, const std::vector<TFormatValue> &values, std::string &out);

// Formats one number field whose picture starts at `pos` (at a leading sign, "~" or "#"); gives the
// position behind the field. `value` null writes the blanks of a field without a value.
size_t FormatNumberField(std::string_view format, size_t pos, const TFormatValue *value, std::string &out);

// Cuts a field out of a text of ";"-terminated fields: 0 or 2020.
int ExtractTextField(std::string_view text, int field, int from, int to, std::string &out);

// Reads a cut text as a decimal integer or number: 0 or 2020 (empty, or not a number).
int CutTextToInt(std::string_view text, int32_t &value);
int CutTextToDouble(std::string_view text, double &value);

} // namespace interpreter
