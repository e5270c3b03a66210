// The first whole map in the client's window, under Xvfb on llvmpipe.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include "events/map_exit.hpp"
#include "support/centre_pixel.hpp"
#include "support/map_archive.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

namespace kelvanor::client_core {
namespace {

using client::config::Config;

std::unique_ptr<App> app_with_map_archive(const std::filesystem::path& folder, EventLoop& loop) {
  static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  (void)video;
  auto files = testing::base_files();
  testing::add_map(files, "town");
  testing::add_map(files, "room");
  Config config = Config::default_();
  config.grf_paths.clear();
  config.screen_width = 160;
  config.screen_height = 120;
  auto app = App::create(std::move(config), audio::SoundManager::disabled());
  app->network.body = [](NetworkStart) {};
  app->resumed(loop);
  app->assets.archive = testing::write_archive(folder / "data.grf", files);
  return app;
}

TEST(MapWindow, LoadedMapShowsItsGroundAtTheCentre) {
  test_support::TempDir dir;
  EventLoop loop;
  auto app = app_with_map_archive(dir.path(), loop);
  ASSERT_FALSE(loop.error().has_value()) << *loop.error();
  ASSERT_TRUE(app->view.renderer && app->assets.archive);
  app->load_map("town");
  ASSERT_TRUE(app->game.game_state.session.map_loaded);
  auto& r = *app->view.renderer;
  EXPECT_EQ(r.clear_color(), (std::array<double, 4>{0, 0, 0, 1}));
  ASSERT_TRUE(r.grid_selector().has_value());
  const auto centre = testing::render_centre_pixel(r);
  EXPECT_NEAR(centre[0], testing::kGroundColor[0], 1);
  EXPECT_NEAR(centre[1], testing::kGroundColor[1], 1);
  EXPECT_NEAR(centre[2], testing::kGroundColor[2], 1);

  // Back to character select: no map is drawn until the next load.
  events::map_exit::leave_map(*app, events::map_exit::MapExit::kSessionEnd);
  EXPECT_FALSE(r.ground().has_value());
  EXPECT_FALSE(r.grid_selector().has_value());
}

TEST(MapWindow, EachKindOfMapReturnsToTheViewItWasLeftWith) {
  test_support::TempDir dir;
  EventLoop loop;
  auto app = app_with_map_archive(dir.path(), loop);
  ASSERT_TRUE(app->view.renderer && app->assets.archive);
  auto& camera = app->view.renderer->camera();
  app->load_map("town");
  camera.yaw = 1.25F;
  camera.distance = 150.0F;
  app->load_map("room");
  EXPECT_TRUE(app->game.game_state.session.indoor);
  EXPECT_EQ(app->game.game_state.session.outdoor_view.yaw, 1.25F);
  EXPECT_EQ(app->game.game_state.session.outdoor_view.distance, 150.0F);
  app->load_map("town");
  EXPECT_FALSE(app->game.game_state.session.indoor);
  EXPECT_EQ(camera.goal_yaw, 1.25F);
  EXPECT_EQ(camera.goal_distance, 150.0F);
}

}  // namespace
}  // namespace kelvanor::client_core
