// The host's seventeen callbacks as the library keeps them after fnKVRInterpreterInit.
#pragma once

#include "KVRInterpreter.h"

namespace interpreter {

struct TCallbacks {
    TfnVdiDatei VdiDatei = nullptr;
    TfnVdiIWert VdiIWert = nullptr;
    TfnVdiRWert VdiRWert = nullptr;
    TfnVdiCWert VdiCWert = nullptr;
    TfnVdiIndex VdiIndex = nullptr;
    TfnVdiAktuell VdiAktuell = nullptr;
    TfnVdiFolge VdiFolge = nullptr;
    TfnVdiVorher VdiVorher = nullptr;
    TfnVdiErster VdiErster = nullptr;
    TfnVdiLetzter VdiLetzter = nullptr;
    TfnVdiFind VdiFind = nullptr;
    TfnKVRWriteln KVRWriteln = nullptr;
    TfnKVRGetRecord KVRGetRecord = nullptr;
    TfnKVRLocate KVRLocate = nullptr;
    TfnTraceSink TraceSink = nullptr;
    TfnListingSink ListingSink = nullptr;
    TfnErrorSink ErrorSink = nullptr;

    // True when every callback is registered (a program may call host functions only then).
    bool Complete() const
    {
        return VdiDatei && VdiIWert && VdiRWert && VdiCWert && VdiIndex && VdiAktuell && VdiFolge &&
               VdiVorher && VdiErster && VdiLetzter && VdiFind && KVRWriteln && KVRGetRecord && KVRLocate &&
               TraceSink && ListingSink && ErrorSink;
    }
};

} // namespace interpreter
