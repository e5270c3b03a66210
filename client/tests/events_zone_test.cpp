// Zone hand-over, map entry and change, map properties, the time answer,
// disconnection, the player's own walk, restart and quit, applied through
// the event drain.
#include "events/map_exit.hpp"
#include "events/zone.hpp"
#include "scene_fixture.hpp"
#include "support/awaited.hpp"
#include "support/chat_log.hpp"
#include "support/event_app.hpp"
#include "support/map_archive.hpp"
#include "support/receive_event.hpp"

#include <kelvanor/client_core/events/server_clock.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/game/hotkey.hpp>
#include <kelvanor/game/path.hpp>
#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/network/sender/guild_requests.hpp>
#include <kelvanor/network/sender/session_requests.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/map_missing_window.hpp>
#include <kelvanor/ui_component/game/minimap_window.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>
#include <kelvanor/ui_component/game/world_map_window.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::client_core::events_zone_test {
namespace {

namespace ev = game::event;
namespace command = network::command;
using namespace std::chrono_literals;
using testing::EventApp;

constexpr std::uint32_t kPacketVer = 20180620;
constexpr std::uint32_t kAccountId = 2000001;
// Read in wire order: 1.2.3.4.
constexpr std::uint32_t kZoneIp = 0x04030201;

network::Session session_record(std::string map = "prontera.gat") {
  network::Session s;
  s.map_name = std::move(map);
  s.packetver = kPacketVer;
  s.account_id = kAccountId;
  s.auth_code = 77;
  s.char_id = 150001;
  s.sex = 0;
  s.char_server_addr = "127.0.0.1:6121";
  return s;
}

std::string hex(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  for (const auto b : bytes) out += fmt::format("{:02x}", b);
  return out;
}

// A command as a line of text, so that a whole sequence compares at once.
std::string describe(const NetworkCommand& c) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, command::Disconnect>) {
          return "disconnect";
        } else if constexpr (std::is_same_v<T, command::Connect>) {
          return fmt::format("connect {}{}", v.address, v.expect_bare_aid ? " bare" : "");
        } else if constexpr (std::is_same_v<T, command::Send>) {
          return "send " + hex(v.bytes);
        } else if constexpr (std::is_same_v<T, command::SetKeepalive>) {
          return fmt::format("keepalive {} {}", v.mode, v.account_id);
        } else {
          return "packet version";
        }
      },
      c);
}

std::vector<std::string> described(EventApp& t) {
  std::vector<std::string> out;
  for (const auto& c : t.sent()) out.push_back(describe(c));
  return out;
}

std::string sent_request(const std::vector<std::uint8_t>& bytes) { return "send " + hex(bytes); }

// What a check-in on a map sends: the map is loaded, then the four guild
// menu pages are asked for.
std::vector<std::string> check_in_requests() {
  std::vector<std::string> out{sent_request(network::sender::build_map_loaded_packet(kPacketVer))};
  for (const std::int32_t page : {0, 1, 2, 3}) {
    out.push_back(sent_request(network::sender::build_req_guild_menu(page)));
  }
  return out;
}

// The zone's answer to the zone login the client sent: from character
// select, or in game after a move to another zone server.
void enter_zone(EventApp& t, ev::ZoneEntered answer) {
  auto& state = t.app->game.game_state;
  if (state.session.screen != screen::kInGame) state.session.screen = screen::kCharSelect;
  testing::await_only(*t.app, ServerWait::Stage::ZoneEntry);
  t.push(answer);
}

// On character select, where the zone server is named.
EventApp app_with_session(std::optional<network::Session> session = session_record()) {
  EventApp t;
  t.app->network.packet_version = kPacketVer;
  t.app->game.game_state.session.login_session = std::move(session);
  t.app->game.game_state.session.screen = screen::kCharSelect;
  return t;
}

// On character select, the session naming `map`, with an archive holding
// the maps "prontera" and "geffen", and "broken", whose ground file is
// damaged.
struct MapApp {
  explicit MapApp(std::string map = "prontera.gat") : t(app_with_session(session_record(map))) {
    auto files = testing::base_files();
    testing::add_map(files, "prontera");
    testing::add_map(files, "geffen");
    testing::add_map(files, "broken");
    files["data/broken.gnd"] = {'G', 'R', 'G', 'N', 1, 7};
    t.app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);
  }
  game::EntityCollection& units() { return t.app->game.game_state.world.entities; }

  test_support::TempDir dir;
  EventApp t;
};

// --- the zone hand-over ---

