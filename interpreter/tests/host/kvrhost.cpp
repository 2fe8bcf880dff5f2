// A host of libKVRInterpreter.so: loads the library with dlopen, registers callbacks over a small
// in-memory catalogue, and compiles, runs, describes, debugs and evaluates programs through the seven
// exported functions only, as a catalogue program would.
#include "KVRInterpreter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// ---- the library -------------------------------------------------------------------------------------

struct TLibrary {
    // Stays null when the library cannot be loaded; Host::SetUp tests this field before it goes
    // through any of the pointers below.
    void *Handle = nullptr;
    // Each pointer takes its type from the header's declaration. The operand of decltype is not
    // evaluated, so naming the function here makes no link-time reference to the library, while a
    // changed signature in the header still changes the type of the call.
    decltype(&fnKVRInterpreterInit) Init = nullptr;
    decltype(&fnKVRInterpreter) Interpreter = nullptr;
    decltype(&fnKVREvaluator) Evaluator = nullptr;
    decltype(&fnKVRBreakpoint) Breakpoint = nullptr;
    decltype(&fnKVRWatch) Watch = nullptr;
    decltype(&fnKVRXFreeParams) FreeParams = nullptr;
    decltype(&fnKVRXFreeTermParams) FreeTermParams = nullptr;
};

// The library is loaded on the first call and the same record is handed out afterwards. It is not
// closed again, so the function pointers stay valid until the process ends, also for the
// destructors of TRequest and TTerm, which call through them.
TLibrary &Lib()
{
    static TLibrary lib = [] {
        TLibrary l;
        // One build of this test drives both builds of the library: the portable one is named in the environment.
        const char *path = std::getenv("KVR_HOST_LIBRARY");
        // A variable that is set but empty counts as not set, so the path built into the test is
        // used. RTLD_NOW makes an unresolved function symbol fail here rather than at its first
        // call, and RTLD_LOCAL keeps the library's symbols out of the global lookup scope.
        l.Handle = dlopen(path && *path ? path : KVR_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!l.Handle)
            return l;
        // The parameter binds to a member of the record, so decltype(fn) is a reference to a
        // pointer; the decay strips the reference and leaves the pointer type the cast needs. A
        // name that dlsym does not find leaves a null pointer without any message here;
        // ExportsAllSevenFunctions looks the names up again and reports the one that fails.
        auto get = [&](auto &fn, const char *name) { fn = reinterpret_cast<std::decay_t<decltype(fn)>>(dlsym(l.Handle, name)); };
        get(l.Init, "fnKVRInterpreterInit");
        get(l.Interpreter, "fnKVRInterpreter");
        get(l.Evaluator, "fnKVREvaluator");
        get(l.Breakpoint, "fnKVRBreakpoint");
        get(l.Watch, "fnKVRWatch");
        get(l.FreeParams, "fnKVRXFreeParams");
        get(l.FreeTermParams, "fnKVRXFreeTermParams");
        return l;
    }();
    return lib;
}

// ---- the host's catalogue and callbacks -------------------------------------------------------------

// Records by key and record number; each record a list of ";"-terminated fields.
std::map<std::pair<std::string, int>, std::vector<std::string>> Catalogue = {
    {{"010100", 1}, {"Heizkoerper Typ 22", "600", "1.35"}},
    {{"010100", 2}, {"Heizkoerper Typ 33", "900", "2.10"}},
    {{"020100", 1}, {"Ventil", "15", "0.5"}},
};

// The sinks append to these texts, so one test may collect the output of several requests. SetUp
// empties the first four; LastKeys and LastLocate keep their value until the next callback that
// sets them.
std::string TraceText, ErrorText, ListingText, Written, LastKeys, LastLocate;
int LastTraceSink = 0; // which trace sink (1 or 2) got the last text

// The result points into Catalogue and is null for an unknown key or number. No test changes the
// catalogue, so the pointer holds for as long as a callback needs it. The key becomes a
// std::string for the lookup and therefore must not be null.
const std::vector<std::string> *Record(const char *key, int number)
{
    auto it = Catalogue.find({key, number});
    return it == Catalogue.end() ? nullptr : &it->second;
}

// Flattens the ten key and number pairs of a callback into one text that a test can compare. The
// call VDIIWERT('010100', 1, 2) gives "010100:1 :-1 :-1 ...", which shows that pairs the program
// leaves out arrive as an empty key with the number -1.
std::string Keys(KVR_PAIRS_DECL)
{
    const char *k[] = {key1, key2, key3, key4, key5, key6, key7, key8, key9, key10};
    const int n[] = {num1, num2, num3, num4, num5, num6, num7, num8, num9, num10};
    std::string s;
    for (int i = 0; i < 10; ++i)
        s += std::string(k[i]) + ":" + std::to_string(n[i]) + " ";
    return s;
}

bool VdiDatei(const char *a, const char *b, const char *c, int *err)
{
    return std::string(a) == "VDI3805" && std::string(b) == "HEIZKOERPER" && std::string(c) == "V1";
}
// The field number z counts from 1. A missing record or a field outside the record is reported
// through err, and the 0 returned with it is no value. On success err is left as it came.
int VdiIWert(KVR_PAIRS_DECL, int z, int *err)
{
    // Noted before the lookup, so the keys of a failing call can be seen as well. This is the only
    // callback that sets LastKeys.
    LastKeys = Keys(key1, num1, key2, num2, key3, num3, key4, num4, key5, num5, key6, num6, key7, num7, key8, num8, key9, num9, key10, num10);
    const auto *r = Record(key1, num1);
    // The test for z below 1 has to come before the index is formed: z - 1 is converted to size_t,
    // and a negative number would become a huge index.
    if (!r || z < 1 || z > int(r->size())) {
        *err = 3001;
        return 0;
    }
    // atoi reads the leading digits and stops at the first other character, so the field "600"
    // gives 600, "1.35" gives 1 and a field that begins with letters gives 0 without an error.
    return std::atoi((*r)[size_t(z - 1)].c_str());
}
// Works as VdiIWert does but reads the field as a floating-point number and reports a code of its
// own, so a test can tell from the code which callback failed.
double VdiRWert(KVR_PAIRS_DECL, int z, int *err)
{
    const auto *r = Record(key1, num1);
    if (!r || z < 1 || z > int(r->size())) {
        *err = 3002;
        return 0;
    }
    return std::atof((*r)[size_t(z - 1)].c_str());
}
// Keeps the text alive after VdiCWert has returned, since the library gets a bare pointer. The
// next successful lookup overwrites it.
std::string CWertBuffer;
const char *VdiCWert(KVR_PAIRS_DECL, int z, int *length, int *err)
{
    // Tested before the record lookup, so the case works with any key. The text has seven
    // characters and the length says three; CWertTextLongerThanTheReportedLengthGivesAnEmptyText
    // checks what the program then gets.
    if (z == 99) { // a host that reports a shorter length than the text it returns
        *length = 3;
        return "ABCDEFG";
    }
    const auto *r = Record(key1, num1);
    if (!r || z < 1 || z > int(r->size())) {
        *err = 3003;
        return nullptr;
    }
    // The length is the byte count without the terminating zero. Field 1 of record 2 of '010100'
    // is "Heizkoerper Typ 33" and gives 18, a number that HostFunctionsReachTheCatalogue finds
    // again in the program's variable L.
    CWertBuffer = (*r)[size_t(z - 1)];
    *length = int(CWertBuffer.size());
    return CWertBuffer.c_str();
}
// Counts the records under the key and does not look at their numbers, so an unknown key gives 0
// without an error. For '010100' the result is 2.
int VdiIndex(const char *key, int *)
{
    int n = 0;
    for (auto &[k, v] : Catalogue)
        n += k.first == key;
    return n;
}
bool VdiAktuell(const char *key, int z, int *) { return Record(key, z) != nullptr; }
// The record after num1; the last number has none, as a number beyond it cannot be held.
int VdiFolge(KVR_PAIRS_DECL, int *)
{
    // The limit is tested first because num1 + 1 on the largest int would overflow, which is
    // undefined for signed numbers. Only the number directly after num1 is tried, so a gap in the
    // numbering ends the sequence; 0 stands for no further record.
    return num1 < std::numeric_limits<int>::max() && Record(key1, num1 + 1) ? num1 + 1 : 0;
}
// The condition num1 > 1 keeps record 0 from being looked up, and it also covers the -1 of a pair
// that was left out. The 0 returned stands for no earlier record.
int VdiVorher(KVR_PAIRS_DECL, int *) { return num1 > 1 && Record(key1, num1 - 1) ? num1 - 1 : 0; }
// The key looked for comes in the text t; the ten pairs are not used. Numbering is taken to begin
// at 1, so a key without a record 1 counts as having no first record.
int VdiErster(KVR_PAIRS_DECL, const char *t, int *) { return Record(t, 1) ? 1 : 0; }
// Returns the highest record number under the key t, or 0 when there is none. It differs from
// VdiIndex, which gives the number of records, as soon as the numbering has a gap.
int VdiLetzter(KVR_PAIRS_DECL, const char *t, int *)
{
    int last = 0;
    for (auto &[k, v] : Catalogue)
        if (k.first == t)
            last = std::max(last, k.second);
    return last;
}
// Finds nothing whatever it is asked. It still has to be registered, because fnKVRInterpreterInit
// turns down a set in which a callback is null.
int VdiFind(KVR_PAIRS_DECL, int, const char *, int *) { return 0; }
// What a test makes the host do from inside the KVRWRITELN callback, while the library runs a program.
std::function<void()> InsideWriteln;
// The result 1 becomes the value of KVRWRITELN inside the program, and several tests compute with
// it: L * 100 + KVRWRITELN(T) with L = 3 must give 301.
int KVRWriteln(const char *text)
{
    Written += std::string(text) + "\n";
    // Calling an empty std::function would throw, and outside the one test that sets the hook it
    // is empty. The text is stored before the hook runs, so a nested call cannot hide the line
    // that triggered it.
    if (InsideWriteln)
        InsideWriteln();
    return 1;
}
// Holds the joined record after KVRGetRecord has returned its pointer, until the next record that
// is found.
std::string RecordBuffer;
const char *KVRGetRecord(KVR_PAIRS_DECL, int *err)
{
    const auto *r = Record(key1, num1);
    if (!r) {
        *err = 3004;
        return nullptr;
    }
    // The buffer is emptied first because the loop appends. Each field gets its own terminator,
    // the last one too, so record 1 of '020100' becomes "Ventil;15;0.5;".
    RecordBuffer.clear();
    for (auto &f : *r)
        RecordBuffer += f + ";";
    return RecordBuffer.c_str();
}
int KVRLocate(const char *c, int z, const char *a, int *)
{
    // Stores the arguments in the order in which the callback receives them, which is not the
    // program's order: KVRLOCATE('first', 5, 'last') leaves "last|5|first".
    LastLocate = std::string(c) + "|" + std::to_string(z) + "|" + a;
    return 1;
}
// Two sinks collect into the same TraceText and differ in the mark they leave. A test registers
// the second one in a call that must be refused and then reads from LastTraceSink which set is
// still in force.
void TraceSink(const char *t)
{
    TraceText += t;
    LastTraceSink = 1;
}
void TraceSink2(const char *t)
{
    TraceText += t;
    LastTraceSink = 2;
}
void ListingSink(const char *t) { ListingText += t; }
void ErrorSink(const char *t) { ErrorText += t; }

