#include <merovance/client_start.hpp>

#include <merovance/trust.hpp>
#include <merovance/update.hpp>

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <utility>

extern char** environ;

namespace merovance {
namespace client_start {

// Whether `path`, with symbolic links resolved, lies inside `folder`.
Result<bool> resolves_inside(const std::filesystem::path& folder,
                             const std::filesystem::path& path) {
  std::error_code ec;
  const auto resolved_folder = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return fail(Error::from_os(ec));
  const auto resolved = std::filesystem::weakly_canonical(path, ec);
  if (ec) return fail(Error::from_os(ec));
  const auto [folder_end, path_at] = std::mismatch(resolved_folder.begin(), resolved_folder.end(),
                                                   resolved.begin(), resolved.end());
  return folder_end == resolved_folder.end() && path_at != resolved.end();
}

// What a link at the client's name is: where it leads decides.
Result<ClientFile> link_kind(const std::filesystem::path& folder,
                             const std::filesystem::path& program) {
  const auto inside = resolves_inside(folder, program);
  if (!inside) return fail(inside.error());
  return *inside ? ClientFile::kLink : ClientFile::kOutside;
}

}  // namespace client_start

std::string_view ClientProgram::refusal_reason() const {
  switch (kind_) {
    case ClientFile::kOutside:
      return "o cliente está fora da pasta do jogo";
    case ClientFile::kLink:
      return "o cliente é um link simbólico";
    case ClientFile::kUntrusted:
      return distrust_reason(Trusted::kClient, writers_);
    case ClientFile::kMissing:
    case ClientFile::kProgram:
      break;
  }
  return "cliente não encontrado";
}

Result<ClientProgram> ClientProgram::open(Trust& trust, const std::filesystem::path& program) {
  const auto& folder = trust.folder();
  const auto link = [&]() -> Result<ClientProgram> {
    return client_start::link_kind(folder, program).map([](ClientFile kind) {
      return ClientProgram(kind, -1);
    });
  };
  // The name is looked at before it is opened, so that opening has no
  // effect of its own (a device, a pipe with no writer).
  struct stat info {};
  if (::lstat(program.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ClientProgram(ClientFile::kMissing, -1);
    return fail(Error::from_errno(errno));
  }
  if (S_ISLNK(info.st_mode)) return link();
  if (!S_ISREG(info.st_mode)) return ClientProgram(ClientFile::kMissing, -1);

  // From here on the open file decides, whatever stands at the name.
  const int fd = ::open(program.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ELOOP) return link();  // put there since its status was taken
    if (errno == ENOENT || errno == ENOTDIR) return ClientProgram(ClientFile::kMissing, -1);
    return fail(Error::from_errno(errno));
  }
  ClientProgram opened(ClientFile::kProgram, fd);
  if (::fstat(fd, &info) != 0) return fail(Error::from_errno(errno));
  if (!S_ISREG(info.st_mode)) return ClientProgram(ClientFile::kMissing, -1);
  // Where the open file lies, whatever folder a link on the way led to.
  std::error_code ec;
  const auto opened_at = std::filesystem::read_symlink(fmt::format("/proc/self/fd/{}", fd), ec);
  if (ec) return fail(Error::from_os(ec));
  const auto inside = client_start::resolves_inside(folder, opened_at);
  if (!inside) return fail(inside.error());
  if (!*inside) return ClientProgram(ClientFile::kOutside, -1);
  // Someone else who may write the file could change it between its check
  // and its start.
  const auto writers = trust.writers_of(fd, info);
  if (!writers) return fail(writers.error());
  if (*writers != Writers::kOwnerOnly) return ClientProgram(ClientFile::kUntrusted, -1, *writers);
  return opened;
}

ClientProgram::ClientProgram(ClientProgram&& other) noexcept
    : kind_(other.kind_), writers_(other.writers_), fd_(std::exchange(other.fd_, -1)) {}

ClientProgram::~ClientProgram() {
  if (fd_ >= 0) ::close(fd_);
}

Result<std::string> ClientProgram::sha256() {
  if (::lseek(fd_, 0, SEEK_SET) != 0) return fail(Error::from_errno(errno));
  return sha256_descriptor(fd_);
}

Result<void> ClientProgram::make_executable() {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return fail(Error::from_errno(errno));
  const mode_t current = info.st_mode & 07777;
  mode_t mode = current;
  if ((mode & S_IRUSR) != 0) mode |= S_IXUSR;
  if ((mode & S_IRGRP) != 0) mode |= S_IXGRP;
  if ((mode & S_IROTH) != 0) mode |= S_IXOTH;
  if (mode == current) return {};
  // Making a file executable must not make a program that runs as its owner.
  if (::fchmod(fd_, mode & 0777) != 0) return fail(Error::from_errno(errno));
  return {};
}

Result<void> ClientProgram::start(const std::filesystem::path& given) const {
  // The child changes folder before it starts the program: its name is
  // given whole.
  std::error_code ec;
  const auto program = std::filesystem::absolute(given, ec);
  if (ec) return fail(Error::from_os(ec));
  const auto folder =
      program.has_parent_path() ? program.parent_path() : std::filesystem::path(".");
  // Everything the child uses is made before the fork: between fork and exec
  // it only makes system calls, as a child of a process with threads must.
  std::string argument0 = program.string();
  char* arguments[] = {argument0.data(), nullptr};
  char** const environment = environ;
  const int fd = fd_;
  // The child writes its errno here when it cannot start the program; the
  // pipe closes without a word when it can.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return fail(Error::from_errno(errno));
  const pid_t child = ::fork();
  if (child == 0) {
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    ::sigaction(SIGCHLD, &defaults, nullptr);
    int error = 0;
    // The client runs as the launcher's user, whatever set-id bit it has.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::chdir(folder.c_str()) != 0) {
      error = errno;
    } else {
      ::fexecve(fd, arguments, environment);
      // The interpreter of a script opens it as /dev/fd/N (its `$0`), which a
      // file closed on exec no longer names: the script keeps it open then.
      if (errno == ENOENT && ::fcntl(fd, F_SETFD, 0) == 0) ::fexecve(fd, arguments, environment);
      error = errno;
    }
    (void)!::write(report[1], &error, sizeof error);
    ::_exit(127);
  }
  const int fork_error = errno;
  ::close(report[1]);
  if (child < 0) {
    ::close(report[0]);
    return fail(Error::from_errno(fork_error));
  }
  int error = 0;
  ssize_t got = 0;
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got != static_cast<ssize_t>(sizeof error)) return {};
  // The child that failed has ended or is about to; with SIGCHLD ignored the
  // system reaps it, and the wait returns once it is gone.
  (void)::waitpid(child, nullptr, 0);
  return fail(Error::from_errno(error));
}

