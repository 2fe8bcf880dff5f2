// Statements kept per connection and the memo of rows read from read-only connections: reuse
// gives the same rows as a fresh statement, a statement holds no lock between uses, a nested use
// of the same text reads its own rows, and a memo is dropped when its file, its connection or the
// language changes.

#include "KeptStatements.h"
#include "RestoreOnExit.h"
#include "frmMeldungI18N.h"
#include "tempdb.h"

#include <QDateTime>
#include <QFile>

using namespace environment;

namespace {

class KeptStatements : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Temp.isValid());
        Path = Temp.filePath(QStringLiteral("kept.db"));
        testdb::CreateDatabase(Path, {QStringLiteral("create table T (Nr integer, Txt text)"),
                                      QStringLiteral("insert into T values (1, 'a')"),
                                      QStringLiteral("insert into T values (2, 'b')"),
                                      QStringLiteral("insert into T values (3, 'c')")});
    }
    void TearDown() override { ClearRowMemos(); }

    static QStringList Texts(const QSqlDatabase& db, const QString& sql, const TBoundValues& values)
    {
        QStringList texts;
        ForEachKeptRow(db, sql, values, [&](const QSqlQuery& q) { texts << q.value(0).toString(); });
        return texts;
    }
    static QStringList Texts(const TRows& rows)
    {
        QStringList texts;
        for (const TRow& row : rows)
            texts << row.at(0).toString();
        return texts;
    }

    QTemporaryDir Temp;
    QString Path;
};

TEST_F(KeptStatements, RepeatedRunsBindNewValuesByNameOrPosition)
{
    auto db = OpenJetDatabase(Path, false);
    ASSERT_TRUE(db);
    const QString byName = QStringLiteral("select Txt from T where Nr >= :Nr order by Nr");
    EXPECT_EQ(Texts(db->Database(), byName, {{QStringLiteral(":Nr"), 2}}), (QStringList{"b", "c"}));
    EXPECT_EQ(Texts(db->Database(), byName, {{QStringLiteral(":Nr"), 3}}), (QStringList{"c"}));
    EXPECT_EQ(Texts(db->Database(), byName, {{QStringLiteral(":Nr"), 9}}), QStringList{});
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
        TKeptStatement statement(reader->Database(), QStringLiteral("select Txt from T order by Nr"));
        ASSERT_TRUE(statement.Query().exec());
        ASSERT_TRUE(statement.Query().next());
    }
    // A writer of another connection needs the whole file to itself.
    auto writer = OpenJetDatabase(Path, false);
    ASSERT_TRUE(writer);
    QSqlQuery q(writer->Database());
    EXPECT_TRUE(q.exec(QStringLiteral("begin exclusive"))) << q.lastError().text().toStdString();
    EXPECT_TRUE(q.exec(QStringLiteral("commit")));
}

TEST_F(KeptStatements, AFailingStatementRaisesWithItsText)
{
    auto db = OpenJetDatabase(Path, false);
    ASSERT_TRUE(db);
    const QString sql = QStringLiteral("select Txt from Missing where Nr = :Nr");
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Texts(db->Database(), sql, {{QStringLiteral(":Nr"), 1}});
            FAIL() << "no error raised";
        } catch (const EDatabaseError& e) {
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
    QSqlDatabase handle = db->Database();
    handle.close();
    ASSERT_TRUE(handle.open());
    EXPECT_EQ(Texts(db->Database(), sql, {{QStringLiteral(":Nr"), 2}}), QStringList{"b"});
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
    EXPECT_EQ(Texts(*MemoisedRows(db->Database(), sql, one)), QStringList{"a"});
    // Other values are a different read.
    EXPECT_EQ(Texts(*MemoisedRows(db->Database(), sql, {{QStringLiteral(":Nr"), 2}})), QStringList{"b"});

    // The check of the file finds it changed (its time stamp moved on).
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    RevalidateRowMemos();
    EXPECT_EQ(Texts(*MemoisedRows(db->Database(), sql, one)), QStringList{"changed"});

    // A change of language drops every memo.
    testdb::RunStatements(Path, {QStringLiteral("update T set Txt = 'again' where Nr = 1")});
    const QString language = CurrentLanguage();
    testsupport::TRestoreOnExit restoreLanguage([language] { SetCurrentLanguage(language); });
    SetCurrentLanguage(language == QStringLiteral("ENG") ? QStringLiteral("GER") : QStringLiteral("ENG"));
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
    EXPECT_EQ(Texts(*MemoisedRows(db->Database(), sql, {})), QStringList{"reopened"});
}

} // namespace
