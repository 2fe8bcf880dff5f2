#pragma once

// The system's font set-up (reading the font configuration, listing the installed fonts) is the
// longest single step of a start and needs nothing of the program. A helper thread does it while
// the start does its own first steps: it reads the configuration as soon as the process runs and
// lists the fonts once the application object exists. Code that may be the first to measure text
// waits for it (AwaitFontWarmUp), so that the two threads never read the configuration both;
// text measured before would still be right, only the set-up would be done twice.

#include <condition_variable>
#include <mutex>
#include <thread>

namespace environment {

class TFontWarmUp {
public:
    /// Starts reading the font configuration; made before the application object. Nothing
    /// happens when a warm-up of the process exists already.
    TFontWarmUp();
    /// The application object exists: the helper lists the fonts into Qt's font database.
    void ApplicationMade();
    /// Waits for the helper to end; it lists no fonts when ApplicationMade was not called yet.
    /// Call it before the application object goes.
    void Await();
    ~TFontWarmUp();
    TFontWarmUp(const TFontWarmUp&) = delete;
    TFontWarmUp& operator=(const TFontWarmUp&) = delete;

private:
    enum class TNext { Waiting, ListFonts, Stop };
    void Run();

    std::mutex FMutex;
    std::condition_variable FChanged;
    TNext FNext = TNext::Waiting;
    std::thread FThread;
};

/// Waits for the warm-up of the process, if one runs; returns at once otherwise.
void AwaitFontWarmUp();

} // namespace environment
