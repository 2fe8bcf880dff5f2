/*
 * Creates, binds, reads and writes the cells that hold the interpreter's values. A cell gets its
 * shape and cleared storage from Init; a formal parameter gets none and reaches its values through
 * the cell that BindFormal linked it to. Writers check an index against the bounds of the cell
 * they were given, turn it into a 0-based offset and store at that offset in the cell found by
 * Owner. Failures come back as number codes, many of them with a trace message. The host cells are
 * a list in the shared context, and formals that point into that list are unbound before it is
 * freed.
 */
#include "Cells.h"

#include "Context.h"
#include "Messages.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace interpreter {

namespace {

// A CHARACTER element takes one byte more than its length for the closing NUL, so length 10 takes
// 11 bytes. An unknown type gives 0, which leaves the cell without storage.
size_t ElementSize(TDataType type, int32_t charLength)
{
    switch (type) {
    case dtInteger:
    case dtLogical:
    case dtReal:
        return 4;
    case dtDouble:
        return 8;
    case dtCharacter:
        return size_t(charLength) + 1;
    default:
        return 0;
    }
}

int CurrentCommandLine()
{
    const TCommand *c = Ctx().Run.Command;
    return c ? c->Line : 0;
}

// Wrong-type messages of the setters, in the wording the host's trace readers know.
int WrongType(const char *format, const TCell &cell)
{
    // The caller's format must take a string and then an int, in that order, for the name and the
    // type number.
    TraceMessage(2, "ERROR", 0, format, cell.Name.c_str(), int(cell.DataType));
    return 1013;
}

} // namespace

size_t CellBytes(int32_t type, int64_t count, int32_t charLength)
{
    if (count <= 0)
        return 0;
    // A negative length counts as 0, leaving room for the NUL alone. Three texts of length 10 give
    // 11 * 3 = 33 bytes.
    return ElementSize(TDataType(type), charLength > 0 ? charLength : 0) * size_t(count);
}

const char *DataTypeName(int32_t type)
{
    // The known names are padded to nine characters, the length of CHARACTER, so that columns line
    // up.
    switch (type) {
    case dtInteger: return "INTEGER  ";
    case dtLogical: return "LOGICAL  ";
    case dtReal: return "REAL     ";
    case dtCharacter: return "CHARACTER";
    case dtDouble: return "DOUBLE   ";
    default: return "<unknown type>";
    }
}

