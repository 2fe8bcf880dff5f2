// Input made to hurt: multi-row writes whose transaction fails or is ended under them, files whose
// schema would run code, XML nested or sized beyond reason, and texts that would forge log lines.

#include "ADOHelper.h"
#include "RestoreOnExit.h"
#include "KVRXmlUtils.h"
#include "LogBlock.h"
#include "WriteTransaction.h"
#include "logger.h"
#include "tempdb.h"

#include <QDomDocument>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace environment;

namespace {

// --- multi-row writes ----------------------------------------------------------------------------

class WriteTransactionTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests may use Connection
    // without checking it.
    void SetUp() override
    {
        ASSERT_TRUE(Temp.isValid());
        File = Temp.filePath(QStringLiteral("rows.db"));
        testdb::CreateDatabase(File, {QStringLiteral("CREATE TABLE Rows (Nr INTEGER NOT NULL, Name TEXT)"),
                                      QStringLiteral("INSERT INTO Rows VALUES (0, 'old')")});
        Connection = OpenJetDatabase(File, false);
        ASSERT_TRUE(Connection);
    }

    // Inserts the row through the guarded path; "" when it was written, else "skipped" or "failed".
    QString Insert(const QVariant& nr)
    {
        QSqlQuery q(Connection->Database());
        q.prepare(QStringLiteral("INSERT INTO Rows (Nr, Name) VALUES (:Nr, 'new')"));
        q.bindValue(QStringLiteral(":Nr"), nr);
        try {
            ExecWrite(q, Connection->Database());
            return {};
        } catch (const EWriteSkipped&) {
            return QStringLiteral("skipped");
        } catch (const EDatabaseError& e) {
            // The exception carries the statement as prepared, with the placeholder :Nr and not
            // the bound value.
            EXPECT_EQ(e.Statement(), QStringLiteral("INSERT INTO Rows (Nr, Name) VALUES (:Nr, 'new')"));
            return QStringLiteral("failed");
        }
    }

    QList<QStringList> Rows() const { return testdb::ReadRows(File, QStringLiteral("SELECT Nr, Name FROM Rows ORDER BY Nr")); }

    // Members are destroyed in reverse order, so Connection is closed before Temp removes the
    // folder that holds the database.
    QTemporaryDir Temp;
    QString File;
    std::unique_ptr<TDbConnection> Connection;
};

TEST_F(WriteTransactionTest, StopsAtTheFirstFailureAndNeverWritesAfterTheTransactionEnded)
{
    const QList<QStringList> before{{QStringLiteral("0"), QStringLiteral("old")}};
    const QList<QStringList> all{{QStringLiteral("0"), QStringLiteral("old")},
                                 {QStringLiteral("1"), QStringLiteral("new")},
                                 {QStringLiteral("2"), QStringLiteral("new")},
                                 {QStringLiteral("3"), QStringLiteral("new")}};
    const struct {
        const char* Name;
        // An empty QVariant binds NULL, which the NOT NULL on Nr rejects; that is how the second
        // case makes its middle insert fail.
        QVariant Second;       // the value of the second row
        bool EndBySqlite;      // the transaction ends under the write after its first row
        QStringList Outcomes;  // of the three inserts
        bool Committed;
        QList<QStringList> After;
    } cases[] = {
        {"all rows written", 2, false, {"", "", ""}, true, all},
        {"a failing row", QVariant(), false, {"", "failed", "skipped"}, false, before},
        {"ended by SQLite", 2, true, {"", "skipped", "skipped"}, false, before},
    };
    // Traced for the failing row: row 1 is written, NULL fails, row 3 is skipped although it is
    // valid, and Finish reports no commit. Row 1 goes with the rollback, so just the old row 0
    // remains.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            // Removes the rows 1 to 3 that a committed case leaves behind, so each case starts
            // from row 0 alone. The block ends the query before the transaction begins.
            QSqlQuery reset(Connection->Database());
            ASSERT_TRUE(reset.exec(QStringLiteral("DELETE FROM Rows WHERE Nr > 0")));
        }
        TWriteTransaction transaction(Connection->Database());
        ASSERT_TRUE(transaction.Started());
        // The lookup by database must give this very object, hence the comparison of addresses;
        // after Finish it must give null again.
        EXPECT_EQ(TWriteTransaction::Of(Connection->Database()), &transaction);
        QStringList outcomes;
        outcomes << Insert(1);
        if (c.EndBySqlite) {
            // What SQLite does on a full disk: the transaction is rolled back under the caller.
            QSqlQuery rollback(Connection->Database());
            // Sent as a plain query and not through ExecWrite. SQLite is then back in autocommit
            // mode, where the next insert would be stored at once as a lone row 2; the write has
            // to notice this and be skipped.
            ASSERT_TRUE(rollback.exec(QStringLiteral("ROLLBACK")));
        }
        outcomes << Insert(c.Second) << Insert(3);
        EXPECT_EQ(outcomes, c.Outcomes);
        EXPECT_EQ(transaction.Finish(), c.Committed);
        // The failure text is empty exactly when the commit succeeded, so a caller can rely on
        // either of the two.
        EXPECT_EQ(transaction.FailureText().isEmpty(), c.Committed);
        EXPECT_EQ(TWriteTransaction::Of(Connection->Database()), nullptr);
        EXPECT_FALSE(TransactionActive(Connection->Database()));
        EXPECT_EQ(Rows(), c.After);
    }
}

