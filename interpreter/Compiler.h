// The compiler: turns a normalised program text, read through the context's lexer, into a program of
// the program store. Every problem becomes a diagnostic (codes below 1500 errors, from 1500 warnings).
#pragma once

#include <cstdint>
#include <string_view>

namespace interpreter {

// Compiles the text the context's lexer was started on into a new program. Writes its handle (0 when
// compiling failed; the failed program is freed) and gives 0 or the first error code.
int CompileProgram(int32_t &handle);

// Normalises `text`, starts the lexer on it and compiles it: the whole path of a compiling request.
int CompileProgramText(std::string_view text, int32_t &handle);

} // namespace interpreter
