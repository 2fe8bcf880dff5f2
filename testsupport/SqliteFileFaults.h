#pragma once

// For one test: SQLite's files refuse to open as the system would refuse them. While it lives, every
// connection opened after it goes through a layer over the default one that asks Refuse for each open
// of a database, journal or log; a non-zero answer is the errno the open fails with (SQLite then
// answers "unable to open database file"). Connections opened meanwhile must be closed before it goes.
// Works where Qt's driver and the program share one SQLite, as on the machines the tests run on.

#include <sqlite3.h>

#include <cerrno>
#include <functional>

namespace testsupport {

class TSqliteFileFaults {
public:
    // Name: the file's full name; answers the errno to refuse it with, 0 to open it.
    using TRefuse = std::function<int(const char* name)>;

    explicit TSqliteFileFaults(TRefuse refuse)
    {
        Refuse() = std::move(refuse);
        FBase = sqlite3_vfs_find(nullptr);
        Base() = FBase;
        FLayer = *FBase;
        FLayer.zName = "vr-file-faults";
        FLayer.xOpen = &Open;
        sqlite3_vfs_register(&FLayer, 1);
    }
    ~TSqliteFileFaults()
    {
        sqlite3_vfs_register(FBase, 1);
        sqlite3_vfs_unregister(&FLayer);
        Refuse() = nullptr;
    }
    TSqliteFileFaults(const TSqliteFileFaults&) = delete;
    TSqliteFileFaults& operator=(const TSqliteFileFaults&) = delete;

    // How many opens were refused.
    static int& Refused()
    {
        static int refused = 0;
        return refused;
    }

private:
    static TRefuse& Refuse()
    {
        static TRefuse refuse;
        return refuse;
    }
    static sqlite3_vfs*& Base()
    {
        static sqlite3_vfs* base = nullptr;
        return base;
    }
    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        if (name && Refuse())
            if (const int error = Refuse()(name); error != 0) {
                ++Refused();
                errno = error;
                file->pMethods = nullptr;
                return SQLITE_CANTOPEN;
            }
        return Base()->xOpen(Base(), name, file, flags, outFlags);
    }

    sqlite3_vfs* FBase = nullptr;
    sqlite3_vfs FLayer {};
};

} // namespace testsupport
