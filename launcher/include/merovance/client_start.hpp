// Starting the client program: no arguments, the launcher's environment and
// standard handles, working directory the program's folder. The launcher
// neither waits for it nor keeps a handle. Only the program a run verified
// is started: the run's checks are made again at the click.
//
// Threads: the GUI thread (the run calls `inspect_client` on its worker).
// Failure: an error saying why; nothing is started then.
#pragma once

#include <merovance/error.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

namespace merovance {

// What stands at the client program's path.
enum class ClientFile : std::uint8_t {
  kProgram,  // a regular file inside the game folder, not a link
  kMissing,  // nothing, or something other than a regular file
  kLink,     // a symbolic link to something inside the game folder
  kOutside,  // with links resolved, a path outside the game folder
};

// What stands at `program`, a path below `folder`; an error of the system
// while resolving links names the path.
[[nodiscard]] Result<ClientFile> inspect_client(const std::filesystem::path& folder,
                                                const std::filesystem::path& program);

// Starts `program` when it is still the client a run verified: inside
// `folder`, a regular file and not a link, its bytes with the SHA-256
// `sha256` (64 lower-case hexadecimal digits). Otherwise "o cliente está
// fora da pasta do jogo: {program}", "o cliente é um link simbólico:
// {program}", "cliente não encontrado: {program}" or "o cliente foi alterado
// depois da verificação: {program}".
[[nodiscard]] Result<void> start_verified_client(const std::filesystem::path& folder,
                                                 const std::filesystem::path& program,
                                                 const std::string& sha256);

// Starts `program` as it is. Files arrive without execute permission: it is
// added wherever read permission is set before the program is started
// (content and digest stay the same). The child gets the default action for
// SIGCHLD back, which the launcher ignores so that no finished client is
// left as a zombie.
[[nodiscard]] Result<void> start_client(const std::filesystem::path& program);

}  // namespace merovance