TEST_F(WriteTransactionTest, AnUnfinishedTransactionRollsBackAndASecondOneDoesNotNest)
{
    {
        TWriteTransaction outer(Connection->Database());
        ASSERT_TRUE(outer.Started());
        // SQLite has no nested BEGIN. The inner object must report that it did not start, and must
        // not take the place of the outer one in the lookup.
        TWriteTransaction inner(Connection->Database());
        EXPECT_FALSE(inner.Started());
        EXPECT_EQ(TWriteTransaction::Of(Connection->Database()), &outer);
        // This insert belongs to the outer transaction. Neither object is finished: at the end of
        // the block inner is destroyed first, then outer, whose destructor has to roll the row
        // back.
        EXPECT_EQ(Insert(1), QString());
    }
    EXPECT_FALSE(TransactionActive(Connection->Database()));
    EXPECT_EQ(Rows(), (QList<QStringList>{{QStringLiteral("0"), QStringLiteral("old")}}));
    // Outside a transaction a write is a write of its own.
    EXPECT_EQ(Insert(1), QString());
    EXPECT_EQ(Rows().size(), 2);
}

// --- defensive connections -----------------------------------------------------------------------

TEST(DefensiveConnection, SchemaIsUntrustedAndCannotBeWrittenThroughSql)
{
    QTemporaryDir temp;
    const QString file = temp.filePath(QStringLiteral("project.db"));
    testdb::CreateDatabase(file, {QStringLiteral("CREATE TABLE Projekt (Nr INTEGER)"),
                                  QStringLiteral("CREATE VIEW Alle AS SELECT * FROM Projekt"),
                                  QStringLiteral("CREATE TRIGGER Weg AFTER INSERT ON Projekt BEGIN DELETE FROM Projekt; END")});
    // Both ways of opening must set the protection. The connection is local to the round, so the
    // settings read below are those of a newly opened one.
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "read-write");
        auto connection = OpenJetDatabase(file, readOnly);
        ASSERT_TRUE(connection);
        QSqlQuery q(connection->Database());
        // The setting belongs to the connection, not to the file, so it is read back here from the
        // connection under test.
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA trusted_schema")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
        // The defensive flag keeps the schema table out of reach even with writable_schema asked for.
        q.exec(QStringLiteral("PRAGMA writable_schema = ON"));
        EXPECT_FALSE(q.exec(QStringLiteral("UPDATE sqlite_master SET sql = 'x' WHERE name = 'Weg'")));
        // Each entry is the kind and the name in lower case. The trigger comes first although the
        // view was created first, so the order is not that of creation.
        EXPECT_EQ(SchemaObjectsBeyondTables(connection->Database()),
                  (QStringList{QStringLiteral("trigger:weg"), QStringLiteral("view:alle")}));
    }
}