// Only the trace sink varies between registrations. The result is the library's own code: 0 when
// the set is taken over, 2022 when the call comes from inside a callback of a running program.
int RegisterCallbacks(TfnTraceSink trace)
{
    return Lib().Init(VdiDatei, VdiIWert, VdiRWert, VdiCWert, VdiIndex, VdiAktuell, VdiFolge, VdiVorher, VdiErster,
                      VdiLetzter, VdiFind, KVRWriteln, KVRGetRecord, KVRLocate, trace, ListingSink, ErrorSink);
}

// ---- host-side parameter records ---------------------------------------------------------------------

struct TParam {
    // Name and Type own the texts that a _TParamRec merely points to. A scalar has one cell and an
    // array one cell per element, in index order.
    std::string Name, Type;
    std::vector<_TValueCell> Cells;
};

// The braces zero the whole cell before the tag and the matching member of value are set. The tag
// vt says which member may be read, so both must be set together.
_TValueCell IntCell(int v)
{
    _TValueCell c{};
    c.vt = KVR_VT_I4;
    c.value.lVal = v;
    return c;
}
_TValueCell DoubleCell(double v)
{
    _TValueCell c{};
    c.vt = KVR_VT_R8;
    c.value.dblVal = v;
    return c;
}
_TValueCell TextCell(const char *v)
{
    _TValueCell c{};
    c.vt = KVR_VT_STRING;
    // The cell borrows the pointer and does not copy the text, so the text must outlive the
    // request; the callers here pass string literals. The cast is needed because the member is not
    // const.
    c.value.strVal = const_cast<char *>(v);
    return c;
}

// One request with its parameter records kept alive.
struct TRequest {
    // Run points into the members that stand beside it. A copied TRequest would carry pointers
    // into the original, and both destructors would hand the same results to FreeParams, so a
    // request must be built in place and not copied.
    _TInterpreterRun Run{};
    std::vector<TParam> Params;
    std::vector<_TParamRec> Records;
    std::string Function, Text;

    // A handle of 0 has the library compile the text, a positive handle names a program compiled
    // before, whose text may then be empty, and -1 frees the stored programs before the text is
    // compiled.
    TRequest(const std::string &text, const std::string &function, int mode, int handle = 0,
             std::vector<TParam> params = {})
        : Params(std::move(params)), Function(function), Text(text)
    {
        // The records point into Params, which is complete by now and does not change size any
        // more; growing it later would leave these pointers dangling.
        for (auto &p : Params)
            Records.push_back({p.Name.data(), p.Type.data(), p.Cells.data(), int32_t(p.Cells.size())});
        Run.functionName = Function.c_str();
        Run.programText = Text.c_str();
        // Set only after the loop, because push_back may move the records to new memory. Without
        // parameters the pointer is null rather than whatever data() gives for an empty vector.
        Run.inParams = Records.empty() ? nullptr : Records.data();
        Run.paramCount = int32_t(Records.size());
        Run.traceOn = 1;
        Run.runMode = mode;
        // At level 2 a run to the end uses the library's decoded form. Tests that compare both
        // ways of execution set 3 before calling Go, which forces the walk command by command.
        Run.messageLevel = 2;
        Run.programHandle = handle;
    }
    // Gives back the memory the library attached to the record. It also runs for a request that
    // failed, was refused or was already freed by the test, so FreeParams has to accept a record
    // with null pointers.
    ~TRequest() { Lib().FreeParams(&Run); }
    int Go() { return Lib().Interpreter(&Run); }
    // Continues with the record as the last call left it. After the first Go the record holds the
    // program's handle, so this call addresses the same program instead of compiling the text
    // again; the debug tests step through a run this way.
    int Go(int mode)
    {
        Run.runMode = mode;
        return Lib().Interpreter(&Run);
    }

    // Returns null if the library handed no parameters back or none has this name. The names are
    // those of the prototype in the block header, compared with regard to case. The record belongs
    // to the library and is gone after FreeParams.
    const _TParamRec *Out(const char *name) const
    {
        // The pointer is tested along with the count because paramCount serves both directions:
        // before a run it holds the number of parameters handed in.
        for (int i = 0; Run.outParams && i < Run.paramCount; ++i)
            if (std::string(Run.outParams[i].name) == name)
                return &Run.outParams[i];
        return nullptr;
    }
    // To be used only after a run that returned 0. A description, a refused request and a freed
    // record leave cells null, and this access does not check for it.
    const _TValueCell &Result() const { return Run.resultParam.cells[0]; }
};

// A main block with one api function F: header declarations, the prototype, then the body lines.
std::string MainProgram(const std::string &type, const std::string &params, const std::string &declarations,
                        const std::string &body, const std::string &extra = "")
{
    // Copies the declarations line by line into the block header and adds the newline a last line
    // may lack. The definition takes the text unchanged, so declarations and body must themselves
    // end with a newline, or the next statement would be glued to them.
    std::string header;
    for (size_t start = 0; start < declarations.size();) {
        size_t end = declarations.find('\n', start);
        // On a last line without a newline, end is npos and the length becomes huge; substr cuts
        // it to what is left of the text.
        header += declarations.substr(start, end - start) + "\n";
        start = end == std::string::npos ? declarations.size() : end + 1;
    }
    // The line numbers the tests expect follow from this layout. With n lines of declarations and
    // no extra function, the header takes n + 3 lines, the FUNCTION line is n + 4, and the first
    // body line is 2n + 5. Text in extra begins at line n + 4 and pushes the rest down.
    return "/%\n" + header + type + " FUNCTION F(" + params + ")\n%/\n" + extra + type + " FUNCTION F(" + params +
           ")\n" + declarations + body + "END FUNCTION F\n";
}

class Host : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the body of the test, so no test calls
        // through a null pointer. The loader's own message is printed with it.
        ASSERT_NE(Lib().Handle, nullptr) << dlerror();
        // Registered anew before each test, so a test does not depend on which callbacks an
        // earlier one left in force.
        ASSERT_EQ(RegisterCallbacks(TraceSink), 0);
        TraceText.clear();
        ErrorText.clear();
        ListingText.clear();
        Written.clear();
    }
};

// ---- the interface ---------------------------------------------------------------------------------

TEST_F(Host, ExportsAllSevenFunctions)
{
    // Looks the names up directly instead of testing the pointers in Lib(), so the failure message
    // can print the missing name.
    for (const char *name : {"fnKVRInterpreterInit", "fnKVRInterpreter", "fnKVREvaluator", "fnKVRBreakpoint", "fnKVRWatch",
                             "fnKVRXFreeParams", "fnKVRXFreeTermParams"})
        EXPECT_NE(dlsym(Lib().Handle, name), nullptr) << name;
    // nothing of the library's inside leaks out as a C++ symbol
    EXPECT_EQ(dlsym(Lib().Handle, "_ZN11interpreter3CtxEv"), nullptr);
}

TEST_F(Host, InitWithOneNullCallbackKeepsTheEarlierOnes)
{
    // The fourteenth callback, where KVRLocate belongs, is null, and the set names TraceSink2. If
    // any part of the refused set were taken over, the run below would mark sink 2.
    EXPECT_EQ(Lib().Init(VdiDatei, VdiIWert, VdiRWert, VdiCWert, VdiIndex, VdiAktuell, VdiFolge, VdiVorher, VdiErster,
                         VdiLetzter, VdiFind, KVRWriteln, KVRGetRecord, nullptr, TraceSink2, ListingSink, ErrorSink),
              1);
    TRequest r(MainProgram("INTEGER", "", "", "F = KVRWRITELN('hello')\n"), "F", KVR_MODE_RUN);
    ASSERT_EQ(r.Go(), 0);
    EXPECT_EQ(Written, "hello\n");
    EXPECT_EQ(LastTraceSink, 1) << "the trace still goes to the sink registered before";
}

