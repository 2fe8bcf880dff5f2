// The project's XML exchange document: the shipped example house exported, read into a new project
// and exported again; hand-written documents of the program, the planner and the energy consultant
// read in; damaged and hostile documents left out entry by entry with the file as it was.

#include "HydraulicsTestSupport.h"

#include "../../calcmodel/tests/RoomTestSupport.h"

#include "ProjectXml.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modSanierung.h"
#include "modVirBauteil.h"
#include "modVirCircuit.h"
#include "modVirContact.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"
#include "modVirRoomType.h"

#include "KVRXmlUtils.h"
#include "WriteTransaction.h"

#include <cstring>
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlError>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <map>
#include <stdexcept>

#include <sqlite3.h>

using namespace calc;

namespace {

// Fixture for tests that pass a project out to XML and back. The helpers exchange state through
// the one current project: opening the example house or importing into a new project replaces it,
// so pointers to the former project and its objects must not be used afterwards. Documents, GUIDs
// and file names that a test needs later are therefore taken out before the import.
class ProjectXml : public hydtest::THydraulicsFixture
{
protected:
    // The base fixture comes up first and goes down last, so the room types and the data module's
    // tables are created and released inside its lifetime.
    void SetUp() override
    {
        THydraulicsFixture::SetUp();
        calctest::LoadBaseRoomTypes();
        CreateDataModTabellen();
    }

    // The reverse of the set-up: the current project is given up before the tables are freed, and
    // the tables before the base fixture ends. Tests may thus end early at a failed ASSERT and
    // leave their project current.
    void TearDown() override
    {
        SetCurrentProject(nullptr);
        FreeDataModTabellen();
        THydraulicsFixture::TearDown();
    }

