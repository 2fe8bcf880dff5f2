/*
 * Exercises the XML helpers on QDomDocument: writing and reading attributes, formatting, saving,
 * searching and loading with error details. Each test builds or loads a small document, runs it
 * through the static functions of TKVRXmlUtils and compares exact text. Loading reports trouble
 * through its result and a TXmlParseError, while reading a malformed number throws. The running
 * id, the attribute orders, the log level and the default locale outlive a single call, so the
 * tests reset them or use element names of their own.
 */
#include "ADOHelper.h"
#include "RestoreOnExit.h"
#include "KVRXmlUtils.h"
#include "logger.h"
#include "tempdb.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace environment;

TEST(KVRXmlUtils, AttributesAreWrittenLocaleFree)
{
    // Has to stand before the locale is changed, so that the old one comes back however the test
    // ends. German writes a decimal comma, so a conversion that followed the locale would give
    // 0,5.
    testsupport::TDefaultLocaleGuard restoreLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QDomDocument doc;
    QDomElement e = doc.createElement(QStringLiteral("room"));
    doc.appendChild(e);
    // Exponents are written with a capital E and without plus sign or padding: 1E20, 1.5E-7. A
    // null value gives no attribute at all, even when it has a type, as nullInt does.
    const struct {
        const char* Name;
        QVariant Value;
        const char* Text; // nullptr: no attribute
    } cases[] = {
        {"half", QVariant(0.5), "0.5"},
        {"int", QVariant(5), "5"},
        {"big", QVariant(1e20), "1E20"},
        {"small", QVariant(1.5e-7), "1.5E-7"},
        {"text", QVariant(QStringLiteral("a\"<b")), "a\"<b"},
        {"flag", QVariant(true), "True"},
        {"none", QVariant(), nullptr},
        {"nullInt", QVariant(QMetaType(QMetaType::Int)), nullptr},
    };
    for (const auto& c : cases) {
        TKVRXmlUtils::AddAttribute(doc, e, QString::fromLatin1(c.Name), c.Value);
        if (c.Text)
            EXPECT_EQ(e.attribute(QString::fromLatin1(c.Name)), QString::fromUtf8(c.Text)) << c.Name;
        else
            EXPECT_FALSE(e.hasAttribute(QString::fromLatin1(c.Name))) << c.Name;
    }
    TKVRXmlUtils::AddAttribute(doc, e, QStringLiteral("half"), QVariant(2.25)); // replaces
    EXPECT_EQ(e.attribute(QStringLiteral("half")), QStringLiteral("2.25"));
    // Eight cases less the two null ones; writing half a second time replaced the attribute and
    // added none.
    EXPECT_EQ(e.attributes().count(), 6) << doc.toString().toStdString();
}

TEST(KVRXmlUtils, RunningIdStartsAtOneAfterReset)
{
    // Moves the counter off its start, so that the 1 below can only come from the reset.
    TKVRXmlUtils::NextId();
    TKVRXmlUtils::ResetId();
    EXPECT_EQ(TKVRXmlUtils::NextId(), 1);
    EXPECT_EQ(TKVRXmlUtils::NextId(), 2);
    EXPECT_EQ(TKVRXmlUtils::NextId(), 3);
}

