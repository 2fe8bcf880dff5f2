#pragma once

// For one test: the process acts as an ordinary account (user and group 65534, no other groups),
// whose file permissions the system checks as it never does for root. Under root only (tests run as
// root); an ordinary account is one already. Everything the process does meanwhile is that account's.

#include <algorithm>

#include <grp.h>
#include <unistd.h>

#include <vector>

namespace testsupport {

class TOrdinaryAccount {
public:
    TOrdinaryAccount()
    {
        if (::geteuid() != 0)
            return;
        FGroups.resize(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
        FGroups.resize(static_cast<size_t>(std::max(::getgroups(static_cast<int>(FGroups.size()), FGroups.data()), 0)));
        Switched = ::setgroups(0, nullptr) == 0 && ::setresgid(Id, Id, 0) == 0 && ::setresuid(Id, Id, 0) == 0;
    }
    ~TOrdinaryAccount()
    {
        if (Switched && ::setresuid(0, 0, 0) == 0) {
            static_cast<void>(::setresgid(0, 0, 0));
            static_cast<void>(::setgroups(FGroups.size(), FGroups.data()));
        }
    }
    TOrdinaryAccount(const TOrdinaryAccount&) = delete;
    TOrdinaryAccount& operator=(const TOrdinaryAccount&) = delete;

    static constexpr uid_t Id = 65534;
    bool Switched = false;

private:
    std::vector<gid_t> FGroups;
};

} // namespace testsupport
