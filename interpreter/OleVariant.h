// Stand-ins for the few OLE Automation routines the call interface is defined by: length-prefixed
// byte strings and the value-cell helpers. The library hands every text out through ByteStringAlloc so
// that ByteStringFree can release it, whoever allocated the record.
#pragma once

#include "KVRInterpreter.h"

#include <cstdint>
#include <string_view>

namespace interpreter {

// A NUL-terminated copy with its byte length stored in the four bytes before the returned pointer.
char *ByteStringAlloc(std::string_view text);
void ByteStringFree(char *text);
uint32_t ByteStringLength(const char *text);

void VariantInit(_TValueCell &cell);

// Converts a host cell in place to a double (tag 5); gives false when the tag holds no number.
bool VariantChangeTypeToDouble(_TValueCell &cell);

} // namespace interpreter
