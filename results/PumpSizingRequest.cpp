/*
 * Builds the XML order for a pump from a circuit's flow and available pressure, as text or as a
 * file. Both public functions start from BuildRequest, so string and file carry the same elements;
 * they differ only in the last step, where one serialises the document and the other saves it.
 */
#include "PumpSizingRequest.h"

#include "modVirCircuit.h"

#include "ApplData.h"
#include "KVRXmlUtils.h"
#include "Numbers.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QDomDocument>

using environment::TKVRXmlUtils;

namespace results {

namespace {

QDomDocument BuildRequest(const calc::TModelVirCircuit& circuit)
{
    QDomDocument doc;
    environment::TXmlParseError error;
    const QByteArray start = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + "<" + "CAPSRequest" + "/>";
    // On failure the root is made by hand, because documentElement() below would otherwise give a
    // null element and the sizing element appended to it would be lost.
    if (!TKVRXmlUtils::LoadXml(doc, start, error)) {
        environment::ShowErrorBox(TKVRXmlUtils::ParseErrorText(error));
        doc.appendChild(doc.createElement(QStringLiteral("CAPSRequest")));
    }
    QDomElement root = doc.documentElement();
    QDomElement sizing = doc.createElement(QStringLiteral("SizingRequest"));
    root.appendChild(sizing);
    // Halves go to the even neighbour; the head is counted as 1 m per 100 mbar.
    const double flow = double(environment::Round(circuit.Volumenstrom * 100.0)) / 100.0;
    // Both values keep two decimals: a flow of 1.234 gives 123 and then 1.23, a pressure of 256.4
    // mbar gives 256 and then 2.56 m.
    const double head = double(environment::Round(circuit.AvailablePressure)) / 100.0;
    const std::pair<const char*, QString> children[] = {
        {"Application", QStringLiteral("Heating")},
        {"Language", QStringLiteral("DEU")},
        {"UnitSystem", QStringLiteral("UC_Default_Units")},
        {"Flow", environment::FloatToStrEnUS(flow)},
        {"Head", environment::FloatToStrEnUS(head)},
        {"Frequency", QStringLiteral("50")},
        {"NumberOfHits", QStringLiteral("15")},
        {"CurveSetWanted", QStringLiteral("True")},
    };
    for (const auto& [name, text] : children) {
        QDomElement element = doc.createElement(QString::fromLatin1(name));
        element.appendChild(doc.createTextNode(text));
        sizing.appendChild(element);
    }
    return doc;
}

} // namespace

QString PumpSizingRequestText(const calc::TModelVirCircuit& circuit)
{
    QDomDocument doc = BuildRequest(circuit);
    TKVRXmlUtils::FormatDocument(doc);
    // With -1 Qt adds no whitespace, so the layout is what FormatDocument left in the tree.
    return doc.toString(-1);
}

bool WritePumpSizingRequest(const calc::TModelVirCircuit& circuit)
{
    QDomDocument doc = BuildRequest(circuit);
    // The name is appended without a separator, so XmlDir has to end in one.
    const QString file = environment::Path().XmlDir + QStringLiteral("testin.xml");
    if (TKVRXmlUtils::SaveFormatted(doc, file))
        return true;
    environment::Log().Write(1, environment::lkError, QStringLiteral("Pumpenanfrage nicht geschrieben: ") + file);
    return false;
}

} // namespace results
