// The enumeration template, driven by one table per enumeration: conversions between value, stored
// code, identifier and captions.

#include "model_test_support.h"

#include "modEnum.h"

#include <gtest/gtest.h>

using namespace core;
using namespace modeltest;

namespace {

// A table whose codes differ from the ordinals and that leaves an ordinal out, so that the table,
// not the ordinal, is seen to decide.
enum TProbeKind : std::uint8_t { pkNone, pkWall, pkWindow, pkDoor, pkUnlisted };

// Each row gives value, identifier, stored code, caption and an optional short caption. Rows
// without the last one answer the caption instead, so pkWindow gives "Fenster" for both.
constexpr TModelEnumMember<TProbeKind> ProbeKindMembers[] = {
    {pkNone, "pkNone", 0, "keine"},
    {pkWall, "pkWall", 10, "Außenwand", "AW"},
    {pkWindow, "pkWindow", 20, "Fenster"},
    {pkDoor, "pkDoor", 30, "Tür", "T"},
};
// The first argument is the name used in log messages, the second the prefix that SetName insists
// on.
constexpr TModelEnumTable<TProbeKind> ProbeKindTable{"TProbeKindEnum", "pk", ProbeKindMembers};
using TProbeKindEnum = TModelEnumOf<TProbeKind, ProbeKindTable>;

TEST(ModelEnum, NewObjectIsNone)
{
    TModelGeneratorEnum generator;
    EXPECT_EQ(generator.GetType(), mgtNone);
    EXPECT_EQ(generator.GetID(), 0);
    EXPECT_EQ(generator.GetCaption(), "ohne");
    EXPECT_EQ(generator.GetShortCaption(), "ohne");
    EXPECT_EQ(generator.GetName(), "mgtNone");
    EXPECT_FALSE(generator.IsAssigned());
}

// A code missing from the table resets the object to pkNone with code 0 and logs one error; the
// rejected code is not kept. For example, 2 is the ordinal of pkWindow, but its code is 20, so
// SetID(2) ends at pkNone.
TEST(ModelEnum, SetIDGoesThroughTheTable)
{
    const struct {
        int Code;
        TProbeKind Value;
        int StoredCode;
        bool Logged;
    } cases[] = {
        {20, pkWindow, 20, false},
        {30, pkDoor, 30, false},
        {0, pkNone, 0, false},
        {2, pkNone, 0, true},  // an ordinal is no code
        {99, pkNone, 0, true},
        {-1, pkNone, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        TProbeKindEnum kind;
        // Starting from pkWall makes the fallback to pkNone visible as a change; a new object
        // would already be at none.
        kind.SetType(pkWall);
        TRecordingModelLog log;
        kind.SetID(c.Code);
        EXPECT_EQ(kind.GetType(), c.Value);
        EXPECT_EQ(kind.GetID(), c.StoredCode);
        EXPECT_EQ(kind.IsAssigned(), c.Value != pkNone);
        if (c.Logged) {
            ASSERT_EQ(log.Lines.size(), 1u);
            // The message quotes the code that was passed in, not the 0 stored afterwards.
            EXPECT_EQ(log.Lines[0].Text, QString("TProbeKindEnum ID = %1 nicht definiert!").arg(c.Code));
            EXPECT_EQ(log.Lines[0].Kind, mlkError);
        } else {
            EXPECT_TRUE(log.Lines.empty());
        }
    }
}

TEST(ModelEnum, GeneratorCodesAreTheOrdinals)
{
    TRecordingModelLog log;
    TModelGeneratorEnum generator;
    generator.SetID(5);
    EXPECT_EQ(generator.GetType(), 5);
    EXPECT_EQ(generator.GetID(), 5);
    EXPECT_TRUE(generator.IsAssigned());
    generator.SetID(99);
    EXPECT_EQ(generator.GetType(), mgtNone);
    EXPECT_EQ(generator.GetID(), 0);
    // Two codes were set, but only 99 was unknown, so there is one line.
    ASSERT_EQ(log.Lines.size(), 1u);
    EXPECT_EQ(log.Lines[0].Text, "TModelGeneratorEnum ID = 99 nicht definiert!");
    for (int code = 0; code <= 13; ++code) {
        generator.SetID(code);
        // An unknown code would read back as 0, so getting the same number back shows that codes 1
        // to 13 are listed.
        EXPECT_EQ(generator.GetID(), code);
        EXPECT_TRUE(generator.GetName().startsWith("mgt"));
        EXPECT_FALSE(generator.GetCaption().isEmpty());
    }
}

// The prefix is compared exactly and the rest without regard to case: "pkdoor" finds pkDoor, but
// "PKDOOR" fails on its prefix. Text that matches no member resets the object to pkNone instead of
// leaving pkWall in place.
TEST(ModelEnum, SetNameFindsTheMemberIgnoringCaseButNeedsThePrefix)
{
    const struct {
        QString Identifier;
        TProbeKind Value;
    } cases[] = {
        {"pkDoor", pkDoor},
        {"PKDOOR", pkNone},  // the prefix itself is case-sensitive
        {"pkdoor", pkDoor},
        {"Door", pkNone},
        {"pkRoof", pkNone},
        {"", pkNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Identifier.toStdString());
        TProbeKindEnum kind;
        kind.SetType(pkWall);
        kind.SetName(c.Identifier);
        EXPECT_EQ(kind.GetType(), c.Value);
        EXPECT_EQ(kind.GetID(), TProbeKindEnum::ValueToCode(c.Value));
        // GetName answers the member, not the text given.
        EXPECT_EQ(kind.GetName(), QString::fromLatin1(ProbeKindTable.ByValue(c.Value)->Identifier));
    }
}

// SetType accepts a value the table lacks. pkUnlisted then shares code 0 with pkNone, and only the
// caption "?" tells them apart.
TEST(ModelEnum, CaptionsAndOutOfTableValues)
{
    const struct {
        TProbeKind Value;
        int Code;
        QString Caption;
        QString ShortCaption;
    } cases[] = {
        {pkNone, 0, "keine", "keine"},
        {pkWall, 10, "Außenwand", "AW"},
        {pkWindow, 20, "Fenster", "Fenster"},
        {pkDoor, 30, "Tür", "T"},
        {pkUnlisted, 0, "?", "?"},
    };
    for (const auto& c : cases) {
        // Converted to int because a value backed by uint8_t would be printed as a character.
        SCOPED_TRACE(int(c.Value));
        TProbeKindEnum kind;
        kind.SetType(c.Value);
        EXPECT_EQ(kind.GetID(), c.Code);
        EXPECT_EQ(kind.GetCaption(), c.Caption);
        EXPECT_EQ(kind.GetShortCaption(), c.ShortCaption);
    }
}

// The root class has no table: it starts at -1, takes whatever code it is given, counts only codes
// above 0 as assigned and has an empty caption.
TEST(ModelEnum, TheRootClassJudgesByTheCode)
{
    const std::pair<int, bool> cases[] = {{-1, false}, {0, false}, {1, true}, {42, true}};
    for (const auto& [code, assigned] : cases) {
        TModelEnum plain;
        EXPECT_EQ(plain.GetID(), -1);
        plain.SetID(code);
        EXPECT_EQ(plain.IsAssigned(), assigned) << code;
        EXPECT_EQ(plain.GetCaption(), "");
    }
    TModelEnum plain;
    plain.SetName("frei");
    // No prefix is required here; the text is kept as given.
    EXPECT_EQ(plain.GetName(), "frei");
}

TEST(ModelEnum, EnumerationObjectsThroughTheirRootClass)
{
    TProbeKindEnum kind;
    // Calls through the root reference must still reach the table: code 30 gives "Tür", where a
    // plain TModelEnum would have no caption.
    TModelEnum& root = kind;
    root.SetID(30);
    EXPECT_EQ(root.GetCaption(), "Tür");
    EXPECT_EQ(root.GetName(), "pkDoor");
    root.SetName("pkWall");
    EXPECT_EQ(root.GetID(), 10);
}

} // namespace
