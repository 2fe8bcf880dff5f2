// Operations 40 to 57 of the expression machine: the host functions, which turn their arguments into
// the fixed argument lists of the host's callbacks, and the text functions VDISTRING, VDICSTRING,
// VDIISTRING and VDIRSTRING.
#pragma once

#include "Program.h"

namespace interpreter {

// Pops the operation's arguments, calls the callback or text function and pushes its result:
// 0 or a code (a callback's nonzero error value is passed on unchanged).
int ExecuteHostOperation(const TCommand &command);

} // namespace interpreter
