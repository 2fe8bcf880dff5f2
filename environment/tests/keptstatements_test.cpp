// Statements kept per connection and the memo of rows read from read-only connections: reuse
// gives the same rows as a fresh statement, a statement holds no lock between uses, a nested use
// of the same text reads its own rows, a statement found again through a handle runs on the file
// its connection has open now, and a memo (of rows, texts or the schema) is dropped when its file,
// its connection or the language changes.

#include "KeptStatements.h"
#include "ADOHelper.h"
#include "RestoreOnExit.h"
#include "WriteTransaction.h"
#include "frmMeldungI18N.h"
#include "tempdb.h"

#include <QDateTime>
#include <QFile>

#include <functional>

using namespace environment;

namespace {

// Each test works on its own temporary database file with the rows 1 to 3 of table T. The memos
// are not part of the fixture, so they have to be emptied between tests. The Texts overloads bring
// streamed and memoised rows to the same shape, a list of first columns, so that expectations
// compare directly.
class KeptStatements : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test opens a database in a
        // folder that was not created.
        ASSERT_TRUE(Temp.isValid());
        Path = Temp.filePath(QStringLiteral("kept.db"));
        // Later expectations count on exactly these rows: Nr 4 and above are free, and a test that
        // needs them inserts them itself.
        testdb::CreateDatabase(Path, {QStringLiteral("create table T (Nr integer, Txt text)"),
                                      QStringLiteral("insert into T values (1, 'a')"),
                                      QStringLiteral("insert into T values (2, 'b')"),
                                      QStringLiteral("insert into T values (3, 'c')")});
    }
    // Memos live outside the fixture. Without this call, rows remembered in one test could still
    // be held when the next one starts.
    void TearDown() override { ClearRowMemos(); }

    // Runs the statement through the kept-statement path and takes column 0 of each row. The
    // callback runs while the statement still stands on its row, which the nesting test relies on.
    static QStringList Texts(const QSqlDatabase& db, const QString& sql, const TBoundValues& values)
    {
        QStringList texts;
        ForEachKeptRow(db, sql, values, [&](const QSqlQuery& q) { texts << q.value(0).toString(); });
        return texts;
    }
    // The counterpart for memoised rows. It touches no connection, so what it returns is what the
    // memo handed out.
    static QStringList Texts(const TRows& rows)
    {
        QStringList texts;
        for (const TRow& row : rows)
            texts << row.at(0).toString();
        return texts;
    }

    // The folder is deleted with the fixture. Connections are locals of the test bodies and so are
    // gone before that.
    QTemporaryDir Temp;
    QString Path;
};

TEST_F(KeptStatements, RepeatedRunsBindNewValuesByNameOrPosition)
{
    auto db = OpenJetDatabase(Path, false);
    ASSERT_TRUE(db);
    const QString byName = QStringLiteral("select Txt from T where Nr >= :Nr order by Nr");
    // The same text runs three times with 2, 3 and 9 and must give two rows, one row and none. A
    // value left bound, or a cursor not rewound, would show up as rows of the run before.
    EXPECT_EQ(Texts(db->Database(), byName, {{QStringLiteral(":Nr"), 2}}), (QStringList{"b", "c"}));
    EXPECT_EQ(Texts(db->Database(), byName, {{QStringLiteral(":Nr"), 3}}), (QStringList{"c"}));
    EXPECT_EQ(Texts(db->Database(), byName, {{QStringLiteral(":Nr"), 9}}), QStringList{});
    // Values without a name go to the question marks in list order, so 1 and 2 become the two
    // bounds and select a and b.
    const QString byPosition = QStringLiteral("select Txt from T where Nr between ? and ? order by Nr");
    EXPECT_EQ(Texts(db->Database(), byPosition, {{QString(), 1}, {QString(), 2}}), (QStringList{"a", "b"}));
}

