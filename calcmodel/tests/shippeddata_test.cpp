// The generated databases against the program's own sources: every SQL statement written out in the
// code compiles against one of the shipped databases (so every table and column it names exists),
// and every text number the code asks for has a German text in the text database. Both scan the
// source tree as it is, so code added later is held to the same rule.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

QString SourceRoot()
{
    // VR_TEST_DATA_DIR is <root>/calcmodel/tests/data.
    return QDir::cleanPath(QStringLiteral(VR_TEST_DATA_DIR "/../../.."));
}

QString BuildRoot()
{
    // The program-data folder is <build>/CommonProgramFiles/Programmdaten.
    return QDir::cleanPath(QStringLiteral(VR_PROGRAMMDATEN_DIR "/../.."));
}

// Program sources: every C++ file outside tests, tools, benchmarks, the interpreter (which has no
// database or text numbers) and build trees.
QStringList ProgramSources()
{
    static const QStringList skipped{QStringLiteral("tests"), QStringLiteral("fuzz"), QStringLiteral("tools"),
                                     QStringLiteral("bench"), QStringLiteral("interpreter"),
                                     QStringLiteral("testsupport"), QStringLiteral("data")};
    QStringList files;
    QDirIterator it(SourceRoot(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QStringList parts = QDir(SourceRoot()).relativeFilePath(file).split(u'/');
        bool skip = parts.first().startsWith(u'.') || parts.first().startsWith(QLatin1String("build"));
        for (const QString& part : parts)
            skip = skip || skipped.contains(part);
        if (!skip)
            files << file;
    }
    files.sort();
    return files;
}

QString ReadText(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// One pass over C++ text: comments are dropped, character literals kept as they are, and each run
// of string literals separated only by blanks is joined into one (as the compiler joins them).
struct TScanned
{
    QString Code;            // the text without comments
    QStringList Literals;    // joined string literals
};

TScanned Scan(const QString& text)
{
    TScanned out;
    QString current;
    bool inRun = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        if (c == u'/' && i + 1 < n && text[i + 1] == u'/') {
            while (i < n && text[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            out.Code += u' ';
            continue;
        }
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            QString body;
            while (j < n && text[j] != c && text[j] != u'\n') {
                if (text[j] == u'\\' && j + 1 < n) {
                    body += text[j + 1] == u'n' ? QChar(u'\n') : text[j + 1];
                    j += 2;
                } else {
                    body += text[j++];
                }
            }
            out.Code += text.mid(i, j + 1 - i);
            i = j + 1;
            if (c == u'"') {
                current += body;
                inRun = true;
            }
            continue;
        }
        if (inRun && !c.isSpace()) {
            out.Literals << current;
            current.clear();
            inRun = false;
        }
        out.Code += c;
        ++i;
    }
    if (inRun)
        out.Literals << current;
    return out;
}

// --- SQL statements ------------------------------------------------------------------------------

QStringList Statements(const QStringList& literals)
{
    static const QRegularExpression start(QStringLiteral("^\\s*(select|insert\\s+into|update|delete\\s+from)\\s"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    for (const QString& literal : literals)
        // A "%" marks text filled in at run time: such a statement is not complete here.
        if (start.match(literal).hasMatch() && !literal.contains(u'%'))
            statements << literal.simplified();
    return statements;
}

struct TDatabases
{
    QStringList Names;  // connection names
    QStringList Files;
};

enum class TVerdict { Compiles, Fragment, Missing };

// A statement compiles against one database: its tables and columns exist. A text that is the first
// part of a statement the code completes at run time is tried without its open tail ("... where ").
TVerdict Check(const QString& statement, const TDatabases& dbs, QString& errors)
{
    static const QRegularExpression syntax(QStringLiteral("syntax error|incomplete input"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression openTail(QStringLiteral("\\s(where|and|or|order\\s+by|group\\s+by|set|values)\\s*\\(?\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString sql = statement;
    for (int attempt = 0; attempt < 2; ++attempt) {
        errors.clear();
        bool onlySyntax = true;
        for (const QString& name : dbs.Names) {
            QSqlQuery q(QSqlDatabase::database(name));
            if (q.prepare(sql))
                return TVerdict::Compiles;
            const QString error = q.lastError().databaseText();
            onlySyntax = onlySyntax && syntax.match(error).hasMatch();
            errors += QStringLiteral("\n    ") + QFileInfo(dbs.Files[dbs.Names.indexOf(name)]).fileName() + QStringLiteral(": ") + error;
        }
        if (!onlySyntax)
            return TVerdict::Missing;
        const QRegularExpressionMatch tail = openTail.match(sql);
        if (!tail.hasMatch())
            return TVerdict::Fragment;
        const qsizetype cut = sql.lastIndexOf(QRegularExpression(QStringLiteral("\\swhere\\b"), QRegularExpression::CaseInsensitiveOption));
        if (cut < 0)
            return TVerdict::Fragment;
        sql = sql.left(cut);
    }
    return TVerdict::Fragment;
}

class ShippedDatabases : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Databases go to more than one folder of the folder set (the heat-pump catalogue lies in the
        // makers' folder of the common application data).
        for (const char* root : {"/CommonProgramFiles", "/CommonApplicationData"}) {
            QDirIterator it(BuildRoot() + QLatin1String(root), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                QFile f(file);
                if (!f.open(QIODevice::ReadOnly) || !f.read(16).startsWith("SQLite format 3"))
                    continue;
                Open(file);
            }
        }
    }

    void Open(const QString& file)
    {
        const QString name = QStringLiteral("shipped_") + QUuid::createUuid().toString(QUuid::Id128);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        ASSERT_TRUE(db.open()) << file.toStdString();
        Dbs.Names << name;
        Dbs.Files << file;
    }

    void TearDown() override
    {
        for (const QString& name : Dbs.Names)
            QSqlDatabase::database(name).close();
        for (const QString& name : Dbs.Names)
            QSqlDatabase::removeDatabase(name);
    }

    QSqlDatabase Db(const QString& fileName) const
    {
        for (int i = 0; i < Dbs.Files.size(); ++i)
            if (QFileInfo(Dbs.Files[i]).fileName() == fileName)
                return QSqlDatabase::database(Dbs.Names[i]);
        return {};
    }

    TDatabases Dbs;
};

TEST_F(ShippedDatabases, AllAreGeneratedIntoTheirFolders)
{
    struct TCase
    {
        const char* Folder;
        const char* File;
        const char* Table;
    } cases[] = {
        {"Programmdaten", "RUZorov.mdb", "HeizkoerperDaten"}, {"Programmdaten", "Typologie.mdb", "GebTypDNA"},
        {"Programmdaten", "VRClean.mdb", "KVRTABLES"},        {"Programmdaten", "VRUserClean.mdb", "KVRSystem"},
        {"Programmdaten", "I18N.MDB", "Texte"},               {"Programmdaten", "Beispielhaus.virelto", "Raum"},
        {"Programmdaten", "ExampleENG.virelto", "Raum"},
    };
    for (const TCase& c : cases) {
        const QString path = BuildRoot() + QStringLiteral("/CommonProgramFiles/%1/%2").arg(QLatin1String(c.Folder), QLatin1String(c.File));
        EXPECT_TRUE(Dbs.Files.contains(path)) << path.toStdString();
        QSqlQuery q(Db(QLatin1String(c.File)));
        EXPECT_TRUE(q.exec(QStringLiteral("select count(*) from ") + QLatin1String(c.Table)) && q.next() && q.value(0).toInt() > 0)
            << c.File << " " << c.Table;
    }
}

TEST_F(ShippedDatabases, StatementsAreJudgedByWhatTheyName)
{
    // The checker itself: a missing column or table fails, a statement completed at run time is
    // checked up to its open tail, text that is no statement is left alone.
    struct TCase
    {
        const char* Sql;
        TVerdict Expected;
    } cases[] = {
        {"select Ort, ATemp from Orte12831 where PLZ = :PLZ", TVerdict::Compiles},
        {"select Ort, Nordpol from Orte12831", TVerdict::Missing},
        {"select * from Erdteile", TVerdict::Missing},
        {"select SName, KVWert from SonderEinbKVWert where ", TVerdict::Compiles},
        {"select Nordpol from SonderEinbKVWert where ", TVerdict::Missing},
        {"select lfdNr, ", TVerdict::Fragment},
        {"update Raum set ", TVerdict::Fragment},
    };
    for (const TCase& c : cases) {
        QString errors;
        EXPECT_EQ(Check(QString::fromLatin1(c.Sql), Dbs, errors), c.Expected) << c.Sql << errors.toStdString();
    }
    EXPECT_EQ(Statements({QStringLiteral("select a from b"), QStringLiteral("select %1 from b"),
                          QStringLiteral("Selection of rooms"), QStringLiteral("  DELETE FROM x WHERE y = 1")}),
              (QStringList{QStringLiteral("select a from b"), QStringLiteral("DELETE FROM x WHERE y = 1")}));
    const TScanned s = Scan(QStringLiteral("f(\"select a \"\n  \"from b\"); // \"select c\"\n g('\"', \"x\\\"y\");"));
    EXPECT_EQ(s.Literals, (QStringList{QStringLiteral("select a from b"), QStringLiteral("x\"y")}));
}

// Statements on files the program reads but does not ship: the VDI 3805 pump catalogues that the
// user installs (their header table T010).
bool OnOutsideFile(const QString& statement)
{
    static const QRegularExpression outside(QStringLiteral("\\bfrom\\s+T010\\b"), QRegularExpression::CaseInsensitiveOption);
    return outside.match(statement).hasMatch();
}

// The pages hold no SQL text: the statements of the page folders' files live with the tables' owners
// in the model, the catalogue's data layer, or, for the generator catalogue browser, its query layer.
TEST(PageSources, HoldNoStatements)
{
    static const QStringList pages{QStringLiteral("views"), QStringLiteral("renovation"), QStringLiteral("mainwindow"),
                                   QStringLiteral("results")};
    static const QStringList queryLayers{QStringLiteral("renovation/catalog/HerstKatalogQuery.cpp")};
    int looked = 0;
    for (const QString& file : ProgramSources()) {
        const QString relative = QDir(SourceRoot()).relativeFilePath(file);
        if (!pages.contains(relative.section(u'/', 0, 0)) || queryLayers.contains(relative))
            continue;
        ++looked;
        EXPECT_EQ(Statements(Scan(ReadText(file)).Literals), QStringList()) << relative.toStdString();
    }
    EXPECT_GT(looked, 0) << "the page sources were found";
}

TEST_F(ShippedDatabases, EveryStatementOfTheCodeFindsItsTablesAndColumns)
{
    ASSERT_FALSE(Dbs.Names.isEmpty());
    int compiled = 0;
    for (const QString& file : ProgramSources()) {
        for (const QString& statement : Statements(Scan(ReadText(file)).Literals)) {
            if (OnOutsideFile(statement))
                continue;
            QString errors;
            const TVerdict verdict = Check(statement, Dbs, errors);
            EXPECT_NE(verdict, TVerdict::Missing)
                << QDir(SourceRoot()).relativeFilePath(file).toStdString() << ": " << statement.toStdString()
                << errors.toStdString();
            compiled += verdict == TVerdict::Compiles ? 1 : 0;
        }
    }
    EXPECT_GT(compiled, 0) << "the sources were found";
}

// --- text numbers --------------------------------------------------------------------------------

// Text numbers in code: a literal number as the first argument of a routine whose name holds
// "Text" or "Txt" (GetText(149), environment::GetText(5720)), a text constant (txtCreateFailed = 9162), and a row of a
// table of names with text numbers ({"mbExample", 5892, 0}). 0 is "no text".
std::set<int> TextNumbers(const QString& code)
{
    static const QRegularExpression call(QStringLiteral("\\b\\w*(?:Text|Txt)\\w*\\s*\\(\\s*(\\d{1,5})\\s*[,)]"));
    static const QRegularExpression constant(QStringLiteral("\\btxt[A-Z]\\w*\\s*=\\s*(\\d{1,5})\\b"));
    static const QRegularExpression row(QStringLiteral("\\{\\s*(?:u8?|u|L)?\"[^\"\\n]*\"\\s*,\\s*(\\d{1,5})\\s*(?:,\\s*(\\d{1,5})\\s*)?\\}"));
    std::set<int> numbers;
    for (const QRegularExpression* re : {&call, &constant, &row}) {
        auto it = re->globalMatch(code);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            for (int g = 1; g <= m.lastCapturedIndex(); ++g)
                if (const int nr = m.captured(g).toInt(); nr > 0)
                    numbers.insert(nr);
        }
    }
    return numbers;
}

TEST_F(ShippedDatabases, TextNumbersAreFoundInCallsConstantsAndNameTables)
{
    struct TCase
    {
        const char* Code;
        std::set<int> Expected;
    } cases[] = {
        {"x = environment::GetText(5938);", {5938}},
        {"fail(stError, environment::GetText(5720), mkFehler, environment::GetText(txtHint));", {5720}},
        {"ShowTextErrorBoxFmt(9402, name);", {9402}},
        {"inline constexpr int txtCreateFailed = 9162;", {9162}},
        {"{\"mbPreferences\", 306, 0}, {\"Edit1\", 5894, 5895}", {306, 5894, 5895}},
        {"constexpr int MaxIniText = 255; Resize(300); {\"GeschossNr\", 0}", {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TextNumbers(Scan(QString::fromLatin1(c.Code)).Code), c.Expected) << c.Code;
}

TEST_F(ShippedDatabases, EveryTextNumberOfTheCodeHasAGermanText)
{
    const QSqlDatabase texts = Db(QStringLiteral("I18N.MDB"));
    ASSERT_TRUE(texts.isOpen());
    std::map<int, QString> used;
    for (const QString& file : ProgramSources())
        for (int nr : TextNumbers(Scan(ReadText(file)).Code))
            used.emplace(nr, QDir(SourceRoot()).relativeFilePath(file));
    ASSERT_FALSE(used.empty());
    for (const auto& [nr, file] : used) {
        QSqlQuery q(texts);
        ASSERT_TRUE(q.prepare(QStringLiteral("select GER from Texte where nr = ?")));
        q.addBindValue(nr);
        ASSERT_TRUE(q.exec());
        EXPECT_TRUE(q.next() && !q.value(0).toString().trimmed().isEmpty())
            << "text " << nr << " (" << file.toStdString() << ") has no German text";
    }
}

TEST_F(ShippedDatabases, RoomTypesHaveTheirTexts)
{
    // A room type shows the text its SprachID names.
    QSqlQuery q(Db(QStringLiteral("RUZorov.mdb")));
    ASSERT_TRUE(q.exec(QStringLiteral("select lfdNr, SprachID from Raumart")));
    int types = 0;
    while (q.next()) {
        ++types;
        QSqlQuery t(Db(QStringLiteral("I18N.MDB")));
        ASSERT_TRUE(t.prepare(QStringLiteral("select GER from Texte where nr = ?")));
        t.addBindValue(q.value(1));
        ASSERT_TRUE(t.exec());
        EXPECT_TRUE(t.next() && !t.value(0).toString().isEmpty()) << "room type " << q.value(0).toInt();
    }
    EXPECT_GT(types, 0);
}

TEST_F(ShippedDatabases, EveryPictureATypologyRowNamesIsInThePictureTable)
{
    // A typology row names its house and its element pictures; the region's folder is their prefix.
    const QSqlDatabase typology = Db(QStringLiteral("Typologie.mdb"));
    for (const char* folder : {"DNA", "NRW", "BRE", "HAM", "HES", "MNZ", "NSA", "SXN", "SHO"}) {
        QSqlQuery rows(typology);
        ASSERT_TRUE(rows.exec(QStringLiteral("select KatNr, Bild, ODaBaut, OOGBaut, OAWBaut, OKeBaut, OIWBaut from GebTyp")
                              + QLatin1String(folder)))
            << folder;
        int count = 0;
        while (rows.next()) {
            ++count;
            for (int i = 1; i <= 6; ++i) {
                const QString name = QLatin1String(folder) + (i == 1 ? QStringLiteral("\\") : QStringLiteral("\\Bauteile\\"))
                                     + rows.value(i).toString();
                QSqlQuery picture(typology);
                ASSERT_TRUE(picture.prepare(QStringLiteral("select BildTyp, Bild from Bilder where BildName = ?")));
                picture.addBindValue(name);
                ASSERT_TRUE(picture.exec());
                ASSERT_TRUE(picture.next()) << name.toStdString();
                const QByteArray data = picture.value(1).toByteArray();
                const QString type = picture.value(0).toString();
                EXPECT_TRUE((type == u"jpg" && data.startsWith("\xff\xd8")) || (type == u"bmp" && data.startsWith("BM")))
                    << name.toStdString() << " " << type.toStdString();
            }
        }
        EXPECT_GT(count, 0) << folder;
    }
    // The shields of every region code, plain and small.
    for (const char* abbrev : {"DNA", "AUT", "BAY", "BRE", "HAM", "HES", "MNZ", "NSA", "NRW", "SXN", "SHO"})
        for (const char* form : {"Wappen", "WappenKlein"}) {
            QSqlQuery q(typology);
            ASSERT_TRUE(q.prepare(QStringLiteral("select count(*) from Bilder where BildName = ? and BildTyp = 'bmp'")));
            q.addBindValue(QLatin1String(form) + QLatin1String(abbrev));
            ASSERT_TRUE(q.exec() && q.next());
            EXPECT_EQ(q.value(0).toInt(), 1) << form << abbrev;
        }
}

TEST(ShippedData, PanelType22Of600By1000IsRatedAsTheCataloguesRateIt)
{
    auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("panel22"));
    db.setDatabaseName(QStringLiteral(VR_PROGRAMMDATEN_DIR "/RUZorov.mdb"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    ASSERT_TRUE(db.open());
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("select Leistung, Exponent from HeizkoerperDaten where HKArt = 'Platten-HK' "
                                          "and HKHoehe = 600 and HKLaenge = 1000 and PlattenTyp = '22'")));
        ASSERT_TRUE(q.next());
        EXPECT_GE(q.value(0).toDouble(), 1700.0);
        EXPECT_LE(q.value(0).toDouble(), 2000.0);
        EXPECT_GE(q.value(1).toDouble(), 1.25);
        EXPECT_LE(q.value(1).toDouble(), 1.40);
        // Every usual panel type is catalogued from 300 to 900 mm and from 400 to 3000 mm.
        ASSERT_TRUE(q.exec(QStringLiteral("select count(distinct PlattenTyp), min(HKHoehe), max(HKHoehe), min(HKLaenge), "
                                          "max(HKLaenge) from HeizkoerperDaten where HKArt = 'Platten-HK'")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 7);
        EXPECT_EQ(q.value(1).toInt(), 300);
        EXPECT_EQ(q.value(2).toInt(), 900);
        EXPECT_EQ(q.value(3).toInt(), 400);
        EXPECT_EQ(q.value(4).toInt(), 3000);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("panel22"));
}

} // namespace
