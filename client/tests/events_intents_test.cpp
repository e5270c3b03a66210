#include "events/intents.hpp"
#include "support/awaited.hpp"
#include "support/chat_log.hpp"
#include "support/event_app.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/network/sender/session_requests.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/network/sender/social_requests.hpp>
#include <kelvanor/network/sender/trade_npc_requests.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/ui_component/game/chat_room_create_window.hpp>
#include <kelvanor/ui_component/game/chat_room_member_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/context_menu.hpp>
#include <kelvanor/ui_component/game/homun_skill_window.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>
#include <kelvanor/ui_component/game/map_missing_window.hpp>
#include <kelvanor/ui_component/game/mercenary_skill_window.hpp>
#include <kelvanor/ui_component/game/mercenary_window.hpp>
#include <kelvanor/ui_component/game/npc_shop_window.hpp>
#include <kelvanor/ui_component/game/storage_password_window.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace kelvanor::client_core {
namespace {

namespace ev = game::event;
namespace sender = network::sender;
using ev::GameEventKind;
using testing::EventApp;

constexpr std::uint32_t kOldVersion = 20111102;
constexpr std::uint32_t kNewVersion = 20130807;
constexpr std::uint32_t kAccount = 2000001;
constexpr auto kButton = "버튼소리.wav";

// A command as one readable line; sent bytes in hexadecimal.
std::string describe(const NetworkCommand& command) {
  namespace c = network::command;
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, c::Connect>) {
          return fmt::format("connect {} bare={} aid={}", v.address, v.expect_bare_aid,
                             v.known_account_id ? std::to_string(*v.known_account_id) : "-");
        } else if constexpr (std::is_same_v<T, c::Send>) {
          return fmt::format("send {:02x}", fmt::join(v.bytes, ""));
        } else if constexpr (std::is_same_v<T, c::Disconnect>) {
          return "disconnect";
        } else if constexpr (std::is_same_v<T, c::SetKeepalive>) {
          return fmt::format("keepalive {} {}", v.mode, v.account_id);
        } else {
          return fmt::format("packetver {}", v.packetver);
        }
      },
      command);
}

std::string send(const std::vector<std::uint8_t>& bytes) {
  return describe(network::command::Send{bytes});
}

ev::CharacterInfo character(std::string name, std::uint32_t gid, std::uint8_t slot) {
  ev::CharacterInfo c;
  c.name = std::move(name);
  c.gid = gid;
  c.char_num = slot;
  return c;
}

network::Session session() {
  network::Session s;
  s.packetver = kOldVersion;
  s.account_id = kAccount;
  s.auth_code = 77;
  s.user_level = 1;
  return s;
}

void open_system_menu(App& app) { app.world.windows.system_menu.show_death_mode(); }
bool system_menu_open(const App& app) { return app.world.windows.system_menu.visible; }

// The app at the character-server list after a login: two servers, a
// session, the character screens open.
void logged_in(App& app) {
  app.game.game_state.session.login_session = session();
  app.account.char_server_list_window.emplace(
      0,
      std::vector<ev::ServerInfo>{{"Alpha", 0x0100007F, 6121, 5}, {"Beta", 0x0201A8C0, 6122, 0}});
  app.account.char_select_window.emplace(
      std::vector<ev::CharacterInfo>{character("Ana", 150001, 0), character("Bia", 150002, 2)});
  app.account.char_create_window.emplace();
  app.game.sprite_animation_clocks[150001] = {};
  app.game.game_state.session.screen = screen::kCharSelect;
  open_system_menu(app);
}

template <class P>
std::function<GameEvent()> intent(P p) {
  return [p] { return GameEvent::make(p); };
}
std::function<GameEvent()> bare(GameEventKind kind) {
  return [kind] { return GameEvent::from_kind(kind); };
}

struct Case {
  const char* name;
  std::function<void(App&)> setup;
  std::vector<std::function<GameEvent()>> intents;
  std::vector<std::string> commands;
  std::vector<std::string> sounds;
  bool saves = false;
  std::function<void(const App&, const EventLoop&)> check;
};