bool NamesEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for letters outside ASCII.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int32_t TruncateToInt(double value)
{
    // NaN must be caught first: it fails both range tests below, and converting it to an integer
    // is undefined.
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    // Values at or beyond a limit are set to that limit before the cast, which is undefined out of
    // range. So -2.7 gives -2, and 3e9 gives 2147483647.
    if (t <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (t >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(t);
}

void TCell::Init(std::string_view name, TDataType type, TCellKind kind, bool isArray, int32_t lower,
                 int32_t upper, int32_t charLength)
{
    Name.assign(name);
    Kind = kind;
    SetMark = Referenced = Watch = Assigned = false;
    DataType = type;
    IsArray = isArray;
    Lower = isArray ? lower : 0;
    Upper = isArray ? upper : 0;
    // Calculated in 64 bits because the difference of two 32-bit bounds can overflow. Bounds -2
    // and 3 give 3 + 2 + 1 = 6 elements; an upper bound below the lower gives none.
    const int64_t count = isArray ? int64_t(upper) - int64_t(lower) + 1 : 1;
    Count = count > 0 ? int32_t(count) : 0;
    CharLength = type == dtCharacter && charLength > 0 ? charLength : 0;
    Ref = nullptr;
    // Set to 0 before the early returns, so a cell that leaves by one of them reports no storage,
    // even if it had some before.
    Bytes = 0;
    if (kind == ckFormal || kind == ckHeader)
        return;
    if (!IsValidDataType(type)) {
        TraceMessage(2, "ERROR", 0, "unknown datatype: %d\n", int(type));
        return;
    }
    const size_t bytes = CellBytes(type, Count, CharLength);
    if (bytes > MaxCellBytes) {
        TraceMessage(2, "ERROR", 0, "cannot calloc memory\n");
        return;
    }
    Bytes = bytes;
    // Storage only grows: a cell used again keeps its buffer if that is large enough. The first 16
    // bytes lie inside the cell, enough for a scalar number or a text of up to 15 characters.
    // Nothing is copied, since the contents are cleared next.
    if (Bytes > Capacity) {
        Heap.reset(new unsigned char[Bytes]);
        Capacity = Bytes;
    }
    ClearStorage();
}

TCell *TCell::Owner()
{
    TCell *c = this;
    // A chain of formal parameters ends at the cell that owns storage; the bound is a guard against a
    // cycle, which binding never makes.
    for (int guard = 0; c && c->Kind == ckFormal && guard < 100000; ++guard)
        c = c->Ref;
    // Null means an unbound formal, a header variable or a cell that got no storage, so callers
    // must test the result before they touch an element.
    if (!c || c->Kind == ckFormal || c->Kind == ckHeader || !c->HasStorage())
        return nullptr;
    return c;
}

void TCell::ClearStorage()
{
    // Clears the bytes in use, not the whole capacity. Zero bytes are 0 for the numeric types and
    // the empty text for CHARACTER.
    if (Bytes)
        std::memset(Data(), 0, Bytes);
}

std::unique_ptr<TCell> NewVariableCell(std::string_view name, int32_t type, bool isArray, int32_t lower,
                                       int32_t upper, TCellKind kind, int32_t charLength, int32_t line,
                                       int32_t blockMarkers)
{
    auto cell = std::make_unique<TCell>();
    cell->Init(name, TDataType(type), kind, isArray, lower, upper, charLength);
    // Init leaves these two fields alone, so they are set after it.
    cell->DeclarationLine = line;
    cell->BlockMarkers = blockMarkers;
    return cell;
}

TCell *NewHostCell(std::string_view name, int32_t type, bool isArray, int32_t lower, int32_t upper,
                   int32_t charLength)
{
    auto &list = Ctx().HostCells;
    // The list holds owning pointers, so the returned address stays valid when the list grows.
    list.push_back(NewVariableCell(name, type, isArray, lower, upper, ckHostParameter, charLength, 0, 0));
    return list.back().get();
}

std::unique_ptr<TCell> NewTemporary(std::string_view name, int32_t type, int32_t charLength)
{
    return NewVariableCell(name, type, false, 0, 0, ckTemporary, charLength, 0, 0);
}

std::unique_ptr<TCell> NewCompilerCell(std::string_view name, int32_t type, TCellKind kind, int32_t charLength)
{
    return NewVariableCell(name, type, false, 0, 0, kind, charLength, 0, 0);
}

int IndexToOffset(const TCell &cell, int32_t index, int32_t &offset)
{
    if (!cell.IsArray) {
        offset = 0;
        return 0;
    }
    // The bounds belong to the cell itself: in an array (-2:3), index 0 gives offset 2, and index
    // 4 gives 1031.
    if (index < cell.Lower || index > cell.Upper)
        return 1031;
    offset = index - cell.Lower;
    return 0;
}

namespace {

// The common path of the setters: offset on the cell itself, storage of its owner.
template <typename Store> int SetElement(TCell &cell, int32_t index, Store &&store)
{
    int32_t offset = 0;
    if (int rc = IndexToOffset(cell, index, offset))
        return rc;
    // The index was checked against the cell's own bounds and now counts from the start of the
    // owner. If a formal (1:3) is bound to an array (5:9), index 2 becomes offset 1, the owner's
    // element 6.
    TCell *owner = cell.Owner();
    // Missing storage gives the same code as a bad index here, whereas AssignValue reports it as
    // 1024.
    if (!owner || offset >= owner->Count)
        return 1031;
    return store(*owner, offset);
}

} // namespace

int setCharVarValue(TCell &cell, int32_t index, std::string_view text)
{
    if (cell.DataType != dtCharacter)
        return WrongType("setCharVarValue: variable is not character: '%s', %d\n", cell);
    return SetElement(cell, index, [&](TCell &owner, int32_t offset) {
        // A text that is too long is refused and the old one kept; AssignValue cuts it instead.
        // The limit is the owner's length, which may differ from that of the formal.
        if (text.size() > size_t(owner.CharLength)) {
            TraceMessage(2, "ERROR", 0, "setCharVarValue: variable too short: '%s', %d\n", cell.Name.c_str(),
                         int(owner.CharLength));
            return 1031;
        }
        char *dest = owner.Text(offset);
        std::memcpy(dest, text.data(), text.size());
        // The view need not end in a NUL, so the terminator is written here.
        dest[text.size()] = '\0';
        return 0;
    });
}

int setIntValue(TCell &cell, int32_t index, int32_t value)
{
    if (cell.DataType != dtInteger)
        return WrongType("setIntValue: variable is not interger: '%s', %d\n", cell);
    return SetElement(cell, index, [&](TCell &owner, int32_t offset) {
        owner.Ints()[offset] = value;
        return 0;
    });
}

int setLogicalValue(TCell &cell, int32_t index, int32_t value)
{
    if (cell.DataType != dtLogical)
        return WrongType("setIntValue: variable is not LOGICAL: '%s', %d\n", cell);
    return SetElement(cell, index, [&](TCell &owner, int32_t offset) {
        // LOGICAL shares the 32-bit storage of INTEGER, and the value is kept as given, not
        // reduced to 0 or 1.
        owner.Ints()[offset] = value;
        return 0;
    });
}

int setRealValue(TCell &cell, int32_t index, float value)
{
    if (cell.DataType != dtReal)
        return WrongType("setRealValue: variable is not real: '%s', %d\n", cell);
    return SetElement(cell, index, [&](TCell &owner, int32_t offset) {
        owner.Reals()[offset] = value;
        return 0;
    });
}

int setDoubleValue(TCell &cell, int32_t index, double value)
{
    if (cell.DataType != dtDouble) {
        // This setter reports the wrong type but, unlike the others, gives no code.
        TraceMessage(2, "ERROR", 0, "setDoubleValue: variable is not double: '%s', %d\n", cell.Name.c_str(),
                     int(cell.DataType));
        return 0;
    }
    return SetElement(cell, index, [&](TCell &owner, int32_t offset) {
        owner.Doubles()[offset] = value;
        return 0;
    });
}

int ResolveIndex(TCell *&cell, int32_t &index, int32_t line)
{
    // A scalar needs no mapping, so a scalar formal is left as it is; its storage is still to be
    // found through Owner.
    if (!cell || !cell->IsArray)
        return 0;
    if (index < cell->Lower || index > cell->Upper) {
        TraceMessage(2, "ERROR", line, "array bound violation\n");
        return 1031;
    }
    for (int guard = 0; cell->Kind == ckFormal && guard < 100000; ++guard) {
        // The offset must be taken with the bounds of the current cell before moving to the next.
        // A formal (1:3) bound to (5:9) turns index 2 into offset 1 and then into index 6. After a
        // 1024, cell and index may already have moved along the chain.
        const int32_t offset = index - cell->Lower;
        if (!cell->Ref) {
            TraceMessage(2, "ERROR", line, "unresolved formal parameter\n");
            return 1024;
        }
        cell = cell->Ref;
        index = offset + cell->Lower;
    }
    return 0;
}

int BindFormal(TCell &formal, TCell &actual)
{
    const char *problem = nullptr;
    int code = 1013;
    if (formal.DataType != actual.DataType)
        problem = "Type mismatch in setvalue\n";
    else if (formal.Kind != ckFormal)
        problem = "variable not formal parameter\n";
    else if (formal.IsArray != actual.IsArray)
        problem = "array type mismatch\n";
    else if (actual.Count < formal.Count) {
        // The actual array may be larger than the formal and have other bounds, because elements
        // are matched by offset. A formal of 3 elements accepts 9 but refuses 2.
        problem = "array size mismatch\n";
        code = 1026;
    }
    if (problem) {
        TraceMessage(2, "ERROR", 0, "%s", problem);
        return code;
    }
    if (&formal == &actual)
        return 0; // a formal bound to itself would be a cycle; it keeps its binding
    formal.Ref = &actual;
    // Marks a temporary that a formal now refers to, which sets it apart from the ones used only
    // within an expression.
    if (actual.Kind == ckTemporary)
        actual.Kind = ckCompiler;
    return 0;
}

int AssignValue(TCell &target, int32_t index, TCell &value)
{
    int32_t offset = 0;
    if (int rc = IndexToOffset(target, index, offset))
        return rc;
    TCell *dest = target.Owner();
    TCell *src = value.Owner();
    // 1024 means that one side has no storage, 1031 that the offset lies beyond the owner's
    // elements.
    if (!dest || !src || offset >= dest->Count)
        return dest && src ? 1031 : 1024;

    // The types are those of the owning cells, since these decide how the bytes are read and
    // written.
    const TDataType from = src->DataType, to = dest->DataType;
    if (from == dtCharacter || to == dtCharacter) {
        if (from != to)
            return 1013;
        const char *text = src->Text(0);
        size_t length = std::strlen(text);
        if (length > size_t(dest->CharLength)) {
            // The text is cut and the assignment still succeeds: "ABCDEF" stored into a length of
            // 4 leaves "ABCD" and returns 0.
            TraceMessage(2, "WARNING", CurrentCommandLine(), "runtime error: error code %d, string too long\n", 1031);
            length = size_t(dest->CharLength);
        }
        char *d = dest->Text(offset);
        // Source and target may be the same text, as in X = X, so the copy must allow overlap.
        std::memmove(d, text, length);
        d[length] = '\0';
        return 0;
    }
    switch (from) {
    case dtInteger:
    case dtLogical: {
        // INTEGER and LOGICAL convert into each other unchanged, but REAL and DOUBLE values are
        // refused for a LOGICAL target.
        const int32_t v = src->Ints()[0];
        switch (to) {
        case dtInteger:
        case dtLogical: dest->Ints()[offset] = v; return 0;
        case dtReal: dest->Reals()[offset] = float(v); return 0;
        case dtDouble: dest->Doubles()[offset] = double(v); return 0;
        default: return 1013;
        }
    }
    case dtReal:
    case dtDouble: {
        const double v = from == dtReal ? double(src->Reals()[0]) : src->Doubles()[0];
        switch (to) {
        // The fraction is dropped, not rounded: 2.9 gives 2 and -2.9 gives -2.
        case dtInteger: dest->Ints()[offset] = TruncateToInt(v); return 0;
        case dtReal: dest->Reals()[offset] = float(v); return 0;
        case dtDouble: dest->Doubles()[offset] = v; return 0;
        default: return 1013;
        }
    }
    default:
        return 1013;
    }
}

void ClearCell(TCell &cell)
{
    // Watch is not cleared, so a watched variable stays in the listing.
    cell.SetMark = cell.Referenced = cell.Assigned = false;
    if (cell.Kind == ckFormal) {
        cell.Ref = nullptr;
        return;
    }
    if (cell.Kind == ckHeader)
        return;
    if (!IsValidDataType(cell.DataType)) {
        TraceMessage(2, "ERROR", 0, "unknown datatype: %d\n", int(cell.DataType));
        return;
    }
    cell.ClearStorage();
}

TCell *FindCell(const TCellList &list, std::string_view name)
{
    // Returns the first match, so of two cells with the same name the earlier one wins.
    for (auto &c : list)
        if (NamesEqual(c->Name, name))
            return c.get();
    return nullptr;
}

void FreeCellList(TCellList &list)
{
    if (TraceWanted(7))
        for (auto &c : list)
            TraceMessage(7, "INFO: ", 0, "free variable %s bytes\n", c->Name.c_str());
    // Destroys the cells, so every plain pointer to one of them is invalid from here on.
    list.clear();
}

void FreeHostCells()
{
    TInterpreterContext &c = Ctx();
    if (c.HostCells.empty())
        return;
    // Formal parameters still bound to host cells forget them, so that a later watch listing or dump
    // cannot reach freed cells.
    auto isHostCell = [&](const TCell *cell) {
        for (auto &h : c.HostCells)
            if (h.get() == cell)
                return true;
        return false;
    };
    // This must run before the list is freed, because the test looks up each binding in that list.
    // A formal bound to another formal is left alone; the host binding is cut at the formal that
    // holds it directly.
    for (auto &program : c.Store.Programs())
        program->ForEachFunction([&](TFunction &f) {
            for (auto &v : f.Variables)
                if (v->Kind == ckFormal && v->Ref && isHostCell(v->Ref))
                    v->Ref = nullptr;
        });
    FreeCellList(c.HostCells);
}

} // namespace interpreter