TEST_F(Host, InvalidModeOrTraceSwitchGives2BeforeCompiling)
{
    // The text would fail to compile. Code 2, a handle of 0 and an empty ErrorText together show
    // that the mode was checked before the compiler saw it.
    TRequest a("not even a program", "F", 7);
    EXPECT_EQ(a.Go(), 2);
    EXPECT_EQ(a.Run.programHandle, 0);
    TRequest b("not even a program", "F", KVR_MODE_RUN);
    b.Run.traceOn = 2;
    EXPECT_EQ(b.Go(), 2);
    EXPECT_EQ(ErrorText, "");
}

TEST_F(Host, HandleZeroCompilesAndHandleMinusOneFreesAll)
{
    const std::string text = MainProgram("INTEGER", "", "", "F = 1\n");
    TRequest first(text, "F", KVR_MODE_COMPILE);
    ASSERT_EQ(first.Go(), 0);
    ASSERT_GT(first.Run.programHandle, 0);
    TRequest second(text, "F", KVR_MODE_COMPILE);
    ASSERT_EQ(second.Go(), 0);
    EXPECT_EQ(second.Run.programHandle, first.Run.programHandle + 1);

    TRequest byHandle("", "F", KVR_MODE_RUN, first.Run.programHandle);
    ASSERT_EQ(byHandle.Go(), 0);
    EXPECT_EQ(byHandle.Result().value.lVal, 1);

    // Frees both programs and compiles the text in the same request. The new handle is one above
    // the last, so the count does not start again and an old handle cannot reach a newer program
    // by accident.
    TRequest freeAll(text, "F", KVR_MODE_RUN, -1);
    ASSERT_EQ(freeAll.Go(), 0);
    EXPECT_EQ(freeAll.Run.programHandle, second.Run.programHandle + 1);
    for (int old : {first.Run.programHandle, second.Run.programHandle}) {
        TRequest gone("", "F", KVR_MODE_RUN, old);
        EXPECT_EQ(gone.Go(), 2018) << old;
    }
}

TEST_F(Host, FailedCompilationLeavesHandleZeroAndTheErrorLine)
{
    TRequest r("/%\nINTEGER FUNCTION F()\n%/\nINTEGER FUNCTION F()\nF = Y\nEND FUNCTION F\n", "F", KVR_MODE_RUN);
    EXPECT_EQ(r.Go(), 1002);
    EXPECT_EQ(r.Run.programHandle, 0);
    EXPECT_EQ(r.Run.errorLine, 5);
    EXPECT_NE(ErrorText.find("ERROR|5|1002|Y|"), std::string::npos) << ErrorText;
}

TEST_F(Host, LocalFunctionsAndUnknownNamesAreNotCallable)
{
    const std::string text = MainProgram("INTEGER", "", "", "F = G()\n",
                                         "INTEGER FUNCTION G()\nG = 2\nEND FUNCTION G\n");
    TRequest local(text, "G", KVR_MODE_RUN);
    EXPECT_EQ(local.Go(), 1);
    EXPECT_NE(TraceText.find("unknown function: 'G'"), std::string::npos) << TraceText;
    // The lower-case name reaches F, so the function name of a request is compared without regard
    // to case. G is compiled as well, but it is missing from the block header and cannot be called
    // from the host.
    TRequest api(text, "f", KVR_MODE_RUN);
    ASSERT_EQ(api.Go(), 0);
    EXPECT_EQ(api.Result().value.lVal, 2);
}

// ---- values crossing the boundary --------------------------------------------------------------------

TEST_F(Host, RunHandsBackParametersAndResult)
{
    const std::string text = MainProgram("DOUBLE PRECISION", "N, X, S, A",
                                         "INTEGER N\nDOUBLE PRECISION X\nCHARACTER(20) S\nINTEGER A(3)\n",
                                         "N = N + 1\nX = X * 2\nS = 'out'\nA(2) = A(1) + A(3)\nF = X + N\n");
    // With these inputs N becomes 42, X becomes 2.5, A(2) becomes 1 + 5 = 6, and F is 2.5 + 42 =
    // 44.5. The four shapes cover an integer, a double, a text and an array in one run.
    TRequest r(text, "F", KVR_MODE_RUN, 0,
               {{"N", "INTEGER", {IntCell(41)}},
                {"X", "DOUBLE PRECISION", {DoubleCell(1.25)}},
                {"S", "CHARACTER", {TextCell("in")}},
                {"A", "INTEGER", {IntCell(1), IntCell(0), IntCell(5)}}});
    ASSERT_EQ(r.Go(), 0) << TraceText;
    EXPECT_EQ(r.Run.stopLine, 0);
    ASSERT_EQ(r.Run.paramCount, 4);
    EXPECT_EQ(r.Out("N")->cells[0].vt, KVR_VT_I4);
    EXPECT_EQ(r.Out("N")->cells[0].value.lVal, 42);
    EXPECT_EQ(std::string(r.Out("X")->typeName), "DOUBLE PRECISION");
    EXPECT_DOUBLE_EQ(r.Out("X")->cells[0].value.dblVal, 2.5);
    EXPECT_EQ(r.Out("S")->cells[0].vt, KVR_VT_STRING);
    EXPECT_STREQ(r.Out("S")->cells[0].value.strVal, "out");
    // the library's texts carry their byte length in front
    uint32_t length = 0;
    // The four bytes before the text are copied with memcpy, as the pointer need not be aligned
    // for an uint32_t. This holds only for texts the library hands out; a literal passed in by the
    // host has no such prefix.
    std::memcpy(&length, r.Out("S")->cells[0].value.strVal - 4, 4);
    EXPECT_EQ(length, 3u);
    ASSERT_EQ(r.Out("A")->count, 3);
    EXPECT_EQ(r.Out("A")->cells[1].value.lVal, 6);
    EXPECT_EQ(std::string(r.Run.resultParam.name), "F");
    EXPECT_EQ(std::string(r.Run.resultParam.typeName), "DOUBLE PRECISION");
    EXPECT_DOUBLE_EQ(r.Result().value.dblVal, 44.5);

    // Frees early to check that the record is emptied. The destructor of the request frees a
    // second time, on null pointers and a count of 0.
    EXPECT_EQ(Lib().FreeParams(&r.Run), 0);
    EXPECT_EQ(r.Run.outParams, nullptr);
    EXPECT_EQ(r.Run.resultParam.cells, nullptr);
    EXPECT_EQ(r.Run.paramCount, 0);
}

TEST_F(Host, ParametersUnderOtherNamesAreMatchedByPositionAndHandedBackUnderThePrototypeNames)
{
    // the prototype calls them P and Q, the definition A and B
    const std::string text = "/%\nINTEGER P, Q\nINTEGER FUNCTION F(P, Q)\n%/\n"
                             "INTEGER FUNCTION F(A, B)\nINTEGER A, B\nB = A * 10\nF = A\nEND FUNCTION F\n";
    // The host's names occur nowhere in the program, so only the position can match them. 7 goes
    // to A, B becomes 70, and the caller finds that value under Q.
    TRequest r(text, "F", KVR_MODE_RUN, 0, {{"first", "INTEGER", {IntCell(7)}}, {"second", "INTEGER", {IntCell(0)}}});
    ASSERT_EQ(r.Go(), 0) << TraceText;
    ASSERT_NE(r.Out("Q"), nullptr);
    EXPECT_EQ(r.Out("Q")->cells[0].value.lVal, 70);
    EXPECT_EQ(r.Out("P")->cells[0].value.lVal, 7);
}

TEST_F(Host, AnEntryFunctionTakesMoreThanFiftyParameters)
{
    std::string names, declarations;
    std::vector<TParam> params;
    for (int k = 1; k <= 60; ++k) {
        // Only the first name goes without a comma, so the list reads "P1, P2, ..., P60". The sum
        // P1 + P59 gives 60, and P60 goes from 60 to 61, so parameters on both sides of fifty are
        // read or written.
        names += (k > 1 ? ", P" : "P") + std::to_string(k);
        declarations += "INTEGER P" + std::to_string(k) + "\n";
        params.push_back({"P" + std::to_string(k), "INTEGER", {IntCell(k)}});
    }
    TRequest r(MainProgram("INTEGER", names, declarations, "P60 = P60 + 1\nF = P1 + P59\n"), "F", KVR_MODE_RUN, 0,
               params);
    ASSERT_EQ(r.Go(), 0) << TraceText << ErrorText;
    EXPECT_EQ(r.Result().value.lVal, 60);
    ASSERT_NE(r.Out("P60"), nullptr);
    EXPECT_EQ(r.Out("P60")->cells[0].value.lVal, 61);
}

TEST_F(Host, DescribeHandsBackEveryFormalWithoutRunning)
{
    const std::string text = MainProgram("CHARACTER(8)", "N, S", "INTEGER N\nCHARACTER(5) S\n", "N = 99\nF = 'x'\n");
    // Only N is handed in, yet two parameters come back: the count is replaced by that of the
    // formals. N still holds 3 although the body would set it to 99, which proves that nothing
    // ran. S has no value and comes back with a null text.
    TRequest r(text, "F", KVR_MODE_DESCRIBE, 0, {{"N", "INTEGER", {IntCell(3)}}});
    ASSERT_EQ(r.Go(), 0);
    ASSERT_EQ(r.Run.paramCount, 2);
    EXPECT_EQ(r.Out("N")->cells[0].value.lVal, 3);
    EXPECT_EQ(std::string(r.Out("S")->typeName), "CHARACTER");
    EXPECT_EQ(r.Out("S")->cells[0].value.strVal, nullptr);
    EXPECT_EQ(std::string(r.Run.resultParam.typeName), "CHARACTER");
    EXPECT_EQ(r.Run.resultParam.cells, nullptr);
}

