// A project file made from an exchange document: built under a working name and given its name
// only when complete; a file that cannot take the rows (a full disk) fails the import as a whole.

#include "HydraulicsTestSupport.h"

#include "../../calcmodel/tests/RoomTestSupport.h"

#include "CalcEnvironment.h"
#include "FileSizeLimit.h"
#include "StaleJournal.h"
#include "ProjectXml.h"
#include "modVirProject.h"

#include "KVRXmlUtils.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>

#include <sys/wait.h>
#include <unistd.h>

using namespace calc;

namespace {

class ProjectXmlFile : public hydtest::THydraulicsFixture
{
protected:
    void SetUp() override
    {
        THydraulicsFixture::SetUp();
        calctest::LoadBaseRoomTypes();
        CreateDataModTabellen();
    }
    void TearDown() override
    {
        SetCurrentProject(nullptr);
        FreeDataModTabellen();
        THydraulicsFixture::TearDown();
    }

    static QDomDocument Parse(const QString& text)
    {
        QDomDocument doc;
        environment::TXmlParseError error;
        EXPECT_TRUE(environment::TKVRXmlUtils::LoadXml(doc, text.toUtf8(), error)) << error.Reason.toStdString();
        return doc;
    }
    // A document of the program with Buildings buildings of a few rooms each.
    static QDomDocument Document(int buildings)
    {
        QString body;
        for (int b = 0; b < buildings; ++b) {
            QString rooms;
            QString refs;
            for (int r = 0; r < 20; ++r)
                refs += QStringLiteral("<roomRef refId=\"%1%2\"/>").arg(b + 1).arg(r + 100);
            for (int r = 0; r < 20; ++r)
                rooms += QStringLiteral("<room id=\"%1%2\" name=\"Raum %2 mit einem recht langen Namen\" roomType=\"1001\" "
                                        "designTemperature=\"20\"><geometry nominalLength=\"5\" nominalWidth=\"4\" "
                                        "nominalHeight=\"2.5\" netFootPrintArea=\"20\" isCubical=\"-1\" netVolume=\"50\"/>"
                                        "<thermalProperties isManualHeatLoad=\"0\" isHeated=\"-1\"/></room>")
                             .arg(b + 1)
                             .arg(r + 100);
            body += QStringLiteral("<building id=\"%1\" name=\"Haus %1\" idsan=\"0\" sanaltern=\"0\"><plant plantType=\"0\" "
                                   "WMZType=\"1\" maxInletTemperature=\"70\" minInletTemperature=\"45\" "
                                   "outletTremperature=\"50\" inletTemperatureFix=\"0\"/><storey id=\"9%1\" name=\"EG\">%2"
                                   "</storey><circuit id=\"5%1\" name=\"HK %1\" Length=\"30\">%3</circuit></building>")
                        .arg(b + 1)
                        .arg(rooms, refs);
        }
        return Parse(QStringLiteral("<project id=\"1\" name=\"Haus Test\" exporter=\"Virelto\" externalDesignTemperature=\"-12\" "
                                    "averageDesignTemperature=\"8\"><address lastName=\"Muster\"/>%1</project>")
                         .arg(body));
    }
    QStringList FilesIn(const QString& folder) const { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

// Notes at every step of the import whether a file stands at the target's name.
class TTargetWatch : public ICalcProgress
{
public:
    explicit TTargetWatch(QString path) : FPath(std::move(path)) {}
    void ShowProgress(const QString&) override {}
    void SetProgress(int position) override
    {
        FPosition = position;
        SeenAtTarget = SeenAtTarget || QFileInfo::exists(FPath);
        ++Steps;
    }
    int Progress() const override { return FPosition; }
    void HideProgress() override {}
    bool SeenAtTarget = false;
    int Steps = 0;

private:
    QString FPath;
    int FPosition = 0;
};

} // namespace

TEST_F(ProjectXmlFile, TheFileTakesItsNameOnlyWhenTheImportIsComplete)
{
    const QString folder = Temp.filePath(QStringLiteral("ziel"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Haus Test.virelto");
    TTargetWatch watch(path);
    SetCalcProgress(&watch);
    TXmlImportResult result;
    const bool built = BuildProjectFileFromXml(path, Document(2), result);
    SetCalcProgress(nullptr);
    ASSERT_TRUE(built);
    EXPECT_GT(watch.Steps, 0);
    EXPECT_FALSE(watch.SeenAtTarget) << "a killed import would have left a project at the name";
    EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("Haus Test.virelto")});
    EXPECT_EQ(result.Ignored, 0);

    TModelVirProject project(path);
    project.OpenDatabase();
    ASSERT_TRUE(project.IsOpen());
    QSqlQuery q(project.Database());
    ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from Gebaeude")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    project.CloseDatabase();
}

TEST_F(ProjectXmlFile, AFullDiskFailsTheImportWithItsCauseAndLeavesNoFile)
{
    const QString folder = Temp.filePath(QStringLiteral("voll"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Voll.virelto");
    // Room for the empty project from the template, not for the buildings.
    const qint64 templateSize = QFileInfo(calctest::ProgrammdatenDir() + QStringLiteral("/VRClean.mdb")).size();
    ASSERT_GT(templateSize, 0);
    TXmlImportResult result;
    bool built = true;
    {
        testsupport::TFileSizeLimit disk(rlim_t(templateSize + 4096));
        built = BuildProjectFileFromXml(path, Document(8), result);
    }
    EXPECT_FALSE(built);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(FilesIn(folder).isEmpty()) << FilesIn(folder).join(QLatin1Char(' ')).toStdString();
    ASSERT_FALSE(Dialogs.Requests.isEmpty());
    EXPECT_TRUE(Dialogs.Requests.last().Msg.startsWith(QStringLiteral("Fehler: "))) << Dialogs.Requests.last().Msg.toStdString();
}

TEST(ProjectXmlFileNames, ALongProjectNameIsCutToWhatAFileNameMayHold)
{
    const struct
    {
        QString Name;
        qsizetype MaxBytes;
    } cases[] = {
        {QString(255, QLatin1Char('a')), 239},
        {QString(255, QChar(0x00E4)), 239},             // two bytes each
        {QString(120, QChar(0x20AC)), 239},             // three bytes each
        {QString::fromUcs4(U"\U0001F3E0").repeated(100), 239}, // four bytes, never cut in half
    };
    for (const auto& c : cases) {
        const QString name = ProjectFileBaseName(c.Name, QStringLiteral("Neues Projekt"));
        const QByteArray bytes = (name + QStringLiteral(".virelto")).toUtf8();
        EXPECT_LE(bytes.size(), 255) << c.Name.size();
        EXPECT_LE(name.toUtf8().size(), c.MaxBytes);
        EXPECT_GT(name.size(), 50);
        EXPECT_TRUE(c.Name.startsWith(name));
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name) << "no half character";
    }
    EXPECT_EQ(ProjectFileBaseName(QStringLiteral("Haus Meier"), QStringLiteral("x")), QStringLiteral("Haus Meier"));
}

TEST_F(ProjectXmlFile, ADocumentThatWouldCreateTooManyRowsIsRefusedBeforeAnythingIsWritten)
{
    // Many special devices of the largest count each, and many references to one room: each alone
    // within its own cap, together far beyond what one import may create.
    QString devices;
    for (int i = 0; i < 600; ++i)
        devices += QStringLiteral("<specialdevice count=\"100\" type=\"X\" isWMZ=\"0\"/>");
    QString refs;
    for (int i = 0; i < 20000; ++i)
        refs += QStringLiteral("<roomRef refId=\"7\"/>");
    // Each reference reads the room with its three elements again.
    const QString room = QStringLiteral("<storey id=\"3\"><room id=\"7\" name=\"R\"><geometry/><thermalProperties/>"
                                        "<componentRef refId=\"8\" compType=\"AW\"/><componentRef refId=\"8\" compType=\"AW\"/>"
                                        "<componentRef refId=\"8\" compType=\"AW\"/></room><component id=\"8\" compType=\"wall\"/></storey>");
    const struct
    {
        const char* Name;
        QString Body;
    } cases[] = {
        {"special devices", room + QStringLiteral("<circuit id=\"5\" name=\"HK\"><virelto>%1</virelto></circuit>").arg(devices)},
        {"room references", room + QStringLiteral("<circuit id=\"5\" name=\"HK\">%1</circuit>").arg(refs)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QDomDocument doc = Parse(QStringLiteral("<project name=\"P\" exporter=\"Virelto\" externalDesignTemperature=\"-10\" "
                                                      "averageDesignTemperature=\"9\"><building name=\"B\" idsan=\"0\">%1"
                                                      "</building></project>")
                                           .arg(c.Body));
        const QString path = Temp.filePath(QStringLiteral("viel.virelto"));
        QElapsedTimer timer;
        timer.start();
        TXmlImportResult result;
        EXPECT_FALSE(BuildProjectFileFromXml(path, doc, result));
        EXPECT_LT(timer.elapsed(), 20000);
        EXPECT_FALSE(result.ProjectRead);
        EXPECT_TRUE(result.Error.contains(QStringLiteral("Einträge"))) << result.Error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
        ASSERT_FALSE(Dialogs.Requests.isEmpty());
        EXPECT_TRUE(Dialogs.Requests.last().Msg.contains(QStringLiteral("mehr als 50000 Einträge")));
    }
}

TEST_F(ProjectXmlFile, ALargeProjectOfTheProgramsOwnFormIsImportedWhole)
{
    // 2,100 rooms with a wall, a window in it and two radiators each, laid out as the export writes
    // them: the components stand in the storey and the radiators in the circuit, each read through
    // its reference, the room through the circuit's reference.
    constexpr int rooms = 2100;
    QString storey;
    QString circuit;
    for (int r = 0; r < rooms; ++r) {
        const int base = 10 * r + 10;
        storey += QStringLiteral("<room id=\"%1\" name=\"Raum %1\" roomType=\"1001\" designTemperature=\"20\">"
                                 "<geometry nominalLength=\"5\" nominalWidth=\"4\" nominalHeight=\"2.5\" "
                                 "netFootPrintArea=\"20\" isCubical=\"-1\" netVolume=\"50\"/>"
                                 "<thermalProperties isManualHeatLoad=\"0\" isHeated=\"-1\"/>"
                                 "<componentRef id=\"%2\" refId=\"%3\" orientation=\"180\" compType=\"AW\"/>"
                                 "<componentRef id=\"%4\" refId=\"%5\" orientation=\"180\" compType=\"AF\" parentId=\"%3\"/>"
                                 "<radiatorRef refId=\"%6\"/><radiatorRef refId=\"%7\"/></room>")
                       .arg(base)
                       .arg(base + 1)
                       .arg(base + 2)
                       .arg(base + 3)
                       .arg(base + 4)
                       .arg(base + 5)
                       .arg(base + 6);
        storey += QStringLiteral("<component id=\"%1\" compType=\"wall\" adjacency=\"e\" uValue=\"1.4\"><geometry "
                                 "nominalWidth=\"4\" nominalLength=\"2.5\" grossFootPrintArea=\"10\" netFootPrintArea=\"8.32\"/>"
                                 "<component id=\"%2\" compType=\"window\" adjacency=\"e\" uValue=\"2.8\" opening=\"true\">"
                                 "<geometry nominalWidth=\"1.2\" nominalLength=\"1.4\" grossFootPrintArea=\"1.68\" "
                                 "netFootPrintArea=\"1.68\"/></component></component>")
                       .arg(base + 2)
                       .arg(base + 4);
        for (int k = 5; k <= 6; ++k)
            circuit += QStringLiteral("<radiator id=\"%1\" type=\"panel\"><geometry nominalLength=\"800\" nominalWidth=\"100\" "
                                      "nominalHeight=\"600\"/><thermalProperties exponent=\"1.3\"/></radiator>")
                           .arg(base + k);
    }
    for (int r = 0; r < rooms; ++r)
        circuit += QStringLiteral("<roomRef refId=\"%1\"/>").arg(10 * r + 10);
    const QDomDocument doc = Parse(QStringLiteral("<project name=\"P\" exporter=\"Virelto\" externalDesignTemperature=\"-12\" "
                                                  "averageDesignTemperature=\"8\"><building name=\"B\" idsan=\"0\" "
                                                  "sanaltern=\"0\"><storey id=\"0\">%1</storey><circuit id=\"5\" "
                                                  "name=\"HK\">%2</circuit></building></project>")
                                       .arg(storey, circuit));
    const QString path = Temp.filePath(QStringLiteral("gross.virelto"));
    TXmlImportResult result;
    ASSERT_TRUE(BuildProjectFileFromXml(path, doc, result)) << result.Error.toStdString();
    EXPECT_EQ(result.Ignored, 0);
    TModelVirProject project(path);
    project.OpenDatabase();
    ASSERT_TRUE(project.IsOpen());
    for (const auto& [table, rows] : {std::pair{"Raum", rooms}, std::pair{"Heizkoerper", 2 * rooms}, std::pair{"Bauteil", 2 * rooms}}) {
        QSqlQuery q(project.Database());
        ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from ") + QLatin1String(table)) && q.next());
        EXPECT_EQ(q.value(0).toInt(), rows) << table;
    }
    project.CloseDatabase();
}

TEST_F(ProjectXmlFile, ReferencesToMissingRoomsOrRadiatorsAreCountedAsLeftOut)
{
    const QDomDocument doc = Parse(QStringLiteral(
        "<project name=\"P\" exporter=\"Virelto\" externalDesignTemperature=\"-10\" averageDesignTemperature=\"9\">"
        "<building name=\"B\" idsan=\"0\" sanaltern=\"0\"><plant plantType=\"0\" WMZType=\"1\" maxInletTemperature=\"70\" "
        "minInletTemperature=\"45\" outletTremperature=\"50\" inletTemperatureFix=\"0\"/>"
        "<storey id=\"3\" name=\"EG\"><room id=\"7\" name=\"Bad\" roomType=\"1001\" designTemperature=\"20\">"
        "<geometry nominalLength=\"5\" nominalWidth=\"4\" nominalHeight=\"2.5\" netFootPrintArea=\"20\" isCubical=\"-1\" "
        "netVolume=\"50\"/><thermalProperties isManualHeatLoad=\"0\" isHeated=\"-1\"/><radiatorRef refId=\"99\"/></room></storey>"
        "<circuit id=\"50\" name=\"HK\" Length=\"30\"><roomRef refId=\"7\"/><roomRef refId=\"404\"/></circuit>"
        "</building></project>"));
    const QString path = Temp.filePath(QStringLiteral("Verweise.virelto"));
    TXmlImportResult result;
    ASSERT_TRUE(BuildProjectFileFromXml(path, doc, result));
    EXPECT_TRUE(result.ProjectRead);
    EXPECT_EQ(result.Ignored, 2);
}

TEST_F(ProjectXmlFile, TheRowsCountedAreThoseTheImportCreates)
{
    // The program's own export of a large project (four elements and two radiators a room): its
    // elements far outnumber the rows it makes; and a planner's room whose wall references each
    // take every window that names the wall: few elements, a row for each pair.
    QString storey;
    QString circuit;
    constexpr int rooms = 5000;
    for (int r = 0; r < rooms; ++r) {
        const int base = 20 * r + 100;
        QString refs;
        QString components;
        for (int k = 1; k <= 4; ++k) {
            refs += QStringLiteral("<componentRef id=\"%1\" refId=\"%2\" orientation=\"0\" compType=\"AW\"/>").arg(base + k).arg(base + 4 + k);
            components += QStringLiteral("<component id=\"%1\" compType=\"wall\" adjacency=\"e\" uValue=\"1.4\"><geometry "
                                         "grossFootPrintArea=\"10\" netFootPrintArea=\"10\"/></component>").arg(base + 4 + k);
        }
        storey += QStringLiteral("<room id=\"%1\" name=\"Raum\" roomType=\"1001\" designTemperature=\"20\"><geometry "
                                 "netFootPrintArea=\"20\"/><thermalProperties isHeated=\"-1\"/>%2<radiatorRef refId=\"%3\"/>"
                                 "<radiatorRef refId=\"%4\"/></room>%5")
                      .arg(base).arg(refs).arg(base + 9).arg(base + 10).arg(components);
        circuit += QStringLiteral("<radiator id=\"%1\" type=\"panel\"><geometry nominalLength=\"800\"/></radiator>"
                                  "<radiator id=\"%2\" type=\"panel\"><geometry nominalLength=\"800\"/></radiator><roomRef refId=\"%3\"/>")
                       .arg(base + 9).arg(base + 10).arg(base);
    }
    const QString own = QStringLiteral("<project name=\"P\" exporter=\"Virelto\"><address/><building name=\"B\" idsan=\"0\">"
                                       "<plant/><storey id=\"0\">%1</storey><circuit id=\"5\" name=\"HK\">%2</circuit></building></project>")
                            .arg(storey, circuit);
    const auto planner = [](int walls, int windows) {
        QString refs;
        for (int w = 0; w < walls; ++w)
            refs += QStringLiteral("<componentRef refId=\"1\" compType=\"AW\"/>");
        for (int o = 0; o < windows; ++o)
            refs += QStringLiteral("<componentRef refId=\"2\" compType=\"AF\" parentId=\"1\"/>");
        return QStringLiteral("<project name=\"P\" exporter=\"Pelvaro\"><building name=\"B\"><storey><room name=\"R\">"
                              "<thermalProperties isHeated=\"-1\"/>%1</room><component id=\"1\" compType=\"wall\"/>"
                              "<component id=\"2\" compType=\"window\"/></storey></building></project>")
            .arg(refs);
    };
    const struct
    {
        const char* Name;
        QString Text;
        qint64 Rows;
        bool Refused;
    } cases[] = {
        // project, owner; building, address, plant; circuit; a room with its rows per reference
        {"own export of 5,000 rooms", own, 2 + 3 + 1 + qint64(rooms) * 7, false},
        {"planner, 100 walls and 100 windows", planner(100, 100), 2 + 3 + 1 + 1 + 100 * 101, false},
        {"planner, 300 walls and 300 windows", planner(300, 300), 2 + 3 + 1 + 1 + 300 * 301, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TXmlReadDocument doc;
        environment::TXmlParseError error;
        ASSERT_TRUE(TXmlReadDocument::Load(doc, c.Text.toUtf8(), error)) << error.Reason.toStdString();
        const TImportRowBound bound = ImportRowBound(doc);
        if (!c.Refused) {
            EXPECT_EQ(bound.Rows, c.Rows);
        }
        EXPECT_GE(bound.Rows, std::min(c.Rows, bound.Allowed + 1));
        EXPECT_EQ(bound.Rows > bound.Allowed, c.Refused) << bound.Rows << " of " << bound.Allowed;
    }
}

TEST_F(ProjectXmlFile, AStaleJournalAtTheNameIsNotPlayedIntoTheImportedProject)
{
    const QString folder = Temp.filePath(QStringLiteral("alt"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Haus Test.virelto");
    ASSERT_TRUE(testsupport::WriteForeignHotJournal(Temp.path(), path + QStringLiteral("-journal")));
    TXmlImportResult result;
    ASSERT_TRUE(BuildProjectFileFromXml(path, Document(2), result)) << result.Error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));

    TModelVirProject project(path);
    project.OpenDatabase();
    ASSERT_TRUE(project.IsOpen());
    QSqlQuery q(project.Database());
    ASSERT_TRUE(q.exec(QStringLiteral("pragma integrity_check")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok"));
    ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from Raum")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 40);
    project.CloseDatabase();
}

TEST_F(ProjectXmlFile, ALeftoverThatCannotBeRemovedRefusesTheImportAndNothingTakesTheName)
{
    const QString folder = Temp.filePath(QStringLiteral("rest"));
    const QString path = folder + QStringLiteral("/Haus Test.virelto");
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("-journal/inhalt")));
    TXmlImportResult result;
    EXPECT_FALSE(BuildProjectFileFromXml(path, Document(1), result));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(FilesIn(folder).join(QLatin1Char(' ')).toStdString(), "") << "the working file is gone too";
    ASSERT_FALSE(Dialogs.Requests.isEmpty());
    EXPECT_TRUE(Dialogs.Requests.last().Msg.contains(path + QStringLiteral("-journal"))) << Dialogs.Requests.last().Msg.toStdString();
}

TEST_F(ProjectXmlFile, TheNextImportRemovesWhatKilledImportsLeftButNotARunningOnesFile)
{
    const QString folder = Temp.filePath(QStringLiteral("reste"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QDir dir(folder);
    auto touch = [&](const QString& name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    // An import killed midway: its process ended with the lock still taken.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(dir.filePath(QStringLiteral(".import-dead.lock")));
        ::_exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral(".import-dead.lock"))));
    touch(QStringLiteral(".import-dead"));
    touch(QStringLiteral(".import-dead-journal"));
    // One killed before it took a lock.
    touch(QStringLiteral(".import-ea417"));
    // One that runs (this process holds its lock).
    QLockFile running(dir.filePath(QStringLiteral(".import-11fe.lock")));
    running.setStaleLockTime(0);
    ASSERT_TRUE(running.tryLock(0));
    touch(QStringLiteral(".import-11fe"));
    touch(QStringLiteral(".import-11fe-journal"));

    TXmlImportResult result;
    ASSERT_TRUE(BuildProjectFileFromXml(dir.filePath(QStringLiteral("Neu.virelto")), Document(1), result));
    EXPECT_EQ(FilesIn(folder).join(QLatin1Char(' ')).toStdString(),
              ".import-11fe .import-11fe-journal .import-11fe.lock Neu.virelto");
}

namespace {

// Another program at work while the import runs: at its first step it puts a file of its own at
// the target's name.
class TOtherProgramAtTheName : public ICalcProgress
{
public:
    explicit TOtherProgramAtTheName(QString path) : FPath(std::move(path)) {}
    void ShowProgress(const QString&) override {}
    void SetProgress(int position) override
    {
        FPosition = position;
        if (Done)
            return;
        Done = true;
        const QString other = FPath + QStringLiteral(".anderes");
        QFile f(other);
        if (f.open(QIODevice::WriteOnly) && f.write("des anderen Programms") > 0) {
            f.close();
            QFile::remove(FPath);
            QFile::rename(other, FPath);
        }
    }
    int Progress() const override { return FPosition; }
    void HideProgress() override {}
    bool Done = false;

private:
    QString FPath;
    int FPosition = 0;
};

} // namespace

// What the user chose is a free name or the file to replace: a file another program puts at the
// name while the import runs is never replaced, and the user is told.
TEST_F(ProjectXmlFile, AFileAnotherProgramPutsAtTheNameDuringTheImportIsNeverReplaced)
{
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "replacing a file" : "a new name");
        const QString folder = Temp.filePath(existed ? QStringLiteral("ersetzen") : QStringLiteral("neu"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/Haus.virelto");
        if (existed) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("alt");
        }
        TOtherProgramAtTheName other(path);
        SetCalcProgress(&other);
        Dialogs.Requests.clear();
        TXmlImportResult result;
        const bool built = BuildProjectFileFromXml(path, Document(1), result);
        SetCalcProgress(nullptr);
        ASSERT_TRUE(other.Done);
        EXPECT_FALSE(built);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("des anderen Programms"));
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(path)) << Dialogs.Requests[0].Msg.toStdString();
        EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("Haus.virelto")});
    }
}
