#include <kelvanor/client/config/config.hpp>
#include <kelvanor/models/enums/key_action.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kelvanor::client::config {
namespace {

using game::keybinding::HotkeyAction;
using game::keybinding::KeyBindings;
using game::keybinding::KeyChord;
using profiling::debug::PacketTrace;
using test_support::LogCapture;
using test_support::TempDir;

// How many actions have a chord.
std::size_t bound(const KeyBindings& bindings) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < HotkeyAction::kCount; ++i) {
    if (bindings.get(*HotkeyAction::from_index(i)) != nullptr) ++n;
  }
  return n;
}

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_text(const std::filesystem::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

struct Loaded {
  Config config;
  std::vector<std::string> warnings;
};

// Loads `text` from a file of a fresh folder.
Loaded load_text(std::string_view text) {
  TempDir dir;
  const auto path = dir.path() / "config.json";
  write_text(path, text);
  LogCapture capture;
  Config config = Config::load_or_default(path);
  return {std::move(config), capture.texts(spdlog::level::warn)};
}

TEST(Config, Defaults) {
  const Config config = Config::default_();
  ASSERT_EQ(config.login_servers.size(), 1u);
  EXPECT_EQ(config.login_servers[0], (LoginServer{"Local", "127.0.0.1", 6900, 20111102}));
  EXPECT_EQ(config.screen_width, 1024u);
  EXPECT_EQ(config.screen_height, 768u);
  EXPECT_EQ(config.dpi_scale, 125.0f);
  EXPECT_EQ(config.grf_paths, std::vector<std::string>{"data/data.grf"});
  EXPECT_FALSE(config.data_dir);
  EXPECT_FALSE(config.last_char_slot);
  EXPECT_EQ(config.map_recovery_command, "@go vudirivi");
  ASSERT_EQ(config.shortcut_commands.size(), 10u);
  EXPECT_EQ(config.shortcut_commands[9], "/...");
  EXPECT_EQ(config.keybindings, KeyBindings::defaults());
  EXPECT_TRUE(config.emotion_keys.entries().empty());
  EXPECT_EQ(config.account_backgrounds, default_account_backgrounds());
  EXPECT_EQ(config.account_backgrounds[1], "data/texture/유저인터페이스/kvl_title2.bmp");
  EXPECT_EQ(config.debug, profiling::debug::DebugConfig{});
  EXPECT_EQ(config.custom.aura_level, 99);
  EXPECT_EQ(config.custom.sound.act_percent, 100u);
  EXPECT_TRUE(config.custom.filtering.world && config.custom.sound.stereo);
  EXPECT_FALSE(config.custom.sound.play_when_unfocused);
  EXPECT_FALSE(config.is_gm_account(0));
}

TEST(Config, GameMasterAccounts) {
  Config config;
  config.admin_account_ids = {2000001, 7};
  EXPECT_TRUE(config.is_gm_account(7));
  EXPECT_TRUE(config.is_gm_account(2000001));
  EXPECT_FALSE(config.is_gm_account(8));
}

TEST(ConfigFile, MissingFileIsCreatedWithTheDefaults) {
  TempDir dir;
  const auto path = dir.path() / "config.json";
  LogCapture capture;
  const Config config = Config::load_or_default(path);
  EXPECT_EQ(config, Config{});
  EXPECT_TRUE(capture.texts(spdlog::level::warn).empty());
  const std::string written = read_text(path);
  EXPECT_EQ(written, config_to_json(Config{}));
  EXPECT_TRUE(written.starts_with("{\n  \"login_servers\": [\n    {\n      \"name\": \"Local\""));
  EXPECT_NE(written.find("\"bgm_volume\": 0.8,"), std::string::npos);
  EXPECT_NE(written.find("\"dpi_scale\": 125.0,"), std::string::npos);
  EXPECT_NE(written.find("\"data_dir\": null,"), std::string::npos);
  EXPECT_NE(written.find("\"window_state\": {},"), std::string::npos);
  EXPECT_NE(written.find("kvl_title.bmp"), std::string::npos);
  EXPECT_NE(written.find("\"fill_color\": \"#10EF21\""), std::string::npos);
  EXPECT_EQ(written.find("\"accessibility\": false"), std::string::npos);
  EXPECT_FALSE(written.ends_with("\n"));
}

TEST(ConfigFile, AcceptedDocuments) {
  const Loaded blank = load_text("");
  EXPECT_EQ(blank.config, Config{});
  ASSERT_EQ(blank.warnings.size(), 1u);
  EXPECT_TRUE(blank.warnings[0].starts_with("Failed to parse config: ")) << blank.warnings[0];

  const Loaded empty = load_text(" {} \n");
  EXPECT_TRUE(empty.warnings.empty());
  EXPECT_EQ(empty.config, Config{});
  EXPECT_EQ(bound(empty.config.keybindings), 22u);

  const Loaded values = load_text(R"({
    "dpi_scale": 100, "data_dir": null, "last_char_slot": 4, "extra": [1, {"x": 2}],
    "keybindings": {"ToggleQuest": ["Backquote", false, true, false]},
    "debug": {"trace_packet": "unhandled"},
    "custom": {"filtering": {"sprite_upscale": true}, "aura_level": -1}
  })");
  ASSERT_TRUE(values.warnings.empty()) << values.warnings[0];
  EXPECT_EQ(values.config.dpi_scale, 100.0f);
  EXPECT_FALSE(values.config.data_dir);
  EXPECT_EQ(values.config.last_char_slot, 4);
  EXPECT_EQ(values.config.debug.trace_packet, PacketTrace::Unhandled);
  EXPECT_FALSE(values.config.debug.trace_effects);
  EXPECT_TRUE(values.config.custom.filtering.sprite_upscale);
  EXPECT_TRUE(values.config.custom.filtering.world);
  EXPECT_EQ(values.config.custom.aura_level, -1);
  // The missing binding is completed; the chord is then shared.
  const KeyChord backquote{"Backquote", false, true, false};
  EXPECT_EQ(bound(values.config.keybindings), 22u);
  EXPECT_EQ(*values.config.keybindings.get(HotkeyAction::ToggleWorldMap), backquote);
  EXPECT_EQ(*values.config.keybindings.get(HotkeyAction::ToggleQuest), backquote);

  // The array form of the whole document and of a login server.
  const Loaded array = load_text(R"([[["Main", "10.0.0.1", 7000, 20200101]], true, "me"])");
  ASSERT_TRUE(array.warnings.empty()) << array.warnings[0];
  EXPECT_EQ(array.config.login_servers,
            (std::vector<LoginServer>{{"Main", "10.0.0.1", 7000, 20200101}}));
  EXPECT_TRUE(array.config.keep_login_id);
  EXPECT_EQ(array.config.saved_username, "me");
  EXPECT_EQ(array.config.screen_width, 1024u);
}

