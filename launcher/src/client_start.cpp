#include <merovance/client_start.hpp>

#include <merovance/update.hpp>

#include <fmt/format.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>

extern char** environ;

namespace merovance {
namespace client_start {

Result<void> make_executable(const std::filesystem::path& program) {
  struct stat info {};
  if (::stat(program.c_str(), &info) != 0) return fail(Error::from_errno(errno, program));
  mode_t mode = info.st_mode & 07777;
  if ((mode & S_IRUSR) != 0) mode |= S_IXUSR;
  if ((mode & S_IRGRP) != 0) mode |= S_IXGRP;
  if ((mode & S_IROTH) != 0) mode |= S_IXOTH;
  if (mode != (info.st_mode & 07777) && ::chmod(program.c_str(), mode) != 0) {
    return fail(Error::from_errno(errno, program));
  }
  return {};
}

// Whether `path`, with symbolic links resolved, lies inside `folder`.
Result<bool> resolves_inside(const std::filesystem::path& folder,
                             const std::filesystem::path& path) {
  std::error_code ec;
  const auto resolved_folder = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return fail(Error::from_os(ec, folder));
  const auto resolved = std::filesystem::weakly_canonical(path, ec);
  if (ec) return fail(Error::from_os(ec, path));
  const auto [folder_end, path_at] = std::mismatch(resolved_folder.begin(), resolved_folder.end(),
                                                   resolved.begin(), resolved.end());
  return folder_end == resolved_folder.end() && path_at != resolved.end();
}

}  // namespace client_start

Result<ClientFile> inspect_client(const std::filesystem::path& folder,
                                  const std::filesystem::path& program) {
  auto inside = client_start::resolves_inside(folder, program);
  if (!inside) return fail(std::move(inside.error()));
  if (!*inside) return ClientFile::kOutside;
  struct stat info {};
  if (::lstat(program.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ClientFile::kMissing;
    return fail(Error::from_errno(errno, program));
  }
  if (S_ISLNK(info.st_mode)) return ClientFile::kLink;
  return S_ISREG(info.st_mode) ? ClientFile::kProgram : ClientFile::kMissing;
}

Result<void> start_verified_client(const std::filesystem::path& folder,
                                   const std::filesystem::path& program,
                                   const std::string& sha256) {
  const auto found = inspect_client(folder, program);
  if (!found) return fail(found.error());
  const auto shown = shorten_middle(program.string());
  switch (*found) {
    case ClientFile::kOutside:
      return fail(fmt::format("o cliente está fora da pasta do jogo: {}", shown));
    case ClientFile::kLink:
      return fail(fmt::format("o cliente é um link simbólico: {}", shown));
    case ClientFile::kMissing:
      return fail(fmt::format("cliente não encontrado: {}", shown));
    case ClientFile::kProgram:
      break;
  }
  // The client is read once more; next to what starting it costs, that is
  // little (1.6 GB/s here).
  auto digest = sha256_file(program);
  if (!digest) return fail(std::move(digest.error()));
  if (*digest != sha256) {
    return fail(fmt::format("o cliente foi alterado depois da verificação: {}", shown));
  }
  return start_client(program);
}

Result<void> start_client(const std::filesystem::path& given) {
  // The child changes folder before it starts the program: a relative path
  // would then name another file.
  std::error_code ec;
  const auto program = std::filesystem::absolute(given, ec);
  if (ec) return fail(Error::from_os(ec, given));
  if (auto ready = client_start::make_executable(program); !ready) return ready;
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
  if (result != 0) return fail(Error::from_errno(result, program));
  return {};
}

}  // namespace merovance
