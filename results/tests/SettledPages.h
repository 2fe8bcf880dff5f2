#pragma once

// Waiting for the result frame as a user waits for it: the window's event loop runs until the
// pages asked for are made, read and laid out.

#include "vResult.h"

#include <QChildEvent>
#include <QEventLoop>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

#include <functional>
#include <map>
#include <utility>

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

// The pages the frame gives its browsers, as the browsers see them: each page is a document a
// browser takes as its own. Seen, when set, is told each one as it comes.
class TGivenPages : public QObject
{
public:
    explicit TGivenPages(const results::TFrmResult& frame, std::function<void(const QTextBrowser&)> seen = {})
        : FSeen(std::move(seen))
    {
        for (QTextBrowser* browser : {frame.HTMLRaum, frame.htmlHeizLast, frame.htmlVentile, frame.htmlSanierung})
            browser->installEventFilter(this);
    }
    /// How many pages each browser (by its object name) was given.
    std::map<QString, int> Counts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded
            && qobject_cast<QTextDocument*>(static_cast<QChildEvent*>(event)->child()))
            if (auto* browser = qobject_cast<QTextBrowser*>(watched)) {
                ++Counts[browser->objectName()];
                if (FSeen)
                    FSeen(*browser);
            }
        return false;
    }

private:
    std::function<void(const QTextBrowser&)> FSeen;
};

} // namespace restest
