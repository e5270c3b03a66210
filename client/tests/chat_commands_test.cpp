// Lines typed into the chat window: the routing by the first character and
// the "/" commands, seen through the chat's system lines, the settings and
// the requests that reach the command channel.
#include "support/awaited.hpp"
#include "support/chat_log.hpp"
#include "support/event_app.hpp"

#include <kelvanor/client_core/events/chat_help.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/network/sender/guild_requests.hpp>
#include <kelvanor/network/sender/mail_misc_requests.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/network/sender/social_requests.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kelvanor::client_core {
namespace {

using testing::EventApp;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kChatcmdPlayerId = 77;

// The client with a settings file in a fresh temporary folder, so that the
// commands that save write there.
struct ChatcmdClient {
  ChatcmdClient() {
    dir = std::filesystem::temp_directory_path() /
          ("chatcmd_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    app().screens.config_path = dir / "config.json";
  }
  ~ChatcmdClient() { std::filesystem::remove_all(dir); }
  ChatcmdClient(const ChatcmdClient&) = delete;
  ChatcmdClient& operator=(const ChatcmdClient&) = delete;

  App& app() { return *client.app; }
  GameState& state() { return app().game.game_state; }
  std::vector<std::string> lines() { return testing::system_texts(app().world.windows.chat); }
  game::Entity& add_player() {
    auto& units = state().world.entities;
    units.insert(game::Entity::new_(kChatcmdPlayerId, game::EntityType::Player, 1, 0, 0, 0, 0, 0, 0,
                                    0, 0, 5, 5, 0, 150));
    units.set_player_id(kChatcmdPlayerId);
    return *units.get_mut(kChatcmdPlayerId);
  }
  void speak_as(std::string name) {
    game::event::CharacterInfo info;
    info.name = std::move(name);
    app().account.selected_character = info;
  }
  // The bytes of every request sent since the last call.
  std::vector<Bytes> requests() {
    std::vector<Bytes> out;
    for (auto& command : client.sent()) {
      if (auto* send = std::get_if<network::command::Send>(&command)) out.push_back(send->bytes);
    }
    return out;
  }
  bool saved() const { return std::filesystem::exists(dir / "config.json"); }

  EventApp client;
  std::filesystem::path dir;
};

std::uint32_t chatcmd_version(ChatcmdClient& c) { return c.app().network.packet_version; }

// The whisper setting for one name: id CF 00, the name NUL-padded to 24
// bytes, then the type byte (0 refuses, 1 accepts).
Bytes whisper_setting_bytes(std::string_view name, std::uint8_t type) {
  Bytes bytes{0xCF, 0x00};
  bytes.insert(bytes.end(), name.begin(), name.end());
  bytes.resize(26, 0);
  bytes.push_back(type);
  return bytes;
}

TEST(ChatLines, RouteByTheirFirstCharacter) {
  struct Row {
    std::string_view name;
    std::function<void(ChatcmdClient&)> setup;
    std::string_view line;
    std::vector<std::string> lines;
    std::function<std::vector<Bytes>(ChatcmdClient&)> requests;
  };
  const auto none = [](ChatcmdClient&) { return std::vector<Bytes>{}; };
  const Row rows[] = {
      {"empty line", [](ChatcmdClient&) {}, "", {}, none},
      {"public chat as Unknown without a character",
       [](ChatcmdClient&) {},
       "hi there",
       {},
       [](ChatcmdClient& c) {
         return std::vector<Bytes>{
             network::sender::build_chat_packet("Unknown : hi there", chatcmd_version(c))};
       }},
      {"public chat as the selected character",
       [](ChatcmdClient& c) { c.speak_as("Ann"); },
       "hello",
       {},
       [](ChatcmdClient& c) {
         return std::vector<Bytes>{
             network::sender::build_chat_packet("Ann : hello", chatcmd_version(c))};
       }},
      {"guild chat without a guild",
       [](ChatcmdClient&) {},
       "$hey",
       {"You are not in a guild."},
       none},
      {"a lone $ in a guild sends the speaker only",
       [](ChatcmdClient& c) {
         c.speak_as("Ann");
         c.state().guild.emplace();
       },
       "$",
       {},
       [](ChatcmdClient&) {
         return std::vector<Bytes>{network::sender::build_guild_chat_packet("Ann : ")};
       }},
      {"guild chat drops the leading white space",
       [](ChatcmdClient& c) {
         c.speak_as("Ann");
         c.state().guild.emplace();
       },
       "$ \t go now",
       {},
       [](ChatcmdClient&) {
         return std::vector<Bytes>{network::sender::build_guild_chat_packet("Ann : go now")};
       }},
      {"party chat without a party",
       [](ChatcmdClient&) {},
       "%yo",
       {"You are not in a party."},
       none},
      {"party chat in a party",
       [](ChatcmdClient& c) {
         c.speak_as("Bo");
         c.state().party.emplace();
       },
       "%  yo",
       {},
       [](ChatcmdClient&) {
         return std::vector<Bytes>{network::sender::build_party_chat_packet("Bo : yo")};
       }},
      {"unknown command", [](ChatcmdClient&) {}, "/xyz abc", {"Unknown command: /xyz"}, none},
      {"unknown word ends at Unicode white space",
       [](ChatcmdClient&) {},
       "/xyz\xE3\x80\x80"
       "abc",
       {"Unknown command: /xyz"},
       none},
      {"not supported",
       [](ChatcmdClient&) {},
       "/camera",
       {"This command is not supported yet."},
       none},
      {"no longer available",
       [](ChatcmdClient&) {},
       "/showname",
       {"This command is no longer available."},
       none},
      {"/in without a name names itself",
       [](ChatcmdClient&) {},
       "/in",
       {"Usage: /in <character name>"},
       none},
      {"/ex without a name and no blocks",
       [](ChatcmdClient&) {},
       "/ex",
       {"No blocked players."},
       none},
      {"/ex without a name lists the blocks",
       [](ChatcmdClient& c) {
         c.state().whisper_blocks = {"Cy", "Dee"};
       },
       "/ex",
       {"Blocked: Cy, Dee"},
       none},
      {"/ex with a name refuses its whispers and waits for the answer",
       [](ChatcmdClient&) {},
       "/ex Cy",
       {},
       [](ChatcmdClient& c) {
         const auto* block = testing::awaited_record(c.app(), ServerWait::Stage::WhisperBlock);
         EXPECT_TRUE(block != nullptr && block->named.name == "Cy");
         return std::vector<Bytes>{whisper_setting_bytes("Cy", 0)};
       }},
      {"/in with a name accepts its whispers again",
       [](ChatcmdClient&) {},
       "/in Cy",
       {},
       [](ChatcmdClient& c) {
         const auto* block = testing::awaited_record(c.app(), ServerWait::Stage::WhisperBlock);
         EXPECT_TRUE(block != nullptr && block->named.name == "Cy");
         return std::vector<Bytes>{whisper_setting_bytes("Cy", 1)};
       }},
      {"/exall refuses every whisper",
       [](ChatcmdClient&) {},
       "/exall",
       {},
       [](ChatcmdClient&) {
         return std::vector<Bytes>{{0xD0, 0x00, 0x00}};
       }},
      {"/inall accepts every whisper",
       [](ChatcmdClient&) {},
       "/inall",
       {},
       [](ChatcmdClient&) {
         return std::vector<Bytes>{{0xD0, 0x00, 0x01}};
       }},
      {"/guild without an Emperium",
       [](ChatcmdClient&) {},
       "/guild Knights",
       {"You need an Emperium to create a guild."},
       none},
      {"/guild with an Emperium and no session uses character 0",
       [](ChatcmdClient& c) {
         game::Item item;
         item.item_id = 714;
         c.state().character.inventory.items.append(item);
       },
       "/guild Knights",
       {},
       [](ChatcmdClient&) {
         return std::vector<Bytes>{network::sender::build_make_guild(0, "Knights")};
       }},
      {"/guild with an Emperium uses the session's character",
       [](ChatcmdClient& c) {
         game::Item item;
         item.item_id = 714;
         c.state().character.inventory.items.append(item);
         network::Session session;
         session.char_id = 150001;
         c.state().session.login_session = session;
       },
       "/guild Knights",
       {},
       [](ChatcmdClient&) {
         return std::vector<Bytes>{network::sender::build_make_guild(150001, "Knights")};
       }},
      {"/guild while in a guild",
       [](ChatcmdClient& c) { c.state().guild.emplace(); },
       "/guild Knights",
       {"You are already in a guild."},
       none},
      {"/hi with nobody online",
       [](ChatcmdClient& c) {
         c.state().friends.set_all({{"Ed", 1, 2, false}});
       },
       "/hi yo",
       {"No friends are online."},
       none},
      {"/hi whispers each online friend in list order",
       [](ChatcmdClient& c) {
         c.state().friends.set_all(
             {{"Ed", 1, 2, true}, {"Fay", 3, 4, false}, {"Gus", 5, 6, true}, {"Hal", 7, 8, true}});
       },
       "/hi yo",
       {},
       [](ChatcmdClient&) {
         using network::sender::build_whisper_packet;
         return std::vector<Bytes>{build_whisper_packet("Ed", "yo"),
                                   build_whisper_packet("Gus", "yo"),
                                   build_whisper_packet("Hal", "yo")};
       }},
      {"/str+ limits the amount to 255",
       [](ChatcmdClient&) {},
       "/str+ 900",
       {},
       [](ChatcmdClient&) {
         return std::vector<Bytes>{network::sender::build_stat_change_packet(13, 255)};
       }},
      {"/where before a map",
       [](ChatcmdClient& c) { c.add_player(); },
       "/where",
       {"You are not in a map yet."},
       none},
      {"/where rounds and clamps the position",
       [](ChatcmdClient& c) {
         c.add_player().movement.position_ = {12.6F, -3.0F};
         c.state().session.current_map = "testmap";
       },
       "/where",
       {"testmap.gat (13, 0)"},
       none},
      {"/eqopen tells the server the new value",
       [](ChatcmdClient&) {},
       "/eqopen",
       {"Equipment visible to others: ON"},
       [](ChatcmdClient&) {
         return std::vector<Bytes>{network::sender::build_config_packet(0, 1)};
       }},
      {"/eqopen after the server reported the equipment open sends 0",
       [](ChatcmdClient& c) {
         c.client.push(game::event::ConfigReceived{true, GameState::kEquipmentOpenSwitch});
         c.client.drain();
       },
       "/eqopen",
       {"Equipment visible to others: OFF"},
       [](ChatcmdClient&) {
         return std::vector<Bytes>{network::sender::build_config_packet(0, 0)};
       }},
      {"/notalkmsg shows OFF when it hides public chat",
       [](ChatcmdClient&) {},
       "/notalkmsg",
       {"Public chat: OFF"},
       none},
      {"/lightmap without a renderer", [](ChatcmdClient&) {}, "/lightmap", {}, none},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ChatcmdClient c;
    row.setup(c);
    c.app().run_chat_command(row.line);
    EXPECT_EQ(c.lines(), row.lines);
    const auto expected = row.requests(c);
    EXPECT_EQ(c.requests(), expected);
  }
}

TEST(ChatSwitches, FlipWriteTheirStateAndSaveWhereTheySave) {
  ChatcmdClient c;
  auto& config = c.app().screens.config;
  const bool fog = config.fog;
  c.app().run_chat_command("/fog");
  EXPECT_EQ(config.fog, !fog);
  EXPECT_TRUE(c.saved());
  c.app().run_chat_command("/fog");
  EXPECT_EQ(config.fog, fog);
  ASSERT_EQ(c.lines().size(), 2U);
  EXPECT_EQ(c.lines()[0], fog ? "Fog: OFF" : "Fog: ON");
  EXPECT_EQ(c.lines()[1], fog ? "Fog: ON" : "Fog: OFF");
  EXPECT_TRUE(c.requests().empty());

  ASSERT_TRUE(config.show_skill_effects);
  c.app().run_chat_command("/effect");
  EXPECT_FALSE(config.show_skill_effects);
  EXPECT_EQ(c.lines().back(), "Skill effects: OFF");
  EXPECT_EQ(c.requests(), std::vector<Bytes>{network::sender::build_lesseffect_packet(true)});

  c.app().run_chat_command("/refuse");
  EXPECT_TRUE(config.refuse_party_invite);
  EXPECT_EQ(c.lines().back(), "Refuse party invites: ON");
  c.app().run_chat_command("/accept");
  EXPECT_FALSE(config.refuse_party_invite);

  const auto snap = config.snap;
  c.app().run_chat_command("/itemsnap");
  EXPECT_EQ(config.snap.item, !snap.item);
  EXPECT_EQ(config.snap.monster_skill, snap.monster_skill);
}

TEST(ChatSwitches, VolumeIsLimitedTo127AndSaved) {
  ChatcmdClient c;
  auto& config = c.app().screens.config;
  c.app().run_chat_command("/v 200");
  EXPECT_FLOAT_EQ(config.sfx_volume, 1.0F);
  EXPECT_EQ(c.lines(), std::vector<std::string>{"Sound volume: 127"});
  EXPECT_TRUE(c.saved());
  c.app().run_chat_command("/bv 0");
  EXPECT_FLOAT_EQ(config.bgm_volume, 0.0F);
  EXPECT_EQ(c.lines().back(), "BGM volume: 0");
}

TEST(ChatSwitches, ASaveWritesTheSettingsWithoutTheWindowLayout) {
  ChatcmdClient c;
  // The inventory, dragged to (120, 80) and open.
  ui_core::WindowState moved;
  moved.x = 120.0F;
  moved.y = 80.0F;
  moved.positioned = true;
  c.app().screens.ui_state.set(ui_component::game::InventoryWindow::kId, moved);
  c.app().world.windows.inventory.open = true;
  c.app().run_chat_command("/bv 10");
  ASSERT_TRUE(c.saved());
  const auto saved = client::config::Config::load_or_default(c.dir / "config.json");
  EXPECT_FLOAT_EQ(saved.bgm_volume, 10.0F / 127.0F);
  EXPECT_TRUE(saved.window_state.empty());
  EXPECT_TRUE(c.app().screens.config.window_state.empty());
  // The layout is there to be captured by the saves that do.
  c.app().capture_window_state();
  const auto& captured = c.app().screens.config.window_state;
  ASSERT_EQ(captured.size(), 1U);
  EXPECT_TRUE(captured.begin()->second.open);
}

TEST(ChatActions, SitAndStandFollowThePlayersState) {
  ChatcmdClient c;
  c.app().run_chat_command("/sit");
  EXPECT_TRUE(c.requests().empty());  // no local player
  auto& player = c.add_player();
  const auto v = chatcmd_version(c);
  c.app().run_chat_command("/stand");
  c.app().run_chat_command("/sit");
  EXPECT_EQ(c.requests(),
            std::vector<Bytes>{network::sender::build_action_request_packet(0, 2, v)});
  player.state = game::EntityState::Sitting;
  c.app().run_chat_command("/sit");
  c.app().run_chat_command("/stand");
  EXPECT_EQ(c.requests(),
            (std::vector<Bytes>{network::sender::build_action_request_packet(0, 3, v),
                                network::sender::build_action_request_packet(0, 3, v)}));
  player.effect_state = 0x02;
  c.app().run_chat_command("/sit");
  EXPECT_TRUE(c.requests().empty());
}

TEST(ChatActions, TurnsWrapAroundTheEighths) {
  ChatcmdClient c;
  c.app().run_chat_command("/bangbang");
  EXPECT_TRUE(c.requests().empty());
  auto& player = c.add_player();
  player.head_direction = 2;
  const auto v = chatcmd_version(c);
  c.app().run_chat_command("/bangbang");
  EXPECT_EQ(player.body_direction, 7);
  EXPECT_EQ(player.head_direction, 0);
  EXPECT_FLOAT_EQ(player.facing_angle, 135.0F);
  c.app().run_chat_command("/bingbing");
  EXPECT_EQ(player.body_direction, 0);
  EXPECT_FLOAT_EQ(player.facing_angle, 180.0F);
  EXPECT_EQ(c.requests(),
            (std::vector<Bytes>{network::sender::build_change_direction_packet(0, 7, v),
                                network::sender::build_change_direction_packet(0, 0, v)}));
}

TEST(ChatActions, DoridoriShakesOnlyWhenSittingAndInTime) {
  struct Row {
    std::string_view name;
    bool sitting;
    int flips;
    int step_ms;
    bool shake;
  };
  const Row rows[] = {
      {"six over two seconds", true, 6, 400, true},
      {"five", true, 5, 400, false},
      {"six within 1.5 seconds", true, 6, 250, false},
      {"standing", false, 6, 400, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ChatcmdClient c;
    auto& player = c.add_player();
    if (row.sitting) player.state = game::EntityState::Sitting;
    const auto v = chatcmd_version(c);
    std::vector<Bytes> expected;
    for (int i = 0; i < row.flips; ++i) {
      if (i > 0) c.client.advance(std::chrono::milliseconds(row.step_ms));
      c.app().run_chat_command("/doridori");
      const std::uint8_t head = i % 2 == 0 ? 1 : 2;
      EXPECT_EQ(player.head_direction, head);
      expected.push_back(network::sender::build_change_direction_packet(head, 0, v));
    }
    if (row.shake) expected.push_back(network::sender::build_doridori_packet());
    EXPECT_EQ(c.requests(), expected);
    if (row.shake) {
      // The tracker starts over: one more flip is not a shake.
      c.client.advance(std::chrono::milliseconds(400));
      c.app().run_chat_command("/doridori");
      EXPECT_EQ(c.requests().size(), 1U);
    }
  }
}

TEST(ChatHelp, ListsEveryRowInOrder) {
  const auto rows = events::chat_help_rows();
  ASSERT_EQ(rows.size(), 50U);
  EXPECT_EQ(rows.front(), "/sit\tMakes the character sit.");
  EXPECT_EQ(rows[24], "/battlemode or /bm\tKeyboard skill-bar mode.");
  EXPECT_EQ(rows.back(), "/h or /help\tLists the in-game commands.");

  ChatcmdClient c;
  c.app().run_chat_command("/help");
  ASSERT_EQ(c.lines().size(), 51U);
  EXPECT_EQ(c.lines()[0], "Commands:");
  EXPECT_EQ(c.lines()[1], "/sit - Makes the character sit.");
  EXPECT_EQ(c.lines()[50], "/h or /help - Lists the in-game commands.");
}

}  // namespace
}  // namespace kelvanor::client_core
