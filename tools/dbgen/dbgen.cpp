// vr_dbgen OUTPUT SQLFILE...
// Runs the SQL files in the given order against a new database and moves it to OUTPUT only when
// every statement succeeded, so that a broken SQL file never leaves a half-filled database behind.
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
    for (int i = 2; ok && i < argc; ++i) {
        std::string sql;
        if (!ReadFile(argv[i], sql)) {
            std::cerr << "vr_dbgen: cannot read " << argv[i] << "\n";
            ok = false;
            break;
        }
        ok = Exec(db, sql, argv[i]);
    }
    ok = ok && Exec(db, "COMMIT;", output);
    sqlite3_close(db);
    if (!ok || std::rename(temp.c_str(), output.c_str()) != 0) {
        std::remove(temp.c_str());
        std::cerr << "vr_dbgen: " << output << " not generated\n";
        return 1;
    }
    return 0;
}
