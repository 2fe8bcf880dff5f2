// The import's read-only tree against the DOM it replaces: the same elements, attributes and texts
// for a well-formed document, and the same refusal (number, reason, line, text) for one that is not
// or that breaks a limit.

#include "XmlReadTree.h"

#include "KVRXmlUtils.h"

#include <QDomDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace calc;
using environment::TKVRXmlUtils;
using environment::TXmlParseError;

namespace {

// Every element below the two in document order: same tag, attributes, text and parent.
void ExpectSameTree(const QDomElement& dom, const TXmlReadElement& tree)
{
    ASSERT_EQ(dom.isNull(), tree.isNull());
    if (dom.isNull())
        return;
    EXPECT_EQ(dom.tagName(), tree.tagName());
    EXPECT_EQ(dom.text(), tree.text()) << dom.tagName().toStdString();
    EXPECT_EQ(dom.text().isNull(), tree.text().isNull());
    EXPECT_EQ(dom.parentNode().toElement().tagName(), tree.parentNode().tagName());
    const QDomNamedNodeMap attributes = dom.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QString name = attributes.item(i).nodeName();
        EXPECT_TRUE(tree.hasAttribute(name)) << name.toStdString();
        EXPECT_EQ(dom.attribute(name), tree.attribute(name));
        EXPECT_EQ(dom.attribute(name).isNull(), tree.attribute(name).isNull());
    }
    EXPECT_FALSE(tree.hasAttribute(QStringLiteral("absent")));
    EXPECT_EQ(tree.attribute(QStringLiteral("absent"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    TXmlReadElement c = tree.firstChildElement();
    for (QDomElement d = dom.firstChildElement(); !d.isNull(); d = d.nextSiblingElement(), c = c.nextSiblingElement())
        ExpectSameTree(d, c);
    EXPECT_TRUE(c.isNull());
}

const char* const Sample = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- an exported project -->
<project name="Haus &amp; Hof" exporter="Virelto" empty="">
  <building id="1" name="Ä&#246;ß">
    <storey id="2"><room id="3"/><component id="4"/><room id="5" name="b"/></storey>
    <address category="owner"><street>Weg 1</street><note><![CDATA[<kein Tag>]]></note><phone></phone><mail>  </mail></address>
  </building>
  <?pi ignored?>
  <building id="6">mixed <b>text</b> here</building>
</project>
)";

// A document of several of the parts the reader is given (256 KiB): rooms whose texts and
// attributes of one-, two-, three- and four-byte characters, whitespace-only texts, CDATA, entities
// and comments fall across the parts' borders at every offset, as the lengths vary.
QByteArray LargeDocument()
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<project name=\"Gro\xc3\x9f\">\n";
    for (int i = 0; i < 12000; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray pad(i % 13, 'x');
        text += "  <room id=\"" + n + "\" name=\"R\xc3\xa4um \xe2\x82\xac" + pad + "\" note=\"&amp;&lt;" + n + "\">"
                "<geometry len=\"" + n + ".5\"/>\xf0\x9f\x98\x80 " + pad + " &amp; t\xc3\xbcr"
                "<mail>   </mail><note><![CDATA[  ]]></note><!-- " + pad + " <x> --> tail " + n + "</room>\n";
    }
    return text + "</project>\n";
}

} // namespace

TEST(XmlReadTree, ReadsTheSameElementsAttributesAndTextsAsTheDom)
{
    const QByteArray text(Sample);
    QDomDocument dom;
    TXmlParseError domError;
    ASSERT_TRUE(TKVRXmlUtils::LoadXml(dom, text, domError));
    TXmlReadDocument tree;
    TXmlParseError treeError;
    ASSERT_TRUE(TXmlReadDocument::Load(tree, text, treeError));
    EXPECT_EQ(treeError.Code, 0);
    ExpectSameTree(dom.documentElement(), tree.documentElement());

    // Tags asked for by name, and the document order of all elements.
    const TXmlReadElement building = tree.documentElement().firstChildElement(QStringLiteral("building"));
    EXPECT_EQ(building.firstChildElement(QStringLiteral("storey")).firstChildElement(QStringLiteral("room"))
                  .nextSiblingElement(QStringLiteral("room")).attribute(QStringLiteral("id")),
              QStringLiteral("5"));
    EXPECT_EQ(building.nextSiblingElement(QStringLiteral("building")).attribute(QStringLiteral("id")), QStringLiteral("6"));
    EXPECT_TRUE(building.firstChildElement(QStringLiteral("none")).isNull());
    EXPECT_TRUE(tree.documentElement().parentNode().isNull());
    QStringList order;
    for (const TXmlReadNode& node : tree.Elements())
        order << node.Name;
    EXPECT_EQ(order.join(QLatin1Char(' ')),
              QStringLiteral("project building storey room component room address street note phone mail building b"));

    // The DOM's overload reads the same tree through its text.
    ExpectSameTree(dom.documentElement(), TXmlReadDocument::FromDom(dom).documentElement());
}

