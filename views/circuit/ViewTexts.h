#pragma once

#include "frmMeldungI18N.h"
#include "logger.h"

#include <QString>

namespace views_circuit {

// A translated text by number; the German text of the form when the text database has none.
inline QString Tx(int nr, const char* fallback)
{
    const QString text = environment::GetText(nr);
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

// A line of the error log.
inline void LogError(const QString& text)
{
    environment::Log().Write(2, environment::lkError, text);
}

} // namespace views_circuit