TEST_F(Host, EmptyCharacterResultIsTag256WithNullPointer)
{
    TRequest r(MainProgram("CHARACTER(4)", "", "", "F = ''\n"), "F", KVR_MODE_RUN);
    ASSERT_EQ(r.Go(), 0);
    EXPECT_EQ(r.Result().vt, KVR_VT_STRING);
    // An empty text comes back as a null pointer and not as a pointer to an empty string, so a
    // host has to test strVal before it reads it; CellText does so for that reason.
    EXPECT_EQ(r.Result().value.strVal, nullptr);
}

TEST_F(Host, WrongParameterTypeGives2013AndFreeParamsOnUnfilledRecord)
{
    TRequest r(MainProgram("INTEGER", "N", "INTEGER N\n", "F = N\n"), "F", KVR_MODE_RUN, 0,
               {{"N", "DOUBLE PRECISION", {DoubleCell(1)}}});
    EXPECT_EQ(r.Go(), 2013);
    EXPECT_NE(TraceText.find("call parameter has wrong datatype: 'N'"), std::string::npos) << TraceText;
    // The count says five but there are no records. FreeParams must go by the pointers here;
    // trusting the count would make it read through a null pointer.
    _TInterpreterRun blank{};
    blank.paramCount = 5;
    EXPECT_EQ(Lib().FreeParams(&blank), 0);
    EXPECT_EQ(blank.paramCount, 0);
}

TEST_F(Host, RealParametersArriveThroughTheDoubleConversion)
{
    // The type name has to be that of the formal, but the cell may carry another numeric tag: an
    // integer 3 is accepted for a REAL. The result comes back as a four-byte REAL with the value
    // 6.
    TRequest r(MainProgram("REAL", "X", "REAL X\n", "F = X * 2\n"), "F", KVR_MODE_RUN, 0,
               {{"X", "REAL", {IntCell(3)}}});
    ASSERT_EQ(r.Go(), 0) << TraceText;
    EXPECT_EQ(r.Result().vt, KVR_VT_R4);
    EXPECT_FLOAT_EQ(r.Result().value.fltVal, 6.0f);
}

// ---- the machine's rules, seen from the host ------------------------------------------------------------

struct TValueCase {
    // One row of the table below. Code is the expected return code; Expected counts only when it
    // is 0, and BodyLine only when it is not. A double holds each INTEGER and REAL result exactly,
    // so one field serves all result types.
    const char *Type;         // result type
    const char *Declarations; // of the body
    const char *Body;
    int Code;
    double Expected;
    int BodyLine = 0; // of a failing case: its line within the body, from 1
};

// GoogleTest finds this function by the argument's type and uses it to print the parameter of a
// case. Without it the raw bytes of the structure, mostly pointers, would be shown.
void PrintTo(const TValueCase &c, std::ostream *os) { *os << c.Body; }

// Fibonacci number 10 by the tree of its definition, walked with an explicit stack STK.
const char *const FibonacciBody = "R = 0\n"
                                  "SP = 1\n"
                                  "STK(SP) = 10\n"
                                  "GOON = .TRUE.\n"
                                  "DO WHILE (GOON)\n"
                                  "  I = STK(SP)\n"
                                  "  SP = SP - 1\n"
                                  "  SMALL = I < 2\n"
                                  "  IF (SMALL) THEN\n"
                                  "    R = R + I\n"
                                  "  ELSE\n"
                                  "    SP = SP + 1\n"
                                  "    STK(SP) = I - 1\n"
                                  "    SP = SP + 1\n"
                                  "    STK(SP) = I - 2\n"
                                  "  ENDIF\n"
                                  "  GOON = SP > 0\n"
                                  "ENDDO\n"
                                  "F = R\n";

// Takes SetUp from Host, so the callbacks are registered and the texts emptied before each row of
// the table.
class HostValues : public Host, public ::testing::WithParamInterface<TValueCase> {};

// Each case runs twice: with message level 2 (a run to the end takes the library's decoded form) and
// with level 3 (the line trace makes it walk the commands one by one); both must agree.
TEST_P(HostValues, ComputesByTheTypeRules)
{
    const TValueCase &c = GetParam();
    for (int level : {2, 3}) {
        // A new request for each level, with handle 0, so the text is compiled again and variables
        // start afresh.
        TRequest r(MainProgram(c.Type, "", c.Declarations, c.Body), "F", KVR_MODE_RUN);
        r.Run.messageLevel = level;
        ASSERT_EQ(r.Go(), c.Code) << c.Body << " level " << level << TraceText << ErrorText;
        if (c.Code == 0) {
            const _TValueCell &v = r.Result();
            // The tag decides which member is read. The conditional brings all of them to double,
            // which loses nothing for an int or a float.
            const double got = v.vt == KVR_VT_I4 ? v.value.lVal : v.vt == KVR_VT_R4 ? v.value.fltVal : v.value.dblVal;
            EXPECT_DOUBLE_EQ(got, c.Expected) << c.Body << " level " << level;
        } else {
            // the declarations stand in the block header and in the definition
            int declarations = 0;
            for (const char *p = c.Declarations; *p; ++p)
                declarations += *p == '\n';
            EXPECT_EQ(r.Run.errorLine, 4 + 2 * declarations + c.BodyLine) << c.Body << " level " << level;
        }
    }
}

// Some rows fix rules that are easy to break. 2 ** 3 ** 2 + 1 is 2 ** 9 + 1 = 513, as powers group
// from the right. The .NOT. row gives 1 because the negation covers the whole .AND.; negating only
// the comparison would give 0. In the loop with K = 3, the fourth pass divides by zero. The
// five-element stack grows by one for each of 10, 8, 6 and 4, then popping 2 and pushing 1 and 0
// needs a sixth place. D(1) to D(4) run 2.5, 5.75, 11.625, 21.4375.
INSTANTIATE_TEST_SUITE_P(
    Rules, HostValues,
    ::testing::Values(
        TValueCase{"INTEGER", "INTEGER I\n", "I = 7 / 2\nF = I\n", 0, 3},
        TValueCase{"DOUBLE PRECISION", "", "F = 7 / 2\n", 0, 3.5},
        TValueCase{"DOUBLE PRECISION", "DOUBLE PRECISION X\n", "X = 7 * 2\nF = X\n", 0, 14},
        TValueCase{"DOUBLE PRECISION", "", "F = MIN(3, 1, 2)\n", 0, 1},
        TValueCase{"DOUBLE PRECISION", "", "F = MAX(3, 1, 2)\n", 0, 3},
        TValueCase{"DOUBLE PRECISION", "", "F = 0.0 ** -1\n", 1030, 0, 1},
        TValueCase{"DOUBLE PRECISION", "", "F = 0.0 ** 0\n", 0, 1},
        TValueCase{"DOUBLE PRECISION", "", "F = 1 / 0\n", 1030, 0, 1},
        TValueCase{"DOUBLE PRECISION", "", "F = 2 ** 3 ** 2 + 1\n", 0, 513},
        TValueCase{"DOUBLE PRECISION", "", "F = SQRT(-1.0)\n", 1043, 0, 1},
        TValueCase{"DOUBLE PRECISION", "", "F = LOG(0.0)\n", 1043, 0, 1},
        TValueCase{"INTEGER", "INTEGER I\n", "I = -2.9\nF = I\n", 0, -2},
        TValueCase{"INTEGER", "INTEGER I\n", "I = 2147483647\nF = I + 1\n", 0, -2147483648.0},
        TValueCase{"INTEGER", "LOGICAL L\n", "L = 'AB' == 'AB'\nF = L\n", 0, 1},
        TValueCase{"INTEGER", "LOGICAL L\n", "L = 'AB' < 'AC'\nF = L\n", 0, 0},
        TValueCase{"INTEGER", "LOGICAL L\n", "L = .NOT. (1 > 2) .AND. .FALSE.\nF = L\n", 0, 1},
        TValueCase{"INTEGER", "LOGICAL L\n", "L = 1.0\nF = 0\n", 1013, 0, 1},
        TValueCase{"INTEGER", "INTEGER A(2:4)\n", "A(2:4) = (/ 1, 2 /)\nF = 0\n", 2008, 0, 1},
        TValueCase{"INTEGER", "INTEGER A(2:4)\n", "A(2:4) = (/ 4, 5, 6 /)\nF = A(2) * 100 + A(4)\n", 0, 406},
        TValueCase{"INTEGER", "INTEGER A(3), I\n", "I = 4\nA(I) = 1\nF = 0\n", 1031, 0, 2},
        TValueCase{"INTEGER", "INTEGER A(3), B(3)\n", "A(1) = 1\nA(2) = 2\nA(3) = 3\nB = A\nF = B(1) + B(2) * 10 + B(3) * 100\n", 0, 321},
        TValueCase{"INTEGER", "CHARACTER(2) S\n", "S = 'ABCD'\nF = VDIISTRING('1;2;', 2, 0, 0)\n", 0, 2},
        // CHARACTER without a length declares a text of length 0: an assignment keeps it empty
        TValueCase{"INTEGER", "CHARACTER S\nLOGICAL L\n", "S = 'AB'\nL = S == ''\nF = L\n", 0, 1},
        TValueCase{"INTEGER", "", "F = VDIISTRING('A;BC;D', 3, 0, 0)\n", 2020, 0, 1},
        TValueCase{"DOUBLE PRECISION", "", "F = VDIRSTRING('x;2.75;', 2, 0, 0)\n", 0, 2.75},
        // a division by zero in the middle of an expression, after a loop that ran through it fine
        TValueCase{"DOUBLE PRECISION", "INTEGER K\nDOUBLE PRECISION X\nLOGICAL GOON\n",
                   "K = 3\nGOON = .TRUE.\nDO WHILE (GOON)\n  X = (X + 1.0D0) * 2.0D0 / K + X\n  K = K - 1\n  GOON = K > -1\nENDDO\nF = X\n",
                   1030, 0, 4},
        TValueCase{"DOUBLE PRECISION", "REAL R\nINTEGER I\nLOGICAL L\n",
                   "R = 1.5\nI = 2\nL = .TRUE.\nF = (R + I) * 2 - L + I / 4\n", 0, 7.5},
        // a LOGICAL operand counts as 0 in arithmetic
        TValueCase{"INTEGER", "INTEGER A(3), I\nLOGICAL L\n",
                   "A(1) = 5\nA(2) = 7\nI = 2\nL = A(I) > A(1) .AND. 'X' /= 'Y'\nF = A(I) * 10 + A(I - 1) + L * 100\n", 0, 75},
        TValueCase{"INTEGER", "REAL R\n", "R = 2.9\nF = R * 2\n", 0, 5},
        // arrays in loops: an explicit stack computes Fibonacci number 10 ...
        TValueCase{"INTEGER", "INTEGER STK(20), SP, I, R\nLOGICAL GOON, SMALL\n", FibonacciBody, 0, 55},
        // ... and overruns a stack of 5 elements at the second push that follows 2 (body line 15)
        TValueCase{"INTEGER", "INTEGER STK(5), SP, I, R\nLOGICAL GOON, SMALL\n", FibonacciBody, 1031, 0, 15},
        TValueCase{"INTEGER", "INTEGER A(2:4), I, K\n", "I = 1\nK = A(I)\nF = K\n", 1031, 0, 2},
        TValueCase{"INTEGER", "INTEGER A(2:4), I\n", "I = 5\nF = A(I) * 2 + 1\n", 1031, 0, 2},
        TValueCase{"INTEGER", "INTEGER A(3), I\n", "I = 4\nA(I) = I - 1\nF = 0\n", 1031, 0, 2},
        TValueCase{"INTEGER", "INTEGER A(3), I\n", "I = 0\nA(I) = I * 2.5D0\nF = 0\n", 1031, 0, 2},
        TValueCase{"DOUBLE PRECISION", "DOUBLE PRECISION D(0:4)\nINTEGER K\nLOGICAL GOON\n",
                   "D(0) = 1.0D0\nK = 1\nGOON = .TRUE.\nDO WHILE (GOON)\n  D(K) = D(K - 1) * 1.5D0 + K\n  K = K + 1\n"
                   "  GOON = K < 5\nENDDO\nF = D(4)\n",
                   0, 21.4375},
        // REAL elements keep single precision and truncate into INTEGER
        TValueCase{"DOUBLE PRECISION", "REAL R(2)\nINTEGER I\n", "R(1) = 2.75\nR(2) = R(1) * 2\nI = R(2)\nF = I + R(1)\n", 0,
                   7.75},
        TValueCase{"DOUBLE PRECISION", "REAL R(2)\n", "R(1) = 0.1D0\nF = R(1)\n", 0, 0.10000000149011612},
        // LOGICAL elements: conditions, an INTEGER stored unchanged, 0 in arithmetic, never from a REAL
        TValueCase{"INTEGER", "LOGICAL L(3)\nINTEGER I, K\n",
                   "I = 2\nL(I) = I > 1\nL(3) = L(I) .AND. L(1)\nK = 0\nIF (L(I)) K = K + 10\nIF (L(3)) K = K + 100\n"
                   "F = K + L(2)\n",
                   0, 10},
        TValueCase{"INTEGER", "LOGICAL L(2)\n", "L(1) = 1 + 1\nF = L(1)\n", 0, 2},
        TValueCase{"INTEGER", "LOGICAL L\nREAL R(2)\n", "R(1) = 1.0\nL = R(1)\nF = 0\n", 1013, 0, 2}));

