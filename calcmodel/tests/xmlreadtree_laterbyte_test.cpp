// A fault beyond the first part of a large document, a wrong tag or byte: the import's read-only
// tree refuses it as the DOM loader does (the document cut off: xmlreadtree_laterfault_test).

#include "XmlReadTreeTestSupport.h"

using xmltreetest::ExpectRefusedAsByTheDom;
using xmltreetest::LargeDocument;

TEST(XmlReadTreeLaterByte, AWrongTagOrByteInALaterPartIsRefusedWithTheDomLoadersError)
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
        {"mismatched tag at the end", mismatched},
        {"invalid byte", badCharacter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectRefusedAsByTheDom(c.Text);
    }
}
