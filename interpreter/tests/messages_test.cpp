/*
 * Checks how trace lines, diagnostics and variable listings are filtered, formatted, buffered and
 * handed to the sinks. Messages collect in buffers of the test context and reach TSinks when a
 * buffer fills up or is flushed, so the helpers Trace and ErrorText flush before they return the
 * collected text. Switches, levels and counters live in the same context, and the tests set them
 * before they write.
 */
#include "CompilerTestSupport.h"

#include "Messages.h"

namespace interpreter::test {
namespace {

class MessagesTest : public TFrontEndTest {
protected:
    std::string Trace()
    {
        FlushTrace();
        return TSinks::Trace();
    }
    std::string ErrorText()
    {
        FlushErrors();
        return TSinks::Errors();
    }
};

TEST_F(MessagesTest, TraceIsFilteredBySwitchAndLevel)
{
    // Level 2 lets messages of level 1 and 2 through and drops the one of level 9. The line number
    // is padded to four places, and the prefix is written as it is given, which is why "ERROR"
    // runs straight into "line".
    Ctx().Messages.MessageLevel = 2;
    TraceMessage(1, "INFO: ", 12, "current position: %d\n", 12);
    TraceMessage(2, "ERROR", 3, "stack error\n");
    TraceMessage(9, "", 0, "Token=%s\n", "IDENTIFIER");
    EXPECT_EQ(Trace(), "INFO: line  12: current position: 12\nERRORline   3: stack error\n");

    TSinks::Trace().clear();
    Ctx().Messages.TraceOn = 0;
    TraceMessage(1, "INFO: ", 0, "program ends\n");
    // The last field of an error line is the line number less the third argument: 4 - 1 gives 3
    // here, and 12 - 2 gives 10 in the test of repeats.
    ReportDiagnostic(1002, 4, 1, "undeclared variable: '%s'", "X");
    EXPECT_EQ(Trace(), "");
    // Error lines do not depend on the trace switch.
    EXPECT_EQ(ErrorText(), "ERROR|4|1002|X|undeclared variable: 'X'|3\n");
}

TEST_F(MessagesTest, MissingSinkDropsItsChannel)
{
    Ctx().Callbacks.TraceSink = nullptr;
    TraceMessage(1, "INFO: ", 0, "program ends\n");
    // The buffer is looked at without a flush: with no sink the text must not even be collected.
    EXPECT_TRUE(Ctx().Messages.Trace.empty());
    Ctx().Callbacks.ErrorSink = nullptr;
    ErrorLine("ERROR", "|1|2|||0\n");
    FlushErrors();
    EXPECT_TRUE(Ctx().Messages.Errors.empty());
}

TEST_F(MessagesTest, TraceMessagesAreCutTo1024Characters)
{
    const std::string longText(3000, 'x');
    TraceMessage(1, "", 0, "%s", longText.c_str());
    EXPECT_EQ(Trace().size(), 1024u);
}

TEST_F(MessagesTest, FullBuffersAreHandedOverInPiecesBelowTheLimit)
{
    // With its line end each message has 1000 characters, so a piece whose size is no multiple of
    // 1000 has cut a message in two. The total of 25000 shows that nothing was lost or sent twice.
    const std::string line(999, 'y');
    for (int i = 0; i < 25; ++i)
        TraceMessage(1, "", 0, "%s\n", line.c_str());
    FlushTrace();
    ASSERT_GE(TSinks::TraceCalls().size(), 3u);
    size_t total = 0;
    for (const std::string &call : TSinks::TraceCalls()) {
        EXPECT_LE(call.size(), MessageBufferSize);
        EXPECT_EQ(call.size() % 1000, 0u) << "a message was split between two calls";
        total += call.size();
    }
    EXPECT_EQ(total, 25u * 1000u);
}

TEST_F(MessagesTest, RepeatedDiagnosticIsWrittenAndCountedOnce)
{
    for (int i = 0; i < 3; ++i)
        ReportDiagnostic(1002, 12, 2, "undeclared variable: '%s'", "X");
    EXPECT_EQ(ErrorText(), "ERROR|12|1002|X|undeclared variable: 'X'|10\n");
    EXPECT_EQ(Ctx().Messages.ErrorCount, 1);
    EXPECT_EQ(Ctx().Messages.FirstErrorCode, 1002);

    // The same message on another line is a new diagnostic.
    ReportDiagnostic(1002, 13, 2, "undeclared variable: '%s'", "X");
    EXPECT_EQ(Ctx().Messages.ErrorCount, 2);
}

TEST_F(MessagesTest, RepeatsCountAgainAfterFifty)
{
    // At least 52 reports are needed to see the effect: the first counts, the next fifty do not,
    // and the 52nd counts again.
    for (int i = 0; i < 60; ++i)
        ReportDiagnostic(1012, 5, 0, "syntax error in term");
    // The first report counts; of the 59 repeats the first fifty do not.
    EXPECT_EQ(Ctx().Messages.ErrorCount, 1 + 9);
}

TEST_F(MessagesTest, ArgumentTextJoinsTheMessageArguments)
{
    // The arguments are joined with commas into the fourth field, which stays empty when there are
    // none. No severity is passed in: it follows from the code, and 1502 gives a warning.
    ReportDiagnostic(1026, 3, 1, "range from=%d > to %d ", 3, 1);
    ReportDiagnostic(1013, 3, 1, "array has different length: %d %d", 3, 4);
    ReportDiagnostic(1502, 4, 1, "unused variable: %s", "Q");
    ReportDiagnostic(1046, 5, 1, "only one mainblock allowed.");
    EXPECT_EQ(ErrorText(), "ERROR|3|1026|3,1|range from=3 > to 1 |2\n"
                           "ERROR|3|1013|3,4|array has different length: 3 4|2\n"
                           "WARNING|4|1502|Q|unused variable: Q|3\n"
                           "ERROR|5|1046||only one mainblock allowed.|4\n");
    EXPECT_EQ(Ctx().Messages.ErrorCount, 3); // warnings do not count
    EXPECT_EQ(Ctx().Messages.FirstErrorCode, 1026);
}

TEST_F(MessagesTest, SecondErrorLimitReportIsDropped)
{
    // The two reports name different lines, which for code 1002 makes a new diagnostic; code 1045
    // is written once whatever the line.
    ReportDiagnostic(1045, 5, 0, "Maximal errorcount reached: %d", 100);
    ReportDiagnostic(1045, 9, 0, "Maximal errorcount reached: %d", 100);
    EXPECT_EQ(ErrorText(), "ERROR|5|1045|100|Maximal errorcount reached: 100|5\n");
}

TEST_F(MessagesTest, DumpAndListingShareOneLayout)
{
    auto i = NewVariableCell("I", dtInteger, false, 0, 0, ckLocal, 0, 1, 0);
    i->Ints()[0] = 5;
    auto r = NewVariableCell("R", dtReal, false, 0, 0, ckLocal, 0, 1, 0);
    r->Reals()[0] = 1.5f;
    auto l = NewVariableCell("L", dtLogical, true, 1, 2, ckLocal, 0, 1, 0);
    // The storage counts from 0 whatever the declared bounds: with bounds 1 to 2, element 1 is
    // listed as value[2].
    l->Ints()[1] = 1;
    auto s = NewVariableCell("S", dtCharacter, true, 0, 1, ckLocal, 4, 1, 0);
    std::strcpy(s->Text(0), "AB");
    auto d = NewVariableCell("D", dtDouble, false, 0, 0, ckLocal, 0, 1, 0);
    d->Doubles()[0] = 2.0;
    auto f = NewVariableCell("F", dtInteger, false, 0, 0, ckFormal, 0, 1, 0);
    // F has no value of its own and is listed with the 5 of I, so the dump makes sense only after
    // the binding has succeeded.
    ASSERT_EQ(BindFormal(*f, *i), 0);

    Ctx().Messages.MessageLevel = 3;
    for (TCell *c : {i.get(), r.get(), l.get(), s.get(), d.get(), f.get()})
        DumpVariable(*c, 3);
    const std::string expected = "variable='I'\ttyp=INTEGER   value=5\n"
                                 "variable='R'\ttyp=REAL      value=1.500000\n"
                                 "variable='L'\ttyp=LOGICAL  len=2 index_from=1 index_to=2\n"
                                 "    value[1]=.FALSE.\n    value[2]=.TRUE.\n"
                                 "variable='S'\ttyp=CHARACTER char_anz=4len=2 index_from=0 index_to=1\n"
                                 "    value[0]='AB'\n    value[1]=''\n"
                                 "variable='D'\ttyp=DOUBLE    value=2.000000\n"
                                 "variable='F'\ttyp=INTEGER   value=5\n";
    EXPECT_EQ(Trace(), expected);

    // The listing writes only watched cells, whatever the trace settings.
    Ctx().Messages.TraceOn = 0;
    i->Watch = true;
    ListVariable(*i);
    ListVariable(*r);
    FlushListing();
    EXPECT_EQ(TSinks::Listing(), "variable='I'\ttyp=INTEGER   value=5\n");
}

} // namespace
} // namespace interpreter::test
