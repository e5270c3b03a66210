// A server that attacks the client: raw server bytes go through the real
// framing and translation into a client, as an attacker would send them,
// and what the client keeps, writes and logs afterwards is measured.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/network/framing.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/network/sender/session_requests.hpp>
#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/packets/messages/unit_spawn.hpp>
#include <kelvanor/profiling/debug.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/message_wire.hpp>
#include <kelvanor/test_support/sprite_writers.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "events/units.hpp"
#include "scene_fixture.hpp"
#include "support/event_app.hpp"

namespace kelvanor::client_core::hostile_server_test {
namespace {

using namespace std::chrono_literals;
namespace pk = packets;
using game::event::GameEventKind;
using test_support::LogCapture;
using testing::EventApp;

constexpr pk::PacketVer kVer = 20120307;
constexpr std::uint16_t kSwordsman = 1;

// The client end of a hostile connection: bytes are framed and translated
// as the network thread does, and every event goes into the channel the
// next frame drains.
class HostileServer {
 public:
  explicit HostileServer(App& app) {
    auto [command_tx, command_rx] = common::make_channel<NetworkCommand>();
    auto [event_tx, event_rx] = common::make_channel<GameEvent>();
    app.network.game_channel.replace(std::move(command_tx), std::move(event_rx));
    commands_.emplace(std::move(command_rx));
    events_.emplace(std::move(event_tx));
  }

  void send(std::span<const std::uint8_t> bytes) {
    for (const auto& message : framing_.receive(bytes, kVer)) {
      for (auto& event : network::handler::dispatch_packet(*message, kVer)) {
        (void)events_->send(std::move(event));
      }
    }
  }
  template <class M>
  void send_message(M message) {
    send(test_support::wire(std::move(message), kVer));
  }

  // The bytes of every request the client sent since the last call.
  std::vector<std::vector<std::uint8_t>> requests() {
    std::vector<std::vector<std::uint8_t>> out;
    while (auto command = commands_->try_recv()) {
      if (auto* send = std::get_if<network::command::Send>(&*command)) {
        out.push_back(std::move(send->bytes));
      }
    }
    return out;
  }

