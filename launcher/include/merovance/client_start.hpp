// Starting the client program: no arguments, the launcher's environment and
// standard handles, working directory the program's folder, and no new
// privileges: a set-user-id or set-group-id bit on it is not honoured, the
// client runs as the launcher's user. The launcher neither waits for it nor
// keeps a handle. Only the program a run verified is started: the client is
// opened once, and the open file is what is checked, hashed and started,
// whatever its path names meanwhile.
//
// Threads: the GUI thread (the run checks the client on its worker).
// Failure: an error saying why; nothing is started then.
#pragma once

#include <merovance/error.hpp>
#include <merovance/trust.hpp>
#include <merovance/ui_message.hpp>

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace merovance {

// What stands at the client program's path.
enum class ClientFile : std::uint8_t {
  kProgram,    // a regular file inside the game folder, not a link
  kMissing,    // nothing, or something other than a regular file
  kLink,       // a symbolic link to something inside the game folder
  kOutside,    // with links resolved, a path outside the game folder
  kUntrusted,  // a regular file someone else may change, as `refusal_reason` says
};

// The client program, opened once for its check and its start.
class ClientProgram {
 public:
  // Opens `program`, a path below the game folder `trust` has entered,
  // without following a link at its last name. `kind()` says what stands
  // there; only a `kProgram` is open: its file, as opened, lies inside the
  // game folder, and no one but its owner, the launcher's user or root, may
  // write it (`Trust::writers_of`). An error of the system other than a
  // missing file is its text alone: the caller names the file.
  [[nodiscard]] static Result<ClientProgram> open(Trust& trust,
                                                  const std::filesystem::path& program);

  ClientProgram(ClientProgram&& other) noexcept;
  ClientProgram& operator=(ClientProgram&&) = delete;
  ClientProgram(const ClientProgram&) = delete;
  ClientProgram& operator=(const ClientProgram&) = delete;
  ~ClientProgram();

  [[nodiscard]] ClientFile kind() const { return kind_; }
  // Why a client of any kind but `kProgram` is not started, as the window
  // says it before the file: "o cliente está fora da pasta do jogo", "o
  // cliente é um link simbólico", "cliente não encontrado", and the trust
  // rule's texts of the client (`distrust_reason`).
  [[nodiscard]] std::string_view refusal_reason() const;

  // The SHA-256 of the open file's bytes (`sha256_descriptor`), read once.
  [[nodiscard]] Result<std::string> sha256();

  // Files arrive without execute permission: it is added, through the open
  // file, wherever read permission is set, and a set-id bit is dropped with
  // the change (content and digest stay).
  [[nodiscard]] Result<void> make_executable();

  // Starts the open file as a new process, from the folder of `program` (its
  // path when opened). A compiled client gets that path, made absolute, as
  // its name (argv[0]). A client that is a script is started by its
  // interpreter, which the system hands the open file as "/dev/fd/{N}": that
  // is the script's name (`$0`), so a script finds its files from its
  // working folder, which is its own folder (`cd "$(dirname "$0")"` would
  // lead into /dev/fd).
  // The child gets the default action for SIGCHLD back, which the launcher
  // ignores so that no finished client is left as a zombie. An error of the
  // system, as the child met it, is its text alone.
  [[nodiscard]] Result<void> start(const std::filesystem::path& program) const;

 private:
  ClientProgram(ClientFile kind, int fd, Writers writers = Writers::kOwnerOnly)
      : kind_(kind), writers_(writers), fd_(fd) {}
  ClientFile kind_;
  Writers writers_;
  int fd_;
};

// Starts the client `verified.client` when it is still the client the run
// `verified` verified: inside the game folder `verified.folder`, a regular
// file and not a link, writable by no one but its owner, the launcher's
// user or root, its bytes with the SHA-256 `verified.sha256`; and when what
// the client reads still passes the trust rule: every folder from the root
// down to the game folder and to each listed file and the client, the data
// folder and the folders below it, the settings file, and each listed file
// itself, by its status (`check_installation`, whose texts name the folder
// or the file; the archive is not read again). The reason comes first, then
// the client relative to the game folder: `refusal_reason` ("{reason}:
// {file}"), "o cliente foi alterado depois da verificação: {file}", or the
// system's text ("{text}: {file}"). The trust rule asks the system through
// `ops`.
[[nodiscard]] Result<void> start_verified_client(const UiMessage::Finished& verified,
                                                 FileOps& ops = real_file_ops());

}  // namespace merovance
