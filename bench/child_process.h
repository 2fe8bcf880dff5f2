#pragma once

// What the two programs of the starts as new processes (startup_child, startup_bare) share: they
// run on Qt's offscreen platform unless told otherwise, and report the moment their window was
// shown as the steady clock in nanoseconds on standard output (the same clock in every process).

#include <QByteArray>
#include <QtGlobal>

#include <chrono>
#include <cstdio>

namespace bench {

inline void UseOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline std::chrono::steady_clock::duration ShownNow()
{
    return std::chrono::steady_clock::now().time_since_epoch();
}

inline void ReportShown(std::chrono::steady_clock::duration shown)
{
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(shown).count()));
    std::fflush(stdout);
}

} // namespace bench
