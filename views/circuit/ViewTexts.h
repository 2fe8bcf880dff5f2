#pragma once

#include "frmMeldungI18N.h"
#include "logger.h"

#include <QString>

namespace views_circuit {

// A line of the error log.
inline void LogError(const QString& text)
{
    environment::Log().Write(2, environment::lkError, text);
}

} // namespace views_circuit