    // The shipped example house (or a copy of it), opened as the current project.
    TModelVirProject* OpenExampleHouse(QString file = {})
    {
        // Without a name the shipped house is copied into the test's own directory, so nothing a
        // test does can change the shipped file. A file that is passed in is opened in place, and
        // what an export stores in it is there for the next one who opens it.
        if (file.isEmpty()) {
            file = Temp.filePath(QStringLiteral("Beispielhaus.virelto"));
            EXPECT_TRUE(QFile::copy(calctest::ProgrammdatenDir() + QStringLiteral("/Beispielhaus.virelto"), file));
            // QFile::copy hands the permissions of the source on to the copy. If the shipped file
            // is read-only, the project could not write to its copy without this.
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        auto opened = std::make_unique<TModelVirProject>(file);
        opened->OpenDatabase();
        EXPECT_TRUE(opened->IsOpen());
        EXPECT_TRUE(opened->LoadObjectTree());
        // Ownership moves to the global current project here. The returned pointer is a plain view
        // that ends with the next change of the current project.
        SetCurrentProject(std::move(opened));
        return CurrentProject();
    }

    // Exports into a fresh DOM document through the QDomDocument overload. With a null building
    // the whole project is written, otherwise that building alone. The overload that fills a
    // TXmlElement tree is compared with this one further down.
    static QDomDocument Export(TModelVirProject& project, TModelVirBuilding* only = nullptr)
    {
        QDomDocument doc = NewProjectDocument();
        ExportProjectXml(project, doc, only);
        return doc;
    }

    // A text that does not parse is reported here with the parser's reason, so a slip in one of
    // the literals below shows up as such and not merely as a strange import result.
    static QDomDocument Parse(const QString& text)
    {
        QDomDocument doc;
        environment::TXmlParseError error;
        EXPECT_TRUE(environment::TKVRXmlUtils::LoadXml(doc, text.toUtf8(), error)) << error.Reason.toStdString();
        return doc;
    }

    // A new project (the current one) with the document read in.
    TXmlImportResult ImportIntoNew(const QDomDocument& doc, const QString& name = QStringLiteral("Import"))
    {
        // The new project becomes the current one, which is how the callers reach the imported
        // objects. Tests that import several times in a loop pass a numbered name, so that no two
        // of their cases share one.
        TModelVirProject* project = NewProject(name);
        EXPECT_TRUE(project);
        return ImportiereXML(project, doc);
    }

    // Gives the first column of the first row, or -1 when there is no row, so that an empty result
    // cannot pass for a count of 0. A comparison can be asked too: SQLite answers it with 1 or 0.
    static int Count(const QSqlDatabase& db, const QString& sql)
    {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toInt() : -1;
    }

    // One document in the program's form: the caller fills in the storey's rooms, components and
    // the circuit's body.
    static QString OwnDocument(const QString& buildingBody, const QString& outdoor = QStringLiteral("-12"))
    {
        // The two-argument arg() fills both places in one pass, so a percent sign inside the
        // inserted body is not taken for a place marker. The building's GUID is fixed: reading two
        // such documents into one project meets the same building twice, which the update test
        // relies on.
        return QStringLiteral("<project id=\"1\" name=\"Haus Test\" exporter=\"Virelto\" externalDesignTemperature=\"%1\" "
                              "averageDesignTemperature=\"8\"><address lastName=\"Muster\"/>"
                              "<building id=\"2\" name=\"Haus\" guid=\"{11111111-2222-3333-4444-555555555555}\" idsan=\"0\" "
                              "sanaltern=\"0\"><plant plantType=\"0\" WMZType=\"1\" maxInletTemperature=\"70\" "
                              "minInletTemperature=\"45\" outletTremperature=\"50\" inletTemperatureFix=\"0\"/>%2</building>"
                              "</project>")
            .arg(outdoor, buildingBody);
    }

    // The ids derive from the room's: for room "10" the reference is 910 and the wall component
    // 810, and the tests use either as an opening's parentId. The wall measures 5 x 2.5 = 12.5 m2,
    // the figure from which deductions are taken later. Its U-value has three decimals on purpose,
    // to show the rounding to two. The geometry is a parameter so that a test can damage the room
    // while the wall stays good.
    static QString RoomWithWall(const QString& id, const QString& extraRefs = {}, const QString& extraComponents = {},
                                const QString& geometry = QStringLiteral("nominalLength=\"5\" nominalWidth=\"4\" "
                                                                         "nominalHeight=\"2.5\" netFootPrintArea=\"20\" "
                                                                         "isCubical=\"-1\" netVolume=\"50\""))
    {
        return QStringLiteral("<room id=\"%1\" name=\"Raum %1\" roomType=\"1001\" designTemperature=\"20\">"
                              "<geometry %2/><thermalProperties isManualHeatLoad=\"0\" isHeated=\"-1\"/>"
                              "<componentRef id=\"9%1\" refId=\"8%1\" orientation=\"180\" compType=\"AW\"/>%3</room>"
                              "<component id=\"8%1\" compType=\"wall\" adjacency=\"e\" uValue=\"1.234\">"
                              "<geometry nominalWidth=\"5\" nominalLength=\"2.5\" grossFootPrintArea=\"12.5\" "
                              "netFootPrintArea=\"12.5\"/></component>%4")
            .arg(id, geometry, extraRefs, extraComponents);
    }

    // The id and the GUID are fixed, so a document can hold one circuit from this helper; a second
    // one has to be written by hand. The body, with pump, devices and radiators, stands before the
    // room references.
    static QString Circuit(const QString& roomRefs, const QString& body = {})
    {
        return QStringLiteral("<circuit id=\"50\" name=\"HK\" guid=\"{21111111-2222-3333-4444-555555555555}\" Length=\"30\">%1%2"
                              "</circuit>")
            .arg(body, roomRefs);
    }
};

// Every attribute of one element as "name=value" lines, sorted, and its children in order, so that
// two documents can be compared as texts.
QString Flatten(const QDomElement& e, const QString& indent = {})
{
    // The sorting makes the comparison independent of the order in which the DOM hands out its
    // attributes. The order itself is a matter of the written bytes and is tested there.
    QStringList attributes;
    const QDomNamedNodeMap map = e.attributes();
    for (int i = 0; i < map.count(); ++i)
        attributes << map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue();
    attributes.sort();
    QString text = indent + e.tagName() + QLatin1Char(' ') + attributes.join(QLatin1Char(' ')) + QLatin1Char('\n');
    // Text is taken just from elements without child elements. An element with neither children
    // nor text also enters this branch, where the loop runs zero times, so it gives its own line
    // and nothing more.
    if (!e.firstChildElement().isNull() || e.text().isEmpty()) {
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            text += Flatten(c, indent + QStringLiteral("  "));
    } else {
        text += indent + QStringLiteral("  #") + e.text() + QLatin1Char('\n');
    }
    return text;
}

// With no building in the project, the owner's address is the sole child of the root. It still
// carries its four text elements, although none of them was filled, so a reader can count on
// finding them.
TEST_F(ProjectXml, EmptyProjectWritesProjectAndOwnerAddressOnly)
{
    TModelVirProject* project = NewProject(QStringLiteral("Leer"));
    ASSERT_TRUE(project);
    project->SetDesignOutdoorTemperature(-14.5);
    const QDomDocument doc = Export(*project);
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("project"));
    EXPECT_EQ(root.attribute(QStringLiteral("id")), QStringLiteral("1"));
    EXPECT_EQ(root.attribute(QStringLiteral("exporter")), QStringLiteral("Virelto"));
    EXPECT_EQ(root.attribute(QStringLiteral("fileVersion")), QStringLiteral("1.0.1"));
    EXPECT_EQ(root.attribute(QStringLiteral("name")), QStringLiteral("Leer"));
    EXPECT_EQ(root.attribute(QStringLiteral("externalDesignTemperature")), QStringLiteral("-14.5"));
    EXPECT_EQ(root.attribute(QStringLiteral("guid")), project->GetGuid().ToString());
    // childNodes counts nodes of all kinds, so a stray text or comment node under the root would
    // fail here as well as a second element.
    ASSERT_EQ(root.childNodes().count(), 1);
    const QDomElement address = root.firstChildElement();
    EXPECT_EQ(address.tagName(), QStringLiteral("address"));
    QStringList children;
    for (QDomElement c = address.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        children << c.tagName();
    EXPECT_EQ(children, (QStringList{"phone", "fax", "email", "note"}));
}

TEST_F(ProjectXml, ExampleHouseExportHasTheDocumentedShape)
{
    TModelVirProject* project = OpenExampleHouse();
    ASSERT_TRUE(project);
    const QDomDocument doc = Export(*project);
    const QDomElement building = doc.documentElement().firstChildElement(QStringLiteral("building"));
    ASSERT_FALSE(building.isNull());
    // Ids: project 1, then the building, the circuit, the plant, seven rooms and eight radiators.
    EXPECT_EQ(building.attribute(QStringLiteral("id")), QStringLiteral("2"));
    // The ids follow the order in which the objects are numbered, not their place in the document:
    // the circuit has 3 and the plant 4, although the plant is written before the circuit. With 1
    // to 4 used up, the first room gets 5, which the first roomRef must name.
    EXPECT_EQ(building.firstChildElement(QStringLiteral("plant")).attribute(QStringLiteral("id")), QStringLiteral("4"));
    const QDomElement circuit = building.firstChildElement(QStringLiteral("circuit"));
    EXPECT_EQ(circuit.attribute(QStringLiteral("id")), QStringLiteral("3"));
    EXPECT_EQ(circuit.elementsByTagName(QStringLiteral("radiator")).count(), 8);
    EXPECT_EQ(circuit.elementsByTagName(QStringLiteral("roomRef")).count(), 7);
    EXPECT_EQ(circuit.elementsByTagName(QStringLiteral("roomRef")).at(0).toElement().attribute(QStringLiteral("refId")),
              QStringLiteral("5"));
    EXPECT_EQ(circuit.firstChildElement(QStringLiteral("virelto")).isNull(), false);
    // Child order of the building element.
    QStringList order;
    // Neighbours with the same tag are folded into one entry, so the expected list holds for a
    // house with one storey or several. A storey written after the circuit would still appear as
    // an entry of its own and fail the comparison.
    for (QDomElement c = building.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (order.isEmpty() || order.last() != c.tagName())
            order << c.tagName();
    EXPECT_EQ(order, (QStringList{"geometry", "thermalProperties", "address", "plant", "storey", "circuit"}));
    // Every componentRef names a component; a deduction stands inside its parent with opening "true".
    const QDomNodeList refs = doc.elementsByTagName(QStringLiteral("componentRef"));
    ASSERT_GT(refs.count(), 0);
    int openings = 0;
    for (int i = 0; i < refs.count(); ++i) {
        const QDomElement ref = refs.at(i).toElement();
        // The reference is resolved through the same lookup by id that the data module offers, and
        // the result is then judged by where it stands in the tree: an opening inside the
        // component its parentId names, other components directly under the storey.
        const QDomElement component = TdmTabellen::FindComponentNode(doc, ref.attribute(QStringLiteral("refId")));
        ASSERT_FALSE(component.isNull()) << i;
        if (ref.hasAttribute(QStringLiteral("parentId"))) {
            ++openings;
            EXPECT_EQ(component.attribute(QStringLiteral("opening")), QStringLiteral("true"));
            EXPECT_EQ(component.parentNode().toElement().attribute(QStringLiteral("id")), ref.attribute(QStringLiteral("parentId")));
        } else {
            EXPECT_FALSE(component.hasAttribute(QStringLiteral("opening")));
            EXPECT_EQ(component.parentNode().toElement().tagName(), QStringLiteral("storey"));
        }
    }
    // Shows that the branch for openings ran at all. Without an opening in the example house the
    // checks in the loop would pass without having tested one.
    EXPECT_GT(openings, 0);
    // Booleans are -1/0, numbers in US form.
    const QDomElement room = doc.elementsByTagName(QStringLiteral("room")).at(0).toElement();
    EXPECT_EQ(room.firstChildElement(QStringLiteral("thermalProperties")).attribute(QStringLiteral("isHeated")), QStringLiteral("-1"));
    // The pattern looks for a value that begins with digits, a comma and another digit, such as
    // "12,5", which a number written with the German locale would give. A comma later in a name or
    // an address does not match, because the digits must follow the opening quote directly.
    EXPECT_FALSE(doc.toString().contains(QRegularExpression(QStringLiteral("=\"-?\\d+,\\d"))));
}

TEST_F(ProjectXml, ExampleHouseRoundTripRestoresEveryRowAndGivesTheSameDocument)
{
    TModelVirProject* source = OpenExampleHouse();
    ASSERT_TRUE(source);
    // Taken before the import, which makes the new project the current one. From then on the
    // source is reached through its file and no longer through the object.
    const QString sourceFile = source->GetFileName();
    const QDomDocument first = Export(*source);
    const QString sourceGuid = first.documentElement().attribute(QStringLiteral("guid"));

    const TXmlImportResult result = ImportIntoNew(first);
    ASSERT_TRUE(result.ProjectRead);
    // Rows alone would not reveal an entry that was reported as ignored but happened to leave no
    // trace, so the count is asked for as well, with the log as explanation.
    EXPECT_EQ(result.Ignored, 0) << LogLines.join(u'\n').toStdString();
    TModelVirProject* imported = CurrentProject();
    EXPECT_EQ(imported->Buildings.Count(), 1);
    EXPECT_EQ(imported->Circuits.Count(), 1);
    EXPECT_EQ(imported->Rooms.Count(), 7);
    EXPECT_EQ(imported->Radiators.Count(), 8);

    // The element rows of both files, compared column by column.
    const QString rows = QStringLiteral(
        "select R.UUID, B.OrdnungsNummer, B.BauteilTyp, B.Himmelsrichtung, B.AngrenzArt, B.AngrenzTemperatur, B.U_Wert, "
        "B.Lambda, B.Dicke, B.IstRechteckig, B.Breite, B.Laenge, B.BruttoFlaeche, B.NettoFlaeche, B.AbzugsFlaeche, "
        "B.IstAbzugsflaeche, B.TransmissionsWaermeVerlust, B.UUID from Bauteil B join Raum R on R.RaumNr = B.RaumNr "
        "order by R.UUID, B.OrdnungsNummer");
    // Rooms are matched by their GUID and not by RaumNr, so the numbers given in the new file need
    // not equal those in the old one. Ordering by GUID and element order puts the rows of both
    // files in the same sequence, which the list comparison needs.
    auto read = [&](const QSqlDatabase& db) {
        QStringList lines;
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(rows)) << q.lastError().text().toStdString();
        while (q.next()) {
            QStringList cells;
            // The 18 is the number of columns in the select above and must change with it.
            // Floating-point cells are cut to six decimals, so a difference far below any stored
            // precision does not count, while other cells are compared as text.
            for (int i = 0; i < 18; ++i)
                cells << (q.value(i).typeId() == QMetaType::Double ? QString::number(q.value(i).toDouble(), 'f', 6)
                                                                   : q.value(i).toString());
            lines << cells.join(u'|');
        }
        return lines;
    };
    const QStringList importedRows = read(imported->Database());
    {
        // Opened read-only and after the export. An export gives element rows without a GUID one
        // and stores it, and B.UUID is among the compared columns, so rows read before the export
        // could differ from the imported ones.
        auto original = environment::OpenJetDatabase(sourceFile, true);
        ASSERT_TRUE(original);
        const QStringList originalRows = read(original->Database());
        // Two empty lists would be equal, so the comparison is worth something only once the
        // source is known to have element rows.
        ASSERT_FALSE(originalRows.isEmpty());
        EXPECT_EQ(importedRows, originalRows);
    }

    // Exported again: the same document apart from the project GUID (a new project keeps its own),
    // the owner's GUID and company and the construction year.
    const QDomDocument second = Export(*imported);
    EXPECT_NE(second.documentElement().attribute(QStringLiteral("guid")), sourceGuid);
    // Copies of a QDomDocument share their nodes. The deep clone is needed because attributes are
    // removed below, while the first document is read again afterwards for its construction year.
    QDomDocument a = first.cloneNode(true).toDocument();
    QDomDocument b = second.cloneNode(true).toDocument();
    for (QDomDocument* d : {&a, &b}) {
        QDomElement root = d->documentElement();
        root.removeAttribute(QStringLiteral("guid"));
        // The owner's address GUID and company are not carried into a project's owner row.
        QDomElement owner = root.firstChildElement(QStringLiteral("address"));
        owner.removeAttribute(QStringLiteral("guid"));
        owner.removeAttribute(QStringLiteral("company"));
        // The construction year is written from the picture path and read only from the consultant.
        root.firstChildElement(QStringLiteral("building")).removeAttribute(QStringLiteral("constructionYear"));
    }
    // The year was struck from both copies before comparing. This shows that the export does write
    // it, so the removal hides a known difference and not a missing attribute.
    EXPECT_EQ(first.documentElement().firstChildElement(QStringLiteral("building")).attribute(QStringLiteral("constructionYear")),
              QStringLiteral("1958 - 1968"));
    EXPECT_TRUE(Flatten(b.documentElement()) == Flatten(a.documentElement()))
        << Flatten(b.documentElement()).toStdString();
    // As written, byte for byte: the same attributes in the same order.
    EXPECT_EQ(environment::TKVRXmlUtils::ToUtf8(b), environment::TKVRXmlUtils::ToUtf8(a));

    // Every contact row of the new file has a GUID of its own (owner and building address).
    EXPECT_GE(Count(imported->Database(), QStringLiteral("select count(*) from Contacts")), 2);
    // Upper case makes GUIDs that differ only in the case of their letters count as the same.
    // count(distinct) passes over nulls while count(*) does not, so a contact row without a GUID
    // makes the difference positive just as a duplicate does.
    EXPECT_EQ(Count(imported->Database(), QStringLiteral("select count(*) - count(distinct upper(UUID)) from Contacts")), 0);
}

// The order in which the document's elements write their attributes.
const std::map<QString, QStringList>& AttributeOrders()
{
    // Built once, on the first call, and kept for the life of the process. A key with a slash
    // applies to an element under that parent, because geometry and thermalProperties carry
    // different attributes in a room, a component and a radiator. The spelling of the names, such
    // as outletTremperature, is the one in the document and has to stay. The geometry of the
    // building has no entry and is therefore not checked.
    static const std::map<QString, QStringList> orders = [] {
        const std::pair<const char*, const char*> table[] = {
            {"project", "id name guid exporter fileVersion externalDesignTemperature averageDesignTemperature klimaOrtId klimaOrt"},
            {"address", "guid title firstName lastName street city zip country category houseNo company"},
            {"building", "id name guid constructionYear category idsan sanaltern heatPumpGuid"},
            {"plant", "id plantType WMZType maxInletTemperature minInletTemperature outletTremperature inletTemperatureFix"},
            {"sanierungvorgaben", "id guid"},
            {"sanassistgeb", "issanieraw awdicke awersetz issanieriw iwdicke iwersetz issanierda dadicke daersetz issanierde "
                             "dedicke deersetz issanierfb fbdicke fbersetz issanieraf afuwert afkatalogid issanierat atuwert "
                             "atkatalogid"},
            {"sanassistanl", "vorltemp hktyp kesselnr kesseltabid hkhoehemax hkhoehemin hklaengemax hklaengemin hktiefemax "
                             "hktiefemin isgliedlaenge ishoehe istiefetyp isspreizung spreizung kesselguid"},
            {"storey", "id grossFootPrintArea"},
            {"room", "id name guid roomType usage designTemperature"},
            {"room/geometry", "nominalLength nominalWidth nominalHeight netFootPrintArea isCubical netVolume"},
            {"room/thermalProperties", "isManualHeatLoad isHeated grossHeatLoad netHeatLoad airChangeRate"},
            {"componentRef", "id refId orientation compType parentId"},
            {"component", "id guid compType adjacency adjacenceTemperature UValueMarker uValue addHeatConductance opening"},
            {"component/geometry", "nominalWidth nominalLength grossFootPrintArea netFootPrintArea attrAddIsolation"},
            {"circuit", "id name guid Length isFlowTemperatureControlled hasFlowTemperatureFix FlowTemperatureFix"},
            {"pump", "name pumpType settingRangeFrom settingRangeTo isRepleacable stepCount foerderhoehe fromCatalogue controlled "
                     "pressureUnit dbName manufacturerId manufacturerName energyLabel nominalSize maxFlow minHead maxHead "
                     "image"},
            {"curvePoint", "controlled flow stage1 stage2 stage3 stage4 stage5 stage6 stage7 stage8"},
            {"virelto", "wmzEinmalig wmzDruckverlust"},
            {"specialdevice", "type value isWMZ sebLngID count"},
            {"ddr", "hasDDR ddrRangeFrom ddrRangeTo newDDRifNecessary"},
            {"overflowValve", "hasOverflowValve workingPoint displayUnit"},
            {"radiator", "id name guid type limbsCount panelType DistanceToPump accessDimension ValveManufacturer "
                         "manufacturer fix saniert"},
            {"radiator/geometry", "nominalLength nominalWidth nominalHeight"},
            {"radiator/thermalProperties", "exponent inletTremperature outletTremperature Q_75_65_20 correctionFactor"},
        };
        std::map<QString, QStringList> m;
        for (const auto& [key, names] : table)
            m[QString::fromLatin1(key)] = QString::fromLatin1(names).split(u' ');
        return m;
    }();
    return orders;
}

// Reads the written bytes and checks each element's attributes against its order: those written
// stand in that order, and none is missing except the optional ones. Answers the checked elements
// by key.
std::map<QString, int> CheckAttributeOrder(const QByteArray& bytes)
{
    // The heat pump of a variant is written only where one was chosen.
    static const QStringList optional{"opening", "parentId", "heatPumpGuid", "kesselguid"};
    // Works on the written bytes, since a DOM would lose the very order that is in question. A
    // stack of open element names supplies the parent for the scoped keys, and each start tag with
    // a known key is compared with its list.
    std::map<QString, int> checked;
    QXmlStreamReader reader(bytes);
    QStringList path;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement())
            path.removeLast();
        if (!reader.isStartElement())
            continue;
        const QString name = reader.name().toString();
        // The parent is the top of the stack before the element itself is pushed: a geometry
        // inside a room gives "room/geometry". The scoped key is tried first and the bare name
        // second, so an element without a parent-specific order falls back to the general one.
        const QString scoped = path.isEmpty() ? name : path.last() + u'/' + name;
        // Pushed before the jump for elements without an order. If unknown elements were skipped
        // first, their end tags would take the wrong name off the stack and later children would
        // be given a false parent.
        path << name;
        const auto& orders = AttributeOrders();
        auto it = orders.find(scoped);
        if (it == orders.end())
            it = orders.find(name);
        if (it == orders.end())
            continue;
        QStringList written;
        for (const QXmlStreamAttribute& a : reader.attributes())
            written << a.name().toString();
        // The expected list is the fixed order less the optional names that were not written. A
        // wall's componentRef without parentId must read "id refId orientation compType". A
        // required name that is missing stays in the list and fails, and so does a written name
        // that the order does not know.
        QStringList expected;
        for (const QString& n : it->second)
            if (written.contains(n) || !optional.contains(n))
                expected << n;
        EXPECT_EQ(written, expected) << scoped.toStdString();
        // Counted under the key that matched, scoped or bare, so the caller can tell which kinds
        // of element really came by.
        ++checked[it->first];
    }
    // The loop also ends when the reader meets malformed text, because atEnd() is then true.
    // Without this check a document broken off in the middle would pass with the elements read up
    // to there.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return checked;
}