TEST(ZoneHandOver, DisconnectsConnectsEntersAndStartsTheZoneKeepalive) {
  const auto enter = sent_request(network::sender::build_zone_enter_packet(session_record()));
  struct Case {
    const char* name;
    bool changed;  // event 5, else event 4
    bool session;
  };
  for (const auto c : {Case{"assigned", false, true}, Case{"assigned, no session", false, false},
                       Case{"changed", true, true}, Case{"changed, no session", true, false}}) {
    auto t = c.session ? app_with_session() : app_with_session(std::nullopt);
    // A zone server is assigned on character select, changed in game.
    const auto shown = c.changed ? screen::kInGame : screen::kCharSelect;
    t.app->game.game_state.session.screen = shown;
    if (c.changed) {
      t.push(ev::ZoneServerChanged{"prontera.gat", kZoneIp, 5121});
    } else {
      // The address answers the character chosen.
      testing::await_only(*t.app, ServerWait::Stage::CharacterChoice);
      t.push(ev::ZoneServerAssigned{"prontera.gat", 150001, kZoneIp, 5121});
    }
    t.drain();
    std::vector<std::string> expected{"disconnect", "connect 1.2.3.4:5121 bare"};
    if (c.session) expected.push_back(enter);
    expected.push_back("keepalive 2 0");
    EXPECT_EQ(described(t), expected) << c.name;
    EXPECT_EQ(t.app->game.game_state.session.screen, shown) << c.name;
  }
}

TEST(ZoneHandOver, AssignmentStoresTheCharacterAndMapInTheSession) {
  auto t = app_with_session();
  t.app->game.game_state.session.screen = screen::kCharSelect;
  testing::await_only(*t.app, ServerWait::Stage::CharacterChoice);
  t.push(ev::ZoneServerAssigned{"geffen.gat", 150009, kZoneIp, 5121});
  t.drain();
  const auto& session = *t.app->game.game_state.session.login_session;
  EXPECT_EQ(session.char_id, 150009U);
  EXPECT_EQ(session.map_name, "geffen.gat");
}

TEST(ZoneHandOver, ChangeForgetsTheMapTheUnitsAndTheInventory) {
  auto t = app_with_session();
  auto& state = t.app->game.game_state;
  state.session.screen = screen::kInGame;
  state.session.current_map = "prontera";
  state.world.entities.insert(
      game::Entity::new_player(kAccountId, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0));
  state.world.entities.set_player_id(kAccountId);
  state.world.entities.insert(game::Entity::new_player(9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0));
  state.character.inventory.items.append({});
  t.push(ev::ZoneServerChanged{"geffen.gat", kZoneIp, 5121});
  t.drain();
  EXPECT_FALSE(state.session.current_map.has_value());
  EXPECT_EQ(state.world.entities.get(9), nullptr);
  EXPECT_NE(state.world.entities.player(), nullptr);
  EXPECT_TRUE(state.character.inventory.items.empty());
  EXPECT_EQ(state.session.login_session->map_name, "geffen.gat");
}

// --- map names ---

TEST(MapName, OnlyAnExactGatSuffixIsRemoved) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  for (const auto c : {Case{"prontera.gat", "prontera"}, Case{"PRONTERA.GAT", "PRONTERA.GAT"},
                       Case{"prontera", "prontera"}, Case{".gat", ""}, Case{"a.gat.gat", "a.gat"},
                       Case{"gat", "gat"}}) {
    EXPECT_EQ(events::zone::strip_gat(c.in), c.out) << c.in;
  }
}

// --- map entry ---

// A player character chosen on the character select screen.
ev::CharacterInfo chosen(std::uint16_t job, std::uint32_t option, std::uint8_t sex = 1) {
  ev::CharacterInfo c;
  c.gid = 150001;
  c.name = "Ana";
  c.class_ = job;
  c.effectstate = option;
  c.sex = sex;
  c.head = 3;
  c.hair_color = 2;
  c.weapon = 1;
  c.shield = 4;
  return c;
}