TEST_F(KeptStatements, ANestedUseOfTheSameTextReadsItsOwnRows)
{
    auto db = OpenJetDatabase(Path, false);
    ASSERT_TRUE(db);
    const QString sql = QStringLiteral("select Txt from T where Nr >= ? order by Nr");
    QStringList outer, inner;
    ForEachKeptRow(db->Database(), sql, {{QString(), 1}}, [&](const QSqlQuery& q) {
        outer << q.value(0).toString();
        // The same text runs again while the outer loop stands on a row. Bound to 3, it yields c
        // once per outer row, hence three times. If both shared one cursor, the inner run would
        // rebind it and the outer loop would lose b and c.
        inner << Texts(db->Database(), sql, {{QString(), 3}});
    });
    EXPECT_EQ(outer, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(inner, (QStringList{"c", "c", "c"}));
}

TEST_F(KeptStatements, AStatementLeftHalfReadHoldsNoLock)
{
    auto reader = OpenJetDatabase(Path, false);
    ASSERT_TRUE(reader);
    // Only the first row is taken; the rest stays unread.
    {
        // The lease ends at the closing brace with b and c unread. SQLite keeps a shared lock for
        // a select that is neither finished nor reset, so giving the statement back has to reset
        // it.
        TKeptStatement statement(reader->Database(), QStringLiteral("select Txt from T order by Nr"));
        ASSERT_TRUE(statement.Query().exec());
        ASSERT_TRUE(statement.Query().next());
    }
    // A writer of another connection needs the whole file to itself.
    auto writer = OpenJetDatabase(Path, false);
    ASSERT_TRUE(writer);
    QSqlQuery q(writer->Database());
    // SQLite refuses this as long as another connection holds a shared lock, and the reader is
    // still open here. Success therefore shows that the connection is open but idle. The error
    // text is printed to tell a lock from other failures.
    EXPECT_TRUE(q.exec(QStringLiteral("begin exclusive"))) << q.lastError().text().toStdString();
    EXPECT_TRUE(q.exec(QStringLiteral("commit")));
}

// A writer of another connection that needs the whole file to itself.
bool OtherWriterGetsTheFile(const QString& path)
{
    // Opened for the one call and closed on return, so the probe leaves no lock behind for the
    // next check.
    auto writer = OpenJetDatabase(path, false);
    QSqlQuery q(writer->Database());
    q.exec(QStringLiteral("pragma busy_timeout = 0")); // no waiting for a lock that is held
    // The result is stored before the rollback. When the begin was refused, there is nothing to
    // roll back and the rollback's own result does not matter.
    const bool got = q.exec(QStringLiteral("begin exclusive"));
    q.exec(QStringLiteral("rollback"));
    return got;
}

TEST_F(KeptStatements, ABurstReadsAReadOnlyFileInOneTransactionThatEndsWithIt)
{
    // Two read-only connections are used because they join the burst in different ways: one
    // through a kept statement, the other by an explicit call.
    auto reader = OpenJetDatabase(Path, true);
    auto plain = OpenJetDatabase(Path, true);
    auto own = OpenJetDatabase(Path, false); // the program's own writable file is never joined
    ASSERT_TRUE(reader && plain && own);
    const QString sql = QStringLiteral("select Txt from T where Nr = ?");
    {
        // The burst itself names no connection. The first kept read on a read-only connection
        // opens the transaction there, and it stays open after the rows are read.
        TReadBurst outer;
        EXPECT_EQ(Texts(reader->Database(), sql, {{QString(), 1}}), QStringList{"a"});
        EXPECT_EQ(Texts(own->Database(), sql, {{QString(), 1}}), QStringList{"a"});
        EXPECT_TRUE(TransactionActive(reader->Database()));
        // The writable connection has run the same text inside the burst, yet no transaction was
        // started on it.
        EXPECT_FALSE(TransactionActive(own->Database()));
        {
            // Ends at the next brace while the outer burst still runs, so its end must leave the
            // reader's transaction open.
            TReadBurst inner;
            EXPECT_EQ(Texts(reader->Database(), sql, {{QString(), 2}}), QStringList{"b"});
        }
        // Only the outermost burst ends the transaction.
        EXPECT_TRUE(TransactionActive(reader->Database()));
        // A reader that is no kept statement joins on its own.
        JoinReadBurst(plain->Database());
        // The join comes before this query so that its read already falls inside the transaction.
        // A plain QSqlQuery would not start one by itself.
        QSqlQuery q(plain->Database());
        ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from T")) && q.next());
        EXPECT_TRUE(TransactionActive(plain->Database()));
        // The open read transactions hold shared locks, so an exclusive writer is turned away.
        // After the burst the same probe must succeed.
        EXPECT_FALSE(OtherWriterGetsTheFile(Path));
    }
    // The end of the outer burst closes the transactions of both connections, whichever way they
    // joined.
    EXPECT_FALSE(TransactionActive(reader->Database()));
    EXPECT_FALSE(TransactionActive(plain->Database()));
    EXPECT_TRUE(OtherWriterGetsTheFile(Path));
    // Outside a burst each read takes and drops its lock as before.
    EXPECT_EQ(Texts(reader->Database(), sql, {{QString(), 3}}), QStringList{"c"});
    // With no burst alive, the read just done must not have left a transaction open.
    EXPECT_FALSE(TransactionActive(reader->Database()));
}

TEST_F(KeptStatements, AConnectionClosedDuringABurstIsLeftAloneAndSoIsAWriterUnderItsName)
{
    const QString sql = QStringLiteral("select Txt from T where Nr = 1");
    QString name;
    // Declared outside the burst so that the writer is still open, with its transaction running,
    // when the burst ends.
    QSqlDatabase writer;
    {
        TReadBurst burst;
        {
            auto reader = OpenJetDatabase(Path, true);
            ASSERT_TRUE(reader);
            // The name is taken while the reader lives, because the writer is registered under it
            // after the reader is gone.
            name = reader->Database().connectionName();
            // This read makes the connection part of the burst. The reader then closes at the
            // brace below, with the burst still running.
            EXPECT_EQ(Texts(reader->Database(), sql, {}), QStringList{"a"});
        }
        // The name now stands for a different, writable connection. A burst that looked its
        // members up by name alone at its end would find this one.
        writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        writer.setDatabaseName(Path);
        ASSERT_TRUE(writer.open());
        // Begun inside the burst's scope. If the burst ended it by mistake, TransactionActive
        // below would report false.
        ASSERT_TRUE(writer.transaction());
    }
    // The burst's end did not commit the writer's transaction.
    EXPECT_TRUE(TransactionActive(writer));
    writer.rollback();
    writer.close();
    // Qt wants no handle left on a connection when it is removed, so the last one is emptied
    // first.
    writer = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

TEST_F(KeptStatements, AFailingStatementRaisesWithItsText)
{
    auto db = OpenJetDatabase(Path, false);
    ASSERT_TRUE(db);
    const QString sql = QStringLiteral("select Txt from Missing where Nr = :Nr");
    // Two rounds, because a failed first attempt must not leave behind a kept statement that makes
    // the second one behave differently.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Texts(db->Database(), sql, {{QStringLiteral(":Nr"), 1}});
            // Reached only if nothing was thrown.
            FAIL() << "no error raised";
        } catch (const EDatabaseError& e) {
            // The exception carries the text as it was passed in, with the placeholder and not the
            // bound value.
            EXPECT_EQ(e.Statement(), sql);
        }
    }
}