TEST_F(ProjectXml, EveryElementWritesItsAttributesInTheirFixedOrder)
{
    TModelVirProject* project = OpenExampleHouse();
    ASSERT_TRUE(project);
    auto* circuit = project->Circuits.Item<TModelVirCircuit>(0);
    // The pump flag and the extra device are set on the object in memory so that the export
    // contains the pump and specialdevice elements whose order is to be checked.
    circuit->HasPump = true;
    circuit->AddSpecialDevice(QStringLiteral("Filter"), false, 5922, 5.0);
    QDomDocument doc = Export(*project);
    const QByteArray bytes = environment::TKVRXmlUtils::ToUtf8(doc);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<project id=\"1\" name=\""))
        << bytes.left(80).constData();
    const std::map<QString, int> checked = CheckAttributeOrder(bytes);
    // An element that does not occur cannot break the order check, so the keys are asked for by
    // name. A kind of element that vanishes from the export is noticed here.
    for (const char* key : {"project", "address", "building", "plant", "storey", "room", "room/geometry", "componentRef",
                            "component", "component/geometry", "circuit", "pump", "curvePoint", "specialdevice", "ddr", "overflowValve",
                            "radiator", "radiator/geometry", "radiator/thermalProperties"})
        EXPECT_GT(checked.count(QString::fromLatin1(key)), 0u) << key;

    // The renovation presets of a variant.
    TModelVirProject* variant = NewProject(QStringLiteral("Variante"));
    auto* building = variant->NewOwned<TModelVirBuilding>();
    building->ResetAsNew();
    building->Sanierungsalternative = true;
    ASSERT_TRUE(building->Insert());
    auto* preset = variant->NewOwned<TModelVirSanierung>();
    // AddToBuilding takes no argument, so the building has to be set on the preset before the
    // call.
    preset->Building = building;
    preset->AddToBuilding();
    ASSERT_TRUE(preset->Insert());
    doc = Export(*variant);
    const std::map<QString, int> presets = CheckAttributeOrder(environment::TKVRXmlUtils::ToUtf8(doc));
    // The number of a key in a std::map is 0 or 1. The 1 therefore says that the element was met,
    // not that it was written exactly once.
    for (const char* key : {"sanierungvorgaben", "sanassistgeb", "sanassistanl"})
        EXPECT_EQ(presets.count(QString::fromLatin1(key)), 1u) << key;
}

// Attributes set in any order, names the document's orders do not know and an element whose
// order depends on its parent are written as the program's writer writes the same DOM.
TEST_F(ProjectXml, TextOrdersAttributesAsTheDomWriter)
{
    TXmlElement tree = NewProjectTree();
    TXmlElement& room = tree.AddChild(QStringLiteral("building")).AddChild(QStringLiteral("storey")).AddChild(QStringLiteral("room"));
    // Set in a deliberately mixed order. In the text the names of the room's fixed order come
    // first (id, name, guid, usage), then roomNo, and then alpha and zeta by alphabet.
    for (const char* name : {"zeta", "roomNo", "guid", "alpha", "id", "usage", "name"})
        room.SetAttribute(QString::fromLatin1(name), QString::fromLatin1(name).toUpper());
    // Setting a name a second time replaces its value, so the text has one guid attribute. The new
    // value brings a character of two bytes in UTF-8 and one that needs an escape.
    room.SetAttribute(QStringLiteral("guid"), QStringLiteral("g\u00fc<"));
    TXmlElement& geometry = room.AddChild(QStringLiteral("geometry"));
    // The bare name geometry has no order of its own, so this element shows that the parent is
    // taken into account: under a room it is nominalLength, isCubical, netVolume, and the unknown
    // name goes last.
    for (const char* name : {"netVolume", "isCubical", "nominalLength", "other"})
        geometry.SetAttribute(QString::fromLatin1(name), QStringLiteral("1"));
    TXmlElement& unknown = room.AddChild(QStringLiteral("unknown"));
    // An element that no order knows gets its attributes by alphabet, and the quote in the values
    // must be written as an entity, since it would otherwise end the attribute.
    for (const char* name : {"b", "c", "a"})
        unknown.SetAttribute(QString::fromLatin1(name), QStringLiteral("\""));
    room.AddChild(QStringLiteral("note")).SetText(QStringLiteral("a\tb"));

    QDomDocument doc = NewProjectDocument();
    QDomElement root = doc.documentElement();
    // The same tree now goes both ways, once through the DOM and its writer and once straight to
    // text. The DOM writer is the yardstick, and the literal checks below guard against both being
    // wrong in the same manner.
    AppendToDom(doc, root, tree);
    const QByteArray plain = ProjectXmlText(tree, false);
    EXPECT_EQ(plain, environment::TKVRXmlUtils::ToUtf8(doc));
    EXPECT_TRUE(plain.contains("<room id=\"ID\" name=\"NAME\" guid=\"g\xc3\xbc&lt;\" usage=\"USAGE\" roomNo=\"ROOMNO\" "
                               "alpha=\"ALPHA\" zeta=\"ZETA\">"))
        << plain.constData();
    EXPECT_TRUE(plain.contains("<geometry nominalLength=\"1\" isCubical=\"1\" netVolume=\"1\" other=\"1\"/>"));
    EXPECT_TRUE(plain.contains("<unknown a=\"&quot;\" b=\"&quot;\" c=\"&quot;\"/>"));
    // Indents the document in place, so the comparison of the plain form has to come before it.
    environment::TKVRXmlUtils::FormatDocument(doc);
    EXPECT_EQ(ProjectXmlText(tree, true), environment::TKVRXmlUtils::ToUtf8(doc));
}

// The export writes its text itself, without a DOM: the bytes must be those the program's writer
// gives for the DOM of the same export (plain for the companion's link, indented for a file), for
// the whole project and a single building, with every character that needs an escape.
TEST_F(ProjectXml, ExportTextIsTheTextOfItsDom)
{
    TModelVirProject* project = OpenExampleHouse();
    ASSERT_TRUE(project);
    auto* circuit = project->Circuits.Item<TModelVirCircuit>(0);
    circuit->HasPump = true;
    // Beside the pump flag this brings a specialdevice element into the export, and the circuit's
    // name gets a tab and characters to escape. Both writers then have more to agree on than the
    // shipped data alone offers.
    circuit->AddSpecialDevice(QStringLiteral("Filter"), false, 5922, 5.0);
    circuit->Name = QStringLiteral("HK\t<1> & \"2\"");
    // In an attribute, an XML parser turns a raw newline, tab or carriage return into a space, so
    // these must go out as character references. In element text, as in the owner's note, newline
    // and tab may stand, and just the carriage return needs one. The emoji takes two UTF-16 units
    // and must become a single character of four UTF-8 bytes, not two halves.
    project->Name = QStringLiteral("A&B <\"x\"> 'y'\n\tz\r \u00fc \u20ac \U0001F600 ]]>");
    project->Owner().Note = QStringLiteral("Zeile 1\nZeile 2\r\n\t<&>\"");
    // A null string, as opposed to an empty one. The element must still be written, and with a
    // separate end tag as <phone></phone>, unlike elements without text content such as geometry,
    // which close themselves.
    project->Owner().Phone1 = QString();
    auto* building = project->Buildings.Item<TModelVirBuilding>(0);
    // The cast gives both entries of the list the same type; a bare nullptr beside a building
    // pointer could not form one.
    for (TModelVirBuilding* only : {static_cast<TModelVirBuilding*>(nullptr), building}) {
        SCOPED_TRACE(only ? "one building" : "whole project");
        TXmlElement tree = NewProjectTree();
        ExportProjectXml(*project, tree, only);
        // The second export of the same objects goes into a DOM. Both runs must hand out the same
        // ids and values, or the byte comparison would fail for reasons that have nothing to do
        // with the writers.
        QDomDocument doc = Export(*project, only);
        const QByteArray plain = ProjectXmlText(tree, false);
        EXPECT_EQ(plain, environment::TKVRXmlUtils::ToUtf8(doc));
        environment::TKVRXmlUtils::FormatDocument(doc);
        const QByteArray indented = ProjectXmlText(tree, true);
        EXPECT_EQ(indented, environment::TKVRXmlUtils::ToUtf8(doc));
        EXPECT_TRUE(indented.contains(
            QStringLiteral(" name=\"A&amp;B &lt;&quot;x&quot;&gt; 'y'&#xa;&#x9;z&#xd; \u00fc \u20ac \U0001F600 ]]&gt;\" ").toUtf8()));
        EXPECT_TRUE(indented.contains("\n    <phone></phone>\n"));
        EXPECT_TRUE(indented.contains("<note>Zeile 1\nZeile 2&#xd;\n\t&lt;&amp;&gt;\"</note>"));
        EXPECT_TRUE(plain.contains("<specialdevice type=\"Filter\""));
        EXPECT_TRUE(indented.endsWith("\n  </building>\n</project>"));

        // Both passes write to the same file name. The second save must therefore replace the
        // whole content of the first, since the file is compared from its first to its last byte.
        const QString file = Temp.filePath(QStringLiteral("Export.xml"));
        ASSERT_TRUE(SaveProjectXml(tree, file));
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), indented);
    }
    // A file that cannot be written is a failure with its reason.
    TXmlElement tree = NewProjectTree();
    ExportProjectXml(*project, tree);
    QString reason;
    // The directory "fehlt" is not created beforehand, so the file cannot be opened there. The
    // call has to answer false and fill in a reason and must not throw.
    EXPECT_FALSE(SaveProjectXml(tree, Temp.filePath(QStringLiteral("fehlt/Export.xml")), &reason));
    EXPECT_FALSE(reason.isEmpty());
}

// The file of a large document moves the shown progress on from where the export left it, never
// back and never past 100, and its bytes are the document's text as without a progress.
TEST_F(ProjectXml, SavingALargeDocumentStepsTheProgressAndWritesTheSameText)
{
    // 6000 rooms with a geometry each make a document long enough for the writer to report its
    // progress several times. The tree is built by hand, so no project is needed.
    TXmlElement tree = NewProjectTree();
    TXmlElement& storey = tree.AddChild(QStringLiteral("building")).AddChild(QStringLiteral("storey"));
    for (int i = 0; i < 6000; ++i) {
        TXmlElement& room = storey.AddChild(QStringLiteral("room"));
        room.SetAttribute(QStringLiteral("id"), QString::number(i));
        room.AddChild(QStringLiteral("geometry")).SetAttribute(QStringLiteral("isCubical"), QStringLiteral("1"));
    }
    calctest::TRecordingProgress progress;
    // The entry 75 stands for the position an export left behind. Since the comparison below
    // starts from it, a save that began again at 0 would fail as a step back.
    progress.Positions.push_back(75);
    SetCalcProgress(&progress);
    // The progress is a global pointer to a local object. The guard clears it also when an ASSERT
    // leaves the test early. It is declared after the recorder and therefore destroyed before it,
    // so the pointer does not outlive what it points to.
    struct TUnset
    {
        ~TUnset() { SetCalcProgress(nullptr); }
    } unset;
    const QString file = Temp.filePath(QStringLiteral("Gross.xml"));
    ASSERT_TRUE(SaveProjectXml(tree, file));
    // One of these entries is the 75 put in above, so at least two steps must come from the save
    // itself.
    ASSERT_GE(progress.Positions.size(), 3u);
    for (size_t i = 1; i < progress.Positions.size(); ++i) {
        EXPECT_GE(progress.Positions[i], progress.Positions[i - 1]);
        EXPECT_LE(progress.Positions[i], 100);
    }
    // Never going back would also be met by a progress that stays at 75, so the last position is
    // required to lie close to the end.
    EXPECT_GT(progress.Positions.back(), 90);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), ProjectXmlText(tree, true));
}

// Exports the project file the variable names into the file the other one names; the case below
// runs it in processes of their own.
TEST_F(ProjectXml, HelperWritesTheExampleHouseExport)
{
    // In a normal run of the test program neither variable is set and the case is skipped. The
    // names must match those that the process test puts into the environment of its helper.
    const QString source = qEnvironmentVariable("VR_XML_EXPORT_SOURCE");
    const QString target = qEnvironmentVariable("VR_XML_EXPORT_TARGET");
    if (source.isEmpty() || target.isEmpty())
        GTEST_SKIP() << "runs only as the helper of TwoProcessesWriteTheSameBytes";
    // The source is opened in place, not copied. GUIDs which the first process stored for element
    // rows are thus found again by the second, and both exports name the same ones.
    TModelVirProject* project = OpenExampleHouse(source);
    ASSERT_TRUE(project);
    QDomDocument doc = Export(*project);
    ASSERT_TRUE(environment::TKVRXmlUtils::SaveFormatted(doc, target));
}