 private:
  network::Framing framing_;
  std::optional<common::Receiver<NetworkCommand>> commands_;
  std::optional<common::Sender<GameEvent>> events_;
};

pk::PacketZcNotifyNewentry player_entering(std::uint32_t id, std::uint16_t job = kSwordsman) {
  pk::PacketZcNotifyNewentry m;
  m.gid = id;
  m.speed = 150;
  m.job = static_cast<std::int16_t>(job);
  m.head = 3;
  m.sex = 1;
  m.clevel = 99;  // wears the level aura
  m.pos_dir = test_support::pos_dir(10 + id % 20, 10 + id / 20 % 20, 0);
  return m;
}

pk::PacketZcNotifyVanish unit_leaving(std::uint32_t id, std::uint8_t how) {
  pk::PacketZcNotifyVanish m;
  m.gid = id;
  m.atype = how;
  return m;
}

// The size of every container the client keys by unit.
std::map<std::string, std::size_t> unit_keyed_sizes(const App& app) {
  const auto& state = app.game.game_state;
  const auto& keys = state.effect_keys;
  const auto& sprites = state.sprites;
  const auto& holder = app.assets.effect_holder;
  return {
      {"units", state.world.entities.iter().size()},
      {"unit_sprites", sprites.unit_sprites.size()},
      {"gr2_instances", sprites.gr2_instances.size()},
      {"no_model", sprites.no_model.size()},
      {"carts", sprites.carts.size()},
      {"falcons", sprites.falcons.size()},
      {"animation_clocks", app.game.sprite_animation_clocks.size()},
      {"effects", holder.effects().size()},
      {"pending_effect_removals", holder.pending_removals()},
      {"afterimages", holder.afterimages().size()},
      {"queued_spawns", app.world.effect_queue.requests().size()},
      {"queued_despawns", app.world.effect_queue.despawned().size()},
      {"status_auras", keys.status_auras.size()},
      {"opt3_auras", keys.opt3_auras.size()},
      {"level_auras", keys.level_auras.size()},
      {"boss_auras", keys.boss_auras.size()},
      {"pk_rank_auras", keys.pk_rank_auras.size()},
      {"warp_portals", keys.warp_portals.size()},
      {"scheduled_hits", state.world.scheduled_hits.size()},
      {"cast_marks", state.world.cast_marks.size()},
      {"talk_boxes", state.world.talk_boxes.size()},
  };
}

void run_frames(EventApp& client, int count) {
  for (int i = 0; i < count; ++i) {
    client.advance(16ms);
    client.app->run_frame(client.loop);
  }
}

void enter_game(App& app) {
  testing::give_flat_map(app, 64, 0.0F);
  auto& session = app.game.game_state.session;
  session.screen = screen::kInGame;
  session.map_loaded = true;
}

// Quiet logging for the floods: every retried unit would log a line.
struct WarningsOnly {
  LogCapture log{spdlog::level::warn};
};

TEST(HostileServer, UnitsEnteringAndLeavingLeaveNothingBehind) {
  WarningsOnly quiet;
  EventApp client;
  enter_game(*client.app);
  HostileServer server(*client.app);
  run_frames(client, 1);
  const auto before = unit_keyed_sizes(*client.app);

  constexpr std::uint32_t kUnits = 50'000;
  constexpr std::uint32_t kPerFrame = 500;
  for (std::uint32_t first = 0; first < kUnits; first += kPerFrame) {
    for (std::uint32_t id = first; id < first + kPerFrame; ++id) {
      server.send_message(player_entering(2'000'000 + id));
    }
    // Teleported, logged out, and now and then out of sight (a fade that
    // keeps the unit for half a second): each path of leaving.
    for (std::uint32_t id = first; id < first + kPerFrame; ++id) {
      const std::uint8_t how = id % 50 == 0 ? 0 : 2 + id % 2;
      server.send_message(unit_leaving(2'000'000 + id, how));
    }
    run_frames(client, 1);
  }
  run_frames(client, 600);

  EXPECT_EQ(unit_keyed_sizes(*client.app), before);
}

TEST(HostileServer, NewUnitsBeyondTheBoundAreRefusedWithOneWarning) {
  LogCapture log(spdlog::level::warn);
  EventApp client;
  enter_game(*client.app);
  HostileServer server(*client.app);
  const auto bound = static_cast<std::uint32_t>(events::units::kMaxUnitsInView);
  for (std::uint32_t id = 0; id < bound + 50; ++id) {
    server.send_message(player_entering(3'000'000 + id));
  }
  client.drain();
  const auto& units = client.app->game.game_state.world.entities;
  EXPECT_EQ(units.iter().size(), bound);
  EXPECT_NE(units.get(3'000'000 + bound - 1), nullptr);
  EXPECT_EQ(units.get(3'000'000 + bound), nullptr);
  const auto warnings = log.texts(spdlog::level::warn);
  EXPECT_EQ(std::ranges::count_if(warnings,
                                  [](const std::string& line) {
                                    return line.find("units in view") != std::string::npos;
                                  }),
            1);

  // A unit already in view is still updated, and room made by a leaving
  // unit takes a new one.
  server.send_message(unit_leaving(3'000'000, 2));
  server.send_message(player_entering(3'000'000 + bound));
  client.drain();
  EXPECT_NE(units.get(3'000'000 + bound), nullptr);
}

// A unit whose model failed is left alone by the retries; the mark goes
// with the unit, so that a later unit with that id is tried again.
TEST(HostileServer, FailedModelMarkLeavesWithItsUnit) {
  EventApp client;
  enter_game(*client.app);
  HostileServer server(*client.app);
  server.send_message(player_entering(41));
  client.drain();
  auto& sprites = client.app->game.game_state.sprites;
  sprites.no_model.insert(41);
  EXPECT_TRUE(client.app->units_missing_sprites().empty());
  server.send_message(unit_leaving(41, 2));
  client.drain();
  EXPECT_TRUE(sprites.no_model.empty());
  server.send_message(player_entering(41));
  client.drain();
  EXPECT_EQ(client.app->units_missing_sprites(), std::vector<std::uint32_t>{41});
}

pk::PacketZcAckReqDisconnect quit_allowed() {
  pk::PacketZcAckReqDisconnect m;
  m.result = 0;
  return m;
}

// Cases: which request is asked for before 100,000 answers of its kind.
TEST(HostileServer, QuitAndRestartAnswersActOnlyOnAPendingRequest) {
  struct Case {
    const char* name;
    std::optional<GameEventKind> request;
    bool quit;  // else restart
    bool acts;
  };
  const Case cases[] = {
      {"quit answers, nothing asked", std::nullopt, true, false},
      {"quit answers, quit asked", GameEventKind::RequestQuit, true, true},
      {"restart answers, nothing asked", std::nullopt, false, false},
      {"restart answers, quit asked", GameEventKind::RequestQuit, false, false},
      {"restart answers, restart asked", GameEventKind::ReturnToCharacterSelect, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WarningsOnly quiet;
    test_support::TempDir dir;
    EventApp client;
    enter_game(*client.app);
    const auto config = dir.path() / "config.json";
    client.app->screens.config_path = config;
    HostileServer server(*client.app);
    if (c.request) {
      std::vector<GameEvent> intents;
      intents.push_back(GameEvent::from_kind(*c.request));
      client.app->handle_ui_events(std::move(intents), client.loop);
    }
    (void)server.requests();
    std::vector<std::uint8_t> answers;
    for (int i = 0; i < 100'000; ++i) {
      const auto one = c.quit ? test_support::wire(quit_allowed(), kVer)
                              : test_support::wire(pk::PacketZcRestartAck{}, kVer);
      answers.insert(answers.end(), one.begin(), one.end());
      if (i == 0 || i == 99'999) {
        server.send(answers);
        answers.clear();
        client.drain();
        // The first answer acts at most once: the settings it wrote are
        // removed, and no later answer writes them again.
        if (i == 0) {
          EXPECT_EQ(std::filesystem::exists(config), c.acts);
          std::filesystem::remove(config);
        }
      }
    }
    EXPECT_FALSE(std::filesystem::exists(config));
    EXPECT_EQ(client.loop.exiting(), c.acts && c.quit);
  }
}

pk::PacketHcAcceptMakecharNeoUnion character_created(std::uint32_t gid) {
  pk::PacketHcAcceptMakecharNeoUnion m;
  m.charinfo.gid = gid;
  m.charinfo.name = test_support::chars<24>(U"Intruder");
  return m;
}

TEST(HostileServer, CreatedCharacterNobodyAskedForIsIgnored) {
  EventApp client;
  auto& app = *client.app;
  app.game.game_state.session.screen = screen::kCharSelect;
  app.account.char_select_window.emplace(std::vector<game::event::CharacterInfo>{});
  HostileServer server(app);
  for (std::uint32_t gid = 1; gid <= 1000; ++gid) server.send_message(character_created(gid));
  client.drain();
  EXPECT_TRUE(app.account.char_select_window->characters.empty());
  EXPECT_TRUE(app.game.sprite_animation_clocks.empty()) << "no sprite was loaded";

  // Asked for, the first answer is taken and the rest are ignored.
  app.account.char_create_window.emplace();
  app.game.game_state.session.screen = screen::kCharCreate;
  game::event::CreateCharacter create;
  create.name = "Hero";
  std::vector<GameEvent> intents;
  intents.push_back(GameEvent::make(create));
  app.handle_ui_events(std::move(intents), client.loop);
  for (std::uint32_t gid = 1; gid <= 1000; ++gid) server.send_message(character_created(gid));
  client.drain();
  ASSERT_EQ(app.account.char_select_window->characters.size(), 1U);
  EXPECT_EQ(app.account.char_select_window->characters[0].gid, 1U);
  EXPECT_EQ(app.game.game_state.session.screen, screen::kCharSelect);
}

pk::PacketHcNotifyAccessibleMapname accessible_maps(std::size_t count, std::size_t usable,
                                                    std::u32string_view usable_name) {
  pk::PacketHcNotifyAccessibleMapname m;
  for (std::size_t i = 0; i < count; ++i) {
    pk::AccessibleMapnameInfo entry;
    entry.status = i == usable ? 0 : 1;
    entry.map_name = test_support::chars<16>(i == usable ? usable_name : U"closed.gat");
    m.maps.push_back(entry);
  }
  return m;
}

// Cases: the list's length and where its usable entry is.
TEST(HostileServer, AccessibleMapIsAskedForByItsOwnPositionOrNotAtAll) {
  struct Case {
    std::size_t count;
    std::size_t usable;
    std::optional<std::uint8_t> asked;
  };
  const Case cases[] = {
      {300, 2, 2}, {300, 255, 255}, {300, 256, std::nullopt}, {300, 299, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.usable);
    LogCapture log(spdlog::level::warn);
    EventApp client;
    client.app->screens.config.last_char_slot = 4;
    HostileServer server(*client.app);
    server.send_message(accessible_maps(c.count, c.usable, U"open.gat"));
    client.drain();
    const auto sent = server.requests();
    if (c.asked) {
      EXPECT_EQ(sent, std::vector<std::vector<std::uint8_t>>{
                          network::sender::build_select_accessible_map_packet(
                              4, *c.asked, client.app->network.packet_version)});
    } else {
      // A cut position would ask for another map: nothing is asked.
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(log.texts(spdlog::level::warn),
                std::vector<std::string>{fmt::format(
                    "Accessible map 'open.gat' at position {} cannot be asked for", c.usable)});
    }
  }
}

TEST(HostileServer, ServerTextReachesTheLogWithItsControlsWrittenOut) {
  LogCapture log(spdlog::level::info);
  EventApp client;
  client.app->screens.config.last_char_slot = 0;
  HostileServer server(*client.app);
  server.send_message(accessible_maps(1, 0, U"a\x1b[2J\nFAKE\r"));
  client.drain();
  const auto lines = log.texts(spdlog::level::info);
  EXPECT_NE(
      std::ranges::find(lines, "Redirecting character to accessible map 'a\\x1b[2J\\nFAKE\\r'"),
      lines.end());
}

// --- shared sprites ---

class HostileServerSprites : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::Files files;
    const auto body = game::sprite_path::body_sprite_path(kSwordsman, true);
    files.emplace_back(body + ".spr", test_support::spr_file());
    files.emplace_back(body + ".act", test_support::act_file(1));
    app->assets.archive = testing::archive_of(dir, files);
    ASSERT_TRUE(app->assets.archive);
    enter_game(*app);
  }