TEST_F(KeptStatements, AReopenedConnectionPreparesItsStatementsAgain)
{
    const QString sql = QStringLiteral("select Txt from T where Nr = :Nr");
    auto db = OpenJetDatabase(Path, false);
    ASSERT_TRUE(db);
    EXPECT_EQ(Texts(db->Database(), sql, {{QStringLiteral(":Nr"), 1}}), QStringList{"a"});
    // A copy of a QSqlDatabase refers to the same connection, so closing this handle closes the
    // one that db uses.
    QSqlDatabase handle = db->Database();
    handle.close();
    ASSERT_TRUE(handle.open());
    // Closing finalised the prepared statement of the first read. Using it again would fail, so
    // the same text has to be prepared anew on the reopened connection.
    EXPECT_EQ(Texts(db->Database(), sql, {{QStringLiteral(":Nr"), 2}}), QStringList{"b"});
}

// One handle serves every connection it is used with, in turn: a connection closed and opened
// again (on its file or another), removed and added again under its name, or dropped while another
// stays open, each time the statement writes the file the connection has open at that moment.
TEST_F(KeptStatements, AStatementFoundThroughAHandleWritesTheFileItsConnectionHasOpen)
{
    const QString other = Temp.filePath(QStringLiteral("other.db"));
    // Same table, but without rows. Since both files accept the insert, only the numbers found in
    // them afterwards tell where a write went.
    testdb::CreateDatabase(other, {QStringLiteral("create table T (Nr integer, Txt text)")});
    const QString name = QStringLiteral("kept_handle");
    // The fixed text marks the rows written here, so the three rows of the fixture stay out of the
    // comparison.
    const QString insert = QStringLiteral("insert into T (Nr, Txt) values (?, 'handle')");
    // A single handle is used for all writes below; whatever it remembers from the last use has to
    // be checked against the connection given now.
    TKeptStatementHandle handle;
    // The lease lasts for one call, so the statement is given back before the connection is closed
    // or changed.
    auto write = [&](const QSqlDatabase& db, int nr) {
        TKeptStatement statement(db, insert, handle);
        statement.Query().bindValue(0, nr);
        EXPECT_TRUE(statement.Query().exec()) << nr << ": " << statement.Query().lastError().text().toStdString();
    };
    // Reads the numbers back in rowid order, which is the order of insertion. Numbers from 10 on
    // belong to the first file and those from 20 on to the other.
    auto written = [](const QString& path) {
        QStringList numbers;
        for (const QStringList& row : testdb::ReadRows(path, QStringLiteral("select Nr from T where Txt = 'handle' order by rowid")))
            numbers << row.at(0);
        return numbers;
    };

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(Path);
        ASSERT_TRUE(db.open());
        write(db, 10);
        write(db, 11);
        db.close(); // the driver stays, its statements are finalised
        // The new file name takes effect with the next open, so the connection keeps its name and
        // driver but now writes elsewhere.
        db.setDatabaseName(other);
        ASSERT_TRUE(db.open());
        write(db, 20);
        db.close();
        db.setDatabaseName(Path);
        ASSERT_TRUE(db.open());
        write(db, 12);
        db.close();
    }
    QSqlDatabase::removeDatabase(name); // without forgetting its kept statements
    {
        // The name is known from before, but the connection behind it is new. A handle that
        // compared names only would take it for the old one.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(other);
        ASSERT_TRUE(db.open());
        write(db, 21);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    {
        auto first = OpenJetDatabase(Path, false);
        auto second = OpenJetDatabase(other, false);
        ASSERT_TRUE(first && second);
        // The handle changes between two open connections on each of these writes: 13 to the first
        // file, 22 to the other, 14 to the first again.
        write(first->Database(), 13);
        write(second->Database(), 22);
        write(first->Database(), 14);
        first.reset();
        // The connection used last through the handle is gone by now, and the write must go to the
        // one still open.
        write(second->Database(), 23);
    }
    EXPECT_EQ(written(Path), (QStringList{"10", "11", "12", "13", "14"}));
    EXPECT_EQ(written(other), (QStringList{"20", "21", "22", "23"}));
}

