// A click into the world, end to end: the client core in its window under
// Xvfb with a map loaded, its network thread connected to a scripted zone
// server on 127.0.0.1; the server receives the move request and the player
// stays where it stands until the server answers.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/packets/cell.hpp>
#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/test_support/scripted_server.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include "support/channel_seam.hpp"
#include "support/map_archive.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>

namespace kelvanor::client_core::input_move_e2e_test {
namespace {

using namespace std::chrono_literals;
namespace command = network::command;

constexpr packets::PacketVer kPacketVer = 20180620;
constexpr std::uint32_t kPlayer = 150001;

TEST(ClickToMove, SendsOneMoveRequestForTheCellUnderTheCursor) {
  static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  (void)video;
  test_support::TempDir dir;
  test_support::ScriptedServer zone_server;
  auto files = testing::base_files();
  testing::add_map(files, "field");
  auto config = client::config::Config::default_();
  config.grf_paths.clear();
  config.screen_width = 160;
  config.screen_height = 120;
  config.dpi_scale = 100.0F;
  auto app = App::create(std::move(config), audio::SoundManager::disabled());
  EventLoop loop;
  app->resumed(loop);
  ASSERT_FALSE(loop.error().has_value()) << *loop.error();
  app->network.packet_version = kPacketVer;
  ASSERT_TRUE(app->view.renderer);
  app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);
  app->load_map("field");
  auto& state = app->game.game_state;
  ASSERT_TRUE(state.session.map_loaded);
  state.session.screen = screen::kInGame;
  state.world.entities.insert(
      game::Entity::new_player(kPlayer, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0));
  state.world.entities.set_player_id(kPlayer);

  const auto& channel = app->network.game_channel;
  channel.set_packet_version(kPacketVer);
  testing::ChannelSeam::send_command(channel,
                                     command::Connect{zone_server.address(), false, std::nullopt});
  auto zone = zone_server.accept();
  ASSERT_TRUE(zone);

  // The camera looks at the middle of cell (6, 3): the cursor in the
  // middle of the window is over it.
  app->view.renderer->camera().target = {6.5F * 5.0F, 0.0F, 3.5F * 5.0F};
  const auto size = app->logical_size();
  app->input.cursor = {size[0] / 2.0, size[1] / 2.0};
  ASSERT_EQ(app->hovered_cell(), (std::array<std::int32_t, 2>{6, 3}));
  app->handle_left_click();

  const auto expected_size = network::sender::build_request_move_packet(0, 0, kPacketVer).size();
  const auto bytes = zone->read_exact(expected_size);
  ASSERT_TRUE(bytes);
  const auto move = packets::PacketCzRequestMove::from(*bytes, kPacketVer);
  ASSERT_TRUE(move) << move.error().message();
  EXPECT_EQ(packets::unpack_cell(move->dest[0], move->dest[1], move->dest[2]),
            (packets::Cell{6, 3, 0}));
  // Exactly one request, and no walk before the server answers.
  EXPECT_TRUE(zone->read_for(200ms).empty());
  app->handle_game_events(loop);
  const auto* player = state.world.entities.player();
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(player->movement.moving);
  EXPECT_EQ(player->movement.position(), (game::movement::CellPoint{1.0F, 1.0F}));
}

}  // namespace
}  // namespace kelvanor::client_core::input_move_e2e_test
