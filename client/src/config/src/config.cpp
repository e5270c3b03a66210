#include <kelvanor/client/config/config.hpp>

#include <kelvanor/common/file.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/common/text.hpp>

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace kelvanor::client::config {

constexpr auto json_record(std::type_identity<Config>) {
  using namespace kelvanor::common::json;
  using R = Config;
  return record<R>(
      "Config", field("login_servers", &R::login_servers),
      field("keep_login_id", &R::keep_login_id), field("saved_username", &R::saved_username),
      field("screen_width", &R::screen_width), field("screen_height", &R::screen_height),
      field("bgm_volume", &R::bgm_volume), field("sfx_volume", &R::sfx_volume),
      field("bgm_enabled", &R::bgm_enabled), field("sfx_enabled", &R::sfx_enabled),
      field("bgm_path", &R::bgm_path), field("emblem_path", &R::emblem_path),
      field("free_camera", &R::free_camera), field("dpi_scale", &R::dpi_scale),
      field("grf_paths", &R::grf_paths), field("data_dir", &R::data_dir),
      field("debug_network_delay_ms", &R::debug_network_delay_ms), field("debug", &R::debug),
      field("window_state", &R::window_state),
      field("hotkey_visible_rows", &R::hotkey_visible_rows), field("battle_mode", &R::battle_mode),
      field("fog", &R::fog), field("fullscreen", &R::fullscreen),
      field("show_skill_effects", &R::show_skill_effects), field("refuse_trade", &R::refuse_trade),
      field("refuse_party_invite", &R::refuse_party_invite),
      field("no_item_amount_question", &R::no_item_amount_question), field("display", &R::display),
      field("snap", &R::snap), field("last_char_slot", &R::last_char_slot),
      field("map_recovery_command", &R::map_recovery_command),
      field("shortcut_commands", &R::shortcut_commands), field("keybindings", &R::keybindings),
      field("emotion_keys", &R::emotion_keys),
      field("account_backgrounds", &R::account_backgrounds),
      field("admin_account_ids", &R::admin_account_ids),
      field("see_self_as_gm_when_gm", &R::see_self_as_gm_when_gm), field("custom", &R::custom),
      field("accessibility", &R::accessibility));
}

struct Config::RejectedFile {
  // The first save must still copy the rejected bytes aside.
  bool keep_pending = true;
  // They could not be kept: this run never overwrites the file.
  bool saves_blocked = false;
};

namespace {

constexpr std::string_view kLogTarget = "kelvanor_client::config";

using common::file::read_file;
using common::file::valid_utf8;

void complete(Config& config) {
  config.keybindings.fill_missing_from_defaults();
  if (config.custom.legacy_accessibility) config.accessibility.bold_name_plates = true;
}

}  // namespace

std::string login_server_address(const LoginServer& server) {
  return fmt::format("{}:{}", server.host, server.port);
}

std::vector<std::string> default_account_backgrounds() {
  return {"data/texture/유저인터페이스/kvl_title.bmp", "data/texture/유저인터페이스/kvl_title2.bmp",
          "data/texture/유저인터페이스/kvl_title3.bmp"};
}

Config Config::default_() { return Config{}; }

bool Config::is_gm_account(std::uint32_t account_id) const {
  return std::find(admin_account_ids.begin(), admin_account_ids.end(), account_id) !=
         admin_account_ids.end();
}

tl::expected<Config, common::json::JsonError> parse_config(std::string_view text) {
  return common::json::read_json<Config>(text);
}

std::string config_to_json(const Config& config) { return common::json::write_json(config); }

Config Config::load_or_default(const std::filesystem::path& path) {
  const auto log = common::logger(kLogTarget);
  std::error_code status_error;
  const auto status = std::filesystem::status(path, status_error);
  if (status.type() == std::filesystem::file_type::not_found) {
    Config config = default_();
    complete(config);
    config.save(path);
    return config;
  }

  std::string text;
  bool rejected = false;
  if (status_error) {
    log->warn("Failed to read config: {}, using defaults", status_error.message());
    rejected = true;
  } else if (auto bytes = read_file(path); !bytes) {
    log->warn("Failed to read config: {}, using defaults", bytes.error());
    rejected = true;
  } else if (!valid_utf8(*bytes)) {
    log->warn("Failed to read config: stream did not contain valid UTF-8, using defaults");
    rejected = true;
  } else {
    text = std::move(*bytes);
  }

  Config config = default_();
  if (auto parsed = parse_config(text)) {
    config = std::move(*parsed);
  } else {
    log->warn("Failed to parse config: {}, using defaults", parsed.error().message());
    rejected = true;
  }
  complete(config);
  if (rejected) config.save_guard.rejected = std::make_shared<RejectedFile>();
  return config;
}

void Config::save(const std::filesystem::path& path) const {
  const auto log = common::logger(kLogTarget);
  if (RejectedFile* rejected = save_guard.rejected.get()) {
    if (rejected->saves_blocked) {
      log->debug("Not saving config to {}: its unreadable contents could not be kept",
                 path.string());
      return;
    }
    if (rejected->keep_pending) {
      std::filesystem::path kept = path;
      kept += ".bad";
      std::error_code error;
      std::filesystem::copy_file(path, kept, std::filesystem::copy_options::overwrite_existing,
                                 error);
      if (error && error != std::errc::no_such_file_or_directory) {
        rejected->saves_blocked = true;
        log->warn(
            "Could not keep the unreadable config {} as {}: {}; settings will not be saved "
            "during this run",
            path.string(), kept.string(), error.message());
        return;
      }
      rejected->keep_pending = false;
      if (!error) {
        log->warn("The unreadable config {} was kept as {}", path.string(), kept.string());
      }
    }
  }
  if (auto written = common::file::write_text_atomically(path, config_to_json(*this)); !written) {
    log->warn("Failed to save config to {}: {}", path.string(), written.error());
  }
}

}  // namespace kelvanor::client::config