TEST_F(KeptStatements, ANestedLeaseThroughTheSameHandleReadsItsOwnRows)
{
    auto db = OpenJetDatabase(Path, false);
    ASSERT_TRUE(db);
    const QString sql = QStringLiteral("select Txt from T where Nr >= ? order by Nr");
    TKeptStatementHandle handle;
    // Each call takes its own lease through the shared handle and keeps it while onRow runs, so a
    // call made from onRow meets a statement that is in use.
    auto read = [&](int from, const std::function<void(const QString&)>& onRow) {
        TKeptStatement statement(db->Database(), sql, handle);
        statement.Query().bindValue(0, from);
        ASSERT_TRUE(statement.Query().exec());
        while (statement.Query().next())
            onRow(statement.Query().value(0).toString());
    };
    QStringList outer, inner;
    read(1, [&](const QString& text) {
        outer << text;
        // Starts with the outer lease still open on its row. The handle has to yield another
        // statement here; otherwise binding 3 would disturb the outer read, which must go on to b
        // and c.
        read(3, [&](const QString& nested) { inner << nested; });
    });
    EXPECT_EQ(outer, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(inner, (QStringList{"c", "c", "c"}));
}

TEST_F(KeptStatements, AHandleGivenAnotherTextRunsThatText)
{
    auto db = OpenJetDatabase(Path, false);
    ASSERT_TRUE(db);
    TKeptStatementHandle handle;
    QStringList texts;
    // The number is part of the text, so each round is a different statement. The third round
    // returns to the first text after another one has gone through the handle, and a handle that
    // ignored the text would give a, a, a.
    for (int nr : {1, 2, 1}) {
        TKeptStatement statement(db->Database(), QStringLiteral("select Txt from T where Nr = %1").arg(nr), handle);
        ASSERT_TRUE(statement.Query().exec());
        ASSERT_TRUE(statement.Query().next());
        texts << statement.Query().value(0).toString();
    }
    EXPECT_EQ(texts, (QStringList{"a", "b", "a"}));
}

TEST_F(KeptStatements, AHandleOfAFailingTextRaisesWithItUntilItCanBePrepared)
{
    auto db = OpenJetDatabase(Path, false);
    ASSERT_TRUE(db);
    // The table does not exist yet. SQLite resolves table names when it prepares, so the error
    // comes from the constructor of the statement, before any value is bound.
    const QString sql = QStringLiteral("select Txt from Later where Nr = ?");
    TKeptStatementHandle handle;
    // The second round shows that the handle does not hold on to a half-made statement after the
    // first failure.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            TKeptStatement statement(db->Database(), sql, handle);
            FAIL() << "no error raised";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Statement(), sql);
        }
    }
    QSqlQuery create(db->Database());
    ASSERT_TRUE(create.exec(QStringLiteral("create table Later (Nr integer, Txt text)")));
    ASSERT_TRUE(create.exec(QStringLiteral("insert into Later values (1, 'now')")));
    // The same handle has failed twice with this text. Now that the table exists, it must prepare
    // the text and not repeat the old error.
    TKeptStatement statement(db->Database(), sql, handle);
    statement.Query().bindValue(0, 1);
    ASSERT_TRUE(statement.Query().exec());
    ASSERT_TRUE(statement.Query().next());
    EXPECT_EQ(statement.Query().value(0).toString(), QStringLiteral("now"));
}

