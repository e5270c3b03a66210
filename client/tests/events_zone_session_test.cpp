// The client core with its network thread and its window (under Xvfb on
// llvmpipe) against two scripted zone servers on 127.0.0.1: the first hands
// the player over to the second, which lets the player enter the test map.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/network/sender/guild_requests.hpp>
#include <kelvanor/network/sender/session_requests.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/test_support/message_wire.hpp>
#include <kelvanor/test_support/scripted_server.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include "support/centre_pixel.hpp"
#include "support/channel_seam.hpp"
#include "support/drain_events.hpp"
#include "support/map_archive.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

namespace kelvanor::client_core::events_zone_session_test {
namespace {

namespace pk = packets;
namespace command = network::command;
using test_support::chars;
using test_support::pos_dir;
using test_support::wire;

constexpr pk::PacketVer kPacketVer = 20180620;
constexpr std::uint32_t kAccountId = 2000001;
constexpr std::uint32_t kLoopback = 0x0100007F;  // 127.0.0.1 in wire order

using testing::drain_until;

TEST(ZoneSession, HandOverToASecondZoneServerThenEnterTheMap) {
  test_support::TempDir dir;
  test_support::ScriptedServer first_zone;
  test_support::ScriptedServer second_zone;
  static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  (void)video;
  auto files = testing::base_files();
  testing::add_map(files, "prontera");
  auto config = client::config::Config::default_();
  config.grf_paths.clear();
  config.screen_width = 160;
  config.screen_height = 120;
  auto app = App::create(config, audio::SoundManager::disabled());
  EventLoop loop;
  app->network.packet_version = kPacketVer;
  app->resumed(loop);
  ASSERT_FALSE(loop.error().has_value()) << *loop.error();
  ASSERT_TRUE(app->view.renderer);
  app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);
  app->screens.config_path = dir.path() / "config.json";

  network::Session session;
  session.map_name = "geffen.gat";
  session.packetver = kPacketVer;
  session.account_id = kAccountId;
  session.auth_code = 0x1234;
  session.char_id = 150001;
  app->game.game_state.session.login_session = session;

  // On the first zone server, in game, as the character server's hand-over
  // and the map entry leave it.
  app->game.game_state.session.screen = screen::kInGame;
  const auto& channel = app->network.game_channel;
  channel.set_packet_version(kPacketVer);
  testing::ChannelSeam::send_command(channel,
                                     command::Connect{first_zone.address(), true, kAccountId});
  auto first = first_zone.accept();
  ASSERT_TRUE(first);

  // The first server moves the player to the second.
  pk::PacketZcNpcackServermove move;
  move.map_name = chars<16>(U"prontera.gat");
  move.x_pos = 4;
  move.y_pos = 4;
  move.addr.ip = kLoopback;
  move.addr.port = static_cast<std::int16_t>(second_zone.port());
  ASSERT_TRUE(first->write(wire(move, kPacketVer)));
  const auto& login = app->game.game_state.session.login_session;
  ASSERT_TRUE(drain_until(*app, loop, [&] { return login->map_name == "prontera.gat"; }));
  session.map_name = "prontera.gat";
  auto second = second_zone.accept();
  ASSERT_TRUE(second);
  const auto enter = network::sender::build_zone_enter_packet(session);
  EXPECT_EQ(second->read_exact(enter.size()), enter);

  // The second answers with the bare account id, then lets the player in.
  const std::vector<std::uint8_t> aid{0x81, 0x84, 0x1E, 0x00};
  ASSERT_TRUE(second->write(aid));
  pk::PacketZcAcceptEnter2 accept;
  accept.start_time = 1000;
  accept.pos_dir = pos_dir(4, 4, 0);
  ASSERT_TRUE(second->write(wire(accept, kPacketVer)));
  ASSERT_TRUE(drain_until(*app, loop, [&] {
    return app->game.game_state.session.current_map == std::optional<std::string>("prontera");
  }));
  const auto loaded = network::sender::build_map_loaded_packet(kPacketVer);
  EXPECT_EQ(second->read_exact(loaded.size()), loaded);
  // Then the guild's four menu pages are asked for, once.
  for (const std::int32_t page : {0, 1, 2, 3}) {
    const auto menu = network::sender::build_req_guild_menu(page);
    EXPECT_EQ(second->read_exact(menu.size()), menu) << page;
  }

  const auto& state = app->game.game_state;
  EXPECT_EQ(state.session.current_map, "prontera");
  EXPECT_TRUE(state.session.map_loaded);
  ASSERT_NE(state.world.entities.player(), nullptr);
  EXPECT_EQ(state.world.entities.player()->movement.position(), (game::movement::CellPoint{4, 4}));
  // The frame shows the map's ground under the camera's target.
  auto& r = *app->view.renderer;
  const auto centre = testing::render_centre_pixel(r);
  EXPECT_NEAR(centre[0], testing::kGroundColor[0], 1);
  EXPECT_NEAR(centre[1], testing::kGroundColor[1], 1);
  EXPECT_NEAR(centre[2], testing::kGroundColor[2], 1);
}

}  // namespace
}  // namespace kelvanor::client_core::events_zone_session_test
