#pragma once

// Entries of the log that span several lines by the program's own design (the crash report and its
// blocks). Every other entry has its control characters escaped, so that no text from outside can
// start a line of its own.

#include "logger.h"

#include <QStringList>

namespace environment {

/// One entry of the lines joined by CR LF; the text of each line is escaped as any entry's is.
void WriteLogBlock(TLog& log, int level, int kind, const QStringList& lines);

} // namespace environment