TEST_F(KeptStatements, MemoisedRowsComeFromMemoryUntilTheFileOrTheLanguageChanges)
{
    auto db = OpenJetDatabase(Path, true);
    ASSERT_TRUE(db);
    const QString sql = QStringLiteral("select Txt from T where Nr = :Nr");
    const TBoundValues one{{QStringLiteral(":Nr"), 1}};
    EXPECT_EQ(Texts(*MemoisedRows(db->Database(), sql, one)), QStringList{"a"});

    // Another program changes the file; the rows read before still answer.
    testdb::RunStatements(Path, {QStringLiteral("update T set Txt = 'changed' where Nr = 1")});
    // The file already holds the new text, so a can only come from memory. The memo does not look
    // at the file by itself.
    EXPECT_EQ(Texts(*MemoisedRows(db->Database(), sql, one)), QStringList{"a"});
    // Other values are a different read.
    EXPECT_EQ(Texts(*MemoisedRows(db->Database(), sql, {{QStringLiteral(":Nr"), 2}})), QStringList{"b"});

    // The check of the file finds it changed (its time stamp moved on).
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Five seconds ahead, so the stamp differs from the remembered one even if the test runs
    // within the resolution of the file system's clock.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    // Compares the files with what was remembered and drops what is out of date; the next read
    // then goes to the database.
    RevalidateRowMemos();
    EXPECT_EQ(Texts(*MemoisedRows(db->Database(), sql, one)), QStringList{"changed"});

    // A change of language drops every memo.
    testdb::RunStatements(Path, {QStringLiteral("update T set Txt = 'again' where Nr = 1")});
    const QString language = CurrentLanguage();
    // The language is a global setting. The guard puts it back even if the test is left early.
    testsupport::TRestoreOnExit restoreLanguage([language] { SetCurrentLanguage(language); });
    // Picks whichever of the two is not current, so that the call is a real change.
    SetCurrentLanguage(language == QStringLiteral("ENG") ? QStringLiteral("GER") : QStringLiteral("ENG"));
    // Neither the time stamp nor a revalidation is involved this time, so the new text shows that
    // the language change alone dropped the memo.
    EXPECT_EQ(Texts(*MemoisedRows(db->Database(), sql, one)), QStringList{"again"});
}

TEST_F(KeptStatements, RowsOfAWritableConnectionAreReadEachTime)
{
    auto db = OpenJetDatabase(Path, false);
    ASSERT_TRUE(db);
    const QString sql = QStringLiteral("select Txt from T where Nr = ?");
    EXPECT_EQ(Texts(*MemoisedRows(db->Database(), sql, {{QString(), 1}})), QStringList{"a"});
    QSqlQuery q(db->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("update T set Txt = 'new' where Nr = 1")));
    // The update ran on this very connection, and no revalidation was asked for. A memo would
    // still answer a.
    EXPECT_EQ(Texts(*MemoisedRows(db->Database(), sql, {{QString(), 1}})), QStringList{"new"});
}

