/*
 * Builds compiled programs, looks them up and prints their code. A function owns its commands
 * through CommandStore, while the Next links give the order of the code, so a command made by
 * NewCommand shows up in the code only after Append. The program store keeps the newest program
 * first and gives each one a handle, by which it is later found or freed. Lookups return null when
 * nothing matches, and freeing an unknown handle does nothing.
 */
#include "Program.h"

#include "Context.h"
#include "Lexer.h"
#include "Messages.h"

#include <algorithm>

namespace interpreter {

bool TFunction::IsFormal(std::string_view name) const
{
    return std::any_of(Formals.begin(), Formals.end(), [&](const std::string &f) { return NamesEqual(f, name); });
}

TCommand *TFunction::NewCommand(TCommandKind kind, int32_t line)
{
    CommandStore.push_back(std::make_unique<TCommand>());
    TCommand *c = CommandStore.back().get();
    c->Kind = kind;
    c->Line = line;
    return c;
}

void TFunction::Append(TCommand *command)
{
    // A command may be appended only once: appending one from the middle of the list again would
    // drop those behind it.
    command->Next = nullptr;
    if (LastCommand)
        LastCommand->Next = command;
    else
        FirstCommand = command;
    LastCommand = command;
}

TFunction *TBlock::FindFunction(std::string_view name) const
{
    for (auto &f : Functions)
        if (NamesEqual(f->Name, name))
            return f.get();
    return nullptr;
}

TFunction *TProgram::FindApiFunction(std::string_view name) const
{
    for (auto &b : Blocks) {
        TFunction *f = b->FindFunction(name);
        // A block that only defines the name as a local function is passed over, and the search
        // goes on in older blocks.
        if (f && f->Declared && f->Defined)
            return f;
    }
    return nullptr;
}

TProgram &TProgramStore::NewProgram()
{
    auto p = std::make_unique<TProgram>();
    p->Handle = NextHandle++;
    // Inserting at the front moves only the owning pointers, so references to programs handed out
    // earlier stay valid.
    List.insert(List.begin(), std::move(p));
    return *List.front();
}

TProgram *TProgramStore::Find(int32_t handle) const
{
    for (auto &p : List)
        if (p->Handle == handle)
            return p.get();
    return nullptr;
}

namespace {
void TraceFreedCells(TProgram &program)
{
    // Without this trace the cells simply go with the program's own destruction.
    if (!TraceWanted(7))
        return;
    program.ForEachFunction([](TFunction &f) {
        FreeCellList(f.Variables);
        FreeCellList(f.HeaderVars);
        FreeCellList(f.CompilerCells);
    });
}
} // namespace

void TProgramStore::Free(int32_t handle)
{
    auto it = std::find_if(List.begin(), List.end(), [&](auto &p) { return p->Handle == handle; });
    if (it == List.end())
        return;
    TraceFreedCells(**it);
    List.erase(it);
}

void TProgramStore::FreeAll()
{
    for (auto &p : List)
        TraceFreedCells(*p);
    List.clear();
}

namespace {

std::string CommandText(const TCommand *c, const char *prefix)
{
    if (!c)
        return "unknown command";
    std::string text = prefix;
    char buf[64];
    std::snprintf(buf, sizeof buf, "line %3d: ", int(c->Line));
    text += buf;
    text += ' ';
    switch (c->Kind) {
    case cmLabel: text += "LABEL: '" + std::string(c->LabelText) + "'"; break;
    case cmVariable: text += "VARIABLE: '" + (c->Cell ? c->Cell->Name : std::string()) + "'"; break;
    case cmLineMarker: text += "LINE_MARKER"; break;
    // The target is described by a nested call with an empty prefix, as in "COND_JUMP to line   9:
    // LABEL: 'next'"; a null target reads "unknown command".
    case cmCondJump: text += "COND_JUMP to " + CommandText(c->Target, ""); break;
    case cmGoto: text += "GOTO " + CommandText(c->Target, ""); break;
    case cmOperator: text += "OPERATOR: " + std::string(TokenName(c->Op)); break;
    case cmCallFunction: text += "CALL FUNCTION: '" + (c->Callee ? c->Callee->Name : std::string()) + "'"; break;
    case cmReturn: text += "RETURN"; break;
    default: text += "unknown command"; break;
    }
    return text;
}

} // namespace

void TraceCodeListing(const TFunction &function)
{
    if (!TraceWanted(6))
        return;
    TraceMessage(6, "", 0, "Code:\n");
    for (const TCommand *c = function.FirstCommand; c; c = c->Next)
        TraceMessage(6, "", 0, "%s\n", CommandText(c, "INFO: ").c_str());
    TraceMessage(6, "", 0, "\n");
}

} // namespace interpreter