TEST_F(Host, FunctionChangesTheCallersVariableAndKeepsItsLocals)
{
    // BUMP changes V through its formal K, so V goes 1, 11, 21. CALLS is not set before its first
    // use and is not reset between the two calls, so the second call returns 2. The result is 2100
    // + 2.
    const std::string extra = "INTEGER FUNCTION BUMP(K)\nINTEGER K, CALLS\nCALLS = CALLS + 1\nK = K + 10\n"
                              "BUMP = CALLS\nEND FUNCTION BUMP\n";
    TRequest r(MainProgram("INTEGER", "", "INTEGER V, C\n", "V = 1\nC = BUMP(V)\nC = BUMP(V)\nF = V * 100 + C\n", extra),
               "F", KVR_MODE_RUN);
    ASSERT_EQ(r.Go(), 0) << TraceText << ErrorText;
    EXPECT_EQ(r.Result().value.lVal, 21 * 100 + 2);
}

// Elements of arrays that are formal parameters, bound to a local array or to the host's parameter,
// read and written in loops with a formal index factor; both execution forms.
TEST_F(Host, FormalArraysAreReadAndWrittenThroughTheirBinding)
{
    const std::string extra = "INTEGER FUNCTION SCALE(V, K)\n"           // line 5
                              "INTEGER V(3), K, J\n"
                              "LOGICAL GOON\n"
                              "J = 1\n"
                              "GOON = .TRUE.\n"
                              "DO WHILE (GOON)\n"
                              "  V(J) = V(J) * K\n"
                              "  J = J + 1\n"
                              "  GOON = J < 4\n"
                              "ENDDO\n"
                              "SCALE = V(K) + V(1)\n"                     // line 15
                              "END FUNCTION SCALE\n";
    for (int level : {2, 3}) {
        // With N = 2 the callee doubles the caller's A to 2, 4, 6 and returns V(2) + V(1) = 6, so
        // F is 6000 + 200 + 40 + 6 = 6246. Each digit names one value, which makes a wrong element
        // visible in the result.
        TRequest local(MainProgram("INTEGER", "N", "INTEGER A(3), C, N\n",
                                   "A(1) = 1\nA(2) = 2\nA(3) = 3\nC = SCALE(A, N)\nF = C * 1000 + A(1) * 100 + A(2) * 10 + A(3)\n",
                                   extra),
                       "F", KVR_MODE_RUN, 0, {{"N", "INTEGER", {IntCell(2)}}});
        local.Run.messageLevel = level;
        ASSERT_EQ(local.Go(), 0) << "level " << level << TraceText << ErrorText;
        EXPECT_EQ(local.Result().value.lVal, 6246) << "level " << level; // A = 2, 4, 6; SCALE = 4 + 2

        // V(4) in the callee's last statement
        TRequest outside("", "F", KVR_MODE_RUN, local.Run.programHandle, {{"N", "INTEGER", {IntCell(4)}}});
        outside.Run.messageLevel = level;
        EXPECT_EQ(outside.Go(), 1031) << "level " << level;
        EXPECT_EQ(outside.Run.errorLine, 15) << "level " << level;

        // Here the formal is bound to the host's own cells. They become 2, 4 and 6 with the sum
        // 12, and the changed elements must come back through the output record.
        TRequest host(MainProgram("INTEGER", "V", "INTEGER V(3), J, S\nLOGICAL GOON\n",
                                  "J = 1\nS = 0\nGOON = .TRUE.\nDO WHILE (GOON)\n  V(J) = V(J) * 2\n  S = S + V(J)\n"
                                  "  J = J + 1\n  GOON = J < 4\nENDDO\nF = S\n"),
                      "F", KVR_MODE_RUN, 0, {{"V", "INTEGER", {IntCell(1), IntCell(2), IntCell(3)}}});
        host.Run.messageLevel = level;
        ASSERT_EQ(host.Go(), 0) << "level " << level << TraceText << ErrorText;
        EXPECT_EQ(host.Result().value.lVal, 12) << "level " << level;
        const _TParamRec *v = host.Out("V");
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->count, 3);
        EXPECT_EQ(v->cells[0].value.lVal, 2);
        EXPECT_EQ(v->cells[1].value.lVal, 4);
        EXPECT_EQ(v->cells[2].value.lVal, 6);
    }
}

TEST_F(Host, CallsInALoopAgreeInBothExecutionForms)
{
    const std::string extra = "DOUBLE PRECISION FUNCTION SCALE(X, K)\nDOUBLE PRECISION X\nINTEGER K\n"
                              "SCALE = X * K + K / 2\nK = K + 0\nEND FUNCTION SCALE\n";
    const std::string body = "I = 0\nS = 0\nGOON = .TRUE.\nDO WHILE (GOON)\n"
                             "  S = S + SCALE(S / 10 + 1.0D0, I + 1) - SCALE(2.0D0, I)\n"
                             "  I = I + 1\n  GOON = I < 50\nENDDO\nF = S\n";
    double results[2] = {0, 0};
    int k = 0;
    for (int level : {2, 3}) {
        TRequest r(MainProgram("DOUBLE PRECISION", "", "INTEGER I\nDOUBLE PRECISION S\nLOGICAL GOON\n", body, extra), "F",
                   KVR_MODE_RUN);
        r.Run.messageLevel = level;
        ASSERT_EQ(r.Go(), 0) << TraceText << ErrorText;
        results[k++] = r.Result().value.dblVal;
    }
    // Compared exactly and without a tolerance, since both forms must carry out the same
    // operations in the same order. The second check keeps two results of 0 from passing as
    // agreement.
    EXPECT_EQ(results[0], results[1]);
    EXPECT_NE(results[0], 0.0);
}

