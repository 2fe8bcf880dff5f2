// The text database's build (vr_dbgen over data/I18N.MDB) refuses a text number defined twice: the
// build stops with the file, the number and both texts, and no database is written.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// VR_TEST_DATA_DIR is <root>/calcmodel/tests/data; the program-data folder <build>/CommonProgramFiles/Programmdaten.
QString TextSchema()
{
    // The macro must be a string literal, since it is joined to the path at compile time. The
    // three steps up lead from <root>/calcmodel/tests/data to <root>.
    return QDir::cleanPath(QStringLiteral(VR_TEST_DATA_DIR "/../../../data/I18N.MDB/000_schema.sql"));
}

QString DbGenProgram()
{
    // Two steps up from the program-data folder reach <build>, giving <build>/tools/vr_dbgen.
    return QDir::cleanPath(QStringLiteral(VR_PROGRAMMDATEN_DIR "/../../tools/vr_dbgen"));
}

struct TRun
{
    // Stays -1 until a run fills it, so an unused result does not pass for success.
    int ExitCode = -1;
    QString Errors;
};

// Runs the real build program on small SQL files in a temporary directory and judges it by exit
// code, error output and the database it leaves.
class TextDatabaseBuild : public ::testing::Test {
protected:
    QString Write(const QString& name, const QString& sql)
    {
        const QString path = Dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(sql.toUtf8());
        // The local QFile closes on return, which flushes the text before the build program reads
        // it.
        return path;
    }

    TRun Run(const QStringList& sqlFiles)
    {
        QProcess p;
        // The output path comes first, then the schema, then the text files. Their order counts:
        // the expected messages quote the earlier text first and name the file holding the repeat.
        p.start(DbGenProgram(), QStringList{Output()} << TextSchema() << sqlFiles);
        // Waits up to 60 seconds; a program that cannot be started fails here as well.
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }

    QString Output() const { return Dir.filePath(QStringLiteral("I18N.MDB")); }

    // The texts of the built database by number, and the names of its tables and triggers.
    QStringList Rows(QStringList* objects) const
    {
        QStringList rows;
        // A fresh connection name keeps this connection apart from others in the process.
        const QString name = QUuid::createUuid().toString();
        {
            // The inner block ends the lives of the query and the handle before removeDatabase,
            // which Qt requires for a connection to be released properly.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(Output());
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QStringLiteral("select nr, GER from Texte order by nr")));
            while (q.next())
                rows << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
            // sqlite_master lists the schema objects of the file, so leftovers of the build can be
            // found by name.
            EXPECT_TRUE(q.exec(QStringLiteral("select name from sqlite_master order by name")));
            while (q.next())
                *objects << q.value(0).toString();
        }
        QSqlDatabase::removeDatabase(name);
        return rows;
    }

    QTemporaryDir Dir;
};

TEST_F(TextDatabaseBuild, TextsOfSeveralFilesMakeTheDatabaseWithoutTheBuildCheck)
{
    const TRun run = Run({Write(QStringLiteral("a.sql"), QStringLiteral("INSERT INTO Texte VALUES (7, 'Pumpe', 'pump');")),
                          Write(QStringLiteral("b.sql"), QStringLiteral("INSERT INTO Texte VALUES (8, 'Heizkörper', NULL);"))});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    QStringList objects;
    EXPECT_EQ(Rows(&objects), (QStringList{QStringLiteral("7=Pumpe"), QStringLiteral("8=Heizkörper")}));
    // Neither of these names may remain in the finished database.
    EXPECT_FALSE(objects.contains(QStringLiteral("BuildErrors")));
    EXPECT_FALSE(objects.contains(QStringLiteral("TextNumberOnce")));
}

