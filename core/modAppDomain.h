#pragma once

// The application domain: one process-wide instance; it holds no data that anything reads.

namespace core {

class TModelAppDomain {
public:
    void Initialize() {}
};

} // namespace core
