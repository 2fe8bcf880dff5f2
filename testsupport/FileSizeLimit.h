#pragma once

// A nearly full disk for one test: while it lives, no file of the process can grow beyond Bytes.
// A write that would go beyond is cut short, the next one fails (EFBIG) as on a full disk; the
// signal the system sends for it is ignored meanwhile.

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        FFormerHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FFormer);
        rlimit limited = FFormer;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FFormer);
        std::signal(SIGXFSZ, FFormerHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FFormer {};
    void (*FFormerHandler)(int) = nullptr;
};

} // namespace testsupport