// Runs each case through a fresh fixture and checks it.
void run_cases(std::span<const Case> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    EventApp fixture;
    auto& app = *fixture.app;
    app.screens.config_path = dir.path() / "config.json";
    app.network.packet_version = kOldVersion;
    if (c.setup) c.setup(app);
    std::vector<GameEvent> list;
    for (const auto& make : c.intents) list.push_back(make());
    app.handle_ui_events(std::move(list), fixture.loop);

    std::vector<std::string> commands;
    for (const auto& command : fixture.sent()) commands.push_back(describe(command));
    EXPECT_EQ(commands, c.commands);
    std::vector<std::string> sounds;
    for (const auto& sound : app.world.sound_queue.drain()) sounds.push_back(sound.name);
    EXPECT_EQ(sounds, c.sounds);
    EXPECT_EQ(std::filesystem::exists(app.screens.config_path), c.saves);
    if (c.saves) {
      EXPECT_EQ(client::config::Config::load_or_default(app.screens.config_path),
                app.screens.config);
    }
    if (c.check) c.check(app, fixture.loop);
  }
}

// Cases: intents of the account screens → the commands and requests sent,
// the sounds queued, whether "config.json" was written, and the state left.
TEST(IntentDispatch, AccountAndCharacterServerRows) {
  const auto v = kOldVersion;
  const Case cases[] = {
      {"login remembering the name",
       [](App& app) { app.screens.login_window.show_kept_login(true, ""); },
       {intent(ev::SubmitLogin{"ana", "s3cret"})},
       {"disconnect", "connect 127.0.0.1:6900 bare=false aid=-",
        send(sender::build_login_packet("ana", "s3cret", v))},
       {"login.wav", kButton},
       true,
       [](const App& app, const EventLoop&) {
         EXPECT_TRUE(app.screens.config.keep_login_id);
         EXPECT_EQ(app.screens.config.saved_username, "ana");
         ASSERT_TRUE(app.screens.screen_dialog.state);
         EXPECT_EQ(app.screens.screen_dialog.state->message, "Entrando, aguarde...");
       }},
      {"login without keeping the name stores an empty one and still saves",
       [](App& app) {
         app.screens.config.keep_login_id = true;
         app.screens.config.saved_username = "old";
         app.screens.login_window.show_kept_login(true, "old");
         app.screens.login_window.remember = false;  // the switch clicked off
       },
       {intent(ev::SubmitLogin{"ana", "pw"})},
       {"disconnect", "connect 127.0.0.1:6900 bare=false aid=-",
        send(sender::build_login_packet("ana", "pw", v))},
       {"login.wav", kButton},
       true,
       [](const App& app, const EventLoop&) {
         EXPECT_FALSE(app.screens.config.keep_login_id);
         EXPECT_EQ(app.screens.config.saved_username, "");
       }},
      {"login from a window that never showed the kept name keeps it",
       [](App& app) {
         app.screens.config.keep_login_id = true;
         app.screens.config.saved_username = "old";
       },
       {intent(ev::SubmitLogin{"ana", "pw"})},
       {"disconnect", "connect 127.0.0.1:6900 bare=false aid=-",
        send(sender::build_login_packet("ana", "pw", v))},
       {"login.wav", kButton},
       true,
       [](const App& app, const EventLoop&) {
         EXPECT_TRUE(app.screens.config.keep_login_id);
         EXPECT_EQ(app.screens.config.saved_username, "old");
       }},
      {"login with no such login server saves and shows no notice",
       [](App& app) { app.screens.selected_login_server = 3; },
       {intent(ev::SubmitLogin{"ana", "pw"})},
       {},
       {"login.wav"},
       true,
       [](const App& app, const EventLoop&) { EXPECT_FALSE(app.screens.screen_dialog.state); }},
      {"exit with \"User exit\"",
       nullptr,
       {intent(ev::Disconnected{"User exit"})},
       {"disconnect"},
       {},
       false,
       [](const App&, const EventLoop& loop) { EXPECT_TRUE(loop.exiting()); }},
      {"exit with any other reason does nothing",
       nullptr,
       {intent(ev::Disconnected{"user exit"})},
       {},
       {},
       false,
       [](const App&, const EventLoop& loop) { EXPECT_FALSE(loop.exiting()); }},
      {"rows after an exit still run",
       nullptr,
       {intent(ev::Disconnected{"User exit"}), intent(ev::SelectLoginServer{0})},
       {"disconnect", "packetver 20111102"},
       {kButton},
       false,
       [](const App& app, const EventLoop& loop) {
         EXPECT_TRUE(loop.exiting());
         EXPECT_EQ(app.game.game_state.session.screen, screen::kLogin);
       }},
      {"login server chosen",
       [](App& app) {
         app.screens.config.login_servers.push_back({"Other", "10.0.0.2", 7000, kNewVersion});
         app.screens.login_server_list_window.emplace(
             0, std::vector<ui_component::account::LoginServerEntry>{});
         app.game.game_state.session.screen = screen::kLoginServerList;
       },
       {intent(ev::SelectLoginServer{1})},
       {"packetver 20130807"},
       {kButton},
       false,
       [](const App& app, const EventLoop&) {
         EXPECT_EQ(app.screens.selected_login_server, 1U);
         EXPECT_EQ(app.network.packet_version, kNewVersion);
         EXPECT_FALSE(app.screens.login_server_list_window);
         EXPECT_EQ(app.game.game_state.session.screen, screen::kLogin);
       }},
      {"login server past the list only leaves the list screen",
       [](App& app) {
         app.screens.login_server_list_window.emplace(
             0, std::vector<ui_component::account::LoginServerEntry>{});
         app.game.game_state.session.screen = screen::kLoginServerList;
       },
       {intent(ev::SelectLoginServer{1})},
       {},
       {kButton},
       false,
       [](const App& app, const EventLoop&) {
         EXPECT_EQ(app.screens.selected_login_server, 0U);
         EXPECT_EQ(app.network.packet_version, kOldVersion);
         EXPECT_FALSE(app.screens.login_server_list_window);
         EXPECT_EQ(app.game.game_state.session.screen, screen::kLogin);
       }},
      {"character server chosen",
       logged_in,
       {intent(ev::SelectCharServer{1})},
       {"disconnect", "connect 192.168.1.2:6122 bare=true aid=2000001",
        send(sender::build_char_enter_packet(session())), "keepalive 1 2000001"},
       {kButton},
       false,
       [](const App& app, const EventLoop&) {
         EXPECT_EQ(app.game.game_state.session.login_session->char_server_addr, "192.168.1.2:6122");
       }},
      {"character server twice in one frame reconnects once",
       logged_in,
       {intent(ev::SelectCharServer{0}), intent(ev::SelectCharServer{0})},
       {"disconnect", "connect 127.0.0.1:6121 bare=true aid=2000001",
        send(sender::build_char_enter_packet(session())), "keepalive 1 2000001"},
       {kButton},
       false,
       nullptr},
      {"character server without a session only reconnects",
       [](App& app) {
         logged_in(app);
         app.game.game_state.session.login_session.reset();
       },
       {intent(ev::SelectCharServer{0})},
       {"disconnect", "connect 127.0.0.1:6121 bare=true aid=-"},
       {kButton},
       false,
       nullptr},
      {"character server past the list",
       logged_in,
       {intent(ev::SelectCharServer{2})},
       {},
       {kButton},
       false,
       nullptr},
      {"character chosen",
       logged_in,
       {intent(ev::SelectCharacter{2})},
       {send(sender::build_select_char_packet(2, v))},
       {kButton},
       true,
       [](const App& app, const EventLoop&) {
         ASSERT_TRUE(app.account.selected_character);
         EXPECT_EQ(app.account.selected_character->name, "Bia");
         EXPECT_EQ(app.screens.config.last_char_slot, 2);
       }},
      {"slot without a character sends nothing and keeps the selection",
       [](App& app) {
         logged_in(app);
         app.account.selected_character = character("Ana", 150001, 0);
       },
       {intent(ev::SelectCharacter{1})},
       {},
       {},
       false,
       [](const App& app, const EventLoop&) {
         ASSERT_TRUE(app.account.selected_character);
         EXPECT_EQ(app.account.selected_character->name, "Ana");
         EXPECT_FALSE(testing::awaited_stage(app));
       }},
      {"creation opened below the stat-less version",
       [](App& app) {
         logged_in(app);
         app.account.char_create_window->name.text = "left over";
         app.game.creation_preview_key = {true, 3, 4};
       },
       {intent(ev::OpenCharCreate{4})},
       {},
       {kButton},
       false,
       [](const App& app, const EventLoop&) {
         const auto& window = app.account.char_create_window;
         ASSERT_TRUE(window);
         EXPECT_EQ(window->slot, 4);
         EXPECT_TRUE(window->with_stats);
         EXPECT_EQ(window->name.text, "");
         EXPECT_EQ(window->stats, (std::array<std::uint8_t, 6>{5, 5, 5, 5, 5, 5}));
         EXPECT_FALSE(app.game.creation_preview_key.built);
         EXPECT_EQ(app.game.game_state.session.screen, screen::kCharCreate);
       }},
      {"creation opened from the stat-less version on",
       [](App& app) { app.network.packet_version = 20120307; },
       {intent(ev::OpenCharCreate{0})},
       {},
       {kButton},
       false,
       [](const App& app, const EventLoop&) {
         EXPECT_FALSE(app.account.char_create_window->with_stats);
       }},
      {"creation with stats",
       nullptr,
       {intent(ev::CreateCharacter{"Nova", 1, 3, 7, 9, 1, 5, 5, 6, 4})},
       {send(sender::build_make_char_with_stats_packet("Nova", 9, 1, 5, 5, 6, 4, 1, 7, 3, v))},
       {kButton},
       false,
       nullptr},
      {"creation without stats",
       [](App& app) { app.network.packet_version = kNewVersion; },
       {intent(ev::CreateCharacter{"Nova", 1, 3, 7, 9, 1, 5, 5, 6, 4})},
       {send(sender::build_make_char_packet("Nova", 1, 7, 3, kNewVersion))},
       {kButton},
       false,
       nullptr},
      {"creation left",
       logged_in,
       {bare(GameEventKind::CancelCharCreate)},
       {},
       {},
       false,
       [](const App& app, const EventLoop&) {
         EXPECT_FALSE(app.account.char_create_window);
         EXPECT_EQ(app.game.game_state.session.screen, screen::kCharSelect);
       }},
      {"a deletion's reservation",
       nullptr,
       {intent(ev::ReserveCharacterDeletion{150001})},
       {send(sender::build_delete_char_reserve_packet(150001, v))},
       {kButton},
       false,
       nullptr},
      {"a deletion's confirmation",
       nullptr,
       {intent(ev::ConfirmCharacterDeletion{150001, "990101"})},
       {send(sender::build_delete_char_confirm_packet(150001, "990101", v))},
       {kButton},
       false,
       nullptr},
      {"a deletion's cancel",
       nullptr,
       {intent(ev::CancelCharacterDeletion{150001})},
       {send(sender::build_delete_char_cancel_packet(150001, v))},
       {kButton},
       false,
       nullptr},
      {"a second step while the first is awaited is not sent",
       nullptr,
       {intent(ev::ReserveCharacterDeletion{150001}), intent(ev::CancelCharacterDeletion{150001})},
       {send(sender::build_delete_char_reserve_packet(150001, v))},
       {kButton},
       false,
       [](const App& app, const EventLoop&) {
         EXPECT_EQ(testing::awaited_stage(app), ServerWait::Stage::DeletionReservation);
       }},
      {"back to login",
       logged_in,
       {bare(GameEventKind::BackToLogin)},
       {"disconnect"},
       {},
       false,
       [](const App& app, const EventLoop&) {
         EXPECT_EQ(app.game.game_state.session.screen, screen::kLogin);
         EXPECT_FALSE(app.account.char_server_list_window);
         EXPECT_FALSE(app.account.char_select_window);
         EXPECT_FALSE(app.account.char_create_window);
         EXPECT_TRUE(app.game.sprite_animation_clocks.empty());
         EXPECT_FALSE(app.game.game_state.session.login_session);
         EXPECT_FALSE(system_menu_open(app));
       }},
      {"back to the character-server list keeps the session and the list",
       logged_in,
       {bare(GameEventKind::BackToServerList)},
       {"disconnect"},
       {},
       false,
       [](const App& app, const EventLoop&) {
         EXPECT_EQ(app.game.game_state.session.screen, screen::kCharServerList);
         EXPECT_TRUE(app.account.char_server_list_window);
         EXPECT_FALSE(app.account.char_select_window);
         EXPECT_FALSE(app.account.char_create_window);
         EXPECT_TRUE(app.game.sprite_animation_clocks.empty());
         EXPECT_TRUE(app.game.game_state.session.login_session);
         EXPECT_FALSE(system_menu_open(app));
       }},
      {"kinds without a row are dropped",
       logged_in,
       {bare(GameEventKind::BackToLogin), intent(ev::LoginRefused{1}),
        bare(GameEventKind::RestartAccepted)},
       {"disconnect"},
       {},
       false,
       [](const App& app, const EventLoop&) {
         EXPECT_FALSE(app.screens.screen_dialog.state);  // the refusal was not applied
       }},
  };
  run_cases(cases);
}

