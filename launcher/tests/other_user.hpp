// Running some steps of a test as another user: on a thread of its own whose
// identity alone changes (the system calls themselves act on the calling
// thread; the C library's wrappers would change every thread), so that the
// test's servers and the rest of the process stay root.
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <thread>

namespace merovance::testing {

// The user tests become: nobody, whose primary group nogroup is shared.
inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;
// A third user, who owns files the launcher's user may not replace.
inline constexpr uid_t kThirdUser = 1;

// Runs `body` as `user` with the group `group` and no others; false when the
// identity cannot be taken (the test does not run as root).
inline bool as_user(uid_t user, gid_t group, const std::function<void()>& body) {
  bool became = false;
  std::thread([&] {
    became = ::syscall(SYS_setgroups, 0, nullptr) == 0 &&
             ::syscall(SYS_setresgid, group, group, group) == 0 &&
             ::syscall(SYS_setresuid, user, user, user) == 0;
    if (became) body();
  }).join();
  return became;
}

}  // namespace merovance::testing