TEST(ConfigFile, RejectedDocumentsGiveOneWarningAndTheDefaults) {
  const char* rejected[] = {
      R"({"fog": true, "fog": false})",
      R"({"login_servers": [{"name": "A", "host": "h", "packetver": 1}]})",
      R"({"login_servers": [{"name": "A", "host": "h", "port": 70000, "packetver": 1}]})",
      R"({"login_servers": [{"name": "A", "host": "h", "port": -1, "packetver": 1}]})",
      R"({"login_servers": [["A", "h", 6900]]})",
      R"({"screen_width": 1024.5})",
      R"({"screen_width": -1})",
      R"({"hotkey_visible_rows": 256})",
      R"({"keybindings": {"OpenEverything": ["KeyE", true, false, false]}})",
      R"({"emotion_keys": {"300": ["KeyE", true, false, false]}})",
      R"({"debug": {"trace_packet": "All"}})",
      R"({"debug": {"trace_input": 1}})",
      R"({"debug": null})",
      R"({"window_state": {"800": {"position": [10]}}})",
      R"({"window_state": {"800": {"position": [10, 20, 30]}}})",
      R"({"window_state": {"abc": {}}})",
      R"({"window_state": {"-1": {}}})",
      R"({"window_state": {"800": {"open": true, "open": false}}})",
      R"({"custom": {"aura_level": 40000}})",
      R"({"custom": {"sound": {"act_percent": -1}}})",
      R"({"custom": {"window": {"exclude_close_via_esc": "chat"}}})",
      R"({"accessibility": {"hp_bar": {"fill_color": "##10EF21"}}})",
      R"({"accessibility": {"hp_bar": {"fill_color": "#10EF2"}}})",
      R"({"accessibility": {"hp_bar": {"fill_color": ""}}})",
      R"({"accessibility": {"hp_bar": {"fill_color": "#GG0000"}}})",
      R"({"accessibility": {"hp_bar": {"fill_color": 5}}})",
      R"({"display": {"show_other_damage": 1}})",
      R"({"snap": []}, 1)",
      R"({"data_dir": "x", "screen_height": null})",
      "[1]",
      "\"config\"",
  };
  for (const char* text : rejected) {
    const Loaded loaded = load_text(text);
    EXPECT_EQ(loaded.config, Config{}) << text;
    ASSERT_EQ(loaded.warnings.size(), 1u) << text;
    const std::string& warning = loaded.warnings[0];
    EXPECT_TRUE(warning.starts_with("Failed to parse config: ")) << warning;
    EXPECT_TRUE(warning.ends_with(", using defaults")) << warning;
    EXPECT_NE(warning.find(" at line "), std::string::npos) << warning;
  }
}

