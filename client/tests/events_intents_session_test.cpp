// The player's login and character-server choice, as intents, through the
// client core's network thread to scripted servers on 127.0.0.1.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/network/sender/session_requests.hpp>
#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/test_support/message_wire.hpp>
#include <kelvanor/test_support/scripted_server.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include "support/account_answers.hpp"
#include "support/drain_events.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace kelvanor::client_core {
namespace {

namespace pk = packets;
namespace ev = game::event;
using test_support::chars;
using test_support::wire;
using testing::drain_until;
using testing::login_accepted;

constexpr pk::PacketVer kPacketVer = 20180620;
constexpr std::uint32_t kAccountId = 2000001;

void intent(App& app, EventLoop& loop, GameEvent event) {
  std::vector<GameEvent> list;
  list.push_back(std::move(event));
  app.handle_ui_events(std::move(list), loop);
}

TEST(IntentSession, LoginAndCharacterServerChoiceReachTheServers) {
  test_support::ScriptedServer account_server;
  test_support::ScriptedServer char_server;
  test_support::TempDir dir;
  auto config = client::config::Config::default_();
  config.grf_paths.clear();
  config.login_servers = {{"Local", "127.0.0.1", account_server.port(), kPacketVer}};
  auto app = App::create(config, audio::SoundManager::disabled());
  app->screens.config_path = dir.path() / "config.json";
  app->screens.login_window.show_kept_login(true, "");
  EventLoop loop;
  app->network.packet_version = kPacketVer;
  app->spawn_network(loop);
  ASSERT_FALSE(loop.exiting());

  intent(*app, loop, GameEvent::make(ev::SubmitLogin{"player", "hunter22"}));
  // Written before the server hears of the login.
  ASSERT_TRUE(std::filesystem::exists(app->screens.config_path));
  EXPECT_EQ(client::config::Config::load_or_default(app->screens.config_path).saved_username,
            "player");
  auto account = account_server.accept();
  ASSERT_TRUE(account);
  const auto login = network::sender::build_login_packet("player", "hunter22", kPacketVer);
  ASSERT_EQ(login.size(), 55U);
  EXPECT_EQ(account->read_exact(55), login);

  ASSERT_TRUE(account->write(wire(login_accepted(char_server.port(), kAccountId), kPacketVer)));
  ASSERT_TRUE(drain_until(
      *app, loop, [&] { return app->game.game_state.session.screen == screen::kCharServerList; }));

  intent(*app, loop, GameEvent::make(ev::SelectCharServer{0}));
  EXPECT_TRUE(account->wait_closed());
  auto chars_peer = char_server.accept();
  ASSERT_TRUE(chars_peer);
  const auto enter =
      network::sender::build_char_enter_packet(*app->game.game_state.session.login_session);
  EXPECT_EQ(chars_peer->read_exact(enter.size()), enter);
  // The bare account id before the list is taken away, as the flag asks.
  const std::vector<std::uint8_t> aid{0x81, 0x84, 0x1E, 0x00};
  ASSERT_TRUE(chars_peer->write(aid));
  pk::PacketHcAcceptEnterNeoUnion list(kPacketVer);
  pk::CharacterInfoNeoUnion ana;
  ana.gid = 150001;
  ana.name = chars<24>(U"Ana");
  ana.last_map = chars<16>(U"prontera");
  list.char_info = {ana};
  ASSERT_TRUE(chars_peer->write(wire(list, kPacketVer)));
  ASSERT_TRUE(drain_until(
      *app, loop, [&] { return app->game.game_state.session.screen == screen::kCharSelect; }));
  EXPECT_EQ(app->account.char_select_window->characters.at(0).name, "Ana");
}

}  // namespace
}  // namespace kelvanor::client_core
