/*
 * Keeps texts in malloc blocks that carry their own length, and turns value cells with various
 * number and text tags into doubles. The byte-string functions share one block layout, so freeing
 * or measuring works only on a pointer that ByteStringAlloc returned, or on null.
 */
#include "OleVariant.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

namespace interpreter {

// For "abc" the block has 8 bytes: the length 3 in the first four, then the characters and the
// NUL. The caller gets the address of the "a", or null when malloc fails.
char *ByteStringAlloc(std::string_view text)
{
    auto *block = static_cast<char *>(std::malloc(sizeof(uint32_t) + text.size() + 1));
    if (!block)
        return nullptr;
    const auto length = uint32_t(text.size());
    std::memcpy(block, &length, sizeof length);
    char *data = block + sizeof(uint32_t);
    if (!text.empty())
        std::memcpy(data, text.data(), text.size());
    data[text.size()] = '\0';
    return data;
}

void ByteStringFree(char *text)
{
    if (text)
        std::free(text - sizeof(uint32_t));
}

uint32_t ByteStringLength(const char *text)
{
    if (!text)
        return 0;
    uint32_t length;
    std::memcpy(&length, text - sizeof(uint32_t), sizeof length);
    return length;
}

void VariantInit(_TValueCell &cell)
{
    std::memset(&cell, 0, sizeof cell);
}

// A cell that cannot be converted is left unchanged.
bool VariantChangeTypeToDouble(_TValueCell &cell)
{
    double d = 0.0;
    switch (cell.vt) {
    case KVR_VT_EMPTY: d = 0.0; break;
    case 2: d = int16_t(cell.value.raw & 0xFFFF); break;           // VT_I2
    case KVR_VT_I4: case 22: d = cell.value.lVal; break;            // VT_I4, VT_INT
    case KVR_VT_R4: d = cell.value.fltVal; break;
    case KVR_VT_R8: return true;
    case 11: d = int16_t(cell.value.raw & 0xFFFF) ? -1.0 : 0.0; break; // VT_BOOL
    // Narrow tags read just their own low bits: a low byte of 200 gives -56 here and 200 under tag
    // 17.
    case 16: d = int8_t(cell.value.raw & 0xFF); break;               // VT_I1
    case 17: d = uint8_t(cell.value.raw & 0xFF); break;              // VT_UI1
    case 18: d = uint16_t(cell.value.raw & 0xFFFF); break;           // VT_UI2
    case 19: case 23: d = uint32_t(cell.value.lVal); break;          // VT_UI4, VT_UINT
    case 20: d = double(cell.value.raw); break;                      // VT_I8
    case 21: d = double(uint64_t(cell.value.raw)); break;            // VT_UI8
    case KVR_VT_BSTR:
    case KVR_VT_STRING: {
        const char *s = cell.value.strVal;
        if (!s)
            return false;
        std::string t(s);
        size_t a = t.find_first_not_of(' ');
        size_t b = t.find_last_not_of(' ');
        if (a == std::string::npos)
            return false;
        t = t.substr(a, b - a + 1);
        // from_chars accepts no leading plus, so it is stepped over. The number must fill the
        // trimmed text: " +1.5 " gives 1.5, while "1,5" and "1.5x" fail.
        const char *first = t.data() + (t[0] == '+' ? 1 : 0);
        auto r = std::from_chars(first, t.data() + t.size(), d);
        if (r.ec != std::errc() || r.ptr != t.data() + t.size())
            return false;
        break;
    }
    default:
        return false;
    }
    // The result is already in d, so the cell can be wiped. A string it pointed to is not freed
    // here.
    VariantInit(cell);
    cell.vt = KVR_VT_R8;
    cell.value.dblVal = d;
    return true;
}

} // namespace interpreter
