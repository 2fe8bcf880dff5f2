// Debugging: breakpoints by line, watched variables and the watch listing.
#pragma once

namespace interpreter {

// The watch listing of the current function: its watched header variables, variables and result
// variable, handed to the listing sink at once.
void WriteWatchListing();

} // namespace interpreter
