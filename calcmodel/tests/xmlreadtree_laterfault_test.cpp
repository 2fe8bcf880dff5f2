// A fault beyond the first part of a large document, the document cut off: the import's read-only
// tree refuses it as the DOM loader does (the other faults: xmlreadtree_laterbyte_test).

#include "XmlReadTreeTestSupport.h"

using xmltreetest::ExpectRefusedAsByTheDom;
using xmltreetest::LargeDocument;

// A fault beyond the first part is refused as the DOM loader refuses it: same reason, line, column
// and text, with or without progress.
TEST(XmlReadTreeLaterFault, AFaultInALaterPartIsRefusedWithTheDomLoadersError)
{
    const QByteArray text = LargeDocument();
    const struct
    {
        const char* Name;
        QByteArray Text;
    } cases[] = {
        {"cut off in the middle", text.left(text.size() / 2 + 1)},
        {"cut off in a four-byte character", text.left(text.indexOf("\xf0\x9f", text.size() / 3) + 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectRefusedAsByTheDom(c.Text);
    }
}