// Qt draws the seed of its hash tables once per process, and the attributes of a DOM element are
// kept in such a table. Two exports within one process would share the seed and could agree by
// luck, so two processes with different seeds are compared.
TEST(ProjectXmlBytes, TwoProcessesWriteTheSameBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One file for both: an export gives the element rows without a GUID one and stores it.
    const QString source = dir.filePath(QStringLiteral("Beispielhaus.virelto"));
    ASSERT_TRUE(QFile::copy(calctest::ProgrammdatenDir() + QStringLiteral("/Beispielhaus.virelto"), source));
    QFile::setPermissions(source, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QList<QByteArray> written;
    // Qt honours only the seed 0; the other process takes a random one, as a normal start does.
    for (const char* seed : std::initializer_list<const char*>{"0", nullptr}) {
        // The number of results read so far names the target: export0 for the run with the fixed
        // seed, export1 for the other. A file left by the first run cannot stand in for the
        // second.
        const QString target = dir.filePath(QStringLiteral("export%1.kvrxml").arg(written.size()));
        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VR_XML_EXPORT_SOURCE"), source);
        env.insert(QStringLiteral("VR_XML_EXPORT_TARGET"), target);
        // The null entry removes the variable instead of leaving it alone. If the test itself was
        // started with a fixed seed, the helper would otherwise inherit it and both runs might
        // hash alike.
        if (seed)
            env.insert(QStringLiteral("QT_HASH_SEED"), QString::fromLatin1(seed));
        else
            env.remove(QStringLiteral("QT_HASH_SEED"));
        helper.setProcessEnvironment(env);
        helper.setProcessChannelMode(QProcess::MergedChannels);
        // The helper is this same test program, limited to one case by the filter. The filter
        // repeats the name of that case, so renaming it means changing this text as well.
        helper.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=ProjectXml.HelperWritesTheExampleHouseExport")});
        // False after two minutes, and also when the program could not be started at all.
        ASSERT_TRUE(helper.waitForFinished(120000));
        const QByteArray output = helper.readAll();
        // A skipped case ends with exit code 0 too. That the export took place is shown by the
        // target file, which is opened next; the helper's output is attached to both checks.
        ASSERT_EQ(helper.exitCode(), 0) << output.constData();
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << output.constData();
        written << f.readAll();
    }
    ASSERT_GT(written[0].size(), 1000);
    // Compared as a plain bool, so a failure does not print two whole documents. It names the
    // first position that differs instead: for "abcd" and "abxd" that is 2, and if one text is the
    // beginning of the other, it is the length of the shorter.
    EXPECT_TRUE(written[0] == written[1]) << "first difference at byte " << [&] {
        qsizetype i = 0;
        while (i < written[0].size() && i < written[1].size() && written[0][i] == written[1][i])
            ++i;
        return i;
    }();
}

TEST_F(ProjectXml, RoomUsageIsTheTypesStoredNameWhateverTheLanguage)
{
    TModelVirProject* project = OpenExampleHouse();
    ASSERT_TRUE(project);
    // A utility room: stored as "HWR", shown as "Hauswirtschaftsraum".
    auto* utility = project->Rooms.Item<TModelVirRoom>(0);
    utility->Raumart = 1032;
    const TVirRoomType* type = FindRoomTypeByKey(1032);
    ASSERT_TRUE(type);
    ASSERT_EQ(type->Name, QStringLiteral("HWR"));
    ASSERT_EQ(type->DisplayName(), QStringLiteral("Hauswirtschaftsraum"));
    // Exports anew on each call, so that the list reflects the language set at that moment. The
    // order is that of the room elements in the document.
    auto usages = [&] {
        QStringList list;
        const QDomNodeList rooms = Export(*project).elementsByTagName(QStringLiteral("room"));
        for (int i = 0; i < rooms.count(); ++i)
            list << rooms.at(i).toElement().attribute(QStringLiteral("usage"));
        return list;
    };
    const QStringList german = usages();
    ASSERT_EQ(german.size(), project->Rooms.Count());
    QStringList stored;
    // The expected names come from the type table by key, for the changed room and the untouched
    // ones alike. The comparison therefore covers the whole house and not just the utility room.
    for (TModelVirCore* r : project->Rooms)
        stored << FindRoomTypeByKey(static_cast<TModelVirRoom*>(r)->Raumart)->Name;
    EXPECT_EQ(german, stored);
    EXPECT_TRUE(german.contains(QStringLiteral("HWR")));

    // The language is global. It is set back before the first check that follows, so a failing
    // check leaves nothing behind for later tests.
    environment::SetCurrentLanguage(QStringLiteral("ENG"));
    const QString english = type->DisplayName();
    const QStringList inEnglish = usages();
    environment::SetCurrentLanguage(QStringLiteral("GER"));
    // Shows that the switch took effect. Without it, equal lists in both languages could also mean
    // that the language had not changed.
    EXPECT_EQ(english, QStringLiteral("Utility room"));
    EXPECT_EQ(inEnglish, german);
}

TEST_F(ProjectXml, StoreysDeductionsAndValueFormsOfAHandWrittenDocument)
{
    // Storey 1 is missing on purpose: the numbers 0 and 2 must come through as they are and not be
    // closed up to 0 and 1. Room 10 has a door in its wall and room 11 a bare wall. The door's
    // component stands beside the wall, not inside it, and is tied to it only through the parentId
    // of the reference.
    const QString rooms = QStringLiteral("<storey id=\"0\">%1</storey><storey id=\"2\">%2</storey>")
                              .arg(RoomWithWall(QStringLiteral("10"),
                                                QStringLiteral("<componentRef id=\"97\" refId=\"87\" orientation=\"180\" "
                                                               "compType=\"AT\" parentId=\"810\"/>"),
                                                QStringLiteral("<component id=\"87\" compType=\"door\" adjacency=\"e\" "
                                                               "uValue=\"2.5\"><geometry nominalWidth=\"1\" "
                                                               "nominalLength=\"2\" grossFootPrintArea=\"2\" "
                                                               "netFootPrintArea=\"2\"/></component>")),
                                   RoomWithWall(QStringLiteral("11")));
    const TXmlImportResult result = ImportIntoNew(
        Parse(OwnDocument(rooms + Circuit(QStringLiteral("<roomRef refId=\"10\"/><roomRef refId=\"11\"/>")),
                          QStringLiteral("-12.34"))));
    ASSERT_TRUE(result.ProjectRead);
    EXPECT_EQ(result.Ignored, 0) << LogLines.join(u'\n').toStdString();
    TModelVirProject* project = CurrentProject();
    // The document says -12.34, and the project keeps one decimal.
    EXPECT_DOUBLE_EQ(project->DesignOutdoorTemperature(), -12.3);
    ASSERT_EQ(project->Rooms.Count(), 2);
    EXPECT_EQ(project->Rooms.Item<TModelVirRoom>(0)->GeschossNr, 0);
    EXPECT_EQ(project->Rooms.Item<TModelVirRoom>(1)->GeschossNr, 2);
    // The wall's U-value 1.234 is stored with two decimals; its net area loses the door's 2 m2.
    const QSqlDatabase db = project->Database();
    // Ordered by room, the first row is the wall with the door: 12.5 - 2 = 10.5 m2 net. The
    // document itself claims 12.5 as the net area, so the stored figure must come from the
    // deduction and not from the attribute.
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("select U_Wert, NettoFlaeche, AngrenzTemperatur from Bauteil where BauteilTyp = %1 "
                                      "order by RaumNr")
                           .arg(BauteilKindToTableType(bkAW))));
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 1.23);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 10.5);
    // Without adjacenceTemperature an outside element takes the project's outdoor design temperature.
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), -12.3);

    const QDomDocument doc = Export(*project);
    const QDomNodeList storeys = doc.elementsByTagName(QStringLiteral("storey"));
    ASSERT_EQ(storeys.count(), 2);
    EXPECT_EQ(storeys.at(0).toElement().attribute(QStringLiteral("id")), QStringLiteral("0"));
    EXPECT_EQ(storeys.at(1).toElement().attribute(QStringLiteral("id")), QStringLiteral("2"));
    // The room's 20 m2 of floor, written with two decimals. The first geometry in the document,
    // used for the floor count below, is the building's own, because it is the building's first
    // child.
    EXPECT_EQ(storeys.at(0).toElement().attribute(QStringLiteral("grossFootPrintArea")), QStringLiteral("20.00"));
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("geometry")).at(0).toElement().attribute(QStringLiteral("nrFloors")),
              QStringLiteral("2"));
    const QDomElement wall = storeys.at(0).firstChildElement(QStringLiteral("component"));
    // Read as a neighbour of the wall, the door goes out as its child and marked as an opening.
    // Whatever form a document had, an export gives the nested one.
    const QDomElement door = wall.firstChildElement(QStringLiteral("component"));
    ASSERT_FALSE(door.isNull());
    EXPECT_EQ(door.attribute(QStringLiteral("compType")), QStringLiteral("door"));
    EXPECT_EQ(door.attribute(QStringLiteral("opening")), QStringLiteral("true"));
    const QDomElement room = storeys.at(0).firstChildElement(QStringLiteral("room"));
    // The reference to the wall comes first and the door's second. Its parentId must be the id of
    // the wall component as given in this export, not the 810 of the document that was read.
    const QDomElement doorRef = room.firstChildElement(QStringLiteral("componentRef")).nextSiblingElement(QStringLiteral("componentRef"));
    EXPECT_EQ(doorRef.attribute(QStringLiteral("parentId")), wall.attribute(QStringLiteral("id")));
    EXPECT_EQ(doorRef.attribute(QStringLiteral("compType")), QStringLiteral("AT"));
}

TEST_F(ProjectXml, CircuitAndRadiatorFieldsSurviveTheRoundTrip)
{
    // Objects are attached to their parent and then inserted, the parent before the child:
    // building, circuit, device, room, radiator. The values are chosen to differ from one another,
    // so that two fields exchanged on the way would be noticed.
    TModelVirProject* project = NewProject(QStringLiteral("Kreis"));
    auto* building = project->NewOwned<TModelVirBuilding>();
    building->ResetAsNew();
    ASSERT_TRUE(building->Insert());
    auto* circuit = project->NewOwned<TModelVirCircuit>();
    circuit->AddToBuilding(building);
    circuit->HasPump = false;
    circuit->MaxLaenge = 42;
    circuit->IsVorlTemp = true;
    circuit->VorlTemp = 61;
    circuit->HasDDR = true;
    circuit->DDRRangeFrom = 50;
    circuit->DDRRangeTo = 300.5;
    circuit->HasOverflowValve = true;
    circuit->WorkingPointOverflowValve = 120;
    // The unit is a number in the object and a text in the document. The 3 goes out as "kPa" and
    // has to come back as 3, so both directions of the translation are tested.
    circuit->DisplayUnitOverflowValve = 3;
    circuit->ZusDrVerl = 12.5;
    ASSERT_TRUE(circuit->Insert());
    ASSERT_TRUE(circuit->AddSpecialDevice(QStringLiteral("WMZ"), true, 7, 2.5));
    auto* room = project->NewOwned<TModelVirRoom>();
    room->AddToCircuit(circuit);
    room->Name = QStringLiteral("Bad");
    ASSERT_TRUE(room->Insert());
    auto* radiator = project->NewOwned<TModelVirRadiator>();
    radiator->AddToRoom(room);
    radiator->RadiatorType = rtAUK;
    radiator->Bezeichnung = QStringLiteral("HK Bad");
    radiator->Breite = 600;
    radiator->Hoehe = 1800;
    radiator->Tiefe = 60;
    radiator->NormLeistung75_65_20 = 812.5;
    radiator->Exponent = 1.3;
    radiator->PumpDistance = pdFar;
    radiator->Fix = true;
    radiator->VentilHersteller = QStringLiteral("Oventrop");
    ASSERT_TRUE(radiator->Insert());

    // Copied out now, since the circuit belongs to the project that the import replaces.
    const TGuid circuitGuid = circuit->GetGuid();
    const QDomDocument doc = Export(*project);
    const QDomElement c = doc.elementsByTagName(QStringLiteral("circuit")).at(0).toElement();
    EXPECT_TRUE(c.firstChildElement(QStringLiteral("pump")).isNull());
    const QDomElement r = c.firstChildElement(QStringLiteral("radiator"));
    EXPECT_EQ(r.attribute(QStringLiteral("type")), QStringLiteral("AUK"));
    // The document's names do not match the object's: nominalLength holds Breite, nominalWidth
    // holds Tiefe and nominalHeight holds Hoehe. Mapping them by the sound of their names would
    // turn the radiator round.
    EXPECT_EQ(r.firstChildElement(QStringLiteral("geometry")).attribute(QStringLiteral("nominalLength")), QStringLiteral("600"));
    EXPECT_EQ(c.firstChildElement(QStringLiteral("virelto")).firstChildElement(QStringLiteral("overflowValve"))
                  .attribute(QStringLiteral("displayUnit")),
              QStringLiteral("kPa"));

    ASSERT_TRUE(ImportIntoNew(doc, QStringLiteral("Kreis2")).ProjectRead);
    TModelVirProject* imported = CurrentProject();
    ASSERT_EQ(imported->Circuits.Count(), 1);
    auto* c2 = imported->Circuits.Item<TModelVirCircuit>(0);
    EXPECT_EQ(c2->MaxLaenge, 42);
    EXPECT_TRUE(c2->IsVorlTemp);
    EXPECT_EQ(c2->VorlTemp, 61);
    EXPECT_TRUE(c2->HasDDR);
    EXPECT_DOUBLE_EQ(c2->DDRRangeTo, 300.5);
    EXPECT_TRUE(c2->HasOverflowValve);
    EXPECT_DOUBLE_EQ(c2->WorkingPointOverflowValve, 120.0);
    EXPECT_EQ(c2->DisplayUnitOverflowValve, 3);
    EXPECT_DOUBLE_EQ(c2->ZusDrVerl, 12.5);
    // A circuit keeps its GUID through export and import, whereas the new project in the other
    // round trip keeps one of its own.
    EXPECT_EQ(c2->GetGuid(), circuitGuid);
    // Checked in the table and not on an object, column by column: the flag goes to WMZ, the 7 to
    // SprachID and the 2.5 to KvWert. Exactly one row may match.
    EXPECT_EQ(Count(imported->Database(), QStringLiteral("select count(*) from Sondereinbauten where Typ = 'WMZ' and "
                                                         "WMZ <> 0 and SprachID = 7 and KvWert = 2.5")),
              1);
    ASSERT_EQ(imported->Radiators.Count(), 1);
    auto* r2 = imported->Radiators.Item<TModelVirRadiator>(0);
    EXPECT_EQ(r2->RadiatorType, rtAUK);
    EXPECT_EQ(r2->Bezeichnung, QStringLiteral("HK Bad"));
    EXPECT_EQ(r2->Breite, 600);
    EXPECT_EQ(r2->Hoehe, 1800);
    EXPECT_EQ(r2->Tiefe, 60);
    EXPECT_DOUBLE_EQ(r2->NormLeistung75_65_20, 812.5);
    EXPECT_DOUBLE_EQ(r2->Exponent, 1.3);
    EXPECT_EQ(r2->PumpDistance, pdFar);
    EXPECT_TRUE(r2->Fix);
    EXPECT_EQ(r2->VentilHersteller, QStringLiteral("Oventrop"));
    // The same object is meant, not merely an equal one: the radiator must point to the room held
    // in the project's own list.
    EXPECT_EQ(r2->Room, imported->Rooms.Item<TModelVirRoom>(0));
}

