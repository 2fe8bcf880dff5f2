#pragma once

// The files SQLite keeps beside a database file ("<name>-journal", "<name>-wal", "<name>-shm") and
// the working files of a file that is built under a name of its own and renamed when complete.

#include <QString>
#include <QStringList>

namespace environment {

// The rollback journal, the write-ahead log and its index of the database file Path.
QStringList DatabaseCompanions(const QString& path);

// Before a new file takes the name Path: removes a journal, write-ahead log or index left at that
// name by a database that is gone, so that SQLite never plays them into the new file at its first
// open. A leftover belongs to a live database while another process holds a lock on the file at
// Path (a writer with its journal) or on the index (a reader or writer of the log): then nothing is
// removed. Answers false with the leftover in Blocking when one is live or cannot be removed.
// Path must not be open in this process (closing the probe would drop its locks).
bool RemoveStaleCompanions(const QString& path, QString* blocking = nullptr);

} // namespace environment