// --- XML -----------------------------------------------------------------------------------------

QByteArray Nested(int depth)
{
    // Nested(2) gives <a><a></a></a>. A level costs 7 bytes, so even 100000 levels are 700000
    // bytes, far below the size limit, and the refusal must come from the depth check.
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

QByteArray WithAttributes(int count)
{
    // The names are numbered n0, n1 and so on because XML forbids repeating an attribute in a tag;
    // the text stays well formed and only the count can be at fault.
    QByteArray xml("<a");
    for (int i = 0; i < count; ++i)
        xml += " n" + QByteArray::number(i) + "=\"1\"";
    return xml + "/>";
}

TEST(XmlLimits, DepthSizeAndAttributesAreCheckedBeforeATreeIsBuilt)
{
    // The pairs 256/257 and 1024/1025 pin the last accepted and the first refused value. The other
    // cases catch a scan that counts wrongly: tags already closed, tags inside comments or CDATA,
    // and equals signs inside a value must add nothing.
    const struct {
        const char* Name;
        // The size case is exact: 3 bytes for the start tag, 64 MiB minus 6 of text and 4 for the
        // end tag make 64 MiB plus 1.
        QByteArray Xml;
        // In these cases 4 stands for too many bytes, 5 for too many levels and 6 for too many
        // attributes.
        int Code; // 0: parsed
        int Line;
    } cases[] = {
        {"256 levels", Nested(256), 0, 0},
        {"257 levels", Nested(257), 5, 1},
        {"deep below a short head", "<r>\n<b/>\n" + Nested(300) + "</r>", 5, 3},
        {"levels closed on the way", "<r>" + QByteArray("<a><b/></a>").repeated(500) + "</r>", 0, 0},
        {"tags inside comments and CDATA", "<r><!--" + Nested(300) + "--><![CDATA[" + Nested(300) + "]]></r>", 0, 0},
        {"1024 attributes", WithAttributes(1024), 0, 0},
        {"1025 attributes", WithAttributes(1025), 6, 1},
        {"equals signs inside values", "<a v=\"" + QByteArray("=").repeated(5000) + "\"/>", 0, 0},
        {"a byte over 64 MiB", "<a>" + QByteArray(64 * 1024 * 1024 - 6, 'x') + "</a>", 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QDomDocument doc;
        TXmlParseError error;
        EXPECT_EQ(TKVRXmlUtils::LoadXml(doc, c.Xml, error), c.Code == 0);
        EXPECT_EQ(error.Code, c.Code);
        EXPECT_EQ(error.Line, c.Line);
        // A refused text must leave the document without a root element, not with a partly built
        // tree.
        EXPECT_EQ(doc.documentElement().isNull(), c.Code != 0);
        if (c.Code != 0) {
            EXPECT_FALSE(error.Reason.isEmpty());
        }
    }
}

TEST(XmlLimits, HostileDocumentsAreRefusedBeforeTheParser)
{
    // Given to the parser these took 32 s and more than 120 s: the scan before it refuses them, which
    // its own codes show (the parser's errors are 1 and 2).
    const struct
    {
        const char* Name;
        QByteArray Xml;
        int Code;
    } cases[] = {
        {"100000 levels", Nested(100000), 5},
        {"200000 attributes", WithAttributes(200000), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QDomDocument doc;
        TXmlParseError error;
        EXPECT_FALSE(TKVRXmlUtils::LoadXml(doc, c.Xml, error));
        EXPECT_EQ(error.Code, c.Code);
        EXPECT_EQ(error.Line, 1);
    }
}

TEST(XmlLimits, DocumentsDeeperThanTheLimitAreNotSaved)
{
    QTemporaryDir temp;
    for (int depth : {256, 10000}) {
        SCOPED_TRACE(depth);
        QDomDocument doc;
        QDomElement parent = doc.createElement(QStringLiteral("a"));
        doc.appendChild(parent);
        // Starts at 1 because the root is already the first level; the document gets exactly depth
        // elements.
        for (int i = 1; i < depth; ++i) {
            QDomElement child = doc.createElement(QStringLiteral("a"));
            parent.appendChild(child);
            // QDomElement is a handle to a shared node, so this moves down one level without
            // copying the tree.
            parent = child;
        }
        const QString file = temp.filePath(QStringLiteral("deep%1.xml").arg(depth));
        // The limit applies to writing as well, so a refused document leaves no file behind. The
        // reading below needs deep256.xml, so MaxDepth must not fall under 256.
        EXPECT_EQ(TKVRXmlUtils::SaveFormatted(doc, file), depth <= TKVRXmlUtils::MaxDepth);
        EXPECT_EQ(QFile::exists(file), depth <= TKVRXmlUtils::MaxDepth);
    }
    // What is saved reads back, indented.
    QDomDocument back;
    TXmlParseError error;
    ASSERT_TRUE(TKVRXmlUtils::LoadFile(back, temp.filePath(QStringLiteral("deep256.xml")), error));
    QFile saved(temp.filePath(QStringLiteral("deep256.xml")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("\n    <a>"));
}

// --- log lines -----------------------------------------------------------------------------------

TEST(LogLines, ControlCharactersOfTheTextCannotStartALine)
{
    // CR and LF become the two characters \r and \n, other control characters \x{..} with the code
    // in lower-case hex. NEL (85) and LS (2028) are included because Unicode counts them as line
    // breaks too. Tabs and umlauts pass unchanged.
    const struct {
        QString Text;
        QString Written;
    } cases[] = {
        {QStringLiteral("Haus.virelto"), QStringLiteral("Haus.virelto")},
        {QStringLiteral("a\r\n01.01.2026 00:00:00 Info   : forged"), QStringLiteral("a\\r\\n01.01.2026 00:00:00 Info   : forged")},
        {QStringLiteral("tab\there"), QStringLiteral("tab\there")}, // a tab stays on its line
        {QString::fromUtf16(u"bell\u0007 del\u007f nel\u0085 ls\u2028"), QStringLiteral("bell\\x{07} del\\x{7f} nel\\x{85} ls\\x{2028}")},
        {QStringLiteral("Müller ümlaut"), QStringLiteral("Müller ümlaut")},
    };
    QStringList lines;
    Log().SetOnLog([&](const QString& line, int) { lines << line; });
    // The handler holds a reference to lines. This guard is declared after lines and so is
    // destroyed before it, which takes the handler off in time, even when an ASSERT leaves the
    // test early.
    testsupport::TRestoreOnExit restoreOnLog([] { Log().SetOnLog(nullptr); });
    for (const auto& c : cases) {
        lines.clear();
        Log().Write(1, lkError, QStringLiteral("Datei: ") + c.Text);
        ASSERT_EQ(lines.size(), 1);
        // Just the end of the line is compared, from the level on; what the log puts before it is
        // left open.
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Error  : Datei: ") + c.Written)) << lines[0].toStdString();
        EXPECT_FALSE(lines[0].contains(QLatin1Char('\n')) || lines[0].contains(QLatin1Char('\r')));
    }
    // A block of the program's own spans its lines; what each line carries is escaped all the same.
    lines.clear();
    WriteLogBlock(Log(), 1, lkInfo, {QStringLiteral("--- Block ---"), QStringLiteral("command line: a\nb")});
    // The whole block arrives as one call of the handler. Its entries are joined by CR LF, while
    // the line feed inside the second entry is written as \n in text.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Info   : --- Block ---\r\ncommand line: a\\nb"))) << lines[0].toStdString();
}

} // namespace
