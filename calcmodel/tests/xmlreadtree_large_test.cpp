// The import's read-only tree of a large document read in parts, with its progress steps, against
// the DOM.

#include "XmlReadTreeTestSupport.h"

#include "KVRXmlUtils.h"

#include <vector>

using namespace calc;
using environment::TKVRXmlUtils;
using environment::TXmlParseError;
using xmltreetest::ExpectSameTree;
using xmltreetest::LargeDocument;

// The parse of a large document in parts, with its progress steps, reads what the DOM reads; the
// steps go forward to at most 100 and do not change the tree.
TEST(XmlReadTreeLarge, ALargeDocumentReadInPartsWithProgressIsTheDomsTree)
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
    EXPECT_EQ(tree.Elements().size(), 1u + xmltreetest::LargeDocumentRooms * 4u);
    ASSERT_GE(steps.size(), 5u);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_GE(steps[i], i == 0 ? 0 : steps[i - 1]);
        EXPECT_LE(steps[i], 100);
    }
    EXPECT_GT(steps.back(), 80);
}