TEST_F(TextDatabaseBuild, ADoubledTextNumberStopsTheBuildAndNamesEveryDoubledNumber)
{
    // The cases cover a repeat across files, one that OR IGNORE would swallow silently, and
    // repeats inside single files. In the last, the fault in a.sql must not keep b.sql from being
    // examined, so two lines are expected. Number 6 in the first case occurs once and must not be
    // reported.
    struct TCase
    {
        const char* Why;
        const char* First;
        const char* Second;
        QStringList Expected; // lines of the error output, in order
    } cases[] = {
        {"in another file",
         "INSERT INTO Texte VALUES (7, 'zur Pumpe', 'to the pump');",
         "INSERT INTO Texte VALUES (6, 'Entfernung', NULL), (7, 'Heizkörper', 'radiator');",
         {QStringLiteral("b.sql: text number 7 is defined twice: \"zur Pumpe\" and \"Heizkörper\"")}},
        {"kept out by OR IGNORE, with the same text",
         "INSERT INTO Texte VALUES (7, 'Fläche', NULL);",
         "INSERT OR IGNORE INTO Texte VALUES (7, 'Fläche', NULL);",
         {QStringLiteral("b.sql: text number 7 is defined twice: \"Fläche\" and \"Fläche\"")}},
        {"twice in one file, and each file's fault",
         "INSERT INTO Texte VALUES (7, 'a', NULL), (7, 'b', NULL);",
         "INSERT INTO Texte VALUES (8, 'c', NULL); INSERT INTO Texte VALUES (8, 'd', NULL);",
         {QStringLiteral("a.sql: text number 7 is defined twice: \"a\" and \"b\""),
          QStringLiteral("b.sql: text number 8 is defined twice: \"c\" and \"d\"")}},
    };
    for (const TCase& c : cases) {
        // Clears the output path before each case, so that the absence checked at the end of the
        // loop belongs to this run.
        QFile::remove(Output());
        // Both files are rewritten under the same names for each case; opening with WriteOnly
        // discards the earlier content.
        const TRun run = Run({Write(QStringLiteral("a.sql"), QString::fromUtf8(c.First)),
                              Write(QStringLiteral("b.sql"), QString::fromUtf8(c.Second))});
        EXPECT_NE(run.ExitCode, 0) << c.Why;
        QStringList lines;
        // Other error lines are passed over. What follows the last slash is kept, which cuts off
        // the changing temporary directory and leaves "b.sql: text number 7 ...". A text
        // containing a slash would be cut too, so the cases use none.
        for (const QString& line : run.Errors.split(u'\n', Qt::SkipEmptyParts))
            if (line.contains(QLatin1String("defined twice")))
                lines << line.section(QLatin1Char('/'), -1);
        // Comparing whole lists catches missing, extra and misordered messages alike.
        EXPECT_EQ(lines, c.Expected) << c.Why << "\n" << run.Errors.toStdString();
        EXPECT_TRUE(run.Errors.contains(QLatin1String("not generated"))) << c.Why;
        EXPECT_FALSE(QFile::exists(Output())) << c.Why;
    }
}

// Numbers that pages and printouts share carry the one wording each of them needs.
TEST(ShippedTexts, SharedNumbersReadRightWhereverTheyAreShown)
{
    struct TCase
    {
        int Nr;
        const char* German;
        // Printed when the check fails, to tell which page or button would show the wrong wording.
        const char* Where;
    } cases[] = {
        {6016, "Heizkörper", "valve table head \"Entfernung Heizkörper zur Pumpe\" (6015, 6016, 2344)"},
        {7530, "Wärmeerzeuger wählen", "the renovation assistant's generator button"},
        {340, "Startseite", "the menu item to the start page"},
    };
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(VR_PROGRAMMDATEN_DIR "/I18N.MDB"));
        // Has to be set before open. Read-only mode leaves the database unchanged, and a missing
        // file makes open fail instead of creating an empty one.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        ASSERT_TRUE(db.open());
        for (const TCase& c : cases) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.prepare(QStringLiteral("select GER from Texte where nr = ?")));
            q.addBindValue(c.Nr);
            ASSERT_TRUE(q.exec());
            // A number without a row fails like a wrong wording, because next() is tested before
            // the value is read.
            EXPECT_TRUE(q.next() && q.value(0).toString() == QString::fromUtf8(c.German)) << c.Nr << ": " << c.Where;
        }
    }
    // Comes after the block, when the handle and the queries on this connection are gone.
    QSqlDatabase::removeDatabase(name);
}

} // namespace