// The player's sprite is built with the body its option gives: each body
// in the archive has its own number of actions.
TEST(MapEntry, LookBodyCartAndFalconFromTheChosenCharacter) {
  struct Case {
    const char* name;
    std::uint16_t job;
    std::uint32_t option;
    std::uint16_t body;
    std::uint8_t cart;  // 0 = none
    bool falcon;
  };
  const Case cases[] = {
      {"plain", 4008, 0, 4008, 0, false},
      {"riding", 4008, 0x20, 4014, 0, false},
      {"riding a job without a mount", 4001, 0x20, 4001, 0, false},
      {"wedding", 4008, 0x1000, 22, 0, false},
      {"wedding while riding", 7, 0x1000 | 0x20, 22, 0, false},
      {"xmas", 1, 0x10000, 26, 0, false},
      {"summer while riding", 7, 0x40000 | 0x20, 27, 0, false},
      {"two cart bits: the lowest", 10, 0x8 | 0x80, 10, 1, false},
      {"cart five", 10, 0x400, 10, 5, false},
      {"falcon", 11, 0x10, 11, 0, true},
  };
  const std::vector<std::uint16_t> bodies{4008, 4014, 4001, 22, 26, 27, 10, 11};
  const auto actions_of = [&bodies](std::uint16_t body) {
    return static_cast<std::size_t>(std::find(bodies.begin(), bodies.end(), body) -
                                    bodies.begin()) +
           1;
  };
  test_support::TempDir dir;
  testing::Files files;
  for (const auto body : bodies) {
    testing::plant_sprite(files, game::sprite_path::body_sprite_path(body, true),
                          static_cast<std::uint16_t>(actions_of(body)));
  }
  auto client = testing::windowed_app();
  auto& app = *client;
  app.assets.archive = testing::archive_of(dir, files);
  app.network.packet_version = kPacketVer;
  // The windows' bitmaps, which map entry loads, are not looked for here.
  app.view.texture_preloader = nullptr;
  EventLoop loop;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app.game.game_state.session.login_session = session_record();
    app.account.selected_character = chosen(c.job, c.option);
    // The zone login was sent from character select.
    app.game.game_state.session.screen = screen::kCharSelect;
    testing::await_only(app, ServerWait::Stage::ZoneEntry);
    testing::receive(app, loop, GameEvent::make(ev::ZoneEntered{0, 5, 6, 2}));
    const auto& sprites = app.game.game_state.sprites.unit_sprites;
    ASSERT_TRUE(sprites.contains(kAccountId));
    ASSERT_TRUE(sprites.at(kAccountId));
    EXPECT_EQ(sprites.at(kAccountId)->body_animation.actions.size(), actions_of(c.body));
    const auto* player = app.game.game_state.world.entities.player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->class_, c.job);
    EXPECT_EQ(player->effect_state, c.option);
    EXPECT_EQ(player->movement.position(), (game::movement::CellPoint{5, 6}));
    EXPECT_EQ(player->cart_type, c.cart);
    EXPECT_EQ(player->has_cart, c.cart != 0);
    EXPECT_EQ((player->effect_state & 0x10U) != 0, c.falcon);
  }
}

TEST(MapEntry, SexFromTheCharacterOnlyFromItsPacketVersion) {
  for (const auto& [version, sex] : {std::pair{20141015U, 0}, std::pair{20141016U, 1}}) {
    auto t = app_with_session();
    t.app->network.packet_version = version;
    t.app->account.selected_character = chosen(1, 0, 1);
    enter_zone(t, ev::ZoneEntered{0, 1, 1, 0});
    t.drain();
    EXPECT_EQ(t.app->game.game_state.world.entities.player()->sex, sex) << version;
  }
}

TEST(MapEntry, WithoutASessionNoMapIsLoadedAndThePlayerIsUnitZero) {
  auto t = app_with_session(std::nullopt);
  enter_zone(t, ev::ZoneEntered{0, 1, 1, 0});
  t.drain();
  const auto& state = t.app->game.game_state;
  EXPECT_FALSE(state.session.current_map.has_value());
  EXPECT_EQ(state.world.entities.player_id(), 0U);
  ASSERT_NE(state.world.entities.player(), nullptr);
  EXPECT_EQ(state.world.entities.player()->sex, 1);
  EXPECT_EQ(state.session.screen, screen::kInGame);
}

TEST(MapEntry, ChecksInSendsTheMapLoadedRequestAndAsksForTheGuild) {
  MapApp m;
  auto& t = m.t;
  auto& app = *t.app;
  app.screens.config.admin_account_ids = {kAccountId};
  app.screens.config.see_self_as_gm_when_gm = true;
  app.screens.config.hotkey_visible_rows = 3;
  app.screens.config.battle_mode = true;
  app.screens.config.no_item_amount_question = true;
  auto character = chosen(1, 0x10 | 0x20);
  character.level = 99;
  app.account.selected_character = character;
  app.account.char_select_window.emplace(std::vector<ev::CharacterInfo>{});
  app.game.game_state.character.inventory.items.append({});
  enter_zone(t, ev::ZoneEntered{0, 1, 1, 0});
  t.drain();
  const auto& state = app.game.game_state;
  EXPECT_EQ(state.session.current_map, "prontera");
  EXPECT_EQ(state.session.screen, screen::kInGame);
  EXPECT_TRUE(state.world.entities.player()->gm_look);
  EXPECT_EQ(state.character.name, "Ana");
  EXPECT_FALSE(app.account.char_select_window.has_value());
  EXPECT_TRUE(state.character.inventory.items.empty());
  EXPECT_EQ(app.world.windows.hotkey_bar.visible_rows, 3);
  EXPECT_TRUE(app.event_handling.battle_mode);
  EXPECT_TRUE(app.world.windows.no_item_amount_question);
  // The falcon and riding bits show as the character's status icons.
  EXPECT_TRUE(state.character.has_status(28));
  EXPECT_TRUE(state.character.has_status(27));
  // The character's level, known from its record, gives it its aura.
  using models::enums::EffectId;
  ASSERT_TRUE(state.effect_keys.level_auras.contains(kAccountId));
  EXPECT_EQ(state.effect_keys.level_auras.at(kAccountId).effects,
            (std::vector<EffectId>{EffectId::Level993, EffectId::Level993, EffectId::Level99,
                                   EffectId::Level992}));
  EXPECT_EQ(described(t), check_in_requests());
}

