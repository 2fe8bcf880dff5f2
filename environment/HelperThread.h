#pragma once

// A thread that works beside the one that starts it, from the moment it is started.

#include <functional>
#include <thread>

namespace environment {

/// Starts Work on a new thread kept off the caller's processor (when there is another): a new
/// thread may otherwise wait on the processor of the thread that made it until the scheduler
/// next balances its load, which can take longer than a short piece of work itself.
std::thread StartHelperThread(std::function<void()> work);

} // namespace environment