TEST(ConfigFile, ColourErrorTexts) {
  struct Case {
    const char* colour;
    const char* problem;
  };
  const Case cases[] = {
      {"##10EF21", "BarStyle.border_color: expected #RRGGBB or #RRGGBBAA, got \"##10EF21\" at"},
      {"", "BarStyle.border_color: expected #RRGGBB or #RRGGBBAA, got \"\" at"},
      {"#GG0000", "BarStyle.border_color: invalid hex color invalid digit found in string at"},
      {"#+F0000", "BarStyle.border_color: invalid hex color invalid digit found in string at"},
      {"#1\xC3\xA9"
       "0000",
       "BarStyle.border_color: expected #RRGGBB or #RRGGBBAA, got \"#1\xC3\xA9"
       "0000\" at"},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_config(
        std::string(R"({"accessibility": {"sp_bar": {"border_color": ")") + c.colour + "\"}}}");
    ASSERT_FALSE(parsed) << c.colour;
    const std::string message = parsed.error().message();
    EXPECT_TRUE(message.starts_with(c.problem)) << message;
    EXPECT_NE(message.find("at line 1 column"), std::string::npos) << message;
  }
}

TEST(ConfigFile, UnreadableFileGivesTwoWarnings) {
  const Loaded loaded = load_text("{\"saved_username\": \"\xff\"}");
  EXPECT_EQ(loaded.config, Config{});
  ASSERT_EQ(loaded.warnings.size(), 2u);
  EXPECT_EQ(loaded.warnings[0],
            "Failed to read config: stream did not contain valid UTF-8, using defaults");
  EXPECT_TRUE(loaded.warnings[1].starts_with("Failed to parse config: "));

  // A folder where the file should be cannot be read.
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "config.json");
  LogCapture capture;
  EXPECT_EQ(Config::load_or_default(dir.path() / "config.json"), Config{});
  const auto warnings = capture.texts(spdlog::level::warn);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_TRUE(warnings[0].starts_with("Failed to read config: ")) << warnings[0];
}

TEST(ConfigFile, LegacySwitchTurnsOnBoldNamePlatesAndIsNotWrittenBack) {
  TempDir dir;
  const auto path = dir.path() / "config.json";
  write_text(path, R"({"custom": {"accessibility": true}, "unknown_key": 1})");
  const Config config = Config::load_or_default(path);
  EXPECT_TRUE(config.accessibility.bold_name_plates);
  config.save(path);
  const std::string saved = read_text(path);
  EXPECT_EQ(saved.find("\"accessibility\": true"), std::string::npos);
  EXPECT_EQ(saved.find("unknown_key"), std::string::npos);
  EXPECT_NE(saved.find("\"bold_name_plates\": true"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "config.json.tmp"));
  // The legacy switch is also read in the array form of the record.
  const auto array = parse_config(R"({"custom": [false, 99, 1.0, true]})");
  ASSERT_TRUE(array) << array.error().message();
  EXPECT_TRUE(array->custom.legacy_accessibility);
}