TEST_F(ProjectXml, RenovationPresetsAndPlantsOfAVariantSurviveTheRoundTrip)
{
    TModelVirProject* project = NewProject(QStringLiteral("Variante"));
    auto* building = project->NewOwned<TModelVirBuilding>();
    building->ResetAsNew();
    building->Sanierungsalternative = true;
    building->GebIdSan = 1;
    ASSERT_TRUE(building->Insert());
    // Fractions, flags and a type other than the first are mixed here, so that the plant read back
    // can be told from one that simply has default values.
    auto* plant = project->NewOwned<TModelVirPlant>();
    plant->AddToBuilding(building);
    plant->MaxTemper = 70;
    plant->MinTemper = 50;
    plant->RuckTemper = 55.5;
    plant->MinTemperGef = true;
    plant->WarmErzTyp = wetFernwaerme;
    ASSERT_TRUE(plant->Insert());
    auto* preset = project->NewOwned<TModelVirSanierung>();
    preset->Building = building;
    preset->AddToBuilding();
    preset->IsSanierAW = true;
    preset->AWDicke = 14;
    preset->AFUWert = 0.95;
    preset->ATKatalogID = 7;
    preset->Vorlauftemperatur = 48.5;
    preset->HKTyp = 5;
    // A false flag is worth testing beside the true ones: an import that skipped it would leave
    // whatever a new preset starts with.
    preset->IsHoehe = false;
    preset->HKLaengeMax = 2000;
    ASSERT_TRUE(preset->Insert());

    const QDomDocument doc = Export(*project);
    const QDomElement geb = doc.elementsByTagName(QStringLiteral("sanassistgeb")).at(0).toElement();
    EXPECT_EQ(geb.attribute(QStringLiteral("issanieraw")), QStringLiteral("-1"));
    EXPECT_EQ(geb.attribute(QStringLiteral("awdicke")), QStringLiteral("14"));
    // The preset element carries the number of its building as id, not one of the running ids that
    // the other elements get.
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("sanierungvorgaben")).at(0).toElement().attribute(QStringLiteral("id")),
              QString::number(building->Number));

    ASSERT_TRUE(ImportIntoNew(doc, QStringLiteral("Variante2")).ProjectRead);
    TModelVirProject* imported = CurrentProject();
    ASSERT_EQ(imported->Buildings.Count(), 1);
    auto* b2 = imported->Buildings.Item<TModelVirBuilding>(0);
    EXPECT_TRUE(b2->Sanierungsalternative);
    EXPECT_EQ(b2->GebIdSan, 1);
    // A building read without a plant element ends up with one plant as well. Here the one
    // described in the document must be the only one, with no default plant beside it.
    ASSERT_EQ(b2->Plants().Count(), 1);
    auto* p2 = static_cast<TModelVirPlant*>(b2->Plants().First());
    EXPECT_DOUBLE_EQ(p2->MaxTemper, 70.0);
    EXPECT_DOUBLE_EQ(p2->MinTemper, 50.0);
    EXPECT_DOUBLE_EQ(p2->RuckTemper, 55.5);
    EXPECT_TRUE(p2->MinTemperGef);
    EXPECT_EQ(p2->WarmErzTyp, wetFernwaerme);
    ASSERT_EQ(b2->RenovationPresets().Count(), 1);
    auto* s2 = static_cast<TModelVirSanierung*>(b2->RenovationPresets().First());
    EXPECT_TRUE(s2->IsSanierAW);
    EXPECT_DOUBLE_EQ(s2->AWDicke, 14.0);
    EXPECT_DOUBLE_EQ(s2->AFUWert, 0.95);
    EXPECT_EQ(s2->ATKatalogID, 7);
    EXPECT_DOUBLE_EQ(s2->Vorlauftemperatur, 48.5);
    EXPECT_EQ(s2->HKTyp, 5);
    EXPECT_FALSE(s2->IsHoehe);
    EXPECT_EQ(s2->HKLaengeMax, 2000);
    // Stored as read: the reopened preset has the same values.
    EXPECT_EQ(Count(imported->Database(), QStringLiteral("select count(*) from SanierungVorgaben where Vorlauftemperatur = 48.5 "
                                                         "and HKLaengeMax = 2000 and AWDicke = 14 and IsHoehe = 0")),
              1);
}

// Two rules for odd numbers in one document: the count of a special device is held between 0 and a
// maximum, and radiator sizes are rounded to whole numbers. The radiator itself stands in the
// circuit, and the room merely refers to it.
TEST_F(ProjectXml, SpecialDeviceCountsAndRadiatorGeometryRounding)
{
    struct TCase
    {
        const char* Count;
        int Rows;
    } cases[] = {{"3", 3}, {"0", 0}, {"-2", 0}, {"1000000", MaxSpecialDeviceCount}};
    // The running number gives each case a project name of its own. The log is not cleared between
    // the cases, so the message about the limit from the last one can be looked for after the
    // loop.
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Count);
        const QString body = QStringLiteral("<virelto><specialdevice type=\"Ventil\" value=\"1\" isWMZ=\"0\" sebLngID=\"3\" "
                                            "count=\"%1\"/></virelto><radiator id=\"60\" type=\"panel\"><geometry "
                                            "nominalLength=\"600.5\" nominalWidth=\"12.5\" nominalHeight=\"abc\"/></radiator>")
                                 .arg(QLatin1String(c.Count));
        const QString room = QStringLiteral("<storey id=\"0\"><room id=\"10\" name=\"R\" roomType=\"1001\"><radiatorRef "
                                            "refId=\"60\"/></room></storey>");
        ASSERT_TRUE(ImportIntoNew(Parse(OwnDocument(room + Circuit(QStringLiteral("<roomRef refId=\"10\"/>"), body))),
                                  QStringLiteral("Zahl%1").arg(++n))
                        .ProjectRead);
        // Each unit of the count becomes a row. A negative count gives none, and a million is cut
        // to the maximum, so a document cannot make the import write rows without end.
        EXPECT_EQ(Count(CurrentProject()->Database(), QStringLiteral("select count(*) from Sondereinbauten")), c.Rows);
        ASSERT_EQ(CurrentProject()->Radiators.Count(), 1);
        auto* radiator = CurrentProject()->Radiators.Item<TModelVirRadiator>(0);
        EXPECT_EQ(radiator->Breite, 600); // 600.5 half to even
        // 12.5 goes to the even neighbour 12, as 600.5 goes to 600. Rounding halves up would give
        // 13 and 601.
        EXPECT_EQ(radiator->Tiefe, 12);
        // A radiator size that is no number becomes 0 and the radiator stays. For a room the same
        // kind of damage costs the whole room, as the test of damaged entries shows.
        EXPECT_EQ(radiator->Hoehe, 0);
    }
    EXPECT_TRUE(LogContains(QStringLiteral("auf 100 begrenzt")));
}

TEST_F(ProjectXml, HeatedNeighbourIsLeftOutOnlyWhenTheLossRuleWouldNotCountIt)
{
    // The count includes the room's own outer wall, so 1 means that the inner wall was left out.
    // The room is at 20: a neighbour at 18 differs by 2 K and is dropped, while 16 and 24 differ
    // by 4 K, one colder and one warmer, and are kept. Without a temperature there is nothing to
    // judge by, and the wall stays.
    struct TCase
    {
        const char* NeighbourAttribute;
        int Elements;
    } cases[] = {{"neighbourTemp=\"18\"", 1}, {"neighbourTemp=\"16\"", 2}, {"neighbourTemp=\"15\"", 2},
                 {"neighbourTemp=\"24\"", 2}, {"", 2}};
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.NeighbourAttribute);
        const QString wall = QStringLiteral("<componentRef id=\"95\" refId=\"85\" orientation=\"0\" compType=\"IW\" %1/>")
                                 .arg(QLatin1String(c.NeighbourAttribute));
        // The component is the same in each case. The neighbour's temperature stands on the
        // reference, because one component can be referred to from several places.
        const QString component = QStringLiteral("<component id=\"85\" compType=\"wall\" adjacency=\"b\" uValue=\"1\">"
                                                 "<geometry grossFootPrintArea=\"6\" netFootPrintArea=\"6\"/></component>");
        const QString storey = QStringLiteral("<storey id=\"0\">%1</storey>").arg(RoomWithWall(QStringLiteral("10"), wall, component));
        ASSERT_TRUE(ImportIntoNew(Parse(OwnDocument(storey + Circuit(QStringLiteral("<roomRef refId=\"10\"/>")))),
                                  QStringLiteral("Nachbar%1").arg(++n))
                        .ProjectRead);
        EXPECT_EQ(Count(CurrentProject()->Database(), QStringLiteral("select count(*) from Bauteil")), c.Elements);
    }
}

