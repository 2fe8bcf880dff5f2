// The fixture of the tests of a project file made from an exchange document: the hydraulics
// fixture with the room types and element tables, a parser and a document of a few buildings.
#pragma once

#include "HydraulicsTestSupport.h"

#include "../../calcmodel/tests/RoomTestSupport.h"

#include "CalcEnvironment.h"
#include "ProjectXml.h"
#include "modVirProject.h"

#include "KVRXmlUtils.h"

#include <QDir>

namespace hydtest {

// Tests derive from this to get the base data, the room types and the element tables ready, then
// build an exchange document as text with Document and parse it with the program's own XML loader.
class TProjectXmlFileFixture : public THydraulicsFixture
{
protected:
    // The base fixture goes up first and comes down last, so the tables added here live inside its
    // lifetime.
    void SetUp() override
    {
        THydraulicsFixture::SetUp();
        calctest::LoadBaseRoomTypes();
        calc::CreateDataModTabellen();
    }
    void TearDown() override
    {
        // The current project is global, so it is cleared before anything else goes and a later
        // test does not find it still set.
        calc::SetCurrentProject(nullptr);
        calc::FreeDataModTabellen();
        THydraulicsFixture::TearDown();
    }

    static QDomDocument Parse(const QString& text)
    {
        QDomDocument doc;
        environment::TXmlParseError error;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // Bad XML therefore records a failure with the parser's reason, and the document is still
        // returned.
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
            // The references repeat the ids given to the rooms below, so the circuit takes in all
            // 20 rooms of its building: building 1 has rooms 1100 to 1119.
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
    // Hidden files are listed too, so a leftover with a hidden name shows up; folders are not
    // listed.
    QStringList FilesIn(const QString& folder) const { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

} // namespace hydtest