// Every seed program of the fuzzer, each of its api functions run with parameters of its own shape:
// the decoded form (level 2) and the command walk (level 3) give the same code, lines and values.
std::string CellText(const _TValueCell &c)
{
    // The tag goes in front of the value, so an INTEGER 1 and a REAL 1 do not look alike.
    std::ostringstream out;
    out << c.vt << ":";
    switch (c.vt) {
    case KVR_VT_I4: out << c.value.lVal; break;
    case KVR_VT_R4: out << c.value.fltVal; break;
    // Seventeen significant digits are enough to tell any two different doubles apart; the default
    // of six would hide small differences between the two forms.
    case KVR_VT_R8: out.precision(17), out << c.value.dblVal; break;
    case KVR_VT_STRING: out << (c.value.strVal ? c.value.strVal : "(null)"); break;
    default: break;
    }
    return out.str();
}

// Puts everything a host can observe of a run into one text: code, lines, result cells and
// parameter cells. Comparing two such texts then compares the runs, and a failure prints the
// difference.
std::string Outcome(const TRequest &r, int code)
{
    std::string s = "code " + std::to_string(code) + " line " + std::to_string(r.Run.errorLine) + " stop " +
                    std::to_string(r.Run.stopLine);
    // A failed run may leave no result cells, so the pointer is tested as well as the count. The
    // same goes for the parameters, whose count may still be the one handed in.
    for (int i = 0; i < r.Run.resultParam.count && r.Run.resultParam.cells; ++i)
        s += " R" + CellText(r.Run.resultParam.cells[i]);
    for (int p = 0; p < r.Run.paramCount && r.Run.outParams; ++p)
        for (int i = 0; i < r.Run.outParams[p].count; ++i)
            s += std::string(" ") + r.Run.outParams[p].name + "=" + CellText(r.Run.outParams[p].cells[i]);
    return s;
}

TEST_F(Host, SeedProgramsRunAlikeInBothExecutionForms)
{
    int functionsRun = 0;
    for (const auto &entry : std::filesystem::directory_iterator(KVR_SEED_PROGRAMS)) {
        std::ifstream file(entry.path());
        std::stringstream buffer;
        buffer << file.rdbuf();
        const std::string text = buffer.str();
        TRequest compile(text, "", KVR_MODE_COMPILE);
        // A seed that does not compile has no functions to run and is passed over; the count at
        // the end makes sure that enough of them remain.
        if (compile.Go() != 0)
            continue;
        // Matches prototypes and definitions alike, as both have a parenthesis after the name; an
        // END FUNCTION line has none and does not match. A name is thus found more than once, and
        // the set below keeps the first.
        const std::regex prototype(R"(FUNCTION\s+([A-Za-z_][A-Za-z0-9_]*)\s*\()");
        std::set<std::string> seen;
        for (std::sregex_iterator it(text.begin(), text.end(), prototype), end; it != end; ++it) {
            const std::string name = (*it)[1];
            if (!seen.insert(name).second)
                continue;
            TRequest describe("", name, KVR_MODE_DESCRIBE, compile.Run.programHandle);
            if (describe.Go() != 0)
                continue; // a local function
            std::vector<TParam> params;
            for (int p = 0; p < describe.Run.paramCount; ++p) {
                const _TParamRec &rec = describe.Run.outParams[p];
                // Name and type are copied into strings, because the records of the description
                // are freed when describe goes out of scope at the end of this pass.
                TParam param{rec.name, rec.typeName, {}};
                for (int i = 0; i < rec.count; ++i) {
                    // The text is a key of the catalogue, so a program that passes its parameter
                    // on to a host function can find a record. Numbers differ from element to
                    // element, so a mix-up of array elements changes the outcome.
                    if (param.Type == "CHARACTER")
                        param.Cells.push_back(TextCell("010100"));
                    else if (param.Type == "REAL" || param.Type == "DOUBLE PRECISION")
                        param.Cells.push_back(DoubleCell(1.5 + i));
                    else
                        param.Cells.push_back(IntCell(3 + i));
                }
                params.push_back(std::move(param));
            }
            std::string outcomes[2];
            for (int k = 0; k < 2; ++k) {
                // The parameters are copied into each request, so the second run starts from the
                // same values whatever the first one did to its own.
                TRequest run("", name, KVR_MODE_RUN, compile.Run.programHandle, params);
                run.Run.messageLevel = k == 0 ? 2 : 3;
                // Outcome takes the request by reference and Go has finished before its body
                // starts, so it reads the filled record.
                outcomes[k] = Outcome(run, run.Go());
            }
            EXPECT_EQ(outcomes[0], outcomes[1]) << entry.path() << " " << name;
            ++functionsRun;
        }
    }
    // Without this a missing or empty set of seeds, or one in which nothing compiles, would pass
    // with no comparison made.
    EXPECT_GT(functionsRun, 3) << "the seed programs are there";
}

TEST_F(Host, ACallChainBackIntoARunningFunctionIsRefused)
{
    // P calls G, G calls P again: allowed by the compiler (P is declared), refused when it happens
    const char *text = "/%\nINTEGER N\nINTEGER FUNCTION P(N)\n%/\n"
                       "INTEGER FUNCTION G(N)\nINTEGER N\nG = P(N)\nEND FUNCTION G\n"
                       "INTEGER FUNCTION P(N)\nINTEGER N\nP = G(N)\nEND FUNCTION P\n";
    for (int level : {2, 3}) {
        TRequest r(text, "P", KVR_MODE_RUN, 0, {{"N", "INTEGER", {IntCell(1)}}});
        r.Run.messageLevel = level;
        ASSERT_EQ(r.Go(), 1037) << ErrorText;
        EXPECT_EQ(r.Run.errorLine, 7);
        EXPECT_NE(TraceText.find("recursive function call 'P'"), std::string::npos) << TraceText;
    }
}

TEST_F(Host, SecondCallOverwritesTheResultVariableBeforeTheAddition)
{
    const std::string extra = "INTEGER FUNCTION G(K)\nINTEGER K\nG = K\nEND FUNCTION G\n";
    // A function has one variable for its result. G(1) stores 1 and G(2) then stores 2 before the
    // addition reads either operand, so the sum is 2 + 2 = 4 and not 3. A change in evaluation
    // order would show here.
    TRequest r(MainProgram("INTEGER", "", "", "F = G(1) + G(2)\n", extra), "F", KVR_MODE_RUN);
    ASSERT_EQ(r.Go(), 0) << TraceText << ErrorText;
    EXPECT_EQ(r.Result().value.lVal, 4);
}

TEST_F(Host, TextFunctionsAndPictureFormats)
{
    // The picture ##.## takes five places and gives " 3.14", ~### fills four places with zeros to
    // "0007", and $$$ takes the first three characters of the text. VDICSTRING counts the fields
    // from 1, so field 2 is "BC".
    const std::string body = "S = VDISTRING('##.## ~### $$$', 3.14159, 7, 'ABCDE')\n"
                             "T = VDICSTRING('A;BC;D;', 2, 0, 0)\n"
                             "F = KVRWRITELN(S) + KVRWRITELN(T)\n";
    TRequest r(MainProgram("INTEGER", "", "CHARACTER(40) S, T\n", body), "F", KVR_MODE_RUN);
    ASSERT_EQ(r.Go(), 0) << TraceText << ErrorText;
    EXPECT_EQ(Written, " 3.14 0007 ABC\nBC\n");
}

// ---- the catalogue through the callbacks ----------------------------------------------------------------

TEST_F(Host, HostFunctionsReachTheCatalogue)
{
    // The program's last argument of VDICWERT receives the length. F puts three answers into
    // separate digits: 600 from the field, 2 records times 10000 and length 18 times 100000.
    const std::string body = "L = 0\n"
                             "T = VDICWERT('010100', 2, 1, L)\n"
                             "R = VDIRWERT('010100', 2, 3)\n"
                             "F = VDIIWERT('010100', 1, 2) + VDIINDEX('010100') * 10000 + L * 100000\n"
                             "OK = VDIDATEI('VDI3805', 'HEIZKOERPER', 'V1')\n"
                             "OK = VDIAKTUELL('020100', 1)\n"
                             "N = VDIFOLGE('010100', 1) + VDIERSTER('020100') * 10 + VDILETZTER('010100') * 100\n"
                             "T = KVRGETRECORD('020100', 1)\n"
                             "OK = KVRLOCATE('first', 5, 'last')\n";
    TRequest r(MainProgram("INTEGER", "", "INTEGER L, N\nREAL R\nCHARACTER(40) T\nLOGICAL OK\n", body), "F",
               KVR_MODE_RUN);
    r.Run.traceOn = 1;
    ASSERT_EQ(r.Go(), 0) << TraceText << ErrorText;
    EXPECT_EQ(r.Result().value.lVal, 600 + 2 * 10000 + 18 * 100000);
    EXPECT_EQ(LastKeys.substr(0, 20), "010100:1 :-1 :-1 :-1");
    EXPECT_EQ(LastLocate, "last|5|first");
}

TEST_F(Host, CWertTextLongerThanTheReportedLengthGivesAnEmptyText)
{
    // T gets a text first, so an empty line in Written can only come from the failed transfer and
    // not from a variable that was never set. The reported length 3 still reaches L, which makes
    // 300 + 1.
    const std::string body = "L = 0\nT = 'before'\nT = VDICWERT('010100', 1, 99, L)\n"
                             "F = L * 100 + KVRWRITELN(T)\n";
    TRequest r(MainProgram("INTEGER", "", "INTEGER L\nCHARACTER(20) T\n", body), "F", KVR_MODE_RUN);
    ASSERT_EQ(r.Go(), 0) << TraceText;
    EXPECT_EQ(r.Result().value.lVal, 301);
    EXPECT_EQ(Written, "\n");
}

TEST_F(Host, CallbackErrorEndsTheRunWithItsValue)
{
    TRequest r(MainProgram("INTEGER", "", "", "F = 1\nF = VDIIWERT('099999', 1, 1)\n"), "F", KVR_MODE_RUN);
    EXPECT_EQ(r.Go(), 3001);
    EXPECT_EQ(r.Run.errorLine, 6);
    EXPECT_EQ(r.Run.errorBlockLine, 4) << "the line without the two block-marker lines";
}

