// Shared helpers of the front-end tests: a fresh library context per test with recording sinks, and a
// compact text form of compiled code.
#pragma once

#include "Compiler.h"
#include "Context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace interpreter::test {

struct TSinks {
    static std::string &Trace() { static std::string s; return s; }
    static std::string &Errors() { static std::string s; return s; }
    static std::string &Listing() { static std::string s; return s; }
    static std::vector<std::string> &TraceCalls() { static std::vector<std::string> v; return v; }
    static void OnTrace(const char *t) { Trace() += t; TraceCalls().push_back(t); }
    static void OnErrors(const char *t) { Errors() += t; }
    static void OnListing(const char *t) { Listing() += t; }
};

class TFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetContext();
        TSinks::Trace().clear();
        TSinks::Errors().clear();
        TSinks::Listing().clear();
        TSinks::TraceCalls().clear();
        Ctx().Callbacks.TraceSink = TSinks::OnTrace;
        Ctx().Callbacks.ErrorSink = TSinks::OnErrors;
        Ctx().Callbacks.ListingSink = TSinks::OnListing;
    }
    void TearDown() override { ResetContext(); }

    // Compiles and hands the buffers to the sinks; the code, and the handle in `handle`.
    int Compile(const std::string &text)
    {
        ResetDiagnostics();
        const int rc = CompileProgramText(text, Handle);
        FlushTrace();
        FlushErrors();
        return rc;
    }
    std::string Errors() const { return TSinks::Errors(); }

    TFunction *Function(const std::string &name) const
    {
        TProgram *p = Ctx().Store.Find(Handle);
        if (!p)
            return nullptr;
        TFunction *found = nullptr;
        p->ForEachFunction([&](TFunction &f) {
            if (!found && f.Name == name)
                found = &f;
        });
        return found;
    }

    int32_t Handle = 0;
};

inline std::string OperatorText(int32_t op)
{
    switch (op) {
    case tkAssignment: return "=";
    case tkPlus: return "+";
    case tkMinus: return "-";
    case tkMult: return "*";
    case tkDiv: return "/";
    case tkPower: return "**";
    case tkEqual: return "==";
    case tkLessThan: return "<=";
    case tkLess: return "<";
    case tkBigger: return ">";
    case tkBiggerThan: return ">=";
    case tkNotEqual: return "/=";
    case tkAnd: return ".AND.";
    case tkOr: return ".OR.";
    case tkEquiv: return ".EQV.";
    case tkNotEquiv: return ".NEQV.";
    case tkNot: return ".NOT.";
    case tkFuncIndex: return "[]";
    case tkArrayOpen: return "(/)";
    default: return TokenName(op);
    }
}

// One command as a short word: constants by value, other cells by name, operators by symbol.
inline std::string CommandWord(const TCommand &c)
{
    switch (c.Kind) {
    case cmVariable: {
        const TCell &cell = *c.Cell;
        if (cell.Kind == ckConstant && cell.DataType == dtInteger)
            return std::to_string(cell.Ints()[0]);
        return cell.Name;
    }
    case cmOperator: return OperatorText(c.Op);
    case cmLabel: return std::string("L:") + c.LabelText;
    case cmCondJump: return std::string("CJ:") + (c.Target ? c.Target->LabelText : "?");
    case cmGoto: return std::string("GOTO:") + (c.Target ? c.Target->LabelText : "?");
    case cmCallFunction: return "CALL:" + c.Callee->Name;
    case cmReturn: return "RETURN";
    default: return "?";
    }
}

// The code of a function from `from` (or its first command) to its end, words joined by blanks.
inline std::string Code(const TFunction &f, const TCommand *from = nullptr)
{
    std::string out;
    for (const TCommand *c = from ? from : f.FirstCommand; c; c = c->Next) {
        if (!out.empty())
            out += ' ';
        out += CommandWord(*c);
    }
    return out;
}

} // namespace interpreter::test
