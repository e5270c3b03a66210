// Starting the client program: no arguments, the launcher's environment and
// standard handles, working directory the program's folder. The launcher
// neither waits for it nor keeps a handle.
//
// Threads: the GUI thread. Failure: the operating system's error; nothing is
// started then.
#pragma once

#include <merovance/error.hpp>

#include <filesystem>

namespace merovance {

// Files arrive without execute permission: it is added wherever read
// permission is set before the program is started (content and digest stay
// the same). The child gets the default action for SIGCHLD back, which the
// launcher ignores so that no finished client is left as a zombie.
[[nodiscard]] Result<void> start_client(const std::filesystem::path& program);

}  // namespace merovance
