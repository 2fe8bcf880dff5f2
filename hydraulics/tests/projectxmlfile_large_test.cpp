// A large exchange document of the program's own form, more elements than the import's bound on
// rows, stays within the bound, and a document of the same form is imported whole.

#include "ProjectXmlFileTestSupport.h"

#include <QFileInfo>

using namespace calc;

namespace {

class ProjectXmlFileLarge : public hydtest::TProjectXmlFileFixture {};

} // namespace

TEST_F(ProjectXmlFileLarge, ALargeProjectOfTheProgramsOwnFormIsImportedWhole)
{
    // Rooms with a wall, a window in it and two radiators each, laid out as the export writes them:
    // the components stand in the storey and the radiators in the circuit, each read through its
    // reference, the room through the circuit's reference.
    const auto document = [](int rooms) {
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
        return Parse(QStringLiteral("<project name=\"P\" exporter=\"Virelto\" externalDesignTemperature=\"-12\" "
                                    "averageDesignTemperature=\"8\"><building name=\"B\" idsan=\"0\" "
                                    "sanaltern=\"0\"><storey id=\"0\">%1</storey><circuit id=\"5\" "
                                    "name=\"HK\">%2</circuit></building></project>")
                         .arg(storey, circuit));
    };

    // 2,100 rooms are within the bound: a component or radiator counts once, at its reference
    // (project, owner; building, address, plant; circuit; a room, its wall, window and two
    // radiators). The import of the smaller document below shows the rows written, at a fraction of
    // the time.
    const TImportRowBound bound = ImportRowBound(TXmlReadDocument::FromDom(document(2100)));
    EXPECT_EQ(bound.Rows, 2 + 3 + 1 + qint64(2100) * 5);
    EXPECT_LE(bound.Rows, bound.Allowed);

    constexpr int rooms = 150;
    const QString path = Temp.filePath(QStringLiteral("gross.virelto"));
    TXmlImportResult result;
    ASSERT_TRUE(BuildProjectFileFromXml(path, document(rooms), result)) << result.Error.toStdString();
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
