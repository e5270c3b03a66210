#include <merovance/settings.hpp>

#include "file_io.hpp"
#include "json_text.hpp"

#include <merovance/log.hpp>

#include <fcntl.h>
#include <fmt/format.h>
#include <stdio.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <optional>
#include <vector>

namespace merovance {
namespace {

using nlohmann::json;

constexpr const char* kInvalid = "config.json inválido";

// Rendering a document recurses once per level; a deeper document than any
// settings file needs is refused before it is read.
constexpr std::size_t kMaxDepth = 512;

bool too_deep(std::span<const std::uint8_t> text) {
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const auto byte : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (byte == '\\') {
        escaped = true;
      } else if (byte == '"') {
        in_string = false;
      }
    } else if (byte == '"') {
      in_string = true;
    } else if (byte == '[' || byte == '{') {
      if (++depth > kMaxDepth) return true;
    } else if ((byte == ']' || byte == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

Result<json> parse_settings(std::span<const std::uint8_t> text) {
  if (too_deep(text)) {
    return fail(Error(fmt::format("nesting deeper than {} levels", kMaxDepth)).context(kInvalid));
  }
  try {
    return json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    return fail(Error(json_error_text(e.what())).context(kInvalid));
  }
}

// Moves the settings file `path`, which the launcher's user may not read,
// to a new name beside it that nothing else uses (`kKeptSettingsPrefix`).
Result<SettingsKept> keep_aside(const std::filesystem::path& path, FileOps& ops) {
  struct stat info {};
  if (const auto looked = ops.link_status(path, info)) return fail(Error::from_os(looked, path));
  // Sixteen tries: another name taken each time would be someone guessing
  // 64 random bits.
  for (int tries = 0; tries < 16; ++tries) {
    auto name = random_name(kKeptSettingsPrefix);
    if (!name) return fail(Error::from_os(name.error()));
    const auto kept = path.parent_path() / *name;
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0) {
      log_info(
          fmt::format("{} belonged to {} and could not be read: moved to {}; a new one is made",
                      path.filename().string(), user_name(info.st_uid), *name));
      return SettingsKept{kept, info.st_uid};
    }
    if (errno != EEXIST) return fail(Error::from_errno(errno, path));
  }
  return fail(Error::from_errno(EEXIST, path));
}

}  // namespace

Result<std::string> rewrite_settings(std::optional<std::span<const std::uint8_t>> existing,
                                     const Connection& connection) {
  json doc = json::object();
  if (existing) {
    auto parsed = parse_settings(*existing);
    if (!parsed) return fail(std::move(parsed.error()));
    if (!parsed->is_null()) doc = std::move(*parsed);
  }
  if (!doc.is_object()) return fail(Error("o documento não é um objeto").context(kInvalid));

  doc["login_servers"] = json::array({json{{"host", connection.host},
                                           {"name", connection.name},
                                           {"packetver", connection.packetver},
                                           {"port", connection.port}}});
  doc["data_dir"] = connection.data_dir;
  doc["account_backgrounds"] = connection.account_backgrounds;
  // The reader accepts only valid UTF-8, so nothing is replaced in practice.
  return doc.dump(2, ' ', false, json::error_handler_t::replace);
}

Result<std::optional<SettingsKept>> update_connection_config(
    const std::filesystem::path& settings_path, const Connection& connection, FileOps& ops) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const bool had_settings = fs::exists(fs::symlink_status(settings_path, ec));
  // Older versions moved the settings aside before moving the new file in; a
  // run that ended between the two left the player's settings only in the
  // backup, and they are taken from there.
  const auto backup = settings_path.parent_path() / kSettingsBackup;
  const bool have_backup = fs::is_regular_file(fs::symlink_status(backup, ec));
  std::optional<fs::path> source;
  if (fs::is_regular_file(settings_path, ec)) {
    source = settings_path;
  } else if (!had_settings && have_backup) {
    source = backup;
  }

  std::optional<std::vector<std::uint8_t>> old;
  std::optional<SettingsKept> kept;
  if (source) {
    auto read = read_whole_file(*source);
    if (!read && read.error() == Error::from_errno(EACCES, *source)) {
      // Another user's (root's, written by a run under sudo) that this one
      // may not read: the client cannot read it either. It is kept for its
      // owner to give back, and the player's settings start anew.
      auto moved = keep_aside(*source, ops);
      if (!moved) return fail(std::move(moved.error()));
      kept = std::move(*moved);
    } else if (!read) {
      return fail(std::move(read.error()));
    } else {
      old = std::move(*read);
    }
  }
  auto text = old ? rewrite_settings(std::span<const std::uint8_t>(*old), connection)
                  : rewrite_settings(std::nullopt, connection);
  if (!text) return fail(std::move(text.error()));

  // Flushed first, then renamed over the old file in one step: there is no
  // moment without a complete settings file.
  const auto part = settings_path.parent_path() / kSettingsPart;
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(text->data()), text->size());
  if (auto written = write_file_synced(part, bytes); !written) return fail(written.error());
  if (const auto moved = ops.rename(part, settings_path)) {
    if (!had_settings || kept) return fail(Error::from_os(moved, settings_path));
    return fail(Error::from_os(moved, settings_path).context("falha ativando configuração"));
  }
  if (have_backup) remove_old_backup(ops, backup);
  return kept;
}

}  // namespace merovance
