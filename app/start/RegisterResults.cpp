/*
 * Forwards registration to the results module, so callers need not include vResult.h.
 */
#include "RegisterResults.h"

#include "vResult.h"

namespace app {

void RegisterResults()
{
    results::RegisterResultPage();
}

} // namespace app
