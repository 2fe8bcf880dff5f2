#pragma once

// A run that stops after each of its steps until its owner asks for the next one (a C++ coroutine):
// a long calculation is driven a step per turn of the window's event loop, with the run's
// transaction and its other scoped state kept in the coroutine's frame between steps. Destroying an
// unfinished run ends it there, its scoped state undone as on any other way out.

#include <coroutine>
#include <exception>
#include <utility>

namespace calc {

class TCalcSteps
{
public:
    struct promise_type
    {
        std::exception_ptr Failure;
        TCalcSteps get_return_object() { return TCalcSteps(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        // co_yield 0 ends a step.
        std::suspend_always yield_value(int) noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { Failure = std::current_exception(); }
    };

    TCalcSteps() = default;
    TCalcSteps(TCalcSteps&& other) noexcept : FHandle(std::exchange(other.FHandle, {})) {}
    TCalcSteps& operator=(TCalcSteps&& other) noexcept
    {
        if (this != &other) {
            Reset();
            FHandle = std::exchange(other.FHandle, {});
        }
        return *this;
    }
    TCalcSteps(const TCalcSteps&) = delete;
    TCalcSteps& operator=(const TCalcSteps&) = delete;
    ~TCalcSteps() { Reset(); }

    // Runs the next step; false once the run is over. A failure the run did not handle is raised here.
    bool Next()
    {
        if (!FHandle || FHandle.done())
            return false;
        FHandle.resume();
        if (std::exception_ptr failure = std::exchange(FHandle.promise().Failure, {}))
            std::rethrow_exception(failure);
        return !FHandle.done();
    }
    // Runs every step that is left.
    void RunToEnd()
    {
        while (Next()) {
        }
    }

private:
    explicit TCalcSteps(std::coroutine_handle<promise_type> handle) : FHandle(handle) {}
    void Reset()
    {
        if (FHandle)
            FHandle.destroy();
        FHandle = {};
    }
    std::coroutine_handle<promise_type> FHandle;
};

} // namespace calc
