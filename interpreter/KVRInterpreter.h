/*
 * KVRInterpreter: the public C interface of libKVRInterpreter.so.
 *
 * A host loads the library, registers its seventeen callbacks once with fnKVRInterpreterInit and then
 * compiles, runs, describes, debugs and evaluates catalogue program code. Every export returns an integer
 * code (0 success). Memory the library hands back is released only by fnKVRXFreeParams and
 * fnKVRXFreeTermParams.
 *
 * Layout: the records have their natural layout on 64-bit Linux (pointers 8 bytes, 32-bit integers 4);
 * the static_asserts below pin every offset so that a host written in any language can match them.
 *
 * Texts the library hands out (names, type names and tag-256 strings) carry a 32-bit byte length in the
 * four bytes in front of the pointer, like an OLE BSTR; the pointer itself points at NUL-terminated bytes.
 * Texts the host hands in are plain NUL-terminated 8-bit strings.
 */
#ifndef KVRINTERPRETER_H
#define KVRINTERPRETER_H

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#include <stddef.h>
#else
#include <cstddef>
#endif

#if defined(__GNUC__)
#define KVR_API __attribute__((visibility("default")))
#else
#define KVR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Tags of a value cell. */
enum {
    KVR_VT_EMPTY = 0,
    KVR_VT_I4 = 3,     /* INTEGER, LOGICAL: 32-bit integer */
    KVR_VT_R4 = 4,     /* REAL: 32-bit float */
    KVR_VT_R8 = 5,     /* DOUBLE PRECISION: double */
    KVR_VT_BSTR = 8,   /* accepted on input for REAL and DOUBLE PRECISION cells: text converted to a double */
    KVR_VT_STRING = 256 /* CHARACTER: length-prefixed byte string (null for the empty text) */
};

/* One value cell: 16 bytes, a 16-bit tag at offset 0 and the value at offset 8. */
typedef struct _TValueCell {
    uint16_t vt;
    uint16_t reserved1;
    uint16_t reserved2;
    uint16_t reserved3;
    union {
        int32_t lVal;
        float fltVal;
        double dblVal;
        char *strVal;
        int64_t raw;
    } value;
} _TValueCell;

/* One parameter or result: name, type name ("INTEGER", "LOGICAL", "REAL", "DOUBLE PRECISION",
   "CHARACTER"), count value cells. */
typedef struct _TParamRec {
    char *name;
    char *typeName;
    _TValueCell *cells;
    int32_t count;
} _TParamRec;

/* One run request. */
typedef struct _TInterpreterRun {
    const char *functionName;
    const char *programText;
    _TParamRec resultParam;
    _TParamRec *inParams;
    _TParamRec *outParams;
    int32_t paramCount;
    int32_t traceOn;
    int32_t runMode;
    int32_t errorLine;
    int32_t messageLevel;
    int32_t stopLine;
    int32_t programHandle;
    int32_t errorBlockLine;
} _TInterpreterRun;

/* One expression evaluation. */
typedef struct _TEvalTerm {
    const char *expression;
    _TParamRec *params;
    int32_t paramCount;
    _TValueCell resultCell;
} _TEvalTerm;

/* Request modes of _TInterpreterRun.runMode. */
enum {
    KVR_MODE_RUN = 1,
    KVR_MODE_COMPILE = 2,
    KVR_MODE_DEBUG_START = 3,
    KVR_MODE_CONTINUE = 4,
    KVR_MODE_STEP_OVER = 5,
    KVR_MODE_STEP_INTO = 6,
    KVR_MODE_DESCRIBE = 10
};

/* Ten (key, number) pairs: the key and number arguments of the catalogue callbacks. Pairs beyond those
   the program code gives carry an empty key and -1. */
#define KVR_PAIRS_DECL                                                                                  \
    const char *key1, int num1, const char *key2, int num2, const char *key3, int num3,                \
        const char *key4, int num4, const char *key5, int num5, const char *key6, int num6,             \
        const char *key7, int num7, const char *key8, int num8, const char *key9, int num9,             \
        const char *key10, int num10

/* The seventeen callbacks, in the order fnKVRInterpreterInit takes them. The last int* of callbacks
   1 to 11, 13 and 14 is the error out-parameter: set to 0 before the call; a nonzero value ends the
   statement with that value as the run-time error code. Returned texts are copied at once and never
   freed by the library. */
