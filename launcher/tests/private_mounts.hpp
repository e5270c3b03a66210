// Running some steps of a test with file systems mounted for them alone: on
// a thread of its own in a mount namespace of its own, so that the rest of
// the process and the machine see nothing of them.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <thread>

namespace merovance::testing {

struct Mount {
  std::string source;  // a file system's name, or the path bound
  std::string target;
  const char* type = nullptr;  // none: a bind mount of `source`
  unsigned long flags = 0;
  std::string options;
};

// Runs `body` with `mounts` made, in order; false when they cannot be made
// (the test does not run as root).
inline bool with_mounts(std::initializer_list<Mount> mounts, const std::function<void()>& body) {
  bool mounted = false;
  std::thread([&] {
    mounted = ::unshare(CLONE_NEWNS) == 0 &&
              ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    for (const auto& m : mounts) {
      if (!mounted) break;
      mounted = ::mount(m.source.c_str(), m.target.c_str(), m.type,
                        m.type == nullptr ? MS_BIND | m.flags : m.flags,
                        m.options.empty() ? nullptr : m.options.c_str()) == 0;
    }
    if (mounted) body();
  }).join();
  return mounted;
}

}  // namespace merovance::testing