TEST(KVRXmlUtils, FloatAttributesAreReadInUsNotation)
{
    QDomDocument doc;
    TXmlParseError error;
    // One attribute per case: blanks around the number are ignored and an exponent is read, but a
    // decimal comma and an empty text throw EConvertError instead of giving 0.
    ASSERT_TRUE(TKVRXmlUtils::LoadXml(doc, R"(<r a=" 2.5 " b="1E-6" c="2,5" d=""/>)", error));
    const QDomElement r = doc.documentElement();
    double value = -1;
    EXPECT_TRUE(TKVRXmlUtils::GetAttributeFloat(value, r, QStringLiteral("a")));
    EXPECT_DOUBLE_EQ(value, 2.5);
    EXPECT_TRUE(TKVRXmlUtils::GetAttributeFloat(value, r, QStringLiteral("b")));
    EXPECT_DOUBLE_EQ(value, 1e-6);
    EXPECT_THROW(TKVRXmlUtils::GetAttributeFloat(value, r, QStringLiteral("c")), EConvertError);
    EXPECT_THROW(TKVRXmlUtils::GetAttributeFloat(value, r, QStringLiteral("d")), EConvertError);

    // Missing: false and 0, logged at level 5, so nothing reaches the log at the default level 4.
    testdb::TLogCapture log;
    // Any value other than 0 will do; it shows that a missing attribute overwrites the variable.
    value = 7;
    EXPECT_FALSE(TKVRXmlUtils::GetAttributeFloat(value, r, QStringLiteral("missing")));
    EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(log.Lines.isEmpty());
    // Puts the default level back even if the test is left early, since the log is shared with
    // other tests.
    testsupport::TRestoreOnExit restoreLogLevel([] { Log().SetLogLevel(TLog::DefaultLogLevel); });
    Log().SetLogLevel(5);
    TKVRXmlUtils::GetAttributeFloat(value, r, QStringLiteral("missing"));
    Log().SetLogLevel(TLog::DefaultLogLevel);
    ASSERT_EQ(log.Lines.size(), 1);
    EXPECT_TRUE(log.Lines[0].endsWith(QStringLiteral("Warning: Attributname not found missing")));
}