TEST_F(ProjectXml, DamagedEntriesAreLeftOutAndTheFileKeepsNothingOfThem)
{
    // Radiators for the case of a room that fails after its rows were written.
    const QString radiators = QStringLiteral(
        "<radiator id=\"60\" name=\"HK 1\" type=\"panel\" panelType=\"22\"><geometry nominalLength=\"1000\" "
        "nominalHeight=\"600\"/></radiator><radiator id=\"61\" name=\"HK 2\" guid=\"kaputt\" type=\"panel\"/>"
        "<radiator id=\"62\" name=\"HK 3\" type=\"cast\" limbsCount=\"10\"/>");
    // Each case gives a building body and the number of objects that must survive. The numbers are
    // compared three times: with the objects in memory, with the rows of the file and with the
    // objects after a reopen. An entry that is gone from the lists but still has rows, or the
    // reverse, is thus found.
    struct TCase
    {
        const char* Name;
        QString Building;
        int Buildings, Circuits, Rooms;
        int Radiators = 0;
    } cases[] = {
        // A room whose geometry is no number fails its room only.
        {"bad room number",
         QStringLiteral("<storey id=\"0\">%1</storey>")
                 .arg(RoomWithWall(QStringLiteral("10"), {}, {}, QStringLiteral("nominalLength=\"12,5\"")) +
                      RoomWithWall(QStringLiteral("11"))) +
             Circuit(QStringLiteral("<roomRef refId=\"10\"/><roomRef refId=\"11\"/>")),
         1, 1, 1},
        // A circuit GUID that is no GUID fails the circuit with its rooms.
        {"bad circuit guid",
         QStringLiteral("<storey id=\"0\">%1</storey><circuit id=\"50\" name=\"HK\" guid=\"kaputt\"><roomRef refId=\"10\"/>"
                        "</circuit>")
             .arg(RoomWithWall(QStringLiteral("10"))),
         1, 0, 0},
        // A storey id that is no number fails the room that stands in it.
        {"bad storey",
         QStringLiteral("<storey id=\"x\">%1</storey>").arg(RoomWithWall(QStringLiteral("10"))) +
             Circuit(QStringLiteral("<roomRef refId=\"10\"/>")),
         1, 1, 0},
        // A deduction without an element before it and a reference of no known kind are left out;
        // the room stays with its wall.
        {"orphan deduction",
         QStringLiteral("<storey id=\"0\"><room id=\"10\" name=\"R\" roomType=\"1001\"><componentRef id=\"96\" "
                        "refId=\"86\" compType=\"AF\" parentId=\"5\"/><componentRef id=\"97\" refId=\"87\" "
                        "compType=\"AW\"/><componentRef id=\"98\" refId=\"87\" compType=\"ZZ\"/></room><component id=\"86\" compType=\"window\" adjacency=\"e\" uValue=\"1\"/>"
                        "<component id=\"87\" compType=\"wall\" adjacency=\"e\" uValue=\"1\"/></storey>") +
             Circuit(QStringLiteral("<roomRef refId=\"10\"/>")),
         1, 1, 1},
        // A room whose second radiator has a GUID that is no GUID fails after its room, element
        // (a wall with a window) and first radiator rows were written: none of them stays; the
        // circuit's other room stays with its radiator.
        {"room failing after its rows",
         QStringLiteral("<storey id=\"0\">%1%2</storey>")
                 .arg(RoomWithWall(QStringLiteral("10"),
                                   QStringLiteral("<componentRef id=\"96\" refId=\"86\" compType=\"AF\" parentId=\"910\"/>"
                                                  "<radiatorRef refId=\"60\"/><radiatorRef refId=\"61\"/>"),
                                   QStringLiteral("<component id=\"86\" compType=\"window\" adjacency=\"e\" uValue=\"1\">"
                                                  "<geometry grossFootPrintArea=\"1.5\"/></component>")),
                      RoomWithWall(QStringLiteral("11"), QStringLiteral("<radiatorRef refId=\"62\"/>"))) +
             Circuit(QStringLiteral("<roomRef refId=\"10\"/><roomRef refId=\"11\"/>"), radiators),
         1, 1, 1, 1},
        // A reference to a room that does not exist gives no room.
        {"missing room", Circuit(QStringLiteral("<roomRef refId=\"77\"/>")) + QStringLiteral("<storey id=\"0\"/>"), 1, 1, 0},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TXmlImportResult result = ImportIntoNew(Parse(OwnDocument(c.Building)), QStringLiteral("Defekt%1").arg(++n));
        // Damage inside a building does not fail the document: the project counts as read, and
        // just the entries concerned are missing.
        ASSERT_TRUE(result.ProjectRead);
        TModelVirProject* project = CurrentProject();
        EXPECT_EQ(project->Buildings.Count(), c.Buildings);
        EXPECT_EQ(project->Circuits.Count(), c.Circuits);
        EXPECT_EQ(project->Rooms.Count(), c.Rooms);
        const QSqlDatabase db = project->Database();
        EXPECT_EQ(Count(db, QStringLiteral("select count(*) from Gebaeude")), c.Buildings);
        EXPECT_EQ(Count(db, QStringLiteral("select count(*) from Regelgruppe")), c.Circuits);
        EXPECT_EQ(Count(db, QStringLiteral("select count(*) from Raum")), c.Rooms);
        // In these cases a surviving room has exactly one element, its wall, so the number of
        // rooms serves for both. A new case whose room keeps more elements would need a field of
        // its own.
        EXPECT_EQ(Count(db, QStringLiteral("select count(*) from Bauteil")), c.Rooms);
        EXPECT_EQ(Count(db, QStringLiteral("select count(*) from Heizkoerper")), c.Radiators);
        EXPECT_EQ(project->Radiators.Count(), c.Radiators);
        // The file as a reopen sees it: the same objects.
        const QString file = project->GetFileName();
        // The project is given up before a second one opens the same file, so what is seen then
        // comes from the file and not from objects still in memory.
        SetCurrentProject(nullptr);
        TModelVirProject reopened(file);
        reopened.OpenDatabase();
        ASSERT_TRUE(reopened.LoadObjectTree());
        EXPECT_EQ(reopened.Rooms.Count(), c.Rooms);
        EXPECT_EQ(reopened.Circuits.Count(), c.Circuits);
        EXPECT_EQ(reopened.Radiators.Count(), c.Radiators);
    }
}

TEST_F(ProjectXml, AnElementThatFailsAfterItsRowLeavesNothingOfIt)
{
    // A wall, an element whose U-value is no number (left out: the room's running values are read
    // from the file again), then a window of the wall: its parent's deductions are summed in the
    // file. When that read is refused, the window is left out and the wall keeps its own values.
    const QString building =
        QStringLiteral("<storey id=\"0\">%1</storey>")
            .arg(RoomWithWall(QStringLiteral("10"),
                              QStringLiteral("<componentRef id=\"95\" refId=\"85\" compType=\"AW\"/>"
                                             "<componentRef id=\"96\" refId=\"86\" compType=\"AF\" parentId=\"910\"/>"),
                              QStringLiteral("<component id=\"85\" compType=\"wall\" adjacency=\"e\" uValue=\"x\"/>"
                                             "<component id=\"86\" compType=\"window\" adjacency=\"e\" uValue=\"1\">"
                                             "<geometry grossFootPrintArea=\"1.5\"/></component>")))
        + Circuit(QStringLiteral("<roomRef refId=\"10\"/>"));
    // In both cases the element with the bad U-value is ignored. When the read is allowed, wall
    // and window remain: 2 elements, 1.5 m2 deducted and 12.5 - 1.5 = 11 m2 net. When it is
    // refused, the window is ignored too, which leaves 1 element, no deduction and the full 12.5
    // m2.
    struct TCase
    {
        const char* Name;
        bool RefuseRead;
        int Ignored, Elements;
        double WallDeductions;
    } cases[] = {
        {"read allowed", false, 1, 2, 1.5},
        {"read refused", true, 2, 1, 0.0},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TModelVirProject* project = NewProject(QStringLiteral("Abzug%1").arg(++n));
        ASSERT_TRUE(project);
        // Qt hands out the connection's handle as a QVariant that holds an sqlite3 pointer, so
        // constData() is the address of that pointer and has to be dereferenced once. The handle
        // still belongs to the driver and must not be closed here.
        sqlite3* handle = *static_cast<sqlite3* const*>(project->Database().driver()->handle().constData());
        if (c.RefuseRead)
            sqlite3_set_authorizer(
                handle,
                [](void*, int action, const char* table, const char* column, const char*, const char*) {
                    // Denies reading one single column of the element table, by which SQLite
                    // refuses to prepare a statement that reads it. Inserting rows is a different
                    // action and goes through, so the failure comes after the window's row has
                    // been written, which is the situation to be tested.
                    return action == SQLITE_READ && table && column && std::strcmp(table, "Bauteil") == 0
                                   && std::strcmp(column, "InnenTemperatur") == 0
                               ? SQLITE_DENY
                               : SQLITE_OK;
                },
                nullptr);
        const TXmlImportResult result = ImportiereXML(project, Parse(OwnDocument(building)));
        // Taken off before the checks, so that their own queries meet the file without the
        // refusal.
        sqlite3_set_authorizer(handle, nullptr, nullptr);
        ASSERT_TRUE(result.ProjectRead);
        EXPECT_EQ(result.Ignored, c.Ignored) << LogLines.join(u'\n').toStdString();
        const QSqlDatabase db = project->Database();
        EXPECT_EQ(Count(db, QStringLiteral("select count(*) from Bauteil")), c.Elements);
        QSqlQuery wall(db);
        ASSERT_TRUE(wall.exec(QStringLiteral("select AbzugsFlaeche, NettoFlaeche from Bauteil where BauteilNr = 1")));
        ASSERT_TRUE(wall.next());
        EXPECT_DOUBLE_EQ(wall.value(0).toDouble(), c.WallDeductions);
        EXPECT_DOUBLE_EQ(wall.value(1).toDouble(), 12.5 - c.WallDeductions);
    }
}

// Every row of every table of the file, as text.
QStringList EveryRow(const QSqlDatabase& db)
{
    // Tables are listed by name, so that two snapshots of one file line up. SQLite's internal
    // tables are left out because they may change without any row of the program changing. Null
    // and empty text look alike in these lines; the dump used for the reference rows tells them
    // apart.
    QStringList tables;
    QSqlQuery names(db);
    EXPECT_TRUE(names.exec(QStringLiteral("select name from sqlite_master where type = 'table' and name not like "
                                          "'sqlite_%' order by name")));
    while (names.next())
        tables << names.value(0).toString();
    QStringList rows;
    for (const QString& table : tables) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("select * from \"%1\"").arg(table))) << table.toStdString();
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            rows << table + QStringLiteral(": ") + values.join(u'|');
        }
    }
    return rows;
}

// An entry that fails after it wrote leaves every table's rows as they were: the rows it added,
// the rows it changed (also of tables other than its own) and the rows it deleted, whichever kind
// of entry it is. The import goes on after it.
TEST_F(ProjectXml, AFailedEntryLeavesEveryTableAsItWas)
{
    TModelVirProject* project = NewProject(QStringLiteral("Eintrag"));
    ASSERT_TRUE(project);
    const TXmlImportResult result = ImportiereXML(
        project, Parse(OwnDocument(QStringLiteral("<storey id=\"0\">%1</storey>").arg(RoomWithWall(QStringLiteral("10"))) +
                                   Circuit(QStringLiteral("<roomRef refId=\"10\"/>")))));
    ASSERT_TRUE(result.ProjectRead);
    ASSERT_EQ(project->Rooms.Count(), 1);
    TModelVirRoom* room = project->Rooms.Item<TModelVirRoom>(0);
    // A room just made, of a number the file holds no rows of yet.
    auto* fresh = project->NewOwned<TModelVirRoom>();
    // Known to the project as an object, but without a row in the file. Its number 99 is the one
    // the failing statements use for their room, element and radiator, so undoing the entry has to
    // remove rows that belong to this very room.
    fresh->Circuit = room->Circuit;
    fresh->Number = 99;
    const QSqlDatabase db = project->Database();
    // The yardstick for both cases. As each case must restore it fully, the second one starts from
    // the same state as the first.
    const QStringList before = EveryRow(db);
    ASSERT_FALSE(before.isEmpty());
    // What a failing entry wrote before it failed: a new room with an element and a radiator, an
    // element of the room there is changed, the building's name changed, the circuit's row deleted.
    const auto writeAndFail = [&] {
        // Inserts, updates and a delete over five tables. Removing the new room's rows by number
        // would not be enough to undo this, since rows of other objects have been changed and
        // deleted too.
        for (const char* sql : {"insert into Raum (GebaeudeNr, RaumNr, KurzBezeichnung) values (1, 99, 'Neu')",
                                "insert into Bauteil (GebaeudeNr, GeschossNr, RaumNr, BauteilNr) values (1, 0, 99, 1)",
                                "insert into Heizkoerper (GebaeudeNr, RaumNr) values (1, 99)",
                                "update Bauteil set NettoFlaeche = NettoFlaeche + 1",
                                "update Gebaeude set KurzBezeichnung = 'Anders'",
                                "delete from Regelgruppe"}) {
            // A failed ASSERT merely leaves the lambda, without the exception below. The entry
            // would then count as successful, and the check for false in the loop would fail as
            // well.
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql << " " << q.lastError().text().toStdString();
        }
        throw std::runtime_error("Eintrag kaputt");
    };
    const struct {
        const char* Name;
        std::function<bool()> Entry;
    } cases[] = {
        {"entry", [&] { return ImportEntry(db, QStringLiteral("Import erzeugte Fehler!"), writeAndFail, {}); }},
        {"new room", [&] { return ImportNewRoomEntry(*fresh, writeAndFail); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The import runs its entries inside one transaction, and so does each case here. The
        // entry has to undo its own work within it: rolling back the whole transaction would also
        // throw away the entries read before.
        environment::TWriteTransaction transaction(db);
        EXPECT_FALSE(c.Entry());
        EXPECT_TRUE(environment::TransactionActive(db)) << "the import goes on in its transaction";
        EXPECT_EQ(EveryRow(db), before);
        EXPECT_TRUE(transaction.Finish());
        // Compared once more after the transaction is finished, since only then is it certain that
        // nothing of the failed entry was written to the file with it.
        EXPECT_EQ(EveryRow(db), before);
    }
}

TEST_F(ProjectXml, ABuildingThatCannotBeReadIsRolledBackWhole)
{
    // The building's idsan is no number: nothing of it stays, the next building is read.
    const QString doc = QStringLiteral(
        "<project name=\"P\" exporter=\"Virelto\" externalDesignTemperature=\"-10\" averageDesignTemperature=\"9\">"
        "<building name=\"Schlecht\" guid=\"{31111111-2222-3333-4444-555555555555}\" idsan=\"x\"/>"
        "<building name=\"Gut\" guid=\"{41111111-2222-3333-4444-555555555555}\" idsan=\"0\"/></project>");
    // The damaged building comes first, so the good one is read after a rollback. Its plant row is
    // the sole one expected, although the document has no plant element: the good building gets a
    // plant, and none remains from the bad one.
    const TXmlImportResult result = ImportIntoNew(Parse(doc));
    ASSERT_TRUE(result.ProjectRead);
    EXPECT_EQ(result.Ignored, 1);
    TModelVirProject* project = CurrentProject();
    ASSERT_EQ(project->Buildings.Count(), 1);
    EXPECT_EQ(project->Buildings.Item<TModelVirBuilding>(0)->Name, QStringLiteral("Gut"));
    EXPECT_EQ(Count(project->Database(), QStringLiteral("select count(*) from Gebaeude")), 1);
    EXPECT_EQ(Count(project->Database(), QStringLiteral("select count(*) from Anlage")), 1);
    EXPECT_TRUE(LogContains(QStringLiteral("Gebäude erzeugte Fehler!")));
    EXPECT_TRUE(LogContains(QStringLiteral("Eintrag wird ignoriert")));
}

// Every row of every table of a file but the template's version tables, one line each, tables by
// name and rows in file order; GUIDs as "{g1}", "{g2}" ... by first appearance, so that new ones
// made by the import compare alike while each keeps pointing where it did, and the project's time
// stamps and program version as "*".
QString TableDump(const QSqlDatabase& db)
{
    QStringList tables;
    {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite%' "
                                          "and name not like 'KVR%' order by name")));
        while (q.next())
            tables << q.value(0).toString();
    }
    // The mark replaces the whole cell, and the key is in upper case, so the same GUID written in
    // small letters in one table and in capitals in another gets the same mark. The first one met
    // becomes {g1}, and a later row that refers to it shows {g1} again.
    static const QRegularExpression guid(QStringLiteral("\\{[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}\\}"));
    QHash<QString, QString> guids;
    QString text;
    for (const QString& table : tables) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("select * from \"%1\" order by rowid").arg(table))) << table.toStdString();
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                // Null is written as "~", so that it differs from an empty text. Fifteen digits
                // keep a stored decimal such as 1702.4 readable and leave out the noise of its
                // last binary place.
                QString cell = v.isNull() ? QStringLiteral("~")
                               : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15)
                                                                 : v.toString();
                const QString column = q.record().fieldName(i);
                if (column == QLatin1String("LastChange") || column == QLatin1String("ErstelltAm")
                    || column == QLatin1String("Programmversion"))
                    cell = QStringLiteral("*");
                if (guid.match(cell).hasMatch()) {
                    const QString key = cell.toUpper();
                    // The number comes from the size of the table before the insertion, so the
                    // marks run from 1 without gaps in the order of first appearance. A row added
                    // early in the dump therefore shifts the marks after it.
                    if (!guids.contains(key))
                        guids.insert(key, QStringLiteral("{g%1}").arg(guids.size() + 1));
                    cell = guids.value(key);
                }
                cells << column + u'=' + cell;
            }
            text += table + u' ' + cells.join(u' ') + u'\n';
        }
    }
    return text;
}