TEST_F(Host, KeyOfTooLargeCapacityGives1013)
{
    // The value has only six characters, the same as the literal keys used elsewhere. What is
    // refused is the declared capacity of ten, not the content.
    TRequest r(MainProgram("INTEGER", "", "CHARACTER(10) K\n", "K = '010100'\nF = VDIIWERT(K, 1, 1)\n"), "F",
               KVR_MODE_RUN);
    EXPECT_EQ(r.Go(), 1013);
}

// ---- debugging -------------------------------------------------------------------------------------------

const char *DebugProgram = "/%\nINTEGER N\nINTEGER FUNCTION F(N)\n%/\n" // lines 1-4
                           "INTEGER FUNCTION G(K)\n"                     // 5
                           "INTEGER K\n"                                 // 6
                           "G = K * 2\n"                                 // 7
                           "END FUNCTION G\n"                            // 8
                           "INTEGER FUNCTION F(N)\n"                     // 9
                           "INTEGER N, S\n"                              // 10
                           "S = 1\n"                                     // 11
                           "S = S + G(N)\n"                              // 12
                           "S = S + 1\n"                                 // 13
                           "F = S\n"                                     // 14
                           "END FUNCTION F\n";                           // 15

TEST_F(Host, DebugSessionWithStepsBreakpointsAndWatches)
{
    TRequest r(DebugProgram, "F", KVR_MODE_DEBUG_START, 0, {{"N", "INTEGER", {IntCell(5)}}});
    ASSERT_EQ(r.Go(), 0) << TraceText;
    const int handle = r.Run.programHandle;
    EXPECT_EQ(r.Run.stopLine, 11);

    EXPECT_EQ(Lib().Watch(handle, "S", 12, true), 0);
    EXPECT_NE(ListingText.find("variable='S'"), std::string::npos) << ListingText;
    ListingText.clear();
    EXPECT_EQ(Lib().Watch(handle, "NOSUCH", 12, true), -1);
    EXPECT_NE(ListingText.find("variable='S'"), std::string::npos) << "the listing is written all the same";
    EXPECT_EQ(Lib().Watch(handle, "f", 12, true), 0);
    EXPECT_NE(ListingText.find("variable='_F'"), std::string::npos) << "the function's name watches its result";

    TraceText.clear();
    ASSERT_EQ(r.Go(KVR_MODE_STEP_OVER), 0);
    EXPECT_EQ(r.Run.stopLine, 12);
    EXPECT_NE(TraceText.find("INFO: current position: 12"), std::string::npos) << TraceText;
    ASSERT_EQ(r.Go(KVR_MODE_STEP_INTO), 0);
    EXPECT_EQ(r.Run.stopLine, 7) << "a step into stops on the callee's first line";
    ASSERT_EQ(r.Go(KVR_MODE_STEP_INTO), 0);
    EXPECT_EQ(r.Run.stopLine, 8) << "the callee's return stands on its END FUNCTION line";
    ASSERT_EQ(r.Go(KVR_MODE_STEP_INTO), 0);
    EXPECT_EQ(r.Run.stopLine, 13) << "the return goes on as a step into in the caller";

    EXPECT_EQ(Lib().Breakpoint(handle, 14, true), 0);
    EXPECT_EQ(Lib().Breakpoint(handle, 99, true), -1);
    ListingText.clear();
    ASSERT_EQ(r.Go(KVR_MODE_CONTINUE), 0);
    EXPECT_EQ(r.Run.stopLine, 14);
    EXPECT_NE(ListingText.find("value=12"), std::string::npos) << ListingText;

    ASSERT_EQ(r.Go(KVR_MODE_CONTINUE), 0);
    EXPECT_EQ(r.Run.stopLine, 0);
    EXPECT_EQ(r.Result().value.lVal, 12);
    Lib().FreeParams(&r.Run);
    // The run has ended, so there is nothing to continue, although the program itself is still
    // stored and its handle is used again below.
    EXPECT_EQ(r.Go(KVR_MODE_CONTINUE), 2019);

    EXPECT_EQ(Lib().Breakpoint(handle, 0, true), -1);
    // cleared: a new run stops nowhere
    TRequest again("", "F", KVR_MODE_DEBUG_START, handle, {{"N", "INTEGER", {IntCell(1)}}});
    ASSERT_EQ(again.Go(), 0);
    ASSERT_EQ(again.Go(KVR_MODE_CONTINUE), 0);
    EXPECT_EQ(again.Run.stopLine, 0);
    EXPECT_EQ(again.Result().value.lVal, 4);
}

TEST_F(Host, ANewRequestEndsAStoppedRun)
{
    TRequest r(DebugProgram, "F", KVR_MODE_DEBUG_START, 0, {{"N", "INTEGER", {IntCell(5)}}});
    ASSERT_EQ(r.Go(), 0);
    ASSERT_EQ(r.Run.stopLine, 11);
    // A request that only compiles another program is enough to give up the stopped run. The
    // library therefore holds no stopped run across other requests, and continuing gives 2019.
    TRequest other(MainProgram("INTEGER", "", "", "F = 1\n"), "F", KVR_MODE_COMPILE);
    ASSERT_EQ(other.Go(), 0);
    EXPECT_EQ(r.Go(KVR_MODE_CONTINUE), 2019);
}

TEST_F(Host, AFailingStepReportsItsLineAsStopLine)
{
    // lines 9 to 11 of the text
    TRequest r(MainProgram("DOUBLE PRECISION", "N", "INTEGER N\nDOUBLE PRECISION X\n", "X = 1\nX = X / N\nF = X\n"),
               "F", KVR_MODE_DEBUG_START, 0, {{"N", "INTEGER", {IntCell(0)}}});
    ASSERT_EQ(r.Go(), 0) << ErrorText;
    EXPECT_EQ(r.Run.stopLine, 9);
    ASSERT_EQ(r.Go(KVR_MODE_STEP_OVER), 0);
    EXPECT_EQ(r.Go(KVR_MODE_STEP_OVER), 1030);
    EXPECT_EQ(r.Run.stopLine, 10);
    EXPECT_EQ(r.Run.errorLine, 10);
    EXPECT_EQ(r.Go(KVR_MODE_STEP_OVER), 2019) << "a failed run cannot be continued";
}

TEST_F(Host, StepOverRunsTheCallThrough)
{
    TRequest r(DebugProgram, "F", KVR_MODE_DEBUG_START, 0, {{"N", "INTEGER", {IntCell(5)}}});
    ASSERT_EQ(r.Go(), 0);
    ASSERT_EQ(r.Go(KVR_MODE_STEP_OVER), 0);
    ASSERT_EQ(r.Go(KVR_MODE_STEP_OVER), 0);
    EXPECT_EQ(r.Run.stopLine, 13);
}

TEST_F(Host, BreakpointOnAProgramThatNeverRanGivesMinusOne)
{
    TRequest r(DebugProgram, "F", KVR_MODE_COMPILE);
    ASSERT_EQ(r.Go(), 0);
    EXPECT_EQ(Lib().Breakpoint(r.Run.programHandle, 11, true), -1);
    EXPECT_EQ(Lib().Watch(r.Run.programHandle, "S", 11, true), -1);
}

TEST_F(Host, RunInModeOnePassesOverBreakpoints)
{
    TRequest r(DebugProgram, "F", KVR_MODE_DEBUG_START, 0, {{"N", "INTEGER", {IntCell(2)}}});
    ASSERT_EQ(r.Go(), 0);
    ASSERT_EQ(Lib().Breakpoint(r.Run.programHandle, 13, true), 0);
    TRequest run("", "F", KVR_MODE_RUN, r.Run.programHandle, {{"N", "INTEGER", {IntCell(2)}}});
    ASSERT_EQ(run.Go(), 0);
    EXPECT_EQ(run.Run.stopLine, 0);
    EXPECT_EQ(run.Result().value.lVal, 6);
}

TEST_F(Host, StepOverFromTheEnddoLineLeavesTheLoop)
{
    const char *text = "/%\nINTEGER FUNCTION F()\n%/\n" // 1-3
                       "INTEGER FUNCTION F()\n"           // 4
                       "INTEGER I\n"                      // 5
                       "LOGICAL GOON\n"                   // 6
                       "I = 0\n"                          // 7
                       "GOON = .TRUE.\n"                  // 8
                       "DO WHILE (GOON)\n"                // 9
                       "I = I + 1\n"                      // 10
                       "GOON = I < 3\n"                   // 11
                       "ENDDO\n"                          // 12
                       "F = I\n"                          // 13
                       "END FUNCTION F\n";
    TRequest r(text, "F", KVR_MODE_DEBUG_START);
    ASSERT_EQ(r.Go(), 0);
    ASSERT_EQ(Lib().Breakpoint(r.Run.programHandle, 11, true), 0);
    ASSERT_EQ(r.Go(KVR_MODE_CONTINUE), 0);
    ASSERT_EQ(r.Run.stopLine, 11);
    ASSERT_EQ(Lib().Breakpoint(r.Run.programHandle, 11, false), 0);
    ASSERT_EQ(r.Go(KVR_MODE_STEP_OVER), 0);
    EXPECT_EQ(r.Run.stopLine, 12);
    ASSERT_EQ(r.Go(KVR_MODE_STEP_OVER), 0);
    EXPECT_EQ(r.Run.stopLine, 13);
    // At most five more steps are tried, so a run that does not reach its end fails at the check
    // below instead of looping for ever.
    for (int guard = 0; r.Run.stopLine != 0 && guard < 5; ++guard)
        ASSERT_EQ(r.Go(KVR_MODE_STEP_OVER), 0);
    EXPECT_EQ(r.Run.stopLine, 0);
    EXPECT_EQ(r.Result().value.lVal, 3);
}