TEST_F(KeptStatements, AClosedConnectionTakesItsMemoAlong)
{
    const QString sql = QStringLiteral("select Txt from T where Nr = 1");
    {
        auto db = OpenJetDatabase(Path, true);
        ASSERT_TRUE(db);
        EXPECT_EQ(Texts(*MemoisedRows(db->Database(), sql, {})), QStringList{"a"});
    }
    testdb::RunStatements(Path, {QStringLiteral("update T set Txt = 'reopened' where Nr = 1")});
    auto db = OpenJetDatabase(Path, true);
    ASSERT_TRUE(db);
    // The connection was closed and opened without a revalidation in between, so rows remembered
    // for the closed one must not answer here.
    EXPECT_EQ(Texts(*MemoisedRows(db->Database(), sql, {})), QStringList{"reopened"});
}

// Touches the file's time stamp, as another program's write does.
void MoveFileTime(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
}

TEST_F(KeptStatements, MemoisedTextsComeFromMemoryUntilTheFileTheLanguageOrTheConnectionChanges)
{
    const QString sql = QStringLiteral("select Txt from T where Nr = ?");
    TKeptStatementHandle handle;
    auto db = OpenJetDatabase(Path, true);
    ASSERT_TRUE(db);
    EXPECT_EQ(MemoisedText(db->Database(), sql, 1, handle), QStringLiteral("a"));
    // The missing row is remembered too. Below, the same key still gives an empty text after row 4
    // has been inserted.
    EXPECT_EQ(MemoisedText(db->Database(), sql, 4, handle), QString()); // no row
    testdb::RunStatements(Path, {QStringLiteral("update T set Txt = 'changed' where Nr = 1"),
                                 QStringLiteral("insert into T values (4, 'd')")});
    EXPECT_EQ(MemoisedText(db->Database(), sql, 1, handle), QStringLiteral("a"));
    EXPECT_EQ(MemoisedText(db->Database(), sql, 4, handle), QString());
    // Key 2 was not asked for before; one text with different keys has separate entries.
    EXPECT_EQ(MemoisedText(db->Database(), sql, 2, handle), QStringLiteral("b"));

    const quint64 generation = RowMemoGeneration();
    MoveFileTime(Path);
    RevalidateRowMemos();
    // The generation moves when remembered rows or texts are dropped, so a cache derived from them
    // can notice by comparing numbers.
    EXPECT_NE(RowMemoGeneration(), generation);
    EXPECT_EQ(MemoisedText(db->Database(), sql, 1, handle), QStringLiteral("changed"));
    EXPECT_EQ(MemoisedText(db->Database(), sql, 4, handle), QStringLiteral("d"));

    testdb::RunStatements(Path, {QStringLiteral("update T set Txt = 'again' where Nr = 1")});
    const QString language = CurrentLanguage();
    testsupport::TRestoreOnExit restoreLanguage([language] { SetCurrentLanguage(language); });
    SetCurrentLanguage(language == QStringLiteral("ENG") ? QStringLiteral("GER") : QStringLiteral("ENG"));
    EXPECT_EQ(MemoisedText(db->Database(), sql, 1, handle), QStringLiteral("again"));

    // A connection opened again on the file reads it anew, also through the same handle.
    db.reset();
    testdb::RunStatements(Path, {QStringLiteral("update T set Txt = 'reopened' where Nr = 1")});
    // The handle was last used with the connection that is now gone, and it must not bring back
    // that connection's texts.
    db = OpenJetDatabase(Path, true);
    ASSERT_TRUE(db);
    EXPECT_EQ(MemoisedText(db->Database(), sql, 1, handle), QStringLiteral("reopened"));

    // Null, a number and a failing statement.
    testdb::RunStatements(Path, {QStringLiteral("insert into T values (5, NULL)"),
                                 QStringLiteral("insert into T values (6, 7.5)")});
    auto fresh = OpenJetDatabase(Path, true);
    ASSERT_TRUE(fresh);
    // A null column gives the same result as a missing row, so callers cannot tell the two apart.
    EXPECT_EQ(MemoisedText(fresh->Database(), sql, 5, handle), QString());
    // The column is declared as text, so SQLite stores the number 7.5 as the text 7.5.
    EXPECT_EQ(MemoisedText(fresh->Database(), sql, 6, handle), QStringLiteral("7.5"));
    // A handle of its own, so that the failing text is not tried through the one used above.
    TKeptStatementHandle other;
    EXPECT_THROW(MemoisedText(fresh->Database(), QStringLiteral("select Nope from T where Nr = ?"), 1, other),
                 EDatabaseError);
}

