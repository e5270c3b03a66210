#include <merovance/client_start.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

extern char** environ;

namespace merovance {
namespace {

Result<void> make_executable(const std::filesystem::path& program) {
  struct stat info {};
  if (::stat(program.c_str(), &info) != 0) return fail(Error::from_errno(errno));
  mode_t mode = info.st_mode & 07777;
  if ((mode & S_IRUSR) != 0) mode |= S_IXUSR;
  if ((mode & S_IRGRP) != 0) mode |= S_IXGRP;
  if ((mode & S_IROTH) != 0) mode |= S_IXOTH;
  if (mode != (info.st_mode & 07777) && ::chmod(program.c_str(), mode) != 0) {
    return fail(Error::from_errno(errno));
  }
  return {};
}

}  // namespace

Result<void> start_client(const std::filesystem::path& given) {
  // The child changes folder before it starts the program: a relative path
  // would then name another file.
  std::error_code ec;
  const auto program = std::filesystem::absolute(given, ec);
  if (ec) return fail(Error::from_os(ec));
  if (auto ready = make_executable(program); !ready) return ready;
  const auto folder =
      program.has_parent_path() ? program.parent_path() : std::filesystem::path(".");

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  int result = posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGCHLD);
  if (result == 0) result = posix_spawnattr_setsigdefault(&attributes, &defaults);
  if (result == 0) result = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  if (result == 0) {
    std::string argument0 = program.string();
    char* arguments[] = {argument0.data(), nullptr};
    pid_t child = 0;
    result = posix_spawn(&child, program.c_str(), &actions, &attributes, arguments, environ);
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) return fail(Error::from_errno(result));
  return {};
}

}  // namespace merovance