TEST(MapEntry, SavedWindowStatesApplyOnTheFirstEntryAfterAFullReset) {
  auto t = app_with_session();
  auto& app = *t.app;
  client::config::WindowStateEntry entry;
  entry.open = true;
  app.screens.config.window_state[ui_component::game::InventoryWindow::kId] = entry;
  auto enter = [&] {
    enter_zone(t, ev::ZoneEntered{0, 1, 1, 0});
    t.drain();
  };
  enter();
  EXPECT_TRUE(app.world.windows.inventory.open);
  app.world.windows.inventory.open = false;
  enter();
  EXPECT_FALSE(app.world.windows.inventory.open) << "a second entry applies nothing";
  events::map_exit::leave_map(app, events::map_exit::MapExit::kSessionEnd);
  app.game.game_state.session.login_session = session_record();
  enter();
  EXPECT_TRUE(app.world.windows.inventory.open);
}

// What the client held of the game before the entry from character select
// goes: a unit and an NPC's page left there. Entering after a move to
// another zone server keeps what the new zone showed before its acceptance.
TEST(MapEntry, FromCharacterSelectTheMapScopeStartsClean) {
  for (const bool from_character_select : {true, false}) {
    SCOPED_TRACE(from_character_select ? "from character select" : "after a server move");
    auto t = app_with_session();
    auto& app = *t.app;
    auto& state = app.game.game_state;
    state.session.screen = from_character_select ? screen::kCharSelect : screen::kInGame;
    state.world.entities.insert(testing::standing_unit(9, game::EntityType::Monster, 1002, 1, 1));
    app.world.windows.npc_dialog.data.open_text(110001, "Olá");
    enter_zone(t, ev::ZoneEntered{0, 1, 1, 0});
    t.drain();
    ASSERT_NE(state.world.entities.player(), nullptr);
    EXPECT_EQ(state.world.entities.get(9) == nullptr, from_character_select);
    EXPECT_EQ(app.world.windows.npc_dialog.is_showing(), !from_character_select);
  }
}

TEST(MapEntry, APlayerWhoDiedEntersAliveWithoutTheMenuOfTheDead) {
  // Sent to the save point on another zone server, or gone back to
  // character select to play on.
  for (const bool to_character_select : {false, true}) {
    SCOPED_TRACE(to_character_select ? "back from character select" : "another zone server");
    test_support::TempDir dir;
    auto t = app_with_session();
    auto& app = *t.app;
    app.screens.config_path = dir.path() / "config.json";
    const auto& menu = app.world.windows.system_menu;
    enter_zone(t, ev::ZoneEntered{0, 1, 1, 0});
    t.drain();
    t.push(ev::UnitVanished{kAccountId, *models::enums::VanishType::from_index(1)});
    t.drain();
    ASSERT_TRUE(app.event_handling.player_dead);
    ASSERT_TRUE(menu.visible && menu.death_mode);
    if (to_character_select) {
      testing::await_only(app, ServerWait::Stage::Restart);
      t.push_kind(ev::GameEventKind::RestartAccepted);
    } else {
      t.push(ev::ZoneServerChanged{"geffen.gat", kZoneIp, 5121});
    }
    t.drain();
    enter_zone(t, ev::ZoneEntered{0, 2, 2, 0});
    t.drain();
    EXPECT_EQ(app.game.game_state.world.entities.player()->state, game::EntityState::Standing);
    EXPECT_FALSE(app.event_handling.player_dead);
    EXPECT_FALSE(menu.visible);
    EXPECT_FALSE(menu.death_mode);
  }
}

// The rows the player gave the hotkey bar and battle mode switched on stay
// through every way of leaving the map: each entry applies the settings,
// and each way out writes the player's choice into them first.
TEST(MapEntry, HotkeyRowsAndBattleModeSurviveEveryWayOffTheMap) {
  enum class Way { MapChange, ZoneServerChange, CharacterSelect, ProgramRestart };
  for (const auto way :
       {Way::MapChange, Way::ZoneServerChange, Way::CharacterSelect, Way::ProgramRestart}) {
    SCOPED_TRACE(static_cast<int>(way));
    test_support::TempDir dir;
    const auto config_path = dir.path() / "config.json";
    std::optional<EventApp> t{app_with_session()};
    t->app->screens.config_path = config_path;
    enter_zone(*t, ev::ZoneEntered{0, 1, 1, 0});
    t->drain();
    t->app->world.windows.hotkey_bar.set_visible_rows(3);
    t->app->event_handling.battle_mode = true;
    switch (way) {
      case Way::MapChange:
        t->push(ev::MapChanged{"geffen.gat", 2, 2});
        break;
      case Way::ZoneServerChange:
        t->push(ev::ZoneServerChanged{"geffen.gat", kZoneIp, 5121});
        t->drain();
        enter_zone(*t, ev::ZoneEntered{0, 2, 2, 0});
        break;
      case Way::CharacterSelect:
        testing::await_only(*t->app, ServerWait::Stage::Restart);
        t->push_kind(ev::GameEventKind::RestartAccepted);
        t->drain();
        enter_zone(*t, ev::ZoneEntered{0, 2, 2, 0});
        break;
      case Way::ProgramRestart: {
        // Closing the window takes the window state into the settings and
        // saves them; the next start reads them.
        t->app->capture_window_state();
        t->app->save_settings();
        auto config = client::config::Config::load_or_default(config_path);
        config.grf_paths.clear();
        t.emplace(config);
        t->app->network.packet_version = kPacketVer;
        t->app->game.game_state.session.login_session = session_record();
        enter_zone(*t, ev::ZoneEntered{0, 2, 2, 0});
        break;
      }
    }
    t->drain();
    ASSERT_EQ(t->app->game.game_state.session.screen, screen::kInGame);
    EXPECT_EQ(t->app->world.windows.hotkey_bar.visible_rows, 3);
    EXPECT_TRUE(t->app->event_handling.battle_mode);
  }
}

