/*
 * Tests the cells that hold the values of variables: index checks, typed setters, assignment with
 * conversion, binding of formal parameters, clearing and host cells. A test builds its cells,
 * mostly with the fixture's Scalar and Array helpers, runs an operation and compares the returned
 * code, the stored value and often the trace text. The setters take an index in the array's own
 * bounds, while Ints(), Text() and their like are read at offsets from zero. Trace text gathers
 * over a whole test, so a late search can also match output of an earlier call.
 */
#include "CompilerTestSupport.h"

#include "Cells.h"

#include <cmath>

namespace interpreter::test {
namespace {

class CellsTest : public TFrontEndTest {
protected:
    std::unique_ptr<TCell> Scalar(const char *name, TDataType type, int32_t charLength = 0)
    {
        // A scalar passes 0 and 0 as bounds; index checks ignore them.
        return NewVariableCell(name, type, false, 0, 0, ckLocal, charLength, 1, 0);
    }
    std::unique_ptr<TCell> Array(const char *name, TDataType type, int32_t lower, int32_t upper,
                                 TCellKind kind = ckLocal, int32_t charLength = 0)
    {
        return NewVariableCell(name, type, true, lower, upper, kind, charLength, 1, 0);
    }
    std::string TraceText()
    {
        // Text may still wait in the trace buffer, so it is flushed to the sink before the sink is
        // read.
        FlushTrace();
        return TSinks::Trace();
    }
};

TEST_F(CellsTest, IndexToOffsetChecksArrayBoundsOnly)
{
    auto a = Array("A", dtInteger, 5, 9);
    auto s = Scalar("S", dtInteger);
    // The offset is the index minus the lower bound: for A(5:9), 5 gives 0 and 9 gives 4, while 4
    // and 10 are refused with 1031. A scalar yields offset 0 even for index 77.
    struct {
        TCell *Cell;
        int32_t Index;
        int Code;
        int32_t Offset;
    } cases[] = {
        {a.get(), 5, 0, 0}, {a.get(), 9, 0, 4}, {a.get(), 4, 1031, -1}, {a.get(), 10, 1031, -1},
        {s.get(), 0, 0, 0}, {s.get(), 77, 0, 0},
    };
    for (auto &c : cases) {
        // The two refused cases expect this -1 to be still there after the call.
        int32_t offset = -1;
        EXPECT_EQ(IndexToOffset(*c.Cell, c.Index, offset), c.Code) << c.Cell->Name << c.Index;
        EXPECT_EQ(offset, c.Offset) << c.Cell->Name << c.Index;
    }
    EXPECT_EQ(a->Count, 5);
    EXPECT_EQ(s->Count, 1);
}

TEST_F(CellsTest, SettersStoreTheirTypeAndRefuseOthers)
{
    auto i = Scalar("I", dtInteger);
    auto l = Scalar("L", dtLogical);
    auto r = Scalar("R", dtReal);
    auto d = Scalar("D", dtDouble);
    EXPECT_EQ(setIntValue(*i, 1, 42), 0);
    EXPECT_EQ(i->Ints()[0], 42);
    EXPECT_EQ(setLogicalValue(*l, 1, 7), 0); // stored unchanged
    EXPECT_EQ(l->Ints()[0], 7);
    EXPECT_EQ(setRealValue(*r, 1, 1.5f), 0);
    EXPECT_EQ(r->Reals()[0], 1.5f);
    EXPECT_EQ(setDoubleValue(*d, 1, 2.25), 0);
    EXPECT_EQ(d->Doubles()[0], 2.25);

    EXPECT_EQ(setIntValue(*r, 1, 1), 1013);
    EXPECT_EQ(setLogicalValue(*i, 1, 1), 1013);
    EXPECT_EQ(setRealValue(*d, 1, 1.0f), 1013);
    EXPECT_EQ(setCharVarValue(*i, 1, "X"), 1013);
    // The double setter reports a wrong type but gives no code; the cell keeps its value.
    EXPECT_EQ(setDoubleValue(*i, 1, 9.0), 0);
    EXPECT_EQ(i->Ints()[0], 42);
    // The number after the name is the type of the cell, 32 for the REAL cell R and 30 for the
    // INTEGER cell I. The texts are matched character by character, so a changed wording in the
    // library breaks these checks.
    const std::string trace = TraceText();
    EXPECT_NE(trace.find("ERRORsetIntValue: variable is not interger: 'R', 32\n"), std::string::npos);
    EXPECT_NE(trace.find("setIntValue: variable is not LOGICAL: 'I', 30\n"), std::string::npos);
    EXPECT_NE(trace.find("setDoubleValue: variable is not double: 'I', 30\n"), std::string::npos);
}

TEST_F(CellsTest, CharacterSetterRefusesTooLongTextsWithoutChange)
{
    // Two elements of three characters each: "AB" fits, "ABCD" is one too long, and index 3 lies
    // past the upper bound 2. Both refusals share the code 1031.
    auto s = Array("S", dtCharacter, 1, 2, ckLocal, 3);
    EXPECT_EQ(setCharVarValue(*s, 2, "AB"), 0);
    EXPECT_STREQ(s->Text(1), "AB");
    EXPECT_EQ(setCharVarValue(*s, 2, "ABCD"), 1031);
    EXPECT_STREQ(s->Text(1), "AB");
    EXPECT_EQ(setCharVarValue(*s, 3, "A"), 1031);
    EXPECT_NE(TraceText().find("setCharVarValue: variable too short: 'S', 3\n"), std::string::npos);
}

TEST_F(CellsTest, AssignValueFollowsTheConversionTable)
{
    // A row assigns Value, held as type From, to a fresh cell of type To. Fractions are cut toward
    // zero, so -2.9 becomes -2, and numbers beyond the 32-bit range stop at its limits, so 1e20
    // becomes 2147483647. Refused rows expect the target to stay at 0.
    struct TCase {
        TDataType From;
        double Value;
        TDataType To;
        int Code;
        double Stored;
    } cases[] = {
        {dtInteger, 5, dtReal, 0, 5.0},
        {dtInteger, -3, dtDouble, 0, -3.0},
        {dtInteger, 7, dtLogical, 0, 7},
        {dtLogical, 1, dtDouble, 0, 1.0},
        {dtLogical, 1, dtInteger, 0, 1},
        {dtDouble, 2.9, dtInteger, 0, 2},
        {dtDouble, -2.9, dtInteger, 0, -2},
        {dtReal, 2.5, dtDouble, 0, 2.5},
        {dtDouble, 0.1, dtReal, 0, double(0.1f)},
        {dtDouble, 1e20, dtInteger, 0, 2147483647.0},
        {dtDouble, -1e20, dtInteger, 0, -2147483648.0},
        {dtReal, 1.0, dtLogical, 1013, 0},
        {dtDouble, 1.0, dtLogical, 1013, 0},
        {dtInteger, 1, dtCharacter, 1013, 0},
    };
    for (const TCase &c : cases) {
        auto value = NewTemporary("V", c.From, 0);
        auto target = Scalar("T", c.To, 4);
        switch (c.From) {
        case dtInteger:
        case dtLogical: value->Ints()[0] = int32_t(c.Value); break;
        case dtReal: value->Reals()[0] = float(c.Value); break;
        default: value->Doubles()[0] = c.Value; break;
        }
        EXPECT_EQ(AssignValue(*target, 1, *value), c.Code) << c.From << "->" << c.To;
        // Stays 0 for a CHARACTER target, which is not read back; its only row expects a refusal.
        double stored = 0;
        switch (c.To) {
        case dtInteger:
        case dtLogical: stored = target->Ints()[0]; break;
        case dtReal: stored = target->Reals()[0]; break;
        case dtDouble: stored = target->Doubles()[0]; break;
        default: break;
        }
        EXPECT_EQ(stored, c.Stored) << c.From << "->" << c.To;
    }
}

TEST_F(CellsTest, CharacterAssignmentCutsWithAWarning)
{
    auto value = NewTemporary("V", dtCharacter, 4);
    std::strcpy(value->Text(0), "ABCD");
    // Unlike setCharVarValue, an assignment cuts "ABCD" to the three characters that fit and still
    // returns 0; the 1031 appears only in the trace.
    auto target = Scalar("S", dtCharacter, 3);
    EXPECT_EQ(AssignValue(*target, 1, *value), 0);
    EXPECT_STREQ(target->Text(0), "ABC");
    EXPECT_NE(TraceText().find("WARNINGruntime error: error code 1031, string too long\n"), std::string::npos);

    auto empty = Scalar("E", dtCharacter, 0); // CHARACTER without a length holds only the empty text
    EXPECT_EQ(AssignValue(*empty, 1, *value), 0);
    EXPECT_STREQ(empty->Text(0), "");

    auto number = Scalar("N", dtDouble);
    EXPECT_EQ(AssignValue(*number, 1, *value), 1013);
}

TEST_F(CellsTest, AssignValueChecksTheTargetIndex)
{
    auto a = Array("A", dtInteger, 1, 3);
    auto v = NewTemporary("V", dtInteger, 0);
    v->Ints()[0] = 9;
    EXPECT_EQ(AssignValue(*a, 3, *v), 0);
    EXPECT_EQ(a->Ints()[2], 9);
    EXPECT_EQ(AssignValue(*a, 4, *v), 1031);
    EXPECT_EQ(AssignValue(*a, 0, *v), 1031);
}

TEST_F(CellsTest, BindFormalChecksInOrderAndKeepsBoundTemporaries)
{
    // Each refused pair breaks just one rule: equal types, a target that is a formal parameter,
    // array against array, and equal size. The first three give 1013, the size gives 1026.
    auto formalD = Scalar("F", dtDouble);
    // Scalar makes local cells only, so the kind is changed by hand.
    formalD->Kind = ckFormal;
    auto actualR = Scalar("R", dtReal);
    EXPECT_EQ(BindFormal(*formalD, *actualR), 1013);
    EXPECT_NE(TraceText().find("Type mismatch in setvalue\n"), std::string::npos);

    auto local = Scalar("L", dtInteger);
    auto other = Scalar("O", dtInteger);
    EXPECT_EQ(BindFormal(*local, *other), 1013);

    auto formalArray = Array("FA", dtInteger, 1, 3, ckFormal);
    EXPECT_EQ(BindFormal(*formalArray, *other), 1013);
    auto small = Array("SM", dtInteger, 1, 2);
    EXPECT_EQ(BindFormal(*formalArray, *small), 1026);
    const std::string trace = TraceText();
    EXPECT_NE(trace.find("variable not formal parameter\n"), std::string::npos);
    EXPECT_NE(trace.find("array type mismatch\n"), std::string::npos);
    EXPECT_NE(trace.find("array size mismatch\n"), std::string::npos);

    auto formalI = NewVariableCell("FI", dtInteger, false, 0, 0, ckFormal, 0, 1, 0);
    auto temp = NewTemporary("RetValue", dtInteger, 0);
    EXPECT_EQ(BindFormal(*formalI, *temp), 0);
    EXPECT_EQ(formalI->Ref, temp.get());
    // Binding must not turn the temporary into another kind of cell.
    EXPECT_EQ(temp->Kind, ckCompiler);
}

TEST_F(CellsTest, FormalArraysReachTheActualThroughTheirOwnBounds)
{
    auto x = Array("X", dtInteger, 1, 3, ckFormal);
    auto y = Array("Y", dtInteger, 5, 7);
    ASSERT_EQ(BindFormal(*x, *y), 0);

    TCell *cell = x.get();
    // Index 2 of X(1:3) is the second element, which is index 6 in Y(5:7). The call rewrites both
    // the cell and the index to those of the actual.
    int32_t index = 2;
    EXPECT_EQ(ResolveIndex(cell, index, 4), 0);
    EXPECT_EQ(cell, y.get());
    EXPECT_EQ(index, 6);

    cell = x.get();
    // 4 lies past X's upper bound 3; it would map to 8, which is past the end of Y as well.
    index = 4;
    EXPECT_EQ(ResolveIndex(cell, index, 4), 1031);
    EXPECT_NE(TraceText().find("ERRORline   4: array bound violation\n"), std::string::npos);

    // Writes through the formal land in the actual array.
    EXPECT_EQ(setIntValue(*x, 3, 11), 0);
    EXPECT_EQ(y->Ints()[2], 11);
    auto v = NewTemporary("V", dtInteger, 0);
    v->Ints()[0] = 12;
    EXPECT_EQ(AssignValue(*x, 1, *v), 0);
    EXPECT_EQ(y->Ints()[0], 12);

    auto unbound = Array("U", dtInteger, 1, 3, ckFormal);
    // Index 1 is within the bounds, but with no actual bound there is no cell to reach, hence 1024
    // instead of a bounds error.
    cell = unbound.get();
    index = 1;
    EXPECT_EQ(ResolveIndex(cell, index, 0), 1024);
}

TEST_F(CellsTest, ClearCellClearsValuesMarksAndBindings)
{
    auto a = Array("A", dtCharacter, 1, 2, ckLocal, 5);
    ASSERT_EQ(setCharVarValue(*a, 1, "HELLO"), 0);
    a->SetMark = a->Assigned = a->Referenced = true;
    ClearCell(*a);
    EXPECT_STREQ(a->Text(0), "");
    EXPECT_FALSE(a->SetMark || a->Assigned || a->Referenced);

    auto f = Scalar("F", dtInteger);
    f->Kind = ckFormal;
    auto actual = Scalar("X", dtInteger);
    ASSERT_EQ(BindFormal(*f, *actual), 0);
    ClearCell(*f);
    // A binding that survived the clearing would let the formal still reach the actual of an
    // earlier call.
    EXPECT_EQ(f->Ref, nullptr);
    EXPECT_EQ(f->Owner(), nullptr);
}

TEST_F(CellsTest, HostCellsLiveInTheirListUntilFreed)
{
    TCell *h = NewHostCell("P", dtInteger, true, 1, 3, 0);
    EXPECT_EQ(h->Kind, ckHostParameter);
    ASSERT_EQ(Ctx().HostCells.size(), 1u);
    // The cell was created as "P"; finding it as "p" shows that names are compared without regard
    // to case.
    EXPECT_EQ(FindCell(Ctx().HostCells, "p"), h);
    FreeHostCells();
    EXPECT_TRUE(Ctx().HostCells.empty());
}

TEST_F(CellsTest, FreeingHostCellsUnbindsFormalParameters)
{
    // The formal has to belong to a program in the store here, because such a parameter lives on
    // after the host cells of a request are freed.
    ASSERT_EQ(CompileProgramText("/%\nINTEGER X\nINTEGER FUNCTION F(X)\n%/\nINTEGER FUNCTION F(X)\nINTEGER X\n"
                                 "F = X\nEND FUNCTION F\n",
                                 Handle),
              0);
    TCell *formal = Ctx().Store.Find(Handle)->FindApiFunction("F")->FindVariable("X");
    ASSERT_NE(formal, nullptr);
    TCell *host = NewHostCell("P", dtInteger, false, 0, 0, 0);
    ASSERT_EQ(BindFormal(*formal, *host), 0);
    FreeHostCells();
    // The host cell is gone by now, so a pointer left in Ref would dangle.
    EXPECT_EQ(formal->Ref, nullptr);
}

TEST_F(CellsTest, OversizedCellsGetNoStorage)
{
    // 2^30 elements of 8 bytes would need 8 GiB. The cell is still created, but without storage,
    // and a write to index 1 gives 1031 although that index is within the bounds.
    auto big = Array("BIG", dtDouble, 1, 1 << 30);
    EXPECT_FALSE(big->HasStorage());
    EXPECT_EQ(setDoubleValue(*big, 1, 1.0), 1031);
}

} // namespace
} // namespace interpreter::test