// ---- the evaluator ----------------------------------------------------------------------------------------

struct TTerm {
    // As in TRequest, the record points into the members beside it, so a TTerm has to stay where
    // it was built and must not be copied.
    _TEvalTerm Term{};
    std::vector<TParam> Params;
    std::vector<_TParamRec> Records;
    std::string Expression;
    TTerm(std::string expression, std::vector<TParam> params) : Params(std::move(params)), Expression(std::move(expression))
    {
        for (auto &p : Params)
            Records.push_back({p.Name.data(), p.Type.data(), p.Cells.data(), int32_t(p.Cells.size())});
        Term.expression = Expression.c_str();
        Term.params = Records.empty() ? nullptr : Records.data();
        Term.paramCount = int32_t(Records.size());
    }
    // Runs for failed and refused evaluations too, in which the result cell may never have been
    // filled.
    ~TTerm() { Lib().FreeTermParams(&Term); }
    int Go() { return Lib().Evaluator(&Term); }
};

TEST_F(Host, EvaluatorComputesExpressions)
{
    struct TCase {
        const char *Expression;
        std::vector<TParam> Params;
        int Code;
        double Value;
    };
    // Numeric results come as a double, also for integers and for a comparison, where true gives
    // 1.0. X gets three cells and is an array indexed from 1, so X(2) * N is 4 * 3 = 12. A text
    // literal alone is refused with 1013 and a malformed expression with 1012.
    const TCase cases[] = {
        {"1 + 2", {}, 0, 3.0},
        {"X > 1", {{"X", "DOUBLE PRECISION", {DoubleCell(2)}}}, 0, 1.0},
        {"X(2) * N", {{"X", "DOUBLE PRECISION", {DoubleCell(1), DoubleCell(4), DoubleCell(9)}}, {"N", "INTEGER", {IntCell(3)}}}, 0, 12.0},
        {"'X'", {}, 1013, 0},
        {"1 +* 2", {}, 1012, 0},
    };
    for (const auto &c : cases) {
        TTerm t(c.Expression, c.Params);
        EXPECT_EQ(t.Go(), c.Code) << c.Expression << ErrorText;
        if (c.Code == 0) {
            EXPECT_EQ(t.Term.resultCell.vt, KVR_VT_R8) << c.Expression;
            EXPECT_DOUBLE_EQ(t.Term.resultCell.value.dblVal, c.Value) << c.Expression;
        }
    }
}

TEST_F(Host, EvaluatorGivesTextForACharacterParameterAndLeavesTheStoreAlone)
{
    const std::string text = MainProgram("INTEGER", "", "", "F = 5\n");
    TRequest before(text, "F", KVR_MODE_COMPILE);
    ASSERT_EQ(before.Go(), 0);

    // The expression names the parameter in lower case and still finds it. The result is a text
    // the library allocated, which FreeTermParams gives back.
    TTerm t("s", {{"S", "CHARACTER", {TextCell("Typ 22")}}});
    ASSERT_EQ(t.Go(), 0) << ErrorText;
    EXPECT_EQ(t.Term.resultCell.vt, KVR_VT_STRING);
    EXPECT_STREQ(t.Term.resultCell.value.strVal, "Typ 22");
    EXPECT_EQ(Lib().FreeTermParams(&t.Term), 0);

    TTerm missing("1", {{"", "INTEGER", {IntCell(1)}}});
    // The name is cleared in the record itself, since a std::string cannot yield a null pointer.
    // Term.params points to this same record, so the library sees the change.
    missing.Records[0].name = nullptr;
    EXPECT_EQ(missing.Go(), 2);

    // the program compiled before is still there, and the evaluation's own program is gone
    TRequest after("", "F", KVR_MODE_RUN, before.Run.programHandle);
    ASSERT_EQ(after.Go(), 0);
    EXPECT_EQ(after.Result().value.lVal, 5);
    TRequest next(text, "F", KVR_MODE_COMPILE);
    ASSERT_EQ(next.Go(), 0);
    // The evaluation takes a handle number between the two compilations, so next minus one was its
    // own program. 2018 says that this handle no longer exists; a program still stored without
    // such a function would give 1 instead.
    TRequest evalProgram("", "EVAL", KVR_MODE_RUN, next.Run.programHandle - 1);
    EXPECT_EQ(evalProgram.Go(), 2018);
}

TEST_F(Host, EvaluatorSyntaxErrorCountsTheGeneratedLines)
{
    TTerm t("(1 +", {});
    EXPECT_NE(t.Go(), 0);
    // "/%", the prototype, "%/", the FUNCTION line, then the expression on line 5
    EXPECT_NE(ErrorText.find("ERROR|5|"), std::string::npos) << ErrorText;
}

// ---- calls back into the library ---------------------------------------------------------------------------

// A host that calls the library from inside a callback while a run is under way gets 2022 from every
// request, and the running request goes on as if nothing had happened.
TEST_F(Host, ACallFromInsideACallbackIsRefusedAndTheRunGoesOn)
{
    // The hook holds references to locals of this test, and a failed ASSERT leaves the function
    // early. The guard empties the hook on each way out, so a later test that writes a line does
    // not call into variables that are gone.
    struct TGuard {
        ~TGuard() { InsideWriteln = nullptr; }
    } guard;
    const std::string text = MainProgram("INTEGER", "N", "INTEGER N, K, A(3)\n",
                                         "A(2) = N\nK = KVRWRITELN('inside')\nF = K + A(2) * 10\n");
    int handle = 0;
    std::vector<int> codes;
    TRequest nested(MainProgram("INTEGER", "", "", "F = 7\n"), "F", KVR_MODE_RUN);
    // A value the library would not leave by itself: if a refused request touched its record, the
    // 123 would be gone.
    nested.Run.errorLine = 123;
    TTerm term("1 + 2", {});
    // Tries each kind of request once, in a fixed order, so the five codes can be compared as one
    // list. handle is captured by reference because each level compiles a program of its own.
    InsideWriteln = [&] {
        codes.push_back(term.Go());
        codes.push_back(nested.Go());
        codes.push_back(Lib().Breakpoint(handle, 9, true)); // F = K + A(2) * 10
        codes.push_back(Lib().Watch(handle, "N", 9, true));
        codes.push_back(RegisterCallbacks(TraceSink2));
    };
    for (int level : {2, 3}) {
        codes.clear();
        TraceText.clear();
        LastTraceSink = 0;
        TRequest outer(text, "F", KVR_MODE_RUN, 0, {{"N", "INTEGER", {IntCell(4)}}});
        outer.Run.messageLevel = level;
        // the program's handle, known before the run: compiled on its own first
        ASSERT_EQ(outer.Go(KVR_MODE_COMPILE), 0);
        handle = outer.Run.programHandle;
        // The record already holds the handle from the compilation, so this runs that very
        // program, the one the hook aims its breakpoint and watch at. K is 1 and A(2) is 4, hence
        // 41.
        ASSERT_EQ(outer.Go(KVR_MODE_RUN), 0) << "level " << level << TraceText << ErrorText;
        EXPECT_EQ(codes, (std::vector<int>{2022, 2022, 2022, 2022, 2022})) << "level " << level;
        EXPECT_EQ(outer.Result().value.lVal, 41) << "level " << level;
        const _TParamRec *n = outer.Out("N");
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->cells[0].value.lVal, 4);
        // the refused requests left their records as they were
        EXPECT_EQ(nested.Run.programHandle, 0);
        EXPECT_EQ(nested.Run.errorLine, 123);
        EXPECT_EQ(nested.Run.resultParam.cells, nullptr);
        EXPECT_EQ(term.Term.resultCell.vt, 0);
        EXPECT_EQ(LastTraceSink, 1) << "the callbacks stay those registered before";
    }
    // the breakpoint was not set: a run of the program in debug mode goes through to the end
    InsideWriteln = nullptr;
    // The hook is emptied before this, as the program writes a line again and would call into the
    // library from there. The result is 1 + 1 * 10 = 11.
    TRequest debug("", "F", KVR_MODE_DEBUG_START, handle, {{"N", "INTEGER", {IntCell(1)}}});
    ASSERT_EQ(debug.Go(), 0);
    ASSERT_EQ(debug.Go(KVR_MODE_CONTINUE), 0);
    EXPECT_EQ(debug.Run.stopLine, 0);
    EXPECT_EQ(debug.Result().value.lVal, 11);
    // and once the run has ended, the same requests work again
    EXPECT_EQ(term.Go(), 0);
    EXPECT_DOUBLE_EQ(term.Term.resultCell.value.dblVal, 3.0);
    EXPECT_EQ(nested.Go(), 0);
    EXPECT_EQ(nested.Result().value.lVal, 7);
}

// ---- the channels ----------------------------------------------------------------------------------------

TEST_F(Host, TraceOffStillDeliversErrorLines)
{
    // The unused variable draws a warning and does not stop the compilation, so the run returns 0.
    // Switching the trace off silences the trace sink alone; warnings go through the error sink.
    TRequest r("/%\nINTEGER FUNCTION F()\n%/\nINTEGER FUNCTION F()\nINTEGER UNUSED\nF = 1\nEND FUNCTION F\n", "F",
               KVR_MODE_RUN);
    r.Run.traceOn = 0;
    ASSERT_EQ(r.Go(), 0);
    EXPECT_EQ(TraceText, "");
    EXPECT_NE(ErrorText.find("WARNING|"), std::string::npos) << ErrorText;
}

} // namespace
