// A server that attacks the client: raw server bytes go through the real
// framing and translation into a client, as an attacker would send them,
// and what the client keeps, writes and logs afterwards is measured.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/formats/zlib.hpp>
#include <kelvanor/game/banner.hpp>
#include <kelvanor/game/data_table/message_tables.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/game/friends.hpp>
#include <kelvanor/game/guild.hpp>
#include <kelvanor/game/inventory.hpp>
#include <kelvanor/game/npc_dialog.hpp>
#include <kelvanor/game/party.hpp>
#include <kelvanor/game/quest.hpp>
#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/network/framing.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/network/sender/guild_requests.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/network/sender/session_requests.hpp>
#include <kelvanor/packets/lengths.hpp>
#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/companion.hpp>
#include <kelvanor/packets/messages/floor_item.hpp>
#include <kelvanor/packets/messages/friend_family.hpp>
#include <kelvanor/packets/messages/guild_info.hpp>
#include <kelvanor/packets/messages/guild_membership.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/mail_auction_quest.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/packets/messages/name.hpp>
#include <kelvanor/packets/messages/npc_dialog.hpp>
#include <kelvanor/packets/messages/party.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/messages/skill_use.hpp>
#include <kelvanor/packets/messages/status.hpp>
#include <kelvanor/packets/messages/storage_cart.hpp>
#include <kelvanor/packets/messages/trade_vending.hpp>
#include <kelvanor/packets/messages/unit_spawn.hpp>
#include <kelvanor/profiling/debug.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/message_wire.hpp>
#include <kelvanor/test_support/sprite_writers.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/ui_component/game/chat_room_member_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "events/auras.hpp"
#include "events/guild.hpp"
#include "events/units.hpp"
#include "scene_fixture.hpp"
#include "support/awaited.hpp"
#include "support/event_app.hpp"
#include "support/map_archive.hpp"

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
// next frame drains, stamped with the connection the client asked for last
// when the bytes came.
class HostileServer {
 public:
  explicit HostileServer(App& app, pk::PacketVer version = kVer) : app_(app), version_(version) {
    auto [command_tx, command_rx] = common::make_channel<NetworkCommand>();
    auto [event_tx, event_rx] = common::make_channel<GameEvent>();
    app.network.game_channel.replace(std::move(command_tx), std::move(event_rx));
    commands_.emplace(std::move(command_rx));
    events_.emplace(std::move(event_tx));
  }

  void send(std::span<const std::uint8_t> bytes) {
    const auto connection = app_.game.game_state.session.waits.connection();
    for (const auto& message : framing_.receive(bytes, version_)) {
      for (auto& event : network::handler::dispatch_packet(*message, version_)) {
        event.set_connection(connection);
        (void)events_->send(std::move(event));
      }
    }
  }
  template <class M>
  void send_message(M message) {
    send(test_support::wire(std::move(message), version_));
  }

  // Every command the client gave the network since the last call.
  std::vector<NetworkCommand> commands() {
    std::vector<NetworkCommand> out;
    while (auto command = commands_->try_recv()) out.push_back(std::move(*command));
    return out;
  }
  // The bytes of every request the client sent since the last call.
  std::vector<std::vector<std::uint8_t>> requests() {
    std::vector<std::vector<std::uint8_t>> out;
    for (auto& command : commands()) {
      if (auto* send = std::get_if<network::command::Send>(&command)) {
        out.push_back(std::move(send->bytes));
      }
    }
    return out;
  }