  test_support::TempDir dir;
  std::unique_ptr<App> app = testing::windowed_app();
  EventLoop loop;
};

TEST_F(HostileServerSprites, UnitsOfOneLookShareOneSetOfSpriteFiles) {
  HostileServer server(*app);
  profiling::debug::init(profiling::debug::PacketTrace::None, false, false, true, false);
  LogCapture log(spdlog::level::info);
  for (std::uint32_t id = 1; id <= 200; ++id) server.send_message(player_entering(id));
  app->handle_game_events(loop);
  profiling::debug::init(profiling::debug::PacketTrace::None, false, false, false, false);

  const auto body = game::sprite_path::body_sprite_path(kSwordsman, true);
  const auto loaded = log.texts(spdlog::level::info);
  EXPECT_EQ(std::ranges::count_if(loaded,
                                  [&](const std::string& line) {
                                    return line.starts_with("Loaded sprite: " + body);
                                  }),
            1);
  const auto& sprites = app->game.game_state.sprites.unit_sprites;
  ASSERT_EQ(sprites.size(), 200U);
  const UnitSprite* first = sprites.at(1).get();
  ASSERT_NE(first, nullptr);
  for (const auto& [id, sprite] : sprites) EXPECT_EQ(sprite.get(), first) << id;

  // The last unit to leave releases the sprite and its textures.
  const std::weak_ptr<UnitSprite> held = sprites.at(1);
  for (std::uint32_t id = 1; id < 200; ++id) server.send_message(unit_leaving(id, 2));
  app->handle_game_events(loop);
  EXPECT_FALSE(held.expired());
  server.send_message(unit_leaving(200, 2));
  app->handle_game_events(loop);
  EXPECT_TRUE(app->game.game_state.sprites.unit_sprites.empty());
  EXPECT_TRUE(held.expired());
}

}  // namespace
}  // namespace kelvanor::client_core::hostile_server_test
