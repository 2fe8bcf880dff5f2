// Value cells: every value the interpreter handles (variables, formal parameters, host parameters,
// constants, hidden counts, temporaries) lives in one. A formal parameter owns no storage; it refers
// to the cell a call bound it to, and every element access follows that reference.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace interpreter {

// Data types; the numbers double as the token numbers of the type keywords.
enum TDataType : int32_t {
    dtNone = 0,
    dtInteger = 30,
    dtLogical = 31,
    dtReal = 32,
    dtCharacter = 33,
    dtDouble = 34,
};

enum TCellKind : int32_t {
    ckHostParameter = 1,
    ckLocal = 2,        // also a function's result variable
    ckConstant = 3,
    ckCompiler = 4,     // compiler-made count or index, or a temporary bound to a formal parameter
    ckTemporary = 5,
    ckFormal = 6,
    ckHeader = 7,       // declared in a block header
};

inline bool IsValidDataType(int32_t type) { return type >= dtInteger && type <= dtDouble; }
inline bool IsNumericType(int32_t type) { return type == dtInteger || type == dtReal || type == dtDouble; }

// "INTEGER  ", "LOGICAL  ", "REAL     ", "CHARACTER", "DOUBLE   " or "<unknown type>": the names of
// variable dumps and of the compiler's type messages.
const char *DataTypeName(int32_t type);

struct TCell {
    TCell() = default;
    TCell(const TCell &) = delete;
    TCell &operator=(const TCell &) = delete;

    std::string Name;
    TCellKind Kind = ckLocal;
    bool SetMark = false;     // the compiler saw a value stored into it
    bool Referenced = false;  // some command pushes it
    bool Watch = false;       // listed in the watch listing
    bool Assigned = false;    // assigned since the mark was last cleared (DO WHILE check)
    bool IsArray = false;
    TDataType DataType = dtNone;
    int32_t Lower = 0, Upper = 0; // 0 and 0 for a scalar
    int32_t Count = 1;            // element count
    int32_t CharLength = 0;       // CHARACTER: maximum text length
    int32_t DeclarationLine = 0;
    int32_t BlockMarkers = 0;
    TCell *Ref = nullptr;         // formal parameter: the cell it is bound to

    // (Re)initialises the cell as a scalar or array of the given type with cleared storage; kinds 6 and
    // 7 get no storage. Registers the cell nowhere, so a pool of temporaries can use it as it is.
    void Init(std::string_view name, TDataType type, TCellKind kind, bool isArray, int32_t lower,
              int32_t upper, int32_t charLength);

    bool HasStorage() const { return Bytes != 0; }
    // Element storage by offset (0-based); valid only on the cell that owns storage (see Owner()).
    int32_t *Ints() { return reinterpret_cast<int32_t *>(Data()); }
    float *Reals() { return reinterpret_cast<float *>(Data()); }
    double *Doubles() { return reinterpret_cast<double *>(Data()); }
    const int32_t *Ints() const { return const_cast<TCell *>(this)->Ints(); }
    const float *Reals() const { return const_cast<TCell *>(this)->Reals(); }
    const double *Doubles() const { return const_cast<TCell *>(this)->Doubles(); }
    // Text of element `offset`: a NUL-terminated buffer of CharLength + 1 bytes.
    char *Text(int32_t offset = 0) { return reinterpret_cast<char *>(Data()) + size_t(offset) * size_t(CharLength + 1); }
    const char *Text(int32_t offset = 0) const { return const_cast<TCell *>(this)->Text(offset); }

    // The cell that owns the storage: the cell itself, or for a formal parameter the end of its chain of
    // references; null when the chain ends without a cell (an unbound formal or a header variable).
    TCell *Owner();

    // Sets every element to 0 or the empty text.
    void ClearStorage();

private:
    unsigned char *Data() { return Heap ? Heap.get() : Inline; }
    alignas(8) unsigned char Inline[16] = {};
    std::unique_ptr<unsigned char[]> Heap;
    size_t Bytes = 0;
    size_t Capacity = sizeof(Inline);
};

using TCellList = std::vector<std::unique_ptr<TCell>>;

// The most storage one cell may take; a bigger cell gets none (and the compiler refuses it).
constexpr size_t MaxCellBytes = size_t(16) << 20;
// The storage a cell of that shape needs (0 for an unknown type).
size_t CellBytes(int32_t type, int64_t count, int32_t charLength);

// A cleared cell; array bounds only when isArray is given. A kind-1 cell is also taken into the
// host-cell list (the list owns it; the returned pointer stays valid until FreeHostCells).
std::unique_ptr<TCell> NewVariableCell(std::string_view name, int32_t type, bool isArray, int32_t lower,
                                       int32_t upper, TCellKind kind, int32_t charLength, int32_t line,
                                       int32_t blockMarkers);
TCell *NewHostCell(std::string_view name, int32_t type, bool isArray, int32_t lower, int32_t upper,
                   int32_t charLength);
std::unique_ptr<TCell> NewTemporary(std::string_view name, int32_t type, int32_t charLength);
std::unique_ptr<TCell> NewCompilerCell(std::string_view name, int32_t type, TCellKind kind, int32_t charLength);

// Setters: index is 1-based for arrays and ignored for scalars; 0 or a code (1013, 1031).
int setCharVarValue(TCell &cell, int32_t index, std::string_view text);
int setIntValue(TCell &cell, int32_t index, int32_t value);
int setLogicalValue(TCell &cell, int32_t index, int32_t value);
int setRealValue(TCell &cell, int32_t index, float value);
int setDoubleValue(TCell &cell, int32_t index, double value);

// 0 and the offset, or 1031 for an array index outside the bounds; a scalar always gives offset 0.
int IndexToOffset(const TCell &cell, int32_t index, int32_t &offset);

// Maps an index of an array onto the cell that owns the storage: on 0, `cell` is that cell and `index`
// an index within its bounds. 1031 "array bound violation", 1024 "unresolved formal parameter".
int ResolveIndex(TCell *&cell, int32_t &index, int32_t line);

// Binds a formal parameter to an actual cell: 0, 1013 or 1026.
int BindFormal(TCell &formal, TCell &actual);

// Stores the first element of `value` into target(index) by the assignment rules: 0, 1013 or 1031.
int AssignValue(TCell &target, int32_t index, TCell &value);

// Clears the marks and (kinds other than 6 and 7) the values. A formal parameter also forgets its
// binding, so nothing can reach a cell of an earlier run through it.
void ClearCell(TCell &cell);

TCell *FindCell(const TCellList &list, std::string_view name);
void FreeCellList(TCellList &list);
// Frees the host-parameter cells; formal parameters bound to them become unbound.
void FreeHostCells();

// A double truncated toward zero into the 32-bit range (NaN gives 0), as assignments to INTEGER need.
int32_t TruncateToInt(double value);

// Compares names of the program language without regard to case.
bool NamesEqual(std::string_view a, std::string_view b);

} // namespace interpreter