// --- map change ---

TEST(MapChange, TheSameMapIsNotReloadedButTheActorsGoAndTheWalkStops) {
  MapApp m;
  auto& app = *m.t.app;
  enter_zone(m.t, ev::ZoneEntered{0, 2, 2, 0});
  m.t.drain();
  ASSERT_TRUE(app.game.game_state.session.map_loaded);
  auto* player = m.units().player_mut();
  auto path = game::path::path_search(*app.game.game_state.session.walk_grid, 2, 2, 5, 2);
  ASSERT_FALSE(path.empty());
  player->begin_move(std::move(path), 0.0F);
  m.units().insert(game::Entity::new_player(9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0));
  (void)m.t.sent();
  auto& minimap = app.world.windows.minimap;
  minimap.zoom_index = 3;
  minimap.markers.push_back({"Aster", 0, 0, {}, {4, 4}});
  app.world.windows.world_map.selected_map = "geffen";

  m.t.push(ev::MapChanged{"prontera.gat", 6, 7});
  m.t.drain();
  EXPECT_EQ(minimap.zoom_index, 3U) << "a move within the map keeps the zoom";
  EXPECT_EQ(minimap.markers.size(), 1U);
  EXPECT_EQ(app.world.windows.world_map.selected_map, "geffen");
  const auto& state = app.game.game_state;
  EXPECT_TRUE(state.session.map_loaded) << "the map on screen stays loaded";
  EXPECT_EQ(m.units().get(9), nullptr);
  player = m.units().player_mut();
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(player->movement.moving);
  EXPECT_TRUE(player->movement.path.empty());
  EXPECT_EQ(player->movement.position(), (game::movement::CellPoint{6, 7}));
  EXPECT_EQ(player->movement.source_position, (game::movement::CellPoint{6, 7}));
  EXPECT_EQ(described(m.t), check_in_requests());

  m.t.push(ev::MapChanged{"geffen.gat", 1, 1});
  m.t.drain();
  EXPECT_TRUE(state.session.map_loaded);
  EXPECT_EQ(state.session.current_map, "geffen");
  EXPECT_EQ(minimap.zoom_index, 0U);
  EXPECT_TRUE(minimap.markers.empty());
  EXPECT_EQ(app.world.windows.world_map.selected_map, std::nullopt);
}

// Cases: the map entered from character select and the map changed to,
// each damaged and missing. The map is not entered: the server is told
// nothing, also when it sends the player to that map again, and the next
// map that loads checks in as usual.
TEST(MapChange, AMapThatDoesNotLoadIsNotReportedAsLoaded) {
  struct Case {
    const char* name;
    bool entry;  // else a map change after entering "prontera"
    std::string map;
  };
  for (const auto& c :
       {Case{"entry, damaged", true, "broken"}, Case{"entry, missing", true, "nowhere"},
        Case{"change, damaged", false, "broken"}, Case{"change, missing", false, "nowhere"}}) {
    SCOPED_TRACE(c.name);
    test_support::LogCapture quiet(spdlog::level::critical);
    MapApp m(c.entry ? c.map + ".gat" : "prontera.gat");
    auto& app = *m.t.app;
    const auto& session = app.game.game_state.session;
    enter_zone(m.t, ev::ZoneEntered{0, 2, 2, 0});
    m.t.drain();
    if (!c.entry) {
      ASSERT_TRUE(session.map_entered);
      (void)m.t.sent();
      m.t.push(ev::MapChanged{c.map + ".gat", 2, 2});
      m.t.drain();
    }
    EXPECT_TRUE(described(m.t).empty());
    EXPECT_FALSE(session.map_entered);
    EXPECT_EQ(session.current_map, c.map);
    EXPECT_EQ(app.world.windows.map_missing.map_name(), c.map);
    ASSERT_NE(app.game.game_state.world.entities.player(), nullptr);
    EXPECT_EQ(session.screen, screen::kInGame);

    m.t.push(ev::MapChanged{c.map + ".gat", 3, 3});
    m.t.drain();
    EXPECT_TRUE(described(m.t).empty()) << "the same map again";
    m.t.push(ev::MapChanged{"geffen.gat", 3, 3});
    m.t.drain();
    EXPECT_TRUE(session.map_entered);
    EXPECT_FALSE(app.world.windows.map_missing.is_open());
    EXPECT_EQ(described(m.t), check_in_requests());
  }
}

