#pragma once

// The databases the program opens at its start, opened as the bare window of the start-up benchmark
// opens them (in-process and as its own program).

#include "ADOHelper.h"

#include <QString>

#include <memory>
#include <vector>

namespace bench {

inline const char* const StartDatabases[] = {"VRUserClean.mdb", "RUZorov.mdb", "I18N.MDB", "Typologie.mdb"};

// Opens each of StartDatabases in the folder (ending in "/"): the user database for writing, as the
// program writes it, the others read-only. Empty when one cannot be opened.
inline std::vector<std::unique_ptr<environment::TDbConnection>> OpenStartDatabases(const QString& folder)
{
    std::vector<std::unique_ptr<environment::TDbConnection>> connections;
    for (const char* name : StartDatabases) {
        const bool readOnly = qstrcmp(name, "VRUserClean.mdb") != 0;
        connections.push_back(environment::OpenJetDatabase(folder + QLatin1String(name), readOnly));
        if (!connections.back())
            return {};
    }
    return connections;
}

} // namespace bench
