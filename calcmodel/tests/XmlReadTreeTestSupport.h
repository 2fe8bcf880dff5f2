// The import's read-only tree beside the DOM it replaces: the check that two trees are the same,
// and a large document read in several parts.
#pragma once

#include "XmlReadTree.h"

#include "KVRXmlUtils.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <functional>

namespace xmltreetest {

// Every element below the two in document order: same tag, attributes, text and parent.
inline void ExpectSameTree(const QDomElement& dom, const calc::TXmlReadElement& tree)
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
    calc::TXmlReadElement c = tree.firstChildElement();
    for (QDomElement d = dom.firstChildElement(); !d.isNull(); d = d.nextSiblingElement(), c = c.nextSiblingElement())
        ExpectSameTree(d, c);
    EXPECT_TRUE(c.isNull());
}

// A document of several of the parts the reader is given (256 KiB; five of them): rooms whose texts
// and attributes of one-, two-, three- and four-byte characters, whitespace-only texts, CDATA,
// entities and comments fall across the parts' borders at every offset, as the lengths vary.
constexpr unsigned LargeDocumentRooms = 7000;
inline QByteArray LargeDocument()
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<project name=\"Gro\xc3\x9f\">\n";
    for (unsigned i = 0; i < LargeDocumentRooms; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray pad(i % 13, 'x');
        text += "  <room id=\"" + n + "\" name=\"R\xc3\xa4um \xe2\x82\xac" + pad + "\" note=\"&amp;&lt;" + n + "\">"
                "<geometry len=\"" + n + ".5\"/>\xf0\x9f\x98\x80 " + pad + " &amp; t\xc3\xbcr"
                "<mail>   </mail><note><![CDATA[  ]]></note><!-- " + pad + " <x> --> tail " + n + "</room>\n";
    }
    return text + "</project>\n";
}


// The document is refused by the read tree as the DOM loader refuses it (same number, reason, line,
// column and text), with or without progress.
inline void ExpectRefusedAsByTheDom(const QByteArray& text)
{
    QDomDocument dom;
    environment::TXmlParseError domError;
    EXPECT_FALSE(environment::TKVRXmlUtils::LoadXml(dom, text, domError));
    for (const bool withProgress : {false, true}) {
        calc::TXmlReadDocument tree;
        environment::TXmlParseError treeError;
        EXPECT_FALSE(calc::TXmlReadDocument::Load(tree, text, treeError, withProgress ? [](int) {} : std::function<void(int)>()));
        EXPECT_TRUE(tree.isNull());
        EXPECT_EQ(treeError.Code, 1);
        EXPECT_EQ(treeError.Code, domError.Code);
        EXPECT_EQ(treeError.Reason, domError.Reason);
        EXPECT_EQ(treeError.Line, domError.Line);
        EXPECT_EQ(treeError.Column, domError.Column);
        EXPECT_EQ(treeError.SrcText, domError.SrcText);
    }
}

} // namespace xmltreetest