TEST(ConfigFile, ColoursAndBars) {
  const auto parsed = parse_config(R"({"accessibility": {
    "hp_bar": {"fill_color": "#10ef21", "fill_color_low": "10EF21", "border_color": "#10EF21FF",
               "background_color": "#10EF2180"},
    "cast_bar": {"height": 9},
    "sp_bar": {"width": 80, "fill_color": "#008000"}
  }})");
  ASSERT_TRUE(parsed) << parsed.error().message();
  const AccessibilityConfig& a = parsed->accessibility;
  const HexColor green = HexColor::rgb(0x10, 0xEF, 0x21);
  EXPECT_EQ(a.hp_bar.fill_color, green);
  EXPECT_EQ(a.hp_bar.fill_color_low, green);
  EXPECT_EQ(a.hp_bar.border_color, green);
  EXPECT_EQ(a.hp_bar.background_color.a, 128.0f / 255.0f);
  EXPECT_EQ(a.hp_bar.background_color.to_text(), "#10EF2180");
  EXPECT_EQ(a.hp_bar.border_color.to_text(), "#10EF21");
  EXPECT_EQ(HexColor::rgb(0x80, 0, 0).to_text(), "#800000");
  // A present bar takes its missing keys from the HP bar's defaults.
  EXPECT_EQ(a.cast_bar, (BarStyle{60.0f, 9.0f}));
  EXPECT_EQ(a.sp_bar.fill_color, HexColor::rgb(0, 0x80, 0));
  EXPECT_EQ(a.sp_bar.fill_color_low, HexColor::rgb(0xFF, 0, 0));
  EXPECT_EQ(a.sp_bar.width, 80.0f);
  // A missing bar takes its own row.
  EXPECT_EQ(a.monster_hp_bar.fill_color, HexColor::rgb(0xFF, 0x00, 0xE7));
  EXPECT_EQ(a.monster_hp_bar.fill_color_low, HexColor::rgb(0xFF, 0xFF, 0x00));
  // Writing clamps and rounds halves away from zero.
  EXPECT_EQ((HexColor{2.0f, -1.0f, 0.5f, 0.0f}).to_text(), "#FF008000");
  const std::string written = config_to_json(Config{});
  for (const char* text :
       {"#424242", "#10189C", "#10EF21", "#FF0000", "#FF00E7", "#FFFF00", "#1863DE", "#00CC00"}) {
    EXPECT_NE(written.find(std::string("\"") + text + "\""), std::string::npos) << text;
  }
}