// A server putting the player outside the map: the player stands on the
// map's nearest cell, on entry and on a change.
TEST(MapEntry, ACellOutsideTheMapStandsThePlayerOnItsNearestCell) {
  MapApp m;
  enter_zone(m.t, ev::ZoneEntered{0, 900, 2, 0});
  m.t.drain();
  const auto& grid = m.t.app->game.game_state.session.walk_grid;
  ASSERT_TRUE(grid);
  const auto last_x = static_cast<float>(grid->width - 1);
  const auto last_y = static_cast<float>(grid->height - 1);
  EXPECT_EQ(m.units().player()->movement.position(), (game::movement::CellPoint{last_x, 2}));
  m.t.push(ev::MapChanged{"prontera.gat", 65535, 65535});
  m.t.drain();
  EXPECT_EQ(m.units().player()->movement.position(), (game::movement::CellPoint{last_x, last_y}));
}

TEST(MapChange, RevivesTheDeadPlayerAndRefreshesWhatStaysInView) {
  MapApp m;
  auto& t = m.t;
  auto& app = *t.app;
  auto& units = app.game.game_state.world.entities;
  enter_zone(t, ev::ZoneEntered{0, 1, 1, 0});
  t.drain();
  units.player_mut()->change_state(game::EntityState::Dead);
  units.player_mut()->effect_state = 0x1;  // sight
  app.game.game_state.character.base_level = 99;
  app.event_handling.player_dead = true;
  app.world.windows.system_menu.visible = true;
  app.world.windows.system_menu.death_mode = true;
  (void)t.sent();
  // An endless Explosionspirits status keeps its aura across the change.
  app.game.game_state.character.apply_status(86, 0, 0, 0, false);
  t.push(ev::MapChanged{"prontera.gat", 1, 1});
  t.drain();
  const auto* player = units.player();
  EXPECT_EQ(player->state, game::EntityState::Standing);
  EXPECT_FALSE(app.event_handling.player_dead);
  EXPECT_FALSE(app.world.windows.system_menu.visible);
  EXPECT_FALSE(app.world.windows.system_menu.death_mode);
  EXPECT_EQ(described(t), check_in_requests());
  // The auras the living player wears come back after the map's effects
  // were reset.
  const auto& keys = app.game.game_state.effect_keys;
  EXPECT_TRUE(keys.level_auras.contains(kAccountId));
  EXPECT_TRUE(keys.sight_auras.contains(kAccountId));
  EXPECT_TRUE(keys.status_auras.contains({kAccountId, std::uint16_t{86}}));
}

// --- map properties ---

TEST(MapProperty, HideFlagAndLeavingAPkMap) {
  struct Case {
    const char* name;
    std::uint8_t before;
    std::uint8_t type;
    std::uint32_t flags;
    bool hide;
    bool auras_kept;
  };
  for (const auto c : {
           Case{"pk to pk", 5, 1, 0, false, true},
           Case{"pk to plain", 1, 0, 0, false, false},
           Case{"pk to siege", 5, 3, 0, true, false},
           Case{"plain with flag 4", 0, 0, 4, true, true},
           Case{"plain with flag 16", 0, 0, 16, false, true},
       }) {
    EventApp t;
    auto& state = t.app->game.game_state;
    state.session.map_property_type = c.before;
    state.damage_numbers.hide = !c.hide;
    auto unit = game::Entity::new_player(7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0);
    unit.pk_rank = 3;
    state.world.entities.insert(unit);
    state.effect_keys.pk_rank_auras[7] = {0x80000004, 3};
    t.push(ev::MapPropertyReceived{c.type, c.flags});
    t.drain();
    EXPECT_EQ(state.damage_numbers.hide, c.hide) << c.name;
    EXPECT_EQ(state.session.map_property_type, c.type) << c.name;
    EXPECT_EQ(state.session.map_property_flags, c.flags) << c.name;
    EXPECT_EQ(state.effect_keys.pk_rank_auras.contains(7), c.auras_kept) << c.name;
    EXPECT_EQ(state.world.entities.get(7)->pk_rank, c.auras_kept ? 3U : 0U) << c.name;
    EXPECT_EQ(t.app->world.effect_queue.despawned(),
              c.auras_kept ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{0x80000004})
        << c.name;
  }
}

// --- the time answer ---

TEST(ServerTime, RoundTripSmoothingAndTheServerBase) {
  EventApp t;
  auto& session = t.app->game.game_state.session;
  const auto sent = t.app->now_ms();
  t.advance(100ms);
  t.push(ev::ServerTimeReceived{500000, sent});
  t.drain();
  EXPECT_EQ(session.last_round_trip, 100U);
  EXPECT_FLOAT_EQ(session.average_round_trip, 100.0F);
  EXPECT_TRUE(session.server_clock.synced);
  EXPECT_EQ(session.server_clock.server_base, 500050U);
  EXPECT_EQ(session.server_clock.local_base, t.app->now_ms());

  const auto second = t.app->now_ms();
  t.advance(1200ms);
  t.push(ev::ServerTimeReceived{600000, second});
  t.drain();
  EXPECT_EQ(session.last_round_trip, 100U) << "a round trip of a second or more is not the last";
  EXPECT_FLOAT_EQ(session.average_round_trip, 320.0F);
  EXPECT_EQ(session.server_clock.server_base, 600160U);
}

