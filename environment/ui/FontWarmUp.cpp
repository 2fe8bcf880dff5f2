/*
 * Runs fontconfig's set-up and Qt's font listing on a helper thread, steered by one state under
 * FMutex. The helper initialises fontconfig, then sleeps until ApplicationMade asks for the list
 * or Await stops it. The first object registers itself, so AwaitFontWarmUp can join its thread.
 */
#include "FontWarmUp.h"

#include "HelperThread.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

namespace environment {

namespace {

// The warm-up of the process; code that measures text first awaits it without knowing its owner.
std::mutex& CurrentMutex()
{
    static std::mutex mutex;
    return mutex;
}

TFontWarmUp*& Current()
{
    static TFontWarmUp* current = nullptr;
    return current;
}

} // namespace

TFontWarmUp::TFontWarmUp()
{
    std::lock_guard<std::mutex> lock(CurrentMutex());
    if (Current())
        return;
    Current() = this;
    FThread = StartHelperThread([this] { Run(); });
}

void TFontWarmUp::Run()
{
    FcInit();
    std::unique_lock<std::mutex> lock(FMutex);
    // The predicate is tested before sleeping, so a state set during FcInit is not missed.
    FChanged.wait(lock, [this] { return FNext != TNext::Waiting; });
    if (FNext != TNext::ListFonts)
        return;
    lock.unlock();
    // Qt's font database locks itself: a text measured meanwhile waits for the list.
    QFontDatabase::families();
}

void TFontWarmUp::ApplicationMade()
{
    {
        std::lock_guard<std::mutex> lock(FMutex);
        if (FNext == TNext::Waiting && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            FNext = TNext::ListFonts;
    }
    FChanged.notify_one();
}

void TFontWarmUp::Await()
{
    {
        std::lock_guard<std::mutex> lock(FMutex);
        // A listing already requested stays requested, and the join below waits for it.
        if (FNext == TNext::Waiting)
            FNext = TNext::Stop;
    }
    FChanged.notify_one();
    // False after an earlier join or where the constructor started no thread.
    if (FThread.joinable())
        FThread.join();
}

TFontWarmUp::~TFontWarmUp()
{
    Await();
    std::lock_guard<std::mutex> lock(CurrentMutex());
    if (Current() == this)
        Current() = nullptr;
}

void AwaitFontWarmUp()
{
    // Held through the join, so the destructor cannot finish meanwhile; Run never takes this
    // mutex.
    std::lock_guard<std::mutex> lock(CurrentMutex());
    if (TFontWarmUp* current = Current())
        current->Await();
}

} // namespace environment