using Cutins = std::array<std::optional<std::string>, 3>;

void with_cutins(App& app) { app.game.game_state.cutins = {"a.bmp", std::nullopt, "c.bmp"}; }

// Cases: intents of the session, chat, NPCs and chat rooms → the requests
// sent and the state left; none of them plays a sound or saves.
TEST(IntentDispatch, SessionChatNpcAndChatRoomRows) {
  const auto v = kOldVersion;
  const Case cases[] = {
      {"back to character select forgets the companions",
       [](App& app) {
         auto& windows = app.world.windows;
         windows.map_missing.show("prontera");
         windows.homunculus.open = true;
         windows.homun_skill.open = true;
         windows.mercenary.open = true;
         windows.mercenary_skill.open = true;
         app.game.game_state.companions.homunculus.emplace();
         app.game.game_state.companions.mercenary.emplace();
         open_system_menu(app);
       },
       {bare(GameEventKind::ReturnToCharacterSelect)},
       {send(sender::build_restart_packet(v))},
       {},
       false,
       [](const App& app, const EventLoop&) {
         const auto& windows = app.world.windows;
         EXPECT_FALSE(windows.map_missing.is_open());
         EXPECT_FALSE(windows.homunculus.open);
         EXPECT_FALSE(windows.homun_skill.open);
         EXPECT_FALSE(windows.mercenary.open);
         EXPECT_FALSE(windows.mercenary_skill.open);
         EXPECT_FALSE(app.game.game_state.companions.homunculus);
         EXPECT_FALSE(app.game.game_state.companions.mercenary);
         EXPECT_FALSE(system_menu_open(app));
       }},
      {"save point, standing up, quitting",
       open_system_menu,
       {bare(GameEventKind::ReturnToSavePoint), bare(GameEventKind::ResurrectHere),
        bare(GameEventKind::RequestQuit)},
       {send(sender::build_return_savepoint_packet(v)),
        send(sender::build_standing_resurrection_packet()),
        send(sender::build_req_disconnect_packet(v))},
       {},
       false,
       [](const App& app, const EventLoop&) { EXPECT_FALSE(system_menu_open(app)); }},
      {"recovery line of the selected character",
       [](App& app) { app.account.selected_character = character("Ana", 1, 0); },
       {bare(GameEventKind::SendRecoveryCommand)},
       {send(sender::build_chat_packet("Ana : @go vudirivi", v))},
       {},
       false,
       nullptr},
      {"recovery line without a selected character",
       [](App& app) { app.screens.config.map_recovery_command = "@warp x"; },
       {bare(GameEventKind::SendRecoveryCommand)},
       {send(sender::build_chat_packet("Unknown : @warp x", v))},
       {},
       false,
       nullptr},
      {"a chat line runs as a command; an emotion is sent",
       nullptr,
       {intent(ev::SubmitChatLine{"/xyz"}), intent(ev::SendEmotion{7})},
       {send(sender::build_emotion_packet(7))},
       {},
       false,
       [](const App& app, const EventLoop&) {
         EXPECT_EQ(testing::system_texts(app.world.windows.chat),
                   (std::vector<std::string>{"Unknown command: /xyz"}));
       }},
      {"NPC dialog requests",
       with_cutins,
       {intent(ev::ContactNpc{5}), intent(ev::NpcNext{5}), intent(ev::NpcMenuSelect{5, 2}),
        intent(ev::SelectWarpPoint{26, "prontera.gat"}), intent(ev::NpcInputNumber{5, -3}),
        intent(ev::NpcInputText{5, "sim"}), intent(ev::NpcSelectDealType{5, 1})},
       {send(sender::build_contact_npc_packet(5, v)), send(sender::build_npc_next_packet(5)),
        send(sender::build_npc_menu_select_packet(5, 2)),
        send(sender::build_select_warppoint_packet(*models::enums::SkillEnum::from_id(26),
                                                   "prontera.gat")),
        send(sender::build_npc_input_number_packet(5, -3)),
        send(sender::build_npc_input_string_packet(5, "sim")),
        send(sender::build_npc_deal_type_packet(5, 1))},
       {},
       false,
       [](const App& app, const EventLoop&) {
         EXPECT_EQ(app.game.game_state.cutins, (Cutins{"a.bmp", std::nullopt, "c.bmp"}));
       }},
      {"the cancel choice clears the cut-ins",
       with_cutins,
       {intent(ev::NpcMenuSelect{5, 255})},
       {send(sender::build_npc_menu_select_packet(5, 255))},
       {},
       false,
       [](const App& app, const EventLoop&) { EXPECT_EQ(app.game.game_state.cutins, Cutins{}); }},
      {"closing the dialog clears the cut-ins",
       with_cutins,
       {intent(ev::NpcClose{5})},
       {send(sender::build_npc_close_packet(5))},
       {},
       false,
       [](const App& app, const EventLoop&) { EXPECT_EQ(app.game.game_state.cutins, Cutins{}); }},
      {"purchase and sale lists",
       nullptr,
       {intent(ev::NpcBuy{{{2, 0x1234}, {1, 501}}}), intent(ev::NpcSell{{{3, 10}}})},
       {send(sender::build_purchase_item_list_packet(
            std::vector<sender::NpcPurchase>{{2, 0x1234}, {1, 501}})),
        send(sender::build_sell_item_list_packet(std::vector<sender::NpcSale>{{3, 10}}))},
       {},
       false,
       nullptr},
      {"closing a buying shop",
       [](App& app) { app.world.windows.npc_shop.data.open_buy(1, {}); },
       {bare(GameEventKind::CloseNpcShop)},
       {send(sender::build_purchase_item_list_packet({}))},
       {},
       false,
       [](const App& app, const EventLoop&) {
         EXPECT_FALSE(app.world.windows.npc_shop.is_open());
       }},
      {"closing a selling shop",
       [](App& app) { app.world.windows.npc_shop.data.open_sell(1, {}); },
       {bare(GameEventKind::CloseNpcShop)},
       {send(sender::build_sell_item_list_packet({}))},
       {},
       false,
       [](const App& app, const EventLoop&) {
         EXPECT_FALSE(app.world.windows.npc_shop.is_open());
       }},
      {"closing a shop without a mode sends nothing and still closes",
       [](App& app) { app.world.windows.npc_shop.open_qty_popup(false, 0, "Potion"); },
       {bare(GameEventKind::CloseNpcShop)},
       {},
       {},
       false,
       [](const App& app, const EventLoop&) {
         EXPECT_FALSE(app.world.windows.npc_shop.is_open());
         EXPECT_FALSE(app.world.windows.npc_shop.quantity_prompt.has_value());
       }},
      {"chat-room requests; leaving closes the member window",
       [](App& app) { app.world.windows.chat_room_member.open = true; },
       {intent(ev::JoinChatRoom{77}), intent(ev::ChangeChatRoom{"t", "pw", 5, true}),
        bare(GameEventKind::LeaveChatRoom), intent(ev::ExpelChatMember{"Bob"}),
        intent(ev::GiveChatRoomOwnership{"Cid"})},
       {send(sender::build_req_enter_room_packet(77, v)),
        send(sender::build_change_chatroom_packet("t", 5, 1, "pw")),
        send(sender::build_exit_room_packet()), send(sender::build_expel_chat_member_packet("Bob")),
        send(sender::build_change_chat_owner_packet("Cid"))},
       {},
       false,
       [](const App& app, const EventLoop&) {
         EXPECT_FALSE(app.world.windows.chat_room_member.open);
       }},
      {"the room's settings open the creation window in change mode",
       [](App& app) {
         auto& room = app.world.windows.chat_room_member;
         room.open = true;
         room.room_id = 99;
         room.title = "Trocas";
         room.limit = 12;
         room.public_ = false;
       },
       {bare(GameEventKind::OpenChatRoomSettings)},
       {},
       {},
       false,
       [](const App& app, const EventLoop&) {
         const auto& window = app.world.windows.chat_room_create;
         EXPECT_TRUE(window.open);
         EXPECT_EQ(window.change_room, 99U);
         EXPECT_EQ(window.title.text, "Trocas");
         EXPECT_EQ(window.limit, 12);
         EXPECT_FALSE(window.public_);
         EXPECT_TRUE(app.world.windows.chat_room_member.open);
       }},
      {"a second room creation while the first is awaited is not sent",
       nullptr,
       {intent(ev::CreateChatRoom{"first", "", 20, true}),
        intent(ev::CreateChatRoom{"second", "pw", 3, false})},
       {send(sender::build_create_chatroom_packet("first", 20, 1, ""))},
       {},
       false,
       [](const App& app, const EventLoop&) {
         const auto* creation = testing::awaited_record(app, ServerWait::Stage::ChatRoomCreation);
         ASSERT_NE(creation, nullptr);
         EXPECT_EQ(creation->kept.text, "first");
         EXPECT_EQ(creation->kept.limit, 20);
         EXPECT_EQ(creation->kept.flag, 1);
         EXPECT_EQ(testing::system_texts(app.world.windows.chat),
                   std::vector<std::string>{"Aguarde a resposta do servidor."});
       }},
      {"the creation window toggles",
       nullptr,
       {bare(GameEventKind::ToggleChatRoomCreate)},
       {},
       {},
       false,
       [](const App& app, const EventLoop&) {
         EXPECT_TRUE(app.world.windows.chat_room_create.open);
         EXPECT_FALSE(app.world.windows.chat_room_create.change_room);
       }},
      {"the member menu offers hand-over then kick",
       nullptr,
       {intent(ev::OpenChatMemberMenu{"Bob", {40.0F, 60.5F}})},
       {},
       {},
       false,
       [](const App& app, const EventLoop&) {
         const auto& menu = app.world.windows.context_menu;
         ASSERT_TRUE(menu.open);
         EXPECT_EQ(menu.position.x, 40.0F);
         EXPECT_EQ(menu.position.y, 60.5F);
         ASSERT_EQ(menu.items.size(), 2U);
         EXPECT_EQ(menu.items[0].label, "Hand Over Chat");
         EXPECT_EQ(menu.items[1].label, "Kick");
         const auto hand_over = ui_component::game::to_game_event(menu.items[0].action);
         const auto kick = ui_component::game::to_game_event(menu.items[1].action);
         ASSERT_NE(hand_over.get_if<ev::GiveChatRoomOwnership>(), nullptr);
         EXPECT_EQ(hand_over.get_if<ev::GiveChatRoomOwnership>()->name, "Bob");
         ASSERT_NE(kick.get_if<ev::ExpelChatMember>(), nullptr);
         EXPECT_EQ(kick.get_if<ev::ExpelChatMember>()->name, "Bob");
       }},
  };
  run_cases(cases);
}