 private:
  App& app_;
  pk::PacketVer version_;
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

// A change of one part of a unit's look (1 the hair style, 0 the job).
pk::PacketZcSpriteChange2 look_change(std::uint32_t id, std::uint8_t part, std::uint16_t value) {
  pk::PacketZcSpriteChange2 m;
  m.gid = id;
  m.atype = part;
  m.value = value;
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
      {"shown_effects", keys.shown_effects.size()},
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

// In game as the player 150001, standing at (5, 5).
void enter_game_as_player(App& app) {
  enter_game(app);
  auto& units = app.game.game_state.world.entities;
  units.insert(game::Entity::new_player(150001, 1, 1, 1, 0, 0, 0, 0, 0, 0, 5, 5, 0));
  units.set_player_id(150001);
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

// --- answers in the wrong state ---

constexpr std::uint32_t kPlayerAccount = 150001;

pk::PacketHcAcceptEnterNeoUnion character_list() {
  pk::PacketHcAcceptEnterNeoUnion m(kVer);
  for (const std::uint32_t gid : {150001U, 150002U}) {
    pk::CharacterInfoNeoUnion info;
    info.gid = gid;
    info.name = test_support::chars<24>(U"Intruder");
    m.char_info.push_back(info);
  }
  return m;
}

pk::PacketZcAckExchangeItem2 trade_accepted() {
  pk::PacketZcAckExchangeItem2 m;
  m.result = 3;
  m.gid = 150777;
  m.level = 50;
  return m;
}

void take_intent(EventApp& client, GameEvent intent) {
  std::vector<GameEvent> intents;
  intents.push_back(std::move(intent));
  client.app->handle_ui_events(std::move(intents), client.loop);
}

// Cases: an answer the server sends 1,000 times in game where nothing
// asked for it, which changes nothing and is warned about once; then the
// same kind of answer where it belongs, which acts.
TEST(HostileServer, AnswersInTheWrongStateAreIgnoredWithOneWarning) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::uint8_t>> unasked;
    std::function<bool(const App&)> unchanged;
    std::function<void(EventApp&)> ask;
    std::vector<std::uint8_t> answer;
    std::function<bool(const App&)> acted;
  };
  const auto in_game = [](const App& app) {
    return app.game.game_state.session.screen == screen::kInGame && !app.account.char_select_window;
  };
  const auto player_there = [](const App& app) {
    const auto& units = app.game.game_state.world.entities;
    return units.player() != nullptr && units.player()->state != game::EntityState::Dead;
  };
  const Case cases[] = {
      {"a character list in game",
       {test_support::wire(character_list(), kVer)},
       in_game,
       [](EventApp& client) {
         // The player goes back to the server list and enters it again.
         game::event::ServerInfo server;
         server.ip = 0x0100007F;
         server.port = 6121;
         client.app->account.char_server_list_window.emplace(
             0, std::vector<game::event::ServerInfo>{server});
         client.app->game.game_state.session.screen = screen::kCharServerList;
         client.app->game.game_state.session.login_session.emplace().account_id = kPlayerAccount;
         take_intent(client, GameEvent::make(game::event::SelectCharServer{0}));
       },
       test_support::wire(character_list(), kVer),
       [](const App& app) {
         return app.game.game_state.session.screen == screen::kCharSelect &&
                app.account.char_select_window &&
                app.account.char_select_window->characters.size() == 2;
       }},
      {"the player's own unit out of sight, logged out and teleported",
       {test_support::wire(unit_leaving(kPlayerAccount, 0), kVer),
        test_support::wire(unit_leaving(kPlayerAccount, 2), kVer),
        test_support::wire(unit_leaving(kPlayerAccount, 3), kVer)},
       player_there,
       [](EventApp&) {},
       test_support::wire(unit_leaving(kPlayerAccount, 1), kVer),
       [](const App& app) {
         const auto* player = app.game.game_state.world.entities.player();
         return player != nullptr && player->state == game::EntityState::Dead &&
                app.event_handling.player_dead;
       }},
      {"a trade accepted nobody asked for",
       {test_support::wire(trade_accepted(), kVer)},
       [](const App& app) { return !app.game.game_state.character.trade.active; },
       [](EventApp& client) {
         take_intent(client, GameEvent::make(game::event::RequestTrade{150777}));
       },
       test_support::wire(trade_accepted(), kVer),
       [](const App& app) { return app.game.game_state.character.trade.active; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EventApp client;
    enter_game_as_player(*client.app);
    HostileServer server(*client.app);
    {
      LogCapture log(spdlog::level::warn);
      for (int i = 0; i < 1'000; ++i) {
        for (const auto& bytes : c.unasked) server.send(bytes);
      }
      // Long enough for a fade out of view to run out.
      run_frames(client, 60);
      EXPECT_TRUE(c.unchanged(*client.app));
      EXPECT_EQ(log.texts(spdlog::level::warn).size(), 1U);
    }
    c.ask(client);
    server.send(c.answer);
    client.drain();
    EXPECT_TRUE(c.acted(*client.app));
  }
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
    client.app->game.game_state.session.screen = screen::kCharSelect;
    // The character in slot 4 was chosen.
    testing::await_only(*client.app, ServerWait::Stage::CharacterChoice, {.slot = 4});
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
  client.app->game.game_state.session.screen = screen::kCharSelect;
  testing::await_only(*client.app, ServerWait::Stage::CharacterChoice, {.slot = 0});
  HostileServer server(*client.app);
  server.send_message(accessible_maps(1, 0, U"a\x1b[2J\nFAKE\r"));
  client.drain();
  const auto lines = log.texts(spdlog::level::info);
  EXPECT_NE(
      std::ranges::find(lines, "Redirecting character to accessible map 'a\\x1b[2J\\nFAKE\\r'"),
      lines.end());
}

// --- floods that must stay bounded: each at two sizes, one bound at both ---

// A player of guild `guild` wearing emblem version 1.
pk::PacketZcNotifyNewentry guild_player_entering(std::uint32_t id, std::uint32_t guild) {
  auto m = player_entering(id);
  m.clevel = 1;
  m.guid = guild;
  m.gemblem_ver = 1;
  return m;
}

pk::PacketZcGuildEmblemImg emblem_image(std::uint32_t guild, std::int32_t version,
                                        const std::vector<std::uint8_t>& picture) {
  pk::PacketZcGuildEmblemImg m;
  m.gdid = static_cast<std::int32_t>(guild);
  m.emblem_version = version;
  m.img.assign(picture.begin(), picture.end());
  return m;
}

bool emblem_known(const App& app, std::uint32_t guild, std::int32_t version) {
  return app.view.renderer->texture_cache()
      .texture_size(game::guild::emblem_texture_key(guild, version))
      .has_value();
}

std::size_t emblems_known(const App& app, std::uint32_t first_guild, std::uint32_t count) {
  std::size_t known = 0;
  for (std::uint32_t guild = first_guild; guild < first_guild + count; ++guild) {
    known += emblem_known(app, guild, 1) ? 1 : 0;
  }
  return known;
}

TEST(HostileServer, GuildEmblemsAreTakenWhenAskedForAndKeptWithinTheirBound) {
  WarningsOnly quiet;
  const auto picture = formats::zlib_compress(testing::solid_bmp(24, 24, {40, 80, 120}));
  const auto bound = static_cast<std::uint32_t>(events::guild::kMaxEmblemTextures);
  for (const std::uint32_t guilds : {bound + 20, 2 * bound}) {
    SCOPED_TRACE(guilds);
    auto app = testing::windowed_app();
    enter_game(*app);
    HostileServer server(*app);
    EventLoop loop;
    // Nobody asked for these.
    for (std::uint32_t guild = 1; guild <= guilds; ++guild) {
      server.send_message(emblem_image(guild, 1, picture));
    }
    app->handle_game_events(loop);
    EXPECT_EQ(emblems_known(*app, 1, guilds), 0U);

    // Asked for by the units that wear them: the newest are kept.
    constexpr std::uint32_t kFirst = 100'000;
    for (std::uint32_t guild = kFirst; guild < kFirst + guilds; ++guild) {
      server.send_message(guild_player_entering(guild, guild));
      app->handle_game_events(loop);
      server.send_message(emblem_image(guild, 1, picture));
      server.send_message(unit_leaving(guild, 2));
      app->handle_game_events(loop);
    }
    EXPECT_EQ(emblems_known(*app, kFirst, guilds), bound);
    EXPECT_TRUE(emblem_known(*app, kFirst + guilds - 1, 1));
    EXPECT_FALSE(emblem_known(*app, kFirst, 1));
    EXPECT_TRUE(app->event_handling.requested_emblems.empty());
  }
}

// A picture far larger than any emblem in one message of zlib data.
std::vector<std::uint8_t> inflating_emblem() {
  constexpr std::int32_t kSide = 4096;
  test_support::FixtureWriter bmp;
  const auto pixels = static_cast<std::uint32_t>(kSide * kSide * 3);
  bmp.text("BM").u32(54 + pixels).u32(0).u32(54);
  bmp.u32(40).i32(kSide).i32(kSide).u16(1).u16(24).u32(0).u32(pixels).i32(0).i32(0).u32(0).u32(0);
  bmp.zeros(pixels);
  return formats::zlib_compress(bmp.take());
}

TEST(HostileServer, EmblemLargerThanAnyEmblemIsRefusedBeforeDecoding) {
  LogCapture log(spdlog::level::warn);
  auto app = testing::windowed_app();
  enter_game(*app);
  HostileServer server(*app);
  EventLoop loop;
  const auto bytes = inflating_emblem();
  ASSERT_LT(bytes.size(), 65'000U);
  server.send_message(guild_player_entering(7, 77));
  app->handle_game_events(loop);
  // Sent again and again: refused once, not asked for again.
  for (int i = 0; i < 20; ++i) server.send_message(emblem_image(77, 1, bytes));
  app->handle_game_events(loop);
  server.send_message(guild_player_entering(8, 77));
  app->handle_game_events(loop);
  EXPECT_EQ(std::ranges::count(server.requests(), network::sender::build_req_guild_emblem_img(77)),
            1);
  EXPECT_FALSE(emblem_known(*app, 77, 1));
  EXPECT_EQ(log.texts(spdlog::level::warn),
            std::vector<std::string>{"Failed to decode guild emblem for guild 77"});
}

TEST(HostileServer, EmblemRequestsOfGuildsPassingByStayBounded) {
  WarningsOnly quiet;
  for (const std::uint32_t guilds : {600U, 3000U}) {
    SCOPED_TRACE(guilds);
    EventApp client;
    enter_game(*client.app);
    HostileServer server(*client.app);
    for (std::uint32_t guild = 1; guild <= guilds; ++guild) {
      server.send_message(guild_player_entering(guild, guild));
      server.send_message(unit_leaving(guild, 2));
    }
    client.drain();
    auto& requested = client.app->event_handling.requested_emblems;
    EXPECT_EQ(requested.size(), events::guild::kMaxPendingEmblems);
    client.app->handle_map_changed("other.gat", 5, 5);
    EXPECT_TRUE(requested.empty());
  }
}

// The zone sends the player 1,000 times to another map: in turn "broken",
// whose ground file is damaged, "town", which loads, "nowhere", which the
// archive lacks, and "town" again. Each map that does not load is reported
// once, and only the arrivals in "town" are told to the server.
TEST(HostileServer, AMapThatDoesNotLoadIsReportedOnceAndNeverAsLoaded) {
  test_support::TempDir dir;
  auto files = testing::base_files();
  testing::add_map(files, "town");
  testing::add_map(files, "broken");
  files["data/broken.gnd"] = {'G', 'R', 'G', 'N', 1, 7};
  EventApp client;
  auto& app = *client.app;
  app.network.packet_version = kVer;
  app.assets.archive = testing::write_archive(dir.path() / "data.grf", files);
  enter_game_as_player(app);
  HostileServer server(app);
  LogCapture log(spdlog::level::err);
  // Each map that loads prints its summary line.
  ::testing::internal::CaptureStdout();
  constexpr std::u32string_view kMaps[] = {U"broken.gat", U"town.gat", U"nowhere.gat", U"town.gat"};
  for (int i = 0; i < 1'000; ++i) {
    pk::PacketZcNpcackMapmove move;
    move.map_name = test_support::chars<16>(kMaps[i % 4]);
    move.x_pos = move.y_pos = 2;
    server.send_message(move);
  }
  client.drain();
  (void)::testing::internal::GetCapturedStdout();
  const auto sent = server.requests();
  EXPECT_EQ(std::ranges::count(sent, network::sender::build_map_loaded_packet(kVer)), 500);
  EXPECT_EQ(std::ranges::count(sent, network::sender::build_req_guild_menu(0)), 500);
  const auto errors = log.texts(spdlog::level::err);
  ASSERT_EQ(errors.size(), 2U);
  EXPECT_TRUE(errors[0].starts_with("Failed to parse GND")) << errors[0];
  EXPECT_TRUE(errors[1].starts_with("Failed to read RSW data/nowhere.rsw")) << errors[1];
  EXPECT_EQ(app.game.game_state.session.current_map, "town");
  EXPECT_TRUE(app.game.game_state.session.map_entered);
}

pk::PacketZcStoreNormalItemlist3 storage_list(std::int32_t first_index, std::size_t items) {
  pk::PacketZcStoreNormalItemlist3 m;
  for (std::size_t i = 0; i < items; ++i) {
    pk::NormalitemExtrainfo3 item;
    item.index = static_cast<std::int16_t>(first_index + static_cast<std::int32_t>(i));
    item.itid = 501;
    item.count = 1;
    item.is_identified = true;
    m.item_info.push_back(item);
  }
  return m;
}

TEST(HostileServer, StorageListsWithNoStorageOpenStayWithinTheStorageBound) {
  LogCapture log(spdlog::level::warn);
  constexpr std::size_t kPerList = 1000;
  const auto bound = game::StorageData::kMaxPendingItems;
  for (const std::size_t lists : {10U, 20U}) {
    SCOPED_TRACE(lists);
    EventApp client;
    enter_game(*client.app);
    HostileServer server(*client.app);
    for (std::size_t i = 0; i < lists; ++i) {
      server.send_message(storage_list(static_cast<std::int32_t>(i * kPerList), kPerList));
      client.drain();
    }
    EXPECT_EQ(client.app->game.game_state.character.storage.pending.size(), bound);
  }
  EXPECT_EQ(std::ranges::count_if(
                log.texts(spdlog::level::warn),
                [](const std::string& line) { return line.find("storage") != std::string::npos; }),
            2);

  // A list sent again replaces its entries; the storage opens with all it holds.
  EventApp client;
  enter_game(*client.app);
  HostileServer server(*client.app);
  for (int i = 0; i < 50; ++i) server.send_message(storage_list(1, 600));
  server.send_message(storage_list(601, 300));
  pk::PacketZcNotifyStoreitemCountinfo counts;
  counts.cur_count = 900;
  counts.max_count = 1000;
  server.send_message(counts);
  client.drain();
  const auto& storage = client.app->game.game_state.character.storage;
  EXPECT_TRUE(storage.open);
  EXPECT_TRUE(storage.pending.empty());
  EXPECT_EQ(storage.items.size(), 900U);
}

pk::PacketZcNotifyEffect2 effect_shown(std::uint32_t unit, std::int32_t effect) {
  pk::PacketZcNotifyEffect2 m;
  m.aid = unit;
  m.effect_id = effect;
  return m;
}

// The effects on `unit` that live until it goes or for minutes.
std::size_t lasting_effects_on(const App& app, std::uint32_t unit) {
  constexpr float kLastingSeconds = events::auras::kLastingEffectMs / 1000.0F;
  return static_cast<std::size_t>(
      std::ranges::count_if(app.assets.effect_holder.effects(), [&](const auto& held) {
        const auto* on = std::get_if<effects::attach::Entity>(&held.attach);
        return on != nullptr && on->unit_id == unit && held.lifetime > kLastingSeconds;
      }));
}

TEST(HostileServer, EffectsShownOnAUnitThatStaysAreBoundedPerUnit) {
  WarningsOnly quiet;
  std::optional<std::size_t> first;
  for (const int shown : {1'000, 5'000}) {
    SCOPED_TRACE(shown);
    EventApp client;
    enter_game(*client.app);
    HostileServer server(*client.app);
    server.send_message(player_entering(42));
    for (int i = 0; i < shown; ++i) {
      server.send_message(effect_shown(42, i % 1000));
      if (i % 500 == 499) run_frames(client, 1);
    }
    run_frames(client, 2);
    // Besides the map-wide effects (once each) and its level aura, the unit
    // holds its bounded share of the lasting effects it was shown.
    EXPECT_EQ(client.app->game.game_state.effect_keys.shown_effects.at(42).size(),
              events::auras::kMaxShownEffectsPerUnit);
    const auto lasting = lasting_effects_on(*client.app, 42);
    EXPECT_LT(lasting, 50U);
    if (first) {
      EXPECT_EQ(lasting, *first);
    } else {
      first = lasting;
    }
    // They go with the unit.
    server.send_message(unit_leaving(42, 2));
    run_frames(client, 2);
    EXPECT_EQ(lasting_effects_on(*client.app, 42), 0U);
    EXPECT_TRUE(client.app->game.game_state.effect_keys.shown_effects.empty());
  }
}

pk::PacketHcNotifyZonesvr zone_server_assigned() {
  pk::PacketHcNotifyZonesvr m;
  m.gid = 150009;
  m.map_name = test_support::chars<16>(U"prontera.gat");
  m.addr.ip = 0x0100007F;
  m.addr.port = 5121;
  return m;
}

pk::PacketZcAcceptEnter zone_entered() {
  pk::PacketZcAcceptEnter m;
  m.pos_dir = test_support::pos_dir(5, 5, 0);
  return m;
}

// A character server floods what answers a choice or a deletion step with
// nothing asked, 1,000 times each: the client connects nowhere, asks for no
// map, and its list keeps its character. With a character chosen, 1,000
// lists of accessible maps are answered once.
TEST(HostileServer, AnswersOfTheCharacterScreensActOnlyOnceForWhatWasAsked) {
  WarningsOnly quiet;
  for (const bool chosen : {false, true}) {
    SCOPED_TRACE(chosen ? "a character chosen" : "nothing chosen");
    EventApp client;
    auto& app = *client.app;
    app.network.packet_version = kVer;
    network::Session session;
    session.account_id = 150001;
    app.game.game_state.session.login_session = session;
    game::event::CharacterInfo ana;
    ana.gid = 150009;
    ana.name = "Ana";
    auto& window = app.account.char_select_window.emplace(std::vector{ana});
    app.game.game_state.session.screen = screen::kCharSelect;
    if (chosen) {
      testing::await_only(app, ServerWait::Stage::CharacterChoice, {.slot = 0});
    }
    HostileServer server(app);
    for (int i = 0; i < 1'000; ++i) {
      server.send_message(accessible_maps(2, 1, U"open.gat"));
      if (chosen) continue;
      server.send_message(zone_server_assigned());
      pk::PacketHcDeleteChar3Reserved reserved;
      reserved.gid = 150009;
      reserved.result = 1;
      server.send_message(reserved);
      pk::PacketHcDeleteChar3 deleted;
      deleted.gid = 150009;
      deleted.result = 1;
      server.send_message(deleted);
      pk::PacketHcDeleteChar3Cancel canceled;
      canceled.gid = 150009;
      canceled.result = 1;
      server.send_message(canceled);
    }
    client.drain();
    const auto commands = server.commands();
    if (chosen) {
      EXPECT_EQ(commands.size(), 1U);
    } else {
      EXPECT_TRUE(commands.empty());
    }
    EXPECT_EQ(window.characters.size(), 1U);
    EXPECT_FALSE(window.delete_prompt);
    EXPECT_EQ(app.game.game_state.session.screen, screen::kCharSelect);
  }
}

// Cases: answers sent after one zone login, and without any.
TEST(HostileServer, ZoneEntryAnswersActOncePerZoneLogin) {
  WarningsOnly quiet;
  struct Case {
    int answers;
    bool logged_in;
    long entries;
  };
  test_support::TempDir dir;
  auto files = testing::base_files();
  testing::add_map(files, "prontera");
  const auto archive = testing::write_archive(dir.path() / "data.grf", files);
  for (const auto c : {Case{1, true, 1}, Case{1'000, true, 1}, Case{1'000, false, 0}}) {
    SCOPED_TRACE(c.answers);
    EventApp client;
    auto& app = *client.app;
    app.network.packet_version = kVer;
    app.assets.archive = archive;
    network::Session session;
    session.account_id = 150001;
    session.map_name = "prontera.gat";
    // The zone's entry is built at the version the login was made at.
    session.packetver = kVer;
    app.game.game_state.session.login_session = session;
    // A character was chosen on character select.
    app.game.game_state.session.screen = screen::kCharSelect;
    HostileServer server(app);
    if (c.logged_in) {
      testing::await_only(app, ServerWait::Stage::CharacterChoice);
      server.send_message(zone_server_assigned());
    }
    client.drain();
    for (int i = 0; i < c.answers; ++i) server.send_message(zone_entered());
    client.drain();
    const auto sent = server.requests();
    EXPECT_EQ(std::ranges::count(sent, network::sender::build_map_loaded_packet(kVer)), c.entries);
  }
}

// Cases: units claiming the player's account id.
TEST(HostileServer, UnitClaimingThePlayersAccountIdIsNotItsAlias) {
  constexpr pk::PacketVer kAliasVer = 20150513;
  for (const std::uint32_t claimants : {1U, 100U}) {
    SCOPED_TRACE(claimants);
    LogCapture log(spdlog::level::warn);
    EventApp client;
    auto& app = *client.app;
    enter_game_as_player(app);
    auto& units = app.game.game_state.world.entities;
    HostileServer server(app, kAliasVer);
    for (std::uint32_t i = 0; i < claimants; ++i) {
      pk::PacketZcNotifyNewentry7 m;
      m.aid = 150001;
      m.gid = 90 + i;
      m.job = 1002;
      m.pos_dir = test_support::pos_dir(6, 6, 0);
      server.send_message(m);
    }
    // A unit with an account of its own keeps its alias.
    pk::PacketZcNotifyNewentry7 honest;
    honest.aid = 150777;
    honest.gid = 80;
    honest.job = 1002;
    server.send_message(honest);
    client.drain();
    EXPECT_EQ(units.resolve_key(150001), 150001U);
    EXPECT_EQ(units.resolve_key(150777), 80U);
    EXPECT_NE(units.get(90), nullptr);
    EXPECT_EQ(std::ranges::count_if(log.texts(spdlog::level::warn),
                                    [](const std::string& line) {
                                      return line.find("account id") != std::string::npos;
                                    }),
              1);
  }
}

std::string words(std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += "lorem ipsum dolor sit amet ";
  text.resize(bytes);
  return text;
}

// The text ends in a NUL, as servers send it.
pk::PacketZcSayDialog npc_says(std::string text) {
  pk::PacketZcSayDialog m;
  m.naid = 777;
  m.msg = std::move(text) + '\0';
  return m;
}

TEST(HostileServer, NpcTextWithoutEndKeepsItsNewestPart) {
  WarningsOnly quiet;
  const auto page = words(60'000);
  const auto bound = game::NpcDialogData::kMaxTextBytes;
  for (const int pages : {17, 85}) {  // about 1 MB and 5 MB
    SCOPED_TRACE(pages);
    EventApp client;
    enter_game(*client.app);
    HostileServer server(*client.app);
    for (int i = 0; i < pages; ++i) server.send_message(npc_says(page + std::to_string(i)));
    client.drain();
    const auto& text = client.app->world.windows.npc_dialog.data.text;
    EXPECT_LE(text.size(), bound);
    EXPECT_GT(text.size(), bound - 4096);
    EXPECT_TRUE(text.ends_with(std::to_string(pages - 1)));
  }

  // A long page of a real conversation reads whole.
  EventApp client;
  enter_game(*client.app);
  HostileServer server(*client.app);
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    const auto line = words(200) + std::to_string(i);
    server.send_message(npc_says(line));
    expected += (i == 0 ? "" : "\n") + line;
  }
  client.drain();
  EXPECT_EQ(client.app->world.windows.npc_dialog.data.text, expected);
}

pk::PacketZcNotifyChat unit_says(std::string text) {
  pk::PacketZcNotifyChat m;
  m.gid = 5;
  m.msg = std::move(text);
  return m;
}

TEST(HostileServer, ChatLinesStayWithinTheirLengthAndCount) {
  WarningsOnly quiet;
  const auto line = words(60'000);
  for (const int lines : {100, 300}) {
    SCOPED_TRACE(lines);
    EventApp client;
    enter_game(*client.app);
    HostileServer server(*client.app);
    for (int i = 0; i < lines; ++i) server.send_message(unit_says(line));
    client.drain();
    const auto& log = client.app->world.windows.chat.lines;
    EXPECT_EQ(log.size(), ui_component::game::ChatWindow::kMaxLines);
    for (const auto& kept : log) {
      EXPECT_LE(kept.text.size(), ui_component::game::ChatWindow::kMaxLineBytes);
    }
  }
}

// --- quest logs, undecodable messages and cells outside the map ---

// `count` missions of new quests from `first` on, each hunting one monster.
pk::PacketZcAllQuestMission quest_missions(std::uint32_t first, std::uint32_t count) {
  pk::PacketZcAllQuestMission m;
  for (std::uint32_t id = first; id < first + count; ++id) {
    pk::PacketZcQuestMissionInfo mission;
    mission.quest_id = id;
    mission.count = 1;
    mission.hunt.resize(3);
    mission.hunt[0].mob_gid = 1002;
    mission.hunt[0].mob_name = test_support::chars<24>(U"Poring");
    m.quest_mission_list.push_back(mission);
  }
  return m;
}

std::ptrdiff_t warnings_containing(LogCapture& log, std::string_view part) {
  return std::ranges::count_if(log.texts(spdlog::level::warn), [&](const std::string& line) {
    return line.find(part) != std::string::npos;
  });
}

TEST(HostileServer, QuestMissionsOfNewIdsStayWithinTheQuestBound) {
  LogCapture log(spdlog::level::warn);
  constexpr std::uint32_t kPerList = 630;  // a whole message
  const auto bound = game::QuestLog::kMaxQuests;
  for (const std::uint32_t lists : {8U, 24U}) {
    SCOPED_TRACE(lists);
    EventApp client;
    enter_game(*client.app);
    HostileServer server(*client.app);
    for (std::uint32_t i = 0; i < lists; ++i) {
      server.send_message(quest_missions(1 + i * kPerList, kPerList));
      client.drain();
    }
    const auto& quests = client.app->game.game_state.quests;
    EXPECT_EQ(quests.quests().size(), bound);
    EXPECT_NE(quests.get(bound), nullptr);
    EXPECT_EQ(quests.get(bound + 1), nullptr);
  }
  EXPECT_EQ(warnings_containing(log, "quests in the log"), 2) << "one for each client";

  // A real log: the list, then the missions of its quests, all kept.
  EventApp client;
  enter_game(*client.app);
  HostileServer server(*client.app);
  pk::PacketZcAllQuestList list;
  for (std::uint32_t id = 7001; id <= 7040; ++id) {
    pk::PacketZcQuestInfo entry;
    entry.quest_id = id;
    entry.active = id % 4 != 0;
    list.quest_list.push_back(entry);
  }
  server.send_message(list);
  server.send_message(quest_missions(7001, 40));
  client.drain();
  const auto& quests = client.app->game.game_state.quests;
  ASSERT_EQ(quests.quests().size(), 40U);
  for (std::uint32_t id = 7001; id <= 7040; ++id) {
    const auto* quest = quests.get(id);
    ASSERT_NE(quest, nullptr) << id;
    EXPECT_EQ(quest->active, id % 4 != 0) << id;
    ASSERT_EQ(quest->objectives.size(), 1U) << id;
    EXPECT_EQ(quest->objectives[0].name, "Poring");
  }
}

// --- what a zone adds unasked, entry by entry: each kind within its bound ---

pk::PacketZcAddFriendsList friend_accepted(std::uint32_t i) {
  pk::PacketZcAddFriendsList m;
  m.aid = 4'000'000 + i;
  m.gid = 160'000 + i;
  m.name_ = test_support::chars<24>(U"Amigo");
  return m;
}

// The bucket count a hash set of `count` integer keys settles on: ids that
// are its multiples all fall into one bucket of a hash that leaves an
// integer as it is.
std::uint32_t settled_bucket_count(std::size_t count) {
  std::unordered_set<std::uint32_t> keys;
  for (std::uint32_t i = 0; i < count; ++i) keys.insert(i);
  return static_cast<std::uint32_t>(keys.bucket_count());
}

// The most keys a hash container holds in one place of its own hasher: the
// fullest bucket of a node map, or the fullest group of an open-addressing
// table (which places a key by its hash's top bits, fifteen places a
// group). Ids chosen to share one bucket of a hash that leaves them as they
// are fill one bucket or one group of any hasher that does not mix them.
template <class Map>
std::size_t fullest_place(const Map& map) {
  std::size_t most = 0;
  if constexpr (requires { map.bucket_size(0); }) {
    for (std::size_t b = 0; b < map.bucket_count(); ++b) most = std::max(most, map.bucket_size(b));
  } else {
    const auto groups = std::max<std::size_t>(map.bucket_count() / 15, 2);
    const auto bits = static_cast<unsigned>(std::bit_width(groups) - 1);
    std::unordered_map<std::uint64_t, std::size_t> per_group;
    for (const auto& entry : map) {
      const auto hash = static_cast<std::uint64_t>(map.hash_function()(entry.first));
      most = std::max(most, ++per_group[hash >> (64U - bits)]);
    }
  }
  return most;
}
// More than this many in one place means the keys were not mixed: a
// container of 10,000 mixed keys fills its fullest place with a few dozen.
constexpr std::size_t kMostInOnePlace = 64;

// Cases: each kind of entry a zone adds one message at a time without being
// asked, every entry new: the kind holds exactly its bound, what comes past
// it is not kept, with one warning; the bound is at least what one full
// message of the kind's list carries. A kind found by the ids a server
// picks holds the same with consecutive ids and with ids that would all
// share one bucket of a plain hash at the kind's bound (how long those take
// is the benchmarks' to measure). Where the entries go with the map left
// (`of_the_map`), after a move to another map the next new one is kept.
TEST(HostileServer, WhatAZoneAddsUnaskedStopsAtItsBound) {
  struct Case {
    const char* name;
    std::size_t bound;
    std::function<void(App&)> setup;
    // The i-th new entry, named by `id` where the kind is found by id.
    std::function<void(HostileServer&, std::uint32_t i, std::uint32_t id)> add;
    std::function<std::size_t(const App&)> held;
    const char* warning;
    bool by_id = true;
    bool of_the_map = false;
    // The fullest place of each hash container the kind fills by id.
    std::function<std::vector<std::size_t>(const App&)> fullest = nullptr;
  };
  // How many entries past its bound each kind is sent.
  constexpr std::uint32_t kPast = 20;
  const auto& gs = [](const App& app) -> const GameState& { return app.game.game_state; };
  const auto with_guild = [](App& app) { app.game.game_state.guild.emplace(); };
  const auto none = [](App&) {};
  const auto with_unit_42 = [](App& app) {
    app.game.game_state.world.entities.insert(
        game::Entity::new_player(42, 1, 1, 1, 0, 0, 0, 0, 0, 0, 10, 10, 0));
  };
  // The id of the i-th entry in the pass under way.
  std::uint32_t stride = 1;
  const Case cases[] = {
      {"units in view", events::units::kMaxUnitsInView, none,
       [](HostileServer& server, std::uint32_t, std::uint32_t id) {
         server.send_message(player_entering(3'000'000 + id));
       },
       [&](const App& a) { return gs(a).world.entities.iter().size(); }, "units in view", true,
       false,
       [&](const App& a) {
         return std::vector<std::size_t>{fullest_place(gs(a).world.entities.slots()),
                                         fullest_place(gs(a).sprites.unit_sprites)};
       }},
      {"friends", game::friends::FriendList::kMaxFriends, none,
       [](HostileServer& server, std::uint32_t, std::uint32_t id) {
         server.send_message(friend_accepted(id));
       },
       [&](const App& a) { return gs(a).friends.friends().size(); }, "friends in the list", true,
       false,
       [&](const App& a) {
         return std::vector<std::size_t>{fullest_place(gs(a).friends.friends().index().table())};
       }},
      {"party members", game::party::Party::kMaxMembers, none,
       [](HostileServer& server, std::uint32_t, std::uint32_t id) {
         pk::PacketZcAddMemberToGroup2 m;
         m.aid = 4'000'000 + id;
         m.character_name = test_support::chars<24>(U"Membro");
         server.send_message(m);
       },
       [&](const App& a) { return gs(a).party ? gs(a).party->members.size() : 0; }, "party members",
       true, false,
       [&](const App& a) {
         return std::vector<std::size_t>{fullest_place(gs(a).party->members.index().table())};
       }},
      {"guild positions", game::guild::PositionRows::kBound, none,
       [](HostileServer& server, std::uint32_t, std::uint32_t id) {
         pk::PacketZcPositionIdNameInfo m;
         pk::MemberPositionIdNameInfo position;
         position.position_id = static_cast<std::int32_t>(id);
         position.pos_name = test_support::chars<24>(U"Cargo");
         m.member_list = {position};
         server.send_message(m);
       },
       [&](const App& a) { return gs(a).guild ? gs(a).guild->positions.size() : 0; },
       "guild positions", true, false,
       [&](const App& a) {
         return std::vector<std::size_t>{fullest_place(gs(a).guild->positions.index().table())};
       }},
      {"related guilds", game::guild::RelationRows::kBound, with_guild,
       [](HostileServer& server, std::uint32_t, std::uint32_t id) {
         pk::PacketZcAddRelatedGuild m;
         m.info.gdid = static_cast<std::int32_t>(id);
         m.info.guildname = test_support::chars<24>(U"Outra");
         server.send_message(m);
       },
       [&](const App& a) { return gs(a).guild->relations.size(); }, "related guilds", true, false,
       [&](const App& a) {
         return std::vector<std::size_t>{fullest_place(gs(a).guild->relations.index().table())};
       }},
      {"expelled members", game::guild::BanRows::kBound, with_guild,
       [](HostileServer& server, std::uint32_t i, std::uint32_t) {
         pk::PacketZcAckBanGuildSso m;
         m.char_name = test_support::chars<24>(std::u32string(U"Banido") +
                                               static_cast<char32_t>(U'A' + i % 26) +
                                               static_cast<char32_t>(U'A' + i / 26 % 26));
         server.send_message(m);
       },
       [&](const App& a) { return gs(a).guild->ban_list.size(); }, "expelled members", false},
      {"chat room members", game::ChatRoomMemberRows::kBound, none,
       [](HostileServer& server, std::uint32_t i, std::uint32_t) {
         pk::PacketZcMemberNewentry m;
         const auto name = "M" + std::to_string(i);
         m.name_ = test_support::chars<24>(std::u32string(name.begin(), name.end()));
         server.send_message(m);
       },
       [](const App& a) { return a.world.windows.chat_room_member.members.size(); },
       "members in the chat room", false},
      {"chat rooms", game::kMaxInView, none,
       [](HostileServer& server, std::uint32_t, std::uint32_t id) {
         pk::PacketZcRoomNewentry m;
         m.aid = 4'000'000 + id;
         m.room_id = id + 1;
         m.maxcount = 20;
         m.title = "Sala";
         server.send_message(m);
       },
       [&](const App& a) { return gs(a).chat_rooms.iter().size(); }, "chat rooms in view", true,
       true,
       [&](const App& a) {
         return std::vector<std::size_t>{fullest_place(gs(a).chat_rooms.iter())};
       }},
      {"floor items", game::kMaxInView, none,
       [](HostileServer& server, std::uint32_t, std::uint32_t id) {
         pk::PacketZcItemEntry m;
         m.itaid = id + 1;
         m.itid = 501;
         m.x_pos = 5;
         m.y_pos = 5;
         m.count = 1;
         server.send_message(m);
       },
       [&](const App& a) { return gs(a).world.floor_items.size(); }, "floor items on the map", true,
       false,
       [&](const App& a) {
         return std::vector<std::size_t>{fullest_place(gs(a).world.floor_items.items())};
       }},
      {"ground skill units", game::kMaxInView, none,
       [](HostileServer& server, std::uint32_t, std::uint32_t id) {
         pk::PacketZcSkillEntry m;
         m.aid = 5'000'000 + id;
         m.x_pos = 6;
         m.y_pos = 6;
         m.job = 141;
         m.is_visible = true;
         server.send_message(m);
       },
       [&](const App& a) { return gs(a).world.skill_units.size(); }, "ground skill units", true,
       false,
       [&](const App& a) {
         return std::vector<std::size_t>{fullest_place(gs(a).world.skill_units.items())};
       }},
      {"hidden traps", game::kMaxInView, none,
       [](HostileServer& server, std::uint32_t, std::uint32_t id) {
         pk::PacketZcSkillEntry m;
         m.aid = 5'000'000 + id;
         m.x_pos = 6;
         m.y_pos = 6;
         m.job = 143;
         server.send_message(m);
       },
       [&](const App& a) { return gs(a).world.traps.size(); }, "hidden traps", true, false,
       [&](const App& a) {
         return std::vector<std::size_t>{fullest_place(gs(a).world.traps.items())};
       }},
      {"ground effects", game::kMaxInView, none,
       [](HostileServer& server, std::uint32_t, std::uint32_t id) {
         pk::PacketZcSkillEntry m;
         m.aid = 5'000'000 + id;
         m.x_pos = 6;
         m.y_pos = 6;
         m.job = 127;  // a fire wall
         m.is_visible = true;
         server.send_message(m);
       },
       // Each shown unit's effect, queued until the next frame builds it.
       [](const App& a) { return a.world.effect_queue.requests().size(); },
       "ground effects on the map"},
      {"graffiti", game::kMaxInView, none,
       [](HostileServer& server, std::uint32_t, std::uint32_t id) {
         pk::PacketZcSkillEntry2 m;
         m.aid = 5'000'000 + id;
         m.x_pos = 6;
         m.y_pos = 6;
         m.is_visible = true;
         m.is_contens = true;
         m.msg = test_support::chars<80>(U"oi");
         server.send_message(m);
       },
       [&](const App& a) { return gs(a).world.graffiti.size(); }, "graffiti on the map", true,
       false,
       [&](const App& a) {
         return std::vector<std::size_t>{fullest_place(gs(a).world.graffiti.items())};
       }},
      {"cast marks", game::kMaxInView, none,
       [](HostileServer& server, std::uint32_t, std::uint32_t id) {
         pk::PacketZcUseskillAck m;
         m.aid = 6'000'000 + id;
         m.x_pos = 7;
         m.y_pos = 7;
         m.skid = 28;
         m.delay_time = 600'000;
         server.send_message(m);
       },
       [&](const App& a) { return gs(a).world.cast_marks.size(); }, "cast marks on the map", true,
       false,
       [&](const App& a) {
         return std::vector<std::size_t>{fullest_place(gs(a).world.cast_marks.items())};
       }},
      {"quest marks", game::kMaxInView, none,
       [](HostileServer& server, std::uint32_t, std::uint32_t id) {
         pk::PacketZcQuestNotifyEffect m;
         m.npc_id = 7'000'000 + id;
         m.x_pos = 8;
         m.y_pos = 8;
         m.effect = 1;
         m.atype = 1;
         server.send_message(m);
       },
       [&](const App& a) { return gs(a).sprites.quest_markers.size(); }, "quest marks on the map"},
      {"character names", game::kMaxInView, none,
       [](HostileServer& server, std::uint32_t, std::uint32_t id) {
         pk::PacketZcAckReqnameBygid m;
         m.gid = 8'000'000 + id;
         m.cname = test_support::chars<24>(U"Nome");
         server.send_message(m);
       },
       [&](const App& a) {
         std::size_t known = 0;
         for (std::uint32_t i = 0; i < game::kMaxInView + kPast; ++i) {
           known += gs(a).character.name_cache.get(8'000'000 + i * stride).has_value() ? 1 : 0;
         }
         return known;
       },
       "character names known", true, false,
       [&](const App& a) {
         return std::vector<std::size_t>{fullest_place(gs(a).character.name_cache.held_names())};
       }},
      {"hits due on one unit", game::scheduled_hit::ScheduledHitQueue::kMaxHits, with_unit_42,
       [](HostileServer& server, std::uint32_t, std::uint32_t) {
         pk::PacketZcNotifyAct m;
         m.gid = 43;
         m.target_gid = 42;
         m.damage = 10;
         m.count = 2;
         m.action = 8;  // a swing of several hits
         server.send_message(m);
       },
       [&](const App& a) { return gs(a).world.entities.get(42)->pending_hits.size(); },
       "hits due on unit", false},
      {"arrows in flight", World::kMaxArrows, with_unit_42,
       [](HostileServer& server, std::uint32_t, std::uint32_t) {
         pk::PacketZcNotifyGroundskill m;
         m.skid = 47;  // an arrow shower
         m.aid = 42;
         m.level = 1;
         m.x_pos = 20;
         m.y_pos = 20;
         server.send_message(m);
       },
       [&](const App& a) { return gs(a).world.arrows.size(); }, "arrows in flight", false},
      {"banners waiting", game::banner::BannerState::kMaxQueued, none,
       [](HostileServer& server, std::uint32_t i, std::uint32_t) {
         pk::PacketZcBroadcast m;
         m.msg = "@Aviso " + std::to_string(i);  // a banner shown once
         server.send_message(m);
       },
       [&](const App& a) { return gs(a).banner.queue.size(); }, "banners wait", false},
  };
  for (const bool colliding : {false, true}) {
    for (const auto& c : cases) {
      if (colliding && !c.by_id) continue;
      SCOPED_TRACE(std::string(c.name) + (colliding ? ", ids sharing a plain bucket" : ""));
      stride = colliding ? settled_bucket_count(c.bound) : 1;
      LogCapture log(spdlog::level::warn);
      EventApp client;
      enter_game(*client.app);
      c.setup(*client.app);
      HostileServer server(*client.app);
      const auto bound = static_cast<std::uint32_t>(c.bound);
      for (std::uint32_t i = 0; i < bound + kPast; ++i) {
        c.add(server, i, i * stride);
        if (i % 4096 == 4095) client.drain();
      }
      client.drain();
      EXPECT_EQ(c.held(*client.app), c.bound);
      EXPECT_EQ(warnings_containing(log, c.warning), 1);
      if (colliding && c.fullest) {
        for (const auto most : c.fullest(*client.app)) EXPECT_LE(most, kMostInOnePlace);
      }
      if (!c.of_the_map) continue;
      pk::PacketZcNpcackMapmove move;
      move.map_name = test_support::chars<16>(U"outra.gat");
      move.x_pos = move.y_pos = 5;
      server.send_message(move);
      c.add(server, bound + kPast, (bound + kPast) * stride);
      client.drain();
      EXPECT_EQ(c.held(*client.app), 1U) << "after a move to another map";
    }
  }
}

// Character names sent unasked past the cache's bound keep no place from
// the one the client then asks for: the maker of an item in the inventory
// is asked for and named.
TEST(HostileServer, ANameAskedForIsKeptAfterAFloodOfUnaskedNames) {
  constexpr std::uint32_t kMaker = 150123;
  EventApp client;
  enter_game(*client.app);
  client.app->network.packet_version = kVer;
  HostileServer server(*client.app);
  const auto flood = static_cast<std::uint32_t>(game::kMaxInView) + 100;
  for (std::uint32_t i = 0; i < flood; ++i) {
    pk::PacketZcAckReqnameBygid m;
    m.gid = 8'000'000 + i;
    m.cname = test_support::chars<24>(U"Nome");
    server.send_message(m);
    if (i % 4096 == 4095) client.drain();
  }
  client.drain();
  (void)server.requests();

  auto& character = client.app->game.game_state.character;
  game::Item forged;
  forged.index = 2;
  forged.item_id = 1201;
  forged.amount = 1;
  forged.cards = {255, 0, static_cast<std::uint16_t>(kMaker & 0xFFFF),
                  static_cast<std::uint16_t>(kMaker >> 16)};
  character.inventory.add_item(forged);
  client.app->request_producer_names();
  EXPECT_EQ(server.requests(),
            std::vector<std::vector<std::uint8_t>>{network::sender::build_solve_char_name_packet(
                kMaker, client.app->network.packet_version)});
  pk::PacketZcAckReqnameBygid answer;
  answer.gid = kMaker;
  answer.cname = test_support::chars<24>(U"Ferreiro");
  server.send_message(answer);
  client.drain();
  EXPECT_EQ(character.name_cache.get(kMaker), "Ferreiro");
  client.app->request_producer_names();
  EXPECT_TRUE(server.requests().empty());
}

// The largest friend list message (2,047 friends in 65,508 bytes) is
// listed whole, and its friends are still found and changed once the list
// is full.
TEST(HostileServer, TheLargestFriendListIsListedWhole) {
  EventApp client;
  enter_game(*client.app);
  HostileServer server(*client.app);
  const auto bound = static_cast<std::uint32_t>(game::friends::FriendList::kMaxFriends);
  pk::PacketZcFriendsList list;
  for (std::uint32_t i = 0; i < bound; ++i) {
    pk::FRIEND entry;
    entry.aid = 2'000'000 + i;
    entry.gid = 150'000 + i;
    entry.name = test_support::chars<24>(U"Amigo");
    list.friend_list.push_back(entry);
  }
  const auto largest = test_support::wire(list, kVer);
  ASSERT_LE(largest.size(), pk::kLargestMessageBytes);
  EXPECT_GT(largest.size() + 32, pk::kLargestMessageBytes)
      << "one friend more does not fit the 16-bit length";
  server.send(largest);
  pk::PacketZcFriendsState online;
  online.aid = 2'000'000 + bound - 1;
  online.gid = 150'000 + bound - 1;
  server.send_message(online);
  server.send_message(friend_accepted(0));
  client.drain();
  const auto& friends = client.app->game.game_state.friends;
  ASSERT_EQ(friends.friends().size(), bound);
  EXPECT_TRUE(friends.friends().back().online);
  EXPECT_EQ(friends.index_of(4'000'000, 160'000), std::nullopt);
}

// Cases: floods of messages that fail to decode, of two ids, at two sizes.
TEST(HostileServer, UndecodableMessagesAreWarnedAboutOncePerId) {
  for (const int messages : {1'000, 20'000}) {
    SCOPED_TRACE(messages);
    LogCapture log(spdlog::level::info);
    network::Framing framing;
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < messages; ++i) {
      // A quest list and a notice that claim 4 bytes: too short for their
      // own layouts.
      const std::uint8_t low = i % 2 == 0 ? 0xb1 : 0xf1;
      const std::uint8_t high = i % 2 == 0 ? 0x02 : 0x01;
      bytes.insert(bytes.end(), {low, high, 0x04, 0x00});
    }
    // The messages after the flood still arrive.
    const auto after = test_support::wire(quest_missions(1, 1), kVer);
    bytes.insert(bytes.end(), after.begin(), after.end());
    std::vector<std::string> names;
    for (std::size_t at = 0; at < bytes.size(); at += 4096) {
      const auto read =
          std::span(bytes).subspan(at, std::min<std::size_t>(4096, bytes.size() - at));
      for (const auto& message : framing.receive(read, kVer)) names.emplace_back(message->name());
    }
    EXPECT_EQ(names, std::vector<std::string>{"PacketZcAllQuestMission"});
    EXPECT_EQ(log.texts(spdlog::level::warn).size(), 2U);
    EXPECT_EQ(log.lines().size(), 2U) << "and nothing more at info level";
  }
}

// A server that keeps naming two skills the client does not know, in each
// message of a skill in use: the news is dropped, and each skill id is
// named once, whichever message names it.
TEST(HostileServer, NewsOfUnknownSkillsIsWarnedAboutOncePerSkill) {
  LogCapture log(spdlog::level::warn);
  EventApp client;
  enter_game(*client.app);
  HostileServer server(*client.app);
  for (int i = 0; i < 1'000; ++i) {
    const auto skid = static_cast<std::uint16_t>(60'000 + i % 2);
    pk::PacketZcNotifySkill hit;
    hit.skid = skid;
    hit.aid = 1;
    hit.target_id = 2;
    server.send_message(hit);
    pk::PacketZcUseSkill used;
    used.skid = skid;
    used.src_aid = 1;
    used.target_aid = 2;
    used.result = true;
    server.send_message(used);
    pk::PacketZcNotifyGroundskill ground;
    ground.skid = skid;
    ground.aid = 1;
    server.send_message(ground);
    if (i % 100 == 99) client.drain();
  }
  EXPECT_EQ(warnings_containing(log, "unknown skill"), 2);
  EXPECT_EQ(warnings_containing(log, "names unknown skill 60000;"), 1);
  EXPECT_EQ(warnings_containing(log, "names unknown skill 60001;"), 1);
}

pk::PacketZcStopmove unit_stopping(std::uint32_t id, std::int16_t x, std::int16_t y) {
  pk::PacketZcStopmove m;
  m.aid = id;
  m.x_pos = x;
  m.y_pos = y;
  return m;
}

pk::PacketZcNotifyMove unit_walking(std::uint32_t id, unsigned to_x, unsigned to_y) {
  pk::PacketZcNotifyMove m;
  m.gid = id;
  m.move_data = test_support::move_data(10, 10, to_x, to_y);
  return m;
}

TEST(HostileServer, UnitsOutsideTheMapAreNotKept) {
  constexpr std::int32_t kMapSide = 64;
  for (const std::uint32_t units : {500U, 2'000U}) {
    SCOPED_TRACE(units);
    LogCapture log(spdlog::level::warn);
    EventApp client;
    auto& app = *client.app;
    enter_game_as_player(app);
    auto& entities = app.game.game_state.world.entities;
    HostileServer server(app);
    server.send_message(player_entering(7));  // at (17, 10), on the map
    run_frames(client, 3);
    const auto before = unit_keyed_sizes(app);

    for (std::uint32_t i = 0; i < units; ++i) {
      auto m = player_entering(4'000'000 + i);
      // Beyond the map's last row or column, as far as the message reaches.
      const unsigned far = kMapSide + i % (1024 - kMapSide);
      m.pos_dir =
          i % 2 == 0 ? test_support::pos_dir(far, 20, 0) : test_support::pos_dir(20, far, 0);
      server.send_message(m);
      // The units on the map are not moved off it either.
      server.send_message(unit_walking(7, far, far));
      server.send_message(unit_stopping(7, static_cast<std::int16_t>(far), 3));
      server.send_message(unit_stopping(150001, -1, -1));
    }
    run_frames(client, 3);
    EXPECT_EQ(unit_keyed_sizes(app), before);
    const auto unit = entities.get(7)->movement.position();
    EXPECT_EQ(unit.x, 17.0F);
    EXPECT_EQ(unit.y, 10.0F);
    const auto player = entities.player()->movement.position();
    EXPECT_EQ(player.x, 5.0F);
    EXPECT_EQ(player.y, 5.0F);
    EXPECT_FALSE(entities.get(7)->movement.moving);
    // One warning for each kind of message: a unit in view, a walk, a stop.
    EXPECT_EQ(log.texts(spdlog::level::warn).size(), 3U);
    EXPECT_EQ(warnings_containing(log, "outside the 64x64 map"), 3);

    // A move within the map entered puts the player on its nearest cell.
    pk::PacketZcNpcackMapmove change;
    change.map_name = test_support::chars<16>(U"prontera.gat");
    change.x_pos = -1;
    change.y_pos = 40;
    app.game.game_state.session.current_map = "prontera";
    app.game.game_state.session.map_entered = true;
    server.send_message(change);
    client.drain();
    const auto placed = entities.player()->movement.position();
    EXPECT_EQ(placed.x, static_cast<float>(kMapSide - 1));
    EXPECT_EQ(placed.y, 40.0F);
  }
}

// --- shared sprites ---

// A job whose body the archive holds in a form that cannot be drawn (no
// palette), and one whose body is whole but whose layer order is damaged.
constexpr std::uint16_t kUndrawableJob = 7;
constexpr std::uint16_t kDamagedOrderJob = 8;

class HostileServerSprites : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::Files files;
    const auto body = game::sprite_path::body_sprite_path(kSwordsman, true);
    files.emplace_back(body + ".spr", test_support::spr_file());
    files.emplace_back(body + ".act", test_support::act_file(1));
    const auto undrawable = game::sprite_path::body_sprite_path(kUndrawableJob, true);
    files.emplace_back(undrawable + ".spr", test_support::paletteless_spr_file());
    files.emplace_back(undrawable + ".act", test_support::act_file(1));
    const auto ordered = game::sprite_path::body_sprite_path(kDamagedOrderJob, true);
    files.emplace_back(ordered + ".spr", test_support::spr_file());
    files.emplace_back(ordered + ".act", test_support::act_file(1));
    files.emplace_back(game::sprite_path::imf_path(kDamagedOrderJob, true),
                       std::vector<std::uint8_t>{1, 2, 3, 4});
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

// A zone naming pet after pet, none of them in view, each with its
// accessory: the sprite loaded for a pet out of view goes when the next pet
// is named, and one pet's sprite is held, not one per id.
TEST_F(HostileServerSprites, PetsNamedOutOfViewHoldOneSprite) {
  constexpr std::uint16_t kPoring = 1002;
  test_support::TempDir monsters;
  testing::Files files;
  const auto base = game::sprite_path::monster_sprite_path("poring");
  files.emplace_back(base + ".spr", test_support::spr_file());
  files.emplace_back(base + ".act", test_support::act_file(1));
  app->assets.archive = testing::archive_of(monsters, files);
  ASSERT_TRUE(app->assets.archive);
  app->game.game_state.tables.names.names = {{kPoring, "poring"}};
  app->game.game_state.companions.pet_state.class_id = kPoring;
  HostileServer server(*app);
  for (std::int32_t id = 1; id <= 200; ++id) {
    pk::PacketZcChangestatePet m;
    m.gid = 600'000 + id;
    m.atype = 0;  // the pet's id
    server.send_message(m);
    m.atype = 3;  // its accessory, loading its sprite
    server.send_message(m);
  }
  app->handle_game_events(loop);
  const auto& sprites = app->game.game_state.sprites.unit_sprites;
  ASSERT_EQ(sprites.size(), 1U);
  EXPECT_TRUE(sprites.contains(600'200));
}

// A warning about an id or a file the server names comes once per id:
// thousands of messages naming the same unknown ids log each once.
TEST_F(HostileServerSprites, UnknownIdsAServerNamesAreLoggedOncePerId) {
  HostileServer server(*app);
  // Each line of the log once: the number of lines after a few messages
  // and after all of them.
  const auto flood = [&](const std::function<void(int)>& send, int count) {
    LogCapture log(spdlog::level::warn);
    // Warnings and errors alike.
    const auto logged = [&log] {
      std::vector<std::string> out;
      for (const auto& line : log.lines()) out.push_back(line.text);
      return out;
    };
    std::size_t after_some = 0;
    for (int i = 0; i < count; ++i) {
      send(i);
      if (i % 100 == 99) app->handle_game_events(loop);
      if (i == 999) after_some = logged().size();
    }
    app->handle_game_events(loop);
    const auto lines = logged();
    EXPECT_EQ(lines.size(), after_some) << "later messages logged more";
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size())
        << "a line came twice";
    return lines;
  };

  // Hotkey lists whose 27 skill ids the game does not know.
  constexpr std::uint32_t kFirstUnknownSkill = 60'000;
  pk::PacketZcShortcutKeyList hotkeys;
  hotkeys.short_cut_key.resize(27);
  for (std::uint32_t k = 0; k < hotkeys.short_cut_key.size(); ++k) {
    hotkeys.short_cut_key[k].is_skill = 1;
    hotkeys.short_cut_key[k].id = kFirstUnknownSkill + k;
    hotkeys.short_cut_key[k].count = 1;
  }
  const auto hotkey_lines = flood([&](int) { server.send_message(hotkeys); }, 10'000);
  EXPECT_EQ(hotkey_lines.size(), hotkeys.short_cut_key.size());
  for (std::uint32_t k = 0; k < hotkeys.short_cut_key.size(); ++k) {
    const auto id = std::to_string(kFirstUnknownSkill + k);
    EXPECT_EQ(std::ranges::count_if(hotkey_lines,
                                    [&](const std::string& line) {
                                      return line.ends_with(" " + id + ": the slot stays empty");
                                    }),
              1)
        << id;
  }

  // A player in view whose hair turns to every style, none of which the
  // archive holds, 10,000 times: each missing head sprite once.
  constexpr std::uint32_t kOther = 7;
  server.send_message(player_entering(kOther));
  app->handle_game_events(loop);
  constexpr std::uint16_t kStyles = 25;
  const auto look_lines = flood(
      [&](int i) {
        server.send_message(look_change(kOther, 1, static_cast<std::uint16_t>(1 + i % kStyles)));
      },
      10'000);
  std::set<std::string> heads;
  for (std::uint16_t style = 1; style <= kStyles; ++style) {
    heads.insert(game::sprite_path::head_sprite_path(style, true) + ".spr");
  }
  // The style the player entered with was logged on its entry, before.
  heads.erase(game::sprite_path::head_sprite_path(player_entering(kOther).head, true) + ".spr");
  for (const auto& head : heads) {
    EXPECT_EQ(std::ranges::count_if(
                  look_lines,
                  [&](const std::string& line) { return line.find(head) != std::string::npos; }),
              1)
        << head;
  }
  const auto count_of = [](const std::vector<std::string>& lines, const std::string& part) {
    return std::ranges::count_if(
        lines, [&](const std::string& line) { return line.find(part) != std::string::npos; });
  };

  // The player's job turns, 5,000 times, to jobs whose body the archive
  // lacks or cannot draw: each body file once, and each look once.
  const std::vector<std::uint16_t> jobs{2, 3, 4, 5, 6, kUndrawableJob};
  const auto job_lines = flood(
      [&](int i) {
        server.send_message(
            look_change(kOther, 0, jobs[static_cast<std::size_t>(i) % jobs.size()]));
      },
      5'000);
  for (const auto job : jobs) {
    EXPECT_EQ(count_of(job_lines, "failed to load sprite data for gid=" + std::to_string(kOther) +
                                      " job=" + std::to_string(job)),
              1)
        << job;
  }
  EXPECT_EQ(count_of(job_lines, "Failed to parse SPR " +
                                    game::sprite_path::body_sprite_path(kUndrawableJob, true)),
            1);

  // A player of a job whose layer order is damaged, its hair turning
  // 2,000 times: the layer order once.
  constexpr std::uint32_t kOrdered = 8;
  const auto order_lines = flood(
      [&](int i) {
        if (i == 0) server.send_message(player_entering(kOrdered, kDamagedOrderJob));
        server.send_message(look_change(kOrdered, 1, static_cast<std::uint16_t>(1 + i % kStyles)));
      },
      2'000);
  EXPECT_EQ(count_of(order_lines, "Failed to parse IMF"), 1);

  // Monsters and mercenaries of classes without a sprite, coming into view
  // and leaving it 2,000 times: without the name table, then with it, each
  // class once.
  const auto units_of = [&](std::uint16_t first_class, std::uint16_t classes) {
    return flood(
        [&](int i) {
          const auto k = static_cast<std::uint16_t>(i % classes);
          server.send_message(
              player_entering(100 + k, static_cast<std::uint16_t>(first_class + k)));
          server.send_message(unit_leaving(100 + k, 0));
        },
        2'000);
  };
  constexpr std::uint16_t kClasses = 10;
  const auto unnamed_lines = units_of(30'000, kClasses);
  app->game.game_state.tables.names = game::data_table::NameTable::load();
  const auto pathless_lines = units_of(30'100, kClasses);
  constexpr std::uint16_t kMercenary = 6017;
  const auto mercenary_lines = units_of(kMercenary, kClasses);
  for (std::uint16_t k = 0; k < kClasses; ++k) {
    EXPECT_EQ(count_of(unnamed_lines, "No name table for job " + std::to_string(30'000 + k)), 1);
    EXPECT_EQ(count_of(pathless_lines, "No sprite path for id " + std::to_string(30'100 + k)), 1);
    EXPECT_EQ(count_of(mercenary_lines, " job=" + std::to_string(kMercenary + k)), 1);
  }
}

TEST_F(HostileServerSprites, PlayerLooksBeyondTheBoundShareTheirClassSprite) {
  WarningsOnly quiet;
  HostileServer server(*app);
  const auto bound = static_cast<std::uint32_t>(SpriteCaches::kMaxBuiltLooks);
  std::uint32_t next = 1;
  for (const std::uint32_t units : {bound + 20, 2 * bound}) {
    SCOPED_TRACE(units);
    for (std::uint32_t i = 0; i < units; ++i, ++next) {
      auto m = player_entering(next);
      m.headpalette = static_cast<std::int16_t>(next);  // a look of its own
      server.send_message(m);
    }
    app->handle_game_events(loop);
    const auto& sprites = app->game.game_state.sprites.unit_sprites;
    std::set<const UnitSprite*> built;
    for (const auto& [id, sprite] : sprites) built.insert(sprite.get());
    EXPECT_EQ(sprites.size(), next - 1);
    EXPECT_EQ(built.size(), bound + 1);
  }
  app->run_frame(loop);
}

// `members` guild members of the swordsman class in twelve looks: six hair
// styles, both sexes.
pk::PacketZcMembermgrInfo guild_members(std::uint32_t members) {
  pk::PacketZcMembermgrInfo m;
  for (std::uint32_t i = 0; i < members; ++i) {
    pk::GuildMembermgrInfo member;
    member.aid = 5'000 + i;
    member.gid = 9'000 + i;
    member.job = kSwordsman;
    member.head_type = static_cast<std::int16_t>(1 + i % 6);
    member.sex = static_cast<std::int16_t>(i / 6 % 2);
    member.char_name = test_support::chars<24>(U"Membro");
    m.member_info.push_back(member);
  }
  return m;
}

TEST(HostileServer, GuildMemberListsReadOnlyTheLooksThatChanged) {
  testing::Files files;
  for (const bool male : {true, false}) {
    const auto body = game::sprite_path::body_sprite_path(kSwordsman, male);
    files.emplace_back(body + ".spr", test_support::spr_file());
    files.emplace_back(body + ".act", test_support::act_file(1));
    for (std::uint16_t hair = 1; hair <= 7; ++hair) {
      const auto head = game::sprite_path::head_sprite_path(hair, male);
      files.emplace_back(head + ".spr", test_support::spr_file());
      files.emplace_back(head + ".act", test_support::act_file(1));
    }
  }
  for (const std::uint32_t members : {100U, 630U}) {  // 630 fill one message
    SCOPED_TRACE(members);
    test_support::TempDir dir;
    auto app = testing::windowed_app();
    app->assets.archive = testing::archive_of(dir, files);
    ASSERT_TRUE(app->assets.archive);
    enter_game(*app);
    HostileServer server(*app);
    EventLoop loop;
    profiling::debug::init(profiling::debug::PacketTrace::None, false, false, true, false);
    LogCapture log(spdlog::level::info);
    std::size_t seen = 0;
    // The sprite files read for one member list.
    const auto reads_for = [&](const pk::PacketZcMembermgrInfo& list) {
      server.send_message(list);
      app->handle_game_events(loop);
      const auto lines = log.texts(spdlog::level::info);
      const auto reads = std::count_if(
          lines.begin() + static_cast<std::ptrdiff_t>(seen), lines.end(),
          [](const std::string& line) { return line.starts_with("Loaded sprite: "); });
      seen = lines.size();
      return reads;
    };
    auto list = guild_members(members);
    EXPECT_EQ(reads_for(list), 24) << "a body and a head for each of the twelve looks";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(reads_for(list), 0);
    // One member changes to a look nobody wears yet.
    list.member_info[3].head_type = 7;
    EXPECT_EQ(reads_for(list), 2);
    profiling::debug::init(profiling::debug::PacketTrace::None, false, false, false, false);

    // Every member shows a look; members of one look share its sprite.
    const auto& sprites = app->game.game_state.sprites.guild_member_sprites;
    EXPECT_EQ(sprites.size(), members);
    std::set<const UnitSprite*> looks;
    for (const auto& [id, sprite] : sprites) {
      ASSERT_NE(sprite, nullptr) << id;
      looks.insert(sprite.get());
    }
    EXPECT_EQ(looks.size(), 13U);
  }
}

}  // namespace
}  // namespace kelvanor::client_core::hostile_server_test
