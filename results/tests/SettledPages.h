#pragma once

// Waiting for the result frame as a user waits for it: the window's event loop runs until the
// pages asked for are made, read and laid out.

#include "vResult.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace restest {

inline void WaitUntilSettled(results::TFrmResult& frame)
{
    if (frame.IsSettled())
        return;
    QEventLoop loop;
    QObject::connect(&frame, &results::TFrmResult::Settled, &loop, &QEventLoop::quit);
    // Only a frame that never settles meets this bound (minutes, far beyond any page here).
    QTimer never;
    never.setSingleShot(true);
    QObject::connect(&never, &QTimer::timeout, &loop, [&loop] {
        ADD_FAILURE() << "the result pages never settled";
        loop.quit();
    });
    never.start(300000);
    loop.exec();
}

} // namespace restest