Result<void> start_verified_client(const UiMessage::Finished& verified, FileOps& ops) {
  const auto& folder = verified.folder;
  const auto& program = verified.client;
  const auto relative = program.lexically_relative(folder);
  const auto file = shorten_middle(relative.generic_string());
  const auto refused = [&](std::string_view reason) {
    return fail(fmt::format("{}: {}", reason, file));
  };
  const auto failed = [&](const Error& error) { return refused(to_string(error)); };
  // What the client reads: someone else who may change it could put another
  // program, other game data or another login server in its place.
  Trust trust(ops);
  const auto checked = [&]() -> Result<void> {
    if (auto entered = trust.enter(folder); !entered) return fail(std::move(entered.error()));
    return check_installation(trust, {verified.files, relative, verified.data_folder},
                              ListedFiles::kAndThemselves);
  }();
  if (!checked) return fail(Error(checked.error()).relative_to(folder));
  auto opened = ClientProgram::open(trust, program);
  if (!opened) return failed(opened.error());
  if (opened->kind() != ClientFile::kProgram) return refused(opened->refusal_reason());
  // The client is read once more; next to what starting it costs, that is
  // little (1.6 GB/s here).
  const auto digest = opened->sha256();
  if (!digest) return failed(digest.error());
  if (*digest != verified.sha256) return refused("o cliente foi alterado depois da verificação");
  if (auto ready = opened->make_executable(); !ready) return failed(ready.error());
  if (auto started = opened->start(program); !started) return failed(started.error());
  return {};
}

}  // namespace merovance