TEST_F(ProjectXml, TheImportWritesTheReferenceRows)
{
    // Deductions, radiators with and without a model, a pump and special devices, a heated
    // neighbour, a second circuit and the entries that are left out (a missing component, radiator
    // and room, a deduction without an element before it), in one small document.
    const QString radiators = QStringLiteral(
        "<radiator id=\"60\" name=\"HK 1\" guid=\"{61111111-2222-3333-4444-555555555555}\" type=\"panel\" limbsCount=\"0\" "
        "panelType=\"22\" DistanceToPump=\"far\" accessDimension=\"1/2\" ValveManufacturer=\"V-exakt\" "
        "manufacturer=\"Heimeier\" fix=\"-1\" saniert=\"0\"><geometry nominalLength=\"1000\" nominalWidth=\"100\" "
        "nominalHeight=\"600\"/><thermalProperties exponent=\"1.33\" inletTremperature=\"70\" outletTremperature=\"55\" "
        "Q_75_65_20=\"1702.4\" correctionFactor=\"1\"/></radiator>"
        "<radiator id=\"61\" name=\"HK 2\" type=\"cast\" limbsCount=\"12\"><geometry nominalLength=\"780.6\" "
        "nominalHeight=\"580\"/></radiator>");
    const QString circuitBody = QStringLiteral(
        "<pump name=\"P1\" pumpType=\"geregelt\" settingRangeFrom=\"1\" settingRangeTo=\"6\" isRepleacable=\"-1\" "
        "stepCount=\"3\" foerderhoehe=\"4.5\"/><virelto wmzEinmalig=\"0\" wmzDruckverlust=\"2.5\"><specialdevice "
        "type=\"WMZ\" value=\"1.5\" isWMZ=\"-1\" sebLngID=\"3\" count=\"2\"/><ddr hasDDR=\"-1\" ddrRangeFrom=\"50\" "
        "ddrRangeTo=\"300\" newDDRifNecessary=\"0\"/><overflowValve hasOverflowValve=\"-1\" workingPoint=\"120\" "
        "displayUnit=\"kPa\"/></virelto>") + radiators;
    const QString door = QStringLiteral(
        "<componentRef id=\"97\" refId=\"87\" orientation=\"180\" compType=\"AT\" parentId=\"810\"/>"
        "<componentRef id=\"98\" refId=\"88\" orientation=\"180\" compType=\"AF\" parentId=\"810\"/>"
        "<radiatorRef refId=\"60\"/><radiatorRef refId=\"61\"/>");
    // The door's 2 m2 and the window's 1.5 m2 are deductions from the same wall of 12.5 m2, so the
    // reference covers the sum of two. Component 88 is used once more by the orphan reference in
    // another room.
    const QString doorComponents = QStringLiteral(
        "<component id=\"87\" compType=\"door\" adjacency=\"e\" uValue=\"2.5\"><geometry nominalWidth=\"1\" "
        "nominalLength=\"2\" grossFootPrintArea=\"2\" netFootPrintArea=\"2\"/></component>"
        "<component id=\"88\" compType=\"window\" adjacency=\"e\" uValue=\"1.1\" guid=\"{81111111-2222-3333-4444-555555555555}\">"
        "<geometry grossFootPrintArea=\"1.5\" netFootPrintArea=\"1.5\" attrAddIsolation=\"4\"/></component>");
    const QString leftOut = QStringLiteral(
        "<componentRef id=\"95\" refId=\"999\" compType=\"AW\"/><radiatorRef refId=\"69\"/>");
    const QString neighbour = QStringLiteral(
        "<componentRef id=\"94\" refId=\"84\" compType=\"IW\" neighbourTemp=\"15\"/>"
        "<componentRef id=\"93\" refId=\"84\" compType=\"IW\" neighbourTemp=\"18\"/>");
    // One component with two references: against the room's 20, the neighbour at 15 differs by 5 K
    // and the one at 18 by just 2 K, so the rule on heated neighbours parts them.
    const QString neighbourComponent = QStringLiteral(
        "<component id=\"84\" compType=\"wall\" adjacency=\"b\" uValue=\"1.8\" addHeatConductance=\"0.04\">"
        "<geometry grossFootPrintArea=\"8\" netFootPrintArea=\"8\"/></component>");
    const QString orphan = QStringLiteral(
        "<room id=\"13\" name=\"Flur\" roomType=\"1001\" designTemperature=\"18\"><thermalProperties isManualHeatLoad=\"-1\" "
        "isHeated=\"-1\" grossHeatLoad=\"321\" netHeatLoad=\"300\"/><componentRef id=\"92\" refId=\"88\" compType=\"AF\" "
        "parentId=\"5\"/></room>");
    const QString building =
        QStringLiteral("<storey id=\"0\">%1%2</storey><storey id=\"1\">%3%4</storey>")
            .arg(RoomWithWall(QStringLiteral("10"), door, doorComponents), RoomWithWall(QStringLiteral("11"), leftOut),
                 RoomWithWall(QStringLiteral("12"), neighbour, neighbourComponent), orphan)
        + Circuit(QStringLiteral("<roomRef refId=\"10\"/><roomRef refId=\"11\"/>"), circuitBody)
        + QStringLiteral("<circuit id=\"51\" name=\"HK OG\" Length=\"12\"><roomRef refId=\"12\"/><roomRef refId=\"13\"/>"
                         "<roomRef refId=\"77\"/></circuit>");
    const TXmlImportResult result = ImportIntoNew(Parse(OwnDocument(building)), QStringLiteral("Referenz"));
    ASSERT_TRUE(result.ProjectRead);
    // Smaller than the number of things the document leaves out, so not everything omitted counts
    // as ignored. A change in what is counted shows here even if the rows stay the same.
    EXPECT_EQ(result.Ignored, 3) << LogLines.join(u'\n').toStdString();
    const QString dump = TableDump(CurrentProject()->Database());
    QFile file(QStringLiteral(VR_TEST_DATA_DIR "/xml_import_rows.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << file.fileName().toStdString();
    // Opened as text, the reference may have either kind of line end. Empty parts are dropped
    // because the last line ends in a newline too.
    const QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const QStringList actual = dump.split(u'\n', Qt::SkipEmptyParts);
    // A change of the import's rows that is meant: VR_WRITE_IMPORT_ROWS=<file> writes the new rows.
    if (!qEnvironmentVariableIsEmpty("VR_WRITE_IMPORT_ROWS")) {
        // Written before the rows are compared, so the new rows are on disk even when the
        // comparison below fails, as it will after an intended change. The target is the file
        // named by the variable; the reference is not touched unless that is the one named.
        QFile out(qEnvironmentVariable("VR_WRITE_IMPORT_ROWS"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(dump.toUtf8());
    }
    // Asserted before the loop, which uses one index for both lists and would otherwise run past
    // the shorter one.
    ASSERT_EQ(actual.size(), expected.size()) << dump.toStdString();
    for (qsizetype i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i].toStdString(), expected[i].toStdString());
}

TEST_F(ProjectXml, AnElementRowTakesTheSameWorkHoweverManyTheRoomHoldsAlready)
{
    // The file's work (SQLite's program steps) for one room of walls with a window in each.
    const auto work = [&](int walls) -> qint64 {
        // Wall i has the id 1000 + 2i and its window the next one, so 800 walls use 1000 to 2599
        // without a clash. Each window is referred to right after its wall.
        QString refs;
        QString components;
        for (int i = 0; i < walls; ++i) {
            refs += QStringLiteral("<componentRef refId=\"%1\" orientation=\"90\" compType=\"AW\"/>"
                                   "<componentRef refId=\"%2\" orientation=\"90\" compType=\"AF\" parentId=\"%1\"/>")
                        .arg(1000 + 2 * i)
                        .arg(1001 + 2 * i);
            components += QStringLiteral("<component id=\"%1\" compType=\"wall\" adjacency=\"e\" uValue=\"1.4\"><geometry "
                                         "grossFootPrintArea=\"10\" netFootPrintArea=\"8.5\"/><component id=\"%2\" "
                                         "compType=\"window\" adjacency=\"e\" uValue=\"2.8\" opening=\"true\"><geometry "
                                         "grossFootPrintArea=\"1.5\" netFootPrintArea=\"1.5\"/></component></component>")
                              .arg(1000 + 2 * i)
                              .arg(1001 + 2 * i);
        }
        const QString building = QStringLiteral("<storey id=\"0\"><room id=\"10\" name=\"Saal\" roomType=\"1001\" "
                                                "designTemperature=\"20\"><thermalProperties isHeated=\"-1\"/>%1</room>%2"
                                                "</storey>")
                                     .arg(refs, components)
                                 + Circuit(QStringLiteral("<roomRef refId=\"10\"/>"));
        TModelVirProject* project = NewProject(QStringLiteral("Saal%1").arg(walls));
        sqlite3* handle = *static_cast<sqlite3* const*>(project->Database().driver()->handle().constData());
        qint64 ticks = 0;
        // SQLite calls this after about every 100 steps of its virtual machine. Counting steps
        // instead of time makes the result independent of the computer and its load. The 0 lets
        // the statement go on; another value would interrupt it.
        sqlite3_progress_handler(
            handle, 100, [](void* n) {
                ++*static_cast<qint64*>(n);
                return 0;
            }, &ticks);
        const TXmlImportResult result = ImportiereXML(project, Parse(OwnDocument(building)));
        // Removed before the checks, so their queries are not counted, and before the counter it
        // writes to goes out of scope.
        sqlite3_progress_handler(handle, 0, nullptr, nullptr);
        EXPECT_EQ(result.Ignored, 0);
        // The work counts only if it was done in full: a window for each wall, and 10 - 1.5 = 8.5
        // m2 net for each. Skipped entries would make the larger room look cheap.
        EXPECT_EQ(Count(project->Database(), QStringLiteral("select count(*) from Bauteil where IstAbzugsflaeche <> 0")), walls);
        EXPECT_EQ(Count(project->Database(), QStringLiteral("select count(*) from Bauteil where round(NettoFlaeche, 6) = 8.5")), walls);
        return ticks;
    };
    // With steady work per row, 800 walls cost about 8 times as much as 100. The limit of 16
    // leaves room for work that is not proportional, while work growing with the square of the
    // rows would tend towards 64 times.
    const qint64 few = work(100);
    const qint64 many = work(800);
    // Eight times the rows take about eight times the work; reading the room's rows for each row
    // took more than fifty times.
    EXPECT_LT(many, 16 * few) << few << " steps for 100 walls, " << many << " for 800";
}

TEST_F(ProjectXml, ABuildingWithAKnownGuidIsUpdatedInsteadOfAdded)
{
    // Both documents carry the same building GUID and differ in the name alone. The second goes
    // into the same project, so the match must be found by GUID and the new name must reach both
    // the object and the row.
    const QString first = OwnDocument({});
    QString second = first;
    second.replace(QStringLiteral("name=\"Haus\""), QStringLiteral("name=\"Haus neu\""));
    ASSERT_TRUE(ImportIntoNew(Parse(first)).ProjectRead);
    TModelVirProject* project = CurrentProject();
    ASSERT_EQ(project->Buildings.Count(), 1);
    ASSERT_TRUE(ImportiereXML(project, Parse(second)).ProjectRead);
    ASSERT_EQ(project->Buildings.Count(), 1);
    EXPECT_EQ(project->Buildings.Item<TModelVirBuilding>(0)->Name, QStringLiteral("Haus neu"));
    EXPECT_EQ(Count(project->Database(), QStringLiteral("select count(*) from Gebaeude")), 1);
    // The query returns the result of a comparison, so 1 stands for the right name and not for a
    // number of rows. That there is one row was checked before.
    EXPECT_EQ(Count(project->Database(), QStringLiteral("select KurzBezeichnung = 'Haus neu' from Gebaeude")), 1);
}

TEST_F(ProjectXml, ABadProjectElementRaisesAndAMissingOneIsReported)
{
    TModelVirProject* project = NewProject(QStringLiteral("Roh"));
    // The project element has nothing above it that could go on without it, so a bad number there
    // is raised to the caller. The same damage in a building is caught and that building left out.
    EXPECT_THROW(ImportiereXML(project, Parse(QStringLiteral("<project externalDesignTemperature=\"kalt\"/>"))),
                 std::exception);
    // A document whose root has another name is no error that is thrown: the result says that no
    // project was read, and the log names the reason. The project object from the failed attempt
    // is used again for it.
    const TXmlImportResult none = ImportiereXML(project, Parse(QStringLiteral("<projekt/>")));
    EXPECT_FALSE(none.ProjectRead);
    EXPECT_TRUE(LogContains(QStringLiteral("Project not found")));
}

TEST_F(ProjectXml, ConsultantAddressSplitsTheHouseNumberAndAddsCatalogueRows)
{
    struct TCase
    {
        const char* Street;
        const char* ExpectedStreet;
        // "Hauptstraße 12a" is split before the number, and the letter stays with it. A street
        // without a number is kept whole and leaves the house number empty.
        const char* ExpectedHouseNo;
    } cases[] = {{"Hauptstraße 12a", "Hauptstraße", "12a"}, {"Marktplatz", "Marktplatz", ""}};
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Street);
        const QString doc = QStringLiteral(
                                "<project name=\"E\" exporter=\"Tarnwick\" externalDesignTemperature=\"-10\" "
                                "averageDesignTemperature=\"9\"><address category=\"owner\" lastName=\"Eigner\" "
                                "street=\"%1\"/><building name=\"B\" idsan=\"0\" constructionYear=\"1968\" category=\"K\">"
                                "<address category=\"location\" street=\"%1\" city=\"Ort\"/>"
                                "<component compType=\"AW\" adjacency=\"e\" uValue=\"1.4\" name=\"Altbauwand\"/></building>"
                                "</project>")
                                .arg(QString::fromUtf8(c.Street));
        // The owner's and the building's address hold the same street, so both ways of reading an
        // address have to split it alike. The document has no plant, storey or circuit: the
        // building must still get one plant, and its named component goes to the catalogue as a
        // row marked as imported.
        ASSERT_TRUE(ImportIntoNew(Parse(doc), QStringLiteral("Berater%1").arg(++n)).ProjectRead);
        TModelVirProject* project = CurrentProject();
        EXPECT_EQ(project->Owner().Address, QString::fromUtf8(c.ExpectedStreet));
        EXPECT_EQ(project->Owner().HouseNo, QString::fromUtf8(c.ExpectedHouseNo));
        ASSERT_EQ(project->Buildings.Count(), 1);
        auto* building = project->Buildings.Item<TModelVirBuilding>(0);
        // Here constructionYear is a plain year that goes into the building's own field, unlike
        // the span of years in the example house's export. The category "K" must not end up as the
        // name of a building category.
        EXPECT_EQ(building->Baujahr, 1968);
        EXPECT_TRUE(building->GebKatName.isEmpty());
        EXPECT_EQ(building->Address()->City, QStringLiteral("Ort"));
        EXPECT_EQ(building->Address()->HouseNo, QString::fromUtf8(c.ExpectedHouseNo));
        EXPECT_EQ(building->Plants().Count(), 1);
        EXPECT_EQ(Count(project->Database(), QStringLiteral("select count(*) from BauteilKatalog where ImportAusXML <> 0")), 1);
    }
}

TEST_F(ProjectXml, PlannerDocumentPlacesRoomsInStoreysByPosition)
{
    const QString doc = QStringLiteral(
        "<project name=\"Plan\" exporter=\"Pelvaro\" guid=\"{51111111-2222-3333-4444-555555555555}\">"
        "<building name=\"BuildingName\"><storey id=\"7\"><room name=\"undefiniert\" usage=\"mrtNone\">"
        "<geometry netFootPrintArea=\"12\" netVolume=\"30\"/><thermalProperties isHeated=\"-1\"/>"
        "<componentRef id=\"1\" refId=\"81\" orientation=\"89.6\" compType=\"AW\" area=\"9\"/></room>"
        "<component id=\"81\" compType=\"wall\" adjacency=\"e\" uValue=\"0.5\"><geometry nominalWidth=\"3\" "
        "nominalLength=\"3\" grossFootPrintArea=\"9\" netFootPrintArea=\"9\"/></component></storey>"
        "<storey id=\"9\"><room name=\"Bad\" guid=\"{61111111-2222-3333-4444-555555555555}\"/></storey></building></project>");
    const TXmlImportResult result = ImportIntoNew(Parse(doc));
    ASSERT_TRUE(result.ProjectRead);
    TModelVirProject* project = CurrentProject();
    // For the planner's document the project takes over the GUID it finds there. In the round trip
    // of the program's own document the new project keeps its own.
    EXPECT_EQ(project->GetGuid().ToString(), QStringLiteral("{51111111-2222-3333-4444-555555555555}"));
    // The file (named "Import") keeps the planner's name and GUID in its project row.
    EXPECT_EQ(Count(project->Database(), QStringLiteral("select count(*) from Projekt where Projektbezeichnung = 'Plan' and "
                                                        "upper(UUID) = '{51111111-2222-3333-4444-555555555555}'")),
              1);
    EXPECT_EQ(Count(project->Database(), QStringLiteral("select count(*) from Projekt")), 1);
    ASSERT_EQ(project->Buildings.Count(), 1);
    // The planner's placeholder for the building is replaced by a usable name, and the room called
    // "undefiniert" gets "Raum" and its number in the same way.
    EXPECT_EQ(project->Buildings.Item<TModelVirBuilding>(0)->Name, QStringLiteral("Gebäude"));
    ASSERT_EQ(project->Rooms.Count(), 2);
    auto* first = project->Rooms.Item<TModelVirRoom>(0);
    auto* second = project->Rooms.Item<TModelVirRoom>(1);
    // The storey ids 7 and 9 are not used as numbers: the first storey becomes 0 and the second 1.
    // The document has no circuit either, so the rooms are read without a reference from one.
    EXPECT_EQ(first->GeschossNr, 0);
    EXPECT_EQ(second->GeschossNr, 1);
    EXPECT_EQ(first->Name, QStringLiteral("Raum") + QString::number(first->Number));
    // The room has neither a design temperature nor a known usage, and 20 is what it gets then.
    EXPECT_EQ(first->NormInnenTemperatur, 20);
    QSqlQuery q(project->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("select Himmelsrichtung, IstRechteckig, BruttoFlaeche from Bauteil")));
    ASSERT_TRUE(q.next());
    // The angle 89.6 is rounded to whole degrees. The element counts as not rectangular although
    // its component gives a width and a length of 3, and the gross area is 9.
    EXPECT_EQ(q.value(0).toInt(), 90);
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 9.0);
}

