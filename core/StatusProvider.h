#pragma once

// Receiver of a manager's progress: the text and percentage of the loader being run, and a status
// line. The program's front end implements it; without one, progress goes nowhere.

#include <QString>

namespace core {

class TStatusProvider {
public:
    virtual ~TStatusProvider() = default;
    virtual void ShowProgress(const QString& text, int percent) = 0;
    virtual void ShowStatus(const QString& text) = 0;

    /// Count when Count is below Index; otherwise the whole part of Index * 100 / Count.
    static int CalcPercent(int index, int count)
    {
        if (count < index)
            return count;
        return static_cast<int>(static_cast<long long>(index) * 100 / count);
    }
};

} // namespace core
