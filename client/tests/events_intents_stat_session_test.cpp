// The status window's stat raises, as intents of one frame, through the
// client core's network thread to a scripted zone server on 127.0.0.1.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/packets/messages/status.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/scripted_server.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include <gtest/gtest.h>

#include "support/channel_seam.hpp"

#include <array>
#include <span>
#include <vector>

namespace kelvanor::client_core::events_intents_stat_session_test {
namespace {

namespace ev = game::event;
namespace command = network::command;

constexpr packets::PacketVer kPacketVer = 20180620;
constexpr std::uint32_t kAccountId = 2000001;
constexpr std::size_t kStatChangeLength = 5;

TEST(StatRaiseSession, ThreeRaisesOfOneFrameReachTheZoneInOrder) {
  test_support::ScriptedServer zone;
  test_support::TempDir dir;
  auto config = client::config::Config::default_();
  config.grf_paths.clear();
  auto app = App::create(config, audio::SoundManager::disabled());
  app->screens.config_path = dir.path() / "config.json";
  EventLoop loop;
  app->network.packet_version = kPacketVer;
  app->spawn_network(loop);
  ASSERT_FALSE(loop.exiting());
  const auto& channel = app->network.game_channel;
  channel.set_packet_version(kPacketVer);
  testing::ChannelSeam::send_command(channel, command::Connect{zone.address(), true, kAccountId});
  auto peer = zone.accept();
  ASSERT_TRUE(peer);

  struct Raise {
    std::uint16_t stat;
    std::uint16_t amount;
  };
  const std::array<Raise, 3> raises{{{13, 1}, {17, 3}, {14, 2}}};
  std::vector<GameEvent> frame;
  for (const auto& r : raises) frame.push_back(GameEvent::make(ev::RaiseStat{r.stat, r.amount}));
  app->handle_ui_events(std::move(frame), loop);

  const auto bytes = peer->read_exact(raises.size() * kStatChangeLength);
  ASSERT_TRUE(bytes);
  for (std::size_t i = 0; i < raises.size(); ++i) {
    SCOPED_TRACE(i);
    const auto one = std::span(*bytes).subspan(i * kStatChangeLength, kStatChangeLength);
    auto decoded = packets::packets_parser::parse(one, kPacketVer);
    ASSERT_TRUE(decoded);
    const auto* change = (*decoded)->as_any().get<packets::PacketCzStatusChange>();
    ASSERT_NE(change, nullptr) << (*decoded)->name();
    EXPECT_EQ(change->status_id, raises[i].stat);
    EXPECT_EQ(change->change_amount, raises[i].amount);
  }
}

}  // namespace
}  // namespace kelvanor::client_core::events_intents_stat_session_test