// Path separators do not survive as such: what remains on either side is joined with a space,
// while a drive letter, colons, control characters, double dots and a leading dot disappear. A
// name of which nothing is left, such as "..", gives the fallback passed in, so the result is
// usable as a file name and stays in its directory.
TEST(ProjectXmlNames, ProjectNameBecomesASafeFileName)
{
    struct TCase
    {
        const char* Name;
        const char* File;
    } cases[] = {{"Haus Meier", "Haus Meier"},
                 {"../../etc/passwd", "etc passwd"},
                 {"C:\\Windows\\x", "Windows x"},
                 {"a\tb\nc", "abc"},
                 {"..", "Neues Projekt"},
                 {"", "Neues Projekt"},
                 {"Haus..alt", "Hausalt"}, {"Haus:Nord", "HausNord"}, {".versteckt", "versteckt"}};
    for (const TCase& c : cases)
        EXPECT_EQ(ProjectFileBaseName(QString::fromUtf8(c.Name), QStringLiteral("Neues Projekt")).toStdString(), c.File)
            << c.Name;
}

// Reading is generous and writing is strict. A number other than 0 is true, with spaces around it
// allowed, and so is "true" in capitals; other words, also "ja", and an empty text are false.
// Written are just -1 and 0.
TEST(ProjectXmlValues, BooleanAndIntegerTexts)
{
    struct TCase
    {
        const char* Text;
        bool Value;
    } cases[] = {{"-1", true}, {"0", false}, {"1", true}, {"TRUE", true}, {"False", false}, {"ja", false}, {"", false},
                 {" 2 ", true}};
    for (const TCase& c : cases)
        EXPECT_EQ(XmlTextToBool(QString::fromLatin1(c.Text)), c.Value) << c.Text;
    EXPECT_EQ(XmlBool(true), QStringLiteral("-1"));
    EXPECT_EQ(XmlBool(false), QStringLiteral("0"));
    EXPECT_EQ(XmlFloat(-12.3), QStringLiteral("-12.3"));
    QDomDocument doc;
    QDomElement e = doc.createElement(QStringLiteral("x"));
    e.setAttribute(QStringLiteral("a"), QStringLiteral("12.5"));
    e.setAttribute(QStringLiteral("b"), QStringLiteral("13.5"));
    e.setAttribute(QStringLiteral("c"), QStringLiteral("1e300"));
    // Halves go to the even number, so 12.5 gives 12 and 13.5 gives 14. Neither plain cutting nor
    // rounding up would give both.
    EXPECT_EQ(XmlRoundedIntOr(e, QStringLiteral("a"), -1), 12);
    EXPECT_EQ(XmlRoundedIntOr(e, QStringLiteral("b"), -1), 14);
    // 1e300 is a valid number but far beyond an int, so the default comes back instead of an
    // undefined conversion.
    EXPECT_EQ(XmlRoundedIntOr(e, QStringLiteral("c"), -1), -1);
    // The strict form raises on the same 12.5 that the rounding form accepts. It suits values such
    // as ids, where a fraction means a damaged document.
    EXPECT_THROW(XmlIntStrict(e, QStringLiteral("a")), environment::EConvertError);
}

// Names are found again by their address; a buffer that holds another name later gives that name.
TEST(ProjectXmlNames, ABufferUsedAgainForAnotherNameGivesThatName)
{
    char buffer[16] = "Laenge";
    EXPECT_EQ(calc::xmlattr::SharedName(buffer), QStringLiteral("Laenge"));
    // The address is unchanged and the characters are new. A lookup that trusted the address alone
    // would still answer "Laenge", so the remembered name has to be checked against what the
    // buffer holds now.
    std::strcpy(buffer, "Breite");
    EXPECT_EQ(calc::xmlattr::SharedName(buffer), QStringLiteral("Breite"));
    // The literal lies at another address than the buffer, yet the same text must give the same
    // name.
    EXPECT_EQ(calc::xmlattr::SharedName("Laenge"), QStringLiteral("Laenge"));
}

} // namespace