typedef bool (*TfnVdiDatei)(const char *a, const char *b, const char *c, int *err);
typedef int (*TfnVdiIWert)(KVR_PAIRS_DECL, int z, int *err);
typedef double (*TfnVdiRWert)(KVR_PAIRS_DECL, int z, int *err);
typedef const char *(*TfnVdiCWert)(KVR_PAIRS_DECL, int z, int *length, int *err);
typedef int (*TfnVdiIndex)(const char *key, int *err);
typedef bool (*TfnVdiAktuell)(const char *key, int z, int *err);
typedef int (*TfnVdiFolge)(KVR_PAIRS_DECL, int *err);
typedef int (*TfnVdiVorher)(KVR_PAIRS_DECL, int *err);
typedef int (*TfnVdiErster)(KVR_PAIRS_DECL, const char *t, int *err);
typedef int (*TfnVdiLetzter)(KVR_PAIRS_DECL, const char *t, int *err);
typedef int (*TfnVdiFind)(KVR_PAIRS_DECL, int z, const char *t, int *err);
typedef int (*TfnKVRWriteln)(const char *text);
typedef const char *(*TfnKVRGetRecord)(KVR_PAIRS_DECL, int *err);
typedef int (*TfnKVRLocate)(const char *c, int z, const char *a, int *err);
typedef void (*TfnTraceSink)(const char *text);
typedef void (*TfnListingSink)(const char *text);
typedef void (*TfnErrorSink)(const char *text);

/* Exports. */
KVR_API int fnKVRBreakpoint(int handle, int line, bool on);
KVR_API int fnKVREvaluator(_TEvalTerm *term);
KVR_API int fnKVRInterpreter(_TInterpreterRun *run);
KVR_API int fnKVRInterpreterInit(TfnVdiDatei vdiDatei, TfnVdiIWert vdiIWert, TfnVdiRWert vdiRWert,
                                 TfnVdiCWert vdiCWert, TfnVdiIndex vdiIndex, TfnVdiAktuell vdiAktuell,
                                 TfnVdiFolge vdiFolge, TfnVdiVorher vdiVorher, TfnVdiErster vdiErster,
                                 TfnVdiLetzter vdiLetzter, TfnVdiFind vdiFind, TfnKVRWriteln kvrWriteln,
                                 TfnKVRGetRecord kvrGetRecord, TfnKVRLocate kvrLocate,
                                 TfnTraceSink traceSink, TfnListingSink listingSink,
                                 TfnErrorSink errorSink);
KVR_API int fnKVRWatch(int handle, const char *name, int line, bool on);
KVR_API int fnKVRXFreeParams(_TInterpreterRun *run);
KVR_API int fnKVRXFreeTermParams(_TEvalTerm *term);

#ifdef __cplusplus
} /* extern "C" */

static_assert(sizeof(void *) == 8, "the published layout is the 64-bit one");
static_assert(sizeof(bool) == 1);
static_assert(sizeof(_TValueCell) == 16);
static_assert(offsetof(_TValueCell, vt) == 0);
static_assert(offsetof(_TValueCell, value) == 8);
static_assert(sizeof(_TParamRec) == 32);
static_assert(offsetof(_TParamRec, name) == 0);
static_assert(offsetof(_TParamRec, typeName) == 8);
static_assert(offsetof(_TParamRec, cells) == 16);
static_assert(offsetof(_TParamRec, count) == 24);
static_assert(sizeof(_TInterpreterRun) == 96);
static_assert(offsetof(_TInterpreterRun, functionName) == 0);
static_assert(offsetof(_TInterpreterRun, programText) == 8);
static_assert(offsetof(_TInterpreterRun, resultParam) == 16);
static_assert(offsetof(_TInterpreterRun, inParams) == 48);
static_assert(offsetof(_TInterpreterRun, outParams) == 56);
static_assert(offsetof(_TInterpreterRun, paramCount) == 64);
static_assert(offsetof(_TInterpreterRun, traceOn) == 68);
static_assert(offsetof(_TInterpreterRun, runMode) == 72);
static_assert(offsetof(_TInterpreterRun, errorLine) == 76);
static_assert(offsetof(_TInterpreterRun, messageLevel) == 80);
static_assert(offsetof(_TInterpreterRun, stopLine) == 84);
static_assert(offsetof(_TInterpreterRun, programHandle) == 88);
static_assert(offsetof(_TInterpreterRun, errorBlockLine) == 92);
static_assert(sizeof(_TEvalTerm) == 40);
static_assert(offsetof(_TEvalTerm, expression) == 0);
static_assert(offsetof(_TEvalTerm, params) == 8);
static_assert(offsetof(_TEvalTerm, paramCount) == 16);
static_assert(offsetof(_TEvalTerm, resultCell) == 24);
#else
_Static_assert(sizeof(_TValueCell) == 16, "value cell");
_Static_assert(sizeof(_TParamRec) == 32, "parameter record");
_Static_assert(sizeof(_TInterpreterRun) == 96, "run record");
_Static_assert(sizeof(_TEvalTerm) == 40, "term record");
#endif

#endif /* KVRINTERPRETER_H */
