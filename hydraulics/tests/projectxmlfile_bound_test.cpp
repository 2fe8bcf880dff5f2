// The bound on the rows one import may create: a document beyond it is refused before anything is
// written (how the rows are counted: projectxmlfile_rowcount_test).

#include "ProjectXmlFileTestSupport.h"

#include <QFileInfo>

using namespace calc;

namespace {

class ProjectXmlFileBound : public hydtest::TProjectXmlFileFixture {};

} // namespace

TEST_F(ProjectXmlFileBound, ADocumentThatWouldCreateTooManyRowsIsRefusedBeforeAnythingIsWritten)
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
        TXmlImportResult result;
        EXPECT_FALSE(BuildProjectFileFromXml(path, doc, result));
        EXPECT_FALSE(result.ProjectRead);
        EXPECT_TRUE(result.Error.contains(QStringLiteral("Einträge"))) << result.Error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
        ASSERT_FALSE(Dialogs.Requests.isEmpty());
        EXPECT_TRUE(Dialogs.Requests.last().Msg.contains(QStringLiteral("mehr als 50000 Einträge")));
    }
}
