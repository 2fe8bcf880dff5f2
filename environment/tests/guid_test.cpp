/*
 * Exercises TGuid as text, as bytes and as a key in hashed containers. Parse accepts several
 * spellings that ToString reduces to one canonical form, and the same malformed texts go through
 * Parse, FromString and FromStringDef, which each report failure in their own way. The tests share
 * no state, so their order does not matter.
 */
#include "Guid.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

#include <unordered_set>

using environment::TGuid;

TEST(Guid, ParsesEveryAcceptedFormToTheSameValue)
{
    const QString canonical = QStringLiteral("{0123ABCD-4567-89AB-CDEF-0123456789AB}");
    for (const char* text : {"{0123ABCD-4567-89AB-CDEF-0123456789AB}", "{0123abcd-4567-89ab-cdef-0123456789ab}",
                             "0123ABCD-4567-89AB-CDEF-0123456789AB", "  {0123AbCd-4567-89aB-CDEF-0123456789AB} "}) {
        const auto g = TGuid::Parse(QString::fromLatin1(text));
        ASSERT_TRUE(g.has_value()) << text;
        EXPECT_EQ(g->ToString(), canonical) << text;
    }
    const TGuid g = *TGuid::Parse(canonical);
    // The bytes follow the text from left to right: the first group 0123ABCD puts 0x01 into byte
    // 0, where a little-endian first field would put 0xCD.
    EXPECT_EQ(g.Bytes()[0], 0x01);
    EXPECT_EQ(g.Bytes()[15], 0xAB);
    EXPECT_EQ(g.ToStringWithoutBraces(), canonical.mid(1, 36));
}

TEST(Guid, RejectsMalformedTextWithoutThrowing)
{
    for (const char* text : {"", "{}", "{0123ABCD-4567-89AB-CDEF-0123456789AB", "0123ABCD-4567-89AB-CDEF-0123456789AB}",
                             "{0123ABCD-4567-89AB-CDEF-0123456789AG}", "{0123ABCD-4567-89AB-CDEF+0123456789AB}",
                             "{0123ABCD4567-89AB-CDEF-0123456789AB0}", "0123ABCD-4567-89AB-CDEF-0123456789A",
                             "(0123ABCD-4567-89AB-CDEF-0123456789AB)", "{0123ABC-D4567-89AB-CDEF-0123456789AB}"}) {
        EXPECT_FALSE(TGuid::Parse(QString::fromLatin1(text)).has_value()) << text;
        // Starts as true, so the check below passes only if FromString itself clears it.
        bool ok = true;
        EXPECT_TRUE(TGuid::FromString(QString::fromLatin1(text), &ok).IsZero()) << text;
        EXPECT_FALSE(ok) << text;
        EXPECT_TRUE(TGuid::FromStringDef(QString::fromLatin1(text), TGuid::Null()).IsNull()) << text;
    }
}

TEST(Guid, NullAndZeroAreDistinctEmptyValues)
{
    EXPECT_EQ(TGuid::Null().ToString(), QStringLiteral("{AAAAAAAA-AAAA-AAAA-AAAA-AAAAAAAAAAAA}"));
    EXPECT_EQ(TGuid().ToString(), QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    EXPECT_TRUE(TGuid::Parse(u"{aaaaaaaa-aaaa-aaaa-aaaa-aaaaaaaaaaaa}")->IsNull());
    EXPECT_FALSE(TGuid::Null().IsZero());
    EXPECT_FALSE(TGuid::Zero().IsNull());
    EXPECT_FALSE(TGuid::Null().IsAssigned());
    EXPECT_FALSE(TGuid::Zero().IsAssigned());
}

TEST(Guid, NewGuidsAreAssignedUniqueAndRoundTrip)
{
    std::unordered_set<TGuid> seen;
    QSet<TGuid> qseen;
    for (int i = 0; i < 1000; ++i) {
        const TGuid g = TGuid::NewGuid();
        ASSERT_TRUE(g.IsAssigned());
        // The second member is false when an equal value is already in the set, so a repeated GUID
        // ends the test here.
        ASSERT_TRUE(seen.insert(g).second);
        qseen.insert(g);
        ASSERT_EQ(TGuid::Parse(g.ToString()), g);
        ASSERT_EQ(g.ToString(), g.ToString().toUpper());
    }
    EXPECT_EQ(qseen.size(), 1000);
}

TEST(Guid, OrderFollowsTheTextAndHashKeysFindTheirValues)
{
    // The pair FF and 100 shows the direction of comparison: byte 14 (00 against 01) must decide
    // before byte 15 (FF against 00), or the order turns round.
    const TGuid a = *TGuid::Parse(u"{00000000-0000-0000-0000-0000000000FF}");
    const TGuid b = *TGuid::Parse(u"{00000000-0000-0000-0000-000000000100}");
    const TGuid c = *TGuid::Parse(u"{10000000-0000-0000-0000-000000000000}");
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, *TGuid::Parse(u"00000000-0000-0000-0000-0000000000ff"));

    QHash<TGuid, int> byGuid{{a, 1}, {b, 2}, {c, 3}};
    EXPECT_EQ(byGuid.value(*TGuid::Parse(a.ToString())), 1);
    EXPECT_EQ(byGuid.value(c), 3);
    EXPECT_NE(a.Hash(), b.Hash());
}
