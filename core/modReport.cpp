/*
 * Builds a report and stamps it with the current local time.
 */
#include "modReport.h"

namespace core {

TReport::TReport(const QString& text, std::uint8_t level, int code)
    : FText(text)
    , FLevel(level)
    , FCode(code)
    , FTime(QDateTime::currentDateTime())
{
}

} // namespace core
