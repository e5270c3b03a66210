// The client core with its network thread against scripted account and
// character servers on 127.0.0.1: the answers reach the screens through the
// event drain.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/network/helpers.hpp>
#include <kelvanor/network/sender/session_requests.hpp>
#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/test_support/message_wire.hpp>
#include <kelvanor/test_support/scripted_server.hpp>

#include "events/waits.hpp"
#include "support/account_answers.hpp"
#include "support/awaited.hpp"
#include "support/channel_seam.hpp"
#include "support/drain_events.hpp"

#include <gtest/gtest.h>

namespace kelvanor::client_core::events_session_test {
namespace {

namespace pk = packets;
namespace command = network::command;
using test_support::chars;
using test_support::wire;

constexpr pk::PacketVer kPacketVer = 20180620;
constexpr std::uint32_t kAccountId = 2000001;

using testing::drain_until;
using testing::login_accepted;

pk::CharacterInfoNeoUnion character(std::u32string_view name, std::uint32_t gid, std::int8_t slot) {
  pk::CharacterInfoNeoUnion record;
  record.gid = gid;
  record.name = chars<24>(name);
  record.char_num = slot;
  record.level = 10;
  record.last_map = chars<16>(U"prontera");
  return record;
}

TEST(EventSession, LoginThenCharacterServerReachTheCharacterSelectScreen) {
  test_support::ScriptedServer account_server;
  test_support::ScriptedServer char_server;
  auto config = client::config::Config::default_();
  config.grf_paths.clear();
  auto app = App::create(config, audio::SoundManager::disabled());
  EventLoop loop;
  app->network.packet_version = kPacketVer;
  app->spawn_network(loop);
  ASSERT_FALSE(loop.exiting());
  const auto& channel = app->network.game_channel;

  // The account server.
  channel.set_packet_version(kPacketVer);
  testing::ChannelSeam::send_command(
      channel, command::Connect{account_server.address(), false, std::nullopt});
  const auto login = network::sender::build_login_packet("player", "hunter22", kPacketVer);
  testing::ChannelSeam::send_packet(channel, login);
  // Awaited, as the login window's request is.
  testing::await_only(*app, ServerWait::Stage::Login);
  auto account = account_server.accept();
  ASSERT_TRUE(account);
  EXPECT_EQ(account->read_exact(login.size()), login);
  ASSERT_TRUE(account->write(wire(login_accepted(char_server.port(), kAccountId), kPacketVer)));
  ASSERT_TRUE(drain_until(
      *app, loop, [&] { return app->game.game_state.session.screen == screen::kCharServerList; }));
  ASSERT_TRUE(app->account.char_server_list_window.has_value());
  ASSERT_EQ(app->account.char_server_list_window->entries.size(), 1U);

  // The character server, entered as the server list's choice does.
  auto session = *app->game.game_state.session.login_session;
  const auto& server = app->account.char_server_list_window->entries[0];
  session.char_server_addr =
      network::helpers::ip_u32_to_string(server.ip) + ":" + std::to_string(server.port);
  EXPECT_EQ(*session.char_server_addr, char_server.address());
  const auto enter = network::sender::build_char_enter_packet(session);
  testing::ChannelSeam::send_command(channel, command::Disconnect{});
  testing::ChannelSeam::send_command(
      channel, command::Connect{*session.char_server_addr, true, session.account_id});
  testing::ChannelSeam::send_packet(channel, enter);
  testing::await_only(*app, ServerWait::Stage::CharacterList);
  auto chars_peer = char_server.accept();
  ASSERT_TRUE(chars_peer);
  EXPECT_EQ(chars_peer->read_exact(enter.size()), enter);
  const std::vector<std::uint8_t> aid{0x81, 0x84, 0x1E, 0x00};  // 2000001, the bare preamble
  ASSERT_TRUE(chars_peer->write(aid));
  pk::PacketHcAcceptEnterNeoUnion list(kPacketVer);
  list.char_info = {character(U"Ana", 150001, 0), character(U"Bo", 150002, 1),
                    character(U"Cy", 150003, 4)};
  ASSERT_TRUE(chars_peer->write(wire(list, kPacketVer)));
  ASSERT_TRUE(drain_until(
      *app, loop, [&] { return app->game.game_state.session.screen == screen::kCharSelect; }));
  ASSERT_TRUE(app->account.char_select_window.has_value());
  const auto& characters = app->account.char_select_window->characters;
  ASSERT_EQ(characters.size(), 3U);
  EXPECT_EQ(characters[0].name, "Ana");
  EXPECT_EQ(characters[1].name, "Bo");
  EXPECT_EQ(characters[2].name, "Cy");
  EXPECT_EQ(characters[2].gid, 150003U);
  // Every character takes the session's sex.
  EXPECT_EQ(characters[0].sex, 1);
}

}  // namespace
}  // namespace kelvanor::client_core::events_session_test
