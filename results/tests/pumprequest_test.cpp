// The pump-sizing request: the fixed document with the circuit's flow and balancing head in US
// notation, written into the XML folder.

#include "ResultsTestSupport.h"

#include "PumpSizingRequest.h"

#include <QFile>

using namespace results;

namespace {

using PumpRequest = restest::TResultsFixture;

// Builds the complete expected file, so a changed tag, order or indentation fails the test just as
// a wrong number does. The text ends without a line break after the last tag. Both values go in
// through one arg call, which fills %1 and %2 together.
QString Document(const char* flow, const char* head)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<CAPSRequest>\n"
                          "  <SizingRequest>\n"
                          "    <Application>Heating</Application>\n"
                          "    <Language>DEU</Language>\n"
                          "    <UnitSystem>UC_Default_Units</UnitSystem>\n"
                          "    <Flow>%1</Flow>\n"
                          "    <Head>%2</Head>\n"
                          "    <Frequency>50</Frequency>\n"
                          "    <NumberOfHits>15</NumberOfHits>\n"
                          "    <CurveSetWanted>True</CurveSetWanted>\n"
                          "  </SizingRequest>\n"
                          "</CAPSRequest>")
        .arg(QLatin1String(flow), QLatin1String(head));
}

TEST_F(PumpRequest, FlowAndHeadInUsNotationUnderAGermanLocale)
{
    calc::TModelVirCircuit* circuit = AddCircuit();
    // 0.125 and 250.5 are exact in binary, so they are true ties; a value such as 0.145 is not,
    // and would test its representation error instead.
    const struct {
        double Flow;
        double Head;
        const char* FlowText;
        const char* HeadText;
    } cases[] = {
        {0.456, 245.6, "0.46", "2.46"}, // 245.6 → 246 mbar → 2.46 m
        {2.0, 300.0, "2", "3"},          // no trailing zeros
        {0.125, 250.5, "0.12", "2.5"},   // halves to the even neighbour: 12.5 → 12, 250.5 → 250
        {0.0, 0.0, "0", "0"},
    };
    for (const auto& c : cases) {
        circuit->Volumenstrom = c.Flow;
        circuit->AvailablePressure = c.Head;
        // Each case writes the same testin.xml: going on after a failed write could compare the
        // file of the case before.
        ASSERT_TRUE(WritePumpSizingRequest(*circuit));
        QFile file(environment::Path().XmlDir + QStringLiteral("testin.xml"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Document holds bare line feeds, so a file with CR LF line ends compares equal too.
        const QString written = QString::fromUtf8(file.readAll()).remove(u'\r');
        const QString expected = Document(c.FlowText, c.HeadText);
        EXPECT_EQ(written.toStdString(), expected.toStdString()) << c.Flow;
    }
}

TEST_F(PumpRequest, MissingFolderIsReported)
{
    calc::TModelVirCircuit* circuit = AddCircuit();
    // The closing slash matters, as the file name is appended to XmlDir without a separator.
    environment::Path().XmlDir = Temp.filePath(QStringLiteral("gibt-es-nicht/tief")) + u'/';
    EXPECT_FALSE(WritePumpSizingRequest(*circuit));
    EXPECT_TRUE(LogContains(QStringLiteral("Pumpenanfrage nicht geschrieben")));
}

} // namespace
