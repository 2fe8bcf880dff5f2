// The bound on the rows one import may create: the rows are counted as the import walks the
// document (a document beyond the bound refused: projectxmlfile_bound_test).

#include "ProjectXmlFileTestSupport.h"

using namespace calc;

namespace {

class ProjectXmlFileRowCount : public hydtest::TProjectXmlFileFixture {};

} // namespace

TEST_F(ProjectXmlFileRowCount, TheRowsCountedAreThoseTheImportCreates)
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
        // project, owner; building, address, plant; circuit; a row per point of its pump curve
        {"own export, a pump of three curve points",
         QStringLiteral("<project name=\"P\" exporter=\"Virelto\"><address/><building name=\"B\" idsan=\"0\"><plant/>"
                        "<circuit id=\"5\" name=\"HK\"><pump name=\"P\"><curvePoint flow=\"0\" stage1=\"2\"/>"
                        "<curvePoint flow=\"0.2\" stage1=\"1.5\"/><curvePoint flow=\"0.5\" stage1=\"0.5\"/></pump>"
                        "</circuit></building></project>"),
         2 + 3 + 1 + 3, false},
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
