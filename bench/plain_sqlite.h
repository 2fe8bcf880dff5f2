// The plain-SQLite side the benchmarks measure the program against: a connection with the
// program's durability settings and a read of whole rows through SQLite's C interface.
#pragma once

#include <QString>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace benchplain {

struct TSqlite
{
    sqlite3* Db = nullptr;
    std::vector<sqlite3_stmt*> Statements;

    explicit TSqlite(const QString& file)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &Db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
            || !Exec("PRAGMA journal_mode=DELETE") || !Exec("PRAGMA synchronous=FULL")) {
            sqlite3_close(Db);
            Db = nullptr;
        }
    }
    ~TSqlite()
    {
        for (sqlite3_stmt* s : Statements)
            sqlite3_finalize(s);
        sqlite3_close(Db);
    }
    bool Exec(const char* sql) { return sqlite3_exec(Db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    sqlite3_stmt* Prepare(const std::string& sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(Db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            return nullptr;
        Statements.push_back(s);
        return s;
    }
};

// Reads every column of every row as the program would take it (numbers as numbers, texts as
// texts); the answer is a checksum, so that nothing is optimised away. uuids collects the column
// UUID when asked.
inline double ReadAllRows(sqlite3_stmt* select, std::vector<std::string>* uuids = nullptr)
{
    double sum = 0.0;
    const int columns = sqlite3_column_count(select);
    int uuidColumn = -1;
    for (int i = 0; i < columns; ++i)
        if (sqlite3_stricmp(sqlite3_column_name(select, i), "UUID") == 0)
            uuidColumn = i;
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(select, i)) {
            case SQLITE_INTEGER: sum += double(sqlite3_column_int64(select, i)); break;
            case SQLITE_FLOAT: sum += sqlite3_column_double(select, i); break;
            case SQLITE_TEXT: sum += sqlite3_column_bytes(select, i); break;
            default: break;
            }
        }
        if (uuids && uuidColumn >= 0 && sqlite3_column_type(select, uuidColumn) == SQLITE_TEXT)
            uuids->emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, uuidColumn)));
    }
    sqlite3_reset(select);
    return sum;
}

} // namespace benchplain
