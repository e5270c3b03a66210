// The client's settings: the record of "config.json", read once at start-up
// and rewritten whole after every change that must survive.
//
// Owns: `Config` (38 keys, written in declaration order), `LoginServer` and
// `login_server_address`, `default_account_backgrounds`, the text form
// (`parse_config`, `config_to_json`), loading (`Config::load_or_default`) and
// saving (`Config::save`). Main thread only.
//
// Failure: loading never fails. A missing file is created with the
// defaults; a file that cannot be read or parsed is reported by warnings
// (target "kelvanor_client::config") and replaced in memory by the defaults,
// and its bytes are kept as "<path>.bad" by the first save of the run, so
// that one bad value does not silently cost the player every setting. Saves
// write "<path>.tmp" and rename it over the file; a failed save is a warning
// and leaves the file as it was.
#pragma once

#include <kelvanor/client/config/accessibility.hpp>
#include <kelvanor/client/config/custom.hpp>
#include <kelvanor/client/config/window_state.hpp>
#include <kelvanor/common/json_record.hpp>
#include <kelvanor/game/cursor.hpp>
#include <kelvanor/game/display.hpp>
#include <kelvanor/game/emotion.hpp>
#include <kelvanor/game/keybinding.hpp>
#include <kelvanor/profiling/debug_config.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <tl/expected.hpp>

namespace kelvanor::client::config {

// One account server the player can log in to. All four keys are required.
struct LoginServer {
  std::string name;
  std::string host;
  std::uint16_t port = 0;
  // The protocol version (YYYYMMDD) spoken with this server and the servers
  // reached through it.
  std::uint32_t packetver = 0;

  friend bool operator==(const LoginServer&, const LoginServer&) = default;
};

constexpr auto json_record(std::type_identity<LoginServer>) {
  using namespace kelvanor::common::json;
  using R = LoginServer;
  return record<R>("LoginServer", field("name", &R::name), field("host", &R::host),
                   field("port", &R::port), field("packetver", &R::packetver))
      .require_all();
}

// The server's address as the login-server list shows it and a login
// connects to: "host:port", the port in decimal.
[[nodiscard]] std::string login_server_address(const LoginServer& server);

// The archive paths of the three login-screen backgrounds.
[[nodiscard]] std::vector<std::string> default_account_backgrounds();

struct Config {
  std::vector<LoginServer> login_servers = {{"Local", "127.0.0.1", 6900, 20111102}};
  bool keep_login_id = false;
  std::string saved_username;
  // The window's inner size in logical pixels.
  std::uint32_t screen_width = 1024;
  std::uint32_t screen_height = 768;
  float bgm_volume = 0.8f;
  float sfx_volume = 0.8f;
  bool bgm_enabled = true;
  bool sfx_enabled = true;
  std::string bgm_path = "BGM";
  std::string emblem_path = "emblem";
  bool free_camera = false;
  // Interface scale in percent; 0 or less follows the window's own scale.
  float dpi_scale = 125.0f;
  // The primary archive first, then its overlays.
  std::vector<std::string> grf_paths = {"data/data.grf"};
  std::optional<std::string> data_dir;
  std::uint32_t debug_network_delay_ms = 0;
  profiling::debug::DebugConfig debug;
  WindowState window_state;
  std::uint8_t hotkey_visible_rows = 1;
  bool battle_mode = false;
  bool fog = true;
  bool fullscreen = false;
  bool show_skill_effects = true;
  bool refuse_trade = false;
  bool refuse_party_invite = false;
  bool no_item_amount_question = false;
  game::display::DisplayOptions display;
  game::cursor::MouseSnapPrefs snap;
  std::optional<std::uint8_t> last_char_slot;
  std::string map_recovery_command = "@go vudirivi";
  std::vector<std::string> shortcut_commands = game::emotion::default_shortcut_commands();
  game::keybinding::KeyBindings keybindings;
  game::keybinding::EmotionKeys emotion_keys;
  std::vector<std::string> account_backgrounds = default_account_backgrounds();
  // Accounts shown as game masters. Only looks depend on it (markings, chat
  // colour, extra menu entries); nothing may treat it as a right.
  std::vector<std::uint32_t> admin_account_ids;
  bool see_self_as_gm_when_gm = false;
  CustomConfig custom;
  AccessibilityConfig accessibility;

  // The record with every key at its default.
  [[nodiscard]] static Config default_();

  // Reads the file at `path`; never fails (see the top of this header).
  [[nodiscard]] static Config load_or_default(const std::filesystem::path& path);

  // Writes the whole record to `path`.
  void save(const std::filesystem::path& path) const;

  // Whether the account is listed in `admin_account_ids`.
  [[nodiscard]] bool is_gm_account(std::uint32_t account_id) const;

  // What loading left for the saves of this run: whether the rejected file
  // must still be kept, or could not be. Shared by the copies of the record,
  // so that only the first save of the run keeps it. Not a setting: every
  // two values compare equal.
  struct RejectedFile;
  struct SaveGuard {
    std::shared_ptr<RejectedFile> rejected;
    friend bool operator==(const SaveGuard&, const SaveGuard&) { return true; }
  };
  SaveGuard save_guard;

  friend bool operator==(const Config&, const Config&) = default;
};

// The record of a settings text: the whole document or an error ending with
// the line and column. The key bindings are not completed here.
[[nodiscard]] tl::expected<Config, common::json::JsonError> parse_config(std::string_view text);

// The pretty-printed text `Config::save` writes.
[[nodiscard]] std::string config_to_json(const Config& config);

}  // namespace kelvanor::client::config
