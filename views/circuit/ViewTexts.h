#pragma once

#include "ToolsQN.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QLocale>
#include <QString>

namespace views_circuit {

// A line of the error log.
inline void LogError(const QString& text)
{
    environment::Log().Write(2, environment::lkError, text);
}

// A number the page writes into a cell, without group separators: the cell reads it back as typed
// text, which takes none.
inline QString CellNumberText(double value, int decimals)
{
    QLocale plain;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', decimals);
}

// True, once the user is told (text 9850), when text typed or pasted into a cell holds a group
// separator: "0.350" is a slip or meant as the decimal point and never becomes 350. The caller
// keeps the cell's old value.
inline bool GroupSeparatorRefused(const QString& text)
{
    if (!environment::GroupSeparatorTyped(text))
        return false;
    environment::ShowWarningText(environment::GroupSeparatorMessage(text));
    return true;
}

/// The number a grid cell was given, typed or pasted; text that is no number ("abc", "0.350") is
/// told in a message box and gives nullopt, so that the cell keeps its stored value.
inline std::optional<double> TypedCellNumber(const QString& text)
{
    const std::optional<double> value = environment::TypedNumber(text);
    if (!value)
        environment::ShowWarningText(environment::NoNumberMessage(text));
    return value;
}

/// The same for a cell whose value is never negative (a kv value, a radiator's output): a negative
/// number is told too and gives nullopt.
inline std::optional<double> TypedCellAmount(const QString& text)
{
    const std::optional<double> value = TypedCellNumber(text);
    if (value && *value < 0.0) {
        environment::ShowWarningText(environment::FormatText(
            environment::TextOrFallback(9851, "Der Wert darf nicht negativ sein (%s)."), text.trimmed(), {}, {}));
        return std::nullopt;
    }
    return value;
}

} // namespace views_circuit
