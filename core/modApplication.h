#pragma once

// The process-wide application object. Every Acquire adds one reference to the one instance
// (creating it with its properties on the first), every Release takes one away; the release that
// brings the count to 0 frees the properties and the instance.

#include "modApplicationProperties.h"

#include <memory>

namespace core {

class TModelApplication {
public:
    static TModelApplication* Acquire();
    /// Nothing when no instance exists.
    static void Release();
    /// The instance, or none; adds no reference.
    static TModelApplication* Instance();
    static int ReferenceCount();

    TModelApplicationProperty* GetProperties() { return &FProperties; }

private:
    TModelApplication() = default;
    TModelApplicationProperty FProperties;
};

} // namespace core
