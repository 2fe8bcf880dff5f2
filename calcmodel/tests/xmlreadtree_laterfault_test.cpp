// A fault beyond the first part of a large document: the import's read-only tree refuses it as
// the DOM loader does.

#include "XmlReadTreeTestSupport.h"

#include "KVRXmlUtils.h"

#include <vector>

using namespace calc;
using environment::TKVRXmlUtils;
using environment::TXmlParseError;
using xmltreetest::LargeDocument;

// A fault beyond the first part is refused as the DOM loader refuses it: same reason, line, column
// and text, with or without progress.
TEST(XmlReadTreeLaterFault, AFaultInALaterPartIsRefusedWithTheDomLoadersError)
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