TEST(KVRXmlUtils, FormattingBreaksOnlyBeforeElementsAndClosingTagsOfParents)
{
    QDomDocument doc;
    TXmlParseError error;
    ASSERT_TRUE(TKVRXmlUtils::LoadXml(doc, "<project><building name=\"A\"><room>Bad</room></building></project>", error));
    TKVRXmlUtils::FormatDocument(doc);
    // With -1 toString adds no white space of its own, so the line breaks seen here are those
    // FormatDocument put into the tree. The room element holds only text and stays on one line,
    // which keeps its content unchanged.
    EXPECT_EQ(doc.toString(-1), QStringLiteral("<project>\n  <building name=\"A\">\n    <room>Bad</room>\n  </building>\n</project>"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.kvrxml"));
    QDomDocument again;
    ASSERT_TRUE(TKVRXmlUtils::LoadXml(again, "<a><b/></a>", error));
    // The document is passed unformatted; saving does the indenting itself.
    ASSERT_TRUE(TKVRXmlUtils::SaveFormatted(again, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<a>\n  <b/>\n</a>"));
    // Missing folders are not created, the call just returns false.
    EXPECT_FALSE(TKVRXmlUtils::SaveFormatted(again, dir.filePath(QStringLiteral("no/such/folder/x.xml"))));
}

TEST(KVRXmlUtils, WritesTheDeclarationWithDoubleQuotesAndAttributesInTheirSetOrder)
{
    // An order applies to an element name wherever it occurs, unless there is one for
    // parent/element, which then wins. Orders stay registered after the test, hence the element
    // names that no other test uses.
    TKVRXmlUtils::SetAttributeOrder(QStringLiteral("orderTestItem"), {QStringLiteral("zeta"), QStringLiteral("id"),
                                                                      QStringLiteral("alpha")});
    TKVRXmlUtils::SetAttributeOrder(QStringLiteral("orderTestOther/orderTestItem"), {QStringLiteral("alpha"), QStringLiteral("zeta")});
    QDomDocument doc;
    TXmlParseError error;
    ASSERT_TRUE(TKVRXmlUtils::LoadXml(doc, "<?xml version=\"1.0\" encoding=\"utf-8\"?><root/>", error));
    QDomElement root = doc.documentElement();
    // Directly below root, so the general order holds: zeta, id, alpha, then the unlisted beta and
    // mid by name.
    QDomElement item = doc.createElement(QStringLiteral("orderTestItem"));
    root.appendChild(item);
    // Added in another order than the one set; names without an order follow by name.
    for (const char* name : {"mid", "alpha", "beta", "id", "zeta"})
        item.setAttribute(QString::fromLatin1(name), QString::fromLatin1(name).left(1));
    QDomElement other = doc.createElement(QStringLiteral("orderTestOther"));
    root.appendChild(other);
    // Below orderTestOther the special order holds: alpha and zeta come first, and id, which it
    // doesn't list, follows.
    QDomElement inner = doc.createElement(QStringLiteral("orderTestItem"));
    other.appendChild(inner);
    for (const char* name : {"zeta", "id", "alpha"})
        inner.setAttribute(QString::fromLatin1(name), QStringLiteral("x"));
    inner.appendChild(doc.createTextNode(QStringLiteral("a<b & \"c\" > d")));
    // A parser turns a bare line break or tab in an attribute into a blank, so they must be
    // written as &#xa; and &#x9; to survive reading. Quotes are escaped in attributes but left as
    // they are in element text.
    root.setAttribute(QStringLiteral("text"), QStringLiteral("1<2 & \"3\"\n\t"));
    root.setAttribute(QStringLiteral("b"), QStringLiteral("2"));
    root.setAttribute(QStringLiteral("a"), QStringLiteral("1"));

    // Root has no order of its own, so its attributes are sorted by name although text was set
    // first. Without formatting the only line break is the one after the declaration.
    const QString expected = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<root a=\"1\" b=\"2\" text=\"1&lt;2 &amp; &quot;3&quot;&#xa;&#x9;\">"
        "<orderTestItem zeta=\"z\" id=\"i\" alpha=\"a\" beta=\"b\" mid=\"m\"/>"
        "<orderTestOther><orderTestItem alpha=\"x\" zeta=\"x\" id=\"x\">a&lt;b &amp; \"c\" &gt; d</orderTestItem></orderTestOther>"
        "</root>");
    EXPECT_EQ(TKVRXmlUtils::ToText(doc), expected);
    EXPECT_EQ(TKVRXmlUtils::ToUtf8(doc), expected.toUtf8());

    // What was written reads back as the same document.
    QDomDocument again;
    ASSERT_TRUE(TKVRXmlUtils::LoadXml(again, TKVRXmlUtils::ToUtf8(doc), error)) << error.Reason.toStdString();
    EXPECT_EQ(again.documentElement().attribute(QStringLiteral("text")), QStringLiteral("1<2 & \"3\"\n\t"));
    EXPECT_EQ(again.documentElement().firstChildElement(QStringLiteral("orderTestOther")).text(),
              QStringLiteral("a<b & \"c\" > d"));

    // The file holds the same bytes, indented, and no declaration is made up for a document without one.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("order.xml"));
    ASSERT_TRUE(TKVRXmlUtils::SaveFormatted(doc, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root a=\"1\" b=\"2\" text=")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("\n  <orderTestItem zeta=\"z\" id=\"i\" alpha=\"a\" beta=\"b\" mid=\"m\"/>")) << bytes.constData();
    // The declaration keeps its values in double quotes; the text is UTF-8 whatever it said before.
    const struct {
        const char* Read;
        const char* Written;
    } declarations[] = {
        {"<?xml version='1.0' encoding='UTF-8'?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<?xml version=\"1.0\" encoding=\"utf-8\"?>"},
        {"<?xml version='1.0' standalone='yes'?>", "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>"},
    };
    // A UTF-8 name keeps its spelling, another encoding is replaced by utf-8, and a missing one is
    // inserted before standalone, where XML requires it.
    for (const auto& d : declarations) {
        QDomDocument declared;
        ASSERT_TRUE(TKVRXmlUtils::LoadXml(declared, QByteArray(d.Read) + "<r/>", error)) << d.Read;
        EXPECT_EQ(TKVRXmlUtils::ToText(declared), QString::fromLatin1(d.Written) + QStringLiteral("\n<r/>")) << d.Read;
    }
    // Without a declaration none is added, and comment, CDATA and processing instruction come out
    // exactly as read.
    QDomDocument bare;
    ASSERT_TRUE(TKVRXmlUtils::LoadXml(bare, "<a><!--c--><![CDATA[x<y]]><?pi data?></a>", error));
    EXPECT_EQ(TKVRXmlUtils::ToText(bare), QStringLiteral("<a><!--c--><![CDATA[x<y]]><?pi data?></a>"));
}

TEST(KVRXmlUtils, SelectsByExactAttributeTextWithoutQueryText)
{
    QDomDocument doc;
    TXmlParseError error;
    // Two components share the id 12. The nested one comes first in document order and must be
    // found, although the other lies at a higher level.
    ASSERT_TRUE(TKVRXmlUtils::LoadXml(doc, R"(<p>
        <component id="1"/>
        <group><component id="12" name="deep"/><component id='a"b' name="quote"/></group>
        <component id="12" name="second"/>
        <component id="x] | //*[@id" name="crafted"/>
    </p>)", error));
    const struct {
        const char* Value;
        const char* Name; // nullptr: no match
    } cases[] = {
        {"12", "deep"},        // the first in document order
        {"a\"b", "quote"},     // a quote in the value is just a character
        {"x] | //*[@id", "crafted"},
        {"1 ", nullptr},       // exact text only
        {"", nullptr},
    };
    for (const auto& c : cases) {
        // Starts out as a real node, so the null check below proves that a failed search clears
        // it.
        QDomNode node = doc.documentElement();
        const bool found = TKVRXmlUtils::SelectNodeByAttribute(doc, QString::fromUtf8(c.Value), QStringLiteral("component"),
                                                               QStringLiteral("id"), node);
        EXPECT_EQ(found, c.Name != nullptr) << c.Value;
        if (c.Name)
            EXPECT_EQ(node.toElement().attribute(QStringLiteral("name")), QString::fromLatin1(c.Name));
        else
            EXPECT_TRUE(node.isNull());
    }
    QDomNode node;
    // The value does occur, but on a component; element name and attribute must fit together.
    EXPECT_FALSE(TKVRXmlUtils::SelectNodeByAttribute(doc, QStringLiteral("1"), QStringLiteral("group"),
                                                     QStringLiteral("id"), node));
}

TEST(KVRXmlUtils, DoctypeAndBrokenDocumentsAreRefusedWithAReadableError)
{
    const struct {
        QByteArray Xml;
        int Code;
        int Line;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<r>&x;</r>", 2, 2},
        {"<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><r>&b;</r>", 2, 1},
        {"<r>\n<a>\n</r>", 1, 3},
        {"", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Xml.toStdString());
        QDomDocument doc;
        TXmlParseError error;
        EXPECT_FALSE(TKVRXmlUtils::LoadXml(doc, c.Xml, error));
        // A refused document leaves nothing half loaded behind.
        EXPECT_TRUE(doc.documentElement().isNull());
        EXPECT_EQ(error.Code, c.Code);
        EXPECT_EQ(error.Line, c.Line);
        const QStringList lines = TKVRXmlUtils::ParseErrorText(error).split(QLatin1Char('\n'));
        // Each detail takes one line, so neither the reason nor the source text may contain a line
        // break. The assertion also protects the indexing below.
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[0], QStringLiteral("Fehlernummer:  ") + QString::number(c.Code));
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Fehlerursache: ")));
        EXPECT_FALSE(error.Reason.isEmpty());
        EXPECT_EQ(lines[2], QStringLiteral("Zeile:         ") + QString::number(c.Line));
        EXPECT_EQ(lines[3], QStringLiteral("Text:          ") + error.SrcText);
    }

    QDomDocument doc;
    TXmlParseError error;
    EXPECT_FALSE(TKVRXmlUtils::LoadFile(doc, QStringLiteral("/nonexistent/file.xml"), error));
    // Code 3 tells a file that can't be read from one with bad content.
    EXPECT_EQ(error.Code, 3);
}