// Each refused document gets the same error as TKVRXmlUtils::LoadXml gives it, and an empty tree.
TEST(XmlReadTree, RefusesWhatTheDomLoaderRefusesWithTheSameError)
{
    QByteArray deep = "<a>";
    for (int i = 0; i < TKVRXmlUtils::MaxDepth; ++i)
        deep += "<b>";
    QByteArray manyAttributes = "<a";
    for (int i = 0; i <= TKVRXmlUtils::MaxAttributes; ++i)
        manyAttributes += " x" + QByteArray::number(i) + "=\"1\"";
    manyAttributes += "/>";
    QByteArray large(TKVRXmlUtils::MaxSize + 1, ' ');
    large.replace(0, 4, "<a/>");
    const struct
    {
        const char* Name;
        QByteArray Text;
        int Code;
    } cases[] = {
        {"not closed", "<project>\n<building>\n</project>", 1},
        {"no element", "", 1},
        {"two roots", "<a/><b/>", 1},
        {"undeclared prefix", "<p:a/>", 1},
        {"duplicate attribute", "<a x=\"1\" x=\"2\"/>", 1},
        {"doctype", "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e \"x\">]>\n<a>&e;</a>", 2},
        {"too deep", deep, 5},
        {"too many attributes", manyAttributes, 6},
        {"too large", large, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QDomDocument dom;
        TXmlParseError domError;
        EXPECT_FALSE(TKVRXmlUtils::LoadXml(dom, c.Text, domError));
        TXmlReadDocument tree;
        TXmlParseError treeError;
        EXPECT_FALSE(TXmlReadDocument::Load(tree, c.Text, treeError));
        EXPECT_TRUE(tree.isNull());
        EXPECT_TRUE(tree.documentElement().isNull());
        EXPECT_EQ(treeError.Code, c.Code);
        EXPECT_EQ(treeError.Code, domError.Code);
        EXPECT_EQ(treeError.Reason, domError.Reason);
        EXPECT_EQ(treeError.Line, domError.Line);
        EXPECT_EQ(treeError.Column, domError.Column);
        EXPECT_EQ(treeError.SrcText, domError.SrcText);
        EXPECT_EQ(TKVRXmlUtils::ParseErrorText(treeError), TKVRXmlUtils::ParseErrorText(domError));
    }
}

TEST(XmlReadTree, LoadsAFileAndRefusesAMissingOneLikeTheDomLoader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Sample);
    file.close();
    TXmlReadDocument tree;
    TXmlParseError error;
    ASSERT_TRUE(TXmlReadDocument::LoadFile(tree, path, error));
    EXPECT_EQ(tree.documentElement().attribute(QStringLiteral("name")), QStringLiteral("Haus & Hof"));

    const QString missing = dir.filePath(QStringLiteral("fehlt.xml"));
    QDomDocument dom;
    TXmlParseError domError;
    EXPECT_FALSE(TKVRXmlUtils::LoadFile(dom, missing, domError));
    EXPECT_FALSE(TXmlReadDocument::LoadFile(tree, missing, error));
    EXPECT_TRUE(tree.isNull());
    EXPECT_EQ(error.Code, 3);
    EXPECT_EQ(error.Reason, domError.Reason);
}

// The parse of a large document in parts, with its progress steps, reads what the DOM reads; the
// steps go forward to at most 100 and do not change the tree.
TEST(XmlReadTree, ALargeDocumentReadInPartsWithProgressIsTheDomsTree)
{
    const QByteArray text = LargeDocument();
    ASSERT_GT(text.size(), 4 * 256 * 1024);
    QDomDocument dom;
    TXmlParseError domError;
    ASSERT_TRUE(TKVRXmlUtils::LoadXml(dom, text, domError));
    std::vector<int> steps;
    TXmlReadDocument tree;
    TXmlParseError treeError;
    ASSERT_TRUE(TXmlReadDocument::Load(tree, text, treeError, [&steps](int percent) { steps.push_back(percent); }));
    EXPECT_EQ(treeError.Code, 0);
    ExpectSameTree(dom.documentElement(), tree.documentElement());
    EXPECT_EQ(tree.Elements().size(), 1u + 12000u * 4u);
    ASSERT_GE(steps.size(), 5u);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_GE(steps[i], i == 0 ? 0 : steps[i - 1]);
        EXPECT_LE(steps[i], 100);
    }
    EXPECT_GT(steps.back(), 80);
}

// A fault beyond the first part is refused as the DOM loader refuses it: same reason, line, column
// and text, with or without progress.
TEST(XmlReadTree, AFaultInALaterPartIsRefusedWithTheDomLoadersError)
{
    const QByteArray text = LargeDocument();
    QByteArray mismatched = text;
    mismatched.replace(mismatched.lastIndexOf("</room>"), 7, "</raum>");
    QByteArray badCharacter = text;
    badCharacter[text.size() / 2 + 3] = '\xff';
    const struct
    {
        const char* Name;
        QByteArray Text;
    } cases[] = {
        {"cut off in the middle", text.left(text.size() / 2 + 1)},
        {"cut off in a four-byte character", text.left(text.indexOf("\xf0\x9f", text.size() / 3) + 2)},
        {"mismatched tag at the end", mismatched},
        {"invalid byte", badCharacter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QDomDocument dom;
        TXmlParseError domError;
        EXPECT_FALSE(TKVRXmlUtils::LoadXml(dom, c.Text, domError));
        for (const bool withProgress : {false, true}) {
            TXmlReadDocument tree;
            TXmlParseError treeError;
            EXPECT_FALSE(TXmlReadDocument::Load(tree, c.Text, treeError, withProgress ? [](int) {} : std::function<void(int)>()));
            EXPECT_TRUE(tree.isNull());
            EXPECT_EQ(treeError.Code, 1);
            EXPECT_EQ(treeError.Code, domError.Code);
            EXPECT_EQ(treeError.Reason, domError.Reason);
            EXPECT_EQ(treeError.Line, domError.Line);
            EXPECT_EQ(treeError.Column, domError.Column);
            EXPECT_EQ(treeError.SrcText, domError.SrcText);
        }
    }
}