TEST(ConfigFile, EveryKeyLoadedAndSavedKeepsOrderAndValues) {
  Config config;
  config.login_servers = {{"A", "", 1, 2}, {"A", "b", 65535, 4294967295u}};
  config.keep_login_id = true;
  config.saved_username = "jogador \"um\"\\";
  config.screen_width = 1920;
  config.screen_height = 1080;
  config.bgm_volume = 0.1f;
  config.sfx_volume = 1.0f / 3.0f;
  config.bgm_enabled = false;
  config.sfx_enabled = false;
  config.bgm_path = "musica";
  config.emblem_path = "emblemas";
  config.free_camera = true;
  config.dpi_scale = -1.0f;
  config.grf_paths = {};
  config.data_dir = "dados";
  config.debug_network_delay_ms = 250;
  config.debug = {PacketTrace::All, true, false, true, false};
  config.window_state = {{800, {{10.5f, -20.0f}, true, true}}, {4294967295u, {}}};
  config.hotkey_visible_rows = 4;
  config.battle_mode = true;
  config.fog = false;
  config.fullscreen = true;
  config.show_skill_effects = false;
  config.refuse_trade = true;
  config.refuse_party_invite = true;
  config.no_item_amount_question = true;
  config.display.hide_name_npc = true;
  config.snap.item = true;
  config.last_char_slot = 0;
  config.map_recovery_command = "";
  config.shortcut_commands = {"/sit", ""};
  config.keybindings.set(HotkeyAction::SitStand, KeyChord{"KeyX", true, true, true});
  config.emotion_keys.set(255, KeyChord{"Digit9", false, true, false});
  config.emotion_keys.set(0, KeyChord{"Digit0", false, true, false});
  config.account_backgrounds = {};
  config.admin_account_ids = {1, 4294967295u};
  config.see_self_as_gm_when_gm = true;
  config.custom.boss_aura = true;
  config.custom.aura_level = -32768;
  config.custom.fog_scale = 0.0f;
  config.custom.latency_coupled_walk = true;
  config.custom.filtering = {false, false, false, true};
  config.custom.sound = {0, false, true};
  config.custom.window = {{"chat", "inventory"}, true};
  config.custom.skill.al_teleport = {true, true};
  config.accessibility.bold_name_plates = true;
  config.accessibility.cast_bar.fill_color = HexColor{0.2f, 0.4f, 0.6f, 0.8f};

  TempDir dir;
  const auto path = dir.path() / "config.json";
  config.save(path);
  LogCapture capture;
  const Config loaded = Config::load_or_default(path);
  EXPECT_TRUE(capture.texts(spdlog::level::warn).empty());
  EXPECT_EQ(loaded.accessibility.cast_bar.fill_color.to_text(), "#336699CC");
  Config expected = config;
  expected.accessibility.cast_bar.fill_color = loaded.accessibility.cast_bar.fill_color;
  EXPECT_EQ(loaded, expected);

  // Keys in declaration order.
  const std::string text = read_text(path);
  const char* keys[] = {"login_servers",
                        "keep_login_id",
                        "saved_username",
                        "screen_width",
                        "screen_height",
                        "bgm_volume",
                        "sfx_volume",
                        "bgm_enabled",
                        "sfx_enabled",
                        "bgm_path",
                        "emblem_path",
                        "free_camera",
                        "dpi_scale",
                        "grf_paths",
                        "data_dir",
                        "debug_network_delay_ms",
                        "debug",
                        "window_state",
                        "hotkey_visible_rows",
                        "battle_mode",
                        "fog",
                        "fullscreen",
                        "show_skill_effects",
                        "refuse_trade",
                        "refuse_party_invite",
                        "no_item_amount_question",
                        "display",
                        "snap",
                        "last_char_slot",
                        "map_recovery_command",
                        "shortcut_commands",
                        "keybindings",
                        "emotion_keys",
                        "account_backgrounds",
                        "admin_account_ids",
                        "see_self_as_gm_when_gm",
                        "custom",
                        "accessibility"};
  ASSERT_EQ(std::size(keys), 38u);
  std::size_t at = 0;
  for (const char* key : keys) {
    const std::size_t found = text.find(std::string("\n  \"") + key + "\": ", at);
    ASSERT_NE(found, std::string::npos) << key;
    at = found;
  }
  // The debug record is written whole, trace_packet first.
  EXPECT_NE(text.find("\"debug\": {\n    \"trace_packet\": \"all\",\n    \"trace_effects\": true,"),
            std::string::npos);
}

TEST(ConfigFile, RejectedFileIsKeptByTheFirstSave) {
  TempDir dir;
  const auto path = dir.path() / "config.json";
  const std::string bad = R"({"login_servers": [{"name": "Launcher", "host": "h", "port": 1,
    "packetver": 1}], "screen_width": 1024.5})";
  write_text(path, bad);
  write_text(dir.path() / "config.json.bad", "older");
  Config config = Config::load_or_default(path);
  EXPECT_EQ(config, Config{});

  const Config copy = config;
  LogCapture capture;
  copy.save(path);
  EXPECT_EQ(read_text(dir.path() / "config.json.bad"), bad);
  EXPECT_EQ(read_text(path), config_to_json(Config{}));
  const auto warnings = capture.texts(spdlog::level::warn);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("config.json.bad"), std::string::npos) << warnings[0];

  // Later saves, by any copy of the record, write normally.
  config.fog = false;
  config.save(path);
  EXPECT_EQ(read_text(dir.path() / "config.json.bad"), bad);
  EXPECT_EQ(Config::load_or_default(path).fog, false);
}

TEST(ConfigFile, SavesAreSkippedWhenTheRejectedFileCannotBeKept) {
  TempDir dir;
  const auto path = dir.path() / "config.json";
  write_text(path, "{\"fog\": 1}");
  const Config config = Config::load_or_default(path);
  // A folder in the way of the kept copy.
  std::filesystem::create_directory(dir.path() / "config.json.bad");
  LogCapture capture;
  config.save(path);
  config.save(path);
  EXPECT_EQ(read_text(path), "{\"fog\": 1}");
  const auto warnings = capture.texts(spdlog::level::warn);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("will not be saved"), std::string::npos) << warnings[0];
}

