// Feeds arbitrary program text to the compiler, with every trace level on, from a fresh context each
// time so that leaks of one input are not hidden by the next.
#include "Compiler.h"
#include "Context.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
void Discard(const char *) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace interpreter;
    ResetContext();
    TInterpreterContext &c = Ctx();
    c.Callbacks.TraceSink = Discard;
    c.Callbacks.ErrorSink = Discard;
    c.Callbacks.ListingSink = Discard;
    c.Messages.MessageLevel = 9;
    const std::string text(reinterpret_cast<const char *>(data), size);
    int32_t handle = 0;
    CompileProgramText(text, handle);
    FlushTrace();
    FlushErrors();
    ResetContext();
    return 0;
}
