// The import's read-only tree beside the DOM it replaces: the check that two trees are the same,
// and a large document read in several parts.
#pragma once

#include "XmlReadTree.h"

#include <QDomDocument>

#include <gtest/gtest.h>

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

// A document of several of the parts the reader is given (256 KiB): rooms whose texts and
// attributes of one-, two-, three- and four-byte characters, whitespace-only texts, CDATA, entities
// and comments fall across the parts' borders at every offset, as the lengths vary.
inline QByteArray LargeDocument()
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


} // namespace xmltreetest