TEST(ConfigFile, FailedSaveLeavesTheOldFileWhole) {
  TempDir dir;
  const auto path = dir.path() / "config.json";
  Config config;
  config.save(path);
  const std::string before = read_text(path);
  // The temporary file cannot be created where a folder stands.
  std::filesystem::create_directory(dir.path() / "config.json.tmp");
  config.fog = false;
  LogCapture capture;
  config.save(path);
  EXPECT_EQ(read_text(path), before);
  const auto warnings = capture.texts(spdlog::level::warn);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(warnings[0].starts_with("Failed to save config to ")) << warnings[0];
  EXPECT_NE(warnings[0].find("config.json"), std::string::npos);
}

TEST(LoginServers, AddressIsHostColonPort) {
  EXPECT_EQ(login_server_address({"Main", "10.0.0.1", 6900, 20111102}), "10.0.0.1:6900");
  EXPECT_EQ(login_server_address({"Main", "", 80, 1}), ":80");
  EXPECT_EQ(login_server_address({"Local", "127.0.0.1", 65535, 1}), "127.0.0.1:65535");
}

TEST(DebugSwitches, ReadAndWritten) {
  const auto empty = parse_config(R"({"debug": {}})");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->debug, profiling::debug::DebugConfig{});
  const auto values = parse_config(
      R"({"debug": {"trace_packet": {"all": null}, "trace_effects": true, "trace_input": false,
          "trace_texture_load": true, "trace_sprite_scale": true}})");
  ASSERT_TRUE(values) << values.error().message();
  // The order in which start-up hands them to the switches.
  const auto& d = values->debug;
  EXPECT_EQ(d.trace_packet, PacketTrace::All);
  EXPECT_EQ((std::vector<bool>{d.trace_effects, d.trace_input, d.trace_texture_load,
                               d.trace_sprite_scale}),
            (std::vector<bool>{true, false, true, true}));
  const auto unknown = parse_config(R"({"debug": {"trace_packet": "All"}})");
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().message(),
            "DebugConfig.trace_packet: unknown variant `All`, expected one of `all`, "
            "`unhandled`, `none` at line 1 column 28");
  EXPECT_FALSE(parse_config(R"({"debug": {"trace_packet": {"all": 1}}})"));
  EXPECT_FALSE(parse_config(R"({"debug": {"trace_packet": {"all": null, "none": null}}})"));
}

TEST(WindowState, ReadAndMerged) {
  const auto parsed = parse_config(R"({"window_state": {
    "800": {"position": [1, 2], "open": true},
    "800": {"position": [3, 4], "collapsed": true},
    "4294967295": [[5, 6]]
  }})");
  ASSERT_TRUE(parsed) << parsed.error().message();
  WindowState state = parsed->window_state;
  EXPECT_EQ(state.size(), 2u);
  EXPECT_EQ(state[800], (WindowStateEntry{{3.0f, 4.0f}, false, true}));
  EXPECT_EQ(state[4294967295u], (WindowStateEntry{{5.0f, 6.0f}, false, false}));
  EXPECT_FALSE(parse_config(R"({"window_state": {"4294967296": {}}})"));

  state[900] = WindowStateEntry{{7.0f, 8.0f}, true, true};
  window_events::merge_window_state(state, {{800, {10.0f, 20.0f}}, {1, {0.0f, 0.0f}}},
                                    {{800, {true, false}}, {300, {true, true}}});
  EXPECT_EQ(state.size(), 4u);
  EXPECT_EQ(state[800], (WindowStateEntry{{10.0f, 20.0f}, true, false}));
  EXPECT_EQ(state[1], (WindowStateEntry{}));
  EXPECT_EQ(state[900], (WindowStateEntry{{7.0f, 8.0f}, true, true}));  // not collected: kept
  EXPECT_EQ(state.count(300), 0u);  // flags without a position are not stored
}

}  // namespace
}  // namespace kelvanor::client::config
