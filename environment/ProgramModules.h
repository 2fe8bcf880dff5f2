#pragma once

#include <QString>

namespace environment {

// Parts of the program that need a large library of their own (charts, the network) are built as
// modules beside the executable and loaded when first used, so that a start does not load those
// libraries. A module is found in the executable's folder, else in the build's own program folder
// (for the test programs, which live elsewhere); never through a search path.

// The function `entry` of the module `name` (its file name without folder, e.g.
// "libvr_charts_module.so"), loaded on first use and kept for the rest of the process. Null when the
// module or the function is missing; *error then says which and why.
void* ProgramModuleEntry(const char* name, const char* entry, QString* error = nullptr);

// The entry as a function pointer of the caller's type, e.g. ProgramModuleFunction<TMake*>(...).
template <typename Function>
Function* ProgramModuleFunction(const char* name, const char* entry, QString* error = nullptr)
{
    return reinterpret_cast<Function*>(ProgramModuleEntry(name, entry, error));
}

} // namespace environment