TEST(ServerTime, CoupledWalkHasNoHalfAndALateSendCountsAsZero) {
  auto config = EventApp::windowless_config();
  config.custom.latency_coupled_walk = true;
  EventApp t(config);
  auto& clock = t.app->game.game_state.session.server_clock;
  clock.misses = 3;
  t.advance(100ms);
  t.push(ev::ServerTimeReceived{9000, t.app->now_ms() + 40});
  t.drain();
  EXPECT_EQ(t.app->game.game_state.session.last_round_trip, 0U);
  EXPECT_TRUE(clock.latency_coupled);
  EXPECT_EQ(clock.misses, 0U);
  EXPECT_EQ(clock.server_base, 9000U);
}

// --- disconnection ---

TEST(Disconnected, UserExitEndsTheProgramElseTheScreenShowsTheReason) {
  {
    EventApp t;
    t.push(ev::Disconnected{"User exit"});
    t.drain();
    EXPECT_TRUE(t.loop.exiting());
  }
  {
    EventApp t;
    t.app->game.game_state.session.screen = screen::kInGame;
    t.push(ev::Disconnected{"Server is full."});
    t.drain();
    EXPECT_FALSE(t.loop.exiting());
    const auto& dialog = t.app->world.windows.confirm_dialog;
    ASSERT_TRUE(dialog.state.has_value());
    EXPECT_EQ(dialog.state->message, "Disconnected from server: Server is full.");
    EXPECT_TRUE(t.app->game.game_state.session.disconnected);
    EXPECT_EQ(t.app->game.game_state.session.screen, screen::kInGame);
  }
  {
    EventApp t;
    t.app->game.game_state.session.screen = screen::kCharSelect;
    t.push(ev::Disconnected{"Connection timed out."});
    t.drain();
    ASSERT_TRUE(t.app->screens.screen_dialog.state.has_value());
    EXPECT_EQ(t.app->screens.screen_dialog.state->message, "Disconnected: Connection timed out.");
    EXPECT_FALSE(t.app->world.windows.confirm_dialog.state.has_value());
    EXPECT_FALSE(t.app->game.game_state.session.disconnected);
  }
}

// --- the player's own walk ---

struct WalkApp {
  explicit WalkApp(bool coupled) : t(config(coupled)) {
    auto& state = t.app->game.game_state;
    formats::gat::GatFile grid;
    grid.width = 20;
    grid.height = 20;
    grid.cells.resize(400);
    for (auto& cell : grid.cells) cell.flags = formats::gat::GatCell::kWalkable;
    state.session.walk_grid = grid;
    state.world.entities.insert(
        game::Entity::new_player(kAccountId, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0));
    state.world.entities.set_player_id(kAccountId);
  }
  static client::config::Config config(bool coupled) {
    auto c = EventApp::windowless_config();
    c.custom.latency_coupled_walk = coupled;
    return c;
  }
  game::Entity& player() { return *t.app->game.game_state.world.entities.player_mut(); }
  float now_s() const { return static_cast<float>(t.app->now_ms()) / 1000.0F; }

  EventApp t;
};

TEST(OwnWalk, WalksFromTheServersSourceCell) {
  WalkApp w(false);
  w.t.push(ev::OwnMoveAccepted{0, 3, 3, 6, 3});
  w.t.drain();
  auto& player = w.player();
  EXPECT_TRUE(player.movement.moving);
  ASSERT_FALSE(player.movement.path.empty());
  EXPECT_EQ(player.movement.path.back().x, 6);
  EXPECT_EQ(player.movement.path.back().y, 3);
  EXPECT_EQ(player.movement.source_position, (game::movement::CellPoint{3, 3}));
  EXPECT_FLOAT_EQ(player.movement.source_time, w.now_s());
  EXPECT_FALSE(player.movement.server_start_tick.has_value());
}

TEST(OwnWalk, ARepeatedDestinationRestartsOnlyWithCoupledWalk) {
  for (const bool coupled : {false, true}) {
    WalkApp w(coupled);
    w.t.push(ev::OwnMoveAccepted{0, 2, 2, 8, 2});
    w.t.drain();
    w.t.advance(300ms);
    w.t.push(ev::OwnMoveAccepted{0, 4, 2, 8, 2});
    w.t.drain();
    const auto& walk = w.player().movement;
    EXPECT_EQ(walk.source_position,
              coupled ? (game::movement::CellPoint{4, 2}) : (game::movement::CellPoint{2, 2}))
        << coupled;
    EXPECT_EQ(walk.server_start_tick.has_value(), coupled) << coupled;
  }
}

