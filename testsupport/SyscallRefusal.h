#pragma once

// For a child process of a test: from the call on, the system refuses one kind of file operation to
// the process, as a medium or a permission would refuse it: every open that creates a file, every
// write (to a descriptor above the standard ones, but Spared), every sync, or every rename and hard
// link, each with the errno given. A filter of the kernel's (seccomp) does it; it cannot be taken
// back, so only a child that ends after its work calls it. False where the system has no such filter.

#include <cerrno>
#include <cstddef>
#include <vector>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

enum class TRefusedOperation { CreatingOpen, Write, Sync, Rename };

inline bool RefuseFromNowOn(TRefusedOperation operation, int error, int spared = -1)
{
    using TFilter = std::vector<sock_filter>;
    const auto refuse = sock_filter BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (unsigned(error) & SECCOMP_RET_DATA));
    const auto allow = sock_filter BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    const auto loadNumber = sock_filter BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    const auto loadArgument = [](int n) { return sock_filter BPF_STMT(BPF_LD | BPF_W | BPF_ABS, unsigned(offsetof(seccomp_data, args) + 8 * n)); };
    // Refuses the calls Numbers outright.
    const auto anyOf = [&](const std::vector<int>& numbers) {
        TFilter f{loadNumber};
        for (const int n : numbers) {
            f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(n), 0, 1));
            f.push_back(refuse);
        }
        f.push_back(allow);
        return f;
    };
    TFilter filter{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
                   BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0), allow};
    TFilter rest;
    switch (operation) {
    case TRefusedOperation::CreatingOpen:
        // open(path, flags), openat(dir, path, flags), creat(path): only with O_CREAT.
        rest = {loadNumber,
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_creat, 0, 1), refuse,
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_open, 0, 3), loadArgument(1),
                BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_CREAT, 0, 1), refuse,
                loadNumber,
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3), loadArgument(2),
                BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_CREAT, 0, 1), refuse,
                allow};
        break;
    case TRefusedOperation::Write: {
        // A write call jumps past the allow that ends the list of numbers; the standard descriptors
        // and Spared (the test's report) write on.
        const std::vector<int> writes{__NR_write, __NR_pwrite64, __NR_writev, __NR_pwritev, __NR_pwritev2, __NR_fallocate};
        rest = {loadNumber};
        for (size_t i = 0; i < writes.size(); ++i)
            rest.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(writes[i]), static_cast<unsigned char>(writes.size() - i), 0));
        rest.push_back(allow);
        rest.push_back(loadArgument(0));
        rest.push_back(BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, 2, 0, 2));
        rest.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(spared), 1, 0));
        rest.push_back(refuse);
        rest.push_back(allow);
        break;
    }
    case TRefusedOperation::Sync:
        rest = anyOf({__NR_fsync, __NR_fdatasync, __NR_syncfs, __NR_sync_file_range});
        break;
    case TRefusedOperation::Rename:
        rest = anyOf({__NR_rename, __NR_renameat, __NR_renameat2, __NR_link, __NR_linkat});
        break;
    }
    filter.insert(filter.end(), rest.begin(), rest.end());
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

} // namespace testsupport
