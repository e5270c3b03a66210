// The rewrite of the client's settings file ("config.json"): the three
// connection keys the manifest gives are replaced, every other key is kept.
//
// Owns: `update_connection_config` and the pure text rewrite under it.
// Threads: called from the update worker; it takes no lock on the file.
// Failure: an error chain; the old file stays in place byte for byte unless
// the new one was moved over it completely.
#pragma once

#include <merovance/error.hpp>
#include <merovance/file_ops.hpp>
#include <merovance/manifest.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include <sys/types.h>

namespace merovance {

// The new text of a settings document: `existing` holds the old file's bytes,
// or nothing when there is no file. The old text must be one JSON value, an
// object or null; `login_servers`, `data_dir` and `account_backgrounds` are
// set from `connection`; the result is rendered with two-space indentation,
// keys in byte order, no final line feed.
[[nodiscard]] Result<std::string> rewrite_settings(
    std::optional<std::span<const std::uint8_t>> existing, const Connection& connection);

// Where the rewrite put a settings file the launcher's user could not read.
struct SettingsKept {
  std::filesystem::path kept;  // its new name, beside the settings file
  uid_t owner = 0;
};

// Rewrites the settings file at `settings_path`: the new text goes to
// "config.json.part", flushed to the disk, and is renamed over the old file.
// When the settings file is missing, a "config.json.merovance-backup" that an
// interrupted older run left is the settings kept; a backup is removed once
// the new file is in place. A settings file the launcher's user may not read
// (another user's, root's after a run under sudo) is moved to a new name
// beside it (`kKeptSettingsPrefix` and 16 random hexadecimal digits), kept
// for its owner to give back, and the new file holds the three keys alone:
// the result says where it went. A failed rename is "falha ativando
// configuração" in front of the OS error when an old file existed, the OS
// error alone when not; OS errors name their file.
[[nodiscard]] Result<std::optional<SettingsKept>> update_connection_config(
    const std::filesystem::path& settings_path, const Connection& connection,
    FileOps& ops = real_file_ops());

}  // namespace merovance
