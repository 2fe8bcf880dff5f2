#pragma once

// A rollback journal as a killed write of another database leaves it: valid, hot, and full of that
// database's pages. Copied beside a file of the same name, SQLite plays it into that file at its
// first open. And a database as a crash in the middle of its own transaction leaves it.

#include <QFile>
#include <QString>

#include <sqlite3.h>

namespace testsupport {

inline bool WriteForeignHotJournal(const QString& scratchFolder, const QString& journal)
{
    const QString db = scratchFolder + QStringLiteral("/fremd.sqlite");
    QFile::remove(db);
    sqlite3* h = nullptr;
    if (sqlite3_open(QFile::encodeName(db).constData(), &h) != SQLITE_OK)
        return false;
    auto exec = [h](const char* sql) { return sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    // A small cache makes the open write spill its journal to the file long before it ends.
    bool ok = exec("PRAGMA journal_mode = DELETE") && exec("PRAGMA cache_size = 2") && exec("create table t(x)")
              && exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
                      "insert into t select randomblob(500) from n")
              && exec("begin") && exec("update t set x = randomblob(500)");
    ok = ok && QFile::exists(db + QStringLiteral("-journal"));
    QFile::remove(journal);
    ok = ok && QFile::copy(db + QStringLiteral("-journal"), journal);
    exec("rollback");
    sqlite3_close(h);
    QFile::remove(db);
    return ok;
}

// A database of CrashRows rows (columns n, changed, x) at Path as a process killed in the middle of
// a transaction leaves it: the update that sets "changed" on every row has spilled part of its
// pages into the file, and the hot journal beside it holds them as they were committed. Opened
// by SQLite, the file has no changed row; without its journal, most rows show the update.
inline constexpr int CrashRows = 2000;

inline bool WriteCrashLeftDatabase(const QString& scratchFolder, const QString& path)
{
    const QString db = scratchFolder + QStringLiteral("/absturz.sqlite");
    QFile::remove(db);
    sqlite3* h = nullptr;
    if (sqlite3_open(QFile::encodeName(db).constData(), &h) != SQLITE_OK)
        return false;
    auto exec = [h](const char* sql) { return sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    bool ok = exec("PRAGMA journal_mode = DELETE") && exec("PRAGMA cache_size = 2")
              && exec("create table t(n integer primary key, changed integer, x blob)")
              && exec("with recursive k(i) as (select 1 union all select i + 1 from k where i < 2000) "
                      "insert into t select i, 0, randomblob(500) from k")
              && exec("begin") && exec("update t set changed = 1, x = randomblob(500)");
    for (const QString& suffix : {QString(), QStringLiteral("-journal")}) {
        QFile::remove(path + suffix);
        ok = ok && QFile::copy(db + suffix, path + suffix);
    }
    exec("rollback");
    sqlite3_close(h);
    QFile::remove(db);
    return ok;
}

} // namespace testsupport
