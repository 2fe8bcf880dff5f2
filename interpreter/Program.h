// Compiled programs: the program store, blocks, functions and their command lists. Expressions are
// compiled into the same lists as postfix code: VARIABLE commands push cells, OPERATOR commands apply
// an operation (its code is the operator's token number), CALL FUNCTION calls a program function.
#pragma once

#include "Cells.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace interpreter {

enum TCommandKind : int32_t {
    cmLabel = 1,
    cmVariable = 2,
    cmLineMarker = 3,
    cmCondJump = 4,
    cmGoto = 5,
    cmOperator = 6,
    cmCallFunction = 7,
    cmReturn = 8,
};

struct TFunction;

struct TCommand {
    TCommandKind Kind = cmLabel;
    int32_t Line = 0;
    bool Breakpoint = false;
    TCommand *Next = nullptr;         // the next command of the list
    TCommand *Target = nullptr;       // COND_JUMP, GOTO
    TCell *Cell = nullptr;            // VARIABLE
    int32_t Op = 0;                   // OPERATOR: operation code (a token number)
    std::vector<TDataType> ArgTypes;  // operation 51: the argument types in source order
    int32_t ArgCount = 0;             // operation 51: the argument count
    TFunction *Callee = nullptr;      // CALL FUNCTION
    const char *LabelText = "";       // LABEL: "endif", "next", "start_while", "start_end"
    void *ExecCache = nullptr;        // free for the executor
};

struct TFunction {
    std::string Name;                            // upper case
    std::vector<std::string> Formals;            // the definition's parameter names, in order
    TCellList Variables;                         // formal parameters (kind 6) and locals (kind 2), declaration order
    std::unique_ptr<TCell> ResultVar;            // "_" + name
    TCommand *FirstCommand = nullptr;
    TCommand *LastCommand = nullptr;
    TCommand *ReturnCommand = nullptr;           // the caller's call command while a call is under way
    bool Defined = false;
    bool Declared = false;                       // declared by a block header's prototype
    std::vector<std::string> PrototypeParams;
    TCellList HeaderVars;                        // kind 7
    TCellList CompilerCells;                     // constants (kind 3) and hidden counts (kind 4)
    bool Called = false;
    int32_t DefLine = 0, EndLine = 0;
    int32_t BlockMarkerCount = 0;                // the lexer's count when the definition began
    TDataType PrototypeType = dtNone;            // the type a typed prototype gave, dtNone without
    int32_t PrototypeSize = 0;
    std::shared_ptr<void> ExecCache;             // free for the executor

    // The function's variable (formal or local) of that name, or null.
    TCell *FindVariable(std::string_view name) const { return FindCell(Variables, name); }
    bool IsFormal(std::string_view name) const;

    // A new command owned by the function but not yet in its list; Append links it at the end.
    TCommand *NewCommand(TCommandKind kind, int32_t line);
    void Append(TCommand *command);

private:
    std::vector<std::unique_ptr<TCommand>> CommandStore;
};

struct TBlock {
    bool Main = false;
    std::vector<std::unique_ptr<TFunction>> Functions; // newest first

    TFunction *FindFunction(std::string_view name) const;
};

struct TProgram {
    int32_t Handle = 0;
    std::vector<std::unique_ptr<TBlock>> Blocks; // newest first

    // A function declared by a prototype and defined in the same block; the first match by name,
    // blocks newest first. Null when there is none.
    TFunction *FindApiFunction(std::string_view name) const;
    template <typename F> void ForEachFunction(F &&f) const
    {
        for (auto &b : Blocks)
            for (auto &fn : b->Functions)
                f(*fn);
    }
};

class TProgramStore {
public:
    // A new empty program with the next handle (handles are never reused), newest first in the store.
    TProgram &NewProgram();
    TProgram *Find(int32_t handle) const;
    void Free(int32_t handle);
    void FreeAll();
    const std::vector<std::unique_ptr<TProgram>> &Programs() const { return List; }

private:
    int32_t NextHandle = 1;
    std::vector<std::unique_ptr<TProgram>> List; // newest first
};

// The code listing of one function (trace level 6): "Code:\n", one line per command, "\n".
void TraceCodeListing(const TFunction &function);

} // namespace interpreter
