#pragma once

#include <QString>

namespace calc {

// SQLite takes file paths of up to 512 bytes, and the journal beside the file adds "-journal".
inline constexpr int MaxProjectPathBytes = 504;
// False, and the user is told what is wrong, when the path is too long for a project file.
bool CheckProjectPathLength(const QString& path);

} // namespace calc
