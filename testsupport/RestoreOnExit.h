#pragma once
// Restores process-wide state a test changed (a hook, the log level, the language, the default locale)
// when the test's scope ends, also when an ASSERT leaves the test early: a hook that captured the
// test's locals must not outlive them, and the next test of the binary must start from the defaults.

#include <QLocale>

#include <functional>
#include <utility>

namespace testsupport {

class TRestoreOnExit
{
public:
    explicit TRestoreOnExit(std::function<void()> restore) : FRestore(std::move(restore)) {}
    ~TRestoreOnExit()
    {
        if (FRestore)
            FRestore();
    }
    TRestoreOnExit(const TRestoreOnExit&) = delete;
    TRestoreOnExit& operator=(const TRestoreOnExit&) = delete;

private:
    std::function<void()> FRestore;
};

/// Puts back the default locale that was in force when the guard was made.
class TDefaultLocaleGuard
{
public:
    TDefaultLocaleGuard() = default;
    ~TDefaultLocaleGuard() { QLocale::setDefault(FSaved); }
    TDefaultLocaleGuard(const TDefaultLocaleGuard&) = delete;
    TDefaultLocaleGuard& operator=(const TDefaultLocaleGuard&) = delete;

private:
    QLocale FSaved;
};

} // namespace testsupport