// Cases: the walk's start outside the 20 x 20 map, then its destination.
TEST(OwnWalk, ACellOutsideTheMapIsRefused) {
  WalkApp w(false);
  w.t.push(ev::OwnMoveAccepted{0, 300, 3, 6, 3});
  w.t.push(ev::OwnMoveAccepted{0, 3, 3, 6, 20});
  w.t.drain();
  EXPECT_FALSE(w.player().movement.moving);
  EXPECT_EQ(w.player().movement.position(), (game::movement::CellPoint{2, 2}));
}

TEST(OwnWalk, NothingBeforeAMapIsLoaded) {
  WalkApp w(false);
  w.t.app->game.game_state.session.walk_grid.reset();
  w.t.push(ev::OwnMoveAccepted{0, 3, 3, 6, 3});
  w.t.drain();
  EXPECT_FALSE(w.player().movement.moving);
  EXPECT_EQ(w.player().movement.position(), (game::movement::CellPoint{2, 2}));
}

TEST(OwnWalk, ACoupledWalkNeverStartsInTheFuture) {
  WalkApp w(true);
  auto& clock = w.t.app->game.game_state.session.server_clock;
  w.t.advance(10s);
  clock.synced = true;
  clock.latency_coupled = true;
  clock.local_base = w.t.app->now_ms();
  clock.server_base = 100000;
  // The tick is 30 ms ahead: the estimate moves forward to it, and the 72 ms
  // allowance would put the start 72 ms after now.
  w.t.push(ev::OwnMoveAccepted{100030, 2, 2, 6, 2});
  w.t.drain();
  EXPECT_EQ(clock.server_base, 100030U);
  EXPECT_FLOAT_EQ(w.player().movement.source_time, w.now_s());
  EXPECT_EQ(w.player().movement.server_start_tick, 100030U);

  // A tick from 500 ms ago starts the walk that much earlier (less the
  // allowance).
  w.t.push(ev::OwnMoveAccepted{100030 - 500, 2, 2, 9, 2});
  w.t.drain();
  EXPECT_NEAR(w.player().movement.source_time, w.now_s() - 0.428F, 1e-3F);
}

// --- restart and quit ---

TEST(Restart, BackToTheCharacterServer) {
  test_support::TempDir dir;
  auto t = app_with_session();
  t.app->screens.config_path = dir.path() / "config.json";
  t.app->game.game_state.session.screen = screen::kInGame;
  testing::await_only(*t.app, ServerWait::Stage::Restart);
  t.push_kind(ev::GameEventKind::RestartAccepted);
  t.drain();
  const auto& session = *t.app->game.game_state.session.login_session;
  EXPECT_EQ(described(t), (std::vector<std::string>{
                              "disconnect", "connect 127.0.0.1:6121 bare",
                              sent_request(network::sender::build_char_enter_packet(session)),
                              fmt::format("keepalive 1 {}", kAccountId)}));
  EXPECT_EQ(t.app->game.game_state.session.screen, screen::kCharSelect);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "config.json"));
}

TEST(Restart, WithoutTheCharacterServerAddressNothingIsSent) {
  test_support::TempDir dir;
  auto session = session_record();
  session.char_server_addr.reset();
  auto t = app_with_session(session);
  t.app->screens.config_path = dir.path() / "config.json";
  t.app->game.game_state.session.screen = screen::kInGame;
  t.app->game.game_state.world.entities.insert(
      game::Entity::new_player(9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0));
  testing::await_only(*t.app, ServerWait::Stage::Restart);
  t.push_kind(ev::GameEventKind::RestartAccepted);
  t.drain();
  EXPECT_TRUE(described(t).empty());
  EXPECT_EQ(t.app->game.game_state.session.screen, screen::kInGame);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "config.json"));
  EXPECT_EQ(t.app->game.game_state.world.entities.get(9), nullptr) << "the full reset still ran";
}

TEST(Quit, AllowedSavesDisconnectsAndEnds) {
  test_support::TempDir dir;
  EventApp t;
  t.app->screens.config_path = dir.path() / "config.json";
  t.app->game.game_state.session.screen = screen::kInGame;
  testing::await_only(*t.app, ServerWait::Stage::Quit);
  t.push(ev::QuitAnswered{true});
  t.drain();
  EXPECT_EQ(described(t), std::vector<std::string>{"disconnect"});
  EXPECT_TRUE(t.loop.exiting());
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "config.json"));
}

TEST(Quit, RefusedOnlyAddsTheChatLine) {
  EventApp t;
  t.app->game.game_state.session.screen = screen::kInGame;
  testing::await_only(*t.app, ServerWait::Stage::Quit);
  t.push(ev::QuitAnswered{false});
  t.drain();
  EXPECT_TRUE(described(t).empty());
  EXPECT_FALSE(t.loop.exiting());
  EXPECT_EQ(testing::system_texts(t.app->world.windows.chat),
            std::vector<std::string>{"You cannot exit now."});
}

}  // namespace
}  // namespace kelvanor::client_core::events_zone_test
