#include <merovance/settings.hpp>

#include "file_io.hpp"
#include "json_text.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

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

Result<void> update_connection_config(const std::filesystem::path& settings_path,
                                      const Connection& connection, FileOps& ops) {
  std::error_code ec;
  std::string text;
  if (std::filesystem::is_regular_file(settings_path, ec)) {
    auto old = read_whole_file(settings_path);
    if (!old) return fail(Error::from_os(old.error()));
    auto rewritten = rewrite_settings(std::span<const std::uint8_t>(*old), connection);
    if (!rewritten) return fail(std::move(rewritten.error()));
    text = std::move(*rewritten);
  } else {
    auto rewritten = rewrite_settings(std::nullopt, connection);
    if (!rewritten) return fail(std::move(rewritten.error()));
    text = std::move(*rewritten);
  }

  // Flushed before the swap, so that a crash cannot leave an empty settings file.
  const auto part = with_extension(settings_path, "json.part");
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  if (const auto written = write_file_synced(part, bytes)) return fail(Error::from_os(written));

  if (!std::filesystem::exists(std::filesystem::symlink_status(settings_path, ec))) {
    if (const auto moved = ops.rename(part, settings_path)) return fail(Error::from_os(moved));
    return {};
  }
  return activate(ops, part, settings_path, with_extension(settings_path, "json.merovance-backup"),
                  "falha ativando configuração");
}

}  // namespace merovance
