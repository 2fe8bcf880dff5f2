// The import's read-only tree against the DOM it replaces: the same elements, attributes and texts
// for a well-formed document, and the same refusal (number, reason, line, text) for one that is not
// or that breaks a limit.

#include "XmlReadTreeTestSupport.h"

#include "KVRXmlUtils.h"

#include <QDomDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace calc;
using environment::TKVRXmlUtils;
using environment::TXmlParseError;
using xmltreetest::ExpectSameTree;

namespace {

// The text gathers the cases in which two readers could differ: named and numeric character
// references, an empty attribute, CDATA holding markup, an empty and a blank element, a comment, a
// processing instruction and text mixed with elements.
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
    // The storey holds room 3, component 4 and room 5, so the step from the first room to the next
    // one by name has to pass over the component and arrive at id 5.
    EXPECT_EQ(building.firstChildElement(QStringLiteral("storey")).firstChildElement(QStringLiteral("room"))
                  .nextSiblingElement(QStringLiteral("room")).attribute(QStringLiteral("id")),
              QStringLiteral("5"));
    // A processing instruction stands between the two buildings; it must not count as a sibling.
    EXPECT_EQ(building.nextSiblingElement(QStringLiteral("building")).attribute(QStringLiteral("id")), QStringLiteral("6"));
    EXPECT_TRUE(building.firstChildElement(QStringLiteral("none")).isNull());
    // The root element has no parent node: the document itself is not handed out as one.
    EXPECT_TRUE(tree.documentElement().parentNode().isNull());
    QStringList order;
    // Elements lists depth first: everything inside the first building, down to mail, comes before
    // the second building and its b.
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
    // One a and MaxDepth times b open MaxDepth + 1 levels. None is closed, so code 5 also shows
    // that the depth limit strikes before the missing end tags could give code 1.
    QByteArray deep = "<a>";
    for (int i = 0; i < TKVRXmlUtils::MaxDepth; ++i)
        deep += "<b>";
    QByteArray manyAttributes = "<a";
    // The bound is inclusive, which makes MaxAttributes + 1 attributes; numbered names keep them
    // distinct, since a repeated name would be refused with code 1 instead.
    for (int i = 0; i <= TKVRXmlUtils::MaxAttributes; ++i)
        manyAttributes += " x" + QByteArray::number(i) + "=\"1\"";
    manyAttributes += "/>";
    // One byte above MaxSize. Blanks after the root element are well-formed, so the size is the
    // sole reason for a refusal.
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
        // The code is held against the table first and then against the DOM loader, so a change
        // that moved both loaders together would still be noticed.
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
    // Closing writes out the buffered bytes before LoadFile opens the same path.
    file.close();
    TXmlReadDocument tree;
    TXmlParseError error;
    ASSERT_TRUE(TXmlReadDocument::LoadFile(tree, path, error));
    EXPECT_EQ(tree.documentElement().attribute(QStringLiteral("name")), QStringLiteral("Haus & Hof"));

    const QString missing = dir.filePath(QStringLiteral("fehlt.xml"));
    QDomDocument dom;
    TXmlParseError domError;
    EXPECT_FALSE(TKVRXmlUtils::LoadFile(dom, missing, domError));
    // The tree still holds the sample from the load above, so isNull below proves that a failed
    // load discards earlier content.
    EXPECT_FALSE(TXmlReadDocument::LoadFile(tree, missing, error));
    EXPECT_TRUE(tree.isNull());
    EXPECT_EQ(error.Code, 3);
    EXPECT_EQ(error.Reason, domError.Reason);
}
