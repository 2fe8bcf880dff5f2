// vr_dbgen OUTPUT SQLFILE...
// Runs the SQL files in the given order against a new database and moves it to OUTPUT only when
// every statement succeeded, so that a broken SQL file never leaves a half-filled database behind.
// The SQL may check its own rows: each row that a file's statements add to the temporary table
// BuildErrors (column message) is reported with that file's name, and the database is not generated.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

bool Exec(sqlite3* db, const std::string& sql, const std::string& origin)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::cerr << "vr_dbgen: " << origin << ": " << (err ? err : "unknown error") << "\n";
        sqlite3_free(err);
        return false;
    }
    return true;
}

// Reports the rows a file's checks added to temp.BuildErrors after row Seen; false when there were any.
bool ReportBuildErrors(sqlite3* db, const std::string& origin, sqlite3_int64& seen)
{
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT rowid, message FROM temp.BuildErrors WHERE rowid > ? ORDER BY rowid", -1,
                           &query, nullptr) != SQLITE_OK)
        return true; // no checks of its own
    sqlite3_bind_int64(query, 1, seen);
    bool clean = true;
    while (sqlite3_step(query) == SQLITE_ROW) {
        seen = sqlite3_column_int64(query, 0);
        const unsigned char* message = sqlite3_column_text(query, 1);
        std::cerr << "vr_dbgen: " << origin << ": " << (message ? reinterpret_cast<const char*>(message) : "") << "\n";
        clean = false;
    }
    sqlite3_finalize(query);
    return clean;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: vr_dbgen OUTPUT [SQLFILE...]\n";
        return 2;
    }
    const std::string output = argv[1];
    const std::string temp = output + ".tmp";
    std::remove(temp.c_str());

    sqlite3* db = nullptr;
    if (sqlite3_open(temp.c_str(), &db) != SQLITE_OK) {
        std::cerr << "vr_dbgen: cannot create " << temp << "\n";
        return 1;
    }
    bool ok = Exec(db, "PRAGMA journal_mode=DELETE; PRAGMA foreign_keys=OFF; BEGIN;", output);
    bool checked = true; // every file runs on after a failed check, so that one build names every fault
    sqlite3_int64 seenErrors = 0;
    for (int i = 2; ok && i < argc; ++i) {
        std::string sql;
        if (!ReadFile(argv[i], sql)) {
            std::cerr << "vr_dbgen: cannot read " << argv[i] << "\n";
            ok = false;
            break;
        }
        ok = Exec(db, sql, argv[i]);
        checked = ReportBuildErrors(db, argv[i], seenErrors) && checked;
    }
    ok = ok && checked;
    ok = ok && Exec(db, "COMMIT;", output);
    sqlite3_close(db);
    if (!ok || std::rename(temp.c_str(), output.c_str()) != 0) {
        std::remove(temp.c_str());
        std::cerr << "vr_dbgen: " << output << " not generated\n";
        return 1;
    }
    return 0;
}
