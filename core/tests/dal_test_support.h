#pragma once

// Shared pieces of the data-access, bus and loader tests.

#include <QString>
#include <QTemporaryDir>

#include "modUtils.h"

#include <ostream>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Collects the lines of the data-access log while it lives.
class TRecordingDalLogger : public core::TModelLogger
{
public:
    TRecordingDalLogger() { core::TDalLogManager::GetManagerInstance()->SetLogger(this); }
    ~TRecordingDalLogger() override { core::TDalLogManager::GetManagerInstance()->SetLogger(nullptr); }
    void Log(const QString& text, int kind, std::uint8_t level, int code, int category) override
    {
        Lines.push_back({text, kind, level});
    }

    struct TLine
    {
        QString Text;
        int Kind;
        int Level;
    };
    std::vector<TLine> Lines;
};