TEST_F(KeptStatements, TextsOfAWritableConnectionAreReadEachTime)
{
    auto db = OpenJetDatabase(Path, false);
    ASSERT_TRUE(db);
    const QString sql = QStringLiteral("select Txt from T where Nr = ?");
    TKeptStatementHandle handle;
    EXPECT_EQ(MemoisedText(db->Database(), sql, 1, handle), QStringLiteral("a"));
    QSqlQuery q(db->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("update T set Txt = 'new' where Nr = 1")));
    // Same key, same handle, same connection: only a fresh read can give the new text.
    EXPECT_EQ(MemoisedText(db->Database(), sql, 1, handle), QStringLiteral("new"));
}

// The schema checks of a read-only connection read the schema once; a changed file or a connection
// opened again reads it anew, and a writable connection sees its own changes at once. Dropping a
// memo that holds only the schema leaves the caches built from rows standing.
TEST_F(KeptStatements, TheSchemaOfAReadOnlyConnectionIsReadOnceUntilItsFileChanges)
{
    auto db = OpenJetDatabase(Path, true);
    ASSERT_TRUE(db);
    // Asked in lower case and found; the column names come back as they were created.
    EXPECT_EQ(TableColumns(db->Database(), QStringLiteral("t")), (QStringList{"Nr", "Txt"}));
    EXPECT_FALSE(HasTable(db->Database(), QStringLiteral("U")));
    testdb::RunStatements(Path, {QStringLiteral("alter table T add column Extra text"),
                                 QStringLiteral("create table U (Id integer)")});
    // The table was remembered as t and is asked for as T. The old two columns show that both
    // spellings reach the same entry.
    EXPECT_EQ(TableColumns(db->Database(), QStringLiteral("T")), (QStringList{"Nr", "Txt"}));
    EXPECT_FALSE(HasTable(db->Database(), QStringLiteral("U")));

    const quint64 generation = RowMemoGeneration();
    MoveFileTime(Path);
    RevalidateRowMemos();
    // Only the schema was remembered here, so the generation stays the same although the memo is
    // dropped. With remembered texts it would move, as the test of the memoised texts shows.
    EXPECT_EQ(RowMemoGeneration(), generation);
    EXPECT_EQ(TableColumns(db->Database(), QStringLiteral("T")), (QStringList{"Nr", "Txt", "Extra"}));
    EXPECT_TRUE(HasTable(db->Database(), QStringLiteral("u")));
    // The spelling of the schema wins over that of the caller, and the result comes quoted, ready
    // to be put into a statement: extra becomes "Extra".
    EXPECT_EQ(CheckedColumn(db->Database(), QStringLiteral("T"), QStringLiteral("extra")), QStringLiteral("\"Extra\""));

    testdb::RunStatements(Path, {QStringLiteral("create table V (Id integer)")});
    db.reset();
    // Closing the connection drops its schema memo, and that too must leave the generation alone.
    EXPECT_EQ(RowMemoGeneration(), generation);
    db = OpenJetDatabase(Path, true);
    ASSERT_TRUE(db);
    EXPECT_TRUE(HasTable(db->Database(), QStringLiteral("V")));

    auto writable = OpenJetDatabase(Path, false);
    ASSERT_TRUE(writable);
    // Asked before the table exists, so that a remembered no would make the check after the
    // creation fail.
    EXPECT_FALSE(HasTable(writable->Database(), QStringLiteral("W")));
    QSqlQuery q(writable->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("create table W (Id integer)")));
    ASSERT_TRUE(q.exec(QStringLiteral("alter table U add column Name text")));
    EXPECT_TRUE(HasTable(writable->Database(), QStringLiteral("W")));
    EXPECT_EQ(TableColumns(writable->Database(), QStringLiteral("U")), (QStringList{"Id", "Name"}));
}

} // namespace