TEST(IntentDispatch, SameCharacterSlotTwiceSavesOnce) {
  test_support::TempDir dir;
  EventApp fixture;
  auto& app = *fixture.app;
  app.screens.config_path = dir.path() / "config.json";
  app.account.char_select_window.emplace(
      std::vector<ev::CharacterInfo>{character("Ana", 150001, 1)});
  std::vector<GameEvent> first;
  first.push_back(GameEvent::make(ev::SelectCharacter{1}));
  app.handle_ui_events(std::move(first), fixture.loop);
  ASSERT_TRUE(std::filesystem::remove(app.screens.config_path));
  // The server refused the first choice: the player chooses again.
  app.game.game_state.session.screen = screen::kCharSelect;
  fixture.push(ev::CharacterChoiceRefused{0});
  fixture.drain();
  std::vector<GameEvent> second;
  second.push_back(GameEvent::make(ev::SelectCharacter{1}));
  app.handle_ui_events(std::move(second), fixture.loop);
  EXPECT_FALSE(std::filesystem::exists(app.screens.config_path));
  EXPECT_EQ(fixture.sent().size(), 2U);  // both choices went out
}

TEST(IntentDispatch, UserExitWithoutAChannelStillEndsTheLoop) {
  EventApp fixture;
  fixture.app->network.game_channel.close_commands();
  std::vector<GameEvent> list;
  list.push_back(GameEvent::make(ev::Disconnected{"User exit"}));
  fixture.app->handle_ui_events(std::move(list), fixture.loop);
  EXPECT_TRUE(fixture.loop.exiting());
}

