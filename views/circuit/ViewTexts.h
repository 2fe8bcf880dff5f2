#pragma once

#include "frmMeldungI18N.h"

#include <QString>

namespace views_circuit {

// A translated text by number; the German text of the form when the text database has none.
inline QString Tx(int nr, const char* fallback)
{
    const QString text = environment::GetText(nr);
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

} // namespace views_circuit
