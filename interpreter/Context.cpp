#include "Context.h"

namespace interpreter {

namespace {
std::unique_ptr<TInterpreterContext> &Holder()
{
    static std::unique_ptr<TInterpreterContext> context = std::make_unique<TInterpreterContext>();
    return context;
}
} // namespace

TInterpreterContext &Ctx()
{
    return *Holder();
}

void ResetContext()
{
    // The old context is gone before the new one exists, so nothing of it survives into the new one.
    Holder().reset();
    Holder() = std::make_unique<TInterpreterContext>();
}

} // namespace interpreter