// The login's password reaches the request only: never a log line or the
// settings file.
TEST(IntentDispatch, LoginPasswordIsNeverLoggedOrStored) {
  test_support::LogCapture capture;
  test_support::TempDir dir;
  EventApp fixture;
  auto& app = *fixture.app;
  app.screens.config_path = dir.path() / "config.json";
  app.screens.login_window.show_kept_login(true, "");
  for (const std::size_t server : {0, 9}) {
    app.screens.selected_login_server = server;
    std::vector<GameEvent> list;
    list.push_back(GameEvent::make(ev::SubmitLogin{"ana", "pa55word"}));
    app.handle_ui_events(std::move(list), fixture.loop);
  }
  for (const auto& line : capture.lines()) EXPECT_EQ(line.text.find("pa55word"), std::string::npos);
  std::ifstream file(app.screens.config_path);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("pa55word"), std::string::npos);
  // The unusable server is reported once.
  EXPECT_EQ(capture.texts(spdlog::level::warn).size(), 1U);
}

// Kinds produced by windows but applied by the game-event handling reach it.
TEST(IntentDispatch, ForwardedKindsReachTheEventHandling) {
  EventApp fixture;
  fixture.app->game.game_state.confirms.marriage = PendingIds{true, 5, 6};
  std::vector<GameEvent> list;
  list.push_back(GameEvent::make(ev::AgreeStarPlace{1}));
  list.push_back(GameEvent::make(ev::BeginStoragePasswordSetup{0}));
  list.push_back(GameEvent::make(ev::SubmitStoragePassword{"1234", "5678", 1}));
  list.push_back(GameEvent::make(ev::AnswerMarriageProposal{1, 2, true}));
  fixture.app->handle_ui_events(std::move(list), fixture.loop);
  // The star-place answer and the confirmed storage password send their
  // requests, the storage question's answer opens the password window; the
  // marriage answer replies to the pending proposal.
  EXPECT_EQ(fixture.sent().size(), 3U);
  EXPECT_TRUE(fixture.app->world.windows.storage_password.open);
  EXPECT_FALSE(fixture.app->game.game_state.confirms.marriage.pending);
}

}  // namespace
}  // namespace kelvanor::client_core
